#pragma once
// The files of the artefact editing dialog, as plain functions: the names of the files beside an
// editing matrix (AEM) file, reading the AEM and electrode status (EST) files, the threshold
// (TVM) file, the weight edit (WE) file and the tab-separated trial index file. All binary files
// are big-endian. Every function that can fail returns its failure text, empty on success; the
// dialog decides where a text goes (log dock, message box, debug output).

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

#include <cstdint>
#include <vector>

namespace QVornaDialogs::EditAem {

// The files beside an AEM file. Only the end of the file name counts: ".aem.ar", ".AEM.AR",
// ".aem" or ".AEM" (tried in this order, case-sensitively), replaced there and nowhere else, so
// a folder such as "run.aem.files" stays as it is.
struct CompanionNames {
  bool valid = false;            // false: the file name ends in none of the four suffixes
  bool averageReference = false; // ".aem.ar" or ".AEM.AR"
  QString suffix;                // the suffix found, empty when not valid
  QString weFilePath;            // s01.AR.WE or s01.WE
  QString conditionFilePath;     // s01.CON
  QString estFilePath;           // s01.129est: "." + channel count + "est"
  QString tvmFilePath;           // s01.TVM.AR or s01.TVM
};
// All paths empty when the name is not valid.
CompanionNames companionNames(const QString& aemFilePath, int channelCount);

// The trial index file of a WE file: s01.WE gives s01.WE.TXT, s01.AR.WE s01.AR.WE.TXT; only the
// file name's trailing ".WE" counts. Empty for a name that does not end in ".WE".
QString trialIndexFilePath(const QString& weFilePath);

// The first four blocks of an AEM file: channelCount x trialCount values each (maximum absolute
// value, standard deviation, maximum absolute gradient, flat parameter), stacked.
struct AemContents {
  int channelCount = 0;
  int trialCount = 0;
  arma::Mat<double> parameterMatrix; // (4 * channelCount) x trialCount, row block * n + channel
};
// Refuses, before anything is sized, counts that are negative, no channels, or more values than
// the file holds; refuses a value that is not finite, naming its block, channel and trial. The
// contents are set only on success.
QString readAemFile(const QString& aemFilePath, AemContents* contents);

// The global electrode status of channelCount channels (0: bad channel). A missing file gives
// ones; a file that is there must hold exactly one 16-bit status per channel. Set only on
// success.
QString readEstFile(const QString& estFilePath, int channelCount, arma::Col<double>* status);

// The files of one opening, read whole before anything else happens.
struct OpenedAem {
  QString aemFilePath;
  CompanionNames names;
  AemContents contents;
  arma::Col<double> globalElectrodeStatus; // channelCount
};
// Checks that the file opens and that its name ends in a suffix, reads the AEM and EST files and
// then removes an existing TVM file (it is written anew once the thresholds are known). `opened`
// is set only on success; failures are the log dock's red lines, apart from the plain "AEM file
// could not be opened for reading!" of a file (or empty path) that does not open.
QString openAemFiles(const QString& aemFilePath, OpenedAem* opened);

// The channel-in-trial thresholds the TVM file keeps, channelCount values each.
struct TvmThresholds {
  arma::Col<double> absolute, maxStd, minStd, gradient, flat;
};
// Writes the whole TVM file: four count blocks of zeros, then the five channel sections
// (Absolute, Minimum Std, Maximum Std, Gradient, Flat), each threshold as a single-precision
// value stored in 8 bytes (so the largest double becomes +inf). 32 * (n * m + 1) + 5 * (40 * n +
// 2) bytes. Failures also go to the debug output; nothing reads the file back.
QString createTvmFile(const QString& tvmFilePath, int channelCount, int trialCount,
                      const TvmThresholds& thresholds);

// Weight edit file: 16-bit channel count n and trial count m, the n x m weights (1 keep, 0
// reject) and the n x m edit codes, trial after trial, each truncated toward zero, then m trial
// states (1 good). Written whole or not at all. Refuses matrices of different shapes, a status
// list of another length, counts over 32767 and values that do not fit 16 bits. A failed write
// names the file, why and the remedy, one line each.
QString writeWeFile(const QString& weFilePath, const arma::Mat<double>& weightMatrix,
                    const arma::Mat<double>& editCodeMatrix,
                    const std::vector<int16_t>& trialStatus);

struct WeContents {
  int channelCount = 0;
  int trialCount = 0;
  arma::Mat<double> weightMatrix;   // channelCount x trialCount
  arma::Mat<double> editCodeMatrix; // channelCount x trialCount
  std::vector<int16_t> trialStatus; // trialCount
};
// The mark beside a WE file that the user set it in the dialog (OK), not an automatic editing:
// s01.AR.WE gives s01.AR.WE.BYHAND. The record itself does not say how it was made, and its
// layout is read by others; the mark is a line of text that says it. A batch asks before its
// automatic editing replaces a record so marked.
QString handSetMarkPath(const QString& weFilePath);
// Writes the mark (the trials the record keeps, for a reader of the folder); the failure text,
// empty on success.
QString writeHandSetMark(const QString& weFilePath, int keptTrials, int trialCount);
// Copies a record set by hand, and its trial index file where there is one, beside itself under
// a name no run reads or replaces (s01.AR.WE.BYHAND-20270102-093000, a number added where that
// is taken). *copyPath gets the record's copy; the failure text, empty on success.
QString copyHandSetRecord(const QString& weFilePath, QString* copyPath);

// Reads a WE file back; counts are checked against the file's size first.
QString readWeFile(const QString& weFilePath, WeContents* contents);

// Reads the WE file back and the condition file, and writes the trial index file beside the WE
// file (written whole): a header "Trial", "TrialStatus", "Condition" + name per condition,
// the sensor names, "NGoodChan", then one line per trial. `editCodeMatrix`, when given, receives
// the codes as read back; `trialIndexPath` the path written. A channel without a sensor name is
// titled with its number from 1; a trial past the condition file's list has 0 in every condition
// column.
QString writeTrialIndexFile(const QString& weFilePath, const QString& conditionFilePath,
                            const QStringList& sensorNames, arma::Mat<double>* editCodeMatrix,
                            QString* trialIndexPath);

// "[MaxAbs, MaxStd, Flat]": the checked criteria in their fixed order.
QString criterionSummary(bool absolute, bool maxStd, bool minStd, bool gradient, bool flat);
// "[MaxAbs, MaxStd] with StdFac=2 and StdExp=1 at 0.35": the log line that the trial threshold
// rests on.
QString thresholdParametersLine(const QString& summary, double stdFactor, double stdExponent,
                                double threshold);

} // namespace QVornaDialogs::EditAem

#pragma once
// The fixed rules of opening a data file, kept apart from the main window so they can be read
// and tested as tables: the file-dialog filter per format and analysis type, which combinations
// the file dialog offers, the accepted file-name suffixes, the timing file that belongs to a
// data file, the signal roles an analysis type asks for, the types, formats and channel a batch
// run opens files with, and the file-format codes of a recording's data set.

#include "shell/names.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace QVornaData {
class QVornaDef;
}
namespace vornaFileTypes {
class vornaTimingSet;
}
namespace vornaData {
class vornaDataSet;
}

namespace QVornaOpening {

// The file dialog's filter (translated in the main window's context); empty where no filter
// belongs to the combination.
QString fileDialogFilter(int format, int analysis);
// Whether the program has an engine or a view for the analysis type. EMG, ICG, RESP, RESPCALIB,
// PULSE, BP, CO2, ACCEL, CROSSSPECTRAL, WAVELET (and TEMP) have neither: no road opens a file for
// them, whatever the format.
bool runsOnFiles(int analysis);
// Whether the open action shows the file dialog for the combination (every analysis type that
// runs on files with no format checked).
bool opensWithFileDialog(int format, int analysis);
// Whether an opening goes on to its file: without a path the combinations the file dialog offers;
// with a path (the command line, a batch, a workspace) every analysis type that runs on files.
// A refused opening shows unsupportedCombinationRefusal before anything is read.
bool opensDataFile(int format, int analysis, bool pathGiven);
// The suffixes accepted for the combination, in the order they are tried, and the message shown
// when none is found. Both empty: no check.
struct SuffixRule {
  QStringList suffixes;
  QString message; // untranslated source text
  // DRIMS names carry a condition code after the suffix (s1.E1.at12, s1.E1.APP12).
  bool codeMayFollow = false;
  // Marks that may end the name after the extension (an average's ".ar": s1.E1.at12.ar).
  QStringList trailers;
};
SuffixRule suffixRule(int format, int analysis);
// True when the extension the file name ends with is one of the rule's suffixes, in its case
// (x.Raw is no ".raw"); a suffix elsewhere in the name or in a folder name does not count, so
// x.raw.bdf is no EGI recording and s1.SES.APP.SES no DRIMS approximation file.
bool suffixAccepted(const SuffixRule& rule, const QString& path);
// The refusal of a path the rule does not accept: the rule's message (translated), and where
// another data format opens such a file with the same analysis type (the pipeline's epoch
// session files ".SES" with the format EGI, for example), a line that names that format.
QString suffixRefusal(const SuffixRule& rule, int format, int analysis, const QString& path);
// The refusal (translated) of a file whose name passed the suffix check but whose content is not
// of the kind the combination opens; empty when nothing speaks against it. Only the DRIMS
// openings are checked: a file that another kind's layout fills exactly is named as that kind
// ("... is an EGI session file, not a DRIMS approximation file.", with the line naming the data
// format that opens it where one does for the analysis type), and an approximation file must
// announce channels, points and a sampling rate that its trials fill.
QString contentRefusal(int format, int analysis, const QString& path);
// The one data format with which the file dialog opens files for the analysis type; -1 when no
// format or several do.
int onlyDataFormatFor(int analysis);
// The refusal of a combination the file dialog does not open (translated): the system's sentence
// and, where one data format alone opens files for the analysis type (averages and wavelets with
// DRIMS), a line that names it; for the raw view with DRIMS chosen (`chosenFormat`), a line that
// asks for the recording's format.
QString unsupportedCombinationRefusal(int analysis, int chosenFormat = -1);
// A refused opening's box text (translated): the file and the reason, whichever check refused it.
QString openingRefusal(const QString& path, const QString& reason);
// The refusal (translated) of a path that names no file to read: none exists there, or a folder
// does; empty for a file.
QString missingFileRefusal(const QString& path);

// The timing file path of a data file: the file name's suffix replaced by ".t" (s1.bdf gives
// s1.t; a name without suffix gets ".t" appended).
QString timingFilePath(const QString& dataFile, int format);
// Other recordings beside dataFile (file names, sorted) whose timing file is dataFile's as well:
// s1.bdf and s1.edf in one folder both name s1.t. Files of suffixes no data format opens with the
// file dialog (notes in s1.txt) do not count.
QStringList recordingsSharingTimingFile(const QString& dataFile, int format);
// From this size on (bytes; some 50000 lines) an opening reads the timing file off the GUI
// thread: a file of a million lines takes seconds.
inline constexpr qint64 timingFileReadAside = qint64(1) << 20;
// The timing set of the data file (empty when its timing file is missing or unreadable).
// Runs on any thread: it touches nothing but the file and the set it returns.
vornaFileTypes::vornaTimingSet readTimingSetForDataFile(const QString& dataFile, int analysis,
                                                        int format);

// What the import-signals dialog offers and requires for one analysis type. The five role keys
// "analyze1", "analyze2", "display", "ignore", "ref" are present in both maps.
struct SignalRoles {
  QMap<QString, QString> roleLabels; // "invalid": the role is not offered
  QMap<QString, int> roleCounts;     // channels that must carry the role
  QStringList candidateChannels;     // names the dialog looks for
  bool loadAllChannels = true;
};
QStringList roleKeys();
SignalRoles signalRolesFor(int analysis, const QVornaData::QVornaDef& definition,
                           bool batchRunning);

// Batch runs. Whether a batch run starts with the analysis type (none that runs on no file) and
// with the data format (9, no format chosen, passes); every other is refused before anything runs.
bool batchRunsAnalysis(int analysis);
bool batchReadsFormat(int format);
// The refusal (translated) of a batch run of an analysis type or data format it does not start
// with: the system's sentence, then every analysis type a batch runs with the data formats that
// open its files in one (those the batch reads and the opening opens for the type).
QString unsupportedBatchRefusal();
// The channel a batch run of the analysis type takes from every file, as the study names it (ECG:
// ECG_ChannelName, EDA: EDA_ChannelName): the run's start looks for it in each file, and each
// file's opening takes it as its only candidate. None for the other types.
std::optional<QString> batchChannel(int analysis, const QVornaData::QVornaDef& definition);
// The index of the first of `labels` that is `channel`, both trimmed and lower-cased (" EKG "
// is the label "ekg"); -1 when none is.
qsizetype batchChannelIndex(const QStringList& labels, const QString& channel);

// Whether a later DRIMS data set (average for VIEWAVERAGE, approximation for VIEWEPOCH, wavelet
// otherwise) matches the first: source file-format code, channels, points, (frequencies) and
// sampling rate, all compared exactly; a missing header of the kind is a mismatch.
bool drimsDataSetsMatch(int analysis, const vornaData::vornaDataSet& first,
                        const vornaData::vornaDataSet& added);

} // namespace QVornaOpening

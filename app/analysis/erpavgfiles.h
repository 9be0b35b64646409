#pragma once
// The files of the averaging step: the output names derived from the epoch file, the editing
// (WE) file, the epoch session file read trial by trial, the approximated session file written
// trial by trial and the approximation files with their per-channel standard deviations. Every
// count read from a file is checked against the file's size before it is used.

#include "formats/egisheader.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

#include <cstdint>
#include <functional>
#include <vector>

namespace QVornaDataProcessing::erpAverage {

// Output and input names of an epoch file P. The first of ".E1", ".e1", ".SES", ".ses" found in
// the file name (never in a folder name) is replaced there, every occurrence.
struct FileNames {
  bool valid = false; // false: the name has none of the four extensions
  QString epoch;
  QString condition;    // s1.E1.CON
  QString stem;         // s1.E1.APP: stem of the approximation files
  QString approximated; // s1.E1.APP.E1
  QString editing;      // s1.E1.WE, or s1.E1.AR.WE with average reference
  bool averageReference = false;
  // s1.E1.at12 (s1.E1.at12.ar) and s1.E1.APP12 for condition "12".
  QString average(const QString& code) const;
  QString approximation(const QString& code) const;
};
FileNames fileNames(const QString& epochPath, bool averageReference);

// A condition name that could lead a file name out of its folder.
bool unsafeConditionName(const QString& name);

// Ascending whole numbers (trial numbers) as the log names them: runs of consecutive numbers as
// ranges, "2-3, 6, 8-10"; empty for none.
QString numberRanges(const std::vector<int>& ascending);

// Editing file: 16-bit big-endian channel count M, trial count T, M x T channel flags (trial
// after trial), a second matrix of the same shape, T trial states.
struct EditingFile {
  int channels = 0;
  int trials = 0;
  std::vector<int16_t> flags;  // trial t, channel k at t * channels + k
  std::vector<int16_t> status; // 1: good trial
  int16_t flag(int t, int k) const { return flags[static_cast<std::size_t>(t) * channels + k]; }
  bool read(const QString& path, QString* error);
};

// Epoch session file opened for reading trials (channels x points, converted to doubles).
class EpochFile {
public:
  vornaFileTypes::vornaEgisHeader header;
  int channels = 0;
  int points = 0;
  int trials = 0; // of all cells, in file order
  int rate = 0;
  bool floats = true;
  bool open(const QString& path, QString* error);
  // Trial t (0-based) into rows 0 ... channels - 1 of x (x must have points columns).
  bool readTrial(int t, arma::Mat<double>& x, QString* error);
  // The same through a buffer of the caller's: several threads may read trials at once.
  bool readTrial(int t, arma::Mat<double>& x, QByteArray& own, QString* error) const;

private:
  QFile file;
  QString filePath;
  QString besidePath; // the file written until commit()
  qint64 dataOffset = 0;
  qint64 trialBytes = 0;
  std::vector<double> zeros, gains;
  QByteArray buffer;
};

// The approximated session file: created with its own header (or reused when its header fits)
// and written trial by trial, float samples. The writing goes to a file beside it (a copy when
// reused), which commit() puts in its place: a run that fails or stops keeps the old file.
class SessionWriter {
public:
  SessionWriter() = default;
  SessionWriter(const SessionWriter&) = delete;
  SessionWriter& operator=(const SessionWriter&) = delete;
  ~SessionWriter(); // removes the file beside unless committed
  // K channels, S points, R Hz; the header's date and trial count come from the epoch file.
  bool open(const QString& path, const EpochFile& epochs, int K, QString* error);
  // Closes the file beside and renames it over the session file.
  bool commit(QString* error);
  bool writeTrial(int t, const arma::Mat<double>& x, QString* error);
  // writeTrial in parts that several threads may run at once, each for its own trials: the
  // trial's bytes, their positional write, and the text of a failed write.
  void encode(const arma::Mat<double>& x, QByteArray& bytes) const;
  bool writeEncoded(int t, const QByteArray& bytes) const;
  QString writeFailure(int t) const;

private:
  QFile file;
  QString filePath;
  QString besidePath; // the file written until commit()
  qint64 dataOffset = 0;
  int K = 0, S = 0;
  QByteArray buffer;
};

// Approximation file of one condition: 1000-byte header, then the good trials, each channel
// after channel with its samples as 32-bit floats.
class ApproximationFile {
public:
  bool create(const QString& path, int K, int S, int trials, int rate, bool averageReference,
              QString* error);
  bool append(const arma::Mat<double>& x, QString* error);
  bool close(QString* error);
  // Per channel and sample the standard deviation (normalised by g - 1) of the baseline-
  // corrected trials; zeros for g <= 1. `progress` runs at channels 0, 25, 50, ...
  static bool standardDeviations(const QString& path, int K, int S, int g, arma::Mat<double>* sd,
                                 QString* error, const std::function<void()>& progress);

private:
  QSaveFile file; // written beside and renamed by close(): a failed run keeps the old file
  QString filePath;
  QByteArray buffer;
};

} // namespace QVornaDataProcessing::erpAverage

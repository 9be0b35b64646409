// The artefact editing dialog's files: companion names, the AEM and EST readers, the TVM, WE and
// trial index writers.
#include "dialogs/editaem/aemfiles.h"

#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "formats/conditionfile.h"
#include "formats/triggerbit.h"
#include "shell/logcategory.h"
#include "shell/safesave.h"
#include "shell/writefailure.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>

namespace QVornaDialogs::EditAem {

namespace {

// Looks texts up under the context "QVornaEditAEMDialog", the one the QT_TRANSLATE_NOOP marks
// below also name. With a different context here, their translations would not be found.
QString tr(const char* text) { return QCoreApplication::translate("QVornaEditAEMDialog", text); }

// One red line of the log dock.
QString redLine(const QString& text) {
  // The text goes in as markup, unescaped, so anything that may hold < or & has to be escaped by
  // the caller, as redLines does for the path.
  return QStringLiteral("<span style=\"color:#ff0000\">## ") + text + QStringLiteral("<br></span>");
}
QString redLines(const QString& text, const QString& path) {
  return redLine(text) + redLine(path.toHtmlEscaped());
}

// The texts given here are plain literals that bypass tr, so the debug log reads the same in every
// interface language.
void debugLines(const char* text, const QString& path) {
  qCDebug(logCategory) << text;
  qCDebug(logCategory) << path;
}

// The index counts 16-bit values, not bytes: index 1 reads bytes 2 and 3. Nothing is checked
// against the array's end, so callers compare the size first.
int16_t i16At(const QByteArray& bytes, qint64 index) {
  return qFromBigEndian<qint16>(bytes.constData() + 2 * index);
}

// The cast keeps only the low 16 bits, so the range has to be checked before the call. Big-endian
// order matches i16At: -1 becomes FF FF, 258 becomes 01 02.
void putI16(QByteArray& bytes, int value) {
  const quint16 u = qToBigEndian(static_cast<quint16>(static_cast<int16_t>(value)));
  bytes.append(reinterpret_cast<const char*>(&u), 2);
}

// What a double becomes as a single-precision value: out-of-range magnitudes are infinities (a
// plain conversion of those is undefined).
float toSingle(double v) {
  // NaN and infinities skip this branch because the plain cast below carries them over unchanged.
  // A finite 1e39 becomes +infinity, -1e39 becomes -infinity.
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
    return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

constexpr int kMaxCount = 32767; // 16-bit signed counts of the WE file

// These constants hold the source text only. writeFailureText passes them through tr when a write
// fails, so the language in use at that moment applies.
constexpr const char* kWeWriteFailure =
    QT_TRANSLATE_NOOP("QVornaEditAEMDialog", "The editing record could not be written:");
constexpr const char* kIndexWriteFailure = QT_TRANSLATE_NOOP(
    "QVornaEditAEMDialog", "The editing record's trial index file could not be written:");
constexpr const char* kMarkWriteFailure = QT_TRANSLATE_NOOP(
    "QVornaEditAEMDialog", "The mark of an editing record set by hand could not be written:");
constexpr const char* kCopyWriteFailure = QT_TRANSLATE_NOOP(
    "QVornaEditAEMDialog", "The copy of an editing record set by hand could not be written:");

// A failed write of a file of the editing record: what it is, the file, why and the remedy.
QString writeFailureText(const char* what, const QString& path, const QString& systemReason) {
  // Unlike redLines this builds plain text with line breaks, so the path goes in unescaped. The
  // system reason may be empty: the file copies below have none to give.
  const QVornaShell::WriteFailure failure = QVornaShell::writeFailure(path, systemReason);
  return tr(what) + QLatin1Char('\n') + path + QLatin1Char('\n') + failure.why + QLatin1Char(' ') +
         failure.remedy;
}

} // namespace

// With 32 channels, /d/s1.aem.ar gives /d/s1.AR.WE, /d/s1.CON, /d/s1.32est and /d/s1.TVM.AR. A
// name with none of the four suffixes comes back without valid being set, which openAemFiles
// tests.
CompanionNames companionNames(const QString& aemFilePath, int channelCount) {
  struct Suffix {
    const char* text;
    bool averageReference;
  };
  // The comparison is case-sensitive and only these spellings count: a mixed one such as .Aem
  // matches nothing. No entry is the ending of another, so at most one can match.
  static constexpr Suffix suffixes[] = {
      {".aem.ar", true}, {".AEM.AR", true}, {".aem", false}, {".AEM", false}};
  CompanionNames names;
  const QString fileName = QFileInfo(aemFilePath).fileName();
  for (const Suffix& s : suffixes) {
    const QString suffix = QString::fromLatin1(s.text);
    if (!fileName.endsWith(suffix)) // a folder's name never counts
      continue;
    // The stem is cut from the whole path and keeps the folder, so the companions land beside the
    // AEM file.
    const QString stem = aemFilePath.left(aemFilePath.size() - suffix.size());
    names.valid = true;
    names.averageReference = s.averageReference;
    names.suffix = suffix;
    names.weFilePath =
        stem + (s.averageReference ? QStringLiteral(".AR.WE") : QStringLiteral(".WE"));
    // The condition and EST names carry no average-reference part: s1.aem and s1.aem.ar share both
    // files, while each has its own WE and TVM file.
    names.conditionFilePath = stem + QStringLiteral(".CON");
    names.estFilePath =
        stem + QStringLiteral(".") + QString::number(channelCount) + QStringLiteral("est");
    names.tvmFilePath =
        stem + (s.averageReference ? QStringLiteral(".TVM.AR") : QStringLiteral(".TVM"));
    break;
  }
  return names;
}

// The ending is appended, not exchanged: s1.WE gives s1.WE.TXT. An empty result means that the
// record can have no index file; writeTrialIndexFile reports that and copyHandSetRecord then
// copies the record alone.
QString trialIndexFilePath(const QString& weFilePath) {
  const QString fileName = QFileInfo(weFilePath).fileName();
  if (!fileName.endsWith(QStringLiteral(".WE")))
    return {};
  return weFilePath + QStringLiteral(".TXT");
}

// Returns an empty string on success and a red log text otherwise, except for a file that cannot
// be opened, whose text is plain. *contents is written only after every value has passed, so a
// failure leaves it as it was.
QString readAemFile(const QString& aemFilePath, AemContents* contents) {
  QFile file(aemFilePath);
  if (aemFilePath.isEmpty() || !file.open(QIODevice::ReadOnly))
    return tr("AEM file could not be opened for reading!");
  const QByteArray header = file.read(4);
  if (header.size() < 4)
    return redLines(tr("The AEM file is shorter than its header:"), aemFilePath);
  const int n = i16At(header, 0);
  const int m = i16At(header, 1);
  // The counts are signed, so a stored count above 32767 arrives negative and is refused here.
  // Zero trials are accepted and give a matrix with no columns.
  if (n < 1 || m < 0)
    return redLines(
        tr("The AEM file's header holds no valid counts (%1 channels, %2 trials):").arg(n).arg(m),
        aemFilePath);
  // Four blocks, each a header of two 16-bit counts and n * m 32-bit floats; the size is checked
  // before anything is read or sized.
  const qint64 blockValues = qint64(n) * m;
  // 32 channels and 100 trials need 4 * (4 + 4 * 3200) = 51216 bytes. The sum is 64-bit because
  // the largest counts need about 17 GB. Bytes past this size are ignored, not refused.
  const qint64 needed = 4 * (4 + 4 * blockValues);
  if (file.size() < needed)
    return redLines(tr("The AEM file is shorter than its %1 channels and %2 trials need (%3 of %4 "
                       "bytes):")
                        .arg(n)
                        .arg(m)
                        .arg(file.size())
                        .arg(needed),
                    aemFilePath);
  // The four header bytes are already consumed; putting them back in front lets the block offsets
  // below count from the start of the file.
  const QByteArray bytes = header + file.read(needed - 4);
  file.close();
  // The size test above looked at the file's length only; a read that ends early is caught here,
  // before the loops index into the bytes.
  if (bytes.size() < needed)
    return redLines(tr("The AEM file could not be read whole:"), aemFilePath);
  // Block b takes rows b * n to b * n + n - 1, the arrangement parameterBlock and computeCriterion
  // refer to.
  arma::Mat<double> matrix(static_cast<arma::uword>(4 * n), static_cast<arma::uword>(m),
                           arma::fill::zeros);
  // Within a block the channels of one trial lie together. Counting from 0 with n = 32 and m =
  // 100, block 1, channel 2, trial 3 starts at byte 12808 + 4 * (3 * 32 + 2) = 13200 and goes to
  // row 34, column 3.
  for (int b = 0; b < 4; ++b) {
    // The headers of blocks 2 to 4 are skipped: the first block's counts hold for all four.
    const char* values = bytes.constData() + b * (4 + 4 * blockValues) + 4;
    for (int t = 0; t < m; ++t) {
      for (int c = 0; c < n; ++c) {
        // The bytes are swapped as an integer and only then copied into the float, so a bit
        // pattern in the wrong order is never handled as a floating-point value.
        const quint32 bits = qFromBigEndian<quint32>(values + 4 * (qint64(t) * n + c));
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f))
          return redLines(tr("The AEM file holds a value that is not a finite number (block %1, "
                             "channel %2, trial %3):")
                              .arg(b + 1)
                              .arg(c + 1)
                              .arg(t + 1),
                          aemFilePath);
        matrix(static_cast<arma::uword>(b * n + c), static_cast<arma::uword>(t)) = f;
      }
    }
  }
  contents->channelCount = n;
  contents->trialCount = m;
  contents->parameterMatrix = std::move(matrix);
  return {};
}

// A missing EST file is no error: every channel then gets status 1. A file that exists but cannot
// be read or has the wrong size is refused, and *status stays untouched.
QString readEstFile(const QString& estFilePath, int channelCount, arma::Col<double>* status) {
  const auto n = static_cast<arma::uword>(std::max(channelCount, 0));
  if (!QFileInfo::exists(estFilePath)) {
    *status = arma::Col<double>(n, arma::fill::ones);
    return {};
  }
  QFile file(estFilePath);
  if (!file.open(QIODevice::ReadOnly)) {
    debugLines("Failed to open EST-file for reading:", estFilePath);
    return redLines(tr("Failed to open EST-file for reading:"), estFilePath);
  }
  // The size is compared before reading, so a file of the wrong length is never loaded. The second
  // size test below catches a read that ended early. A negative channel count matches no file size
  // and ends there too.
  const QByteArray bytes = file.size() == qint64(2) * channelCount ? file.readAll() : QByteArray();
  if (file.size() != qint64(2) * channelCount || bytes.size() != file.size()) {
    debugLines("The EST-file does not hold one status per channel:", estFilePath);
    return redLines(tr("The EST-file does not hold one status per channel (%1 channels, %2 bytes):")
                        .arg(channelCount)
                        .arg(file.size()),
                    estFilePath);
  }
  arma::Col<double> values(n);
  for (arma::uword c = 0; c < n; ++c)
    values(c) = i16At(bytes, static_cast<qint64>(c));
  *status = std::move(values);
  return {};
}

// Opens a data set in steps: name, AEM contents, EST status, then removal of an existing TVM file.
// *opened is filled only after all of them succeed, so a failure keeps what the caller had.
QString openAemFiles(const QString& aemFilePath, OpenedAem* opened) {
  // A file that cannot be opened gets the same text whatever its name.
  if (QFile probe(aemFilePath); aemFilePath.isEmpty() || !probe.open(QIODevice::ReadOnly))
    return tr("AEM file could not be opened for reading!");
  // Only the suffix matters here, so the count 0 is a placeholder. The names are built again once
  // the file has told its channel count, because the EST name contains it.
  if (!companionNames(aemFilePath, 0).valid)
    return redLines(tr("The file name does not end in .aem.ar, .AEM.AR, .aem or .AEM:"),
                    aemFilePath);
  AemContents contents;
  if (QString failure = readAemFile(aemFilePath, &contents); !failure.isEmpty())
    return failure;
  const CompanionNames names = companionNames(aemFilePath, contents.channelCount);
  arma::Col<double> status;
  if (QString failure = readEstFile(names.estFilePath, contents.channelCount, &status);
      !failure.isEmpty())
    return failure;
  // The only step that changes the disk comes last among those that can fail: a refused AEM or EST
  // file leaves the old TVM file in place.
  if (QFileInfo::exists(names.tvmFilePath) && !QFile::remove(names.tvmFilePath)) {
    debugLines("Failed to emove existing TVM-file", names.tvmFilePath);
    return redLines(tr("Failed to remove existing TVM-file:"), names.tvmFilePath);
  }
  opened->aemFilePath = aemFilePath;
  opened->names = names;
  opened->contents = std::move(contents);
  opened->globalElectrodeStatus = std::move(status);
  return {};
}

// Writes four all-zero blocks, each with its two counts, then five threshold sections. With 2
// channels and 3 trials that is 4 * (8 + 48) + 5 * (16 + 64 + 2) = 634 bytes.
QString createTvmFile(const QString& tvmFilePath, int channelCount, int trialCount,
                      const TvmThresholds& thresholds) {
  // This order is the order in the file and differs from the Criterion enum: minimum std comes
  // before maximum std here. Looping over kCriteria instead would swap the two sections.
  const arma::Col<double>* sections[] = {&thresholds.absolute, &thresholds.minStd,
                                         &thresholds.maxStd, &thresholds.gradient,
                                         &thresholds.flat};
  // Checked before the file is opened, so ill-fitting thresholds write nothing. The sign tests
  // stand first because a negative count cast to arma::uword would turn into a huge one.
  for (const arma::Col<double>* s : sections) {
    if (channelCount < 0 || trialCount < 0 || s->n_elem != static_cast<arma::uword>(channelCount)) {
      debugLines("The TVM thresholds do not fit the channel count:", tvmFilePath);
      return tr("The TVM thresholds do not fit the channel count:\n") + tvmFilePath;
    }
  }
  QSaveFile file(tvmFilePath);
  if (!file.open(QIODevice::WriteOnly)) {
    debugLines("Failed to create TVM-file:", tvmFilePath);
    return tr("Failed to create TVM-file:\n") + tvmFilePath;
  }
  {
    // QDataStream writes a float as 8 bytes at its default floating-point precision.
    QDataStream out(&file);
    const qint64 zeros = qint64(channelCount) * trialCount;
    for (int block = 0; block < 4; ++block) {
      out << qint32(channelCount) << qint32(trialCount);
      for (qint64 i = 0; i < zeros; ++i)
        out << 0.0f;
    }
    // A section is one threshold per channel, four zeros per channel and two zero bytes. The
    // thresholds take 8 bytes each but carry single precision only, since toSingle rounds them
    // first.
    for (const arma::Col<double>* s : sections) {
      for (double v : *s)
        out << toSingle(v);
      for (int i = 0; i < 4 * channelCount; ++i)
        out << 0.0f;
      out << qint8(0) << qint8(0);
    }
    if (out.status() != QDataStream::Ok) {
      file.cancelWriting();
      debugLines("Failed to create TVM-file:", tvmFilePath);
      return tr("Failed to create TVM-file:\n") + tvmFilePath;
    }
  }
  if (!QVornaShell::commitSaveFile(file)) {
    debugLines("Failed to create TVM-file:", tvmFilePath);
    return tr("Failed to create TVM-file:\n") + tvmFilePath;
  }
  return {};
}

// The whole file is built in memory first, so a refused value leaves an earlier record untouched.
// Layout: two counts, all weights, all edit codes, one status per trial; 2 channels and 3 trials
// make 4 + 12 + 12 + 6 = 34 bytes. readWeFile relies on this order.
QString writeWeFile(const QString& weFilePath, const arma::Mat<double>& weightMatrix,
                    const arma::Mat<double>& editCodeMatrix,
                    const std::vector<int16_t>& trialStatus) {
  const arma::uword n = weightMatrix.n_rows;
  const arma::uword m = weightMatrix.n_cols;
  if (editCodeMatrix.n_rows != n || editCodeMatrix.n_cols != m || trialStatus.size() != m)
    return tr("The weight edit matrix does not fit its edit codes and trial states (%1 x %2, %3 x "
              "%4, %5 trials):\n")
               .arg(n)
               .arg(m)
               .arg(editCodeMatrix.n_rows)
               .arg(editCodeMatrix.n_cols)
               .arg(trialStatus.size()) +
           weFilePath;
  // The counts are read back as signed 16-bit values: 32768 would return as -32768 and readWeFile
  // would refuse the file.
  if (n > arma::uword(kMaxCount) || m > arma::uword(kMaxCount))
    return tr("The weight edit file counts at most 32767 channels and trials (%1 channels, %2 "
              "trials):\n")
               .arg(n)
               .arg(m) +
           weFilePath;
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(4 + 4 * n * m + 2 * m));
  putI16(bytes, static_cast<int>(n));
  putI16(bytes, static_cast<int>(m));
  for (const arma::Mat<double>* matrix : {&weightMatrix, &editCodeMatrix}) {
    // Armadillo stores columns one after the other, so i runs through the channels of the first
    // trial, then the second. With n = 3, i = 7 is channel 2 of trial 3 in the message.
    for (arma::uword i = 0; i < matrix->n_elem; ++i) {
      // Truncation comes before the range test, so 32767.9 passes as 32767. It also drops
      // fractions towards zero: a weight of 0.9 is stored as 0.
      const double v = std::trunc((*matrix)(i));
      // NaN fails both comparisons.
      if (!(v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()))
        return tr("The weight edit matrix holds a value that does not fit 16 bits (channel %1, "
                  "trial %2):\n")
                   .arg(i % n + 1)
                   .arg(i / n + 1) +
               weFilePath;
      putI16(bytes, static_cast<int>(v));
    }
  }
  for (int16_t s : trialStatus)
    putI16(bytes, s);

  QSaveFile file(weFilePath);
  if (!file.open(QIODevice::WriteOnly))
    return writeFailureText(kWeWriteFailure, weFilePath, file.errorString());
  debugLines("Start writing weight edit matrix to file:", weFilePath);
  QString why;
  if (file.write(bytes) != bytes.size()) {
    // The reason is taken before cancelWriting and commit, which can replace the error text.
    why = file.errorString();
    file.cancelWriting();
    file.commit(); // removes the file beside
    return writeFailureText(kWeWriteFailure, weFilePath, why);
  }
  if (!QVornaShell::commitSaveFile(file, &why))
    return writeFailureText(kWeWriteFailure, weFilePath, why);
  return {};
}

QString handSetMarkPath(const QString& weFilePath) {
  return weFilePath.isEmpty() ? QString() : weFilePath + QStringLiteral(".BYHAND");
}

// The mark is a short text file beside the record, at the path handSetMarkPath gives. An empty
// record path yields an empty mark path and is reported as a failed write.
QString writeHandSetMark(const QString& weFilePath, int keptTrials, int trialCount) {
  const QString path = handSetMarkPath(weFilePath);
  QSaveFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Text))
    return writeFailureText(kMarkWriteFailure, path, file.errorString());
  const QByteArray text = QStringLiteral("The editing record %1 was set by hand in the artefact "
                                         "editing dialog (%2 of %3 trials kept).\n")
                              .arg(QFileInfo(weFilePath).fileName())
                              .arg(keptTrials)
                              .arg(trialCount)
                              .toUtf8();
  QString why;
  if (file.write(text) != text.size()) {
    why = file.errorString();
    file.cancelWriting();
    file.commit(); // removes the file beside
    return writeFailureText(kMarkWriteFailure, path, why);
  }
  if (!QVornaShell::commitSaveFile(file, &why))
    return writeFailureText(kMarkWriteFailure, path, why);
  return {};
}

// Copies the record, and its trial index file if there is one, under a name stamped to the second.
// *copyPath is set only when everything was copied.
QString copyHandSetRecord(const QString& weFilePath, QString* copyPath) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString copy = weFilePath + QStringLiteral(".BYHAND-") + stamp;
  // Neither name may be taken: the record's and its trial index file's copies go together.
  const auto taken = [](const QString& path) {
    return QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".TXT"));
  };
  // A second copy within the same second gets the ending -2, the next -3. QFile::copy does not
  // overwrite, so a name already in use would make the copy fail.
  for (int n = 2; taken(copy); ++n)
    copy = weFilePath + QStringLiteral(".BYHAND-") + stamp + QLatin1Char('-') + QString::number(n);
  if (!QFile::copy(weFilePath, copy))
    return writeFailureText(kCopyWriteFailure, copy, QString());
  const QString index = trialIndexFilePath(weFilePath);
  if (!index.isEmpty() && QFileInfo::exists(index) &&
      !QFile::copy(index, copy + QStringLiteral(".TXT"))) {
    // Without its index file the copy would be half a pair, so the record's copy is removed again
    // before the failure is reported.
    QFile::remove(copy);
    return writeFailureText(kCopyWriteFailure, copy + QStringLiteral(".TXT"), QString());
  }
  *copyPath = copy;
  return {};
}

// Reads what writeWeFile wrote. Offsets count 16-bit values: with 2 channels and 3 trials the
// weights are at 2 to 7, the edit codes at 8 to 13 and the trial states at 14 to 16.
QString readWeFile(const QString& weFilePath, WeContents* contents) {
  QFile file(weFilePath);
  if (weFilePath.isEmpty() || !file.open(QIODevice::ReadOnly))
    return tr("Failed to open AWE file for reading:\n") + weFilePath;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 4)
    return tr("The AWE file is shorter than its header:\n") + weFilePath;
  const int n = i16At(bytes, 0);
  const int m = i16At(bytes, 1);
  const qint64 nm = qint64(n) * m;
  // Each count is tested for its sign because two negative ones give a positive product. Zero
  // counts pass, and so do extra bytes at the end.
  if (n < 0 || m < 0 || bytes.size() < 4 + 4 * nm + 2 * qint64(m))
    return tr("The AWE file is shorter than its channel and trial counts say:\n") + weFilePath;
  WeContents read;
  read.channelCount = n;
  read.trialCount = m;
  read.weightMatrix.set_size(static_cast<arma::uword>(n), static_cast<arma::uword>(m));
  read.editCodeMatrix.set_size(static_cast<arma::uword>(n), static_cast<arma::uword>(m));
  // One linear index serves file and matrix alike, since both hold a trial's channels together.
  // set_size leaves the elements unset; this loop fills every one.
  for (qint64 i = 0; i < nm; ++i) {
    read.weightMatrix(static_cast<arma::uword>(i)) = i16At(bytes, 2 + i);
    read.editCodeMatrix(static_cast<arma::uword>(i)) = i16At(bytes, 2 + nm + i);
  }
  read.trialStatus.resize(static_cast<std::size_t>(m));
  for (int t = 0; t < m; ++t)
    read.trialStatus[static_cast<std::size_t>(t)] = i16At(bytes, 2 + 2 * nm + t);
  *contents = std::move(read);
  return {};
}

// Works from the WE file on disk, so the table shows the stored 16-bit values. The record
// therefore has to be written first. Both output pointers may be null.
QString writeTrialIndexFile(const QString& weFilePath, const QString& conditionFilePath,
                            const QStringList& sensorNames, arma::Mat<double>* editCodeMatrix,
                            QString* trialIndexPath) {
  WeContents we;
  if (QString failure = readWeFile(weFilePath, &we); !failure.isEmpty())
    return failure;
  // Handed over before the condition file is read, so the caller has the edit codes even when a
  // later step fails.
  if (editCodeMatrix)
    *editCodeMatrix = we.editCodeMatrix;

  std::vector<vornaFileTypes::vornaTriggerBit> triggers;
  std::vector<int32_t> values;
  int32_t conditionCount = 0;
  vornaIo::vornaStringList conditionNames;
  bool conditionsRead = false;
  // The reader may report trouble by its return value, a thrown text or a standard exception.
  // These cases, and an empty path, end in the same message below.
  try {
    conditionsRead =
        !conditionFilePath.isEmpty() &&
        vornaFileTypes::ReadConditionFile(&triggers, &values, &conditionCount, &conditionNames,
                                          vornaIo::vornaString(conditionFilePath));
  } catch (const char*) {
  } catch (const std::exception&) {
  }
  if (!conditionsRead)
    return tr("Failed to read condition file:\n") + conditionFilePath;
  const QStringList names = conditionNames.toQStringList();
  QStringList trialConditions;
  for (const vornaFileTypes::vornaTriggerBit& bit : triggers)
    trialConditions << bit.name.toQString();

  const QString indexPath = trialIndexFilePath(weFilePath);
  debugLines("Start writing trial index matrix to file:", indexPath);
  if (indexPath.isEmpty())
    return tr("The WE file's name does not end in .WE: it has no trial index file:\n") + weFilePath;
  QSaveFile file(indexPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return writeFailureText(kIndexWriteFailure, indexPath, file.errorString());
  {
    QTextStream out(&file);
    const QChar tab(u'\t');
    out << "Trial" << tab << "TrialStatus" << tab;
    for (const QString& c : names)
      out << "Condition" << c << tab;
    // A channel without a sensor name gets its number, counted from 1. The heading thus has one
    // column per channel whatever the length of the name list, and the rows below line up with it.
    for (int j = 0; j < we.channelCount; ++j)
      out << (j < sensorNames.size() ? sensorNames[j] : QString::number(j + 1)) << tab;
    out << "NGoodChan\n";
    for (int t = 0; t < we.trialCount; ++t) {
      const auto col = static_cast<arma::uword>(t);
      out << t + 1 << tab << we.trialStatus[static_cast<std::size_t>(t)] << tab;
      // Trial t belongs to trigger t. The bounds test is repeated in the loop because a trial
      // beyond the triggers has an empty condition, which would otherwise match an empty condition
      // name; such a trial gets 0 in every column.
      const QString condition = t < trialConditions.size() ? trialConditions[t] : QString();
      for (const QString& c : names)
        out << (t < trialConditions.size() && condition == c ? 1 : 0) << tab;
      int good = 0;
      for (int j = 0; j < we.channelCount; ++j) {
        const auto row = static_cast<arma::uword>(j);
        out << QString::number(we.editCodeMatrix(row, col), 'g', 6) << tab;
        // The channel columns show edit codes, but the good count comes from the weights. Exact
        // comparison works because the weights were read as whole numbers.
        if (we.weightMatrix(row, col) == 1.0)
          ++good;
      }
      out << good << '\n';
    }
    // The stream buffers its text; without the flush a failed write could come to light only after
    // the status test. The enclosing braces end the stream before the file is committed.
    out.flush();
    if (out.status() != QTextStream::Ok) {
      const QString why = file.errorString();
      file.cancelWriting();
      file.commit(); // removes the file beside
      return writeFailureText(kIndexWriteFailure, indexPath, why);
    }
  }
  if (QString why; !QVornaShell::commitSaveFile(file, &why))
    return writeFailureText(kIndexWriteFailure, indexPath, why);
  // Set only after the commit, so the caller never gets the path of an index file that was not
  // written.
  if (trialIndexPath)
    *trialIndexPath = indexPath;
  return {};
}

// The names follow a fixed order whatever was checked first: absolute and flat give "[MaxAbs,
// Flat]", none gives "[]". They are not translated and differ from the criterionKey texts.
QString criterionSummary(bool absolute, bool maxStd, bool minStd, bool gradient, bool flat) {
  QStringList names;
  if (absolute)
    names << QStringLiteral("MaxAbs");
  if (maxStd)
    names << QStringLiteral("MaxStd");
  if (minStd)
    names << QStringLiteral("MinStd");
  if (gradient)
    names << QStringLiteral("MaxAbsGradient");
  if (flat)
    names << QStringLiteral("Flat");
  return QStringLiteral("[") + names.join(QStringLiteral(", ")) + QStringLiteral("]");
}

QString thresholdParametersLine(const QString& summary, double stdFactor, double stdExponent,
                                double threshold) {
  return summary + tr(" with StdFac=") + QString::number(stdFactor, 'g', 6) + tr(" and StdExp=") +
         QString::number(stdExponent, 'g', 6) + tr(" at ") + QString::number(threshold, 'g', 6);
}

} // namespace QVornaDialogs::EditAem

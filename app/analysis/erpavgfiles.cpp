// Files of the averaging step.
#include "analysis/erpavgfiles.h"
#include "analysis/bigendianfloats.h"

#include "analysis/erpsteptext.h"

#include "core/vornastring.h"
#include "formats/egissessionfile.h"
#include "shell/safesave.h"
#include "system/filereplace.h"
#include "system/positionalio.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace QVornaDataProcessing::erpAverage {

namespace {

// The strings are looked up under the analysis thread's translation context, so a text added here
// has to stand under that context in the translations too.
QString averageTr(const char* text) {
  return QCoreApplication::translate("QVornaDataProcessing::QVornaAnalysisThread", text);
}

// Gives two red lines of rich text, the translated message and then the path. The path is escaped
// because a file name may hold characters such as & or < that would be taken for markup. Callers
// append further lines for details.
QString failure(const char* message, const QString& path) {
  return erpStep::redLine(averageTr(message)) + erpStep::redLine(path.toHtmlEscaped());
}

// The names of one extension: condition, approximation stem, approximated file.
struct Extension {
  // The first string is searched for in the epoch file's name, and each of the others takes its
  // place to form one derived name. The stem is incomplete until approximation() adds a code to
  // it.
  const char* text;
  const char* condition;
  const char* stem;
  const char* approximated;
};
// The order decides when a name holds several of these: the first entry found wins. The search is
// case-sensitive, so upper and lower case need entries of their own, and the derived names keep
// the case of the epoch file.
constexpr Extension kExtensions[] = {
    {".E1", ".E1.CON", ".E1.APP", ".E1.APP.E1"},
    {".e1", ".e1.CON", ".e1.app", ".e1.app.e1"},
    {".SES", ".SES.CON", ".SES.APP", ".SES.APP.SES"},
    {".ses", ".ses.CON", ".ses.app", ".ses.app.ses"},
};

// The bits go through an integer and memcpy, because p may point at any byte of a buffer and
// reading it as a float directly would break the aliasing and alignment rules.
float floatAt(const char* p) {
  const quint32 u = qFromBigEndian<quint32>(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

void putFloat(char* p, double v) {
  const float f = static_cast<float>(v);
  quint32 u;
  std::memcpy(&u, &f, 4);
  qToBigEndian(u, p);
}

} // namespace

// Appends to the whole epoch path and replaces nothing in it: "s.E1" with code "3" gives
// "s.E1.at3", or "s.E1.at3.ar" with the average reference. It therefore does not depend on a known
// extension.
QString FileNames::average(const QString& code) const {
  return epoch + QStringLiteral(".at") + code +
         (averageReference ? QStringLiteral(".ar") : QString());
}

// Only meaningful once fileNames() has found an extension, since the stem is set there and nowhere
// else in that function: "s.E1" with code "3" gives "s.E1.APP3".
QString FileNames::approximation(const QString& code) const { return stem + code; }

// Derives the names of the step's files from the epoch path. "/d/x.E1/s.E1" gives
// "/d/x.E1/s.E1.CON" for the conditions and "/d/x.E1/s.E1.APP.E1" for the approximated file.
// Callers have to look at `valid` before using any name but the average's.
FileNames fileNames(const QString& epochPath, bool averageReference) {
  FileNames names;
  names.epoch = epochPath;
  names.averageReference = averageReference;
  // Without a slash this is -1, so the folder becomes empty and the file name is the whole path.
  const qsizetype slash = epochPath.lastIndexOf(QLatin1Char('/'));
  const QString folder = epochPath.left(slash + 1);
  const QString file = epochPath.mid(slash + 1);
  for (const Extension& e : kExtensions) {
    const QString x = QString::fromLatin1(e.text);
    if (!file.contains(x))
      continue;
    // Only the file name: a folder such as "x.E1/" must stay where it is.
    const auto with = [&](const QString& replacement) {
      // replace() changes the string it is called on, hence the copy: `file` is needed unchanged
      // for the next name. Every occurrence of the extension in the file name is replaced, not
      // just the last.
      return folder + QString(file).replace(x, replacement);
    };
    names.valid = true;
    names.condition = with(QString::fromLatin1(e.condition));
    names.stem = with(QString::fromLatin1(e.stem));
    names.approximated = with(QString::fromLatin1(e.approximated));
    // The editing file differs with the reference: "s.E1.AR.WE" with the average reference,
    // "s.E1.WE" without it.
    names.editing = with(x + (averageReference ? QStringLiteral(".AR.WE") : QStringLiteral(".WE")));
    return names;
  }
  // No extension matched: the epoch path and the reference flag are set, but the derived names are
  // not.
  return names;
}

// Two dots are refused wherever they stand, so "a..b" is turned down as well, while a single dot
// passes.
bool unsafeConditionName(const QString& name) {
  return name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
         name.contains(QLatin1String(".."));
}

// Each pass takes the longest run of consecutive numbers from i on: {1, 2, 3, 7, 9, 10} gives
// "1-3, 7, 9-10". The input must be ascending; a repeated number ends a run and is listed again.
// An empty list gives an empty string.
QString numberRanges(const std::vector<int>& ascending) {
  QStringList runs;
  for (std::size_t i = 0; i < ascending.size();) {
    std::size_t j = i;
    while (j + 1 < ascending.size() && ascending[j + 1] == ascending[j] + 1)
      ++j;
    runs << (j == i ? QString::number(ascending[i])
                    : QStringLiteral("%1-%2").arg(ascending[i]).arg(ascending[j]));
    i = j + 1;
  }
  return runs.join(QStringLiteral(", "));
}

// The file is a row of big-endian 16-bit values: the channel count, the trial count, two blocks of
// channels x trials values, and one status per trial. Only the first block is kept, as the flags.
bool EditingFile::read(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = failure("Failed to open AWE file for reading:", path);
    return false;
  }
  const QByteArray bytes = f.readAll();
  // Counts in 16-bit values, not bytes, and checks no bounds, so it may be called only after the
  // size checks below.
  const auto at = [&](qint64 i) { return qFromBigEndian<qint16>(bytes.constData() + 2 * i); };
  if (bytes.size() < 4) {
    *error = failure("The editing file is shorter than its header:", path);
    return false;
  }
  // Read into a record of its own: a refused file leaves the one held before as it was.
  EditingFile read;
  read.channels = at(0);
  read.trials = at(1);
  const qint64 mt = qint64(read.channels) * read.trials;
  // Both blocks count towards the length although one is skipped: 2 channels and 3 trials need 4 +
  // 24 + 6 = 34 bytes. Extra bytes at the end are accepted.
  if (read.channels < 1 || read.trials < 1 || bytes.size() < 4 + 4 * mt + 2 * qint64(read.trials)) {
    *error = failure("The editing file is shorter than its channel and trial counts say:", path);
    return false;
  }
  read.flags.resize(static_cast<std::size_t>(mt));
  for (qint64 i = 0; i < mt; ++i)
    read.flags[static_cast<std::size_t>(i)] = at(2 + i);
  read.status.resize(static_cast<std::size_t>(read.trials));
  // The status values follow both blocks: with 2 channels and 3 trials the first one is value 2 +
  // 12 = 14, at byte 28.
  for (int t = 0; t < read.trials; ++t)
    read.status[static_cast<std::size_t>(t)] = at(2 + 2 * mt + t);
  *this = std::move(read);
  return true;
}

// Fills the members as it goes, so after a failure the object holds a mixture and must not be read
// from. Trials can be read only after it has returned true, when the sizes, the offset and the
// open file agree.
bool EpochFile::open(const QString& path, QString* error) {
  filePath = path;
  bool failed = false;
  vornaIo::vornaString message;
  header = vornaFileTypes::ReadEgisHeader(&failed, &message, vornaIo::vornaString(path));
  if (failed) {
    *error = failure("Failed to open EGIS file for reading:", path) +
             erpStep::redLine(message.toQString().toHtmlEscaped());
    return false;
  }
  // The same header field into which SessionWriter::open puts its channel count.
  channels = header.sessionFields[8];
  if (header.categoryPointCounts.empty() || channels < 1) {
    *error = failure("The epoch file holds no channels or no trial category:", path);
    return false;
  }
  // The cells follow one another after the header, and the editing matrix and the condition file
  // number the trials of all of them in that order: trial t is the t-th of the whole file. Cells
  // of another length or rate would break that numbering and cannot share an average.
  trials = 0;
  const std::size_t cells = header.categoryTrialCounts.size();
  if (header.categoryPointCounts.size() < cells || header.categorySamplingRates.size() < cells) {
    *error = failure("The epoch file lists fewer sample counts than cells:", path);
    return false;
  }
  points = header.categoryPointCounts[0];
  rate = header.categorySamplingRates[0];
  // The first cell that has trials sets the length and rate for all. With trial counts {0, 40, 35}
  // that is cell 1, so whatever an empty first cell declares does no harm. If all cells are empty,
  // the trial count below refuses the file.
  for (std::size_t c = 0; c < cells; ++c)
    if (header.categoryTrialCounts[c] > 0) {
      points = header.categoryPointCounts[c];
      rate = header.categorySamplingRates[c];
      break;
    }
  for (std::size_t c = 0; c < cells; ++c) {
    // A negative count would lower the sum and shift the numbers of all later trials.
    if (header.categoryTrialCounts[c] < 0) {
      *error = failure("The epoch file holds no trials:", path);
      return false;
    }
    if (header.categoryTrialCounts[c] > 0 &&
        (header.categoryPointCounts[c] != points || header.categorySamplingRates[c] != rate)) {
      *error = failure("The cells of the epoch file differ in their samples per trial or "
                       "sampling rate:",
                       path);
      return false;
    }
    // With counts {0, 40, 35} the sum is 75, and trial 40, counted from 0, is the first of the
    // last cell.
    trials += header.categoryTrialCounts[c];
  }
  // A rate below 1 Hz would give the average no time axis (and divide by it).
  if (rate < 1) {
    *error = failure("The epoch file's sampling rate is not above 0 Hz:", path) +
             erpStep::redLine(averageTr("sampling rate %1").arg(rate));
    return false;
  }
  // Version -1 marks samples stored as 32-bit floats, as SessionWriter writes them; other versions
  // are read as 16-bit integers.
  floats = header.version == -1;
  dataOffset = header.headerBytes;
  const qint64 width = floats ? 4 : 2;
  trialBytes = qint64(channels) * points * width;
  if (points < 1 || trials < 1 || dataOffset < 0) {
    *error = failure("The epoch file holds no trials:", path);
    return false;
  }
  file.setFileName(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = failure("Failed to open EGIS file for reading:", path);
    return false;
  }
  // A longer file is accepted; a shorter one is refused here rather than in the middle of a run.
  if (file.size() < dataOffset + trials * trialBytes) {
    *error = failure("The epoch file is shorter than its header's trials:", path);
    return false;
  }
  zeros.assign(header.channelZeros.begin(), header.channelZeros.end());
  gains.assign(header.channelGains.begin(), header.channelGains.end());
  buffer.resize(trialBytes);
  return true;
}

// Uses the object's one buffer, so only one thread at a time may call it. Threads that share the
// file call the const overload, each with its own bytes.
bool EpochFile::readTrial(int t, arma::Mat<double>& x, QString* error) {
  return readTrial(t, x, buffer, error);
}

// x is filled, not resized: it must come with a column for each sample and at least a row for each
// channel.
bool EpochFile::readTrial(int t, arma::Mat<double>& x, QByteArray& own, QString* error) const {
  // A positional read: the file's own position is never moved, so threads may share it.
  const auto readAll = [&] {
    own.resize(trialBytes);
    return vornaSys::readFullyAt(file.handle(), own.data(), static_cast<std::size_t>(trialBytes),
                                 dataOffset + t * trialBytes);
  };
  // The range is tested first, so no read is tried for a trial outside the file. The message
  // counts trials from 1.
  if (t < 0 || t >= trials || !readAll()) {
    *error = erpStep::redLine(averageTr("seek error in file:")) +
             erpStep::redLine(filePath.toHtmlEscaped()) +
             erpStep::redLine(averageTr("(trial %1)").arg(t + 1));
    return false;
  }
  // The file holds the trial sample by sample, as the columns of x: one straight pass per sample.
  const char* p = own.constData();
  const auto C = static_cast<arma::uword>(channels);
  // Armadillo stores matrices column by column. With exactly C rows the memory of x has the order
  // of the file, and the whole trial is converted in one call.
  if (floats && x.n_rows == C) {
    bigEndianFloatsToDoubles(p, C * static_cast<arma::uword>(points), x.memptr());
    return true;
  }
  // With more rows than channels the columns are not contiguous in the file's sense, so each is
  // filled alone and its rows from C on keep what they held.
  for (arma::uword s = 0; s < static_cast<arma::uword>(points); ++s) {
    double* column = x.colptr(s);
    if (floats) {
      bigEndianFloatsToDoubles(p, C, column);
      p += 4 * C;
    } else {
      // Integers become values by the channel's zero and gain: a raw 120 with zero 20 and gain 2
      // gives 200. Float files skip this step.
      for (arma::uword c = 0; c < C; ++c)
        column[c] = (qFromBigEndian<qint16>(p + 2 * c) - zeros[c]) * gains[c];
      p += 2 * C;
    }
  }
  return true;
}

// A path still set here means that commit() has not finished with the copy. It is deleted, so an
// abandoned run leaves the target file as it was.
SessionWriter::~SessionWriter() {
  if (besidePath.isEmpty())
    return;
  file.close();
  QFile::remove(besidePath);
}

// Puts the finished copy in the target's place. It must come after the last trial is written, and
// no thread may still be writing, because the file is closed first.
bool SessionWriter::commit(QString* error) {
  file.close();
  const bool closed = file.error() == QFileDevice::NoError;
  // The replaced file keeps its mode, owner and group.
  const int failed =
      closed ? vornaSys::replaceKeepingAccess(QFile::encodeName(besidePath).toStdString(),
                                              QFile::encodeName(filePath).toStdString())
             : 0;
  if (!closed || failed != 0) {
    // After a failed close the replacement was not tried and `failed` is 0, so the reason has to
    // come from the file itself.
    const QString reason =
        closed ? QString::fromStdString(std::error_code(failed, std::generic_category()).message())
               : file.errorString();
    QFile::remove(besidePath);
    besidePath.clear();
    *error = failure("Failed to write the approximated session file:", filePath) +
             erpStep::redLine(reason.toHtmlEscaped());
    return false;
  }
  // The copy now stands under the target's name, so the destructor must find nothing to remove.
  besidePath.clear();
  return true;
}

// Prepares a file beside the target, either a copy of the existing file or a new one with a fresh
// header. The target changes only in commit(). In a reused copy, trials that are not written again
// keep their earlier content.
bool SessionWriter::open(const QString& path, const EpochFile& epochs, int channels,
                         QString* error) {
  filePath = path;
  besidePath =
      QFile::decodeName(vornaSys::besideName(QFile::encodeName(path).toStdString()).c_str());
  K = channels;
  S = epochs.points;
  const int trials = epochs.trials;
  bool reuse = false;
  if (QFileInfo::exists(path)) {
    // The rename would replace a file the user may not write: refused as its own open would be.
    if (vornaSys::writeRefusal(QFile::encodeName(path).toStdString()) != 0) {
      *error = failure("Failed to open the approximated session file for writing:", path);
      besidePath.clear();
      return false;
    }
    bool failed = false;
    vornaIo::vornaString message;
    const vornaFileTypes::vornaEgisHeader old =
        vornaFileTypes::ReadEgisHeader(&failed, &message, vornaIo::vornaString(path));
    // An existing file whose header cannot be read is refused, not overwritten.
    if (failed) {
      *error = erpStep::redLine(message.toQString().toHtmlEscaped());
      return false;
    }
    // Trials are overwritten in place only where the layout fits; a file of another shape (say
    // from a run without the reference channel) is rebuilt rather than garbled.
    reuse = old.version == -1 && old.sessionFields[8] == K && !old.categoryPointCounts.empty() &&
            old.categoryPointCounts[0] == S && old.categoryTrialCounts[0] >= trials &&
            old.headerBytes > 0;
    dataOffset = old.headerBytes;
    // The trials are written into a copy; the file itself stays until the copy is complete.
    if (reuse && !QFile::copy(path, besidePath)) {
      *error = failure("Failed to open the approximated session file for writing:", path);
      // QFile::copy does not overwrite, so a file already under that name is not this writer's;
      // clearing the path keeps the destructor from deleting it.
      besidePath.clear();
      return false;
    }
  }
  // The new file has a single cell that takes the trials of all the epoch file's cells, numbered
  // through as EpochFile numbers them.
  if (!reuse) {
    const vornaFileTypes::vornaEgisHeader& e = epochs.header;
    vornaFileTypes::vornaEgisHeader h;
    h.version = -1;
    h.headerBytes = 0;
    h.headerText = vornaIo::vornaString("VORNA generated EGI file");
    for (int i = 0; i < 3; ++i) {
      h.fileDate[i] = e.fileDate[i];
      h.fileTime[i] = e.fileTime[i];
    }
    const int16_t fields[13] = {0, 0, 0, 0, 0, 1, 0, 1, static_cast<int16_t>(K), 0, 1, 1, 1};
    std::copy(std::begin(fields), std::end(fields), h.sessionFields);
    const int specLength = e.categorySpecLengths.empty() ? 0 : e.categorySpecLengths[0];
    h.categoryLengths = {static_cast<int16_t>(trials * specLength + 90 * e.sessionFields[7])};
    // Zero 0 and gain 1 leave a value unchanged under (value - zero) x gain.
    h.channelZeros.assign(static_cast<std::size_t>(K), 0);
    h.channelGains.assign(static_cast<std::size_t>(K), 1);
    h.categoryCodes = {0};
    h.categoryNames.push_back(vornaIo::vornaString(""));
    h.categoryTrialCounts = {static_cast<int16_t>(trials)};
    h.categoryPointCounts = {static_cast<int16_t>(S)};
    h.categorySamplingRates = {static_cast<int16_t>(epochs.rate)};
    h.categorySpecLengths = {4};
    const vornaFileTypes::vornaEgisHeader written =
        vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(besidePath), h);
    // The header's length is known only once it is written, and the trials begin right after it.
    dataOffset = written.headerBytes;
    if (dataOffset <= 0) {
      *error = failure("Failed to write the header of the approximated session file:", path);
      return false;
    }
  }
  file.setFileName(besidePath);
  // ReadWrite keeps what is already in the file; WriteOnly alone would truncate it and lose the
  // header and the copied trials.
  if (!file.open(QIODevice::ReadWrite)) {
    *error = failure("Failed to open the approximated session file for writing:", path);
    return false;
  }
  buffer.resize(qint64(K) * S * 4);
  return true;
}

// The form for a single thread, as it uses the shared buffer. Parallel callers use encode() and
// writeEncoded() with bytes of their own, and writeFailure() for the message.
bool SessionWriter::writeTrial(int t, const arma::Mat<double>& x, QString* error) {
  encode(x, buffer);
  if (writeEncoded(t, buffer))
    return true;
  *error = writeFailure(t);
  return false;
}

// Lays the trial out sample by sample, the order EpochFile reads. x needs at least K rows and S
// columns; rows beyond K are left out.
void SessionWriter::encode(const arma::Mat<double>& x, QByteArray& bytes) const {
  const auto rows = static_cast<arma::uword>(K);
  bytes.resize(qint64(K) * S * 4);
  char* p = bytes.data();
  if (x.n_rows == rows)
    doublesToBigEndianFloats(x.memptr(), rows * static_cast<arma::uword>(S), p);
  else
    for (arma::uword s = 0; s < static_cast<arma::uword>(S); ++s, p += 4 * rows)
      doublesToBigEndianFloats(x.colptr(s), rows, p);
}

// The position follows from the size of `bytes`, which must therefore be exactly one encoded
// trial. With 129 channels and 250 samples a trial has 129000 bytes, and trial 2 begins 258000
// bytes after the header. Different trials never overlap.
bool SessionWriter::writeEncoded(int t, const QByteArray& bytes) const {
  // Positional: the file's position and its buffer stay unused, so threads may share it.
  return vornaSys::writeFullyAt(file.handle(), bytes.constData(),
                                static_cast<std::size_t>(bytes.size()),
                                dataOffset + qint64(t) * bytes.size());
}

QString SessionWriter::writeFailure(int t) const {
  return failure("Failed to write a trial of the approximated session file:", filePath) +
         erpStep::redLine(averageTr("(trial %1)").arg(t + 1));
}

// Starts the file with its header; append() then adds the trials in the order of the calls, and
// close() completes it.
bool ApproximationFile::create(const QString& path, int K, int S, int trials, int rate,
                               bool averageReference, QString* error) {
  filePath = path;
  file.setFileName(path);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = failure("Failed to open APP file for writing:", path);
    return false;
  }
  // The trials begin at byte 1000, an offset standardDeviations() also relies on, so the two must
  // change together. The 11 fields fill 22 bytes and the rest stays zero.
  QByteArray head(1000, '\0');
  const int16_t fields[11] = {4,
                              1000,
                              1,
                              static_cast<int16_t>(K),
                              static_cast<int16_t>(S),
                              static_cast<int16_t>(trials),
                              static_cast<int16_t>(rate),
                              static_cast<int16_t>(averageReference ? 1 : 0),
                              1,
                              0,
                              2};
  for (int i = 0; i < 11; ++i)
    qToBigEndian(fields[i], head.data() + 2 * i);
  buffer.resize(qint64(K) * S * 4);
  if (file.write(head) != head.size()) {
    *error = failure("Failed to open APP file for writing:", path);
    return false;
  }
  return true;
}

// Writes channel by channel, unlike the session file, so that one channel of a trial can be read
// back in one piece. x must be exactly K by S, because the buffer was sized for that in create().
bool ApproximationFile::append(const arma::Mat<double>& x, QString* error) {
  char* p = buffer.data();
  for (arma::uword c = 0; c < x.n_rows; ++c)
    for (arma::uword s = 0; s < x.n_cols; ++s, p += 4)
      putFloat(p, x(c, s));
  if (file.write(buffer) != buffer.size()) {
    *error = failure("Failed to write APP file:", filePath);
    return false;
  }
  return true;
}

// Appends that succeeded are not enough: the file counts as written only when this returns true.
bool ApproximationFile::close(QString* error) {
  const bool ok = QVornaShell::commitSaveFile(file);
  if (!ok)
    *error = failure("Failed to write APP file:", filePath);
  return ok;
}

bool ApproximationFile::standardDeviations(const QString& path, int K, int S, int g,
                                           arma::Mat<double>* sd, QString* error,
                                           const std::function<void()>& progress) {
  sd->zeros(static_cast<arma::uword>(K), static_cast<arma::uword>(S));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = failure("Failed to open APP file for reading:", path);
    return false;
  }
  const qint64 channelBytes = qint64(S) * 4;
  if (f.size() < 1000 + qint64(K) * channelBytes * g) {
    *error = failure("The APP file is shorter than its trials:", path);
    return false;
  }
  // A single trial has no spread, so the zeros set above are the result, though the file must
  // still exist and be long enough.
  if (g <= 1 || K <= 0)
    return true;
  QByteArray bytes(channelBytes, '\0');
  arma::Mat<double> rows(static_cast<arma::uword>(g), static_cast<arma::uword>(S));
  for (int k = 0; k < K; ++k) {
    if (k % 25 == 0 && progress)
      progress();
    for (int j = 0; j < g; ++j) {
      // Trial j holds K channel blocks, and block k is wanted: with 129 channels and 250 samples,
      // trial 2 and channel 3 begin at 1000 + 1000 x (258 + 3) = 262000.
      if (!f.seek(1000 + channelBytes * (qint64(K) * j + k)) ||
          f.read(bytes.data(), channelBytes) != channelBytes) {
        *error = failure("seek error in APP file:", path);
        return false;
      }
      double mean = 0.0;
      for (int s = 0; s < S; ++s) {
        rows(static_cast<arma::uword>(j), static_cast<arma::uword>(s)) =
            floatAt(bytes.constData() + 4 * s);
        mean += rows(static_cast<arma::uword>(j), static_cast<arma::uword>(s));
      }
      rows.row(static_cast<arma::uword>(j)) -= mean / S;
    }
    // The first 0 divides by g - 1, the second works down the columns, that is, over the trials at
    // each sample.
    sd->row(static_cast<arma::uword>(k)) = arma::stddev(rows, 0, 0);
  }
  return true;
}

} // namespace QVornaDataProcessing::erpAverage

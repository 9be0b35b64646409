// ERP/ERF stage 1, reordering: recordings stored sample after sample become sequential files
// (channel after channel behind an EGI raw header) that the filter and epoch steps read whole.
#include "analysis/bigendianfloats.h"
#include "analysis/erpsteptext.h"
#include "analysis/ocularsensors.h"
#include "analysis/qvornaanalysisthread.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"

#include "core/workerpool.h"
#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "system/positionalio.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace QVornaDataProcessing {

namespace {

using erpStep::egiValueWidth;
using erpStep::redEnd;
using erpStep::redLine;

constexpr qint64 kReorderThreads = 4;

bool seekAndWrite(QFile& file, qint64 position, const char* data, qint64 size) {
  return file.seek(position) && file.write(data, size) == size;
}

// All n bytes at `position` of the file descriptor fd into `data`; false on an error or the end
// of the file.
bool readAt(int fd, unsigned char* data, qint64 n, qint64 position) {
  return vornaSys::readFullyAt(fd, data, static_cast<std::size_t>(n), position);
}

// All n bytes at `position` of the file descriptor fd.
bool writeAt(int fd, const unsigned char* data, qint64 n, qint64 position) {
  return vornaSys::writeFullyAt(fd, data, static_cast<std::size_t>(n), position);
}

using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));

// n little-endian 24-bit samples at src (stride 3; 4 bytes past the last one readable) as
// physical values d * gain + offset, four at a time: the bytes of four samples moved into the top
// of four integers and shifted down with their sign, then widened (exactly), multiplied and
// added apart as one sample at a time does. Cloned for AVX2.
__attribute__((target_clones("avx2", "default"))) void
int24Values(const unsigned char* src, qint64 n, double gain, double offset, double* dst) {
  const Bytes16 zero{};
  const Double4 g{gain, gain, gain, gain};
  const Double4 o{offset, offset, offset, offset};
  qint64 i = 0;
  for (; i + 4 <= n; i += 4, src += 12) {
    Bytes16 bytes;
    std::memcpy(&bytes, src, 16);
    const Bytes16 high =
        __builtin_shufflevector(bytes, zero, 16, 0, 1, 2, 16, 3, 4, 5, 16, 6, 7, 8, 16, 9, 10, 11);
    Int4 v;
    std::memcpy(&v, &high, 16);
    const Double4 d = __builtin_convertvector(v >> 8, Double4) * g;
    const Double4 y = d + o;
    std::memcpy(dst + i, &y, 32);
  }
  for (; i < n; ++i, src += 3) {
    uint32_t u;
    std::memcpy(&u, src, 4);
    dst[i] = static_cast<double>(static_cast<int32_t>(u << 8) >> 8) * gain + offset;
  }
}

// Removes a file of a step that did not complete; the skip tests must never find it.
void discard(QFile& file) {
  file.close();
  file.remove();
}

// The text of a recording that does not open for reading.
QString unreadable(const QString& what, const QString& path) {
  return redLine(what) + redLine(path.toHtmlEscaped()) +
         redEnd(QVornaAnalysisThread::tr("for reading."));
}

// The skip setting's test of a reordering's output: a dummy file beside it, or the output itself
// where `accept` takes it, ends the step with `skipped` set and the notice; empty where the
// step must run.
QString skipNotice(const QString& outputPath, bool& skipped, const std::function<bool()>& accept) {
  if (QFileInfo::exists(outputPath + QStringLiteral(".dummy"))) {
    skipped = true;
    return QVornaAnalysisThread::tr("dummy file exists, continuing with next step.");
  }
  if (QFileInfo::exists(outputPath) && accept()) {
    skipped = true;
    return QVornaAnalysisThread::tr("file exists, continuing with next step.");
  }
  return {};
}

// The pause and stop point after a block; a stop leaves no unfinished output behind.
bool stoppedAfterBlock(QVornaAnalysisThread& thread, QFile& output, bool& canceled) {
  thread.checkPause();
  if (!thread.stopPressed())
    return false;
  canceled = true;
  discard(output);
  return true;
}

// Puts the completed temporary file in place of the output; false, with the temporary file
// removed, where the rename fails.
bool replaceOutput(QFile& tmp, const QString& outputPath) {
  tmp.close();
  QFile::remove(outputPath);
  if (QFile::rename(tmp.fileName(), outputPath))
    return true;
  QFile::remove(tmp.fileName());
  return false;
}

} // namespace

QString QVornaAnalysisThread::sequentialFilePath(const QString& recording, int dataFormat) {
  if (dataFormat == QVorna::EGI)
    return erpOutputPath(recording, {QStringLiteral(".RAW")}, QStringLiteral(".TAW"));
  if (dataFormat == QVorna::BDF)
    return erpOutputPath(recording, {QStringLiteral(".BDF"), QStringLiteral(".EDF")},
                         QStringLiteral("_r.TAW"));
  return {};
}

QString QVornaAnalysisThread::TransRawTaw(bool& canceled, bool& skipped, QString& outputPath,
                                          const QString& rawPath) {
  outputPath = sequentialFilePath(rawPath, QVorna::EGI);
  if (outputPath.isEmpty()) {
    qCDebug(logCategory) << "Unrecognized EGIS file extension!";
    return redEnd(tr("Unrecognized EGIS file extension!"));
  }
  bool error = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaRawEgisHeader header =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(rawPath));
  if (error) {
    qCDebug(logCategory) << message.toQString();
    return message.toQString().toHtmlEscaped();
  }
  QFile raw(rawPath);
  if (!raw.open(QIODevice::ReadOnly)) {
    qCDebug(logCategory) << "Failed to open EGI raw file" << rawPath << "for reading.";
    return unreadable(tr("Failed to open EGI raw file"), rawPath);
  }
  if (studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus) {
    // A sequential file holds exactly the raw file's bytes; any other size is rebuilt.
    const QString notice = skipNotice(outputPath, skipped, [&] {
      if (QFileInfo(outputPath).size() != raw.size())
        return false;
      qCDebug(logCategory) << "file exists, continuing with next step.";
      return true;
    });
    if (!notice.isEmpty())
      return notice;
  }

  const qint64 width = egiValueWidth(header.version);
  const qint64 H = header.headerBytes;
  const qint64 S = header.sampleCount;
  const qint64 N = qint64(header.channelCount) + header.eventCount;
  if (width == 0 || N <= 0 || raw.size() < H + S * N * width) {
    qCDebug(logCategory) << "EGI raw file shorter than its header says:" << rawPath;
    return redLine(tr("The EGI raw file is shorter than its header says:")) +
           redLine(rawPath.toHtmlEscaped());
  }

  const QString tmpPath = outputPath + QStringLiteral(".tmp");
  QFile taw(tmpPath);
  if (!taw.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    qCDebug(logCategory) << "Failed to open TAW file" << outputPath << "for writing.";
    return redLine(tr("Failed to open TAW file")) + redLine(outputPath.toHtmlEscaped()) +
           redEnd(tr("for writing."));
  }
  const auto ioError = [&](const QString& what) {
    qCDebug(logCategory) << what << rawPath;
    discard(taw);
    return redLine(what) + redLine(rawPath.toHtmlEscaped());
  };
  const QByteArray head = raw.read(H);
  if (head.size() != H || taw.write(head) != H)
    return ioError(tr("Failed to copy the header of the EGI raw file:"));

  // Blocks of B samples: the frames of a block are read at once, then each channel's values
  // go to their place in the channel's run. Values are moved as bytes, never converted.
  const qint64 B = 100000;
  const qint64 frameBytes = N * width;
  std::vector<char> frames(static_cast<std::size_t>(std::min(S, B) * frameBytes));
  std::vector<char> run(static_cast<std::size_t>(std::min(S, B) * width));
  for (qint64 first = 0; first < S; first += B) {
    const qint64 n = std::min(B, S - first);
    if (raw.read(frames.data(), n * frameBytes) != n * frameBytes)
      return ioError(tr("Failed to read the EGI raw file:"));
    for (qint64 k = 0; k < N; ++k) {
      const char* src = frames.data() + k * width;
      char* dst = run.data();
      for (qint64 s = 0; s < n; ++s, src += frameBytes, dst += width)
        std::memcpy(dst, src, static_cast<std::size_t>(width));
      if (!seekAndWrite(taw, H + (k * S + first) * width, run.data(), n * width))
        return ioError(tr("Failed to write the sequential file of:"));
      Q_EMIT progress();
    }
    Q_EMIT progress();
    if (stoppedAfterBlock(*this, taw, canceled))
      return {};
  }
  raw.close();
  if (!taw.flush())
    return ioError(tr("Failed to write the sequential file of:"));
  if (!replaceOutput(taw, outputPath)) {
    qCDebug(logCategory) << "Failed to rename TAW file" << tmpPath;
    return redLine(tr("Failed to rename TAW file")) + redLine(outputPath.toHtmlEscaped());
  }
  return {};
}

namespace {

// The dropped labels as log lines: the first line ends after the 8th label, every further line
// after 12 more, and the rest forms the last line.
QStringList droppedLines(const QStringList& labels) {
  if (labels.isEmpty())
    return {};
  if (labels.size() == 1)
    return {QObject::tr("dropping 1 channel: ") + labels.front().toHtmlEscaped()};
  QStringList lines;
  QString line =
      QStringLiteral("dropping ") + QString::number(labels.size()) + QStringLiteral(" channels: ");
  for (int i = 0; i < labels.size(); ++i) {
    line += labels[i].toHtmlEscaped();
    if (i + 1 < labels.size())
      line += QStringLiteral(", ");
    if (i + 1 == 8 || (i + 1 > 8 && (i + 1 - 8) % 12 == 0)) {
      lines << line;
      line.clear();
    }
  }
  lines << line;
  return lines;
}

// The header of the kept channels, described as one data record holding the whole recording.
vornaFileTypes::vornaBiosemiHeader restricted(const vornaFileTypes::vornaBiosemiHeader& h,
                                              const std::vector<int>& kept) {
  vornaFileTypes::vornaBiosemiHeader r = h;
  const auto pick = [&](auto& list, const auto& source) {
    list.clear();
    for (int j : kept)
      if (j < static_cast<int>(source.size()))
        list.push_back(source[static_cast<std::size_t>(j)]);
  };
  const auto pickColumn = [&](arma::Col<double>& column, const arma::Col<double>& source) {
    arma::Col<double> c(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
      c(i) = kept[i] < static_cast<int>(source.n_elem) ? source(kept[i]) : 0.0;
    column = c;
  };
  pick(r.labels, h.labels);
  pick(r.transducerTypes, h.transducerTypes);
  pick(r.physicalDimensions, h.physicalDimensions);
  pick(r.prefilterings, h.prefilterings);
  pick(r.signalReserved, h.signalReserved);
  pick(r.samplingRates, h.samplingRates);
  pick(r.samplesPerRecord, h.samplesPerRecord);
  pick(r.signalSampleCounts, h.signalSampleCounts);
  pickColumn(r.physicalMinimum, h.physicalMinimum);
  pickColumn(r.physicalMaximum, h.physicalMaximum);
  pickColumn(r.digitalMinimum, h.digitalMinimum);
  pickColumn(r.digitalMaximum, h.digitalMaximum);
  pickColumn(r.gains, h.gains);
  for (int& perRecord : r.samplesPerRecord)
    perRecord *= h.recordCount;
  r.recordDuration = h.recordCount * h.recordDuration;
  r.recordCount = 1;
  r.channelCount = static_cast<int>(kept.size());
  r.signalCount = r.channelCount;
  r.eegSignalCount = r.channelCount;
  r.statusChannel = -1;
  r.czChannel = -1;
  r.eegChannelIndices.clear();
  r.eegChannelMask.clear();
  if (!kept.empty()) {
    const auto first = static_cast<std::size_t>(kept.front());
    r.sampleCount = first < h.samplesPerRecord.size() ? h.samplesPerRecord[first] * h.recordCount
                                                      : h.sampleCount;
    if (first < h.samplingRates.size())
      r.samplingRate = h.samplingRates[first];
  }
  return r;
}

} // namespace

QString QVornaAnalysisThread::TransBdfTaw(bool& canceled, bool& skipped, QString& outputPath,
                                          const QString& bdfPath, const QStringList& keptLabels,
                                          int referenceCount,
                                          const std::vector<int>& referenceIndices,
                                          const std::vector<QString>& referenceNames,
                                          const arma::Col<double>& referenceWeights) {
  // EDF and BDF recordings are reordered alike; the header's file kind, not the name, gives
  // the sample width.
  outputPath = sequentialFilePath(bdfPath, QVorna::BDF);
  if (outputPath.isEmpty()) {
    qCDebug(logCategory) << "Unrecognized Biosemi file extension!" << bdfPath;
    return redLine(tr("Unrecognized Biosemi file extension!")) + redEnd(bdfPath.toHtmlEscaped());
  }
  bool error = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaBiosemiHeader header =
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(bdfPath));
  if (error)
    return message.toQString().toHtmlEscaped();
  {
    QFile probe(bdfPath);
    if (!probe.open(QIODevice::ReadOnly)) {
      qCDebug(logCategory) << "Failed to open Biosemi file" << bdfPath << "for reading.";
      return unreadable(tr("Failed to open Biosemi file"), bdfPath);
    }
  }
  if (studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus) {
    // The file is renamed into place only when complete, so finding it is enough.
    const QString notice = skipNotice(outputPath, skipped, [] { return true; });
    if (!notice.isEmpty())
      return notice;
  }
  const QString kind = header.fileKind.toQString();
  if (kind != QLatin1String("edf") && kind != QLatin1String("bdf")) {
    qCDebug(logCategory) << "unknown file format!";
    return redLine(tr("unknown file format!"));
  }

  // Channels are found by label: the study's sensor order need not be the file's. A recording
  // without labels is read with the names the import gave its channels by position.
  const QStringList fileLabels =
      QVornaOcular::matchingLabels(selection.sensorConfig, toQStringList(header.labels));
  const auto labelIndex = [&](const QString& label) {
    for (qsizetype j = 0; j < fileLabels.size(); ++j)
      if (fileLabels.at(j).trimmed().compare(label.trimmed(), Qt::CaseInsensitive) == 0)
        return static_cast<int>(j);
    return -1;
  };
  if (referenceCount < 0 || referenceIndices.size() < static_cast<std::size_t>(referenceCount) ||
      referenceNames.size() < static_cast<std::size_t>(referenceCount))
    return redLine(tr("Reference channel list incomplete in TransBdfTaw!"));
  std::vector<int> referenceRows;
  std::vector<double> weights;
  for (int l = 0; l < referenceCount; ++l) {
    const int row = labelIndex(referenceNames[static_cast<std::size_t>(l)]);
    const int index = referenceIndices[static_cast<std::size_t>(l)];
    if (row < 0)
      return redLine(tr("error in TransBdfTaw: reference channel &gt;&gt; %1 &lt;&lt; not found "
                        "in data file!")
                         .arg(referenceNames[static_cast<std::size_t>(l)].toHtmlEscaped()));
    if (index < 0 || index >= static_cast<int>(referenceWeights.n_elem))
      return redLine(tr("error in TransBdfTaw: no reference weight for channel %1!").arg(index));
    referenceRows.push_back(row);
    weights.push_back(referenceWeights(index));
  }

  std::vector<int> kept;
  QStringList dropped;
  for (std::size_t j = 0; j < header.labels.size(); ++j) {
    const QString label = fileLabels.value(static_cast<qsizetype>(j)).trimmed();
    const QString lower = label.toLower();
    const bool reference = referenceCount == 1 && static_cast<int>(j) == referenceRows.front();
    if (reference || lower == QLatin1String("status") || !keptLabels.contains(lower))
      dropped << label;
    else
      kept.push_back(static_cast<int>(j));
  }
  if (!dropped.isEmpty())
    appendLog(droppedLines(dropped));
  if (kept.empty())
    return redLine(tr("No channel of the sensor configuration found in:")) +
           redLine(bdfPath.toHtmlEscaped());
  // The block reader gives every signal at the first signal's sample positions: channels of
  // another rate would be resampled silently.
  const auto perRecord = [&](int j) {
    return j < static_cast<int>(header.samplesPerRecord.size())
               ? header.samplesPerRecord[static_cast<std::size_t>(j)]
               : -1;
  };
  std::vector<int> used = kept;
  used.insert(used.end(), referenceRows.begin(), referenceRows.end());
  for (int j : used)
    if (perRecord(j) != perRecord(0) || perRecord(j) <= 0)
      return redLine(
          tr("error in TransBdfTaw: channel %1 is not sampled like the first channel "
             "of the recording!")
              .arg(header.labels[static_cast<std::size_t>(j)].toQString().toHtmlEscaped()));

  const vornaFileTypes::vornaBiosemiHeader part = restricted(header, kept);
  vornaFileTypes::vornaRawEgisHeader rawHeader;
  rawHeader.importBiosemiHeader(part);
  Q_EMIT progress();
  const QString tmpPath = outputPath + QStringLiteral(".tmp");
  vornaFileTypes::WriteRawEgisHeader(vornaIo::vornaString(tmpPath), rawHeader);
  Q_EMIT progress();
  vornaFileTypes::vornaRawEgisHeader written =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(tmpPath));
  if (error) {
    QFile::remove(tmpPath);
    return message.toQString().toHtmlEscaped();
  }
  const qint64 H = written.headerBytes;
  const qint64 S = part.sampleCount;
  const qint64 C = static_cast<qint64>(kept.size());
  QFile taw(tmpPath);
  if (!taw.open(QIODevice::ReadWrite)) {
    qCDebug(logCategory) << "Failed to open transformed Biosemi file" << outputPath
                         << "for read/write.";
    QFile::remove(tmpPath);
    return redLine(tr("Failed to open transformed Biosemi file")) +
           redLine(outputPath.toHtmlEscaped());
  }
  // Pre-sized with its blocks allocated, so that every block lands inside an existing file
  // (also found faster there) and a full disk shows before the pass.
  if (!vornaSys::reserveFileSize(taw.handle(), H + C * S * 4)) {
    qCDebug(logCategory) << "Seek error in TransBdfTaw!";
    discard(taw);
    return redLine(tr("Seek error in TransBdfTaw!"));
  }

  // One pass over the recording in chunks of whole data records, read at once. Within a record
  // each signal's samples lie together, so every kept channel's part of the chunk is decoded
  // straight from the records into its run (channel k at H + k * S * 4, big-endian floats):
  // physical value d * gain + offset, minus the weighted references, rounded to float.
  const qint64 width = kind == QLatin1String("bdf") ? 3 : 2;
  const qint64 signalCount = header.signalCount;
  if (signalCount <= 0 || static_cast<qint64>(header.samplesPerRecord.size()) < signalCount ||
      static_cast<qint64>(header.gains.n_elem) < signalCount ||
      static_cast<qint64>(header.physicalMinimum.n_elem) < signalCount ||
      static_cast<qint64>(header.digitalMinimum.n_elem) < signalCount) {
    discard(taw);
    return redLine(tr("error in TransBdfTaw: the header does not describe its signals "
                      "completely!"));
  }
  std::vector<qint64> signalStart(static_cast<std::size_t>(signalCount), 0);
  qint64 recordSamples = 0;
  for (qint64 c = 0; c < signalCount; ++c) {
    signalStart[static_cast<std::size_t>(c)] = recordSamples;
    recordSamples += std::max(0, header.samplesPerRecord[static_cast<std::size_t>(c)]);
  }
  const qint64 recordBytes = recordSamples * width;
  const qint64 P = perRecord(kept.front());
  const auto scale = [&](int j) {
    const double gain = header.gains(static_cast<arma::uword>(j));
    return std::pair<double, double>(gain,
                                     header.physicalMinimum(static_cast<arma::uword>(j)) -
                                         header.digitalMinimum(static_cast<arma::uword>(j)) * gain);
  };
  // The samples of signal j in a chunk's records, in time order: physical values.
  const auto decode = [&](const unsigned char* chunk, qint64 records, int j, double* out) {
    const auto [gain, offset] = scale(j);
    for (qint64 r = 0; r < records; ++r) {
      const unsigned char* src =
          chunk + r * recordBytes + signalStart[static_cast<std::size_t>(j)] * width;
      double* dst = out + r * P;
      if (width == 3) {
        // The chunk holds 4 bytes past its last record.
        int24Values(src, P, gain, offset, dst);
      } else {
        for (qint64 i = 0; i < P; ++i, src += 2)
          dst[i] = static_cast<double>(
                       static_cast<int16_t>(uint16_t(src[0]) | (uint16_t(src[1]) << 8))) *
                       gain +
                   offset;
      }
    }
  };
  QFile bdf(bdfPath);
  if (!bdf.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    discard(taw);
    return unreadable(tr("Failed to open Biosemi file"), bdfPath);
  }
  const qint64 recordCount = P > 0 ? S / P : 0;
  const qint64 chunkRecords =
      std::max<qint64>(1, (qint64(8) << 20) / std::max<qint64>(1, recordBytes));
  std::vector<unsigned char> chunk;
  std::vector<double> reference;
  std::vector<double> term;
  // The channels' runs go straight to the file from the worker threads; QFile's own buffer is
  // empty here (the resize above flushed it) and stays unused until the pass ends.
  const int fd = taw.handle();
  // At most four: the writes into the one file take its lock in turn, and past two threads the
  // pass got no shorter (64 ch x 2048 Hz x 600 s, 2 to 5 threads alike), while the waiting
  // writers took the processor from the others where threads outnumber the free cores (15
  // threads asked for on 5 cores: 0.16 s, with four of them 0.14 s).
  const int threads = static_cast<int>(
      std::max<qint64>(1, std::min<qint64>({vornaIo::workerThreads(), C, kReorderThreads})));
  for (qint64 k0 = 0; k0 < recordCount; k0 += chunkRecords) {
    const qint64 records = std::min(chunkRecords, recordCount - k0);
    const qint64 n = records * P;
    const qint64 first = k0 * P;
    chunk.resize(static_cast<std::size_t>(records * recordBytes) + 4);
    // The chunk's records read on the worker threads too, each into its own place.
    std::atomic<bool> read{true};
    vornaIo::parallelFor(static_cast<int>(records), threads, [&](int r) {
      if (!readAt(bdf.handle(), chunk.data() + r * recordBytes, recordBytes,
                  header.headerBytes + (k0 + r) * recordBytes))
        read.store(false, std::memory_order_relaxed);
    });
    if (!read.load()) {
      discard(taw);
      return redLine(tr("seek error in TransBdfTaw: the recording ends before its last data "
                        "record:")) +
             redLine(bdfPath.toHtmlEscaped());
    }
    if (!referenceRows.empty()) {
      reference.resize(static_cast<std::size_t>(n));
      term.resize(static_cast<std::size_t>(n));
      for (std::size_t l = 0; l < referenceRows.size(); ++l) {
        decode(chunk.data(), records, referenceRows[l], term.data());
        if (l == 0)
          for (qint64 s = 0; s < n; ++s)
            reference[static_cast<std::size_t>(s)] = term[static_cast<std::size_t>(s)] * weights[0];
        else
          for (qint64 s = 0; s < n; ++s)
            reference[static_cast<std::size_t>(s)] +=
                term[static_cast<std::size_t>(s)] * weights[l];
      }
    }
    // The kept channels' runs of the chunk are independent: decoded, converted and written on
    // the worker threads, each channel into its own place, so the file is the same on any
    // number of threads.
    std::atomic<bool> stored{true};
    vornaIo::parallelFor(static_cast<int>(C), threads, [&](int k) {
      thread_local std::vector<double> values;
      thread_local std::vector<unsigned char> bytes;
      values.resize(static_cast<std::size_t>(n));
      bytes.resize(static_cast<std::size_t>(n * 4));
      // Plain pointers: byte stores may alias the vectors themselves, which would make every
      // step fetch the thread's vectors again.
      double* const v = values.data();
      unsigned char* const out = bytes.data();
      const double* const ref = reference.data();
      decode(chunk.data(), records, kept[static_cast<std::size_t>(k)], v);
      if (!referenceRows.empty())
        for (qint64 s = 0; s < n; ++s)
          v[s] -= ref[s];
      doublesToBigEndianFloats(v, static_cast<std::size_t>(n), out);
      if (!writeAt(fd, out, n * 4, H + (k * S + first) * 4))
        stored.store(false, std::memory_order_relaxed);
    });
    if (!stored.load()) {
      qCDebug(logCategory) << "Seek error in TransBdfTaw!";
      discard(taw);
      return redLine(tr("Seek error in TransBdfTaw!"));
    }
    Q_EMIT progress();
    if (stoppedAfterBlock(*this, taw, canceled))
      return {};
  }
  if (!taw.flush()) {
    discard(taw);
    return redLine(tr("Seek error in TransBdfTaw!"));
  }
  if (!replaceOutput(taw, outputPath))
    return redLine(tr("Failed to open transformed Biosemi file")) +
           redLine(outputPath.toHtmlEscaped());
  return {};
}

} // namespace QVornaDataProcessing

// ERP/ERF stage 1, filtering: the study's filter designs applied one after the other to the
// sequential file, temporal designs forward and backward per channel, spatial designs over the
// sensor positions block by block. Each pass names its output after the designs applied so far.
#include "analysis/bigendianfloats.h"
#include "analysis/erpsteptext.h"
#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include "core/workerpool.h"
#include "dsp/fir/filtersets.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/tawegisfile.h"
#include "matrix/elementfunctions.h"
#include "stats/eeg/spatialfilters.h"
#include "system/allocationpolicy.h"
#include "system/positionalio.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unistd.h>

namespace QVornaDataProcessing {

namespace {

using erpStep::redEnd;
using erpStep::redLine;

constexpr double kToEnd = std::numeric_limits<double>::infinity();
// Channels filtered together: enough to keep the recursion busy, small enough in memory.
constexpr int kFilterBlock = 8;
constexpr int kFloatBlock = 4;
// Blocks filtered at a time at most, and the memory they may hold together: two blocks of four
// channels of 600 s at 2048 Hz.
constexpr int kHeldBlocks = 4;
constexpr qint64 kHeldFilterBytes = qint64{80} << 20;

bool spatial(const QVornaFilterSet& design) {
  return design.typeStr.contains(QLatin1String("FWHM"));
}

// The short text becomes part of a file name: it may not lead into another folder.
bool unsafeKind(const QVornaFilterSet& design) {
  return design.shortTypeStr.contains(QLatin1Char('/')) ||
         design.shortTypeStr.contains(QLatin1Char('\\'));
}

// What storing as float32 and reading back gives.
__attribute__((target_clones("avx2", "default"))) void roundToFloats(double* x, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    x[i] = static_cast<double>(static_cast<float>(x[i]));
}

// A column of n doubles whose upper half holds the file's n floats: widened front to back through
// a small buffer, so that each double lands only on floats already taken.
void widenInPlace(double* column, std::size_t n) {
  constexpr std::size_t kPiece = 1024;
  unsigned char piece[kPiece * 4];
  const auto* floats = reinterpret_cast<const unsigned char*>(column) + n * 4;
  for (std::size_t i = 0; i < n; i += kPiece) {
    const std::size_t m = std::min(kPiece, n - i);
    std::memcpy(piece, floats + i * 4, m * 4);
    bigEndianFloatsToDoubles(piece, m, column + i);
  }
}

} // namespace

QString QVornaAnalysisThread::filterPassPath(const QString& input, const QVornaFilterSet& design) {
  return erpOutputPath(input, {QStringLiteral(".TAW")},
                       QStringLiteral(".") + design.shortTypeStr +
                           QFileInfo(input).fileName().right(4));
}

QString QVornaAnalysisThread::FilterEegFiles(bool& canceled, bool& skipped, QString& outputPath,
                                             const QString& inputPath,
                                             const QList<QVornaFilterSet>& designs) {
  const bool skipExisting = studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus;
  const bool keep = studyDefinition.ERPERF_FilterKeepIntermediateFilesStatus;
  QString text;
  bool dummyNoted = false;
  bool fileNoted = false;
  QString input = inputPath;
  // The sequential file and every in-place pass's input: their dummies stand for files the chain
  // consumed, and must go when the chain's current file goes.
  QStringList chain{inputPath};
  outputPath = inputPath;

  for (int d = 0; d < designs.size(); ++d) {
    const QVornaFilterSet& design = designs[d];
    if (unsafeKind(design))
      return text + redEnd(tr("Error in FilterEegFiles: invalid filter name %1!")
                               .arg(design.shortTypeStr.toHtmlEscaped()));
    const QString output = filterPassPath(input, design);
    if (output.isEmpty())
      return text + redLine(tr("Error in FilterEegFiles: not a sequential file:")) +
             redLine(input.toHtmlEscaped());
    outputPath = output;

    if (skipExisting) {
      if (QFileInfo::exists(output + QStringLiteral(".dummy"))) {
        if (!dummyNoted)
          text += tr(" dummy file exists, continuing with next step.");
        dummyNoted = true;
        skipped = true;
        input = output;
        chain << output;
        continue;
      }
      if (QFileInfo::exists(output)) {
        if (!fileNoted)
          text += tr("file exists, continuing with next step.");
        fileNoted = true;
        skipped = true;
        input = output;
        chain << output;
        continue;
      }
    }

    QString target = input;
    if (keep) {
      if (!QFile::copy(input, output))
        return text + tr("Error in FilterEegFiles: failed to copy file for filtering.\nCheck "
                         "storage space and write permissions!");
      target = output;
    }
    // A pass that does not complete leaves no half-filtered file for a later skip test, and in
    // place no dummy that would let the reordering be skipped: the rerun starts from the raw data.
    const auto abandon = [&] {
      QFile::remove(target);
      if (!keep)
        for (const QString& consumed : chain)
          QFile::remove(consumed + QStringLiteral(".dummy"));
    };

    bool error = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaRawEgisHeader header =
        vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(target));
    if (error) {
      abandon();
      return text + message.toQString().toHtmlEscaped();
    }

    // Float samples in place: the temporal designs that follow, none of them skipped, join this
    // pass. Between two designs each value is rounded as the file would store it, so every file
    // and dummy of the chain comes out as with one pass per design, reading and writing once.
    const bool floats = erpStep::egiValueWidth(header.version) == 4;
    QList<QVornaFilterSet> joined{design};
    QStringList outputs{output};
    if (!keep && floats && !spatial(design)) {
      while (d + joined.size() < designs.size()) {
        const QVornaFilterSet& next = designs[d + joined.size()];
        if (spatial(next) || unsafeKind(next))
          break;
        const QString nextOutput = filterPassPath(outputs.last(), next);
        if (nextOutput.isEmpty() ||
            (skipExisting && (QFileInfo::exists(nextOutput + QStringLiteral(".dummy")) ||
                              QFileInfo::exists(nextOutput))))
          break;
        joined << next;
        outputs << nextOutput;
      }
    }

    bool stopped = false;
    QString failure;
    try {
      if (!spatial(design) && floats) {
        failure = filterFloatChannels(stopped, target, header.headerBytes, header.sampleCount,
                                      header.channelCount, joined);
      } else if (!spatial(design)) {
        // Channels whole, several side by side in one reused matrix: each column comes out as
        // it would alone, in a fraction of the time. Progress per channel, stop per block.
        const int count = header.channelCount;
        const int width = std::min(count, kFilterBlock);
        arma::Mat<double> block;
        arma::Col<double> channel;
        for (int first = 0; first < count && failure.isEmpty() && !stopped; first += width) {
          const int n = std::min(width, count - first);
          for (int j = 0; j < n; ++j) {
            channel = vornaFileTypes::ReadTawSegment(&message, header, first + j, 0.0, kToEnd);
            Q_EMIT progress();
            if (!message.toQString().isEmpty()) {
              failure = message.toQString().toHtmlEscaped();
              break;
            }
            if (j == 0)
              block.set_size(channel.n_elem, static_cast<arma::uword>(n));
            block.col(static_cast<arma::uword>(j)) = channel;
          }
          if (!failure.isEmpty())
            break;
          design.filterColumnsInPlace(block);
          for (int j = 0; j < n; ++j) {
            channel = block.col(static_cast<arma::uword>(j));
            vornaFileTypes::WriteTawSegment(&message, header, channel, first + j, 0.0, kToEnd);
            Q_EMIT progress();
            if (!message.toQString().isEmpty()) {
              failure = message.toQString().toHtmlEscaped();
              break;
            }
          }
          checkPause();
          stopped = stopPressed();
        }
      } else {
        const vornaData::vornaSensorConfig config = [&] {
          QMutexLocker lock(&document->documentMutex);
          return document->sensorConfig;
        }();
        Matrix_d positions = config.SensorPosCart;
        if (static_cast<int>(positions.n_rows) != header.channelCount) {
          failure = redLine(tr("Error in FilterEegFiles: the sensor configuration has %1 sensor "
                               "positions for %2 channels!")
                                .arg(positions.n_rows)
                                .arg(header.channelCount));
        } else {
          const Matrix_d angles = vornaMatrix::acos_d(vornaMath::CalcInvCosPhiMat(positions));
          const vornaFileTypes::vornaSpatFilterSet set(
              angles, design.width * 3.141592653589793 / 360.0,
              vornaIo::vornaString(design.typeStr), vornaIo::vornaString(design.shortTypeStr));
          const int S = header.sampleCount;
          const int full = S / 500;
          Matrix_d block;
          for (int k = 0; k <= full && failure.isEmpty() && !stopped; ++k) {
            const int first = 500 * k;
            const int end = k < full ? first + 500 : S;
            if (end > first) {
              vornaFileTypes::ReadTawBlockData(&message, block, header, first, end);
              if (message.toQString().isEmpty()) {
                vornaMath::SpatFilt(block, block, set);
                vornaFileTypes::WriteTawBlockData(&message, header, block, first, end);
              }
              if (!message.toQString().isEmpty()) {
                failure = message.toQString().toHtmlEscaped();
                break;
              }
            }
            checkPause();
            stopped = stopPressed();
            if (k < full && k % 5 == 0)
              Q_EMIT progress();
          }
        }
      }
    } catch (const char* thrown) {
      abandon();
      // The driver reports standard exceptions with their text.
      throw std::runtime_error(thrown);
    } catch (...) {
      abandon();
      throw;
    }
    if (!failure.isEmpty() || stopped) {
      abandon();
      if (stopped)
        canceled = true;
      return stopped ? QString() : text + failure;
    }

    // Each joined design's file in turn: renamed into place, its input left as a dummy.
    for (const QString& passed : outputs) {
      if (keep) {
        input = passed;
        continue;
      }
      if (QFileInfo::exists(passed) && !QFile::remove(passed)) {
        qCDebug(logCategory) << "Failed to rename filtered file:" << input << "to: " << passed
                             << "==> file exists and cannot be removed!";
        return text + redLine(tr("Failed to rename filtered file:")) +
               redLine(input.toHtmlEscaped()) + redLine(tr("to: ")) +
               redLine(passed.toHtmlEscaped()) +
               redEnd(tr("==> file exists and cannot be removed!"));
      }
      if (!QFile::rename(input, passed)) {
        qCDebug(logCategory) << "Failed to rename filtered file:" << input << "to: " << passed;
        return text + redLine(tr("Failed to rename filtered file:")) +
               redLine(input.toHtmlEscaped()) + redLine(tr("to: ")) +
               redEnd(passed.toHtmlEscaped());
      }
      QFile dummy(input + QStringLiteral(".dummy"));
      if (!dummy.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCDebug(logCategory) << "Failed to create dummy file:" << dummy.fileName();
        return text + redLine(tr("Failed to create dummy file:")) +
               redLine(dummy.fileName().toHtmlEscaped());
      }
      dummy.close();
      chain << passed;
      input = passed;
    }
    outputPath = outputs.last();
    d += static_cast<int>(joined.size()) - 1;
  }
  return text;
}

QString QVornaAnalysisThread::filterFloatChannels(bool& stopped, const QString& path,
                                                  qint64 headerBytes, qint64 samples, int channels,
                                                  const QList<QVornaFilterSet>& designs) {
  // Channel c's run of S samples starts at H + c * S * 4; several neighbouring channels are
  // read, filtered by every design and written back as one block.
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
    return redLine(tr("Error in FilterEegFiles: failed to open the file for filtering:")) +
           redLine(path.toHtmlEscaped());
  const qint64 H = headerBytes;
  const qint64 S = samples;
  const int count = channels;
  // Without samples the filter itself reports the recording as too short.
  if (count <= 0)
    return {};
  if (S < 0 || file.size() < H + qint64{count} * S * 4)
    return redLine(tr("Error in FilterEegFiles: the file is shorter than its header says:")) +
           redLine(path.toHtmlEscaped());
  const auto failed = [&](const QString& what) {
    return redLine(what) + redLine(path.toHtmlEscaped());
  };
  // Four channels: as many as the filter runs side by side; a wider block only costs fresh
  // memory, whose first touch is dearer than the filtering here. The blocks are independent:
  // up to one per worker thread runs at a time, each reading, filtering and writing its own
  // channels, so the file comes out the same on any number of threads. Progress, pause and stop
  // are taken on this thread between groups of blocks.
  const int width = std::min(count, kFloatBlock);
  const int blocks = (count + width - 1) / width;
  // Each thread holds a block of whole channels, its file values read into and written from the
  // block's own memory. At most four blocks at a time, and at most kHeldFilterBytes of them
  // (one block whatever its size): measured on 64 channels x 600 s, a third and fourth thread
  // shortened the step by little (the file's reading and writing and the memory traffic limit
  // it) while each held another 40 MB, the step's whole peak. Of the rounds of blocks that
  // takes, the fewest threads that need no more rounds.
  const qint64 slotBytes = std::max<qint64>(1, qint64{width} * S * 8);
  const int byMemory = static_cast<int>(std::clamp<qint64>(kHeldFilterBytes / slotBytes, 1, 1024));
  int threads = std::max(1, std::min({vornaIo::workerThreads(), blocks, byMemory, kHeldBlocks}));
  threads = (blocks + (blocks + threads - 1) / threads - 1) / ((blocks + threads - 1) / threads);
  const auto rows = static_cast<arma::uword>(S);
  // What the earlier steps left free goes back before the blocks are taken.
  vornaSys::returnFreeMemory();
  std::vector<arma::Mat<double>> slots(static_cast<std::size_t>(threads));
  for (arma::Mat<double>& block : slots) {
    block.set_size(rows, static_cast<arma::uword>(width));
    // A block of whole channels would otherwise cost tens of thousands of page faults.
    vornaSys::preferHugePages(block.memptr(), block.n_elem * sizeof(double));
  }
  const int fd = file.handle();
  enum Failure { kNone, kRead, kWrite };
  std::atomic<int> failure{kNone};
  // A round's blocks: their channels read (and widened) on every worker thread, then each block
  // filtered by every design on a thread of its own. The blocks bound the memory, and so the
  // threads that filter; the reading, a good part of the step, needs no more memory and takes
  // every thread.
  const int readers = std::max(1, vornaIo::workerThreads());
  const auto channelsOf = [&](int b) { return std::min(width, count - b * width); };
  const auto readChannel = [&](int b, int j, arma::Mat<double>& block) {
    // The channel's floats into the upper half of its column, widened in place.
    double* column = block.colptr(static_cast<arma::uword>(j));
    auto* floats = reinterpret_cast<unsigned char*>(column) + S * 4;
    if (!vornaSys::readFullyAt(fd, floats, static_cast<std::size_t>(S * 4),
                               H + (qint64{b} * width + j) * S * 4)) {
      failure = kRead;
      return;
    }
    widenInPlace(column, rows);
  };
  const auto filterBlock = [&](int b, arma::Mat<double>& block) {
    const int first = b * width;
    // Each piece of rows as the filter finishes it, while it is in the cache: rounded as the
    // file would store it between designs, and after the last one written as the file's floats.
    const auto rounded = [](double* column, arma::uword from, arma::uword rowCount) {
      roundToFloats(column + from, rowCount);
    };
    std::vector<unsigned char> floats;
    bool written = true;
    const auto stored = [&](double* column, arma::uword from, arma::uword rowCount) {
      const auto j =
          static_cast<qint64>((column - block.memptr()) / static_cast<std::ptrdiff_t>(rows));
      floats.resize(rowCount * 4);
      doublesToBigEndianFloats(column + from, rowCount, floats.data());
      written =
          written && vornaSys::writeFullyAt(fd, floats.data(), rowCount * 4,
                                            H + ((first + j) * S + static_cast<qint64>(from)) * 4);
    };
    for (int k = 0; k < designs.size(); ++k) {
      if (k + 1 < designs.size())
        designs[k].filterColumnsInPlace(block, rounded);
      else
        designs[k].filterColumnsInPlace(block, stored);
    }
    if (!written)
      failure = kWrite;
  };
  for (int g = 0; g < blocks && !stopped; g += threads) {
    const int inGroup = std::min(threads, blocks - g);
    for (int i = 0; i < inGroup; ++i) {
      arma::Mat<double>& block = slots[static_cast<std::size_t>(i)];
      if (block.n_cols != static_cast<arma::uword>(channelsOf(g + i)))
        block.set_size(rows, static_cast<arma::uword>(channelsOf(g + i)));
    }
    vornaIo::parallelFor(inGroup * width, readers, [&](int c) {
      const int i = c / width;
      const int j = c % width;
      if (j < channelsOf(g + i) && failure == kNone)
        readChannel(g + i, j, slots[static_cast<std::size_t>(i)]);
    });
    if (failure == kNone)
      vornaIo::parallelFor(inGroup, threads,
                           [&](int i) { filterBlock(g + i, slots[static_cast<std::size_t>(i)]); });
    if (failure == kRead)
      return failed(tr("Error in FilterEegFiles: failed to read the file:"));
    if (failure == kWrite)
      return failed(tr("Error in FilterEegFiles: failed to write the file:"));
    // Per channel: its read, the writes and reads between designs had each its own pass, and
    // its write.
    const int channelsDone = std::min(count, (g + inGroup) * width) - g * width;
    for (int j = 0; j < channelsDone * 2 * static_cast<int>(designs.size()); ++j)
      Q_EMIT progress();
    checkPause();
    stopped = stopPressed();
  }
  if (!file.flush())
    return failed(tr("Error in FilterEegFiles: failed to write the file:"));
  return {};
}

} // namespace QVornaDataProcessing

// ERP/ERF stage 1, filtering: the study's filter designs applied one after the other to the
// sequential file, temporal designs forward and backward per channel, spatial designs over the
// sensor positions block by block. Each pass names its output after the designs applied so far.
#include "analysis/erpsteptext.h"
#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include "dsp/filtering/zerophasefilter.h"
#include "dsp/fir/filtersets.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/tawegisfile.h"
#include "matrix/elementfunctions.h"
#include "stats/eeg/spatialfilters.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

using erpStep::redEnd;
using erpStep::redLine;

constexpr double kToEnd = std::numeric_limits<double>::infinity();
// Channels filtered together: enough to keep the recursion busy, small enough in memory.
constexpr int kFilterBlock = 8;

} // namespace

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

  for (const QVornaFilterSet& design : designs) {
    const QString name = QFileInfo(input).fileName();
    // The short text becomes part of a file name: it may not lead into another folder.
    if (design.kindCode.contains(QLatin1Char('/')) || design.kindCode.contains(QLatin1Char('\\')))
      return text + redEnd(tr("Error in FilterEegFiles: invalid filter name %1!")
                               .arg(design.kindCode.toHtmlEscaped()));
    const QString output = erpOutputPath(input, {QStringLiteral(".TAW")},
                                         QStringLiteral(".") + design.kindCode + name.right(4));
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

    bool stopped = false;
    QString failure;
    try {
      if (!design.description.contains(QLatin1String("FWHM"))) {
        // Channels whole, several side by side in one reused matrix: each column comes out as
        // FBFilterM would give it, in a fraction of the time. Progress per channel, stop per block.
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
          vornaMath::FBFilterMColumnsInPlace(design.b, design.a, block);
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
              angles, design.spatialFilterWidth * 3.141592653589793 / 360.0,
              vornaIo::vornaString(design.description), vornaIo::vornaString(design.kindCode));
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

    if (keep) {
      input = output;
      continue;
    }
    if (QFileInfo::exists(output) && !QFile::remove(output)) {
      qCDebug(logCategory) << "Failed to rename filtered file:" << input << "to: " << output
                           << "==> file exists and cannot be removed!";
      return text + redLine(tr("Failed to rename filtered file:")) +
             redLine(input.toHtmlEscaped()) + redLine(tr("to: ")) +
             redLine(output.toHtmlEscaped()) + redEnd(tr("==> file exists and cannot be removed!"));
    }
    if (!QFile::rename(input, output)) {
      qCDebug(logCategory) << "Failed to rename filtered file:" << input << "to: " << output;
      return text + redLine(tr("Failed to rename filtered file:")) +
             redLine(input.toHtmlEscaped()) + redLine(tr("to: ")) + redEnd(output.toHtmlEscaped());
    }
    QFile dummy(input + QStringLiteral(".dummy"));
    if (!dummy.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      qCDebug(logCategory) << "Failed to create dummy file:" << dummy.fileName();
      return text + redLine(tr("Failed to create dummy file:")) +
             redLine(dummy.fileName().toHtmlEscaped());
    }
    dummy.close();
    chain << output;
    input = output;
  }
  return text;
}

} // namespace QVornaDataProcessing

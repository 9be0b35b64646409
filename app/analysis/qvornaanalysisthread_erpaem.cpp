// The artefact-editing matrix of an epoch file: per channel and trial the largest absolute value,
// the standard deviation and the largest step between neighbouring analysed samples, as recorded
// or after re-referencing to the mean of the channels that the bad-channel files keep.
#include "analysis/erpsteptext.h"
#include "analysis/qvornaanalysisthread.h"
#include "shell/logcategory.h"

#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "shell/safesave.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace QVornaDataProcessing {

namespace {

using erpStep::redEnd;
using erpStep::redLine;

constexpr double kTooFewGoodChannels = 1000000.0;

int16_t bigEndianI16(const char* p) {
  return static_cast<int16_t>(qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(p)));
}

// A whole small file of big-endian 16-bit values; false when it cannot be opened.
bool readI16File(const QString& path, std::vector<int16_t>& values) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = file.readAll();
  values.resize(static_cast<std::size_t>(bytes.size() / 2));
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = bigEndianI16(bytes.constData() + 2 * i);
  return true;
}

// The analysed samples of one epoch and, for each, whether the step from the analysed sample
// before it counts (not across a gap of the window).
struct AnalysisWindow {
  std::vector<arma::uword> samples;
  std::vector<bool> stepCounts;
};

AnalysisWindow analysisWindow(const arma::Col<double>& status) {
  AnalysisWindow w;
  for (arma::uword s = 0; s < status.n_elem; ++s) {
    if (status[s] != 1.0)
      continue;
    w.samples.push_back(s);
    w.stepCounts.push_back(s > 0 && status[s - 1] == 1.0);
  }
  return w;
}

} // namespace

QString QVornaAnalysisThread::CalcAutoEditMat(bool& canceled, bool& skipped, QString& aemPath,
                                              const QString& sessionPath, bool averageReference,
                                              bool useTrialStatus, bool useChannelStatus,
                                              arma::Col<double> timeStatus, bool subtractBaseline,
                                              int baselineFirst, int baselineLast) {
  aemPath = sessionPath + (averageReference ? QStringLiteral(".AEM.AR") : QStringLiteral(".AEM"));
  const QString sessionLine = redLine(sessionPath.toHtmlEscaped());

  if (studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus && QFileInfo::exists(aemPath)) {
    QFile file(aemPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 2)
      return redLine(tr("error in CalcAutoEditMat - AEM-file:")) +
             redLine(aemPath.toHtmlEscaped()) + redEnd(tr("could not be opened for reading."));
    sensorCount = bigEndianI16(file.read(2).constData());
    skipped = true;
    return QStringLiteral("file exists, continuing with next step.");
  }

  bool headerError = false;
  vornaIo::vornaString headerMessage;
  vornaFileTypes::vornaEgisHeader header = vornaFileTypes::ReadEgisHeader(
      &headerError, &headerMessage, vornaIo::vornaString(sessionPath));
  if (headerError) {
    qCDebug(logCategory) << headerMessage.toQString();
    return redLine(tr("error in CalcAutoEditMat - EGIS-file:")) + sessionLine +
           redEnd(tr("could not be opened for reading."));
  }
  const int N = header.sessionFields[8];
  const int S = averageReference ? N + 1 : N;
  sensorCount = S;
  Q_EMIT progress();

  const std::size_t C = header.categoryTrialCounts.size();
  if (header.categoryPointCounts.size() < C)
    return redLine(tr("error in CalcAutoEditMat - the header of the EGIS-file lists fewer sample "
                      "counts than cells:")) +
           sessionLine;
  qint64 T = 0;
  qint64 dataBytes = 0;
  const qint64 width = header.version == -1 ? 4 : 2;
  for (std::size_t c = 0; c < C; ++c) {
    if (header.categoryTrialCounts[c] < 0 || header.categoryPointCounts[c] < 0)
      return redLine(tr("error in CalcAutoEditMat - negative trial or sample count in the "
                        "EGIS-file:")) +
             sessionLine;
    T += header.categoryTrialCounts[c];
    dataBytes += qint64{header.categoryTrialCounts[c]} * header.categoryPointCounts[c] * N * width;
  }
  // The matrices store their counts as 16-bit values.
  if (S > std::numeric_limits<int16_t>::max() || T > std::numeric_limits<int16_t>::max())
    return redLine(tr("error in CalcAutoEditMat - %1 channels and %2 trials do not fit the "
                      "AEM-file:")
                       .arg(S)
                       .arg(T)) +
           sessionLine;
  if (width == 2 && header.channelScales.n_elem < static_cast<arma::uword>(N))
    return redLine(tr("error in CalcAutoEditMat - the EGIS-file has no calibration for every "
                      "channel:")) +
           sessionLine;

  // Average reference: which channels may enter the mean, over the recording and per trial.
  arma::Mat<double> trialStatus;
  if (averageReference) {
    const QString estPath =
        sessionPath + QStringLiteral(".") + QString::number(N) + QStringLiteral("est");
    std::vector<int16_t> channelStatus;
    if (useChannelStatus) {
      if (!readI16File(estPath, channelStatus))
        return redLine(estPath.toHtmlEscaped()) + redEnd(tr("could not be opened for reading."));
      if (channelStatus.size() < static_cast<std::size_t>(N))
        return redLine(tr("error in CalcAutoEditMat - EST-file holds %1 of %2 channels:")
                           .arg(channelStatus.size())
                           .arg(N)) +
               redLine(estPath.toHtmlEscaped());
    }
    if (useTrialStatus) {
      const QString awePath = sessionPath + QStringLiteral(".AEM.AWE");
      std::vector<int16_t> values;
      const QString aweLine = redLine(awePath.toHtmlEscaped());
      if (!readI16File(awePath, values))
        return redLine(tr("error in CalcAutoEditMat - AWE-file:")) + aweLine +
               redEnd(tr("could not be opened for reading."));
      const qint64 rows = values.size() >= 2 ? values[0] : -1;
      const qint64 columns = values.size() >= 2 ? values[1] : -1;
      if (rows < 0 || columns < 0 || static_cast<qint64>(values.size()) < 2 + rows * columns)
        return redLine(tr("error in CalcAutoEditMat - AWE-file is shorter than its counts "
                          "announce:")) +
               aweLine;
      if (rows != N || columns < T)
        return redLine(tr("error in CalcAutoEditMat - AWE-file has %1 channels and %2 trials, "
                          "the EGIS-file %3 channels and %4 trials:")
                           .arg(rows)
                           .arg(columns)
                           .arg(N)
                           .arg(T)) +
               aweLine;
      trialStatus.set_size(static_cast<arma::uword>(rows), static_cast<arma::uword>(columns));
      for (arma::uword i = 0; i < trialStatus.n_elem; ++i)
        trialStatus[i] = values[2 + i];
    } else {
      trialStatus.ones(static_cast<arma::uword>(N), static_cast<arma::uword>(T));
    }
    // A channel bad over the whole recording is bad in every trial.
    for (std::size_t c = 0; c < channelStatus.size() && c < static_cast<std::size_t>(N); ++c)
      if (channelStatus[c] != 1)
        trialStatus.row(c).zeros();
  }
  Q_EMIT progress();

  QFile session(sessionPath);
  if (!session.open(QIODevice::ReadOnly))
    return redLine(tr("error in CalcAutoEditMat - EGIS-file:")) + sessionLine +
           redEnd(tr("could not be opened for reading."));
  if (header.headerBytes < 0 || !session.seek(header.headerBytes))
    return redLine(tr("Seek error in CalcAutoEditMat reading EGIS-file:")) + sessionLine;
  if (session.size() < header.headerBytes + dataBytes)
    return redLine(tr("error in CalcAutoEditMat - EGIS-file is shorter than its header "
                      "announces:")) +
           sessionLine;

  const auto s = static_cast<arma::uword>(S);
  const auto total = static_cast<arma::uword>(T);
  // Matrices 4 (flat line) and 5 (reserved) stay 1.0. A file without cells has no channel rows
  // either.
  std::vector<arma::Mat<double>> parameters(
      5, arma::Mat<double>(C == 0 ? 0 : s, total, arma::fill::ones));
  const auto n = static_cast<arma::uword>(N);
  const int threshold = static_cast<int>(0.8 * N);
  int first = baselineFirst;
  int last = baselineLast;
  arma::uword g = 0; // global trial number
  QByteArray buffer;
  for (std::size_t c = 0; c < C; ++c) {
    const int P = header.categoryPointCounts[c];
    const int K = header.categoryTrialCounts[c];
    if (timeStatus.is_empty()) {
      timeStatus.ones(static_cast<arma::uword>(P));
    } else if (timeStatus.n_elem != static_cast<arma::uword>(P)) {
      appendLog({QStringLiteral("<span style=\"color:#610B0B\">") +
                     tr("## warning: unmatching size of TimeStatusVec in CalcAutoEditMat:") +
                     QStringLiteral("</span>"),
                 QStringLiteral("<span style=\"color:#610B0B\">") +
                     tr("## setting length of TimeStatusVec to ") + QString::number(P) +
                     QStringLiteral("!</span>")});
      timeStatus.ones(static_cast<arma::uword>(P));
    }
    const AnalysisWindow window = analysisWindow(timeStatus);
    const auto A = static_cast<arma::uword>(window.samples.size());
    if (A == 0 && K > 0)
      return redLine(tr("error in CalcAutoEditMat - the analysis window holds no sample of the "
                        "%1 samples of an epoch:")
                         .arg(P)) +
             sessionLine;
    Q_EMIT progress();

    const qint64 trialBytes = qint64{P} * N * width;
    buffer.resize(trialBytes);
    arma::Mat<double> X(n, A);
    arma::Mat<double> Y;
    for (int t = 0; t < K; ++t, ++g) {
      if (session.read(buffer.data(), trialBytes) != trialBytes)
        return redLine(tr("error in CalcAutoEditMat - trial %1 could not be read from the "
                          "EGIS-file:")
                           .arg(g + 1)) +
               sessionLine;
      const char* data = buffer.constData();
      // Sample after sample, all channels of a sample together.
      for (arma::uword k = 0; k < A; ++k) {
        const qint64 offset = static_cast<qint64>(window.samples[k]) * N * width;
        for (arma::uword i = 0; i < n; ++i) {
          const char* p = data + offset + static_cast<qint64>(i) * width;
          if (width == 4) {
            const quint32 bits = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(p));
            float f = 0.0f;
            std::memcpy(&f, &bits, sizeof f);
            X(i, k) = f;
          } else {
            X(i, k) = bigEndianI16(p) * header.channelScales[i];
          }
        }
      }

      const arma::Mat<double>* M = &X;
      bool computed = true;
      if (averageReference) {
        std::vector<arma::uword> good;
        for (arma::uword i = 0; i < trialStatus.n_rows; ++i)
          if (trialStatus(i, g) == 1.0)
            good.push_back(i);
        if (good.empty() || static_cast<int>(good.size()) < threshold) {
          for (int m = 0; m < 3; ++m)
            parameters[static_cast<std::size_t>(m)].col(g).fill(kTooFewGoodChannels);
          computed = false;
        } else {
          arma::Row<double> ref(A, arma::fill::zeros);
          for (arma::uword i : good)
            ref += X.row(i);
          ref /= static_cast<double>(good.size());
          Y.set_size(s, A);
          Y.rows(0, n - 1) = X.each_row() - ref;
          Y.row(n) = ref;
          M = &Y;
        }
      }

      if (computed) {
        arma::Mat<double> Z = *M;
        if (subtractBaseline) {
          if (first == -1)
            first = 0;
          if (last == -1)
            last = P;
          else
            last = std::min(last, P);
          const int from = std::max(first, 1);
          const int to = std::min(last, static_cast<int>(A));
          if (from > to)
            throw std::out_of_range(
                QStringLiteral("the baseline (samples %1 to %2) holds no analysed sample")
                    .arg(from)
                    .arg(to)
                    .toStdString());
          const arma::Col<double> mean = arma::mean(
              Z.cols(static_cast<arma::uword>(from - 1), static_cast<arma::uword>(to - 1)), 1);
          Z.each_col() -= mean;
        }
        arma::Col<double> sd = A > 1 ? arma::Col<double>(arma::stddev(Z, 0, 1))
                                     : arma::Col<double>(Z.n_rows, arma::fill::zeros);
        parameters[1].col(g) = sd;
        for (arma::uword i = 0; i < Z.n_rows; ++i) {
          double largest = 0.0;
          double step = 0.0;
          for (arma::uword k = 0; k < A; ++k) {
            const double v = Z(i, k);
            if (!std::isnan(v) && std::abs(v) > largest)
              largest = std::abs(v);
            if (window.stepCounts[k] && k > 0) {
              const double d = std::abs(v - Z(i, k - 1));
              if (step < d)
                step = d;
            }
          }
          parameters[0](i, g) = largest;
          parameters[2](i, g) = step;
        }
      }
      if (t % 10 == 0)
        Q_EMIT progress();
      checkPause();
      if (stopPressed()) {
        canceled = true;
        return {};
      }
    }
  }
  session.close();

  // Written whole or not at all: a cut-short matrix would pass the next skip test.
  QSaveFile out(aemPath);
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(5 * (4 + 4 * s * total)));
  const auto putI16 = [&bytes](int v) {
    const quint16 u = qToBigEndian(static_cast<quint16>(static_cast<int16_t>(v)));
    bytes.append(reinterpret_cast<const char*>(&u), 2);
  };
  for (const arma::Mat<double>& m : parameters) {
    putI16(static_cast<int>(m.n_rows));
    putI16(static_cast<int>(m.n_cols));
    for (arma::uword i = 0; i < m.n_elem; ++i) {
      const float f = static_cast<float>(m[i]);
      quint32 bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      bits = qToBigEndian(bits);
      bytes.append(reinterpret_cast<const char*>(&bits), 4);
    }
  }
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
      !QVornaShell::commitSaveFile(out))
    return redLine(tr("error in CalcAutoEditMat - AEM-file:")) + redLine(aemPath.toHtmlEscaped());
  return {};
}

} // namespace QVornaDataProcessing

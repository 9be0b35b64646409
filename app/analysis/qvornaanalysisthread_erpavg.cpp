// Approximation and averaging of epoch trials: bad channels of every good trial replaced by
// their spherical-spline approximation from the good channels, the approximated session file and
// one average file per condition.
#include "analysis/columnmedians.h"
#include "analysis/erpavgfiles.h"
#include "analysis/erpsteptext.h"
#include "analysis/onexit.h"
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/editaem/aemfiles.h"
#include "shell/logcategory.h"

#include "core/vornastringlist.h"
#include "core/workerpool.h"
#include "formats/conditionfile.h"
#include "formats/drimsaverage.h"
#include "system/allocationpolicy.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace QVornaDataProcessing {

namespace {

using erpStep::redLine;

QString pathLines(const QString& message, const QString& path) {
  return redLine(message) + redLine(path.toHtmlEscaped());
}

// Median over samples of the per-sample median over channels of |x| (channels x samples). The
// buffer is the caller's: this runs twice per trial.
double medianOfMedians(const arma::Mat<double>& x, ColumnMedians& columns,
                       std::vector<double>& medians) {
  columns.absolute(x, medians);
  return medianOf(medians);
}

// The spline fit of one pattern of good channels: the weights W that carry the good channels to
// the bad ones. The spline solves its constant term with the coefficients, [G0(good, good) +
// lambda I, 1; 1', 0] [c; c0] = [v; 0], and the bad channels are [G0(bad, good), 1] [c; c0],
// so W is [G0(bad, good), 1] times the first g columns of the bordered inverse (its rows sum to
// one: a constant stays that constant). Trials of a recording mostly share their bad channels,
// so a pattern is solved once, and a trial costs one product of bad x good weights instead of a
// solve with a right-hand side per sample.
struct SplineFit {
  arma::Mat<double> weights; // bad x g
  arma::blas_int info = 0;
};

class SplineFits {
public:
  SplineFits(const arma::Mat<double>& matrix, double regularisation)
      : g0(matrix), lambda(regularisation) {}
  SplineFit& fit(const std::vector<char>& pattern, const arma::uvec& good, const arma::uvec& bad) {
    auto it = fits.find(pattern);
    if (it != fits.end())
      return it->second;
    if (fits.size() >= 256)
      fits.clear();
    SplineFit f;
    const arma::uword g = good.n_elem;
    arma::Mat<double> lu(g + 1, g + 1);
    lu.submat(0, 0, g - 1, g - 1) = g0.submat(good, good);
    lu.diag() += lambda;
    lu.col(g).fill(1.0);
    lu.row(g).fill(1.0);
    lu(g, g) = 0.0;
    auto n = static_cast<arma::blas_int>(g + 1);
    std::vector<arma::blas_int> pivots(g + 1);
    // LAPACK's dgesv in its two halves (dgetrf, dgetrs), through armadillo's LAPACK layer; the
    // transposed solve gives the weights' transpose from [G0(bad, good), 1]'.
    arma::lapack::getrf(&n, &n, lu.memptr(), &n, pivots.data(), &f.info);
    if (f.info == 0) {
      arma::Mat<double> rhs(g + 1, bad.n_elem);
      rhs.head_rows(g) = g0.submat(bad, good).t();
      rhs.row(g).fill(1.0);
      auto nrhs = static_cast<arma::blas_int>(bad.n_elem);
      char trans = 'T';
      arma::lapack::getrs(&trans, &n, &nrhs, lu.memptr(), &n, pivots.data(), rhs.memptr(), &n,
                          &f.info);
      f.weights = rhs.head_rows(g).t();
    }
    return fits.emplace(pattern, std::move(f)).first->second;
  }

private:
  const arma::Mat<double>& g0;
  double lambda;
  std::map<std::vector<char>, SplineFit> fits;
};

} // namespace

QString QVornaAnalysisThread::AvgApprox(bool& canceled, bool& skipped, QString& workingFile,
                                        QString epochPath, bool averageReference) {
  Q_UNUSED(skipped); // every text of this step is an error
  // The working file becomes the approximated session file only when the step succeeds: a stage
  // that fails or is stopped is run again on the epochs, never on its own half-written output.
  bool succeeded = false;
  const OnExit restore{[&] {
    if (!succeeded)
      workingFile = epochPath;
  }};
  const erpAverage::FileNames names = erpAverage::fileNames(epochPath, averageReference);
  if (!names.valid)
    return pathLines(tr("The epoch file has none of the extensions .E1, .e1, .SES or .ses; the "
                        "averaging would write over it:"),
                     epochPath);

  // The epoch header and the editing decisions come first: their sizes decide the number of
  // sensors the interpolation is built for.
  QString error;
  erpAverage::EpochFile epochs;
  if (!epochs.open(epochPath, &error))
    return error;
  const int C = epochs.channels;
  const int S = epochs.points;
  const int R = epochs.rate;
  const int K = C + (averageReference ? 1 : 0);
  erpAverage::EditingFile editing;
  if (!editing.read(names.editing, &error))
    return error;
  const int M = editing.channels;
  const int T = editing.trials;
  editChannelCount = M;
  editTrialCount = T;
  if (M != K)
    return pathLines(
        tr("The editing file holds %1 channels, but the epoch file gives %2:").arg(M).arg(K),
        names.editing);
  if (T > epochs.trials)
    return pathLines(tr("The editing file holds %1 trials, but the epoch file only %2:")
                         .arg(T)
                         .arg(epochs.trials),
                     names.editing);
  sensorCount = K;

  // The event's point in the epoch, counted from 1 as the views count points: the averages'
  // time 0. The epochs were cut with these settings; an epoch file of another length was cut
  // with others, and its trigger point is not known.
  const int pre = epochSettings.ERPERF_EpochsPreTrig;
  const int post = epochSettings.ERPERF_EpochsPostTrig;
  if (pre < 0 || post < 0 || qint64{pre} + post + 1 != S)
    return pathLines(tr("The epochs hold %1 points each, but the epoch settings give %2 "
                        "pretrigger and %3 posttrigger points: the trigger point of the averages "
                        "is not known:")
                         .arg(S)
                         .arg(pre)
                         .arg(post),
                     epochPath);
  const int triggerPoint = pre + 1;

  const QString splineError = buildSplineInterpolation(epochPath);
  if (!splineError.isEmpty())
    return splineError;
  if (interpolationMatrix.n_rows != static_cast<arma::uword>(K) ||
      interpolationMatrix.n_cols != static_cast<arma::uword>(K))
    return redLine(tr("No interpolation matrix for %1 sensors could be built.").arg(K));
  const arma::Mat<double> G0 = interpolationMatrix;
  const double lambda = 0.02 * G0(0, 0);

  std::vector<vornaFileTypes::vornaTriggerBit> bits;
  std::vector<int32_t> values;
  int32_t distinct = 0;
  vornaIo::vornaStringList conditionList;
  if (!vornaFileTypes::ReadConditionFile(&bits, &values, &distinct, &conditionList,
                                         vornaIo::vornaString(names.condition)))
    return pathLines(tr("Failed to read condition file:"), names.condition);
  if (bits.size() < static_cast<std::size_t>(T))
    return pathLines(
        tr("The condition file holds %1 trials, the editing file %2:").arg(bits.size()).arg(T),
        names.condition);
  std::vector<double> codes(static_cast<std::size_t>(T));
  for (int t = 0; t < T; ++t)
    codes[static_cast<std::size_t>(t)] =
        bits[static_cast<std::size_t>(t)].name.toQString().toDouble();
  QStringList conditions;
  for (std::size_t i = 0; i < conditionList.size(); ++i) {
    const QString c = conditionList[i].toQString();
    // The name becomes part of output file names.
    if (erpAverage::unsafeConditionName(c))
      return pathLines(
          tr("The condition name \"%1\" cannot be part of a file name:").arg(c.toHtmlEscaped()),
          names.condition);
    conditions << c;
  }

  erpAverage::SessionWriter session;
  if (!session.open(names.approximated, epochs, K, &error))
    return error;
  workingFile = names.approximated;

  interpolationMatrix.diag() += lambda;
  SplineFits fits(G0, lambda);

  // The marker of rejected trials: a square wave of the first trial's mean channel maximum.
  arma::Mat<double> x(static_cast<arma::uword>(K), static_cast<arma::uword>(S), arma::fill::zeros);
  if (!epochs.readTrial(0, x, &error))
    return error;
  const double e = arma::mean(arma::max(x.rows(0, static_cast<arma::uword>(C) - 1), 1));
  arma::Mat<double> marker(static_cast<arma::uword>(K), static_cast<arma::uword>(S));
  for (arma::uword s = 0; s < marker.n_cols; ++s)
    marker.col(s).fill(s % 2 == 0 ? e : -e);
  QByteArray markerBytes;
  session.encode(marker, markerBytes);

  const bool skipExisting = studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus;
  const bool saveApproximations = studyDefinition.ERPERF_AvgSaveAppStatus;
  std::vector<char> pattern(static_cast<std::size_t>(K));
  struct Slot {
    int t = 0;
    arma::Mat<double> x;
    arma::uvec good, bad;
    arma::Mat<double> weights; // a copy: the fits' cache may be emptied by a later trial's fit
    bool interpolated = false;
    QByteArray buffer, bytes; // the trial as read and as written
    bool written = false;
    QString error;
    std::optional<ColumnMedians> columns; // built once per slot
    std::vector<double> medians;
    std::vector<double> sumMedians; // per sample, of the running sum after this trial
    // The good channels' rows of the trial, in memory the slot keeps: a fresh copy per trial on
    // every worker thread left the threads' heaps growing by most of what they had freed.
    arma::Col<double> goodValues;
  };
  const int threads = std::max(1, vornaIo::workerThreads());
  // Up to four trials per thread in a group, but at most about 48 MiB of trials, their read and
  // written bytes and their good rows held at once (fewer trials than threads where that bounds
  // it, at least one): a group of four per thread, or of one per thread on many cores, held
  // several times the memory of the rest of the step, while the step, bound by the file's
  // reading and writing, gained little from more than a dozen trials at a time. The slots live
  // through all conditions.
  const qint64 slotBytes = std::max<qint64>(1, qint64{K} * S * (8 + 4 + 4 + 8));
  const int group = threads == 1 ? 1
                                 : static_cast<int>(std::clamp<qint64>(
                                       (qint64{48} << 20) / slotBytes, 1, qint64{4} * threads));
  std::vector<Slot> slots;
  // The trials of the first pass that are not its good ones show the marker in the
  // approximated file, unless a later pass writes them: the markers are written once the passes
  // are done, to the trials no pass wrote.
  bool markersDue = false;
  std::vector<char> approximated(static_cast<std::size_t>(T), 0);
  // The running sum's blocks of samples: a block of 64 channels, its sum and a trial's part of
  // it, stays within the second-level cache.
  constexpr arma::uword kSampleBlock = 128;
  const int sampleBlocks =
      static_cast<int>((static_cast<arma::uword>(S) + kSampleBlock - 1) / kSampleBlock);
  std::vector<ColumnMedians> blockColumns;
  blockColumns.reserve(static_cast<std::size_t>(sampleBlocks));
  for (int b = 0; b < sampleBlocks; ++b)
    blockColumns.emplace_back(static_cast<arma::uword>(K));
  // Averages written or kept from an earlier run, and conditions averaged over nothing: a file
  // that gives no average at all has failed its last stage.
  int averages = 0;
  int withoutGoodTrials = 0;
  for (qsizetype i = 0; i < conditions.size(); ++i) {
    const QString& c = conditions[i];
    const QString shown = c.toHtmlEscaped();
    const QString averagePath = names.average(c);
    if (skipExisting && QFileInfo::exists(averagePath)) {
      ++averages;
      QMutexLocker lock(logMutex);
      if (i + 1 == conditions.size()) {
        *logLines << tr("averaged file of last condition \"") + shown + tr("\" exists. ");
        break;
      }
      *logLines << tr("averaged file of condition \"") + shown +
                       tr("\" exists ... continuing with next condition. ");
      continue;
    }
    const double code = c.toDouble();
    markersDue = markersDue || i == 0;

    // Good trials of this pass: trial state 1, of this condition, with a good channel.
    std::vector<char> good(static_cast<std::size_t>(T), 0);
    std::vector<int> leftOut; // the condition's other trials, numbered from 1
    int nc = 0, g = 0;
    for (int t = 0; t < T; ++t) {
      if (codes[static_cast<std::size_t>(t)] != code)
        continue;
      ++nc;
      int goodChannels = 0;
      for (int k = 0; k < K; ++k)
        if (editing.flag(t, k) == 1)
          ++goodChannels;
      if (editing.status[static_cast<std::size_t>(t)] == 1 && goodChannels > 0) {
        good[static_cast<std::size_t>(t)] = 1;
        ++g;
      } else {
        leftOut.push_back(t + 1);
      }
    }
    // Per channel the trials its average is the mean of (the weights of trial-weighted grand
    // averages): every good trial adds every channel to the sum, the measured ones and those
    // interpolated from them alike, so each channel's average is one of all g good trials.
    // Rejected trials add nothing.
    const arma::Col<double> counts(static_cast<arma::uword>(K), arma::fill::value(double(g)));
    if (g == 0)
      qCDebug(logCategory) << "warning: no good trials!";

    const QString approximationPath = names.approximation(c);
    erpAverage::ApproximationFile approximations;
    if (saveApproximations &&
        !approximations.create(approximationPath, K, S, g, R, averageReference, &error))
      return error;

    arma::Mat<double> sum(static_cast<arma::uword>(K), static_cast<arma::uword>(S),
                          arma::fill::zeros);
    arma::Col<double> q1(static_cast<arma::uword>(T), arma::fill::zeros);
    arma::Col<double> q2(static_cast<arma::uword>(T), arma::fill::zeros);
    int total = 0, minimum = 10000, maximum = 0;
    // Trials in groups of this condition's good trials: fitted in trial order on this thread;
    // the reads, the average reference, the spline products, the medians and the writing of the
    // good trials of a group on the worker threads, each trial in its own matrix and its own
    // place in the file. The running sum goes in blocks of samples over the workers, each block
    // adding the group's trials in trial order and taking each one's medians, so every value is
    // the one of a single thread. Progress, pause and stop come per trial, before its group is
    // worked.
    int t = 0;
    while (t < T) {
      std::size_t used = 0;
      for (; t < T && used < static_cast<std::size_t>(group); ++t) {
        Q_EMIT progress();
        if (pauseMutex)
          checkPause();
        if (stopPressed()) {
          canceled = true;
          return {};
        }
        if (!good[static_cast<std::size_t>(t)])
          continue;
        if (slots.size() <= used) {
          slots.emplace_back();
          slots.back().columns.emplace(static_cast<arma::uword>(K));
          slots.back().sumMedians.resize(static_cast<std::size_t>(S));
        }
        Slot& slot = slots[used++];
        slot.t = t;
        std::vector<arma::uword> goodRows, badRows;
        for (int k = 0; k < K; ++k) {
          const int16_t f = editing.flag(t, k);
          pattern[static_cast<std::size_t>(k)] = static_cast<char>(f == 1 ? 1 : f == 0 ? 0 : 2);
          if (f == 1)
            goodRows.push_back(static_cast<arma::uword>(k));
          else if (f == 0)
            badRows.push_back(static_cast<arma::uword>(k));
        }
        slot.good = arma::uvec(goodRows);
        slot.bad = arma::uvec(badRows);
        slot.interpolated = !badRows.empty();
        if (slot.interpolated) {
          SplineFit& fit = fits.fit(pattern, slot.good, slot.bad);
          if (fit.info != 0)
            return redLine(tr("The spline interpolation of trial %1 failed (LAPACK dgesv "
                              "INFO = %2):")
                               .arg(t + 1)
                               .arg(fit.info)) +
                   redLine(epochPath.toHtmlEscaped());
          slot.weights = fit.weights;
        }
      }
      const auto n = static_cast<int>(used);
      vornaIo::parallelFor(n, threads, [&](int j) {
        Slot& slot = slots[static_cast<std::size_t>(j)];
        // The read sets every row but the reference's.
        if (K == C)
          slot.x.set_size(static_cast<arma::uword>(K), static_cast<arma::uword>(S));
        else
          slot.x.zeros(static_cast<arma::uword>(K), static_cast<arma::uword>(S));
        slot.error.clear();
        if (!epochs.readTrial(slot.t, slot.x, slot.buffer, &slot.error))
          return;
        if (averageReference || slot.interpolated) {
          if (slot.goodValues.n_elem < slot.x.n_elem)
            slot.goodValues.set_size(slot.x.n_elem);
          arma::Mat<double> goodRows(slot.goodValues.memptr(), slot.good.n_elem, slot.x.n_cols,
                                     false, true);
          if (averageReference) {
            goodRows = slot.x.rows(slot.good);
            const arma::Row<double> m = arma::mean(goodRows, 0);
            slot.x.each_row() -= m;
          }
          if (slot.interpolated) {
            goodRows = slot.x.rows(slot.good);
            slot.x.rows(slot.bad) = slot.weights * goodRows;
          }
        }
        q1(static_cast<arma::uword>(slot.t)) = medianOfMedians(slot.x, *slot.columns, slot.medians);
        session.encode(slot.x, slot.bytes);
        slot.written = session.writeEncoded(slot.t, slot.bytes);
      });
      // The first trial of the group that could not be read ends the step, as on one thread.
      for (std::size_t j = 0; j < used; ++j)
        if (!slots[j].error.isEmpty())
          return slots[j].error;
      vornaIo::parallelFor(sampleBlocks, threads, [&](int b) {
        const arma::uword s0 = static_cast<arma::uword>(b) * kSampleBlock;
        const arma::uword w = std::min(kSampleBlock, static_cast<arma::uword>(S) - s0);
        double* const running = sum.colptr(s0);
        const arma::uword cells = w * static_cast<arma::uword>(K);
        ColumnMedians& columns = blockColumns[static_cast<std::size_t>(b)];
        for (std::size_t j = 0; j < used; ++j) {
          Slot& slot = slots[j];
          const double* const add = slot.x.colptr(s0);
          for (arma::uword v = 0; v < cells; ++v)
            running[v] += add[v];
          columns.absolute(sum, s0, w, slot.sumMedians.data() + s0);
        }
      });
      for (std::size_t j = 0; j < used; ++j) {
        Slot& slot = slots[j];
        q2(static_cast<arma::uword>(slot.t)) = medianOf(slot.sumMedians);
        if (saveApproximations && !approximations.append(slot.x, &error))
          return error;
        const int goodChannels = static_cast<int>(slot.good.n_elem);
        total += goodChannels;
        minimum = std::min(minimum, goodChannels);
        maximum = std::max(maximum, goodChannels);
        if (!slot.written)
          return session.writeFailure(slot.t);
        approximated[static_cast<std::size_t>(slot.t)] = 1;
      }
    }
    if (saveApproximations && !approximations.close(&error))
      return error;

    const auto fixed = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    const auto percent = [&](double part, double whole) {
      return fixed(whole > 0 ? 100.0 * part / whole : 0.0, 0);
    };
    // Without good trials there is no mean to speak of: the counts read 0, not nan and 10000.
    const double average = g > 0 ? double(total) / g : 0.0;
    if (g == 0)
      minimum = 0;
    appendLog({tr("averaging condition \"") + shown + QStringLiteral("\":  ") +
                   tr(" GoodTrials = ") + fixed(g, 0) + tr(" of ") + fixed(nc, 0) +
                   QStringLiteral(" (") + percent(g, nc) + QStringLiteral("%)"),
               tr(" AvgGoodChan/Trial = ") + fixed(average, 1) + QStringLiteral(" (") +
                   percent(total, double(g) * M) + QStringLiteral("%)") + tr(" Min = ") +
                   fixed(minimum, 0) + QStringLiteral(" (") + percent(minimum, M) +
                   QStringLiteral("%)") + tr(" Max = ") + fixed(maximum, 0) + QStringLiteral(" (") +
                   percent(maximum, M) + QStringLiteral("%)")});
    // The counts alone leave the user to find which trials are missing and why: they are named,
    // and so is the artefact stage's trial index file, which gives each trial's state and good
    // channels.
    if (!leftOut.empty()) {
      QString line = tr(" Trials left out: ") + erpAverage::numberRanges(leftOut);
      const QString reasons = QVornaDialogs::EditAem::trialIndexFilePath(names.editing);
      if (!reasons.isEmpty() && QFileInfo(reasons).isFile())
        line += tr("; the reasons per trial are in ") + reasons.toHtmlEscaped();
      appendLog({line});
    }

    // An average of no trials would be 0/0 everywhere; a single trial is no average.
    if (g == 0) {
      ++withoutGoodTrials;
      appendLog({redLine(tr("condition \"") + shown +
                         tr("\" has no good trial: no average is "
                            "written."))});
      continue;
    }
    if (nc <= 1)
      continue;
    const arma::Mat<double> A = sum / g;
    arma::Mat<double> sd(static_cast<arma::uword>(K), static_cast<arma::uword>(S),
                         arma::fill::zeros);
    if (saveApproximations &&
        !erpAverage::ApproximationFile::standardDeviations(approximationPath, K, S, g, &sd, &error,
                                                           [this] { Q_EMIT progress(); }))
      return error;
    const vornaIo::vornaString saved = vornaFileTypes::SaveDrimsAvgFile(
        vornaIo::vornaString(averagePath), A, K, S, counts, sd, static_cast<float>(R), q1, q2, 1, 0,
        triggerPoint, 10, 0, 0, 0, {});
    // The writer's message names its routine; the user needs what went wrong and the way on.
    if (const QString why = saved.toQString(); !why.isEmpty()) {
      QString what = tr("could not be written: %1").arg(why);
      if (why.endsWith(QLatin1String("could not be opened for writing.")))
        what = tr("could not be created (is there a folder of its name, or a folder that takes no "
                  "new file?). Make room for the file, then start the analysis of the recording "
                  "again");
      else if (why.endsWith(QLatin1String("could not be written.")))
        what = tr("could not be written whole (is the disk full?). Free space on the disk, then "
                  "start the analysis of the recording again");
      return pathLines(tr("The average of condition \"%1\" %2:").arg(c, what).toHtmlEscaped(),
                       averagePath);
    }
    ++averages;
  }
  if (markersDue) {
    std::vector<int> rest;
    for (int t = 0; t < T; ++t)
      if (!approximated[static_cast<std::size_t>(t)])
        rest.push_back(t);
    std::vector<char> written(rest.size(), 0);
    vornaIo::parallelFor(static_cast<int>(rest.size()), threads, [&](int j) {
      written[static_cast<std::size_t>(j)] =
          session.writeEncoded(rest[static_cast<std::size_t>(j)], markerBytes) ? 1 : 0;
    });
    for (std::size_t j = 0; j < rest.size(); ++j)
      if (!written[j])
        return session.writeFailure(rest[j]);
  }
  // The approximated session file takes the place of an earlier one only now, every trial
  // written (also when no condition gave an average: the file is whole all the same).
  if (!session.commit(&error))
    return error;
  // The worker threads' freed trials and the groups' slots go back to the system.
  slots.clear();
  if (threads > 1)
    vornaSys::returnFreeMemory();
  if (averages == 0) {
    QString reason;
    if (conditions.isEmpty())
      reason = tr("No average was written: the condition file lists no condition:");
    else if (withoutGoodTrials == conditions.size())
      reason = tr("No average was written: no condition has a good trial:");
    else
      reason = tr("No average was written: every condition has no good trial or only one "
                  "trial:");
    return pathLines(reason, epochPath);
  }
  // The approximated session file holds the epochs' trials in their order: their condition file
  // goes beside it under its name, where the readers of an epoch file look for it.
  const QString approximatedConditions = names.approximated + QStringLiteral(".CON");
  QFile::remove(approximatedConditions);
  if (!QFile::copy(names.condition, approximatedConditions))
    appendLog({redLine(tr("warning: the condition file could not be copied to:")) +
               redLine(approximatedConditions.toHtmlEscaped())});
  succeeded = true;
  return {};
}

} // namespace QVornaDataProcessing

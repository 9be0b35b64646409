// The pointwise ANOVA: the repeated-measures ANOVA at every data point of the cell matrices (per
// frequency bin for wavelet data), then a permutation series whose runs are computed on all
// cores. The driver thread draws every cell order in sequence, workers compute batches of runs
// on their own arrays (and write the maps of averaged data), and the driver writes the rest of
// each run's files, reports and honours pause and stop in permutation order, so a series gives
// the same maps on any number of threads.

#include "statistics/qvornarthreaddriver.h"

#include "analysis/guitaskchannel.h"
#include "statistics/pointwiseseriesfiles.h"

#include "shell/names.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QTime>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace QVornaDataProcessing {

namespace {

// Appends one bin's statistics to the per-bin store; the first bin lays out its shape.
void appendBin(FrequencyEffectStatisticsList* store, EffectStatisticsList&& statistics, int bin) {
  if (bin == 0) {
    store->resize(statistics.size());
    for (std::size_t o = 0; o < statistics.size(); ++o)
      (*store)[o].resize(statistics[o].size());
  }
  for (std::size_t o = 0; o < statistics.size(); ++o)
    for (std::size_t e = 0; e < statistics[o].size(); ++e) {
      std::vector<std::vector<arma::Mat<double>>>& slots = (*store)[o][e];
      if (bin == 0)
        slots.resize(statistics[o][e].size());
      for (std::size_t s = 0; s < statistics[o][e].size(); ++s)
        slots[s].push_back(std::move(statistics[o][e][s]));
    }
}

// The writers read only the degrees of freedom (one value each), F and (when asked) P of a
// permutation run: the other slots are released while the run waits for its turn.
void keepWrittenSlots(EffectStatisticsList* statistics, bool withPValues) {
  for (auto& order : *statistics)
    for (auto& slots : order)
      for (std::size_t s = 0; s < slots.size(); ++s) {
        if ((s == Df || s == ErrorDf) && slots[s].n_elem > 1) {
          const double value = slots[s](0, 0);
          slots[s].set_size(1, 1);
          slots[s].fill(value);
        } else if (s != Df && s != ErrorDf && s != F && !(withPValues && s == P)) {
          slots[s].reset();
        }
      }
}

// One run of the series: its cell order per frequency bin and, once computed, its statistics.
struct SeriesRun {
  int permutation = 0;
  std::vector<std::vector<int>> orders;   // per bin
  std::vector<EffectStatisticsList> bins; // per bin
  int pending = 0;                        // bins not yet computed
  std::exception_ptr error;
  // Averaged data on several threads: the worker has written the maps (the statistics are then
  // released), listed what it wrote, or left the text of what it could not write.
  bool mapsWritten = false;
  QStringList written;
  QString failure;
};

// Consecutive runs computed together, one frequency bin at a time: each chunk of the bin's data
// is read once for all of them.
struct SeriesBatch {
  std::vector<SeriesRun*> runs;
  int bin = 0;
};

// Workers computing the bins of series runs; each has its own cell matrices and statistics.
class PermutationWorkers {
public:
  // With maps, each run's maps are written as soon as it is computed.
  PermutationWorkers(const QVornaRThreadDriver& driver, int threads, bool waveletData,
                     bool withPValues, const SeriesMapFiles* maps)
      : d(driver), wavelet(waveletData), pValues(withPValues), mapFiles(maps) {
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([this] { work(); });
  }
  ~PermutationWorkers() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      queue.clear();
    }
    wake.notify_all();
    for (std::thread& t : workers)
      t.join();
  }
  PermutationWorkers(const PermutationWorkers&) = delete;
  PermutationWorkers& operator=(const PermutationWorkers&) = delete;

  // Sizes the runs' results; every bin of the runs becomes one task.
  static void prepare(const std::vector<SeriesRun*>& runs) {
    for (SeriesRun* run : runs) {
      run->pending = static_cast<int>(run->orders.size());
      run->bins.resize(run->orders.size());
    }
  }

  void submit(const std::vector<SeriesRun*>& runs) {
    {
      std::lock_guard lock(mutex);
      prepare(runs);
      const std::size_t bins = runs.front()->orders.size();
      for (std::size_t b = 0; b < bins; ++b)
        queue.push_back({runs, static_cast<int>(b)});
    }
    wake.notify_all();
  }

  void waitFor(SeriesRun* run) {
    std::unique_lock lock(mutex);
    finished.wait(lock, [run] { return run->pending == 0; });
  }

  // One bin of a batch of runs, on the calling thread; cells is the caller's scratch for
  // wavelet data of the general path.
  static void compute(const QVornaRThreadDriver& d, bool wavelet, bool pValues,
                      const SeriesBatch& batch, QList<arma::Mat<double>>* cells) {
    const auto b = static_cast<std::size_t>(batch.bin);
    std::vector<const std::vector<int>*> orders;
    std::vector<EffectStatisticsList*> out;
    for (SeriesRun* run : batch.runs) {
      orders.push_back(&run->orders[b]);
      out.push_back(&run->bins[b]);
    }
    if (!wavelet)
      d.computePermutationRuns(d.cellMatrices, orders, pValues, out);
    else
      d.computeFrequencyPermutationRuns(batch.bin, orders, pValues, out, cells);
    for (EffectStatisticsList* statistics : out)
      keepWrittenSlots(statistics, pValues);
  }

private:
  void work() {
    QList<arma::Mat<double>> cells;
    for (;;) {
      SeriesBatch task;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping)
          return;
        task = std::move(queue.front());
        queue.pop_front();
      }
      std::exception_ptr error;
      try {
        compute(d, wavelet, pValues, task, &cells);
        if (mapFiles)
          for (SeriesRun* run : task.runs) {
            writeSeriesMaps(*mapFiles, run->permutation, run->bins.front(), pValues, &run->written,
                            &run->failure);
            run->mapsWritten = true;
            run->bins.clear();
          }
      } catch (...) {
        error = std::current_exception();
      }
      {
        std::lock_guard lock(mutex);
        for (SeriesRun* run : task.runs) {
          if (error && !run->error)
            run->error = error;
          --run->pending;
        }
      }
      finished.notify_all();
    }
  }

  const QVornaRThreadDriver& d;
  const bool wavelet;
  const bool pValues;
  const SeriesMapFiles* mapFiles;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  std::deque<SeriesBatch> queue;
  bool stopping = false;
  std::vector<std::thread> workers;
};

// hh:mm:ss.000 of a remaining time in ms: empty once it lies more than a second in the past,
// whole hours beyond a day.
QString remainingTimeText(qint64 ms) {
  if (ms <= -1000)
    return {};
  const qint64 hours = ms / 3600000;
  const int minutes = static_cast<int>((ms / 60000) % 60);
  const int seconds = static_cast<int>((ms / 1000) % 60);
  if (hours < 24)
    return QTime(static_cast<int>(hours), minutes, seconds, 0)
        .toString(QStringLiteral("hh:mm:ss.zzz"));
  return QStringLiteral("%1:%2:%3.000")
      .arg(hours)
      .arg(minutes, 2, 10, QLatin1Char('0'))
      .arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace

void QVornaRThreadDriver::loadFrequencyData(int bin) {
  const auto b = static_cast<std::size_t>(bin);
  const auto n = static_cast<qsizetype>(frequencyCellData.size());
  if (cellMatrices.size() < n)
    cellMatrices.resize(n);
  for (qsizetype c = 0; c < n; ++c)
    cellMatrices[c] = arma::conv_to<arma::Mat<double>>::from(
        frequencyCellData[static_cast<std::size_t>(c)].at(b));
}

void QVornaRThreadDriver::storeFrequencyResults(int bin) {
  EffectStatisticsList copy = effectStatistics; // deep: the next bin's ANOVA overwrites them
  appendBin(&frequencyEffectStatistics, std::move(copy), bin);
}

void QVornaRThreadDriver::checkPause() {
  waitWhilePaused(calculationPauseMutex,
                  [this] { appendLog({tr("calculation paused... \n")}, false, false); });
}

bool QVornaRThreadDriver::runPointwiseANOVA(QString* message, bool* canceled) {
  runGuiTask(QStringLiteral("EnsureLogVisible"));
  appendLog({QStringLiteral("running pointwise ANOVA in VORNA ... ")}, true, true);
  const bool wavelet = design->AnalysisType == QVorna::VIEWWAVELET;
  runPermutationIndices.clear();
  pointwiseRunsWritten = 0;

  // One run of wavelet data: every bin through the ANOVA, its statistics kept per bin.
  const auto frequencyRun = [&](int withPermutations, int permutationIndex, bool logBins) {
    frequencyEffectStatistics.clear();
    nFrequencies =
        frequencyCellData.empty() ? 0 : static_cast<int>(frequencyCellData.front().size());
    if (nFrequencies == 0) {
      *message = tr("The wavelet data hold no frequency bin.");
      return false;
    }
    for (int f = 0; f < nFrequencies; ++f) {
      loadFrequencyData(f);
      if (!calcRepeatedMeasuresANOVA(message, canceled, withPermutations, permutationIndex))
        return false;
      storeFrequencyResults(f);
      if (logBins)
        appendLog({QStringLiteral("pointwise anova for frequency %1 of %2 done ... ")
                       .arg(f + 1)
                       .arg(nFrequencies)},
                  true, true);
    }
    return true;
  };

  if (!design->CalculatePermutationsStatus) {
    const bool written = !wavelet
                             ? calcRepeatedMeasuresANOVA(message, canceled, 0, -1) &&
                                   writePointwiseAverageResults(false, -1, true, true, message)
                             : frequencyRun(0, -1, true) &&
                                   writePointwiseWaveletResults(false, -1, true, true, message);
    pointwiseRunsWritten = written ? 1 : 0;
    return written;
  }

  if (!wavelet) {
    if (!calcRepeatedMeasuresANOVA(message, canceled, 1, 0) ||
        !writePointwiseAverageResults(true, 0, false, true, message))
      return false;
  } else if (!frequencyRun(1, 0, false) ||
             !writePointwiseWaveletResults(true, 0, false, true, message)) {
    return false;
  }
  pointwiseRunsWritten = 1;
  // The runs asked, or every exchange within subjects once when there are no more of them.
  const PermutationSeriesPlan plan = permutationSeriesPlan();
  const int nPermutations = plan.runs;
  if (nPermutations != design->NPermutations)
    Q_EMIT permutationRunsPlanned(nPermutations);
  if (nPermutations <= 1)
    return true;
  QElapsedTimer timer;
  timer.start();

  const bool withPValues = design->SavePermutationPFiles;
  const int bins = wavelet ? nFrequencies : 1;
  const int threads = std::max(
      1, std::min(permutationThreads > 0 ? permutationThreads : QThread::idealThreadCount(),
                  (nPermutations - 1) * bins));
  // Runs are computed in batches of consecutive runs (each chunk of the data read once for the
  // whole batch): up to eight, fewer in short series so that every thread has batches.
  const int batchRuns = std::clamp((nPermutations - 1) / (4 * threads), 1, 8);
  // Batches drawn ahead of the run being written: two per thread, so every core stays busy while
  // the driver writes, and at least two batches of wavelet bins. One thread computes a batch
  // when the last is written.
  const int window = std::max(2, (2 * threads + bins - 1) / bins) * batchRuns;
  // Averaged data: the workers write each run's maps, the driver the rest in order.
  SeriesMapFiles mapFiles;
  if (!wavelet && !prepareSeriesMapFiles(*this, &mapFiles, message))
    return false;
  // Declared before the workers: on every way out the workers stop and join before the runs
  // they compute into go, and then the maps of runs written ahead of a stop or a failure are
  // removed, so that only the runs up to the last one reported remain.
  std::deque<std::unique_ptr<SeriesRun>> ahead;
  std::optional<PermutationWorkers> workers;
  if (threads > 1)
    workers.emplace(*this, threads, wavelet, withPValues, wavelet ? nullptr : &mapFiles);
  struct AheadCleanup {
    std::optional<PermutationWorkers>& workers;
    std::deque<std::unique_ptr<SeriesRun>>& ahead;
    ~AheadCleanup() {
      workers.reset();
      for (const std::unique_ptr<SeriesRun>& run : ahead)
        removeSeriesMaps(run->written);
    }
  } cleanup{workers, ahead};
  QList<arma::Mat<double>> scratch;

  int drawn = 1;
  for (int k = 1; k < nPermutations; ++k) {
    while (drawn < nPermutations &&
           (workers ? static_cast<int>(ahead.size()) < window : ahead.empty())) {
      std::vector<SeriesRun*> batch;
      for (int r = 0; r < batchRuns && drawn < nPermutations; ++r) {
        auto run = std::make_unique<SeriesRun>();
        run->permutation = drawn++;
        if (plan.enumerated) {
          // Exchange k for run k: the same in every frequency bin.
          run->orders.assign(static_cast<std::size_t>(bins),
                             withinSubjectExchange(run->permutation, nSubjects, nWithinCells));
        } else {
          for (int f = 0; f < bins; ++f) {
            shufflePermutationIndices();
            run->orders.push_back(permutationIndices);
          }
        }
        batch.push_back(run.get());
        ahead.push_back(std::move(run));
      }
      if (workers) {
        workers->submit(batch);
        continue;
      }
      PermutationWorkers::prepare(batch);
      for (int f = 0; f < bins; ++f)
        PermutationWorkers::compute(*this, wavelet, withPValues, {batch, f}, &scratch);
    }
    std::unique_ptr<SeriesRun> run = std::move(ahead.front());
    ahead.pop_front();
    if (workers)
      workers->waitFor(run.get());
    if (run->error)
      std::rethrow_exception(run->error);

    runPermutationIndices = std::move(run->orders);
    if (!wavelet) {
      if (!run->failure.isEmpty()) {
        *message = run->failure;
        return false;
      }
      if (!writeSeriesRun(*this, mapFiles, k, run->mapsWritten ? nullptr : &run->bins.front(),
                          withPValues, design->SavePermutationCellAverages, &run->written, message))
        return false;
    } else {
      frequencyEffectStatistics.clear();
      for (int f = 0; f < bins; ++f)
        appendBin(&frequencyEffectStatistics, std::move(run->bins[static_cast<std::size_t>(f)]), f);
      if (!writePointwiseWaveletResults(true, k, design->SavePermutationCellAverages, withPValues,
                                        message))
        return false;
    }
    run.reset();
    pointwiseRunsWritten = k + 1;

    if (k == 3 || k % 10 == 0) {
      // nPermutations counts runs, the observed one among them: k of the permutations are done.
      const int permutations = nPermutations - 1;
      const qint64 elapsed = timer.elapsed();
      const qint64 average = elapsed / k; // whole ms per permutation
      const QString estimate = QStringLiteral("estimated remaining time:  ") +
                               remainingTimeText(average * permutations - elapsed) +
                               QStringLiteral("   ( avg time per permutation: ") +
                               QString::number(static_cast<double>(average) / 1000.0, 'g', 6) +
                               QStringLiteral(" s )");
      if (k == 3)
        appendLog({estimate}, true, false);
      else
        appendLog({QStringLiteral("permutation %1 of %2 ... ").arg(k).arg(permutations), estimate},
                  true, true);
    }
    Q_EMIT progress();
    checkPause();
    if (anovaStopMutex) {
      if (!anovaStopMutex->tryLock()) {
        *canceled = true;
        return false;
      }
      anovaStopMutex->unlock();
    }
  }
  return true;
}

} // namespace QVornaDataProcessing

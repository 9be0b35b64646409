// A value export of evoked data on one core, as the calculator runs it: 200 DRIMS averages of
// 128 channels x 1000 points read, baseline-corrected, low-pass filtered (Butterworth order 4,
// 40 Hz at 500 Hz), high-pass filtered (order 2, 0.5 Hz), reduced to five interval means and
// written as the file values table. Prints the two filter steps alone (transposes included), the
// whole export and the peak resident memory. bench/valueexport_scipy_timing.py times
// scipy.signal.filtfilt on the same matrices.
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "shell/names.h"
#include "statistics/qvornacalculatorthread.h"
#include "study/qvornadef.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Writes synthetic averages to a temporary folder, describes the export in a study definition and
// a calculation job, then calls the calculator's stages one after another on the main thread. The
// document carries the settings and the data between the stages, so the order of the calls is the
// order of the processing. One clock spans all stages and a second one, nested in it, covers the
// two filters.
constexpr int kFiles = 200;
constexpr int kChannels = 128;
constexpr int kPoints = 1000;

// scipy.signal.butter(4, 40 / 250) and butter(2, 0.5 / 250, 'high').
const char* const kLowB = "0.0022348916980823243 0.008939566792329297 0.013409350188493947 "
                          "0.008939566792329297 0.0022348916980823243";
// These terms and those of kLowB both sum to about 0.03576, so the low pass has a gain of one for
// a constant signal.
const char* const kLowA =
    "1.0 -2.6926109870174355 2.86739910911139 -1.4034846713681417 0.26445481644350444";
// The three terms sum to zero, so the high pass removes a constant offset.
const char* const kHighB = "0.9955669720176472 -1.9911339440352944 0.9955669720176472";
const char* const kHighA = "1.0 -1.9911142922016536 0.9911535958689355";

// The same recurrence as bench/valueexport_scipy_timing.py.
arma::Mat<double> average(int index) {
  arma::Mat<double> m(kChannels, kPoints);
  // Each file index gives its own start value. The state stays below 2^31 and the multiplier below
  // 2^31, so the product fits in 64 bits.
  long long state = 12345 + 1000LL * index;
  // Channels run fastest within each time point; swapping the loops would put the same numbers in
  // other cells.
  for (arma::uword c = 0; c < m.n_cols; ++c)
    for (arma::uword r = 0; r < m.n_rows; ++r) {
      state = (state * 1103515245LL + 12345LL) % 2147483648LL;
      // The remainder 0 to 20000 becomes -10 to 10, plus a drift along the points that reaches
      // 9.99 at the last one.
      m(r, c) = static_cast<double>(state % 20001 - 10000) / 1000.0 + 0.01 * static_cast<double>(c);
    }
  return m;
}

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Linux reports ru_maxrss in kilobytes. It is the peak of the whole process, so making the input
  // files counts too.
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

} // namespace

int main() {
  QTemporaryDir folder;
  QStringList files;
  for (int i = 0; i < kFiles; ++i) {
    const QString path = QDir(folder.path()).filePath(QStringLiteral("vp%1.at1").arg(i + 1));
    const arma::Mat<double> data = average(i);
    vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path), data, kChannels, kPoints,
                                     arma::Col<double>(kChannels, arma::fill::ones),
                                     arma::Mat<double>(1, 2), 500.0f, arma::Col<double>{1},
                                     arma::Col<double>{1}, 1, 1, 0, 0, 0, 0, 0, {});
    files << path;
  }

  QVornaMainWindow::QVornaDoc doc;
  // A reference into the document, so the settings below reach the thread through its document
  // pointer.
  QVornaData::QVornaDef& d = doc.studyDefinition;
  d.CALCULATE_DataInDatabaseDataInDataBase = false;
  d.CALCULATE_DataInERPERF = true;
  d.CALCULATE_DataInERPERFOpenedDataSets = false;
  d.CALCULATE_DataInERPERFDatasetsInBatch = true;
  d.CALCULATE_CalcBaseline = true;
  d.CALCULATE_BaselineStartPoint = 1;
  d.CALCULATE_BaselineEndPoint = 100;
  d.CALCULATE_FilterLowPassStatus = true;
  d.CALCULATE_FilterLowPassNum = QString::fromLatin1(kLowB);
  d.CALCULATE_FilterLowPassDen = QString::fromLatin1(kLowA);
  d.CALCULATE_FilterLowPassTypeStr = QStringLiteral("Butterworth low pass");
  d.CALCULATE_FilterHighPassStatus = true;
  d.CALCULATE_FilterHighPassNum = QString::fromLatin1(kHighB);
  d.CALCULATE_FilterHighPassDen = QString::fromLatin1(kHighA);
  d.CALCULATE_FilterHighPassTypeStr = QStringLiteral("Butterworth high pass");
  d.CALCULATE_CalcIntervals = true;
  d.CALCULATE_IntervalsValueAverage = true;
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = QDir(folder.path()).filePath("values.txt");

  QMutex logMutex;
  QStringList logLines;
  CalculationJob job;
  job.document = &doc;
  job.logMutex = &logMutex;
  job.logLines = &logLines;
  job.analysisType = QVorna::VIEWAVERAGE;
  job.batchFiles = files;
  // Five adjoining intervals, counted from 1: k = 0 gives 1 to 200 and k = 4 gives 801 to 1000,
  // the last point.
  for (int k = 0; k < 5; ++k)
    job.intervals.push_back({k * 200 + 1, k * 200 + 200});

  QVornaDataProcessing::QVornaCalculatorThread thread;
  thread.document = &doc;
  thread.logMutex = &logMutex;
  thread.setCalculation(job);

  QElapsedTimer clock;
  clock.start();
  thread.readInputData();
  thread.baselineCorrectDataSets();
  QElapsedTimer filters;
  filters.start();
  thread.lowPassFilterDataSets();
  thread.highPassFilterDataSets();
  const double filterSeconds = static_cast<double>(filters.nsecsElapsed()) / 1e9;
  thread.calcFileIntervalStatistics();
  thread.exportValues();
  const double totalSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

  std::printf("value export of %d averages (%d x %d)\n", kFiles, kChannels, kPoints);
  std::printf("filtering (low + high, transposes included): %.4f s\n", filterSeconds);
  std::printf("whole export (read to values table): %.4f s\n", totalSeconds);
  std::printf("peak memory: %.1f MB\n", peakMegabytes());
  // A run that logged no line at all ends with a failure code.
  return logLines.isEmpty() ? 1 : 0;
}

// The values of a t-test: the job refused before anything is read when its cells cannot be
// filled, and after the steps one value per file for each sensor group and interval, named as
// the value export names them, for the statistics thread.
#include "statistics/qvornacalculatorthread.h"

#include "study/qvornadef.h"

#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

bool isTTestJob(const CalculationJob& job) {
  return job.calculationType == 7 || job.calculationType == 8;
}

[[noreturn]] void refuseTTest(const QString& reason) {
  throw std::runtime_error(reason.toStdString());
}

} // namespace

void QVornaCalculatorThread::checkTTestJob() {
  // A failed run must not leave the previous run's values for the statistics thread.
  tTestCells.clear();
  tTestFileNames.clear();
  if (!isTTestJob(*job))
    return;
  const QVornaData::QVornaDef& d = settings();
  if (d.CALCULATE_DataInDatabaseDataInDataBase)
    refuseTTest(
        tr("The t-test takes its values from evoked data (opened data sets, the files in the "
           "batch or the files in a folder), but the data source of this job is the results "
           "database. Choose \"Evoked data\" as the data source."));
  if (!d.CALCULATE_DataInERPERFOpenedDataSets && !readsFileList(d))
    refuseTTest(tr("The t-test reads the opened data sets, the files in the batch or the files "
                   "in a folder, but none is chosen as the data source of this job."));
  if (!d.CALCULATE_DataInERPERFOpenedDataSets && job->analysisType != QVorna::VIEWAVERAGE &&
      job->analysisType != QVorna::VIEWWAVELET)
    refuseTTest(
        tr("The files in the batch or the folder are read as averages or wavelet files: open "
           "the average or wavelet view before running the t-test."));
  // One value per file, sensor group and interval: both steps must run, each on something.
  if (!d.CALCULATE_CalcGroups || !d.CALCULATE_CalcIntervals)
    refuseTTest(
        tr("The t-test needs one value per file, sensor group and interval, but \"%1\" is not "
           "ticked on the calculate dialog's \"%2\" page.")
            .arg(!d.CALCULATE_CalcGroups ? tr("calc group values") : tr("calc interval values"))
            .arg(!d.CALCULATE_CalcGroups ? tr("sensor groups") : tr("intervals")));
  if (job->sensorGroups.empty())
    refuseTTest(tr("The t-test needs its sensor groups, but no sensor groups are defined: set "
                   "them in the sensor groups dock."));
  if (job->intervals.empty())
    refuseTTest(tr("The t-test needs its intervals, but no intervals are defined: set them in "
                   "the interval dock."));
}

void QVornaCalculatorThread::collectTTestValues() {
  if (!isTTestJob(*job))
    return;
  // The cell layout of the sensor-group and interval step: file f of cell (g, v) at
  // f + files x (g x intervals + v).
  const auto files = static_cast<qsizetype>(fileMatrices->size());
  const auto groups = static_cast<qsizetype>(job->sensorGroups.size());
  const auto intervals = static_cast<qsizetype>(job->intervals.size());
  if (files == 0)
    refuseTTest(tr("The t-test has no data: the job read no file."));
  if (cellValues->size() != files * groups * intervals)
    refuseTTest(tr("The t-test's values were not collected: %1 of %2 cells.")
                    .arg(cellValues->size())
                    .arg(files * groups * intervals));
  // The names of the values table too, which a text file of the values is written with.
  sensorGroupNames.clear();
  for (qsizetype g = 0; g < groups; ++g)
    sensorGroupNames << valueTableGroupName(job->sensorGroupNames, g + 1);
  intervalNames.clear();
  for (const vornaData::vornaInterval& interval : job->intervals)
    intervalNames << valueTableIntervalName(interval);
  for (qsizetype g = 0; g < groups; ++g)
    for (qsizetype v = 0; v < intervals; ++v) {
      TTestCell cell;
      cell.name = sensorGroupNames[g] + QStringLiteral(", ") + intervalNames[v];
      cell.values.set_size(static_cast<arma::uword>(files));
      for (qsizetype f = 0; f < files; ++f)
        cell.values(static_cast<arma::uword>(f)) =
            (*cellValues)[f + files * (g * intervals + v)](0, 0);
      tTestCells << cell;
    }
  tTestFileNames.clear();
  for (qsizetype f = 0; f < files; ++f)
    tTestFileNames << inputFileName(f);
  // How the files were ordered; the statistics thread names the samples' files.
  QStringList lines;
  if (!job->designOrderNote.isEmpty())
    lines << job->designOrderNote.toHtmlEscaped();
  lines << tr("t-test values: %1 files, %2 sensor groups x %3 intervals.")
               .arg(files)
               .arg(groups)
               .arg(intervals);
  appendLog(lines);
}

} // namespace QVornaDataProcessing

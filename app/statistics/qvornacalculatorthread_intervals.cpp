// Interval and sensor-group statistics of file data: each file matrix reduced to sensor groups
// and intervals with its row and column names, or, for an ANOVA over groups and intervals, the
// cell table of one value per file, group and interval.
#include "statistics/qvornacalculatorthread.h"

#include "data/dataset.h"
#include "dialogs/calculate/factorialdesign.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "stats/intervals/groupstatistics.h"
#include "stats/intervals/matrixintervals.h"
#include "study/qvornadef.h"

#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

// Throws the reason as the error text and never returns, so code after a refusal can rely on the
// refused condition being false: checkAnovaJob dereferences job->design right after refusing a job
// without one.
[[noreturn]] void refuseAnova(const QString& reason) {
  throw std::runtime_error(reason.toStdString());
}

// Type 1 runs either over groups and intervals or pointwise; checkAnovaJob accepts type 2 only
// when the design takes all sensors and time points.
bool isAnova(const CalculationJob& job) {
  return job.calculationType == 1 || job.calculationType == 2;
}

// These two types use the one-value-per-cell path even if the job's design is set to all sensors
// and time points.
bool isTTest(const CalculationJob& job) {
  return job.calculationType == 7 || job.calculationType == 8;
}

using MatrixStatistic = arma::Mat<double> (*)(arma::Mat<double>,
                                              std::vector<vornaData::vornaInterval>);
using GroupStatistic = arma::Mat<double> (*)(arma::Mat<double>, std::vector<std::vector<int>>);

} // namespace

// Gives the name of the first flag that is set, matching the calculation, where the first set
// statistic also wins: with flags 1 and 4 set, the result is "med", not "max". The flags, this
// name list and the statistic table must keep the same order, or values would carry the wrong
// name. Empty when no flag is set.
QString QVornaCalculatorThread::fileIntervalStatisticName(const std::array<bool, 9>& set) {
  // The order of the statistic table of calcFileIntervalStatistics.
  static const char* const names[] = {"avg", "med", "sum",   "count", "max",
                                      "min", "std", "rmssd", "first"};
  for (std::size_t i = 0; i < set.size(); ++i)
    if (set[i])
      return QLatin1String(names[i]);
  return {};
}

// Must run while the matrices are still sensors by points, since group rows and interval points
// are compared with those sizes. It changes nothing and throws at the first misfit, so a refused
// job has no file reduced.
void QVornaCalculatorThread::checkIntervalsAndGroupsFit() const {
  const QVornaData::QVornaDef& d = settings();
  // The same condition selects the cell path in calcFileIntervalStatistics; the two must change
  // together, or groups would be used unchecked.
  const bool cellMode =
      (job->calculationType == 1 && !(job->design && job->design->AllSensorsAndTimePointsStatus)) ||
      isTTest(*job);
  // The cell path takes group means without looking at the three reduction settings, so there the
  // group box alone counts. On the other path groups are applied only if a reduction is chosen,
  // and unused groups are not checked.
  const bool groupsUsed = d.CALCULATE_CalcGroups && (cellMode || d.CALCULATE_SensorGroupsAverage ||
                                                     d.CALCULATE_SensorGroupsGlobalPower ||
                                                     d.CALCULATE_SensorGroupsRootMeanSquare);
  const bool intervalsUsed = d.CALCULATE_CalcIntervals;
  const auto fail = [](const QString& text) {
    throw std::runtime_error((text + tr(" Nothing was exported.")).toStdString());
  };
  // The loops below find nothing wrong with an empty list, so it needs its own test.
  if (groupsUsed && job->sensorGroups.empty())
    fail(tr("\"calc group values\" is ticked on the calculate dialog's \"sensor groups\" page, "
            "but no sensor group is defined: set them in the sensor groups dock, or untick the "
            "box."));
  // Without intervals the data would leave as all samples under a claim of interval values.
  if (intervalsUsed && job->intervals.empty())
    fail(tr("\"calc interval values\" is ticked on the calculate dialog's \"intervals\" page, "
            "but no interval is defined: set them in the interval dock, or untick the box."));
  // Each matrix is checked by itself, because the files may differ in sensors and points. An empty
  // matrix, as left for an opened data set that was not found, fails for any group sensor or
  // interval.
  for (qsizetype f = 0; f < fileMatrices->size(); ++f) {
    const arma::Mat<double>& m = (*fileMatrices)[f];
    QString set = fileDataSetName(f);
    set = set.isEmpty() ? tr("data set %1").arg(f + 1) : tr("data set %1 (%2)").arg(f + 1).arg(set);
    if (groupsUsed)
      for (std::size_t g = 0; g < job->sensorGroups.size(); ++g) {
        const std::vector<int>& group = job->sensorGroups[g];
        const QString name = tr("Sensor group %1").arg(g + 1);
        if (group.empty())
          fail(tr("%1 lists no sensor.").arg(name));
        // Group entries count from 0, the message from 1: with 64 rows, entry 63 passes and entry
        // 64 is refused as sensor 65. The negative test comes first because the cast would turn a
        // negative entry into a huge unsigned number.
        for (int row : group)
          if (row < 0 || static_cast<arma::uword>(row) >= m.n_rows)
            fail(tr("%1 names sensor %2, but %3 has %4 sensors.")
                     .arg(name)
                     .arg(row + 1)
                     .arg(set)
                     .arg(m.n_rows));
      }
    if (intervalsUsed)
      for (const vornaData::vornaInterval& interval : job->intervals) {
        const QString name = valueTableIntervalName(interval);
        // Interval bounds are points counted from 1, with the end included: for 500 points, 1 to
        // 500 passes, while 0 to 10 and 490 to 501 are refused. An interval of one point is
        // allowed. Once this test and the begin test below have passed, end is at least 1 and its
        // cast to unsigned is harmless.
        if (interval.end < interval.begin)
          fail(tr("The interval %1 ends before it begins (%2).").arg(name, set));
        // Checked for every statistic: the count would not look at the data at all.
        if (interval.begin < 1 || static_cast<arma::uword>(interval.end) > m.n_cols)
          fail(tr("The interval %1 does not lie within the %2 points of %3.")
                   .arg(name)
                   .arg(m.n_cols)
                   .arg(set));
      }
  }
}

// Replaces each matrix in fileMatrices by its reduced form, so it fits only freshly read data: on
// a second run group rows would be taken for sensors and interval columns for points. A pointwise
// ANOVA leaves the matrices as read, the cell path takes means only, and the remaining jobs use
// the reduction and statistic chosen in the settings.
void QVornaCalculatorThread::calcFileIntervalStatistics() {
  checkIntervalsAndGroupsFit();
  const QVornaData::QVornaDef& d = settings();
  const std::vector<std::vector<int>>& groups = job->sensorGroups;
  const std::vector<vornaData::vornaInterval>& intervals = job->intervals;
  QList<arma::Mat<double>>& matrices = *fileMatrices;
  // False also for a job without a design.
  const bool pointwise = job->design && job->design->AllSensorsAndTimePointsStatus;
  // The pointwise ANOVA takes every sensor and time point: a reduction here would leave it maps
  // of groups or intervals, whatever the group and interval settings say.
  if (isAnova(*job) && pointwise) {
    appendLog({tr("all sensors and time points are taken: no sensor group or interval values are "
                  "calculated for the pointwise ANOVA.")});
    return;
  }
  // The t-tests take one value per file, sensor group and interval too, whatever the design.
  const bool cellMode = (job->calculationType == 1 && !pointwise) || isTTest(*job);

  if (cellMode) {
    if (d.CALCULATE_CalcGroups && d.CALCULATE_CalcIntervals) {
      appendLog({tr("calculating sensor group  and interval average ...")});
      // A table of the last run must not stand in for cells this run does not fill.
      cellValues->clear();
      const qsizetype nGroups = static_cast<qsizetype>(groups.size());
      const qsizetype nIntervals = static_cast<qsizetype>(intervals.size());
      const qsizetype nFiles = matrices.size();
      // One 1 by 1 matrix per cell and file: 2 groups, 3 intervals and 10 files give 60 entries.
      while (cellValues->size() < nGroups * nIntervals * nFiles)
        cellValues->append(arma::zeros<arma::Mat<double>>(1, 1));
      for (qsizetype f = 0; f < nFiles; ++f) {
        // From here on the matrix is groups by intervals; the loops below copy its elements into
        // the table.
        matrices[f] = vornaMath::CalcGroupIntervalMean(matrices[f], groups, intervals);
        Q_EMIT progress();
        // The file varies fastest in the table, then the interval, then the group. With 10 files
        // and 3 intervals, file 4, group 1, interval 2 (all from 0) goes to 4 + 10 * (1 * 3 + 2) =
        // 54.
        for (qsizetype g = 0; g < nGroups; ++g)
          for (qsizetype v = 0; v < nIntervals; ++v)
            (*cellValues)[f + nFiles * (g * nIntervals + v)](0, 0) =
                matrices[f](static_cast<arma::uword>(g), static_cast<arma::uword>(v));
      }
    } else if (d.CALCULATE_CalcGroups) {
      // An ANOVA that passed checkAnovaJob has both boxes ticked, so this branch and the next
      // serve the t-tests. The matrices become groups by points here, sensors by intervals in the
      // next, and the cell table is not filled.
      appendLog({tr("calculating sensor group averages ...")});
      for (arma::Mat<double>& matrix : matrices) {
        matrix = vornaMath::CalcGroupMean(matrix, groups);
        Q_EMIT progress();
      }
    } else if (d.CALCULATE_CalcIntervals) {
      appendLog({tr("calculating interval averages ...")});
      for (arma::Mat<double>& matrix : matrices) {
        matrix = vornaMath::CalcIntervalMean(matrix, intervals);
        Q_EMIT progress();
      }
    }
    return;
  }

  if (d.CALCULATE_CalcGroups) {
    // One reduction of the sensors: a second one would take group rows for sensor rows.
    const std::pair<bool, std::pair<const char*, GroupStatistic>> reductions[] = {
        {d.CALCULATE_SensorGroupsAverage,
         {QT_TR_NOOP("calculating sensor group average ..."), &vornaMath::CalcGroupMean}},
        {d.CALCULATE_SensorGroupsGlobalPower,
         {QT_TR_NOOP("calculating sensor group regional power ..."), &vornaMath::CalcGroupGP}},
        {d.CALCULATE_SensorGroupsRootMeanSquare,
         {QT_TR_NOOP("calculating sensor group regional root mean square ..."),
          &vornaMath::CalcGroupRMS}}};
    // The first reduction that is set wins: with average and root mean square both ticked, only
    // the average is calculated.
    for (const auto& [set, reduction] : reductions) {
      if (!set)
        continue;
      // The table holds the source texts, only marked for translation; the translation happens
      // here.
      appendLog({tr(reduction.first)});
      for (arma::Mat<double>& matrix : matrices) {
        matrix = reduction.second(matrix, groups);
        Q_EMIT progress();
      }
      // The names follow the row order of the reduced matrices and are numbered from 1. Their
      // count comes from the group texts; writeFileValuesTable prints an empty name for a row
      // beyond them.
      sensorGroupNames.clear();
      for (qsizetype n = 1; n <= job->sensorGroupTexts.size(); ++n)
        sensorGroupNames << valueTableGroupName(job->sensorGroupNames, n);
      break;
    }
    // The columns are still samples, which the export labels by point instead of by interval name.
    if (!d.CALCULATE_CalcIntervals)
      return;
  } else {
    // The rows remain sensors, so they take the sensor names of the document; without a document
    // the list is empty.
    sensorGroupNames = document ? toQStringList(document->sensorConfig.SensorNames) : QStringList();
    if (!d.CALCULATE_CalcIntervals)
      return;
  }

  // This setting decides only the log line; the intervals come from the job either way.
  if (d.CALCULATE_IntervalsSourceDockWidget)
    appendLog({tr("calculating interval values based on interval definitions from interval "
                  "docking widget ...")});
  // Column names in the order of the job's intervals, cleared first so that those of an earlier
  // job do not shift them.
  intervalNames.clear();
  for (const vornaData::vornaInterval& interval : intervals)
    intervalNames << valueTableIntervalName(interval);
  // The first set statistic wins; the median follows the average (fileIntervalStatisticName
  // names them in this order).
  const std::pair<bool, std::pair<const char*, MatrixStatistic>> statistics[] = {
      {d.CALCULATE_IntervalsValueAverage,
       {QT_TR_NOOP("calculating interval average ..."), &vornaMath::CalcIntervalMean}},
      {d.CALCULATE_IntervalsValueMedian,
       {QT_TR_NOOP("calculating interval median ..."), &vornaMath::CalcIntervalMedian}},
      {d.CALCULATE_IntervalsValueSum,
       {QT_TR_NOOP("calculating interval sum ..."), &vornaMath::CalcIntervalSum}},
      {d.CALCULATE_IntervalsValueCount,
       {QT_TR_NOOP("calculating interval value count ..."), &vornaMath::CalcIntervalCount}},
      {d.CALCULATE_IntervalsValueMaximum,
       {QT_TR_NOOP("calculating interval maximum ..."), &vornaMath::CalcIntervalMax}},
      {d.CALCULATE_IntervalsValueMinimum,
       {QT_TR_NOOP("calculating interval minimum ..."), &vornaMath::CalcIntervalMin}},
      {d.CALCULATE_IntervalsValueStd,
       {QT_TR_NOOP("calculating interval standard deviation ..."), &vornaMath::CalcIntervalStd}},
      {d.CALCULATE_IntervalsValueRmssd,
       {QT_TR_NOOP("calculating interval root-mean-square successive difference ..."),
        &vornaMath::CalcIntervalRmssd}},
      {d.CALCULATE_IntervalsValueFirst,
       {QT_TR_NOOP("calculating first value of interval ..."), &vornaMath::CalcIntervalFirst}}};
  // After a group reduction the statistic works on the group's curve, not on single sensors. For
  // two sensors with the points 1, 5 and 5, 1 the group average is 3, 3 and its maximum 3, whereas
  // averaging the sensors' maxima would give 5.
  for (const auto& [set, statistic] : statistics) {
    if (!set)
      continue;
    appendLog({tr(statistic.first)});
    for (arma::Mat<double>& matrix : matrices) {
      matrix = statistic.second(matrix, intervals);
      Q_EMIT progress();
    }
    // The columns are now intervals, so a second statistic would take them for time points.
    break;
  }
}

// Tests only the settings, the design and the defined groups and intervals, so it needs no file to
// be read; checkAnovaFiles compares the design with the files afterwards. Other calculation types
// pass untouched.
void QVornaCalculatorThread::checkAnovaJob() {
  if (!isAnova(*job))
    return;
  const QVornaData::QVornaDef& d = settings();
  if (!job->design)
    refuseAnova(tr("The ANOVA has no factorial design: set the design before running the ANOVA."));
  // Database values never reach the design's cells: reading them would only end in an ANOVA
  // without cell data.
  if (d.CALCULATE_DataInDatabaseDataInDataBase)
    refuseAnova(
        tr("The ANOVA takes its values from evoked data (opened data sets or the files in the "
           "batch), but the data source of this job is the results database. Choose "
           "\"Evoked data\" as the data source."));
  if (!d.CALCULATE_DataInERPERFOpenedDataSets && !readsFileList(d))
    refuseAnova(tr("The ANOVA reads the opened data sets, the files in the batch or the files in "
                   "a folder, but none is chosen as the data source of this job."));
  // Opened data sets are exempt because they are already in memory. For files the view decides the
  // reader: readInputData takes wavelet files in the wavelet view and averages otherwise.
  if (!d.CALCULATE_DataInERPERFOpenedDataSets && job->analysisType != QVorna::VIEWAVERAGE &&
      job->analysisType != QVorna::VIEWWAVELET)
    refuseAnova(
        tr("The files in the batch or the folder are read as averages or wavelet files: open "
           "the average or wavelet view before running the ANOVA."));
  // A pointwise ANOVA uses no groups or intervals, so the requirements below do not apply to it.
  if (job->design->AllSensorsAndTimePointsStatus)
    return;
  if (job->calculationType == 2)
    refuseAnova(
        tr("The ANOVA with permutations runs over all sensors and time points: choose \"All "
           "sensors and timepoints\" in the design."));
  // One value per file, sensor group and interval: both steps must run, each on something.
  if (!d.CALCULATE_CalcGroups || !d.CALCULATE_CalcIntervals)
    refuseAnova(
        tr("The ANOVA over sensor groups and intervals needs one value per file, sensor group "
           "and interval, but \"%1\" is not ticked on the calculate dialog's \"%2\" page.")
            .arg(!d.CALCULATE_CalcGroups ? tr("calc group values") : tr("calc interval values"))
            .arg(!d.CALCULATE_CalcGroups ? tr("sensor groups") : tr("intervals")));
  // Tested before the level counts, so that a missing definition gets its own message instead of a
  // mismatch of numbers.
  if (job->sensorGroups.empty())
    refuseAnova(
        tr("The ANOVA needs its sensor groups, but no sensor groups are defined: set them in "
           "the sensor groups dock."));
  if (job->intervals.empty())
    refuseAnova(tr("The ANOVA needs its intervals, but no intervals are defined: set them in the "
                   "interval dock."));
  const FactorialDesign& design = *job->design;
  const qsizetype groups = static_cast<qsizetype>(job->sensorGroups.size());
  const qsizetype intervals = static_cast<qsizetype>(job->intervals.size());
  // A factor that is switched off counts as one level, not none: a design with 3 intervals and no
  // sensor group factor needs exactly one group and three intervals.
  const int designGroups = design.SensorGroupsStatus ? design.NSensorGroups : 1;
  const int designIntervals = design.IntervalsStatus ? design.NIntervals : 1;
  if (groups != designGroups)
    refuseAnova(tr("%1 sensor groups are defined, but the design's sensor group factor has %2 "
                   "levels.")
                    .arg(groups)
                    .arg(designGroups));
  if (intervals != designIntervals)
    refuseAnova(tr("%1 intervals are defined, but the design's interval factor has %2 levels.")
                    .arg(intervals)
                    .arg(designIntervals));
}

// Needs the matrices already read and in design order. It applies to the pointwise ANOVA too, and
// a missing design is passed over here because checkAnovaJob refuses it.
void QVornaCalculatorThread::checkAnovaFiles() {
  if (!isAnova(*job) || !job->design)
    return;
  const FactorialDesign& design = *job->design;
  const qsizetype files = fileMatrices->size();
  const int subjectCount = design.NSubjects;
  const QList<CustomWithinFactor> factors = design.customWithinFactors();
  // Starts at 1 so that a design without within factors has one cell per subject.
  long long cells = 1;
  for (const CustomWithinFactor& f : factors)
    cells *= f.cells;
  if (files == 0)
    refuseAnova(tr("The ANOVA has no data: the job read no file."));
  // With 12 subjects and within factors of 2 and 3 levels there are 6 cells, so exactly 72 files
  // are expected. Refusing counts below 1 also keeps the divisions and remainders below from
  // dividing by zero, since a factor with no levels makes the product 0.
  if (subjectCount < 1 || cells < 1 || files != subjectCount * cells)
    refuseAnova(
        tr("The design takes %1 files (%2 subjects x %3 within cells), but the job read %4.")
            .arg(static_cast<long long>(subjectCount) * cells)
            .arg(subjectCount)
            .arg(cells)
            .arg(files));

  // Cell-major, the order the design files and the ANOVA use: a batch listed subject by subject
  // shows here as files paired with the wrong cells.
  QStringList lines;
  // The log displays markup, so free text, file names and labels are escaped before they go in.
  if (!job->designOrderNote.isEmpty())
    lines << job->designOrderNote.toHtmlEscaped();
  lines << tr("files of the design (the subject varies fastest, then the last within factor):");
  for (qsizetype i = 0; i < files; ++i) {
    // Goes through the same design order as the reading, so the name belongs to the matrix at
    // place i.
    const QString name = inputFileName(i);
    QStringList levels;
    // Splits the place into factor levels like the digits of a number. With 12 subjects, factors A
    // (2 levels) and B (3 levels) and i = 40: B is 40 / 12 % 3 = 0, its first level; the divisor
    // grows to 36, and A is 40 / 36 % 2 = 1, its second level. The line names subject 5 and cell
    // 4.
    long long divisor = subjectCount;
    // Runs from the last factor, which varies fastest, to the first; prepending restores the
    // design's order in the text.
    for (qsizetype k = factors.size() - 1; k >= 0; --k) {
      const CustomWithinFactor& f = factors[k];
      const int level = static_cast<int>((i / divisor) % f.cells);
      const QString label = f.labels.value(level);
      levels.prepend(f.name + QStringLiteral(" = ") +
                     (label.isEmpty() ? QString::number(level + 1) : label));
      divisor *= f.cells;
    }
    const QString cellLevels =
        levels.isEmpty() ? QString()
                         : QStringLiteral(" (") +
                               levels.join(QStringLiteral(", ")).toHtmlEscaped() + QLatin1Char(')');
    // One multi-argument call: a "%" in a file name is not a place for the next number.
    lines << tr("file %1 (%2): subject %3, cell %4%5")
                 .arg(QString::number(i + 1), name.toHtmlEscaped(),
                      QString::number(i % subjectCount + 1), QString::number(i / subjectCount + 1),
                      cellLevels);
  }
  // Reached only when the counts fit. A right count does not prove a right order, so the list lets
  // the user compare each file with its subject and cell.
  appendLog(lines);
}

} // namespace QVornaDataProcessing

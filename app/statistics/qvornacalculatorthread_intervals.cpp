// Interval and sensor-group statistics of file data: each file matrix reduced to sensor groups
// and intervals with its row and column names, or, for an ANOVA over groups and intervals, the
// cell table of one value per file, group and interval.
#include "statistics/qvornacalculatorthread.h"

#include "dialogs/calculate/factorialdesign.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"
#include "stats/intervals/groupstatistics.h"
#include "stats/intervals/matrixintervals.h"
#include "study/qvornadef.h"

#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

using MatrixStatistic = arma::Mat<double> (*)(arma::Mat<double>,
                                              std::vector<vornaData::vornaInterval>);
using GroupStatistic = arma::Mat<double> (*)(arma::Mat<double>, std::vector<std::vector<int>>);

} // namespace

void QVornaCalculatorThread::checkIntervalsAndGroupsFit() const {
  const QVornaData::QVornaDef& d = settings();
  const bool cellMode =
      job->calculationType == 1 && !(job->design && job->design->AllSensorsAndTimePointsStatus);
  const bool groupsUsed = d.CALCULATE_CalcGroups && (cellMode || d.CALCULATE_SensorGroupsAverage ||
                                                     d.CALCULATE_SensorGroupsGlobalPower ||
                                                     d.CALCULATE_SensorGroupsRootMeanSquare);
  const bool intervalsUsed = d.CALCULATE_CalcIntervals;
  const auto fail = [](const QString& text) {
    throw std::runtime_error((text + tr(" Nothing was exported.")).toStdString());
  };
  if (groupsUsed && job->sensorGroups.empty())
    fail(tr("\"calc group values\" is ticked, but no sensor group is defined."));
  // Without intervals the data would leave as all samples under a claim of interval values.
  if (intervalsUsed && job->intervals.empty())
    fail(tr("\"calc interval values\" is ticked, but no interval is defined."));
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
        const QString name = QStringLiteral("Pts") + QString::number(interval.begin) +
                             QLatin1Char('-') + QString::number(interval.end);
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

void QVornaCalculatorThread::calcFileIntervalStatistics() {
  checkIntervalsAndGroupsFit();
  const QVornaData::QVornaDef& d = settings();
  const std::vector<std::vector<int>>& groups = job->sensorGroups;
  const std::vector<vornaData::vornaInterval>& intervals = job->intervals;
  QList<arma::Mat<double>>& matrices = *fileMatrices;
  const bool cellMode =
      job->calculationType == 1 && !(job->design && job->design->AllSensorsAndTimePointsStatus);

  if (cellMode) {
    if (d.CALCULATE_CalcGroups && d.CALCULATE_CalcIntervals) {
      appendLog({tr("calculating sensor group  and interval average ...")});
      const qsizetype nGroups = static_cast<qsizetype>(groups.size());
      const qsizetype nIntervals = static_cast<qsizetype>(intervals.size());
      const qsizetype nFiles = matrices.size();
      while (cellValues->size() < nGroups * nIntervals * nFiles)
        cellValues->append(arma::zeros<arma::Mat<double>>(1, 1));
      for (qsizetype f = 0; f < nFiles; ++f) {
        matrices[f] = vornaMath::CalcGroupIntervalMean(matrices[f], groups, intervals);
        Q_EMIT progress();
        for (qsizetype g = 0; g < nGroups; ++g)
          for (qsizetype v = 0; v < nIntervals; ++v)
            (*cellValues)[f + nFiles * (g * nIntervals + v)](0, 0) =
                matrices[f](static_cast<arma::uword>(g), static_cast<arma::uword>(v));
      }
    } else if (d.CALCULATE_CalcGroups) {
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
    for (const auto& [set, reduction] : reductions) {
      if (!set)
        continue;
      appendLog({tr(reduction.first)});
      for (arma::Mat<double>& matrix : matrices) {
        matrix = reduction.second(matrix, groups);
        Q_EMIT progress();
      }
      sensorGroupNames.clear();
      for (qsizetype n = 1; n <= job->sensorGroupTexts.size(); ++n)
        sensorGroupNames << QStringLiteral("Group") + QString::number(n);
      break;
    }
    if (!d.CALCULATE_CalcIntervals)
      return;
  } else {
    sensorGroupNames = document ? toQStringList(document->sensorConfig.SensorNames) : QStringList();
    if (!d.CALCULATE_CalcIntervals)
      return;
  }

  if (d.CALCULATE_IntervalsSourceDockWidget)
    appendLog({tr("calculating interval values based on interval definitions from interval "
                  "docking widget ...")});
  intervalNames.clear();
  for (const vornaData::vornaInterval& interval : intervals)
    intervalNames << QStringLiteral("Pts") + QString::number(interval.begin) + QLatin1Char('-') +
                         QString::number(interval.end);
  // The first set statistic wins; the median follows the average.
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
  for (const auto& [set, statistic] : statistics) {
    if (!set)
      continue;
    appendLog({tr(statistic.first)});
    for (arma::Mat<double>& matrix : matrices) {
      matrix = statistic.second(matrix, intervals);
      Q_EMIT progress();
    }
    break;
  }
}

} // namespace QVornaDataProcessing

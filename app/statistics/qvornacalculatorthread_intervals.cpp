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

namespace QVornaDataProcessing {

namespace {

using MatrixStatistic = arma::Mat<double> (*)(arma::Mat<double>,
                                              std::vector<vornaData::vornaInterval>);
using GroupStatistic = arma::Mat<double> (*)(arma::Mat<double>, std::vector<std::vector<int>>);

} // namespace

void QVornaCalculatorThread::calcFileIntervalStatistics() {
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

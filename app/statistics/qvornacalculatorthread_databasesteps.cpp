// The steps on results-database rows: linear calibration, first or second differences, the
// interval statistics of every selected parameter over the session's timing segments, and the
// table of every sample when no intervals are computed.
#include "statistics/qvornacalculatorthread.h"

#include "document/qvornadoc.h"
#include "matrix/reductions.h"
#include "stats/intervals/signalintervals.h"
#include "study/qvornadef.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace QVornaDataProcessing {

namespace {

using QVornaData::QVornaDef;

// One selectable parameter of a record type: its flag, its column and its label.
template <class Record> struct DbParameter {
  bool QVornaDef::*flag;
  arma::Col<double> Record::*column;
  const char* label;
};

const std::vector<DbParameter<EcgSessionRecord>>& ecgDbParameters() {
  static const std::vector<DbParameter<EcgSessionRecord>> table = {
      {&QVornaDef::CALCULATE_DataInValuesEcgIBI_Status, &EcgSessionRecord::ibi, "ECG_IBI"},
      {&QVornaDef::CALCULATE_DataInValuesEcgHR_Status, &EcgSessionRecord::hr, "ECG_HR"},
      {&QVornaDef::CALCULATE_DataInValuesEcgTWA_Status, &EcgSessionRecord::twa, "ECG_TWA"},
      {&QVornaDef::CALCULATE_DataInValuesEcgPQ_Status, &EcgSessionRecord::pq, "ECG_PQ"},
      {&QVornaDef::CALCULATE_DataInValuesEcgQT_Status, &EcgSessionRecord::qt, "ECG_QT"},
      {&QVornaDef::CALCULATE_DataInValuesEcgQTC_BAZETT_Status, &EcgSessionRecord::qtcBazett,
       "ECG_QTC_BAZETT"},
      {&QVornaDef::CALCULATE_DataInValuesEcgRWA_Status, &EcgSessionRecord::rwa, "ECG_RWA"},
      {&QVornaDef::CALCULATE_DataInValuesEcgPONSETTIME_Status, &EcgSessionRecord::pOnsetTime,
       "ECG_PONSETTIME"},
      {&QVornaDef::CALCULATE_DataInValuesEcgQONSETTIME_Status, &EcgSessionRecord::qOnsetTime,
       "ECG_QONSETTIME"},
      {&QVornaDef::CALCULATE_DataInValuesEcgRMAXTIME_Status, &EcgSessionRecord::rMaxTime,
       "ECG_RMAXTIME"},
      {&QVornaDef::CALCULATE_DataInValuesEcgSMINTIME_Status, &EcgSessionRecord::sMinTime,
       "ECG_SMINTIME"},
      {&QVornaDef::CALCULATE_DataInValuesEcgTMAXTIME_Status, &EcgSessionRecord::tMaxTime,
       "ECG_TMAXTIME"},
      {&QVornaDef::CALCULATE_DataInValuesEcgTOFFTIME_Status, &EcgSessionRecord::tOffTime,
       "ECG_TOFFTIME"},
      {&QVornaDef::CALCULATE_DataInValuesEcgBASELEVEL_Status, &EcgSessionRecord::baseLevel,
       "ECG_BASELEVEL"}};
  return table;
}

const std::vector<DbParameter<EdaSessionRecord>>& edaDbParameters() {
  static const std::vector<DbParameter<EdaSessionRecord>> table = {
      {&QVornaDef::CALCULATE_DataInValuesEdaSCL_R_Status, &EdaSessionRecord::sclR, "EDA_SCL_R"},
      {&QVornaDef::CALCULATE_DataInValuesEdaSCL_E_Status, &EdaSessionRecord::sclE, "EDA_SCL_E"},
      {&QVornaDef::CALCULATE_DataInValuesEdaSCL_EF_Status, &EdaSessionRecord::sclEF, "EDA_SCL_EF"},
      {&QVornaDef::CALCULATE_DataInValuesEdaTON_Status, &EdaSessionRecord::ton, "EDA_TON"},
      {&QVornaDef::CALCULATE_DataInValuesEdaPHAS_Status, &EdaSessionRecord::phas, "EDA_PHAS"}};
  return table;
}

// The startle condition codes are labels of the trials, no measurement: they are summarised
// but never calibrated.
const std::vector<DbParameter<StartleSessionRecord>>& startleDbParameters() {
  static const std::vector<DbParameter<StartleSessionRecord>> table = {
      {&QVornaDef::CALCULATE_DataInValuesStartleAMPLITUDE_Status, &StartleSessionRecord::amplitude,
       "STARTLE_AMPLITUDE"},
      {&QVornaDef::CALCULATE_DataInValuesStartleAMPLITUDE_NORM_Status,
       &StartleSessionRecord::amplitudeNorm, "STARTLE_AMPLITUDE_NORM"},
      {&QVornaDef::CALCULATE_DataInValuesStartleLATENCY_Status, &StartleSessionRecord::latency,
       "STARTLE_LATENCY"},
      {&QVornaDef::CALCULATE_DataInValuesStartleONSETLATENCY_Status,
       &StartleSessionRecord::onsetLatency, "STARTLE_ONSETLATENCY"},
      {&QVornaDef::CALCULATE_DataInValuesStartleBASELINEAMPLITUDE_Status,
       &StartleSessionRecord::baselineAmplitude, "STARTLE_BASELINEAMPLITUDE"},
      {&QVornaDef::CALCULATE_DataInValuesStartleCONDITION_Status, &StartleSessionRecord::condition,
       "STARTLE_CONDITION"}};
  return table;
}

template <class Record>
void calibrateDbRecords(QList<Record>& records, const std::vector<DbParameter<Record>>& params,
                        const QVornaDef& d, double slope, double intercept,
                        arma::Col<double> Record::*skipped = nullptr) {
  for (Record& r : records)
    for (const DbParameter<Record>& p : params) {
      if (!(d.*p.flag) || p.column == skipped)
        continue;
      for (double& x : r.*p.column)
        x = (x * slope) + intercept;
    }
}

QString stepsTr(const char* text) {
  return QCoreApplication::translate("QVornaDataProcessing::QVornaCalculatorThread", text);
}

// The log lines of the sessions left without a derivative, one per session.
template <class Record>
QStringList differentiateDbRecords(QList<Record>& records,
                                   const std::vector<DbParameter<Record>>& params,
                                   const QVornaDef& d, int order, const QString& channel) {
  QStringList notes;
  for (Record& r : records) {
    bool noted = false;
    for (const DbParameter<Record>& p : params) {
      if (!(d.*p.flag))
        continue;
      // Padded to the length of `time`: value k stays at time k, and no position past the end
      // counts as a zero in the interval statistics.
      arma::Col<double>& v = r.*p.column;
      // A session without rows has no derivative either: it stays without values, as it does
      // without the step, and the other sessions are still exported (the library's bounds error
      // would end the job, naming neither the session nor the parameter).
      if (v.is_empty()) {
        if (!noted)
          notes << QStringLiteral("<span style=\"color:#ff0000\"> ") +
                       stepsTr("no %1 derivative: subject %2, session %3 has no rows of source "
                               "channel \"%4\"")
                           .arg(order == 1 ? stepsTr("first") : stepsTr("second"))
                           .arg(r.subject)
                           .arg(r.session)
                           .arg(channel)
                           .toHtmlEscaped() +
                       QStringLiteral(" <br></span>");
        noted = true;
        continue;
      }
      for (int k = 0; k < order; ++k)
        v = vornaMatrix::diff_d(v, true);
    }
  }
  return notes;
}

using DbStatistic = void (*)(std::vector<int>*, const arma::Col<double>&, const arma::Col<double>&,
                             vornaData::vornaNamedIntervalF&, std::string, std::string,
                             std::string);

struct DbStatisticRow {
  bool QVornaDef::*setting;
  const char* name;
  const char* logLine;
  DbStatistic operation;
  double empty; // the value of an interval without samples
};

// The samples of one interval, both bounds included.
void selectDbSamples(std::vector<int>& index, const arma::Col<double>& time, double start,
                     double end) {
  index.clear();
  for (arma::uword k = 0; k < time.n_elem; ++k)
    if (start <= time[k] && time[k] <= end)
      index.push_back(static_cast<int>(k));
}

template <class Record>
void intervalValuesOf(QList<Record>& records, const std::vector<DbParameter<Record>>& params,
                      const QVornaDef& d, const DbStatisticRow& statistic,
                      QList<vornaFileTypes::vornaTimingSet>& timingSets, const std::string& tag) {
  std::vector<int> index;
  std::vector<int> valued; // the samples of `index` that hold a value of one measurement
  for (qsizetype i = 0; i < records.size() && i < timingSets.size(); ++i) {
    const Record& r = records[i];
    const auto found = timingSets[i].conditions.find(tag);
    if (found == timingSets[i].conditions.end())
      continue;
    // A session without this part (no rows, no EDA analysis of the channel) has no values of it:
    // no interval of it is "empty", the log names the session instead.
    if (r.time.is_empty())
      continue;
    const std::string source = r.sourceChannel.toStdString();
    for (vornaData::vornaNamedIntervalF& interval : found->second) {
      selectDbSamples(index, r.time, interval.start, interval.end);
      for (const DbParameter<Record>& p : params) {
        if (!(d.*p.flag))
          continue;
        if (index.empty()) {
          // The library has no sound value for every statistic of nothing (an extreme
          // double, an exception): an empty interval says so plainly.
          interval.values.push_back(
              new vornaData::vornaIntervalValue(p.label, source, statistic.name, statistic.empty));
          continue;
        }
        // A sample without a value (a NULL row such as the last beat's IBI, the padding of a
        // derivative) is left out of every statistic and of the count; where no sample holds
        // one, no statistic of them exists, not even a count of them.
        const arma::Col<double>& column = r.*p.column;
        valued.clear();
        std::copy_if(index.begin(), index.end(), std::back_inserter(valued), [&column](int k) {
          return static_cast<arma::uword>(k) < column.n_elem &&
                 !std::isnan(column[static_cast<arma::uword>(k)]);
        });
        if (valued.empty()) {
          interval.values.push_back(new vornaData::vornaIntervalValue(
              p.label, source, statistic.name, std::numeric_limits<double>::quiet_NaN()));
          continue;
        }
        statistic.operation(&valued, column, r.time, interval, p.label, source, statistic.name);
      }
    }
  }
}

} // namespace

void QVornaCalculatorThread::calcDatabaseCalibration() {
  const QVornaDef& d = settings();
  const double a = d.CALCULATE_CalibrateSlope;
  const double b = d.CALCULATE_CalibrateIntercept;
  appendLog({tr("calibrating data: y=") + QString::number(a, 'g', 6) + tr("*x + ") +
             QString::number(b, 'g', 6) + QStringLiteral(" ...")});
  if (d.CALCULATE_DataInValuesEcgStatus)
    calibrateDbRecords(ecgRecords, ecgDbParameters(), d, a, b);
  if (d.CALCULATE_DataInValuesEdaStatus)
    calibrateDbRecords(edaRecords, edaDbParameters(), d, a, b);
  if (d.CALCULATE_DataInValuesStartleStatus)
    calibrateDbRecords(startleRecords, startleDbParameters(), d, a, b,
                       &StartleSessionRecord::condition);
}

void QVornaCalculatorThread::calcDatabaseDerivatives() {
  const QVornaDef& d = settings();
  const int order = chosenDerivativeOrder();
  if (order == 0)
    return;
  QStringList notes;
  if (d.CALCULATE_DataInValuesEcgStatus)
    notes << differentiateDbRecords(ecgRecords, ecgDbParameters(), d, order,
                                    d.CALCULATE_DataInEcgSourceChannel);
  if (d.CALCULATE_DataInValuesEdaStatus)
    notes << differentiateDbRecords(edaRecords, edaDbParameters(), d, order,
                                    d.CALCULATE_DataInEdaSourceChannel);
  if (!notes.isEmpty())
    appendLog(notes);
}

namespace {

// The decimals a time needs at `rate`: as many as keep every sample time exact where a few do
// (400 Hz: 4, so 4.8175 s stays 4.8175), else enough for a tenth of a sample; never fewer than
// the stored milliseconds, and microseconds for a rate not known (0: the recording's own).
int timeDecimalsForRate(double rate) {
  constexpr int fewest = 3, most = 6;
  if (!(rate > 0.0))
    return most;
  for (int decimals = fewest; decimals <= most; ++decimals) {
    const double samples = std::pow(10.0, decimals) / rate;
    if (std::abs(samples - std::round(samples)) < 1e-9 * std::max(1.0, samples))
      return decimals;
  }
  return std::clamp(static_cast<int>(std::ceil(std::log10(rate))) + 1, fewest, most);
}

// Every sample of every selected parameter, one row each; the number of rows written.
template <class Record>
qsizetype writeDbSamples(QTextStream& out, const Record& r, const QString& subject,
                         const QString& session, const std::vector<DbParameter<Record>>& params,
                         const QVornaDef& d, double rate) {
  const int decimals = timeDecimalsForRate(rate);
  qsizetype rows = 0;
  const QString source = r.sourceChannel;
  for (arma::uword k = 0; k < r.time.n_elem; ++k)
    for (const DbParameter<Record>& p : params) {
      const arma::Col<double>& column = r.*p.column;
      if (!(d.*p.flag) || k >= column.n_elem)
        continue;
      out << subject << '\t' << session << '\t' << (k + 1) << '\t'
          << QString::number(r.time[k], 'f', decimals) << '\t' << source << '\t' << p.label << '\t'
          << QString::number(column[k], 'g', 6) << '\n';
      ++rows;
    }
  return rows;
}

} // namespace

qsizetype QVornaCalculatorThread::writeDatabaseSamplesTable(QTextStream& out) {
  out << tr("Subject\tSession\tSampleNr\tTime\tSourceChannel\tSignalName\tData\n");
  const QVornaDef& d = settings();
  qsizetype rows = 0;
  // Per session its ECG, EDA and startle rows, each in the order the database gave them; the
  // times at the rate each analysis stored its rows (the study's analysis rates).
  for (qsizetype i = 0; i < sessionFiles.size(); ++i) {
    const QString subject = subjects.value(i);
    const QString session = sessions.value(i);
    if (d.CALCULATE_DataInValuesEcgStatus && i < ecgRecords.size())
      rows += writeDbSamples(out, ecgRecords[i], subject, session, ecgDbParameters(), d,
                             d.ECG_AnalysisSampleRate);
    if (d.CALCULATE_DataInValuesEdaStatus && i < edaRecords.size())
      rows += writeDbSamples(out, edaRecords[i], subject, session, edaDbParameters(), d,
                             d.EDA_AnalysisSampleRate);
    if (d.CALCULATE_DataInValuesStartleStatus && i < startleRecords.size())
      rows += writeDbSamples(out, startleRecords[i], subject, session, startleDbParameters(), d,
                             d.STARTLE_AnalysisSamplingRate);
  }
  return rows;
}

void QVornaCalculatorThread::calcDatabaseIntervalValues() {
  const QVornaDef& d = settings();
  if (!d.CALCULATE_CalcIntervals)
    return;
  QString tag;
  const QString named = d.CALCULATE_IntervalsSourceMarkerTag.isEmpty()
                            ? QStringLiteral("default")
                            : d.CALCULATE_IntervalsSourceMarkerTag;
  if (d.CALCULATE_IntervalsSourceTimingFiles) {
    tag = named;
    appendLog({tr("calculating interval values based on interval definitions from timing files "
                  "(tag=") +
               tag + QStringLiteral(") ...")});
  } else if (d.CALCULATE_IntervalsSourceDatabase) {
    tag = named;
    appendLog({tr("calculating interval values based on interval definitions from database  "
                  "(tag=") +
               tag + QStringLiteral(") ...")});
  }
  const std::string key = tag.toStdString();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const DbStatisticRow statistics[] = {
      {&QVornaDef::CALCULATE_IntervalsValueAverage, "avg",
       QT_TR_NOOP("calculating interval average ..."), &vornaMath::CalcIntervalMean, nan},
      {&QVornaDef::CALCULATE_IntervalsValueMedian, "median",
       QT_TR_NOOP("calculating interval median ..."), &vornaMath::CalcIntervalMedian, nan},
      {&QVornaDef::CALCULATE_IntervalsValueSum, "sum", QT_TR_NOOP("calculating interval sum ..."),
       &vornaMath::CalcIntervalSum, 0.0},
      {&QVornaDef::CALCULATE_IntervalsValueCount, "count",
       QT_TR_NOOP("calculating interval value count ..."), &vornaMath::CalcIntervalCount, 0.0},
      {&QVornaDef::CALCULATE_IntervalsValueMaximum, "max",
       QT_TR_NOOP("calculating interval maximum ..."), &vornaMath::CalcIntervalMax, nan},
      {&QVornaDef::CALCULATE_IntervalsValueMinimum, "min",
       QT_TR_NOOP("calculating interval minimum ..."), &vornaMath::CalcIntervalMin, nan},
      {&QVornaDef::CALCULATE_IntervalsValueStd, "std", QT_TR_NOOP("calculating interval std ..."),
       &vornaMath::CalcIntervalStd, nan},
      {&QVornaDef::CALCULATE_IntervalsValueRmssd, "rmssd",
       QT_TR_NOOP("calculating interval rmssd ..."), &vornaMath::CalcIntervalRmssd, nan},
      {&QVornaDef::CALCULATE_IntervalsValueFirst, "first",
       QT_TR_NOOP("calculating interval first value ..."), &vornaMath::CalcIntervalFirst, nan}};
  for (const DbStatisticRow& statistic : statistics) {
    if (!(d.*statistic.setting))
      continue;
    appendLog({tr(statistic.logLine)});
    if (d.CALCULATE_DataInValuesEcgStatus)
      intervalValuesOf(ecgRecords, ecgDbParameters(), d, statistic, timingSets, key);
    if (d.CALCULATE_DataInValuesEdaStatus)
      intervalValuesOf(edaRecords, edaDbParameters(), d, statistic, timingSets, key);
    if (d.CALCULATE_DataInValuesStartleStatus)
      intervalValuesOf(startleRecords, startleDbParameters(), d, statistic, timingSets, key);
  }
}

} // namespace QVornaDataProcessing

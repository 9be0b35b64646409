// The per-beat quantities of an ECG analysis, read from the R-wave stage's RR trace, the P/Q/S/T
// stage's event lists and its three per-beat traces, as the user left them.
#include "analysis/ecgbeatparameters.h"
#include "shell/conversions.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <limits>

namespace QVornaDataProcessing {

namespace {

// Columns of the result, in the order of ecgBeatParameterNames.
enum Column {
  RTime,
  Ibi,
  Hr,
  Twa,
  Pq,
  Qt,
  QtcBazett,
  Rwa,
  POnsetTime,
  QOnsetTime,
  RMaxTime,
  SMinTime,
  TMaxTime,
  TOffTime,
  BaseLevel,
  BaseStart,
  BaseEnd,
  ColumnCount
};

// A quantity that cannot be measured (HR of an IBI of 0, QTc of a negative RR) is missing.
double finiteOrNaN(double v) { return std::isfinite(v) ? v : kNaN; }

double at(const arma::vec& v, arma::uword i) { return i < v.n_elem ? v(i) : kNaN; }

// Millivolts per unit of an ECG trace whose unit reads `unit` ("uV", "µV", "Volts" ...); 1 for a
// unit that names no voltage, whose values are kept as they are.
double millivoltsPer(const QString& unit) {
  QString u = unit.trimmed().toLower();
  u.replace(QChar(0x00b5), QLatin1Char('u')).replace(QChar(0x03bc), QLatin1Char('u'));
  if (u.endsWith(QLatin1String("volts")))
    u.chop(1);
  if (u == QLatin1String("uv") || u == QLatin1String("microvolt"))
    return 1e-3;
  if (u == QLatin1String("nv") || u == QLatin1String("nanovolt"))
    return 1e-6;
  if (u == QLatin1String("v") || u == QLatin1String("volt"))
    return 1e3;
  return 1.0; // mV, or no voltage named
}

QString threadTr(const char* text) {
  return QCoreApplication::translate("QVornaDataProcessing::QVornaAnalysisThread", text);
}

} // namespace

const QStringList& ecgBeatParameterNames() {
  static const QStringList names{QStringLiteral("ECG_RT"),         QStringLiteral("ECG_IBI"),
                                 QStringLiteral("ECG_HR"),         QStringLiteral("ECG_TWA"),
                                 QStringLiteral("ECG_PQ"),         QStringLiteral("ECG_QT"),
                                 QStringLiteral("ECG_QTC_BAZETT"), QStringLiteral("ECG_RWA"),
                                 QStringLiteral("ECG_PONSETTIME"), QStringLiteral("ECG_QONSETTIME"),
                                 QStringLiteral("ECG_RMAXTIME"),   QStringLiteral("ECG_SMINTIME"),
                                 QStringLiteral("ECG_TMAXTIME"),   QStringLiteral("ECG_TOFFTIME"),
                                 QStringLiteral("ECG_BASELEVEL"),  QStringLiteral("basestart"),
                                 QStringLiteral("baseend")};
  return names;
}

bool ecgBeatsMarked(const vornaData::vornaDataSet& ds) {
  const auto& traces = ds.dataTraces;
  if (traces.empty() || !traces[0] || traces[0]->EventLists.empty())
    return false;
  const int rrIndex = traces[0]->EventLists[0].LinkedTraceIndex;
  if (rrIndex < 0)
    return false;
  for (int i = 1; i <= 3; ++i) {
    const auto index = static_cast<std::size_t>(rrIndex + i);
    if (index >= traces.size() || !traces[index])
      return false;
  }
  return true;
}

arma::Mat<double> ecgBeatParameters(const vornaData::vornaDataSet& ds, QString* error) {
  error->clear();
  const auto& traces = ds.dataTraces;
  if (traces.empty() || !traces[0] || traces[0]->EventLists.empty()) {
    *error = threadTr("the data set holds no R waves - there are no ECG results to save.");
    return {};
  }
  const vornaData::vornaDataTrace& ecg = *traces[0];
  // The R list names the RR trace; the per-beat traces of the P/Q/S/T stage follow it.
  const int rrIndex = ecg.EventLists[0].LinkedTraceIndex;
  if (rrIndex < 0 || rrIndex >= static_cast<int>(traces.size()) ||
      !traces[static_cast<std::size_t>(rrIndex)]) {
    *error =
        threadTr("the data set holds no RR-interval trace - there are no ECG results to save.");
    return {};
  }
  const vornaData::vornaDataTrace& rr = *traces[static_cast<std::size_t>(rrIndex)];
  const vornaData::vornaDataTrace* perBeat[3] = {nullptr, nullptr, nullptr};
  for (int i = 0; i < 3; ++i) {
    const auto index = static_cast<std::size_t>(rrIndex + 1 + i);
    perBeat[i] = index < traces.size() ? traces[index] : nullptr;
  }
  // Before the P/Q/S/T stage there are no marks to read: those columns stay NaN.
  const bool marked = ecgBeatsMarked(ds);

  // The amplitudes are stored in mV whatever the recording's unit: rows of recordings in µV
  // and in mV stand in one table and are averaged together.
  const double toMillivolts = millivoltsPer(ecg.Unit.toQString());
  const arma::uword n = rr.Time.n_elem;
  arma::Mat<double> p(n, ColumnCount);
  p.fill(kNaN);
  const double fs = ecg.SampleRate;
  for (arma::uword i = 0; i < n; ++i) {
    const double t = rr.Time(i);
    const double ibi = at(rr.Data, i);
    p(i, RTime) = t;
    p(i, Ibi) = ibi;
    p(i, Hr) = finiteOrNaN(60000.0 / ibi);
    // The R time is stored at every stage: a resumed session reloads its beats from it.
    p(i, RMaxTime) = t;
    if (!marked)
      continue;
    const double qt = at(perBeat[1]->Data, i);
    p(i, Twa) = at(perBeat[0]->Data, i) * toMillivolts;
    p(i, Qt) = qt;
    p(i, Pq) = at(perBeat[2]->Data, i);
    p(i, QtcBazett) = finiteOrNaN(qt / std::sqrt(ibi / 1000.0));
    // Event i of each list belongs to beat i; a list shorter than the beats leaves NaN.
    const auto event = [&](std::size_t list) -> const vornaData::vornaEvent* {
      if (list >= ecg.EventLists.size() || i >= ecg.EventLists[list].Events.size())
        return nullptr;
      return &ecg.EventLists[list].Events[i];
    };
    const Column times[6][2] = {{POnsetTime, Column(1)}, {QOnsetTime, Column(2)},
                                {RMaxTime, Column(0)},   {SMinTime, Column(3)},
                                {TMaxTime, Column(4)},   {TOffTime, Column(6)}};
    for (const auto& [column, list] : times)
      if (const vornaData::vornaEvent* e = event(static_cast<std::size_t>(list)))
        p(i, column) = e->EventTime;
    if (const vornaData::vornaEvent* b = event(5)) {
      p(i, BaseLevel) = b->EventValueB * toMillivolts;
      p(i, BaseStart) = b->EventTime;
      p(i, BaseEnd) = b->EventValueA;
      // The R sample as the RR trace places it; the P/Q/S/T stage puts the R list on the same
      // sample and locks it, so the R list's rounded time names the same one.
      // A millionth of a sample keeps the truncation of a time made from a sample position
      // (position / fs) on that sample.
      const double r = t * fs + 1e-6;
      if (r >= 0.0 && r < static_cast<double>(ecg.Data.n_elem))
        p(i, Rwa) = (ecg.Data(static_cast<arma::uword>(r)) - b->EventValueB) * toMillivolts;
    }
  }
  return p;
}

bool ecgRowSeconds(double rTime, EcgRowSeconds* parts, double windowStart) {
  if (!std::isfinite(windowStart) || windowStart < 0.0)
    windowStart = 0.0;
  const double t = windowStart + rTime;
  // Beyond about 290 million years the seconds no longer fit a date-time.
  if (!std::isfinite(rTime) || std::abs(t) > 9e15)
    return false;
  double whole = std::floor(t);
  double millisecond = std::round((t - whole) * 1e9) / 1e6;
  if (millisecond >= 1000.0) { // rounded up into the next second
    whole += 1.0;
    millisecond = 0.0;
  }
  parts->whole = static_cast<qint64>(whole);
  const qint64 relative = parts->whole - static_cast<qint64>(std::floor(windowStart));
  parts->ofDay = ((relative % 86400) + 86400) % 86400;
  parts->millisecond = millisecond;
  return true;
}

EcgRowTime ecgRowTime(const QDateTime& recordingStart, double rTime, double windowStart) {
  EcgRowTime row;
  EcgRowSeconds parts;
  if (!ecgRowSeconds(rTime, &parts, windowStart)) {
    row.millisecond = kNaN;
    return row;
  }
  row.timeAbs = recordingStart.addSecs(parts.whole);
  row.timeRel = QDateTime(QDate(1970, 1, 2), QTime(0, 0)).addSecs(parts.ofDay);
  row.millisecond = parts.millisecond;
  return row;
}

} // namespace QVornaDataProcessing

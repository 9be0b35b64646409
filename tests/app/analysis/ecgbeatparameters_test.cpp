// The per-beat ECG quantities and row time stamps, against numpy on the same beats
// (make_ecgbeatparameters_reference.py), and what is missing before the P/Q/S/T stage.
#include "analysis/ecgbeatparameters.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>

using QVornaDataProcessing::ecgBeatParameterNames;
using QVornaDataProcessing::ecgBeatParameters;
using QVornaDataProcessing::ecgRowTime;
using vornaTest::kNaN;

namespace {

struct ReferenceBeat {
  double t, ibi, qt, hr, qtc;
  long long whole, ofDay;
  double millisecond;
};
const ReferenceBeat reference[] = {
#include "ecgbeatparameters_reference.inc"
};
constexpr int kBeats = static_cast<int>(std::size(reference));
constexpr double kFs = 4.0; // Hz: a day of ECG stays small

enum Column {
  RT,
  IBI,
  HR,
  TWA,
  PQ,
  QT,
  QTC,
  RWA,
  PON,
  QON,
  RMAX,
  SMIN,
  TMAX,
  TOFF,
  BASELEVEL,
  BASESTART,
  BASEEND
};

vornaData::vornaDataTrace* newTrace(const arma::vec& time, const arma::vec& data) {
  auto* t = new vornaData::vornaDataTrace;
  t->Equidistant = false;
  t->Time = time;
  t->Data = data;
  t->DataCalc = data;
  return t;
}

// The reference beats as the R-wave and P/Q/S/T stages leave them: marks at fixed offsets from
// R, the baseline level 0.01 per beat, an ECG of the sample index / 1000 mV.
class EcgBeatParameters : public ::testing::Test {
protected:
  void SetUp() override {
    arma::vec t(kBeats), ibi(kBeats), qt(kBeats);
    for (int i = 0; i < kBeats; ++i) {
      t(i) = reference[i].t;
      ibi(i) = reference[i].ibi;
      qt(i) = reference[i].qt;
    }
    auto* ecg = new vornaData::vornaDataTrace;
    ecg->SampleRate = kFs;
    ecg->Data = arma::regspace(0.0, 1.0, 90001.0 * kFs) / 1000.0;
    ecg->EventLists.resize(7);
    const double offsets[7] = {0.0, -0.2, -0.05, 0.03, 0.3, -0.2, 0.4}; // s from R, by list
    for (int l = 0; l < 7; ++l) {
      ecg->EventLists[size_t(l)].LinkedTraceIndex = 1;
      for (int i = 0; i < kBeats; ++i) {
        vornaData::vornaEvent e;
        e.EventTime = t(i) + offsets[l];
        if (l == 5) {
          e.EventValueA = t(i) + offsets[6];
          e.EventValueB = 0.01 * i;
        }
        ecg->EventLists[size_t(l)].Events.push_back(e);
      }
    }
    ds.dataTraces = {ecg, newTrace(t, ibi), newTrace(t, 0.1 * t), newTrace(t, qt),
                     newTrace(t, arma::vec(kBeats, arma::fill::value(150.0)))};
  }

  vornaData::vornaDataSet ds;
};

TEST_F(EcgBeatParameters, QuantitiesMatchNumpyOnTheSameBeats) {
  QString error;
  const arma::mat p = ecgBeatParameters(ds, &error);
  ASSERT_EQ(error, QString());
  ASSERT_EQ(p.n_rows, static_cast<arma::uword>(kBeats));
  ASSERT_EQ(p.n_cols, static_cast<arma::uword>(ecgBeatParameterNames().size()));
  EXPECT_EQ(ecgBeatParameterNames().size(), 17);
  const auto near = vornaTest::relTol(1e-12);
  for (int i = 0; i < kBeats; ++i) {
    SCOPED_TRACE(i);
    const ReferenceBeat& b = reference[i];
    const auto r = static_cast<arma::uword>(i);
    EXPECT_TRUE(vornaTest::within(p(r, RT), b.t, near));
    EXPECT_TRUE(vornaTest::within(p(r, IBI), b.ibi, near));
    EXPECT_TRUE(vornaTest::within(p(r, HR), b.hr, near)) << p(r, HR) << " vs " << b.hr;
    EXPECT_TRUE(vornaTest::within(p(r, QTC), b.qtc, near)) << p(r, QTC) << " vs " << b.qtc;
    EXPECT_TRUE(vornaTest::within(p(r, QT), b.qt, near));
    EXPECT_DOUBLE_EQ(p(r, TWA), 0.1 * b.t);
    EXPECT_EQ(p(r, PQ), 150.0);
    EXPECT_DOUBLE_EQ(p(r, PON), b.t - 0.2);
    EXPECT_DOUBLE_EQ(p(r, QON), b.t - 0.05);
    EXPECT_DOUBLE_EQ(p(r, RMAX), b.t);
    EXPECT_DOUBLE_EQ(p(r, SMIN), b.t + 0.03);
    EXPECT_DOUBLE_EQ(p(r, TMAX), b.t + 0.3);
    EXPECT_DOUBLE_EQ(p(r, TOFF), b.t + 0.4);
    EXPECT_DOUBLE_EQ(p(r, BASELEVEL), 0.01 * i);
    EXPECT_DOUBLE_EQ(p(r, BASESTART), b.t - 0.2);
    EXPECT_DOUBLE_EQ(p(r, BASEEND), b.t + 0.4);
    // x at the R sample (truncated) minus the beat's baseline.
    EXPECT_DOUBLE_EQ(p(r, RWA), std::floor(b.t * kFs) / 1000.0 - 0.01 * i);
  }
  // The worked examples of the definitions.
  EXPECT_EQ(p(0, HR), 75.0);
  EXPECT_NEAR(p(0, QTC), 447.2, 0.05);
  EXPECT_TRUE(std::isnan(p(4, HR))) << "an IBI of 0 has no heart rate";
}

TEST_F(EcgBeatParameters, RowTimeStampsMatchNumpy) {
  const QDateTime start(QDate(2024, 3, 5), QTime(10, 0));
  const QDateTime day2(QDate(1970, 1, 2), QTime(0, 0));
  for (const ReferenceBeat& b : reference) {
    SCOPED_TRACE(b.t);
    const auto row = ecgRowTime(start, b.t);
    EXPECT_EQ(start.secsTo(row.timeAbs), b.whole);
    EXPECT_EQ(day2.secsTo(row.timeRel), b.ofDay);
    // Rounded to the nanosecond: numpy's value keeps the noise of the double's last bits.
    EXPECT_TRUE(vornaTest::within(row.millisecond, std::round(b.millisecond * 1e6) / 1e6,
                                  vornaTest::absTol(1e-9)));
  }
  const auto first = ecgRowTime(start, 61.25);
  EXPECT_EQ(first.timeAbs, QDateTime(QDate(2024, 3, 5), QTime(10, 1, 1)));
  EXPECT_EQ(first.timeRel, QDateTime(QDate(1970, 1, 2), QTime(0, 1, 1)));
  EXPECT_EQ(first.millisecond, 250.0);
  const auto late = ecgRowTime(start, 25 * 3600 + 0.5);
  EXPECT_EQ(late.timeAbs, QDateTime(QDate(2024, 3, 6), QTime(11, 0)));
  EXPECT_EQ(late.timeRel, QDateTime(QDate(1970, 1, 2), QTime(1, 0)));
  EXPECT_EQ(late.millisecond, 500.0);
  // A beat in a section read from 12.5 s: its time in the recording, its second in the section
  // (from the section's first whole second) and no noise in the milliseconds.
  const auto late2 = ecgRowTime(start, 61.39, 12.5);
  EXPECT_EQ(late2.timeAbs, QDateTime(QDate(2024, 3, 5), QTime(10, 1, 13)));
  EXPECT_EQ(late2.timeRel, QDateTime(QDate(1970, 1, 2), QTime(0, 1, 1)));
  EXPECT_EQ(late2.millisecond, 890.0);
  EXPECT_EQ(ecgRowTime(start, 61.39).millisecond, 390.0);
  const auto none = ecgRowTime(start, kNaN);
  EXPECT_FALSE(none.timeAbs.isValid());
  EXPECT_TRUE(std::isnan(none.millisecond));
}

TEST_F(EcgBeatParameters, BeforeThePqstStageOnlyTheIntervalsAndRTimesCarryNumbers) {
  for (size_t t = 2; t < ds.dataTraces.size(); ++t)
    delete ds.dataTraces[t];
  ds.dataTraces.resize(2);
  ds.dataTraces[0]->EventLists.resize(1);
  QString error;
  const arma::mat p = ecgBeatParameters(ds, &error);
  ASSERT_EQ(error, QString());
  ASSERT_EQ(p.n_rows, static_cast<arma::uword>(kBeats));
  EXPECT_EQ(p(0, RT), 61.25);
  EXPECT_EQ(p(0, IBI), 800.0);
  EXPECT_EQ(p(0, HR), 75.0);
  // The R time as well: a resumed session reloads its beats from it.
  EXPECT_EQ(p(0, RMAX), 61.25);
  EXPECT_EQ(arma::uvec(arma::find_finite(p.cols(TWA, BASEEND))).n_elem, p.n_rows)
      << "all NaN but the R times";
  EXPECT_EQ(arma::uvec(arma::find_finite(p.col(RMAX))).n_elem, p.n_rows);
}

TEST_F(EcgBeatParameters, ShortListsLeaveNaNAndMissingRWavesAreAnError) {
  // Lists shorter than the beats (the user deleted marks) are never read past their end.
  ds.dataTraces[0]->EventLists[3].Events.resize(2);
  ds.dataTraces[0]->EventLists.resize(5); // no baseline and no T-offset list
  QString error;
  const arma::mat p = ecgBeatParameters(ds, &error);
  ASSERT_EQ(error, QString());
  EXPECT_DOUBLE_EQ(p(1, SMIN), 62.05 + 0.03);
  EXPECT_TRUE(std::isnan(p(2, SMIN)));
  EXPECT_TRUE(std::isnan(p(0, TOFF)));
  EXPECT_TRUE(std::isnan(p(0, BASELEVEL)));
  EXPECT_TRUE(std::isnan(p(0, RWA)));
  EXPECT_DOUBLE_EQ(p(0, TMAX), 61.25 + 0.3);

  ds.dataTraces[0]->EventLists[0].LinkedTraceIndex = 9;
  EXPECT_TRUE(ecgBeatParameters(ds, &error).is_empty());
  EXPECT_FALSE(error.isEmpty());
  ds.dataTraces[0]->EventLists.clear();
  EXPECT_TRUE(ecgBeatParameters(ds, &error).is_empty());
  EXPECT_FALSE(error.isEmpty());
}

// The amplitudes are stored in mV whatever unit the recording gives the ECG channel, so that rows
// of recordings in µV and in mV average alike; the intervals and times are not touched.
TEST_F(EcgBeatParameters, AmplitudesAreInMillivoltsWhateverTheTracesUnit) {
  QString error;
  const arma::mat inMillivolts = ecgBeatParameters(ds, &error);
  ASSERT_EQ(error, QString());
  const struct {
    const char* unit;
    double toMillivolts;
  } cases[] = {{"mV", 1.0},          {"", 1.0},      {"uV", 1e-3}, {"\u00b5V", 1e-3},
               {"\u03bcV ", 1e-3},   {"Volts", 1e3}, {"V", 1e3},   {"microvolts", 1e-3},
               {"microsiemens", 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    ds.dataTraces[0]->Unit = vornaIo::vornaString(QString::fromUtf8(c.unit));
    const arma::mat p = ecgBeatParameters(ds, &error);
    ASSERT_EQ(error, QString());
    ASSERT_EQ(p.n_rows, inMillivolts.n_rows);
    for (int column = 0; column < int(p.n_cols); ++column) {
      SCOPED_TRACE(ecgBeatParameterNames()[column].toStdString());
      const bool amplitude = column == TWA || column == RWA || column == BASELEVEL;
      const arma::vec want =
          inMillivolts.col(arma::uword(column)) * (amplitude ? c.toMillivolts : 1.0);
      EXPECT_TRUE(vornaTest::allClose(arma::vec(p.col(arma::uword(column))), want,
                                      vornaTest::relTol(1e-12)));
    }
  }
}

} // namespace

// The EDA analysis rates whose result rows the save can store: the rule the study page and the
// run's start refuse by is the one the save's millisecond keys follow.
#include "analysis/edaanalysisrate.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <cmath>
#include <vector>

namespace {

using QVornaDataProcessing::edaRateRefusal;
using QVornaDataProcessing::edaRateStorable;
using QVornaDataProcessing::edaRowMillisecond;
using QVornaDataProcessing::edaStoredRate;
using QVornaDataProcessing::edaStoredSample;

// Whether the first `samples` rows at a whole `rate` get the millisecond each sample's own time
// lies in (i x 1000 / rate ms, truncated, counted exactly) and no two the same one; the first
// row that does not, or -1.
long long firstWrongRow(int rate, long long samples) {
  const double step = 1.0 / rate;
  qint64 previous = -1;
  for (long long i = 0; i < samples; ++i) {
    const qint64 ms = edaRowMillisecond(static_cast<quint64>(i), step);
    if (ms != i * 1000 / rate || ms == previous)
      return i;
    previous = ms;
  }
  return -1;
}

// Every whole rate the page's box takes, over ten seconds of rows: up to 1000 Hz each row keeps
// its sample's own millisecond and no two share one; above, two rows of the first second share
// one, which the table refuses.
TEST(EdaAnalysisRate, TheRatesTheRuleLetsThroughAreExactlyThoseWhoseRowsKeepAMillisecondEach) {
  for (int rate = 1; rate <= 3000; ++rate) {
    SCOPED_TRACE(rate);
    const long long wrong = firstWrongRow(rate, 10LL * rate);
    EXPECT_EQ(edaRateStorable(rate), wrong < 0) << "first wrong row " << wrong;
    if (rate > 1000) {
      EXPECT_LT(wrong, rate) << "a duplicate within the first second";
    }
  }
  // 1000 Hz, whose times are most often a rounding step below their millisecond, over more
  // than a day of rows.
  EXPECT_EQ(firstWrongRow(1000, 90'000'000LL), -1);
}

// The milliseconds the save gives `samples` rows at `rate` Hz, from sample `first` on.
std::vector<double> savedKeys(double rate, long long samples, long long first = 0) {
  std::vector<double> keys;
  for (long long i = first; i < first + samples; ++i)
    keys.push_back(static_cast<double>(edaRowMillisecond(static_cast<quint64>(i), 1.0 / rate)));
  return keys;
}

// Every rate the page takes, ten seconds of rows saved: the rate comes back from the rows
// whatever the study's rate says now (the saved one, another one, or 0 with the channel's own
// 2000 Hz), and every row comes back to its own sample. (One interval, the second row's
// millisecond, gave 500 Hz for 400 Hz rows: 2.5 ms stored as 2.)
TEST(EdaAnalysisRate, TheRateAndTheSamplesOfSavedRowsComeBackFromTheirMilliseconds) {
  for (int rate = 1; rate <= 1000; ++rate) {
    SCOPED_TRACE(rate);
    const std::vector<double> keys = savedKeys(rate, 10LL * rate);
    for (const double expected : {double(rate), rate == 16 ? 400.0 : 16.0, 2000.0})
      ASSERT_EQ(edaStoredRate(keys, expected), rate) << "the study's rate " << expected;
    for (std::size_t i = 0; i < keys.size(); ++i)
      ASSERT_EQ(edaStoredSample(keys[i], rate), static_cast<qint64>(i)) << "row " << i;
  }
}

TEST(EdaAnalysisRate, StoredRowsOfEveryKindFindTheirRateOrAreRefused) {
  // Rows of older saves: the millisecond of (t - floor(t)) x 1000 truncated, often the one below
  // a whole millisecond (1.13 s gave 129).
  const auto olderKeys = [](int rate, int samples) {
    std::vector<double> keys;
    const double step = 1.0 / rate;
    for (int i = 0; i < samples; ++i) {
      const double t = i * step;
      keys.push_back(1000.0 * std::floor(t) +
                     static_cast<double>(static_cast<int>((t - std::floor(t)) * 1000.0)));
    }
    return keys;
  };
  const auto part = [](std::vector<double> keys, std::size_t from, std::size_t to) {
    return std::vector<double>(keys.begin() + long(from), keys.begin() + long(to));
  };
  std::vector<double> gap = savedKeys(400, 4000);
  gap.erase(gap.begin() + 100, gap.begin() + 200);
  std::vector<double> twice = savedKeys(250, 2500);
  twice.insert(twice.begin() + 7, twice[7]);
  std::vector<double> early = savedKeys(16, 160);
  early.insert(early.begin(), -62.5);
  const struct {
    const char* what;
    std::vector<double> keys;
    double expected; // the study's rate
    double rate;     // found; 0: refused
  } cases[] = {
      {"older save at 100 Hz", olderKeys(100, 6000), 16, 100},
      {"older save at 250 Hz", olderKeys(250, 2500), 0, 250},
      {"older save at 16 Hz", olderKeys(16, 160), 16, 16},
      {"two rows at 400 Hz, the study's rate", savedKeys(400, 2), 400, 400},
      {"the middle of a 512 Hz save", part(savedKeys(512, 5120), 1000, 3000), 16, 512},
      {"exact times at 16 Hz (62.5 ms)", {0.0, 62.5, 125.0, 187.5, 250.0}, 16, 16},
      {"a gap in 400 Hz rows", gap, 400, 400},
      {"a gap in 400 Hz rows, the study's changed", gap, 16, 400},
      {"16 Hz rows far apart, the study's 16", {0.0, 62.5, 61062.5}, 16, 16},
      {"16 Hz rows far apart, the study's 0: the coarsest grid", {0.0, 62.0, 61062.0}, 0, 16},
      {"a row before the start", early, 0, 16},
      {"a row twice", twice, 250, 0},
      {"two rows in one millisecond", {0.0, 1.0, 1.5}, 16, 0},
      {"one row", {0.0}, 16, 0},
      {"no time between the rows", {5.0, 5.0}, 16, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(edaStoredRate(c.keys, c.expected), c.rate);
  }
  // Older rows come back to their samples too.
  const std::vector<double> older = olderKeys(100, 6000);
  for (std::size_t i = 0; i < older.size(); ++i)
    ASSERT_EQ(edaStoredSample(older[i], 100), static_cast<qint64>(i)) << "row " << i;
  // A row before the start stands for no sample of the recording.
  EXPECT_LT(edaStoredSample(-1.0, 16), 0);
}

TEST(EdaAnalysisRate, TheRefusalNamesTheRateAndTheRatesThatWork) {
  // Above 1000 Hz the rows cannot be stored; below 1 Hz (0 in a file edited by hand) the channel
  // would be resampled to nothing.
  const struct {
    double rate;
    const char* named; // empty: taken
    const char* cannot;
  } cases[] = {{2000, "2000 Hz", "stored"},
               {1024, "1024 Hz", "stored"},
               {1001, "1001 Hz", "stored"},
               {2048.5, "2048.5 Hz", "stored"},
               {1000, "", ""},
               {512.5, "", ""},
               {16, "", ""},
               {1, "", ""},
               {0, "0 Hz", "used"},
               {0.5, "0.5 Hz", "used"},
               {-16, "-16 Hz", "used"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const QString refusal = edaRateRefusal(c.rate);
    if (!*c.named) {
      EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
      continue;
    }
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("The EDA analysis rate ") +
                                   QLatin1String(c.named) + QStringLiteral(" cannot be ") +
                                   QLatin1String(c.cannot)))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith(QStringLiteral("Rates that work: 1 to 1000 Hz.")))
        << refusal.toStdString();
  }
}

} // namespace

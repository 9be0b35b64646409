// The EDA analysis rates whose result rows the save can store: the rule the study page and the
// run's start refuse by is the one the save's millisecond keys follow.
#include "analysis/edaanalysisrate.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

namespace {

using QVornaDataProcessing::edaRateRefusal;
using QVornaDataProcessing::edaRateStorable;
using QVornaDataProcessing::edaRowMillisecond;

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

TEST(EdaAnalysisRate, TheRefusalNamesTheRateAndTheRatesThatWork) {
  const struct {
    double rate;
    const char* named; // empty: taken
  } cases[] = {{2000, "2000 Hz"},
               {1024, "1024 Hz"},
               {1001, "1001 Hz"},
               {2048.5, "2048.5 Hz"},
               {1000, ""},
               {512.5, ""},
               {16, ""},
               {1, ""},
               {0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const QString refusal = edaRateRefusal(c.rate);
    if (!*c.named) {
      EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
      continue;
    }
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("The EDA analysis rate ") +
                                   QLatin1String(c.named) + QStringLiteral(" cannot be stored")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith(QStringLiteral("Rates that work: 1 to 1000 Hz.")))
        << refusal.toStdString();
  }
}

} // namespace

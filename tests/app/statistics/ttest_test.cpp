// The t-tests against scipy.stats (ttest_1samp against 0, ttest_ind with pooled variance,
// ttest_rel) and their permutation p against the exact permutation p of full enumeration, both
// from fixtures/make_ttest_reference.py; the sizes a test refuses; a stopped series; the result
// document's rows.
#include "statistics/qvornarthreaddriver.h"
#include "statistics/ttest.h"
#include "statistics/ttestresultdocument.h"
#include "statsroad.h"
#include "system/random15.h"

#include <gtest/gtest.h>

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextTable>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace ttesttest {

#include "fixtures/ttest_reference.inc"

using namespace QVornaDataProcessing;

TTestSamples samplesOf(const TTestReference& r) {
  return {arma::vec(r.first), arma::vec(r.second)};
}

TEST(TTest, MatchesScipy) {
  for (const TTestReference& r : kTTestReference) {
    SCOPED_TRACE(r.name);
    const TTestResult got = tTest(static_cast<TTestKind>(r.kind), samplesOf(r));
    EXPECT_NEAR(got.meanFirst, r.meanFirst, 1e-12 * (1 + std::abs(r.meanFirst)));
    EXPECT_NEAR(got.meanSecond, r.meanSecond, 1e-12 * (1 + std::abs(r.meanSecond)));
    EXPECT_NEAR(got.t, r.t, 1e-10 * std::abs(r.t));
    EXPECT_EQ(got.df, r.df);
    // Relative: the strong effect's p is near 1e-10.
    EXPECT_NEAR(got.p, r.p, 1e-8 * r.p);
  }
}

// Monte-Carlo p within 5 standard errors of the exact p (and the 1/(N+1) of the count's +1),
// for a fixed series of 20000 relabellings.
TEST(TTest, PermutationPIsTheExactPWithinMonteCarloError) {
  constexpr int kPermutations = 20000;
  for (const TTestReference& r : kTTestReference) {
    SCOPED_TRACE(r.name);
    vornaSys::srandom15(7);
    int steps = 0;
    const std::vector<double> p =
        permutationPValues(static_cast<TTestKind>(r.kind), {samplesOf(r)}, kPermutations,
                           &QVornaRThreadDriver::uniformIndex, [&](int k) {
                             EXPECT_EQ(k, ++steps);
                             return true;
                           });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(steps, kPermutations);
    const double exact = r.exactPermutationP;
    const double error = std::sqrt(exact * (1 - exact) / kPermutations);
    EXPECT_NEAR(p[0], exact, 5 * error + 1.0 / (kPermutations + 1)) << "exact " << exact;
  }
}

// Every test of a series sees the same relabellings: two copies of one test get one p.
TEST(TTest, TestsOfOneSeriesShareTheirRelabellings) {
  const TTestReference& r = kTTestReference[4]; // two samples
  vornaSys::srandom15(11);
  const std::vector<double> p =
      permutationPValues(static_cast<TTestKind>(r.kind), {samplesOf(r), samplesOf(r)}, 500,
                         &QVornaRThreadDriver::uniformIndex, nullptr);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], p[1]);
}

TEST(TTest, AStoppedSeriesGivesNoP) {
  const TTestReference& r = kTTestReference[0];
  const std::vector<double> p =
      permutationPValues(TTestKind::OneSample, {samplesOf(r)}, 1000,
                         &QVornaRThreadDriver::uniformIndex, [](int k) { return k < 3; });
  EXPECT_TRUE(p.empty());
}

TEST(TTest, RefusesSamplesWithoutDegreesOfFreedom) {
  struct Case {
    TTestKind kind;
    arma::vec first, second;
    bool valid;
  };
  const Case cases[] = {{TTestKind::OneSample, {1.0}, {}, false},
                        {TTestKind::OneSample, {1.0, 2.0}, {}, true},
                        {TTestKind::Paired, {1.0, 2.0}, {1.0}, false},
                        {TTestKind::Paired, {1.0}, {2.0}, false},
                        {TTestKind::Paired, {1.0, 2.0}, {2.0, 2.5}, true},
                        {TTestKind::TwoSample, {1.0}, {2.0}, false},
                        {TTestKind::TwoSample, {}, {1.0, 2.0, 3.0}, false},
                        {TTestKind::TwoSample, {1.0}, {2.0, 3.0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.kind) << " " << c.first.n_elem << " " << c.second.n_elem);
    if (c.valid) {
      const TTestResult r = tTest(c.kind, {c.first, c.second});
      EXPECT_FALSE(std::isnan(r.p));
    } else {
      EXPECT_THROW(tTest(c.kind, {c.first, c.second}), std::invalid_argument);
    }
  }
  // A group of one value adds nothing to the pooled variance: 1 against (2, 3) pools 0.5 / 1.
  const TTestResult one = tTest(TTestKind::TwoSample, {arma::vec{1.0}, arma::vec{2.0, 3.0}});
  EXPECT_NEAR(one.t, -1.5 / std::sqrt(0.5 * 1.5), 1e-12);
  EXPECT_EQ(one.df, 1);
}

// One row per cell with the kind's columns, significant p in red, names escaped; an error
// document says only the error.
TEST(TTestResultDocument, HoldsOneRowPerCellWithItsKindsColumns) {
  TTestDocument d;
  d.kind = TTestKind::Paired;
  d.firstSize = 3;
  d.permutations = 100;
  TTestResult a{1.0, 2.0, -7.5, 2, 0.0173};
  TTestResult b{1.0, 1.1, -0.5, 2, 0.66};
  d.rows = {{QStringLiteral("Group1, Pts5-12"), a, 0.25}, {QStringLiteral("G<2>"), b, 0.01}};
  const QString html = tTestResultDocument(d, QString(), QDateTime(QDate(2024, 1, 2), QTime()));
  const QList<vornaTest::statsroad::ResultRow> rows = vornaTest::statsroad::lastResultRows(html);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].name, QStringLiteral("Group1, Pts5-12"));
  EXPECT_EQ(rows[0].values, (std::vector<double>{1.0, 2.0, -7.5, 2, 0.0173, 0.25}));
  EXPECT_EQ(rows[1].name, QStringLiteral("G&lt;2&gt;"));
  EXPECT_TRUE(html.contains(QStringLiteral("paired t-test:")));
  EXPECT_TRUE(html.contains(QStringLiteral("Permutation P")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"signright\"> 0.0173</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"right\"> 0.66</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"signright\"> 0.01</td>")));
  // Every cell of the table keeps its text on one line, with the built-in rules and with a
  // study's style file: a narrow statistics window never breaks a number.
  for (const QString& sheet : {QString(), QStringLiteral(".right { color: #000000; }")}) {
    SCOPED_TRACE(sheet.toStdString());
    QTextDocument shown;
    shown.setHtml(tTestResultDocument(d, sheet, QDateTime(QDate(2024, 1, 2), QTime())));
    QTextTable* table = nullptr;
    for (QTextBlock block = shown.begin(); block.isValid() && !table; block = block.next())
      table = QTextCursor(block).currentTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 3);
    for (int r = 0; r < table->rows(); ++r)
      for (int c = 0; c < table->columns(); ++c)
        EXPECT_TRUE(table->cellAt(r, c).firstCursorPosition().blockFormat().nonBreakableLines())
            << "row " << r << ", column " << c;
  }

  d.kind = TTestKind::OneSample;
  d.permutations = 0;
  const QList<vornaTest::statsroad::ResultRow> one = vornaTest::statsroad::lastResultRows(
      tTestResultDocument(d, QString(), QDateTime::currentDateTime()));
  ASSERT_EQ(one.size(), 2);
  EXPECT_EQ(one[0].values, (std::vector<double>{1.0, -7.5, 2, 0.0173})); // mean, t, df, p

  d.errorMessage = QStringLiteral("no <files>");
  const QString error = tTestResultDocument(d, QString(), QDateTime::currentDateTime());
  EXPECT_TRUE(vornaTest::statsroad::lastResultRows(error).isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("no &lt;files&gt;")));
}

} // namespace ttesttest

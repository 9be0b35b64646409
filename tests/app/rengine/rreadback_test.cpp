// The ANOVA tables read back from R's summary(aov): one table per error stratum with effects,
// every effect carrying its stratum's residual row as error terms, against the tables Rscript
// printed for the same data table (fixtures/make_rengine_fixtures.R). Also the "RviaRserve"
// single ANOVA with its result document, on the same session interface.
#include "rengine/embeddedrsession.h"
#include "statistics/anovaresultdocument.h"
#include "statistics/qvornarthreaddriver.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>

#include <cmath>

namespace rreadbacktest {

using QVornaDataProcessing::AnovaResultTable;
using QVornaDataProcessing::QVornaRThreadDriver;

// One line of a reference table: the stratum number, the effect's name and eight numbers, ten
// words in all.
struct ExpectedRow {
  int stratum = 0;
  QString name;
  double values[8] = {}; // df ss ms f p errorDf errorSs errorMs
};

// Reads the reference rows in file order, which expectTablesEqual relies on. The checks are EXPECT
// because gtest's ASSERT macros need a function returning void. A file that does not open is
// recorded as a failure and yields no rows.
std::vector<ExpectedRow> expectedRows(const char* stem) {
  QFile file(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/") + QLatin1String(stem) +
             QStringLiteral("_tables.txt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << stem;
  std::vector<ExpectedRow> rows;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.isEmpty() || line.startsWith('#'))
      continue;
    // Splitting at single spaces turns a doubled space into an empty word, so the fields must be
    // separated by exactly one.
    const QList<QByteArray> words = line.split(' ');
    EXPECT_EQ(words.size(), 10) << line.toStdString();
    // A line of the wrong length has already been recorded as a failure; skipping it keeps the
    // indexing up to words[9] in range.
    if (words.size() != 10)
      continue;
    ExpectedRow row;
    row.stratum = words[0].toInt();
    row.name = QString::fromUtf8(words[1]);
    for (int v = 0; v < 8; ++v)
      row.values[v] = words[2 + v].toDouble();
    rows.push_back(row);
  }
  return rows;
}

// A driver wired to R in this process, with a between factor G of two groups and its files in a
// temporary folder. The session is declared before the driver, so the driver that points to it is
// destroyed first.
struct ReadBack {
  explicit ReadBack(const char* stem) {
    driver.design = std::make_unique<FactorialDesign>();
    driver.logMutex = &logMutex;
    driver.logLines = &logLines;
    FactorialDesign& d = *driver.design;
    d.DesignFile = QDir(study.path()).filePath(QStringLiteral("RDesign.txt"));
    d.DataFile = QDir(study.path()).filePath(QStringLiteral("RExport.txt"));
    d.ResultFile = QDir(study.path()).filePath(QStringLiteral("qvornastatslog.html"));
    // The run works on its own copy of the fixture, because R changes into the data file's folder
    // and leaves its workspace image there.
    QFile::copy(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/") + QLatin1String(stem) +
                    QStringLiteral("_RExport.txt"),
                d.DataFile);
    d.RPackage = QStringLiteral("base(aov)");
    d.FirstBetweenStatus = true;
    d.FirstBetweenName = QStringLiteral("G");
    d.FirstBetweenNCells = 2;
    d.FirstBetweenGroupNames = QStringList{QStringLiteral("g1"), QStringLiteral("g2")};
    d.NNetBetweenFactors = 1;
    driver.rSession = &r;
  }
  // Adds a within factor of three levels. Call it before the run; without it the design stays
  // between-only.
  void withinA() {
    FactorialDesign& d = *driver.design;
    d.FirstCustomWithinStatus = true;
    d.FirstCustomWithinName = QStringLiteral("A");
    d.FirstCustomWithinNCells = 3;
    d.FirstCustomWithinCellLabels =
        QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")};
    d.NNetWithinFactors = 1;
  }
  QVornaREngine::EmbeddedRSession r;
  QTemporaryDir study;
  QVornaRThreadDriver driver;
  QMutex logMutex;
  QStringList logLines;
};

// Relative 1e-8 on the statistics, absolute on p.
void expectTablesEqual(const QList<AnovaResultTable>& tables, const std::vector<ExpectedRow>& rows,
                       int nTables) {
  // An ASSERT leaves just this function, not the calling test, so a caller that indexes the tables
  // afterwards has to check their number itself.
  ASSERT_EQ(tables.size(), nTables);
  // Runs on across all tables, so the tables together must follow the order of the reference file.
  std::size_t next = 0;
  int stratum = 0;
  for (const AnovaResultTable& t : tables) {
    ASSERT_LT(next, rows.size());
    // The first row of a table sets its stratum. A later row with another number means that
    // effects of two strata ended up in one table.
    stratum = rows[next].stratum;
    for (std::size_t j = 0; j < t.names.size(); ++j, ++next) {
      ASSERT_LT(next, rows.size());
      const ExpectedRow& e = rows[next];
      SCOPED_TRACE(e.name.toStdString());
      EXPECT_EQ(e.stratum, stratum) << "one table per stratum";
      // R's reference names its factors in the model's order, the tables in the design's.
      QStringList shown = QString::fromUtf8(t.names[j]).split(QStringLiteral(" x "));
      // Both names are split and sorted, so a reference GxA and a shown A x G both become A, G. A
      // factor name containing an x would be split here as well, so the fixtures must avoid one.
      QStringList named = e.name.split(QLatin1Char('x'));
      shown.sort();
      named.sort();
      EXPECT_EQ(shown, named);
      // The order must stay that of ExpectedRow::values, as the two arrays are compared by index.
      const double got[8] = {t.df[j], t.ss[j],      t.ms[j],      t.f[j],
                             t.p[j],  t.errorDf[j], t.errorSs[j], t.errorMs[j]};
      for (int v = 0; v < 8; ++v) {
        // Index 4 is p, which may be tiny and so gets a fixed tolerance. The others scale: an
        // expected 250 allows 2.5e-6, while an expected 0 has to be met exactly.
        const double tolerance = v == 4 ? 1e-8 : 1e-8 * std::abs(e.values[v]);
        EXPECT_NEAR(got[v], e.values[v], tolerance) << "column " << v;
      }
    }
    // The loop counts by names alone, so surplus numbers at the end of these lists would go
    // unnoticed without this.
    EXPECT_EQ(t.ss.size(), t.names.size());
    EXPECT_EQ(t.errorMs.size(), t.names.size());
  }
  // Reference rows left over mean that an effect is missing from the tables.
  EXPECT_EQ(next, rows.size());
}

TEST(AnovaReadBack, MixedDesignGivesOneTablePerStratumWithItsResidualTerms) {
  ReadBack h("mixed");
  h.withinA();
  QString message;
  ASSERT_TRUE(h.driver.runANOVAInR(&message)) << message.toStdString();
  expectTablesEqual(h.driver.anovaResultTables, expectedRows("mixed"), 2);
  // The interaction is shown with " x ", without R's padding.
  ASSERT_EQ(h.driver.anovaResultTables.size(), 2);
  EXPECT_EQ(h.driver.anovaResultTables[1].names,
            (std::vector<QByteArray>{QByteArray("A"), QByteArray("A x G")}));
}

TEST(AnovaReadBack, BetweenOnlyDesignHasOneStratumWithoutIndex) {
  ReadBack h("between");
  QString message;
  ASSERT_TRUE(h.driver.runANOVAInR(&message)) << message.toStdString();
  // The script's variables stay in the session after the run, so the number of strata can be asked
  // for directly.
  const auto strata = h.r.evaluate("LengthS");
  ASSERT_TRUE(strata);
  EXPECT_EQ(strata->integerAt(0), 1);
  expectTablesEqual(h.driver.anovaResultTables, expectedRows("between"), 1);
}

// The backend "RviaRserve": the document holds R's rows, and the request ends finished once.
TEST(AnovaReadBack, TheRserveBackendsSingleAnovaAppendsRsTables) {
  ReadBack h("mixed");
  h.withinA();
  h.driver.design->StatisticsBackend = QStringLiteral("RviaRserve");
  int finished = 0;
  int canceled = 0;
  // Connected without a receiver object, the lambdas run directly in the emitting thread.
  QObject::connect(&h.driver, &QVornaRThreadDriver::anovaFinished, [&] { ++finished; });
  QObject::connect(&h.driver, &QVornaRThreadDriver::anovaCanceled, [&] { ++canceled; });
  QString message;
  // Starts as true so that the check below proves the call has written it.
  bool stopped = true;
  ASSERT_TRUE(h.driver.runSingleANOVAOnRBackend(&message, &stopped)) << message.toStdString();
  EXPECT_FALSE(stopped);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(canceled, 0);
  QFile file(h.driver.design->ResultFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString document = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(document.contains(QStringLiteral("calculated in R (package: base(aov))")));
  // Three effects in two tables: G in the between stratum, A and A x G in the within stratum. The
  // residual rows get no line of their own.
  EXPECT_EQ(document.count(QStringLiteral("<tr> <td class=\"left\"> ")), 3);
  EXPECT_TRUE(document.contains(QStringLiteral("<td class=\"left\"> A x G</td>")));

  // A failing script still writes its document: the error, and the request is finished.
  h.driver.design->DataFile = QStringLiteral("/no/such/RExport.txt");
  // The return value is true although the script failed: the request was dealt with, and the
  // failure is found in the document.
  ASSERT_TRUE(h.driver.runSingleANOVAOnRBackend(&message, &stopped));
  EXPECT_EQ(finished, 2);
  // The file is still open and was read to its end. Going back to the start gives the first
  // document together with what the second run appended.
  file.seek(0);
  const QString both = QString::fromUtf8(file.readAll());
  // The statement and R's reason for refusing it.
  EXPECT_TRUE(both.contains(QStringLiteral("<p class=\"signboldleft\">error evaluating "
                                           "R-command:setwd(&quot;/no/such&quot;); - Error in "
                                           "setwd(&quot;/no/such&quot;)")))
      << both.right(300).toStdString();
  // The error paragraph is the last content, and the document is still closed properly after it.
  EXPECT_TRUE(both.endsWith(QStringLiteral("cannot change working directory</p></body></html>")))
      << both.right(300).toStdString();
}

} // namespace rreadbacktest

// The result tables of a mixed design (2 groups x 6 subjects, one within factor of 3 levels) run
// through the program's engines, row by row against R's summary(aov(dv ~ G*A +
// Error(subject/A))) on the same data table (committed R script and values).
#include "anovacases.h"
#include "statistics/anovaresultdocument.h"
#include "statistics/dataframe.h"
#include "statistics/statsgraphs.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <map>

// Named: the unity build joins this file with the other tests of the folder.
namespace anovaresulttablesrtest {

using namespace QVornaDataProcessing;

QStringList fixtureLines(const char* name) {
  QFile file(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name;
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  lines.removeAll(QString());
  return lines;
}

TEST(AnovaResultTables, MixedDesignEqualsRsAov) {
  constexpr int kSubjects = 12;
  constexpr int kLevels = 3;
  QStringList data = fixtureLines("anovatables_data.txt");
  ASSERT_EQ(data.takeFirst(), QStringLiteral("subject G A dv"));
  ASSERT_EQ(data.size(), kSubjects * kLevels);
  std::vector<int> groups(kSubjects, 0);
  QList<arma::Mat<double>> cells(kSubjects * kLevels, arma::Mat<double>(1, 1));
  for (const QString& line : data) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(words.size(), 4) << line.toStdString();
    const int subject = words[0].toInt() - 1;
    const int level = words[2].toInt() - 1;
    groups[static_cast<std::size_t>(subject)] = words[1].toInt();
    cells[level * kSubjects + subject](0, 0) = words[3].toDouble();
  }

  QVornaRThreadDriver driver;
  driver.design =
      std::make_unique<FactorialDesign>(vornaTest::anovaDesign({kLevels}, {groups}, kSubjects));
  driver.cellMatrices = cells;
  QString message;
  bool canceled = false;
  ASSERT_TRUE(driver.calcRepeatedMeasuresANOVA(&message, &canceled, 0, -1))
      << message.toStdString();
  const QList<AnovaResultTable> tables =
      collectANOVAResultTables(driver.withinFactors, driver.betweenFactors, driver.effectStatistics,
                               driver.effectFactorNumbers);

  // The program's rows by name: main effects, then the interaction.
  std::map<QByteArray, std::vector<double>> rows;
  QList<QByteArray> order;
  for (const AnovaResultTable& t : tables)
    for (std::size_t i = 0; i < t.names.size(); ++i) {
      order << t.names[i];
      rows[t.names[i]] = {t.ss[i],      t.df[i],      t.ms[i], t.errorSs[i],
                          t.errorDf[i], t.errorMs[i], t.f[i],  t.p[i]};
    }
  EXPECT_EQ(order, (QList<QByteArray>{"A", "G1", "A x G1"}));
  const QStringList reference = fixtureLines("anovatables_reference.txt");
  ASSERT_EQ(reference.size(), 3);
  const char* columns[] = {"SS", "Df", "MS", "ErrorSS", "ErrorDf", "ErrorMS", "F", "p"};
  for (const QString& line : reference) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(words.size(), 9);
    // The reference file joins interactions as file names do; the tables as R's tables do.
    const auto found =
        rows.find(QString(words[0]).replace(QStringLiteral("-x-"), QStringLiteral(" x ")).toUtf8());
    ASSERT_NE(found, rows.end()) << words[0].toStdString();
    for (int k = 0; k < 8; ++k) {
      const double want = words[k + 1].toDouble();
      const double tolerance = k == 7 ? 1e-8 : 1e-8 * std::max(1.0, std::abs(want));
      EXPECT_NEAR(found->second[static_cast<std::size_t>(k)], want, tolerance)
          << words[0].toStdString() << ' ' << columns[k];
    }
  }
}

// The standard within factors carry the names of the design's fields and data table, which the R
// engine's model uses too: the program's tables read as R's ("sensorgroup x condition", R's
// "sensorgroup:condition" as the program shows it), and the graphs after the program's ANOVA
// find the table's columns and label their levels.
TEST(AnovaResultTables, StandardFactorsAreNamedAsTheDataTableAndTheREngineNameThem) {
  constexpr int kSubjects = 4;
  FactorialDesign design = vornaTest::anovaDesign({2}, {}, kSubjects);
  design.FirstCustomWithinName = QStringLiteral("condition");
  design.SensorGroupsStatus = true;
  design.NSensorGroups = 3;
  design.SensorGroupLabels = {"left", "mid", "right"};
  design.NNetWithinFactors = 2;
  design.NWithinCells = 6;
  const struct {
    bool intervals;
    std::vector<std::vector<QByteArray>> names;
  } cases[] = {{false, {{"sensorgroup", "condition"}, {"sensorgroup x condition"}}},
               {true,
                {{"sensorgroup", "interval", "condition"},
                 {"sensorgroup x interval", "sensorgroup x condition", "interval x condition"},
                 {"sensorgroup x interval x condition"}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intervals);
    FactorialDesign d = design;
    if (c.intervals) {
      d.IntervalsStatus = true;
      d.NIntervals = 2;
      d.IntervalLabels = {"early", "late"};
      d.NNetWithinFactors = 3;
      d.NWithinCells = 12;
    }
    QVornaRThreadDriver driver;
    driver.design = std::make_unique<FactorialDesign>(d);
    for (int i = 0; i < d.NWithinCells * kSubjects; ++i)
      driver.cellMatrices << arma::Mat<double>(1, 1, arma::fill::value(std::sin(i * 1.7)));
    QString message;
    bool canceled = false;
    ASSERT_TRUE(driver.calcRepeatedMeasuresANOVA(&message, &canceled, 0, -1))
        << message.toStdString();
    const QList<AnovaResultTable> tables =
        collectANOVAResultTables(driver.withinFactors, driver.betweenFactors,
                                 driver.effectStatistics, driver.effectFactorNumbers);
    ASSERT_EQ(static_cast<std::size_t>(tables.size()), c.names.size());
    for (std::size_t o = 0; o < c.names.size(); ++o)
      EXPECT_EQ(tables[static_cast<qsizetype>(o)].names, c.names[o]) << o;

    // The design's data table, as the value export writes its header.
    DataFrame frame;
    frame.columnNames = {"file", "subject", "interval", "sensorgroup", "condition", "dv"};
    frame.values = {{1, 1, 1, 1, 1, 0.5}, {2, 1, 2, 3, 2, 0.7}};
    labelFactorLevels(frame, driver.betweenFactors, driver.withinFactors);
    ASSERT_EQ(frame.columnLevels.size(), 5);
    EXPECT_EQ(frame.columnLevels[3], QStringList({"left", "mid", "right"}));
    if (c.intervals) {
      EXPECT_EQ(frame.columnLevels[2], QStringList({"early", "late"}));
    }
  }
}

} // namespace anovaresulttablesrtest

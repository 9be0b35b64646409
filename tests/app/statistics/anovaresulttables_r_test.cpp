// The result tables of a mixed design (2 groups x 6 subjects, one within factor of 3 levels) run
// through the program's engines, row by row against R's summary(aov(dv ~ G*A +
// Error(subject/A))) on the same data table (committed R script and values).
#include "anovacases.h"
#include "statistics/anovaresultdocument.h"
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
  EXPECT_EQ(order, (QList<QByteArray>{"A", "G1", "A-x-G1"}));
  const QStringList reference = fixtureLines("anovatables_reference.txt");
  ASSERT_EQ(reference.size(), 3);
  const char* columns[] = {"SS", "Df", "MS", "ErrorSS", "ErrorDf", "ErrorMS", "F", "p"};
  for (const QString& line : reference) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(words.size(), 9);
    const auto found = rows.find(words[0].toUtf8());
    ASSERT_NE(found, rows.end()) << words[0].toStdString();
    for (int k = 0; k < 8; ++k) {
      const double want = words[k + 1].toDouble();
      const double tolerance = k == 7 ? 1e-8 : 1e-8 * std::max(1.0, std::abs(want));
      EXPECT_NEAR(found->second[static_cast<std::size_t>(k)], want, tolerance)
          << words[0].toStdString() << ' ' << columns[k];
    }
  }
}

} // namespace anovaresulttablesrtest

// The permutation road as a user walks it, offscreen: eight coded averages of four subjects x two
// conditions (ABC00101.at1.ar ...) written by the program's average writer and opened through
// File > Open, Tools > ANOVA with permutations over all sensors and points, 50 runs asked and
// "permute only conditions within subjects" ticked. Four subjects have only 16 exchanges of
// their two conditions: the series runs each of them once, the observed data first, and every
// map is the F of one of them by the closed form; the log names the choice, the exchanges and the
// runs, and the run ends with its folder, the observed run's files and a box; the stored design
// keeps the choice.
#include "designfilekeys.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornalogger.h"
#include "formats/drimsaverage.h"
#include "shell/userdialogs.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <vector>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadpermutationtest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

constexpr int kFourSubjects = 4;
constexpr int kExchanges = 16; // 2! orders of the two conditions for each of four subjects
constexpr int kRunsAsked = 50;

// Subject s in condition c: the road's 4 channels x 20 points, every value its own (eighths,
// exact in single precision), condition 2 a little higher at Fz and Cz.
arma::Mat<double> codedData(int subject, int condition) {
  arma::Mat<double> data(kChannels, kPoints);
  for (arma::uword ch = 0; ch < data.n_rows; ++ch)
    for (arma::uword t = 0; t < data.n_cols; ++t) {
      const int k = static_cast<int>(((subject * 7 + condition * 13 + static_cast<int>(ch) * 5 +
                                       static_cast<int>(t) * 3 + subject * condition * 11) *
                                      37) %
                                     101);
      data(ch, t) = k / 8.0 + (condition == 1 && ch < 2 ? 1.5 : 0.0);
    }
  return data;
}

// The subjects x conditions table at one point with subject s's conditions swapped where
// `swapped` has bit s.
arma::Mat<double> exchangedTable(arma::uword row, arma::uword column, unsigned swapped) {
  arma::Mat<double> x(kFourSubjects, kConditions);
  for (int s = 0; s < kFourSubjects; ++s)
    for (int c = 0; c < kConditions; ++c)
      x(s, c) = codedData(s, (swapped >> s) & 1u ? 1 - c : c)(row, column);
  return x;
}

// The F map of one exchange by the closed form.
arma::Mat<double> exchangedFMap(unsigned swapped) {
  arma::Mat<double> f(kChannels, kPoints);
  for (arma::uword r = 0; r < f.n_rows; ++r)
    for (arma::uword c = 0; c < f.n_cols; ++c)
      f(r, c) = oneWayRm(exchangedTable(r, c, swapped)).f;
  return f;
}

bool sameMap(const arma::Mat<double>& a, const arma::Mat<double>& b) {
  return a.n_rows == b.n_rows && a.n_cols == b.n_cols && arma::approx_equal(a, b, "reldiff", 1e-5);
}

class StatsRoadPermutation : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    readTheOpenedDataSets();
    // The eight coded averages, subject by subject as a user lists them.
    coded.clear();
    for (int s = 0; s < kFourSubjects; ++s)
      for (int c = 0; c < kConditions; ++c) {
        const QString path = QDir(folder).filePath(codedName(s, c));
        const vornaIo::vornaString error = vornaFileTypes::SaveDrimsAvgFile(
            vornaIo::vornaString(path), codedData(s, c), kChannels, kPoints,
            arma::Col<double>(kChannels, arma::fill::ones), arma::Mat<double>(1, kChannels), 500.0f,
            arma::Col<double>{1}, arma::Col<double>{1}, 1, 1, kTriggerPoint, 0, 0, 0, 0, {});
        ASSERT_TRUE(error.narrow.empty()) << path.toStdString();
        coded << path;
      }
    ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(coded, boxes.texts));
    ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  }

  // The F map of run `run` (from 1); empty when it cannot be read.
  arma::Mat<double> runFMap(int run) const {
    arma::Mat<double> data;
    const QString path =
        QDir(studyFile("stats"))
            .filePath(
                QStringLiteral("STATS-%1/condition-F.at.ar").arg(run, 4, 10, QLatin1Char('0')));
    if (!readAverageFile(path, &data))
      data.reset();
    return data;
  }

  QStringList coded;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

TEST_F(StatsRoadPermutation, WithinSubjectsEveryExchangeIsRunOnceAndTheRunEndsSayingWhere) {
  window->actionRunANOVAWithPermutations->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->AllSensorsAndTimePointRadio->click();
  dialog->NSubjectsSpin->setValue(kFourSubjects);
  enterTheConditionFactor(*dialog);
  dialog->vornaBackendRadio->setChecked(true);
  dialog->NPermSpin->setValue(kRunsAsked);
  ASSERT_TRUE(dialog->calcPermutationTestCheck->isChecked());
  dialog->permuteOnlyConditionsCheck->click();
  ASSERT_TRUE(dialog->permuteOnlyConditionsCheck->isChecked());
  dialog->baselineGroup->setChecked(false);
  const StatisticsEnd end = runTheStatistics(*dialog, *dialog->runAnovaButton, 120000, true);
  ASSERT_TRUE(end.ended) << boxes.texts.join('\n').toStdString();
  ASSERT_TRUE(end.threadEnded);
  // The log dock breaks long lines at a blank (the next line begins with it): joined again.
  const QString text = log().replace(QStringLiteral("</span><br><span> "), QStringLiteral(" "));

  // Every exchange once: 16 runs of the 50 asked, the observed data first.
  const QDir stats(studyFile("stats"));
  const QStringList runs = stats.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  ASSERT_EQ(runs.size(), kExchanges) << text.toStdString();
  EXPECT_EQ(runs.last(), QStringLiteral("STATS-0016"));
  // The progress counts to the runs made, not to the 50 asked.
  EXPECT_EQ(window->QVLog->logProgressBar->maximum(), kExchanges);
  std::vector<arma::Mat<double>> exchanged;
  for (unsigned e = 0; e < kExchanges; ++e)
    exchanged.push_back(exchangedFMap(e));
  std::vector<arma::Mat<double>> maps;
  for (int k = 1; k <= kExchanges; ++k) {
    maps.push_back(runFMap(k));
    ASSERT_EQ(maps.back().n_elem, static_cast<arma::uword>(kChannels * kPoints)) << k;
  }
  EXPECT_TRUE(sameMap(maps.front(), exchanged.front()));
  for (int k = 2; k <= kExchanges; ++k) {
    SCOPED_TRACE("run " + std::to_string(k));
    EXPECT_TRUE(std::any_of(exchanged.begin(), exchanged.end(), [&](const arma::Mat<double>& e) {
      return sameMap(maps[static_cast<std::size_t>(k - 1)], e);
    }));
  }
  // Swapping every subject gives the same F: each map comes about as often among the runs as
  // among the exchanges (twice), so no exchange is missing or repeated.
  for (unsigned e = 0; e < kExchanges; ++e) {
    SCOPED_TRACE("exchange " + std::to_string(e));
    const auto among = [&](const std::vector<arma::Mat<double>>& list) {
      return std::count_if(list.begin(), list.end(),
                           [&](const arma::Mat<double>& m) { return sameMap(m, exchanged[e]); });
    };
    EXPECT_EQ(among(maps), among(exchanged));
  }

  // The log names the choice, the exchanges and the runs, and the end with the files.
  EXPECT_TRUE(text.contains(QStringLiteral("permute only conditions within subjects")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(
      QStringLiteral("only 16 distinct exchanges of conditions within subjects exist")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("16 runs: the observed data and 15 permutations")));
  const QString statsFolder = QDir::cleanPath(stats.path());
  EXPECT_TRUE(text.contains(QStringLiteral("pointwise ANOVA with permutations ended after 16 "
                                           "runs: the observed data and 15 permutations, written "
                                           "to ") +
                            statsFolder))
      << text.toStdString();
  const QStringList named = filesNamedIn(text, folder);
  for (const char* file : {"STATS-0001/condition-F.at.ar", "STATS-0001/condition-p(F).at.ar"})
    EXPECT_TRUE(named.contains(QDir(statsFolder).filePath(QLatin1String(file))))
        << file << "\n"
        << named.join('\n').toStdString();
  // The end is shown: one box, no other.
  EXPECT_TRUE(boxesBesidesTheSeriesEnd(boxes.texts).isEmpty())
      << boxes.texts.join('\n').toStdString();
  ASSERT_EQ(boxes.texts.filter(kSeriesEndBox).size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts.filter(kSeriesEndBox)
                  .front()
                  .contains(QStringLiteral("16 runs: the observed data and 15 permutations")));

  // The design the run stored keeps the choice.
  const QString designFile = dialog->factorialDesign.DesignFile;
  ASSERT_FALSE(designFile.isEmpty());
  EXPECT_EQ(vornaTest::rawGroup(designFile, QStringLiteral("FactorialDesign"))
                .value(QStringLiteral("PermuteOnlyConditionsStatus")),
            QStringLiteral("true"));

  // The cluster level on these runs: the observed data and every subject swapped give the same
  // map, so no cluster can have a p below 2/16, and the runs are counted as the series made them.
  QVornaCalculateDialog* cluster = openTheClusterLevel(
      *window, boxes.texts, stats.filePath(QStringLiteral("STATS-0001/condition-F.at.ar")));
  ASSERT_FALSE(HasFailure());
  cluster->IOIGroup->setChecked(false);
  // At 0.05 no count of runs can do on four subjects: the refusal says so before the run.
  cluster->alpha2Spin->setValue(0.05);
  cluster->findClustersButton->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(cluster->calculatorThread.isRunning());
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].contains("the smallest p they can give is 2/16 = 0.125."))
      << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].contains("A p below 0.05 needs at least 6 subjects."))
      << boxes.texts[0].toStdString();
  boxes.texts.clear();
  cluster->alpha2Spin->setValue(0.2);
  cluster->findClustersButton->click();
  ASSERT_TRUE(waitFor([&] { return cluster->calculatorThread.isFinished(); }, 60000));
  ASSERT_TRUE(waitFor([&] { return window->actionRunCalculation->isEnabled(); }));
  QCoreApplication::processEvents();
  const QDir first(stats.filePath(QStringLiteral("STATS-0001")));
  const QStringList clusterFolders = first.entryList({QStringLiteral("Cm-*")}, QDir::Dirs);
  ASSERT_EQ(clusterFolders.size(), 1) << log().toStdString();
  const QDir clusterFolder(first.filePath(clusterFolders[0]));
  const QStringList reports = clusterFolder.entryList({QStringLiteral("*.log")}, QDir::Files);
  ASSERT_EQ(reports.size(), 1);
  const QString report = readText(clusterFolder.filePath(reports[0]));
  EXPECT_TRUE(report.contains(QStringLiteral("16 runs: the observed data and 15 permutations")))
      << report.toStdString();
  static const QRegularExpression pValue(QStringLiteral("; p: ([0-9.]+)"));
  int clusters = 0;
  for (auto match = pValue.globalMatch(report); match.hasNext(); ++clusters)
    EXPECT_GE(match.next().captured(1).toDouble(), 2.0 / kExchanges - 1e-9) << report.toStdString();
  EXPECT_GT(clusters, 0) << report.toStdString();
}

// An earlier, longer series in the study with the cluster level's folder in its first run: the
// new series names the folders it replaces before it starts. Cancel starts nothing and keeps
// them; OK removes them, so that the new series stands alone, without the old cluster folder.
TEST_F(StatsRoadPermutation, ASecondSeriesNamesTheFoldersItReplacesAndLeavesNoneOfTheOld) {
  const QDir stats(studyFile("stats"));
  for (int k = 1; k <= 20; ++k)
    ASSERT_TRUE(stats.mkpath(QStringLiteral("STATS-%1").arg(k, 4, 10, QLatin1Char('0'))));
  const QString oldCluster = stats.filePath("STATS-0001/Cm-condition-F.at.ar-PS95-PC80-T-8-30");
  ASSERT_TRUE(QDir().mkpath(oldCluster));
  const auto runTheSeries = [&] {
    window->actionRunANOVAWithPermutations->trigger();
    QVornaCalculateDialog* dialog = window->calculateDialog;
    EXPECT_TRUE(dialog->isVisible());
    if (!dialog->AllSensorsAndTimePointRadio->isChecked())
      dialog->AllSensorsAndTimePointRadio->click();
    dialog->NSubjectsSpin->setValue(kFourSubjects);
    enterTheConditionFactor(*dialog);
    dialog->vornaBackendRadio->setChecked(true);
    dialog->NPermSpin->setValue(kRunsAsked);
    if (!dialog->permuteOnlyConditionsCheck->isChecked())
      dialog->permuteOnlyConditionsCheck->click();
    dialog->baselineGroup->setChecked(false);
    return runTheStatistics(*dialog, *dialog->runAnovaButton, 120000, true);
  };
  const QString question = QDir::toNativeSeparators(QDir::cleanPath(stats.path())) +
                           " holds the 20 folders STATS-0001 to STATS-0020 from an earlier "
                           "permutation series. The new series replaces them: they are removed "
                           "with everything in them (the cluster-level results too) before it "
                           "starts. Replace them?";

  // The boxes answered with `answer`, their texts in `asked`.
  QMessageBox::StandardButton answer = QMessageBox::Cancel;
  QStringList asked;
  const QVornaUi::Responder previous = QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        asked << text;
        return answer;
      });
  const StatisticsEnd kept = runTheSeries();
  EXPECT_TRUE(kept.canceled);
  EXPECT_EQ(asked, QStringList{question}) << asked.join('\n').toStdString();
  EXPECT_TRUE(QFileInfo::exists(oldCluster));
  EXPECT_TRUE(stats.exists("STATS-0020"));
  EXPECT_TRUE(runFMap(1).is_empty()); // nothing written
  EXPECT_TRUE(log().contains("the permutation series was not started.")) << log().toStdString();

  asked.clear();
  answer = QMessageBox::Ok;
  const StatisticsEnd end = runTheSeries();
  QVornaUi::setResponder(previous);
  ASSERT_TRUE(end.ended) << asked.join('\n').toStdString();
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(asked.front(), question);
  const QStringList runs = stats.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  EXPECT_EQ(runs.size(), kExchanges) << runs.join(' ').toStdString();
  EXPECT_EQ(runs.value(runs.size() - 1), QStringLiteral("STATS-0016"));
  EXPECT_FALSE(QFileInfo::exists(oldCluster));
  EXPECT_EQ(runFMap(1).n_elem, static_cast<arma::uword>(kChannels * kPoints));
}

} // namespace statsroadpermutationtest

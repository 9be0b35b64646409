// The statistics road on the six averages named by the study's naming rule (ABC00201.at1.ar:
// subject 2, condition 1) and opened through File > Open in another order each time: subject by
// subject, the order of a user who opened them as they came (s3c1, s1c2, s2c1, s3c2, s1c1, s2c2),
// and two more shuffles. Whatever the order, Tools > ANOVA (one sensor group, one interval, the
// program's engine), Tools > ANOVA over every sensor and time point, and Tools > t-Test of the
// pairs give the result of the subjects' own conditions, as the closed forms of the known values
// do, and the "Files of the design" list names each file's subject and condition. Opened files
// whose conditions differ between the subjects are refused, with the files named.
#include "data/dataset.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "document/qvornadoc.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

#include <cmath>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadordertest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

using Made = std::vector<std::pair<int, int>>; // (subject, condition) per opened file, 0-based

struct Order {
  const char* name;
  Made made;
};

// gtest's name of a case in its messages.
void PrintTo(const Order& order, std::ostream* out) { *out << order.name; }

const Order kOrders[] = {
    {"SubjectBySubject", subjectMajor()},
    {"AsTheyCame", {{2, 0}, {0, 1}, {1, 0}, {2, 1}, {0, 0}, {1, 1}}},
    {"Shuffled", {{1, 1}, {2, 0}, {0, 1}, {0, 0}, {2, 1}, {1, 0}}},
    {"SecondConditionFirst", {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}},
};

double mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v)
    s += x;
  return s / static_cast<double>(v.size());
}

// The paired t of the known means, condition 1 minus condition 2, subject by subject.
double knownPairedT() {
  std::vector<double> d;
  for (int s = 0; s < kSubjects; ++s)
    d.push_back(knownMean(s, 0) - knownMean(s, 1));
  const double m = mean(d);
  double ss = 0;
  for (double x : d)
    ss += (x - m) * (x - m);
  return m / std::sqrt(ss / (kSubjects - 1) / kSubjects);
}

class OpenedInOrder : public AveragesWindow {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(openTheRoad()); }

  // File > Open of the coded averages in the order `made`, as a user opens them, beside each the
  // sensor configuration its averaging left; the calculations read the opened data sets.
  void openInOrder(const Made& made) {
    QStringList paths;
    for (const auto& [s, c] : made)
      paths << QDir(folder).filePath(codedName(s, c));
    openInOrder(made, paths);
  }
  // The same with the files named `paths`.
  void openInOrder(const Made& made, const QStringList& paths) {
    for (qsizetype k = 0; k < paths.size(); ++k) {
      const auto [s, c] = made[static_cast<std::size_t>(k)];
      ASSERT_TRUE(writeAverage(paths[k], s, c)) << paths[k].toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(paths, boxes.texts));
    ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    // The opening gave the docks the averages' own state: the group and the interval again.
    setTheDocksGroupAndInterval();
    readTheOpenedDataSets();
    exportForTheDesign();
    opened = made;
  }

  // The design of the road: 3 subjects, one custom within factor "condition" (c1 c2), the
  // program's engine; over the group and the interval, or over every sensor and time point. The
  // page's baseline, which the opening of the averages ticked, unticked: the values as they are.
  void enterDesign(bool pointwise) {
    QVornaCalculateDialog* dialog = window->calculateDialog;
    if (pointwise) {
      dialog->AllSensorsAndTimePointRadio->click();
      dialog->NSubjectsSpin->setValue(kSubjects);
      enterTheConditionFactor(*dialog);
      dialog->vornaBackendRadio->setChecked(true);
    } else {
      enterTheGroupAndIntervalDesign(*dialog, kSubjects);
    }
    dialog->baselineGroup->setChecked(false);
  }

  // Clicks `run` and waits for the statistics request's end; true when it finished with its
  // document.
  bool runAndWait(QAbstractButton* run) {
    // A box ends the request before it starts.
    const StatisticsEnd end = runTheStatistics(*window->calculateDialog, *run, 120000, true,
                                               [&] { return !boxes.texts.isEmpty(); });
    EXPECT_TRUE(end.ended) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(end.threadEnded);
    endedWithoutDocument = end.canceled;
    return end.finished;
  }

  // Tools > ANOVA with the design entered, "Run ANOVA".
  bool runAnova(bool pointwise) {
    window->OnANOVA();
    QVornaCalculateDialog* dialog = window->calculateDialog;
    EXPECT_TRUE(dialog->isVisible());
    enterDesign(pointwise);
    return runAndWait(dialog->runAnovaButton);
  }

  // The "Files of the design" list: every opened file with the subject of its code and the cell
  // of its condition.
  void expectTheFilesOfTheDesign() const {
    const QTreeWidget* tree = window->calculateDialog->designFilesTree;
    ASSERT_EQ(tree->topLevelItemCount(), static_cast<int>(opened.size()));
    for (int k = 0; k < tree->topLevelItemCount(); ++k) {
      const auto [s, c] = opened[static_cast<std::size_t>(k)];
      const QTreeWidgetItem* row = tree->topLevelItem(k);
      SCOPED_TRACE(row->text(0).toStdString());
      EXPECT_EQ(row->text(0), codedName(s, c));
      EXPECT_TRUE(row->text(1).endsWith(QStringLiteral(" (00%1)").arg(s + 1)))
          << row->text(1).toStdString();
      EXPECT_EQ(row->text(2), QStringLiteral("%1: condition = c%1").arg(c + 1));
    }
  }

  Made opened;
  // The request ended without a result document (as the pointwise ANOVA's maps do).
  bool endedWithoutDocument = false;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

class StatsRoadOrder : public OpenedInOrder, public ::testing::WithParamInterface<Order> {};
class StatsRoadOrderRefused : public OpenedInOrder {};

// The group-and-interval ANOVA: the "condition" row of the result document is the closed form's
// of the known means (SS, error SS, df, F, p), the list pairs each file with its own subject and
// condition, and so does the design's data file.
TEST_P(StatsRoadOrder, TheAnovaOfTheGroupAndIntervalIsTheSubjectsOwn) {
  ASSERT_NO_FATAL_FAILURE(openInOrder(GetParam().made));
  const bool finished = runAnova(false);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  ASSERT_TRUE(finished) << log().toStdString();
  expectTheFilesOfTheDesign();

  ASSERT_NO_FATAL_FAILURE(expectTheConditionRow(readText(studyFile("qvornastatslog.html")),
                                                oneWayRm(knownTable()), 1e-5));

  // The design's data file the ANOVA read: each row the file of its subject and condition, with
  // that file's mean; one subject number per code.
  const QStringList lines = dataLines(studyFile("RExport.txt"));
  ASSERT_EQ(lines.size(), 1 + kSubjects * kConditions);
  EXPECT_EQ(lines[0], QStringLiteral("file\tsubject\tinterval\tsensorgroup\tcondition\tdv"));
  std::map<int, QString> subjectOfCode;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].toStdString());
    const QStringList f = lines[i].split(QLatin1Char('\t'));
    ASSERT_EQ(f.size(), 6);
    const int s = f[0].mid(3, 3).toInt() - 1;
    const int c =
        f[0].section(QStringLiteral(".at"), 1).section(QLatin1Char('.'), 0, 0).toInt() - 1;
    ASSERT_EQ(f[0], codedName(s, c));
    EXPECT_EQ(f[4], QString::number(c + 1));
    EXPECT_DOUBLE_EQ(f[5].toDouble(), knownMean(s, c));
    const auto [known, added] = subjectOfCode.emplace(s, f[1]);
    EXPECT_EQ(known->second, f[1]);
  }
  QSet<QString> subjects;
  for (const auto& [code, subject] : subjectOfCode)
    subjects.insert(subject);
  EXPECT_EQ(subjects.size(), kSubjects);
}

// Tools > Averages by the factorial design: the "Files of the design" list places every file
// by its code and condition, as the averaging does, whatever the order they were opened in.
TEST_P(StatsRoadOrder, TheAveragesByTheDesignListTheFilesByTheirCodes) {
  ASSERT_NO_FATAL_FAILURE(openInOrder(GetParam().made));
  ASSERT_TRUE(window->actionERPERFAverages->isEnabled());
  window->actionERPERFAverages->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->averagesGroup->setChecked(true);
  dialog->calcAverageByFactorialDesignRadio->click();
  // The list follows the subject count, typed last, and the tab coming into view.
  enterTheConditionFactor(*dialog);
  dialog->NSubjectsSpin->setValue(kSubjects);
  dialog->calculateTabWidget->setCurrentWidget(dialog->factorialDesignTab);
  QCoreApplication::processEvents();
  expectTheFilesOfTheDesign();
  dialog->cancelValueExportButton->click();
}

// The ANOVA over every sensor and time point: the F map holds at every point the closed-form F
// of the six values there (NaN at Pz and Oz, which hold one value in every file).
TEST_P(StatsRoadOrder, ThePointwiseFMapIsTheSubjectsOwn) {
  ASSERT_NO_FATAL_FAILURE(openInOrder(GetParam().made));
  runAnova(true);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  // The maps are files: no document follows.
  ASSERT_TRUE(endedWithoutDocument) << log().toStdString();
  expectTheFilesOfTheDesign();

  arma::Mat<double> f;
  const QString path = QDir(studyFile("stats")).filePath("STATS/condition-F.at.ar");
  ASSERT_TRUE(readAverageFile(path, &f)) << path.toStdString();
  ASSERT_EQ(f.n_rows, static_cast<arma::uword>(kChannels));
  ASSERT_EQ(f.n_cols, static_cast<arma::uword>(kPoints));
  for (arma::uword row = 0; row < f.n_rows; ++row)
    for (arma::uword column = 0; column < f.n_cols; ++column) {
      const double expected = oneWayRm(pointTable(row, column)).f;
      if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(f(row, column))) << kSensors[row] << " point " << column + 1;
      else
        EXPECT_NEAR(f(row, column), expected, 1e-5 * expected)
            << kSensors[row] << " point " << column + 1;
    }
}

// Tools > t-Test of the pairs: condition 1 against condition 2 within each subject, the t of
// the known means' differences; the page names each file's subject and condition.
TEST_P(StatsRoadOrder, ThePairedTIsTheSubjectsOwn) {
  ASSERT_NO_FATAL_FAILURE(openInOrder(GetParam().made));
  window->updateERPERFToolsMenu();
  ASSERT_TRUE(window->actionTTest->isEnabled());
  window->actionTTest->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->baselineGroup->setChecked(false);
  dialog->TTEST_PairedRepeatedStatus_2->setChecked(true);
  dialog->TTEST_NSubjectsSpin_2->setValue(kSubjects);
  const bool finished = runAndWait(dialog->runTTestButton);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  ASSERT_TRUE(finished) << log().toStdString();

  const QTreeWidget* tree = dialog->ttestFilesTree;
  ASSERT_EQ(tree->topLevelItemCount(), kSubjects * kConditions);
  for (int k = 0; k < tree->topLevelItemCount(); ++k) {
    const auto [s, c] = opened[static_cast<std::size_t>(k)];
    const QTreeWidgetItem* row = tree->topLevelItem(k);
    EXPECT_EQ(row->text(0), codedName(s, c));
    EXPECT_TRUE(row->text(1).endsWith(QStringLiteral(" (00%1)").arg(s + 1)))
        << row->text(1).toStdString();
    EXPECT_EQ(row->text(2), QString::number(c + 1)) << row->text(0).toStdString();
  }
  const QList<ResultRow> rows = lastResultRows(readText(studyFile("qvornastatslog.html")));
  ASSERT_EQ(rows.size(), 1) << readText(studyFile("qvornastatslog.html")).toStdString();
  ASSERT_EQ(rows[0].values.size(), 5u); // mean 1, mean 2, t, df, p
  std::vector<double> c1, c2;
  for (int s = 0; s < kSubjects; ++s) {
    c1.push_back(knownMean(s, 0));
    c2.push_back(knownMean(s, 1));
  }
  EXPECT_NEAR(rows[0].values[0], mean(c1), 1e-5);
  EXPECT_NEAR(rows[0].values[1], mean(c2), 1e-5);
  const double t = knownPairedT();
  EXPECT_NEAR(rows[0].values[2], t, 1e-5 * std::abs(t));
  EXPECT_EQ(rows[0].values[3], kSubjects - 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, StatsRoadOrder, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<Order>& order) {
                           return std::string(order.param.name);
                         });

// Subject 3's second average named as condition 3 (ABC00301.at3.ar): the names give the subjects
// different conditions, so no pairing is right. Neither the ANOVA nor the paired t-test starts;
// each box names the subjects and the files at fault.
TEST_F(StatsRoadOrderRefused, ConditionsThatDifferBetweenTheSubjectsWithTheFilesNamed) {
  const Made made = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  QStringList paths;
  for (const auto& [s, c] : made)
    paths << QDir(folder).filePath(s == 2 && c == 1 ? QStringLiteral("ABC00301.at3.ar")
                                                    : codedName(s, c));
  ASSERT_NO_FATAL_FAILURE(openInOrder(made, paths));
  const QString fault =
      QStringLiteral("are not the same for every subject: 001, 002 have 1, 2; 003 has 1, 3 "
                     "(ABC00301.at1.ar, ABC00301.at3.ar).");

  window->OnANOVA();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  enterDesign(false);
  QSignalSpy started(&dialog->calculatorThread, &QThread::started);
  dialog->runAnovaButton->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(started.count(), 0);
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(fault)) << boxes.texts[0].toStdString();
  EXPECT_TRUE(dialog->designFilesNoteLabel->text().contains(fault))
      << dialog->designFilesNoteLabel->text().toStdString();
  EXPECT_FALSE(QFileInfo::exists(studyFile("RExport.txt")));
  dialog->hide();

  boxes.texts.clear();
  window->updateERPERFToolsMenu();
  window->actionTTest->trigger();
  ASSERT_TRUE(dialog->isVisible());
  dialog->TTEST_PairedRepeatedStatus_2->setChecked(true);
  dialog->TTEST_NSubjectsSpin_2->setValue(kSubjects);
  dialog->runTTestButton->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(started.count(), 0);
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(fault)) << boxes.texts[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(studyFile("qvornastatslog.html")));
}

} // namespace statsroadordertest

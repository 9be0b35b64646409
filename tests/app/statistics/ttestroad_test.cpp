// Tools > t-Test and Tools > t-Test with permutations as a user runs them, offscreen, on the
// statistics road's averages (three subjects x two conditions in the batch, the sensor group
// {Fz, Cz} and one interval in the docks): the dialog with its t-test page and "Run t-Test", the
// calculator's group-and-interval means, the test on the program's engine, and the statistics
// window with the result document; t, df and p against the closed-form t of the known means, the
// permutation p against the exact sign-flip p; the averages left as they were.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeWidget>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace ttestroadtest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

// Student's t of the closed forms below: x = t / sqrt(df + t^2); the two-sided p of 2 and 4
// degrees of freedom is 1 - |x| and 1 - |x| (1 + (1 - x^2) / 2).
double twoSidedP(double t, int df) {
  const double x = std::abs(t) / std::sqrt(df + t * t);
  return df == 2 ? 1 - x : 1 - x * (1 + (1 - x * x) / 2);
}

double mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v)
    s += x;
  return s / static_cast<double>(v.size());
}

double variance(const std::vector<double>& v) {
  const double m = mean(v);
  double s = 0;
  for (double x : v)
    s += (x - m) * (x - m);
  return s / static_cast<double>(v.size() - 1);
}

double oneSampleT(const std::vector<double>& v) {
  return mean(v) / std::sqrt(variance(v) / static_cast<double>(v.size()));
}

// The known group-and-interval means of a condition, subject by subject.
std::vector<double> condition(int c) {
  std::vector<double> v;
  for (int s = 0; s < kSubjects; ++s)
    v.push_back(knownMean(s, c));
  return v;
}

std::vector<double> differences() {
  std::vector<double> d;
  for (int s = 0; s < kSubjects; ++s)
    d.push_back(knownMean(s, 0) - knownMean(s, 1));
  return d;
}

class TTestRoad : public AveragesWindow {
protected:
  void SetUp() override {
    openTheWindow();
    ASSERT_NO_FATAL_FAILURE(setUpTheRoad());
    for (const QString& file : files)
      written << readText(file).toLatin1();
    window->updateERPERFToolsMenu();
  }
  QString resultFile() const { return studyFile("qvornastatslog.html"); }

  // The menu entry, the t-test page set, "Run t-Test" clicked; waits for the end of the
  // statistics request. The one result row of the last document.
  ResultRow runFromTheMenu(QAction* entry, QRadioButton* QVornaCalculateDialog::*kind, int subjects,
                           int permutations = 0, bool overwrite = true) {
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    QVornaCalculateDialog* dialog = window->calculateDialog;
    EXPECT_TRUE(dialog->isVisible());
    // The t-test page can be chosen and is on view, with its run button beside "Cancel".
    EXPECT_TRUE(dialog->calculatorList->item(16)->flags().testFlag(Qt::ItemIsSelectable));
    EXPECT_EQ(dialog->calculatorStackWidget->currentWidget(), dialog->PageTTest);
    EXPECT_TRUE(dialog->PageTTest->isEnabled());
    EXPECT_TRUE(dialog->ttestGroup->isChecked());
    EXPECT_TRUE(dialog->runTTestButton->isVisible());
    EXPECT_TRUE(dialog->runTTestButton->isEnabled());
    EXPECT_TRUE(dialog->cancelValueExportButton->isVisible());
    EXPECT_FALSE(dialog->exportValuesButton->isVisible());
    // Data out as the user may have left it: the files overwritten with what the steps made,
    // or a values table without a file named (the study's default). Neither is the t-test's.
    if (overwrite) {
      dialog->DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->click();
      EXPECT_TRUE(dialog->DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->isChecked());
    } else {
      dialog->DATAOUT_SelectedValueExportSaveToTextRadio->setChecked(true);
      dialog->DATAOUT_SelectedValueExportTextFileEdit->clear();
    }
    (dialog->*kind)->setChecked(true);
    dialog->TTEST_NSubjectsSpin_2->setValue(subjects);
    if (permutations > 0)
      dialog->NPermSpin->setValue(permutations);
    QSignalSpy finished(dialog, &QVornaCalculateDialog::ANOVAFinished);
    QSignalSpy canceled(dialog, &QVornaCalculateDialog::ANOVACanceled);
    dialog->runTTestButton->click();
    EXPECT_TRUE(waitFor([&] { return finished.count() + canceled.count() > 0; }))
        << boxes.texts.join(QLatin1Char('\n')).toStdString();
    // The log's bar counted the permutations, to the last.
    if (permutations > 0) {
      EXPECT_EQ(window->QVLog->logProgressBar->maximum(), permutations);
      QCoreApplication::processEvents();
      EXPECT_EQ(window->QVLog->logProgressBar->value(), permutations);
    }
    EXPECT_EQ(finished.count(), 1) << log().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    // The statistics window shows the document.
    QVornaDialogs::QVornaStatsDialog* stats = window->statsDialog;
    EXPECT_TRUE(stats && stats->isVisible());
    EXPECT_TRUE(stats && stats->resultsHtml.contains(QStringLiteral("t-test")));
    EXPECT_TRUE(stats && stats->factorsList->count() == 0);
    // Nothing of the input was rewritten.
    for (qsizetype i = 0; i < files.size(); ++i)
      EXPECT_EQ(readText(files[i]).toLatin1(), written[i]) << files[i].toStdString();
    const QList<ResultRow> rows = lastResultRows(readText(resultFile()));
    EXPECT_EQ(rows.size(), 1) << readText(resultFile()).toStdString();
    if (rows.size() != 1)
      return {};
    EXPECT_EQ(rows[0].name,
              QStringLiteral("Group1, Pts%1-%2").arg(kIntervalBegin).arg(kIntervalEnd));
    return rows[0];
  }

  // The averages of the road under other names or in another order, in the batch or opened as
  // data sets in that order (subject s, condition c of each from its name's writer).
  void useFiles(const QStringList& paths, bool opened,
                const std::vector<std::pair<int, int>>& made) {
    files = paths;
    written.clear();
    for (const QString& file : files)
      written << readText(file).toLatin1();
    if (opened)
      openAsDataSets(made);
    else
      window->QVornaBatchMan->batchList = files;
  }
  // The t-test page's "Files of the t-test" list as the user reads it: file, subject, condition.
  QList<QStringList> filesShown() const {
    QList<QStringList> rows;
    const QTreeWidget* tree = window->calculateDialog->ttestFilesTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = tree->topLevelItem(i);
      rows << QStringList{row->text(0), row->text(1), row->text(2)};
    }
    return rows;
  }
  QString log() const { return readText(studyFile("qvornalog.html")); }

  QList<QByteArray> written;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

// Each type of the page on the same files: pairs (condition 1 against condition 2, subject by
// subject), two groups (the first three files against the other three), one sample (the first
// condition's three files against 0). Mean(s), t, df, p of six digits.
TEST_F(TTestRoad, EachTypeOfThePageRunsFromTheMenuAndShowsItsResult) {
  struct Case {
    const char* what;
    QRadioButton* QVornaCalculateDialog::*kind;
    int files; // of the batch, in its order
    std::vector<double> means;
    double t;
    int df;
  };
  const std::vector<double> c1 = condition(0), c2 = condition(1);
  const double pooled = (variance(c1) + variance(c2)) / 2;
  const Case cases[] = {{"paired",
                         &QVornaCalculateDialog::TTEST_PairedRepeatedStatus_2,
                         6,
                         {mean(c1), mean(c2)},
                         oneSampleT(differences()),
                         2},
                        {"two sample",
                         &QVornaCalculateDialog::TTEST_TwoSampleStatus_2,
                         6,
                         {mean(c1), mean(c2)},
                         (mean(c1) - mean(c2)) / std::sqrt(pooled * 2.0 / kSubjects),
                         4},
                        {"one sample",
                         &QVornaCalculateDialog::TTEST_OneSampleStatus_2,
                         3,
                         {mean(c1)},
                         oneSampleT(c1),
                         2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window->QVornaBatchMan->batchList = files.mid(0, c.files);
    const ResultRow row = runFromTheMenu(window->actionTTest, c.kind, kSubjects);
    if (HasFailure() && row.values.empty())
      return;
    ASSERT_EQ(row.values.size(), c.means.size() + 3);
    for (std::size_t i = 0; i < c.means.size(); ++i)
      EXPECT_NEAR(row.values[i], c.means[i], 1e-5 * std::abs(c.means[i]));
    const std::size_t k = c.means.size();
    EXPECT_NEAR(row.values[k], c.t, 1e-5 * std::abs(c.t));
    EXPECT_EQ(row.values[k + 1], c.df);
    const double p = twoSidedP(c.t, c.df);
    EXPECT_NEAR(row.values[k + 2], p, 1e-5 * p);
    window->statsDialog->hide();
  }
}

// With permutations: the pairs again, and their sign-flip p from a fixed number of random flips
// within the Monte-Carlo error of the exact p of all 2^3 flips.
TEST_F(TTestRoad, PermutationTTestGivesTheSignFlipP) {
  constexpr int kPermutations = 4000;
  const std::vector<double> d = differences();
  const double observed = std::abs(oneSampleT(d));
  int reaching = 0;
  for (int signs = 0; signs < 8; ++signs) {
    std::vector<double> flipped = d;
    for (int s = 0; s < kSubjects; ++s)
      if (signs & (1 << s))
        flipped[static_cast<std::size_t>(s)] = -flipped[static_cast<std::size_t>(s)];
    if (std::abs(oneSampleT(flipped)) >= observed * (1 - 1e-9))
      ++reaching;
  }
  const double exact = reaching / 8.0;
  ASSERT_EQ(exact, 0.25); // every difference is negative: only the two uniform flips reach it

  const ResultRow row = runFromTheMenu(window->actionTTestWithPermutations,
                                       &QVornaCalculateDialog::TTEST_PairedRepeatedStatus_2,
                                       kSubjects, kPermutations, false);
  ASSERT_EQ(row.values.size(), 6u); // mean 1, mean 2, t, df, p, permutation p
  const double t = oneSampleT(d);
  EXPECT_NEAR(row.values[2], t, 1e-5 * std::abs(t));
  EXPECT_NEAR(row.values[4], twoSidedP(t, 2), 1e-5 * twoSidedP(t, 2));
  const double error = std::sqrt(exact * (1 - exact) / kPermutations);
  EXPECT_NEAR(row.values[5], exact, 5 * error + 1.0 / (kPermutations + 1));
  EXPECT_TRUE(
      readText(resultFile()).contains(QStringLiteral("%1 random sign flips").arg(kPermutations)));
}

// The statistics window of a t-test is the t-test's: its title says so, its rerun button reads
// "Rerun t-test" and repeats the t-test (with permutations when it had them), not an ANOVA, and
// "Change design" opens the t-test's page of the calculate dialog.
TEST_F(TTestRoad, TheResultWindowOfATTestRerunsAndChangesTheTTest) {
  struct Case {
    const char* what;
    QAction* entry;
    int permutations;
    const char* page; // the calculate dialog's title for the t-test's page
  };
  const Case cases[] = {{"t-test", window->actionTTest, 0, "VORNA (Qt version) - Calculate t-Test"},
                        {"with permutations", window->actionTTestWithPermutations, 300,
                         "VORNA (Qt version) - Calculate t-Test with permutations"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ResultRow first = runFromTheMenu(
        c.entry, &QVornaCalculateDialog::TTEST_PairedRepeatedStatus_2, kSubjects, c.permutations);
    ASSERT_FALSE(first.values.empty());
    QVornaDialogs::QVornaStatsDialog* stats = window->statsDialog;
    EXPECT_EQ(stats->windowTitle(), QStringLiteral("VORNA (Qt version) - t-test results"));
    EXPECT_EQ(stats->rerunAnovaButton->text(), QStringLiteral("Rerun t-test"));

    QVornaCalculateDialog* dialog = window->calculateDialog;
    const QString before = readText(resultFile());
    QSignalSpy finished(dialog, &QVornaCalculateDialog::ANOVAFinished);
    QSignalSpy canceled(dialog, &QVornaCalculateDialog::ANOVACanceled);
    stats->rerunAnovaButton->click();
    ASSERT_TRUE(waitFor([&] { return finished.count() + canceled.count() > 0; }))
        << boxes.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(finished.count(), 1) << log().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    // One more document, the same t-test's row again.
    const QString after = readText(resultFile());
    EXPECT_EQ(after.count(QStringLiteral("<!DOCTYPE")),
              before.count(QStringLiteral("<!DOCTYPE")) + 1);
    const QList<ResultRow> rows = lastResultRows(after);
    ASSERT_EQ(rows.size(), 1) << after.toStdString();
    EXPECT_EQ(rows[0].name, first.name);
    ASSERT_EQ(rows[0].values.size(), first.values.size());
    EXPECT_EQ(rows[0].values[2], first.values[2]); // t
    EXPECT_TRUE(stats->isVisible());
    EXPECT_EQ(stats->windowTitle(), QStringLiteral("VORNA (Qt version) - t-test results"));

    stats->changeDesignButton->click();
    EXPECT_FALSE(stats->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QLatin1String(c.page));
    EXPECT_EQ(dialog->calculatorStackWidget->currentWidget(), dialog->PageTTest);
    EXPECT_TRUE(dialog->runTTestButton->isVisible());
    dialog->hide();
  }
}

// A page that does not fit the files: the statistics window says why, no number is shown.
TEST_F(TTestRoad, APageThatDoesNotFitTheFilesShowsTheReason) {
  window->actionTTest->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->TTEST_PairedRepeatedStatus_2->setChecked(true);
  dialog->TTEST_NSubjectsSpin_2->setValue(4); // 8 files for 4 pairs; the batch holds 6
  QSignalSpy finished(dialog, &QVornaCalculateDialog::ANOVAFinished);
  dialog->runTTestButton->click();
  ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
  QCoreApplication::processEvents();
  const QString html = window->statsDialog->resultsHtml;
  EXPECT_TRUE(html.contains(QStringLiteral("4 subjects take 8 files, but the calculation read 6")))
      << html.toStdString();
  EXPECT_TRUE(lastResultRows(html).isEmpty());
}

// The paired t of the position rule on files in subject-major order: the first three files
// (s1c1, s1c2, s2c1) against the next three (s2c2, s3c1, s3c2).
double positionPairedT() {
  std::vector<double> d;
  const std::vector<std::pair<int, int>> made = subjectMajor();
  for (int s = 0; s < kSubjects; ++s) {
    const auto [s1, c1] = made[static_cast<std::size_t>(s)];
    const auto [s2, c2] = made[static_cast<std::size_t>(s + kSubjects)];
    d.push_back(knownMean(s1, c1) - knownMean(s2, c2));
  }
  return oneSampleT(d);
}

// The six averages named by the study's naming rule and opened (or listed in the batch) subject
// by subject, as a user has them: the paired t-test pairs each subject's two files by their
// subject codes, not by position (which paired s1c1 with s2c2: t -0.66 instead of -7.77), shows
// the pairing on its page before the run, says the ordering in the log and names the pairs in
// the result document.
class TTestRoadCodedFiles : public TTestRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(TTestRoadCodedFiles, PairsInSubjectOrderArePairedByTheirSubjectCodes) {
  const bool opened = GetParam();
  useFiles(writeAverages(folder, &codedName, true), opened, subjectMajor());
  ASSERT_EQ(files.size(), kSubjects * kConditions);
  const double right = oneSampleT(differences());
  ASSERT_GT(std::abs(right - positionPairedT()), 1.0); // the wrong pairs would show
  const ResultRow row = runFromTheMenu(
      window->actionTTest, &QVornaCalculateDialog::TTEST_PairedRepeatedStatus_2, kSubjects);
  if (HasFatalFailure())
    return;
  ASSERT_EQ(row.values.size(), 5u) << log().toStdString();
  EXPECT_NEAR(row.values[0], mean(condition(0)), 1e-5);
  EXPECT_NEAR(row.values[1], mean(condition(1)), 1e-5);
  EXPECT_NEAR(row.values[2], right, 1e-5 * std::abs(right));
  EXPECT_NEAR(row.values[4], twoSidedP(right, 2), 1e-5 * twoSidedP(right, 2));

  const QList<QStringList> shown = filesShown();
  ASSERT_EQ(shown.size(), kSubjects * kConditions);
  for (int k = 0; k < kSubjects * kConditions; ++k) {
    const int s = k / kConditions;
    const int c = k % kConditions;
    EXPECT_EQ(shown[k], (QStringList{codedName(s, c), QStringLiteral("%1 (00%1)").arg(s + 1),
                                     QString::number(c + 1)}))
        << shown[k].join(QLatin1String(" | ")).toStdString();
  }
  const QString note = window->calculateDialog->ttestFilesNoteLabel->text();
  const QString said = QStringLiteral("Ordered by the subject codes of the file names");
  EXPECT_TRUE(note.startsWith(said)) << note.toStdString();
  EXPECT_TRUE(
      note.contains(QStringLiteral("subject 1 would have had ABC00101.at1.ar and ABC00201.at2.ar")))
      << note.toStdString();
  EXPECT_TRUE(log().contains(said)) << log().toStdString();
  const QString all = readText(resultFile());
  const QString document = all.mid(all.lastIndexOf(QStringLiteral("<body>")));
  for (int s = 0; s < kSubjects; ++s)
    EXPECT_TRUE(document.contains(
        QStringLiteral("subject %1: %2 / %3").arg(s + 1).arg(codedName(s, 0), codedName(s, 1))))
        << document.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, TTestRoadCodedFiles, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& source) {
                           return source.param ? "OpenedDataSets" : "FilesInBatch";
                         });

// Names without subject codes in the same subject-major order keep the position rule: the t is
// the position pairs' t, and the page and the document show those pairs, so the user sees what
// was tested.
TEST_F(TTestRoad, NamesWithoutCodesArePairedByPositionAsThePageShows) {
  useFiles(writeAverages(folder, &averageName, true), false, subjectMajor());
  ASSERT_EQ(files.size(), kSubjects * kConditions);
  const ResultRow row = runFromTheMenu(
      window->actionTTest, &QVornaCalculateDialog::TTEST_PairedRepeatedStatus_2, kSubjects);
  if (HasFatalFailure())
    return;
  ASSERT_EQ(row.values.size(), 5u) << log().toStdString();
  const double t = positionPairedT();
  EXPECT_NEAR(row.values[2], t, 1e-5 * std::abs(t));
  const QList<QStringList> shown = filesShown();
  ASSERT_EQ(shown.size(), kSubjects * kConditions);
  for (int k = 0; k < kSubjects * kConditions; ++k)
    EXPECT_EQ(shown[k],
              (QStringList{averageName(k / kConditions, k % kConditions),
                           QString::number(k % kSubjects + 1), QString::number(k / kSubjects + 1)}))
        << shown[k].join(QLatin1String(" | ")).toStdString();
  const QString note = window->calculateDialog->ttestFilesNoteLabel->text();
  EXPECT_TRUE(note.startsWith(QStringLiteral("By position: the subjects' first condition")))
      << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("Not every file name carries a subject code")))
      << note.toStdString();
  EXPECT_TRUE(
      readText(resultFile())
          .contains(QStringLiteral("subject 1: %1 / %2").arg(averageName(0, 0), averageName(1, 1))))
      << readText(resultFile()).toStdString();
}

// Two samples from the same coded files in subject-major order: the first group (s1c1, s1c2,
// s2c1) and the second (s2c2, s3c1, s3c2) share subject 002, so the groups are not independent:
// nothing runs, the box names the subject and its files, the page shows no group.
TEST_F(TTestRoad, TwoSamplesWithASubjectInBothGroupsAreRefused) {
  useFiles(writeAverages(folder, &codedName, true), false, subjectMajor());
  ASSERT_EQ(files.size(), kSubjects * kConditions);
  window->actionTTest->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->TTEST_TwoSampleStatus_2->setChecked(true);
  dialog->TTEST_NSubjectsSpin_2->setValue(kSubjects);
  QSignalSpy started(&dialog->calculatorThread, &QThread::started);
  dialog->runTTestButton->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(started.count(), 0);
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(
      QStringLiteral("The two-sample t-test compares two groups of different subjects, but the "
                     "subject codes of the file names put a subject in both groups: 002 "
                     "(ABC00201.at1.ar in the first group, ABC00201.at2.ar in the second).")))
      << boxes.texts[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(resultFile()));
  EXPECT_TRUE(dialog->runTTestButton->isEnabled());
  EXPECT_EQ(dialog->ttestFilesNoteLabel->text(), boxes.texts[0]);
  for (const QStringList& shown : filesShown())
    EXPECT_EQ(shown.mid(1), (QStringList{QStringLiteral("\u2013"), QStringLiteral("\u2013")}))
        << shown.join(QLatin1String(" | ")).toStdString();
}

} // namespace ttestroadtest

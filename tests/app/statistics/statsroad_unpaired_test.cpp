// The statistics road with a file missing, as a user walks it offscreen: four subjects' averages
// of two conditions named by the study's naming rule (ERP00301_r.SES.at2.ar: subject 3,
// condition 2), subject 3's condition-1 average not opened, the other seven opened through
// File > Open subject by subject. Tools > ERP/ERF tools > Differences "subtract condition" writes
// the three subjects' differences and names the unpaired input in red and in the run's box,
// without "done."; Tools > ANOVA and Tools > t-Test of the pairs refuse before they run, naming
// the subject and the condition it lacks, while each page lists the seven files by their codes
// and conditions.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "document/qvornadoc.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

#include <functional>
#include <utility>
#include <vector>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadunpairedtest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

constexpr int kCodedSubjects = 4;
// The file left out: subject 3 (0-based 2), condition 1 (0-based 0).
constexpr int kMissingSubject = 2;
constexpr int kMissingCondition = 0;

QString erpName(int subject, int condition) {
  return QStringLiteral("ERP%1%2_r.SES.at%3.ar")
      .arg(subject + 1, 3, 10, QLatin1Char('0'))
      .arg(QStringLiteral("01"))
      .arg(condition + 1);
}

// The road's data of a subject, each of the four its own (the road has three).
arma::Mat<double> erpData(int subject, int condition) {
  return averageData(subject % kSubjects, condition) + 10.0 * subject;
}

class UnpairedRoad : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    const QString coded = QDir(folder).filePath(QStringLiteral("coded"));
    ASSERT_TRUE(QDir().mkpath(coded));
    for (int s = 0; s < kCodedSubjects; ++s)
      for (int c = 0; c < kConditions; ++c) {
        const QString path = QDir(coded).filePath(erpName(s, c));
        const vornaIo::vornaString error = vornaFileTypes::SaveDrimsAvgFile(
            vornaIo::vornaString(path), erpData(s, c), kChannels, kPoints,
            arma::Col<double>(kChannels, arma::fill::ones), arma::Mat<double>(1, kChannels), 500.0f,
            arma::Col<double>{1}, arma::Col<double>{1}, 1, 1, kTriggerPoint, 0, 0, 0, 0, {});
        ASSERT_TRUE(error.narrow.empty()) << path.toStdString();
        // The averaging leaves one sensor configuration per session: ERP00101_r.SES.qvcfg.
        // (The writer takes the name up to its last suffix.)
        ASSERT_TRUE(writeSensorConfigBeside(path.left(path.lastIndexOf(QStringLiteral(".ar")))));
        if (s == kMissingSubject && c == kMissingCondition)
          continue;
        openedFiles << path;
        opened.emplace_back(s, c);
      }
    ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(openedFiles, boxes.texts));
    ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    // The opening gave the docks the averages' own state: the group and the interval again.
    setTheDocksGroupAndInterval();
    readTheOpenedDataSets();
    window->updateERPERFToolsMenu();
  }

  // The run's own part of the log, from its header on.
  QString runLog() const {
    const QString text = log();
    return text.mid(text.lastIndexOf(QStringLiteral("log:")));
  }

  // A list of the dialog's files as the user reads it: each opened file with the subject of its
  // code and the cell of its condition, `cellText` giving a cell's column (0-based condition).
  void expectListedByCodes(const QTreeWidget& tree, QString (*cellText)(int)) const {
    ASSERT_EQ(tree.topLevelItemCount(), static_cast<int>(opened.size()));
    for (int k = 0; k < tree.topLevelItemCount(); ++k) {
      const auto [s, c] = opened[static_cast<std::size_t>(k)];
      const QTreeWidgetItem* row = tree.topLevelItem(k);
      SCOPED_TRACE(row->text(0).toStdString());
      EXPECT_EQ(row->text(0), erpName(s, c));
      EXPECT_EQ(row->text(1), QStringLiteral("%1 (00%1)").arg(s + 1));
      EXPECT_EQ(row->text(2), cellText(c));
    }
  }

  // Tools > ERP/ERF tools > Differences on the opened data sets, the dialog set by `choose`,
  // "Export values" clicked; waits for the run. The boxes the run showed, each with its detail
  // (the reasons): no responder answers them.
  QStringList runTheDifferencesEntry(const std::function<void(QVornaCalculateDialog&)>& choose) {
    QStringList shown;
    const QVornaUi::Responder responder = QVornaUi::setResponder({});
    vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
      if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
        shown << box->text() + QLatin1Char('\n') + box->informativeText();
        box->close();
        return;
      }
      auto* dialog = qobject_cast<QVornaCalculateDialog*>(&modal);
      if (!dialog) {
        modal.close();
        return;
      }
      dialog->differencesGroup->setChecked(true);
      dialog->erperfDataGroup->setChecked(true);
      dialog->DATAIN_openedDataSetsRadio->setChecked(true);
      choose(*dialog);
      dialog->exportValuesButton->click();
    });
    answerer.start();
    window->actionERPERFDifferences->trigger();
    waitForTheRun();
    // The run's box comes by a queued signal: its answer is waited for.
    waitFor([&] { return !shown.isEmpty(); }, 5000);
    QVornaUi::setResponder(responder);
    return shown;
  }
  // The names the dialog's opened-data-sets list shows.
  static QStringList listed(const QVornaCalculateDialog& dialog) {
    QStringList names;
    for (int k = 0; k < dialog.DATAIN_openedDataSetsList->count(); ++k)
      names << dialog.DATAIN_openedDataSetsList->item(k)->text();
    return names;
  }

  QStringList openedFiles;
  std::vector<std::pair<int, int>> opened; // (subject, condition) of each opened file, 0-based
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  // What a refusal says of the file left out.
  const QString lacking = QStringLiteral("subject 003 has no file of condition 1 (it has %1)")
                              .arg(erpName(kMissingSubject, 1));
};

// Either way round, the three subjects with both conditions get their difference; subject 3's
// condition-2 average, without its partner, is named in red and in the box, with the count of
// the differences written, and the run does not end as done.
TEST_F(UnpairedRoad, DifferencesNameTheInputWithoutAPartner) {
  const struct {
    const char* first;  // subtracted
    const char* second; // from
    int minuend;        // 0-based condition
    const char* suffix; // of the differences' names
  } cases[] = {{"1", "2", 1, "at2-1"}, {"2", "1", 0, "at1-2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("subtract ") + c.first + " from " + c.second);
    QDir(studyFile("STATS")).removeRecursively();
    const QStringList shown = runTheDifferencesEntry([&c](QVornaCalculateDialog& dialog) {
      dialog.calcDifferenceConditionFromConditionRadio->setChecked(true);
      dialog.calcDifferenceCondition1Edit->setText(QLatin1String(c.first));
      dialog.calcDifferenceCondition2Edit->setText(QLatin1String(c.second));
      dialog.DATAIN_openedDataSetsList->selectAll();
    });
    ASSERT_FALSE(HasFatalFailure());
    QStringList written;
    for (int s = 0; s < kCodedSubjects; ++s)
      if (s != kMissingSubject)
        written << QStringLiteral("ERP%1").arg(s + 1, 3, 10, QLatin1Char('0')) +
                       QStringLiteral("01_r.SES.") + QLatin1String(c.suffix) +
                       QStringLiteral(".ar");
    ASSERT_EQ(QDir(studyFile("STATS")).entryList(QDir::Files, QDir::Name), written)
        << runLog().toStdString();
    for (const QString& name : written) {
      const int s = name.mid(3, 3).toInt() - 1;
      arma::Mat<double> data;
      ASSERT_TRUE(readAverageFile(QDir(studyFile("STATS")).filePath(name), &data));
      EXPECT_TRUE(arma::approx_equal(data, erpData(s, c.minuend) - erpData(s, 1 - c.minuend),
                                     "absdiff", 1e-4))
          << name.toStdString();
    }

    const QString unpaired = erpName(kMissingSubject, 1);
    const QString missingPartner = erpName(kMissingSubject, kMissingCondition);
    ASSERT_EQ(shown.size(), 1) << runLog().toStdString();
    EXPECT_TRUE(shown[0].contains(unpaired + QStringLiteral(" (condition 2) has no partner ") +
                                  missingPartner))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("(3 differences written)")))
        << shown[0].toStdString();
    const QString run = runLog();
    const QRegularExpression red(QStringLiteral("<span style=\"color:#ff0000\">[^<]*") +
                                 QRegularExpression::escape(unpaired) +
                                 QStringLiteral("[^<]*3 differences written"));
    EXPECT_TRUE(run.contains(red)) << run.toStdString();
    EXPECT_FALSE(run.contains(QStringLiteral("done."))) << run.toStdString();
  }
}

// Pairwise differences over three of the opened averages (subject 2's condition-1 average the
// odd one), the average of the three and the value export in the same run: the difference, the
// average and the text file are all written, the input left out is named in the box and under
// the log's closing summary, the log says which folder the new averages are in, and the run is
// not "done.". (The differences entry offers neither the averages nor the group and interval
// steps the value export needs: the test ticks their groups, as a run's own settings hold them.)
TEST_F(UnpairedRoad, AnUnpairedInputLeavesTheAverageAndTheExportWritten) {
  const QString values = studyFile("values.txt");
  const QStringList shown = runTheDifferencesEntry([&values](QVornaCalculateDialog& dialog) {
    dialog.calcDifferencePairwiseRadio->setChecked(true);
    for (int k = 0; k < 3; ++k)
      dialog.DATAIN_openedDataSetsList->item(k)->setSelected(true);
    dialog.averagesGroup->setChecked(true);
    dialog.calcAveragesByBlock->setChecked(true);
    dialog.calcAveragesByBlockAllFileInBlockRadio->setChecked(true);
    // The values of the docks' group {Fz, Cz} over the interval of points 5 to 12.
    dialog.sensorgroupGroup->setChecked(true);
    dialog.intervalGroup->setChecked(true);
    dialog.DATAOUT_SelectedValueExportSaveToTextRadio->setChecked(true);
    dialog.DATAOUT_SelectedValueExportTextFileEdit->setText(values);
  });
  ASSERT_FALSE(HasFatalFailure());
  const QString run = runLog();
  // Selected: subject 1's two conditions and subject 2's condition 1.
  const QString difference = QStringLiteral("ERP00101_r.SES.at1-2.ar");
  QStringList written = QDir(studyFile("STATS")).entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(written.size(), 2) << run.toStdString();
  ASSERT_TRUE(written.removeOne(difference)) << run.toStdString();
  EXPECT_TRUE(written[0].startsWith(QLatin1String("avg-"))) << written[0].toStdString();
  arma::Mat<double> data;
  ASSERT_TRUE(readAverageFile(QDir(studyFile("STATS")).filePath(difference), &data));
  EXPECT_TRUE(arma::approx_equal(data, erpData(0, 0) - erpData(0, 1), "absdiff", 1e-4));
  ASSERT_TRUE(readAverageFile(QDir(studyFile("STATS")).filePath(written[0]), &data));
  EXPECT_TRUE(arma::approx_equal(data, (erpData(0, 0) + erpData(0, 1) + erpData(1, 0)) / 3.0,
                                 "absdiff", 1e-4));
  // One row per opened average: its group-and-interval mean.
  QStringList lines = dataLines(values);
  ASSERT_FALSE(lines.isEmpty()) << run.toStdString();
  EXPECT_EQ(lines.takeFirst(), QStringLiteral("file\tsensorgroup\tinterval\tdata"));
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(opened.size())) << run.toStdString();
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const auto [subject, condition] = opened[static_cast<std::size_t>(k)];
    const QStringList f = lines[k].split(QLatin1Char('\t'));
    ASSERT_EQ(f.size(), 4) << lines[k].toStdString();
    EXPECT_EQ(f[0], erpName(subject, condition));
    EXPECT_EQ(f[2], QStringLiteral("Pts%1-%2").arg(kIntervalBegin).arg(kIntervalEnd));
    EXPECT_DOUBLE_EQ(f[3].toDouble(), knownMean(subject % kSubjects, condition) + 10.0 * subject)
        << lines[k].toStdString();
  }

  const QString unpaired = erpName(1, 0) + QStringLiteral(" has no partner");
  ASSERT_EQ(shown.size(), 1) << run.toStdString();
  EXPECT_TRUE(shown[0].contains(unpaired)) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("(1 difference written)")))
      << shown[0].toStdString();
  const qsizetype summary =
      run.indexOf(QStringLiteral("Ended without writing every output asked for (1 not written):"));
  ASSERT_GE(summary, 0) << run.toStdString();
  EXPECT_GT(run.indexOf(unpaired, summary), summary) << run.toStdString();
  EXPECT_LT(run.indexOf(QStringLiteral("saving results in textfile:")), summary);
  EXPECT_TRUE(
      run.contains(QStringLiteral("2 difference and average files written into the study's folder "
                                  "\"STATS\"")))
      << run.toStdString();
  EXPECT_FALSE(run.contains(QStringLiteral("done."))) << run.toStdString();
}

// The averages entry's dialog left open over File > New workspace and the opening of other
// averages: its list names the data sets open now and no other, none selected; an average by
// condition with none selected says that none is.
TEST_F(UnpairedRoad, TheOpenedDataSetsListFollowsTheWorkspace) {
  window->actionERPERFAverages->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  QStringList names;
  for (const QString& file : std::as_const(openedFiles))
    names << QFileInfo(file).fileName();
  EXPECT_EQ(listed(*dialog), names);
  dialog->DATAIN_openedDataSetsList->selectAll();

  window->actionNewVorna->trigger();
  EXPECT_TRUE(listed(*dialog).isEmpty());
  // Subject 5's two averages, in a folder of their own.
  const QString other = QDir(folder).filePath(QStringLiteral("other"));
  ASSERT_TRUE(QDir().mkpath(other));
  QStringList others, otherNames;
  for (int c = 0; c < kConditions; ++c) {
    others << QDir(other).filePath(erpName(4, c));
    otherNames << erpName(4, c);
    ASSERT_TRUE(writeAverage(others.last(), 0, c));
  }
  ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(others, boxes.texts));
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(listed(*dialog), otherNames);
  EXPECT_TRUE(dialog->DATAIN_openedDataSetsList->selectedItems().isEmpty());

  boxes.texts.clear();
  dialog->erperfDataGroup->setChecked(true);
  dialog->DATAIN_openedDataSetsRadio->setChecked(true);
  dialog->averagesGroup->setChecked(true);
  dialog->calcAverageByConditionRadio->setChecked(true);
  dialog->calcAverageConditionsEdit->setText(QStringLiteral("1"));
  dialog->exportValuesButton->click();
  waitForTheRun();
  waitFor([&] { return !boxes.texts.isEmpty(); }, 5000);
  const QString run = runLog();
  EXPECT_EQ(boxes.texts.size(), 1) << run.toStdString();
  EXPECT_TRUE(run.contains(QStringLiteral(
      "<span style=\"color:#ff0000\">average by condition: no opened data set is selected")))
      << run.toStdString();
  EXPECT_TRUE(QDir(studyFile("STATS")).isEmpty()) << run.toStdString();
}

// Tools > ANOVA on the seven files, a design of four subjects and the condition factor: the list
// pairs each file with its own subject and condition, and the run is refused before it starts,
// the subject and the condition named.
TEST_F(UnpairedRoad, TheAnovaIsRefusedNamingTheSubjectAndTheCondition) {
  ASSERT_TRUE(window->actionRunANOVA->isEnabled());
  window->actionRunANOVA->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  exportForTheDesign();
  enterTheGroupAndIntervalDesign(*dialog, kCodedSubjects);
  dialog->baselineGroup->setChecked(false);

  QSignalSpy started(&dialog->calculatorThread, &QThread::started);
  dialog->runAnovaButton->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(started.count(), 0);
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(lacking)) << boxes.texts[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(studyFile("RExport.txt")));
  expectListedByCodes(*dialog->designFilesTree,
                      [](int c) { return QStringLiteral("%1: condition = c%1").arg(c + 1); });
  EXPECT_TRUE(dialog->designFilesNoteLabel->text().contains(lacking))
      << dialog->designFilesNoteLabel->text().toStdString();
}

// Tools > t-Test of the pairs of four subjects on the seven files: the page lists them by their
// codes and conditions, and the test is refused before it runs, the subject and the condition
// named.
TEST_F(UnpairedRoad, ThePairedTTestIsRefusedNamingTheSubjectAndTheCondition) {
  ASSERT_TRUE(window->actionTTest->isEnabled());
  window->actionTTest->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->baselineGroup->setChecked(false);
  dialog->TTEST_PairedRepeatedStatus_2->setChecked(true);
  dialog->TTEST_NSubjectsSpin_2->setValue(kCodedSubjects);

  QSignalSpy started(&dialog->calculatorThread, &QThread::started);
  dialog->runTTestButton->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(started.count(), 0);
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(lacking)) << boxes.texts[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(studyFile("qvornastatslog.html")));
  expectListedByCodes(*dialog->ttestFilesTree, [](int c) { return QString::number(c + 1); });
}

} // namespace statsroadunpairedtest

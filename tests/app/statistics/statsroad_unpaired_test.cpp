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
    // The boxes as shown, with their detail (the reasons): no responder answers them.
    QStringList shown;
    {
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
        dialog->calcDifferenceConditionFromConditionRadio->setChecked(true);
        dialog->calcDifferenceCondition1Edit->setText(QLatin1String(c.first));
        dialog->calcDifferenceCondition2Edit->setText(QLatin1String(c.second));
        dialog->erperfDataGroup->setChecked(true);
        dialog->DATAIN_openedDataSetsRadio->setChecked(true);
        dialog->DATAIN_openedDataSetsList->selectAll();
        dialog->exportValuesButton->click();
      });
      answerer.start();
      window->actionERPERFDifferences->trigger();
      waitForTheRun();
      // The run's box comes by a queued signal: its answer is waited for.
      waitFor([&] { return !shown.isEmpty(); }, 5000);
      QVornaUi::setResponder(responder);
      ASSERT_FALSE(HasFatalFailure());
    }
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

// The opened averages a user works on through Tools > Value export, Tools > ERP/ERF tools and the
// statistics entries, offscreen: six averages opened from a study whose definition still holds
// an overwrite of the input files and sensor groups and intervals of an earlier export. The input
// files keep their bytes unless the user agrees to replace them when the export's data-out page
// shows that choice; a choice of one entry does not act in the next; an unticked baseline adds no
// step; the summary names what the file holds.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "statistics/qvornarthreaddriver.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTextEdit>

#include <functional>
#include <optional>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculateinputfilestest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

// Every message box: its text recorded; the replacement question answered as the test says,
// every other box with Ok.
class Boxes {
public:
  Boxes() {
    previous = QVornaUi::setResponder([this](QMessageBox::Icon, const QString&, const QString& text,
                                             QMessageBox::StandardButtons) {
      texts << text;
      if (text.startsWith(QLatin1String("Replace the ")))
        return replaceAnswer;
      return QMessageBox::Ok;
    });
  }
  ~Boxes() { QVornaUi::setResponder(previous); }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;
  qsizetype count(const QString& text) const { return texts.count(text); }
  QStringList texts;
  QMessageBox::StandardButton replaceAnswer = QMessageBox::No;

private:
  QVornaUi::Responder previous;
};

class InputFiles : public AveragesWindow {
protected:
  void SetUp() override {
    openTheWindow();
    ASSERT_NO_FATAL_FAILURE(writeTheStudy());
    for (int i = 0; i < files.size(); ++i) {
      auto* set = new vornaData::vornaDataSet();
      set->filePath = vornaIo::vornaString(files[i]);
      set->fileName = vornaIo::vornaString(QFileInfo(files[i]).fileName());
      set->avgMat = averageData(i % kSubjects, i / kSubjects);
      for (int c = 0; c < kChannels; ++c) {
        auto* trace = new vornaData::vornaDataTrace();
        trace->Data = set->avgMat.row(static_cast<arma::uword>(c)).t();
        set->dataTraces.push_back(trace);
      }
      window->doc->dataSets.append(set);
    }
    before = fileChecksums(files);
    setTheGroupAndTheInterval();

    // The study as an earlier session left it: the opened data sets as the source, the single
    // data set operations on "overwrite files", sensor groups and intervals on, the design file
    // as the selected-values output.
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CALCULATE_DataInDatabaseDataInDataBase = false;
    d.CALCULATE_DataInERPERF = true;
    d.CALCULATE_DataInERPERFOpenedDataSets = true;
    d.CALCULATE_DataInERPERFDatasetsInBatch = false;
    d.CALCULATE_DataInERPERFFilesInFolder = false;
    d.CALCULATE_DataOutSingleFileOperationsOverwriteFiles = true;
    d.CALCULATE_DataOutSingleFileOperationsLoadInCurrentWorkspace = false;
    d.CALCULATE_DataOutSelectedValuesSaveToText = false;
    d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = true;
    d.CALCULATE_DataOutSelectedValuesTextFile = studyFile("values.txt");
    d.CALCULATE_DataOutSelectedValuesOpenFileInEditor = false;
    d.CALCULATE_CalcGroups = true;
    d.CALCULATE_SensorGroupsAverage = true;
    d.CALCULATE_CalcIntervals = true;
    d.CALCULATE_IntervalsSourceDockWidget = true;
    d.CALCULATE_IntervalsValueAverage = true;
    d.CALCULATE_CalcBaseline = true;
    d.FACTORIALDESIGN_AllSensorsAndTimePointsStatus = false;
    ASSERT_TRUE(study->save());

    // The navigator's baseline is on, over the first points.
    QVornaDockWidgets::QVornaNavigator* navigator = window->QVNavigator;
    const QSignalBlocker quiet(navigator->calcBaselineCheck);
    navigator->calcBaselineCheck->setChecked(true);
    navigator->MinBaseline = 1;
    navigator->MaxBaseline = 4;
  }
  // The study log from the head of its last run on (each run appends its own).
  QString log() const {
    const QString text = readText(studyFile("qvornalog.html"));
    const qsizetype head = text.lastIndexOf(QStringLiteral("VORNA (Qt version) 2.1"));
    return head < 0 ? text : text.mid(head);
  }
  QVornaCalculateDialog& dialog() { return *window->calculateDialog; }

  // The input files that no longer hold what they held.
  QStringList changedInputs() const {
    QStringList changed;
    const QList<QByteArray> now = fileChecksums(files);
    for (qsizetype i = 0; i < files.size(); ++i)
      if (now[i] != before[i])
        changed << files[i];
    return changed;
  }

  // Tools > Value export; `edit` changes the dialog as the user does before "Export values".
  void valueExport(const std::function<void(QVornaCalculateDialog&)>& edit) {
    vornaTest::ModalAnswerer answerer([&edit](QWidget& modal) {
      auto* shown = qobject_cast<QVornaCalculateDialog*>(&modal);
      if (!shown) {
        modal.close();
        return;
      }
      if (edit)
        edit(*shown);
      shown->exportValuesButton->click();
    });
    answerer.start();
    window->actionValueExport->trigger();
    ASSERT_EQ(answerer.answered, 1);
    waitForTheRun();
  }

  // Tools > ERP/ERF tools > Differences: the pairwise difference of subject 1's two conditions.
  // The boxes are answered from the moment the dialog is shown (with a responder in place the
  // entry would not show it at all).
  void differences(std::optional<Boxes>& boxes) {
    boxes.reset();
    vornaTest::ModalAnswerer answerer([&boxes](QWidget& modal) {
      auto* shown = qobject_cast<QVornaCalculateDialog*>(&modal);
      if (!shown) {
        modal.close();
        return;
      }
      boxes.emplace();
      shown->differencesGroup->setChecked(true);
      shown->calcDifferencePairwiseRadio->setChecked(true);
      shown->DATAIN_openedDataSetsList->clearSelection();
      shown->DATAIN_openedDataSetsList->item(0)->setSelected(true);
      shown->DATAIN_openedDataSetsList->item(3)->setSelected(true);
      shown->exportValuesButton->click();
    });
    answerer.start();
    window->OnERPERFDifferences();
    ASSERT_EQ(answerer.answered, 1);
    waitForTheRun();
  }

  // Tools > ERP/ERF tools > Averages over every opened data set, `edit` before "Calculate".
  void averages(const std::function<void(QVornaCalculateDialog&)>& edit = {}) {
    window->OnERPERFAverages();
    QVornaCalculateDialog& shown = dialog();
    ASSERT_TRUE(shown.isVisible());
    shown.averagesGroup->setChecked(true);
    shown.calcAveragesByBlock->setChecked(true);
    shown.calcAveragesByBlockAllFileInBlockRadio->setChecked(true);
    shown.DATAIN_openedDataSetsList->selectAll();
    if (edit)
      edit(shown);
    shown.exportValuesButton->click();
    waitForTheRun();
  }

  QList<QByteArray> before;
};

// A value export of whole data sets with the page's "overwrite files": asked once for the six
// files; No writes nothing and says so in the log, Yes replaces them.
TEST_F(InputFiles, AnOverwriteOfTheOpenedFilesIsAskedForOnceAndNoKeepsThem) {
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(answer == QMessageBox::No ? "No" : "Yes");
    Boxes boxes;
    boxes.replaceAnswer = answer;
    QString shownPage;
    QString destination;
    valueExport([&](QVornaCalculateDialog& shown) {
      // Whole data sets, calibrated, as the user sets the export.
      shown.sensorgroupGroup->setChecked(false);
      shown.intervalGroup->setChecked(false);
      shown.calibrateGroup->setChecked(true);
      shown.calibrateSlopeEdit->setText(QStringLiteral("2"));
      shownPage = shown.dataoutStackedWidget->currentWidget()->objectName();
      destination = shown.destinationLabel->text();
    });
    EXPECT_EQ(shownPage.toStdString(), "dataoutEvokedDataGeneralPage");
    EXPECT_EQ(destination.toStdString(), "destination: single dataset operations: overwrite files");
    EXPECT_EQ(boxes.count(QStringLiteral("Replace the 6 opened files?")), 1)
        << boxes.texts.join('\n').toStdString();
    if (answer == QMessageBox::No) {
      EXPECT_TRUE(changedInputs().isEmpty()) << changedInputs().join('\n').toStdString();
      EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains(
          QStringLiteral("The 6 opened files were not replaced")))
          << window->QVLog->logEdit->toPlainText().toStdString();
    } else {
      EXPECT_EQ(changedInputs(), files);
      EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
    }
  }
}

// The same export over the averages of the study folder instead of the opened ones: the question
// and the log name the folder the files come from and count its files, never "opened".
TEST_F(InputFiles, AnOverwriteOfTheFilesOfAFolderNamesTheFolder) {
  Boxes boxes;
  const QString shownFolder = QDir::toNativeSeparators(folder);
  QStringList read;
  valueExport([&](QVornaCalculateDialog& shown) {
    shown.sensorgroupGroup->setChecked(false);
    shown.intervalGroup->setChecked(false);
    shown.DATAIN_filesInFolderRadio->setChecked(true);
    shown.DATAIN_filesInFolderEdit->setText(folder);
    read = shown.calculationInputFiles();
  });
  // The folder holds the six averages beside the study's other files.
  QStringList sorted = files;
  sorted.sort();
  read.sort();
  ASSERT_EQ(read.join('\n').toStdString(), sorted.join('\n').toStdString());
  const QString question = QStringLiteral("Replace the 6 files of the folder %1?").arg(shownFolder);
  EXPECT_EQ(boxes.count(question), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(changedInputs().isEmpty()) << changedInputs().join('\n').toStdString();
  const QString logged = window->QVLog->logEdit->toPlainText();
  EXPECT_TRUE(logged.contains(
      QStringLiteral("The 6 files of the folder %1 were not replaced").arg(shownFolder)))
      << logged.toStdString();
  EXPECT_FALSE(logged.contains(QStringLiteral("opened files"))) << logged.toStdString();
}

// Averages and differences after a value export of sensor groups and intervals: the choices of
// the export do not act, the new data sets go to the study's "STATS", and the opened files keep
// their bytes without a question.
TEST_F(InputFiles, AveragesAndDifferencesWriteNewDataSetsAndLeaveTheOpenedOnes) {
  std::optional<Boxes> boxes;
  boxes.emplace();
  // Tools > Value export as the study left it: groups and intervals, into the text file.
  valueExport({});
  EXPECT_EQ(dataLines(studyFile("values.txt")).size(), 1 + kSubjects * kConditions)
      << log().toStdString();
  EXPECT_TRUE(changedInputs().isEmpty()) << changedInputs().join('\n').toStdString();

  const QDir stats(studyFile("STATS"));
  const auto statsFiles = [&stats] { return stats.entryList(QDir::Files); };
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {{"differences", [&] { differences(boxes); }},
                        {"averages", [&] { averages(); }}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const QStringList filesBefore = statsFiles();
    QString parameters;
    step.run();
    ASSERT_TRUE(boxes.has_value());
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join('\n').toStdString();
    EXPECT_TRUE(changedInputs().isEmpty()) << changedInputs().join('\n').toStdString();
    EXPECT_EQ(statsFiles().size(), filesBefore.size() + 1) << log().toStdString();
    const QString text = log();
    // Neither the baseline nor the groups and intervals of the export reach these jobs.
    EXPECT_FALSE(text.contains(QStringLiteral("calculating baseline"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("sensor group"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("interval"))) << text.toStdString();
    // They are left out of the job, not out of the user's choices: the export's stay stored.
    const QVornaData::QVornaDef& d = window->doc->studyDefinition;
    EXPECT_TRUE(d.CALCULATE_CalcGroups && d.CALCULATE_CalcIntervals);
  }
}

// Averages by block, then Tools > ANOVA with permutations over all sensors and time points: the
// averaging does not follow into the ANOVA, and its export writes no data set, although the study
// still holds the overwrite and a design over groups and intervals.
TEST_F(InputFiles, TheAnovaWithPermutationsStartsWithoutTheAveragesChoices) {
  Boxes boxes;
  averages();
  ASSERT_TRUE(changedInputs().isEmpty()) << changedInputs().join('\n').toStdString();
  QVornaCalculateDialog& shown = dialog();
  shown.rThread.work = [](QVornaDataProcessing::QVornaRThreadDriver& driver) {
    Q_EMIT driver.anovaCanceled();
  };
  window->OnANOVAWithPermutations();
  ASSERT_TRUE(shown.isVisible());
  EXPECT_FALSE(shown.averagesGroup->isChecked());
  EXPECT_FALSE(shown.calculationLabel->text().contains(QStringLiteral("avg(")))
      << shown.calculationLabel->text().toStdString();
  // The design as the user enters it: every sensor and time point, one within factor.
  shown.AllSensorsAndTimePointRadio->click();
  shown.NSubjectsSpin->setValue(kSubjects);
  shown.FirstCustomWithinCheck->setChecked(true);
  shown.FirstCustomWithinNameEdit->setText(QStringLiteral("condition"));
  shown.FirstCustomWithinNCellsSpin->setValue(kConditions);
  shown.FirstCustomWithinLabelsEdit->setText(QStringLiteral("c1 c2"));
  shown.vornaBackendRadio->setChecked(true);
  shown.runAnovaButton->click();
  waitForTheRun();
  ASSERT_TRUE(shown.rThread.wait(30000));
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->doc->studyDefinition.FACTORIALDESIGN_AllSensorsAndTimePointsStatus);
  // The averages' tick stays the user's choice in the study; the ANOVA's job leaves it out.
  EXPECT_TRUE(window->doc->studyDefinition.CALCULATE_CalcAvg);
  EXPECT_TRUE(changedInputs().isEmpty()) << changedInputs().join('\n').toStdString();
  const QString text = log();
  EXPECT_TRUE(text.contains(QStringLiteral("ANOVA WITH PERMUTATIONS"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("saving file"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Averaging"))) << text.toStdString();
  EXPECT_EQ(boxes.count(QStringLiteral("Replace the 6 opened files?")), 0);
}

// "calculate baseline" on the page decides, from the navigator's state: unticked, the study
// keeps it off, the job has no baseline step and the parameter line does not name it.
TEST_F(InputFiles, AnUntickedBaselineAddsNoStep) {
  for (const bool ticked : {true, false}) {
    SCOPED_TRACE(ticked);
    Boxes boxes;
    QString parameters;
    valueExport([&](QVornaCalculateDialog& shown) {
      EXPECT_TRUE(shown.baselineGroup->isChecked()); // the navigator's baseline is on
      shown.baselineGroup->setChecked(ticked);
      parameters = shown.calculationLabel->text();
    });
    EXPECT_EQ(parameters.contains(QStringLiteral(" baseline")), ticked) << parameters.toStdString();
    EXPECT_EQ(window->doc->studyDefinition.CALCULATE_CalcBaseline, ticked);
    QSettings stored(study->definitionPath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("CALCULATE/CALCULATE_CalcBaseline")).toBool(), ticked);
    EXPECT_EQ(log().contains(QStringLiteral("calculating baseline")), ticked)
        << log().toStdString();
    EXPECT_EQ(dataLines(studyFile("values.txt")).size(), 1 + kSubjects * kConditions);
  }
}

// The interval values of file data are one statistic, the first ticked: the parameter line and
// the log name that one, and the file holds it.
TEST_F(InputFiles, TheSummaryNamesTheStatisticTheFileHolds) {
  struct Case {
    const char* what;
    std::vector<QCheckBox * QVornaCalculateDialog::*> ticked;
    const char* named;
    std::function<double(int subject, int condition)> value;
  };
  const Case cases[] = {
      {"avg and count",
       {&QVornaCalculateDialog::intervalValueAverageRadio,
        &QVornaCalculateDialog::intervalValueCountRadio},
       "avg",
       [](int s, int c) { return knownMean(s, c); }},
      {"count and max",
       {&QVornaCalculateDialog::intervalValueCountRadio,
        &QVornaCalculateDialog::intervalValueMaximumRadio},
       "count",
       [](int, int) { return double(kIntervalEnd - kIntervalBegin + 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boxes boxes;
    QString parameters;
    valueExport([&](QVornaCalculateDialog& shown) {
      shown.baselineGroup->setChecked(false);
      for (QCheckBox* box : shown.findChildren<QCheckBox*>())
        if (box->objectName().startsWith(QLatin1String("intervalValue")))
          box->setChecked(false);
      for (QCheckBox* QVornaCalculateDialog::*box : c.ticked)
        (shown.*box)->setChecked(true);
      parameters = shown.calculationLabel->text();
    });
    const QString named = QStringLiteral("dock-widget-intervals(%1)").arg(QLatin1String(c.named));
    EXPECT_EQ(parameters.toStdString(), "parameters:  groups(avg) " + named.toStdString());
    EXPECT_TRUE(log().contains(named)) << log().toStdString();
    QStringList lines = dataLines(studyFile("values.txt"));
    ASSERT_EQ(lines.size(), 1 + kSubjects * kConditions);
    lines.removeFirst();
    for (int i = 0; i < lines.size(); ++i) {
      const QStringList f = lines[i].split(QLatin1Char('\t'));
      ASSERT_EQ(f.size(), 4) << lines[i].toStdString();
      EXPECT_DOUBLE_EQ(f[3].toDouble(), c.value(i % kSubjects, i / kSubjects))
          << lines[i].toStdString();
    }
  }
}

} // namespace calculateinputfilestest

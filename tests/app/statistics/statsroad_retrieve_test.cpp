// The statistics road's design cells taken from the docks and its database chooser as a user
// meets them: Tools > ANOVA with two sensor groups and two intervals in the docks, both
// "Automatically retrieve" buttons clicked, then Run ANOVA over the cells they filled; and the
// value export from the results database, where the source chooser's Cancel keeps the columns
// the chooser opened with.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "document/qvornadoc.h"
#include "parameterdialogtest.h"
#include "resultsvaluesdb.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadretrievetest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

class StatsRoadRetrieve : public AveragesWindow {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(openTheRoad()); }
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

// The docks hold {Fz, Cz} and {Pz, Oz} (set through the dock's table) and the points 5-12 and
// 13-20; the buttons make two cells of each factor, named as the docks name them, and the ANOVA
// over the four group-interval cells of each condition runs and exports every cell's mean.
TEST_F(StatsRoadRetrieve, BothRetrieveButtonsFillTheCellsFromTheDocksAndTheAnovaRuns) {
  QVornaDockWidgets::QVornaChannelGrouper* grouper = window->QVornaChanGroup;
  grouper->groupSensorTexts = {{QStringLiteral("1"), QStringLiteral("2")},
                               {QStringLiteral("3"), QStringLiteral("4")}};
  grouper->fillTableFromGroups(2, 2);
  window->actionSetSensorGroups->trigger();
  ASSERT_EQ(grouper->groupSensorIndices, (std::vector<std::vector<int>>{{0, 1}, {2, 3}}));
  const QStringList groupNames = grouper->groupNames.toQStringList();
  ASSERT_EQ(groupNames.size(), 2);
  window->QVornaIntervalMan->DefIntervals = {{kIntervalBegin, kIntervalEnd},
                                             {kIntervalEnd + 1, kPoints}};
  exportForTheDesign();

  window->actionRunANOVA->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->SelectedSensorsAndTimePointsRadio->setChecked(true);
  for (QToolButton* button : {dialog->autoGetSensorGroupNames, dialog->autoGetIntervalNames}) {
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(dialog->SensorGroupsNCellsSpin->value(), 2);
  EXPECT_EQ(dialog->SensorGroupsLabelsEdit->text(), groupNames.join(QLatin1Char(' ')));
  EXPECT_EQ(dialog->IntevalsNCellsSpin->value(), 2);
  EXPECT_EQ(dialog->IntevalsLabelsEdit->text(), QStringLiteral("Pts%1-%2 Pts%3-%4")
                                                    .arg(kIntervalBegin)
                                                    .arg(kIntervalEnd)
                                                    .arg(kIntervalEnd + 1)
                                                    .arg(kPoints));

  const StatisticsEnd end = runTheConditionAnova(*dialog, boxes.texts);
  ASSERT_TRUE(end.ended);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(end.finished) << log().toStdString();

  // Every file's mean in each of the 2 x 2 group-interval cells; the first cell is the road's
  // known mean.
  const QStringList lines = dataLines(studyFile("RExport.txt"));
  ASSERT_EQ(lines.size(), 1 + kSubjects * kConditions * 2 * 2) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("file\tsubject\tinterval\tsensorgroup\tcondition\tdv"));
  QSet<QString> cells;
  int known = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList f = lines[i].split(QLatin1Char('\t'));
    ASSERT_EQ(f.size(), 6) << lines[i].toStdString();
    cells.insert(f[2] + QLatin1Char('/') + f[3]);
    const int s = f[1].toInt() - 1;
    const int c = f[4].toInt() - 1;
    ASSERT_TRUE(s >= 0 && s < kSubjects && c >= 0 && c < kConditions) << lines[i].toStdString();
    if (f[2] == QLatin1String("1") && f[3] == QLatin1String("1")) {
      EXPECT_DOUBLE_EQ(f[5].toDouble(), knownMean(s, c)) << lines[i].toStdString();
      ++known;
    }
  }
  EXPECT_EQ(cells.size(), 4) << QStringList(cells.values()).join(' ').toStdString();
  EXPECT_EQ(known, kSubjects * kConditions);
  EXPECT_TRUE(readText(studyFile("qvornastatslog.html")).contains(QStringLiteral("condition")));
}

// Tools > Value export from the results database: in the ECG chooser ECG_TWA is added with
// ctrl+click, then Cancel; the summary and the written file keep the columns the chooser opened
// with.
TEST(StatsRoadDatabaseChooser, TheChoosersCancelKeepsTheColumnsExported) {
  vornaTest::application();
  vornaTest::ResultsValuesDb values;
  ASSERT_TRUE(values.create(vornaTest::Backend::Sqlite)) << values.error.toStdString();
  ASSERT_EQ(values.load(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/dbexport_reference.txt")),
            QString());
  values.close();
  auto window = vornaTest::mainWindow();
  window->studyFolder = QDir::cleanPath(values.folder);
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  {
    QVornaData::QVornaDef results = values.def;
    results.mainWindow = d.mainWindow;
    d = results;
  }
  d.filePath = values.folder + QStringLiteral("qvornadef.ini");
  d.CALCULATE_CalcIntervals = false; // every sample
  d.CALCULATE_DataInEcgSourceChannel = QStringLiteral("ECG1");
  d.CALCULATE_DataInValuesEcgIBI_Status = true;
  d.CALCULATE_DataInValuesEcgHR_Status = true;
  d.CALCULATE_DataInValuesEcgTWA_Status = false;
  const QString out = values.folder + QStringLiteral("chosen.txt");
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = out;
  d.CALCULATE_DataOutSelectedValuesOpenFileInEditor = false;
  bool failed = false;
  d.saveAll(&failed, d.filePath);
  ASSERT_FALSE(failed);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);

  int selectedBeforeCancel = 0;
  QString summary;
  vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget& modal) {
    auto& calc = static_cast<QVornaCalculateDialog&>(modal);
    calc.databaseDataGroup->setChecked(true);
    calc.dataBaseEcgDataCheck->setChecked(true);
    calc.dataBaseEdaDataCheck->setChecked(false);
    calc.dataBaseStartleDataCheck->setChecked(false);
    vornaTest::click(calc.filesInDataBaseRadio);
    QVornaDialogs::QVornaExportListDialog* list = calc.exportListDialog;
    QTimer::singleShot(0, list, [&, list] {
      QListWidget* signalList = list->exportSignalList;
      const QList<QListWidgetItem*> twa =
          signalList->findItems(QStringLiteral("ECG_TWA"), Qt::MatchExactly);
      if (twa.size() == 1)
        QTest::mouseClick(signalList->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          signalList->visualItemRect(twa[0]).center());
      selectedBeforeCancel = static_cast<int>(signalList->selectedItems().size());
      vornaTest::click(list->cancelButton);
    });
    vornaTest::click(calc.dataBaseEcgDataButton);
    summary = calc.signalsLabel->text();
    vornaTest::click(calc.exportValuesButton);
  });
  window->actionValueExport->trigger();
  ASSERT_EQ(answerer.answered, 1);
  ASSERT_NO_FATAL_FAILURE(waitForTheRun(*window, 120000));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();

  EXPECT_EQ(selectedBeforeCancel, 3); // the click did add ECG_TWA before Cancel
  EXPECT_TRUE(summary.contains(QStringLiteral("(ECG_IBI, ECG_HR)"))) << summary.toStdString();
  EXPECT_FALSE(summary.contains(QStringLiteral("ECG_TWA"))) << summary.toStdString();
  EXPECT_FALSE(d.CALCULATE_DataInValuesEcgTWA_Status);
  QSet<QString> columns;
  const QStringList lines = dataLines(out);
  ASSERT_GT(lines.size(), 1);
  for (qsizetype i = 1; i < lines.size(); ++i)
    columns.insert(lines[i].split(QLatin1Char('\t')).value(5));
  EXPECT_EQ(columns, (QSet<QString>{QStringLiteral("ECG_IBI"), QStringLiteral("ECG_HR")}))
      << lines.mid(0, 4).join('\n').toStdString();
}

} // namespace statsroadretrievetest

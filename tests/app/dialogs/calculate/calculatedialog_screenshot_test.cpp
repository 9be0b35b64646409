// The calculate dialog as a user first sees it: an ERP average opened in the main window, the
// ANOVA entry (value-export and factorial-design tabs) and the cluster-level entry, each grabbed
// offscreen into the build's screenshot folder.
#include "clippedtexts.h"
#include "data/dataset.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "screenshotlook.h"
#include "shell/names.h"
#include "study/qvornadef.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include <cmath>
#include <fstream>

namespace {

using QVornaDialogs::QVornaCalculateDialog;

// Writes the picture of the dialog, checks it shows something and returns it.
QImage calcShotGrab(QVornaCalculateDialog& dialog, const QString& file) {
  QApplication::processEvents();
  const QImage picture = dialog.grab().toImage();
  const QString folder = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + file)) << file.toStdString();
  EXPECT_EQ(picture.size(), dialog.size() * dialog.devicePixelRatio());
  const vornaTest::PictureLook look = vornaTest::pictureLook(picture);
  EXPECT_GT(look.colours, 8) << "a flat picture";
  EXPECT_GT(look.dark, 500) << "no texts";
  return picture;
}

QStringList calcShotTabTexts(const QTabWidget& tabs) {
  QStringList texts;
  for (int i = 0; i < tabs.count(); ++i)
    texts << tabs.tabText(i);
  return texts;
}

TEST(CalculateDialogScreenshot, AnovaAndClusterLevelEntriesOverALoadedAverage) {
  auto window = vornaTest::mainWindow();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  vornaTest::TemporaryStudy study(*window);
  // A two-sensor average of 100 points at 500 Hz, with its sensor configuration beside it.
  const auto path = vornaTest::scratchFile("calcshot", "s01.at");
  arma::Mat<double> data(2, 100);
  for (arma::uword c = 0; c < 2; ++c)
    for (arma::uword p = 0; p < 100; ++p)
      data(c, p) = std::sin(0.1 * static_cast<double>(p + 10 * c));
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data, 2, 100,
                                               {}, {}, 500.0f, {}, {}, 1, 0, 1, 0, -1, -1, 0, {})
                  .narrow.empty());
  std::ofstream(vornaTest::scratchFile("calcshot", "s01.qvcfg"))
      << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
      << "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n";
  window->openDataFile(QString::fromStdString(path.string()), false, false, 23);
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  ASSERT_EQ(window->doc->dataSets.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();

  QVornaCalculateDialog& dialog = *window->calculateDialog;
  window->OnANOVA();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("VORNA (Qt version) - Calculate ANOVA"));
  EXPECT_EQ(calcShotTabTexts(*dialog.calculateTabWidget),
            (QStringList{QStringLiteral("Value export"), QStringLiteral("Factorial design")}));
  EXPECT_FALSE(dialog.closeButton->isVisible());
  dialog.calculateTabWidget->setCurrentWidget(dialog.factorialDesignTab);
  calcShotGrab(dialog, QStringLiteral("calculatedialog_anova.png"));
  EXPECT_TRUE(dialog.runAnovaButton->isVisible());
  EXPECT_TRUE(dialog.cancelAnovaButton->isVisible());
  QStringList clipped = vornaTest::clippedTexts(dialog.factorialDesignTab);
  // The factor check boxes have no text of their own.
  clipped.removeIf([](const QString& entry) { return entry.contains(QLatin1String(" \"\": ")); });
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1String("\n")).toStdString();
  // Every sensor and time point with the value steps ticked: the note under the design's
  // choices says what the run makes of them, whole.
  dialog.sensorgroupGroup->setChecked(true);
  dialog.intervalGroup->setChecked(true);
  dialog.AllSensorsAndTimePointRadio->click();
  EXPECT_TRUE(dialog.designValueStepsNoteLabel->isVisible());
  calcShotGrab(dialog, QStringLiteral("calculatedialog_anova_everypoint.png"));
  clipped = vornaTest::clippedTexts(dialog.factorialDesignTab);
  clipped.removeIf([](const QString& entry) { return entry.contains(QLatin1String(" \"\": ")); });
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1String("\n")).toStdString();
  dialog.SelectedSensorsAndTimePointsRadio->click();

  window->OnClusterLevelAnalysis();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("VORNA (Qt version) - Cluster level statistics"));
  EXPECT_EQ(calcShotTabTexts(*dialog.calculateTabWidget),
            QStringList{QStringLiteral("Cluster level")});
  // An average has no frequencies of interest.
  EXPECT_FALSE(dialog.FOIGroup->isVisible());
  calcShotGrab(dialog, QStringLiteral("calculatedialog_clusterlevel.png"));
  EXPECT_TRUE(dialog.findClustersButton->isVisible());
  dialog.hide();
}

// Tools > t-Test on six averages named by the study's naming rule in the batch, listed subject
// by subject: the t-test page with its type, number of subjects and the files of the test (file,
// subject, condition, the ordering said beside them), nothing of it cut.
TEST(CalculateDialogScreenshot, TTestPageListsItsFiles) {
  auto window = vornaTest::mainWindow();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  vornaTest::TemporaryStudy study(*window);
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.CALCULATE_DataInDatabaseDataInDataBase = false;
  d.CALCULATE_DataInERPERF = true;
  d.CALCULATE_DataInERPERFOpenedDataSets = false;
  d.CALCULATE_DataInERPERFDatasetsInBatch = true;
  QStringList batch;
  for (int s = 1; s <= 3; ++s)
    for (int c = 1; c <= 2; ++c)
      batch << QStringLiteral("/study/ABC%1%2.at%3.ar")
                   .arg(s, 3, 10, QLatin1Char('0'))
                   .arg(QStringLiteral("01"))
                   .arg(c);
  window->QVornaBatchMan->batchList = batch;
  window->doc->dataSets.append(new vornaData::vornaDataSet());
  window->updateERPERFToolsMenu();
  window->actionTTest->trigger();
  QVornaCalculateDialog& dialog = *window->calculateDialog;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_EQ(dialog.calculatorStackWidget->currentWidget(), dialog.PageTTest);
  dialog.TTEST_PairedRepeatedStatus_2->setChecked(true);
  dialog.TTEST_NSubjectsSpin_2->setValue(3);
  calcShotGrab(dialog, QStringLiteral("calculatedialog_ttest.png"));
  EXPECT_EQ(dialog.ttestFilesTree->topLevelItemCount(), 6);
  EXPECT_TRUE(
      dialog.ttestFilesNoteLabel->text().startsWith(QStringLiteral("Ordered by the subject codes")))
      << dialog.ttestFilesNoteLabel->text().toStdString();
  // The page takes the room of the tab (its wrapped note asks for less): the summary lines
  // below stay together.
  EXPECT_LE(dialog.destinationLabel->y() - dialog.sourceLabel->y(),
            3 * (dialog.sourceLabel->sizeHint().height() + 10));
  const QStringList clipped = vornaTest::clippedTexts(dialog.PageTTest);
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1String("\n")).toStdString();
  dialog.hide();
}

} // namespace

// The calculate dialog as a user first sees it: an ERP average opened in the main window, the
// ANOVA entry (value-export and factorial-design tabs) and the cluster-level entry, each grabbed
// offscreen into the build's screenshot folder.
#include "clippedtexts.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "screenshotlook.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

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

} // namespace

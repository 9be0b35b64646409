// Pictures of the batch dock (three paths found by a search, two filter rows) and of the log dock
// with a few lines, grabbed offscreen into the build folder's screenshots.
#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "vornaapptest.h"

#include "screenshotlook.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

namespace {

TEST(BatchDockScreenshot, ThreePathsAndTwoFilterRows) {
  vornaTest::application();
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  for (const char* name : {"s01_rest.bdf", "s02_rest.bdf", "s03_task.bdf"}) {
    QFile file(QDir(data.path()).filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QVornaDockWidgets::QVornaBatchManager dock;
  dock.resize(385, 709);
  dock.BatchStartPathEdit->setText(data.path());
  dock.searchFilterCombo->setCurrentText(QStringLiteral("*rest.bdf"));
  dock.plusFilter1->setChecked(true);
  dock.searchFilterCombo_2->setCurrentText(QStringLiteral("*task.bdf"));
  dock.listOnlyFileNameCheck->setChecked(true);
  dock.OnCreateBatchFile();
  ASSERT_EQ(dock.batchList.size(), 3);
  dock.BatchFileNameEdit->setText(QStringLiteral("Batch.txt"));
  dock.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
  EXPECT_FALSE(dock.widgetFilter2->isHidden());
  EXPECT_TRUE(dock.widgetFilter3->isHidden());
  const QImage picture = dock.grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("batchdock.png")));
  EXPECT_EQ(picture.size(), dock.size() * picture.devicePixelRatio());
  const vornaTest::PictureLook seen = vornaTest::pictureLook(picture);
  EXPECT_GT(seen.colours, 8) << "one flat colour";
  EXPECT_GT(seen.dark, 500) << "no text";
  // Every row of the table is 17 px high and shows its file name.
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(dock.batchTable->rowHeight(r), 17);
    EXPECT_TRUE(dock.batchTable->item(r, 0)->text().startsWith(QStringLiteral("s0")));
  }
}

TEST(BatchDockScreenshot, LogDockWithItsButtons) {
  vornaTest::application();
  QVornaDockWidgets::QVornaLogger log;
  log.resize(527, 180);
  log << QStringList{QStringLiteral("Batch processing started: 3 files"),
                     QStringLiteral("File 1 of 3: /data/s01_rest.bdf"),
                     QStringLiteral("R-wave detection finished")};
  log.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
  const QImage picture = log.grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("logdock.png")));
  const vornaTest::PictureLook seen = vornaTest::pictureLook(picture);
  EXPECT_GT(seen.colours, 4) << "one flat colour";
  // Dark pixels of the text pane alone (the buttons have their own): the three lines give
  // about 800 in the tests' font and 130 in the thinnest monospaced face a machine may offer
  // for "Courier"; the empty pane shows only its cursor.
  const QRect pane(log.logEdit->mapTo(&log, QPoint(0, 0)), log.logEdit->size());
  EXPECT_GT(vornaTest::pictureLook(picture.copy(pane)).dark, 60) << "no text";
  // The buttons sit at the bottom right.
  EXPECT_GT(log.saveLogButton->geometry().left(), 527 - 60);
  EXPECT_GT(log.saveLogButton->geometry().top(), 180 - 30);
}

} // namespace

// Marker road through the window: a recording opened for the modification of its timing file as
// the open button opens it, the timing file beside it. A segment that starts past the recording's
// end refuses the run in one box naming its line; one that runs past it is named in the log.
#include "docks/qvornalogger.h"
#include "edffixture.h"
#include "mainwindow/qvornamain.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMessageBox>

namespace {

TEST(MarkerRoadWindow, ASegmentPastTheEndIsRefusedByItsLineAndOneRunningPastItIsLogged) {
  const struct {
    const char* name;
    const char* rows;    // lines 3 and 4 of the timing file
    const char* refused; // in the one box, or nullptr when the file is taken
    const char* logged;  // in the log when the file is taken
  } cases[] = {{"starts past the end", "1\t140\t200\n2\t300\t310\n",
                ", line 4: the segment starts at 300 s, at or after the recording's end at 150 s.",
                nullptr},
               {"runs past the end", "1\t10\t20\n2\t140\t200\n", nullptr,
                ", line 4: the segment runs to 200 s, past the recording's end at 150 s: it ends "
                "there."}};
  // A BDF recording of 150 s: its status channel, one sample a second.
  edfFixture::File bdf;
  bdf.signals.push_back({"Status", 1});
  bdf.signals.back().digital.assign(150, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::MARKER, false);
    window->doc->studyDefinition.MARKER_AnalysisMode = QStringLiteral("modify");
    vornaTest::TemporaryStudy study(*window);
    const QString recording = study.path() + QStringLiteral("/ABC00101.bdf");
    const QString timing = study.path() + QStringLiteral("/ABC00101.t");
    vornaTest::writeBytes(recording.toStdString(), edfFixture::image(bdf));
    vornaTest::writeBytes(timing.toStdString(),
                          std::string("Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n"
                                      "old:\n") +
                              c.rows);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->openDataFile(recording, false, true, 23);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
    QCoreApplication::processEvents(); // the run's last report
    const QString all = boxes.texts.join(QLatin1Char('|'));
    const QString log = window->QVLog->logEdit->toPlainText();
    if (c.refused) {
      ASSERT_EQ(boxes.texts.size(), 1) << all.toStdString() << log.toStdString();
      EXPECT_TRUE(boxes.texts.front().contains(timing + QLatin1String(c.refused)))
          << all.toStdString();
      continue;
    }
    EXPECT_FALSE(all.contains(QStringLiteral("at or after the recording's end")))
        << all.toStdString();
    EXPECT_TRUE(log.contains(timing + QLatin1String(c.logged))) << log.toStdString();
  }
}

} // namespace

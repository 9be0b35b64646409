// The sensor configuration editor docked in the main window: opened from the Windows menu at a
// laptop's window size, it shows enough rows of the shipped 72-channel cap to work in it.
#include "docks/qvornasensorconfigeditor.h"
#include "vornamainwindowtest.h"

#include "data/sensorconfig.h"
#include "data/sensorconfigfiles.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QHeaderView>

#include <filesystem>

namespace {

// The rows of the table that stand whole in its viewport.
int wholeRowsShown(const QTableWidget& table) {
  const int height = table.viewport()->height();
  int rows = 0;
  for (int r = 0; r < table.rowCount(); ++r) {
    const int top = table.rowViewportPosition(r);
    if (top >= 0 && top + table.rowHeight(r) <= height)
      ++rows;
  }
  return rows;
}

// The shipped 72-channel cap, as the editor gets it from a loaded recording.
vornaData::vornaSensorConfig shippedCap() {
  bool error = true;
  vornaIo::vornaString message;
  const std::filesystem::path file =
      vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_72.qvcfg";
  vornaData::vornaSensorConfig cap =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(file.string()), -1,
                                   vornaFileTypes::vornaFormatUnknown, false);
  EXPECT_FALSE(error) << message.narrow;
  return cap;
}

// Each mode's first layout of a new user, the editor then opened from the Windows menu: it
// comes up docked beside the mode's docks and shows a screenful of sensors, not a few rows.
TEST(SensorConfigDock, OpenedDockedAt1280x800TheEditorShowsManyRowsInEveryLayout) {
  const int modes[] = {QVorna::VIEWAVERAGEMode_ANOVA, QVorna::VIEWAVERAGEMode_SensorGrouping,
                       QVorna::VIEWAVERAGEMode_Visualization, QVorna::ERPERFMode_Preprocessing};
  for (const int mode : modes) {
    SCOPED_TRACE(mode);
    auto window = vornaTest::mainWindow();
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->readWindowSettings(mode);
    window->QVEConfigEd->setSensorConfiguration(shippedCap());
    window->actionWindowsSensorConfiguration->trigger();
    QDockWidget* dock = window->dockEConfigEditor;
    const QTableWidget& table = *window->QVEConfigEd->ui.econfigTable;
    // The main window sizes the dock once the layout has placed it: until events settle.
    static_cast<void>(
        QTest::qWaitFor([&] { return table.isVisible() && wholeRowsShown(table) >= 10; }, 30000));
    ASSERT_TRUE(dock->isVisible());
    ASSERT_FALSE(dock->isFloating());
    ASSERT_EQ(table.rowCount(), 72);
    EXPECT_TRUE(table.isVisible()) << "the dock shows its stand-in";
    EXPECT_GE(wholeRowsShown(table), 10)
        << "table " << table.height() << " px high in a dock of " << dock->height() << " px";
  }
}

} // namespace

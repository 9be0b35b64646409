// The tables of the window state per GUI mode.
#include "mainwindow/windowstatetables.h"

#include "shell/names.h"

#include <array>

namespace QVornaMainWindow {

namespace {

using M = Ui::MainWindow;

// Holds constant tables that tie names to the main window's tool bars, docks and options, and
// hands them out as read-only spans. Tool bars and docks are given as pointers to members of the
// generated window class, so the tables exist without a window and a caller applies them to the
// one it has. Options are named by strings alone. A separate set of short dock lists is chosen by
// GUI mode. The spans point straight into these tables, which live as long as the program, so
// callers need no copy.
constexpr std::array<ToolbarEntry, 11> kToolbars{{
    {"_fileToolBarVisible", &M::fileToolBar, true},
    {"_viewToolBarVisible", &M::viewToolBar, false},
    {"_timeToolBarVisible", &M::timeToolBar, false},
    {"_format2dToolBarVisible", &M::format2dToolBar, false},
    {"_editToolBarVisible", &M::editToolBar, false},
    {"_methodToolBarVisible", &M::methodToolBar, false},
    {"_format2dExtendedToolbarVisible", &M::format2dExtendedToolbar, false},
    {"_format3dExtendedToolbarVisible", &M::format3dExtendedToolbar, false},
    {"_axesToolbarVisible", &M::axesToolbar, false},
    {"_selectionToolBarVisible", &M::selectionToolBar, false},
    {"_cameraToolBarVisible", &M::cameraToolBar, false},
}};

// The row without a name must stay last, because the window-state view of this table is cut off by
// position. A new named dock goes above it, and both the array size and the count in that view go
// up by one.
constexpr std::array<DockEntry, 13> kDocks{{
    {"_dockChannelGroupsVisible", &M::dockChannelGroups},
    {"_dockBatchVisible", &M::dockBatch},
    {"_dockDatabaseSignalListVisible", &M::dockDatabaseSignalList},
    {"_dockIntervalsVisible", &M::dockIntervals},
    {"_dockNavigatorVisible", &M::dockNavigator},
    {"_dockMapperVisible", &M::dockMapper},
    {"_dockEConfigEditorVisible", &M::dockEConfigEditor},
    {"_dockLogVisible", &M::dockLog},
    {"_dockMEGSConfigEditorVisible", &M::dockMEGSConfigEditor},
    {"_dockHistoryVisible", &M::dockHistory},
    {"_dockPropertiesVisible", &M::dockProperties},
    {"_dockScoringVisible", &M::dockScoring},
    {nullptr, &M::dockFrequencies}, // no entry: it comes back through the window state
}};

// The strings in a row do not follow from each other: "_ShowGrid2d" goes with "ShowGrid2d", but
// "_ShowLatency" with "Latency". The compiler checks none of them, unlike the member pointers
// above, so a misspelt name still builds. In the SelectionType and AxesLayout groups exactly one
// row carries true. The array size must match the rows: too many rows fail to compile, while too
// few leave default-filled ones at the end.
constexpr std::array<OptionEntry, 36> kOptions{{
    {"2dFormat", "_ShowBaselineArea", "FormatBaselineArea", true},
    {"2dFormat", "_ShowTrigger", "FormatTrigger", true},
    {"2dFormat", "_ShowCursor", "FormatCursor", false},
    {"2dFormat", "_ShowXTick", "FormatXTick", true},
    {"2dFormat", "_ShowYTick", "FormatYTick", true},
    {"2dFormat", "_ShowXTickLabel", "FormatXTickLabel", true},
    {"2dFormat", "_ShowYTickLabel", "FormatYTickLabel", true},
    {"2dFormat", "_ShowGlobalPower", "FormatGlobalPower", true},
    {"2dFormat", "_ShowDataSetNames2d", "FormatDataSetNames", true},
    {"2dFormat", "_ShowSensorNames2d", "FormatSensorNames", true},
    {"2dFormat", "_ShowLegend", "FormatLegend", true},
    {"2dFormat", "_ShowGrid2d", "ShowGrid2d", false},
    {"2dFormat", "_ShowData", "ShowData", true},
    {"2dFormat", "_ShowFrame", "FormatFrame", false},
    {"2dFormat", "_ShowBackground", "FormatBackground", true},
    {"2dFormatExtended", "_ShowCursorLabels", "FormatCursorLabels", false},
    {"2dFormatExtended", "_ShowStep", "FormatStep", false},
    {"2dFormatExtended", "_ShowSensorGroups2d", "2dChannelGroups", false},
    {"2dFormatExtended", "_ShowIntervals2d", "2dIntervals", false},
    {"SelectionType", "_SelectionTypeRubberband", "SelectionTypeRubberband", true},
    {"SelectionType", "_SelectionTypeHorizontal", "SelectionTypeHorizontal", false},
    {"SelectionType", "_SelectionTypeHand", "SelectionTypeHand", false},
    {"SelectionType", "_SelectionTypeText", "SelectionTypeText", false},
    {"SelectionType", "_SelectionTypeArrow", "SelectionTypeArrow", false},
    {"AxesLayout", "_AxesArrProjected", "AxesArrProjected", true},
    {"AxesLayout", "_AxesArrVertical", "AxesArrVertical", false},
    {"3dFormat", "_ShowGrid3d", "ShowGrid3d", false},
    {"3dFormat", "_ShowSensors", "ShowSensors", true},
    {"3dFormat", "_ShowMEGSensors", "ShowMEGSensors", false},
    {"3dFormat", "_ShowColorbar", "Colorbar", true},
    {"3dFormat", "_ShowLatency", "Latency", true},
    {"3dFormat", "_ShowIntervals3d", "3dIntervals", false},
    {"3dFormat", "_ShowSensorGroups3d", "3dChannelGroups", false},
    {"3dFormat", "_HideNonGroupSensors", "3dChannelGroupsHideRemaining", false},
    {"3dFormat", "_ShowFiducials", "ShowFiducials", false},
    {"3dFormat", "_ShowAxes", "ShowAxes", false},
}};

using D = QDockWidget* M::*;
// Each element is a pointer to a member, not a dock, and yields a widget only when combined with a
// window, as in window.*dock.
constexpr std::array<D, 2> kSqlDocks{&M::dockDatabaseSignalList, &M::dockLog};
constexpr std::array<D, 2> kAnovaDocks{&M::dockLog, &M::dockProperties};
constexpr std::array<D, 3> kSensorGroupingDocks{&M::dockChannelGroups, &M::dockMapper,
                                                &M::dockProperties};
// This list and the sensor grouping one are the two that leave out the log dock.
constexpr std::array<D, 3> kVisualizationDocks{&M::dockNavigator, &M::dockIntervals,
                                               &M::dockProperties};
constexpr std::array<D, 3> kPreprocessingDocks{&M::dockProperties, &M::dockLog, &M::dockHistory};
constexpr std::array<D, 1> kOtherDocks{&M::dockLog};

} // namespace

std::span<const ToolbarEntry> windowStateToolbars() { return kToolbars; }
// Takes the first 12 of the 13 rows, which leaves out the frequencies dock, so every row here has
// a name.
std::span<const DockEntry> windowStateDocks() { return std::span(kDocks).first(12); }
// Includes the row whose name is null, so a caller that uses names must test for that first.
std::span<const DockEntry> allDocks() { return kDocks; }
std::span<const OptionEntry> windowStateOptions() { return kOptions; }

// The lists differ in length from one to three docks, and a span lets one return type serve them
// all. The SQL mode, for example, gives two docks, the signal list and the log.
std::span<D const> firstTimeDocks(int mode) {
  switch (mode) {
  case QVorna::VIEWSQLMode:
    return kSqlDocks;
  case QVorna::VIEWAVERAGEMode_ANOVA:
    return kAnovaDocks;
  case QVorna::VIEWAVERAGEMode_SensorGrouping:
    return kSensorGroupingDocks;
  case QVorna::VIEWAVERAGEMode_Visualization:
    return kVisualizationDocks;
  case QVorna::ERPERFMode_Preprocessing:
    return kPreprocessingDocks;
  // A mode not listed above gets the log dock alone, so the result is never empty.
  default:
    return kOtherDocks;
  }
}

} // namespace QVornaMainWindow

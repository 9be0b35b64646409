#pragma once
// The workspace groups of the docks beside the views: the EEG and MEG sensor configurations, the
// navigator's amplitudes and timing, the batch list, the sensor groups with their automatic
// clustering and the intervals. Steps of the workspace reader and writer, called in file order.

#include <QtCore/QSettings>

namespace QVornaMainWindow {

class QVornaMain;

namespace Workspace {

// "SensorConfiguration" and "MEGSensorConfiguration", right after the general keys.
void readSensorConfigurations(QVornaMain& window, QSettings& settings);
void writeSensorConfigurations(QVornaMain& window, QSettings& settings);

// "Amplitude" and "Timing", once the data sets are loaded. analysisRead is the analysis type as
// the file names it (not the one the layout step left).
void readNavigatorGroups(QVornaMain& window, QSettings& settings, int analysisRead);
void writeNavigatorGroups(QVornaMain& window, QSettings& settings);

// "Batch", "SensorGroups" with the clustering keys of the general section, and "Intervals".
void readDockGroups(QVornaMain& window, QSettings& settings);
void writeDockGroups(QVornaMain& window, QSettings& settings);

// The display and calculator groups (workspacedocks_display.cpp, workspacedocks_calculator.cpp).
// "3dFormat", "ScalpAlgorithm", "2dFormat", "2dFormatExtended", "AxesStyle", after "DataFiles".
void readFormatGroups(QVornaMain& window, QSettings& settings);
void writeFormatGroups(QVornaMain& window, QSettings& settings);
// "OptCurrentStackPage", the 3-D groups, "Snapshots", "PlotArrays", "SelectionType" and
// "AxesLayout", after "Timing".
void readViewGroups(QVornaMain& window, QSettings& settings);
void writeViewGroups(QVornaMain& window, QSettings& settings);
// "Calculator" with its four filters and "FactorialDesign", after "Intervals".
void readCalculatorGroups(QVornaMain& window, QSettings& settings);
void writeCalculatorGroups(QVornaMain& window, QSettings& settings);

} // namespace Workspace
} // namespace QVornaMainWindow

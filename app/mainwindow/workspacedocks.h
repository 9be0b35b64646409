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

} // namespace Workspace
} // namespace QVornaMainWindow

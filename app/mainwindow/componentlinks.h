#pragma once
// The components of the main window that one component works with, handed to it once at
// construction (the main window's back-reference table says which); afterwards components reach
// each other through these guarded pointers and never search for one another.

#include "mainwindow/builtonfirstuse.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

namespace QVornaMainWindow {
class QVornaMain;
class QVornaDoc;
class QVornaEEGView;
class QVornaGraphicsView;
class QVorna3dView;
class QVornaStatsView;
} // namespace QVornaMainWindow
namespace QVornaDockWidgets {
class QVornaNavigator;
class QVornaGLViewer;
class QVornaMapper;
class QVornaChannelGrouper;
class QVornaIntervalManager;
class QVornaFrequencyManager;
class QVornaSensorConfigEditor;
class QVornaMEGSensorConfigEditor;
class QVornaBatchManager;
class QVornaLogger;
class QVornaTextEditor;
class QVornaPropertiesView;
} // namespace QVornaDockWidgets
namespace QVornaDialogs {
class QVornaConfigureStudyDialog;
class QVornaCalculateDialog;
class QVornaStatsDialog;
} // namespace QVornaDialogs
namespace QVornaDataProcessing {
class QVornaAnalysisThread;
}

namespace QVornaMainWindow {

struct ComponentLinks {
  QPointer<QVornaMain> mainWindow;
  QPointer<QVornaDoc> doc;
  QPointer<QVornaEEGView> eegView;
  QPointer<QVornaGraphicsView> graphicsView;
  QPointer<QVorna3dView> view3d;
  QPointer<QVornaStatsView> statsView;
  QPointer<QVornaDockWidgets::QVornaNavigator> navigator;
  QPointer<QVornaDockWidgets::QVornaGLViewer> glViewer;
  QPointer<QVornaDockWidgets::QVornaMapper> mapper;
  QPointer<QVornaDockWidgets::QVornaChannelGrouper> channelGrouper;
  QPointer<QVornaDockWidgets::QVornaIntervalManager> intervalManager;
  QPointer<QVornaDockWidgets::QVornaFrequencyManager> frequencyManager;
  QPointer<QVornaDockWidgets::QVornaSensorConfigEditor> sensorConfigEditor;
  QPointer<QVornaDockWidgets::QVornaMEGSensorConfigEditor> megSensorConfigEditor;
  QPointer<QVornaDockWidgets::QVornaBatchManager> batchManager;
  QPointer<QVornaDockWidgets::QVornaLogger> logger;
  QPointer<QVornaDockWidgets::QVornaTextEditor> textEditor;
  QPointer<QVornaDockWidgets::QVornaPropertiesView> propertiesView;
  // Built on first use: reaching them through the link builds them.
  FirstUseLink<QVornaDialogs::QVornaConfigureStudyDialog> configureStudyDialog;
  FirstUseLink<QVornaDialogs::QVornaCalculateDialog> calculateDialog;
  QPointer<QVornaDialogs::QVornaStatsDialog> statsDialog;
  QPointer<QVornaDataProcessing::QVornaAnalysisThread> analysisThread;

  // The names of the members that are set, in declaration order (for checks and log lines).
  QStringList setNames() const {
    QStringList names;
    const auto add = [&names](bool set, const char* name) {
      if (set)
        names << QLatin1String(name);
    };
    add(!mainWindow.isNull(), "mainWindow");
    add(!doc.isNull(), "doc");
    add(!eegView.isNull(), "eegView");
    add(!graphicsView.isNull(), "graphicsView");
    add(!view3d.isNull(), "view3d");
    add(!statsView.isNull(), "statsView");
    add(!navigator.isNull(), "navigator");
    add(!glViewer.isNull(), "glViewer");
    add(!mapper.isNull(), "mapper");
    add(!channelGrouper.isNull(), "channelGrouper");
    add(!intervalManager.isNull(), "intervalManager");
    add(!frequencyManager.isNull(), "frequencyManager");
    add(!sensorConfigEditor.isNull(), "sensorConfigEditor");
    add(!megSensorConfigEditor.isNull(), "megSensorConfigEditor");
    add(!batchManager.isNull(), "batchManager");
    add(!logger.isNull(), "logger");
    add(!textEditor.isNull(), "textEditor");
    add(!propertiesView.isNull(), "propertiesView");
    add(!configureStudyDialog.isNull(), "configureStudyDialog");
    add(!calculateDialog.isNull(), "calculateDialog");
    add(!statsDialog.isNull(), "statsDialog");
    add(!analysisThread.isNull(), "analysisThread");
    return names;
  }
};

} // namespace QVornaMainWindow

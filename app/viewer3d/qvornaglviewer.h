#pragma once
// The 3D viewer of scalp maps. For now a stand-in with what the main window hands over and drives:
// its mapper and main window, its context menus built from the main window's actions, the mapping
// state a workspace reset drops and its display lists; the rendering comes with its own area.

#include "widgets/standins.h"
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QMenu;

namespace QVornaMainWindow {
class QVornaMain;
}

namespace QVornaDockWidgets {

class QVornaMapper;

class QVornaGLViewer : public QWidget {
  Q_OBJECT

public:
  explicit QVornaGLViewer(QWidget* parent = nullptr);

  // Builds the context menus from the main window's actions (needs mainWindow).
  void createContextMenus();
  // Drops the sensor configuration and the computed maps.
  void clearMappingState();
  // Deletes the remaining display lists.
  void deleteDisplayLists();

  QPointer<QVornaMapper> mapper;
  // Cleared while the main window resets or closes: the viewer's slots reach the window through
  // it and must not run then.
  QPointer<QVornaMainWindow::QVornaMain> mainWindow;
  QList<QMenu*> contextMenus; // owned through this widget
  QString sensorFilePath;     // ".vcfg" or ".qvcfg" names its format
  bool sensorConfigurationSet = false;
  int sensorCount = 0;
  QList<int> sensorVertices; // the nearest head-mesh vertex of each sensor
  int displayLists = 0;

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  // Renders the series of map pictures of graph type 6 or 7 (one per data set).
  void renderGraphPictures(int graphType);
public Q_SLOTS:
  void OnHeadModelStandard();
  void OnHeadModelBrain();
  void OnHeadModelBrainSmoothed();
  void OnHeadModelHeadWithNeck();
  void OnBrainWithCerebellum();
  void OnHeadModelBrainWithCBSmoothed();
  void OnAreasWithContour();
  void OnSmoothTransitions();
  void OnAreasWithoutContour();
  void OnColouredWireframe();
  void OnWireframe();
  void OnColormapJet();
  void OnColormapGalaxy();
  void OnColormapSahara();
  void OnColormapHot();
  void OnColormapCool();
  void OnColormapBone();
  void OnColormapGray();
  void OnColormapSignificance();
  void OnCameraPhiSpin(double value);
  void OnCameraThetaSpin(double value);
  void OnCameraZoomSpin(double value);
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaDockWidgets

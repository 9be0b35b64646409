#pragma once
// The 3D viewer of scalp maps. For now a stand-in with what the main window hands over and drives:
// its mapper and main window, its context menus built from the main window's actions, the mapping
// state a workspace reset drops and its display lists; the rendering comes with its own area.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <armadillo>

#include "viewer3d/scalpmapping.h"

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
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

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
  int sensorCount = 0;
  int displayLists = 0;

  // What the main window drives; the stand-in records each call by name in `operations` (with
  // its argument where it has one) until the rendering exists.
  void frontView() { operations << QStringLiteral("frontView"); }
  void backView() { operations << QStringLiteral("backView"); }
  void leftView() { operations << QStringLiteral("leftView"); }
  void rightView() { operations << QStringLiteral("rightView"); }
  void topView() { operations << QStringLiteral("topView"); }
  void bottomView() { operations << QStringLiteral("bottomView"); }
  void setProjectedView(bool on) {
    operations << QStringLiteral("setProjectedView %1").arg(on ? 1 : 0);
  }
  void renderGraphPictures(int graphType) {
    operations << QStringLiteral("renderGraphPictures %1").arg(graphType);
  }
  // Marks the head vertices covered by sensor distance and by sensors outside the groups.
  // The mapping steps forward to scalpMaps (and are recorded in `operations` too).
  void updateHeadCover();
  void prepareMapping();
  void interpolateScalpPotential();
  void updateLegend() { operations << QStringLiteral("updateLegend"); }
  void saveSnapshot() { operations << QStringLiteral("saveSnapshot"); }
  void readHeadModel(const QString& path);
  void writeHeadModel(const QString& path);
  void loadHeadModel(const QString& path);
  // Empties the coefficient folders (installed files kept), then re-derives the spherified
  // mesh, the drawn vertices and the sensor vertices and repaints.
  void deleteCoefficientFiles();
  QStringList operations;
  bool m_preparingMapping = false;
  bool interpolationRequested = false;
  bool m_legendDirty = false;
  bool m_headColorsDirty = false; // the next paint recomputes and uploads the head colours
  bool mappingActive = false;     // moving the time point updates the map
  // Per data set: the maps at the head vertices, the maps back at the sensors and the spline
  // coefficients they came from.
  QList<arma::mat> CorticalMapList;
  QList<arma::mat> sensorMapList;
  QList<arma::mat> splineCoefficientList;
  // Read by the sensor groups: Cartesian sensor positions (one row per sensor: x, y, z on the
  // 0.092 m head sphere), the cosines of the angles between sensors, and the per-data-set maps
  // at the sensors (sensors x intervals) under the name the rendering will give them.
  arma::mat m_sensorPositions;
  arma::mat m_invCosPhi;
  QList<arma::mat>& m_sensorMapList = sensorMapList;
  // Gives the three per-data-set lists count entries (new ones empty), or empties them.
  void resizeDataSetLists(int count);
  void clearDataSetLists();
  // Raised while the EEG view refreshes the baseline: no interpolation runs in between.
  bool interpolationSuspended = false;
  // Takes the sensor set of the shown data: angles (one row per sensor, columns theta and phi),
  // their count, the angle columns used and the configuration file (".vcfg" or ".qvcfg").
  void setSensorConfiguration(const arma::mat& angles, int count, int columns, const QString& path);
  // Positions edited in the sensor configuration editor: theta, phi, radius per sensor.
  void setSensorPositions(const arma::mat& positions);
  // The maths and working data of the scalp maps.
  QVorna3dHelpers::ScalpMapping scalpMaps;
  // Value range of the current data set's sensor maps (5 % margin), for the grouper's
  // amplitude bounds.
  double amplitudeLow = 0.0, amplitudeHigh = 0.0;
  arma::mat sensorAngles;
  // The mapping state lives in scalpMaps; these name it as the drawing code and the main window
  // know it (one state, no copies): a sensor set was taken over, the sensor-to-vertex map and
  // the two lead fields (emptied, they are read from their cache files or computed again).
  bool& m_sensorsValid = scalpMaps.m_sensorsValid;
  std::vector<QVorna3dHelpers::SensorVertexRecord>& m_sensorVertexList =
      scalpMaps.m_sensorVertexList;
  arma::mat& m_inverseLeadfield = scalpMaps.m_inverseLeadfield;
  arma::mat& m_vertexLeadfield = scalpMaps.m_vertexLeadfield;
  // --- MEG import stand-ins (glviewermegstandins.cpp): the subject's fiducial and surface-point
  // buffers, rebuilt after an MEG geometry import; recorded in `operations` until drawn.
  void createSubjectFiducialBuffers();
  void createSurfacePointBuffers();
  // --- end of MEG import stand-ins ------------------------------------------------------
  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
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

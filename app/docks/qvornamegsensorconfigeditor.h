#pragma once
// The MEG sensor configuration editor, the content of its dock: the current MEG sensor geometry
// in three tables (the sensors with positions and orientation normals, one coil per sensor for a
// magnetometer system and two for a gradiometer system; the fiducials and head-surface points;
// the sphere centre). It keeps what it shows, so that workspaces can store and restore it; other
// parts of the program fill it.

#include "mainwindow/componentlinks.h"
#include "ui_qvornamegsensorconfigeditor.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <armadillo>

namespace QVornaDockWidgets {

class QVornaMEGSensorConfigEditor : public QWidget {
  Q_OBJECT

public:
  explicit QVornaMEGSensorConfigEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaMEGSensorConfigEditor() override;

  Ui::QVornaMEGSensorConfigEditor ui;
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  // The system type actions the main window puts into one exclusive group; they point into `ui`.
  QAction* actionMagnetoMeter = nullptr;
  QAction* actionGradioMeter = nullptr;

  // Stores the sensors (rows x, y, z, nx, ny, nz, or two such coils) and their names and shows
  // them in the current column layout (values beyond its columns are not shown).
  void fillMegSensorTable(const arma::mat& sensors, const QStringList& names);
  // Stores the points (three columns x, y, z), their names and the sphere centre (three values)
  // and shows them. Shapes that do not fit (fewer than three point columns or centre values)
  // throw std::logic_error before anything changes.
  void fillPointTables(const arma::mat& points, const QStringList& names, const arma::vec& centre);

  arma::mat megSensorPosNormMat;
  QStringList megSensorNames;
  arma::mat sfpMat;
  QStringList sfpNames;
  arma::vec cotVec;

public Q_SLOTS:
  // Column layouts of the sensor table: 7 (magnetometer) or 13 (gradiometer) columns.
  void OnMagnetoMeter();
  void OnGradioMeter();
};

} // namespace QVornaDockWidgets

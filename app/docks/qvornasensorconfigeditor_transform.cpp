// The EEG sensor configuration editor: taking over the sensor angles that the 3D viewer's
// fitting produced, with the names and one radius for every sensor.
#include "docks/qvornasensorconfigeditor.h"

#include "shell/conversions.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>

#include <algorithm>
#include <utility>

namespace QVornaDockWidgets {

void QVornaSensorConfigEditor::replaceSensorAngles(const arma::Mat<double>& angles, int count) {
  // Built aside, so that a refused matrix leaves the set as it was.
  arma::Mat<double> updated = sensorPosSpher;
  updated.resize(arma::uword(std::max(count, 0)), 3);
  updated.col(0) = angles.col(0);
  if (angles.n_cols > 1)
    updated.col(1) = angles.col(1);
  sensorPosSpher = std::move(updated);
}

void QVornaSensorConfigEditor::setSphericalPositions(const arma::Mat<double>& positions,
                                                     int count) {
  if (count >= 0 && arma::uword(count) == positions.n_rows)
    replaceSensorAngles(positions, count);
  else
    sensorPosSpher = positions;
}

void QVornaSensorConfigEditor::setSensorNames(const QStringList& sensorNames) {
  names = sensorNames;
  for (int i = 0; i < names.size(); ++i)
    if (const int row = tableRowOf(i); row >= 0)
      ui.econfigTable->setItem(row, 1, new QTableWidgetItem(names[i]));
}

void QVornaSensorConfigEditor::setUniformRadius(float value) {
  sensorRadius = value;
  sensorPosSpher.col(2).fill(double(value));
  if (notInRawFile.spher.n_cols >= 3)
    notInRawFile.spher.col(2).fill(double(value));
  actionSphericalCoordinates->setChecked(true);
  // The table shows the spherical mode's state before its radius column is rewritten.
  QCoreApplication::processEvents();
  const QString text = sixDigits(double(value));
  const int rows = int(rowSensors().size());
  for (int r = 0; r < rows; ++r)
    ui.econfigTable->setItem(r, 7, new QTableWidgetItem(text));
}

} // namespace QVornaDockWidgets

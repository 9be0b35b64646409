// The viewer's scalp-mapping entry points: they hand the main window's settings, actions, data
// sets and groups to the mapping maths and show its boxes.
#include "viewer3d/qvornaglviewer.h"

#include "analysis/splinecache.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"

#include "data/dataset.h"

#include <QtCore/QDir>

#include <exception>

namespace QVornaDockWidgets {

namespace {} // namespace

void QVornaGLViewer::setSensorConfiguration(const arma::mat& angles, int count, int columns,
                                            const QString& path) {
  operations << QStringLiteral("setSensorConfiguration %1 %2 %3").arg(count).arg(columns).arg(path);
  // The intake starts the head unprojected. While the projected view's action is checked (also
  // when a reopened workspace checked it before its recordings brought their sensors) the map
  // stays flat: the camera and the view actions are still the projected view's.
  const float planar = m_planarProjection;
  const bool projected =
      planar > 0.0f && mainWindow && mainWindow->isActionChecked(QStringLiteral("ProjectedView"));
  if (!scalpMaps.setSensorConfiguration(angles, count, columns, path))
    return;
  sensorAngles = angles;
  sensorCount = scalpMaps.m_sensorCount;
  sensorFilePath = path;
  if (projected) {
    m_planarProjection = planar;
    resetHeadVertices();
    scalpMaps.findSensorVertices();
  }
  update();
}

void QVornaGLViewer::setSensorPositions(const arma::mat& positions) {
  operations << QStringLiteral("setSensorPositions %1").arg(positions.n_rows);
  scalpMaps.setSensorPositions(positions);
  GenElectrodeObjectList();
  GenMEGElectrodeObjectList();
  update();
}

void QVornaGLViewer::prepareMapping() {
  operations << QStringLiteral("prepareMapping");
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(mainWindow);
  if (settings) {
    scalpMaps.legendreFolder = settings->legCoeffFolder;
    scalpMaps.inverseFolder = settings->invCoeffFolder;
    scalpMaps.vertexFolder = settings->vCoeffFolder;
  }
  if (!scalpMaps.warn)
    scalpMaps.warn = [this](const QString& title, const QString& text) {
      QVornaUi::showMessage(nullptr, QMessageBox::Warning, title, text,
                            QMessageBox::Ok | QMessageBox::Cancel);
    };
  scalpMaps.prepareMapping();
}

void QVornaGLViewer::updateHeadCover() {
  operations << QStringLiteral("updateHeadCover");
  const bool byDistance =
      mainWindow && mainWindow->isActionChecked(QStringLiteral("CoverBySensorDistance"));
  const bool nonGroup =
      mainWindow && mainWindow->isActionChecked(QStringLiteral("CoverNonGroupSensors"));
  QList<QList<int>> groups;
  if (links.channelGrouper)
    for (const std::vector<int>& g : links.channelGrouper->groupSensorIndices)
      groups << QList<int>(g.begin(), g.end());
  scalpMaps.updateHeadCover(byDistance, nonGroup, groups);
}

void QVornaGLViewer::interpolateScalpPotential() {
  operations << QStringLiteral("interpolateScalpPotential");
  if (!interpolationRequested || !scalpMaps.m_sensorsValid || interpolationSuspended)
    return;
  if (!mainWindow || !mainWindow->isActionChecked(QStringLiteral("ActivateMapper")))
    return;
  // The chosen samples, or one column per interval.
  QList<arma::mat> views = sampleSpanViews();
  if (!showsSamples() && links.doc)
    for (const vornaData::vornaDataSet* set : links.doc->dataSets)
      views << (set ? set->viewMat : arma::mat());
  try {
    scalpMaps.interpolateScalpPotential(views);
  } catch (const std::exception& e) {
    qCWarning(logCategory) << "scalp interpolation:" << e.what();
  } catch (const char* text) {
    qCWarning(logCategory) << "scalp interpolation:" << text;
  }
  CorticalMapList = scalpMaps.CorticalMapList;
  sensorMapList = scalpMaps.m_sensorMapList;
  splineCoefficientList = scalpMaps.m_splineCoefficientList;
  const int current = links.navigator ? links.navigator->currentDataSetIndex : 0;
  if (const auto range = scalpMaps.sensorValueRange(current)) {
    amplitudeLow = range->first;
    amplitudeHigh = range->second;
  }
  interpolationRequested = false;
  m_headColorsDirty = true;
}

void QVornaGLViewer::readHeadModel(const QString& path) {
  operations << QStringLiteral("readHeadModel ") + path;
  QString error;
  if (!QVorna3dHelpers::readHeadModel(path, QVorna3dHelpers::headModel(), &error)) {
    qCWarning(logCategory) << error;
    QVornaUi::showMessage(nullptr, QMessageBox::Warning, tr("Load model"),
                          tr("Failed to read the file: \n") + path +
                              tr(" \nCheck permissions and file existence!"));
    return;
  }
  // Before the first initializeGL this only fills the tables; that call builds the buffers.
  resetHeadVertices();
}

void QVornaGLViewer::writeHeadModel(const QString& path) {
  operations << QStringLiteral("writeHeadModel ") + path;
  QString failed;
  if (!QVorna3dHelpers::writeHeadModel(path, QVorna3dHelpers::headModel(), &failed))
    QVornaUi::showMessage(parentWidget(), QMessageBox::Warning, tr("Save model"),
                          tr("Failed to write the file: \n") + failed +
                              tr(" \nCheck permissions and path existence!"));
}

void QVornaGLViewer::loadHeadModel(const QString& path) {
  operations << QStringLiteral("loadHeadModel ") + path;
  QString error;
  if (!QVorna3dHelpers::readHeadModel(path, QVorna3dHelpers::headModel(), &error)) {
    qCWarning(logCategory) << error;
    QVornaUi::showMessage(nullptr, QMessageBox::Warning, tr("Load model"),
                          tr("Failed to read the file: \n") + path +
                              tr(" \nCheck permissions and file existence!"));
    return;
  }
  // Another mesh: the vertex caches and the files built on them no longer hold.
  deleteCoefficientFiles();
}

void QVornaGLViewer::deleteCoefficientFiles() {
  operations << QStringLiteral("deleteCoefficientFiles");
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(mainWindow);
  if (settings && !settings->legCoeffFolder.isEmpty()) {
    const QString coeff40 =
        QDir(settings->legCoeffFolder).filePath(QStringLiteral("../vorna3dCoeff40"));
    splineCache::deleteCoefficientFiles({settings->legCoeffFolder, settings->invCoeffFolder,
                                         settings->vCoeffFolder, QDir::cleanPath(coeff40)});
  }
  scalpMaps.m_inverseLeadfield.reset();
  scalpMaps.m_vertexLeadfield.reset();
  prepareMapping();
  resetHeadVertices();
  // The sensor records take their radius and marker direction from the drawn vertices: found
  // again on the tables just reset (another model or projection), not on the ones before.
  scalpMaps.findSensorVertices();
  update();
}

} // namespace QVornaDockWidgets

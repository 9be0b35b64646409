// The artefact editing dialog's sensor configuration and its spline matrices.
#include "dialogs/editaem/aemsplines.h"
#include "dialogs/qvornaeditaemdialog.h"

#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"

namespace QVornaDialogs {

namespace {

QString folderWithoutSeparator(QString folder) {
  while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith('\\')))
    folder.chop(1);
  return folder;
}

} // namespace

QString QVornaEditAEMDialog::checkChannelConfiguration() {
  EditAem::ConfigurationRequest request;
  if (links.doc)
    request.definition = &links.doc->studyDefinition;
  request.aemFilePath = aemFilePath;
  request.channelCount = channelCount;
  // Only the opening of an AEM file looks for its channels' configuration.
  request.messageTitle = tr("Edit AEM: Open AEM file");
  if (const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow)) {
    request.sensorConfigFolder = folderWithoutSeparator(settings->sensorCfgFolder);
    request.inverseFolder = folderWithoutSeparator(settings->invCoeffFolder);
    request.legendreFolder = folderWithoutSeparator(settings->legCoeffFolder);
  }
  EditAem::ConfigurationCheck check = EditAem::checkChannelConfiguration(request);
  legendreTermCount = check.legendreTermCount;
  sensorConfigPath = check.sensorConfigPath;
  if (check.configurationRead) {
    sensorConfigBaseName = check.sensorConfigBaseName;
    sensorConfig = check.sensorConfig;
    // The document's configuration follows the one the file was edited with.
    if (links.doc)
      links.doc->sensorConfig = check.sensorConfig;
  }
  for (const QString& warning : check.warnings)
    QVornaUi::showMessage(this, QMessageBox::Warning, QStringLiteral("VORNA (Qt version)"),
                          warning);
  if (!check.error.isEmpty())
    return check.error;
  cartesianPositions = std::move(check.cartesianPositions);
  cosineMatrix = std::move(check.cosineMatrix);
  splineMatrix = std::move(check.splineMatrix);
  return QString();
}

// The matrices are loaded and cached by the configuration check; these stay for the callers
// that ask for one stage alone.
QString QVornaEditAEMDialog::loadSplineMatrices() {
  EditAem::SplineMatrices matrices;
  QString inverse;
  QString legendre;
  if (const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow)) {
    inverse = folderWithoutSeparator(settings->invCoeffFolder);
    legendre = folderWithoutSeparator(settings->legCoeffFolder);
  }
  matrices = EditAem::loadSplineMatrices(cartesianPositions, channelCount, sensorConfigBaseName,
                                         legendreTermCount, inverse, legendre);
  for (const QString& warning : matrices.warnings)
    QVornaUi::showMessage(this, QMessageBox::Warning, QStringLiteral("VORNA (Qt version)"),
                          warning);
  if (!matrices.error.isEmpty())
    return matrices.error;
  cosineMatrix = std::move(matrices.cosineMatrix);
  splineMatrix = std::move(matrices.splineMatrix);
  return QString();
}

// Loading writes whatever cache it had to compute.
QString QVornaEditAEMDialog::saveSplineMatrices() { return QString(); }

arma::Mat<double> QVornaEditAEMDialog::computeCosineMatrix() { return cosineMatrix; }

} // namespace QVornaDialogs

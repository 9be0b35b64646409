// The artefact editing dialog's opening of an AEM file and its companions, and the TVM file of
// the thresholds opening ends with.
#include "dialogs/editaem/aemfiles.h"
#include "dialogs/qvornaeditaemdialog.h"

#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/userdialogs.h"
#include "viewer3d/scalpseries.h"

#include <QtGui/QCursor>
#include <QtWidgets/QProgressBar>

#include <limits>
#include <numeric>

namespace QVornaDialogs {

void QVornaEditAEMDialog::openAEMFile(QString* errorMsg, QString AEMFilePath) {
  if (busy) {
    errorMsg->append(QStringLiteral("<span style=\"color:#ff0000\">## ") +
                     translated("The artefact editing dialog is still busy with another file.") +
                     QStringLiteral("<br></span>"));
    return;
  }
  const BusyScope scope(busy);
  setCursor(Qt::WaitCursor);
  aemFilePath = AEMFilePath;
  fileText->setText(aemFilePath);
  // The files are read whole first: a refused file leaves counts, paths and matrix as they were.
  EditAem::OpenedAem opened;
  const QString failure = EditAem::openAemFiles(aemFilePath, &opened);
  if (!failure.isEmpty()) {
    errorMsg->append(failure);
    setCursor(Qt::ArrowCursor);
    return;
  }
  const int previousChannels = channelCount;
  channelCount = opened.contents.channelCount;
  trialCount = opened.contents.trialCount;
  if (const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow))
    if (!settings->legCoeffFolder.isEmpty())
      QVorna3dHelpers::precomputeLegendreCoefficients(settings->legCoeffFolder);
  const QString configuration = checkChannelConfiguration();
  if (!configuration.isEmpty()) {
    // Without the spline matrix of these channels nothing below can be judged.
    channelCount = previousChannels;
    trialCount = static_cast<int>(parameterMatrix.n_cols);
    *errorMsg = configuration;
    setCursor(Qt::ArrowCursor);
    return;
  }
  weFilePath = opened.names.weFilePath;
  conditionFilePath = opened.names.conditionFilePath;
  estFilePath = opened.names.estFilePath;
  tvmFilePath = opened.names.tvmFilePath;
  // What an earlier run left is read now, before anything of this editing can be saved over it.
  earlierRecord.reset();
  if (EditAem::WeContents earlier; EditAem::readWeFile(weFilePath, &earlier).isEmpty())
    earlierRecord = std::move(earlier);
  parameterMatrix = std::move(opened.contents.parameterMatrix);
  globalElectrodeStatus = std::move(opened.globalElectrodeStatus);
  trialOrder.resize(static_cast<std::size_t>(trialCount));
  std::iota(trialOrder.begin(), trialOrder.end(), 0);
  channelOrder.resize(static_cast<std::size_t>(channelCount));
  std::iota(channelOrder.begin(), channelOrder.end(), 0);
  // A new file starts unsorted, and its buttons say so.
  resetSortingState();

  const auto n = static_cast<arma::uword>(channelCount);
  for (int c = 0; c < criterionCount; ++c) {
    CriterionState& state = *criterion(c).state;
    state.trialThresholds.set_size(n);
    state.trialThresholds.fill(c == MinStd ? std::numeric_limits<double>::min()
                                           : std::numeric_limits<double>::max());
    state.channelValues.zeros(n);
    state.displayValues.zeros(n);
    state.levelThresholds.reset();
    state.unscored.clear();
  }
  showCriterionProgress();
  pause(20);
  for (int c = 0; c < criterionCount; ++c)
    if (criterion(c).check->isChecked())
      recomputeCriteria(QLatin1String(criterionKey(c)));
  updateCriterionPixmaps(false);
  createTvmFile();
  updateBadChannels(false);
  calcApproxProgressBar->hide();
  setCursor(Qt::ArrowCursor);
}

void QVornaEditAEMDialog::OnOpenButton() {
  bool any = false;
  for (int c = 0; c < criterionCount; ++c)
    any = any || criterion(c).check->isChecked();
  if (!any) {
    QVornaUi::showMessage(this, QMessageBox::Information, QStringLiteral("VORNA (Qt version)"),
                          translated("You must activate at least one statistical parameter as "
                                     "basis of the data editing!"));
    return;
  }
  const QString folder = defPathSetting(1, QString());
  const QString path = QVornaUi::chooseOpenFile(
      nullptr, translated("Select DRIMS parameter file:"), folder,
      translated("autoedit matrix (*.aem)\navg.ref. autoedit matrix (*.aem.ar)\nall files (*.*)"));
  if (path.isEmpty())
    return;
  QString chosenFolder;
  QString name = path;
  splitFilePath(chosenFolder, name);
  defPathSetting(2, chosenFolder);
  QString message;
  openAEMFile(&message, path);
  // The lines are meant for the log dock; a user who chose the file sees them there, in their
  // colours (they are HTML lines, not text to escape).
  if (!message.isEmpty() && links.logger)
    links.logger->appendWorkerLine(message, false);
}

void QVornaEditAEMDialog::createTvmFile() {
  EditAem::TvmThresholds thresholds{absoluteState.trialThresholds, maxStdState.trialThresholds,
                                    minStdState.trialThresholds, gradientState.trialThresholds,
                                    flatState.trialThresholds};
  // Only the debug output hears of a failure: nothing reads the file back.
  EditAem::createTvmFile(tvmFilePath, channelCount, trialCount, thresholds);
}

} // namespace QVornaDialogs

// The artefact editing dialog's saving: the WE file the averaging reads and the trial index file.
#include "dialogs/editaem/aemfiles.h"
#include "dialogs/qvornaeditaemdialog.h"

#include "docks/qvornalogger.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"

#include <QtWidgets/QStatusBar>

namespace QVornaDialogs {

QString QVornaEditAEMDialog::saveWeFile(bool silent) {
  const QString title = QStringLiteral("VORNA (Qt version)");
  const QString failure =
      EditAem::writeWeFile(weFilePath, weightMatrix, editCodeMatrix, trialStatus);
  if (!failure.isEmpty()) {
    if (!silent)
      QVornaUi::showMessage(this, QMessageBox::Critical, title, failure);
    return failure;
  }
  const QString summary = EditAem::criterionSummary(
      absoluteCheck->isChecked(), maxStdCheck->isChecked(), minStdCheck->isChecked(),
      gradientCheck->isChecked(), flatCheck->isChecked());
  const double threshold = approxErrorThresholdSlider->value() / approximationSliderScale;
  if (links.logger) {
    links.logger->appendText(
        translated("setting trial approximation error threshold based on the parameters"), false);
    links.logger->appendText(EditAem::thresholdParametersLine(summary, stdFactorSpin->value(),
                                                              stdExponentSpin->value(), threshold),
                             false);
  }

  QStringList names;
  for (const auto& name : sensorConfig.SensorNames)
    names << name.toQString();
  QString trialIndexPath;
  const QString indexFailure = EditAem::writeTrialIndexFile(weFilePath, conditionFilePath, names,
                                                            &editCodeMatrix, &trialIndexPath);
  if (!indexFailure.isEmpty()) {
    // A batch runs silently: a box there would stall it until someone clicks.
    if (silent) {
      if (links.logger)
        links.logger->appendWorkerLine(QStringLiteral("<span style=\"color:#ff0000\">") +
                                           indexFailure.toHtmlEscaped() + QStringLiteral("</span>"),
                                       false);
    } else {
      QVornaUi::showMessage(this, QMessageBox::Critical, title, indexFailure);
    }
  } else if (links.logger) {
    links.logger->appendText(translated("saving detailed editing information to file:"), false);
    links.logger->appendText(trialIndexPath, false);
  }
  // The WE file itself is whole, whatever became of the trial index file.
  if (links.mainWindow && links.mainWindow->statusBar())
    links.mainWindow->statusBar()->showMessage(translated("WE file saved"), 2000);
  return QString();
}

void QVornaEditAEMDialog::OnSaveButton() {
  // Accepted only once the files are whole: accepting releases the worker that reads them.
  if (saveWeFile(false).isEmpty())
    accept();
}

} // namespace QVornaDialogs

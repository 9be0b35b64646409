// The artefact editing dialog's saving: the WE file the averaging reads and the trial index file.
#include "dialogs/editaem/aemfiles.h"
#include "dialogs/qvornaeditaemdialog.h"

#include "docks/qvornalogger.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <cmath>

namespace QVornaDialogs {

namespace {

int keptTrials(const std::vector<int16_t>& status) {
  return static_cast<int>(std::count(status.begin(), status.end(), int16_t{1}));
}

// The matrix as the WE file stores it: every value truncated toward zero.
bool storedAs(const arma::Mat<double>& matrix, const arma::Mat<double>& stored) {
  if (matrix.n_rows != stored.n_rows || matrix.n_cols != stored.n_cols)
    return false;
  for (arma::uword i = 0; i < matrix.n_elem; ++i)
    if (std::trunc(matrix[i]) != stored[i])
      return false;
  return true;
}

// A failure text (lines of plain text) as red lines of the log dock.
QString redLines(const QString& text) {
  QString html;
  for (const QString& line : text.split(QLatin1Char('\n')))
    html += QStringLiteral("<span style=\"color:#ff0000\">## ") + line.toHtmlEscaped() +
            QStringLiteral("<br></span>");
  return html;
}

} // namespace

void QVornaEditAEMDialog::reportWriteFailure(const QString& text, bool silent) {
  // The program's log holds every failure. After an OK the log dock (and with it the study's
  // log) gets it here; after an automatic editing the stage logs the returned text itself.
  qCWarning(logCategory).noquote() << "editing record not written:" << text.simplified();
  if (silent)
    return;
  if (links.logger)
    links.logger->appendWorkerLine(redLines(text), false);
  QVornaUi::showMessage(this, QMessageBox::Critical, QStringLiteral("VORNA (Qt version)"), text);
}

bool QVornaEditAEMDialog::replacesEarlierRecord() const {
  if (!earlierRecord)
    return false;
  return earlierRecord->trialStatus != trialStatus ||
         !storedAs(weightMatrix, earlierRecord->weightMatrix) ||
         !storedAs(editCodeMatrix, earlierRecord->editCodeMatrix);
}

bool QVornaEditAEMDialog::mayReplaceEarlierRecord() {
  if (!replacesEarlierRecord())
    return true;
  // Nothing in the earlier record tells whether its threshold or edits were set by hand, so
  // the user decides; Cancel in the dialog then keeps the earlier run's files.
  const QString text =
      translated("An editing record of an earlier run is beside this matrix:\n%1\nThis editing "
                 "replaces it, and the averages made from it.")
          .arg(QDir::toNativeSeparators(weFilePath));
  const QString details =
      translated("The earlier record keeps %1 of %2 trials, this editing %3 of %4; its threshold "
                 "and edits may have been set by hand. \"Keep editing\" returns to the dialog, "
                 "where Cancel leaves the earlier run's files as they are.")
          .arg(keptTrials(earlierRecord->trialStatus))
          .arg(earlierRecord->trialCount)
          .arg(keptTrials(trialStatus))
          .arg(trialStatus.size());
  return QVornaUi::askWithButtons(this, QMessageBox::Question, QStringLiteral("VORNA (Qt version)"),
                                  text, details,
                                  {{QMessageBox::Yes, translated("Replace")},
                                   {QMessageBox::No, translated("Keep editing")}},
                                  QMessageBox::No) == QMessageBox::Yes;
}

QString QVornaEditAEMDialog::saveWeFile(bool silent) {
  const bool replaced = replacesEarlierRecord();
  const QString failure =
      EditAem::writeWeFile(weFilePath, weightMatrix, editCodeMatrix, trialStatus);
  if (!failure.isEmpty()) {
    // The way on: the dialog stays open after a failed OK; a batch's editing fails its stage.
    const QString text =
        failure + QLatin1Char('\n') +
        (silent ? translated("Then start the analysis of the recording again.")
                : translated("Then click OK again; Cancel leaves the earlier run's files as they "
                             "are."));
    reportWriteFailure(text, silent);
    return silent ? redLines(text) : text;
  }
  if (replaced && links.logger)
    links.logger->appendWorkerLine(
        QStringLiteral("<span style=\"color:#610B0B\">## ") +
            translated("the editing record of an earlier run (%1 of %2 trials kept) is replaced "
                       "by this editing (%3 of %4 trials kept):")
                .arg(keptTrials(earlierRecord->trialStatus))
                .arg(earlierRecord->trialCount)
                .arg(keptTrials(trialStatus))
                .arg(trialStatus.size())
                .toHtmlEscaped() +
            QStringLiteral("<br>## ") + weFilePath.toHtmlEscaped() + QStringLiteral("</span>"),
        false);
  // The file is this editing's now: a second save in the same editing replaces nothing earlier.
  earlierRecord.reset();
  // An OK is the user's own editing, which a batch asks before it replaces; an automatic editing
  // is no longer one set by hand.
  const QString mark = EditAem::handSetMarkPath(weFilePath);
  if (!silent) {
    if (const QString markFailure = EditAem::writeHandSetMark(weFilePath, keptTrials(trialStatus),
                                                              static_cast<int>(trialStatus.size()));
        !markFailure.isEmpty())
      reportWriteFailure(markFailure + QLatin1Char('\n') +
                             translated("The editing itself is saved; a batch will not know it "
                                        "was set by hand and may replace it without asking."),
                         false);
  } else if (QFileInfo::exists(mark) && !QFile::remove(mark)) {
    // A mark that stays would make a later batch ask about a record nobody set.
    qCWarning(logCategory).noquote() << "the mark of a replaced hand-set editing stays:" << mark;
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
    const QString text =
        indexFailure + QLatin1Char('\n') +
        translated("The editing itself is saved; the trial index file is written again with the "
                   "next editing of the recording.");
    // A batch runs silently: a box there would stall it until someone clicks. Its run goes on,
    // so the line is logged here.
    reportWriteFailure(text, silent);
    if (silent && links.logger)
      links.logger->appendWorkerLine(redLines(text), false);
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
  if (!mayReplaceEarlierRecord())
    return;
  // Accepted only once the files are whole: accepting releases the worker that reads them.
  if (saveWeFile(false).isEmpty())
    accept();
}

} // namespace QVornaDialogs

// The artefact parameters dialog: filled from the study definition, read back into its reply.
#include "dialogs/qvornaartefactparametersdialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/epochwindow.h"
#include "document/qvornadoc.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"

#include <QtWidgets/QPushButton>

#include <cmath>

namespace QVornaDialogs {

QVornaArtefactParametersDialog::QVornaArtefactParametersDialog(QWidget* parent,
                                                               Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  // setupUi creates the child widgets, so it has to run before children() is handed to the font
  // step and before buttonBox is used.
  setupUi(this);
  applyDialogFont(this, children());
  // Its form file is taller than its rows need.
  openAtFormsHeight(*this);
  buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

QVornaArtefactParametersDialog::~QVornaArtefactParametersDialog() = default;

int QVornaArtefactParametersDialog::exec() {
  return execWithSharedPlace(*this, geometryKey(), QStringLiteral("ArtefactParametersDialogSize"));
}

// The epoch's points before and after the trigger, against which accept() checks the window. A
// linked analysis run gives its own epoch settings unconverted; otherwise the study's epochs are
// taken at the shown rate. With neither link the epoch is 0/0.
std::pair<int, int> QVornaArtefactParametersDialog::epochPoints() const {
  if (links.analysisThread)
    return {links.analysisThread->epochSettings.ERPERF_EpochsPreTrig,
            links.analysisThread->epochSettings.ERPERF_EpochsPostTrig};
  if (links.doc) {
    const EpochsReply e = epochWindow::studyEpochsAt(links.doc->studyDefinition, shownRate().rate);
    return {e.ERPERF_EpochsPreTrig, e.ERPERF_EpochsPostTrig};
  }
  return {0, 0};
}

// The sample rate in which the dialog counts points, together with where it comes from. A linked
// run whose epochRate is still 0 does not count, and the choice then falls to the document.
// fillFromSettings, epochPoints and the refusal message all ask here, so that they speak of the
// same points.
epochWindow::ShownRate QVornaArtefactParametersDialog::shownRate() const {
  // The run's recording, whose epochs are being cut, else the open one.
  if (links.analysisThread && links.analysisThread->epochRate > 0.0)
    return {links.analysisThread->epochRate, epochWindow::RateSource::Recording};
  return epochWindow::shownRate(
      links.doc, links.doc ? links.doc->studyDefinition.ERPERF_GeneralSampleRate : 0.0);
}

// Runs on OK. The window is checked only while "use only" is chosen, since the total interval does
// not use the two fields.
void QVornaArtefactParametersDialog::accept() {
  // A window outside the epoch would stop the artefact stage: say so while it can be changed.
  if (ERPERF_useOnlyArtefactsRadio->isChecked()) {
    const auto [pre, post] = epochPoints();
    const int windowPre = ERPERF_useOnlyPreTrigEdit->value();
    const int windowPost = ERPERF_useOnlyPostTrigEdit->value();
    if (!epochWindow::artefactWindowFits(windowPre, windowPost, pre, post)) {
      const auto [rate, source] = shownRate();
      QVornaUi::showMessage(
          this, QMessageBox::Warning, QVornaUi::kBoxTitle,
          epochWindow::artefactWindowRefusal(windowPre, windowPost, pre, post, rate, source));
      // Returning without QDialog::accept() keeps the dialog open with its entries, so exec() goes
      // on until the window fits, the other choice is made or the user cancels.
      return;
    }
  }
  QDialog::accept();
}

// Copies the study's artefact settings into the widgets and changes nothing in the study. Without
// a document the widgets keep the values they already have, and writeReply reads those.
void QVornaArtefactParametersDialog::fillFromSettings() {
  if (!links.doc)
    return;
  const QVornaData::QVornaDef& def = links.doc->studyDefinition;
  // Plain value settings: a checked radio button is not unchecked by false, so "use only" wins
  // when stored, and the enabled states follow the toggles the form links.
  ERPERF_useTotalIntervalArtefactsRadio->setChecked(def.ERPERF_ArtefactsUseTotalIntervalStatus);
  ERPERF_useOnlyArtefactsRadio->setChecked(def.ERPERF_ArtefactsUseOnlyStatus);
  // The window's points are the study's at its data samplerate, as the epoch's are: offered in
  // the recording's own points.
  const double rate = shownRate().rate;
  // The rate the stored points count at. For example, 100 points stored at 500 Hz span 200 ms,
  // which takes 200 points in a recording at 1000 Hz.
  const double studyRate = def.ERPERF_GeneralSampleRate;
  ERPERF_useOnlyPreTrigEdit->setValue(
      epochWindow::pointsAt(def.ERPERF_ArtefactsUseOnlyPreTrig, studyRate, rate));
  ERPERF_useOnlyPostTrigEdit->setValue(
      epochWindow::pointsAt(def.ERPERF_ArtefactsUseOnlyPostTrig, studyRate, rate));
  ERPERF_calcWithoutARCheck->setChecked(def.ERPERF_ArtefactsCalcWithoutARStatus);
  ERPERF_calcWithARCheck->setChecked(def.ERPERF_ArtefactsCalcWithARStatus);
  ERPERF_findBadChanCheck->setChecked(def.ERPERF_ArtefactsFindBadChanStatus);
  // The factors are plain numbers without a time unit, so unlike the window's points they are
  // taken over without conversion.
  ERPERF_findBadChanStdFacEdit->setValue(def.ERPERF_ArtefactsFindBadChanStdFac);
  ERPERF_findBadChanParamAbsCheck->setChecked(def.ERPERF_ArtefactsFindBadChanParamAbsStatus);
  ERPERF_findBadChanParamStdCheck->setChecked(def.ERPERF_ArtefactsFindBadChanParamStdStatus);
  ERPERF_findBadChanParamTransCheck->setChecked(def.ERPERF_ArtefactsFindBadChanParamTransStatus);
  ERPERF_findBadTrialsCheck->setChecked(def.ERPERF_ArtefactsFindBadTrialsStatus);
  ERPERF_findBadTrialsStdFacEdit->setValue(def.ERPERF_ArtefactsFindBadTrialsStdFac);
  ERPERF_findBadTrialsParamAbsCheck->setChecked(def.ERPERF_ArtefactsFindBadTrialsParamAbsStatus);
  ERPERF_findBadTrialsParamStdCheck->setChecked(def.ERPERF_ArtefactsFindBadTrialsParamStdStatus);
  ERPERF_findBadTrialsParamTransCheck->setChecked(
      def.ERPERF_ArtefactsFindBadTrialsParamTransStatus);
}

// Reads the widgets back into the reply, the counterpart of fillFromSettings: a setting added to
// one needs its line in the other. Every widget is read whatever its enabled state, so the
// window's points are filled in even when the total interval is chosen, and the status flags tell
// which values count.
void QVornaArtefactParametersDialog::writeReply() {
  ArtefactParametersReply& r = reply;
  r.ERPERF_ArtefactsUseTotalIntervalStatus = ERPERF_useTotalIntervalArtefactsRadio->isChecked();
  r.ERPERF_ArtefactsUseOnlyStatus = ERPERF_useOnlyArtefactsRadio->isChecked();
  // These points count at the shown rate, as the fields offered them, and not at the study's data
  // sample rate. Storing them in the study definition unconverted would change the window's length
  // whenever the two rates differ.
  r.ERPERF_ArtefactsUseOnlyPreTrig = ERPERF_useOnlyPreTrigEdit->value();
  r.ERPERF_ArtefactsUseOnlyPostTrig = ERPERF_useOnlyPostTrigEdit->value();
  r.ERPERF_ArtefactsCalcWithoutARStatus = ERPERF_calcWithoutARCheck->isChecked();
  r.ERPERF_ArtefactsCalcWithARStatus = ERPERF_calcWithARCheck->isChecked();
  r.ERPERF_ArtefactsFindBadChanStatus = ERPERF_findBadChanCheck->isChecked();
  r.ERPERF_ArtefactsFindBadChanStdFac = ERPERF_findBadChanStdFacEdit->value();
  r.ERPERF_ArtefactsFindBadChanParamAbsStatus = ERPERF_findBadChanParamAbsCheck->isChecked();
  r.ERPERF_ArtefactsFindBadChanParamStdStatus = ERPERF_findBadChanParamStdCheck->isChecked();
  r.ERPERF_ArtefactsFindBadChanParamTransStatus = ERPERF_findBadChanParamTransCheck->isChecked();
  r.ERPERF_ArtefactsFindBadTrialsStatus = ERPERF_findBadTrialsCheck->isChecked();
  r.ERPERF_ArtefactsFindBadTrialsStdFac = ERPERF_findBadTrialsStdFacEdit->value();
  r.ERPERF_ArtefactsFindBadTrialsParamAbsStatus = ERPERF_findBadTrialsParamAbsCheck->isChecked();
  r.ERPERF_ArtefactsFindBadTrialsParamStdStatus = ERPERF_findBadTrialsParamStdCheck->isChecked();
  r.ERPERF_ArtefactsFindBadTrialsParamTransStatus =
      ERPERF_findBadTrialsParamTransCheck->isChecked();
}

// The dialog's whole course for an analysis run: fill, let the user edit, read back, hand over.
// Filling comes first because it overwrites entries left from an earlier showing.
void QVornaArtefactParametersDialog::execForAnalysis() {
  fillFromSettings();
  const bool canceled = exec() == QDialog::Rejected;
  // The reply is written after a cancel too and then holds the rejected entries, which accept()
  // has not checked. The canceled flag handed over with it is what tells the two cases apart.
  writeReply();
  // The run is told of a cancel as well as of an OK. With no run linked, the outcome stays in the
  // reply member alone and the cancel is not recorded.
  if (links.analysisThread)
    links.analysisThread->setArtefactParameters(reply, canceled);
}

} // namespace QVornaDialogs

// Unsaved editing work: what the workspace holds that is stored nowhere yet, and the one question
// every road that resets or closes the workspace asks about it.
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "shell/userdialogs.h"

#include <QtCore/QEventLoop>
#include <QtCore/QMutexLocker>
#include <QtGui/QUndoStack>

namespace QVornaMainWindow {

int QVornaMain::unsavedEdits() const {
  int kinds = notedUnsavedEdits;
  if (clearedEditsUnsaved || (editUndoStack && !editUndoStack->isClean()))
    kinds |= EditedSignals;
  return kinds;
}

void QVornaMain::noteUnsavedEdit(UnsavedEdit kind) { notedUnsavedEdits |= kind; }

bool QVornaMain::channelMarksReachNextStage() const {
  return currentAnalysisType() == QVorna::ERPERF && actionResumeAnalysis &&
         actionResumeAnalysis->isEnabled() && currentStage == 0 &&
         currentDataFormat() == QVorna::BDF;
}

void QVornaMain::noteChannelMark(const QString& channel, bool bad) {
  // The mark is the view's state that a workspace saves, whatever takes it further. In an
  // analysis only the stage after the first takes it (its reordering leaves the channel out);
  // each later stage builds on files the marks of the view do not reach, which is said at once.
  noteUnsavedEdit(MarkedChannels);
  if (currentAnalysisType() != QVorna::ERPERF || channelMarksReachNextStage())
    return;
  if (QVLog)
    QVLog->appendText(
        (bad ? tr("%1 marked bad in the view only: ") : tr("%1 marked good in the view only: "))
                .arg(channel) +
            tr("no stage takes a mark made here. Only a mark made after the first stage of a "
               "BDF recording reaches the next stage, which leaves the channel out; the artefact "
               "editing decides the bad channels of the averages."),
        true);
}

void QVornaMain::forgetUnsavedEdits() {
  notedUnsavedEdits = 0;
  clearedEditsUnsaved = false;
  if (editUndoStack)
    editUndoStack->setClean();
}

bool QVornaMain::mayDiscardUnsavedEdits(const QString& road, const QString& alsoEnds) {
  const int kinds = unsavedEdits();
  if (kinds == 0)
    return true;
  QStringList held;
  if (kinds & EditedSignals)
    held << tr("edited signals or events");
  if (kinds & EditedStartleScores)
    held << tr("edited startle scores");
  if (kinds & MarkedChannels)
    held << tr("channels marked bad or good");
  // "Save edited data" stores the signals and scores of the job under way; marked channels take
  // effect when the analysis goes on, or are kept by a saved workspace, and have no save here.
  bool jobUnderWay = false;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    jobUnderWay = !analysisJobs.jobs.empty();
  }
  const bool canSave = (kinds & (EditedSignals | EditedStartleScores)) && jobUnderWay &&
                       actionSaveData && actionSaveData->isEnabled();
  const QString text =
      tr("The workspace holds unsaved work: %1.\n").arg(held.join(QStringLiteral(", "))) +
      (alsoEnds.isEmpty() ? QString()
                          : alsoEnds + QLatin1Char(' ') +
                                (canSave ? tr("Unless saved, the unsaved work is lost.")
                                         : tr("The unsaved work is lost.")) +
                                QLatin1Char('\n')) +
      (canSave ? tr("Do you want to save your changes?")
               : tr("Do you want to discard your changes?"));
  const QMessageBox::StandardButton answer = QVornaUi::askToSaveChanges(this, road, text, canSave);
  if (answer == QMessageBox::Discard) {
    forgetUnsavedEdits();
    return true;
  }
  if (answer != QMessageBox::Save || !canSave)
    return false;
  // The save runs on the analysis thread; the road goes on once it has stored the edits.
  QEventLoop wait;
  unsavedEditsSaving = &wait;
  unsavedEditsSaved = false;
  OnSaveData();
  // A save that ended at once (or could not start) has said so already.
  if (unsavedEditsSaving)
    wait.exec();
  unsavedEditsSaving = nullptr;
  if (!unsavedEditsSaved) {
    tellEditsNotSaved(road);
    return false;
  }
  // The run reports before it has ended: the road goes on once it has, or the reset would find
  // it still running and ask again (its last messages are answered meanwhile).
  waitForAnalysisEnd();
  return true;
}

void QVornaMain::tellEditsNotSaved(const QString& title) {
  QVornaUi::showMessage(this, QMessageBox::Warning, title,
                        tr("The changes were not saved (see the log): the workspace is kept as "
                           "it is."),
                        QMessageBox::Ok);
}

void QVornaMain::endUnsavedEditsWithJob(int analysis) {
  // The analyses whose last stage stores the signals and scores edited on the way.
  const bool stores = analysis == QVorna::ECG || analysis == QVorna::EDA ||
                      analysis == QVorna::STARTLE || analysis == QVorna::MARKER;
  const bool edited = unsavedEdits() & (EditedSignals | EditedStartleScores);
  if (!edited || !stores || (doc && doc->resultsSaved)) {
    forgetUnsavedEdits();
    return;
  }
  notedUnsavedEdits &= ~MarkedChannels;
  tellEditsNotSaved(workerBoxTitle());
}

void QVornaMain::endUnsavedEditsSave(bool saved) {
  QEventLoop* wait = unsavedEditsSaving;
  if (!wait)
    return;
  unsavedEditsSaving = nullptr;
  unsavedEditsSaved = saved;
  wait->quit();
}

} // namespace QVornaMainWindow

// The message boxes and the open-file dialog that a worker thread asks the GUI for, with the
// answers it reads back from the task channel.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"

namespace QVornaMainWindow {

// Shows the message box or file dialog that a task name stands for and writes the reply into the
// shared guiTasks channel. isQuestionTask tells whether a name belongs here, answerQuestionTask
// runs the matching branch, and workerBoxTitle supplies the title of the message boxes. The texts
// come from the channel or are fixed in the branch. Depending on the task, the reply lands in
// resumeChoice, taskAnswer, taskReply or taskText; the plain message and error tasks write nothing
// back.
QString QVornaMain::workerBoxTitle() {
  // ifBuilt is asked first, so the thread is looked at only in a dialog that exists. A running
  // calculation wins over a batch, and a batch over the title made from the analysis type.
  if (calculateDialog.ifBuilt() && calculateDialog->calculatorThread.isRunning())
    return actionRunCalculation->iconText();
  if (batchRunning)
    return actionRunBatchProcessing->iconText();
  return tr("%1 analysis").arg(analysisActionText(currentAnalysisType()));
}

// The names must match the branches of answerQuestionTask letter for letter, case included. A name
// listed here without a branch there would pass this test, show no box and leave the channel as it
// was.
bool QVornaMain::isQuestionTask(const QString& name) {
  static const QStringList names = {QStringLiteral("SimpleMessage"),
                                    QStringLiteral("RefusalMessage"),
                                    QStringLiteral("ECG_MessageBoxRWavesFound"),
                                    QStringLiteral("SQLError"),
                                    QStringLiteral("AskResumePreviousEditing"),
                                    QStringLiteral("AskOverWritePreviousData"),
                                    QStringLiteral("FilterAutoConfigurePrompt"),
                                    QStringLiteral("QuestionDialog"),
                                    QStringLiteral("GetOpenFileName")};
  return names.contains(name);
}

void QVornaMain::answerQuestionTask(const QString& name) {
  GuiTaskChannel& c = guiTasks;
  using Box = QMessageBox;
  const QString title = workerBoxTitle();
  if (name == QLatin1String("SimpleMessage") ||
      name == QLatin1String("ECG_MessageBoxRWavesFound")) {
    QVornaUi::showMessage(this, Box::Information, title, c.taskText, Box::Ok);
  } else if (name == QLatin1String("RefusalMessage")) {
    QVornaUi::showMessage(this, Box::Warning, title, c.taskText, Box::Ok);
  } else if (name == QLatin1String("SQLError")) {
    QVornaUi::askWithButtons(
        this, Box::Critical, title, tr("Unable to continue: an SQL query failed!"),
        tr("The error message was:\n\n") + c.sqlErrorText, {{Box::Ok, tr("OK")}}, Box::Ok);
  } else if (name == QLatin1String("AskResumePreviousEditing")) {
    // The worker says what is stored: completed results, editing under way, or a result file.
    const QString stored =
        c.taskText.isEmpty()
            ? tr("Results for this subject, file and source channel exist in the database.")
            : c.taskText;
    const Box::StandardButton answer = QVornaUi::askWithButtons(
        this, Box::Question, title, stored,
        tr("Do you wish to resume the editing, restart from\nscratch or cancel the analysis?\n\n"
           "A restart keeps the stored results until the new\nresults are saved."),
        {{Box::Yes, tr("Resume")}, {Box::Discard, tr("Restart")}, {Box::Cancel, tr("Cancel")}},
        Box::Yes);
    // Resume gives 0, Restart 1 and Cancel 2. An answer other than these three leaves resumeChoice
    // as it stood before the question.
    if (answer == Box::Yes)
      c.resumeChoice = 0;
    else if (answer == Box::Discard)
      c.resumeChoice = 1;
    else if (answer == Box::Cancel)
      c.resumeChoice = 2;
  } else if (name == QLatin1String("AskOverWritePreviousData")) {
    const Box::StandardButton answer = QVornaUi::askWithButtons(
        this, Box::Question, title,
        tr("Previously saved data for this subject, file and source channel exists in the "
           "database and will be overwritten. "),
        tr("Continue anyway?"), {{Box::Ok, tr("OK")}, {Box::Cancel, tr("Cancel")}}, Box::Ok);
    if (answer == Box::Ok || answer == Box::Cancel)
      c.taskAnswer = answer;
  } else if (name == QLatin1String("FilterAutoConfigurePrompt")) {
    const Box::StandardButton answer = QVornaUi::askWithButtons(
        this, Box::Question, title, c.taskText,
        QStringLiteral("The filter configuration dialog returned invalid settings.\n\nYou can "
                       "configure filters manually, have the application\nauto-configure them "
                       "using reasonable defaults, or cancel."),
        {{Box::Yes, QStringLiteral("Configure Manually")},
         {Box::Ok, QStringLiteral("Auto-Configure")},
         {Box::Cancel, QStringLiteral("Cancel")}},
        Box::Ok);
    // The reply is a fixed word, not the button's label: Yes, labelled "Configure Manually",
    // becomes "Manual", and Ok becomes "AutoConfigure".
    if (answer == Box::Yes)
      c.taskReply = QStringLiteral("Manual");
    else if (answer == Box::Ok)
      c.taskReply = QStringLiteral("AutoConfigure");
    else if (answer == Box::Cancel)
      c.taskReply = QStringLiteral("Cancel");
  } else if (name == QLatin1String("QuestionDialog")) {
    // For this task fileDialogDirectory carries the second text of the question, not a folder;
    // GetOpenFileName passes the same field to the file dialog.
    const Box::StandardButton answer = QVornaUi::askWithButtons(
        this, Box::Question, title, c.taskText, c.fileDialogDirectory,
        {{Box::Ok, QStringLiteral("Ok")}, {Box::Cancel, QStringLiteral("Cancel")}}, Box::Ok);
    // The answer overwrites the question in taskText, so the worker's text is gone once a button
    // has been chosen.
    if (answer == Box::Ok)
      c.taskText = QStringLiteral("Ok");
    else if (answer == Box::Cancel)
      c.taskText = QStringLiteral("Cancel");
  } else if (name == QLatin1String("GetOpenFileName")) {
    // Without parent, as the worker's caller expects; empty when the user cancels.
    c.taskText =
        QVornaUi::chooseOpenFile(nullptr, c.taskText, c.fileDialogDirectory, c.fileDialogFilter);
  }
}

} // namespace QVornaMainWindow

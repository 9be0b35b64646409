// Opening a data file: the command line, the file choice and checks, a new data set of the
// document, the window title, the control states; then the header reading per format.
#include "dialogs/importsignalsselection.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacefiles.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/exceptiontext.h"
#include "shell/libraryoutput.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "widgets/qvornaimportsignalstableview.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtWidgets/QDockWidget>

namespace QVornaMainWindow {

namespace {

void critical(QVornaMain* window, const QString& text) { window->reportOpeningRefusal(text); }

} // namespace

QVornaDialogs::QVornaImportSignalsDialog* QVornaMain::importDialog() {
  if (!importSignalsDialog) {
    importSignalsDialog = new QVornaDialogs::QVornaImportSignalsDialog(this);
    importSignalsDialog->links.mainWindow = this;
    importSignalsDialog->channelView->setupContextMenu(this);
  }
  return importSignalsDialog;
}

void QVornaMain::openDataFile(const QString& path, bool interactive, bool quiet,
                              int overrideAnalysis) {
  using namespace QVornaOpening;
  const int format = currentDataFormat();
  const int analysis = overrideAnalysis != 23 ? overrideAnalysis : currentAnalysisType();
  const int stateBefore = controlState;
  openingControlState = stateBefore;
  updateControlsForState(2, true, false, false);
  bool empty = false;
  {
    QMutexLocker lock(&doc->documentMutex);
    empty = doc->dataSets.isEmpty();
  }
  if (empty && !ReadDef(QString(), false, !quiet) && !quiet) {
    // Left in the opening state the window would offer neither a new session nor another study
    // to mend the definition.
    updateControlsForState(0, true, false, false);
    return;
  }
  const QString filter = fileDialogFilter(format, analysis);
  actionResumeAnalysis->setEnabled(false);
  const QString startFolder = defPathSetting(1, QString());
  const bool results = analysis == QVorna::VIEWRESULTS;
  QString filePath = path;
  int index = -1;
  const auto startResults = [this] {
    // The results view needs no data file: an empty signal set and selection to fill later.
    ownedResultsSignalSets.push_back(std::make_shared<ResultsSignalSet>());
    QMutexLocker lock(&doc->documentMutex);
    doc->resultsSignalSets.append(ownedResultsSignalSets.back().get());
    doc->importSelections.append(new ImportSignalsSelection());
    currentStepText = QStringLiteral("VIEWRESULTS_Init");
    // The viewer opens on an empty choice: the request of an earlier viewing (another study's
    // table and columns) is not run again before the dock asks anything.
    ResultViewState& request = analysisThread.resultViewState;
    request.viewCommand = currentStepText;
    request.viewSourceTable.clear();
    request.viewXColumn.clear();
    request.viewYColumn.clear();
    request.viewLinesColumn.clear();
    request.viewPlotsColumn.clear();
    return static_cast<int>(doc->resultsSignalSets.size()) - 1;
  };
  // Whichever road the path came by (the chooser, the command line, a batch), an analysis
  // without an engine or a view is refused as the chooser refuses it, before any file is read:
  // opened, the file would run nothing and its log would still end in "done.".
  if (!results && !opensDataFile(format, analysis, !path.isEmpty())) {
    critical(this, unsupportedCombinationRefusal(analysis, format));
    updateControlsForState(0, true, false, false);
    return;
  }
  if (path.isEmpty()) {
    if (results) {
      dockDatabaseSignalList->show();
      index = startResults();
    } else {
      const QString caption = tr("Choose a file to import");
      // Epochs and averages add to what is loaded: several may be chosen at once, and each is
      // opened in turn as if it had been chosen alone.
      const bool adds = analysis == QVorna::VIEWEPOCH || analysis == QVorna::VIEWAVERAGE;
      const QStringList chosen =
          adds ? QVornaUi::chooseOpenFiles(nullptr, caption, startFolder, filter)
               : QStringList{QVornaUi::chooseOpenFile(nullptr, caption, startFolder, filter)};
      filePath = chosen.value(0);
      if (filePath.isEmpty()) {
        updateControlsForState(0, true, false, false);
        return;
      }
      if (chosen.size() > 1) {
        // Each opening finds the controls as the one before it left them.
        updateControlsForState(stateBefore, true, false, false);
        for (const QString& file : chosen)
          openDataFile(file, interactive, quiet, overrideAnalysis);
        return;
      }
    }
  } else if (results) {
    index = startResults();
  }
  if (!results) {
    if (const QString refusal = missingFileRefusal(filePath); !refusal.isEmpty()) {
      critical(this, refusal);
      updateControlsForState(0, true, false, false);
      return;
    }
    const SuffixRule rule = suffixRule(format, analysis);
    if (!suffixAccepted(rule, filePath)) {
      critical(this, suffixRefusal(rule, format, analysis, filePath));
      updateControlsForState(0, true, false, false);
      return;
    }
    // No reader says anything useful about an empty file; every format refuses it alike.
    if (QFileInfo(filePath).size() == 0) {
      critical(this, tr("The file\n\n%1\n\nis empty: it holds no recording.").arg(filePath));
      updateControlsForState(0, true, false, false);
      return;
    }
    // A name that fits says nothing of the content: a file of another kind is refused as what
    // it is before any reader takes its bytes for the chosen format.
    if (const QString refusal = contentRefusal(format, analysis, filePath); !refusal.isEmpty()) {
      critical(this, refusal);
      updateControlsForState(0, true, false, false);
      return;
    }
    QMutexLocker lock(&doc->documentMutex);
    doc->dataSets.append(new vornaData::vornaDataSet());
    doc->importSelections.append(new ImportSignalsSelection());
    index = static_cast<int>(doc->dataSets.size()) - 1;
  }

  QString folder;
  QString rest = filePath;
  const QString fileName = splitFilePath(folder, rest);
  if (!results && !filePath.isEmpty())
    defPathSetting(2, folder);
  // A refused file must not stay named in the title: it names what is open afterwards.
  const QString titleBefore = windowTitle();
  const auto titleAfterRefusal = [this, &titleBefore] {
    if (workspaceReading())
      return;
    bool kept = false;
    {
      QMutexLocker lock(&doc->documentMutex);
      kept = !doc->dataSets.isEmpty();
    }
    if (kept)
      setWindowTitle(titleBefore);
    else
      setCurrentWorkspaceFile(*this, QString());
  };
  QString displayName = fileName;
  if (results)
    displayName = tr("Database ") + studyFolder;
  else if (filePath.isEmpty())
    displayName = tr("untitled.vws");
  setWindowTitle(tr("%1[*] - %2").arg(displayName, QVornaUi::kBoxTitle));

  if (results) {
    completeOpening('D', format, analysis, filePath, index, 0.0, interactive);
    return;
  }
  double duration = 0.0;
  char entry = 'B';
  // The readers' warnings (a header read that goes on without part of the file) are told in the
  // log before the opening goes on, whether it does or not.
  QStringList readerWarnings;
  OpenStep step = OpenStep::Continue;
  {
    const QVornaShell::LibraryWarningScope warnings(
        [&readerWarnings](const QString& warning) { readerWarnings << warning; });
    step = readHeadersOnOpening(format, analysis, filePath, index, interactive, &duration, &entry);
  }
  for (const QString& warning : std::as_const(readerWarnings))
    QVLog->appendWorkerLine(QVornaShell::libraryWarningHtml(warning), false);
  if (step == OpenStep::Refused) {
    titleAfterRefusal();
    return;
  }
  int signalCount = 0;
  {
    QMutexLocker lock(&doc->documentMutex);
    if (const vornaData::vornaDataSet* ds = doc->dataSets.value(index, nullptr))
      signalCount = static_cast<int>(ds->signalList.SignalNames.size());
  }
  qCInfo(logCategory).noquote()
      << QStringLiteral("opened %1: %2 signals, %3 s").arg(fileName).arg(signalCount).arg(duration);
  // What completes the opening reads files too; a reader that throws there ends it as well.
  try {
    completeOpening(entry, format, analysis, filePath, index, duration, interactive);
  } catch (...) {
    const QString reason = QVornaShell::currentExceptionText();
    critical(this, openingRefusal(filePath, reason));
    // A batch's log is the record of its whole run.
    NewVorna(!batchRunning);
    updateControlsForState(0, true, false, false);
    titleAfterRefusal();
  }
}

} // namespace QVornaMainWindow

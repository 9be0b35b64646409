// Completing the opening of a data file: the STARTLE checks (timing file), every road's results
// storage, the signal roles through the import-signals dialog (or the reuse of the last
// selection), the selection stored in the document, the central view for the analysis type and
// the hand-off to the job queue.
#include "analysis/resultstorage.h"
#include "dialogs/importsignalsselection.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/batchsummary.h"
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/conversions.h"
#include "shell/userdialogs.h"
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QMutexLocker>
#include <QtWidgets/QTabWidget>

namespace QVornaMainWindow {

void QVornaMain::completeOpening(char entry, int format, int analysis, const QString& path,
                                 int index, double duration, bool interactive) {
  const QString parametric = QStringLiteral("parametric");
  const bool parametricMarker = doc->studyDefinition.MARKER_Type == parametric;
  // The document's selection of the new data set (the last one) becomes a copy of selection.
  const auto storeSelection = [this](const ImportSignalsSelection& selection) {
    QMutexLocker lock(&doc->documentMutex);
    if (doc->importSelections.isEmpty())
      doc->importSelections.append(new ImportSignalsSelection());
    *doc->importSelections.last() = selection;
  };

  // Every reason the road cannot run, in one box, and the opening ends here: the import dialog
  // would only lead to the same refusals at the first stage.
  const auto refuse = [this](const QStringList& reasons) {
    reportOpeningRefusal(reasons.join(QStringLiteral("\n\n")));
    // A batch's log is the record of its whole run.
    NewVorna(!batchRunning);
    updateControlsForState(0, true, false, false);
  };
  if (entry == 'A') {
    QStringList reasons;
    if (doc->timingSet.conditions.empty() && !doc->timingSet.error.empty())
      reasons << tr("The file\n\n%1\n\ncannot be analysed: the timing file of this recording is "
                    "refused: %2")
                     .arg(path, QString::fromStdString(doc->timingSet.error));
    else if (doc->timingSet.conditions.empty())
      reasons << tr("The STARTLE analysis requires a timing file containing the onset times of the "
                    "startle probes but no timing files was found!") +
                     QStringLiteral("\n\n") +
                     // The pages are named by their titles in the program's help (Help > Help).
                     tr("Make sure a corresponding timing file exists in the same directory as the "
                        "data file. You can create and adjust timing files using the MARKER "
                        "analysis or manually using a text editor. Please read the help pages "
                        "\"Marker analysis\" and \"Opening recordings and timing files\" (Help > "
                        "Help) for more details.");
    if (const QString storage =
            QVornaDataProcessing::resultStorageRefusal(analysis, doc->studyDefinition);
        !storage.isEmpty())
      reasons << storage;
    if (!reasons.isEmpty()) {
      refuse(reasons);
      return;
    }
    entry = format == QVorna::DRIMS && index >= 1 ? 'D' : 'E';
  } else if (const QString storage =
                 QVornaDataProcessing::resultStorageRefusal(analysis, doc->studyDefinition);
             !storage.isEmpty()) {
    // EDA, MARKER writing rows and the results view: their results live in a database only.
    refuse({storage});
    return;
  } else if (entry == 'B') {
    if (analysis == QVorna::SPECTRAL || analysis == QVorna::VIEWRESULTS)
      entry = 'D';
    else if (analysis == QVorna::MARKER)
      entry = parametricMarker ? 'F' : 'E';
    else
      entry = 'E';
  } else if (entry == 'C') {
    entry = parametricMarker ? 'F' : 'D';
  }

  if (entry == 'D') {
    // The stored selection is the section the job reads: the whole new file.
    currentImportSelection.dataSetIndex = index;
    currentImportSelection.startSeconds = 0.0;
    currentImportSelection.endSeconds = duration;
    storeSelection(currentImportSelection);
    prepareViewAndHandOff(analysis, path);
    return;
  }
  if (entry == 'F') {
    currentImportSelection = ImportSignalsSelection();
    currentImportSelection.dataSetIndex = index;
    currentImportSelection.channels.clear();
    currentStage = 0;
    currentImportSelection.startSeconds = 0.0;
    currentImportSelection.endSeconds = duration;
    storeSelection(currentImportSelection);
    pushBackFileToAnalyse(path, 23);
    return;
  }

  // E: the roles of the analysis type through the dialog.
  QVornaOpening::SignalRoles roles =
      QVornaOpening::signalRolesFor(analysis, doc->studyDefinition, batchRunning);
  QVornaDialogs::QVornaImportSignalsDialog* dialog = importDialog();
  dialog->loadAllChannels = roles.loadAllChannels;
  QStringList labels;
  {
    QMutexLocker lock(&doc->documentMutex);
    if (!doc->dataSets.isEmpty()) {
      dialog->setSignalList(doc->dataSets.front()->signalList);
      labels = toQStringList(doc->dataSets.front()->signalList.SignalNames);
    }
  }
  // The batch's channel as the run's start found it in this file (" EKG " is the label "ekg"):
  // the dialog's automatic choice takes the label as written.
  if (batchRunning)
    if (const auto channel = QVornaOpening::batchChannel(analysis, doc->studyDefinition))
      if (const qsizetype at = QVornaOpening::batchChannelIndex(labels, *channel); at >= 0)
        roles.candidateChannels = QStringList{labels.at(at)};
  dialog->storeTimingSet(duration, doc->timingSet);
  const ApplicationSettings* settings = settingsRecord();
  dialog->setFileContext(path, analysis, format, settings ? settings->sensorCfgFolder : QString());
  dialog->sensorConfigFailure = sensorConfigFailure;
  bool canceled = false;
  const ImportSignalsSelection selection =
      dialog->selectSignals(&canceled, roles.roleLabels, roles.roleCounts, roles.candidateChannels,
                            doc->sensorConfig, interactive);
  currentImportSelection = selection;
  currentImportSelection.interactive = interactive;
  if (canceled) {
    NewVorna(true);
    if (graphicsView)
      graphicsView->refreshScene();
    return;
  }
  if (currentImportSelection.failed) {
    if (QVLog)
      *QVLog << currentImportSelection.messages;
    // The summary names the file with what the log says of it.
    if (batchRunning)
      noteBatchOutcome(true, QVornaBatch::openingReason(
                                 currentImportSelection.messages.join(QLatin1Char('\n')), path));
    else
      OnStopAnalysis();
    OnAnalysisThreadCanceled();
    return;
  }
  currentImportSelection.dataSetIndex = index;
  doc->sensorConfig = currentImportSelection.sensorConfig;
  // Chosen explicitly, it is what the user wants for recordings of this kind from now on.
  if (!dialog->browsedConfiguration.isEmpty() && sensorConfigLookup.channelCount >= 0) {
    chosenSensorConfig = sensorConfigLookup;
    chosenSensorConfig.path = dialog->browsedConfiguration;
  }
  storeSelection(currentImportSelection);
  prepareViewAndHandOff(analysis, path);
}

void QVornaMain::moveFirstTab(bool toEegView, const QString& label) {
  Q_UNUSED(label); // both pages carry the label "2d view"
  if (!centralTabWidget)
    return;
  QWidget* wanted = toEegView ? eegViewContainer.data() : page2d.data();
  // Already in front: nothing is disconnected or connected again.
  if (centralTabWidget->widget(0) == wanted)
    return;
  bringViewToFront(toEegView);
}

void QVornaMain::prepareViewAndHandOff(int analysis, const QString& path) {
  currentStage = 0;
  switch (analysis) {
  case QVorna::ERPERF:
  case QVorna::WAVELET:
  case QVorna::VIEWEPOCH:
  case QVorna::VIEWWAVELET:
    moveFirstTab(true, tr("2d view"));
    break;
  case QVorna::VIEWRAW: {
    const ApplicationSettings* settings = settingsRecord();
    // Compared as unsigned: a negative setting is larger than every count.
    const auto minimum = static_cast<unsigned>(settings ? settings->minNrOfChanForEEGType : 6);
    if (static_cast<unsigned>(currentImportSelection.channels.size()) > minimum) {
      moveFirstTab(true, QStringLiteral("2d view"));
    } else {
      moveFirstTab(false, tr("2d view"));
      if (graphicsView)
        graphicsView->update();
    }
    break;
  }
  default:
    break;
  }
  pushBackFileToAnalyse(path, 23);
}

} // namespace QVornaMainWindow

// Reading the data files of a workspace again through the analysis thread: each file opened as
// an opening opens it, with the selection the workspace saved instead of the import dialog's;
// the saved drawing styles and navigator amplitudes once the data sets are shown.
#include "dialogs/importsignalsselection.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadatasetentry.h"
#include "document/qvornadoc.h"
#include "mainwindow/batchsummary.h"
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>

#include <utility>

namespace QVornaMainWindow {

bool QVornaMain::prepareWorkspaceDataFile(const QString& path, const ImportSignalsSelection& saved,
                                          const WorkspaceStyle& style, QString* why) {
  using namespace QVornaOpening;
  const int format = currentDataFormat();
  const int analysis = currentAnalysisType();
  // The workspace names its file: refused as every opening of a given path is.
  if (!opensDataFile(format, analysis, true)) {
    *why = unsupportedCombinationRefusal(analysis, format);
    return false;
  }
  if (!QFile::exists(path)) {
    *why = tr("the file does not exist");
    return false;
  }
  const SuffixRule rule = suffixRule(format, analysis);
  if (!suffixAccepted(rule, path)) {
    *why = tr(rule.message.toLatin1().constData());
    return false;
  }
  if (const QString refusal = contentRefusal(format, analysis, path); !refusal.isEmpty()) {
    // The list names the file before the reason: the box's own naming of it is left out.
    *why = QVornaBatch::openingReason(refusal, path);
    return false;
  }
  int index = 0;
  bool first = false;
  {
    QMutexLocker lock(&doc->documentMutex);
    first = doc->dataSets.isEmpty();
  }
  // As an opening does: the first file reads the study definition (a failure is harmless).
  if (first)
    ReadDef(QString(), false, false);
  {
    QMutexLocker lock(&doc->documentMutex);
    doc->dataSets.append(new vornaData::vornaDataSet());
    doc->importSelections.append(new ImportSignalsSelection());
    index = static_cast<int>(doc->dataSets.size()) - 1;
  }
  // The workspace's sensor set stays the document's: the opening would look one up afresh.
  const vornaData::vornaSensorConfig sensors = doc->sensorConfig;
  double duration = 0.0;
  char entry = 'B';
  openingError.clear();
  if (readHeadersOnOpening(format, analysis, path, index, false, &duration, &entry) ==
      OpenStep::Refused) {
    QMutexLocker lock(&doc->documentMutex);
    if (doc->dataSets.size() == index + 1) {
      delete doc->dataSets.takeLast();
      delete doc->importSelections.takeLast();
    }
    *why = openingError.isEmpty() ? tr("the file could not be opened") : openingError;
    return false;
  }
  if (!sensors.isEmpty())
    doc->sensorConfig = sensors;

  ImportSignalsSelection selection = saved;
  selection.dataSetIndex = index;
  selection.interactive = false;
  selection.failed = false;
  selection.messages.clear();
  selection.sensorConfig = doc->sensorConfig;
  // A stretch that is none (a file that names none) reads the whole recording.
  if (!(selection.endSeconds > selection.startSeconds) || selection.startSeconds < 0.0) {
    selection.startSeconds = 0.0;
    selection.endSeconds = duration;
  }
  {
    QMutexLocker lock(&doc->documentMutex);
    *doc->importSelections[index] = selection;
  }
  WorkspaceReopening file;
  file.path = path;
  file.index = index;
  file.entry = entry;
  file.duration = duration;
  file.selectionSaved = !selection.channels.isEmpty();
  file.style = style;
  workspaceReopenings.append(file);
  return true;
}

void QVornaMain::startWorkspaceDataFiles() {
  const QList<WorkspaceReopening> files = std::exchange(workspaceReopenings, {});
  if (files.isEmpty())
    return;
  const int format = currentDataFormat();
  const int analysis = currentAnalysisType();
  // Before the first job: a thread that ends at once finds the styles waiting.
  workspaceStyles = files;
  if (navigator) {
    navigator->workspaceAmplitudes = navigator->amplitudeState();
    navigator->workspaceChannel = navigator->ActiveNavChannel;
  }
  updateControlsForState(2, true, false, false);
  for (const WorkspaceReopening& file : files) {
    {
      QMutexLocker lock(&doc->documentMutex);
      // A refused opening has reset the session: nothing of the workspace is left to read.
      if (file.index >= doc->dataSets.size() || !doc->importSelections.value(file.index, nullptr))
        break;
      currentImportSelection = *doc->importSelections[file.index];
    }
    qCInfo(logCategory).noquote() << "workspace: reading" << QFileInfo(file.path).fileName()
                                  << "again";
    if (file.selectionSaved)
      prepareViewAndHandOff(analysis, file.path);
    else // a workspace that names no channels: what a non-interactive opening chooses
      completeOpening(file.entry, format, analysis, file.path, file.index, file.duration, false);
  }
}

void QVornaMain::applyWorkspaceStyles() {
  if (workspaceStyles.isEmpty())
    return;
  int shown = 0;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    shown = analysisJobs.shownDataSets;
  }
  int last = -1;
  for (const WorkspaceReopening& file : std::as_const(workspaceStyles))
    last = std::max(last, file.index);
  if (shown <= last)
    return;
  const QList<WorkspaceReopening> files = std::exchange(workspaceStyles, {});
  // The channels marked bad when the workspace was saved are marked again, in whichever view
  // shows them.
  bool marked = false;
  {
    QMutexLocker lock(&doc->documentMutex);
    for (const WorkspaceReopening& file : files) {
      vornaData::vornaDataSet* ds = doc->dataSets.value(file.index, nullptr);
      if (!ds)
        continue;
      for (size_t c = 0; c < ds->dataTraces.size(); ++c)
        if (vornaData::vornaDataTrace* trace = ds->dataTraces[c]) {
          const int mark = file.style.badChannels.contains(int(c) + 1) ? 1 : 0;
          marked = marked || mark != trace->Excluded;
          trace->Excluded = mark;
        }
    }
  }
  if (!eegView || !navigator)
    return;
  if (marked)
    eegView->refreshPixmap(nullptr, false);
  // The set-up of the data sets shown has fitted the amplitudes to them: the saved ones stand.
  if (const auto saved = std::exchange(navigator->workspaceAmplitudes, std::nullopt))
    navigator->restoreAmplitudeState(*saved);
  if (const auto channel = std::exchange(navigator->workspaceChannel, std::nullopt))
    navigator->showChannel(*channel);
  bool applied = false;
  for (const WorkspaceReopening& file : files) {
    const int i = file.index;
    // Drawn outside the EEG view (the graphics view has its own colours), or saved without one.
    if (!file.style.lineColor.isValid() || i >= navigator->dataSetDarkPens.size())
      continue;
    // The description the data set has now, the style the workspace saved.
    QVornaDataSetEntry entry;
    eegView->getDataSetEntry(&entry, i);
    entry.lineWidth = file.style.lineWidth;
    entry.penStyle = file.style.penStyle;
    entry.lineColor = file.style.lineColor;
    entry.lineColorName = file.style.lineColorName;
    eegView->setDataSetEntry(i, &entry);
    applied = true;
  }
  if (!applied)
    return;
  auto* properties = QVornaPropertiesWnd ? QVornaPropertiesWnd->propertiesView.data() : nullptr;
  const bool suppressed = properties && properties->updatesSuppressed;
  if (properties)
    properties->updatesSuppressed = true;
  if (eegView->labelBox)
    eegView->labelBox->updateLabelColours();
  if (properties)
    properties->updatesSuppressed = suppressed;
  eegView->refreshPixmap(nullptr, false);
}

} // namespace QVornaMainWindow

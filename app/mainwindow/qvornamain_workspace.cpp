// Reading and writing workspace files: the window's geometry and layout, the study, the data
// format and analysis type, and the loaded data sets with their styles. The keys come from the
// tables in workspacekeys.cpp; what is not a plain key-to-value copy is here.
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadatasetentry.h"
#include "document/qvornadoc.h"
#include "mainwindow/batchsummary.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacecheck.h"
#include "mainwindow/workspacedocks.h"
#include "mainwindow/workspacefiles.h"
#include "mainwindow/workspacekeys.h"
#include "mainwindow/workspacerecords.h"
#include "shell/conversions.h"
#include "shell/exceptiontext.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "shell/settingsvalues.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"

#include "formats/drimsaverage.h"
#include "formats/drimsheader.h"
#include "formats/waveletfile.h"
#include "formats/waveletheader.h"
#include "shell/safesave.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QScopeGuard>
#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>

#include <limits>

namespace QVornaMainWindow {

using namespace Workspace;

namespace {

// Where the window goes when the file names no geometry: 600 x 600 at (200, 200) for a file,
// two thirds of the primary screen at a sixth of it when the file has vanished.
TopLevelState geometryDefaults(const QString& path) {
  TopLevelState state{QPoint(200, 200), QSize(600, 600), {}};
  if (QFile::exists(path))
    return state;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect g = screen->geometry();
    const float w = float(g.width());
    const float h = float(g.height());
    state.size = QSize(int(w / 1.5f), int(h / 1.5f));
    state.pos = QPoint(int(w * 0.16666f), int(h * 0.16666f));
  }
  return state;
}

bool reading = false;

// The data sets of the analysis types the thread reads: each file opened again with its saved
// selection and style; the thread's jobs start once the whole workspace is read.
QStringList prepareDataFiles(QVornaMain& w, const QStringList& listed,
                             const std::vector<QVornaDataSetEntry>& entries,
                             const std::vector<ImportSignalsSelection>& loads) {
  QStringList unread;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const QVornaDataSetEntry& entry = entries[i];
    QString file = entry.filePath.toQString();
    // Saved before every data set's file was named in its entry: the file list still names it.
    if (file.isEmpty())
      file = listed.value(qsizetype(i));
    QString why;
    if (file.isEmpty())
      why = QVornaMain::tr("data set %1 names no data file").arg(i + 1);
    else if (w.prepareWorkspaceDataFile(file, loads[i],
                                        {entry.lineWidth, entry.penStyle, entry.lineColor,
                                         entry.lineColorName, entry.badChannels},
                                        &why))
      continue;
    unread << (file.isEmpty() ? why : file + QStringLiteral(": ") + why);
    qCWarning(logCategory).noquote()
        << "workspace: data set" << i + 1 << "left out:" << unread.last();
  }
  return unread;
}

QStringList readDataSets(QVornaMain& w, QSettings& settings, int analysis) {
  DataSetRecords records = readDataSetRecords(settings);
  const QStringList& listed = records.listed;
  const int count = int(listed.size());
  if (w.QVornaIntervalMan)
    w.QVornaIntervalMan->UpdatesBlocked = true;
  {
    QMutexLocker lock(&w.analysisJobs.mutex);
    w.analysisJobs.jobFiles.clear();
    w.analysisJobs.jobsStarted = 0;
    w.analysisJobs.shownDataSets = 0;
    w.analysisJobs.jobs.clear();
  }
  if (w.navigator)
    w.navigator->clearDataSetLists();

  std::vector<QVornaDataSetEntry>& entries = records.entries;
  const std::vector<ImportSignalsSelection>& loads = records.loads;
  const vornaFileTypes::vornaSignalList& signalList = records.signalList;

  const bool average = analysis == QVorna::VIEWAVERAGE;
  const bool loading = average || analysis == QVorna::VIEWWAVELET;
  // Everything but the matrix files and the database's signals is read by the analysis thread:
  // a placeholder data set would stay empty.
  if (!loading && analysis != QVorna::VIEWRESULTS && count > 0) {
    const QStringList unread = prepareDataFiles(w, listed, entries, loads);
    if (w.QVLog)
      for (const QString& line : unread)
        w.QVLog->appendText(QVornaMain::tr("workspace: data file not loaded: ") + line, true);
    return unread;
  }
  std::vector<QVornaDataSetEntry> kept;
  std::vector<int> newIndex(static_cast<std::size_t>(count), -1);
  QStringList unread;
  for (int i = 0; i < count; ++i) {
    QVornaDataSetEntry& entry = entries[static_cast<std::size_t>(i)];
    auto dataSet = std::make_unique<vornaData::vornaDataSet>();
    dataSet->signalList = signalList;
    if (loading) {
      bool failed = false;
      vornaIo::vornaString message;
      // A reader that throws (a wavelet file of another number of dimensions) leaves the file
      // out with its reason, as one that reports an error does.
      try {
        if (average) {
          auto header = std::make_unique<vornaFileTypes::vornaDrimsHeader>(
              vornaFileTypes::ReadDrimsHeader(&failed, &message, entry.filePath));
          dataSet->drimsHeader = header.release();
        } else {
          auto header = std::make_unique<vornaFileTypes::vornaWaveletHeader>(
              vornaFileTypes::ReadWaveletHeader(&failed, &message, entry.filePath));
          dataSet->waveletHeader = header.release();
        }
      } catch (...) {
        failed = true;
        message = vornaIo::vornaString(QVornaShell::currentExceptionText());
      }
      if (failed || entry.filePath.toQString().isEmpty()) {
        const QString why =
            QVornaBatch::openingReason(message.toQString(), entry.filePath.toQString());
        unread << entry.filePath.toQString() + (why.isEmpty() ? QString() : ": " + why);
        qCWarning(logCategory).noquote()
            << "workspace: data set" << i + 1 << "left out:" << unread.last();
        continue;
      }
    }
    ImportSignalsSelection selection = loads[static_cast<std::size_t>(i)];
    int index = 0;
    {
      QMutexLocker lock(&w.doc->documentMutex);
      index = int(w.doc->dataSets.size());
      // A load fills the data set its target names: a target that is no data set (or one left
      // out) is the data set's own.
      if (loading) {
        const int saved = selection.dataSetIndex;
        const int target = saved >= 0 && saved < count ? newIndex[std::size_t(saved)] : -1;
        selection.dataSetIndex = target >= 0 && target <= index ? target : index;
      }
      w.doc->dataSets.append(dataSet.release());
      w.doc->importSelections.append(new ImportSignalsSelection(selection));
    }
    newIndex[static_cast<std::size_t>(i)] = index;
    if (w.navigator) {
      w.navigator->dataSetLineWidths.append(0);
      w.navigator->dataSetLineStyles.append(1);
      w.navigator->dataSetColors.append(QColor());
      w.navigator->dataSetColorNames.append(QString());
      w.navigator->dataSetPens.append(new QPen());
    }
    {
      auto job = w.jobDispatcher->newJob();
      job->importSelection = selection;
      QMutexLocker lock(&w.analysisJobs.mutex);
      w.analysisJobs.jobs.push_back(std::move(job));
      w.analysisJobs.jobFiles << entry.filePath.toQString();
    }
    kept.push_back(std::move(entry));
    if (!loading)
      continue;
    QString error;
    if (w.doc->loadAverageData(1, &error))
      continue;
    // Read but not loadable: taken out again, so no empty data set reaches the views.
    unread << kept.back().filePath.toQString() + ": " + error;
    kept.pop_back();
    newIndex[static_cast<std::size_t>(i)] = -1;
    {
      QMutexLocker lock(&w.analysisJobs.mutex);
      w.analysisJobs.jobs.pop_back();
      w.analysisJobs.jobFiles.removeLast();
      --w.analysisJobs.jobsStarted;
    }
    if (w.navigator) {
      w.navigator->dataSetLineWidths.removeLast();
      w.navigator->dataSetLineStyles.removeLast();
      w.navigator->dataSetColors.removeLast();
      w.navigator->dataSetColorNames.removeLast();
      delete w.navigator->dataSetPens.takeLast();
    }
    QMutexLocker lock(&w.doc->documentMutex);
    delete w.doc->dataSets.takeLast();
    delete w.doc->importSelections.takeLast();
  }

  // As after a direct load: the loaded data sets are shown, no queued job is started.
  w.finishCalledDirectly = true;
  w.OnAnalysisThreadFinished();
  w.finishCalledDirectly = false;

  for (int i = 0; i < int(kept.size()); ++i) {
    const QVornaDataSetEntry& entry = kept[static_cast<std::size_t>(i)];
    const bool shown = w.navigator && i < w.navigator->dataSetDarkPens.size() &&
                       i < w.navigator->dataSetDarkColors.size();
    if (w.eegView && shown) {
      w.eegView->setDataSetEntry(i, &entry);
      continue;
    }
    // Not taken into the views (no data loaded): the style lists and the data set only.
    if (w.navigator && i < w.navigator->dataSetPens.size()) {
      w.navigator->dataSetLineWidths[i] = entry.lineWidth;
      w.navigator->dataSetLineStyles[i] = entry.penStyle;
      w.navigator->dataSetColors[i] = entry.lineColor;
      w.navigator->dataSetColorNames[i] = entry.lineColorName;
      *w.navigator->dataSetPens[i] =
          QPen(QBrush(entry.lineColor, Qt::SolidPattern), entry.lineWidth,
               Qt::PenStyle(entry.penStyle), Qt::SquareCap, Qt::BevelJoin);
    }
    QMutexLocker lock(&w.doc->documentMutex);
    if (vornaData::vornaDataSet* ds = w.doc->dataSets.value(i, nullptr)) {
      ds->fileFormat = vornaFileTypes::vornaFileFormat(entry.format);
      ds->rawFileFormat = vornaFileTypes::vornaFileFormat(entry.secondFormat);
      ds->subjectNumber = entry.subject;
      ds->runNumber = entry.run;
      ds->studyName = vornaIo::vornaString(entry.study);
      ds->trialCount = entry.trials;
      ds->channelCount = entry.channels;
      ds->pointCount = entry.points;
      ds->frequencyCount = entry.frequencies;
      ds->totalPointCount = entry.totalPoints;
      ds->filePath = entry.filePath;
      ds->fileName = entry.fileName;
      ds->folderPath = entry.path;
      ds->hasMarker = entry.hasMarker;
      ds->visible = entry.visible;
      ds->continuous = entry.continuous;
    }
  }
  auto* properties = w.QVornaPropertiesWnd ? w.QVornaPropertiesWnd->propertiesView.data() : nullptr;
  const bool suppressed = properties && properties->updatesSuppressed;
  if (properties)
    properties->updatesSuppressed = true;
  if (w.eegView && w.eegView->labelBox)
    w.eegView->labelBox->updateLabelColours();
  if (properties)
    properties->updatesSuppressed = suppressed;

  if (w.QVLog)
    for (const QString& line : unread)
      w.QVLog->appendText(QVornaMain::tr("workspace: data file not loaded: ") + line, true);
  return unread;
}

// The boxes of a reading are titled as its opening, from the menu, a recent entry or the command
// line.
QString workspaceBoxTitle(const QVornaMain& w) { return w.actionOpenVorna->iconText(); }

} // namespace

bool workspaceReading() { return reading; }

// A reader that throws while the workspace's files are read ends the reading with the workspace
// and the reason named: nothing reaches the event loop.
bool refuseUnreadableWorkspace(QVornaMain& w, const QString& path) {
  const QString why = checkWorkspaceFile(path);
  if (why.isEmpty())
    return false;
  qCWarning(logCategory).noquote() << "workspace not read:" << path << "-" << why;
  if (w.QVLog)
    w.QVLog->appendText(QVornaMain::tr("workspace not read: ") + path + QStringLiteral(": ") + why,
                        true);
  QVornaUi::showMessage(
      &w, QMessageBox::Critical, workspaceBoxTitle(w),
      QVornaMain::tr("The workspace %1 cannot be read and was not opened:\n\n%2").arg(path, why));
  return true;
}

bool readVORNAworkspace(QVornaMain& w, const QString& path) try {
  if (reading) {
    qCWarning(logCategory) << "a workspace is being read; not opened:" << path;
    return false;
  }
  reading = true;
  const auto done = qScopeGuard([] { reading = false; });
  // The whole file is checked before any of it is applied: refused, the window is as it was.
  if (refuseUnreadableWorkspace(w, path))
    return false;
  if (w.eegView)
    w.eegView->hasData = false;
  if (w.glViewer)
    w.glViewer->mappingActive = false;

  TopLevelState state = geometryDefaults(path);
  QSettings settings(path, QSettings::IniFormat);
  int analysisRead = 0;
  for (const TopLevelKey& row : topLevelKeys()) {
    if (!(row.direction & Read))
      continue;
    QVariant def = row.defaultValue;
    if (qstrcmp(row.key, "pos") == 0)
      def = state.pos;
    else if (qstrcmp(row.key, "size") == 0)
      def = state.size;
    const QVariant value = readValue(settings, QLatin1String(row.key), row.kind, def);
    if (qstrcmp(row.key, "AnalysisType") == 0)
      analysisRead = value.toInt();
    row.set(w, state, value);
  }

  if (!state.layout.isEmpty()) {
    w.restoringWindowState = true;
    w.restoreState(state.layout, 2);
    w.restoringWindowState = false;
    for (QTabBar* bar : w.findChildren<QTabBar*>())
      w.styleDockTabBar(bar);
  } else {
    for (QDockWidget* dock : std::initializer_list<QDockWidget*>{
             w.dockChannelGroups, w.dockBatch, w.dockIntervals, w.dockNavigator, w.dockMapper,
             w.dockEConfigEditor, w.dockMEGSConfigEditor})
      dock->hide();
    w.dockLog->show();
    w.dockHistory->hide();
    w.dockProperties->hide();
    for (QToolBar* bar : std::initializer_list<QToolBar*>{
             w.viewToolBar, w.timeToolBar, w.format2dToolBar, w.editToolBar, w.methodToolBar,
             w.format2dExtendedToolbar, w.format3dExtendedToolbar, w.axesToolbar,
             w.selectionToolBar, w.cameraToolBar})
      bar->hide();
    w.setAnalysisType(QVorna::ECG, true);
    w.setDataFormat(QVorna::BDF, true);
  }

  readSensorConfigurations(w, settings);

  settings.beginGroup(QStringLiteral("DataFiles"));
  const QStringList unread = readDataSets(w, settings, analysisRead);
  settings.endGroup();
  readFormatGroups(w, settings);
  readNavigatorGroups(w, settings, analysisRead);
  readViewGroups(w, settings);
  readDockGroups(w, settings);
  readCalculatorGroups(w, settings);

  if (w.QVornaIntervalMan)
    w.QVornaIntervalMan->UpdatesBlocked = false;
  bool hasDataSets = false;
  {
    QMutexLocker lock(&w.doc->documentMutex);
    hasDataSets = !w.doc->dataSets.isEmpty();
  }
  if (w.eegView && hasDataSets)
    w.eegView->hasData = true;
  // The mapper comes on again with the average it mapped (its set-up activates it); without
  // one there is nothing to map.
  if (!hasDataSets)
    w.setActionCheck(QStringLiteral("ActivateMapper"), false, false);
  if (w.glViewer) {
    w.glViewer->mappingActive = true;
    w.glViewer->showRestoredDisplay();
  }
  if (w.QVornaIntervalMan) {
    if (QGraphicsView* view = w.QVornaIntervalMan->form.graphView)
      view->viewport()->update();
    w.QVornaIntervalMan->layoutControls();
  }
  if (w.eegView)
    w.eegView->refreshPixmap(nullptr, false);
  qCInfo(logCategory).noquote() << "workspace read:" << QFileInfo(path).fileName() << "with"
                                << w.doc->dataSets.size() << "data sets";
  w.startWorkspaceDataFiles();
  // Data sets already shown are mapped now, at the restored cursor; those still being read are
  // mapped by their set-up, which finds the mapper on.
  if (hasDataSets && w.isActionChecked(QStringLiteral("ActivateMapper")) &&
      !w.analysisThread.isRunning())
    w.setActionCheck(QStringLiteral("ActivateMapper"), true, true);
  // One box for all, once the state is restored (a second open stays refused meanwhile).
  if (!unread.isEmpty())
    QVornaUi::showMessage(
        &w, QMessageBox::Warning, workspaceBoxTitle(w),
        QVornaMain::tr("These data files of the workspace could not be read and were "
                       "left out:\n\n") +
            unread.join(QLatin1Char('\n')));
  return true;
} catch (...) {
  const QString reason = QVornaShell::currentExceptionText();
  qCWarning(logCategory).noquote() << "workspace not read:" << path << "-" << reason;
  QVornaUi::showMessage(&w, QMessageBox::Critical, workspaceBoxTitle(w),
                        QVornaMain::tr("The workspace %1 cannot be read and was not opened:\n\n%2")
                            .arg(path, reason));
  return false;
}

namespace {

// The groups the workspace consists of, all of whose keys are the workspace's own.
const QStringList& workspaceGroups() {
  static const QStringList groups = {QStringLiteral("DataFiles"),
                                     QStringLiteral("SensorConfiguration"),
                                     QStringLiteral("MEGSensorConfiguration"),
                                     QStringLiteral("3dFormat"),
                                     QStringLiteral("ScalpAlgorithm"),
                                     QStringLiteral("2dFormat"),
                                     QStringLiteral("2dFormatExtended"),
                                     QStringLiteral("AxesStyle"),
                                     QStringLiteral("Amplitude"),
                                     QStringLiteral("Timing"),
                                     QStringLiteral("3dColor"),
                                     QStringLiteral("3dCover"),
                                     QStringLiteral("3dSensorPositioning"),
                                     QStringLiteral("3dHeadModel"),
                                     QStringLiteral("3dSensors"),
                                     QStringLiteral("3dLight"),
                                     QStringLiteral("Snapshots"),
                                     QStringLiteral("PlotArrays"),
                                     QStringLiteral("SelectionType"),
                                     QStringLiteral("AxesLayout"),
                                     QStringLiteral("Batch"),
                                     QStringLiteral("SensorGroups"),
                                     QStringLiteral("Intervals"),
                                     QStringLiteral("Calculator"),
                                     QStringLiteral("FactorialDesign")};
  return groups;
}

// Removes what an earlier save to the file wrote: left, a key this save does not write (a fourth
// data set's after a save with three, the data files after one without any) would come back on
// the next read. Groups and general keys of nobody's workspace (a user's own, another program's)
// are not the workspace's: they stay.
void removeEarlierWorkspaceKeys(QSettings& settings) {
  for (const QString& group : settings.childGroups()) {
    if (!workspaceGroups().contains(group))
      continue;
    settings.beginGroup(group);
    settings.remove(QString());
    settings.endGroup();
  }
  QStringList general;
  for (const TopLevelKey& row : topLevelKeys())
    general << QLatin1String(row.key);
  for (const std::vector<DockKey>* table : {&optionsPageKeys(), &clusteringKeys()})
    for (const DockKey& row : *table)
      general << QLatin1String(row.key);
  for (const QString& key : settings.childKeys())
    if (general.contains(key))
      settings.remove(key);
}

void writeWorkspaceKeys(QVornaMain& w, QSettings& settings) {
  removeEarlierWorkspaceKeys(settings);
  for (const TopLevelKey& row : topLevelKeys())
    if (row.direction & Write)
      writeValue(settings, QLatin1String(row.key), row.kind, row.get(w));
  writeSensorConfigurations(w, settings);

  settings.beginGroup(QStringLiteral("DataFiles"));
  {
    QMutexLocker lock(&w.doc->documentMutex);
    const QList<vornaData::vornaDataSet*>& sets = w.doc->dataSets;
    if (!sets.isEmpty() && sets.first()) {
      const vornaFileTypes::vornaSignalList& list = sets.first()->signalList;
      QStringList names, rates, samples;
      for (const vornaIo::vornaString& name : list.SignalNames)
        names << name.toQString();
      // Counts as whole numbers: their reader takes integers only.
      for (double rate : list.SamplingRates)
        rates << shortestDigits(rate);
      for (double n : list.SampleCounts)
        samples << QString::number(n, 'f', 0);
      settings.setValue(QStringLiteral("SignalListSignalNames"), names);
      settings.setValue(QStringLiteral("SignalListSignalSampleRates"), rates);
      settings.setValue(QStringLiteral("SignalListSignalNSamples"), samples);
      settings.setValue(QStringLiteral("SignalListnSecDuration"), list.RecordingLength);
      settings.setValue(QStringLiteral("SignalListDataFile"), list.SourceFilePath.toQString());
      QStringList files;
      std::vector<QVornaDataSetEntry> entries(static_cast<std::size_t>(sets.size()));
      for (int i = 0; i < sets.size(); ++i) {
        files << (sets[i] ? sets[i]->filePath.toQString() : QString());
        if (w.eegView)
          w.eegView->getDataSetEntry(&entries[static_cast<std::size_t>(i)], i);
      }
      settings.setValue(QStringLiteral("DataFiles"), files);
      for (int i = 0; i < sets.size(); ++i) {
        writeNumbered(settings, QStringLiteral("DataSet"), i + 1, dataSetKeys(),
                      entries[static_cast<std::size_t>(i)]);
        const ImportSignalsSelection* load = w.doc->importSelections.value(i, nullptr);
        writeNumbered(settings, QStringLiteral("LoadInfo"), i + 1, loadInfoKeys(),
                      load ? *load : ImportSignalsSelection());
      }
    }
  }
  settings.endGroup();
  writeFormatGroups(w, settings);
  writeNavigatorGroups(w, settings);
  writeViewGroups(w, settings);
  writeDockGroups(w, settings);
  writeCalculatorGroups(w, settings);
}

} // namespace

bool writeVORNAworkspace(QVornaMain& w, const QString& path, QString* error) {
  qCDebug(logCategory) << "void QVornaMain::writeVORNAworkspace(QString)";
  const QString file =
      path.isEmpty() ? QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')) +
                           QStringLiteral("/qvorna.ini")
                     : path;
  // Written beside and renamed when complete: a failed save keeps the old workspace.
  QString why;
  if (QVornaShell::saveSettingsFile(
          file, [&w](QSettings& settings) { writeWorkspaceKeys(w, settings); }, &why)) {
    // The workspace keeps the channels marked bad now; in an analysis they wait for its next
    // stage still.
    if (w.currentAnalysisType() != QVorna::ERPERF)
      w.notedUnsavedEdits &= ~QVornaMain::MarkedChannels;
    return true;
  }
  if (error)
    *error = QVornaMain::tr("The workspace file\n%1\ncould not be written.").arg(file);
  qCWarning(logCategory) << "workspace not written:" << file << "-" << why;
  return false;
}

} // namespace QVornaMainWindow

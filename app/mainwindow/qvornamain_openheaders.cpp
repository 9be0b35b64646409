// Opening a data file, the format side: the header read into the new data set, its file-format
// codes, signal list and recording length, the sensor configuration and timing file, and the
// check that a later DRIMS file matches the first.
#include "data/sensorconfigfiles.h"
#include "dialogs/importsignalsselection.h"
#include "dialogs/qvornaprogressdialog.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/drimsapproximation.h"
#include "formats/drimsaverage.h"
#include "formats/egissessionfile.h"
#include "formats/gtechdf5header.h"
#include "formats/headersignallists.h"
#include "formats/rawegisfile.h"
#include "formats/vitaportheader.h"
#include "formats/waveletfile.h"
#include "mainwindow/batchsummary.h"
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacefiles.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/exceptiontext.h"
#include "shell/logcategory.h"
#include "shell/qvornaapplication.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QThread>

#include <exception>
#include <memory>

namespace QVornaMainWindow {

namespace {

enum ConfigVariant { EgiVariant, BdfVariant, DrimsVariant };

vornaIo::vornaString libraryPath(const QString& path) {
  return vornaIo::vornaString(path.toStdString());
}

// Replaces the data set's header of one kind by a copy of header (one already there goes).
template <class Header> void storeHeader(Header*& slot, const Header& header) {
  auto copy = std::make_unique<Header>(header);
  delete slot;
  slot = copy.release();
}

} // namespace

const ApplicationSettings* settingsRecordOf(const QVornaMain* window) {
  if (const QVornaApplication* app = vornaApp(); app && app->settings)
    return app->settings;
  return window ? window->applicationSettings : nullptr;
}

const ApplicationSettings* QVornaMain::settingsRecord() const { return settingsRecordOf(this); }

void QVornaMain::readSensorConfigOnOpening(int variant, const QString& path, int channelCount,
                                           int expectedChannels, int fileFormat, bool skipStatus,
                                           bool* stop) {
  bool individual = false;
  sensorConfigFailure.clear();
  sensorConfigLookup = {QString(), fileFormat, channelCount};
  QString found =
      findChannelConfigFile(doc->studyDefinition, &individual, path, channelCount, false);
  // A configuration chosen by the user for a recording of this kind stands before the study's
  // list (one beside the recording is the recording's own and still comes first).
  if (const ChosenSensorConfig& chosen = chosenSensorConfig;
      !individual && !chosen.path.isEmpty() && chosen.fileFormat == fileFormat &&
      chosen.channelCount == channelCount && QFileInfo::exists(chosen.path)) {
    found = chosen.path;
    individual = true;
  }
  if (found.isEmpty()) {
    doc->sensorConfig = vornaData::vornaSensorConfig();
    return;
  }
  const ApplicationSettings* settings = settingsRecord();
  const QString configPath =
      individual ? found
                 : QDir::cleanPath((settings ? settings->sensorCfgFolder : QString()) +
                                   QStringLiteral("/") + found);
  bool error = false;
  vornaIo::vornaString message;
  doc->sensorConfig = vornaFileTypes::ReadQVConfig(
      &error, &message, libraryPath(configPath), expectedChannels,
      static_cast<vornaFileTypes::vornaFileFormat>(fileFormat), skipStatus);
  if (!error)
    return;
  const QString reason = message.toQString();
  switch (variant) {
  case EgiVariant:
    reportOpeningRefusal(reason);
    *stop = true;
    break;
  case BdfVariant:
    qCDebug(logCategory) << reason;
    // The reader's message alone does not say which file it means.
    if (QVLog)
      QVLog->appendHtml(tr("sensor configuration %1: %2").arg(configPath, reason).toHtmlEscaped());
    // The opening goes on; the import dialog says why the file beside it was not taken. A name
    // the study's list gives for a file that is not there is what "none found" already says.
    if (QFileInfo::exists(configPath))
      // The reason without the reader's heading ("Error in ReadQVConfig:"): the text names
      // the file.
      sensorConfigFailure = tr("The sensor configuration\n%1\nwas found for this recording but "
                               "could not be read:\n%2")
                                .arg(configPath, QVornaBatch::openingReason(reason, configPath));
    break;
  default:
    QVornaUi::showMessage(
        this, QMessageBox::Warning, triggeringActionText(actionOpenDataFile->iconText()),
        QStringLiteral("Error while opening sensor configuration file: \n") + QStringLiteral("\n") +
            configPath + QStringLiteral("\n\n") + QStringLiteral("The error message was:\n") +
            QStringLiteral("\n") + reason + QStringLiteral("\n\n") +
            QStringLiteral("Make sure the file exists or erase it's name\n") +
            QStringLiteral("from the list of sensor configurations to consider\n") +
            QStringLiteral("in your study definition file.\n"));
    doc->sensorConfig = vornaData::vornaSensorConfig();
    break;
  }
}

bool QVornaMain::drimsMatchesFirstDataSet(int analysis, int index) {
  QMutexLocker lock(&doc->documentMutex);
  const vornaData::vornaDataSet* first = doc->dataSets.value(0, nullptr);
  const vornaData::vornaDataSet* added = doc->dataSets.value(index, nullptr);
  return first && added && QVornaOpening::drimsDataSetsMatch(analysis, *first, *added);
}

vornaFileTypes::vornaTimingSet QVornaMain::readTimingSetOnOpening(const QString& path, int analysis,
                                                                  int format) {
  using QVornaOpening::readTimingSetForDataFile;
  const QFileInfo timing(QVornaOpening::timingFilePath(path, format));
  // A small file is read before any window could be drawn: a progress window would only flash.
  if (!timing.isFile() || timing.size() < QVornaOpening::timingFileReadAside)
    return readTimingSetForDataFile(path, analysis, format);
  vornaFileTypes::vornaTimingSet set;
  std::exception_ptr failure;
  std::unique_ptr<QThread> reader(QThread::create([&] {
    try {
      set = readTimingSetForDataFile(path, analysis, format);
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  QEventLoop wait;
  connect(reader.get(), &QThread::finished, &wait, &QEventLoop::quit, Qt::QueuedConnection);
  // The application-modal window keeps the user from starting anything else (another opening)
  // while the window goes on drawing itself.
  QVornaDialogs::QVornaProgressDialog* progress = progressDialog.data();
  if (progress)
    progress->startProgress(tr("reading timing file %1 ...").arg(timing.fileName()), 0, 0, 0,
                            false);
  reader->start();
  wait.exec();
  reader->wait();
  if (progress)
    progress->finishProgress();
  if (failure)
    std::rethrow_exception(failure);
  return set;
}

// A reader that throws (a header, timing or sensor file it refuses midway) ends the opening as a
// header that could not be read does, with the file and the reason named: nothing reaches the
// event loop.
QVornaMain::OpenStep QVornaMain::readHeadersOnOpening(int format, int analysis, const QString& path,
                                                      int index, bool interactive, double* duration,
                                                      char* entry) try {
  using namespace vornaFileTypes;
  const vornaIo::vornaString file = libraryPath(path);
  sensorConfigFailure.clear(); // an earlier file's failure is not this one's
  sensorConfigLookup = ChosenSensorConfig();
  bool error = false;
  vornaIo::vornaString message;
  // A header that cannot be read ends the opening.
  const auto headerFailed = [&] {
    if (!error)
      return false;
    // A workspace being read names the file among those it leaves out and keeps the rest; its
    // box puts the file before the reason, so the reader's heading and path are left out.
    if (workspaceReading()) {
      openingError = QVornaBatch::openingReason(message.toQString(), path);
      return true;
    }
    // The reader's message begins with its function's name and the path: the box says the
    // reason alone after the file.
    reportOpeningRefusal(
        QVornaOpening::openingRefusal(path, QVornaBatch::openingReason(message.toQString(), path)));
    endRefusedOpening(index);
    return true;
  };
  const auto dataSet = [&]() -> vornaData::vornaDataSet& { return *doc->dataSets[index]; };
  const auto setCodes = [&](vornaFileFormat source, bool current) {
    QMutexLocker lock(&doc->documentMutex);
    dataSet().fileFormat = source;
    if (current)
      dataSet().rawFileFormat = source;
  };
  const auto setSignals = [&](const vornaSignalList& list) {
    QMutexLocker lock(&doc->documentMutex);
    dataSet().signalList = list;
    dataSet().filePath = file;
  };
  const auto afterCommon = [&] { *entry = analysis == QVorna::STARTLE ? 'A' : 'B'; };
  bool stop = false;
  const auto configStopped = [&] {
    if (stop)
      updateControlsForState(0, true, false, false);
    return stop;
  };

  switch (format) {
  case QVorna::EGI:
    if (analysis == QVorna::VIEWRAW || analysis == QVorna::ERPERF) {
      const vornaRawEgisHeader header = ReadRawEgisHeader(&error, &message, file);
      // A cut file or a garbage count is refused now, not when the run reads the samples.
      if (!error && !RawEgisSamplesInFile(header, &message))
        error = true;
      if (headerFailed())
        return OpenStep::Refused;
      {
        QMutexLocker lock(&doc->documentMutex);
        storeHeader(dataSet().rawEgisHeader, header);
      }
      setCodes(header.isTaw ? vornaFormatEgiTransposed : vornaFormatEgiRaw, true);
      setSignals(GetHeaderSignalList(header));
      doc->timingSet = readTimingSetOnOpening(path, analysis, format);
      readSensorConfigOnOpening(EgiVariant, path, header.channelCount, -1, vornaFormatEgiRaw, false,
                                &stop);
      if (configStopped())
        return OpenStep::Refused;
      *duration = header.samplingRate > 0 ? double(header.sampleCount) / header.samplingRate : 0.0;
      *entry = 'B';
      return OpenStep::Continue;
    }
    if (analysis == QVorna::VIEWEPOCH) {
      const vornaEgisHeader header = ReadEgisHeader(&error, &message, file);
      // As for raw files: a file without trials or cut inside them is refused now, not when a
      // run or the trial selector reads them.
      if (vornaIo::vornaString why; !error && !EgisSessionSamplesInFile(header, &why)) {
        error = true;
        message = vornaIo::vornaString("error in ReadEgisHeader - file:\n") + file + "\n" + why;
      }
      if (headerFailed())
        return OpenStep::Refused;
      {
        QMutexLocker lock(&doc->documentMutex);
        storeHeader(dataSet().egisHeader, header);
      }
      setCodes(vornaFormatEgiSession, true);
      setSignals(GetHeaderSignalList(header));
      doc->timingSet = vornaTimingSet();
      if (index == 0) {
        readSensorConfigOnOpening(EgiVariant, path, header.channelCount, -1, vornaFormatEgiSession,
                                  false, &stop);
        if (configStopped())
          return OpenStep::Refused;
      }
      const double points =
          header.categoryPointCounts.empty() ? 0.0 : header.categoryPointCounts[0];
      *duration = header.samplingRate > 0 ? points / header.samplingRate : 0.0;
      *entry = index == 0 ? 'E' : 'D';
      return OpenStep::Continue;
    }
    *entry = analysis == QVorna::STARTLE ? 'A' : 'B';
    return OpenStep::Continue;

  case QVorna::ACQ: {
    const vornaBiopacHeader header = ReadBiopacHeader(&error, &message, file);
    if (headerFailed())
      return OpenStep::Refused;
    {
      QMutexLocker lock(&doc->documentMutex);
      storeHeader(dataSet().biopacHeader, header);
    }
    setCodes(vornaFormatBiopac, false);
    const vornaSignalList list = GetHeaderSignalList(header);
    setSignals(list);
    doc->timingSet = readTimingSetOnOpening(path, analysis, format);
    // The longest channel's samples x its interval: the list computes it so.
    *duration = list.RecordingLength;
    doc->sensorConfig = vornaData::vornaSensorConfig();
    afterCommon();
    return OpenStep::Continue;
  }

  case QVorna::BDF: {
    vornaBiosemiHeader header = ReadBiosemiHeader(&error, &message, file);
    if (headerFailed())
      return OpenStep::Refused;
    setCodes(vornaFormatEdfBdf, true);
    setSignals(analysis == QVorna::ERPERF ? GetHeaderSignalListERPERF(header)
                                          : GetHeaderSignalList(header));
    doc->timingSet = readTimingSetOnOpening(path, analysis, format);
    const bool raw = analysis == QVorna::VIEWRAW;
    readSensorConfigOnOpening(BdfVariant, path,
                              raw ? header.sampledSignalCount() : header.eegSignalCount, -1,
                              vornaFormatEdfBdf, !raw, &stop);
    header.setEegChannelLabels(interactive && analysis == QVorna::ERPERF
                                   ? doc->sensorConfig.getEegChannelLabels()
                                   : vornaIo::vornaStringList());
    {
      QMutexLocker lock(&doc->documentMutex);
      storeHeader(dataSet().biosemiHeader, header);
    }
    *duration = header.recordDuration * header.recordCount;
    afterCommon();
    return OpenStep::Continue;
  }

  case QVorna::VIV:
  case QVorna::CNT:
  case QVorna::TXT:
    doc->sensorConfig = vornaData::vornaSensorConfig();
    *duration = 0.0;
    afterCommon();
    return OpenStep::Continue;

  case QVorna::VPD: {
    const vornaVitaportHeader header = ReadVitaportHeader(&error, &message, file);
    if (headerFailed())
      return OpenStep::Refused;
    {
      QMutexLocker lock(&doc->documentMutex);
      storeHeader(dataSet().vitaportHeader, header);
    }
    setCodes(vornaFormatVitaport, false);
    setSignals(GetHeaderSignalList(header));
    doc->timingSet = readTimingSetOnOpening(path, analysis, format);
    *duration = header.RecordingLength;
    doc->sensorConfig = vornaData::vornaSensorConfig();
    afterCommon();
    return OpenStep::Continue;
  }

  case QVorna::GTEC: {
    const vornaGTecHdf5Header header = ReadGTecHdf5Header(&error, &message, file);
    if (headerFailed())
      return OpenStep::Refused;
    {
      QMutexLocker lock(&doc->documentMutex);
      storeHeader(dataSet().gtecHdf5Header, header);
    }
    setCodes(vornaFormatGTecHdf5, true);
    vornaSignalList list = GetHeaderSignalList(header);
    if (analysis == QVorna::MARKER && !list.SignalNames.empty()) {
      // The asynchronous events become one more signal at the first signal's rate and length.
      list.SignalNames.push_back(vornaIo::vornaString("AsynchronData"));
      list.SamplingRates.push_back(list.SamplingRates.front());
      list.SampleCounts.push_back(list.SampleCounts.front());
    }
    setSignals(list);
    doc->timingSet = readTimingSetOnOpening(path, analysis, format);
    *duration = header.sampleRate > 0 ? double(header.nSamples) / header.sampleRate : 0.0;
    // The raw view's import dialog offers a configuration: the one beside the recording (or the
    // study's for its channel count) is looked up as for EDF/BDF, and a failed read reported so.
    if (analysis == QVorna::VIEWRAW)
      readSensorConfigOnOpening(BdfVariant, path, static_cast<int>(header.channelNames.size()), -1,
                                vornaFormatGTecHdf5, false, &stop);
    else
      doc->sensorConfig = vornaData::vornaSensorConfig();
    afterCommon();
    return OpenStep::Continue;
  }

  case QVorna::DRIMS:
    break;

  default: // no format checked: nothing is read
    afterCommon();
    return OpenStep::Continue;
  }

  // DRIMS average, approximation and wavelet matrices: the first data set defines the format.
  const bool average = analysis == QVorna::VIEWAVERAGE;
  const bool approximation = analysis == QVorna::VIEWEPOCH;
  const bool wavelet = analysis == QVorna::VIEWWAVELET;
  if (!average && !approximation && !wavelet) {
    if (index >= 1) {
      QMutexLocker lock(&doc->documentMutex);
      dataSet().signalList = doc->dataSets[0]->signalList;
      *entry = analysis == QVorna::STARTLE ? 'A' : analysis == QVorna::MARKER ? 'C' : 'D';
      return OpenStep::Continue;
    }
    // No header gives a channel count: -1 accepts any configuration of the list.
    readSensorConfigOnOpening(DrimsVariant, path, -1, -1, vornaFormatUnknown, false, &stop);
    afterCommon();
    return OpenStep::Continue;
  }
  int channels = 0;
  vornaFileFormat code = vornaFormatUnknown;
  if (average) {
    const vornaDrimsHeader header = ReadDrimsHeader(&error, &message, file);
    if (headerFailed())
      return OpenStep::Refused;
    QMutexLocker lock(&doc->documentMutex);
    storeHeader(dataSet().drimsHeader, header);
    channels = header.NChan;
    code = vornaFormatDrimsAverage;
  } else if (approximation) {
    const vornaDrimsAppHeader header = ReadDrimsAppHeader(&error, &message, file);
    if (headerFailed())
      return OpenStep::Refused;
    QMutexLocker lock(&doc->documentMutex);
    storeHeader(dataSet().drimsAppHeader, header);
    channels = header.NChan;
    code = vornaFormatDrimsApproximation;
  } else {
    const vornaWaveletHeader header = ReadWaveletHeader(&error, &message, file);
    if (headerFailed())
      return OpenStep::Refused;
    QMutexLocker lock(&doc->documentMutex);
    storeHeader(dataSet().waveletHeader, header);
    channels = static_cast<int>(header.NChan);
    if (path.contains(QLatin1String(".awa")) || path.contains(QLatin1String(".AWA")))
      code = vornaFormatWaveletAmplitude;
    else if (path.contains(QLatin1String(".pwa")) || path.contains(QLatin1String(".PWA")))
      code = vornaFormatWaveletPhase;
  }
  setCodes(code, false);
  const auto lengthOf = [&](const vornaData::vornaDataSet& ds) {
    if (average && ds.drimsHeader && ds.drimsHeader->SampRate != 0.0)
      return ds.drimsHeader->NPoints / ds.drimsHeader->SampRate;
    if (approximation && ds.drimsAppHeader && ds.drimsAppHeader->SampRate != 0)
      return double(ds.drimsAppHeader->NPoints / ds.drimsAppHeader->SampRate); // whole seconds
    if (wavelet && ds.waveletHeader && ds.waveletHeader->SampRate != 0.0f)
      return double(ds.waveletHeader->NPoints / ds.waveletHeader->SampRate); // single precision
    return 0.0;
  };
  if (index >= 1) {
    if (!drimsMatchesFirstDataSet(analysis, index)) {
      reportOpeningRefusal(
          wavelet ? tr("Unmatching file format, sampling rate, number of channels, number of "
                       "points or number of frequencies in dataset.\nAll datasets must have "
                       "equal file format, sampling rates, number of channels, number of points "
                       "and number of frequencies!")
                  : tr("Unmatching file format, sampling rate, number of channels or number of "
                       "points in dataset.\nAll datasets must have equal file format, sampling "
                       "rates, number of channels and number of points!"));
      dropOpeningDataSet(index);
      updateControlsForState(0, true, false, false);
      return OpenStep::Refused;
    }
    QMutexLocker lock(&doc->documentMutex);
    dataSet().signalList = doc->dataSets[0]->signalList;
    *duration = lengthOf(*doc->dataSets[0]);
    *entry = 'D';
    return OpenStep::Continue;
  }
  readSensorConfigOnOpening(DrimsVariant, path, channels, channels, code, false, &stop);
  {
    QMutexLocker lock(&doc->documentMutex);
    vornaData::vornaDataSet& ds = dataSet();
    if (average)
      ds.signalList = GetHeaderSignalList(*ds.drimsHeader, doc->sensorConfig);
    else if (approximation)
      ds.signalList = GetHeaderSignalList(*ds.drimsAppHeader, doc->sensorConfig);
    else
      ds.signalList = GetHeaderSignalList(*ds.waveletHeader, doc->sensorConfig);
    ds.filePath = file;
    *duration = lengthOf(ds);
  }
  doc->timingSet = readTimingSetOnOpening(path, analysis, QVorna::DRIMS);
  *entry = wavelet ? 'B' : 'E';
  return OpenStep::Continue;
} catch (...) {
  const QString reason = QVornaShell::currentExceptionText();
  if (workspaceReading()) {
    openingError = QVornaBatch::openingReason(reason, path);
    return OpenStep::Refused;
  }
  // A reader's bare one-line text in the user's words; a reason of several lines (a timing
  // file's) is shown as it stands.
  reportOpeningRefusal(QVornaOpening::openingRefusal(
      path,
      reason.contains(QLatin1Char('\n')) ? reason : QVornaBatch::openingReason(reason, path)));
  endRefusedOpening(index);
  return OpenStep::Refused;
}

void QVornaMain::dropOpeningDataSet(int index) {
  QMutexLocker lock(&doc->documentMutex);
  if (index < 0 || index >= doc->dataSets.size())
    return;
  delete doc->dataSets.takeAt(index);
  if (index < doc->importSelections.size())
    delete doc->importSelections.takeAt(index);
}

void QVornaMain::endRefusedOpening(int index) {
  if (index >= 1) {
    dropOpeningDataSet(index);
    updateControlsForState(openingControlState, true, false, false);
    return;
  }
  // A batch's log is the record of its whole run: a refused file adds its line to it.
  NewVorna(!batchRunning);
  updateControlsForState(0, true, false, false);
}

} // namespace QVornaMainWindow

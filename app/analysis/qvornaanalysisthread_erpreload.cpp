// The reload that ends ERP/ERF stages 1 to 5: the adjusted sensor configuration beside the
// stage's output, then the output's headers into the document and its data through readData.
#include "analysis/erpstageoutputs.h"
#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"

#include "data/dataset.h"
#include "data/sensorconfigfiles.h"
#include "formats/biopacheader.h"
#include "formats/drimsaverage.h"
#include "formats/drimsheader.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "formats/headersignallists.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/vitaportheader.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <limits>
#include <memory>

namespace QVornaDataProcessing {

namespace {

// Stores a copy of `header` in a data set's slot, deleting what the slot held.
template <class Header> void storeHeader(Header*& slot, const Header& header) {
  // The copy is complete before the old header is deleted, so a copy that throws leaves the slot
  // as it was. Afterwards the slot owns the new object through a plain pointer; a null slot needs
  // no test, because delete ignores null.
  auto copy = std::make_unique<Header>(header);
  delete slot;
  slot = copy.release();
}

} // namespace

// Returns an empty string on success, otherwise the error text. Header files are read before
// documentMutex is taken, so the lock covers only the changes to the document and not the disk
// access. Which reader runs depends on dataFormat and, for EGI and BDF, also on the stage.
QString QVornaAnalysisThread::readDataFileHeader(const QString& path) {
  using namespace vornaFileTypes;
  if (!document)
    return tr("no document to read %1 into").arg(path.toHtmlEscaped());
  {
    // Every reload fills the first data set and selection; new ones only when there are none.
    QMutexLocker lock(&document->documentMutex);
    if (document->dataSets.isEmpty())
      document->dataSets.append(new vornaData::vornaDataSet());
    if (document->importSelections.isEmpty())
      document->importSelections.append(new ImportSignalsSelection());
  }
  QString folder;
  QString copy = path;
  const QString fileName = splitFilePath(folder, copy);
  defPathSetting(0, folder);
  // The task captures the local fileName by reference, so it must have run before this function
  // returns. Qt shows the [*] in a window title as the mark of unsaved changes.
  postGuiTask(
      QStringLiteral("SetWindowTitle"),
      [&] { *taskText = tr("%1[*] - %2").arg(fileName, QStringLiteral("VORNA (Qt version)")); },
      [] {});

  const vornaIo::vornaString file(path);
  bool error = false;
  vornaIo::vornaString message;
  // Reads only the local message and takes no lock, so the branches below can call it while they
  // hold documentMutex.
  const auto failed = [&] {
    const QString text = message.toQString();
    return text.isEmpty() ? tr("the header of %1 could not be read.").arg(path.toHtmlEscaped())
                          : text.toHtmlEscaped();
  };
  // The sensor configuration of a file of N channels: the individual one beside it, else the
  // study's list entry, read from the resources' sensor-configuration folder.
  const auto lookUpConfig = [&](int channels, int expected, vornaFileFormat code) {
    bool beside = false;
    const QString answer =
        findChannelConfigFile(document->studyDefinition, &beside, path, channels, false);
    vornaData::vornaSensorConfig config;
    // Without an answer the default-constructed configuration still replaces the document's, after
    // the warning; the reload itself goes on.
    if (answer.isEmpty()) {
      appendLog({tr("warning: no sensor configuration found for %1 channels.").arg(channels)});
    } else {
      // An answer found beside the data file is used as it stands; any other is taken relative to
      // the configuration folder. cleanPath removes the doubled slash when the folder setting
      // already ends in one: /cfg/ and a.qvcfg give /cfg/a.qvcfg.
      const QString configPath =
          beside ? answer
                 : QDir::cleanPath(appSettings.sensorCfgFolder + QStringLiteral("/") + answer);
      bool configError = false;
      vornaIo::vornaString configMessage;
      // An unreadable file gives the reader's empty configuration.
      config = ReadQVConfig(&configError, &configMessage, vornaIo::vornaString(configPath),
                            expected, code, false);
    }
    // The lock is taken here, so callers must not hold documentMutex: a QMutex is not recursive
    // and the thread would block itself. That is why the EGI and BDF branch closes its locked
    // block before each lookup.
    QMutexLocker lock(&document->documentMutex);
    document->sensorConfig = config;
  };
  bool channelSetUp = false;

  const bool erp = analysisType == QVorna::ERPERF;
  vornaData::vornaDataSet& ds = *document->dataSets.front();
  switch (dataFormat) {
  case QVorna::EGI:
  case QVorna::BDF: {
    // Outside ERP/ERF stages 1 to 5 no header is read and channelSetUp stays false; only the time
    // range and segment settings at the end are reset.
    if (!erp || stage < 1 || stage > 5)
      break;
    const bool bdf = dataFormat == QVorna::BDF;
    if (stage == 1) {
      const vornaRawEgisHeader header = ReadRawEgisHeader(&error, &message, file);
      {
        QMutexLocker lock(&document->documentMutex);
        // The slot takes the header even when the read failed, while the formats and the signal
        // list keep their previous values in that case.
        storeHeader(ds.rawEgisHeader, header);
        if (error)
          return failed();
        // Stage 1 of a BDF recording counts as transposed whatever the header says. For EGI the
        // header's isTaw decides between transposed and raw.
        const vornaFileFormat code =
            bdf || header.isTaw ? vornaFormatEgiTransposed : vornaFormatEgiRaw;
        ds.fileFormat = code;
        ds.rawFileFormat = code;
        ds.signalList = GetHeaderSignalList(header);
      }
      if (bdf)
        lookUpConfig(header.channelCount, -1, vornaFormatEgiTransposed);
    } else {
      const vornaEgisHeader header = ReadEgisHeader(&error, &message, file);
      {
        QMutexLocker lock(&document->documentMutex);
        storeHeader(ds.egisHeader, header);
        if (error)
          return failed();
        // BDF stages 2 to 5 and EGI stage 5 are epoch files; EGI stages 2 to 4 are session files.
        const vornaFileFormat code = bdf || stage == 5 ? vornaFormatEpochs : vornaFormatEgiSession;
        ds.fileFormat = code;
        ds.rawFileFormat = code;
        ds.signalList = GetHeaderSignalList(header);
      }
      // EGI session files skip the lookup and keep the configuration already in the document,
      // which reloadErpErfStage has just saved in stage 3. For an EGI epoch file of 129 channels
      // the expected count is 129, for BDF it is -1.
      if (bdf || stage == 5)
        lookUpConfig(header.channelCount, bdf ? -1 : header.channelCount, vornaFormatEpochs);
    }
    // Set only here, so just this branch has the selection's channel list rebuilt from the sensor
    // configuration below.
    channelSetUp = true;
    break;
  }
  case QVorna::ACQ: {
    const vornaBiopacHeader header = ReadBiopacHeader(&error, &message, file);
    QMutexLocker lock(&document->documentMutex);
    storeHeader(ds.biopacHeader, header);
    if (error)
      return failed();
    ds.rawFileFormat = vornaFormatBiopac;
    ds.signalList = GetHeaderSignalList(header);
    // Clears the configuration of an earlier file. The selection's channels are not rebuilt for
    // this format.
    document->sensorConfig = vornaData::vornaSensorConfig();
    break;
  }
  case QVorna::VIV:
  case QVorna::CNT:
  case QVorna::TXT: {
    QMutexLocker lock(&document->documentMutex);
    document->sensorConfig = vornaData::vornaSensorConfig();
    break;
  }
  case QVorna::DRIMS: {
    const vornaDrimsHeader header = ReadDrimsHeader(&error, &message, file);
    QMutexLocker lock(&document->documentMutex);
    storeHeader(ds.drimsHeader, header);
    if (error)
      return failed();
    ds.rawFileFormat = vornaFormatDrimsAverage;
    // This signal list is built from the document's present configuration as well as the header,
    // so the configuration is not reset here and is read under the lock.
    ds.signalList = GetHeaderSignalList(header, document->sensorConfig);
    break;
  }
  case QVorna::VPD: {
    const vornaVitaportHeader header = ReadVitaportHeader(&error, &message, file);
    QMutexLocker lock(&document->documentMutex);
    storeHeader(ds.vitaportHeader, header);
    if (error)
      return failed();
    ds.rawFileFormat = vornaFormatVitaport;
    ds.signalList = GetHeaderSignalList(header);
    break;
  }
  case QVorna::GTEC:
    return tr("Needs to be written!");
  default:
    break;
  }

  // Each lock taken inside the switch has ended with its own block, so locking again here cannot
  // block the thread.
  QMutexLocker lock(&document->documentMutex);
  ImportSignalsSelection& first = *document->importSelections.front();
  if (channelSetUp) {
    first.sensorConfig = document->sensorConfig;
    first.allChannels = true;
    first.channels.clear();
    first.roles.clear();
    // One entry per sensor in file order, with roles kept parallel to channels: NSensors of 3
    // gives channels 0, 1, 2 and roles 0, 0, 0. Both lists were cleared first, so a repeated
    // reload does not append to the last one.
    for (int i = 0; i < document->sensorConfig.NSensors; ++i) {
      ImportSignalsChannel entry;
      entry.channel = i;
      first.channels.append(entry);
      first.roles.append(0);
    }
  }
  first.startSeconds = 0.0;
  // Infinity leaves the range without an upper limit, so the recording's length need not be known
  // here.
  first.endSeconds = std::numeric_limits<double>::infinity();
  first.segmentIndex = -1;
  first.segmentNumber = -1;
  first.predefinedSegment = false;
  first.dataSetIndex = 0;
  first.interactive = false;
  // The thread's own selection is a copy of the document's, taken under the lock once all fields
  // are set, so both agree before readData runs.
  selection = first;
  return {};
}

// Gives the path under which the stage's sensor configuration is saved. Empty, as for stages 2 and
// 4, tells reloadErpErfStage to save nothing.
QString QVornaAnalysisThread::adjustedConfigPath(int stageIndex, const QString& dataPath) {
  if (stageIndex == 5) {
    // The name the lookup tries first for the final epoch file, so that its reload and every
    // later opening of that file find the adjusted configuration.
    const QString path = individualChannelConfigCandidate(dataPath);
    // Without a candidate the suffix is appended to the full name, so x.ses gives x.ses.qvcfg.
    return path.isEmpty() ? dataPath + QStringLiteral(".qvcfg") : path;
  }
  if (stageIndex != 1 && stageIndex != 3)
    return {};
  // A file without the stage's suffix (a format that is not reordered) keeps its own
  // configuration: the recording itself is never overwritten.
  return erpOutputPath(dataPath,
                       {stageIndex == 1 ? QStringLiteral(".TAW") : QStringLiteral(".SES")},
                       QStringLiteral(".qvcfg"));
}

QString QVornaAnalysisThread::configNotSaved(const QString& configPath, const QString& message) {
  // The save's and the write check's messages name the library routine; the user needs the
  // reason and the way on.
  QString reason = message.trimmed();
  // The prefix has to go first, because the tests below compare the start of the reason. They
  // match the library's English wording: a message worded differently there falls through to the
  // last branch and is shown as it is.
  const QString routine = QStringLiteral("Error in vornaSensorConfig::save: ");
  if (reason.startsWith(routine))
    reason = reason.mid(routine.size());
  QString why;
  QString next = tr("Correct that, then start the analysis of the recording again.");
  // The folder test looks at the disk and comes before the message tests, so a folder under that
  // name is reported as such whatever reason the save gave.
  if (QFileInfo(configPath).isDir()) {
    why = tr("a folder of that name stands there.");
    next = tr("Rename or remove the folder, then start the analysis of the recording again.");
  } else if (reason.startsWith(QLatin1String("the sensor lists do not match InRawFile"))) {
    why = tr("the configuration lists other sensors than its column \"InRawFile\" marks as "
             "recorded.");
    next = tr("Choose the sensor configuration again with \"browse\" beside \"using sensor "
              "configuration file:\" when opening the recording (or correct the file in the "
              "sensor configuration editor), then start the analysis of the recording again.");
  } else if (reason.startsWith(QLatin1String("Insufficient privileges to write this file"))) {
    why = tr("the file is write-protected.");
    next = tr("Allow writing to the file (or remove it), then start the analysis of the recording "
              "again.");
  } else if (reason.startsWith(QLatin1String("Insufficient privileges to create this file")) ||
             reason.startsWith(QLatin1String("Failed to retrieve directory permissions"))) {
    why = tr("its folder takes no new file.");
    next = tr("Allow writing to the folder, then start the analysis of the recording again.");
  } else if (reason.startsWith(QLatin1String("Target directory does not exist"))) {
    why = tr("its folder does not exist.");
    next = tr("Make the folder again, then start the analysis of the recording again.");
  } else if (reason.startsWith(QLatin1String("failed to write")) ||
             reason.startsWith(QLatin1String("failed to open"))) {
    why = tr("it could not be written whole (is the disk full?).");
    next = tr("Free space on the disk, then start the analysis of the recording again.");
  } else {
    why = reason;
  }
  // The three-argument arg fills all places in one pass, so a %2 inside a path is not replaced
  // again. Escaping comes last and covers the whole text; callers pass path and message unescaped
  // and must not escape the result again.
  return tr("The sensor configuration of this stage's data could not be saved as %1: %2 %3")
      .arg(configPath, why, next)
      .toHtmlEscaped();
}

void QVornaAnalysisThread::settleErpOutputs(ErpStageOutputs& outputs, const QString& result,
                                            bool canceled) {
  // A canceled stage can return an empty result, so success needs both an empty result and no
  // cancel.
  const ErpStageOutputs::Settled settled = outputs.finish(result.isEmpty() && !canceled);
  if (settled.empty())
    return;
  QStringList lines;
  const auto list = [&](const QStringList& paths) {
    for (const QString& path : paths)
      lines << path.toHtmlEscaped();
  };
  // The order of the tests matters: removed files of the earlier run are reported first, even if
  // other lists are filled too. Next come restored files, with this run's removed ones listed
  // after them, and last the case where files were only removed.
  if (settled.earlierRemoved) {
    lines << tr("the stage did not complete: its files and those of the earlier run that went "
                "with them are removed, so that no file of this run stands beside one of the "
                "earlier run:");
    list(settled.removed);
  } else if (!settled.restored.isEmpty()) {
    lines << tr("the stage did not complete: the files of the earlier run are put back as they "
                "were, so that no file of this run stands beside one of the earlier run:");
    list(settled.restored);
    if (!settled.removed.isEmpty()) {
      lines << tr("and the files only this run had written are removed:");
      list(settled.removed);
    }
  } else {
    lines << tr("the stage did not complete: the files it had written are removed, so that none "
                "stands without the rest of its run:");
    list(settled.removed);
  }
  appendLog(lines);
}

// Saves the adjusted configuration before the headers are read, because the lookup in
// readDataFileHeader may then pick up the file just written. A failed save or header read returns
// its text and ends the reload; a failed data read is only logged.
QString QVornaAnalysisThread::reloadErpErfStage(int stageIndex) {
  postGuiTask(
      QStringLiteral("ERPERF_ClearData"), [&] { *taskText = workingFilePath; }, [] {});
  const QString configPath = adjustedConfigPath(stageIndex, workingFilePath);
  if (!configPath.isEmpty()) {
    vornaIo::vornaString message;
    {
      // Lock only for the change and the save; the block ends before appendLog and before
      // readDataFileHeader, which locks the same mutex itself.
      QMutexLocker lock(&document->documentMutex);
      vornaData::vornaSensorConfig& config = document->sensorConfig;
      config.setSourceFilePath(vornaIo::vornaString(configPath));
      config.save(&message, vornaIo::vornaString(), vornaFileTypes::vornaSensorConfigOwn);
    }
    // The save reports failure through its message alone, so any text in it stops the reload
    // before the document takes in the new headers.
    if (!message.toQString().isEmpty())
      return configNotSaved(configPath, message.toQString());
    appendLog({tr("writing adjusted sensor configuration to file:"), configPath.toHtmlEscaped()});
  }
  QString announcement = tr("loading data epochs from file:");
  if (stageIndex == 1)
    announcement = tr("loading transposed/filtered data from file:");
  else if (stageIndex == 5)
    announcement = tr("loading final data epochs from file:");
  appendLog({announcement, workingFilePath.toHtmlEscaped()});
  const QString headerError = readDataFileHeader(workingFilePath);
  if (!headerError.isEmpty())
    return headerError;
  const QString readError = readData(0);
  // A reload that fails still leaves the stage's files in place: the stage counts as done.
  if (!readError.isEmpty())
    appendLog({tr("warning: ") + readError.toHtmlEscaped()});
  return {};
}

} // namespace QVornaDataProcessing

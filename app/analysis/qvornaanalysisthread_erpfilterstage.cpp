// ERP/ERF stage 1: filter configuration, reordering into a sequential file (BDF recordings
// rereferenced on the way), filtering, the adjusted sensor configuration and the reload.
#include "analysis/erpstageoutputs.h"
#include "analysis/ocularsensors.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/recordedsensors.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"

#include "core/vornafile.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biosemiheaderfile.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace QVornaDataProcessing {

namespace {

// The reference channels of a BDF recording, chosen from the sensor configuration's weights.
struct ReferenceChoice {
  std::vector<int> indices; // sensor positions
  std::vector<QString> labels;
  QString text; // for the log
};

ReferenceChoice chooseReferences(const vornaData::vornaSensorConfig& config) {
  ReferenceChoice choice;
  std::vector<int> ones;
  std::vector<int> weighted;
  int zeros = 0;
  int eegSensors = 0;
  const int n = static_cast<int>(config.SensorRefWeight.size());
  for (int i = 0; i < n; ++i) {
    const bool eeg = i < static_cast<int>(config.SensorTypes.size()) &&
                     config.SensorTypes[i].toQString() == QLatin1String("EEG");
    const double w = config.SensorRefWeight[static_cast<std::size_t>(i)];
    if (!eeg)
      continue;
    ++eegSensors;
    if (w == 1.0)
      ones.push_back(i);
    if (w == 0.0)
      ++zeros;
    else
      weighted.push_back(i);
  }
  const auto label = [&](int i) {
    return i < static_cast<int>(config.SensorNames.size())
               ? config.SensorNames[i].toQString().toLower()
               : QString();
  };
  // Among the EEG sensors: a configuration that also names the status channel chooses as one
  // without it.
  if (ones.size() == 1 && zeros == eegSensors - 1) {
    choice.indices = ones;
    choice.labels = {label(ones.front())};
    choice.text = choice.labels.front();
    return choice;
  }
  QStringList terms;
  for (int i : weighted) {
    choice.indices.push_back(i);
    choice.labels.push_back(label(i));
    terms << QString::number(config.SensorRefWeight[static_cast<std::size_t>(i)], 'g', 6) +
                 QStringLiteral("*") + label(i);
  }
  choice.text = QStringLiteral("(") + terms.join(QStringLiteral(" + ")) + QStringLiteral(") ...");
  return choice;
}

// The reordering keeps only the recording's channels that the configuration names, never its
// status channel, in the recording's order: a configured sensor the recording lacks (a channel it
// labels otherwise) and one that names the status channel leave the configuration too, and the
// rest stand as the channels of the sequential file do, so that the configuration saved beside it
// names each row by its own channel's label. `imported` is the configuration the import matched
// the recording with (by position for a recording without labels).
void keepSensorsOfTheRecording(QVornaMainWindow::QVornaDoc& document, const QString& recording,
                               const vornaData::vornaSensorConfig& imported) {
  bool error = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaBiosemiHeader header =
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(recording));
  if (error)
    return;
  const QStringList labels = QVornaOcular::matchingLabels(imported, toQStringList(header.labels));
  QMutexLocker lock(&document.documentMutex);
  vornaData::vornaSensorConfig& config = document.sensorConfig;
  // Flags that do not mark its sensors are left as they are: the save refuses them in the
  // user's words.
  const auto present =
      std::count_if(config.SensorInRawFile.begin(), config.SensorInRawFile.end(),
                    [](const vornaIo::vornaString& f) { return f.narrow != "No"; });
  if (!config.SensorInRawFile.empty() && present != config.NSensors)
    return;
  QHash<QString, int> sensorOf;
  for (int i = static_cast<int>(config.SensorNames.size()) - 1; i >= 0; --i)
    sensorOf.insert(config.SensorNames[static_cast<std::size_t>(i)].toQString().trimmed().toLower(),
                    i);
  sensorOf.remove(QStringLiteral("status"));
  std::vector<int> order;
  for (const QString& label : labels) {
    const QString key = label.trimmed().toLower();
    if (key != QLatin1String("status") && sensorOf.contains(key))
      order.push_back(sensorOf.value(key));
  }
  if (static_cast<int>(order.size()) < config.NSensors ||
      !std::is_sorted(order.begin(), order.end()))
    keepRecordedSensorsInOrder(config, order);
}

// The channels the user marked bad in the view of the stage before leave the configuration, so
// that the reordering drops them as it drops a channel the configuration does not name, and the
// configuration saved beside the new file no longer names them. The recording reference and the
// ocular channels stay: the rereferencing and the ocular correction are built on them.
void dropMarkedChannels(QVornaMainWindow::QVornaDoc& document, QStringList& dropped,
                        QStringList& kept) {
  QMutexLocker lock(&document.documentMutex);
  const vornaData::vornaDataSet* shown = document.dataSets.value(0, nullptr);
  if (!shown)
    return;
  QSet<QString> marked;
  for (const auto& trace : shown->dataTraces)
    if (trace && trace->Excluded != 0)
      marked.insert(trace->Name.toQString().trimmed().toLower());
  marked.remove(QStringLiteral("status"));
  if (marked.isEmpty())
    return;
  vornaData::vornaSensorConfig& config = document.sensorConfig;
  const std::array<int32_t, 11> ocular{
      config.LVEOG_B_Index, config.LVEOG_T_Index, config.RVEOG_B_Index, config.RVEOG_T_Index,
      config.HEOG_R_Index,  config.HEOG_L_Index,  config.REOG_RT_Index, config.REOG_RB_Index,
      config.REOG_LT_Index, config.REOG_LB_Index, config.REOG_Ref_Index};
  std::vector<int> keep;
  const int sensors = static_cast<int>(config.SensorNames.size());
  for (int i = 0; i < sensors; ++i) {
    const QString name = config.SensorNames[static_cast<std::size_t>(i)].toQString().trimmed();
    if (!marked.contains(name.toLower())) {
      keep.push_back(i);
      continue;
    }
    const bool reference = i < static_cast<int>(config.SensorRefWeight.size()) &&
                           config.SensorRefWeight[static_cast<std::size_t>(i)] != 0.0;
    const bool eye = std::find(ocular.begin(), ocular.end(), i) != ocular.end();
    if (reference || eye) {
      keep.push_back(i);
      kept << name;
    } else {
      dropped << name;
    }
  }
  if (!dropped.isEmpty())
    keepRecordedSensors(config, keep);
}

} // namespace

QString QVornaAnalysisThread::runErpStage1(bool& canceled, int fileIndex) {
  if (fileIndex < 0 || fileIndex >= fileList.size())
    return tr("no recording for file %1 - nothing to do!").arg(fileIndex + 1);
  if (!document)
    return tr("no document for the ERP/ERF analysis - nothing to do!");
  const QString recording = fileList.at(fileIndex);
  const bool reordered = dataFormat == QVorna::EGI || dataFormat == QVorna::BDF;

  double sampleRate = 0.0;
  {
    QMutexLocker lock(&document->documentMutex);
    if (const vornaData::vornaDataSet* ds = document->dataSets.value(0, nullptr))
      sampleRate = !ds->dataTraces.empty() ? ds->dataTraces.front()->SampleRate : ds->sampleRate;
  }
  FilterSetup setup;
  setup.group = QStringLiteral("ERPERF");
  setup.kinds = QStringList{QStringLiteral("LowPass"), QStringLiteral("HighPass"),
                            QStringLiteral("StopBand"), QStringLiteral("PassBand")};
  setup.dialogTask = QStringLiteral("ERPERF_ConfigureFilter");
  setup.dialogCanceled = &erpFilterCanceled;
  setup.autoFailedLog = tr("failed!");
  setup.autoFailedResult = tr("Auto-configuration failed. Please configure filters manually.");
  setup.autoDoneLog = tr("done.");
  QString result = setUpFilters(setup, sampleRate);
  if (!result.isEmpty())
    return result;
  const QVornaData::QVornaDef& def = studyDefinition;
  if (!def.ERPERF_FilterPromptForSettingsStatus) {
    if (def.ERPERF_FilterLowPassSpatStatus) {
      filterDesigns.append(QVornaFilterSet(def.ERPERF_FilterLowPassSpatFWHMDegree,
                                           def.ERPERF_FilterLowPassSpatTypeStr,
                                           def.ERPERF_FilterLowPassSpatShortTypeStr));
    }
    if (def.ERPERF_FilterHighPassSpatStatus) {
      filterDesigns.append(QVornaFilterSet(def.ERPERF_FilterHighPassSpatFWHMDegree,
                                           def.ERPERF_FilterHighPassSpatTypeStr,
                                           def.ERPERF_FilterHighPassSpatShortTypeStr));
    }
  }

  checkPause();
  if (stopPressed()) {
    canceled = true;
    return {};
  }
  if (erpFilterCanceled)
    return {};

  // The reference channel leaves the document's configuration before the reordering; a stage
  // that does not complete puts it back, so that a repeated stage chooses the same reference.
  const vornaData::vornaSensorConfig original = [&] {
    QMutexLocker lock(&document->documentMutex);
    return document->sensorConfig;
  }();
  // The files of the stage that belong together: the sequential file, each filter pass's file
  // and the dummy that stands for one the next pass consumed, and the configuration saved beside
  // the last one. A stage that does not complete leaves the last good run's, or none.
  ErpStageOutputs outputs;
  QString adjustedConfig;
  QString file = reordered ? sequentialFilePath(recording, dataFormat) : QString();
  for (qsizetype d = 0; !file.isEmpty(); ++d) {
    outputs.add(file);
    outputs.add(file + QStringLiteral(".dummy"));
    adjustedConfig = adjustedConfigPath(1, file);
    // A short text that leads into another folder is refused by the filtering: no file there
    // belongs to this stage.
    if (d >= filterDesigns.size() || filterDesigns[d].shortTypeStr.contains(QLatin1Char('/')) ||
        filterDesigns[d].shortTypeStr.contains(QLatin1Char('\\')))
      break;
    file = filterPassPath(file, filterDesigns[d]);
  }
  outputs.add(adjustedConfig);
  // A configuration that cannot be saved there stops the stage before it writes anything: the
  // last good run's files stay together.
  if (!adjustedConfig.isEmpty()) {
    vornaIo::vornaString why;
    if (QFileInfo(adjustedConfig).isDir() ||
        !vornaIo::vornaFile(vornaIo::vornaString(adjustedConfig)).checkWrite(&why))
      return configNotSaved(adjustedConfig, why.toQString());
  }
  const auto incomplete = [&](const QString& text) {
    {
      QMutexLocker lock(&document->documentMutex);
      document->sensorConfig = original;
    }
    settleErpOutputs(outputs, text, canceled);
    return text;
  };

  const ErpStepOptions reorderOptions{true, true, nullptr};
  if (dataFormat == QVorna::EGI) {
    ErpStepOptions options = reorderOptions;
    options.guard = "TransRawTaw";
    result = runErpStep(
        tr("changing data order from interleaved to sequential..."), options,
        [&](bool& skipped) { return TransRawTaw(canceled, skipped, workingFilePath, recording); });
  } else if (dataFormat == QVorna::BDF) {
    QStringList dropped;
    QStringList kept;
    dropMarkedChannels(*document, dropped, kept);
    if (!dropped.isEmpty())
      appendLog({tr("leaving out the channels marked bad in the view: ") +
                 dropped.join(QStringLiteral(", ")).toHtmlEscaped()});
    if (!kept.isEmpty())
      appendLog({tr("kept though marked bad in the view (the recording reference or an ocular "
                    "channel): ") +
                 kept.join(QStringLiteral(", ")).toHtmlEscaped()});
    QStringList labels;
    ReferenceChoice choice;
    arma::Col<double> weights;
    {
      QMutexLocker lock(&document->documentMutex);
      const vornaData::vornaSensorConfig& config = document->sensorConfig;
      choice = chooseReferences(config);
      weights = arma::Col<double>(config.SensorRefWeight);
    }
    if (choice.indices.empty()) {
      appendLog({tr("changing data order from interleaved to sequential...")});
    } else {
      appendLog({tr("changing data order from interleaved to sequential and rereferencing"),
                 tr("to ") + choice.text.toHtmlEscaped()});
    }
    {
      QMutexLocker lock(&document->documentMutex);
      if (choice.indices.size() == 1)
        document->sensorConfig.removeReference(choice.indices.front());
      for (const auto& name : document->sensorConfig.SensorNames)
        labels << name.toQString().toLower();
    }
    ErpStepOptions options = reorderOptions;
    options.guard = "TransBdfTaw";
    result = runErpStep(QString(), options, [&](bool& skipped) {
      return TransBdfTaw(canceled, skipped, workingFilePath, recording, labels,
                         static_cast<int>(choice.indices.size()), choice.indices, choice.labels,
                         weights);
    });
  } else {
    // Other formats are neither reordered nor filtered: the recording itself is reloaded.
    workingFilePath = recording;
  }
  if (!result.isEmpty() || canceled)
    return incomplete(result);
  if (dataFormat == QVorna::BDF)
    keepSensorsOfTheRecording(*document, recording, selection.sensorConfig);

  if (!filterDesigns.isEmpty()) {
    QStringList names;
    for (const QVornaFilterSet& design : filterDesigns)
      names << design.typeStr;
    const QString announcement =
        tr("filtering ( ") + names.join(QStringLiteral(", ")).toHtmlEscaped() + tr(" ) ...");
    if (reordered) {
      ErpStepOptions options;
      options.guard = "FilterEegFiles";
      const QString input = workingFilePath;
      const QList<QVornaFilterSet> designs = filterDesigns;
      result = runErpStep(announcement, options, [&](bool& skipped) {
        return FilterEegFiles(canceled, skipped, workingFilePath, input, designs);
      });
    } else {
      appendLog({announcement});
    }
    if (!result.isEmpty() || canceled)
      return incomplete(result);
  }

  result = reloadErpErfStage(1);
  if (!result.isEmpty())
    return incomplete(result);
  settleErpOutputs(outputs, result, canceled);
  return result;
}

} // namespace QVornaDataProcessing

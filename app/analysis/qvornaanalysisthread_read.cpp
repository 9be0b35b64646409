// Data reading of the analysis thread: the selected channels of a job's file into the
// document's data set (per channel, or as one block for whole EEG recordings and averages), or
// the timing file of a MARKER job that modifies timing definitions.
#include "analysis/ocularsensors.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/recordedsensors.h"
#include "document/channelunit.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"
#include "shell/names.h"

#include "core/vornastring.h"
#include "data/datatrace.h"
#include "formats/autoeditmat.h"
#include "formats/biopacheader.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"
#include "formats/biosemimarker.h"
#include "formats/conditionfile.h"
#include "formats/drimsaverage.h"
#include "formats/drimsheader.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "formats/gtechdf5header.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/signallist.h"
#include "formats/tawegisfile.h"
#include "formats/vitaportheader.h"

#include "shell/dataextensions.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace QVornaDataProcessing {

namespace {

vornaIo::vornaString libraryText(const QString& s) { return vornaIo::vornaString(s); }

QString readerMessage(const vornaIo::vornaString& message, const QString& fallback) {
  const QString text = message.toQString();
  return text.isEmpty() ? fallback : text;
}

// A new trace of the samples read: name, unit "mV", rate, the sample column and its working
// copy; the caller fills what its format adds (the file's unit where its header keeps one).
std::unique_ptr<vornaData::vornaDataTrace> newTrace(const arma::Col<double>& samples,
                                                    const vornaIo::vornaString& name, double rate) {
  auto trace = std::make_unique<vornaData::vornaDataTrace>();
  trace->Name = name;
  trace->Unit = vornaIo::vornaString(QStringLiteral("mV"));
  trace->SampleRate = rate;
  trace->NumberOfSamples = static_cast<double>(samples.n_elem);
  trace->Data = samples;
  trace->DataCalc = samples;
  trace->Visible = true;
  trace->Editable = false;
  return trace;
}

void setCutOffs(vornaData::vornaDataTrace& trace, double rate) {
  trace.LowPassFrequency = rate * 0.25;
  trace.HighPassFrequency = rate * 0.25;
}

// End of the six-second display window: a shorter recording is read to its end, where the
// block readers would refuse the window.
double windowEnd(double recordingSeconds) {
  return recordingSeconds > 0.0 && recordingSeconds < 6.0 ? recordingSeconds : 6.0;
}

double bdfSeconds(const vornaFileTypes::vornaBiosemiHeader& header) {
  return header.recordCount * header.recordDuration;
}

// The status bits (8 x samples) of the six-second window. A recording without a "Status"
// channel carries no markers: zero bits of the window's length in the first signal's samples,
// as the reader would give, without its complaint at every opening that the channel is missing.
arma::Mat<unsigned long long> bdfMarkerBits(const vornaFileTypes::vornaBiosemiHeader& header,
                                            const vornaIo::vornaString& path) {
  const double end = windowEnd(bdfSeconds(header));
  if (header.statusChannel >= 0)
    return vornaFileTypes::ReadBdfMarkerMat(header, path, 0.0, end);
  const double rate = header.samplingRates.empty() ? header.samplingRate : header.samplingRates[0];
  const double n = std::floor(end * rate);
  if (!(n >= 0.0) || n > static_cast<double>(header.sampleCount))
    return {};
  return arma::Mat<unsigned long long>(8, static_cast<arma::uword>(n), arma::fill::zeros);
}

// The recording's status bits on `columns` samples at `rate` (the reordered file's window):
// marked sample i goes to column round(i x rate / status rate), its bits added to what is there,
// so that a one-sample trigger survives a change of rate. Empty when the status signal cannot be
// read; all zeros for a recording without one.
arma::Mat<unsigned long long> carriedMarkerBits(const vornaFileTypes::vornaBiosemiHeader& header,
                                                arma::uword columns, double rate) {
  const int status = header.statusChannel;
  const auto index = static_cast<std::size_t>(status >= 0 ? status : 0);
  const double statusRate =
      header.samplingRates.size() > index ? header.samplingRates[index] : header.samplingRate;
  if (!(rate > 0.0) || !(statusRate > 0.0) || columns == 0)
    return {};
  arma::Mat<unsigned long long> carried(8, columns, arma::fill::zeros);
  if (status < 0)
    return carried;
  // The window of the reordered file, no longer than the status signal.
  double end = static_cast<double>(columns) / rate;
  if (header.signalSampleCounts.size() > index)
    end = std::min(end, header.signalSampleCounts[index] / statusRate);
  const arma::Mat<unsigned long long> bits =
      vornaFileTypes::ReadBdfMarkerMat(header, header.filePath, 0.0, end);
  if (bits.n_rows != 8)
    return {};
  for (arma::uword i = 0; i < bits.n_cols; ++i) {
    if (!arma::any(bits.col(i)))
      continue;
    const double column = std::round(static_cast<double>(i) * rate / statusRate);
    const auto c = std::min(static_cast<arma::uword>(column), columns - 1);
    for (arma::uword r = 0; r < 8; ++r)
      carried(r, c) = carried(r, c) | bits(r, i);
  }
  return carried;
}

void refreshMarkerRecord(vornaData::vornaDataSet& ds) {
  delete ds.markerRecord;
  ds.markerRecord = new vornaData::vornaMarkerRecord();
  ds.markerRecord->MarkerMat = ds.markerMat;
}

} // namespace

QString QVornaAnalysisThread::readData(int fileIndex) {
  const bool batch = batchRunning();
  if (!batch)
    postGuiTask(QStringLiteral("InitWaitCursor"));
  QString result;
  bool readerFailed = false;
  if (analysisType == QVorna::SPECTRAL) {
    // Nothing to read: the stored rows of the recording are loaded, found by the subject and
    // session its name gives, as the analysis that stored them took them from the same name.
    bookkeepingLogged = false;
    if (document) {
      QMutexLocker lock(&document->documentMutex);
      if (vornaData::vornaDataSet* ds = currentDataSet())
        fileBookkeeping(*ds, vornaIo::vornaString(fileList.value(fileIndex)));
    }
  } else if (analysisType == QVorna::VIEWRESULTS ||
             analysisType == QVorna::TOOLS_REDUCEANDDECIMATE) {
    // These types work on results or files of their own: nothing to read.
  } else if (analysisType == QVorna::MARKER &&
             studyDefinition.MARKER_AnalysisMode == QLatin1String("modify")) {
    result = readTimingFile(fileIndex);
  } else if (!document) {
    result = tr("no document to read %1 into").arg(fileList.value(fileIndex));
  } else {
    // The GUI reads the data set while a job runs: fill it only under the document's mutex.
    QMutexLocker lock(&document->documentMutex);
    result = readSignals(&readerFailed);
  }
  // A reader's message leaves the cursor to the stage loop's end.
  if (readerFailed)
    return result;
  if (!batch)
    postGuiTask(QStringLiteral("EndWaitCursor"));
  return result;
}

vornaData::vornaDataSet* QVornaAnalysisThread::currentDataSet() const {
  // During analyses the document holds one data set; a selection without an index means it.
  const int index = selection.dataSetIndex < 0 ? 0 : selection.dataSetIndex;
  return document ? document->dataSets.value(index, nullptr) : nullptr;
}

QString QVornaAnalysisThread::readSignals(bool* readerFailed) {
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds)
    return tr("the data set of %1 has not been opened").arg(fileList.value(0));
  bookkeepingLogged = false;
  egiCalibrationError.clear();
  const int entries = static_cast<int>(selection.channels.size());
  const int minimum = appSettings.minNrOfChanForEEGType;
  QString result;
  bool done = false;
  if (dataFormat == QVorna::DRIMS &&
      (analysisType == QVorna::VIEWAVERAGE || analysisType == QVorna::VIEWWAVELET) &&
      static_cast<int>(ds->signalList.SignalNames.size()) == entries) {
    result = readDrimsAverage(*ds, readerFailed);
    done = true;
  } else if (dataFormat == QVorna::BDF &&
             (analysisType == QVorna::VIEWRAW || analysisType == QVorna::ERPERF)) {
    result = prepareBdf(*ds, readerFailed, &done);
  } else if (dataFormat == QVorna::EGI &&
             (analysisType == QVorna::VIEWRAW || analysisType == QVorna::VIEWEPOCH ||
              analysisType == QVorna::ERPERF)) {
    result = prepareEgi(*ds, readerFailed, &done);
  }
  if (!done && result.isEmpty())
    result = readChannels(*ds, readerFailed);
  if (!result.isEmpty())
    return result;
  if (analysisType == QVorna::MARKER)
    createParametricMarker(*ds);
  if (dataFormat == QVorna::EGI || dataFormat == QVorna::BDF)
    result = completeEeg(*ds, entries, minimum);
  // A calibration file that could not be read does not stop the reading, but the file is not
  // analysed with it.
  if (result.isEmpty())
    result = egiCalibrationError;
  return result;
}

void QVornaAnalysisThread::fileBookkeeping(vornaData::vornaDataSet& ds,
                                           const vornaIo::vornaString& path) {
  vornaIo::vornaString folder;
  ds.filePath = path;
  ds.fileName = vornaIo::SepFilePath(&folder, path);
  ds.folderPath = folder;
  numberRecording(ds);
}

void QVornaAnalysisThread::numberRecording(vornaData::vornaDataSet& ds) {
  // Names carry the subject in characters 4-6 and the session in 7-8; a shorter name has
  // neither, which is told once rather than ending the reading.
  const QString name = ds.fileName.toQString();
  if (name.size() < 6) {
    ds.subjectNumber = 0;
    ds.runNumber = 0;
    if (!bookkeepingLogged)
      appendLog({tr("file name \"%1\" is too short for subject and session numbers: both set to 0")
                     .arg(name.toHtmlEscaped())});
    bookkeepingLogged = true;
    return;
  }
  // A number of the naming has no sign: a minus there (as in "physio-4.1.0") means the name
  // follows another convention, and the number counts as missing, 0, as for any non-number.
  const int subject = libraryText(name.mid(3, 3)).toInt();
  const int session = name.size() > 6 ? libraryText(name.mid(6, 2)).toInt() : 0;
  ds.subjectNumber = std::max(subject, 0);
  ds.runNumber = std::max(session, 0);
  if ((subject < 0 || session < 0) && !bookkeepingLogged) {
    const QString which = subject < 0 && session < 0 ? tr("subject and session numbers")
                          : subject < 0              ? tr("subject number")
                                                     : tr("session number");
    appendLog({tr("file name \"%1\" does not follow the naming for subject and session numbers: "
                  "%2 set to 0")
                   .arg(name.toHtmlEscaped(), which)});
    bookkeepingLogged = true;
  }
}

void QVornaAnalysisThread::appendTrace(vornaData::vornaDataSet& ds,
                                       std::unique_ptr<vornaData::vornaDataTrace> trace,
                                       int entry) {
  ds.dataTraces.push_back(trace.release());
  ds.traceRoles.push_back(selection.roles.value(entry, 0));
}

QString QVornaAnalysisThread::readChannels(vornaData::vornaDataSet& ds, bool* readerFailed) {
  const auto& signals = ds.signalList;
  const int entries = static_cast<int>(selection.channels.size());
  const bool windowed =
      analysisType == QVorna::VIEWRAW && entries > appSettings.minNrOfChanForEEGType;
  // A section that is not set reads the whole recording.
  const double start = std::isnan(selection.startSeconds) ? 0.0 : selection.startSeconds;
  const double end = std::isnan(selection.endSeconds) ? std::numeric_limits<double>::infinity()
                                                      : selection.endSeconds;
  for (int i = 0; i < entries; ++i) {
    const ImportSignalsChannel& entry = selection.channels.at(i);
    const bool marker = analysisType == QVorna::MARKER && dataFormat == QVorna::BDF;
    const int rateChannel = marker ? 0 : entry.channel;
    if (entry.channel < 0 || entry.channel >= static_cast<int>(signals.SignalNames.size()) ||
        rateChannel >= static_cast<int>(signals.SamplingRates.size()) ||
        rateChannel >= static_cast<int>(signals.SampleCounts.size()))
      return tr("channel %1 is not in the data set's channel list").arg(entry.channel);
    const vornaIo::vornaString& name = signals.SignalNames[entry.channel];
    const double rate = signals.SamplingRates[rateChannel];
    const double count = signals.SampleCounts[rateChannel];
    // Whole samples where the bounds meant them: the recording's length reaches its last one.
    const double from = std::max(0.0, vornaFileTypes::SamplePosition(start, rate));
    const double last = vornaFileTypes::SamplePosition(end, rate);
    const double to = count < last ? count : last;
    const auto logRead = [&](const vornaIo::vornaString& label) {
      appendLog({tr("reading data from %1s to %2s of channel \"%3\" ...")
                     .arg(QString::number(start, 'f', 2), QString::number(end, 'f', 2),
                          label.toQString().toHtmlEscaped())});
    };
    bool error = false;
    vornaIo::vornaString message;
    const auto failed = [&](const QString& what) {
      *readerFailed = true;
      return readerMessage(message, tr("%1 could not be read").arg(what));
    };
    switch (dataFormat) {
    case QVorna::EGI: {
      ds.fileFormat = vornaFileTypes::vornaFormatEgiRaw;
      if (!ds.rawEgisHeader)
        return tr("the EGI header of the data set is missing");
      logRead(name);
      const arma::Col<double> samples = vornaFileTypes::ReadRawEgisData(
          &error, &message, *ds.rawEgisHeader, entry.channel, start, end);
      if (error)
        return failed(name.toQString());
      auto trace = newTrace(samples, name, rate);
      const double samplesRead = trace->NumberOfSamples;
      appendTrace(ds, std::move(trace), i);
      fileBookkeeping(ds, ds.rawEgisHeader->filePath);
      if (windowed) {
        ds.pointCount = static_cast<int32_t>(samplesRead);
        ds.totalPointCount = ds.rawEgisHeader->sampleCount;
      }
      break;
    }
    case QVorna::ACQ: {
      ds.fileFormat = vornaFileTypes::vornaFormatBiopac;
      if (!ds.biopacHeader)
        return tr("the Biopac header of the data set is missing");
      logRead(name);
      // Channels are read by their place in the list: two may carry one label.
      const arma::Col<double> samples = vornaFileTypes::ReadBiopacSignal(
          &error, &message, *ds.biopacHeader, entry.channel, from, to);
      if (error)
        return failed(name.toQString());
      auto trace = newTrace(samples, name, rate);
      trace->Unit = QVornaMainWindow::channelUnit(ds, dataFormat, name, entry.channel);
      if (analysisType == QVorna::STARTLE)
        setCutOffs(*trace, rate);
      appendTrace(ds, std::move(trace), i);
      fileBookkeeping(ds, ds.biopacHeader->SourceFilePath);
      break;
    }
    case QVorna::VIV:
      // Vivologic samples arrive with their own analysis; the trace keeps its place and role.
      ds.fileFormat = vornaFileTypes::vornaFormatVivologic;
      appendTrace(ds, std::make_unique<vornaData::vornaDataTrace>(), i);
      break;
    case QVorna::BDF: {
      ds.fileFormat = vornaFileTypes::vornaFormatEdfBdf;
      if (entry.isReference)
        break;
      if (!ds.biosemiHeader)
        return tr("the BDF header of the data set is missing");
      const vornaIo::vornaString label = marker ? libraryText(QStringLiteral("Status")) : name;
      logRead(label);
      // Signals are read by their place in the list: two may carry one label.
      arma::Col<double> samples =
          marker ? vornaFileTypes::ReadBiosemiData(&error, &message, *ds.biosemiHeader, label, from,
                                                   to, false)
                 : vornaFileTypes::ReadBiosemiSignal(&error, &message, *ds.biosemiHeader,
                                                     entry.channel, from, to);
      if (error)
        return failed(label.toQString());
      if (entry.hasReference) {
        if (entry.referenceChannel < 0 ||
            entry.referenceChannel >= static_cast<int>(signals.SignalNames.size()))
          return tr("the reference channel of \"%1\" is not in the data set's channel list")
              .arg(label.toQString());
        const vornaIo::vornaString& reference = signals.SignalNames[entry.referenceChannel];
        logRead(reference);
        const arma::Col<double> referenceSamples = vornaFileTypes::ReadBiosemiSignal(
            &error, &message, *ds.biosemiHeader, entry.referenceChannel, from, to);
        if (error)
          return failed(reference.toQString());
        appendLog({tr("rereferencing ...")});
        samples = samples - referenceSamples;
      }
      auto trace = newTrace(samples, label, rate);
      trace->Unit =
          QVornaMainWindow::channelUnit(ds, dataFormat, label, marker ? -1 : entry.channel);
      trace->AuxColumnA = samples;
      setCutOffs(*trace, rate);
      trace->NumberOfSamples = ds.biosemiHeader->sampleCount;
      const double samplesRead = static_cast<double>(samples.n_elem);
      appendTrace(ds, std::move(trace), i);
      fileBookkeeping(ds, ds.biosemiHeader->filePath);
      if (windowed) {
        ds.pointCount = static_cast<int32_t>(samplesRead);
        ds.totalPointCount = ds.biosemiHeader->sampleCount;
      }
      break;
    }
    case QVorna::CNT:
      ds.fileFormat = vornaFileTypes::vornaFormatNeuroscanCnt;
      break;
    case QVorna::DRIMS: {
      ds.fileFormat = vornaFileTypes::vornaFormatDrimsAverage;
      if (!ds.drimsHeader)
        return tr("the DRIMS header of the data set is missing");
      logRead(name);
      const arma::Col<double> samples =
          vornaFileTypes::ReadDrimsData(&error, &message, *ds.drimsHeader, entry.channel, from, to);
      if (error)
        return failed(name.toQString());
      auto trace = newTrace(samples, name, rate);
      trace->AuxColumnA = samples;
      setCutOffs(*trace, rate);
      appendTrace(ds, std::move(trace), i);
      fileBookkeeping(ds, ds.drimsHeader->FilePath);
      break;
    }
    case QVorna::TXT:
      ds.fileFormat = vornaFileTypes::vornaFormatText;
      break;
    case QVorna::VPD: {
      ds.fileFormat = vornaFileTypes::vornaFormatVitaport;
      if (!ds.vitaportHeader)
        return tr("the Vitaport header of the data set is missing");
      logRead(name);
      const arma::Col<double> samples = vornaFileTypes::ReadVitaportSignal(
          &error, &message, *ds.vitaportHeader, entry.channel, from, to);
      if (error)
        return failed(name.toQString());
      auto trace = newTrace(samples, name, rate);
      trace->Unit = QVornaMainWindow::channelUnit(ds, dataFormat, name, entry.channel);
      setCutOffs(*trace, rate);
      appendTrace(ds, std::move(trace), i);
      fileBookkeeping(ds, ds.vitaportHeader->SourceFilePath);
      break;
    }
    case QVorna::GTEC: {
      ds.fileFormat = vornaFileTypes::vornaFormatGTecHdf5;
      ds.rawFileFormat = vornaFileTypes::vornaFormatGTecHdf5;
      if (!ds.gtecHdf5Header)
        return tr("the g.tec header of the data set is missing");
      logRead(name);
      // The recorded channels by place; the event channel the opening adds after them by name.
      vornaIo::vornaString channelName = name;
      const arma::Col<double> samples =
          entry.channel < ds.gtecHdf5Header->nChan
              ? vornaFileTypes::ReadGTecHdf5Signal(&error, &message, *ds.gtecHdf5Header,
                                                   entry.channel, from, to)
              : vornaFileTypes::ReadGTecHdf5Data(&error, &message, *ds.gtecHdf5Header, channelName,
                                                 from, to);
      if (error)
        return failed(name.toQString());
      auto trace = newTrace(samples, name, rate);
      setCutOffs(*trace, rate);
      appendTrace(ds, std::move(trace), i);
      fileBookkeeping(ds, ds.gtecHdf5Header->filePath);
      break;
    }
    default:
      return tr("data format %1 cannot be read").arg(dataFormat);
    }
  }
  return {};
}

void QVornaAnalysisThread::rowsToTraces(vornaData::vornaDataSet& ds, double pointCount) {
  const auto& signals = ds.signalList;
  const int firstChannel = selection.channels.isEmpty() ? 0 : selection.channels.front().channel;
  const double rate =
      firstChannel >= 0 && firstChannel < static_cast<int>(signals.SamplingRates.size())
          ? signals.SamplingRates[firstChannel]
          : ds.sampleRate;
  // One transpose of the whole matrix: its rows read one by one stride through memory.
  arma::Mat<double> rows = ds.avgMat.t();
  for (int i = 0; i < selection.channels.size(); ++i) {
    const int channel = selection.channels.at(i).channel;
    // More entries than rows is the matrix library's index error, caught by the stage loop.
    if (static_cast<arma::uword>(i) >= rows.n_cols)
      (void)ds.avgMat.row(static_cast<arma::uword>(i));
    // A view of the column, copied once into the trace.
    const arma::Col<double> row(rows.colptr(static_cast<arma::uword>(i)), rows.n_rows, false, true);
    const vornaIo::vornaString name =
        channel >= 0 && channel < static_cast<int>(signals.SignalNames.size())
            ? signals.SignalNames[channel]
            : vornaIo::vornaString();
    auto trace = newTrace(row, name, rate);
    trace->Unit = QVornaMainWindow::channelUnit(ds, dataFormat, name, channel);
    trace->NumberOfSamples = pointCount;
    appendTrace(ds, std::move(trace), i);
  }
}

QString QVornaAnalysisThread::readDrimsAverage(vornaData::vornaDataSet& ds, bool* readerFailed) {
  if (!ds.drimsHeader)
    return tr("the DRIMS header of the data set is missing");
  vornaFileTypes::vornaDrimsHeader& header = *ds.drimsHeader;
  appendLog({tr("reading %1 channel ERP/ERF data\nfrom file: %2")
                 .arg(selection.channels.size())
                 .arg(header.FilePath.toQString().toHtmlEscaped())});
  ds.fileFormat = vornaFileTypes::vornaFormatDrimsAverage;
  fileBookkeeping(ds, header.FilePath);
  bool error = false;
  vornaIo::vornaString message;
  arma::Mat<double> data = vornaFileTypes::ReadDrimsAvgMat(&error, &message, header);
  if (error) {
    *readerFailed = true;
    return readerMessage(message, tr("%1 could not be read").arg(header.FilePath.toQString()));
  }
  ds.avgMat = std::move(data);
  ds.spareMat = ds.avgMat;
  ds.channelCount = header.NChan;
  ds.pointCount = header.NPoints;
  ds.totalPointCount = header.NPoints;
  rowsToTraces(ds, header.NPoints);
  return {};
}

void QVornaAnalysisThread::useSixSecondWindow(double recordingSeconds) {
  selection.startSeconds = 0.0;
  selection.endSeconds = windowEnd(recordingSeconds);
}

QString QVornaAnalysisThread::prepareBdf(vornaData::vornaDataSet& ds, bool* readerFailed,
                                         bool* done) {
  // From stage 1 on an ERP/ERF job reads the stage's own file, whose header the reload stored in
  // a fresh data set: the recording's header is neither there nor wanted.
  if (analysisType == QVorna::ERPERF && stage >= 1) {
    *done = true;
    return stage >= 2 ? readEpochs(ds, readerFailed) : readTawBlock(ds, readerFailed);
  }
  if (!ds.biosemiHeader)
    return tr("the BDF header of the data set is missing");
  vornaFileTypes::vornaBiosemiHeader& header = *ds.biosemiHeader;
  const int entries = static_cast<int>(selection.channels.size());
  const bool many = entries > appSettings.minNrOfChanForEEGType;
  if (!selection.allChannels || !many) {
    if (analysisType == QVorna::VIEWRAW && many) {
      useSixSecondWindow();
      ds.markerMat = bdfMarkerBits(header, ds.filePath);
      ds.hasMarker = true;
      ds.markerBitCount = 8;
      refreshMarkerRecord(ds);
      ds.totalPointCount = header.sampleCount;
      ds.pointCount = header.sampleCount;
      ds.channelCount = header.sampledSignalCount();
      ds.sampleRate = header.samplingRate;
    } else if (analysisType == QVorna::ERPERF) {
      useSixSecondWindow(bdfSeconds(header));
    }
    return {}; // the channel loop reads them
  }
  *done = true;
  const bool transposed = analysisType == QVorna::ERPERF;
  // One reader serves both formats: the log names the one the file is (the transposed form is
  // what the later stages write, not what is read here).
  const QString kind = header.fileKind.toQString().toUpper();
  if (transposed) {
    ds.rawFileFormat = vornaFileTypes::vornaFormatEdfBdfTransposed;
    appendLog({tr("reading %1 channel %2 data ...")
                   .arg(entries)
                   .arg(kind.isEmpty() ? QStringLiteral("BDF") : kind)});
  } else {
    appendLog({tr("reading %1 raw %2 data ...")
                   .arg(entries)
                   .arg(kind.isEmpty() ? QStringLiteral("BDF") : kind)});
    ds.fileFormat = vornaFileTypes::vornaFormatEdfBdf;
  }
  fileBookkeeping(ds, header.filePath);
  arma::Mat<double> data;
  if (!vornaFileTypes::ReadBdfBlock(header, data, 0.0, windowEnd(bdfSeconds(header)))) {
    *readerFailed = true;
    return tr("the data of %1 could not be read").arg(header.filePath.toQString());
  }
  // Annotation signals hold texts, not samples: their rows are no channels.
  for (auto a = header.annotationSignals.rbegin(); a != header.annotationSignals.rend(); ++a)
    if (*a >= 0 && arma::uword(*a) < data.n_rows)
      data.shed_row(arma::uword(*a));
  // The traces take the rows in the selection's order, which lists the channels in the
  // configuration's order where the table shows them so: the rows follow, each channel's own
  // (the rest behind them), so that no trace takes another channel's samples.
  {
    std::vector<arma::uword> order;
    std::vector<bool> taken(data.n_rows, false);
    bool moved = false;
    for (const ImportSignalsChannel& entry : selection.channels) {
      const auto c = static_cast<arma::uword>(entry.channel);
      if (entry.channel < 0 || c >= data.n_rows || taken[c]) {
        order.clear();
        break;
      }
      moved = moved || c != order.size();
      taken[c] = true;
      order.push_back(c);
    }
    if (moved && !order.empty()) {
      for (arma::uword r = 0; r < data.n_rows; ++r)
        if (!taken[r])
          order.push_back(r);
      data = arma::Mat<double>(data.rows(arma::uvec(order)));
    }
  }
  ds.avgMat = std::move(data);
  ds.spareMat = ds.avgMat;
  // The marker rows count only with the status channel's matrix of the same window.
  ds.markerMat = bdfMarkerBits(header, ds.filePath);
  ds.hasMarker = true;
  ds.markerBitCount = 8;
  ds.totalPointCount = header.sampleCount;
  ds.pointCount = header.sampleCount;
  ds.channelCount = transposed ? header.eegSignalCount : header.sampledSignalCount();
  ds.sampleRate = header.samplingRate;
  refreshMarkerRecord(ds);
  rowsToTraces(ds, header.sampleCount);
  return {};
}

QString QVornaAnalysisThread::prepareEgi(vornaData::vornaDataSet& ds, bool* readerFailed,
                                         bool* done) {
  const int entries = static_cast<int>(selection.channels.size());
  const bool allSelected = static_cast<int>(ds.signalList.SignalNames.size()) == entries;
  const bool epochs =
      analysisType == QVorna::VIEWEPOCH || (analysisType == QVorna::ERPERF && stage >= 2);
  if (epochs && (allSelected || analysisType == QVorna::ERPERF)) {
    *done = true;
    return readEpochs(ds, readerFailed);
  }
  if (epochs)
    return {}; // a channel subset of an epoch file: the channel loop
  if (!ds.rawEgisHeader)
    return tr("the EGI header of the data set is missing");
  vornaFileTypes::vornaRawEgisHeader& header = *ds.rawEgisHeader;
  if (!allSelected) {
    if (entries > appSettings.minNrOfChanForEEGType)
      useSixSecondWindow(analysisType == QVorna::ERPERF && header.samplingRate > 0
                             ? double(header.sampleCount) / header.samplingRate
                             : 0.0);
    fileBookkeeping(ds, header.filePath);
    egiCalibrationError = readEgiCalibration(ds);
    return {};
  }
  *done = true;
  const bool transposed = header.isTaw;
  ds.rawFileFormat =
      transposed ? vornaFileTypes::vornaFormatEgiTransposed : vornaFileTypes::vornaFormatEgiRaw;
  appendLog({(transposed ? tr("reading %1 channel taw EGI data ...")
                         : tr("reading %1 channel raw EGI data ..."))
                 .arg(entries)});
  fileBookkeeping(ds, header.filePath);
  bool error = false;
  vornaIo::vornaString message;
  const double end =
      windowEnd(header.samplingRate > 0 ? double(header.sampleCount) / header.samplingRate : 0.0);
  arma::Mat<double> data =
      transposed ? vornaFileTypes::ReadTawEgisData(&error, &message, header, 0.0, end)
                 : vornaFileTypes::ReadRawEgisData(&error, &message, header, 0.0, end);
  if (error) {
    *readerFailed = true;
    return readerMessage(message, tr("%1 could not be read").arg(header.filePath.toQString()));
  }
  ds.avgMat = std::move(data);
  egiCalibrationError = readEgiCalibration(ds);
  ds.markerMat = arma::Mat<unsigned long long>(8, ds.avgMat.n_cols, arma::fill::zeros);
  ds.hasMarker = true;
  ds.markerBitCount = 8;
  refreshMarkerRecord(ds);
  ds.spareMat = ds.avgMat;
  ds.totalPointCount = header.sampleCount;
  ds.pointCount = header.sampleCount;
  ds.channelCount = header.channelCount;
  ds.sampleRate = header.samplingRate;
  rowsToTraces(ds, header.sampleCount);
  return {};
}

QString QVornaAnalysisThread::readTawBlock(vornaData::vornaDataSet& ds, bool* readerFailed) {
  if (!ds.rawEgisHeader)
    return tr("the TAW header of the data set is missing");
  vornaFileTypes::vornaRawEgisHeader& header = *ds.rawEgisHeader;
  ds.rawFileFormat = vornaFileTypes::vornaFormatEgiTransposed;
  appendLog({tr("reading %1 channel TAW data ...").arg(selection.channels.size())});
  fileBookkeeping(ds, header.filePath);
  bool error = false;
  vornaIo::vornaString message;
  const double end =
      windowEnd(header.samplingRate > 0 ? double(header.sampleCount) / header.samplingRate : 0.0);
  arma::Mat<double> data = vornaFileTypes::ReadTawEgisData(&error, &message, header, 0.0, end);
  if (error) {
    *readerFailed = true;
    return readerMessage(message, tr("%1 could not be read").arg(header.filePath.toQString()));
  }
  ds.avgMat = std::move(data);
  ds.spareMat = ds.avgMat;
  ds.markerMat.reset();
  ds.hasMarker = false;
  ds.markerBitCount = 0;
  ds.channelCount = header.channelCount;
  ds.pointCount = header.sampleCount;
  ds.totalPointCount = header.sampleCount;
  ds.sampleRate = header.samplingRate;
  rowsToTraces(ds, header.sampleCount);
  return {};
}

QString QVornaAnalysisThread::readEpochs(vornaData::vornaDataSet& ds, bool* readerFailed) {
  if (!ds.egisHeader)
    return tr("the epoch file header of the data set is missing");
  vornaFileTypes::vornaEgisHeader& header = *ds.egisHeader;
  const int entries = static_cast<int>(selection.channels.size());
  if (analysisType == QVorna::VIEWEPOCH)
    appendLog({tr("reading %1 channel ERP/ERF epochs from file: ").arg(entries),
               header.filePath.toQString().toHtmlEscaped()});
  else
    appendLog({tr("reading %1 channel ERP/ERF epochs ... ").arg(entries)});
  if (dataFormat == QVorna::BDF) {
    ds.fileFormat = vornaFileTypes::vornaFormatEpochs;
  } else if (analysisType == QVorna::ERPERF && stage == 5) {
    ds.fileFormat = vornaFileTypes::vornaFormatEpochs;
    ds.rawFileFormat = vornaFileTypes::vornaFormatEpochs;
  } else {
    ds.fileFormat = vornaFileTypes::vornaFormatEgiSession;
  }
  fileBookkeeping(ds, header.filePath);
  // The file the user opened is shown trial by trial later: one cut since its opening fails
  // here, saying how many of its trials are whole, not when the trial selector reaches them.
  const QString unread = tr("the epochs of %1 could not be read").arg(header.filePath.toQString());
  vornaIo::vornaString why;
  if (analysisType == QVorna::VIEWEPOCH &&
      !vornaFileTypes::EgisSessionSamplesInFile(header, &why)) {
    *readerFailed = true;
    return unread + QStringLiteral(": ") + why.toQString();
  }
  arma::Mat<double> data = vornaFileTypes::ReadEgisSessionTrial(header, 1);
  // The reader has no flag: an empty first trial is its failure.
  if (data.is_empty()) {
    *readerFailed = true;
    return unread;
  }
  ds.avgMat = std::move(data);
  ds.spareMat = ds.avgMat;
  ds.channelCount = header.channelCount;
  const int points = header.categoryPointCounts.empty() ? 0 : header.categoryPointCounts.front();
  ds.pointCount = points;
  ds.totalPointCount = points;
  rowsToTraces(ds, points);
  if (analysisType == QVorna::VIEWEPOCH) {
    readEditingFile(ds, false);
    readConditionFile(ds);
  } else if (stage == 2 || stage == 3) {
    readConditionFile(ds);
  } else if (stage == 4) {
    readEditingFile(ds, dataFormat == QVorna::BDF);
    readConditionFile(ds);
  } else if (stage == 5) {
    if (vornaData::vornaDataSet* first = document->dataSets.value(0, nullptr))
      first->autoEditMats.clear();
  }
  return {};
}

void QVornaAnalysisThread::readConditionFile(const vornaData::vornaDataSet& ds) {
  vornaData::vornaDataSet* first = document->dataSets.value(0, nullptr);
  if (!first)
    return;
  const QString path = ds.filePath.toQString() + QStringLiteral(".CON");
  appendLog({tr("reading condition file: ") + path.toHtmlEscaped()});
  int32_t distinct = 0;
  if (!vornaFileTypes::ReadConditionFile(&first->conditionTriggers, &first->conditionValues,
                                         &distinct, &first->conditionNames,
                                         vornaIo::vornaString(path)))
    appendLog({tr("warning: condition file could not be read: ") + path.toHtmlEscaped()});
}

void QVornaAnalysisThread::readEditingFile(const vornaData::vornaDataSet& ds, bool bdfVariant) {
  vornaData::vornaDataSet* first = document->dataSets.value(0, nullptr);
  if (!first)
    return;
  const QString base = ds.filePath.toQString();
  const QString averaged = base + QStringLiteral(".AEM.AR");
  const QString plain = base + QStringLiteral(".AEM");
  QString path;
  if (bdfVariant) {
    // The artefact parameters name the one file; the other is not tried.
    path = artefactCalcWithAverageReference ? averaged : plain;
    if (!QFileInfo::exists(path)) {
      appendLog({tr("warning: AEM-file could not be found:"), path.toHtmlEscaped()});
      return;
    }
  } else if (QFileInfo::exists(averaged)) {
    path = averaged;
  } else if (QFileInfo::exists(plain)) {
    path = plain;
  } else {
    return;
  }
  appendLog({tr("reading editing parameters from file:"), path.toHtmlEscaped()});
  bool error = false;
  vornaIo::vornaString message;
  std::vector<arma::Mat<double>> mats =
      vornaFileTypes::ReadAutoEditMat(&error, &message, vornaIo::vornaString(path));
  if (error) {
    // The matrices of the last good read stay; the user learns why these were not taken.
    appendLog({tr("warning: ") + message.toQString().toHtmlEscaped()});
    return;
  }
  first->autoEditMats = std::move(mats);
}

QString QVornaAnalysisThread::completeEeg(vornaData::vornaDataSet& ds, int entries, int minimum) {
  Q_UNUSED(minimum);
  if (analysisType == QVorna::VIEWRAW) {
    ds.channelCount = entries;
    shrinkSensorConfig();
    return {};
  }
  if (analysisType != QVorna::ERPERF || stage > 1)
    return {};
  if (dataFormat == QVorna::BDF && ds.biosemiHeader && stage == 0) {
    ds.markerMat = bdfMarkerBits(*ds.biosemiHeader, ds.filePath);
    ds.hasMarker = true;
    ds.markerBitCount = 8;
    refreshMarkerRecord(ds);
    ds.updateAvgMat();
    ds.pointCount = ds.biosemiHeader->sampleCount;
    ds.totalPointCount = ds.biosemiHeader->sampleCount;
    ds.sampleRate = ds.biosemiHeader->samplingRate;
  } else if (dataFormat == QVorna::BDF && ds.rawEgisHeader) {
    // The reordered file has no status channel: the recording's markers are carried over, so
    // that the filtered data show their events.
    carryRecordingMarkers(ds);
    refreshMarkerRecord(ds);
    ds.updateAvgMat();
    ds.pointCount = ds.rawEgisHeader->sampleCount;
    ds.totalPointCount = ds.rawEgisHeader->sampleCount;
    ds.sampleRate = ds.rawEgisHeader->samplingRate;
  } else if (dataFormat == QVorna::EGI && ds.rawEgisHeader) {
    ds.pointCount = ds.rawEgisHeader->sampleCount;
    ds.totalPointCount = ds.rawEgisHeader->sampleCount;
    ds.sampleRate = ds.rawEgisHeader->samplingRate;
  }
  ds.channelCount = entries;
  if (stage == 0)
    shrinkSensorConfig();
  return {};
}

void QVornaAnalysisThread::carryRecordingMarkers(vornaData::vornaDataSet& ds) {
  ds.markerMat.reset();
  ds.hasMarker = false;
  ds.markerBitCount = 0;
  const QString& recording = erpRecordingPath;
  if (recording.isEmpty() || !ds.rawEgisHeader)
    return;
  bool error = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaBiosemiHeader header =
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(recording));
  arma::Mat<unsigned long long> bits;
  if (!error)
    bits = carriedMarkerBits(header, ds.avgMat.n_cols, ds.rawEgisHeader->samplingRate);
  if (bits.is_empty()) {
    appendLog(
        {tr("warning: the event markers of %1 could not be read").arg(recording.toHtmlEscaped())});
    return;
  }
  ds.markerMat = std::move(bits);
  ds.hasMarker = true;
  ds.markerBitCount = 8;
}

void QVornaAnalysisThread::shrinkSensorConfig() {
  vornaData::vornaSensorConfig& config = document->sensorConfig;
  if (config.isEmpty())
    return;
  std::vector<int> kept;
  for (const ImportSignalsChannel& entry : selection.channels)
    if (entry.channel >= 0)
      kept.push_back(entry.channel);
  if (analysisType == QVorna::ERPERF && dataFormat == QVorna::BDF) {
    // The loaded channels are the recording's, in the selection's order: each is its configured
    // sensor by label (by position only for a recording without labels), so that the traces,
    // the view and the configuration saved beside the stages' output name every row by its
    // own label, whatever order and size the configuration has.
    const vornaData::vornaDataSet* ds = currentDataSet();
    if (!ds)
      return;
    const std::vector<int> sensors =
        QVornaOcular::sensorsOfChannels(config, toQStringList(ds->signalList.SignalNames), kept);
    keepRecordedSensorsInOrder(config, sensors);
    return;
  }
  // A configuration that names a channel the selection leaves out (the status channel of a
  // recording, say) keeps its raw-file flags in step with its sensors: it is saved beside the
  // stages' output.
  keepRecordedSensors(config, kept);
}

QString QVornaAnalysisThread::readTimingFile(int fileIndex) {
  // Modified segments are read from and written to timing files only; the study names what to
  // change.
  if (!studyDefinition.MARKER_ModificationDataInTimingFileStatus ||
      !studyDefinition.MARKER_ModificationDataOutTimingFileStatus)
    return tr("Modification of timing definitions in the database is not yet implemented!") +
           QLatin1Char(' ') +
           tr("Choose \"timing files\" under \"data in\" and under \"data out\" on the "
              "\"Modify\" tab of Settings > Configure study > MARKER.");
  const QString path = fileList.value(fileIndex);
  const QString extension = QVorna::dataFileExtension(dataFormat);
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  QString timingPath;
  if (path.toLower().contains(extension) && dot > slash)
    timingPath = path.left(dot) + QStringLiteral(".t");
  // Without a ".t" name there is no timing file: the data file itself must never be read (and
  // later written) as one.
  if (timingPath.isEmpty() || !QFileInfo::exists(timingPath))
    return tr("timing file (") +
           (timingPath.isEmpty() ? path.left(dot > slash ? dot : path.size()) + ".t" : timingPath) +
           tr(") could not be found!");
  appendLog({tr("reading timing file:\n") + timingPath.toHtmlEscaped()});
  if (!document)
    return tr("timing file (") + timingPath + tr(") could not be read!");
  const vornaIo::vornaString libraryPath(timingPath);
  // The GUI reads the timing set while a job runs: change it only under the document's mutex.
  QMutexLocker lock(&document->documentMutex);
  document->timingSet.setFilePath(libraryPath);
  if (!document->timingSet.read(vornaIo::vornaString()))
    return document->timingSet.error.empty()
               ? tr("timing file (") + timingPath + tr(") could not be read!")
               : QString::fromStdString(document->timingSet.error);
  // The segments to modify lie in the recording its header describes: one past its end is no
  // segment of it; one that runs past it ends there, and the log says so.
  const vornaData::vornaDataSet* ds = currentDataSet();
  const double length = ds ? ds->signalList.RecordingLength : 0.0;
  if (length > 0.0 && std::isfinite(length)) {
    QString input = studyDefinition.MARKER_ModifyInputTag;
    if (input.isEmpty() || input == QLatin1String("INVALID"))
      input = QStringLiteral("default");
    vornaFileTypes::vornaTimingSet checked = document->timingSet;
    const QString refused = fitMarkerSegmentsToRecording(checked, input, length);
    if (!refused.isEmpty())
      return refused;
    document->timingSet = std::move(checked);
  }
  return {};
}

} // namespace QVornaDataProcessing

// The document's direct loads: DRIMS averages, approximations and wavelet files as whole
// matrices, or chosen channel windows of a recording, into one data set in the GUI thread; the
// job's sensor configuration and the load log header.
#include "analysis/analysisjobqueue.h"
#include "dialogs/importsignalsselection.h"
#include "docks/qvornalogger.h"
#include "document/channelunit.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/names.h"

#include "data/datatrace.h"
#include "formats/biopacheader.h"
#include "formats/biosemidata.h"
#include "formats/drimsapproximation.h"
#include "formats/drimsaverage.h"
#include "formats/drimsheader.h"
#include "formats/signallist.h"
#include "formats/vitaportheader.h"
#include "formats/waveletfile.h"

#include <QtCore/QSysInfo>
#include <QtNetwork/QHostInfo>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

namespace QVornaMainWindow {

// The job is read under the queue's mutex and copied out, so that lock is released before
// documentMutex is taken and the two are never held together here. The caller must not hold
// documentMutex, since a QMutex locked twice by one thread deadlocks.
void QVornaDoc::sensorConfigFromCurrentDataSet() {
  if (!mainWindow)
    return;
  AnalysisJobQueue& queue = mainWindow->analysisJobs;
  vornaData::vornaSensorConfig config;
  {
    QMutexLocker lock(&queue.mutex);
    const int index = queue.jobsStarted;
    if (index < 0 || index >= static_cast<int>(queue.jobs.size()))
      return;
    config = queue.jobs[static_cast<std::size_t>(index)]->importSelection.sensorConfig;
  }
  QMutexLocker lock(&documentMutex);
  sensorConfig = config;
}

// A type or format without an entry in the name lists is logged as UnknownAnalysis or
// UnknownDataFormat, so the header is written for any number passed in. Without a logger nothing
// happens.
void QVornaDoc::writeLoadLogHeader(QDateTime start, int analysisType, int dataFormat) {
  if (!logger)
    return;
  // The format names are the program's one list, so GTEC recordings are named as such.
  const QString first = start.toString(QStringLiteral("<b> dd.MM.yyyy, hh:mm:ss</b>, ")) +
                        QObject::tr("  VORNA (Qt version) 2.1 ") +
                        analysisTypeNames().value(analysisType, QStringLiteral("UnknownAnalysis")) +
                        QObject::tr(" analysis log:");
  const QString second =
      tr("using ") + dataFormatNames().value(dataFormat, QStringLiteral("UnknownDataFormat")) +
      tr(" datafiles on a ") + QString::number(QSysInfo::WordSize) + tr("-bit ") +
      (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? tr("little endian ") : tr("big endian ")) +
      tr("host (") + QHostInfo::localHostName() + tr(") running ") + QSysInfo::prettyProductName();
  // The first line carries bold markup; the second is plain text (a host name is no markup).
  logger->appendHtml(first);
  logger->appendText(second, true);
}

namespace {

// The unit given to the traces of whole matrices; channel windows ask channelUnit instead.
vornaIo::vornaString mV() { return vornaIo::vornaString(QObject::tr("mV")); }

// Path, folder and name of the data set from a header's path.
void setFilePath(vornaData::vornaDataSet& ds, const vornaIo::vornaString& path) {
  // SepFilePath hands back two parts: the returned one becomes the file name, the one written
  // through the pointer becomes the folder.
  vornaIo::vornaString folder;
  ds.filePath = path;
  ds.fileName = vornaIo::SepFilePath(&folder, path);
  ds.folderPath = folder;
}

// A message that is empty or only white space would leave the user without a reason, so the
// fallback takes its place.
QString failureText(const vornaIo::vornaString& message, const QString& fallback) {
  const QString text = message.toQString().trimmed();
  return text.isEmpty() ? fallback : text;
}

} // namespace

// Wraps loadAverageDataOf so that each of its failure returns is reported in one place. The reason
// is escaped for the log dock, because a file name with "<" or "&" would otherwise be taken as
// markup, while the caller receives it as plain text. After a successful load *errorText is empty.
bool QVornaDoc::loadAverageData(int fromWorkspace, QString* errorText) {
  QString error;
  const bool ok = loadAverageDataOf(fromWorkspace, &error);
  if (!ok) {
    qCWarning(logCategory).noquote() << "loading data failed:" << error;
    if (logger)
      logger->appendHtml(QStringLiteral("<span style=\"color:#ff0000\">") + error.toHtmlEscaped() +
                         QStringLiteral("</span>"));
  }
  if (errorText)
    *errorText = error;
  return ok;
}

// Takes a copy of the current job's selection, checks its target data set, chooses between the
// matrix and the window load and runs it under documentMutex. The error pointer must not be null,
// as the failure paths write to it unchecked; loadAverageData passes its own string.
bool QVornaDoc::loadAverageDataOf(int fromWorkspace, QString* error) {
  if (!mainWindow) {
    *error = tr("no job to load");
    return false;
  }
  AnalysisJobQueue& queue = mainWindow->analysisJobs;
  // Each call consumes one job, whatever it finds; the index moves on only at the end, since
  // the sensor configuration is taken from the job at the index.
  struct NextJob {
    AnalysisJobQueue& queue;
    // Running in the destructor covers every return below. With 3 jobs and the index at 3, the
    // call reports "no job 4 to load" and still leaves the index at 4. The queue's mutex is taken
    // here, so no lock on it may be open in the function's outer scope.
    ~NextJob() {
      QMutexLocker lock(&queue.mutex);
      ++queue.jobsStarted;
    }
  } nextJob{queue};
  // A copy, so the queue's mutex is held only for the lookup and not while files are read.
  ImportSignalsSelection selection;
  int jobNumber = 0;
  {
    QMutexLocker lock(&queue.mutex);
    jobNumber = queue.jobsStarted;
    if (jobNumber < 0 || jobNumber >= static_cast<int>(queue.jobs.size())) {
      *error = tr("no job %1 to load").arg(jobNumber + 1);
      return false;
    }
    selection = queue.jobs[static_cast<std::size_t>(jobNumber)]->importSelection;
  }
  qCDebug(logCategory).noquote() << "loading data (configuration  " << jobNumber + 1 << ") ...";
  const int type = mainWindow->currentAnalysisType();
  const int format = mainWindow->currentDataFormat();
  const int index = selection.dataSetIndex;
  if (index < 0 || index >= dataSets.size() || !dataSets.at(index)) {
    *error = tr("data set %1 to load into does not exist").arg(index);
    return false;
  }
  const int entries = static_cast<int>(selection.channels.size());
  // A null entry counts as -1, which no existing data set's name count can equal.
  const auto nameCount = [&](int i) {
    return dataSets.at(i) ? static_cast<int>(dataSets.at(i)->signalList.SignalNames.size()) : -1;
  };
  const bool matrixType =
      type == QVorna::VIEWEPOCH || type == QVorna::VIEWAVERAGE || type == QVorna::VIEWWAVELET;
  // The first data set is read as a matrix only when its selection has as many entries as it has
  // names: 64 of 64 gives the matrix, 60 of 64 gives windows. A later set is compared with the
  // first set's name count, not with its own selection.
  const bool matrix = matrixType && format == QVorna::DRIMS &&
                      (index == 0 ? nameCount(0) == entries : nameCount(index) == nameCount(0));
  // Only data set 0 writes the header, so the sets loaded after it are logged beneath the same two
  // lines.
  if (index == 0)
    writeLoadLogHeader(QDateTime::currentDateTime(), type, format);
  bool ok = false;
  try {
    // Both loaders change the data set and rely on this lock. It ends with the try block, so it is
    // already released when a handler runs or when the sensor configuration is taken over below.
    QMutexLocker lock(&documentMutex);
    vornaData::vornaDataSet& ds = *dataSets.at(index);
    ok = matrix ? loadMatrix(ds, type, entries, error) : loadWindows(ds, format, selection, error);
  } catch (const std::exception& e) {
    *error = QString::fromLocal8Bit(e.what());
  } catch (const char* text) {
    *error = QString::fromLocal8Bit(text);
  }
  if (!ok)
    return false;
  // This call locks documentMutex itself and so has to stand outside the block above. It also
  // reads the job at jobsStarted, which still points at this job because nextJob counts on only
  // when the function returns.
  if (matrix && index == 0 && fromWorkspace != 1)
    sensorConfigFromCurrentDataSet();
  return true;
}

// Fills the matrices and counts of ds from the header that matches type, then appends one trace
// per channel. The entries count serves only the log line. File format and paths are set before
// the read, so they stay changed when it fails, whereas matrices, counts and traces are touched
// only after it succeeded.
bool QVornaDoc::loadMatrix(vornaData::vornaDataSet& ds, int type, int entries, QString* error) {
  QString tail;
  if (type == QVorna::VIEWAVERAGE)
    tail = tr(" channel ERP/ERF data ...");
  else if (type == QVorna::VIEWEPOCH)
    tail = tr(" channel ERP/ERF approximated data epochs...");
  else
    tail = tr(" channel WAVELET data ...");
  if (logger)
    logger->appendText(tr("reading ") + QString::number(entries) + tail, true);

  bool failed = false;
  vornaIo::vornaString message;
  int channels = 0;
  const bool wavelet = type == QVorna::VIEWWAVELET;
  if (type == QVorna::VIEWAVERAGE) {
    if (!ds.drimsHeader) {
      *error = tr("the DRIMS average header is missing");
      return false;
    }
    ds.fileFormat = vornaFileTypes::vornaFormatDrimsAverage;
    setFilePath(ds, ds.drimsHeader->FilePath);
    qCDebug(logCategory) << "vornaFileTypes::ReadDrimsAvgMat ...";
    arma::Mat<double> data = vornaFileTypes::ReadDrimsAvgMat(&failed, &message, *ds.drimsHeader);
    if (failed) {
      *error = failureText(message, tr("%1 could not be read").arg(ds.filePath.toQString()));
      return false;
    }
    ds.avgMat = std::move(data);
    // A second full copy of the matrix, independent of avgMat: a later change to one does not
    // reach the other.
    ds.baselineMat = ds.avgMat;
    ds.channelCount = ds.drimsHeader->NChan;
    ds.pointCount = ds.drimsHeader->NPoints;
    ds.totalPointCount = ds.drimsHeader->NPoints;
    channels = ds.channelCount;
  } else if (type == QVorna::VIEWEPOCH) {
    if (!ds.drimsAppHeader) {
      *error = tr("the DRIMS approximation header is missing");
      return false;
    }
    ds.fileFormat = vornaFileTypes::vornaFormatDrimsApproximation;
    setFilePath(ds, ds.drimsAppHeader->FilePath);
    arma::Mat<double> data = vornaFileTypes::ReadDrimsAppTrial(*ds.drimsAppHeader, 1);
    // This reader has no failure flag, so an empty matrix counts as a failure if the header
    // promises channels. A header with 0 channels passes and yields no traces.
    if (data.is_empty() && ds.drimsAppHeader->NChan > 0) {
      *error = tr("the first trial of %1 could not be read").arg(ds.filePath.toQString());
      return false;
    }
    ds.avgMat = std::move(data);
    ds.baselineMat = ds.avgMat;
    ds.channelCount = ds.drimsAppHeader->NChan;
    ds.pointCount = ds.drimsAppHeader->NPoints;
    ds.totalPointCount = ds.drimsAppHeader->NPoints;
    channels = ds.channelCount;
  } else {
    if (!ds.waveletHeader) {
      *error = tr("the wavelet header is missing");
      return false;
    }
    const vornaIo::vornaString& path = ds.waveletHeader->FilePath;
    // Looks for the text anywhere in the path. A path with none of the four spellings tested below
    // leaves fileFormat as it was.
    const auto has = [&](const char* text) { return path.contains(vornaIo::vornaString(text)); };
    if (has(".awa") || has(".AWA"))
      ds.fileFormat = vornaFileTypes::vornaFormatWaveletAmplitude;
    else if (has(".pwa") || has(".PWA"))
      ds.fileFormat = vornaFileTypes::vornaFormatWaveletPhase;
    setFilePath(ds, path);
    qCDebug(logCategory) << "vornaFileTypes::ReadWaveletMat ...";
    std::vector<arma::Mat<double>> mats =
        vornaFileTypes::ReadWaveletMat(&failed, &message, *ds.waveletHeader);
    if (failed) {
      *error = failureText(message, tr("%1 could not be read").arg(path.toQString()));
      return false;
    }
    ds.waveletMats = std::move(mats);
    ds.waveletCalcMats = ds.waveletMats;
    ds.channelCount = static_cast<int32_t>(ds.waveletHeader->NChan);
    ds.pointCount = static_cast<int32_t>(ds.waveletHeader->NPoints);
    ds.frequencyCount = static_cast<int32_t>(ds.waveletHeader->NFrequ);
    ds.totalPointCount = ds.pointCount;
    channels = ds.channelCount;
  }
  // A file whose matrices hold fewer rows than its header counts (or a shorter name list) gives
  // the channels that are there, never a read past the end.
  if (wavelet) {
    // Row c is later taken from each matrix, so the one with the fewest rows sets the limit. With
    // 64 channels in the header, matrices of 64 and 60 rows and 62 names, 60 traces are made.
    for (const arma::Mat<double>& m : ds.waveletMats)
      channels = std::min(channels, static_cast<int>(m.n_rows));
  } else {
    channels = std::min(channels, static_cast<int>(ds.avgMat.n_rows));
  }
  channels = std::min(channels, static_cast<int>(ds.signalList.SignalNames.size()));
  // The first channel's rate is used for every trace; NaN marks it as unknown when the list is
  // empty.
  const double rate = ds.signalList.SamplingRates.empty() ? std::numeric_limits<double>::quiet_NaN()
                                                          : ds.signalList.SamplingRates.front();
  for (int c = 0; c < channels; ++c) {
    qCDebug(logCategory) << "dataTraces.push_back(" << c << ") ...";
    auto trace = std::make_unique<vornaData::vornaDataTrace>();
    if (wavelet) {
      const arma::uword columns = ds.waveletMats.empty() ? 0 : ds.waveletMats.front().n_cols;
      // Regroups the data by channel: row k is this channel's row in matrix k. The first matrix
      // sets the width. At 500 columns, a matrix of 480 leaves its last 20 values at zero and one
      // of 520 loses its last 20.
      arma::Mat<double> perFrequency(ds.waveletMats.size(), columns, arma::fill::zeros);
      for (std::size_t k = 0; k < ds.waveletMats.size(); ++k) {
        const arma::Mat<double>& m = ds.waveletMats[k];
        // The index type is unsigned, so n - 1 would wrap round to a huge column number at n = 0;
        // hence the test before the copy.
        const arma::uword n = std::min<arma::uword>(columns, m.n_cols);
        if (n > 0)
          perFrequency.row(k).cols(0, n - 1) = m.row(c).cols(0, n - 1);
      }
      trace->AuxMatrixA = perFrequency;
      trace->AuxMatrixB = perFrequency;
    } else {
      // A matrix row is transposed because the trace keeps its samples as a column.
      trace->Data = ds.avgMat.row(c).t();
      trace->DataCalc = trace->Data;
    }
    trace->Name = ds.signalList.SignalNames[static_cast<std::size_t>(c)];
    trace->Equidistant = true;
    trace->SampleRate = rate;
    trace->NumberOfSamples = ds.pointCount;
    trace->Unit = mV();
    // The unique_ptr frees the trace if a step above throws; from here the data set's list holds
    // the bare pointer. A role is added in the same pass so that both lists grow together.
    ds.dataTraces.push_back(trace.release());
    ds.traceRoles.push_back(1);
  }
  // The reading line ends in "...": the entry is closed as every finished read is.
  if (logger)
    logger->appendText(tr("done."), false);
  return true;
}

// Appends one trace per selected channel, in the selection's order. A failure stops the loop, and
// the traces appended for earlier channels remain in ds. An empty selection succeeds without
// adding anything.
bool QVornaDoc::loadWindows(vornaData::vornaDataSet& ds, int format,
                            const ImportSignalsSelection& selection, QString* error) {
  const auto& signals = ds.signalList;
  for (int i = 0; i < selection.channels.size(); ++i) {
    // The number is a place counted from 0 in three lists that may differ in length, so it is
    // checked against each before use.
    const int c = selection.channels.at(i).channel;
    if (c < 0 || c >= static_cast<int>(signals.SignalNames.size()) ||
        c >= static_cast<int>(signals.SamplingRates.size()) ||
        c >= static_cast<int>(signals.SampleCounts.size())) {
      *error = tr("channel %1 is not in the data set's channel list").arg(c);
      return false;
    }
    const vornaIo::vornaString& name = signals.SignalNames[static_cast<std::size_t>(c)];
    const double rate = signals.SamplingRates[static_cast<std::size_t>(c)];
    const double count = signals.SampleCounts[static_cast<std::size_t>(c)];
    // Whole samples where the bounds meant them: the recording's length reaches its last one.
    double from = vornaFileTypes::SamplePosition(selection.startSeconds, rate);
    if (from < 0)
      from = 0;
    double to = vornaFileTypes::SamplePosition(selection.endSeconds, rate);
    // An end position of 30500 in a channel of 30000 samples is cut to 30000.
    if (to > count)
      to = count;
    bool failed = false;
    vornaIo::vornaString message;
    arma::Col<double> samples;
    // Also tells whether a header was there: it stays null when the format's header is missing and
    // no read took place. It points into the header, so nothing is copied.
    const vornaIo::vornaString* path = nullptr;
    switch (format) {
    // Every recording's channels by place: two may carry one label.
    case QVorna::ACQ:
      if (ds.biopacHeader) {
        samples =
            vornaFileTypes::ReadBiopacSignal(&failed, &message, *ds.biopacHeader, c, from, to);
        path = &ds.biopacHeader->SourceFilePath;
      }
      break;
    case QVorna::VPD:
      if (ds.vitaportHeader) {
        samples =
            vornaFileTypes::ReadVitaportSignal(&failed, &message, *ds.vitaportHeader, c, from, to);
        path = &ds.vitaportHeader->SourceFilePath;
      }
      break;
    // Reached when the matrix conditions were not met, for instance with only some of the channels
    // chosen.
    case QVorna::DRIMS:
      if (ds.drimsHeader) {
        samples = vornaFileTypes::ReadDrimsData(&failed, &message, *ds.drimsHeader, c, from, to);
        path = &ds.drimsHeader->FilePath;
      }
      break;
    case QVorna::BDF:
      if (ds.biosemiHeader) {
        samples =
            vornaFileTypes::ReadBiosemiSignal(&failed, &message, *ds.biosemiHeader, c, from, to);
        path = &ds.biosemiHeader->filePath;
      }
      break;
    default:
      // No window reader for this format: nothing is appended.
      *error = tr("channel windows of %1 files cannot be loaded")
                   .arg(dataFormatNames().value(format, QStringLiteral("UnknownDataFormat")));
      return false;
    }
    if (!path) {
      *error = tr("the header of the data file is missing");
      return false;
    }
    if (failed) {
      *error = failureText(message, tr("channel \"%1\" could not be read").arg(name.toQString()));
      return false;
    }
    auto trace = std::make_unique<vornaData::vornaDataTrace>();
    trace->Data = samples;
    trace->Name = name;
    trace->Equidistant = true;
    trace->SampleRate = rate;
    // Counts the samples really read, while the matrix load takes the header's point count.
    trace->NumberOfSamples = static_cast<double>(samples.n_elem);
    trace->Unit = channelUnit(ds, format, name, c);
    // The role below is looked up by place i in the selection, not by channel number c. If
    // channels 5 and 9 are chosen and only one role is given, 5 gets it and 9 gets 0.
    ds.dataTraces.push_back(trace.release());
    // Every trace carries its role, whatever the format.
    ds.traceRoles.push_back(selection.roles.value(i, 0));
    setFilePath(ds, *path);
    // Armadillo's min and max throw on an empty vector, which would turn an empty window into a
    // failed load.
    if (!samples.is_empty())
      qCDebug(logCategory) << "minVal = " << samples.min() << " maxVal = " << samples.max();
  }
  return true;
}

} // namespace QVornaMainWindow

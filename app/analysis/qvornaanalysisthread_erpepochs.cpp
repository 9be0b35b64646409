// Trigger-based epoch extraction: the filtered sequential file cut around the timing file's
// events into an EGI session file, with its condition file and the trigger-timing plot.
#include "analysis/bigendianfloats.h"
#include "analysis/erpsteptext.h"
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/epochwindow.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include "core/vornastringlist.h"
#include "core/workerpool.h"
#include "formats/conditionfile.h"
#include "formats/egissessionfile.h"
#include "formats/rawegisfile.h"
#include "formats/tawegisfile.h"
#include "formats/timingfile.h"
#include "system/allocationpolicy.h"
#include "system/positionalio.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace QVornaDataProcessing {

namespace {

using erpStep::redLine;

// Whitespace-separated integers (any base the text stream detects) as decimal texts; the first
// word that is no integer ends the list.
QStringList eventCodes(QString text) {
  QStringList codes;
  QTextStream in(&text);
  while (true) {
    qlonglong code = 0;
    in >> code;
    if (in.status() != QTextStream::Ok)
      break;
    codes << QString::number(code);
  }
  return codes;
}

// The skip test of a session file: one that reads and holds trials (an empty one left by a run
// that found no events is rebuilt).
bool holdsTrials(const QString& session) {
  if (!QFileInfo::exists(session))
    return false;
  bool error = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaEgisHeader header =
      vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(session));
  if (error)
    return false;
  for (const int16_t trials : header.categoryTrialCounts)
    if (trials > 0)
      return true;
  return false;
}

// Removes one kept event's type from the bookkeeping when its last event goes.
void dropOneOfType(const vornaIo::vornaString& name, vornaIo::vornaStringList& names,
                   std::vector<int32_t>& counts, int& typeTotal) {
  const int j = names.indexOf(name);
  if (j < 0)
    return;
  if (--counts[static_cast<std::size_t>(j)] <= 0) {
    names.erase(names.begin() + j);
    counts.erase(counts.begin() + j);
    --typeTotal;
  }
}

} // namespace

QString QVornaAnalysisThread::epochFilePath(const QString& sequential) {
  const bool lowerCase = QFileInfo(sequential).fileName().endsWith(QStringLiteral(".taw"));
  return erpOutputPath(sequential, {QStringLiteral(".TAW")},
                       lowerCase ? QStringLiteral(".ses") : QStringLiteral(".SES"));
}

QString QVornaAnalysisThread::ExtractEegEpochs(bool& canceled, bool& skipped, QString& sessionPath,
                                               int& eventTotal, int& typeTotal,
                                               vornaIo::vornaStringList& typeNames,
                                               std::vector<int32_t>& typeCounts,
                                               const QString& recording, const QString& sequential,
                                               int format) {
  const EpochsReply& e = epochSettings;
  bool error = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaRawEgisHeader header =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(sequential));
  if (error || header.samplingRate <= 0 || header.channelCount <= 0) {
    qCDebug(logCategory) << "failed to read the sequential file header" << sequential
                         << message.toQString();
    return redLine(tr("Failed to read the header of the sequential file:")) +
           redLine(sequential.toHtmlEscaped());
  }
  const double r = header.samplingRate;
  const int C = header.channelCount;
  const qint64 S = header.sampleCount;
  const vornaData::vornaDateTime T0 = header.startDateTime;

  const QString session = epochFilePath(sequential);
  if (session.isEmpty())
    return redLine(tr("The filtered file has no .TAW suffix, no session file can be named:")) +
           redLine(sequential.toHtmlEscaped());
  const QString condition = session + QStringLiteral(".CON");
  if (studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus && holdsTrials(session)) {
    qCDebug(logCategory) << "SES file exists, continuing with next step.";
    sessionPath = session;
    skipped = true;
    return tr("file exists, continuing with next step.");
  }

  // The epoch is set in samples and its baseline in ms: a baseline reaching past the epoch would
  // be taken from samples no epoch holds, so it is refused, naming both windows.
  const int pre = e.ERPERF_EpochsPreTrig;
  const int post = e.ERPERF_EpochsPostTrig;
  const bool subtractBaseline = e.ERPERF_SubtractBaseline;
  const epochWindow::Samples baseline = epochWindow::baselineSamples(e, r);
  if (subtractBaseline && !epochWindow::baselineFits(e, r))
    return redLine(epochWindow::baselineRefusal(e, r).toHtmlEscaped());

  QString timing = recording;
  if (format == QVorna::BDF)
    timing = erpOutputPath(recording, {QStringLiteral(".edf"), QStringLiteral(".bdf")},
                           QStringLiteral(".t"));
  else if (format == QVorna::EGI)
    timing = erpOutputPath(recording, {QStringLiteral(".raw")}, QStringLiteral(".t"));
  if (timing.isEmpty() || !QFileInfo::exists(timing))
    return redLine(tr("The timing file of the recording could not be found:")) +
           redLine((timing.isEmpty() ? recording : timing).toHtmlEscaped());

  int32_t events32 = 0;
  int32_t types32 = 0;
  typeNames.clear();
  typeCounts.clear();
  std::vector<vornaFileTypes::vornaTriggerBit> events;
  try {
    events = vornaFileTypes::ReadTimingFile(&events32, &types32, &typeNames, &typeCounts,
                                            vornaIo::vornaString(timing), T0);
  } catch (const std::runtime_error& failure) {
    // A row whose time is no number: the refusal names the file, the line and the field.
    return redLine(QString::fromStdString(failure.what()).toHtmlEscaped());
  }
  eventTotal = events32;
  typeTotal = types32;
  // Without events there is nothing to cut: an empty session file would only fail to load at
  // the reload and the job would look done.
  const auto nothingToEpoch = [&](const QString& why) {
    return redLine(tr("%1: %2 - nothing to epoch!").arg(recording.toHtmlEscaped(), why));
  };
  if (events.empty())
    return nothingToEpoch(format == QVorna::BDF   ? tr("no events found in the status channel")
                          : format == QVorna::EGI ? tr("no events found in the event history")
                                                  : tr("no events found in the timing file"));
  const std::size_t found = events.size();

  // Epoch window: the whole epoch must lie inside the recording, after its first sample. The
  // trigger is the event's own sample, the nearest to its time (see EventSample).
  // Every event left out is named in the log with why, by its place in the timing file.
  std::vector<int32_t> positions(events.size(), 0);
  std::vector<bool> kept(events.size(), false);
  std::vector<std::size_t> numbers(events.size());
  QStringList leftOut;
  for (std::size_t i = 0; i < events.size(); ++i) {
    numbers[i] = i + 1;
    const int64_t p = vornaFileTypes::EventSample(T0, events[i].dateTime, r);
    kept[i] = p > pre && p + post < S;
    if (kept[i]) {
      positions[i] = static_cast<int32_t>(p);
      continue;
    }
    const QString event = tr("event %1 (code %2 at sample %3) left out: ")
                              .arg(i + 1)
                              .arg(events[i].name.toQString().toHtmlEscaped())
                              .arg(p);
    if (p <= pre)
      leftOut << event + tr("its epoch would start at sample %1, %2 samples before the trigger, "
                            "and must start after the recording's first sample.")
                             .arg(p - pre)
                             .arg(pre);
    else
      leftOut << event + tr("its epoch would end at sample %1, %2 samples after the trigger, past "
                            "the recording's last sample %3.")
                             .arg(p + post)
                             .arg(post)
                             .arg(S - 1);
  }
  for (std::size_t i = events.size(); i-- > 0;) {
    if (kept[i])
      continue;
    dropOneOfType(events[i].name, typeNames, typeCounts, typeTotal);
    events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
    positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(i));
    numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(i));
    --eventTotal;
  }

  // Keep-only (listed) or ignore (listed) filters on the event codes, types first.
  // The events a filter leaves out are named one line per code, in the order of the file.
  const auto filter = [&](const QStringList& codes, bool keepListed) {
    for (std::size_t j = typeNames.size(); j-- > 0;) {
      if (codes.contains(typeNames[j].toQString()) == keepListed)
        continue;
      eventTotal -= typeCounts[j];
      --typeTotal;
      typeNames.erase(typeNames.begin() + static_cast<std::ptrdiff_t>(j));
      typeCounts.erase(typeCounts.begin() + static_cast<std::ptrdiff_t>(j));
    }
    QStringList droppedCodes;
    std::vector<QStringList> droppedNumbers;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const QString code = events[i].name.toQString();
      if (codes.contains(code) == keepListed)
        continue;
      qsizetype j = droppedCodes.indexOf(code);
      if (j < 0) {
        j = droppedCodes.size();
        droppedCodes << code;
        droppedNumbers.emplace_back();
      }
      droppedNumbers[static_cast<std::size_t>(j)] << QString::number(numbers[i]);
    }
    for (std::size_t j = 0; j < droppedNumbers.size(); ++j) {
      const QString code = droppedCodes[static_cast<qsizetype>(j)].toHtmlEscaped();
      const QString why = keepListed ? tr("code %1 is not among the event codes to use.").arg(code)
                                     : tr("code %1 is among the event codes to ignore.").arg(code);
      const QString list = droppedNumbers[j].join(QStringLiteral(", "));
      leftOut << (droppedNumbers[j].size() == 1 ? tr("event %1 (code %2) left out: ")
                                                : tr("events %1 (code %2) left out: "))
                         .arg(list, code) +
                     why;
    }
    for (std::size_t i = events.size(); i-- > 0;) {
      if (codes.contains(events[i].name.toQString()) == keepListed)
        continue;
      events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
      positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(i));
      numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(i));
    }
  };
  const auto logLeftOut = [&] {
    if (!leftOut.isEmpty())
      appendLog(leftOut);
    leftOut.clear();
  };
  if (events.empty()) {
    logLeftOut();
    return nothingToEpoch(
        tr("none of its %1 events leaves a whole epoch inside the recording").arg(found));
  }
  if (e.ERPERF_EpochsUseOnlyEventsStatus)
    filter(eventCodes(e.ERPERF_EpochsUseOnlyEvents), true);
  if (e.ERPERF_EpochsIgnoreTrialsStatus)
    filter(eventCodes(e.ERPERF_EpochsIgnoreEvents), false);
  logLeftOut();
  if (events.empty())
    return nothingToEpoch(tr("none of its events has a selected event code"));

  if (e.ERPERF_EpochsSubdivideInNPartsStatus) {
    const int N = e.ERPERF_EpochsSubdivideNParts;
    if (N < 1)
      return redLine(tr("Each event type cannot be subdivided into %1 parts!").arg(N));
    const std::size_t types = typeNames.size();
    std::vector<double> ratio(types);
    std::vector<int> seen(types, 0);
    std::vector<int> part(types, 1);
    std::vector<int> bound(types, 0);
    for (std::size_t j = 0; j < types; ++j)
      ratio[j] = static_cast<double>(typeCounts[j]) / N;
    for (vornaFileTypes::vornaTriggerBit& event : events) {
      const int j = typeNames.indexOf(event.name);
      if (j < 0)
        return tr("<span style=\"color:#ff0000\">## Fatal error while subdividing "
                  "conditions!<br></span>");
      const auto J = static_cast<std::size_t>(j);
      if (++seen[J] > (bound[J] + 1) * ratio[J]) {
        ++part[J];
        ++bound[J];
      }
      event.name = vornaIo::vornaString(event.name.toQString() + QString::number(part[J]));
    }
  }

  if (subtractBaseline)
    appendLog({tr("subtracting the baseline %1 ... %2 ms (samples %3 ... %4 of the trigger at "
                  "%5 Hz) from every epoch.")
                   .arg(e.ERPERF_BaselineStart)
                   .arg(e.ERPERF_BaselineEnd)
                   .arg(baseline.first)
                   .arg(baseline.last)
                   .arg(QString::number(r, 'g', 10))});

  // The session file's header counts trials, points and its own length in 16 bits.
  const qint64 T = static_cast<qint64>(events.size());
  const qint64 P = qint64{pre} + post + 1;
  const qint64 headerLength = 130 + 2 + 4 * qint64{C} + 90 + 4 * T;
  if (pre < 0 || post < 0 || P > 32767)
    return redLine(tr("An epoch of %1 pretrigger and %2 posttrigger samples does not fit a "
                      "session file.")
                       .arg(pre)
                       .arg(post));
  if (headerLength > 32767)
    return redLine(tr("%1 epochs are more than one session file can hold (at most %2 with %3 "
                      "channels).")
                       .arg(T)
                       .arg((32767 - 130 - 2 - 4 * qint64{C} - 90) / 4)
                       .arg(C));

  // Both files are written under temporary names and renamed when complete, so that a skip
  // test never takes a cut-short file for a finished one.
  const QString sessionTmp = session + QStringLiteral(".tmp");
  const QString conditionTmp = condition + QStringLiteral(".tmp");
  QFile out(sessionTmp);
  const auto removeTemporaries = [&] {
    out.close();
    QFile::remove(sessionTmp);
    QFile::remove(conditionTmp);
  };
  const auto stopped = [&] {
    Q_EMIT progress();
    if (!stopPressed())
      return false;
    removeTemporaries();
    canceled = true;
    return true;
  };

  if (stopped())
    return {};
  bool written = false;
  vornaFileTypes::WriteConditionFile(&written, vornaIo::vornaString(conditionTmp), events,
                                     positions);
  if (!written) {
    removeTemporaries();
    return redLine(tr("Failed to write condition file!")) + redLine(condition.toHtmlEscaped());
  }
  if (stopped())
    return {};

  if (document) {
    QMutexLocker lock(&document->documentMutex);
    document->triggerPositions = QList<int>(positions.begin(), positions.end());
  }

  // The plot shows the distances between successive triggers: with fewer than two there is none
  // to show, and the log says so instead of holding an empty picture.
  if (positions.size() < 2) {
    appendLog({tr("Trigger timing: too few triggers for a plot (%1; it needs at least two).")
                   .arg(positions.size())});
  } else if (logFolder.isEmpty()) {
    appendLog({tr("Trigger timing: no study folder, so no plot is stored.")});
  } else {
    const QString image = QDir::cleanPath(
        logFolder + QStringLiteral("/qvornalog/triggertiming") +
        QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy_hh-mm-ss")) +
        QStringLiteral(".jpg"));
    postGuiTask(
        QStringLiteral("ERPERF_PlotTriggerTiming"), [&] { *taskText = image; }, [] {});
    appendLog({QStringLiteral("<p><img src=\"") + image.toHtmlEscaped() +
               QStringLiteral("\" height=\"200\" width=\"400\"></p>")});
  }

  vornaFileTypes::vornaEgisHeader h;
  h.filePath = vornaIo::vornaString(session);
  h.version = -1;
  h.year = T0.year;
  h.month = T0.month;
  h.day = T0.day;
  h.hour = T0.hour;
  h.minute = T0.minute;
  h.second = T0.second;
  h.millisecond = T0.msec;
  h.samplingRate = header.samplingRate;
  h.channelCount = header.channelCount;
  h.boardGain = 1;
  h.conversionBits = 1;
  h.amplifierRange = 1;
  h.sampleCount = header.sampleCount;
  h.headerBytes = 0;
  h.headerText = vornaIo::vornaString("VORNA generated EGI file");
  h.fileDate[0] = static_cast<int16_t>(T0.day);
  h.fileDate[1] = static_cast<int16_t>(T0.month);
  h.fileDate[2] = static_cast<int16_t>(T0.year);
  h.fileTime[0] = static_cast<int16_t>(T0.hour);
  h.fileTime[1] = static_cast<int16_t>(T0.minute);
  h.fileTime[2] = static_cast<int16_t>(T0.second);
  const int16_t fields[13] = {0, 0, 0, 0, 0, 1, 0, 1, static_cast<int16_t>(C), 0, 1, 1, 1};
  std::memcpy(h.sessionFields, fields, sizeof fields);
  h.categoryLengths = {static_cast<int16_t>(T * 4 + 90)};
  h.channelZeros.assign(static_cast<std::size_t>(C), 0);
  h.channelGains.assign(static_cast<std::size_t>(C), 1);
  h.categoryCodes = {0};
  h.categoryNames = {vornaIo::vornaString()};
  h.categoryTrialCounts = {static_cast<int16_t>(T)};
  h.categoryPointCounts = {static_cast<int16_t>(P)};
  h.categorySamplingRates = {header.samplingRate};
  h.categorySpecLengths = {4};
  h = vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(sessionTmp), h);
  const qint64 H = h.headerBytes;

  if (H <= 0 || !out.open(QIODevice::ReadWrite)) {
    removeTemporaries();
    return redLine(tr("Failed to open data file for ReadWrite:")) +
           redLine(session.toHtmlEscaped());
  }
  // The epochs are independent: groups of them are read, converted and written on the worker
  // threads, each into its own place in the session file, so the file is the same on any number
  // of threads. Failures, progress and the stop are taken on this thread, epoch after epoch, as
  // a group ends.
  enum Outcome { kWritten, kUnread, kUnwritten };
  const int threads =
      static_cast<int>(std::max<qint64>(1, std::min<qint64>(vornaIo::workerThreads(), T)));
  const qint64 group = threads == 1 ? 1 : qint64{8} * threads;
  std::vector<int> outcome(static_cast<std::size_t>(std::min(group, T)), kWritten);
  std::vector<QString> readMessages(outcome.size());
  const int fd = out.handle();
  const qint64 bytes = qint64{C} * P * static_cast<qint64>(sizeof(float));
  // The epochs' blocks allocated at once: the threads' writes then land in place (a new file's
  // growth is taken one write at a time) and a full disk shows before the first epoch.
  if (!vornaSys::reserveFileSize(fd, H + T * bytes)) {
    removeTemporaries();
    return redLine(tr("Failed to write epoch %1 to the session file:").arg(1)) +
           redLine(session.toHtmlEscaped());
  }
  // Each piece of a group cuts its epochs into its own matrix and buffer, taken once per group:
  // an epoch's fresh megabyte on every worker thread left the threads' heaps growing by most of
  // what they had freed, well over 100 MB on 15 threads. At most about 32 MiB of pieces at a
  // time, at least one.
  struct Scratch {
    arma::Mat<double> trial;
    std::vector<float> buffer;
  };
  const qint64 heldPieces =
      std::max<qint64>(1, (qint64{32} << 20) / std::max<qint64>(1, qint64{C} * P * (8 + 4)));
  const auto cutEpoch = [&](qint64 k, std::size_t slot, Scratch& scratch) {
    const int start = positions[static_cast<std::size_t>(k)] - pre;
    arma::Mat<double>& trial = scratch.trial;
    vornaIo::vornaString readMessage;
    vornaFileTypes::ReadTawBlockData(&readMessage, trial, header, start,
                                     static_cast<int>(start + P));
    if (!readMessage.toQString().isEmpty() || trial.n_rows != static_cast<arma::uword>(C) ||
        trial.n_cols != static_cast<arma::uword>(P)) {
      readMessages[slot] = readMessage.toQString();
      outcome[slot] = kUnread;
      return;
    }
    // Each channel loses its mean over the baseline window (columns counted from the epoch's
    // first sample, the trigger at column pre), in double before the values become floats: DC
    // offsets of tens of mV leave baselines of a few nV.
    if (subtractBaseline)
      trial.each_col() -= arma::mean(trial.cols(static_cast<arma::uword>(pre + baseline.first),
                                                static_cast<arma::uword>(pre + baseline.last)),
                                     1);
    // Sample after sample, all channels of a sample together: the matrix's column order.
    std::vector<float>& buffer = scratch.buffer;
    buffer.resize(static_cast<std::size_t>(C * P));
    doublesToBigEndianFloats(trial.memptr(), buffer.size(), buffer.data());
    const auto* data = reinterpret_cast<const char*>(buffer.data());
    if (!vornaSys::writeFullyAt(fd, data, static_cast<std::size_t>(bytes), H + k * bytes)) {
      outcome[slot] = kUnwritten;
      return;
    }
    outcome[slot] = kWritten;
  };
  for (qint64 g = 0; g < T; g += group) {
    const qint64 inGroup = std::min(group, T - g);
    const auto pieces = static_cast<int>(std::min({qint64{threads}, inGroup, heldPieces}));
    vornaIo::parallelFor(pieces, threads, [&](int piece) {
      Scratch scratch;
      for (qint64 i = piece; i < inGroup; i += pieces)
        cutEpoch(g + i, static_cast<std::size_t>(i), scratch);
    });
    for (qint64 i = 0; i < inGroup; ++i) {
      const qint64 k = g + i;
      const auto slot = static_cast<std::size_t>(i);
      if (outcome[slot] == kUnread) {
        qCDebug(logCategory) << readMessages[slot];
        removeTemporaries();
        return redLine(tr("Failed to read epoch %1 from the filtered file:").arg(k + 1)) +
               redLine(sequential.toHtmlEscaped());
      }
      if (stopped())
        return {};
      if (outcome[slot] == kUnwritten) {
        removeTemporaries();
        return redLine(tr("Failed to write epoch %1 to the session file:").arg(k + 1)) +
               redLine(session.toHtmlEscaped());
      }
      if (stopped())
        return {};
    }
  }
  // The worker threads' freed epochs go back to the system.
  if (threads > 1)
    vornaSys::returnFreeMemory();
  if (!out.flush()) {
    removeTemporaries();
    return redLine(tr("Failed to write the session file:")) + redLine(session.toHtmlEscaped());
  }
  out.close();

  QFile::remove(condition);
  QFile::remove(session);
  if (!QFile::rename(conditionTmp, condition) || !QFile::rename(sessionTmp, session)) {
    removeTemporaries();
    QFile::remove(condition);
    return redLine(tr("Failed to rename the finished session file to:")) +
           redLine(session.toHtmlEscaped());
  }
  sessionPath = session;
  return {};
}

} // namespace QVornaDataProcessing

// Stage 0 steps of the ERP/ERF engine: the flat reference channel of EGI raw files, the EGI
// event history as timing file and the BDF status channel as timing file.
#include "analysis/erpsteptext.h"
#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biosemiheader.h"
#include "formats/biosemimarker.h"
#include "formats/egishistory.h"
#include "formats/headerfield.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/timingset.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace QVornaDataProcessing {

namespace {

using erpStep::egiValueWidth;
using erpStep::redLine;

} // namespace

// Copies the recording without its last channel into a temporary file, swaps the two by renames
// and only then brings the document in line. An empty text means done or nothing to do; any other
// text is an HTML message for the failure. Each return before the first rename leaves the
// recording and the document as they were.
QString QVornaAnalysisThread::TestRawFiles(bool& skipped, const QString& path) {
  skipped = false;
  vornaData::vornaDataSet* ds =
      document && !document->dataSets.isEmpty() ? document->dataSets.front() : nullptr;
  if (!ds || !ds->rawEgisHeader)
    return {};
  const int channels = ds->rawEgisHeader->channelCount;
  // The counts checked here include the reference. After a removal the document holds 64, 128 or
  // 256 channels, so a second call ends here and cannot cut off a real channel.
  if (channels != 65 && channels != 129 && channels != 257)
    return {};
  appendLog({tr("removing flat reference channel ...")});

  bool error = false;
  vornaIo::vornaString message;
  // The header is read afresh from the file, since the document's copy only says what was true at
  // loading; the two are compared before anything is written.
  const vornaFileTypes::vornaRawEgisHeader header =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(path));
  if (error) {
    qCDebug(logCategory) << message.toQString();
    return message.toQString().toHtmlEscaped();
  }
  // The counts of the file decide what is read; a file that no longer matches the document
  // would otherwise be cut at the wrong channel.
  if (header.channelCount != channels || header.eventCount != ds->rawEgisHeader->eventCount)
    return redLine(tr("The EGI raw file no longer matches the loaded recording:")) +
           redLine(path.toHtmlEscaped());
  const qint64 width = egiValueWidth(header.version);
  const qint64 events = header.eventCount;
  // A negative sample count is taken as 0, so the size check and the copy loop then deal with the
  // header alone.
  const qint64 samples = std::max<qint64>(header.sampleCount, 0);
  const qint64 headerBytes = header.headerBytes;
  // A frame is one sample: the values of the channels, then those of the events. With 129
  // channels, 4 events and 4-byte values it shrinks from 532 to 528 bytes. The 64-bit event count
  // keeps the product from overflowing an int.
  const qint64 inFrame = (channels + events) * width;
  const qint64 outFrame = (channels - 1 + events) * width;

  const QString tmpPath = path + QStringLiteral(".tmp");
  QFile source(path);
  QFile target(tmpPath);
  auto openFailure = [&] {
    qCDebug(logCategory) << "Failed to open EGI raw file" << path << "for reading and writing.";
    return tr("<span style=\"color:#ff0000\">## Failed to open EGI raw file<br></span>") +
           redLine(path.toHtmlEscaped()) +
           tr("<span style=\"color:#ff0000\">## for reading and writing.</span>");
  };
  // A width of 0 would make both frame sizes 0 and the size check below meaningless, so it is
  // refused before either file is opened.
  if (width == 0 || !source.open(QIODevice::ReadOnly))
    return openFailure();
  // Checked before the temporary file is created, so a truncated recording leaves nothing behind.
  // A longer file passes; bytes after the last counted frame are not copied.
  if (source.size() < headerBytes + samples * inFrame)
    return redLine(tr("The EGI raw file is shorter than its header says:")) +
           redLine(path.toHtmlEscaped());
  if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return openFailure();

  // For failures from here up to the renames. The target is closed first because Windows does not
  // delete an open file; the recording itself has only been read.
  auto ioFailure = [&] {
    target.close();
    QFile::remove(tmpPath);
    return redLine(tr("Failed to copy the EGI raw file without its reference channel:")) +
           redLine(path.toHtmlEscaped());
  };
  QByteArray head = source.read(headerBytes);
  // The test for 24 bytes guards the writes to bytes 22 and 23 below.
  if (head.size() != headerBytes || headerBytes < 24)
    return ioFailure();
  // The channel count goes back into the header with its high byte first: 129 channels give 128,
  // bytes 0x00 0x80, and 257 give 256, bytes 0x01 0x00. The rest of the header is copied
  // unchanged, so its length and its event and sample counts still hold.
  const int16_t reduced = static_cast<int16_t>(channels - 1);
  head[22] = static_cast<char>((reduced >> 8) & 0xff);
  head[23] = static_cast<char>(reduced & 0xff);
  if (target.write(head) != headerBytes)
    return ioFailure();

  // Whole frames in blocks of at most 100,000 samples; values are copied bit for bit.
  const qint64 blockFrames = std::min<qint64>(samples, 100000);
  QByteArray in;
  QByteArray out;
  const bool floats = width == 4;
  for (qint64 done = 0; done < samples;) {
    // The last block may be shorter: 250,000 samples are copied as 100,000, 100,000 and 50,000.
    const qint64 frames = std::min(blockFrames, samples - done);
    in = source.read(frames * inFrame);
    if (in.size() != frames * inFrame)
      return ioFailure();
    out.resize(frames * outFrame);
    const char* from = in.constData();
    char* to = out.data();
    for (qint64 f = 0; f < frames; ++f) {
      // 4-byte values report progress inside the block too: 100 times in a full block of 100,000
      // frames, besides the signal after it.
      if (floats && f % 1000 == 0)
        Q_EMIT progress();
      // Two copies leave out one value between them. With 129 channels of 4 bytes, bytes 0 to 511
      // stay in place, 512 to 515 are dropped, and the events move from byte 516 to 512.
      std::copy_n(from, (channels - 1) * width, to);
      std::copy_n(from + channels * width, events * width, to + (channels - 1) * width);
      from += inFrame;
      to += outFrame;
    }
    if (target.write(out) != out.size())
      return ioFailure();
    done += frames;
    if (frames == blockFrames)
      Q_EMIT progress();
  }
  // Both files must be closed before the renames, as Windows does not rename an open file.
  source.close();
  // Flushed explicitly because close() returns no result: a full disk would otherwise go
  // unnoticed, and a cut file would take the recording's place.
  if (!target.flush())
    return ioFailure();
  target.close();

  // The original is kept beside the new file, "a.RAW" with 129 channels as "a.RAW.129".
  // QFile::rename does not overwrite, so a backup already there stops the swap and the recording
  // keeps its name.
  const QString backup = path + QStringLiteral(".") + QString::number(channels);
  if (!QFile::rename(path, backup)) {
    qCDebug(logCategory) << "Failed to rename EGI raw file with flat reference channel:" << path;
    return tr("<span style=\"color:#ff0000\">## Failed to rename EGI raw file with flat "
              "reference channel:<br></span>") +
           redLine(path.toHtmlEscaped());
  }
  if (!QFile::rename(tmpPath, path)) {
    qCDebug(logCategory) << "Failed to rename reduced EGI raw file" << tmpPath;
    return tr("<span style=\"color:#ff0000\">## Failed to rename reduced EGI raw file<br></span>") +
           redLine(tmpPath.toHtmlEscaped());
  }

  // Held until the return, so that other holders of the mutex never see the traces, counts and
  // sensor list disagree.
  QMutexLocker lock(&document->documentMutex);
  if (!ds->dataTraces.empty()) {
    // The data set holds plain pointers, so the trace is deleted before its entry goes. The last
    // trace is the one whose values were left out of the file.
    delete ds->dataTraces.back();
    ds->dataTraces.pop_back();
    // The role list runs parallel to the traces.
    if (ds->traceRoles.size() > ds->dataTraces.size())
      ds->traceRoles.resize(ds->dataTraces.size());
  }
  // Both counts drop together. `channels` is a copy and keeps the old count, so channels - 1 below
  // is still the index of the removed sensor: 128 of 129.
  --ds->channelCount;
  --ds->rawEgisHeader->channelCount;
  if (!ds->rawEgisHeader->channelMask.empty())
    ds->rawEgisHeader->channelMask.pop_back();
  // A configuration that does not list the channel (none loaded) has nothing to remove.
  if (document->sensorConfig.SensorNames.size() > static_cast<std::size_t>(channels - 1))
    document->sensorConfig.removeReference(channels - 1);
  return {};
}

// Turns the event history beside the recording into segments timed from the recording's start. A
// text returned with `skipped` set is a note that the step was passed over; without it, a text is
// a failure.
QString QVornaAnalysisThread::convertHistFile(bool& skipped, const QString& path) {
  skipped = false;
  const QStringList raw{QStringLiteral(".RAW")};
  const QString histPath = erpOutputPath(path, raw, QStringLiteral(".HIST"));
  const QString timingPath = erpOutputPath(path, raw, QStringLiteral(".t"));
  // Without the suffix both names would be the recording itself.
  if (histPath.isEmpty() || timingPath.isEmpty())
    return redLine(tr("The EGI recording has no .RAW suffix, no timing file can be named:")) +
           redLine(path.toHtmlEscaped());

  bool error = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaRawEgisHeader header =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(path));
  if (error) {
    qCDebug(logCategory) << message.toQString();
    return message.toQString().toHtmlEscaped();
  }
  // Tested after the header was read, so an unreadable recording is reported even where a timing
  // file exists.
  if (studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus && QFileInfo::exists(timingPath)) {
    skipped = true;
    return tr("file exists, continuing with next step.");
  }
  if (!QFileInfo::exists(histPath)) {
    skipped = true;
    return tr("HIST file not found!");
  }
  int eventCount = 0;
  int codeCount = 0;
  vornaIo::vornaStringList codes;
  std::vector<int> codeCounts;
  vornaData::vornaDateTime histStart;
  const std::vector<vornaFileTypes::vornaTriggerBit> events = vornaFileTypes::ReadEgisHistSorted(
      &eventCount, &codeCount, &codes, &codeCounts, &histStart, vornaIo::vornaString(histPath));
  // A history without events gives no epoch: refused here, before the timing file is written.
  if (events.empty())
    return redLine(tr("%1: no events found in the event history %2 - nothing to epoch!")
                       .arg(path.toHtmlEscaped(), histPath.toHtmlEscaped()));

  vornaFileTypes::vornaTimingSet set;
  set.filePath = vornaIo::vornaString(timingPath);
  std::vector<vornaData::vornaNamedIntervalF>& segments = set.conditions["default"];
  // Times count from the start in the recording's header, not from the one the history gives. With
  // a start at 23:59:50, an event at 00:00:10.250 the next day lies at 20.25 s.
  const auto start = header.startDateTime.posixDateTime();
  for (std::size_t k = 0; k < events.size(); ++k) {
    const vornaFileTypes::vornaTriggerBit& event = events[k];
    // Whole date-time difference: recordings may run past midnight.
    const double seconds =
        static_cast<double>((event.dateTime.posixDateTime() - start).total_milliseconds()) / 1000.0;
    vornaData::vornaNamedIntervalF segment;
    // The bits of more than 31 trigger channels make no condition code: read as 0 they would
    // join that condition's events. Nothing is written then.
    const std::string name = event.name.toQString().toStdString();
    // An optional keeps a valid code 0 apart from a text that is no number. Returning in mid-loop
    // loses nothing on disk, since the list is written only after the loop.
    const std::optional<int> code = vornaFileTypes::headerField::wholeNumber(name);
    if (!code)
      return redLine(tr("The EGI event history %1 gives no timing file:")
                         .arg(histPath.toHtmlEscaped())) +
             redLine(QString::fromStdString(
                         vornaFileTypes::headerField::notA(
                             "the code of event " + std::to_string(k + 1) + " at " +
                                 QString::number(seconds, 'f', 3).toStdString() + " s",
                             name, "a condition code (a whole number up to 2147483647)"))
                         .toHtmlEscaped());
    segment.conditionCode = *code;
    segment.setStart(seconds);
    // An event is a point in time; it gets a length of 5 ms, so one at 20.25 s ends at 20.255 s.
    segment.setEnd(seconds + 0.005);
    segments.push_back(std::move(segment));
  }
  // The events are the list "default"; the file's other lists are other writers' and stay.
  if (const QString failure = writeTimingList(set, QStringLiteral("default")); !failure.isEmpty())
    return redLine(tr("Failed to write the timing file %1").arg(timingPath.toHtmlEscaped())) +
           redLine(failure.toHtmlEscaped());
  return {};
}

// `skipped` is only ever set to true here, so the caller must pass it in as false.
QString
QVornaAnalysisThread::createBdfTimingFile(bool& skipped,
                                          const vornaFileTypes::vornaBiosemiHeader& header) {
  const QString recording = header.filePath.toQString();
  const QString timingPath = erpOutputPath(
      recording, {QStringLiteral(".edf"), QStringLiteral(".bdf")}, QStringLiteral(".t"));
  if (timingPath.isEmpty())
    return redLine(tr("The recording has neither an .edf nor a .bdf suffix:")) +
           redLine(recording.toHtmlEscaped());
  if (studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus && QFileInfo::exists(timingPath)) {
    skipped = true;
    qCDebug(logCategory) << "timing file exists, continuing with next step.";
    return tr("timing file exists, continuing with next step.");
  }
  // Without its status channel, or with one that never holds a code, the recording gives no
  // epoch: refused here, before any file of the run is written, not three stages later.
  const QString status = QStringLiteral("Status");
  // `why` goes into the HTML as it stands, so it must hold no unescaped text from a file; the
  // recording's path is escaped here.
  const auto noEvents = [&](const QString& why) {
    return redLine(tr("%1: %2 - nothing to epoch!").arg(recording.toHtmlEscaped(), why));
  };
  const auto& labels = header.labels;
  // The smaller of the two counts bounds the search: 17 signals with 16 labels search 16. A
  // negative count becomes 0, and the empty range then ends in the refusal for a missing status
  // channel.
  const std::size_t signalCount =
      std::min(labels.size(), static_cast<std::size_t>(std::max(header.signalCount, 0)));
  if (std::none_of(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(signalCount),
                   [&](const vornaIo::vornaString& l) { return l.toQString() == status; }))
    return noEvents(tr("the recording holds no status channel \"%1\"").arg(status));
  QString failure;
  vornaFileTypes::StepFunctionCounts found;
  vornaFileTypes::vornaTimingSet set;
  // The reader can fail by its returned text, by a standard exception or by a thrown C string.
  // They end in one text, and the return below keeps a half-filled set from being written.
  try {
    failure = vornaFileTypes::ReadBdfStatusEvents(header, &set, &found).toQString();
  } catch (const std::exception& e) {
    failure = QString::fromLatin1(e.what());
  } catch (const char* text) {
    failure = QString::fromUtf8(text);
  }
  if (!failure.isEmpty())
    return redLine(failure.toHtmlEscaped());
  if (found.events == 0)
    return noEvents(tr("no events found in the status channel \"%1\"").arg(status));
  // The user learns what the timing file holds, dropped level changes included.
  const QString name = QFileInfo(recording).fileName().toHtmlEscaped();
  QString line = found.events == 1
                     ? tr("%1: 1 event found in the status channel").arg(name)
                     : tr("%1: %2 events found in the status channel").arg(name).arg(found.events);
  if (found.glitches > 0)
    line += found.glitches == 1
                ? tr("; 1 one-sample step between two other levels was taken as a glitch and "
                     "joined to the level before it")
                : tr("; %1 one-sample steps between two other levels were taken as glitches and "
                     "joined to the levels before them")
                      .arg(found.glitches);
  // Logged before the write, so the counts appear even when writing the timing file then fails.
  appendLog({line + QLatin1Char('.')});
  // The events are the list "default"; the file's other lists are other writers' and stay.
  failure = writeTimingList(set, QStringLiteral("default"));
  if (!failure.isEmpty())
    return redLine(failure.toHtmlEscaped());
  return {};
}

} // namespace QVornaDataProcessing

// A recording's header by the data format's reader.
#include "mainwindow/recordingheader.h"

#include "mainwindow/batchsummary.h"
#include "mainwindow/openingrules.h"
#include "shell/names.h"

#include "core/vornastring.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/gtechdf5header.h"
#include "formats/headersignallists.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/timingset.h"
#include "formats/vitaportheader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <cmath>
#include <string>
#include <vector>

namespace QVornaOpening {

// Turns a recording's file into its labels and length, and holds the segments of a timing file to
// that length. The format picks the reader, and each reader's header is converted to one common
// signal list, from which the length is taken whatever the format. A reader can fail through its
// error flag or by throwing, and both end in the same refusal text. The timing check picks a
// format by file name first, then reads the header and fits each condition's segments. Callers
// test the readable or usable flag before they use the other results.
RecordingHeader readRecordingHeader(const QString& path, int format) {
  using namespace vornaFileTypes;
  RecordingHeader read;
  bool error = false;
  vornaIo::vornaString message;
  const vornaIo::vornaString file(path);
  vornaSignalList list;
  try {
    switch (format) {
    case QVorna::BDF: {
      const vornaBiosemiHeader header = ReadBiosemiHeader(&error, &message, file);
      if (!error) {
        for (const vornaIo::vornaString& label : header.labels)
          read.labels << label.toQString();
        // Built only after a successful read, since the header of a failed one need not hold
        // usable values.
        list = GetHeaderSignalList(header);
      }
      break;
    }
    case QVorna::VPD: {
      const vornaVitaportHeader header = ReadVitaportHeader(&error, &message, file);
      if (!error) {
        for (const vornaIo::vornaString& label : header.ChannelNames)
          read.labels << label.toQString();
        list = GetHeaderSignalList(header);
      }
      break;
    }
    case QVorna::ACQ: {
      const vornaBiopacHeader header = ReadBiopacHeader(&error, &message, file);
      if (!error)
        list = GetHeaderSignalList(header);
      break;
    }
    case QVorna::EGI: {
      const vornaRawEgisHeader header = ReadRawEgisHeader(&error, &message, file);
      // A cut file or a garbage count is refused as the opening refuses it.
      if (!error && !RawEgisSamplesInFile(header, &message))
        error = true;
      if (!error)
        list = GetHeaderSignalList(header);
      break;
    }
    case QVorna::GTEC: {
      const vornaGTecHdf5Header header = ReadGTecHdf5Header(&error, &message, file);
      if (!error)
        list = GetHeaderSignalList(header);
      break;
    }
    default:
      // Returns at once because this text is already complete; readable keeps its default of
      // false.
      read.why = QCoreApplication::translate(
          "QVornaMainWindow", "recordings of the chosen data format have no header read here.");
      return read;
    }
  } catch (const char* text) {
    error = true;
    message = vornaIo::vornaString(text);
  } catch (const std::exception& e) {
    error = true;
    message = vornaIo::vornaString(e.what());
  }
  // Labels may already be filled if the conversion to a signal list threw after them, so they
  // count only when readable is true.
  if (error) {
    read.why = QVornaBatch::openingReason(message.toQString(), path);
    return read;
  }
  read.readable = true;
  read.seconds = list.RecordingLength;
  return read;
}

// The first format in the list whose suffix rule accepts the path wins, so the order matters
// wherever two rules accept the same suffix. The fallback is returned unexamined: it may be a
// format without a reader here, which the header reading then answers with a reason.
int recordingFormat(const QString& path, int fallback) {
  // The formats whose headers are read here, by the suffixes their openings accept.
  for (const int format : {QVorna::BDF, QVorna::ACQ, QVorna::VPD, QVorna::EGI, QVorna::GTEC})
    if (suffixAccepted(suffixRule(format, QVorna::VIEWRAW), path))
      return format;
  return fallback;
}

// Works in three stages: read the segments, find the recording's length, fit each condition to it.
// A refusal at any stage empties the set. Without a known length the segments stay as read and
// usable, with the reason in unchecked.
TimingFileRead readTimingFileOfRecording(const QString& timingPath, const QString& recordingPath,
                                         int fallbackFormat, vornaFileTypes::vornaTimingSet* set) {
  const auto tr = [](const char* text) {
    return QCoreApplication::translate("QVornaMainWindow", text);
  };
  TimingFileRead got;
  bool read = false;
  try {
    set->setFilePath(vornaIo::vornaString(timingPath));
    read = set->read(vornaIo::vornaString());
  } catch (const char* text) {
    set->error = text;
  } catch (const std::exception& e) {
    set->error = e.what();
  }
  // Covers thrown errors and those the reader records itself. Conditions read before the error are
  // dropped too, so that no partial list is used.
  if (!set->error.empty()) {
    got.refusal = QString::fromStdString(set->error);
    set->conditions.clear();
    return got;
  }
  // A list without rows ends the read early; what was read before it is used, as the analyses
  // use it.
  if (!read && set->conditions.empty())
    return got;
  if (recordingPath == timingPath) {
    got.unchecked = tr("the batch names the timing file, not its recording.");
  } else {
    const RecordingHeader header =
        readRecordingHeader(recordingPath, recordingFormat(recordingPath, fallbackFormat));
    // An unreadable header or a length of 0, NaN or infinity does not refuse the timing file. The
    // negated comparison catches NaN, which compares false with everything.
    if (!header.readable)
      got.unchecked =
          tr("the header of the recording %1 cannot be read: %2").arg(recordingPath, header.why);
    else if (!(header.seconds > 0.0) || !std::isfinite(header.seconds))
      got.unchecked = tr("the header of the recording %1 gives no length.").arg(recordingPath);
    else {
      std::vector<std::string> ended;
      for (const auto& entry : set->conditions)
        if (!set->fitToRecording(entry.first, header.seconds, &ended)) {
          // Earlier conditions may already have been cut to the recording, so the whole set is
          // cleared, not just this condition. The cut lines are copied only after the loop, so a
          // refusal reports none.
          got.refusal = QString::fromStdString(set->error);
          set->conditions.clear();
          return got;
        }
      for (const std::string& line : ended)
        got.cut << QString::fromStdString(line);
    }
  }
  got.usable = true;
  return got;
}

} // namespace QVornaOpening

// A recording's header by the data format's reader.
#include "mainwindow/recordingheader.h"

#include "mainwindow/batchsummary.h"
#include "shell/names.h"

#include "core/vornastring.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/gtechdf5header.h"
#include "formats/headersignallists.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/vitaportheader.h"

#include <QtCore/QCoreApplication>

namespace QVornaOpening {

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
  if (error) {
    read.why = QVornaBatch::openingReason(message.toQString(), path);
    return read;
  }
  read.readable = true;
  read.seconds = list.RecordingLength;
  return read;
}

} // namespace QVornaOpening

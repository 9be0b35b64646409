// Recording start and end of the analysis thread's current file, from its format header, for
// the absolute times of the results database.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsstatement.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheader.h"
#include "formats/vitaportheader.h"

#include <cmath>

namespace QVornaDataProcessing {

namespace {

int lowByte(int value) { return value & 0xff; }

// The log's word on a start the header does not give: it is unknown, and the results are timed
// from a fixed one (which the stored results keep), not from a start the recording had.
QString unknownStart(const char* part, const char* format, const char* fixed) {
  const QString header = *format ? QStringLiteral("the %1 header").arg(QLatin1String(format))
                                 : QStringLiteral("the header");
  return QStringLiteral("the recording's start %1 is unknown (%2 holds none): the results are "
                        "timed from %3")
      .arg(QLatin1String(part), header, QLatin1String(fixed));
}

} // namespace

double QVornaAnalysisThread::readWindowStart() const {
  // The reader starts at the section's start, clipped to the recording's first sample.
  const double start = selection.startSeconds;
  return std::isfinite(start) && start > 0.0 ? start : 0.0;
}

void QVornaAnalysisThread::readRecordingDateTime(QDateTime& start, QDateTime& end,
                                                 QString& startText, QString& endText) {
  const vornaData::vornaDataSet* ds = document ? document->dataSets.value(0, nullptr) : nullptr;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (ds && ds->fileFormat == vornaFileTypes::vornaFormatEdfBdf && ds->biosemiHeader) {
    const QTime time = ds->biosemiHeader->startDateTime.qTime();
    const QDate date = ds->biosemiHeader->startDateTime.qDate();
    hour = time.hour();
    minute = time.minute();
    second = time.second();
    day = date.day();
    month = date.month();
    year = date.year();
    if (lowByte(hour) > 23 || lowByte(minute) > 59 || lowByte(second) > 59) {
      qCDebug(logCategory).noquote() << unknownStart("time", "EDF/BDF", "00:00:00");
      hour = minute = second = 0;
    }
    if (lowByte(day) > 31 || lowByte(month) > 12 || year < 1900 || year > 2100) {
      qCDebug(logCategory).noquote() << unknownStart("date", "EDF/BDF", "1.1.2000");
      year = 2000;
      month = day = 1;
    }
  } else if (ds && ds->fileFormat == vornaFileTypes::vornaFormatVitaport && ds->vitaportHeader) {
    const vornaFileTypes::vornaVitaportHeader& h = *ds->vitaportHeader;
    hour = lowByte(h.StartHour);
    minute = lowByte(h.StartMinute);
    second = lowByte(h.StartSecond);
    day = lowByte(h.StartDay);
    month = lowByte(h.StartMonth);
    const int yearByte = lowByte(h.StartYear);
    if (hour > 23 || minute > 59 || second > 59) {
      qCDebug(logCategory).noquote() << unknownStart("time", "vitaport", "00:00:00");
      hour = minute = second = 0;
    }
    if (day > 31 || month > 12 || yearByte > 100) {
      qCDebug(logCategory).noquote() << unknownStart("date", "vitaport", "1.1.2000");
      year = 2000;
      month = day = 1;
    } else {
      year = 2000 + yearByte;
    }
  } else if (ds && ds->fileFormat == vornaFileTypes::vornaFormatBiopac && ds->biopacHeader) {
    // AcqKnowledge headers carry no start date. A fixed start keeps the stored times of a
    // recording the same whenever and wherever it is analysed: the file's own times change with
    // every copy, and the servers keep different parts of them.
    year = 2009;
    month = day = 1;
  }

  start = QDateTime(QDate(year, month, day), QTime(hour, minute, second, 0), Qt::UTC);
  if (!start.isValid()) {
    qCDebug(logCategory).noquote() << unknownStart("date", "", "1.1.2000 00:00:00");
    start = QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0, 0), Qt::UTC);
  }
  end = start.addSecs(static_cast<qint64>(std::trunc(recordingSeconds())));
  startText = start.toString(Qt::ISODate);
  endText = end.toString(Qt::ISODate);
}

double QVornaAnalysisThread::recordingSeconds() const {
  const vornaData::vornaDataSet* ds = document ? document->dataSets.value(0, nullptr) : nullptr;
  const vornaData::vornaDataTrace* trace =
      ds && !ds->dataTraces.empty() ? ds->dataTraces.front() : nullptr;
  if (!trace || !(trace->SampleRate > 0.0))
    return 0.0;
  // A section read from later in the recording ends that much later.
  const double duration = readWindowStart() + trace->NumberOfSamples / trace->SampleRate;
  return std::isfinite(duration) && duration > 0.0 ? duration : 0.0;
}

RecordingWindow QVornaAnalysisThread::readRecordingWindow(QDateTime* start) {
  QDateTime end;
  QString startText, endText;
  readRecordingDateTime(*start, end, startText, endText);
  return recordingWindow(*start, recordingSeconds());
}

} // namespace QVornaDataProcessing

// Interim start and end of the current recording for the results database: the EDF/BDF header's
// start as UTC, else 1 January 2000; the end adds the first trace's whole seconds. The data-reading
// area's full version (Vitaport headers, range checks) replaces this file.
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biosemiheader.h"

#include <cmath>

namespace QVornaDataProcessing {

void QVornaAnalysisThread::readRecordingDateTime(QDateTime& start, QDateTime& end,
                                                 QString& startText, QString& endText) {
  const vornaData::vornaDataSet* ds = currentDataSet();
  start = QDateTime();
  if (ds && ds->biosemiHeader) {
    const vornaData::vornaDateTime& t = ds->biosemiHeader->startDateTime;
    start = QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
  }
  if (!start.isValid())
    start = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
  qint64 seconds = 0;
  if (ds && !ds->dataTraces.empty() && ds->dataTraces.front()) {
    const vornaData::vornaDataTrace& trace = *ds->dataTraces.front();
    const double duration = trace.NumberOfSamples / trace.SampleRate;
    if (std::isfinite(duration) && duration > 0.0)
      seconds = static_cast<qint64>(duration);
  }
  end = start.addSecs(seconds);
  startText = start.toString(Qt::ISODate);
  endText = end.toString(Qt::ISODate);
}

} // namespace QVornaDataProcessing

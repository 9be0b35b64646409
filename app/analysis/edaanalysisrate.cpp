// The EDA analysis rates whose result rows can be stored, and the words that refuse the others.
#include "analysis/edaanalysisrate.h"

#include "formats/signallist.h"

#include <QtCore/QCoreApplication>

#include <cmath>

namespace QVornaDataProcessing {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("QVornaEdaRate", text); }

QString hertz(double rate) { return QString::number(rate, 'g', 6); }

} // namespace

qint64 edaRowMillisecond(quint64 index, double step) {
  // i x (1/1000 s) is often 17.999999... ms, which truncated would give two rows of one
  // millisecond at 1000 Hz.
  const double t = static_cast<double>(index) * step;
  return static_cast<qint64>(std::floor(vornaFileTypes::SamplePosition(t, 1000.0)));
}

bool edaRateStorable(double rate) { return !(rate > kEdaHighestStoredRate); }

QString edaRateRefusal(double rate) {
  if (edaRateStorable(rate))
    return {};
  // Above 1000 Hz the first second alone holds more samples than milliseconds.
  return tr("The EDA analysis rate %1 Hz cannot be stored: the results keep one row per sample, "
            "told apart by its millisecond, and above %2 Hz two samples fall on the same one. "
            "Rates that work: 1 to %2 Hz.")
      .arg(hertz(rate))
      .arg(kEdaHighestStoredRate);
}

QString edaChannelRateRefusal(int studyRate, const QString& channel, double channelRate) {
  const QString refusal = edaRateRefusal(channelRate);
  if (refusal.isEmpty() || studyRate > 0)
    return refusal;
  return tr("The study's EDA analysis rate %1 Hz leaves the channel \"%2\" at its own rate. ")
             .arg(studyRate)
             .arg(channel) +
         refusal;
}

} // namespace QVornaDataProcessing

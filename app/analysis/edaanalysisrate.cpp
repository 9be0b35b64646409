// The EDA analysis rates whose result rows can be stored, and the words that refuse the others.
#include "analysis/edaanalysisrate.h"

#include "formats/signallist.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>
#include <optional>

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

qint64 edaStoredSample(double millisecond, double rate) {
  const double key = std::floor(millisecond);
  if (key < 0.0)
    return static_cast<qint64>(std::floor(key * rate / 1000.0));
  const double step = 1.0 / rate;
  const auto keyOf = [step](qint64 i) {
    return static_cast<double>(edaRowMillisecond(static_cast<quint64>(i), step));
  };
  // A key is its sample's time truncated: the sample lies at or up to a millisecond after it, and
  // up to 1000 Hz no other sample does. The quotient is close; the keys themselves decide.
  auto i = static_cast<qint64>(std::ceil(key * rate / 1000.0 - 1e-6));
  i = std::max<qint64>(i, 0);
  while (i > 0 && keyOf(i - 1) >= key)
    --i;
  while (keyOf(i) < key)
    ++i;
  return i;
}

double edaStoredRate(const std::vector<double>& milliseconds, double expected) {
  const std::size_t n = milliseconds.size();
  if (n < 2)
    return 0.0;
  const double span = std::floor(milliseconds.back()) - std::floor(milliseconds.front());
  if (!(span > 0.0) || !std::isfinite(span))
    return 0.0;
  enum class Fit { None, Placed, Exact };
  // Whether the rows are the samples from the first row's on at `rate`, each with the key the
  // save gives it (Exact), or each at least on the sample of its millisecond (Placed).
  const auto fit = [&](double rate) {
    const double step = 1.0 / rate;
    const qint64 first = edaStoredSample(milliseconds.front(), rate);
    Fit found = Fit::Exact;
    for (std::size_t j = 0; j < n; ++j) {
      const qint64 sample = first + static_cast<qint64>(j);
      if (sample >= 0 && static_cast<double>(edaRowMillisecond(
                             static_cast<quint64>(sample), step)) == std::floor(milliseconds[j]))
        continue;
      if (edaStoredSample(milliseconds[j], rate) != sample)
        return Fit::None;
      found = Fit::Placed;
    }
    return found;
  };
  // The first and the last row lie less than a millisecond before their samples (two for keys of
  // older saves): n - 1 sample steps span about the keys' distance.
  const double steps = static_cast<double>(n - 1);
  const double estimate = 1000.0 * steps / (span + 0.5);
  const double lowest = std::max(1.0, std::floor(1000.0 * steps / (span + 1.0)));
  const double highest =
      span > 2.0 ? std::min<double>(kEdaHighestStoredRate, std::ceil(1000.0 * steps / (span - 2.0)))
                 : kEdaHighestStoredRate;
  // Rows shorter than a rate's drift from its neighbours cannot tell them apart: the study's
  // rate, when it gives them, is the one they were saved at.
  const Fit expectedFit = expected > 0.0 && std::isfinite(expected) && edaRateStorable(expected)
                              ? fit(expected)
                              : Fit::None;
  if (expectedFit == Fit::Exact)
    return expected;
  std::optional<double> chosen;
  Fit chosenFit = Fit::None;
  for (double rate = lowest; rate <= highest; ++rate) {
    const Fit f = fit(rate);
    if (f == Fit::None || f < chosenFit ||
        (f == chosenFit && chosen && std::abs(rate - estimate) >= std::abs(*chosen - estimate)))
      continue;
    chosen = rate;
    chosenFit = f;
  }
  if (chosenFit != Fit::Exact && expectedFit == Fit::Placed)
    return expected;
  return chosen.value_or(0.0);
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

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

namespace {

enum class Fit { None, Placed, Exact };

struct RowFit {
  Fit fit = Fit::None;
  bool consecutive = false; // one row per sample from the first row's on
};

// How rows of `keys` (ms after the start, none before it, in time order) stand on the samples of
// `rate` Hz: each on a sample of its own, after the one before, with the key the save gives it
// (Exact) or with the key below a whole millisecond's (Placed), or not at all.
RowFit fitRows(const std::vector<double>& keys, double rate) {
  const double step = 1.0 / rate;
  RowFit out{Fit::Exact, true};
  qint64 first = 0;
  qint64 previous = -1;
  for (std::size_t j = 0; j < keys.size(); ++j) {
    const double key = std::floor(keys[j]);
    const qint64 sample = edaStoredSample(keys[j], rate);
    if (sample <= previous)
      return {};
    if (j == 0)
      first = sample;
    const double time = vornaFileTypes::SamplePosition(static_cast<double>(sample) * step, 1000.0);
    const double own = std::floor(time);
    if (own != key) {
      if (own != key + 1.0 || time != own)
        return {};
      out.fit = Fit::Placed;
    }
    out.consecutive = out.consecutive && sample == first + static_cast<qint64>(j);
    previous = sample;
  }
  return out;
}

} // namespace

double edaStoredRate(const std::vector<double>& milliseconds, double expected) {
  // Rows before the recording's start stand for none of its samples.
  std::vector<double> keys;
  keys.reserve(milliseconds.size());
  for (const double ms : milliseconds)
    if (std::isfinite(ms) && std::floor(ms) >= 0.0)
      keys.push_back(ms);
  const std::size_t n = keys.size();
  if (n < 2)
    return 0.0;
  const double span = std::floor(keys.back()) - std::floor(keys.front());
  if (!(span > 0.0) || !std::isfinite(span))
    return 0.0;
  const bool expectedStorable =
      expected > 0.0 && std::isfinite(expected) && edaRateStorable(expected);

  // The rows' samples from the first row on: first the rows of a whole save, one per sample
  // (consecutive), then rows with gaps between them; each set of rows with the keys the save
  // gives its samples (exact), or placed only (a whole millisecond stored as the one below, as
  // older saves often did).
  struct Tier {
    bool consecutive;
    Fit fit;
  };
  const Tier tiers[] = {
      {true, Fit::Exact}, {true, Fit::Placed}, {false, Fit::Exact}, {false, Fit::Placed}};
  const auto fits = [&](double rate, const Tier& tier) {
    const RowFit f = fitRows(keys, rate);
    return f.fit != Fit::None && f.fit >= tier.fit && (f.consecutive || !tier.consecutive);
  };
  // The first and the last row lie less than a millisecond before their samples (two for keys of
  // older saves): of a whole save, n - 1 sample steps span about the keys' distance.
  const double steps = static_cast<double>(n - 1);
  const double estimate = 1000.0 * steps / (span + 0.5);
  const double lowest = std::max(1.0, std::floor(1000.0 * steps / (span + 1.0)));
  const double highest =
      span > 2.0 ? std::min<double>(kEdaHighestStoredRate, std::ceil(1000.0 * steps / (span - 2.0)))
                 : kEdaHighestStoredRate;
  for (const Tier& tier : tiers) {
    // Rows that cannot tell rates apart (shorter than a rate's drift from its neighbours, or
    // with gaps a multiple of their rate fills) were saved at the study's rate when it fits.
    if (expectedStorable && fits(expected, tier))
      return expected;
    std::optional<double> chosen;
    if (tier.consecutive) {
      for (double rate = lowest; rate <= highest; ++rate)
        if (fits(rate, tier) &&
            (!chosen || std::abs(rate - estimate) < std::abs(*chosen - estimate)))
          chosen = rate;
    } else {
      // The coarsest grid that holds them: every multiple of their rate holds them too.
      for (double rate = 1.0; !chosen && rate <= kEdaHighestStoredRate; ++rate)
        if (fits(rate, tier))
          chosen = rate;
    }
    if (chosen)
      return *chosen;
  }
  return 0.0;
}

bool edaRateStorable(double rate) { return !(rate > kEdaHighestStoredRate); }

namespace {

// Why rows at `rate` Hz cannot be stored; empty when they can.
QString storeRefusal(double rate) {
  if (edaRateStorable(rate))
    return {};
  // Above 1000 Hz the first second alone holds more samples than milliseconds.
  return tr("The EDA analysis rate %1 Hz cannot be stored: the results keep one row per sample, "
            "told apart by its millisecond, and above %2 Hz two samples fall on the same one. "
            "Rates that work: 1 to %2 Hz.")
      .arg(hertz(rate))
      .arg(kEdaHighestStoredRate);
}

} // namespace

QString edaRateRefusal(double rate) {
  // The channel is resampled to the rate before the analysis: below 1 Hz (0 in a study file
  // edited by hand) no second holds a sample.
  if (!(rate >= 1.0))
    return tr("The EDA analysis rate %1 Hz cannot be used: the EDA channel is resampled to it "
              "before the analysis, and below 1 Hz no second holds a sample. Rates that work: 1 "
              "to %2 Hz.")
        .arg(hertz(rate))
        .arg(kEdaHighestStoredRate);
  return storeRefusal(rate);
}

QString edaChannelRateRefusal(int studyRate, const QString& channel, double channelRate) {
  const QString refusal = storeRefusal(channelRate);
  if (refusal.isEmpty() || studyRate > 0)
    return refusal;
  return tr("The study's EDA analysis rate %1 Hz leaves the channel \"%2\" at its own rate. ")
             .arg(studyRate)
             .arg(channel) +
         refusal;
}

} // namespace QVornaDataProcessing

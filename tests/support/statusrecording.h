#pragma once
// A BDF or EDF recording with events on its Status channel, as the ERP/ERF runs read them, for
// the analysis tests and the main window's whole-run tests alike.
#include "edffixture.h"

#include <QtCore/QStringList>

#include <cstdint>
#include <string>

namespace edfFixture {

// A BDF (or, with `bdf` false, EDF) recording of `samples` per channel at `rate` Hz with physical
// values equal to the digital ones: one channel per label holding a fixed pattern that differs
// from channel to channel and fits the format's sample width, then a Status channel holding the
// code of each of the `events` for `pulse` samples from its second.
inline edfFixture::File statusRecording(const QStringList& labels, int rate, int samples,
                                        int events, int (*second)(int), int (*code)(int),
                                        bool bdf = true, int pulse = 5) {
  edfFixture::File f;
  f.bdf = bdf;
  const std::string low = bdf ? "-8388608" : "-32768";
  const std::string high = bdf ? "8388607" : "32767";
  const int64_t span = bdf ? 400001 : 60001;
  for (int c = 0; c < labels.size(); ++c) {
    edfFixture::Signal s{labels[c].toStdString(), rate, low, high, low, high, {}};
    for (int64_t i = 0; i < samples; ++i)
      s.digital.push_back(static_cast<int32_t>(
          ((i * (7919 + 613 * c) + (i * i * (c + 1)) % 10007) % span) - span / 2));
    f.signals.push_back(s);
  }
  edfFixture::Signal status{"Status", rate, low, high, low, high, std::vector<int32_t>(samples, 0)};
  for (int k = 0; k < events; ++k)
    for (int i = 0; i < pulse; ++i)
      status.digital[static_cast<std::size_t>(second(k) * rate + i)] = code(k);
  f.signals.push_back(status);
  return f;
}

} // namespace edfFixture

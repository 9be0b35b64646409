#pragma once
// The fields of one scored startle trial and where the trial record keeps them. The record
// (vornaData::vornaStartleTrial) holds, in this order: ten doubles (onset to response
// amplitude), two slots that copies drop (amplitude and normalised amplitude: the save stage
// sets and reads them on the same records), the onset latency, four flag bytes in StartleNumber
// (scored, invalid, zero, invalid onset) and the edited flag. Times are seconds from the start
// of the recording, levels in the unit of the EMG traces.

#include "data/datatrace.h"

#include <cmath>
#include <cstdint>

namespace QVornaDataProcessing {

enum class StartleScore : int {
  StartleOnset,
  BaselineWindowStart,
  BaselineWindowEnd,
  ResponseWindowStart,
  ResponseWindowEnd,
  BaselineAmplitude,
  ResponseThresholdLevel,
  OnsetDetectionThresholdLevel,
  ResponseLatency,
  ResponseAmplitude,
  Amplitude,
  NormalizedAmplitude,
  OnsetLatency,
  IsScored,
  IsInvalid,
  IsZero,
  IsInvalidOnset,
  IsEdited
};

// A double field (StartleOnset to OnsetLatency); 0 for a flag.
inline double startleValue(const vornaData::vornaStartleTrial& trial, StartleScore field) {
  const int f = static_cast<int>(field);
  if (f < 10)
    return trial.StartleValues[static_cast<std::size_t>(f)];
  if (field == StartleScore::Amplitude)
    return trial.StartleReservedA;
  if (field == StartleScore::NormalizedAmplitude)
    return trial.StartleReservedB;
  if (field == StartleScore::OnsetLatency)
    return trial.StartleExtra;
  return 0.0;
}

inline void setStartleValue(vornaData::vornaStartleTrial& trial, StartleScore field, double v) {
  const int f = static_cast<int>(field);
  if (f < 10)
    trial.StartleValues[static_cast<std::size_t>(f)] = v;
  else if (field == StartleScore::Amplitude)
    trial.StartleReservedA = v;
  else if (field == StartleScore::NormalizedAmplitude)
    trial.StartleReservedB = v;
  else if (field == StartleScore::OnsetLatency)
    trial.StartleExtra = v;
}

namespace detail {
// The byte of StartleNumber that holds a flag: 0 scored, 1 invalid, 2 zero, 3 invalid onset.
inline int startleFlagByte(StartleScore field) {
  return static_cast<int>(field) - static_cast<int>(StartleScore::IsScored);
}
} // namespace detail

// A flag field (IsScored to IsEdited); false for a double.
inline bool startleFlag(const vornaData::vornaStartleTrial& trial, StartleScore field) {
  if (field == StartleScore::IsEdited)
    return trial.StartleFlag;
  const int byte = detail::startleFlagByte(field);
  if (byte < 0 || byte > 3)
    return false;
  return ((static_cast<uint32_t>(trial.StartleNumber) >> (8 * byte)) & 0xffu) != 0;
}

inline void setStartleFlag(vornaData::vornaStartleTrial& trial, StartleScore field, bool on) {
  if (field == StartleScore::IsEdited) {
    trial.StartleFlag = on;
    return;
  }
  const int byte = detail::startleFlagByte(field);
  if (byte < 0 || byte > 3)
    return;
  uint32_t bits = static_cast<uint32_t>(trial.StartleNumber);
  bits &= ~(0xffu << (8 * byte));
  if (on)
    bits |= 1u << (8 * byte);
  trial.StartleNumber = static_cast<int32_t>(bits);
}

// A latency (a time in seconds, e.g. the response or onset latency) after the probe onset, in
// milliseconds, as the rows keep it and the scorer shows it. The difference of two times in
// seconds carries rounding noise (27.0000000000001 for 27): rounded at a nanosecond, far below
// any sample interval. NaN (no latency) stays NaN.
inline double startleLatencyMs(double time, double onset) {
  const double ms = (time - onset) * 1000.0;
  return std::isfinite(ms) ? std::round(ms * 1e6) / 1e6 : ms;
}

} // namespace QVornaDataProcessing

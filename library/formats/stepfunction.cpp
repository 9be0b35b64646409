// Step-function event detection: plateaus of a rounded step signal as timing-set segments.

#include "formats/stepfunction.h"

#include "core/vornadebug.h"
#include "data/debugprinters.h"

#include <cmath>
#include <limits>
#include <vector>

namespace vornaFileTypes {

vornaTimingSet FindStepFunction(arma::Col<double> signal, double samplingRate) {
  // Event length limits in seconds: no minimum, no maximum.
  const double minimumLength = 0.0 / 1000.0;
  const double maximumLength = std::numeric_limits<double>::infinity();
  const vornaIo::vornaDebug debug;

  for (double& v : signal)
    v = std::round(v); // halves away from zero

  std::vector<arma::uword> changes;
  for (arma::uword i = 0; i + 1 < signal.n_elem; ++i)
    if (signal[i + 1] != signal[i])
      changes.push_back(i);

  // A change followed by another one sample later marks a one-sample plateau: that sample
  // joins the plateau before it. Each kept change + 1 is the first sample of a new level.
  std::vector<arma::uword> bounds;
  for (std::size_t k = 0; k < changes.size(); ++k)
    if (k + 1 >= changes.size() || changes[k + 1] != changes[k] + 1)
      bounds.push_back(changes[k] + 1);

  vornaTimingSet set;
  auto& segments = set.conditions["default"];
  for (std::size_t j = 1; j < bounds.size(); ++j) {
    const double level = signal[bounds[j - 1] + 1];
    if (level == 0.0 || level == 255.0 || level == 254.0) {
      debug << "Segment ignored: " << level << "\n";
      continue;
    }
    const double endTime = static_cast<double>(bounds[j]) / samplingRate;
    const double startTime = static_cast<double>(bounds[j - 1]) / samplingRate;
    const double length = endTime - startTime;
    if (std::isnan(length) || length < minimumLength || length > maximumLength) {
      debug << "Segment excluded due to min/max duration: " << level << "\n";
      if (segments.size() != 1) {
        debug << "(double(Changes[PlatInd+1]) / SRSegment) " << endTime << "\n";
        debug << "(double(Changes[PlatInd]) / SRSegment) " << startTime << "\n";
        debug << "MinimumEventLength/1000.0 " << minimumLength << "\n";
        debug << "MaximumEventLength/1000.0 " << maximumLength << "\n";
      }
      continue;
    }
    vornaData::vornaNamedIntervalF seg;
    seg.conditionCode = static_cast<int32_t>(level);
    seg.setStart(startTime);
    seg.setEnd(endTime);
    segments.push_back(std::move(seg));
    debug << "Segment added: " << level << "\n";
  }
  debug << set; // the printer takes its own copy
  return set;
}

} // namespace vornaFileTypes

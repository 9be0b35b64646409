// Step-function event detection: plateaus of a rounded step signal as timing-set segments.

#include "formats/stepfunction.h"

#include "core/vornadebug.h"
#include "data/debugprinters.h"

#include <cmath>
#include <limits>
#include <vector>

namespace vornaFileTypes {

vornaTimingSet FindStepFunction(arma::Col<double> signal, double samplingRate,
                                StepFunctionCounts* counts) {
  // Event length limits in seconds: no minimum, no maximum.
  const double minimumLength = 0.0 / 1000.0;
  const double maximumLength = std::numeric_limits<double>::infinity();
  const vornaIo::vornaDebug debug;

  for (double& v : signal)
    v = std::round(v); // halves away from zero

  // The plateaus of constant level, in order.
  struct Plateau {
    double level;
    arma::uword first;
    arma::uword length;
  };
  std::vector<Plateau> runs;
  for (arma::uword i = 0; i < signal.n_elem; ++i)
    if (runs.empty() || signal[i] != runs.back().level)
      runs.push_back({signal[i], i, 1});
    else
      ++runs.back().length;

  // A one-sample plateau between two different levels joins the plateau before it; one that
  // goes back to the level it left is a pulse and stays, however short.
  std::vector<Plateau> plateaus;
  int glitches = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const bool inner = !plateaus.empty() && r + 1 < runs.size();
    if (inner && runs[r].length == 1 && runs[r + 1].level != plateaus.back().level) {
      ++plateaus.back().length;
      ++glitches;
      continue;
    }
    if (!plateaus.empty() && runs[r].level == plateaus.back().level)
      plateaus.back().length += runs[r].length;
    else
      plateaus.push_back(runs[r]);
  }

  vornaTimingSet set;
  auto& segments = set.conditions["default"];
  for (std::size_t j = 1; j + 1 < plateaus.size(); ++j) {
    const double level = plateaus[j].level;
    if (level == 0.0 || level == 255.0 || level == 254.0) {
      debug << "Segment ignored: " << level << "\n";
      continue;
    }
    const double endTime =
        static_cast<double>(plateaus[j].first + plateaus[j].length) / samplingRate;
    const double startTime = static_cast<double>(plateaus[j].first) / samplingRate;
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
  if (counts) {
    counts->events = static_cast<int>(segments.size());
    counts->glitches = glitches;
  }
  debug << set; // the printer takes its own copy
  return set;
}

} // namespace vornaFileTypes

#pragma once
// Lowest and highest sample of aligned blocks of the recorded samples the graphics view draws,
// kept per sample column: a window's extremes and the curve's buckets then read a few entries
// per device column instead of every sample, whatever the window's length. An edit of a trace's
// samples drops that column's levels (forget); a column whose memory, length or probed samples
// changed otherwise is levelled again on its next use.

#include <armadillo>

#include <memory>
#include <unordered_map>

class QThreadPool;

namespace QVornaMainWindow {
class EegTracePyramid;
}

namespace QVornaPlot {

class GraphicsTraceLevels {
public:
  GraphicsTraceLevels();
  ~GraphicsTraceLevels();
  GraphicsTraceLevels(const GraphicsTraceLevels&) = delete;
  GraphicsTraceLevels& operator=(const GraphicsTraceLevels&) = delete;

  // The current levels of column, built when missing or stale. Null for columns too short to
  // need them and for columns holding an infinity: the levels leave infinities out, while the
  // sample walks they stand in for let them win.
  const QVornaMainWindow::EegTracePyramid* of(const arma::vec& column);
  // Drops column's levels; the next use builds them again.
  void forget(const arma::vec& column);
  void clear();

  // The lowest and highest non-NaN sample of values[begin .. end - 1] (begin < end inside the
  // column), as a walk over the samples finds them, through levels (of the column, from of())
  // where they pay; false when every sample there is NaN.
  static bool extremes(const QVornaMainWindow::EegTracePyramid* levels, const double* values,
                       long long begin, long long end, double& lo, double& hi);

  int builds() const { return buildCount; }

private:
  struct Entry;
  std::unordered_map<const arma::vec*, std::unique_ptr<Entry>> entries;
  std::unique_ptr<QThreadPool> pool;
  int buildCount = 0;
};

} // namespace QVornaPlot

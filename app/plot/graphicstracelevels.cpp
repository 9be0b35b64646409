#include "plot/graphicstracelevels.h"

#include "views/eegtracepyramid.h"

#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace QVornaPlot {

namespace graphicslevels {

// Samples read to notice a column changed behind the edit history's back (a new recording
// copied into the same memory); edits themselves say so through forget.
constexpr int kProbes = 64;
// Spans shorter than this are walked: the level lookup would cost about as much.
constexpr long long kWalkBelow = 64;

void probe(const double* values, long long n, std::array<double, kProbes>& out) {
  for (int i = 0; i < kProbes; ++i)
    out[static_cast<size_t>(i)] = values[(n - 1) * i / (kProbes - 1)];
}

bool anyInfinite(const double* values, long long n) {
  // No early exit: the loop stays a packed compare, which beats a branch per sample.
  bool found = false;
  for (long long i = 0; i < n; ++i)
    found |= std::fabs(values[i]) == std::numeric_limits<double>::infinity();
  return found;
}

} // namespace graphicslevels

struct GraphicsTraceLevels::Entry {
  QVornaMainWindow::EegTracePyramid pyramid;
  const double* memory = nullptr;
  arma::uword length = 0;
  bool infinite = false;
  std::array<double, graphicslevels::kProbes> probes{};
};

GraphicsTraceLevels::GraphicsTraceLevels() : pool(std::make_unique<QThreadPool>()) {
  // The calling thread builds too.
  pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

GraphicsTraceLevels::~GraphicsTraceLevels() { pool->waitForDone(); }

const QVornaMainWindow::EegTracePyramid* GraphicsTraceLevels::of(const arma::vec& column) {
  const auto n = static_cast<long long>(column.n_elem);
  if (n < QVornaMainWindow::EegTracePyramid::kMinSamples)
    return nullptr;
  std::unique_ptr<Entry>& slot = entries[&column];
  if (!slot)
    slot = std::make_unique<Entry>();
  Entry& e = *slot;
  const double* values = column.memptr();
  std::array<double, graphicslevels::kProbes> now{};
  graphicslevels::probe(values, n, now);
  // Bit for bit: NaN probes compare equal to themselves.
  const bool current = e.memory == values && e.length == column.n_elem &&
                       std::memcmp(now.data(), e.probes.data(), sizeof(double) * now.size()) == 0;
  if (!current) {
    e.pyramid.build(values, n, pool.get());
    e.infinite = graphicslevels::anyInfinite(values, n);
    e.memory = values;
    e.length = column.n_elem;
    e.probes = now;
    ++buildCount;
  }
  return e.infinite ? nullptr : &e.pyramid;
}

void GraphicsTraceLevels::forget(const arma::vec& column) { entries.erase(&column); }

void GraphicsTraceLevels::clear() { entries.clear(); }

bool GraphicsTraceLevels::extremes(const QVornaMainWindow::EegTracePyramid* levels,
                                   const double* values, long long begin, long long end, double& lo,
                                   double& hi) {
  if (levels && end - begin >= graphicslevels::kWalkBelow) {
    // A curve bucket starts and ends on block edges: the entries of the coarsest level whose
    // blocks it holds whole, folded inline, rather than the general walk from both ends.
    using Pyramid = QVornaMainWindow::EegTracePyramid;
    const long long edges = begin | end;
    if ((edges & (Pyramid::blockSize(0) - 1)) == 0 && end <= levels->sampleCount()) {
      int level = 0;
      while (level + 1 < levels->levelCount() && (edges & (Pyramid::blockSize(level + 1) - 1)) == 0)
        ++level;
      const int shift = Pyramid::kBaseShift + level;
      return levels->foldBlocks(level, begin >> shift, end >> shift, lo, hi);
    }
    return levels->range(values, begin, end, lo, hi);
  }
  double l = std::numeric_limits<double>::infinity();
  double h = -l;
  for (long long i = begin; i < end; ++i) {
    const double x = values[i];
    if (x < l)
      l = x;
    if (x > h)
      h = x;
  }
  lo = l;
  hi = h;
  return l <= h;
}

} // namespace QVornaPlot

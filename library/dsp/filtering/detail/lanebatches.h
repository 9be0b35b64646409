#pragma once
// Walks the columns of a matrix in batches for the lane kernels: eight columns at a time while
// more than four are left (the second register of lanes runs in the time the first waits on its
// own recursion), then the rest as one batch of up to four.

#include "dsp/filtering/detail/lanefilter.h"

#include <armadillo>

#include <algorithm>
#include <optional>

namespace vornaMath::detail {

// Group<L> is built once per width from args and the column length, then run(cols, count) for
// each batch of count column pointers.
template <template <int> class Group, class... Args>
void filterInLaneBatches(arma::Mat<double>& x, const Args&... args) {
  if (x.n_cols == 0)
    return;
  std::optional<Group<kWideFilterLanes>> wide;
  std::optional<Group<kFilterLanes>> narrow;
  for (arma::uword c0 = 0; c0 < x.n_cols;) {
    const arma::uword left = x.n_cols - c0;
    double* cols[kWideFilterLanes];
    const int count = static_cast<int>(std::min<arma::uword>(left, kWideFilterLanes));
    for (int l = 0; l < count; ++l)
      cols[l] = x.colptr(c0 + static_cast<arma::uword>(l));
    if (left > static_cast<arma::uword>(kFilterLanes)) {
      if (!wide)
        wide.emplace(args..., x.n_rows);
      wide->run(cols, count);
    } else {
      if (!narrow)
        narrow.emplace(args..., x.n_rows);
      narrow->run(cols, count);
    }
    c0 += static_cast<arma::uword>(count);
  }
}

} // namespace vornaMath::detail

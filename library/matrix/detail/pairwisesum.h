#pragma once
// Sums in armadillo's accumulation order: one running sum over the even positions, one over the
// odd positions, added at the end. Reductions that must round like armadillo's use it.

namespace vornaMatrix::detail {

template <typename T> T pairwiseSum(const T* p, int n) {
  T even = T(0), odd = T(0);
  int i = 0;
  for (; i + 1 < n; i += 2) {
    even += p[i];
    odd += p[i + 1];
  }
  if (i < n)
    even += p[i];
  return even + odd;
}

} // namespace vornaMatrix::detail

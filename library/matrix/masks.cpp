// Truth values (any, all) and negation of masks.
#include "matrix/masks.h"

#include <algorithm>

namespace vornaMatrix {
namespace {

using Mask = unsigned long long;

bool anyOne(const Mask* p, arma::uword n) {
  return std::any_of(p, p + n, [](Mask v) { return v == 1; });
}

bool noZero(const Mask* p, arma::uword n) {
  return std::none_of(p, p + n, [](Mask v) { return v == 0; });
}

template <class M> M negated(const M& mask) {
  M out(arma::size(mask), arma::fill::zeros);
  for (arma::uword i = 0; i < mask.n_elem; ++i)
    if (mask[i] == 0)
      out[i] = 1;
  return out;
}

template <std::size_t N> bool anyTrue(const boost::multi_array<bool, N>& mask) {
  const bool* p = mask.data();
  return std::find(p, p + mask.num_elements(), true) != p + mask.num_elements();
}

template <std::size_t N> bool allTrue(const boost::multi_array<bool, N>& mask) {
  const bool* p = mask.data();
  return std::find(p, p + mask.num_elements(), false) == p + mask.num_elements();
}

} // namespace

bool any(const Vector_b& mask) { return anyOne(mask.memptr(), mask.n_elem); }
bool any(const Matrix_b& mask) { return anyOne(mask.memptr(), mask.n_elem); }
bool all(const Vector_b& mask) { return noZero(mask.memptr(), mask.n_elem); }
bool all(const Matrix_b& mask) { return noZero(mask.memptr(), mask.n_elem); }

bool any(const boost::multi_array<bool, 3>& mask) { return anyTrue(mask); }
bool any(const boost::multi_array<bool, 4>& mask) { return anyTrue(mask); }
bool all(const boost::multi_array<bool, 3>& mask) { return allTrue(mask); }
bool all(const boost::multi_array<bool, 4>& mask) { return allTrue(mask); }

Vector_b Not(const Vector_b& mask) { return negated(mask); }
Matrix_b Not(const Matrix_b& mask) { return negated(mask); }

} // namespace vornaMatrix

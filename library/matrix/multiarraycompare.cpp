// Element-wise tests of 3-D and 4-D double arrays into bool masks.
#include "matrix/multiarraycompare.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Walks mask and source together by index, first index innermost, so that the pairing holds
// whatever storage order each was built with.
template <std::size_t N, class Test>
void markEach(boost::multi_array<bool, N>* mask, const boost::multi_array<double, N>& a,
              Test test) {
  // Slots past N keep extent 1 and stride 0, so for a 3-D array the l loop runs once and adds no
  // offset, and one loop nest serves both ranks.
  std::array<long long, 4> e{1, 1, 1, 1}, sa{0, 0, 0, 0}, sm{0, 0, 0, 0};
  boost::array<long long, N> extents{};
  for (std::size_t d = 0; d < N; ++d)
    extents[d] = static_cast<long long>(a.shape()[d]);
  // Resizing can replace the mask's storage and strides, so both are read only after this call.
  mask->resize(extents);

  const double* src = a.origin();
  bool* dst = mask->origin();
  for (std::size_t d = 0; d < N; ++d) {
    e[d] = extents[d];
    sa[d] = a.strides()[d];
    sm[d] = mask->strides()[d];
    // origin() addresses index 0 in every dimension, which is not the first element when a base
    // differs from 0. With base 1 and stride 4 the pointer moves on by 4, after which loop index 0
    // means the first element.
    src += a.index_bases()[d] * a.strides()[d];
    dst += mask->index_bases()[d] * mask->strides()[d];
  }
  // An extent of 0 means the test is not called at all, matching the empty mask.
  for (long long l = 0; l < e[3]; ++l)
    for (long long k = 0; k < e[2]; ++k)
      for (long long j = 0; j < e[1]; ++j) {
        const double* from = src + j * sa[1] + k * sa[2] + l * sa[3];
        bool* to = dst + j * sm[1] + k * sm[2] + l * sm[3];
        for (long long i = 0; i < e[0]; ++i)
          to[i * sm[0]] = test(from[i * sa[0]]);
      }
}

} // namespace

// Exact comparison without tolerance: 0.1 + 0.2 does not match 0.3, while -0.0 matches 0.0.
void eq(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a, const double& x) {
  markEach(mask, a, [x](double v) { return v == x; });
}

void lt(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a, const double& x) {
  markEach(mask, a, [x](double v) { return v < x; });
}

// Not the complement of lt: where the element or x is NaN, both masks are false.
void goet(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a, const double& x) {
  markEach(mask, a, [x](double v) { return v >= x; });
}

void gt(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a, const double& x) {
  markEach(mask, a, [x](double v) { return v > x; });
}

void eq(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a, const double& x) {
  markEach(mask, a, [x](double v) { return v == x; });
}

void lt(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a, const double& x) {
  markEach(mask, a, [x](double v) { return v < x; });
}

void goet(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a, const double& x) {
  markEach(mask, a, [x](double v) { return v >= x; });
}

void gt(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a, const double& x) {
  markEach(mask, a, [x](double v) { return v > x; });
}

namespace vornaMath {

void vornaIsNan(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a) {
  markEach(mask, a, [](double v) { return std::isnan(v); });
}

void vornaIsNan(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a) {
  markEach(mask, a, [](double v) { return std::isnan(v); });
}

// To pick out the infinities alone, combine this mask with the negation of the one from
// vornaIsNan.
void vornaIsInf(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a) {
  markEach(mask, a, [](double v) { return !std::isfinite(v); });
}

void vornaIsInf(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a) {
  markEach(mask, a, [](double v) { return !std::isfinite(v); });
}

} // namespace vornaMath

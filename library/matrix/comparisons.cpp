// Comparison operators into 0/1 masks, the logic combining masks, and counting.
#include "matrix/comparisons.h"

#include "matrix/detail/elementwise.h"

#include <cmath>

using vornaMatrix::detail::mapEach;
using vornaMatrix::detail::zip;

namespace {

using u64 = unsigned long long;
using cplx = std::complex<double>;

// Each of these lambdas takes its element type from the call, so one object serves double, float
// and int, and the bool it returns becomes 0 or 1 when stored in a mask. None of the ordered tests
// may be rewritten as the negation of another: for a NaN both x < y and x >= y are false, so !(x <
// y) would turn a 0 into a 1.
constexpr auto isGreater = [](auto x, auto y) { return x > y; };
constexpr auto isGreaterEqual = [](auto x, auto y) { return x >= y; };
constexpr auto isLess = [](auto x, auto y) { return x < y; };
constexpr auto isLessEqual = [](auto x, auto y) { return x <= y; };
constexpr auto isEqual = [](auto x, auto y) { return x == y; };
constexpr auto isUnequal = [](auto x, auto y) { return x != y; };
// Part by part, so a NaN in any part makes the values unequal.
constexpr auto isEqualComplex = [](const cplx& x, const cplx& y) {
  // A single differing part decides: 1+2i against 1+3i is unequal although the real parts match.
  // Since -0.0 == 0.0, the sign of a zero does not count.
  return x.real() == y.real() && x.imag() == y.imag();
};
constexpr auto isUnequalComplex = [](const cplx& x, const cplx& y) {
  // Negating the whole equality keeps the two masks exact complements. A value with a NaN part
  // compared with itself is not equal, so this yields 1, in line with the real !=.
  return !isEqualComplex(x, y);
};

// mask(i) = op(a(i), s) with the scalar on the right.
template <typename Out, typename T, typename Op> Out against(const arma::Mat<T>& a, T s, Op op) {
  // T is deduced from both the container and the scalar, so callers must pass a scalar of exactly
  // the element type; the public overloads guarantee that through their signatures. The lambda
  // holds its own copies of s and op.
  return mapEach<Out>(a, [s, op](const T& x) { return op(x, s); });
}

// Column-major visit; the right element is read only where the left one leaves the outcome open.
template <typename Out> Out combine(const arma::Mat<u64>& a, const arma::Mat<u64>& b, bool isAnd) {
  // set_size leaves the elements uninitialised, which is fine because the loops below write each
  // one. An empty a gives an empty mask without b being looked at.
  Out r;
  r.set_size(a.n_rows, a.n_cols);
  for (arma::uword j = 0; j < a.n_cols; ++j) {
    for (arma::uword i = 0; i < a.n_rows; ++i) {
      const bool left = a.at(i, j) != 0;
      bool value = left;
      // This one test covers both operators, because the outcome is open exactly when left equals
      // isAnd. With a = {1, 0} and b = {5}, && reads only b(0) and gives {1, 0}, while || needs
      // the absent b(1) and throws.
      if (left == isAnd) {
        // at() does no bounds check in armadillo, so this test has to come before the read of b.
        if (i >= b.n_rows || j >= b.n_cols)
          vornaMatrix::detail::throwIndexOutOfBounds();
        value = b.at(i, j) != 0;
      }
      // The result is normalised to 0 or 1 even where an input mask holds 3. That matters to the
      // matrix form of sum_b, which adds raw element values.
      r.at(i, j) = value ? 1 : 0;
    }
  }
  return r;
}

} // namespace

// zip receives the left operand first and takes the mask's shape from it, so a > b and b < a are
// interchangeable only for equal shapes. A 3-element a against a 5-element b gives three flags;
// with the operands swapped the call throws.
Vector_b operator>(const Vector_d& a, const Vector_d& b) { return zip<Vector_b>(a, b, isGreater); }
Vector_b operator>(const Vector_f& a, const Vector_f& b) { return zip<Vector_b>(a, b, isGreater); }
Matrix_b operator>(const Matrix_d& a, const Matrix_d& b) { return zip<Matrix_b>(a, b, isGreater); }
Matrix_b operator>(const Matrix_f& a, const Matrix_f& b) { return zip<Matrix_b>(a, b, isGreater); }
Vector_b operator>=(const Vector_d& a, const Vector_d& b) {
  return zip<Vector_b>(a, b, isGreaterEqual);
}
Vector_b operator>=(const Vector_f& a, const Vector_f& b) {
  return zip<Vector_b>(a, b, isGreaterEqual);
}
Matrix_b operator>=(const Matrix_d& a, const Matrix_d& b) {
  return zip<Matrix_b>(a, b, isGreaterEqual);
}
Matrix_b operator>=(const Matrix_f& a, const Matrix_f& b) {
  return zip<Matrix_b>(a, b, isGreaterEqual);
}
Vector_b operator<(const Vector_d& a, const Vector_d& b) { return zip<Vector_b>(a, b, isLess); }
Vector_b operator<(const Vector_f& a, const Vector_f& b) { return zip<Vector_b>(a, b, isLess); }
Matrix_b operator<(const Matrix_d& a, const Matrix_d& b) { return zip<Matrix_b>(a, b, isLess); }
Matrix_b operator<(const Matrix_f& a, const Matrix_f& b) { return zip<Matrix_b>(a, b, isLess); }
Vector_b operator==(const Vector_d& a, const Vector_d& b) { return zip<Vector_b>(a, b, isEqual); }
Vector_b operator==(const Vector_f& a, const Vector_f& b) { return zip<Vector_b>(a, b, isEqual); }
// std::complex has no ordering, so complex containers get equality tests but no <, > or their
// variants.
Vector_b operator==(const Vector_c& a, const Vector_c& b) {
  return zip<Vector_b>(a, b, isEqualComplex);
}
Matrix_b operator==(const Matrix_d& a, const Matrix_d& b) { return zip<Matrix_b>(a, b, isEqual); }
Matrix_b operator==(const Matrix_f& a, const Matrix_f& b) { return zip<Matrix_b>(a, b, isEqual); }
Matrix_b operator==(const Matrix_c& a, const Matrix_c& b) {
  return zip<Matrix_b>(a, b, isEqualComplex);
}
// Comparing a container with itself gives 1 exactly at its NaN elements.
Vector_b operator!=(const Vector_d& a, const Vector_d& b) { return zip<Vector_b>(a, b, isUnequal); }
Vector_b operator!=(const Vector_f& a, const Vector_f& b) { return zip<Vector_b>(a, b, isUnequal); }
Matrix_b operator!=(const Matrix_d& a, const Matrix_d& b) { return zip<Matrix_b>(a, b, isUnequal); }
Matrix_b operator!=(const Matrix_f& a, const Matrix_f& b) { return zip<Matrix_b>(a, b, isUnequal); }

// In the scalar forms a NaN element drops out of the ordered tests: {1, NaN, 3} > 2 gives {0, 0,
// 1}. A NaN scalar gives an all-zero mask.
Vector_b operator>(const Vector_d& a, const double& s) {
  return against<Vector_b>(a, s, isGreater);
}
Vector_b operator>(const Vector_f& a, const float& s) { return against<Vector_b>(a, s, isGreater); }
Vector_b operator>(const Vector_i& a, const int& s) { return against<Vector_b>(a, s, isGreater); }
Matrix_b operator>(const Matrix_d& a, const double& s) {
  return against<Matrix_b>(a, s, isGreater);
}
Matrix_b operator>(const Matrix_f& a, const float& s) { return against<Matrix_b>(a, s, isGreater); }
Vector_b operator>=(const Vector_d& a, const double& s) {
  return against<Vector_b>(a, s, isGreaterEqual);
}
Vector_b operator>=(const Vector_f& a, const float& s) {
  return against<Vector_b>(a, s, isGreaterEqual);
}
Matrix_b operator>=(const Matrix_d& a, const double& s) {
  return against<Matrix_b>(a, s, isGreaterEqual);
}
Matrix_b operator>=(const Matrix_f& a, const float& s) {
  return against<Matrix_b>(a, s, isGreaterEqual);
}
Vector_b operator<(const Vector_d& a, const double& s) { return against<Vector_b>(a, s, isLess); }
Vector_b operator<(const Vector_f& a, const float& s) { return against<Vector_b>(a, s, isLess); }
// The scalar is an int, so a double argument is truncated before the comparison: for an element 2,
// a < 2.5 becomes 2 < 2 and yields 0.
Vector_b operator<(const Vector_i& a, const int& s) { return against<Vector_b>(a, s, isLess); }
Matrix_b operator<(const Matrix_d& a, const double& s) { return against<Matrix_b>(a, s, isLess); }
Matrix_b operator<(const Matrix_f& a, const float& s) { return against<Matrix_b>(a, s, isLess); }
Matrix_b lt(const Matrix_d& a, const double& s) { return against<Matrix_b>(a, s, isLess); }
Vector_b operator<=(const Vector_d& a, const double& s) {
  return against<Vector_b>(a, s, isLessEqual);
}
Vector_b operator<=(const Vector_f& a, const float& s) {
  return against<Vector_b>(a, s, isLessEqual);
}
Matrix_b operator<=(const Matrix_d& a, const double& s) {
  return against<Matrix_b>(a, s, isLessEqual);
}
Matrix_b operator<=(const Matrix_f& a, const float& s) {
  return against<Matrix_b>(a, s, isLessEqual);
}
Vector_b operator==(const Vector_d& a, const double& s) { return against<Vector_b>(a, s, isEqual); }
// A double argument is rounded to float on the way in, so an element stored as 0.1f does equal the
// scalar 0.1 here, which it would not if the comparison were made in double.
Vector_b operator==(const Vector_f& a, const float& s) { return against<Vector_b>(a, s, isEqual); }
Vector_b operator==(const Vector_c& a, const cplx& s) {
  return against<Vector_b>(a, s, isEqualComplex);
}
Matrix_b operator==(const Matrix_d& a, const double& s) { return against<Matrix_b>(a, s, isEqual); }
Matrix_b operator==(const Matrix_f& a, const float& s) { return against<Matrix_b>(a, s, isEqual); }
Matrix_b operator==(const Matrix_c& a, const cplx& s) {
  return against<Matrix_b>(a, s, isEqualComplex);
}
Vector_b operator!=(const Vector_d& a, const double& s) {
  return against<Vector_b>(a, s, isUnequal);
}
Vector_b operator!=(const Vector_f& a, const float& s) {
  return against<Vector_b>(a, s, isUnequal);
}
Vector_b operator!=(const Vector_c& a, const cplx& s) {
  return against<Vector_b>(a, s, isUnequalComplex);
}
Matrix_b operator!=(const Matrix_d& a, const double& s) {
  return against<Matrix_b>(a, s, isUnequal);
}
Matrix_b operator!=(const Matrix_f& a, const float& s) {
  return against<Matrix_b>(a, s, isUnequal);
}
Matrix_b operator!=(const Matrix_c& a, const cplx& s) {
  return against<Matrix_b>(a, s, isUnequalComplex);
}

// Truncation works toward zero on both sides: -2.9 matches elements equal to -2, and -0.5 becomes
// -0.0, which matches 0. A scalar such as 3e9 stays 3e9 and simply finds no equal int.
Vector_b operator==(const std::vector<int>& v, const double& s) {
  // Comparing in double against the truncated scalar needs no int conversion of s, which is
  // undefined for NaN and out-of-range values; every int is exact in double.
  const double t = std::trunc(s);
  // The elements start uninitialised; the loop covers the same length and sets each of them. An
  // empty v gives an empty mask.
  Vector_b r(v.size(), arma::fill::none);
  for (std::size_t i = 0; i < v.size(); ++i)
    r[i] = static_cast<double>(v[i]) == t ? 1 : 0;
  return r;
}

// Testing against zero rather than flipping a bit keeps this right for masks with elements other
// than 0 and 1: !3 is 0, and applying ! twice turns 3 into 1.
Vector_b operator!(const Vector_b& a) {
  return mapEach<Vector_b>(a, [](u64 x) { return x == 0 ? 1 : 0; });
}
Matrix_b operator!(const Matrix_b& a) {
  return mapEach<Matrix_b>(a, [](u64 x) { return x == 0 ? 1 : 0; });
}
// As with any overloaded && or ||, both operand expressions are fully evaluated before the call;
// only the element reads inside combine are conditional. A left mask therefore cannot guard the
// computation of the right one.
Vector_b operator&&(const Vector_b& a, const Vector_b& b) { return combine<Vector_b>(a, b, true); }
Matrix_b operator&&(const Matrix_b& a, const Matrix_b& b) { return combine<Matrix_b>(a, b, true); }
Vector_b operator||(const Vector_b& a, const Vector_b& b) { return combine<Vector_b>(a, b, false); }
Matrix_b operator||(const Matrix_b& a, const Matrix_b& b) { return combine<Matrix_b>(a, b, false); }

namespace vornaMatrix {

// This overload counts nonzero elements, whereas the matrix one below adds values: for a column
// holding 3 and 0 this gives 1 and the column sum there gives 3.
double sum_b(const Vector_d& v) {
  arma::uword count = 0;
  for (const double x : v)
    if (x != 0.0)
      ++count;
  return static_cast<double>(count);
}

Vector_d sum_b(const Matrix_b& m, int dim) {
  // For the rows {1, 0, 1} and {1, 1, 0}, dim 1 gives {2, 1, 1} and any other value, 0 included,
  // gives {2, 2}.
  if (dim == 1) {
    Vector_d r(m.n_cols, arma::fill::none);
    for (arma::uword j = 0; j < m.n_cols; ++j) {
      // Adding in unsigned 64-bit integers keeps the total exact unless it wraps at 2^64; rounding
      // can occur only in the final conversion to double, for totals above 2^53.
      u64 total = 0;
      const u64* col = m.colptr(j);
      for (arma::uword i = 0; i < m.n_rows; ++i)
        total += col[i];
      r[j] = static_cast<double>(total);
    }
    return r;
  }
  // Row sums accumulated column by column to keep the walk in storage order.
  std::vector<u64> totals(m.n_rows, 0);
  // The totals start at zero, so a matrix with rows but no columns yields one 0 per row, not an
  // empty result.
  for (arma::uword j = 0; j < m.n_cols; ++j) {
    const u64* col = m.colptr(j);
    for (arma::uword i = 0; i < m.n_rows; ++i)
      totals[i] += col[i];
  }
  Vector_d r(m.n_rows, arma::fill::none);
  for (arma::uword i = 0; i < m.n_rows; ++i)
    r[i] = static_cast<double>(totals[i]);
  return r;
}

} // namespace vornaMatrix

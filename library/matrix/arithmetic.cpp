// Element-wise arithmetic of real columns and matrices with each other and with scalars.
#include "matrix/arithmetic.h"

#include "matrix/detail/elementwise.h"

#include <cmath>

using vornaMatrix::detail::mapEach;
using vornaMatrix::detail::zip;

namespace {

// The auto parameters let one functor serve both the double and the float overloads below: two
// floats give a float result, two doubles a double.
constexpr auto multiply = [](auto x, auto y) { return x * y; };
constexpr auto divide = [](auto x, auto y) { return x / y; };

// The product is rounded on its own before the subtraction (no fused multiply-add), so the
// result is exactly that of the three-step formula in the element type.
template <typename T> T flooredRemainder(T x, T y) {
  // Floor rounds towards minus infinity, which ties the sign of a nonzero result to y. For x = -7
  // and y = 3 the quotient -2.33 becomes -3, p is -9 and the result 2; truncation would give -2
  // and the result -1.
  const T q = std::floor(x / y);
  // The NaN cases arise here: a zero y with a nonzero x makes q infinite and infinity * 0 is NaN,
  // while an infinite y with a finite x makes q zero and 0 * infinity is NaN as well.
  const T p = q * y;
  return x - p;
}

// Two's-complement wrap instead of signed overflow.
int wrappingAdd(int x, int y) {
  // Unsigned addition is defined modulo 2^n, so the sum has to be formed before the cast back.
  // With a 32-bit int, 2147483647 + 1 becomes 2147483648 unsigned and returns as -2147483648.
  return static_cast<int>(static_cast<unsigned>(x) + static_cast<unsigned>(y));
}
// Operand order matters, as callers use both x - s and s - x. With a 32-bit int, -2147483648 - 1
// wraps to 2147483647.
int wrappingSub(int x, int y) {
  return static_cast<int>(static_cast<unsigned>(x) - static_cast<unsigned>(y));
}

template <typename Op> Vector_i shiftedColumn(const Vector_i& a, Op op) {
  return mapEach<Vector_i>(a, op);
}

// Works on its own copy, so the caller's list keeps its values although the operators take it by
// non-const reference. An empty list gives an empty result.
template <typename Op> std::vector<int> shiftedList(const std::vector<int>& v, Op op) {
  std::vector<int> r(v);
  for (int& x : r)
    x = op(x);
  return r;
}

} // namespace

namespace vornaMatrix {

// Products pair elements by position and are never matrix products: {1, 2} with {3, 4} gives {3,
// 8}.
Vector_d times_d(const Vector_d& a, const Vector_d& b) { return zip<Vector_d>(a, b, multiply); }
Matrix_d times_d(const Matrix_d& a, const Matrix_d& b) { return zip<Matrix_d>(a, b, multiply); }
Vector_f times_f(const Vector_f& a, const Vector_f& b) { return zip<Vector_f>(a, b, multiply); }
Matrix_f times_f(const Matrix_f& a, const Matrix_f& b) { return zip<Matrix_f>(a, b, multiply); }
// The first operand is the numerator: {1, 0} over {0, 0} gives infinity and NaN.
Vector_d scalardivide_d(const Vector_d& a, const Vector_d& b) {
  return zip<Vector_d>(a, b, divide);
}
Matrix_d scalardivide_d(const Matrix_d& a, const Matrix_d& b) {
  return zip<Matrix_d>(a, b, divide);
}
Vector_f scalardivide_f(const Vector_f& a, const Vector_f& b) {
  return zip<Vector_f>(a, b, divide);
}

Vector_d times_d(const Vector_d& a, const double& s) {
  return mapEach<Vector_d>(a, [s](double x) { return x * s; });
}
// Swapping the arguments is harmless because the product does not depend on operand order; the
// quotients below need a separate body for each order.
Vector_d times_d(const double& s, const Vector_d& a) { return times_d(a, s); }
Matrix_d times_d(const Matrix_d& a, const double& s) {
  return mapEach<Matrix_d>(a, [s](double x) { return x * s; });
}
Matrix_d times_d(const double& s, const Matrix_d& a) { return times_d(a, s); }

Vector_d scalardivide_d(const Vector_d& a, const double& s) {
  return mapEach<Vector_d>(a, [s](double x) { return x / s; });
}
// The scalar is the numerator: s = 6 with {2, 3} gives {3, 2}.
Vector_d scalardivide_d(const double& s, const Vector_d& a) {
  return mapEach<Vector_d>(a, [s](double x) { return s / x; });
}
Matrix_d scalardivide_d(const Matrix_d& a, const double& s) {
  return mapEach<Matrix_d>(a, [s](double x) { return x / s; });
}
Matrix_d scalardivide_d(const double& s, const Matrix_d& a) {
  return mapEach<Matrix_d>(a, [s](double x) { return s / x; });
}
Vector_f scalardivide_f(const Vector_f& a, const float& s) {
  return mapEach<Vector_f>(a, [s](float x) { return x / s; });
}
Matrix_f scalardivide_f(const Matrix_f& a, const float& s) {
  return mapEach<Matrix_f>(a, [s](float x) { return x / s; });
}

// Takes a const list, which the list operators at the end do not accept, and wraps on overflow
// just as they do.
std::vector<int> cppspplus(const std::vector<int>& v, const int& s) {
  std::vector<int> r;
  r.reserve(v.size());
  for (const int x : v)
    r.push_back(wrappingAdd(x, s));
  return r;
}

} // namespace vornaMatrix

Vector_d operator*(const double& s, const Vector_d& a) { return vornaMatrix::times_d(a, s); }
Matrix_d operator*(const double& s, const Matrix_d& a) { return vornaMatrix::times_d(a, s); }
// The scalar must stay the first argument, since that order selects the s / x overload; swapped,
// the call would still compile but return x / s.
Vector_d operator/(const double& s, const Vector_d& a) { return vornaMatrix::scalardivide_d(s, a); }
Matrix_d operator/(const double& s, const Matrix_d& a) { return vornaMatrix::scalardivide_d(s, a); }
Vector_d operator+(const Vector_d& a, const double& s) {
  return mapEach<Vector_d>(a, [s](double x) { return x + s; });
}
Vector_d operator+(const double& s, const Vector_d& a) {
  return mapEach<Vector_d>(a, [s](double x) { return s + x; });
}
Matrix_d operator+(const Matrix_d& a, const double& s) {
  return mapEach<Matrix_d>(a, [s](double x) { return x + s; });
}
Vector_d operator-(const Vector_d& a, const double& s) {
  return mapEach<Vector_d>(a, [s](double x) { return x - s; });
}
// Each element is subtracted from the scalar: s = 3 with {1, 4} gives {2, -1}.
Vector_d operator-(const double& s, const Vector_d& a) {
  return mapEach<Vector_d>(a, [s](double x) { return s - x; });
}
Matrix_d operator-(const Matrix_d& a, const double& s) {
  return mapEach<Matrix_d>(a, [s](double x) { return x - s; });
}

Vector_f operator*(const float& s, const Vector_f& a) {
  return mapEach<Vector_f>(a, [s](float x) { return s * x; });
}
Vector_f operator/(const float& s, const Vector_f& a) {
  return mapEach<Vector_f>(a, [s](float x) { return s / x; });
}
Vector_f operator+(const Vector_f& a, const float& s) {
  return mapEach<Vector_f>(a, [s](float x) { return x + s; });
}
Vector_f operator+(const float& s, const Vector_f& a) {
  return mapEach<Vector_f>(a, [s](float x) { return s + x; });
}
Vector_f operator-(const Vector_f& a, const float& s) {
  return mapEach<Vector_f>(a, [s](float x) { return x - s; });
}
Vector_f operator-(const float& s, const Vector_f& a) {
  return mapEach<Vector_f>(a, [s](float x) { return s - x; });
}

Vector_d operator%(const Vector_d& a, const double& s) {
  return mapEach<Vector_d>(a, [s](double x) { return flooredRemainder(x, s); });
}
// Here the elements are the divisors, so the sign can change from one element to the next: s = 7
// with {3, -3} gives {1, -2}, and a zero element gives NaN at its own position only.
Vector_d operator%(const double& s, const Vector_d& a) {
  return mapEach<Vector_d>(a, [s](double x) { return flooredRemainder(s, x); });
}
// Element and scalar must both be float, since flooredRemainder deduces a single type T from its
// two arguments; the quotient is therefore floored in single precision.
Vector_f operator%(const Vector_f& a, const float& s) {
  return mapEach<Vector_f>(a, [s](float x) { return flooredRemainder(x, s); });
}
Vector_f operator%(const float& s, const Vector_f& a) {
  return mapEach<Vector_f>(a, [s](float x) { return flooredRemainder(s, x); });
}

Vector_i operator+(Vector_i& a, const int& s) {
  return shiftedColumn(a, [s](int x) { return wrappingAdd(x, s); });
}
// Forwards to the overload above; wrapped addition gives the same value in either order.
Vector_i operator+(const int& s, Vector_i& a) { return a + s; }
Vector_i operator-(Vector_i& a, const int& s) {
  return shiftedColumn(a, [s](int x) { return wrappingSub(x, s); });
}
// Cannot forward to the column-first overload, as the order decides the sign: s = 5 with {1, 7}
// gives {4, -2}.
Vector_i operator-(const int& s, Vector_i& a) {
  return shiftedColumn(a, [s](int x) { return wrappingSub(s, x); });
}

std::vector<int> operator+(std::vector<int>& v, const int& s) {
  return shiftedList(v, [s](int x) { return wrappingAdd(x, s); });
}
std::vector<int> operator+(const int& s, std::vector<int>& v) { return v + s; }
std::vector<int> operator-(std::vector<int>& v, const int& s) {
  return shiftedList(v, [s](int x) { return wrappingSub(x, s); });
}
// Reverses the list around the scalar in value, not in position: s = 10 with {3, 12} gives {7,
// -2}, with the element order kept.
std::vector<int> operator-(const int& s, std::vector<int>& v) {
  return shiftedList(v, [s](int x) { return wrappingSub(s, x); });
}

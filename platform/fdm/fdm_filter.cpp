// The direct-form II transposed filter kernels, real and complex, forward and reverse.
#include "fdm/fdm.h"

#include <complex>
#include <cstddef>
#include <vector>

namespace {

using cplx = std::complex<double>;

// One pass of the transposed direct form II over n samples. The order is a template argument
// for the common small orders so that the state and the coefficients live in registers; Order
// < 0 selects the general loop for any order.
template <typename T, bool Fir, int Order>
[[gnu::always_inline]] inline void runFixed(const T* xp, T* yp, std::ptrdiff_t step, long n,
                                            const T* a, const T* b, T* z) {
  constexpr int m = Order;
  T bb[m + 1];
  T aa[m + 1];
  T s[m + 1];
  for (int i = 0; i <= m; ++i) {
    bb[i] = b[i];
    aa[i] = Fir ? T(0) : a[i];
    s[i] = i < m ? z[i] : T(0);
  }
  for (long k = 0; k < n; ++k) {
    const T xk = *xp;
    const T yk = bb[0] * xk + s[0];
    for (int i = 0; i < m; ++i) {
      if constexpr (Fir)
        s[i] = bb[i + 1] * xk + s[i + 1];
      else
        s[i] = bb[i + 1] * xk + s[i + 1] - aa[i + 1] * yk;
    }
    *yp = yk;
    xp += step;
    yp += step;
  }
  for (int i = 0; i < m; ++i)
    z[i] = s[i];
}

template <typename T, bool Fir>
[[gnu::always_inline]] inline void runGeneral(const T* xp, T* yp, std::ptrdiff_t step, long n,
                                              const T* a, const T* b, T* z, int m) {
  std::vector<T> s(z, z + m);
  s.push_back(T(0));
  for (long k = 0; k < n; ++k) {
    const T xk = *xp;
    const T yk = b[0] * xk + s[0];
    if constexpr (Fir) {
      for (int i = 0; i < m; ++i)
        s[i] = b[i + 1] * xk + s[i + 1];
    } else {
      for (int i = 0; i < m; ++i)
        s[i] = b[i + 1] * xk + s[i + 1] - a[i + 1] * yk;
    }
    *yp = yk;
    xp += step;
    yp += step;
  }
  for (int i = 0; i < m; ++i)
    z[i] = s[i];
}

template <typename T, bool Fir, int... Orders>
[[gnu::always_inline]] inline bool dispatch(std::integer_sequence<int, Orders...>, int order,
                                            const T* xp, T* yp, std::ptrdiff_t step, long n,
                                            const T* a, const T* b, T* z) {
  return ((order == Orders ? (runFixed<T, Fir, Orders>(xp, yp, step, n, a, b, z), true) : false) ||
          ...);
}

template <typename T, bool Fir, bool Reverse>
[[gnu::always_inline]] inline int filter(const T* x, int n, int inc, const T* a, const T* b,
                                         int order, T* z, T* y) {
  if (n < 0 || order < 0 || inc < 1)
    return -1;
  if (n == 0)
    return 0;
  if (!x || !y || !b || (!Fir && !a) || (order > 0 && !z))
    return -1;
  const std::ptrdiff_t step = Reverse ? -static_cast<std::ptrdiff_t>(inc) : inc;
  const std::ptrdiff_t first = Reverse ? static_cast<std::ptrdiff_t>(n - 1) * inc : 0;
  const T* xp = x + first;
  T* yp = y + first;
  if (!dispatch<T, Fir>(std::make_integer_sequence<int, 17>{}, order, xp, yp, step, n, a, b, z))
    runGeneral<T, Fir>(xp, yp, step, n, a, b, z, order);
  return 0;
}

const cplx* asComplex(const double* p) { return reinterpret_cast<const cplx*>(p); }
cplx* asComplex(double* p) { return reinterpret_cast<cplx*>(p); }

template <bool Fir, bool Reverse>
int cfilter(const double* x, int n, int inc, const double* a, const double* b, int order, double* z,
            double* y) {
  return filter<cplx, Fir, Reverse>(asComplex(x), n, inc, asComplex(a), asComplex(b), order,
                                    asComplex(z), asComplex(y));
}

} // namespace

// The real kernels are also built for AVX2: the three-operand forms spare the register copies
// and coefficient reloads that a recursion of order 8 needs in SSE2, which bound the step there.
// AVX2 brings no fused multiply-add, and the file is compiled without contraction, so both
// builds round every step alike. The clones are file-local, behind the exported names: some
// compilers give a cloned function's dispatcher a name of its own.
namespace {

#define VORNA_FDM_CLONED __attribute__((target_clones("avx2", "default")))

VORNA_FDM_CLONED int realFilter(const double* x, int n, int inc, const double* a, const double* b,
                                int order, double* z, double* y) {
  return filter<double, false, false>(x, n, inc, a, b, order, z, y);
}

VORNA_FDM_CLONED int realFilterReverse(const double* x, int n, int inc, const double* a,
                                       const double* b, int order, double* z, double* y) {
  return filter<double, false, true>(x, n, inc, a, b, order, z, y);
}

VORNA_FDM_CLONED int realFir(const double* x, int n, int inc, const double* b, int order, double* z,
                             double* y) {
  return filter<double, true, false>(x, n, inc, nullptr, b, order, z, y);
}

VORNA_FDM_CLONED int realFirReverse(const double* x, int n, int inc, const double* b, int order,
                                    double* z, double* y) {
  return filter<double, true, true>(x, n, inc, nullptr, b, order, z, y);
}

} // namespace

int fdm_filterx(const double* x, int n, int inc, const double* a, const double* b, int order,
                double* z, double* y) {
  return realFilter(x, n, inc, a, b, order, z, y);
}

int fdm_filterxr(const double* x, int n, int inc, const double* a, const double* b, int order,
                 double* z, double* y) {
  return realFilterReverse(x, n, inc, a, b, order, z, y);
}

int fdm_filterxfir(const double* x, int n, int inc, const double* b, int order, double* z,
                   double* y, int /*option*/) {
  return realFir(x, n, inc, b, order, z, y);
}

int fdm_filterxrfir(const double* x, int n, int inc, const double* b, int order, double* z,
                    double* y, int /*option*/) {
  return realFirReverse(x, n, inc, b, order, z, y);
}

int fdm_cfilterx(const double* x, int n, int inc, const double* a, const double* b, int order,
                 double* z, double* y) {
  return cfilter<false, false>(x, n, inc, a, b, order, z, y);
}

int fdm_cfilterxr(const double* x, int n, int inc, const double* a, const double* b, int order,
                  double* z, double* y) {
  return cfilter<false, true>(x, n, inc, a, b, order, z, y);
}

int fdm_cfilterxfir(const double* x, int n, int inc, const double* b, int order, double* z,
                    double* y, int /*option*/) {
  return cfilter<true, false>(x, n, inc, nullptr, b, order, z, y);
}

int fdm_cfilterxrfir(const double* x, int n, int inc, const double* b, int order, double* z,
                     double* y, int /*option*/) {
  return cfilter<true, true>(x, n, inc, nullptr, b, order, z, y);
}

// NaN and finiteness tests of doubles and complex values, singly and element-wise.
#include "stats/descriptive/finiteness.h"

#include <cmath>

namespace vornaMath {
namespace {

// Runs one test over the elements in memory order and stores the answers at the same positions,
// which works because argument and mask have the same shape. Mask appears only in the return type,
// so callers must name it, while In and Test are deduced.
template <class Mask, class In, class Test> Mask maskOf(const In& a, Test test) {
  Mask r;
  r.set_size(a.n_rows, a.n_cols);
  const auto* in = a.memptr();
  // set_size does not fill the mask; the loop writes each element, and for an empty argument there
  // is none to write.
  unsigned long long* out = r.memptr();
  for (arma::uword i = 0; i < a.n_elem; ++i)
    out[i] = test(in[i]) ? 1ull : 0ull;
  return r;
}

// These helpers have distinct names because an overloaded name such as vornaIsNan could not be
// deduced as maskOf's Test argument.
bool nanOf(double x) { return std::isnan(x); }
bool infOf(double x) { return !std::isfinite(x); }
bool nanOfComplex(const std::complex<double>& z) { return nanOf(z.real()) || nanOf(z.imag()); }
// For (1, NaN) both complex tests hold; for (infinity, 0) only this one does.
bool infOfComplex(const std::complex<double>& z) { return infOf(z.real()) || infOf(z.imag()); }

} // namespace

bool vornaIsNan(double x) { return nanOf(x); }
bool vornaIsInf(double x) { return infOf(x); }

arma::Mat<unsigned long long> vornaIsNan(const arma::Mat<double>& a) {
  return maskOf<arma::Mat<unsigned long long>>(a, nanOf);
}
arma::Mat<unsigned long long> vornaIsInf(const arma::Mat<double>& a) {
  return maskOf<arma::Mat<unsigned long long>>(a, infOf);
}
// Without this overload a column would bind to the matrix version and come back as a Mat instead
// of a Col.
arma::Col<unsigned long long> vornaIsNan(const arma::Col<double>& a) {
  return maskOf<arma::Col<unsigned long long>>(a, nanOf);
}
arma::Col<unsigned long long> vornaIsInf(const arma::Col<double>& a) {
  return maskOf<arma::Col<unsigned long long>>(a, infOf);
}

bool vornaIsNan(const std::complex<double>& z) { return nanOfComplex(z); }
bool vornaIsInf(const std::complex<double>& z) { return infOfComplex(z); }

arma::Mat<unsigned long long> vornaIsNan(const arma::Mat<std::complex<double>>& a) {
  return maskOf<arma::Mat<unsigned long long>>(a, nanOfComplex);
}
arma::Mat<unsigned long long> vornaIsInf(const arma::Mat<std::complex<double>>& a) {
  return maskOf<arma::Mat<unsigned long long>>(a, infOfComplex);
}
arma::Col<unsigned long long> vornaIsNan(const arma::Col<std::complex<double>>& a) {
  return maskOf<arma::Col<unsigned long long>>(a, nanOfComplex);
}
arma::Col<unsigned long long> vornaIsInf(const arma::Col<std::complex<double>>& a) {
  return maskOf<arma::Col<unsigned long long>>(a, infOfComplex);
}

} // namespace vornaMath

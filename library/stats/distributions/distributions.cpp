// Densities, distribution functions and quantiles of the common continuous distributions.
#include "stats/distributions/distributions.h"

#include "fdm/fdm.h"
#include "stats/distributions/specialfunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornaMath {
namespace {

constexpr double kDistributionsNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDistributionsInf = std::numeric_limits<double>::infinity();
constexpr double kDistributionsEps = 2.220446049250313e-16;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kDistributionsPi = 3.141592653589793;

// A scale, deviation, shape or degrees of freedom must be positive; NaN stands in otherwise.
double valid(double parameter) { return parameter > 0.0 ? parameter : kDistributionsNaN; }
bool invalid(double parameter) { return !(parameter > 0.0); }

double lowerGamma(double x, double a) { return GammaIncomplete(x, a, "lower"); }

double standardNormalQuantile(double p) { return ErrorInvFcn(2.0 * p) * -kSqrt2; }

// I_x(a, b) as the beta distribution uses it: 0 at and below 0, 1 at and above 1.
double betaLowerTail(double x, double a, double b) {
  if (x >= 1.0)
    return 1.0;
  if (x > 0.0)
    return std::min(BetaIncomplete(x, a, b), 1.0);
  return 0.0;
}

// I_x(a, b), or with `upper` 1 - I_x(a, b), where y = 1 - x as the caller formed it from its own
// statistic: 1.0 - x would lose the digits of whichever of the two is small. The tail on the
// near side of the distribution's bulk is computed directly and keeps its relative precision
// however small it is; the other one is 1 minus that. Where the continued fraction does not
// converge (very large shapes), BetaIncomplete's approximations take its place.
double betaTail(double x, double y, double a, double b, bool upper) {
  if (!(x > 0.0))
    return upper ? 1.0 : 0.0;
  if (!(y > 0.0))
    return upper ? 0.0 : 1.0;
  const double s = a + b;
  const double lx = x < 0.5 ? std::log(x) : log1p(-y);
  const double ly = y < 0.5 ? std::log(y) : log1p(-x);
  double value = kDistributionsNaN;
  bool lower = true;
  if (x < (a + 1.0) / (s + 2.0)) {
    const double cf = BetaCoreFunction(x, a, b);
    value = std::exp(GammaLog(s) - GammaLog(a + 1.0) - GammaLog(b) + a * lx + b * ly) * cf;
  } else {
    const double cf = BetaCoreFunction(y, b, a);
    value = std::exp(GammaLog(s) - GammaLog(a) - GammaLog(b + 1.0) + a * lx + b * ly) * cf;
    lower = false;
  }
  if (std::isnan(value)) {
    value = BetaIncomplete(x, a, b);
    lower = true;
  }
  value = std::clamp(value, 0.0, 1.0);
  return lower == upper ? 1.0 - value : value;
}

template <class F> arma::Col<double> eachOf(const arma::Col<double>& v, F f) {
  arma::Col<double> r(v.n_elem);
  for (arma::uword i = 0; i < v.n_elem; ++i)
    r[i] = f(v[i]);
  return r;
}

} // namespace

double NormProbDensFcn(double x, double mu, double sigma) {
  const double z = (x - mu) / sigma;
  return std::exp(-0.5 * (z * z)) / (sigma * 2.5066282746310002);
}

arma::Col<double> NormProbDensFcn(arma::Col<double> x, double mu, double sigma) {
  return eachOf(x, [&](double v) { return NormProbDensFcn(v, mu, sigma); });
}

double NormCumDistFcn(double x, double mu, double sigma) {
  sigma = valid(sigma);
  return 0.5 * ErrorFcnCore(((x - mu) / sigma) / -kSqrt2, 1);
}

double NormInvCumDistFcn(double p, double mu, double sigma) {
  if (p < 0.0 || p > 1.0)
    return kDistributionsNaN;
  sigma = valid(sigma);
  return standardNormalQuantile(p) * sigma + mu;
}

double GammaCumDistFcn(double x, double a, double b) {
  a = valid(a);
  b = valid(b);
  const double z = std::max(x, 0.0) / b;
  if (std::isnan(x))
    return kDistributionsNaN;
  if (z == kDistributionsInf)
    return std::isnan(a) ? kDistributionsNaN : 1.0;
  return lowerGamma(z, a);
}

double ChiSquareCumDistFcn(double x, double df) { return GammaCumDistFcn(x, df / 2.0, 2.0); }

double GammaProbDensFcn(double x, double a, double b) {
  a = valid(a);
  b = valid(b);
  double z = x / b;
  if (z < 0.0)
    z = kDistributionsInf;
  if (z == kDistributionsInf && std::isfinite(a))
    return 0.0;
  const double u = (z == 0.0 && a == 1.0) ? 0.0 : (a - 1.0) * std::log(z) - z - GammaLog(a);
  return fdm_exp(u) / b;
}

double GammaInvCumDistFcn(double p, double a, double b) {
  if (invalid(a) || invalid(b) || std::isnan(p) || p < 0.0 || p > 1.0)
    return kDistributionsNaN;
  if (p == 0.0)
    return 0.0;
  if (p == 1.0)
    return kDistributionsInf;
  // Newton's method on the unit-scale distribution from a moment-fitted lognormal start.
  const double s2 = std::log(a + 1.0) - std::log(a);
  double x = fdm_exp(std::log(a) - 0.5 * s2 - fdm_sqrt(2.0 * s2) * ErrorInvFcn(2.0 * p));
  const double crit = fdm_pow(kDistributionsEps, 0.75);
  if (x * crit < 1.0) {
    for (int step = 0; step < 500; ++step) {
      const double at = std::max(x, 0.0);
      const double cdf = std::isfinite(at) ? lowerGamma(at, a) : 1.0;
      const double density = GammaProbDensFcn(x, a, 1.0);
      double h = (cdf - p) / std::max(density, 2.2250738585072014e-308);
      double next = x - h;
      if (next <= 0.0) {
        next = x / 10.0;
        h = x - next;
      }
      x = next;
      if (std::fabs(h) <= crit * next)
        break;
    }
  }
  return b * x;
}

double ChiSquareInvCumDistFcn(double p, double df) {
  return GammaInvCumDistFcn(p, valid(df) / 2.0, 2.0);
}

double BetaProbDensFcn(double x, double a, double b) {
  if (invalid(a) || invalid(b))
    return kDistributionsNaN;
  if (x < 0.0 || x > 1.0)
    return 0.0;
  const double left = (x == 0.0 && a == 1.0) ? 0.0 : (a - 1.0) * std::log(x);
  const double right = (x == 1.0 && b == 1.0) ? 0.0 : (b - 1.0) * std::log(1.0 - x);
  return fdm_exp(left + right - (GammaLog(a) + GammaLog(b) - GammaLog(a + b)));
}

double BetaCumDistFcn(double x, double a, double b) {
  if (invalid(a) || invalid(b))
    return x >= 1.0 ? 1.0 : kDistributionsNaN;
  return betaLowerTail(x, a, b);
}

double BetaInvCumDistFcn(double p, double a, double b) {
  if (std::isnan(p) || p < 0.0 || p > 1.0)
    return kDistributionsNaN;
  if (invalid(a) || invalid(b))
    return p == 1.0 ? 1.0 : kDistributionsNaN;
  if (p == 0.0)
    return 0.0;
  if (p == 1.0)
    return 1.0;
  const double tol = fdm_sqrt(kDistributionsEps);
  double x = a / (a + b);
  if (x == 0.0)
    x = tol;
  else if (x == 1.0)
    x = 1.0 - tol;
  // The step is judged relative to the distance from the nearer end of [0, 1]: an absolute
  // floor of tol would stop orders of magnitude away from quantiles below about 1e-8, and the
  // F and t quantiles are formed from 1 - x when x is near 1.
  double h = 1.0;
  for (int step = 0; step < 100 && std::fabs(h) > tol * std::min(x, 1.0 - x); ++step) {
    h = (betaLowerTail(x, a, b) - p) / BetaProbDensFcn(x, a, b);
    double next = x - h;
    if (next <= 0.0)
      next = x / 10.0;
    else if (next >= 1.0)
      next = 1.0 - (1.0 - x) / 10.0;
    x = next;
  }
  return x;
}

double FCumDistFcn(double x, double df1, double df2) {
  if (invalid(df1) || invalid(df2) || std::isnan(x))
    return kDistributionsNaN;
  if (x == kDistributionsInf)
    return 1.0;
  if (x <= 0.0)
    return 0.0;
  const bool finite1 = std::isfinite(df1);
  const bool finite2 = std::isfinite(df2);
  if (finite1 && finite2)
    return BetaIncomplete(x / (df2 / df1 + x), df1 / 2.0, df2 / 2.0);
  if (finite1)
    return GammaCumDistFcn(x * df1, df1 / 2.0, 2.0);
  if (finite2)
    return 1.0 - GammaCumDistFcn(df2 / x, df2 / 2.0, 2.0);
  return x >= 1.0 ? 1.0 : 0.0;
}

double FUpperTail(double x, double df1, double df2) {
  if (invalid(df1) || invalid(df2) || std::isnan(x))
    return kDistributionsNaN;
  if (x == kDistributionsInf)
    return 0.0;
  if (x <= 0.0)
    return 1.0;
  const bool finite1 = std::isfinite(df1);
  const bool finite2 = std::isfinite(df2);
  if (finite1 && finite2) {
    // P(F > x) = I_w(df2/2, df1/2) with w = df2 / (df2 + df1 x) and 1 - w = df1 x / (df2 + df1 x).
    const double t = df1 * x;
    if (!std::isfinite(t))
      return 0.0;
    return betaTail(df2 / (df2 + t), t / (df2 + t), df2 / 2.0, df1 / 2.0, false);
  }
  if (finite1)
    return GammaIncomplete(x * df1 / 2.0, df1 / 2.0, "upper");
  if (finite2)
    return std::isfinite(df2 / x) ? lowerGamma(df2 / x / 2.0, df2 / 2.0) : 1.0;
  return x >= 1.0 ? 0.0 : 1.0;
}

arma::Col<double> FCumDistFcn(arma::Col<double> x, double df1, double df2) {
  return eachOf(x, [&](double v) { return FCumDistFcn(v, df1, df2); });
}

arma::Col<double> FCumDistFcn(arma::Col<double> x, arma::Col<double> df1, arma::Col<double> df2) {
  arma::Col<double> r(x.n_elem);
  for (arma::uword i = 0; i < x.n_elem; ++i)
    r(i) = FCumDistFcn(x(i), df1(i), df2(i));
  return r;
}

arma::Mat<double> FCumDistFcn(arma::Mat<double> x, arma::Mat<double> df1, arma::Mat<double> df2) {
  arma::Mat<double> r(x.n_rows, x.n_cols);
  for (arma::uword i = 0; i < x.n_rows; ++i)
    for (arma::uword j = 0; j < x.n_cols; ++j)
      r(i, j) = FCumDistFcn(x(i, j), df1(i, j), df2(i, j));
  return r;
}

double FInvCumDistFcn(double p, double df1, double df2) {
  if (invalid(df1) || invalid(df2) || std::isnan(p))
    return kDistributionsNaN;
  if (p <= 0.0 || p > 1.0)
    return 0.0;
  if (p == 1.0)
    return kDistributionsInf;
  // F = df2 x / (df1 (1 - x)) with I_x(df1/2, df2/2) = p. Each tail is solved from its own
  // probability: 1 - p keeps none of a small p's digits (p = 1e-12 would be off by 1e-4
  // relative), while above the median 1 - p is exact and gives 1 - x directly.
  if (p <= 0.5) {
    const double x = BetaInvCumDistFcn(p, df1 / 2.0, df2 / 2.0);
    return df2 * x / (df1 * (1.0 - x));
  }
  const double y = BetaInvCumDistFcn(1.0 - p, df2 / 2.0, df1 / 2.0);
  return df2 * (1.0 - y) / (df1 * y);
}

arma::Col<double> FInvCumDistFcn(arma::Col<double> p, double df1, double df2) {
  return eachOf(p, [&](double v) { return FInvCumDistFcn(v, df1, df2); });
}

arma::Mat<double> FValueCheck(bool* negative, arma::Mat<double> numerator,
                              arma::Mat<double> denominator) {
  *negative = false;
  arma::Mat<double> r(numerator.n_rows, numerator.n_cols);
  for (arma::uword i = 0; i < numerator.n_rows; ++i)
    for (arma::uword j = 0; j < numerator.n_cols; ++j) {
      const double q = numerator(i, j) / denominator(i, j);
      r(i, j) = q;
      if (q < 0.0)
        *negative = true;
    }
  return r;
}

double TCumDistFcn(double x, int df) {
  if (x == 0.0)
    return 0.5;
  if (std::isnan(x) || df <= 0)
    return kDistributionsNaN;
  if (df == 1)
    return std::atan(x) / kDistributionsPi + 0.5;
  // Beyond this the incomplete beta loses accuracy to ln Gamma's cancellation. The normal
  // limit with its first 1/df term, Phi(x) - phi(x) x (1 + x^2) / (4 df), is then exact to
  // O(1/df^2), also in the tails that a double can hold (|x| < 39).
  if (df > 10000000) {
    if (std::isinf(x))
      return x > 0.0 ? 1.0 : 0.0;
    const double z = -std::fabs(x);
    const double lowerTail =
        NormCumDistFcn(z, 0.0, 1.0) - NormProbDensFcn(z, 0.0, 1.0) * z * (1.0 + z * z) / (4.0 * df);
    return x > 0.0 ? 1.0 - lowerTail : lowerTail;
  }
  const double n = static_cast<double>(df);
  const double r = 0.5 * BetaIncomplete(n / (x * x + n), n / 2.0, 0.5);
  return x > 0.0 ? 1.0 - r : r;
}

double TUpperTail(double x, int df) {
  if (x == 0.0)
    return 0.5;
  if (std::isnan(x) || df <= 0)
    return kDistributionsNaN;
  // The tail beyond |x|; below -|x| the upper tail is 1 minus it.
  const double a = std::fabs(x);
  double tail;
  if (df == 1) {
    tail = std::atan2(1.0, a) / kDistributionsPi;
  } else if (df > 10000000) {
    if (std::isinf(a))
      tail = 0.0;
    else
      tail = NormCumDistFcn(-a, 0.0, 1.0) -
             NormProbDensFcn(-a, 0.0, 1.0) * -a * (1.0 + a * a) / (4.0 * df);
  } else {
    const double n = static_cast<double>(df);
    const double t2 = a * a;
    tail =
        std::isfinite(t2) ? 0.5 * betaTail(n / (n + t2), t2 / (n + t2), n / 2.0, 0.5, false) : 0.0;
  }
  return x > 0.0 ? tail : 1.0 - tail;
}

arma::Col<double> TCumDistFcn(arma::Col<double> x, int df) {
  return eachOf(x, [&](double v) { return TCumDistFcn(v, df); });
}

double TInvCumDistFcn(double p, double df) {
  if (std::isnan(p) || p < 0.0 || p > 1.0)
    return kDistributionsNaN;
  if (p == 0.0)
    return -kDistributionsInf;
  if (p == 1.0)
    return kDistributionsInf;
  if (std::isnan(df))
    return kDistributionsNaN;
  if (df >= 1000.0)
    return standardNormalQuantile(p);
  if (p >= 0.5)
    return fdm_sqrt(df / BetaInvCumDistFcn(2.0 * (1.0 - p), df / 2.0, 0.5) - df);
  return -fdm_sqrt(df / BetaInvCumDistFcn(2.0 * p, df / 2.0, 0.5) - df);
}

arma::Col<double> TInvCumDistFcn(arma::Col<double> p, double df) {
  return eachOf(p, [&](double v) { return TInvCumDistFcn(v, df); });
}

} // namespace vornaMath

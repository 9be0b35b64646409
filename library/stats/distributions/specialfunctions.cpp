// ln Gamma, ln Beta, incomplete gamma and beta, the error function family and its inverse.
#include "stats/distributions/specialfunctions.h"

#include "core/vornafatal.h"

#include <cmath>
#include <limits>

namespace vornaMath {
namespace {

// Evaluates ln Gamma, the regularised incomplete gamma and beta functions and the erfc family by
// picking a rational approximation, series or continued fraction from the argument's range.
// GammaLog carries the rest: both incomplete functions exponentiate sums of its values, so large
// Gamma values cancel before they can overflow. BetaIncomplete multiplies such a factor by
// BetaCoreFunction and turns to GammaIncomplete or ErrorFcnCore when the product is NaN.
// ErrorInvFcn corrects its first estimate through ErrorFcnCore. The functions share only
// constants, so calls need no particular order.
constexpr double kSpecialfunctionsEps = 2.220446049250313e-16;
constexpr double kSpecialfunctionsNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSpecialfunctionsInf = std::numeric_limits<double>::infinity();

// Cody's coefficient sets for ln Gamma on (0, 1.5], (0.5, 4] and (4, 12].
constexpr double kD1 = -0.5772156649015329;
constexpr double kP1[8] = {4.945235359296727046734888e0, 2.018112620856775083915565e2,
                           2.290838373831346393026739e3, 1.131967205903380828685045e4,
                           2.855724635671635335736389e4, 3.848496228443793359990269e4,
                           2.637748787624195437963534e4, 7.225813979700288197698961e3};
constexpr double kQ1[8] = {6.748212550303777196073036e1, 1.113332393857199323513008e3,
                           7.738757056935398733233834e3, 2.763987074403340708898585e4,
                           5.499310206226157329794414e4, 6.161122180066002127833352e4,
                           3.635127591501940507276287e4, 8.785536302431013170870835e3};
constexpr double kD2 = 0.42278433509846713;
constexpr double kP2[8] = {4.974607845568932035012064e0, 5.424138599891070494101986e2,
                           1.550693864978364947665077e4, 1.847932904445632425417223e5,
                           1.088204769468828767498470e6, 3.338152967987029735917223e6,
                           5.106661678927352456275255e6, 3.074109054850539556250927e6};
constexpr double kQ2[8] = {1.830328399370592604055942e2, 7.765049321445005871323047e3,
                           1.331903827966074194402448e5, 1.136705821321969608938755e6,
                           5.267964117437946917577538e6, 1.346701454311101692290052e7,
                           1.782736530353274213975932e7, 9.533095591844353613395747e6};
constexpr double kD4 = 1.791759469228055;
constexpr double kP4[8] = {1.474502166059939948905062e4,  2.426813369486704502836312e6,
                           1.214755574045093227939592e8,  2.663432449630976949898078e9,
                           2.940378956634553899906876e10, 1.702665737765398868392998e11,
                           4.926125793377430887588120e11, 5.606251856223951465078242e11};
constexpr double kQ4[8] = {2.690530175870899333379843e3,  6.393885654300092398984238e5,
                           4.135599930241388052042842e7,  1.120872109616147941376570e9,
                           1.488613728678813811542398e10, 1.016803586272438228077304e11,
                           3.417476345507377132798597e11, 4.463158187419713286462081e11};

// Numerator / denominator recurrence of Cody's ln Gamma approximations.
double codyRatio(const double (&p)[8], const double (&q)[8], double y, double denominatorStart) {
  double num = 0.0;
  // The start value is the denominator's leading coefficient, which makes it one degree higher
  // than the numerator. At y = 0 the result is p[7] / q[7].
  double den = denominatorStart;
  for (int i = 0; i < 8; ++i) {
    num = num * y + p[i];
    den = den * y + q[i];
  }
  return num / den;
}

// Cody's coefficient sets for the error functions on |x| <= 0.46875, (0.46875, 4] and above 4.
constexpr double kErfA[5] = {3.16112374387056560e00, 1.13864154151050156e02, 3.77485237685302021e02,
                             3.20937758913846947e03, 1.85777706184603153e-1};
constexpr double kErfB[4] = {2.36012909523441209e01, 2.44024637934444173e02, 1.28261652607737228e03,
                             2.84423683343917062e03};
// The last entry is the highest coefficient, which ErrorFcnCore reads first; entry 7 is the
// constant term added after its loop. kErfA and kErfP are laid out the same way, so sorting a
// table breaks the evaluation.
constexpr double kErfC[9] = {
    5.64188496988670089e-1, 8.88314979438837594e00, 6.61191906371416295e01,
    2.98635138197400131e02, 8.81952221241769090e02, 1.71204761263407058e03,
    2.05107837782607147e03, 1.23033935479799725e03, 2.15311535474403846e-8};
constexpr double kErfD[8] = {1.57449261107098347e01, 1.17693950891312499e02, 5.37181101862009858e02,
                             1.62138957456669019e03, 3.29079923573345963e03, 4.36261909014324716e03,
                             3.43936767414372164e03, 1.23033935480374942e03};
constexpr double kErfP[6] = {3.05326634961232344e-1, 3.60344899949804439e-1,
                             1.25781726111229246e-1, 1.60837851487422766e-2,
                             6.58749161529837803e-4, 1.63153871373020978e-2};
constexpr double kErfQ[5] = {2.56852019228982242e00, 1.87295284992346725e00, 5.27905102951428412e-1,
                             6.05183413124413191e-2, 2.33520497626869185e-3};
constexpr double kOneOverSqrtPi = 0.5641895835477563;
constexpr double kTwoPow52 = 4503599627370496.0;

// t = v truncated to a multiple of 1/16, so that e^(-v^2) = e^(-t^2) e^(-(v - t)(v + t)) loses
// no accuracy to the rounding of v^2.
double sixteenths(double v) {
  const double s = 16.0 * v;
  // From 2^52 on a double has no fractional part, so there is nothing left to truncate.
  return std::fabs(s) >= kTwoPow52 ? v : std::trunc(s) / 16.0;
}

// For y = 1.3, t is 1.25: the exponents are -1.5625 and -0.05 * 2.55 = -0.1275, together -1.69. t
// has few significant bits, so its square is exact.
double splitExpMinusSquare(double y) {
  const double t = sixteenths(y);
  return std::exp(-t * t) * std::exp(-(y - t) * (y + t));
}

} // namespace

double GammaLog(double x) {
  // The negated comparison is also true for NaN, which a plain x < 0 would let through.
  if (!(x >= 0.0))
    return 0.0;
  if (x <= kSpecialfunctionsEps)
    return -std::log(x);
  // The approximation yields ln Gamma(1 + x); subtracting ln x steps down by the recurrence
  // Gamma(1 + x) = x Gamma(x).
  if (x <= 0.5)
    return -std::log(x) + x * (kD1 + x * codyRatio(kP1, kQ1, x, 1.0));
  // Uses the expansion around 2 for ln Gamma(x + 1), then the same recurrence. For x = 0.6, y is
  // -0.4, the second term is ln Gamma(1.6), and ln 0.6 is subtracted.
  if (x <= 0.6796875) {
    const double y = (x - 0.5) - 0.5;
    return -std::log(x) + y * (kD2 + y * codyRatio(kP2, kQ2, y, 1.0));
  }
  // Here and in the next range the factor y makes the result exactly 0 at the zeros of ln Gamma, x
  // = 1 and x = 2, and keeps relative accuracy near them.
  if (x <= 1.5) {
    const double y = (x - 0.5) - 0.5;
    return y * (kD1 + y * codyRatio(kP1, kQ1, y, 1.0));
  }
  if (x <= 4.0) {
    const double y = x - 2.0;
    return y * (kD2 + y * codyRatio(kP2, kQ2, y, 1.0));
  }
  if (x <= 12.0) {
    const double y = x - 4.0;
    // The denominator of this set starts at -1, unlike the others. At x = 4 the result is kD4
    // itself.
    return kD4 + y * codyRatio(kP4, kQ4, y, -1.0);
  }
  // Cody's asymptotic series in 1/x^2, highest term first.
  constexpr double kSeries[7] = {
      0.0057083835261,       -0.001910444077728,     0.00084171387781295, -0.0005952379913043012,
      0.0007936507935003503, -0.0027777777777776816, 0.08333333333333333};
  const double y = x * x;
  double s = kSeries[0];
  for (int i = 1; i < 7; ++i)
    s = s / y + kSeries[i];
  const double lnx = std::log(x);
  return s / x + 0.9189385332046728 - 0.5 * lnx + x * (lnx - 1.0);
}

arma::Mat<double> GammaLog(arma::Mat<double> m) {
  arma::Mat<double> r(m.n_rows, m.n_cols);
  for (arma::uword i = 0; i < m.n_elem; ++i)
    r[i] = GammaLog(m[i]);
  return r;
}

arma::Col<double> GammaLog(arma::Col<double> v) {
  arma::Col<double> r(v.n_elem);
  for (arma::uword i = 0; i < v.n_elem; ++i)
    r[i] = GammaLog(v[i]);
  return r;
}

double BetaLog(double a, double b) { return GammaLog(a) + GammaLog(b) - GammaLog(a + b); }

// Carries two successive convergents, am / bm and az / bz. Each pass applies the even term d and
// the odd term d2, then divides by bpp so that bz is 1 and az is the current value; without that
// scaling the terms could overflow.
double BetaCoreFunction(double x, double a, double b) {
  double am = 1.0;
  double bm = 1.0;
  double az = 1.0;
  double bz = 1.0 - (a + b) * x / (a + 1.0);
  for (int m = 1; m <= 1000; ++m) {
    const double e = 2.0 * m;
    const double d = m * (b - m) * x / ((a - 1.0 + e) * (a + e));
    const double ap = az + d * am;
    const double bp = bz + d * bm;
    const double d2 = -(a + m) * (a + b + m) * x / ((a + e) * (a + 1.0 + e));
    const double app = ap + d2 * az;
    const double bpp = bp + d2 * bz;
    const double aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0;
    const double change = std::fabs(az - aold);
    // Written as a negation so that a NaN ends the loop at once and reaches BetaIncomplete, which
    // tests for it.
    if (!(change > 2.220446049250313e-13))
      return az;
  }
  return kSpecialfunctionsNaN;
}

double BetaIncomplete(double x, double a, double b) {
  // Outside the function's domain nothing is defined: no fallback either.
  if (x < 0.0 || x > 1.0)
    return kSpecialfunctionsNaN;
  // Both end points return before the logarithms, one of which would be infinite there.
  if (x == 1.0)
    return 1.0;
  if (x == 0.0)
    return 0.0;
  if (a <= 0.0 || b <= 0.0)
    return kSpecialfunctionsNaN;
  const double s = a + b;
  // The fraction converges quickly below g. Above it the symmetry I_x(a, b) = 1 - I_(1-x)(b, a)
  // moves the argument to the quick side. With a = b = 1, g is 0.5; x = 0.25 gives 0.25 * 0.75 *
  // 4/3 = 0.25.
  const double g = (a + 1.0) / (s + 2.0);
  double value = kSpecialfunctionsNaN;
  if (x > 0.0 && x < g) {
    value =
        std::exp(GammaLog(s) - GammaLog(a + 1.0) - GammaLog(b) + a * std::log(x) + b * log1p(-x)) *
        BetaCoreFunction(x, a, b);
  } else if (x >= g && x < 1.0) {
    value = 1.0 - std::exp(GammaLog(s) - GammaLog(a) - GammaLog(b + 1.0) + a * std::log(x) +
                           b * log1p(-x)) *
                      BetaCoreFunction(1.0 - x, b, a);
  }
  if (std::isnan(value) && s > 0.0) {
    // Selects the fallback by closeness to 1 relative to the shapes: with s = 5001, x = 0.9999
    // gives 0.5 and takes the gamma form, x = 0.5 gives 2500 and takes the normal form.
    if ((1.0 - x) * (s - 1.0) <= 0.8) {
      const double t = 0.5 * ((3.0 - x) * (s - 1.0) - (b - 1.0)) * (1.0 - x);
      value = GammaIncomplete(t, b, "upper");
    } else {
      const double w1 = std::pow(x * b, 1.0 / 3.0);
      const double w2 = std::pow((1.0 - x) * a, 1.0 / 3.0);
      const double z = -2.1213203435596424 *
                       ((1.0 - 1.0 / (9.0 * b)) * w1 - (1.0 - 1.0 / (9.0 * a)) * w2) /
                       std::sqrt(w1 * w1 / b + w2 * w2 / a);
      // Half of erfc turns z into a normal probability: z = 0 gives 0.5, and a growing x makes z
      // more negative and the result approach 1.
      value = 0.5 * ErrorFcnCore(z, 1);
    }
  }
  return value;
}

double GammaIncomplete(double x, double a, vornaIo::vornaString tail) {
  if (a < 0.0)
    vornaIo::throwText("A must be non-negative.");
  const bool lower = tail.narrow == "lower";
  constexpr double kShapeCap = 1048576.0; // 2^20
  if (a > kShapeCap) {
    // Moves x to the capped shape, keeping its distance from a - 1/3 in units of sqrt(a): for a =
    // 2^22 a distance of 2000 becomes 1000. NaN must bypass this, because std::max(0.0, NaN)
    // returns 0 and would yield a definite probability.
    if (!std::isnan(x))
      x = std::max(0.0, 1048575.6666666666 + std::sqrt(kShapeCap / a) * (x - (a - 1.0 / 3.0)));
    a = kShapeCap;
  }
  constexpr double kTol = 2.220446049250313e-14;
  // Power series for the lower tail. As x < a + 1, every factor x / ap is below 1 and the terms
  // shrink. For a = 1, x = 1 the sum is e - 1, and times e^-1 this gives 0.632. A negative x also
  // enters here and becomes NaN through the logarithm.
  if (a != 0.0 && x != 0.0 && x < a + 1.0) {
    double sum = 1.0;
    double del = 1.0;
    double ap = a;
    do {
      ap += 1.0;
      del = del * x / ap;
      sum += del;
    } while (del >= kTol);
    double value = sum * std::exp(a * std::log(x) - x - GammaLog(a + 1.0));
    // Rounding can lift the product just above 1, which would make the upper tail negative.
    if (x > 0.0 && value > 1.0)
      value = 1.0;
    return lower ? value : 1.0 - value;
  }
  // Continued fraction for the upper tail, where the series would converge slowly. For a = 1, x =
  // 3, g stays 1/3 and the result is 3 e^-3 / 3 = e^-3.
  if (a != 0.0 && x >= a + 1.0) {
    double fac = 1.0 / x;
    double g = fac;
    if (fac >= kTol) {
      double a0 = 1.0;
      double a1 = x;
      double b0 = 0.0;
      double b1 = 1.0;
      double n = 1.0;
      double gold;
      do {
        gold = g;
        a0 = (a1 + a0 * (n - a)) * fac;
        b0 = (b1 + b0 * (n - a)) * fac;
        const double anf = n * fac;
        n += 1.0;
        a1 = x * a0 + anf * a1;
        b1 = x * b0 + anf * b1;
        // Scaling the next pass by 1 / a1 keeps the recurrence from overflowing, and b1 * fac is
        // the current convergent.
        fac = 1.0 / a1;
        g = b1 * fac;
      } while (std::fabs(g - gold) >= kTol);
    }
    const double upper = std::exp(a * std::log(x) - x - GammaLog(a)) * g;
    return lower ? 1.0 - upper : upper;
  }
  if (x == 0.0 && a != 0.0)
    return lower ? 0.0 : 1.0;
  if (a == 0.0)
    return lower ? 1.0 : 0.0;
  // Only a NaN argument gets this far.
  return kSpecialfunctionsNaN;
}

double ErrorFcnCore(double x, int kind) {
  if (std::isnan(x))
    return kSpecialfunctionsNaN;
  const double y = std::fabs(x);
  // Near 0 erf is computed directly and the other kinds are derived from it; going through 1 -
  // erfc would lose its leading digits.
  if (y <= 0.46875) {
    const double z = x * x;
    double num = kErfA[4] * z;
    double den = z;
    for (int i = 0; i < 3; ++i) {
      num = (num + kErfA[i]) * z;
      den = (den + kErfB[i]) * z;
    }
    const double r = x * (num + kErfA[3]) / (den + kErfB[3]);
    if (kind == 0)
      return r;
    if (kind == 1)
      return 1.0 - r;
    return (1.0 - r) * std::exp(z);
  }
  double r;
  if (y <= 4.0) {
    double num = kErfC[8] * y;
    double den = y;
    for (int i = 0; i < 7; ++i) {
      num = (num + kErfC[i]) * y;
      den = (den + kErfD[i]) * y;
    }
    r = (num + kErfC[7]) / (den + kErfD[7]);
    // Kind 2 leaves the exponential out, so it stays representable where erfc itself underflows.
    if (kind != 2)
      r *= splitExpMinusSquare(y);
  } else {
    const double q = 1.0 / (x * x);
    double num = kErfP[5] * q;
    double den = q;
    for (int i = 0; i < 4; ++i) {
      num = (num + kErfP[i]) * q;
      den = (den + kErfQ[i]) * q;
    }
    r = q * (num + kErfP[4]) / (den + kErfQ[4]);
    r = (kOneOverSqrtPi - r) / y;
    if (kind != 2) {
      r *= splitExpMinusSquare(y);
      // Infinite arguments give inf - inf in the split exponent; the limit is 0.
      if (!std::isfinite(r))
        r = 0.0;
    }
  }
  if (kind == 0) {
    const double e = (0.5 - r) + 0.5;
    return x > 0.0 ? e : -e;
  }
  // Smaller |x| has already returned, so this is a sign test. Negative x uses erfc(-y) = 2 -
  // erfc(y): x = -1 gives 2 - 0.1573 = 1.8427.
  if (kind == 1)
    return x >= -0.46875 ? r : 2.0 - r;
  if (x >= -0.46875)
    return r;
  const double t = sixteenths(x);
  return 2.0 * std::exp(t * t) * std::exp((x - t) * (x + t)) - r;
}

double ErrorFcn(double x) { return ErrorFcnCore(x, 1); }

double ErrorInvFcn(double y) {
  if (std::isnan(y) || y < 0.0 || y > 2.0)
    return kSpecialfunctionsNaN;
  // The end points return early because the tail formula would divide infinity by infinity.
  if (y == 0.0)
    return kSpecialfunctionsInf;
  if (y == 2.0)
    return -kSpecialfunctionsInf;
  const auto tailNum = [](double q) {
    return ((((0.005504751339936943 * q + 0.2279687217114118) * q + 1.697592457770869) * q +
             1.80293316878195) *
                q -
            3.093354679843504) *
               q -
           2.077595676404383;
  };
  const auto tailDen = [](double q) {
    return (((0.007784695709041462 * q + 0.3224671290700398) * q + 2.445134137142996) * q +
            3.754408661907416) *
               q +
           1.0;
  };
  double x;
  if (y < 0.0485) {
    const double q = std::sqrt(-2.0 * std::log(y / 2.0));
    x = tailNum(q) / tailDen(q);
  } else if (y <= 1.9515) {
    const double t = y - 1.0;
    const double r = t * t;
    x = t *
        (((((0.01370600482778535 * r - 0.3051415712357203) * r + 1.524304069216834) * r -
           3.057303267970988) *
              r +
          2.710410832036097) *
             r -
         0.8862269264526915) /
        (((((-0.05319931523264068 * r + 0.6311946752267222) * r - 2.432796560310728) * r +
           4.175081992982483) *
              r -
          3.32017038822143) *
             r +
         1.0);
  } else {
    // Mirrors the lower tail through erfc(-x) = 2 - erfc(x): y = 1.98 gives the same q as y =
    // 0.02, with the sign of x reversed.
    const double q = std::sqrt(-2.0 * std::log(1.0 - y / 2.0));
    x = -tailNum(q) / tailDen(q);
  }
  // One Halley step on erfc(x) - y.
  const double e = ErrorFcnCore(x, 1) - y;
  // The divisor is the derivative of erfc at x, so u is the Newton step; 1 + x * u below adds the
  // curvature term.
  const double u = e / (-1.1283791670955126 * std::exp(-x * x));
  return x - u / (1.0 + x * u);
}

// Unqualified log1p calls in this namespace, such as those in BetaIncomplete, resolve to this
// function.
double log1p(double x) {
  const double u = 1.0 + x;
  if (!(u > 0.0) || !std::isfinite(u))
    return std::log(u);
  // u - 1 is the part of x that survived rounding, and the ratio corrects for the loss. For x =
  // 1e-15, u - 1 is about 1.11e-15 and the result returns to 1e-15.
  if (u != 1.0)
    return std::log(u) * (x / (u - 1.0));
  return x;
}

double fix(double x) { return std::trunc(x); }

double factorial(int n) {
  if (n < 0)
    return static_cast<double>(n);
  double r = 1.0;
  for (int k = n; k >= 2; --k)
    r *= k;
  return r;
}

} // namespace vornaMath

namespace vornaMatrix {

double nchoosek(int n, int k) {
  using vornaMath::factorial;
  // 171! overflows to infinity: n = 171 with k = 1 gives infinity, while k = 0 divides infinity by
  // infinity and gives NaN.
  return factorial(n) / (factorial(n - k) * factorial(k));
}

} // namespace vornaMatrix

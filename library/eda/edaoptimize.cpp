// Gradient descent over the decomposition's parameters with a doubling line search.
#include "eda/edaoptimize.h"

#include "core/vornadebug.h"
#include "core/vornadebugmatrix.h"
#include "eda/edacontinuous.h"
#include "eda/edadiscrete.h"
#include "matrix/ramps.h"
#include "stats/polynomials/polynomials.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace EdaDecomp {

namespace {

// The parameters as f adjusted them land in scratch and are dropped, so p stays as it was and only
// the error comes back.
double evaluate(EdaDecompDataset* dataset, ErrorFunction f, const arma::Col<double>& p) {
  arma::Col<double> scratch;
  return f(&scratch, dataset, p, true);
}

// Evaluates in place: y afterwards holds the parameters as f adjusted them.
double evaluateInPlace(EdaDecompDataset* dataset, ErrorFunction f, arma::Col<double>& y) {
  // The same vector serves as f's output and as its proposed point, so f has to cope with the two
  // being one object.
  return f(&y, dataset, y, true);
}

void checkSameLength(const arma::Col<double>& a, const arma::Col<double>& b, const char* what) {
  if (a.n_elem != b.n_elem)
    throw std::logic_error(std::string(what) + ": incompatible matrix dimensions: " +
                           std::to_string(a.n_elem) + "x1 and " + std::to_string(b.n_elem) + "x1");
}

} // namespace

arma::Col<double> CgdGetGradient(EdaDecompDataset* dataset, arma::Col<double> x, double error,
                                 ErrorFunction f, arma::Col<double> h) {
  // Each parameter is probed alone from the unchanged x. With error 5, a forward error of 4.2
  // gives -0.8 and the backward probe is skipped; a forward error of 5.3 and a backward one of 4.5
  // give 0.5. A NaN error fails both comparisons and leaves 0.
  const arma::uword n = x.n_elem;
  arma::Col<double> g(n, arma::fill::zeros);
  if (h.n_elem < n)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  for (arma::uword i = 0; i < n; ++i) {
    arma::Col<double> forward = x;
    forward(i) += h(i);
    const double e = evaluate(dataset, f, forward);
    if (e < error) {
      g(i) = e - error;
      continue;
    }
    arma::Col<double> backward = x;
    backward(i) -= h(i);
    const double eb = evaluate(dataset, f, backward);
    g(i) = eb < error ? error - eb : 0.0;
  }
  return g;
}

arma::Col<double> CgdLineSearch(double* errorOut, int* stepOut, EdaDecompDataset* dataset,
                                arma::Col<double> x, double error, arma::Col<double> d,
                                ErrorFunction f, arma::Col<double> h) {
  checkSameLength(d, h, "element-wise multiplication");
  // The direction is normalised before the widths scale it, so no parameter moves by more than its
  // h at factor 1: d = {3, 4} with h = {0.3, 2} gives s = {0.18, 1.6}. An all-zero d would divide
  // by zero; Cgd does not call with one.
  const arma::Col<double> s = (d / arma::norm(d, 2)) % h;
  checkSameLength(x, s, "addition");
  // The start point enters as factor 0, so the parabola has three points even when the second
  // trial is the first to fail.
  std::vector<double> factors{0.0};
  std::vector<double> errors{error};
  arma::Col<double> y;
  for (int t = 1; t <= 5; ++t) {
    const double a = std::ldexp(1.0, t - 1);
    factors.push_back(a);
    // Rebuilt from x each time, so adjustments f made to an earlier trial do not carry over.
    y = x + a * s;
    const double e = evaluateInPlace(dataset, f, y);
    errors.push_back(e);
    const double previous = errors[errors.size() - 2];
    // An equal error counts as a failure. A NaN on either side does not, and the doubling goes on.
    if (!(e >= previous))
      continue;
    if (t == 1) {
      *stepOut = 0;
      *errorOut = error;
      return x;
    }
    // Parabola through the errors over the factors, sampled every 0.1 up to the failing one.
    const arma::Col<double> fx(factors);
    const arma::Col<double> fe(errors);
    // Errors 5, 4, 4.5 at factors 0, 1, 2 give 0.75 a^2 - 1.75 a + 5, lowest on the grid at 1.2.
    const arma::Col<double> coef = vornaMatrix::polyfit_d(fx, fe, 2);
    const arma::Col<double> grid = vornaMatrix::ramp(0.0, a, 0.1);
    const arma::Col<double> values = vornaMatrix::polyval_d(coef, grid);
    int best = -1;
    double lowest = std::numeric_limits<double>::max();
    // Ties keep the smaller factor. If all values are NaN, best stays -1 and the check below
    // throws.
    for (arma::uword k = 0; k < values.n_elem; ++k)
      if (values(k) < lowest) {
        lowest = values(k);
        best = static_cast<int>(k);
      }
    if (best < 0)
      throw std::out_of_range("Mat::operator(): index out of bounds");
    const double aStar = grid(static_cast<arma::uword>(best));
    arma::Col<double> yStar = x + aStar * s;
    const double eStar = evaluateInPlace(dataset, f, yStar);
    *errorOut = eStar;
    // The parabola only predicts, so its point is kept only if its measured error beats the last
    // successful trial. The reported step is cut to an integer, 1.2 becoming 1.
    if (eStar < previous) {
      *stepOut = static_cast<int>(aStar);
      return yStar;
    }
    // Falls back to the last factor that improved. It is evaluated again because y now holds the
    // failed trial's parameters.
    const double b = factors[factors.size() - 2];
    arma::Col<double> yb = x + b * s;
    *errorOut = evaluateInPlace(dataset, f, yb);
    *stepOut = static_cast<int>(b);
    return yb;
  }
  *errorOut = errors.back();
  *stepOut = 16;
  return y;
}

arma::Col<double> Cgd(EdaDecompDeconvOptimizeHistory* history, EdaDecompDataset* dataset,
                      arma::Col<double> x0, ErrorFunction f, arma::Col<double> h, double tol,
                      double maxIter, double hMin) {
  arma::Col<double> x = x0;
  double e = evaluate(dataset, f, x);
  history->params.clear();
  history->directions.clear();
  history->steps.clear();
  history->stepWidths.clear();
  history->errors.clear();
  history->params.push_back(x);
  history->directions.push_back(arma::Col<double>(x.n_elem, arma::fill::zeros));
  // Entry 0 of the history is the start point, with -1 marking the step and widths no search has
  // set yet. The five lists grow together, so equal indices belong to the same search.
  history->steps.push_back(-1);
  arma::Col<double> unset(h.n_elem);
  unset.fill(-1.0);
  history->stepWidths.push_back(unset);
  history->errors.push_back(e);

  const vornaIo::vornaDebug dbg;
  dbg << "optimizing: " << vornaIo::vornaEndl;
  // Negated so that a parameter whose forward probe lowered the error moves forward.
  arma::Col<double> d = -CgdGetGradient(dataset, x, e, f, h);
  for (int k = 1;; ++k) {
    int step = 0;
    double newError = e;
    double diff = 0.0;
    // With no improving probe the search is skipped; diff stays 0, which leads to the halving
    // below.
    if (arma::any(d != 0.0) || d.has_nan()) {
      x = CgdLineSearch(&newError, &step, dataset, x, e, d, f, h);
      diff = newError - e;
    }
    if (x.n_elem < 2)
      throw std::out_of_range("Mat::operator(): index out of bounds");
    if (x.n_elem == 2)
      dbg << "x: [" << x(0) << "  " << x(1) << " ]    newerror: " << newError
          << "   error_diff: " << diff << vornaIo::vornaEndl;
    else
      dbg << "x: [" << x(0) << "  " << x(1) << "  " << x(2) << " ]   newerror: " << newError
          << "   error_diff: " << diff << vornaIo::vornaEndl;
    history->params.push_back(x);
    history->directions.push_back(d);
    history->steps.push_back(step);
    // Stored before any halving, so the entry shows the widths this search used.
    history->stepWidths.push_back(h);
    history->errors.push_back(newError);
    e = newError;
    if (static_cast<double>(k) > maxIter)
      break;
    // An improvement makes diff negative: with tol 0.01, -0.005 halves the widths and -0.5 keeps
    // them. Widths {0.3, 2} need six halvings until all are below 0.05, as 2 / 64 = 0.03125.
    if (diff > -tol) {
      h /= 2.0;
      if (arma::all(h < hMin))
        break;
    }
    d = -CgdGetGradient(dataset, x, e, f, h);
  }
  return x;
}

arma::Col<double> DeconvOptimize(EdaDecompDeconvOptimizeHistory* history, EdaDecompDataset* dataset,
                                 arma::Col<double> x0, int runs, vornaIo::vornaString method) {
  if (runs == 0)
    return x0;
  std::vector<arma::Col<double>> starts{x0};
  ErrorFunction f;
  arma::Col<double> h;
  if (method.narrow == "nndeco") {
    if (x0.is_empty())
      throw std::out_of_range("Mat::operator(): index out of bounds");
    // The caller's last parameter is carried into all the fixed starts, which vary only the first
    // two.
    const double last = x0(x0.n_elem - 1);
    for (double tau1 : {0.5, 0.75})
      for (double tau2 : {20.0, 40.0, 60.0, 2.0})
        starts.push_back(arma::Col<double>{tau1, tau2, last});
    f = &DeconvolutionAnalysis;
    // One width per parameter, in the order of the start vectors. x0 needs three entries too, as
    // the line search rejects a direction and widths of different lengths.
    h = {0.3, 20.0, 0.02};
  } else {
    for (double tau1 : {1.0, 0.5})
      for (double tau2 : tau1 == 1.0 ? std::vector<double>{2.0, 6.0, 8.0}
                                     : std::vector<double>{2.0, 4.0, 6.0, 8.0})
        starts.push_back(arma::Col<double>{tau1, tau2});
    f = &SDeconvolutionAnalysis;
    h = {0.3, 2.0};
  }
  // The caller's point comes first, so runs = 3 tries it and the first two fixed starts. The sign
  // is tested before the cast, which would turn a negative count into a huge one.
  const std::size_t count = runs < 0 ? 0 : std::min(static_cast<std::size_t>(runs), starts.size());
  std::vector<arma::Col<double>> results;
  std::vector<double> finals;
  for (std::size_t r = 0; r < count; ++r) {
    results.push_back(Cgd(history, dataset, starts[r], f, h, 0.01, 20.0, 0.05));
    // Read at once, because the next Cgd clears the history; after the loop it describes the last
    // run, not necessarily the best.
    finals.push_back(history->errors.back());
  }
  int best = -1;
  double lowest = std::numeric_limits<double>::max();
  // The earliest run wins a tie, and a NaN or positive infinite error is never chosen.
  for (std::size_t r = 0; r < finals.size(); ++r)
    if (finals[r] < lowest) {
      lowest = finals[r];
      best = static_cast<int>(r);
    }
  // No run, or no run with a finite error: nothing better than the caller's point is known.
  const arma::Col<double> chosen = best < 0 ? x0 : results[static_cast<std::size_t>(best)];
  const vornaIo::vornaDebug dbg;
  dbg << "Final optimized parameter: " << chosen << " Error: " << lowest << vornaIo::vornaEndl;
  return chosen;
}

} // namespace EdaDecomp

// Optimisation of the EDA decomposition's time constants: descent runs from several start
// vectors, each a steepest descent with a one-sided gradient estimate and a doubling line search
// refined by a parabola. Every objective value is a whole deconvolution of the signal, so the
// pause and stop point is passed between evaluations.
#include "analysis/qvornaanalysisthread.h"
#include "eda/edacontinuous.h"
#include "eda/edadecompdataset.h"
#include "eda/edadecompdeconvoptimizehistory.h"
#include "eda/edadiscrete.h"
#include "formats/headerfield.h"
#include "matrix/arithmetic.h"
#include "matrix/ramps.h"
#include "matrix/reductions.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/qdebugprinters.h"
#include "stats/polynomials/polynomials.h"
#include "study/qvornadef.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

double evaluate(const QVornaAnalysisThread::EdaObjective& objective,
                EdaDecomp::EdaDecompDataset* dataset, const Vector_d& p) {
  Vector_d scratch;
  return objective(&scratch, dataset, p, true);
}

// Evaluates in place: afterwards c holds the parameters as the objective adjusted them.
double evaluateInPlace(const QVornaAnalysisThread::EdaObjective& objective,
                       EdaDecomp::EdaDecompDataset* dataset, Vector_d& c) {
  return objective(&c, dataset, c, true);
}

} // namespace

void QVornaAnalysisThread::logEdaMessage(const QString& text) { appendLog({text}); }

std::vector<Vector_d> QVornaAnalysisThread::edaStartVectors(const Vector_d& x0, bool discrete,
                                                            const QStringList& tau1,
                                                            const QStringList& tau2) {
  std::vector<Vector_d> starts{x0};
  // Lists shorter than eight (an edited start table) give fewer start vectors, never made-up ones.
  const qsizetype pairs = std::min<qsizetype>({8, tau1.size(), tau2.size()});
  if (discrete && pairs > 0 && x0.is_empty())
    throw std::out_of_range("the discrete start vectors need dist0 from a non-empty x0");
  // A start text that is no number (a stored list edited by hand) would start at tau = 0: the
  // study's default start of that place instead, logged.
  const QVornaData::QVornaDef defaults;
  const QStringList& default1 = discrete ? defaults.EDA_OptimizationAutomaticStartTau1ListNNDeco
                                         : defaults.EDA_OptimizationAutomaticStartTau1ListSDeco;
  const QStringList& default2 = discrete ? defaults.EDA_OptimizationAutomaticStartTau2ListNNDeco
                                         : defaults.EDA_OptimizationAutomaticStartTau2ListSDeco;
  const auto start = [](const QStringList& list, const QStringList& fallback, qsizetype k,
                        const char* name) {
    if (const std::optional<double> v =
            vornaFileTypes::headerField::number(list.at(k).toStdString()))
      return *v;
    const double d = fallback.value(k).toDouble();
    qCWarning(logCategory()).noquote()
        << QStringLiteral("EDA optimization: start %1 of %2 \"%3\" is not a number: the default "
                          "start %4 is used")
               .arg(k + 1)
               .arg(QLatin1String(name), list.at(k), QString::number(d));
    return d;
  };
  for (qsizetype k = 0; k < pairs; ++k) {
    const double t1 = start(tau1, default1, k, "tau1");
    const double t2 = start(tau2, default2, k, "tau2");
    if (discrete)
      starts.push_back(Vector_d{t1, t2, x0(x0.n_elem - 1)});
    else
      starts.push_back(Vector_d{t1, t2});
  }
  return starts;
}

Vector_d QVornaAnalysisThread::optimizeEdaTau(EdaDecomp::EdaDecompDeconvOptimizeHistory& history,
                                              EdaDecomp::EdaDecompDataset* dataset,
                                              const Vector_d& x0, int runs,
                                              const vornaIo::vornaString& method, bool& canceled,
                                              const EdaObjective& objective) {
  canceled = false;
  if (runs <= 0)
    return x0;
  const bool discrete = method.toQString() == QLatin1String("nndeco");
  EdaObjective analysis = objective;
  if (!analysis) {
    if (discrete)
      analysis = &EdaDecomp::DeconvolutionAnalysis;
    else
      analysis = &EdaDecomp::SDeconvolutionAnalysis;
  }
  const std::vector<Vector_d> starts =
      discrete ? edaStartVectors(x0, true, edaOptimization.startTau1NNDeco,
                                 edaOptimization.startTau2NNDeco)
               : edaStartVectors(x0, false, edaOptimization.startTau1SDeco,
                                 edaOptimization.startTau2SDeco);
  const std::size_t n = std::min(starts.size(), static_cast<std::size_t>(runs));

  std::vector<Vector_d> results;
  Vector_d finals(n);
  for (std::size_t k = 0; k < n; ++k) {
    logEdaMessage(tr("starting ") + QString::number(k + 1) + tr(". optimization loop:"));
    // Each run halves its own step sizes.
    Vector_d h = discrete ? Vector_d{0.3, 20.0, 0.02} : Vector_d{0.3, 2.0};
    Vector_d x =
        runEdaOptimization(history, dataset, starts[k], analysis, h, 0.01, 20, 0.05, canceled);
    if (canceled)
      return {};
    results.push_back(x);
    finals(k) = history.errors.back();
    if (engineStopPoint(&canceled))
      return {};
  }

  // NaN errors are passed over and the earlier of equal errors wins; when every run failed to
  // give an error, x0 is the best that is known.
  int best = -1;
  double minimumError = vornaMatrix::min_d(&best, finals);
  if (best < 0)
    minimumError = std::numeric_limits<double>::quiet_NaN();
  const Vector_d result = best < 0 ? x0 : results[static_cast<std::size_t>(best)];
  // Leaves the data set holding the results of the chosen parameters.
  evaluate(analysis, dataset, result);

  // The vector printer leaves a blank after the vector; the line has one before " Error: ".
  QString vectorText;
  QDebug(&vectorText) << result;
  qCDebug(logCategory).noquote().nospace()
      << "Final optimized parameter: " << vectorText.trimmed() << " Error: " << minimumError;
  if (result.n_elem < 2 || dataset->errorDiscreteness.is_empty())
    throw std::out_of_range("the optimised parameters or the driver discreteness are incomplete");
  logEdaMessage(tr("Final optimized parameter:"));
  logEdaMessage(tr("tau=[") + sixDigits(result(0)) + QStringLiteral(",  ") + sixDigits(result(1)) +
                tr("]  error=") + sixDigits(minimumError));
  logEdaMessage(tr("driver negativity = ") + sixDigits(dataset->errorNegativity) +
                tr("  driver discreteness =") + sixDigits(dataset->errorDiscreteness(0)));
  return result;
}

Vector_d
QVornaAnalysisThread::runEdaOptimization(EdaDecomp::EdaDecompDeconvOptimizeHistory& history,
                                         EdaDecomp::EdaDecompDataset* dataset, const Vector_d& x0,
                                         const EdaObjective& objective, Vector_d& h, double errCrit,
                                         int iterLimit, double hCrit, bool& canceled) {
  canceled = false;
  Vector_d x = x0;
  // The start vector stays as given; its error is that of its adjusted copy.
  double e = evaluate(objective, dataset, x);

  history.params.clear();
  history.directions.clear();
  history.steps.clear();
  history.stepWidths.clear();
  history.errors.clear();
  history.params.push_back(x);
  history.directions.push_back(Vector_d(x.n_elem, arma::fill::zeros));
  history.steps.push_back(-1);
  Vector_d unset(h.n_elem);
  unset.fill(-1.0);
  history.stepWidths.push_back(unset);
  history.errors.push_back(e);

  const Vector_d g = estimateEdaGradient(dataset, x, e, objective, h, canceled);
  if (canceled)
    return x;
  Vector_d d = -g;
  for (int iteration = 1;; ++iteration) {
    int step = 0;
    double newError = e;
    // A NaN element counts as a direction to search.
    if (arma::any(d != 0.0) || d.has_nan()) {
      x = findEdaStep(newError, step, dataset, x, e, d, objective, h, canceled);
      if (canceled)
        return x;
    }
    const double diff = newError - e;
    logEdaMessage(QStringLiteral("optimizing ..."));
    if (engineStopPoint(&canceled))
      return x;
    history.params.push_back(x);
    history.directions.push_back(d);
    history.steps.push_back(step);
    history.stepWidths.push_back(h);
    history.errors.push_back(newError);
    if (iteration > iterLimit)
      return x;
    // Too small a gain halves the step sizes; a NaN difference halves nothing.
    if (diff > -errCrit) {
      h /= 2.0;
      if (arma::all(h < hCrit))
        return x;
    }
    e = newError;
    d = -estimateEdaGradient(dataset, x, e, objective, h, canceled);
    if (canceled)
      return x;
  }
}

Vector_d QVornaAnalysisThread::estimateEdaGradient(EdaDecomp::EdaDecompDataset* dataset,
                                                   const Vector_d& x, double e,
                                                   const EdaObjective& objective, Vector_d h,
                                                   bool& canceled) {
  const arma::uword n = x.n_elem;
  if (h.n_elem < n)
    throw std::out_of_range("the step-size vector is shorter than the parameter vector");
  Vector_d g(n, arma::fill::zeros);
  for (arma::uword i = 0; i < n; ++i) {
    Vector_d p = x;
    p(i) += h(i);
    const double ep = evaluate(objective, dataset, p);
    // A NaN probe never counts as lower.
    if (ep < e) {
      g(i) = ep - e;
    } else {
      Vector_d m = x;
      m(i) -= h(i);
      const double em = evaluate(objective, dataset, m);
      g(i) = em < e ? e - em : 0.0;
    }
    if (engineStopPoint(&canceled))
      return x;
  }
  return g;
}

Vector_d QVornaAnalysisThread::findEdaStep(double& newError, int& step,
                                           EdaDecomp::EdaDecompDataset* dataset, const Vector_d& x,
                                           double e0, const Vector_d& direction,
                                           const EdaObjective& objective, Vector_d h,
                                           bool& canceled) {
  const Vector_d u = direction / vornaMatrix::norm_d(direction, 2);
  const Vector_d s = vornaMatrix::times_d(u, h);
  std::vector<double> factors{0.0};
  std::vector<double> errors{e0};
  Vector_d c;
  for (int trial = 1; trial <= 5; ++trial) {
    const double factor = std::ldexp(1.0, trial - 1); // 1, 2, 4, 8, 16
    factors.push_back(factor);
    c = x + factor * s;
    const double e = evaluateInPlace(objective, dataset, c);
    errors.push_back(e);
    const double previous = errors[errors.size() - 2];
    if (!(e >= previous)) {
      // Lower, or NaN: the decline goes on.
      if (engineStopPoint(&canceled))
        return x;
      continue;
    }
    if (trial == 1) {
      // Nothing lowered the error: stay at x, whose error e0 is.
      step = 0;
      newError = e0;
      return x;
    }
    // The least-squares parabola through the errors over the factors so far, sampled every 0.1
    // from 0 up to the failing factor; its lowest sample is tried.
    const Vector_d coefficients = vornaMatrix::polyfit_d(Vector_d(factors), Vector_d(errors), 2);
    const Vector_d grid = vornaMatrix::ramp(0.0, factor, 0.1);
    const Vector_d values = vornaMatrix::polyval_d(coefficients, grid);
    int lowest = -1;
    vornaMatrix::min_d(&lowest, values);
    if (lowest < 0)
      throw std::out_of_range("the line search's parabola has no value on its grid");
    const double t = grid(static_cast<arma::uword>(lowest));
    c = x + t * s;
    newError = evaluateInPlace(objective, dataset, c);
    if (newError < previous) {
      step = static_cast<int>(t);
      return c;
    }
    // The parabola's point is no better than the best trial: take that trial again.
    const double best = factors[factors.size() - 2];
    c = x + best * s;
    newError = evaluateInPlace(objective, dataset, c);
    step = static_cast<int>(best);
    return c;
  }
  step = 16;
  newError = errors.back();
  return c;
}

} // namespace QVornaDataProcessing

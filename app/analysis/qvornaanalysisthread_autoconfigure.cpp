// Filter auto-configuration of the analysis thread: low-/high-pass and band filters designed
// straight from the study definition's edges, ripple and attenuation, without the filter dialogs.
#include "analysis/qvornaanalysisthread.h"
#include "shell/conversions.h"

#include "dsp/analysis/frequencyresponse.h"
#include "dsp/elliptic/elliptic.h"
#include "dsp/filtering/filtering.h"
#include "dsp/fir/fir1.h"
#include "dsp/iir/butterworth.h"

#include <complex>
#include <exception>
#include <utility>

namespace QVornaDataProcessing {

namespace {

const QString butterworth = QStringLiteral("butterworth (IIR)");
const QString elliptic = QStringLiteral("elliptic (IIR)");
const QString hamming = QStringLiteral("hamming (FIR)");
const QString kaiser = QStringLiteral("kaiser (FIR)");

QString number(double value) { return QString::number(value, 'g', 6); }

// The order estimate of an IIR family; *wn receives the edge(s) its design takes.
int estimateOrder(arma::Col<double>* wn, const QString& family, const arma::Col<double>& wp,
                  const arma::Col<double>& ws, double rPass, double rStop) {
  if (family == butterworth)
    return vornaMath::ButterOrder(wn, wp, ws, rPass, rStop);
  return vornaMath::EllipOrder(wn, wp, ws, rPass, rStop, vornaIo::vornaString("z"));
}

arma::Col<double> designIir(arma::Col<double>* a, const QString& family, int order,
                            const arma::Col<double>& wn, double rPass, double rStop, int type) {
  if (family == butterworth)
    return vornaMath::Butterworth(a, order, wn, type);
  return vornaMath::Elliptic(a, order, rPass, rStop, wn, type);
}

// Both families' gain never rises above 1; a peak beyond this (0.1 dB) on the grid shows rounded
// coefficients that no longer hold the design.
constexpr double kMaxGain = 1.0116;
constexpr int kGridPoints = 8192;

// Whether b/a, as the filters run it, still is the design: finite coefficients, every pole
// strictly inside the unit circle (the filters' own pole test, without the allowance they give
// poles on the circle) and no gain above kMaxGain.
bool holdsDesign(const arma::Col<double>& b, const arma::Col<double>& a) {
  if (a.is_empty() || a(0) == 0.0 || !b.is_finite() || !a.is_finite() ||
      !vornaMath::PolesWithinUnitCircle(a, 0.0))
    return false;
  const arma::Col<double> gain = arma::abs(vornaMath::FilterFrequencyResponse(
      b, a, kGridPoints, 2.0, arma::Col<double>(), vornaIo::vornaString("onesided")));
  return gain.is_finite() && gain.max() <= kMaxGain;
}

// The attenuation (dB) of b/a at each stop edge (Hz).
arma::Col<double> stopAttenuation(const arma::Col<double>& b, const arma::Col<double>& a,
                                  const arma::Col<double>& fStop, double sampleRate) {
  const arma::Col<std::complex<double>> h = vornaMath::FilterFrequencyResponse(
      b, a, -1, sampleRate, fStop, vornaIo::vornaString("onesided"));
  return -20.0 * arma::log10(arma::abs(h));
}

// One or two values as the descriptions write edges: "50" or "49.5/50.5"; decibels with one
// decimal.
QString joined(const arma::Col<double>& values, bool decibels = false) {
  QStringList words;
  for (double v : values)
    words << (decibels ? QString::number(v, 'f', 1) : number(v));
  return words.join(QLatin1Char('/'));
}

} // namespace

// Runs one design and appends it; every failure is one log line and false.
static bool autoConfigure(const QString& kindText, const QString& kindCode, double sampleRate,
                          const arma::Col<double>& fPass, const arma::Col<double>& fStop,
                          double rPass, double rStop, const QString& family, int type,
                          const QString& edgesText, QList<QVornaFilterSet>& designs,
                          const std::function<void(QString)>& log) {
  if (family != butterworth && family != elliptic && family != hamming && family != kaiser) {
    log(QVornaAnalysisThread::tr("Auto-configure error: unknown filter family \"%1\". ")
            .arg(family));
    return false;
  }
  const double nyquist = sampleRate * 0.5;
  // Normalised edges must lie strictly between 0 and 1, or the designs return nonsense.
  const arma::Col<double> all = arma::join_cols(fPass, fStop);
  for (double edge : all)
    if (!(edge > 0.0 && edge < nyquist)) {
      log(QVornaAnalysisThread::tr("Auto-configure error: the edge %1 Hz does not lie between 0 Hz "
                                   "and the Nyquist frequency %2 Hz. ")
              .arg(number(edge), number(nyquist)));
      return false;
    }
  try {
    const arma::Col<double> wp = fPass / nyquist;
    const arma::Col<double> ws = fStop / nyquist;
    arma::Col<double> b;
    arma::Col<double> a;
    int order = 0;
    if (family == hamming || family == kaiser) {
      // The window designs take a fixed order and a cut-off between the edges, nearer the edge
      // whose requirement is the stricter.
      order = 250;
      const arma::Col<double> wn = (rPass * ws + rStop * wp) / (rPass + rStop);
      b = vornaMath::Fir1(&a, order, wn, type, false,
                          vornaIo::vornaString(family == hamming ? "hamming" : "kaiser"),
                          arma::Col<double>(), true);
    } else {
      arma::Col<double> wn;
      const int estimated = estimateOrder(&wn, family, wp, ws, rPass, rStop);
      order = estimated;
      b = designIir(&a, family, order, wn, rPass, rStop, type);
      if (!holdsDesign(b, a)) {
        // Rounded to double, the b/a coefficients of a high order whose poles crowd together
        // (low cut-offs, narrow transitions) lose the design and may put poles outside the
        // circle. Lower orders hold better: the orders are tried upward from 1 while they hold
        // (high orders take the design seconds each) and the last one is kept. It keeps the
        // cut-off and attenuates less at the stop edge, which the log says.
        order = 0;
        for (int k = 1; k < estimated; ++k) {
          arma::Col<double> lowerA;
          arma::Col<double> lowerB = designIir(&lowerA, family, k, wn, rPass, rStop, type);
          if (!holdsDesign(lowerB, lowerA))
            break;
          order = k;
          b = std::move(lowerB);
          a = std::move(lowerA);
        }
        if (order == 0) {
          log(QVornaAnalysisThread::tr("Auto-configure error: no order of the %1 %2 is stable. ")
                  .arg(family, kindText.toLower()));
          return false;
        }
        log(QVornaAnalysisThread::tr(
                "Auto-configure: the %1%2 order %3 %4 the requirements call for is numerically "
                "unstable; using order %5, the highest stable one, which attenuates %6 dB at the "
                "stop edge %7 Hz (%8 dB required). ")
                .arg(QString::number(estimated), ordinalSuffix(estimated), family,
                     kindText.toLower(), QString::number(order),
                     joined(stopAttenuation(b, a, fStop, sampleRate), true), joined(fStop),
                     number(rStop)));
      }
    }
    const QString description = edgesText + QStringLiteral("hz ") + QString::number(order) +
                                ordinalSuffix(order) + QStringLiteral(" order ") + family +
                                QLatin1Char(' ') + kindText.toLower();
    designs.append(QVornaFilterSet(b, a, description, kindCode));
    return true;
  } catch (const std::exception& e) {
    log(QVornaAnalysisThread::tr("Auto-configure exception: ") + QString::fromUtf8(e.what()) +
        QLatin1Char(' '));
  } catch (const char* text) {
    // The order estimators report filter requirements they cannot meet as their text.
    log(QVornaAnalysisThread::tr("Auto-configure exception: ") + QString::fromUtf8(text) +
        QLatin1Char(' '));
  } catch (...) {
    log(QVornaAnalysisThread::tr("Auto-configure unknown exception. "));
  }
  return false;
}

bool QVornaAnalysisThread::autoConfigurePassFilter(QString kind, double sampleRate, double fPass,
                                                   double fStop, double rPass, double rStop,
                                                   QString family) {
  const bool lowPass = kind == QLatin1String("LowPass");
  return autoConfigure(kind,
                       (lowPass ? QStringLiteral("fl") : QStringLiteral("fh")) + number(fPass),
                       sampleRate, arma::Col<double>{fPass}, arma::Col<double>{fStop}, rPass, rStop,
                       family, lowPass ? 1 : 3, number(fPass), filterDesigns,
                       [this](const QString& line) { appendLog({line.toHtmlEscaped()}); });
}

bool QVornaAnalysisThread::autoConfigureBandFilter(QString kind, double sampleRate,
                                                   arma::Col<double> fPass, arma::Col<double> fStop,
                                                   double rPass, double rStop, QString family) {
  const auto log = [this](const QString& line) { appendLog({line.toHtmlEscaped()}); };
  if (fPass.n_elem != 2 || fStop.n_elem != 2) {
    log(tr("Auto-configure error: a band filter needs two pass and two stop edges. "));
    return false;
  }
  const bool stopBand = kind == QLatin1String("StopBand");
  const QString code = (stopBand ? QStringLiteral("fs") : QStringLiteral("fp")) + number(fStop(0)) +
                       QLatin1Char('-') + number(fStop(1));
  return autoConfigure(kind, code, sampleRate, fPass, fStop, rPass, rStop, family, stopBand ? 4 : 2,
                       number(fPass(0)) + QLatin1Char('/') + number(fPass(1)), filterDesigns, log);
}

void QVornaAnalysisThread::setFilterDesigns(const QList<QVornaFilterSet>& designs, bool canceled) {
  filterDesigns = designs;
  erpFilterCanceled = ecgFilterCanceled = edaFilterCanceled = canceled;
}

} // namespace QVornaDataProcessing

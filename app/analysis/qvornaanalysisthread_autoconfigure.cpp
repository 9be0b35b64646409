// Filter auto-configuration of the analysis thread: low-/high-pass and band filters designed
// straight from the study definition's edges, ripple and attenuation, without the filter dialogs.
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/storedfilterdesign.h"
#include "shell/conversions.h"

#include "dsp/analysis/frequencyresponse.h"
#include "dsp/elliptic/elliptic.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/fir/fir1.h"
#include "dsp/iir/butterworth.h"
#include "dsp/iir/zpkdesign.h"

#include <complex>
#include <exception>
#include <utility>

namespace QVornaDataProcessing {

namespace {

const QString butterworth = QStringLiteral("butterworth (IIR)");
const QString elliptic = QStringLiteral("elliptic (IIR)");
const QString hamming = QStringLiteral("hamming (FIR)");
const QString kaiser = QStringLiteral("kaiser (FIR)");

// An IIR design: the coefficients it shows and stores, and the sections it filters through.
struct IirDesign {
  arma::Col<double> b, a;
  arma::Mat<double> sos;
};

IirDesign designIir(const QString& family, int order, const arma::Col<double>& wn, double rPass,
                    double rStop, int type) {
  IirDesign d;
  arma::Col<std::complex<double>> p;
  double k = 0.0;
  arma::Col<std::complex<double>> z;
  if (family == butterworth) {
    d.b = vornaMath::Butterworth(&d.a, order, wn, type);
    z = vornaMath::ButterworthZeroPole(&p, &k, order, wn, type);
  } else {
    d.b = vornaMath::Elliptic(&d.a, order, rPass, rStop, wn, type);
    z = vornaMath::EllipticZeroPole(&p, &k, order, rPass, rStop, wn, type);
  }
  d.sos = vornaMath::ZeroPoleGainToSections(z, p, k);
  return d;
}

// Both families' gain never rises above 1; a peak beyond this (0.1 dB) on the grid shows a
// design that no longer holds.
constexpr double kMaxGain = 1.0116;
constexpr int kGridPoints = 8192;

// Whether the sections, as the filters run them, still are the design: finite coefficients,
// every pole strictly inside the unit circle (without the allowance the filters give poles on
// the circle) and no gain above kMaxGain.
bool holdsDesign(const IirDesign& d) {
  if (!vornaMath::SectionsStable(d.sos))
    return false;
  const arma::Col<double> gain =
      arma::abs(vornaMath::SectionsFrequencyResponse(d.sos, kGridPoints, 2.0, arma::Col<double>()));
  return gain.is_finite() && gain.max() <= kMaxGain;
}

// The attenuation (dB) of the sections at each stop edge (Hz).
arma::Col<double> stopAttenuation(const arma::Mat<double>& sos, const arma::Col<double>& fStop,
                                  double sampleRate) {
  const arma::Col<std::complex<double>> h =
      vornaMath::SectionsFrequencyResponse(sos, -1, sampleRate, fStop);
  return -20.0 * arma::log10(arma::abs(h));
}

// One or two values as the descriptions write edges: "50" or "49.5/50.5"; decibels with one
// decimal.
QString joined(const arma::Col<double>& values, bool decibels = false) {
  QStringList words;
  for (double v : values)
    words << (decibels ? QString::number(v, 'f', 1) : sixDigits(v));
  return words.join(QLatin1Char('/'));
}

} // namespace

// Runs one design and appends it; every failure is one log line and false.
static bool autoConfigure(const QString& kindText, const QString& kindCode, double sampleRate,
                          const arma::Col<double>& fPass, const arma::Col<double>& fStop,
                          double rPass, double rStop, const QString& family, int type,
                          int fixedOrder, const QString& edgesText, QList<QVornaFilterSet>& designs,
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
              .arg(sixDigits(edge), sixDigits(nyquist)));
      return false;
    }
  try {
    const arma::Col<double> wp = fPass / nyquist;
    const arma::Col<double> ws = fStop / nyquist;
    arma::Col<double> b;
    arma::Col<double> a;
    arma::Mat<double> sos;
    int order = 0;
    if (family == hamming || family == kaiser) {
      // The window designs take a fixed order (250 unless the study gives one) and a cut-off
      // between the edges, nearer the edge whose requirement is the stricter.
      const QVornaDialogs::DesignOrder rule = QVornaDialogs::designOrder(
          family, false, fixedOrder > 0 ? fixedOrder : 250, wp, ws, rPass, rStop);
      order = rule.order;
      const arma::Col<double>& wn = rule.wn;
      b = vornaMath::Fir1(&a, order, wn, type, false,
                          vornaIo::vornaString(family == hamming ? "hamming" : "kaiser"),
                          arma::Col<double>(), true);
    } else {
      // The rule of the filter dialogs and the stored designs: the study's fixed order, or the
      // least that meets the edges.
      const QVornaDialogs::DesignOrder rule =
          QVornaDialogs::designOrder(family, fixedOrder <= 0, fixedOrder, wp, ws, rPass, rStop);
      const arma::Col<double>& wn = rule.wn;
      const int estimated = rule.order;
      order = estimated;
      IirDesign design = designIir(family, order, wn, rPass, rStop, type);
      if (!holdsDesign(design)) {
        // The sections hold designs far beyond what b/a in double does; should one still lose
        // its poles to rounding, lower orders hold better: the orders are tried upward from 1
        // while they hold and the last one is kept. It keeps the cut-off and attenuates less at
        // the stop edge, which the log says.
        order = 0;
        IirDesign kept;
        for (int k = 1; k < estimated; ++k) {
          IirDesign lower = designIir(family, k, wn, rPass, rStop, type);
          if (!holdsDesign(lower))
            break;
          order = k;
          kept = std::move(lower);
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
                     joined(stopAttenuation(kept.sos, fStop, sampleRate), true), joined(fStop),
                     sixDigits(rStop)));
        design = std::move(kept);
      }
      b = std::move(design.b);
      a = std::move(design.a);
      sos = std::move(design.sos);
    }
    const QString description = edgesText + QStringLiteral("hz ") + QString::number(order) +
                                ordinalSuffix(order) + QStringLiteral(" order ") + family +
                                QLatin1Char(' ') + kindText.toLower();
    designs.append(QVornaFilterSet(b, a, description, kindCode, sos));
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
                                                   QString family, int fixedOrder) {
  const bool lowPass = kind == QLatin1String("LowPass");
  return autoConfigure(kind,
                       (lowPass ? QStringLiteral("fl") : QStringLiteral("fh")) + sixDigits(fPass),
                       sampleRate, arma::Col<double>{fPass}, arma::Col<double>{fStop}, rPass, rStop,
                       family, lowPass ? 1 : 3, fixedOrder, sixDigits(fPass), filterDesigns,
                       [this](const QString& line) { appendLog({line.toHtmlEscaped()}); });
}

bool QVornaAnalysisThread::autoConfigureBandFilter(QString kind, double sampleRate,
                                                   arma::Col<double> fPass, arma::Col<double> fStop,
                                                   double rPass, double rStop, QString family,
                                                   int fixedOrder) {
  const auto log = [this](const QString& line) { appendLog({line.toHtmlEscaped()}); };
  if (fPass.n_elem != 2 || fStop.n_elem != 2) {
    log(tr("Auto-configure error: a band filter needs two pass and two stop edges. "));
    return false;
  }
  const bool stopBand = kind == QLatin1String("StopBand");
  const QString code = (stopBand ? QStringLiteral("fs") : QStringLiteral("fp")) +
                       sixDigits(fStop(0)) + QLatin1Char('-') + sixDigits(fStop(1));
  return autoConfigure(kind, code, sampleRate, fPass, fStop, rPass, rStop, family, stopBand ? 4 : 2,
                       fixedOrder, sixDigits(fPass(0)) + QLatin1Char('/') + sixDigits(fPass(1)),
                       filterDesigns, log);
}

void QVornaAnalysisThread::setFilterDesigns(const QList<QVornaFilterSet>& designs, bool canceled) {
  filterDesigns = designs;
  erpFilterCanceled = ecgFilterCanceled = edaFilterCanceled = canceled;
}

} // namespace QVornaDataProcessing

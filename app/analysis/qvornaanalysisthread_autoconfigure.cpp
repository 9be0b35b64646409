// Filter auto-configuration of the analysis thread: low-/high-pass and band filters designed
// straight from the study definition's edges, ripple and attenuation, without the filter dialogs.
#include "analysis/qvornaanalysisthread.h"
#include "shell/conversions.h"

#include "dsp/elliptic/elliptic.h"
#include "dsp/fir/fir1.h"
#include "dsp/iir/butterworth.h"

#include <exception>

namespace QVornaDataProcessing {

namespace {

const QString butterworth = QStringLiteral("butterworth (IIR)");
const QString elliptic = QStringLiteral("elliptic (IIR)");
const QString hamming = QStringLiteral("hamming (FIR)");
const QString kaiser = QStringLiteral("kaiser (FIR)");

QString number(double value) { return QString::number(value, 'g', 6); }

// The design of one filter; fPass and fStop are normalised edges (1 = Nyquist), one or two each.
// Returns false for a family that designs nothing.
bool design(arma::Col<double>* b, arma::Col<double>* a, int* order, const QString& family,
            const arma::Col<double>& wp, const arma::Col<double>& ws, double rPass, double rStop,
            int type) {
  arma::Col<double> wn;
  if (family == butterworth) {
    *order = vornaMath::ButterOrder(&wn, wp, ws, rPass, rStop);
    *b = vornaMath::Butterworth(a, *order, wn, type);
    return true;
  }
  if (family == elliptic) {
    *order = vornaMath::EllipOrder(&wn, wp, ws, rPass, rStop, vornaIo::vornaString("z"));
    *b = vornaMath::Elliptic(a, *order, rPass, rStop, wn, type);
    return true;
  }
  if (family != hamming && family != kaiser)
    return false;
  // The window designs take a fixed order and a cut-off between the edges, nearer the edge whose
  // requirement is the stricter.
  *order = 250;
  wn = (rPass * ws + rStop * wp) / (rPass + rStop);
  *b = vornaMath::Fir1(a, *order, wn, type, false,
                       vornaIo::vornaString(family == hamming ? "hamming" : "kaiser"),
                       arma::Col<double>(), true);
  return true;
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
    design(&b, &a, &order, family, wp, ws, rPass, rStop, type);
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

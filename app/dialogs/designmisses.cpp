// What a temporal design misses of what its settings ask at their edges.
#include "dialogs/designmisses.h"
#include "dialogs/storedfilterdesign.h"

#include "dsp/analysis/frequencyresponse.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <limits>

namespace QVornaDialogs {

namespace {

constexpr int kMissesGridPoints = 2048; // the design dialog's frequency grid
// A miss is reported when it shows in the one decimal written: a design that meets its
// attenuation to round-off ("0.0 dB short") misses nothing.
constexpr double kMissesTolerance = 0.05; // dB

// A free function has no tr() of its own, so the texts are looked up under the design dialog's
// translation context.
QString missesTr(const char* text) {
  return QCoreApplication::translate("QVornaDialogs::QVornaFiltConfigDialog", text);
}

// Magnitude in dB at the frequencies in hz, or on the response function's own grid of that many
// points when hz is empty. Sections take precedence over b / a. A magnitude of 0.1 gives -20 dB,
// and an exact zero gives -inf, which the callers' tests have to cope with.
Vector_d missesMagnitudeDb(const Vector_d& b, const Vector_d& a, const Matrix_d& sos, double rate,
                           int points, const Vector_d& hz) {
  const Vector_c h = !sos.is_empty()
                         ? vornaMath::SectionsFrequencyResponse(sos, points, rate, hz)
                         : vornaMath::FilterFrequencyResponse(b, a, points, rate, hz,
                                                              vornaIo::vornaString("onesided"));
  return 20.0 * arma::log10(arma::abs(h));
}

} // namespace

QStringList designMisses(const Vector_d& b, const Vector_d& a, const Matrix_d& sos,
                         const QString& kind, const Vector_d& passHz, const Vector_d& stopHz,
                         double rPass, double rStop, double sampleRate, const QLocale& shown) {
  QLocale locale = shown;
  // Added to the options the locale already has, so 1000 Hz reads "1000" and the caller's other
  // choices stay.
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  const auto hz = [&](double f) { return locale.toString(f, 'g', 6); };
  const auto db = [&](double v) { return locale.toString(v, 'f', 1); };
  // Evaluated at the edges themselves, as an edge need not fall on a grid frequency. Without edges
  // the vector stays empty and its loop below does nothing.
  const Vector_d passMag =
      passHz.is_empty() ? Vector_d()
                        : missesMagnitudeDb(b, a, sos, sampleRate, int(passHz.n_elem), passHz);
  const Vector_d stopMag =
      stopHz.is_empty() ? Vector_d()
                        : missesMagnitudeDb(b, a, sos, sampleRate, int(stopHz.n_elem), stopHz);
  // The pass band's peak gain: its edges and the grid's frequencies inside it.
  const Vector_d grid = vornaMath::FilterFrequencyVector(kMissesGridPoints, sampleRate);
  const Vector_d gridMag = missesMagnitudeDb(b, a, sos, sampleRate, kMissesGridPoints, Vector_d());
  // Edges count as inside. Any kind not named here is taken as band-stop and reads a second edge,
  // so a band kind needs two pass edges and other spellings of low-pass must be mapped before the
  // call.
  const auto inPassBand = [&](double f) {
    if (kind == QLatin1String("LowPass"))
      return f <= passHz.at(0);
    if (kind == QLatin1String("HighPass"))
      return f >= passHz.at(0);
    if (kind == QLatin1String("PassBand"))
      return f >= passHz.at(0) && f <= passHz.at(1);
    return f <= passHz.at(0) || f >= passHz.at(1); // band-stop
  };
  // Non-finite magnitudes are left out, as one infinite value would make every comparison with the
  // peak meaningless.
  double peak = -std::numeric_limits<double>::infinity();
  for (double m : passMag)
    if (std::isfinite(m))
      peak = std::max(peak, m);
  if (!passHz.is_empty())
    for (arma::uword i = 0; i < std::min(grid.n_elem, gridMag.n_elem); ++i)
      if (std::isfinite(gridMag[i]) && inPassBand(grid[i]))
        peak = std::max(peak, gridMag[i]);
  QStringList misses;
  for (arma::uword i = 0; i < passMag.n_elem; ++i) {
    const double below = peak - passMag[i];
    // Negated so that a NaN counts as a miss. With a peak of 0.2 dB, an edge at -3.1 dB and a
    // ripple of 3 dB, below is 3.3, which is not under 3.05, so the edge is reported as 0.3 dB
    // over.
    if (!(below < rPass + kMissesTolerance))
      misses << missesTr(
                    "pass edge %1 Hz is %2 dB below the peak, %3 dB over the %4 dB ripple asked")
                    .arg(hz(passHz[i]), db(below), db(below - rPass), db(rPass));
  }
  for (arma::uword i = 0; i < stopMag.n_elem; ++i) {
    // Taken as an absolute level, not relative to the peak as the pass edges are: -44.97 dB
    // against 45 dB asked leaves 0.03, within the tolerance.
    const double m = stopMag[i];
    // A zero of the response (-inf dB) meets any attenuation.
    const double shortfall = std::isnan(m) ? std::numeric_limits<double>::quiet_NaN() : m + rStop;
    if (!(shortfall < kMissesTolerance))
      misses << missesTr("stop edge %1 Hz is at %2 dB, %3 dB short of the %4 dB asked")
                    .arg(hz(stopHz[i]), db(m), db(shortfall), db(rStop));
  }
  return misses;
}

QString shortfallNote(const QVornaFilterSet& design, const StoredFilter& asked, double sampleRate) {
  // Written as a negation so that a NaN rate is turned away too.
  if (design.b.is_empty() || !(sampleRate > 0))
    return {};
  const bool band =
      asked.kind == QLatin1String("StopBand") || asked.kind == QLatin1String("PassBand");
  const arma::uword edges = band ? 2 : 1;
  // head(edges) below needs that many entries in both vectors.
  if (asked.pass.n_elem < edges || asked.stop.n_elem < edges)
    return {};
  // A design without a denominator has only feedforward coefficients, which is the same as
  // dividing by 1.
  const Vector_d a = design.a.is_empty() ? Vector_d{1.0} : Vector_d(design.a);
  // Left as "LowPass2", the kind would fall through to the band-stop case in designMisses and read
  // a second edge that a low-pass does not pass on.
  const QString kind =
      asked.kind == QLatin1String("LowPass2") ? QStringLiteral("LowPass") : asked.kind;
  const QStringList misses =
      designMisses(design.b, a, design.sos, kind, asked.pass.head(edges), asked.stop.head(edges),
                   asked.rPass, asked.rStop, sampleRate, QLocale::c());
  if (misses.isEmpty())
    return {};
  // Coefficients stored without their description are named by their pass edges and kind, as
  // the descriptions begin ("30hz highpass").
  const QString name = design.typeStr.isEmpty() || design.typeStr == QLatin1String("INVALID")
                           ? passEdgesText(asked) + QStringLiteral("hz ") + kind.toLower()
                           : design.typeStr;
  // Both texts go in with one arg call, so a percent sign followed by a digit in the name is not
  // taken for a placeholder.
  return missesTr("%1: the design misses what was asked: %2.")
      .arg(name, misses.join(QStringLiteral("; ")));
}

QString joinedNotes(const QString& first, const QString& second) {
  if (first.isEmpty())
    return second;
  if (second.isEmpty())
    return first;
  return first + QLatin1Char(' ') + second;
}

} // namespace QVornaDialogs

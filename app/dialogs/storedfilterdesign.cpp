// Stored filter designs rebuilt from their parameters, or designed anew at another rate.
#include "dialogs/storedfilterdesign.h"

#include "dsp/elliptic/elliptic.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/fir/fir1.h"
#include "dsp/iir/butterworth.h"
#include "dsp/iir/zpkdesign.h"
#include "shell/conversions.h"
#include "study/qvornadeffieldtable.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>

namespace QVornaDialogs {

namespace {

const QString kButterworth = QStringLiteral("butterworth (IIR)");
const QString kElliptic = QStringLiteral("elliptic (IIR)");

// Up to this order, coefficients without parameters that describe them still filter through
// their own roots: the roots of such short polynomials stay where the design put them.
constexpr int kRootsOrder = 4;

QString tr(const char* text) { return QCoreApplication::translate("StoredFilterDesign", text); }

QVariant setting(const QVornaData::QVornaDef& def, const QString& group, const QString& kind,
                 const char* suffix) {
  const QString key = group + QStringLiteral("_Filter") + kind + QLatin1String(suffix);
  const QVornaData::QVornaDefFieldEntry* entry = QVornaData::findFieldEntry(group, key);
  return entry ? entry->getter(&def) : QVariant();
}

bool isBand(const QString& kind) {
  return kind == QLatin1String("StopBand") || kind == QLatin1String("PassBand");
}
bool isIir(const QString& family) { return family == kButterworth || family == kElliptic; }
bool isFir(const QString& family) {
  return family == QLatin1String("hamming (FIR)") || family == QLatin1String("kaiser (FIR)");
}

int typeCode(const QString& kind) {
  if (kind == QLatin1String("LowPass"))
    return 1;
  if (kind == QLatin1String("PassBand"))
    return 2;
  if (kind == QLatin1String("HighPass"))
    return 3;
  return 4;
}

QString kindWord(const QString& kind) {
  if (kind == QLatin1String("LowPass"))
    return tr("low-pass");
  if (kind == QLatin1String("HighPass"))
    return tr("high-pass");
  if (kind == QLatin1String("StopBand"))
    return tr("band-stop");
  if (kind == QLatin1String("LowPass2"))
    return tr("smoothing low-pass");
  return tr("band-pass");
}

QString kindName(const QString& kind) { return tr("%1 filter").arg(kindWord(kind)); }

QString g(double x) { return QString::number(x, 'g', 6); }

QString edgesText(const Vector_d& edges) {
  QStringList words;
  for (double e : edges)
    words << g(e);
  return words.join(QLatin1Char('/'));
}

bool hasFeedback(const Vector_d& a) {
  for (arma::uword i = 1; i < a.n_elem; ++i)
    if (a(i) != 0.0)
      return true;
  return false;
}

bool sameCoefficients(const Vector_d& x, const Vector_d& y) {
  if (x.n_elem != y.n_elem || x.is_empty())
    return false;
  const double scale = std::max(arma::abs(x).max(), arma::abs(y).max());
  return std::isfinite(scale) && arma::abs(x - y).max() <= 1e-8 * scale;
}

// One IIR design of the family: coefficients and sections.
struct IirDesign {
  Vector_d b, a;
  Matrix_d sos;
};
IirDesign designIir(const QString& family, int order, const Vector_d& wn, double rip0, double rip1,
                    int code) {
  IirDesign d;
  Vector_c z, p;
  double k = 0.0;
  if (family == kButterworth) {
    d.b = vornaMath::Butterworth(&d.a, order, wn, code);
    z = vornaMath::ButterworthZeroPole(&p, &k, order, wn, code);
  } else {
    d.b = vornaMath::Elliptic(&d.a, order, rip0, rip1, wn, code);
    z = vornaMath::EllipticZeroPole(&p, &k, order, rip0, rip1, wn, code);
  }
  d.sos = vornaMath::ZeroPoleGainToSections(z, p, k);
  return d;
}

// The sections of the design the parameters describe, when they reproduce the stored b / a;
// empty otherwise. Designs take the pass ripple as given; studies stored by earlier versions of
// the configuration dialog hold designs made with half of it: an elliptic design is tried with
// both.
Matrix_d rebuiltSections(const StoredFilter& f, const Vector_d& b, const Vector_d& a) {
  const arma::uword edges = isBand(f.kind) ? 2 : 1;
  if (!isIir(f.family) || f.order < 1 || f.wn.n_elem != edges)
    return {};
  for (double w : f.wn)
    if (!(w > 0.0 && w < 1.0))
      return {};
  const double ripples[] = {0.5 * f.rPass, f.rPass};
  const int tries = f.family == kElliptic ? 2 : 1;
  for (int i = 0; i < tries; ++i) {
    try {
      const IirDesign d = designIir(f.family, f.order, f.wn, ripples[i], f.rStop, typeCode(f.kind));
      if (sameCoefficients(d.b, b) && sameCoefficients(d.a, a) && vornaMath::SectionsStable(d.sos))
        return d.sos;
    } catch (...) {
      // Parameters no design takes describe nothing: the next try, or none.
    }
  }
  return {};
}

// The description of a design as the configuration pages write it.
QString description(const QString& kind, const Vector_d& pass, int order, const QString& family) {
  const QString rest = QStringLiteral("hz ") + QString::number(order) + ordinalSuffix(order) +
                       QStringLiteral(" order ") + family;
  const QString edges = passEdgesText(pass);
  if (kind == QLatin1String("LowPass"))
    return edges + rest + QStringLiteral(" lowpass");
  if (kind == QLatin1String("HighPass"))
    return edges + rest + QStringLiteral(" highpass");
  return edges + rest +
         (kind == QLatin1String("StopBand") ? QStringLiteral(" stopband")
                                            : QStringLiteral(" passband"));
}

// The configuration dialog's design computation at rate from the stored edges, ripples, family
// and order setting; an empty text, or why it cannot be made. earlierRule: as earlier versions
// designed, with half the pass ripple, only to recognise the designs of studies they stored.
QString redesign(const StoredFilter& f, double rate, AppliedFilter* out, bool earlierRule = false) {
  const arma::uword edges = isBand(f.kind) ? 2 : 1;
  if (!isIir(f.family) && !isFir(f.family)) {
    out->refusedSetting = QStringLiteral("Type: ") + f.family;
    return tr("its family \"%1\" is not one the program designs").arg(f.family);
  }
  if (f.pass.n_elem != edges || f.stop.n_elem != edges) {
    out->refusedSetting = QStringLiteral("FPass, FStop");
    return tr("its edges are not stored");
  }
  const double nyquist = 0.5 * rate;
  const Vector_d all = arma::join_cols(f.pass, f.stop);
  // The names the summaries give the edges, in the order of `all`.
  const QStringList edgeNames = edges == 2 ? QStringList{"F1Pass", "F2Pass", "F1Stop", "F2Stop"}
                                           : QStringList{"FPass", "FStop"};
  for (arma::uword i = 0; i < all.n_elem; ++i)
    if (!(all(i) > 0.0 && all(i) < nyquist)) {
      out->refusedSetting =
          tr("%1: %2 Hz, not in 0 ... %3 Hz").arg(edgeNames.value(int(i)), g(all(i)), g(nyquist));
      return tr("its edge %1 Hz does not lie between 0 Hz and the Nyquist frequency %2 Hz")
          .arg(g(all(i)), g(nyquist));
    }
  const Vector_d wp = f.pass / nyquist;
  const Vector_d ws = f.stop / nyquist;
  const double rip0 = earlierRule ? 0.5 * f.rPass : f.rPass;
  const double rip1 = f.rStop;
  try {
    const DesignOrder rule = designOrder(f.family, f.autoOrder, f.order, wp, ws, rip0, rip1);
    const int order = rule.order;
    const Vector_d& wn = rule.wn;
    const int limit = f.family == kButterworth ? 80 : f.family == kElliptic ? 40 : 15000;
    if (order < 1 || order > limit) {
      out->refusedSetting = tr("Order: %1, not in 1 ... %2").arg(order).arg(limit);
      return tr("its order %1 is outside 1 ... %2").arg(order).arg(limit);
    }
    Vector_d b, a;
    Matrix_d sos;
    if (isIir(f.family)) {
      IirDesign d = designIir(f.family, order, wn, rip0, rip1, typeCode(f.kind));
      if (!vornaMath::SectionsStable(d.sos)) {
        out->refusedSetting = tr("Order: %1, not stable").arg(order);
        return tr("the %1%2 order design is not stable").arg(order).arg(ordinalSuffix(order));
      }
      b = std::move(d.b);
      a = std::move(d.a);
      sos = std::move(d.sos);
    } else {
      b = vornaMath::Fir1(&a, order, wn, typeCode(f.kind), false,
                          vornaIo::vornaString(
                              f.family.startsWith(QLatin1String("hamming")) ? "hamming" : "kaiser"),
                          Vector_d(), true);
    }
    out->design =
        QVornaFilterSet(b, a, description(f.kind, f.pass, order, f.family), f.shortTypeStr, sos);
    out->order = order;
    out->wn = wn;
    return {};
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (const char* text) {
    return QString::fromUtf8(text);
  } catch (...) {
    return tr("the design failed");
  }
}

// Whether the configuration dialog's computation at rate, by the current rule or the earlier
// one, gives the stored coefficients; *made receives that design.
bool reproduces(const StoredFilter& f, double rate, const Vector_d& b, const Vector_d& a,
                AppliedFilter* made) {
  for (const bool earlier : {false, true}) {
    AppliedFilter candidate;
    if (redesign(f, rate, &candidate, earlier).isEmpty() &&
        sameCoefficients(candidate.design.b, b) && sameCoefficients(candidate.design.a, a)) {
      *made = candidate;
      return true;
    }
  }
  return false;
}

// The whole rate (pages keep whole rates) other than `tried` at which the configuration
// dialog's computation from the stored edges gives the stored coefficients; 0 when none does.
// Every design puts its first cut-off between its first pass and stop edge, so the rate lies
// between the ones at which either edge would be that cut-off.
double rateOfTheCutOffs(const StoredFilter& f, const Vector_d& b, const Vector_d& a,
                        std::initializer_list<double> tried) {
  if (f.wn.is_empty() || f.pass.is_empty() || f.stop.is_empty() || !(f.wn(0) > 0.0))
    return 0.0;
  const double low = 2.0 * std::min(f.pass(0), f.stop(0)) / f.wn(0);
  const double high = 2.0 * std::max(f.pass(0), f.stop(0)) / f.wn(0);
  // A band too wide to search holds no design a page made.
  if (!(low > 0.0) || !std::isfinite(high) || high - low > 20000.0)
    return 0.0;
  for (double rate = std::max(1.0, std::floor(low)); rate <= std::ceil(high); rate += 1.0) {
    if (std::find(tried.begin(), tried.end(), rate) != tried.end())
      continue;
    AppliedFilter candidate;
    if (reproduces(f, rate, b, a, &candidate))
      return rate;
  }
  return 0.0;
}

// The code of a design as the filter dialogs give it; band stop and band pass have codes of
// their own, so that their filtered files never collide.
QString shortDescription(const QString& kind, const Vector_d& pass) {
  if (kind == QLatin1String("LowPass"))
    return QStringLiteral("fl") + g(pass(0));
  if (kind == QLatin1String("HighPass"))
    return QStringLiteral("fh") + g(pass(0));
  return (kind == QLatin1String("StopBand") ? QStringLiteral("fsb") : QStringLiteral("fpb")) +
         g(pass(0)) + QLatin1Char('t') + g(pass(1));
}

} // namespace

DesignOrder designOrder(const QString& family, bool automatic, int order, const Vector_d& wp,
                        const Vector_d& ws, double rPass, double rStop) {
  DesignOrder out;
  if (automatic && family == kButterworth) {
    out.order = vornaMath::ButterOrder(&out.wn, wp, ws, rPass, rStop);
  } else if (automatic && family == kElliptic) {
    out.order = vornaMath::EllipOrder(&out.wn, wp, ws, rPass, rStop, vornaIo::vornaString("z"));
  } else {
    out.order = order;
    out.wn = (rPass * ws + rStop * wp) / (rPass + rStop);
  }
  return out;
}

QString passEdgesText(const Vector_d& pass) {
  QStringList words;
  for (double e : pass)
    words << g(e);
  return words.join(QLatin1Char('-'));
}

QString passEdgesText(const StoredFilter& filter) { return passEdgesText(filter.pass); }

QString coefficientRefusal(const QString& group, const QString& kind, const QString& num,
                           const QString& den) {
  const struct {
    const QString& text;
    const char* part;
  } texts[] = {{num, QT_TRANSLATE_NOOP("StoredFilterDesign", "numerator")},
               {den, QT_TRANSLATE_NOOP("StoredFilterDesign", "denominator")}};
  for (const auto& t : texts) {
    QString bad;
    if (t.text != QLatin1String("INVALID") && stringToVector(t.text, &bad).is_empty() &&
        !bad.isEmpty())
      return tr("the stored %1 %2 of %3 holds \"%4\", not a number: design the filter again")
          .arg(kindWord(kind), tr(t.part), group, bad);
  }
  return {};
}

const QVornaData::QVornaDefFieldEntry* groupDesignRateEntry(const QString& group) {
  // The rate each group's page designs its filters at.
  const struct {
    const char* group;
    const char* key;
  } rates[] = {{"ERPERF", "ERPERF_GeneralSampleRate"},
               {"ECG", "ECG_AnalysisSampleRate"},
               {"EDA", "EDA_AnalysisSampleRate"},
               {"STARTLE", "STARTLE_AnalysisSamplingRate"},
               {"SPECTRAL", "SPECTRAL_SignalSamplingRate"}};
  for (const auto& r : rates)
    if (group == QLatin1String(r.group))
      return QVornaData::findFieldEntry(group, QLatin1String(r.key));
  return nullptr;
}

double groupDesignRate(const QVornaData::QVornaDef& def, const QString& group) {
  const QVornaData::QVornaDefFieldEntry* entry = groupDesignRateEntry(group);
  return entry ? entry->getter(&def).toDouble() : 0.0;
}

StoredFilter readStoredFilter(const QVornaData::QVornaDef& def, const QString& group,
                              const QString& kind) {
  const auto value = [&](const char* suffix) { return setting(def, group, kind, suffix); };
  StoredFilter f;
  f.kind = kind == QLatin1String("LowPass2") ? QStringLiteral("LowPass") : kind;
  f.family = value("Type").toString();
  f.order = value("Order").toInt();
  f.autoOrder = value("AutoOrderStatus").toBool();
  if (isBand(kind)) {
    f.pass = Vector_d{value("F1Pass").toDouble(), value("F2Pass").toDouble()};
    f.stop = Vector_d{value("F1Stop").toDouble(), value("F2Stop").toDouble()};
  } else {
    f.pass = Vector_d{value("FPass").toDouble()};
    f.stop = Vector_d{value("FStop").toDouble()};
  }
  f.rPass = value("RPass").toDouble();
  f.rStop = value("RStop").toDouble();
  const QString wn = value("Wn").toString();
  if (wn != QLatin1String("INVALID"))
    f.wn = stringToVector(wn);
  f.num = value("Num").toString();
  f.den = value("Den").toString();
  f.typeStr = value("TypeStr").toString();
  f.shortTypeStr = value("ShortTypeStr").toString();
  f.sampleRate = groupDesignRate(def, group);
  return f;
}

bool storedFilterComplete(const StoredFilter& f) {
  const Vector_d den = stringToVector(f.den);
  return !stringToVector(f.num).is_empty() && !den.is_empty() && den(0) != 0.0 &&
         f.num != QLatin1String("INVALID") && f.den != QLatin1String("INVALID");
}

int configurationOrder(const StoredFilter& f, double sampleRate) {
  if (!f.autoOrder || !isIir(f.family) || !(sampleRate > 0.0))
    return f.order;
  AppliedFilter estimated;
  return redesign(f, sampleRate, &estimated).isEmpty() ? estimated.order : f.order;
}

AppliedFilter applicableFilter(const StoredFilter& f, double sampleRate) {
  AppliedFilter out;
  const Vector_d b = stringToVector(f.num);
  const Vector_d a = stringToVector(f.den);
  const QString name = kindName(f.kind);
  const auto differ = [](double x, double y) {
    return x > 0.0 && y > 0.0 && std::abs(x - y) > 1e-9 * std::max(x, y);
  };

  // The rate the design was made at: the one of the data or of the configuration pages at which
  // the configuration dialog's computation from the stored edges gives the stored coefficients.
  double madeAt = 0.0;
  AppliedFilter remade;
  for (double rate : {sampleRate, f.sampleRate}) {
    if (!(rate > 0.0) || madeAt > 0.0)
      continue;
    AppliedFilter candidate;
    if (reproduces(f, rate, b, a, &candidate)) {
      madeAt = rate;
      remade = candidate;
    }
  }
  Matrix_d sos = remade.design.sos;
  if (madeAt == 0.0) {
    // The edges no longer lead to it at either rate, but the order and cut-offs stored beside it
    // still describe it: made at the rate at which its edges give those cut-offs (the pages'
    // rate changed since it was designed), else at the pages' rate (its edges changed since).
    sos = rebuiltSections(f, b, a);
    if (!sos.is_empty()) {
      madeAt = rateOfTheCutOffs(f, b, a, {sampleRate, f.sampleRate});
      if (madeAt == 0.0)
        madeAt = f.sampleRate;
    }
  }

  if (!differ(madeAt, sampleRate)) {
    if (!sos.is_empty()) {
      out.design = QVornaFilterSet(b, a, f.typeStr, f.shortTypeStr, sos);
      return out;
    }
    const int order = int(std::max(a.n_elem, b.n_elem)) - 1;
    if (isFir(f.family) || !hasFeedback(a) || order <= kRootsOrder) {
      out.design = QVornaFilterSet(b, a, f.typeStr, f.shortTypeStr);
      return out;
    }
    const double rate = sampleRate > 0.0 ? sampleRate : f.sampleRate;
    if (!(rate > 0.0)) {
      out.error = tr("The stored %1 (%2) is not described by its design parameters, and no "
                     "sampling rate is known to design it anew.")
                      .arg(name, f.typeStr);
      return out;
    }
    const QString why = redesign(f, rate, &out);
    if (!why.isEmpty()) {
      out.error = tr("The stored %1 (%2) is not described by its design parameters and cannot "
                     "be designed anew at %3 Hz: %4.")
                      .arg(name, f.typeStr, g(rate), why);
      return out;
    }
    out.note = tr("the stored %1 is not described by its design parameters: designed anew at "
                  "%2 Hz from its edges %3/%4 Hz as %5.")
                   .arg(name, g(rate), edgesText(f.pass), edgesText(f.stop), out.design.typeStr);
    out.design.note = out.note;
    return out;
  }

  const QString why = redesign(f, sampleRate, &out);
  if (!why.isEmpty()) {
    out.error = tr("The stored %1 (%2) was designed at %3 Hz and cannot be applied to data "
                   "sampled at %4 Hz, nor designed anew at %4 Hz: %5.")
                    .arg(name, f.typeStr, g(madeAt), g(sampleRate), why);
    return out;
  }
  out.note = tr("the stored %1 was designed at %2 Hz; the data are sampled at %3 Hz: designed "
                "anew at %3 Hz with the same edges %4/%5 Hz as %6.")
                 .arg(name, g(madeAt), g(sampleRate), edgesText(f.pass), edgesText(f.stop),
                      out.design.typeStr);
  out.design.note = out.note;
  return out;
}

AppliedFilter settingsDesign(const StoredFilter& f, double sampleRate) {
  AppliedFilter out;
  const double rate = sampleRate > 0.0 ? sampleRate : f.sampleRate;
  if (!(rate > 0.0)) {
    out.error = tr("The %1 has no design, and no sampling rate is known to design it from its "
                   "settings.")
                    .arg(kindName(f.kind));
    out.refusedSetting = tr("the sampling rate");
    return out;
  }
  const QString why = redesign(f, rate, &out);
  if (!why.isEmpty()) {
    const QString refused = out.refusedSetting;
    out = AppliedFilter();
    out.refusedSetting = refused;
    out.error = tr("The %1 has no design and cannot be designed from its settings at %2 Hz: %3.")
                    .arg(kindName(f.kind), g(rate), why);
    return out;
  }
  out.design.shortTypeStr = shortDescription(f.kind, f.pass);
  return out;
}

AppliedFilter undesignedFilter(const StoredFilter& f, const QString& group, const QString& kind,
                               double sampleRate) {
  AppliedFilter out = settingsDesign(f, sampleRate);
  if (out.error.isEmpty())
    out.note = tr("%1 %2 filter has no coefficients: designed from its settings at %3 Hz (%4).")
                   .arg(group, kind.toLower(), g(sampleRate > 0.0 ? sampleRate : f.sampleRate),
                        out.design.typeStr);
  return out;
}

} // namespace QVornaDialogs

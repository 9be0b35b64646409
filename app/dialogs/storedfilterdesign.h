#pragma once
// A temporal filter as the study definition keeps it (its design parameters beside its
// transfer-function coefficients) and the design the engines filter with: the sections of the
// design's own zeros, poles and gain, at the rate it was made for. The coefficients of a
// high-order design lose it in double precision, so sections made from their roots are not the
// design; and the same coefficients at another sampling rate are another filter.

#include "dialogs/qvornafilterset.h"
#include "matrix/matrixtypes.h"

#include <QtCore/QString>

namespace QVornaData {
class QVornaDef;
struct QVornaDefFieldEntry;
} // namespace QVornaData

namespace QVornaDialogs {

struct StoredFilter {
  QString kind;   // "LowPass", "HighPass", "StopBand" or "PassBand" (the startle smoothing
                  // "LowPass2" is a low-pass)
  QString family; // "butterworth (IIR)", "elliptic (IIR)", "hamming (FIR)" or "kaiser (FIR)"
  int order = 0;
  bool autoOrder = false;
  Vector_d pass, stop;             // edges in Hz: one each, or the lower and the upper edge
  double rPass = 0.0, rStop = 0.0; // dB, as the dialogs show them
  Vector_d wn;                     // the normalised cut-offs the design was given
  QString num, den;                // the coefficient texts
  QString typeStr, shortTypeStr;
  double sampleRate = 0.0; // Hz the group's configuration pages design at; 0 when unknown
};

// The order and cut-offs of one design, as every road makes it (the filter dialog, the study
// pages, the stored-design checks, the batch and the automatic configuration), from the pass
// and stop edges (normalised, 1 = Nyquist), the pass ripple and the stop attenuation as the
// user gave them (dB). An automatic order of an IIR family is the least that meets both at the
// edges; a fixed order, or any FIR design, takes `order` and cut-offs between each pass and
// stop edge, nearer the edge whose requirement is the stricter. Throws what the estimates throw.
struct DesignOrder {
  int order = 0;
  Vector_d wn;
};
DesignOrder designOrder(const QString& family, bool automatic, int order, const Vector_d& wp,
                        const Vector_d& ws, double rPass, double rStop);

// The edges a design of the stored settings meets, as the filters' log lines name them: the pass
// edge of a low- or high-pass ("30"), the lower and the upper pass edge of a band ("49-51"), as
// the descriptions write them (QString::number(x, 'g', 6)). The stop edges are where the design
// has reached its attenuation, not where it filters.
QString passEdgesText(const Vector_d& pass);
QString passEdgesText(const StoredFilter& filter);

// Why the stored coefficient texts of `kind` in `group` cannot be filtered with: a word of the
// numerator or the denominator that is no number, e.g. "the stored low-pass numerator of ECG
// holds "1.2x", not a number: design the filter again". Empty when both hold numbers only, or
// nothing, or "INVALID" (no design: those are designed or prompted for).
QString coefficientRefusal(const QString& group, const QString& kind, const QString& num,
                           const QString& den);

// The rate a group's configuration pages design its filters at: ERPERF_GeneralSampleRate,
// ECG_AnalysisSampleRate, EDA_AnalysisSampleRate, STARTLE_AnalysisSamplingRate or
// SPECTRAL_SignalSamplingRate; 0 for any other group.
double groupDesignRate(const QVornaData::QVornaDef& def, const QString& group);
// The study key holding that rate; null for any other group.
const QVornaData::QVornaDefFieldEntry* groupDesignRateEntry(const QString& group);

// The kind's settings "<group>_Filter<kind>...", with the group's design rate.
StoredFilter readStoredFilter(const QVornaData::QVornaDef& def, const QString& group,
                              const QString& kind);

// Whether both coefficient texts hold numbers, neither is "INVALID" and the denominator does not
// start with 0 (no design has one: such texts describe no filter).
bool storedFilterComplete(const StoredFilter& filter);

// The order the configuration dialog gives the filter at sampleRate: with an automatic order (an
// IIR family) its estimate from the stored edges and ripples, otherwise, or when no design can
// be made there, the stored order.
int configurationOrder(const StoredFilter& filter, double sampleRate);

struct AppliedFilter {
  QVornaFilterSet design; // valid when error is empty
  int order = 0;          // of a design made anew (0 when the stored one is used)
  Vector_d wn;            // its normalised cut-offs
  QString note;           // one log line when the stored design was not used as it stands
  QString error;          // why the filter cannot be applied
  // The setting that stops a design from the settings, as the dialogs' summaries name it
  // ("FStop: 300 Hz, not in 0 ... 256 Hz"); empty when no single setting is to blame.
  QString refusedSetting;
};

// What a complete stored filter filters a signal of sampleRate Hz with (0: the rate is not
// checked). The rate it was made at is the one (of the data, else of the configuration pages)
// at which the configuration dialog's computation from its stored edges, ripples, family and
// order setting gives its coefficients; when none does but its stored order and cut-offs do,
// the pages' rate. At that rate an IIR design runs through the sections of its own zeros, poles
// and gain; a FIR one, or a low-order one its parameters do not describe, through its
// coefficients. At any other rate, or when the parameters of a higher order describe nothing,
// it is designed anew at sampleRate from its edges (note says so), or refused (error names both
// rates).
AppliedFilter applicableFilter(const StoredFilter& filter, double sampleRate);

// A filter switched on without coefficients: the design the configuration dialog makes from its
// stored edges, ripples, family and order setting at sampleRate (0: the group's design rate),
// described and coded as the filter dialogs code their designs ("fl40", "fsb49t51"); or error.
AppliedFilter settingsDesign(const StoredFilter& filter, double sampleRate);

// The one rule for a filter switched on whose configure button was never pressed, on every page
// and in the calculator: settingsDesign at the data's rate, with note the log line that says so
// ("<group> <kind> filter has no coefficients: designed from its settings at N Hz (...)."); a
// design that cannot be made gives error, its reason.
// kind is the settings' ("LowPass2" for the startle smoothing).
AppliedFilter undesignedFilter(const StoredFilter& filter, const QString& group,
                               const QString& kind, double sampleRate);

} // namespace QVornaDialogs

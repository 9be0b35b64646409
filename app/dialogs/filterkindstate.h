#pragma once
// What the filter dialogs keep per filter kind (low-pass, high-pass, band-stop, band-pass), the
// widgets that show it, and the steps both dialogs share: taking a design over from the
// configuration dialog, loading one from the study definition and summarising it.

#include "dialogs/qvornafilterset.h"
#include "matrix/matrixtypes.h"

#include <QtCore/QString>
#include <QtGui/QPixmap>

class QGroupBox;
class QLabel;
class QPushButton;

namespace QVornaData {
class QVornaDef;
}
namespace QVornaMainWindow {
class QVornaDoc;
}

namespace QVornaDialogs {

class QVornaFiltConfigDialog;

struct FilterKindState {
  QString kind; // "LowPass", "HighPass", "StopBand" or "PassBand"
  // Edges in Hz as the configuration dialog reads them for the kind: [FPass, FStop] for the pass
  // kinds, [F1Pass, F1Stop, F2Stop, F2Pass] for the band stop, [F1Stop, F1Pass, F2Pass, F2Stop]
  // for the band pass.
  Vector_d DefFreq;
  Vector_d DefRip; // [APass, AStop] in dB
  Vector_d Num, Den, Wn;
  Matrix_d Sos; // the design's sections; empty for FIR designs
  int Order = 4;
  bool AutoOrderStatus = false;
  QString Type = QStringLiteral("butterworth (IIR)");
  QString TypeStr, ShortTypeStr;
  QPixmap ResponsePixmap;
  // The analysis type and sample rate the current design was made or loaded for (-1: none): a
  // design never reaches a run of another pair.
  int designAnalysisType = -1;
  double designSampleRate = 0.0;

  // A stored design loaded at another rate is designed anew; the log says so.
  QString Note;

  QVornaFilterSet filterSet() const {
    QVornaFilterSet set(Num, Den, TypeStr, ShortTypeStr, Sos);
    set.note = Note;
    set.kind = kind;
    return set;
  }
};

// The widgets of one kind's group.
struct FilterKindWidgets {
  QGroupBox* group = nullptr;
  QLabel* graph = nullptr;
  QPushButton* configureButton = nullptr;
  QLabel* typeLabel = nullptr;
  QLabel* orderLabel = nullptr;
  QLabel* passLabel = nullptr;
  QLabel* stopLabel = nullptr;
};

// The configuration dialog's designed flag of the kind.
bool& configuredFlag(QVornaFiltConfigDialog& dialog, const QString& kind);

// Runs the configuration dialog for the kind at sampleRate; after OK takes the design over into
// state and summarises it in the widgets. Returns whether it was accepted.
bool configureKind(QVornaFiltConfigDialog& dialog, FilterKindState& state,
                   const FilterKindWidgets& widgets, double sampleRate, int analysisType);

// Shows the kind's family, order and offered edges in its summary labels: what its configure
// button opens with.
void showKindSettings(const FilterKindState& state, const FilterKindWidgets& widgets);

// Loads the kind's settings with the key prefix (e.g. "ERPERF_FilterLowPass") from the study
// definition. An enabled filter becomes the kind's design (configured, group checked): its stored
// coefficients, or, with none stored, the design its shown settings give at sampleRate (settings
// that design nothing there are handed over as "INVALID"); a disabled one leaves the group off
// without a design and refreshes the values offered and the labels.
// The order shown is the design's, or the one the configuration computes at sampleRate.
void loadKind(const QVornaData::QVornaDef& def, const QString& group, const QString& prefix,
              QVornaFiltConfigDialog& dialog, FilterKindState& state,
              const FilterKindWidgets& widgets, double sampleRate, int analysisType);

// Unchecks the group and forgets the design when it was made for another analysis type or
// sample rate.
void dropForeignDesign(QVornaFiltConfigDialog& dialog, FilterKindState& state,
                       const FilterKindWidgets& widgets, double sampleRate, int analysisType);

// The group's toggle: a first check opens the configuration; the summary labels stay grey.
void kindGroupToggled(bool on, QVornaFiltConfigDialog& dialog, FilterKindState& state,
                      const FilterKindWidgets& widgets, double sampleRate, int analysisType);

// Under the document's mutex: the first data trace's sample rate of the document's first data set;
// false when there is none.
bool firstTraceSampleRate(QVornaMainWindow::QVornaDoc* doc, double* rate);

// Up to count blank-separated numbers of a text in turn; reading stops at the first word that
// is no number, and what was not read is 0.
Vector_d filterTextNumbers(const QString& text, int count);

} // namespace QVornaDialogs

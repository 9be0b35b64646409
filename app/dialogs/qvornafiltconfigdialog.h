#pragma once
// The dialog in which every filter of the program is designed: the caller fixes the filter type
// (low-pass, high-pass, band-stop, band-pass), the sample rate and the starting edges; the user
// picks the family, the order (or automatic order), the edges and the attenuations and sees the
// magnitude and phase, impulse and delay responses, the coefficients and a status line while
// changing them. After an accepted run the caller reads the design from the members and
// controls. OK is enabled only while the last design pass succeeded, so the members it hands
// over are always the design on screen.

#include "matrix/matrixtypes.h"
#include "ui_qvornafilterconfig.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

#include <complex>
#include <vector>

namespace QVornaPlot {
class QVornaAxes;
}

namespace QVornaDialogs {

class QVornaFilterFreqSpinBox;

class QVornaFiltConfigDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaFiltConfigDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaFiltConfigDialog() override;

  using QDialog::exec;
  // One run: fills the controls from the arguments and designs 200 ms after the loop started.
  // DefFreq in increasing frequency: low-/high-pass [FPass, FStop], band-stop [FPass1, FStop1,
  // FStop2, FPass2], band-pass [FStop1, FPass1, FPass2, FStop2]; DefRip [APass, AStop] in dB.
  // NFft and wnIn have no effect (the responses always use 2048 frequencies).
  int exec(const QString& FiltType, double SampRate, const Vector_d& DefFreq,
           const Vector_d& DefRip, int NFft = 2048, int Order = -1, bool AutoOrderStatus = false,
           const Vector_d& wnIn = Vector_d(),
           const QString& filterMethod = QStringLiteral("butterworth (IIR)"));
  // exec without the modal loop and the timer: clears the plots, fills the controls and the
  // members. The first designFilter afterwards makes the run's first design.
  void prepareRun(const QString& FiltType, double SampRate, const Vector_d& DefFreq,
                  const Vector_d& DefRip, int Order, bool AutoOrderStatus,
                  const QString& filterMethod);

  // Throws the int 2 when Order (taken as unsigned) exceeds the family's limit: butterworth 80,
  // elliptic 40, the FIR families 15000; other family texts pass.
  void checkFilterOrder(const QString& filterMethod, int Order);
  void initControls(const QString& FiltTypeTmp, double SampRateTmp, const Vector_d& DefFreqTmp,
                    const Vector_d& DefRipTmp, int OrderIn, bool AutoOrderStatusIn,
                    const QString& filterMethodIn);

  // The display steps of an accepted design.
  void setCoefficients(const Vector_d& num, const Vector_d& den);
  // Filters the test signal forward and backward as a smoke test (the signal is lengthened by
  // its own formula when the order needs more samples), through sosMat when it holds sections.
  void checkTestSignal(const Vector_d& num, const Vector_d& den);
  // The designed magnitude (dB) at the listed frequencies (Hz), through sosMat when it holds
  // sections, else of numVec / denVec.
  Vector_d magnitudeAt(const Vector_d& hz) const;
  // Compares the designed response at the edges with what was asked, rip = [APass, AStop] as
  // the spin boxes show them: each pass edge at most APass below the pass band's peak (the
  // ripple), each stop edge at least AStop down. The status names each edge that misses and by
  // how much; "ok" only when none does. Runs after calcFilterResponses, whose magnitude it reads.
  void checkEdges(const Vector_d& rip);
  // The responses of sosMat when it holds sections, else of num / den.
  void calcFilterResponses(const Vector_d& num, const Vector_d& den, int NFft, double SampleRate);
  void configureScaling(const QString& FilterTypeTmp, double SampRate, const Vector_d& RibTmp,
                        const QString& rangeType);
  void applyAxisLimits();
  void setAttenuationLines(double NFft, const Vector_d& RipTmp, const Vector_d& PassFreqVec,
                           const Vector_d& StopFreqVec, double SampleRate);

  // One design pass over every control (see the .cpp).
  void designFilter();

  Ui::QVornaFilterConfig ui;

  QTimer* updateTimer = nullptr; // first design of a run
  QTimer* redrawTimer = nullptr; // one redraw after a burst of resizes
  QString filtType;
  double sampRate = 0.0;
  bool initializing = false;
  bool orderRetry = false;
  bool accepted = false;
  int order = 0;
  int lastOrder = 0; // a refused first design moves the order up
  QVornaPlot::QVornaAxes* magPhaseAxes = nullptr;
  QVornaPlot::QVornaAxes* impulseAxes = nullptr;
  QVornaPlot::QVornaAxes* delayAxes = nullptr;
  QPixmap magPhasePixmap, impulsePixmap, delayPixmap;
  bool lowPassConfigured = false;
  bool highPassConfigured = false;
  bool stopBandConfigured = false;
  bool passBandConfigured = false;
  Vector_d passFreqVec, stopFreqVec, wnVec; // normalised to the Nyquist frequency
  Vector_d numVec, denVec;
  Matrix_d sosMat; // the IIR design's sections (sectionfilter.h); empty for FIR designs
  Vector_d testSignal, filteredTestSignal;
  QVornaFilterFreqSpinBox* fPassBox = nullptr;
  QVornaFilterFreqSpinBox* fStopBox = nullptr;
  QVornaFilterFreqSpinBox* fPass2Box = nullptr;
  QVornaFilterFreqSpinBox* fStop2Box = nullptr;
  // Beneath each edge box: why a number typed into it was not taken (hidden while empty).
  QLabel* fPassNote = nullptr;
  QLabel* fStopNote = nullptr;
  QLabel* fPass2Note = nullptr;
  QLabel* fStop2Note = nullptr;

  // Responses and view limits.
  Vector_d freqVec, magVec, phaseVec, phaseDelayVec, groupDelayVec, impulseVec, impulseTimeVec;
  // The magnitude drawn in a pass-band or stop-band view: the view's range on a grid of its own,
  // as fine as the full view's, so that a narrow band (0 to 0.1 Hz at 512 Hz) shows its curve.
  Vector_d viewFreqVec, viewMagVec;
  arma::Col<std::complex<double>> freqResponseVec;
  QList<int> viewIndices;
  QPair<double, double> freqLimits{0, 1}, magLimits{0, 1}, phaseLimits{0, 1},
      phaseDelayLimits{0, 1}, groupDelayLimits{0, 1}, impulseXLimits{0, 1}, impulseYLimits{0, 1};
  double phaseDelayMean = 0.0;
  double groupDelayMean = 0.0;

public Q_SLOTS:
  void reject() override;
  void accept() override;
  // Paints each axes onto its own 800 x 800 white pixmap.
  void refreshPixmap();
  void OnFPassSpin(double);
  void OnFStopSpin(double);
  void OnF2PassSpin(double);
  void OnF2StopSpin(double);
  void OnRStopSpin(double);
  void OnRPassSpin(double);
  void OnOrderSpin(int);
  void OnAutoOrderCheck(bool isChecked);
  void OnFullViewRadio(bool);
  void OnStopBandRadio(bool);
  void OnPassBandRadio(bool);
  void OnFilterTypeCombo(const QString&);
  void OnRangeCombo(const QString&);
  void updateAxes();
  void redrawAxes();
  void OnCurrentTabChanged(int index);

protected:
  void resizeEvent(QResizeEvent* event) override;
  // A plot area resized by its layout alone is redrawn once, as after a resize of the dialog.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void setupAxesLines();
  // The edge boxes of the current filter type from the lowest edge to the highest.
  std::vector<QDoubleSpinBox*> edgesInOrder() const;
  // Says beneath the box why the number typed was not taken: the neighbour it would pass.
  void noteRefusedEdge(QDoubleSpinBox* box, QLabel* note, double typed);
  // The design succeeded (OK may hand it over) or not.
  void setDesignValid(bool valid);
};

} // namespace QVornaDialogs

// The filter design dialog: construction, a run's set-up, the design pass and its slots.
#include "dialogs/qvornafiltconfigdialog.h"

#include "dialogs/qvornafilterfreqspinbox.h"
#include "dialogs/storedfilterdesign.h"
#include "dsp/elliptic/elliptic.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/fir/fir1.h"
#include "dsp/iir/butterworth.h"
#include "dsp/iir/zpkdesign.h"
#include "plot/qvornaaxes.h"
#include "plot/qvornafigureplotarea.h"
#include "shell/dialogfont.h"
#include "widgets/numberentry.h"

#include <QtCore/QDebug>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <sstream>
#include <vector>

namespace QVornaDialogs {

namespace {

constexpr double kEdgeMargin = 0.001; // Hz between neighbouring edges
constexpr int kNFft = 2048;

bool isIir(const QString& family) {
  return family == QLatin1String("butterworth (IIR)") || family == QLatin1String("elliptic (IIR)");
}

bool isFir(const QString& family) {
  return family == QLatin1String("hamming (FIR)") || family == QLatin1String("kaiser (FIR)");
}

int typeCode(const QString& filtType) {
  if (filtType == QLatin1String("LowPass"))
    return 1;
  if (filtType == QLatin1String("PassBand"))
    return 2;
  if (filtType == QLatin1String("HighPass"))
    return 3;
  return 4;
}

// The highest order a family designs reliably here; 0 for a family not known.
unsigned orderLimit(const QString& family) {
  if (family == QLatin1String("butterworth (IIR)"))
    return 80;
  if (family == QLatin1String("elliptic (IIR)"))
    return 40;
  return isFir(family) ? 15000 : 0;
}

bool isBandType(const QString& filtType) {
  return filtType == QLatin1String("StopBand") || filtType == QLatin1String("PassBand");
}

// The bounds that keep the edges in order limit where an edge may be moved, never where it
// stands: an edge given out of order (or beyond the Nyquist frequency) is shown, designed and
// handed back as it came, and only moves towards order are offered. OK without an edit thus
// stores what was shown.
void limitAbove(QDoubleSpinBox* box, double max) { box->setMaximum(std::max(max, box->value())); }
void limitBelow(QDoubleSpinBox* box, double min) { box->setMinimum(std::min(min, box->value())); }

// The edge boxes from the lowest edge to the highest: each may move only up to a margin d from
// its neighbours, the first from 0 Hz and the last from the Nyquist frequency h.
void limitInOrder(const std::vector<QDoubleSpinBox*>& boxes, double d, double h) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    limitBelow(boxes[i], i == 0 ? d : boxes[i - 1]->value() + d);
    limitAbove(boxes[i], i + 1 == boxes.size() ? h - d : boxes[i + 1]->value() - d);
  }
}

QString vectorText(const Vector_d& v) {
  std::ostringstream out;
  out << v.t();
  return QString::fromStdString(out.str()).trimmed();
}

} // namespace

QVornaFiltConfigDialog::QVornaFiltConfigDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  ui.setupUi(this);
  // The check names every edge that misses: the status gets a line of the dialog's whole width
  // below the plots, and wraps there, instead of being cut off at the Range box.
  ui.horizontalLayout_2->removeWidget(ui.FilterStatusLabel);
  ui.gridLayout_3->addWidget(ui.FilterStatusLabel, 5, 0, 1, 3);
  ui.FilterStatusLabel->setWordWrap(true);
  ui.FilterStatusLabel->setContentsMargins(8, 0, 2, 4); // as the Range row above it
  applyDialogFont(this, children());

  for (QVornaPlot::QVornaFigurePlotArea* area :
       {ui.magPhasePlotArea, ui.impulsePlotArea, ui.delayPlotArea}) {
    area->setBackgroundColor(Qt::white);
    area->image.fill(Qt::white);
    // The dialog re-renders once after a burst of resizes instead.
    area->reRenderOnResize = false;
    // A plot also changes size without the dialog: a status that wraps to more lines.
    area->installEventFilter(this);
  }
  magPhaseAxes = ui.magPhasePlotArea->addAxes();
  impulseAxes = ui.impulsePlotArea->addAxes();
  delayAxes = ui.delayPlotArea->addAxes();
  for (QVornaPlot::QVornaAxes* axes : {magPhaseAxes, impulseAxes, delayAxes}) {
    axes->setHideGrid(0);
    axes->setHideFrame(0);
    // The dialog sets every limit itself.
    axes->setXLimManual(1);
    axes->setYLimManual(1);
    axes->setY2LimManual(1);
  }
  magPhaseAxes->setHideLegend(0);
  delayAxes->setHideLegend(0);
  impulseAxes->setHideLegend(1);
  for (QVornaPlot::QVornaAxes* axes : {magPhaseAxes, delayAxes}) {
    axes->setHideRightAxis(0);
    axes->setHideY2Label(0);
    axes->setHideY2Ticks(0);
    axes->setHideY2TickLabels(0);
  }

  updateTimer = new QTimer(this);
  updateTimer->setSingleShot(true);
  redrawTimer = new QTimer(this);
  redrawTimer->setSingleShot(true);
  connect(updateTimer, &QTimer::timeout, this, &QVornaFiltConfigDialog::updateAxes);
  connect(redrawTimer, &QTimer::timeout, this, &QVornaFiltConfigDialog::redrawAxes);

  if (replaceSpinBox(ui.FPassSpin, &fPassBox))
    ui.FPassSpin = fPassBox;
  if (replaceSpinBox(ui.FStopSpin, &fStopBox))
    ui.FStopSpin = fStopBox;
  if (replaceSpinBox(ui.FPassSpin2, &fPass2Box))
    ui.FPassSpin2 = fPass2Box;
  if (replaceSpinBox(ui.FStopSpin2, &fStop2Box))
    ui.FStopSpin2 = fStop2Box;
  const struct {
    QVornaFilterFreqSpinBox* box;
    int role;
    QVornaFilterFreqSpinBox* partner;
  } roles[] = {{fPassBox, 0, fStopBox},
               {fStopBox, 1, fPassBox},
               {fPass2Box, 2, fStop2Box},
               {fStop2Box, 3, fPass2Box}};
  for (const auto& r : roles)
    if (r.box) {
      r.box->setDecimals(3); // the adaptive step reaches a thousandth of a hertz
      r.box->edgeRole = r.role;
      r.box->partnerSpin = r.partner;
      r.box->nyquistFreq = 250.0;
    }
  // Each edge's note on a row of its own beneath the status line, across the whole dialog: in
  // the narrow column of the edge boxes a wrapped note was cut and ran over the next rows. A
  // value taken by the box or a new run clears it.
  auto* noteRows = new QVBoxLayout;
  noteRows->setObjectName(QStringLiteral("edgeNoteRows"));
  noteRows->setContentsMargins(ui.horizontalLayout_2->contentsMargins());
  ui.gridLayout_3->addLayout(noteRows, ui.gridLayout_3->rowCount(), 0, 1,
                             ui.gridLayout_3->columnCount());
  const struct {
    QDoubleSpinBox* box;
    QLabel** note;
  } notes[] = {{ui.FPassSpin, &fPassNote},
               {ui.FStopSpin, &fStopNote},
               {ui.FPassSpin2, &fPass2Note},
               {ui.FStopSpin2, &fStop2Note}};
  for (const auto& n : notes) {
    auto* note = new QLabel(this);
    // Made after the form's font was set: as the status line above it.
    note->setFont(ui.FilterStatusLabel->font());
    note->setObjectName(n.box->objectName() + QStringLiteral("Note"));
    note->setWordWrap(true);
    note->hide();
    *n.note = note;
    noteRows->addWidget(note);
    if (auto* edge = qobject_cast<QVornaFilterFreqSpinBox*>(n.box))
      connect(edge, &QVornaFilterFreqSpinBox::refused, this,
              [this, edge, note](double typed) { noteRefusedEdge(edge, note, typed); });
    // Return after a refused number emits the value kept: only another value clears the note.
    connect(n.box, &QDoubleSpinBox::valueChanged, note, [note](double value) {
      if (value != note->property("kept").toDouble())
        note->hide();
    });
  }

  using Self = QVornaFiltConfigDialog;
  const auto spinChanged = &QDoubleSpinBox::valueChanged;
  connect(ui.FPassSpin, spinChanged, this, &Self::OnFPassSpin);
  connect(ui.FStopSpin, spinChanged, this, &Self::OnFStopSpin);
  connect(ui.FPassSpin2, spinChanged, this, &Self::OnF2PassSpin);
  connect(ui.FStopSpin2, spinChanged, this, &Self::OnF2StopSpin);
  connect(ui.RStopSpin, spinChanged, this, &Self::OnRStopSpin);
  connect(ui.RPassSpin, spinChanged, this, &Self::OnRPassSpin);
  connect(ui.OrderSpin, &QSpinBox::valueChanged, this, &Self::OnOrderSpin);
  connect(ui.autoOrderCheck, &QCheckBox::toggled, this, &Self::OnAutoOrderCheck);
  connect(ui.rangeCombo, &QComboBox::currentTextChanged, this, &Self::OnRangeCombo);
  connect(ui.filterTypeCombo, &QComboBox::currentTextChanged, this, &Self::OnFilterTypeCombo);
  connect(ui.filterResponseTabWidget, &QTabWidget::currentChanged, this,
          &Self::OnCurrentTabChanged);

  // sin(t) + 0.1 x uniform noise, t = 0, 0.1, ..., 100.
  const Vector_d t = arma::regspace<Vector_d>(0, 1000) * 0.1;
  testSignal = arma::sin(t) + 0.1 * arma::randu<Vector_d>(t.n_elem);

  ui.rangeCombo->setItemData(0, QStringLiteral("full view"));
  ui.rangeCombo->setItemData(1, QStringLiteral("pass band"));
  ui.rangeCombo->setItemData(2, QStringLiteral("stop band"));
}

QVornaFiltConfigDialog::~QVornaFiltConfigDialog() = default;

void QVornaFiltConfigDialog::setupAxesLines() {
  using QVornaPlot::QVornaAxesLine;
  const Vector_d none;
  magPhaseAxes->setXLabel(tr("Frequency [Hz]"));
  magPhaseAxes->setYLabel(tr("Magnitude [dB]"));
  magPhaseAxes->setY2Label(tr("Phase [radians]"));
  magPhaseAxes->setTitle(tr("Magnitude & Phase response"));
  magPhaseAxes->addLine(QVornaAxesLine(freqVec, magVec, Qt::black, Qt::SolidLine, 0, false, 0, 5,
                                       Qt::black, true, tr("Magn."), 1));
  magPhaseAxes->addLine(QVornaAxesLine(freqVec, phaseVec, Qt::gray, Qt::DashLine, 0, false, 0, 5,
                                       Qt::black, true, tr("Phase"), 2));
  for (int i = 2; i <= 6; ++i)
    magPhaseAxes->addLine(QVornaAxesLine(none, none, Qt::green, Qt::SolidLine, 2, false, 0, 5,
                                         Qt::black, false, QString(), 1));
  impulseAxes->setXLabel(tr("Samples"));
  impulseAxes->setYLabel(tr("Amplitude"));
  impulseAxes->setTitle(tr("Impulse response"));
  impulseAxes->addLine(QVornaAxesLine(impulseTimeVec, impulseVec, Qt::blue, Qt::SolidLine, 0, true,
                                      0, 5, Qt::black, false, tr("Magn."), 1));
  delayAxes->setXLabel(tr("Frequency [Hz]"));
  delayAxes->setYLabel(tr("Phase delay [samples]"));
  delayAxes->setY2Label(tr("Group delay [samples]"));
  delayAxes->setTitle(tr("Delay"));
  delayAxes->addLine(QVornaAxesLine(freqVec, phaseDelayVec, Qt::red, Qt::SolidLine, 0, false, 0, 5,
                                    Qt::black, true, tr("Phase"), 1));
  delayAxes->addLine(QVornaAxesLine(freqVec, groupDelayVec, Qt::green, Qt::SolidLine, 0, false, 0,
                                    5, Qt::black, true, tr("Group"), 2));
  for (QVornaPlot::QVornaAxes* axes : {magPhaseAxes, impulseAxes, delayAxes})
    axes->setLegendFontSize(7);
}

int QVornaFiltConfigDialog::exec(const QString& FiltType, double SampRate, const Vector_d& DefFreq,
                                 const Vector_d& DefRip, int NFft, int Order, bool AutoOrderStatus,
                                 const Vector_d& wnIn, const QString& filterMethod) {
  Q_UNUSED(NFft);
  Q_UNUSED(wnIn);
  prepareRun(FiltType, SampRate, DefFreq, DefRip, Order, AutoOrderStatus, filterMethod);
  updateTimer->start(200);
  return QDialog::exec();
}

void QVornaFiltConfigDialog::prepareRun(const QString& FiltType, double SampRate,
                                        const Vector_d& DefFreq, const Vector_d& DefRip, int Order,
                                        bool AutoOrderStatus, const QString& filterMethod) {
  orderRetry = false;
  setDesignValid(false); // until the first design of this run is on screen
  for (QVornaPlot::QVornaFigurePlotArea* area :
       {ui.magPhasePlotArea, ui.impulsePlotArea, ui.delayPlotArea}) {
    area->renderEnabled = false;
    area->axes.front()->clear();
    area->render();
  }
  initializing = true;
  for (QLabel* note : {fPassNote, fStopNote, fPass2Note, fStop2Note})
    note->hide();
  ui.SampRateEdit->setText(QVornaWidgets::shownNumber(SampRate));
  ui.FiltTypeLabel->setText(FiltType);
  ui.filterTypeCombo->setCurrentIndex(ui.filterTypeCombo->findText(filterMethod));
  filtType = FiltType;
  accepted = false;
  sampRate = SampRate;
  for (QVornaFilterFreqSpinBox* box : {fPassBox, fStopBox, fPass2Box, fStop2Box})
    if (box) {
      box->filterKind = FiltType;
      box->nyquistFreq = 0.5 * SampRate;
    }
  setupAxesLines();
  initControls(FiltType, SampRate, DefFreq, DefRip, Order, AutoOrderStatus, filterMethod);
  initializing = false;
  for (QVornaPlot::QVornaFigurePlotArea* area :
       {ui.magPhasePlotArea, ui.impulsePlotArea, ui.delayPlotArea})
    area->renderEnabled = true;
}

void QVornaFiltConfigDialog::initControls(const QString& FiltTypeTmp, double SampRateTmp,
                                          const Vector_d& DefFreqTmp, const Vector_d& DefRipTmp,
                                          int OrderIn, bool AutoOrderStatusIn,
                                          const QString& filterMethodIn) {
  ui.filterTypeCombo->setCurrentIndex(ui.filterTypeCombo->findText(filterMethodIn));
  ui.OrderSpin->setValue(OrderIn);
  ui.autoOrderCheck->setChecked(AutoOrderStatusIn);
  ui.OrderSpin->setEnabled(!AutoOrderStatusIn);
  qDebug() << "initializing filter configuration dialog:";
  qDebug().noquote() << "DefFreqVec = " << vectorText(DefFreqTmp);
  qDebug().noquote() << "RipVec = " << vectorText(DefRipTmp);

  const bool band = isBandType(FiltTypeTmp);
  const bool known =
      band || FiltTypeTmp == QLatin1String("LowPass") || FiltTypeTmp == QLatin1String("HighPass");
  if (!known)
    return;
  // A caller's short vector would be read past its end: the controls stay as they are.
  if (DefFreqTmp.n_elem < (band ? 4u : 2u) || DefRipTmp.n_elem < 2) {
    qWarning() << "filter configuration: too few edge frequencies or attenuations for"
               << FiltTypeTmp;
    return;
  }
  const double N = 0.5 * SampRateTmp;
  const double d = kEdgeMargin;
  const Vector_d& F = DefFreqTmp;
  auto set = [](QDoubleSpinBox* box, double min, double max, double value) {
    box->setRange(std::min(min, value), std::max(max, value));
    box->setValue(value);
  };
  if (FiltTypeTmp == QLatin1String("LowPass")) {
    set(ui.FPassSpin, d, F[1] - d, F[0]);
    set(ui.FStopSpin, F[0] + d, N - d, F[1]);
  } else if (FiltTypeTmp == QLatin1String("HighPass")) {
    set(ui.FPassSpin, F[1] + d, N - d, F[0]);
    set(ui.FStopSpin, d, F[0] - d, F[1]);
  } else if (FiltTypeTmp == QLatin1String("StopBand")) {
    set(ui.FPassSpin, d, F[1] - d, F[0]);
    set(ui.FStopSpin, F[0] + d, F[2] - d, F[1]);
    set(ui.FPassSpin2, F[2] + d, N - d, F[3]);
    set(ui.FStopSpin2, F[1] + d, F[3] - d, F[2]);
  } else {
    set(ui.FPassSpin, F[0] + d, F[2] - d, F[1]);
    set(ui.FStopSpin, d, F[1] - d, F[0]);
    set(ui.FPassSpin2, F[1] + d, F[3] - d, F[2]);
    set(ui.FStopSpin2, F[2] + d, N - d, F[3]);
  }
  for (QWidget* w : {static_cast<QWidget*>(ui.FPassSpin2), static_cast<QWidget*>(ui.FStopSpin2),
                     static_cast<QWidget*>(ui.FPassLabel2), static_cast<QWidget*>(ui.FStopLabel2)})
    w->setVisible(band);
  ui.RPassSpin->setValue(DefRipTmp[0]);
  ui.RStopSpin->setValue(DefRipTmp[1]);
}

std::vector<QDoubleSpinBox*> QVornaFiltConfigDialog::edgesInOrder() const {
  if (filtType == QLatin1String("LowPass"))
    return {ui.FPassSpin, ui.FStopSpin};
  if (filtType == QLatin1String("HighPass"))
    return {ui.FStopSpin, ui.FPassSpin};
  if (filtType == QLatin1String("StopBand"))
    return {ui.FPassSpin, ui.FStopSpin, ui.FStopSpin2, ui.FPassSpin2};
  if (filtType == QLatin1String("PassBand"))
    return {ui.FStopSpin, ui.FPassSpin, ui.FPassSpin2, ui.FStopSpin2};
  return {};
}

void QVornaFiltConfigDialog::noteRefusedEdge(QDoubleSpinBox* box, QLabel* note, double typed) {
  const auto name = [this](const QDoubleSpinBox* b) {
    return b == ui.FPassSpin    ? tr("FPass")
           : b == ui.FStopSpin  ? tr("FStop")
           : b == ui.FPassSpin2 ? tr("second FPass")
                                : tr("second FStop");
  };
  // As the boxes show their numbers: the user's locale.
  const auto hz = [](double f) { return QVornaWidgets::shownNumber(f); };
  const std::vector<QDoubleSpinBox*> edges = edgesInOrder();
  const auto at = std::find(edges.begin(), edges.end(), box);
  if (at == edges.end())
    return;
  QString why;
  if (typed < box->minimum())
    why = at == edges.begin() ? tr("%1 must lie above 0 Hz").arg(name(box))
                              : tr("%1 must lie above %2 (%3 Hz)")
                                    .arg(name(box), name(*(at - 1)), hz((*(at - 1))->value()));
  else
    why = at + 1 == edges.end() ? tr("%1 must lie below the Nyquist frequency (%2 Hz)")
                                      .arg(name(box), hz(0.5 * sampRate))
                                : tr("%1 must lie below %2 (%3 Hz)")
                                      .arg(name(box), name(*(at + 1)), hz((*(at + 1))->value()));
  note->setText(
      tr("%1 Hz not taken: %2; it stays at %3 Hz.").arg(hz(typed), why, hz(box->value())));
  note->setProperty("kept", box->value());
  note->show();
}

void QVornaFiltConfigDialog::checkFilterOrder(const QString& filterMethod, int Order) {
  const auto value = static_cast<unsigned>(Order);
  const unsigned limit = orderLimit(filterMethod);
  if (limit > 0 && value > limit)
    throw 2;
}

void QVornaFiltConfigDialog::setDesignValid(bool valid) { ui.okButton->setEnabled(valid); }

// One design pass: reads every control, bounds the edge boxes so that they move only towards
// their order, builds the normalised edges (refusing any at 0 Hz or the Nyquist frequency and
// beyond), takes or estimates the order, designs, refuses a design whose length does not match its
// order (moving the order once in the direction the user moved it), then shows it. The
// coefficients reach numVec and denVec only when the design is shown, and OK follows the
// outcome, so OK always hands over the design on screen.
void QVornaFiltConfigDialog::designFilter() {
  if (!initializing) {
    const QString rangeType = ui.rangeCombo->currentData(Qt::UserRole).toString();
    const double pass[2] = {ui.FPassSpin->value(), ui.FPassSpin2->value()};
    const double stop[2] = {ui.FStopSpin->value(), ui.FStopSpin2->value()};
    const Vector_d rip = {ui.RPassSpin->value(), ui.RStopSpin->value()};
    const int spinOrder = ui.OrderSpin->value();
    const QString family = ui.filterTypeCombo->currentText();
    const bool automatic = ui.autoOrderCheck->isChecked() && !isFir(family);
    const double d = kEdgeMargin;
    const double h = sampRate / 2;

    if (filtType == QLatin1String("LowPass")) {
      limitInOrder(edgesInOrder(), d, h);
      passFreqVec = Vector_d{pass[0] / h};
      stopFreqVec = Vector_d{stop[0] / h};
    } else if (filtType == QLatin1String("HighPass")) {
      limitInOrder(edgesInOrder(), d, h);
      passFreqVec = Vector_d{pass[0] / h};
      stopFreqVec = Vector_d{stop[0] / h};
    } else if (filtType == QLatin1String("StopBand")) {
      limitInOrder(edgesInOrder(), d, h);
      passFreqVec = Vector_d{pass[0] / h, pass[1] / h};
      stopFreqVec = Vector_d{stop[0] / h, stop[1] / h};
    } else if (filtType == QLatin1String("PassBand")) {
      limitInOrder(edgesInOrder(), d, h);
      passFreqVec = Vector_d{pass[0] / h, pass[1] / h};
      stopFreqVec = Vector_d{stop[0] / h, stop[1] / h};
    } else {
      setDesignValid(false);
      redrawAxes();
      return;
    }

    try {
      // An edge at or beyond 0 Hz or the Nyquist frequency designs no filter of this rate.
      for (const Vector_d* edges : {&passFreqVec, &stopFreqVec})
        for (double e : *edges)
          if (!(e > 0.0 && e < 1.0))
            throw 1;
      // The rule every other road designs with, so that the run filters with what is shown.
      const DesignOrder rule =
          designOrder(family, automatic, spinOrder, passFreqVec, stopFreqVec, rip[0], rip[1]);
      order = rule.order;
      wnVec = rule.wn;
      checkFilterOrder(family, order);

      const int code = typeCode(filtType);
      Vector_d num = numVec;
      Vector_d den = denVec;
      Matrix_d sos = sosMat;
      // An IIR design also in zeros, poles and gain: it filters and shows its responses through
      // their sections, which hold it where b / a in double no longer does.
      Vector_c zeros, poles;
      double gain = 0.0;
      if (family == QLatin1String("butterworth (IIR)")) {
        num = vornaMath::Butterworth(&den, order, wnVec, code);
        zeros = vornaMath::ButterworthZeroPole(&poles, &gain, order, wnVec, code);
        sos = vornaMath::ZeroPoleGainToSections(zeros, poles, gain);
      } else if (family == QLatin1String("elliptic (IIR)")) {
        num = vornaMath::Elliptic(&den, order, rip[0], rip[1], wnVec, code);
        zeros = vornaMath::EllipticZeroPole(&poles, &gain, order, rip[0], rip[1], wnVec, code);
        sos = vornaMath::ZeroPoleGainToSections(zeros, poles, gain);
      } else if (isFir(family)) {
        sos.reset();
        num =
            vornaMath::Fir1(&den, order, wnVec, code, false,
                            vornaIo::vornaString(
                                family.startsWith(QLatin1String("hamming")) ? "hamming" : "kaiser"),
                            Vector_d(), true);
      }

      const arma::uword expected =
          isBandType(filtType) && isIir(family) ? 2u * order + 1u : order + 1u;
      if (num.n_elem != expected) {
        if (orderRetry) {
          orderRetry = false;
        } else {
          orderRetry = true;
          // A move runs the retry as a nested pass, which decides what is shown; without one
          // the screen keeps the previous design while the controls no longer match it.
          if (order > lastOrder)
            ui.OrderSpin->setValue(order + 1);
          else if (order < lastOrder)
            ui.OrderSpin->setValue(order - 1);
          else
            setDesignValid(false);
          return;
        }
      }

      lastOrder = order;
      numVec = num;
      denVec = den;
      sosMat = sos;
      setCoefficients(numVec, denVec);
      checkTestSignal(numVec, denVec);
      calcFilterResponses(numVec, denVec, kNFft, sampRate);
      checkEdges(Vector_d{ui.RPassSpin->value(), ui.RStopSpin->value()});
      // Edges out of order still design, but what comes out stops another band than the one
      // the edges seem to name: the status says so instead of "ok".
      if (filtType == QLatin1String("StopBand") &&
          !(pass[0] < stop[0] && stop[0] < stop[1] && stop[1] < pass[1]))
        ui.FilterStatusLabel->setText(
            tr("Warning: these edges make no band-stop, which needs FPass < FStop < second "
               "FStop < second FPass (here %1 / %2 / %3 / %4 Hz)!")
                .arg(QVornaWidgets::shownNumber(pass[0]), QVornaWidgets::shownNumber(stop[0]),
                     QVornaWidgets::shownNumber(stop[1]), QVornaWidgets::shownNumber(pass[1])));
      configureScaling(filtType, sampRate, rip, rangeType);
      setAttenuationLines(double(kNFft), rip, passFreqVec, stopFreqVec, sampRate);
      setDesignValid(true);
      ui.OrderSpin->setValue(order);
    } catch (int code) {
      setDesignValid(false);
      if (code == 1) {
        ui.FilterStatusLabel->setText(tr("Filter settings seem inadequate!"));
      } else if (code == 2) {
        // The order is the one setting to blame: named with the range it must lie in, as the
        // edges' notes name theirs.
        ui.FilterStatusLabel->setText(
            tr("Warning: bad filter settings! Order %1 not taken: the %2 design takes orders 1 "
               "... %3.")
                .arg(order)
                .arg(family)
                .arg(orderLimit(family)));
      } else {
        ui.FilterStatusLabel->setText(tr("unknown error during filter configuration!"));
        return;
      }
    } catch (...) {
      setDesignValid(false);
      ui.FilterStatusLabel->setText(tr("unknown error during filter configuration!"));
      return;
    }
  }
  redrawAxes();
}

void QVornaFiltConfigDialog::updateAxes() {
  try {
    designFilter();
  } catch (...) {
    // Only the range settings can throw here; the plots are refreshed all the same.
  }
  ui.magPhasePlotArea->update();
  ui.impulsePlotArea->update();
  ui.delayPlotArea->update();
}

void QVornaFiltConfigDialog::OnFPassSpin(double) { designFilter(); }
void QVornaFiltConfigDialog::OnFStopSpin(double) { designFilter(); }
void QVornaFiltConfigDialog::OnF2PassSpin(double) { designFilter(); }
void QVornaFiltConfigDialog::OnF2StopSpin(double) { designFilter(); }
void QVornaFiltConfigDialog::OnRStopSpin(double) { designFilter(); }
void QVornaFiltConfigDialog::OnRPassSpin(double) { designFilter(); }
void QVornaFiltConfigDialog::OnOrderSpin(int) { designFilter(); }
void QVornaFiltConfigDialog::OnRangeCombo(const QString&) { designFilter(); }

void QVornaFiltConfigDialog::OnAutoOrderCheck(bool isChecked) {
  // An FIR family has no order estimate: automatic order never stays on for it.
  if (!isIir(ui.filterTypeCombo->currentText()) && isChecked) {
    ui.autoOrderCheck->setChecked(false); // toggles again, which designs
    return;
  }
  designFilter();
}

void QVornaFiltConfigDialog::OnFilterTypeCombo(const QString& text) {
  if (!isIir(text) && ui.autoOrderCheck->isChecked()) {
    ui.autoOrderCheck->setChecked(false);
    return;
  }
  designFilter();
}

void QVornaFiltConfigDialog::accept() {
  // Enter or a direct call must not hand over a design that failed.
  if (!ui.okButton->isEnabled())
    return;
  if (filtType == QLatin1String("LowPass"))
    lowPassConfigured = true;
  else if (filtType == QLatin1String("HighPass"))
    highPassConfigured = true;
  else if (filtType == QLatin1String("StopBand"))
    stopBandConfigured = true;
  else if (filtType == QLatin1String("PassBand"))
    passBandConfigured = true;
  accepted = true;
  magPhasePixmap = QPixmap::fromImage(ui.magPhasePlotArea->image);
  QDialog::accept();
}

void QVornaFiltConfigDialog::reject() { QDialog::reject(); }

void QVornaFiltConfigDialog::redrawAxes() {
  Q_EMIT magPhaseAxes->axesChanged();
  Q_EMIT impulseAxes->axesChanged();
  Q_EMIT delayAxes->axesChanged();
}

void QVornaFiltConfigDialog::OnCurrentTabChanged(int index) {
  if (index == 0)
    Q_EMIT magPhaseAxes->axesChanged();
  else if (index == 1)
    Q_EMIT impulseAxes->axesChanged();
  else
    Q_EMIT delayAxes->axesChanged();
}

bool QVornaFiltConfigDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && redrawTimer)
    redrawTimer->start(200);
  return QDialog::eventFilter(watched, event);
}

void QVornaFiltConfigDialog::resizeEvent(QResizeEvent* event) {
  redrawTimer->start(200);
  QDialog::resizeEvent(event);
}

} // namespace QVornaDialogs

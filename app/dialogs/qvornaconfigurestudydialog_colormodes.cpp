// The average view's colour modes and statistics thresholds: which colour and statistics
// controls each mode enables, the six quick p buttons, the p limits turned into t and F
// thresholds with the page's degrees of freedom, and t limits that stay symmetric unless their
// proportions are unlocked. Like the other average-view slots they act on the 3D viewer at once
// and leave Apply alone.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "dialogs/studydialoglinks.h"
#include "mainwindow/qvornamain.h"
#include "stats/distributions/distributions.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <array>
#include <cmath>

namespace QVornaDialogs {

namespace {

// What a colour mode does to one control: disable, enable, leave, or enable it depending on a
// check box or the locked-proportions button.
enum ColourModeEnabling : quint8 {
  kModeOff,
  kModeOn,
  kModeKeep,
  kModeOnWhenUpperChecked, // on while pvalueUpperCheck is checked, else left
  kModeOnWhenLowerChecked, // on while pvalueLowerCheck is checked, else left
  kModeOnWhenUnlocked,     // on while lockedProportionsButton is checked, else off
};

using ColourModeRow = std::array<ColourModeEnabling, 5>; // N, amplitude, p, t, F

constexpr ColourModeRow kPChecksRow = {kModeOff, kModeOff, kModeOn, kModeOff, kModeOff};
constexpr ColourModeRow kNColourRow = {kModeOn, kModeOff, kModeOff, kModeOff, kModeOff};
constexpr ColourModeRow kAmplitudeRow = {kModeOff, kModeOn, kModeOff, kModeOff, kModeOff};
constexpr ColourModeRow kStatisticsRow = {kModeOff, kModeOff, kModeOn, kModeOn, kModeOn};
constexpr ColourModeRow kDf1Row = {kModeOff, kModeOff, kModeOff, kModeOff, kModeOn};
constexpr ColourModeRow kDf2Row = {kModeOff, kModeOff, kModeOff, kModeOn, kModeOn};
constexpr ColourModeRow kUpperPRow = {kModeOff, kModeOff, kModeOnWhenUpperChecked, kModeOn,
                                      kModeKeep};
constexpr ColourModeRow kLowerPRow = {kModeOff, kModeOff, kModeOnWhenLowerChecked,
                                      kModeOnWhenUnlocked, kModeKeep};

// The quick buttons' probabilities, in the order PM90, PM95, PM99, P90, P95, P99.
constexpr std::array<double, 6> kQuickPValues = {0.9, 0.95, 0.99, 0.9, 0.95, 0.99};
// Where a quick button puts the far end of its p range (the spins hold four decimals).
constexpr double kQuickPMaximum = 0.9999;

// A threshold the spin box shows as computed; an infinite quantile ends at the spin's limit and
// a NaN one (a degree of freedom of 0) leaves the spin as it is.
void setColourModeThreshold(QDoubleSpinBox* spin, double value) {
  if (!spin || std::isnan(value))
    return;
  if (std::isinf(value))
    value = value > 0 ? spin->maximum() : spin->minimum();
  spin->setValue(value);
}

} // namespace

// --- Colour modes ---------------------------------------------------------------------------

void QVornaConfigureStudyDialog::VIEWAVERAGEsetCurrentColorMode(QVorna::ColorModes mode) {
  currentColorMode = int(mode);
}

void QVornaConfigureStudyDialog::enableColourModeControls(int mode) {
  if (mode < QVorna::NColor || mode > QVorna::FColor)
    return;
  // Before the table: the button's own slot enables and disables p limits, and the table has
  // the last word on them.
  if (mode <= QVorna::PColor)
    lockedProportionsButton->setChecked(false);
  const std::pair<QWidget*, ColourModeRow> rows[] = {
      {pvalueUpperCheck, kPChecksRow},
      {pvalueLowerCheck, kPChecksRow},
      {NColorLabel, kNColourRow},
      {ncolorEdit, kNColourRow},
      {ColorByAmpLabel, kAmplitudeRow},
      {colorbyampEdit, kAmplitudeRow},
      {pvalueButtonPM90, kStatisticsRow},
      {pvalueButtonPM95, kStatisticsRow},
      {pvalueButtonPM99, kStatisticsRow},
      {pvalueButtonP90, kStatisticsRow},
      {pvalueButtonP95, kStatisticsRow},
      {pvalueButtonP99, kStatisticsRow},
      {pcolorCoverRangeLabel, kStatisticsRow},
      {pcolorCoverRangeSpin, kStatisticsRow},
      {tEdgeWidthLabel, kStatisticsRow},
      {tEdgeWidthSpin, kStatisticsRow},
      {df1Label, kDf1Row},
      {df1Spin, kDf1Row},
      {df2Label, kDf2Row},
      {df2Spin, kDf2Row},
      {pvalueUpperMinSpin, kUpperPRow},
      {pvalueUpperMaxSpin, kUpperPRow},
      {pvalueLowerMinSpin, kLowerPRow},
      {pvalueLowerMaxSpin, kLowerPRow},
  };
  for (const auto& [control, row] : rows) {
    switch (row[size_t(mode)]) {
    case kModeOff:
      control->setEnabled(false);
      break;
    case kModeOn:
      control->setEnabled(true);
      break;
    case kModeKeep:
      break;
    case kModeOnWhenUpperChecked:
      if (pvalueUpperCheck->isChecked())
        control->setEnabled(true);
      break;
    case kModeOnWhenLowerChecked:
      if (pvalueLowerCheck->isChecked())
        control->setEnabled(true);
      break;
    case kModeOnWhenUnlocked:
      control->setEnabled(lockedProportionsButton->isChecked());
      break;
    }
  }
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGENColor() {
  averageNColor = true;
  enableColourModeControls(QVorna::NColor);
  applyColorMode(QVorna::NColor);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEColorByAmp() {
  enableColourModeControls(QVorna::ColorByAmp);
  applyColorMode(QVorna::ColorByAmp);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPColor() {
  enableColourModeControls(QVorna::PColor);
  applyColorMode(QVorna::PColor);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGETColor() {
  enableColourModeControls(QVorna::TColor);
  applyColorMode(QVorna::TColor);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEFColor() {
  enableColourModeControls(QVorna::FColor);
  applyColorMode(QVorna::FColor);
}

// --- Thresholds from p values ---------------------------------------------------------------

void QVornaConfigureStudyDialog::refreshColourLimits() {
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow)) {
    viewer->m_legendDirty = true;
    viewer->m_legendEnabled = true;
  }
  recolourViewer();
}

std::array<QPushButton*, 6> QVornaConfigureStudyDialog::quickPButtons() const {
  return {pvalueButtonPM90, pvalueButtonPM95, pvalueButtonPM99,
          pvalueButtonP90,  pvalueButtonP95,  pvalueButtonP99};
}

void QVornaConfigureStudyDialog::uncheckQuickPButtons(const QPushButton* keep) {
  for (QPushButton* button : quickPButtons())
    if (button != keep)
      button->setChecked(false);
}

// t uses the second degree of freedom only; F both.
void QVornaConfigureStudyDialog::setMinThresholdsFromP(double p) {
  if (currentColorMode == QVorna::TColor) {
    const double t = vornaMath::TInvCumDistFcn(p, df2Spin->value());
    setColourModeThreshold(upperMinTSpin, t);
    setColourModeThreshold(lowerMinTSpin, -t);
  } else if (currentColorMode == QVorna::FColor) {
    setColourModeThreshold(lowerFSpin,
                           vornaMath::FInvCumDistFcn(p, df1Spin->value(), df2Spin->value()));
  }
}

void QVornaConfigureStudyDialog::setMaxThresholdsFromP(double p) {
  if (currentColorMode == QVorna::TColor) {
    const double t = vornaMath::TInvCumDistFcn(p, df2Spin->value());
    setColourModeThreshold(upperMaxTSpin, t);
    setColourModeThreshold(lowerMaxTSpin, -t);
  } else if (currentColorMode == QVorna::FColor) {
    setColourModeThreshold(upperFSpin,
                           vornaMath::FInvCumDistFcn(p, df1Spin->value(), df2Spin->value()));
  }
}

void QVornaConfigureStudyDialog::runQuickPButton(int index) {
  QPushButton* own = quickPButtons()[size_t(index)];
  // A click on the checked button unchecks it; that changes nothing else.
  if (!own->isChecked())
    return;
  const double p = kQuickPValues[size_t(index)];
  const bool bothSides = index < 3;
  uncheckQuickPButtons(own);
  pvalueUpperCheck->setChecked(true);
  pvalueUpperMinSpin->setEnabled(true);
  pvalueUpperMinSpin->setValue(p);
  pvalueUpperMaxSpin->setEnabled(true);
  pvalueUpperMaxSpin->setValue(kQuickPMaximum);
  // The one-sided buttons still set the lower range, for when it is switched on again.
  pvalueLowerCheck->setChecked(bothSides);
  pvalueLowerMinSpin->setEnabled(bothSides);
  pvalueLowerMinSpin->setValue(-p);
  pvalueLowerMaxSpin->setEnabled(bothSides);
  pvalueLowerMaxSpin->setValue(-kQuickPMaximum);
  setMinThresholdsFromP(p);
  // The p spins' slots above uncheck every quick button.
  own->setChecked(true);
  recolourViewer();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueButtonPM90() { runQuickPButton(0); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueButtonPM95() { runQuickPButton(1); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueButtonPM99() { runQuickPButton(2); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueButtonP90() { runQuickPButton(3); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueButtonP95() { runQuickPButton(4); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueButtonP99() { runQuickPButton(5); }

// The lower p spins hold negative values: minus the value is the probability. The min slots
// compute with the stored single-precision p, the max slots with the spin's value.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueUpperMinSpin(double value) {
  mirrorValue("pvalueUpperMinSpin", 7, value);
  uncheckQuickPButtons();
  pValueUpper = float(value);
  setMinThresholdsFromP(double(pValueUpper));
  recolourViewer();
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueUpperMaxSpin(double value) {
  mirrorValue("pvalueUpperMaxSpin", 8, value);
  uncheckQuickPButtons();
  setMaxThresholdsFromP(pvalueUpperMaxSpin->value());
  recolourViewer();
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueLowerMinSpin(double value) {
  mirrorValue("pvalueLowerMinSpin", 9, value);
  uncheckQuickPButtons();
  pValueLower = float(value);
  setMinThresholdsFromP(-double(pValueLower));
  recolourViewer();
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPValueLowerMaxSpin(double value) {
  mirrorValue("pvalueLowerMaxSpin", 10, value);
  uncheckQuickPButtons();
  setMaxThresholdsFromP(-pvalueLowerMaxSpin->value());
  recolourViewer();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEPColorUpperStateChanged(int state) {
  const bool on = state == Qt::Checked;
  pvalueUpperMinSpin->setEnabled(on);
  pvalueUpperMaxSpin->setEnabled(on);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEPColorLowerStateChanged(int state) {
  const bool on = state == Qt::Checked;
  pvalueLowerMinSpin->setEnabled(on);
  pvalueLowerMaxSpin->setEnabled(on);
}

// The thresholds follow the degrees of freedom for the quick p value in use; a p typed into a
// spin is left to its own slot.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEDf1Spin(double) {
  const std::array<QPushButton*, 6> buttons = quickPButtons();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) {
      setMinThresholdsFromP(kQuickPValues[i]);
      break;
    }
  recolourViewer();
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEDf2Spin(double value) { OnVIEWAVERAGEDf1Spin(value); }

// --- t limits -------------------------------------------------------------------------------
// The viewer reads its four t thresholds from these spins. While the proportions are locked
// (the button unchecked) each limit keeps its partner of the other sign at minus its value; the
// partner's slot then refreshes, so a lower slot refreshes itself only when that did not happen.
// A partner that holds its value already is not set again: the box being typed into would have
// its text rewritten under the cursor.

void QVornaConfigureStudyDialog::OnVIEWAVERAGEUpperMinTSpin(double value) {
  mirrorValue("upperMinTSpin", 11, value);
  if (!lockedProportionsButton->isChecked() && lowerMinTSpin->value() != -value)
    lowerMinTSpin->setValue(-value);
  refreshColourLimits();
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEUpperMaxTSpin(double value) {
  mirrorValue("upperMaxTSpin", 12, value);
  if (!lockedProportionsButton->isChecked() && lowerMaxTSpin->value() != -value)
    lowerMaxTSpin->setValue(-value);
  refreshColourLimits();
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGELowerMinTSpin(double value) {
  mirrorValue("lowerMinTSpin", 13, value);
  const double before = upperMinTSpin->value();
  const bool unlocked = lockedProportionsButton->isChecked();
  if (!unlocked && before != -value)
    upperMinTSpin->setValue(-value);
  if (unlocked || upperMinTSpin->value() == before)
    refreshColourLimits();
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGELowerMaxTSpin(double value) {
  mirrorValue("lowerMaxTSpin", 14, value);
  const double before = upperMaxTSpin->value();
  const bool unlocked = lockedProportionsButton->isChecked();
  if (!unlocked && before != -value)
    upperMaxTSpin->setValue(-value);
  if (unlocked || upperMaxTSpin->value() == before)
    refreshColourLimits();
}

// Checked: the lower and upper limits are independent. Unchecked: symmetric again, the upper
// limits following the lower ones, and the lower p range follows the upper one.
void QVornaConfigureStudyDialog::OnVIEWAVERAGELockedProportionsButton(bool checked) {
  if (checked) {
    lockedProportionsButton->setIcon(QIcon(QStringLiteral(":/Resource/unlockedproportions.xpm")));
    pvalueLowerMinSpin->setEnabled(true);
    pvalueLowerMaxSpin->setEnabled(true);
    return;
  }
  lockedProportionsButton->setIcon(QIcon(QStringLiteral(":/Resource/lockedproportions.xpm")));
  upperMinTSpin->setValue(-lowerMinTSpin->value());
  upperMaxTSpin->setValue(-lowerMaxTSpin->value());
  pvalueLowerMinSpin->setEnabled(false);
  pvalueLowerMaxSpin->setEnabled(false);
  pvalueUpperMinSpin->setEnabled(true);
  pvalueUpperMaxSpin->setEnabled(true);
}

} // namespace QVornaDialogs

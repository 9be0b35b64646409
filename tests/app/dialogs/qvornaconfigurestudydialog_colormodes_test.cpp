// The average view's colour modes and statistics thresholds in the program: the main window's
// colour actions enable the controls of their mode, the quick p buttons and typed p limits set
// the t and F thresholds (against scipy's quantiles), the degrees of freedom recompute them, and
// the t limits stay symmetric while their proportions are locked.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornawidgetaction.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

#include "colormodes_reference.inc"

using QVornaDialogs::QVornaConfigureStudyDialog;

// What a three-decimal threshold spin shows for a quantile: rounded, and held at its limit.
double shownThreshold(const QDoubleSpinBox* spin, double quantile) {
  const double bounded = std::clamp(quantile, spin->minimum(), spin->maximum());
  return std::round(bounded * 1000.0) / 1000.0;
}

class ColourModesInTheWindow : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    dialog = window->configureStudyDialog;
    viewer = window->glViewer;
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(viewer, nullptr);
  }
  std::array<QPushButton*, 6> quick() const {
    return {dialog->pvalueButtonPM90, dialog->pvalueButtonPM95, dialog->pvalueButtonPM99,
            dialog->pvalueButtonP90,  dialog->pvalueButtonP95,  dialog->pvalueButtonP99};
  }
  // The names of the checked quick buttons.
  QStringList checkedQuick() const {
    QStringList names;
    for (const QPushButton* button : quick())
      if (button->isChecked())
        names << button->objectName();
    return names;
  }
  double viewerEditorValue(int kind) const {
    const QVornaWidgets::QVornaWidgetAction* action = viewer->m_widgetActions.value(kind);
    const auto* spin = action ? qobject_cast<QDoubleSpinBox*>(action->editor()) : nullptr;
    return spin ? spin->value() : std::nan("");
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaConfigureStudyDialog* dialog = nullptr;
  QVornaDockWidgets::QVornaGLViewer* viewer = nullptr;
};

// The controls each mode switches on or off whatever came before, in the order N, amplitude,
// p, t, F.
TEST_F(ColourModesInTheWindow, EachModeEnablesItsControlsAndStatisticsShowSmoothTransitions) {
  struct Row {
    QWidget* control;
    std::array<bool, 5> on;
  };
  const std::array<bool, 5> statistics = {false, false, true, true, true};
  std::vector<Row> rows = {
      {dialog->pvalueUpperCheck, {false, false, true, false, false}},
      {dialog->pvalueLowerCheck, {false, false, true, false, false}},
      {dialog->NColorLabel, {true, false, false, false, false}},
      {dialog->ncolorEdit, {true, false, false, false, false}},
      {dialog->ColorByAmpLabel, {false, true, false, false, false}},
      {dialog->colorbyampEdit, {false, true, false, false, false}},
      {dialog->pcolorCoverRangeLabel, statistics},
      {dialog->pcolorCoverRangeSpin, statistics},
      {dialog->tEdgeWidthLabel, statistics},
      {dialog->tEdgeWidthSpin, statistics},
      {dialog->df1Label, {false, false, false, false, true}},
      {dialog->df1Spin, {false, false, false, false, true}},
      {dialog->df2Label, {false, false, false, true, true}},
      {dialog->df2Spin, {false, false, false, true, true}},
  };
  for (QPushButton* button : quick())
    rows.push_back({button, statistics});
  const std::array<QAction*, 5> actions = {window->actionNColor, window->actionColorByAmp,
                                           window->actionPColor, window->actionTColor,
                                           window->actionFColor};
  // Each mode from each other one, so that every change of state is met.
  for (int from = 0; from < 5; ++from)
    for (int to = 0; to < 5; ++to) {
      actions[size_t(from)]->trigger();
      actions[size_t(to)]->trigger();
      EXPECT_EQ(dialog->currentColorMode, to);
      for (const Row& row : rows)
        EXPECT_EQ(row.control->isEnabled(), row.on[size_t(to)])
            << row.control->objectName().toStdString() << " from " << from << " to " << to;
    }
  // Statistics modes switch to smooth transitions; N and amplitude leave the render type.
  dialog->OnVIEWAVERAGESetRenderType(3);
  window->actionTColor->trigger();
  EXPECT_EQ(dialog->renderTypeCombo->currentIndex(), 1);
  EXPECT_EQ(viewer->m_renderType, 1);
  dialog->OnVIEWAVERAGESetRenderType(3);
  window->actionColorByAmp->trigger();
  window->actionNColor->trigger();
  EXPECT_EQ(dialog->renderTypeCombo->currentIndex(), 3);
  EXPECT_EQ(viewer->m_renderType, 3);
}

// The p spins follow their check box in p mode, are on in t mode (the lower ones only with
// unlocked proportions) and are left alone in F mode; N, amplitude and p lock the proportions.
TEST_F(ColourModesInTheWindow, PLimitSpinsFollowTheirChecksAndTheProportionsButton) {
  QDoubleSpinBox* upper[] = {dialog->pvalueUpperMinSpin, dialog->pvalueUpperMaxSpin};
  QDoubleSpinBox* lower[] = {dialog->pvalueLowerMinSpin, dialog->pvalueLowerMaxSpin};
  const auto setSpins = [](QDoubleSpinBox* const(&spins)[2], bool on) {
    for (QDoubleSpinBox* spin : spins)
      spin->setEnabled(on);
  };
  const auto spinsAre = [](QDoubleSpinBox* const(&spins)[2], bool on) {
    return spins[0]->isEnabled() == on && spins[1]->isEnabled() == on;
  };
  struct Case {
    const char* name;
    QAction* mode;
    bool upperCheck, lowerCheck, unlocked; // before the mode
    bool upperBefore, lowerBefore;         // the spins' state before the mode
    bool upperAfter, lowerAfter, unlockedAfter;
  };
  const Case cases[] = {
      {"p, upper checked", window->actionPColor, true, false, false, false, true, true, true,
       false},
      {"p, lower checked", window->actionPColor, false, true, false, false, false, false, true,
       false},
      // Locking again first enables the upper range, which the unchecked box then leaves.
      {"p, lower checked, was unlocked", window->actionPColor, false, true, true, false, false,
       true, true, false},
      {"p, none checked", window->actionPColor, false, false, false, true, false, true, false,
       false},
      {"t, locked", window->actionTColor, false, false, false, false, true, true, false, false},
      {"t, unlocked", window->actionTColor, false, false, true, false, false, true, true, true},
      {"F keeps", window->actionFColor, false, false, true, true, false, true, false, true},
      {"F keeps too", window->actionFColor, false, false, false, false, true, false, true, false},
      {"N", window->actionNColor, true, true, true, true, true, false, false, false},
      {"amplitude", window->actionColorByAmp, true, true, true, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from another mode so that the mode's own trigger changes it.
    (c.mode == window->actionNColor ? window->actionFColor : window->actionNColor)->trigger();
    dialog->pvalueUpperCheck->setChecked(c.upperCheck);
    dialog->pvalueLowerCheck->setChecked(c.lowerCheck);
    dialog->lockedProportionsButton->setChecked(c.unlocked);
    setSpins(upper, c.upperBefore);
    setSpins(lower, c.lowerBefore);
    c.mode->trigger();
    EXPECT_TRUE(spinsAre(upper, c.upperAfter));
    EXPECT_TRUE(spinsAre(lower, c.lowerAfter));
    EXPECT_EQ(dialog->lockedProportionsButton->isChecked(), c.unlockedAfter);
  }
}

// Clicking P95 in t mode with 20 degrees of freedom: the one-sided thresholds, the lower p
// range set but off, P95 alone checked. PM99 then uses both ranges; clicking it again only
// unchecks it.
TEST_F(ColourModesInTheWindow, QuickButtonsSetBothPRangesAndTheTThresholds) {
  window->actionTColor->trigger();
  dialog->df2Spin->setValue(20.0);
  dialog->pvalueButtonPM95->setChecked(false);
  dialog->pvalueButtonP95->click();
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 1.725);
  EXPECT_DOUBLE_EQ(dialog->lowerMinTSpin->value(), -1.725);
  EXPECT_EQ(checkedQuick(), QStringList{QStringLiteral("pvalueButtonP95")});
  EXPECT_TRUE(dialog->pvalueUpperCheck->isChecked());
  EXPECT_TRUE(dialog->pvalueUpperMinSpin->isEnabled());
  EXPECT_TRUE(dialog->pvalueUpperMaxSpin->isEnabled());
  EXPECT_DOUBLE_EQ(dialog->pvalueUpperMinSpin->value(), 0.95);
  EXPECT_DOUBLE_EQ(dialog->pvalueUpperMaxSpin->value(), 0.9999);
  EXPECT_FALSE(dialog->pvalueLowerCheck->isChecked());
  EXPECT_FALSE(dialog->pvalueLowerMinSpin->isEnabled());
  EXPECT_FALSE(dialog->pvalueLowerMaxSpin->isEnabled());
  EXPECT_DOUBLE_EQ(dialog->pvalueLowerMinSpin->value(), -0.95);
  EXPECT_DOUBLE_EQ(dialog->pvalueLowerMaxSpin->value(), -0.9999);
  // The far ends come from the p maximum.
  EXPECT_DOUBLE_EQ(dialog->upperMaxTSpin->value(), 4.539);
  EXPECT_DOUBLE_EQ(dialog->lowerMaxTSpin->value(), -4.539);
  // What the viewer colours with, and its menu's editors.
  EXPECT_DOUBLE_EQ(viewer->colourSettings().tUpperMin, 1.725);
  EXPECT_DOUBLE_EQ(viewer->colourSettings().tLowerMin, -1.725);
  EXPECT_DOUBLE_EQ(viewerEditorValue(11), 1.725);
  EXPECT_DOUBLE_EQ(viewerEditorValue(13), -1.725);

  dialog->pvalueButtonPM99->click();
  EXPECT_EQ(checkedQuick(), QStringList{QStringLiteral("pvalueButtonPM99")});
  EXPECT_TRUE(dialog->pvalueUpperCheck->isChecked());
  EXPECT_TRUE(dialog->pvalueLowerCheck->isChecked());
  EXPECT_TRUE(dialog->pvalueLowerMinSpin->isEnabled());
  EXPECT_TRUE(dialog->pvalueLowerMaxSpin->isEnabled());
  EXPECT_DOUBLE_EQ(dialog->pvalueLowerMinSpin->value(), -0.99);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 2.528);
  EXPECT_DOUBLE_EQ(dialog->lowerMinTSpin->value(), -2.528);

  dialog->pvalueUpperMinSpin->setValue(0.5); // would be seen if the second click recomputed
  dialog->pvalueButtonPM99->setChecked(true);
  dialog->upperMinTSpin->setValue(3.0);
  dialog->pvalueButtonPM99->click();
  EXPECT_TRUE(checkedQuick().isEmpty());
  EXPECT_DOUBLE_EQ(dialog->pvalueUpperMinSpin->value(), 0.5);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 3.0);
}

// Every quick button at every tabled degree of freedom, in t mode and in F mode; the other
// mode's thresholds stay, and in the other modes neither changes.
TEST_F(ColourModesInTheWindow, QuickButtonThresholdsMatchTheReferenceQuantiles) {
  const std::array<double, 6> pOf = {0.9, 0.95, 0.99, 0.9, 0.95, 0.99};
  window->actionTColor->trigger();
  int met = 0;
  for (const auto& [p, df, t] : kColourModeTQuantiles)
    for (size_t b = 0; b < 6; ++b) {
      if (pOf[b] != p)
        continue;
      ++met;
      dialog->df2Spin->setValue(df);
      dialog->lowerFSpin->setValue(7.0);
      quick()[b]->setChecked(false);
      quick()[b]->click();
      const std::string where =
          quick()[b]->objectName().toStdString() + " df " + std::to_string(df);
      EXPECT_NEAR(dialog->upperMinTSpin->value(), shownThreshold(dialog->upperMinTSpin, t), 1e-9)
          << where;
      EXPECT_NEAR(dialog->lowerMinTSpin->value(), -shownThreshold(dialog->upperMinTSpin, t), 1e-9)
          << where;
      EXPECT_DOUBLE_EQ(dialog->lowerFSpin->value(), 7.0) << where;
      // Only the three "±" buttons use the lower range.
      EXPECT_EQ(dialog->pvalueLowerCheck->isChecked(), b < 3) << where;
      EXPECT_EQ(dialog->pvalueLowerMinSpin->isEnabled(), b < 3) << where;
      EXPECT_DOUBLE_EQ(dialog->pvalueLowerMinSpin->value(), -p) << where;
      EXPECT_EQ(checkedQuick(), QStringList{quick()[b]->objectName()}) << where;
    }
  EXPECT_EQ(met, 24);

  window->actionFColor->trigger();
  met = 0;
  for (const auto& [p, df1, df2, f] : kColourModeFQuantiles)
    for (size_t b = 0; b < 6; ++b) {
      if (pOf[b] != p)
        continue;
      ++met;
      dialog->df1Spin->setValue(df1);
      dialog->df2Spin->setValue(df2);
      dialog->upperMinTSpin->setValue(5.0);
      quick()[b]->setChecked(false);
      quick()[b]->click();
      const std::string where = quick()[b]->objectName().toStdString() + " df " +
                                std::to_string(df1) + ", " + std::to_string(df2);
      EXPECT_NEAR(dialog->lowerFSpin->value(), shownThreshold(dialog->lowerFSpin, f), 1e-9)
          << where;
      EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 5.0) << where;
    }
  EXPECT_EQ(met, 30);

  window->actionPColor->trigger();
  dialog->lowerFSpin->setValue(7.0);
  dialog->pvalueButtonP90->setChecked(false);
  dialog->pvalueButtonP90->click();
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 5.0);
  EXPECT_DOUBLE_EQ(dialog->lowerFSpin->value(), 7.0);
  EXPECT_EQ(checkedQuick(), QStringList{QStringLiteral("pvalueButtonP90")});
}

// A p typed into a spin unchecks the quick buttons and sets the thresholds from it; the lower
// spins hold minus the probability.
TEST_F(ColourModesInTheWindow, TypedPLimitsSetTheThresholdsOfTheirEnd) {
  const auto tOf = [](double p, double df) {
    for (const auto& [rp, rdf, t] : kColourModeTQuantiles)
      if (rp == p && rdf == df)
        return t;
    return std::nan("");
  };
  window->actionTColor->trigger();
  dialog->df2Spin->setValue(20.0);
  dialog->pvalueButtonP95->setChecked(false);
  dialog->pvalueButtonP95->click();
  struct Case {
    QDoubleSpinBox* spin;
    double value;
    QDoubleSpinBox* upper;
    QDoubleSpinBox* lower;
    double p;
  };
  const Case cases[] = {
      {dialog->pvalueUpperMinSpin, 0.975, dialog->upperMinTSpin, dialog->lowerMinTSpin, 0.975},
      {dialog->pvalueLowerMinSpin, -0.99, dialog->upperMinTSpin, dialog->lowerMinTSpin, 0.99},
      {dialog->pvalueUpperMaxSpin, 0.9, dialog->upperMaxTSpin, dialog->lowerMaxTSpin, 0.9},
      {dialog->pvalueLowerMaxSpin, -0.95, dialog->upperMaxTSpin, dialog->lowerMaxTSpin, 0.95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spin->objectName().toStdString());
    dialog->pvalueButtonPM90->setChecked(true);
    c.spin->setValue(c.value);
    EXPECT_TRUE(checkedQuick().isEmpty());
    const double shown = shownThreshold(c.upper, tOf(c.p, 20.0));
    EXPECT_NEAR(c.upper->value(), shown, 1e-9);
    EXPECT_NEAR(c.lower->value(), -shown, 1e-9);
  }
  EXPECT_FLOAT_EQ(dialog->pValueUpper, 0.975f);
  EXPECT_FLOAT_EQ(dialog->pValueLower, -0.99f);
  // F mode: the minimum to the lower F spin, the maximum to the upper one.
  window->actionFColor->trigger();
  dialog->df1Spin->setValue(3.0);
  dialog->df2Spin->setValue(10.0);
  dialog->pvalueUpperMinSpin->setValue(0.95);
  dialog->pvalueUpperMaxSpin->setValue(0.99);
  EXPECT_DOUBLE_EQ(dialog->lowerFSpin->value(), 3.708);
  EXPECT_DOUBLE_EQ(dialog->upperFSpin->value(), 6.552);
  // Outside the t and F modes nothing but the p value changes.
  window->actionNColor->trigger();
  const double before = dialog->upperMinTSpin->value();
  dialog->pvalueUpperMinSpin->setValue(0.9);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), before);
  EXPECT_FLOAT_EQ(dialog->pValueUpper, 0.9f);
}

// The degrees of freedom recompute the thresholds of the checked quick button: t only from
// the second, F from both; without a checked button, or where the quantile is undefined (0
// degrees of freedom), the thresholds stay.
TEST_F(ColourModesInTheWindow, DegreesOfFreedomRecomputeTheQuickButtonsThresholds) {
  window->actionTColor->trigger();
  dialog->df2Spin->setValue(20.0);
  dialog->pvalueButtonP95->setChecked(false);
  dialog->pvalueButtonP95->click();
  dialog->df2Spin->setValue(10.0);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 1.812);
  EXPECT_DOUBLE_EQ(dialog->lowerMinTSpin->value(), -1.812);
  dialog->df1Spin->setValue(7.0);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 1.812);
  dialog->df2Spin->setValue(0.0);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 1.812);
  EXPECT_DOUBLE_EQ(dialog->lowerMinTSpin->value(), -1.812);
  dialog->df2Spin->setValue(1.0);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 6.314);
  // The first checked button in the order PM90 ... P99 counts.
  dialog->pvalueButtonPM90->setChecked(true);
  dialog->df2Spin->setValue(3.5);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 1.577);
  dialog->pvalueButtonPM90->setChecked(false);
  dialog->pvalueButtonP95->setChecked(false);
  dialog->upperMinTSpin->setValue(4.0);
  dialog->df2Spin->setValue(20.0);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 4.0);

  window->actionFColor->trigger();
  dialog->pvalueButtonP95->setChecked(true);
  dialog->df1Spin->setValue(2.5);
  dialog->df2Spin->setValue(7.0);
  EXPECT_DOUBLE_EQ(dialog->lowerFSpin->value(), 4.512);
  dialog->df1Spin->setValue(0.0);
  EXPECT_DOUBLE_EQ(dialog->lowerFSpin->value(), 4.512);
  dialog->df1Spin->setValue(3.0);
  EXPECT_DOUBLE_EQ(dialog->lowerFSpin->value(), 4.347);
  dialog->df2Spin->setValue(0.0);
  EXPECT_DOUBLE_EQ(dialog->lowerFSpin->value(), 4.347);
}

// Locked proportions (the button unchecked): a t limit sets its partner of the other sign, in
// the viewer too; unlocked, the limits are independent; locking again mirrors the lower ones.
TEST_F(ColourModesInTheWindow, TLimitsStaySymmetricOnlyWhileTheProportionsAreLocked) {
  window->actionTColor->trigger();
  ASSERT_FALSE(dialog->lockedProportionsButton->isChecked());
  struct Case {
    QDoubleSpinBox* changed;
    double value;
    QDoubleSpinBox* partner;
  };
  const Case cases[] = {{dialog->lowerMinTSpin, -2.0, dialog->upperMinTSpin},
                        {dialog->lowerMaxTSpin, -7.0, dialog->upperMaxTSpin},
                        {dialog->upperMinTSpin, 3.0, dialog->lowerMinTSpin},
                        {dialog->upperMaxTSpin, 8.5, dialog->lowerMaxTSpin}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changed->objectName().toStdString());
    viewer->m_legendDirty = false;
    viewer->m_headColorsDirty = false;
    c.changed->setValue(c.value);
    EXPECT_DOUBLE_EQ(c.partner->value(), -c.value);
    EXPECT_TRUE(viewer->m_legendDirty);
    EXPECT_TRUE(viewer->m_headColorsDirty);
  }
  EXPECT_DOUBLE_EQ(viewer->colourSettings().tLowerMin, -3.0);
  EXPECT_DOUBLE_EQ(viewer->colourSettings().tUpperMin, 3.0);
  EXPECT_DOUBLE_EQ(viewerEditorValue(13), -3.0);
  // The viewer's menu editor of a limit moves the page's spins and its partner editor alike.
  const QVornaWidgets::QVornaWidgetAction* menuRow = viewer->m_widgetActions.value(13);
  auto* menuLower = menuRow ? qobject_cast<QDoubleSpinBox*>(menuRow->editor()) : nullptr;
  ASSERT_NE(menuLower, nullptr);
  menuLower->setValue(-2.5);
  EXPECT_DOUBLE_EQ(dialog->lowerMinTSpin->value(), -2.5);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 2.5);
  EXPECT_DOUBLE_EQ(viewerEditorValue(11), 2.5);

  dialog->lockedProportionsButton->click();
  ASSERT_TRUE(dialog->lockedProportionsButton->isChecked());
  EXPECT_TRUE(dialog->pvalueLowerMinSpin->isEnabled());
  EXPECT_TRUE(dialog->pvalueLowerMaxSpin->isEnabled());
  const QImage unlockedIcon =
      QIcon(QStringLiteral(":/Resource/unlockedproportions.xpm")).pixmap(11, 24).toImage();
  EXPECT_EQ(dialog->lockedProportionsButton->icon().pixmap(11, 24).toImage(), unlockedIcon);
  viewer->m_legendDirty = false;
  dialog->lowerMinTSpin->setValue(-2.0);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 2.5);
  EXPECT_TRUE(viewer->m_legendDirty);
  dialog->upperMaxTSpin->setValue(9.0);
  EXPECT_DOUBLE_EQ(dialog->lowerMaxTSpin->value(), -8.5);
  EXPECT_DOUBLE_EQ(viewer->colourSettings().tLowerMin, -2.0);
  EXPECT_DOUBLE_EQ(viewer->colourSettings().tUpperMin, 2.5);

  dialog->lockedProportionsButton->click();
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 2.0);
  EXPECT_DOUBLE_EQ(dialog->upperMaxTSpin->value(), 8.5);
  EXPECT_FALSE(dialog->pvalueLowerMinSpin->isEnabled());
  EXPECT_FALSE(dialog->pvalueLowerMaxSpin->isEnabled());
  EXPECT_TRUE(dialog->pvalueUpperMinSpin->isEnabled());
  EXPECT_TRUE(dialog->pvalueUpperMaxSpin->isEnabled());
  const QImage lockedIcon =
      QIcon(QStringLiteral(":/Resource/lockedproportions.xpm")).pixmap(11, 24).toImage();
  EXPECT_EQ(dialog->lockedProportionsButton->icon().pixmap(11, 24).toImage(), lockedIcon);
}

// The check boxes' own slots, the mode setter that only stores, and the rows that reach the new
// slots, once each.
TEST_F(ColourModesInTheWindow, ChecksModeSetterAndTheirConnections) {
  struct StateCase {
    QCheckBox* check;
    QDoubleSpinBox* min;
    QDoubleSpinBox* max;
    void (QVornaConfigureStudyDialog::*slot)(int);
  };
  const StateCase states[] = {
      {dialog->pvalueUpperCheck, dialog->pvalueUpperMinSpin, dialog->pvalueUpperMaxSpin,
       &QVornaConfigureStudyDialog::OnVIEWAVERAGEPColorUpperStateChanged},
      {dialog->pvalueLowerCheck, dialog->pvalueLowerMinSpin, dialog->pvalueLowerMaxSpin,
       &QVornaConfigureStudyDialog::OnVIEWAVERAGEPColorLowerStateChanged}};
  for (const StateCase& c : states) {
    SCOPED_TRACE(c.check->objectName().toStdString());
    for (const auto& [state, on] :
         {std::pair{2, true}, std::pair{1, false}, std::pair{0, false}, std::pair{2, true}}) {
      (dialog->*c.slot)(state);
      EXPECT_EQ(c.min->isEnabled(), on) << state;
      EXPECT_EQ(c.max->isEnabled(), on) << state;
    }
  }

  window->actionPColor->trigger();
  const bool ncolour = dialog->ncolorEdit->isEnabled();
  const int renderType = viewer->m_renderType;
  dialog->OnVIEWAVERAGESetRenderType(0);
  dialog->VIEWAVERAGEsetCurrentColorMode(QVorna::TColor);
  EXPECT_EQ(dialog->currentColorMode, 3);
  EXPECT_EQ(dialog->ncolorEdit->isEnabled(), ncolour);
  EXPECT_EQ(viewer->m_renderType, 0);
  EXPECT_EQ(renderType, 1);
  EXPECT_EQ(int(QVorna::NColor), 0);
  EXPECT_EQ(int(QVorna::FColor), 4);

  struct Wire {
    const QObject* sender;
    const char* signal;
  };
  const Wire wires[] = {{dialog->pvalueUpperCheck, SIGNAL(stateChanged(int))},
                        {dialog->pvalueLowerCheck, SIGNAL(stateChanged(int))},
                        {dialog->pvalueButtonPM90, SIGNAL(clicked(bool))},
                        {dialog->pvalueButtonPM95, SIGNAL(clicked(bool))},
                        {dialog->pvalueButtonPM99, SIGNAL(clicked(bool))},
                        {dialog->pvalueButtonP90, SIGNAL(clicked(bool))},
                        {dialog->pvalueButtonP95, SIGNAL(clicked(bool))},
                        {dialog->pvalueButtonP99, SIGNAL(clicked(bool))},
                        {dialog->df1Spin, SIGNAL(valueChanged(double))},
                        {dialog->df2Spin, SIGNAL(valueChanged(double))},
                        {dialog->lockedProportionsButton, SIGNAL(toggled(bool))}};
  for (const Wire& w : wires)
    EXPECT_EQ(vornaTest::receiverCount(w.sender, w.signal), 1)
        << w.sender->objectName().toStdString();
  // The first values the window's colour state starts from are the study definition's.
  const QVornaData::QVornaDef defaults;
  EXPECT_EQ(dialog->activeRenderStyle, defaults.VIEWAVERAGE_3dColor_ActiveRenderStyle);
  EXPECT_EQ(dialog->flipColorMap, defaults.VIEWAVERAGE_3dColor_flipColorMap);
}

// Without a 3D viewer (the window holds none, or the dialog has no window) the slots still keep
// the page consistent and touch no viewer.
TEST_F(ColourModesInTheWindow, WithoutAViewerThePageStillFollows) {
  window->glViewer = nullptr;
  dialog->links.glViewer = nullptr;
  window->actionTColor->trigger();
  EXPECT_TRUE(dialog->df2Spin->isEnabled());
  dialog->df2Spin->setValue(20.0);
  dialog->pvalueButtonP95->setChecked(false);
  dialog->pvalueButtonP95->click();
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 1.725);
  dialog->lowerMinTSpin->setValue(-2.0);
  EXPECT_DOUBLE_EQ(dialog->upperMinTSpin->value(), 2.0);
  dialog->lockedProportionsButton->click();
  dialog->df2Spin->setValue(10.0);
  window->actionNColor->trigger();
  EXPECT_FALSE(dialog->lockedProportionsButton->isChecked());

  QVornaConfigureStudyDialog alone(nullptr);
  alone.OnVIEWAVERAGETColor();
  EXPECT_EQ(alone.currentColorMode, 3);
  EXPECT_TRUE(alone.df2Spin->isEnabled());
  alone.pvalueButtonPM99->setChecked(false);
  alone.pvalueButtonPM99->click();
  EXPECT_DOUBLE_EQ(alone.upperMinTSpin->value(), 2.528);
  EXPECT_DOUBLE_EQ(alone.lowerMinTSpin->value(), -2.528);
  alone.OnVIEWAVERAGEFColor();
  alone.df1Spin->setValue(3.0);
  EXPECT_DOUBLE_EQ(alone.lowerFSpin->value(), 4.938);
}

// The statistics sub-page in t mode after P95, as the user sees it.
TEST_F(ColourModesInTheWindow, ScreenshotOfTheStatisticsPageInTMode) {
  window->actionTColor->trigger();
  dialog->df2Spin->setValue(20.0);
  dialog->pvalueButtonP95->setChecked(false);
  dialog->pvalueButtonP95->click();
  const QList<QListWidgetItem*> rows =
      dialog->analysisList->findItems(QStringLiteral("VIEWAVERAGE"), Qt::MatchExactly);
  ASSERT_EQ(rows.size(), 1);
  dialog->analysisList->setCurrentItem(rows.first());
  dialog->viewAverageOptionsStackedWidget->setCurrentIndex(3);
  dialog->resize(1000, 760);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_TRUE(dialog->upperMinTSpin->isVisible());
  const QImage picture = dialog->grab().toImage();
  QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots"));
  EXPECT_TRUE(picture.save(
      vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/study_stats3d_tmode.png")));
  dialog->hide();
}

} // namespace

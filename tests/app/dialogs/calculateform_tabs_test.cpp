// The factorial-design, permutation and cluster-level tabs of the calculate dialog form as setupUi
// leaves them: every named control (class, own enabled flag, check state, text, tips, icon, size
// limits, fonts), the spin boxes' ranges, steps and starts, the enabling links the form makes on
// the tabs, what checkable group boxes do to their contents, and the tabs' texts shown whole.
#include "clippedtexts.h"
#include "dialogs/calculate/qvornacalculatedialogform.h"
#include "mainwindow/vornaresources.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <initializer_list>
#include <iterator>
#include <memory>

namespace {

// A plain dialog under the calculate dialog's object name with the form set up on it, in the C
// locale so numbers read the same on every machine.
struct CalcTabsForm {
  // Owns the widgets that ui points at. Qt deletes child widgets together with their parent, so
  // the pointers in ui and those returned by child() are good only while this dialog lives.
  std::unique_ptr<QDialog> dialog;
  Ui::QVornaCalculateDialog ui;

  // Searches the whole tree below the dialog by object name and by type, so a control of another
  // class than T counts as not found. The EXPECT only records the failure and null is still
  // returned, because a fatal gtest assertion cannot be used in a function that returns a value. A
  // caller that must not go on with null needs its own ASSERT_NE.
  template <class T = QWidget> T* child(const char* name) const {
    T* found = dialog->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
};

// Builds a fresh form for one test, so changes a test makes to check states or values never reach
// the next one. The dialog is not shown and not polished here: what can be read from the widgets
// is the state setUp left, before checkable group boxes act on their contents.
std::unique_ptr<CalcTabsForm> calcTabsForm() {
  // Qt allows no widget to be constructed before the application object exists, so this has to
  // precede the QDialog.
  vornaTest::application();
  initVornaResources();
  auto form = std::make_unique<CalcTabsForm>();
  form->dialog = std::make_unique<QDialog>();
  form->dialog->setObjectName(QStringLiteral("QVornaCalculateDialog"));
  // Child widgets take over their parent's locale unless they are given their own. The decimal
  // spin boxes therefore show "0.0500"; under a locale with a decimal comma the same value would
  // read "0,0500" and the comparisons of shown text would fail.
  form->dialog->setLocale(QLocale::c());
  QVornaForms::setUp(form->ui, form->dialog.get());
  return form;
}

// The form as the dialog first shows it: checkable group boxes disable their children as those
// get polished.
std::unique_ptr<CalcTabsForm> polishedCalcTabsForm() {
  auto form = calcTabsForm();
  // Polishes the dialog and then its descendants without opening a window. Each polished child is
  // reported to its parent, and an unchecked QGroupBox answers by disabling that child without
  // marking it as disabled on its own account, so checking the box later can enable it again.
  // Tests that read isEnabled() on the contents of such boxes start from this form.
  form->dialog->ensurePolished();
  return form;
}

// The flag set on the widget itself, whatever its ancestors' state.
bool calcTabsOwnEnabled(const QWidget* widget) {
  // Qt sets WA_ForceDisabled when setEnabled(false) is called on the widget itself, but not when
  // it is merely disabled along with its parent. A button inside a disabled group thus gives true
  // here while its isEnabled() gives false.
  return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// -1: not checkable. The text is the button's text, the group's title, the label's or the line
// edit's text.
struct CalcTabsControl {
  // Object name under which the control is looked up; it also labels the row in failure output.
  const char* name;
  // Compared with the exact class name from the meta object, so a control replaced by a subclass
  // fails its row even though a cast would accept it.
  const char* className;
  // The control's own flag as calcTabsOwnEnabled reads it, not the effective state the user would
  // see.
  bool enabled;
  // 0 is checkable but off, 1 is checkable and on.
  int checked;
  // UTF-8, with the mnemonic ampersands included because text() and title() return them
  // unprocessed. For a plain QWidget row it stays empty and is not compared.
  const char* text;
};

// Expected state straight after setUp, one row for each control. Only the first check box of each
// factor chain is enabled; the later ones wait for their predecessor, so "SecondBetweenCheck" has
// false here. Contents of unchecked group boxes, such as "roiLeftRadio", still have true, since
// their own flag is not touched by the box. Spin boxes are listed in tables of their own further
// down.
const CalcTabsControl kCalcTabsControls[] = {
    // Factorial design: the tab, the frame and the design-file bar
    {"factorialDesignTab", "QWidget", true, -1, ""},
    {"factorialControlsFrame", "QWidget", true, -1, ""},
    {"NSubjectsLabel", "QLabel", true, -1, "Number of subjects:   "},
    {"DesignStatusLabel", "QLabel", true, -1, "     Design file:"},
    {"CurrentFileEdit", "QLineEdit", true, -1, ""},
    {"clearDesignButton", "QToolButton", true, -1, "..."},
    {"saveDesignButton", "QToolButton", true, -1, "..."},
    {"saveDesignAsButton", "QToolButton", true, -1, "..."},
    {"loadDesignButton", "QToolButton", true, -1, "..."},
    {"loadRecentDesignButton", "QToolButton", true, -1, "..."},
    // Standard within factors
    {"StandardWithinFactorsGroup", "QGroupBox", true, -1, "Standard within factors"},
    {"AllSensorsAndTimePointRadio", "QRadioButton", true, 1,
     "All sensors and timepoints (do &not treat as factors)"},
    {"checkBox", "QCheckBox", true, 0, "save cell-averages "},
    {"SelectedSensorsAndTimePointsRadio", "QRadioButton", true, 0,
     "&Selected sensors and timepoints:"},
    {"SelectedSensorsAndTimePointsNameLabel", "QLabel", false, -1, "Name"},
    {"SelectedSensorsAndTimePointsNCellsLabel", "QLabel", false, -1, "# Cells"},
    {"SelectedSensorsAndTimePointsCellNamesLabel", "QLabel", false, -1, "Cell names"},
    {"SensorGroupsNameEdit", "QLineEdit", false, -1, "sensorgroup"},
    {"SensorGroupsLabelsEdit", "QLineEdit", false, -1, ""},
    {"autoGetSensorGroupNames", "QToolButton", false, -1, "..."},
    {"IntevalsNameEdit", "QLineEdit", false, -1, "interval"},
    {"IntevalsLabelsEdit", "QLineEdit", false, -1, ""},
    {"autoGetIntervalNames", "QToolButton", false, -1, "..."},
    {"frequencyParentWidget", "QWidget", true, -1, ""},
    {"frequenciesNameEdit", "QLineEdit", false, -1, "frequency"},
    {"FrequenciesLabelsEdit", "QLineEdit", false, -1, ""},
    {"autoGetFrequencyNames", "QToolButton", false, -1, "..."},
    // Custom within factors
    {"CustomWithinFactorsGroup", "QGroupBox", true, -1,
     "Custom within factors (in hierarchical order)"},
    {"CustomWithinNameLabel", "QLabel", true, -1, "Name"},
    {"CustomWithinNCellsLabel", "QLabel", true, -1, "# Cells"},
    {"CustomWithinCellNamesLabel", "QLabel", true, -1, "Cell names"},
    {"FirstCustomWithinCheck", "QCheckBox", true, 0, ""},
    {"FirstCustomWithinNameEdit", "QLineEdit", false, -1, ""},
    {"FirstCustomWithinLabelsEdit", "QLineEdit", false, -1, ""},
    {"SecondCustomWithinCheck", "QCheckBox", false, 0, ""},
    {"SecondCustomWithinNameEdit", "QLineEdit", false, -1, ""},
    {"SecondCustomWithinLabelsEdit", "QLineEdit", false, -1, ""},
    {"ThirdCustomWithinCheck", "QCheckBox", false, 0, ""},
    {"ThirdCustomWithinNameEdit", "QLineEdit", false, -1, ""},
    {"ThirdCustomWithinLabelsEdit", "QLineEdit", false, -1, ""},
    {"fourthCustomWithinWidget", "QWidget", true, -1, ""},
    {"FourthCustomWithinCheck", "QCheckBox", false, 0, ""},
    {"FourthCustomWithinNameEdit", "QLineEdit", false, -1, ""},
    {"FourthCustomWithinLabelsEdit", "QLineEdit", false, -1, ""},
    // Between factors
    {"BetweenFactorsGroup", "QGroupBox", true, -1, "Between factors"},
    {"BetweenNameLabel", "QLabel", true, -1, "Name"},
    {"BetweenNGroupsLabel", "QLabel", true, -1, "# Groups"},
    {"BetweenGroupNamesLabel", "QLabel", true, -1, "Group names"},
    {"FirstBetweenCheck", "QCheckBox", true, 0, ""},
    {"FirstBetweenNameEdit", "QLineEdit", false, -1, ""},
    {"FirstBetweenGroupNamesEdit", "QLineEdit", false, -1, ""},
    {"BetweenGroupVectorLabel1", "QLabel", false, -1, "Group vector:"},
    {"FirstBetweenGroupVecEdit", "QLineEdit", false, -1, ""},
    {"SecondBetweenCheck", "QCheckBox", false, 0, ""},
    {"SecondBetweenNameEdit", "QLineEdit", false, -1, ""},
    {"SecondBetweenGroupNamesEdit", "QLineEdit", false, -1, ""},
    {"BetweenGroupVectorLabel2", "QLabel", false, -1, "Group vector:"},
    {"SecondBetweenGroupVecEdit", "QLineEdit", false, -1, ""},
    {"ThirdBetweenCheck", "QCheckBox", false, 0, ""},
    {"ThirdBetweenNameEdit", "QLineEdit", false, -1, ""},
    {"ThirdBetweenGroupNamesEdit", "QLineEdit", false, -1, ""},
    {"BetweenGroupVectorLabel3", "QLabel", false, -1, "Group vector:"},
    {"ThirdBetweenGroupVecEdit", "QLineEdit", false, -1, ""},
    // Back end, package and the ANOVA row
    {"statisticsBackendGroup", "QGroupBox", true, -1, "Statistics backend"},
    {"rserveBackendRadio", "QRadioButton", true, 1, "R v&ia Rserve"},
    {"vornaBackendRadio", "QRadioButton", true, 0, "VOR&NA"},
    {"rPackageGroup", "QGroupBox", true, -1, "R package"},
    {"rPackageBaseRadio", "QRadioButton", true, 1, "&base (aov)"},
    {"rPackageEzRadio", "QRadioButton", true, 0, "e&z"},
    {"cancelAnovaButton", "QToolButton", true, -1, "Cancel"},
    {"runAnovaButton", "QToolButton", true, -1, "Run ANOVA"},
    // Permutation tab
    {"permuteTab", "QWidget", true, -1, ""},
    {"calcPermutationTestCheck", "QGroupBox", true, 0, "Calc&ulate permutations"},
    {"NPermsLabel", "QLabel", true, -1, "Number of runs:   "},
    {"PermStartIndexLabel", "QLabel", true, -1, "Permutation start index:"},
    {"permuteSubjectsAndConditionsCheck", "QRadioButton", true, 1,
     "permute sub&jects and conditions"},
    {"permuteOnlyConditionsCheck", "QRadioButton", true, 0,
     "permute o&nly conditions within subjects"},
    {"savePermutationPFiles", "QCheckBox", true, 0, "save p-value files for permutations"},
    {"savePermutationCellAverages", "QCheckBox", true, 0, "save cell averages for permutations"},
    // Cluster-level tab
    {"clusterLevelTab", "QWidget", true, -1, ""},
    {"calcPermutationTestCheck_2", "QGroupBox", true, -1, "Clustering"},
    {"clusterFileEdit", "QLineEdit", true, -1, ""},
    {"selectClusteFileButton", "QPushButton", true, -1, "select"},
    {"findClustersButton", "QPushButton", true, -1, "Find clusters"},
    {"maxDistNeighboursLabel", "QLabel", true, -1, "Max. dist. of neighbours [m]:"},
    {"minLagLabel", "QLabel", true, -1, "Min. lag [pts]:"},
    {"minNeighboursLabel", "QLabel", true, -1, "Min. neighbours:"},
    {"positiveStatsRadio", "QRadioButton", true, 1,
     "positiv&e values (F-values, positive t-values)"},
    {"negativeStatsRadio", "QRadioButton", true, 0, "&negative values (negative t-values)"},
    {"ROIGroup", "QGroupBox", true, 0, "Define &region of interest"},
    {"roiLeftRightGroup", "QGroupBox", true, 0, "su&bselect left/right"},
    {"roiLeftRadio", "QRadioButton", true, 1, "only &left"},
    {"roiRightRadio", "QRadioButton", true, 0, "only rig&ht"},
    {"roiFrontBackGroup", "QGroupBox", true, 0, "subselect front/bac&k"},
    {"roiFrontRadio", "QRadioButton", true, 1, "&only front"},
    {"roiBackRadio", "QRadioButton", true, 0, "onl&y back"},
    {"roiMaxPolarAngleGroup", "QGroupBox", true, 0, "&maximum polar angle"},
    {"IOIGroup", "QGroupBox", true, 0, "Define &interval(s) of interest"},
    {"ioiCustomRadio", "QRadioButton", true, 1, "&use the interval from"},
    {"ioiUseDockingIntervalsRadio", "QRadioButton", true, 0,
     "use intervals defined on interval docking &widget"},
    {"FOIGroup", "QGroupBox", true, 0, "Define fre&quencies of interest"},
    {"foiCustomRadio", "QRadioButton", true, 1, "use the ran&ge from"},
    {"foiUseDockingIntervalsRadio", "QRadioButton", true, 0,
     "use frequency ranges defined on frequencies docking widget"},
    {"alpha1Label", "QLabel", true, -1, "sensor level alpha < "},
    {"alpha2Label", "QLabel", true, -1, "cluster level alpha < "},
    {"alpha1P1Button", "QPushButton", true, -1, "0.1"},
    {"alpha1P05Button", "QPushButton", true, -1, "0.05"},
    {"alpha1P01Button", "QPushButton", true, -1, "0.01"},
    {"alpha1P001Button", "QPushButton", true, -1, "0.001"},
    {"alpha2P1Button", "QPushButton", true, -1, "0.1"},
    {"alpha2P05Button", "QPushButton", true, -1, "0.05"},
    {"alpha2P01Button", "QPushButton", true, -1, "0.01"},
    {"alpha2P001Button", "QPushButton", true, -1, "0.001"},
};

// Walks the table and picks the comparison by the control's actual class, then checks the few edit
// fields that differ in being read-only or frameless.
TEST(CalculateFormTabs, ControlsHaveTheirClassStateAndText) {
  const auto form = calcTabsForm();
  for (const CalcTabsControl& row : kCalcTabsControls) {
    SCOPED_TRACE(row.name);
    // Looked up as a plain QWidget so that a control of the wrong class is still found and shows
    // up as a readable class name mismatch below instead of as a missing control.
    QWidget* w = form->child(row.name);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), row.className);
    EXPECT_EQ(calcTabsOwnEnabled(w), row.enabled);
    const QString text = QString::fromUtf8(row.text);
    // Check boxes, radio buttons, push buttons and tool buttons all derive from QAbstractButton,
    // so this one branch serves the four of them. A row whose widget matches none of the casts,
    // such as the tab pages, has only its class and enabled flag checked.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(button->text(), text);
      // Any value from 0 up means checkable; with -1 the control must not be checkable at all, and
      // its check state is then not looked at.
      EXPECT_EQ(button->isCheckable(), row.checked >= 0);
      if (row.checked >= 0) {
        EXPECT_EQ(button->isChecked(), row.checked == 1);
      }
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      EXPECT_EQ(group->title(), text);
      EXPECT_EQ(group->isCheckable(), row.checked >= 0);
      if (row.checked >= 0) {
        // For a group box this is the state of the check box in its title, which decides whether
        // the contents are open. "ROIGroup" has 0 and so starts closed.
        EXPECT_EQ(group->isChecked(), row.checked == 1);
      }
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(label->text(), text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      EXPECT_EQ(edit->text(), text);
    }
  }
  // The fixed factor names cannot be edited, the design file field shows a name without a
  // frame, the effect file is typed in.
  for (const char* name :
       {"SensorGroupsNameEdit", "IntevalsNameEdit", "frequenciesNameEdit", "CurrentFileEdit"}) {
    EXPECT_TRUE(form->child<QLineEdit>(name)->isReadOnly()) << name;
  }
  EXPECT_FALSE(form->ui.CurrentFileEdit->hasFrame());
  EXPECT_FALSE(form->ui.clusterFileEdit->isReadOnly());
}

// Ties each page widget to both its position and its caption, so swapping two pages fails even if
// the captions stay in order.
TEST(CalculateFormTabs, TheThreeTabsFollowTheValueExportTabWithTheirCaptions) {
  const auto form = calcTabsForm();
  QTabWidget* tabs = form->ui.calculateTabWidget;
  const struct {
    QWidget* page;
    int index;
    const char* caption;
  } cases[] = {
      {form->ui.factorialDesignTab, 1, "Factorial design"},
      {form->ui.permuteTab, 2, "Permutation"},
      {form->ui.clusterLevelTab, 3, "Cluster"},
  };
  // Four pages means indexes 0 to 3; the three pages checked here take 1 to 3, which leaves index
  // 0 to the page before them. A page added or removed anywhere in the widget has to be reflected
  // in this count and in the indexes.
  ASSERT_EQ(tabs->count(), 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // indexOf gives -1 for a widget that is not a page, so a page that was never added fails here
    // too.
    EXPECT_EQ(tabs->indexOf(c.page), c.index);
    EXPECT_EQ(tabs->tabText(c.index), QLatin1String(c.caption));
  }
}

// The design-file buttons and the ANOVA row: tips, icons and how they are drawn.
TEST(CalculateFormTabs, ToolButtonsCarryTheirTipsIconsAndLimits) {
  const auto form = calcTabsForm();
  const struct {
    const char* name;
    // Expected for the tool tip, the status tip and the "what's this" text alike.
    const char* tip;
    // Kept apart from the tip because the two differ for one button: "loadRecentDesignButton" has
    // the tip "open recent design" but the accessible description "open design".
    const char* accessible;
  } cases[] = {
      {"clearDesignButton", "clear design", "clear design"},
      {"saveDesignButton", "save design", "save design"},
      {"saveDesignAsButton", "save design as", "save design as"},
      {"loadDesignButton", "open design", "open design"},
      {"loadRecentDesignButton", "open recent design", "open design"},
      {"cancelAnovaButton", "set design", "set design"},
      {"runAnovaButton", "set design", "set design"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = form->child<QToolButton>(c.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QLatin1String(c.tip));
    EXPECT_EQ(button->statusTip(), QLatin1String(c.tip));
    EXPECT_EQ(button->whatsThis(), QLatin1String(c.tip));
    EXPECT_EQ(button->accessibleDescription(), QLatin1String(c.accessible));
    // An icon whose image could not be loaded yields a null pixmap, so this checks that there is
    // really something to draw, which the mere presence of an icon object would not show.
    EXPECT_FALSE(button->icon().pixmap(22, 22).isNull());
  }
  for (QToolButton* b :
       {form->ui.clearDesignButton, form->ui.saveDesignButton, form->ui.saveDesignAsButton,
        form->ui.loadDesignButton, form->ui.loadRecentDesignButton}) {
    // The cap equals the pixmap size asked for above, so these five buttons stay compact squares
    // in the design-file bar.
    EXPECT_EQ(b->maximumSize(), QSize(22, 22)) << b->objectName().toStdString();
  }
  EXPECT_EQ(form->ui.saveDesignButton->popupMode(), QToolButton::DelayedPopup);
  EXPECT_FALSE(form->ui.loadDesignButton->autoRaise());
  for (QToolButton* b : {form->ui.cancelAnovaButton, form->ui.runAnovaButton}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_EQ(b->minimumSize(), QSize(123, 31));
    EXPECT_EQ(b->iconSize(), QSize(32, 32));
    // The two ANOVA buttons do carry an icon, as the loop above checks, but with this style Qt
    // draws the caption alone. The icon size has no visible effect while the style stays
    // text-only.
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(b->layoutDirection(), Qt::LeftToRight);
  }
  // The auto-get buttons show their text only.
  for (QToolButton* b : {form->ui.autoGetSensorGroupNames, form->ui.autoGetIntervalNames,
                         form->ui.autoGetFrequencyNames}) {
    EXPECT_TRUE(b->icon().isNull()) << b->objectName().toStdString();
    EXPECT_EQ(b->maximumHeight(), 22);
  }
}

// Size limits the tabs' layout relies on: 0 leaves the minimum, -1 the maximum as it is.
TEST(CalculateFormTabs, ControlsKeepTheirSizeLimits) {
  const auto form = calcTabsForm();
  const struct {
    const char* name;
    // Minimums are compared in every row, so a 0 asserts that no minimum was set. Maximums are
    // compared only when they are 0 or more; a row with -1 makes no statement about that side.
    int minWidth, minHeight, maxWidth, maxHeight;
  } cases[] = {
      {"NSubjectsLabel", 0, 0, -1, 20},
      {"AllSensorsAndTimePointRadio", 0, 20, -1, -1},
      {"SelectedSensorsAndTimePointsRadio", 0, 20, -1, -1},
      {"SelectedSensorsAndTimePointsNCellsLabel", 0, 0, -1, 20},
      {"SensorGroupsNCellsSpin", 0, 0, -1, 22},
      {"IntevalsNameEdit", 0, 0, -1, 22},
      {"FrequenciesNCellsSpin", 0, 0, -1, 22},
      {"CustomWithinNameLabel", 0, 0, -1, 20},
      {"ThirdCustomWithinNCellsSpin", 0, 0, -1, 22},
      {"FourthCustomWithinNameEdit", 0, 0, -1, 22},
      {"BetweenGroupNamesLabel", 0, 0, -1, 20},
      {"SecondBetweenCheck", 0, 16, -1, -1},
      {"SecondBetweenNGroupsSpin", 0, 16, -1, 22},
      {"ThirdBetweenGroupVecEdit", 0, 16, -1, 22},
      {"BetweenGroupVectorLabel3", 0, 16, -1, 20},
      {"rserveBackendRadio", 100, 0, -1, -1},
      {"vornaBackendRadio", 74, 0, -1, -1},
      {"rPackageBaseRadio", 90, 0, -1, -1},
      {"NPermsLabel", 195, 0, -1, 20},
      {"PermStartIndexLabel", 195, 0, -1, 20},
      {"findClustersButton", 330, 0, -1, -1},
      {"maxDistNeighboursLabel", 0, 0, -1, 20},
      {"alpha2Label", 0, 0, -1, 20},
      {"alpha1P05Button", 0, 0, 48, -1},
      {"alpha2P1Button", 0, 0, 48, -1},
      {"alpha1P001Button", 0, 0, 56, -1},
      {"alpha2P001Button", 0, 0, 56, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* w = form->child(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->minimumWidth(), c.minWidth);
    EXPECT_EQ(w->minimumHeight(), c.minHeight);
    // Qt's default maximum is a very large number rather than -1, so comparing the marker itself
    // would always fail; the check is skipped instead.
    if (c.maxWidth >= 0) {
      EXPECT_EQ(w->maximumWidth(), c.maxWidth);
    }
    if (c.maxHeight >= 0) {
      EXPECT_EQ(w->maximumHeight(), c.maxHeight);
    }
  }
}

// Three groups of controls with different fonts: 9 points for the factor checks and design
// buttons, 12 points for a sample of their neighbours, and a named family with kerning set for the
// permutation and cluster controls.
TEST(CalculateFormTabs, FactorChecksAndDesignButtonsUseTheSmallFontTheTwoTabsAKernedOne) {
  const auto form = calcTabsForm();
  for (const char* name :
       {"FirstCustomWithinCheck", "SecondCustomWithinCheck", "ThirdCustomWithinCheck",
        "FourthCustomWithinCheck", "FirstBetweenCheck", "SecondBetweenCheck", "ThirdBetweenCheck",
        "clearDesignButton", "saveDesignButton", "saveDesignAsButton", "loadDesignButton",
        "loadRecentDesignButton"}) {
    EXPECT_EQ(form->child(name)->font().pointSize(), 9) << name;
  }
  for (const char* name : {"NSubjectsSpin", "SensorGroupsLabelsEdit", "rPackageEzRadio",
                           "BetweenGroupVectorLabel2", "runAnovaButton"}) {
    // A sample from the same tabs that keeps the larger size, which shows that the 9 points above
    // belong to those controls and not to the whole form.
    EXPECT_EQ(form->child(name)->font().pointSize(), 12) << name;
  }
  for (const char* name :
       {"calcPermutationTestCheck", "PermStartIndexLabel", "PermStartIndexSpin", "NPermsLabel",
        "NPermSpin", "calcPermutationTestCheck_2", "minLagLabel", "minNeighboursLabel",
        "alpha1Label", "alpha2Label", "maxDistNeighboursLabel"}) {
    SCOPED_TRACE(name);
    const QFont font = form->child(name)->font();
    EXPECT_EQ(font.family(), QLatin1String("Lucida Grande"));
    EXPECT_EQ(font.pointSize(), 12);
    // kerning() is true for a default QFont as well, so that value alone would prove nothing. The
    // resolve mask records which attributes were set explicitly, and the bit tested here shows
    // that kerning is one of them.
    EXPECT_TRUE(font.resolveMask() & QFont::KerningResolved);
    EXPECT_TRUE(font.kerning());
  }
}

// One integer spin box with its expected range, start value and acceleration. The step is 1 for
// every row and is therefore checked in the test instead of being listed.
struct CalcTabsSpin {
  const char* name;
  int minimum, maximum, value;
  // Whether holding an arrow down speeds up the stepping. It is true for the rows with ranges up
  // to 5000 or 500000 and false for those ending at 99, 500 or 999.
  bool accelerated;
};

// The custom within and between factors start at their minimum of 2, as a factor with a single
// level would compare nothing. The sensor group, interval and frequency counts may go down to 1.
const CalcTabsSpin kCalcTabsSpins[] = {
    {"NSubjectsSpin", 0, 5000, 1, true},
    {"SensorGroupsNCellsSpin", 1, 99, 1, false},
    {"IntevalsNCellsSpin", 1, 99, 1, false},
    {"FrequenciesNCellsSpin", 1, 99, 1, false},
    {"FirstCustomWithinNCellsSpin", 2, 99, 2, false},
    {"SecondCustomWithinNCellsSpin", 2, 99, 2, false},
    {"ThirdCustomWithinNCellsSpin", 2, 99, 2, false},
    {"FourthCustomWithinNCellsSpin", 2, 99, 2, false},
    {"FirstBetweenNGroupsSpin", 2, 99, 2, false},
    {"SecondBetweenNGroupsSpin", 2, 99, 2, false},
    {"ThirdBetweenNGroupsSpin", 2, 99, 2, false},
    {"NPermSpin", 10, 500000, 1000, true},
    {"PermStartIndexSpin", 0, 5000, 1, true},
    {"minLagSpin", 0, 999, 5, false},
    {"minNeighboursSpin", 0, 500, 5, false},
};

// Reads the start state first and only then drives the box past both ends; the order matters
// because the later steps overwrite the value.
TEST(CalculateFormTabs, SpinBoxesStartAtTheirValueAndStopAtTheirRange) {
  const auto form = calcTabsForm();
  for (const CalcTabsSpin& row : kCalcTabsSpins) {
    SCOPED_TRACE(row.name);
    auto* spin = form->child<QSpinBox>(row.name);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), row.value);
    EXPECT_EQ(spin->minimum(), row.minimum);
    EXPECT_EQ(spin->maximum(), row.maximum);
    EXPECT_EQ(spin->singleStep(), 1);
    EXPECT_EQ(spin->isAccelerated(), row.accelerated);
    // Stepping stops at either end, and a value outside is taken as the end.
    spin->setValue(row.maximum);
    // With wrapping off, stepping past an end stays there: NPermSpin at 500000 remains at 500000
    // after five steps up. With wrapping switched on it would jump to 10 instead, and this check
    // would fail.
    spin->stepBy(5);
    EXPECT_EQ(spin->value(), row.maximum);
    spin->setValue(row.minimum);
    spin->stepBy(-5);
    EXPECT_EQ(spin->value(), row.minimum);
    spin->setValue(row.maximum + 1);
    // setValue brings an outside value to the nearest end without an error. For minLagSpin 1000
    // becomes 999, and below, -1 becomes 0.
    EXPECT_EQ(spin->value(), row.maximum);
    spin->setValue(row.minimum - 1);
    EXPECT_EQ(spin->value(), row.minimum);
  }
}

// Typing takes the digits as long as the number stays in range; the key that would leave the
// range is refused, and a number still below the minimum at Return gives way to the last value.
TEST(CalculateFormTabs, TypedValuesOutsideTheRangeAreNotTaken) {
  // Complements the test of setValue: typed text goes through the spin box's validator, which
  // refuses or reverts where setValue would clamp.
  const auto form = calcTabsForm();
  form->dialog->show();
  // Keyboard focus needs a visible window, so the test waits until the dialog is on screen before
  // it sends keys.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->dialog.get()));
  // NPermSpin and PermStartIndexSpin lie inside this checkable box. While it is unchecked they are
  // disabled, and a disabled widget ignores key events.
  form->ui.calcPermutationTestCheck->setChecked(true);
  const struct {
    QWidget* tab;
    QSpinBox* spin;
    // For "500001" the first five digits give 50000, which is in range; the last 1 would make
    // 500001, above 500000, and is refused, so 50000 is kept. For "1000" with a maximum of 999 the
    // first three digits stay, giving 100.
    const char* typed;
    // Value after Return. "5" is accepted as a possible beginning of a larger number, but on
    // Return it is still below 10, so the box goes back to 1000. This depends on NPermSpin still
    // having its start value, so that row must come before the one that leaves 50000 behind.
    int kept;
  } cases[] = {
      {form->ui.permuteTab, form->ui.NPermSpin, "5", 1000},               // below 10
      {form->ui.permuteTab, form->ui.NPermSpin, "500001", 50000},         // above 500000
      {form->ui.permuteTab, form->ui.PermStartIndexSpin, "5001", 500},    // above 5000
      {form->ui.factorialDesignTab, form->ui.NSubjectsSpin, "5001", 500}, // above 5000
      {form->ui.clusterLevelTab, form->ui.minLagSpin, "1000", 100},       // above 999
      {form->ui.clusterLevelTab, form->ui.minNeighboursSpin, "501", 50},  // above 500
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spin->objectName().toStdString() + " " + c.typed);
    // A widget on a page that is not current is hidden and cannot take the focus, so the page is
    // brought up first.
    form->ui.calculateTabWidget->setCurrentWidget(c.tab);
    c.spin->setFocus();
    // The typed digits replace the selected text. Without the selection they would be added to the
    // old number, and the kept values would depend on what was there before.
    c.spin->selectAll();
    QTest::keyClicks(c.spin, QLatin1String(c.typed));
    QTest::keyClick(c.spin, Qt::Key_Return);
    EXPECT_EQ(c.spin->value(), c.kept);
  }
}

// One decimal spin box with its expected precision, range, step, start and start text.
struct CalcTabsDoubleSpin {
  const char* name;
  int decimals;
  double minimum, maximum, step, value;
  // The start value as displayed, with exactly as many decimals as the box has: 0.05 with four
  // decimals reads "0.0500", 180 with one decimal reads "180.0".
  const char* shown;
};

// The alpha boxes step by 0.0001, which needs their four decimals: with fewer, a single step would
// be rounded away. All minimums in this table are 0, and the test below counts on that when it
// sets -1.
const CalcTabsDoubleSpin kCalcTabsDoubleSpins[] = {
    {"maxDistNeighboursSpin", 4, 0.0, 99.99, 1.0, 0.0, "0.0000"},
    {"alpha1Spin", 4, 0.0, 1.0, 0.0001, 0.05, "0.0500"},
    {"alpha2Spin", 4, 0.0, 1.0, 0.0001, 0.05, "0.0500"},
    {"roiMaxPolarAngleSpin", 1, 0.0, 180.0, 1.0, 180.0, "180.0"},
    {"ioiStartSpin", 1, 0.0, 2000.0, 1.0, 0.0, "0.0"},
    {"ioiEndSpin", 1, 0.0, 6000.0, 1.0, 180.0, "180.0"},
    {"foiStartSpin", 1, 0.0, 180.0, 1.0, 0.0, "0.0"},
    {"foiEndSpin", 1, 0.0, 1000.0, 1.0, 100.0, "100.0"},
};

// Checks number and text separately, since the value can be right while the display has the wrong
// number of decimals.
TEST(CalculateFormTabs, DecimalSpinBoxesShowTheirStartAndClampToTheirRange) {
  const auto form = calcTabsForm();
  for (const CalcTabsDoubleSpin& row : kCalcTabsDoubleSpins) {
    SCOPED_TRACE(row.name);
    auto* spin = form->child<QDoubleSpinBox>(row.name);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->decimals(), row.decimals);
    EXPECT_DOUBLE_EQ(spin->minimum(), row.minimum);
    EXPECT_DOUBLE_EQ(spin->maximum(), row.maximum);
    EXPECT_DOUBLE_EQ(spin->singleStep(), row.step);
    EXPECT_DOUBLE_EQ(spin->value(), row.value);
    EXPECT_EQ(spin->text(), QLatin1String(row.shown));
    // Lands above the maximum for every row, as all maximums are positive: 1.0 leads to 11 and
    // 99.99 to 1000.9, and both must come back to the maximum.
    spin->setValue(row.maximum * 10 + 1);
    EXPECT_DOUBLE_EQ(spin->value(), row.maximum);
    // Lies below the minimum only because that is 0 in each row. A row with a negative minimum
    // would need another value here.
    spin->setValue(-1.0);
    EXPECT_DOUBLE_EQ(spin->value(), row.minimum);
  }
  // The smallest quick alpha and the neighbour distance's cap show in full.
  form->ui.alpha2Spin->setValue(0.001);
  // 0.001 is also the caption of the smallest alpha button. With fewer than three decimals the box
  // would round it and show a different threshold.
  EXPECT_EQ(form->ui.alpha2Spin->text(), QLatin1String("0.0010"));
  form->ui.maxDistNeighboursSpin->setValue(1000.0);
  EXPECT_EQ(form->ui.maxDistNeighboursSpin->text(), QLatin1String("99.9900"));
}

// The fields of one factor row of the custom within or between factors.
std::vector<QWidget*> calcTabsFactorFields(const CalcTabsForm& form, const QString& ordinal,
                                           bool between) {
  // Control names are put together from the ordinal and a fixed ending: "Second" with between set
  // gives "SecondBetweenNameEdit", "SecondBetweenNGroupsSpin" and so on. A between factor has four
  // fields, a custom within factor three, because only the former has a group vector.
  QStringList names;
  if (between)
    names = {ordinal + QStringLiteral("BetweenNameEdit"),
             ordinal + QStringLiteral("BetweenNGroupsSpin"),
             ordinal + QStringLiteral("BetweenGroupNamesEdit"),
             ordinal + QStringLiteral("BetweenGroupVecEdit")};
  else
    names = {ordinal + QStringLiteral("CustomWithinNameEdit"),
             ordinal + QStringLiteral("CustomWithinNCellsSpin"),
             ordinal + QStringLiteral("CustomWithinLabelsEdit")};
  std::vector<QWidget*> out;
  for (const QString& name : names)
    out.push_back(form.dialog->findChild<QWidget*>(name));
  // A name that matches no control would put a null entry in the list, and the callers use the
  // entries directly. Ordinal and ending must therefore spell an existing control; "Fourth" is
  // valid only for the custom within factors. The "Group vector:" labels are not included, as they
  // are numbered instead of named by ordinal.
  return out;
}

// Runs both factor tables through the same script: check the boxes one after the other, look at
// what opens and what stays closed, then switch off the first one.
TEST(CalculateFormTabs, FactorChecksSwitchOnTheirFieldsAndTheNextFactorInTurn) {
  const auto form = calcTabsForm();
  const QStringList ordinals = {QStringLiteral("First"), QStringLiteral("Second"),
                                QStringLiteral("Third"), QStringLiteral("Fourth")};
  for (const bool between : {false, true}) {
    SCOPED_TRACE(between ? "between" : "custom within");
    // There are four custom within factors but three between factors, so "Fourth" is not used in
    // the second pass.
    const int count = between ? 3 : 4;
    const QString kind =
        between ? QStringLiteral("BetweenCheck") : QStringLiteral("CustomWithinCheck");
    // k counts from 0, so check(1) in the between pass is "SecondBetweenCheck". The lambda does
    // not test for null itself; the loop asserts each box before using it.
    auto check = [&](int k) { return form->dialog->findChild<QCheckBox*>(ordinals[k] + kind); };
    auto vectorLabel = [&](int k) {
      return form->dialog->findChild<QLabel*>(
          QStringLiteral("BetweenGroupVectorLabel%1").arg(k + 1));
    };
    // When step k begins, boxes 0 to k - 1 are already checked and stay so. Box k is then enabled
    // either from the start (k = 0) or because step k - 1 has just checked its predecessor.
    for (int k = 0; k < count; ++k) {
      SCOPED_TRACE(ordinals[k].toStdString());
      ASSERT_NE(check(k), nullptr);
      EXPECT_TRUE(check(k)->isEnabled());
      for (QWidget* field : calcTabsFactorFields(*form, ordinals[k], between))
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
      // The box two places on must still be closed before and after this one is checked, which
      // shows that enabling moves one place at a time. For the three between factors this applies
      // at k = 0 only, for the four custom ones at k = 0 and k = 1.
      if (k + 2 < count) {
        EXPECT_FALSE(check(k + 2)->isEnabled());
      }
      check(k)->setChecked(true);
      for (QWidget* field : calcTabsFactorFields(*form, ordinals[k], between))
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
      if (between) {
        // Numbered from 1 in its object name, so k = 0 refers to "BetweenGroupVectorLabel1".
        EXPECT_TRUE(vectorLabel(k)->isEnabled());
      }
      if (k + 1 < count) {
        EXPECT_TRUE(check(k + 1)->isEnabled());
        // Opening the next factor must not select it; the user still decides whether it is used.
        EXPECT_FALSE(check(k + 1)->isChecked());
      }
      if (k + 2 < count) {
        EXPECT_FALSE(check(k + 2)->isEnabled());
      }
    }
    // Switching the first off again disables its own fields and the second check box only: the
    // second keeps its check and its fields stay as they were.
    check(0)->setChecked(false);
    for (QWidget* field : calcTabsFactorFields(*form, ordinals[0], between))
      EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_FALSE(check(1)->isEnabled());
    // Disabling a check box does not change its check state, so it emits no toggled signal, and
    // the fields linked to it get no word. This is why the second row below is still enabled. It
    // relies on the loop having left all the boxes checked.
    EXPECT_TRUE(check(1)->isChecked());
    for (QWidget* field : calcTabsFactorFields(*form, ordinals[1], between))
      EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
  }
}

// Switches one link both ways and looks at every receiver at once, the label and the following
// check box included.
TEST(CalculateFormTabs, SecondBetweenFactorOnAndOffTogglesItsRowsAndTheThirdCheck) {
  const auto form = calcTabsForm();
  // The second check box is disabled until the first is on, so this brings the form to the state
  // in which a user could reach it.
  form->ui.FirstBetweenCheck->setChecked(true);
  const std::vector<QWidget*> receivers = {
      form->ui.SecondBetweenNameEdit,       form->ui.SecondBetweenNGroupsSpin,
      form->ui.SecondBetweenGroupNamesEdit, form->ui.BetweenGroupVectorLabel2,
      form->ui.SecondBetweenGroupVecEdit,   form->ui.ThirdBetweenCheck};
  // On comes before off because the receivers start disabled: in the other order the first pass
  // would change nothing and prove nothing.
  for (const bool on : {true, false}) {
    form->ui.SecondBetweenCheck->setChecked(on);
    for (QWidget* w : receivers)
      EXPECT_EQ(w->isEnabled(), on) << w->objectName().toStdString() << " after " << on;
  }
  // The cells spin box of a factor cannot go below two.
  form->ui.FirstCustomWithinCheck->setChecked(true);
  form->ui.FirstCustomWithinNCellsSpin->stepBy(-1);
  // The box starts at its minimum of 2, so a single step down already tries to leave the range.
  EXPECT_EQ(form->ui.FirstCustomWithinNCellsSpin->value(), 2);
}

// Follows the two radio buttons at the top of the within factors and separates three reactions:
// the rows that open, the frequency row that does not move, and the cell-averages check box that
// goes the opposite way.
TEST(CalculateFormTabs, SelectedSensorsChoiceEnablesTheSensorAndIntervalRowsOnly) {
  const auto form = calcTabsForm();
  const std::vector<QWidget*> rows = {form->ui.SelectedSensorsAndTimePointsNameLabel,
                                      form->ui.SelectedSensorsAndTimePointsNCellsLabel,
                                      form->ui.SelectedSensorsAndTimePointsCellNamesLabel,
                                      form->ui.SensorGroupsNameEdit,
                                      form->ui.SensorGroupsNCellsSpin,
                                      form->ui.SensorGroupsLabelsEdit,
                                      form->ui.autoGetSensorGroupNames,
                                      form->ui.IntevalsNameEdit,
                                      form->ui.IntevalsNCellsSpin,
                                      form->ui.IntevalsLabelsEdit,
                                      form->ui.autoGetIntervalNames};
  // This row must stay disabled under either choice, so the radio buttons are not what enables it.
  const std::vector<QWidget*> frequencyRow = {
      form->ui.frequenciesNameEdit, form->ui.FrequenciesNCellsSpin, form->ui.FrequenciesLabelsEdit,
      form->ui.autoGetFrequencyNames};
  // The form starts with all sensors chosen, so the first pass is a real change. The third pass
  // selects again after a return, which shows that the links work repeatedly and not only from the
  // start state.
  for (const bool selected : {true, false, true}) {
    SCOPED_TRACE(selected ? "selected sensors" : "all sensors");
    (selected ? form->ui.SelectedSensorsAndTimePointsRadio : form->ui.AllSensorsAndTimePointRadio)
        ->setChecked(true);
    EXPECT_EQ(form->ui.AllSensorsAndTimePointRadio->isChecked(), !selected);
    for (QWidget* w : rows)
      EXPECT_EQ(w->isEnabled(), selected) << w->objectName().toStdString();
    for (QWidget* w : frequencyRow)
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // "save cell-averages " belongs to the choice of all sensors, so it is usable exactly when the
    // rows above are not.
    EXPECT_EQ(form->ui.checkBox->isEnabled(), !selected);
  }
}

TEST(CalculateFormTabs, OwnBackendDisablesThePackageBoxAndKeepsItsChoice) {
  const auto form = calcTabsForm();
  // The non-default package is chosen first. With the default "&base (aov)" a box that lost its
  // choice and fell back to the start state could not be told from one that kept it.
  form->ui.rPackageEzRadio->setChecked(true);
  form->ui.vornaBackendRadio->setChecked(true);
  EXPECT_FALSE(form->ui.rserveBackendRadio->isChecked());
  EXPECT_FALSE(form->ui.rPackageGroup->isEnabled());
  EXPECT_FALSE(form->ui.rPackageBaseRadio->isEnabled());
  // Disabled through the group box, not on its own: children of a disabled widget report
  // isEnabled() false, and they come back with it when the other backend is chosen.
  EXPECT_FALSE(form->ui.rPackageEzRadio->isEnabled());
  // Disabling leaves the check state alone, so code that reads this radio button still finds it
  // checked while the other backend is active.
  EXPECT_TRUE(form->ui.rPackageEzRadio->isChecked());
  // The two pairs exclude each other only within their own box.
  EXPECT_FALSE(form->ui.rPackageBaseRadio->isChecked());
  form->ui.rserveBackendRadio->setChecked(true);
  EXPECT_TRUE(form->ui.rPackageGroup->isEnabled());
  EXPECT_TRUE(form->ui.rPackageEzRadio->isEnabled());
  EXPECT_TRUE(form->ui.rPackageEzRadio->isChecked());
}

// The count is of runs, the observed one among them: 50 gives STATS-0001 (the observed data)
// and 49 permutations. Label and spin box say so where the user reads them.
TEST(CalculateFormTabs, TheRunCountSaysTheObservedDataAreOneOfTheRuns) {
  const auto form = calcTabsForm();
  // Only the beginning is compared, because the label ends in a colon and padding spaces that do
  // not matter here.
  EXPECT_TRUE(form->ui.NPermsLabel->text().startsWith(QStringLiteral("Number of runs")));
  // The two controls have different classes, and a braced list in a range-based for needs one
  // element type, hence the casts to QWidget.
  for (const QWidget* w :
       {static_cast<QWidget*>(form->ui.NPermsLabel), static_cast<QWidget*>(form->ui.NPermSpin)}) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_TRUE(w->toolTip().contains(
        QStringLiteral("N runs are the observed data and N - 1 permutations")))
        << w->toolTip().toStdString();
  }
}

TEST(CalculateFormTabs, CancelInTheAnovaRowRejectsTheDialog) {
  const auto form = calcTabsForm();
  // The spy has to exist before the click, as it records only signals emitted after its creation.
  QSignalSpy finished(form->dialog.get(), &QDialog::finished);
  // A new dialog's result already equals Rejected. Starting from Accepted makes sure that the
  // result is not at its final value before the click.
  form->dialog->setResult(QDialog::Accepted);
  form->ui.cancelAnovaButton->click();
  ASSERT_EQ(finished.count(), 1);
  // The signal's single argument is the result code. It is emitted even though the dialog was
  // never shown.
  EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
  // Running the ANOVA is wired outside the form.
  form->ui.runAnovaButton->click();
  // Still one signal, the one from the cancel button, so the form itself does not close the dialog
  // when the ANOVA is started.
  EXPECT_EQ(finished.count(), 1);
}

TEST(CalculateFormTabs, CheckableBoxesStartWithTheirContentsDisabled) {
  const auto form = polishedCalcTabsForm();
  // The list's type is spelled out because its members have different classes and the compiler
  // could not deduce a common one. It includes both direct contents, such as NPermSpin, and nested
  // ones, such as roiLeftRadio, which sits in an unchecked box inside another unchecked box.
  for (QWidget* w : std::initializer_list<QWidget*>{form->ui.NPermsLabel,
                                                    form->ui.NPermSpin,
                                                    form->ui.PermStartIndexLabel,
                                                    form->ui.PermStartIndexSpin,
                                                    form->ui.permuteSubjectsAndConditionsCheck,
                                                    form->ui.permuteOnlyConditionsCheck,
                                                    form->ui.savePermutationPFiles,
                                                    form->ui.savePermutationCellAverages,
                                                    form->ui.roiLeftRightGroup,
                                                    form->ui.roiFrontBackGroup,
                                                    form->ui.roiMaxPolarAngleGroup,
                                                    form->ui.roiLeftRadio,
                                                    form->ui.roiRightRadio,
                                                    form->ui.roiFrontRadio,
                                                    form->ui.roiBackRadio,
                                                    form->ui.roiMaxPolarAngleSpin,
                                                    form->ui.ioiCustomRadio,
                                                    form->ui.ioiUseDockingIntervalsRadio,
                                                    form->ui.ioiStartSpin,
                                                    form->ui.ioiEndSpin,
                                                    form->ui.foiCustomRadio,
                                                    form->ui.foiUseDockingIntervalsRadio,
                                                    form->ui.foiStartSpin,
                                                    form->ui.foiEndSpin}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{
           form->ui.calcPermutationTestCheck, form->ui.calcPermutationTestCheck_2,
           form->ui.clusterFileEdit, form->ui.selectClusteFileButton, form->ui.findClustersButton,
           form->ui.positiveStatsRadio, form->ui.negativeStatsRadio, form->ui.maxDistNeighboursSpin,
           form->ui.minLagSpin, form->ui.minNeighboursSpin, form->ui.ROIGroup, form->ui.IOIGroup,
           form->ui.FOIGroup, form->ui.alpha1Spin, form->ui.alpha1P1Button,
           form->ui.alpha1P001Button, form->ui.alpha2Spin, form->ui.alpha2P05Button,
           form->ui.alpha2P01Button}) {
    // An unchecked checkable box remains enabled itself, otherwise nobody could check it;
    // ROIGroup, IOIGroup and FOIGroup are in this list for that reason. calcPermutationTestCheck_2
    // is not checkable, so its direct contents are open from the start.
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  }
  // Checking the permutations box opens all of it.
  form->ui.calcPermutationTestCheck->setChecked(true);
  // findChildren goes through all levels, so Qt's inner line edits in the spin boxes are covered
  // as well. A control added to this box that starts disabled for a reason of its own would fail
  // here.
  for (QWidget* w : form->ui.calcPermutationTestCheck->findChildren<QWidget*>())
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST(CalculateFormTabs, CustomIntervalChoiceEnablesTheStartAndEndFields) {
  const auto form = polishedCalcTabsForm();
  // The start and end fields share a container inside the interval box. It gives the test a way to
  // reach their two labels, which are found by position and not by name.
  QWidget* fields = form->ui.ioiStartSpin->parentWidget();
  ASSERT_EQ(fields, form->ui.ioiEndSpin->parentWidget());
  // If the fields lay directly in IOIGroup, the search for labels below would cover the whole
  // group rather than just this pair.
  ASSERT_NE(fields, form->ui.IOIGroup);
  const QList<QLabel*> labels = fields->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  // Start, end and both labels must agree, so a link that reaches only the spin boxes and leaves
  // the labels behind would be noticed.
  const auto fieldsEnabled = [&](bool on) {
    EXPECT_EQ(form->ui.ioiStartSpin->isEnabled(), on);
    EXPECT_EQ(form->ui.ioiEndSpin->isEnabled(), on);
    for (QLabel* l : labels)
      EXPECT_EQ(l->isEnabled(), on) << l->text().toStdString();
  };
  form->ui.IOIGroup->setChecked(true);
  EXPECT_TRUE(form->ui.ioiCustomRadio->isEnabled());
  EXPECT_TRUE(form->ui.ioiUseDockingIntervalsRadio->isEnabled());
  // The custom interval is the radio button checked from the start, so opening the box makes its
  // fields usable at once.
  fieldsEnabled(true);
  form->ui.ioiUseDockingIntervalsRadio->setChecked(true);
  EXPECT_FALSE(form->ui.ioiCustomRadio->isChecked());
  fieldsEnabled(false);
  // Closing and opening the box again leaves the fields disabled while the dock's intervals are
  // chosen.
  form->ui.IOIGroup->setChecked(false);
  form->ui.IOIGroup->setChecked(true);
  // When a group box opens, it enables only those children that were not disabled on their own
  // account. The link disabled the fields with setEnabled(false), which leaves that mark, so
  // opening the box does not override the radio choice.
  fieldsEnabled(false);
  form->ui.ioiCustomRadio->setChecked(true);
  fieldsEnabled(true);
  // The frequency box has no such link: the dock's ranges leave its fields enabled.
  form->ui.FOIGroup->setChecked(true);
  form->ui.foiUseDockingIntervalsRadio->setChecked(true);
  EXPECT_FALSE(form->ui.foiCustomRadio->isChecked());
  EXPECT_TRUE(form->ui.foiStartSpin->isEnabled());
  EXPECT_TRUE(form->ui.foiEndSpin->isEnabled());
}

// Covers two levels of checkable boxes: the outer one decides whether the sub-boxes can be used,
// and each sub-box decides about its own contents.
TEST(CalculateFormTabs, RegionBoxOpensItsSubBoxesWhichOpenTheirOwnContents) {
  const auto form = polishedCalcTabsForm();
  form->ui.ROIGroup->setChecked(true);
  for (QGroupBox* g :
       {form->ui.roiLeftRightGroup, form->ui.roiFrontBackGroup, form->ui.roiMaxPolarAngleGroup}) {
    EXPECT_TRUE(g->isEnabled()) << g->objectName().toStdString();
    // Opening the outer box makes the sub-boxes available but does not check them, so the contents
    // tested next must still be disabled.
    EXPECT_FALSE(g->isChecked()) << g->objectName().toStdString();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{form->ui.roiLeftRadio, form->ui.roiRightRadio,
                                                    form->ui.roiFrontRadio, form->ui.roiBackRadio,
                                                    form->ui.roiMaxPolarAngleSpin}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  form->ui.roiFrontBackGroup->setChecked(true);
  form->ui.roiMaxPolarAngleGroup->setChecked(true);
  EXPECT_TRUE(form->ui.roiFrontRadio->isEnabled());
  EXPECT_TRUE(form->ui.roiBackRadio->isEnabled());
  EXPECT_TRUE(form->ui.roiMaxPolarAngleSpin->isEnabled());
  // The left/right box was left unchecked on purpose, so it serves as the control case: opening
  // its two siblings must not open it.
  EXPECT_FALSE(form->ui.roiLeftRadio->isEnabled());
  // Each pair excludes each other only within its own box.
  form->ui.roiBackRadio->setChecked(true);
  EXPECT_FALSE(form->ui.roiFrontRadio->isChecked());
  // Choosing the back must not clear a choice in another pair. If the radio buttons shared one
  // group, checking roiBackRadio would have unchecked this one and positiveStatsRadio.
  EXPECT_TRUE(form->ui.roiLeftRadio->isChecked());
  EXPECT_TRUE(form->ui.positiveStatsRadio->isChecked());
  form->ui.negativeStatsRadio->setChecked(true);
  EXPECT_FALSE(form->ui.positiveStatsRadio->isChecked());
  EXPECT_TRUE(form->ui.roiBackRadio->isChecked());
  EXPECT_TRUE(form->ui.ioiCustomRadio->isChecked());
  // Closing the outer box closes everything inside, the checked sub-boxes' contents included;
  // opening it restores what the sub-boxes allow.
  form->ui.ROIGroup->setChecked(false);
  // The front/back box is still checked at this point, but its contents are disabled because an
  // ancestor is closed.
  EXPECT_FALSE(form->ui.roiBackRadio->isEnabled());
  EXPECT_FALSE(form->ui.roiFrontBackGroup->isEnabled());
  form->ui.ROIGroup->setChecked(true);
  // Enabled again because roiFrontBackGroup kept its check while closed, whereas roiRightRadio
  // stays disabled under its unchecked box.
  EXPECT_TRUE(form->ui.roiBackRadio->isEnabled());
  EXPECT_FALSE(form->ui.roiRightRadio->isEnabled());
}

// The widget Tab leads to from `from`, whatever is enabled or shown: the next one in the focus
// chain that takes focus by Tab, passing over Qt's own inner widgets (a spin box's line edit).
QWidget* calcTabsNextStop(QWidget* from) {
  // Qt links all widgets of a window in a ring. Following it directly, instead of sending Tab
  // keys, also covers disabled and hidden controls, which real tabbing would skip.
  QWidget* w = from->nextInFocusChain();
  // The bit test also accepts the stronger focus policies, as they contain TabFocus. Coming back
  // to the starting widget ends the loop, so a ring with no other stop returns `from` itself and
  // does not run forever.
  while (w != from &&
         (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().startsWith(QLatin1String("qt_"))))
    w = w->nextInFocusChain();
  return w;
}

TEST(CalculateFormTabs, KeyboardChainRunsThroughTheDesignTheClusterLevelAndEndsAtThePermutations) {
  const auto form = calcTabsForm();
  // Expected order, each entry followed directly by the next. A control that takes focus by Tab
  // and is not listed, such as one of the frequency fields, must not lie between two entries. When
  // a control is added to the tabs, its place in the tab order therefore decides whether it
  // belongs in this list.
  const char* chain[] = {"calcPermutationTestCheck",
                         "CurrentFileEdit",
                         "clearDesignButton",
                         "saveDesignButton",
                         "saveDesignAsButton",
                         "loadDesignButton",
                         "loadRecentDesignButton",
                         "NSubjectsSpin",
                         "AllSensorsAndTimePointRadio",
                         "SelectedSensorsAndTimePointsRadio",
                         "SensorGroupsNameEdit",
                         "SensorGroupsNCellsSpin",
                         "SensorGroupsLabelsEdit",
                         "autoGetSensorGroupNames",
                         "IntevalsNameEdit",
                         "IntevalsNCellsSpin",
                         "IntevalsLabelsEdit",
                         "autoGetIntervalNames",
                         "FirstCustomWithinCheck",
                         "FirstCustomWithinNameEdit",
                         "FirstCustomWithinNCellsSpin",
                         "FirstCustomWithinLabelsEdit",
                         "SecondCustomWithinCheck",
                         "SecondCustomWithinNameEdit",
                         "SecondCustomWithinNCellsSpin",
                         "SecondCustomWithinLabelsEdit",
                         "ThirdCustomWithinCheck",
                         "ThirdCustomWithinNameEdit",
                         "ThirdCustomWithinNCellsSpin",
                         "ThirdCustomWithinLabelsEdit",
                         "FirstBetweenCheck",
                         "FirstBetweenNameEdit",
                         "FirstBetweenNGroupsSpin",
                         "FirstBetweenGroupNamesEdit",
                         "FirstBetweenGroupVecEdit",
                         "SecondBetweenCheck",
                         "SecondBetweenNameEdit",
                         "SecondBetweenNGroupsSpin",
                         "SecondBetweenGroupNamesEdit",
                         "SecondBetweenGroupVecEdit",
                         "ThirdBetweenCheck",
                         "ThirdBetweenNameEdit",
                         "ThirdBetweenNGroupsSpin",
                         "ThirdBetweenGroupNamesEdit",
                         "ThirdBetweenGroupVecEdit",
                         "rserveBackendRadio",
                         "vornaBackendRadio",
                         "rPackageBaseRadio",
                         "rPackageEzRadio",
                         "maxDistNeighboursSpin",
                         "positiveStatsRadio",
                         "negativeStatsRadio",
                         "ROIGroup",
                         "roiLeftRightGroup",
                         "roiFrontBackGroup",
                         "roiMaxPolarAngleGroup",
                         "roiLeftRadio",
                         "roiRightRadio",
                         "roiFrontRadio",
                         "roiBackRadio",
                         "roiMaxPolarAngleSpin",
                         "IOIGroup",
                         "alpha1Spin",
                         "alpha1P1Button",
                         "alpha1P05Button",
                         "alpha1P01Button",
                         "alpha1P001Button",
                         "alpha2Spin",
                         "alpha2P1Button",
                         "alpha2P05Button",
                         "alpha2P01Button",
                         "alpha2P001Button",
                         "PermStartIndexSpin",
                         "NPermSpin"};
  // Compares neighbouring pairs, so the last entry is only a target and what comes after NPermSpin
  // is not checked. A misplaced control is reported at the pairs around it and not at every entry
  // behind it.
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
    SCOPED_TRACE(chain[i]);
    QWidget* from = form->child(chain[i]);
    ASSERT_NE(from, nullptr);
    QWidget* next = calcTabsNextStop(from);
    EXPECT_EQ(next->objectName().toStdString(), chain[i + 1]);
  }
  // The chain comes in from the intervals page's marker tag.
  if (auto* markerTag = form->dialog->findChild<QWidget*>(QStringLiteral("markerTagEdit"))) {
    // Compared by pointer, and only if the dialog contains that edit field; otherwise this link is
    // passed over.
    EXPECT_EQ(calcTabsNextStop(markerTag), form->ui.calcPermutationTestCheck);
  }
}

TEST(CalculateFormTabs, TabsFitTheDialogAndShowTheirTextsWhole) {
  const auto form = calcTabsForm();
  form->dialog->show();
  // Sizes are final only once the window has been laid out and shown, and everything measured
  // below depends on them.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->dialog.get()));
  // The contents of the checkable boxes open, so that their texts are measured as the user
  // reads them.
  form->ui.calcPermutationTestCheck->setChecked(true);
  // Opens the outer box only. Its three sub-boxes become enabled but stay unchecked, so their
  // contents are still measured in the disabled state.
  form->ui.ROIGroup->setChecked(true);
  form->ui.IOIGroup->setChecked(true);
  form->ui.FOIGroup->setChecked(true);
  const QString folder = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots");
  // Creates missing parent folders too and succeeds if the folder is already there, so repeated
  // runs write over the earlier pictures.
  QDir().mkpath(folder);
  for (QWidget* page :
       {form->ui.factorialDesignTab, form->ui.permuteTab, form->ui.clusterLevelTab}) {
    SCOPED_TRACE(page->objectName().toStdString());
    form->ui.calculateTabWidget->setCurrentWidget(page);
    // Lets the pending layout and resize events of the page just switched to take effect. Measured
    // before that, the page could still have its old geometry.
    QApplication::processEvents();
    // No tab asks for more room than the dialog has at its own size.
    EXPECT_EQ(form->dialog->width(), 867);
    // The first check looks at the dialog as a whole, this one at the page: it must get at least
    // the width that its own layout calls its minimum.
    EXPECT_LE(page->minimumSizeHint().width(), page->width());
    const QImage picture = form->dialog->grab().toImage();
    // The picture is written before the texts are judged, and each page has its own file, named
    // after the page object, such as calculateform_permuteTab.png.
    EXPECT_TRUE(
        picture.save(folder + QStringLiteral("/calculateform_%1.png").arg(page->objectName())));
    // The factor check boxes have no text, so nothing of theirs can be cut.
    QStringList clipped = vornaTest::clippedTexts(page);
    // Drops the entries that contain a pair of empty quotes between a space and a colon, which
    // stands for a control without text. Entries that quote an actual text stay in the list and
    // fail the test, one per line in the message. The filter depends on the entry format of
    // clippedTexts and has to change with it.
    clipped.removeIf([](const QString& entry) { return entry.contains(QLatin1String(" \"\": ")); });
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1String("\n")).toStdString();
  }
}

} // namespace

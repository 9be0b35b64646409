// The average view's 3D map sub-pages of the study configuration form (colouring, statistics
// thresholds, head model, positioning) as setupUi leaves them: where they sit in the sub-page
// stack, every control with its class, limits, state, texts and tips, the colour maps the
// colour-map choices show, the enable links of the statistics and colour-mode buttons, the
// fonts, and a look at the statistics sub-page.
#include "clippedtexts.h"
#include "plot/qvornacolormaps.h"
#include "screenshotlook.h"
#include "studyoptionsform.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using vornaTest::ownEnabled;
using vornaTest::StudyOptionsForm;
using vornaTest::studyOptionsForm;

// These tests use no fixture: each builds its own form and keeps it in a local, which must outlive
// the ui reference and the widget pointers taken from it.
TEST(AverageMapPages, SubPagesSitAtIndexesTwoToFiveWithTheirTitles) {
  const auto form = studyOptionsForm();
  const Ui::QVornaOptions& ui = form->ui;
  const struct {
    QWidget* page;
    int index;
    QLabel* title;
    const char* text;
  } pages[] = {
      {ui.viewAverageOptionsStackedWidgetPage3, 2, ui.lineColorLabel_8, "3d coloring:"},
      {ui.viewAverageOptionsStackedWidgetPage4, 3, ui.lineColorLabel_14, "3d stats:"},
      {ui.viewAverageOptionsStackedWidgetPage5, 4, ui.lineColorLabel_9, "head model:"},
      {ui.viewAverageOptionsStackedWidgetPage6, 5, ui.lineColorLabel_10, "Positioning:"},
  };
  QStackedWidget* stack = ui.viewAverageOptionsStackedWidget;
  for (const auto& p : pages) {
    SCOPED_TRACE(p.text);
    ASSERT_NE(p.page, nullptr);
    // The index is pinned as well as the page pointer, since a test or a slot that selects a
    // sub-page by number depends on the order in the stack.
    EXPECT_EQ(stack->indexOf(p.page), p.index);
    EXPECT_EQ(p.title->text(), QLatin1String(p.text));
    EXPECT_TRUE(p.page->isAncestorOf(p.title));
  }
  // The form shows the head model sub-page first.
  EXPECT_EQ(stack->currentWidget(), ui.viewAverageOptionsStackedWidgetPage5);
}

// One row of expectations for a real-number spin box. The enabled field is the widget's own flag
// as setupUi leaves it, so the boxes that wait for a mode button or check box have false here.
struct DoubleSpinContract {
  const char* name;
  double minimum;
  double maximum;
  double step;
  int decimals;
  double value;
  bool enabled;
  bool accelerated;
  const char* tip; // tool tip, status tip and what's-this; "" for none
};

// The two tip texts that read "alpha" name the thresholds' lower and upper ends.
const DoubleSpinContract kDoubleSpins[] = {
    {"colorbyampEdit", 0.0001, 1000000, 0.0001, 4, 0.5, false, true, "enter amplitude per color"},
    {"df1Spin", 0, 2000, 0.01, 3, 1, false, true, "enter lower alpha"},
    {"df2Spin", 0, 2000, 0.01, 3, 20, false, true, "enter upper alpha"},
    {"pcolorCoverRangeSpin", 0, 1, 0.001, 3, 0.1, false, true, "enter percentage covered"},
    {"tEdgeWidthSpin", 0, 10, 0.001, 3, 0.5, false, true, "enter lower alpha"},
    {"pvalueUpperMinSpin", 0, 1, 0.0001, 4, 0.95, false, true, "enter lower alpha"},
    {"pvalueUpperMaxSpin", 0, 1, 0.0001, 4, 1, false, true, "enter upper alpha"},
    {"pvalueLowerMinSpin", -1, 0, 0.0001, 4, -0.95, false, true, "enter lower alpha"},
    {"pvalueLowerMaxSpin", -1, 0, 0.0001, 4, -1, false, true, "enter upper alpha"},
    {"upperMinTSpin", 0, 100, 0.01, 3, 1.725, false, true, "enter lower alpha"},
    {"upperMaxTSpin", 0, 100, 0.01, 3, 10, false, true, "enter upper alpha"},
    {"lowerMinTSpin", -100, 0, 0.01, 3, -1.725, false, true, "enter lower alpha"},
    {"lowerMaxTSpin", -100, 0, 0.01, 3, -10, false, true, "enter upper alpha"},
    {"lowerFSpin", 0, 2000, 0.01, 3, 1.725, false, true, "enter lower alpha"},
    {"upperFSpin", 0, 2000, 0.01, 3, 10, false, true, "enter upper alpha"},
    {"modelYOffsetSpin", -0.2, 0.2, 0.001, 3, 0, true, true, ""},
    {"modelZOffsetSpin", -0.2, 0.2, 0.001, 3, 0, true, true, ""},
    {"modelXRotSpin", -80, 80, 1, 0, 0, true, false, ""},
    {"modelThetaScalingSpin", 0, 2, 0.01, 3, 1, true, true, ""},
    {"modelXStretchSpin", 0.01, 20, 0.01, 3, 1, true, true, ""},
    {"cameraFieldOfViewSpin", 1, 90, 0.01, 2, 4.8, true, true, ""},
};

// On the negative side the box named Min holds the limit nearer to zero: pvalueLowerMinSpin starts
// at -0.95 and pvalueLowerMaxSpin at -1, mirroring 0.95 and 1 on the positive side. Code that
// pairs the two must not expect Min to be the smaller number there.
TEST(AverageMapPages, DoubleSpinBoxesHoldTheirLimitsStepsDecimalsAndStartValues) {
  const auto form = studyOptionsForm();
  for (const DoubleSpinContract& row : kDoubleSpins) {
    SCOPED_TRACE(row.name);
    auto* spin = form->child<QDoubleSpinBox>(row.name);
    ASSERT_NE(spin, nullptr);
    EXPECT_STREQ(spin->metaObject()->className(), "QDoubleSpinBox");
    EXPECT_DOUBLE_EQ(spin->minimum(), row.minimum);
    EXPECT_DOUBLE_EQ(spin->maximum(), row.maximum);
    EXPECT_DOUBLE_EQ(spin->singleStep(), row.step);
    EXPECT_EQ(spin->decimals(), row.decimals);
    // The start value is read before the range checks below overwrite it. It has to fit the box's
    // decimals, as 1.725 fits three, or setupUi's own value would already have been rounded.
    EXPECT_DOUBLE_EQ(spin->value(), row.value);
    EXPECT_EQ(ownEnabled(spin), row.enabled);
    EXPECT_EQ(spin->isAccelerated(), row.accelerated);
    // The same text is expected in all three help places, and an empty string in the table means
    // that the widget has no tip at all.
    EXPECT_EQ(spin->toolTip(), QLatin1String(row.tip));
    EXPECT_EQ(spin->statusTip(), QLatin1String(row.tip));
    EXPECT_EQ(spin->whatsThis(), QLatin1String(row.tip));
    // Values beyond the range stop at its ends.
    spin->setValue(row.maximum + 1000);
    // Most of these boxes are disabled, but that blocks user input and not setValue, so the limits
    // can be tested without switching a mode on. For lowerMinTSpin the request is 0 + 1000 and the
    // value becomes 0.
    EXPECT_DOUBLE_EQ(spin->value(), row.maximum);
    spin->setValue(row.minimum - 1000);
    // For lowerMinTSpin this asks for -100 - 1000 = -1100 and gets -100.
    EXPECT_DOUBLE_EQ(spin->value(), row.minimum);
  }
}

TEST(AverageMapPages, NumberFieldsRoundToTheirDecimals) {
  const auto form = studyOptionsForm();
  // The const covers the form's pointers and not the widgets behind them, which is why the values
  // can still be set through this reference.
  const Ui::QVornaOptions& ui = form->ui;
  // The amplitude per colour keeps four decimals and steps in ten-thousandths from its floor.
  QDoubleSpinBox* amp = ui.colorbyampEdit;
  // Without a fixed locale a machine that writes decimals with a comma would show "0,5000" and the
  // text checks would fail.
  amp->setLocale(QLocale::c());
  EXPECT_EQ(amp->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
  EXPECT_EQ(amp->cleanText(), QStringLiteral("0.5000"));
  amp->setValue(0.00004);
  // 0.00004 rounds to 0.0000 at four decimals, which lies below the range, so the box takes its
  // minimum of 0.0001. The value can therefore never become zero.
  EXPECT_DOUBLE_EQ(amp->value(), 0.0001);
  amp->stepBy(2);
  // Two single steps of 0.0001 from the floor of 0.0001 give 0.0003.
  EXPECT_DOUBLE_EQ(amp->value(), 0.0003);
  EXPECT_EQ(amp->cleanText(), QStringLiteral("0.0003"));
  // The model's tilt is whole degrees.
  ui.modelXRotSpin->setValue(12.6);
  // With zero decimals the stored value itself is rounded, so 12.6 is kept as 13 and not merely
  // shown that way.
  EXPECT_DOUBLE_EQ(ui.modelXRotSpin->value(), 13.0);
  // The offsets keep thousandths.
  ui.modelYOffsetSpin->setValue(0.12345);
  // 0.12345 is inside the range of -0.2 to 0.2, so only the rounding to three decimals acts on it.
  EXPECT_DOUBLE_EQ(ui.modelYOffsetSpin->value(), 0.123);
}

// The lower limit guarantees at least one colour to code that divides by this count, and both
// limits are tried from one step outside.
TEST(AverageMapPages, ColourCountRunsFromOneToTwoHundredFiftyStartingAtTwenty) {
  const auto form = studyOptionsForm();
  auto* spin = form->child<QSpinBox>("ncolorEdit");
  ASSERT_NE(spin, nullptr);
  EXPECT_STREQ(spin->metaObject()->className(), "QSpinBox");
  EXPECT_EQ(spin->minimum(), 1);
  EXPECT_EQ(spin->maximum(), 250);
  EXPECT_EQ(spin->singleStep(), 1);
  EXPECT_EQ(spin->value(), 20);
  EXPECT_TRUE(spin->isAccelerated());
  EXPECT_TRUE(ownEnabled(spin));
  EXPECT_EQ(spin->maximumWidth(), 79);
  spin->setValue(0);
  // 0 is raised to 1 and, below, 251 is lowered to 250. The box corrects the number and does not
  // refuse it.
  EXPECT_EQ(spin->value(), 1);
  spin->setValue(251);
  EXPECT_EQ(spin->value(), 250);
}

// One row of expectations for a tool button that can be checked. QWIDGETSIZE_MAX in maximumSize is
// Qt's value for no limit, so the two lock buttons are held to 20 pixels in width but may grow in
// height.
struct ToolButtonContract {
  const char* name;
  bool checked;
  bool enabled;
  bool autoRaise;
  QSize iconSize;
  QSize maximumSize;
  const char* tip;
};

// "n colors" and "colors by amplitude" stand in each other's tips as the form has them.
const ToolButtonContract kToolButtons[] = {
    {"flipcolormapButton", false, true, false, {16, 16}, {20, 20}, "flip colormap"},
    {"ncolorButton", true, true, false, {16, 16}, {20, 20}, "activate 'colors by amplitude'-mode"},
    {"colorbyampButton", false, true, false, {16, 16}, {20, 20}, "activate 'n colors'-mode"},
    {"pvalueButton", false, true, false, {16, 16}, {20, 20}, "activate 'p-value'-mode"},
    {"tvalueButton", false, true, false, {16, 16}, {20, 20}, "activate 'p-value'-mode"},
    {"fvalueButton", false, true, false, {16, 16}, {20, 20}, "activate 'p-value'-mode"},
    {"lockedPProportionsButton", false, false, true, {11, 24}, {20, QWIDGETSIZE_MAX}, ""},
    {"lockedProportionsButton", false, false, true, {11, 24}, {20, QWIDGETSIZE_MAX}, ""},
};

// The tips are compared as the table has them, including the text about 'p-value'-mode that the p,
// t and F buttons share.
TEST(AverageMapPages, ModeAndLockButtonsAreCheckableToolButtonsWithIconsAndTips) {
  const auto form = studyOptionsForm();
  for (const ToolButtonContract& row : kToolButtons) {
    SCOPED_TRACE(row.name);
    auto* button = form->child<QToolButton>(row.name);
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->metaObject()->className(), "QToolButton");
    EXPECT_EQ(button->text(), QStringLiteral("..."));
    EXPECT_TRUE(button->isCheckable());
    // Without autoExclusive, checking one mode button does not uncheck its neighbours. Whoever
    // needs a single active mode has to uncheck the others in code.
    EXPECT_FALSE(button->autoExclusive());
    EXPECT_EQ(button->isChecked(), row.checked);
    EXPECT_EQ(ownEnabled(button), row.enabled);
    EXPECT_EQ(button->autoRaise(), row.autoRaise);
    EXPECT_EQ(button->iconSize(), row.iconSize);
    EXPECT_EQ(button->maximumSize(), row.maximumSize);
    EXPECT_EQ(button->toolTip(), QLatin1String(row.tip));
    EXPECT_EQ(button->statusTip(), QLatin1String(row.tip));
    EXPECT_EQ(button->whatsThis(), QLatin1String(row.tip));
    // The picture fills the button's icon box (the locks are tall and narrow, not squares
    // shrunk into it).
    ASSERT_FALSE(button->icon().isNull());
    // actualSize shrinks a picture to fit but keeps its proportions and never enlarges it. A 16 x
    // 16 picture asked for at 11 x 24 would report 11 x 11, so equality proves that the picture
    // has the shape of the box and is large enough.
    EXPECT_EQ(button->icon().actualSize(row.iconSize), row.iconSize);
  }
  // The picture the lock buttons switch to once pressed has the same shape.
  const QIcon unlocked(QStringLiteral(":/Resource/unlockedproportions.xpm"));
  ASSERT_FALSE(unlocked.isNull());
  // Both lock pictures must report the same size, or the symbol would change its size when the
  // button is pressed.
  EXPECT_EQ(unlocked.actualSize(QSize(11, 24)), QSize(11, 24));

  const Ui::QVornaOptions& ui = form->ui;
  EXPECT_EQ(ui.apploToSensorconfigButton->text(), QStringLiteral("..."));
  EXPECT_EQ(ui.apploToSensorconfigButton->iconSize(), QSize(30, 30));
  EXPECT_FALSE(ui.apploToSensorconfigButton->icon().isNull());
  EXPECT_FALSE(ui.apploToSensorconfigButton->isCheckable());
  EXPECT_EQ(ui.planarProjectionButton->text(), QStringLiteral("..."));
  // As setupUi leaves it this button shows its dots and no picture, unlike the transform button
  // checked above it.
  EXPECT_TRUE(ui.planarProjectionButton->icon().isNull());
}

TEST(AverageMapPages, QuickPButtonsAreSixIndependentCheckablesWithPlusNinetyFiveOn) {
  const auto form = studyOptionsForm();
  const struct {
    const char* name;
    const char* text;
    bool checked;
  } rows[] = {
      {"pvalueButtonPM90", "\u00b190", false}, {"pvalueButtonPM95", "\u00b195", true},
      {"pvalueButtonPM99", "\u00b199", false}, {"pvalueButtonP90", "+90", false},
      {"pvalueButtonP95", "+95", false},       {"pvalueButtonP99", "+99", false},
  };
  // The pointers are collected in table order for the clicks after the loop: entry 0 is the ±90
  // button and entry 1 the ±95 button that starts checked. The dialog owns the buttons.
  std::vector<QPushButton*> buttons;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* button = form->child<QPushButton>(row.name);
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->metaObject()->className(), "QPushButton");
    // The plus-minus sign is outside ASCII and takes two bytes in UTF-8. Read as Latin-1, as the
    // plain captions in these tests are, it would turn into two characters.
    EXPECT_EQ(button->text(), QString::fromUtf8(row.text));
    EXPECT_TRUE(button->isCheckable());
    EXPECT_EQ(button->isChecked(), row.checked);
    EXPECT_FALSE(button->autoExclusive());
    EXPECT_EQ(button->minimumWidth(), 30);
    EXPECT_TRUE(button->toolTip().isEmpty());
    // The dialog's font, not the page controls' one.
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetFont));
    buttons.push_back(button);
  }
  // Not exclusive: the form lets two be on at once (the dialog's slots keep one).
  buttons[0]->click();
  // click() goes through the same path as a user's click and does nothing on a disabled button, so
  // this also relies on the quick buttons being enabled from the start.
  EXPECT_TRUE(buttons[0]->isChecked());
  // Still on after the other button was clicked: this is the difference between independent
  // buttons and an exclusive group.
  EXPECT_TRUE(buttons[1]->isChecked());
  // Clicking the one that is on turns it off.
  buttons[1]->click();
  // In an exclusive group the checked button could not be switched off by clicking it, so a state
  // with no quick button on is possible here.
  EXPECT_FALSE(buttons[1]->isChecked());
}

// Returns the item texts in list order and untrimmed, so that comparisons also see the blanks in
// front of an item.
QStringList itemTexts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i)
    texts << combo->itemText(i);
  return texts;
}

// The leading blanks are part of the item texts, and "Wireframe" and "Significance" have five
// where their neighbours have four. Code that looks an item up by its text has to match them or
// trim first.
TEST(AverageMapPages, ChoiceListsKeepTheirItemsLeadingBlanksAndIcons) {
  const auto form = studyOptionsForm();
  const struct {
    const char* name;
    QStringList items;
    QSize iconSize;
    int minimumWidth;
    QSize maximumSize;
    const char* tip;
  } rows[] = {
      {"renderTypeCombo",
       {"    Areas with contour", "    Smooth transitions", "    Areas without contour",
        "    Coloured wireframe", "     Wireframe"},
       {32, 16},
       20,
       {250, 26},
       "select 3d render style"},
      {"colormapButton",
       {"    Jet", "    Galaxy", "    Hot", "    Winter", "    Sahara", "    Gray", "    Bone",
        "     Significance"},
       {32, 9},
       20,
       {170, 24},
       "select 3d colormap"},
      {"renderModelCombo",
       {"standard head", "standard brain", "smoothed brain", "head with neck",
        "brain with cerebellum", "smoothed brain with cerebellum"},
       {16, 16},
       83,
       {QWIDGETSIZE_MAX, 26},
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* combo = form->child<QComboBox>(row.name);
    ASSERT_NE(combo, nullptr);
    EXPECT_STREQ(combo->metaObject()->className(), "QComboBox");
    // One comparison covers the number, order and text of the items. The order matters most, since
    // a choice read as an index changes its meaning when an item is inserted.
    EXPECT_EQ(itemTexts(combo), row.items);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->iconSize(), row.iconSize);
    EXPECT_EQ(combo->minimumWidth(), row.minimumWidth);
    EXPECT_EQ(combo->maximumSize(), row.maximumSize);
    EXPECT_EQ(combo->toolTip(), QLatin1String(row.tip));
    EXPECT_EQ(combo->statusTip(), QLatin1String(row.tip));
    EXPECT_EQ(combo->whatsThis(), QLatin1String(row.tip));
    for (int i = 0; i < combo->count(); ++i)
      EXPECT_FALSE(combo->itemIcon(i).isNull()) << i;
  }
  // The colour-map names are those of the plots' colour-map table, in its order.
  QStringList names = itemTexts(form->ui.colormapButton);
  for (QString& name : names)
    name = name.trimmed();
  // The order is compared along with the names, because item number and map number have to be the
  // same thing. The next test relies on that pairing.
  EXPECT_EQ(names, QVornaPlot::colormapNames());
}

// Item i of the colour-map choice is map i of the plots' table: its picture, sampled across its
// middle row, shows that map's colours.
TEST(AverageMapPages, EachColourMapChoiceShowsTheMapItSelects) {
  const auto form = studyOptionsForm();
  QComboBox* maps = form->ui.colormapButton;
  // The counts must agree before the loop uses one number both as item index and as map index. A
  // map without an item, or an item without a map, stops the test here.
  ASSERT_EQ(maps->count(), QVornaPlot::colormapCount);
  for (int map = 0; map < QVornaPlot::colormapCount; ++map) {
    SCOPED_TRACE(maps->itemText(map).toStdString());
    // The picture is asked for at 32 x 32 although the combo box shows its icons at 32 x 9, so the
    // whole square is there to be sampled.
    const QImage picture = maps->itemIcon(map).pixmap(QSize(32, 32)).toImage();
    // pixmap() may return less than was asked for, and the sample positions below are valid only
    // in a picture of exactly this size.
    ASSERT_EQ(picture.size(), QSize(32, 32));
    // The ramp runs from x = 3 to x = 29 of the 32-pixel picture, inside its frame.
    for (int x : {6, 10, 16, 22, 26}) {
      // Turns a pixel column into a position from 0 to 1 along the ramp. The half takes the
      // pixel's centre, 3 is the ramp's left end and 26 its width, from 3 to 29. For x = 16 this
      // is 13.5 / 26, about 0.519.
      const double t = (x + 0.5 - 3.0) / 26.0;
      // The position is scaled to the entries 0 to 999 and rounded to the nearest. Column 16 gives
      // 0.519 x 999, about 518.7, and so entry 519; column 6 gives entry 134 and column 26 entry
      // 903.
      const auto rgb = QVornaPlot::colormapEntry(map, int(std::lround(t * 999)));
      const QColor shown = picture.pixelColor(x, 16);
      // The tolerance of 0.06 is about 15 of 255 levels for each colour channel. That leaves room
      // for the steps and rounding of a small picture, while another map's colours or a reversed
      // ramp would differ by more at some of the five samples.
      EXPECT_NEAR(shown.redF(), rgb[0], 0.06) << "x " << x;
      EXPECT_NEAR(shown.greenF(), rgb[1], 0.06) << "x " << x;
      EXPECT_NEAR(shown.blueF(), rgb[2], 0.06) << "x " << x;
    }
  }
}

// Two rows need care: pcolorCoverRangeLabel has an empty text because it shows a picture, and
// "edge width:  " ends in two blanks that belong to the caption.
TEST(AverageMapPages, CaptionsAndCheckBoxesShowTheirTextsAndStartStates) {
  const auto form = studyOptionsForm();
  const struct {
    const char* name;
    const char* text;
    bool enabled;
  } rows[] = {
      {"label_141", "Mode:", true},
      {"label_142", "Colormap:", true},
      {"label_143", "Flip:", true},
      {"NColorLabel", "Use N colors:", true},
      {"ColorByAmpLabel", "Use 1 color / amp:", true},
      {"df1Label", "Df 1:", false},
      {"df2Label", "Df 2:", false},
      {"tEdgeWidthLabel", "edge width:  ", false},
      {"pcolorCoverRangeLabel", "", true},
      {"upperMaxPLabel", "  upper 2:", false},
      {"lowerMaxPLabel", "  lower 2:", false},
      {"upperMinTLabel", "upper 1:", false},
      {"upperMaxTLabel", "upper 2:", false},
      {"lowerMinTLabel", "lower 1:", false},
      {"lowerMaxTLabel", "lower 2:", false},
      {"lowerMinFLabel", "lower:", false},
      {"lowerMaxFLabel", "upper:", false},
      {"lineColorLabel_24", "Model:", true},
      {"modelyoffsetLabel_2", "Planar projection:", true},
      {"modelyoffsetLabel", "Model y offset:", true},
      {"modelzoffsetLabel", "Model z offset:", true},
      {"modelxrotLabel", "Model x rotation:", true},
      {"modelThetaScalingLabel", "Sensor theta scaling:", true},
      {"modelThetaScalingLabel_3", "Sensor x stretch:", true},
      {"apploToSensorconfigLabel", "Apply transform to sensor configuration:", true},
      {"modelThetaScalingLabel_2", "Camera field of view  [degrees]", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* label = form->child<QLabel>(row.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QLatin1String(row.text));
    // The captions of the t and F limits start disabled together with their fields, while the
    // captions of the colour count and the placement settings start enabled.
    EXPECT_EQ(ownEnabled(label), row.enabled);
  }
  for (const char* name : {"upperMaxPLabel", "lowerMaxPLabel", "upperMinTLabel", "lowerMaxFLabel"})
    EXPECT_EQ(form->child<QLabel>(name)->alignment(), Qt::AlignRight | Qt::AlignVCenter) << name;
  // The cover range is shown by its picture, squeezed into at most 66 x 17 pixels.
  QLabel* cover = form->ui.pcolorCoverRangeLabel;
  ASSERT_NE(cover->pixmap().isNull(), true);
  // With scaled contents the picture is fitted to the label, so the maximum size limits the
  // picture too. Without it a larger picture would be cut off at the label's edge.
  EXPECT_TRUE(cover->hasScaledContents());
  EXPECT_EQ(cover->maximumSize(), QSize(66, 17));
  EXPECT_EQ(cover->textFormat(), Qt::PlainText);
  // The picture beside each placement field.
  for (const char* name : {"headposyLabel", "headposzLabel", "headrotxLabel",
                           "modelThetaScalingIcon", "modelPhiScalingIcon"}) {
    auto* picture = form->child<QLabel>(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->pixmap().isNull()) << name;
    // A QLabel shows either a text or a picture, and setting one clears the other, so an empty
    // text goes together with the picture found above.
    EXPECT_TRUE(picture->text().isEmpty()) << name;
    EXPECT_EQ(picture->maximumSize(), QSize(20, 20)) << name;
  }

  const struct {
    const char* name;
    const char* text;
  } checks[] = {{"pvalueUpperCheck", "upper 1:"}, {"pvalueLowerCheck", "lower 1:"}};
  for (const auto& row : checks) {
    SCOPED_TRACE(row.name);
    auto* check = form->child<QCheckBox>(row.name);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QLatin1String(row.text));
    EXPECT_FALSE(check->isChecked());
    // The two check boxes can be used only after the p-value button has been toggled on, and their
    // own limits wait for the check boxes in turn.
    EXPECT_FALSE(ownEnabled(check));
    EXPECT_EQ(check->layoutDirection(), Qt::LeftToRight);
  }
}

// The point size alone does not show where a font comes from: pcolorCoverRangeLabel and
// tvalueButton both have 9 points, but the label was given its own font and the button takes the
// dialog's. The last column tells them apart.
TEST(AverageMapPages, TextControlsUseTwelvePointsPicturesAndQuickButtonsTheDialogsFont) {
  const auto form = studyOptionsForm();
  const struct {
    const char* name;
    int pointSize;
    bool ownFont;
  } rows[] = {
      {"renderTypeCombo", 12, true},
      {"colormapButton", 12, true},
      {"renderModelCombo", 12, true},
      {"ncolorEdit", 12, true},
      {"colorbyampEdit", 12, true},
      {"upperMinTSpin", 12, true},
      {"df2Spin", 12, true},
      {"modelXStretchSpin", 12, true},
      {"cameraFieldOfViewSpin", 12, true},
      {"pvalueUpperCheck", 12, true},
      {"NColorLabel", 12, true},
      {"lineColorLabel_14", 12, true},
      {"apploToSensorconfigLabel", 12, true},
      {"pcolorCoverRangeLabel", 9, true},
      {"headposyLabel", 6, true},
      {"modelPhiScalingIcon", 6, true},
      {"pvalueButtonP99", 9, false},
      {"tvalueButton", 9, false},
      {"lockedProportionsButton", 9, false},
      {"apploToSensorconfigButton", 9, false},
      {"label_152", 9, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget* w = form->child(row.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font().family(), QStringLiteral("Lucida Grande"));
    EXPECT_EQ(w->font().pointSize(), row.pointSize);
    // True means that the widget was given a font itself. A false row follows the dialog, so
    // changing the dialog's font changes its size as well.
    EXPECT_EQ(w->testAttribute(Qt::WA_SetFont), row.ownFont);
  }
}

// Sender and the receivers whose own enabled flag follows its toggled(bool), in the form's order.
struct EnableLink {
  // Object name of the button or check box that is toggled.
  const char* sender;
  // Object names of the widgets that must follow it, both on and off. The test sorts the names
  // before comparing, so their order here has no effect on the result.
  std::vector<const char*> receivers;
};

// The p-value limits are not listed under pvalueButton, because it enables just their check boxes
// and each check box enables its own limits. A new link in the form needs an entry here, or the
// test reports an unexpected follower.
const EnableLink kLinks[] = {
    {"pvalueButton", {"pvalueUpperCheck", "pvalueLowerCheck", "lockedPProportionsButton"}},
    {"tvalueButton",
     {"upperMinTLabel", "lowerMinTLabel", "upperMinTSpin", "lowerMinTSpin", "upperMaxTLabel",
      "lowerMaxTSpin", "upperMaxTSpin", "lowerMaxTLabel", "lockedProportionsButton"}},
    {"fvalueButton", {"lowerMinFLabel", "lowerFSpin", "lowerMaxFLabel", "upperFSpin"}},
    {"pvalueUpperCheck", {"pvalueUpperMinSpin", "upperMaxPLabel", "pvalueUpperMaxSpin"}},
    {"pvalueLowerCheck", {"pvalueLowerMinSpin", "lowerMaxPLabel", "pvalueLowerMaxSpin"}},
    {"ncolorButton", {"NColorLabel", "ncolorEdit"}},
    {"colorbyampButton", {"ColorByAmpLabel", "colorbyampEdit"}},
};

// Records the own enabled flag of each widget inside the dialog, with the pointer as key so that
// widgets without a name count as well. Two records can be compared only if they come from the
// same form.
std::map<QWidget*, bool> ownEnabledStates(const StudyOptionsForm& form) {
  std::map<QWidget*, bool> states;
  for (QWidget* w : form.dialog->findChildren<QWidget*>())
    states[w] = ownEnabled(w);
  return states;
}

// Toggling each sender on and off sets exactly its receivers on and off, no other widget of the
// form; the count of receivers is the count of widgets that follow.
TEST(AverageMapPages, EachStatisticsAndColourModeSenderEnablesExactlyItsReceivers) {
  // Each sender gets a new form, so a mode that an earlier row left switched on cannot influence
  // the next row.
  for (const EnableLink& link : kLinks) {
    SCOPED_TRACE(link.sender);
    const auto form = studyOptionsForm();
    // The lookup uses the common base class because the senders are tool buttons and check boxes
    // alike, and both share setChecked and toggled.
    auto* sender = form->child<QAbstractButton>(link.sender);
    ASSERT_NE(sender, nullptr);
    // setChecked works on a disabled button too, so the two p-value check boxes can be tested
    // without turning p mode on. For ncolorButton, which starts checked, the call changes nothing
    // and emits no signal.
    sender->setChecked(true);
    const std::map<QWidget*, bool> on = ownEnabledStates(*form);
    sender->setChecked(false);
    const std::map<QWidget*, bool> off = ownEnabledStates(*form);
    std::vector<QString> followed;
    // Both records come from the same form and have the same keys, so at() finds each widget. A
    // widget enabled in both states is not a follower and is left out.
    for (const auto& [w, enabled] : on)
      if (enabled && !off.at(w))
        followed.push_back(w->objectName());
    std::vector<QString> expected;
    for (const char* name : link.receivers)
      expected.push_back(QLatin1String(name));
    // The map is ordered by pointer, which differs from run to run, so both name lists are sorted
    // before they are compared.
    std::sort(followed.begin(), followed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(followed, expected);
    // And back on.
    sender->setChecked(true);
    // For ncolorButton this is the first real switch to on: it starts checked, the first
    // setChecked(true) is silent, setChecked(false) disables its label and field, and this toggle
    // has to enable them again.
    for (const char* name : link.receivers)
      EXPECT_TRUE(ownEnabled(form->child(name))) << name;
  }
}

// Checks the untouched form, before any toggle. The start state has to be set in the form itself,
// widget by widget, since setting up the links does not bring the receivers into line with their
// senders.
TEST(AverageMapPages, StartsInNColoursModeWithNoStatisticsMode) {
  const auto form = studyOptionsForm();
  const Ui::QVornaOptions& ui = form->ui;
  EXPECT_TRUE(ui.ncolorButton->isChecked());
  EXPECT_TRUE(ownEnabled(ui.ncolorEdit));
  EXPECT_TRUE(ownEnabled(ui.NColorLabel));
  EXPECT_FALSE(ui.colorbyampButton->isChecked());
  EXPECT_FALSE(ownEnabled(ui.colorbyampEdit));
  // The form's links react to later toggles only: the label stays enabled beside its disabled
  // field until the button is toggled.
  EXPECT_TRUE(ownEnabled(ui.ColorByAmpLabel));
  for (QAbstractButton* mode : {static_cast<QAbstractButton*>(ui.pvalueButton),
                                static_cast<QAbstractButton*>(ui.tvalueButton),
                                static_cast<QAbstractButton*>(ui.fvalueButton)})
    EXPECT_FALSE(mode->isChecked()) << mode->objectName().toStdString();
  // Turning p mode on leaves the p limits disabled until their check boxes are on.
  ui.pvalueButton->setChecked(true);
  // The p-value button enables the two check boxes but does not check them. No toggled signal
  // comes from them, and that is why the four limits below stay disabled.
  EXPECT_TRUE(ownEnabled(ui.pvalueUpperCheck));
  EXPECT_TRUE(ownEnabled(ui.lockedPProportionsButton));
  for (QWidget* w : std::initializer_list<QWidget*>{ui.pvalueUpperMinSpin, ui.pvalueUpperMaxSpin,
                                                    ui.pvalueLowerMinSpin, ui.pvalueLowerMaxSpin})
    EXPECT_FALSE(ownEnabled(w)) << w->objectName().toStdString();
}

// The statistics sub-page brought up in the average view page at the form's size: the six quick
// p buttons side by side in one row, none cut or overlapping another; every text of the four
// sub-pages whole.
TEST(AverageMapPages, StatisticsSubPageShowsItsQuickButtonsWholeSideBySide) {
  const auto form = studyOptionsForm();
  const Ui::QVornaOptions& ui = form->ui;
  QDialog& dialog = *form->dialog;
  // Size and pages are set before the dialog is shown, so the first layout already has the final
  // geometry and the measurements below refer to this one size.
  dialog.resize(858, 1036);
  // Two nested stacks decide what is visible: the outer one selects the average view page and the
  // inner one its sub-page. Both must be set, or the quick buttons would report that they are not
  // visible.
  ui.stackedWidget->setCurrentWidget(ui.viewaverageOptions);
  ui.viewAverageOptionsStackedWidget->setCurrentIndex(3);
  dialog.show();
  // Widget positions are reliable only after the window has been shown and laid out, and without a
  // window there is nothing to measure, so a failure ends the test.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QApplication::processEvents();

  QWidget* page = ui.viewAverageOptionsStackedWidgetPage4;
  const std::vector<QPushButton*> quick = {ui.pvalueButtonPM90, ui.pvalueButtonPM95,
                                           ui.pvalueButtonPM99, ui.pvalueButtonP90,
                                           ui.pvalueButtonP95,  ui.pvalueButtonP99};
  std::vector<QRect> boxes;
  for (QPushButton* button : quick) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_TRUE(button->isVisible());
    // Each button's corner is converted to the coordinates of the sub-page. The boxes then share
    // one origin and can be compared even if the buttons do not have the same direct parent.
    const QRect box(button->mapTo(page, QPoint(0, 0)), button->size());
    EXPECT_TRUE(page->rect().contains(box));
    EXPECT_GE(button->width(), 30);
    // The text has to fit into the width less 8 pixels. A button at its minimum width of 30
    // therefore has 22 pixels left for its text.
    EXPECT_GE(button->width() - 8, vornaTest::textNeed(button, button->text()));
    EXPECT_GE(button->height(), button->fontMetrics().height());
    boxes.push_back(box);
  }
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    EXPECT_FALSE(boxes[i].intersects(boxes[i - 1])) << i;
    // QRect::right() is the last column inside the box, left + width - 1. A button 30 wide at 0
    // ends at 29, so a neighbour starting at 30 passes: touching is allowed, overlapping is not.
    // The check also fixes the order from left to right.
    EXPECT_GT(boxes[i].left(), boxes[i - 1].right()) << i;
    EXPECT_EQ(boxes[i].top(), boxes[0].top()) << i;
  }
  // The quick buttons stand at the right, above the thresholds.
  EXPECT_GT(boxes.back().right(), page->width() / 2);
  // The y axis points down, so a smaller bottom edge means that the quick row ends above the
  // p-value button. Both numbers are in the coordinates of the sub-page.
  EXPECT_LT(boxes[0].bottom(), ui.pvalueButton->mapTo(page, QPoint(0, 0)).y());

  const QImage shot = dialog.grab().toImage();
  // grab() returns device pixels, so the two sizes agree at a device pixel ratio of 1. On a scaled
  // display the picture would be larger than the dialog.
  EXPECT_EQ(shot.size(), dialog.size());
  // An empty or unpainted window has very few colours, so more than 20 shows that the controls and
  // their pictures were really drawn.
  EXPECT_GT(vornaTest::pictureLook(shot).colours, 20);
  // save() reports failure by returning false and does not create missing directories, so the
  // output directory has to exist before the test runs.
  EXPECT_TRUE(shot.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/options_average_stats.png")));

  // Sub-page index, the number of lines that part its rows, and its picture.
  const struct {
    int index;
    int lineCount;
    // Null means that no picture is saved; the statistics sub-page has it because its picture was
    // written just above.
    const char* file;
  } subPages[] = {{2, 3, "options_average_colouring.png"},
                  {3, 4, nullptr},
                  {4, 1, "options_average_model.png"},
                  {5, 2, "options_average_position.png"}};
  for (const auto& [index, lineCount, file] : subPages) {
    SCOPED_TRACE(index);
    ui.viewAverageOptionsStackedWidget->setCurrentIndex(index);
    // The page that has just come to the front may still have layout events waiting. They are
    // handled first, or the texts and lines would be measured at old sizes.
    QApplication::processEvents();
    QWidget* shown = ui.viewAverageOptionsStackedWidget->currentWidget();
    const QStringList clipped = vornaTest::clippedTexts(shown);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1String("\n")).toStdString();
    if (file) {
      EXPECT_TRUE(dialog.grab().toImage().save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/") +
                                               QLatin1String(file)));
    }
    // The lines that part the rows run across the page.
    int lines = 0;
    for (QFrame* frame : shown->findChildren<QFrame*>()) {
      // The search for QFrame also finds its subclasses, such as labels and stacked widgets, so
      // the shape is what picks out the horizontal lines.
      if (frame->frameShape() != QFrame::HLine)
        continue;
      ++lines;
      // The arithmetic is in whole pixels: on a page 400 wide the bound is 300, and a line needs
      // at least 301. The line was counted beforehand, so a short line fails here without also
      // upsetting the total.
      EXPECT_GT(frame->width(), shown->width() * 3 / 4) << frame->objectName().toStdString();
      EXPECT_GT(frame->height(), 0) << frame->objectName().toStdString();
    }
    EXPECT_EQ(lines, lineCount);
  }
}

} // namespace

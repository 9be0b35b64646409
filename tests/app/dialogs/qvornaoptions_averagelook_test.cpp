// The study configuration form's average view sub-pages for the map cover, the sensors, the
// lights and material, and the legend: every control the dialog, the 3D viewer, its menus and
// the main window reach by name, with its class, limits, start value, items and enabled state as
// setupUi leaves it; the one enabling link of these pages; the pages' places in the stack.
#include "studyoptionsform.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <map>
#include <memory>
#include <vector>

namespace {

// The members initialise in declaration order, so form has to stay first: ui and dialog are
// references into the object it owns and would dangle if form were reset or replaced. GoogleTest
// constructs a new fixture for each TEST_F, so a value that one test sets never reaches the next.
struct CoverSensorLegendForm : ::testing::Test {
  std::unique_ptr<vornaTest::StudyOptionsForm> form = vornaTest::studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  QDialog& dialog = *form->dialog;
};

// The page number in a member name is one more than its stack index, as Page7 sits at index 6.
// Code that switches pages by number relies on the index, so inserting a page earlier in the stack
// would shift these four.
TEST_F(CoverSensorLegendForm, SubPagesSitAtTheirStackIndexesUnderTheirTitles) {
  struct PageRow {
    QWidget* page;
    int index;
    QLabel* title;
    const char* text;
  };
  const std::vector<PageRow> table = {
      {ui.viewAverageOptionsStackedWidgetPage7, 6, ui.lineColorLabel_12, "Cover:"},
      {ui.viewAverageOptionsStackedWidgetPage8, 7, ui.lineColorLabel_16, "Sensors:"},
      {ui.viewAverageOptionsStackedWidgetPage9, 8, ui.lineColorLabel_25, "Lights / material:"},
      {ui.viewAverageOptionsStackedWidgetPage10, 9, ui.lineColorLabel_23, "Legend:"},
  };
  for (const PageRow& row : table) {
    SCOPED_TRACE(row.text);
    // A failed ASSERT leaves the whole test, not just this row. It has to come before the ancestor
    // check, which calls through the page pointer.
    ASSERT_NE(row.page, nullptr);
    EXPECT_EQ(ui.viewAverageOptionsStackedWidget->indexOf(row.page), row.index);
    EXPECT_EQ(row.title->text(), QLatin1String(row.text));
    // The title must lie somewhere inside its own page, at any depth of nesting, so a title moved
    // to a neighbouring page fails even when its text is right.
    EXPECT_TRUE(row.page->isAncestorOf(row.title));
  }
  // The head model page stays in front: these pages are reached through their stack buttons.
  EXPECT_EQ(ui.viewAverageOptionsStackedWidget->currentIndex(), 4);
  // Each header's picture (its stack button's) is scaled into at most 32 x 32.
  for (QLabel* icon : {ui.label_155, ui.label_156, ui.label_157, ui.label_158}) {
    // These labels have no text to tell them apart in a failure message, so the object name is
    // traced instead.
    SCOPED_TRACE(icon->objectName().toStdString());
    EXPECT_TRUE(icon->text().isEmpty());
    EXPECT_TRUE(icon->hasScaledContents());
    EXPECT_EQ(icon->maximumSize(), QSize(32, 32));
  }
}

// One row of expectations for a spin box found by object name. The value is the one setupUi
// leaves, and enabled is compared with the widget's own flag rather than with a state inherited
// from a disabled parent.
struct CoverSensorLegendRealSpin {
  const char* name;
  double minimum, maximum, step;
  int decimals;
  double value;
  bool enabled;
};

// Each row is read completely before it is written to. The start value and enabled state must be
// checked first, because the range checks at the end of the loop body overwrite the value.
TEST_F(CoverSensorLegendForm, RealSpinBoxesHoldTheirRangesStepsDecimalsAndStartValues) {
  const std::vector<CoverSensorLegendRealSpin> table = {
      {"cutrealbotSpin", -3.1, 3.1, 0.001, 3, -0.07, true},
      {"cutrealbotEdgeWidthSpin", 0, 0.09, 0.001, 3, 0.01, true},
      {"coverByDistanceSpin", 0.001, 0.2, 0.001, 4, 0.02, false},
      {"sensorHeadDistanceSpin", -1, 1, 0.01, 2, 0.06, true},
      {"sensorHeadDistanceSpinMEG", -1, 1, 0.01, 2, 0, true},
      {"sensorSizeSpin", 0, 5, 0.01, 2, 1, true},
      {"sensorHeightSpin", 0, 100, 1, 0, 1, true},
      {"groupedSensorScaleSpin", 0, 3, 0.01, 2, 1, true},
      // Ambient off, diffuse and specular light full, a weak specular material.
      {"LightAmbientSpin", 0, 1, 0.01, 3, 0, true},
      {"LightDiffuseSpin", 0, 1, 0.01, 3, 1, true},
      {"LightSpecularSpin", 0, 1, 0.01, 3, 1, true},
      {"MaterialSpecularSpin", 0, 1, 0.01, 3, 0.35, true},
  };
  for (const CoverSensorLegendRealSpin& row : table) {
    SCOPED_TRACE(row.name);
    auto* spin = form->child<QDoubleSpinBox>(row.name);
    ASSERT_NE(spin, nullptr);
    // A cast to QDoubleSpinBox would also accept a subclass. The class name from the meta object
    // pins the exact class, so a promoted widget fails here.
    EXPECT_STREQ(spin->metaObject()->className(), "QDoubleSpinBox");
    EXPECT_EQ(spin->decimals(), row.decimals);
    EXPECT_DOUBLE_EQ(spin->minimum(), row.minimum);
    EXPECT_DOUBLE_EQ(spin->maximum(), row.maximum);
    EXPECT_DOUBLE_EQ(spin->singleStep(), row.step);
    // QDoubleSpinBox rounds to its decimals when a value is set, so a start value survives only if
    // the decimals can hold it: 0.35 fits three places, and 0.02 fits the four of the cover
    // distance.
    EXPECT_DOUBLE_EQ(spin->value(), row.value);
    EXPECT_TRUE(spin->isAccelerated());
    EXPECT_EQ(vornaTest::ownEnabled(spin), row.enabled);
    // Values beyond the range are held at its ends.
    spin->setValue(row.maximum + 1000);
    // The spin box takes the nearest limit instead of ignoring the call. For cutrealbotSpin the
    // request is 3.1 + 1000 = 1003.1 and the value becomes 3.1.
    EXPECT_DOUBLE_EQ(spin->value(), row.maximum);
    spin->setValue(row.minimum - 1000);
    // Each box in the table is left at its minimum after this, so the checks after the loop do not
    // start from the form's start values.
    EXPECT_DOUBLE_EQ(spin->value(), row.minimum);
  }
  // The MEG sensor height is a real number shown without decimals.
  QDoubleSpinBox* height = ui.sensorHeightSpin;
  // The C locale fixes how the number is written, so the text comparison below does not depend on
  // the machine's language settings.
  height->setLocale(QLocale::c());
  height->setValue(2.6);
  // With zero decimals the stored value is rounded too, not just the displayed text: 2.6 is kept
  // as 3.0, and a reader of value() never sees the 2.6.
  EXPECT_DOUBLE_EQ(height->value(), 3.0);
  EXPECT_EQ(height->cleanText(), QStringLiteral("3"));
  // The cover's edge keeps thousandths, the cover distance ten-thousandths.
  ui.cutrealbotEdgeWidthSpin->setValue(0.0456);
  // 0.0456 has four decimals and the box keeps three, so it rounds up to 0.046, which is still
  // below the 0.09 limit.
  EXPECT_DOUBLE_EQ(ui.cutrealbotEdgeWidthSpin->value(), 0.046);
  ui.coverByDistanceSpin->setValue(0.12346);
  // The fifth decimal is rounded away: 0.12346 becomes 0.1235. The number lies inside 0.001 to
  // 0.2, so rounding and not the range decides the result.
  EXPECT_DOUBLE_EQ(ui.coverByDistanceSpin->value(), 0.1235);
}

// The table has no enabled column because both boxes are expected to start enabled. Acceleration
// has one, since the neck cover angle steps at a constant rate while the specular exponent speeds
// up when its arrow is held.
TEST_F(CoverSensorLegendForm, WholeNumberSpinBoxesHoldTheirRangesAndStartValues) {
  struct WholeSpin {
    const char* name;
    int minimum, maximum, value;
    bool accelerated;
  };
  const std::vector<WholeSpin> table = {
      {"cutrealbotXRotSpin", -70, 70, -20, false},
      {"MaterialSpecularExponentSpin", 0, 128, 50, true},
  };
  for (const WholeSpin& row : table) {
    SCOPED_TRACE(row.name);
    auto* spin = form->child<QSpinBox>(row.name);
    ASSERT_NE(spin, nullptr);
    EXPECT_STREQ(spin->metaObject()->className(), "QSpinBox");
    EXPECT_EQ(spin->minimum(), row.minimum);
    EXPECT_EQ(spin->maximum(), row.maximum);
    EXPECT_EQ(spin->singleStep(), 1);
    EXPECT_EQ(spin->value(), row.value);
    EXPECT_EQ(spin->isAccelerated(), row.accelerated);
    EXPECT_TRUE(vornaTest::ownEnabled(spin));
    spin->setValue(row.maximum + 1);
    // With whole numbers one step past the limit is enough to prove it. For the neck cover angle
    // 71 comes back as 70, and -71 as -70 below.
    EXPECT_EQ(spin->value(), row.maximum);
    spin->setValue(row.minimum - 1);
    EXPECT_EQ(spin->value(), row.minimum);
  }
  // The neck cover angle explains itself in all three help texts.
  const QString help = QStringLiteral("set size of neck cover area");
  EXPECT_EQ(ui.cutrealbotXRotSpin->toolTip(), help);
  EXPECT_EQ(ui.cutrealbotXRotSpin->statusTip(), help);
  EXPECT_EQ(ui.cutrealbotXRotSpin->whatsThis(), help);
}

// The rows hold the form's member pointers, and the object name is compared separately, because a
// lookup by name works only while both agree.
TEST_F(CoverSensorLegendForm, ComboBoxesOfferTheirItemsWithPictures) {
  struct ComboRow {
    QComboBox* combo;
    const char* name;
    QStringList items;
    bool enabled;
  };
  const std::vector<ComboRow> table = {
      {ui.sensorTypeCombo, "sensorTypeCombo", {"Marker", "Name", "Marker + Name"}, true},
      // The first three head models, their texts capitalised.
      {ui.sensorRenderModelCombo,
       "sensorRenderModelCombo",
       {"Standard head", "Standard brain", "Smoothed brain"},
       false},
  };
  for (const ComboRow& row : table) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.combo, nullptr);
    EXPECT_EQ(row.combo->objectName(), QLatin1String(row.name));
    EXPECT_STREQ(row.combo->metaObject()->className(), "QComboBox");
    QStringList items;
    for (int i = 0; i < row.combo->count(); ++i) {
      items << row.combo->itemText(i);
      // The item number is printed on failure, as a missing picture would otherwise not say which
      // entry lost it.
      EXPECT_FALSE(row.combo->itemIcon(i).isNull()) << i;
    }
    // The collected list is compared in one go, which covers the number of items, their order and
    // their spelling, and prints both lists when they differ.
    EXPECT_EQ(items, row.items);
    EXPECT_EQ(row.combo->currentIndex(), 0);
    EXPECT_EQ(vornaTest::ownEnabled(row.combo), row.enabled);
    EXPECT_EQ(row.combo->maximumHeight(), 26);
  }
  EXPECT_EQ(ui.sensorRenderModelCombo->minimumWidth(), 83);
}

// One row of expectations for a tool button. The icon field says whether setupUi gives it a
// picture at all, and maximum is the size beyond which a layout may not stretch it.
struct CoverSensorLegendButton {
  const char* name;
  const char* className;
  const char* text;
  bool icon;
  bool autoRaise;
  QSize maximum;
  bool enabled;
};

TEST_F(CoverSensorLegendForm, ButtonsCarryTheirClassTextPictureAndSize) {
  // The two size limits used in the table. The cover and sensor colour fields share the 22 x 22
  // limit of the buttons without a picture; the two font colour buttons have the smaller one.
  const QSize dots(22, 22), colour(20, 20);
  const std::vector<CoverSensorLegendButton> table = {
      // The main window gives these their default actions; the two colour fields the form's own
      // colour actions.
      {"showSensorButton", "QToolButton", "...", false, false, dots, true},
      {"showColorbarButton", "QToolButton", "...", false, false, dots, true},
      {"showLatencyButton", "QToolButton", "...", false, false, dots, true},
      {"coverByDistanceButton", "QToolButton", "...", false, false, dots, true},
      {"coverColorField", "QToolButton", "...", true, true, dots, true},
      {"sensorColorField", "QToolButton", "...", true, true, dots, true},
      {"latencyFontColorButton", "QToolButton", "...", true, false, colour, true},
      {"colorbarCaptionsFontColorButton", "QToolButton", "...", true, false, colour, true},
  };
  for (const CoverSensorLegendButton& row : table) {
    SCOPED_TRACE(row.name);
    auto* button = form->child<QToolButton>(row.name);
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->metaObject()->className(), row.className);
    EXPECT_EQ(button->text(), QLatin1String(row.text));
    // isNull is negated so that the table can state the picture positively: true in the icon
    // column means that a picture is present.
    EXPECT_EQ(!button->icon().isNull(), row.icon);
    EXPECT_EQ(button->autoRaise(), row.autoRaise);
    EXPECT_EQ(button->maximumSize(), row.maximum);
    // None of these buttons holds a checked state as setupUi leaves it, so code that reads
    // isChecked on them gets false.
    EXPECT_FALSE(button->isCheckable());
    EXPECT_EQ(vornaTest::ownEnabled(button), row.enabled);
  }
  EXPECT_EQ(ui.latencyFontColorButton->iconSize(), QSize(16, 16));
  // The minimum of 1 x 1 lets a layout squeeze the button far below its 20 x 20 maximum.
  EXPECT_EQ(ui.latencyFontColorButton->minimumSize(), QSize(1, 1));
  // The font buttons name what their font is for.
  for (const auto& [button, text] :
       {std::pair{ui.latencyFontButton, "latency font"},
        std::pair{ui.colorbarCaptionsFontButton, "colorbar captions font"}}) {
    SCOPED_TRACE(text);
    EXPECT_STREQ(button->metaObject()->className(), "QPushButton");
    EXPECT_EQ(button->text(), QLatin1String(text));
    EXPECT_EQ(button->maximumWidth(), 180);
  }
  // The blank at the end belongs to the text, and a trimmed caption fails the comparison.
  EXPECT_EQ(ui.sensorRenderModelCheck->text(), QStringLiteral("Use sensor positions from "));
  EXPECT_FALSE(ui.sensorRenderModelCheck->isChecked());
}

// The comparison is literal, so blanks count: "Grouped sensor scaling: " ends in one, and "Light
// ambient:" has two in the middle. Retyping a caption in the form must keep them.
TEST_F(CoverSensorLegendForm, CaptionsKeepTheirExactTexts) {
  const std::vector<std::pair<const char*, const char*>> table = {
      {"neckcoveramountLabel", "Neck cover amount:"},
      {"neckcoverangleLabel", "Neck cover angle:"},
      {"coverColorLabel", "Cover color:"},
      {"cutrealbotEdgeWidthLabel", "Cover edge width:"},
      {"coverByDistanceLabel", "Cover by sensor distance:"},
      {"label_144", "Show sensors"},
      {"lineColorLabel_22", "Sensor type:"},
      {"lineColorLabel_17", "EEG sensor head distance:"},
      {"lineColorLabel_47", "MEG sensor head distance:"},
      {"lineColorLabel_18", "Sensor size:"},
      {"lineColorLabel_35", "MEG sensor height:"},
      {"lineColorLabel_19", "Sensor color:"},
      {"groupedSensorScaleLabel", "Grouped sensor scaling: "},
      // Two blanks after "Light" where the word is short, one before "specular".
      {"axesCursorLabel_8", "Light  ambient:"},
      {"axesCursorLabel_7", "Light  diffuse:"},
      {"axesCursorLabel_6", "Light specular:"},
      {"axesCursorLabel_3", "Material diffuse:"},
      {"axesCursorLabel_5", "Material ambient:"},
      {"axesCursorLabel_2", "Material specular:"},
      {"axesCursorLabel_9", "Material specular exp.:"},
      // The material's diffuse and ambient parts follow the signal: no setting for them.
      {"label_145", "(signal)"},
      {"label_146", "(signal)"},
      {"label_147", "Show colorbar"},
      {"label_148", "Show latency"},
  };
  for (const auto& [name, text] : table) {
    SCOPED_TRACE(name);
    auto* caption = form->child<QLabel>(name);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QLatin1String(text));
  }
  // The light captions are at least 43 wide and at most 17 high.
  EXPECT_EQ(ui.axesCursorLabel_8->minimumWidth(), 43);
  EXPECT_EQ(ui.axesCursorLabel_8->maximumHeight(), 17);
}

TEST_F(CoverSensorLegendForm, CoverRowsStartEnabledButTheSensorDistanceRow) {
  // The mapper mode and the cover-by-distance action switch these by name.
  const std::vector<std::pair<const char*, bool>> table = {
      {"neckcoveramountLabel", true},     {"neckcoveramountIcon", true},
      {"cutrealbotSpin", true},           {"neckcoverangleLabel", true},
      {"neckcoverangleIcon", true},       {"cutrealbotXRotSpin", true},
      {"coverColorLabel", true},          {"coverColorField", true},
      {"cutrealbotEdgeWidthLabel", true}, {"cutrealbotEdgeWidthIcon", true},
      {"cutrealbotEdgeWidthSpin", true},  {"coverByDistanceButton", true},
      {"coverByDistanceLabel", false},    {"coverByDistanceIcon", false},
      {"coverByDistanceSpin", false},
  };
  for (const auto& [name, enabled] : table) {
    SCOPED_TRACE(name);
    QWidget* widget = form->child(name);
    ASSERT_NE(widget, nullptr);
    // The own flag is compared because isEnabled also turns false when a parent is disabled, which
    // would hide what the form set on the widget itself.
    EXPECT_EQ(vornaTest::ownEnabled(widget), enabled);
    // All these widgets must stay on the cover page. A same-named widget on another page would
    // pass the enabled check but not this one.
    EXPECT_TRUE(ui.viewAverageOptionsStackedWidgetPage7->isAncestorOf(widget));
  }
  // The three pictures beside the cover spin boxes show their pictures at 20 x 20; the
  // distance row's picture has none.
  for (QLabel* picture :
       {ui.neckcoveramountIcon, ui.neckcoverangleIcon, ui.cutrealbotEdgeWidthIcon}) {
    SCOPED_TRACE(picture->objectName().toStdString());
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(picture->maximumSize(), QSize(20, 20));
    EXPECT_TRUE(picture->text().isEmpty());
  }
  EXPECT_TRUE(ui.coverByDistanceIcon->pixmap().isNull());
}

// The test compares the complete form before and after a toggle instead of looking at the combo
// box alone, so a link that also switched some other widget would be noticed.
TEST_F(CoverSensorLegendForm, SensorPositionsCheckEnablesOnlyItsModelComboBothWays) {
  // Every widget's own enabled flag before and after each toggle: only the combo box may follow.
  const QList<QWidget*> widgets = dialog.findChildren<QWidget*>();
  // Reads the own enabled flag of each widget in the fixed list into a map. The list is captured
  // by reference and does not change, so a snapshot has exactly one entry for each widget.
  const auto snapshot = [&widgets] {
    std::map<QWidget*, bool> states;
    for (QWidget* w : widgets)
      states[w] = vornaTest::ownEnabled(w);
    return states;
  };
  // Compares an earlier snapshot with the live state and returns the object names that differ. The
  // at() lookup cannot miss, because both walks use the same list.
  const auto changed = [&](const std::map<QWidget*, bool>& before) {
    QStringList names;
    for (QWidget* w : widgets)
      if (before.at(w) != vornaTest::ownEnabled(w))
        names << w->objectName();
    return names;
  };
  // The start state is a precondition: setChecked(true) on a box that is already checked emits no
  // toggled signal, and the comparison below would then find no change.
  ASSERT_FALSE(ui.sensorRenderModelCheck->isChecked());
  ASSERT_FALSE(vornaTest::ownEnabled(ui.sensorRenderModelCombo));
  auto before = snapshot();
  ui.sensorRenderModelCheck->setChecked(true);
  EXPECT_EQ(changed(before), QStringList{QStringLiteral("sensorRenderModelCombo")});
  EXPECT_TRUE(vornaTest::ownEnabled(ui.sensorRenderModelCombo));
  // The snapshot has to be taken again here. Measured against the first one, the combo box would
  // be disabled before and disabled after, and the list of changes would come out empty although
  // the link worked.
  before = snapshot();
  ui.sensorRenderModelCheck->setChecked(false);
  EXPECT_EQ(changed(before), QStringList{QStringLiteral("sensorRenderModelCombo")});
  EXPECT_FALSE(vornaTest::ownEnabled(ui.sensorRenderModelCombo));
}

TEST_F(CoverSensorLegendForm, SummaryCaptionsGroupIsAnEmptyCheckableSwitch) {
  QGroupBox* group = ui.useLatencySummaryCaptions;
  // title() returns the raw text, in which the ampersand marks the shortcut letter u and is not
  // shown. The blank at the end is part of the title.
  EXPECT_EQ(group->title(), QStringLiteral("S&ummary captions "));
  EXPECT_TRUE(group->isCheckable());
  EXPECT_FALSE(group->isChecked());
  // A checkable group box enables and disables its child widgets with its check state. With no
  // children there is nothing for it to switch.
  EXPECT_TRUE(group->findChildren<QWidget*>().isEmpty());
  // The cast gives null if the group has no layout or one of another class, and the assertion
  // below stops the test before the grid is used.
  auto* grid = qobject_cast<QGridLayout*>(group->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->objectName(), QStringLiteral("gridLayout41"));
  EXPECT_EQ(grid->count(), 0);
  EXPECT_EQ(grid->horizontalSpacing(), 4);
  EXPECT_EQ(grid->verticalSpacing(), 0);
  // The order is left, top, right, bottom, so the empty grid keeps 9 pixels at the sides and none
  // above or below.
  EXPECT_EQ(grid->contentsMargins(), QMargins(9, 0, 9, 0));
  // Checking it enables nothing else: the check state is the setting.
  group->setChecked(true);
  EXPECT_TRUE(group->isChecked());
}

// Rows 0 and 2 take one column and rows 3 to 6 take two, all starting in column 0. Row 1 has no
// entry in the table.
TEST_F(CoverSensorLegendForm, LegendRowsBelowTheColourBarSpanBothColumns) {
  QGridLayout* grid = ui.gridLayout40;
  struct SpanRow {
    QLayout* box;
    int row, span;
  };
  const std::vector<SpanRow> table = {
      {ui.hboxLayout116, 0, 1}, {ui.hboxLayout111, 2, 1}, {ui.hboxLayout112, 3, 2},
      {ui.hboxLayout113, 4, 2}, {ui.hboxLayout114, 5, 2}, {ui.hboxLayout115, 6, 2},
  };
  for (const SpanRow& entry : table) {
    SCOPED_TRACE(entry.box->objectName().toStdString());
    const int index = grid->indexOf(entry.box);
    // indexOf gives -1 for a layout that is not directly in this grid. getItemPosition would then
    // leave its outputs untouched, so the test stops here.
    ASSERT_GE(index, 0);
    // The start values match no row of the table, so an output that was not filled in cannot pass
    // as a right answer.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, entry.row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(columnSpan, entry.span);
  }
}

TEST_F(CoverSensorLegendForm, TextControlsCarryTheFormFontAndPictureButtonsNone) {
  for (const char* name :
       {"cutrealbotSpin", "neckcoveramountLabel", "sensorTypeCombo", "sensorRenderModelCheck",
        "showSensorButton", "LightAmbientSpin", "MaterialSpecularExponentSpin",
        "useLatencySummaryCaptions", "latencyFontButton", "lineColorLabel_23"}) {
    SCOPED_TRACE(name);
    QWidget* widget = form->child(name);
    ASSERT_NE(widget, nullptr);
    // WA_SetFont is set when a widget was given a font itself. Without this check an inherited
    // font of the same family and size would look the same.
    EXPECT_TRUE(widget->testAttribute(Qt::WA_SetFont));
    // family() returns the name that was asked for, not the font the system picked, so the check
    // holds on a machine where this font is not installed.
    EXPECT_EQ(widget->font().family(), QStringLiteral("Lucida Grande"));
    EXPECT_EQ(widget->font().pointSize(), 12);
  }
  for (const char* name :
       {"coverColorField", "sensorColorField", "latencyFontColorButton", "label_155"}) {
    SCOPED_TRACE(name);
    // Without the attribute these widgets follow the font of their parent, so a change to the
    // dialog's font reaches them.
    EXPECT_FALSE(form->child(name)->testAttribute(Qt::WA_SetFont));
  }
  // The pictures beside the cover spin boxes carry a tiny font of their own.
  EXPECT_EQ(ui.neckcoveramountIcon->font().pointSize(), 6);
  EXPECT_EQ(ui.LightAmbientSpin->layoutDirection(), Qt::LeftToRight);
}

} // namespace

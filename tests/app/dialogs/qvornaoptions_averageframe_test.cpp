// The study configuration form's average view page: its frame (header, the fifteen buttons that
// choose a sub-page, the sub-page stack with the header of every sub-page) and the first two
// sub-pages, the look and the geometry of the 2D axes.
#include "studyoptionsform.h"

#include <gtest/gtest.h>

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <memory>
#include <vector>

namespace {

// Googletest builds a new fixture for every test, so a test may click buttons or change spin
// values without the next one seeing it. The members initialise in declaration order: `ui` and
// `dialog` are references into what `form` owns, so `form` has to stay declared first, and neither
// reference may outlive it.
struct AverageFrameForm : ::testing::Test {
  std::unique_ptr<vornaTest::StudyOptionsForm> form = vornaTest::studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  QDialog& dialog = *form->dialog;
};

// The picture an icon shows at 16 pixels (icons of one resource made twice compare equal here).
QImage avFramePicture(const QIcon& icon) {
  // Both sides of a comparison need one pixel format, because QImage treats images of different
  // formats as unequal even when they look the same. An icon's pixmap can come out smaller than
  // the 16 pixels asked for, but not larger.
  return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Goes through avFramePicture as well, so the expected image gets the same scaling and conversion
// as the icon it is compared with.
QImage avFrameResourcePicture(const char* name) {
  return avFramePicture(QIcon(QStringLiteral(":/Resource/") + QLatin1String(name)));
}

// The widgets of a horizontal box in order, its spacers left out.
std::vector<QWidget*> avFrameBoxWidgets(QLayoutItem* cell) {
  // The result is empty when the cell is null or holds something other than a layout, so a caller
  // has to check the size before it indexes. The pointers are not owned; the widgets belong to the
  // form.
  std::vector<QWidget*> out;
  QLayout* box = cell ? cell->layout() : nullptr;
  if (!box)
    return out;
  // An item's widget() is null for spacers and for nested layouts, so both drop out here while the
  // order of the remaining widgets is kept.
  for (int i = 0; i < box->count(); ++i)
    if (QWidget* w = box->itemAt(i)->widget())
      out.push_back(w);
  return out;
}

// One expected grid placement. The name is the widget's object name, and the row and column count
// from 0.
struct AvFrameCell {
  const char* name;
  int row, column, rowSpan, columnSpan;
};

TEST_F(AverageFrameForm, HeaderButtonBlockAndStackSitInTheirGridCells) {
  QGridLayout* grid = ui.gridLayout27;
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(ui.viewaverageOptions->layout(), grid);
  // The two labels sit side by side over rows 0 and 1; the line, the button block and the stack
  // each start at column 0 and span both columns. Row 3 has no entry, so nothing is claimed about
  // it.
  const std::vector<AvFrameCell> table = {
      {"label_11", 0, 0, 2, 1},
      {"label_12", 0, 1, 2, 1},
      {"line_6", 2, 0, 1, 2},
      {"widget", 4, 0, 1, 2},
      {"viewAverageOptionsStackedWidget", 5, 0, 1, 2},
  };
  for (const AvFrameCell& cell : table) {
    SCOPED_TRACE(cell.name);
    QWidget* w = ui.viewaverageOptions->findChild<QWidget*>(QLatin1String(cell.name));
    // A failed ASSERT leaves the whole test body, so the table rows after it are not checked in
    // that run. It is used where the next lines would dereference the pointer.
    ASSERT_NE(w, nullptr);
    // findChild searches all levels below the page, so finding the widget does not prove that this
    // grid lays it out. indexOf gives -1 for a widget the grid does not manage itself.
    const int index = grid->indexOf(w);
    ASSERT_GE(index, 0);
    // Starting from -1 means an output that was not written cannot match an expected value, since
    // those are all 0 or more.
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, cell.row);
    EXPECT_EQ(column, cell.column);
    EXPECT_EQ(rowSpan, cell.rowSpan);
    EXPECT_EQ(columnSpan, cell.columnSpan);
  }
  EXPECT_TRUE(ui.label_11->text().isEmpty());
  // This has to be checked apart from the comparison below: two null pixmaps convert to two null
  // images, which compare equal, so a missing picture on both sides would pass there.
  EXPECT_FALSE(ui.label_11->pixmap().isNull());
  EXPECT_EQ(ui.label_11->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
            QPixmap(QStringLiteral(":/Resource/AnalysisType_VIEWAVG.png"))
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(ui.label_12->text(), QStringLiteral("VIEWAVERAGE"));
  EXPECT_EQ(ui.line_6->frameShape(), QFrame::HLine);
  EXPECT_EQ(ui.line_6->frameShadow(), QFrame::Plain);
  EXPECT_EQ(ui.gridLayout28->spacing(), 0);
  EXPECT_EQ(ui.gridLayout28->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(ui.widget->layout(), ui.gridLayout28);
  EXPECT_EQ(ui.viewAverageOptionsStackedWidget->frameShape(), QFrame::StyledPanel);
  EXPECT_EQ(ui.viewAverageOptionsStackedWidget->sizePolicy().verticalPolicy(),
            QSizePolicy::Expanding);
}

// One expected button of the block. A null icon marks the placeholder and also switches the
// expected font size and enabled state in the test below.
struct AvFrameStackButton {
  const char* name;
  int row, column;
  const char* text;
  const char* icon; // null: none
};

TEST_F(AverageFrameForm, FifteenStackButtonsAreExclusiveCheckableAndInTheirCells) {
  // Row by row, three rows of five columns, which gives the fifteen cells. The order in the block
  // is not the order of the stack's pages: "Lights" is the second button here, but its page is the
  // ninth.
  const std::vector<AvFrameStackButton> table = {
      {"axes1StackButton", 0, 0, "Axes1", "OptionBrowse2dAxesStyle_22.xpm"},
      {"lightsStackButton", 0, 1, "Lights", "OptionBrowse3dLights_22.xpm"},
      {"stats3dStackButton", 0, 2, "3d stats", "OptionBrowse3dStats_22.xpm"},
      {"snapshotStackButton", 0, 3, "Snaps", "snapshot_60.png"},
      {"coverStackButton", 0, 4, "Cover", "OptionBrowse3dCover_60.xpm"},
      {"sensorsStackButton", 1, 0, "Sensors", "OptionBrowse3dSensors_22.xpm"},
      {"color3dStackButton", 1, 1, "3d color", "OptionBrowse3dColoring_22.xpm"},
      {"coefficientsStackButton", 1, 2, "Coeffs", "OptionBrowseMiscCoefficients.xpm"},
      {"positionStackButton", 1, 3, "Position", "OptionBrowse3dPositioning_22.png"},
      {"plotarraysStackButton", 1, 4, "Plots", "PlotFormatOptions_60.png"},
      {"axes2StackButton", 2, 0, "Axes2", "OptionBrowse2dAxesGeometrics_22.xpm"},
      {"legendStackButton", 2, 1, "Legend", "OptionBrowse3dLegend_22.xpm"},
      {"modelStackButton", 2, 2, "Model", "OptionBrowse3dHeadModel_22.xpm"},
      {"printingStackButton", 2, 3, "Printing", "print_60.png"},
      {"printingStackButton_2", 2, 4, "", nullptr},
  };
  // Exactly these fifteen buttons share the block, so they form one exclusive group.
  EXPECT_EQ(ui.widget->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly).size(), 15);
  // count() includes every layout item, spacers too. With fifteen buttons expected in fifteen
  // different cells, one stray spacer would raise it to 16.
  EXPECT_EQ(ui.gridLayout28->count(), 15);
  for (const AvFrameStackButton& row : table) {
    SCOPED_TRACE(row.name);
    auto* button = form->child<QToolButton>(row.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), ui.widget);
    QLayoutItem* cell = ui.gridLayout28->itemAtPosition(row.row, row.column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->widget(), button);
    EXPECT_EQ(button->text(), QLatin1String(row.text));
    EXPECT_TRUE(button->isCheckable());
    // Auto-exclusive buttons exclude each other when they share a parent, which is why the parent
    // is checked above along with this flag.
    EXPECT_TRUE(button->autoExclusive());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(button->autoRaise());
    EXPECT_EQ(button->arrowType(), Qt::NoArrow);
    EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(button->font().family(), QStringLiteral("Lucida Grande"));
    // For the placeholder the checks become 8 points, not enabled and no icon; for the other
    // fourteen they become 12 points, enabled and the picture of the named resource.
    const bool placeholder = row.icon == nullptr;
    EXPECT_EQ(button->font().pointSize(), placeholder ? 8 : 12);
    EXPECT_EQ(vornaTest::ownEnabled(button), !placeholder);
    // The right side is true just for axes1StackButton, so this one line checks both that it
    // starts checked and that the other fourteen do not.
    EXPECT_EQ(button->isChecked(), button == ui.axes1StackButton);
    if (placeholder) {
      EXPECT_TRUE(button->icon().isNull());
    } else {
      ASSERT_FALSE(button->icon().isNull());
      // QIcon has no equality operator, so the icons are compared by the pixels they render.
      EXPECT_EQ(avFramePicture(button->icon()), avFrameResourcePicture(row.icon));
    }
  }
}

TEST_F(AverageFrameForm, StackShowsTheHeadModelPageWhileTheFirstButtonIsChecked) {
  // The form does not tie the checked button to the page shown.
  EXPECT_EQ(ui.viewAverageOptionsStackedWidget->currentIndex(), 4);
  EXPECT_EQ(ui.viewAverageOptionsStackedWidget->currentWidget(),
            ui.viewAverageOptionsStackedWidgetPage5);
  EXPECT_TRUE(ui.axes1StackButton->isChecked());
}

TEST_F(AverageFrameForm, ClickingStackButtonsKeepsExactlyOneChecked) {
  // mouseClick aims at the centre of a widget, so the dialog has to be shown and laid out before
  // the buttons have positions worth clicking.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QList<QToolButton*> buttons =
      ui.widget->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  // Reads the buttons anew at each call, so it reports the state after the latest click. Comparing
  // its result with a list of one button checks the number and the identity of the checked buttons
  // together.
  auto checkedOnes = [&buttons] {
    QList<QToolButton*> out;
    for (QToolButton* b : buttons)
      if (b->isChecked())
        out << b;
    return out;
  };
  // The checked button stays checked when clicked again.
  QTest::mouseClick(ui.axes1StackButton, Qt::LeftButton);
  EXPECT_EQ(checkedOnes(), QList<QToolButton*>{ui.axes1StackButton});
  // Any other takes the check from it, one after the other.
  for (QToolButton* button : buttons) {
    // The placeholder is disabled and ignores clicks, so the expectation below would fail for it.
    // It gets its own check after the loop.
    if (button == ui.printingStackButton_2)
      continue;
    SCOPED_TRACE(button->objectName().toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(checkedOnes(), QList<QToolButton*>{button});
  }
  // The disabled placeholder takes nothing.
  QTest::mouseClick(ui.printingStackButton_2, Qt::LeftButton);
  EXPECT_FALSE(ui.printingStackButton_2->isChecked());
  // The last enabled button clicked in the loop must still hold the check, hence one and not zero.
  EXPECT_EQ(checkedOnes().size(), 1);
  // Clicking the stack buttons does not change the page on the bare form (the dialog does).
  EXPECT_EQ(ui.viewAverageOptionsStackedWidget->currentIndex(), 4);
}

// The title of a sub-page's header, found by its place: row 0 of the page's grid holds a box of
// an icon label (a picture, no text), the title label and an expanding spacer. What is missing
// instead, when the page does not have that shape.
QString avFrameHeaderTitle(QWidget* page) {
  // The page itself must not be null. A page without a layout, or with one of another kind, gives
  // a null cast and the first message.
  auto* grid = qobject_cast<QGridLayout*>(page->layout());
  if (!grid)
    return QStringLiteral("<no grid layout>");
  QLayoutItem* cell = grid->itemAtPosition(0, 0);
  auto* box = cell ? qobject_cast<QHBoxLayout*>(cell->layout()) : nullptr;
  // The count is checked before the items are read, because itemAt returns null past the end and
  // the lines below dereference items 0 to 2.
  if (!box || box->count() != 3)
    return QStringLiteral("<no header box of three items in row 0>");
  // A spacer in this place has a null widget, and qobject_cast passes null through, so a wrong
  // order ends in one of the messages below and not in a crash.
  auto* icon = qobject_cast<QLabel*>(box->itemAt(0)->widget());
  auto* title = qobject_cast<QLabel*>(box->itemAt(1)->widget());
  QSpacerItem* spacer = box->itemAt(2)->spacerItem();
  if (!icon || icon->pixmap().isNull() || !icon->text().isEmpty())
    return QStringLiteral("<no icon label first>");
  if (!spacer || !(spacer->expandingDirections() & Qt::Horizontal))
    return QStringLiteral("<no expanding spacer last>");
  // The messages in angle brackets are returned in place of a title. They match no expected title,
  // so the comparison in the caller fails and prints which part of the header was not found.
  return title ? title->text() : QStringLiteral("<no title label>");
}

TEST_F(AverageFrameForm, FourteenSubPagesInOrderEachWithItsHeader) {
  // Entry i is the header of the page at stack index i, so adding or moving a page means changing
  // this list in the same place.
  const QStringList titles = {
      "Axes 1:",
      "Axes 2:",
      "3d coloring:",
      "3d stats:",
      "head model:",
      "Positioning:",
      "Cover:",
      "Sensors:",
      "Lights / material:",
      "Legend:",
      "Coefficient files:",
      "Snapshots:",
      "Printing:",
      "Plot arrays:",
  };
  QStackedWidget* stack = ui.viewAverageOptionsStackedWidget;
  // Has to be an ASSERT: the loop runs up to the stack's count and indexes the fourteen titles
  // with it, so a fifteenth page would read past the list.
  ASSERT_EQ(stack->count(), 14);
  for (int i = 0; i < stack->count(); ++i) {
    // Index 0 gives "viewAverageOptionsStackedWidgetPage1" and index 13 gives
    // "viewAverageOptionsStackedWidgetPage14".
    const QString name = QStringLiteral("viewAverageOptionsStackedWidgetPage%1").arg(i + 1);
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(stack->widget(i)->objectName(), name);
    // Compared as std::string so that a failure prints both titles as plain text.
    EXPECT_EQ(avFrameHeaderTitle(stack->widget(i)).toStdString(), titles[i].toStdString());
  }
}

TEST_F(AverageFrameForm, AxesPagesHeadersShowTheirButtonsPictures) {
  struct HeaderPicture {
    QLabel* label;
    const char* image; // the picture of the page's stack button
  };
  for (const HeaderPicture& row :
       {HeaderPicture{ui.label_149, "OptionBrowse2dAxesStyle_22.xpm"},
        HeaderPicture{ui.label_150, "OptionBrowse2dAxesGeometrics_22.xpm"}}) {
    SCOPED_TRACE(row.image);
    // Equal minimum and maximum sizes fix the label at 32 by 32, whatever the layout offers.
    EXPECT_EQ(row.label->minimumSize(), QSize(32, 32));
    EXPECT_EQ(row.label->maximumSize(), QSize(32, 32));
    // Scaling happens when the label paints and leaves its stored pixmap alone, so the next check
    // can compare with the resource at full size and not at 16 pixels.
    EXPECT_TRUE(row.label->hasScaledContents());
    EXPECT_EQ(row.label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              QPixmap(QStringLiteral(":/Resource/") + QLatin1String(row.image))
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32));
  }
  EXPECT_EQ(ui.line_40->frameShape(), QFrame::HLine);
  EXPECT_EQ(ui.line_41->frameShape(), QFrame::HLine);
}

// One expected row of a page: the box in column 0 of the given grid row, with the object names of
// its widgets and the text of its caption.
struct AvFrameRow {
  QGridLayout* grid;
  int row;
  std::vector<const char*> widgets; // left to right; the first is the caption
  const char* caption;
};

TEST_F(AverageFrameForm, AxesPagesRowsHoldTheirCaptionAndControlsInOrder) {
  // Both pages start their control rows at grid row 2; row 0 holds the header box. The look page
  // fills rows 2 to 10 and the geometry page rows 2 to 8. In five of the geometry rows the second
  // widget is a label with a picture.
  const std::vector<AvFrameRow> table = {
      {ui.gridLayout29,
       2,
       {"axesTitleLabel", "axesTitleFontComboBox", "axesTitleFontColorButton"},
       "Axis title:"},
      {ui.gridLayout29,
       3,
       {"axesBackgroundLabel", "axesBackGroundColorButton", "label_106", "axesBaselineColorButton"},
       "Background:"},
      {ui.gridLayout29,
       4,
       {"axesFrameLabel", "axesFrameLinerColorButton", "axesFrameLineWidthButton",
        "axesFrameLineStyleButton"},
       "Frame:"},
      {ui.gridLayout29,
       5,
       {"axesAxesLabel", "axesAxesLineColorButton", "axesAxesLineWidthButton",
        "axesAxesLineStyleButton"},
       "Zeroline:"},
      {ui.gridLayout29,
       6,
       {"axesTickLabel", "axesTickColorButton", "axesTickLineWidthButton",
        "axesTickLineStyleButton"},
       "Tick:"},
      {ui.gridLayout29,
       7,
       {"axesTickCaptionLabel", "tickcaptionFontComboBox", "axesTickCaptionFontColorButton"},
       "Tick caption:"},
      {ui.gridLayout29,
       8,
       {"axesTriggerLabel", "axesTriggerLinerColorButton", "axesTriggerLineWidthButton",
        "axesTriggerLineStyleButton"},
       "Trigger:"},
      {ui.gridLayout29,
       9,
       {"axesCursorLabel", "axesCursorLinerColorButton", "axesCursorLineWidthButton",
        "axesCursorLineStyleButton"},
       "Cursor:"},
      {ui.gridLayout29,
       10,
       {"axesGridLabel", "axesGridLineColorButton", "axesGridLineWidthButton",
        "axesGridLineStyleButton"},
       "Grid:"},
      {ui.gridLayout30, 2, {"label_129", "label_130", "axesHeightSpin"}, "Axes height:"},
      {ui.gridLayout30, 3, {"label_131", "label_132", "axesWidthSpin"}, "Axes width:"},
      {ui.gridLayout30,
       4,
       {"label_133", "label_134", "groupAxesScalingSpin"},
       "Group axes scaling:"},
      {ui.gridLayout30,
       5,
       {"label_135", "yTickLocationLeftRadio", "yTickLocationTriggerRadio",
        "yTickLocationRightRadio"},
       "Y-tick location:"},
      {ui.gridLayout30,
       6,
       {"label_136", "xTickLocationBottomRadio", "xTickLocationZeroLineRadio",
        "xTickLocationTopRadio"},
       "X-tick location:"},
      {ui.gridLayout30,
       7,
       {"label_137", "label_138", "YAxisLineEndArrowCombo"},
       "Y-axis/trigger line arrow:"},
      {ui.gridLayout30,
       8,
       {"label_139", "label_140", "XAxisLineEndArrowCombo"},
       "X-axis/zeroline line arrow:"},
  };
  for (const AvFrameRow& row : table) {
    SCOPED_TRACE(row.widgets.front());
    const std::vector<QWidget*> found = avFrameBoxWidgets(row.grid->itemAtPosition(row.row, 0));
    // This guards the lines below: an empty cell gives an empty vector, and no table row is empty,
    // so found.front() and row.widgets[i] are reached only when the sizes agree.
    ASSERT_EQ(found.size(), row.widgets.size());
    for (size_t i = 0; i < found.size(); ++i)
      EXPECT_EQ(found[i]->objectName(), QLatin1String(row.widgets[i]));
    auto* caption = qobject_cast<QLabel*>(found.front());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QLatin1String(row.caption));
    EXPECT_EQ(caption->maximumHeight(), 17);
    EXPECT_EQ(caption->font().pointSize(), 12);
  }
  // Both pages end in a vertical spacer below their last row.
  for (QGridLayout* grid : {ui.gridLayout29, ui.gridLayout30}) {
    // With 12 rows the last index is 11, one below the "Grid:" row; with 10 rows it is 9, one
    // below the row of the X-axis arrow. The spacer takes up spare height, so the controls stay
    // together at the top.
    QLayoutItem* last = grid->itemAtPosition(grid->rowCount() - 1, 0);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->spacerItem(), nullptr);
    EXPECT_TRUE(last->spacerItem()->expandingDirections() & Qt::Vertical);
  }
  EXPECT_EQ(ui.gridLayout29->rowCount(), 12);
  EXPECT_EQ(ui.gridLayout30->rowCount(), 10);
  // The look page's captions line up at 43 pixels, except the two short ones.
  EXPECT_EQ(ui.axesGridLabel->minimumWidth(), 43);
  EXPECT_EQ(ui.axesTickCaptionLabel->minimumWidth(), 1);
  EXPECT_EQ(ui.label_106->text(), QStringLiteral("baseline:"));
  EXPECT_EQ(ui.label_106->minimumWidth(), 1);
}

// The icon height is 13 for the six colour buttons that share a row with line width and line style
// buttons, and 16 for the four others.
struct AvFrameColourButton {
  QToolButton* button;
  int iconHeight;
};

TEST_F(AverageFrameForm, ColourLineWidthLineStyleAndFontButtonsFollowTheirPatterns) {
  const QImage colourField = avFrameResourcePicture("colorfield_16.xpm");
  const std::vector<AvFrameColourButton> colours = {
      {ui.axesTitleFontColorButton, 16},       {ui.axesBackGroundColorButton, 16},
      {ui.axesBaselineColorButton, 16},        {ui.axesFrameLinerColorButton, 13},
      {ui.axesAxesLineColorButton, 13},        {ui.axesTickColorButton, 13},
      {ui.axesTickCaptionFontColorButton, 16}, {ui.axesTriggerLinerColorButton, 13},
      {ui.axesCursorLinerColorButton, 13},     {ui.axesGridLineColorButton, 13},
  };
  for (const AvFrameColourButton& row : colours) {
    ASSERT_NE(row.button, nullptr);
    SCOPED_TRACE(row.button->objectName().toStdString());
    EXPECT_EQ(row.button->text(), QStringLiteral("..."));
    // avFramePicture renders at 16 by 16 whatever the button's own icon size is, so buttons with
    // an icon height of 13 are compared with the same image as the rest.
    EXPECT_EQ(avFramePicture(row.button->icon()), colourField);
    EXPECT_EQ(row.button->minimumSize(), QSize(1, 1));
    EXPECT_EQ(row.button->maximumSize(), QSize(20, 20));
    EXPECT_EQ(row.button->iconSize(), QSize(16, row.iconHeight));
    EXPECT_EQ(row.button->popupMode(), QToolButton::DelayedPopup);
    EXPECT_FALSE(row.button->isCheckable());
  }
  const QImage width1 = avFrameResourcePicture("linewidth1_32.xpm");
  const QImage style1 = avFrameResourcePicture("linestyle1_32.xpm");
  // Proves that the two pictures can tell the groups apart. If neither resource loaded, both
  // images would be null and equal, and this line would fail.
  EXPECT_NE(width1, style1);
  const std::vector<QToolButton*> widths = {
      ui.axesFrameLineWidthButton,   ui.axesAxesLineWidthButton,   ui.axesTickLineWidthButton,
      ui.axesTriggerLineWidthButton, ui.axesCursorLineWidthButton, ui.axesGridLineWidthButton};
  const std::vector<QToolButton*> styles = {
      ui.axesFrameLineStyleButton,   ui.axesAxesLineStyleButton,   ui.axesTickLineStyleButton,
      ui.axesTriggerLineStyleButton, ui.axesCursorLineStyleButton, ui.axesGridLineStyleButton};
  // The width and the style buttons differ just in their picture, so one loop checks all twelve,
  // six in each group.
  for (const auto& [group, picture] : {std::pair{widths, width1}, std::pair{styles, style1}}) {
    for (QToolButton* button : group) {
      ASSERT_NE(button, nullptr);
      SCOPED_TRACE(button->objectName().toStdString());
      EXPECT_EQ(button->text(), QStringLiteral("..."));
      EXPECT_EQ(avFramePicture(button->icon()), picture);
      EXPECT_EQ(button->iconSize(), QSize(16, 13));
      EXPECT_EQ(button->maximumSize(), QSize(20, 20));
      // The menu pops up at once, not after holding the button down.
      EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    }
  }
  // Both font controls are push buttons, although their object names end in ComboBox.
  struct FontButton {
    QPushButton* button;
    const char* text;
  };
  for (const FontButton& row : {FontButton{ui.axesTitleFontComboBox, "axes title"},
                                FontButton{ui.tickcaptionFontComboBox, "tick caption"}}) {
    ASSERT_NE(row.button, nullptr);
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.button->text(), QLatin1String(row.text));
    EXPECT_EQ(row.button->minimumHeight(), 25);
    EXPECT_EQ(row.button->maximumHeight(), 22);
    EXPECT_EQ(row.button->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(row.button->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(row.button->font().family(), QStringLiteral("Lucida Grande"));
    EXPECT_EQ(row.button->font().pointSize(), 12);
  }
}

TEST_F(AverageFrameForm, AxesSizeSpinsStayWithinOneToHundred) {
  for (QSpinBox* spin : {ui.axesHeightSpin, ui.axesWidthSpin}) {
    ASSERT_NE(spin, nullptr);
    SCOPED_TRACE(spin->objectName().toStdString());
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 100);
    EXPECT_EQ(spin->singleStep(), 1);
    EXPECT_EQ(spin->value(), 50);
    EXPECT_EQ(spin->font().pointSize(), 12);
    // setValue clamps to the range and does not reject the value: 0 becomes 1 here, and 101
    // becomes 100 below.
    spin->setValue(0);
    EXPECT_EQ(spin->value(), 1);
    // The step starts at the lower limit, so 1 - 5 = -4 is clamped back to 1. With wrapping
    // switched on it would jump to 100 instead; the step up from 100 checks the other end in the
    // same way.
    spin->stepBy(-5);
    EXPECT_EQ(spin->value(), 1);
    spin->setValue(101);
    EXPECT_EQ(spin->value(), 100);
    spin->stepBy(3);
    EXPECT_EQ(spin->value(), 100);
  }
}

TEST_F(AverageFrameForm, GroupAxesScalingKeepsTwoDecimalsAndClamps) {
  QDoubleSpinBox* spin = ui.groupAxesScalingSpin;
  // The C locale fixes the decimal point. In a locale with a decimal comma, cleanText() would give
  // "1,23" and the text check would depend on the machine.
  spin->setLocale(QLocale::c());
  EXPECT_EQ(spin->decimals(), 2);
  EXPECT_DOUBLE_EQ(spin->minimum(), 0.2);
  EXPECT_DOUBLE_EQ(spin->maximum(), 6.0);
  EXPECT_DOUBLE_EQ(spin->singleStep(), 0.01);
  EXPECT_DOUBLE_EQ(spin->value(), 2.0);
  EXPECT_TRUE(spin->isAccelerated());
  EXPECT_EQ(spin->maximumSize(), QSize(74, 20));
  // The value is rounded to the two decimals when it is set, so 1.234 is stored as 1.23. The step
  // that follows therefore gives 1.23 + 0.01 = 1.24 and not 1.244.
  spin->setValue(1.234);
  EXPECT_DOUBLE_EQ(spin->value(), 1.23);
  EXPECT_EQ(spin->cleanText(), QStringLiteral("1.23"));
  spin->stepBy(1);
  EXPECT_DOUBLE_EQ(spin->value(), 1.24);
  // Below the minimum of 0.2 the value is clamped, and a further step down stays there. The lines
  // after it do the same at 6.0.
  spin->setValue(0.1);
  EXPECT_DOUBLE_EQ(spin->value(), 0.2);
  spin->stepBy(-1);
  EXPECT_DOUBLE_EQ(spin->value(), 0.2);
  spin->setValue(6.5);
  EXPECT_DOUBLE_EQ(spin->value(), 6.0);
  spin->stepBy(1);
  EXPECT_DOUBLE_EQ(spin->value(), 6.0);
}

// One radio button with its text and its state at the start. The ampersand in the text marks the
// shortcut letter; the six letters l, t, r, b, z and o are all different.
struct AvFrameTickRadio {
  QRadioButton* radio;
  const char* text;
  bool checked;
};

TEST_F(AverageFrameForm, TickRadiosAreIndependentOnTheBareForm) {
  const std::vector<AvFrameTickRadio> table = {
      {ui.yTickLocationLeftRadio, "&left", true},
      {ui.yTickLocationTriggerRadio, "&trigger", false},
      {ui.yTickLocationRightRadio, "&right", false},
      {ui.xTickLocationBottomRadio, "&bottom", true},
      {ui.xTickLocationZeroLineRadio, "&zeroline", false},
      {ui.xTickLocationTopRadio, "t&op", false},
  };
  for (const AvFrameTickRadio& row : table) {
    ASSERT_NE(row.radio, nullptr);
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.radio->text(), QLatin1String(row.text));
    EXPECT_EQ(row.radio->isChecked(), row.checked);
    // Radio buttons are auto-exclusive by default, and siblings would then allow a single checked
    // button among them. Here "left" and "bottom" both start checked, one for each axis, which
    // needs the flag off.
    EXPECT_FALSE(row.radio->autoExclusive());
    EXPECT_EQ(row.radio->font().pointSize(), 12);
  }
  // Takes a snapshot in table order, so entry i belongs to table[i].
  auto states = [&table] {
    std::vector<bool> out;
    for (const AvFrameTickRadio& row : table)
      out.push_back(row.radio->isChecked());
    return out;
  };
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The radios are on the second page, index 1, while the form opens on index 4. Without this
  // switch they would stay hidden and could not be clicked.
  ui.viewAverageOptionsStackedWidget->setCurrentIndex(1);
  // Making the rows exclusive is the dialog's task: on the bare form a click toggles only the
  // button clicked, and so does setting one by code.
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].text);
    // Comparing all six states shows that a click changed its own button and no other. For i = 0
    // the start is on, off, off, on, off, off; after the click the first entry is off and "bottom"
    // is still on.
    std::vector<bool> expected = states();
    expected[i] = !expected[i];
    QTest::mouseClick(table[i].radio, Qt::LeftButton);
    EXPECT_EQ(states(), expected);
    // Flips the entry back and sets the button to match, so each pass starts from the same states
    // as the first one.
    expected[i] = !expected[i];
    table[i].radio->setChecked(expected[i]);
    EXPECT_EQ(states(), expected);
  }
}

TEST_F(AverageFrameForm, ArrowCombosShareIconsButNotTexts) {
  const QStringList yTexts = {"none", "top", "bottom", "both"};
  const QStringList xTexts = {"none", "left", "right", "both"};
  // Both combos use these pictures by index. Entry 1 reads "top" in one and "left" in the other,
  // yet both show ArrowLeft.xpm.
  const char* pictures[] = {"ArrowNone.xpm", "ArrowLeft.xpm", "ArrowRight.xpm", "ArrowBoth.xpm"};
  QComboBox* y = ui.YAxisLineEndArrowCombo;
  QComboBox* x = ui.XAxisLineEndArrowCombo;
  for (QComboBox* combo : {y, x}) {
    SCOPED_TRACE(combo->objectName().toStdString());
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->maximumWidth(), 93);
    EXPECT_EQ(combo->font().pointSize(), 12);
  }
  std::vector<QImage> seen;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(y->itemText(i), yTexts[i]);
    EXPECT_EQ(x->itemText(i), xTexts[i]);
    const QIcon yIcon = y->itemIcon(i);
    const QIcon xIcon = x->itemIcon(i);
    ASSERT_FALSE(yIcon.isNull());
    // Copies of one icon share a cache key; icons built separately from the same resource do not,
    // so the rendered pixels decide in that case.
    EXPECT_TRUE(yIcon.cacheKey() == xIcon.cacheKey() ||
                avFramePicture(yIcon) == avFramePicture(xIcon));
    EXPECT_EQ(avFramePicture(yIcon), avFrameResourcePicture(pictures[i]));
    seen.push_back(avFramePicture(yIcon));
  }
  // Four different pictures: no two arrow kinds look alike.
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j)
      EXPECT_NE(seen[i], seen[j]) << i << " " << j;
}

TEST_F(AverageFrameForm, GeometryPicturesShowTheirImages) {
  struct Picture {
    QLabel* label;
    const char* image;
    // A label with an edge is capped at that square and scales its picture into it. With 0, as for
    // the height and width pictures, the size checks are skipped.
    int edge; // 0: natural size
  };
  const std::vector<Picture> table = {
      {ui.label_130, "OptionBrowse2dAxesHeight_22.xpm", 0},
      {ui.label_132, "OptionBrowse2dAxesWidth_22.xpm", 0},
      {ui.label_134, "GroupAxes_60.xpm", 32},
      {ui.label_138, "OptionBrowse2dAxesEndPointsVert_22.xpm", 20},
      {ui.label_140, "OptionBrowse2dAxesEndPointsHorz_22.xpm", 20},
  };
  for (const Picture& row : table) {
    ASSERT_NE(row.label, nullptr);
    SCOPED_TRACE(row.image);
    EXPECT_TRUE(row.label->text().isEmpty());
    // Checked first because a null pixmap would equal the expected one if the resource failed to
    // load as well.
    ASSERT_FALSE(row.label->pixmap().isNull());
    EXPECT_EQ(row.label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              QPixmap(QStringLiteral(":/Resource/") + QLatin1String(row.image))
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32));
    if (row.edge) {
      EXPECT_EQ(row.label->maximumSize(), QSize(row.edge, row.edge));
      EXPECT_TRUE(row.label->hasScaledContents());
    }
  }
}

} // namespace

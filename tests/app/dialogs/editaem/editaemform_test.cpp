// The artefact editing dialog's form as setupUi leaves it on a plain dialog: the window, the
// widgets with their classes, parents and creation order, the criterion rows of the map grid,
// ranges and start states, texts, colours and fonts, and the form's own connections.
#include "dialogs/qvornaeditaemdialog.h"
#include "mainwindow/vornaresources.h"
#include "vornaapptest.h"
#include "widgets/qvornaeditaemapproxtab.h"
#include "widgets/qvornaeditaemframe.h"
#include "widgets/qvornaeditaempentab.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QGridLayout>

#include <memory>

namespace {

// Holds the dialog and the form's widget pointers together. The widgets are descendants of
// `dialog`, which deletes them, so the pointers in `ui` can be used only while this object lives.
struct EditAemForm {
  std::unique_ptr<QDialog> dialog;
  Ui::QVornaEditAEMDialog ui;
};

// Builds a fresh form for each call, so a test may toggle or close its form without touching
// another's. The application object has to exist before the first widget, and the resources are
// registered before setupUi so that the icons and pixmaps it loads are found.
std::unique_ptr<EditAemForm> editAemForm(const char* objectName = "") {
  vornaTest::application();
  initVornaResources();
  auto form = std::make_unique<EditAemForm>();
  form->dialog = std::make_unique<QDialog>();
  // Set before setupUi, because the form gives the dialog its own name only when this one is still
  // empty. The default "" therefore ends as "QVornaEditAEMDialog", while "mine" stays "mine".
  form->dialog->setObjectName(QLatin1String(objectName));
  form->ui.setupUi(form->dialog.get());
  return form;
}

// Searches all levels below the dialog by object name and by class. The result is null when no
// descendant has that name, and also when one has it but is not a `W`. The default QWidget serves
// callers that need only common properties.
template <typename W = QWidget> W* editAemChild(const EditAemForm& f, const char* name) {
  return f.dialog->findChild<W*>(QLatin1String(name));
}

// The row, column and spans of `widget` in grid, or all -1 when the grid does not hold it.
std::array<int, 4> editAemCell(QGridLayout* grid, QObject* widgetOrLayout) {
  // Stays at -1 when nothing matches, so a comparison with an expected cell fails plainly instead
  // of reading unset numbers.
  std::array<int, 4> cell{-1, -1, -1, -1};
  for (int i = 0; i < grid->count(); ++i) {
    QLayoutItem* entry = grid->itemAt(i);
    // A layout item holds either a widget or a nested layout, and the other accessor returns null.
    // Testing both lets one helper place buttons as well as the reset row's layout. The argument
    // must not be null, since it would then match the empty side of an entry.
    if (entry->widget() == widgetOrLayout || entry->layout() == widgetOrLayout)
      grid->getItemPosition(i, &cell[0], &cell[1], &cell[2], &cell[3]);
  }
  return cell;
}

// Uses a second, named form only for the name check; everything after it looks at the unnamed one.
TEST(EditAemFormTest, WindowTakesItsNameOnlyWhenItHasNoneAndKeepsItsSize) {
  const auto unnamed = editAemForm();
  EXPECT_EQ(unnamed->dialog->objectName(), QStringLiteral("QVornaEditAEMDialog"));
  EXPECT_EQ(editAemForm("mine")->dialog->objectName(), QStringLiteral("mine"));
  QDialog& d = *unnamed->dialog;
  EXPECT_EQ(d.size(), QSize(660, 955));
  // The maximum equals the starting size, so the dialog can be made smaller but never larger than
  // 660 by 955.
  EXPECT_EQ(d.maximumSize(), QSize(660, 955));
  EXPECT_EQ(d.baseSize(), QSize(0, 400));
  EXPECT_EQ(d.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
  EXPECT_EQ(d.sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("EditAEM manager"));
  EXPECT_EQ(d.windowModality(), Qt::NonModal);
  // An icon whose picture could not be loaded yields a null pixmap, so this also shows that the
  // resources were registered in time.
  EXPECT_FALSE(d.windowIcon().pixmap(16, 16).isNull());
  auto* grid = qobject_cast<QGridLayout*>(d.layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->verticalSpacing(), 9);
  // With no constraint the layout does not force its own minimum or maximum on the dialog, which
  // leaves the sizes checked above in force.
  EXPECT_EQ(grid->sizeConstraint(), QLayout::SetNoConstraint);
}

// Walks one table and checks each widget's class, parent and position among its siblings. A widget
// added to or moved within setupUi needs its row at the matching place here.
TEST(EditAemFormTest, WidgetsHaveTheirClassesAndParentsInCreationOrder) {
  const auto f = editAemForm();
  // The widgets outside the criterion rows, in the order setupUi creates them.
  const struct {
    const char* name;
    // The exact class name from the meta-object, namespace included. A plain QDoubleSpinBox in
    // place of the checked spin box would fail, although it is a base that a cast would accept.
    const char* className;
    bool onDialog; // else on `widget`
  } rows[] = {
      {"label", "QLabel", true},
      {"line_8", "QFrame", false},
      {"label_4", "QLabel", false},
      {"absoluteCheck", "QCheckBox", false},
      {"maxStdCheck", "QCheckBox", false},
      {"gradientCheck", "QCheckBox", false},
      {"minStdCheck", "QCheckBox", false},
      {"flatCheck", "QCheckBox", false},
      {"fileText_4", "QLabel", false},
      {"line_2", "QFrame", false},
      {"fileLabel", "QLabel", false},
      {"line_4", "QFrame", false},
      {"fileText", "QLabel", false},
      {"line_7", "QFrame", false},
      {"goodTrialsLabel", "QLabel", false},
      {"goodTrialsText", "QLabel", false},
      {"badTrialsLabel", "QLabel", false},
      {"badTrialsText", "QLabel", false},
      {"badChannelsLabel", "QLabel", false},
      {"badChannelsText", "QLabel", false},
      {"label_3", "QLabel", false},
      {"selectChannelCombo", "QComboBox", false},
      {"label_6", "QLabel", false},
      {"currentThresholdLabel_3", "QLabel", false},
      {"stdExponentSpin", "QVornaWidgets::QVornaCheckedDoubleSpinBox", false},
      {"line_5", "QFrame", false},
      {"currentThresholdLabel_5", "QLabel", false},
      {"stdFactorSpin", "QVornaWidgets::QVornaCheckedDoubleSpinBox", false},
      {"FiltTypeLabel", "QLabel", false},
      {"currentThresholdLabel_4", "QLabel", false},
      {"currentThresholdText", "QLabel", false},
      {"label_2", "QLabel", false},
      {"selectTrialCombo", "QComboBox", false},
      {"sortButtonFlat", "QToolButton", false},
      {"sortButtonMinStd", "QToolButton", false},
      {"sortButtonGradient", "QToolButton", false},
      {"sortButtonMaxStd", "QToolButton", false},
      {"sortButtonAbsolute", "QToolButton", false},
      {"sortButtonApproxError", "QToolButton", false},
      {"ApproxErrorTabWidget", "QTabWidget", false},
      {"sortButtonReset", "QToolButton", false},
      {"calcApproxProgressBar", "QProgressBar", false},
      {"line_9", "QFrame", false},
      {"label_5", "QLabel", false},
      {"splineWeightingCheck", "QCheckBox", false},
      {"highlightsCheck", "QCheckBox", false},
      {"globalElectrodeStatusCheck", "QCheckBox", false},
      {"fileText_5", "QLabel", false},
      {"applyStdExponentButton", "QPushButton", true},
      {"calcApproxButton", "QPushButton", true},
      {"okButton", "QPushButton", true},
      {"cancelButton", "QPushButton", true},
  };
  QWidget* body = editAemChild(*f, "widget");
  ASSERT_NE(body, nullptr);
  // Children keep their creation order: each parent's rows come in the table's order, and the
  // body widget between the dialog's first label and its buttons.
  int lastOnDialog = -1;
  // Each parent has its own counter, because positions in two different child lists cannot be
  // compared. Starting at -1 lets a widget at index 0 pass the first greater-than check.
  int lastOnBody = -1;
  // The body's own position among the dialog's children is the mark that the dialog's label and
  // buttons are measured against.
  const auto bodyAt = static_cast<int>(f->dialog->children().indexOf(body));
  for (const auto& r : rows) {
    QWidget* w = editAemChild(*f, r.name);
    // Stops the test here, since the checks that follow dereference the widget.
    ASSERT_NE(w, nullptr) << r.name;
    EXPECT_STREQ(w->metaObject()->className(), r.className) << r.name;
    EXPECT_EQ(w->parentWidget(), r.onDialog ? f->dialog.get() : body) << r.name;
    int& last = r.onDialog ? lastOnDialog : lastOnBody;
    // Child lists also hold layouts and widgets that are not in the table, such as the criterion
    // rows. Positions may therefore jump, and only a rising order is required, not consecutive
    // numbers.
    const auto at = static_cast<int>(w->parent()->children().indexOf(w));
    EXPECT_GT(at, last) << r.name << " is created out of order";
    last = at;
    if (r.onDialog) {
      // Both sides are true or both false when the order is right. "okButton" must come after the
      // body, so true equals true; "label" must come before it, so false equals false. The
      // std::string makes this a comparison of text rather than of addresses.
      EXPECT_EQ(at > bodyAt, std::string(r.name) != "label") << r.name;
    }
  }
  EXPECT_EQ(f->ui.label->wordWrap(), true);
  EXPECT_EQ(f->ui.label->sizePolicy().horizontalStretch(), 1);
  EXPECT_EQ(body->sizePolicy().verticalStretch(), 1);
}

// One criterion row of the map grid.
struct EditAemRow {
  // The char pointers from here to `pen` are object names to look up, except `tabText`, which is
  // the caption shown on the tab.
  const char* sort;
  const char* frame;
  const char* map;
  const char* tabs;
  const char* tabText;
  const char* page;
  const char* slider;
  const char* pen;
  // Row in the outer map grid, where sort button, frame and tabs stand in columns 0, 1 and 2.
  int gridRow;
  // Column of the map label inside the frame's own grid, not in the outer one.
  int mapColumn;
  int leftMargin;
  // Number of page columns the slider covers in row 0. The pen label below it takes only column 1,
  // so the slider reaches past it on both sides.
  int sliderSpan;
  // File name below ":/Resource/" of the picture the map label shows before any data is drawn.
  const char* mapPicture;
};

// Grid rows 1 to 5 belong to the criteria; row 0 holds the reset button and row 6 the
// approximation error. The page names do not follow the criteria: "GradientTab" is the page of
// min. std, and the gradient's page is "GradientTab_4". Flat is the odd row, with its own picture
// and a slider four columns wide.
const EditAemRow kEditAemRows[] = {
    {"sortButtonFlat", "dispEditAEMFrameFlat", "dispEditAEMLabelFlat", "FlatParamWidget", "flat",
     "FlatTab", "flatThresholdSlider", "FlatTabLabel", 1, 1, 21, 4, "QVornaSplash1.2.png"},
    {"sortButtonMinStd", "dispEditAEMFrameMinStd", "dispEditAEMLabelMinStd", "MinStdParamWidget",
     "min. std", "GradientTab", "minStdThresholdSlider", "MinStdTabLabel", 2, 0, 21, 3,
     "colorfield_16.xpm"},
    {"sortButtonGradient", "dispEditAEMFrameGradient", "dispEditAEMLabelGradient",
     "GradientParamWidget", "max. abs. gradient", "GradientTab_4", "gradientThresholdSlider",
     "GradientTabLabel", 3, 0, 21, 3, "colorfield_16.xpm"},
    {"sortButtonMaxStd", "dispEditAEMFrameMaxStd", "dispEditAEMLabelMaxStd", "MaxStdParamWidget",
     "max. std", "StdTab", "maxStdThresholdSlider", "MaxStdTabLabel", 4, 0, 21, 3,
     "colorfield_16.xpm"},
    {"sortButtonAbsolute", "dispEditAEMFrameAbsolute", "dispEditAEMLabelAbsolute",
     "AbsoluteParamWidget", "max. abs. value", "AbsoluteTab", "maxAbsoluteThresholdSlider",
     "AbsoluteTabLabel", 5, 1, 24, 3, "colorfield_16.xpm"},
};

// Looks up the widgets of each table row by name and checks their place in the outer grid first,
// then the inside of the frame and of the tab page.
TEST(EditAemFormTest, CriterionRowsSitInTheMapGridFlatFirst) {
  const auto f = editAemForm();
  // Layouts are QObjects as well, so the grid can be found by its object name like a widget.
  auto* grid = f->dialog->findChild<QGridLayout*>(QStringLiteral("_24"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->spacing(), 0);
  // The pen labels of all five rows show this same picture, so it is loaded once; the map pictures
  // differ and are loaded per row.
  const QImage colorfield(QStringLiteral(":/Resource/colorfield_16.xpm"));
  for (const EditAemRow& r : kEditAemRows) {
    // Adds the frame's name to each failure in this pass, which otherwise would not tell which of
    // the five rows broke.
    SCOPED_TRACE(r.frame);
    auto* sort = editAemChild<QToolButton>(*f, r.sort);
    auto* frame = editAemChild<QVornaWidgets::QVornaEditAEMFrame>(*f, r.frame);
    auto* map = editAemChild<QLabel>(*f, r.map);
    auto* tabs = editAemChild<QTabWidget>(*f, r.tabs);
    auto* slider = editAemChild<QSlider>(*f, r.slider);
    auto* pen = editAemChild<QVornaWidgets::QVornaEditAEMPenTab>(*f, r.pen);
    // One missing or wrongly typed widget ends the test before the pointers are used below.
    ASSERT_TRUE(sort && frame && map && tabs && slider && pen);
    // The four numbers are row, column, row span and column span. For the flat row this expects
    // {1, 0, 1, 1}.
    EXPECT_EQ(editAemCell(grid, sort), (std::array<int, 4>{r.gridRow, 0, 1, 1}));
    EXPECT_EQ(editAemCell(grid, frame), (std::array<int, 4>{r.gridRow, 1, 1, 1}));
    EXPECT_EQ(editAemCell(grid, tabs), (std::array<int, 4>{r.gridRow, 2, 1, 1}));
    // The sort button: tall, narrow, without a picture.
    EXPECT_EQ(sort->minimumHeight(), 125);
    EXPECT_EQ(sort->maximumWidth(), 15);
    EXPECT_TRUE(sort->icon().isNull());
    EXPECT_FALSE(sort->isCheckable());
    EXPECT_EQ(sort->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(sort->autoRaise());
    EXPECT_EQ(sort->arrowType(), Qt::NoArrow);
    // Compares the two tips only with each other; the wording itself is checked in the texts test.
    EXPECT_EQ(sort->statusTip(), sort->toolTip());
    // The framed map.
    EXPECT_EQ(frame->maximumSize(), QSize(523, 125));
    EXPECT_EQ(frame->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(frame->frameShadow(), QFrame::Raised);
    auto* frameGrid = qobject_cast<QGridLayout*>(frame->layout());
    ASSERT_NE(frameGrid, nullptr);
    // The left margin is 21 except for the absolute row, which has 24; the 26 on top is the same
    // for all rows.
    EXPECT_EQ(frameGrid->contentsMargins(), QMargins(r.leftMargin, 26, 0, 0));
    EXPECT_EQ(editAemCell(frameGrid, map), (std::array<int, 4>{0, r.mapColumn, 1, 1}));
    EXPECT_EQ(map->minimumHeight(), 95);
    EXPECT_EQ(map->maximumSize(), QSize(500, 95));
    EXPECT_TRUE(map->hasScaledContents());
    // QImage equality also compares the pixel format, and a pixmap may keep its picture in another
    // format than the file's. The expected image is converted to the pixmap's format first, so
    // that only the pixels decide.
    EXPECT_EQ(map->pixmap().toImage(),
              QImage(QStringLiteral(":/Resource/") + QLatin1String(r.mapPicture))
                  .convertToFormat(map->pixmap().toImage().format()));
    // The tab with the slider over the distribution label.
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->widget(0)->objectName(), QLatin1String(r.page));
    EXPECT_EQ(tabs->tabText(0), QLatin1String(r.tabText));
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::East);
    EXPECT_EQ(tabs->minimumSize(), QSize(100, 125));
    EXPECT_EQ(tabs->maximumHeight(), 125);
    auto* pageGrid = qobject_cast<QGridLayout*>(tabs->widget(0)->layout());
    ASSERT_NE(pageGrid, nullptr);
    EXPECT_EQ(pageGrid->contentsMargins(), QMargins(0, 3, 0, 0));
    // Slider in row 0 and pen label in row 1 of the page: for flat {0, 0, 1, 4} above {1, 1, 1,
    // 1}, for the others a span of 3.
    EXPECT_EQ(editAemCell(pageGrid, slider), (std::array<int, 4>{0, 0, 1, r.sliderSpan}));
    EXPECT_EQ(editAemCell(pageGrid, pen), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(pen->minimumHeight(), 95);
    EXPECT_EQ(pen->maximumHeight(), 95);
    EXPECT_TRUE(pen->hasScaledContents());
    EXPECT_EQ(pen->pixmap().toImage(),
              colorfield.convertToFormat(pen->pixmap().toImage().format()));
  }
  // The approximation row and the sort-reset row above the maps.
  EXPECT_EQ(editAemCell(grid, f->ui.ApproxErrorTabWidget), (std::array<int, 4>{6, 1, 1, 1}));
  // This row is a layout nested in the map grid, so editAemCell finds it through the entry's
  // layout and not through a widget.
  auto* reset = f->dialog->findChild<QHBoxLayout*>(QStringLiteral("_38"));
  ASSERT_NE(reset, nullptr);
  // Spans columns 0 and 1, above both the sort buttons and the maps.
  EXPECT_EQ(editAemCell(grid, reset), (std::array<int, 4>{0, 0, 1, 2}));
  EXPECT_EQ(reset->indexOf(f->ui.sortButtonReset), 0);
  EXPECT_FALSE(f->ui.sortButtonReset->icon().isNull());
  EXPECT_EQ(f->ui.sortButtonReset->maximumSize(), QSize(15, 19));
  EXPECT_EQ(f->ui.sortButtonApproxError->maximumSize(), QSize(15, 80));
  EXPECT_EQ(f->ui.ApproxErrorTabWidget->tabPosition(), QTabWidget::South);
  EXPECT_EQ(f->ui.ApproxErrorTabWidget->minimumHeight(), 80);
  EXPECT_EQ(f->ui.ApproxErrorTabWidget->maximumHeight(), 80);
  EXPECT_EQ(f->ui.ApproxErrorTabWidget->tabText(0), QStringLiteral("Approximation error"));
  EXPECT_EQ(f->ui.approxErrorThresholdSlider->orientation(), Qt::Vertical);
  EXPECT_EQ(f->ui.ApproxErrorTabLabel->maximumHeight(), 80);
}

// Checks the form before any interaction, so these are the values setupUi itself sets or leaves at
// Qt's defaults.
TEST(EditAemFormTest, RangesAndStartStates) {
  const auto f = editAemForm();
  const Ui::QVornaEditAEMDialog& ui = f->ui;
  const struct {
    QDoubleSpinBox* spin;
    int decimals;
    double minimum, maximum, step, value;
  } spins[] = {{ui.stdExponentSpin, 3, 0.001, 1.0, 0.001, 0.25},
               {ui.stdFactorSpin, 1, 0.1, 10.0, 0.1, 3.0}};
  for (const auto& s : spins) {
    SCOPED_TRACE(s.spin->objectName().toStdString());
    // The spin box rounds its limits and value to this many decimals, so the decimals must be in
    // force before the range is set. With Qt's default of two, a minimum of 0.001 would become
    // 0.00.
    EXPECT_EQ(s.spin->decimals(), s.decimals);
    EXPECT_DOUBLE_EQ(s.spin->minimum(), s.minimum);
    EXPECT_DOUBLE_EQ(s.spin->maximum(), s.maximum);
    EXPECT_DOUBLE_EQ(s.spin->singleStep(), s.step);
    EXPECT_DOUBLE_EQ(s.spin->value(), s.value);
    // Holding an arrow speeds up the stepping. From 0.001 to 1.0 in steps of 0.001 there are 999
    // steps, too many to go through at a constant rate.
    EXPECT_TRUE(s.spin->isAccelerated());
  }
  for (QSlider* s :
       {ui.flatThresholdSlider, ui.minStdThresholdSlider, ui.gradientThresholdSlider,
        ui.maxStdThresholdSlider, ui.maxAbsoluteThresholdSlider, ui.approxErrorThresholdSlider}) {
    EXPECT_EQ(s->minimum(), 0) << s->objectName().toStdString();
    // 0 to 99 gives 100 positions. It is also Qt's default slider range, so a slider passes here
    // without the form setting one.
    EXPECT_EQ(s->maximum(), 99) << s->objectName().toStdString();
  }
  for (QComboBox* c : {ui.selectChannelCombo, ui.selectTrialCombo}) {
    // Equal minimum and maximum fix the width, so long entries cannot widen the box.
    EXPECT_EQ(c->minimumWidth(), 60);
    EXPECT_EQ(c->maximumWidth(), 60);
  }
  EXPECT_EQ(ui.calcApproxProgressBar->value(), 24);
  EXPECT_FALSE(ui.calcApproxProgressBar->isTextVisible());
  EXPECT_EQ(ui.calcApproxProgressBar->minimumHeight(), 20);
  EXPECT_EQ(ui.calcApproxProgressBar->maximumHeight(), 20);
  // Needed by the switching test: setChecked has no effect on a button that is not checkable.
  EXPECT_TRUE(ui.calcApproxButton->isCheckable());
  EXPECT_FALSE(ui.okButton->isCheckable());
  for (QPushButton* b : {ui.calcApproxButton, ui.okButton, ui.cancelButton})
    EXPECT_EQ(b->maximumHeight(), 36);
  const struct {
    // The common base class lets check boxes and the checkable push button share one table.
    QAbstractButton* button;
    bool checked;
  } checks[] = {
      {ui.absoluteCheck, true},     {ui.maxStdCheck, true},
      {ui.gradientCheck, false},    {ui.minStdCheck, false},
      {ui.flatCheck, false},        {ui.splineWeightingCheck, true},
      {ui.highlightsCheck, true},   {ui.globalElectrodeStatusCheck, true},
      {ui.calcApproxButton, false},
  };
  for (const auto& c : checks)
    EXPECT_EQ(c.button->isChecked(), c.checked) << c.button->objectName().toStdString();
  // These match the unchecked calcApproxButton. A button signals only a change of its state, so an
  // unchecked start triggers nothing and the widgets have to be disabled by the form itself. The
  // casts give the list a single element type.
  for (QWidget* w :
       {static_cast<QWidget*>(ui.okButton), static_cast<QWidget*>(ui.sortButtonApproxError),
        static_cast<QWidget*>(ui.ApproxErrorTabWidget)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // Every tab widget on its first page.
  for (QTabWidget* t : f->dialog->findChildren<QTabWidget*>())
    EXPECT_EQ(t->currentIndex(), 0) << t->objectName().toStdString();
}

// Drives the form's connections through the button alone and reads the enabled state of both
// groups after each change.
TEST(EditAemFormTest, CalcApproxSwitchesBetweenThresholdingAndApproximating) {
  const auto f = editAemForm();
  // Widgets used while approximating; the longer list below holds those used while thresholding. A
  // widget that should follow the button belongs in exactly one of the two lists.
  const char* enabledByIt[] = {"okButton", "sortButtonApproxError", "ApproxErrorTabWidget",
                               "label_2"};
  const char* disabledByIt[] = {"absoluteCheck",
                                "maxStdCheck",
                                "minStdCheck",
                                "gradientCheck",
                                "flatCheck",
                                "AbsoluteParamWidget",
                                "MaxStdParamWidget",
                                "MinStdParamWidget",
                                "GradientParamWidget",
                                "FlatParamWidget",
                                "sortButtonAbsolute",
                                "sortButtonMaxStd",
                                "sortButtonMinStd",
                                "sortButtonGradient",
                                "sortButtonFlat",
                                "stdExponentSpin",
                                "stdFactorSpin",
                                "currentThresholdLabel_3",
                                "currentThresholdLabel_5",
                                "applyStdExponentButton",
                                "highlightsCheck",
                                "splineWeightingCheck",
                                "sortButtonReset"};
  // The button starts unchecked, so beginning with true makes every pass a real change that emits
  // toggled. The second round shows that the switching still works after it has been undone once.
  for (const bool on : {true, false, true, false}) {
    f->ui.calcApproxButton->setChecked(on);
    for (const char* name : enabledByIt)
      EXPECT_EQ(editAemChild(*f, name)->isEnabled(), on) << name << " with calc " << on;
    for (const char* name : disabledByIt)
      EXPECT_EQ(editAemChild(*f, name)->isEnabled(), !on) << name << " with calc " << on;
  }
}

// Clicks both buttons on one shown dialog and counts what the dialog emits.
TEST(EditAemFormTest, CancelRejectsAndOkIsLeftToTheDialogsSave) {
  const auto f = editAemForm();
  // The spies are attached before the first click, as they record only what is emitted after their
  // creation.
  QSignalSpy accepted(f->dialog.get(), &QDialog::accepted);
  QSignalSpy rejected(f->dialog.get(), &QDialog::rejected);
  f->dialog->show();
  // OK starts disabled, and a disabled button ignores clicks. Without this line the count of zero
  // accepts would prove nothing about the connections.
  f->ui.calcApproxButton->setChecked(true);
  QTest::mouseClick(f->ui.okButton, Qt::LeftButton);
  // Accepting releases the worker, so only the dialog's save may accept.
  EXPECT_EQ(accepted.count(), 0);
  QTest::mouseClick(f->ui.cancelButton, Qt::LeftButton);
  // Exactly one: a second connection from Cancel to reject would show up here as an extra signal.
  EXPECT_EQ(rejected.count(), 1);
}

// Compares wording, palette and fonts with fixed tables. Leading and trailing blanks in the texts
// are part of the comparison.
TEST(EditAemFormTest, TextsToolTipsColoursAndFonts) {
  const auto f = editAemForm();
  const struct {
    const char* name;
    const char* text;
  } texts[] = {
      {"label", "Configure maximum acceptable approximation error and press OK. "},
      {"label_4", "Parameters:"},
      {"absoluteCheck", "max. abs. value   "},
      {"maxStdCheck", "max. std.   "},
      {"gradientCheck", "max. abs. gradient   "},
      {"minStdCheck", "min. std.   "},
      {"flatCheck", "flat"},
      {"fileLabel", "file:"},
      {"goodTrialsLabel", " good trials:"},
      {"goodTrialsText", "    0     "},
      {"badTrialsLabel", "bad trials:"},
      {"badTrialsText", "   0     "},
      {"badChannelsLabel", "bad channels:"},
      {"badChannelsText", "     0       "},
      {"label_3", "select channel:  "},
      {"currentThresholdLabel_3", "Std.Exponent: "},
      {"currentThresholdLabel_5", "Std.Factor "},
      {"currentThresholdLabel_4", " current approximation error threshold:"},
      {"currentThresholdText", "     0          "},
      {"label_2", "select trial:  "},
      {"label_5", "Options:       "},
      {"splineWeightingCheck", "spline weighting    "},
      {"highlightsCheck", "highlight bad"},
      {"globalElectrodeStatusCheck", "global electrode status"},
      {"applyStdExponentButton", "Update"},
      {"calcApproxButton", "calc Approx."},
      {"okButton", "OK"},
      {"cancelButton", "Cancel"},
  };
  for (const auto& t : texts) {
    QWidget* w = editAemChild(*f, t.name);
    ASSERT_NE(w, nullptr) << t.name;
    // Reads the text through the meta-object, so labels, check boxes and push buttons need no
    // cast. A class without such a property would give an empty string and fail against the table.
    EXPECT_EQ(w->property("text").toString(), QString::fromUtf8(t.text)) << t.name;
  }
  const struct {
    const char* name;
    const char* tip;
  } tips[] = {
      {"flatThresholdSlider", "sets the \"flat\" CHANNEL threshold"},
      {"FlatTabLabel", "overall FLAT channel status"},
      {"sortButtonFlat", "sort channels by flat parameter"},
      {"dispEditAEMLabelFlat",
       "gray-scaled FLAT parameter map: channels (vertical) by trials (horizontal)"},
      {"sortButtonMinStd", "sort channels by min. std. "},
      {"dispEditAEMLabelMinStd",
       "gray-scaled MIN.STD. parameter map: channels (vertical) by trials (horizontal)"},
      {"minStdThresholdSlider", "sets the \"min. std.\" CHANNEL threshold"},
      {"MinStdTabLabel", "overall MIN.STD. channel status"},
      {"sortButtonGradient", "sort channels by max. abs. gradient"},
      {"dispEditAEMLabelGradient",
       "gray-scaled MAX.ABS.GRADIENT parameter map: channels (vertical) by trials (horizontal)"},
      {"gradientThresholdSlider", "sets the \"max. abs. gradient\" CHANNEL threshold"},
      {"GradientTabLabel", "overall MAX.ABS.GRADIENT channel status"},
      {"sortButtonMaxStd", "sort channels by max. std. "},
      {"dispEditAEMLabelMaxStd",
       "gray-scaled MAX.STD. parameter map: channels (vertical) by trials (horizontal)"},
      {"maxStdThresholdSlider", "sets the \"max. std.\" CHANNEL threshold"},
      {"MaxStdTabLabel", "overall MAX.STD. channel status"},
      {"sortButtonAbsolute", "sort channels by max. abs. value"},
      {"dispEditAEMLabelAbsolute",
       "gray-scaled MAX.ABS.VALUE parameter map: channels (vertical) by trials (horizontal)"},
      {"maxAbsoluteThresholdSlider", "sets the \"max. abs. value\" CHANNEL threshold"},
      {"AbsoluteTabLabel", "overall MAX.ABS.VALUE channel status"},
      {"sortButtonApproxError", "sort trials by approximation error"},
      {"approxErrorThresholdSlider", "sets the TRIAL threshold (approximation error)"},
      {"sortButtonReset", "restore original trial/channel sorting"},
      {"stdExponentSpin",
       "influences the CHANNEL-IN-TRIAL threshold: lower values results in less conservative "
       "channel-in-trial thresholds, excluding less data."},
      {"stdFactorSpin",
       "influences the CHANNEL threshold: higher values result in less conservative channel "
       "tresholds, and increase the channel threshold slider ranges."},
  };
  for (const auto& t : tips)
    EXPECT_EQ(editAemChild(*f, t.name)->toolTip(), QString::fromUtf8(t.tip)) << t.name;
  for (const char* name : {"sortButtonAbsolute", "sortButtonApproxError"})
    EXPECT_EQ(editAemChild(*f, name)->whatsThis(), editAemChild(*f, name)->toolTip()) << name;

  const struct {
    const char* name;
    QColor colour;
  } colours[] = {{"goodTrialsText", QColor(2, 159, 0)},
                 {"badTrialsText", QColor(191, 14, 17)},
                 {"badChannelsText", QColor(0, 2, 151)}};
  for (const auto& c : colours) {
    const QPalette& p = editAemChild(*f, c.name)->palette();
    // Active and inactive windows use the same colour, so the counts keep it when the dialog loses
    // focus; only the disabled state turns to grey.
    EXPECT_EQ(p.color(QPalette::Active, QPalette::WindowText), c.colour) << c.name;
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::WindowText), c.colour) << c.name;
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128)) << c.name;
  }

  // As designed; the dialog maps family and size at run time.
  const struct {
    const char* name;
    int points;
    bool bold;
  } fonts[] = {{"label", 12, false},
               {"absoluteCheck", 12, false},
               {"selectTrialCombo", 12, false},
               {"line_8", 9, false},
               {"fileText", 9, false},
               {"FlatParamWidget", 9, false},
               {"dispEditAEMFrameAbsolute", 9, false},
               {"MaxStdTabLabel", 9, false},
               {"GradientTabLabel", 10, false},
               {"FiltTypeLabel", 9, true},
               {"calcApproxProgressBar", 9, true},
               {"okButton", 13, false},
               {"ApproxErrorTab", 8, false}};
  for (const auto& font : fonts) {
    // The font as resolved for the widget, including parts inherited from its parent, so a listed
    // widget need not have had its font set directly.
    const QFont got = editAemChild(*f, font.name)->font();
    EXPECT_EQ(got.pointSize(), font.points) << font.name;
    EXPECT_EQ(got.bold(), font.bold) << font.name;
  }
  // family() returns the requested name even where that font is not installed and another one is
  // drawn, so this holds on every platform.
  EXPECT_EQ(editAemChild(*f, "label")->font().family(), QStringLiteral("Lucida Grande"));
  // Qt sets this attribute when a widget is given a font of its own. False means that label_4
  // follows its parent's font.
  EXPECT_FALSE(editAemChild(*f, "label_4")->testAttribute(Qt::WA_SetFont));
}

} // namespace

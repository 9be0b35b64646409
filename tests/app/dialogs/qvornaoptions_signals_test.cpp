// The study configuration form's peripheral signal pages (ICG, respiration, calibrated
// respiration, pulse, blood pressure, CO2, acceleration), its spectral and cross-spectral pages
// and the five pages that show only their header, as setupUi leaves them: stack indexes, headers,
// every control that holds a setting with its class, limits, items and state, the spectral tabs
// and their hidden filter store, the one enable link the pages carry, and a look at the spectral
// page.
#include "studyoptionsform.h"
#include "widgets/qvornapixmaplabel.h"

#include "screenshotlook.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

// gtest builds a new fixture object for each test, so a test may type into fields, remove tabs or
// toggle radios without affecting the next one. The member order matters: ui and dialog are
// references taken out of form, so form has to be declared, and therefore constructed, before
// them.
struct SignalPagesForm : ::testing::Test {
  std::unique_ptr<vornaTest::StudyOptionsForm> form = vornaTest::studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  QDialog& dialog = *form->dialog;

  // A missing child is reported as a non-fatal failure and null is returned, because gtest's
  // ASSERT macros cannot be used in a function that returns a value. A caller that dereferences
  // the result therefore needs its own ASSERT_NE to stop the test first.
  template <class T = QWidget> T* named(const char* name) const {
    T* found = form->child<T>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
};

// The widgets a row layout holds, left to right (spacers left out), and whether a spacer stands
// between the first and the last of them.
struct SignalsRowContent {
  std::vector<QWidget*> widgets;
  bool spacerBetween = false;
};

// The rows of these pages are box layouts nested in column 0 of the page grid. A cell that is
// empty, or that holds a widget or spacer directly, gives back an empty content, so the caller
// fails on its size or widget comparison and not on a null pointer.
SignalsRowContent signalsRowAt(QGridLayout* grid, int row) {
  SignalsRowContent content;
  QLayoutItem* cell = grid->itemAtPosition(row, 0);
  if (!cell || !cell->layout())
    return content;
  QLayout* box = cell->layout();
  for (int i = 0; i < box->count(); ++i) {
    // A spacer counts only once a widget has been collected and while another item still follows.
    // Caption, spacer, field sets the flag; spacer, caption, field leaves it false because nothing
    // was collected yet; caption, field, spacer leaves it false because the spacer is the last
    // item.
    if (QWidget* w = box->itemAt(i)->widget())
      content.widgets.push_back(w);
    else if (box->itemAt(i)->spacerItem() && !content.widgets.empty() && i + 1 < box->count())
      content.spacerBetween = true;
  }
  return content;
}

// ---------------------------------------------------------------------------------------------
// Peripheral signal pages.

struct SignalsFieldRow {
  const char* caption;
  const char* captionText;
  const char* field;
  bool rate; // a sampling-rate spin box; otherwise a channel-label edit
};

// One expected page, described by object names and texts and not by pointers, so the table depends
// on no particular form instance. The index is the page's position in stackedWidget, and rows
// lists the fields from grid row 2 downwards.
struct SignalsPeripheralPage {
  int index;
  const char* root;
  const char* grid;
  const char* icon;
  const char* pixmap;
  const char* title;
  const char* titleText;
  const char* line;
  std::vector<SignalsFieldRow> rows;
};

// The trailing blank belongs to the expected text, since captions are compared exactly. The ICG
// page does not use this constant; its rate caption is worded differently.
const char kSignalsTargetRate[] = "Analysis target sampling rate [Hz]: ";

// The table is built on the first call and then shared by the tests that walk it. It stores bare
// character pointers, which is fine here because they all refer to string literals or to the
// constant above, and those live as long as the program.
const std::vector<SignalsPeripheralPage>& signalsPeripheralPages() {
  static const std::vector<SignalsPeripheralPage> pages = {
      {6,
       "icgOptions",
       "gridLayout17",
       "label_23",
       ":/Resource/AnalysisType_ICG.png",
       "label_24",
       "ICG",
       "line_12",
       {{"label_48", "Batch mode ICG channel label:", "ICGDzDtChannelLabelEdit", false},
        {"label_49", "Batch mode ZO channel label:", "ICGZ0ChannelLabelEdit", false},
        {"label_50", "Analysis sampling rate:", "ICGAnalysisSamplingRateSpin", true}}},
      {7,
       "respOptions",
       "gridLayout18",
       "label_21",
       ":/Resource/AnalysisType_RESP.png",
       "label_22",
       "RESP",
       "line_11",
       {{"label_51", "Batch mode THORAX channel label:", "RESPThoraxChannelLabelEdit", false},
        {"label_52", "Batch mode ABDOMEN channel label:", "RESPAbdomenChannelLabelEdit", false},
        {"label_54", kSignalsTargetRate, "RESPAnalysisSamplingRateSpin", true}}},
      {8,
       "respcalOptions",
       "gridLayout19",
       "label_20",
       ":/Resource/AnalysisType_RESPCALIB.png",
       "label_19",
       "RESPCALIB",
       "line_10",
       {{"label_55", "Batch mode THORAX channel label:", "RESPCALIBThoraxChannelLabelEdit", false},
        {"label_56", "Batch mode ABDOMEN channel label:", "RESPCALIBAbdomenChannelLabelEdit",
         false},
        {"label_57", kSignalsTargetRate, "RESPCALIBAnalysisSamplingRateSpin", true}}},
      {9,
       "pulseOptions",
       "gridLayout20",
       "label_17",
       ":/Resource/AnalysisType_PULSE.png",
       "label_18",
       "PULSE",
       "line_9",
       {{"label_58", "Batch mode PULSE channel label:", "PULSEChannelLabelEdit", false},
        {"label_59", kSignalsTargetRate, "PULSEAnalysisSamplingRateSpin", true}}},
      {10,
       "bpOptions",
       "gridLayout21",
       "label_15",
       ":/Resource/AnalysisType_BP.png",
       "label_16",
       "BP",
       "line_8",
       {{"label_60", "Batch mode BP channel label:", "BPChannelLabelEdit", false},
        {"label_61", kSignalsTargetRate, "BPAnalysisSamplingRateSpin", true}}},
      {11,
       "co2Options",
       "gridLayout22",
       "label_14",
       ":/Resource/AnalysisType_CO2.png",
       "label_13",
       "CO2",
       "line_7",
       {{"label_62", "Batch mode CO2 channel label:", "CO2ChannelLabelEdit", false},
        {"label_63", kSignalsTargetRate, "CO2AnalysisSamplingRateSpin", true}}},
      {12,
       "accelOptions",
       "gridLayout23",
       "label_2",
       ":/Resource/AnalysisType_ACCEL.png",
       "label",
       "ACCEL",
       "line_2",
       {{"label_64", "Batch mode ACCEL channel label:", "ACCELChannelLabelEdit", false},
        {"label_65", kSignalsTargetRate, "ACCELAnalysisSamplingRateSpin", true}}},
  };
  return pages;
}

// A page's header: the section icon (no text), the title (the form's 9-point font, stretching)
// and the plain line in row 1 over every column.
void expectSignalsHeader(QGridLayout* grid, QLabel* icon, const char* pixmap, QLabel* title,
                         const char* titleText, QWidget* line, int columns) {
  // A fatal ASSERT in this helper returns from the helper only; the calling test carries on with
  // its next statement. The four null checks come first because every later line dereferences one
  // of these pointers.
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), icon);
  // The title is looked up in the last column: column 1 on the two-column pages, column 2 on the
  // spectral page. There the icon spans columns 0 and 1, and the lookup at (0, 0) still finds it
  // because itemAtPosition answers for any cell an item covers.
  EXPECT_EQ(grid->itemAtPosition(0, columns - 1)->widget(), title);
  EXPECT_TRUE(icon->text().isEmpty());
  // This check has to accompany the image comparison below. If the resource were missing, both
  // pixmaps would be null, their images would compare equal, and the comparison alone would pass.
  EXPECT_FALSE(icon->pixmap().isNull());
  EXPECT_EQ(icon->pixmap().toImage(), QPixmap(QLatin1String(pixmap)).toImage());
  EXPECT_EQ(title->text(), QLatin1String(titleText));
  EXPECT_EQ(title->sizePolicy().horizontalStretch(), 1);
  EXPECT_EQ(title->font().pointSize(), 9);
  auto* frame = qobject_cast<QFrame*>(line);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->frameShape(), QFrame::HLine);
  EXPECT_EQ(frame->frameShadow(), QFrame::Plain);
  // The start values match none of the expected ones, so a line that is not in the grid at all
  // fails the checks below instead of having uninitialised numbers compared.
  int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(grid->indexOf(line), &row, &column, &rowSpan, &columnSpan);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(columnSpan, columns);
}

TEST_F(SignalPagesForm, PeripheralPagesHoldTheirHeaderChannelLabelsAndRateInRowOrder) {
  for (const SignalsPeripheralPage& page : signalsPeripheralPages()) {
    SCOPED_TRACE(page.root);
    QWidget* root = named(page.root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ui.stackedWidget->indexOf(root), page.index);
    auto* grid = named<QGridLayout>(page.grid);
    // The named grid must be the page's own top-level layout, not merely some grid found somewhere
    // inside the page; the row and column numbers used below are relative to it.
    ASSERT_EQ(root->layout(), grid);
    expectSignalsHeader(grid, named<QLabel>(page.icon), page.pixmap, named<QLabel>(page.title),
                        page.titleText, named(page.line), 2);
    // Rows 0 and 1 hold the header and its line, so fields start at 2 and row ends up one past the
    // last field. ICG has three fields, which leaves row at 5: the spacer is expected at (5, 0)
    // and the grid must have 6 rows. PULSE has two fields, giving 4 and 5.
    int row = 2;
    for (const SignalsFieldRow& field : page.rows) {
      SCOPED_TRACE(field.field);
      const SignalsRowContent content = signalsRowAt(grid, row);
      // Fatal, because the next lines index both entries. A failure here ends the whole test, so
      // the pages after the failing one go unchecked in that run.
      ASSERT_EQ(content.widgets.size(), 2u);
      EXPECT_TRUE(content.spacerBetween); // the field keeps to the right
      auto* caption = named<QLabel>(field.caption);
      EXPECT_EQ(content.widgets[0], caption);
      EXPECT_EQ(content.widgets[1]->objectName(), QLatin1String(field.field));
      EXPECT_EQ(caption->text(), QString::fromUtf8(field.captionText));
      // The class name is compared exactly, so a subclass of either control would fail here, where
      // a qobject_cast would accept it.
      EXPECT_STREQ(content.widgets[1]->metaObject()->className(),
                   field.rate ? "QDoubleSpinBox" : "QLineEdit");
      for (QWidget* w : content.widgets) {
        EXPECT_EQ(w->font().family(), QStringLiteral("Lucida Grande"));
        EXPECT_EQ(w->font().pointSize(), 12);
        EXPECT_TRUE(w->isEnabled());
      }
      ++row;
    }
    // The vertical spacer closes the page right below the last field.
    QLayoutItem* last = grid->itemAtPosition(row, 0);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->spacerItem(), nullptr);
    EXPECT_TRUE(last->expandingDirections() & Qt::Vertical);
    // The spacer's row must be the last one of the grid; a field added underneath it would raise
    // the count and fail here even though the rows above still match.
    EXPECT_EQ(grid->rowCount(), row + 1);
  }
}

TEST_F(SignalPagesForm, PeripheralChannelLabelsAreEmptyAndGrowUpTo150Pixels) {
  // Two labels on the ICG and both respiration pages, one on the others.
  const std::map<std::string, int> labelsPerPage = {
      {"icgOptions", 2}, {"respOptions", 2}, {"respcalOptions", 2}, {"pulseOptions", 1},
      {"bpOptions", 1},  {"co2Options", 1},  {"accelOptions", 1}};
  for (const SignalsPeripheralPage& page : signalsPeripheralPages()) {
    SCOPED_TRACE(page.root);
    // Only direct children are counted because a QDoubleSpinBox contains a line edit of its own. A
    // recursive search would find three on the ICG page, its two channel labels and the editor
    // inside the rate box, and break the expected count of 2.
    const QList<QLineEdit*> edits =
        named(page.root)->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    // The map is keyed by std::string so that the lookup compares characters and not pointer
    // addresses. A page that is added to the table but not to this map makes at() throw, which
    // fails the test.
    EXPECT_EQ(edits.size(), labelsPerPage.at(page.root));
    for (const SignalsFieldRow& field : page.rows) {
      if (field.rate)
        continue;
      SCOPED_TRACE(field.field);
      auto* edit = named<QLineEdit>(field.field);
      ASSERT_NE(edit, nullptr);
      // Ties the two searches together: the edit found by name must be one of those counted above,
      // so the count cannot be met by other, unlisted edits while a listed one sits elsewhere.
      EXPECT_TRUE(edits.contains(edit));
      EXPECT_TRUE(edit->text().isEmpty());
      EXPECT_EQ(edit->maximumWidth(), 150);
      EXPECT_EQ(edit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
      EXPECT_EQ(edit->sizePolicy().horizontalStretch(), 1);
      EXPECT_EQ(edit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
  }
}

// Every sampling rate of these pages: whole numbers from 0 to 3000, starting at 0, stepping by 1.
TEST_F(SignalPagesForm, SamplingRatesHoldWholeNumbersFromZeroTo3000) {
  std::vector<const char*> rates;
  for (const SignalsPeripheralPage& page : signalsPeripheralPages())
    for (const SignalsFieldRow& field : page.rows)
      if (field.rate)
        rates.push_back(field.field);
  // Seven pages with one rate each. Checking the number keeps the loop below from passing merely
  // because the table yielded too few names.
  EXPECT_EQ(rates.size(), 7u);
  // The spectral page and the cross-spectral page have no entry in the peripheral table, so their
  // three rate boxes are added by name and held to the same limits, making ten in all.
  rates.insert(rates.end(), {"SPECTRAL_AnalysisSamplingRate", "CROSSSPECTRALSourceSignal1SRSpin",
                             "CROSSSPECTRALSourceSignal2SRSpin"});
  for (const char* name : rates) {
    SCOPED_TRACE(name);
    auto* spin = named<QDoubleSpinBox>(name);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->decimals(), 0);
    EXPECT_EQ(spin->minimum(), 0.0);
    EXPECT_EQ(spin->maximum(), 3000.0);
    EXPECT_EQ(spin->value(), 0.0);
    EXPECT_EQ(spin->singleStep(), 1.0);
    EXPECT_TRUE(spin->isAccelerated());
    EXPECT_EQ(spin->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_EQ(spin->font().pointSize(), 12);
    // From here each step starts from the value the previous one left. With no decimals 12.6 is
    // rounded to 13, and one step gives 14. 3000.4 becomes 3000, and a further step stays there,
    // which also shows that the box does not wrap round to 0. Finally -5 is raised to the minimum.
    spin->setValue(12.6); // no fractions
    EXPECT_EQ(spin->value(), 13.0);
    spin->stepBy(1);
    EXPECT_EQ(spin->value(), 14.0);
    spin->setValue(3000.4);
    EXPECT_EQ(spin->value(), 3000.0);
    spin->stepBy(1);
    EXPECT_EQ(spin->value(), 3000.0);
    spin->setValue(-5);
    EXPECT_EQ(spin->value(), 0.0);
  }
}

// ---------------------------------------------------------------------------------------------
// Header-only pages, and where every page of these sections stands in the stack.

TEST_F(SignalPagesForm, SpectralViewAndWaveletPagesSitAtTheirIndexesAroundTheAverageView) {
  // These indexes continue directly after the peripheral pages, which take 6 to 12. The average
  // view at 18 is checked for its position only; it has no entry in the table of header-only pages
  // below.
  const struct {
    int index;
    const char* root;
  } pages[] = {{13, "spectralOptions"}, {14, "crossspectralOptions"}, {15, "waveletOptions"},
               {16, "viewrawOptions"},  {17, "viewepochOptions"},     {18, "viewaverageOptions"},
               {19, "viewsqlOptions"},  {20, "viewwaveletOptions"}};
  for (const auto& page : pages) {
    // QStackedWidget returns null for an index beyond its pages, so this stops the test before the
    // object name is read.
    ASSERT_NE(ui.stackedWidget->widget(page.index), nullptr);
    EXPECT_EQ(ui.stackedWidget->widget(page.index)->objectName(), QLatin1String(page.root))
        << page.index;
  }
  EXPECT_EQ(ui.stackedWidget->widget(13), ui.spectralOptions);
  EXPECT_EQ(ui.stackedWidget->widget(14), ui.crossspectralOptions);
}

TEST_F(SignalPagesForm, HeaderOnlyPagesShowIconTitleLineAndNothingElse) {
  const struct {
    const char* root;
    const char* grid;
    const char* icon;
    const char* pixmap;
    const char* title;
    const char* titleText;
    const char* line;
  } pages[] = {
      {"waveletOptions", "gridLayout_71", "label_216", ":/Resource/AnalysisType_WAVE.png",
       "label_217", "WAVELET", "line_67"},
      {"viewrawOptions", "gridLayout25", "label_7", ":/Resource/AnalysisType_VIEWRAW.png",
       "label_8", "VIEWRAW", "line_4"},
      {"viewepochOptions", "gridLayout26", "label_10", ":/Resource/AnalysisType_VIEWEPOCH.png",
       "label_9", "VIEWEPOCH", "line_5"},
      {"viewsqlOptions", "gridLayout_46", "label_117", ":/Resource/AnalysisType_VIEWSQL.png",
       "label_101", "VIEWRESULTS", "line_57"},
      {"viewwaveletOptions", "gridLayout_72", "label_218", ":/Resource/AnalysisType_VIEWWAVE.png",
       "label_219", "VIEWWAVELET", "line_72"},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.root);
    QWidget* root = named(page.root);
    ASSERT_NE(root, nullptr);
    auto* grid = named<QGridLayout>(page.grid);
    ASSERT_EQ(root->layout(), grid);
    expectSignalsHeader(grid, named<QLabel>(page.icon), page.pixmap, named<QLabel>(page.title),
                        page.titleText, named(page.line), 2);
    // Four layout items: icon, title, line and the vertical spacer. The spacer is not a widget,
    // which is why the recursive widget search further down must find only three.
    ASSERT_EQ(grid->count(), 4);
    QLayoutItem* fill = grid->itemAtPosition(2, 0);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(fill->spacerItem(), nullptr);
    EXPECT_TRUE(fill->expandingDirections() & Qt::Vertical);
    EXPECT_EQ(root->findChildren<QWidget*>().size(), 3);
    EXPECT_EQ(root->font().pointSize(), 9);
  }
}

// ---------------------------------------------------------------------------------------------
// Spectral and cross-spectral pages.

TEST_F(SignalPagesForm, SpectralHeaderSpansThreeColumnsAndRowsFollowInOrder) {
  QGridLayout* grid = ui.gridLayout_66;
  ASSERT_EQ(ui.spectralOptions->layout(), grid);
  // The page is one column wider than the others, which is why the header helper is called with 3
  // and looks for the title in column 2 and for a line spanning three columns.
  EXPECT_EQ(grid->columnCount(), 3);
  expectSignalsHeader(grid, ui.label_4, ":/Resource/AnalysisType_SPECTRAL.png", ui.label_3,
                      "SPECTRAL", ui.line, 3);
  // The icon covers columns 0 and 1, the title stands in column 2.
  int row, column, rowSpan, columnSpan;
  // The helper only showed that the icon covers cell (0, 0); its width has to be read separately.
  // getItemPosition fills all four variables, and they are used again for the rows at the end of
  // this test.
  grid->getItemPosition(grid->indexOf(ui.label_4), &row, &column, &rowSpan, &columnSpan);
  EXPECT_EQ(columnSpan, 2);

  const struct {
    int row;
    const char* caption;
    const char* text;
    const char* field;
  } rows[] = {
      {2, "label_201", "Source analysis:", "SPECTRAL_SourceAnalysis"},
      {3, "label_66", "Source signal label:", "SPECTRAL_SourceSignalName"},
      {4, "label_215", "Source channel label: ", "SPECTRAL_SourceSignalChannelLabel"},
      {5, "label_67", "Analysis sampling rate  [Hz]:", "SPECTRAL_AnalysisSamplingRate"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.field);
    const SignalsRowContent content = signalsRowAt(grid, r.row);
    ASSERT_EQ(content.widgets.size(), 2u);
    EXPECT_TRUE(content.spacerBetween);
    EXPECT_EQ(content.widgets[0]->objectName(), QLatin1String(r.caption));
    EXPECT_EQ(qobject_cast<QLabel*>(content.widgets[0])->text(), QLatin1String(r.text));
    EXPECT_EQ(content.widgets[1]->objectName(), QLatin1String(r.field));
    for (QWidget* w : content.widgets)
      EXPECT_EQ(w->font().pointSize(), 12) << w->objectName().toStdString();
  }
  // signalsRowAt reports widgets only from a nested layout, so finding the check box this way also
  // shows that it sits in a row layout of its own. The group box and the tab widget in rows 7 and
  // 8 are placed in the grid directly and are read from their cells.
  const SignalsRowContent save = signalsRowAt(grid, 6);
  ASSERT_EQ(save.widgets.size(), 1u);
  EXPECT_EQ(save.widgets[0], ui.SPECTRAL_SaveImageFiles);
  EXPECT_EQ(grid->itemAtPosition(7, 0)->widget(), ui.groupBox_3);
  EXPECT_EQ(grid->itemAtPosition(8, 0)->widget(), ui.SPECTRALTabWidget);
  ASSERT_NE(grid->itemAtPosition(9, 0)->spacerItem(), nullptr);
  // The position is looked up through the layout item and not through a widget, because these rows
  // mix nested layouts (2 to 6), widgets (7 and 8) and a spacer (9). Each must cover all three
  // columns, or the fields would not line up under the full header.
  for (int r = 2; r <= 9; ++r) {
    grid->getItemPosition(grid->indexOf(grid->itemAtPosition(r, 0)), &row, &column, &rowSpan,
                          &columnSpan);
    EXPECT_EQ(columnSpan, 3) << r;
  }
}

TEST_F(SignalPagesForm, SpectralSourcesOfferTheEcgAndItsBeatIntervalsOnly) {
  const struct {
    QComboBox* combo;
    QStringList items;
    int current;
  } combos[] = {
      {ui.SPECTRAL_SourceAnalysis, {"ECG"}, 0},
      {ui.SPECTRAL_SourceSignalName, {"ECG_IBI"}, 0},
      {ui.SPECTRAL_SourceSignalChannelLabel, {}, -1},
  };
  // One loop covers the filled lists and the empty one. For the empty list the current index is
  // -1, and value(0) on an empty QStringList returns a default string instead of failing, which is
  // what currentText is compared with.
  for (const auto& c : combos) {
    SCOPED_TRACE(c.combo->objectName().toStdString());
    QStringList items;
    for (int i = 0; i < c.combo->count(); ++i)
      items << c.combo->itemText(i);
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(c.combo->currentIndex(), c.current);
    EXPECT_EQ(c.combo->currentText(), c.items.value(0));
    EXPECT_FALSE(c.combo->isEditable());
    EXPECT_TRUE(c.combo->isEnabled());
  }
  // The dialog writes the current texts; the channel label has none until it fills the list.
  EXPECT_TRUE(ui.SPECTRAL_SourceSignalChannelLabel->currentText().isEmpty());
  EXPECT_EQ(ui.SPECTRAL_SourceSignalName->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(ui.SPECTRAL_SourceSignalName->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(ui.SPECTRAL_SaveImageFiles->text(),
            QStringLiteral("save periodograms  as image files  "));
  EXPECT_FALSE(ui.SPECTRAL_SaveImageFiles->isChecked());
}

TEST_F(SignalPagesForm, SpectralTabsAreBandsWelchDetrendingAndMiscLast) {
  QTabWidget* tabs = ui.SPECTRALTabWidget;
  ASSERT_EQ(tabs->count(), 4);
  const std::vector<std::pair<QWidget*, const char*>> expected = {{ui.bandsTab, "Bands"},
                                                                  {ui.welchTab, "Welch"},
                                                                  {ui.detrendingTab, "Detrending"},
                                                                  {ui.tab_5, "Misc"}};
  // Page and caption are checked together by position, because the later removal addresses the
  // store by its index 3 and not by its name.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tabs->widget(i), expected[std::size_t(i)].first) << i;
    EXPECT_EQ(tabs->tabText(i), QLatin1String(expected[std::size_t(i)].second)) << i;
  }
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(tabs->font().pointSize(), 12);

  // The dialog takes the hidden store out; retranslating afterwards keeps the others' texts and
  // the store's fields live on with their texts.
  ui.SPECTRAL_HighPassNum->setText(QStringLiteral("1 -1"));
  // removeTab takes the page out of the tab widget without deleting it, so ui.tab_5 and its edits
  // remain valid. The store being last matters as well: the other three tabs keep indexes 0 to 2.
  tabs->removeTab(3);
  // Retranslating writes the form's texts again while one tab is gone. The caption checks below
  // would catch the removed tab's text landing on one of the remaining tabs.
  QVornaForms::retranslate(ui, &dialog);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Bands"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Welch"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("Detrending"));
  EXPECT_EQ(ui.SPECTRAL_HighPassNum->text(), QStringLiteral("1 -1"));
  EXPECT_TRUE(ui.tab_5->isAncestorOf(ui.SPECTRAL_HighPassNum));
}

TEST_F(SignalPagesForm, FrequencyBandsJoinEndToStartInThousandths) {
  const struct {
    QDoubleSpinBox* start;
    QDoubleSpinBox* end;
    QLabel* startCaption;
    const char* startText;
    QLabel* endCaption;
    double from;
    double to;
  } bands[] = {
      {ui.SPECTRAL_VLStartFreq, ui.SPECTRAL_VLEndFreq, ui.label_202, "Very low:  from [Hz]   ",
       ui.label_203, 0.025, 0.07},
      {ui.SPECTRAL_LStartFreq, ui.SPECTRAL_LEndFreq, ui.label_205, "Low:  from [Hz]   ",
       ui.label_206, 0.07, 0.14},
      {ui.SPECTRAL_HStartFreq, ui.SPECTRAL_HEndFreq, ui.label_207, "High:  from [Hz]   ",
       ui.label_213, 0.14, 0.5},
  };
  for (std::size_t i = 0; i < std::size(bands); ++i) {
    const auto& band = bands[i];
    SCOPED_TRACE(band.start->objectName().toStdString());
    EXPECT_DOUBLE_EQ(band.start->value(), band.from);
    EXPECT_DOUBLE_EQ(band.end->value(), band.to);
    EXPECT_EQ(band.startCaption->text(), QLatin1String(band.startText));
    EXPECT_EQ(band.endCaption->text(), QStringLiteral("   to [Hz]   "));
    // The last band has no successor to compare with. The others share their border exactly: very
    // low ends and low starts at 0.07, low ends and high starts at 0.14. Plain equality works
    // because both boxes hold the same number rounded to the same three decimals.
    if (i + 1 < std::size(bands)) {
      EXPECT_EQ(band.end->value(), bands[i + 1].start->value());
    }
    // Left to right in its row: caption, start, caption, end.
    const SignalsRowContent row = signalsRowAt(ui.gridLayout_62, int(i));
    // The position in the table doubles as the row in the tab's grid, so the entries must stay in
    // the order very low, low, high.
    EXPECT_EQ(row.widgets,
              (std::vector<QWidget*>{band.startCaption, band.start, band.endCaption, band.end}));
    for (QDoubleSpinBox* spin : {band.start, band.end}) {
      EXPECT_EQ(spin->decimals(), 3);
      EXPECT_EQ(spin->minimum(), 0.0);
      EXPECT_EQ(spin->maximum(), 10.0);
      EXPECT_DOUBLE_EQ(spin->singleStep(), 0.001);
      EXPECT_TRUE(spin->isAccelerated());
    }
  }
  QDoubleSpinBox* probe = ui.SPECTRAL_HEndFreq;
  // The C locale fixes the decimal point. Under a locale that writes a comma, cleanText below
  // would give 0,503 and the comparison would depend on the machine running the test.
  probe->setLocale(QLocale::c());
  // Three steps of 0.001 from the initial 0.5 give 0.503. The order matters, because the step
  // count is applied to the value the form set up; the setValue calls come afterwards.
  probe->stepBy(3);
  EXPECT_DOUBLE_EQ(probe->value(), 0.503);
  EXPECT_EQ(probe->cleanText(), QStringLiteral("0.503"));
  probe->setValue(0.12345); // kept to thousandths
  EXPECT_DOUBLE_EQ(probe->value(), 0.123);
  // Above the maximum of 10, so the value is cut to 10 and not refused.
  probe->setValue(12);
  EXPECT_EQ(probe->value(), 10.0);
}

TEST_F(SignalPagesForm, WelchWindowAndCustomOverlapStartAtSixtySeconds) {
  EXPECT_EQ(ui.label_214->text(), QStringLiteral("Welch window size [s]:  "));
  // Both boxes have the same limits and start value. The second one's object name says percent,
  // but the caption of its radio button gives the unit as seconds, and its range of 0 to 3000
  // matches the window size.
  for (QDoubleSpinBox* spin :
       {ui.SPECTRAL_WelchWindowSize, ui.SPECTRAL_WelchWindowCustomOverlapPercent}) {
    SCOPED_TRACE(spin->objectName().toStdString());
    EXPECT_EQ(spin->decimals(), 0);
    EXPECT_EQ(spin->minimum(), 0.0);
    EXPECT_EQ(spin->maximum(), 3000.0);
    EXPECT_EQ(spin->value(), 60.0);
    EXPECT_TRUE(spin->isAccelerated());
    spin->setValue(30.4); // no fractions
    EXPECT_EQ(spin->value(), 30.0);
  }
  EXPECT_TRUE(vornaTest::ownEnabled(ui.SPECTRAL_WelchWindowSize));
  // Only the custom overlap box starts disabled, in step with the radio buttons checked below,
  // where the default overlap is selected.
  EXPECT_FALSE(vornaTest::ownEnabled(ui.SPECTRAL_WelchWindowCustomOverlapPercent));
  EXPECT_EQ(ui.SPECTRAL_WelchWindowDefaultOverlap->text(),
            QStringLiteral("use default window overlap of 50% of the window size"));
  EXPECT_EQ(ui.SPECTRAL_WelchWindowCustomOverlap->text(),
            QStringLiteral("use custom window overlap [s]:   "));
  EXPECT_TRUE(ui.SPECTRAL_WelchWindowDefaultOverlap->isChecked());
  EXPECT_FALSE(ui.SPECTRAL_WelchWindowCustomOverlap->isChecked());
  // The custom overlap sits beside its radio.
  EXPECT_EQ(signalsRowAt(ui.gridLayout_65, 2).widgets,
            (std::vector<QWidget*>{ui.SPECTRAL_WelchWindowCustomOverlap,
                                   ui.SPECTRAL_WelchWindowCustomOverlapPercent}));
}

// The custom overlap radio enables its spin box and nothing else; the default radio, checked,
// turns it off again. Every other widget of the page keeps its own enabled state throughout.
TEST_F(SignalPagesForm, CustomOverlapRadioEnablesOnlyItsSpinBox) {
  QRadioButton* custom = ui.SPECTRAL_WelchWindowCustomOverlap;
  QRadioButton* standard = ui.SPECTRAL_WelchWindowDefaultOverlap;
  QDoubleSpinBox* overlap = ui.SPECTRAL_WelchWindowCustomOverlapPercent;
  // The search is recursive, so the list also holds the fields of the other tabs and the editors
  // inside the spin boxes. That includes the editor inside the overlap box itself, which is held
  // to its earlier own state even while the box is switched on.
  const QList<QWidget*> all = ui.spectralOptions->findChildren<QWidget*>();
  // The states are recorded before any radio is touched, with the default overlap still selected,
  // and serve as the reference in both rounds.
  std::map<QWidget*, bool> before;
  for (QWidget* w : all)
    before[w] = vornaTest::ownEnabled(w);

  // The second round starts from a state reached by switching back, not from the one setupUi left,
  // so it shows that the link keeps working after a full on and off cycle.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Checking one radio unchecks the other without a further call, since Qt makes radio buttons
    // with the same parent exclusive by default.
    custom->setChecked(true);
    EXPECT_FALSE(standard->isChecked());
    EXPECT_TRUE(overlap->isEnabled());
    for (QWidget* w : all) {
      if (w != overlap) {
        EXPECT_EQ(vornaTest::ownEnabled(w), before[w]) << w->objectName().toStdString();
      }
    }
    standard->setChecked(true);
    EXPECT_FALSE(custom->isChecked());
    EXPECT_FALSE(overlap->isEnabled());
    EXPECT_FALSE(vornaTest::ownEnabled(overlap));
  }
  // The two overlap radios share the tab and exclude each other only: the interval source
  // radios of the page do not move with them.
  EXPECT_EQ(custom->parentWidget(), ui.welchTab);
  EXPECT_EQ(standard->parentWidget(), ui.welchTab);
  // Leaves the custom overlap selected, the opposite of the initial state, before looking at the
  // interval source, so a link between the two pairs would have had its chance to act.
  custom->setChecked(true);
  EXPECT_TRUE(ui.SPECTRAL_TimingFiles->isChecked());
}

TEST_F(SignalPagesForm, IntervalSourceIsTimingFilesOrDatabaseWithATag) {
  QGroupBox* group = ui.groupBox_3;
  EXPECT_EQ(group->title(), QStringLiteral("use interval definitions from"));
  EXPECT_FALSE(group->isCheckable());
  EXPECT_TRUE(group->isEnabled());
  // The ampersand is part of the stored text and marks the keyboard mnemonic, here F for this
  // radio and T for the other. Dropping it from the form would fail this comparison.
  EXPECT_EQ(ui.SPECTRAL_TimingFiles->text(), QStringLiteral("timing &files"));
  EXPECT_EQ(ui.SPECTRAL_TimingMarkerTables->text(), QStringLiteral("&timing in database"));
  EXPECT_TRUE(ui.SPECTRAL_TimingFiles->isChecked());
  EXPECT_FALSE(ui.SPECTRAL_TimingMarkerTables->isChecked());
  EXPECT_EQ(ui.SPECTRAL_TimingFiles->parentWidget(), group);
  EXPECT_EQ(ui.SPECTRAL_TimingMarkerTables->parentWidget(), group);
  // Switches to the database and back, checking after each change that the partner is released
  // and, in between, that the overlap radios in the Welch tab do not react.
  ui.SPECTRAL_TimingMarkerTables->setChecked(true);
  EXPECT_FALSE(ui.SPECTRAL_TimingFiles->isChecked());
  EXPECT_TRUE(ui.SPECTRAL_WelchWindowDefaultOverlap->isChecked()); // another pair, untouched
  ui.SPECTRAL_TimingFiles->setChecked(true);
  EXPECT_FALSE(ui.SPECTRAL_TimingMarkerTables->isChecked());

  QLineEdit* tag = ui.SPECTRAL_TimingTag;
  EXPECT_TRUE(tag->text().isEmpty());
  EXPECT_EQ(tag->maximumWidth(), 150);
  EXPECT_EQ(tag->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_TRUE(group->isAncestorOf(tag));
  EXPECT_EQ(ui.label_204->text(), QStringLiteral("tag:   "));
  // The tag sits between two spacers, indented.
  QLayoutItem* cell = ui.gridLayout_61->itemAtPosition(2, 0);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->layout(), nullptr);
  // The layout is read item by item because signalsRowAt leaves out leading and trailing spacers,
  // and these two are the point of the check: spacer, caption, edit, spacer.
  ASSERT_EQ(cell->layout()->count(), 4);
  EXPECT_NE(cell->layout()->itemAt(0)->spacerItem(), nullptr);
  EXPECT_EQ(cell->layout()->itemAt(1)->widget(), ui.label_204);
  EXPECT_EQ(cell->layout()->itemAt(2)->widget(), tag);
  EXPECT_NE(cell->layout()->itemAt(3)->spacerItem(), nullptr);
  // The list type is spelled out because a group box pointer and a line edit pointer have no
  // common type that a plain braced list could deduce.
  for (QWidget* w : std::initializer_list<QWidget*>{group, tag}) {
    EXPECT_EQ(w->font().pointSize(), 12);
    EXPECT_EQ(w->font().weight(), QFont::Normal);
    EXPECT_TRUE(w->font().kerning());
  }
}

TEST_F(SignalPagesForm, DetrendingFilterSummarisesOneHighPassBehindItsGroup) {
  QGroupBox* group = ui.SPECTRAL_HighPassGroup;
  EXPECT_EQ(group->title(), QStringLiteral("detrend data using a highpass filter"));
  EXPECT_TRUE(group->isCheckable());
  EXPECT_FALSE(group->isChecked());
  EXPECT_EQ(group->font().pointSize(), 12);
  EXPECT_TRUE(ui.detrendingTab->isAncestorOf(group));

  // The cast both checks that the preview is the project's own label class and gives access to its
  // fallback text and image path, which a plain QLabel does not have.
  auto* graph = qobject_cast<QVornaWidgets::QVornaPixmapLabel*>(ui.SPECTRAL_HighPassResponseGraph);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->fallbackText(), QStringLiteral("not configured"));
  // The fallback text is stored, yet neither a path nor a visible text is set at this point: right
  // after setupUi the preview is blank and does not yet read as not configured.
  EXPECT_TRUE(graph->imagePath().isEmpty());
  EXPECT_TRUE(graph->text().isEmpty());
  EXPECT_EQ(graph->maximumSize(), QSize(100, 51));
  EXPECT_EQ(ui.SPECTRAL_HighPassConfigureButton->text(), QStringLiteral("configure"));
  // Preview above the button, without spacing, in column 0 over the four summary rows.
  EXPECT_EQ(ui._63->spacing(), 0);
  ASSERT_EQ(ui._63->count(), 2);
  EXPECT_EQ(ui._63->itemAt(0)->widget(), graph);
  EXPECT_EQ(ui._63->itemAt(1)->widget(), ui.SPECTRAL_HighPassConfigureButton);
  int row, column, rowSpan, columnSpan;
  ui._62->getItemPosition(ui._62->indexOf(ui._63), &row, &column, &rowSpan, &columnSpan);
  // Row 0, column 0, four rows high and one column wide. The height has to match the summary rows
  // 0 to 3 listed next; a fifth summary row would need a larger span here.
  EXPECT_EQ((std::vector<int>{row, column, rowSpan, columnSpan}), (std::vector<int>{0, 0, 4, 1}));

  // Type spans columns 1 to 4 of the first row. Below it each row has a pair: the left label
  // covers columns 1 and 2, the right one column 3 only. The labels named RPass and RStop show
  // APass and AStop, so the texts cannot be derived from the names.
  const struct {
    QLabel* label;
    const char* text;
    int row, column, columnSpan;
  } summaries[] = {
      {ui.SPECTRAL_HighPassType, "Type:", 0, 1, 4},
      {ui.SPECTRAL_HighPassOrder, "Order:", 1, 1, 2},
      {ui.SPECTRAL_HighPassAutoOrder, "Auto order:", 1, 3, 1},
      {ui.SPECTRAL_HighPassFPass, "FPass:", 2, 1, 2},
      {ui.SPECTRAL_HighPassRPass, "APass:", 2, 3, 1},
      {ui.SPECTRAL_HighPassFStop, "FStop:", 3, 1, 2},
      {ui.SPECTRAL_HighPassRStop, "AStop:", 3, 3, 1},
  };
  for (const auto& s : summaries) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(s.label->text(), QLatin1String(s.text));
    EXPECT_FALSE(vornaTest::ownEnabled(s.label));
    ui._62->getItemPosition(ui._62->indexOf(s.label), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ((std::vector<int>{row, column, columnSpan}),
              (std::vector<int>{s.row, s.column, s.columnSpan}));
    // The Type label spans the whole row and has no minimum width; the six paired labels are at
    // least 76 pixels wide, whichever column they stand in.
    EXPECT_EQ(s.label->minimumWidth(), s.label == ui.SPECTRAL_HighPassType ? 0 : 76);
    // The height limit and the fixed size policy are checked for the labels starting in column 1,
    // that is Type, Order, FPass and FStop; the right-hand labels are left out of this check.
    if (s.column == 1) {
      EXPECT_EQ(s.label->maximumHeight(), 22);
      EXPECT_EQ(s.label->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
      EXPECT_EQ(s.label->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
  }
  // Unchecked, the group disables preview and button; checked, it opens them, while the
  // summaries stay greyed.
  EXPECT_FALSE(graph->isEnabled());
  EXPECT_FALSE(ui.SPECTRAL_HighPassConfigureButton->isEnabled());
  // Checking a group box enables its children again, except those that were disabled in their own
  // right. The preview and the button were greyed by the group alone and come back, while the
  // summary labels were disabled individually and stay off.
  group->setChecked(true);
  EXPECT_TRUE(graph->isEnabled());
  EXPECT_TRUE(ui.SPECTRAL_HighPassConfigureButton->isEnabled());
  for (const auto& s : summaries)
    EXPECT_FALSE(s.label->isEnabled()) << s.text;
}

TEST_F(SignalPagesForm, HiddenFilterStoreKeepsFiveNarrowEmptyTexts) {
  const std::vector<std::vector<QLineEdit*>> rows = {
      {ui.SPECTRAL_HighPassNum, ui.SPECTRAL_HighPassTypeStr, ui.SPECTRAL_HighPassWn},
      {ui.SPECTRAL_HighPassDen, ui.SPECTRAL_HighPassShortTypeStr}};
  ASSERT_EQ(ui.tab_5->layout(), ui.gridLayout_63);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    const SignalsRowContent row = signalsRowAt(ui.gridLayout_63, int(r));
    // The edits are copied into a vector of QWidget pointers because vectors of different pointer
    // types cannot be compared. Order counts too: the edits must appear left to right as listed.
    EXPECT_EQ(row.widgets, std::vector<QWidget*>(rows[r].begin(), rows[r].end()));
    for (QLineEdit* edit : rows[r]) {
      EXPECT_EQ(edit->parentWidget(), ui.tab_5);
      EXPECT_TRUE(edit->text().isEmpty());
      EXPECT_EQ(edit->maximumWidth(), 60);
    }
  }
  // Three edits in the first row and two in the second make up everything on the tab; the
  // recursive count shows that there are no captions or wrapper widgets beside them.
  EXPECT_EQ(ui.tab_5->findChildren<QWidget*>().size(), 5);
}

TEST_F(SignalPagesForm, CrossSpectralPageHoldsTwoSourceSignalsWithTheirRates) {
  QGridLayout* grid = ui.gridLayout24;
  ASSERT_EQ(ui.crossspectralOptions->layout(), grid);
  expectSignalsHeader(grid, ui.label_6, ":/Resource/AnalysisType_CROSSSPECTRAL.png", ui.label_5,
                      "CROSSSPECTRAL", ui.line_3, 2);
  // The field is kept as a plain QWidget because the rows alternate between line edits and spin
  // boxes. The limits of the two spin boxes are covered by the sampling rate test, so only
  // placement, text and font are checked here.
  const struct {
    QLabel* caption;
    const char* text;
    QWidget* field;
  } rows[] = {
      {ui.label_68, "Source signal 1  label:", ui.CROSSSPECTRALSourceSignal1LabelEdit},
      {ui.label_69, "Analysis sampling rate:", ui.CROSSSPECTRALSourceSignal1SRSpin},
      {ui.label_70, "Source signal 2 label:", ui.CROSSSPECTRALSourceSignal2LabelEdit},
      {ui.label_71, "Analysis sampling rate:", ui.CROSSSPECTRALSourceSignal2SRSpin},
  };
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(rows[r].text);
    // Table entries 0 to 3 stand in grid rows 2 to 5, below the header and its line, which leaves
    // row 6 for the closing spacer.
    const SignalsRowContent content = signalsRowAt(grid, r + 2);
    EXPECT_EQ(content.widgets, (std::vector<QWidget*>{rows[r].caption, rows[r].field}));
    EXPECT_TRUE(content.spacerBetween);
    EXPECT_EQ(rows[r].caption->text(), QLatin1String(rows[r].text));
    EXPECT_EQ(rows[r].caption->font().pointSize(), 12);
    EXPECT_EQ(rows[r].field->font().pointSize(), 12);
  }
  ASSERT_NE(grid->itemAtPosition(6, 0), nullptr);
  EXPECT_NE(grid->itemAtPosition(6, 0)->spacerItem(), nullptr);
  for (QLineEdit* edit :
       {ui.CROSSSPECTRALSourceSignal1LabelEdit, ui.CROSSSPECTRALSourceSignal2LabelEdit}) {
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(edit->maximumWidth(), 150);
  }
  // The first grows up to its limit, the second keeps its natural width.
  EXPECT_EQ(ui.CROSSSPECTRALSourceSignal1LabelEdit->sizePolicy().horizontalPolicy(),
            QSizePolicy::Expanding);
  EXPECT_EQ(ui.CROSSSPECTRALSourceSignal2LabelEdit->sizePolicy().horizontalPolicy(),
            QSizePolicy::Fixed);
}

// The spectral page as a user sees it, each tab in turn (the hidden store taken out as the dialog
// does), with the detrending filter and the custom overlap in use: every control inside the
// dialog and of some size. The pictures are for looking at.
TEST_F(SignalPagesForm, SpectralPageScreenshots) {
  ui.stackedWidget->setCurrentWidget(ui.spectralOptions);
  // With the store gone the tab widget counts three tabs, so the loop below takes pictures 0 to 2
  // and never opens the store.
  ui.SPECTRALTabWidget->removeTab(3);
  // Both switches are set so that the pictures show the preview, the configure button and the
  // overlap box enabled; as the form starts, all three are greyed.
  ui.SPECTRAL_HighPassGroup->setChecked(true);
  ui.SPECTRAL_WelchWindowCustomOverlap->setChecked(true);
  dialog.show();
  // The sizes and positions checked below are meaningful only after the window has been shown and
  // laid out, so the test stops here if it never becomes exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QString folder = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots");
  // Creates missing parent folders as well and succeeds if the folder already exists. The result
  // is not looked at here; a folder that could not be created shows up as a failed save in the
  // loop.
  QDir().mkpath(folder);
  // The rectangle is in the stacked widget's own coordinates, starting at (0, 0). The positions
  // below are mapped into the same widget, so the two can be compared directly.
  const QRect inside = ui.stackedWidget->rect();
  for (int index = 0; index < ui.SPECTRALTabWidget->count(); ++index) {
    SCOPED_TRACE(index);
    ui.SPECTRALTabWidget->setCurrentIndex(index);
    // Lets the events posted by the tab change run before the picture is taken and the geometry is
    // read.
    QApplication::processEvents();
    const QImage picture = dialog.grab().toImage();
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/studyoptions_spectral_%1.png").arg(index)));
    EXPECT_GT(vornaTest::pictureLook(picture).dark, 1000);
    for (QWidget* w : ui.SPECTRALTabWidget->currentWidget()->findChildren<QWidget*>()) {
      // Hidden widgets have no meaningful place on the page. The editor inside a spin box is
      // skipped as well, since it is part of a control whose outer rectangle is already checked.
      if (!w->isVisible() || w->parentWidget()->inherits("QAbstractSpinBox"))
        continue;
      const QRect where(w->mapTo(ui.stackedWidget, QPoint(0, 0)), w->size());
      // The whole rectangle must lie inside, not just its corner, so a control that is cut off at
      // the right or bottom edge of the page fails.
      EXPECT_TRUE(inside.contains(where)) << w->objectName().toStdString();
      EXPECT_GT(w->width(), 0) << w->objectName().toStdString();
      EXPECT_GT(w->height(), 0) << w->objectName().toStdString();
    }
  }
  // One peripheral page is pictured as a sample. It is only saved, without the placement checks
  // the spectral tabs go through.
  ui.stackedWidget->setCurrentWidget(ui.icgOptions);
  QApplication::processEvents();
  ASSERT_TRUE(dialog.grab().save(folder + QStringLiteral("/studyoptions_icg.png")));
}

} // namespace

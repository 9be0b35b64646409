// The average view's axes look, driven through the study dialog's controls of a main window: the
// colour, line-menu, font, group-scaling, tick-location and arrow controls change the navigator
// and the dialog's values that the EEG view's panels draw with, and the legend page changes the
// 3D viewer's latency and caption texts. Choosers are answered by responders.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "docks/qvornanavigator.h"
#include "eegpanelfixture.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>

#include <functional>
#include <memory>
#include <optional>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;
using QVornaDockWidgets::QVornaNavigator;
using QVornaMainWindow::QVornaEEGViewAxes;

// The colour in the middle of a button's 16 x 16 swatch.
QColor axesSwatchColour(const QAbstractButton* button) {
  return button->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
}

// Answers colour and font choosers while it lives and records what they were opened with.
struct AxesLookChoosers {
  AxesLookChoosers() {
    previousColour = QVornaUi::setColorResponder([this](const QColor& initial, const QString&) {
      colourInitials.append(initial);
      return colourAnswer;
    });
    previousFont = QVornaUi::setFontResponder([this](const QFont& initial, const QString&) {
      fontInitials.append(initial);
      return fontAnswer;
    });
  }
  ~AxesLookChoosers() {
    QVornaUi::setColorResponder(previousColour);
    QVornaUi::setFontResponder(previousFont);
  }
  AxesLookChoosers(const AxesLookChoosers&) = delete;
  AxesLookChoosers& operator=(const AxesLookChoosers&) = delete;
  QColor colourAnswer;             // invalid: cancelled
  std::optional<QFont> fontAnswer; // nullopt: cancelled
  QList<QColor> colourInitials;
  QList<QFont> fontInitials;

private:
  QVornaUi::ColorResponder previousColour;
  QVornaUi::FontResponder previousFont;
};

// A font of a family no machine needs to have: only the requested family and size are compared.
QFont axesTestFont(int points) {
  QFont font(QStringLiteral("Vorna Test Sans"), points);
  font.setItalic(true);
  return font;
}

class StudyDialogAxesLook : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    ASSERT_TRUE(window->configureStudyDialog);
    ASSERT_TRUE(dialog().links.navigator);
    ASSERT_TRUE(dialog().links.eegView);
  }
  QVornaConfigureStudyDialog& dialog() { return *window->configureStudyDialog; }
  QVornaNavigator& navigator() { return *dialog().links.navigator; }
  QVornaMainWindow::QVornaEEGView& view() { return *dialog().links.eegView; }
  // The set-up the EEG view gives a group panel: the same pointers as its channel panels.
  QVornaMainWindow::QVornaEEGViewAxesSetup viewSetup() {
    if (view().groupCentres.isEmpty())
      view().groupCentres.append(QPointF(0.5, 0.5));
    return view().groupAxesSetup(0);
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
};

TEST_F(StudyDialogAxesLook, EachTickRowKeepsOneRadioAndThePanelsDrawTheTicksThere) {
  QVornaConfigureStudyDialog& d = dialog();
  // A 500 x 500 channel panel (samples 1 .. 501, amplitudes -10 .. 20, trigger at sample 101)
  // reading its tick locations through the pointers the EEG view binds.
  const QVornaMainWindow::QVornaEEGViewAxesSetup bound = viewSetup();
  ASSERT_EQ(bound.xTickLocation, &d.xTickLocation);
  ASSERT_EQ(bound.yTickLocation, &d.yTickLocation);
  vornaTest::EegPanelSettings settings;
  settings.addDataSet(1, 501);
  QVornaMainWindow::QVornaEEGViewAxesSetup s = settings.setup(QVornaEEGViewAxes::Channel);
  s.xTickLocation = bound.xTickLocation;
  s.yTickLocation = bound.yTickLocation;
  QVornaEEGViewAxes panel;
  panel.configure(s);
  panel.updateGeometry();
  const QColor tick = settings.tickPen.color();
  const double zero = -250 + 500.0 / 3.0; // amplitude 0
  // Ticks are 12 units long: the x ticks rise from the bottom edge or the zero line, or hang
  // from the top edge at x = -200; the y ticks reach in from the left edge, the trigger's
  // vertical (x = -150) or the right edge at the zero amplitude.
  const QPointF xTickAt[] = {{-200, -250 + 6}, {-200, zero + 6}, {-200, 250 - 6}};
  const QPointF yTickAt[] = {{-250 + 6, zero}, {-150 + 6, zero}, {250 - 6, zero}};
  QRadioButton* const yRow[] = {d.yTickLocationLeftRadio, d.yTickLocationTriggerRadio,
                                d.yTickLocationRightRadio};
  QRadioButton* const xRow[] = {d.xTickLocationBottomRadio, d.xTickLocationZeroLineRadio,
                                d.xTickLocationTopRadio};
  struct Click {
    bool yRow;
    int location;
  };
  // Away from the start values and back again, in both rows.
  for (const Click c : {Click{true, 2}, Click{false, 1}, Click{true, 1}, Click{false, 2},
                        Click{true, 0}, Click{false, 0}}) {
    SCOPED_TRACE(testing::Message() << (c.yRow ? "y " : "x ") << c.location);
    const int otherBefore = c.yRow ? d.xTickLocation : d.yTickLocation;
    const int refreshes = view().refreshes;
    (c.yRow ? yRow : xRow)[c.location]->click();
    QRadioButton* const* row = c.yRow ? yRow : xRow;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(row[i]->isChecked(), i == c.location) << i;
    EXPECT_EQ(c.yRow ? d.yTickLocation : d.xTickLocation, c.location);
    EXPECT_EQ(c.yRow ? d.xTickLocation : d.yTickLocation, otherBefore);
    EXPECT_EQ(view().refreshes, refreshes + 1);

    vornaTest::CanvasImage canvas;
    if (c.yRow)
      panel.paintYTicks(&canvas.painter);
    else
      panel.paintXTicks(&canvas.painter);
    const QPointF* at = c.yRow ? yTickAt : xTickAt;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(canvas.around(at[i].x(), at[i].y(), tick, 0), i == c.location) << i;
  }
}

TEST_F(StudyDialogAxesLook, ArrowTypesZeroToThreeAreStoredOthersKeptAndTheViewRepaintsAlways) {
  QVornaConfigureStudyDialog& d = dialog();
  const QVornaMainWindow::QVornaEEGViewAxesSetup bound = viewSetup();
  EXPECT_EQ(bound.yArrowType, &d.yAxisArrowType);
  EXPECT_EQ(bound.xArrowType, &d.xAxisArrowType);
  struct Step {
    QComboBox* combo;
    int index;
    int expectedY;
    int expectedX;
  };
  const Step steps[] = {
      {d.XAxisLineEndArrowCombo, 3, 0, 3}, // "both"
      {d.XAxisLineEndArrowCombo, 9, 0, 3}, // no such entry: kept
      {d.YAxisLineEndArrowCombo, 2, 2, 3}, {d.YAxisLineEndArrowCombo, -1, 2, 3},
      {d.YAxisLineEndArrowCombo, 4, 2, 3}, {d.YAxisLineEndArrowCombo, 0, 0, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.combo->objectName().toStdString() << " " << step.index);
    const int refreshes = view().refreshes;
    Q_EMIT step.combo->activated(step.index);
    EXPECT_EQ(d.yAxisArrowType, step.expectedY);
    EXPECT_EQ(d.xAxisArrowType, step.expectedX);
    EXPECT_EQ(view().refreshes, refreshes + 1);
  }
}

TEST_F(StudyDialogAxesLook, ChosenFontsGoToTheNavigatorWithTheirPointSizesAndShowOnTheButtons) {
  QVornaConfigureStudyDialog& d = dialog();
  QVornaNavigator& n = navigator();
  const QVornaMainWindow::QVornaEEGViewAxesSetup bound = viewSetup();
  EXPECT_EQ(bound.tickLabelFont, n.AxesTickCaptionFont.get());
  EXPECT_EQ(bound.labelFont, n.AxesTitleFont.get());
  struct Row {
    QPushButton* button;
    QFont* held;
    int* points;
  };
  for (const Row& r :
       {Row{d.tickcaptionFontComboBox, n.AxesTickCaptionFont.get(), &n.tickCaptionFontSize},
        Row{d.axesTitleFontComboBox, n.AxesTitleFont.get(), &n.titleFontSize}}) {
    SCOPED_TRACE(r.button->objectName().toStdString());
    const QFont before = *r.held;
    const int pointsBefore = *r.points;
    AxesLookChoosers choosers;
    // Cancelled: nothing changes, nothing is repainted.
    int refreshes = view().refreshes;
    r.button->click();
    ASSERT_EQ(choosers.fontInitials.size(), 1);
    EXPECT_EQ(choosers.fontInitials[0].family(), before.family());
    EXPECT_EQ(choosers.fontInitials[0].pointSize(), before.pointSize());
    EXPECT_EQ(r.held->family(), before.family());
    EXPECT_EQ(*r.points, pointsBefore);
    EXPECT_EQ(view().refreshes, refreshes);

    choosers.fontAnswer = axesTestFont(11);
    r.button->click();
    EXPECT_EQ(r.held->family(), QStringLiteral("Vorna Test Sans"));
    EXPECT_EQ(r.held->pointSize(), 11);
    EXPECT_TRUE(r.held->italic());
    EXPECT_EQ(*r.points, 11);
    EXPECT_EQ(r.button->font().family(), QStringLiteral("Vorna Test Sans"));
    EXPECT_EQ(r.button->font().pointSize(), 11);
    EXPECT_EQ(view().refreshes, refreshes + 1);
  }
}

TEST_F(StudyDialogAxesLook, EachColourButtonOpensOnItsColourAndSetsItWhereThePanelsDrawWithIt) {
  QVornaConfigureStudyDialog& d = dialog();
  QVornaNavigator& n = navigator();
  const QVornaMainWindow::QVornaEEGViewAxesSetup bound = viewSetup();
  // What the panels draw each element with, through the set-up's pointers.
  struct Element {
    QToolButton* button;
    std::function<QColor()> drawn;
  };
  const Element elements[] = {
      {d.axesBackGroundColorButton, [&] { return bound.backgroundBrush->color(); }},
      {d.axesBaselineColorButton, [&] { return bound.baselineBrush->color(); }},
      {d.axesFrameLinerColorButton, [&] { return bound.framePen->color(); }},
      {d.axesAxesLineColorButton, [&] { return bound.axisPen->color(); }},
      {d.axesTickColorButton, [&] { return bound.tickPen->color(); }},
      {d.axesTriggerLinerColorButton, [&] { return bound.triggerPen->color(); }},
      {d.axesCursorLinerColorButton, [&] { return bound.cursorPen->color(); }},
      {d.axesGridLineColorButton, [&] { return bound.gridPen->color(); }},
      {d.axesTitleFontColorButton, [&] { return bound.channelLabelPen->color(); }},
      {d.axesTickCaptionFontColorButton, [&] { return bound.tickLabelPen->color(); }},
  };
  for (std::size_t i = 0; i < std::size(elements); ++i) {
    const Element& e = elements[i];
    SCOPED_TRACE(e.button->objectName().toStdString());
    const QColor before = e.drawn();
    AxesLookChoosers choosers;
    const int refreshes = view().refreshes;
    e.button->click(); // cancelled
    ASSERT_EQ(choosers.colourInitials.size(), 1);
    EXPECT_EQ(choosers.colourInitials[0], before);
    EXPECT_EQ(e.drawn(), before);
    EXPECT_EQ(view().refreshes, refreshes);

    const QColor chosen(10 + int(i) * 20, 200 - int(i) * 15, 33);
    choosers.colourAnswer = chosen;
    e.button->click();
    EXPECT_EQ(e.drawn(), chosen);
    EXPECT_EQ(axesSwatchColour(e.button), chosen);
    EXPECT_EQ(view().refreshes, refreshes + 1);
  }
  // The held colours follow their brushes and text pens; the others are left as they were.
  EXPECT_EQ(*n.AxesBackGroundColor, bound.backgroundBrush->color());
  EXPECT_EQ(*n.AxesTitleFontColor, bound.channelLabelPen->color());
  EXPECT_EQ(*n.AxesTickCaptionFontColor, bound.tickLabelPen->color());
  EXPECT_NE(bound.tickPen->color(), bound.tickLabelPen->color());
  EXPECT_NE(bound.framePen->color(), bound.channelLabelPen->color());
}

TEST_F(StudyDialogAxesLook, LineMenuEntriesSetTheWidthOrStyleOfTheLineTheirButtonServes) {
  QVornaConfigureStudyDialog& d = dialog();
  QVornaNavigator& n = navigator();
  QAction* const widths[] = {d.actionLineWidth1, d.actionLineWidth2, d.actionLineWidth3,
                             d.actionLineWidth4, d.actionLineWidth5, d.actionLineWidth6,
                             d.actionLineWidth7};
  QAction* const styles[] = {d.actionLineStyle1, d.actionLineStyle2, d.actionLineStyle3,
                             d.actionLineStyle4, d.actionLineStyle5};
  struct Line {
    QToolButton* widthButton;
    QToolButton* styleButton;
    const char* key;
    QPen* pen;
  };
  const Line lines[] = {
      {d.axesFrameLineWidthButton, d.axesFrameLineStyleButton, "Frame", n.AxesFramePen.get()},
      {d.axesAxesLineWidthButton, d.axesAxesLineStyleButton, "Zero", n.AxesAxesPen.get()},
      {d.axesTickLineWidthButton, d.axesTickLineStyleButton, "Tick", n.AxesTickPen.get()},
      {d.axesTriggerLineWidthButton, d.axesTriggerLineStyleButton, "Trigger",
       n.AxesTriggerPen.get()},
      {d.axesGridLineWidthButton, d.axesGridLineStyleButton, "Grid", n.AxesGridPen.get()},
      {d.axesCursorLineWidthButton, d.axesCursorLineStyleButton, "Cursor", n.AxesCursorPen.get()},
  };
  const Qt::PenStyle penStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                    Qt::DashDotDotLine};
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const Line& line = lines[i];
    SCOPED_TRACE(line.key);
    // A different entry for each line, so that a choice landing on the wrong pen shows.
    const int width = 2 + int(i);
    const int style = 1 + int(i + 1) % 5;
    std::vector<std::pair<int, Qt::PenStyle>> others;
    for (const Line& other : lines)
      others.emplace_back(other.pen->width(), other.pen->style());

    line.widthButton->click();
    EXPECT_TRUE(d.lineWidthMenu->isVisible());
    EXPECT_EQ(d.lineMenuSettingKey, QLatin1String(line.key) + "LineWidth");
    EXPECT_EQ(d.lineMenuButton, line.widthButton);
    // An entry of the other menu does not apply to a width.
    styles[2]->trigger();
    EXPECT_EQ(line.pen->style(), others[i].second);
    int refreshes = view().refreshes;
    widths[width - 1]->trigger();
    d.lineWidthMenu->hide();
    EXPECT_EQ(line.pen->width(), width);
    EXPECT_TRUE(line.pen->isCosmetic());
    EXPECT_EQ(line.widthButton->icon().cacheKey(), widths[width - 1]->icon().cacheKey());
    EXPECT_EQ(view().refreshes, refreshes + 1);

    line.styleButton->click();
    EXPECT_TRUE(d.lineStyleMenu->isVisible());
    EXPECT_EQ(d.lineMenuSettingKey, QLatin1String(line.key) + "LineStyle");
    refreshes = view().refreshes;
    styles[style - 1]->trigger();
    d.lineStyleMenu->hide();
    EXPECT_EQ(line.pen->style(), penStyles[style - 1]);
    EXPECT_EQ(line.pen->width(), width);
    EXPECT_EQ(line.styleButton->icon().cacheKey(), styles[style - 1]->icon().cacheKey());
    EXPECT_EQ(view().refreshes, refreshes + 1);
    for (std::size_t j = 0; j < std::size(lines); ++j)
      if (j != i) {
        EXPECT_EQ(lines[j].pen->width(), others[j].first) << lines[j].key;
        EXPECT_EQ(lines[j].pen->style(), others[j].second) << lines[j].key;
      }
  }
  // The navigator takes only its own keys, case and all.
  const QPen grid = *n.AxesGridPen;
  for (const char* key : {"gridLineWidth", "GridWidth", "GridLineStyle", "LineWidth", ""})
    n.setAxesLineWidth(6, QLatin1String(key));
  for (const char* key : {"GridLinestyle", "GridLineWidth", "Grid"})
    n.setAxesLineStyle(int(Qt::DotLine), QLatin1String(key));
  EXPECT_EQ(*n.AxesGridPen, grid);
}

TEST_F(StudyDialogAxesLook, GroupScalingGoesToTheNavigatorWhereTheGroupPanelsReadIt) {
  QVornaConfigureStudyDialog& d = dialog();
  EXPECT_EQ(viewSetup().groupScale, &navigator().viewScaleFactor);
  const int refreshes = view().refreshes;
  d.groupAxesScalingSpin->setValue(d.groupAxesScalingSpin->minimum() + 1.0);
  EXPECT_DOUBLE_EQ(navigator().viewScaleFactor, d.groupAxesScalingSpin->value());
  EXPECT_EQ(view().refreshes, refreshes + 1);
}

TEST_F(StudyDialogAxesLook, LegendFontsAndColoursReachTheViewersLatencyAndCaptionTexts) {
  QVornaConfigureStudyDialog& d = dialog();
  QVornaDockWidgets::QVornaGLViewer* viewer = d.links.glViewer.data();
  ASSERT_TRUE(viewer);
  struct Row {
    QPushButton* fontButton;
    QToolButton* colourButton;
    QFont* font;
    QPen* pen;
    QFont* otherFont;
    QPen* otherPen;
  };
  const Row rows[] = {
      {d.latencyFontButton, d.latencyFontColorButton, &viewer->m_latencyFont, &viewer->m_latencyPen,
       &viewer->m_legendCaptionFont, &viewer->m_legendCaptionPen},
      {d.colorbarCaptionsFontButton, d.colorbarCaptionsFontColorButton,
       &viewer->m_legendCaptionFont, &viewer->m_legendCaptionPen, &viewer->m_latencyFont,
       &viewer->m_latencyPen},
  };
  int points = 13;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fontButton->objectName().toStdString());
    const QFont otherFont = *r.otherFont;
    const QColor otherColour = r.otherPen->color();
    AxesLookChoosers choosers;
    const QFont before = *r.font;
    const QColor colourBefore = r.pen->color();
    r.fontButton->click(); // cancelled
    r.colourButton->click();
    EXPECT_EQ(r.font->family(), before.family());
    EXPECT_EQ(r.pen->color(), colourBefore);
    ASSERT_EQ(choosers.fontInitials.size(), 1);
    EXPECT_EQ(choosers.fontInitials[0].pointSize(), before.pointSize());
    ASSERT_EQ(choosers.colourInitials.size(), 1);
    EXPECT_EQ(choosers.colourInitials[0], colourBefore);

    choosers.fontAnswer = axesTestFont(++points);
    choosers.colourAnswer = QColor(10 * points, 40, 90);
    r.fontButton->click();
    r.colourButton->click();
    EXPECT_EQ(r.font->family(), QStringLiteral("Vorna Test Sans"));
    EXPECT_EQ(r.font->pointSize(), points);
    EXPECT_EQ(r.fontButton->font().pointSize(), points);
    EXPECT_EQ(r.pen->color(), choosers.colourAnswer);
    EXPECT_EQ(axesSwatchColour(r.colourButton), choosers.colourAnswer);
    EXPECT_EQ(r.otherFont->family(), otherFont.family());
    EXPECT_EQ(r.otherPen->color(), otherColour);
  }
}

// The main window may hold no navigator, EEG view or viewer: the slots leave that part out and
// ask for nothing they could not store; the dialog's own values still follow.
TEST_F(StudyDialogAxesLook, WithoutTheComponentsTheSlotsAskNothingAndKeepTheirOwnValues) {
  QVornaConfigureStudyDialog& d = dialog();
  QVornaNavigator& n = navigator();
  d.links = {};
  AxesLookChoosers choosers;
  choosers.colourAnswer = QColor(1, 2, 3);
  choosers.fontAnswer = axesTestFont(11);
  const QFont captionFont = *n.AxesTickCaptionFont;
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           d.axesBackGroundColorButton, d.axesGridLineColorButton, d.axesTickCaptionFontColorButton,
           d.tickcaptionFontComboBox, d.axesTitleFontComboBox, d.latencyFontButton,
           d.latencyFontColorButton, d.colorbarCaptionsFontButton,
           d.colorbarCaptionsFontColorButton})
    button->click();
  EXPECT_TRUE(choosers.colourInitials.isEmpty());
  EXPECT_TRUE(choosers.fontInitials.isEmpty());
  EXPECT_EQ(n.AxesTickCaptionFont->pointSize(), captionFont.pointSize());

  const int gridWidth = n.AxesGridPen->width();
  d.axesGridLineWidthButton->click();
  d.actionLineWidth5->trigger();
  d.lineWidthMenu->hide();
  EXPECT_EQ(n.AxesGridPen->width(), gridWidth);
  const double scale = n.viewScaleFactor;
  d.groupAxesScalingSpin->setValue(d.groupAxesScalingSpin->minimum() + 2.0);
  EXPECT_EQ(n.viewScaleFactor, scale);

  d.yTickLocationRightRadio->click();
  d.xTickLocationTopRadio->click();
  Q_EMIT d.YAxisLineEndArrowCombo->activated(1);
  EXPECT_EQ(d.yTickLocation, 2);
  EXPECT_EQ(d.xTickLocation, 2);
  EXPECT_EQ(d.yAxisArrowType, 1);
  EXPECT_TRUE(d.yTickLocationRightRadio->isChecked());
  EXPECT_FALSE(d.yTickLocationLeftRadio->isChecked());
}

} // namespace

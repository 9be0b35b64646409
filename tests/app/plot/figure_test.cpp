// The plot area and the figure window: the grid of subplots, the background of a render, the
// axes list after clearing and deleting, the format switches, the window's place and the export
// as SVG or bitmap.
#include "plotaxes.h"
#include "plotpicture.h"

#include "mainwindow/vornaresources.h"
#include "plot/qvornafigure.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QToolBar>

namespace {

using QVornaPlot::QVornaAxes;
using QVornaPlot::QVornaFigure;
using QVornaPlot::QVornaFigurePlotArea;
using vornaTest::countColour;
using vornaTest::PlotPicture;

// Needed because a braced list alone carries no type; the call turns {1, 2, 3} into the Vector_d
// of three values that plot and setXTickLabels are given.
Vector_d column(std::initializer_list<double> values) { return Vector_d(values); }

// The application has to exist before the first widget, so it is asked for ahead of the figure.
// The caller owns the figure, and the size is left as the constructor sets it: the export tests
// rely on that being 400 x 200.
std::unique_ptr<QVornaFigure> figureWithLine() {
  vornaTest::application();
  initVornaResources();
  auto figure = std::make_unique<QVornaFigure>();
  QVornaAxes* axes = figure->addAxes();
  // Later tests depend on these values: the red is what the bitmap test counts, and the range 1 to
  // 3 in both directions gives the tick labels the SVG test looks for.
  axes->plot(column({1, 2, 3}), column({2, 1, 3}), Qt::red, 1, 0, false, 0, 5, Qt::red, false,
             QString());
  axes->setTitle(QStringLiteral("Reaction times"));
  axes->setXLabel(QStringLiteral("Trial"));
  axes->setYLabel(QStringLiteral("Latency [ms]"));
  return figure;
}

// Margins are distances from the four edges of the area, so a cell's width is the area's width
// less left and right: 600 - 60 - 331 = 209 for the first cell and 600 - 291 - 100 = 209 for the
// one beside it.
TEST(PlotArea, SubplotsLaidOutByMarginsRowByRow) {
  vornaTest::application();
  QVornaFigurePlotArea area;
  area.resize(600, 400);
  // The list runs along a row before going down: index 1 is the upper right cell, index 2 the
  // lower left. The area must have its size first, as the margins expected below hold for 600 x
  // 400.
  const QList<QVornaAxes*> grid = area.subplots(2, 2);
  ASSERT_EQ(grid.size(), 4);
  EXPECT_EQ(grid, area.axes);
  // Order in each row is left, top, right, bottom. The cells are 209 x 152 pixels, with a gap of
  // 291 - 269 = 22 between columns and 208 - 192 = 16 between rows.
  const float expected[4][4] = {
      {60, 40, 331, 208}, {291, 40, 100, 208}, {60, 208, 331, 40}, {291, 208, 100, 40}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const QVornaAxes::Margins& m = grid.at(k)->margins;
    EXPECT_EQ(grid.at(k)->relativePosition, 0);
    // Comparing whole arrays reports all four margins in one failure. The floats are compared
    // exactly, so the layout has to come out at whole pixels.
    EXPECT_EQ((std::array{m.left, m.top, m.right, m.bottom}),
              (std::array{expected[k][0], expected[k][1], expected[k][2], expected[k][3]}));
  }
  // A new grid replaces the old axes; no rows means no axes.
  EXPECT_TRUE(area.subplots(0, 2).isEmpty());
  EXPECT_TRUE(area.axes.isEmpty());
}

// The area's own fill is what is checked here, apart from anything the axes paint over it.
TEST(PlotArea, RenderStartsFromTheBackgroundColourOrClear) {
  vornaTest::application();
  QVornaFigurePlotArea area;
  area.resize(100, 80);
  // The axes' background is hidden so that the pixel in the middle shows the area's fill and not
  // the axes' own.
  area.addAxes()->setHideBackground(1);
  area.render();
  // No colour set: clear, never left-over memory.
  EXPECT_EQ(area.image.pixelColor(2, 2).alpha(), 0);
  EXPECT_EQ(area.image.pixelColor(50, 40).alpha(), 0);
  area.setBackgroundColor(Qt::white);
  EXPECT_EQ(area.image.pixelColor(2, 2).alpha(), 0); // takes effect at the next render
  area.render();
  EXPECT_EQ(area.image.pixelColor(2, 2), QColor(Qt::white));
  EXPECT_EQ(area.image.size(), QSize(100, 80));
  // Drawing switched off: the image is only filled.
  area.renderEnabled = false;
  // With the frame switched on there is something to draw, so a count of all 8000 pixels as white
  // shows that renderEnabled kept the axes out.
  area.axes.first()->setHideFrame(0);
  area.render();
  EXPECT_EQ(countColour(area.image, area.image.rect(), Qt::white), 100 * 80);
}

// An area with a background is drawn whole on screen: before its first picture (a dialog shows
// before its first design is drawn) and after it grew without a new picture yet.
TEST(PlotArea, TheWholeAreaIsPaintedBeforeAndAfterItsPictureFollows) {
  vornaTest::application();
  QVornaFigurePlotArea area;
  // Without this the resize could render by itself, and neither state wanted here would exist: no
  // picture at all, or a 120 x 90 picture in a 200 x 150 area.
  area.reRenderOnResize = false;
  area.setBackgroundColor(Qt::white);
  area.resize(120, 90);
  // A failed ASSERT leaves only this lambda, so the other state is still checked; the trace says
  // which of the two failed.
  const auto whole = [&area](const char* when) {
    SCOPED_TRACE(when);
    const QImage shown = area.grab().toImage();
    // A grab is measured in device pixels, the area in logical ones: at ratio 2 an area of 120 x
    // 90 gives an image of 240 x 180.
    ASSERT_EQ(shown.size(), area.size() * shown.devicePixelRatio());
    // No axes were added, so every pixel has to be the background.
    EXPECT_EQ(countColour(shown, shown.rect(), Qt::white), shown.width() * shown.height());
  };
  whole("no picture yet");
  area.render();
  area.resize(200, 150);
  whole("grown, the picture not yet");
}

TEST(PlotArea, AxesLeaveTheListByRemoveClearOrDeletion) {
  vornaTest::application();
  QVornaFigurePlotArea area;
  QVornaAxes* first = area.addAxes();
  area.clearAxes();
  EXPECT_TRUE(area.axes.isEmpty());
  (void)first;
  // Cleared once, the area still removes axes on request.
  QVornaAxes* kept = area.addAxes();
  QVornaAxes* removed = area.addAxes();
  // Removing hands the axes back without deleting it: the pointer is still valid below, and the
  // caller has to delete it.
  area.removeAxes(removed);
  EXPECT_EQ(area.axes, QList<QVornaAxes*>{kept});
  delete removed; // no longer the area's
  // An axes deleted by someone else does not stay listed to be painted.
  delete kept;
  EXPECT_TRUE(area.axes.isEmpty());
  // Rendering walks the list of axes, so a deleted one still listed would be used here after its
  // end.
  area.render();
}

TEST(PlotArea, AxesChangedRendersAgain) {
  PlotPicture p;
  p.bareAxes();
  p.manualLimits(0, 1, 0, 1);
  p.render();
  p.axes->plot(column({0, 1}), column({0, 1}), Qt::red, 1, 0, false, 0, 1, Qt::red, false,
               QString());
  EXPECT_EQ(countColour(p.area->image, p.area->image.rect(), Qt::red), 0); // configuring only
  // Nothing runs the event loop between the signal and the check, so the render has to happen
  // within the emit; a queued one would come too late.
  Q_EMIT p.axes->axesChanged();
  EXPECT_GT(countColour(p.area->image, p.area->image.rect(), Qt::red), 0);
}

// The line spans 0 to 10, so the automatic x range is at least 10 wide and a smaller span
// afterwards can only come from the zoom.
TEST(PlotArea, WheelZoomShowsAtOnce) {
  PlotPicture p;
  p.bareAxes();
  p.axes->zoomMode = 1;
  p.axes->plot(column({0, 10}), column({0, 10}), Qt::red, 1, 0, false, 0, 1, Qt::red, false,
               QString());
  // The copy keeps the old pixels: QImage shares its data until one side is painted on, then
  // detaches.
  const QImage before = p.render();
  const QPointF inside(200, 100);
  QWheelEvent wheel = vornaTest::wheelAt(inside, 120);
  // sendEvent delivers at once and does not take ownership, which is why the event can live on the
  // stack and the results can be read on the next line.
  QCoreApplication::sendEvent(p.area.get(), &wheel);
  EXPECT_LT(p.axes->xScale.max - p.axes->xScale.min, 10);
  EXPECT_NE(p.area->image, before);
}

// Only the upper area gets the wheel event; the lower one has to follow in its limits and in its
// picture, without an event or a render call of its own.
TEST(PlotArea, WheelZoomShowsOnTheAreasOfLinkedAxesToo) {
  PlotPicture top;
  PlotPicture bottom;
  for (PlotPicture* p : {&top, &bottom}) {
    p->axes->zoomMode = 1;
    p->axes->plot(column({0, 10}), column({0, 10}), Qt::red, 1, 0, false, 0, 1, Qt::red, false,
                  QString());
    p->render();
  }
  // Linked after both pictures are rendered, and from one side only: the zoom has to travel from
  // the axes that holds the link to the one added.
  top.axes->addLinkedAxes(bottom.axes);
  const QImage before = bottom.area->image;
  QWheelEvent wheel = vornaTest::wheelAt(QPointF(200, 100), 120);
  QCoreApplication::sendEvent(top.area.get(), &wheel);
  EXPECT_EQ(bottom.axes->xScale.max, top.axes->xScale.max);
  EXPECT_NE(bottom.area->image, before);
}

// The line asks for a legend entry as well, so hiding the data is put to the test with more than
// the bare curve.
TEST(PlotArea, EveryHideFlagSetDrawsNothing) {
  PlotPicture p;
  p.bareAxes();
  // Pointers to members let one loop set the four int flags.
  for (int QVornaAxes::*flag : {&QVornaAxes::hideBackground, &QVornaAxes::hideGrid,
                                &QVornaAxes::hideFrame, &QVornaAxes::hideData})
    p.axes->*flag = 1;
  p.axes->plot(column({0, 1}), column({0, 1}), Qt::red, 1, 0, true, 5, 2, Qt::red, true,
               QStringLiteral("line"));
  const QImage& image = p.render();
  // 400 * 200 = 80000 pixels, the whole image, so a single stray pixel fails the test.
  EXPECT_EQ(countColour(image, image.rect(), Qt::white), 400 * 200);
  EXPECT_FALSE(p.axes->ticksDirty); // the ticks and layout were still brought up to date
  EXPECT_DOUBLE_EQ(p.axes->rect.width(), 280);
}

// The switches read the other way round from the flags: a checked action means hide flag 0, an
// unchecked one 1.
TEST(Figure, FormatSwitchesSetEveryAxesAndShowAtOnce) {
  auto figure = figureWithLine();
  figure->plotArea->resize(600, 400); // room for the x label below the rectangle
  // A second axes shows that a switch reaches the whole list and not just the first entry.
  QVornaAxes* second = figure->addAxes();
  // Pairs each action with the flag it drives. The loop leaves each switch off, so the elements
  // disappear one after another, and each must still change the picture when its turn comes.
  const struct Case {
    QAction* action;
    int QVornaAxes::*flag;
  } cases[] = {
      {figure->actionBackground, &QVornaAxes::hideBackground},
      {figure->actionFrame, &QVornaAxes::hideFrame},
      {figure->actionXTick, &QVornaAxes::hideXTicks},
      {figure->actionYTick, &QVornaAxes::hideYTicks},
      {figure->actionGrid, &QVornaAxes::hideGrid},
      {figure->actionXTickLabel, &QVornaAxes::hideXTickLabels},
      {figure->actionYTickLabel, &QVornaAxes::hideYTickLabels},
      {figure->actionYLabel, &QVornaAxes::hideYLabel},
      {figure->actionXLabel, &QVornaAxes::hideXLabel},
      {figure->actionTitle, &QVornaAxes::hideTitle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action->objectName().toStdString());
    c.action->setChecked(true);
    EXPECT_EQ(figure->plotArea->axes.first()->*c.flag, 0);
    EXPECT_EQ(second->*c.flag, 0);
    // Rendered explicitly because setChecked emits nothing when the action is checked already; the
    // copy taken next is then surely the picture with the element on.
    figure->plotArea->render();
    const QImage shown = figure->plotArea->image;
    c.action->setChecked(false);
    EXPECT_EQ(second->*c.flag, 1);
    // The picture changed with the switch, without waiting for a resize.
    EXPECT_NE(figure->plotArea->image, shown);
  }
  // The actions follow the first axes' flags.
  figure->plotArea->axes.first()->hideGrid = 0;
  figure->plotArea->axes.first()->hideTitle = 1;
  // Flags written directly do not reach the actions until this call. The grid is the telling case:
  // the loop left its action unchecked, and it must now become checked.
  figure->updateFormatActions();
  EXPECT_TRUE(figure->actionGrid->isChecked());
  EXPECT_FALSE(figure->actionTitle->isChecked());
  EXPECT_FALSE(figure->actionXTick->isChecked());
}

TEST(Figure, FormAndPlace) {
  vornaTest::application();
  initVornaResources();
  QVornaFigure parentless;
  EXPECT_EQ(parentless.geometry(), QRect(0, 0, 400, 200));
  EXPECT_EQ(parentless.plotArea->size(), QSize(400, 200));
  EXPECT_EQ(parentless.centralWidget(), parentless.plotArea);
  EXPECT_EQ(parentless.windowTitle(), QStringLiteral("VORNA (Qt version)"));
  QWidget owner;
  owner.setGeometry(120, 80, 640, 480);
  // The owner deletes the child, being its QObject parent, so there is no delete here.
  auto* child = new QVornaFigure(&owner);
  // The place comes from the owner's top left corner, 120, 80, but the size stays the figure's own
  // 400 x 200 and not the owner's 640 x 480.
  EXPECT_EQ(child->geometry(), QRect(120, 80, 400, 200));
  // A widget with a parent is normally embedded in it; the figure has to ask for a window of its
  // own.
  EXPECT_TRUE(child->isWindow());
  // The toolbar's switches in their order, each with a picture.
  QStringList names;
  for (QAction* action : parentless.toolBar->actions()) {
    names << action->objectName();
    EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    EXPECT_TRUE(action->isCheckable());
  }
  // The exact list also rules out separators, which would add an empty name, and shows that the
  // close action is not on the toolbar.
  EXPECT_EQ(names, (QStringList{"actionBackground", "actionFrame", "actionGrid", "actionYTick",
                                "actionYTickLabel", "actionXTick", "actionXTickLabel",
                                "actionXLabel", "actionYLabel", "actionTitle"}));
  EXPECT_EQ(parentless.actionClose->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
  // Shown first, since a window never shown is invisible anyway and the check after closing would
  // prove nothing.
  parentless.show();
  parentless.actionClose->trigger();
  EXPECT_FALSE(parentless.isVisible());
}

// Each test gets a fresh fixture and with it an empty folder, which QTemporaryDir removes with its
// files at the end. Tests can therefore reuse file names.
class FigureExport : public testing::Test {
protected:
  // A fatal failure in SetUp keeps the test body from running without a folder.
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
  QTemporaryDir folder;
};

TEST_F(FigureExport, SvgHoldsTheTextsOfTheFigure) {
  auto figure = figureWithLine();
  ASSERT_TRUE(figure->save(path("figure.svg"), QStringLiteral("SVG")));
  QFile file(path("figure.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(file.readAll());
  // The brackets around the words match the whole text of an element: ">1.2<" is not found in a
  // label such as 1.25.
  for (const char* text :
       {"<title>Barplot</title>", "<desc>Anova barplot created by VORNA (Qt version)</desc>",
        ">Reaction times<", ">Trial<", ">Latency [ms]<", ">1.2<", ">2.8<"})
    EXPECT_TRUE(svg.contains(QString::fromUtf8(text))) << text;
  // The drawing's coordinates are the window's pixels, 400 x 200.
  EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 400 200\"")));
}

TEST_F(FigureExport, YTickLabelsWithoutRoundingResidue) {
  // 0..1 in steps of 0.2: 3 x 0.2 is 0.6000000000000001, labelled "0.6".
  auto figure = figureWithLine();
  QVornaAxes* axes = figure->plotArea->axes.first();
  axes->setYLim(0, 1);
  // The manual flag makes the limits set above hold; otherwise the range would follow the data, 1
  // to 3.
  axes->setYLimManual(1);
  axes->setXLim(0, 4);
  axes->setXLimManual(1);
  ASSERT_TRUE(figure->save(path("ticks.svg"), QStringLiteral("SVG")));
  QFile file(path("ticks.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(file.readAll());
  for (const char* text : {">0<", ">0.2<", ">0.4<", ">0.6<", ">0.8<", ">1<", ">4<"})
    EXPECT_TRUE(svg.contains(QString::fromUtf8(text))) << text;
  // Catches the unrounded number wherever it appears in the file, not just as a label of its own.
  EXPECT_FALSE(svg.contains(QStringLiteral("0.6000")));
}

TEST_F(FigureExport, RightAxisLabelsAndCustomXLabels) {
  auto figure = figureWithLine();
  QVornaAxes* axes = figure->plotArea->axes.first();
  // The closing 2 puts the line on the right-hand y axis, where its values 10 to 90 fit the limits
  // 0 to 100 set below.
  QVornaPlot::QVornaAxesLine right(column({1, 3}), column({10, 90}), Qt::blue, 1, 0, false, 0, 1,
                                   Qt::blue, false, QString(), 2);
  axes->addLine(right);
  axes->setY2Label(QStringLiteral("Heart rate"));
  axes->setY2Lim(0, 100);
  axes->setY2LimManual(1);
  // Left and right ranges are kept far apart so that a label tells its axis: 0.4 can only be a
  // left one, 20 or 60 only a right one.
  axes->setYLim(0, 1);
  axes->setYLimManual(1);
  axes->setXLim(0, 4);
  axes->setXLimManual(1);
  axes->setXTickLabels(column({1, 2, 3}), {"A", "B", "C"});
  ASSERT_TRUE(figure->save(path("right.svg"), QStringLiteral("SVG")));
  QFile file(path("right.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(file.readAll());
  // Right labels 0..100 in steps of 20 beside left ones of 0..1; the custom labels replace the
  // automatic x labels.
  for (const char* text : {">20<", ">60<", ">100<", ">Heart rate<", ">A<", ">B<", ">C<", ">0.4<"})
    EXPECT_TRUE(svg.contains(QString::fromUtf8(text))) << text;
  // Neither y axis has a tick at 2.5, so finding it would mean that automatic x labels were still
  // drawn beside A, B and C.
  EXPECT_FALSE(svg.contains(QStringLiteral(">2.5<")));
}

TEST_F(FigureExport, BitmapsReadBackAtTheWindowSize) {
  auto figure = figureWithLine();
  for (const char* format : {"PNG", "JPG"}) {
    SCOPED_TRACE(format);
    // Only the ending is lowered, since toLower binds to the format alone; the folder's path keeps
    // its case.
    const QString file = path("figure.") + QString::fromLatin1(format).toLower();
    ASSERT_TRUE(figure->save(file, QString::fromLatin1(format)));
    const QImage image(file);
    ASSERT_EQ(image.size(), QSize(400, 200));
    // Counts clearly red pixels: white gives a difference of 0, pure red 255. The margin of 80
    // leaves room for smoothed edges and for the colour shifts of JPG.
    EXPECT_GT(vornaTest::countPixels(image, image.rect(),
                                     [](QColor c) { return c.red() - c.green() > 80; }),
              20);
    EXPECT_EQ(image.pixelColor(5, 5).lightness(), 255); // white around the axes
    // Mostly white: compressed, a small part of its pixels' bytes.
    if (QByteArray(format) == "PNG") {
      // For 400 x 200 pixels the limit is 80000 * 3 / 10 = 24000 bytes, a tenth of the size at
      // three bytes a pixel.
      EXPECT_LT(QFileInfo(file).size(), qint64(image.width()) * image.height() * 3 / 10);
    }
  }
}

// The format name is matched by case: "SVG" takes the figure's own vector export, "svg" does not.
TEST_F(FigureExport, LowerCaseSvgIsABitmapFormatName) {
  auto figure = figureWithLine();
  const bool written = figure->save(path("lower.svg"), QStringLiteral("svg"));
  // Handed to the image writers, which write SVG only where a plugin offers it.
  EXPECT_EQ(written, QImageWriter::supportedImageFormats().contains("svg"));
  QFile file(path("lower.svg"));
  // Where no plugin writes SVG there may be no file at all, which is as good a result; if one
  // exists, it must lack the title the vector export writes.
  if (file.open(QIODevice::ReadOnly)) {
    EXPECT_FALSE(file.readAll().contains("<title>Barplot</title>"));
  }
}

TEST_F(FigureExport, AFileThatCannotBeWrittenIsReported) {
  auto figure = figureWithLine();
  // Covers the vector export and the image writers alike, as each has to notice the missing folder
  // itself.
  for (const char* format : {"SVG", "PNG", "JPG"}) {
    SCOPED_TRACE(format);
    EXPECT_FALSE(figure->save(path("missing/folder/figure"), QString::fromLatin1(format)));
  }
  // The folder exists here, so the refusal comes from the unknown format and not from the path.
  EXPECT_FALSE(figure->save(path("figure.xyz"), QStringLiteral("NOSUCHFORMAT")));
}

} // namespace

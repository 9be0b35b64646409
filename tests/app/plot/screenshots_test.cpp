// One exported figure per kind of plot, written as PNG beside the build's other screenshots and
// checked for what a user would see: drawn content, the given colours, white around the axes.
#include "plotpicture.h"

#include "mainwindow/vornaresources.h"
#include "plot/qvornafigure.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

namespace {

using QVornaPlot::QVornaAxes;
using QVornaPlot::QVornaFigure;

Vector_d column(std::initializer_list<double> values) { return Vector_d(values); }

// One picture to export: fill draws on fresh axes, and name becomes both the file name and the
// trace shown with a failure. An empty colour list skips the colour check, so the picture is then
// judged by its drawn pixels and its white margins alone.
struct Shot {
  const char* name;
  std::function<void(QVornaAxes*)> fill;
  QList<QColor> colours; // each must show
};

TEST(PlotScreenshots, OneFigurePerKindOfPlot) {
  vornaTest::application();
  initVornaResources();
  const QColor orange(230, 120, 0);
  const QColor teal(0, 140, 140);
  const QColor violet(120, 40, 200);
  const Shot shots[] = {
      {"plot-lines",
       [&](QVornaAxes* a) {
         // regspace includes both ends, so 0 to 10 gives 11 positions and must be matched by 11
         // values.
         a->plot(arma::regspace<Vector_d>(0, 10), column({1, 3, 2, 5, 4, 6, 5, 8, 7, 9, 8}), orange,
                 1, 2, true, 1, 1, orange, true, QStringLiteral("condition A"));
         a->plot(arma::regspace<Vector_d>(0, 10), column({2, 2, 3, 3, 4, 3, 4, 5, 4, 5, 6}), teal,
                 1, 2, true, 5, 1, teal, true, QStringLiteral("condition B"));
         a->setHideLegend(0);
         a->setLegendLocation(4);
         a->setLegendWidth(60);
         a->setTitle(QStringLiteral("Lines with markers"));
         a->setXLabel(QStringLiteral("Trial"));
         a->setYLabel(QStringLiteral("Amplitude"));
       },
       {orange, teal}},
      {"plot-bars",
       [&](QVornaAxes* a) {
         // The last two columns are the ends of the error bars on the value axis, not their
         // lengths: 1.5 and 2.5 enclose the first height, 2.
         a->bar(column({2, 3, 5}), {"a", "b", "c"}, {orange, teal, violet}, column({1.5, 2.2, 4.1}),
                column({2.5, 3.8, 5.9}));
         a->setTitle(QStringLiteral("Bars with error bars"));
       },
       {orange, teal, violet}},
      {"plot-grouped-bars",
       [&](QVornaAxes* a) {
         // Rows are the groups and columns the bars within a group: two rows for pre and post,
         // three columns for low, mid and high, with one colour per column.
         Matrix_d heights = {{2, 3, 4}, {3, 1, 2}};
         a->groupedBar(heights, {"pre", "post"}, {"low", "mid", "high"}, {orange, teal, violet},
                       heights - 0.4, heights + 0.4);
         a->setTitle(QStringLiteral("Grouped bars"));
       },
       {orange, teal, violet}},
      {"plot-barxy",
       [&](QVornaAxes* a) {
         // No colour is passed here, so this entry has none to look for. The height -2 puts one
         // bar below zero.
         a->barXY(column({10, 20, 30}), column({4, -2, 3}), 5);
         a->setTitle(QStringLiteral("Bars at positions"));
       },
       {}},
      {"plot-texts",
       [&](QVornaAxes* a) {
         a->plot(column({0, 10}), column({0, 10}), violet, 1, 0, false, 0, 1, violet, false,
                 QString());
         QVornaPlot::QVornaAxesText note(2, 7, QStringLiteral("R peak"));
         // The line is violet and the second text is given no colour, so the orange expected below
         // has to come from this note.
         note.colour = orange;
         QFont font = note.font;
         font.setPointSize(14);
         note.font = font;
         a->addText(note);
         a->text(6, 2, QStringLiteral("baseline"));
         a->setTitle(QStringLiteral("Texts"));
       },
       {orange, violet}},
  };
  ASSERT_TRUE(QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL)));
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    QVornaFigure figure;
    figure.setGeometry(0, 0, 600, 400);
    // This figure is not shown, so its plot area is sized by hand. The saved picture must have the
    // same 600 x 400 pixels, which lets axes coordinates serve as pixel coordinates below.
    figure.plotArea->resize(600, 400);
    QVornaAxes* axes = figure.addAxes();
    axes->setHideGrid(0);
    axes->setHideFrame(0);
    shot.fill(axes);
    const QString file = QDir(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL))
                             .filePath(QLatin1String(shot.name) + ".png");
    ASSERT_TRUE(figure.save(file, QStringLiteral("PNG")));
    // Read back from disk, so the checks see what was really written. A file that cannot be
    // decoded gives a null image of size 0 x 0 and stops at the size check.
    const QImage image(file);
    ASSERT_EQ(image.size(), QSize(600, 400));
    const QRect inner = axes->rect.toRect();
    EXPECT_GT(vornaTest::countPixels(image, inner, [](QColor c) { return c != Qt::white; }), 200);
    // The area is widened by two pixels on each side so that ink lying on the border of the axes
    // counts too.
    for (const QColor& colour : shot.colours)
      EXPECT_GT(vornaTest::countColour(image, inner.adjusted(-2, -2, 2, 2), colour), 10)
          << colour.name().toStdString();
    // White around the axes: the corners of the figure and the band right of the rectangle.
    for (const QPoint corner : {QPoint(2, 2), QPoint(597, 2), QPoint(2, 397), QPoint(597, 397)})
      EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white));
    // QRect::right() is the last column inside the rectangle, so the band starts ten pixels past
    // it, clear of the frame, and covers 40 x 60 pixels.
    EXPECT_EQ(vornaTest::countPixels(image, QRect(inner.right() + 10, inner.top(), 40, 60),
                                     [](QColor c) { return c != Qt::white; }),
              0);
  }
  // The window itself, toolbar and all, as a user sees it.
  QVornaFigure window;
  QVornaAxes* axes = window.addAxes();
  shots[0].fill(axes);
  window.resize(600, 400);
  window.show();
  Q_EMIT axes->axesChanged();
  const QImage grabbed = window.grab().toImage();
  ASSERT_TRUE(grabbed.save(QDir(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL))
                               .filePath(QStringLiteral("plot-window.png"))));
  EXPECT_GT(vornaTest::countColour(grabbed, grabbed.rect(), orange), 10);
  // The grab covers the whole window, where the plot area need not start at the origin, so the
  // point is translated into window coordinates before its pixel is read.
  const QPoint corner = window.plotArea->mapTo(&window, QPoint(3, 3));
  EXPECT_EQ(grabbed.pixelColor(corner), QColor(Qt::white));
}

} // namespace

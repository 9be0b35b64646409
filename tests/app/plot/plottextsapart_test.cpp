// No text of the program's painted plots drawn over another: the tick labels, the axis titles,
// the title, the legend's names and the category names of the 2D graphics, and those of the
// dialogs' plot areas (the filter design's responses), each stand apart from the others and
// inside the plot area, at pixel ratio 1 and, in a test process of its own, 2.
#include "drawntexts.h"
#include "plotpicture.h"
#include "textsapart.h"

#include "childrun.h"
#include "dialogs/qvornafiltconfigdialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace plotTextsApart {

using QVornaPlot::QVornaAxes;
using QVornaPlot::QVornaFigurePlotArea;

// The texts the area paints, in its logical pixels, each with the area as its room.
std::vector<vornaTest::TextItem> paintedTexts(QVornaFigurePlotArea& area) {
  const int ratio = std::max(1, static_cast<int>(std::lround(area.devicePixelRatioF())));
  if (std::getenv("VORNA_TEST_PLOT_SCREEN")) {
    EXPECT_EQ(ratio, 2);
  }
  vornaTest::TextRecordingDevice device(area.width(), area.height(), ratio);
  area.render(&device, true);
  const QRectF room(QPointF(0, 0), QSizeF(area.size()));
  std::vector<vornaTest::TextItem> items;
  for (const vornaTest::DrawnText& t : device.texts())
    if (!t.text.trimmed().isEmpty()) {
      const QRectF box(t.box.topLeft() / ratio, t.box.size() / ratio);
      items.push_back({t.text, box, room, {}, false, {}, t.upright});
    }
  return items;
}

QString faultsOf(QVornaFigurePlotArea& area) {
  return vornaTest::textFaults(paintedTexts(area)).mid(0, 8).join(QLatin1Char('\n'));
}

Vector_d column(std::initializer_list<double> values) { return Vector_d(values); }

void line(QVornaAxes& a, double x0, double x1, double y0, double y1, bool legend = false,
          const QString& name = {}) {
  a.plot(Vector_d{x0, x1}, Vector_d{y0, y1}, Qt::red, 1, 0, false, 0, 1, Qt::red, legend, name);
}

struct PlotCase {
  const char* name;
  std::function<void(QVornaAxes&)> draw;
};

// Every kind of 2D graphic the program draws, with its titles, at a figure's size and at the
// size of a dialog's small plot.
TEST(PlotTextsApart, EveryKindOfGraphicAtEverySize) {
  vornaTest::application();
  const PlotCase cases[] = {
      {"lines with a legend and titles",
       [](QVornaAxes& a) {
         line(a, 0, 10, 1, 9, true, QStringLiteral("condition A"));
         line(a, 0, 10, 2, 6, true, QStringLiteral("condition B"));
         a.setHideLegend(0);
         a.setLegendLocation(4);
         a.setTitle(QStringLiteral("Lines with markers"));
         a.setXLabel(QStringLiteral("Trial"));
         a.setYLabel(QStringLiteral("Amplitude"));
       }},
      {"latencies about a trigger",
       [](QVornaAxes& a) {
         line(a, -150.4, 699.2, -9, 9);
         a.setXLabel(QStringLiteral("time [ms]"));
         a.setYLabel(QStringLiteral("potential [µV]"));
       }},
      {"small values",
       [](QVornaAxes& a) {
         line(a, -0.1504, 0.6992, -0.004, 0.0025);
         a.setXLabel(QStringLiteral("time [s]"));
         a.setYLabel(QStringLiteral("potential [V]"));
       }},
      {"large values",
       [](QVornaAxes& a) {
         line(a, 1e5, 4e5, -2e6, 7e6);
         a.setXLabel(QStringLiteral("samples"));
         a.setYLabel(QStringLiteral("power"));
       }},
      {"both y axes",
       [](QVornaAxes& a) {
         line(a, 0, 4, 0, 1);
         a.addLine(QVornaPlot::QVornaAxesLine(Vector_d{1, 3}, Vector_d{10, 90}, Qt::blue, 1, 0,
                                              false, 0, 1, Qt::blue, false, QString(), 2));
         a.setXLabel(QStringLiteral("frequency [Hz]"));
         a.setYLabel(QStringLiteral("magnitude [dB]"));
         a.setY2Label(QStringLiteral("phase [rad]"));
       }},
      {"bars with error bars",
       [](QVornaAxes& a) {
         a.bar(column({2, 3, 5}), {"left", "middle", "right"}, {}, column({1.5, 2.2, 4.1}),
               column({2.5, 3.8, 5.9}));
         a.setTitle(QStringLiteral("Bars with error bars"));
       }},
      {"grouped bars",
       [](QVornaAxes& a) {
         Matrix_d heights = {{2, 3, 4}, {3, 1, 2}};
         a.groupedBar(heights, {"pre", "post"}, {"low", "mid", "high"}, {}, heights - 0.4,
                      heights + 0.4);
         a.setHideLegend(0);
         a.setTitle(QStringLiteral("Grouped bars"));
       }},
  };
  for (const QSize size : {QSize(600, 400), QSize(300, 200)})
    for (const PlotCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
      vornaTest::PlotPicture p(size.width(), size.height());
      p.axes->setHideGrid(0);
      p.axes->setHideFrame(0);
      c.draw(*p.axes);
      p.area->show();
      const QString faults = faultsOf(*p.area);
      EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
    }
}

// The filter design dialog's three plots (magnitude and phase, impulse response, group delay)
// for the designs a study asks for, at the dialog's first size.
TEST(PlotTextsApart, TheFilterDesignsResponsePlots) {
  vornaTest::application();
  QVornaDialogs::QVornaFiltConfigDialog dialog;
  dialog.show();
  struct Design {
    const char* type;
    double rate;
    Vector_d edges;
    Vector_d ripples;
    int order;
    const char* family;
  };
  const Design designs[] = {
      {"LowPass", 500, {30, 40}, {3, 40}, 4, "butterworth (IIR)"},
      {"BandPass", 512, {0.05, 0.1, 45, 47}, {25, 3, 25}, 250, "hamming (FIR)"},
      {"BandStop", 2048, {48, 49.5, 50.5, 52}, {3, 45, 3}, 6, "elliptic (IIR)"},
  };
  for (const Design& d : designs) {
    SCOPED_TRACE(d.type);
    dialog.prepareRun(QString::fromLatin1(d.type), d.rate, d.edges, d.ripples, d.order, false,
                      QString::fromLatin1(d.family));
    dialog.updateAxes();
    for (QVornaFigurePlotArea* area :
         {dialog.ui.magPhasePlotArea, dialog.ui.impulsePlotArea, dialog.ui.delayPlotArea}) {
      SCOPED_TRACE(area->objectName().toStdString());
      // Each on its tab, as the user shows it.
      dialog.ui.filterResponseTabWidget->setCurrentWidget(area->parentWidget());
      QCoreApplication::processEvents();
      ASSERT_GT(area->width(), 50);
      ASSERT_GT(area->height(), 50);
      const QString faults = faultsOf(*area);
      EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
    }
  }
}

// The same at twice the density, in a test process of its own: the ratio is read when the
// application starts.
TEST(PlotTextsApartScreens, AtTwiceTheDensity) {
  if (std::getenv("VORNA_TEST_PLOT_SCREEN"))
    GTEST_SKIP() << "run at one ratio already";
  vornaTest::application();
  const vornaTest::ChildRun run = vornaTest::runTestsAsChild(
      QStringLiteral("PlotTextsApart.*"),
      {{QStringLiteral("VORNA_TEST_PLOT_SCREEN"), "2"}, {QStringLiteral("QT_SCALE_FACTOR"), "2"}});
  vornaTest::expectChildPassed(run, "[  PASSED  ] 2 tests", 4000);
}

} // namespace plotTextsApart

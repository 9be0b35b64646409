// The labels of the 2D graphics as a user reads them: every number under the x axis and beside
// the y axes stands at the place of the value it gives, and every category name under the bar
// it names, over a table of ranges (latencies about a trigger, tiny and huge values, both y
// axes, bars).
#include "drawntexts.h"
#include "plotpicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using QVornaPlot::QVornaAxes;
using vornaTest::DrawnText;
using vornaTest::PlotPicture;

// The four limits are applied after draw has run, and x0 and x1 also bound the numbers accepted
// under the x axis.
struct LabelCase {
  const char* name;
  double x0, x1, y0, y1;
  std::function<void(QVornaAxes&)> draw;
  QStringList names; // category names under the bars at 1, 2, ...
};

TEST(AxesLabels, EveryNumberAndNameStandsAtWhatItGives) {
  // The returned function copies the four values, because it is stored in the table and called
  // after this one has returned.
  const auto line = [](double x0, double x1, double y0, double y1) {
    return [=](QVornaAxes& a) {
      a.plot(Vector_d{x0, x1}, Vector_d{y0, y1}, Qt::red, 1, 0, false, 0, 1, Qt::red, false,
             QString());
    };
  };
  const LabelCase cases[] = {
      {"0 to 6", 0, 6, 0, 6, line(0, 6, 0, 6), {}},
      {"latencies about a trigger", -150.4, 699.2, -9, 9, line(-150.4, 699.2, -9, 9), {}},
      {"milliseconds as seconds",
       -0.1504,
       0.6992,
       -0.004,
       0.0025,
       line(-0.1504, 0.6992, -0.004, 0.0025),
       {}},
      {"large values", 1e5, 4e5, -2e6, 7e6, line(1e5, 4e5, -2e6, 7e6), {}},
      {"both y axes",
       0,
       4,
       0,
       1,
       [](QVornaAxes& a) {
         a.plot(Vector_d{0, 4}, Vector_d{0, 1}, Qt::red, 1, 0, false, 0, 1, Qt::red, false,
                QString());
         a.addLine(QVornaPlot::QVornaAxesLine(Vector_d{1, 3}, Vector_d{10, 90}, Qt::blue, 1, 0,
                                              false, 0, 1, Qt::blue, false, QString(), 2));
         // The table holds one pair of y limits, so the second axis gets its own here; -20 to 130
         // leaves room around the line's 10 to 90.
         a.setY2Lim(-20, 130);
         a.setY2LimManual(1);
       },
       {}},
      {"bars",
       0,
       4,
       0,
       6,
       [](QVornaAxes& a) {
         a.bar(Vector_d{2, 3, 5}, {"left", "middle", "right"}, {}, Vector_d(), Vector_d());
       },
       {"left", "middle", "right"}},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlotPicture p(640, 400);
    c.draw(*p.axes);
    p.manualLimits(c.x0, c.x1, c.y0, c.y1);
    vornaTest::TextRecordingDevice device(640, 400);
    p.area->render(&device, true);
    const QVornaAxes& a = *p.axes;
    const QRectF plot = a.rect;
    int xLabels = 0, yLabels = 0, y2Labels = 0, names = 0;
    for (const DrawnText& t : device.texts()) {
      SCOPED_TRACE(t.text.toStdString());
      const QPointF centre = t.box.center();
      // Names are looked up before numbers are parsed. Index 1, "middle", must be centred at x =
      // 2, since the bars start at 1.
      const qsizetype name = c.names.indexOf(t.text);
      if (name >= 0 && t.box.top() >= plot.bottom()) {
        EXPECT_NEAR(centre.x(), a.xToPixel(double(name + 1)), 1.0);
        ++names;
        continue;
      }
      bool number = false;
      // The expected pixel comes from the printed text, so a label rounded too far from its tick's
      // value fails.
      const double value = t.text.toDouble(&number);
      if (!number)
        continue;
      // A number at the lowest y tick is centred on the bottom edge, so its top lies above that
      // edge and it is not taken for an x label.
      if (t.box.top() >= plot.bottom()) {
        EXPECT_NEAR(centre.x(), a.xToPixel(value), 1.0);
        // The slack scales with the range, 6e-9 for 0 to 6, so rounding at a limit does not fail.
        EXPECT_GE(value, c.x0 - 1e-9 * std::abs(c.x1 - c.x0));
        EXPECT_LE(value, c.x1 + 1e-9 * std::abs(c.x1 - c.x0));
        ++xLabels;
      } else if (t.box.right() <= plot.left()) {
        EXPECT_NEAR(centre.y(), a.yToPixel(value, 1), 1.5);
        ++yLabels;
      } else if (t.box.left() >= plot.right()) {
        EXPECT_NEAR(centre.y(), a.yToPixel(value, 2), 1.5);
        ++y2Labels;
      } else {
        // Also reached by a number above the plot or straddling one of its side edges.
        ADD_FAILURE() << "a number inside the plot";
      }
    }
    // The loop checks only texts that were drawn; these counts catch labels that are missing.
    EXPECT_EQ(names, c.names.size());
    if (c.names.isEmpty()) {
      EXPECT_GE(xLabels, 3);
    }
    EXPECT_GE(yLabels, 3);
    EXPECT_EQ(y2Labels > 0, a.hideRightAxis == 0);
  }
}

} // namespace

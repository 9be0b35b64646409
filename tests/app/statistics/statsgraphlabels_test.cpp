// The statistics dialog's graphs as a user reads them: every level name under the x axis stands
// under the bars or points of that level's cells, whose heights are that level's means, each
// legend name belongs to the series of its level, and every number beside the y axis stands at
// its value; bars and lines, one and two factors, level names out of alphabetical order.
#include "statistics/statsgraphs.h"

#include "drawntexts.h"
#include "plot/qvornaaxes.h"
#include "plot/qvornafigure.h"
#include "plot/qvornafigureplotarea.h"

#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace S = QVornaDataProcessing;

// subject, A (1..3: "low", "mid", "high"), B (1..2: "up", "down"), dv: every cell once per
// subject, each cell its own mean.
S::DataFrame table(bool twoFactors) {
  S::DataFrame frame;
  frame.columnNames << "subject"
                    << "A";
  if (twoFactors)
    frame.columnNames << "B";
  frame.columnNames << "dv";
  frame.columnLevels = QList<QStringList>(frame.columnNames.size());
  frame.columnLevels[1] = {"low", "mid", "high"};
  if (twoFactors)
    frame.columnLevels[2] = {"up", "down"};
  const int bLevels = twoFactors ? 2 : 1;
  frame.values.set_size(arma::uword(3 * bLevels * 2), frame.columnNames.size());
  arma::uword row = 0;
  for (int s = 1; s <= 2; ++s)
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= bLevels; ++b, ++row) {
        frame.values(row, 0) = s;
        frame.values(row, 1) = a;
        if (twoFactors)
          frame.values(row, 2) = b;
        frame.values(row, frame.values.n_cols - 1) = 10.0 * (4 - a) - 3.0 * b + 0.5 * s;
      }
  return frame;
}

// The mean of dv over the rows of A level a (and B level b, 0 for any), levels from 1.
double cellMean(const S::DataFrame& frame, int a, int b) {
  double sum = 0.0;
  int n = 0;
  for (arma::uword r = 0; r < frame.values.n_rows; ++r)
    if (frame.values(r, 1) == a && (b == 0 || frame.values(r, 2) == b)) {
      sum += frame.values(r, frame.values.n_cols - 1);
      ++n;
    }
  return sum / n;
}

TEST(StatsGraphLabels, EveryNameStandsAtTheMeansOfItsLevelAndEveryNumberAtItsValue) {
  vornaTest::application();
  const struct {
    const char* what;
    bool bars;
    bool twoFactors;
  } cases[] = {{"bars of one factor", true, false},
               {"lines of one factor", false, false},
               {"bars of two factors", true, true},
               {"lines of two factors", false, true}};
  const QStringList aNames = {"low", "mid", "high"};
  const QStringList bNames = {"up", "down"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const S::DataFrame frame = table(c.twoFactors);
    S::StatsGraphRequest request;
    request.factors = c.twoFactors ? QStringList{"A", "B"} : QStringList{"A"};
    request.bars = c.bars;
    QVornaPlot::QVornaFigure figure;
    QString error;
    ASSERT_TRUE(S::drawStatsGraphs(figure, frame, request, &error)) << error.toStdString();
    ASSERT_EQ(figure.plotArea->axes.size(), 1);
    // The plot at the size the figure window gives it: labels the area cannot hold are not
    // drawn.
    figure.show();
    QCoreApplication::processEvents();
    QVornaPlot::QVornaAxes& axes = *figure.plotArea->axes.front();
    vornaTest::TextRecordingDevice device(figure.plotArea->width(), figure.plotArea->height());
    figure.plotArea->render(&device, true);
    const QRectF plot = axes.rect;

    // The heights drawn at x position k (from 0) for B level j (from 0).
    const auto height = [&](int k, int j) {
      if (c.bars) {
        const QVornaPlot::QVornaAxesBars& bars = axes.bars.front();
        return bars.grouped ? bars.groupHeights(arma::uword(k), arma::uword(j))
                            : bars.heights(arma::uword(k));
      }
      return axes.lines[j].y(arma::uword(k));
    };
    const auto seriesName = [&](int j) {
      if (c.bars)
        return axes.bars.front().legendNames.value(j);
      return axes.lines[j].label;
    };
    int names = 0, numbers = 0;
    for (const vornaTest::DrawnText& t : device.texts()) {
      SCOPED_TRACE(t.text.toStdString());
      const QPointF centre = t.box.center();
      const qsizetype a = aNames.indexOf(t.text);
      if (a >= 0 && t.box.top() >= plot.bottom()) {
        // The category under the name: its cells are those of level a.
        const double x = axes.xScale.min + (centre.x() - plot.left()) * axes.xScale.unitsPerPixel;
        const int k = int(std::lround(x)) - 1;
        EXPECT_NEAR(x, k + 1, 0.01) << "a name between the categories";
        for (int j = 0; j < (c.twoFactors ? 2 : 1); ++j) {
          const int b = c.twoFactors ? int(bNames.indexOf(seriesName(j))) + 1 : 0;
          ASSERT_TRUE(!c.twoFactors || b > 0) << seriesName(j).toStdString();
          EXPECT_NEAR(height(k, j), cellMean(frame, int(a) + 1, b), 1e-9) << "series " << j;
        }
        ++names;
        continue;
      }
      bool number = false;
      const double value = t.text.toDouble(&number);
      if (number && t.box.right() <= plot.left()) {
        EXPECT_NEAR(centre.y(), axes.yToPixel(value, 1), 1.5);
        ++numbers;
      }
    }
    EXPECT_EQ(names, 3);
    EXPECT_GE(numbers, 3);
    if (c.twoFactors) {
      const QStringList legend = {seriesName(0), seriesName(1)};
      EXPECT_TRUE(legend.contains("up") && legend.contains("down"))
          << legend.join(',').toStdString();
      for (const QString& name : bNames)
        EXPECT_EQ(std::count_if(device.texts().begin(), device.texts().end(),
                                [&](const vornaTest::DrawnText& t) { return t.text == name; }),
                  1)
            << name.toStdString() << " in the legend once";
    }
  }
}

} // namespace

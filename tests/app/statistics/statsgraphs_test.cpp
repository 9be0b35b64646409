// The statistics dialog's graphs drawn in the program: level labels of numeric factor columns,
// the line layout around each category, the panel grids of three and four factors, and the
// refusal of a grouping the table cannot form.
#include "statistics/statsgraphs.h"

#include "plot/qvornaaxes.h"
#include "plot/qvornafigure.h"
#include "plot/qvornafigureplotarea.h"

#include "vornaapptest.h"

#include <gtest/gtest.h>

namespace {

namespace S = QVornaDataProcessing;
using S::DataFrame;

// subject, then the factors (levels counted from 1, every combination once per subject), dv.
DataFrame fullTable(const std::vector<std::pair<QString, int>>& factors, int subjects = 2) {
  DataFrame frame;
  frame.columnNames << "subject";
  for (const auto& f : factors)
    frame.columnNames << f.first;
  frame.columnNames << "dv";
  // One level list per column keeps both lists indexed alike: factor k finds its labels at k + 1,
  // while subject and dv keep empty lists.
  frame.columnLevels = QList<QStringList>(frame.columnNames.size());
  // Numeric factor columns are labelled by their values, as the dialog labels them.
  for (size_t k = 0; k < factors.size(); ++k)
    for (int l = 1; l <= factors[k].second; ++l)
      frame.columnLevels[qsizetype(k) + 1] << QString::number(l);
  // The row count is the product of the level counts times the subjects: levels of 2, 2 and 4 give
  // 16 cells and, with two subjects, 32 rows.
  size_t cells = 1;
  for (const auto& f : factors)
    cells *= size_t(f.second);
  frame.values.set_size(cells * size_t(subjects), factors.size() + 2);
  arma::uword row = 0;
  for (int s = 1; s <= subjects; ++s)
    for (size_t cell = 0; cell < cells; ++cell, ++row) {
      frame.values(row, 0) = s;
      // The cell number is split into one level per factor, the first factor changing fastest.
      // With 2 levels of A and 3 of B, cell 3 gives A = 3 % 2 + 1 = 2, leaves 3 / 2 = 1, and gives
      // B = 1 % 3 + 1 = 2.
      size_t rest = cell;
      for (size_t k = 0; k < factors.size(); ++k) {
        frame.values(row, k + 1) = double(rest % size_t(factors[k].second) + 1);
        rest /= size_t(factors[k].second);
      }
      // With two subjects the mean of a cell is its number plus 0.75, so no two cells share a mean
      // and each has some spread.
      frame.values(row, factors.size() + 1) = double(cell) + 0.5 * s;
    }
  return frame;
}

// The panel counts stay 0 for one or two factors; the tests pass layers with three factors and
// both counts with four.
S::StatsGraphRequest request(const QStringList& factors, bool bars, int layers = 0,
                             int stacks = 0) {
  S::StatsGraphRequest r;
  r.factors = factors;
  r.bars = bars;
  r.layerPanels = layers;
  r.stackPanels = stacks;
  return r;
}

QList<QVornaPlot::QVornaAxes*> axesOf(QVornaPlot::QVornaFigure& figure) {
  return figure.plotArea->axes;
}

TEST(StatsGraphs, NumericColumnsTakeTheLastAnovasLabels) {
  DataFrame frame;
  frame.columnNames = {"subject", "G", "A", "D", "W", "dv"};
  frame.columnLevels = {{}, {}, {}, {"x", "y"}, {}, {}};
  // A has neither level names nor an entry in the factor lists below, so its values 1.5 and 2
  // become its labels, as the values of subject do.
  frame.values = {{1, 1, 1.5, 1, 1, 0.1}, {2, 2, 2, 2, 2, 0.2}};
  QList<S::AnovaFactor> between(1), within(2);
  between[0].name = "G";
  between[0].levelNames = {"young", "old"};
  // G stands in both lists under different level names; the between-subjects names are the ones
  // expected to win.
  within[0].name = "G";
  within[0].levelNames = {"w1", "w2"};
  within[1].name = "W";
  within[1].levelNames = {"left", "right"};
  S::labelFactorLevels(frame, between, within);
  // D keeps the names it came with and W takes those of the within-subjects list. Five lists are
  // expected for the six columns: dv, the last one, has none.
  EXPECT_EQ(frame.columnLevels,
            QList<QStringList>(
                {{"1", "2"}, {"young", "old"}, {"1.5", "2"}, {"x", "y"}, {"left", "right"}}));
}

TEST(StatsGraphs, CodesOfTheControls) {
  EXPECT_EQ(S::colourMapIndex("  Sahara "), 4);
  EXPECT_EQ(S::colourMapIndex("Significance"), 7);
  EXPECT_EQ(S::colourMapIndex("Terrain"), 0);
  // These codes are the type numbers that the cell statistics take for their error bars.
  EXPECT_EQ(S::errorBarTypeCode("Standard error"), 0);
  EXPECT_EQ(S::errorBarTypeCode("Standard deviation"), 1);
  EXPECT_EQ(S::errorBarTypeCode("Confidence interval"), 2);
}

TEST(StatsGraphs, LinesSitSideBySideAroundEachCategory) {
  vornaTest::application();
  const struct {
    const char* what;
    QStringList factors;
    std::vector<std::pair<QString, int>> levels;
    std::vector<double> offsets;
    double xMin, xMax;
    bool legend;
  } cases[] = {
      {"one factor", {"A"}, {{"A", 3}}, {-0.05}, 0.7, 3.2, false},
      {"two factors", {"A", "B"}, {{"A", 2}, {"B", 3}}, {-0.05, 0.0, 0.05}, 0.8125, 2.1875, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVornaPlot::QVornaFigure figure;
    QString error;
    ASSERT_TRUE(S::drawStatsGraphs(figure, fullTable(c.levels), request(c.factors, false), &error))
        << error.toStdString();
    ASSERT_EQ(axesOf(figure).size(), 1);
    const QVornaPlot::QVornaAxes& axes = *axesOf(figure).front();
    ASSERT_EQ(axes.lines.size(), qsizetype(c.offsets.size()));
    for (size_t j = 0; j < c.offsets.size(); ++j) {
      // The first category lies at x = 1, so three lines start at 0.95, 1.0 and 1.05; a single
      // line starts at 0.95 too, not at 1.
      EXPECT_NEAR(axes.lines[qsizetype(j)].x(0), 1.0 + c.offsets[j], 1e-12);
      EXPECT_EQ(axes.lines[qsizetype(j)].legend, c.legend);
    }
    // The limits in the table are the outermost points widened by an eighth of their span: 0.95 to
    // 2.95 gains 0.25 on either side, 0.95 to 2.05 gains 0.1375.
    EXPECT_NEAR(axes.xScale.min, c.xMin, 1e-12);
    EXPECT_NEAR(axes.xScale.max, c.xMax, 1e-12);
    EXPECT_EQ(axes.hideLegend, !c.legend);
    EXPECT_EQ(figure.width(), 600);
  }
}

TEST(StatsGraphs, PanelGridsOfThreeAndFourFactors) {
  vornaTest::application();
  {
    QVornaPlot::QVornaFigure figure;
    QString error;
    ASSERT_TRUE(S::drawStatsGraphs(figure, fullTable({{"A", 2}, {"B", 2}, {"C", 4}}),
                                   request({"A", "B", "C"}, true, 4), &error));
    // Both grids give a panel 300 pixels of width; the height stays 600 whether one row fills it
    // or two rows share it.
    EXPECT_EQ(figure.size(), QSize(1200, 600));
    const auto axes = axesOf(figure);
    ASSERT_EQ(axes.size(), 4);
    for (int p = 0; p < 4; ++p) {
      // Panels of one row share what surrounds them: the first shows the y axis and the title, the
      // last the legend.
      EXPECT_EQ(axes[p]->hideYAxis, p != 0);
      EXPECT_EQ(axes[p]->hideTitle, p != 0);
      EXPECT_EQ(axes[p]->hideLegend, p != 3);
      EXPECT_EQ(axes[p]->bars.size(), 1);
    }
  }
  {
    QVornaPlot::QVornaFigure figure;
    QString error;
    DataFrame frame = fullTable({{"A", 2}, {"B", 2}, {"C", 2}, {"D", 3}});
    // Column 0 is subject, so C is column 3 and D column 4; distinct names let a label tell its
    // row from its column.
    frame.columnLevels[3] = {"c1", "c2"};
    frame.columnLevels[4] = {"d1", "d2", "d3"};
    ASSERT_TRUE(
        S::drawStatsGraphs(figure, frame, request({"A", "B", "C", "D"}, true, 2, 3), &error));
    EXPECT_EQ(figure.size(), QSize(900, 600));
    const auto axes = axesOf(figure);
    ASSERT_EQ(axes.size(), 6);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        // Panels are stored row by row, layers down and stacks across: layer 1 with stack 2 is
        // axes[1 * 3 + 2], the sixth panel.
        const QVornaPlot::QVornaAxes& a = *axes[r * 3 + c];
        EXPECT_EQ(a.yScale.label, frame.columnLevels[3][r]);
        EXPECT_EQ(a.xScale.label, frame.columnLevels[4][c]);
        EXPECT_EQ(a.hideYLabel, c != 0);
        EXPECT_EQ(a.hideXLabel, r != 1);
        // The legend belongs to the top right panel, here index 2 and not the last one.
        EXPECT_EQ(a.hideLegend, !(r == 0 && c == 2));
      }
  }
}

TEST(StatsGraphs, PanelsBeyondTheDataAndGroupingErrors) {
  vornaTest::application();
  QVornaPlot::QVornaFigure figure;
  QString error;
  // The design names five levels of C, the table holds two: three panels stay empty.
  DataFrame frame = fullTable({{"A", 2}, {"B", 2}, {"C", 2}});
  ASSERT_TRUE(S::drawStatsGraphs(figure, frame, request({"A", "B", "C"}, false, 5), &error));
  const auto axes = axesOf(figure);
  ASSERT_EQ(axes.size(), 5);
  // Index 1 is the last level of C with data and has one line for each level of B; the panels
  // after it exist but hold no lines.
  EXPECT_EQ(axes[1]->lines.size(), 2);
  EXPECT_TRUE(axes[2]->lines.isEmpty());

  EXPECT_FALSE(S::drawStatsGraphs(figure, frame, request({"subject"}, true), &error));
  EXPECT_EQ(error, QStringLiteral("explicit collapsing by subject is not allowed!"));
  // X stands third, in the layer's place, so the message names that role and not the missing
  // column.
  EXPECT_FALSE(S::drawStatsGraphs(figure, frame, request({"A", "B", "X"}, true, 2), &error));
  EXPECT_EQ(error, QStringLiteral("layer grouping factor not found"));
}

} // namespace

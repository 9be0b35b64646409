// Segments of the document's segment map on the graphics axes: which are shaded, how far, and
// when they carry their number and list name.
#include "graphicsscene.h"
#include "views/qvornagraphicssegmentitem.h"

#include <QtWidgets/QGraphicsTextItem>

#include <gtest/gtest.h>

namespace {

using vornaTest::GraphicsSceneFixture;

// Drives one axes with a single 60 s trace (6000 samples at 100 Hz). Tests change the segment map
// or the axes first and call setWindow after that, even for an unchanged range, before they read
// the items.
struct SegmentScene {
  SegmentScene() {
    f.addTrace(
        {QStringLiteral("EMG"), QStringLiteral("mV"), 100.0, arma::vec(6000, arma::fill::ones)});
    f.view->buildScene();
    f.axes(0).setHideSegments(0);
  }
  // n segments of 0.01 s, 0.02 s apart from t0, numbered from 1, under list `name`.
  void fill(const std::string& name, int n, double t0 = 0.0) {
    // Indexing creates a list that does not exist yet. Clearing lets one name be refilled with
    // another count; otherwise 19 and then 20 segments would add up to 39.
    auto& list = f.doc.timingSet.conditions[name];
    list.clear();
    for (int i = 0; i < n; ++i) {
      vornaData::vornaNamedIntervalF s;
      s.start = t0 + 0.02 * i;
      s.end = s.start + 0.01;
      s.conditionCode = i + 1;
      list.push_back(s);
    }
  }
  int shown() const {
    int k = 0;
    // Counts visible items rather than the list's size, because the pool keeps its hidden items
    // too.
    for (auto* item : f.axes(0).segmentItems)
      k += item->isVisible() ? 1 : 0;
    return k;
  }
  // Holds only for the window set last, since tMin and timePerUnit come from the current scales.
  double sceneX(double t) {
    return (t - f.scales().tMin) / f.scales().timePerUnit + f.settings(0).plotRect.left();
  }
  mutable GraphicsSceneFixture f;
};

TEST(GraphicsSegments, LabelsUpToNineteenAndNothingOverTheThousand) {
  SegmentScene s;
  struct Row {
    int segments;
    int shown;
    bool labelled;
  };
  for (const Row& row :
       {Row{19, 19, true}, Row{20, 20, false}, Row{1000, 1000, false}, Row{1001, 0, false}}) {
    SCOPED_TRACE(row.segments);
    // Even 1001 segments end at 0.5 + 0.02 * 1000 + 0.01 = 20.51 s, well inside the window, so
    // only the count decides what is shown.
    s.fill("b", row.segments, 0.5);
    s.f.setWindow(0.0, 60.0);
    // The limit affects the drawing alone: with 1001 segments this list is still full while no
    // item is visible.
    EXPECT_EQ(int(s.f.axes(0).visibleSegments.size()), row.segments);
    EXPECT_EQ(s.shown(), row.shown);
    EXPECT_EQ(s.f.axes(0).segmentNumberLabels[0]->isVisible(), row.labelled);
    EXPECT_EQ(s.f.axes(0).segmentNameLabels[0]->isVisible(), row.labelled);
  }
  EXPECT_EQ(s.f.axes(0).segmentItems.size(), QVornaPlot::QVornaGraphicsAxes::kSegmentPool);
}

TEST(GraphicsSegments, ClippedToTheWindowAndTouchingItsStartIsNotShown) {
  SegmentScene s;
  auto& list = s.f.doc.timingSet.conditions["cond"];
  for (auto [a, b, k] :
       {std::tuple{1.0, 3.0, 7}, std::tuple{4.0, 5.0, 8}, std::tuple{5.5, 9.0, 9}}) {
    vornaData::vornaNamedIntervalF seg;
    seg.start = a;
    seg.end = b;
    seg.conditionCode = k;
    list.push_back(seg);
  }
  s.f.setWindow(3.0, 6.0);
  // The values are zero-based positions in the list, while items and labels are numbered by
  // visible segment: item 0 is the 4-5 s segment and label 1 carries code 9.
  EXPECT_EQ(s.f.axes(0).visibleSegments, (std::vector<int>{1, 2})) << "1-3 s ends at the start";
  const QRectF& plot = s.f.settings(0).plotRect;
  const QRectF first = s.f.axes(0).segmentItems[0]->rect();
  EXPECT_NEAR(first.left(), s.sceneX(4.0), 1e-9);
  EXPECT_NEAR(first.right(), s.sceneX(5.0), 1e-9);
  EXPECT_NEAR(first.bottom(), plot.bottom(), 1e-9);
  EXPECT_NEAR(first.height(),
              (s.f.settings(0).yMax - s.f.settings(0).yMin) / s.f.settings(0).amplitudePerUnit,
              1e-9);
  EXPECT_NEAR(s.f.axes(0).segmentItems[1]->rect().right(), plot.right(), 1e-6) << "clipped";
  EXPECT_EQ(s.f.axes(0).segmentNumberLabels[1]->toPlainText(), QStringLiteral("9"));
  s.f.setWindow(0.5, 2.0);
  EXPECT_NEAR(s.f.axes(0).segmentItems[0]->rect().left(), s.sceneX(1.0), 1e-9);
  s.f.setWindow(1.5, 2.0);
  EXPECT_NEAR(s.f.axes(0).segmentItems[0]->rect().left(), plot.left(), 1e-9) << "clipped";
}

TEST(GraphicsSegments, AnEmptyListNameTakesTheFirstListAndHiddenAxesShowNone) {
  SegmentScene s;
  s.fill("zeta", 2, 1.0);
  // Filled second, so the expected "alpha" follows the order of names, not of insertion.
  s.fill("alpha", 3, 1.0);
  s.f.setWindow(0.0, 6.0);
  EXPECT_EQ(s.f.axes(0).segmentListName, "alpha");
  EXPECT_EQ(s.shown(), 3);
  EXPECT_EQ(s.f.axes(0).segmentNameLabels[2]->toPlainText(), QStringLiteral("alpha"));
  s.f.axes(0).segmentListName = "zeta";
  s.f.setWindow(0.0, 6.0);
  EXPECT_EQ(s.shown(), 2);
  // An unknown name shows nothing instead of falling back to the first list.
  s.f.axes(0).segmentListName = "missing";
  s.f.setWindow(0.0, 6.0);
  EXPECT_EQ(s.shown(), 0);

  // With the name empty, "alpha" would show three segments again, so the zero below comes from
  // hiding and not from the unknown name.
  s.f.axes(0).segmentListName.clear();
  s.f.axes(0).setHideSegments(1);
  s.f.setWindow(0.0, 6.0);
  EXPECT_EQ(s.shown(), 0);
  EXPECT_EQ(s.f.view->timeAxes->segmentItems.size(), 0) << "the ruler never shows segments";
}

} // namespace

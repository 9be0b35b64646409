// The document's segment map queries: window overlap rules, the default condition, unknown names
// and the condition that counting adds.
#include "document/qvornadoc.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using QVornaMainWindow::QVornaDoc;

namespace {

// Segments keep the order they are written in, so the numbers the tests expect are positions in
// the braces, starting at 0. A name with no segments still gets an entry.
vornaFileTypes::vornaTimingSet setOf(
    const std::vector<std::pair<std::string, std::vector<std::pair<double, double>>>>& conditions) {
  vornaFileTypes::vornaTimingSet set;
  for (const auto& [name, segments] : conditions) {
    auto& list = set.conditions[name];
    for (const auto& [s, e] : segments) {
      vornaData::vornaNamedIntervalF segment;
      segment.setStart(s);
      segment.setEnd(e);
      list.push_back(segment);
    }
  }
  return set;
}

} // namespace

TEST(DocumentSegments, WindowTakesSegmentsThatEndStartOrCoverInside) {
  QVornaDoc doc;
  const double nan = vornaTest::kNaN;
  // Touching at a bound only: left out; ends inside, starts inside, inside, covers, equals: in.
  const auto set = setOf({{"c",
                           {{1, 2},
                            {4, 5},
                            {1, 3},
                            {3, 5},
                            {2.5, 3.5},
                            {1, 5},
                            {2, 4},
                            {nan, 3},
                            {3, nan},
                            {nan, 5}}}});
  std::string picked = "before";
  std::string requested = "c";
  // With the window 2 to 4, {1, 2} and {4, 5} only touch a bound and drop out. {nan, 3} ends
  // inside and {3, nan} starts inside, so one usable bound is enough; {nan, 5} has none inside and
  // cannot be shown to cover the window.
  EXPECT_EQ(doc.segmentsInRange(set, picked, requested, 2, 4), (QList<int>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(picked, "c");
  // A window of zero length at t: exactly the segments with s <= t <= e.
  EXPECT_EQ(doc.segmentsInRange(set, picked, requested, 2, 2), (QList<int>{0, 2, 5, 6}));
}

TEST(DocumentSegments, EmptyRequestPicksTheSmallestNameAndUnknownNamesGiveNothing) {
  QVornaDoc doc;
  // B is written first, so picking A shows that name order decides and not the order of insertion.
  auto set = setOf({{"B", {{0, 10}}}, {"A", {{0, 1}, {5, 6}}}});
  std::string picked;
  std::string requested;
  EXPECT_EQ(doc.segmentsInRange(set, picked, requested, 0.5, 5.5), (QList<int>{0, 1}));
  // The request is also an output: an empty one is replaced by the name that was chosen.
  EXPECT_EQ(requested, "A");
  EXPECT_EQ(picked, "A");

  // Names are case sensitive. A failed lookup keeps the earlier pick and, unlike counting, adds no
  // condition to the set.
  std::string unknown = "a";
  EXPECT_TRUE(doc.segmentsInRange(set, picked, unknown, 0, 10).isEmpty());
  EXPECT_EQ(picked, "A");
  EXPECT_EQ(set.conditions.size(), 2u);

  vornaFileTypes::vornaTimingSet empty;
  std::string none;
  // With no conditions there is no default to choose, so both strings stay as they were.
  EXPECT_TRUE(doc.segmentsInRange(empty, picked, none, 0, 10).isEmpty());
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(picked, "A");
}

TEST(DocumentSegments, CountingAnUnknownNameAddsItEmpty) {
  QVornaDoc doc;
  auto set = setOf({{"A", {{0, 1}, {5, 6}}}});
  EXPECT_EQ(doc.segmentCount(set, "A"), 2);
  // A caller that only wants to look must not count first, since the count itself creates the
  // entry.
  EXPECT_EQ(doc.segmentCount(set, "startle"), 0);
  ASSERT_EQ(set.conditions.count("startle"), 1u);
  EXPECT_TRUE(set.conditions.at("startle").empty());
}

// The marker engine's modify mode: the segment commands, the line-based and condition-based
// rules, groups opened by "collapse start", and what the segment map holds afterwards.
#include "markertest.h"
#include "vornatest.h"

namespace {

using QVornaDataProcessing::QVornaAnalysisThread;
using vornaTest::sameSegments;
using vornaTest::SegmentRow;
using vornaTest::segments;

TEST(SegmentOperation, CommandsRewriteEverySegment) {
  struct Case {
    const char* command;
    std::vector<SegmentRow> input;
    std::vector<SegmentRow> want;
  };
  const Case cases[] = {
      {"fromonset [-2,8]", {{3, 10, 11}, {4, 20, 21}}, {{3, 8, 18}, {4, 18, 28}}},
      // A blank separates the two numbers as well as the comma.
      {"fromonset [-2 +8]", {{3, 10, 11}}, {{3, 8, 18}}},
      {"fromoffset [-3 2]", {{3, 10, 11}}, {{3, 8, 13}}},
      {"fromoffset [-3, 2]", {{3, 10, 11}}, {{3, 8, 13}}},
      {"add [1,-1]", {{5, 10, 12}}, {{5, 11, 11}}},
      {"add [0.5]", {{5, 10, 12}}, {{5, 10.5, 12.5}}},
      {"add [x,y]", {{5, 10, 12}}, {{5, 10, 12}}},
      {"leave", {{1, 1, 2}, {2, 3, 4}}, {{1, 1, 2}, {2, 3, 4}}},
      {"subdivide 5", {{6, 0, 10}}, {{6, 0, 2}, {6, 2, 4}, {6, 4, 6}, {6, 6, 8}, {6, 8, 10}}},
      {"subdivide 2", {{1, 0, 1}, {2, 4, 8}}, {{1, 0, 0.5}, {1, 0.5, 1}, {2, 4, 6}, {2, 6, 8}}},
      {"subdivide x", {{6, 0, 10}}, {}},
      {"subdivide 0", {{6, 0, 10}}, {}},
      {"subdivide 99999999999", {{6, 0, 10}}, {}},
      {"fill 0.5",
       {{1, 1.0, 2.2}, {2, 1.0, 2.0}, {3, 1.0, 1.4}},
       {{1, 1.0, 1.5}, {1, 1.5, 2.0}, {1, 2.0, 2.2}, {2, 1.0, 1.5}, {2, 1.5, 2.0}, {3, 1.0, 1.4}}},
      // Without a positive length the segments stay as they are.
      {"fill 0", {{1, 1.0, 2.2}}, {{1, 1.0, 2.2}}},
      {"fill -1", {{1, 1.0, 2.2}}, {{1, 1.0, 2.2}}},
      {"fill x", {{1, 1.0, 2.2}}, {{1, 1.0, 2.2}}},
      {"collapse", {{7, 1, 2}, {8, 3, 4}, {9, 5, 6}}, {{7, 1, 6}}},
      // In time whatever the list's order: from the earliest start to the latest end, with the
      // condition of the segment that starts first.
      {"collapse", {{1, 55, 70}, {1, 40, 50}}, {{1, 40, 70}}},
      {"collapse", {{8, 5, 6}, {7, 1, 2}, {9, 3, 4}}, {{7, 1, 6}}},
      {"collapse", {{7, 40, 60}, {8, 45, 50}}, {{7, 40, 60}}},
      {"collapse", {{7, 40, 40}}, {{7, 40, 40}}},
      {"collapse", {}, {}},
      {"drop", {{1, 1, 2}}, {}},
      {"nonsense", {{1, 1, 2}}, {}},
  };
  for (const Case& c : cases) {
    const auto input = segments(c.input);
    const auto got = QVornaAnalysisThread::applySegmentOperation(input, QLatin1String(c.command));
    EXPECT_TRUE(sameSegments(got, c.want)) << c.command;
    EXPECT_TRUE(sameSegments(input, c.input)) << c.command << ": the input changed";
  }
}

TEST(SegmentOperation, AttributesFollowTheSegmentsExceptIntoACollapse) {
  auto input = segments({{1, 0, 4}, {2, 5, 6}});
  input[0].values.push_back(new vornaData::vornaIntervalValue("mean", "Fz", "", 2.5));
  const auto pieces =
      QVornaAnalysisThread::applySegmentOperation(input, QStringLiteral("subdivide 2"));
  ASSERT_EQ(pieces.size(), 4u);
  for (size_t i : {size_t{0}, size_t{1}}) {
    ASSERT_EQ(pieces[i].values.size(), 1u);
    EXPECT_EQ(pieces[i].values[0]->text1, "mean");
    EXPECT_NE(pieces[i].values[0], input[0].values[0]); // a copy of its own
  }
  EXPECT_TRUE(pieces[2].values.empty());
  const auto one = QVornaAnalysisThread::applySegmentOperation(input, QStringLiteral("collapse"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(one[0].values.empty());
}

class MarkerModify : public vornaTest::MarkerTest {
protected:
  void SetUp() override {
    MarkerTest::SetUp();
    setMarker(arma::vec{0, 1, 0});
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.MARKER_AnalysisMode = QStringLiteral("modify");
    def.MARKER_SegmentsTag = QStringLiteral("cues");
  }
  void useLineCommands(const QStringList& commands) {
    thread.studyDefinition.MARKER_ModificationLineBasedStatus = true;
    thread.studyDefinition.MARKER_ModificationLineCommands = commands;
  }
  void useConditionCommands(const QVariantMap& commands) {
    thread.studyDefinition.MARKER_ModificationLineBasedStatus = false;
    thread.studyDefinition.MARKER_ModificationConditionBasedStatus = true;
    thread.studyDefinition.MARKER_ModificationConditionCommands = commands;
  }
  // Runs stage 0 on `input` stored under "old"; what "new" then holds.
  const std::vector<vornaData::vornaNamedIntervalF>&
  modified(const std::vector<SegmentRow>& input) {
    doc.timingSet = {};
    doc.timingSet.conditions["old"] = segments(input);
    doc.timingSet.conditions["other"] = segments({{1, 0, 1}});
    EXPECT_EQ(stage(0), QString());
    EXPECT_TRUE(sameSegments(stored("old"), input)) << "the input list changed";
    EXPECT_EQ(stored("other").size(), 1u);
    return stored("new");
  }
};

TEST_F(MarkerModify, LineCommandsApplyByPosition) {
  struct Case {
    QStringList commands;
    std::vector<SegmentRow> input;
    std::vector<SegmentRow> want;
  };
  const std::vector<SegmentRow> three{{7, 1, 2}, {8, 3, 4}, {9, 5, 6}};
  const std::vector<Case> cases = {
      {{"fromonset [-2,8]", "leave"},
       {{3, 10, 11}, {4, 20, 21}, {5, 30, 31}},
       {{3, 8, 18}, {4, 20, 21}, {5, 30, 31}}},
      {{"collapse start", "collapse", "collapse end"}, three, {{7, 1, 6}}},
      {{"drop", "leave", "drop"}, three, {{8, 3, 4}}},
      {{"leave", "subdivide 2"}, three, {{7, 1, 2}, {8, 3, 3.5}, {8, 3.5, 4}, {9, 5, 6}}},
      // A group opened and never closed still ends as one segment.
      {{"leave", "leave", "collapse start"}, three, {{7, 1, 2}, {8, 3, 4}, {9, 5, 6}}},
      {{"collapse start", "collapse"}, three, {{9, 5, 6}, {7, 1, 4}}},
      {{}, three, three},
  };
  for (const Case& c : cases) {
    useLineCommands(c.commands);
    EXPECT_TRUE(sameSegments(modified(c.input), c.want)) << c.commands.join('|').toStdString();
  }
  // The engine's own defaults: "fromonset [-2 +8]" reads -2 and 8.
  thread.studyDefinition.MARKER_ModificationLineCommands =
      QVornaData::QVornaDef().MARKER_ModificationLineCommands;
  EXPECT_TRUE(sameSegments(modified({{1, 10, 11}}), {{1, 8, 18}}));
  EXPECT_EQ(doc.timingSet.name, "cues");
  EXPECT_TRUE(log().contains(QStringLiteral("modifying marker/trigger data ...")));
}

TEST_F(MarkerModify, ConditionCommandsApplyByConditionNumber) {
  const QVariantMap defaults = QVornaData::QVornaDef().MARKER_ModificationConditionCommands;
  useConditionCommands(defaults);
  EXPECT_TRUE(sameSegments(
      modified({{1, 0, 5}, {4, 6, 7}, {5, 8, 9}, {7, 10, 11}}),
      {{1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {5, 8, 9}, {7, 10, 11}}));

  struct Case {
    QVariantMap commands;
    std::vector<SegmentRow> input;
    std::vector<SegmentRow> want;
  };
  const std::vector<Case> cases = {
      // "*" serves every condition without a command of its own; "drop" removes them.
      {{{"*", "drop"}, {"2", "leave"}}, {{1, 0, 1}, {2, 2, 3}, {3, 4, 5}}, {{2, 2, 3}}},
      {{{"*", "add [1,1]"}}, {{1, 0, 1}, {2, 2, 3}}, {{1, 1, 2}, {2, 3, 4}}},
      // An open group takes every segment up to the one whose command ends it.
      {{{"1", "collapse start"}, {"3", "collapse end"}, {"2", "drop"}},
       {{1, 0, 1}, {2, 2, 3}, {3, 4, 5}, {2, 6, 7}},
       {{1, 0, 5}}},
      // Segments without a command are copied, also while a group is open.
      {{{"1", "collapse start"}, {"3", "collapse end"}},
       {{1, 0, 1}, {9, 2, 3}, {3, 4, 5}},
       {{9, 2, 3}, {1, 0, 5}}},
      // A group still open at the end is collapsed.
      {{{"1", "collapse start"}}, {{1, 0, 1}, {1, 2, 3}}, {{1, 0, 3}}},
  };
  for (const Case& c : cases) {
    useConditionCommands(c.commands);
    EXPECT_TRUE(sameSegments(modified(c.input), c.want));
  }
}

TEST_F(MarkerModify, WithoutRulesOrInputTheMapSaysSo) {
  // Neither modification flag: the output list is empty.
  thread.studyDefinition.MARKER_ModificationLineBasedStatus = false;
  thread.studyDefinition.MARKER_ModificationConditionBasedStatus = false;
  EXPECT_TRUE(modified({{1, 0, 1}}).empty());
  EXPECT_TRUE(doc.timingSet.conditions.count("new"));

  // No list under the input tag: nothing is added.
  thread.studyDefinition.MARKER_ModificationLineBasedStatus = true;
  doc.timingSet = {};
  doc.timingSet.conditions["elsewhere"] = segments({{1, 0, 1}});
  EXPECT_EQ(stage(0), QString());
  EXPECT_EQ(doc.timingSet.conditions.size(), 1u);

  // Empty or "INVALID" tags mean "default", also for input and output.
  thread.studyDefinition.MARKER_ModifyInputTag = QStringLiteral("INVALID");
  thread.studyDefinition.MARKER_ModifyOutputTag = QString();
  useLineCommands({QStringLiteral("add [1,1]")});
  doc.timingSet = {};
  doc.timingSet.conditions["default"] = segments({{2, 0, 1}});
  EXPECT_EQ(stage(0), QString());
  EXPECT_TRUE(sameSegments(stored("default"), {{2, 1, 2}}));
}

TEST_F(MarkerModify, ACollapseOfAListOutOfTimeOrderSpansItsSegmentsInTime) {
  // The engine's defaults on a list written out of order: its third and fourth segments (55-70 s
  // before 40-50 s) form the group left open at the end.
  thread.studyDefinition.MARKER_ModificationLineCommands =
      QVornaData::QVornaDef().MARKER_ModificationLineCommands;
  EXPECT_TRUE(sameSegments(
      modified({{1, 10, 11}, {2, 20, 25}, {1, 55, 70}, {1, 40, 50}}),
      {{1, 8, 18}, {2, 20, 21}, {2, 21, 22}, {2, 22, 23}, {2, 23, 24}, {2, 24, 25}, {1, 40, 70}}));
  // Condition-based groups likewise.
  useConditionCommands({{"1", "collapse start"}, {"3", "collapse end"}});
  EXPECT_TRUE(
      sameSegments(modified({{1, 30, 31}, {2, 10, 12}, {3, 20, 21}}), {{2, 10, 12}, {3, 20, 31}}));
}

// A command that would make a segment no timing file holds refuses the run before anything is
// stored, naming the input's lines (or places) and the command; a start moved before the
// recording is set to its start and named in the log.
TEST_F(MarkerModify, ACommandMakingASegmentNoTimingFileHoldsIsRefusedByItsLines) {
  const struct {
    QStringList commands;
    const char* refused; // after the place; nullptr: taken
  } cases[] = {
      {{"leave", "add [1,-1]"},
       ": the command \"add [1,-1]\" makes a segment that ends at 20 s, before its start at 21 s."},
      {{"leave", "fromonset [8 -2]"},
       ": the command \"fromonset [8 -2]\" makes a segment that ends at 18 s, before its start at "
       "28 s."},
      {{"leave", "add [inf]"},
       ": the command \"add [inf]\" gives a segment no finite start or end"},
      {{"fromoffset [-30 -25]"},
       ": the command \"fromoffset [-30 -25]\" moves a segment to -19 to -14 s, before the "
       "recording."},
      {{"fromonset [-12 -2]"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commands.join('|').toStdString());
    useLineCommands(c.commands);
    for (const bool fromFile : {false, true}) {
      doc.timingSet = {};
      doc.timingSet.filePath = vornaIo::vornaString(QStringLiteral("/data/vp01.t"));
      doc.timingSet.conditions["old"] = segments({{3, 10, 11}, {4, 20, 21}});
      if (fromFile)
        doc.timingSet.lines["old"] = {5, 7};
      const QString result = stage(0);
      if (!c.refused) {
        EXPECT_EQ(result, QString());
        EXPECT_TRUE(sameSegments(stored("new"), {{3, 0, 8}, {4, 20, 21}}));
        EXPECT_TRUE(log().contains(QStringLiteral(
            "segment 1 of &quot;old&quot;: the command &quot;fromonset [-12 -2]&quot; moves a "
            "segment's start to -2 s, before the recording: it starts at 0 s.")))
            << log().toStdString();
        break;
      }
      const QString place = c.commands.size() == 1 ? QStringLiteral("1") : QStringLiteral("2");
      const QString where =
          fromFile ? QStringLiteral("timing file /data/vp01.t, line ") +
                         (place == QLatin1String("1") ? "5" : "7")
                   : QStringLiteral("segment ") + place + QStringLiteral(" of \"old\"");
      EXPECT_TRUE(result.startsWith(where + QLatin1String(c.refused))) << result.toStdString();
      EXPECT_EQ(doc.timingSet.conditions.count("new"), 0u) << "stored after a refusal";
    }
  }
}

// What a command makes past the end of the recording (as long as its header says) is dealt with
// where it is made, so that the file written holds what its next reading takes: a segment that
// runs past the end ends there and the log names the input's line, the command (with its
// condition) and the cut; one that starts at or after the end refuses the run, naming them.
TEST_F(MarkerModify, ACommandMakingASegmentPastTheRecordingsEndIsCutOrRefusedWhereItIsMade) {
  dataSet().signalList.RecordingLength = 150.0;
  const struct {
    const char* name;
    bool byCondition;
    QString command;
    std::vector<SegmentRow> want; // empty: refused
    const char* said;             // after the place, in the log or the refusal
  } cases[] = {
      {"by condition, runs past",
       true,
       QStringLiteral("fromoffset [80 90]"),
       {{3, 143, 150}, {4, 20, 21}},
       ": the command \"fromoffset [80 90]\" of condition 3 makes a segment that runs to 153 s, "
       "past the recording's end at 150 s: it ends there."},
      {"by line, runs past",
       false,
       QStringLiteral("fromoffset [80 90]"),
       {{3, 143, 150}, {4, 20, 21}},
       ": the command \"fromoffset [80 90]\" makes a segment that runs to 153 s, past the "
       "recording's end at 150 s: it ends there."},
      {"by condition, starts past",
       true,
       QStringLiteral("fromoffset [90 95]"),
       {},
       ": the command \"fromoffset [90 95]\" of condition 3 moves a segment to 153 to 158 s, at "
       "or after the recording's end at 150 s."},
      {"by line, ends at the end",
       false,
       QStringLiteral("fromoffset [80 87]"),
       {{3, 143, 150}, {4, 20, 21}},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.byCondition)
      useConditionCommands({{"3", c.command}});
    else
      useLineCommands({c.command, QStringLiteral("leave")});
    channel.logLines.clear();
    doc.timingSet = {};
    doc.timingSet.filePath = vornaIo::vornaString(QStringLiteral("/data/vp01.t"));
    doc.timingSet.conditions["old"] = segments({{3, 60, 63}, {4, 20, 21}});
    doc.timingSet.lines["old"] = {272, 273};
    const QString result = stage(0);
    const QString place = QStringLiteral("timing file /data/vp01.t, line 272");
    if (c.want.empty()) {
      EXPECT_EQ(result, place + QLatin1String(c.said));
      EXPECT_EQ(doc.timingSet.conditions.count("new"), 0u) << "stored after a refusal";
      continue;
    }
    EXPECT_EQ(result, QString());
    EXPECT_TRUE(sameSegments(stored("new"), c.want));
    if (c.said)
      EXPECT_TRUE(log().contains((place + QLatin1String(c.said)).toHtmlEscaped()))
          << log().toStdString();
    else
      EXPECT_FALSE(log().contains(QStringLiteral("past the recording's end")))
          << log().toStdString();
  }
}

TEST_F(MarkerModify, AStopKeepsTheEarlierSegments) {
  useLineCommands({QStringLiteral("add [1,1]")});
  doc.timingSet.conditions["old"] = segments({{2, 0, 1}});
  channel.stopMutex.lock();
  EXPECT_EQ(stage(0), QString());
  channel.stopMutex.unlock();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(doc.timingSet.conditions.count("new"), 0u);
}

} // namespace

// The marker engine's stage 0 in analysis mode: segments from the value changes of a marker
// channel, rounding to the value precision, the value and length filter, generated parts of
// parametric designs, the tag, earlier lists under the tag, the cursor and a stop.
#include "logcapture.h"
#include "markertest.h"
#include "vornatest.h"

#include <QtCore/QLoggingCategory>

namespace {

using vornaTest::sameSegments;
using vornaTest::SegmentRow;

class MarkerExtraction : public vornaTest::MarkerTest {};

const arma::vec kExample{0, 0, 3, 3, 3, 0, 0, 5};

TEST_F(MarkerExtraction, ValueChangesBecomeSegmentsFilteredByValueLists) {
  struct Case {
    const char* interest;
    const char* ignore;
    double maxLength;
    std::vector<SegmentRow> want;
  };
  const double inf = vornaTest::kInf;
  const Case cases[] = {
      {"all", "none", inf, {{3, 0.002, 0.005}, {0, 0.005, 0.007}, {5, 0.007, 0.008}}},
      // The first segment still ends at the next start, which is dropped.
      {"all", "0", inf, {{3, 0.002, 0.005}, {5, 0.007, 0.008}}},
      {"3", "none", inf, {{3, 0.002, 0.005}}},
      {"3 5", "none", inf, {{3, 0.002, 0.005}, {5, 0.007, 0.008}}},
      // Both lists together remove nothing, not even by length.
      {"3", "0", 0.0005, {{3, 0.002, 0.005}, {0, 0.005, 0.007}, {5, 0.007, 0.008}}},
      // Lengths are 0.003, 0.002 and 0.001 s: the samples each holds.
      {"all", "none", 0.0025, {{0, 0.005, 0.007}, {5, 0.007, 0.008}}},
      {"all", "3", 0.0025, {{0, 0.005, 0.007}, {5, 0.007, 0.008}}},
      // Hexadecimal, octal and binary words.
      {"0x3 05", "none", inf, {{3, 0.002, 0.005}, {5, 0.007, 0.008}}},
      {"all", "0b101", inf, {{3, 0.002, 0.005}, {0, 0.005, 0.007}}},
  };
  for (const Case& c : cases) {
    setMarker(kExample);
    doc.timingSet = {};
    thread.studyDefinition.MARKER_ValuesOfInterest = QLatin1String(c.interest);
    thread.studyDefinition.MARKER_ValuesToIgnore = QLatin1String(c.ignore);
    thread.studyDefinition.MARKER_MaxLength = c.maxLength;
    EXPECT_EQ(stage(0), QString());
    EXPECT_TRUE(sameSegments(stored(), c.want)) << c.interest << " / " << c.ignore;
    EXPECT_EQ(doc.timingSet.name, "default");
    // The channel itself is left as it was.
    EXPECT_TRUE(vornaTest::allClose(marker().Data, kExample, vornaTest::absTol(0.0)));
  }
  EXPECT_TRUE(log().contains(QStringLiteral("analyzing marker/trigger data ...")));
}

// One rule for every segment, the last one included: it ends at the first sample after it, so
// a code held for k samples lasts k samples, however short, next to another code or to rest.
TEST_F(MarkerExtraction, EverySegmentEndsWhereTheNextBeginsAndLastsTheSamplesItHolds) {
  const double fs = 2048.0;
  arma::vec x = arma::zeros<arma::vec>(1000);
  x.subvec(589, 609).fill(128.0); // 21 samples
  x.subvec(610, 619).fill(7.0);   // 10 samples, right after it
  x[700] = 5.0;                   // one sample
  x.subvec(990, 999).fill(3.0);   // the last 10 samples
  setMarker(x, fs);
  EXPECT_EQ(stage(0), QString());
  const struct {
    int code;
    long long first, held;
  } want[] = {{128, 589, 21}, {7, 610, 10}, {0, 620, 80}, {5, 700, 1}, {0, 701, 289}, {3, 990, 10}};
  const auto& got = stored();
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "segment " << i);
    EXPECT_EQ(got[i].conditionCode, want[i].code);
    EXPECT_EQ(got[i].start, static_cast<double>(want[i].first) / fs);
    EXPECT_EQ(got[i].end, static_cast<double>(want[i].first + want[i].held) / fs);
    EXPECT_NEAR(got[i].duration * fs, static_cast<double>(want[i].held), 1e-9);
    if (i + 1 < got.size()) {
      EXPECT_EQ(got[i].end, got[i + 1].start);
    }
  }

  // The length filter counts the same samples: a code held for exactly the shortest length
  // stays, one a sample shorter goes.
  thread.studyDefinition.MARKER_MinLength = 2;
  setMarker(arma::vec{0, 4, 4, 0, 0, 0, 6, 0, 0}, 1.0);
  EXPECT_EQ(stage(0), QString());
  EXPECT_TRUE(sameSegments(stored(), {{4, 1, 3}, {0, 3, 6}, {0, 7, 9}}));
}

// A channel that changes but holds no code (a physiological signal chosen as the marker
// channel) is refused naming it, and the document keeps the segments it had.
TEST_F(MarkerExtraction, AChannelThatHoldsNoCodesIsRefusedNamingIt) {
  arma::vec breathing(241);
  for (arma::uword i = 0; i < breathing.n_elem; ++i)
    breathing[i] = 0.7 * std::sin(0.1 * static_cast<double>(i));
  const struct {
    const char* name;
    arma::vec x;
    double precision;
    bool refused;
  } cases[] = {
      {"a signal within a volt", breathing, 0.1, true},
      {"values that round to halves", arma::vec{0, -0.7, -0.7, 0, 0.3}, 0.5, true},
      {"values below a whole number", arma::vec{0, 0.3, 0.3, 0}, 0.1, true},
      // The channel holds its code at the start: the one segment is the return to rest.
      {"a code before the first change", arma::vec{5, 5, 0, 0}, 0.1, false},
      {"a code among signal values", arma::vec{0, 0.3, 2.0, 0.3}, 0.1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setRecording(QStringLiteral("RESP - RSP100C"), c.x, 4.0);
    doc.timingSet = {};
    doc.timingSet.conditions["default"] = vornaTest::segments({{1, 0, 1}});
    thread.studyDefinition.MARKER_RoundToPrecision = c.precision;
    const QString result = stage(0);
    if (!c.refused) {
      EXPECT_EQ(result, QString());
      EXPECT_FALSE(stored().empty());
      for (const auto& s : stored())
        EXPECT_GT(s.duration, 0.0);
      continue;
    }
    EXPECT_TRUE(result.startsWith(QStringLiteral("the marker channel \"RESP - RSP100C\" holds no "
                                                 "codes")))
        << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("MARKER channel label"))) << result.toStdString();
    EXPECT_TRUE(sameSegments(stored(), {{1, 0, 1}}));
  }
}

TEST_F(MarkerExtraction, ValuesAreRoundedToThePrecisionBeforeTheyBecomeConditions) {
  struct Case {
    double value;
    double precision;
    int condition;
  };
  const Case cases[] = {{2.96, 0.1, 3}, {2.5, 1.0, 3},  {-2.5, 1.0, -2},
                        {7.49, 1.0, 7}, {-0.7, 0.5, 0}, {12.0, 5.0, 10}};
  for (const Case& c : cases) {
    // A code 9 after it: a channel whose values round to no code at all is refused (below).
    setMarker(arma::vec{0.0, c.value, c.value, 0.0, 9.0});
    doc.timingSet = {};
    thread.studyDefinition.MARKER_RoundToPrecision = c.precision;
    EXPECT_EQ(stage(0), QString());
    ASSERT_EQ(stored().size(), 3u) << c.value;
    EXPECT_EQ(stored()[0].conditionCode, c.condition) << c.value << " at " << c.precision;
  }
}

// Only "parametric" generates the parts: the import read the file with its marker channel for
// every other type, the unset "INVALID" among them, and the study's page shows it as "standard".
// The channel's codes become the segments, and the channel stays as it was.
TEST_F(MarkerExtraction, ATypeOtherThanParametricReadsTheChannelsCodes) {
  for (const char* type : {"INVALID", "", "Parametric", "standard "}) {
    SCOPED_TRACE(type);
    setMarker(kExample);
    doc.timingSet = {};
    thread.studyDefinition.MARKER_Type = QLatin1String(type);
    thread.studyDefinition.MARKER_RelativeSegments = true;
    thread.studyDefinition.MARKER_RelativeNParts = 2;
    EXPECT_EQ(stage(0), QString());
    EXPECT_TRUE(sameSegments(stored(), {{3, 0.002, 0.005}, {0, 0.005, 0.007}, {5, 0.007, 0.008}}));
    EXPECT_TRUE(vornaTest::allClose(marker().Data, kExample, vornaTest::absTol(0.0)));
  }
}

// A channel whose values never change at the precision holds no trigger: a status channel at
// rest, a code held throughout, an analog channel whose noise stays below the precision (around
// 0 V or a 5 V rest). The stage refuses it naming the channel, and the document keeps the lists
// it had.
TEST_F(MarkerExtraction, AChannelWithoutTriggersIsRefusedNamingIt) {
  arma::vec quiet(2000), high(2000);
  for (arma::uword i = 0; i < quiet.n_elem; ++i) {
    quiet[i] = 0.02 * std::sin(0.37 * static_cast<double>(i));
    high[i] = 5.0 + quiet[i];
  }
  const struct {
    const char* name;
    const char* channel;
    arma::vec x;
    const char* refusal;
  } cases[] = {
      {"a status channel at rest", "Status", arma::vec(2000, arma::fill::zeros),
       "the marker channel \"Status\" holds no triggers: at the precision 0.1 its 2000 samples "
       "all hold 0, no change of code."},
      {"a code held throughout", "Status", arma::vec{4, 4, 4, 4},
       "the marker channel \"Status\" holds no triggers: at the precision 0.1 its 4 samples all "
       "hold 4, no change of code."},
      {"one sample", "Status", arma::vec{1},
       "the marker channel \"Status\" holds no triggers: at the precision 0.1 its 1 samples all "
       "hold 1, no change of code."},
      {"no sample", "Status", arma::vec{}, "the marker channel \"Status\" holds no samples."},
      {"an analog channel without pulses", "TRIG - AMI100C", quiet,
       "the marker channel \"TRIG - AMI100C\" holds no triggers: at the precision 0.1 its 2000 "
       "samples all hold 0, no change of code."},
      {"an analog channel resting at 5 V", "TRIG - AMI100C", high,
       "the marker channel \"TRIG - AMI100C\" holds no triggers: at the precision 0.1 its 2000 "
       "samples all hold 5, no change of code."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setRecording(QLatin1String(c.channel), c.x, 1000.0);
    doc.timingSet = {};
    doc.timingSet.conditions["default"] = vornaTest::segments({{1, 0, 1}});
    doc.timingSet.conditions["other"] = vornaTest::segments({{2, 0, 1}});
    const QString result = stage(0);
    EXPECT_TRUE(result.startsWith(QLatin1String(c.refusal))) << result.toStdString();
    if (!c.x.is_empty()) {
      EXPECT_TRUE(result.contains(QStringLiteral("MARKER channel label"))) << result.toStdString();
    }
    EXPECT_TRUE(sameSegments(stored(), {{1, 0, 1}}));
    EXPECT_TRUE(sameSegments(stored("other"), {{2, 0, 1}}));
  }
}

TEST_F(MarkerExtraction, ParametricPartsOverwriteTheChannel) {
  thread.studyDefinition.MARKER_Type = QStringLiteral("parametric");
  thread.studyDefinition.MARKER_RelativeSegments = true;
  thread.studyDefinition.MARKER_RelativeNParts = 5;
  setMarker(arma::zeros<arma::vec>(1000), 100.0);
  EXPECT_EQ(stage(0), QString());
  arma::vec expected(1000);
  for (arma::uword i = 0; i < 1000; ++i)
    expected[i] = static_cast<double>(i / 200 + 1);
  EXPECT_TRUE(vornaTest::allClose(marker().Data, expected, vornaTest::absTol(0.0)));
  EXPECT_TRUE(vornaTest::allClose(marker().DataCalc, expected, vornaTest::absTol(0.0)));
  EXPECT_TRUE(sameSegments(stored(), {{1, 0, 2}, {2, 2, 4}, {3, 4, 6}, {4, 6, 8}, {5, 8, 10}}));

  // Absolute parts of 1 s: eleven parts of which the last starts after the data and is dropped.
  thread.studyDefinition.MARKER_RelativeSegments = false;
  setMarker(arma::zeros<arma::vec>(1000), 100.0);
  EXPECT_EQ(stage(0), QString());
  ASSERT_EQ(stored().size(), 10u);
  EXPECT_TRUE(sameSegments({stored()[9]}, {{10, 9, 10}}));
  EXPECT_EQ(marker().Data[999], 10.0);

  // No parts at all.
  thread.studyDefinition.MARKER_RelativeSegments = true;
  thread.studyDefinition.MARKER_RelativeNParts = 0;
  setMarker(arma::zeros<arma::vec>(1000), 100.0);
  EXPECT_EQ(stage(0), QString());
  EXPECT_TRUE(stored().empty());
}

TEST_F(MarkerExtraction, PretriggerAdjustmentMovesPartsAndEnds) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.MARKER_Type = QStringLiteral("parametric");
  def.MARKER_RelativeSegments = true;
  def.MARKER_RelativeNParts = 2;
  def.MARKER_AbsoluteLength = 4.0;
  def.MARKER_ParametericAdjustPretriggerStatus = true;
  def.MARKER_ParametericAdjustPretriggerSeconds = 1.0;
  setMarker(arma::zeros<arma::vec>(1000), 100.0);
  EXPECT_EQ(stage(0), QString());
  // Parts of 5 s start 1 s late and hold 4 s; the first ends 4 - 1 s after its start.
  EXPECT_TRUE(sameSegments(stored(), {{1, 1.0, 1.0 + 4.0 - 1.0}, {2, 6.0, 10.0}}));
  EXPECT_EQ(marker().Data[99], 0.0);
  EXPECT_EQ(marker().Data[100], 1.0);
  EXPECT_EQ(marker().Data[499], 1.0);
  EXPECT_EQ(marker().Data[500], 0.0);
  EXPECT_EQ(marker().Data[600], 2.0);

  // A negative interval would put the first part before the recording: refused, nothing written.
  def.MARKER_ParametericAdjustPretriggerSeconds = -1.0;
  setMarker(arma::zeros<arma::vec>(1000), 100.0);
  doc.timingSet = {};
  EXPECT_TRUE(stage(0).contains(QStringLiteral("before the recording")));
  EXPECT_TRUE(doc.timingSet.conditions.empty());
  EXPECT_EQ(arma::accu(arma::abs(marker().Data)), 0.0);
}

TEST_F(MarkerExtraction, APartThatStartsAtTheRecordingsEndIsRefusedByItsPlace) {
  // Parts of 1 s over 10 s: the eleventh starts at the end. The length filter drops it; both
  // value lists together filter nothing, and the part is refused by its place in the list, not
  // by a line of the timing file whose earlier list under the tag it replaces.
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.MARKER_Type = QStringLiteral("parametric");
  def.MARKER_RelativeSegments = false;
  def.MARKER_AbsoluteLength = 1.0;
  const struct {
    const char* interest;
    const char* ignore;
    bool refused;
  } cases[] = {{"all", "none", false}, {"1 2 11", "3", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interest);
    def.MARKER_ValuesOfInterest = QLatin1String(c.interest);
    def.MARKER_ValuesToIgnore = QLatin1String(c.ignore);
    setMarker(arma::zeros<arma::vec>(1000), 100.0);
    doc.timingSet = {};
    doc.timingSet.conditions["default"] = vornaTest::segments({{7, 0, 1}});
    doc.timingSet.lines["default"] = std::vector<int>(11, 4);
    const QString result = stage(0);
    if (!c.refused) {
      EXPECT_EQ(result, QString());
      EXPECT_EQ(stored().size(), 10u);
      continue;
    }
    EXPECT_TRUE(result.contains(QStringLiteral(
        "segment 11 of \"default\": the segment starts at 10 s, at or after the recording's end")))
        << result.toStdString();
    EXPECT_FALSE(result.contains(QStringLiteral("line 4"))) << result.toStdString();
    // The document keeps the list it had.
    EXPECT_TRUE(sameSegments(stored(), {{7, 0, 1}}));
  }
}

TEST_F(MarkerExtraction, TagDefaultsAndEarlierListsUnderTheTag) {
  for (const char* tag : {"", "INVALID"}) {
    thread.studyDefinition.MARKER_SegmentsTag = QLatin1String(tag);
    setMarker(kExample);
    doc.timingSet = {};
    EXPECT_EQ(stage(0), QString());
    EXPECT_EQ(stored().size(), 3u) << tag;
    EXPECT_EQ(thread.studyDefinition.MARKER_SegmentsTag, QStringLiteral("default"));
  }

  // An earlier, longer list: the surplus goes, the entries that stay keep their attributes.
  thread.studyDefinition.MARKER_SegmentsTag = QStringLiteral("cues");
  auto earlier = vornaTest::segments({{9, 1, 2}, {9, 3, 4}, {9, 5, 6}, {9, 7, 8}});
  earlier[0].values.push_back(new vornaData::vornaIntervalValue("a", "b", "c", 1.5));
  doc.timingSet.conditions["cues"] = earlier;
  setMarker(arma::vec{0, 3, 3, 0});
  EXPECT_EQ(stage(0), QString());
  EXPECT_TRUE(sameSegments(stored("cues"), {{3, 0.001, 0.003}, {0, 0.003, 0.004}}));
  ASSERT_EQ(stored("cues")[0].values.size(), 1u);
  EXPECT_EQ(stored("cues")[0].values[0]->value, 1.5);
  EXPECT_EQ(doc.timingSet.name, "cues");
  // A shorter one grows with new entries.
  setMarker(kExample);
  EXPECT_EQ(stage(0), QString());
  EXPECT_EQ(stored("cues").size(), 3u);
  EXPECT_TRUE(stored("cues")[2].values.empty());
}

TEST_F(MarkerExtraction, ValueListsStopAtTheFirstWordThatIsNoInteger) {
  struct Case {
    const char* text;
    std::vector<long long> values;
    const char* bad;
  };
  const Case cases[] = {
      {"1 2  3", {1, 2, 3}, ""},
      {"0x1F -4 +6", {31, -4, 6}, ""},
      {"010 0b11 0", {8, 3, 0}, ""},
      {"1,2 3", {}, "1,2"},
      {"4 five 6", {4}, "five"},
      {"7 08", {7}, "08"},
      {"0x 2", {}, "0x"},
      {"--1", {}, "--1"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    QString bad;
    const QList<long long> got =
        QVornaDataProcessing::QVornaAnalysisThread::markerValueList(QLatin1String(c.text), &bad);
    EXPECT_EQ(std::vector<long long>(got.begin(), got.end()), c.values) << c.text;
    EXPECT_EQ(bad, QLatin1String(c.bad)) << c.text;
  }
  // The engine says which word ended the list, and keeps what it read before it.
  thread.studyDefinition.MARKER_ValuesOfInterest = QStringLiteral("5 x 3");
  setMarker(kExample);
  EXPECT_EQ(stage(0), QString());
  EXPECT_TRUE(sameSegments(stored(), {{5, 0.007, 0.008}}));
  EXPECT_TRUE(log().contains(QStringLiteral("\"x\" is no integer")));
}

TEST_F(MarkerExtraction, CursorOutsideBatchRunsAndAStopKeepsTheDocument) {
  queue.batchRunning = false;
  setMarker(kExample);
  EXPECT_EQ(stage(0), QString());
  EXPECT_EQ(responder.tasks,
            (QStringList{QStringLiteral("InitWaitCursor"), QStringLiteral("EndWaitCursor")}));

  // A stop: the earlier segments stay, no end of the cursor.
  responder.tasks.clear();
  doc.timingSet = {};
  doc.timingSet.conditions["default"] = vornaTest::segments({{1, 0, 1}});
  channel.stopMutex.lock();
  EXPECT_EQ(stage(0), QString());
  channel.stopMutex.unlock();
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(sameSegments(stored(), {{1, 0, 1}}));
  EXPECT_EQ(responder.tasks, QStringList{QStringLiteral("InitWaitCursor")});
}

TEST_F(MarkerExtraction, WithoutAMarkerChannelTheStageSaysSo) {
  EXPECT_FALSE(stage(0).isEmpty());
  setMarker(kExample, 0.0);
  EXPECT_FALSE(stage(0).isEmpty());
  EXPECT_TRUE(doc.timingSet.conditions.empty());
}

TEST_F(MarkerExtraction, ANoisyChannelIsSummarisedInTheProgramLog) {
  // A value change every other sample: 3000 segments. The program log lists the first 40 and
  // says how many more there were, not a line for each.
  arma::vec noisy(6000);
  for (arma::uword i = 0; i < noisy.n_elem; ++i)
    noisy(i) = (i / 2) % 2 == 0 ? 0.0 : 1.0;
  setMarker(noisy);
  QLoggingCategory::setFilterRules(QStringLiteral("vorna.debug=true"));
  QStringList lines;
  {
    vornaTest::LogCapture capture;
    EXPECT_EQ(stage(0), QString());
    for (const QString& message : capture.lines)
      lines << message.split(QLatin1Char('\n'));
  }
  QLoggingCategory::setFilterRules(QString());
  ASSERT_EQ(stored().size(), 2999u);
  EXPECT_LT(lines.size(), 60) << lines.mid(0, 5).join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(lines.filter(QStringLiteral("\t")).size(), 40);
  EXPECT_TRUE(lines.contains(QStringLiteral("  ... 2959 more segments not listed")))
      << lines.join(QLatin1Char('|')).right(300).toStdString();
}

} // namespace

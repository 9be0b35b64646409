// The marker engine's save stage: the timing file beside the recording (its name, the merge with
// an existing file, the reports, a file that cannot be written, modify mode) and the `marker`
// rows on SQLite, PostgreSQL and MariaDB (times, the overwrite question, modify mode's list).
#include "logcapture.h"
#include "markertest.h"
#include "resultsdbfixture.h"
#include "vornatest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtWidgets/QMessageBox>

namespace {

using QVornaDataProcessing::QVornaAnalysisThread;
using vornaTest::Backend;
using vornaTest::sameSegments;
using vornaTest::SegmentRow;
using vornaTest::segments;

// Only the last suffix of the last path part is exchanged, so "rec.tar.bdf" becomes "rec.tar.t".
// Both "/" and "\" end a folder name: without that the point in "v1.2" or "x.y" would be taken for
// the start of a suffix and the path cut there. The leading point of ".hidden" is part of the
// name.
TEST(MarkerTimingFilePath, TheFileNamesSuffixBecomesDotT) {
  const std::pair<const char*, const char*> cases[] = {
      {"D:/study/vp01.bdf", "D:/study/vp01.t"},
      {"/data/rec.tar.bdf", "/data/rec.tar.t"},
      // A point in a folder is no suffix; a name without one gets ".t" appended.
      {"/data/v1.2/rec", "/data/v1.2/rec.t"},
      {"C:\\x.y\\rec", "C:\\x.y\\rec.t"},
      {"/data/.hidden", "/data/.hidden.t"},
      {"rec.EDF", "rec.t"},
  };
  for (const auto& [path, want] : cases)
    EXPECT_EQ(QVornaAnalysisThread::markerTimingFilePath(QLatin1String(path)), QLatin1String(want))
        << path;
}

// Runs the engine's stages on a short marker channel held in memory: stage 0 finds or modifies the
// segments and leaves them in the document's timing set, stage 1 writes that set to the timing
// file. The tests therefore call stage 0 before stage 1.
class MarkerTimingFile : public vornaTest::MarkerTest {
protected:
  void SetUp() override {
    MarkerTest::SetUp();
    folder = QString::fromStdString(
        vornaTest::scratchFile(
            "marker-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()),
            "x")
            .parent_path()
            .string());
    recording = folder + QStringLiteral("/vp01.bdf");
    timingPath = folder + QStringLiteral("/vp01.t");
    // A save keeps the lists it finds in an existing file, so a file left by an earlier run would
    // mix its lists into this test's result.
    QFile::remove(timingPath);
    // At 1000 Hz a sample's index is its time in milliseconds. Code 3 starts at sample 2 and the
    // next change is at sample 5, which gives 0.002 to 0.005 s. The zeros at the front belong to
    // no segment; the zeros between two codes do.
    setMarker(arma::vec{0, 0, 3, 3, 3, 0, 0, 5}, 1000.0, recording);
  }
  // Uses EXPECT because gtest's ASSERT macros can only return from a void function. After a failed
  // read the set is returned as it stands, and the caller's comparison runs on it.
  vornaFileTypes::vornaTimingSet readBack(const QString& path) {
    vornaFileTypes::vornaTimingSet set;
    EXPECT_TRUE(set.read(vornaIo::vornaString(path)));
    return set;
  }
  QString folder, recording, timingPath;
};

TEST_F(MarkerTimingFile, AMarkerJobWritesItsTimingFileBesideTheRecording) {
  // A file that is already there contributes the conditions the segments lack.
  vornaFileTypes::vornaTimingSet earlier;
  // The tag has to differ from "default", the one the extraction writes: a list under the same tag
  // would be replaced, not kept.
  earlier.conditions["baseline"] = segments({{1, 0.5, 1.5}});
  ASSERT_TRUE(earlier.save(vornaIo::vornaString(timingPath), true));

  ASSERT_EQ(stage(0), QString());
  ASSERT_EQ(stage(1), QString());
  // The stage itself enters the path in the document's timing set, derived from the recording's
  // path.
  EXPECT_EQ(doc.timingSet.filePath.toQString(), timingPath);
  vornaFileTypes::vornaTimingSet written = readBack(timingPath);
  // A segment ends at the first sample after it. The final 5 is sample 7 of 8, so it runs to the
  // end of the data at 0.008 s and still lasts one sample.
  EXPECT_TRUE(sameSegments(written.conditions["default"],
                           {{3, 0.002, 0.005}, {0, 0.005, 0.007}, {5, 0.007, 0.008}}));
  EXPECT_TRUE(sameSegments(written.conditions["baseline"], {{1, 0.5, 1.5}}));
  // Batch runs report in the log.
  EXPECT_TRUE(log().contains(QStringLiteral("3 segments found.\nsaving segments (tag=default) in "
                                            "timingfile:\n") +
                             timingPath));

  // Interactive runs get one message.
  queue.batchRunning = false;
  responder.tasks.clear();
  // Stage 1 can run again without stage 0, because the segments are still in the document.
  ASSERT_EQ(stage(1), QString());
  EXPECT_EQ(responder.tasks, (QStringList{"InitWaitCursor", "SimpleMessage", "EndWaitCursor"}));
  EXPECT_EQ(responder.taskTexts.value(1),
            QStringLiteral("3 segments found.\nSegments (tag=default) have been saved in the "
                           "timingfile:\n\n") +
                timingPath);
}

// "Save edited data" after the first stage stores the segments it shows, in the timing file or
// the database rows, as the storing stage does, and sets the results-saved flag.
TEST_F(MarkerTimingFile, SaveEditedDataAfterTheFirstStageStoresTheSegmentsShown) {
  ASSERT_EQ(stage(0), QString());
  // Cleared first, so that the flag found set further down can only come from the save.
  doc.resultsSaved = false;
  // With this flag the next call of stage 0 stores the segments at hand where it would otherwise
  // extract them.
  thread.saveEdited = true;
  ASSERT_EQ(stage(0), QString());
  EXPECT_TRUE(doc.resultsSaved);
  EXPECT_TRUE(sameSegments(readBack(timingPath).conditions["default"],
                           {{3, 0.002, 0.005}, {0, 0.005, 0.007}, {5, 0.007, 0.008}}));
}

TEST_F(MarkerTimingFile, AFileThatCannotBeWrittenFailsTheStage) {
  // The folder "missing" is not created here, so the timing file has no place to go. Stage 0 still
  // succeeds, as it works on the samples in memory.
  setMarker(arma::vec{0, 1, 1, 0}, 1000.0, folder + QStringLiteral("/missing/vp01.bdf"));
  ASSERT_EQ(stage(0), QString());
  const QString result = stage(1);
  EXPECT_TRUE(result.contains(QStringLiteral("could not be written"))) << result.toStdString();
  // The report of success must come after the write, otherwise a failed save would leave it in the
  // log.
  EXPECT_FALSE(log().contains(QStringLiteral("segments found")));
}

TEST_F(MarkerTimingFile, ModifyModeSavesTheLoadedFileOnlyWhenItHoldsTheInput) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.MARKER_AnalysisMode = QStringLiteral("modify");
  // Line commands go by position: the first command is for the first input segment, and a segment
  // without a command is taken over as it is.
  def.MARKER_ModificationLineCommands = {QStringLiteral("subdivide 2")};
  // The modify page's "data out" decides, not the standard page's storage it hides.
  def.MARKER_SaveTimingFiles = false;
  const QString loaded = folder + QStringLiteral("/loaded.t");

  // The input tag is missing: nothing is written, the save says what it did not do and no
  // result counts as saved.
  doc.timingSet = {};
  doc.timingSet.filePath = vornaIo::vornaString(loaded);
  // The set holds only "cues", while the modification takes its input from the tag "old".
  doc.timingSet.conditions["cues"] = segments({{2, 0, 1}});
  doc.resultsSaved = true;
  ASSERT_EQ(stage(0), QString());
  // Stage 0 passes without the input list; it is the save that returns the text, and a text that
  // is not empty counts as a failed stage.
  EXPECT_EQ(stage(1), QStringLiteral("tag old not found: timing file has not been altered! No "
                                     "modified segments were saved in ") +
                          loaded + QLatin1Char('.'));
  EXPECT_FALSE(doc.resultsSaved);
  EXPECT_FALSE(QFile::exists(loaded));
  EXPECT_FALSE(log().contains(QStringLiteral("segments (tag=new)")));

  // The user's file as the reading step takes it, its last segment cut at the end of a 3 s
  // recording: only the new list is added, the user's lines stay as they were.
  const std::string user = "Condition\tStart\tEnd\n\nold:\n2 0 1.0\n4\t2\t4\n";
  vornaTest::writeBytes(loaded.toStdString(), user);
  doc.timingSet = {};
  ASSERT_TRUE(doc.timingSet.read(vornaIo::vornaString(loaded)));
  // Cuts the segment 2 to 4 s down to 2 to 3 s in the document's set only. An empty text means
  // that no segment was refused.
  ASSERT_EQ(thread.fitMarkerSegmentsToRecording(doc.timingSet, QStringLiteral("old"), 3.0),
            QString());
  ASSERT_EQ(stage(0), QString());
  ASSERT_EQ(stage(1), QString());
  EXPECT_TRUE(doc.resultsSaved);
  // "subdivide 2" splits the first segment, 0 to 1 s, into two halves; the second has no command
  // and stays whole. The last two columns are the number within the list (1, 2, 3) and the number
  // within the condition code: code 2 counts 1, 2 and code 4 starts again at 1.
  const std::string added =
      "\nnew:\n\n2\t0\t0.5\t0.5\t1\t1\n2\t0.5\t1\t0.5\t2\t2\n4\t2\t3\t1\t3\t1\n\n";
  // Compared as bytes, since the user's blanks between columns and the "1.0" would be lost if the
  // whole file were written anew from the set.
  EXPECT_EQ(vornaTest::readBytes(loaded.toStdString()), user + added);
  vornaFileTypes::vornaTimingSet written = readBack(loaded);
  EXPECT_TRUE(sameSegments(written.conditions["new"], {{2, 0, 0.5}, {2, 0.5, 1}, {4, 2, 3}}));
  // The end at 4 s is still in the file: the cut to the recording's length reaches the new list
  // but not the user's own lines.
  EXPECT_TRUE(sameSegments(written.conditions["old"], {{2, 0, 1}, {4, 2, 4}}));
  EXPECT_TRUE(log().contains(QStringLiteral("2 input segments (tag=old) processed ...\nsaving 3 "
                                            "segments (tag=new) in timingfile:\n") +
                             loaded));

  // Interactive runs get one message, a sentence a line; saved again, the file is the same.
  queue.batchRunning = false;
  responder.tasks.clear();
  ASSERT_EQ(stage(1), QString());
  EXPECT_EQ(responder.tasks, (QStringList{"InitWaitCursor", "SimpleMessage", "EndWaitCursor"}));
  EXPECT_EQ(responder.taskTexts.value(1),
            QStringLiteral("2 input segments (tag=old) have been processed.\n3 segments (tag=new) "
                           "have been saved in the timingfile:\n\n") +
                loaded);
  // A second save replaces the list "new" that the first one added. Appending it again would leave
  // two lists with the same tag.
  EXPECT_EQ(vornaTest::readBytes(loaded.toStdString()), user + added);
}

// What the marker engine writes its timing file reader takes back: the extraction's segments
// (a one-sample one among them: it lasts its one sample) and every modify
// command over sorted, unsorted and overlapping lists, the very times the document holds, with
// the user's file kept byte for byte ahead of the list added.
TEST_F(MarkerTimingFile, EveryListTheEngineWritesReadsBackAsTheDocumentHoldsIt) {
  // Ten samples give four segments: code 3 over sample 2, code 0 from 3 to 5, code 5 from 5 to 8
  // and code 1 from 8 to 10. At 2048 Hz, a power of two, each of these times is an exact double,
  // so they can be compared without a tolerance.
  setMarker(arma::vec{0, 0, 3, 0, 0, 5, 5, 5, 1, 1}, 2048.0, recording);
  ASSERT_EQ(stage(0), QString());
  ASSERT_EQ(stage(1), QString());
  // Compares the times exactly, because a tolerance would hide digits lost in the file. A missing
  // duration is NaN, which is unequal even to itself, and so needs its own test.
  const auto same = [](const std::vector<vornaData::vornaNamedIntervalF>& got,
                       const std::vector<vornaData::vornaNamedIntervalF>& want) {
    bool equal = got.size() == want.size();
    // Lists of different length skip the loop, which keeps the index within both.
    for (std::size_t i = 0; equal && i < got.size(); ++i)
      equal = got[i].conditionCode == want[i].conditionCode && got[i].start == want[i].start &&
              got[i].end == want[i].end &&
              (std::isnan(want[i].duration) ? std::isnan(got[i].duration)
                                            : got[i].duration == want[i].duration);
    return equal;
  };
  {
    const auto& extracted = stored("default");
    ASSERT_EQ(extracted.size(), 4u);
    EXPECT_EQ(extracted[0].end, extracted[0].start + 1.0 / 2048.0); // the one sample of code 3
    EXPECT_EQ(extracted[0].duration, extracted[0].end - extracted[0].start);
    EXPECT_TRUE(same(readBack(timingPath).conditions["default"], extracted));
    const std::string file = vornaTest::readBytes(timingPath.toStdString());
    // A duration that was not set would be written as the text "nan", whatever its case.
    EXPECT_EQ(QString::fromStdString(file).indexOf(QStringLiteral("nan"), 0, Qt::CaseInsensitive),
              -1)
        << file;
  }

  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.MARKER_AnalysisMode = QStringLiteral("modify");
  // A separate definition supplies the default commands, as the loop below overwrites those in the
  // thread's own definition.
  const QVornaData::QVornaDef defaults;
  // Modes 0 to 3 each take one of these sets; mode 4 uses the condition commands as the study
  // defaults have them. The third set has no "collapse end" and so leaves its group open.
  const QStringList lineSets[] = {
      defaults.MARKER_ModificationLineCommands,
      {"collapse start", "collapse", "collapse end"},
      {"collapse start", "collapse"},
      {"fill 0.7", "add [0.25,-0.25]", "fromoffset [-3 2]", "subdivide 3"},
  };
  // The unsorted rows run backwards in time and the overlapping ones share stretches. The value
  // 0.30000000000000004 is the double next to 0.3 and survives only if all 17 significant digits
  // are written.
  const std::pair<const char*, std::string> inputs[] = {
      {"sorted", "1\t10\t11\n2\t20\t25\n1\t40\t50\n1\t55\t70\n"},
      {"unsorted", "1 55 70\n1 40 50\n2\t20\t25\n1\t10\t11\n"},
      {"overlapping", "1 40 60\n2 45 50\n3 12.5 41\n1 0.1 0.30000000000000004\n"},
  };
  for (const auto& [which, rows] : inputs) {
    for (int mode = 0; mode < 5; ++mode) {
      SCOPED_TRACE(testing::Message() << which << ", command set " << mode);
      // Exactly one of the two kinds of commands is switched on in each round.
      def.MARKER_ModificationLineBasedStatus = mode < 4;
      def.MARKER_ModificationConditionBasedStatus = mode == 4;
      if (mode < 4)
        def.MARKER_ModificationLineCommands = lineSets[mode];
      const std::string user = "Condition\tStart\tEnd\tDuration\n\nold:\n" + rows;
      // The file is written anew for each round; otherwise the list "new" of the round before
      // would be read in with it.
      vornaTest::writeBytes(timingPath.toStdString(), user);
      doc.timingSet = {};
      ASSERT_TRUE(doc.timingSet.read(vornaIo::vornaString(timingPath)));
      ASSERT_EQ(stage(0), QString());
      ASSERT_EQ(stage(1), QString());
      const std::string after = vornaTest::readBytes(timingPath.toStdString());
      // Only the front of the file is compared here, as the added list follows the user's text.
      EXPECT_EQ(after.substr(0, user.size()), user);
      vornaFileTypes::vornaTimingSet back;
      ASSERT_TRUE(back.read(vornaIo::vornaString(timingPath))) << back.error;
      EXPECT_TRUE(same(back.conditions["new"], stored("new")));
      // Guards the collapse of unsorted rows. Taking the first row's start and the last row's end,
      // the group 55-70, 40-50, 20-25 would run from 55 back to 25.
      for (const auto& s : stored("new"))
        EXPECT_LE(s.start, s.end);
    }
  }
}

// The `marker` rows, on every driver.
class MarkerRows : public vornaTest::ResultsDbTest {
protected:
  void SetUp() override {
    ResultsDbTest::SetUp();
    // A skip in the base class returns only from the base class's SetUp, so without this check the
    // lines below would run with no database.
    if (IsSkipped())
      return;
    thread.analysisType = QVorna::MARKER;
    // With the timing file switched off the segments go to the database rows.
    thread.studyDefinition.MARKER_SaveTimingFiles = false;
    addRecording(QStringLiteral("Status"), 100.0, 60.0);
    prepareSave(QVorna::MARKER);
  }
  // Puts the list straight into the document, which lets a test run the storing stage without an
  // extraction before it.
  void store(const std::string& tag, const std::vector<SegmentRow>& rows) {
    doc.timingSet.conditions[tag] = segments(rows);
  }
  // Runs stage 1 in the calling thread and returns its error text, empty on success. The stage
  // must have removed its database connection by the end, which is why tests open one with
  // initResultsDatabase before they read rows.
  QString save() {
    tasks.clear();
    bool stopped = false;
    const QString result = thread.runMarkerAnalysis(&stopped, 1, 0);
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(QSqlDatabase::contains(thread.databaseConnectionName()));
    return result;
  }
  // One column of the marker rows in segment order.
  QVariantList markerColumn(const QString& name) {
    return column(QStringLiteral("SELECT ") + item(name) + QStringLiteral(" FROM ") +
                  table(QStringLiteral("marker")) + QStringLiteral(" ORDER BY ") +
                  id(QStringLiteral("tag")) + QStringLiteral(", ") +
                  id(QStringLiteral("segmentindex")));
  }
  QList<int> markerInts(const QString& name) {
    QList<int> out;
    for (const QVariant& v : markerColumn(name))
      out << v.toInt();
    return out;
  }
  static QDateTime wallClock(const QVariant& v) { return QVornaDataProcessing::storedTime(v); }
};

TEST_P(MarkerRows, OneRowPerSegmentWithTimesRelativeToTheRecording) {
  // 3.25 s; 25 hours on (the time of day wraps); before the start (floor for both parts).
  store("default", {{3, 3.25, 4.5}, {5, 90000.0, 90001.75}, {-7, -2.5, -0.25}});
  ASSERT_EQ(save(), QString()) << sqlTexts.join('|').toStdString();
  EXPECT_EQ(tasks, (QStringList{"InitWaitCursor", "SimpleMessage", "EndWaitCursor"}));
  QDateTime start, end;
  QString startText, endText;
  thread.readRecordingDateTime(start, end, startText, endText);
  // The save has closed its connection, so the queries below need a new one.
  thread.initResultsDatabase(QVorna::MARKER);
  const QVariantList abs = markerColumn(QStringLiteral("time_abs"));
  ASSERT_EQ(abs.size(), 3);
  // A time is split into whole seconds, rounded down, and a rest in milliseconds: 3.25 s is stored
  // as 3 s and 250 ms.
  EXPECT_EQ(wallClock(abs[0]), start.addSecs(3));
  EXPECT_EQ(wallClock(abs[1]), start.addSecs(90000));
  // Rounded down, -2.5 s is -3 s plus 500 ms. Cutting off the fraction would give -2 s and a
  // negative rest.
  EXPECT_EQ(wallClock(abs[2]), start.addSecs(-3));
  const QVariantList rel = markerColumn(QStringLiteral("time_rel"));
  EXPECT_EQ(wallClock(rel[0]), QDateTime(QDate(1970, 1, 2), QTime(0, 0, 3), Qt::UTC));
  // The relative time keeps only the time of day, on the fixed date 2 January 1970: 90000 s less
  // one day of 86400 s leaves 3600 s, one o'clock. The full distance is in time_abs.
  EXPECT_EQ(wallClock(rel[1]), QDateTime(QDate(1970, 1, 2), QTime(1, 0, 0), Qt::UTC));
  EXPECT_EQ(wallClock(rel[2]), QDateTime(QDate(1970, 1, 2), QTime(23, 59, 57), Qt::UTC));
  const QVariantList ms = markerColumn(QStringLiteral("millisecond"));
  EXPECT_DOUBLE_EQ(ms[0].toDouble(), 250.0);
  EXPECT_DOUBLE_EQ(ms[1].toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(ms[2].toDouble(), 500.0);
  const QVariantList endTime = markerColumn(QStringLiteral("endtime"));
  // The ends are split the same way: 4.5 s is 4 s and 500 ms, and -0.25 s is -1 s and 750 ms,
  // shown as 23:59:59.
  EXPECT_EQ(wallClock(endTime[0]).time(), QTime(0, 0, 4));
  EXPECT_EQ(wallClock(endTime[1]).time(), QTime(1, 0, 1));
  EXPECT_EQ(wallClock(endTime[2]).time(), QTime(23, 59, 59));
  const QVariantList endMs = markerColumn(QStringLiteral("endtimemillisecond"));
  EXPECT_DOUBLE_EQ(endMs[0].toDouble(), 500.0);
  EXPECT_DOUBLE_EQ(endMs[1].toDouble(), 750.0);
  EXPECT_DOUBLE_EQ(endMs[2].toDouble(), 750.0);
  // The index counts from 0 here, whereas the segment numbers in the timing file start at 1.
  EXPECT_EQ(markerInts(QStringLiteral("segmentindex")), (QList<int>{0, 1, 2}));
  EXPECT_EQ(markerInts(QStringLiteral("condition")), (QList<int>{3, 5, -7}));
  // The key columns tie a row to its recording: subject 7, session 2, and the channel's name in
  // the others.
  for (const QString& key : QVornaDataProcessing::ResultsStatement::keyColumns("marker")) {
    const QVariantList v = markerColumn(key);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].toString(), key.startsWith("subject")   ? "7"
                               : key.startsWith("session") ? "2"
                                                           : "Status");
  }
  EXPECT_EQ(markerColumn(QStringLiteral("tag")).value(0).toString(), QStringLiteral("default"));
}

TEST_P(MarkerRows, ManySegmentsAreStoredButOnlyAFewListedInTheProgramLog) {
  std::vector<SegmentRow> rows;
  for (int i = 0; i < 500; ++i)
    rows.push_back({i % 3, 0.1 * i, 0.1 * i + 0.05});
  store("default", rows);
  // The INSERT lines are debug messages and are captured only while the category is enabled.
  QLoggingCategory::setFilterRules(QStringLiteral("vorna.debug=true"));
  QStringList lines;
  {
    // The block ends the capture before the queries below can add lines of their own.
    vornaTest::LogCapture capture;
    EXPECT_EQ(save(), QString());
    lines = capture.lines;
  }
  // Filter rules hold for the whole process, so they are taken back for the tests that follow.
  QLoggingCategory::setFilterRules(QString());
  thread.initResultsDatabase(QVorna::MARKER);
  EXPECT_EQ(markerColumn(QStringLiteral("segmentindex")).size(), 500);
  // The log lists 40 statements and sums up the other 460 in one line, while all 500 rows are
  // stored.
  EXPECT_EQ(lines.filter(QStringLiteral("): INSERT (")).size(), 40);
  EXPECT_TRUE(lines.contains(QStringLiteral("... 460 more segments not listed")));
}

TEST_P(MarkerRows, SaveEditedDataAfterTheFirstStageStoresTheSegmentsShown) {
  store("default", {{3, 1, 2}, {4, 3, 4}});
  doc.resultsSaved = false;
  thread.saveEdited = true;
  bool stopped = false;
  // This is stage 0; only the flag set above makes it store the list the document already holds.
  ASSERT_EQ(thread.runMarkerAnalysis(&stopped, 0, 0), QString())
      << sqlTexts.join('|').toStdString();
  EXPECT_TRUE(doc.resultsSaved);
  thread.initResultsDatabase(QVorna::MARKER);
  EXPECT_EQ(markerInts(QStringLiteral("condition")), (QList<int>{3, 4}));
}

TEST_P(MarkerRows, EarlierRowsAreReplacedOnlyWhenTheUserAgrees) {
  store("default", {{3, 1, 2}, {4, 3, 4}});
  ASSERT_EQ(save(), QString());
  EXPECT_FALSE(tasks.contains(QStringLiteral("AskOverWritePreviousData")));
  // Rows stored set the document's results-saved flag; a save that stores nothing clears it.
  EXPECT_TRUE(doc.resultsSaved);
  // Another tag of the same recording is no earlier row of this one.
  thread.studyDefinition.MARKER_SegmentsTag = QStringLiteral("probes");
  store("probes", {{9, 5, 6}});
  ASSERT_EQ(save(), QString());
  EXPECT_FALSE(tasks.contains(QStringLiteral("AskOverWritePreviousData")));

  thread.studyDefinition.MARKER_SegmentsTag = QStringLiteral("default");
  store("default", {{3, 1, 2}, {4, 3, 4}, {5, 7, 8}});
  for (const bool batch : {false, true}) {
    queue.batchRunning = batch;
    overwriteAnswer = QMessageBox::Cancel;
    // A refusal is returned as the stage's error text, so that the run does not go on as if the
    // rows had been saved.
    EXPECT_EQ(save(), QStringLiteral("overwrite canceled."));
    // The question is asked in batch runs too: rows are not replaced silently.
    EXPECT_TRUE(tasks.contains(QStringLiteral("AskOverWritePreviousData"))) << batch;
    EXPECT_FALSE(doc.resultsSaved) << batch;
    thread.initResultsDatabase(QVorna::MARKER);
    // Two rows of "default" and one of "probes"; the three new segments have not been stored.
    EXPECT_EQ(count(QStringLiteral("marker")), 3);
    // Closes the connection opened for the count, since save() expects none to be left after the
    // stage.
    thread.closeConnection();
  }
  overwriteAnswer = QMessageBox::Ok;
  channel.logLines.clear();
  ASSERT_EQ(save(), QString()) << sqlTexts.join('|').toStdString();
  // The loop ended with batch mode on, so the report is in the log and not in a message.
  EXPECT_TRUE(log().contains(QStringLiteral("3 segments found.\nSegments successfully saved in "
                                            "database.")));
  thread.initResultsDatabase(QVorna::MARKER);
  // Three new rows of "default" and the one of "probes": the replacement deletes by tag and leaves
  // the other list alone.
  EXPECT_EQ(count(QStringLiteral("marker")), 4);
  EXPECT_EQ(count(QStringLiteral("marker"), id(QStringLiteral("tag")) + QStringLiteral(" = ?"),
                  {QStringLiteral("default")}),
            3);
}

TEST_P(MarkerRows, RowsOfTheTagStampedAtAnotherStartAreReplacedWhenTheUserAgrees) {
  // Rows a year after the recording's start (earlier versions took the start from the file's
  // modification time, which a copy changes) are the recording's all the same: kept, they would
  // stand beside the new ones as a second list of the same segments.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::MARKER));
  // An offset of 3.2e7 s is about 370 days, so a search limited to the recording's own time span
  // would miss these rows.
  for (const int i : {0, 1})
    ASSERT_EQ(insertRow(QStringLiteral("marker"), 3.2e7 + 2.0 * i, QStringLiteral("Status"),
                        {{QStringLiteral("tag"), QStringLiteral("default")},
                         {QStringLiteral("endtimemillisecond"), 0.0},
                         {QStringLiteral("segmentindex"), i},
                         {QStringLiteral("condition"), 3 + i}}),
              QString());
  thread.closeConnection();
  store("default", {{3, 1, 2}, {4, 3, 4}});
  overwriteAnswer = QMessageBox::Ok;
  ASSERT_EQ(save(), QString()) << sqlTexts.join('|').toStdString();
  EXPECT_TRUE(tasks.contains(QStringLiteral("AskOverWritePreviousData")));
  thread.initResultsDatabase(QVorna::MARKER);
  // Four rows would mean that the old list still stands beside the new one.
  EXPECT_EQ(count(QStringLiteral("marker")), 2);
  const QVariantList stamps = markerColumn(QStringLiteral("time_abs"));
  ASSERT_EQ(stamps.size(), 2);
  // The first segment starts at 1 s, so its stamp counts from the recording's present start.
  EXPECT_EQ(wallClock(stamps.front()), recordingStart().addSecs(1));
}

TEST_P(MarkerRows, ModifyModeStoresTheModifiedListAndAnEmptyListStoresNothing) {
  thread.studyDefinition.MARKER_AnalysisMode = QStringLiteral("modify");
  // Modify mode has its own two storage switches, separate from the standard mode's.
  thread.studyDefinition.MARKER_ModificationDataOutTimingFileStatus = false;
  thread.studyDefinition.MARKER_ModificationDataOutDatabaseStatus = true;
  // The input list is in the document too, but only the modified list may reach the table.
  store("old", {{1, 0, 1}});
  store("new", {{1, 0, 0.5}, {1, 0.5, 1}});
  ASSERT_EQ(save(), QString());
  thread.initResultsDatabase(QVorna::MARKER);
  // MariaDB hands back the binary-collated texts as bytes: compare them as texts.
  QStringList tags;
  for (const QVariant& v : markerColumn(QStringLiteral("tag")))
    tags << v.toString();
  EXPECT_EQ(tags, (QStringList{QStringLiteral("new"), QStringLiteral("new")}));
  thread.closeConnection();

  thread.studyDefinition.MARKER_AnalysisMode = QStringLiteral("standard");
  // No list is stored under this tag. The save counts that as zero segments and succeeds.
  thread.studyDefinition.MARKER_SegmentsTag = QStringLiteral("empty");
  queue.batchRunning = true;
  ASSERT_EQ(save(), QString());
  EXPECT_TRUE(log().contains(QStringLiteral("0 segments found.")));
  thread.initResultsDatabase(QVorna::MARKER);
  // The two rows of "new" are still there: an empty list deletes nothing of other tags.
  EXPECT_EQ(count(QStringLiteral("marker")), 2);
}

// Each test runs once per driver; a fixture that skips in SetUp leaves its test out.
INSTANTIATE_TEST_SUITE_P(Drivers, MarkerRows,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

// A class of its own, so that these tests can be instantiated for SQLite alone: the trigger below
// is written in its dialect.
class MarkerRowsFailure : public MarkerRows {};

TEST_P(MarkerRowsFailure, AnInsertFailingMidwayKeepsTheOldRows) {
  store("default", {{3, 1, 2}, {4, 3, 4}});
  ASSERT_EQ(save(), QString());
  thread.initResultsDatabase(QVorna::MARKER);
  // The trigger refuses condition 999 and lets other rows pass, which makes the second of three
  // inserts fail after the first has gone through.
  ASSERT_EQ(run(QStringLiteral("CREATE TRIGGER refuse_condition BEFORE INSERT ON marker WHEN "
                               "NEW.condition = 999 BEGIN SELECT RAISE(ABORT, 'row refused'); "
                               "END;")),
            QString());
  thread.closeConnection();
  // The user agrees to replace the rows; the second new row is refused.
  store("default", {{5, 1, 2}, {999, 3, 4}, {6, 5, 6}});
  const QString result = save();
  EXPECT_TRUE(result.contains(QStringLiteral("row refused"))) << result.toStdString();
  EXPECT_TRUE(tasks.contains(QStringLiteral("AskOverWritePreviousData")));
  // The message of success must not appear after a refused row.
  EXPECT_FALSE(tasks.contains(QStringLiteral("SimpleMessage")));
  EXPECT_EQ(sqlTexts.size(), 1);
  thread.initResultsDatabase(QVorna::MARKER);
  // Deleting the old rows and inserting the new ones must succeed or fail together. Without a
  // rollback the table would hold only condition 5, with 3 and 4 lost.
  EXPECT_EQ(markerInts(QStringLiteral("condition")), (QList<int>{3, 4}));
}

// RAISE(ABORT, ...) in a trigger is SQLite syntax, so the other drivers are left out.
INSTANTIATE_TEST_SUITE_P(Sqlite, MarkerRowsFailure, testing::Values(Backend::Sqlite),
                         vornaTest::backendName);

} // namespace

namespace {

// Reading is replaced by a marker channel 0, 0, 3, 3, 3, 0, 0, 5 at 1000 Hz recorded in `path`.
class MarkerRunThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  QString path;

protected:
  // Runs in the analysis thread, hence the lock on the document's mutex while the data set is
  // added. The data set is handed over to the document's list and not freed here; the empty text
  // returned means success.
  QString readData(int) override {
    QMutexLocker lock(&document->documentMutex);
    auto* ds = new vornaData::vornaDataSet;
    ds->subjectNumber = 7;
    ds->runNumber = 2;
    ds->filePath = vornaIo::vornaString(path);
    auto* t = new vornaData::vornaDataTrace;
    t->Name = vornaIo::vornaString(QStringLiteral("Status"));
    t->SampleRate = 1000.0;
    t->Data = arma::vec{0, 0, 3, 3, 3, 0, 0, 5};
    t->DataCalc = t->Data;
    // Has to agree with the eight values in Data.
    t->NumberOfSamples = 8.0;
    ds->dataTraces.push_back(t);
    document->dataSets.append(ds);
    return {};
  }
};

// Unlike the fixtures above, this test starts the real thread for each stage, so that the run's
// own steps and its requests to the interface take part.
TEST(MarkerRun, AMarkerJobWritesItsTimingFile) {
  vornaTest::application();
  const QString folder =
      QString::fromStdString(vornaTest::scratchFile("markerrun", "x").parent_path().string());
  const QString recording = folder + QStringLiteral("/vp01.bdf");
  // An old file could make the final check pass even if this run wrote nothing.
  QFile::remove(folder + QStringLiteral("/vp01.t"));
  GuiTaskChannel channel;
  AnalysisJobQueue queue;
  AnalysisJob job;
  QVornaDataProcessing::bindTaskChannel(job, channel);
  job.studyFolder = folder;
  job.analysisType = QVorna::MARKER;
  // Stage 0 is then not the last, and the run pauses after it for the user to resume.
  job.lastStage = 1;
  job.importSelection.dataSetIndex = 0;
  QVornaMainWindow::QVornaDoc doc;
  MarkerRunThread thread;
  thread.path = recording;
  thread.jobQueue = &queue;
  thread.document = &doc;
  thread.setJob(job);
  thread.setFileList({recording});
  QObject receiver;
  QStringList tasks;
  // The thread waits until taskDone is set. A direct connection runs this in the thread itself; a
  // queued one would need the main thread's event loop, which is blocked in wait(), and the stage
  // would hang until the limit of 20 s.
  QObject::connect(
      &thread, &QVornaDataProcessing::QVornaAnalysisThread::waitingForGuiTask, &receiver,
      [&] {
        tasks << channel.taskName;
        channel.taskDone = true;
      },
      Qt::DirectConnection);
  // Starts the thread once per stage and waits for it to end, so the document, the log and the
  // task list can be read afterwards without a lock. Events the thread queued are delivered last.
  const auto runStage = [&](int stage) {
    thread.stage = stage;
    thread.start();
    ASSERT_TRUE(thread.wait(20000));
    QCoreApplication::processEvents();
  };
  runStage(0);
  const QString log = channel.logLines.join(QLatin1Char('\n'));
  EXPECT_TRUE(log.contains(QStringLiteral("done. Press RESUME ANALYSIS to continue processing.")))
      << log.toStdString();
  // The segments of stage 0 must outlive its thread run, as stage 1 takes them from the document.
  EXPECT_EQ(doc.timingSet.conditions["default"].size(), 3u);
  runStage(1);
  EXPECT_TRUE(tasks.contains(QStringLiteral("SimpleMessage")));
  vornaFileTypes::vornaTimingSet written;
  ASSERT_TRUE(written.read(vornaIo::vornaString(folder + QStringLiteral("/vp01.t"))))
      << channel.logLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(sameSegments(written.conditions["default"],
                           {{3, 0.002, 0.005}, {0, 0.005, 0.007}, {5, 0.007, 0.008}}));
}

} // namespace

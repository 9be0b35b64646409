// Every writer of a recording's timing file, on a file other writers share: the ERP/ERF first
// stage (BDF status channel, EGI event history), the marker extraction, the marker modification
// (line and condition commands) and the delete tool. Each keeps every list it does not write
// byte for byte (the marker analysis's, the user's edited one, another writer's odd layout),
// writes what the program's own readers take back unchanged (no segment cut, no list read as
// events), names a list it replaces, and asks before it replaces the one the user's
// modification commands made.
#include "bytebuilder.h"
#include "edffixture.h"
#include "timingwriterbench.h"

#include "dialogs/qvornadeletedatadialog.h"
#include "formats/timingfile.h"
#include "formats/timingset.h"
#include "mainwindow/recordingheader.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace timingWritersTest {

namespace fs = std::filesystem;
using Segments = std::vector<vornaData::vornaNamedIntervalF>;
using Bench = vornaTest::TimingWriterBench;
using vornaTest::timingFileBlocks;

const std::string kHead = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";
// The marker analysis's list "default" of the status channel below (its code-0 gaps included),
// the user's edited list "new" as a text editor leaves it, the modification's input "old" and
// another writer's list in a layout of its own.
const std::string kShared = kHead + "\n5\t0.25\t0.625\t0.375\t1\t1\n0\t0.625\t1.5\t0.875\t2\t1\n"
                                    "9\t1.5\t1.75\t0.25\t3\t1\n0\t1.75\t2\t0.25\t4\t2\n\n"
                                    "\nnew:\n3 0.3  0.9\n9\t1.5\t1.9 edited\r\n"
                                    "\nold:\n\n5\t0.25\t0.5\n9\t1.5\t1.625\n"
                                    "\n cues :\n1  0.1 0.2\n";
// Status at 8 Hz over 2 s: code 5 from 0.25 s, code 9 from 1.5 s.
const std::vector<int32_t> kStatus = {0, 0, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0};

arma::vec statusChannel() {
  arma::vec x(kStatus.size());
  for (std::size_t i = 0; i < kStatus.size(); ++i)
    x[i] = kStatus[i];
  return x;
}

fs::path writeBdf(const fs::path& path) {
  edfFixture::File f;
  f.signals = {{"Fz", 8, "-1", "1", "-8388608", "8388607", edfFixture::ramp(16, 0, 1)},
               {"Status", 8, "-1", "1", "-8388608", "8388607", kStatus}};
  vornaTest::writeBytes(path, edfFixture::image(f));
  return path;
}

// An EGI raw recording of 8 channels and one event channel at 250 Hz over 2 s, started at
// 23:59:58, and its event history: DIN1 at 0.25 s, DIN2 at 1.5 s.
fs::path writeEgi(const fs::path& path) {
  vornaTest::BigEndianBytes b;
  const int channels = 8, events = 1, samples = 500;
  b.i16(0).i16(2).i16(2026).i16(12).i16(17).i16(23).i16(59).i16(58).i16(0).i16(0);
  b.i16(250).i16(channels).i16(0).i16(0).i16(0).i16(0).i16(samples).i16(events).text("DIN1");
  for (int s = 0; s < samples * (channels + events); ++s)
    b.i16(static_cast<int16_t>(s % 100));
  vornaTest::writeBytes(path, b.bytes);
  vornaTest::writeBytes(fs::path(path).replace_extension(".HIST"),
                        "EGI event history\nsubject 1\n261217 23:59:58.000 start\n"
                        "261217 23:59:58.250 Stimulus 'DIN1' cel#1\n"
                        "261217 23:59:59.500 Stimulus 'DIN2' cel#1\n");
  return path;
}

vornaData::vornaNamedIntervalF segment(int code, double start, double end) {
  vornaData::vornaNamedIntervalF s;
  s.conditionCode = code;
  s.setStart(start);
  s.setEnd(end);
  return s;
}

std::string shown(const Segments& list) {
  std::string out;
  for (const auto& s : list)
    out += " " + std::to_string(s.conditionCode) + "@" + std::to_string(s.start) + "-" +
           std::to_string(s.end);
  return out;
}

bool exactly(const Segments& got, const Segments& want) {
  if (got.size() != want.size())
    return false;
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i].conditionCode != want[i].conditionCode || got[i].start != want[i].start ||
        got[i].end != want[i].end)
      return false;
  return true;
}

TEST(TimingWriters, EachKeepsWhatItDoesNotWriteAndWritesWhatItsReadersTakeBack) {
  const Segments statusEvents = {segment(5, 0.25, 0.625), segment(9, 1.5, 1.75)};
  const Segments historyEvents = {segment(1, 0.25, 0.255), segment(2, 1.5, 1.505)};
  const struct Writer {
    const char* name;
    const char* recording;
    std::string list; // the one it writes
    // Runs it; its refusal, empty when it wrote. `written` gets what it wrote.
    std::function<QString(Bench&, const fs::path&, Segments* written)> run;
    const char* named; // its log line on the list it replaced; empty: none
  } writers[] = {
      {"ERP/ERF event extraction from the status channel", "rec.bdf", "default",
       [&](Bench& b, const fs::path& recording, Segments* written) {
         *written = statusEvents;
         return b.erpStage0(QVorna::BDF, recording);
       },
       "the 4 segments of the list \"default\" were replaced by 2 segments"},
      {"ERP/ERF event history", "rec.RAW", "default",
       [&](Bench& b, const fs::path& recording, Segments* written) {
         *written = historyEvents;
         return b.erpStage0(QVorna::EGI, recording);
       },
       "the 4 segments of the list \"default\" were replaced by 2 segments"},
      {"marker extraction", "rec.bdf", "default",
       [](Bench& b, const fs::path& recording, Segments* written) {
         b.openForMarker(recording, statusChannel(), 8.0);
         const QString result = b.markerStages();
         *written = b.doc.timingSet.conditions["default"];
         return result;
       },
       ""}, // the list holds what it extracts: nothing is replaced
      {"marker modify, line commands", "rec.bdf", "new",
       [](Bench& b, const fs::path& recording, Segments* written) {
         QVornaData::QVornaDef& def = b.thread.studyDefinition;
         def.MARKER_AnalysisMode = QStringLiteral("modify");
         def.MARKER_ModificationLineCommands = {QStringLiteral("fromonset [-0.2 0.3]"),
                                                QStringLiteral("leave")};
         b.openForMarker(recording, statusChannel(), 8.0);
         const QString result = b.markerStages();
         *written = b.doc.timingSet.conditions["new"];
         return result;
       },
       "the 2 segments of the list \"new\" were replaced by 2 segments"},
      {"marker modify, condition commands (one runs past the end)", "rec.bdf", "new",
       [](Bench& b, const fs::path& recording, Segments* written) {
         QVornaData::QVornaDef& def = b.thread.studyDefinition;
         def.MARKER_AnalysisMode = QStringLiteral("modify");
         def.MARKER_ModificationLineBasedStatus = false;
         def.MARKER_ModificationConditionBasedStatus = true;
         def.MARKER_ModificationConditionCommands = {{"5", "fromoffset [-0.1 0.2]"},
                                                     {"9", "fromoffset [0.2 0.6]"}};
         b.openForMarker(recording, statusChannel(), 8.0);
         const QString result = b.markerStages();
         *written = b.doc.timingSet.conditions["new"];
         return result;
       },
       "the 2 segments of the list \"new\" were replaced by 2 segments"},
      {"delete tool", "rec.bdf", "cues",
       [](Bench&, const fs::path& recording, Segments* written) {
         written->clear();
         return QVornaDialogs::QVornaDeleteDataDialog::deleteTimingList(
             QString::fromStdString(fs::path(recording).replace_extension(".t").string()),
             QString::fromStdString(recording.string()), QVorna::BDF, QStringLiteral("cues"));
       },
       ""},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    Bench bench(w.list + std::to_string(&w - writers));
    const fs::path recording = bench.folder / w.recording;
    if (fs::path(w.recording).extension() == ".RAW")
      writeEgi(recording);
    else
      writeBdf(recording);
    const fs::path timing = fs::path(recording).replace_extension(".t");
    vornaTest::writeBytes(timing, kShared);
    Segments written;
    ASSERT_EQ(w.run(bench, recording, &written), QString()) << bench.log().toStdString();

    const std::string after = vornaTest::readBytes(timing);
    const auto before = timingFileBlocks(kShared);
    const auto now = timingFileBlocks(after);
    for (const auto& [name, lines] : before) {
      if (name == w.list)
        continue;
      EXPECT_EQ(now.count(name) ? now.at(name) : "<gone>", lines) << "list \"" << name << "\"";
    }
    for (const auto& [name, lines] : now)
      EXPECT_TRUE(name == w.list || before.count(name)) << "a list added: " << name;

    // The opening's reader, held to the recording's length: nothing refused, nothing cut.
    vornaFileTypes::vornaTimingSet back;
    const QString path = QString::fromStdString(timing.string());
    const QVornaOpening::TimingFileRead read = QVornaOpening::readTimingFileOfRecording(
        path, QString::fromStdString(recording.string()), QVorna::BDF, &back);
    ASSERT_TRUE(read.usable) << read.refusal.toStdString() << "\n" << after;
    EXPECT_TRUE(read.cut.isEmpty()) << read.cut.join('\n').toStdString();
    EXPECT_EQ(read.unchecked, QString());
    if (written.empty()) {
      EXPECT_EQ(back.conditions.count(w.list), 0u);
    } else {
      EXPECT_TRUE(exactly(back.conditions[w.list], written))
          << "read back" << shown(back.conditions[w.list]) << ", written" << shown(written);
    }
    // The ERP/ERF reader takes the list "default" as the events, and no other list.
    int32_t events = 0, codes = 0;
    vornaIo::vornaStringList names;
    std::vector<int32_t> counts;
    vornaData::vornaDateTime start;
    start.setDate(2026, 12, 17);
    const std::vector<vornaFileTypes::vornaTriggerBit> bits = vornaFileTypes::ReadTimingFile(
        &events, &codes, &names, &counts, vornaIo::vornaString(timing.string()), start);
    const Segments& defaults = back.conditions["default"];
    EXPECT_EQ(bits.size(), defaults.size()) << "events of other lists";
    for (std::size_t i = 0; i < bits.size() && i < defaults.size(); ++i)
      EXPECT_EQ(bits[i].name.narrow, std::to_string(defaults[i].conditionCode)) << i;

    const std::string named = w.named;
    if (named.empty()) {
      EXPECT_FALSE(bench.log().contains(QStringLiteral("were replaced")))
          << bench.log().toStdString();
    } else {
      EXPECT_TRUE(
          bench.log().contains((QStringLiteral("timing file ") + path + QStringLiteral(": ") +
                                QString::fromStdString(named) +
                                QStringLiteral("; the file's other lists are kept as they were."))
                                   .toHtmlEscaped()))
          << bench.log().toStdString();
    }
  }
}

// The list the study's marker modification writes holds what the user's commands made: a writer
// that would replace it with other segments asks first, naming the file, the list and how many
// segments it holds; Cancel keeps the file byte for byte and ends the step with the reason, OK
// replaces it. A list that already holds what the writer writes is no question.
TEST(TimingWriters, TheModificationsListIsReplacedOnlyWhenTheUserAgrees) {
  const struct {
    const char* name;
    const char* list; // the modification's output tag, the list the writer writes
    std::function<QString(Bench&, const fs::path&)> run;
  } writers[] = {
      {"ERP/ERF event extraction", "",
       [](Bench& b, const fs::path& recording) { return b.erpStage0(QVorna::BDF, recording); }},
      {"marker extraction", "new",
       [](Bench& b, const fs::path& recording) {
         b.thread.studyDefinition.MARKER_SegmentsTag = QStringLiteral("new");
         b.openForMarker(recording, statusChannel(), 8.0);
         return b.markerStages();
       }},
  };
  for (const auto& w : writers) {
    for (const bool agreed : {false, true}) {
      SCOPED_TRACE(testing::Message() << w.name << (agreed ? ", OK" : ", Cancel"));
      Bench bench(std::string("asked") + (agreed ? "ok" : "cancel") + w.list);
      const fs::path recording = writeBdf(bench.folder / "rec.bdf");
      const fs::path timing = bench.folder / "rec.t";
      vornaTest::writeBytes(timing, kShared);
      bench.thread.studyDefinition.MARKER_ModifyOutputTag = QLatin1String(w.list);
      const QString list = QLatin1String(*w.list ? w.list : "default");
      bench.responder.on(QStringLiteral("QuestionDialog"), [&] {
        bench.channel.taskText = agreed ? QStringLiteral("Ok") : QStringLiteral("Cancel");
      });
      const QString result = w.run(bench, recording);
      ASSERT_EQ(bench.responder.count(QStringLiteral("QuestionDialog")), 1);
      const qsizetype asked = bench.responder.tasks.indexOf(QStringLiteral("QuestionDialog"));
      const QString path = QString::fromStdString(timing.string());
      EXPECT_EQ(bench.responder.taskTexts.value(asked),
                QStringLiteral("Replace the list \"%1\" of the timing file %2?").arg(list, path));
      EXPECT_TRUE(bench.channel.fileDialogDirectory.startsWith(
          (list == QLatin1String("new") ? QStringLiteral("Its 2 segments")
                                        : QStringLiteral("Its 4 segments")) +
          QStringLiteral(" are the list the study's marker modification writes")))
          << bench.channel.fileDialogDirectory.toStdString();
      if (!agreed) {
        EXPECT_TRUE(result.contains(QStringLiteral("was declined"))) << result.toStdString();
        EXPECT_EQ(vornaTest::readBytes(timing), kShared);
        continue;
      }
      EXPECT_EQ(result, QString()) << bench.log().toStdString();
      EXPECT_TRUE(bench.log().contains(QStringLiteral(" were replaced by ")))
          << bench.log().toStdString();
      // Run again, the list holds what the writer writes: nothing is asked.
      const std::string written = vornaTest::readBytes(timing);
      EXPECT_EQ(w.run(bench, recording), QString());
      EXPECT_EQ(bench.responder.count(QStringLiteral("QuestionDialog")), 1);
      EXPECT_EQ(vornaTest::readBytes(timing), written);
    }
  }
}

} // namespace timingWritersTest

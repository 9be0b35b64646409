// Marker road through the window: a recording opened for the modification of its timing file as
// the open button opens it, the timing file beside it. A segment that starts past the recording's
// end refuses the run in one box naming its line; one that runs past it is named in the log.
// And the road of the extraction as the menus take it, from an empty workspace with the study's
// defaults: Analysis > MARKER, File > Open datafile on a BioSemi recording, Resume to the end:
// the timing file beside the recording holds one segment per trigger of the Status channel, at
// its samples, with its code, on the generated ERP recording (its truth) and on the shipped one
// (its one trigger, read from the file's bytes here); opened again, the file is written anew.
#include "docks/qvornalogger.h"
#include "edffixture.h"
#include "erproad.h"
#include "filesnapshot.h"
#include "mainwindow/qvornamain.h"
#include "menuopening.h"
#include "peripheralroad.h"
#include "timingwriterbench.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include "mainwindow/recordingheader.h"

#include <QtCore/QCryptographicHash>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

TEST(MarkerRoadWindow, ASegmentPastTheEndIsRefusedByItsLineAndOneRunningPastItIsLogged) {
  const struct {
    const char* name;
    const char* rows;    // lines 3 and 4 of the timing file
    const char* refused; // in the one box, or nullptr when the file is taken
    const char* logged;  // in the log when the file is taken
  } cases[] = {{"starts past the end", "1\t140\t200\n2\t300\t310\n",
                ", line 4: the segment starts at 300 s, at or after the recording's end at 150 s.",
                nullptr},
               {"runs past the end", "1\t10\t20\n2\t140\t200\n", nullptr,
                ", line 4: the segment runs to 200 s, past the recording's end at 150 s: it ends "
                "there."}};
  // A BDF recording of 150 s: its status channel, one sample a second.
  edfFixture::File bdf;
  bdf.signals.push_back({"Status", 1});
  bdf.signals.back().digital.assign(150, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::MARKER, false);
    window->doc->studyDefinition.MARKER_AnalysisMode = QStringLiteral("modify");
    vornaTest::TemporaryStudy study(*window);
    const QString recording = study.path() + QStringLiteral("/ABC00101.bdf");
    const QString timing = study.path() + QStringLiteral("/ABC00101.t");
    vornaTest::writeBytes(recording.toStdString(), edfFixture::image(bdf));
    vornaTest::writeBytes(timing.toStdString(),
                          std::string("Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n"
                                      "old:\n") +
                              c.rows);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->openDataFile(recording, false, true, 23);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
    QCoreApplication::processEvents(); // the run's last report
    const QString all = boxes.texts.join(QLatin1Char('|'));
    const QString log = window->QVLog->logEdit->toPlainText();
    if (c.refused) {
      ASSERT_EQ(boxes.texts.size(), 1) << all.toStdString() << log.toStdString();
      EXPECT_TRUE(boxes.texts.front().contains(timing + QLatin1String(c.refused)))
          << all.toStdString();
      continue;
    }
    EXPECT_FALSE(all.contains(QStringLiteral("at or after the recording's end")))
        << all.toStdString();
    EXPECT_TRUE(log.contains(timing + QLatin1String(c.logged))) << log.toStdString();
  }
}

// Modify mode with the engine's default commands on a timing file written out of time order
// (55-70 s before 40-50 s), beside a shipped AcqKnowledge recording (61.9 s: the 70 s are cut in
// the run) and a generated one (100 s), through the menus to the end: the list written reopens
// through the timing reader with the collapse from 40 s to its latest end, the very times the
// document holds, and the user's file stays byte for byte ahead of the list added.
TEST(MarkerRoadWindow, AListOutOfTimeOrderCollapsesInTimeAndTheUsersFileStaysAsItWas) {
  // Each with the channel the import takes as the marker channel (modify mode reads none of it).
  std::vector<std::tuple<std::string, std::filesystem::path, QString>> recordings;
  std::string why;
  if (const auto data = vornaTest::testDataDir())
    recordings.emplace_back("shipped", *data / "acq" / "physio-4.1.0.acq",
                            QStringLiteral("EKG - ERS100C"));
  if (const auto generated = periRoad::recordings(&why))
    recordings.emplace_back("generated", *generated / "EDA00101.acq",
                            QStringLiteral("EDA - GSR100C"));
  if (recordings.empty())
    GTEST_SKIP() << why << "; shared test data not found: set VORNA_TESTDATA";
  const std::string user = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n\nold:\n\n"
                           "1\t10\t11\n2 20 25.0\n1\t55\t70\t15\t3\t2\n1\t40\t50\n";
  const auto hash = [](const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256);
  };
  for (const auto& [which, source, channel] : recordings) {
    SCOPED_TRACE(which);
    QVornaData::QVornaDef def;
    def.MARKER_AnalysisMode = QStringLiteral("modify");
    def.MARKER_ChannelLabel = channel;
    vornaTest::MenuRoad road(&QVornaMainWindow::QVornaMain::actionAnalysisTypeMARKER,
                             &QVornaMainWindow::QVornaMain::actiOnDataFormatACQ, def);
    const std::filesystem::path folder(road.path().toStdString());
    const std::filesystem::path recording = folder / "ABC00101.acq";
    std::filesystem::copy_file(source, recording);
    const std::filesystem::path timing = folder / "ABC00101.t";
    vornaTest::writeBytes(timing, user);
    ASSERT_NO_FATAL_FAILURE(road.runToTheEnd(recording, 1));
    ASSERT_FALSE(road.window->doc->dataSets.isEmpty());
    const double length = road.window->doc->dataSets.front()->signalList.RecordingLength;
    ASSERT_GT(length, 60.0);
    const double last = std::min(70.0, length);
    if (which == "shipped") {
      EXPECT_LT(length, 70.0); // the run cut the segment in its copy of the list
    }

    const std::string after = vornaTest::readBytes(timing);
    ASSERT_GE(after.size(), user.size());
    EXPECT_EQ(hash(after.substr(0, user.size())), hash(user)) << after;
    vornaFileTypes::vornaTimingSet back;
    ASSERT_TRUE(back.read(vornaIo::vornaString(timing.string()))) << back.error;
    // The user's list as the user wrote it, 70 s included.
    ASSERT_EQ(back.conditions["old"].size(), 4u);
    EXPECT_EQ(back.conditions["old"][2].end, 70.0);
    // fromonset [-2 +8], subdivide 5, and the group left open, collapsed in time.
    const std::vector<std::array<double, 3>> want = {
        {1, 8, 18}, {2, 20, 21}, {2, 21, 22}, {2, 22, 23}, {2, 23, 24}, {2, 24, 25}, {1, 40, last}};
    const auto& got = back.conditions["new"];
    ASSERT_EQ(got.size(), want.size());
    const auto& held = road.window->doc->timingSet.conditions["new"];
    ASSERT_EQ(held.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "segment " << i);
      EXPECT_EQ(got[i].conditionCode, static_cast<int>(want[i][0]));
      EXPECT_NEAR(got[i].start, want[i][1], 1e-12);
      EXPECT_NEAR(got[i].end, want[i][2], 1e-12);
      EXPECT_EQ(got[i].start, held[i].start);
      EXPECT_EQ(got[i].end, held[i].end);
    }
    EXPECT_EQ(road.boxes.texts,
              QStringList{QStringLiteral("4 input segments (tag=old) have been processed.\n7 "
                                         "segments (tag=new) have been saved in the "
                                         "timingfile:\n\n") +
                          QString::fromStdString(timing.string())});
  }
}

// The road of a user who takes a shipped AcqKnowledge recording's respiration channel for the
// marker channel: its 241 samples change at nearly every sample and hold no code. The run is
// refused naming the channel, and no timing file is written beside the recording.
TEST(MarkerRoadWindow, AnAcqChannelThatHoldsNoCodesIsRefusedNamingItAndWritesNoTimingFile) {
  const auto data = vornaTest::testDataDir();
  if (!data)
    GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA";
  QVornaData::QVornaDef def;
  def.MARKER_ChannelLabel = QStringLiteral("RESP - RSP100C");
  vornaTest::MenuRoad road(&QVornaMainWindow::QVornaMain::actionAnalysisTypeMARKER,
                           &QVornaMainWindow::QVornaMain::actiOnDataFormatACQ, def);
  const std::filesystem::path folder(road.path().toStdString());
  const std::filesystem::path recording = folder / "ABC00101.acq";
  std::filesystem::copy_file(*data / "acq" / "physio-4.1.0.acq", recording);
  ASSERT_TRUE(road.open(recording)) << road.log().toStdString();
  road.resumeToTheEnd();
  ASSERT_FALSE(road.window->doc->dataSets.isEmpty());
  ASSERT_FALSE(road.window->doc->dataSets.front()->dataTraces.empty());
  EXPECT_EQ(road.window->doc->dataSets.front()->dataTraces.front()->Name.toQString(),
            QStringLiteral("RESP - RSP100C"));
  // One box and the log say it; nothing is said found or saved.
  const QString refusal = QStringLiteral("the marker channel \"RESP - RSP100C\" holds no codes");
  ASSERT_EQ(road.boxes.texts.size(), 1) << road.boxes.texts.join('|').toStdString();
  EXPECT_TRUE(road.boxes.texts.front().contains(refusal)) << road.boxes.texts.front().toStdString();
  EXPECT_TRUE(road.log().contains(refusal)) << road.log().toStdString();
  EXPECT_FALSE(road.log().contains(QStringLiteral("segments found"))) << road.log().toStdString();
  EXPECT_FALSE(road.window->actionResumeAnalysis->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(folder / "ABC00101.t"));
}

// The road of a BDF recording whose status channel holds only zeros, with the study's defaults:
// the first stage refuses it naming the channel, in one box and the log, nothing is said found
// or saved and no stage follows. No file is written beside it, in an empty study and over the
// timing file an earlier run on a recording of the same name wrote, which stays byte for byte.
TEST(MarkerRoadWindow, AStatusChannelOfZerosIsRefusedAtTheFirstStageAndWritesNothing) {
  edfFixture::File bdf;
  bdf.signals = {
      {"Fz", 256, "-1", "1", "-8388608", "8388607", edfFixture::ramp(4 * 256, 0, 1)},
      {"Status", 256, "-1", "1", "-8388608", "8388607", std::vector<int32_t>(4 * 256, 0)}};
  const std::string zeros = edfFixture::image(bdf);
  // The same recording with one trigger, code 3 for five samples from 1 s.
  std::vector<int32_t>& status = bdf.signals.back().digital;
  std::fill(status.begin() + 256, status.begin() + 261, 3);
  const std::string codes = edfFixture::image(bdf);
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier run" : "a new study");
    vornaTest::MenuRoad road(&QVornaMainWindow::QVornaMain::actionAnalysisTypeMARKER,
                             &QVornaMainWindow::QVornaMain::actiOnDataFormatBDF,
                             QVornaData::QVornaDef());
    const std::filesystem::path folder(road.path().toStdString());
    const std::filesystem::path recording = folder / "ABC00101.bdf";
    if (earlier) {
      vornaTest::writeBytes(recording, codes);
      ASSERT_NO_FATAL_FAILURE(road.runToTheEnd(recording, 1));
      ASSERT_TRUE(std::filesystem::exists(folder / "ABC00101.t"));
      road.boxes.texts.clear();
    }
    vornaTest::writeBytes(recording, zeros);
    // The program's log is the study's, kept across runs: every other file is compared.
    const auto files = [&folder] {
      vornaTest::FolderBytes bytes = vornaTest::folderBytes(folder);
      bytes.erase(folder / "qvornalog.html");
      return bytes;
    };
    const vornaTest::FolderBytes before = files();
    ASSERT_TRUE(road.open(recording)) << road.log().toStdString();
    EXPECT_EQ(road.resumeToTheEnd(), 0);
    // This run's lines: from its stage's announcement on.
    const QString log =
        road.log().mid(road.log().lastIndexOf(QStringLiteral("analyzing marker/trigger data")));
    const QString refusal = QStringLiteral("the marker channel \"Status\" holds no triggers");
    ASSERT_EQ(road.boxes.texts.size(), 1) << road.boxes.texts.join('|').toStdString();
    EXPECT_TRUE(road.boxes.texts.front().contains(refusal))
        << road.boxes.texts.front().toStdString();
    EXPECT_TRUE(log.contains(refusal)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("unable to continue"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("segments found"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("done."))) << log.toStdString();
    EXPECT_FALSE(road.window->actionResumeAnalysis->isEnabled());
    const vornaTest::FolderBytes after = files();
    std::string names;
    for (const auto& [path, bytes] : after)
      names += path.filename().string() + " ";
    EXPECT_EQ(after.size(), before.size()) << names;
    EXPECT_TRUE(after == before) << names;
  }
}

// The triggers of a BDF file's last signal (Status), read from its bytes: per change of the low
// 16 bits to a value other than 0, its first sample, its value and the sample it ends at.
struct Trigger {
  long long start = 0, end = 0;
  int code = 0;
};
std::vector<Trigger> statusTriggers(const std::filesystem::path& bdf, int* rate) {
  const std::string b = vornaTest::readBytes(bdf);
  const auto number = [&b](std::size_t at, std::size_t width) {
    return std::stod(b.substr(at, width));
  };
  const auto ns = static_cast<std::size_t>(number(252, 4));
  const auto records = static_cast<long long>(number(236, 8));
  const double seconds = number(244, 8);
  const std::size_t header = 256 * (ns + 1);
  std::vector<std::size_t> perRecord;
  for (std::size_t i = 0; i < ns; ++i)
    perRecord.push_back(static_cast<std::size_t>(number(256 + ns * 216 + 8 * i, 8)));
  std::size_t before = 0, total = 0;
  for (std::size_t i = 0; i < ns; ++i) {
    before += i + 1 < ns ? perRecord[i] : 0;
    total += perRecord[i];
  }
  *rate = static_cast<int>(std::lround(static_cast<double>(perRecord.back()) / seconds));
  std::vector<int> low;
  for (long long r = 0; r < records; ++r)
    for (std::size_t k = 0; k < perRecord.back(); ++k) {
      const std::size_t at = header + 3 * (static_cast<std::size_t>(r) * total + before + k);
      low.push_back(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
    }
  std::vector<Trigger> out;
  for (std::size_t i = 1; i < low.size(); ++i) {
    if (low[i] == low[i - 1])
      continue;
    if (!out.empty() && out.back().end == 0)
      out.back().end = static_cast<long long>(i);
    if (low[i] != 0)
      out.push_back({static_cast<long long>(i), 0, low[i]});
  }
  return out;
}

// The rows of a timing file: condition code, start and end (s); tag and blank lines left out.
struct Row {
  int code = 0;
  double start = 0.0, end = 0.0;
};
std::vector<Row> timingRows(const std::filesystem::path& file) {
  std::vector<Row> rows;
  const QStringList lines = QString::fromStdString(vornaTest::readBytes(file)).split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split('\t');
    if (cells.size() < 3)
      continue;
    rows.push_back({cells[0].toInt(), cells[1].toDouble(), cells[2].toDouble()});
  }
  return rows;
}

TEST(MarkerRoadWindow, EveryTriggerOfTheStatusChannelIsASegmentOfTheWrittenTimingFile) {
  std::vector<std::pair<std::string, std::filesystem::path>> recordings;
  std::string why;
  const auto generated = erpRoad::recordings(&why);
  if (generated)
    recordings.emplace_back("generated", *generated / "ERP00101.bdf");
  if (const auto data = vornaTest::testDataDir())
    recordings.emplace_back("shipped", *data / "bdf" / "test.bdf");
  if (recordings.empty())
    GTEST_SKIP() << why << "; shared test data not found: set VORNA_TESTDATA";
  for (const auto& [which, source] : recordings) {
    SCOPED_TRACE(which);
    int rate = 0;
    const std::vector<Trigger> triggers = statusTriggers(source, &rate);
    if (which == "generated") {
      // The file's triggers are the generator's: its events, 5 samples each.
      const erpRoad::Truth truth = erpRoad::readTruth(*generated / "ERP00101.json");
      ASSERT_EQ(triggers.size(), truth.onsets.size());
      for (std::size_t k = 0; k < triggers.size(); ++k) {
        EXPECT_EQ(triggers[k].start, truth.onsets[k]);
        EXPECT_EQ(triggers[k].end, truth.onsets[k] + 5);
        EXPECT_EQ(triggers[k].code, truth.codes[k]);
      }
    } else {
      // The shipped recording's one trigger, 128 over samples 589 to 609 at 2048 Hz.
      ASSERT_EQ(triggers.size(), 1u);
      EXPECT_EQ(triggers[0].start, 589);
      EXPECT_EQ(triggers[0].end, 610);
      EXPECT_EQ(triggers[0].code, 128);
    }
    vornaTest::MenuRoad road(&QVornaMainWindow::QVornaMain::actionAnalysisTypeMARKER,
                             &QVornaMainWindow::QVornaMain::actiOnDataFormatBDF,
                             QVornaData::QVornaDef());
    ASSERT_EQ(road.window->currentAnalysisType(), QVorna::MARKER);
    const std::filesystem::path folder(road.path().toStdString());
    const std::filesystem::path recording = folder / "ABC00101.bdf";
    std::filesystem::copy_file(source, recording);
    const std::filesystem::path timing = folder / "ABC00101.t";
    // Opened again, the recording's timing file is read with it and written anew, not added to.
    for (const int run : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "run " << run);
      ASSERT_NO_FATAL_FAILURE(road.runToTheEnd(recording, 1));
      EXPECT_FALSE(road.window->actionResumeAnalysis->isEnabled());
      // Each trigger and the stretch after it up to the next, each from its first sample to
      // the first sample after it (the last stretch to the recording's end): a trigger held
      // for k samples lasts k samples.
      const std::size_t segments = 2 * triggers.size();
      EXPECT_EQ(road.boxes.texts,
                QStringList{QString::number(segments) +
                            QStringLiteral(" segments found.\nSegments (tag=default) have been "
                                           "saved in the timingfile:\n\n") +
                            QString::fromStdString(timing.string())});
      const std::vector<Row> rows = timingRows(timing);
      ASSERT_EQ(rows.size(), segments);
      // The file's times carry 10 significant digits.
      const auto at = [rate = double(rate)](long long sample) { return double(sample) / rate; };
      const auto digits = [](double t) { return 1e-9 * std::max(1.0, t); };
      for (std::size_t k = 0; k < triggers.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "trigger " << k << " at sample " << triggers[k].start);
        const Row& on = rows[2 * k];
        const Row& off = rows[2 * k + 1];
        EXPECT_EQ(on.code, triggers[k].code);
        EXPECT_NEAR(on.start, at(triggers[k].start), digits(at(triggers[k].start)));
        EXPECT_NEAR(on.end, at(triggers[k].end), digits(at(triggers[k].end)));
        EXPECT_EQ(off.code, 0);
        EXPECT_NEAR(off.start, at(triggers[k].end), digits(at(triggers[k].end)));
        if (k + 1 < triggers.size()) {
          const double next = at(triggers[k + 1].start);
          EXPECT_NEAR(off.end, next, digits(next));
        }
      }
    }
  }
}

// The road of a shared timing file, on the generated ERP recording (150 s, 120 triggers): the
// extraction through the menus writes its 240 segments as "default"; the modification writes an
// edited list beside them, its condition command moving the last code-0 stretch half a second
// past the end, which the run cuts there and names in the log; then ERP/ERF's first stage on the
// same recording writes its 120 events as "default": the edited list and the header stay byte
// for byte, the replaced list is named in its log, and every list reads back as written.
TEST(MarkerRoadWindow, TheMarkersListsStayWhenErpErfWritesItsEventsIntoTheirFile) {
  std::string why;
  const auto generated = erpRoad::recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  const erpRoad::Truth truth = erpRoad::readTruth(*generated / "ERP00101.json");
  vornaTest::MenuRoad road(&QVornaMainWindow::QVornaMain::actionAnalysisTypeMARKER,
                           &QVornaMainWindow::QVornaMain::actiOnDataFormatBDF,
                           QVornaData::QVornaDef());
  const std::filesystem::path folder(road.path().toStdString());
  const std::filesystem::path recording = folder / "ABC00101.bdf";
  std::filesystem::copy_file(*generated / "ERP00101.bdf", recording);
  const std::filesystem::path timing = folder / "ABC00101.t";
  const QString timingPath = QString::fromStdString(timing.string());
  ASSERT_NO_FATAL_FAILURE(road.runToTheEnd(recording, 1));
  const std::size_t extracted = 2 * truth.onsets.size();

  QVornaData::QVornaDef& def = road.window->doc->studyDefinition;
  vornaTest::useConditionModification(def, QStringLiteral("default"), QStringLiteral("edited"),
                                      {{"0", "fromoffset [-0.5 0.5]"}});
  ASSERT_TRUE(road.saveStudy());
  ASSERT_NO_FATAL_FAILURE(road.runToTheEnd(recording, 1));
  // The last row of "default" (after the header and a blank line) is the stretch to the end.
  const QString cut =
      timingPath + QStringLiteral(", line %1: the command \"fromoffset [-0.5 0.5]\" "
                                  "of condition 0 makes a segment that runs to "
                                  "150.5 s, past the recording's end at 150 s: it "
                                  "ends there.")
                       .arg(extracted + 2);
  EXPECT_TRUE(road.log().contains(cut)) << road.log().toStdString();
  const std::string marked = vornaTest::readBytes(timing);
  const auto before = vornaTest::timingFileBlocks(marked);
  ASSERT_EQ(before.count("edited"), 1u) << marked;

  // ERP/ERF's first stage on the same recording and its timing file.
  vornaTest::TimingWriterBench erp("markerroad-erp");
  ASSERT_EQ(erp.erpStage0(QVorna::BDF, recording), QString()) << erp.log().toStdString();
  EXPECT_TRUE(erp.log().contains(
      (QStringLiteral("timing file ") + timingPath +
       QStringLiteral(": the %1 segments of the list \"default\" were replaced by %2 segments; "
                      "the file's other lists are kept as they were.")
           .arg(extracted)
           .arg(truth.onsets.size()))
          .toHtmlEscaped()))
      << erp.log().toStdString();
  const std::string after = vornaTest::readBytes(timing);
  const auto now = vornaTest::timingFileBlocks(after);
  for (const auto& [name, lines] : before) {
    if (name == "default")
      continue;
    EXPECT_EQ(now.count(name) ? now.at(name) : "<gone>", lines) << "list \"" << name << "\"";
  }
  EXPECT_EQ(now.size(), before.size());

  // Read back by the opening's reader, held to the recording: nothing cut, nothing refused.
  vornaFileTypes::vornaTimingSet back;
  const QVornaOpening::TimingFileRead read = QVornaOpening::readTimingFileOfRecording(
      timingPath, QString::fromStdString(recording.string()), QVorna::BDF, &back);
  ASSERT_TRUE(read.usable) << read.refusal.toStdString();
  EXPECT_TRUE(read.cut.isEmpty()) << read.cut.join('\n').toStdString();
  const auto& events = back.conditions["default"];
  ASSERT_EQ(events.size(), truth.onsets.size());
  for (std::size_t k = 0; k < events.size(); ++k) {
    EXPECT_EQ(events[k].conditionCode, truth.codes[k]) << k;
    EXPECT_NEAR(events[k].start, truth.onsets[k] / 512.0, 1e-9) << k;
  }
  const auto& edited = back.conditions["edited"];
  ASSERT_EQ(edited.size(), extracted);
  EXPECT_EQ(edited.back().end, 150.0);
  EXPECT_EQ(edited.back().start, 149.5);
}

} // namespace

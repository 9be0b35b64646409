// Startle road: no shipped recording holds a startle EMG, so the job runs on synthetic
// AcqKnowledge recordings of known blinks (make_peripheral_road_recordings.py) as a user runs
// it: the probes of the recording's timing under the study's marker tag, the study's filters as
// its filter pages design them, the recording resampled to the analysis rate, scored and saved
// to SQLite. The rows carry every blink at its latency with its amplitude and no response where
// none was; a second recording whose name gives the same subject and session is refused and
// leaves the first one's rows as they were. A timing file beside the recording, read as the
// opening reads it: a row that is no segment refuses the file by its line, a probe past the
// recording is left out by name, and no row is stored for either. Opened in the main window as
// the open button does: a study with a filter no design can be made for refuses in a box and
// offers no resume; designed, the scored stage waits for the resume and the saved one has ended.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornalogger.h"
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "menuopening.h"
#include "pagedesign.h"
#include "peripheralroad.h"
#include "shell/conversions.h"
#include "startlefixture.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace {

namespace fs = std::filesystem;

const QString kChannel = QStringLiteral("EMG");
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The modification time of the copies: no AcqKnowledge recording's start.
const QDateTime kFileTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);

class StartleRoad : public periRoad::PeripheralJobTest {
protected:
  StartleRoad() : PeripheralJobTest(QVorna::STARTLE, 1, "startleroad") {}
  void SetUp() override {
    PeripheralJobTest::SetUp();
    std::string why;
    const auto made = periRoad::recordings(&why);
    if (!made) {
      if (!HasFailure())
        GTEST_SKIP() << why;
      return;
    }
    dir = *made;
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.STARTLE_MarkerTag = QStringLiteral("startle");
    vornaTest::startle::storeFilters(def);
  }
  // `stem`'s recording, its file modified at `modified`, opened as `name` with its probes under the
  // study's tag, as the opening reads them from its timing.
  QJsonObject open(const char* stem, const std::string& name,
                   const QDateTime& modified = kFileTime) {
    const QJsonObject truth = periRoad::readTruth(dir / (std::string(stem) + ".json"));
    useRecording(dir / (std::string(stem) + ".acq"), name, kChannel, modified);
    vornaTest::startle::putTrials(doc, "startle", periRoad::numbers(truth["onsets"]));
    return truth;
  }
  std::vector<double> rows(const char* name, int subject = 7, int session = 12) const {
    return column(QStringLiteral("startle"), QString::fromLatin1(name), subject, session,
                  QStringLiteral("STARTLE_TRIALINDEX"));
  }

  fs::path dir;
};

TEST_F(StartleRoad, EveryBlinkIsStoredAtItsLatencyWithItsAmplitude) {
  const QJsonObject truth = open("EMG00101", "ABC00712.acq");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("resampling"))) << log().toStdString();
  EXPECT_DOUBLE_EQ(dataSet().dataTraces.front()->SampleRate, 1000.0);
  ASSERT_TRUE(runStage(1)) << log().toStdString();

  const std::vector<double> bursts = periRoad::numbers(truth["bursts"]);
  const std::vector<double> expected = periRoad::numbers(truth["smoothed"]);
  const double latency = truth["latencyMs"].toDouble();
  const double length = truth["burstMs"].toDouble();
  const std::vector<double> amplitude = rows("STARTLE_AMPLITUDE");
  const std::vector<double> onset = rows("STARTLE_ONSETLATENCY");
  const std::vector<double> peak = rows("STARTLE_LATENCY");
  ASSERT_EQ(amplitude.size(), bursts.size());
  ASSERT_EQ(onset.size(), bursts.size());
  ASSERT_EQ(peak.size(), bursts.size());
  double smallest = *std::max_element(expected.begin(), expected.end());
  for (const double e : expected)
    if (e > 0.0)
      smallest = std::min(smallest, e);
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "trial " << i + 1 << ", burst " << bursts[i] << " mV");
    if (bursts[i] == 0.0) {
      // No blink: the amplitude is the background's, far below the smallest blink's.
      if (!std::isnan(amplitude[i])) {
        EXPECT_LT(amplitude[i], 0.1 * smallest);
      }
      continue;
    }
    EXPECT_NEAR(amplitude[i], expected[i], 0.1 * expected[i]);
    // The blink starts at its latency after the probe and peaks within the burst. The chain's
    // filters run forwards and backwards, which spreads a strong blink's start by some
    // milliseconds ahead of it.
    EXPECT_NEAR(onset[i], latency, 15.0);
    EXPECT_GT(peak[i], latency);
    EXPECT_LT(peak[i], latency + length + 10.0);
  }
}

TEST_F(StartleRoad, ASecondRecordingWithTheSameSubjectAndSessionIsRefusedAndTheFirstKeepsItsRows) {
  // Names of the study's naming, and names that do not follow it (subject and session 0 both);
  // the second recording opened by the user, or in a batch that overwrites earlier results.
  const struct {
    const char *first, *second;
    int subject, session;
    bool batch;
  } cases[] = {{"ABC00712.acq", "XYZ00712.acq", 7, 12, false},
               {"emg-first.acq", "emg-second.acq", 0, 0, false},
               {"ABC00712.acq", "XYZ00712.acq", 7, 12, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.second << (c.batch ? " in a batch" : ""));
    study = periRoad::qpath(folder / ("Study-two-" + std::to_string(++n)));
    QDir().mkpath(study);
    thread.studyFolder = study;
    channel.resumeChoice = 0;
    queue.batchRunning = false;
    open("EMG00101", c.first);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runStage(0)) << log().toStdString();
    ASSERT_TRUE(runStage(1)) << log().toStdString();
    const std::vector<double> amplitude = rows("STARTLE_AMPLITUDE", c.subject, c.session);
    const std::vector<double> onset = rows("STARTLE_ONSETLATENCY", c.subject, c.session);
    ASSERT_EQ(amplitude.size(), 8u);

    // Another subject's recording whose name gives the same subject and session; asked, the
    // user would restart and agree to overwrite. Recordings are told apart by their times, and
    // every AcqKnowledge recording starts at the same fixed time whatever its file's: of this
    // one the first 32 s are read, and the first recording's last trial (35 s) lies outside
    // their window.
    channel.resumeChoice = 1;
    responder.on(QStringLiteral("AskOverWritePreviousData"),
                 [this] { channel.taskAnswer = QMessageBox::Yes; });
    queue.batchRunning = c.batch;
    thread.batchOptions.overwriteResults = 1;
    responder.tasks.clear();
    open("EMG90101", c.second, kFileTime.addSecs(20));
    ASSERT_FALSE(HasFatalFailure());
    thread.selection.endSeconds = 32.0;
    const bool read = runStage(0);
    EXPECT_FALSE(read) << log().toStdString();
    // The refusal names both recordings.
    const QStringList naming =
        channel.logLines.filter(QString::fromLatin1(c.first)).filter(QString::fromLatin1(c.second));
    EXPECT_FALSE(naming.isEmpty()) << log().toStdString();
    EXPECT_EQ(responder.count(QStringLiteral("AskResumePreviousEditing")), 0)
        << "refused before any question about the other recording's editing";
    // A job that went on would save now.
    if (read)
      runStage(1);
    EXPECT_TRUE(vornaTest::allClose(rows("STARTLE_AMPLITUDE", c.subject, c.session), amplitude,
                                    vornaTest::absTol(0.0)));
    EXPECT_TRUE(vornaTest::allClose(rows("STARTLE_ONSETLATENCY", c.subject, c.session), onset,
                                    vornaTest::absTol(0.0)));
  }
}

TEST_F(StartleRoad,
       ATimingFileRowThatIsNoSegmentIsRefusedAProbeOutsideIsLeftOutAndAnOverlapIsNamed) {
  const QJsonObject truth = periRoad::readTruth(dir / "EMG00101.json");
  const std::vector<double> onsets = periRoad::numbers(truth["onsets"]);
  const double seconds = truth["seconds"].toDouble();
  ASSERT_GE(onsets.size(), 3u);
  ASSERT_GT(seconds, onsets.back());
  const auto row = [](double t) {
    return "1\t" + std::to_string(t) + "\t" + std::to_string(t + 0.1);
  };
  // The extra row stands third in the file, between the first two probes and the rest.
  const struct {
    const char* name;
    std::string extra;
    int line;         // the refused line, 0 when the file reads
    const char* told; // the log line's words when the file reads
    double storedAt;  // the extra row's stored onset, NaN when nothing is stored for it
  } cases[] = {{"no segment: a start that is no number", "2 abc 15.35", 5, nullptr, kNaN},
               {"no segment: a code that is no number", "x 35.75 35.85", 5, nullptr, kNaN},
               {"no segment: before the recording", "1\t-3\t-2.9", 5, nullptr, kNaN},
               {"no segment: it ends before its start", "1\t25\t24.9", 5, nullptr, kNaN},
               {"a probe past the recording", row(seconds + 8.0), 0,
                "probe 3 of \"startle\" in the timing file ", kNaN},
               {"a probe overlapping the second", row(onsets[1] + 0.05), 0,
                "probes 2 and 3 of \"startle\" in the timing file ", onsets[1] + 0.05}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    study = periRoad::qpath(folder / ("Study-timing-" + std::to_string(++n)));
    QDir().mkpath(study);
    thread.studyFolder = study;
    useRecording(dir / "EMG00101.acq", "ABC00712.acq", kChannel, kFileTime);
    ASSERT_FALSE(HasFatalFailure());
    // Line 1 the header, 2 the tag, 3 and 4 the first two probes, then the extra row.
    std::string text = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\nstartle:\n";
    for (std::size_t i = 0; i < onsets.size(); ++i) {
      if (i == 2)
        text += c.extra + "\n";
      text += row(onsets[i]) + "\n";
    }
    const QString timing = periRoad::qpath(folder / "ABC00712.t");
    vornaTest::writeBytes(timing.toStdString(), text);
    doc.timingSet = QVornaOpening::readTimingSetForDataFile(periRoad::qpath(recording),
                                                            QVorna::STARTLE, QVorna::ACQ);
    const bool read = runStage(0);
    if (c.line) {
      EXPECT_FALSE(read) << log().toStdString();
      const QString naming =
          timing + QStringLiteral(", line 5 (\"") + QString::fromStdString(c.extra);
      // The log is HTML.
      EXPECT_FALSE(channel.logLines.filter(naming.toHtmlEscaped()).isEmpty())
          << log().toStdString();
      if (read)
        runStage(1);
      // Refused before the database stage: the study's results database is not even made.
      EXPECT_FALSE(QFileInfo::exists(study + QStringLiteral("/results.sqlite")))
          << "the refused run wrote into the results database";
      continue;
    }
    ASSERT_TRUE(read) << log().toStdString();
    EXPECT_FALSE(channel.logLines.filter(QString::fromLatin1(c.told))
                     .filter(timing)
                     .filter(QString::fromLatin1(std::isnan(c.storedAt) ? "left out" : "overlap"))
                     .isEmpty())
        << log().toStdString();
    ASSERT_TRUE(runStage(1)) << log().toStdString();
    // One row for each probe in the recording, under its place in the file, none of them NULL
    // where a blink was.
    std::vector<double> places, starts;
    for (std::size_t i = 0; i <= onsets.size(); ++i) {
      if (i == 2 && std::isnan(c.storedAt))
        continue;
      places.push_back(static_cast<double>(i));
      starts.push_back(i == 2 ? c.storedAt : onsets[i < 2 ? i : i - 1]);
    }
    EXPECT_EQ(rows("STARTLE_TRIALINDEX"), places);
    const auto analysisRows = [&](const char* name) {
      return column(QStringLiteral("startle_analysis"), QString::fromLatin1(name), 7, 12,
                    QStringLiteral("STARTLE_TRIALINDEX"));
    };
    EXPECT_EQ(analysisRows("STARTLE_TRIALINDEX"), places);
    EXPECT_TRUE(
        vornaTest::allClose(analysisRows("STARTLE_STARTLEONSET"), starts, vornaTest::absTol(1e-6)));
    const std::vector<double> amplitude = rows("STARTLE_AMPLITUDE");
    const std::vector<double> bursts = periRoad::numbers(truth["bursts"]);
    ASSERT_EQ(amplitude.size(), places.size());
    for (std::size_t i = 0; i < bursts.size(); ++i)
      if (bursts[i] > 0.0) {
        const std::size_t at = i < 2 || std::isnan(c.storedAt) ? i : i + 1;
        EXPECT_FALSE(std::isnan(amplitude[at])) << "trial " << i + 1;
      }
  }
}

// A timing file of the probes at `onsets` (s) under the tag "startle", 0.1 s each.
void writeProbes(const QString& path, const std::vector<double>& onsets) {
  std::string timing = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\nstartle:\n";
  for (const double t : onsets)
    timing += "1\t" + std::to_string(t) + "\t" + std::to_string(t + 0.1) + "\n";
  vornaTest::writeBytes(path.toStdString(), timing);
}

// The window's way on after a run: Resume enabled and the status bar's text.
struct WayOn {
  bool resume;
  QString status;
};
WayOn wayOn(QVornaMainWindow::QVornaMain& window) {
  // The run's last report may still wait in the event queue when the thread has ended.
  QCoreApplication::processEvents();
  return {window.actionResumeAnalysis->isEnabled(), window.statusBar()->currentMessage()};
}

// The main window set for the startle analysis of ACQ recordings into the study's SQLite file,
// with the study's filters designed or not.
std::unique_ptr<QVornaMainWindow::QVornaMain> startleWindow(bool designed) {
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  window->setDataFormat(QVorna::ACQ, false);
  window->setAnalysisType(QVorna::STARTLE, false);
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  def.STARTLE_MarkerTag = QStringLiteral("startle");
  def.CHANNELNAMING_StartleLabels = QStringList{QStringLiteral("EMG")};
  if (designed)
    vornaTest::startle::storeFilters(def);
  return window;
}

TEST(StartleRoadWindow, ARefusedTimingFileEndsTheOpeningWithOneBox) {
  std::string why;
  const auto made = periRoad::recordings(&why);
  if (!made)
    GTEST_SKIP() << why;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = startleWindow(true);
  vornaTest::TemporaryStudy study(*window);
  const QString recording = study.path() + QStringLiteral("/ABC00712.acq");
  ASSERT_TRUE(QFile::copy(periRoad::qpath(*made / "EMG00101.acq"), recording));
  vornaTest::writeBytes((study.path() + QStringLiteral("/ABC00712.t")).toStdString(),
                        "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\nstartle:\n"
                        "1\t2.5\t2.6\n2 abc 15.35\n");
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->openDataFile(recording, false, true, 23);
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
  // One box names the recording and the refused line; no run follows to tell it again.
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(boxes.texts.front().contains(recording)) << boxes.texts.front().toStdString();
  EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("line 4 (\"2 abc 15.35\")")))
      << boxes.texts.front().toStdString();
  EXPECT_FALSE(window->actionResumeAnalysis->isEnabled());
  QMutexLocker lock(&window->doc->documentMutex);
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
}

TEST(StartleRoadWindow, ARefusalComesInABoxAndOffersNoResumeWhileAScoredStageWaitsForIt) {
  std::string why;
  const auto made = periRoad::recordings(&why);
  if (!made)
    GTEST_SKIP() << why;
  const QJsonObject truth = periRoad::readTruth(*made / "EMG00101.json");
  const std::vector<double> onsets = periRoad::numbers(truth["onsets"]);
  ASSERT_FALSE(onsets.empty());
  const QString ended = QStringLiteral("The analysis has ended");
  const QString paused = QStringLiteral("The stage has ended: press \"Resume analysis\"");
  for (const bool designed : {false, true}) {
    SCOPED_TRACE(designed ? "filters designed" : "a filter no design can be made for");
    std::unique_ptr<QVornaMainWindow::QVornaMain> window = startleWindow(designed);
    // Never designed, the filters are designed from their settings at the run: a high-pass of
    // order 0 cannot be.
    if (!designed)
      window->doc->studyDefinition.STARTLE_FilterHighPassOrder = 0;
    vornaTest::TemporaryStudy study(*window);
    // The recording under a name of the study's naming, its probes in the timing file beside it.
    const QString recording = study.path() + QStringLiteral("/ABC00712.acq");
    ASSERT_TRUE(QFile::copy(periRoad::qpath(*made / "EMG00101.acq"), recording));
    writeProbes(study.path() + QStringLiteral("/ABC00712.t"), onsets);

    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->openDataFile(recording, false, true, 23);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
    const WayOn first = wayOn(*window);
    const QStringList told =
        boxes.texts.filter(QStringLiteral("Startle filters not fully configured"));
    if (!designed) {
      // Resuming would meet the same refusal: the box names what to design and where.
      EXPECT_FALSE(first.resume);
      EXPECT_TRUE(first.status.startsWith(ended)) << first.status.toStdString();
      ASSERT_EQ(told.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
      EXPECT_TRUE(told.front().contains(recording)) << told.front().toStdString();
      EXPECT_TRUE(told.front().contains(QStringLiteral("Settings > Configure study > STARTLE")));
      EXPECT_FALSE(told.front().contains(QLatin1Char('<'))) << "no markup in the box";
      continue;
    }
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(first.resume);
    EXPECT_TRUE(first.status.startsWith(paused)) << first.status.toStdString();
    window->actionResumeAnalysis->trigger();
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
    const WayOn saved = wayOn(*window);
    EXPECT_FALSE(saved.resume);
    EXPECT_TRUE(saved.status.startsWith(ended)) << saved.status.toStdString();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Data was successfully saved!")});
    // The saved stage stored one row per probe.
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                  QStringLiteral("startleroad-window"));
      db.setDatabaseName(study.path() + QStringLiteral("/results.sqlite"));
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM startle")));
      ASSERT_TRUE(q.next());
      EXPECT_EQ(q.value(0).toInt(), static_cast<int>(onsets.size()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("startleroad-window"));
  }
}

// A startle study storing its rows in an SQLite file of the study folder, its probes tagged
// "startle".
QVornaData::QVornaDef startleSqliteStudy() {
  QVornaData::QVornaDef def;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  def.STARTLE_MarkerTag = QStringLiteral("startle");
  return def;
}

// From an empty workspace through the menus with the study's defaults (its filters designed at
// the run from their settings), the results in SQLite and the probes under the study's tag:
// Analysis > STARTLE, File > Open datafile, the import dialog's offer, Resume to the end. Every
// blink is stored at its latency with its amplitude; the recording opened again and restarted
// stores the same rows again, once.
TEST(StartleRoadWindow, FromTheMenusEveryBlinkIsStoredAndARestartStoresThemOnce) {
  std::string why;
  const auto made = periRoad::recordings(&why);
  if (!made)
    GTEST_SKIP() << why;
  const QJsonObject truth = periRoad::readTruth(*made / "EMG00101.json");
  const std::vector<double> onsets = periRoad::numbers(truth["onsets"]);
  const std::vector<double> bursts = periRoad::numbers(truth["bursts"]);
  const std::vector<double> smoothed = periRoad::numbers(truth["smoothed"]);
  const double latency = truth["latencyMs"].toDouble();
  ASSERT_EQ(bursts.size(), onsets.size());
  const QVornaData::QVornaDef def = startleSqliteStudy();
  vornaTest::MenuRoad road(&QVornaMainWindow::QVornaMain::actionAnalysisTypeStartle,
                           &QVornaMainWindow::QVornaMain::actiOnDataFormatACQ, def);
  ASSERT_EQ(road.window->currentAnalysisType(), QVorna::STARTLE);
  const fs::path recording = fs::path(road.path().toStdString()) / "ABC00712.acq";
  fs::copy_file(*made / "EMG00101.acq", recording);
  writeProbes(road.path() + QStringLiteral("/ABC00712.t"), onsets);
  road.boxes.choose = [](const QString& text) {
    return text.contains(QStringLiteral("resume the editing")) ? QMessageBox::Discard
                                                               : QMessageBox::Ok;
  };
  const auto column = [&](const char* name) {
    return vornaTest::sqliteColumn(road.path() + QStringLiteral("/results.sqlite"),
                                   QStringLiteral("SELECT %1 FROM startle ORDER BY "
                                                  "STARTLE_TRIALINDEX")
                                       .arg(QLatin1String(name)));
  };
  for (const int run : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    ASSERT_NO_FATAL_FAILURE(road.runToTheEnd(recording, 1));
    const WayOn end = wayOn(*road.window);
    EXPECT_FALSE(end.resume);
    EXPECT_TRUE(end.status.startsWith(QStringLiteral("The analysis has ended")))
        << end.status.toStdString();
    EXPECT_EQ(road.boxes.texts.filter(QStringLiteral("Data was successfully saved!")).size(), 1)
        << road.boxes.texts.join(QLatin1Char('|')).toStdString();
    const std::vector<double> amplitude = column("STARTLE_AMPLITUDE");
    const std::vector<double> onset = column("STARTLE_ONSETLATENCY");
    ASSERT_EQ(amplitude.size(), bursts.size());
    ASSERT_EQ(onset.size(), bursts.size());
    for (std::size_t i = 0; i < bursts.size(); ++i) {
      if (bursts[i] == 0.0)
        continue;
      SCOPED_TRACE(testing::Message() << "trial " << i + 1);
      EXPECT_NEAR(amplitude[i], smoothed[i], 0.1 * smoothed[i]);
      EXPECT_NEAR(onset[i], latency, 15.0);
    }
  }
}

// The scores of one run by trial index: amplitude, onset latency and peak latency.
struct StoredRows {
  std::vector<double> index, amplitude, onset, peak;
};

// Probes near both ends of a recording: the log names each probe stored invalid or left out with
// why, and the filter lines the edges their designs meet; the probes between are stored as a run
// without the end probes stores them. Run on a generated recording whose filters the page
// designed at 2000 Hz before its rate was set to 1000 Hz, and on a real AcqKnowledge recording.
class StartleEnds {
public:
  // The probes of `onsets` in the timing file beside `recording`, read as the opening reads it.
  static void useProbes(QVornaMainWindow::QVornaDoc& doc, const fs::path& recording,
                        const std::vector<double>& onsets) {
    fs::path timing = recording;
    timing.replace_extension(".t");
    writeProbes(periRoad::qpath(timing), onsets);
    doc.timingSet = QVornaOpening::readTimingSetForDataFile(periRoad::qpath(recording),
                                                            QVorna::STARTLE, QVorna::ACQ);
    ASSERT_TRUE(doc.timingSet.error.empty()) << doc.timingSet.error;
  }
  // The log's lines naming probe `nr` of the file.
  static QStringList naming(const QStringList& log, int nr) {
    return log.filter(QStringLiteral("## probe %1 of \"startle\" in the timing file ").arg(nr));
  }
  // Probe `nr`'s line says it is stored invalid because of `why`, or left out.
  static void expectNamed(const QStringList& log, int nr, const QString& why) {
    const QStringList lines = naming(log, nr);
    ASSERT_EQ(lines.size(), 1) << nr << "\n" << log.join(u'\n').toStdString();
    EXPECT_TRUE(lines.front().contains(why)) << lines.front().toStdString();
  }
  // The rows of trials first .. first + n - 1 of `all` equal those of `valid` (indices 0 ..).
  static void expectSameRows(const StoredRows& valid, const StoredRows& all, std::size_t first) {
    ASSERT_GE(all.index.size(), first + valid.index.size());
    for (std::size_t i = 0; i < valid.index.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "trial " << i + 1);
      EXPECT_EQ(all.index[first + i], valid.index[i] + static_cast<double>(first));
      EXPECT_TRUE(vornaTest::sameValue(all.amplitude[first + i], valid.amplitude[i]));
      EXPECT_TRUE(vornaTest::sameValue(all.onset[first + i], valid.onset[i]));
      EXPECT_TRUE(vornaTest::sameValue(all.peak[first + i], valid.peak[i]));
    }
  }
};

TEST_F(StartleRoad, ProbesNearBothEndsAreNamedAndTheOthersStoredAsWithoutThem) {
  const QJsonObject truth = periRoad::readTruth(dir / "EMG00101.json");
  const std::vector<double> onsets = periRoad::numbers(truth["onsets"]);
  const double seconds = truth["seconds"].toDouble();
  ASSERT_GE(onsets.size(), 3u);
  QVornaData::QVornaDef& def = thread.studyDefinition;
  const QString group = QStringLiteral("STARTLE");
  for (const char* kind : {"HighPass", "StopBand", "LowPass2"})
    ASSERT_TRUE(
        vornaTest::storePageDesign(def, group, QLatin1String(kind), 2000.0).error.isEmpty());
  def.STARTLE_AnalysisSamplingRate = 1000;

  const auto run = [&](const char* name, const std::vector<double>& probes) {
    StoredRows out;
    study = periRoad::qpath(folder / name);
    QDir().mkpath(study);
    thread.studyFolder = study;
    useRecording(dir / "EMG00101.acq", "ABC00712.acq", kChannel, kFileTime);
    StartleEnds::useProbes(doc, recording, probes);
    if (HasFatalFailure())
      return out;
    EXPECT_TRUE(runStage(0)) << log().toStdString();
    EXPECT_TRUE(runStage(1)) << log().toStdString();
    out.index = rows("STARTLE_TRIALINDEX");
    out.amplitude = rows("STARTLE_AMPLITUDE");
    out.onset = rows("STARTLE_ONSETLATENCY");
    out.peak = rows("STARTLE_LATENCY");
    return out;
  };
  const StoredRows valid = run("Study-ends-valid", onsets);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(valid.index.size(), onsets.size());
  const QStringList validLog = allLog;

  // 0.02 s: the baseline window starts before the recording; 0.09 s before the end: the response
  // window runs past it; 5 s past the end: left out.
  std::vector<double> probes{0.02};
  probes.insert(probes.end(), onsets.begin(), onsets.end());
  probes.push_back(seconds - 0.09);
  probes.push_back(seconds + 5.0);
  allLog.clear();
  const StoredRows all = run("Study-ends-all", probes);
  ASSERT_FALSE(HasFatalFailure());
  const int n = static_cast<int>(onsets.size());
  StartleEnds::expectNamed(allLog, 1,
                           QStringLiteral("stored as invalid, without amplitudes: its "
                                          "baseline window (-0.03 to 0.02 s) starts "
                                          "before the recording (trial index 0)."));
  StartleEnds::expectNamed(allLog, n + 2,
                           QStringLiteral("stored as invalid, without amplitudes: its response "
                                          "window"));
  EXPECT_FALSE(StartleEnds::naming(allLog, n + 2)
                   .filter(QStringLiteral("ends after the recording's end"))
                   .isEmpty());
  StartleEnds::expectNamed(allLog, n + 3, QStringLiteral("outside the recording (0 to "));
  EXPECT_FALSE(StartleEnds::naming(allLog, n + 3)
                   .filter(QStringLiteral("left out, nothing is stored for it"))
                   .isEmpty());
  for (int nr = 2; nr <= n + 1; ++nr)
    EXPECT_TRUE(StartleEnds::naming(allLog, nr).isEmpty()) << nr;
  const QStringList& allRun = allLog;
  for (const QStringList* lines : {&validLog, &allRun}) {
    // Designed anew at the EMG's 1000 Hz, the lines naming the pass edges.
    EXPECT_EQ(lines
                  ->filter(QStringLiteral("was designed at 2000 Hz; the data are sampled at 1000 "
                                          "Hz: designed anew at 1000 Hz"))
                  .size(),
              3)
        << lines->join(u'\n').toStdString();
    for (const char* line : {"filtering highpass 30Hz...", "filtering notch 50Hz (49-51Hz)...",
                             "filtering lowpass 13Hz..."})
      EXPECT_TRUE(lines->contains(QLatin1String(line))) << line;
  }
  // Both invalid probes stored without amplitudes, the left-out one not at all, the others as
  // before.
  ASSERT_EQ(all.index.size(), onsets.size() + 2);
  EXPECT_TRUE(std::isnan(all.amplitude.front()));
  EXPECT_TRUE(std::isnan(all.amplitude.back()));
  EXPECT_EQ(all.index.back(), static_cast<double>(n + 1));
  StartleEnds::expectSameRows(valid, all, 1);
}

class StartleAcq : public vornaTest::AcqJobTest {
protected:
  StartleAcq() : AcqJobTest(QVorna::STARTLE, 1, "startleacq", "EKG - ERS100C") {}
};

// The shared AcqKnowledge recording (61.893 s): probes at 0.02 s and 61.80 s reach out of it and
// are named with why; the probe between is stored as a run of it alone stores it.
TEST_F(StartleAcq, ProbesNearBothEndsOfARealRecordingAreNamed) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.STARTLE_MarkerTag = QStringLiteral("startle");
  // Designed on the page at the analysis rate.
  for (const char* kind : {"HighPass", "StopBand", "LowPass2"})
    ASSERT_TRUE(
        vornaTest::storePageDesign(def, QStringLiteral("STARTLE"), QLatin1String(kind), 1000.0)
            .error.isEmpty());
  const auto run = [&](const std::vector<double>& probes) {
    StoredRows out;
    QDir(study).removeRecursively();
    QDir().mkpath(study);
    openRecording();
    if (HasFatalFailure())
      return out;
    StartleEnds::useProbes(doc, recording, probes);
    if (HasFatalFailure())
      return out;
    EXPECT_TRUE(runStage(0)) << log().toStdString();
    const QStringList stage0 = channel.logLines;
    EXPECT_TRUE(runStage(1)) << log().toStdString();
    channel.logLines = stage0;
    const QString file = study + QStringLiteral("/results.sqlite");
    const auto column = [&](const char* name) {
      return vornaTest::sqliteColumn(
          file, QStringLiteral("SELECT %1 FROM startle ORDER BY STARTLE_TRIALINDEX")
                    .arg(QLatin1String(name)));
    };
    out.index = column("STARTLE_TRIALINDEX");
    out.amplitude = column("STARTLE_AMPLITUDE");
    out.onset = column("STARTLE_ONSETLATENCY");
    out.peak = column("STARTLE_LATENCY");
    return out;
  };
  const StoredRows valid = run({30.0});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(valid.index.size(), 1u);
  const StoredRows all = run({0.02, 30.0, 61.80});
  ASSERT_FALSE(HasFatalFailure());
  const QStringList lines = channel.logLines;
  StartleEnds::expectNamed(lines, 1,
                           QStringLiteral("at 0.02 s is stored as invalid, without amplitudes: its "
                                          "baseline window (-0.03 to 0.02 s) starts before the "
                                          "recording (trial index 0)."));
  StartleEnds::expectNamed(lines, 3,
                           QStringLiteral("at 61.8 s is stored as invalid, without amplitudes: its "
                                          "response window (61.82 to 61.97 s) ends after the "
                                          "recording's end at 61.893 s (trial index 2)."));
  EXPECT_TRUE(StartleEnds::naming(lines, 2).isEmpty());
  for (const char* line : {"filtering highpass 30Hz...", "filtering notch 50Hz (49-51Hz)...",
                           "filtering lowpass 13Hz..."})
    EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << "\n"
                                                     << lines.join(u'\n').toStdString();
  ASSERT_EQ(all.index.size(), 3u);
  EXPECT_TRUE(std::isnan(all.amplitude[0]));
  EXPECT_TRUE(std::isnan(all.amplitude[2]));
  EXPECT_FALSE(std::isnan(all.amplitude[1]));
  StartleEnds::expectSameRows(valid, all, 1);
}

// Settings > Configure study > STARTLE, "3. filter stopband center frequency" set from 50 to 60
// and OK: the study file holds a notch between 59 and 61 Hz, the next run logs it and filters
// with it, and its rows differ from those of the run at 50 Hz.
TEST(StartleRoadWindow, TheStopBandCentreChosenInConfigureStudyIsTheNotchOfTheNextRun) {
  std::string why;
  const auto made = periRoad::recordings(&why);
  if (!made)
    GTEST_SKIP() << why;
  const QJsonObject truth = periRoad::readTruth(*made / "EMG00101.json");
  const QVornaData::QVornaDef def = startleSqliteStudy();
  vornaTest::MenuRoad road(&QVornaMainWindow::QVornaMain::actionAnalysisTypeStartle,
                           &QVornaMainWindow::QVornaMain::actiOnDataFormatACQ, def);
  const fs::path recording = fs::path(road.path().toStdString()) / "ABC00712.acq";
  fs::copy_file(*made / "EMG00101.acq", recording);
  writeProbes(road.path() + QStringLiteral("/ABC00712.t"), periRoad::numbers(truth["onsets"]));
  road.boxes.choose = [](const QString& text) {
    return text.contains(QStringLiteral("resume the editing")) ? QMessageBox::Discard
                                                               : QMessageBox::Ok;
  };
  const auto amplitudes = [&] {
    return vornaTest::sqliteColumn(
        road.path() + QStringLiteral("/results.sqlite"),
        QStringLiteral("SELECT STARTLE_AMPLITUDE FROM startle ORDER BY STARTLE_TRIALINDEX"));
  };
  const auto log = [&] { return road.log(); };

  ASSERT_NO_FATAL_FAILURE(road.runToTheEnd(recording, 1));
  EXPECT_TRUE(log().contains(QStringLiteral("filtering notch 50Hz (49-51Hz)...")))
      << log().toStdString();
  const std::vector<double> at50 = amplitudes();
  ASSERT_FALSE(at50.empty());

  road.window->actionConfigureStudy->trigger();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = road.window->configureStudyDialog;
  ASSERT_TRUE(dialog && dialog->isVisible());
  ASSERT_EQ(dialog->STARTLEStopbandCenterCombo->currentText(), QStringLiteral("50"));
  dialog->STARTLEStopbandCenterCombo->setCurrentText(QStringLiteral("60"));
  EXPECT_TRUE(dialog->buttonApply->isEnabled());
  dialog->buttonOk->click();
  ASSERT_FALSE(dialog->isVisible()) << road.boxes.texts.join('|').toStdString();
  QVornaData::QVornaDef stored(road.path() + QStringLiteral("/qvornadef.ini"));
  bool failed = true;
  stored.loadFields(&failed, road.path() + QStringLiteral("/qvornadef.ini"), true);
  ASSERT_FALSE(failed);
  EXPECT_DOUBLE_EQ(stored.STARTLE_FilterStopBandF1Pass, 59.0);
  EXPECT_DOUBLE_EQ(stored.STARTLE_FilterStopBandF1Stop, 59.5);
  EXPECT_DOUBLE_EQ(stored.STARTLE_FilterStopBandF2Stop, 60.5);
  EXPECT_DOUBLE_EQ(stored.STARTLE_FilterStopBandF2Pass, 61.0);
  EXPECT_EQ(road.window->doc->studyDefinition.STARTLE_FilterStopBandNum,
            stored.STARTLE_FilterStopBandNum);
  // The stored notch damps 60 Hz as its design asks, and passes 50 Hz.
  const arma::vec b = stringToVector(stored.STARTLE_FilterStopBandNum);
  const arma::vec a = stringToVector(stored.STARTLE_FilterStopBandDen);
  const auto damping = [&](double hz) {
    const std::complex<double> z =
        std::polar(1.0, -2.0 * M_PI * hz / stored.STARTLE_AnalysisSamplingRate);
    std::complex<double> num = 0.0, den = 0.0, zk = 1.0;
    for (arma::uword k = 0; k < std::max(b.n_elem, a.n_elem); ++k, zk *= z) {
      if (k < b.n_elem)
        num += b(k) * zk;
      if (k < a.n_elem)
        den += a(k) * zk;
    }
    return -20.0 * std::log10(std::abs(num / den));
  };
  EXPECT_GE(damping(60.0), double(stored.STARTLE_FilterStopBandRStop));
  EXPECT_LT(damping(50.0), 3.0);

  road.window->QVLog->logEdit->clear();
  ASSERT_NO_FATAL_FAILURE(road.runToTheEnd(recording, 1));
  EXPECT_TRUE(log().contains(QStringLiteral("filtering notch 60Hz (59-61Hz)...")))
      << log().toStdString();
  EXPECT_FALSE(log().contains(QStringLiteral("filtering notch 50Hz (49-51Hz)...")));
  const std::vector<double> at60 = amplitudes();
  ASSERT_EQ(at60.size(), at50.size());
  EXPECT_NE(at60, at50);
}

} // namespace

// Analysis thread against a fake GUI that answers its tasks: stage loop ends, pause and stop,
// the exception handlers, the log header and the task hand-shake.
#include "analysis/analysisjobdispatcher.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "edffixture.h"
#include "htmlnesting.h"
#include "study/qvornadeffieldtable.h"
#include "vornaapptest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtNetwork/QHostInfo>
#include <QtSql/QSqlDatabase>

#include <cmath>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

// The GUI side of the task channel as the main window plays it: answers every task at once.
class FakeGui : public QObject {
public:
  explicit FakeGui(GuiTaskChannel& c) : channel(c) {}
  void answer() {
    QMutexLocker lock(&channel.taskMutex);
    tasks << channel.taskName;
    if (channel.taskName == QLatin1String("SQLError"))
      sqlTexts << channel.sqlErrorText;
    if (holdNext) {
      // A stray wake without an answer must not end the task.
      holdNext = false;
      channel.taskCondition.wakeAll();
      return;
    }
    channel.taskDone = true;
    channel.taskCondition.wakeAll();
  }
  void answerHeld() {
    QMutexLocker lock(&channel.taskMutex);
    channel.taskDone = true;
    channel.taskCondition.wakeAll();
  }
  GuiTaskChannel& channel;
  QStringList tasks;
  QStringList sqlTexts;
  bool holdNext = false;
};

// Steps replaced by scripts, so each path of the loop can be reached without the engines.
class ScriptedThread : public QVornaAnalysisThread {
public:
  std::function<QString(int)> onRead;
  std::function<QString(bool*)> onEngine;

protected:
  QString readData(int fileIndex) override {
    return onRead ? onRead(fileIndex) : QVornaAnalysisThread::readData(fileIndex);
  }
  QString runEngine(bool* stopRequested, int stageIndex, int fileIndex) override {
    return onEngine ? onEngine(stopRequested)
                    : QVornaAnalysisThread::runEngine(stopRequested, stageIndex, fileIndex);
  }
};

class AnalysisThread : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    auto job = std::make_unique<AnalysisJob>();
    QVornaDataProcessing::bindTaskChannel(*job, channel);
    job->studyFolder = QStringLiteral("/study/folder/");
    job->analysisType = QVorna::EMG;
    job->dataFormat = QVorna::BDF;
    job->lastStage = 1;
    job->interactive = true;
    job->importSelection.dataSetIndex = 0;
    queue.jobs.push_back(std::move(job));
    queue.jobFiles << QStringLiteral("/data/ABC00712.bdf");
    thread.jobQueue = &queue;
    QObject::connect(&thread, &QVornaAnalysisThread::waitingForGuiTask, &gui, &FakeGui::answer);
    QObject::connect(&thread, &QVornaAnalysisThread::threadFinished, &gui, [this] { ++finished; });
    QObject::connect(&thread, &QVornaAnalysisThread::threadCanceled, &gui, [this] { ++canceled; });
  }
  void TearDown() override {
    if (thread.isRunning()) {
      channel.pauseMutex.tryLock();
      channel.pauseMutex.unlock();
      waitForEnd();
    }
  }

  AnalysisJob& job() { return *queue.jobs.front(); }

  // Starts job 0 as the main window does and runs the GUI's event loop until the run has ended.
  void start() {
    thread.setJob(job());
    thread.setFileList({queue.jobFiles.value(0)});
    queue.currentStage = job().currentStage;
    queue.jobsStarted = 1;
    thread.start();
  }
  bool waitForEnd(int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!thread.isFinished() && clock.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return thread.isFinished();
  }
  QStringList log() {
    QMutexLocker lock(&channel.logMutex);
    return channel.logLines;
  }
  // Counts the reads and the engine stages of a run whose reads all fail, which ends a run
  // before its database stage.
  void countFailingReads(int& reads, int& stages) {
    thread.onRead = [&reads](int) {
      ++reads;
      return QStringLiteral("read stand-in");
    };
    thread.onEngine = [&stages](bool*) {
      ++stages;
      return QString();
    };
  }

  GuiTaskChannel channel;
  AnalysisJobQueue queue;
  ScriptedThread thread;
  FakeGui gui{channel};
  int finished = 0;
  int canceled = 0;
};

TEST_F(AnalysisThread, EmptyFileListHasNothingToDo) {
  thread.setJob(job());
  thread.setFileList({});
  thread.start();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(log(), QStringList{QStringLiteral("no files registered: nothing to do!")});
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(canceled, 0);
  EXPECT_EQ(gui.tasks, QStringList{QStringLiteral("EndWaitCursor")});
}

TEST_F(AnalysisThread, LaterStageContinuesAndAsksForResume) {
  job().currentStage = 1;
  job().lastStage = 3;
  start();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(log(),
            (QStringList{QStringLiteral("continue processing (stage 2) ..."),
                         QStringLiteral("done. Press RESUME ANALYSIS to continue processing.")}));
  EXPECT_EQ(channel.logFilePath, QStringLiteral("/study/folder/qvornalog.html"));
  EXPECT_EQ(thread.logFolder, QStringLiteral("/study/folder/"));
  // Counters untouched by a run that finished.
  EXPECT_EQ(queue.jobsStarted, 1);
  EXPECT_EQ(queue.currentStage, 1);
}

TEST_F(AnalysisThread, FirstStageRunsTheStepsAndEndsFinished) {
  int reads = 0;
  thread.onRead = [&](int) {
    ++reads;
    return QString();
  };
  start();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(finished, 1);
  const QStringList lines = log();
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0], QString(73, QLatin1Char('-')));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("  VORNA (Qt version) 2.1 EMG analysis log:")));
  EXPECT_TRUE(
      lines[2].startsWith(QStringLiteral("using BDF datafiles on a 64-bit little endian host (") +
                          QHostInfo::localHostName() + QStringLiteral(") running ")));
  EXPECT_EQ(lines[3], QStringLiteral("==> start working (stage 1) on file 1 :"));
  EXPECT_EQ(lines[4], QStringLiteral("/data/ABC00712.bdf"));
  EXPECT_EQ(lines.last(), QStringLiteral("done. Press RESUME ANALYSIS to continue processing."));
}

TEST_F(AnalysisThread, StopHeldAtTheEndCancels) {
  job().currentStage = 1;
  channel.stopMutex.lock();
  start();
  ASSERT_TRUE(waitForEnd());
  channel.stopMutex.unlock();
  EXPECT_EQ(canceled, 1);
  EXPECT_EQ(finished, 0);
}

TEST_F(AnalysisThread, StopSeenByAnEngineUndoesTheStart) {
  job().currentStage = 1;
  queue.batchRunning = true;
  thread.onEngine = [](bool* stop) {
    *stop = true;
    return QString();
  };
  start();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(canceled, 1);
  const QStringList lines = log();
  EXPECT_EQ(lines.mid(lines.size() - 3),
            (QStringList{QString(73, QLatin1Char('-')),
                         QStringLiteral("... batch processing stopped on user request."),
                         QString(73, QLatin1Char('-'))}));
  EXPECT_EQ(queue.jobsStarted, 0);
  EXPECT_EQ(queue.currentStage, 0);
  EXPECT_EQ(job().currentStage, 0);
  EXPECT_EQ(gui.tasks, QStringList{QStringLiteral("EndWaitCursor")});
}

// A thread never handed a job has no stop or pause mutex: it is neither stopped nor paused,
// and asking reaches no missing mutex.
TEST(AnalysisThreadWithoutJob, IsNeitherStoppedNorPaused) {
  vornaTest::application();
  QVornaAnalysisThread thread;
  EXPECT_FALSE(thread.stopPressed());
  thread.checkPause();
}

TEST_F(AnalysisThread, PauseIsLoggedOnceAndReleased) {
  job().currentStage = 1;
  channel.pauseMutex.lock();
  start();
  QElapsedTimer clock;
  clock.start();
  while (!log().contains(QStringLiteral("analysis paused... \n")) && clock.elapsed() < 30000)
    QThread::msleep(5);
  // The pause outlasts the worker's retry of the pause mutex (once a second), when a second
  // notice would be logged. A retry shows no sign to wait for; a loaded machine can only leave
  // it out (a pass), never fail a worker that logs once.
  QThread::msleep(1500);
  channel.pauseMutex.unlock();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(log().count(QStringLiteral("analysis paused... \n")), 1);
  EXPECT_EQ(finished, 1);
}

TEST_F(AnalysisThread, DataErrorCancelsWithItsText) {
  job().analysisType = QVorna::ERPERF;
  job().lastStage = 5;
  job().studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  thread.onRead = [](int) { return QStringLiteral("file <damaged>"); };
  start();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(canceled, 1);
  const QStringList lines = log();
  EXPECT_TRUE(lines.contains(QStringLiteral("using the sensor configuration file:")));
  EXPECT_EQ(lines.mid(lines.size() - 2),
            (QStringList{QStringLiteral("file &lt;damaged&gt;"),
                         QStringLiteral("<span style=\"color:#ff0000\">... unable to continue "
                                        "analysis.  Make sure no conflicting dummy files are in "
                                        "the way.</span>")}));
  EXPECT_EQ(queue.jobsStarted, 0);
}

// The predefined ocular correction finds its EOG sensors among the sensors of the configuration
// the recording is read with; where the study's ocular settings name another one, the run's start
// says which one it reads and why the study's is not.
TEST_F(AnalysisThread, TheStartSaysWhenTheOcularSettingsNameAnotherConfiguration) {
  const struct {
    const char* cap;
    const char* readWith;
    bool prompt;
    const char* note; // nullptr: none
  } cases[] = {
      {"BiosemiSBNeu_73.qvcfg", "/res/SensorCfg/BiosemiSBNeu_72.qvcfg", false,
       "the occular settings name the sensor configuration BiosemiSBNeu_73.qvcfg, but this "
       "recording is read with BiosemiSBNeu_72.qvcfg, the one its import took: the EOG sensors "
       "are looked up by their labels among the sensors of BiosemiSBNeu_72.qvcfg. "},
      {"BiosemiSBNeu_72.qvcfg", "/res/SensorCfg/BiosemiSBNeu_72.qvcfg", false, nullptr},
      {"INVALID", "/res/SensorCfg/BiosemiSBNeu_72.qvcfg", false, nullptr},
      {"", "/res/SensorCfg/BiosemiSBNeu_72.qvcfg", false, nullptr},
      // The dialog asks for the sensors: the study's configuration is not read either way.
      {"BiosemiSBNeu_73.qvcfg", "/res/SensorCfg/BiosemiSBNeu_72.qvcfg", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cap);
    {
      QMutexLocker lock(&channel.logMutex);
      channel.logLines.clear();
    }
    job().analysisType = QVorna::ERPERF;
    job().lastStage = 5;
    job().currentStage = 0;
    QVornaData::QVornaDef& d = job().studyDefinition;
    d.ERPERF_OccularPromptForSettingsStatus = c.prompt;
    d.ERPERF_OccularUseTheSettingsStatus = !c.prompt;
    d.ERPERF_OccularDoCorrectionStatus = true;
    d.ERPERF_OccularSensorCap = QString::fromLatin1(c.cap);
    job().importSelection.sensorConfig.setSourceFilePath(
        vornaIo::vornaString(QString::fromLatin1(c.readWith)));
    thread.onRead = [](int) { return QStringLiteral("stop here"); };
    start();
    ASSERT_TRUE(waitForEnd());
    const QStringList lines = log();
    const qsizetype at = lines.indexOf(QStringLiteral("using the sensor configuration file:"));
    ASSERT_GE(at, 0);
    ASSERT_GT(lines.size(), at + 2);
    EXPECT_EQ(lines.at(at + 1), QString::fromLatin1(c.readWith));
    if (c.note)
      EXPECT_EQ(lines.at(at + 2).toStdString(), c.note);
    else
      EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("occular settings name")));
  }
}

// An engine's error text is logged once before the closing line: the ERP/ERF engine's texts are
// HTML log lines and stand as they are, other engines' texts are escaped.
TEST_F(AnalysisThread, EngineErrorsAreLoggedOnceBeforeTheClosingLine) {
  const QString red = QStringLiteral("<span style=\"color:#ff0000\">");
  const struct Case {
    int type;
    QString text;
    QString logged;
  } cases[] = {
      {QVorna::ERPERF, red + "## a &lt;b&gt; file<br></span>",
       red + "## a &lt;b&gt; file<br></span>"},
      {QVorna::EMG, QStringLiteral("file <damaged>"), QStringLiteral("file &lt;damaged&gt;")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    channel.logLines.clear();
    canceled = 0;
    job().analysisType = c.type;
    job().currentStage = 1;
    thread.onEngine = [&c](bool*) { return c.text; };
    start();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(canceled, 1);
    const QStringList lines = log();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.count(c.logged), 1);
    EXPECT_EQ(lines[lines.size() - 2], c.logged);
    EXPECT_EQ(lines.last(), red + "... unable to continue analysis.</span>");
  }
}

// The user's No to replacing stored results ends the run as a cancel does, said plainly, with
// the start undone so that a resume asks again; a batch whose options keep earlier results
// still ends the file with the error.
TEST_F(AnalysisThread, AnOverwriteTheUserDeclinesEndsTheRunAsCanceledNotAsAnError) {
  const QString red = QStringLiteral("<span style=\"color:#ff0000\">");
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "asked");
    channel.logLines.clear();
    gui.tasks.clear();
    canceled = finished = 0;
    queue.batchRunning = batch;
    job().currentStage = 1;
    // The fake GUI closes the question without an answer: Cancel.
    thread.onEngine = [this](bool*) {
      return thread.overwriteAgreed(false) ? QString() : QStringLiteral("overwrite canceled.");
    };
    start();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(queue.jobsStarted, 0);
    EXPECT_EQ(gui.tasks.contains(QStringLiteral("AskOverWritePreviousData")), !batch);
    const QStringList lines = log();
    ASSERT_GE(lines.size(), 2);
    if (batch) {
      EXPECT_EQ(lines.last(), red + "... unable to continue analysis.</span>");
      continue;
    }
    EXPECT_TRUE(lines.filter(red).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QStringLiteral("overwrite canceled. The stored results are kept."),
                           QStringLiteral("... processing canceled.")}));
  }
  queue.batchRunning = false;
}

// An EDA study whose analysis rate the save cannot store (a study file edited by hand can hold
// one) is refused at the run's start, interactive and in a batch: no file is read, no stage
// runs, the log says why in the study page's words and the window's box gets them too; the
// start is undone. A rate that works goes on to read the file.
TEST_F(AnalysisThread, AnEdaRateTheSaveCannotStoreIsRefusedBeforeAnyFileIsRead) {
  const QString red = QStringLiteral("<span style=\"color:#ff0000\">");
  const struct {
    int rate;
    bool batch;
    bool refused;
  } cases[] = {{2000, false, true}, {1024, false, true}, {1024, true, true}, {1000, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz" << (c.batch ? " in a batch" : ""));
    channel.logLines.clear();
    canceled = finished = 0;
    queue.batchRunning = c.batch;
    queue.refusal.clear();
    job().analysisType = QVorna::EDA;
    job().lastStage = 4;
    job().currentStage = 0;
    job().studyDefinition.EDA_AnalysisSampleRate = c.rate;
    int reads = 0, stages = 0;
    // A read that fails ends the working rate's run there, before the database stage.
    countFailingReads(reads, stages);
    start();
    ASSERT_TRUE(waitForEnd());
    const QStringList lines = log();
    const QString refusal =
        QStringLiteral("The EDA analysis rate %1 Hz cannot be stored").arg(c.rate);
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(stages, 0);
    if (!c.refused) {
      EXPECT_EQ(reads, 1);
      EXPECT_TRUE(lines.filter(refusal).isEmpty()) << lines.join('\n').toStdString();
      continue;
    }
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(lines.filter(QStringLiteral("==> start working")).isEmpty())
        << lines.join('\n').toStdString();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(refusal)) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("Rates that work: 1 to 1000 Hz.")));
    EXPECT_EQ(lines.last(), red + "... unable to continue analysis.</span>");
    EXPECT_TRUE(queue.refusal.startsWith(refusal)) << queue.refusal.toStdString();
    EXPECT_EQ(queue.jobsStarted, 0);
  }
  queue.batchRunning = false;
}

// A number of the study that no page offers (a study file edited by hand) is refused at the
// run's start with the key, what it holds and what works: no file is read, no stage runs. The
// study's defaults and a number at the end of its range go on to read the file.
TEST_F(AnalysisThread, AStudyNumberNoPageOffersIsRefusedBeforeAnyFileIsRead) {
  const QString red = QStringLiteral("<span style=\"color:#ff0000\">");
  const struct {
    int type;
    const char* key;
    double value;
    const char* refusal; // empty: the run reads the file
  } cases[] = {
      {QVorna::ERPERF, "ERPERF_GeneralSampleRate", 0,
       "The study's setting ERPERF_GeneralSampleRate holds 0 Hz, outside 50 ... 30000 Hz."},
      {QVorna::ERPERF, "ERPERF_GeneralSampleRate", 30001,
       "The study's setting ERPERF_GeneralSampleRate holds 30001 Hz, outside 50 ... 30000 Hz."},
      {QVorna::ERPERF, "ERPERF_EpochsPreTrig", 0,
       "The study's setting ERPERF_EpochsPreTrig holds 0 points, outside 1 ... 100000 points."},
      {QVorna::ERPERF, "ERPERF_EpochsPostTrig", -5,
       "The study's setting ERPERF_EpochsPostTrig holds -5 points, outside 1 ... 100000 points."},
      {QVorna::ERPERF, "ERPERF_BaselineStart", -10001,
       "The study's setting ERPERF_BaselineStart holds -10001 ms, outside -10000 ... 100000 ms."},
      {QVorna::ERPERF, "ERPERF_EpochsSubdivideNParts", 100,
       "The study's setting ERPERF_EpochsSubdivideNParts holds 100, outside 1 ... 99."},
      {QVorna::EDA, "EDA_OptimizationAutomaticSteps", 9,
       "The study's setting EDA_OptimizationAutomaticSteps holds 9, outside 0 ... 8."},
      {QVorna::EDA, "EDA_CalibrateSlope", std::nan(""),
       "The study's setting EDA_CalibrateSlope holds nan, outside -100000 ... 100000."},
      {QVorna::EDA, "EDA_AnalysisSampleRate", 0, "The EDA analysis rate 0 Hz cannot be used"},
      {QVorna::ERPERF, "ERPERF_EpochsPreTrig", 100000, ""},
      {QVorna::ERPERF, "", 0, ""},
      {QVorna::EDA, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " = " << c.value);
    channel.logLines.clear();
    canceled = finished = 0;
    queue.refusal.clear();
    job().analysisType = c.type;
    job().lastStage = 4;
    job().currentStage = 0;
    job().studyDefinition = QVornaData::QVornaDef();
    if (*c.key) {
      const QVornaData::QVornaDefFieldEntry* entry = QVornaData::findFieldEntry(
          c.type == QVorna::EDA ? QStringLiteral("EDA") : QStringLiteral("ERPERF"),
          QLatin1String(c.key));
      ASSERT_NE(entry, nullptr);
      entry->setter(&job().studyDefinition, c.value);
    }
    int reads = 0, stages = 0;
    countFailingReads(reads, stages);
    start();
    ASSERT_TRUE(waitForEnd());
    const QStringList lines = log();
    EXPECT_EQ(stages, 0);
    if (!*c.refusal) {
      EXPECT_EQ(reads, 1) << lines.join('\n').toStdString();
      continue;
    }
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(lines.filter(QStringLiteral("==> start working")).isEmpty())
        << lines.join('\n').toStdString();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QLatin1String(c.refusal)))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), red + "... unable to continue analysis.</span>");
    EXPECT_TRUE(queue.refusal.startsWith(QLatin1String(c.refusal))) << queue.refusal.toStdString();
  }
}

TEST_F(AnalysisThread, ExceptionsAreLoggedAndTheRunCleanedUp) {
  const QString red = QStringLiteral("<span style=\"color:#ff0000\">");
  const struct Case {
    const char* name;
    std::function<void()> raise;
    QStringList lines;
  } cases[] = {
      {"logic_error",
       [] { throw std::out_of_range("index 7 <out>"); },
       {red + "... unable to continue processing - a std::logic_error occurred:</span>",
        red + "index 7 &lt;out&gt;</span>"}},
      {"runtime_error",
       [] { throw std::runtime_error("disk gone"); },
       {red + "... unable to continue processing - a std::runtime_error occurred:</span>",
        red + "disk gone</span>"}},
      {"std::exception",
       [] { throw std::bad_alloc(); },
       {red + "...unable to continue processing - an unknown std::exception occurred.</span>"}},
      {"library text",
       [] { throw "ReadBdfBlock: truncated record"; },
       {red + "... unable to continue processing - an error occurred:</span>",
        red + "ReadBdfBlock: truncated record</span>"}},
      {"anything else",
       [] { throw 42; },
       {red + "unable to continue processing - an unknown exception occurred.</span>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    channel.logLines.clear();
    gui.tasks.clear();
    canceled = finished = 0;
    job().currentStage = 0;
    job().saveEdited = false;
    thread.onRead = [&](int) -> QString {
      // An engine's open connection, which the handlers must close.
      thread.database = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(
          QStringLiteral("QSQLITE"), QVornaAnalysisThread::databaseConnectionName()));
      c.raise();
      return {};
    };
    start();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(log().mid(log().size() - c.lines.size()), c.lines);
    // Each line is an entry of the log file of its own: it closes what it opens.
    for (const QString& line : log())
      EXPECT_EQ(vornaTest::htmlNestingFault(line), QString()) << line.toStdString();
    EXPECT_EQ(gui.tasks, QStringList{QStringLiteral("EndWaitCursor")});
    EXPECT_FALSE(QSqlDatabase::contains(QVornaAnalysisThread::databaseConnectionName()));
    EXPECT_EQ(thread.database, nullptr);
    EXPECT_EQ(queue.jobsStarted, 0);
  }
}

TEST_F(AnalysisThread, ReduceAndDecimateNeverClaimsSuccess) {
  job().analysisType = QVorna::TOOLS_REDUCEANDDECIMATE;
  job().currentStage = 1;
  job().lastStage = 1;
  start();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(canceled, 1);
  EXPECT_TRUE(log().contains(QStringLiteral(
      "RunTOOLS_ReduceAndDecimate: no channels left after reduction - nothing to do!")));

  channel.logLines.clear();
  canceled = 0;
  job().currentStage = 1;
  job().studyDefinition.RAWTOOLS_ReduceDecimate_ChannelsToKeep = QStringList{"Fz"};
  start();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(canceled, 1);
  EXPECT_FALSE(log().contains(QStringLiteral("done. ")));
}

// Stage 0 of an ERP/ERF job writes the BDF timing file and asks for the resume; a recording
// without a status channel ends the job with the step's error.
TEST_F(AnalysisThread, ErpStageZeroRunsThroughTheLoop) {
  job().analysisType = QVorna::ERPERF;
  job().lastStage = 5;
  thread.onRead = [](int) { return QString(); };
  for (const char* label : {"Status", "Trigger"}) {
    edfFixture::File f;
    f.signals = {{"Fz", 8, "-1", "1", "-8388608", "8388607", edfFixture::ramp(16, 0, 1)},
                 {label,
                  8,
                  "-1",
                  "1",
                  "-8388608",
                  "8388607",
                  {0, 0, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0}}};
    const auto recording = vornaTest::scratchFile("erploop", std::string(label) + ".bdf");
    vornaTest::writeBytes(recording, edfFixture::image(f));
    const auto timing = recording.parent_path() / (std::string(label) + ".t");
    std::filesystem::remove(timing);
    queue.jobFiles = QStringList{QString::fromStdString(recording.string())};
    channel.logLines.clear();
    finished = canceled = 0;
    job().currentStage = 0;
    start();
    ASSERT_TRUE(waitForEnd());
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("extracting BDF status channel info ...")));
    if (std::string(label) == "Status") {
      EXPECT_EQ(finished, 1);
      EXPECT_TRUE(std::filesystem::exists(timing));
      EXPECT_EQ(lines.last(),
                QStringLiteral("done. Press RESUME ANALYSIS to continue processing."));
    } else {
      EXPECT_EQ(canceled, 1);
      EXPECT_FALSE(std::filesystem::exists(timing));
      EXPECT_TRUE(lines.last().contains(QStringLiteral("... unable to continue analysis.")));
    }
  }
}

TEST_F(AnalysisThread, LogHeaderOfBatchRunsAndLaterStages) {
  thread.setJob(job());
  thread.writeLogHeader(QDateTime::currentDateTime());
  EXPECT_EQ(log().size(), 3);
  channel.logLines.clear();
  queue.batchRunning = true;
  queue.batchIndex = 2;
  thread.writeLogHeader(QDateTime::currentDateTime());
  EXPECT_EQ(log(), QStringList{QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - "
                                              "- - - - - - - - - - -")});
  EXPECT_EQ(log().value(0).size(), 73);
  channel.logLines.clear();
  queue.batchIndex = 0;
  thread.dataFormat = QVorna::GTEC;
  thread.writeLogHeader(QDateTime::currentDateTime());
  EXPECT_TRUE(log().value(1).endsWith(QStringLiteral(" EMG batch processing log:")));
  EXPECT_TRUE(log().value(2).startsWith(QStringLiteral("using GTEC datafiles on a ")));
  channel.logLines.clear();
  thread.stage = 2;
  thread.writeLogHeader(QDateTime::currentDateTime());
  EXPECT_TRUE(log().isEmpty());
}

TEST_F(AnalysisThread, TaskEndsOnlyWhenAnsweredAndSqlErrorsReport) {
  job().currentStage = 1;
  gui.holdNext = true;
  thread.onEngine = [&](bool*) {
    thread.postGuiTask(QStringLiteral("ERPERF_DoEditAEM"));
    thread.reportSqlError(QStringLiteral("no such table"), QString());
    return QString();
  };
  start();
  QElapsedTimer clock;
  clock.start();
  while (gui.tasks.isEmpty() && clock.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Woken but not answered: the worker still waits. A worker that waits again shows no sign;
  // the pause is the time in which a wrongly woken one would go on, and a loaded machine can
  // only shorten it (a pass), never fail a worker that waits.
  QThread::msleep(200);
  QCoreApplication::processEvents();
  EXPECT_EQ(gui.tasks, QStringList{QStringLiteral("ERPERF_DoEditAEM")});
  EXPECT_FALSE(thread.isFinished());
  gui.answerHeld();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(gui.tasks, (QStringList{QStringLiteral("ERPERF_DoEditAEM"), QStringLiteral("SQLError"),
                                    QStringLiteral("EndWaitCursor")}));
  ASSERT_EQ(gui.sqlTexts.size(), 1);
  EXPECT_TRUE(gui.sqlTexts[0].startsWith(QStringLiteral("\"no such table\"\n\nSQL database: ")));
  EXPECT_FALSE(gui.sqlTexts[0].contains(QStringLiteral("SQL Statement")));
  EXPECT_EQ(finished, 1);
}

} // namespace

#include <QtCore/QSemaphore>

namespace {

using QVornaDataProcessing::AnalysisJobDispatcher;

// Jobs whose engine records what it was given and can be held busy.
class Dispatching : public ::testing::Test {
protected:
  struct Run {
    QString file;
    int stage;
    bool saveEdited;
  };
  void SetUp() override {
    vornaTest::application();
    QObject::connect(&thread, &QVornaAnalysisThread::waitingForGuiTask, &gui, &FakeGui::answer);
    thread.jobQueue = &queue;
    thread.onEngine = [this](bool*) {
      {
        QMutexLocker lock(&runsMutex);
        runs.push_back({thread.fileList.value(0), thread.stage, thread.saveEdited});
      }
      if (holdEngine)
        gate.acquire();
      return QString();
    };
  }
  void TearDown() override {
    holdEngine = false;
    gate.release(10);
    settle(0, 5000);
  }
  void queue3(const QString& name) {
    auto job = dispatcher.newJob();
    job->analysisType = QVorna::EMG;
    job->currentStage = 1;
    job->lastStage = 3;
    dispatcher.queueJob(std::move(job), name, true);
  }
  std::vector<Run> recorded() {
    QMutexLocker lock(&runsMutex);
    return runs;
  }
  // Runs the GUI loop until `count` engine runs are recorded, the thread is idle and the timer
  // has nothing left to do.
  bool settle(std::size_t count, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (recorded().size() >= count && !thread.isRunning() &&
          !dispatcher.postponedAnalysisTimer().isActive())
        return true;
      QThread::msleep(2);
    }
    return false;
  }

  GuiTaskChannel channel;
  AnalysisJobQueue queue;
  ScriptedThread thread;
  FakeGui gui{channel};
  AnalysisJobDispatcher dispatcher{thread, queue, channel};
  QMutex runsMutex;
  std::vector<Run> runs;
  std::atomic<bool> holdEngine{true};
  QSemaphore gate;
};

TEST_F(Dispatching, JobsQueuedWhileBusyStartInOrderAndTheTimerStops) {
  int resets = 0;
  QObject::connect(&dispatcher, &AnalysisJobDispatcher::progressReset, [&] { ++resets; });
  queue3(QStringLiteral("a.bdf"));
  queue3(QStringLiteral("b.bdf"));
  queue3(QStringLiteral("c.bdf"));
  EXPECT_TRUE(dispatcher.postponedAnalysisTimer().isActive());
  EXPECT_EQ(dispatcher.postponedAnalysisTimer().interval(), 500);
  EXPECT_EQ(resets, 1);
  holdEngine = false;
  gate.release();
  ASSERT_TRUE(settle(3));
  const auto done = recorded();
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0].file, QStringLiteral("a.bdf"));
  EXPECT_EQ(done[1].file, QStringLiteral("b.bdf"));
  EXPECT_EQ(done[2].file, QStringLiteral("c.bdf"));
  EXPECT_EQ(queue.jobsStarted, 3);
}

TEST_F(Dispatching, ResumeWhileBusyRestartsJobZeroOneStageFurther) {
  queue3(QStringLiteral("a.bdf"));
  std::vector<std::tuple<int, bool, bool, bool>> states;
  QObject::connect(&dispatcher, &AnalysisJobDispatcher::controlsForState,
                   [&](int s, bool r, bool p, bool st) { states.emplace_back(s, r, p, st); });
  dispatcher.resume(true);
  // The counters change at once; the start waits for the thread.
  EXPECT_EQ(queue.jobsStarted, 0);
  EXPECT_EQ(queue.jobs.front()->currentStage, 2);
  EXPECT_TRUE(dispatcher.postponedAnalysisTimer().isActive());
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], std::make_tuple(3, true, false, false));
  holdEngine = false;
  gate.release();
  ASSERT_TRUE(settle(2));
  const auto done = recorded();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].stage, 1);
  EXPECT_EQ(done[1].stage, 2);
}

TEST_F(Dispatching, SaveDuringARunIsQueuedNotLost) {
  queue3(QStringLiteral("a.bdf"));
  dispatcher.saveData();
  EXPECT_TRUE(dispatcher.saveQueued());
  holdEngine = false;
  gate.release();
  ASSERT_TRUE(settle(2));
  const auto done = recorded();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_FALSE(done[0].saveEdited);
  EXPECT_TRUE(done[1].saveEdited);
  EXPECT_FALSE(dispatcher.saveQueued());
}

TEST_F(Dispatching, EmptyQueueResumeAndSaveChangeNothing) {
  dispatcher.resume(true);
  dispatcher.saveData();
  EXPECT_EQ(queue.currentStage, 0);
  EXPECT_FALSE(dispatcher.postponedAnalysisTimer().isActive());
  EXPECT_FALSE(thread.isRunning());
  EXPECT_FALSE(dispatcher.saveQueued());
}

} // namespace

#include "document/qvornadoc.h"

#include <QtCore/QTemporaryDir>

namespace {

// The timing file of a MARKER job that modifies timing definitions.
class TimingFileJob : public AnalysisThread {
protected:
  void SetUp() override {
    AnalysisThread::SetUp();
    ASSERT_TRUE(dir.isValid());
    thread.document = &doc;
    job().analysisType = QVorna::MARKER;
    job().studyDefinition.MARKER_AnalysisMode = QStringLiteral("modify");
  }
  QString file(const QString& name, const QByteArray& content) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
  }
  QString runOn(const QString& path, int format) {
    job().dataFormat = format;
    queue.jobFiles[0] = path;
    channel.logLines.clear();
    canceled = finished = 0;
    start();
    EXPECT_TRUE(waitForEnd());
    return log().join(QLatin1Char('|'));
  }
  QTemporaryDir dir;
  QVornaMainWindow::QVornaDoc doc;
};

TEST_F(TimingFileJob, FindsTheTimingFileBesideTheDataFile) {
  const QString timing = file(QStringLiteral("S01.t"), "");
  const QString raw = file(QStringLiteral("S01.RAW"), "raw data");
  runOn(raw, QVorna::EGI);
  EXPECT_TRUE(log().contains(QStringLiteral("reading timing file:\n") + timing));
  EXPECT_EQ(doc.timingSet.filePath.toQString(), timing);
  // A DRIMS job always swaps the last extension for ".t".
  runOn(file(QStringLiteral("S01.at"), "avg"), QVorna::DRIMS);
  EXPECT_EQ(doc.timingSet.filePath.toQString(), timing);
}

TEST_F(TimingFileJob, NeverTakesTheDataFileAsItsTimingFile) {
  const QString data = file(QStringLiteral("S01.dat"), "recorded samples");
  const QString shown = runOn(data, QVorna::EGI);
  EXPECT_EQ(canceled, 1);
  EXPECT_TRUE(shown.contains(QStringLiteral("timing file (") + QDir(dir.path()).filePath("S01.t") +
                             QStringLiteral(") could not be found!")))
      << shown.toStdString();
  EXPECT_TRUE(doc.timingSet.filePath.toQString().isEmpty());
  QFile f(data);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("recorded samples"));
}

TEST_F(TimingFileJob, MissingTimingFileAndDatabaseModeFail) {
  const QString bdf = file(QStringLiteral("S02.bdf"), "bdf");
  EXPECT_TRUE(runOn(bdf, QVorna::BDF).contains(QStringLiteral(") could not be found!")));
  file(QStringLiteral("S02.t"), "");
  // Data in or data out in the database: the refusal says what to choose instead.
  for (const bool in : {true, false}) {
    SCOPED_TRACE(in ? "data in" : "data out");
    QVornaData::QVornaDef& def = job().studyDefinition;
    def.MARKER_ModificationDataInTimingFileStatus = !in;
    def.MARKER_ModificationDataOutTimingFileStatus = in;
    const QString shown = runOn(bdf, QVorna::BDF);
    EXPECT_TRUE(shown.contains(QStringLiteral("Modification of timing definitions in the database "
                                              "is not yet implemented!")))
        << shown.toStdString();
    // The log is HTML.
    EXPECT_TRUE(shown.contains(QStringLiteral("Choose \"timing files\" under \"data in\" and "
                                              "under \"data out\"")
                                   .toHtmlEscaped()))
        << shown.toStdString();
    EXPECT_EQ(canceled, 1);
  }
}

TEST_F(TimingFileJob, ASegmentPastTheRecordingIsRefusedByItsLineAndOneRunningPastItEndsThere) {
  // A recording of 150 s as its header gives it; the input tag in lines 3 and 4, another tag
  // past the end that the modification does not read.
  auto* ds = new vornaData::vornaDataSet;
  ds->signalList.RecordingLength = 150.0;
  doc.dataSets.append(ds);
  const QString bdf = file(QStringLiteral("S03.bdf"), "bdf");
  const QByteArray head = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\nold:\n"
                          "1\t10\t20\n";
  const struct {
    const char* name;
    QByteArray row;
    const char* told; // in the refusal, or in the log when the file is taken
    bool refused;
    double end; // the second segment's end as the modification takes it
  } cases[] = {
      {"starts past the end", "1\t300\t310\n", ", line 4: the segment starts at 300 s", true, 0},
      {"starts at the end", "1\t150\t151\n", ", line 4: the segment starts at 150 s", true, 0},
      {"runs past the end", "1\t140\t200\n", ", line 4: the segment runs to 200 s", false, 150},
      {"ends at the end", "1\t140\t150\n", nullptr, false, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString timing = file(QStringLiteral("S03.t"), head + c.row + "other:\n2\t400\t410\n");
    const QString shown = runOn(bdf, QVorna::BDF);
    EXPECT_EQ(canceled, c.refused ? 1 : 0) << shown.toStdString();
    if (c.told)
      EXPECT_TRUE(shown.contains(timing + QString::fromLatin1(c.told))) << shown.toStdString();
    else
      EXPECT_FALSE(shown.contains(QStringLiteral("past the recording"))) << shown.toStdString();
    if (c.refused)
      continue;
    const auto& old = doc.timingSet.conditions["old"];
    ASSERT_EQ(old.size(), 2u);
    EXPECT_DOUBLE_EQ(old[1].end, c.end);
    EXPECT_DOUBLE_EQ(doc.timingSet.conditions["other"].front().end, 410.0);
  }
}

} // namespace

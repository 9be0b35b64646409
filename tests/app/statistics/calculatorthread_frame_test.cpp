// The calculator thread's frame of a run: the order of its signals, the log header, pause and
// end, the three error handlers, the dispatch table, the stop between stages and the SQL report
// through the task channel.
#include "calculatorrun.h"
#include "logcapture.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtSql/QSqlDatabase>

#include <stdexcept>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculatorframetest {

using QVornaDataProcessing::QVornaCalculatorThread;
using vornaTest::CalculatorRun;

// The closing line of every log header here: index 6 after a value export's four summary lines,
// index 2 for the other calculation types.
const QString kSeparator =
    QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - -");

// Runs the default job, a value export, from start to end on the real thread. The milestones show
// no updateLog entries, although the header alone emits two, so the expected list holds just the
// log path, the three progress steps and the end.
TEST(CalculatorFrame, AStepLessJobFramesItsLogAndSignals) {
  CalculatorRun r;
  r.run();
  EXPECT_EQ(r.milestones(),
            (QStringList{QStringLiteral("updateLogFilePath"), QStringLiteral("progress"),
                         QStringLiteral("progress"), QStringLiteral("progress"),
                         QStringLiteral("threadFinished")}));
  EXPECT_EQ(r.count(QStringLiteral("updateLog(other)")), 0);
  EXPECT_EQ(r.logFilePath,
            QDir(QStringLiteral("/study")).filePath(QStringLiteral("qvornalog.html")));
  // Ten lines: seven of header, one about the baseline and two that end the run. It is an ASSERT
  // because the checks below index the list, and a shorter one would be read past its end.
  ASSERT_EQ(r.logLines.size(), 10) << r.logLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(r.logLines[0].startsWith(QStringLiteral("<b> ")));
  EXPECT_TRUE(
      r.logLines[0].endsWith(QStringLiteral("</b>,   VORNA (Qt version) 2.1 VALUE EXPORT log:")));
  // WordSize is that of the running build, so the same check holds for 32-bit and 64-bit builds.
  EXPECT_TRUE(
      r.logLines[1].startsWith(QString::number(QSysInfo::WordSize) + QStringLiteral("-bit ")));
  EXPECT_TRUE(r.logLines[1].contains(QStringLiteral(") running ")));
  EXPECT_TRUE(r.logLines[2].startsWith(QStringLiteral("source: ")));
  EXPECT_EQ(r.logLines[6], kSeparator);
  // The job's baseline tick is off: the log says so before the end.
  EXPECT_EQ(r.logLines[7],
            QStringLiteral("no baseline is applied (\"calculate baseline\" is not ticked)"));
  EXPECT_EQ(r.logLines[8], QStringLiteral("done."));
  EXPECT_EQ(r.logLines[9], QString(73, QLatin1Char('-')));
  EXPECT_TRUE(r.errors.isEmpty());
}

// The line that says no baseline is applied names what decided: the tick of the "baseline" page
// where the entry has the step, or the entry itself where it has none (the averages and the
// differences grey the step, and their job leaves it out whatever tick the study keeps).
TEST(CalculatorFrame, TheNoBaselineLineGivesTheReasonThatDecided) {
  const QString unticked =
      QStringLiteral("no baseline is applied (\"calculate baseline\" is not ticked)");
  // The type picks the reason: 4 and 5 name the entry that has no baseline step, while 0, 7 and 9
  // blame the missing tick, since there the page could have set it.
  const std::pair<int, QString> cases[] = {
      {0, unticked},
      {4, QStringLiteral("no baseline is applied (\"Averages\" has no baseline step: "
                         "\"baseline\" is greyed in its step list)")},
      {5, QStringLiteral("no baseline is applied (\"Differences\" has no baseline step: "
                         "\"baseline\" is greyed in its step list)")},
      {7, unticked},
      {9, unticked}};
  for (const auto& [type, line] : cases) {
    SCOPED_TRACE(type);
    CalculatorRun r;
    // The study keeps the tick; the job takes the page, which leaves the step out.
    r.settings().CALCULATE_CalcBaseline = true;
    // A copy, so that study and page can disagree: the tick stays true in r.settings() and becomes
    // false only in the settings the job is given. Writing through r.settings() alone would change
    // both sides at once.
    auto page = std::make_shared<QVornaData::QVornaDef>(r.settings());
    page->CALCULATE_CalcBaseline = false;
    r.job.settings = page;
    r.job.calculationType = type;
    r.thread.setCalculation(r.job);
    // Called directly on the test's thread, without start(), so only the stage that plans and runs
    // the steps is exercised. The job has to be handed over with setCalculation first, because its
    // settings and type were changed after r was built.
    r.thread.runCalculationSteps();
    const QStringList said = r.logLines.filter(QStringLiteral("no baseline is applied"));
    // Joining the matches also checks their number: a line logged twice would give two texts with
    // a line break between them, and none would give an empty text, so both fail the comparison.
    EXPECT_EQ(said.join(QLatin1Char('\n')).toStdString(), line.toStdString());
  }
}

TEST(CalculatorFrame, TitlesPerCalculationType) {
  // Type 6 has no title: its null pointer stands for an empty first line. The header still keeps
  // its three lines then, so the positions of the host line and the separator do not move.
  const std::pair<int, const char*> cases[] = {{0, "VALUE EXPORT"},
                                               {1, "ANOVA"},
                                               {2, "ANOVA WITH PERMUTATIONS"},
                                               {3, "CLUSTER LEVEL ANALYSIS"},
                                               {4, "AVERAGING"},
                                               {5, "DIFFERENCE"},
                                               {6, nullptr},
                                               {7, "T-TEST"},
                                               {8, "T-TEST WITH PERMUTATIONS"},
                                               {9, "SOURCE LOCALIZATION"}};
  // Single-digit parts show the padding and the order of the date: 5 March 2024, 7:08:09 must read
  // "05.03.2024, 07:08:09".
  const QDateTime start(QDate(2024, 3, 5), QTime(7, 8, 9));
  for (const auto& [type, title] : cases) {
    SCOPED_TRACE(type);
    CalculatorRun r;
    r.job.calculationType = type;
    r.thread.setCalculation(r.job);
    r.thread.writeLogHeader(start);
    // The value export adds its four summary lines.
    ASSERT_EQ(r.logLines.size(), type == 0 ? 7 : 3);
    EXPECT_EQ(r.logLines[0],
              title ? QStringLiteral("<b> 05.03.2024, 07:08:09</b>,   VORNA (Qt version) 2.1 ") +
                          QLatin1String(title) + QStringLiteral(" log:")
                    : QString());
    EXPECT_TRUE(r.logLines[1].contains(QStringLiteral("host (")));
    EXPECT_EQ(r.logLines.last(), kSeparator);
    // The header is announced in two updateLog signals whatever its length, three lines or the
    // value export's seven.
    EXPECT_EQ(r.count(QStringLiteral("updateLog")), 2);
  }
}

// Each case starts from a new run's default settings, changes a few of them and compares one
// summary line of the header in full, spaces included. Whatever a case does not set comes from
// those defaults, such as the interval average, which is on unless a case clears it.
TEST(CalculatorFrame, ValueExportSummaries) {
  struct Case {
    const char* what;
    std::function<void(QVornaData::QVornaDef&)> set;
    int line; // 2 source, 3 signals, 4 parameters, 5 destination
    QString expected;
  };
  // The common start of the database cases. It selects the ecg signal but clears its IBI and HR
  // values, so used alone it gives the empty brackets of "ecg()".
  const auto database = [](QVornaData::QVornaDef& d) {
    d.CALCULATE_DataInDatabaseDataInDataBase = true;
    d.CALCULATE_DataInDatabaseSessionsInDatabase = false;
    d.CALCULATE_DataInDatabaseFilesInBatchRadio = true;
    d.CALCULATE_DataInValuesEcgStatus = true;
    d.CALCULATE_DataInValuesEcgIBI_Status = false;
    d.CALCULATE_DataInValuesEcgHR_Status = false;
  };
  const Case cases[] = {
      {"database source", database, 2,
       QStringLiteral("source:  database data corresponding raw data files in batch")},
      {"ecg without values", database, 3, QStringLiteral("signals:  ecg() ")},
      {"ecg values, eda without",
       [&](QVornaData::QVornaDef& d) {
         // Has to come before the lines below: database() clears the HR value, so calling it last
         // would drop ECG_HR from the expected text.
         database(d);
         d.CALCULATE_DataInValuesEcgHR_Status = true;
         d.CALCULATE_DataInValuesEcgBASELEVEL_Status = true;
         d.CALCULATE_DataInValuesEdaStatus = true;
         d.CALCULATE_DataInValuesEdaSCL_E_Status = false;
       },
       3, QStringLiteral("signals:  ecg(ECG_HR, ECG_BASELEVEL)  eda() ")},
      {"database destination",
       [&](QVornaData::QVornaDef& d) {
         database(d);
         d.CALCULATE_DataOutSelectedValuesTextFile = QStringLiteral("/o/v.txt");
       },
       5, QStringLiteral("destination: textfile (/o/v.txt)")},
      {"dock intervals without statistic",
       [](QVornaData::QVornaDef& d) {
         d.CALCULATE_CalcIntervals = true;
         d.CALCULATE_IntervalsSourceDockWidget = true;
         // With the default average cleared and no other statistic ticked, the brackets stay empty
         // instead of showing "avg".
         d.CALCULATE_IntervalsValueAverage = false;
       },
       4, QStringLiteral("parameters:  dock-widget-intervals()")},
      {"timing-file intervals, default tag, average",
       [](QVornaData::QVornaDef& d) {
         d.CALCULATE_CalcIntervals = true;
         d.CALCULATE_IntervalsSourceTimingFiles = true;
         // An empty marker tag is not left blank in the log but written as "tag=default".
         d.CALCULATE_IntervalsSourceMarkerTag.clear();
       },
       4, QStringLiteral("parameters:  timing-file-intervals(tag=default, avg)")},
      {"timing-file intervals, default tag, no statistic",
       [](QVornaData::QVornaDef& d) {
         d.CALCULATE_CalcIntervals = true;
         d.CALCULATE_IntervalsSourceTimingFiles = true;
         d.CALCULATE_IntervalsSourceMarkerTag.clear();
         d.CALCULATE_IntervalsValueAverage = false;
       },
       4, QStringLiteral("parameters:  timing-file-intervals(tag=default)")},
      {"steps and a trimmed tag",
       [](QVornaData::QVornaDef& d) {
         d.CALCULATE_CalcCalibration = true;
         d.CALCULATE_FilterPassBandStatus = true;
         d.CALCULATE_CalcGroups = true;
         d.CALCULATE_CalcIntervals = true;
         // The two other interval sources are cleared so that only the database one can name the
         // interval text.
         d.CALCULATE_IntervalsSourceDockWidget = false;
         d.CALCULATE_IntervalsSourceTimingFiles = false;
         d.CALCULATE_IntervalsSourceDatabase = true;
         d.CALCULATE_IntervalsSourceMarkerTag = QStringLiteral(" go ");
         // This tick must not show: for file data the text ends in "avg" alone. The next case sets
         // the same tick on database data, and there "med" appears.
         d.CALCULATE_IntervalsValueMedian = true;
       },
       // File data: the one statistic computed.
       4, QStringLiteral("parameters:  calib filtpassband groups database-intervals(tag=go, avg)")},
      {"database values name every statistic",
       [&](QVornaData::QVornaDef& d) {
         // Switching to database data is what lets all ticked statistics through: the default
         // average, then median and count, in that fixed order.
         database(d);
         d.CALCULATE_CalcIntervals = true;
         d.CALCULATE_IntervalsSourceTimingFiles = true;
         d.CALCULATE_IntervalsSourceMarkerTag = QStringLiteral("go");
         d.CALCULATE_IntervalsValueMedian = true;
         d.CALCULATE_IntervalsValueCount = true;
       },
       4, QStringLiteral("parameters:  timing-file-intervals(tag=go, avg, med, count)")},
      {"all sample points", [](QVornaData::QVornaDef&) {}, 4,
       QStringLiteral("parameters:  allsamplepoints")},
      {"opened data sets",
       [](QVornaData::QVornaDef& d) { d.CALCULATE_DataInERPERFOpenedDataSets = true; }, 2,
       QStringLiteral("source:  (opened datasets)")},
      {"files in a folder",
       [](QVornaData::QVornaDef& d) {
         d.CALCULATE_DataInERPERFDatasetsInBatch = false;
         d.CALCULATE_DataInERPERFFilesInFolder = true;
         d.CALCULATE_DataInERPERFSourceFolder = QStringLiteral("/in");
       },
       2, QStringLiteral("source:  (files from folder \"/in\")")},
      {"renamed copies",
       [](QVornaData::QVornaDef& d) {
         d.CALCULATE_DataOutSingleFileOperationRenamedCopies = true;
         d.CALCULATE_DataOutSingleFileOperationSaveRenamedFind = QStringLiteral("a");
         d.CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith = QStringLiteral("b");
       },
       5, QStringLiteral("destination: renamed copies(find: a, replace:b)")},
      // The output the export writes, also when it replaces the input files.
      {"overwritten files",
       [](QVornaData::QVornaDef& d) {
         d.CALCULATE_DataOutSingleFileOperationsOverwriteFiles = true;
       },
       5, QStringLiteral("destination: overwrite files")},
      {"evoked signals stay bare", [](QVornaData::QVornaDef&) {}, 3, QStringLiteral("signals: ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new run for each case, so that no setting of one case reaches the next.
    CalculatorRun r;
    c.set(r.settings());
    r.thread.setCalculation(r.job);
    // Only the header is written and no thread is started. The current time will do, because the
    // line with the date is not among those compared.
    r.thread.writeLogHeader(QDateTime::currentDateTime());
    ASSERT_EQ(r.logLines.size(), 7);
    EXPECT_EQ(r.logLines[c.line], c.expected);
  }
}

// With this output selected, both end lines are left out, but the thread still signals
// threadFinished as its last milestone, so listeners can rely on that signal and not on "done." in
// the log.
TEST(CalculatorFrame, AFactorialDesignExportEndsWithoutTheEndLines) {
  CalculatorRun r;
  r.settings().CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = true;
  r.run();
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
  EXPECT_FALSE(r.logLines.contains(QString(73, QLatin1Char('-'))));
  EXPECT_EQ(r.milestones().last(), QStringLiteral("threadFinished"));
}

TEST(CalculatorFrame, AHeldPauseLogsOnceAndHoldsTheRun) {
  CalculatorRun r;
  // A free pause passes at once and writes nothing.
  r.thread.setCalculation(r.job);
  r.responder = std::make_unique<vornaTest::TaskResponder>(r.thread, r.channel);
  // Called on the test's own thread, so it has to come before the lock below: with pauseMutex held
  // by this same thread, the check would wait for itself.
  r.thread.checkPause();
  EXPECT_TRUE(r.logLines.isEmpty());

  // Holding pauseMutex is the request to pause. It is taken before start(), since a run already
  // under way could pass its pause checks before the lock is there.
  r.channel.pauseMutex.lock();
  r.start();
  // The run stops at its first pause check, after its input.
  for (;;) {
    // The running thread appends to logLines, so the list is read under logMutex.
    QMutexLocker lock(&r.logMutex);
    if (r.logLines.contains(QStringLiteral("analysis paused... \n")))
      break;
    // Released before yielding, so that the calculator can take the mutex and write the line this
    // loop waits for. On the break above, the locker's destructor releases it.
    lock.unlock();
    QThread::yieldCurrentThread();
  }
  EXPECT_TRUE(r.thread.isRunning());
  r.channel.pauseMutex.unlock();
  ASSERT_TRUE(r.thread.wait(30000));
  // After wait() the thread writes no more, so the list is read without the mutex. A count of one
  // shows that the waiting run did not repeat its message.
  EXPECT_EQ(r.logLines.count(QStringLiteral("analysis paused... \n")), 1);
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("done.")));
}

// Compares a full run with one stopped from the outset. The full run has five milestones, three of
// them progress; the stopped one keeps the first progress and loses the other two, and it reports
// neither an error nor an end line.
TEST(CalculatorFrame, AHeldStopEndsTheRunSilently) {
  CalculatorRun r;
  r.start();
  r.thread.wait();
  const QStringList fullRun = r.milestones();
  CalculatorRun s;
  // Holding stopMutex is the request to stop. It stays locked until run() has returned, so the
  // calculator has to notice the held mutex without waiting to get it.
  s.channel.stopMutex.lock();
  s.run();
  s.channel.stopMutex.unlock();
  EXPECT_TRUE(s.errors.isEmpty());
  EXPECT_FALSE(s.logLines.contains(QStringLiteral("done.")));
  // After the input stage and its progress, nothing but the end.
  EXPECT_EQ(s.milestones(),
            (QStringList{QStringLiteral("updateLogFilePath"), QStringLiteral("progress"),
                         QStringLiteral("threadFinished")}));
  EXPECT_EQ(fullRun.size(), 5);
}

// Throws each kind of failure from inside a step and checks what the handlers make of it: a
// standard exception's text is passed on unchanged, a thrown text gets the prefix "An exception
// occurred: ", anything else gets a fixed sentence, and the stop text leaves no trace but
// threadFinished.
TEST(CalculatorFrame, HandlersLogAndSignalEachKindOfFailure) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    QString logLine; // empty: nothing logged
    QString error;   // empty: no threadError
  };
  const Case cases[] = {
      {"standard exception", [] { throw std::runtime_error("Mat::row(): index out of bounds"); },
       QStringLiteral("Mat::row(): index out of bounds"),
       QStringLiteral("Mat::row(): index out of bounds")},
      {"stop text", [] { throw QVornaCalculatorThread::stopText(); }, QString(), QString()},
      {"other text", [] { throw QStringLiteral("no cells"); },
       QStringLiteral("An exception occurred: no cells"),
       QStringLiteral("An exception occurred: no cells")},
      {"anything else", [] { throw 42; }, QStringLiteral("An unknown exception occurred!"),
       QStringLiteral("An unknown exception occurred!")},
      // The stop text as a standard exception is an error like any other.
      {"stop as a standard exception",
       [] { throw std::runtime_error("Calculation stopped on user request!"); },
       QStringLiteral("Calculation stopped on user request!"),
       QStringLiteral("Calculation stopped on user request!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalculatorRun r;
    // Type 3 plans a single step, the cluster level analysis, whose callback can be replaced. That
    // puts the throw inside the run's own handlers and keeps the header at three lines.
    r.job.calculationType = 3;
    r.thread.clusterLevelAnalysis = [&c](QVornaCalculatorThread&, QString*, bool*) {
      c.fail();
      // Not reached, as every case throws, but it gives the lambda its int return type.
      return 0;
    };
    r.run();
    EXPECT_EQ(r.errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
    // The header (three lines), the handler's line, no end.
    EXPECT_EQ(r.logLines.size(), c.logLine.isEmpty() ? 3 : 4);
    if (!c.logLine.isEmpty()) {
      EXPECT_EQ(r.logLines.last(), c.logLine);
    }
    EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
    EXPECT_EQ(r.events.last(), QStringLiteral("threadFinished"));
    if (!c.error.isEmpty()) {
      // The log line is announced before the error.
      const qsizetype error = r.events.indexOf(QStringLiteral("threadError"));
      // If threadError is missing, indexOf gives -1 and value(-2) returns an empty string, so the
      // check fails without reading outside the list.
      EXPECT_EQ(r.events.value(error - 1), QStringLiteral("updateLog"));
    }
  }
}

// The cluster analysis reports a stop through its flag and not by throwing. Unlike the silent stop
// between stages, this one is logged and reaches the user as an error.
TEST(CalculatorFrame, AStoppedClusterAnalysisEndsWithTheStopError) {
  CalculatorRun r;
  r.job.calculationType = 3;
  r.thread.clusterLevelAnalysis = [](QVornaCalculatorThread&, QString*, bool* stopped) {
    *stopped = true;
    return 0;
  };
  r.run();
  EXPECT_EQ(r.errors, QStringList{QStringLiteral("Calculation stopped on user request!")});
  EXPECT_EQ(r.logLines.last(), QStringLiteral("Calculation stopped on user request!"));
}

TEST(CalculatorFrame, TheDispatchTakesTheRowsOfItsSource) {
  const auto names = [](const QList<QVornaCalculatorThread::CalculationStep>& steps) {
    QStringList out;
    for (const auto& step : steps)
      out << step.name;
    return out;
  };
  CalculatorRun r;
  QVornaData::QVornaDef& d = r.settings();
  // All ten steps are ticked at once. The file source plans ten steps, with the groups tick giving
  // calcFileIntervalStatistics at the end.
  d.CALCULATE_CalcBaseline = d.CALCULATE_CalcCalibration = d.CALCULATE_FilterLowPassStatus =
      d.CALCULATE_FilterHighPassStatus = d.CALCULATE_FilterStopBandStatus =
          d.CALCULATE_FilterPassBandStatus = d.CALCULATE_CalcDerivative = d.CALCULATE_CalcDiff =
              d.CALCULATE_CalcAvg = d.CALCULATE_CalcGroups = true;
  r.thread.setCalculation(r.job);
  EXPECT_EQ(
      names(r.thread.plannedCalculationSteps()),
      QStringList({"calcBaseline", "calcCalibration", "calcLowPassFilter", "calcHighPassFilter",
                   "calcStopBandFilter", "calcPassBandFilter", "calcDerivatives",
                   "calcFileDifferences", "calcAverages", "calcFileIntervalStatistics"}));
  // Changed after setCalculation, yet the next plan follows it, because the job shares this
  // settings object. With the same ten ticks, the database source plans only four steps: the
  // filters, differences and averages have no row there.
  d.CALCULATE_DataInDatabaseDataInDataBase = true;
  EXPECT_EQ(names(r.thread.plannedCalculationSteps()),
            QStringList({"calcBaseline", "calcDatabaseCalibration", "calcDatabaseDerivatives",
                         "calcDatabaseIntervalValues"}));
  // Intervals alone still run the interval step.
  d.CALCULATE_CalcBaseline = d.CALCULATE_CalcCalibration = d.CALCULATE_CalcDerivative =
      d.CALCULATE_CalcGroups = false;
  d.CALCULATE_CalcIntervals = true;
  EXPECT_EQ(names(r.thread.plannedCalculationSteps()),
            QStringList{QStringLiteral("calcDatabaseIntervalValues")});
  // The type belongs to the job itself and not to the shared settings, so this change needs a new
  // setCalculation before the plan can show it.
  r.job.calculationType = 3;
  r.thread.setCalculation(r.job);
  EXPECT_EQ(names(r.thread.plannedCalculationSteps()),
            QStringList{QStringLiteral("runClusterLevelAnalysis")});
}

// Gives the thread a named connection that is never opened: the report only reads the connection's
// fields, so no server is needed. The tests call reportSqlError from their own thread, with a
// responder to answer the task it posts.
class CalculatorSqlReport : public ::testing::Test {
protected:
  void SetUp() override {
    run.thread.setCalculation(run.job);
    // Needed before any report: reportSqlError waits until its task is answered, so without a
    // responder the call would not return.
    run.responder = std::make_unique<vornaTest::TaskResponder>(run.thread, run.channel);
    run.thread.database = std::make_unique<QSqlDatabase>(
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("calcreport")));
  }
  void TearDown() override {
    // The order matters: Qt expects no QSqlDatabase object to use a connection any more when
    // removeDatabase is called, and warns if one still does.
    run.thread.database.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("calcreport"));
  }
  CalculatorRun run;
};

TEST_F(CalculatorSqlReport, TextsWithAndWithoutStatementNeverThePassword) {
  QSqlDatabase& db = *run.thread.database;
  db.setDatabaseName(QStringLiteral("results"));
  db.setHostName(QStringLiteral("host"));
  db.setPort(3306);
  db.setUserName(QStringLiteral("ann"));
  db.setPassword(QStringLiteral("secret-word"));
  {
    // Each report has its own capture in its own block. Otherwise the first report's "SQL
    // Statement:" line would still be there when the second is checked for having none.
    vornaTest::LogCapture log;
    run.thread.reportSqlError(QStringLiteral("no table"), QStringLiteral("SELECT 1"));
    EXPECT_EQ(run.channel.sqlErrorText,
              QStringLiteral("\"no table\"\n\nSQL Statement:\nSELECT 1\n\nSQL database: results\n"
                             "SQL hostname: host\nSQL port: 3306\nSQL username: ann\n\n"));
    EXPECT_EQ(log.lines.value(0), QStringLiteral("=== SQL ERROR (Calculator Thread) ==="));
    EXPECT_TRUE(log.contains(QStringLiteral("SQL Statement:")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret-word")));
  }
  {
    vornaTest::LogCapture log;
    // An empty statement drops the whole statement block, heading included, from both the box text
    // and the log.
    run.thread.reportSqlError(QStringLiteral("Database directory could not be found!"), QString());
    EXPECT_FALSE(run.channel.sqlErrorText.contains(QStringLiteral("Statement")));
    EXPECT_FALSE(log.contains(QStringLiteral("SQL Statement:")));
  }
  EXPECT_FALSE(run.channel.sqlErrorText.contains(QStringLiteral("secret-word")));
  EXPECT_EQ(run.responder->tasks,
            (QStringList{QStringLiteral("SQLError"), QStringLiteral("SQLError")}));
}

// The error is quoted as one text: the blank lines callers end it with, and an empty error,
// leave no line holding only quote marks.
TEST_F(CalculatorSqlReport, TheQuotedErrorLeavesNoLineOfPunctuation) {
  // Only line breaks at the end are cut: the first error keeps the blank line in its middle and
  // loses the two at its end, and "lost\n" becomes "lost" in quotes. When nothing is left, as with
  // "\n\n", the quotes go too and the report opens with the database line.
  const struct {
    const char* error;
    const char* start; // of the report
  } cases[] = {
      {"Unable to establish a database connection -  last error is:\n\nno password "
       "supplied\n\n",
       "\"Unable to establish a database connection -  last error is:\n\nno password "
       "supplied\"\n\nSQL database: "},
      {"lost\n", "\"lost\"\n\nSQL database: "},
      {"", "SQL database: "},
      {"\n\n", "SQL database: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    run.thread.reportSqlError(QString::fromLatin1(c.error), QString());
    const QString& text = run.channel.sqlErrorText;
    EXPECT_TRUE(text.startsWith(QLatin1String(c.start))) << text.toStdString();
    EXPECT_EQ(vornaTest::punctuationOnlyLines(text), QStringList()) << text.toStdString();
  }
}

// SetUp gives the connection no host, port or user. Qt returns -1 for a port that was not set, and
// the report prints that number as it is, with the other two fields empty.
TEST_F(CalculatorSqlReport, AConnectionWithoutServerReportsPortMinusOne) {
  run.thread.reportSqlError(QStringLiteral("e"), QString());
  EXPECT_TRUE(run.channel.sqlErrorText.endsWith(
      QStringLiteral("SQL hostname: \nSQL port: -1\nSQL username: \n\n")));
}

// No responder is set up here: the test itself plays the side that shows the box, so it can look
// at the thread between the posted task and its answer.
TEST(CalculatorSqlWait, TheThreadWaitsUntilTheBoxIsClosed) {
  CalculatorRun r;
  CalculationJob job = r.job;
  // Binds the job to the channel by hand, on a copy, and before setCalculation hands it to the
  // thread. The report needs this to post its task where the loop below looks for it.
  bindCalculationTaskChannel(job, r.channel);
  r.thread.setCalculation(job);
  // Replaces the body of the run, so the thread does nothing but report one error and can be held
  // up only by the wait for the answer.
  r.thread.work = [](QVornaCalculatorThread& t) {
    t.reportSqlError(QStringLiteral("lost"), QString());
  };
  r.thread.start();
  for (;;) {
    QMutexLocker lock(&r.channel.taskMutex);
    if (r.channel.taskName == QLatin1String("SQLError"))
      break;
    // The mutex must be free while this loop yields, or the calculator could not post the task.
    lock.unlock();
    QThread::yieldCurrentThread();
  }
  {
    // The task is posted and nobody answered: the thread still waits.
    QMutexLocker lock(&r.channel.taskMutex);
    EXPECT_TRUE(r.thread.isRunning());
    EXPECT_TRUE(r.channel.sqlErrorText.startsWith(QStringLiteral("\"lost\"")));
    // The flag is set under taskMutex and before the wake: a waiting thread can wake without
    // cause, so the flag is what tells it that the box was closed.
    r.channel.taskDone = true;
    r.channel.taskCondition.wakeAll();
  }
  // Placed after the block, since the woken thread must get taskMutex back before it can go on;
  // waiting with the lock still held would run into the timeout.
  EXPECT_TRUE(r.thread.wait(30000));
}

} // namespace calculatorframetest

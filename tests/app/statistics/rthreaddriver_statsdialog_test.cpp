// The statistics driver's graph task over Rserve: the statements go to the R history beside the
// design and to the log, then to R one by one; a statement R refuses ends the task with the
// statement and R's message in the log and no "RGraphReady"; other backends and task types do
// nothing. The R session is a stand-in that records statements (the real R path is the plot
// script's test).
#include "statistics/qvornarthreaddriver.h"
#include "statistics/rsession.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QMutex>
#include <QtTest/QSignalSpy>

#include <filesystem>

// Named: the unity build joins this file with the other tests of the folder.
namespace rthreaddriverstatsdialogtest {

using QVornaDataProcessing::QVornaRThreadDriver;

// Records every statement; the one numbered failAt (0-based) fails as R reports an error.
class RecordingSession : public QVornaRServe::RSession {
public:
  int evaluateVoid(const QByteArray& statement) override {
    statements << statement;
    return statements.size() - 1 == failAt ? 0x7f : 0;
  }
  std::unique_ptr<QVornaRServe::RValue> evaluate(const QByteArray&) override { return {}; }
  QString lastErrorMessage() override {
    return QStringLiteral("Error in qvorna.anovaplot(...) : no column \"x\"\n");
  }
  QList<QByteArray> statements;
  int failAt = -1;
};

class StatsDialogTask : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    folder = vornaTest::scratchFile("statsdialogtask",
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name())
                 .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    driver.design = std::make_unique<FactorialDesign>();
    driver.design->StatisticsBackend = QStringLiteral("RviaRserve");
    driver.design->DesignFile = path("RDesign.txt");
    driver.logMutex = &logMutex;
    driver.logLines = &logLines;
    driver.rSession = &session;
  }
  QString path(const char* name) const {
    return QString::fromStdString((std::filesystem::path(folder) / name).string());
  }
  std::string history() const { return vornaTest::readBytes(path(".Rhistory").toStdString()); }

  std::string folder;
  QMutex logMutex;
  QStringList logLines;
  RecordingSession session;
  QVornaRThreadDriver driver;
};

const QStringList kCommands{QStringLiteral("GroupingList = c(\"interval\");"),
                            QStringLiteral("SvgFile = \"/study/Gr\u00fcn/RGraph.svg\";"),
                            QStringLiteral("qvorna.anovaplot(DataFr, GroupingList, SvgFile);")};

TEST_F(StatsDialogTask, GraphStatementsGoToHistoryLogAndROneByOne) {
  vornaTest::writeBytes(path(".Rhistory").toStdString(), "earlier;\n");
  QSignalSpy ready(&driver, &QVornaRThreadDriver::statsDialogTaskFinished);
  QSignalSpy log(&driver, &QVornaRThreadDriver::updateLog);
  driver.OnNewStatsDialogTask(kCommands, QStringLiteral("RGraph"));

  EXPECT_EQ(history(), "earlier;\n" + kCommands.join('\n').toStdString() + "\n");
  EXPECT_EQ(logLines, kCommands);
  ASSERT_EQ(log.count(), 1);
  EXPECT_EQ(log.front(), QVariantList({true, false})); // "<" in statements shown as it is
  ASSERT_EQ(session.statements.size(), 3);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(session.statements[k], kCommands[k].toUtf8()) << k; // "ü" as UTF-8
  ASSERT_EQ(ready.count(), 1);
  EXPECT_EQ(ready.front().front().toString(), QStringLiteral("RGraphReady"));
}

TEST_F(StatsDialogTask, AStatementRRefusesEndsTheTaskWithoutReady) {
  session.failAt = 1;
  QSignalSpy ready(&driver, &QVornaRThreadDriver::statsDialogTaskFinished);
  driver.OnNewStatsDialogTask(kCommands, QStringLiteral("RGraph"));
  EXPECT_EQ(session.statements.size(), 2); // the plot call after it is not sent
  EXPECT_EQ(ready.count(), 0);
  EXPECT_EQ(logLines,
            kCommands + QStringList({"error evaluating R-command:" + kCommands[1],
                                     "Error in qvorna.anovaplot(...) : no column \"x\""}));
  // Without a session nothing is sent and the log says so.
  driver.rSession = nullptr;
  logLines.clear();
  driver.OnNewStatsDialogTask(kCommands, QStringLiteral("RGraph"));
  EXPECT_EQ(ready.count(), 0);
  ASSERT_EQ(logLines.size(), 5);
  EXPECT_EQ(logLines[3], "error evaluating R-command:" + kCommands[0]);
}

TEST_F(StatsDialogTask, AnEmptyGraphTaskIsReadyAndWritesNoHistory) {
  QSignalSpy ready(&driver, &QVornaRThreadDriver::statsDialogTaskFinished);
  driver.OnNewStatsDialogTask({}, QStringLiteral("RGraph"));
  EXPECT_EQ(ready.count(), 1);
  EXPECT_TRUE(session.statements.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(path(".Rhistory").toStdString()));
}

TEST_F(StatsDialogTask, OtherBackendsAndTaskTypesDoNothing) {
  const struct {
    const char* backend;
    const char* task;
  } cases[] = {{"RviaRserve", "RPostHoc"}, {"RviaRserve", "rgraph"}, {"RviaRserve ", "RGraph"},
               {"VORNA", "RGraph"},        {"embeddedR", "RGraph"},  {"", "RGraph"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.backend) + "/" + c.task);
    driver.design->StatisticsBackend = QLatin1String(c.backend);
    QSignalSpy ready(&driver, &QVornaRThreadDriver::statsDialogTaskFinished);
    QSignalSpy log(&driver, &QVornaRThreadDriver::updateLog);
    driver.OnNewStatsDialogTask(kCommands, QLatin1String(c.task));
    EXPECT_EQ(ready.count(), 0);
    EXPECT_EQ(log.count(), 0);
  }
  EXPECT_TRUE(session.statements.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(path(".Rhistory").toStdString()));
}

TEST_F(StatsDialogTask, TheHistoryNeverGoesIntoTheDesignFile) {
  // "RDesign.txt" in the name is replaced; a design named otherwise keeps its text and the
  // history goes beside it.
  const struct {
    const char* design;
    const char* history;
  } cases[] = {{"RDesign.txt", ".Rhistory"},
               {"studyRDesign.txt", "study.Rhistory"},
               {"design.vfd", ".Rhistory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.design);
    std::filesystem::remove(path(c.history).toStdString());
    driver.design->DesignFile = path(c.design);
    vornaTest::writeBytes(path(c.design).toStdString(), "[FactorialDesign]\n");
    driver.OnNewStatsDialogTask({QStringLiteral("save.image();")}, QStringLiteral("RGraph"));
    EXPECT_EQ(vornaTest::readBytes(path(c.design).toStdString()), "[FactorialDesign]\n");
    EXPECT_EQ(vornaTest::readBytes(path(c.history).toStdString()), "save.image();\n");
  }
}

} // namespace rthreaddriverstatsdialogtest

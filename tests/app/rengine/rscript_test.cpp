// The single ANOVA's R script: the statements it sends for the design (golden lists on a session
// that answers with canned values and records every request), and on R embedded in this process:
// the command history, R's errors, texts that must reach R unchanged, names that must not.
#include "childrun.h"
#include "rengine/embeddedrsession.h"
#include "statistics/qvornarthreaddriver.h"
#include "statistics/rsession.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <cstdlib>
#include <iostream>
#include <map>

namespace rscripttest {

using QVornaDataProcessing::QVornaRThreadDriver;
using QVornaRServe::RValue;

// Records every request; retrievals answer from `values` (others: an empty value); request
// number failAt (from 0) fails as a lost connection would.
class ScriptedSession : public QVornaRServe::RSession {
public:
  // The request is recorded before the check, so size - 1 is its own number, counted from 0 across
  // statements and retrievals alike. The default failAt of -1 matches no request.
  int evaluateVoid(const QByteArray& statement) override {
    sent << QString::fromUtf8(statement);
    return sent.size() - 1 == failAt ? -7 : 0;
  }
  // Two kinds of answer must be kept apart: a null pointer stands for a lost connection, while an
  // expression without a canned value gives an empty RValue, which is a successful reply. A test
  // therefore needs to fill in just the values its run depends on.
  std::unique_ptr<RValue> evaluate(const QByteArray& expression) override {
    sent << QString::fromUtf8(expression);
    if (sent.size() - 1 == failAt)
      return nullptr;
    const auto it = values.find(expression);
    return std::make_unique<RValue>(it == values.end() ? RValue() : it->second);
  }
  QStringList sent;
  // Keyed by the exact text of the request: "LengthS" answers the retrieval, not the statement
  // that assigns it.
  std::map<QByteArray, RValue> values;
  int failAt = -1;
};

RValue texts(const QList<QByteArray>& list) {
  RValue v;
  v.texts.assign(list.begin(), list.end());
  return v;
}
RValue integer(int i) {
  RValue v;
  v.integers = {i};
  return v;
}

// A driver with its own log and a design whose data file is `dataFile`.
struct ScriptDriver {
  // Sets no session and no factors. A test has to fill in the design and set rSession before it
  // runs the driver.
  ScriptDriver() {
    driver.design = std::make_unique<FactorialDesign>();
    driver.logMutex = &logMutex;
    driver.logLines = &logLines;
    driver.design->DesignFile = QDir(study.path()).filePath(QStringLiteral("RDesign.txt"));
    driver.design->DataFile = QDir(study.path()).filePath(QStringLiteral("RExport.txt"));
  }
  FactorialDesign& design() { return *driver.design; }
  // The history belongs to the design file's folder, not the data file's: the first test moves
  // DataFile elsewhere and still finds its history here. A missing file and an empty one both read
  // as an empty string.
  QString historyFile() const {
    QFile file(QDir(study.path()).filePath(QStringLiteral(".Rhistory")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QTemporaryDir study;
  QVornaRThreadDriver driver;
  QMutex logMutex;
  QStringList logLines;
};

void betweenG(FactorialDesign& d) {
  d.FirstBetweenStatus = true;
  d.FirstBetweenName = QStringLiteral("G");
  d.FirstBetweenNCells = 2;
  d.FirstBetweenGroupNames = QStringList{QStringLiteral("g1"), QStringLiteral("g2")};
  d.NNetBetweenFactors = 1;
}
// Sets the count of within factors to 2 outright instead of adding to it. When combined with
// withinA, the later call decides the count, and a test that needs another number sets it
// afterwards.
void withinIntervalAndSensorGroup(FactorialDesign& d) {
  d.IntervalsStatus = true;
  d.NIntervals = 2;
  d.IntervalLabels = QStringList{QStringLiteral("i1"), QStringLiteral("i2")};
  d.SensorGroupsStatus = true;
  d.NSensorGroups = 2;
  d.SensorGroupLabels = QStringList{QStringLiteral("left"), QStringLiteral("right")};
  d.NNetWithinFactors = 2;
}
// Takes the first labels of three, so levels may be 1 to 3; with 2 the labels are a1 and a2. It
// sets the within count to 1, replacing an earlier value.
void withinA(FactorialDesign& d, int levels) {
  d.FirstCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("A");
  d.FirstCustomWithinNCells = levels;
  d.FirstCustomWithinCellLabels =
      QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}.mid(0, levels);
  d.NNetWithinFactors = 1;
}

// The statements of the whole run of a design with a between factor G and the within factors
// interval and sensorgroup, on both routes, in the order sent.
TEST(AnovaScript, SendsTheStatementsOfTheDesignInOrder) {
  for (const bool ez : {false, true}) {
    SCOPED_TRACE(ez);
    // A new driver for each route also means a new study folder. The history file is appended to,
    // so a shared one would mix the statements of both passes.
    ScriptDriver h;
    betweenG(h.design());
    withinIntervalAndSensorGroup(h.design());
    h.design().RPackage = ez ? QStringLiteral("ez") : QStringLiteral("base(aov)");
    // The doubled slash must be gone from the statements sent. The folder need not exist, since
    // the scripted session opens nothing.
    h.design().DataFile = QStringLiteral("/study//data/RExport.txt");
    ScriptedSession session;
    // The column names decide which factor's labels go with which column number. The last column,
    // dv, holds the measured values and must not be turned into a factor.
    session.values["VariableNames"] =
        texts({"file", "subject", "interval", "sensorgroup", "G", "dv"});
    session.values["NVariableNames"] = integer(6);
    // No strata, so the request for AnovaSummary is the last one and no table is read back.
    session.values["LengthS"] = integer(0);
    h.driver.rSession = &session;
    QString message;
    ASSERT_TRUE(h.driver.runANOVAInR(&message)) << message.toStdString();

    QStringList expected{QStringLiteral("setwd(\"/study/data\");"),
                         QStringLiteral("library(reshape2);")};
    if (ez)
      expected << QStringLiteral("library(ez);");
    // The entries without a semicolon are retrievals; those with one are statements run for their
    // effect.
    expected << QStringLiteral("dataFilePath = \"/study/data/RExport.txt\";")
             << QStringLiteral("Data = read.table(dataFilePath,header=TRUE);")
             << QStringLiteral("DataFr = data.frame(Data);") << QStringLiteral("DataFr")
             << QStringLiteral("Rinteger = dim(DataFr);")
             << QStringLiteral("VariableNames = names(DataFr);")
             << QStringLiteral("NVariableNames = length(VariableNames);")
             << QStringLiteral("VariableNames") << QStringLiteral("NVariableNames");
    // Five of the six columns; the sixth is dv.
    for (int k = 1; k <= 5; ++k)
      expected << QStringLiteral("DataFr[[%1]] = as.factor(DataFr[[%1]]);").arg(k);
    // Labelled after their as.factor: interval (3), sensorgroup (4), G (5).
    expected.insert(expected.indexOf(QStringLiteral("DataFr[[4]] = as.factor(DataFr[[4]]);")),
                    QStringLiteral("DataFr[[3]] = factor(DataFr[[3]], levels= c(\"1\", \"2\"), "
                                   "labels = c(\"i1\", \"i2\"));"));
    // Inserting before the next column's as.factor places the labels directly after their own
    // column's. The order matters in R: as.factor makes the codes 1 and 2 the levels, and factor
    // then gives them their labels. The file and subject columns have no labels and keep their
    // codes.
    expected.insert(expected.indexOf(QStringLiteral("DataFr[[5]] = as.factor(DataFr[[5]]);")),
                    QStringLiteral("DataFr[[4]] = factor(DataFr[[4]], levels= c(\"1\", \"2\"), "
                                   "labels = c(\"left\", \"right\"));"));
    // G is the last factor column, so its labels simply go at the end.
    expected << QStringLiteral("DataFr[[5]] = factor(DataFr[[5]], levels= c(\"1\", \"2\"), "
                               "labels = c(\"g1\", \"g2\"));");
    // Both routes name the sensor group before the interval, although the table's columns run the
    // other way round. The ez route reaches the aov object through AnovaResult$aov, so both leave
    // the same kind of summary in AnovaSummary.
    if (ez)
      expected << QStringLiteral("AnovaResult = ezANOVA( data=DataFr, dv=.(dv), wid=.(subject), "
                                 "return_aov=TRUE , between=.(G), within=.(sensorgroup,interval));")
               << QStringLiteral("AnovaSummary = summary(AnovaResult$aov);");
    else
      expected << QStringLiteral("AnovaResult = aov(dv ~ G*sensorgroup*interval + "
                                 "Error(subject/(sensorgroup*interval)), data = DataFr);")
               << QStringLiteral("AnovaSummary = summary(AnovaResult);");
    // Has to be taken here, before the last four requests are added, because those are not kept.
    // The first filter drops the retrievals, which lack the semicolon; the second drops the
    // statement that stores the dimensions in Rinteger.
    const QStringList kept = expected.filter(QRegularExpression(QStringLiteral(";$")))
                                 .filter(QRegularExpression(QStringLiteral("^(?!Rinteger)")));
    expected << QStringLiteral("LengthS = length(AnovaSummary);") << QStringLiteral("save.image();")
             << QStringLiteral("LengthS") << QStringLiteral("AnovaSummary");
    // Comparing the whole list also proves that nothing was sent beyond it.
    EXPECT_EQ(session.sent, expected);
    // The history: the kept statements, in the order sent, in the log and the history file.
    EXPECT_EQ(h.driver.rCommandHistory, kept);
    EXPECT_EQ(h.logLines, kept);
    // Each statement ends with a newline, the last one too, so that a later run can append without
    // joining two lines.
    EXPECT_EQ(h.historyFile(), kept.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_TRUE(h.driver.anovaResultTables.isEmpty());
  }
}

TEST(AnovaScript, ModelStatementsOfTheDesignsFactors) {
  struct Case {
    const char* what;
    std::function<void(FactorialDesign&)> design;
    const char* package;
    const char* model;
  };
  // An empty package name takes the aov route, as the "within only" case shows. Between factors
  // come first in the formula, and the Error term is there only when the design has within
  // factors.
  const Case cases[] = {
      {"between only", betweenG, "base(aov)", "AnovaResult = aov(dv ~ G, data = DataFr);"},
      {"between only, ez", betweenG, "ez",
       "AnovaResult = ezANOVA( data=DataFr, dv=.(dv), wid=.(subject), return_aov=TRUE , "
       "between=.(G));"},
      {"within only", [](FactorialDesign& d) { withinA(d, 3); }, "",
       "AnovaResult = aov(dv ~ A + Error(subject/(A)), data = DataFr);"},
      {"within only, ez", [](FactorialDesign& d) { withinA(d, 3); }, "ez",
       "AnovaResult = ezANOVA( data=DataFr, dv=.(dv), wid=.(subject), return_aov=TRUE , "
       "within=.(A));"},
      {"within in list order",
       [](FactorialDesign& d) {
         withinA(d, 3);
         withinIntervalAndSensorGroup(d);
         // The two helpers each wrote their own count, 1 and then 2; the design has three within
         // factors.
         d.NNetWithinFactors = 3;
       },
       "base(aov)",
       "AnovaResult = aov(dv ~ sensorgroup*interval*A + Error(subject/(sensorgroup*interval*A)), "
       "data = DataFr);"},
      {"every sensor and time point: no interval, no sensor group",
       [](FactorialDesign& d) {
         withinIntervalAndSensorGroup(d);
         // Called after withinIntervalAndSensorGroup so that the within count ends at 1: with
         // every sensor and time point, A is the one within factor left in the model.
         withinA(d, 3);
         betweenG(d);
         d.AllSensorsAndTimePointsStatus = true;
       },
       "base(aov)", "AnovaResult = aov(dv ~ G*A + Error(subject/(A)), data = DataFr);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptDriver h;
    c.design(h.design());
    h.design().RPackage = QLatin1String(c.package);
    ScriptedSession session;
    // With no columns there are no factor statements, which keeps these runs down to the model
    // itself.
    session.values["NVariableNames"] = integer(0);
    h.driver.rSession = &session;
    QString message;
    ASSERT_TRUE(h.driver.runANOVAInR(&message)) << message.toStdString();
    // The filter matches the assignment alone. The summary statement also mentions AnovaResult,
    // but without the equals sign after it.
    EXPECT_EQ(session.sent.filter(QStringLiteral("AnovaResult = ")),
              QStringList{QLatin1String(c.model)});
    EXPECT_EQ(session.sent.contains(QStringLiteral("library(ez);")),
              QLatin1String(c.package) == QLatin1String("ez"));
  }
}

RValue reals(const std::vector<double>& list) {
  RValue v;
  v.reals = list;
  return v;
}

// The read-back of two strata: per stratum its statements and retrievals, one table each with
// the residual row as the error terms, and the workspace saved once after the last stratum (the
// save before the read-back stays); strata of only a residual row add no table and no save.
TEST(AnovaScript, ReadsEveryStratumThenSavesTheWorkspaceOnce) {
  // Three rows are two effects and the residuals; one row is a stratum holding the residuals
  // alone.
  for (const int rows : {3, 1}) {
    SCOPED_TRACE(rows);
    ScriptDriver h;
    betweenG(h.design());
    withinA(h.design(), 3);
    ScriptedSession session;
    session.values["NVariableNames"] = integer(0);
    session.values["LengthS"] = integer(2);
    session.values["NEffects"] = integer(rows);
    // The first name carries padding as R prints it, and the interaction uses R's colon in the
    // model's order. The tables must show them as "A" and "A x G".
    session.values["RowNames"] = texts({"A  ", "G:A", "Residuals"});
    // The numbers fit together as in a real table. Mean squares are 6/2 = 3, 4/2 = 2 and 18/36 =
    // 0.5, and the F values are 3/0.5 = 6 and 2/0.5 = 4.
    session.values["Df"] = reals({2, 2, 36});
    session.values["SumSquare"] = reals({6, 4, 18});
    session.values["MeanSquare"] = reals({3, 2, 0.5});
    // The residual row has no F or p of its own. One list stops after the two effects and the
    // other carries a third number, and neither may change the tables.
    session.values["FValue"] = reals({6, 4});
    session.values["PValue"] = reals({0.01, 0.03, 0.0});
    h.driver.rSession = &session;
    QString message;
    ASSERT_TRUE(h.driver.runANOVAInR(&message)) << message.toStdString();

    // indexOf compares whole entries, so it finds the bare retrieval and not a statement
    // containing the name. The read-back starts right after it. If the retrieval were absent, -1 +
    // 1 would give 0, which the next check rejects.
    const qsizetype start = session.sent.indexOf(QStringLiteral("AnovaSummary")) + 1;
    ASSERT_GT(start, 0);
    QStringList expected;
    for (int s = 1; s <= 2; ++s) {
      const QString table = QStringLiteral("AnovaSummary[[%1]][[1]]").arg(s);
      expected << QStringLiteral("NEffects = dim(%1);").arg(table) << QStringLiteral("NEffects");
      // A stratum without effects is asked for its size and then left, with no further request.
      if (rows <= 1)
        continue;
      // This statement is sent without a semicolon, unlike its neighbours. The values are then
      // fetched in another order than they were assigned, with Df after the mean squares, and
      // Names is assigned but not fetched.
      expected << QStringLiteral("v = %1").arg(table) << QStringLiteral("RowNames = row.names(v);")
               << QStringLiteral("Names = names(v);") << QStringLiteral("Df = v[[1]];")
               << QStringLiteral("SumSquare = v[[2]];") << QStringLiteral("MeanSquare = v[[3]];")
               << QStringLiteral("FValue = v[[4]];") << QStringLiteral("PValue = v[[5]];")
               << QStringLiteral("RowNames") << QStringLiteral("SumSquare")
               << QStringLiteral("MeanSquare") << QStringLiteral("Df") << QStringLiteral("FValue")
               << QStringLiteral("PValue");
    }
    if (rows > 1)
      expected << QStringLiteral("save.image();");
    EXPECT_EQ(session.sent.mid(start), expected);
    // One save comes before the read-back in both cases; the second depends on a table having been
    // read.
    EXPECT_EQ(session.sent.count(QStringLiteral("save.image();")), rows > 1 ? 2 : 1);

    ASSERT_EQ(h.driver.anovaResultTables.size(), rows > 1 ? 2 : 0);
    for (const QVornaDataProcessing::AnovaResultTable& t : h.driver.anovaResultTables) {
      // Both strata get the same canned answers, so both tables must be equal.
      EXPECT_EQ(t.names, (std::vector<QByteArray>{"A", "A x G"}));
      EXPECT_EQ(t.df, (std::vector<double>{2, 2}));
      EXPECT_EQ(t.ss, (std::vector<double>{6, 4}));
      EXPECT_EQ(t.ms, (std::vector<double>{3, 2}));
      EXPECT_EQ(t.f, (std::vector<double>{6, 4}));
      EXPECT_EQ(t.p, (std::vector<double>{0.01, 0.03}));
      // The residual row is repeated for each effect: one entry per effect, so that all lists of a
      // table share one index.
      EXPECT_EQ(t.errorDf, (std::vector<double>{36, 36}));
      EXPECT_EQ(t.errorSs, (std::vector<double>{18, 18}));
      EXPECT_EQ(t.errorMs, (std::vector<double>{0.5, 0.5}));
    }
  }
}

// A factor of one level keeps its codes; a table of one column gets no factor statements;
// with every sensor and time point the interval column is still labelled.
TEST(AnovaScript, FactorStatementsFollowTheColumnsAndTheirLevelCounts) {
  struct Case {
    const char* what;
    int nColumns;
    bool allPoints;
    int aLevels;
    QStringList factorStatements;
  };
  const QString asFactor = QStringLiteral("DataFr[[%1]] = as.factor(DataFr[[%1]]);");
  // The interval is the first column of this test's table, hence the index 1.
  const QString interval = QStringLiteral(
      "DataFr[[1]] = factor(DataFr[[1]], levels= c(\"1\", \"2\"), labels = c(\"i1\", \"i2\"));");
  // With three columns the first two are factors and dv is left alone; with one column there is
  // nothing before dv. The one-level case has as.factor for column 2 but no labels after it.
  const Case cases[] = {
      {"one level", 3, false, 1, {asFactor.arg(1), interval, asFactor.arg(2)}},
      {"one column", 1, false, 3, {}},
      {"every point",
       3,
       true,
       3,
       {asFactor.arg(1), interval, asFactor.arg(2),
        QStringLiteral("DataFr[[2]] = factor(DataFr[[2]], levels= c(\"1\", \"2\", \"3\"), labels "
                       "= c(\"a1\", \"a2\", \"a3\"));")}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptDriver h;
    withinA(h.design(), c.aLevels);
    withinIntervalAndSensorGroup(h.design());
    // Replaces the 2 that withinIntervalAndSensorGroup has just written.
    h.design().NNetWithinFactors = 1;
    h.design().AllSensorsAndTimePointsStatus = c.allPoints;
    ScriptedSession session;
    session.values["VariableNames"] =
        texts(QList<QByteArray>{"interval", "A", "dv"}.mid(c.nColumns == 1 ? 2 : 0));
    session.values["NVariableNames"] = integer(c.nColumns);
    h.driver.rSession = &session;
    QString message;
    ASSERT_TRUE(h.driver.runANOVAInR(&message)) << message.toStdString();
    // The double bracket picks out the statements on single columns and leaves out the one that
    // creates DataFr.
    EXPECT_EQ(session.sent.filter(QStringLiteral("DataFr[[")), c.factorStatements);
  }
}

TEST(AnovaScript, ALostStatementOrValueEndsTheRunWithItsText) {
  struct Case {
    int failAt;
    const char* message;
  };
  // failAt counts requests from 0: setwd is 0, the DataFr retrieval 5, the dim statement 6,
  // VariableNames 9 and NVariableNames 10. The column count comes back empty here, so no factor
  // statements follow: the model is 11, its summary 12, the length 13, the save 14 and the LengthS
  // retrieval 15. Adding a statement to the script shifts these numbers.
  const Case cases[] = {{0, "error evaluating R-command:setwd(\"%1\");"},
                        {5, "error retrieving  \"DataFr\" variable."},
                        {6, "error retrieving  \"DataFrDim\" variable."},
                        {9, "error retrieving  \"VariableNames\" variable."},
                        {10, "error retrieving  \"NVariableNames\" variable."},
                        {15, "error retrieving  \"LengthS\" variable."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failAt);
    ScriptDriver h;
    betweenG(h.design());
    ScriptedSession session;
    session.failAt = c.failAt;
    h.driver.rSession = &session;
    QString message;
    EXPECT_FALSE(h.driver.runANOVAInR(&message));
    QString expected = QString::fromLatin1(c.message);
    // Only the first message has the placeholder; the others pass through unchanged.
    expected.replace(QStringLiteral("%1"), QDir::cleanPath(h.study.path()));
    EXPECT_EQ(message, expected);
    EXPECT_EQ(session.sent.size(), c.failAt + 1); // nothing after the failure
    // The history is written only once the script has gone through.
    EXPECT_EQ(h.historyFile().isEmpty(), c.failAt < 15);
  }
}

// Names go into the model as names: one that R would read as code is refused before anything
// is sent.
TEST(AnovaScript, FactorNamesThatAreNoRNamesAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    bool accepted;
  };
  // An R name starts with a letter, or with a dot not followed by a digit, and goes on with
  // letters, digits, dots and underscores. That rules out 2x, _x and .2x; "if" and "NA" have the
  // right form but are reserved words.
  const Case cases[] = {{"a;b", false}, {"x)+system(\"id\")", false},
                        {"2x", false},  {"_x", false},
                        {".2x", false}, {"a b", false},
                        {"if", false},  {"NA", false},
                        {"", false},    {"G", true},
                        {".x", true},   {"A_1.b", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Between and within names enter the formula by different fields, so each is tried in turn.
    for (const bool between : {true, false}) {
      ScriptDriver h;
      if (between) {
        betweenG(h.design());
        h.design().FirstBetweenName = QString::fromUtf8(c.name);
      } else {
        withinA(h.design(), 2);
        h.design().FirstCustomWithinName = QString::fromUtf8(c.name);
      }
      // No canned values are needed: an accepted name runs through on empty answers.
      ScriptedSession session;
      h.driver.rSession = &session;
      QString message;
      EXPECT_EQ(h.driver.runANOVAInR(&message), c.accepted) << message.toStdString();
      EXPECT_EQ(session.sent.isEmpty(), !c.accepted);
      if (!c.accepted) {
        // The message quotes the refused name, so the user can tell which factor to rename. An
        // empty name shows as a pair of quotes.
        EXPECT_TRUE(message.contains(QLatin1Char('"') + QString::fromUtf8(c.name) + '"'))
            << message.toStdString();
      }
    }
  }
}

// R embedded in this process from here on.

QString writeDataTable(const QString& folder, const QString& name) {
  // The folder has to exist already, as QFile::copy creates none.
  QFile::copy(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/mixed_RExport.txt"),
              QDir(folder).filePath(name));
  return QDir(folder).filePath(name);
}

// The order of the two calls does not matter, since they set separate counts.
void mixedDesign(FactorialDesign& d) {
  withinA(d, 3);
  betweenG(d);
  d.RPackage = QStringLiteral("base(aov)");
}

TEST(AnovaScriptInR, TheHistoryHoldsTheKeptStatementsOfTheRun) {
  QVornaREngine::EmbeddedRSession r;
  ScriptDriver h;
  mixedDesign(h.design());
  h.design().DataFile = writeDataTable(h.study.path(), QStringLiteral("RExport.txt"));
  h.driver.rSession = &r;
  QString message;
  ASSERT_TRUE(h.driver.runANOVAInR(&message)) << message.toStdString();
  // The script sends cleaned paths, so the expected texts are built from the cleaned folder.
  const QString folder = QDir::cleanPath(h.study.path());
  QStringList expected{QStringLiteral("setwd(\"%1\");").arg(folder),
                       QStringLiteral("library(reshape2);"),
                       QStringLiteral("dataFilePath = \"%1/RExport.txt\";").arg(folder),
                       QStringLiteral("Data = read.table(dataFilePath,header=TRUE);"),
                       QStringLiteral("DataFr = data.frame(Data);"),
                       QStringLiteral("VariableNames = names(DataFr);"),
                       QStringLiteral("NVariableNames = length(VariableNames);")};
  // In the fixture's table the six columns before dv are factors, with A in column 5 and G in
  // column 6.
  for (int k = 1; k <= 6; ++k)
    expected << QStringLiteral("DataFr[[%1]] = as.factor(DataFr[[%1]]);").arg(k);
  // size() - 1 is the position of column 6's as.factor, so the labels of column 5 land between the
  // two.
  expected.insert(expected.size() - 1,
                  QStringLiteral("DataFr[[5]] = factor(DataFr[[5]], levels= c(\"1\", \"2\", "
                                 "\"3\"), labels = c(\"a1\", \"a2\", \"a3\"));"));
  expected << QStringLiteral("DataFr[[6]] = factor(DataFr[[6]], levels= c(\"1\", \"2\"), labels "
                             "= c(\"g1\", \"g2\"));")
           << QStringLiteral("AnovaResult = aov(dv ~ G*A + Error(subject/(A)), data = DataFr);")
           << QStringLiteral("AnovaSummary = summary(AnovaResult);");
  // The dim statement, the length of the summary and the workspace save are sent to R but appear
  // in neither the log nor the history.
  EXPECT_EQ(h.logLines, expected);
  EXPECT_EQ(h.historyFile(), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
  // R's workspace image went into the data folder.
  EXPECT_TRUE(QFile::exists(QDir(h.study.path()).filePath(QStringLiteral(".RData"))));
  // A second run appends.
  ASSERT_TRUE(h.driver.runANOVAInR(&message)) << message.toStdString();
  // The second run uses the same session, where the first run's variables still exist, and must
  // send the same statements again.
  EXPECT_EQ(h.historyFile(), (expected + expected).join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// R's own errors end the run at the failing statement, which the log names with R's text.
TEST(AnovaScriptInR, AnErrorInRNamesTheStatementAndRsMessage) {
  QVornaREngine::EmbeddedRSession r;
  ScriptDriver h;
  mixedDesign(h.design());
  // setwd is the first statement and fails on the missing folder, so R gets no further.
  h.design().DataFile = QStringLiteral("/no/such/folder/RExport.txt");
  h.driver.rSession = &r;
  QString message;
  EXPECT_FALSE(h.driver.runANOVAInR(&message));
  // The message the caller logs and shows carries R's text; the run itself logs nothing twice.
  EXPECT_TRUE(message.startsWith(
      QStringLiteral("error evaluating R-command:setwd(\"/no/such/folder\"); - Error in setwd(")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("cannot change working directory")));
  // A statement that failed is not kept either: both the log and the history stay empty.
  EXPECT_TRUE(h.logLines.isEmpty()) << h.logLines.join('\n').toStdString();
  EXPECT_TRUE(h.historyFile().isEmpty());
}

// A folder outside Latin-1 and a label with quotes and a backslash arrive as they are.
TEST(AnovaScriptInR, PathsAndLabelsReachRUnchanged) {
  QVornaREngine::EmbeddedRSession r;
  ScriptDriver h;
  mixedDesign(h.design());
  // The name has a space, an umlaut that Latin-1 contains and a Greek letter that it does not, so
  // a conversion through Latin-1 would lose the last.
  const QString folder = QDir(h.study.path()).filePath(QStringLiteral("st\u00fcdy \u03b1"));
  ASSERT_TRUE(QDir().mkpath(folder));
  h.design().DataFile = writeDataTable(folder, QStringLiteral("RExport.txt"));
  // In the label the backslash and the n are two separate characters. Sent without escaping, R
  // would read them as a line break, and the quotes would end the string early.
  const QString label = QStringLiteral("say \"hi\" \\n");
  h.design().FirstCustomWithinCellLabels[1] = label;
  h.driver.rSession = &r;
  QString message;
  ASSERT_TRUE(h.driver.runANOVAInR(&message)) << message.toStdString();
  // Asks R for the variable the script assigned, so the check covers the whole way there and back,
  // not just the text sent.
  const auto path = r.evaluate("dataFilePath");
  ASSERT_TRUE(path);
  EXPECT_EQ(QString::fromUtf8(path->textAt(0)), QDir::cleanPath(h.design().DataFile));
  const auto working = r.evaluate("getwd()");
  ASSERT_TRUE(working);
  EXPECT_EQ(QString::fromUtf8(working->textAt(0)), QDir::cleanPath(folder));
  const auto levels = r.evaluate("levels(DataFr$A)");
  ASSERT_TRUE(levels);
  // The levels keep the order of the codes 1, 2, 3, so the changed label must be the second of
  // three.
  ASSERT_EQ(levels->texts.size(), 3U);
  EXPECT_EQ(QString::fromUtf8(levels->texts[1]), label);
}

} // namespace rscripttest

// R's session folder (an Rtmp… folder in TMPDIR) goes with the process that embedded R: a child
// run of this program names the folder its R took and exits; the folder is gone, not left behind
// once for every run.
TEST(AnovaScriptInR, RsSessionFolderGoesWithTheProcess) {
  // The same test plays both parts: with the variable set it is the child, which reports its
  // folder and returns before the code that starts a child. Without that return, each child would
  // start another.
  if (std::getenv("VORNA_TEST_R_SESSION_FOLDER")) {
    QVornaREngine::EmbeddedRSession r;
    const auto folder = r.evaluate("tempdir()");
    ASSERT_TRUE(folder && folder->texts.size() == 1);
    // This line is how the parent learns the folder, so its wording must match the pattern the
    // parent searches for.
    std::cout << "R session folder: " << folder->texts.front().constData() << "\n";
    EXPECT_TRUE(QDir(QString::fromUtf8(folder->texts.front())).exists());
    return;
  }
  // applicationDirPath below needs an application object to exist.
  vornaTest::application();
  // The runs before this one set R's working folder into study folders gone since; the child
  // starts in one that exists.
  ASSERT_TRUE(QDir::setCurrent(QCoreApplication::applicationDirPath()));
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // R creates its session folder under TMPDIR. Pointing that at a folder of this test's own keeps
  // other R processes out of the check.
  const vornaTest::ChildRun run = vornaTest::runTestsAsChild(
      QStringLiteral("AnovaScriptInR.RsSessionFolderGoesWithTheProcess"),
      {{QStringLiteral("TMPDIR"), tmp.path()},
       {QStringLiteral("VORNA_TEST_R_SESSION_FOLDER"), QStringLiteral("1")}});
  // Asks for one passed test by number, because a filter that matches nothing also ends without a
  // failure.
  vornaTest::expectChildPassed(run, "[  PASSED  ] 1 test");
  // The path is taken up to the first white space, so the temporary folder's path must not contain
  // any.
  const QRegularExpressionMatch named =
      QRegularExpression(QStringLiteral("R session folder: (\\S+)")).match(run.output);
  ASSERT_TRUE(named.hasMatch()) << run.output.toStdString();
  // Shows that the child really used the given folder; otherwise the search for leftovers below
  // would prove nothing.
  EXPECT_TRUE(named.captured(1).startsWith(tmp.path())) << named.captured(1).toStdString();
  // The child saw this folder exist while it ran, so its absence now means it was removed and not
  // that it was never made.
  EXPECT_FALSE(QDir(named.captured(1)).exists()) << named.captured(1).toStdString();
  // Also catches a session folder other than the one the child named.
  EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("Rtmp*")}, QDir::Dirs).isEmpty());
}

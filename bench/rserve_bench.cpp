// The Rserve client on a real Rserve this program starts (on a free port, ended at exit):
//  - round trip of one statement (evaluateVoid("1")), target under 0.2 ms;
//  - rnorm(1e6) fetched and decoded (evaluate of a variable holding it), target under 5 ms, and
//    the decoding of its answer alone, and the same as the session value the scripts read;
//  - the program's ANOVA script (runANOVAInR) for a 2 (between) x 3 x 4 (within) design of 40
//    subjects, on a fresh connection as each request has it, from connect to the filled tables,
//    target under 0.3 s; the time per kind of statement; the same design on a session that has its
//    packages loaded; the fresh connection to a server that loads the packages as it starts;
//    beside Rscript running the kept statements and the read-back in a fresh R
//    (start included).
// Figures are medians of several runs after one unmeasured run.
#include "rserveserver.h"
#include "statistics/anovaresulttable.h"
#include "statistics/qvornarthreaddriver.h"
#include "statistics/rserve/rconnection.h"
#include "statistics/rserve/rservesession.h"
#include "statistics/rsession.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using namespace QVornaRServe;
using QVornaDataProcessing::AnovaResultTable;
using QVornaDataProcessing::QVornaRThreadDriver;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// file subject A B G dv: 40 subjects (G: 20 each), every subject in the 3 x 4 within cells.
void writeTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return;
  QTextStream out(&file);
  out << "file\tsubject\tA\tB\tG\tdv\n";
  unsigned state = 2094;
  for (int s = 1; s <= 40; ++s)
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 4; ++b) {
        state = state * 1103515245u + 12345u;
        const double noise = double(state >> 8 & 0xFFFF) / 65536.0;
        const int g = s <= 20 ? 1 : 2;
        out << "s" << s << ".avg\t" << s << '\t' << a << '\t' << b << '\t' << g << '\t'
            << 0.4 * a - 0.2 * b + 0.3 * g + noise << '\n';
      }
}

// The design of the table: between G (g1, g2), within A (a1..a3) and B (b1..b4).
void describe(FactorialDesign& d, const QString& folder) {
  d.StatisticsBackend = QStringLiteral("RviaRserve");
  d.RPackage = QStringLiteral("base(aov)");
  d.DesignFile = folder + QStringLiteral("/RDesign.txt");
  d.DataFile = folder + QStringLiteral("/RExport.txt");
  d.FirstBetweenStatus = true;
  d.FirstBetweenName = QStringLiteral("G");
  d.FirstBetweenNCells = 2;
  d.FirstBetweenGroupNames = QStringList{QStringLiteral("g1"), QStringLiteral("g2")};
  d.NNetBetweenFactors = 1;
  d.FirstCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("A");
  d.FirstCustomWithinNCells = 3;
  d.FirstCustomWithinCellLabels =
      QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")};
  d.SecondCustomWithinStatus = true;
  d.SecondCustomWithinName = QStringLiteral("B");
  d.SecondCustomWithinNCells = 4;
  d.SecondCustomWithinCellLabels = QStringList{QStringLiteral("b1"), QStringLiteral("b2"),
                                               QStringLiteral("b3"), QStringLiteral("b4")};
  d.NNetWithinFactors = 2;
}

// Forwards to the Rserve session and adds up the milliseconds of every request by its text.
class TimedSession : public RSession {
public:
  explicit TimedSession(RSession* session) : inner(session) {}
  int evaluateVoid(const QByteArray& statement) override {
    QElapsedTimer timer;
    timer.start();
    const int status = inner->evaluateVoid(statement);
    spent[statement] += double(timer.nsecsElapsed()) / 1e6;
    return status;
  }
  std::unique_ptr<RValue> evaluate(const QByteArray& expression) override {
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<RValue> value = inner->evaluate(expression);
    spent[expression] += double(timer.nsecsElapsed()) / 1e6;
    return value;
  }
  QString lastErrorMessage() override { return inner->lastErrorMessage(); }
  RSession* inner;
  std::map<QByteArray, double> spent;
};

// The kind of a request, for the shares: the package load, the workspace saves, the model, the
// table read, and everything else.
QByteArray kindOf(const QByteArray& text) {
  if (text.startsWith("library("))
    return "library(...)";
  if (text == "save.image();")
    return "save.image()";
  if (text.startsWith("AnovaResult = "))
    return "the model (aov)";
  if (text.startsWith("Data = read.table"))
    return "read.table";
  if (text.startsWith("DataFr[["))
    return "factor conversions";
  return "the other requests";
}

// One design on the connection: the program's script from its first statement to the filled
// tables. The milliseconds, or -1 when it failed; the effect rows read go to *rows.
double runDesign(Rconnection& connection, FactorialDesign& design,
                 std::map<QByteArray, double>* kinds, int* rows) {
  QVornaRThreadDriver driver;
  QMutex logMutex;
  QStringList logLines;
  driver.logMutex = &logMutex;
  driver.logLines = &logLines;
  driver.design = std::make_unique<FactorialDesign>(design);
  RserveSession rserve(&connection);
  TimedSession session(&rserve);
  driver.rSession = &session;
  QString message;
  QElapsedTimer timer;
  timer.start();
  if (!driver.runANOVAInR(&message)) {
    std::printf("the design failed in R: %s\n", qPrintable(message));
    return -1;
  }
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  *rows = 0;
  for (const AnovaResultTable& table : driver.anovaResultTables)
    *rows += int(table.names.size());
  for (const auto& [text, spent] : session.spent)
    (*kinds)[kindOf(text)] += spent;
  return ms;
}

// Six designs, each on a fresh connection to the server at the port as each request has it (the
// first unmeasured): the milliseconds from connect to the filled tables, the time per kind of
// request, and a second design on the same session. False when a design failed.
struct FreshRuns {
  std::vector<double> designs, again;
  std::map<QByteArray, std::vector<double>> kinds;
  int rows = 0;
};
bool runFresh(int port, FactorialDesign& design, FreshRuns* out) {
  for (int run = 0; run < 6; ++run) {
    QElapsedTimer connecting;
    connecting.start();
    Rconnection connection("127.0.0.1", port);
    if (connection.connect() != 0) {
      std::printf("no connection to Rserve on port %d\n", port);
      return false;
    }
    const double connectMs = double(connecting.nsecsElapsed()) / 1e6;
    std::map<QByteArray, double> spent, spentAgain;
    int rowsAgain = 0;
    const double ms = runDesign(connection, design, &spent, &out->rows);
    const double second = runDesign(connection, design, &spentAgain, &rowsAgain);
    if (ms < 0 || second < 0)
      return false;
    if (run > 0) {
      out->designs.push_back(ms + connectMs);
      out->again.push_back(second);
      for (const auto& [kind, value] : spent)
        out->kinds[kind].push_back(value);
    }
  }
  return true;
}

// The same statements as one R script for Rscript: the program's command history, then the
// read-back of the tables with the one workspace save at its end.
QString rScript(const QStringList& history) {
  QString out = history.join(QLatin1Char('\n')) + QLatin1Char('\n');
  out += QStringLiteral(
      "LengthS = length(AnovaSummary); save.image()\n"
      "rows <- 0\n"
      "for (s in seq_len(LengthS)) {\n"
      "  t <- if (LengthS == 1) AnovaSummary[[1]] else AnovaSummary[[s]][[1]]\n"
      "  if (nrow(t) <= 1 && LengthS != 1) next\n"
      "  v = t; RowNames = row.names(v); Names = names(v); Df = v[[1]]; SumSquare = v[[2]];\n"
      "  MeanSquare = v[[3]]; FValue = v[[4]]; PValue = v[[5]]\n"
      "  rows <- rows + length(PValue) - 1\n"
      "}\n"
      "save.image()\n"
      "cat('rows', rows, '\\n')\n");
  return out;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vornaTest::RserveServer server;
  QString error;
  if (!server.start(&error)) {
    std::printf("Rserve did not start: %s\n", qPrintable(error));
    return 0;
  }
  {
    Rconnection connection("127.0.0.1", server.port());
    if (connection.connect() != 0) {
      std::printf("no connection to Rserve\n");
      return 0;
    }
    const int statements = 5000;
    std::vector<double> roundTrips;
    for (int run = 0; run < 6; ++run) {
      QElapsedTimer timer;
      timer.start();
      for (int k = 0; k < statements; ++k)
        connection.evaluateVoid("1");
      roundTrips.push_back(double(timer.nsecsElapsed()) / 1e6 / statements);
    }
    roundTrips.erase(roundTrips.begin());
    std::printf("round trip: %.4f ms per statement (target < 0.2 ms)\n", median(roundTrips));

    connection.evaluateVoid("x <- rnorm(1e6)");
    std::vector<double> fetches, decodes, reads;
    for (int run = 0; run < 11; ++run) {
      QElapsedTimer timer;
      timer.start();
      const std::unique_ptr<Rexp> x = connection.evaluate("x");
      const double fetch = double(timer.nsecsElapsed()) / 1e6;
      if (!x || x->contentLength() != 1000000u) {
        std::printf("rnorm(1e6) did not come back\n");
        return 0;
      }
      timer.restart();
      bool malformed = false;
      const std::unique_ptr<Rexp> again =
          decodeValue(x->headerPos, x->next, x->message, &malformed);
      const double decode = double(timer.nsecsElapsed()) / 1e6;
      timer.restart();
      double sum = 0;
      const auto& reals = static_cast<const Rdouble&>(*again);
      const std::uint32_t n = reals.contentLength();
      for (std::uint32_t i = 0; i < n; ++i)
        sum += reals.realAt(i);
      const double read = double(timer.nsecsElapsed()) / 1e6;
      if (run > 0) {
        fetches.push_back(fetch);
        decodes.push_back(decode);
        reads.push_back(read);
      }
      if (sum == 12345.678)
        std::printf(" ");
    }
    std::printf("rnorm(1e6): %.3f ms fetched and decoded (target < 5 ms); of that the decoding "
                "%.4f ms; reading every element %.3f ms\n",
                median(fetches), median(decodes), median(reads));
    // The program's scripts read values through their session, which copies them out.
    RserveSession session(&connection);
    std::vector<double> values;
    for (int run = 0; run < 11; ++run) {
      QElapsedTimer timer;
      timer.start();
      const std::unique_ptr<RValue> x = session.evaluate("x");
      if (run > 0)
        values.push_back(double(timer.nsecsElapsed()) / 1e6);
      if (!x || x->reals.size() != 1000000u) {
        std::printf("rnorm(1e6) did not come back as a session value\n");
        return 0;
      }
    }
    std::printf("rnorm(1e6) as a session value (fetched, decoded, copied out): %.3f ms\n",
                median(values));
  }

  QTemporaryDir folder;
  const QString dir = QDir::cleanPath(folder.path());
  writeTable(dir + QStringLiteral("/RExport.txt"));
  FactorialDesign design;
  describe(design, dir);
  // Each request of the program is a fresh connection, and a forked Rserve gives each a fresh
  // R: the package load is part of every design there. A server session that has the packages
  // loaded already (a second design on the same connection) shows the script without it.
  FreshRuns plain;
  if (!runFresh(server.port(), design, &plain))
    return 0;
  std::printf("anova design 2 x 3 x 4, 40 subjects, %d rows; ms per design over Rserve: %.1f "
              "(target < 300 ms)\n",
              plain.rows, median(plain.designs));
  std::printf("anova design on a session with its packages loaded: %.1f ms per design\n",
              median(plain.again));
  std::printf("  where the time of a design goes (medians, ms and share):\n");
  for (const auto& [kind, values] : plain.kinds)
    std::printf("    %-22s %8.1f  %5.1f %%\n", kind.constData(), median(values),
                100.0 * median(values) / median(plain.designs));

  // A server that loads the script's package once, as it starts (its configuration's "eval"),
  // forks every connection from an R that has it: the fresh connection without the package load.
  {
    vornaTest::RserveServer preloading;
    FreshRuns preloaded;
    if (!preloading.setConfiguration("eval library(reshape2)\n") || !preloading.start(&error))
      std::printf("the preloading Rserve did not start: %s\n", qPrintable(error));
    else if (!runFresh(preloading.port(), design, &preloaded) || preloaded.rows != plain.rows)
      return 0;
    else
      std::printf("anova design on a fresh connection to a server that preloads its packages: "
                  "%.1f ms per design\n",
                  median(preloaded.designs));
  }

  // The peer runs the statements the program kept as its history.
  QStringList history;
  {
    QVornaRThreadDriver driver;
    QMutex logMutex;
    QStringList logLines;
    driver.logMutex = &logMutex;
    driver.logLines = &logLines;
    driver.design = std::make_unique<FactorialDesign>(design);
    Rconnection connection("127.0.0.1", server.port());
    RserveSession session(&connection);
    driver.rSession = &session;
    QString message;
    if (connection.connect() != 0 || !driver.runANOVAInR(&message))
      return 0;
    history = driver.rCommandHistory;
  }
  const QString scriptPath = dir + QStringLiteral("/design.R");
  {
    QFile script(scriptPath);
    if (script.open(QIODevice::WriteOnly | QIODevice::Text))
      script.write(rScript(history).toUtf8());
  }
  std::vector<double> rscripts;
  for (int run = 0; run < 4; ++run) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("Rscript"), {QStringLiteral("--vanilla"), scriptPath});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
      std::printf("Rscript failed: %s\n", process.readAllStandardError().constData());
      return 0;
    }
    if (run > 0)
      rscripts.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::printf("Rscript ms per design, the same statements, start included: %.1f\n",
              median(rscripts));
  return 0;
}

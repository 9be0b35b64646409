// The Rserve client on a real Rserve this program starts (on a free port, ended at exit):
//  - round trip of one statement (evaluateVoid("1")), target under 0.2 ms;
//  - rnorm(1e6) fetched and decoded (evaluate of a variable holding it), target under 5 ms, and
//    the decoding of its answer alone;
//  - a 2 (between) x 3 x 4 (within) design of 40 subjects: the ANOVA script's fixed statements
//    (working folder, packages, the table read, factor conversions, aov with Error strata, the
//    summary and the per-stratum retrievals) from connect to filled tables, target under 0.3 s,
//    beside Rscript running the same statements in a fresh R (start included).
// Figures are medians of several runs after one unmeasured run.
#include "rserveserver.h"
#include "statistics/rserve/rconnection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace QVornaRServe;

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

struct Step {
  QByteArray text;
  bool retrieve;
};

// The script's statements up to the summary, in the order it sends them.
std::vector<Step> scriptSteps(const QString& folder, const QString& table) {
  std::vector<Step> steps = {{"setwd(\"" + folder.toUtf8() + "\");", false},
                             {"library(reshape2);", false},
                             {"dataFilePath = \"" + table.toUtf8() + "\";", false},
                             {"Data = read.table(dataFilePath,header=TRUE);", false},
                             {"DataFr = data.frame(Data);", false},
                             {"DataFr", true},
                             {"Rinteger = dim(DataFr);", true},
                             {"VariableNames = names(DataFr);", false},
                             {"NVariableNames = length(VariableNames);", false},
                             {"VariableNames", true},
                             {"NVariableNames", true}};
  const char* factors[] = {nullptr, nullptr, "c(\"a1\", \"a2\", \"a3\")",
                           "c(\"b1\", \"b2\", \"b3\", \"b4\")", "c(\"g1\", \"g2\")"};
  const char* levels[] = {nullptr, nullptr, "c(\"1\", \"2\", \"3\")",
                          "c(\"1\", \"2\", \"3\", \"4\")", "c(\"1\", \"2\")"};
  for (int k = 1; k <= 5; ++k) {
    const QByteArray column = "DataFr[[" + QByteArray::number(k) + "]]";
    steps.push_back({column + " = as.factor(" + column + ");", false});
    if (factors[k - 1])
      steps.push_back({column + " = factor(" + column + ", levels= " + levels[k - 1] +
                           ", labels = " + factors[k - 1] + ");",
                       false});
  }
  steps.push_back({"AnovaResult = aov(dv ~ G*A*B + Error(subject/(A*B)), data = DataFr);", false});
  steps.push_back({"AnovaSummary = summary(AnovaResult);", false});
  steps.push_back({"LengthS = length(AnovaSummary);", false});
  steps.push_back({"save.image();", false});
  return steps;
}

const char* const kColumns[] = {"RowNames", "SumSquare", "MeanSquare", "Df", "FValue", "PValue"};

std::vector<QByteArray> stratumStatements(int s, int strata) {
  const QByteArray table = strata == 1 ? QByteArray("AnovaSummary[[1]]")
                                       : "AnovaSummary[[" + QByteArray::number(s) + "]][[1]]";
  return {"v = " + table,     "RowNames = row.names(v);", "Names = names(v);",
          "Df = v[[1]];",     "SumSquare = v[[2]];",      "MeanSquare = v[[3]];",
          "FValue = v[[4]];", "PValue = v[[5]];",         "save.image();"};
}

// Milliseconds R spent in the package load and in the workspace saves of one design.
struct RShare {
  double packageMs = 0.0;
  double saveMs = 0.0;
};

// One whole design over a fresh connection; the number of effect rows read, -1 on failure.
int runDesign(int port, const std::vector<Step>& steps, RShare* share) {
  Rconnection connection("127.0.0.1", port);
  if (connection.connect() != 0)
    return -1;
  const auto statement = [&](const QByteArray& text) {
    QElapsedTimer timer;
    timer.start();
    const int result = connection.evaluateVoid(text);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (text.startsWith("library("))
      share->packageMs += ms;
    else if (text == "save.image();")
      share->saveMs += ms;
    return result == 0;
  };
  for (const Step& step : steps) {
    if (step.retrieve ? !connection.evaluate(step.text) : !statement(step.text))
      return -1;
  }
  const std::unique_ptr<Rexp> length = connection.evaluate("LengthS");
  if (!length || !connection.evaluate("AnovaSummary"))
    return -1;
  const int strata = static_cast<const Rinteger&>(*length).integerAt(0);
  int rows = 0;
  std::vector<double> sink;
  for (int s = 1; s <= strata; ++s) {
    const QByteArray dim =
        strata == 1 ? QByteArray("NEffects = dim(AnovaSummary[[1]]);")
                    : "NEffects = dim(AnovaSummary[[" + QByteArray::number(s) + "]][[1]]);";
    if (!statement(dim))
      return -1;
    const std::unique_ptr<Rexp> effects = connection.evaluate("NEffects");
    if (!effects)
      return -1;
    if (static_cast<const Rinteger&>(*effects).integerAt(0) <= 1 && strata != 1)
      continue;
    for (const QByteArray& text : stratumStatements(s, strata))
      if (!statement(text))
        return -1;
    std::vector<std::unique_ptr<Rexp>> columns;
    for (const char* name : kColumns) {
      columns.push_back(connection.evaluate(name));
      if (!columns.back())
        return -1;
    }
    const auto& p = static_cast<const Rdouble&>(*columns[5]);
    for (std::uint32_t r = 0; r < p.contentLength(); ++r) {
      for (int c = 1; c < 6; ++c)
        sink.push_back(static_cast<const Rdouble&>(*columns[std::size_t(c)]).realAt(r));
      ++rows;
    }
    if (!statement("save.image();"))
      return -1;
  }
  return rows;
}

// The same statements as one R script for Rscript.
QString rScript(const std::vector<Step>& steps) {
  QString out;
  for (const Step& step : steps)
    out +=
        QString::fromUtf8(step.retrieve && !step.text.contains('=') ? "invisible(" + step.text + ")"
                                                                    : step.text) +
        QLatin1Char('\n');
  out += QStringLiteral(
      "rows <- 0\n"
      "for (s in seq_len(LengthS)) {\n"
      "  t <- if (LengthS == 1) AnovaSummary[[1]] else AnovaSummary[[s]][[1]]\n"
      "  if (nrow(t) <= 1 && LengthS != 1) next\n"
      "  v = t; RowNames = row.names(v); Names = names(v); Df = v[[1]]; SumSquare = v[[2]];\n"
      "  MeanSquare = v[[3]]; FValue = v[[4]]; PValue = v[[5]]; save.image(); save.image()\n"
      "  rows <- rows + length(PValue)\n"
      "}\n"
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
  }

  QTemporaryDir folder;
  const QString dir = QDir::cleanPath(folder.path());
  const QString table = dir + QStringLiteral("/RExport.txt");
  writeTable(table);
  const std::vector<Step> steps = scriptSteps(dir, table);
  std::vector<double> designs, packages, saves;
  int rows = 0;
  for (int run = 0; run < 6; ++run) {
    QElapsedTimer timer;
    timer.start();
    RShare share;
    rows = runDesign(server.port(), steps, &share);
    if (run > 0) {
      designs.push_back(double(timer.nsecsElapsed()) / 1e6);
      packages.push_back(share.packageMs);
      saves.push_back(share.saveMs);
    }
  }
  if (rows < 0) {
    std::printf("the design failed in R\n");
    return 0;
  }
  std::printf("anova design 2 x 3 x 4, 40 subjects, %d rows; ms per design over Rserve: %.1f "
              "(target < 300 ms)\n",
              rows, median(designs));
  // Each connection is a fresh R: the package load is part of every design.
  std::printf("  of which library(reshape2) %.1f ms, the save.image() statements %.1f ms, "
              "everything else %.1f ms\n",
              median(packages), median(saves), median(designs) - median(packages) - median(saves));

  const QString scriptPath = dir + QStringLiteral("/design.R");
  {
    QFile script(scriptPath);
    if (script.open(QIODevice::WriteOnly | QIODevice::Text))
      script.write(rScript(steps).toUtf8());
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

// The statistics dialog's R graph: the statements for the two R backends (golden lists, the
// escaping of quoted texts, the name check, "/" paths), and the plot script they call, run by
// Rscript on a small data table as the ANOVA script leaves it: its cell statistics, the SVG it
// writes (texts Qt can draw, error bars, the title), and that SVG on the statistics view.
#include "document/qvornastatsview.h"
#include "statistics/rgraphcommands.h"

#include "screenshotlook.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <cmath>
#include <filesystem>

// Named: the unity build joins this file with the other tests of the folder.
namespace rgraphtest {

using QVornaDataProcessing::RGraphOptions;
using QVornaDataProcessing::rserveGraphCommands;

// Starting options that the tests below change one field at a time. The paths are plain text in
// the RGraphCommands tests, which open no file, and the colour map keeps its leading spaces
// because the statement must carry the text unchanged.
RGraphOptions options(QStringList factors) {
  RGraphOptions o;
  o.groupingFactors = std::move(factors);
  o.svgFile = QStringLiteral("/study/RGraph.svg");
  o.plotType = QStringLiteral("bar");
  o.colorMap = QStringLiteral("    Terrain");
  o.errorBars = true;
  o.errorBarType = QStringLiteral("Standard error");
  o.utilFolder = QStringLiteral("/home/u/vorna/vorna2dUtil/");
  return o;
}

// The order matters as much as the texts: the variables are assigned and the script is sourced
// before the call that uses them, and the workspace is saved last.
TEST(RGraphCommands, RserveListForOneFactor) {
  QString bad = QStringLiteral("x");
  // The name starts as "x", so the check on the next line proves that a successful call clears it.
  const QStringList commands = rserveGraphCommands(options({"interval"}), &bad);
  EXPECT_TRUE(bad.isEmpty());
  EXPECT_EQ(commands,
            QStringList({"GroupingList = c(\"interval\");", "SvgFile = \"/study/RGraph.svg\";",
                         "PlotType = \"bar\";", "ColorMap = \"    Terrain\";",
                         "ErrorBarStatus = TRUE;", "ErrorBarType = \"Standard error\";",
                         "source(\"/home/u/vorna/vorna2dUtil/vornaR/QVorna_RPlot.R\");",
                         "qvorna.anovaplot(DataFr, GroupingList, SvgFile, PlotType, ColorMap, "
                         "ErrorBarStatus, ErrorBarType, 1.0);",
                         "save.image();"}));
}

// Each case changes the one-factor options in one respect and names the position of the statement
// it affects: 0 the factors, 1 the file, 4 and 5 the error bars, 6 the sourced script.
TEST(RGraphCommands, RserveListVariants) {
  const struct {
    const char* what;
    RGraphOptions options;
    int index;
    QString command;
  } cases[] = {
      {"four factors", options({"interval", "sensorgroup", "Condition", "G"}), 0,
       R"(GroupingList = c("interval", "sensorgroup", "Condition", "G");)"},
      {"no error bars keeps the type",
       [] {
         RGraphOptions o = options({"interval"});
         o.errorBars = false;
         o.errorBarType = QStringLiteral("Confidence interval");
         return o;
       }(),
       4, "ErrorBarStatus = FALSE;"},
      {"quote and backslash in the path",
       [] {
         RGraphOptions o = options({"interval"});
         // Quote and backslash each gain a backslash, so a"b\c is written a\"b\\c and R reads the
         // original path back.
         o.svgFile = QStringLiteral(R"(/study/a"b\c.svg)");
         return o;
       }(),
       1, R"(SvgFile = "/study/a\"b\\c.svg";)"},
      {"quote in a combo text",
       [] {
         RGraphOptions o = options({"interval"});
         // Without escaping, the quote would end the R string and the rest would run as a
         // statement of its own. Escaped, the whole text stays one string.
         o.errorBarType = QStringLiteral(R"(x"); system("id)");
         return o;
       }(),
       5, R"(ErrorBarType = "x\"); system(\"id";)"},
      {"backslash folder",
       [] {
         RGraphOptions o = options({"interval"});
         // The folder's backslashes become slashes, whereas the SVG path keeps its backslashes and
         // has them escaped.
         o.utilFolder = QStringLiteral(R"(C:\vorna\vorna2dUtil\)");
         return o;
       }(),
       6, R"(source("C:/vorna/vorna2dUtil/vornaR/QVorna_RPlot.R");)"},
      {"folder without its separator",
       [] {
         RGraphOptions o = options({"interval"});
         // The missing separator is added, so both spellings of the folder lead to the same form
         // of path.
         o.utilFolder = QStringLiteral("/res/vorna2dUtil");
         return o;
       }(),
       6, R"(source("/res/vorna2dUtil/vornaR/QVorna_RPlot.R");)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString bad;
    const QStringList commands = rserveGraphCommands(c.options, &bad);
    // Must stop the test on failure, since the indexing below relies on nine statements.
    ASSERT_EQ(commands.size(), 9);
    EXPECT_EQ(commands[c.index], c.command);
    // Only the case without error bars has index 4. Its type statement must still follow, because
    // the plot call passes ErrorBarType whatever the status is.
    if (c.index == 4) {
      EXPECT_EQ(commands[5], QStringLiteral("ErrorBarType = \"Confidence interval\";"));
    }
    for (const QString& command : commands)
      EXPECT_TRUE(command.endsWith(QLatin1Char(';'))) << command.toStdString();
    EXPECT_FALSE(commands[6].contains(QLatin1Char('\\')));
  }
}

// The last three good names sit near a rule without breaking it: "._x" has no digit after the dot,
// and "if2" and "TRUEx" merely begin with a reserved word.
TEST(RGraphCommands, FactorNamesMustBeRNames) {
  for (const char* good : {"interval", "sensorgroup", "Condition", "G", ".hidden", "a.b_c1", ".",
                           "._x", "if2", "TRUEx"})
    EXPECT_TRUE(QVornaDataProcessing::isSyntacticRName(QLatin1String(good))) << good;
  // Covers the empty name, a leading digit or underscore, a dot before a digit, characters that
  // could end the quoted name or the statement, reserved words, and a trailing newline, which a
  // pattern ending in $ would let through.
  for (const char* bad : {"", "1a", ".1a", "_a", "a;b", "a b", "a\"b", "a)", "if", "in", "TRUE",
                          "NA_real_", "...", "..2", "x\n"})
    EXPECT_FALSE(QVornaDataProcessing::isSyntacticRName(QString::fromUtf8(bad))) << bad;
  // Letters outside ASCII are refused too, although R accepts them in some locales.
  EXPECT_FALSE(QVornaDataProcessing::isSyntacticRName(QStringLiteral("Gr\u00f6\u00dfe")));

  QString bad;
  // One unusable name empties the whole list, and the first offender is the one reported: "a;b",
  // not "c d".
  EXPECT_TRUE(rserveGraphCommands(options({"interval", "a;b", "c d"}), &bad).isEmpty());
  EXPECT_EQ(bad, QStringLiteral("a;b"));
}

// This list takes no options, so its length and a few positions are enough to pin it. The double
// space and the leading space belong to the expected texts.
TEST(RGraphCommands, EmbeddedRListIsFixed) {
  const QStringList commands = QVornaDataProcessing::embeddedRGraphCommands();
  ASSERT_EQ(commands.size(), 17);
  EXPECT_EQ(commands.front(), QStringLiteral("library(graphics);"));
  EXPECT_EQ(commands[8], QStringLiteral("gtkWindowResize(win,  ScrWidth*0.6, ScrHeight*0.6);"));
  EXPECT_EQ(commands[15], QStringLiteral("plot(1:10);"));
  EXPECT_EQ(commands.back(), QStringLiteral(" save.image();"));
}

// ---- The plot script, run by Rscript on the copy the build puts beside the program.

std::filesystem::path rFolder(const char* name) {
  const std::filesystem::path folder = vornaTest::scratchFile("rgraph", name).parent_path() / name;
  // Emptied first, so that a file left by an earlier run cannot satisfy a check that the script
  // wrote one.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Runs the statements with Rscript in folder; R's exit code, its output in *out.
int runR(const std::filesystem::path& folder, const QStringList& statements, QString* out) {
  const std::filesystem::path script = folder / "statements.R";
  vornaTest::writeBytes(script, statements.join('\n').toStdString() + "\n");
  QProcess r;
  // save.image() writes .RData to the working directory, which is where the SVG test looks for it.
  r.setWorkingDirectory(QString::fromStdString(folder.string()));
  // R reports errors on its error stream; merged, they reach *out, where the test of the missing
  // column searches for the message.
  r.setProcessChannelMode(QProcess::MergedChannels);
  r.start(QStringLiteral("/usr/bin/Rscript"),
          {QStringLiteral("--vanilla"), QString::fromStdString(script.string())});
  EXPECT_TRUE(r.waitForStarted(30000)) << "Rscript (r-base-core) is needed: scripts/setup.sh";
  EXPECT_TRUE(r.waitForFinished(120000));
  *out = QString::fromUtf8(r.readAll());
  // A crashed R gives -1, so callers that compare with 0 see a failure in that case as well.
  return r.exitStatus() == QProcess::NormalExit ? r.exitCode() : -1;
}

// The value export's table (subject, the within factors interval, sensorgroup and Condition, the
// between factor G, dv) and the statements with which the ANOVA script leaves DataFr.
QStringList dataFrameStatements(const std::filesystem::path& folder) {
  // The column order is fixed by the statements below, which address columns by number: 2 is
  // subject, 3 to 5 the within factors, 6 the between factor. The dv column stays numeric.
  std::string table = "file\tsubject\tinterval\tsensorgroup\tCondition\tG\tdv\n";
  for (int s = 1; s <= 6; ++s)
    for (int i = 1; i <= 3; ++i)
      for (int g = 1; g <= 2; ++g)
        for (int c = 1; c <= 2; ++c) {
          // Fixed values with an effect of every factor and a spread of 0 to 1.2 within the cells.
          // For s = i = g = c = 1 the remainder is 16 % 5 = 1, so dv = 2 + 1 + 0.5 + 0 + 0.3 =
          // 3.8.
          const double dv =
              2.0 * i + g + 0.5 * c + (s > 3) + ((s * 7 + i * 3 + g * 5 + c) % 5) * 0.3;
          table += "f" + std::to_string(s) + ".avg\t" + std::to_string(s) + "\t" +
                   std::to_string(i) + "\t" + std::to_string(g) + "\t" + std::to_string(c) + "\t" +
                   std::to_string(s > 3 ? 2 : 1) + "\t" + std::to_string(dv) + "\n";
        }
  vornaTest::writeBytes(folder / "RExport.txt", table);
  return {
      "Data = read.table(\"" + QString::fromStdString((folder / "RExport.txt").string()) +
          "\",header=TRUE);",
      "DataFr = data.frame(Data);",
      "DataFr[[2]] = as.factor(DataFr[[2]]);",
      R"(DataFr[[3]] = factor(DataFr[[3]], levels= c("1", "2", "3"), labels = c("early", "mid", "late"));)",
      "DataFr[[4]] = as.factor(DataFr[[4]]);",
      "DataFr[[5]] = as.factor(DataFr[[5]]);",
      R"(DataFr[[6]] = factor(DataFr[[6]], levels= c("1", "2"), labels = c("young", "old"));)"};
}

// Replaces the made-up paths of options() with ones that exist, since R really sources the script
// and writes the file.
RGraphOptions scriptOptions(QStringList factors, const std::filesystem::path& svg) {
  RGraphOptions o = options(std::move(factors));
  o.svgFile = QString::fromStdString(svg.string());
  o.utilFolder = vornaTest::buildPath(VORNA_PROGRAM_REL "/vorna2dUtil/");
  return o;
}

// Checks only that the names pass as R names. Whether the data frame has such a column shows when
// R runs.
QStringList graphStatements(const RGraphOptions& o) {
  QString bad;
  const QStringList commands = rserveGraphCommands(o, &bad);
  EXPECT_TRUE(bad.isEmpty());
  return commands;
}

// The search resumes one character after each hit, so overlapping hits count as well.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

TEST(RPlotScript, CellStatisticsForEachErrorBarType) {
  const std::filesystem::path folder = rFolder("cellstats");
  // Cell (1, 1) holds 1, 2, 3, 4; cell (2, 1) one value; cell (1, 2) none.
  vornaTest::writeBytes(folder / "t.txt", "A\tB\tdv\n1\t1\t1\n1\t1\t2\n1\t1\t3\n1\t1\t4\n2\t1\t5\n"
                                          "2\t2\t6\n2\t2\t8\n");
  QStringList statements{
      "source(\"" + vornaTest::buildPath(VORNA_PROGRAM_REL "/vorna2dUtil/vornaR/QVorna_RPlot.R") +
          "\");",
      "DataFr = data.frame(read.table(\"" + QString::fromStdString((folder / "t.txt").string()) +
          "\", header=TRUE)); DataFr$A = as.factor(DataFr$A); DataFr$B = as.factor(DataFr$B);"};
  // The last type is unknown on purpose: it must give the same bounds as the confidence interval,
  // which is why the last two rows of half are equal.
  for (const char* type :
       {"Standard error", "Standard deviation", "Confidence interval", "anything else"})
    statements << QStringLiteral("s = qvorna.cellstats(DataFr, c(\"A\", \"B\"), \"%1\", 2.0); "
                                 "cat(sprintf('%.12g', c(s$mean, s$upper)), '\\n');")
                      .arg(QLatin1String(type));
  QString out;
  ASSERT_EQ(runR(folder, statements, &out), 0) << out.toStdString();
  const QStringList lines = out.trimmed().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4) << out.toStdString();

  // The mean is 2.5 and the squared deviations add up to 5, divided by n - 1 = 3.
  const double sd = std::sqrt(5.0 / 3.0);                       // of 1, 2, 3, 4
  const double sd2 = std::sqrt(2.0);                            // of 6, 8
  // The degrees of freedom are n - 1: 3 for the cell of four values, 1 for the cell of two.
  const double t3 = 3.182446305284263, t1 = 12.706204736174705; // 0.975 quantiles, 3 and 1 df
  // One row per type in the order of the statements, one column each for cells (1, 1) and (2, 2).
  // For the standard error the half widths are about 0.6455 and 1, so at scale 2 the upper bounds
  // are about 3.791 and 9.
  const double half[4][2] = {{sd / 2, sd2 / std::sqrt(2.0)},
                             {sd, sd2},
                             {t3 * sd / 2, t1 * sd2 / std::sqrt(2.0)},
                             {t3 * sd / 2, t1 * sd2 / std::sqrt(2.0)}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(lines[k].toStdString());
    // cat puts a space before the newline, which would otherwise give an empty ninth part.
    const QStringList v = lines[k].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(v.size(), 8);
    // Column-major 2 x 2: means (2.5, 5, NA, 7), then the upper bounds at scale 2.
    EXPECT_NEAR(v[0].toDouble(), 2.5, 1e-10);
    EXPECT_NEAR(v[1].toDouble(), 5.0, 1e-10);
    EXPECT_EQ(v[2], QStringLiteral("NA"));
    EXPECT_NEAR(v[3].toDouble(), 7.0, 1e-10);
    EXPECT_NEAR(v[4].toDouble(), 2.5 + 2 * half[k][0], 1e-9);
    EXPECT_EQ(v[5], QStringLiteral("NA")); // one value: no interval
    EXPECT_EQ(v[6], QStringLiteral("NA"));
    EXPECT_NEAR(v[7].toDouble(), 7.0 + 2 * half[k][1], 1e-9);
  }
}

// One to four factors, with both plot types and a different palette each time.
TEST(RPlotScript, WritesSvgWithDrawableTextErrorBarsAndTitle) {
  const std::filesystem::path folder = rFolder("svg");
  const struct {
    QStringList factors;
    const char* type;
    const char* palette;
  } cases[] = {{{"interval"}, "bar", "    Terrain"},
               {{"interval", "G"}, "line", "Rainbow"},
               {{"interval", "G", "sensorgroup"}, "bar", "Gray"},
               {{"interval", "G", "sensorgroup", "Condition"}, "line", "Cm"}};
  for (const auto& c : cases) {
    const QString title = c.factors.join(QStringLiteral(" x "));
    SCOPED_TRACE(title.toStdString());
    QStringList statements = dataFrameStatements(folder);
    const std::filesystem::path with = folder / "with.svg", without = folder / "without.svg";
    RGraphOptions o = scriptOptions(c.factors, with);
    o.plotType = QLatin1String(c.type);
    o.colorMap = QLatin1String(c.palette);
    statements << graphStatements(o);
    // The second plot differs only in its error bars and file, so any extra paths in the first
    // come from the bars.
    o.svgFile = QString::fromStdString(without.string());
    o.errorBars = false;
    statements << graphStatements(o);
    QString out;
    ASSERT_EQ(runR(folder, statements, &out), 0) << out.toStdString();
    const std::string svg = vornaTest::readBytes(with);
    // Qt's SVG renderer skips symbol elements, so glyphs left in that form would make the texts
    // vanish.
    EXPECT_EQ(count(svg, "<symbol"), 0);
    EXPECT_GT(count(svg, "<g overflow=\"visible\" id=\"glyph"), 5); // the glyphs, as groups
    EXPECT_EQ(count(svg, "<title>" + title.toStdString() + "</title>"), 1);
    // Each error bar is a stem and two caps.
    EXPECT_GE(count(svg, "<path") - count(vornaTest::readBytes(without), "<path"), 3 * 3);
    EXPECT_TRUE(std::filesystem::exists(folder / ".RData"));
  }
}

TEST(RPlotScript, QuotedPathsReachRIntactAndAFailureLeavesNoFile) {
  const std::filesystem::path folder = rFolder("paths");
  // Besides quotes and a backslash the name holds a percent sign, which R's graphics devices read
  // as the start of a page number pattern.
  const std::filesystem::path svg = folder / "Gr\u00fcn 100% \"1\" \\ graph.svg";
  QStringList statements = dataFrameStatements(folder);
  statements << graphStatements(scriptOptions({"interval", "G"}, svg));
  QString out;
  ASSERT_EQ(runR(folder, statements, &out), 0) << out.toStdString();
  EXPECT_TRUE(std::filesystem::exists(svg));

  // "Missing" is a valid R name, so the statements are built and the failure comes from the script
  // itself.
  const std::filesystem::path broken = folder / "broken.svg";
  statements = dataFrameStatements(folder);
  statements << graphStatements(scriptOptions({"interval", "Missing"}, broken));
  EXPECT_NE(runR(folder, statements, &out), 0);
  EXPECT_TRUE(out.contains(QStringLiteral("the data frame has no column \"Missing\"")))
      << out.toStdString();
  EXPECT_FALSE(std::filesystem::exists(broken));
}

// The glyph groups of the file's definitions turned back into the symbols R wrote.
QByteArray asSymbols(QByteArray svg) {
  const qsizetype from = svg.indexOf("<defs>"), to = svg.indexOf("</defs>");
  EXPECT_TRUE(from >= 0 && to > from);
  QByteArray defs = svg.mid(from, to - from);
  // Only the glyphs' own closing tags may change. Turning this last one as well would leave the
  // outer group without its end.
  const qsizetype outer = defs.lastIndexOf("</g>"); // the group around the glyphs stays
  QByteArray glyphs = defs.left(outer);
  glyphs.replace("<g overflow=", "<symbol overflow=").replace("</g>", "</symbol>");
  return svg.replace(from, to - from, glyphs + defs.mid(outer));
}

// Dark pixels in rows [top, bottom) of the file drawn at its own size on white.
int darkPixels(const QByteArray& svg, int top, int bottom, QImage* picture = nullptr) {
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid());
  QImage image(renderer.defaultSize(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and the drawing covers only part of them.
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  int dark = 0;
  // An empty row range counts nothing, which lets a caller ask for the picture alone.
  for (int y = top; y < std::min(bottom, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x)
      dark += qGray(image.pixel(x, y)) < 100;
  if (picture)
    *picture = image;
  return dark;
}

TEST(RPlotScript, StatisticsViewShowsTheTitleAndErrorBars) {
  // Qt needs the application object before the first widget is created.
  vornaTest::application();
  const std::filesystem::path folder = rFolder("view");
  QStringList statements = dataFrameStatements(folder);
  RGraphOptions o = scriptOptions({"interval", "G"}, folder / "RGraph.svg");
  statements << graphStatements(o);
  o.svgFile = QString::fromStdString((folder / "plain.svg").string());
  o.errorBars = false;
  statements << graphStatements(o);
  QString out;
  ASSERT_EQ(runR(folder, statements, &out), 0) << out.toStdString();

  // The title sits in the top 40 pixels: drawn from the glyph groups, and missing when the
  // glyphs are symbols again (what Qt's renderer skips).
  const QByteArray svg = QByteArray::fromStdString(vornaTest::readBytes(folder / "RGraph.svg"));
  QImage withBars, withoutBars;
  EXPECT_GT(darkPixels(svg, 0, 40, &withBars), 50);
  // The counter-check: the same file with symbols loses its title, so the dark pixels above really
  // are the glyphs.
  EXPECT_EQ(darkPixels(asSymbols(svg), 0, 40), 0);
  // The error bars: black where the plot without them has none.
  darkPixels(QByteArray::fromStdString(vornaTest::readBytes(folder / "plain.svg")), 0, 0,
             &withoutBars);
  // The loop below reads both pictures at the same coordinates.
  ASSERT_EQ(withBars.size(), withoutBars.size());
  int barPixels = 0;
  // Starts below the title. The gap between the two limits, 60 and 100, leaves out pixels that
  // differ only slightly in grey.
  for (int y = 40; y < withBars.height(); ++y)
    for (int x = 0; x < withBars.width(); ++x)
      barPixels += qGray(withBars.pixel(x, y)) < 60 && qGray(withoutBars.pixel(x, y)) > 100;
  // Three intervals times two groups make six bars, with more than ten pixels each on average.
  EXPECT_GT(barPixels, 6 * 10);

  QVornaMainWindow::QVornaStatsView view;
  view.initScene();
  view.resize(800, 640);
  view.showSvgFile(QString::fromStdString((folder / "RGraph.svg").string()));
  ASSERT_EQ(view.svgItems.size(), 1);
  EXPECT_EQ(view.svgRenderer->defaultSize(), withBars.size());
  // grab() renders the widget without its being shown on a screen.
  const QImage picture = view.grab().toImage();
  picture.save(vornaTest::screenshotPath("statsview_rgraph.png"));
  const vornaTest::PictureLook look = vornaTest::pictureLook(picture);
  // An empty view or a plain background would fail these two limits.
  EXPECT_GT(look.colours, 3);
  EXPECT_GT(look.dark, 200);
}

} // namespace rgraphtest

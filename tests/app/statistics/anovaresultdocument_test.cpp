// The ANOVA result document: design lines and title, effect names of every interaction order,
// the rows' number formats and significance marks, the built-in style rules, escaping of every
// outside text, and the result file that grows one document per run.
#include "statistics/anovaresultdocument.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

// Named: the unity build joins this file with the other tests of the folder.
namespace anovaresultdocumenttest {

using namespace QVornaDataProcessing;

// Opens each document in the result file. The last test counts it to count the runs and cuts the
// file at its last occurrence.
const QString kDoctype =
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");

// A design of two within factors with two levels each, calculated by the program itself. The tests
// change their own copy. NNetWithinFactors is set by hand, so a test that switches a factor on and
// also checks the title has to raise the net count itself.
FactorialDesign twoCustomWithinFactors() {
  FactorialDesign d;
  d.NNetWithinFactors = 2;
  d.FirstCustomWithinStatus = d.SecondCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("A");
  d.SecondCustomWithinName = QStringLiteral("B");
  d.FirstCustomWithinNCells = d.SecondCustomWithinNCells = 2;
  d.FirstCustomWithinCellLabels = {QStringLiteral("a1"), QStringLiteral("a2")};
  d.SecondCustomWithinCellLabels = {QStringLiteral("b1"), QStringLiteral("b2")};
  d.StatisticsBackend = QStringLiteral("VORNA");
  d.DataFile = QStringLiteral("/study/RExport.txt");
  return d;
}

// Only the name is filled in, since the names are what these tests check in the collected tables.
AnovaFactor factor(const char* name) {
  AnovaFactor f;
  f.name = QLatin1String(name);
  return f;
}

// Nine 1 x 1 statistics whose SS is `ss` and p is `p`.
std::vector<arma::Mat<double>> statistics(double ss, double p) {
  std::vector<arma::Mat<double>> s(kEffectStatisticSlots, arma::Mat<double>(1, 1));
  // Each slot holds its own index, so a number in a collected table tells which slot it was read
  // from: a df of Df proves that the Df slot was used.
  for (int slot = 1; slot < kEffectStatisticSlots; ++slot)
    s[slot](0, 0) = slot;
  // Set after the loop, which would otherwise overwrite both with their slot numbers.
  s[SS](0, 0) = ss;
  s[P](0, 0) = p;
  return s;
}

// One design is changed step by step through this test, so each block builds on the flags the
// blocks before it have set.
TEST(AnovaResultDocument, DesignLinesTitleAndBackend) {
  FactorialDesign d = twoCustomWithinFactors();
  d.NNetBetweenFactors = 1;
  d.SecondBetweenStatus = true; // alone: its line, but no "Between factors:" line
  d.SecondBetweenName = QStringLiteral("group");
  d.SecondBetweenNCells = 2;
  d.SecondBetweenGroupNames = {QStringLiteral("young"), QStringLiteral("old")};
  d.SensorGroupsStatus = true; // not with every sensor and time point
  d.AllSensorsAndTimePointsStatus = true;
  const AnovaHeaderHtml header = writeANOVAHeaderHtml(d);
  // The 3 is the sum of the net counts: two within factors and one between factor.
  EXPECT_EQ(header.title,
            QStringLiteral("<span class=\"left\"><b><u>3-factorial ANOVA:</b></u></span><br>"));
  // Only the last within factor closes with a full stop ("b1, b2."). The group line follows
  // without a heading because the first between factor is off, and no sensorgroup line appears
  // although SensorGroupsStatus is set.
  EXPECT_EQ(header.design,
            QStringLiteral("<span class=\"left\">Within factors:</span><br>"
                           "<span class=\"left\">A (2): a1, a2&nbsp;&nbsp;</span><br>"
                           "<span class=\"left\">B (2): b1, b2.&nbsp;&nbsp;</span><br>"
                           "<span class=\"left\">group (2): young, old&nbsp;&nbsp;</span><br>"
                           "<span class=\"left\">calculated in VORNA using the data file at <br>"
                           "\"/study/RExport.txt\"<br></span><br>"));

  struct Case {
    const char* package;
    const char* named;
  };
  // The package name is matched exactly, including case: "base(aov)" is kept, while "Base(aov)"
  // and an empty name both give "ez".
  for (const Case c : {Case{"", "ez"}, Case{"ez", "ez"}, Case{"base(aov)", "base(aov)"},
                       Case{"Base(aov)", "ez"}}) {
    d.StatisticsBackend = QStringLiteral("RviaRserve");
    d.RPackage = QLatin1String(c.package);
    // The backend sentence closes the design text, so comparing the end is enough, whatever factor
    // lines stand before it.
    EXPECT_TRUE(writeANOVAHeaderHtml(d).design.endsWith(
        QStringLiteral("<span class=\"left\">calculated in R (package: %1) using the data file at "
                       "<br>\"/study/RExport.txt\"<br></span><br>")
            .arg(QLatin1String(c.named))))
        << c.package;
  }

  // SensorGroupsStatus is still true from above, so clearing this flag alone brings the
  // sensorgroup line back. The net counts stay as they were, which is why only the design text is
  // checked from here on.
  d.AllSensorsAndTimePointsStatus = false;
  d.NSensorGroups = 2;
  d.SensorGroupLabels = {QStringLiteral("left"), QStringLiteral("right")};
  d.FirstBetweenStatus = true;
  d.FirstBetweenName = QStringLiteral("sex");
  d.FirstBetweenNCells = 2;
  d.FirstBetweenGroupNames = {QStringLiteral("f"), QStringLiteral("m")};
  const QString design = writeANOVAHeaderHtml(d).design;
  EXPECT_TRUE(design.contains(
      QStringLiteral("<span class=\"left\">sensorgroup (2): left, right&nbsp;&nbsp;</span><br>")));
  // With the first between factor on, the heading appears and "sex" and "group" follow it in that
  // order. The match runs across the line breaks, so nothing may come between them.
  EXPECT_TRUE(design.contains(
      QStringLiteral("<span class=\"left\">Between factors:</span><br><span class=\"left\">sex "
                     "(2): f, m&nbsp;&nbsp;</span><br><span class=\"left\">group (2)")));
}

// Names, labels, path, effect names and error message each carry markup characters; the tags the
// program writes around them must stay intact.
TEST(AnovaResultDocument, DesignAndErrorTextsAreEscaped) {
  FactorialDesign d = twoCustomWithinFactors();
  d.FirstCustomWithinName = QStringLiteral("<b>x");
  d.FirstCustomWithinCellLabels = {QStringLiteral("a&b"), QStringLiteral("\"c\"")};
  d.DataFile = QStringLiteral("/study/<i>.txt");
  const AnovaHeaderHtml header = writeANOVAHeaderHtml(d);
  EXPECT_TRUE(header.design.contains(QStringLiteral("&lt;b&gt;x (2): a&amp;b, &quot;c&quot;")));
  // The quotes around the path are the document's own and stay plain; only the path between them
  // is escaped.
  EXPECT_TRUE(header.design.contains(QStringLiteral("\"/study/&lt;i&gt;.txt\"<br>")));
  EXPECT_FALSE(header.design.contains(QStringLiteral("<b>x")));

  AnovaResultTable table;
  table.names = {QByteArray("<b>x")};
  // Every column gets one value to match the single name, as a row takes the same index from each
  // column.
  table.ss = table.ms = table.df = table.errorSs = table.errorMs = table.errorDf = table.f = {1.0};
  table.p = {0.5};
  // The time is passed in, so the document does not depend on the clock.
  const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
  EXPECT_TRUE(anovaResultDocument(header, {table}, QString(), QString(), when)
                  .contains(QStringLiteral("<tr> <td class=\"left\"> &lt;b&gt;x</td>")));
  // The same table is passed again, now with an error text: a non-empty message takes the place of
  // the tables.
  const QString error =
      anovaResultDocument(header, {table}, QStringLiteral("<b>x"), QString(), when);
  EXPECT_TRUE(error.endsWith(
      QStringLiteral("</style></header><body><p class=\"left\">An error occured during the "
                     "analysis. The error message is:</p><p class=\"signboldleft\">&lt;b&gt;x</p>"
                     "</body></html>")));
  EXPECT_FALSE(error.contains(QStringLiteral("<table")));
}

// Factor numbers start at 1 and run through the within factors first, then the between factors.
// Here 1 is sensorgroup, 2 interval and 3 group, so {1, 3} reads "sensorgroup x group".
TEST(AnovaResultDocument, EffectNamesOfEveryOrder) {
  const QList<AnovaFactor> within = {factor("sensorgroup"), factor("interval")};
  const QList<AnovaFactor> between = {factor("group")};
  // Orders 1 to 3 of three factors, numbers ascending within an effect.
  const std::vector<std::vector<std::vector<double>>> numbers = {
      {{1}, {2}, {3}}, {{1, 2}, {1, 3}, {2, 3}}, {{1, 2, 3}}};
  // Both lists are nested as order, effect, slot and are filled in step, so an effect's numbers
  // stand at the same place as its statistics.
  EffectStatisticsList stats;
  std::vector<std::vector<std::vector<arma::Col<double>>>> factorNumbers;
  for (const auto& order : numbers) {
    stats.emplace_back();
    factorNumbers.emplace_back();
    for (const auto& effect : order) {
      stats.back().push_back(statistics(1.0, 0.5));
      // Every slot repeats the effect's factor numbers as a column vector, {1, 3} for example.
      factorNumbers.back().push_back(
          std::vector<arma::Col<double>>(kEffectStatisticSlots, arma::Col<double>(effect)));
    }
  }
  const QList<AnovaResultTable> tables =
      collectANOVAResultTables(within, between, stats, factorNumbers);
  ASSERT_EQ(tables.size(), 3);
  const std::vector<std::vector<QByteArray>> expected = {
      {"sensorgroup", "interval", "group"},
      {"sensorgroup x interval", "sensorgroup x group", "interval x group"},
      {"sensorgroup x interval x group"}};
  for (int o = 0; o < 3; ++o)
    EXPECT_EQ(tables[o].names, expected[static_cast<std::size_t>(o)]) << o;
  // The values are slot indices, so this fails if a column is filled from the wrong slot.
  EXPECT_EQ(tables[0].df, (std::vector<double>{Df, Df, Df}));
  EXPECT_EQ(tables[0].errorMs, (std::vector<double>{ErrorMS, ErrorMS, ErrorMS}));

  // Between factors alone take their names in order.
  const QList<AnovaResultTable> betweenOnly = collectANOVAResultTables(
      {}, {factor("g1"), factor("g2")}, {{statistics(1, 1), statistics(1, 1)}}, {});
  // Without within factors the list of factor numbers may be empty, and the effects are named by
  // position. With a within factor the same empty list throws, as checked next.
  EXPECT_EQ(betweenOnly[0].names, (std::vector<QByteArray>{"g1", "g2"}));
  // An effect without factor numbers is an error, not a guess.
  EXPECT_THROW(collectANOVAResultTables(within, {}, {{statistics(1, 1)}}, {}), std::logic_error);
}

TEST(AnovaResultDocument, RowsFormatsAndSignificance) {
  struct Case {
    double p;
    const char* cell;
  };
  // The mark needs p strictly below 0.05, so 0.05 itself stays plain, as does nan. At six decimals
  // 4e-7 would round to 0.000000 and is written in short form, while 6e-7 rounds up to 0.000001
  // and keeps the fixed form. An exact zero keeps it too.
  const Case cases[] = {{0.049, "<td class=\"signright\"> 0.049000</td></tr>"},
                        {0.05, "<td class=\"right\"> 0.050000</td></tr>"},
                        // Six decimals would hide a p that small: it is shown as it is.
                        {4e-7, "<td class=\"signright\"> 4e-07</td></tr>"},
                        {1.5e-10, "<td class=\"signright\"> 1.5e-10</td></tr>"},
                        {6e-7, "<td class=\"signright\"> 0.000001</td></tr>"},
                        {0.0, "<td class=\"signright\"> 0.000000</td></tr>"},
                        {std::nan(""), "<td class=\"right\"> nan</td></tr>"}};
  const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
  for (const Case& c : cases) {
    AnovaResultTable table;
    table.names = {QByteArray("A")};
    // The values differ from column to column, so swapped cells are noticed. Sums and means of
    // squares show six significant digits (1234567 becomes 1.23457e+06), whereas F has six fixed
    // decimals.
    table.ss = {0.0000123456};
    table.ms = {3.0};
    table.df = {2.0};
    table.errorSs = {1234567.0};
    table.errorMs = {0.5};
    table.errorDf = {10.0};
    table.f = {4.0 / 3.0};
    table.p = {c.p};
    const QString html = anovaResultDocument({}, {table}, QString(), QString(), when);
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr> <td class=\"left\"> A</td><td class=\"right\"> 1.23456e-05</td>"
                       "<td class=\"right\"> 3</td><td class=\"right\"> 1.23457e+06</td>"
                       "<td class=\"right\"> 0.5</td><td class=\"right\"> 2</td>"
                       "<td class=\"right\"> 10</td><td class=\"right\"> 1.333333</td>") +
        QLatin1String(c.cell)))
        << html.toStdString();
  }
  // No effects: the head row alone.
  const QString empty = anovaResultDocument({}, {}, QString(), QString(), when);
  EXPECT_TRUE(empty.endsWith(QStringLiteral("P</td>  </tr></table></body></html>")));
  // The expected date comes from the same toString call, so the check holds whatever form Qt gives
  // it. The empty header adds nothing between the date and the doctype.
  EXPECT_TRUE(empty.startsWith(QStringLiteral("<br><br><br><hr><span class=\"left\">") +
                               when.toString(Qt::TextDate) + QStringLiteral("</span><br><br>") +
                               kDoctype + QStringLiteral("<html><header><style>.headerboldleft")));
}

TEST(AnovaResultDocument, BuiltInStyleRules) {
  QString css;
  QTextStream out(&css);
  writeDefaultStyleSheet(out);
  // QTextStream buffers its output; without the flush the string could still be empty or
  // incomplete when it is checked.
  out.flush();
  EXPECT_TRUE(css.startsWith(QStringLiteral(
      ".headerboldleft    { text-align: left; background-color:#DDDDDD ;color:#000000; "
      "font-family:'Courier'; font-size:8pt; font-weight:700; font-style:normal;  }.")));
  EXPECT_TRUE(css.contains(QStringLiteral(
      "}.signright    { text-align: right; color:#EE0000; font-family:'Courier'; font-size:8pt; "
      "font-weight:400; font-style:normal;  }")));
  // Counts the text that closes a rule, so adding or removing a built-in rule changes this number.
  EXPECT_EQ(css.count(QStringLiteral("font-style:normal;  }")), 22);
  EXPECT_EQ(css.count(QStringLiteral("#DDDDDD")), 2);
  EXPECT_FALSE(css.contains(QLatin1Char('\n')));
}

TEST(AnovaResultDocument, TheResultFileGrowsOneDocumentPerRunAndAStyleFileIsTakenWhole) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  FactorialDesign d = twoCustomWithinFactors();
  d.ResultFile = folder.filePath(QStringLiteral("qvornastatslog.html"));
  const AnovaHeaderHtml header = writeANOVAHeaderHtml(d);
  // The error text "first" marks this run's document, so that it can be told apart from the second
  // one.
  ASSERT_TRUE(writeANOVAResultHtml(d, header, {}, QStringLiteral("first"), QString()));
  ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("util/Styles")));
  // Written between the two runs, so only the second, which is given the util folder, can pick it
  // up.
  vornaTest::writeBytes(folder.filePath(QStringLiteral("util/Styles/Windows.css")).toStdString(),
                        ".own { }");
  ASSERT_TRUE(writeANOVAResultHtml(d, header, {}, QString(), folder.filePath("util")));
  QFile file(d.ResultFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString all = QString::fromUtf8(file.readAll());
  EXPECT_EQ(all.count(kDoctype), 2);
  // Cuts out the second run's document. Its style element holds the file's text and nothing else,
  // so none of the built-in rules are mixed in.
  const QString last = all.mid(all.lastIndexOf(kDoctype));
  EXPECT_TRUE(last.startsWith(kDoctype + QStringLiteral("<html><header><style>.own { }</style>")));
  EXPECT_TRUE(last.contains(QStringLiteral("2-factorial ANOVA:")));
  EXPECT_FALSE(last.contains(QStringLiteral("first")));

  // A missing folder, and a relative path that would land in the working folder.
  for (const QString& path : {folder.filePath(QStringLiteral("missing/qvornastatslog.html")),
                              QStringLiteral("qvornastatslog.html")}) {
    d.ResultFile = path;
    QString error;
    // Both paths must be refused with a message that names the path, so the user can see which
    // file was meant.
    EXPECT_FALSE(writeANOVAResultHtml(d, header, {}, QString(), QString(), &error));
    EXPECT_TRUE(error.contains(d.ResultFile)) << error.toStdString();
  }
  // The refused relative path must not have created a file. One already lying in the working
  // folder would fail this check as well.
  EXPECT_FALSE(QFile::exists(QStringLiteral("qvornastatslog.html")));
}

} // namespace anovaresultdocumenttest

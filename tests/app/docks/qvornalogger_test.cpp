// Log dock: line splitting and breaking, HTML escaping, the UTF-8 log file with its one header,
// the sub-folder, and the warnings of folders and files that cannot be written.
#include "docks/qvornalogger.h"
#include "htmlnesting.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

using QVornaDockWidgets::QVornaLogger;

namespace {

QString readUtf8(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

// The entries of a log file, unescaped back to the text that was logged.
QStringList fileEntries(const QString& path) {
  QStringList entries;
  static const QRegularExpression entry(QStringLiteral("<span>(.*?)</span><br>"));
  for (const auto& m : entry.globalMatch(readUtf8(path))) {
    QString text = m.captured(1);
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    entries << text;
  }
  return entries;
}

QStringList viewLines(const QVornaLogger& log) {
  QStringList lines = log.logEdit->toPlainText().split(QLatin1Char('\n'));
  // The last <br> leaves an empty line behind it.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

class LogDock : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    ASSERT_TRUE(dir.isValid());
    path = QDir(dir.path()).filePath(QStringLiteral("qvornalog.html"));
  }
  QTemporaryDir dir;
  QString path;
};

TEST_F(LogDock, FormAndInitialState) {
  QVornaLogger log;
  EXPECT_EQ(log.objectName(), QStringLiteral("QVornaLog"));
  for (const char* name : {"logEdit", "logProgressBar", "clearLogButton", "saveLogButton"})
    EXPECT_NE(log.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_TRUE(log.logProgressBar->isHidden());
  EXPECT_EQ(log.logProgressBar->maximum(), 1000);
  EXPECT_TRUE(log.logFilePath().isEmpty());
  // Before a path is set, entries reach the view only.
  log << QStringLiteral("view only");
  EXPECT_EQ(viewLines(log), QStringList{QStringLiteral("view only")});
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(LogDock, SplitsLinesAndBreaksLongOnes) {
  const QString a76(76, QLatin1Char('a'));
  const QString b83(83, QLatin1Char('b'));
  const struct Case {
    const char* name;
    QString text;
    bool breakLines;
    std::vector<qsizetype> lengths;
  } cases[] = {
      {"empty", QString(), true, {0}},
      {"line feeds", QStringLiteral("a\nb\n"), true, {1, 1, 0}},
      {"blank at 70",
       QString(70, QLatin1Char('x')) + QLatin1Char(' ') + QString(29, QLatin1Char('y')),
       true,
       {70, 30}},
      {"90 without blank", QString(90, QLatin1Char('x')), true, {80, 10}},
      {"83 without blank", QString(83, QLatin1Char('x')), true, {83}},
      {"84-character rest kept whole", a76 + QLatin1Char(' ') + b83, true, {76, 84}},
      {"span markup is not broken",
       QStringLiteral("<span>") + QString(194, QLatin1Char('s')).replace(100, 1, QLatin1Char('>')),
       true,
       {200}},
      {"bold tags are broken",
       QStringLiteral("<b>") + QString(193, QLatin1Char('s')) + QStringLiteral("</b>"),
       true,
       {80, 80, 40}},
      {"no breaking", QString(200, QLatin1Char('z')), false, {200}},
      {"no breaking still splits lines", QStringLiteral("one\ntwo"), false, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = QDir(dir.path()).filePath(QString::fromLatin1(c.name) + ".html");
    QVornaLogger log;
    log.setLogFilePath(file);
    log.appendText(c.text, c.breakLines);
    const QStringList entries = fileEntries(file);
    ASSERT_EQ(static_cast<std::size_t>(entries.size()), c.lengths.size())
        << entries.join('|').toStdString();
    for (std::size_t i = 0; i < c.lengths.size(); ++i)
      EXPECT_EQ(entries[qsizetype(i)].size(), c.lengths[i]) << i;
    EXPECT_EQ(entries.join(QString()), QString(c.text).remove(QLatin1Char('\n')));
    EXPECT_EQ(viewLines(log).size(), entries.size());
  }
  // The blank where a line was cut begins the next entry.
  QVornaLogger log;
  log.setLogFilePath(path);
  log.appendText(a76 + QLatin1Char(' ') + b83, true);
  EXPECT_TRUE(fileEntries(path).value(1).startsWith(QLatin1Char(' ')));
  // The stream operators always break.
  log << QString(90, QLatin1Char('q'));
  log << QStringList{QString(90, QLatin1Char('r')), QStringLiteral("s")};
  EXPECT_EQ(fileEntries(path).size(), 2 + 2 + 3);
}

TEST_F(LogDock, PlainTextIsEscapedAndMarkedHtmlIsNot) {
  QVornaLogger log;
  log.setLogFilePath(path);
  const QString plain = QStringLiteral("Müller paid 5 € for <b>x</b> & \"y\"");
  log.appendText(plain, true);
  log.appendHtml(QStringLiteral("<b>bold</b> entry"));
  EXPECT_EQ(viewLines(log), (QStringList{plain, QStringLiteral("bold entry")}));
  const QString content = readUtf8(path);
  EXPECT_TRUE(content.contains(QStringLiteral("Müller paid 5 € for &lt;b&gt;x&lt;/b&gt; &amp;")));
  EXPECT_TRUE(content.contains(QStringLiteral("<span><b>bold</b> entry</span><br>")));
  EXPECT_TRUE(content.contains(QStringLiteral("charset=utf-8")));
  // The file is UTF-8, not one byte per character.
  QFile raw(path);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_TRUE(raw.readAll().contains("\xE2\x82\xAC"));
}

// Worker lines (analysis, calculator, statistics) are HTML: markup shows as formatting, an
// escaped text is escaped once, and a bare "<", ">" or "&" (an R command, a file name, an
// exception text) shows as written, in the view and in the log file alike.
TEST_F(LogDock, WorkerLinesKeepTheirMarkupAndAreEscapedOnce) {
  const struct Case {
    const char* name;
    QString line;
    QString shown;     // the view's text
    QString fileEntry; // between "<span>" and "</span><br>" in the file
  } cases[] = {
      {"bold header", QStringLiteral("<b> 28.12.2026, 09:00:00</b>,   VORNA (Qt version) log:"),
       QStringLiteral(" 28.12.2026, 09:00:00,   VORNA (Qt version) log:"),
       QStringLiteral("<b> 28.12.2026, 09:00:00</b>,   VORNA (Qt version) log:")},
      {"red warning",
       QStringLiteral("<span style=\"color:#ff0000\"> warning: timing file not found!</span>"),
       QStringLiteral(" warning: timing file not found!"),
       QStringLiteral("<span style=\"color:#ff0000\"> warning: timing file not found!</span>")},
      {"escaped text", QStringLiteral("<span>index &lt; size &amp; &quot;x&quot;</span>"),
       QStringLiteral("index < size & \"x\""),
       QStringLiteral("<span>index &lt; size &amp; &quot;x&quot;</span>")},
      {"R command", QStringLiteral("AnovaResult <- aov(y ~ a, data=d) # p<0.05 && x>1"),
       QStringLiteral("AnovaResult <- aov(y ~ a, data=d) # p<0.05 && x>1"),
       QStringLiteral("AnovaResult &lt;- aov(y ~ a, data=d) # p&lt;0.05 &amp;&amp; x&gt;1")},
      {"unknown tag is text", QStringLiteral("std::vector<double> & co"),
       QStringLiteral("std::vector<double> & co"),
       QStringLiteral("std::vector&lt;double&gt; &amp; co")},
      {"non-breaking blank and numeric entity", QStringLiteral("a&nbsp;b &#176;C"),
       QStringLiteral("a b \u00b0C"), QStringLiteral("a&nbsp;b &#176;C")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = QDir(dir.path()).filePath(QString::fromLatin1(c.name) + ".html");
    QVornaLogger log;
    log.setLogFilePath(file);
    log.appendWorkerLine(c.line, false);
    EXPECT_EQ(viewLines(log), QStringList{c.shown});
    // The program's log file gets the text the view shows.
    EXPECT_EQ(QVornaLogger::workerLinePlain(c.line), c.shown);
    EXPECT_TRUE(readUtf8(file).contains(QStringLiteral("<span>") + c.fileEntry +
                                        QStringLiteral("</span><br>")))
        << readUtf8(file).toStdString();
  }
  // The red warning is red in the view.
  QVornaLogger log;
  log.appendWorkerLine(cases[1].line, false);
  EXPECT_TRUE(log.logEdit->toHtml().contains(QStringLiteral("color:#ff0000")));
}

TEST_F(LogDock, WorkerLinesBreakOnlyWithoutMarkup) {
  QVornaLogger log;
  log.setLogFilePath(path);
  const QString plain =
      QString(70, QLatin1Char('x')) + QStringLiteral(" <- ") + QString(30, QLatin1Char('y'));
  log.appendWorkerLine(plain, true);
  log.appendWorkerLine(QStringLiteral("<span>") + QString(120, QLatin1Char('s')) +
                           QStringLiteral("</span>\nsecond"),
                       true);
  const QStringList lines = viewLines(log);
  ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(lines[0] + lines[1], plain);
  EXPECT_EQ(lines[2], QString(120, QLatin1Char('s')));
  EXPECT_EQ(lines[3], QStringLiteral("second"));
}

TEST_F(LogDock, HeaderOnceSubFolderAndClearKeepsTheFile) {
  {
    QVornaLogger log;
    log.setLogFilePath(path);
    log << QStringLiteral("first") << QStringLiteral("second");
    EXPECT_TRUE(QDir(dir.path()).exists(QStringLiteral("qvornalog")));
    const QString before = readUtf8(path);
    log.clear();
    EXPECT_TRUE(log.logEdit->toPlainText().isEmpty());
    EXPECT_EQ(readUtf8(path), before);
  }
  // A later session continues the existing file without a second header.
  QVornaLogger again;
  again.setLogFilePath(path);
  again << QStringLiteral("third");
  const QString content = readUtf8(path);
  EXPECT_EQ(content.count(QStringLiteral("<!DOCTYPE")), 1);
  EXPECT_TRUE(content.startsWith(QStringLiteral("<!DOCTYPE")));
  EXPECT_EQ(fileEntries(path), (QStringList{QStringLiteral("first"), QStringLiteral("second"),
                                            QStringLiteral("third")}));
  EXPECT_FALSE(content.contains(QLatin1Char('\n')));
}

// The log file is HTML a browser reads as written: every entry closes what it opens, whatever
// it holds, and the checker the workers' tests use finds a line that does not.
TEST_F(LogDock, TheLogFileIsWellFormedHtml) {
  const QString red = QStringLiteral("<span style=\"color:#ff0000\">");
  {
    QVornaLogger log;
    log.setLogFilePath(path);
    log << QStringLiteral("plain <text> & more");
    log.appendWorkerLine(QStringLiteral("<b> 28.12.2026, 09:00:00</b>,   VORNA (Qt version) log:"),
                         false);
    log.appendWorkerLine(red + QStringLiteral("## first red line</span><br>") + red +
                             QStringLiteral("## second red line</span>"),
                         false);
    log.appendWorkerLine(red + QStringLiteral("failed to copy:</span>\n") + red +
                             QStringLiteral("/data/a &amp; b.SES</span>"),
                         false);
    log.appendHtml(QStringLiteral("prepro timing event!\n"));
  }
  EXPECT_EQ(vornaTest::logFileFault(path), QString()) << readUtf8(path).toStdString();

  const struct Case {
    const char* name;
    QString html;
    bool fault;
  } cases[] = {
      {"nested and void", QStringLiteral("<span><b>x</b><br><img src=\"a\"></span>"), false},
      {"a span closed by another opening", red + QStringLiteral("## x<span><br>"), true},
      {"an end tag of nothing", QStringLiteral("x</span>"), true},
      {"crossed", QStringLiteral("<b><span>x</b></span>"), true},
      {"never closed", red + QStringLiteral("## x"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vornaTest::htmlNestingFault(c.html).isEmpty(), !c.fault)
        << vornaTest::htmlNestingFault(c.html).toStdString();
  }
  // A line that leaves its colour open spoils the file from there on.
  const QString spoiled = QDir(dir.path()).filePath(QStringLiteral("spoiled.html"));
  {
    QVornaLogger log;
    log.setLogFilePath(spoiled);
    log.appendWorkerLine(red + QStringLiteral("## no end<span>"), false);
    log.appendWorkerLine(QStringLiteral("next"), false);
  }
  EXPECT_NE(vornaTest::logFileFault(spoiled), QString());
}

TEST_F(LogDock, EntriesStayVisibleWhenTheFileCannotBeWritten) {
  // A folder that does not exist: neither the sub-folder nor the file can be made.
  QVornaLogger missing;
  missing.setLogFilePath(QDir(dir.path()).filePath(QStringLiteral("gone/qvornalog.html")));
  missing << QStringLiteral("kept") << QStringLiteral("also kept");
  EXPECT_EQ(
      viewLines(missing),
      (QStringList{QStringLiteral("Warning: failed to create log subfolder in data directory! "
                                  "Check folder permissions!"),
                   QStringLiteral("Warning: logfile cannot be written! Check permissions!"),
                   QStringLiteral("kept"), QStringLiteral("also kept")}));

  // A device that opens but takes no bytes: each entry warns and is still shown.
  if (!QFile::exists(QStringLiteral("/dev/full")))
    GTEST_SKIP() << "no /dev/full";
  QVornaLogger full;
  full.setLogFilePath(QStringLiteral("/dev/full"));
  full << QStringLiteral("one") << QStringLiteral("two");
  const QStringList lines = viewLines(full);
  EXPECT_EQ(lines.count(QStringLiteral("Warning: failed to write message to logfile.")), 2);
  EXPECT_TRUE(lines.contains(QStringLiteral("one")));
  EXPECT_TRUE(lines.contains(QStringLiteral("two")));
}

TEST_F(LogDock, ProgressStopsAtMaximum) {
  QVornaLogger log;
  log.logProgressBar->setMaximum(2);
  for (int i = 0; i < 3; ++i)
    log.stepProgress();
  EXPECT_EQ(log.logProgressBar->value(), 2);
}

} // namespace

// The log file: line format, rotation at 2,097,151 bytes with five generations, whole lines from
// concurrent threads, and fatal messages written before the process ends.
#include "shell/logcategory.h"
#include "shell/logging.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Removes the log and its numbered generations that an earlier run left, so the line counts and
// the checks for ".1" see only what this test causes. Removing a file that is not there is no
// error.
QString freshLog(const std::string& name) {
  const std::filesystem::path path = vornaTest::scratchFile("logging", name);
  std::filesystem::remove(path);
  for (int n = 1; n <= kLogGenerations; ++n)
    std::filesystem::remove(path.string() + "." + std::to_string(n));
  return QString::fromStdString(path.string());
}

// A file that cannot be opened gives an empty list, so callers assert the size before they index.
// Skipping empty parts drops the one after the last line end; a blank line in the log would also
// go uncounted.
QStringList lines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Brings the log to a chosen size without logging two megabytes. A failed ASSERT here leaves only
// this helper, not the calling test.
void resize(const QString& path, qint64 size) { ASSERT_TRUE(QFile::resize(path, size)); }

// The whole line must match, for example "[2024-01-02T03:04:05.678] W/1a2b a warning (?:0,
// vorna)": time with milliseconds, level letter, hexadecimal number, message, then place and
// category in parentheses.
const QRegularExpression kLine(QStringLiteral(
    R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\] [DIWEF?]/[0-9a-f]+ .* \(.*:\d+, .*\)$)"));

TEST(Logging, WritesOneFormattedLinePerMessageWithCategoryAndLevel) {
  const QString path = freshLog("format.log");
  initLogging(path);
  qCWarning(logCategory) << "a warning";
  // The "%1" arrives through an argument, so printf formatting leaves it alone and it reaches the
  // log handler as message text.
  qDebug("plain %s", "debug 100%1");
  const QStringList got = lines(path);
  // initLogging writes a line of its own, so two messages make three lines.
  ASSERT_EQ(got.size(), 3);
  EXPECT_TRUE(got[0].contains(QStringLiteral("I/")) &&
              got[0].contains(QStringLiteral("Logging initialized at")))
      << got[0].toStdString();
  EXPECT_TRUE(got[1].contains(QStringLiteral(" W/")) && got[1].endsWith(QStringLiteral(", vorna)")))
      << got[1].toStdString();
  // A placeholder inside the message stays; plain qDebug has the category "default".
  EXPECT_TRUE(got[2].contains(QStringLiteral("D/")) &&
              got[2].contains(QStringLiteral("plain debug 100%1")) &&
              got[2].endsWith(QStringLiteral(", default)")))
      << got[2].toStdString();
  for (const QString& line : got)
    EXPECT_TRUE(kLine.match(line).hasMatch()) << line.toStdString();
  EXPECT_EQ(logFilePath(), path);
}

TEST(Logging, RotatesOnlyPastTheLimitAndTheCausingLineStartsTheNewFile) {
  const QString path = freshLog("rotate.log");
  initLogging(path);
  resize(path, kLogRotationLimit);
  qCInfo(logCategory) << "at the limit";
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".1")));
  // The line just written took the file past the limit, so it is cut back to exactly one byte over
  // it. The next message must then rotate before it is written.
  resize(path, kLogRotationLimit + 1);
  qCInfo(logCategory) << "past the limit";
  ASSERT_TRUE(QFile::exists(path + QStringLiteral(".1")));
  // The old file moves unchanged: had the causing line gone into it first, it would be larger than
  // limit + 1.
  EXPECT_EQ(QFile(path + QStringLiteral(".1")).size(), kLogRotationLimit + 1);
  const QStringList fresh = lines(path);
  ASSERT_EQ(fresh.size(), 1);
  EXPECT_TRUE(fresh[0].contains(QStringLiteral("past the limit")));
}

TEST(Logging, RotationShiftsGenerationsAndDropsTheFifth) {
  const QString path = freshLog("generations.log");
  initLogging(path);
  // Each generation holds its own number, so after one shift file n must hold n - 1: ".2" holds 1,
  // ".5" holds 4, and the 5 is gone.
  for (int n = 1; n <= kLogGenerations; ++n) {
    QFile g(path + QStringLiteral(".%1").arg(n));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray::number(n));
  }
  resize(path, kLogRotationLimit + 1);
  qCInfo(logCategory) << "rotate";
  for (int n = 2; n <= kLogGenerations; ++n) {
    QFile g(path + QStringLiteral(".%1").arg(n));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray::number(n - 1)) << "generation " << n;
  }
  EXPECT_EQ(QFile(path + QStringLiteral(".1")).size(), kLogRotationLimit + 1);
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".6")));
}

TEST(Logging, LinesOfConcurrentThreadsNeverMix) {
  const QString path = freshLog("threads.log");
  initLogging(path);
  constexpr int kThreads = 8, kLines = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      // Without noquote the text would be logged in quotation marks and the pattern below would
      // not match.
      for (int i = 0; i < kLines; ++i)
        qCDebug(logCategory).noquote() << QStringLiteral("thread %1 line %2 end").arg(t).arg(i);
    });
  for (std::thread& t : threads)
    t.join();
  const QStringList got = lines(path);
  // 8 threads with 300 lines each and the line of initLogging make 2401. They stay far below the
  // rotation limit; many more lines would rotate the file and break this count.
  ASSERT_EQ(got.size(), 1 + kThreads * kLines);
  // The order of the threads is open, so only the form of each line is checked. The end anchor
  // rejects a line with another thread's text after it.
  const QRegularExpression body(QStringLiteral(" thread \\d+ line \\d+ end \\(\\?:0, vorna\\)$"));
  for (qsizetype i = 1; i < got.size(); ++i)
    ASSERT_TRUE(kLine.match(got[i]).hasMatch() && body.match(got[i]).hasMatch())
        << got[i].toStdString();
}

TEST(LoggingDeathTest, FatalMessageIsWrittenBeforeTheProcessEnds) {
  const QString path = freshLog("fatal.log");
  // The statement runs in a child process, so initLogging does not redirect the parent's log; the
  // parent then reads the file the child left. The empty pattern accepts whatever the child
  // prints.
  EXPECT_DEATH(
      {
        initLogging(path);
        qFatal("fatal in the child");
      },
      "");
  const QStringList got = lines(path);
  ASSERT_FALSE(got.isEmpty());
  EXPECT_TRUE(got.last().contains(QStringLiteral(" F/")) &&
              got.last().contains(QStringLiteral("fatal in the child (?:0, default)")))
      << got.last().toStdString();
}

} // namespace

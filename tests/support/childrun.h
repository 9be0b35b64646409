#pragma once
// This test program run again, offscreen, as a child process on the tests of a filter with
// variables added to its environment: what a test needs of another screen or scale, which Qt
// reads once at its start.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>

#include <utility>
#include <vector>

namespace vornaTest {

struct ChildRun {
  bool ended = false; // started and ended of itself within the time allowed
  QProcess::ExitStatus status = QProcess::CrashExit;
  int code = -1;
  QString output; // stdout and stderr together
};

inline ChildRun runTestsAsChild(const QString& filter,
                                const std::vector<std::pair<QString, QString>>& variables) {
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : variables)
    environment.insert(name, value);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  ChildRun result;
  result.ended = run.waitForStarted(30000) && run.waitForFinished(300000);
  result.status = run.exitStatus();
  result.code = run.exitCode();
  result.output = QString::fromLocal8Bit(run.readAll());
  return result;
}

// The child run ended of itself and well, its summary line `passed` ("[  PASSED  ] 1 test");
// failures show the last `tail` characters of its output.
inline void expectChildPassed(const ChildRun& run, const char* passed, qsizetype tail = 20000) {
  ASSERT_TRUE(run.ended) << run.output.right(tail).toStdString();
  EXPECT_EQ(run.status, QProcess::NormalExit);
  EXPECT_EQ(run.code, 0) << run.output.right(tail).toStdString();
  EXPECT_TRUE(run.output.contains(QLatin1String(passed))) << run.output.right(tail).toStdString();
}

} // namespace vornaTest

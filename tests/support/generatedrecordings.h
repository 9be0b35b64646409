#pragma once
// Recordings a committed generator script (tests/app/analysis/<script>) writes, made once per
// test run into the scratch folder: the folder, or nothing with the reason (no system python3,
// or numpy missing where the script needs it). A generator that breaks fails the test.

#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace vornaTest {

inline std::optional<std::filesystem::path>
generatedRecordings(const char* folder, const char* script, const QStringList& arguments,
                    bool needsNumpy, int timeoutMs, std::string* failure) {
  namespace fs = std::filesystem;
  const auto qpath = [](const fs::path& p) { return QString::fromStdString(p.string()); };
  const QString python = QStringLiteral("/usr/bin/python3");
  if (!QFile::exists(python)) {
    *failure = "the road recordings need /usr/bin/python3";
    return std::nullopt;
  }
  if (needsNumpy) {
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import numpy")});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) {
      *failure = "the road recording needs /usr/bin/python3 with numpy (python3-numpy)";
      return std::nullopt;
    }
  }
  const fs::path dir = scratchDir() / folder / "recordings";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = sourceDir() / "tests" / "app" / "analysis" / script;
  QProcess p;
  p.start(python, QStringList{qpath(path), qpath(dir)} + arguments);
  if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0) {
    // A generator that breaks is a failure of the test, not a reason to skip it.
    ADD_FAILURE() << script << " failed: " << p.readAllStandardError().toStdString();
    *failure = "the generator failed";
    return std::nullopt;
  }
  return dir;
}

} // namespace vornaTest

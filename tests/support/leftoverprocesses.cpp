#include "leftoverprocesses.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

namespace vornaTest {

namespace {

constexpr const char* kMarker = "VORNA_TEST_PROCESS";
constexpr const char* kTestName = "VORNA_TEST_NAME";
constexpr std::string_view kTestNameEntry = "VORNA_TEST_NAME=";

std::string g_marker; // "VORNA_TEST_PROCESS=<pid>-<random>"

// Only ever replaced, never added, after the start: replacing a variable swaps one pointer, so
// a thread reading the environment meanwhile never sees the table moved.
void setTestName(const std::string& name) { setenv(kTestName, name.c_str(), 1); }

class TestNames : public testing::EmptyTestEventListener {
  void OnTestSuiteStart(const testing::TestSuite& suite) override { setTestName(suite.name()); }
  void OnTestStart(const testing::TestInfo& test) override {
    setTestName(std::string(test.test_suite_name()) + "." + test.name());
  }
};

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The NUL-separated entries of /proc/<pid>/environ or cmdline.
std::vector<std::string> entries(const std::string& text) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\0', start);
    if (end == std::string::npos)
      end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Ended processes wait as zombies for their parent: they run no more.
bool running(pid_t pid) {
  const std::string stat = fileText("/proc/" + std::to_string(pid) + "/stat");
  const std::string::size_type close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' &&
         stat[close + 2] != 'X';
}

struct Marked {
  pid_t pid = 0;
  std::string test;        // the test that ran when it started
  std::string commandLine; // blank-separated
};

std::vector<Marked> markedProcesses() {
  std::vector<Marked> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (pid == getpid())
      continue;
    bool ours = false;
    Marked m{pid, "?", ""};
    for (const std::string& variable : entries(fileText(entry.path() / "environ"))) {
      if (variable == g_marker)
        ours = true;
      else if (variable.starts_with(kTestNameEntry))
        m.test = variable.substr(kTestNameEntry.size());
    }
    if (!ours || !running(pid))
      continue;
    for (const std::string& word : entries(fileText(entry.path() / "cmdline"))) {
      if (!m.commandLine.empty())
        m.commandLine += ' ';
      m.commandLine += word;
    }
    found.push_back(m);
  }
  return found;
}

// None twice in a row: a process in the middle of its exec shows no environment for a moment,
// and one look then missed a process just started in the background.
bool waitForNone(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int emptyLooks = 0;
  while (emptyLooks < 2) {
    if (markedProcesses().empty()) {
      ++emptyLooks;
      if (emptyLooks < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    emptyLooks = 0;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

} // namespace

void markChildProcesses() {
  std::random_device random;
  std::string value = std::to_string(getpid());
  value += '-';
  value += std::to_string(random());
  value += std::to_string(random());
  setenv(kMarker, value.c_str(), 1);
  g_marker = kMarker;
  g_marker += '=';
  g_marker += value;
  setTestName("(before the tests)");
  testing::UnitTest::GetInstance()->listeners().Append(new TestNames);
}

bool endLeftoverProcesses() {
  if (g_marker.empty() || waitForNone(std::chrono::seconds(3)))
    return true;
  const std::vector<Marked> left = markedProcesses();
  for (const Marked& m : left) {
    std::fprintf(stderr, "left running by %s: process %d: %s\n", m.test.c_str(), int(m.pid),
                 m.commandLine.c_str());
    ::kill(m.pid, SIGTERM);
  }
  if (!waitForNone(std::chrono::seconds(2)))
    for (const Marked& m : markedProcesses())
      ::kill(m.pid, SIGKILL);
  waitForNone(std::chrono::seconds(2));
  return left.empty();
}

} // namespace vornaTest

// The test main's end: a process a test leaves running (here a detached one, as a daemon is)
// fails the test program, is named with the test that started it, and is ended.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include <sys/wait.h>

namespace {

// Run only by the test below, in a test program of its own: a shell starts the sleep in the
// background and ends, so the sleep belongs to no one here.
TEST(LeftoverProcesses, DISABLED_LeavesASleepRunning) {
  ASSERT_EQ(std::system("sleep 61 </dev/null >/dev/null 2>&1 &"), 0);
}

TEST(LeftoverProcesses, AProcessATestLeavesRunningFailsTheProgramAndIsEnded) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self +
                              "' --gtest_also_run_disabled_tests"
                              " --gtest_filter=LeftoverProcesses.DISABLED_LeavesASleepRunning 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer{};
  while (const size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    output.append(buffer.data(), n);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;

  std::smatch found;
  const std::regex line(
      "left running by LeftoverProcesses\\.DISABLED_LeavesASleepRunning: process ([0-9]+): "
      "sleep 61");
  ASSERT_TRUE(std::regex_search(output, found, line)) << output;
  const pid_t pid = static_cast<pid_t>(std::stol(found[1].str()));
  // Ended: gone, or a zombie of whoever adopted it.
  const auto gone = [pid] {
    if (::kill(pid, 0) != 0 && errno == ESRCH)
      return true;
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!stat)
      return true;
    char text[512] = {};
    const size_t n = fread(text, 1, sizeof(text) - 1, stat);
    std::fclose(stat);
    const std::string s(text, n);
    const auto close = s.rfind(')');
    return close != std::string::npos && close + 2 < s.size() && s[close + 2] == 'Z';
  };
  EXPECT_TRUE(gone()) << "the sleep still runs: " << pid;
  if (!gone())
    ::kill(pid, SIGKILL);
}

} // namespace

// Debug output sinks: capture, custom sinks, standard error and concurrent writes.
#include "system/debugoutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

using vornaSys::DebugCapture;
using vornaSys::debugOutput;

namespace {

// Runs `fn` with file descriptor 2 pointed at a temporary file and returns what reached it.
template <typename Fn> std::string stderrDuring(Fn fn) {
  std::fflush(stderr);
  std::FILE* tmp = std::tmpfile();
  if (!tmp)
    return "<no temporary file>";
  const int saved = dup(2);
  dup2(fileno(tmp), 2);
  fn();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  std::rewind(tmp);
  for (int c; (c = std::fgetc(tmp)) != EOF;)
    text += static_cast<char>(c);
  std::fclose(tmp);
  return text;
}

TEST(systemDebugOutput, CaptureCollectsWritesVerbatimAndClears) {
  DebugCapture capture;
  debugOutput("first line\n");
  debugOutput(std::string_view("a\0b", 3));
  debugOutput("");
  debugOutput("tail");
  EXPECT_EQ(capture.text(), std::string("first line\na\0btail", 18));
  capture.clear();
  EXPECT_EQ(capture.text(), "");
  debugOutput("after clear");
  EXPECT_EQ(capture.text(), "after clear");
}

TEST(systemDebugOutput, CustomSinkReceivesEachWriteInOneCall) {
  std::vector<std::string> calls;
  vornaSys::setDebugSink([&](std::string_view text) { calls.emplace_back(text); });
  debugOutput("one");
  debugOutput("two words\n");
  debugOutput(std::string(5000, 'x'));
  vornaSys::resetDebugSink();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "one");
  EXPECT_EQ(calls[1], "two words\n");
  EXPECT_EQ(calls[2], std::string(5000, 'x'));
}

// A capture hands the output back to whatever was there before: an outer capture, or the
// switched-off state.
TEST(systemDebugOutput, CaptureRestoresThePreviousSink) {
  DebugCapture outer;
  debugOutput("a");
  {
    DebugCapture inner;
    debugOutput("b");
    EXPECT_EQ(inner.text(), "b");
  }
  debugOutput("c");
  EXPECT_EQ(outer.text(), "ac");
}

TEST(systemDebugOutput, DefaultGoesToStandardErrorAndOffWritesNothing) {
  const std::string seen = stderrDuring([] {
    debugOutput("to stderr|");
    vornaSys::setDebugSink(nullptr);
    debugOutput("dropped while off|");
    {
      DebugCapture capture;
      debugOutput("captured|");
    }
    debugOutput("still off after the capture|");
    vornaSys::resetDebugSink();
    debugOutput("back on");
  });
  EXPECT_EQ(seen, "to stderr|back on");
}

// Four threads each write 500 distinct 100-character messages at once. The captured text must
// split into whole messages, each thread's in the order it wrote them.
TEST(systemDebugOutput, ConcurrentWritesNeverInterleave) {
  constexpr int kThreads = 4, kWrites = 500, kLen = 100;
  auto message = [](int t, int i) {
    const char fill = static_cast<char>('a' + t);
    std::string s(kLen, fill);
    const int head = std::snprintf(s.data(), kLen, "T%d#%d:", t, i);
    s[head] = fill; // over snprintf's terminator
    return s;
  };
  DebugCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i)
        debugOutput(message(t, i));
    });
  for (std::thread& th : threads)
    th.join();

  const std::string text = capture.text();
  ASSERT_EQ(text.size(), size_t{kThreads * kWrites * kLen});
  std::vector<int> next(kThreads, 0);
  for (size_t at = 0; at < text.size(); at += kLen) {
    const std::string got = text.substr(at, kLen);
    const int t = got[1] - '0';
    ASSERT_TRUE(t >= 0 && t < kThreads) << "offset " << at << ": " << got;
    ASSERT_EQ(got, message(t, next[t])) << "offset " << at;
    ++next[t];
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kWrites));
}

} // namespace

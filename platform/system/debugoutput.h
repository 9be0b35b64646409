#pragma once
// Process-wide debug output: the sink behind the library's debug stream. Every call hands one
// piece of text over whole; pieces from different threads never mix inside each other.

#include <functional>
#include <string_view>

#define VORNASYS_EXPORT __attribute__((visibility("default")))

namespace vornaSys {

// Receives each piece as it is written. Runs with the sink's lock held: it must not write to
// the debug output itself.
using DebugSink = std::function<void(std::string_view piece)>;

// Writes one piece to the current sink (standard error unless changed).
VORNASYS_EXPORT void debugOutput(std::string_view piece);

// Sends every later piece to `sink`; an empty function switches the output off.
VORNASYS_EXPORT void setDebugSink(DebugSink sink);

// Back to the default: standard error.
VORNASYS_EXPORT void resetDebugSink();

// Collects every piece written while it lives (tests, log capture); restores the previous sink
// when destroyed. Captures do not nest across threads: use one at a time.
class VORNASYS_EXPORT DebugCapture {
public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  std::string text() const;
  void clear();

private:
  struct State;
  State* state_;
};

} // namespace vornaSys

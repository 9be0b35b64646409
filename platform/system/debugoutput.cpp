// The process-wide debug output sink, its replacement and the capture tests read.
#include "system/debugoutput.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace vornaSys {
namespace {

// Routes debug text through one process-wide sink, guarded by a mutex, to stderr, a custom
// function or nowhere. DebugCapture installs a sink that appends to its own string, and its
// destructor puts the saved sink back. Nested captures must therefore end in reverse order of
// creation.
enum class Mode { StdErr, Custom, Off };

struct Sink {
  std::mutex mutex;
  Mode mode = Mode::StdErr;
  DebugSink custom;
};

Sink& sink() {
  static Sink* s = new Sink; // never destroyed: static destructors of other objects may still log
  return *s;
}

} // namespace

void debugOutput(std::string_view piece) {
  Sink& s = sink();
  // The lock is held while a custom sink runs, so that sink must not call back into these
  // functions: the mutex is not recursive.
  std::lock_guard<std::mutex> lock(s.mutex);
  switch (s.mode) {
  case Mode::StdErr:
    std::fwrite(piece.data(), 1, piece.size(), stderr);
    std::fflush(stderr);
    break;
  case Mode::Custom:
    s.custom(piece);
    break;
  case Mode::Off:
    break;
  }
}

void setDebugSink(DebugSink fn) {
  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The mode is chosen before fn is moved from; an empty fn turns output off.
  s.mode = fn ? Mode::Custom : Mode::Off;
  s.custom = std::move(fn);
}

void resetDebugSink() {
  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.mode = Mode::StdErr;
  s.custom = nullptr;
}

struct DebugCapture::State {
  std::shared_ptr<std::string> text = std::make_shared<std::string>();
  Mode previousMode = Mode::StdErr;
  DebugSink previous;
};

DebugCapture::DebugCapture() : state_(new State) {
  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  state_->previousMode = s.mode;
  state_->previous = std::move(s.custom);
  // The sink shares ownership of the string, so the text lives as long as either holder.
  std::shared_ptr<std::string> text = state_->text;
  s.mode = Mode::Custom;
  s.custom = [text](std::string_view piece) { text->append(piece); };
}

DebugCapture::~DebugCapture() {
  Sink& s = sink();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mode = state_->previousMode;
    s.custom = std::move(state_->previous);
  }
  delete state_;
}

std::string DebugCapture::text() const {
  Sink& s = sink();
  // The sink's mutex also guards the captured text, because debugOutput appends while holding it.
  std::lock_guard<std::mutex> lock(s.mutex);
  return *state_->text;
}

void DebugCapture::clear() {
  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  state_->text->clear();
}

} // namespace vornaSys

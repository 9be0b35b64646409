#pragma once
// Calls `react` with every log line of the process (any type, any category) while it lives: the
// program's log tells where a step stands, so a test can act between two of its statements (stop
// a server, write a row as another program instance would). Lines logged while `react` runs do
// not reach it again. Every line still goes where it went before, for a failure's story.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstdio>
#include <functional>
#include <utility>

namespace vornaTest {

class LogReaction {
public:
  explicit LogReaction(std::function<void(const QString&)> reaction) : react(std::move(reaction)) {
    current() = this;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& m) {
          LogReaction* r = current();
          if (!r)
            return;
          if (r->previous)
            r->previous(type, context, m);
          else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, m)));
          if (r->reacting)
            return;
          r->reacting = true;
          r->react(m);
          r->reacting = false;
        });
  }
  ~LogReaction() {
    qInstallMessageHandler(previous);
    current() = nullptr;
  }
  LogReaction(const LogReaction&) = delete;
  LogReaction& operator=(const LogReaction&) = delete;

private:
  static LogReaction*& current() {
    static LogReaction* c = nullptr;
    return c;
  }
  std::function<void(const QString&)> react;
  bool reacting = false;
  QtMessageHandler previous;
};

} // namespace vornaTest

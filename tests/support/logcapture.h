/*
 * Swaps in a process-wide Qt message handler that stores each message's bare text in the living
 * object and forwards nothing to the previous handler.
 */
#pragma once
// Every log line of the process (any type, any category) while it lives.

#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

namespace vornaTest {

class LogCapture {
public:
  LogCapture() {
    current() = this;
    // Qt takes a plain function pointer, so the lambda captures nothing and finds its object
    // through current().
    previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
      if (current())
        current()->lines << m;
    });
  }
  ~LogCapture() {
    qInstallMessageHandler(previous);
    current() = nullptr;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  QStringList lines;
  // Case-sensitive, and matched within one message at a time.
  bool contains(const QString& part) const {
    for (const QString& line : lines)
      if (line.contains(part))
        return true;
    return false;
  }

private:
  static LogCapture*& current() {
    static LogCapture* c = nullptr;
    return c;
  }
  QtMessageHandler previous;
};

} // namespace vornaTest

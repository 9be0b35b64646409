#pragma once
// A real X server for the tests that drive the built program as a separate process (xdotool,
// xwininfo), and a way to run such tools on it.

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace vornaTest {

// The standard output of an X tool run on the given display (waited for up to 10 s).
inline QString runXTool(const QString& tool, const QStringList& arguments, const QString& display) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  process.setProcessEnvironment(env);
  process.start(tool, arguments);
  process.waitForFinished(10000);
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// An Xvfb of its own for the owner's lifetime, on the display it picks itself.
class XServer {
public:
  XServer() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
      return;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    if (!server.waitForStarted(10000))
      return;
    QByteArray number;
    while (!number.endsWith('\n') && server.waitForReadyRead(10000))
      number += server.readAllStandardOutput();
    if (!number.trimmed().isEmpty())
      display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
  }
  ~XServer() {
    server.terminate();
    server.waitForFinished(10000);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  QProcess server;
  QString display; // empty when none started
};

} // namespace vornaTest

// qvornarengine: R for the statistics backend "embeddedR". It listens on 127.0.0.1 (--port,
// default 2899) before R starts, says so on its standard output, and serves one connection of
// the statistics driver with the design file given by --design.
#include "rengine/embeddedrsession.h"
#include "rengine/rengineserver.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>

#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port."),
                                      QStringLiteral("port"), QStringLiteral("2899"));
  const QCommandLineOption designOption(QStringLiteral("design"),
                                        QStringLiteral("The design file of the ANOVA."),
                                        QStringLiteral("file"));
  parser.addOption(portOption);
  parser.addOption(designOption);
  parser.addHelpOption();
  parser.process(app);
  bool portOk = false;
  const uint port = parser.value(portOption).toUInt(&portOk);
  if (!portOk || port == 0 || port > 65535) {
    std::fprintf(stderr, "qvornarengine: not a port: %s\n", qPrintable(parser.value(portOption)));
    return 2;
  }

  QVornaREngine::REngineServer server(parser.value(designOption));
  QString error;
  if (!server.listen(static_cast<quint16>(port), &error)) {
    std::fprintf(stderr, "qvornarengine: cannot listen on 127.0.0.1:%u: %s\n", port,
                 qPrintable(error));
    return 1;
  }
  std::printf("qvornarengine listening on 127.0.0.1:%u\n", port);
  std::fflush(stdout);
  // What R prints goes to standard error: nobody reads our standard output after this line.
  dup2(STDERR_FILENO, STDOUT_FILENO);

  try {
    static QVornaREngine::EmbeddedRSession session;
    QObject::connect(&server, &QVornaREngine::REngineServer::finished, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    server.setSession(&session);
    return app.exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvornarengine: %s\n", e.what());
    return 1;
  }
}

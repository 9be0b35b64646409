// Program start-up, the event loop and an orderly shutdown, also on SIGTERM and SIGINT.
#include "shell/startup.h"

#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "shell/applicationsettings.h"
#include "shell/logcategory.h"
#include "shell/logging.h"
#include "shell/qvornaaboutdialog.h"
#include "shell/qvornaapplication.h"
#include "system/allocationpolicy.h"
#include "widgets/qvornasplashscreen.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QColorSpace>
#include <QtGui/QSurfaceFormat>
#include <QtNetwork/QAbstractSocket>
#include <QtWidgets/QStyleFactory>

#include <csignal>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

QTranslator* g_translator = nullptr;
int g_signalPipe[2] = {-1, -1};
bool g_terminationRequested = false;

void onTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT close the main window as its close button does, so settings are written
// and the event loop ends normally.
std::unique_ptr<QSocketNotifier>
watchTerminationSignals(QPointer<QVornaMainWindow::QVornaMain> window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
    return nullptr;
  auto notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, [window] {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[0], &byte, 1);
    qCInfo(logCategory) << "termination signal received: closing the main window";
    // The signal can be handled before the event loop runs (the splash screen processes events
    // while the window is built); quitting then would be lost, so start-up checks the flag. Quit
    // explicitly once the window agreed to close: a splash screen still waiting for the window to
    // appear would otherwise keep the loop running.
    g_terminationRequested = true;
    if (window)
      window->terminationRequested = true;
    const bool closed = !window || window->close();
    if (closed && QThread::currentThread()->loopLevel() > 0)
      QCoreApplication::quit();
  });
  struct sigaction action = {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  return notifier;
}

void setDefaultSurfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 2);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  format.setSamples(4);
  format.setSwapInterval(1);
  format.setColorSpace(QColorSpace(QColorSpace::SRgb));
  format.setOption(QSurfaceFormat::DebugContext);
  QSurfaceFormat::setDefaultFormat(format);
}

void installAppTranslation(QCoreApplication& app, const QString& localeText) {
  if (!g_translator)
    g_translator = new QTranslator(&app);
  const QString localeName = QLocale(localeText).name();
  const QString language = localeName.section(QLatin1Char('_'), 0, 0);
  const QStringList roots = translationRoots();
  QString found;
  bool loaded = loadAppTranslation(g_translator, roots, localeName, &found);
  if (!loaded && language != localeName)
    loaded = loadAppTranslation(g_translator, roots, language, &found);
  if (loaded) {
    QCoreApplication::installTranslator(g_translator);
    qCDebug(logCategory) << "[i18n] Installed app translation for" << localeName << "from" << found;
  } else {
    qCDebug(logCategory) << "[i18n] No app translation found for" << localeName
                         << "in roots:" << roots;
  }
}

} // namespace

QStringList translationRoots() {
  QStringList roots;
  const QString fromEnvironment = QString::fromLocal8Bit(qgetenv("VORNA_TRANSLATIONS"));
  if (!fromEnvironment.isEmpty())
    roots << fromEnvironment;
  const QDir program(QCoreApplication::applicationDirPath());
  roots << program.filePath(QStringLiteral("translations"))
        << program.filePath(QStringLiteral("../translations"))
        << program.filePath(QStringLiteral("../share/qvorna/Translations"));
  roots.removeDuplicates();
  return roots;
}

bool loadAppTranslation(QTranslator* translator, const QStringList& roots,
                        const QString& localeName, QString* foundPath) {
  const QString base = QStringLiteral("qvorna_") + localeName;
  for (const QString& root : roots) {
    const QString folder = QDir(root).absolutePath();
    if (translator->load(base, folder, QString(), QString())) {
      if (foundPath)
        *foundPath = QDir(folder).filePath(base + QStringLiteral(".qm"));
      return true;
    }
  }
  return false;
}

int runQVorna(int argc, char** argv,
              const std::function<void(QVornaMainWindow::QVornaMain&)>& shown) {
  vornaSys::useRecordingAllocationPolicy();
  setDefaultSurfaceFormat();
  initVornaResources();
  qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << (argv[i] ? QString::fromUtf8(argv[i]) : QString());
  qInstallMessageHandler(consoleMessageHandler);

  auto app = std::make_unique<QVornaMainWindow::QVornaApplication>(argc, argv);
  initLogging();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  qCDebug(logCategory).noquote() << QString(90, QLatin1Char('='));
  qCDebug(logCategory).noquote() << "STARTING UP VORNA (Qt version) ";
  ApplicationSettings& settings = *app->settings;
  settings.read();
  QString localeText;
  if (settings.useSystemLanguage)
    localeText = QLocale::system().name();
  else if (settings.useCustomLanguage)
    localeText = settings.customLocale;
  settings.translationLocale = localeText;
  qCDebug(logCategory) << "localizing VORNA for" << localeText;
  installAppTranslation(*app, localeText);
  qCDebug(logCategory) << "localization done";

  auto pixmap = std::make_unique<QPixmap>(QStringLiteral(":/Resource/QVornaSplash1.2.png"));
  auto splash = std::make_unique<QVornaWidgets::QVornaSplashScreen>(*pixmap, Qt::WindowFlags());
  QFont splashFont(QStringLiteral("DejaVu Sans"), 8, 300, false);
  splash->setFont(splashFont);
  splash->show();
  QCoreApplication::processEvents();
  settings.splashScreen = splash.get();

  app->aboutDialog = new QVornaMainWindow::QVornaAboutDialog(nullptr, Qt::WindowFlags());
  auto window =
      std::make_unique<QVornaMainWindow::QVornaMain>(nullptr, Qt::WindowFlags(), splash.get());
  const std::unique_ptr<QSocketNotifier> terminationWatch = watchTerminationSignals(window.get());
  window->commandLineArguments = arguments;
  window->parseCommandLineArguments();
  window->show();
  splash->finish(window.get());
  settings.splashScreen = nullptr;
  if (shown) {
    QPointer<QVornaMainWindow::QVornaMain> guarded(window.get());
    QTimer::singleShot(0, app.get(), [guarded, &shown] {
      if (guarded)
        shown(*guarded);
    });
  }
  const int result = g_terminationRequested ? 0 : QApplication::exec();
  qCDebug(logCategory) << "REGULAR SHUTDOWN";

  window.reset();
  splash.reset();
  pixmap.reset();
  app.reset();
  g_translator = nullptr; // deleted with the application object
  return result;
}

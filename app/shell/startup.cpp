// Program start-up, the event loop and an orderly shutdown, also on SIGTERM and SIGINT.
#include "shell/startup.h"

#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "shell/applicationsettings.h"
#include "shell/libraryoutput.h"
#include "shell/logcategory.h"
#include "shell/logging.h"
#include "shell/qvornaapplication.h"
#include "shell/terminationsignals.h"
#include "system/allocationpolicy.h"
#include "widgets/qvornasplashscreen.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QColorSpace>
#include <QtGui/QSurfaceFormat>
#include <QtNetwork/QAbstractSocket>
#include <QtWidgets/QStyleFactory>

#include <memory>

namespace {

QTranslator* g_translator = nullptr;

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

// Ends the event loop once the main window has accepted its close and gone.
class QuitWithWindow : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      auto* window = qobject_cast<QVornaMainWindow::QVornaMain*>(watched);
      if (window && window->closeAccepted() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
    }
    return QObject::eventFilter(watched, event);
  }
};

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
              const std::function<void(QVornaMainWindow::QVornaMain&)>& shown,
              const std::function<void(ApplicationSettings&)>& settingsRead) {
  vornaSys::useRecordingAllocationPolicy();
  setDefaultSurfaceFormat();
  initVornaResources();
  qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << (argv[i] ? QString::fromUtf8(argv[i]) : QString());
  qInstallMessageHandler(consoleMessageHandler);

  auto app = std::make_unique<QVornaMainWindow::QVornaApplication>(argc, argv);
  // From here on SIGTERM and SIGINT end the program in order, also while a start-up question is
  // open: the question is rejected, start-up stops where it is and the event loop is skipped.
  auto terminationWatch = std::make_unique<QVornaShell::TerminationWatch>();
  QPointer<QVornaMainWindow::QVornaMain> liveWindow;
  bool windowShown = false;
  QObject::connect(terminationWatch.get(), &QVornaShell::TerminationWatch::requested, app.get(),
                   [&liveWindow, &windowShown] {
                     // A window still being built is never shown: start-up checks the flag.
                     if (!liveWindow || !windowShown)
                       return;
                     // Closed as its close button does, so the settings are written. Quit
                     // explicitly once it agreed: a splash screen still waiting for the window to
                     // appear would otherwise keep the loop running. A window closed already
                     // wrote them; whatever window still runs the loop must not keep it.
                     liveWindow->terminationRequested = true;
                     const bool closed = !liveWindow->isVisible() || liveWindow->close();
                     if (closed && QThread::currentThread()->loopLevel() > 0)
                       QCoreApplication::quit();
                   });
  initLogging();
  // The library's reports (a reader's warning above all) belong in the same log.
  QVornaShell::routeLibraryOutput();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  qCDebug(logCategory).noquote() << QString(90, QLatin1Char('='));
  qCDebug(logCategory).noquote() << "STARTING UP VORNA (Qt version) ";
  ApplicationSettings& settings = *app->settings;
  removeKilledSettingsSaves();
  settings.read();
  if (settingsRead)
    settingsRead(settings);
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

  // The about dialog is built when first asked for (the window's Help menu).
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  if (!QVornaShell::terminationRequested())
    window =
        std::make_unique<QVornaMainWindow::QVornaMain>(nullptr, Qt::WindowFlags(), splash.get());
  liveWindow = window.get();
  if (window && !QVornaShell::terminationRequested()) {
    window->commandLineArguments = arguments;
    window->parseCommandLineArguments();
  }
  // A closed main window ends the program: the toolkit's own rule waits for every shown
  // top-level window without a parent (Help > About, the calculation dialog, ...), which would
  // keep the process going without its main window.
  QuitWithWindow quitWithWindow;
  if (window)
    window->installEventFilter(&quitWithWindow);
  if (window && !QVornaShell::terminationRequested()) {
    window->show();
    windowShown = true;
    // The splash waits for the window's exposure and sleeps between its looks; the events
    // pending by now usually expose it, so the first look finds it exposed.
    QCoreApplication::processEvents();
    splash->finish(window.get());
  }
  settings.splashScreen = nullptr;
  if (shown) {
    QPointer<QVornaMainWindow::QVornaMain> guarded(window.get());
    QTimer::singleShot(0, app.get(), [guarded, &shown] {
      if (guarded)
        shown(*guarded);
    });
  }
  // A termination requested before the loop would be lost in it: the loop is not entered then.
  const int result = QVornaShell::terminationRequested() ? 0 : QApplication::exec();
  qCDebug(logCategory) << "REGULAR SHUTDOWN";

  window.reset();
  splash.reset();
  pixmap.reset();
  terminationWatch.reset();
  app.reset();
  g_translator = nullptr; // deleted with the application object
  return result;
}

#pragma once
// For the program's tests: an offscreen platform with one screen at the origin (1920 x 1080 unless
// the environment asks for another size), and the one QApplication of a test process (created on
// first use), so widgets, icons and fonts can be made in any test.

#include "vornatest.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vornaTest {

// Processes events until `done` holds; false after ms milliseconds.
inline bool waitFor(const std::function<bool()>& done, int ms = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

// The place and visibility of top and of every widget below it, to tell whether a round of
// events moved anything.
inline std::vector<std::pair<QRect, bool>> widgetLayout(const QWidget& top) {
  std::vector<std::pair<QRect, bool>> layout{{top.geometry(), top.isVisible()}};
  for (const QWidget* w : top.findChildren<QWidget*>())
    layout.emplace_back(w->geometry(), w->isVisible());
  return layout;
}

// Delivers the events queued now and, round by round, those their delivery queues (layout
// requests, zero-time timers, the window system's geometry and expose events) until a round
// moves, shows and hides no widget of top; false when the layout still moved after ms
// milliseconds. What the layout settles on is then on show, without waiting for a time.
inline bool waitUntilLaidOut(const QWidget& top, int ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  std::vector<std::pair<QRect, bool>> before = widgetLayout(top);
  while (clock.elapsed() <= ms) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    std::vector<std::pair<QRect, bool>> after = widgetLayout(top);
    if (after == before)
      return true;
    before = std::move(after);
  }
  return false;
}

// The size of the test screen: 1920 x 1080, or what VORNA_TEST_SCREEN says ("1366x768"), so a
// layout test can run again as a user of a smaller desktop sees the program.
inline std::pair<int, int> offscreenScreenSize() {
  int width = 1920;
  int height = 1080;
  if (const char* asked = std::getenv("VORNA_TEST_SCREEN")) {
    int w = 0;
    int h = 0;
    if (std::sscanf(asked, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 240) {
      width = w;
      height = h;
    }
  }
  return {width, height};
}

// Points the offscreen platform at a screen of known geometry (before any application exists).
inline void useOffscreenScreen() {
  const std::filesystem::path config = scratchFile("qpa", "screen.json");
  const auto [width, height] = offscreenScreenSize();
  std::ofstream(config) << R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": )" << width
                        << R"(, "height": )" << height
                        << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  const std::string platform = "offscreen:configfile=" + config.string();
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

// A user resource root with its "vorna2dUtil" folder inside the scratch folder, stored as
// "Folders/DataDir" in the native settings store (of this process, or the ".conf" file below
// configHome for a child process), so that a start asks no first-start questions.
inline std::filesystem::path presetResourceRoot(const std::filesystem::path& configHome = {}) {
  const std::filesystem::path root =
      (configHome.empty() ? scratchDir() : configHome.parent_path()) / "resources";
  std::filesystem::create_directories(root / "vorna2dUtil");
  const QString value = QString::fromStdString(root.string());
  if (configHome.empty()) {
    QSettings store(QStringLiteral("qvorna"), QStringLiteral("VORNA (Qt version)"));
    store.setValue(QStringLiteral("Folders/DataDir"), value);
    store.sync();
  } else {
    QSettings store(
        QString::fromStdString((configHome / "qvorna" / "VORNA (Qt version).conf").string()),
        QSettings::IniFormat);
    store.setValue(QStringLiteral("Folders/DataDir"), value);
    store.sync();
  }
  return root;
}

// Answers real modal windows as they open, from the application's event loop or the modal window's
// own: every 10 ms the active modal window, if there is one, goes to `answer`, which must accept,
// reject or close it. Start it once the application object exists; it stops when either the
// answerer or the application object goes.
//
// Given an object name, it answers only the next modal window of that name, once, with a script
// (QTest keys and clicks on the window's widgets, found by their object names) that must end it;
// `answered` then counts 1. The named form starts itself.
class ModalAnswerer {
public:
  explicit ModalAnswerer(std::function<void(QWidget&)> answerOne) : answer(std::move(answerOne)) {}
  ModalAnswerer(const QString& objectName, std::function<void(QWidget&)> script)
      : answer(std::move(script)), name(objectName), once(true) {
    start();
  }
  ~ModalAnswerer() { delete timer.data(); }
  ModalAnswerer(const ModalAnswerer&) = delete;
  ModalAnswerer& operator=(const ModalAnswerer&) = delete;
  void start() {
    timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible() || (once && answered > 0) ||
          (!name.isEmpty() && modal->objectName() != name))
        return;
      ++answered;
      answer(*modal);
    });
    timer->start(10);
  }
  int answered = 0; // windows handed to the answer so far

private:
  std::function<void(QWidget&)> answer;
  QString name;
  bool once = false;
  QPointer<QTimer> timer;
};

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "vorna-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit it would outlive Qt's own statics (the input devices that
  // showing a window registers) and crash tearing them down.
  static QApplication* app = [] {
    // A run on an X display (the OpenGL tests under xvfb-run) keeps it.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
      useOffscreenScreen();
    return new QApplication(argc, argv);
  }();
  return *app;
}

// The lines of a box's text that hold only punctuation or symbols (a quote closed on a line of
// its own): they read as a fault of the text, not as something to act on.
inline QStringList punctuationOnlyLines(const QString& text) {
  QStringList found;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString kept = line.trimmed();
    if (!kept.isEmpty() && std::all_of(kept.begin(), kept.end(), [](QChar c) {
          return c.isPunct() || c.isSymbol() || c.isSpace();
        }))
      found << line;
  }
  return found;
}

} // namespace vornaTest

// A first start (nothing stored) opens the main window over most of the screen's free area,
// inside it, with its tool bars and docks whole: on the test screen, a 1280 x 800 and a
// 2560 x 1440 one, each a start of its own.
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/startup.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include <string>

namespace {

// Starts the program on a screen of `size` ("1280x800"; empty: the test screen) as a first
// start, and runs `check` on the shown window.
void firstStartOn(const char* size,
                  const std::function<void(QVornaMainWindow::QVornaMain&)>& check) {
  const QByteArray asked = qgetenv("VORNA_TEST_SCREEN");
  if (*size)
    qputenv("VORNA_TEST_SCREEN", size);
  vornaTest::useOffscreenScreen();
  if (asked.isNull())
    qunsetenv("VORNA_TEST_SCREEN");
  else
    qputenv("VORNA_TEST_SCREEN", asked);
  {
    // Nothing of an earlier start: no geometry, no docks' state.
    QSettings store(QString::fromLatin1(kSettingsOrganisation),
                    QString::fromLatin1(kSettingsApplication));
    store.clear();
  }
  vornaTest::presetResourceRoot();
  QByteArray program("qvorna");
  char* argv[] = {program.data(), nullptr};
  bool shown = false;
  runQVorna(1, argv, [&](QVornaMainWindow::QVornaMain& window) {
    shown = true;
    QCoreApplication::processEvents();
    check(window);
    window.close();
  });
  EXPECT_TRUE(shown);
}

TEST(FirstWindow, CoversMostOfTheScreenWithItsBarsAndDocksWhole) {
  for (const char* size : {"", "1280x800", "2560x1440"}) {
    SCOPED_TRACE(*size ? size : "test screen");
    firstStartOn(size, [&](QVornaMainWindow::QVornaMain& window) {
      const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
      if (*size) {
        EXPECT_EQ(QString::asprintf("%dx%d", free.width(), free.height()).toStdString(), size);
      }
      const QRect frame = window.frameGeometry();
      const std::string where =
          QString::asprintf("%d,%d %dx%d on %dx%d", frame.x(), frame.y(), frame.width(),
                            frame.height(), free.width(), free.height())
              .toStdString();
      EXPECT_TRUE(free.contains(frame)) << where;
      // Most of the free area, each way.
      EXPECT_GE(frame.width(), free.width() * 85 / 100) << where;
      EXPECT_GE(frame.height(), free.height() * 85 / 100) << where;
      for (QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible())
          continue;
        SCOPED_TRACE(bar->objectName().toStdString());
        const QWidget* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_FALSE(more && more->isVisible()) << "actions behind the extension button";
      }
      const QWidget* menus =
          window.menuBar()->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
      EXPECT_FALSE(menus && menus->isVisible()) << "menus behind the extension button";
      // The docks a first start shows show their forms, not their "(too small)" stand-ins.
      for (QDockWidget* dock : window.findChildren<QDockWidget*>()) {
        const QWidget* standIn = window.dockPlaceholders.value(dock);
        EXPECT_FALSE(dock->isVisible() && standIn && standIn->isVisible())
            << dock->objectName().toStdString();
      }
    });
  }
}

} // namespace

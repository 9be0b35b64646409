// The about dialog is not built while the program starts; the Help menu's About builds and shows
// it, and a second About shows the same dialog.
#include "mainwindow/qvornamain.h"
#include "shell/qvornaaboutdialog.h"
#include "shell/qvornaapplication.h"
#include "shell/startup.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>

namespace {

// Runs the whole program through runQVorna and works the About action inside the callback that
// receives the main window. The callback only records what it saw in three flags, which are
// checked once runQVorna has returned.
TEST(AboutOnFirstUse, TheHelpMenusAboutBuildsTheDialogThatStartUpLeftOut) {
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  // Answers message boxes with Ok where they offer it, so none waits for a user; the previous
  // responder is put back after the run.
  const QVornaUi::Responder previous = QVornaUi::setResponder(
      [](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons buttons) {
        return (buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
      });
  QByteArray program("qvorna");
  char* argv[] = {program.data(), nullptr};
  // Each flag starts at its failing value, so a callback that returns early or never runs fails
  // the test.
  bool builtAtStart = true;
  bool shownByAbout = false;
  bool sameTheSecondTime = false;
  const int result = runQVorna(1, argv, [&](QVornaMainWindow::QVornaMain& window) {
    QVornaMainWindow::QVornaApplication* app = QVornaMainWindow::vornaApp();
    if (!app) {
      window.close();
      return;
    }
    builtAtStart = app->aboutDialog != nullptr;
    window.actionAbout->trigger();
    QCoreApplication::processEvents();
    QVornaMainWindow::QVornaAboutDialog* about = app->aboutDialog;
    shownByAbout = about && about->isVisible();
    if (about)
      about->close(); // hidden, kept for the next time
    window.actionAbout->trigger();
    // The null check matters: two null pointers would compare equal.
    sameTheSecondTime = app->aboutDialog == about && about && about->isVisible();
    // A dialog still shown could keep Qt's event loop running after the main window closes.
    if (about)
      about->hide();
    window.close();
  });
  QVornaUi::setResponder(previous);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(builtAtStart);
  EXPECT_TRUE(shownByAbout);
  EXPECT_TRUE(sameTheSecondTime);
}

} // namespace

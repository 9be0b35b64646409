// Where dialogs and message boxes open: over the middle of the window they belong to (their
// parent's window, or the main window for those made without a parent), frame and all, and inside
// the screen. The main window stands away from the screen's centre, so a box centred on the
// screen or left at the origin shows up.
#include "dialogs/dialoggeometry.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMessageBox>

#include <functional>

namespace {

class DialogCentring : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->resize(1100, 700);
    window->move(60, 40);
    window->show();
    QApplication::processEvents();
    ASSERT_EQ(window->frameGeometry().topLeft(), QPoint(60, 40));
  }

  // The dialog's frame lies over the main window, its middle on the window's middle.
  void expectCentredOnWindow(const QRect& frame, const char* what) const {
    SCOPED_TRACE(what);
    const QRect over = window->frameGeometry();
    EXPECT_TRUE(over.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << "x" << frame.height();
    EXPECT_LE(std::abs(frame.center().x() - over.center().x()), 1) << frame.center().x();
    EXPECT_LE(std::abs(frame.center().y() - over.center().y()), 1) << frame.center().y();
  }

  // Runs `open` (which shows a modal window and waits) and notes the modal window's frame as it
  // is first on screen, then closes it.
  QRect frameOfModal(const std::function<void()>& open) {
    QRect frame;
    vornaTest::ModalAnswerer answer([&frame](QWidget& modal) {
      frame = modal.frameGeometry();
      modal.close();
    });
    answer.start();
    open();
    EXPECT_EQ(answer.answered, 1);
    return frame;
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
};

TEST_F(DialogCentring, DialogsOpenOverTheMiddleOfTheirWindow) {
  // Made with the main window, with a widget deep inside it, and without any parent.
  const struct {
    const char* what;
    QWidget* parent;
  } rows[] = {{"main window", window.get()},
              {"navigator dock", window->navigator.data()},
              {"no parent", nullptr}};
  for (const auto& row : rows) {
    QDialog dialog(row.parent);
    dialog.resize(420, 260);
    dialog.show();
    QApplication::processEvents();
    expectCentredOnWindow(dialog.frameGeometry(), row.what);
    // Opened again after it was closed, it comes back to the middle.
    dialog.hide();
    window->move(90, 70);
    QApplication::processEvents();
    dialog.show();
    QApplication::processEvents();
    expectCentredOnWindow(dialog.frameGeometry(), row.what);
    dialog.hide();
    window->move(60, 40);
    QApplication::processEvents();
  }
}

TEST_F(DialogCentring, MessageBoxesAndModalDialogsOpenOverTheMainWindow) {
  const QVornaUi::Responder none = QVornaUi::setResponder({});
  const QRect box = frameOfModal([this] {
    QVornaUi::showMessage(window.get(), QMessageBox::Warning, QStringLiteral("VORNA"),
                          QStringLiteral("A message long enough to widen the box a little."));
  });
  expectCentredOnWindow(box, "message box");
  const QRect orphan = frameOfModal([] {
    QVornaUi::showMessage(nullptr, QMessageBox::Critical, QStringLiteral("VORNA"),
                          QStringLiteral("Without a parent."));
  });
  expectCentredOnWindow(orphan, "message box without parent");
  const QRect input = frameOfModal([this] {
    bool ok = false;
    QInputDialog::getText(window->navigator, QStringLiteral("Name"), QStringLiteral("Name:"),
                          QLineEdit::Normal, QString(), &ok);
  });
  expectCentredOnWindow(input, "text input");
  QVornaUi::setResponder(none);
}

TEST_F(DialogCentring, TheImportDialogOpensOverTheMainWindow) {
  QVornaDialogs::QVornaImportSignalsDialog* import = window->importSignalsDialog;
  ASSERT_TRUE(import);
  const QRect frame = frameOfModal([import] { import->exec(); });
  expectCentredOnWindow(frame, "import dialog");
}

// A dialog taller than the screen's free area stays inside it, from its top.
TEST_F(DialogCentring, ADialogLargerThanTheRoomKeepsItsTopOnTheScreen) {
  QDialog dialog(window.get());
  const QRect free = window->screen()->availableGeometry();
  dialog.resize(600, free.height() + 200);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.frameGeometry().top(), free.top());
  EXPECT_GE(dialog.frameGeometry().left(), free.left());
}

} // namespace

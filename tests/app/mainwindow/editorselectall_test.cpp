// Ctrl+A, the main window's shortcut for the averages of the calculate dialog, inside editors:
// a focused text field, spin box, table cell editor or table selects all of its own contents and
// leaves the action alone; with the focus anywhere else the key still reaches the action.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornatablewidget.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include <functional>

// Named: the unity build joins this file with the other tests of the folder.
namespace editorselectalltest {

TEST(EditorSelectAll, EditorsKeepCtrlAAndTheActionHasItElsewhere) {
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QAction* averages = window->actionERPERFAverages;
  ASSERT_EQ(averages->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
  averages->setEnabled(true); // as with averages open
  window->show();
  QApplication::setActiveWindow(window.get());
  if (!QTest::qWaitForWindowActive(window.get()))
    GTEST_SKIP() << "no active window on this platform";

  // Editors of the kinds the program's forms and cells use, on the central widget; the table is
  // the one of the interval and batch docks.
  QWidget* host = window->QMainWindow::centralWidget();
  auto* table = new QVornaWidgets::QVornaTableWidget(host);
  table->setRowCount(2);
  table->setColumnCount(3);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      table->setItem(r, c, new QTableWidgetItem(QString::number(10 * r + c + 1)));
  auto* line = new QLineEdit(QStringLiteral("Fz Cz Pz"), host);
  auto* spin = new QSpinBox(host);
  spin->setRange(0, 1000);
  spin->setValue(420);
  auto* text = new QPlainTextEdit(QStringLiteral("first line\nsecond line"), host);
  auto* button = new QPushButton(QStringLiteral("no editor"), host);
  for (QWidget* w : std::initializer_list<QWidget*>{table, line, spin, text, button})
    w->show();
  QApplication::processEvents();

  QSignalSpy triggered(averages, &QAction::triggered);
  const struct {
    const char* what;
    std::function<QWidget*()> focus;        // gives the widget that has the focus
    std::function<bool(QWidget*)> selected; // its own select-all happened
    int triggers;                           // of the action
  } cases[] = {
      {"line edit", [&] { return line; },
       [](QWidget* w) { return static_cast<QLineEdit*>(w)->selectedText() == "Fz Cz Pz"; }, 0},
      {"spin box", [&] { return spin; },
       [](QWidget* w) {
         const auto* edit = w->findChild<QLineEdit*>();
         return edit && edit->selectedText() == "420";
       },
       0},
      {"text editor", [&] { return text; },
       [](QWidget* w) {
         return static_cast<QPlainTextEdit*>(w)->textCursor().selectedText().size() == 22;
       },
       0},
      {"table with a current cell",
       [&] {
         table->setCurrentCell(1, 1);
         return table;
       },
       [&](QWidget*) { return table->selectedItems().size() == 6; }, 0},
      {"table cell editor",
       [&] {
         table->clearSelection();
         table->editItem(table->item(0, 1));
         return QApplication::focusWidget();
       },
       [](QWidget* w) {
         auto* edit = qobject_cast<QLineEdit*>(w);
         return edit && edit->selectedText() == "2";
       },
       0},
      {"push button", [&] { return button; }, [](QWidget*) { return true; }, 1}, // no editor
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget* target = c.focus();
    ASSERT_NE(target, nullptr);
    target->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), target)
        << "focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nothing");
    triggered.clear();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(triggered.count(), c.triggers);
    EXPECT_TRUE(c.selected(target));
  }
  window->close();
}

// The same key in a spin box of the calculate dialog, a window of its own above the main window:
// the spin box selects its text, and the averages action stays untouched.
TEST(EditorSelectAll, ASpinBoxOfTheCalculateDialogKeepsCtrlA) {
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QAction* averages = window->actionERPERFAverages;
  averages->setEnabled(true); // as with averages open
  window->show();
  QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
  dialog->baselineGroup->setChecked(true);
  dialog->baselineEndSpin->setValue(103);
  dialog->show();
  QApplication::setActiveWindow(dialog);
  if (!QTest::qWaitForWindowActive(dialog))
    GTEST_SKIP() << "no active window on this platform";
  dialog->baselineEndSpin->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), dialog->baselineEndSpin);

  QSignalSpy triggered(averages, &QAction::triggered);
  QTest::keyClick(dialog->baselineEndSpin, Qt::Key_A, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(triggered.count(), 0);
  const auto* edit = dialog->baselineEndSpin->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->selectedText(), QStringLiteral("103"));
  dialog->hide();
  window->close();
}

} // namespace editorselectalltest

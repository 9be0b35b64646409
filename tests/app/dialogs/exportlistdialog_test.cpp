// The export list dialog: its form as the user sees it, a window of its own whatever parent it
// is given, and the geometry it remembers from one showing to the next however it was closed.
#include "clippedtexts.h"

#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/dialoggeometry.h"
#include "mainwindow/vornaresources.h"
#include "shell/dialogfont.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <functional>
#include <memory>
#include <set>

namespace {

using QVornaDialogs::QVornaExportListDialog;

// GoogleTest builds a fresh fixture for each test, so widgets and selections never carry over;
// only the settings store does, and SetUp clears the dialog's key there. The members depend on
// their order: the application must exist before calculateDialog is constructed, and dialog,
// declared last, is destroyed first.
class ExportListDialog : public ::testing::Test {
protected:
  void SetUp() override {
    initVornaResources();
    // The test process's own store (its home is a scratch folder): every test starts unshown.
    QSettings store = QVornaDialogs::dialogMemoryStore();
    // Cleared before the dialog is built, so neither its constructor nor its first showing can
    // find a geometry left by an earlier test.
    store.remove(QVornaExportListDialog::geometryKey());
    store.sync();
    dialog = std::make_unique<QVornaExportListDialog>(&calculateDialog);
  }

  // Runs exec with `script` answering the modal dialog; the script must end it.
  int execAnswered(const std::function<void(QWidget&)>& script) {
    // The answerer has to be in place before exec, which blocks in its own event loop until the
    // dialog ends.
    vornaTest::ModalAnswerer answer(QStringLiteral("QVornaExportListDialog"), script);
    const int result = dialog->exec();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(answer.answered, 1);
    return result;
  }

  // The form's size, or the least its rows need where the fonts make that wider (the combo box
  // keeps its 120 pixels beside its label).
  QSize formSize() const { return QSize(266, 269).expandedTo(dialog->minimumSizeHint()); }

  QApplication& app = vornaTest::application(); // before the first widget
  QDialog calculateDialog;                      // stands for the calculate dialog that creates it
  std::unique_ptr<QVornaExportListDialog> dialog;
};

TEST_F(ExportListDialog, FormHoldsTheNamedWidgetsWithTheirTexts) {
  // row: the place in the grid, -1 for a widget inside one of the grid's row layouts.
  const struct {
    const char* name;
    const char* className;
    // A null text skips the text check: a combo box and a list have no "text" property to compare.
    QString text;
    int row;
  } widgets[] = {
      {"label", "QLabel",
       QStringLiteral("Select source channel, highlight derived signals to export and press OK:"),
       0},
      {"label_2", "QLabel", QStringLiteral("Source channel:"), -1},
      {"sourceChannelCombo", "QComboBox", QString(), -1},
      {"exportSignalList", "QListWidget", QString(), 2},
      {"cancelButton", "QPushButton", QStringLiteral("Cancel"), -1},
      {"okButton", "QPushButton", QStringLiteral("OK"), -1},
  };
  for (const auto& w : widgets) {
    SCOPED_TRACE(w.name);
    // The search is recursive and goes by object name, so it also finds the widgets placed in the
    // nested row layouts.
    auto* widget = dialog->findChild<QWidget*>(QString::fromLatin1(w.name));
    ASSERT_NE(widget, nullptr);
    // This is the class the object was really built as, so a widget replaced by a subclass with
    // its own meta-object fails here.
    EXPECT_STREQ(widget->metaObject()->className(), w.className);
    if (!w.text.isNull()) {
      EXPECT_EQ(widget->property("text").toString(), w.text);
    }
    // The grid's indexOf sees only its direct items, so widgets inside a row layout carry -1 and
    // have their order checked further down.
    if (w.row >= 0) {
      int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
      dialog->gridLayout->getItemPosition(dialog->gridLayout->indexOf(widget), &row, &column,
                                          &rowSpan, &columnSpan);
      // Row, column and both spans are compared at once: the list, for example, must give (2, 0,
      // 1, 1).
      EXPECT_EQ(std::make_tuple(row, column, rowSpan, columnSpan), std::make_tuple(w.row, 0, 1, 1));
    }
  }
  // The two button rows, in the grid's rows 1 and 3, hold their widgets in this order.
  const auto rowOf = [&](QLayout* layout) {
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    dialog->gridLayout->getItemPosition(dialog->gridLayout->indexOf(layout), &row, &column,
                                        &rowSpan, &columnSpan);
    return row;
  };
  EXPECT_EQ(rowOf(dialog->horizontalLayout_2), 1);
  EXPECT_EQ(dialog->horizontalLayout_2->itemAt(0)->widget(), dialog->label_2);
  EXPECT_EQ(dialog->horizontalLayout_2->itemAt(1)->widget(), dialog->sourceChannelCombo);
  EXPECT_EQ(rowOf(dialog->horizontalLayout), 3);
  // Fatal on a wrong count, since itemAt returns null past the end and the lines below dereference
  // its result.
  ASSERT_EQ(dialog->horizontalLayout->count(), 3);
  ASSERT_NE(dialog->horizontalLayout->itemAt(0)->spacerItem(), nullptr);
  // The stretch comes first and takes the spare width, which keeps Cancel and OK together at the
  // end of the row.
  EXPECT_EQ(dialog->horizontalLayout->itemAt(0)->expandingDirections(), Qt::Horizontal);
  EXPECT_EQ(dialog->horizontalLayout->itemAt(1)->widget(), dialog->cancelButton);
  EXPECT_EQ(dialog->horizontalLayout->itemAt(2)->widget(), dialog->okButton);

  EXPECT_EQ(dialog->objectName(), QStringLiteral("QVornaExportListDialog"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export list"));
  EXPECT_FALSE(dialog->windowIcon().isNull());
  EXPECT_TRUE(dialog->label->wordWrap());
  EXPECT_GE(dialog->sourceChannelCombo->minimumWidth(), 120);
  EXPECT_FALSE(dialog->exportSignalList->isSortingEnabled());
  // Fatal, because item(i) is null beyond the count and the loop reads its text.
  ASSERT_EQ(dialog->exportSignalList->count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(dialog->exportSignalList->item(i)->text(), QStringLiteral("test"));
  // The form's 12-point texts show in the dialog family one point smaller.
  for (QWidget* w : std::initializer_list<QWidget*>{
           dialog->label, dialog->label_2, dialog->sourceChannelCombo, dialog->exportSignalList}) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_EQ(w->font().family(), dialogFontFamily());
    EXPECT_EQ(w->font().pointSize(), 11);
  }
  // Being handed the calculate dialog sets neither pointer; both are still null after
  // construction.
  EXPECT_EQ(dialog->mainWindow, nullptr);
  EXPECT_EQ(dialog->document, nullptr);
}

TEST_F(ExportListDialog, IsAWindowOfItsOwnThatOutlivesTheWidgetItWasGiven) {
  EXPECT_EQ(dialog->parent(), nullptr);
  EXPECT_TRUE(dialog->isWindow());
  auto given = std::make_unique<QWidget>();
  // A QPointer turns null when its object is destroyed. Had the dialog become a child of the given
  // widget, the reset below would delete it and the next check would fail.
  QPointer<QVornaExportListDialog> other = new QVornaExportListDialog(given.get());
  given.reset();
  ASSERT_FALSE(other.isNull());
  // With no parent to own it, the dialog must be deleted here.
  delete other.data();
}

TEST_F(ExportListDialog, OpensAtItsFormSizeThenWhereverItWasLeftHoweverItClosed) {
  QSize firstSize;
  // The size is read inside the script, while the dialog is showing, and closing the window makes
  // exec return 0, the rejected result.
  EXPECT_EQ(execAnswered([&](QWidget& w) {
              firstSize = w.size();
              w.close();
            }),
            0);
  EXPECT_EQ(firstSize, formSize());

  const struct {
    const char* ending;
    std::function<void(QVornaExportListDialog&)> close;
    int result;
  } endings[] = {
      {"OK", [](QVornaExportListDialog& d) { QTest::mouseClick(d.okButton, Qt::LeftButton); }, 1},
      {"Cancel",
       [](QVornaExportListDialog& d) { QTest::mouseClick(d.cancelButton, Qt::LeftButton); }, 0},
      // The window's close button: a close event, answered like Cancel.
      {"close button", [](QVornaExportListDialog& d) { d.close(); }, 0},
  };
  int step = 0;
  // Each ending takes two showings: the first moves the dialog and closes it in the way under
  // test, the second only reads where it opened.
  for (const auto& e : endings) {
    SCOPED_TRACE(e.ending);
    ++step;
    // The rectangle differs at each step, so one remembered from an earlier ending cannot pass:
    // step 1 gives (290, 180, 320, 330), step 2 (330, 210, 340, 340).
    const QRect left(250 + 40 * step, 150 + 30 * step, 300 + 20 * step, 320 + 10 * step);
    EXPECT_EQ(execAnswered([&](QWidget&) {
                dialog->setGeometry(left);
                e.close(*dialog);
              }),
              e.result);
    QRect shown;
    EXPECT_EQ(execAnswered([&](QWidget& w) {
                shown = w.geometry();
                QTest::mouseClick(dialog->okButton, Qt::LeftButton);
              }),
              1);
    EXPECT_EQ(shown, left);
  }
}

TEST_F(ExportListDialog, AnUnreadableStoredGeometryLeavesTheFormSize) {
  for (const QByteArray& stored : {QByteArray("not a geometry"), QByteArray()}) {
    SCOPED_TRACE(stored.toStdString());
    QSettings store = QVornaDialogs::dialogMemoryStore();
    // Written anew in each round, replacing whatever the previous round's closing may have stored
    // under the key.
    store.setValue(QVornaExportListDialog::geometryKey(), stored);
    store.sync();
    // The dialog from SetUp was built before these bytes were stored, so a new one is built now;
    // it also shows that a null parent is accepted.
    dialog = std::make_unique<QVornaExportListDialog>(nullptr);
    QSize size;
    EXPECT_EQ(execAnswered([&](QWidget& w) {
                size = w.size();
                w.close();
              }),
              0);
    EXPECT_EQ(size, formSize());
  }
}

TEST_F(ExportListDialog, SeveralSignalsCanBeHighlightedAndTheSourceIsOnlyChosen) {
  // Shown without exec, so the test keeps control and can click step by step; item rectangles are
  // only dependable once the window is laid out.
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QListWidget* list = dialog->exportSignalList;
  const auto click = [list](int row, Qt::KeyboardModifiers modifiers) {
    // visualItemRect answers in viewport coordinates, so the click must go to the viewport and not
    // to the list, whose frame would shift it.
    const QRect item = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, item.center());
  };
  const auto selectedRows = [list] {
    // A set, because selectedItems promises no order.
    std::set<int> rows;
    for (const QListWidgetItem* item : list->selectedItems())
      rows.insert(list->row(item));
    return rows;
  };
  click(0, {});
  click(2, Qt::ControlModifier);
  EXPECT_EQ(selectedRows(), (std::set<int>{0, 2}));
  // Shift extends the range begun at the last Ctrl click and keeps the rows picked before it.
  click(3, Qt::ShiftModifier);
  EXPECT_EQ(selectedRows(), (std::set<int>{0, 2, 3}));
  // A click without modifiers drops the whole earlier selection and leaves its own row.
  click(1, {});
  EXPECT_EQ(selectedRows(), (std::set<int>{1}));

  QComboBox* combo = dialog->sourceChannelCombo;
  combo->addItems({QStringLiteral("ECG"), QStringLiteral("EKG2")});
  EXPECT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->lineEdit(), nullptr);
  combo->setFocus();
  QTest::keyClicks(combo, QStringLiteral("xyz"));
  // Still the two entries added above: typing in a combo box that is not editable only searches
  // its entries, and none begins with these letters.
  EXPECT_EQ(combo->count(), 2);
  EXPECT_NE(combo->currentText(), QStringLiteral("xyz"));
  dialog->hide();
}

TEST_F(ExportListDialog, Screenshot) {
  dialog->sourceChannelCombo->addItem(QStringLiteral("ECG"));
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  EXPECT_EQ(vornaTest::clippedTexts(dialog.get()), QStringList());
  const QImage picture = dialog->grab().toImage();
  dialog->hide();
  const QString out =
      vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/export_list_dialog.png");
  // QImage::save does not create missing folders.
  QDir().mkpath(QFileInfo(out).path());
  ASSERT_TRUE(picture.save(out));
  // The picture is measured in device pixels, so this equality holds at a device pixel ratio of 1.
  EXPECT_EQ(picture.size(), formSize());
  std::set<QRgb> colours;
  // Every third pixel both ways is enough: a 266 by 269 picture gives 89 * 90 = 8010 samples. A
  // blank or nearly uniform picture stays at four colours or fewer and fails.
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3)
      colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 4u);
}

} // namespace

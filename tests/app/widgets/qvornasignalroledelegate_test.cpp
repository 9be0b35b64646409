// The usage editor of the import dialog's channel table: which roles its combo box offers for a
// map, that each choice reaches the model at once, and a cell text it does not offer.
#include "vornaapptest.h"
#include "widgets/qvornasignalroledelegate.h"

#include <gtest/gtest.h>

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTableView>

#include <memory>

namespace {

using QVornaWidgets::QVornaSignalRoleDelegate;

// The parameters stand in key order, which is also the order in which QMap iterates. A value is
// the text a choice shows, and the cases pass "invalid" for a role the combo box has to leave out.
QMap<QString, QString> roleMap(const char* analyze1, const char* analyze2, const char* display,
                               const char* ignore, const char* ref) {
  return {{"analyze1", analyze1},
          {"analyze2", analyze2},
          {"display", display},
          {"ignore", ignore},
          {"ref", ref}};
}

QStringList items(const QComboBox& combo) {
  QStringList out;
  for (int i = 0; i < combo.count(); ++i)
    out << combo.itemText(i);
  return out;
}

TEST(SignalRoleDelegate, OffersTheRolesOfTheMapInKeyOrder) {
  vornaTest::application();
  struct Case {
    const char* name;
    QMap<QString, QString> map;
    QStringList offered;
  };
  // In the ICG map only ref is "invalid", so four of the five keys leave a text: icg, z0, display,
  // ignore. With the empty map the expected texts are the five keys themselves.
  const Case cases[] = {
      {"ECG",
       roleMap("ecg", "invalid", "display", "ignore", "ecg-ref"),
       {"ecg", "display", "ignore", "ecg-ref"}},
      {"ICG",
       roleMap("icg", "z0", "display", "ignore", "invalid"),
       {"icg", "z0", "display", "ignore"}},
      {"VIEWRAW",
       roleMap("invalid", "invalid", "display", "ignore", "invalid"),
       {"display", "ignore"}},
      {"empty map", {}, {"analyze1", "analyze2", "display", "ignore", "ref"}},
      {"display not offered",
       roleMap("eda", "invalid", "invalid", "ignore", "eda-ref"),
       {"eda", "ignore", "eda-ref"}},
  };
  QStandardItemModel model(1, 1);
  model.setItem(0, 0, new QStandardItem(QStringLiteral("ignore")));
  QWidget parent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVornaSignalRoleDelegate delegate(nullptr, c.map);
    // Declared after the delegate, the editor is destroyed before it on each pass and takes itself
    // out of `parent`, so no editor is left over for the next case.
    std::unique_ptr<QWidget> editor(
        delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(items(*combo), c.offered);
  }
}

TEST(SignalRoleDelegate, EachChoiceReachesTheModelWhileTheEditorIsOpen) {
  vornaTest::application();
  QStandardItemModel model(2, 1);
  model.setItem(0, 0, new QStandardItem(QStringLiteral("ignore")));
  model.setItem(1, 0, new QStandardItem(QStringLiteral("no such role")));
  QTableView view;
  view.setModel(&model);
  // A view does not take ownership of a column delegate; this one is deleted because the view is
  // its parent.
  auto* delegate = new QVornaSignalRoleDelegate(
      &view, roleMap("ecg", "invalid", "display", "ignore", "ecg-ref"));
  view.setItemDelegateForColumn(0, delegate);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

  view.edit(model.index(0, 0));
  auto* combo = view.findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), QStringLiteral("ignore"));
  // The "invalid" analyze2 takes up no index: ecg is 0, display 1, ignore 2 and ecg-ref 3. The
  // model is read straight after each change, before anything closes the editor.
  combo->setCurrentIndex(0);
  EXPECT_EQ(model.item(0, 0)->text(), QStringLiteral("ecg"));
  combo->setCurrentIndex(3);
  EXPECT_EQ(model.item(0, 0)->text(), QStringLiteral("ecg-ref"));
  EXPECT_TRUE(combo->isVisible()); // still open
  // The signal makes the view close its editor, so `combo` must not be used after this.
  delegate->closeEditor(combo);

  // A text the map does not offer opens with no item chosen.
  std::unique_ptr<QWidget> editor(
      delegate->createEditor(view.viewport(), QStyleOptionViewItem(), model.index(1, 0)));
  auto* unknown = qobject_cast<QComboBox*>(editor.get());
  // No view drives this second editor, so the test loads it by hand. The cell is read afterwards
  // to show that loading an unknown text does not overwrite it.
  delegate->setEditorData(unknown, model.index(1, 0));
  EXPECT_EQ(unknown->currentIndex(), -1);
  EXPECT_EQ(model.item(1, 0)->text(), QStringLiteral("no such role"));
}

} // namespace

// The editors of the properties tree's value cells, as both delegates open them in a tree: which
// editor a cell's codes name, that every change reaches the model while the editor is open, what
// combo and check cells store, and that refilling an open editor neither commits nor connects.
#include "shell/pictograms.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"
#include "widgets/qvornaaxespropertiesdelegate.h"
#include "widgets/qvornadatasetpropertiesdelegate.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeView>

#include <functional>
#include <memory>

namespace {

using QVornaWidgets::QVornaAxesPropertiesDelegate;
using QVornaWidgets::QVornaDataSetPropertiesDelegate;
using QVornaWidgets::QVornaPropertyDelegate;

// The two values serve twice: as the category code stored in a cell and as the choice of delegate
// in CodedTree. Equal numbers on both sides make a matching pair; a cell coded 0 under the axes
// delegate is the mismatch that draws a warning box.
constexpr int kAxes = 1;
constexpr int kDataSet = 0;

// Every box the delegates show, answered with OK.
struct PropertyBoxes {
  PropertyBoxes() {
    // setResponder hands back the responder it replaces, which the destructor installs again, so a
    // test's answers end with its PropertyBoxes. Each box is recorded before OK is returned, so
    // the lists already hold it when the delegate carries on.
    previous = QVornaUi::setResponder([this](QMessageBox::Icon icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons) {
      icons << icon;
      titles << title;
      texts << text;
      return QMessageBox::Ok;
    });
  }
  ~PropertyBoxes() { QVornaUi::setResponder(previous); }
  // The installed responder captures this, so a copy would not be the object being filled, and its
  // destructor would restore the previous responder a second time.
  PropertyBoxes(const PropertyBoxes&) = delete;
  PropertyBoxes& operator=(const PropertyBoxes&) = delete;
  // The three lists grow together: the same position in each describes one box, in the order the
  // boxes were shown.
  QList<QMessageBox::Icon> icons;
  QStringList titles;
  QStringList texts;
  QVornaUi::Responder previous;
};

// A shown tree of coded value cells (column 1 of rows of their own) under one of the delegates.
struct CodedTree {
  explicit CodedTree(int delegateKind) {
    view.setModel(&model);
    if (delegateKind == kAxes)
      delegate = new QVornaAxesPropertiesDelegate(&view, &model);
    else
      delegate = new QVornaDataSetPropertiesDelegate(&view, &model);
    // The view does not take ownership of a delegate set here; the delegate is freed because the
    // view was passed as its parent when it was created.
    view.setItemDelegate(delegate);
    view.resize(400, 300);
    view.show();
  }
  // Appends one row and returns the index of its value cell. Rows are only ever added at the end,
  // so indexes returned earlier in a test keep pointing at their cells. An invalid display value
  // leaves the display role unset, as the check case of the refill test needs.
  QModelIndex cell(int code, int group, int item, const QVariant& display = {}) {
    auto* value = new QStandardItem();
    if (display.isValid())
      value->setData(display, Qt::DisplayRole);
    // The codes go in before the item joins the model, so the view and the delegate never meet a
    // half-coded cell and itemChanged does not fire for the setup.
    value->setData(code, QVornaDockWidgets::CategoryRole);
    value->setData(group, QVornaDockWidgets::GroupRole);
    value->setData(item, QVornaDockWidgets::IndexRole);
    model.appendRow({new QStandardItem(QStringLiteral("property")), value});
    // The tree lays out new rows lazily; running the pending events lets it do so before a test
    // asks for a cell's rectangle or opens an editor there.
    QCoreApplication::processEvents();
    return value->index();
  }
  // Opens the cell's editor as the tree does.
  template <class Editor> Editor* open(const QModelIndex& index) {
    // Going through the view makes it create, fill and place the editor by way of the delegate,
    // and keeps it registered as the cell's widget.
    view.edit(index);
    // Null when no editor opened or when it is of another type, so callers assert on the result
    // before using it.
    return qobject_cast<Editor*>(view.indexWidget(index));
  }
  // Closes an open editor as the tree does when the user leaves it.
  void close(QWidget* editor) {
    // The view reacts to this signal by letting go of the editor, so the pointer must not be used
    // after the call.
    Q_EMIT delegate->closeEditor(editor);
    QCoreApplication::processEvents();
  }

  // Members are built in the order they are declared, and a QTreeView needs an application object.
  // This empty helper makes sure there is one before the view member is constructed.
  struct ApplicationFirst {
    ApplicationFirst() { vornaTest::application(); }
  } applicationFirst;
  PropertyBoxes boxes;
  QStandardItemModel model;
  // Declared after the model and the boxes and so destroyed before them: the view never outlives
  // its model, and a box shown during its teardown would still be answered.
  QTreeView view;
  QVornaPropertyDelegate* delegate = nullptr; // child of the view
};

// Brings icons from different sources to one size and one pixel format, so that comparing two
// results compares the pictures and not how they happen to be stored.
QImage iconImage(const QIcon& icon, int side) {
  return icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(PropertyDelegates, EachCodedCellGetsItsEditor) {
  vornaTest::application();
  enum Type { Line, Double, Integer, Combo, Check };
  // The range counts for the two spin box types and the number of items for combos; line and check
  // rows leave them at zero and they are not looked at.
  struct Case {
    int code, group, item;
    Type type;
    double minimum = 0, maximum = 0;
    int items = 0;
  };
  const double limit = 1000000.0;
  // Taken from Qt at run time, because the colour combo is expected to offer exactly Qt's own
  // names, however many there are.
  const int colours = int(QColor::colorNames().size());
  const Case cases[] = {
      {kAxes, 0, 0, Line},
      {kAxes, 0, 1, Double, -limit, limit},
      {kAxes, 0, 2, Integer, 0, 100},
      {kAxes, 1, 0, Integer, 0, 100},
      {kAxes, 1, 1, Combo, 0, 0, 5},
      {kAxes, 1, 2, Combo, 0, 0, colours},
      {kAxes, 2, 0, Double, -limit, limit},
      {kAxes, 2, 1, Double, -limit, limit},
      {kAxes, 2, 2, Check},
      {kAxes, 2, 3, Check},
      {kAxes, 2, 4, Double, 0, limit}, // no document: the widest range
      {kAxes, 2, 5, Double, 0, limit},
      {kAxes, 3, 0, Check},
      {kAxes, 3, 1, Double, 0.01, limit},
      {kAxes, 3, 2, Check},
      {kAxes, 3, 3, Double, 0.01, limit},
      {kAxes, 3, 4, Check},
      {kAxes, 3, 5, Check},
      {kAxes, 4, 0, Check},
      {kAxes, 4, 1, Combo, 0, 0, 7},
      {kAxes, 4, 2, Integer, 0, 100},
      {kAxes, 5, 0, Integer, 0, 100},
      {kAxes, 5, 1, Double, 0, limit},
      {kAxes, 5, 4, Double, 0, limit},
      {kAxes, 6, 0, Check},
      {kAxes, 6, 11, Check},
      {kDataSet, 0, 0, Line},
      {kDataSet, 0, 1, Integer, 0, 100},
      {kDataSet, 0, 2, Check},
      {kDataSet, 1, 0, Integer, 0, 100},
      {kDataSet, 1, 1, Combo, 0, 0, 5},
      {kDataSet, 1, 2, Combo, 0, 0, colours},
  };
  QStandardItemModel model;
  // Without a view as parent the delegates live on the stack. They are declared after the model
  // they point to, so they are gone before it is.
  QVornaAxesPropertiesDelegate axes(nullptr, &model);
  QVornaDataSetPropertiesDelegate dataSets(nullptr, &model);
  QWidget parent;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << "/" << c.group << "/" << c.item);
    auto* value = new QStandardItem();
    value->setData(c.code, QVornaDockWidgets::CategoryRole);
    value->setData(c.group, QVornaDockWidgets::GroupRole);
    value->setData(c.item, QVornaDockWidgets::IndexRole);
    model.appendRow(value);
    // The two delegate classes differ, so one branch is cast to the shared base to give the
    // conditional a common type. The code of the row picks the delegate, which keeps each cell
    // with its own one.
    QVornaPropertyDelegate& d =
        c.code == kAxes ? static_cast<QVornaPropertyDelegate&>(axes) : dataSets;
    // The editor is a child of parent, yet deleting it here is sound: a widget leaves its parent's
    // child list when it is destroyed, so it is not deleted twice.
    std::unique_ptr<QWidget> editor(
        d.createEditor(&parent, QStyleOptionViewItem(), value->index()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), &parent);
    switch (c.type) {
    case Line:
      EXPECT_NE(qobject_cast<QLineEdit*>(editor.get()), nullptr);
      break;
    case Double: {
      auto* spin = qobject_cast<QDoubleSpinBox*>(editor.get());
      ASSERT_NE(spin, nullptr);
      EXPECT_DOUBLE_EQ(spin->minimum(), c.minimum);
      EXPECT_DOUBLE_EQ(spin->maximum(), c.maximum);
      EXPECT_EQ(spin->decimals(), 2);
      EXPECT_DOUBLE_EQ(spin->singleStep(), 1.0);
      EXPECT_TRUE(spin->isAccelerated());
      break;
    }
    case Integer: {
      auto* spin = qobject_cast<QSpinBox*>(editor.get());
      ASSERT_NE(spin, nullptr);
      // The table keeps its limits as doubles for both spin box types; the integer ranges are
      // whole numbers, so the conversion loses nothing.
      EXPECT_EQ(spin->minimum(), int(c.minimum));
      EXPECT_EQ(spin->maximum(), int(c.maximum));
      EXPECT_TRUE(spin->isAccelerated());
      break;
    }
    case Combo: {
      auto* combo = qobject_cast<QComboBox*>(editor.get());
      ASSERT_NE(combo, nullptr);
      EXPECT_FALSE(combo->isEditable());
      EXPECT_EQ(combo->count(), c.items);
      for (int i = 0; i < combo->count(); ++i)
        EXPECT_FALSE(combo->itemIcon(i).isNull()) << i;
      break;
    }
    case Check:
      EXPECT_NE(qobject_cast<QCheckBox*>(editor.get()), nullptr);
      break;
    }
  }
}

TEST(PropertyDelegates, ComboListsInTheirOrder) {
  vornaTest::application();
  QStandardItemModel model;
  QVornaAxesPropertiesDelegate axes(nullptr, &model);
  QWidget parent;
  // Codes a fresh cell, has the axes delegate build its editor and reads the item texts in order.
  // An editor that is not a combo gives an empty list, which then fails the comparison.
  const auto itemsOf = [&](int group, int item) {
    auto* value = new QStandardItem();
    value->setData(kAxes, QVornaDockWidgets::CategoryRole);
    value->setData(group, QVornaDockWidgets::GroupRole);
    value->setData(item, QVornaDockWidgets::IndexRole);
    model.appendRow(value);
    std::unique_ptr<QWidget> editor(
        axes.createEditor(&parent, QStyleOptionViewItem(), value->index()));
    QStringList out;
    if (auto* combo = qobject_cast<QComboBox*>(editor.get()))
      for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
  };
  EXPECT_EQ(itemsOf(1, 1),
            QStringList({"SolidLine", "DashLine", "DotLine", "DashDotLine", "DashDotDotLine"}));
  EXPECT_EQ(itemsOf(4, 1),
            QStringList({"Dot", "Circle", "Triangle", "Asterix", "Star", "Square", "Diamond"}));
  EXPECT_EQ(itemsOf(1, 2), QColor::colorNames());
}

TEST(PropertyDelegates, ComboCellsOpenOnTheirTextAndStoreTheChosenIcon) {
  struct Case {
    const char* name;
    int code, group, item;
    const char* start;
    int startPosition;
    const char* chosen;
    const char* icon;      // the picture stored with the choice
    const char* otherIcon; // one it must not be
  };
  // The picture numbers do not follow the list positions: DashLine at position 1 goes with
  // linestyle3 and DotLine at position 2 with linestyle2. Choosing a picture as position plus one
  // would swap the two, and the second icon in those rows catches exactly that.
  const Case cases[] = {
      {"axes pen style", kAxes, 1, 1, "DashLine", 1, "DotLine", ":/Resource/linestyle2_32.xpm",
       ":/Resource/linestyle3_32.xpm"},
      {"axes pen style, dashed", kAxes, 1, 1, "DotLine", 2, "DashLine",
       ":/Resource/linestyle3_32.xpm", ":/Resource/linestyle2_32.xpm"},
      {"data-set pen style", kDataSet, 1, 1, "SolidLine", 0, "DashDotDotLine",
       ":/Resource/linestyle5_32.xpm", ":/Resource/linestyle4_32.xpm"},
      {"marker", kAxes, 4, 1, "Triangle", 2, "Diamond", ":/Resource/MarkerTypeDiamond.png",
       ":/Resource/MarkerTypeSquare.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodedTree tree(c.code);
    const QModelIndex cell = tree.cell(c.code, c.group, c.item, QString::fromLatin1(c.start));
    auto* combo = tree.open<QComboBox>(cell);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), c.startPosition);
    EXPECT_EQ(tree.model.data(cell).toString(),
              QString::fromLatin1(c.start)); // opening writes nothing
    // Changing the index from code emits the combo's change signal just as a user's choice does,
    // and that signal is what has to bring about the commit.
    combo->setCurrentIndex(combo->findText(QString::fromLatin1(c.chosen)));
    // Stored while the editor is still open.
    EXPECT_EQ(tree.view.indexWidget(cell), combo);
    EXPECT_EQ(tree.model.data(cell).toString(), QString::fromLatin1(c.chosen));
    const QIcon stored = tree.model.data(cell, Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(iconImage(stored, 32), iconImage(QVornaIcons::icon(QLatin1String(c.icon)), 32));
    // Shows that the equality above means something: were both pictures to render alike, for
    // example empty, this line would fail.
    EXPECT_NE(iconImage(stored, 32), iconImage(QVornaIcons::icon(QLatin1String(c.otherIcon)), 32));
    EXPECT_TRUE(tree.boxes.texts.isEmpty());
  }
}

TEST(PropertyDelegates, ColourCellsOpenOnTheirNameAndStoreASwatch) {
  for (int code : {kAxes, kDataSet}) {
    SCOPED_TRACE(code);
    CodedTree tree(code);
    const QModelIndex cell = tree.cell(code, 1, 2, QStringLiteral("blue"));
    auto* combo = tree.open<QComboBox>(cell);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("blue"));
    // The opened item shows its colour plainly.
    EXPECT_EQ(combo->itemData(combo->currentIndex(), Qt::DecorationRole).value<QColor>(),
              QColor(Qt::blue));
    combo->setCurrentIndex(combo->findText(QStringLiteral("red")));
    EXPECT_EQ(tree.model.data(cell).toString(), QStringLiteral("red"));
    const QIcon swatch = tree.model.data(cell, Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(swatch.isNull());
    // The swatch must offer 20 by 20 itself, since a pixmap request does not scale a smaller
    // picture up.
    EXPECT_TRUE(swatch.availableSizes().contains(QSize(20, 20)));
    const QImage image = iconImage(swatch, 20);
    ASSERT_EQ(image.size(), QSize(20, 20));
    // Corners and centre all have to be pure red, so the swatch is a full fill with neither border
    // nor margin.
    for (const QPoint p : {QPoint(0, 0), QPoint(10, 10), QPoint(19, 19), QPoint(0, 19)})
      EXPECT_EQ(image.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
  }
}

TEST(PropertyDelegates, AComboCellWithAnUnlistedTextOpensUnchosenAndStaysAsItWas) {
  CodedTree tree(kAxes);
  const QModelIndex cell = tree.cell(kAxes, 1, 1, QStringLiteral("dashline"));
  auto* combo = tree.open<QComboBox>(cell);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), -1); // the match is exact and case-sensitive
  // Nothing was chosen, so no signal commits and the write is requested directly. With index -1 it
  // must neither blank the text nor add a picture.
  tree.delegate->setModelData(combo, &tree.model, cell);
  EXPECT_EQ(tree.model.data(cell).toString(), QStringLiteral("dashline"));
  EXPECT_FALSE(tree.model.data(cell, Qt::DecorationRole).isValid());
}

TEST(PropertyDelegates, CheckCellsKeepTheirValueInTheCheckStateAndSitSixPixelsIn) {
  struct Case {
    const char* name;
    int code, group, item;
  };
  const Case cases[] = {
      {"Grid", kAxes, 6, 2}, {"Lowpass", kAxes, 3, 0}, {"Visible", kDataSet, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodedTree tree(c.code);
    // The display text is planted so that the first commit can be seen to clear it; the value
    // itself lives in the check state role alone.
    const QModelIndex cell = tree.cell(c.code, c.group, c.item, QStringLiteral("stale text"));
    tree.model.setData(cell, Qt::Unchecked, Qt::CheckStateRole);
    auto* box = tree.open<QCheckBox>(cell);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    const QRect rect = tree.view.visualRect(cell);
    // Only the left edge moves: a cell 100 pixels wide gets a box 94 wide whose right edge is
    // still the cell's.
    EXPECT_EQ(box->geometry(), rect.adjusted(6, 0, 0, 0));
    // It hides the check mark the cell paints beneath it.
    EXPECT_TRUE(box->autoFillBackground());
    box->setChecked(true);
    // Qt::Checked is 2, so a plain true stored as 1 would read as partially checked and fail here.
    EXPECT_EQ(tree.model.data(cell, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(tree.model.data(cell).toString(), QString());
    box->setChecked(false);
    EXPECT_EQ(tree.model.data(cell, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(tree.view.indexWidget(cell), box);
  }
}

TEST(PropertyDelegates, OtherEditorsFillTheCell) {
  CodedTree tree(kAxes);
  const QModelIndex number = tree.cell(kAxes, 2, 0, 1.5);
  const QModelIndex text = tree.cell(kAxes, 0, 0, QStringLiteral("ECG"));
  auto* spin = tree.open<QDoubleSpinBox>(number);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->geometry(), tree.view.visualRect(number));
  EXPECT_DOUBLE_EQ(spin->value(), 1.5);
  tree.close(spin);
  auto* line = tree.open<QLineEdit>(text);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->geometry(), tree.view.visualRect(text));
  EXPECT_EQ(line->text(), QStringLiteral("ECG"));
}

TEST(PropertyDelegates, SpinStepsCommitAtOnceTextWhenEditingEnds) {
  CodedTree tree(kAxes);
  const QModelIndex amplitude = tree.cell(kAxes, 2, 1, 1.0);
  const QModelIndex width = tree.cell(kAxes, 1, 0, 3);
  const QModelIndex name = tree.cell(kAxes, 0, 0, QStringLiteral("ECG"));
  // Created after the cells are in place, so it counts only what the editors write.
  QSignalSpy changes(&tree.model, &QStandardItemModel::itemChanged);

  auto* spin = tree.open<QDoubleSpinBox>(amplitude);
  ASSERT_NE(spin, nullptr);
  // With a step of 1.0 the value goes from 1 to 2 to 3, and each step must cause exactly one item
  // change, hence the count of two below.
  spin->stepUp();
  EXPECT_DOUBLE_EQ(tree.model.data(amplitude).toDouble(), 2.0);
  spin->stepUp();
  EXPECT_DOUBLE_EQ(tree.model.data(amplitude).toDouble(), 3.0);
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(tree.view.indexWidget(amplitude), spin);
  tree.close(spin);

  auto* whole = tree.open<QSpinBox>(width);
  ASSERT_NE(whole, nullptr);
  whole->stepDown();
  EXPECT_EQ(tree.model.data(width).toInt(), 2);
  // The stored value has to stay an integer; text such as "2" would pass the toInt check above but
  // not this one.
  EXPECT_EQ(tree.model.data(width).typeId(), QMetaType::Int);
  tree.close(whole);

  auto* line = tree.open<QLineEdit>(name);
  ASSERT_NE(line, nullptr);
  // Drops the changes of the spin box steps, so that the zero below speaks for the typing alone.
  changes.clear();
  line->selectAll();
  QTest::keyClicks(line, QStringLiteral("EMG"));
  EXPECT_EQ(line->text(), QStringLiteral("EMG"));
  EXPECT_EQ(tree.model.data(name).toString(), QStringLiteral("ECG"));
  EXPECT_EQ(changes.count(), 0);
  // Return ends the editing, which is the moment a line edit commits; until then the model kept
  // "ECG".
  QTest::keyClick(line, Qt::Key_Return);
  EXPECT_EQ(tree.model.data(name).toString(), QStringLiteral("EMG"));
  EXPECT_TRUE(tree.boxes.texts.isEmpty());
}

TEST(PropertyDelegates, TypingIntoASpinBoxCommitsEachValueAndKeepsTheText) {
  // Each keystroke commits, and the tree refills the open editor with what it committed: the
  // refill must not turn "1" into "1.00" under the cursor.
  CodedTree tree(kAxes);
  const QModelIndex amplitude = tree.cell(kAxes, 2, 0, 0.0);
  auto* spin = tree.open<QDoubleSpinBox>(amplitude);
  ASSERT_NE(spin, nullptr);
  // Fixes the decimal point, which on a machine with a comma locale would otherwise not be
  // accepted as typed.
  spin->setLocale(QLocale::c());
  spin->selectAll();
  // The values committed on the way are 1, 12, 12 again for "12." and 12.5. A refill to "1.00"
  // after the first key would already use up both decimals and spoil the keys that follow.
  QTest::keyClicks(spin, QStringLiteral("12.5"));
  EXPECT_DOUBLE_EQ(spin->value(), 12.5);
  EXPECT_DOUBLE_EQ(tree.model.data(amplitude).toDouble(), 12.5);
}

TEST(PropertyDelegates, ACellTheModelCorrectsShowsInTheOpenEditorWithoutASecondCommit) {
  // As the properties view does with a cut-off it refuses: it writes the value that holds back
  // while the commit is still under way.
  CodedTree tree(kAxes);
  const QModelIndex cutOff = tree.cell(kAxes, 3, 1, 20.0);
  // Writing 100 from inside the handler emits itemChanged once more, but 100 is not greater than
  // 100, so the second call does nothing and the recursion ends.
  QObject::connect(&tree.model, &QStandardItemModel::itemChanged, [&](QStandardItem* item) {
    if (item->data(Qt::DisplayRole).toDouble() > 100.0)
      item->setData(100.0, Qt::DisplayRole);
  });
  auto* spin = tree.open<QDoubleSpinBox>(cutOff);
  ASSERT_NE(spin, nullptr);
  QSignalSpy commits(tree.delegate, &QAbstractItemDelegate::commitData);
  // The commit stores 150, the handler replaces it with 100 and the view refills the spin box with
  // that. This refill changes the spin box's value too, yet must not count as a user's change, so
  // one commit remains.
  spin->setValue(150.0);
  EXPECT_DOUBLE_EQ(tree.model.data(cutOff).toDouble(), 100.0);
  EXPECT_DOUBLE_EQ(spin->value(), 100.0);
  EXPECT_EQ(commits.count(), 1);
}

TEST(PropertyDelegates, RefillingAnOpenEditorCommitsNothingAndConnectsOnce) {
  struct Case {
    const char* name;
    int group, item;
    QVariant value;
    // Makes a single change of the kind the editor reports. The casts are unchecked and rely on
    // the group and item of the same row naming that editor type.
    std::function<void(QWidget*)> change;
  };
  // Each change has to be a real one: the combo opens on "Dot" at position 0 and moves to 3,
  // because setting the current index again would emit nothing. The line edit's signal is emitted
  // by hand and commits even with its text unchanged.
  const Case cases[] = {
      {"double", 2, 0, 1.0, [](QWidget* w) { static_cast<QDoubleSpinBox*>(w)->stepUp(); }},
      {"integer", 4, 2, 3, [](QWidget* w) { static_cast<QSpinBox*>(w)->stepUp(); }},
      {"combo", 4, 1, QStringLiteral("Dot"),
       [](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(3); }},
      {"check", 6, 0, {}, [](QWidget* w) { static_cast<QCheckBox*>(w)->toggle(); }},
      {"line", 0, 0, QStringLiteral("ECG"),
       [](QWidget* w) { Q_EMIT static_cast<QLineEdit*>(w)->editingFinished(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodedTree tree(kAxes);
    const QModelIndex cell = tree.cell(kAxes, c.group, c.item, c.value);
    tree.view.edit(cell);
    QWidget* editor = tree.view.indexWidget(cell);
    ASSERT_NE(editor, nullptr);
    QSignalSpy commits(tree.delegate, &QAbstractItemDelegate::commitData);
    // Opening has already filled the editor once. If every fill connected anew, the single change
    // below would commit four times instead of once.
    for (int k = 0; k < 3; ++k)
      tree.delegate->setEditorData(editor, cell);
    EXPECT_EQ(commits.count(), 0);
    c.change(editor);
    EXPECT_EQ(commits.count(), 1);
    ASSERT_FALSE(commits.isEmpty());
    EXPECT_EQ(commits.first().first().value<QWidget*>(), editor);
  }
}

TEST(PropertyDelegates, ACellOfTheOtherDelegateWarnsInEveryOperationAndWritesNothing) {
  struct Case {
    const char* name;
    int installed, cellCode;
  };
  // Both rows use a group and item known to either delegate, so the category code alone is what
  // makes the cell foreign.
  const Case cases[] = {{"data-set cell under the axes delegate", kAxes, kDataSet},
                        {"axes cell under the data-set delegate", kDataSet, kAxes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodedTree tree(c.installed);
    // "Line width": an integer cell for both delegates.
    const QModelIndex cell = tree.cell(c.cellCode, 1, 0, 4);
    QSignalSpy changes(&tree.model, &QStandardItemModel::itemChanged);
    // Called on the delegate itself and not through the view, which would also fill and place the
    // editor; this way each call can be matched with the one box it shows.
    QWidget* editor =
        tree.delegate->createEditor(tree.view.viewport(), QStyleOptionViewItem(), cell);
    ASSERT_EQ(tree.boxes.texts,
              QStringList({"Wrong delegate called while creating editor for property!"}));
    EXPECT_EQ(tree.boxes.icons.value(0), QMessageBox::Warning);
    EXPECT_EQ(tree.boxes.titles.value(0), QStringLiteral("Properties"));
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    const QRect before = line->geometry();
    tree.delegate->setEditorData(line, cell);
    EXPECT_EQ(line->text(), QString());
    QStyleOptionViewItem option;
    // Differs from the geometry of a newly made child widget, so an editor that was placed after
    // all would be noticed.
    option.rect = QRect(40, 50, 100, 17);
    tree.delegate->updateEditorGeometry(line, option, cell);
    EXPECT_EQ(line->geometry(), before);
    // A text other than the stored 4, so any write that slipped through would show in the model.
    line->setText(QStringLiteral("9"));
    Q_EMIT line->editingFinished(); // not connected: nothing commits
    tree.delegate->setModelData(line, &tree.model, cell);
    EXPECT_EQ(tree.boxes.texts,
              QStringList({"Wrong delegate called while creating editor for property!",
                           "Wrong delegate called while setting editor data!",
                           "Wrong delegate called while updating editor geometry!",
                           "Wrong delegate called while setting model data!"}));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(tree.model.data(cell).toInt(), 4);
    // The view did not open this editor and will not release it. Should an assertion leave the
    // test earlier, the viewport as its parent still frees it.
    delete editor;
  }
}

TEST(PropertyDelegates, UncodedCellsGetAnUntouchedLineEdit) {
  CodedTree tree(kAxes);
  // The cells carry the delegate's own category but no known property: a group past the last, an
  // item one past 6/11, and a negative item. Unlike a foreign category, these must pass without a
  // warning box.
  const QModelIndex cells[] = {tree.cell(kAxes, 7, 0, QStringLiteral("x")),
                               tree.cell(kAxes, 6, 12, QStringLiteral("x")),
                               tree.cell(kAxes, 0, -1, QStringLiteral("x"))};
  for (const QModelIndex& cell : cells) {
    SCOPED_TRACE(cell.row());
    std::unique_ptr<QWidget> editor(
        tree.delegate->createEditor(tree.view.viewport(), QStyleOptionViewItem(), cell));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    const QRect before = line->geometry();
    tree.delegate->setEditorData(line, cell);
    EXPECT_EQ(line->text(), QString());
    QStyleOptionViewItem option;
    option.rect = QRect(40, 50, 100, 17);
    tree.delegate->updateEditorGeometry(line, option, cell);
    EXPECT_EQ(line->geometry(), before);
    line->setText(QStringLiteral("typed"));
    tree.delegate->setModelData(line, &tree.model, cell);
    EXPECT_EQ(tree.model.data(cell).toString(), QStringLiteral("x"));
  }
  EXPECT_TRUE(tree.boxes.texts.isEmpty());
}

TEST(PropertyDelegates, AnEditorOfAnotherTypeStaysUntouched) {
  CodedTree tree(kAxes);
  const QModelIndex number = tree.cell(kAxes, 2, 0, 5.0); // a double spin box cell
  QCheckBox box;
  QSignalSpy commits(tree.delegate, &QAbstractItemDelegate::commitData);
  // The cell's codes ask for a double spin box while the widget is a check box. Filling must not
  // connect it either, which the toggle that follows puts to the test.
  tree.delegate->setEditorData(&box, number);
  box.toggle();
  EXPECT_EQ(commits.count(), 0);
  tree.delegate->setModelData(&box, &tree.model, number);
  EXPECT_DOUBLE_EQ(tree.model.data(number).toDouble(), 5.0);
  // Besides the number staying 5, no check state may appear in the cell, as it would if the write
  // went by the widget's type instead of the cell's codes.
  EXPECT_FALSE(tree.model.data(number, Qt::CheckStateRole).isValid());
}

} // namespace

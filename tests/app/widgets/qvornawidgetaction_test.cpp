// The labelled editor rows of the 3D viewer's menu: labels, mirrored editors, their slots and
// enabling.
#include "vornaapptest.h"
#include "widgets/qvornawidgetaction.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

namespace {

using QVornaWidgets::QVornaWidgetAction;

// The receiver of the rows' changes, with a few of the dialog's editors and slots.
class Receiver : public QDialog {
  Q_OBJECT
public:
  // The rows look up their source editors by object name among the dialog's children, so each
  // editor here needs both the name and this dialog as its parent.
  Receiver() {
    auto* spin = new QDoubleSpinBox(this);
    spin->setObjectName(QStringLiteral("LightSpecularSpin"));
    // The decimals come first because QDoubleSpinBox rounds its range and value to the precision
    // in force when they are set.
    spin->setDecimals(3);
    spin->setRange(0, 1);
    spin->setSingleStep(0.01);
    spin->setValue(0.25);
    auto* colours = new QSpinBox(this);
    colours->setObjectName(QStringLiteral("ncolorEdit"));
    colours->setRange(1, 250);
    // A step of 5 differs on purpose from the step of 1 that the row of kind 3 uses, which shows
    // that this row does not copy the step from the dialog.
    colours->setSingleStep(5);
    colours->setValue(20);
    auto* type = new QComboBox(this);
    type->setObjectName(QStringLiteral("sensorTypeCombo"));
    type->addItems({QStringLiteral("Marker"), QStringLiteral("Name"), QStringLiteral("Both")});
    type->setCurrentIndex(1);
    auto* zoom = new QCheckBox(this);
    zoom->setObjectName(QStringLiteral("useDefaultZoom"));
  }
  // The lists record every call in order, so comparing one with a single-element list also proves
  // that the slot ran exactly once.
  QList<double> doubles;
  QList<int> ints;
  QList<bool> bools;
public Q_SLOTS:
  // The rows know their receiver only as a QObject, so these slots are reached through the
  // meta-object. Name and argument type both have to match, and the class needs Q_OBJECT and the
  // moc include at the end.
  void setSpecularLight(double value) { doubles << value; }
  void OnCameraThetaSpinContext(double value) { doubles << value; }
  void OnVIEWAVERAGENColorValueChanged(int value) { ints << value; }
  void OnVIEWAVERAGESensorType(int value) { ints << value; }
  void OnVIEWAVERAGEPlotArraysUseDefaultZoom(bool on) { bools << on; }
  void OnVIEWAVERAGEDf1Spin(double value) { doubles << value; }
};

// A snapshot taken when the row was added: editor is null for a row without one, and label is null
// when no row was built. Neither follows a row that is rebuilt later.
struct Row {
  QVornaWidgetAction* action;
  QWidget* editor;
  QLabel* label;
};

Row addRow(QMenu& menu, Receiver& receiver, int kind) {
  auto* action = new QVornaWidgetAction(&menu);
  // The receiver stands in for both the dialog and the viewer, so changes meant for either end up
  // in the same lists. There is no main window.
  action->setKind(kind, &receiver, nullptr, &receiver);
  menu.addAction(action);
  return {action, action->editorWidget(),
          action->row() ? action->row()->findChild<QLabel*>() : nullptr};
}

TEST(WidgetAction, RowsMirrorTheDialogEditorsAndCallTheirSlots) {
  vornaTest::application();
  Receiver receiver;
  QMenu menu;
  const Row light = addRow(menu, receiver, 38);
  ASSERT_NE(light.editor, nullptr);
  EXPECT_EQ(light.label->text(), QStringLiteral("light specular:"));
  EXPECT_EQ(light.action->text(), QStringLiteral("light specular:"));
  auto* spin = qobject_cast<QDoubleSpinBox*>(light.editor);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->decimals(), 3);
  EXPECT_DOUBLE_EQ(spin->maximum(), 1.0);
  EXPECT_DOUBLE_EQ(spin->singleStep(), 0.01);
  EXPECT_DOUBLE_EQ(spin->value(), 0.25);
  EXPECT_TRUE(spin->isAccelerated());
  spin->setValue(0.5);
  // The list holds 0.5 alone. The starting value 0.25 is missing from it because filling the new
  // editor must not call the slot.
  EXPECT_EQ(receiver.doubles, QList<double>{0.5});
  // Rows of kinds up to 16 are indented further than the others.
  EXPECT_EQ(light.action->row()->layout()->contentsMargins(), QMargins(5, 0, 0, 0));
  EXPECT_EQ(light.action->row()->layout()->spacing(), 3);

  const Row colours = addRow(menu, receiver, 3);
  auto* count = qobject_cast<QSpinBox*>(colours.editor);
  ASSERT_NE(count, nullptr);
  // Range and value come from the dialog, but the step is the row's own: 1, where the source has
  // 5.
  EXPECT_EQ(count->singleStep(), 1);
  EXPECT_EQ(count->value(), 20);
  EXPECT_EQ(colours.action->row()->layout()->contentsMargins(), QMargins(33, 0, 0, 0));
  EXPECT_EQ(colours.action->row()->layout()->spacing(), 1);
  count->setValue(21);
  EXPECT_EQ(receiver.ints, QList<int>{21});

  const Row type = addRow(menu, receiver, 25);
  auto* combo = qobject_cast<QComboBox*>(type.editor);
  ASSERT_NE(combo, nullptr);
  // The row copies the entries as well as the current index, so all three sensor types can be
  // chosen from the menu.
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), 1);

  const Row zoom = addRow(menu, receiver, 53);
  auto* check = qobject_cast<QCheckBox*>(zoom.editor);
  ASSERT_NE(check, nullptr);
  // The source box starts unchecked and so does the row's, which makes this a real change that
  // emits toggled once.
  check->setChecked(true);
  EXPECT_EQ(receiver.bools, QList<bool>{true});

  // Section labels have no editor.
  const Row section = addRow(menu, receiver, 44);
  EXPECT_EQ(section.editor, nullptr);
  EXPECT_EQ(section.label->text(), QStringLiteral("timing:"));
}

// The view draws theta within 0..180: the menu's editor cannot show what the view does not use.
TEST(WidgetAction, TheCameraThetaEditorTakesTheToolBarRange) {
  vornaTest::application();
  Receiver receiver;
  QMenu menu;
  // The receiver has no camera editor, so the range and the starting value of 90 are the row's
  // own.
  const Row theta = addRow(menu, receiver, 0);
  auto* spin = qobject_cast<QDoubleSpinBox*>(theta.editor);
  ASSERT_NE(spin, nullptr);
  EXPECT_DOUBLE_EQ(spin->minimum(), 0.0);
  EXPECT_DOUBLE_EQ(spin->maximum(), 180.0);
  EXPECT_DOUBLE_EQ(spin->value(), 90.0);
  // QDoubleSpinBox clamps -30 to its minimum of 0 before it emits, so the slot receives 0.0 and
  // never sees the negative angle.
  spin->setValue(-30.0);
  EXPECT_DOUBLE_EQ(spin->value(), 0.0);
  EXPECT_EQ(receiver.doubles, QList<double>{0.0});
  const Row phi = addRow(menu, receiver, 1);
  EXPECT_DOUBLE_EQ(qobject_cast<QDoubleSpinBox*>(phi.editor)->minimum(), -180.0);
}

// Once the dialog holds a degrees-of-freedom editor the row mirrors it and calls its slot.
TEST(WidgetAction, DegreesOfFreedomRowsMirrorADialogEditorOfThatName) {
  vornaTest::application();
  Receiver receiver;
  QMenu menu;
  // This row is built before the dialog has an editor of that name, so it shows its caption only.
  EXPECT_EQ(addRow(menu, receiver, 5).editor, nullptr);
  auto* df1 = new QDoubleSpinBox(&receiver);
  df1->setObjectName(QStringLiteral("df1Spin"));
  // Zero decimals differ from the default of two in QDoubleSpinBox, so the check below shows that
  // the precision is copied too.
  df1->setDecimals(0);
  df1->setRange(1, 1000);
  df1->setSingleStep(1);
  df1->setValue(24);
  // A second row of the same kind is needed, because the search for the editor happens while a row
  // is being built.
  const Row row = addRow(menu, receiver, 5);
  EXPECT_EQ(row.label->text(), QStringLiteral("df 1:"));
  auto* spin = qobject_cast<QDoubleSpinBox*>(row.editor);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->decimals(), 0);
  EXPECT_DOUBLE_EQ(spin->minimum(), 1.0);
  EXPECT_DOUBLE_EQ(spin->value(), 24.0);
  EXPECT_EQ(row.action->row()->layout()->contentsMargins(), QMargins(33, 0, 0, 0));
  spin->setValue(30);
  EXPECT_EQ(receiver.doubles, QList<double>{30.0});
}

TEST(WidgetAction, EnablingReachesRowsBuiltBeforeAndAfter) {
  vornaTest::application();
  Receiver receiver;
  QMenu menu;
  const Row before = addRow(menu, receiver, 38);
  // The state is kept in the action as well as applied to the row, so widgetEnabled and rows built
  // later agree with it.
  before.action->setWidgetEnabled(false);
  EXPECT_FALSE(before.action->row()->isEnabled());
  EXPECT_FALSE(before.action->widgetEnabled());
  // The action now sits in two menus at once. Its row is read again through row() each time, since
  // a new menu may bring a new row.
  QMenu other;
  other.addAction(before.action);
  EXPECT_FALSE(before.action->row()->isEnabled());
  // A change of the action itself leaves a disabled row disabled.
  before.action->setIcon(QIcon());
  // A new tool tip makes QAction announce a change to the menus and widgets that hold it. Handling
  // that change must not reset the row's own enabled state.
  before.action->setToolTip(QStringLiteral("specular"));
  EXPECT_FALSE(before.action->row()->isEnabled());
  before.action->setWidgetEnabled(true);
  EXPECT_TRUE(before.action->row()->isEnabled());
  // The same change is made once more with the row enabled, which rules out code that simply
  // disables the row on every change.
  before.action->setToolTip(QString());
  EXPECT_TRUE(before.action->row()->isEnabled());
  // A kind without a dialog editor still builds its row; an unknown kind builds none.
  auto* unknown = new QVornaWidgetAction(&menu);
  // Kind 99 lies beyond the highest kind used, 53. No row is built for it, so the menu treats it
  // as an ordinary action instead of showing an empty row.
  unknown->setKind(99, nullptr, nullptr, nullptr);
  menu.addAction(unknown);
  EXPECT_EQ(unknown->row(), nullptr);
}

} // namespace

#include "qvornawidgetaction_test.moc"

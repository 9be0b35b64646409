// The viewer menu's editor rows against the program's own study configuration dialog and 3D
// viewer: the rows the viewer keeps out of its menus, rows without their dialog or viewer, check
// states pushed into a row, and rows let go by their menu.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornawidgetaction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using QVornaWidgets::QVornaWidgetAction;

class StudyMenuRows : public ::testing::Test {
protected:
  // The preparation sits in SetUp and not in a constructor because ASSERT_NE returns from its
  // function, which googletest does not support in constructors.
  void SetUp() override {
    window = vornaTest::mainWindow();
    // Dialog and viewer belong to the window and are only borrowed here, so they are valid as long
    // as the window lives.
    dialog = window->configureStudyDialog;
    viewer = window->glViewer;
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(viewer, nullptr);
    menuHolder = std::make_unique<QMenu>();
  }
  // An action of kind added to a menu (which builds its row at once).
  QVornaWidgetAction* add(QMenu& into, int kind, QObject* studyDialog, QObject* glViewer) {
    // The menu is the parent of the action and deletes it, so the tests never free an action
    // themselves.
    auto* action = new QVornaWidgetAction(&into);
    // The kind has to be set before addAction, since the row is built from it at the moment the
    // menu takes the action.
    action->setKind(kind, studyDialog, window.get(), glViewer);
    into.addAction(action);
    return action;
  }
  QVornaWidgetAction* add(int kind) { return add(*menuHolder, kind, dialog, viewer); }
  static QString caption(const QVornaWidgetAction* action) {
    // A missing row and a row without a label both end in the placeholder text, so a failed
    // comparison prints a readable result instead of crashing on a null pointer.
    const QLabel* label = action->row() ? action->row()->findChild<QLabel*>() : nullptr;
    return label ? label->text() : QStringLiteral("<no row>");
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = nullptr;
  QVornaDockWidgets::QVornaGLViewer* viewer = nullptr;
  // Built after the application; goes before the window.
  std::unique_ptr<QMenu> menuHolder;
};

// Kinds 21 and 22 sit in no menu of the viewer but are built like the colour-mode rows.
TEST_F(StudyMenuRows, CoverRatioRowsMirrorTheirDialogEditors) {
  // The values are set before the rows are added, because a row copies its editor's state while it
  // is being built.
  dialog->pcolorCoverRangeSpin->setValue(0.4);
  dialog->tEdgeWidthSpin->setValue(0.07);
  struct Case {
    int kind;
    const char* caption;
    QDoubleSpinBox* source;
  };
  const Case cases[] = {{21, "covered colormap ratio:", dialog->pcolorCoverRangeSpin},
                        {22, "cover edge width ratio:", dialog->tEdgeWidthSpin}};
  for (const Case& c : cases) {
    QVornaWidgetAction* action = add(c.kind);
    EXPECT_EQ(action->text(), QLatin1String(c.caption)) << c.kind;
    EXPECT_EQ(caption(action), QLatin1String(c.caption)) << c.kind;
    auto* spin = qobject_cast<QDoubleSpinBox*>(action->editorWidget());
    ASSERT_NE(spin, nullptr) << c.kind;
    // Range, decimals and step are compared with the dialog's own editor and not with fixed
    // numbers, so a changed form does not break the test as long as the row follows it.
    EXPECT_DOUBLE_EQ(spin->minimum(), c.source->minimum()) << c.kind;
    EXPECT_DOUBLE_EQ(spin->maximum(), c.source->maximum()) << c.kind;
    EXPECT_EQ(spin->decimals(), c.source->decimals()) << c.kind;
    EXPECT_DOUBLE_EQ(spin->singleStep(), c.source->singleStep()) << c.kind;
    EXPECT_DOUBLE_EQ(spin->value(), c.source->value()) << c.kind;
    EXPECT_TRUE(spin->isAccelerated()) << c.kind;
    EXPECT_EQ(action->row()->layout()->contentsMargins(), QMargins(33, 0, 0, 0)) << c.kind;
    EXPECT_EQ(action->row()->layout()->spacing(), 1) << c.kind;
  }
  // Their changes go to the dialog's slots: the cover range is stored, the legend redrawn.
  QList<QAction*> rows = menuHolder->actions();
  // The menu lists its actions in the order they were added: rows[0] is kind 21 and rows[1] is
  // kind 22. It returns plain QAction pointers, hence the cast.
  qobject_cast<QDoubleSpinBox*>(static_cast<QVornaWidgetAction*>(rows[0])->editorWidget())
      ->setValue(0.25);
  EXPECT_FLOAT_EQ(dialog->pColorCoverRange, 0.25f);
  // Earlier changes may have left the flag set. Clearing it first means that only the edit of the
  // second row can raise it.
  viewer->m_legendDirty = false;
  qobject_cast<QDoubleSpinBox*>(static_cast<QVornaWidgetAction*>(rows[1])->editorWidget())
      ->setValue(0.03);
  EXPECT_TRUE(viewer->m_legendDirty);
}

// The degrees-of-freedom rows mirror the dialog's editors of those names; without them (renamed
// away here) they show their captions alone.
TEST_F(StudyMenuRows, DegreesOfFreedomRowsMirrorTheirDialogEditorsAndWaitWithoutThem) {
  QDoubleSpinBox* df1 = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("df1Spin"));
  QDoubleSpinBox* df2 = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("df2Spin"));
  ASSERT_NE(df1, nullptr);
  ASSERT_NE(df2, nullptr);
  // The rows find their editors by object name, so renaming them hides the editors from the lookup
  // without destroying anything in the dialog.
  df1->setObjectName(QStringLiteral("df1SpinAway"));
  df2->setObjectName(QStringLiteral("df2SpinAway"));
  for (auto [kind, text] : {std::pair{5, "df 1:"}, std::pair{6, "df 2:"}}) {
    QVornaWidgetAction* action = add(kind);
    EXPECT_EQ(caption(action), QLatin1String(text)) << kind;
    EXPECT_EQ(action->editorWidget(), nullptr) << kind;
    // A count of one means that the layout holds the caption and no empty place for the missing
    // editor.
    EXPECT_EQ(action->row()->layout()->count(), 1) << kind;
  }
  // The names go back before the next row is added; a row looks for its editor while it is built,
  // so a new row of kind 6 is needed to find it.
  df1->setObjectName(QStringLiteral("df1Spin"));
  df2->setObjectName(QStringLiteral("df2Spin"));
  df2->setValue(37.5);
  auto* spin = qobject_cast<QDoubleSpinBox*>(add(6)->editorWidget());
  ASSERT_NE(spin, nullptr);
  EXPECT_DOUBLE_EQ(spin->maximum(), df2->maximum());
  EXPECT_DOUBLE_EQ(spin->value(), df2->value());
}

TEST_F(StudyMenuRows, WithoutTheDialogEveryKindFromThreeOnShowsItsCaptionOnly) {
  // The icon is remembered to show that building the swatch row without a dialog leaves the icon
  // of the dialog's own action alone.
  const QIcon coverIcon =
      dialog->findChild<QAction*>(QStringLiteral("actionSelectCoverColor"))->icon();
  // The range runs over all kinds from 3 to 53, including section captions such as 44, which have
  // no editor even when a dialog is given.
  for (int kind = 3; kind <= 53; ++kind) {
    QVornaWidgetAction* action = add(*menuHolder, kind, nullptr, viewer);
    ASSERT_NE(action->row(), nullptr) << kind;
    EXPECT_EQ(caption(action), QLatin1String(QVornaWidgetAction::labelText(kind))) << kind;
    EXPECT_EQ(action->editorWidget(), nullptr) << kind;
    EXPECT_EQ(action->row()->layout()->count(), 1) << kind;
  }
  // The camera needs only the viewer.
  for (int kind = 0; kind <= 2; ++kind)
    EXPECT_NE(add(*menuHolder, kind, nullptr, viewer)->editorWidget(), nullptr) << kind;
  // QIcon::cacheKey changes when an icon's contents are altered or replaced, so equal keys mean
  // that the icon was not touched.
  EXPECT_EQ(
      dialog->findChild<QAction*>(QStringLiteral("actionSelectCoverColor"))->icon().cacheKey(),
      coverIcon.cacheKey());
}

TEST_F(StudyMenuRows, WithoutTheViewerTheCameraSwatchAndLightRowsShowTheirCaptionOnly) {
  // The dialog is still passed here, so the missing viewer alone has to be enough to leave the
  // editor out. Kind 38, for example, gets a spin box when both are given.
  for (int kind : {0, 1, 2, 19, 30, 36, 37, 38}) {
    QVornaWidgetAction* action = add(*menuHolder, kind, dialog, nullptr);
    EXPECT_EQ(caption(action), QLatin1String(QVornaWidgetAction::labelText(kind))) << kind;
    EXPECT_EQ(action->editorWidget(), nullptr) << kind;
    EXPECT_EQ(action->row()->layout()->count(), 1) << kind;
  }
  // Kinds that go to the dialog do without the viewer.
  for (int kind : {3, 25, 39, 41, 46})
    EXPECT_NE(add(*menuHolder, kind, dialog, nullptr)->editorWidget(), nullptr) << kind;
}

TEST_F(StudyMenuRows, CheckRowsStartWithTheDialogsStates) {
  // The state is flipped, whatever it was, before its row is built, so a row that assumed the
  // form's opening state instead of reading the box would fail.
  dialog->allowBackgroundOverlapCheck->setChecked(
      !dialog->allowBackgroundOverlapCheck->isChecked());
  dialog->columnMajorRadioDataSets->setChecked(true);
  struct Case {
    int kind;
    QAbstractButton* source;
    bool radio;
  };
  const Case cases[] = {
      {41, dialog->manualSubPlotArrCheck, false},
      {46, dialog->rowMajorRadioTiming, true},
      {47, dialog->columnMajorRadioTiming, true},
      {48, dialog->rowMajorRadioDataSets, true},
      {49, dialog->columnMajorRadioDataSets, true},
      {50, dialog->allowBackgroundOverlapCheck, false},
      {53, dialog->findChild<QAbstractButton*>(QStringLiteral("useDefaultZoom")), false}};
  for (const Case& c : cases) {
    ASSERT_NE(c.source, nullptr) << c.kind;
    QWidget* editor = add(c.kind)->editorWidget();
    auto* button = qobject_cast<QAbstractButton*>(editor);
    ASSERT_NE(button, nullptr) << c.kind;
    // Check boxes and radio buttons share QAbstractButton as their base, so both casts are tried:
    // exactly one of them may succeed, and which one depends on the case.
    EXPECT_EQ(qobject_cast<QRadioButton*>(editor) != nullptr, c.radio) << c.kind;
    EXPECT_EQ(qobject_cast<QCheckBox*>(editor) != nullptr, !c.radio) << c.kind;
    EXPECT_EQ(button->isChecked(), c.source->isChecked()) << c.kind;
  }
}

TEST_F(StudyMenuRows, CheckStatesPushedIntoARowReachOnlyCheckBoxesAndRadioButtons) {
  QVornaWidgetAction* manual = add(41);
  auto* check = qobject_cast<QCheckBox*>(manual->editorWidget());
  ASSERT_NE(check, nullptr);
  ASSERT_FALSE(check->isChecked());
  QSignalSpy toggled(check, &QCheckBox::toggled);
  // The box is already off, and Qt emits toggled only for a real change, so pushing the same state
  // must not reach the dialog.
  manual->setEditorChecked(false);
  EXPECT_EQ(toggled.count(), 0);
  manual->setEditorChecked(true);
  EXPECT_TRUE(check->isChecked());
  ASSERT_EQ(toggled.count(), 1);
  // The toggle went on to the dialog, which takes the state into its own box.
  EXPECT_TRUE(dialog->manualSubPlotArrCheck->isChecked());
  // A repeated push stays silent too. This lets the dialog send its state back into the row
  // without starting an endless exchange of signals.
  manual->setEditorChecked(true);
  EXPECT_EQ(toggled.count(), 1);

  QVornaWidgetAction* columns = add(47);
  auto* radio = qobject_cast<QRadioButton*>(columns->editorWidget());
  ASSERT_NE(radio, nullptr);
  // The radio button has to start unchecked, or the push below could not be told from the state it
  // was built with.
  ASSERT_FALSE(radio->isChecked());
  columns->setEditorChecked(true);
  EXPECT_TRUE(radio->isChecked());

  // Spin boxes and the swatch's tool button are left alone.
  QVornaWidgetAction* vertical = add(51);
  auto* spin = qobject_cast<QSpinBox*>(vertical->editorWidget());
  ASSERT_NE(spin, nullptr);
  const int before = spin->value();
  QSignalSpy changed(spin, &QSpinBox::valueChanged);
  // A spin box has no check state; true must not be taken for the number 1 and change its value.
  vertical->setEditorChecked(true);
  EXPECT_EQ(spin->value(), before);
  EXPECT_EQ(changed.count(), 0);
  QAction* cover = dialog->findChild<QAction*>(QStringLiteral("actionSelectCoverColor"));
  // The action is made checkable before its row is built, and the tool button takes this over.
  // Without it the button could not be checked at all and the test would pass for the wrong
  // reason.
  cover->setCheckable(true);
  QVornaWidgetAction* swatch = add(19);
  auto* button = qobject_cast<QToolButton*>(swatch->editorWidget());
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isCheckable());
  swatch->setEditorChecked(true);
  EXPECT_FALSE(button->isChecked());
  // The button and the dialog's action share their check state, so a push that reached the button
  // would show up here as well.
  EXPECT_FALSE(cover->isChecked());
  // No row yet: nothing happens.
  QVornaWidgetAction unplaced(nullptr);
  // This action was never added to a menu, so it has a kind but neither row nor editor, and the
  // push has to cope with a null editor.
  unplaced.setKind(41, dialog, window.get(), viewer);
  unplaced.setEditorChecked(true);
  EXPECT_EQ(unplaced.editorWidget(), nullptr);
}

TEST_F(StudyMenuRows, ARowLetGoNoLongerReachesItsSlotAndTheNextOneStartsAfresh) {
  QVornaWidgetAction* action = add(21);
  // QPointer turns null when its widget is destroyed, which lets the test tell a row that is only
  // let go from one that is really gone.
  QPointer<QWidget> row = action->row();
  QPointer<QDoubleSpinBox> spin = qobject_cast<QDoubleSpinBox*>(action->editorWidget());
  ASSERT_NE(spin, nullptr);
  spin->setValue(0.3);
  ASSERT_FLOAT_EQ(dialog->pColorCoverRange, 0.3f);

  // Removing the action makes the menu release its row. The action itself survives as a child of
  // menuHolder and can be added again.
  menuHolder->removeAction(action);
  EXPECT_EQ(action->editorWidget(), nullptr);
  EXPECT_EQ(action->row(), nullptr);
  // The old row goes later; until then its editor must not act.
  ASSERT_FALSE(spin.isNull());
  EXPECT_TRUE(row->isHidden());
  // The old spin box still exists and still emits its signal. The stored value stays at 0.3 and
  // does not become 0.6 only because the connection to the slot was cut on release.
  spin->setValue(0.6);
  EXPECT_FLOAT_EQ(dialog->pColorCoverRange, 0.3f);
  // With no current row the action merely remembers the state. The old row must stay enabled, and
  // the next row has to start disabled.
  action->setWidgetEnabled(false);
  EXPECT_TRUE(row->isEnabled());
  action->setEditorChecked(true);
  // deleteLater only posts an event, and processEvents does not handle that kind outside a running
  // event loop, so it is sent explicitly here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(row.isNull());
  EXPECT_TRUE(spin.isNull());

  // A menu taking the action again gets a row built from the dialog's current values, disabled
  // as the action was left.
  dialog->pcolorCoverRangeSpin->setValue(0.55);
  // This menu only shows the action, which menuHolder still owns. It is destroyed first, at the
  // end of the test.
  QMenu other;
  other.addAction(action);
  auto* again = qobject_cast<QDoubleSpinBox*>(action->editorWidget());
  ASSERT_NE(again, nullptr);
  // The new row shows 0.55 from the dialog and not 0.6, the last value of the old row, so nothing
  // is carried over from there.
  EXPECT_DOUBLE_EQ(again->value(), 0.55);
  EXPECT_FALSE(action->row()->isEnabled());
  // Disabling blocks the user's input but not setValue, so the change still goes through and
  // proves that the new editor is connected.
  again->setValue(0.1);
  EXPECT_FLOAT_EQ(dialog->pColorCoverRange, 0.1f);
}

} // namespace

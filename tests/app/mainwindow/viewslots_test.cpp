// The view, format, camera, selection and graph-type slots, the print and snapshot buttons'
// last choice, undo and redo, the menu dialogs, ERP/ERF averages and differences, and the dock
// refresh.
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornagraphicsview.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <QtGui/QUndoCommand>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

using QVornaMainWindow::QVornaMain;

// Checks the main window's slots by calling them directly and reading what they leave behind:
// repaint counts, the 3D viewer's list of operations, enabled states, drag modes and texts of
// answered dialogs. The fixture builds a fresh window for each of its tests, so what one test
// changes does not reach the next. Within a test the counters and lists keep growing, so a test
// that calls several slots takes a count or clears the list before a call and compares afterwards.
// The tests without the fixture need no window, as they call static functions.
class ViewSlots : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  // Returns a copy of the list. Comparing it whole fails on a missing, an extra or a reordered
  // operation alike.
  QStringList viewerOperations() const { return window->glViewer->operations; }
  std::unique_ptr<QVornaMain> window;
};

using FormatSlot = void (QVornaMain::*)(bool);

TEST_F(ViewSlots, EachEegFormatSlotRepaintsTheViewOnceWhateverTheCheckState) {
  const FormatSlot slots[] = {&QVornaMain::OnFormatBackground,
                              &QVornaMain::OnFormatFrame,
                              &QVornaMain::OnFormatBaselineArea,
                              &QVornaMain::OnFormatTrigger,
                              &QVornaMain::OnFormatCursor,
                              &QVornaMain::OnFormatXTick,
                              &QVornaMain::OnFormatYTick,
                              &QVornaMain::OnFormatXTickLabel,
                              &QVornaMain::OnFormatYTickLabel,
                              &QVornaMain::OnFormatDataSetNames,
                              &QVornaMain::OnFormat2dIntervals,
                              &QVornaMain::OnFormat3dIntervals,
                              &QVornaMain::OnFormat2dChannelGroups,
                              &QVornaMain::OnFormatCursorLabels,
                              &QVornaMain::OnFormatGrid,
                              &QVornaMain::OnFormatSensorNames,
                              &QVornaMain::OnFormat2dGroupAxes,
                              &QVornaMain::OnFormatNTrials,
                              &QVornaMain::OnFormatTrialSelector,
                              &QVornaMain::OnFormatData,
                              &QVornaMain::OnFormatClipData,
                              &QVornaMain::OnFormatGlobalPower,
                              &QVornaMain::OnFormatLegend,
                              &QVornaMain::OnFormatStep};
  // Member pointers carry no printable name, so a failure reports the position in the array: slot
  // 0 is OnFormatBackground, slot 1 OnFormatFrame.
  for (std::size_t i = 0; i < std::size(slots); ++i)
    for (bool checked : {true, false}) {
      // Read again for each call, because the count keeps rising. Asking for exactly one more
      // catches a slot that forgets to repaint as well as one that repaints twice.
      const int before = window->eegView->refreshes;
      (window.get()->*slots[i])(checked);
      EXPECT_EQ(window->eegView->refreshes, before + 1) << "slot " << i << " " << checked;
    }
}

TEST_F(ViewSlots, GlobalPowerBoxIsShownAlsoWhenTheActionIsUnchecked) {
  // Hidden first, so that the box can only be found shown through the slot's work.
  window->eegView->globalPowerBox->hide();
  window->OnFormatGlobalPower(false);
  // isHidden() asks for the box's own state. isVisible() would also need its parents to be on
  // screen, and this test does not show the window.
  EXPECT_FALSE(window->eegView->globalPowerBox->isHidden());
}

TEST_F(ViewSlots, ProjectedAxesResetTheAmplitudeZoomTiledDoNot) {
  QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
  for (const bool projected : {true, false}) {
    // Start values that differ from the expected ones: true against false here, stretches of 50
    // and 150 on either side of 100 below. A slot that left one alone would fail, and the second
    // pass cannot pass on what the first one set.
    nav.segmentSeparator = true;
    nav.axisFont.setStretch(50);
    nav.axisLabelFont.setStretch(150);
    // The factor-1 slot acts while a data set is loaded.
    if (window->doc->dataSets.isEmpty())
      window->doc->dataSets.append(new vornaData::vornaDataSet);
    window->eegView->verticalZoom = 5.0F;
    const int refreshes = window->eegView->refreshes;
    if (projected)
      window->OnFormatActionAxesArrProjected();
    else
      window->OnFormatActionAxesArrTiled();
    // The zoom of 5 falls to 1 with projected axes and stays 5 with tiled ones.
    EXPECT_FLOAT_EQ(window->eegView->verticalZoom, projected ? 1.0F : 5.0F);
    EXPECT_EQ(nav.axisFont.stretch(), 100);
    EXPECT_EQ(nav.axisLabelFont.stretch(), 100);
    // The factor slot repaints too.
    EXPECT_EQ(window->eegView->refreshes, refreshes + (projected ? 2 : 1));
    EXPECT_FALSE(nav.segmentSeparator);
  }
}

TEST_F(ViewSlots, ChannelGroupsIn3dEnableHidingTheRest) {
  // Switching off comes first, so that the later check sees the action change from disabled to
  // enabled.
  window->OnFormat3dChannelGroups(false);
  EXPECT_FALSE(window->action3dChannelGroupsHideRemaining->isEnabled());
  window->OnFormat3dChannelGroups(true);
  EXPECT_TRUE(window->action3dChannelGroupsHideRemaining->isEnabled());
}

TEST_F(ViewSlots, CoverBySensorDistanceSwitchesItsControlsAndRecomputesTheCover) {
  QList<QWidget*> controls;
  for (const char* name : {"coverByDistanceLabel", "coverByDistanceIcon", "coverByDistanceSpin"}) {
    // The dialog's own editors where it has them, else a stand-in widget of that name.
    QWidget* control = window->configureStudyDialog->findChild<QWidget*>(QLatin1String(name));
    if (!control) {
      // The dialog is the parent, so it deletes the label with itself, and a search by name under
      // the dialog finds it. The label has to be there before the slot runs.
      control = new QLabel(window->configureStudyDialog);
      control->setObjectName(QLatin1String(name));
    }
    controls << control;
  }
  // Widgets start enabled, so the pass with false comes first and makes a real change. The pass
  // with true then has disabled controls to switch back.
  for (const bool enable : {false, true}) {
    window->glViewer->operations.clear();
    // Lowered in both passes, so that the flag checked below can only have been raised by this
    // call.
    window->glViewer->m_headColorsDirty = false;
    window->OnFormatCoverBySensorDistance(enable);
    for (QWidget* control : controls)
      EXPECT_EQ(control->isEnabled(), enable) << control->objectName().toStdString();
    EXPECT_EQ(viewerOperations(), QStringList{QStringLiteral("updateHeadCover")});
    EXPECT_TRUE(window->glViewer->m_headColorsDirty);
  }
}

TEST_F(ViewSlots, CameraPresetsAndGraphTypesReachTheViewer) {
  using Slot = void (QVornaMain::*)();
  // Pairs a slot with the one entry it must add to the viewer's list. For the graph types the
  // entry ends in the type's number, 0 to 5 in the order of the rows.
  const std::pair<Slot, const char*> rows[] = {
      {&QVornaMain::OnFrontView, "setFrontView"},
      {&QVornaMain::OnBackView, "setBackView"},
      {&QVornaMain::OnLeftView, "setLeftView"},
      {&QVornaMain::OnRightView, "setRightView"},
      {&QVornaMain::OnTopView, "setTopView"},
      {&QVornaMain::OnBottomView, "setBottomView"},
      {&QVornaMain::OnGraphTypeSingle, "renderGraphPictures 0"},
      {&QVornaMain::OnGraphTypeSingleInfo, "renderGraphPictures 1"},
      {&QVornaMain::OnGraphTypeAllSurf, "renderGraphPictures 2"},
      {&QVornaMain::OnGraphTypeAllSurfInfo, "renderGraphPictures 3"},
      {&QVornaMain::OnGraphTypeColumnsAndRows, "renderGraphPictures 4"},
      {&QVornaMain::OnGraphTypeColumnsAndRowsInfo, "renderGraphPictures 5"},
  };
  for (const auto& [slot, operation] : rows) {
    window->glViewer->operations.clear();
    (window.get()->*slot)();
    EXPECT_EQ(viewerOperations(), QStringList{QLatin1String(operation)}) << operation;
  }
  // Cleared once for both calls, so the comparison also checks their order. The bool is recorded
  // as 1 or 0.
  window->glViewer->operations.clear();
  window->OnProjectedView(true);
  window->OnProjectedView(false);
  EXPECT_EQ(viewerOperations(), (QStringList{QStringLiteral("setProjectedView 1"),
                                             QStringLiteral("setProjectedView 0")}));
}

TEST_F(ViewSlots, SelectionTypesSetThe3dViewsDragMode) {
  QVornaMainWindow::QVorna3dView* view = window->viewSet3d->ui.QVorna3dViewer;
  window->OnSelectionTypeHand();
  EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);
  window->OnSelectionTypeRubberband();
  EXPECT_EQ(view->dragMode(), QGraphicsView::RubberBandDrag);
  // The arrow comes last because NoDrag is also the mode a QGraphicsView starts with. After the
  // rubber band it has to be set for the check to pass.
  window->OnSelectionTypeArrow();
  EXPECT_EQ(view->dragMode(), QGraphicsView::NoDrag);
}

TEST_F(ViewSlots, PrintAndSnapshotChoicesBecomeTheButtonsDefaults) {
  using Slot = void (QVornaMain::*)();
  const struct {
    Slot slot;
    QToolButton* button;
    QAction* action;
  } rows[] = {
      {&QVornaMain::OnPrintZoomedCurve, window->printMenuButton, window->actionPrintZoomedCurve},
      {&QVornaMain::OnPrint3d, window->printMenuButton, window->actionPrint3d},
      {&QVornaMain::OnPrint3dView, window->printMenuButton, window->actionPrint3dView},
      {&QVornaMain::OnPrintCurves, window->printMenuButton, window->actionPrintCurves},
      {&QVornaMain::OnSnapShotZoomedCurve, window->snapshotMenuButton,
       window->actionSnapshotZoomedCurve},
      {&QVornaMain::OnSnapshot3dview, window->snapshotMenuButton, window->actionSnapshot3dview},
      {&QVornaMain::OnSnapShot3d, window->snapshotMenuButton, window->actionSnapshot3d},
  };
  // Stays in place for the whole loop, so a message box from any row is answered instead of
  // blocking the test. The texts are emptied per row to tell which slot spoke.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  for (const auto& row : rows) {
    window->glViewer->operations.clear();
    boxes.texts.clear();
    (window.get()->*row.slot)();
    EXPECT_EQ(row.button->defaultAction(), row.action) << row.action->objectName().toStdString();
    // Only the 3D snapshot would save anything by itself; with the mapper closed it says so
    // instead of saving nothing in silence.
    EXPECT_EQ(viewerOperations(), QStringList{}) << row.action->objectName().toStdString();
    if (row.slot == &QVornaMain::OnSnapShot3d) {
      // An ASSERT, since the next check reads texts[0] and must not run on an empty list.
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("The mapper shows no picture")))
          << boxes.texts[0].toStdString();
    }
  }
}

TEST(ViewHelpers, UnitRangesAndWashedOutGrey) {
  EXPECT_EQ(QVornaMain::initUnitRanges(), (std::array<double, 4>{0.0, 1.0, 0.0, 1.0}));
  QImage image(3, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(0, 0, 0));
  image.setPixel(1, 0, qRgb(255, 255, 255));
  image.setPixel(2, 0, qRgb(128, 128, 128));
  // The three expected values fit 100 + 0.6 × grey: 0 gives 100, 255 gives 253 and 128 gives
  // 176.8. Black is lifted and white hardly changes, which narrows the contrast.
  const QImage grey = QVornaMain::makeWashedOutGrey(image);
  EXPECT_EQ(grey.pixel(0, 0), qRgb(100, 100, 100));
  EXPECT_EQ(grey.pixel(1, 0), qRgb(253, 253, 253));
  EXPECT_EQ(grey.pixel(2, 0), qRgb(176, 176, 176)); // 176.8 truncated
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));      // the original is left as it was
}

TEST_F(ViewSlots, UndoAndRedoReachTheGraphicsViewAndFollowTheHistory) {
  // One undo but two redos: with unequal counts, slots wired to each other's request would fail.
  window->OnUndo();
  window->OnRedo();
  window->OnRedo();
  EXPECT_EQ(window->graphicsView->undoRequests, 1);
  EXPECT_EQ(window->graphicsView->redoRequests, 2);
  // The stack takes ownership of the command and runs its redo() at once, which does nothing in
  // the base class. From then on there is one step to undo and none to redo.
  window->editUndoStack->push(new QUndoCommand(QStringLiteral("edit")));
  EXPECT_TRUE(window->actionUndo->isEnabled());
  EXPECT_FALSE(window->actionRedo->isEnabled());
  window->editUndoStack->undo();
  EXPECT_FALSE(window->actionUndo->isEnabled());
  EXPECT_TRUE(window->actionRedo->isEnabled());
  // While the window goes the stacks may be gone: the actions stay as they are.
  window->destroying = true;
  // The history stands at its start, so a normal update would disable this action. That it stays
  // enabled shows that the call changed nothing.
  window->actionUndo->setEnabled(true);
  window->updateEnableUndoRedo(0);
  EXPECT_TRUE(window->actionUndo->isEnabled());
  window->destroying = false;
}

TEST_F(ViewSlots, MenuDialogsRunModally) {
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  window->OnRawTools_ReduceAndDecimate();
  // The answered dialog is noted by its class name, so this one entry shows which dialog ran and
  // that it ran once.
  EXPECT_EQ(answers.texts, (QStringList{QStringLiteral("QVornaRawToolsDialog")}));
  // The import-sessions dialog runs its own modal loop, which Cancel ends.
  vornaTest::ModalAnswerer cancel(QStringLiteral("QVornaImportSessionsDialog"), [](QWidget& modal) {
    modal.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
  });
  // Returns only when the dialog's loop ends, so the answerer that clicks Cancel must exist before
  // this call.
  window->OnImportSessionsFiles();
  EXPECT_EQ(cancel.answered, 1);
}

TEST_F(ViewSlots, AveragesAndDifferencesOpenNothingWithoutData) {
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  // 0 is neither of the types the two slots choose when there is data, 4 for averages and 5 for
  // differences, so a type set too early would show.
  window->calculateDialog->calculationType = 0;
  window->OnERPERFAverages();
  window->OnERPERFDifferences();
  EXPECT_EQ(window->calculateDialog->calculationType, 0);
  EXPECT_FALSE(window->calculateDialog->isVisible());
  EXPECT_TRUE(answers.texts.isEmpty());
}

TEST_F(ViewSlots, AveragesShowTheValueExportAndDifferencesRunWithoutFollowUps) {
  window->doc->dataSets.append(new vornaData::vornaDataSet);
  QVornaDialogs::QVornaCalculateDialog& dialog = *window->calculateDialog;
  // Each calculation starts the calculator thread.
  QSignalSpy started(&dialog.calculatorThread, &QThread::started);
  // Averages only open the dialog, modeless and with type 4. The thread count of 0 shows that no
  // calculation has begun.
  window->OnERPERFAverages();
  EXPECT_EQ(dialog.calculationType, 4);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(started.count(), 0);
  dialog.hide();

  vornaTest::BoxAnswers answers(QMessageBox::Ok); // accepts the modal run
  // Raises four of the six follow-up flags, so that the check below proves they were cleared and
  // not merely off from the start.
  dialog.followUpAnova = dialog.followUpTTest = true;
  dialog.followUpClusterLevel = dialog.followUpSourceLocalization = true;
  window->OnERPERFDifferences();
  EXPECT_EQ(dialog.calculationType, 5);
  EXPECT_EQ(answers.texts.size(), 1);
  EXPECT_FALSE(dialog.followUpAnova || dialog.followUpAnovaWithPermutations ||
               dialog.followUpTTest || dialog.followUpTTestWithPermutations ||
               dialog.followUpClusterLevel || dialog.followUpSourceLocalization);
  // The signal comes from the new thread itself, so the count is read after that thread has
  // finished.
  dialog.calculatorThread.wait();
  EXPECT_EQ(started.count(), 1);
}

TEST_F(ViewSlots, DockRefreshFitsAFloatingDockAndLetsADockedOneShrink) {
  // The window owns this dock, while the bare one further down has no parent and lives on the
  // stack.
  auto* dock = new QDockWidget(window.get());
  dock->setWidget(new QLabel(QStringLiteral("a content of some size")));
  const QSize hint = dock->widget()->sizeHint();
  ASSERT_TRUE(hint.isValid());
  window->refreshDock(dock, true);
  // The dock's own layout adds its title bar to the content's hint.
  EXPECT_EQ(dock->minimumWidth(), hint.width());
  EXPECT_GE(dock->minimumHeight(), hint.height());
  window->refreshDock(dock, false);
  // The minimum taken from the content is given up for a small fixed one, so the docked panel can
  // be made narrower than its content asks.
  EXPECT_EQ(dock->minimumSize(), QSize(50, 30));
  // Without content only its size is adjusted.
  QDockWidget bare;
  bare.setMinimumSize(70, 40);
  window->refreshDock(&bare, true);
  // With no content there is no size hint to take over, so the minimum of 70 x 40 set before the
  // call remains.
  EXPECT_EQ(bare.minimumSize(), QSize(70, 40));
}

TEST_F(ViewSlots, DocksRefreshWhenTheyFloatOrDockAgain) {
  window->show();
  QDockWidget* dock = window->dockLog;
  // Well above the small minimum of 50 x 30, so that a refresh that never came would leave 120 x
  // 90 and fail both checks.
  dock->setMinimumSize(120, 90);
  // refreshDock is not called here: the change of state alone has to trigger it. The second call
  // leaves the dock docked, so the small minimum is the one expected.
  dock->setFloating(true);
  dock->setFloating(false);
  // Back to the small minimum (its title bar may keep it a few pixels wider).
  EXPECT_EQ(dock->minimumHeight(), 30);
  EXPECT_LT(dock->minimumWidth(), 70);
}

TEST(ViewHelpers, FileNameOfPath) {
  EXPECT_EQ(QVornaMain::fileNameOfPath(QStringLiteral("/data/study/rec 1.bdf")),
            QStringLiteral("rec 1.bdf"));
  // Nothing follows the last slash, so the name is empty. QString compares null and empty strings
  // as equal, so either would pass.
  EXPECT_EQ(QVornaMain::fileNameOfPath(QStringLiteral("/data/study/")), QString());
}

} // namespace

// The controls that reach the EEG view's trial selector, context menu, overlay boxes and the
// channel grouper's calls: each user-visible action arrives at the view.
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "eegsinedata.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/egisheader.h"
#include "shell/names.h"
#include <QtGui/QUndoStack>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

namespace {

// Fixture for the tests of a view that has data loaded. Its window's document holds one data set
// of three all-zero channels, 50 samples at 250 Hz each, which is 0.2 s, and a header with one
// category of four trials. The tests then drive actions and widgets and read the result from the
// view, the document or the widgets.
class EegViewInteractionWiring : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    view = window->eegView;
    // The view and its trial selector are set up while the format is EGI, so this call has to come
    // before setupAfterAnalysis and resetTrialSelector; the format changes once the selector is
    // filled.
    window->setDataFormat(QVorna::EGI, false);
    window->setAnalysisType(QVorna::VIEWEPOCH, false);
    window->actionSensorformatDefault->setChecked(true);
    auto* ds = new vornaData::vornaDataSet;
    for (int c = 0; c < 3; ++c) {
      auto* trace = new vornaData::vornaDataTrace;
      trace->SampleRate = 250.0;
      trace->Data.zeros(50);
      // Copied after zeros(50) has sized Data, so both arrays hold 50 samples.
      trace->DataCalc = trace->Data;
      ds->dataTraces.push_back(trace);
    }
    ds->updateAvgMat();
    ds->egisHeader = new vornaFileTypes::vornaEgisHeader;
    // The selector gets its entries from this count: {4} gives four trials, combo indices 0 to 3.
    ds->egisHeader->categoryTrialCounts = {4};
    window->doc->dataSets.append(ds);
    // The count is a member of the window, separate from the document's list, so it is set along
    // with the append.
    window->dataSetCount = 1;
    view->setupAfterAnalysis(0, QString(), false, true, false);
    view->resetTrialSelector();
    // No session file behind the header: the trials are not read, only stepped through.
    window->setDataFormat(QVorna::VPD, false);
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  // Points to the window's own view, so it is valid as long as the window lives and is not deleted
  // here.
  QVornaMainWindow::QVornaEEGView* view = nullptr;
};

TEST_F(EegViewInteractionWiring, TrialSelectorControlsReachTheView) {
  QVornaWidgets::QVornaTrialSelect& select = *view->trialSelect;
  ASSERT_EQ(select.ui.currentTrialCombo->count(), 4);
  // A disabled button ignores mouse clicks, so it is enabled first, whatever state the setup left
  // it in.
  select.ui.nextTrialButton->setEnabled(true);
  QTest::mouseClick(select.ui.nextTrialButton, Qt::LeftButton);
  // Indices count from 0: one step leads from trial 1 to index 1, and stepping back to index 0
  // must disable the previous button again.
  EXPECT_EQ(select.ui.currentTrialCombo->currentIndex(), 1);
  EXPECT_TRUE(select.ui.previousTrialButton->isEnabled());
  QTest::mouseClick(select.ui.previousTrialButton, Qt::LeftButton);
  EXPECT_EQ(select.ui.currentTrialCombo->currentIndex(), 0);
  EXPECT_FALSE(select.ui.previousTrialButton->isEnabled());
  // A trial number typed into the box picks that trial; the list stays as it was.
  select.ui.currentTrialCombo->lineEdit()->selectAll();
  // The selected old text is replaced by the typing, so the box reads "4" alone. Return commits it
  // as index 3, the last of four, hence no next trial. An editable combo box can add typed text as
  // a new item, which the count of 4 rules out.
  QTest::keyClicks(select.ui.currentTrialCombo, QStringLiteral("4"));
  QTest::keyClick(select.ui.currentTrialCombo, Qt::Key_Return);
  EXPECT_EQ(select.ui.currentTrialCombo->currentIndex(), 3);
  EXPECT_FALSE(select.ui.nextTrialButton->isEnabled());
  EXPECT_TRUE(select.ui.previousTrialButton->isEnabled());
  EXPECT_EQ(select.ui.currentTrialCombo->count(), 4);
  // The show buttons act as the window's two actions, which switch the view's page.
  EXPECT_EQ(select.ui.showAEMButton->defaultAction(), window->actionShowAEM);
  EXPECT_EQ(select.ui.showTrialsButton->defaultAction(), window->actionShowTrials);
  // A tool button takes its enabled state from its default action, so enabling the two actions
  // makes the buttons clickable.
  window->actionShowAEM->setEnabled(true);
  window->actionShowTrials->setEnabled(true);
  QTest::mouseClick(select.ui.showAEMButton, Qt::LeftButton);
  EXPECT_TRUE(window->actionShowAEM->isChecked());
  EXPECT_EQ(select.ui.showTrialDataStack->currentIndex(), 1);
  EXPECT_TRUE(view->showingArtefactMatrix);
  // The parameter box follows the same rules as the trial box: stepping back to index 0 disables
  // the previous button, and "Flat", the last of four entries at index 3, disables the next one.
  select.ui.nextParameterButton->setEnabled(true);
  QTest::mouseClick(select.ui.nextParameterButton, Qt::LeftButton);
  EXPECT_EQ(select.ui.parameterCombo->currentIndex(), 1);
  EXPECT_TRUE(select.ui.previousParameterButton->isEnabled());
  QTest::mouseClick(select.ui.previousParameterButton, Qt::LeftButton);
  EXPECT_EQ(select.ui.parameterCombo->currentIndex(), 0);
  EXPECT_FALSE(select.ui.previousParameterButton->isEnabled());
  select.ui.parameterCombo->lineEdit()->selectAll();
  QTest::keyClicks(select.ui.parameterCombo, QStringLiteral("Flat"));
  QTest::keyClick(select.ui.parameterCombo, Qt::Key_Return);
  EXPECT_EQ(select.ui.parameterCombo->currentIndex(), 3);
  EXPECT_FALSE(select.ui.nextParameterButton->isEnabled());
  EXPECT_EQ(select.ui.parameterCombo->count(), 4);
  // The way back has to undo all three effects of the other button: its action's check mark, the
  // stack's page and the view's flag.
  QTest::mouseClick(select.ui.showTrialsButton, Qt::LeftButton);
  EXPECT_TRUE(window->actionShowTrials->isChecked());
  EXPECT_FALSE(window->actionShowAEM->isChecked());
  EXPECT_EQ(select.ui.showTrialDataStack->currentIndex(), 0);
  EXPECT_FALSE(view->showingArtefactMatrix);
}

TEST_F(EegViewInteractionWiring, ContextActionsMarkTheChannel) {
  // Set directly in place of a right click on a channel. It counts from 0, so 2 is the third and
  // last trace.
  view->contextChannel = 2;
  view->defineAsBadAction->trigger();
  EXPECT_EQ(window->doc->dataSets[0]->dataTraces[2]->Excluded, 1);
  view->defineAsGoodAction->trigger();
  EXPECT_EQ(window->doc->dataSets[0]->dataTraces[2]->Excluded, 0);
}

// Defining a channel as bad is no edit of the history: Edit > Undo, Redo and their keys offer
// nothing after it. An edit on the history is what they take back and do again, through every
// refresh of the data actions.
TEST_F(EegViewInteractionWiring, UndoAndRedoOfferOnlyStepsOfTheEditHistory) {
  // The undo and redo keys are shortcuts, which Qt delivers to the active window, so the test
  // cannot go on without activation.
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ASSERT_TRUE(window->actionSave->isEnabled()) << "data are on screen";
  view->contextChannel = 2;
  view->defineAsBadAction->trigger();
  window->updateDataActions();
  EXPECT_FALSE(window->actionUndo->isEnabled());
  EXPECT_FALSE(window->actionRedo->isEnabled());
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(window->doc->dataSets[0]->dataTraces[2]->Excluded, 1) << "the channel stays bad";

  // One edit: a step that sets a sample and takes it back.
  struct SetSample : QUndoCommand {
    explicit SetSample(double& target) : QUndoCommand(QStringLiteral("edit sample")), at(target) {}
    void redo() override { at = 5.0; }
    void undo() override { at = 0.0; }
    // Refers straight into the trace's sample array, so that array must not be resized or freed
    // while the command can still be undone or redone.
    double& at;
  };
  double& sample = window->doc->dataSets[0]->dataTraces[0]->Data(3);
  // The stack takes ownership of the command and calls its redo() at once, so the sample goes from
  // 0.0 to 5.0 here. The 0.0 in undo() matches the zeros the fixture filled in.
  window->editUndoStack->push(new SetSample(sample));
  ASSERT_EQ(sample, 5.0);
  window->updateDataActions();
  EXPECT_TRUE(window->actionUndo->isEnabled());
  EXPECT_FALSE(window->actionRedo->isEnabled());
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(sample, 0.0);
  window->updateDataActions();
  EXPECT_FALSE(window->actionUndo->isEnabled());
  EXPECT_TRUE(window->actionRedo->isEnabled());
  QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(sample, 5.0);
  // No updateDataActions after this redo: both actions must already have followed the stack by
  // themselves.
  EXPECT_TRUE(window->actionUndo->isEnabled());
  EXPECT_FALSE(window->actionRedo->isEnabled());
}

TEST_F(EegViewInteractionWiring, GrouperActionsReachTheView) {
  QVornaDockWidgets::QVornaChannelGrouper& grouper = *window->QVornaChanGroup;
  window->actionSetSphericalDistance->setEnabled(true);
  window->actionSetSphericalDistance->trigger();
  EXPECT_TRUE(view->sensorPickMode);
  // In column 0, row 0 holds the group's name and row 2 a channel number counted from 1, so "2"
  // ends up as channelAxes[1]. setItem has an effect just for cells that exist, so the table must
  // already have three rows.
  grouper.ui.channelGroupTable->setItem(0, 0, new QTableWidgetItem(QStringLiteral("left")));
  grouper.ui.channelGroupTable->setItem(2, 0, new QTableWidgetItem(QStringLiteral("2")));
  window->actionSetSensorGroups->setEnabled(true);
  window->actionSetSensorGroups->trigger();
  EXPECT_TRUE(view->channelAxes[1].inGroup);
  ASSERT_EQ(view->addToGroupMenu->actions().size(), 1);
  EXPECT_EQ(view->addToGroupMenu->actions()[0]->text(), QStringLiteral("left"));
}

TEST_F(EegViewInteractionWiring, GlobalPowerAndLegendActionsShowTheBoxes) {
  EXPECT_TRUE(view->globalPowerBox->gpAxes.configured) << "bound by the window's construction";
  window->setActionCheck(QStringLiteral("FormatGlobalPower"), false, false);
  view->refreshPixmap();
  EXPECT_TRUE(view->globalPowerBox->isHidden());
  // Starting from unchecked, setChecked is a real change and emits the action's signal. No
  // refreshPixmap follows, so the box has to appear through the action alone.
  window->actionGlobalPower->setEnabled(true);
  window->actionGlobalPower->setChecked(true);
  EXPECT_FALSE(view->globalPowerBox->isHidden());
  // Hidden first, so that the legend showing at the end is a change and not the state it started
  // in.
  window->setActionCheck(QStringLiteral("FormatLegend"), false, false);
  view->refreshPixmap();
  EXPECT_TRUE(view->legendBox->isHidden());
  window->setActionCheck(QStringLiteral("FormatLegend"), true, false);
  view->refreshPixmap();
  EXPECT_FALSE(view->legendBox->isHidden());
}

} // namespace

namespace {

TEST(EegViewDoubleClickWiring, DoubleClickZoomsInAndTheZoomOutActionStepsBack) {
  auto window = vornaTest::mainWindow();
  window->setDataFormat(QVorna::VPD, false);
  // From a graphics-view mode into an EEG-view mode: the zoom actions follow the EEG view.
  window->setAnalysisType(QVorna::ECG, true);
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  vornaTest::appendSineData(*window, 4);
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  view.resize(400, 400);
  window->setActionCheck(QStringLiteral("AxesArrTiled"), true, false);
  view.setupAfterAnalysis(0, QString(), false, true, false);
  window->navigator->AdjustAmpBoth(0);
  view.refreshPixmap();
  // The pixel over panel 0's centre, in the square the panels are drawn in.
  const QPoint at = view.pixelAtSquareUnits(view.channelAxes[0].plotRect.center()).toPoint();
  // The position is worked out after the resize, the setup and the refresh, since it depends on
  // the view's size and on the panel's place. The double click takes the zoom level from 0 to 1,
  // and the zoom-out action takes it back to 0.
  QTest::mouseDClick(&view, Qt::LeftButton, {}, at);
  EXPECT_EQ(view.zoomLevel, 1);
  EXPECT_TRUE(view.zoomToChannelAxes.value(1));
  EXPECT_TRUE(window->actionZoomOut->isEnabled());
  window->actionZoomOut->trigger();
  EXPECT_EQ(view.zoomLevel, 0);
}

} // namespace

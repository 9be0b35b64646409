// The connection table is the wiring: 612 rows, each made once in table order, no other
// connection on the same signals but the framework's own, every stand-in slot reached by its row,
// and the cases where one signal reaches several slots run in table order.
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/connectiontable.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"
#include "widgets/standins.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMetaMethod>
#include <QtGui/QUndoStack>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QUndoView>

#include <map>
#include <set>

namespace {

using QVornaMainWindow::ConnectionRow;
using QVornaMainWindow::connectionTable;
using QVornaMainWindow::QVornaMain;

QString shortClassName(const QObject* object) {
  const QString name = QLatin1String(object->metaObject()->className());
  return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// Emits signal (a normalized signature) of sender with fixed arguments of its parameter types.
bool emitSignal(QObject* sender, const char* signal) {
  const QMetaObject* meta = sender->metaObject();
  const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signal));
  if (index < 0)
    return false;
  const QMetaMethod method = meta->method(index);
  bool flag = true;
  int number = 3;
  double real = 2.5;
  QString text = QStringLiteral("x");
  std::vector<QGenericArgument> arguments;
  for (int parameter = 0; parameter < method.parameterCount(); ++parameter) {
    switch (method.parameterType(parameter)) {
    case QMetaType::Bool:
      arguments.push_back(Q_ARG(bool, flag));
      break;
    case QMetaType::Int:
      arguments.push_back(Q_ARG(int, number));
      break;
    case QMetaType::Double:
      arguments.push_back(Q_ARG(double, real));
      break;
    case QMetaType::QString:
      arguments.push_back(Q_ARG(QString, text));
      break;
    default:
      return false;
    }
  }
  arguments.resize(2);
  return method.invoke(sender, Qt::DirectConnection, arguments[0], arguments[1]);
}

class ConnectionTable : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    QVornaWidgets::standInCalls().clear();
  }
  const QStringList& calls() const { return QVornaWidgets::standInCalls(); }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(ConnectionTable, HasAllRowsAndEachIsMade) {
  const auto table = connectionTable();
  ASSERT_EQ(table.size(), 636u);
  ASSERT_EQ(window->wiredConnections.size(), 636);
  int madeByOwner = 0;
  for (std::size_t row = 0; row < table.size(); ++row) {
    const auto& wired = window->wiredConnections[static_cast<qsizetype>(row)];
    const std::string what = std::string(table[row].sender) + " " + table[row].signal + " -> " +
                             table[row].receiver + " " + table[row].slot;
    EXPECT_NE(wired.sender, nullptr) << what;
    EXPECT_NE(wired.receiver, nullptr) << what;
    if (table[row].kind == ConnectionRow::MadeByOwner)
      ++madeByOwner;
    else
      EXPECT_TRUE(static_cast<bool>(wired.connection)) << what;
  }
  // The postponed-analysis timer: its dispatcher connects it.
  EXPECT_EQ(madeByOwner, 1);
  EXPECT_STREQ(table[0].sender, "postponedAnalysisTimer");
  EXPECT_STREQ(table[0].signal, "timeout()");
}

TEST_F(ConnectionTable, ConnectionsPerSenderAndSignalEqualTheTable) {
  const auto table = connectionTable();
  std::map<std::pair<const QObject*, std::string>, int> rows;
  for (std::size_t row = 0; row < table.size(); ++row)
    ++rows[{window->wiredConnections[static_cast<qsizetype>(row)].sender, table[row].signal}];
  // The history views follow the undo stacks through connections of their own.
  QUndoStack probeStack;
  QUndoView probeView(&probeStack);
  const int undoViewConnections = vornaTest::receiverCount(&probeStack, SIGNAL(indexChanged(int)));
  QToolButton probeButton;
  // The calculate dialog's form and constructor connect its widgets too: a dialog of its own
  // holds exactly those.
  QVornaDialogs::QVornaCalculateDialog probeCalculate(nullptr);
  const auto inCalculateDialog = [this](const QObject* object) {
    for (; object; object = object->parent())
      if (object == window->calculateDialog.data())
        return true;
    return false;
  };
  int total = 0;
  for (const auto& [key, count] : rows) {
    const auto& [sender, signal] = key;
    const QByteArray signature = "2" + QByteArray::fromStdString(signal);
    int framework = 0;
    if (inCalculateDialog(sender))
      framework =
          vornaTest::receiverCount(sender == window->calculateDialog.data()
                                       ? &probeCalculate
                                       : probeCalculate.findChild<QObject*>(sender->objectName()),
                                   signature);
    else if (signal == "triggered(bool)")
      framework = vornaTest::receiverCount(sender, signature) -
                  vornaTest::programTriggeredConnections(qobject_cast<const QAction*>(sender));
    else if (qobject_cast<const QUndoStack*>(sender))
      framework = undoViewConnections;
    else if (qobject_cast<const QToolButton*>(sender))
      framework = vornaTest::receiverCount(&probeButton, signature); // its menu's pop-up
    else if (sender->objectName() == QLatin1String("autoClusterGroup"))
      framework = 1; // its form shows and hides its contents
    // The interval and range forms enable the table, file and +/- buttons with the custom
    // radio, show them with "more" and let + and - exclude each other.
    if (signal == "toggled(bool)") {
      const QString name = sender->objectName();
      if (name == QLatin1String("customLengthRadio") || name == QLatin1String("customSizeRadio"))
        framework += 7;
      else if (name == QLatin1String("moreButton") && sender->parent() &&
               sender->parent()->objectName() != QLatin1String("sensorsDock"))
        framework += 5;
      else if (name.startsWith(QLatin1String("addCustom")) ||
               name.startsWith(QLatin1String("removeCustom")))
        framework += 1;
    }
    // The 3D viewer's context menu mirrors the tool bar's camera angles.
    if ((sender->objectName() == QLatin1String("cameraPhiSpin") ||
         sender->objectName() == QLatin1String("cameraThetaSpin") ||
         sender->objectName() == QLatin1String("cameraZoomSpin")) &&
        signal == "valueChanged(double)")
      ++framework;
    // The batch manager's form shows the next filter row as a plus button is checked.
    if (sender->objectName().startsWith(QLatin1String("plusFilter")) && signal == "toggled(bool)")
      ++framework;
    EXPECT_EQ(vornaTest::receiverCount(sender, signature) - framework, count)
        << sender->objectName().toStdString() << " " << signal;
    total += count;
  }
  EXPECT_EQ(total, 636);
}

// Every row whose receiver is a stand-in records its call when the signal comes.
TEST_F(ConnectionTable, EachStandInRowReachesItsSlot) {
  const auto table = connectionTable();
  // Receivers with bodies of their own, checked by their own tests.
  const std::set<std::string> ownBodies = {
      "OnSnapshot3dview", "OnPrint3dView", "OnCalcBaselineStateChanged", "AdjustAmpBoth(-1)",
      "OnRunCalculation", "onPostponedAnalysisTimer", "OnTimeSliderMoved(unless dragged)",
      "OnPATHS_OpenResourceFolder", "OnVertZoomFactorButton", "OnNVisibleChanApplyLink",
      "OnNVisiblePointsApplyLink", "OnNVisibleChanApply", "OnNVisiblePointsApply",
      // The interval and frequency-range managers (their own tests run them).
      "OnOpenIntervalFile", "OnSaveIntervalFile", "OnCreateIntervalFile(false, false)",
      "OnSetIntervalFile", "OnNIntervalsSpinValueChanged", "OnClearIntervalFile",
      "OnNIntervalsValueChanged", "OnNIntervalsSpinEditingFinished", "OnFixedLengthRadio",
      "OnCustomLengthRadio", "OnMoreIntervalButton", "OnAddCustomIntervalButton",
      "OnRemoveCustomIntervalButton", "OnCreate1IntervalButton", "OnCreate10IntervalButton",
      "OnCreateAllIntervalButton", "OnCreateTotalIntervalButton", "OnMinTime3dValueChanged",
      "OnMaxTime3dValueChanged", "OnMinTime3dSpinEditingFinished", "OnMaxTime3dSpinEditingFinished",
      "OnSplitterMoved", "OnNRangesValueChanged", "OnNRangesSpinEditingFinished",
      "OnFixedSizeRadio", "OnCustomSizeRadio", "OnMoreRangeButton", "OnCreate1RangeButton",
      "OnCreate10RangesButton", "OnCreateAllRangesButton", "OnCreateTotalRangesButton",
      "OnMinFreq3dValueChanged", "OnMaxFreq3dValueChanged", "OnMinFreq3dSpinEditingFinished",
      "OnMaxFreq3dSpinEditingFinished", "OnClearRangeFile", "OnOpenRangeFile", "OnSaveRangeFile",
      "OnSetRangeFile", "OnCreateRangeFile",
      // The EEG view's trial selector and context menu.
      "OnContextDefineAsBad", "OnContextDefineAsGood", "OnCurrentTrialChanged", "OnPreviousTrial",
      "OnNextTrial", "OnShowAEM", "OnShowTrials", "OnNextParameter", "OnPreviousParameter",
      "OnCurrentParameterChanged",
      // the EEG view's navigation
      "OnNVisibleChanEditingFinished", "OnNVisibleChanValueChanged", "OnFirstVisibleChanChanged",
      "OnNVisiblePointsEditingFinished", "OnNVisiblePointsValueChanged",
      "OnFirstVisiblePointChanged", "OnContextZoomChannel",
      // The graphics view's time window.
      "OnMinTimeEdited", "OnMaxTimeEdited", "OnWindowSizeEdit", "OnTotalInterval",
      "OnTimeSliderMoved",
      // The batch manager (its own tests drive these).
      "OnOpenBatchFile", "OnSaveBatchFile(true)", "OnSaveBatchFileAs", "OnCreateBatchFile",
      "OnShowBatchFile", "OnClearBatchFile", "OnBrowseBatchFile", "OnPlusFilter1", "OnPlusFilter2",
      "OnPlusFilter3", "OnPlusFilter4", "OnPlusFilter5", "OnPlusFilter6", "OnPlusFilter7",
      "OnPlusFilter8", "OnPlusFilter9", "OnPlusFilter10", "OnPlusFilter11", "OnCurrentPageChanged",
      "OnNRowsSpin", "OnConcat", "OnZipper", "OnSetBatchFile", "OnExplore", "OnExploreFolder",
      // The channel grouper's table, files and refreshes (and its empty-bodied slots).
      "OnOpenGroupFile", "OnSaveGroupFile", "OnSaveGroupFileAs", "OnClearGroupFile",
      "OnSetSensorGroups", "OnAutoGroups", "OnNGroupsSpinValueChanged", "OnNRowsSpinValueChanged",
      "OnChannelGroupColorMapButton", "OnGroupIntegrationCombo", "OnAutoClusterGroup",
      "OnAutoClusterAdjustClusterCheck", "OnAutoClusterAddNeighboursCheck",
      "OnAutoClusterMinNeighboursSpin", "OnContextRemoveFromGroup",
      // The channel grouper's clicks, generation and mirroring (tests/app/docks drive them).
      "OnCreateGroupFile", "OnSetSphericalDistance", "OnSphericalDistanceSpin",
      "OnMirrorSensorGroup", "OnAutoClusterMinAmpSpin", "OnAutoClusterMaxAmpSpin",
      "OnAutoClusterMinPolarAngleSpin", "OnAutoClusterMaxPolarAngleSpin",
      "OnAutoClusterByValueMinMaxTypeCombo", "OnAutoClusterLeftRightCombo",
      "OnAutoClusterFrontBackCombo", "OnAutoClusterSupInfCombo",
      // The graphics view's ECG editing.
      "OnInsert", "OnInsertAt50", "OnInsertAt3366", "OnInsertBox", "OnDeleteBox",
      "OnContinueToTheRight", "OnContinueToTheLeft", "OnDelete", "OnSetMissing", "OnSetActive",
      "OnHideContextMenu",
      // The graphics view's selection edits.
      "OnExclude", "OnConnect", "OnSmooth",
      // The graphics view's spline edit (tests/app/views drive it).
      "OnSpline",
      // The sensor configuration editors (their own tests drive these).
      "OnOpenSensorSet", "OnSaveSensorSet", "OnSetSensorSet", "OnClearSensorSet",
      "OnNSensorsSpinValueChanged", "OnSphericalCoordinates", "OnCartesianCoordinates", "OnDegrees",
      "OnRadians", "OnSaveSensorSetText", "OnSaveSensorSetHtml", "OnSaveSensorSetAs",
      "OnMagnetoMeter", "OnGradioMeter",
      // The 3D viewer's camera spin boxes and its menu choices (through the study dialog).
      "OnCameraPhiSpin", "OnCameraThetaSpin", "OnCameraZoomSpin", "OnHeadModelStandard",
      "OnHeadModelBrain", "OnHeadModelBrainSmoothed", "OnHeadModelHeadWithNeck",
      "OnBrainWithCerebellum", "OnHeadModelBrainWithCBSmoothed", "OnAreasWithContour",
      "OnSmoothTransitions", "OnAreasWithoutContour", "OnColouredWireframe", "OnWireframe",
      "OnColormapJet", "OnColormapGalaxy", "OnColormapSahara", "OnColormapHot", "OnColormapCool",
      "OnColormapBone", "OnColormapGray", "OnColormapSignificance",
      // The study dialog's coefficient reset (tests/app/dialogs drive it).
      "OnVIEWAVERAGEDeleteCoefficients",
      // The artefact editing dialog (tests/app/dialogs/editaem drive it).
      "OnAbsoluteCheck", "OnMaxStdCheck", "OnMinStdCheck", "OnGradientCheck", "OnFlatCheck",
      "OnSaveButton", "OnStdExponentSpinEditingFinished", "OnStdFactorSpinEditingFinished",
      "OnApplyStdExponentButton", "OnMaxAbsoluteThresholdSlider", "OnMaxStdThresholdSlider",
      "OnMinStdThresholdSlider", "OnGradientThresholdSlider", "OnFlatThresholdSlider",
      "OnApproxErrorThresholdSlider", "OnSortButtonReset", "OnSortButtonFlat", "OnSortButtonMinStd",
      "OnSortButtonGradient", "OnSortButtonMaxStd", "OnSortButtonAbsolute",
      "OnSortButtonApproxError", "OnCalcApproxButton", "OnHighlightsCheck",
      // The statistics dialog (tests/app/dialogs drive it).
      "OnOpenRSession", "OnCopyRCode", "OnReRunANOVA", "OnChangeDesign", "OnGraphs", "OnPostHoc"};
  int reached = 0;
  for (std::size_t row = 0; row < table.size(); ++row) {
    const auto& wired = window->wiredConnections[static_cast<qsizetype>(row)];
    // The navigator's and the calculate dialog's slots have their own bodies (their own tests
    // drive them).
    if (wired.receiver == window.get() || ownBodies.count(table[row].slot) ||
        shortClassName(wired.receiver) == QLatin1String("QVornaNavigator") ||
        wired.receiver == window->calculateDialog)
      continue;
    QVornaWidgets::standInCalls().clear();
    const std::string what = std::string(table[row].sender) + " " + table[row].signal;
    ASSERT_TRUE(emitSignal(const_cast<QObject*>(wired.sender), table[row].signal)) << what;
    QString expected =
        shortClassName(wired.receiver) + QStringLiteral("::") + QLatin1String(table[row].slot);
    const bool exact = expected.contains(QLatin1Char('('));
    bool found = false;
    for (const QString& call : calls())
      found = found || (exact ? call == expected : call.startsWith(expected));
    EXPECT_TRUE(found) << what << " expected " << expected.toStdString() << " got "
                       << calls().join(QLatin1String("; ")).toStdString();
    ++reached;
  }
  EXPECT_GT(reached, 0); // fewer as components replace their stand-ins
}

TEST_F(ConnectionTable, MainWindowRowsReachTheirSlotsWithTheSignalsArguments) {
  window->studyFolderCombo->blockSignals(true);
  window->studyFolderCombo->addItems({QStringLiteral("a"), QStringLiteral("b")});
  window->studyFolderCombo->setCurrentIndex(0);
  window->studyFolderCombo->blockSignals(false);
  // The index the box reports reaches the study-folder slot, which takes the new folder.
  window->studyFolderCombo->setCurrentIndex(1);
  EXPECT_EQ(window->studyFolder, QStringLiteral("b"));
  window->actionNew->setEnabled(true);
  window->setWindowTitle(QStringLiteral("before"));
  window->actionNew->trigger();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("untitled.vws[*] - VORNA (Qt version)"));
}

TEST_F(ConnectionTable, OneSignalSeveralSlotsRunInTableOrder) {
  // The count spin box's two rows: the empty one first, then the one that keeps the count.
  const auto rows = connectionTable();
  std::vector<std::string> countSlots;
  for (const ConnectionRow& row : rows)
    if (std::string(row.sender) == "QVornaIntervalMan->NIntervalSpin" &&
        std::string(row.signal).rfind("valueChanged", 0) == 0)
      countSlots.push_back(row.slot);
  EXPECT_EQ(countSlots,
            (std::vector<std::string>{"OnNIntervalsSpinValueChanged", "OnNIntervalsValueChanged"}));
  QVornaDockWidgets::QVornaIntervalManager* intervals = window->QVornaIntervalMan;
  intervals->NIntervalSpin->setValue(intervals->NIntervalSpin->value() - 1);
  EXPECT_EQ(intervals->NIntervals, intervals->NIntervalSpin->value());

  // The grouper's generation pair (OnCreateGroupFile, then the empty OnAutoGroups) is driven by
  // tests/app/docks.
  QVornaWidgets::standInCalls().clear();
  window->actionAutoGroups->setEnabled(true);
  window->actionAutoGroups->trigger();
  EXPECT_TRUE(calls().isEmpty());

  // The 3D view's snapshot: the main window's slot is connected first, so it runs first.
  const auto table = connectionTable();
  std::vector<std::string> snapshotReceivers;
  for (const ConnectionRow& row : table)
    if (std::string(row.sender) == "actionSnapshot3dview")
      snapshotReceivers.push_back(row.receiver);
  EXPECT_EQ(snapshotReceivers, (std::vector<std::string>{"this", "viewSet3d->ui.QVorna3dViewer"}));
}

TEST_F(ConnectionTable, ArgumentsFollowTheSlotsDefaults) {
  // Saving the batch file saves over it, with no search for a free name; adjusting both
  // amplitudes takes both limits.
  QTemporaryDir study;
  window->studyFolder = study.path();
  const QString batchFile = QDir(study.path()).filePath(QStringLiteral("Batch.txt"));
  {
    QFile other(batchFile);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("/data/other.bdf");
  }
  window->QVornaBatchMan->batchList = {QStringLiteral("/data/s01.bdf")};
  window->actionSaveBatchFile->setEnabled(true);
  window->actionSaveBatchFile->trigger();
  EXPECT_EQ(QDir(study.path()).entryList(QDir::Files), QStringList{QStringLiteral("Batch.txt")});
  EXPECT_EQ(QVornaDockWidgets::QVornaBatchManager::readBatchFileLines(batchFile),
            QStringList{QStringLiteral("/data/s01.bdf")});
  window->QVNavigator->actionAdjustAmpBoth->trigger();
  EXPECT_EQ(window->QVNavigator->amplitudeAdjustments, QList<int>{-1});
  // Creating the intervals from the menu builds the list anew (Update false).
  QVornaDockWidgets::QVornaIntervalManager* intervals = window->QVornaIntervalMan;
  auto* ds = new vornaData::vornaDataSet();
  auto* trace = new vornaData::vornaDataTrace();
  trace->Data = arma::vec(125, arma::fill::zeros);
  ds->dataTraces.push_back(trace);
  window->doc->dataSets.append(ds);
  intervals->UpdatesBlocked = false;
  intervals->NIntervalSpin->setValue(10);
  intervals->DefIntervals.clear();
  window->actionAutoIntervals->setEnabled(true);
  window->actionAutoIntervals->trigger();
  EXPECT_EQ(intervals->DefIntervals.size(), 10u);
  // The batch run has no analysis-type override: an empty batch list refuses the start.
  EXPECT_FALSE(window->analysisTypeOverridden);
}

TEST_F(ConnectionTable, TimeScrollBarMovesTheViewOncePerMove) {
  // A 60 s trace in the graphics view; every slider move is one navigation step.
  auto* ds = new vornaData::vornaDataSet();
  auto* trace = new vornaData::vornaDataTrace();
  trace->SampleRate = 100;
  trace->Data = arma::vec(6000, arma::fill::zeros);
  ds->dataTraces.push_back(trace);
  window->doc->dataSets.append(ds);
  window->graphicsView->buildScene();
  QScrollBar* bar = window->graphicsView->timeScrollBar;
  bar->setTracking(true);
  QSignalSpy steps(window->navigationUndoStack, &QUndoStack::indexChanged);
  bar->setSliderDown(true);
  bar->setSliderPosition(100);
  bar->setSliderPosition(200);
  bar->setSliderDown(false);
  EXPECT_EQ(steps.size(), 2);
  bar->setValue(300); // keys, wheel and the view's own updates
  EXPECT_EQ(steps.size(), 3);
  EXPECT_DOUBLE_EQ(window->doc->graphicsScales->tMin, 27.0);
  EXPECT_DOUBLE_EQ(window->doc->graphicsScales->tMax, 33.0);
}

TEST_F(ConnectionTable, PostponedJobsTimerHasOneConnection) {
  ASSERT_TRUE(window->postponedAnalysisTimer);
  EXPECT_EQ(vornaTest::receiverCount(window->postponedAnalysisTimer, SIGNAL(timeout())), 1);
}

TEST_F(ConnectionTable, StatisticsDialogEndsTheStatisticsThread) {
  Q_EMIT window->statsDialog->finishANOVAThread();
  EXPECT_EQ(calls(), QStringList{QStringLiteral("QVornaRThread::OnFinishANOVAThread")});
}

} // namespace

// Analysis-type and desktop-layout switching: the GUI mode, the controls of each analysis type,
// the view on the first tab with the zoom actions' target, and the axes arrangements.
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/actionkeys.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QTimer>
#include <QtWidgets/QTabWidget>

#include <array>
#include <optional>

namespace QVornaMainWindow {

namespace {

using Slot = void (QVornaMain::*)();

// The slot of each analysis type 0 to 20 (what its action's trigger runs).
constexpr std::array<Slot, 21> kAnalysisSlots{&QVornaMain::OnAnalysisTypeECG,
                                              &QVornaMain::OnAnalysisTypeEDA,
                                              &QVornaMain::OnAnalysisTypeStartle,
                                              &QVornaMain::OnAnalysisTypeEMG,
                                              &QVornaMain::OnAnalysisTypeMARKER,
                                              &QVornaMain::OnAnalysisTypeERPERF,
                                              &QVornaMain::OnAnalysisTypeICG,
                                              &QVornaMain::OnAnalysisTypeRESP,
                                              &QVornaMain::OnAnalysisTypeRESPCAL,
                                              &QVornaMain::OnAnalysisTypePULSE,
                                              &QVornaMain::OnAnalysisTypeBP,
                                              &QVornaMain::OnAnalysisTypeCO2,
                                              &QVornaMain::OnAnalysisTypeACCEL,
                                              &QVornaMain::OnAnalysisTypeSPECTRAL,
                                              &QVornaMain::OnAnalysisTypeCROSSSPECTRAL,
                                              &QVornaMain::OnAnalysisTypeWAVELET,
                                              &QVornaMain::OnAnalysisTypeVIEWRAW,
                                              &QVornaMain::OnAnalysisTypeVIEWEPOCH,
                                              &QVornaMain::OnAnalysisTypeVIEWAVERAGE,
                                              &QVornaMain::OnAnalysisTypeVIEWSQL,
                                              &QVornaMain::OnAnalysisTypeVIEWWAVELET};

// The nine format flags in the order the switches set them.
constexpr const char* kFormatFlags[] = {
    "FormatDataSetNames", "FormatYTick",       "FormatXTick",
    "FormatYTickLabel",   "FormatXTickLabel",  "FormatBackground",
    "FormatBaselineArea", "FormatGlobalPower", "FormatLegend"};

} // namespace

bool isGraphicsViewMode(int mode) {
  return (mode >= QVorna::ECGMode && mode <= QVorna::CROSSSPECTRALMode &&
          mode != QVorna::ERPERFMode) ||
         mode == QVorna::VIEWSQLMode;
}

bool isEegViewMode(int mode) {
  return mode == QVorna::ERPERFMode || mode == QVorna::WAVELETMode ||
         mode == QVorna::VIEWEPOCHMode || mode == QVorna::VIEWAVERAGEMode ||
         mode == QVorna::VIEWWAVELETMode;
}

void QVornaMain::runAnalysisTypeSlot(int analysis) {
  if (analysis >= 0 && analysis < static_cast<int>(kAnalysisSlots.size()))
    (this->*kAnalysisSlots[static_cast<std::size_t>(analysis)])();
}

void QVornaMain::switchGuiMode(int mode, const QString& road, bool storeLeftMode,
                               const QString& alsoEnds) {
  if (guiMode == mode)
    return;
  // No new layout over data that could not be cleared (a worker still runs).
  if (!resetWorkspace(true, road, alsoEnds))
    return;
  if (storeLeftMode && guiMode != QVorna::InvalidGuiMode)
    writeWindowSettings();
  setupCentralView(mode);
  readWindowSettings(mode);
}

namespace {

// The view a switch from `old` to `newMode` brings to the front (true: the EEG view), if any.
std::optional<bool> viewBroughtToFront(int old, int newMode) {
  const bool newGraphics = isGraphicsViewMode(newMode) || newMode == QVorna::VIEWRAWMode;
  if (old == QVorna::InvalidGuiMode) {
    if (newGraphics)
      return false;
    if (isEegViewMode(newMode))
      return true;
    return std::nullopt;
  }
  if (old >= QVorna::TEMPMode)
    return std::nullopt;
  if ((isEegViewMode(old) || old == QVorna::VIEWRAWMode) && newGraphics)
    return false;
  if (isGraphicsViewMode(old) && isEegViewMode(newMode))
    return true;
  return std::nullopt;
}

} // namespace

void QVornaMain::switchDesktopLayout(int mode) {
  // Layouts that arrange the same docks look alike: the status line names the one in use, so
  // that choosing one is never answered with an unchanged window alone.
  const auto sayInUse = [this, mode] {
    if (guiMode == mode)
      statusBar()->showMessage(
          tr("Desktop layout in use: %1").arg(triggeringActionText(guiModeNames().value(mode))));
  };
  if (guiMode == mode) {
    sayInUse();
    return;
  }
  // A layout arranges docks and toolbars for the analysis type in use, so the loaded data stay
  // (an ANOVA layout over the averages it is meant for). Only a layout that puts the other view
  // in front, which cannot show them, starts afresh as a switch of analysis type does.
  // The mode's own view comes to the front when its settings are read, else the central view's
  // rule decides.
  const std::optional<bool> front = isEegViewMode(mode)        ? std::optional<bool>(true)
                                    : isGraphicsViewMode(mode) ? std::optional<bool>(false)
                                                               : viewBroughtToFront(guiMode, mode);
  const bool eegInFront =
      centralTabWidget && eegViewContainer && centralTabWidget->widget(0) == eegViewContainer;
  if (front && *front != eegInFront) {
    const QString road =
        tr("Desktop layout: %1").arg(triggeringActionText(guiModeNames().value(mode)));
    // An analysis waiting between its stages is work the user expects a layout to keep: it is
    // ended only when the user says so, and the log (emptied by the reset) says what ended.
    // Unsaved edits are asked about by the reset itself, in one question that also names the
    // analysis that ends.
    QString ended;
    if (actionResumeAnalysis->isEnabled()) {
      QString file;
      {
        QMutexLocker lock(&analysisJobs.mutex);
        file = QFileInfo(analysisJobs.jobFiles.value(analysisJobs.jobsStarted - 1)).fileName();
      }
      const QString analysis = analysisActionText(currentAnalysisType());
      // The stage counter holds the stage run last, counted from 0.
      const QString done =
          tr("stage %1 of %2 done").arg(currentStage + 1).arg(lastStageIndex() + 1);
      ended = file.isEmpty() ? tr("the %1 analysis (%2)").arg(analysis, done)
                             : tr("the %1 analysis of %2 (%3)").arg(analysis, file, done);
      if (unsavedEdits() == 0 &&
          QVornaUi::showMessage(this, QMessageBox::Question, road,
                                tr("This desktop layout shows another view: it ends %1 and "
                                   "empties the workspace.\nDo you wish to go on?")
                                    .arg(ended),
                                QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    }
    const QString ends =
        ended.isEmpty()
            ? tr("This desktop layout shows another view: it empties the workspace.")
            : tr("This desktop layout shows another view: it ends %1 and empties the workspace.")
                  .arg(ended);
    switchGuiMode(mode, road, true, ends);
    if (!ended.isEmpty() && guiMode == mode && QVLog)
      QVLog->appendText(tr("%1 ended %2.").arg(road, ended), true);
  } else {
    if (guiMode != QVorna::InvalidGuiMode)
      writeWindowSettings();
    setupCentralView(mode);
    readWindowSettings(mode);
  }
  followFrontViewWithTimeToolBar();
  sayInUse();
}

void QVornaMain::setupCentralView(int newMode) {
  if (const std::optional<bool> front = viewBroughtToFront(guiMode, newMode))
    bringViewToFront(*front);
}

void QVornaMain::bringViewToFront(bool eegViewInFront) {
  if (!eegView || !graphicsView)
    return;
  // The zoom actions follow the view in front, each connected once.
  const std::array<QAction*, 3> zoom{actionZoomIn, actionZoomOut, actionZoomInOnSelection};
  if (eegViewInFront) {
    for (QAction* action : zoom)
      QObject::disconnect(action, &QAction::triggered, graphicsView, nullptr);
    connect(actionZoomIn, &QAction::triggered, eegView, &QVornaEEGView::ZoomIn,
            Qt::UniqueConnection);
    connect(actionZoomOut, &QAction::triggered, eegView, &QVornaEEGView::ZoomOut,
            Qt::UniqueConnection);
    connect(actionZoomInOnSelection, &QAction::triggered, eegView,
            &QVornaEEGView::ZoomInOnSelection, Qt::UniqueConnection);
  } else {
    for (QAction* action : zoom)
      QObject::disconnect(action, &QAction::triggered, eegView, nullptr);
    connect(actionZoomIn, &QAction::triggered, graphicsView, &QVornaGraphicsView::ZoomIn,
            Qt::UniqueConnection);
    connect(actionZoomOut, &QAction::triggered, graphicsView, &QVornaGraphicsView::ZoomOut,
            Qt::UniqueConnection);
    connect(actionZoomInOnSelection, &QAction::triggered, graphicsView,
            &QVornaGraphicsView::ZoomInOnSelection, Qt::UniqueConnection);
  }
  showPageOnFirstTab(eegViewInFront, tr("2d view"));
  followFrontViewWithTimeToolBar();
  updateNavigateActions();
}

void QVornaMain::showPageOnFirstTab(bool eegViewInFront, const QString& title) {
  if (!centralTabWidget || !page2d || !eegViewContainer)
    return;
  QWidget* page = eegViewInFront ? eegViewContainer.data() : page2d.data();
  QWidget* other = eegViewInFront ? page2d.data() : eegViewContainer.data();
  if (centralTabWidget->widget(0) != other)
    return;
  const int current = centralTabWidget->currentIndex();
  centralTabWidget->removeTab(0);
  centralTabWidget->insertTab(0, page, title);
  if (eegViewInFront)
    eegView->show();
  else
    graphicsView->show();
  centralTabWidget->setCurrentIndex(current);
}

void QVornaMain::showFrequencyControls(bool show) {
  if (!navigator)
    return;
  for (const QPointer<QWidget>& control : navigator->frequencyControls)
    if (control)
      control->setVisible(show);
}

void QVornaMain::setFormatFlags(bool viewType) {
  for (const char* key : kFormatFlags) {
    const bool on = viewType && qstrcmp(key, "FormatBaselineArea") != 0;
    setActionCheck(QLatin1String(key), on, true);
  }
}

void QVornaMain::switchAnalysisType(int analysis) {
  using namespace QVorna;
  // Another analysis resets the workspace. The menu's entry has already taken the check: until
  // the reset is sure, the analysis that runs stays the one shown, so that the questions, a save
  // they start and its boxes are its own. The reset's questions come once, here; Cancel (or a
  // worker still running) leaves the analysis shown as it was.
  const QString road = tr("Analysis: %1").arg(triggeringActionText(analysisActionText(analysis)));
  if (analysis != guiMode && !starting) {
    const bool shown =
        shownAnalysisType >= 0 && shownAnalysisType < static_cast<int>(actionKeyTable().size());
    if (shown)
      showAnalysisTypeChoice(shownAnalysisType);
    if (!mayResetWorkspace(road))
      return;
    if (shown)
      showAnalysisTypeChoice(analysis);
  }
  // The mode being left is stored as the user leaves it, before this analysis's arrangement and
  // format flags change the actions: stored after, it would come back with the new analysis's
  // flags (an average reopened there without its legend and baseline area).
  const int mode = analysis; // analysis types 0 to 20 share their GUI mode's value
  const bool leftModeStored = mode != guiMode && guiMode != QVorna::InvalidGuiMode;
  if (leftModeStored)
    writeWindowSettings();
  const auto switchMode = [&] { switchGuiMode(mode, road, !leftModeStored); };
  // A disabled action does not trigger, and a reset has just disabled the arrangement actions
  // (no data): then the arrangement is run here, so the switch always lays the view out.
  const auto vertical = [this] {
    setActionCheck(QStringLiteral("AxesArrVertical"), true, true);
    if (!actionAxesArrVertical->isEnabled())
      OnFormatActionAxesArrVertical();
  };
  const auto controls = [this, analysis] {
    if (axesToolbar) {
      const bool arranges =
          analysis == VIEWEPOCH || analysis == VIEWAVERAGE || analysis == VIEWWAVELET;
      axesToolbar->setEnabled(arranges);
      // Shown through View > Toolbars in another analysis, its buttons stay greyed: the entry
      // says why.
      static const char* const kOwnTip = "vornaOwnTip";
      QAction* entry = actionToolbarsAxesArrangement;
      if (!entry->property(kOwnTip).isValid())
        entry->setProperty(kOwnTip, entry->toolTip());
      const QString tip =
          arranges ? entry->property(kOwnTip).toString()
                   : tr("Axes layout toolbar: it arranges the EEG view's panels in the analyses "
                        "VIEWEPOCH, VIEWAVERAGE and VIEWWAVELET; in this analysis it is greyed.");
      entry->setToolTip(tip);
      entry->setStatusTip(arranges ? QString() : tip);
      menuToolbars->setToolTipsVisible(true);
    }
    showAnalysisTypeChoice(analysis);
  };
  showFrequencyControls(analysis == VIEWWAVELET);
  if (analysis == VIEWEPOCH || analysis == VIEWAVERAGE || analysis == VIEWWAVELET ||
      analysis == ERPERF) {
    controls();
    for (QWidget* nav :
         {static_cast<QWidget*>(eegHorzNavigator), static_cast<QWidget*>(eegVertNavigator),
          static_cast<QWidget*>(eegHorzTopNavigator)})
      if (nav)
        nav->hide();
    if (eegView && eegView->trialSelector)
      eegView->trialSelector->setVisible(analysis == VIEWEPOCH);
    setActionCheck(QStringLiteral("AxesArrProjected"), true, true);
    if (!actionAxesArrProjected->isEnabled())
      OnFormatActionAxesArrProjected();
    setFormatFlags(analysis != ERPERF);
    switchMode();
  } else if (analysis == VIEWRESULTS) {
    controls();
    switchMode();
  } else if (analysis == VIEWRAW) {
    vertical();
    controls();
    switchMode();
    for (QWidget* nav :
         {static_cast<QWidget*>(eegHorzNavigator), static_cast<QWidget*>(eegVertNavigator),
          static_cast<QWidget*>(eegHorzTopNavigator)})
      if (nav)
        nav->show();
    if (eegView && eegView->trialSelector)
      eegView->trialSelector->hide();
    vertical();
    setFormatFlags(false);
  } else if (analysis == CROSSSPECTRAL || analysis == WAVELET) {
    vertical();
    controls();
    switchMode();
    vertical();
  } else {
    controls();
    switchMode();
    vertical();
  }
  shownAnalysisType = analysis;
  // The user's choice is kept at once, not only at a regular exit.
  if (!starting)
    storeAnalysisTypeChoice(analysis);
}

QString QVornaMain::analysisActionText(int analysis) const {
  // The table's first 21 rows are the analysis types in value order.
  if (analysis >= 0 && analysis <= QVorna::VIEWWAVELET &&
      analysis < static_cast<int>(actionKeyTable().size()))
    if (const QAction* own = this->*(actionKeyTable()[static_cast<std::size_t>(analysis)].action))
      return own->iconText();
  return analysisTypeNames().value(analysis);
}

void QVornaMain::showAnalysisTypeChoice(int analysis) {
  // The table's first 21 rows are the analysis types in value order.
  const ActionKey& row = actionKeyTable()[static_cast<std::size_t>(analysis)];
  QAction* own = this->*(row.action);
  QAction* twin = this->*(row.twin);
  if (analysisTypeToolButton && twin)
    analysisTypeToolButton->setDefaultAction(twin);
  if (own)
    own->setChecked(true);
}

void QVornaMain::OnAnalysisTypeECG() { switchAnalysisType(QVorna::ECG); }
void QVornaMain::OnAnalysisTypeEDA() { switchAnalysisType(QVorna::EDA); }
void QVornaMain::OnAnalysisTypeStartle() { switchAnalysisType(QVorna::STARTLE); }
void QVornaMain::OnAnalysisTypeEMG() { switchAnalysisType(QVorna::EMG); }
void QVornaMain::OnAnalysisTypeMARKER() { switchAnalysisType(QVorna::MARKER); }
void QVornaMain::OnAnalysisTypeERPERF() { switchAnalysisType(QVorna::ERPERF); }
void QVornaMain::OnAnalysisTypeICG() { switchAnalysisType(QVorna::ICG); }
void QVornaMain::OnAnalysisTypeRESP() { switchAnalysisType(QVorna::RESP); }
void QVornaMain::OnAnalysisTypeRESPCAL() { switchAnalysisType(QVorna::RESPCALIB); }
void QVornaMain::OnAnalysisTypePULSE() { switchAnalysisType(QVorna::PULSE); }
void QVornaMain::OnAnalysisTypeBP() { switchAnalysisType(QVorna::BP); }
void QVornaMain::OnAnalysisTypeCO2() { switchAnalysisType(QVorna::CO2); }
void QVornaMain::OnAnalysisTypeACCEL() { switchAnalysisType(QVorna::ACCEL); }
void QVornaMain::OnAnalysisTypeSPECTRAL() { switchAnalysisType(QVorna::SPECTRAL); }
void QVornaMain::OnAnalysisTypeCROSSSPECTRAL() { switchAnalysisType(QVorna::CROSSSPECTRAL); }
void QVornaMain::OnAnalysisTypeWAVELET() { switchAnalysisType(QVorna::WAVELET); }
void QVornaMain::OnAnalysisTypeVIEWRAW() { switchAnalysisType(QVorna::VIEWRAW); }
void QVornaMain::OnAnalysisTypeVIEWEPOCH() { switchAnalysisType(QVorna::VIEWEPOCH); }
void QVornaMain::OnAnalysisTypeVIEWAVERAGE() { switchAnalysisType(QVorna::VIEWAVERAGE); }
void QVornaMain::OnAnalysisTypeVIEWSQL() { switchAnalysisType(QVorna::VIEWRESULTS); }
void QVornaMain::OnAnalysisTypeVIEWWAVELET() { switchAnalysisType(QVorna::VIEWWAVELET); }

void QVornaMain::OnDesktopLayoutANOVA() { switchDesktopLayout(QVorna::VIEWAVERAGEMode_ANOVA); }
void QVornaMain::OnDesktopLayoutVIEWSQL() { switchDesktopLayout(QVorna::VIEWSQLMode); }
void QVornaMain::OnDesktopLayoutERP() {
  switchDesktopLayout(QVorna::VIEWAVERAGEMode_Visualization);
}
void QVornaMain::OnDesktopLayoutSensorGrouping() {
  switchDesktopLayout(QVorna::VIEWAVERAGEMode_SensorGrouping);
}
void QVornaMain::OnDesktopLayoutEditAEM() { switchDesktopLayout(QVorna::ERPERFMode_EditAEM); }

void QVornaMain::OnFormatActionAxesArrVertical() {
  if (eegView) {
    eegView->resizeTimer->stop();
    eegView->fullRedraw = false;
  }
  const int format = currentDataFormat();
  const int analysis = currentAnalysisType();
  for (const char* key : kFormatFlags)
    setActionCheck(QLatin1String(key), false, true);
  if (eegView && eegView->trialSelector)
    eegView->trialSelector->hide();
  if (navigator) {
    if (analysis == QVorna::ERPERF)
      navigator->segmentSeparator = currentStage > 1;
    else if (analysis == QVorna::VIEWEPOCH)
      navigator->segmentSeparator = format == QVorna::EGI || format == QVorna::DRIMS;
    else
      navigator->segmentSeparator = false;
  }
  if (eegView) {
    eegView->arrangeAxes();
    eegView->resizeTimer->start(100);
    eegView->refreshPixmap(nullptr, false);
  }
}

} // namespace QVornaMainWindow

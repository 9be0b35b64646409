#pragma once
// The study configuration dialog; its sectioned pages come with the study configuration.

#include "dialogs/qvornaoptionsform.h"
#include "mainwindow/componentlinks.h"
#include "shell/names.h"
#include "study/qvornadef.h"

#include "widgets/standins.h"
#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QDialog>

#include <array>
#include <memory>
#include <optional>
#include <span>

class QMenu;
class QLineEdit;
class QPushButton;

namespace QVornaDataProcessing {
class HeldResultsConnection;
}

namespace QVornaMainWindow {
class QVornaMain;
}

namespace QVornaDialogs {

class QVornaFiltConfigDialog;

// Every control of the form is a member under its object name (the form is inherited).
class QVornaConfigureStudyDialog : public QDialog, public Ui::QVornaOptions {
  Q_OBJECT
public:
  explicit QVornaConfigureStudyDialog(QVornaMainWindow::QVornaMain* mainWindow,
                                      Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  // What its filter-configuration page works with (the navigator); the page comes with the
  // dialog's own area.
  QVornaMainWindow::ComponentLinks filterPageLinks;
  QVornaMainWindow::QVornaMain* mainWindow = nullptr;
  // The colour mode of the average view's maps; N colour is the only one set so far.
  bool averageNColor = false;

  // Takes the study folder and a copy of the definition as its working copy (its pages, which
  // come with the study configuration, fill from it); the caller's copy may go afterwards.
  void setDefinition(const QString& folder, const QVornaData::QVornaDef& definition);
  QString workingStudyFolder;
  QVornaData::QVornaDef workingDefinition;
  int definitionsSet = 0; // setDefinition calls
  // Which group matrix the EEG view's group panels show: 0 mean, 1 mean square (global power),
  // 2 root mean square. Its page control comes with the study configuration.
  int groupIntegrationMode = 0;

public Q_SLOTS:
  // Set the EEG view's panel width / height to ten times the value and repaint it.
  void OnVIEWAVERAGEAxesWidthSpin(int value);
  void OnVIEWAVERAGEAxesHeightSpin(int value);

public:
  // --- What the 3D viewer reads and forwards its menu choices to (the average view's pages
  // come with the study configuration): head model, render type, colour map and number of
  // colours (kept apart for smooth transitions and the other render types), field of view and
  // the light spins, which drive the viewer's lights. -------------------------------------
  int activeColorMap = 0;
  int nColors = 20;
  int nColorsSmooth = 250;
  int fieldOfViewApplied = 0; // field-of-view changes taken over from the spin box
public Q_SLOTS:
  void OnVIEWAVERAGESetRenderType(int i);
  void OnVIEWAVERAGERenderType(int i);
  void OnVIEWAVERAGEColorMap(int i);
  void OnVIEWAVERAGEColorMapChanged();
  void setSpecularLight(double value);
  void setAmbientLight(double value);
  void setDiffuseLight(double value);

  // --- Scalp-map colouring: colour mode, band counts, statistics thresholds, cut plane and
  // cover, as the 3D viewer's head colours, contour lines and legend read them
  // (qvornaconfigurestudydialog_colours.cpp). ----------------------------------------------
public:
  int currentColorMode = 0;      // 0 N colours, 1 by amplitude, 2 P, 3 T, 4 F
  float colorByAmp = 0.5f;       // amplitude step of the by-amplitude mode
  float pColorCoverRange = 0.0f; // middle share of the colour map the statistics leave out
  float cutRealBot = -0.07f;     // height of the cut plane
  int cutRealBotXRot = -20;      // its tilt about x, degrees of a 45-per-unit slope
  int ampColorCount = 1;         // bands of the by-amplitude mode, written by the viewer
public Q_SLOTS:
  void OnVIEWAVERAGENColorValueChanged(int value);
  void OnVIEWAVERAGEColorByAmpValueChanged(double value);
  void OnVIEWAVERAGEFlipColorMap(bool checked);
  // --- The viewer's sensor, cover, positioning, material, picture-array and colour-limit
  // editors that its context menu mirrors (qvornaconfigurestudydialog_sensors.cpp). The
  // average view's pages that show them come later; the editors already hold their ranges,
  // steps and start values. Each slot stores the value in both the dialog's editor and the menu's
  // and hands it to the viewer. --------------------------------------------------------------
public:
  // Creates the editors once (an editor of that name made elsewhere is kept).
  void createMenuEditors();
  bool menuEditorsCreated = false;
  // The editor or action of that object name (null when there is none).
  template <class T> T* menuEditor(const char* name) const {
    return findChild<T*>(QLatin1String(name));
  }
public Q_SLOTS:
  void OnVIEWAVERAGEUpperFSpin(double value);
  void OnVIEWAVERAGELowerFSpin(double value);
  void OnVIEWAVERAGEPColorCoverRangeSpin(double value);
  void OnVIEWAVERAGETEdgeWidthSpin(double value);
  void OnVIEWAVERAGECutRealBotValueChanged(double value);
  void OnVIEWAVERAGECutRealBotXRotValueChanged(int value);
  void OnVIEWAVERAGECoverWidthSpinValueChanged(double value);
  void OnVIEWAVERAGECoverByDistanceValueChanged(double value);

private:
  // Stores a colour mode and lets the viewer recolour; P, T and F show smooth transitions.
  void applyColorMode(int mode);
  // The legend follows, the head colours are recomputed on the next frame.
  void recolourViewer(bool legend = true);
  // --- end of scalp-map colouring --------------------------------------------------------
public Q_SLOTS:
  void OnVIEWAVERAGEGroupedSensorScaleSpin(double value);
  void OnVIEWAVERAGESensorType(int index);
  void OnVIEWAVERAGESelectSensorColor();
  void OnVIEWAVERAGESelectCoverColor();

private:
  // Writes value into the dialog editor and the menu editor of kind without their signals.
  void mirrorValue(const char* editor, int kind, double value);
  void mirrorChecked(const char* editor, int kind, bool on);
  // A 16 x 16 swatch of colour on the colour button and its action.
  void showColourSwatch(const char* button, const char* action, const QColor& colour);
  // --- end of the viewer's menu editors -------------------------------------------------------

  // --- choices no run uses (qvornaconfigurestudydialog_unused.cpp) ---
public:
  // How a page withdraws a choice: the control greyed, a group box's check mark taken away (its
  // contents stay in use), or the page of a section whose analysis does not run.
  enum class Withdrawal { Control, CheckMark, Section };
  struct UnusedSetting {
    const char* key;     // the setting; a section's settings group; null: no setting behind it
    const char* control; // the control's object name; a section's page
    Withdrawal how;
    const char* why; // what runs do instead; a section's analysis name (untranslated)
  };
  static std::span<const UnusedSetting> unusedSettings();
  // The tip of a withdrawn entry: "Not available: this version does not ...".
  static QString unusedSettingTip(const UnusedSetting& entry);
  // Whether a setting is one of the table's (by its key, or as a setting of a withdrawn section).
  static bool withdrawnSetting(const char* group, const char* key);

private:
  // Once, on the built form. The controls keep showing the study's values, which Apply leaves
  // as they are: no run reads them, and a greyed control cannot be edited.
  void withdrawUnusedSettings();
  // --- end of choices no run uses ---

  // --- filling (qvornaconfigurestudydialog_fill.cpp) ---------------------------------------
public:
  // Every page shows workingDefinition (the average view's pages excepted); Apply ends disabled.
  // Signals are not blocked: the controls' slots follow as the user's edits would.
  void fillControls();
  // What an unset ("INVALID") results-database setting shows in its edit: the form's text.
  QString resultsFormText(const QLineEdit* edit) const;
  // The signals a spectral analysis takes from the results database.
  QStringList spectralSourceSignals() const;
  // The results table a signal's rows are in: its name up to the first "_", in lower case.
  static QString resultsTableWord(const QString& signalName);
  // The distinct source channels the results database holds for the signal; empty on any
  // failure (a connection that failed is released).
  QStringList resultSourceChannels(const QString& signalName);
  // Opens the dialog's own results connection anew with the working definition's values; true
  // when it is open and, for a non-empty table word, the database has that table.
  bool openResultsTable(const QString& tableWord);
  static constexpr int kResultsConnectTimeoutSeconds = 5;
  // Held between fills (released when a use fails); shared_ptr, so that the type may stay
  // incomplete here.
  std::shared_ptr<QVornaDataProcessing::HeldResultsConnection> resultsDatabase;
public Q_SLOTS:
  // The marker page's tabs and enabled controls from the current mode and type (their item data).
  void OnMARKERAnalysisModeCombo(const QString& text);
  void OnMARKERAnalysisTypeCombo(const QString& text);
  void OnMARKERlineBasedGroupAddButton();
  void OnMARKERconditionBasedAddButton();
  void OnMARKERconditionBasedRemoveButton();
  // The EDA page's "Optimization" tab is shown while decomposition is on or prompted for.
  void OnEDADecompositionGroup(bool on);
  void OnEDADecompositionPromptForSettingsRadio(bool on);

private:
  void layOutMarkerPage(bool valueGroups);
  void fillDefinitionFilePath();
  void fillEcgPage();
  void fillEdaPage();
  void fillEdaOptimizationTab();
  void fillEdaStartValues();
  void fillSensorConfigurationList();
  void fillCapCombo();
  // --- ocular page (qvornaconfigurestudydialog_ocular.cpp) ---
public:
  // What the open document gave the sensor configuration box: nothing to fill it from (no
  // recording open, or an average, epochs or another data set made from one), a recording that
  // no listed configuration fits, or the listed configuration that fits it, now chosen.
  enum class RecordingNet { NoRecording, NoneFits, Chosen };
  RecordingNet selectRecordingSensorNet();
  void fillOcularChannel(QComboBox* combo, const QString& label);
  // The eleven EOG boxes in box order, each with whether its section is ticked on the page.
  QList<std::pair<QComboBox*, bool>> ocularBoxSections() const;
  // After the fill: a box whose section is off and whose study sensor the chosen configuration
  // lacks shows none (OK keeps the study's), and every box names the study's sensor where it
  // shows none.
  void settleOcularBoxes();
  // A section ticked on offers the configuration's marked sensors in its boxes that show none.
  void offerMarkedSensors();
  // False, after a message, where the predefined ocular settings lack what the correction reads.
  bool ocularPageAcceptable();

private:
  void fillErperfPage();
  void fillStartlePage();
  void fillMarkerPage();
  void fillChannelLabelPages();
  void fillSpectralPages();
  void fillResultsPage();
  void fillChannelNamingPage();
  // --- end of filling ------------------------------------------------------------------------
  // --- life cycle (qvornaconfigurestudydialog_lifecycle.cpp) ---
  // How a visit ends (OK, Apply, Cancel, closing), what the dialog remembers between visits,
  // restoring the defaults and the ERP/ERF sensor net, and the frame's small operations.
public:
  // The modal entry: restores geometry and section, runs the dialog, stores both again.
  int exec() override;
  // A refusal of OK or Apply: the section and tabs that hold control (where one is named) come
  // to the front, the box says why over the dialog, which stays in view, and the control has
  // the focus once the box is answered.
  void refuse(QWidget* control, const QString& reasons);
  // True when the user can change control on its page: neither it nor a box around it is greyed
  // (a study that prompts for the settings at the run, a section switched off). A refusal names
  // only such a control; one greyed keeps what the study holds, for the run to judge.
  bool userCanChange(const QWidget* control) const;
  // Pop the line menus up at the button's top-right corner, first entry under the point.
  void popupLineWidthMenu(QWidget* button);
  void popupLineStyleMenu(QWidget* button);
public Q_SLOTS:
  void OnOK();
  void OnApply();
  void OnCancel();
  void OnRestoreDefaultValues();
  // Offers the sensor names of the chosen net in the eleven ocular channel combos.
  void OnERPERFSensorNet(const QString& net);
  // Reached by no control: each only enables Apply.
  void OnERPERFNChannelsSpin(int value);
  void OnERPERFREOGRef(const QString& text);
  void OnERPERFCalcWithoutAR(bool on);
  void OnMARKERAnalysisTimingFilesExtensionEdit(const QString& text);
  void OnRESPAccelChannelLabelEdit(const QString& text);
  void OnCHANNELNAMING_MarkerLabelEdit(const QString& text);
  // Reached by no control and without effect.
  void OnVIEWAVERAGEDataSetTableCellClicked(int row, int column);
  void OnVIEWAVERAGESetTNavigatorButton();
  void VIEWAVERAGEupdateLineWidthButtons();
  void VIEWAVERAGEupdateLineStyleButtons();
  void VIEWAVERAGEupdateFontSizeButtons();

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // OK's and Apply's common steps: the pages into the working definition, the file written, the
  // document assigned when it holds the study the dialog was filled from. False (after a warning
  // naming the file) when the file could not be written; the document is then left alone.
  bool applyAndStore();
  // True when the document's study file is the one the working definition was filled from.
  bool documentHoldsFilledStudy() const;
  // The box naming the file and, when known, why it could not be written.
  void warnStudyFileUnwritable(const QString& path, const QString& why = QString());
  // --- end of life cycle ---
  // --- applying (qvornaconfigurestudydialog_apply.cpp, _applyslots.cpp) ---
public:
  // Writes every page control that the user changed since the pages were filled (or last
  // applied), and every one that shows what the study does not hold, into workingDefinition,
  // drops the marker command rows without a command and saves the definition to its file. Neither
  // the document nor the Apply button is touched. True when the file was written; else *why (may
  // be null) says why not.
  bool applyToDefinition(QString* why = nullptr);
  // Every page control that stands for a setting, written into `def`; `tidy` drops the marker
  // command rows without a command from their tables.
  void applyControlsTo(QVornaData::QVornaDef& def, bool tidy);
  // Takes what the pages stand for now as what they showed (fillControls calls it).
  void rememberShownValues();
  // What the pages stood for when last filled or applied, as applyControlsTo read them; empty
  // while they were never filled (Apply then writes every control).
  std::optional<QVornaData::QVornaDef> shownDefinition;
public Q_SLOTS:
  // An edit of a setting only shows that a change is pending: each enables Apply.
  void OnECGChannelLabelEdit(const QString&);
  void OnECGFilterPromptForSettingsRadio(bool);
  void OnECGFilterUseTheSettingsRadio(bool);
  void OnECGAnalysisSamplingRateSpin(double);
  void OnECGLowPassFilterCheck(bool);
  void OnECGHighPassFilterCheck(bool);
  void OnECGStopBandFilterCheck(bool);
  void OnECGPassBandFilterCheck(bool);
  void OnECGRPromptForSettingsRadio(bool);
  void OnECGRUseTheSettingsRadio(bool);
  void OnECG_invertSignal(bool);
  void OnECGDifferentiateSignal(bool);
  void OnECGRefractoryPeriod(double);
  void OnECGSlopeCriterionWidth(double);
  void OnECGSlopeCriterionHeight(double);
  void OnECGSampleWindowSize(double);
  void OnECGSampleWindowStart(double);
  void OnECGPqstPromptForSettingsRadio(bool);
  void OnECGPqstUseTheSettingsRadio(bool);
  void OnECGUseQFixed(bool);
  void OnECGQFixedReferenceQMin(bool);
  void OnECGQFixedReferenceR(bool);
  void OnECGQFixedOffset(double);
  void OnECGBaselineReferencePQ(bool);
  void OnECGBaselineReferenceTP(bool);
  void OnECGBaselineReferenceShift(double);
  void OnECGUsePFixed(bool);
  void OnECGPFixedOffset(double);
  void OnECGTOffsetTypeTangent(bool);
  void OnECGTOffsetTypeSignal(bool);
  void OnEDAChannelLabelEdit(const QString&);
  void OnEDAAnalysisSampleRate(double);
  void OnEDACalibrateCheck(bool);
  void OnEDACalibrateSlopeSpin(double);
  void OnEDACalibrateInterceptSpin(double);
  void OnEDADecompositionMethodCombo(const QString&);
  void OnEDAoptimizationStepsSpin(int);
  void OnEDAOptimizationGroup(bool);
  void OnEDALowPassGroup(bool);
  void OnEDAoptimizeAutomaticallyRadio(bool);
  void OnEDAoptimizationEditStartValuesButton(bool);
  void OnEDAoptimizationStartValueTableWidget(QTableWidgetItem*);
  void OnEDAoptimizeManuallyRadio(bool);
  void OnEDAdecompositionDistSpin(double);
  void OnEDAdecompositionTau1Spin(double);
  void OnEDAdecompositionTau2Spin(double);
  void OnEDASmoothingPromptForSettingsRadio(bool);
  void OnEDASmoothingUseTheSettingsRadio(bool);
  void OnEDADecompositionUseTheSettingsRadio(bool);
  void OnEDAOptimizationPromptForSettingsRadio(bool);
  void OnEDAOptimizationUseTheSettingsRadio(bool);
  void OnERPERFSampleRateSpin(int);
  void OnERPERFFilterPromptForSettingsRadio(bool);
  void OnERPERFSubdivideEventsCheck(bool);
  void OnERPERFArtefactsUseTheSettingsRadio(bool);
  void OnERPERFFilterKeepIntermediateFilesCheck(bool);
  void OnERPERFPreTrigEdit(int);
  void OnERPERFPostTrigEdit(int);
  void OnERPERFCapCombo(const QString&);
  void OnERPERFHorizontalGroup(bool);
  void OnERPERFLHEOGEdit(const QString&);
  void OnERPERFRHEOGEdit(const QString&);
  void OnERPERFVerticalGroup(bool);
  void OnERPERFLVEOGGroup(bool);
  void OnERPERFLVEOGTopEdit(const QString&);
  void OnERPERFLVEOGBottomEdit(const QString&);
  void OnERPERFRVEOGGroup(bool);
  void OnERPERFRVEOGTopEdit(const QString&);
  void OnERPERFRVEOGBottomEdit(const QString&);
  void OnERPERFREOGLeftTopEdit(const QString&);
  void OnERPERFREOGLeftBottomEdit(const QString&);
  void OnERPERFREOGRightTopEdit(const QString&);
  void OnERPERFREOGRightBottomEdit(const QString&);
  void OnERPERFREOGRefEdit(const QString&);
  void OnERPERFOccularPromptForSettings(bool);
  void OnERPERFOccularUseTheSettings(bool);
  void OnERPERFOccularDoCorrection(bool);
  void OnERPERFOccularDoNotCorrect(bool);
  void OnERPERFEyeCorrAlgorithmCombo(int);
  void OnERPERFEyeCorrICAAutoRejectComponents(bool);
  void OnERPERFEyeCorrICARejectComponentsManually(bool);
  void OnERPERFEyeCorrICAAutoRejectTrials(bool);
  void OnERPERFEyeCorrICARejectTrialsManually(bool);
  void OnERPERFEyeCorrICAAutoRejectChannels(bool);
  void OnERPERFEyeCorrICARejectChannelsManually(bool);
  void OnERPERFREOGRefStandard(bool);
  void OnERPERFREOGRefSpecial(bool);
  void OnERPERFRadialGroup(bool);
  void OnERPERFOccularCalibWithAllTrials(bool);
  void OnERPERFOccularUseCalibTrials(bool);
  void OnERPERFOccularUseCalibFromDatabase(bool);
  void OnERPERFOccularREOGCalibTrials(const QString&);
  void OnERPERFOccularHVEOGCalibTrials(const QString&);
  void OnERPERFIgnoreRAAACalibrationTrials(bool);
  void OnERPERFUseAllEventsRadio(bool);
  void OnERPERFUseOnlyEventsRadio(bool);
  void OnERPERFUseOnlyEventsEdit(const QString&);
  void OnERPERFSubtractBaselineGroup(bool);
  void OnERPERFBaselineStartEdit(int);
  void OnERPERFBaselineEndEdit(int);
  void OnERPERFNPartsEdit(int);
  void OnERPERFUseTotalIntervalArtefactsRadio(bool);
  void OnERPERFUseOnlyArtefactsRadio(bool);
  void OnERPERFUseOnlyPreTrigEdit(int);
  void OnERPERFUseOnlyPostTrigEdit(int);
  void OnERPERFCalcWithoutARCheck(bool);
  void OnERPERFCalcWithARCheck(bool);
  void OnERPERFFindBadChanCheck(bool);
  void OnERPERFFindBadChanStdFacEdit(double);
  void OnERPERFFindBadChanParamAbsCheck(bool);
  void OnERPERFFindBadChanParamStdCheck(bool);
  void OnERPERFFindBadChanParamTransCheck(bool);
  void OnERPERFFindBadTrialsCheck(bool);
  void OnERPERFFindBadTrialsStdFacEdit(double);
  void OnERPERFFindBadTrialsParamAbsCheck(bool);
  void OnERPERFFindBadTrialsParamStdCheck(bool);
  void OnERPERFFindBadTrialsParamTransCheck(bool);
  void OnERPERFAutomaticThresholdStdExponentSpin(double);
  void OnERPERFAutomaticThresholdStdFacSpin(double);
  void OnERPERFAutomaticThresholdAbsoluteCheck(bool);
  void OnERPERFAutomaticThresholdMaxStdCheck(bool);
  void OnERPERFAutomaticThresholdGradientCheck(bool);
  void OnERPERFAutomaticThresholdMinStdCheck(bool);
  void OnERPERFAutomaticThresholdFlatCheck(bool);
  void OnERPERFAvgSaveAppCheck(bool);
  void OnERPERFSkipStepIfFileExistsCheck(bool);
  void OnERPERFContinueWithNextFileIfErrorCheck(bool);
  void OnERPERFContinueWithNextFileAfterCheck(bool);
  void OnERPERFContinueWithNextFileAfterCombo(const QString&);
  void OnERPERFLowPassSpatFiltGroup(bool);
  void OnERPERFLowPassSpatFiltSigmaSpin(double);
  void OnERPERFHighPassSpatFiltGroup(bool);
  void OnERPERFHighPassSpatFiltSigmaSpin(double);
  void OnSTARTLEChannelLabelEdit(const QString&);
  void OnSTARTLEAnalysisSamplingRateSpin(double);
  void OnSTARTLETrialDefinitionRadioDataBaseTiming(bool);
  void OnSTARTLETrialDefinitionRadioTimingfile(bool);
  void OnSTARTLEmarkerTagEdit(const QString&);
  void OnSTARTLELowpass1CutoffSpin(double);
  void OnSTARTLEHighpassCutoffSpin(double);
  void OnSTARTLEStopbandCenterCombo(const QString&);
  void OnSTARTLELowpass2CutoffSpin(double);
  void OnSTARTLETotalWindowSizeSpin(double);
  void OnSTARTLEOnsetPositionSpin(double);
  void OnSTARTLEBaselineWindowSizeSpin(double);
  void OnSTARTLEResponseWindowSizeSpin(double);
  void OnSTARTLENormalizationGroup(bool);
  void OnSTARTLENormalizationTypeCombo(const QString&);
  void OnSTARTLENormalizationAllTrialsRefRadio(bool);
  void OnSTARTLENormalizationSelectedRefRadio(bool);
  void OnSTARTLENormalizationSelectedRefEdit(const QString&);
  void OnEMGChannelLabelEdit(const QString&);
  void OnEMGAnalysisSamplingRateSpin(double);
  void OnMARKERAnalysisSamplingAdoptFromFileRadio(bool);
  void OnMARKERAnalysisSamplingRateSetToRadio(bool);
  void OnMARKERAnalysisSamplingRateSpin(double);
  void OnMARKERAnalysisRoundToPrecisionSpin(double);
  void OnMARKERChannelLabelEdit(const QString&);
  void OnMARKERAnalysisValuesOfInterestEdit(const QString&);
  void OnMARKERAnalysisValuesToIgnoreEdit(const QString&);
  void OnMARKERAnalysisMinLengthEdit(const QString&);
  void OnMARKERAnalysisMaxLengthEdit(const QString&);
  void OnMARKERAnalysisRelativeNPartsEdit(const QString&);
  void OnMARKERAnalysisAbsoluteSegmentsRadio(bool);
  void OnMARKERAnalysisRelativeSegmentsRadio(bool);
  void OnMARKERAnalysisParametericAdjustPretriggerCheck(bool);
  void OnMARKERAnalysisParametericAdjustPretriggerEdit(const QString&);
  void OnMARKERAnalysisSaveTimingFilesRadio(bool);
  void OnMARKERAnalysisSaveInDatabaseRadio(bool);
  void OnMARKERAnalysisTimingTagGroup(bool);
  void OnMARKERAnalysisTimingTag(const QString&);
  void OnMARKERAnalysisModifyTimingTagInput(const QString&);
  void OnMARKERAnalysisModifyTimingTagOutput(const QString&);
  void OnMARKERconditionTableitemChanged(QTableWidgetItem*);
  void OnMARKERlineTableitemChanged(QTableWidgetItem*);
  void OnMARKERAnalysisModifySourceTimingFilesRadio(bool);
  void OnMARKERAnalysisModifySourceDatabaseRadio(bool);
  void OnMARKERAnalysisModifyTargetTimingFilesRadio(bool);
  void OnMARKERAnalysisModifyTargetDatabaseRadio(bool);
  void OnICGDzDtChannelLabelEdit(const QString&);
  void OnICGZ0ChannelLabelEdit(const QString&);
  void OnICGAnalysisSamplingRateSpin(double);
  void OnRESPThoraxChannelLabelEdit(const QString&);
  void OnRESPAbdomenChannelLabelEdit(const QString&);
  void OnRESPAnalysisSamplingRateSpin(double);
  void OnRESPCALIBThoraxChannelLabelEdit(const QString&);
  void OnRESPCALIBAbdomenChannelLabelEdit(const QString&);
  void OnRESPCALIBAnalysisSamplingRateSpin(double);
  void OnPULSEChannelLabelEdit(const QString&);
  void OnPULSEAnalysisSamplingRateSpin(double);
  void OnBPChannelLabelEdit(const QString&);
  void OnBPAnalysisSamplingRateSpin(double);
  void OnCO2ChannelLabelEdit(const QString&);
  void OnCO2AnalysisSamplingRateSpin(double);
  void OnACCELChannelLabelEdit(const QString&);
  void OnACCELAnalysisSamplingRateSpin(double);
  void OnSPECTRALSourceSignalNameEdit(const QString&);
  void OnSPECTRALSourceChannelLabelEdit(const QString&);
  void OnSPECTRALAnalysisSamplingRateSpin(double);
  void OnSPECTRALSourceAnalysis(const QString&);
  void OnSPECTRALSaveImageFiles(bool);
  void OnSPECTRALTimingTag(const QString&);
  void OnSPECTRALTimingFiles(bool);
  void OnSPECTRALTimingMarkerTables(bool);
  void OnSPECTRALVLEndFreq(double);
  void OnSPECTRALVLStartFreq(double);
  void OnSPECTRALLEndFreq(double);
  void OnSPECTRALLStartFreq(double);
  void OnSPECTRALHEndFreq(double);
  void OnSPECTRALHStartFreq(double);
  void OnSPECTRALWelchWindowDefaultOverlap(bool);
  void OnSPECTRALWelchWindowSize(double);
  void OnSPECTRALWelchWindowCustomOverlap(bool);
  void OnSPECTRALWelchWindowCustomOverlapPercent(double);
  void OnSPECTRALHighPassGroup(bool);
  void OnCROSSSPECTRALSourceSignal1LabelEdit(const QString&);
  void OnCROSSSPECTRALSourceSignal1SRSpin(double);
  void OnCROSSSPECTRALSourceSignal2LabelEdit(const QString&);
  void OnCROSSSPECTRALSourceSignal2SRSpin(double);
  void OnRESULTSStorageTypeCombo(const QString&);
  void OnRESULTSSqlDriverCombo(const QString&);
  void OnRESULTSSqlServerAdressEdit(const QString&);
  void OnRESULTSSqlServerPortEdit(const QString&);
  void OnRESULTSSqlUserNameEdit(const QString&);
  void OnRESULTSSqlPasswordEdit(const QString&);
  void OnRESULTSSqlDataBaseNameEdit(const QString&);
  void OnRESULTSSqlDatabaseNameEditAbsoluteFilePath(const QString&);
  void OnRESULTSSqlDatabaseNameEditStudyFolder(const QString&);
  void OnRESULTSSqlDataBaseNameRadio(bool);
  void OnRESULTSSqliteAbsoluteFilePathRadio(bool);
  void OnRESULTSSqliteFileInStudyFolderRadio(bool);
  void OnCHANNELNAMING_EcgLabelEdit(const QString&);
  void OnCHANNELNAMING_EdaLabelEdit(const QString&);
  void OnCHANNELNAMING_StartleLabelEdit(const QString&);
  void OnCHANNELNAMING_EmgLabelEdit(const QString&);
  void OnCHANNELNAMING_IcgLabelEdit(const QString&);
  void OnCHANNELNAMING_RespThoLabelEdit(const QString&);
  void OnCHANNELNAMING_RespAbdLabelEdit(const QString&);
  void OnCHANNELNAMING_PulseLabelEdit(const QString&);
  void OnCHANNELNAMING_BpLabelEdit(const QString&);
  void OnCHANNELNAMING_Co2LabelEdit(const QString&);
  void OnCHANNELNAMING_AccelLabelEdit(const QString&);
  void OnCHANNELNAMING_Z0LabelEdit(const QString&);
  // These also keep two exclusive choices apart (the partner is unchecked when on is true);
  // the automatic threshold also enables its settings.
  void OnERPERFOccularPromptForSettingsRadio(bool on);
  void OnERPERFOccularUseTheSettingsRadio(bool on);
  void OnERPERFAutomaticThresholdRadio(bool on);
  void OnERPERFEpochsPromptForSettingsRadio(bool on);
  void OnERPERFEpochsUseTheSettingsRadio(bool on);
  void OnERPERFStopForThresholdRadio(bool on);
  void OnMARKERlineBasedGroup(bool on);
  void OnMARKERconditionBasedGroup(bool on);
  // --- end of applying ---
  // --- results-database actions (qvornaconfigurestudydialog_results.cpp) ---
public:
  // The name the page's actions register their connection under for one action: not the
  // analysis thread's "VORNAdbConnection", which registering would take from a running analysis.
  static QString resultsActionConnectionName();
  // The results settings as the page's controls show them, applied or not; the file path is
  // the working definition's (its folder holds a database file in the study folder).
  QVornaData::QVornaDef resultsSettingsFromControls() const;
public Q_SLOTS:
  // Reaches the database, sets the session up and creates "subjects" and "sessions" where they
  // are missing; offers to create a missing server database.
  void OnRESULTSSqlTestSQLConnection();
  // After two confirmations: drops every other table of the database (on PostgreSQL of the
  // study's schema) and empties "sessions" and "subjects" (creating them where missing).
  void OnRESULTSSqlResetDatabaseButton();
  // Which database choices the driver allows: the two files for "QSQLITE", else the name.
  void OnRESULTSSqlDataBaseDriverChanged(const QString& drv);
  // --- end of results-database actions ---

  // --- average view look (qvornaconfigurestudydialog_look.cpp) ---
  // The average view's page buttons, the sensor, camera and plot-array values (a change also
  // enables Apply), the head material of every viewer, the spline lambda, the snapshot folder
  // and its automatic naming, the cached coefficients, and the fitted sensor positions taken
  // into the sensor configuration editor. Each part that needs the viewer or the editor is
  // left out while that one is missing.
public Q_SLOTS:
  void OnVIEWAVERAGEAxes1StackButton();
  void OnVIEWAVERAGEAxes2StackButton();
  void OnVIEWAVERAGEColor3dStackButton();
  void OnVIEWAVERAGEStats3dStackButton();
  void OnVIEWAVERAGEModelStackButton();
  void OnVIEWAVERAGEPositionStackButton();
  void OnVIEWAVERAGECoverStackButton();
  void OnVIEWAVERAGESensorsStackButton();
  void OnVIEWAVERAGELightsStackButton();
  void OnVIEWAVERAGELegendStackButton();
  void OnVIEWAVERAGECoefficientsStackButton();
  void OnVIEWAVERAGESnapshotStackButton();
  void OnVIEWAVERAGEPrintingStackButton();
  void OnVIEWAVERAGEPlotarraysStackButton();
  void OnVIEWAVERAGESensorSizeSpin(double value);
  void OnVIEWAVERAGESensorHeadDistanceSpin(double value);
  void OnVIEWAVERAGESensorHeadDistanceSpinMEG(double value);
  void OnVIEWAVERAGESensorHeightSpin(double value);
  // From its own spin box: the viewer's field of view; from elsewhere: only the spin box.
  void OnVIEWAVERAGEFieldOfViewValueChanged(double x);
  void OnVIEWAVERAGEMaterialSpecularSpinValueChanged(double value);
  void OnVIEWAVERAGEMaterialSpecularExponentSpinValueChanged(int value);
  void OnVIEWAVERAGELambdaSpin(double value);
  void OnVIEWAVERAGEPlotArraysManualSubPlotArr(bool on);
  void OnVIEWAVERAGEPlotArraysRowsSubPlot(int value);
  void OnVIEWAVERAGEPlotArraysColumnsSubPlot(int value);
  void OnVIEWAVERAGEPlotArraysRowMajorRadioTiming(bool on);
  void OnVIEWAVERAGEPlotArraysColumnMajorRadioTiming(bool on);
  void OnVIEWAVERAGEPlotArraysRowMajorRadioDataSets(bool on);
  void OnVIEWAVERAGEPlotArraysColumnMajorRadioDataSets(bool on);
  void OnVIEWAVERAGEPlotArraysAllowBackgroundOverlap(bool on);
  void OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapVertical(int value);
  void OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapHorizontal(int value);
  void OnVIEWAVERAGEPlotArraysUseDefaultZoom(bool on);
  void OnVIEWAVERAGESnapShotFolderBrowse();
  void OnVIEWAVERAGEAutomaticSnapShotNaming(bool on);
  void OnVIEWAVERAGEApploToSensorconfigButton();

private:
  void showAverageViewPage(int index);
  // --- end of average view look ---
  // --- colour modes and statistics thresholds (qvornaconfigurestudydialog_colormodes.cpp) ---
  // The average view's colour modes (each enables its colour and statistics controls), the
  // quick p buttons, p limits turned into t and F thresholds with the page's degrees of freedom,
  // and the t limits' symmetry. They act on the 3D viewer at once and leave Apply alone.
public Q_SLOTS:
  void OnVIEWAVERAGENColor();
  void OnVIEWAVERAGEColorByAmp();
  void OnVIEWAVERAGEPColor();
  void OnVIEWAVERAGETColor();
  void OnVIEWAVERAGEFColor();
  // Only stores the mode.
  void VIEWAVERAGEsetCurrentColorMode(QVorna::ColorModes mode);
  // A checked quick button sets both p ranges (the lower one in use only for the two-sided
  // buttons) and the thresholds of the t or F mode; the others are unchecked.
  void OnVIEWAVERAGEPValueButtonPM90();
  void OnVIEWAVERAGEPValueButtonPM95();
  void OnVIEWAVERAGEPValueButtonPM99();
  void OnVIEWAVERAGEPValueButtonP90();
  void OnVIEWAVERAGEPValueButtonP95();
  void OnVIEWAVERAGEPValueButtonP99();
  void OnVIEWAVERAGEPValueUpperMinSpin(double value);
  void OnVIEWAVERAGEPValueUpperMaxSpin(double value);
  void OnVIEWAVERAGEPValueLowerMinSpin(double value);
  void OnVIEWAVERAGEPValueLowerMaxSpin(double value);
  void OnVIEWAVERAGEPColorLowerStateChanged(int state);
  void OnVIEWAVERAGEPColorUpperStateChanged(int state);
  void OnVIEWAVERAGEDf1Spin(double value);
  void OnVIEWAVERAGEDf2Spin(double value);
  void OnVIEWAVERAGEUpperMinTSpin(double value);
  void OnVIEWAVERAGEUpperMaxTSpin(double value);
  void OnVIEWAVERAGELowerMinTSpin(double value);
  void OnVIEWAVERAGELowerMaxTSpin(double value);
  void OnVIEWAVERAGELockedProportionsButton(bool checked);

private:
  void enableColourModeControls(int mode);
  std::array<QPushButton*, 6> quickPButtons() const; // PM90, PM95, PM99, P90, P95, P99
  void uncheckQuickPButtons(const QPushButton* keep = nullptr);
  void runQuickPButton(int index);
  // The minimum (maximum) thresholds of the t or F mode for probability p; other modes none.
  void setMinThresholdsFromP(double p);
  void setMaxThresholdsFromP(double p);
  // The legend's limits changed: it is rebuilt and the head recoloured.
  void refreshColourLimits();
  // --- end of colour modes and statistics thresholds ---
  // --- Axes look and legend texts (qvornaconfigurestudydialog_axes.cpp) ---
  // The EEG view's axes look: the navigator's colours, line widths and styles, fonts and group
  // scaling, and where ticks and arrow heads go; every change repaints the view at once. The
  // 3D viewer's latency and colour-bar caption fonts and colours. The definition is not touched.
public:
  // Read by the EEG view's panels through pointers: ticks at 0 bottom, 1 zero line, 2 top (x) and
  // 0 left, 1 trigger, 2 right (y); arrow heads 0 none, 1 top / left, 2 bottom / right, 3 both.
  int xTickLocation = 0;
  int yTickLocation = 0;
  int yAxisArrowType = 0;
  int xAxisArrowType = 0;
  // The line a line menu was last opened for ("FrameLineWidth" ...) and its button, which shows
  // the entry chosen.
  QString lineMenuSettingKey;
  QPointer<QAbstractButton> lineMenuButton;
public Q_SLOTS:
  void OnVIEWAVERAGEAxesBackGroundColorButton();
  void OnVIEWAVERAGEAxesBaslineColorButton();
  void OnVIEWAVERAGEAxesFrameLinerColorButton();
  void OnVIEWAVERAGEAxesZeroLineColorButton();
  void OnVIEWAVERAGEAxesTickColorButton();
  void OnVIEWAVERAGEAxesTriggerLinerColorButton();
  void OnVIEWAVERAGEAxesCursorLinerColorButton();
  void OnVIEWAVERAGEAxesGridColorButton();
  void OnVIEWAVERAGEAxesTitleFontColorButton();
  void OnVIEWAVERAGEAxesTickCaptionFontColorButton();
  void OnVIEWAVERAGEAxesFrameLineWidthButton();
  void OnVIEWAVERAGEAxesFrameLineStyleButton();
  void OnVIEWAVERAGEAxesAxesLineWidthButton();
  void OnVIEWAVERAGEAxesAxesLineStyleButton();
  void OnVIEWAVERAGEAxesTickLineWidthButton();
  void OnVIEWAVERAGEAxesTickLineStyleButton();
  void OnVIEWAVERAGEAxesTriggerLineWidthButton();
  void OnVIEWAVERAGEAxesTriggerLineStyleButton();
  void OnVIEWAVERAGEAxesGridLineWidthButton();
  void OnVIEWAVERAGEAxesGridLineStyleButton();
  void OnVIEWAVERAGEAxesCursorLineWidthButton();
  void OnVIEWAVERAGEAxesCursorLineStyleButton();
  // Entry k of the width menu is k pixels; the style entries are solid, dash, dot, dash-dot and
  // dash-dot-dot.
  void onVIEWAVERAGESelectLineWidth1();
  void onVIEWAVERAGESelectLineWidth2();
  void onVIEWAVERAGESelectLineWidth3();
  void onVIEWAVERAGESelectLineWidth4();
  void onVIEWAVERAGESelectLineWidth5();
  void onVIEWAVERAGESelectLineWidth6();
  void onVIEWAVERAGESelectLineWidth7();
  void onVIEWAVERAGESelectLineStyle1();
  void onVIEWAVERAGESelectLineStyle2();
  void onVIEWAVERAGESelectLineStyle3();
  void onVIEWAVERAGESelectLineStyle4();
  void onVIEWAVERAGESelectLineStyle5();
  void OnVIEWAVERAGEGroupAxesScalingSpin(double value);
  void OnVIEWAVERAGEAxesTitleFontComboBoxActivated();
  void OnVIEWAVERAGEAxesTickCaptionFontComboBoxActivated();
  void OnVIEWAVERAGEYTickLocationLeftRadio();
  void OnVIEWAVERAGEYTickLocationTriggerRadio();
  void OnVIEWAVERAGEYTickLocationRightRadio();
  void OnVIEWAVERAGEXTickLocationBottomRadio();
  void OnVIEWAVERAGEXTickLocationZeroLineRadio();
  void OnVIEWAVERAGEXTickLocationTopRadio();
  // An index outside 0 .. 3 keeps the arrow type; the view is repainted either way.
  void OnVIEWAVERAGEYAxisLineEndArrowCombo(int index);
  void OnVIEWAVERAGEXAxisLineEndArrowCombo(int index);
  // The 3D viewer's legend texts; it uses them at its next paint.
  void OnVIEWAVERAGELatencyFontButton();
  void OnVIEWAVERAGEColorbarCaptionsFontButton();
  void OnVIEWAVERAGELatencyFontColorButton();
  void OnVIEWAVERAGEColorbarCaptionsFontColorButton();

private:
  void chooseAxesColour(int element);
  void openAxesLineMenu(QAbstractButton* button, const char* key);
  void selectAxesLineWidth(int width);
  void selectAxesLineStyle(int entry);
  void chooseAxesFont(bool title);
  void chooseLegendFont(bool latency);
  void chooseLegendColour(bool latency);
  void setTickLocation(bool yRow, int location);
  void repaintEegView();
  // --- end of axes look and legend texts ---
  // --- sensor configurations (qvornaconfigurestudydialog_sensorcfg.cpp) ---
  // The list of sensor-configuration files, their files and folder opened outside the dialog,
  // the study's definition file opened as text, and two slots of the marker page.
public Q_SLOTS:
  // An empty, editable entry above the current one (appended without one) becomes current.
  void OnSENSORCONFIGURATIONS_ConfigurationFileNamesListAdd();
  // Removes the current entry's name (never its file); nothing without a current entry.
  void OnSENSORCONFIGURATIONS_ConfigurationFileNamesListRemove();
  // Opens the current entry's file of the "SensorCfg" resource folder: in the built-in editor
  // when that is chosen, else in the outside editor when that is chosen, else not at all.
  void OnSENSORCONFIGURATIONS_editConfigFileButton();
  // Starts the file browser on the "SensorCfg" folder (with no argument while it is missing).
  void OnSENSORCONFIGURATIONS_openSensorConfigFolderButton();
  // Closes the dialog unapplied and opens the study folder's "qvornadef.ini": in the outside
  // editor when that is chosen, else in the built-in one when that is chosen.
  void OnTextEditConfig();
  // Removes the current row (the last without one); the row moving up becomes current.
  void OnMARKERlineBasedGroupRemoveButton();
  void OnMARKERAnalysisAbsoluteLengthEdit(const QString&);
  // --- end of sensor configurations ---

  // --- sensor fitting and models (qvornaconfigurestudydialog_fitting.cpp) ---
  // Sensor fitting, head and sensor models, planar projection and the amplitude buttons: they
  // act at once on the 3D viewer; without one only the page's editors follow.
public:
  enum FittingValue {
    FittingYOffset,
    FittingZOffset,
    FittingXRotation,
    FittingThetaScaling,
    FittingXStretch
  };
  int fittingChanges = 0; // fitting values the viewer took (each re-derived the mesh)
public Q_SLOTS:
  // From the page's spin box or the viewer menu's: both show the value, the viewer takes it
  // and re-derives the mesh and the sensor vertices once; the scaling and the stretch enable
  // Apply.
  void OnVIEWAVERAGEYOffsetSpinValueChanged(double value);
  void OnVIEWAVERAGEZOffsetSpinValueChanged(double value);
  void OnVIEWAVERAGEXRotSpinValueChanged(double value);
  void OnVIEWAVERAGEThetaScalingSpinValueChanged(double value);
  void OnVIEWAVERAGEXStretchSpinValueChanged(double value);
  // Deletes the cached coefficient files; the viewer re-derives what depends on them.
  void OnVIEWAVERAGEDeleteCoefficients();
  // Selects entry index of "renderModelCombo" and loads that model.
  void OnVIEWAVERAGEChangeHeadModel(int index);
  // Loads head model index (0 to 5) from the "Models" folder of the 2D-utility folder.
  void OnVIEWAVERAGERenderModelCombo(int index);
  // The sensor model: the coefficient reset and sensor remap, loading entry index (0 to 2),
  // and the check box that loads the chosen one when it is checked.
  void OnVIEWAVERAGESensorRenderModelComboActivated(int index);
  void OnVIEWAVERAGESensorRenderModelCombo(int index);
  void OnVIEWAVERAGESensorRenderModelCheck(bool checked);
  // value / 100 of the way from the head to its flat projection.
  void OnVIEWAVERAGEPlanarProjectionSpinValueChanged(int value);
  void OnVIEWAVERAGEPAmpValueButton0P1();
  void OnVIEWAVERAGEPAmpValueButtonM1P1();
  void OnVIEWAVERAGEPAmpValueButtonM10();

private:
  void fitSensors(FittingValue which, double value);
  // The spherified mesh and the sensor vertices again, then a repaint.
  void remapSensors();
  void refreshAmplitudeLegend();
  // --- end of sensor fitting and models ---

  // --- filter blocks (qvornaconfigurestudydialog_filters.cpp) ---
  // Each filter block's Configure or Details button runs the one design dialog preset from the
  // block; an accepted design goes into the block's labels and hidden edits and its response
  // picture into the study folder (".qvornastudy/filters"), or the built-in picture when it
  // cannot be stored. Cancel switches a filter off again while its kind was never designed.
public Q_SLOTS:
  void OnECGLowPassConfigure();
  void OnECGHighPassConfigure();
  void OnECGStopbandConfigure();
  void OnECGPassbandConfigure();
  void OnEDALowPassConfigure();
  void OnERPERFLowPassConfigure();
  void OnERPERFHighPassConfigure();
  void OnERPERFStopbandConfigure();
  void OnERPERFPassbandConfigure();
  void OnSTARTLELowpass1DetailsButton();
  void OnSTARTLEHighpassDetailsButton();
  void OnSTARTLEStopbandDetailsButton();
  void OnSTARTLELowpass2DetailsButton();
  void OnSPECTRALHighPassConfigure();
  // Switching an ERP/ERF filter on whose kind was never designed opens its design; each keeps
  // its summary labels grey and enables Apply.
  void OnERPERFLowPassGroup(bool on);
  void OnERPERFHighPassGroup(bool on);
  void OnERPERFStopbandGroup(bool on);
  void OnERPERFPassbandGroup(bool on);

private:
  // blockIndex counts the file's block table.
  void runFilterBlockDesign(int blockIndex);
  void storeFilterPreview(int blockIndex);
  // The startle stop band moved to the mains frequency `mains` ("50" or "60") names: its edges
  // keep their distances to the one they lay around, and it is designed anew there at the page's
  // rate. Nothing happens while it already lies around it.
  void moveStartleStopBand(const QString& mains);
  // The read-only startle cut-offs and the filters' design records say where they are set.
  void markDesignedFields();
  void erperfFilterGroupToggled(bool on, int blockIndex);
  // --- end of filter blocks ---

  // --- Construction and wiring (qvornaconfigurestudydialog.cpp) ---------------------------
public:
  ~QVornaConfigureStudyDialog() override;
  // Widens the dialog until the longest row of tabs shows whole (at most to the screen's width).
  void widenForTabRows();
  // Connects signal of sender to slot of receiver; a missing sender or receiver is logged and
  // leaves the row unconnected (an invalid connection comes back).
  template <class Sender, class Signal, class Receiver, class Slot>
  static QMetaObject::Connection safeConnect(const Sender* sender, Signal signal,
                                             const Receiver* receiver, Slot slot) {
    if (!sender) {
      qWarning() << "safeConnect skipped (null sender)"
                 << "";
      return {};
    }
    if (!receiver) {
      qWarning() << "safeConnect skipped (null receiver/context)"
                 << "";
      return {};
    }
    return QObject::connect(sender, signal, receiver, slot, Qt::AutoConnection);
  }
  void setApplyEnabled(bool on);
  // The one filter design dialog every filter block's configure button opens.
  QVornaFiltConfigDialog* filterDialog = nullptr;
  // True while the sensor configuration list and the ERP/ERF sensor-net combo are refilled.
  bool refillingSensorNets = false;
  // The stored response picture of each designed filter, relative to the study folder.
  enum PreviewImage {
    EdaLowPassPreview,
    ErperfLowPassPreview,
    ErperfHighPassPreview,
    ErperfBandStopPreview,
    ErperfBandPassPreview,
    EcgLowPassPreview,
    EcgHighPassPreview,
    EcgBandStopPreview,
    EcgBandPassPreview,
    StartleLowPass1Preview,
    StartleHighPassPreview,
    StartleBandStopPreview,
    StartleLowPass2Preview,
    SpectralHighPassPreview,
    PreviewImageCount
  };
  std::array<QString, PreviewImageCount> previewImagePaths;
  // Popped up below the average view's axes line-width and line-style buttons.
  QMenu* lineWidthMenu = nullptr;
  QMenu* lineStyleMenu = nullptr;
  // The 3D colour state the viewer reads besides the members above.
  float pValueLower = 0.05f;
  float pValueUpper = 0.05f;
  int activeRenderStyle = 0;
  bool flipColorMap = false;
public Q_SLOTS:
  // Gives the axes colour buttons swatches of the navigator's axes colours.
  void VIEWAVERAGEupdateColorButtonFields();
  // --- end of construction and wiring ----------------------------------------------------
};

} // namespace QVornaDialogs

// The study dialog's choices that no run of this version uses, in one table: the setting, the
// control that offers it, and what runs do instead. Each control stays on its page and shows the
// study's value, greyed, with a tip that says so; Apply writes back only what the user changed,
// so the study file keeps those values. A committed script beside the dialog's tests compares
// this table with the settings the pages write and the settings the rest of the program reads.
#include "dialogs/qvornaconfigurestudydialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStackedWidget>

namespace QVornaDialogs {

namespace {

using W = QVornaConfigureStudyDialog::Withdrawal;

// QT_TRANSLATE_NOOP only marks the literal for the translation catalogue and leaves a plain const
// char*, so the table below can stay constexpr. The look-up happens in unusedSettingTip, which has
// to name the same context; with another one the text would come back untranslated.
#define VORNA_UNUSED_WHY(text) QT_TRANSLATE_NOOP("QVornaConfigureStudyDialog", text)

// This text and those below end up inside the parentheses of a tip's sentence, so they begin in
// lower case and carry no full stop. Both radio buttons for the source of the trials share this
// one.
constexpr const char* kStartleTrials = VORNA_UNUSED_WHY(
    "STARTLE runs always take their trials from the recording's timing file: the segments under "
    "the tag below; marker rows in the results database are not read");
constexpr const char* kStartleBatch = VORNA_UNUSED_WHY(
    "batch processing does not run STARTLE; a STARTLE run takes its channel from the STARTLE "
    "names of the Channel naming page");
constexpr const char* kMarkerRate =
    VORNA_UNUSED_WHY("the marker channel is analysed at the sampling rate of its file");
// Used by the one CheckMark row. Only the group's check is without effect; the name edited inside
// the group is still the one segments are stored under.
constexpr const char* kMarkerTag = VORNA_UNUSED_WHY(
    "tagging cannot be switched off: the segments are always stored under this name, "
    "\"default\" when it is empty");
constexpr const char* kMarkerModify =
    VORNA_UNUSED_WHY("timing definitions are read from and written to timing files only");
// Shared by the six ICA rows, the automatic and the manual choice for components, trials and
// channels.
constexpr const char* kRegressionOnly = VORNA_UNUSED_WHY(
    "the ocular correction uses regression on the EOG channels; ICA is not available");
constexpr const char* kSpectralGrid =
    VORNA_UNUSED_WHY("the SPECTRAL analysis puts the stored series on an even 4 Hz grid");
// Shared by the SPECTRAL rows apart from the sampling rate, which gets the text about the 4 Hz
// grid above.
constexpr const char* kSpectralSeries = VORNA_UNUSED_WHY(
    "the SPECTRAL analysis loads the stored series into the view and computes no spectrum");
constexpr const char* kEmgNames =
    VORNA_UNUSED_WHY("it names the channels of the EMG analysis, which this version does not run");
// Also explains the Z0 labels row, not just the Icg one.
constexpr const char* kIcgNames =
    VORNA_UNUSED_WHY("it names the channels of the ICG analysis, which this version does not run");
constexpr const char* kRespNames =
    VORNA_UNUSED_WHY("it names the channels of the RESP analyses, which this version does not run");
constexpr const char* kPulseNames = VORNA_UNUSED_WHY(
    "it names the channels of the PULSE analysis, which this version does not run");
constexpr const char* kBpNames =
    VORNA_UNUSED_WHY("it names the channels of the BP analysis, which this version does not run");
constexpr const char* kCo2Names =
    VORNA_UNUSED_WHY("it names the channels of the CO2 analysis, which this version does not run");
constexpr const char* kAccelNames = VORNA_UNUSED_WHY(
    "it names the channels of the ACCEL analysis, which this version does not run");
// The control with this text only ties ranges together, so the ranges themselves have no row in
// the table.
constexpr const char* kPLock = VORNA_UNUSED_WHY(
    "the upper and lower p ranges are set one by one; only the t limits can be locked together");
constexpr const char* kDefaultZoom =
    VORNA_UNUSED_WHY("the plot arrays take every picture as the 3D viewer shows it");
constexpr const char* kLatencyCaptions =
    VORNA_UNUSED_WHY("the latency text always shows the latency of the current time point");

#undef VORNA_UNUSED_WHY

// Order: the section list's.
constexpr QVornaConfigureStudyDialog::UnusedSetting kUnusedSettings[] = {
    {"STARTLE_ChannelName", "STARTLEChannelLabelEdit", W::Control, kStartleBatch},
    {"STARTLE_TimingfileStatus", "STARTLETrialDefinitionRadioTimingfile", W::Control,
     kStartleTrials},
    {"STARTLE_DataBaseTimingStatus", "STARTLETrialDefinitionRadioDataBaseTiming", W::Control,
     kStartleTrials},
    {"EMG", "emgOptions", W::Section, "EMG"},
    {"MARKER_SamplingAdoptFromFile", "MARKERAnalysisSamplingAdoptFromFileRadio", W::Control,
     kMarkerRate},
    {"MARKER_SamplingRateSetTo", "MARKERAnalysisSamplingRateSetToRadio", W::Control, kMarkerRate},
    {"MARKER_SamplingRate", "MARKERAnalysisSamplingRateSpin", W::Control, kMarkerRate},
    {"MARKER_TagSegmentsStatus", "MARKERAnalysisTimingTagGroup", W::CheckMark, kMarkerTag},
    {"MARKER_ModificationDataInDatabaseStatus", "MARKERAnalysisModifySourceDatabaseRadio",
     W::Control, kMarkerModify},
    {"MARKER_ModificationDataOutDatabaseStatus", "MARKERAnalysisModifyTargetDatabaseRadio",
     W::Control, kMarkerModify},
    {"ERPERF_OccularICAAutoRejectComponentsStatus", "ERPERF_eyeCorrICAAutoRejectComponents",
     W::Control, kRegressionOnly},
    {"ERPERF_OccularICARejectComponentsManuallyStatus", "ERPERF_eyeCorrICARejectComponentsManually",
     W::Control, kRegressionOnly},
    {"ERPERF_OccularICAAutoRejectTrialsStatus", "ERPERF_eyeCorrICAAutoRejectTrials", W::Control,
     kRegressionOnly},
    {"ERPERF_OccularICARejectTrialsManuallyStatus", "ERPERF_eyeCorrICARejectTrialsManually",
     W::Control, kRegressionOnly},
    {"ERPERF_OccularICAAutoRejectChannelsStatus", "ERPERF_eyeCorrICAAutoRejectChannels", W::Control,
     kRegressionOnly},
    {"ERPERF_OccularICARejectChannelsManuallyStatus", "ERPERF_eyeCorrICARejectChannelsManually",
     W::Control, kRegressionOnly},
    {"ICG", "icgOptions", W::Section, "ICG"},
    {"RESP", "respOptions", W::Section, "RESP"},
    {"RESPCAL", "respcalOptions", W::Section, "RESPCALIB"},
    {"PULSE", "pulseOptions", W::Section, "PULSE"},
    {"BP", "bpOptions", W::Section, "BP"},
    {"CO2", "co2Options", W::Section, "CO2"},
    {"ACCEL", "accelOptions", W::Section, "ACCEL"},
    {"SPECTRAL_SignalSamplingRate", "SPECTRAL_AnalysisSamplingRate", W::Control, kSpectralGrid},
    {"SPECTRAL_SaveImageFiles", "SPECTRAL_SaveImageFiles", W::Control, kSpectralSeries},
    {"SPECTRAL_TimingFiles", "SPECTRAL_TimingFiles", W::Control, kSpectralSeries},
    {"SPECTRAL_TimingMarkerTables", "SPECTRAL_TimingMarkerTables", W::Control, kSpectralSeries},
    {"SPECTRAL_TimingTag", "SPECTRAL_TimingTag", W::Control, kSpectralSeries},
    {"SPECTRAL_VLStartFreq", "SPECTRAL_VLStartFreq", W::Control, kSpectralSeries},
    {"SPECTRAL_VLEndFreq", "SPECTRAL_VLEndFreq", W::Control, kSpectralSeries},
    {"SPECTRAL_LStartFreq", "SPECTRAL_LStartFreq", W::Control, kSpectralSeries},
    {"SPECTRAL_LEndFreq", "SPECTRAL_LEndFreq", W::Control, kSpectralSeries},
    {"SPECTRAL_HStartFreq", "SPECTRAL_HStartFreq", W::Control, kSpectralSeries},
    {"SPECTRAL_HEndFreq", "SPECTRAL_HEndFreq", W::Control, kSpectralSeries},
    {"SPECTRAL_WelchWindowSize", "SPECTRAL_WelchWindowSize", W::Control, kSpectralSeries},
    {"SPECTRAL_WelchWindowDefaultOverlap", "SPECTRAL_WelchWindowDefaultOverlap", W::Control,
     kSpectralSeries},
    {"SPECTRAL_WelchWindowCustomOverlap", "SPECTRAL_WelchWindowCustomOverlap", W::Control,
     kSpectralSeries},
    {"SPECTRAL_WelchWindowCustomOverlapPercent", "SPECTRAL_WelchWindowCustomOverlapPercent",
     W::Control, kSpectralSeries},
    {"SPECTRAL_FilterHighPassStatus", "SPECTRAL_HighPassGroup", W::Control, kSpectralSeries},
    {"CROSSSPECTRAL", "crossspectralOptions", W::Section, "CROSSSPECTRAL"},
    {"VIEWAVERAGE_3dColor_lockedPProportions", "lockedPProportionsButton", W::Control, kPLock},
    {nullptr, "useDefaultZoom", W::Control, kDefaultZoom},
    {nullptr, "useLatencySummaryCaptions", W::Control, kLatencyCaptions},
    {"CHANNELNAMING_EmgLabels", "CHANNELNAMING_EmgLabelEdit", W::Control, kEmgNames},
    {"CHANNELNAMING_IcgLabels", "CHANNELNAMING_IcgLabelEdit", W::Control, kIcgNames},
    {"CHANNELNAMING_Z0Labels", "CHANNELNAMING_Z0LabelEdit", W::Control, kIcgNames},
    {"CHANNELNAMING_RespThoLabels", "CHANNELNAMING_RespThoLabelEdit", W::Control, kRespNames},
    {"CHANNELNAMING_RespAbdLabels", "CHANNELNAMING_RespAbdLabelEdit", W::Control, kRespNames},
    {"CHANNELNAMING_PulseLabels", "CHANNELNAMING_PulseLabelEdit", W::Control, kPulseNames},
    {"CHANNELNAMING_BpLabels", "CHANNELNAMING_BpLabelEdit", W::Control, kBpNames},
    {"CHANNELNAMING_Co2Labels", "CHANNELNAMING_Co2LabelEdit", W::Control, kCo2Names},
    {"CHANNELNAMING_AccelLabels", "CHANNELNAMING_AccelLabelEdit", W::Control, kAccelNames},
};

} // namespace

// The span points into the constexpr table, which has static storage: nothing is copied, and it
// stays valid for as long as the program runs.
std::span<const QVornaConfigureStudyDialog::UnusedSetting>
QVornaConfigureStudyDialog::unusedSettings() {
  return kUnusedSettings;
}

// The meaning of `why` depends on `how`. A Section row carries the bare name of the analysis, any
// other row a reason. The RESPCAL row therefore gives a sentence naming the RESPCALIB analysis,
// while the MARKER_SamplingRate row gives the general sentence with kMarkerRate in parentheses.
QString QVornaConfigureStudyDialog::unusedSettingTip(const UnusedSetting& entry) {
  // Translated at each call, so the tip follows the translators installed at that moment. The bare
  // section names such as "EMG" are not marked with the macro; a text without a translation comes
  // back unchanged.
  const QString why = QCoreApplication::translate("QVornaConfigureStudyDialog", entry.why);
  if (entry.how == Withdrawal::Section)
    return tr("Not available: this version does not run the %1 analysis.").arg(why);
  return tr("Not available: this version does not use this setting (%1).").arg(why);
}

// Tells whether a stored setting belongs to a row of the table. A Section row is compared with the
// group and so covers every key in it: group "EMG" matches whatever the key is. Control and
// CheckMark rows are compared with the key alone, and the group plays no part. The comparison is
// exact, including case.
bool QVornaConfigureStudyDialog::withdrawnSetting(const char* group, const char* key) {
  // Two rows have a null key because their controls stand for no setting. They are passed over
  // first, since qstrcmp calls two null pointers equal and a null argument would otherwise match
  // them.
  for (const UnusedSetting& entry : kUnusedSettings)
    if (entry.key && qstrcmp(entry.key, entry.how == Withdrawal::Section ? group : key) == 0)
      return true;
  return false;
}

// Has to run after the form is set up, because it looks for the controls among the dialog's
// children by object name. It changes no value: the widgets go on showing what the study holds,
// whether that was filled in before or comes later.
void QVornaConfigureStudyDialog::withdrawUnusedSettings() {
  for (const UnusedSetting& entry : kUnusedSettings) {
    // The search goes through all levels of children, so a control is found on whichever page it
    // sits. Renaming a widget in the form means renaming it in the table too.
    QWidget* control = findChild<QWidget*>(QLatin1String(entry.control));
    // A debug build stops here and prints the name that was not found. In a release build the
    // assertion is compiled out, and the check below passes over the row instead of using a null
    // pointer.
    Q_ASSERT_X(control, "withdrawUnusedSettings", entry.control);
    if (!control)
      continue;
    const QString tip = unusedSettingTip(entry);
    control->setToolTip(tip);
    // The tip is set for every row; only the way the control is withdrawn differs. There is no
    // default branch, so a further kind of withdrawal needs its own case here.
    switch (entry.how) {
    // Disabling a widget also disables its children, so a group box named in a Control row is
    // greyed together with its contents.
    case Withdrawal::Control:
      control->setEnabled(false);
      break;
    // Disabling the whole group would also lock the name inside it, which runs do use. Should the
    // control not be a group box, it gets the tip and nothing else.
    case Withdrawal::CheckMark:
      // Without its check mark the group's contents are enabled for good, as runs use them.
      if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setCheckable(false);
      break;
    case Withdrawal::Section:
      // Its section-list entry is out of reach already; it says why when pointed at.
      control->setEnabled(false);
      // The page's index in the stack is used as the row in the section list, so both must keep
      // the same order. For a widget that is no page of the stack indexOf gives -1, item(-1) is
      // null, and no list entry gets the tip.
      if (QListWidgetItem* item = analysisList->item(stackedWidget->indexOf(control)))
        item->setToolTip(tip);
      break;
    }
  }
}

} // namespace QVornaDialogs

// Opening the study configuration dialog with a definition: every page shows the working copy,
// and the dialog comes back at the place, section and tabs the user left it with.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/storedfilterdesign.h"
#include "dialogs/studyfilterblocks.h"
#include "study/qvornadeffieldtable.h"

#include "analysis/markerchoices.h"
#include "analysis/resultsstatement.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/ocularalgorithmchoice.h"
#include "dialogs/paramlabels.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/studyepochwindow.h"
#include "dialogs/studyheldnumbers.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "widgets/numberentry.h"
#include "widgets/qvornapixmaplabel.h"

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtSql/QSqlDatabase>

#include <algorithm>

namespace QVornaDialogs {

namespace {

// A number as the pages' text fields show a stored value: as the number boxes beside them, in
// the user's locale, with 6 significant digits (Apply reads either separator); integers in
// decimal.
QString fillNumberText(double value) { return QVornaWidgets::shownNumber(value); }
// An int argument picks this overload by exact match, so 1234567 keeps all seven digits. Through
// the double overload it would be cut to six significant ones.
QString fillNumberText(int value) { return QString::number(value); }

// What a filter block shows of its stored filter, as texts.
struct FillFilterTexts {
  // Goes to the Type label whole; the preview's fallback text takes just its first word.
  QString type;
  bool status = false;
  // Decides whether one edge or a pair is shown for pass and stop. It comes from the block's table
  // entry, not from the stored definition.
  bool band = false;
  // Index 0 holds F1Pass and F1Stop of a band filter, or the single FPass and FStop of the others.
  // Index 1 holds F2Pass and F2Stop.
  double fPass[2] = {0, 0}, fStop[2] = {0, 0}; // the second only for band filters
  double rStop = 0, rPass = 0;
  bool autoOrder = false;
  int order = 0;
  // Texts passed on as stored, without conversion to numbers. The pixmap may still be relative to
  // the study folder here; fillPreviewImage resolves it.
  QString num, den, wn, typeStr, shortTypeStr, pixmap;
};

// The stored preview of a filter: a study-folder-relative path is resolved against the folder;
// a missing file leaves the label's placeholder.
void fillPreviewImage(QVornaWidgets::QVornaPixmapLabel* graph, const QString& stored,
                      const QString& studyFolder) {
  // The caller looks the label up by name, and findChild returns null for a block that has no
  // preview.
  if (!graph)
    return;
  QString path = stored;
  // Names starting with a slash are absolute and those starting with a colon are Qt resources, so
  // both stay as they are. Without the empty test an unset picture would resolve to the study
  // folder itself. For example, "pics/../lp.png" in /data/study becomes /data/study/lp.png.
  if (!path.isEmpty() && !path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1Char(':')))
    path = QDir::cleanPath(QDir(studyFolder).filePath(path));
  graph->setImagePath(path);
}

// The controls of one filter block, named by prefix (for example "ECG_LowPass"): summary labels,
// the hidden description edits and the preview.
void fillFilterBlock(QObject* root, const QString& prefix, QGroupBox* group,
                     const FillFilterTexts& t, const QString& studyFolder) {
  // Control names are the prefix plus a role, so "ECG_LowPass" and "FPass" give
  // "ECG_LowPassFPass". A renamed control compiles as before but is no longer found, and the null
  // tests below then skip it silently.
  const auto label = [&](const char* role) {
    return root->findChild<QLabel*>(prefix + QLatin1String(role));
  };
  const auto edit = [&](const char* role) {
    return root->findChild<QLineEdit*>(prefix + QLatin1String(role));
  };
  // Shown in the user's locale beside the number boxes; what OK stores is kept as the labels'
  // properties, so the stored form never depends on the locale.
  if (QLabel* pass = label("FPass"))
    t.band ? setParamLabelNumberPair(pass, "FPass", t.fPass[0], t.fPass[1], 6)
           : setParamLabelNumber(pass, "FPass", t.fPass[0], 6);
  // The stop edges follow the same rule as the pass edges: a pair for a band filter, one number
  // otherwise.
  if (QLabel* stop = label("FStop"))
    t.band ? setParamLabelNumberPair(stop, "FStop", t.fStop[0], t.fStop[1], 6)
           : setParamLabelNumber(stop, "FStop", t.fStop[0], 6);
  // The control's role and the parameter's name differ here: the label found as RStop is filled
  // under the name AStop, and RPass below under APass. Keep the two apart when renaming either.
  if (QLabel* attenuation = label("RStop"))
    setParamLabelNumber(attenuation, "AStop", t.rStop, 6);
  if (QLabel* ripple = label("RPass"))
    setParamLabelNumber(ripple, "APass", t.rPass, 6);
  if (QLabel* autoOrder = label("AutoOrder"))
    setParamLabelBool(autoOrder, "AutoOrder", t.autoOrder);
  if (QLabel* order = label("Order"))
    setParamLabelNumber(order, "Order", t.order, 6);
  if (QLabel* type = label("Type"))
    setParamLabelEnum(type, "Type", t.type, t.type);
  // Each role is paired with the address of its text in t, so nothing is copied; t belongs to the
  // caller and outlives the loop. A further stored text needs a field in FillFilterTexts, a row
  // here and an edit of that name.
  const std::pair<const char*, const QString*> stores[] = {{"Num", &t.num},
                                                           {"Den", &t.den},
                                                           {"Wn", &t.wn},
                                                           {"TypeStr", &t.typeStr},
                                                           {"ShortTypeStr", &t.shortTypeStr}};
  for (const auto& [role, text] : stores)
    if (QLineEdit* store = edit(role))
      store->setText(*text);
  // Checking a group runs its toggled slots at once. By now the labels and hidden edits already
  // hold the new filter, so a slot that reads them does not meet the values of the study shown
  // before.
  if (group)
    group->setChecked(t.status);
  auto* graph =
      root->findChild<QVornaWidgets::QVornaPixmapLabel*>(prefix + QLatin1String("ResponseGraph"));
  // A band filter with pass edges 45 and 55 gives "45/55", which the fallback text below turns
  // into "45/55 Hz"; a single edge of 30 gives "30 Hz".
  const QString shownPass = t.band ? QVornaWidgets::shownNumber(t.fPass[0]) + QLatin1Char('/') +
                                         QVornaWidgets::shownNumber(t.fPass[1])
                                   : QVornaWidgets::shownNumber(t.fPass[0]);
  // Until a design has drawn its response, the preview names the filter the labels describe:
  // its method (without the "(IIR)" the label adds) over its pass band.
  if (graph)
    graph->setFallbackText(t.type.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) +
                           QLatin1Char('\n') + shownPass + QStringLiteral(" Hz"));
  // Called without a test of graph, because fillPreviewImage returns on null itself. The fallback
  // text is set first, so it is in place before the label gets its path.
  fillPreviewImage(graph, t.pixmap, studyFolder);
}

// A filter block filled from its stored filter (see studyfilterblocks.h). Apply writes the
// Pixmap keys from the preview paths, so a page filled and applied keeps its pictures.
void fillStudyFilter(QVornaConfigureStudyDialog& dialog, const char* section, const char* filter) {
  // The block is searched by section and filter name together, as a name such as LowPass occurs in
  // several sections. qstrcmp compares the characters; comparing the pointers would depend on how
  // equal literals are stored.
  const StudyFilterBlock* block = nullptr;
  for (const StudyFilterBlock& candidate : kStudyFilterBlocks)
    if (qstrcmp(candidate.section, section) == 0 && qstrcmp(candidate.filter, filter) == 0)
      block = &candidate;
  // A pair without a table entry is a programming error: a debug build stops here, while a release
  // build returns below and leaves the block's controls as they were.
  Q_ASSERT(block);
  if (!block)
    return;
  // Reads one value of the filter from the working copy through the field table, so the keys are
  // built in one place for each section. A suffix without an entry stops a debug build; in a
  // release build it yields an invalid QVariant, which the conversions below turn into an empty
  // text, false or 0.
  const auto stored = [&](const char* suffix) {
    const QVornaData::QVornaDefFieldEntry* entry =
        QVornaData::findFieldEntry(QLatin1String(section), studyFilterKey(*block, suffix));
    Q_ASSERT_X(entry, "fillStudyFilter", suffix);
    return entry ? entry->getter(&dialog.workingDefinition) : QVariant();
  };
  FillFilterTexts t;
  t.type = stored("Type").toString();
  t.status = stored("Status").toBool();
  t.band = block->band;
  // Band filters store two edges per side under F1 and F2 keys, the others one under FPass and
  // FStop. Asking for the wrong set would hit the assertion in the lambda above.
  if (block->band) {
    t.fPass[0] = stored("F1Pass").toDouble();
    t.fPass[1] = stored("F2Pass").toDouble();
    t.fStop[0] = stored("F1Stop").toDouble();
    t.fStop[1] = stored("F2Stop").toDouble();
  } else {
    t.fPass[0] = stored("FPass").toDouble();
    t.fStop[0] = stored("FStop").toDouble();
  }
  t.rStop = stored("RStop").toDouble();
  t.rPass = stored("RPass").toDouble();
  t.autoOrder = stored("AutoOrderStatus").toBool();
  t.order = stored("Order").toInt();
  // An automatic order with nothing designed yet shows what the design computes at the page's
  // rate (the one the run designs it with), not a number stored before.
  if (t.autoOrder) {
    // The filter is read again in the form the design functions take. The computed order goes into
    // t alone, so it reaches the label; a filter that is already complete keeps the order stored
    // with it.
    const StoredFilter f =
        readStoredFilter(dialog.workingDefinition, QLatin1String(section), QLatin1String(filter));
    if (!storedFilterComplete(f))
      t.order = configurationOrder(f, f.sampleRate);
  }
  t.num = stored("Num").toString();
  t.den = stored("Den").toString();
  t.wn = stored("Wn").toString();
  t.typeStr = stored("TypeStr").toString();
  t.shortTypeStr = stored("ShortTypeStr").toString();
  t.pixmap = stored("Pixmap").toString();
  // Kept in its stored form, not as the resolved path the label gets. Apply writes the Pixmap key
  // from this entry, so a resolved path here would replace a study-relative name with one tied to
  // the folder's present place.
  dialog.previewImagePaths[std::size_t(block->preview)] = t.pixmap;
  // With an empty role the name function returns the bare prefix, to which fillFilterBlock appends
  // its roles. The group box has a name of its own in the table and is looked up by that.
  fillFilterBlock(&dialog, studyFilterControlName(*block, ""),
                  dialog.findChild<QGroupBox*>(QLatin1String(block->groupName)), t,
                  dialog.workingStudyFolder);
}

// The stored text among the display texts (exact, case-sensitive); -1 when absent.
void fillMatchText(QComboBox* combo, const QString& text) {
  // An index of -1 clears the selection, so a text the combo does not offer shows as no choice
  // instead of the item an earlier study selected.
  combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The stored text among the user-role data of the first `items` items (all for -1).
void fillMatchData(QComboBox* combo, const QString& text, int items = -1) {
  // The limit is capped at the real count, so asking for 2 items of a combo that holds 1 looks at
  // that one. A text that matches an item beyond the limit counts as absent.
  const int n = items < 0 ? combo->count() : std::min(items, combo->count());
  // The loop ends at the first match, so of two items with the same data the lower index wins.
  int found = -1;
  for (int i = 0; i < n && found < 0; ++i)
    if (combo->itemData(i).toString() == text)
      found = i;
  combo->setCurrentIndex(found);
}

// Sets a toggle three times so that its toggled slots run even when the state stays.
void fillForcedToggle(QAbstractButton* button, bool first, bool second, bool last) {
  // For a button free to change, the sequence true, false, true gives two changes from a checked
  // start and three from an unchecked one. With true, false, false a checked button changes once
  // and an unchecked one twice. The first two values must differ, or a button that already has the
  // last state might not change at all.
  button->setChecked(first);
  button->setChecked(second);
  button->setChecked(last);
}

// The text the form gives each results-database edit: an unset ("INVALID") setting shows it, not
// what an earlier study left there.
struct FillResultsFormText {
  // A pointer to a member, not to a widget: it names the edit before any dialog exists, which lets
  // the table be constexpr. resultsFormText applies it to its own dialog.
  QLineEdit* Ui::QVornaOptions::*edit;
  const char* formText;
};
// An edit that fillResultsPage passes to its text helper should have a row here; one without a row
// gets a null string for an unset setting.
constexpr FillResultsFormText kFillResultsFormTexts[] = {
    {&Ui::QVornaOptions::SQLServerAdressEdit, ""},
    {&Ui::QVornaOptions::SQLServerPortEdit, ""},
    {&Ui::QVornaOptions::SQLUserNameEdit, ""},
    {&Ui::QVornaOptions::SQLPasswordEdit, ""},
    {&Ui::QVornaOptions::SQLDataBaseNameEdit, ""},
    {&Ui::QVornaOptions::SQLDatabaseNameEditAbsoluteFilePath, ""},
    // The form's proposal is no file a run uses: a run refuses an unset one.
    {&Ui::QVornaOptions::SQLDatabaseNameEditStudyFolder, ""},
};

// Optimisation tab of the EDA page: index 2 while shown.
constexpr int kFillEdaOptimizationTabIndex = 2;

// Every choice the study pages fill starts off, so that a study holding both of a pair off (a
// file written by hand or a script) shows that, not what the form or an earlier opening left on.
// A checked button of an exclusive set cannot be unchecked while it is exclusive. The average
// view's pages show the 3D viewer, not the study: they keep their choices.
void fillClearedChoices(QVornaConfigureStudyDialog& dialog) {
  // findChildren descends through all levels, so the radios of pages not on show are reached too.
  // This has to run before the pages are filled, or it would wipe the choices just set.
  for (QRadioButton* radio : dialog.stackedWidget->findChildren<QRadioButton*>()) {
    if (dialog.viewaverageOptions->isAncestorOf(radio))
      continue;
    // The exclusive flag is restored to what it was, so that afterwards checking one radio of a
    // set unchecks the others again. Unchecking a radio that was on also runs its toggled slots.
    const bool exclusive = radio->autoExclusive();
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(exclusive);
  }
}

} // namespace

// Compares widget addresses, not names or texts, so the edit must belong to this dialog. An edit
// that is not in the table yields a null string.
QString QVornaConfigureStudyDialog::resultsFormText(const QLineEdit* edit) const {
  for (const FillResultsFormText& entry : kFillResultsFormTexts)
    if (this->*entry.edit == edit)
      return QString::fromLatin1(entry.formText);
  return {};
}

// The entry point for each opening. The folder and definition are taken over first because the
// fill methods read them from the members. The remembered places come last, since filling can add
// or remove a tab they refer to.
void QVornaConfigureStudyDialog::setDefinition(const QString& folder,
                                               const QVornaData::QVornaDef& definition) {
  workingStudyFolder = folder;
  workingDefinition = definition;
  // Raised before the fill, so slots that the fill sets off already see the new number.
  ++definitionsSet;
  fillControls();
  // A recording opened since the last opening changes the rate the epoch is told at, though no
  // value on the page changed.
  refreshStudyEpochWindow(*this);
  VIEWAVERAGEupdateColorButtonFields();
  restoreDialogGeometry(*this, QStringLiteral("ConfigureStudyDialogGeometry"));
  const QSettings store = dialogMemoryStore();
  // A key that was never saved gives 0, so a first opening starts at the first section and the
  // first tab of each page.
  const auto index = [&store](const char* key) {
    return store.value(QLatin1String(key), 0).toInt();
  };
  analysisList->setCurrentRow(index("ActiveSection"));
  ECGTabWidget->setCurrentIndex(index("ECG_ActiveSection"));
  // Must follow fillControls, which inserts or removes the Optimization tab at index 2. If 2 is
  // remembered and this study has no such tab, Qt ignores the index and the current tab stays.
  EDATabWiget->setCurrentIndex(index("EDA_ActiveSection"));
  markerTabWidget->setCurrentIndex(index("MARKER_ActiveSection"));
  ERPERFTabWidget->setCurrentIndex(index("ERPERF_ActiveSection"));
  SPECTRALTabWidget->setCurrentIndex(index("SPECTRAL_ActiveSection"));
  viewAverageOptionsStackedWidget->setCurrentIndex(index("VIEWAVERAGE_ActiveSection"));
}

// Order matters here. Choices are cleared before any page sets them, and the pages are filled
// between the two calls that deal with held numbers. The shown values are remembered once all
// pages are complete, and Apply is settled last. A new page belongs between widenStudyHeldNumbers
// and noteStudyHeldNumbers.
void QVornaConfigureStudyDialog::fillControls() {
  fillClearedChoices(*this);
  // Comes before the pages because a spin box clamps what setValue gives it to the range it has at
  // that moment. Widening a range later would not bring back a value already clamped.
  widenStudyHeldNumbers(*this);
  fillDefinitionFilePath();
  fillEcgPage();
  fillEdaPage();
  fillSensorConfigurationList();
  fillErperfPage();
  fillStartlePage();
  fillMarkerPage();
  fillChannelLabelPages();
  fillSpectralPages();
  fillResultsPage();
  fillChannelNamingPage();
  noteStudyHeldNumbers(*this);
  // Taken after the last page, so that the remembered state is the one the user first sees. A
  // control filled after this call would differ from it without any edit.
  rememberShownValues();
  // Filling runs the controls' change slots, so the button is turned off after all of them; a
  // dialog that has just been opened has nothing to apply.
  setApplyEnabled(false);
}

void QVornaConfigureStudyDialog::fillDefinitionFilePath() {
  const QString path =
      QDir::cleanPath(QDir(workingStudyFolder).filePath(QStringLiteral("qvornadef.ini")));
  // The text is shortened in the middle to at most 460 pixels, which keeps the start of the folder
  // and the file name visible. It is for display: a long path read back from this edit would
  // contain an ellipsis, so take the path from workingStudyFolder instead.
  studyDefinitionFilePathEdit->setText(
      studyDefinitionFilePathEdit->fontMetrics().elidedText(path, Qt::ElideMiddle, 460));
}

void QVornaConfigureStudyDialog::fillEcgPage() {
  // A reference to the working copy, not a snapshot. Setting a control runs its slots at once, so
  // a slot that wrote to workingDefinition would change what the lines after it read. The other
  // pages use d in the same way.
  const QVornaData::QVornaDef& d = workingDefinition;
  ECGChannelLabelEdit->setText(invalidToEmpty(d.ECG_ChannelName));
  ECGAnalysisSamplingRateSpin->setValue(d.ECG_AnalysisSampleRate);
  // Both radios are set from their own flags, so a study with both off shows neither. If both are
  // stored as on, the one set last wins, since checking a radio of an exclusive set unchecks its
  // partner. The other prompt and use-the-settings pairs work alike.
  ECG_filterPromptForSettingsRadio->setChecked(d.ECG_FilterPromptForSettingsStatus);
  ECG_filterUseTheSettingsRadio->setChecked(d.ECG_FilterUseTheSettingsStatus);
  // The section and filter names must match an entry of kStudyFilterBlocks exactly, including
  // case; a misspelt name stops a debug build.
  fillStudyFilter(*this, "ECG", "LowPass");
  fillStudyFilter(*this, "ECG", "HighPass");
  fillStudyFilter(*this, "ECG", "StopBand");
  fillStudyFilter(*this, "ECG", "PassBand");
  ECG_rPromptForSettingsRadio->setChecked(d.ECG_RPromptForSettingsStatus);
  ECG_rUseTheSettingsRadio->setChecked(d.ECG_RUseTheSettingsStatus);
  ECG_invertSignal->setChecked(d.ECG_BInvert);
  ECG_differentiateSignal->setChecked(d.ECG_BDifferentiation);
  ECG_refractoryPeriod->setValue(d.ECG_RefractoryPeriod);
  ECG_slopeCriterionWidth->setValue(d.ECG_WWidth);
  ECG_slopeCriterionHeight->setValue(d.ECG_WHeight);
  ECG_sampleWindowSize->setValue(d.ECG_SampleWindowSize);
  ECG_sampleWindowStart->setValue(d.ECG_SampleWindowStart);
  ECG_pqstPromptForSettingsRadio->setChecked(d.ECG_PQSTPromptForSettingsStatus);
  ECG_pqstUseTheSettingsRadio->setChecked(d.ECG_PQSTUseTheSettingsStatus);
  ECG_useQFixed->setChecked(d.ECG_UseQFixed);
  ECG_qFixedReferenceQMin->setChecked(d.ECG_QFixedReferenceQMin);
  ECG_qFixedReferenceR->setChecked(d.ECG_QFixedReferenceR);
  ECG_qFixedOffset->setValue(d.ECG_QFixedOffset);
  ECG_baselineReferencePQ->setChecked(d.ECG_BaselineReferencePQ);
  ECG_baselineReferenceTP->setChecked(d.ECG_BaselineReferenceTP);
  ECG_baselineReferenceShift->setValue(d.ECG_BaselineShift);
  ECG_usePFixed->setChecked(d.ECG_UsePFixed);
  ECG_pFixedOffset->setValue(d.ECG_PFixedOffset);
  ECG_tOffsetTypeTangent->setChecked(d.ECG_TWaveOffsetTypeTangent);
  ECG_tOffsetTypeSignal->setChecked(d.ECG_TWaveOffsetTypeSignal);
}

void QVornaConfigureStudyDialog::fillEdaPage() {
  const QVornaData::QVornaDef& d = workingDefinition;
  EDAChannelLabelEdit->setText(invalidToEmpty(d.EDA_ChannelName));
  EDA_AnalysisSampleRateSpin->setValue(d.EDA_AnalysisSampleRate);
  EDA_CalibrateCheck->setChecked(d.EDA_Calibrate);
  EDA_CalibrateSlopeSpin->setValue(d.EDA_CalibrateSlope);
  EDA_CalibrateInterceptSpin->setValue(d.EDA_CalibrateIntercept);
  EDA_smoothingPromptForSettingsRadio->setChecked(d.EDA_FilterPromptForSettingsStatus);
  EDA_smoothingUseTheSettingsRadio->setChecked(d.EDA_FilterUseTheSettingsStatus);
  fillStudyFilter(*this, "EDA", "LowPass");
  // This radio has to be set before fillEdaOptimizationTab is called, as that method reads its
  // checked state to decide whether the tab may go.
  EDA_decompositionPromptForSettingsRadio->setChecked(d.EDA_DecompositionPromptForSettingsStatus);
  EDA_decompositionUseTheSettingsRadio->setChecked(d.EDA_DecompositionUseTheSettingsStatus);
  EDA_DecompositionGroup->setChecked(d.EDA_DecompositionStatus);
  // Called after the group is checked, so the tab ends up as the stored status demands whatever
  // the group's toggled slots did to it.
  fillEdaOptimizationTab();
  // Matched on the item data, not on the visible text, so the stored name does not depend on how
  // the item is labelled.
  fillMatchData(EDA_DecompositionMethodCombo, d.EDA_DecompositionMethod);
  EDA_optimizationPromptForSettingsRadio->setChecked(d.EDA_OptimizationPromptForSettingsStatus);
  EDA_optimizationUseTheSettingsRadio->setChecked(d.EDA_OptimizationUseTheSettingsStatus);
  EDA_OptimizationGroup->setChecked(d.EDA_OptimizationStatus);
  EDA_optimizeAutomaticallyRadio->setChecked(d.EDA_OptimizationAutomaticStatus);
  EDA_optimizationStepsSpin->setValue(d.EDA_OptimizationAutomaticSteps);
  // The button's slots have to run even if the stored state equals the present one. The sequence
  // true, false, stored value guarantees at least one change from either start.
  fillForcedToggle(EDA_optimizationEditStartValuesButton, true, false,
                   d.EDA_OptimizationAutomaticEditStartParamsStatus);
  // Follows the forced toggle, so the stored start values are written last and replace whatever
  // the button's slots may have left in the table.
  fillEdaStartValues();
  EDA_optimizeManuallyRadio->setChecked(d.EDA_OptimizationManualStatus);
  EDA_decompositionDistSpin->setValue(d.EDA_OptimizationManualDist);
  EDA_decompositionTau1Spin->setValue(d.EDA_OptimizationManualTau1);
  EDA_decompositionTau2Spin->setValue(d.EDA_OptimizationManualTau2);
}

void QVornaConfigureStudyDialog::fillEdaOptimizationTab() {
  // The tab count tells whether the Optimization tab is present: 2 means it is absent, 3 that it
  // is there. With the decomposition on, a count of 2 becomes 3, and a second call finds 3 and
  // inserts nothing. Adding another tab to this widget means changing
  // kFillEdaOptimizationTabIndex.
  if (workingDefinition.EDA_DecompositionStatus) {
    if (EDATabWiget->count() == kFillEdaOptimizationTabIndex)
      EDATabWiget->insertTab(kFillEdaOptimizationTabIndex, EDA_OptimizationTab, tr("Optimization"));
  } else if (EDATabWiget->count() == kFillEdaOptimizationTabIndex + 1 &&
             !EDA_decompositionPromptForSettingsRadio->isChecked()) {
    // removeTab takes the page out without deleting it, so EDA_OptimizationTab stays valid and can
    // be inserted again for the next study. While the decomposition prompts for its settings, a
    // tab that is present is left in place.
    EDATabWiget->removeTab(kFillEdaOptimizationTabIndex);
  }
}

void QVornaConfigureStudyDialog::fillEdaStartValues() {
  const QVornaData::QVornaDef& d = workingDefinition;
  // The stored method picks the lists: "Continuous" takes the pair ending in SDeco, and any other
  // text, an unknown one included, takes the pair ending in NNDeco. The method is read from the
  // definition, not from the combo, so a name the combo lacks still gets a table.
  const bool continuous = d.EDA_DecompositionMethod == QLatin1String("Continuous");
  const QStringList& tau1 = continuous ? d.EDA_OptimizationAutomaticStartTau1ListSDeco
                                       : d.EDA_OptimizationAutomaticStartTau1ListNNDeco;
  const QStringList& tau2 = continuous ? d.EDA_OptimizationAutomaticStartTau2ListSDeco
                                       : d.EDA_OptimizationAutomaticStartTau2ListNNDeco;
  QTableWidget* table = EDA_optimizationStartValueTableWidget;
  // Deletes the old items but keeps the size and the headers. Rows beyond the eight filled below
  // are therefore left empty and do not show an earlier study's values.
  table->clearContents();
  constexpr int rows = 8;
  // The table only grows here, so a form that already has more rows or columns keeps them.
  if (table->rowCount() < rows)
    table->setRowCount(rows);
  if (table->columnCount() < 2)
    table->setColumnCount(2);
  // A list shorter than the table leaves empty cells, which Apply stores as they are.
  for (int row = 0; row < rows; ++row) {
    // The two lists are checked separately because their lengths may differ. With 5 values in the
    // first and 8 in the second, rows 5 to 7 have an empty first cell and a filled second one. The
    // table takes ownership of each item and deletes the one it replaces.
    table->setItem(row, 0, new QTableWidgetItem(row < tau1.size() ? tau1[row] : QString()));
    table->setItem(row, 1, new QTableWidgetItem(row < tau2.size() ? tau2[row] : QString()));
  }
}

void QVornaConfigureStudyDialog::fillSensorConfigurationList() {
  // Without this the names of each study opened would pile up below those of the one before.
  SENSORCONFIGURATIONS_ConfigurationFileNamesList->clear();
  for (const QString& name : workingDefinition.SENSORCONFIGURATIONS_ConfigurationFileNames) {
    auto* item = new QListWidgetItem(name);
    // setFlags replaces the default flags. Names become editable in place and can be dragged, but
    // an item accepts no drop onto itself, since the drop flag is absent.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                   Qt::ItemIsEnabled);
    SENSORCONFIGURATIONS_ConfigurationFileNamesList->addItem(item);
  }
}

// Settles the net in three steps: the one stored in the study, else the one
// selectRecordingSensorNet chooses, else none, with a text that says why. In the last case the EOG
// boxes are emptied too, so they agree with the empty net box.
void QVornaConfigureStudyDialog::fillCapCombo() {
  const QVornaData::QVornaDef& d = workingDefinition;
  // Cleared before the flag is set: the sensor-net slot sees an empty text and does nothing.
  ERPERF_CapCombo->clear();
  // Raised around the refill alone. It must be cleared before any real choice is made below, or
  // the slot would take that choice for part of the refill.
  refillingSensorNets = true;
  for (const QString& name : d.SENSORCONFIGURATIONS_ConfigurationFileNames) {
    ERPERF_CapCombo->addItem(name);
    qCDebug(logCategory) << "configuration file list :" << name;
  }
  // The first entry became current as it was added: without this, choosing it would be no change
  // of net, and its EOG sensors would never reach the channel boxes.
  ERPERF_CapCombo->setCurrentIndex(-1);
  refillingSensorNets = false;
  qCDebug(logCategory) << "Predefined configuration file for occular correction:"
                       << d.ERPERF_OccularSensorCap;
  // Selected with the flag clear: a change of net refills the EOG channel combos first.
  const int stored = ERPERF_CapCombo->findText(d.ERPERF_OccularSensorCap,
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A stored net that is listed wins over one that fits the recording. An index of -1 means the
  // study names a net that is not in its own list, and the search goes on below.
  if (stored >= 0) {
    ERPERF_CapCombo->setCurrentIndex(stored);
    return;
  }
  // The call may select an entry itself; Chosen says that it did, and then nothing more is to be
  // done.
  const RecordingNet recording = selectRecordingSensorNet();
  if (recording == RecordingNet::Chosen)
    return;
  // Nothing chosen for the study: the box says why and offers the list, and OK keeps what the
  // study holds. Without a recording no entry is taken for the study's channel count: one that
  // merely holds the number would be stored as the study's without fitting any recording.
  ERPERF_CapCombo->setPlaceholderText(recording == RecordingNet::NoneFits
                                          ? tr("none fits the recordings: choose one")
                                          : tr("no recording open: choose one"));
  // Qt shows a combo's placeholder text while no item is current, so the index is set to -1 in
  // case something selected an entry in between.
  ERPERF_CapCombo->setCurrentIndex(-1);
  // Without a net the EOG boxes offer nothing: sensors an earlier study's net left in them would
  // be shown, and stored by OK, as this study's.
  for (const auto& [combo, used] : ocularBoxSections()) {
    combo->clear();
    // An invalid QVariant removes the dynamic property, so no mark for a sensor of the previous
    // net stays behind on the emptied box.
    combo->setProperty("markedSensor", QVariant());
  }
}

// The longest page, and one where order counts. Configured marks come before filter blocks, the
// sensor net before the EOG channels, and the calibration and correction switches before
// settleOcularBoxes.
void QVornaConfigureStudyDialog::fillErperfPage() {
  const QVornaData::QVornaDef& d = workingDefinition;
  ERPERF_generalSampleRateSpin->setValue(d.ERPERF_GeneralSampleRate);
  ERPERF_skipStepIfFileExistsCheck->setChecked(d.ERPERF_GeneralSkipStepIfFileExistsStatus);
  ERPERF_continueWithNextFileIfErrorCheck->setChecked(
      d.ERPERF_GeneralContinueWithNextFileIfErrorStatus);
  ERPERF_continueWithNextFileAfterCheck->setChecked(
      d.ERPERF_GeneralContinueWithNextFileAfterStatus);
  // The stored value is used directly as the item index, so reordering the combo's items would
  // change the meaning of studies already saved.
  ERPERF_continueWithNextFileAfterCombo->setCurrentIndex(
      d.ERPERF_GeneralContinueWithNextFileAfterVal);
  ERPERF_filterPromptForSettingsRadio->setChecked(d.ERPERF_FilterPromptForSettingsStatus);
  ERPERF_filterUseTheSettingsRadio->setChecked(d.ERPERF_FilterUseTheSettingsStatus);
  ERPERF_FilterKeepIntermediateFilesCheck->setChecked(d.ERPERF_FilterKeepIntermediateFilesStatus);

  // The configured mark goes first: a group turned on with coefficients stored finds it set and
  // starts no design; one without them asks for a design.
  const auto configured = [](const QString& num, const QString& den) {
    return !num.isEmpty() && !den.isEmpty();
  };
  filterDialog->lowPassConfigured =
      configured(d.ERPERF_FilterLowPassNum, d.ERPERF_FilterLowPassDen);
  filterDialog->highPassConfigured =
      configured(d.ERPERF_FilterHighPassNum, d.ERPERF_FilterHighPassDen);
  filterDialog->stopBandConfigured =
      configured(d.ERPERF_FilterStopBandNum, d.ERPERF_FilterStopBandDen);
  filterDialog->passBandConfigured =
      configured(d.ERPERF_FilterPassBandNum, d.ERPERF_FilterPassBandDen);
  // Each call may check the filter's group and so run its slots, which look at the marks set just
  // above. Moving these calls up would let a slot act on the marks of the previous study.
  fillStudyFilter(*this, "ERPERF", "LowPass");
  fillStudyFilter(*this, "ERPERF", "HighPass");
  fillStudyFilter(*this, "ERPERF", "StopBand");
  fillStudyFilter(*this, "ERPERF", "PassBand");

  ERPERF_FilterLowPassSpatGroup->setChecked(d.ERPERF_FilterLowPassSpatStatus);
  // The spin is named for Sigma, but it shows the stored FWHMDegree value as it is, with no
  // conversion in between.
  ERPERF_FilterLowPassSpatSigmaSpin->setValue(d.ERPERF_FilterLowPassSpatFWHMDegree);
  ERPERF_FilterHighPassSpatGroup->setChecked(d.ERPERF_FilterHighPassSpatStatus);
  ERPERF_FilterHighPassSpatSigmaSpin->setValue(d.ERPERF_FilterHighPassSpatFWHMDegree);
  ERPERF_epochsUseTheSettingsRadio->setChecked(d.ERPERF_EpochsUseTheSettingsStatus);
  ERPERF_epochsPromptForSettingsRadio->setChecked(d.ERPERF_EpochsPromptForSettingsStatus);
  ERPERF_PreTrigEdit->setValue(d.ERPERF_EpochsPreTrig);
  ERPERF_PostTrigEdit->setValue(d.ERPERF_EpochsPostTrig);
  ERPERF_SubtractBaselineGroup->setChecked(d.ERPERF_SubtractBaseline);
  ERPERF_BaselineStartEdit->setValue(d.ERPERF_BaselineStart);
  ERPERF_BaselineEndEdit->setValue(d.ERPERF_BaselineEnd);
  ERPERF_useAllEventsRadio->setChecked(d.ERPERF_EpochsUseAllEventsStatus);
  ERPERF_useOnlyEventsRadio->setChecked(d.ERPERF_EpochsUseOnlyEventsStatus);
  ERPERF_useOnlyEventsEdit->setText(invalidToEmpty(d.ERPERF_EpochsUseOnlyEvents));
  ERPERF_subdivideEventsCheck->setChecked(d.ERPERF_EpochsSubdivideInNPartsStatus);
  ERPERF_NPartsEdit->setValue(d.ERPERF_EpochsSubdivideNParts);
  // Has to come before the EOG channels below: choosing a net refills their boxes, which would
  // discard any channel selected earlier.
  fillCapCombo();

  ERPERF_HorizontalGroup->setChecked(d.ERPERF_OccularHEOGStatus);
  fillOcularChannel(ERPERF_LHEOGEdit, d.ERPERF_OccularLHEOG);
  fillOcularChannel(ERPERF_RHEOGEdit, d.ERPERF_OccularRHEOG);
  ERPERF_VerticalGroup->setChecked(d.ERPERF_OccularVEOGStatus);
  // Apply writes both sides' switches: shown as stored, or any Apply would switch them on.
  ERPERF_LVEOGGroup->setChecked(d.ERPERF_OccularLVEOGStatus);
  ERPERF_RVEOGGroup->setChecked(d.ERPERF_OccularRVEOGStatus);
  fillOcularChannel(ERPERF_LVEOGTopEdit, d.ERPERF_OccularLVEOGTop);
  fillOcularChannel(ERPERF_LVEOGBottomEdit, d.ERPERF_OccularLVEOGBottom);
  fillOcularChannel(ERPERF_RVEOGTopEdit, d.ERPERF_OccularRVEOGTop);
  fillOcularChannel(ERPERF_RVEOGBottomEdit, d.ERPERF_OccularRVEOGBottom);
  // The same effect as fillForcedToggle, written out. From the stored state the group changes
  // twice, from the opposite state three times, so its toggled slots run even when this study and
  // the last one agree.
  ERPERF_RadialGroup->setChecked(d.ERPERF_OccularREOGStatus);
  ERPERF_RadialGroup->setChecked(!d.ERPERF_OccularREOGStatus);
  ERPERF_RadialGroup->setChecked(d.ERPERF_OccularREOGStatus);
  fillOcularChannel(ERPERF_REOGLeftTopEdit, d.ERPERF_OccularREOGLeftTop);
  fillOcularChannel(ERPERF_REOGLeftBottomEdit, d.ERPERF_OccularREOGLeftBottom);
  fillOcularChannel(ERPERF_REOGRightTopEdit, d.ERPERF_OccularREOGRightTop);
  fillOcularChannel(ERPERF_REOGRightBottomEdit, d.ERPERF_OccularREOGRightBottom);
  fillOcularChannel(ERPERF_REOGRefEdit, d.ERPERF_OccularREOGRef);
  // The middle value is the opposite of the stored one, so setting the three in turn aims to run
  // the toggled slots even if the button already shows the stored state. The last value is the
  // stored one.
  fillForcedToggle(ERPERF_useCalibTrials, d.ERPERF_OccularCalibrateWithSpecificTrialsStatus,
                   !d.ERPERF_OccularCalibrateWithSpecificTrialsStatus,
                   d.ERPERF_OccularCalibrateWithSpecificTrialsStatus);
  // Set after the choice of specific trials, so if a study holds both flags as true, this one is
  // left checked among exclusive radios.
  ERPERF_useExpDataCalib->setChecked(d.ERPERF_OccularCalibrateWithAllDataStatus);
  // A study that names neither source shows the greyed database choice, not the last one.
  if (!d.ERPERF_OccularCalibrateWithAllDataStatus &&
      !d.ERPERF_OccularCalibrateWithSpecificTrialsStatus)
    ERPERF_useCalibFromDatabase->setChecked(true);
  ERPERF_ignoreRAAACalibrationTrials->setChecked(d.ERPERF_EpochsIgnoreTrialsStatus);
  ERPERF_ignoreEventsEdit->setText(invalidToEmpty(d.ERPERF_EpochsIgnoreEvents));
  ERPERF_HEOGCalibTrialsCombo->setText(invalidToEmpty(d.ERPERF_OccularCalibrateHEOGVEOGConditions));
  ERPERF_REOGCalibTrialsCombo->setText(invalidToEmpty(d.ERPERF_OccularCalibrateREOGCondition));
  // A first setting of the pair, so the switches that follow find it filled; the same two calls
  // are repeated after them.
  ERPERF_REOGRefLabelStandard->setChecked(d.ERPERF_OccularREOGRefStandardStatus);
  ERPERF_REOGRefLabel->setChecked(d.ERPERF_OccularREOGRefSpecialStatus);
  ERPERF_occularDoCorrection->setChecked(d.ERPERF_OccularDoCorrectionStatus);
  ERPERF_occularDoNotCorrect->setChecked(d.ERPERF_OccularDoNotCorrect);
  // A stored ICA choice shows as the regression that runs in its place.
  ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(shownOcularAlgorithm(d.ERPERF_OccularAlgorithm));
  ERPERF_eyeCorrICAAutoRejectComponents->setChecked(d.ERPERF_OccularICAAutoRejectComponentsStatus);
  ERPERF_eyeCorrICARejectComponentsManually->setChecked(
      d.ERPERF_OccularICARejectComponentsManuallyStatus);
  ERPERF_eyeCorrICAAutoRejectTrials->setChecked(d.ERPERF_OccularICAAutoRejectTrialsStatus);
  ERPERF_eyeCorrICARejectTrialsManually->setChecked(d.ERPERF_OccularICARejectTrialsManuallyStatus);
  ERPERF_eyeCorrICAAutoRejectChannels->setChecked(d.ERPERF_OccularICAAutoRejectChannelsStatus);
  ERPERF_eyeCorrICARejectChannelsManually->setChecked(
      d.ERPERF_OccularICARejectChannelsManuallyStatus);
  ERPERF_occularPromptForSettingsRadio->setChecked(d.ERPERF_OccularPromptForSettingsStatus);
  ERPERF_occularUseTheSettingsRadio->setChecked(d.ERPERF_OccularUseTheSettingsStatus);
  // Again after the correction switches, whose enabling may have touched the pair.
  ERPERF_REOGRefLabelStandard->setChecked(d.ERPERF_OccularREOGRefStandardStatus);
  ERPERF_REOGRefLabel->setChecked(d.ERPERF_OccularREOGRefSpecialStatus);
  // Stands after the last EOG channel, calibration and correction setting, so it works on the
  // page's final state. A new control that influences the EOG boxes should be filled above this
  // call.
  settleOcularBoxes();

  ERPERF_artefactsPromptForSettingsRadio->setChecked(d.ERPERF_ArtefactsPromptForSettingsStatus);
  ERPERF_artefactsUseTheSettingsRadio->setChecked(d.ERPERF_ArtefactsUseTheSettingsStatus);
  ERPERF_useTotalIntervalArtefactsRadio->setChecked(d.ERPERF_ArtefactsUseTotalIntervalStatus);
  ERPERF_useOnlyArtefactsRadio->setChecked(d.ERPERF_ArtefactsUseOnlyStatus);
  ERPERF_useOnlyPreTrigEdit->setValue(d.ERPERF_ArtefactsUseOnlyPreTrig);
  ERPERF_useOnlyPostTrigEdit->setValue(d.ERPERF_ArtefactsUseOnlyPostTrig);
  // Two independent checks, not a pair of radios: a study may ask for both calculations, for one
  // or for neither.
  ERPERF_calcWithoutARCheck->setChecked(d.ERPERF_ArtefactsCalcWithoutARStatus);
  ERPERF_calcWithARCheck->setChecked(d.ERPERF_ArtefactsCalcWithARStatus);
  // The switch, its factor and its three criteria are each filled from their own field, so the
  // criteria of a search that is off are still shown and survive an Apply. The bad-trials lines
  // below follow the same pattern.
  ERPERF_findBadChanCheck->setChecked(d.ERPERF_ArtefactsFindBadChanStatus);
  ERPERF_findBadChanStdFacEdit->setValue(d.ERPERF_ArtefactsFindBadChanStdFac);
  ERPERF_findBadChanParamAbsCheck->setChecked(d.ERPERF_ArtefactsFindBadChanParamAbsStatus);
  ERPERF_findBadChanParamStdCheck->setChecked(d.ERPERF_ArtefactsFindBadChanParamStdStatus);
  ERPERF_findBadChanParamTransCheck->setChecked(d.ERPERF_ArtefactsFindBadChanParamTransStatus);
  ERPERF_findBadTrialsCheck->setChecked(d.ERPERF_ArtefactsFindBadTrialsStatus);
  ERPERF_findBadTrialsStdFacEdit->setValue(d.ERPERF_ArtefactsFindBadTrialsStdFac);
  ERPERF_findBadTrialsParamAbsCheck->setChecked(d.ERPERF_ArtefactsFindBadTrialsParamAbsStatus);
  ERPERF_findBadTrialsParamStdCheck->setChecked(d.ERPERF_ArtefactsFindBadTrialsParamStdStatus);
  ERPERF_findBadTrialsParamTransCheck->setChecked(d.ERPERF_ArtefactsFindBadTrialsParamTransStatus);
  // The control's name and the field's differ: this radio shows the prompt-for-settings status of
  // the threshold step, and the automatic radio is its counterpart.
  ERPERF_stopForThresholdRadio->setChecked(d.ERPERF_ThresholdPromptForSettingsStatus);
  ERPERF_automaticThresholdRadio->setChecked(d.ERPERF_ThresholdAutomaticStatus);
  ERPERF_automaticThresholdStdExponentSpin->setValue(d.ERPERF_ThresholdAutomaticStdExponent);
  ERPERF_automaticThresholdStdFacSpin->setValue(d.ERPERF_ThresholdAutomaticStdFac);
  ERPERF_automaticThresholdAbsoluteCheck->setChecked(d.ERPERF_ThresholdAutomaticAbsoluteStatus);
  ERPERF_automaticThresholdMaxStdCheck->setChecked(d.ERPERF_ThresholdAutomaticMaxStdStatus);
  ERPERF_automaticThresholdGradientCheck->setChecked(d.ERPERF_ThresholdAutomaticGradientStatus);
  ERPERF_automaticThresholdMinStdCheck->setChecked(d.ERPERF_ThresholdAutomaticMinStdStatus);
  ERPERF_automaticThresholdFlatCheck->setChecked(d.ERPERF_ThresholdAutomaticFlatStatus);
  ERPERF_avgSaveAppCheck->setChecked(d.ERPERF_AvgSaveAppStatus);
}

void QVornaConfigureStudyDialog::fillStartlePage() {
  const QVornaData::QVornaDef& d = workingDefinition;
  STARTLEChannelLabelEdit->setText(invalidToEmpty(d.STARTLE_ChannelName));
  STARTLEAnalysisSamplingRateSpin->setValue(d.STARTLE_AnalysisSamplingRate);
  STARTLETrialDefinitionRadioTimingfile->setChecked(d.STARTLE_TimingfileStatus);
  STARTLETrialDefinitionRadioDataBaseTiming->setChecked(d.STARTLE_DataBaseTimingStatus);
  STARTLEmarkerTagEdit->setText(invalidToEmpty(d.STARTLE_MarkerTag));
  STARTLETotalWindowSizeSpin->setValue(d.STARTLE_TotalWindowSize);
  STARTLEOnsetPositionSpin->setValue(d.STARTLE_StartleOnsetPosition);
  STARTLEBaselineWindowSizeSpin->setValue(d.STARTLE_BaselineWindowSize);
  STARTLEResponseWindowSizeSpin->setValue(d.STARTLE_ResponseWindowSize);
  STARTLENormalizationGroup->setChecked(d.STARTLE_NormalizeStatus);
  // Only the first two items are searched. A stored type that matches neither leaves the combo
  // without a selection, and unlike on the marker page nothing falls back to the first item.
  fillMatchData(STARTLENormalizationTypeCombo, d.STARTLE_NormalizeType, 2);
  STARTLENormalizationAllTrialsRefRadio->setChecked(d.STARTLE_NormalizeAllTrialsReferenceStatus);
  STARTLENormalizationSelectedRefRadio->setChecked(d.STARTLE_NormalizeSpecificReferenceStatus);
  STARTLENormalizationSelectedRefEdit->setText(
      invalidToEmpty(d.STARTLE_NormalizeSpecificReferenceString));
  // The four blocks come before the simple cut-off boxes below, which show values of the same
  // filters. LowPass2 is a filter of its own with its own keys, not a second edge of LowPass.
  fillStudyFilter(*this, "STARTLE", "LowPass");
  fillStudyFilter(*this, "STARTLE", "HighPass");
  fillStudyFilter(*this, "STARTLE", "StopBand");
  fillStudyFilter(*this, "STARTLE", "LowPass2");
  // After the blocks, which the centre's change compares itself with. The cut-offs show the
  // pass-band edges the designs keep (the stop edges lie in the transition band).
  STARTLELowpass1CutoffSpin->setValue(d.STARTLE_FilterLowPassFPass);
  STARTLEHighpassCutoffSpin->setValue(d.STARTLE_FilterHighPassFPass);
  // The mains frequency nearer the stop band's centre; a tie counts as 60 Hz.
  const double centre = (d.STARTLE_FilterStopBandF1Stop + d.STARTLE_FilterStopBandF2Stop) * 0.5;
  // Stop edges of 48 and 52 give a centre of 50, which is 10 from 60 and 0 from 50, so "50" is
  // selected. Edges of 50 and 60 give 55, equally far from both, and the strict comparison then
  // picks "60". Edges that are both 0 end at "50".
  fillMatchText(STARTLEStopbandCenterCombo, std::abs(centre - 60.0) > std::abs(centre - 50.0)
                                                ? QStringLiteral("50")
                                                : QStringLiteral("60"));
  STARTLELowpass2CutoffSpin->setValue(d.STARTLE_FilterLowPass2FPass);
  // The two EMG fields are filled here as well, after the startle settings, as they have no fill
  // method of their own.
  EMGChannelLabelEdit->setText(invalidToEmpty(d.EMG_ChannelName));
  EMGAnalysisSamplingRateSpin->setValue(d.EMG_AnalysisSamplingRate);
}

void QVornaConfigureStudyDialog::fillMarkerPage() {
  const QVornaData::QVornaDef& d = workingDefinition;
  // A choice the page does not offer shows as "standard": what the marker run takes it as, and
  // what OK stores for it.
  fillMatchData(MARKERAnalysisModeCombo,
                QVornaDataProcessing::markerModeTaken(d.MARKER_AnalysisMode), 2);
  // A safeguard for when the mode taken is not among the first two items: the search has then set
  // -1, and the first item is chosen so that the box is not left blank.
  if (MARKERAnalysisModeCombo->currentIndex() < 0)
    MARKERAnalysisModeCombo->setCurrentIndex(0);
  MARKERAnalysisSamplingAdoptFromFileRadio->setChecked(d.MARKER_SamplingAdoptFromFile);
  MARKERAnalysisSamplingRateSetToRadio->setChecked(d.MARKER_SamplingRateSetTo);
  MARKERAnalysisSamplingRateSpin->setValue(d.MARKER_SamplingRate);
  MARKERAnalysisRoundToPrecisionSpin->setValue(d.MARKER_RoundToPrecision);
  MARKERAnalysisTimingTagGroup->setChecked(d.MARKER_TagSegmentsStatus);
  MARKERAnalysisTimingTag->setText(invalidToEmpty(d.MARKER_SegmentsTag));
  MARKERChannelLabelEdit->setText(invalidToEmpty(d.MARKER_ChannelLabel));
  MARKERAnalysisValuesOfInterestEdit->setText(d.MARKER_ValuesOfInterest);
  MARKERAnalysisValuesToIgnoreEdit->setText(d.MARKER_ValuesToIgnore);
  // These fields are text edits, so the numbers are formatted here. The overload is chosen by each
  // field's type: integers as plain digits, other numbers in the user's locale.
  MARKERAnalysisMinLengthEdit->setText(fillNumberText(d.MARKER_MinLength));
  MARKERAnalysisMaxLengthEdit->setText(fillNumberText(d.MARKER_MaxLength));
  MARKERAnalysisAbsoluteLengthEdit->setText(fillNumberText(d.MARKER_AbsoluteLength));
  MARKERAnalysisRelativeNPartsEdit->setText(fillNumberText(d.MARKER_RelativeNParts));
  MARKERAnalysisAbsoluteSegmentsRadio->setChecked(d.MARKER_AbsoluteSegments);
  MARKERAnalysisRelativeSegmentsRadio->setChecked(d.MARKER_RelativeSegments);
  MARKERAnalysisSaveTimingFilesRadio->setChecked(d.MARKER_SaveTimingFiles);
  MARKERAnalysisSaveInDatabaseRadio->setChecked(d.MARKER_SaveInDatabase);
  fillMatchData(MARKERAnalysisTypeCombo, QVornaDataProcessing::markerTypeTaken(d.MARKER_Type), 2);
  if (MARKERAnalysisTypeCombo->currentIndex() < 0)
    MARKERAnalysisTypeCombo->setCurrentIndex(0);
  // The slots are called directly because a combo reports no change when its index stays the same;
  // the controls that depend on type and mode would then keep the state of the previous study.
  // They get the value taken, not the stored one, so they agree with what the combos show.
  OnMARKERAnalysisTypeCombo(QVornaDataProcessing::markerTypeTaken(d.MARKER_Type));
  OnMARKERAnalysisModeCombo(QVornaDataProcessing::markerModeTaken(d.MARKER_AnalysisMode));

  constexpr int rowHeight = 17;
  MARKERlineBasedGroup->setChecked(d.MARKER_ModificationLineBasedStatus);
  MARKERlineBasedTable->clearContents();
  // Set to the exact number of commands, so a study with 2 after one with 5 shows two rows and not
  // three empty ones as well. With no commands the table has no rows and the loop below does
  // nothing.
  MARKERlineBasedTable->setRowCount(int(d.MARKER_ModificationLineCommands.size()));
  MARKERlineBasedTable->setColumnCount(1);
  for (int row = 0; row < MARKERlineBasedTable->rowCount(); ++row) {
    // The table takes ownership of the item, so it needs no delete here; the clearContents at the
    // next opening removes it.
    MARKERlineBasedTable->setItem(row, 0,
                                  new QTableWidgetItem(d.MARKER_ModificationLineCommands[row]));
    MARKERlineBasedTable->setRowHeight(row, rowHeight);
  }
  // Done after the loop, since the width is computed from the cells present at the time of the
  // call.
  MARKERlineBasedTable->resizeColumnsToContents();

  MARKERconditionBasedGroup->setChecked(d.MARKER_ModificationConditionBasedStatus);
  MARKERconditionBasedTable->clearContents();
  // One row for each map entry: the key goes to the first column and its value, as text, to the
  // second. Keys are unique in a QVariantMap, so two conditions with the same key cannot both
  // appear, and the rows follow key order, not the order they were typed in.
  MARKERconditionBasedTable->setRowCount(int(d.MARKER_ModificationConditionCommands.size()));
  MARKERconditionBasedTable->setColumnCount(2);
  int row = 0; // QVariantMap walks its keys in ascending order
  for (auto it = d.MARKER_ModificationConditionCommands.cbegin();
       it != d.MARKER_ModificationConditionCommands.cend(); ++it, ++row) {
    MARKERconditionBasedTable->setItem(row, 0, new QTableWidgetItem(it.key()));
    MARKERconditionBasedTable->setItem(row, 1, new QTableWidgetItem(it.value().toString()));
    MARKERconditionBasedTable->setRowHeight(row, rowHeight);
  }
  MARKERconditionBasedTable->resizeColumnsToContents();

  MARKERAnalysisModifyTimingTagInput->setText(invalidToEmpty(d.MARKER_ModifyInputTag));
  MARKERAnalysisModifyTimingTagOutput->setText(invalidToEmpty(d.MARKER_ModifyOutputTag));
  // Source and target are separate pairs, so a study can read from timing files and write to the
  // database or the other way round. As with the other pairs, both radios stay off if neither flag
  // is stored.
  MARKERAnalysisModifySourceTimingFilesRadio->setChecked(
      d.MARKER_ModificationDataInTimingFileStatus);
  MARKERAnalysisModifySourceDatabaseRadio->setChecked(d.MARKER_ModificationDataInDatabaseStatus);
  MARKERAnalysisModifyTargetTimingFilesRadio->setChecked(
      d.MARKER_ModificationDataOutTimingFileStatus);
  MARKERAnalysisModifyTargetDatabaseRadio->setChecked(d.MARKER_ModificationDataOutDatabaseStatus);
  MARKERAnalysisParametericAdjustPretriggerCheck->setChecked(
      d.MARKER_ParametericAdjustPretriggerStatus);
  MARKERAnalysisParametericAdjustPretriggerEdit->setText(
      fillNumberText(d.MARKER_ParametericAdjustPretriggerSeconds));
}

// Gathers the pages that hold little more than channel labels and an analysis rate. Nothing here
// depends on the order of the lines.
void QVornaConfigureStudyDialog::fillChannelLabelPages() {
  const QVornaData::QVornaDef& d = workingDefinition;
  ICGDzDtChannelLabelEdit->setText(invalidToEmpty(d.ICG_DzDtChannelName));
  ICGZ0ChannelLabelEdit->setText(invalidToEmpty(d.ICG_Z0ChannelName));
  ICGAnalysisSamplingRateSpin->setValue(d.ICG_AnalysisSamplingRate);
  RESPThoraxChannelLabelEdit->setText(invalidToEmpty(d.RESP_ThoraxChannelName));
  RESPAbdomenChannelLabelEdit->setText(invalidToEmpty(d.RESP_AbdomenChannelName));
  RESPAnalysisSamplingRateSpin->setValue(d.RESP_AnalysisSamplingRate);
  RESPCALIBThoraxChannelLabelEdit->setText(invalidToEmpty(d.RESPCAL_ThoraxChannelName));
  RESPCALIBAbdomenChannelLabelEdit->setText(invalidToEmpty(d.RESPCAL_AbdomenChannelName));
  RESPCALIBAnalysisSamplingRateSpin->setValue(d.RESPCAL_AnalysisSamplingRate);
  PULSEChannelLabelEdit->setText(invalidToEmpty(d.PULSE_ChannelName));
  PULSEAnalysisSamplingRateSpin->setValue(d.PULSE_AnalysisSamplingRate);
  BPChannelLabelEdit->setText(invalidToEmpty(d.BP_ChannelName));
  BPAnalysisSamplingRateSpin->setValue(d.BP_AnalysisSamplingRate);
  CO2ChannelLabelEdit->setText(invalidToEmpty(d.CO2_ChannelName));
  CO2AnalysisSamplingRateSpin->setValue(d.CO2_AnalysisSamplingRate);
  ACCELChannelLabelEdit->setText(invalidToEmpty(d.ACCEL_ChannelName));
  ACCELAnalysisSamplingRateSpin->setValue(d.ACCEL_AnalysisSamplingRate);
}

void QVornaConfigureStudyDialog::fillSpectralPages() {
  const QVornaData::QVornaDef& d = workingDefinition;
  SPECTRAL_AnalysisSamplingRate->setValue(d.SPECTRAL_SignalSamplingRate);
  fillMatchText(SPECTRAL_SourceAnalysis, d.SPECTRAL_SourceAnalysis);
  // The list is rebuilt at each opening. It has to be filled before the stored name is matched,
  // because matching against an empty combo would give no selection.
  SPECTRAL_SourceSignalName->clear();
  SPECTRAL_SourceSignalName->addItems(spectralSourceSignals());
  fillMatchText(SPECTRAL_SourceSignalName, d.SPECTRAL_SignalName);
  SPECTRAL_SourceSignalChannelLabel->clear();
  // The channels are looked up for the stored signal name, not for the combo's current text, so a
  // name the combo does not offer is still asked about. Clearing the box after the signal has been
  // selected also removes anything that selection's slots put in it.
  SPECTRAL_SourceSignalChannelLabel->addItems(resultSourceChannels(d.SPECTRAL_SignalName));
  fillMatchText(SPECTRAL_SourceSignalChannelLabel, d.SPECTRAL_SourceChannelLabel);
  SPECTRAL_SaveImageFiles->setChecked(d.SPECTRAL_SaveImageFiles);
  SPECTRAL_TimingTag->setText(d.SPECTRAL_TimingTag);
  SPECTRAL_TimingFiles->setChecked(d.SPECTRAL_TimingFiles);
  SPECTRAL_TimingMarkerTables->setChecked(d.SPECTRAL_TimingMarkerTables);
  SPECTRAL_VLEndFreq->setValue(d.SPECTRAL_VLEndFreq);
  SPECTRAL_VLStartFreq->setValue(d.SPECTRAL_VLStartFreq);
  SPECTRAL_LEndFreq->setValue(d.SPECTRAL_LEndFreq);
  SPECTRAL_LStartFreq->setValue(d.SPECTRAL_LStartFreq);
  SPECTRAL_HEndFreq->setValue(d.SPECTRAL_HEndFreq);
  SPECTRAL_HStartFreq->setValue(d.SPECTRAL_HStartFreq);
  SPECTRAL_WelchWindowDefaultOverlap->setChecked(d.SPECTRAL_WelchWindowDefaultOverlap);
  SPECTRAL_WelchWindowSize->setValue(d.SPECTRAL_WelchWindowSize);
  SPECTRAL_WelchWindowCustomOverlap->setChecked(d.SPECTRAL_WelchWindowCustomOverlap);
  SPECTRAL_WelchWindowCustomOverlapPercent->setValue(d.SPECTRAL_WelchWindowCustomOverlapPercent);
  // The spectral section fills a single filter block; the call needs a matching HighPass entry for
  // SPECTRAL in the block table.
  fillStudyFilter(*this, "SPECTRAL", "HighPass");
  CROSSSPECTRALSourceSignal1LabelEdit->setText(invalidToEmpty(d.CROSSSPECTRAL_Signal1Name));
  CROSSSPECTRALSourceSignal1SRSpin->setValue(d.CROSSSPECTRAL_Signal1SamplingRate);
  CROSSSPECTRALSourceSignal2LabelEdit->setText(invalidToEmpty(d.CROSSSPECTRAL_Signal2Name));
  CROSSSPECTRALSourceSignal2SRSpin->setValue(d.CROSSSPECTRAL_Signal2SamplingRate);
}

void QVornaConfigureStudyDialog::fillResultsPage() {
  const QVornaData::QVornaDef& d = workingDefinition;
  fillMatchData(RESULTS_StorageTypeCombo, d.RESULTS_StorageType);
  // The combo's index doubles as the page number of the stack, so items and pages must stay in the
  // same order. If the stored type is unknown, the index is -1 and the stack keeps the page it
  // shows.
  if (RESULTS_StorageTypeCombo->currentIndex() >= 0)
    RESULTS_StorageStackWidget->setCurrentIndex(RESULTS_StorageTypeCombo->currentIndex());
  SQLDriverCombo->clear();
  // Only the drivers the results database can work with: any other is refused by every
  // connection ("Unsupported database driver!").
  QStringList drivers = QSqlDatabase::drivers();
  // Works on a local copy of Qt's driver list, so the filter affects this combo alone. The test is
  // the one the results code itself uses to tell database families apart, so a family added there
  // is offered here without a change.
  drivers.removeIf([](const QString& driver) {
    return QVornaDataProcessing::ResultsStatement::familyOf(driver) ==
           QVornaDataProcessing::SqlFamily::None;
  });
  for (const QString& driver : drivers)
    SQLDriverCombo->addItem(QIcon(), driver);
  // The combo was filled from the filtered list in the same order, so a position in the list is
  // also the combo's index. If the list is QSQLITE, QPSQL and the study names QPSQL, the index is
  // 1. A driver that is not installed or was filtered out gives -1 and no selection.
  SQLDriverCombo->setCurrentIndex(int(drivers.indexOf(d.RESULTS_Sql_Driver)));
  // The comparison is exact and case-sensitive: "INVALID" counts as unset and is replaced by the
  // form's text, while an empty stored text is shown as empty.
  const auto text = [this](QLineEdit* edit, const QString& stored) {
    edit->setText(stored == QLatin1String("INVALID") ? resultsFormText(edit) : stored);
  };
  text(SQLServerAdressEdit, d.RESULTS_Sql_ServerAdress);
  text(SQLServerPortEdit, d.RESULTS_Sql_ServerPort);
  text(SQLUserNameEdit, d.RESULTS_Sql_UserName);
  text(SQLPasswordEdit, d.RESULTS_Sql_PassWord);
  // The three radios that say where the database is are set from separate flags, and each edit is
  // filled whether its radio is on or not. The texts of the choices not in use therefore stay
  // visible and are not lost on an Apply.
  SQLDataBaseNameRadio->setChecked(d.RESULTS_Sql_DataBaseNameStatus);
  text(SQLDataBaseNameEdit, d.RESULTS_Sql_DataBaseName);
  SQLiteAbsoluteFilePathRadio->setChecked(d.RESULTS_Sql_AbsoluteFilePathStatus);
  text(SQLDatabaseNameEditAbsoluteFilePath, d.RESULTS_Sql_AbsoluteFilePath);
  SQLiteFileInStudyFolderRadio->setChecked(d.RESULTS_Sql_FileInStudyFolderStatus);
  text(SQLDatabaseNameEditStudyFolder, d.RESULTS_Sql_FileInStudyFolder);
  SQLDatabaseNameEditStudyFolder->setPlaceholderText(
      tr("No file set: a run refuses to store its results until one is named here."));
}

void QVornaConfigureStudyDialog::fillChannelNamingPage() {
  const QVornaData::QVornaDef& d = workingDefinition;
  // Each edit is paired with the address of its list in the working copy, so no list is copied. A
  // new channel type needs one more row here.
  const std::pair<QLineEdit*, const QStringList*> rows[] = {
      {CHANNELNAMING_EcgLabelEdit, &d.CHANNELNAMING_EcgLabels},
      {CHANNELNAMING_EdaLabelEdit, &d.CHANNELNAMING_EdaLabels},
      {CHANNELNAMING_StartleLabelEdit, &d.CHANNELNAMING_StartleLabels},
      {CHANNELNAMING_EmgLabelEdit, &d.CHANNELNAMING_EmgLabels},
      {CHANNELNAMING_IcgLabelEdit, &d.CHANNELNAMING_IcgLabels},
      {CHANNELNAMING_RespThoLabelEdit, &d.CHANNELNAMING_RespThoLabels},
      {CHANNELNAMING_RespAbdLabelEdit, &d.CHANNELNAMING_RespAbdLabels},
      {CHANNELNAMING_PulseLabelEdit, &d.CHANNELNAMING_PulseLabels},
      {CHANNELNAMING_BpLabelEdit, &d.CHANNELNAMING_BpLabels},
      {CHANNELNAMING_Co2LabelEdit, &d.CHANNELNAMING_Co2Labels},
      {CHANNELNAMING_AccelLabelEdit, &d.CHANNELNAMING_AccelLabels},
      {CHANNELNAMING_Z0LabelEdit, &d.CHANNELNAMING_Z0Labels},
  };
  // Each list is shown in one edit with a plain comma, and no space, as separator. A label that
  // itself contains a comma would look like two labels in the edit.
  for (const auto& [edit, labels] : rows)
    edit->setText(StringListToString(*labels, QStringLiteral(",")));
}

} // namespace QVornaDialogs

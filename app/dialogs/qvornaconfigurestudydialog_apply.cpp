// Apply and OK: every page control that stands for a setting is written into the dialog's
// working definition, which is then saved to its study file. Nothing is validated here: the
// controls' ranges are the only limits.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "dialogs/paramlabels.h"
#include "dialogs/storedfilterdesign.h"
#include "dialogs/studydialoglinks.h"
#include "dialogs/studyfilterblocks.h"
#include "dialogs/studyheldnumbers.h"
#include "mainwindow/qvornamain.h"
#include "shell/conversions.h"
#include "study/qvornadeffieldtable.h"
#include "viewer3d/qvornaglviewer.h"
#include "widgets/numberentry.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include <cmath>
#include <vector>

namespace QVornaDialogs {

namespace {

using StudyDialog = QVornaConfigureStudyDialog;

// The general rule, by control kind and setting type.
void studyApplyValue(const QLineEdit* edit, QString& value) { value = edit->text(); }
// The type of the target field picks between this overload and the one above: the same kind of
// line edit goes whole into a QString but is split at commas for a QStringList. Changing a field's
// type in the definition therefore changes how its control is read, with no change at the call.
void studyApplyValue(const QLineEdit* edit, QStringList& value) {
  value = StringToStringList(edit->text(), QStringLiteral(","));
}
// Takes check boxes, radio buttons and checkable push buttons alike, since they share
// QAbstractButton. A partly ticked tri-state box also counts as checked here, which is why a few
// settings further down compare checkState() instead.
void studyApplyValue(const QAbstractButton* button, bool& value) { value = button->isChecked(); }
// QGroupBox does not derive from QAbstractButton, so the tick in a group's title needs an overload
// of its own.
void studyApplyValue(const QGroupBox* group, bool& value) { value = group->isChecked(); }
void studyApplyValue(const QSpinBox* spin, int& value) { value = spin->value(); }
void studyApplyValue(const QDoubleSpinBox* spin, double& value) { value = spin->value(); }
// Rates and degrees of freedom shown with decimals but stored whole: truncated toward zero.
void studyApplyValue(const QDoubleSpinBox* spin, int& value) { value = int(spin->value()); }
// A combo without a current item (a stored choice it does not offer, a driver whose plugin is
// missing, an eye-channel list still empty) says nothing: the setting keeps its value.
void studyApplyValue(const QComboBox* combo, int& value) {
  // Qt reports -1 for a combo without a current item. What gets stored is the item's position, so
  // for settings read through this overload the order of the items is part of the file format:
  // inserting an item in the middle would give stored numbers another meaning.
  if (combo->currentIndex() >= 0)
    value = combo->currentIndex();
}
// Stores the visible text, so it suits only combos whose texts are themselves the stored values.
// Where the text may differ from the value, use studyApplyItemData instead; the two have the same
// signature, so the compiler will not notice a mix-up.
void studyApplyValue(const QComboBox* combo, QString& value) {
  if (combo->currentIndex() >= 0)
    value = combo->currentText();
}
// Choices whose items carry the stored value, whatever their texts say.
void studyApplyItemData(const QComboBox* combo, QString& value) {
  // The same guard as for the other combo readers: without it, the invalid data of a missing item
  // would turn into an empty string and wipe the stored choice.
  if (combo->currentIndex() >= 0)
    value = combo->currentData().toString();
}
// The two marker choices fall back to "standard".
QString studyMarkerChoice(const QComboBox* combo) {
  // Unlike the other combo readers, this one does not keep the old value: index -1, and any item
  // after the second, yield "standard". The result is assigned unconditionally by the callers, so
  // the field is written on each pass.
  const int index = combo->currentIndex();
  if (index != 0 && index != 1)
    return QStringLiteral("standard");
  // The item's data is returned, not its text, so the wording of the two items can change without
  // touching what the study holds.
  return combo->itemData(index).toString();
}

// Numbers typed into text fields: "." or "," as the decimal separator, as in the number boxes;
// what does not read is 0.
double studyTextNumber(const QString& text) { return QVornaWidgets::typedNumber(text); }
// Whole numbers in base 10 only. "12" gives 12, while "12.5", "abc" and an empty text give 0;
// there is no cutting of decimals here, in contrast to the fields that go through studyTextNumber
// and a cast.
int studyTextInteger(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : 0;
}

// --- Designed filters -----------------------------------------------------------------------
// A summary label keeps what the filter design wrote as properties; the text (after its
// ':'), read with a point as decimal separator, only stands in for a label without them, so a
// locale with decimal commas or translated names changes nothing.
QString studyFilterTypeKey(const QLabel* label) {
  // property() returns an invalid QVariant when the label never got the property, so isValid()
  // separates "not written" from "written but empty". An empty key is returned as it is and does
  // not fall through to the text.
  const QVariant key = label->property("rawKey");
  if (key.isValid())
    return key.toString();
  // text() returns a copy, so the removal changes only that copy and not the label. "Type: abc"
  // gives "abc"; a text without the prefix comes back unchanged.
  return label->text().remove(QStringLiteral("Type: "));
}
// Follows the same pattern as studyFilterTypeKey: property first, text second. In the fallback
// only the exact word "yes" after the prefix means true; a different spelling or an empty label
// reads as false.
bool studyFilterAutoOrder(const QLabel* label) {
  const QVariant raw = label->property("rawValue");
  if (raw.isValid())
    return raw.toBool();
  return label->text().remove(QStringLiteral("AutoOrder: ")) == QLatin1String("yes");
}
// The property is read as a double and then truncated, so 4.0 and 4.9 both give 4.
int studyFilterOrder(const QLabel* label) {
  const QVariant raw = label->property("rawValue");
  if (raw.isValid())
    return int(raw.toDouble());
  // The fallback is stricter than the property: "Order: 12" gives 12, but a text with a decimal
  // part, such as "Order: 4.0", does not read as an integer and gives 0.
  return studyTextInteger(label->text().remove(QStringLiteral("Order: ")));
}

// Stores value under section's key "<section>_Filter<filter><suffix>"; whole-number settings
// take it truncated toward zero.
void setStudyFilterField(QVornaData::QVornaDef& def, const StudyFilterBlock& block,
                         const char* suffix, const QVariant& value) {
  const QString key = studyFilterKey(block, suffix);
  // The field is found by name at run time, through the same table that applyToDefinition walks. A
  // suffix that does not match a table key is therefore not caught by the compiler.
  const QVornaData::QVornaDefFieldEntry* entry =
      QVornaData::findFieldEntry(QLatin1String(block.section), key);
  // A debug build stops here with the missing key in the message. In a release build the assertion
  // is gone, so the test below skips the field and leaves the definition's value in place.
  Q_ASSERT_X(entry, "setStudyFilterField", qPrintable(key));
  if (!entry)
    return;
  // The target type comes from the table, not from the caller. A double meant for an Int field is
  // cut here, so 49.7 becomes 49 and -0.5 becomes 0; other combinations of types are handed to the
  // setter unchanged.
  if (entry->type == QMetaType::Int && value.metaType().id() == QMetaType::Double)
    entry->setter(&def, int(std::trunc(value.toDouble())));
  else
    entry->setter(&def, value);
}

// Finds a control by its object name, which is composed from the block and the suffix. T has to
// match the widget's class as well as the name, or findChild returns null. Renaming a widget
// breaks this only at run time: the assertion reports it in a debug build, and callers must still
// test the pointer.
template <class T>
const T* studyFilterControl(const StudyDialog& dialog, const StudyFilterBlock& block,
                            const char* suffix) {
  const QString name = studyFilterControlName(block, suffix);
  const T* control = dialog.findChild<T*>(name);
  Q_ASSERT_X(control, "studyFilterControl", qPrintable(name));
  return control;
}

// Copies one designed filter from its page into def. Each value read from a label, group or line
// edit is written only if that widget was found, so a block lacking one of them keeps the value
// def came with. The suffix that names the widget and the suffix that names the stored field are
// not the same in each case, so check both when adding a value.
void applyStudyFilterBlock(const StudyDialog& dialog, QVornaData::QVornaDef& def,
                           const StudyFilterBlock& block) {
  if (const auto* type = studyFilterControl<QLabel>(dialog, block, "Type"))
    setStudyFilterField(def, block, "Type", studyFilterTypeKey(type));
  // This lookup goes straight to findChild, without the assertion of studyFilterControl, so a
  // block whose group box is not found simply keeps its stored Status.
  if (const auto* group = dialog.findChild<QGroupBox*>(QLatin1String(block.groupName)))
    setStudyFilterField(def, block, "Status", group->isChecked());
  // The two labels are called FPass and FStop for both kinds of filter. Only the stored keys
  // differ: a band filter has two edges in each label, the others one.
  const auto* pass = studyFilterControl<QLabel>(dialog, block, "FPass");
  const auto* stop = studyFilterControl<QLabel>(dialog, block, "FStop");
  if (block.band) {
    if (pass) {
      // The label's pair is split in the order it is given. A pair of 8 and 12 is stored as F1Pass
      // 8 and F2Pass 12; the stop edges below follow the same order.
      const auto [first, second] = paramLabelNumberPair(pass);
      setStudyFilterField(def, block, "F1Pass", first);
      setStudyFilterField(def, block, "F2Pass", second);
    }
    if (stop) {
      const auto [first, second] = paramLabelNumberPair(stop);
      setStudyFilterField(def, block, "F1Stop", first);
      setStudyFilterField(def, block, "F2Stop", second);
    }
  } else {
    if (pass)
      setStudyFilterField(def, block, "FPass", paramLabelNumber(pass));
    if (stop)
      setStudyFilterField(def, block, "FStop", paramLabelNumber(stop));
  }
  if (const auto* ripple = studyFilterControl<QLabel>(dialog, block, "RPass"))
    setStudyFilterField(def, block, "RPass", paramLabelNumber(ripple));
  if (const auto* attenuation = studyFilterControl<QLabel>(dialog, block, "RStop"))
    setStudyFilterField(def, block, "RStop", paramLabelNumber(attenuation));
  // Here the names part: the label's suffix is "AutoOrder", but the stored key ends in
  // "AutoOrderStatus".
  if (const auto* autoOrder = studyFilterControl<QLabel>(dialog, block, "AutoOrder"))
    setStudyFilterField(def, block, "AutoOrderStatus", studyFilterAutoOrder(autoOrder));
  if (const auto* order = studyFilterControl<QLabel>(dialog, block, "Order"))
    setStudyFilterField(def, block, "Order", studyFilterOrder(order));
  // For these five texts one suffix serves both as part of the control's name and as part of the
  // stored key, which is what allows the loop.
  for (const char* text : {"Num", "Den", "Wn", "TypeStr", "ShortTypeStr"})
    if (const auto* edit = studyFilterControl<QLineEdit>(dialog, block, text))
      setStudyFilterField(def, block, text, edit->text());
  // The image path comes from the dialog's own array and not from a widget, so this write has no
  // null test. block.preview has to be the entry that belongs to this filter, or the study would
  // point at another filter's picture.
  setStudyFilterField(def, block, "Pixmap", dialog.previewImagePaths[block.preview]);
}

// Applies the blocks of one section, picked by comparing the section's name as text. A name that
// matches no block does nothing and gives no warning, so a misspelt section would quietly leave
// its filters unsaved.
void applyStudyFilterBlocks(const StudyDialog& dialog, QVornaData::QVornaDef& def,
                            const char* section) {
  for (const StudyFilterBlock& block : kStudyFilterBlocks)
    if (qstrcmp(block.section, section) == 0)
      applyStudyFilterBlock(dialog, def, block);
}

// --- Page parts that are more than one control --------------------------------------------
// Eight rows of start values; the pair of lists of the chosen decomposition method is rebuilt,
// the other keeps its values. Missing cells are skipped, empty ones kept.
void applyStudyEdaStartValues(const QTableWidget* table, QVornaData::QVornaDef& def) {
  // The method is read from def, not from the combo, so the caller must have applied the method
  // combo first. Run earlier, this would rebuild the pair of lists that belongs to the previous
  // method.
  const bool continuous = def.EDA_DecompositionMethod == QLatin1String("Continuous");
  QStringList& tau1 = continuous ? def.EDA_OptimizationAutomaticStartTau1ListSDeco
                                 : def.EDA_OptimizationAutomaticStartTau1ListNNDeco;
  QStringList& tau2 = continuous ? def.EDA_OptimizationAutomaticStartTau2ListSDeco
                                 : def.EDA_OptimizationAutomaticStartTau2ListNNDeco;
  // The references point into def, so clearing them empties the stored lists before the rows are
  // read. Without this the table's values would be added behind those copied from the working
  // definition.
  tau1.clear();
  tau2.clear();
  // An item with empty text still adds an empty string. With all items present and values in the
  // first three rows, each list gets three values and five empty strings; studySameSetting ignores
  // such a tail, so an untouched table does not count as different from a stored list of three.
  for (int row = 0; row < 8; ++row) {
    if (const QTableWidgetItem* item = table->item(row, 0))
      tau1.append(item->text());
    if (const QTableWidgetItem* item = table->item(row, 1))
      tau2.append(item->text());
  }
}

// Only an Apply tidies the table: reading what the pages show leaves them as they are.
void removeStudyTableRows(QTableWidget* table, const std::vector<int>& rows, bool tidy) {
  // With tidy off, the incomplete rows are still left out of the result the callers return; only
  // the table itself stays untouched. The result is thus the same in both modes.
  if (!tidy)
    return;
  // Rows go from the bottom up because each removal shifts those below it. For rows 1 and 3,
  // removing 1 first would move row 3 to 2 and the second call would hit the wrong one. This
  // relies on the list being in ascending order, as both callers build it.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    table->removeRow(*row);
}

// Condition -> command; rows without both are dropped from the table.
QVariantMap takeStudyConditionCommands(QTableWidget* table, bool tidy) {
  // A map keeps one command per condition and sorts by key. If two rows carry the same condition,
  // the lower row replaces the upper one, and the order of the rows in the table is not stored.
  QVariantMap commands;
  std::vector<int> incomplete;
  for (int row = 0; row < table->rowCount(); ++row) {
    // item() returns null for a cell that was never given an item, so both pointers are tested
    // before their texts.
    const QTableWidgetItem* condition = table->item(row, 0);
    const QTableWidgetItem* command = table->item(row, 1);
    // A row needs both texts; one with only a condition or only a command counts as incomplete.
    // Texts are not trimmed, so a cell holding a single space is not empty.
    if (condition && command && !condition->text().isEmpty() && !command->text().isEmpty())
      commands.insert(condition->text(), command->text());
    else
      incomplete.push_back(row);
  }
  // Removal waits until the loop is done, because deleting a row during the walk would move the
  // next one into the current index and skip it.
  removeStudyTableRows(table, incomplete, tidy);
  return commands;
}

// One command a row; empty rows are dropped from the table.
QStringList takeStudyLineCommands(QTableWidget* table, bool tidy) {
  // In contrast to the condition map, a list keeps the order of the rows and any repeated command.
  QStringList commands;
  std::vector<int> empty;
  for (int row = 0; row < table->rowCount(); ++row) {
    const QTableWidgetItem* command = table->item(row, 0);
    if (command && !command->text().isEmpty())
      commands.append(command->text());
    else
      empty.push_back(row);
  }
  removeStudyTableRows(table, empty, tidy);
  return commands;
}

// The analysis names a spatial filter by its width; an inactive one has no texts.
void applyStudySpatialTexts(bool active, double fwhm, const char* description, const char* tag,
                            QString& typeText, QString& shortText) {
  // Both texts are cleared rather than left alone, so that switching a filter off does not leave
  // the name of its last width in the study.
  if (!active) {
    typeText.clear();
    shortText.clear();
    return;
  }
  const QString width = QString::number(fwhm, 'g', 6);
  // A width of 2.5 with the lowpass arguments gives "FWHM=2.5 degree spatial lowpass filter" and
  // the short form "fls2.5". QString::number writes a point whatever the locale, and 10.0 comes
  // out as "10". The description has to bring its own leading space.
  typeText = QLatin1String("FWHM=") + width + QLatin1String(description);
  shortText = QLatin1String(tag) + width;
}

// The order of a filter with an automatic order and nothing designed: the page shows the order
// its design gets at the page's rate, and the analyses design it anew at the data's, never
// reading the stored number.
bool studyOrderUnread(const QVornaData::QVornaDefFieldEntry& entry,
                      const QVornaData::QVornaDef& def) {
  // Most table entries are not a filter's order and run through this loop without a match. The
  // entry's group and key must both fit a block before the stored filter is read at all.
  for (const StudyFilterBlock& block : kStudyFilterBlocks)
    if (qstrcmp(entry.group, block.section) == 0 &&
        studyFilterKey(block, "Order") == QLatin1String(entry.key)) {
      // The filter is read from def, the definition being compared against, so the answer depends
      // on what the study holds and not on what the page shows.
      const StoredFilter filter =
          readStoredFilter(def, QLatin1String(block.section), QLatin1String(block.filter));
      // True only with automatic order and an incomplete design. A finished design has an order
      // that goes with its coefficients, so its number has to be compared like any other setting.
      return filter.autoOrder && !storedFilterComplete(filter);
    }
  return false;
}

// Whether what a page shows and what the study holds are one setting to the analyses: an unset
// text ("INVALID") is the empty text its page shows, a number is what its six significant digits
// show (the filter summaries), empty cells after a start table's last value say nothing, and
// the order of a filter the analyses design anew is not read.
bool studySameSetting(const QVornaData::QVornaDefFieldEntry& entry, const QVariant& shown,
                      const QVornaData::QVornaDef& def) {
  // The type of the held value decides how the two are compared, and the shown value is converted
  // to it.
  const QVariant held = entry.getter(&def);
  const int type = held.metaType().id();
  // This comes before the comparisons by type, since the order would otherwise be compared as a
  // plain number and the value shown on the page would be written into an untouched study.
  if (studyOrderUnread(entry, def))
    return true;
  if (type == QMetaType::QString) {
    // Applied to both sides, so "INVALID" and an empty text are equal in either direction. Any
    // other text must match exactly, including case and spaces.
    const auto unset = [](const QString& text) {
      return text == QLatin1String("INVALID") ? QString() : text;
    };
    return unset(shown.toString()) == unset(held.toString());
  }
  // Both numbers are compared as they would be printed: 0.123456789 and 0.123457 both give
  // "0.123457" and count as the same, so the more precise held number survives.
  if (type == QMetaType::Double)
    return QString::number(shown.toDouble(), 'g', 6) == QString::number(held.toDouble(), 'g', 6);
  if (type == QMetaType::QStringList) {
    const auto values = [](QStringList list) {
      // Only the tail is dropped. {"1", "", "3", ""} becomes {"1", "", "3"}: an empty cell between
      // two values still counts, because removing it would shift the values after it.
      while (!list.isEmpty() && list.back().isEmpty())
        list.removeLast();
      return list;
    };
    return values(shown.toStringList()) == values(held.toStringList());
  }
  // The remaining types, such as int, bool and the command map, are compared exactly.
  return shown == held;
}

} // namespace

// Takes the baseline that a later Apply compares with. It has to run once the pages are filled and
// before the user edits them; edits made earlier would become part of the baseline and no longer
// register as changes.
void QVornaConfigureStudyDialog::rememberShownValues() {
  // Starting from a copy of the working definition means that a setting no control writes has the
  // same value here and in applyToDefinition, and so never looks changed.
  QVornaData::QVornaDef shown = workingDefinition;
  applyControlsTo(shown, false);
  shownDefinition = std::move(shown);
}

// Reads the pages into a copy, carries the relevant differences over into the working definition
// and saves it. The return value speaks only of the file: on false the working definition has
// already taken the new values, and they are not rolled back.
bool QVornaConfigureStudyDialog::applyToDefinition(QString* why) {
  QVornaData::QVornaDef fromPages = workingDefinition;
  applyControlsTo(fromPages, true);
  if (!shownDefinition) {
    // Never filled: the pages are all there is.
    workingDefinition = fromPages;
  } else {
    // What the user changed, and every setting a page shows though the study does not hold it
    // (the open recording's sensor net and the EOG sensors it marks, where the study names none;
    // the least value a box offers; the regression for an ICA choice; a new study's results file
    // "VORNAdb.sqlite"): after OK the study holds what the pages show, which the analyses then
    // use. A control that shows the study's value leaves it as it is (an unedited OK keeps the
    // file's bytes), and so does a combo without a current item. The average view's settings are
    // kept as they are: their pages show the 3D view, not the study. So are the settings no run
    // reads, whose controls are greyed: what their page shows changes nothing.
    const auto shownUnheld = [this](const QVornaData::QVornaDefFieldEntry& entry,
                                    const QVariant& now) {
      // These exemptions cover only the second reason for writing a setting. If the user changes
      // such a control, the comparison with the baseline in the loop below still carries the new
      // value over.
      return qstrcmp(entry.group, "VIEWAVERAGE") != 0 &&
             !withdrawnSetting(entry.group, entry.key) &&
             !studySameSetting(entry, now, workingDefinition);
    };
    // Works setting by setting instead of copying the whole definition, so that rounding by a
    // control does not reach the study. If the file holds 0.123456789 and its label shows
    // 0.123457, the page value equals the baseline and also matches the held one to six digits, so
    // nothing is written. An edit to 0.2 differs from the baseline and is.
    for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
      const QVariant now = entry.getter(&fromPages);
      // The baseline test comes first and is exact, so even a change too small for six digits is
      // taken when it comes from the user. The second test reads the working definition while this
      // loop is updating it, so it sees settings written by earlier entries.
      if (now != entry.getter(&*shownDefinition) || shownUnheld(entry, now))
        entry.setter(&workingDefinition, now);
    }
  }
  // The values just read become the new baseline, so the next Apply counts changes from here. A
  // dialog that had no baseline gets none now either, and its next Apply again takes the pages as
  // a whole. The move is allowed because fromPages is not used afterwards.
  if (shownDefinition)
    shownDefinition = std::move(fromPages);

  // Whether the file could be written is the caller's to report.
  bool failed = false;
  // The path is copied out first, so the argument does not depend on what happens to the
  // definition's own member during the save.
  const QString path = workingDefinition.filePath;
  workingDefinition.saveAll(&failed, path, why);
  return !failed;
}

// Writes the controls into def, both for the baseline and for Apply; tidy affects only the two
// marker tables. Most lines can stand in any order, with three exceptions: the EDA method comes
// before its start values, the spatial filters' status and width come before their texts, and the
// held numbers are restored at the very end, since any box read after that would overwrite them
// again.
void QVornaConfigureStudyDialog::applyControlsTo(QVornaData::QVornaDef& def, bool tidy) {
  // Without a 3D viewer its settings keep their values.
  const QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogLinkedViewer(links, mainWindow);

  // ECG
  applyStudyFilterBlocks(*this, def, "ECG");
  // Control and field are paired only by these lines. The overload follows from their types, so
  // two swapped line edits or spin boxes would compile and store each value under the other's
  // setting.
  studyApplyValue(ECGChannelLabelEdit, def.ECG_ChannelName);
  studyApplyValue(ECGAnalysisSamplingRateSpin, def.ECG_AnalysisSampleRate);
  // Each radio button of a choice has its own flag in the study. Nothing here makes the flags
  // exclusive; that rests on the buttons being grouped in the dialog, so both have to be written
  // to keep the pair consistent.
  studyApplyValue(ECG_filterPromptForSettingsRadio, def.ECG_FilterPromptForSettingsStatus);
  studyApplyValue(ECG_filterUseTheSettingsRadio, def.ECG_FilterUseTheSettingsStatus);
  studyApplyValue(ECG_rPromptForSettingsRadio, def.ECG_RPromptForSettingsStatus);
  studyApplyValue(ECG_rUseTheSettingsRadio, def.ECG_RUseTheSettingsStatus);
  studyApplyValue(ECG_invertSignal, def.ECG_BInvert);
  studyApplyValue(ECG_differentiateSignal, def.ECG_BDifferentiation);
  studyApplyValue(ECG_refractoryPeriod, def.ECG_RefractoryPeriod);
  studyApplyValue(ECG_slopeCriterionWidth, def.ECG_WWidth);
  studyApplyValue(ECG_slopeCriterionHeight, def.ECG_WHeight);
  studyApplyValue(ECG_sampleWindowSize, def.ECG_SampleWindowSize);
  studyApplyValue(ECG_sampleWindowStart, def.ECG_SampleWindowStart);
  studyApplyValue(ECG_pqstPromptForSettingsRadio, def.ECG_PQSTPromptForSettingsStatus);
  studyApplyValue(ECG_pqstUseTheSettingsRadio, def.ECG_PQSTUseTheSettingsStatus);
  studyApplyValue(ECG_useQFixed, def.ECG_UseQFixed);
  studyApplyValue(ECG_qFixedReferenceQMin, def.ECG_QFixedReferenceQMin);
  studyApplyValue(ECG_qFixedReferenceR, def.ECG_QFixedReferenceR);
  studyApplyValue(ECG_qFixedOffset, def.ECG_QFixedOffset);
  studyApplyValue(ECG_baselineReferencePQ, def.ECG_BaselineReferencePQ);
  studyApplyValue(ECG_baselineReferenceTP, def.ECG_BaselineReferenceTP);
  studyApplyValue(ECG_baselineReferenceShift, def.ECG_BaselineShift);
  studyApplyValue(ECG_usePFixed, def.ECG_UsePFixed);
  studyApplyValue(ECG_pFixedOffset, def.ECG_PFixedOffset);
  studyApplyValue(ECG_tOffsetTypeTangent, def.ECG_TWaveOffsetTypeTangent);
  studyApplyValue(ECG_tOffsetTypeSignal, def.ECG_TWaveOffsetTypeSignal);

  // EDA
  applyStudyFilterBlocks(*this, def, "EDA");
  studyApplyValue(EDAChannelLabelEdit, def.EDA_ChannelName);
  studyApplyValue(EDA_AnalysisSampleRateSpin, def.EDA_AnalysisSampleRate);
  studyApplyValue(EDA_CalibrateCheck, def.EDA_Calibrate);
  studyApplyValue(EDA_CalibrateSlopeSpin, def.EDA_CalibrateSlope);
  studyApplyValue(EDA_CalibrateInterceptSpin, def.EDA_CalibrateIntercept);
  studyApplyValue(EDA_smoothingPromptForSettingsRadio, def.EDA_FilterPromptForSettingsStatus);
  studyApplyValue(EDA_smoothingUseTheSettingsRadio, def.EDA_FilterUseTheSettingsStatus);
  studyApplyValue(EDA_decompositionPromptForSettingsRadio,
                  def.EDA_DecompositionPromptForSettingsStatus);
  studyApplyValue(EDA_decompositionUseTheSettingsRadio, def.EDA_DecompositionUseTheSettingsStatus);
  studyApplyValue(EDA_DecompositionGroup, def.EDA_DecompositionStatus);
  // The item's data is needed here rather than its text, because the value is compared with the
  // literal "Continuous" when the start values are stored a few lines below.
  studyApplyItemData(EDA_DecompositionMethodCombo, def.EDA_DecompositionMethod);
  studyApplyValue(EDA_optimizationPromptForSettingsRadio,
                  def.EDA_OptimizationPromptForSettingsStatus);
  studyApplyValue(EDA_optimizationUseTheSettingsRadio, def.EDA_OptimizationUseTheSettingsStatus);
  studyApplyValue(EDA_OptimizationGroup, def.EDA_OptimizationStatus);
  studyApplyValue(EDA_optimizationStepsSpin, def.EDA_OptimizationAutomaticSteps);
  studyApplyValue(EDA_optimizeAutomaticallyRadio, def.EDA_OptimizationAutomaticStatus);
  // This button's checked state is itself a setting, so it is stored like a check box.
  studyApplyValue(EDA_optimizationEditStartValuesButton,
                  def.EDA_OptimizationAutomaticEditStartParamsStatus);
  // Has to stay below the line that stores the decomposition method, which decides which pair of
  // lists is rebuilt.
  applyStudyEdaStartValues(EDA_optimizationStartValueTableWidget, def);
  studyApplyValue(EDA_optimizeManuallyRadio, def.EDA_OptimizationManualStatus);
  studyApplyValue(EDA_decompositionDistSpin, def.EDA_OptimizationManualDist);
  studyApplyValue(EDA_decompositionTau1Spin, def.EDA_OptimizationManualTau1);
  studyApplyValue(EDA_decompositionTau2Spin, def.EDA_OptimizationManualTau2);

  // ERP/ERF: general, filters, epochs, baseline, ocular correction, artefacts, threshold,
  // averaging, spatial filters
  applyStudyFilterBlocks(*this, def, "ERPERF");
  studyApplyValue(ERPERF_generalSampleRateSpin, def.ERPERF_GeneralSampleRate);
  studyApplyValue(ERPERF_skipStepIfFileExistsCheck, def.ERPERF_GeneralSkipStepIfFileExistsStatus);
  studyApplyValue(ERPERF_continueWithNextFileIfErrorCheck,
                  def.ERPERF_GeneralContinueWithNextFileIfErrorStatus);
  studyApplyValue(ERPERF_continueWithNextFileAfterCheck,
                  def.ERPERF_GeneralContinueWithNextFileAfterStatus);
  studyApplyValue(ERPERF_continueWithNextFileAfterCombo,
                  def.ERPERF_GeneralContinueWithNextFileAfterVal);
  studyApplyValue(ERPERF_filterPromptForSettingsRadio, def.ERPERF_FilterPromptForSettingsStatus);
  studyApplyValue(ERPERF_filterUseTheSettingsRadio, def.ERPERF_FilterUseTheSettingsStatus);
  studyApplyValue(ERPERF_FilterKeepIntermediateFilesCheck,
                  def.ERPERF_FilterKeepIntermediateFilesStatus);
  studyApplyValue(ERPERF_epochsPromptForSettingsRadio, def.ERPERF_EpochsPromptForSettingsStatus);
  studyApplyValue(ERPERF_epochsUseTheSettingsRadio, def.ERPERF_EpochsUseTheSettingsStatus);
  studyApplyValue(ERPERF_PreTrigEdit, def.ERPERF_EpochsPreTrig);
  studyApplyValue(ERPERF_PostTrigEdit, def.ERPERF_EpochsPostTrig);
  studyApplyValue(ERPERF_useAllEventsRadio, def.ERPERF_EpochsUseAllEventsStatus);
  studyApplyValue(ERPERF_useOnlyEventsRadio, def.ERPERF_EpochsUseOnlyEventsStatus);
  // The event text is stored whichever of the two radio buttons above is chosen, so switching to
  // all events and back does not lose what was typed.
  studyApplyValue(ERPERF_useOnlyEventsEdit, def.ERPERF_EpochsUseOnlyEvents);
  studyApplyValue(ERPERF_subdivideEventsCheck, def.ERPERF_EpochsSubdivideInNPartsStatus);
  studyApplyValue(ERPERF_NPartsEdit, def.ERPERF_EpochsSubdivideNParts);
  studyApplyValue(ERPERF_ignoreRAAACalibrationTrials, def.ERPERF_EpochsIgnoreTrialsStatus);
  studyApplyValue(ERPERF_ignoreEventsEdit, def.ERPERF_EpochsIgnoreEvents);
  studyApplyValue(ERPERF_SubtractBaselineGroup, def.ERPERF_SubtractBaseline);
  studyApplyValue(ERPERF_BaselineStartEdit, def.ERPERF_BaselineStart);
  studyApplyValue(ERPERF_BaselineEndEdit, def.ERPERF_BaselineEnd);
  studyApplyValue(ERPERF_occularPromptForSettingsRadio, def.ERPERF_OccularPromptForSettingsStatus);
  studyApplyValue(ERPERF_occularUseTheSettingsRadio, def.ERPERF_OccularUseTheSettingsStatus);
  studyApplyValue(ERPERF_occularDoCorrection, def.ERPERF_OccularDoCorrectionStatus);
  studyApplyValue(ERPERF_occularDoNotCorrect, def.ERPERF_OccularDoNotCorrect);
  studyApplyValue(ERPERF_eyeCorrAlgorithmCombo, def.ERPERF_OccularAlgorithm);
  studyApplyValue(ERPERF_eyeCorrICAAutoRejectComponents,
                  def.ERPERF_OccularICAAutoRejectComponentsStatus);
  studyApplyValue(ERPERF_eyeCorrICARejectComponentsManually,
                  def.ERPERF_OccularICARejectComponentsManuallyStatus);
  studyApplyValue(ERPERF_eyeCorrICAAutoRejectTrials, def.ERPERF_OccularICAAutoRejectTrialsStatus);
  studyApplyValue(ERPERF_eyeCorrICARejectTrialsManually,
                  def.ERPERF_OccularICARejectTrialsManuallyStatus);
  studyApplyValue(ERPERF_eyeCorrICAAutoRejectChannels,
                  def.ERPERF_OccularICAAutoRejectChannelsStatus);
  studyApplyValue(ERPERF_eyeCorrICARejectChannelsManually,
                  def.ERPERF_OccularICARejectChannelsManuallyStatus);
  studyApplyValue(ERPERF_CapCombo, def.ERPERF_OccularSensorCap);
  // The tick of each group and the fields belonging to it are stored independently. An unticked
  // group does not clear its channel names, nor the flags of the other groups, so ticking it again
  // later brings the earlier entries back.
  studyApplyValue(ERPERF_HorizontalGroup, def.ERPERF_OccularHEOGStatus);
  studyApplyValue(ERPERF_LHEOGEdit, def.ERPERF_OccularLHEOG);
  studyApplyValue(ERPERF_RHEOGEdit, def.ERPERF_OccularRHEOG);
  studyApplyValue(ERPERF_VerticalGroup, def.ERPERF_OccularVEOGStatus);
  studyApplyValue(ERPERF_LVEOGGroup, def.ERPERF_OccularLVEOGStatus);
  studyApplyValue(ERPERF_LVEOGTopEdit, def.ERPERF_OccularLVEOGTop);
  studyApplyValue(ERPERF_LVEOGBottomEdit, def.ERPERF_OccularLVEOGBottom);
  studyApplyValue(ERPERF_RVEOGGroup, def.ERPERF_OccularRVEOGStatus);
  studyApplyValue(ERPERF_RVEOGTopEdit, def.ERPERF_OccularRVEOGTop);
  studyApplyValue(ERPERF_RVEOGBottomEdit, def.ERPERF_OccularRVEOGBottom);
  studyApplyValue(ERPERF_RadialGroup, def.ERPERF_OccularREOGStatus);
  studyApplyValue(ERPERF_REOGLeftTopEdit, def.ERPERF_OccularREOGLeftTop);
  studyApplyValue(ERPERF_REOGLeftBottomEdit, def.ERPERF_OccularREOGLeftBottom);
  studyApplyValue(ERPERF_REOGRightTopEdit, def.ERPERF_OccularREOGRightTop);
  studyApplyValue(ERPERF_REOGRightBottomEdit, def.ERPERF_OccularREOGRightBottom);
  studyApplyValue(ERPERF_REOGRefEdit, def.ERPERF_OccularREOGRef);
  studyApplyValue(ERPERF_useExpDataCalib, def.ERPERF_OccularCalibrateWithAllDataStatus);
  studyApplyValue(ERPERF_useCalibTrials, def.ERPERF_OccularCalibrateWithSpecificTrialsStatus);
  studyApplyValue(ERPERF_HEOGCalibTrialsCombo, def.ERPERF_OccularCalibrateHEOGVEOGConditions);
  studyApplyValue(ERPERF_REOGCalibTrialsCombo, def.ERPERF_OccularCalibrateREOGCondition);
  studyApplyValue(ERPERF_REOGRefLabelStandard, def.ERPERF_OccularREOGRefStandardStatus);
  studyApplyValue(ERPERF_REOGRefLabel, def.ERPERF_OccularREOGRefSpecialStatus);
  studyApplyValue(ERPERF_artefactsPromptForSettingsRadio,
                  def.ERPERF_ArtefactsPromptForSettingsStatus);
  studyApplyValue(ERPERF_artefactsUseTheSettingsRadio, def.ERPERF_ArtefactsUseTheSettingsStatus);
  studyApplyValue(ERPERF_useTotalIntervalArtefactsRadio,
                  def.ERPERF_ArtefactsUseTotalIntervalStatus);
  studyApplyValue(ERPERF_useOnlyArtefactsRadio, def.ERPERF_ArtefactsUseOnlyStatus);
  studyApplyValue(ERPERF_useOnlyPreTrigEdit, def.ERPERF_ArtefactsUseOnlyPreTrig);
  studyApplyValue(ERPERF_useOnlyPostTrigEdit, def.ERPERF_ArtefactsUseOnlyPostTrig);
  studyApplyValue(ERPERF_calcWithoutARCheck, def.ERPERF_ArtefactsCalcWithoutARStatus);
  studyApplyValue(ERPERF_calcWithARCheck, def.ERPERF_ArtefactsCalcWithARStatus);
  studyApplyValue(ERPERF_findBadChanCheck, def.ERPERF_ArtefactsFindBadChanStatus);
  studyApplyValue(ERPERF_findBadChanStdFacEdit, def.ERPERF_ArtefactsFindBadChanStdFac);
  studyApplyValue(ERPERF_findBadChanParamAbsCheck, def.ERPERF_ArtefactsFindBadChanParamAbsStatus);
  studyApplyValue(ERPERF_findBadChanParamStdCheck, def.ERPERF_ArtefactsFindBadChanParamStdStatus);
  studyApplyValue(ERPERF_findBadChanParamTransCheck,
                  def.ERPERF_ArtefactsFindBadChanParamTransStatus);
  studyApplyValue(ERPERF_findBadTrialsCheck, def.ERPERF_ArtefactsFindBadTrialsStatus);
  studyApplyValue(ERPERF_findBadTrialsStdFacEdit, def.ERPERF_ArtefactsFindBadTrialsStdFac);
  studyApplyValue(ERPERF_findBadTrialsParamAbsCheck,
                  def.ERPERF_ArtefactsFindBadTrialsParamAbsStatus);
  studyApplyValue(ERPERF_findBadTrialsParamStdCheck,
                  def.ERPERF_ArtefactsFindBadTrialsParamStdStatus);
  studyApplyValue(ERPERF_findBadTrialsParamTransCheck,
                  def.ERPERF_ArtefactsFindBadTrialsParamTransStatus);
  // The control speaks of stopping and the field of prompting, but they are one setting. The
  // pairing is made here, so a search by either name alone will miss the other.
  studyApplyValue(ERPERF_stopForThresholdRadio, def.ERPERF_ThresholdPromptForSettingsStatus);
  studyApplyValue(ERPERF_automaticThresholdRadio, def.ERPERF_ThresholdAutomaticStatus);
  studyApplyValue(ERPERF_automaticThresholdStdExponentSpin,
                  def.ERPERF_ThresholdAutomaticStdExponent);
  studyApplyValue(ERPERF_automaticThresholdStdFacSpin, def.ERPERF_ThresholdAutomaticStdFac);
  studyApplyValue(ERPERF_automaticThresholdAbsoluteCheck,
                  def.ERPERF_ThresholdAutomaticAbsoluteStatus);
  studyApplyValue(ERPERF_automaticThresholdMaxStdCheck, def.ERPERF_ThresholdAutomaticMaxStdStatus);
  studyApplyValue(ERPERF_automaticThresholdGradientCheck,
                  def.ERPERF_ThresholdAutomaticGradientStatus);
  studyApplyValue(ERPERF_automaticThresholdMinStdCheck, def.ERPERF_ThresholdAutomaticMinStdStatus);
  studyApplyValue(ERPERF_automaticThresholdFlatCheck, def.ERPERF_ThresholdAutomaticFlatStatus);
  studyApplyValue(ERPERF_avgSaveAppCheck, def.ERPERF_AvgSaveAppStatus);
  studyApplyValue(ERPERF_FilterLowPassSpatGroup, def.ERPERF_FilterLowPassSpatStatus);
  studyApplyValue(ERPERF_FilterLowPassSpatSigmaSpin, def.ERPERF_FilterLowPassSpatFWHMDegree);
  // Reads the status and width from def, where the two lines above have just put them. Moved above
  // them, it would build the texts from the previous settings.
  applyStudySpatialTexts(def.ERPERF_FilterLowPassSpatStatus, def.ERPERF_FilterLowPassSpatFWHMDegree,
                         " degree spatial lowpass filter", "fls",
                         def.ERPERF_FilterLowPassSpatTypeStr,
                         def.ERPERF_FilterLowPassSpatShortTypeStr);
  studyApplyValue(ERPERF_FilterHighPassSpatGroup, def.ERPERF_FilterHighPassSpatStatus);
  studyApplyValue(ERPERF_FilterHighPassSpatSigmaSpin, def.ERPERF_FilterHighPassSpatFWHMDegree);
  // Also depends on the two lines above. With a width of 4 and the group ticked, the texts are
  // "FWHM=4 degree spatial highpass filter (lowpass subtraction)" and "fhs4"; with the group
  // unticked both are empty.
  applyStudySpatialTexts(
      def.ERPERF_FilterHighPassSpatStatus, def.ERPERF_FilterHighPassSpatFWHMDegree,
      " degree spatial highpass filter (lowpass subtraction)", "fhs",
      def.ERPERF_FilterHighPassSpatTypeStr, def.ERPERF_FilterHighPassSpatShortTypeStr);

  // startle (its filters on the extension page)
  applyStudyFilterBlocks(*this, def, "STARTLE");
  studyApplyValue(STARTLEChannelLabelEdit, def.STARTLE_ChannelName);
  studyApplyValue(STARTLEAnalysisSamplingRateSpin, def.STARTLE_AnalysisSamplingRate);
  studyApplyValue(STARTLETrialDefinitionRadioTimingfile, def.STARTLE_TimingfileStatus);
  studyApplyValue(STARTLETrialDefinitionRadioDataBaseTiming, def.STARTLE_DataBaseTimingStatus);
  studyApplyValue(STARTLEmarkerTagEdit, def.STARTLE_MarkerTag);
  studyApplyValue(STARTLETotalWindowSizeSpin, def.STARTLE_TotalWindowSize);
  studyApplyValue(STARTLEOnsetPositionSpin, def.STARTLE_StartleOnsetPosition);
  studyApplyValue(STARTLEBaselineWindowSizeSpin, def.STARTLE_BaselineWindowSize);
  studyApplyValue(STARTLEResponseWindowSizeSpin, def.STARTLE_ResponseWindowSize);
  studyApplyValue(STARTLENormalizationGroup, def.STARTLE_NormalizeStatus);
  // Stored from the item's data, so the item's text may be worded freely.
  studyApplyItemData(STARTLENormalizationTypeCombo, def.STARTLE_NormalizeType);
  studyApplyValue(STARTLENormalizationAllTrialsRefRadio,
                  def.STARTLE_NormalizeAllTrialsReferenceStatus);
  studyApplyValue(STARTLENormalizationSelectedRefRadio,
                  def.STARTLE_NormalizeSpecificReferenceStatus);
  studyApplyValue(STARTLENormalizationSelectedRefEdit,
                  def.STARTLE_NormalizeSpecificReferenceString);

  // EMG
  studyApplyValue(EMGChannelLabelEdit, def.EMG_ChannelName);
  studyApplyValue(EMGAnalysisSamplingRateSpin, def.EMG_AnalysisSamplingRate);

  // marker
  def.MARKER_AnalysisMode = studyMarkerChoice(MARKERAnalysisModeCombo);
  studyApplyValue(MARKERChannelLabelEdit, def.MARKER_ChannelLabel);
  studyApplyValue(MARKERAnalysisSamplingAdoptFromFileRadio, def.MARKER_SamplingAdoptFromFile);
  studyApplyValue(MARKERAnalysisSamplingRateSetToRadio, def.MARKER_SamplingRateSetTo);
  studyApplyValue(MARKERAnalysisSamplingRateSpin, def.MARKER_SamplingRate);
  studyApplyValue(MARKERAnalysisRoundToPrecisionSpin, def.MARKER_RoundToPrecision);
  studyApplyValue(MARKERAnalysisTimingTagGroup, def.MARKER_TagSegmentsStatus);
  studyApplyValue(MARKERAnalysisTimingTag, def.MARKER_SegmentsTag);
  // Assigned directly instead of through studyApplyValue, so a combo without a current item writes
  // "standard" here and does not keep the study's value.
  def.MARKER_Type = studyMarkerChoice(MARKERAnalysisTypeCombo);
  studyApplyValue(MARKERAnalysisValuesOfInterestEdit, def.MARKER_ValuesOfInterest);
  studyApplyValue(MARKERAnalysisValuesToIgnoreEdit, def.MARKER_ValuesToIgnore);
  // The minimum is cut to a whole number on its way in, so "1,5" is read as 1.5 and stored as 1.
  // The maximum and the absolute length below are assigned without that cast.
  def.MARKER_MinLength = int(studyTextNumber(MARKERAnalysisMinLengthEdit->text()));
  def.MARKER_MaxLength = studyTextNumber(MARKERAnalysisMaxLengthEdit->text());
  def.MARKER_AbsoluteLength = studyTextNumber(MARKERAnalysisAbsoluteLengthEdit->text());
  // A number of parts has to be typed as an integer: "3" gives 3, while "3.5" gives 0, not 3.
  def.MARKER_RelativeNParts = studyTextInteger(MARKERAnalysisRelativeNPartsEdit->text());
  studyApplyValue(MARKERAnalysisAbsoluteSegmentsRadio, def.MARKER_AbsoluteSegments);
  studyApplyValue(MARKERAnalysisRelativeSegmentsRadio, def.MARKER_RelativeSegments);
  studyApplyValue(MARKERAnalysisSaveTimingFilesRadio, def.MARKER_SaveTimingFiles);
  studyApplyValue(MARKERAnalysisSaveInDatabaseRadio, def.MARKER_SaveInDatabase);
  studyApplyValue(MARKERAnalysisModifyTimingTagInput, def.MARKER_ModifyInputTag);
  studyApplyValue(MARKERAnalysisModifyTimingTagOutput, def.MARKER_ModifyOutputTag);
  studyApplyValue(MARKERAnalysisParametericAdjustPretriggerCheck,
                  def.MARKER_ParametericAdjustPretriggerStatus);
  // An empty or unreadable text sets this to 0 rather than keeping the earlier value, as with the
  // lengths above.
  def.MARKER_ParametericAdjustPretriggerSeconds =
      studyTextNumber(MARKERAnalysisParametericAdjustPretriggerEdit->text());
  studyApplyValue(MARKERconditionBasedGroup, def.MARKER_ModificationConditionBasedStatus);
  studyApplyValue(MARKERlineBasedGroup, def.MARKER_ModificationLineBasedStatus);
  def.MARKER_ModificationConditionCommands =
      takeStudyConditionCommands(MARKERconditionBasedTable, tidy);
  // Both marker tables are read even if their group is unticked, so commands survive while their
  // kind of modification is switched off. On Apply the unfinished rows also vanish from tables
  // whose group is off.
  def.MARKER_ModificationLineCommands = takeStudyLineCommands(MARKERlineBasedTable, tidy);
  // Source and target are two separate choices, each stored as a pair of flags: these two lines
  // and the next hold where the data comes from, the last two where it goes.
  studyApplyValue(MARKERAnalysisModifySourceTimingFilesRadio,
                  def.MARKER_ModificationDataInTimingFileStatus);
  studyApplyValue(MARKERAnalysisModifySourceDatabaseRadio,
                  def.MARKER_ModificationDataInDatabaseStatus);
  studyApplyValue(MARKERAnalysisModifyTargetTimingFilesRadio,
                  def.MARKER_ModificationDataOutTimingFileStatus);
  studyApplyValue(MARKERAnalysisModifyTargetDatabaseRadio,
                  def.MARKER_ModificationDataOutDatabaseStatus);

  // ICG
  studyApplyValue(ICGDzDtChannelLabelEdit, def.ICG_DzDtChannelName);
  studyApplyValue(ICGZ0ChannelLabelEdit, def.ICG_Z0ChannelName);
  studyApplyValue(ICGAnalysisSamplingRateSpin, def.ICG_AnalysisSamplingRate);

  // respiration
  studyApplyValue(RESPThoraxChannelLabelEdit, def.RESP_ThoraxChannelName);
  studyApplyValue(RESPAbdomenChannelLabelEdit, def.RESP_AbdomenChannelName);
  studyApplyValue(RESPAnalysisSamplingRateSpin, def.RESP_AnalysisSamplingRate);

  // respiration calibration
  studyApplyValue(RESPCALIBThoraxChannelLabelEdit, def.RESPCAL_ThoraxChannelName);
  studyApplyValue(RESPCALIBAbdomenChannelLabelEdit, def.RESPCAL_AbdomenChannelName);
  studyApplyValue(RESPCALIBAnalysisSamplingRateSpin, def.RESPCAL_AnalysisSamplingRate);

  // pulse
  studyApplyValue(PULSEChannelLabelEdit, def.PULSE_ChannelName);
  studyApplyValue(PULSEAnalysisSamplingRateSpin, def.PULSE_AnalysisSamplingRate);

  // blood pressure
  studyApplyValue(BPChannelLabelEdit, def.BP_ChannelName);
  studyApplyValue(BPAnalysisSamplingRateSpin, def.BP_AnalysisSamplingRate);

  // CO2
  studyApplyValue(CO2ChannelLabelEdit, def.CO2_ChannelName);
  studyApplyValue(CO2AnalysisSamplingRateSpin, def.CO2_AnalysisSamplingRate);

  // acceleration
  studyApplyValue(ACCELChannelLabelEdit, def.ACCEL_ChannelName);
  studyApplyValue(ACCELAnalysisSamplingRateSpin, def.ACCEL_AnalysisSamplingRate);

  // spectral
  applyStudyFilterBlocks(*this, def, "SPECTRAL");
  studyApplyValue(SPECTRAL_SourceSignalName, def.SPECTRAL_SignalName);
  studyApplyValue(SPECTRAL_AnalysisSamplingRate, def.SPECTRAL_SignalSamplingRate);
  studyApplyValue(SPECTRAL_SourceAnalysis, def.SPECTRAL_SourceAnalysis);
  studyApplyValue(SPECTRAL_SourceSignalChannelLabel, def.SPECTRAL_SourceChannelLabel);
  studyApplyValue(SPECTRAL_SaveImageFiles, def.SPECTRAL_SaveImageFiles);
  studyApplyValue(SPECTRAL_TimingTag, def.SPECTRAL_TimingTag);
  studyApplyValue(SPECTRAL_TimingFiles, def.SPECTRAL_TimingFiles);
  studyApplyValue(SPECTRAL_TimingMarkerTables, def.SPECTRAL_TimingMarkerTables);
  studyApplyValue(SPECTRAL_VLEndFreq, def.SPECTRAL_VLEndFreq);
  studyApplyValue(SPECTRAL_VLStartFreq, def.SPECTRAL_VLStartFreq);
  studyApplyValue(SPECTRAL_LEndFreq, def.SPECTRAL_LEndFreq);
  studyApplyValue(SPECTRAL_LStartFreq, def.SPECTRAL_LStartFreq);
  studyApplyValue(SPECTRAL_HEndFreq, def.SPECTRAL_HEndFreq);
  studyApplyValue(SPECTRAL_HStartFreq, def.SPECTRAL_HStartFreq);
  studyApplyValue(SPECTRAL_WelchWindowDefaultOverlap, def.SPECTRAL_WelchWindowDefaultOverlap);
  studyApplyValue(SPECTRAL_WelchWindowSize, def.SPECTRAL_WelchWindowSize);
  studyApplyValue(SPECTRAL_WelchWindowCustomOverlap, def.SPECTRAL_WelchWindowCustomOverlap);
  studyApplyValue(SPECTRAL_WelchWindowCustomOverlapPercent,
                  def.SPECTRAL_WelchWindowCustomOverlapPercent);

  // cross-spectral
  studyApplyValue(CROSSSPECTRALSourceSignal1LabelEdit, def.CROSSSPECTRAL_Signal1Name);
  studyApplyValue(CROSSSPECTRALSourceSignal1SRSpin, def.CROSSSPECTRAL_Signal1SamplingRate);
  studyApplyValue(CROSSSPECTRALSourceSignal2LabelEdit, def.CROSSSPECTRAL_Signal2Name);
  studyApplyValue(CROSSSPECTRALSourceSignal2SRSpin, def.CROSSSPECTRAL_Signal2SamplingRate);

  // results database
  studyApplyItemData(RESULTS_StorageTypeCombo, def.RESULTS_StorageType);
  studyApplyValue(SQLServerAdressEdit, def.RESULTS_Sql_ServerAdress);
  // Whichever overload the field's type selects, a driver this installation does not offer leaves
  // the field alone, so a study can be edited here without losing a driver that is available
  // elsewhere.
  studyApplyValue(SQLDriverCombo, def.RESULTS_Sql_Driver);
  studyApplyValue(SQLServerPortEdit, def.RESULTS_Sql_ServerPort);
  studyApplyValue(SQLUserNameEdit, def.RESULTS_Sql_UserName);
  studyApplyValue(SQLPasswordEdit, def.RESULTS_Sql_PassWord);
  // Three radio buttons say which of the three locations counts: a database name, an absolute path
  // or a file in the study folder. All three texts are stored regardless of the choice, so the
  // flags and not the filled-in texts tell which one is in use.
  studyApplyValue(SQLDataBaseNameRadio, def.RESULTS_Sql_DataBaseNameStatus);
  studyApplyValue(SQLDataBaseNameEdit, def.RESULTS_Sql_DataBaseName);
  studyApplyValue(SQLiteAbsoluteFilePathRadio, def.RESULTS_Sql_AbsoluteFilePathStatus);
  studyApplyValue(SQLDatabaseNameEditAbsoluteFilePath, def.RESULTS_Sql_AbsoluteFilePath);
  studyApplyValue(SQLiteFileInStudyFolderRadio, def.RESULTS_Sql_FileInStudyFolderStatus);
  studyApplyValue(SQLDatabaseNameEditStudyFolder, def.RESULTS_Sql_FileInStudyFolder);

  // channel naming: comma-separated names
  studyApplyValue(CHANNELNAMING_EcgLabelEdit, def.CHANNELNAMING_EcgLabels);
  studyApplyValue(CHANNELNAMING_EdaLabelEdit, def.CHANNELNAMING_EdaLabels);
  studyApplyValue(CHANNELNAMING_StartleLabelEdit, def.CHANNELNAMING_StartleLabels);
  studyApplyValue(CHANNELNAMING_EmgLabelEdit, def.CHANNELNAMING_EmgLabels);
  studyApplyValue(CHANNELNAMING_IcgLabelEdit, def.CHANNELNAMING_IcgLabels);
  studyApplyValue(CHANNELNAMING_RespThoLabelEdit, def.CHANNELNAMING_RespThoLabels);
  studyApplyValue(CHANNELNAMING_RespAbdLabelEdit, def.CHANNELNAMING_RespAbdLabels);
  studyApplyValue(CHANNELNAMING_PulseLabelEdit, def.CHANNELNAMING_PulseLabels);
  studyApplyValue(CHANNELNAMING_BpLabelEdit, def.CHANNELNAMING_BpLabels);
  studyApplyValue(CHANNELNAMING_Co2LabelEdit, def.CHANNELNAMING_Co2Labels);
  studyApplyValue(CHANNELNAMING_AccelLabelEdit, def.CHANNELNAMING_AccelLabels);
  studyApplyValue(CHANNELNAMING_Z0LabelEdit, def.CHANNELNAMING_Z0Labels);

  // average view, with what its slots wrote into the 3D viewer
  def.VIEWAVERAGE_PlotArrays_DataSetPositionPreference = rowMajorRadioDataSets->isChecked() ? 1 : 0;
  // The stored value is 1 or 0, taken from the row-major button alone. Its counterpart is not
  // read, so anything but a checked row-major button is stored as 0.
  def.VIEWAVERAGE_PlotArrays_TimingPositionPreference = rowMajorRadioTiming->isChecked() ? 1 : 0;
  studyApplyValue(manualSubPlotArrCheck, def.VIEWAVERAGE_PlotArrays_ManualArr);
  studyApplyValue(rowsSubPlotSpin, def.VIEWAVERAGE_PlotArrays_ManualNRows);
  studyApplyValue(columnsSubPlotSpin, def.VIEWAVERAGE_PlotArrays_ManualNCols);
  studyApplyValue(allowBackgroundOverlapCheck, def.VIEWAVERAGE_PlotArrays_AllowOverlap);
  studyApplyValue(backgroundOverlapVerticalSpin, def.VIEWAVERAGE_PlotArrays_vertOverlap);
  studyApplyValue(backgroundOverlapHorizontalSpin, def.VIEWAVERAGE_PlotArrays_horzOverlap);
  studyApplyValue(LightSpecularSpin, def.VIEWAVERAGE_3dLight_LightSpecular);
  studyApplyValue(LightAmbientSpin, def.VIEWAVERAGE_3dLight_LightAmbient);
  studyApplyValue(LightDiffuseSpin, def.VIEWAVERAGE_3dLight_LightDiffuse);
  studyApplyValue(MaterialSpecularSpin, def.VIEWAVERAGE_3dLight_MaterialSpecular);
  studyApplyValue(automaticSnapShotNamingCheck, def.VIEWAVERAGE_Snapshots_AutomaticNamingStatus);
  studyApplyValue(automaticSnapShots3dView, def.VIEWAVERAGE_Snapshots_AutomaticSnapShot3d);
  studyApplyValue(snapshotAutomaticNamingStartIndex, def.VIEWAVERAGE_Snapshots_SnapShotStartIndex);
  studyApplyValue(snapShotFolderEdit, def.VIEWAVERAGE_Snapshots_SnapShotFolder);
  studyApplyValue(snapShotFileNameEdit, def.VIEWAVERAGE_Snapshots_SnapShotFileName);
  studyApplyValue(snapshot3dQualitySpin, def.VIEWAVERAGE_Snapshots_SnapShot3dQuality);
  studyApplyValue(snapshot3dFormatCombo, def.VIEWAVERAGE_Snapshots_SnapShot3dFormat);
  studyApplyValue(snapshotCurveFormatCombo, def.VIEWAVERAGE_Snapshots_SnapShotCurveFormat);
  studyApplyValue(inkscapeExportGroup, def.VIEWAVERAGE_Snapshots_CallInkscape);
  studyApplyValue(copyMetafileToClipboardCheck, def.VIEWAVERAGE_Snapshots_CopyToClipboard);
  // These values come from the viewer's current state, not from the dialog's boxes. The viewer is
  // looked up anew on each call, so if one appears, or its state changes, after the baseline was
  // taken, the values differ from that baseline and the next Apply writes them.
  if (viewer) {
    const QVorna3dHelpers::ScalpMapping& maps = viewer->scalpMaps;
    def.VIEWAVERAGE_3dSensorPositioning_ThetaScaling = double(maps.m_thetaScaling);
    def.VIEWAVERAGE_3dSensorPositioning_ModelXStretch = double(maps.m_modelXStretch);
    def.VIEWAVERAGE_3dSensorPositioning_FieldOfView = double(viewer->m_fieldOfView);
    def.VIEWAVERAGE_3dSensorPositioning_ModelYOffset = double(maps.m_modelYOffset);
    def.VIEWAVERAGE_3dSensorPositioning_ModelZOffset = double(maps.m_modelZOffset);
    // The rotation is the one value of this group that is converted to int; any fraction would be
    // dropped.
    def.VIEWAVERAGE_3dSensorPositioning_ModelXRot = int(maps.m_modelXRot);
  }
  studyApplyValue(renderModelCombo, def.VIEWAVERAGE_3dHeadModel_CurrentHeadModel);
  if (viewer)
    def.VIEWAVERAGE_3dSensors_sensorColor = viewer->m_sensorColor;
  // Only a full tick counts. isChecked() would also be true for a partly ticked box.
  def.VIEWAVERAGE_3dSensors_UseOtherModelForSensors =
      sensorRenderModelCheck->checkState() == Qt::Checked;
  studyApplyValue(sensorRenderModelCombo, def.VIEWAVERAGE_3dSensors_ModelForSensors);
  // A separate test from the one above because the controls are stored in between, with or without
  // a viewer.
  if (viewer) {
    def.VIEWAVERAGE_3dSensors_sensorHeadDistance = double(viewer->m_sensorLift);
    def.VIEWAVERAGE_3dSensors_sensorHeadDistanceMEG = double(viewer->m_megSensorLift);
    def.VIEWAVERAGE_3dSensors_sensorSize = double(viewer->m_sensorMarkerScale);
    def.VIEWAVERAGE_3dSensors_sensorHeight = double(viewer->m_megSensorHeight);
    def.VIEWAVERAGE_3dSensors_sensorType = viewer->m_sensorType;
    def.VIEWAVERAGE_3dSensors_GroupedSensorScale = double(viewer->m_groupedSensorScale);
  }
  studyApplyValue(MaterialSpecularExponentSpin, def.VIEWAVERAGE_3dLight_MaterialSpecularExponent);
  studyApplyValue(pvalueButtonPM90, def.VIEWAVERAGE_3dColor_pvaluePM90);
  studyApplyValue(pvalueButtonPM95, def.VIEWAVERAGE_3dColor_pvaluePM95);
  studyApplyValue(pvalueButtonPM99, def.VIEWAVERAGE_3dColor_pvaluePM99);
  studyApplyValue(pvalueButtonP90, def.VIEWAVERAGE_3dColor_pvalueP90);
  studyApplyValue(pvalueButtonP95, def.VIEWAVERAGE_3dColor_pvalueP95);
  studyApplyValue(pvalueButtonP99, def.VIEWAVERAGE_3dColor_pvalueP99);
  studyApplyValue(lockedProportionsButton, def.VIEWAVERAGE_3dColor_lockedTProportions);
  studyApplyValue(lockedPProportionsButton, def.VIEWAVERAGE_3dColor_lockedPProportions);
  studyApplyValue(df1Spin, def.VIEWAVERAGE_3dColor_NDf1);
  studyApplyValue(df2Spin, def.VIEWAVERAGE_3dColor_NDf2);
  // This value, like the cut and the colour settings below, is taken from a member of the dialog
  // and not from a widget. Whatever changes such a setting has to update the member before Apply
  // runs, or the older value is stored.
  def.VIEWAVERAGE_3dCover_CutRealBotXRot = cutRealBotXRot;
  if (viewer)
    def.VIEWAVERAGE_3dCover_coverColor = viewer->m_coverColor;
  def.VIEWAVERAGE_3dCover_CutRealBot = double(cutRealBot);
  if (viewer) {
    def.VIEWAVERAGE_3dCover_SensorCoverDistance = double(viewer->scalpMaps.m_coverDistance);
    def.VIEWAVERAGE_3dCover_CoverEdgeWidth = double(viewer->scalpMaps.m_coverEdgeWidth);
  }
  def.VIEWAVERAGE_3dColor_ActiveRenderStyle = activeRenderStyle;
  def.VIEWAVERAGE_3dColor_CurrentColorMode = currentColorMode;
  def.VIEWAVERAGE_3dColor_ActiveColorMap = activeColorMap;
  def.VIEWAVERAGE_3dColor_flipColorMap = flipColorMap;
  def.VIEWAVERAGE_3dColor_NColors = nColors;
  def.VIEWAVERAGE_3dColor_NColorsSmooth = nColorsSmooth;
  studyApplyValue(pcolorCoverRangeSpin, def.VIEWAVERAGE_3dColor_PColorCoverRange);
  // The member is a float but the study keeps a flag: 0.0 is off and any other value is on.
  def.VIEWAVERAGE_3dColor_ColorByAmp = colorByAmp != 0.0f;
  // Both quantile switches count as enabled only with a full tick, as for the sensor model above.
  def.VIEWAVERAGE_3dColor_pLowerQuantilEnabled = pvalueLowerCheck->checkState() == Qt::Checked;
  def.VIEWAVERAGE_3dColor_pUpperQuantilEnabled = pvalueUpperCheck->checkState() == Qt::Checked;
  studyApplyValue(pvalueUpperMaxSpin, def.VIEWAVERAGE_3dColor_pvalueUpperMax);
  studyApplyValue(pvalueLowerMaxSpin, def.VIEWAVERAGE_3dColor_pvalueLowerMax);
  studyApplyValue(pvalueUpperMinSpin, def.VIEWAVERAGE_3dColor_pvalueUpperMin);
  studyApplyValue(pvalueLowerMinSpin, def.VIEWAVERAGE_3dColor_pvalueLowerMin);
  studyApplyValue(tEdgeWidthSpin, def.VIEWAVERAGE_3dColor_QuantilEdgeWidth);

  // sensor configuration files
  def.SENSORCONFIGURATIONS_ConfigurationFileNames.clear();
  // The names are stored in the order of the list. Because def starts as a copy of the working
  // definition, the list has to be emptied first: a study with the one file "a" would otherwise
  // end up with "a" twice. With no entries in the widget the stored list ends up empty.
  for (int row = 0; row < SENSORCONFIGURATIONS_ConfigurationFileNamesList->count(); ++row)
    def.SENSORCONFIGURATIONS_ConfigurationFileNames.append(
        SENSORCONFIGURATIONS_ConfigurationFileNamesList->item(row)->text());

  // A number box the user has not changed stands for the study's number, also one its form
  // does not take: OK keeps it as the file holds it.
  keepStudyHeldNumbers(*this, def);
}

} // namespace QVornaDialogs

// The workspace groups of the calculate dialog: "Calculator" (data source, operations with the
// four temporal filters, output) and "FactorialDesign" (design, statistics back end,
// permutation and cluster-level settings).
#include "mainwindow/workspacedocks.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacekeys.h"
#include "mainwindow/workspacerows.h"
#include "study/qvornadeffieldtable.h"
#include "widgets/numberentry.h"
#include "widgets/qvornapixmaplabel.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include <array>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace QVornaMainWindow::Workspace {

namespace {

namespace calculator {

using namespace Rows;
using Dialog = QVornaDialogs::QVornaCalculateDialog;

// Dereferences the dialog pointer with no test of its own, so readCalculatorGroups and
// writeCalculatorGroups both return early when the window has no dialog. A getter or setter of
// these tables run from elsewhere needs the same test first.
Dialog& dialog(QVornaMain& w) { return *w.calculateDialog; }

// Makes a captureless lambda that looks the control up when a row is used. The tables are static
// and built once, so they must hold a way to reach the widget and not a pointer to it. The macro
// is undefined again after the last table.
#define VORNA_CALC(control) [](QVornaMain& w) { return dialog(w).control; }

// The widgets of one filter and the names of its keys.
struct FilterPage {
  // The field name is appended directly, so this prefix with "FPass" gives
  // "CALCULATE_FilterLowPassFPass". calculatorFilterKeys spells the same four prefixes again, and
  // readCalculatorGroups matches its rows to pages by them, so both places must change together.
  const char* keyPrefix; // "CALCULATE_FilterLowPass" ...
  // Decides both the key names (F1Pass and F2Pass, or FPass alone) and the property that fPass and
  // fStop carry: "rawPair" for a band filter, "rawValue" otherwise.
  bool band;             // two pass and two stop edges
  // Its check state is the filter's "Status" key.
  QGroupBox* group;
  QLabel* type;
  QLabel* fPass;
  QLabel* fStop;
  QLabel* rStop;
  QLabel* rPass;
  QLabel* autoOrder;
  QLabel* order;
  // Parallel to kTextFields: slot i here belongs to the key name at index i there.
  std::array<QLineEdit*, 5> texts; // Num, Den, Wn, TypeStr, ShortTypeStr
  QVornaWidgets::QVornaPixmapLabel* graph;
  // Points at the path member inside the dialog, so a page must not be kept longer than the dialog
  // it was made from.
  QString* pixmapPath;
};

// The order ties the names to FilterPage::texts and FilterRecord::texts. Reordering this list
// without the initialiser in VORNA_FILTER_PAGE would store one text under another's key.
constexpr std::array<const char*, 5> kTextFields = {"Num", "Den", "Wn", "TypeStr", "ShortTypeStr"};

// Key goes into the settings key and Control into the widget member names. Group is passed whole
// because its spelling can differ, as in CALCULATE_StopbandGroup beside the control name StopBand.
// The expansion expects a Dialog named d in scope.
#define VORNA_FILTER_PAGE(Key, Control, Group, band, path)                                         \
  FilterPage {                                                                                     \
    "CALCULATE_Filter" #Key, band, d.Group, d.CALCULATE_##Control##Type,                           \
        d.CALCULATE_##Control##FPass, d.CALCULATE_##Control##FStop, d.CALCULATE_##Control##RStop,  \
        d.CALCULATE_##Control##RPass, d.CALCULATE_##Control##AutoOrder,                            \
        d.CALCULATE_##Control##Order,                                                              \
        {d.CALCULATE_##Control##Num, d.CALCULATE_##Control##Den, d.CALCULATE_##Control##Wn,        \
         d.CALCULATE_##Control##TypeStr, d.CALCULATE_##Control##ShortTypeStr},                     \
        d.CALCULATE_##Control##ResponseGraph, &d.path                                              \
  }

// Low-pass, high-pass, band-stop, band-pass: the order of reading and of applying.
std::array<FilterPage, 4> filterPages(Dialog& d) {
  // The position is the filter's index everywhere else: filterValue picks its page by it, and the
  // filter list in calculatorFilterKeys must keep the same order. The pages hold just pointers, so
  // building them anew for each call costs little.
  return {VORNA_FILTER_PAGE(LowPass, LowPass, CALCULATE_LowPassGroup, false, lowPassPixmapPath),
          VORNA_FILTER_PAGE(HighPass, HighPass, CALCULATE_HighPassGroup, false, highPassPixmapPath),
          VORNA_FILTER_PAGE(StopBand, StopBand, CALCULATE_StopbandGroup, true, stopBandPixmapPath),
          VORNA_FILTER_PAGE(PassBand, PassBand, CALCULATE_PassBandGroup, true, passBandPixmapPath)};
}
#undef VORNA_FILTER_PAGE

// The fields of one filter in reading order.
QStringList filterFields(bool band) {
  // A single-edge filter has 14 fields: type, status, two edges, four numbers or switches, five
  // texts and the pixmap. A band filter has 16, because it has four edges.
  QStringList fields = {QStringLiteral("Type"), QStringLiteral("Status")};
  if (band)
    fields << QStringLiteral("F1Pass") << QStringLiteral("F1Stop") << QStringLiteral("F2Pass")
           << QStringLiteral("F2Stop");
  else
    fields << QStringLiteral("FPass") << QStringLiteral("FStop");
  fields << QStringLiteral("RStop") << QStringLiteral("RPass") << QStringLiteral("AutoOrderStatus")
         << QStringLiteral("Order");
  for (const char* text : kTextFields)
    fields << QLatin1String(text);
  fields << QStringLiteral("Pixmap");
  return fields;
}

// Six significant digits: 0.25 stays "0.25", while 1234567 becomes "1.23457e+06".
QString number(double value) { return QString::number(value, 'g', 6); }

// A summary label's value as the dialog keeps it: the property a fill or a design left, else
// the text after the first ':'.
QString labelText(const QLabel* label) {
  // Cuts at the first colon and no later one, so "Type: a:b" gives "a:b". A label without a colon
  // is taken whole.
  const QString text = label->text();
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  return (colon < 0 ? text : text.mid(colon + 1)).trimmed();
}
double labelNumber(const QLabel* label) {
  // The property holds the number at full precision, whereas the label shows a formatted one.
  // Without the property the text is parsed, and text that is no number gives 0.
  const QVariant raw = label->property("rawValue");
  return raw.isValid() ? raw.toDouble() : labelText(label).toDouble();
}
std::pair<double, double> labelPair(const QLabel* label) {
  // The property wins when it can be read as a list. Otherwise the text is split at the slash:
  // "FPass: 8/12" gives 8 and 12. A missing second part gives 0, since value() returns an empty
  // default past the end of a list.
  const QVariant raw = label->property("rawPair");
  if (raw.isValid() && raw.canConvert<QVariantList>()) {
    const QVariantList pair = raw.toList();
    return {pair.value(0).toDouble(), pair.value(1).toDouble()};
  }
  const QStringList parts = labelText(label).split(QLatin1Char('/'));
  return {parts.value(0).trimmed().toDouble(), parts.value(1).trimmed().toDouble()};
}
QString lineText(const QLineEdit* edit) {
  // The kept property takes precedence over the shown text, which is why applyFilter has to set
  // both. QLineEdit cuts text at its maximum length; the property is not subject to that.
  const QVariant raw = edit->property("rawValue");
  return raw.isValid() ? raw.toString() : edit->text();
}

// The value the writer stores for a field of a filter.
QVariant filterValue(QVornaMain& w, int filter, const QString& field) {
  // The index is not checked and must be 0 to 3, the range calculatorFilterKeys captures in its
  // getters.
  const FilterPage page = filterPages(dialog(w))[std::size_t(filter)];
  if (field == QLatin1String("Type")) {
    // Type is kept under "rawKey" and not "rawValue", matching what applyFilter sets. The label
    // text is the fallback.
    const QVariant raw = page.type->property("rawKey");
    return raw.isValid() ? raw.toString() : labelText(page.type);
  }
  // A bool, whose text form in QVariant is "true" or "false"; readFilter compares with exactly
  // "true".
  if (field == QLatin1String("Status"))
    return page.group->isChecked();
  // One test serves both spellings: a band filter yields the first of its pair, any other its
  // single number. With a pair of 8 and 12, F1Pass gives 8 and F2Pass gives 12.
  if (field == QLatin1String("FPass") || field == QLatin1String("F1Pass"))
    return page.band ? labelPair(page.fPass).first : labelNumber(page.fPass);
  // filterFields lists this name for band filters alone, so the label can be read as a pair
  // without looking at page.band.
  if (field == QLatin1String("F2Pass"))
    return labelPair(page.fPass).second;
  if (field == QLatin1String("FStop") || field == QLatin1String("F1Stop"))
    return page.band ? labelPair(page.fStop).first : labelNumber(page.fStop);
  if (field == QLatin1String("F2Stop"))
    return labelPair(page.fStop).second;
  if (field == QLatin1String("RStop"))
    return labelNumber(page.rStop);
  if (field == QLatin1String("RPass"))
    return labelNumber(page.rPass);
  if (field == QLatin1String("AutoOrderStatus")) {
    // The fallback expects the exact word "yes" that applyFilter writes after "AutoOrder: "; any
    // other text counts as off.
    const QVariant raw = page.autoOrder->property("rawValue");
    return raw.isValid() ? raw.toBool() : labelText(page.autoOrder) == QLatin1String("yes");
  }
  if (field == QLatin1String("Order")) {
    // The order is kept as a double. Converting a double outside int's range is undefined in C++,
    // so the limits are tested first. 2147483647.5 still truncates to 2147483647, but 2147483648
    // and NaN give 0.
    const double order = labelNumber(page.order);
    return std::isfinite(order) && order < double(INT_MAX) + 1.0 && order > double(INT_MIN) - 1.0
               ? int(order)
               : 0;
  }
  if (field == QLatin1String("Pixmap"))
    return *page.pixmapPath;
  // Whatever name is left is looked up among the text fields; the index found selects the matching
  // line edit.
  for (std::size_t i = 0; i < kTextFields.size(); ++i)
    if (field == QLatin1String(kTextFields[i]))
      return lineText(page.texts[i]);
  // A name that matches no field gives an invalid QVariant. The names filterFields produces are
  // all handled above.
  return {};
}

// What one filter's keys hold, until the widgets are updated.
struct FilterRecord {
  // Set as a side effect of the text lambda in readFilter. A key with an empty value counts too,
  // because contains() asks for the key and not for its content.
  bool present = false; // at least one of its keys is in the file
  QString type;
  bool on = false;
  // A single-edge filter fills pass1 and stop1 and leaves the second pair at 0; applyFilter does
  // not look at that pair then.
  double pass1 = 0.0, stop1 = 0.0, pass2 = 0.0, stop2 = 0.0;
  double rStop = 0.0, rPass = 0.0;
  bool autoOrder = false;
  int order = 0;
  // Same slot order as kTextFields.
  std::array<QString, 5> texts;
  QString pixmap;
};

// Touches no widget, so the caller can collect all four filters before it changes the dialog. The
// keys are relative: the "Calculator" group must be open on the settings.
FilterRecord readFilter(const QSettings& s, const FilterPage& page) {
  FilterRecord r;
  const QString prefix = QLatin1String(page.keyPrefix);
  // Every field is read through this lambda, the numbers too by way of real, so reading and noting
  // presence cannot drift apart. A new field must go through it as well, or a file holding just
  // that key would look as if it named no filter.
  const auto text = [&](const char* field) {
    const QString key = prefix + QLatin1String(field);
    r.present = r.present || s.contains(key);
    return s.value(key, QString()).toString();
  };
  // A number in the C locale's form, 0 when the text is none; a whole number in base 10 within
  // 32 bits, 0 otherwise; a switch on only for the exact text "true".
  const auto real = [&](const char* field) { return text(field).toDouble(); };
  r.type = text("Type");
  r.on = text("Status") == QLatin1String("true");
  // The key names depend on the kind of filter. A band filter for which the file holds just
  // "FPass" is not marked present by it, because that name is not asked for here.
  if (page.band) {
    r.pass1 = real("F1Pass");
    r.stop1 = real("F1Stop");
    r.pass2 = real("F2Pass");
    r.stop2 = real("F2Stop");
  } else {
    r.pass1 = real("FPass");
    r.stop1 = real("FStop");
  }
  r.rStop = real("RStop");
  r.rPass = real("RPass");
  r.autoOrder = text("AutoOrderStatus") == QLatin1String("true");
  // "12" gives 12, while "12.5" and an empty text give 0.
  r.order = text("Order").toInt(nullptr, 10);
  for (std::size_t i = 0; i < kTextFields.size(); ++i)
    r.texts[i] = text(kTextFields[i]);
  r.pixmap = text("Pixmap");
  return r;
}

// Text and kept value together, as the dialog's own fill leaves its summary labels.
void setLabel(QLabel* label, const QString& text, const char* property, const QVariant& raw,
              const char* kind) {
  // The value goes under the property name that labelNumber, labelPair or filterValue looks up, so
  // a later save takes the stored number and not the formatted text. A different name here would
  // silently send those readers back to parsing the label.
  label->setProperty(property, raw);
  label->setProperty("kind", QLatin1String(kind));
  label->setText(text);
}

// Puts one record into the widgets in the form filterValue reads back. The record must come from
// the same page, since page.band decides which of its edges are used.
void applyFilter(Dialog& d, const FilterPage& page, const FilterRecord& r) {
  if (page.band) {
    // The label pairs pass with pass and stop with stop, not the two edges of one side. With pass
    // edges 8 and 12, rawPair holds 8 and 12, and filterValue returns them as F1Pass and F2Pass.
    setLabel(page.fPass,
             QStringLiteral("FPass: ") + QVornaWidgets::shownNumber(r.pass1) + QLatin1Char('/') +
                 QVornaWidgets::shownNumber(r.pass2),
             "rawPair", QVariantList{r.pass1, r.pass2}, "numberPair");
    setLabel(page.fStop,
             QStringLiteral("FStop: ") + QVornaWidgets::shownNumber(r.stop1) + QLatin1Char('/') +
                 QVornaWidgets::shownNumber(r.stop2),
             "rawPair", QVariantList{r.stop1, r.stop2}, "numberPair");
  } else {
    // A single number uses "rawValue", the property labelNumber asks for; "rawPair" would not be
    // found there.
    setLabel(page.fPass, QStringLiteral("FPass: ") + QVornaWidgets::shownNumber(r.pass1),
             "rawValue", r.pass1, "number");
    setLabel(page.fStop, QStringLiteral("FStop: ") + QVornaWidgets::shownNumber(r.stop1),
             "rawValue", r.stop1, "number");
  }
  // The label says AStop and APass where the keys say RStop and RPass. The readers skip the text
  // before the colon, so the caption can differ from the key.
  setLabel(page.rStop, QStringLiteral("AStop: ") + QVornaWidgets::shownNumber(r.rStop), "rawValue",
           r.rStop, "number");
  setLabel(page.rPass, QStringLiteral("APass: ") + QVornaWidgets::shownNumber(r.rPass), "rawValue",
           r.rPass, "number");
  setLabel(page.autoOrder,
           QStringLiteral("AutoOrder: ") +
               (r.autoOrder ? QStringLiteral("yes") : QStringLiteral("no")),
           "rawValue", r.autoOrder, "bool");
  // Stored as a double so that it fits the "number" kind of the other labels. A double holds every
  // 32-bit integer exactly, so filterValue gets the same order back.
  setLabel(page.order, QStringLiteral("Order: ") + QString::number(r.order), "rawValue",
           double(r.order), "number");
  setLabel(page.type, QStringLiteral("Type: ") + r.type, "rawKey", r.type, "enum");
  for (std::size_t i = 0; i < kTextFields.size(); ++i) {
    // The property must change together with the text. lineText prefers the property, so one left
    // from an earlier fill would be saved in place of the text just read.
    page.texts[i]->setProperty("rawValue", r.texts[i]);
    page.texts[i]->setText(r.texts[i]);
  }
  // As the dialog's own fill does: switching a filter on here opens no design dialog.
  const bool filling = d.fillingControls;
  // The flag has to be up before setChecked, because the toggled signal is emitted from inside
  // that call when the state changes.
  d.fillingControls = true;
  page.group->setChecked(r.on);
  // Puts back the earlier value and not simply false, so a fill that is already running around
  // this call keeps its flag.
  d.fillingControls = filling;
  // The next save stores the image the file named.
  *page.pixmapPath = r.pixmap;
  // The path is kept even when no image can be loaded from it; QPixmap is then null. With an empty
  // path the graph is cleared, so it does not go on showing the previous filter's response.
  if (!r.pixmap.isEmpty())
    page.graph->setPixmap(QPixmap(r.pixmap));
  else
    page.graph->setImagePath(QString());
}

// A file's recent list replaces the dialog's when it names at least one file; the actions past
// its end are hidden.
void takeRecentList(const QSettings& s, const char* key, QStringList& list,
                    const std::array<QAction*, 5>& actions, const std::function<void()>& update) {
  // A missing key gives an empty list, and the dialog then keeps its own recent files.
  const QStringList read = s.value(QLatin1String(key)).toStringList();
  if (read.isEmpty())
    return;
  // The list is a reference to the dialog's own member. It has to be replaced before update runs,
  // since update is a call on the dialog without arguments and the list reaches it through that
  // member.
  list = read;
  update();
  // With three files, actions 0 to 2 are shown and 3 and 4 hidden. With more than five files all
  // the actions are shown and the rest of the list has none. Null actions are skipped.
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i])
      actions[i]->setVisible(qsizetype(i) < list.size());
}

// The setter is null because takeRecentList reads these lists. The pointer to member lets one
// function serve both the calculations and the designs.
DockKey recentRow(const char* key, QStringList Dialog::*list) {
  return {key,
          Kind::TextList,
          QStringList(),
          ReadWrite,
          [list](QVornaMain& w) { return QVariant(dialog(w).*list); },
          nullptr};
}

// The study-definition field each read row of "Calculator" shows (the filter rows carry the
// field's own name). A workspace read puts its values into the study definition as well: every
// opening of the dialog fills from it and every run takes it, so the workspace's set-up is the
// one shown, stored and used.
const char* studyKeyOf(const char* row) {
  // The names do not follow one pattern (CalcMult becomes CalcCalibration, CalcGradient becomes
  // CalcDerivative), so they are listed. A readable row added to calculatorKeys without an entry
  // here still sets its widget but never reaches the study definition.
  static const std::pair<const char*, const char*> keys[] = {
      {"DataInOpenedDataSets", "CALCULATE_DataInERPERFOpenedDataSets"},
      {"DataInDatasetsInBatch", "CALCULATE_DataInERPERFDatasetsInBatch"},
      {"DataInFilesInFolder", "CALCULATE_DataInERPERFFilesInFolder"},
      {"DataInSourceFolder", "CALCULATE_DataInERPERFSourceFolder"},
      {"CalcMult", "CALCULATE_CalcCalibration"},
      {"MultiplyFactor", "CALCULATE_CalibrateSlope"},
      {"CalcNorm", "CALCULATE_CalcNorm"},
      {"normalizeZTransform", "CALCULATE_NormalizeZTransform"},
      {"normalizeMinus1Plus1", "CALCULATE_NormalizeMinus1Plus1"},
      {"normalizeZeroOne", "CALCULATE_NormalizeZeroOne"},
      {"CalcSpatFilt", "CALCULATE_CalcSpatFilt"},
      {"SpatFiltSigma", "CALCULATE_SpatFiltSigma"},
      {"CalcGradient", "CALCULATE_CalcDerivative"},
      {"CalcGroups", "CALCULATE_CalcGroups"},
      {"sensorgroupAverage", "CALCULATE_SensorGroupsAverage"},
      {"sensorgroupGlobalPower", "CALCULATE_SensorGroupsGlobalPower"},
      {"sensorgroupRootMeanSquare", "CALCULATE_SensorGroupsRootMeanSquare"},
      {"CalcIntervals", "CALCULATE_CalcIntervals"},
      {"intervalValueAverage", "CALCULATE_IntervalsValueAverage"},
      {"intervalValueMaximum", "CALCULATE_IntervalsValueMaximum"},
      {"intervalValueMinimum", "CALCULATE_IntervalsValueMinimum"},
      {"intervalValueFirst", "CALCULATE_IntervalsValueFirst"},
      {"saveToText", "CALCULATE_DataOutSelectedValuesSaveToText"},
      {"openInEditor", "CALCULATE_DataOutSelectedValuesOpenFileInEditor"},
      {"textFile", "CALCULATE_DataOutSelectedValuesTextFile"},
      {"overwriteFiles", "CALCULATE_DataOutSingleFileOperationsOverwriteFiles"},
      {"saveRenamedCopies", "CALCULATE_DataOutSingleFileOperationRenamedCopies"},
      {"saveRenamedFind", "CALCULATE_DataOutSingleFileOperationSaveRenamedFind"},
      {"saveRenamedReplaceWith", "CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith"},
      {"saveToDifferentFolderFormat", "CALCULATE_DataOutSingleFileOperationSaveToDifferentFolder"},
      {"saveToDifferentFolder", "CALCULATE_DataOutSingleFileOperationSaveToDifferentFolderFolder"},
      {"saveToDifferentFormat", "CALCULATE_DataOutSingleFileOperationSaveToDifferentFolderFormat"},
      {"saveToFactorialDesign", "CALCULATE_DataOutSelectedValuesSaveToFactorialDesign"},
  };
  // Compares the characters, not the pointers, because the row names are separate literals in
  // another table.
  for (const auto& [name, key] : keys)
    if (qstrcmp(name, row) == 0)
      return key;
  return nullptr;
}

// True when the study definition held another value.
bool takeIntoStudy(QVornaMain& w, const char* key, const QVariant& value) {
  // Without a document, or with a null key as studyKeyOf returns for an unlisted row, nothing is
  // stored and no change is reported.
  QVornaMainWindow::QVornaDoc* doc = dialog(w).links.doc;
  if (!doc || !key)
    return false;
  const QVornaData::QVornaDefFieldEntry* entry =
      QVornaData::findFieldEntry(QStringLiteral("CALCULATE"), QLatin1String(key));
  // A name the field table does not know is passed over, so the remaining fields are still taken.
  if (!entry)
    return false;
  // Both sides of the comparison come from the getter. A value handed over as text is thus
  // compared in the form the field gives back, and a mere difference in type does not count as a
  // change.
  const QVariant before = entry->getter(&doc->studyDefinition);
  entry->setter(&doc->studyDefinition, value);
  return entry->getter(&doc->studyDefinition) != before;
}

// The study definition the workspace's values go into is the study file's: the window's reset
// emptied it, and only an opened data file reads it again. Read here when none did, so that the
// values are not taken into a definition without a file.
void readTheStudyFirst(QVornaMain& w) {
  // Has to run before the first takeIntoStudy: reading the study afterwards would replace the
  // values just taken. A definition that already has a file path is left alone, and a blank study
  // folder means there is nothing to read.
  QVornaMainWindow::QVornaDoc* doc = dialog(w).links.doc;
  if (doc && doc->studyDefinition.filePath.isEmpty() && !w.studyFolder.trimmed().isEmpty())
    w.ReadDef(QString(), false, false);
}

// The values taken go into the study file as well: every entry that reads the file again
// (Tools > Value export, the first data file opened) then finds the workspace's set-up, and the
// store keeps it. A workspace whose set-up the study holds already writes nothing.
void storeTheStudy(QVornaMain& w) {
  // Without a file path there is nowhere to save, and the values stay in the definition in memory.
  QVornaMainWindow::QVornaDoc* doc = dialog(w).links.doc;
  if (doc && !doc->studyDefinition.filePath.isEmpty())
    doc->studyDefinition.saveAll(nullptr, doc->studyDefinition.filePath);
}

} // namespace calculator

} // namespace

const std::vector<DockKey>& calculatorKeys() {
  using namespace calculator;
  // Built on the first call and then shared. The order counts for reading: setters run from top to
  // bottom, and readCalculatorGroups handles the filters right after the row named
  // "normalizeZeroOne". Renaming or removing that row would leave the filters unread.
  static const std::vector<DockKey> table = {
      recentRow("RecentCalculations", &Dialog::recentCalculations),
      buttonRow("DataInOpenedDataSets", true, VORNA_CALC(DATAIN_openedDataSetsRadio)),
      buttonRow("DataInDatasetsInBatch", false, VORNA_CALC(DATAIN_datasetsInBatchRadio)),
      buttonRow("DataInFilesInFolder", false, VORNA_CALC(DATAIN_filesInFolderRadio)),
      textRow("DataInSourceFolder", QString(), VORNA_CALC(DATAIN_filesInFolderEdit)),
      groupRow("CalcMult", false, VORNA_CALC(calibrateGroup)),
      {"MultiplyFactor", Kind::Double, 1.0, ReadWrite,
       [](QVornaMain& w) { return QVariant(dialog(w).calibrateSlopeEdit->text().toDouble()); },
       [](QVornaMain& w, const QVariant& v) {
         // The edit gets six significant digits, so 1.23456789 is shown as 1.23457. The getter
         // parses the edit, so this shown number is also the one taken into the study and written
         // by the next save.
         dialog(w).calibrateSlopeEdit->setText(number(v.toDouble()));
       }},
      groupRow("CalcNorm", false, VORNA_CALC(normalizeGroup)),
      buttonRow("normalizeZTransform", true, VORNA_CALC(normalizeZTransformRadio)),
      buttonRow("normalizeMinus1Plus1", false, VORNA_CALC(normalizeMinus1Plus1Radio)),
      buttonRow("normalizeZeroOne", false, VORNA_CALC(normalizeZeroOneRadio)),
      // The filters follow here (calculatorFilterKeys); these three are written only.
      writeOnly(groupRow("CalcLowPass", false, VORNA_CALC(CALCULATE_LowPassGroup))),
      writeOnly(groupRow("CalcHighPass", false, VORNA_CALC(CALCULATE_HighPassGroup))),
      writeOnly(groupRow("CalcStopband", false, VORNA_CALC(CALCULATE_StopbandGroup))),
      groupRow("CalcSpatFilt", false, VORNA_CALC(SpatFiltGroup)),
      doubleSpinRow("SpatFiltSigma", 0.0, VORNA_CALC(SpatFiltSigmaSpin)),
      groupRow("CalcGradient", false, VORNA_CALC(gradientGroup)),
      groupRow("CalcGroups", false, VORNA_CALC(sensorgroupGroup)),
      buttonRow("sensorgroupAverage", true, VORNA_CALC(sensorgroupAverageRadio)),
      buttonRow("sensorgroupGlobalPower", false, VORNA_CALC(sensorgroupGlobalPowerRadio)),
      buttonRow("sensorgroupRootMeanSquare", false, VORNA_CALC(sensorgroupRootMeanSquareRadio)),
      groupRow("CalcIntervals", false, VORNA_CALC(intervalGroup)),
      buttonRow("intervalValueAverage", true, VORNA_CALC(intervalValueAverageRadio)),
      buttonRow("intervalValueMaximum", false, VORNA_CALC(intervalValueMaximumRadio)),
      buttonRow("intervalValueMinimum", false, VORNA_CALC(intervalValueMinimumRadio)),
      buttonRow("intervalValueFirst", false, VORNA_CALC(intervalValueFirstRadio)),
      buttonRow("saveToText", true, VORNA_CALC(DATAOUT_SelectedValueExportSaveToTextRadio)),
      buttonRow("openInEditor", true, VORNA_CALC(DATAOUT_SelectedValueExportOpenFileInEditorCheck)),
      textRow("textFile", QString(), VORNA_CALC(DATAOUT_SelectedValueExportTextFileEdit)),
      buttonRow("overwriteFiles", false,
                VORNA_CALC(DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio)),
      buttonRow("saveRenamedCopies", false,
                VORNA_CALC(DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio)),
      textRow("saveRenamedFind", QString(), VORNA_CALC(DATAOUT_SingleDatasetsOperationsFindEdit)),
      textRow("saveRenamedReplaceWith", QString(),
              VORNA_CALC(DATAOUT_SingleDatasetsOperationsReplaceWithEdit)),
      buttonRow("saveToDifferentFolderFormat", false,
                VORNA_CALC(DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio)),
      textRow("saveToDifferentFolder", QString(),
              VORNA_CALC(DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit)),
      comboTextRow("saveToDifferentFormat", "DRIMS",
                   VORNA_CALC(DATAOUT_SingleDatasetsOperationsSaveToDifferentFormatCombo)),
      buttonRow("saveToFactorialDesign", false,
                VORNA_CALC(DATAOUT_SelectedValueExportSaveToFactorialDesignRadio)),
  };
  return table;
}

const std::vector<DockKey>& calculatorFilterKeys() {
  using namespace calculator;
  // These rows have getters but no setters: the writer uses them directly, while reading goes
  // through readFilter and applyFilter, which need all the fields of a filter together.
  static const std::vector<DockKey> table = [] {
    std::vector<DockKey> rows;
    // The order must equal that of filterPages, because the getter hands the position to
    // filterValue as its index. The bool is the page's band flag and decides which edge names are
    // listed.
    const std::array<std::pair<const char*, bool>, 4> filters = {
        {{"CALCULATE_FilterLowPass", false},
         {"CALCULATE_FilterHighPass", false},
         {"CALCULATE_FilterStopBand", true},
         {"CALCULATE_FilterPassBand", true}}};
    // The key names live as long as the table.
    static std::vector<QByteArray> names;
    // Room for the exact total: 14 names for each of the two single-edge filters and 16 for each
    // of the two band filters, 28 + 32 = 60.
    names.reserve(60);
    for (int f = 0; f < int(filters.size()); ++f)
      for (const QString& field : filterFields(filters[std::size_t(f)].second)) {
        // The prefix and the field are joined here, for instance into
        // "CALCULATE_FilterStopBandF1Pass". The row holds just a char pointer into this array, so
        // the name must not be altered or removed later.
        names.push_back((QLatin1String(filters[std::size_t(f)].first) + field).toLatin1());
        // f and field are captured by value because the getter runs long after the loop has ended.
        rows.push_back({names.back().constData(), Kind::Text, QString(), ReadWrite,
                        [f, field](QVornaMain& w) { return filterValue(w, f, field); }, nullptr});
      }
    return rows;
  }();
  return table;
}

const std::vector<DockKey>& factorialDesignKeys() {
  using namespace calculator;
  static const std::vector<DockKey> table = [] {
    std::vector<DockKey> rows = {
        recentRow("RecentDesigns", &Dialog::recentFactorialDesigns),
        buttonRow("AllSensorsAndTimePointsStatus", false, VORNA_CALC(AllSensorsAndTimePointRadio)),
        buttonRow("SelectedSensorsAndTimePointsStatus", false,
                  VORNA_CALC(SelectedSensorsAndTimePointsRadio)),
        spinRow("NSubjects", 0, VORNA_CALC(NSubjectsSpin)),
        // Exactly this text chooses Rserve; anything else the program's own back end.
        {"StatisticsBackend", Kind::Text, QStringLiteral("embeddedR"), ReadWrite,
         [](QVornaMain& w) {
           // A save writes one of these two words. The default "embeddedR" is neither, so a
           // workspace without the key selects the program's own back end through the else branch
           // of the setter.
           return QVariant(dialog(w).rserveBackendRadio->isChecked() ? QStringLiteral("RviaRserve")
                                                                     : QStringLiteral("VORNA"));
         },
         [](QVornaMain& w, const QVariant& v) {
           // Each branch checks the wanted button instead of unchecking the other one: Qt ignores
           // setChecked(false) on the checked button of an exclusive group.
           if (v.toString() == QLatin1String("RviaRserve"))
             dialog(w).rserveBackendRadio->setChecked(true);
           else
             dialog(w).vornaBackendRadio->setChecked(true);
         }},
        spinRow("NSensorGroups", 0, VORNA_CALC(SensorGroupsNCellsSpin)),
        wordsRow("SensorGroupLabels", VORNA_CALC(SensorGroupsLabelsEdit)),
        spinRow("NANOVAIntervals", 0, VORNA_CALC(IntevalsNCellsSpin)),
        wordsRow("IntervalLabels", VORNA_CALC(IntevalsLabelsEdit)),
    };
    // The four custom within factors and the three between factors, factor by factor.
    static const char* const within[] = {"First", "Second", "Third", "Fourth"};
    // Holds 4 × 4 names for the within factors and 3 × 5 for the between factors, 31 in all, so
    // the reserved 40 are enough.
    static std::vector<QByteArray> names;
    names.reserve(40);
    // Joins the factor word and the field, "First" and "CustomWithinName" becoming
    // "FirstCustomWithinName", and returns a pointer that stays valid because the array behind it
    // is static.
    const auto name = [](const char* factor, const char* field) {
      names.push_back(QByteArray(factor) + field);
      return names.back().constData();
    };
    for (int i = 0; i < 4; ++i) {
      // Asks the dialog for the controls at each use and captures just the index, for the same
      // reason as VORNA_CALC: the table outlives any one lookup.
      const auto controls = [i](QVornaMain& w) {
        return dialog(w).withinFactorControls()[std::size_t(i)];
      };
      rows.push_back(buttonRow(name(within[i], "CustomWithinStatus"), false,
                               [controls](QVornaMain& w) { return controls(w).check; }));
      rows.push_back(textRow(name(within[i], "CustomWithinName"), QString(),
                             [controls](QVornaMain& w) { return controls(w).name; }));
      rows.push_back(spinRow(name(within[i], "CustomWithinNCells"), 0,
                             [controls](QVornaMain& w) { return controls(w).cells; }));
      rows.push_back(wordsRow(name(within[i], "CustomWithinCellLabels"),
                              [controls](QVornaMain& w) { return controls(w).labels; }));
    }
    // Uses the first three words of the same list, so the keys run from "FirstBetweenStatus" to
    // "ThirdBetweenGroupVector" and "Fourth" is not used.
    for (int i = 0; i < 3; ++i) {
      const auto controls = [i](QVornaMain& w) {
        return dialog(w).betweenFactorControls()[std::size_t(i)];
      };
      rows.push_back(buttonRow(name(within[i], "BetweenStatus"), false,
                               [controls](QVornaMain& w) { return controls(w).check; }));
      rows.push_back(textRow(name(within[i], "BetweenName"), QString(),
                             [controls](QVornaMain& w) { return controls(w).name; }));
      rows.push_back(spinRow(name(within[i], "BetweenNCells"), 0,
                             [controls](QVornaMain& w) { return controls(w).groups; }));
      rows.push_back(wordsRow(name(within[i], "BetweenGroupNames"),
                              [controls](QVornaMain& w) { return controls(w).groupNames; }));
      // The between factors have this fifth key, a list of numbers, which the within factors lack.
      rows.push_back(numbersRow(name(within[i], "BetweenGroupVector"),
                                [controls](QVornaMain& w) { return controls(w).groupVector; }));
    }
    // Kept apart so that these rows can be appended after the factor rows the loops generate; the
    // table then has the order design, factors, tests.
    const std::vector<DockKey> tests = {
        groupRow("CalculatePermutationsStatus", false, VORNA_CALC(calcPermutationTestCheck)),
        spinRow("NPermutations", 1000, VORNA_CALC(NPermSpin)),
        spinRow("PermutationStartIndex", 1, VORNA_CALC(PermStartIndexSpin)),
        buttonRow("SavePermutationCellAverages", false, VORNA_CALC(savePermutationCellAverages)),
        buttonRow("SavePermutationPFile", false, VORNA_CALC(savePermutationPFiles)),
        // The permutation type: the radio button checked is the one written true (a workspace
        // without them comes back to the form's "permute subjects and conditions").
        buttonRow("PermuteSubjectsAndConditionsStatus", true,
                  VORNA_CALC(permuteSubjectsAndConditionsCheck)),
        buttonRow("PermuteOnlyConditionsStatus", false, VORNA_CALC(permuteOnlyConditionsCheck)),
        spinRow("ClusterMinTemporalLag", 5, VORNA_CALC(minLagSpin)),
        spinRow("ClusterMinNeighbours", 5, VORNA_CALC(minNeighboursSpin)),
        groupRow("roiStatus", false, VORNA_CALC(ROIGroup)),
        groupRow("roiSubselectLeftRight", false, VORNA_CALC(roiLeftRightGroup)),
        buttonRow("roiSubselectLeft", false, VORNA_CALC(roiLeftRadio)),
        buttonRow("roiSubselectRight", false, VORNA_CALC(roiRightRadio)),
        groupRow("roiSubselectFrontBack", false, VORNA_CALC(roiFrontBackGroup)),
        buttonRow("roiSubselectFront", false, VORNA_CALC(roiFrontRadio)),
        buttonRow("roiSubselectBack", false, VORNA_CALC(roiBackRadio)),
        groupRow("roiMaxPolarAngleStatus", false, VORNA_CALC(roiMaxPolarAngleGroup)),
        // Whole degrees in the file, truncated toward zero.
        {"roiMaxPolarAngle", Kind::Int, 180, ReadWrite,
         [](QVornaMain& w) {
           // 179.9 is stored as 179 and -0.5 as 0. A value that is not finite is stored as 0,
           // since it has no int form.
           const double angle = dialog(w).roiMaxPolarAngleSpin->value();
           return QVariant(std::isfinite(angle) ? int(std::trunc(angle)) : 0);
         },
         [](QVornaMain& w, const QVariant& v) {
           dialog(w).roiMaxPolarAngleSpin->setValue(double(v.toInt()));
         }},
        groupRow("ioiStatus", false, VORNA_CALC(IOIGroup)),
        buttonRow("customIOIStatus", false, VORNA_CALC(ioiCustomRadio)),
        buttonRow("dockingIntervalsIOIStatus", false, VORNA_CALC(ioiUseDockingIntervalsRadio)),
        doubleSpinRow("ioiStartTime", 0.0, VORNA_CALC(ioiStartSpin)),
        doubleSpinRow("ioiEndTime", 100.0, VORNA_CALC(ioiEndSpin)),
        doubleSpinRow("alpha1", 0.05, VORNA_CALC(alpha1Spin)),
        doubleSpinRow("alpha2", 0.05, VORNA_CALC(alpha2Spin)),
        doubleSpinRow("maxDistNeighbours", 0.068, VORNA_CALC(maxDistNeighboursSpin)),
        textRow("clusterEffectFile", QString(), VORNA_CALC(clusterFileEdit)),
        buttonRow("negativeStatsStatus", false, VORNA_CALC(negativeStatsRadio)),
        buttonRow("positiveStatsStatus", false, VORNA_CALC(positiveStatsRadio)),
    };
    // Copies the rows. Their keys are string literals, so the pointers stay valid after the local
    // vector is gone.
    rows.insert(rows.end(), tests.begin(), tests.end());
    return rows;
  }();
  return table;
}

#undef VORNA_CALC

void readCalculatorGroups(QVornaMain& w, QSettings& s) {
  using namespace calculator;
  // Without a dialog neither group is read, and the study definition and its file stay untouched.
  // The getters and setters below would dereference the null pointer.
  if (!w.calculateDialog)
    return;
  Dialog& d = dialog(w);

  // The rows, the recent list and readFilter all use keys relative to this group, so it stays open
  // until the last of them is done.
  s.beginGroup(QStringLiteral("Calculator"));
  // Holds the filter values until the study definition has been read and can take them. Filters
  // for which the file has no key add nothing, so the study keeps its own values for those.
  std::vector<std::pair<const char*, QVariant>> filtersTaken;
  takeRecentList(s, "RecentCalculations", d.recentCalculations, d.recentCalculationActions,
                 [&d] { d.updateRecentCalculationActions(); });
  for (const DockKey& row : calculatorKeys()) {
    // Skips the write-only rows by their direction and the recent list by its null setter. A
    // missing key gives the row's default, so a plain row is reset, unlike a filter without keys.
    if ((row.direction & Read) && row.set)
      row.set(w, readValue(s, QLatin1String(row.key), row.kind, row.defaultValue));
    // The rest of the loop body runs for this one row. The filters are thus applied after the
    // normalisation rows and before "CalcSpatFilt".
    if (qstrcmp(row.key, "normalizeZeroOne") != 0)
      continue;
    // Every filter's keys first, then the widgets filter by filter; a filter the file names
    // no key of (an older file) stays as it is.
    const std::array<FilterPage, 4> pages = filterPages(d);
    // Same index as pages; the loops below rely on that pairing.
    std::array<FilterRecord, 4> records;
    for (std::size_t f = 0; f < pages.size(); ++f)
      records[f] = readFilter(s, pages[f]);
    for (std::size_t f = 0; f < pages.size(); ++f)
      if (records[f].present)
        applyFilter(d, pages[f], records[f]);
    d.updateSummaryLabels();
    // The values come from the getters, after the widgets were updated, so the study gets what a
    // save would write. Each row is matched to its page by prefix, and no prefix is the start of
    // another, so a row is taken at most once.
    for (const DockKey& filterRow : calculatorFilterKeys())
      for (std::size_t f = 0; f < pages.size(); ++f)
        if (records[f].present &&
            QLatin1String(filterRow.key).startsWith(QLatin1String(pages[f].keyPrefix)))
          filtersTaken.emplace_back(filterRow.key, filterRow.get(w));
  }
  // Comes after the dialog is filled and before the first value is taken, so the study file's own
  // values are in place to compare with and to be overwritten.
  readTheStudyFirst(w);
  bool changed = false;
  // takeIntoStudy stands left of the ||. The other way round, short-circuiting would skip the call
  // once changed is true, and the later values would not be stored.
  for (const auto& [key, value] : filtersTaken)
    changed = takeIntoStudy(w, key, value) || changed;
  // A second pass, after all setters have run. A radio button set early can be switched off by a
  // later one in its group, so reading each getter right after its setter could take a state that
  // does not last.
  for (const DockKey& row : calculatorKeys())
    if ((row.direction & Read) && row.set)
      changed = takeIntoStudy(w, studyKeyOf(row.key), row.get(w)) || changed;
  if (changed)
    storeTheStudy(w);
  // Must close before the next beginGroup, because QSettings nests groups: "FactorialDesign" would
  // otherwise be looked up as "Calculator/FactorialDesign".
  s.endGroup();

  s.beginGroup(QStringLiteral("FactorialDesign"));
  takeRecentList(s, "RecentDesigns", d.recentFactorialDesigns, d.recentFactorialDesignActions,
                 [&d] { d.updateRecentFactorialDesignActions(); });
  // Sets the dialog's controls alone. Unlike the "Calculator" rows, these are not passed to
  // takeIntoStudy; the design is handed on by the call after endGroup.
  readKeys(s, factorialDesignKeys(), w);
  s.endGroup();
  // The design shown is the one the next opening fills from and a run takes: the study's.
  d.takeWorkspaceDesign(s.fileName());
}

void writeCalculatorGroups(QVornaMain& w, QSettings& s) {
  // Without a dialog neither group is written, and keys already in the settings stay as they are.
  if (!w.calculateDialog)
    return;
  s.beginGroup(QStringLiteral("Calculator"));
  // The three filter switches marked as write-only are saved with this table as well, from the
  // same group boxes as the "Status" keys in the next call.
  writeKeys(s, calculatorKeys(), w);
  writeKeys(s, calculatorFilterKeys(), w);
  s.endGroup();
  // A dialog on screen shows the design the user works on; a hidden one may still show an
  // earlier opening's (its Cancel puts that back) or none yet: the workspace keeps the study's,
  // the one the last run used or stored since.
  if (!w.calculateDialog->isVisible() && QFileInfo(w.calculateDialog->studyDesignFile()).isFile())
    w.calculateDialog->loadStudyDesign();
  // Has to come after the design may have been loaded above, because the rows take their values
  // from the dialog's controls at the moment of writing.
  s.beginGroup(QStringLiteral("FactorialDesign"));
  writeKeys(s, factorialDesignKeys(), w);
  s.endGroup();
}

} // namespace QVornaMainWindow::Workspace

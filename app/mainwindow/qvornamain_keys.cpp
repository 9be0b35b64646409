// The main window's keyed access to the check state of its actions and the typed queries of the
// four exclusive choices (analysis type, data format, sensor format, data type).
#include "mainwindow/actionkeys.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/names.h"

namespace QVornaMainWindow {

namespace {

// Keys of the typed queries, in value order.
constexpr const char* kAnalysisKeys[] = {
    "AnalysisTypeECG",         "AnalysisTypeEDA",      "AnalysisTypeStartle",
    "AnalysisTypeEMG",         "AnalysisTypeMARKER",   "AnalysisTypeERPERF",
    "AnalysisTypeICG",         "AnalysisTypeRESP",     "AnalysisTypeRESPCALIB",
    "AnalysisTypePULSE",       "AnalysisTypeBP",       "AnalysisTypeCO2",
    "AnalysisTypeACCEL",       "AnalysisTypeSPECTRAL", "AnalysisTypeCROSSSPECTRAL",
    "AnalysisTypeWAVELET",     "AnalysisTypeVIEWRAW",  "AnalysisTypeVIEWEPOCH",
    "AnalysisTypeVIEWAVERAGE", "AnalysisTypeVIEWSQL",  "AnalysisTypeVIEWWAVELET"};
// A key's position is the value that currentDataFormat returns and setDataFormat takes:
// DataformatEGI is 0, DataformatBDF is 3. A key inserted before the end would renumber those
// behind it.
constexpr const char* kDataFormatKeys[] = {"DataformatEGI", "DataformatACQ", "DataformatVIV",
                                           "DataformatBDF", "DataformatCNT", "DataformatDRIMS",
                                           "DataformatTXT", "DataformatVPD", "DataformatGTEC"};
// The data-type test order with each key's code.
constexpr std::pair<const char*, int> kDataTypeOrder[] = {
    {"DataTypeScalpPotential", 0}, {"DataTypeMagneticField", 1}, {"DataTypeSouceStrength", 3},
    {"DataTypeLaplaction", 2},     {"DataTypeStatsP", 5},        {"DataTypeStatsF", 4}};

} // namespace

// An unknown key and an action that does not exist both read as unchecked, so a caller cannot tell
// them from an action that is switched off.
bool QVornaMain::isActionChecked(const QString& key) const {
  const ActionKey* row = findActionKey(key);
  if (!row) {
    // Workspace files pass keys too: an unknown one must not end the program.
    qCCritical(logCategory) << "Unknown action requested!" << key;
    return false;
  }
  // The table row holds a pointer to a member of the window, so the same row yields the action of
  // whichever window asks.
  const QAction* action = this->*(row->action);
  return action && action->isChecked();
}

void QVornaMain::setActionCheck(const QString& key, bool checked, bool trigger) {
  // A key of blanks alone counts as empty too; any other key is looked up as given, without
  // trimming.
  if (key.trimmed().isEmpty()) {
    qCCritical(logCategory) << "setActionCheck called with empty action string!";
    return;
  }
  const ActionKey* row = findActionKey(key);
  if (!row) {
    qCCritical(logCategory) << "Unknown action requested!" << key;
    return;
  }
  QAction* action = this->*(row->action);
  if (!action)
    return;
  // setChecked does not emit triggered, so slots that hang on that signal stay quiet here; the
  // switch below supplies what the row asks for.
  action->setChecked(checked);
  if (!trigger)
    return;
  switch (row->followUp) {
  case ActionFollowUp::None:
    break;
  case ActionFollowUp::TriggerWhenChecked:
    if (checked)
      action->trigger();
    break;
  case ActionFollowUp::Trigger:
    action->trigger();
    break;
  // The slot is called directly instead of through trigger(), which does nothing on a disabled
  // action.
  case ActionFollowUp::AnalysisType:
    runAnalysisTypeSlot(row->value);
    break;
  case ActionFollowUp::DataFormat:
    if (dataFormatToolButton)
      dataFormatToolButton->setDefaultAction(this->*(row->twin));
    action->setChecked(true);
    break;
  }
}

// An override wins over the checked actions, and both the result and *out then carry it. Callers
// that need just the result can leave out null.
int QVornaMain::currentAnalysisType(int* out) const {
  if (analysisTypeOverridden) {
    if (out)
      *out = overrideAnalysisType;
    return overrideAnalysisType;
  }
  // The scan runs upwards and stops at the first checked key, so the lowest value wins if several
  // were checked.
  for (int value = 0; value < static_cast<int>(std::size(kAnalysisKeys)); ++value)
    if (isActionChecked(QLatin1String(kAnalysisKeys[value]))) {
      if (out)
        *out = value;
      return value;
    }
  if (out)
    *out = -1;
  return QVorna::UnknownAnalysis;
}

int QVornaMain::currentDataFormat(int* out) const {
  for (int value = 0; value < static_cast<int>(std::size(kDataFormatKeys)); ++value)
    if (isActionChecked(QLatin1String(kDataFormatKeys[value]))) {
      if (out)
        *out = value;
      return value;
    }
  if (out)
    *out = -1;
  return QVorna::UnknownDataFormat;
}

// With neither action checked the answer is 1, the same as for SensorformatDefault, and the log
// tells the two cases apart.
int QVornaMain::currentSensorFormat() const {
  if (isActionChecked(QStringLiteral("SensorformatIndividual")))
    return 0;
  if (isActionChecked(QStringLiteral("SensorformatDefault")))
    return 1;
  qCCritical(logCategory) << "Unknown sensor format!";
  return 1;
}

// The code comes from the pair and not from the position: DataTypeSouceStrength is tested third
// and gives 3, DataTypeLaplaction fourth and gives 2. With nothing checked the result is 0, the
// code of DataTypeScalpPotential.
int QVornaMain::currentDataType() const {
  for (const auto& [key, code] : kDataTypeOrder)
    if (isActionChecked(QLatin1String(key)))
      return code;
  qCCritical(logCategory) << "Unknown data type!";
  return 0;
}

// Takes 0 to 20, the positions of the 21 keys; any other value is dropped without a log entry.
void QVornaMain::setAnalysisType(int analysis, bool trigger) {
  if (analysis < 0 || analysis >= static_cast<int>(std::size(kAnalysisKeys)))
    return;
  setActionCheck(QLatin1String(kAnalysisKeys[analysis]), true, trigger);
}

// Takes 0 to 8, one for each of the nine format keys, and ignores the rest before the array is
// indexed.
void QVornaMain::setDataFormat(int format, bool trigger) {
  if (format < 0 || format >= static_cast<int>(std::size(kDataFormatKeys)))
    return;
  setActionCheck(QLatin1String(kDataFormatKeys[format]), true, trigger);
}

} // namespace QVornaMainWindow

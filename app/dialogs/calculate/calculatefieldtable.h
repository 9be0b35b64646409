#pragma once
// Which study-definition field of the group "CALCULATE" belongs to which control of the calculate
// dialog, of which kind the control is, and when the fill reads it and the store writes it. The
// dialog's fill and store are driven by this one table.

#include <QtCore/QString>

#include <vector>

class QWidget;

namespace QVornaDialogs {

class QVornaCalculateDialog;

enum class CalcFieldKind {
  Check,      // radio button or check box: its checked state
  Group,      // checkable group box: its checked state
  PathEdit,   // line edit: "INVALID" shows empty, the text is stored as typed
  CleanPath,  // as PathEdit, the text stored as a cleaned path
  NumberEdit, // line edit holding a double ('g', 6 digits)
  PlainEdit,  // line edit: the text both ways, "INVALID" included
  DoubleSpin,
  TextCombo,     // the item showing the stored text exactly; the current text back
  MarkerTag,     // TextCombo refilled from the interval tags first, for database data only
  DataSetList,   // list of the loaded data sets' names; no field
  NonZeroSpin,   // spin box; stored as a flag: true when it is not 0 (store only)
  LabelText,     // summary label: prefix and text, the text kept as "rawKey"
  LabelNumber,   // summary label: prefix and a double, kept as "rawValue"
  LabelPair,     // summary label: prefix and two doubles "a/b" (key, secondKey), kept as "rawPair"
  LabelYesNo,    // summary label: prefix and "yes"/"no", kept as "rawValue"
  LabelInteger,  // summary label: prefix and an integer, kept as "rawValue"
  ResponseImage, // response-image label and the kind's response-image member
};

// Which fills read a field: every fill that reads (value export, the statistics types, average
// and difference), the full fill only, or every fill that reads after the numbered rows (the
// averages', differences' and normalizing scope's choices, which the run reads alone).
enum class CalcFillGroup { AB, B, AfterRows };

// Whether the store writes the field before the sensor-group question (kept in memory when the
// question is cancelled), after it, or not at all.
enum class CalcStoreStep { None, BeforeQuestion, AfterQuestion };

struct CalcField {
  int row;             // place in the fill order (1 to 60; the filter fields are 41); 0: after them
  const char* key;     // field of the group "CALCULATE"; null for the data-set list
  const char* control; // the control's object name
  QWidget* (*widget)(QVornaCalculateDialog&);
  CalcFieldKind kind;
  CalcFillGroup group;
  CalcStoreStep store;
  const char* prefix = nullptr;                    // summary labels: the text before the value
  const char* secondKey = nullptr;                 // LabelPair: the field of the upper edge
  QString QVornaCalculateDialog::*image = nullptr; // ResponseImage: the kept path
};

// In fill order; the store walks it in the same order within each of its two steps.
const std::vector<CalcField>& calculateFieldTable();

} // namespace QVornaDialogs

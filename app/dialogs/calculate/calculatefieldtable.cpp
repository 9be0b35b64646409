// The calculate dialog's field table. Every key is also a member of the study definition; the
// macros refuse to compile a key that names none.
#include "dialogs/calculate/calculatefieldtable.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "study/qvornadef.h"

namespace QVornaDialogs {

namespace {

// Yields the key's name as text. The left side of the comma only takes the size of a pointer to
// the member, which is never evaluated: it needs no study object and costs nothing at run time,
// but the compiler must find the member. The cast to void keeps the discarded value from raising a
// warning, and the outer parentheses keep the comma from splitting one initializer into two.
// Renaming a member of QVornaDef therefore stops the build here until the table follows.
#define VORNA_CALC_KEY(key) ((void)sizeof(&QVornaData::QVornaDef::key), #key)
// Gives a way to reach the control instead of the control itself. The lambda captures nothing, so
// one table serves whichever dialog is passed in, and the pointer is read at the moment of the
// call, not when the table is built. A control the dialog has not created by then comes back as
// whatever its member holds. The member's type must convert to QWidget*, so the dialog's header
// has to make the widget classes known as such.
#define VORNA_CALC_WIDGET(control) [](QVornaCalculateDialog& d) -> QWidget* { return d.control; }
// The general entry. The control is given once and used twice, as text and as accessor, so the two
// cannot drift apart. Kind, fill and store are written bare and get their enum scope here. Row 14
// becomes {14, "CALCULATE_CalibrateSlope", "calibrateSlopeEdit", its accessor,
// CalcFieldKind::NumberEdit, CalcFillGroup::B, CalcStoreStep::BeforeQuestion}. The values are
// matched by position, so reordering the members of CalcField means reordering them here, in the
// label and pair macros, in the response image entry and in row 9. The members behind the store
// step keep their defaults.
#define VORNA_CALC_FIELD(row, key, control, kind, fill, store)                                     \
  CalcField {                                                                                      \
    row, VORNA_CALC_KEY(key), #control, VORNA_CALC_WIDGET(control), CalcFieldKind::kind,           \
        CalcFillGroup::fill, CalcStoreStep::store                                                  \
  }
// An entry for a filter value shown in a label, with the fixed text that stands before the value.
// Row, fill group and store step are constant because the filters' entries all belong to row 41.
// The prefix need not resemble the key: "AStop: " goes with the RStop key and "APass: " with
// RPass, so a search for the visible text does not lead to the study's member.
#define VORNA_CALC_LABEL(key, control, kind, prefix)                                               \
  CalcField {                                                                                      \
    41, VORNA_CALC_KEY(key), #control, VORNA_CALC_WIDGET(control), CalcFieldKind::kind,            \
        CalcFillGroup::B, CalcStoreStep::BeforeQuestion, prefix                                    \
  }
// One label that stands for two members of the study, hence the second key after the prefix; it
// passes the same compile-time check as the first. For the stop band,
// CALCULATE_FilterStopBandF1Pass and CALCULATE_FilterStopBandF2Pass share the label
// CALCULATE_StopBandFPass behind "FPass: ". The first key is the lower edge and the second the
// upper one, so swapping the arguments would still compile but exchange the edges. Code that goes
// through the entries by their first key alone misses the upper edges.
#define VORNA_CALC_PAIR(key, secondKey, control, prefix)                                           \
  CalcField {                                                                                      \
    41, VORNA_CALC_KEY(key), #control, VORNA_CALC_WIDGET(control), CalcFieldKind::LabelPair,       \
        CalcFillGroup::B, CalcStoreStep::BeforeQuestion, prefix, VORNA_CALC_KEY(secondKey)         \
  }
// For the filter controls that carry no prefix: the coefficient and type edits and the group box
// with the filter's on/off state. It passes through the general entry, so their prefix and second
// key keep the defaults. Together with the label, pair and image entries it gives each filter 14
// entries: 2 for the edges and 12 from the shared part, whichever edge form is used.
#define VORNA_CALC_FILTER_FIELD(key, control, kind)                                                \
  VORNA_CALC_FIELD(41, key, control, kind, B, BeforeQuestion)

// The part of a filter kind that both edge forms share, in fill order.
#define VORNA_CALC_FILTER_REST(Key, Control, GroupBox, member)                                     \
  VORNA_CALC_LABEL(CALCULATE_Filter##Key##RStop, CALCULATE_##Control##RStop, LabelNumber,          \
                   "AStop: "),                                                                     \
      VORNA_CALC_LABEL(CALCULATE_Filter##Key##RPass, CALCULATE_##Control##RPass, LabelNumber,      \
                       "APass: "),                                                                 \
      VORNA_CALC_LABEL(CALCULATE_Filter##Key##AutoOrderStatus, CALCULATE_##Control##AutoOrder,     \
                       LabelYesNo, "AutoOrder: "),                                                 \
      VORNA_CALC_LABEL(CALCULATE_Filter##Key##Order, CALCULATE_##Control##Order, LabelInteger,     \
                       "Order: "),                                                                 \
      VORNA_CALC_FILTER_FIELD(CALCULATE_Filter##Key##Num, CALCULATE_##Control##Num, PlainEdit),    \
      VORNA_CALC_FILTER_FIELD(CALCULATE_Filter##Key##Den, CALCULATE_##Control##Den, PlainEdit),    \
      VORNA_CALC_FILTER_FIELD(CALCULATE_Filter##Key##Wn, CALCULATE_##Control##Wn, PlainEdit),      \
      VORNA_CALC_FILTER_FIELD(CALCULATE_Filter##Key##Status, GroupBox, Group),                     \
      VORNA_CALC_LABEL(CALCULATE_Filter##Key##Type, CALCULATE_##Control##Type, LabelText,          \
                       "Type: "),                                                                  \
      VORNA_CALC_FILTER_FIELD(CALCULATE_Filter##Key##TypeStr, CALCULATE_##Control##TypeStr,        \
                              PlainEdit),                                                          \
      VORNA_CALC_FILTER_FIELD(CALCULATE_Filter##Key##ShortTypeStr,                                 \
                              CALCULATE_##Control##ShortTypeStr, PlainEdit),                       \
      CalcField {                                                                                  \
    41, VORNA_CALC_KEY(CALCULATE_Filter##Key##Pixmap), "CALCULATE_" #Control "ResponseGraph",      \
        VORNA_CALC_WIDGET(CALCULATE_##Control##ResponseGraph), CalcFieldKind::ResponseImage,       \
        CalcFillGroup::B, CalcStoreStep::BeforeQuestion, nullptr, nullptr,                         \
        &QVornaCalculateDialog::member                                                             \
  }

// Low and high pass: one pass edge and one stop edge.
#define VORNA_CALC_EDGE_FILTER(Key, Control, GroupBox, member)                                     \
  VORNA_CALC_LABEL(CALCULATE_Filter##Key##FPass, CALCULATE_##Control##FPass, LabelNumber,          \
                   "FPass: "),                                                                     \
      VORNA_CALC_LABEL(CALCULATE_Filter##Key##FStop, CALCULATE_##Control##FStop, LabelNumber,      \
                       "FStop: "),                                                                 \
      VORNA_CALC_FILTER_REST(Key, Control, GroupBox, member)

// Stop and pass band: the lower and upper edge of each pair in one label.
#define VORNA_CALC_BAND_FILTER(Key, Control, GroupBox, member)                                     \
  VORNA_CALC_PAIR(CALCULATE_Filter##Key##F1Pass, CALCULATE_Filter##Key##F2Pass,                    \
                  CALCULATE_##Control##FPass, "FPass: "),                                          \
      VORNA_CALC_PAIR(CALCULATE_Filter##Key##F1Stop, CALCULATE_Filter##Key##F2Stop,                \
                      CALCULATE_##Control##FStop, "FStop: "),                                      \
      VORNA_CALC_FILTER_REST(Key, Control, GroupBox, member)

// Lists 135 entries: 40 for rows 1 to 40, 56 for the four filters in row 41, 19 for rows 42 to 60
// and 20 numbered 0 that are filled after the rows. The row number is thus neither an index into
// the vector nor unique. Row 9, the list of opened data sets, is the one entry with a null key and
// no store step, so code that looks up keys has to allow for null. The store steps alternate along
// the table: rows 27 to 40 come after the question, 41 to 43 before it.
std::vector<CalcField> buildCalculateFieldTable() {
  // The order written here is the order of the vector. Each filter macro expands to its 14 entries
  // separated by commas, without braces around them, so it sits in the list like a single entry
  // and needs a comma after it. The group box is an argument of its own because its name does not
  // follow from the filter's: CALCULATE_StopbandGroup stands beside CALCULATE_PassBandGroup. The
  // last argument names the dialog's member for the path of the response image; it is stored as a
  // pointer to member, so like the accessors it is tied to no particular dialog.
  return {
      VORNA_CALC_FIELD(1, CALCULATE_DataInDatabaseDataInDataBase, databaseDataGroup, Check, AB,
                       BeforeQuestion),
      VORNA_CALC_FIELD(2, CALCULATE_DataInERPERF, erperfDataGroup, Check, AB, BeforeQuestion),
      VORNA_CALC_FIELD(3, CALCULATE_DataInDatabaseSessionsInDatabase, filesInDataBaseRadio, Check,
                       AB, BeforeQuestion),
      VORNA_CALC_FIELD(4, CALCULATE_DataInDatabaseFilesInBatchRadio, filesInBatchRadio, Check, AB,
                       BeforeQuestion),
      VORNA_CALC_FIELD(5, CALCULATE_DataInERPERFOpenedDataSets, DATAIN_openedDataSetsRadio, Check,
                       AB, BeforeQuestion),
      VORNA_CALC_FIELD(6, CALCULATE_DataInERPERFDatasetsInBatch, DATAIN_datasetsInBatchRadio, Check,
                       AB, BeforeQuestion),
      VORNA_CALC_FIELD(7, CALCULATE_DataInERPERFFilesInFolder, DATAIN_filesInFolderRadio, Check, AB,
                       BeforeQuestion),
      VORNA_CALC_FIELD(8, CALCULATE_DataInERPERFSourceFolder, DATAIN_filesInFolderEdit, PathEdit,
                       AB, BeforeQuestion),
      CalcField{9, nullptr, "DATAIN_openedDataSetsList",
                VORNA_CALC_WIDGET(DATAIN_openedDataSetsList), CalcFieldKind::DataSetList,
                CalcFillGroup::AB, CalcStoreStep::None},
      VORNA_CALC_FIELD(10, CALCULATE_DataInValuesEcgStatus, dataBaseEcgDataCheck, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(11, CALCULATE_DataInValuesEdaStatus, dataBaseEdaDataCheck, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(12, CALCULATE_DataInValuesStartleStatus, dataBaseStartleDataCheck, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(13, CALCULATE_CalcCalibration, calibrateGroup, Group, B, BeforeQuestion),
      VORNA_CALC_FIELD(14, CALCULATE_CalibrateSlope, calibrateSlopeEdit, NumberEdit, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(15, CALCULATE_CalibrateIntercept, calibrateInterceptEdit, NumberEdit, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(16, CALCULATE_CalcDerivative, gradientGroup, Group, B, BeforeQuestion),
      VORNA_CALC_FIELD(17, CALCULATE_CalcFirstDerivative, gradientFirstDerivativeRadio, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(18, CALCULATE_CalcSecondDerivative, gradientSecondDerivativeRadio, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(19, CALCULATE_CalcNorm, normalizeGroup, Group, B, BeforeQuestion),
      VORNA_CALC_FIELD(20, CALCULATE_NormalizeZTransform, normalizeZTransformRadio, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(21, CALCULATE_NormalizeMinus1Plus1, normalizeMinus1Plus1Radio, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(22, CALCULATE_NormalizeZeroOne, normalizeZeroOneRadio, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(23, CALCULATE_CalcGroups, sensorgroupGroup, Group, B, BeforeQuestion),
      VORNA_CALC_FIELD(24, CALCULATE_SensorGroupsAverage, sensorgroupAverageRadio, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(25, CALCULATE_SensorGroupsGlobalPower, sensorgroupGlobalPowerRadio, Check, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(26, CALCULATE_SensorGroupsRootMeanSquare, sensorgroupRootMeanSquareRadio,
                       Check, B, BeforeQuestion),
      VORNA_CALC_FIELD(27, CALCULATE_CalcIntervals, intervalGroup, Group, B, AfterQuestion),
      VORNA_CALC_FIELD(28, CALCULATE_IntervalsValueAverage, intervalValueAverageRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(29, CALCULATE_IntervalsValueMedian, intervalValueMedianRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(30, CALCULATE_IntervalsValueSum, intervalValueSumRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(31, CALCULATE_IntervalsValueCount, intervalValueCountRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(32, CALCULATE_IntervalsValueMaximum, intervalValueMaximumRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(33, CALCULATE_IntervalsValueMinimum, intervalValueMinimumRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(34, CALCULATE_IntervalsValueFirst, intervalValueFirstRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(35, CALCULATE_IntervalsValueStd, intervalValueStdRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(36, CALCULATE_IntervalsValueRmssd, intervalValueRmssdRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(37, CALCULATE_IntervalsSourceDockWidget, intervalsDockWidgetRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(38, CALCULATE_IntervalsSourceTimingFiles, timingFilesRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(39, CALCULATE_IntervalsSourceDatabase, markerTablesRadio, Check, B,
                       AfterQuestion),
      VORNA_CALC_FIELD(40, CALCULATE_IntervalsSourceMarkerTag, markerTagEdit, MarkerTag, B,
                       AfterQuestion),
      VORNA_CALC_EDGE_FILTER(LowPass, LowPass, CALCULATE_LowPassGroup, lowPassPixmapPath),
      VORNA_CALC_EDGE_FILTER(HighPass, HighPass, CALCULATE_HighPassGroup, highPassPixmapPath),
      VORNA_CALC_BAND_FILTER(StopBand, StopBand, CALCULATE_StopbandGroup, stopBandPixmapPath),
      VORNA_CALC_BAND_FILTER(PassBand, PassBand, CALCULATE_PassBandGroup, passBandPixmapPath),
      VORNA_CALC_FIELD(42, CALCULATE_CalcSpatFilt, SpatFiltGroup, Group, B, BeforeQuestion),
      VORNA_CALC_FIELD(43, CALCULATE_SpatFiltSigma, SpatFiltSigmaSpin, DoubleSpin, B,
                       BeforeQuestion),
      VORNA_CALC_FIELD(44, CALCULATE_DataOutSelectedValuesSaveToText,
                       DATAOUT_SelectedValueExportSaveToTextRadio, Check, AB, AfterQuestion),
      VORNA_CALC_FIELD(45, CALCULATE_DataOutSelectedValuesTextFile,
                       DATAOUT_SelectedValueExportTextFileEdit, CleanPath, AB, AfterQuestion),
      VORNA_CALC_FIELD(46, CALCULATE_DataOutSelectedValuesOpenFileInEditor,
                       DATAOUT_SelectedValueExportOpenFileInEditorCheck, Check, AB, AfterQuestion),
      VORNA_CALC_FIELD(47, CALCULATE_DataOutSingleFileOperationsOverwriteFiles,
                       DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio, Check, AB,
                       AfterQuestion),
      VORNA_CALC_FIELD(48, CALCULATE_DataOutSingleFileOperationRenamedCopies,
                       DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio, Check, AB,
                       AfterQuestion),
      VORNA_CALC_FIELD(49, CALCULATE_DataOutSingleFileOperationSaveRenamedFind,
                       DATAOUT_SingleDatasetsOperationsFindEdit, PathEdit, AB, AfterQuestion),
      VORNA_CALC_FIELD(50, CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith,
                       DATAOUT_SingleDatasetsOperationsReplaceWithEdit, PathEdit, AB,
                       AfterQuestion),
      VORNA_CALC_FIELD(51, CALCULATE_DataOutSingleFileOperationSaveToDifferentFolder,
                       DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio, Check, AB,
                       AfterQuestion),
      VORNA_CALC_FIELD(52, CALCULATE_DataOutSingleFileOperationSaveToDifferentFolderFormat,
                       DATAOUT_SingleDatasetsOperationsSaveToDifferentFormatCombo, TextCombo, AB,
                       AfterQuestion),
      VORNA_CALC_FIELD(53, CALCULATE_DataOutSingleFileOperationSaveToDifferentFolderFolder,
                       DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit, PathEdit, AB,
                       AfterQuestion),
      VORNA_CALC_FIELD(54, CALCULATE_DataOutSingleFileOperationsLoadInCurrentWorkspace,
                       DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio, Check, AB,
                       AfterQuestion),
      VORNA_CALC_FIELD(55, CALCULATE_DataOutSelectedValuesSaveToFactorialDesign,
                       DATAOUT_SelectedValueExportSaveToFactorialDesignRadio, Check, AB,
                       AfterQuestion),
      VORNA_CALC_FIELD(56,
                       CALCULATE_DataOutSelectedValuesSaveToFactorialDesignDefaultLocationStatus,
                       DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio, Check,
                       AB, AfterQuestion),
      VORNA_CALC_FIELD(57, CALCULATE_DataOutSelectedValuesSaveToFactorialDesignCustomLocationStatus,
                       DATAOUT_SelectedValueExportStoreAtRadio, Check, AB, AfterQuestion),
      VORNA_CALC_FIELD(58, CALCULATE_DataOutSelectedValuesSaveToFactorialDesignCustomLocation,
                       DATAOUT_SelectedValueExportStoreAtEdit, PathEdit, AB, AfterQuestion),
      // The two step switches of the average and difference entries, kept as the other ticks.
      VORNA_CALC_FIELD(59, CALCULATE_CalcDiff, differencesGroup, Group, AB, AfterQuestion),
      VORNA_CALC_FIELD(60, CALCULATE_CalcAvg, averagesGroup, Group, AB, AfterQuestion),

      // Filled after the rows by every fill that reads: the pages show what the study holds, and
      // the calculator thread reads what they stored.
      VORNA_CALC_FIELD(0, CALCULATE_NormalizeCondition, normalizeConditionsRadio, Check, AfterRows,
                       BeforeQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_NormalizeSession, normalizeSessionsRadio, Check, AfterRows,
                       BeforeQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_NormalizeSubject, normalizeSubjectsRadio, Check, AfterRows,
                       BeforeQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_NormalizeAll, normalizeAllDataRadio, Check, AfterRows,
                       BeforeQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_AverageTrialNumberWeightingStatus,
                       averageTrialNumberWeightingCheck, Check, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_AverageBlockwiseStatus, calcAveragesByBlock, Check, AfterRows,
                       AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_AverageBlockSize, calcAveragesByBlockBlocksizeSpin, NonZeroSpin,
                       AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_AverageBlockwiseAllFilesInBlockStatus,
                       calcAveragesByBlockAllFileInBlockRadio, Check, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_AverageBlockwiseByPositionStatus,
                       calcAveragesByBlockFilesAtBlockPositionRadio, Check, AfterRows,
                       AfterQuestion),
      // Of the three "by factorial design" flags, the one that follows the all-files flag.
      VORNA_CALC_FIELD(0, CALCULATE_AverageByFactorialDesignStatus3,
                       calcAverageByFactorialDesignRadio, Check, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_AverageConditionsStatus, calcAverageByConditionRadio, Check,
                       AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_AverageConditionsString, calcAverageConditionsEdit, PlainEdit,
                       AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_DifferenceCalcPairwiseStatus, calcDifferencePairwiseRadio,
                       Check, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_DifferenceCalcBlockwiseStatus, calcDifferenceBlockwiseRadio,
                       Check, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_DifferenceReferenceStatus, calcDifferenceUseReferenceRadio,
                       Check, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_DifferenceReferenceFromAllStatus,
                       calcDifferenceReferenceFromAllRadio, Check, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_DifferenceAllFromReferenceStatus,
                       calcDifferenceAllFromReferenceRadio, Check, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_DifferenceConditionStatus,
                       calcDifferenceConditionFromConditionRadio, Check, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_DifferenceCondition1String, calcDifferenceCondition1Edit,
                       PlainEdit, AfterRows, AfterQuestion),
      VORNA_CALC_FIELD(0, CALCULATE_DifferenceCondition2String, calcDifferenceCondition2Edit,
                       PlainEdit, AfterRows, AfterQuestion),
  };
}

#undef VORNA_CALC_BAND_FILTER
#undef VORNA_CALC_EDGE_FILTER
#undef VORNA_CALC_FILTER_REST
#undef VORNA_CALC_FILTER_FIELD
#undef VORNA_CALC_PAIR
#undef VORNA_CALC_LABEL
#undef VORNA_CALC_FIELD
#undef VORNA_CALC_WIDGET
#undef VORNA_CALC_KEY

} // namespace

// The one way to the table from outside this source, as the builder and its macros are local to
// it. Callers share a single read-only vector. Since it never changes after it is built,
// references and pointers to its entries stay good until the program's statics are destroyed, and
// several threads may read it at once. The key and control names are string literals and need no
// owner.
const std::vector<CalcField>& calculateFieldTable() {
  // Built on the first call and not at program start, so a caller that runs during the start-up of
  // other statics still finds it complete. The language lets one thread build it while others
  // arriving at the same time wait. If building throws, for instance for want of memory, the
  // static counts as not built and the next call tries again.
  static const std::vector<CalcField> table = buildCalculateFieldTable();
  // Returned by reference: a caller that writes plain auto instead of const auto& copies all 135
  // entries, and pointers into such a copy end with it.
  return table;
}

} // namespace QVornaDialogs

// The controls that the rest of the program already reaches on the study configuration dialog
// (the 3D viewer and its menus, the navigator's mapper mode, the default-action table, curve and
// map snapshots, the EEG view's panel size): the form must bring each once, at its name and of the
// class those places cast it to, so the dialog can hand the form's controls over unchanged.
#include "studyoptionsform.h"

#include <gtest/gtest.h>

namespace {

using vornaTest::studyOptionsForm;

struct LandedName {
  const char* name;
  const char* className;
};

const LandedName kLandedNames[] = {
    // Head model, render type, colour map and colour modes.
    {"renderModelCombo", "QComboBox"},
    {"renderTypeCombo", "QComboBox"},
    {"colormapButton", "QComboBox"},
    {"ncolorEdit", "QSpinBox"},
    {"colorbyampEdit", "QDoubleSpinBox"},
    {"tEdgeWidthSpin", "QDoubleSpinBox"},
    // Statistics thresholds.
    {"pvalueUpperMinSpin", "QDoubleSpinBox"},
    {"pvalueUpperMaxSpin", "QDoubleSpinBox"},
    {"pvalueLowerMinSpin", "QDoubleSpinBox"},
    {"pvalueLowerMaxSpin", "QDoubleSpinBox"},
    {"upperMinTSpin", "QDoubleSpinBox"},
    {"upperMaxTSpin", "QDoubleSpinBox"},
    {"lowerMinTSpin", "QDoubleSpinBox"},
    {"lowerMaxTSpin", "QDoubleSpinBox"},
    {"upperFSpin", "QDoubleSpinBox"},
    {"lowerFSpin", "QDoubleSpinBox"},
    {"pcolorCoverRangeSpin", "QDoubleSpinBox"},
    // Cut plane and cover.
    {"cutrealbotSpin", "QDoubleSpinBox"},
    {"cutrealbotXRotSpin", "QSpinBox"},
    {"cutrealbotEdgeWidthSpin", "QDoubleSpinBox"},
    {"coverByDistanceSpin", "QDoubleSpinBox"},
    {"coverColorField", "QToolButton"},
    // Camera, lights and material.
    {"cameraFieldOfViewSpin", "QDoubleSpinBox"},
    {"LightAmbientSpin", "QDoubleSpinBox"},
    {"LightDiffuseSpin", "QDoubleSpinBox"},
    {"LightSpecularSpin", "QDoubleSpinBox"},
    {"MaterialSpecularSpin", "QDoubleSpinBox"},
    {"MaterialSpecularExponentSpin", "QSpinBox"},
    // Sensors.
    {"groupedSensorScaleSpin", "QDoubleSpinBox"},
    {"sensorTypeCombo", "QComboBox"},
    {"sensorSizeSpin", "QDoubleSpinBox"},
    {"sensorHeadDistanceSpin", "QDoubleSpinBox"},
    {"sensorHeadDistanceSpinMEG", "QDoubleSpinBox"},
    {"sensorHeightSpin", "QDoubleSpinBox"},
    {"sensorColorField", "QToolButton"},
    // Model position (the navigator's mapper mode enables and disables these).
    {"modelYOffsetSpin", "QDoubleSpinBox"},
    {"modelZOffsetSpin", "QDoubleSpinBox"},
    {"modelXRotSpin", "QDoubleSpinBox"},
    {"modelThetaScalingSpin", "QDoubleSpinBox"},
    {"modelXStretchSpin", "QDoubleSpinBox"},
    {"apploToSensorconfigButton", "QAbstractButton"},
    // EEG view panel size.
    {"axesWidthSpin", "QSpinBox"},
    {"axesHeightSpin", "QSpinBox"},
    // Snapshots and metafile export.
    {"snapShotFolderEdit", "QLineEdit"},
    {"snapShotFileNameEdit", "QLineEdit"},
    {"snapshotAutomaticNamingStartIndex", "QSpinBox"},
    {"automaticSnapShotNamingCheck", "QCheckBox"},
    {"automaticSnapShots3dView", "QCheckBox"},
    {"snapshot3dFormatCombo", "QComboBox"},
    {"snapshot3dQualitySpin", "QSpinBox"},
    {"snapshotCurveFormatCombo", "QComboBox"},
    {"snapshotCurveQualitySpin", "QSpinBox"},
    {"inkscapeExportGroup", "QGroupBox"},
    {"copyMetafileToClipboardCheck", "QCheckBox"},
    // Plot arrays.
    {"manualSubPlotArrCheck", "QCheckBox"},
    {"rowsSubPlotSpin", "QSpinBox"},
    {"columnsSubPlotSpin", "QSpinBox"},
    {"rowMajorRadioTiming", "QRadioButton"},
    {"columnMajorRadioTiming", "QRadioButton"},
    {"rowMajorRadioDataSets", "QRadioButton"},
    {"columnMajorRadioDataSets", "QRadioButton"},
    {"allowBackgroundOverlapCheck", "QCheckBox"},
    {"backgroundOverlapVerticalSpin", "QSpinBox"},
    {"backgroundOverlapHorizontalSpin", "QSpinBox"},
    {"useDefaultZoom", "QCheckBox"},
    // The sub-page stack the workspace remembers.
    {"viewAverageOptionsStackedWidget", "QStackedWidget"},
    // Buttons the main window gives their default actions.
    {"ncolorButton", "QToolButton"},
    {"colorbyampButton", "QToolButton"},
    {"pvalueButton", "QToolButton"},
    {"tvalueButton", "QToolButton"},
    {"fvalueButton", "QToolButton"},
    {"flipcolormapButton", "QToolButton"},
    {"showColorbarButton", "QToolButton"},
    {"showLatencyButton", "QToolButton"},
    {"showSensorButton", "QToolButton"},
    {"coverByDistanceButton", "QToolButton"},
    {"deleteCoefficientFilesButton", "QToolButton"},
};

TEST(StudyFormLandedNames, EveryControlThatOtherPartsReachExistsOnceWithTheClassTheyCastTo) {
  const auto form = studyOptionsForm();
  for (const LandedName& expected : kLandedNames) {
    SCOPED_TRACE(expected.name);
    const QList<QObject*> found =
        form->dialog->findChildren<QObject*>(QLatin1String(expected.name));
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found.front()->inherits(expected.className))
        << "is a " << found.front()->metaObject()->className();
  }
}

} // namespace

// The study configuration's snapshot and plot-array controls that the 3D viewer's snapshots and
// picture series read.
#include "dialogs/qvornaconfigurestudydialog.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

namespace QVornaDialogs {

// Builds the snapshot and plot-array controls as children of the dialog, which therefore deletes
// them, and gives each its starting value. Every control's object name is the same text as its
// member, so a lookup by name and the member reach the same widget. Nothing here places the
// controls in a layout or connects their signals. The members hold no usable widget until this has
// run.
void QVornaConfigureStudyDialog::createPictureControls() {
  const auto named = [](QWidget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
  };
  snapShotFolderEdit = new QLineEdit(this);
  named(snapShotFolderEdit, "snapShotFolderEdit");
  snapShotFileNameEdit = new QLineEdit(QStringLiteral("snapshot"), this);
  named(snapShotFileNameEdit, "snapShotFileNameEdit");
  snapshotAutomaticNamingStartIndex = new QSpinBox(this);
  named(snapshotAutomaticNamingStartIndex, "snapshotAutomaticNamingStartIndex");
  snapshotAutomaticNamingStartIndex->setRange(0, 999999);
  snapshotAutomaticNamingStartIndex->setValue(1);
  automaticSnapShotNamingCheck = new QCheckBox(this);
  named(automaticSnapShotNamingCheck, "automaticSnapShotNamingCheck");
  automaticSnapShots3dView = new QCheckBox(this);
  named(automaticSnapShots3dView, "automaticSnapShots3dView");
  snapshot3dFormatCombo = new QComboBox(this);
  named(snapshot3dFormatCombo, "snapshot3dFormatCombo");
  snapshot3dFormatCombo->addItems(
      {QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("MNG"), QStringLiteral("PNG"),
       QStringLiteral("PBM"), QStringLiteral("PGM"), QStringLiteral("PPM"), QStringLiteral("XBM"),
       QStringLiteral("XPM"), QStringLiteral("EPS"), QStringLiteral("PS"), QStringLiteral("XFIG")});
  // Selects by text, so it must follow addItems: a text that is not in the list would leave the
  // first entry, BMP, selected.
  snapshot3dFormatCombo->setCurrentText(QStringLiteral("JPG")); // the study default
  snapshot3dQualitySpin = new QSpinBox(this);
  named(snapshot3dQualitySpin, "snapshot3dQualitySpin");
  // The range has to come before the value: a new spin box starts at 0 to 99 and would clamp -1 to
  // 0.
  snapshot3dQualitySpin->setRange(-1, 100);
  snapshot3dQualitySpin->setValue(-1);

  // Takes the members by reference, because it creates the buttons they point to.
  const auto radioPair = [&](QRadioButton*& on, const char* onName, QRadioButton*& off,
                             const char* offName, bool onChecked) {
    // Radio buttons with one parent exclude each other by default. Without a group per pair,
    // checking rowMajorRadioTiming would uncheck columnMajorRadioDataSets.
    auto* group = new QButtonGroup(this);
    on = new QRadioButton(this);
    named(on, onName);
    off = new QRadioButton(this);
    named(off, offName);
    group->addButton(on);
    group->addButton(off);
    (onChecked ? on : off)->setChecked(true);
  };
  // False checks the second button, so data sets start column-major, while timing below starts
  // row-major.
  radioPair(rowMajorRadioDataSets, "rowMajorRadioDataSets", columnMajorRadioDataSets,
            "columnMajorRadioDataSets", false);
  radioPair(rowMajorRadioTiming, "rowMajorRadioTiming", columnMajorRadioTiming,
            "columnMajorRadioTiming", true);
  manualSubPlotArrCheck = new QCheckBox(this);
  named(manualSubPlotArrCheck, "manualSubPlotArrCheck");
  // Sets the range first, so that the starting value is clamped to the box's own limits.
  const auto spin = [&](QSpinBox*& box, const char* name, int low, int high, int value) {
    box = new QSpinBox(this);
    named(box, name);
    box->setRange(low, high);
    box->setValue(value);
  };
  // The minimum of 1 keeps either count from reaching zero.
  spin(rowsSubPlotSpin, "rowsSubPlotSpin", 1, 100, 1);
  spin(columnsSubPlotSpin, "columnsSubPlotSpin", 1, 100, 1);
  allowBackgroundOverlapCheck = new QCheckBox(this);
  named(allowBackgroundOverlapCheck, "allowBackgroundOverlapCheck");
  spin(backgroundOverlapVerticalSpin, "backgroundOverlapVerticalSpin", 0, 99, 0);
  spin(backgroundOverlapHorizontalSpin, "backgroundOverlapHorizontalSpin", 0, 99, 0);
}

} // namespace QVornaDialogs

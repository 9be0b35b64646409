// The workspace groups of the display options: the 2-D and 3-D format actions and the axes size,
// the axes style (written only), the average view's 3-D colour, cover, positioning, head model,
// sensor and light settings, snapshots, plot arrays, the selection mode and the axes layout.
// Plain key-to-target copies are rows of the tables; what needs more than one key is in the
// group's step.
#include "mainwindow/workspacedocks.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacekeys.h"
#include "mainwindow/workspacerows.h"
#include "shell/applicationsettings.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtGui/QPen>
#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <climits>
#include <cmath>

namespace QVornaMainWindow::Workspace {

namespace {

namespace display {

using namespace Rows;

// These three accessors dereference the window's pointers without a test. A row's get or set may
// therefore run only after hasTargets has found the dialog and the viewer; the read and write
// functions at the end of the file make that test before they touch a table. maps also depends on
// the viewer, since the scalp maps are a member of it.
QVornaDialogs::QVornaConfigureStudyDialog& study(QVornaMain& w) { return *w.configureStudyDialog; }
QVornaDockWidgets::QVornaGLViewer& viewer(QVornaMain& w) { return *w.glViewer; }
QVorna3dHelpers::ScalpMapping& maps(QVornaMain& w) { return w.glViewer->scalpMaps; }

// Makes a captureless function that finds the dialog control anew at each call. The static tables
// thus hold no widget pointer, and can be built before the dialog exists. A macro is needed
// because the control's member name is pasted into the lambda's body.
#define VORNA_STUDY(control) [](QVornaMain& w) { return study(w).control; }

// A plain member of a window component, read and written as its own type.
template <class T>
DockKey memberRow(const char* key, Kind kind, QVariant def, std::function<T&(QVornaMain&)> ref) {
  // The fields are, in order: key, kind, default, access, get, set. Both lambdas keep their own
  // copy of ref and call it each time, so the row follows the component the window holds at that
  // moment. The kind and T are given separately: the kind describes the stored value, while T is
  // what the variant is converted to before the assignment, so a float member can go with
  // Kind::Double.
  return {key,
          kind,
          std::move(def),
          ReadWrite,
          [ref](QVornaMain& w) { return QVariant::fromValue(ref(w)); },
          [ref](QVornaMain& w, const QVariant& v) { ref(w) = v.value<T>(); }};
}

// Truncated toward zero; what no int holds reads as 0.
int truncated(float value) {
  // The test comes before the cast because converting a float that an int cannot hold is
  // undefined. float(INT_MAX) rounds up to 2147483648, one more than INT_MAX, so the comparison
  // has to be >= to keep that value out. NaN and the infinities are caught by isfinite.
  if (!std::isfinite(value) || value >= float(INT_MAX) || value <= float(INT_MIN))
    return 0;
  return int(value);
}

// The EEG view's axes height or width: ten times the stored number, which is written back as
// the field divided by 10.
DockKey axesSizeRow(const char* key, int QVornaEEGView::*field) {
  // The default of 50 is a stored number, not a field value: applied, it puts 500 in the field,
  // and a field of 500 is written back as 50. The field is a whole number, so the stored value has
  // a resolution of one tenth: 4.27 becomes 42 and is written back as 4.2.
  return {key,
          Kind::Double,
          50,
          ReadWrite,
          [field](QVornaMain& w) { return QVariant(float(w.eegView->*field) / 10.0f); },
          [field](QVornaMain& w, const QVariant& v) {
            // The product is rounded to single precision before it is cut to an int. That matters
            // for tenths a float cannot hold exactly: 0.7 as a float lies just under 0.7, but ten
            // times it rounds to 7, so the field gets 7 and not 6.
            w.eegView->*field = truncated(float(v.toDouble()) * 10.0f);
          }};
}

// A positioning value: the viewer field in single precision, and its spin box with that value.
DockKey positioningRow(const char* key, double def, std::function<float&(QVornaMain&)> ref,
                       Pick<QDoubleSpinBox> spin) {
  // The field and the spin box need not end up equal: a QDoubleSpinBox limits a value to its range
  // and rounds it to its decimals, whereas the field is assigned the number as read. Writing takes
  // the field, so the spin box has no direct part in what is saved.
  return {key,
          Kind::Double,
          def,
          ReadWrite,
          [ref](QVornaMain& w) { return QVariant(ref(w)); },
          [ref, spin](QVornaMain& w, const QVariant& v) {
            // Narrowed once and used for both targets, so that the spin box is given the number
            // the field really holds and not the longer double from the file.
            const float value = float(v.toDouble());
            // The field is assigned before the spin box, because setValue emits valueChanged when
            // the value changes, and whatever is connected to it then finds the new number already
            // in the field.
            ref(w) = value;
            spin(w)->setValue(double(value));
          }};
}

// Row-major (1) or column-major (0) order of a plot array's two radio buttons.
DockKey positionPreferenceRow(const char* key, Pick<QRadioButton> row, Pick<QRadioButton> column) {
  // Only the row-major button is asked when writing: checked gives 1, anything else 0. The column
  // button matters only when reading.
  return {key,
          Kind::Int,
          1,
          ReadWrite,
          [row](QVornaMain& w) { return QVariant(row(w)->isChecked() ? 1 : 0); },
          [row, column](QVornaMain& w, const QVariant& v) {
            // Only exactly 1 means row-major. A stored 0, 2 or -1 selects column-major and is
            // written back as 0.
            const bool rowMajor = v.toInt() == 1;
            // Both buttons are set explicitly. If they exclude each other, Qt does not let the
            // checked one be switched off directly, so for a stored 0 the first call may do
            // nothing and the second, which checks the column button, is the one that clears the
            // row button. If they do not, each call sets its own button.
            row(w)->setChecked(rowMajor);
            column(w)->setChecked(!rowMajor);
          }};
}

// Reaches the action through a pointer to a member of Ui::MainWindow, which works on the window
// because QVornaMain derives from that class. A wrong action name is then an error when compiling,
// unlike in actionRow, where the action is named by a string.
DockKey selectionRow(const char* key, bool def, QAction* Ui::MainWindow::*action) {
  return {key,
          Kind::Flag,
          def,
          ReadWrite,
          [action](QVornaMain& w) { return QVariant((w.*action)->isChecked()); },
          [action](QVornaMain& w, const QVariant& v) { (w.*action)->setChecked(v.toBool()); }};
}

// Written only: a navigator format object's colour, font, or its pen's colour, width or style.
enum class PenPart { Colour, Width, Style };
// One pen object serves several keys, one for each part, so a table lists the same pen up to three
// times with a different PenPart, or more often where a part has a second key.
DockKey navigatorPenRow(const char* key,
                        std::unique_ptr<QPen> QVornaDockWidgets::QVornaNavigator::*pen,
                        PenPart part) {
  // The default is an invalid variant and the set function is null, since the row takes nothing
  // from a file. Code that walks a table must test set before calling it, as the snapshot loop in
  // readViewGroups does.
  return {key,
          part == PenPart::Colour ? Kind::Colour : Kind::Int,
          QVariant(),
          Write,
          [pen, part](QVornaMain& w) {
            // A pen that has not been created is written as a default QPen: black, one wide and
            // solid. The key is thus present in the file whether or not the navigator has the
            // object. The outer pointer, w.navigator, is not tested here and relies on hasTargets.
            const QPen p = w.navigator->*pen ? *(w.navigator->*pen) : QPen();
            switch (part) {
            case PenPart::Colour:
              return QVariant::fromValue(p.color());
            case PenPart::Width:
              return QVariant(p.width());
            case PenPart::Style:
              break;
            }
            // Style breaks out of the switch to arrive here, so the function ends in a return
            // whatever the value of part. The style is stored as the number of its Qt::PenStyle; a
            // solid line is 1.
            return QVariant(int(p.style()));
          },
          nullptr};
}
// The row keeps the pointer to the member, not the object, so an object that the navigator
// replaces later is picked up at the next write.
template <class T>
DockKey navigatorObjectRow(const char* key, Kind kind,
                           std::unique_ptr<T> QVornaDockWidgets::QVornaNavigator::*object) {
  return {key,
          kind,
          QVariant(),
          Write,
          [object](QVornaMain& w) {
            // Where the object does not exist a default T is written: for a font the application's
            // default font, for a colour an invalid QColor.
            return QVariant::fromValue(w.navigator->*object ? *(w.navigator->*object) : T());
          },
          nullptr};
}
// The reference return type in the lambda is needed: without it the lambda would return a copy of
// the member, to which the int& that memberRow works through could not refer.
DockKey studyIntRow(const char* key, int QVornaDialogs::QVornaConfigureStudyDialog::*member) {
  return writeOnly(memberRow<int>(key, Kind::Int, 0,
                                  [member](QVornaMain& w) -> int& { return study(w).*member; }));
}

// Dialog members the 3-D viewer renders with.
template <class T>
DockKey studyMemberRow(const char* key, Kind kind, QVariant def,
                       T QVornaDialogs::QVornaConfigureStudyDialog::*member) {
  // T is deduced from the member pointer, so the conversion on reading matches the member's
  // declared type. The kind is still chosen by hand in the table and has to suit that type.
  return memberRow<T>(key, kind, std::move(def),
                      [member](QVornaMain& w) -> T& { return study(w).*member; });
}

} // namespace display

} // namespace

// Like the other table functions, this builds its table at the first call and returns the same one
// from then on, for reading and writing alike. The first string of a row is the name in the file
// and the second names the action; they often differ, as with ShowColorbar and Colorbar. Renaming
// a key would cut existing files off from their stored value, while an action can be renamed if
// its row follows. GraphFormat3d is a constant 0 that nothing is read back into.
const std::vector<DockKey>& format3dKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      actionRow("ShowGrid3d", false, "ShowGrid3d"),
      actionRow("ShowSensors", true, "ShowSensors"),
      actionRow("ShowMEGSensors", false, "ShowMEGSensors"),
      actionRow("ShowColorbar", true, "Colorbar"),
      actionRow("ShowLatency", true, "Latency"),
      actionRow("ShowIntervals3d", false, "3dIntervals"),
      actionRow("ShowSensorGroups3d", false, "3dChannelGroups"),
      actionRow("HideNonGroupSensors", false, "3dChannelGroupsHideRemaining"),
      actionRow("ShowFiducials", false, "ShowFiducials"),
      actionRow("ShowAxes", false, "ShowAxes"),
      // The mapper on: the reopened average is mapped again, at its cursor.
      actionRow("MapperActive", false, "ActivateMapper"),
      // The planar map instead of the head: its check switches the viewer's projection.
      actionRow("ProjectedView", false, "ProjectedView"),
      {"GraphFormat3d", Kind::Int, 0, Write, [](QVornaMain&) { return QVariant(0); }, nullptr},
  };
  return table;
}

// The one row writes a constant 0 and has no set function, so a number found in a file has no
// effect on the window.
const std::vector<DockKey>& scalpAlgorithmKeys() {
  static const std::vector<DockKey> table = {
      {"ScalpMethod", Kind::Int, 0, Write, [](QVornaMain&) { return QVariant(0); }, nullptr},
  };
  return table;
}

// The axes sizes stand among the switches because they share the group in the file. They differ in
// their target: the sizes are int fields of the EEG view, scaled by ten, and the rest are actions
// of the window.
const std::vector<DockKey>& format2dKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      actionRow("ShowBaselineArea", true, "FormatBaselineArea"),
      actionRow("ShowTrigger", true, "FormatTrigger"),
      actionRow("ShowCursor", false, "FormatCursor"),
      actionRow("ShowXTick", true, "FormatXTick"),
      actionRow("ShowYTick", true, "FormatYTick"),
      actionRow("ShowXTickLabel", true, "FormatXTickLabel"),
      actionRow("ShowYTickLabel", true, "FormatYTickLabel"),
      actionRow("ShowGlobalPower", true, "FormatGlobalPower"),
      actionRow("ShowDataSetNames2d", true, "FormatDataSetNames"),
      actionRow("ShowSensorNames2d", true, "FormatSensorNames"),
      actionRow("ShowLegend", true, "FormatLegend"),
      actionRow("ShowGrid2d", false, "ShowGrid2d"),
      actionRow("ShowFrame", false, "FormatFrame"),
      actionRow("ShowBackground", true, "FormatBackground"),
      axesSizeRow("AxesHeight", &QVornaEEGView::panelHeight),
      axesSizeRow("AxesWidth", &QVornaEEGView::panelWidth),
      actionRow("ShowData", true, "ShowData"),
  };
  return table;
}

// These keys have a group of their own in the file, 2dFormatExtended, apart from the other 2-D
// switches. Moving a row between the two tables would change the path under which its value is
// stored.
const std::vector<DockKey>& format2dExtendedKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      actionRow("ShowCursorLabels", false, "FormatCursorLabels"),
      actionRow("ShowStep", false, "FormatStep"),
      actionRow("ShowSensorGroups2d", false, "2dChannelGroups"),
      actionRow("ShowIntervals2d", false, "2dIntervals"),
  };
  return table;
}

// All rows here are write-only, so a change to a pen or font reaches the file but a file changes
// no pen or font. Some keys share an object under unlike names: AxesZeroLineColor is the colour of
// AxesAxesPen, whose width and style go under AxesAxesLineWidth and AxesAxesLineStyle.
const std::vector<DockKey>& axesStyleKeys() {
  using namespace display;
  using N = QVornaDockWidgets::QVornaNavigator;
  using S = QVornaDialogs::QVornaConfigureStudyDialog;
  static const std::vector<DockKey> table = {
      navigatorObjectRow("AxesTitleFont", Kind::Font, &N::AxesTitleFont),
      navigatorObjectRow("AxesTitleFontColor", Kind::Colour, &N::AxesTitleFontColor),
      navigatorObjectRow("AxesBackGroundColor", Kind::Colour, &N::AxesBackGroundColor),
      navigatorObjectRow("AxesBaselineColor", Kind::Colour, &N::AxesBaselineColor),
      navigatorPenRow("AxesFrameLineColor", &N::AxesFramePen, PenPart::Colour),
      navigatorPenRow("AxesFrameLineWidth", &N::AxesFramePen, PenPart::Width),
      navigatorPenRow("AxesFrameLineStyle", &N::AxesFramePen, PenPart::Style),
      navigatorPenRow("AxesZeroLineColor", &N::AxesAxesPen, PenPart::Colour),
      navigatorPenRow("AxesAxesLineWidth", &N::AxesAxesPen, PenPart::Width),
      navigatorPenRow("AxesAxesLineStyle", &N::AxesAxesPen, PenPart::Style),
      navigatorPenRow("AxesTickColor", &N::AxesTickPen, PenPart::Colour),
      navigatorPenRow("AxesTickLineWidth", &N::AxesTickPen, PenPart::Width),
      navigatorPenRow("AxesTickLineStyle", &N::AxesTickPen, PenPart::Style),
      navigatorObjectRow("AxesTickCaptionFont", Kind::Font, &N::AxesTickCaptionFont),
      // The tick pen's colour once more, as the caption colour.
      navigatorPenRow("AxesTickCaptionFontColor", &N::AxesTickPen, PenPart::Colour),
      navigatorPenRow("AxesGridColor", &N::AxesGridPen, PenPart::Colour),
      navigatorPenRow("AxesGridLineStyle", &N::AxesGridPen, PenPart::Style),
      navigatorPenRow("AxesGridLineWidth", &N::AxesGridPen, PenPart::Width),
      navigatorPenRow("AxesTriggerLineColor", &N::AxesTriggerPen, PenPart::Colour),
      navigatorPenRow("AxesTriggerLineWidth", &N::AxesTriggerPen, PenPart::Width),
      navigatorPenRow("AxesTriggerLineStyle", &N::AxesTriggerPen, PenPart::Style),
      navigatorPenRow("AxesCursorLineColor", &N::AxesCursorPen, PenPart::Colour),
      navigatorPenRow("AxesCursorLineWidth", &N::AxesCursorPen, PenPart::Width),
      navigatorPenRow("AxesCursorLineStyle", &N::AxesCursorPen, PenPart::Style),
      studyIntRow("XTickLocation", &S::xTickLocation),
      studyIntRow("YTickLocation", &S::yTickLocation),
      studyIntRow("YAxisArrowType", &S::yAxisArrowType),
      studyIntRow("XAxisArrowType", &S::xAxisArrowType),
  };
  return table;
}

// The only table here that is read and written without a group of its own. Its key lands in
// whatever group the caller has open, so it must not clash with a name used there.
const std::vector<DockKey>& optionsPageKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      {"OptCurrentStackPage", Kind::Int, 0, ReadWrite,
       [](QVornaMain& w) {
         return QVariant(study(w).viewAverageOptionsStackedWidget->currentIndex());
       },
       [](QVornaMain& w, const QVariant& v) {
         study(w).viewAverageOptionsStackedWidget->setCurrentIndex(v.toInt());
       }},
  };
  return table;
}

// The rows fall into three sorts. Those with a set function are restored from the file. Those
// wrapped in withoutSet are written by the table but need a step of their own in readViewGroups,
// or their value never comes back. Those wrapped in writeOnly are just recorded. Each of the two
// quantile check boxes is written under both of its names, the one with and the one without the
// "p", so either name can be found later.
const std::vector<DockKey>& color3dKeys() {
  using namespace display;
  using S = QVornaDialogs::QVornaConfigureStudyDialog;
  static const std::vector<DockKey> table = {
      studyMemberRow("ActiveRenderStyle", Kind::Int, 0, &S::activeRenderStyle),
      studyMemberRow("CurrentColorMode", Kind::Int, 0, &S::currentColorMode),
      studyMemberRow("ActiveColorMap", Kind::Int, 0, &S::activeColorMap),
      studyMemberRow("flipColorMap", Kind::Flag, false, &S::flipColorMap),
      studyMemberRow("NColors", Kind::Int, 20, &S::nColors),
      studyMemberRow("NColorsSmooth", Kind::Int, 250, &S::nColorsSmooth),
      // Read by every version of the reader; written too, so that a reopened file keeps them.
      studyMemberRow("LowerSigQuantil", Kind::Double, 0.05, &S::pValueLower),
      studyMemberRow("UpperSigQuantil", Kind::Double, 0.05, &S::pValueUpper),
      // The member the viewer renders with, which its spin box sets: written from the member
      // too, so that the value a file gave comes back at the next save.
      {"PColorCoverRange", Kind::Double, 0.5, ReadWrite,
       [](QVornaMain& w) { return QVariant(double(study(w).pColorCoverRange)); },
       [](QVornaMain& w, const QVariant& v) { study(w).pColorCoverRange = float(v.toDouble()); }},
      studyMemberRow("ColorByAmp", Kind::Double, 0.5, &S::colorByAmp),
      // Read by the step: an older file holds only the keys with the "p" in front.
      withoutSet(checkStateRow("LowerQuantilEnabled", false, VORNA_STUDY(pvalueLowerCheck))),
      withoutSet(checkStateRow("UpperQuantilEnabled", false, VORNA_STUDY(pvalueUpperCheck))),
      writeOnly(checkStateRow("pLowerQuantilEnabled", false, VORNA_STUDY(pvalueLowerCheck))),
      writeOnly(checkStateRow("pUpperQuantilEnabled", false, VORNA_STUDY(pvalueUpperCheck))),
      writeOnly(doubleSpinRow("pvalueUpperMax", 0.0, VORNA_STUDY(pvalueUpperMaxSpin))),
      writeOnly(doubleSpinRow("pvalueLowerMax", 0.0, VORNA_STUDY(pvalueLowerMaxSpin))),
      writeOnly(doubleSpinRow("pvalueUpperMin", 0.0, VORNA_STUDY(pvalueUpperMinSpin))),
      writeOnly(doubleSpinRow("pvalueLowerMin", 0.0, VORNA_STUDY(pvalueLowerMinSpin))),
      writeOnly(doubleSpinRow("QuantilEdgeWidth", 0.0, VORNA_STUDY(tEdgeWidthSpin))),
      writeOnly(buttonRow("pvaluePM90", false, VORNA_STUDY(pvalueButtonPM90))),
      writeOnly(buttonRow("pvaluePM95", false, VORNA_STUDY(pvalueButtonPM95))),
      writeOnly(buttonRow("pvaluePM99", false, VORNA_STUDY(pvalueButtonPM99))),
      writeOnly(buttonRow("pvalueP90", false, VORNA_STUDY(pvalueButtonP90))),
      writeOnly(buttonRow("pvalueP95", false, VORNA_STUDY(pvalueButtonP95))),
      writeOnly(buttonRow("pvalueP99", false, VORNA_STUDY(pvalueButtonP99))),
      writeOnly(buttonRow("lockedPProportions", false, VORNA_STUDY(lockedPProportionsButton))),
      writeOnly(buttonRow("lockedTProportions", false, VORNA_STUDY(lockedProportionsButton))),
      writeOnly(doubleSpinRow("NDf1", 0.0, VORNA_STUDY(df1Spin))),
      writeOnly(doubleSpinRow("NDf2", 0.0, VORNA_STUDY(df2Spin))),
  };
  return table;
}

// The targets lie in three places: the dialog, the viewer and the viewer's scalp maps. The rows
// assign members only and set no control of the dialog. The type is spelled out in
// memberRow<float> because it cannot be deduced from a lambda.
const std::vector<DockKey>& cover3dKeys() {
  using namespace display;
  using S = QVornaDialogs::QVornaConfigureStudyDialog;
  static const std::vector<DockKey> table = {
      studyMemberRow("CutRealBot", Kind::Double, -0.07, &S::cutRealBot),
      memberRow<float>("SensorCoverDistance", Kind::Double, 0.02,
                       [](QVornaMain& w) -> float& { return maps(w).m_coverDistance; }),
      studyMemberRow("CutRealBotXRot", Kind::Int, -20, &S::cutRealBotXRot),
      memberRow<QColor>("coverColor", Kind::Colour, QVariant::fromValue(QColor(255, 255, 255)),
                        [](QVornaMain& w) -> QColor& { return viewer(w).m_coverColor; }),
      memberRow<float>("CoverEdgeWidth", Kind::Double, 0.01,
                       [](QVornaMain& w) -> float& { return maps(w).m_coverEdgeWidth; }),
  };
  return table;
}

// Setting these values also sets spin boxes, whose change signals can start work in the viewer.
// The table is therefore applied with the viewer's mappingActive switched off, as readViewGroups
// does; another caller would need to do the same.
const std::vector<DockKey>& sensorPositioningKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      positioningRow(
          "ThetaScaling", 1.0, [](QVornaMain& w) -> float& { return maps(w).m_thetaScaling; },
          VORNA_STUDY(modelThetaScalingSpin)),
      // A value outside (0, 90] (an older save wrote 0) is no field of view: the spin box would
      // make it its minimum, 1, and show the head nearly five times too large.
      {"FieldOfView", Kind::Double, 4.8, ReadWrite,
       [](QVornaMain& w) { return QVariant(viewer(w).m_fieldOfView); },
       [](QVornaMain& w, const QVariant& v) {
         const double read = v.toDouble();
         // The field and the spin box both get the checked value. A stored 0 or 120 becomes 4.8
         // and 90 is kept. NaN fails both comparisons and so becomes 4.8 as well.
         const float value = float(read > 0.0 && read <= 90.0 ? read : 4.8);
         viewer(w).m_fieldOfView = value;
         study(w).cameraFieldOfViewSpin->setValue(double(value));
       }},
      positioningRow(
          "ModelYOffset", 0.0, [](QVornaMain& w) -> float& { return maps(w).m_modelYOffset; },
          VORNA_STUDY(modelYOffsetSpin)),
      positioningRow(
          "ModelZOffset", 0.0, [](QVornaMain& w) -> float& { return maps(w).m_modelZOffset; },
          VORNA_STUDY(modelZOffsetSpin)),
      positioningRow(
          "ModelXStretch", 1.0, [](QVornaMain& w) -> float& { return maps(w).m_modelXStretch; },
          VORNA_STUDY(modelXStretchSpin)),
      // The rotation is a double throughout.
      {"ModelXRot", Kind::Double, 0.0, ReadWrite,
       [](QVornaMain& w) { return QVariant(maps(w).m_modelXRot); },
       [](QVornaMain& w, const QVariant& v) {
         maps(w).m_modelXRot = v.toDouble();
         study(w).modelXRotSpin->setValue(v.toDouble());
       }},
  };
  return table;
}

const std::vector<DockKey>& headModelKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      comboIndexRow("CurrentHeadModel", 0, VORNA_STUDY(renderModelCombo)),
  };
  return table;
}

// sensorHeadDistanceMEG and GroupedSensorScale are written but not restored, so their defaults do
// not reach the viewer. The other rows are restored, and where a value has both a viewer field and
// a control, its row sets the two together so that the dialog shows what the viewer uses.
const std::vector<DockKey>& sensors3dKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      {"sensorColor", Kind::Colour, QVariant::fromValue(QColor(0, 0, 0)), ReadWrite,
       [](QVornaMain& w) { return QVariant::fromValue(viewer(w).m_sensorColor); },
       [](QVornaMain& w, const QVariant& v) {
         const QColor colour = v.value<QColor>();
         viewer(w).m_sensorColor = colour;
         // The button shows the colour as an icon, which does not follow the viewer's field by
         // itself, so a new 16 by 16 square is made for each value read. A new QPixmap has
         // undefined content and has to be filled before it is turned into an icon.
         QPixmap swatch(16, 16);
         swatch.fill(colour);
         study(w).sensorColorField->setIcon(QIcon(swatch));
       }},
      checkStateRow("UseOtherModelForSensors", false, VORNA_STUDY(sensorRenderModelCheck)),
      comboIndexRow("ModelForSensors", 0, VORNA_STUDY(sensorRenderModelCombo)),
      memberRow<float>("sensorHeadDistance", Kind::Double, 0.06,
                       [](QVornaMain& w) -> float& { return viewer(w).m_sensorLift; }),
      writeOnly(
          memberRow<float>("sensorHeadDistanceMEG", Kind::Double, 0.0,
                           [](QVornaMain& w) -> float& { return viewer(w).m_megSensorLift; })),
      positioningRow(
          "sensorSize", 1.0, [](QVornaMain& w) -> float& { return viewer(w).m_sensorMarkerScale; },
          VORNA_STUDY(sensorSizeSpin)),
      positioningRow(
          "sensorHeight", 1.0, [](QVornaMain& w) -> float& { return viewer(w).m_megSensorHeight; },
          VORNA_STUDY(sensorHeightSpin)),
      {"sensorType", Kind::Int, 0, ReadWrite,
       [](QVornaMain& w) { return QVariant(viewer(w).m_sensorType); },
       [](QVornaMain& w, const QVariant& v) {
         // The viewer's field comes first, so that anything reacting to the combo box's change
         // already finds the new type there. Writing takes the number from the field, not from the
         // combo box.
         viewer(w).m_sensorType = v.toInt();
         study(w).sensorTypeCombo->setCurrentIndex(v.toInt());
       }},
      writeOnly(
          memberRow<float>("GroupedSensorScale", Kind::Double, 1.0,
                           [](QVornaMain& w) -> float& { return viewer(w).m_groupedSensorScale; })),
  };
  return table;
}

// The rows name spin boxes only, and no field of the viewer is assigned here. Reading and writing
// both go through the dialog.
const std::vector<DockKey>& light3dKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      doubleSpinRow("LightSpecular", 1.0, VORNA_STUDY(LightSpecularSpin)),
      doubleSpinRow("LightAmbient", 0.0, VORNA_STUDY(LightAmbientSpin)),
      doubleSpinRow("LightDiffuse", 1.0, VORNA_STUDY(LightDiffuseSpin)),
      doubleSpinRow("MaterialSpecular", 0.35, VORNA_STUDY(MaterialSpecularSpin)),
      spinRow("MaterialSpecularExponent", 50, VORNA_STUDY(MaterialSpecularExponentSpin)),
  };
  return table;
}

// readViewGroups walks this table itself and does not hand it to readKeys. A row without a set
// function gets a value there only if the loop knows its key, which today is SnapShotFolder alone;
// another such row would be passed over without notice.
const std::vector<DockKey>& snapshotKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      // Without its reaction, which asks for a folder in a box when the edit names none: a
      // read never waits for the user, and the folder comes two keys later.
      {"AutomaticNamingStatus", Kind::Flag, false, ReadWrite,
       [](QVornaMain& w) { return QVariant(study(w).automaticSnapShotNamingCheck->isChecked()); },
       [](QVornaMain& w, const QVariant& v) {
         // The blocker has to be alive when setChecked runs, and restores the previous state when
         // the function ends. It silences every signal of the check box, so no other listener
         // hears of this change either.
         const QSignalBlocker quiet(study(w).automaticSnapShotNamingCheck);
         study(w).automaticSnapShotNamingCheck->setChecked(v.toBool());
       }},
      buttonRow("AutomaticSnapShot3d", false, VORNA_STUDY(automaticSnapShots3dView)),
      // Its default is the application's resource folder: read by the step.
      withoutSet(textRow("SnapShotFolder", QString(), VORNA_STUDY(snapShotFolderEdit))),
      textRow("SnapShotFileName", QStringLiteral("SnapShot"), VORNA_STUDY(snapShotFileNameEdit)),
      spinRow("SnapShotStartIndex", 1, VORNA_STUDY(snapshotAutomaticNamingStartIndex)),
      spinRow("SnapShot3dQuality", 100, VORNA_STUDY(snapshot3dQualitySpin)),
      comboTextRow("SnapShot3dFormat", "JPG", VORNA_STUDY(snapshot3dFormatCombo)),
      comboTextRow("SnapShotCurveFormat", "SVG", VORNA_STUDY(snapshotCurveFormatCombo)),
  };
  return table;
}

// The rows and columns, and likewise the two overlaps, are kept whether or not ManualArr or
// AllowOverlap is on, so numbers entered earlier survive while the option is off. The data sets
// and the timing each have their own pair of radio buttons and their own key.
const std::vector<DockKey>& plotArrayKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      positionPreferenceRow("DataSetPositionPreference", VORNA_STUDY(rowMajorRadioDataSets),
                            VORNA_STUDY(columnMajorRadioDataSets)),
      positionPreferenceRow("TimingPositionPreference", VORNA_STUDY(rowMajorRadioTiming),
                            VORNA_STUDY(columnMajorRadioTiming)),
      buttonRow("ManualArr", false, VORNA_STUDY(manualSubPlotArrCheck)),
      spinRow("ManualNRows", 2, VORNA_STUDY(rowsSubPlotSpin)),
      spinRow("ManualNCols", 10, VORNA_STUDY(columnsSubPlotSpin)),
      buttonRow("AllowOverlap", false, VORNA_STUDY(allowBackgroundOverlapCheck)),
      spinRow("vertOverlap", 30, VORNA_STUDY(backgroundOverlapVerticalSpin)),
      spinRow("horzOverlap", 30, VORNA_STUDY(backgroundOverlapHorizontalSpin)),
  };
  return table;
}

// One choice is spread over two switches. The defaults turn on exactly one of them, so settings
// with neither key select the rubber band.
const std::vector<DockKey>& selectionTypeKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      selectionRow("SelectionRubberband", true, &Ui::MainWindow::actionSelectionRubberband),
      selectionRow("SelectionHorizontal", false, &Ui::MainWindow::actionSelectionHorizontal),
  };
  return table;
}

// As with the selection mode, the defaults turn on exactly one of the switches, here the projected
// layout. A row added for a further layout should have the default false to keep that so.
const std::vector<DockKey>& axesLayoutKeys() {
  using namespace display;
  static const std::vector<DockKey> table = {
      actionRow("AxesArrProjected", true, "AxesArrProjected"),
      actionRow("AxesArrVertical", false, "AxesArrVertical"),
      actionRow("AxesArrTiled", false, "AxesArrTiled"),
  };
  return table;
}

#undef VORNA_STUDY

namespace {

namespace display {

// Covers the four components that the rows reach through pointers. The read and write functions
// call it first and give up altogether when one is missing, so a window that is only partly built
// neither takes half of the settings nor writes half of them.
bool hasTargets(const QVornaMain& w) {
  return w.eegView && w.navigator && w.glViewer && w.configureStudyDialog;
}

// The group is opened relative to the one the caller is in: inside a group A, ShowGrid3d is found
// at A/3dFormat/ShowGrid3d. beginGroup and endGroup must stay paired, since a return between them
// would leave every later key under the wrong path.
void readGroup(QSettings& s, const char* group, const std::vector<DockKey>& table, QVornaMain& w) {
  s.beginGroup(QLatin1String(group));
  readKeys(s, table, w);
  s.endGroup();
}
// The counterpart of readGroup. It must be given the same group name and table, or the values are
// stored where the next read does not look.
void writeGroup(QSettings& s, const char* group, const std::vector<DockKey>& table, QVornaMain& w) {
  s.beginGroup(QLatin1String(group));
  writeKeys(s, table, w);
  s.endGroup();
}

// A quantile switch: its own key, else the older one with the "p" in front, else off.
void readQuantileSwitch(const QSettings& s, const char* key, const char* older, QCheckBox* box) {
  // Whether the newer key is present decides, not its value: with LowerQuantilEnabled false and
  // pLowerQuantilEnabled true the result is off. Where neither exists, the older name is looked up
  // and gives the default, false. Both names are relative to the open group, so this must be
  // called while 3dColor is open.
  const QString name = QLatin1String(s.contains(QLatin1String(key)) ? key : older);
  const bool on = readValue(s, name, Kind::Flag, false).toBool();
  // Sets one of the two full states, so a box that was partially checked does not stay so.
  box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace display

} // namespace

// The group names are repeated as plain strings in writeFormatGroups, and the two lists have to
// agree for a value to come back. If a target is missing, neither the window nor the settings
// object is touched.
void readFormatGroups(QVornaMain& w, QSettings& s) {
  using namespace display;
  if (!hasTargets(w))
    return;
  readGroup(s, "3dFormat", format3dKeys(), w);
  // This group and AxesStyle hold only rows that are written, so there is nothing in them to
  // apply; they are listed to keep this function parallel to the writing one.
  readGroup(s, "ScalpAlgorithm", scalpAlgorithmKeys(), w);
  readGroup(s, "2dFormat", format2dKeys(), w);
  readGroup(s, "2dFormatExtended", format2dExtendedKeys(), w);
  readGroup(s, "AxesStyle", axesStyleKeys(), w);
}

// Writes the groups that readFormatGroups reads, from the same tables. A key added to one of the
// tables is thus handled in both directions, whereas a new table has to be added to both
// functions.
void writeFormatGroups(QVornaMain& w, QSettings& s) {
  using namespace display;
  if (!hasTargets(w))
    return;
  writeGroup(s, "3dFormat", format3dKeys(), w);
  writeGroup(s, "ScalpAlgorithm", scalpAlgorithmKeys(), w);
  writeGroup(s, "2dFormat", format2dKeys(), w);
  writeGroup(s, "2dFormatExtended", format2dExtendedKeys(), w);
  writeGroup(s, "AxesStyle", axesStyleKeys(), w);
}

// Most groups go straight through readGroup. Three are opened by hand because they need more than
// their table: 3dColor for the older key names, 3dSensorPositioning to hold back the mapping, and
// Snapshots for a default that is known only at run time.
void readViewGroups(QVornaMain& w, QSettings& s) {
  using namespace display;
  if (!hasTargets(w))
    return;
  QVornaDialogs::QVornaConfigureStudyDialog& d = study(w);
  // Read before any group is opened here, in the caller's own group; writeViewGroups writes it in
  // the same place.
  readKeys(s, optionsPageKeys(), w);

  s.beginGroup(QStringLiteral("3dColor"));
  readKeys(s, color3dKeys(), w);
  // The table's rows for these two boxes have no set function, so readKeys leaves the boxes alone
  // and these calls set them. They must come before endGroup, because the keys are looked up in
  // 3dColor.
  readQuantileSwitch(s, "LowerQuantilEnabled", "pLowerQuantilEnabled", d.pvalueLowerCheck);
  readQuantileSwitch(s, "UpperQuantilEnabled", "pUpperQuantilEnabled", d.pvalueUpperCheck);
  s.endGroup();
  readGroup(s, "3dCover", cover3dKeys(), w);

  // The viewer does not remap for each value while the positioning is applied.
  s.beginGroup(QStringLiteral("3dSensorPositioning"));
  // The former value is kept so that it can be put back: simply setting true afterwards would
  // switch mapping on in a viewer where it was off.
  const bool mapping = viewer(w).mappingActive;
  viewer(w).mappingActive = false;
  readKeys(s, sensorPositioningKeys(), w);
  // Put back only after the last positioning value is applied, so that none of the single changes
  // sees mapping as active.
  viewer(w).mappingActive = mapping;
  s.endGroup();

  readGroup(s, "3dHeadModel", headModelKeys(), w);
  readGroup(s, "3dSensors", sensors3dKeys(), w);
  readGroup(s, "3dLight", light3dKeys(), w);

  s.beginGroup(QStringLiteral("Snapshots"));
  // Rows are applied in table order, so AutomaticNamingStatus is set while the folder field still
  // has its earlier text. Its row therefore keeps the check box quiet.
  for (const DockKey& row : snapshotKeys()) {
    if (row.set) {
      row.set(w, readValue(s, QLatin1String(row.key), row.kind, row.defaultValue));
    } else if (qstrcmp(row.key, "SnapShotFolder") == 0) {
      // There may be no settings record for this window. The default folder is then an empty
      // string instead of the resource path.
      const ApplicationSettings* settings = settingsRecordOf(&w);
      // A folder stored in the file wins; the resource path is only the default for a missing key.
      // For example, with no SnapShotFolder key the field shows the resource path, and the next
      // save stores that text as the folder.
      d.snapShotFolderEdit->setText(readValue(s, QLatin1String(row.key), Kind::Text,
                                              settings ? settings->resourcePath : QString())
                                        .toString());
    }
  }
  s.endGroup();

  readGroup(s, "PlotArrays", plotArrayKeys(), w);
  readGroup(s, "SelectionType", selectionTypeKeys(), w);
  readGroup(s, "AxesLayout", axesLayoutKeys(), w);
}

// No special steps are needed on this side. A row without a set function still has its get, so the
// quantile switches and the snapshot folder are written by their tables, and since writing changes
// no control the viewer's mapping can stay as it is.
void writeViewGroups(QVornaMain& w, QSettings& s) {
  using namespace display;
  if (!hasTargets(w))
    return;
  // Outside the groups below, to match the place where readViewGroups looks for it.
  writeKeys(s, optionsPageKeys(), w);
  writeGroup(s, "3dColor", color3dKeys(), w);
  writeGroup(s, "3dCover", cover3dKeys(), w);
  writeGroup(s, "3dSensorPositioning", sensorPositioningKeys(), w);
  writeGroup(s, "3dHeadModel", headModelKeys(), w);
  writeGroup(s, "3dSensors", sensors3dKeys(), w);
  writeGroup(s, "3dLight", light3dKeys(), w);
  writeGroup(s, "Snapshots", snapshotKeys(), w);
  writeGroup(s, "PlotArrays", plotArrayKeys(), w);
  writeGroup(s, "SelectionType", selectionTypeKeys(), w);
  writeGroup(s, "AxesLayout", axesLayoutKeys(), w);
}

} // namespace QVornaMainWindow::Workspace

// The labelled editor rows of the 3D viewer's context menu.
#include "widgets/qvornawidgetaction.h"

#include <QtCore/QEvent>
#include <QtCore/QMetaMethod>
#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include <array>

namespace QVornaWidgets {

namespace {

// Builds menu rows of a caption and an editor, where the editor copies its limits and value from a
// widget of the study dialog or, for the camera, has its own. The kind number is the index into
// the table below and is also tested by value in the code, so entries must keep their positions.
// setKind has to come before a row is requested: createWidget reads the kind and its target
// objects then, and makeEditor picks the editor and connects it to a slot found by name. The
// connection is remembered per row, so that deleteWidget can cut it before the row's deferred
// deletion.
constexpr int widgetActionDialogReceiver = 0;
// makeEditor turns this value into the viewer and any other into the dialog. It names who gets the
// change, not where the limits come from: the light kinds 36 to 38 report to the viewer but copy a
// dialog spin box.
constexpr int widgetActionViewerReceiver = 1;

// Kinds 0..53.
constexpr std::array<QVornaWidgetAction::KindInfo, 54> widgetActionKinds = {{
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "Theta "), "",
     widgetActionViewerReceiver, "OnCameraThetaSpinContext"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "Phi   "), "",
     widgetActionViewerReceiver, "OnCameraPhiSpinContext"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "Zoom  "), "",
     widgetActionViewerReceiver, "OnCameraZoomSpinContext"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "use N colors:"), "ncolorEdit",
     widgetActionDialogReceiver, "OnVIEWAVERAGENColorValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "use 1 color / amp:"), "colorbyampEdit",
     widgetActionDialogReceiver, "OnVIEWAVERAGEColorByAmpValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "df 1:"), "df1Spin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEDf1Spin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "df 2:"), "df2Spin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEDf2Spin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "P upper 1:"), "pvalueUpperMinSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEPValueUpperMinSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "P upper 2:"), "pvalueUpperMaxSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEPValueUpperMaxSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "P lower 1:"), "pvalueLowerMinSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEPValueLowerMinSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "P lower 2:"), "pvalueLowerMaxSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEPValueLowerMaxSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "T upper 1:"), "upperMinTSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEUpperMinTSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "T upper 2:"), "upperMaxTSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEUpperMaxTSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "T lower 1:"), "lowerMinTSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGELowerMinTSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "T lower 2:"), "lowerMaxTSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGELowerMaxTSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "F upper:"), "upperFSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEUpperFSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "F lower:"), "lowerFSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGELowerFSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "neck cover amount:"), "cutrealbotSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGECutRealBotValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "neck cover angle:"),
     "cutrealbotXRotSpin", widgetActionDialogReceiver, "OnVIEWAVERAGECutRealBotXRotValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "cover color:"),
     "actionSelectCoverColor", widgetActionDialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "cover edge width:"),
     "cutrealbotEdgeWidthSpin", widgetActionDialogReceiver,
     "OnVIEWAVERAGECoverWidthSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "covered colormap ratio:"),
     "pcolorCoverRangeSpin", widgetActionDialogReceiver, "OnVIEWAVERAGEPColorCoverRangeSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "cover edge width ratio:"),
     "tEdgeWidthSpin", widgetActionDialogReceiver, "OnVIEWAVERAGETEdgeWidthSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor distance:"),
     "coverByDistanceSpin", widgetActionDialogReceiver, "OnVIEWAVERAGECoverByDistanceValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "grouped sensor scaling:"),
     "groupedSensorScaleSpin", widgetActionDialogReceiver, "OnVIEWAVERAGEGroupedSensorScaleSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor type:"), "sensorTypeCombo",
     widgetActionDialogReceiver, "OnVIEWAVERAGESensorType"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor size:"), "sensorSizeSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGESensorSizeSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "EEG sensor head distance:"),
     "sensorHeadDistanceSpin", widgetActionDialogReceiver, "OnVIEWAVERAGESensorHeadDistanceSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "MEG sensor head distance:"),
     "sensorHeadDistanceSpinMEG", widgetActionDialogReceiver,
     "OnVIEWAVERAGESensorHeadDistanceSpinMEG"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "MEG sensor height:"),
     "sensorHeightSpin", widgetActionDialogReceiver, "OnVIEWAVERAGESensorHeightSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor color:"),
     "actionSelectSensorColor", widgetActionDialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "model y offset:"), "modelYOffsetSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEYOffsetSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "model z offset:"), "modelZOffsetSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEZOffsetSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "model x rotation:"), "modelXRotSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEXRotSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor theta scaling:"),
     "modelThetaScalingSpin", widgetActionDialogReceiver,
     "OnVIEWAVERAGEThetaScalingSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "model x stretch:"),
     "modelXStretchSpin", widgetActionDialogReceiver, "OnVIEWAVERAGEXStretchSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "light  ambient:"), "LightAmbientSpin",
     widgetActionViewerReceiver, "setAmbientLight"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "light  diffuse:"), "LightDiffuseSpin",
     widgetActionViewerReceiver, "setDiffuseLight"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "light specular:"), "LightSpecularSpin",
     widgetActionViewerReceiver, "setSpecularLight"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "material specular:"),
     "MaterialSpecularSpin", widgetActionDialogReceiver,
     "OnVIEWAVERAGEMaterialSpecularSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "material specular exp.:"),
     "MaterialSpecularExponentSpin", widgetActionDialogReceiver,
     "OnVIEWAVERAGEMaterialSpecularExponentSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "manual rows/columns:"),
     "manualSubPlotArrCheck", widgetActionDialogReceiver,
     "OnVIEWAVERAGEPlotArraysManualSubPlotArr"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "rows:"), "rowsSubPlotSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEPlotArraysRowsSubPlot"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "columns:"), "columnsSubPlotSpin",
     widgetActionDialogReceiver, "OnVIEWAVERAGEPlotArraysColumnsSubPlot"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "timing:"), "",
     widgetActionDialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "datasets:"), "",
     widgetActionDialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "timing row major"),
     "rowMajorRadioTiming", widgetActionDialogReceiver,
     "OnVIEWAVERAGEPlotArraysRowMajorRadioTiming"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "timing column major"),
     "columnMajorRadioTiming", widgetActionDialogReceiver,
     "OnVIEWAVERAGEPlotArraysColumnMajorRadioTiming"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "datasets row major"),
     "rowMajorRadioDataSets", widgetActionDialogReceiver,
     "OnVIEWAVERAGEPlotArraysRowMajorRadioDataSets"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "datasets column major"),
     "columnMajorRadioDataSets", widgetActionDialogReceiver,
     "OnVIEWAVERAGEPlotArraysColumnMajorRadioDataSets"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "allow overlap:"),
     "allowBackgroundOverlapCheck", widgetActionDialogReceiver,
     "OnVIEWAVERAGEPlotArraysAllowBackgroundOverlap"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "vertical [%]:"),
     "backgroundOverlapVerticalSpin", widgetActionDialogReceiver,
     "OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapVertical"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "horizontal [%]:"),
     "backgroundOverlapHorizontalSpin", widgetActionDialogReceiver,
     "OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapHorizontal"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "use default zoom"), "useDefaultZoom",
     widgetActionDialogReceiver, "OnVIEWAVERAGEPlotArraysUseDefaultZoom"},
}};

// Connects signal of sender to the named slot of receiver, taking one argument of the given
// type, when the receiver has that slot; an empty connection otherwise.
QMetaObject::Connection connectWidgetActionEditor(QObject* sender, const char* signal,
                                                  QObject* receiver, const char* slot,
                                                  const char* type) {
  // The slot name may be empty but not null. Kinds with an empty name, such as the colour
  // swatches, end here.
  if (!sender || !receiver || !*slot)
    return {};
  // The lookup compares text, so the signal is brought into the normalized form the meta-object
  // stores.
  const int signalIndex =
      sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
  // Kind 5 gives "OnVIEWAVERAGEDf1Spin(double)". This signature is not normalized, so `type` must
  // be spelt as the meta-object has it, without extra spaces.
  const QByteArray signature = QByteArray(slot) + '(' + type + ')';
  const int slotIndex = receiver->metaObject()->indexOfSlot(signature.constData());
  // The lookup wants the exact argument type: a receiver whose slot takes an int is not matched by
  // "double". Nothing is reported then; the row still shows its editor, but changes in it go
  // nowhere.
  if (signalIndex < 0 || slotIndex < 0)
    return {};
  // Connecting through meta-methods needs no knowledge of the receiver's class, which is why
  // dialog and viewer can be passed around as plain QObjects.
  return QObject::connect(sender, sender->metaObject()->method(signalIndex), receiver,
                          receiver->metaObject()->method(slotIndex));
}

// The kinds whose editor is an integer spin box.
bool widgetActionIntegerKind(int kind) {
  // This list has to agree with the dialog's widgets: makeEditor casts the mirrored widget to
  // QSpinBox for these kinds and to QDoubleSpinBox for the real ones, and a mismatch leaves the
  // row with its caption alone.
  return kind == 3 || kind == 18 || kind == 40 || kind == 42 || kind == 43 || kind == 51 ||
         kind == 52;
}

// The kinds that need the viewer: the camera, the colour swatches and the lights.
bool widgetActionViewerKind(int kind) {
  // The swatches, 19 and 30, have the dialog as receiver in the table and still need the viewer to
  // be there. Negative numbers would pass the first test, but makeEditor has already turned them
  // away through kindInfo.
  return kind <= 2 || kind == 19 || kind == 30 || (kind >= 36 && kind <= 38);
}

// `from` must not be null; the caller has checked its cast.
QSpinBox* makeWidgetActionIntegerSpin(QWidget* parent, const QSpinBox* from) {
  auto* spin = new QSpinBox(parent);
  spin->setMinimum(from->minimum());
  spin->setMaximum(from->maximum());
  spin->setSingleStep(from->singleStep());
  // The value comes after the limits because a spin box clamps it to the range in force. With the
  // default 0 to 99, a value of 200 set first would end as 99.
  spin->setValue(from->value());
  return spin;
}

QDoubleSpinBox* makeWidgetActionRealSpin(QWidget* parent, double minimum, double maximum,
                                         int decimals, double step, double value) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setMinimum(minimum);
  spin->setMaximum(maximum);
  // The decimals have to be set before step and value, since the box rounds a value to them: under
  // the default two decimals 0.001 would be stored as 0.00.
  spin->setDecimals(decimals);
  spin->setSingleStep(step);
  spin->setAccelerated(true);
  spin->setValue(value);
  return spin;
}

} // namespace

QVornaWidgetAction::QVornaWidgetAction(QObject* parent) : QWidgetAction(parent) {}

// The one place that checks the range of a kind; 0 to 53 give an entry, anything else null. The
// entry lies in a constant table, so the pointer stays valid and is never freed.
const QVornaWidgetAction::KindInfo* QVornaWidgetAction::kindInfo(int kind) {
  if (kind < 0 || kind >= int(widgetActionKinds.size()))
    return nullptr;
  return &widgetActionKinds[size_t(kind)];
}

// Gives the untranslated source text, which callers pass through tr(). An unknown kind gives an
// empty string, not null.
const char* QVornaWidgetAction::labelText(int kind) {
  const KindInfo* info = kindInfo(kind);
  return info ? info->label : "";
}

QIcon QVornaWidgetAction::swatchIcon(const QColor& color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(color);
  return QIcon(pixmap);
}

// Stores the targets without touching rows already handed out; those keep the editors and
// connections they were built with. A kind outside the table is kept too, and leaves the text
// empty and createWidget without a row.
void QVornaWidgetAction::setKind(int kind, QObject* studyDialog, QObject* mainWindow,
                                 QObject* viewer) {
  m_kind = kind;
  m_dialog = studyDialog;
  m_mainWindow = mainWindow;
  m_viewer = viewer;
  setText(tr(labelText(kind)));
}

// This state is kept apart from the action's own enabled flag. It is remembered as well as
// applied, because createWidget gives it to rows made later.
void QVornaWidgetAction::setWidgetEnabled(bool enabled) {
  m_enabled = enabled;
  // The toolkit's list holds the rows handed out and not yet let go.
  for (QWidget* widget : createdWidgets())
    widget->setEnabled(enabled);
}

// On a change of the action the base class sets its rows to the action's own enabled state, which
// would wake rows that setWidgetEnabled(false) had greyed out. They are therefore disabled again,
// and this has to follow the base call. With m_enabled true the base result stands.
bool QVornaWidgetAction::event(QEvent* change) {
  const bool handled = QWidgetAction::event(change);
  if (change->type() == QEvent::ActionChanged && !m_enabled)
    for (QWidget* widget : createdWidgets())
      widget->setEnabled(false);
  return handled;
}

// Works on the editor of the newest row; without one, or with another sort of editor, nothing
// happens. A real change of state emits toggled and so reaches the connected slot, while setting
// the state it already has emits nothing.
void QVornaWidgetAction::setEditorChecked(bool checked) {
  // Only check boxes and radio buttons: the swatch kinds' tool buttons are buttons too.
  if (qobject_cast<QCheckBox*>(m_editor) || qobject_cast<QRadioButton*>(m_editor))
    static_cast<QAbstractButton*>(m_editor.data())->setChecked(checked);
}

// The toolkit asks for a row for each place the action is shown in, so several rows of one action
// can exist at once.
QWidget* QVornaWidgetAction::createWidget(QWidget* parent) {
  const KindInfo* info = kindInfo(m_kind);
  if (!info)
    return nullptr;
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  // Kinds 0 to 16, 21 and 22 stand further in with a tighter gap: "df 1:" (5) starts at 33 pixels,
  // "cover edge width:" (20) at 5.
  const bool indented = m_kind <= 16 || m_kind == 21 || m_kind == 22;
  layout->setContentsMargins(indented ? 33 : 5, 0, 0, 0);
  layout->setSpacing(indented ? 1 : 3);
  layout->addWidget(new QLabel(tr(info->label), row));
  QMetaObject::Connection connection;
  // The editor is a child of the row and goes with it. Null is a normal result and leaves a row
  // with a caption only.
  QWidget* editor = makeEditor(row, &connection);
  if (editor)
    layout->addWidget(editor);
  // A row built while the editors are disabled starts disabled, and its label and editor follow
  // it.
  row->setEnabled(m_enabled);
  // These two follow the latest row only. Earlier rows stay reachable through createdWidgets() and
  // through their entries in m_connections.
  m_row = row;
  m_editor = editor;
  // An empty connection tests false, so captions, swatches and editors whose slot was not found
  // get no entry.
  if (connection) {
    m_connections.insert(row, connection);
    // Covers a row that dies with its parent without passing through deleteWidget; its address
    // must not stay behind as a key. The row pointer serves just as that key here and is not
    // followed. With the action as context, the lambda is dropped if the action goes first.
    connect(row, &QObject::destroyed, this, [this, row] { m_connections.remove(row); });
  }
  return row;
}

// Goes through the families in order: camera, swatches, combo box, check and radio buttons,
// integer spin boxes, and real spin boxes for what is left. Null means caption only. `connection`
// must not be null and is written just where an editor is connected. Values are set before
// connecting, so building a row does not send a change to the receiver.
QWidget* QVornaWidgetAction::makeEditor(QWidget* row, QMetaObject::Connection* connection) {
  const KindInfo* info = kindInfo(m_kind);
  // Without its dialog or viewer a row shows its caption only, and nothing is connected.
  if (!info || (widgetActionViewerKind(m_kind) && !m_viewer) || (m_kind >= 3 && !m_dialog))
    return nullptr;
  // For the camera kinds the dialog may be missing; they take the viewer here and return before
  // the dialog is used.
  QObject* receiver =
      info->receiver == widgetActionViewerReceiver ? m_viewer.data() : m_dialog.data();
  if (m_kind <= 2) {
    // The camera: its own ranges; the viewer keeps the value equal to the camera's. Theta takes
    // the tool bar's range: the view cannot show a polar angle outside 0..180.
    QDoubleSpinBox* spin = m_kind == 0 ? makeWidgetActionRealSpin(row, 0.0, 180.0, 2, 0.5, 90.0)
                           : m_kind == 1
                               ? makeWidgetActionRealSpin(row, -180.0, 180.0, 2, 0.5, 180.0)
                               : makeWidgetActionRealSpin(row, 0.0001, 20.0, 2, 0.1, 10.0);
    *connection =
        connectWidgetActionEditor(spin, "valueChanged(double)", receiver, info->slot, "double");
    return spin;
  }
  // Everything else mirrors a dialog widget of that name; a dialog without it (or with a widget
  // of another type) leaves the caption alone.
  QObject* mirrored = *info->dialogEditor
                          ? m_dialog->findChild<QObject*>(QLatin1String(info->dialogEditor))
                          : nullptr;
  // Kinds 44 and 45, "timing:" and "datasets:", name no dialog widget and always end here, as
  // headings of the radio rows after them.
  if (!mirrored)
    return nullptr;
  // For the swatches the name in the table is that of a QAction, not of a widget.
  if (m_kind == 19 || m_kind == 30) {
    auto* action = qobject_cast<QAction*>(mirrored);
    if (!action)
      return nullptr;
    // The swatch shows the viewer's colour in the menu and on the dialog's button and action;
    // clicking it runs the dialog's colour chooser.
    const QIcon icon = swatchIcon(swatchColor ? swatchColor() : QColor(Qt::white));
    // The dialog's colour button is optional: without it the action and the menu still get the
    // icon.
    if (auto* field = m_dialog->findChild<QAbstractButton*>(
            QLatin1String(m_kind == 19 ? "coverColorField" : "sensorColorField")))
      field->setIcon(icon);
    action->setIcon(icon);
    // The tool button triggers the action itself, so no connection is reported back and
    // deleteWidget finds none to cut for this row.
    auto* button = new QToolButton(row);
    button->setDefaultAction(action);
    return button;
  }
  if (m_kind == 25) {
    auto* source = qobject_cast<QComboBox*>(mirrored);
    if (!source)
      return nullptr;
    auto* combo = new QComboBox(row);
    // Texts and icons are copied in the source's order, which matters because the slot receives
    // the index: entry 2 here has to be entry 2 in the dialog. Other item data is not carried
    // over.
    for (int i = 0; i < source->count(); ++i) {
      combo->addItem(source->itemText(i));
      combo->setItemIcon(i, source->itemIcon(i));
    }
    // An empty source has index -1, which means no selection here too. The activated signal
    // connected next fires on the user's choice and not on index changes made in code.
    combo->setCurrentIndex(source->currentIndex());
    *connection = connectWidgetActionEditor(combo, "activated(int)", receiver, info->slot, "int");
    return combo;
  }
  // The source needs to be no more than some QAbstractButton; the kind decides what the row shows,
  // a radio button for 46 to 49 and a check box for 41, 50 and 53.
  if (m_kind == 41 || m_kind == 50 || m_kind == 53 || (m_kind >= 46 && m_kind <= 49)) {
    auto* source = qobject_cast<QAbstractButton*>(mirrored);
    if (!source)
      return nullptr;
    QAbstractButton* button = nullptr;
    if (m_kind >= 46 && m_kind <= 49) {
      auto* radio = new QRadioButton(row);
      // Alone in its row anyway; the dialog keeps the pairs consistent.
      radio->setAutoExclusive(false);
      button = radio;
    } else {
      button = new QCheckBox(row);
    }
    // Done before connecting, so that taking over a checked state does not emit toggled into the
    // receiver.
    button->setChecked(source->isChecked());
    *connection = connectWidgetActionEditor(button, "toggled(bool)", receiver, info->slot, "bool");
    return button;
  }
  if (widgetActionIntegerKind(m_kind)) {
    auto* source = qobject_cast<QSpinBox*>(mirrored);
    if (!source)
      return nullptr;
    // Limits, step and value are a snapshot of the dialog's box at this moment; nothing here makes
    // the new box follow later changes.
    QSpinBox* spin = makeWidgetActionIntegerSpin(row, source);
    // The number of colours steps by one, whatever the dialog's editor does.
    if (m_kind == 3)
      spin->setSingleStep(1);
    *connection = connectWidgetActionEditor(spin, "valueChanged(int)", receiver, info->slot, "int");
    return spin;
  }
  // What remains are the real-valued kinds 4 to 17, 20 to 24, 26 to 29 and 31 to 39. A kind added
  // to the table without a branch above also lands here and needs a QDoubleSpinBox in the dialog.
  auto* source = qobject_cast<QDoubleSpinBox*>(mirrored);
  if (!source)
    return nullptr;
  QDoubleSpinBox* spin =
      makeWidgetActionRealSpin(row, source->minimum(), source->maximum(), source->decimals(),
                               source->singleStep(), source->value());
  *connection =
      connectWidgetActionEditor(spin, "valueChanged(double)", receiver, info->slot, "double");
  return spin;
}

// The counterpart of createWidget, called by the toolkit when a place showing the action lets its
// row go. Null is ignored.
void QVornaWidgetAction::deleteWidget(QWidget* widget) {
  if (!widget)
    return;
  // The row is deleted later: its editor must not reach the receiver meanwhile.
  const auto found = m_connections.find(widget);
  // Rows without a connection have no entry. Erasing it here does not upset the destroyed handler,
  // for which removing an absent key does nothing.
  if (found != m_connections.end()) {
    QObject::disconnect(found.value());
    m_connections.erase(found);
  }
  // The deletion waits for the event loop, since the release may come while the row's own editor
  // is still handling an event; hiding takes the row off the screen at once.
  widget->hide();
  widget->deleteLater();
  // Letting an older row go must leave the newer one's pointers alone, or setEditorChecked would
  // lose an editor that is still shown.
  if (widget == m_row) {
    m_row = nullptr;
    m_editor = nullptr;
  }
}

} // namespace QVornaWidgets

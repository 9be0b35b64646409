// The labelled editor rows of the 3D viewer's context menu.
#include "widgets/qvornawidgetaction.h"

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

constexpr int dialogReceiver = 0;
constexpr int viewerReceiver = 1;

// Kinds 0..53; those the menu does not use have an empty label.
constexpr std::array<QVornaWidgetAction::KindInfo, 54> kinds = {{
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "Theta "), "", viewerReceiver,
     "OnCameraThetaSpinContext"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "Phi   "), "", viewerReceiver,
     "OnCameraPhiSpinContext"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "Zoom  "), "", viewerReceiver,
     "OnCameraZoomSpinContext"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "use N colors:"), "ncolorEdit",
     dialogReceiver, "OnVIEWAVERAGENColorValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "use 1 color / amp:"), "colorbyampEdit",
     dialogReceiver, "OnVIEWAVERAGEColorByAmpValueChanged"},
    {"", "", dialogReceiver, ""},
    {"", "", dialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "P upper 1:"), "pvalueUpperMinSpin",
     dialogReceiver, "OnVIEWAVERAGEPValueUpperMinSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "P upper 2:"), "pvalueUpperMaxSpin",
     dialogReceiver, "OnVIEWAVERAGEPValueUpperMaxSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "P lower 1:"), "pvalueLowerMinSpin",
     dialogReceiver, "OnVIEWAVERAGEPValueLowerMinSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "P lower 2:"), "pvalueLowerMaxSpin",
     dialogReceiver, "OnVIEWAVERAGEPValueLowerMaxSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "T upper 1:"), "upperMinTSpin",
     dialogReceiver, "OnVIEWAVERAGEUpperMinTSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "T upper 2:"), "upperMaxTSpin",
     dialogReceiver, "OnVIEWAVERAGEUpperMaxTSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "T lower 1:"), "lowerMinTSpin",
     dialogReceiver, "OnVIEWAVERAGELowerMinTSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "T lower 2:"), "lowerMaxTSpin",
     dialogReceiver, "OnVIEWAVERAGELowerMaxTSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "F upper:"), "upperFSpin",
     dialogReceiver, "OnVIEWAVERAGEUpperFSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "F lower:"), "lowerFSpin",
     dialogReceiver, "OnVIEWAVERAGELowerFSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "neck cover amount:"), "cutrealbotSpin",
     dialogReceiver, "OnVIEWAVERAGECutRealBotValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "neck cover angle:"),
     "cutrealbotXRotSpin", dialogReceiver, "OnVIEWAVERAGECutRealBotXRotValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "cover color:"),
     "actionSelectCoverColor", dialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "cover edge width:"),
     "cutrealbotEdgeWidthSpin", dialogReceiver, "OnVIEWAVERAGECoverWidthSpinValueChanged"},
    {"", "", dialogReceiver, ""},
    {"", "", dialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor distance:"),
     "coverByDistanceSpin", dialogReceiver, "OnVIEWAVERAGECoverByDistanceValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "grouped sensor scaling:"),
     "groupedSensorScaleSpin", dialogReceiver, "OnVIEWAVERAGEGroupedSensorScaleSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor type:"), "sensorTypeCombo",
     dialogReceiver, "OnVIEWAVERAGESensorType"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor size:"), "sensorSizeSpin",
     dialogReceiver, "OnVIEWAVERAGESensorSizeSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "EEG sensor head distance:"),
     "sensorHeadDistanceSpin", dialogReceiver, "OnVIEWAVERAGESensorHeadDistanceSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "MEG sensor head distance:"),
     "sensorHeadDistanceSpinMEG", dialogReceiver, "OnVIEWAVERAGESensorHeadDistanceSpinMEG"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "MEG sensor height:"),
     "sensorHeightSpin", dialogReceiver, "OnVIEWAVERAGESensorHeightSpin"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor color:"),
     "actionSelectSensorColor", dialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "model y offset:"), "modelYOffsetSpin",
     dialogReceiver, "OnVIEWAVERAGEYOffsetSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "model z offset:"), "modelZOffsetSpin",
     dialogReceiver, "OnVIEWAVERAGEZOffsetSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "model x rotation:"), "modelXRotSpin",
     dialogReceiver, "OnVIEWAVERAGEXRotSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "sensor theta scaling:"),
     "modelThetaScalingSpin", dialogReceiver, "OnVIEWAVERAGEThetaScalingSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "model x stretch:"),
     "modelXStretchSpin", dialogReceiver, "OnVIEWAVERAGEXStretchSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "light  ambient:"), "LightAmbientSpin",
     viewerReceiver, "setAmbientLight"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "light  diffuse:"), "LightDiffuseSpin",
     viewerReceiver, "setDiffuseLight"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "light specular:"), "LightSpecularSpin",
     viewerReceiver, "setSpecularLight"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "material specular:"),
     "MaterialSpecularSpin", dialogReceiver, "OnVIEWAVERAGEMaterialSpecularSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "material specular exp.:"),
     "MaterialSpecularExponentSpin", dialogReceiver,
     "OnVIEWAVERAGEMaterialSpecularExponentSpinValueChanged"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "manual rows/columns:"),
     "manualSubPlotArrCheck", dialogReceiver, "OnVIEWAVERAGEPlotArraysManualSubPlotArr"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "rows:"), "rowsSubPlotSpin",
     dialogReceiver, "OnVIEWAVERAGEPlotArraysRowsSubPlot"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "columns:"), "columnsSubPlotSpin",
     dialogReceiver, "OnVIEWAVERAGEPlotArraysColumnsSubPlot"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "timing:"), "", dialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "datasets:"), "", dialogReceiver, ""},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "timing row major"),
     "rowMajorRadioTiming", dialogReceiver, "OnVIEWAVERAGEPlotArraysRowMajorRadioTiming"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "timing column major"),
     "columnMajorRadioTiming", dialogReceiver, "OnVIEWAVERAGEPlotArraysColumnMajorRadioTiming"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "datasets row major"),
     "rowMajorRadioDataSets", dialogReceiver, "OnVIEWAVERAGEPlotArraysRowMajorRadioDataSets"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "datasets column major"),
     "columnMajorRadioDataSets", dialogReceiver, "OnVIEWAVERAGEPlotArraysColumnMajorRadioDataSets"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "allow overlap:"),
     "allowBackgroundOverlapCheck", dialogReceiver,
     "OnVIEWAVERAGEPlotArraysAllowBackgroundOverlap"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "vertical [%]:"),
     "backgroundOverlapVerticalSpin", dialogReceiver,
     "OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapVertical"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "horizontal [%]:"),
     "backgroundOverlapHorizontalSpin", dialogReceiver,
     "OnVIEWAVERAGEPlotArraysAllowBackgroundOverlapHorizontal"},
    {QT_TRANSLATE_NOOP("QVornaWidgets::QVornaWidgetAction", "use default zoom"), "useDefaultZoom",
     dialogReceiver, "OnVIEWAVERAGEPlotArraysUseDefaultZoom"},
}};

// Connects signal of sender to the named slot of receiver when the receiver has it, taking
// one argument of the given type.
void connectToSlot(QObject* sender, const char* signal, QObject* receiver, const char* slot,
                   const char* type) {
  if (!sender || !receiver || !*slot)
    return;
  const QByteArray signature = QByteArray(slot) + '(' + type + ')';
  if (receiver->metaObject()->indexOfSlot(signature.constData()) < 0)
    return;
  QObject::connect(sender, QByteArray(QByteArray("2") + signal).constData(), receiver,
                   QByteArray("1" + signature).constData());
}

} // namespace

QVornaWidgetAction::QVornaWidgetAction(QObject* parent) : QWidgetAction(parent) {}

const QVornaWidgetAction::KindInfo* QVornaWidgetAction::kindInfo(int kind) {
  if (kind < 0 || kind >= int(kinds.size()))
    return nullptr;
  return &kinds[size_t(kind)];
}

const char* QVornaWidgetAction::labelText(int kind) {
  const KindInfo* info = kindInfo(kind);
  return info ? info->label : "";
}

QIcon QVornaWidgetAction::swatchIcon(const QColor& color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(color);
  return QIcon(pixmap);
}

void QVornaWidgetAction::setKind(int kind, QObject* studyDialog, QObject* mainWindow,
                                 QObject* viewer) {
  m_kind = kind;
  m_dialog = studyDialog;
  m_mainWindow = mainWindow;
  m_viewer = viewer;
  setText(tr(labelText(kind)));
}

void QVornaWidgetAction::setWidgetEnabled(bool enabled) {
  m_enabled = enabled;
  for (QWidget* widget : createdWidgets())
    widget->setEnabled(enabled);
}

QWidget* QVornaWidgetAction::createWidget(QWidget* parent) {
  const KindInfo* info = kindInfo(m_kind);
  if (!info)
    return nullptr;
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  const bool indented = (m_kind >= 0 && m_kind <= 16) || m_kind == 21 || m_kind == 22;
  layout->setContentsMargins(indented ? 33 : 5, 1, 5, 1);
  layout->setSpacing(indented ? 1 : 3);
  auto* label = new QLabel(tr(info->label), row);
  layout->addWidget(label);
  QObject* receiver = info->receiver == viewerReceiver ? m_viewer.data() : m_dialog.data();
  QObject* mirrored =
      m_dialog && *info->dialogEditor ? m_dialog->findChild<QObject*>(info->dialogEditor) : nullptr;
  QWidget* editor = nullptr;
  if (m_kind <= 2) {
    // The camera: its own ranges; the tool bar's spin boxes take the value on.
    auto* spin = new QDoubleSpinBox(row);
    // Theta takes the tool bar's range: the view cannot show a polar angle outside 0..180.
    spin->setRange(m_kind == 2 ? 0.0001 : m_kind == 0 ? 0.0 : -180.0, m_kind == 2 ? 20.0 : 180.0);
    spin->setSingleStep(m_kind == 2 ? 0.1 : 0.5);
    spin->setDecimals(2);
    spin->setValue(m_kind == 0 ? 90.0 : m_kind == 1 ? 180.0 : 10.0);
    connectToSlot(spin, "valueChanged(double)", receiver, info->slot, "double");
    editor = spin;
  } else if (m_kind == 19 || m_kind == 30) {
    auto* button = new QToolButton(row);
    if (auto* action = qobject_cast<QAction*>(mirrored))
      button->setDefaultAction(action);
    const QIcon icon = swatchIcon(swatchColor ? swatchColor() : QColor(Qt::white));
    button->setIcon(icon);
    if (auto* action = qobject_cast<QAction*>(mirrored))
      action->setIcon(icon);
    if (m_dialog)
      if (auto* field = m_dialog->findChild<QAbstractButton*>(m_kind == 19 ? "coverColorField"
                                                                           : "sensorColorField"))
        field->setIcon(icon);
    editor = button;
  } else if (m_kind == 25) {
    auto* combo = new QComboBox(row);
    if (auto* source = qobject_cast<QComboBox*>(mirrored)) {
      for (int i = 0; i < source->count(); ++i)
        combo->addItem(source->itemIcon(i), source->itemText(i));
      combo->setCurrentIndex(source->currentIndex());
    }
    connectToSlot(combo, "activated(int)", receiver, info->slot, "int");
    editor = combo;
  } else if (m_kind == 44 || m_kind == 45) {
    // Section labels: no editor.
  } else if (m_kind == 41 || m_kind == 50 || m_kind == 53) {
    auto* check = new QCheckBox(row);
    if (auto* source = qobject_cast<QAbstractButton*>(mirrored))
      check->setChecked(source->isChecked());
    connectToSlot(check, "toggled(bool)", receiver, info->slot, "bool");
    editor = check;
  } else if (m_kind >= 46 && m_kind <= 49) {
    auto* radio = new QRadioButton(row);
    // The four buttons are two groups of two: independent of the row's other buttons.
    radio->setAutoExclusive(false);
    if (auto* source = qobject_cast<QAbstractButton*>(mirrored))
      radio->setChecked(source->isChecked());
    connectToSlot(radio, "toggled(bool)", receiver, info->slot, "bool");
    editor = radio;
  } else if (auto* source = qobject_cast<QDoubleSpinBox*>(mirrored)) {
    auto* spin = new QDoubleSpinBox(row);
    spin->setDecimals(source->decimals());
    spin->setRange(source->minimum(), source->maximum());
    spin->setSingleStep(source->singleStep());
    spin->setValue(source->value());
    spin->setAccelerated(true);
    connectToSlot(spin, "valueChanged(double)", receiver, info->slot, "double");
    editor = spin;
  } else if (auto* whole = qobject_cast<QSpinBox*>(mirrored)) {
    auto* spin = new QSpinBox(row);
    spin->setRange(whole->minimum(), whole->maximum());
    spin->setSingleStep(m_kind == 3 ? 1 : whole->singleStep());
    spin->setValue(whole->value());
    connectToSlot(spin, "valueChanged(int)", receiver, info->slot, "int");
    editor = spin;
  }
  if (editor)
    layout->addWidget(editor);
  row->setEnabled(m_enabled);
  m_row = row;
  m_editor = editor;
  return row;
}

} // namespace QVornaWidgets

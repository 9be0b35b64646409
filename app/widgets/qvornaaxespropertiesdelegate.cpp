// The editors of the axes properties, and the ranges that follow the active signal.
#include "widgets/qvornaaxespropertiesdelegate.h"

#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtCore/QMutexLocker>
#include <QtWidgets/QComboBox>

#include <cmath>

namespace QVornaWidgets {

namespace {

constexpr double axesPropertyLimit = 1000000.0;

} // namespace

QVornaAxesPropertiesDelegate::QVornaAxesPropertiesDelegate(QObject* parent,
                                                           QStandardItemModel* itemModel)
    : QVornaPropertyDelegate(parent, itemModel) {}

PropertyEditor QVornaAxesPropertiesDelegate::editorFor(int group, int item) const {
  using E = PropertyEditor;
  const E amplitude{E::Double, -axesPropertyLimit, axesPropertyLimit};
  const E count{E::Integer, 0, 100};
  switch (group) {
  case 0: // general
    if (item == 0)
      return {E::Text};
    if (item == 1)
      return amplitude;
    if (item == 2)
      return count;
    break;
  case 1: // style
    if (item == 0)
      return count;
    if (item == 1)
      return {E::LineStyle};
    if (item == 2)
      return {E::Colour};
    break;
  case 2: // scaling
    if (item == 0 || item == 1)
      return amplitude;
    if (item == 2 || item == 3)
      return {E::Check};
    if (item == 4 || item == 5)
      return {E::Double, 0.0, axesPropertyLimit};
    break;
  case 3: // signal processing
    if (item == 0 || item == 2 || item == 4 || item == 5)
      return {E::Check};
    if (item == 1 || item == 3)
      return {E::Double, 0.01, axesPropertyLimit};
    break;
  case 4: // marker
    if (item == 0)
      return {E::Check};
    if (item == 1)
      return {E::Marker};
    if (item == 2)
      return count;
    break;
  case 5: // axis geometry
    if (item == 0)
      return count;
    if (item >= 1 && item <= 4)
      return {E::Double, 0.0, axesPropertyLimit};
    break;
  case 6: // axis features
    if (item >= 0 && item <= 11)
      return {E::Check};
    break;
  default:
    break;
  }
  return {};
}

void QVornaAxesPropertiesDelegate::fitRange(int group, int item, PropertyEditor& editor) const {
  const bool baseline = group == 2 && (item == 4 || item == 5);
  const bool cutOff = group == 3 && (item == 1 || item == 3);
  if ((!baseline && !cutOff) || !doc || !mainWindow || !mainWindow->QVornaPropertiesWnd)
    return;
  const QVornaDockWidgets::QVornaPropertiesView* view =
      mainWindow->QVornaPropertiesWnd->propertiesView;
  const QComboBox* combo = view ? view->activeSignalCombo.data() : nullptr;
  if (!combo || combo->currentIndex() < 0)
    return;
  // The combo box lists the shown traces only; its entry names the trace, as for the edit the
  // properties view applies.
  const QString name = combo->currentText();
  QMutexLocker lock(&doc->documentMutex);
  const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
  if (!ds)
    return;
  for (const vornaData::vornaDataTrace* t : ds->dataTraces) {
    if (!t || t->Name.toQString() != name)
      continue;
    // A trace without a usable sampling rate has no duration or Nyquist frequency.
    if (!(t->SampleRate > 0.0) || !std::isfinite(t->SampleRate))
      return;
    editor.maximum = baseline ? double(t->sampleCount()) / t->SampleRate : 0.5 * t->SampleRate;
    return;
  }
}

} // namespace QVornaWidgets

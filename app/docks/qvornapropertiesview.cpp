// The properties tree: construction, finding rows, writing the current values and choosing the
// active data set or signal. The edits themselves are in qvornapropertiesview_edit.cpp.
#include "docks/qvornapropertiesview.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "document/resultssignal.h"
#include "document/resultssignalset.h"
#include "document/sensorlabels.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "shell/pictograms.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "widgets/numberentry.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include <utility>

namespace QVornaDockWidgets {

// Shows the active data set or signal by writing its values into value items that already exist,
// located by the category, section and row in their data roles. The combo box picks the record,
// mode picks between fillDataSetValues and fillSignalValues, and activeSignalPosition turns the
// chosen entry into a place in the document's lists. A write that changes an item makes the model
// emit itemChanged, which arrives in OnItemChanged like a user's edit; OnActiveSignalChanged
// therefore holds refilling up while it refills. A click on a value cell that may be changed
// starts its editor.
const QStringList& penStyleNames() {
  static const QStringList names{QStringLiteral("NoPen"),         QStringLiteral("SolidLine"),
                                 QStringLiteral("DashLine"),      QStringLiteral("DotLine"),
                                 QStringLiteral("DashDotLine"),   QStringLiteral("DashDotDotLine"),
                                 QStringLiteral("CustomDashLine")};
  return names;
}

QString penStyleIconPath(int style) {
  switch (style) {
  case 1:
    return QStringLiteral(":/Resource/linestyle1_32.xpm");
  // The icon numbers of styles 2 and 3 are crossed, so the path cannot be built from the style
  // number.
  case 2:
    return QStringLiteral(":/Resource/linestyle3_32.xpm");
  case 3:
    return QStringLiteral(":/Resource/linestyle2_32.xpm");
  case 4:
    return QStringLiteral(":/Resource/linestyle4_32.xpm");
  case 5:
    return QStringLiteral(":/Resource/linestyle5_32.xpm");
  default:
    return {};
  }
}

namespace {

Qt::CheckState checkState(bool on) { return on ? Qt::Checked : Qt::Unchecked; }

// Accepts null, so the result of findValueItem can be passed straight in and a row missing from
// the tree is skipped.
void setDisplay(QStandardItem* item, const QVariant& value) {
  if (item)
    item->setData(value, Qt::DisplayRole);
}

// The state goes in as a plain int, so a ticked box is stored as 2 under CheckStateRole.
void setCheck(QStandardItem* item, bool on) {
  if (item)
    item->setData(int(checkState(on)), Qt::CheckStateRole);
}

// The name of the pen style with its icon; NoPen and CustomDashLine keep the icon the item has.
void setPenStyle(QStandardItem* item, int style) {
  if (!item)
    return;
  // Styles 0 to 6 have a name; a value such as 7 shows an empty text instead of reading past the
  // list.
  const bool known = style >= 0 && style < penStyleNames().size();
  item->setData(known ? penStyleNames().at(style) : QString(), Qt::DisplayRole);
  const QString icon = penStyleIconPath(style);
  if (!icon.isEmpty())
    item->setData(QVornaIcons::icon(icon), Qt::DecorationRole);
}

} // namespace

QVornaPropertiesView::QVornaPropertiesView(QWidget* parent)
    : QTreeView(parent), model(new QStandardItemModel(this)) {
  setObjectName(QStringLiteral("QVornaPropertiesView"));
  setModel(model);
  setRootIsDecorated(true);
  connect(this, &QTreeView::expanded, this, &QVornaPropertiesView::OnItemExpanded);
  connect(this, &QTreeView::collapsed, this, &QVornaPropertiesView::OnItemCollapsed);
  // itemChanged fires for changes made by code as well as by the user; OnItemChanged tells them
  // apart by the two flags set below.
  connect(model, &QStandardItemModel::itemChanged, this, &QVornaPropertiesView::OnItemChanged);
  connect(this, &QAbstractItemView::clicked, this, &QVornaPropertiesView::OnItemClicked);
  refilling = false;
  // Starts suppressed: until this is cleared, item changes are not applied and fillPropertyTree
  // does nothing without force.
  updatesSuppressed = true;
}

void QVornaPropertiesView::OnItemExpanded(const QModelIndex&) {}

void QVornaPropertiesView::OnItemCollapsed(const QModelIndex&) {}

// Searches by roles, so the result does not depend on where a section stands. A value item without
// roles reads as 0 for all three and would match (0, 0, 0), so added rows need their roles set.
QStandardItem* QVornaPropertiesView::findValueItem(int category, int group, int index) const {
  for (int r = 0; r < model->rowCount(); ++r) {
    QStandardItem* section = model->item(r, 0);
    if (!section)
      continue;
    // The walk ends at the first row without an item in column 0, so a gap there hides the rows
    // below it.
    for (int c = 0; section->child(c, 0); ++c) {
      QStandardItem* value = section->child(c, 1);
      if (value && value->data(CategoryRole).toInt() == category &&
          value->data(GroupRole).toInt() == group && value->data(IndexRole).toInt() == index)
        return value;
    }
  }
  return nullptr;
}

// The result indexes signalRecords when results are shown and dataTraces otherwise. Callers also
// use it for graphicsAxesSettings and the view's axesList, so these lists must keep the same
// order.
int QVornaPropertiesView::activeSignalPosition() const {
  if (!doc || !activeSignalCombo)
    return -1;
  const QString name = activeSignalCombo->currentText();
  if (mainWindow && mainWindow->currentAnalysisType() == QVorna::VIEWRESULTS) {
    const ResultsSignalSet* set = doc->resultsSignalSets.value(0, nullptr);
    if (!set)
      return -1;
    for (size_t i = 0; i < set->signalRecords.size(); ++i)
      if (set->signalRecords[i] && set->signalRecords[i]->signalName == name)
        return int(i);
    return -1;
  }
  // The box's entries hold their traces' places (two traces may carry one name); an entry put
  // in by name alone is looked up by it.
  const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
  if (!ds)
    return -1;
  // With traces 0 and 2 visible, the second entry has combo index 1 but carries 2, and 2 is
  // returned. A stored place that no longer holds a trace gives -1 and is not retried by name.
  if (const QVariant trace = activeSignalCombo->currentData(); trace.isValid()) {
    const int i = trace.toInt();
    return i >= 0 && size_t(i) < ds->dataTraces.size() && ds->dataTraces[size_t(i)] ? i : -1;
  }
  for (size_t i = 0; i < ds->dataTraces.size(); ++i)
    if (ds->dataTraces[i] && ds->dataTraces[i]->Name.toQString() == name)
      return int(i);
  return -1;
}

void QVornaPropertiesView::fillPropertyTree(bool force) {
  if (updatesSuppressed && !force)
    return;
  if (!doc || !activeSignalCombo || activeSignalCombo->currentIndex() == -1)
    return;
  // For data sets the combo index is the data-set index itself, because fillSignalCombo adds an
  // entry even for a null data set. Signals need the lookup, since hidden traces have no entry.
  if (mode == 0)
    fillDataSetValues(activeSignalCombo->currentIndex());
  else if (const int i = activeSignalPosition(); i >= 0)
    fillSignalValues(i);
}

void QVornaPropertiesView::fillDataSetValues(int d) {
  const vornaData::vornaDataSet* ds = doc->dataSets.value(d, nullptr);
  if (!ds)
    return;
  setDisplay(findValueItem(0, 0, 0), ds->fileName.toQString());
  setDisplay(findValueItem(0, 0, 1), d);
  setCheck(findValueItem(0, 0, 2), ds->visible);
  if (!navigator)
    return;
  // The navigator's lists may be shorter than the list of data sets, so each row checks its own
  // list; a row without a value keeps what it showed before.
  if (d < navigator->dataSetLineWidths.size())
    setDisplay(findValueItem(0, 1, 0), int(navigator->dataSetLineWidths[d]));
  if (d < navigator->dataSetLineStyles.size())
    setPenStyle(findValueItem(0, 1, 1), navigator->dataSetLineStyles[d]);
  if (QStandardItem* colour = findValueItem(0, 1, 2);
      colour && d < navigator->dataSetColorNames.size()) {
    colour->setData(navigator->dataSetColorNames[d], Qt::DisplayRole);
    // The name is the text and the colour itself the decoration beside it. value() gives an
    // invalid colour if the colour list is shorter than the name list.
    colour->setData(navigator->dataSetColors.value(d), Qt::DecorationRole);
  }
}

// Fills sections 0, 2 and 3 from the results record or the trace, then the drawing rows from the
// axes settings at the same position. Rows whose source is absent keep their old contents.
void QVornaPropertiesView::fillSignalValues(int i) {
  const bool results = mainWindow && mainWindow->currentAnalysisType() == QVorna::VIEWRESULTS;
  const QVornaPlot::QVornaGraphicsAxesSettings* s = doc->graphicsAxesSettings.value(i, nullptr);
  if (results) {
    const ResultsSignalSet* set = doc->resultsSignalSets.value(0, nullptr);
    const ResultsSignal* r = set && size_t(i) < set->signalRecords.size()
                                 ? set->signalRecords[size_t(i)].get()
                                 : nullptr;
    if (r) {
      setDisplay(findValueItem(1, 0, 0), r->signalName);
      setDisplay(findValueItem(1, 0, 1), QVornaWidgets::shownNumber(r->sampleRate));
      setCheck(findValueItem(1, 2, 3), r->baselineActive);
      setDisplay(findValueItem(1, 2, 4), int(r->baselineFirst));
      setDisplay(findValueItem(1, 2, 5), int(r->baselineLast));
      setCheck(findValueItem(1, 3, 0), r->filter1Active);
      setDisplay(findValueItem(1, 3, 1), r->filter1Param);
      setCheck(findValueItem(1, 3, 2), r->filter2Active);
      setDisplay(findValueItem(1, 3, 3), r->filter2Param);
      setCheck(findValueItem(1, 3, 4), r->derivativeActive);
      // No field of the record feeds the spectrum row; clearing it removes a tick left by a trace
      // shown earlier.
      setCheck(findValueItem(1, 3, 5), false);
    }
  } else if (const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
             ds && size_t(i) < ds->dataTraces.size() && ds->dataTraces[size_t(i)]) {
    const vornaData::vornaDataTrace& t = *ds->dataTraces[size_t(i)];
    setDisplay(findValueItem(1, 0, 0), t.Name.toQString());
    setDisplay(findValueItem(1, 0, 1), QVornaWidgets::shownNumber(t.SampleRate));
    setCheck(findValueItem(1, 2, 3), t.BaselineActive);
    setDisplay(findValueItem(1, 2, 4), int(t.BaselineBegin));
    setDisplay(findValueItem(1, 2, 5), int(t.BaselineEnd));
    setCheck(findValueItem(1, 3, 0), t.LowPassActive);
    setDisplay(findValueItem(1, 3, 1), t.LowPassFrequency);
    setCheck(findValueItem(1, 3, 2), t.HighPassActive);
    setDisplay(findValueItem(1, 3, 3), t.HighPassFrequency);
    setCheck(findValueItem(1, 3, 4), t.Differentiate);
    setCheck(findValueItem(1, 3, 5), t.CalcSpectrum);
  }
  setDisplay(findValueItem(1, 0, 2), i);
  // Everything below comes from the axes settings, so without them the name, rate and processing
  // rows are still up to date.
  if (!s)
    return;
  setDisplay(findValueItem(1, 1, 0), s->curveLineWidth);
  setPenStyle(findValueItem(1, 1, 1), s->curvePenStyle);
  if (QStandardItem* colour = findValueItem(1, 1, 2)) {
    colour->setData(s->curveColorName, Qt::DisplayRole);
    colour->setData(QColor::fromString(s->curveColorName), Qt::DecorationRole);
  }
  for (const auto& [index, value] : {std::pair{0, s->yMin}, std::pair{1, s->yMax}})
    if (QStandardItem* limit = findValueItem(1, 2, index)) {
      limit->setData(value, Qt::DisplayRole);
      // A disabled item loses ItemIsEnabled, which OnItemClicked tests, so the limits cannot be
      // opened while the range is automatic.
      limit->setEnabled(s->manualRange != 0);
    }
  // The box means "automatic" and is the inverse of the stored flag: manualRange 0 shows a tick.
  setCheck(findValueItem(1, 2, 2), s->manualRange == 0);
  setCheck(findValueItem(1, 4, 0), s->hideMarkers == 0);
  if (QStandardItem* marker = findValueItem(1, 4, 1)) {
    const QStringList names = markerTypeNames();
    const QList<QIcon> icons = markerTypeIcons();
    // The shape is a position in the marker name and icon lists, checked against both because
    // their lengths are not assumed equal.
    const int m = s->markerShape;
    marker->setData(m >= 0 && m < names.size() ? names[m] : QString(), Qt::DisplayRole);
    if (m >= 0 && m < icons.size())
      marker->setData(icons[m], Qt::DecorationRole);
  }
  setDisplay(findValueItem(1, 4, 2), s->markerSize);
  setDisplay(findValueItem(1, 5, 0), s->heightWeight);
  setDisplay(findValueItem(1, 5, 1), s->axesRect.x());
  setDisplay(findValueItem(1, 5, 2), s->axesRect.y());
  setDisplay(findValueItem(1, 5, 3), s->axesRect.width());
  setDisplay(findValueItem(1, 5, 4), s->axesRect.height());
  // The order is that of the rows in section 6 and must match the setter table in applySignalItem.
  // The settings store "hide" while the boxes mean "show", so hideGrid = 1 leaves row 2 unticked.
  const int hidden[12] = {s->hideBackground, s->hideFrame,  s->hideGrid,        s->hideXAxis,
                          s->hideXLabel,     s->hideXTicks, s->hideXTickLabels, s->hideYAxis,
                          s->hideYLabel,     s->hideYTicks, s->hideYTickLabels, s->hideSegments};
  for (int k = 0; k < 12; ++k)
    setCheck(findValueItem(1, 6, k), hidden[k] == 0);
}

void QVornaPropertiesView::fillSignalCombo() {
  if (!activeSignalCombo)
    return;
  activeSignalCombo->clear();
  if (doc) {
    if (mode == 0) {
      // A null data set still gets an empty entry; skipping it would shift the later entries away
      // from their data-set indices.
      for (const vornaData::vornaDataSet* ds : doc->dataSets)
        activeSignalCombo->addItem(ds ? ds->fileName.toQString() : QString());
    } else if (mainWindow && mainWindow->currentAnalysisType() == QVorna::VIEWRESULTS) {
      if (const ResultsSignalSet* set = doc->resultsSignalSets.value(0, nullptr))
        for (const auto& r : set->signalRecords)
          activeSignalCombo->addItem(r ? r->signalName : QString());
    } else if (const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr)) {
      // Only the traces the signal view shows: the combo index is not the trace index.
      for (size_t i = 0; i < ds->dataTraces.size(); ++i)
        if (const vornaData::vornaDataTrace* t = ds->dataTraces[i]; t && t->Visible)
          activeSignalCombo->addItem(QVornaMainWindow::traceLabel(*ds, int(i)), int(i));
    }
  }
  // On an empty box the index stays -1, and fillPropertyTree then returns without touching the
  // tree.
  activeSignalCombo->setCurrentIndex(0);
  fillPropertyTree(false);
}

void QVornaPropertiesView::activeSignalIndex(bool force) {
  if (updatesSuppressed && !force)
    return;
  if (mode != 1 || !doc)
    return;
  const int i = activeSignalPosition();
  // value() returns the null default for -1, so the lookup may come before the test of i.
  const QVornaPlot::QVornaGraphicsAxesSettings* s = doc->graphicsAxesSettings.value(i, nullptr);
  // A manual range holds limits the user typed, so they are neither overwritten nor disabled here.
  if (i < 0 || !s || s->manualRange != 0)
    return;
  for (const auto& [index, value] : {std::pair{0, s->yMin}, std::pair{1, s->yMax}})
    if (QStandardItem* limit = findValueItem(1, 2, index)) {
      limit->setData(value, Qt::DisplayRole);
      limit->setEnabled(false);
    }
}

void QVornaPropertiesView::OnActiveSignalChanged(int index) {
  if (updatesSuppressed)
    return;
  if (mode == 0) {
    // Raised during the refill so that OnItemChanged does not write the new data set's values back
    // as edits.
    refilling = true;
    fillPropertyTree(false);
    if (labelBox && labelBox->list)
      labelBox->list->setCurrentRow(index);
    refilling = false;
    if (eegView) {
      eegView->updateTrialSelector();
      eegView->refreshPixmap(nullptr, false);
    }
    return;
  }
  refilling = true;
  fillPropertyTree(false);
  refilling = false;
  const int position = activeSignalPosition();
  // The view wants the signal's position, not the combo index: with traces 0 and 2 visible, entry
  // 1 selects signal 2. The combo index is used just when no position is found.
  const int selected = position >= 0 ? position : index;
  if (!graphicsView)
    return;
  graphicsView->setCurrentSignal(selected);
  for (QVornaPlot::QVornaGraphicsAxes* axes : graphicsView->axesList) {
    axes->updateAll();
    axes->setCursor(Qt::ArrowCursor);
  }
}

void QVornaPropertiesView::OnItemClicked(const QModelIndex& index) {
  if (!index.isValid() || index.model() != model)
    return;
  const int r = index.row();
  const int c = index.column();
  const QModelIndex p = model->parent(index);
  QStandardItem* item = model->itemFromIndex(index);
  const bool enabled = item && (item->flags() & Qt::ItemIsEnabled);
  if (mode == 0) {
    if (c != 1 || !activeSignalCombo || activeSignalCombo->currentIndex() == -1 || !p.isValid() ||
        !enabled)
      return;
    // Editable here are the visibility box in section 0 and the width, style and colour in section
    // 1; the file name and number are for display.
    if ((p.row() == 0 && r == 2) || (p.row() == 1 && r <= 2))
      edit(index);
    return;
  }
  if (!doc || !activeSignalCombo)
    return;
  if (activeSignalPosition() < 0 || c != 1 || !p.isValid() || !enabled)
    return;
  // The section is taken from the tree position, not from GroupRole, so top-level rows must stand
  // in the order the roles give them. Rows outside the ranges below, such as the signal's name or
  // the baseline limits, get no editor from a click.
  const int section = p.row();
  if (((section == 1 || section == 2 || section == 4) && r <= 2) || (section == 5 && r <= 4) ||
      (section == 6 && r <= 11))
    edit(index);
}

} // namespace QVornaDockWidgets

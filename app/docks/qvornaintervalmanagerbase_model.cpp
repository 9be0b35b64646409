// The shared model side of the interval and frequency-range managers: windows from the 3-D range
// and the count, the table, the rectangle items, the bound spin boxes and the count controls.
#include "docks/dockmetrics.h"
#include "docks/qvornaintervalmanagerbase.h"

#include "docks/qvornaintervalrectitem.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsSimpleTextItem>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <cmath>

namespace QVornaDockWidgets {

namespace {

// Clears the EEG view's automatic geometry pass while the windows are recomputed; restores the
// previous state (or sets it, with `setAfterwards`) when it goes.
class GeometryPause {
public:
  GeometryPause(QVornaMainWindow::QVornaEEGView* eegView, bool setWhenDone)
      : view(eegView), setAfterwards(setWhenDone) {
    if (view) {
      saved = view->axesGeometryEnabled;
      view->axesGeometryEnabled = false;
    }
  }
  ~GeometryPause() {
    if (view)
      view->axesGeometryEnabled = setAfterwards ? true : saved;
  }
  GeometryPause(const GeometryPause&) = delete;
  GeometryPause& operator=(const GeometryPause&) = delete;

private:
  QVornaMainWindow::QVornaEEGView* view;
  bool setAfterwards;
  bool saved = true;
};

int cellInt(const QTableWidgetItem* item) {
  return item ? item->text().toInt() : 0; // not a number: 0
}

// The table's cell editor hands a typed first or last point to the manager, which checks it and
// applies it; the colour column keeps the plain behaviour.
class SpanCellDelegate : public QStyledItemDelegate {
public:
  SpanCellDelegate(QVornaSpanManager* owner, QObject* parent)
      : QStyledItemDelegate(parent), manager(owner) {}

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (index.column() > 1) {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    const QByteArray property = editor->metaObject()->userProperty().name();
    manager->applyCellEdit(index.row(), index.column(), editor->property(property).toString());
  }

private:
  QVornaSpanManager* manager;
};
} // namespace

void QVornaSpanManager::installCellDelegate() {
  if (form.table)
    form.table->setItemDelegate(new SpanCellDelegate(this, form.table));
}

bool QVornaSpanManager::applyCellEdit(int row, int column, const QString& text) {
  QTableWidget* table = form.table;
  if (updatesBlocked || !table || row < 0 || row >= table->rowCount() || column < 0 || column > 1)
    return false;
  QTableWidgetItem* cell = table->item(row, column);
  const QString before = cell ? cell->text() : QString();
  if (text == before) {
    setTableNote(QString());
    return true; // nothing typed: a row read from a file keeps even an unchecked value
  }
  bool whole = false;
  const int point = text.trimmed().toInt(&whole);
  bool otherWhole = false;
  const QTableWidgetItem* other = table->item(row, 1 - column);
  const int otherPoint = other ? other->text().trimmed().toInt(&otherWhole) : 0;
  QString refusal;
  if (!whole)
    refusal = tr("\"%1\" is not a whole number.").arg(text);
  else if (point < 1 || point > pointCount)
    refusal = tr("%1 lies outside the data: its points are 1 ... %2.").arg(point).arg(pointCount);
  else if (otherWhole && column == 0 && point > otherPoint)
    refusal = tr("The start %1 lies after the end %2.").arg(point).arg(otherPoint);
  else if (otherWhole && column == 1 && point < otherPoint)
    refusal = tr("The end %1 lies before the start %2.").arg(point).arg(otherPoint);
  if (!refusal.isEmpty()) {
    const QString kept =
        before.isEmpty() ? tr("The cell stays empty.") : tr("The cell keeps %1.").arg(before);
    const QString message = refusal + QLatin1Char('\n') + kept;
    if (form.tableNote) {
      setTableNote(message);
      return false;
    }
    // Shown once the editor has closed: a box opened while the view commits would take the
    // editor's focus, and the view would close and delete the editor under the commit.
    QTimer::singleShot(0, this, [this, message] {
      QVornaUi::showMessage(this, QMessageBox::Warning, QStringLiteral("VORNA (Qt version):"),
                            message);
    });
    return false;
  }
  setTableNote(QString());
  const QString value = QString::number(point);
  if (cell)
    cell->setText(value);
  else
    table->setItem(row, column, new QTableWidgetItem(value));
  // The defined windows are what the exports and the data sets' view matrices read.
  commitTable();
  rebuildItems();
  return true;
}

void QVornaSpanManager::setTableNote(const QString& words) {
  if (!form.tableNote)
    return;
  form.tableNote->setText(words);
  form.tableNote->setVisible(!words.isEmpty());
}

QBrush QVornaSpanManager::newColorCellBrush() const {
  return QBrush(QColor::fromRgbF(0.85F, 0.85F, 0.85F), Qt::SolidPattern);
}

// --- Recalculation
// --------------------------------------------------------------------------------
void QVornaSpanManager::recalc() {
  // Both ends of the range are points of it: windows over the whole range cover its last point.
  const int points = rangePointCount();
  if (spanCount > points) {
    spanCount = points;
    if (points <= 0)
      return;
    spanLength = 1;
    viewSpanCount = points;
  } else {
    if (spanCount <= 0)
      return;
    spanLength = points / spanCount;
    viewSpanCount = points / spanLength; // whole windows; a shorter remainder is left out
  }
  if (currentView > viewSpanCount)
    currentView = viewSpanCount;
  if (currentView <= 0)
    currentView = 1;
  setCurrentView(currentView);
  applyViewMatrices();
  rebuildItems();
}

// --- The table from the 3-D range
// -----------------------------------------------------------------
void QVornaSpanManager::createSpans(bool update, bool skipRefresh) {
  if (updatesBlocked)
    return;
  if (!update) {
    if (!hasDataSets() || !form.table || !form.countSpin)
      return;
    QTableWidget& table = *form.table;
    const int n = form.countSpin->value();
    // Every row 17 pixels: one default instead of a resize per row (999 rows for "all").
    table.verticalHeader()->setDefaultSectionSize(kTableRowHeight);
    table.setRowCount(n);
    defSpans.clear();
    const int L = firstDataSetPointCount();
    if (n > 0) {
      const float step = std::trunc(float(rangePointCount()) / float(n));
      float x = float(first3d) - 1.0F;
      for (int k = 0; k < n; ++k) {
        x += 1.0F;
        int b = int(x);
        if (!defSpans.empty()) {
          const int e0 = defSpans.back().end;
          if (b == e0)
            b += 1;
          else if (b - e0 >= 2)
            b = e0 + 1;
        }
        x = x - 1.0F + step;
        const int e = int(x);
        if (1 <= b && b <= L && 1 <= e && e <= L)
          defSpans.push_back({b, e});
      }
    }
    colorVec->clear();
    table.setRowCount(n);
    for (size_t i = 0; i < defSpans.size(); ++i) {
      const int r = int(i);
      for (int c = 0; c < 2; ++c) {
        const QString text = QString::number(c == 0 ? defSpans[i].begin : defSpans[i].end);
        if (QTableWidgetItem* item = table.item(r, c))
          item->setText(text);
        else
          table.setItem(r, c, new QTableWidgetItem(text));
      }
      if (QTableWidgetItem* colour = table.item(r, 2)) {
        colorVec->append(colour->background());
      } else {
        const QBrush brush = newColorCellBrush();
        colorVec->append(brush);
        auto* cell = new QTableWidgetItem(QString());
        cell->setBackground(brush);
        table.setItem(r, 2, cell);
      }
    }
    // The rectangles were drawn before these rows had their colour cells.
    for (QVornaSpanRectItem* item : rectItems) {
      const QTableWidgetItem* colour = table.item(item->rowIndex, 2);
      item->setBrush(colour ? colour->background() : itemBrush);
    }
    if (links.navigator)
      links.navigator->updateViewScales();
  }
  if (hasDataSets() && links.eegView && !links.eegView->channelAxes.isEmpty())
    resetAxesRects(firstDataSetTraceCount());
  if (!skipRefresh)
    refreshEegView();
}

QVornaSpanRectItem* QVornaSpanManager::newRectItem(int row, QTableWidget* table) {
  if (kind.frequency)
    return new QVornaRangeRectItem(nullptr, row, -1.0F, table, this, links.navigator);
  return new QVornaIntervalRectItem(nullptr, row, -1.0F, table, this, links.navigator);
}

// --- Items
// ----------------------------------------------------------------------------------------
void QVornaSpanManager::clearItems() {
  // Taken off the scene and deleted: nothing refers to them afterwards. The scene holds nothing
  // else, so it drops them all at once.
  if (scene && scene->items().size() == rectItems.size() + labelItems.size()) {
    scene->clear();
    labelItems.clear();
    rectItems.clear();
    return;
  }
  for (QGraphicsSimpleTextItem* label : labelItems)
    delete label;
  for (QVornaSpanRectItem* item : rectItems)
    delete item;
  labelItems.clear();
  rectItems.clear();
}

void QVornaSpanManager::rebuildItems() {
  if (updatesBlocked)
    return;
  clearItems();
  // The strip's width stands for the points 1 ... pointCount. The count also changes without a
  // resize (a recording of another length opened into a strip already shown): the rectangles
  // take the scale of the count they are drawn for, not of the one the strip was sized with.
  if (sceneSized)
    pointScale = sceneWidth / double(std::max(pointCount, 1));
  const auto addLabel = [this](QVornaSpanRectItem* item, int b, int e) {
    auto* label = new QGraphicsSimpleTextItem;
    const QRectF r = item->rect();
    // A hidden label is not laid out: its text comes with the next rebuild or drag.
    if (r.width() >= 14.0) {
      label->setFont(*itemFont);
      label->setText(spanText(b, e));
    } else {
      label->setVisible(false);
    }
    label->setPos(r.x(), sceneHeight - 1.0);
    label->setRotation(-90.0);
    label->setZValue(-0.5);
    scene->addItem(label);
    labelItems.append(label);
    item->setLabel(label);
  };
  QTableWidget* table = form.table;
  if (form.customRadio && form.customRadio->isChecked()) {
    if (!table)
      return;
    for (int r = 0; r < table->rowCount(); ++r) {
      const QTableWidgetItem* c0 = table->item(r, 0);
      const QTableWidgetItem* c1 = table->item(r, 1);
      if (!c0 || !c1)
        continue;
      const int b = cellInt(c0);
      const int e = cellInt(c1);
      QVornaSpanRectItem* item = newRectItem(r, table);
      item->setRect(double(b) * pointScale, 0.0, double(e - b + 1) * pointScale, sceneHeight - 1.0);
      const QTableWidgetItem* colour = table->item(r, 2);
      item->setBrush(colour ? colour->background() : itemBrush);
      item->setPen(itemPen);
      scene->addItem(item);
      rectItems.append(item);
      item->setZValue(-1.0);
      item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable |
                     QGraphicsItem::ItemIsMovable);
      addLabel(item, b, e);
    }
  } else {
    if (viewSpanCount > 10000)
      return;
    for (int k = 0; k < viewSpanCount; ++k) {
      const int b = first3d + k * spanLength;
      const int e = b + spanLength - 1;
      QVornaSpanRectItem* item = newRectItem(k, table);
      item->setRect(double(first3d) * pointScale + double(k * spanLength) * pointScale, 0.0,
                    double(spanLength) * pointScale, sceneHeight - 1.0);
      const QTableWidgetItem* colour = table ? table->item(k, 2) : nullptr;
      item->setBrush(colour ? colour->background() : itemBrush);
      item->setPen(itemPen);
      item->setZValue(-1.0);
      scene->addItem(item);
      rectItems.append(item);
      addLabel(item, b, e);
    }
  }
  if (form.graphView)
    form.graphView->viewport()->update();
}

// --- The table taken over
// -------------------------------------------------------------------------
void QVornaSpanManager::commitTable() {
  if (updatesBlocked || !form.table)
    return;
  QTableWidget& table = *form.table;
  defSpans.clear();
  colorVec->clear();
  for (int r = 0; r < table.rowCount(); ++r) {
    const QTableWidgetItem* c0 = table.item(r, 0);
    const QTableWidgetItem* c1 = table.item(r, 1);
    const QTableWidgetItem* c2 = table.item(r, 2);
    if (!c0 || !c1 || !c2 || c0->text().isEmpty() || c1->text().isEmpty())
      continue;
    defSpans.push_back({cellInt(c0), cellInt(c1)});
    colorVec->append(c2->background());
  }
  if (links.navigator)
    links.navigator->updateViewScales();
  QVornaMainWindow::QVornaEEGView* view = links.eegView;
  if (view && !view->shownDataSetIndices.isEmpty() && !view->channelAxes.isEmpty()) {
    resetAxesRects(int(view->channelAxes.size()));
    applyCustomViewMatrices();
  }
  refreshEegView();
}

// --- The 3-D range
// --------------------------------------------------------------------------------
void QVornaSpanManager::setFirst3d(int point, bool deferRefresh) {
  if (updatesBlocked)
    return;
  first3d = point;
  boundsChanged(true, deferRefresh);
}

void QVornaSpanManager::setLast3d(int point, bool deferRefresh) {
  if (updatesBlocked)
    return;
  last3d = point;
  boundsChanged(false, deferRefresh);
}

void QVornaSpanManager::boundsChanged(bool firstEdge, bool deferRefresh) {
  followUserCount();
  if (hasDataSets()) {
    GeometryPause pause(links.eegView, firstEdge);
    recalc();
    createSpans(false, deferRefresh);
    if (form.graphView)
      form.graphView->viewport()->update();
  }
  layoutControls();
  if (deferRefresh && expensiveUpdateTimer) {
    expensiveUpdateTimer->stop();
    expensiveUpdateTimer->start(300);
  } else {
    repaintNavigator();
    refreshEegView();
  }
}

void QVornaSpanManager::followUserCount() {
  // A spin box whose maximum falls below 1 would lose its minimum.
  const int points = std::max(1, rangePointCount());
  const int count = std::clamp(userCount, 1, points);
  if (form.countSpin) {
    // The box's own reaction would take the cut for a count the user set.
    const QSignalBlocker quiet(form.countSpin);
    form.countSpin->setMaximum(points);
    form.countSpin->setValue(count);
  }
  spanCount = count;
  showCountCut();
}

void QVornaSpanManager::showCountCut() {
  if (!form.countNote)
    return;
  // A crossed range (on its way, never drawn) holds no points to speak of.
  const int points = rangePointCount();
  const bool cut = points >= 1 && userCount > points;
  form.countNote->setText(cut ? countCutWord(userCount, points) : QString());
  form.countNote->setVisible(cut);
}

QString QVornaSpanManager::countCutWord(int userCount, int points) {
  return points == 1 ? tr("cut from %1: the range holds 1 point").arg(userCount)
                     : tr("cut from %1: the range holds %2 points").arg(userCount).arg(points);
}

double QVornaSpanManager::setPointCount(int n) {
  pointCount = n;
  if (!updatesBlocked)
    setFirst3d(1, false);
  if (!updatesBlocked)
    setLast3d(pointCount, false);
  if (form.countSpin)
    form.countSpin->setValue(n <= 10 ? n : 10); // up to one window per point
  scene->setSceneRect(0, 0, sceneWidth, sceneHeight);
  if (form.graphView) {
    form.graphView->setSceneRect(0, 0, sceneWidth, sceneHeight);
    form.graphView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form.graphView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  pointScale = sceneWidth / double(std::max(pointCount, 1));
  return pointScale;
}

void QVornaSpanManager::boundValueChanged(bool firstEdge, int value) {
  if ((links.navigator && links.navigator->updatingSpins) ||
      (firstEdge ? minDragging : maxDragging))
    return;
  int point = 0;
  if (!pointOfValue(value, &point))
    return;
  lastTypedFirst = firstEdge;
  (firstEdge ? typedFirst : typedLast) = point;
  applyTypedBounds();
}

bool QVornaSpanManager::applyTypedBounds() {
  // The range is the pair the boxes show, whichever was typed into first: a bound typed across
  // the other, or outside the data, waits for the other bound or for the end of the edit.
  const int first = typedFirst.value_or(first3d);
  const int last = typedLast.value_or(last3d);
  if (first < 1 || last > pointCount || first > last)
    return false;
  typedFirst.reset();
  typedLast.reset();
  spinChange = true;
  // In the order that never crosses the bounds on the way: a crossed range counts no window.
  if (first > last3d) {
    setLast3d(last, true);
    setFirst3d(first, true);
  } else {
    if (first != first3d)
      setFirst3d(first, true);
    if (last != last3d)
      setLast3d(last, true);
  }
  spinChange = false;
  return true;
}

void QVornaSpanManager::minValueChanged(int value) { boundValueChanged(true, value); }

void QVornaSpanManager::maxValueChanged(int value) { boundValueChanged(false, value); }

void QVornaSpanManager::boundEditingFinished() {
  // An edit that ends with a bound still waiting: the data's ends hold it, and when it crosses
  // the other bound, that one moves to it; the boxes then show the range drawn and used.
  if ((typedFirst || typedLast) && !applyTypedBounds()) {
    const int points = std::max(1, pointCount);
    int first = std::clamp(typedFirst.value_or(first3d), 1, points);
    int last = std::clamp(typedLast.value_or(last3d), 1, points);
    if (first > last)
      (lastTypedFirst ? last : first) = lastTypedFirst ? first : last;
    typedFirst = first;
    typedLast = last;
    applyTypedBounds();
  }
  if (expensiveUpdateTimer)
    expensiveUpdateTimer->stop();
  setSpinValue(minSpin, first3d);
  setSpinValue(maxSpin, last3d);
  if (links.navigator && links.eegView) {
    repaintNavigator();
    refreshEegView();
  }
}

// --- The count
// ------------------------------------------------------------------------------------
void QVornaSpanManager::countValueChanged(int d) {
  if (form.countSpin && form.countSpin->hasFocus() && !countEditFinished)
    return; // still typing
  spanCount = d;
  userCount = d;
  countEditFinished = false;
  showCountCut();
  {
    GeometryPause pause(links.eegView, false);
    if (!updatesBlocked && hasDataSets())
      recalc();
    createSpans(false, false);
  }
  refreshEegView();
  update();
}

void QVornaSpanManager::countEditingFinished() {
  countEditFinished = true;
  countValueChanged(form.countSpin ? form.countSpin->value() : spanCount);
}

void QVornaSpanManager::createCount(int n) {
  if (form.countSpin) {
    const bool blocked = form.countSpin->blockSignals(true);
    form.countSpin->setValue(n);
    form.countSpin->blockSignals(blocked);
  }
  countEditingFinished();
}

void QVornaSpanManager::createTotal() {
  int first = 0;
  int last = 0;
  if (!displayValue(1, &first) || !displayValue(pointCount, &last))
    return;
  for (QSpinBox* spin : {minSpin, maxSpin}) {
    const bool blocked = spin->blockSignals(true);
    spin->setValue(spin == minSpin ? first : last);
    spin->blockSignals(blocked);
  }
  minValueChanged(minSpin->value());
  maxValueChanged(maxSpin->value());
  boundEditingFinished();
  if (form.countSpin) {
    const bool blocked = form.countSpin->blockSignals(true);
    form.countSpin->setValue(pointCount); // the spin box clamps it to the range
    form.countSpin->blockSignals(blocked);
  }
  countEditingFinished();
}

// --- Colours
// --------------------------------------------------------------------------------------
void QVornaSpanManager::cellClicked(int row, int column) {
  QTableWidget* table = form.table;
  if (!table || column != 2 || !table->item(row, column) || row < 0 || row >= colorVec->size())
    return;
  table->item(row, column)->setSelected(false);
  const QColor chosen = QVornaUi::chooseColor(this, (*colorVec)[row].color(), kind.colourCaption);
  if (!chosen.isValid())
    return;
  (*colorVec)[row].setColor(chosen);
  delete table->takeItem(row, column);
  auto* cell = new QTableWidgetItem(QString());
  cell->setBackground((*colorVec)[row]);
  table->setItem(row, column, cell);
  cell->setSelected(false);
  rebuildItems();
  refreshEegView();
  if (links.glViewer)
    links.glViewer->update();
}

} // namespace QVornaDockWidgets

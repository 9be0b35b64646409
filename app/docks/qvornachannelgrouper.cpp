// The sensor-groups dock: construction, group colours, table shape and the context-menu edits.
#include "docks/qvornachannelgrouper.h"

#include "docks/dockmetrics.h"
#include <QtGui/QActionGroup>

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornacolormaps.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace QVornaDockWidgets {

namespace {} // namespace

// Builds the dock in a fixed order: the designer's form first, then its layout moved into a
// scrollable body, then the colour-map menu, which needs the actions that setupUi created.
QVornaChannelGrouper::QVornaChannelGrouper(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  ui.setupUi(this);
  // Not the designer's "Form": standing on its own, the form and the boxes over it say what it is
  // (in a dock they take the dock's title).
  setWindowTitle(tr("Sensor groups"));
  // children() is read here, before the body and scroll area exist, so the list holds what setupUi
  // created and neither of those two.
  applyDialogFont(this, children());
  // A dock column crowded with other docks may leave the form less height than its rows need:
  // then it scrolls instead of squashing them. The rows keep their layout, in a body widget.
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("channelGrouperBody"));
  // Handing the form's layout to the body also moves the widgets it manages there. It leaves this
  // widget without a layout, which the QVBoxLayout below needs: Qt refuses a second layout on a
  // widget that still has one.
  body->setLayout(layout());
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("channelGrouperScrollArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  // As wide as the scroll area needs, not the designer's fixed 30 px, so its column keeps it.
  setMinimumWidth(0);
  colorMapMenu = new QMenu(this);
  QAction* maps[] = {ui.actionColorMap1, ui.actionColorMap2, ui.actionColorMap3,
                     ui.actionColorMap4, ui.actionColorMap5, ui.actionColorMap6,
                     ui.actionColorMap7, ui.actionColorMap8};
  using Slot = void (QVornaChannelGrouper::*)();
  // Must stay in the same order as maps: entry i is connected to action i, and its slot calls
  // selectColorMap(i).
  const Slot slots[] = {
      &QVornaChannelGrouper::onSelectColorMap1, &QVornaChannelGrouper::onSelectColorMap2,
      &QVornaChannelGrouper::onSelectColorMap3, &QVornaChannelGrouper::onSelectColorMap4,
      &QVornaChannelGrouper::onSelectColorMap5, &QVornaChannelGrouper::onSelectColorMap6,
      &QVornaChannelGrouper::onSelectColorMap7, &QVornaChannelGrouper::onSelectColorMap8};
  // One map at a time, the chosen one checked: with no group yet to colour, the check is what
  // shows the choice.
  auto* mapChoice = new QActionGroup(this);
  for (int i = 0; i < 8; ++i) {
    maps[i]->setCheckable(true);
    mapChoice->addAction(maps[i]);
    colorMapMenu->addAction(maps[i]);
    connect(maps[i], &QAction::triggered, this, slots[i]);
  }
  // An index outside 0 to 7 falls back to the first map. setChecked emits toggled but not
  // triggered, so this marks the choice without running selectColorMap while the dock is still
  // being built.
  maps[colorMapIndex >= 0 && colorMapIndex < 8 ? colorMapIndex : 0]->setChecked(true);
  ui.autoClusterGroup->setChecked(false);
  ui.autoGenerateGroup->setChecked(false);
  connect(ui.channelGroupTable, &QTableWidget::cellClicked, this,
          &QVornaChannelGrouper::OnCellClicked);
  checkTypedSensorEntries();
}

QVornaChannelGrouper::~QVornaChannelGrouper() = default;

void QVornaChannelGrouper::setResultMatrix(const arma::Mat<double>& matrix) {
  // The assignment may reallocate the matrix, so a reader on another thread must hold the same
  // mutex. The lock is released when the function returns.
  QMutexLocker lock(&clusterMatrixMutex);
  clusterMatrix = matrix;
}

// A study dialog not built yet holds a fresh dialog's mode; reading it builds none.
int QVornaChannelGrouper::groupIntegrationMode() const {
  const QVornaDialogs::QVornaConfigureStudyDialog* study = links.configureStudyDialog.ifBuilt();
  return study ? study->groupIntegrationMode : 0;
}

void QVornaChannelGrouper::repaintViews() {
  if (links.eegView)
    links.eegView->refreshPixmap(nullptr, false);
  if (links.glViewer)
    links.glViewer->update();
}

// Takes a map index from 0, while the icon files count from 1: map 0 loads colormap1_32.xpm. The
// button pointer is null until OnChannelGroupColorMapButton has run, and then no icon is set.
void QVornaChannelGrouper::selectColorMap(int map) {
  if (colorMapButton)
    colorMapButton->setIcon(QIcon(QStringLiteral(":/Resource/colormap%1_32.xpm").arg(map + 1)));
  // Stored before updateGroupColors runs, because that method reads colorMapIndex to look up its
  // colours.
  colorMapIndex = map;
  QAction* const maps[] = {ui.actionColorMap1, ui.actionColorMap2, ui.actionColorMap3,
                           ui.actionColorMap4, ui.actionColorMap5, ui.actionColorMap6,
                           ui.actionColorMap7, ui.actionColorMap8};
  // Keeps the menu's check in step when the map is chosen other than through the menu. As
  // setChecked does not emit triggered, this does not call back into the method.
  if (map >= 0 && map < 8)
    maps[map]->setChecked(true);
  updateGroupColors();
}

// Spreads the groups over the current colour map and rebuilds one brush per table column, painting
// row 1 to match. Colours picked by hand in OnCellClicked are replaced, since the brush list
// starts again from empty.
void QVornaChannelGrouper::updateGroupColors() {
  QTableWidget* table = ui.channelGroupTable;
  const int n = table->columnCount();
  groupBrushes->clear();
  // Positions accumulated in single precision: thirteen groups end just below 1, which gives
  // the last group entry 923 rather than 999.
  std::vector<float> p(static_cast<size_t>(std::max(n, 0)), 0.0F);
  // With a single group the position stays 0, which also avoids dividing by n - 1 = 0. With no
  // columns the loops do nothing and the brush list is left empty.
  if (n > 1) {
    const float step = 1.0F / static_cast<float>(n - 1);
    for (int k = 1; k < n; ++k)
      p[size_t(k)] = p[size_t(k - 1)] + step;
  }
  const float count = static_cast<float>(n);
  for (int k = 0; k < n; ++k) {
    // With three groups the positions are 0, 0.5 and 1, c is 0, 1 and 3, and v is 0, 1/3 and 1.
    // That gives entries 0, 333 and 1000 before the clamp, which lifts 0 to 1 and holds the top at
    // colormapLength - 1.
    const float c = std::floor(p[size_t(k)] * count);
    const float v = c / count;
    const float shifted = v * 1000.0F + 500.0F;
    int e = static_cast<int>(shifted) - 500;
    e = std::clamp(e, 1, QVornaPlot::colormapLength - 1);
    const std::array<float, 3> rgb = QVornaPlot::colormapEntry(colorMapIndex, e);
    // The map colour mixed half and half with white.
    const QColor colour =
        QColor::fromRgbF((rgb[0] + 1.0F) / 2.0F, (rgb[1] + 1.0F) / 2.0F, (rgb[2] + 1.0F) / 2.0F);
    groupBrushes->append(QBrush(colour, Qt::SolidPattern));
    QTableWidgetItem* cell = table->item(1, k);
    // A table cell has no item until one is set, so a column without a colour cell gets an empty
    // one here; the table then owns it.
    if (!cell) {
      cell = new QTableWidgetItem(QString());
      table->setItem(1, k, cell);
    }
    cell->setBackground(groupBrushes->at(k));
  }
  repaintViews();
}

void QVornaChannelGrouper::OnChannelGroupColorMapButton() {
  QToolButton* button = ui.channelGroupColorMapButton;
  colorMapButton = button;
  // The button's top right corner in screen coordinates; the menu opens with its first map at that
  // point. popup returns at once, and the choice arrives later through the action's triggered
  // signal.
  const QPoint corner =
      button->parentWidget()->mapToGlobal(button->pos()) + QPoint(button->width(), 0);
  colorMapMenu->popup(corner, ui.actionColorMap1);
}

void QVornaChannelGrouper::OnCellClicked(int row, int column) {
  QTableWidget* table = ui.channelGroupTable;
  QTableWidgetItem* cell = table->item(row, column);
  // Only the colour row reacts. The brush list is filled by updateGroupColors, while the group
  // spin box can add columns without touching it, so a column may have no brush yet.
  if (groupBrushes->isEmpty() || row != 1 || !cell || column >= groupBrushes->size())
    return;
  cell->setSelected(false);
  const QColor picked = QVornaUi::chooseColor(this, (*groupBrushes)[column].color(),
                                              tr("Choose the sensor group colour"));
  // An invalid colour means that nothing was chosen; brush and cell then stay as they were.
  if (!picked.isValid())
    return;
  (*groupBrushes)[column].setColor(picked);
  auto* replacement = new QTableWidgetItem(QString());
  replacement->setBackground((*groupBrushes)[column]);
  // takeItem passes ownership to the caller, hence the delete. From here on cell points to a
  // deleted item and must not be used.
  delete table->takeItem(1, column);
  table->setItem(1, column, replacement);
  replacement->setSelected(false);
  repaintViews();
}

void QVornaChannelGrouper::OnNRowsSpinValueChanged(int value) {
  QTableWidget* table = ui.channelGroupTable;
  // Two rows more than the sensors per group, for the name and the colour: a value of 3 gives five
  // rows labelled Name, Color, 1, 2, 3. Lowering the value discards the cells of the rows cut off.
  table->setRowCount(value + 2);
  for (int r = 0; r < table->rowCount(); ++r)
    table->setRowHeight(r, kTableRowHeight);
  QStringList labels{QStringLiteral("Name"), QStringLiteral("Color")};
  for (int i = 1; i <= value; ++i)
    labels << QString::number(i);
  table->setVerticalHeaderLabels(labels);
  // OnCreateGroupFile passes this mode to generateGroups, so the control changed last decides how
  // groups are formed; here it is the number of sensors per group.
  groupGenerationMode = 0;
}

void QVornaChannelGrouper::OnNGroupsSpinValueChanged(int value) {
  QTableWidget* table = ui.channelGroupTable;
  table->setColumnCount(value);
  // Up to four columns share the visible width equally; with more, the widths are left alone. The
  // lower bound also keeps the division from meeting zero.
  if (value >= 1 && value <= 4)
    for (int c = 0; c < value; ++c)
      table->setColumnWidth(c, table->viewport()->width() / value);
  QStringList labels;
  for (int i = 1; i <= value; ++i)
    labels << QStringLiteral("group %1").arg(i);
  table->setHorizontalHeaderLabels(labels);
  groupGenerationMode = 1;
}

void QVornaChannelGrouper::OnGroupIntegrationCombo(int index) {
  // Stored before updateGroupAxes, which reads the mode back through groupIntegrationMode. An
  // index outside 0 to 2 leaves the stored mode unchanged, but the axes are still refreshed.
  if (index >= 0 && index <= 2 && links.configureStudyDialog)
    links.configureStudyDialog->groupIntegrationMode = index;
  updateGroupAxes();
  if (links.eegView)
    links.eegView->refreshPixmap(nullptr, false);
}

// Averages the members' panel centres: panels at (10, 20) and (30, 40) give (20, 30). The caller
// must pass a valid index into groupSensorIndices, since only the view's own list is checked here.
// A group with no usable member gets (0, 0) instead of a division by zero.
void QVornaChannelGrouper::updateGroupCentre(int group) {
  QVornaMainWindow::QVornaEEGView* view = links.eegView;
  if (!view || group >= view->groupCentres.size())
    return;
  // Members without a panel (not a number, 0, beyond the channels) do not pull the centre.
  float x = 0.0F;
  float y = 0.0F;
  int used = 0;
  for (const int m : groupSensorIndices[size_t(group)]) {
    if (m < 0 || m >= view->panelCentres.size())
      continue;
    x += static_cast<float>(view->panelCentres[m].x());
    y += static_cast<float>(view->panelCentres[m].y());
    ++used;
  }
  view->groupCentres[group] =
      used ? QPointF(x / static_cast<float>(used), y / static_cast<float>(used)) : QPointF(0, 0);
}

bool QVornaChannelGrouper::configureGroupAxes(int group, int mode) {
  QVornaMainWindow::QVornaEEGView* view = links.eegView;
  if (!view || mode < 0 || mode > 2 || group >= view->groupAxes.size() ||
      group >= view->groupCentres.size())
    return false;
  QVornaMainWindow::QVornaEEGViewAxesSetup s = view->groupAxesSetup(group);
  // Each integration function draws within its own amplitude range of the navigator.
  if (QVornaNavigator* n = links.navigator) {
    // The row order follows the integration mode, 0 to 2. The entries are addresses of the
    // navigator's own fields, not copies of their values. Without a navigator, the amplitudes from
    // groupAxesSetup stand.
    float* ranges[3][2] = {{&n->MinAmp, &n->MaxAmp},
                           {&n->MinAmpGP, &n->MaxAmpGP},
                           {&n->minAmpRootGP, &n->maxAmpRootGP}};
    s.amplitudeMin = ranges[mode][0];
    s.amplitudeMax = ranges[mode][1];
  }
  view->groupAxes[group].configure(s);
  return true;
}

void QVornaChannelGrouper::updateGroupAxes() {
  QVornaMainWindow::QVornaEEGView* view = links.eegView;
  if (!view)
    return;
  // The group count comes from groupSensorIndices, so those lists must be up to date before this
  // runs. The view's label, centre and axes lists have their own lengths, and each is checked
  // separately.
  const int groups = static_cast<int>(groupSensorIndices.size());
  const int mode = groupIntegrationMode();
  for (int g = 0; g < groups; ++g) {
    if (g < int(view->groupLabels.size()))
      view->groupLabels[size_t(g)] = vornaIo::vornaString(QStringLiteral("group %1").arg(g + 1));
    updateGroupCentre(g);
    configureGroupAxes(g, mode);
    if (g < view->groupAxes.size())
      view->groupAxes[g].refreshIntervalRects();
  }
}

QString QVornaChannelGrouper::contextSensorText() const {
  return links.eegView ? QString::number(links.eegView->contextChannel + 1) : QString();
}

QString QVornaChannelGrouper::contextSensorLabel() const {
  if (!links.eegView || !links.doc)
    return QString();
  const auto& names = links.doc->sensorConfig.SensorNames;
  const int channel = links.eegView->contextChannel;
  // The context channel may lie outside the names of the current document. The empty result tells
  // OnContextRemoveFromGroup to compare by number alone.
  if (channel < 0 || channel >= int(names.size()))
    return QString();
  return names[size_t(channel)].toQString().trimmed();
}

void QVornaChannelGrouper::OnContextAddToGroup() {
  QTableWidget* table = ui.channelGroupTable;
  // The sensor goes into a fresh bottom row, so no existing entry is overwritten.
  const int row = table->rowCount();
  table->setRowCount(row + 1);
  table->setRowHeight(row, kTableRowHeight);
  const auto* action = qobject_cast<const QAction*>(sender());
  // The menu action's text is the group's name, and its place in groupNames is the table column.
  // sender() is set only while a signal is calling the slot; called directly, the method finds no
  // column.
  const int column = action ? groupNames.toQStringList().indexOf(action->text()) : -1;
  if (column < 0 || column >= table->columnCount())
    return;
  // The cells are read as sensor numbers everywhere, so the number goes in, not the label.
  const QString text = contextSensorText();
  if (QTableWidgetItem* cell = table->item(row, column))
    cell->setText(text);
  else
    table->setItem(row, column, new QTableWidgetItem(text));
  OnSetSensorGroups();
}

void QVornaChannelGrouper::OnContextRemoveFromGroup() {
  if (!links.eegView)
    return;
  const int number = links.eegView->contextChannel + 1;
  const QString label = contextSensorLabel();
  QTableWidget* table = ui.channelGroupTable;
  for (int i = 0; i < groupSensorTexts.size(); ++i) {
    const QStringList& texts = groupSensorTexts[i];
    for (int j = 0; j < texts.size(); ++j) {
      const QString t = texts[j].trimmed();
      // The sensor's number (as any spelling of it) or a label typed by an older table.
      if (t.toInt() != number && (label.isEmpty() || t != label))
        continue;
      // Texts start at table row 2, below name and colour: the fourth text (j = 3) is in row 5.
      QTableWidgetItem* cell = table->item(j + 2, i);
      if (!cell)
        break;
      cell->setText(QString());
      OnSetSensorGroups();
      // Returning right after the refresh matters: it derives groupSensorTexts anew, and texts
      // refers into that list. One call therefore removes one entry.
      return;
    }
  }
}

void QVornaChannelGrouper::OnClearGroupFile() {
  if (!tableHoldsSensors()) {
    QVornaUi::showMessage(this, QMessageBox::Information,
                          QVornaUi::actionTitle(sender(), tr("Clear sensor groups")),
                          tr("The sensor group table holds no sensor: nothing to clear."));
    return;
  }
  // Cutting the table to two rows deletes the sensor cells but keeps each group's name and colour.
  ui.channelGroupTable->setRowCount(2);
  OnSetSensorGroups();
}

void QVornaChannelGrouper::ClearGroup(int i) {
  QTableWidget* table = ui.channelGroupTable;
  // Blanks the texts but keeps the rows, which the other groups share. A column out of range
  // clears nothing, yet both refreshes below still run.
  if (i >= 0 && i < table->columnCount())
    for (int r = 2; r < table->rowCount(); ++r)
      if (QTableWidgetItem* cell = table->item(r, i))
        cell->setText(QString());
  OnSetValidSensorGroups();
  OnSetSensorGroups();
}

} // namespace QVornaDockWidgets

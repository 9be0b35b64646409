// The sensor-groups dock's clicks: a clicked sensor joins or leaves the selected group, or seeds a
// cluster grown over its neighbours by position and value; option changes prune or regrow.
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornachannelgrouper_maths.h"

#include "data/sensorpositions.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "matrix/reductions.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "widgets/numberentry.h"

#include <QtCore/QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

namespace QVornaDockWidgets {

namespace sensorGroups {

namespace {
bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Sensor indices of a distance row in ascending distance, equal distances by ascending index.
std::vector<int> nearestOrder(const arma::mat& phi, int row) {
  // The row number is not checked here; both callers test it against the matrix first. The
  // diagonal that angularDistances raised makes a sensor come last in its own row.
  std::vector<int> order;
  const arma::vec distances = phi.row(arma::uword(row)).t();
  vornaMatrix::sort_d(&order, distances, false);
  return order;
}

// NaN stands for a cell outside the matrix. A comparison with NaN is false, so a sensor without a
// position fails the range and side tests in growCluster instead of reading out of bounds.
double at(const arma::mat& m, int row, arma::uword column) {
  return row >= 0 && arma::uword(row) < m.n_rows && column < m.n_cols
             ? m(arma::uword(row), column)
             : std::numeric_limits<double>::quiet_NaN();
}
} // namespace

// With bounds -2 and 3, type 1 takes -2 to 3, type 2 takes 3 and up, type 3 takes -2 and down,
// type 4 takes -2 and up, type 5 takes 3 and down. A NaN value fails every type, and so does type
// 0, which a combo without a selected entry gives.
bool amplitudePasses(double value, int type, double minAmp, double maxAmp) {
  switch (type) {
  case 1:
    return value >= minAmp && value <= maxAmp;
  case 2:
    return value >= maxAmp;
  case 3:
    return value <= minAmp;
  case 4:
    return value >= minAmp;
  case 5:
    return value <= maxAmp;
  default:
    return false;
  }
}

// Turns cosines into angles in radians, which lie between 0 and pi. Each diagonal entry is raised
// by two pi, so a sensor is farther from itself than from any other; growCluster and
// neighbourMedian rely on this to leave the sensor itself out of its nearest ones.
arma::mat angularDistances(const arma::mat& cosines) {
  arma::mat phi = arma::acos(cosines);
  phi.diag() += 2.0 * std::numbers::pi;
  return phi;
}

// Grows breadth first: each sensor taken from the queue offers its nearest neighbours, the
// settings filter them, and those that pass are accepted and queued in turn. The seed is not part
// of the accepted list, since the caller lists it itself. The complete flag stays unset only for a
// bad index or a matrix that is not square; a growth that merely runs out of candidates still
// counts as complete.
ClusterGrowth growCluster(int seed, const arma::mat& phi, const arma::mat& spherical,
                          const arma::mat& cartesian, const arma::vec& values,
                          const std::vector<int>& excluded, const ClusterSettings& settings) {
  ClusterGrowth result;
  const double minRad = settings.minAngle * std::numbers::pi / 180.0;
  const double maxRad = settings.maxAngle * std::numbers::pi / 180.0;
  const int count = static_cast<int>(phi.n_rows);
  // Holds the sensors that may not be queued: those of the existing groups from the start, and
  // each visited one as it is taken. This ends the loop, and it keeps the growth from passing
  // through another group to sensors behind it.
  std::vector<int> blocked = excluded;
  std::deque<int> queue{seed};
  while (!queue.empty()) {
    const int current = queue.front();
    blocked.push_back(current);
    if (current < 0 || current >= count || phi.n_cols != phi.n_rows)
      return result; // incomplete: the click leaves the table as it was
    const std::vector<int> order = nearestOrder(phi, current);
    // At most the six nearest are tried. With 5 sensors the limit is 4, which cuts off the last
    // entry of the order, the sensor itself.
    std::vector<int> near(order.begin(), order.begin() + std::min(count - 1, 6));

    // Each criterion narrows the candidates; one that leaves none ends the whole growth. A
    // member without a position or value never passes.
    const auto keep = [&near](auto test) {
      std::vector<int> kept;
      for (const int c : near)
        if (test(c))
          kept.push_back(c);
      near = kept;
      return !near.empty();
    };
    // The bounds are exclusive here and compared in radians, the unit of the first spherical
    // column.
    if (!keep([&](int c) {
          const double theta = at(spherical, c, 0);
          return minRad < theta && theta < maxRad;
        }))
      break;
    // Code 1 takes either side but still needs a known x. Codes 2 and 3 take negative and positive
    // x, so a sensor at x = 0 belongs to neither side.
    if (!keep([&](int c) {
          const double x = at(cartesian, c, 0);
          return settings.leftRight == 1 ? !std::isnan(x)
                                         : (settings.leftRight == 3 ? x > 0.0 : x < 0.0);
        }))
      break;
    if (!keep([&](int c) {
          const double y = at(cartesian, c, 1);
          return settings.frontBack == 1 ? !std::isnan(y)
                                         : (settings.frontBack == 3 ? y < 0.0 : y > 0.0);
        }))
      break;
    // The value list may be shorter than the distance matrix; a sensor beyond its end counts as
    // NaN and is dropped. Unlike the position tests, which keep what was accepted so far, a
    // failure here leaves the seed alone.
    if (settings.byValue && !keep([&](int c) {
          const double v = c < int(values.n_elem) ? values[arma::uword(c)]
                                                  : std::numeric_limits<double>::quiet_NaN();
          return amplitudePasses(v, settings.amplitudeType, settings.minAmp, settings.maxAmp);
        })) {
      // No neighbour has the value: nothing the growth found joins.
      result.accepted.clear();
      break;
    }
    for (const int c : near) {
      // Sensors of other groups, or already in the target group, never join it again.
      if (c != seed && !contains(result.accepted, c) && !contains(excluded, c))
        result.accepted.push_back(c);
      // Looking through the waiting queue as well keeps a sensor that borders several members from
      // being queued twice.
      if (!contains(blocked, c) && std::find(queue.begin(), queue.end(), c) == queue.end())
        queue.push_back(c);
    }
    queue.pop_front();
  }
  // Also reached by the breaks above, so a growth that found nothing still lets the clicked sensor
  // itself be written to the group.
  result.complete = true;
  if (settings.addNeighbours && !result.accepted.empty()) {
    // The seed is added because it is missing from the accepted list; without it, closeNeighbours
    // could return it and the group would list it twice.
    std::vector<int> listed = excluded;
    listed.push_back(seed);
    // NaN means the neighbour count does not fit the matrix; the neighbour list then stays empty
    // and the grown sensors are kept.
    const double median = neighbourMedian(phi, settings.neighbourCount);
    if (!std::isnan(median))
      result.neighbours =
          closeNeighbours(phi, result.accepted, settings.neighbourCount, median, listed);
  }
  return result;
}

// Gives the typical distance to the k-th nearest sensor: the k-th smallest entry of each row, then
// the median of these over the rows. For k = 2, a row of 0.3, 0.9, 0.5 and its own raised diagonal
// gives 0.5; if the rows give 0.4, 0.5 and 0.9, the result is 0.5.
double neighbourMedian(const arma::mat& phi, int k) {
  const int count = static_cast<int>(phi.n_cols);
  if (k <= 0 || k > count || phi.n_rows == 0)
    return std::numeric_limits<double>::quiet_NaN();
  arma::vec kth(phi.n_rows);
  std::vector<double> row(phi.n_cols);
  for (arma::uword r = 0; r < phi.n_rows; ++r) {
    for (arma::uword c = 0; c < phi.n_cols; ++c)
      row[c] = phi(r, c);
    // Only the entry at position k - 1 has to be in its sorted place, so a full sort is not
    // needed. The call reorders the buffer, which is why it is filled anew for each row.
    std::nth_element(row.begin(), row.begin() + (k - 1), row.end());
    kth[r] = row[size_t(k - 1)];
  }
  return vornaMatrix::median_d(kth);
}

// Looks at the k nearest sensors of each accepted one and takes those strictly closer than the
// median. It is a single pass: sensors found here do not bring in neighbours of their own.
std::vector<int> closeNeighbours(const arma::mat& phi, const std::vector<int>& accepted, int k,
                                 double median, const std::vector<int>& excluded) {
  std::vector<int> found;
  // Keeps the index into the order below within the row, which has one entry per column.
  if (k <= 0 || k > int(phi.n_cols))
    return found;
  for (const int c : accepted) {
    if (c < 0 || c >= int(phi.n_rows))
      continue;
    const std::vector<int> order = nearestOrder(phi, c);
    for (int i = 0; i < k; ++i) {
      const int r = order[size_t(i)];
      if (phi(arma::uword(c), arma::uword(r)) < median && !contains(accepted, r) &&
          !contains(found, r) && !contains(excluded, r))
        found.push_back(r);
    }
  }
  return found;
}

} // namespace sensorGroups

namespace {

// A cell's sensor index: its number minus 1, -1 for a text that is no number.
int sensorIndexOf(const QString& text) { return text.toInt() - 1; }

// The interval dock's current view interval, counted from 1, once the dock keeps one.
template <class Intervals> int viewIntervalOf(const Intervals* intervals) {
  // The member is tested for at compile time, so an interval type without it still builds and
  // gives interval 1. A null pointer gives 1 too, which clusterValues turns into the first column.
  if constexpr (requires { intervals->CurrentViewInterval; })
    return intervals ? intervals->CurrentViewInterval : 1;
  else
    return 1;
}
} // namespace

// Reads the widgets anew on each call, so a slot that runs after a change sees the new value. The
// angles stay in degrees here; growCluster converts them to radians.
sensorGroups::ClusterSettings QVornaChannelGrouper::clusterSettings() const {
  sensorGroups::ClusterSettings s;
  s.minAngle = ui.minPolarAngleSpin->value();
  s.maxAngle = ui.maxPolarAngleSpin->value();
  // Codes from the item positions: translations change the texts, not the order.
  const int lr = ui.autoClusterLeftRightCombo->currentIndex() + 1;
  // Entry positions 0, 1 and 2 become codes 1 (either side), 2 (negative x) and 3 (positive x).
  // Anything else, such as no selected entry, falls to 2.
  s.leftRight = lr == 1 || lr == 3 ? lr : 2;
  const int fb = ui.autoClusterFrontBackCombo->currentIndex() + 1;
  s.frontBack = fb == 1 || fb == 3 ? fb : 2;
  s.addNeighbours = ui.autoClusterAddNeighboursCheck->isChecked();
  s.neighbourCount = ui.autoClusterMinNeighboursSpin->value();
  s.byValue = ui.autoClusterByValueGroup->isChecked();
  s.amplitudeType = ui.autoClusterByValueMinMaxTypeCombo->currentIndex() + 1;
  s.minAmp = ui.autoClusterByValueMinAmpSpin->value();
  s.maxAmp = ui.autoClusterByValueMaxAmpSpin->value();
  return s;
}

// Fetches one value per sensor from the current data set's map, at the current view interval. The
// output is written only when the data set and the column both exist; on false the caller must not
// use it.
bool QVornaChannelGrouper::clusterValues(arma::vec* values) const {
  if (!links.glViewer || !links.navigator)
    return false;
  const QList<arma::mat>& maps = links.glViewer->m_sensorMapList;
  const int set = links.navigator->currentDataSetIndex;
  if (set < 0 || set >= maps.size())
    return false;
  // Intervals count from 1 and matrix columns from 0: interval 3 reads column 2.
  const int column = viewIntervalOf(links.intervalManager.data()) - 1;
  if (column < 0 || arma::uword(column) >= maps[set].n_cols)
    return false;
  *values = maps[set].col(arma::uword(column));
  return true;
}

// Works on copies, so a conversion does not touch the document's own positions. On false the
// outputs may already be filled, and the callers drop them.
bool QVornaChannelGrouper::clusterPositions(arma::mat* spherical, arma::mat* cartesian) const {
  if (!links.doc)
    return false;
  *spherical = links.doc->sensorConfig.SensorPosSpher;
  *cartesian = links.doc->sensorConfig.SensorPosCart;
  // One negative polar angle: the angles are derived from x, y, z for every sensor.
  if (spherical->n_cols >= 1 && arma::any(spherical->col(0) < 0.0)) {
    if (cartesian->n_cols < 3)
      return false;
    *spherical = vornaMath::Sphere2CartD(*cartesian, -1.0, -1);
  }
  return true;
}

// Handles a click on a sensor: finds the target column, refuses a sensor of another group, then
// takes the sensor out, adds it alone, or adds it with a grown cluster. The table is written only
// through writeGroupColumn at the end of a path, so the earlier returns leave the groups as they
// were. With adjusting set, the call regrows a group from its seed and skips the removal.
void QVornaChannelGrouper::sensorClicked(int sensorIndex, bool adjusting) {
  lastClickedSensor = sensorIndex;
  QTableWidget* table = ui.channelGroupTable;
  const QString number = QString::number(sensorIndex + 1);

  // 1. The target column: the one selected column, else the remembered one.
  const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
  int target = selectedGroup;
  if (ranges.isEmpty()) {
    // The remembered column may be gone since the last click, as refreshes drop empty groups, so
    // it is tested against the present table.
    if (target < 0 || target >= table->columnCount()) {
      QVornaUi::showMessage(this, QMessageBox::Information, QVornaUi::kBoxTitle,
                            QStringLiteral("Sensor number ") + number +
                                QStringLiteral(" was clicked, but no target sensor group was "
                                               "selected for insertion in the sensor groups "
                                               "table!"));
      return;
    }
  } else {
    // Several ranges are fine as long as each covers just this one column; a range over columns 1
    // to 2 is ambiguous.
    target = ranges.first().leftColumn();
    for (const QTableWidgetSelectionRange& r : ranges)
      if (r.leftColumn() != target || r.rightColumn() != target) {
        QVornaUi::showMessage(this, QMessageBox::Information, QVornaUi::kBoxTitle,
                              QStringLiteral("Sensor number ") + number +
                                  QStringLiteral(" was clicked, butan ambiguous target sensor "
                                                 "group was selected for insertion in the "
                                                 "sensor groups table!"));
        return;
      }
  }
  // Remembered for clicks made without a selection, and read by adjustClusterByAmplitude to know
  // which group to regrow.
  selectedGroup = target;

  // 2. Sensors of the other groups never join this one.
  std::vector<int> excluded;
  for (int c = 0; c < table->columnCount(); ++c) {
    if (c == target)
      continue;
    for (int r = 1; r < table->rowCount(); ++r) {
      const QTableWidgetItem* cell = table->item(r, c);
      if (!cell || cell->text().isEmpty())
        continue;
      if (cell->text() == number) {
        QVornaUi::showMessage(
            this, QMessageBox::Information, QVornaUi::kBoxTitle,
            QStringLiteral("Sensor number ") + number + QStringLiteral(" is already selected ") +
                QStringLiteral(" for group ") + QString::number(c + 1) + QStringLiteral("!"));
        return;
      }
      // A text that is no number adds -1, which matches no sensor index and so blocks nothing.
      excluded.push_back(sensorIndexOf(cell->text()));
    }
  }

  // 3, 4. The target's list; a click on one of its sensors takes that sensor out.
  QStringList list;
  // Empty cells are skipped, so writing the list back closes the gaps in the column.
  for (int r = 2; r < table->rowCount(); ++r)
    if (const QTableWidgetItem* cell = table->item(r, target); cell && !cell->text().isEmpty())
      list << cell->text();
  if (!adjusting) {
    for (int i = 0; i < list.size(); ++i)
      if (sensorIndexOf(list[i]) == sensorIndex) {
        list.removeAt(i);
        writeGroupColumn(target, list);
        return;
      }
  }
  // The target's own sensors are never taken in twice, adjusting or not.
  for (const QString& text : list)
    excluded.push_back(sensorIndexOf(text));

  // 5-7. The plain click puts the sensor at the bottom of the group.
  const sensorGroups::ClusterSettings settings = clusterSettings();
  // The clicked sensor goes after the group's present sensors and before the grown ones. Only this
  // local list changes so far; a refusal further down discards it.
  list << number;
  if (!ui.autoClusterGroup->isChecked()) {
    writeGroupColumn(target, list);
    return;
  }

  // 8. Values and positions; without them the click does nothing.
  arma::vec values;
  arma::mat spherical;
  arma::mat cartesian;
  if (!clusterValues(&values) || !clusterPositions(&spherical, &cartesian))
    return;
  const arma::uword s = arma::uword(sensorIndex);
  // Positions and values come from different sources and may differ in length, so the index is
  // tested against each before it is used.
  if (sensorIndex < 0 || s >= spherical.n_rows || s >= cartesian.n_rows || s >= values.n_elem ||
      spherical.n_cols < 1 || cartesian.n_cols < 2)
    return;

  // 9. The clicked sensor itself must fit the settings.
  QVornaMainWindow::QVornaMain* main = links.mainWindow;
  QWidget* parent = main ? static_cast<QWidget*>(main) : this;
  // Shown over the main window, the box still names the groups it is about.
  const QString title = QVornaUi::boxTitleOr(this, tr("Sensor groups"));
  // Only shows the box; each caller must return afterwards itself.
  const auto refuse = [&](const QString& text) {
    QVornaUi::showMessage(parent, QMessageBox::Critical, title, text);
  };
  // Positions are in radians and the settings in degrees. A clicked sensor exactly on a bound
  // passes.
  const double angle = spherical(s, 0) * 180.0 / std::numbers::pi;
  if (angle < settings.minAngle || angle > settings.maxAngle) {
    // Rounded to two decimals for the message only: 47.128 is shown as 47.13, while the test above
    // used the full value.
    refuse(QStringLiteral(" Sorry,\n the polar angle (") +
           QVornaWidgets::shownNumber(std::round(angle * 100.0) / 100.0) +
           QStringLiteral(") of the selected\n sensor number ") + number +
           QStringLiteral(" does not fit\n to the cluster polar angle settings: ") +
           QString::number(settings.minAngle) + QStringLiteral(" < ") +
           QString::number(settings.maxAngle) +
           QStringLiteral(".\n Please choose a different sensor, choose different\n polar angle "
                          "settings or disable the auto cluster status."));
    return;
  }
  const double x = cartesian(s, 0);
  // Written as a negated comparison so that x = 0 and an unknown x are refused for both sides.
  if ((settings.leftRight == 2 && !(x < 0.0)) || (settings.leftRight == 3 && !(x > 0.0))) {
    refuse(QStringLiteral(" Sorry,\n the sensor position of the selected\n sensor number ") +
           number + QStringLiteral(" does not fit\n to the cluster left/right settings: ") +
           ui.autoClusterLeftRightCombo->currentText() +
           QStringLiteral(".\n Please choose a different sensor, choose different\n left/right "
                          "settings or disable the auto cluster status."));
    return;
  }
  const double y = cartesian(s, 1);
  if ((settings.frontBack == 2 && !(y > 0.0)) || (settings.frontBack == 3 && y > 0.0)) {
    refuse(QStringLiteral(" Sorry,\n the sensor position of the selected\n sensor number ") +
           number + QStringLiteral(" does not fit\n to the cluster front/back settings: ") +
           ui.autoClusterFrontBackCombo->currentText() +
           QStringLiteral(".\n Please choose a different sensor, choose different\n front/back "
                          "settings or disable the auto cluster status."));
    return;
  }
  const double v = values[s];
  if (settings.byValue &&
      !sensorGroups::amplitudePasses(v, settings.amplitudeType, settings.minAmp, settings.maxAmp)) {
    const QString type = ui.autoClusterByValueMinMaxTypeCombo->currentText();
    // An empty text goes with a combo that has no selected entry: its type code 0 passes no value,
    // so the message names the setting instead of the amplitude.
    if (type.isEmpty())
      refuse(QStringLiteral(" Sorry,\n unknown cluster amplitude settings: >> ") + type +
             QStringLiteral(" <<.\n Please choose a different sensor, choose different\n "
                            "amplitude settings or disable the cluster status."));
    else
      refuse(QStringLiteral(" Sorry,\n the amplitude (") + QVornaWidgets::shownNumber(v) +
             QStringLiteral(") of the\n selected sensor number ") + number +
             QStringLiteral(" does not fit\n to the cluster amplitude settings: ") + type +
             QStringLiteral(".\n Please choose a different sensor, choose different\n amplitude "
                            "settings or disable the cluster status."));
    return;
  }

  // 10-12. Grow over the angular distances, then the close neighbours.
  if (!links.glViewer)
    return;
  // Despite its name, the member is used as a matrix of cosines: angularDistances takes the arc
  // cosine of its entries.
  const arma::mat phi = sensorGroups::angularDistances(links.glViewer->m_invCosPhi);
  const sensorGroups::ClusterGrowth growth =
      sensorGroups::growCluster(sensorIndex, phi, spherical, cartesian, values, excluded, settings);
  if (!growth.complete)
    return;
  qCDebug(logCategory()) << "cluster from sensor" << sensorIndex + 1 << ":"
                         << growth.accepted.size() << "sensors grown," << growth.neighbours.size()
                         << "neighbours added";
  // Indices become numbers counted from 1. The growth has already left out the seed, the target's
  // own sensors and those of other groups, so nothing is listed twice.
  for (const int c : growth.accepted)
    list << QString::number(c + 1);
  for (const int c : growth.neighbours)
    list << QString::number(c + 1);
  writeGroupColumn(target, list);
}

// Replaces a column's sensor cells and refreshes the groups; the name and colour in rows 0 and 1
// stay. The refresh used here does not look for sensors shared between groups, so callers must
// have ruled them out.
void QVornaChannelGrouper::writeGroupColumn(int column, const QStringList& texts) {
  QTableWidget* table = ui.channelGroupTable;
  // Taking an item out of the table hands its ownership to the caller, hence the delete; deleting
  // the null of an empty cell does nothing.
  for (int r = 2; r < table->rowCount(); ++r)
    delete table->takeItem(r, column);
  for (int i = 0; i < texts.size(); ++i) {
    const int row = i + 2;
    // The table only grows here. The refresh below cuts it back to the longest group.
    while (table->rowCount() <= row) {
      table->setRowCount(table->rowCount() + 1);
      table->setRowHeight(table->rowCount() - 1, 17);
    }
    table->setItem(row, column, new QTableWidgetItem(texts[i]));
  }
  OnSetValidSensorGroups();
}

// Empties the cells of sensors that no longer fit the position settings, in every group and not
// just the selected one. It only removes: widening the settings again does not bring sensors back.
void QVornaChannelGrouper::adjustClustersByPosition() {
  const sensorGroups::ClusterSettings settings = clusterSettings();
  arma::mat spherical;
  arma::mat cartesian;
  if (!clusterPositions(&spherical, &cartesian))
    return;
  QTableWidget* table = ui.channelGroupTable;
  for (int c = 0; c < table->columnCount(); ++c)
    for (int r = 2; r < table->rowCount(); ++r) {
      QTableWidgetItem* cell = table->item(r, c);
      if (!cell || cell->text().isEmpty())
        continue;
      const int i = sensorIndexOf(cell->text());
      // A sensor without a known position cannot be judged and keeps its cell.
      if (i < 0 || arma::uword(i) >= spherical.n_rows || arma::uword(i) >= cartesian.n_rows ||
          spherical.n_cols < 1 || cartesian.n_cols < 2)
        continue;
      const double angle = spherical(arma::uword(i), 0) * 180.0 / std::numbers::pi;
      const double x = cartesian(arma::uword(i), 0);
      const double y = cartesian(arma::uword(i), 1);
      const bool out =
          angle < settings.minAngle || angle > settings.maxAngle ||
          (settings.leftRight == 2 && !(x < 0.0)) || (settings.leftRight == 3 && !(x > 0.0)) ||
          (settings.frontBack == 2 && !(y > 0.0)) || (settings.frontBack == 3 && y > 0.0);
      if (out)
        cell->setText(QString());
    }
  // The first refresh closes the gaps but keeps each column; the second drops groups left without
  // sensors, together with their names. If the second of three groups loses its last sensor, three
  // columns remain after the first call and two after the second.
  OnSetValidSensorGroups();
  OnSetSensorGroups();
}

// Regrows the remembered group from its most extreme member after an amplitude bound changed.
// Members that the new growth does not reach are lost, and sensors that now fit may join.
void QVornaChannelGrouper::adjustClusterByAmplitude(bool minimumChanged) {
  const int type = ui.autoClusterByValueMinMaxTypeCombo->currentIndex() + 1;
  if (type == 0)
    return;
  arma::vec values;
  if (!clusterValues(&values) || !ui.autoClusterAdjustClusterCheck->isChecked())
    return;
  const int g = selectedGroup;
  if (g < 0 || g >= int(groupSensorIndices.size()) || groupSensorIndices[size_t(g)].empty())
    return;
  const std::vector<int>& members = groupSensorIndices[size_t(g)];
  // The seed should be the member most likely to pass the changed bound: the largest value for a
  // lower bound, the smallest for an upper one. With values 2, 5 and 9 and a minimum raised to 4
  // in type 1, the seed is the sensor with 9; if the maximum changed instead, it is the one with
  // 2.
  const bool largest = type == 2 || type == 4 || (type == 1 && minimumChanged);
  int seed = -1;
  double best = 0.0;
  for (const int m : members) {
    // A member without a value stops the adjustment before anything is cleared, so the group stays
    // whole.
    if (m < 0 || arma::uword(m) >= values.n_elem)
      return;
    const double v = values[arma::uword(m)];
    // A NaN taken as the first best value would never be replaced, since every comparison with it
    // is false.
    if (std::isnan(v))
      continue;
    // The comparison is strict, so among equal values the first member in the group's order stays
    // the seed.
    if (seed < 0 || (largest ? v > best : v < best)) {
      seed = m;
      best = v;
    }
  }
  if (seed < 0)
    return;
  // The member list is a reference into the live groups, so from here on only the copied seed is
  // used.
  ClearGroup(g);
  sensorClicked(seed, true);
}

// The new value is ignored because the pruning reads all settings from the widgets. The next three
// slots work the same way.
void QVornaChannelGrouper::OnAutoClusterMinPolarAngleSpin(int) {
  if (ui.autoClusterAdjustClusterCheck->isChecked())
    adjustClustersByPosition();
}

void QVornaChannelGrouper::OnAutoClusterMaxPolarAngleSpin(int) {
  if (ui.autoClusterAdjustClusterCheck->isChecked())
    adjustClustersByPosition();
}

void QVornaChannelGrouper::OnAutoClusterLeftRightCombo(int) {
  if (ui.autoClusterAdjustClusterCheck->isChecked())
    adjustClustersByPosition();
}

void QVornaChannelGrouper::OnAutoClusterFrontBackCombo(int) {
  if (ui.autoClusterAdjustClusterCheck->isChecked())
    adjustClustersByPosition();
}

void QVornaChannelGrouper::OnAutoClusterSupInfCombo(int index) {
  // Minimum and maximum polar angle in degrees, one row per combo entry.
  static constexpr int windows[3][2] = {{0, 180}, {0, 90}, {90, 180}};
  if (index < 0)
    return;
  if (index <= 2) {
    // Both bounds first, one pruning after: a window between the old and the new one (90 to 90
    // on a switch from superior to inferior) would empty cells the new window keeps.
    const QSignalBlocker blockMin(ui.minPolarAngleSpin);
    // Both blockers end with this block, before the pruning below. While they hold, other
    // receivers of the spin boxes' signals are not told of the new bounds either.
    const QSignalBlocker blockMax(ui.maxPolarAngleSpin);
    ui.minPolarAngleSpin->setValue(windows[index][0]);
    ui.maxPolarAngleSpin->setValue(windows[index][1]);
  }
  if (ui.autoClusterAdjustClusterCheck->isChecked())
    adjustClustersByPosition();
}

// The flag tells which bound moved; it matters only for type 1, where both bounds apply and the
// seed depends on the one that changed.
void QVornaChannelGrouper::OnAutoClusterMinAmpSpin(double) { adjustClusterByAmplitude(true); }

void QVornaChannelGrouper::OnAutoClusterMaxAmpSpin(double) { adjustClusterByAmplitude(false); }

void QVornaChannelGrouper::OnAutoClusterByValueMinMaxTypeCombo(int) {
  if (!ui.autoClusterAdjustClusterCheck->isChecked())
    return;
  // Two rows leave just names and colours, so the sensors of every group go, not only those of the
  // selected one. The refresh then finds all groups empty and keeps only the first column.
  ui.channelGroupTable->setRowCount(2);
  OnSetSensorGroups();
}

} // namespace QVornaDockWidgets

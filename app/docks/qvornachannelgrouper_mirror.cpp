// The sensor-groups dock's mirroring: a group built as the mirror image of another across the
// sagittal or the coronal plane, from the sensors no other group holds.
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornachannelgrouper_maths.h"

#include "data/dataset.h"
#include "dialogs/qvornamirrorchannelgroupdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"

#include <algorithm>
#include <cmath>

namespace QVornaDockWidgets {

namespace sensorGroups {

// Builds one sensor group as the mirror image of another and shows the result in the dock's table.
// The slot takes source, target and plane from a dialog, collects the sensors that no group but
// the target holds, and passes them to the matching function, which gives each source sensor in
// turn the closest one still free. The picks become one-based texts in groupSensorTexts, from
// which the table is then redrawn. Stored texts count sensors from one and the matching from zero,
// so each crossing shifts by one.
std::vector<MirrorPick> mirrorGroup(const std::vector<int>& source, std::vector<int>& freeSensors,
                                    const arma::mat& positions, bool sagittal) {
  std::vector<MirrorPick> picks;
  const auto positioned = [&positions](int s) {
    return s >= 0 && arma::uword(s) < positions.n_rows && positions.n_cols >= 3;
  };
  for (const int s : source) {
    MirrorPick pick;
    if (!positioned(s)) {
      // The pick is still stored, with sensor -1, so that picks[i] keeps belonging to source[i];
      // the caller relies on that pairing.
      pick.positioned = false;
      picks.push_back(pick);
      continue;
    }
    const double sx = positions(arma::uword(s), 0);
    const double sy = positions(arma::uword(s), 1);
    const double sz = positions(arma::uword(s), 2);
    float best = 360.0F;
    // An index one past the end means that nothing was found; it stays so when the free list is
    // empty.
    size_t bestAt = freeSensors.size();
    for (size_t k = 0; k < freeSensors.size(); ++k) {
      const int f = freeSensors[k];
      if (!positioned(f))
        continue;
      const double fx = positions(arma::uword(f), 0);
      const double fy = positions(arma::uword(f), 1);
      const double fz = positions(arma::uword(f), 2);
      // Adding the coordinate negates it in the image: a source at x = 0.05 has its sagittal image
      // at -0.05, so a free sensor at x = -0.04 gives dx = -0.04 + 0.05 = 0.01.
      const float dx = static_cast<float>(sagittal ? fx + sx : fx - sx);
      const float dy = static_cast<float>(sagittal ? fy - sy : fy + sy);
      const float dz = static_cast<float>(fz - sz);
      const float squares = dx * dx + dy * dy + dz * dz;
      const float d = static_cast<float>(std::sqrt(double(squares)));
      if (d < best) {
        best = d;
        bestAt = k;
      }
    }
    if (bestAt < freeSensors.size()) {
      pick.sensor = freeSensors[bestAt];
      pick.distance = best;
      // The sensor is read out before the erase, which shifts the later entries down. Since a
      // taken sensor is gone for the rest of the loop, the order of the source list decides who
      // gets a contested partner.
      freeSensors.erase(freeSensors.begin() + std::ptrdiff_t(bestAt));
    }
    picks.push_back(pick);
  }
  return picks;
}

} // namespace sensorGroups

void QVornaChannelGrouper::OnMirrorSensorGroup() {
  // Without a viewer the matrix is empty and the size check below ends the call.
  const arma::mat positions = links.glViewer ? links.glViewer->m_sensorPositions : arma::mat();
  QVornaMainWindow::QVornaMain* main = links.mainWindow;
  QVornaDialogs::QVornaMirrorChannelGroupDialog* dialog =
      main ? main->mirrorChannelGroupDialog.data() : nullptr;
  QTableWidget* table = ui.channelGroupTable;
  const int columns = table->columnCount();
  if (!dialog || columns < 1) {
    qCWarning(logCategory()) << "mirror sensor group: no group to mirror";
    return;
  }
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  const int n = doc && !doc->dataSets.isEmpty() && doc->dataSets.first()
                    ? doc->dataSets.first()->channelCount
                    : 0;
  // Past this check every index from 0 to n-1 has a position row, so each sensor offered as free
  // can be measured.
  if (n <= 0 || positions.n_rows < arma::uword(n) || positions.n_cols < 3) {
    qCWarning(logCategory()) << "mirror sensor group:" << n << "channels and" << positions.n_rows
                             << "x" << positions.n_cols << "sensor positions, nothing mirrored";
    return;
  }
  // The dialog outlives the call, so its lists are refilled to match the present columns. Entry i
  // stands for column i, which lets the combo index serve directly as the group index.
  dialog->soureGroupCombo->clear();
  dialog->targetGroupCombo->clear();
  for (int i = 1; i <= columns; ++i) {
    dialog->soureGroupCombo->addItem(QString::number(i));
    dialog->targetGroupCombo->addItem(QString::number(i));
  }
  if (columns >= 2) {
    dialog->soureGroupCombo->setCurrentIndex(0);
    dialog->targetGroupCombo->setCurrentIndex(1);
  }
  if (QVornaUi::execDialog(dialog) != QDialog::Accepted)
    return;
  const int source = dialog->soureGroupCombo->currentIndex();
  const int target = dialog->targetGroupCombo->currentIndex();
  const bool sagittal = dialog->sagittalPlaneRadio->isChecked();

  if (source < 0 || target < 0 || source >= groupSensorTexts.size()) {
    // Groups typed but not yet set are not stored: there is nothing to mirror from.
    qCWarning(logCategory()) << "mirror sensor group: group" << source + 1
                             << "holds no stored sensors, nothing mirrored";
    return;
  }

  // Text that is no number converts to 0 and is stored as -1. That blocks no free sensor, and as a
  // source it comes back as not positioned.
  std::vector<std::vector<int>> indices;
  for (const QStringList& texts : groupSensorTexts) {
    std::vector<int> list;
    for (const QString& text : texts)
      list.push_back(text.toInt() - 1);
    indices.push_back(list);
  }
  std::vector<int> freeSensors;
  for (int k = 0; k < n; ++k) {
    bool used = false;
    // The target's own sensors count as free because its list is replaced as a whole below. This
    // also holds when source and target are the same group.
    for (size_t g = 0; g < indices.size() && !used; ++g)
      used = int(g) != target &&
             std::find(indices[g].begin(), indices[g].end(), k) != indices[g].end();
    if (!used)
      freeSensors.push_back(k);
  }
  qCDebug(logCategory()) << "sensors available for new group:";
  qCDebug(logCategory()) << QList<int>(freeSensors.begin(), freeSensors.end());

  const std::vector<int>& sourceSensors = indices[size_t(source)];
  // The question is asked only when sensors are short. With 8 source sensors and 5 free ones,
  // going on mirrors at most 5, and the rest come back without a partner.
  if (sourceSensors.size() > freeSensors.size() &&
      QVornaUi::showMessage(this, QMessageBox::Warning, QStringLiteral("VORNA (Qt version)"),
                            QStringLiteral("Not enough sensors left to flip every sensor in "
                                           "source group!\nGo as far as possible?"),
                            QString(), QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Ok) != QMessageBox::Ok)
    return;

  const std::vector<sensorGroups::MirrorPick> picks =
      sensorGroups::mirrorGroup(sourceSensors, freeSensors, positions, sagittal);
  QStringList texts;
  for (size_t i = 0; i < picks.size(); ++i) {
    const sensorGroups::MirrorPick& pick = picks[i];
    if (!pick.positioned) {
      qCDebug(logCategory()) << " sensor" << sourceSensors[i] + 1
                             << "has no position, not mirrored";
      continue;
    }
    if (pick.sensor < 0) {
      qCDebug(logCategory()) << " no mirror sensor found!";
      continue;
    }
    const arma::uword r = arma::uword(pick.sensor);
    qCDebug(logCategory()) << " best mirror sensor : " << pick.sensor + 1 << " (" << positions(r, 0)
                           << "," << positions(r, 1) << "," << positions(r, 2) << " - "
                           << "distance: " << pick.distance << " )";
    texts << QString::number(pick.sensor + 1);
  }
  // The target may be a column with no stored list yet. Choosing column 4 (index 3) with 2 lists
  // stored appends two empty ones, so the assignment below stays in range.
  while (groupSensorTexts.size() <= target)
    groupSensorTexts.append(QStringList());
  groupSensorTexts[target] = texts;
  rebuildTableFromTexts();
}

// Redraws the whole table from groupSensorTexts, one column per group. The longest group sets the
// height: groups of 3 and 5 sensors give rows = 5 and a table of 7 rows.
void QVornaChannelGrouper::rebuildTableFromTexts() {
  QTableWidget* table = ui.channelGroupTable;
  table->clear();
  const int groups = static_cast<int>(groupSensorTexts.size());
  int rows = 0;
  for (const QStringList& texts : groupSensorTexts)
    rows = std::max(rows, int(texts.size()));
  QStringList columnLabels;
  for (int g = 1; g <= groups; ++g)
    columnLabels << QStringLiteral("group %1").arg(g);
  QStringList rowLabels{QStringLiteral("Name"), QStringLiteral("Color")};
  for (int r = 1; r <= rows; ++r)
    rowLabels << QString::number(r);
  ui.NGroupsSpin->setValue(groups);
  table->setColumnCount(groups);
  // Labels reach only columns that exist, so the count is set first; the same goes for the rows.
  // They are set anew each time because clear() removes the headers too.
  table->setHorizontalHeaderLabels(columnLabels);
  ui.NRowsSpin->setValue(rows);
  table->setRowCount(rows + 2);
  table->setVerticalHeaderLabels(rowLabels);
  // The first two rows belong to name and colour, so the sensor at position p goes to row p + 2.
  // The table takes ownership of each new item.
  for (int c = 0; c < groups; ++c)
    for (int p = 0; p < groupSensorTexts[c].size(); ++p)
      table->setItem(p + 2, c, new QTableWidgetItem(groupSensorTexts[c][p]));
  for (int r = 0; r < table->rowCount(); ++r)
    table->setRowHeight(r, 17);
}

} // namespace QVornaDockWidgets

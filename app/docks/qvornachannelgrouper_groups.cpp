// The sensor-groups dock's refreshes: the table checked and compacted into the group lists, the
// lists applied to every data set and to the EEG view's group panels, and cluster results.
#include "docks/dockmetrics.h"
#include "docks/qvornachannelgrouper.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

namespace QVornaDockWidgets {

namespace {
const QString kShowSensors = QStringLiteral("ShowSensors");

bool isSensorEntry(const QTableWidgetItem* cell) { return cell && !cell->text().isEmpty(); }

// The sensor cells (rows 2 and below) take a typed label as its number, or keep what they held
// when the label names no sensor; names and colours are taken as typed.
class SensorEntryDelegate : public QStyledItemDelegate {
public:
  SensorEntryDelegate(QVornaChannelGrouper& owner, QObject* parent)
      : QStyledItemDelegate(parent), grouper(owner) {}
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    if (index.row() < 2 || !line) {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    QString refusal;
    const QString number = grouper.sensorEntryNumber(line->text(), &refusal);
    if (refusal.isEmpty())
      model->setData(index, number, Qt::EditRole);
    else
      grouper.refuseSensorEntry(refusal);
  }

private:
  QVornaChannelGrouper& grouper;
};
} // namespace

void QVornaChannelGrouper::checkTypedSensorEntries() {
  ui.channelGroupTable->setItemDelegate(new SensorEntryDelegate(*this, ui.channelGroupTable));
}

QString QVornaChannelGrouper::sensorEntryNumber(const QString& text, QString* refusal) {
  refusal->clear();
  const QString typed = text.trimmed();
  bool isNumber = false;
  (void)typed.toInt(&isNumber);
  if (typed.isEmpty() || isNumber)
    return text;
  // The sensor labels of each open data set, in the order of its sensors (its rows).
  struct Labelled {
    QString name;
    QStringList labels;
  };
  QList<Labelled> sets;
  if (QVornaMainWindow::QVornaDoc* doc = links.doc) {
    // The analysis thread may change the data sets meanwhile.
    QMutexLocker lock(&doc->documentMutex);
    for (qsizetype k = 0; k < doc->dataSets.size(); ++k) {
      const vornaData::vornaDataSet* set = doc->dataSets[k];
      if (!set || set->dataTraces.empty())
        continue;
      Labelled entry;
      const QString file = set->fileName.toQString().isEmpty()
                               ? QFileInfo(set->filePath.toQString()).fileName()
                               : set->fileName.toQString();
      entry.name = file.isEmpty() ? tr("data set %1").arg(k + 1)
                                  : tr("data set %1 (%2)").arg(k + 1).arg(file);
      for (const vornaData::vornaDataTrace* trace : set->dataTraces)
        entry.labels << (trace ? trace->Name.toQString().trimmed() : QString());
      sets << entry;
    }
  }
  if (sets.isEmpty()) {
    *refusal = tr("\"%1\" is no sensor number, and no data set is open whose sensor labels could "
                  "name it. Type the sensor's number instead, counted from 1 in the order of the "
                  "data's sensors.")
                   .arg(typed);
    return {};
  }
  int number = -1;
  QString numberedIn;
  for (const Labelled& set : sets) {
    // The label as written first; else in any case.
    qsizetype at = set.labels.indexOf(typed);
    for (qsizetype i = 0; at < 0 && i < set.labels.size(); ++i)
      if (set.labels[i].compare(typed, Qt::CaseInsensitive) == 0)
        at = i;
    if (at < 0) {
      *refusal = tr("\"%1\" is no sensor label of %2. Type a sensor number from 1 to %3 instead.")
                     .arg(typed, set.name)
                     .arg(set.labels.size());
      return {};
    }
    if (number >= 0 && at + 1 != number) {
      *refusal = tr("The sensor label \"%1\" is sensor %2 of %3 but sensor %4 of %5. Type the "
                    "number of the sensor the group takes instead.")
                     .arg(typed)
                     .arg(number)
                     .arg(numberedIn)
                     .arg(at + 1)
                     .arg(set.name);
      return {};
    }
    number = static_cast<int>(at) + 1;
    numberedIn = set.name;
  }
  return QString::number(number);
}

void QVornaChannelGrouper::refuseSensorEntry(const QString& refusal) {
  sensorEntryRefused = true;
  qCInfo(logCategory()) << "sensor groups:" << refusal;
  // Shown once the cell editor is closed: a box over an open editor would take its focus
  // while it commits.
  QMetaObject::invokeMethod(
      this,
      [this, refusal] {
        QVornaUi::showMessage(this, QMessageBox::Warning, QStringLiteral("VORNA (Qt version)"),
                              refusal);
      },
      Qt::QueuedConnection);
}

QList<QStringList> QVornaChannelGrouper::takeSensorEntries() {
  QTableWidget* table = ui.channelGroupTable;
  QList<QStringList> entries;
  for (int c = 0; c < table->columnCount(); ++c) {
    QStringList texts;
    for (int r = 2; r < table->rowCount(); ++r) {
      QTableWidgetItem* cell = table->takeItem(r, c);
      if (isSensorEntry(cell))
        texts << cell->text();
      delete cell;
    }
    entries << texts;
  }
  return entries;
}

void QVornaChannelGrouper::refillTable(const QList<QStringList>& entries) {
  QTableWidget* table = ui.channelGroupTable;
  int longest = 0;
  for (const QStringList& texts : entries)
    longest = std::max(longest, int(texts.size()));
  for (int i = 0; i < entries.size(); ++i) {
    for (int j = 0; j < longest; ++j) {
      QString text;
      if (j < entries[i].size()) {
        text = entries[i][j];
        while (groupSensorTexts.size() <= i) {
          groupSensorTexts.append(QStringList());
          groupSensorIndices.emplace_back();
          groupSensorCounts.append(0);
        }
        groupSensorTexts[i] << text;
        groupSensorIndices[size_t(i)].push_back(text.toInt() - 1); // not a number: -1
        ++groupSensorCounts[i];
      }
      table->setItem(j + 2, i, new QTableWidgetItem(text));
    }
  }
  for (int r = 0; r < table->rowCount(); ++r)
    table->setRowHeight(r, kTableRowHeight);
}

void QVornaChannelGrouper::refreshViews(bool recolour) {
  QVornaMainWindow::QVornaMain* main = links.mainWindow;
  const bool showSensors = main && main->isActionChecked(kShowSensors);
  if (main)
    main->setActionCheck(kShowSensors, false, false);
  if (recolour)
    updateGroupColors();
  if (QVornaMainWindow::QVornaEEGView* view = links.eegView) {
    view->updateAxesGroupAffiliation();
    view->updateAddToGroupMenu();
  }
  applySensorGroups();
  if (main)
    main->setActionCheck(kShowSensors, showSensors, false);
  if (links.glViewer)
    links.glViewer->update();
}

bool QVornaChannelGrouper::tableHoldsSensors() const {
  const QTableWidget* table = ui.channelGroupTable;
  for (int c = 0; c < table->columnCount(); ++c)
    for (int r = 2; r < table->rowCount(); ++r)
      if (const QTableWidgetItem* cell = table->item(r, c); cell && !cell->text().isEmpty())
        return true;
  return false;
}

void QVornaChannelGrouper::OnSetSensorGroups() {
  QTableWidget* table = ui.channelGroupTable;
  // Asked for by its entry with nothing in the table, it would set nothing without a word.
  if (links.mainWindow && sender() == links.mainWindow->actionSetSensorGroups &&
      !tableHoldsSensors()) {
    QVornaUi::showMessage(this, QMessageBox::Information,
                          QVornaUi::actionTitle(sender(), tr("Set sensor groups")),
                          tr("No sensors in the sensor group table: type sensor names into its "
                             "columns, create groups or open a group file first."));
    return;
  }
  const int n = table->columnCount();
  for (int c = 0; c < n; ++c)
    if (!table->item(1, c)) {
      updateGroupColors();
      break;
    }

  // A sensor in two groups stops everything.
  if (const QString shared = sharedSensorText(); !shared.isEmpty()) {
    QVornaUi::showMessage(this, QMessageBox::Warning, QStringLiteral("VORNA (Qt version)"), shared);
    return;
  }

  QStringList names;
  QList<QTableWidgetItem*> nameCells;
  for (int i = 0; i < n; ++i) {
    const QTableWidgetItem* cell = table->item(0, i);
    names << (cell ? cell->text() : QStringLiteral("Group%1").arg(i + 1));
    nameCells << table->takeItem(0, i);
  }
  QList<QStringList> entries = takeSensorEntries();

  // Empty groups go with their Name cells, so the remaining names stay above their sensors.
  if (n != 1)
    for (int i = n - 1; i >= 1; --i)
      if (entries[i].isEmpty()) {
        entries.removeAt(i);
        names.removeAt(i);
        delete nameCells.takeAt(i);
      }
  const int groups = static_cast<int>(entries.size());
  int longest = 0;
  for (const QStringList& texts : entries)
    longest = std::max(longest, int(texts.size()));

  QVornaMainWindow::QVornaEEGView* view = links.eegView;
  const bool wasReady = view && view->hasData;
  if (view)
    view->hasData = false;
  groupSensorTexts.clear();
  groupSensorCounts.clear();
  groupSensorIndices.clear();
  ui.NGroupsSpin->setValue(groups);
  table->setColumnCount(groups);
  ui.NRowsSpin->setValue(longest);
  table->setRowCount(longest + 2);
  for (int i = 0; i < groups; ++i)
    if (nameCells[i]) {
      delete table->takeItem(0, i);
      table->setItem(0, i, nameCells[i]);
    }
  refillTable(entries);
  groupNames = vornaIo::vornaStringList(names);
  if (view)
    view->groupLabels = groupNames;

  refreshViews(true);
  if (view) {
    // Painting resumes only where the view was ready before (a view without arranged panels
    // stays off until its own set-up).
    view->hasData = wasReady;
    view->refreshPixmap(nullptr, false);
  }
}

QString QVornaChannelGrouper::sharedSensorText() const {
  // Texts compared as typed: 7 and 07 differ here.
  const QTableWidget* table = ui.channelGroupTable;
  QList<QStringList> seen;
  for (int c = 0; c < table->columnCount(); ++c) {
    QStringList column;
    for (int r = 2; r < table->rowCount(); ++r) {
      const QTableWidgetItem* cell = table->item(r, c);
      if (!isSensorEntry(cell))
        continue;
      const QString text = cell->text();
      column << text;
      for (int g = 0; g < c; ++g)
        if (seen[g].contains(text))
          return QStringLiteral("Sensor %1 of group %2 is included also in group %3 !")
              .arg(text)
              .arg(c + 1)
              .arg(g + 1);
    }
    seen << column;
  }
  return {};
}

bool QVornaChannelGrouper::tableIsApplied() const {
  const QTableWidget* table = ui.channelGroupTable;
  // The groups as a set would make them: each column's sensor cells top to bottom, groups
  // after the first without sensors dropped.
  QList<QStringList> typed;
  bool anyTyped = false;
  for (int c = 0; c < table->columnCount(); ++c) {
    QStringList texts;
    for (int r = 2; r < table->rowCount(); ++r)
      if (const QTableWidgetItem* cell = table->item(r, c); isSensorEntry(cell))
        texts << cell->text();
    anyTyped = anyTyped || !texts.isEmpty();
    if (c == 0 || !texts.isEmpty())
      typed << texts;
  }
  if (!anyTyped)
    return true;
  QList<QStringList> applied = groupSensorTexts;
  while (!applied.isEmpty() && applied.last().isEmpty())
    applied.removeLast();
  while (!typed.isEmpty() && typed.last().isEmpty())
    typed.removeLast();
  if (typed != applied || groupSensorIndices.size() != size_t(typed.size()))
    return false;
  // The indices too: a workspace restores the texts alone.
  for (qsizetype g = 0; g < typed.size(); ++g) {
    const std::vector<int>& indices = groupSensorIndices[size_t(g)];
    if (indices.size() != size_t(typed[g].size()))
      return false;
    for (qsizetype k = 0; k < typed[g].size(); ++k)
      if (indices[size_t(k)] != typed[g][k].toInt() - 1)
        return false;
  }
  return true;
}

bool QVornaChannelGrouper::applyTypedTable(QString* sharedSensor) {
  QTableWidget* table = ui.channelGroupTable;
  // A number still in its cell editor is what the user sees in the table.
  sensorEntryRefused = false;
  const QModelIndex current = table->currentIndex();
  if (QWidget* editor = current.isValid() ? table->indexWidget(current) : nullptr)
    if (QAbstractItemDelegate* delegate = table->itemDelegateForIndex(current)) {
      Q_EMIT delegate->commitData(editor);
      Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  // A cell that refused what was typed into it stops the run that committed it.
  if (sensorEntryRefused)
    return false;
  if (tableIsApplied())
    return true;
  if (sharedSensor) {
    *sharedSensor = sharedSensorText();
    if (!sharedSensor->isEmpty())
      return false;
  }
  OnSetSensorGroups();
  return tableIsApplied();
}

void QVornaChannelGrouper::OnSetValidSensorGroups() {
  QTableWidget* table = ui.channelGroupTable;
  const int n = table->columnCount();
  for (int c = 0; c < n; ++c) {
    const QTableWidgetItem* cell = table->item(1, c);
    if (!cell || cell->background().style() == Qt::NoBrush) {
      updateGroupColors();
      break;
    }
  }
  // Names come from the Name row, as in the full refresh.
  QStringList names;
  for (int i = 0; i < n; ++i) {
    const QTableWidgetItem* cell = table->item(0, i);
    names << (cell ? cell->text() : QStringLiteral("Group%1").arg(i + 1));
  }
  const QList<QStringList> entries = takeSensorEntries();
  int longest = 0;
  for (const QStringList& texts : entries)
    longest = std::max(longest, int(texts.size()));
  groupSensorTexts.clear();
  groupSensorIndices.clear();
  groupSensorCounts.clear();
  groupNames.clear();
  ui.NGroupsSpin->setValue(n);
  table->setColumnCount(n);
  ui.NRowsSpin->setValue(longest);
  table->setRowCount(longest + 2);
  refillTable(entries);
  // Names for the groups the lists hold: up to the last one with sensors.
  groupNames = vornaIo::vornaStringList(names.mid(0, groupSensorTexts.size()));
  refreshViews(false);
}

void QVornaChannelGrouper::applySensorGroups() {
  const int groups = static_cast<int>(groupSensorIndices.size());
  if (groups == 0)
    return;
  if (QVornaMainWindow::QVornaDoc* doc = links.doc) {
    QVornaIntervalManager* intervals = links.intervalManager;
    const bool custom =
        intervals && intervals->customLengthRadio && intervals->customLengthRadio->isChecked();
    try {
      // The analysis thread may read the data sets meanwhile.
      QMutexLocker lock(&doc->documentMutex);
      for (vornaData::vornaDataSet* set : doc->dataSets) {
        if (!set)
          continue;
        set->calcGroupMat(groupSensorIndices);
        if (custom)
          set->calcCustomGroupViewMat(groupSensorIndices, intervals->DefIntervals);
        else if (intervals)
          set->calcGroupViewMat(groupSensorIndices, intervals->MinTime3d, intervals->IntervalLength,
                                intervals->NViewIntervals);
      }
    } catch (const std::exception& e) {
      qCWarning(logCategory()) << "sensor groups:" << e.what();
      QVornaUi::showMessage(this, QMessageBox::Warning, QStringLiteral("VORNA (Qt version)"),
                            QString::fromUtf8(e.what()));
    } catch (const char* text) {
      qCWarning(logCategory()) << "sensor groups:" << text;
      QVornaUi::showMessage(this, QMessageBox::Warning, QStringLiteral("VORNA (Qt version)"),
                            QString::fromUtf8(text));
    }
  }

  QVornaMainWindow::QVornaEEGView* view = links.eegView;
  if (!view)
    return;
  view->groupAxes.resize(groups);
  view->groupCentres.resize(groups);
  view->groupLabels.resize(size_t(groups));
  // The panels point into groupCentres, which may have moved: every panel is configured anew.
  updateGroupAxes();
}

void QVornaChannelGrouper::fillTableFromGroups(int groups, int rows) {
  QTableWidget* table = ui.channelGroupTable;
  QStringList columnLabels;
  for (int g = 1; g <= groups; ++g)
    columnLabels << QStringLiteral("group %1").arg(g);
  QStringList rowLabels{QStringLiteral("Name"), QStringLiteral("Color")};
  for (int r = 1; r <= rows; ++r)
    rowLabels << QString::number(r);
  table->clear();
  ui.NGroupsSpin->setValue(groups);
  table->setColumnCount(groups);
  table->setHorizontalHeaderLabels(columnLabels);
  ui.NRowsSpin->setValue(rows);
  table->setRowCount(rows + 2);
  table->setVerticalHeaderLabels(rowLabels);
  for (int j = 0; j < groups && j < groupSensorTexts.size(); ++j) {
    table->setItem(0, j, new QTableWidgetItem(QStringLiteral("Group%1").arg(j + 1)));
    for (int k = 0; k < groupSensorTexts[j].size(); ++k)
      table->setItem(k + 2, j, new QTableWidgetItem(groupSensorTexts[j][k]));
  }
  for (int r = 0; r < table->rowCount(); ++r)
    table->setRowHeight(r, kTableRowHeight);
}

void QVornaChannelGrouper::setClusterGroups() {
  arma::Mat<double> result;
  {
    QMutexLocker lock(&clusterMatrixMutex);
    result = clusterMatrix;
  }
  if (result.n_rows < 2) {
    qCWarning(logCategory()) << "cluster groups: the result has" << result.n_rows
                             << "rows, labels and sensors need two; the table is kept";
    return;
  }
  std::vector<double> labels;
  for (arma::uword c = 0; c < result.n_cols; ++c)
    if (!std::isnan(result(0, c)))
      labels.push_back(result(0, c));
  std::sort(labels.begin(), labels.end());
  labels.erase(std::unique(labels.begin(), labels.end()), labels.end());

  // Clusters of different times may share sensors, but a sensor can be in one group only (the
  // refresh refuses the table otherwise): each sensor stays in the first cluster that holds it,
  // the one of the largest mass (the run numbers its clusters by mass, largest first), and the
  // log names what the later ones gave up.
  std::vector<std::vector<arma::uword>> members(labels.size());
  std::map<int, double> firstLabelOf; // sensor index -> the label whose group it is in
  QStringList givenUp;
  for (size_t i = 0; i < labels.size(); ++i) {
    QStringList shared;
    for (arma::uword c = 0; c < result.n_cols; ++c) {
      if (result(0, c) != labels[i])
        continue;
      const int sensor = static_cast<int>(result(1, c));
      const auto [at, first] = firstLabelOf.emplace(sensor, labels[i]);
      if (first)
        members[i].push_back(c);
      else if (at->second != labels[i])
        shared << tr("%1 (Cluster%2)").arg(sensor + 1).arg(static_cast<int>(at->second));
    }
    if (!shared.isEmpty())
      givenUp << tr("Cluster%1 shares sensors with an earlier cluster: %2.")
                     .arg(static_cast<int>(labels[i]))
                     .arg(shared.join(QStringLiteral(", ")));
  }
  if (!givenUp.isEmpty()) {
    givenUp << tr("A sensor can be in one group only: each stays in the group of the first "
                  "cluster that holds it (clusters are numbered by mass, largest first).");
    for (const QString& line : givenUp) {
      qCInfo(logCategory()) << "cluster groups:" << line;
      if (links.logger)
        links.logger->appendText(line, false);
    }
  }

  // The user's groups stay: the table's columns that hold sensors, with their names.
  QTableWidget* table = ui.channelGroupTable;
  QStringList names;
  QList<QStringList> entries;
  for (int c = 0; c < table->columnCount(); ++c) {
    QStringList texts;
    for (int r = 2; r < table->rowCount(); ++r)
      if (const QTableWidgetItem* cell = table->item(r, c); isSensorEntry(cell))
        texts << cell->text();
    if (texts.isEmpty())
      continue;
    const QTableWidgetItem* name = table->item(0, c);
    names << (name ? name->text() : QStringLiteral("Group%1").arg(c + 1));
    entries << texts;
  }
  // A sensor can be in one group only: clusters on sensors of the user's groups replace those
  // groups only when the user agrees, else the table stays as it was.
  QString shared;
  for (size_t i = 0; i < labels.size() && shared.isEmpty(); ++i)
    for (const arma::uword c : members[i]) {
      const int sensor = static_cast<int>(result(1, c)) + 1;
      for (int g = 0; g < entries.size() && shared.isEmpty(); ++g)
        for (const QString& text : entries[g])
          if (text.trimmed().toInt() == sensor) {
            shared = tr("Sensor %1 of cluster %2 is in the sensor group %3 as well.")
                         .arg(sensor)
                         .arg(static_cast<int>(labels[i]))
                         .arg(names[g]);
            break;
          }
      if (!shared.isEmpty())
        break;
    }
  if (!shared.isEmpty()) {
    const QMessageBox::StandardButton answer = QVornaUi::showMessage(
        this, QMessageBox::Question, QStringLiteral("VORNA (Qt version)"),
        shared + tr("\nA sensor can be in one group only. Replace the sensor groups by the "
                    "%n cluster(s)?\nNo keeps the sensor groups as they are.",
                    nullptr, static_cast<int>(labels.size())),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
      return;
    names.clear();
    entries.clear();
  }
  // Each cluster a group of its own, named after it; a name the table holds already gets the
  // next free number after it.
  const QStringList userNames = names;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (members[i].empty())
      continue; // every sensor of it is in an earlier cluster's group
    const QString base = QStringLiteral("Cluster%1").arg(static_cast<int>(labels[i]));
    QString name = base;
    for (int k = 2; userNames.contains(name); ++k)
      name = base + QStringLiteral("_%1").arg(k);
    QStringList texts;
    for (const arma::uword c : members[i])
      texts << QString::number(static_cast<int>(result(1, c)) + 1);
    names << name;
    entries << texts;
  }

  const int groups = static_cast<int>(entries.size());
  int rows = 0;
  for (const QStringList& texts : entries)
    rows = std::max(rows, static_cast<int>(texts.size()));
  QStringList columnLabels;
  for (int g = 1; g <= groups; ++g)
    columnLabels << QStringLiteral("group %1").arg(g);
  QStringList rowLabels{QStringLiteral("Name"), QStringLiteral("Color")};
  for (int r = 1; r <= rows; ++r)
    rowLabels << QString::number(r);
  table->clear();
  ui.NGroupsSpin->setValue(groups);
  table->setColumnCount(groups);
  table->setHorizontalHeaderLabels(columnLabels);
  ui.NRowsSpin->setValue(rows);
  table->setRowCount(rows + 2);
  table->setVerticalHeaderLabels(rowLabels);
  for (int i = 0; i < groups; ++i) {
    table->setItem(0, i, new QTableWidgetItem(names[i]));
    for (int k = 0; k < entries[i].size(); ++k)
      table->setItem(k + 2, i, new QTableWidgetItem(entries[i][k]));
  }
  OnSetSensorGroups();
}

} // namespace QVornaDockWidgets

// The import-signals dialog's channel table: rows, automatic role assignment, the reactions to
// the user and the rule that enables Ok.
#include "dialogs/qvornaimportsignalsdialog.h"

#include "analysis/ocularsensors.h"
#include "docks/qvornalogger.h"
#include "document/sensorlabels.h"
#include "mainwindow/qvornamain.h"

#include "shell/conversions.h"
#include "shell/names.h"
#include "widgets/numberentry.h"
#include "widgets/qvornaimportsignalstableview.h"
#include "widgets/qvornasignalroledelegate.h"

#include <QtCore/QFileInfo>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>

#include <algorithm>

namespace QVornaDialogs {

namespace {

const char* const roleKeyOrder[] = {"analyze1", "analyze2", "display", "ignore", "ref"};
const QColor checkedShade(0xaa, 0xaa, 0xaa);

QStandardItem* fixedItem(const QString& text) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  return item;
}

using QVornaWidgets::QVornaImportSignalsTableView;

QString labelOf(const QStandardItemModel& model, int row) {
  return QVornaImportSignalsTableView::labelOf(model.item(row, 0));
}

} // namespace

// Labels two rows share are shown numbered, as the views number their traces; the roles and
// the label lists go by the label itself.
void QVornaImportSignalsDialog::showChannelLabels(const QStringList& labels) {
  for (int row = 0; row < channelModel->rowCount() && row < labels.size(); ++row) {
    QStandardItem* item = channelModel->item(row, 0);
    item->setText(QVornaMainWindow::numberedLabel(labels, row));
    item->setData(labels.at(row), QVornaImportSignalsTableView::kLabelRole);
  }
}

namespace {} // namespace

void QVornaImportSignalsDialog::meetRecordingLabels() {
  labelRefusal.clear();
  matchLabels.clear();
  if (currentConfig.isEmpty())
    return;
  const QStringList recorded = toQStringList(signalList.SignalNames);
  QVornaDockWidgets::QVornaLogger* log = links.mainWindow ? links.mainWindow->QVLog : nullptr;
  if (QVornaOcular::unlabelledRecording(recorded)) {
    // Without labels only the order can tell the sensors, and only where nothing is left over.
    matchLabels = QVornaOcular::matchingLabels(currentConfig, recorded);
    if (matchLabels == recorded) {
      QStringList sensors = toQStringList(currentConfig.SensorNames);
      sensors.removeIf([](const QString& n) {
        return n.trimmed().compare(QLatin1String("Status"), Qt::CaseInsensitive) == 0;
      });
      QStringList channels = recorded;
      channels.removeIf([](const QString& n) {
        return n.trimmed().compare(QLatin1String("Status"), Qt::CaseInsensitive) == 0;
      });
      const QString name = QFileInfo(currentConfig.SourceFilePath.toQString()).fileName();
      labelRefusal =
          tr("The %1 channels of the recording carry no labels, and the sensor configuration "
             "%2 places %3 sensors: without labels the channels are taken in the "
             "configuration's order, one sensor each, so the counts must agree. Choose a "
             "configuration of %1 sensors with \"browse\" beside \"using sensor configuration "
             "file:\", or label the channels in the recording.")
              .arg(channels.size())
              .arg(name.isEmpty() ? QStringLiteral("(unnamed)") : name)
              .arg(sensors.size());
      if (log)
        log->appendText(labelRefusal, false);
    }
    return;
  }
  matchLabels = recorded;
  lackingSensors = QVornaOcular::lackingSensors(toQStringList(currentConfig.SensorNames), recorded);
  adoptedLabels = QVornaOcular::adoptRecordingLabels(currentConfig, recorded);
  if (!log || lackingSensors.isEmpty())
    return;
  log->appendText(tr("the recording lacks the configured sensors: ") +
                      lackingSensors.join(QStringLiteral(", ")),
                  false);
  if (!adoptedLabels.isEmpty())
    log->appendText(tr("its own channels at their places take them: ") +
                        adoptedLabels.join(QStringLiteral(", ")),
                    false);
}

int QVornaImportSignalsDialog::analysedSensorCount() const {
  if (!labelRefusal.isEmpty())
    return 0;
  const QStringList eeg = toQStringList(currentConfig.getEegChannelLabels());
  const QStringList labels =
      matchLabels.isEmpty() ? toQStringList(signalList.SignalNames) : matchLabels;
  int held = 0;
  for (const QString& name : eeg)
    if (name.trimmed().compare(QLatin1String("Status"), Qt::CaseInsensitive) != 0 &&
        labels.contains(name))
      ++held;
  return held;
}

QString QVornaImportSignalsDialog::roleText(const char* key) const {
  return roleTexts.value(QLatin1String(key));
}

bool QVornaImportSignalsDialog::rowsFromConfiguration() const {
  return !displaySensorNamesFromDataFileRadio->isChecked();
}

int QVornaImportSignalsDialog::recordingChannel(int row) const {
  if (!rowsFromConfiguration())
    return row;
  return matchedChannel(labelOf(*channelModel, row));
}

int QVornaImportSignalsDialog::matchedChannel(const QString& label) const {
  if (!matchLabels.isEmpty())
    return static_cast<int>(matchLabels.indexOf(label));
  return vornaIo::IndexOf(signalList.SignalNames, vornaIo::vornaString(label));
}

void QVornaImportSignalsDialog::fillSignalModel(const vornaData::vornaSensorConfig& config) {
  const bool fromConfiguration = rowsFromConfiguration();
  const int signalCount = static_cast<int>(signalList.SignalNames.size());
  const int sensors = static_cast<int>(config.SensorNames.size());
  const int rows = fromConfiguration ? sensors : signalCount;
  channelModel = new QStandardItemModel(rows, 3, this);
  channelModel->setHorizontalHeaderLabels({tr("channel"), tr("samplerate"), tr("usage")});
  const QString ignore = roleText("ignore");
  const bool sensorLabels =
      dataFormat == QVorna::DRIMS || (dataFormat == QVorna::EGI && analysisType == QVorna::ERPERF);
  // A BDF recording without labels shows the configuration's names where they are taken by
  // position; a labelled one keeps its own.
  const bool matched = dataFormat == QVorna::BDF && !matchLabels.isEmpty();
  const auto rateText = [this](int channel) {
    return channel < static_cast<int>(signalList.SamplingRates.size())
               ? QVornaWidgets::shownNumber(
                     signalList.SamplingRates[static_cast<std::size_t>(channel)])
               : QString();
  };
  QStringList labels;
  for (int row = 0; row < rows; ++row)
    labels << (fromConfiguration || (sensorLabels && row < sensors)
                   ? config.SensorNames[static_cast<std::size_t>(row)].toQString()
               : matched && row < matchLabels.size()
                   ? matchLabels.at(row)
                   : signalList.SignalNames[static_cast<std::size_t>(row)].toQString());
  for (int row = 0; row < rows; ++row) {
    const QString& label = labels.at(row);
    const int channel = fromConfiguration ? matchedChannel(label) : row;
    QStandardItem* name = fixedItem(label);
    name->setCheckable(true);
    name->setCheckState(Qt::Unchecked);
    QStandardItem* usage = new QStandardItem(ignore);
    // A configured sensor the recording lacks keeps "ignore".
    usage->setEditable(channel >= 0);
    channelModel->setItem(row, 0, name);
    channelModel->setItem(row, 1,
                          fixedItem(channel >= 0 ? rateText(channel) : QStringLiteral("-1")));
    channelModel->setItem(row, 2, usage);
  }
  showChannelLabels(labels);
  connect(channelModel, &QStandardItemModel::itemChanged, this,
          &QVornaImportSignalsDialog::OnItemChanged);

  channelView->setAlternatingRowColors(false);
  channelView->horizontalHeader()->setStretchLastSection(true);
  channelView->horizontalHeader()->setDefaultSectionSize(120);
  channelView->horizontalHeader()->setMaximumHeight(20);
  channelView->verticalHeader()->setDefaultSectionSize(23);

  delete roleDelegate;
  roleDelegate = new QVornaWidgets::QVornaSignalRoleDelegate(this, roleTexts);
  channelView->setItemDelegateForColumn(2, roleDelegate);
}

QStandardItem* QVornaImportSignalsDialog::applyChannelLabels(const QStringList& candidates,
                                                             const QStringList& references) {
  if (!channelModel)
    return nullptr;
  updating = true;
  assignedCounts = requiredCounts;
  for (const char* key : roleKeyOrder)
    assignedCounts[QLatin1String(key)] = 0;
  const int rows = channelModel->rowCount();
  const auto give = [this](int row, const char* key, bool enabled, bool checked) {
    channelModel->item(row, 2)->setText(roleText(key));
    channelModel->item(row, 2)->setEnabled(enabled);
    channelModel->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    ++assignedCounts[QLatin1String(key)];
  };
  QStandardItem* analysisCell = nullptr;
  const bool fromFile = displaySensorNamesFromDataFileRadio->isChecked();
  if (dataFormat == QVorna::DRIMS) {
    for (int row = 0; row < rows; ++row)
      give(row, "display", true, true);
  } else if (dataFormat == QVorna::EGI && analysisType == QVorna::ERPERF) {
    for (int row = 0; row < rows; ++row)
      give(row, "analyze1", true, true);
  } else if (dataFormat == QVorna::BDF &&
             (analysisType == QVorna::ERPERF || analysisType == QVorna::VIEWRAW)) {
    // With the rows in configuration order nothing is assigned.
    if (fromFile) {
      eegLabels = currentConfig.getEegChannelLabels();
      const QStringList eeg = toQStringList(eegLabels);
      for (int row = 0; row < rows; ++row) {
        if (analysisType == QVorna::VIEWRAW)
          give(row, "display", true, true);
        else if (eeg.contains(labelOf(*channelModel, row)))
          give(row, "analyze1", true, true);
        else
          give(row, "ignore", false, false);
      }
    }
  } else {
    const auto trimmedList = [](const QStringList& list) {
      QStringList out;
      for (const QString& name : list)
        out << name.trimmed();
      return out;
    };
    const QStringList wanted = trimmedList(candidates);
    const QStringList referenced = trimmedList(references);
    const bool analysisOffered = roleText("analyze1") != QLatin1String("invalid");
    const bool referenceOffered = roleText("ref") != QLatin1String("invalid");
    for (int row = 0; row < rows; ++row) {
      const QString label = labelOf(*channelModel, row).trimmed();
      if (assignedCounts.value(QStringLiteral("analyze1")) == 0 && analysisOffered &&
          wanted.contains(label)) {
        give(row, "analyze1", true, true);
        if (!analysisCell)
          analysisCell = channelModel->item(row, 2);
      } else if (referenced.contains(label) && referenceOffered &&
                 assignedCounts.value(QStringLiteral("ref")) == 0) {
        give(row, "ref", true, true);
      } else if (loadAllChannels) {
        give(row, "display", false, true);
      } else {
        give(row, "ignore", false, false);
      }
    }
  }
  updating = false;
  return analysisCell;
}

void QVornaImportSignalsDialog::updateRowAppearance() {
  if (!channelModel)
    return;
  const bool wasUpdating = updating;
  updating = true;
  const QString ignore = roleText("ignore");
  for (int row = 0; row < channelModel->rowCount(); ++row) {
    const bool checked = channelModel->item(row, 0)->checkState() == Qt::Checked;
    QStandardItem* usage = channelModel->item(row, 2);
    for (int column = 0; column < 3; ++column) {
      QStandardItem* cell = channelModel->item(row, column);
      if (checked)
        cell->setBackground(checkedShade);
      else
        cell->setData(QVariant(), Qt::BackgroundRole);
    }
    if (checked) {
      usage->setEnabled(true);
    } else {
      usage->setText(ignore);
      usage->setEnabled(false);
    }
  }
  updating = wasUpdating;
}

bool QVornaImportSignalsDialog::checkRoles() {
  if (!channelModel)
    return false;
  for (const char* key : roleKeyOrder)
    assignedCounts[QLatin1String(key)] = 0;
  const int rows = channelModel->rowCount();
  const QString analysisText = roleText("analyze1");
  const QString displayText = roleText("display");
  // A DRIMS view (not the wavelet analysis) without a configuration shows every signal of the
  // file.
  const int sensors =
      currentConfig.isEmpty() && dataFormat == QVorna::DRIMS && analysisType != QVorna::WAVELET
          ? static_cast<int>(signalList.SignalNames.size())
          : currentConfig.NSensors;
  bool passed = false;
  const bool erpLike =
      analysisType == QVorna::ERPERF && (dataFormat == QVorna::EGI || dataFormat == QVorna::BDF);
  if (dataFormat == QVorna::DRIMS) {
    for (int row = 0; row < rows; ++row)
      if (channelModel->item(row, 2)->text() == displayText)
        ++assignedCounts[QStringLiteral("display")];
    passed = assignedCounts.value(QStringLiteral("display")) == sensors;
  } else if (erpLike) {
    for (int row = 0; row < rows; ++row) {
      const QString usage = channelModel->item(row, 2)->text();
      if (usage == analysisText)
        ++assignedCounts[QStringLiteral("analyze1")];
      else if (usage == displayText)
        ++assignedCounts[QStringLiteral("display")];
    }
    const int analysed = assignedCounts.value(QStringLiteral("analyze1"));
    passed = dataFormat == QVorna::EGI ? analysed == sensors : analysed >= 1;
    // Unlabelled channels that cannot be taken by position are refused, whatever the roles.
    passed = passed && labelRefusal.isEmpty();
  } else {
    for (int row = 0; row < rows; ++row) {
      const QString usage = channelModel->item(row, 2)->text();
      for (const char* key : roleKeyOrder)
        if (usage == roleText(key))
          ++assignedCounts[QLatin1String(key)];
    }
    passed =
        assignedCounts.value(QStringLiteral("analyze1")) ==
            requiredCounts.value(QStringLiteral("analyze1")) &&
        assignedCounts.value(QStringLiteral("ref")) >= requiredCounts.value(QStringLiteral("ref"));
  }
  okButton->setEnabled(passed);
  return passed;
}

void QVornaImportSignalsDialog::OnItemChanged(QStandardItem* item) {
  if (updating || !item || !channelModel)
    return;
  const int row = item->row();
  QStandardItem* name = channelModel->item(row, 0);
  if (item->column() == 2) {
    const QString usage = item->text();
    const bool loaded = usage == roleText("analyze1") || usage == roleText("analyze2") ||
                        usage == roleText("display") || usage == roleText("ref");
    name->setCheckState(loaded ? Qt::Checked : Qt::Unchecked);
  } else if (item->column() == 0 && item->checkState() == Qt::Checked) {
    const auto assigned = [this](const char* key) {
      return assignedCounts.value(QLatin1String(key));
    };
    const auto required = [this](const char* key) {
      return requiredCounts.value(QLatin1String(key));
    };
    const char* key = "display";
    if (assigned("analyze1") < required("analyze1"))
      key = "analyze1";
    else if (required("ref") < 1)
      key = "display";
    else if (assigned("ref") < required("ref"))
      key = "ref";
    ++assignedCounts[QLatin1String(key)];
    channelModel->item(row, 2)->setText(roleText(key));
  }
  checkRoles();
}

void QVornaImportSignalsDialog::OnChannelTableCellClicked(const QModelIndex& index) {
  if (!channelModel)
    return;
  if (index.column() == 2) {
    const QStandardItem* usage = channelModel->itemFromIndex(index);
    // One click opens the role box, not a first click to select and a second to edit.
    if (usage && usage->isEnabled())
      channelView->edit(index);
  }
  updateRowAppearance();
  checkRoles();
}

void QVornaImportSignalsDialog::OnSelectAllChannels() {
  if (!channelModel)
    return;
  for (int row = 0; row < channelModel->rowCount(); ++row)
    channelModel->item(row, 0)->setCheckState(Qt::Checked);
  checkRoles();
  updateRowAppearance();
}

void QVornaImportSignalsDialog::OnDeselectAllChannels() {
  if (!channelModel)
    return;
  for (int row = 0; row < channelModel->rowCount(); ++row)
    channelModel->item(row, 0)->setCheckState(Qt::Unchecked);
  checkRoles();
  updateRowAppearance();
}

void QVornaImportSignalsDialog::OnLoadAllChannelsRadio(bool checked) {
  if (!checked || !channelModel)
    return;
  {
    // All rows are loaded as display channels whatever their usage: no role reactions.
    const QSignalBlocker blocker(channelModel);
    for (int row = 0; row < channelModel->rowCount(); ++row)
      channelModel->item(row, 0)->setCheckState(Qt::Checked);
    checkRoles();
    updateRowAppearance();
  }
  channelView->viewport()->update();
}

} // namespace QVornaDialogs

// Sensor groups, intervals and the cluster-level neighbourhood: the channel grouper's groups and
// the interval manager's intervals become the design's sensor-group and interval factors, the
// interval sources refill the tag list, and the neighbour distance follows from the positions.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "data/dataset.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "matrix/concatenation.h"
#include "matrix/elementfunctions.h"
#include "matrix/matrixreductions.h"
#include "matrix/products.h"
#include "matrix/reductions.h"
#include "shell/userdialogs.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <QtGui/QAction>

namespace QVornaDialogs {

namespace {

// Whole milliseconds of a sample point relative to the trigger, in single precision like the
// navigator's rate, truncated toward zero (-0.6 ms gives 0). Saturates instead of overflowing
// the int for absurd inputs.
int calcGroupsMilliseconds(int32_t point, int trigger, float msPerSample) {
  const float t =
      static_cast<float>(static_cast<int64_t>(point) - static_cast<int64_t>(trigger)) * msPerSample;
  const float truncated = std::trunc(t);
  if (std::isnan(truncated)) // zero points at a vanishing rate
    return 0;
  if (truncated >= static_cast<float>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (truncated <= static_cast<float>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(truncated);
}

} // namespace

void QVornaCalculateDialog::updateSensorNeighbourhood(int mode) {
  // Mode 1 is the cluster-level neighbourhood; no other mode is in use.
  if (mode != 1 || !links.doc)
    return;
  const arma::uword k = static_cast<arma::uword>(minNeighboursSpin->value());
  const vornaMatrix::Matrix_d& positions = links.doc->sensorConfig.SensorPosCart;
  const arma::uword n = positions.n_rows;
  // Row k of the sorted distances exists only with more than k sensors; without it the entered
  // distance stays.
  if (positions.n_cols < 3 || k >= n)
    return;
  const vornaMatrix::Matrix_d xyz = positions.cols(0, 2);

  // Column i: the distances of every sensor to sensor i.
  vornaMatrix::Matrix_d distances(n, n);
  const int rows = static_cast<int>(n);
  for (arma::uword i = 0; i < n; ++i) {
    const vornaMatrix::Matrix_d differences = xyz - vornaMatrix::repmat(xyz.row(i), rows, 1);
    distances.col(i) =
        vornaMatrix::sqrt_d(vornaMatrix::sum_d(vornaMatrix::pow_d(differences, 2.0), 2));
  }
  // Row 0 now holds each sensor's zero distance to itself, row r its r-th nearest other sensor.
  const vornaMatrix::Matrix_d sorted = vornaMatrix::sort_d(distances);
  const vornaMatrix::Vector_d kthNearest = sorted.row(k).t();
  const double m = vornaMatrix::max_d(kthNearest);
  // Positions without a single finite distance give no limit.
  if (!std::isfinite(m) || m < 0.0)
    return;
  // Up to whole millimetres, so that every sensor keeps at least k neighbours.
  maxDistNeighboursSpin->setValue(std::ceil(m * 1000.0) / 1000.0);
}

void QVornaCalculateDialog::OnSensorGroupsGroup(bool checked) {
  if (checked) {
    QVornaDockWidgets::QVornaChannelGrouper* grouper = links.channelGrouper;
    const QVornaMainWindow::QVornaDoc* document = links.doc;
    const bool tracesLoaded = document && !document->dataSets.isEmpty() &&
                              document->dataSets.first() &&
                              !document->dataSets.first()->dataTraces.empty();
    // Groups are built from the grouper's table only when none are set and there are traces to
    // group.
    if (grouper && grouper->groupSensorIndices.empty() && tracesLoaded)
      grouper->OnSetSensorGroups();
  }
  // The design's choice stays the user's: the note beside it says what the run makes of the
  // tick. The page shown follows the destination line, also when the groups are switched off.
  updateDataOutPage();
}

void QVornaCalculateDialog::OnIntervalsFromTimingFiles(bool checked) {
  if (!checked)
    return;
  const QString previous = markerTagEdit->currentText();
  const QStringList tags = readIntervalTags();
  markerTagEdit->clear();
  for (const QString& tag : tags)
    markerTagEdit->addItem(tag);
  // Adding items makes the first one current; only the tag chosen before may stay chosen.
  markerTagEdit->setCurrentIndex(
      markerTagEdit->findText(previous, Qt::MatchExactly | Qt::MatchCaseSensitive));
  updateSummaryLabels();
}

void QVornaCalculateDialog::OnIntervalsFromMarkerTable(bool checked) {
  OnIntervalsFromTimingFiles(checked);
}

void QVornaCalculateDialog::OnMinNeighboursSpin(int) {}
void QVornaCalculateDialog::OnMaxDistNeighboursSpin(double) {}

void QVornaCalculateDialog::offerAutoRetrieve() {
  QVornaMainWindow::QVornaMain* main = links.mainWindow;
  if (!main)
    return;
  // The form keeps them off until the dialog that receives them exists; what they need is said
  // in their tips and, where a dock holds nothing yet, in a box when clicked.
  const struct {
    QAction* action;
    const char* tip;
  } offers[] = {
      {main->actionAutoGetSensorGroups,
       QT_TR_NOOP("Automatically retrieve sensor groups: \"# Cells\" and the cell labels of the "
                  "sensor-group factor become the groups of the sensor groups dock, named as "
                  "there (needs at least one group in the dock)")},
      {main->actionAutoGetIntervals,
       QT_TR_NOOP("Automatically retrieve intervals: \"# Cells\" and the cell labels of the "
                  "interval factor become the intervals of the interval dock (needs at least "
                  "one interval in the dock)")}};
  for (const auto& offer : offers) {
    if (!offer.action)
      continue;
    offer.action->setEnabled(true);
    offer.action->setToolTip(tr(offer.tip));
    offer.action->setStatusTip(tr(offer.tip));
  }
}

void QVornaCalculateDialog::OnAutoGetSensorGroups() {
  QVornaDockWidgets::QVornaChannelGrouper* grouper = links.channelGrouper;
  if (!grouper)
    return;
  // The groups the table shows, also where its set button was not pressed after typing; a
  // table the set refused has said why.
  if (!grouper->applyTypedTable())
    return;
  const QStringList names = grouper->groupNames.toQStringList();
  if (names.isEmpty()) {
    QVornaUi::showMessage(this, QMessageBox::Information, QVornaUi::kBoxTitle,
                          tr("The sensor groups dock holds no sensor group to retrieve: type "
                             "the sensors of each group into its table (or open a group file) "
                             "and click \"Automatically retrieve sensor groups\" again."),
                          QMessageBox::Ok);
    return;
  }
  SensorGroupsNCellsSpin->setValue(static_cast<int>(names.size()));
  // Names are joined as they are: a name with a blank gives two labels.
  SensorGroupsLabelsEdit->setText(names.join(QLatin1Char(' ')));
  // The design and its files list follow the labels as they do after typing.
  OnLabelsEdited();
}

void QVornaCalculateDialog::OnAutoGetIntervals() {
  const QVornaDockWidgets::QVornaIntervalManager* manager = links.intervalManager;
  if (!manager)
    return;
  const std::vector<vornaData::vornaInterval>& intervals = manager->DefIntervals;
  if (intervals.empty()) {
    QVornaUi::showMessage(this, QMessageBox::Information, QVornaUi::kBoxTitle,
                          tr("The interval dock holds no interval to retrieve: define the "
                             "intervals there (or open an interval file) and click "
                             "\"Automatically retrieve intervals\" again."),
                          QMessageBox::Ok);
    return;
  }
  IntevalsNCellsSpin->setValue(static_cast<int>(intervals.size()));

  const QVornaDockWidgets::QVornaNavigator* nav = links.navigator;
  // Milliseconds need a sampling rate; without one the labels keep the sample points.
  const bool inMilliseconds =
      nav && nav->timeUnit == 1 && nav->sampleRate > 0.0F && std::isfinite(nav->sampleRate);
  const float msPerSample = inMilliseconds ? 1000.0F / nav->sampleRate : 0.0F;
  QStringList labels;
  for (const vornaData::vornaInterval& interval : intervals) {
    if (inMilliseconds)
      labels << QStringLiteral("%1-%2ms")
                    .arg(calcGroupsMilliseconds(interval.begin, nav->TriggerPoint, msPerSample))
                    .arg(calcGroupsMilliseconds(interval.end, nav->TriggerPoint, msPerSample));
    else
      labels << QStringLiteral("Pts%1-%2").arg(interval.begin).arg(interval.end);
  }
  IntevalsLabelsEdit->setText(labels.join(QLatin1Char(' ')));
  OnLabelsEdited();
}

} // namespace QVornaDialogs

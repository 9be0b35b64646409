#pragma once
// The sensor-groups dock: a table with one column per group (row 0 the name, row 1 the colour,
// rows 2 and below one sensor number each, counted from 1), colour maps for the groups, and the
// refreshes that turn the table into the group lists every data set and the EEG view use.

#include "mainwindow/componentlinks.h"

#include "core/vornastringlist.h"
#include "docks/qvornachannelgrouper_maths.h"
#include "ui_qvornachannelgrouper.h"
#include "widgets/standins.h"

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtGui/QBrush>
#include <QtWidgets/QWidget>

#include <armadillo>

#include <vector>

class QAbstractButton;
class QMenu;

namespace QVornaDockWidgets {

class QVornaChannelGrouper : public QWidget {
  Q_OBJECT

public:
  explicit QVornaChannelGrouper(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaChannelGrouper() override;
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  Ui::QVornaChannelGrouper ui;
  QMenu* colorMapMenu = nullptr;             // the eight colour-map actions
  QAbstractButton* colorMapButton = nullptr; // shows the chosen map's icon
  int colorMapIndex = 0;                     // 0 Jet ... 7 Significance (plot/qvornacolormaps.h)
  // One solid brush per group column (index = column); the EEG view fills grouped channels'
  // panels with it. Held through a pointer that stays valid as long as the dock lives.
  QList<QBrush>* groupBrushes = &groupBrushList;

  // What the refreshes derive from the table: per group its sensor cell texts (top to bottom),
  // their sensor indices from 0 (a text that is no number gives -1), their count, and its name.
  QList<QStringList> groupSensorTexts;
  vornaIo::vornaStringList groupNames;
  std::vector<std::vector<int>> groupSensorIndices;
  QList<int> groupSensorCounts;
  // Which generation control changed last: 0 rows, 1 groups, 2 spherical distance.
  int groupGenerationMode = 0;
  int selectedGroup = 0; // table column of the last selection
  // The last cluster calculation's result: row 0 the labels, row 1 the sensor indices from 0.
  arma::Mat<double> clusterMatrix;

  // Called by the calculator thread: copies under the mutex that setClusterGroups takes.
  void setResultMatrix(const arma::Mat<double>& matrix);
  // One group per cluster label of clusterMatrix added after the groups the table holds (a
  // cluster on a sensor of those replaces them only when the user agrees), then the full refresh.
  void setClusterGroups();
  // Group matrices and group view matrices of every data set, and the EEG view's group panels.
  void applySensorGroups();
  // Whether the sensor numbers in the table are the applied groups (an empty table counts as
  // applied: nothing was typed).
  bool tableIsApplied() const;
  // Sets a table typed into since the last set (a cell still being edited included), as the set
  // button does, so that a run reads what the table shows; false when the set refused the table
  // (it has said why) and the applied groups differ from it. With `sharedSensor`, a sensor in two
  // groups is not said in a box but left there for the caller to say why it stops.
  bool applyTypedTable(QString* sharedSensor = nullptr);
  // The table's first sensor that two groups hold ("Sensor 3 of group 2 is included also in
  // group 1 !"), empty when each sensor is in one group.
  QString sharedSensorText() const;

  // Fills the table from groupSensorTexts: `groups` columns, `rows` sensor rows, names Group1...
  void fillTableFromGroups(int groups, int rows);

  // What a typed sensor cell keeps: a number (counted from 1) as typed; a sensor label of the
  // open data sets, in any case, as its number where it names the same sensor in every one of
  // them. Otherwise empty, and `refusal` says why and which numbers to type.
  QString sensorEntryNumber(const QString& text, QString* refusal);
  // A typed sensor cell the table did not take: the text in a box (once the cell editor has
  // closed), and the next applyTypedTable fails.
  void refuseSensorEntry(const QString& refusal);

  // The last sensor (0-based) clicked in a view.
  int lastClickedSensor = -1;
  // A click on a sensor: it joins or leaves the selected group, or seeds a cluster grown over its
  // neighbours. `adjusting` regrows a group: no toggle, the group's former sensors may rejoin.
  void sensorClicked(int sensorIndex, bool adjusting);

public Q_SLOTS:
  void onSelectColorMap1() { selectColorMap(0); }
  void onSelectColorMap2() { selectColorMap(1); }
  void onSelectColorMap3() { selectColorMap(2); }
  void onSelectColorMap4() { selectColorMap(3); }
  void onSelectColorMap5() { selectColorMap(4); }
  void onSelectColorMap6() { selectColorMap(5); }
  void onSelectColorMap7() { selectColorMap(6); }
  void onSelectColorMap8() { selectColorMap(7); }
  void OnCellClicked(int row, int column);
  void OnSetSphericalDistance();
  void OnAutoGroups() {}
  void OnChannelGroupColorMapButton();
  void OnOpenGroupFile();
  void OnSaveGroupFile();
  // Saving always asks for the file's name: Save as is the same save.
  void OnSaveGroupFileAs() { OnSaveGroupFile(); }
  // Whether a cell below the names and counts holds a sensor.
  bool tableHoldsSensors() const;
  void OnCreateGroupFile();
  void OnNGroupsSpinValueChanged(int value);
  void OnNRowsSpinValueChanged(int value);
  void OnSetSensorGroups();
  void OnSetValidSensorGroups();
  void OnSphericalDistanceSpin(double value);
  void OnClearGroupFile();
  void ClearGroup(int i);
  void OnMirrorSensorGroup();
  void OnContextAddToGroup();
  void OnGroupIntegrationCombo(int index);
  void OnContextRemoveFromGroup();
  void OnAutoClusterGroup(bool) {}
  void OnAutoClusterMinAmpSpin(double value);
  void OnAutoClusterMaxAmpSpin(double value);
  void OnAutoClusterMinPolarAngleSpin(int value);
  void OnAutoClusterMaxPolarAngleSpin(int value);
  void OnAutoClusterAdjustClusterCheck(bool) {}
  void OnAutoClusterAddNeighboursCheck(bool) {}
  void OnAutoClusterMinNeighboursSpin(int) {}
  void OnAutoClusterByValueMinMaxTypeCombo(int value);
  void OnAutoClusterLeftRightCombo(int value);
  void OnAutoClusterFrontBackCombo(int value);
  void OnAutoClusterSupInfCombo(int value);

private:
  // Growth, generation and mirroring (qvornachannelgrouper_growth/_generate/_mirror.cpp).
  sensorGroups::ClusterSettings clusterSettings() const;
  // The current data set's values at the current interval; false when the viewer has none.
  bool clusterValues(arma::vec* values) const;
  // The document's positions; polar angles derived from x, y, z when one is negative.
  bool clusterPositions(arma::mat* spherical, arma::mat* cartesian) const;
  // Replaces the sensor cells of a column and applies the groups.
  void writeGroupColumn(int column, const QStringList& texts);
  void adjustClustersByPosition();
  void adjustClusterByAmplitude(bool minimumChanged);
  // The stored groups written into a cleared table: header labels, no names or colours.
  void rebuildTableFromTexts();

  void selectColorMap(int map);
  void updateGroupColors();
  void updateGroupAxes();
  // The group panels' set-up for the current group integration function; false when there is
  // no EEG view or the function is none of the three.
  bool configureGroupAxes(int group, int mode);
  // Group centre from the member channels' panel centres (members without a panel skipped).
  void updateGroupCentre(int group);
  // The sensor cells of rows 2 and below, per column, taken out of the table (empty ones too).
  QList<QStringList> takeSensorEntries();
  // Writes the groups back into rows 2 and below and rebuilds the three index lists.
  void refillTable(const QList<QStringList>& entries);
  // Views after a refresh: channel marks, "Add to group" menu, data sets, 3-D viewer.
  void refreshViews(bool recolour);
  void repaintViews();
  int groupIntegrationMode() const;
  // The channel the EEG view's context menu acts on, as the text a sensor cell holds.
  QString contextSensorText() const;
  QString contextSensorLabel() const;

  QList<QBrush> groupBrushList;
  QMutex clusterMatrixMutex;
  bool sensorEntryRefused = false;
  // The sensor cells take what sensorEntryNumber gives (qvornachannelgrouper_groups.cpp).
  void checkTypedSensorEntries();
};

} // namespace QVornaDockWidgets

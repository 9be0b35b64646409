#pragma once
// The widget of the sensor-groups dock: the group table and its controls. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtCore/QList>
#include <QtGui/QBrush>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaChannelGrouper : public QWidget {
  Q_OBJECT

public:
  explicit QVornaChannelGrouper(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // One solid brush per group column (index = column); the EEG view fills grouped channels'
  // panels with it. Held through a pointer that stays valid as long as the dock lives.
  QList<QBrush>* groupBrushes = &groupBrushList;

  // The sensor groups as the EEG view reads them: one name and one member list per group; members
  // are 1-based channel numbers as text. groupingCriterion 2 groups by spherical distance.
  QStringList sensorGroupNames;
  QList<QStringList> sensorGroupMembers;
  int groupingCriterion = 0;
  // The last channel (0-based) the view passed with a Shift click, and the name of the group the
  // view's "Add to group" menu last chose.
  int lastClickedSensor = -1;
  QString lastAddToGroupName;
  void sensorClicked(int channel, int mode);
  // Tells the EEG view that the groups changed: its panels' membership and its "Add to group"
  // menu follow.
  void notifyGroupsChanged();
public Q_SLOTS:
  // Takes the group whose name is the sending action's text.
  void OnContextAddToGroup();

public:
  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QDoubleSpinBox* sphericalDistanceSpin = nullptr;
  QSpinBox* NGroupsSpin = nullptr;
  QSpinBox* NRowsSpin = nullptr;
  QToolButton* channelGroupColorMapButton = nullptr;
  QComboBox* groupIntegrationCombo = nullptr;
  QGroupBox* autoClusterGroup = nullptr;
  QDoubleSpinBox* autoClusterByValueMinAmpSpin = nullptr;
  QDoubleSpinBox* autoClusterByValueMaxAmpSpin = nullptr;
  QSpinBox* minPolarAngleSpin = nullptr;
  QSpinBox* maxPolarAngleSpin = nullptr;
  QCheckBox* autoClusterAdjustClusterCheck = nullptr;
  QCheckBox* autoClusterAddNeighboursCheck = nullptr;
  QSpinBox* autoClusterMinNeighboursSpin = nullptr;
  QComboBox* autoClusterByValueMinMaxTypeCombo = nullptr;
  QComboBox* autoClusterLeftRightCombo = nullptr;
  QComboBox* autoClusterFrontBackCombo = nullptr;
  QComboBox* autoClusterSupInfCombo = nullptr;
public Q_SLOTS:
  void OnOpenGroupFile();
  void OnSaveGroupFile();
  void OnSaveGroupFileAs();
  void OnCreateGroupFile();
  void OnClearGroupFile();
  void OnSetSphericalDistance();
  void OnSetSensorGroups();
  void OnAutoGroups();
  void OnSphericalDistanceSpin(double value);
  void OnNGroupsSpinValueChanged(int value);
  void OnNRowsSpinValueChanged(int value);
  void OnChannelGroupColorMapButton();
  void OnMirrorSensorGroup();
  void OnGroupIntegrationCombo(int value);
  void OnAutoClusterGroup(bool checked);
  void OnAutoClusterMinAmpSpin(double value);
  void OnAutoClusterMaxAmpSpin(double value);
  void OnAutoClusterMinPolarAngleSpin(int value);
  void OnAutoClusterMaxPolarAngleSpin(int value);
  void OnAutoClusterAdjustClusterCheck(bool checked);
  void OnAutoClusterAddNeighboursCheck(bool checked);
  void OnAutoClusterMinNeighboursSpin(int value);
  void OnAutoClusterByValueMinMaxTypeCombo(int value);
  void OnAutoClusterLeftRightCombo(int value);
  void OnAutoClusterFrontBackCombo(int value);
  void OnAutoClusterSupInfCombo(int value);
  void OnContextRemoveFromGroup();
  // --- end of wiring stand-ins ---------------------------------------------------------

private:
  QList<QBrush> groupBrushList;
};

} // namespace QVornaDockWidgets

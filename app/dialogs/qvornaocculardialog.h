#pragma once
// Asks, for one recording of an ERP/ERF analysis, whether eye artefacts are corrected, with which
// EOG channels of a sensor configuration and with which calibration data. The main window
// creates it once; the analysis thread's "ERPERF_ConfigureOccular" task runs execForAnalysis,
// which fills it from the study definition, runs it and hands the reply to the thread. Only the
// regression page feeds the reply: the ICA entries of the algorithm choice are greyed, with a
// tool tip saying why, and the ICA pages change nothing.
// The channel combos list the sensors of the recording as the document holds them (the rows of
// its epochs); the choices come up as the study says, or as the user last accepted them; OK
// refuses what the correction could not run with.

#include "dialogs/ocularreply.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornaocculardialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaOccularDialog : public QDialog, public Ui::QVornaOccularDialog {
  Q_OBJECT
public:
  explicit QVornaOccularDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaOccularDialog() override;

  // Shared with the artefact parameters dialog.
  static QString geometryKey() { return QStringLiteral("OccularDialogGeometry"); }

  int exec() override;
  // Refuses, with a message naming them, the choices the correction could not run with: a
  // switched-on EOG channel without a sensor, no coefficient source, calibration trials
  // without condition codes.
  void accept() override;
  // The reasons accept would refuse the current choices for; empty when they are complete.
  QStringList refusalReasons();
  // The study's configurations into the configuration combo, the recording's own configuration
  // (or its listed one) current, then the calibration and reference widgets.
  void fillFromSettings();
  void writeReply();
  void execForAnalysis();

  // The eleven channel combos, in the order of the configuration's EOG markings.
  QList<QComboBox*> channelCombos() const;

  QVornaMainWindow::ComponentLinks links; // main window, document and analysis thread
  OcularReply reply;                      // overwritten by every writeReply
  QString individualConfigPath;           // the last configuration file found beside a recording

public Q_SLOTS:
  // Loads the configuration the combo shows into the channel combos, its EOG markings current;
  // one critical box when it cannot be read, the combos then keep what they had.
  void OnSensorConfigComboIndexChanged(int index);

private:
  QString sensorConfigFolder() const;
  // The check states, correction choice and channel picks as the study definition says, or as
  // the last accepted run left them.
  void applyChoices();
  // Makes the sensor labelled `label` current in `combo`; false (combo unchanged) without one.
  static bool pick(QComboBox* combo, const QString& label);

  bool accepted = false;      // a run was accepted: its choices come back on the next
  OcularReply acceptedReply;  // the last accepted reply
  QStringList acceptedLabels; // its eleven channels by label, in box order
  QString acceptedStudy;      // the study's ocular settings it was accepted under
};

} // namespace QVornaDialogs

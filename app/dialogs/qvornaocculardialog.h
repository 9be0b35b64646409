#pragma once
// Asks, for one recording of an ERP/ERF analysis, whether eye artefacts are corrected, with which
// EOG channels of a sensor configuration and with which calibration data. The main window
// creates it once; the analysis thread's "ERPERF_ConfigureOccular" task runs execForAnalysis,
// which fills it from the study definition, runs it and hands the reply to the thread. Only the
// regression page feeds the reply: the algorithm choice and the ICA pages change nothing.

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
};

} // namespace QVornaDialogs

#pragma once
// Tunes the P, Q, S and T wave detection of an ECG analysis against a live preview of one beat
// (a window around an R wave of the ECG, or one of the averaged beats): the ECG with its marks,
// tangent and baseline above, its first and second differences below. The main window creates it
// once; the analysis thread's "ECG_ConfigurePQSTWaveDetection" task runs execForAnalysis and takes
// its reply. Every opening starts from the same fixed values.

#include "dialogs/pqstpreview.h"
#include "dialogs/pqstwavedetectionreply.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornapqstwavedetectiondialog.h"

#include <QtWidgets/QDialog>

#include <vector>

class QStandardItem;
class QStandardItemModel;
class QTimer;

namespace QVornaPlot {
class QVornaAxes;
} // namespace QVornaPlot
namespace QVornaWidgets {
class QVornaPQSTWaveDetDelegate;
} // namespace QVornaWidgets

namespace QVornaDialogs {

class QVornaPQSTWaveDetectionDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaPQSTWaveDetectionDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaPQSTWaveDetectionDialog() override;

  static QString geometryKey() { return QStringLiteral("PQSTWaveDetectionDialogGeometry"); }

  // The GUI task: the ECG, its R times and IBIs and the averaged beats of the job's data set,
  // the fixed starting values, run, and the reply.
  PQSTWaveDetectionReply execForAnalysis();
  // Recomputes the shown beat, its detection and every plot line.
  void previewDetection();
  void buildPropertyTree();
  QStandardItem* valueItem(int group, int row) const;
  QStandardItem* nameItem(int group, int row) const;

  QVornaMainWindow::ComponentLinks links;

  Ui::QVornaPQSTWaveDetDialog ui;

  QStandardItemModel* model = nullptr;
  QVornaWidgets::QVornaPQSTWaveDetDelegate* delegate = nullptr;
  QVornaPlot::QVornaAxes* ecgAxes = nullptr;
  QVornaPlot::QVornaAxes* diffAxes = nullptr;
  QTimer* redrawTimer = nullptr;
  QTimer* updateTimer = nullptr; // connected, never started

  // Sources copied at the opening.
  arma::vec ecg;
  double fs = 0.0;
  arma::vec sourceTime; // of the trace, or of an averaged beat in averaged-beat mode
  arma::vec rTimes;     // s
  arma::vec ibis;       // ms, the beat-to-beat trace
  std::vector<arma::vec> averagedBeats;

  // Beat selection and parameters.
  int beatIndex = 20;
  bool averaged = false;
  double windowSize = 1.0;  // s
  double halfMeanIbi = 0.5; // s
  PQSTWaveDetectionReply params;
  PqstPreview preview;
  bool ready = false;

public Q_SLOTS:
  void OnOK();
  void OnCancel();
  void OnItemChanged(QStandardItem* item);
  // After an editor closes: the row typed past what fits is moved to what fits.
  void settleSampleRows();
  int exec() override;
  void updateAxes();
  void redrawAxes();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void setupAxes();
  void writeValues();
  void setRowEnabled(int group, int row, bool enabled);
  double windowStart() const;
  double sourceDuration() const;
  // The item's editor is open: its number is being typed.
  bool beingTyped(const QStandardItem* item) const;
  QStandardItem* deferredItem = nullptr; // typed past what fits; moved when its edit ends
  arma::vec averagedTimeAxis() const;
};

} // namespace QVornaDialogs

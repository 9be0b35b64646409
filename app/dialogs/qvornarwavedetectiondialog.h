#pragma once
// Tunes the R-wave detection of an ECG analysis against a live preview: a window of the ECG with
// every R wave the analysis's peak search finds in it numbered, and the slope criterion and the
// refractory period drawn at the middle one. The main window creates it once; the analysis
// thread's "ECG_ConfigureRWaveDetection" task runs execForAnalysis and takes its reply.

#include "dialogs/rwavedetectionreply.h"
#include "dialogs/rwavepreview.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornarwavedetectiondialog.h"

#include <QtWidgets/QDialog>

class QStandardItem;
class QStandardItemModel;
class QTimer;

namespace QVornaPlot {
class QVornaAxes;
} // namespace QVornaPlot
namespace QVornaWidgets {
class QVornaRWaveDetDelegate;
} // namespace QVornaWidgets

namespace QVornaDialogs {

class QVornaRWaveDetectionDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaRWaveDetectionDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaRWaveDetectionDialog() override;

  static QString geometryKey() { return QStringLiteral("RWaveDetectionDialogGeometry"); }

  // The GUI task: the 10 to 16 s window of the ECG the job works on, the parameters the last
  // opening left (their starting values at the first), run, and the reply.
  RWaveDetectionReply execForAnalysis();
  // Recomputes the window, the R waves and every plot line from the current parameters.
  void previewDetection();
  void buildPropertyTree();
  // The value item of tree row `row` under group `group`.
  QStandardItem* valueItem(int group, int row) const;

  QVornaMainWindow::ComponentLinks links; // document (and the thread's selection) to read

  Ui::QVornaRWaveDetDialog ui;

  QStandardItemModel* model = nullptr;
  QVornaWidgets::QVornaRWaveDetDelegate* delegate = nullptr;
  QVornaPlot::QVornaAxes* axes = nullptr;
  QTimer* redrawTimer = nullptr;

  // The ECG copied at the opening, and what the preview made of it.
  arma::vec ecg;
  double fs = 0.0;
  RWaveSettings settings;
  RWavePreview preview;
  bool ready = false; // item changes act only while the dialog runs for a task
  bool reset = true;  // the next preview gives the three detection values their starting values

public Q_SLOTS:
  void OnOK();
  void OnCancel();
  void OnItemChanged(QStandardItem* item);
  // After an editor closes: the row typed past what fits is moved to what fits.
  void settleWindowRows();
  int exec() override;
  void updateAxes();
  void redrawAxes();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void writeValues();
  void applyPreviewToAxes();
  double duration() const;
  // The item's editor is open: its number is being typed.
  bool beingTyped(const QStandardItem* item) const;
  QStandardItem* deferredItem = nullptr; // typed past what fits; moved when its edit ends
};

} // namespace QVornaDialogs

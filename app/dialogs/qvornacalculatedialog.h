#pragma once
// The calculate dialog. For now a stand-in with what the main window asks of it: its calculator
// and statistics threads (tested for running, stopped at teardown) and its sample rate.

#include <QtCore/QThread>
#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaCalculateDialog : public QDialog {
  Q_OBJECT

public:
  explicit QVornaCalculateDialog(QWidget* parent = nullptr);
  ~QVornaCalculateDialog() override;

  QThread calculatorThread;
  QThread rThread;         // the statistics thread
  double sampleRate = 0.0; // Hz; 0 until data are shown
  bool stopCalculationRequested = false;
  bool stopAnovaRequested = false;
};

} // namespace QVornaDialogs

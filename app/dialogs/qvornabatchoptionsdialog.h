#pragma once
// The batch options dialog: before an ECG or EDA batch run it asks once what to do with editing
// data and completed results that the results database already holds for a file. Its radio
// buttons are never reset, so each batch start shows the previous answers.

#include "dialogs/batchoptionsreply.h"
#include "ui_qvornabatchoptionsdialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDataProcessing {
class QVornaAnalysisThread;
}

namespace QVornaDialogs {

class QVornaBatchOptionsDialog : public QDialog, public Ui::QVornaBatchOptionsDialog {
  Q_OBJECT

public:
  QVornaBatchOptionsDialog(QVornaDataProcessing::QVornaAnalysisThread* thread,
                           QWidget* parent = nullptr);
  ~QVornaBatchOptionsDialog() override;

  static QString geometryKey() { return QStringLiteral("EDABatchOptionsInfoGeometry"); }

  // Modal, at the geometry it had when last closed on this machine.
  int exec() override;
  // Runs the dialog modally. Accepted: hands the choices to the analysis thread and returns true;
  // canceled (button, Escape, close): hands nothing over and returns false.
  bool execForBatch();

  BatchOptionsReply reply;

public Q_SLOTS:
  void accept() override;
  void reject() override;

private:
  QVornaDataProcessing::QVornaAnalysisThread* analysisThread = nullptr;
};

} // namespace QVornaDialogs

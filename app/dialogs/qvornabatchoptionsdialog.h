#pragma once
// The batch options dialog: before an ECG or EDA batch run it asks what to do with editing data
// and completed results that the results database already holds for a file. For now a plain
// stand-in with the two choices; its form comes with the analysis dialogs.

#include "dialogs/batchoptionsreply.h"

#include <QtWidgets/QDialog>

class QRadioButton;

namespace QVornaDataProcessing {
class QVornaAnalysisThread;
}

namespace QVornaDialogs {

class QVornaBatchOptionsDialog : public QDialog {
  Q_OBJECT

public:
  QVornaBatchOptionsDialog(QVornaDataProcessing::QVornaAnalysisThread* thread,
                           QWidget* parent = nullptr);

  // Runs the dialog modally. Accepted: hands the choices to the analysis thread and returns true;
  // canceled: hands nothing over and returns false.
  bool execForBatch();

  QRadioButton* BATCH_loadEditRawDataRadio = nullptr;
  QRadioButton* BATCH_ignoreEditRawDataRadio = nullptr;
  QRadioButton* BATCH_overwriteCalculatedDataRadio = nullptr;
  QRadioButton* BATCH_keepCalculatedDataRadio = nullptr;
  BatchOptionsReply reply;

private:
  QVornaDataProcessing::QVornaAnalysisThread* analysisThread = nullptr;
};

} // namespace QVornaDialogs

// Batch options dialog stand-in: two choices, accepted or canceled, handed to the analysis thread.
#include "dialogs/qvornabatchoptionsdialog.h"
#include "analysis/qvornaanalysisthread.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace QVornaDialogs {

QVornaBatchOptionsDialog::QVornaBatchOptionsDialog(
    QVornaDataProcessing::QVornaAnalysisThread* thread, QWidget* parent)
    : QDialog(parent), analysisThread(thread) {
  setObjectName(QStringLiteral("QVornaBatchOptionsDialog"));
  setWindowTitle(tr("Batch processing options"));
  auto* layout = new QVBoxLayout(this);
  const auto pair = [&](const QString& title, QRadioButton** first, const QString& firstText,
                        QRadioButton** second, const QString& secondText) {
    auto* box = new QGroupBox(title, this);
    auto* boxLayout = new QVBoxLayout(box);
    *first = new QRadioButton(firstText, box);
    *second = new QRadioButton(secondText, box);
    (*second)->setChecked(true);
    boxLayout->addWidget(*first);
    boxLayout->addWidget(*second);
    layout->addWidget(box);
  };
  pair(tr("Unfinished editing data in the results database"), &BATCH_loadEditRawDataRadio,
       tr("load and continue editing"), &BATCH_ignoreEditRawDataRadio,
       tr("ignore and start from the raw data"));
  pair(tr("Completed results in the results database"), &BATCH_overwriteCalculatedDataRadio,
       tr("overwrite with the new results"), &BATCH_keepCalculatedDataRadio,
       tr("keep them and discard the new results"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool QVornaBatchOptionsDialog::execForBatch() {
  if (exec() != QDialog::Accepted)
    return false;
  reply.loadEditedRawData = BATCH_loadEditRawDataRadio->isChecked() ? 1 : 0;
  reply.overwriteResults = BATCH_overwriteCalculatedDataRadio->isChecked() ? 1 : 0;
  if (analysisThread)
    analysisThread->setBatchOptions(reply);
  return true;
}

} // namespace QVornaDialogs

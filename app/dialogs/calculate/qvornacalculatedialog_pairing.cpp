// The files of the factorial design and of the t-test page: which file a run reads goes to which
// subject and cell (condition, group), shown on the design tab and the t-test page before the run
// and handed to an ANOVA or t-test job as the order of its inputs.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "shell/conversions.h"
#include "shell/userdialogs.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

#include <functional>

namespace QVornaDialogs {

namespace {

QStringList inputFileNames(const QStringList& paths) {
  QStringList names;
  for (const QString& path : paths) {
    QString folder;
    QString rest = path;
    names << splitFilePath(folder, rest);
  }
  return names;
}

// "2 (002)": a 0-based subject with the code of its file's name, or a dash without a place.
QString subjectText(int subject, const QString& code) {
  if (subject < 0)
    return QStringLiteral("\u2013");
  return QString::number(subject + 1) +
         (code.isEmpty() ? QString() : QStringLiteral(" (") + code + QLatin1Char(')'));
}

// The tree's rows, one per file in the calculation's order: its name (the whole path in the
// tooltip, where the name alone does not say which file it is), its subject and the text of
// its cell (-1: none); the columns fit their contents.
void showPairedFiles(QTreeWidget* tree, const QStringList& files, const DesignFilePairing& pairing,
                     const std::function<QString(int cell)>& cellText) {
  tree->clear();
  QList<QTreeWidgetItem*> rows;
  for (qsizetype i = 0; i < files.size(); ++i) {
    QString folder;
    QString path = files[i];
    const QString name = splitFilePath(folder, path);
    auto* row = new QTreeWidgetItem(
        QStringList{name, subjectText(pairing.subjects.value(i, -1), pairing.codes.value(i)),
                    cellText(pairing.cells.value(i, -1))});
    row->setToolTip(0, files[i]);
    rows << row;
  }
  tree->addTopLevelItems(rows);
  for (int c = 0; c < tree->columnCount(); ++c)
    tree->resizeColumnToContents(c);
}

} // namespace

DesignFilePairing QVornaCalculateDialog::designFilePairing() const {
  const QStringList names = inputFileNames(calculationInputFiles());
  // The ANOVAs read their inputs in the pairing's order, and the averages by the design place
  // each file by its code and condition; the other calculations take the files as listed.
  const bool anova = calculationType == 1 || calculationType == 2;
  const bool averagesByDesign =
      averagesGroup->isChecked() && calcAverageByFactorialDesignRadio->isChecked();
  return pairDesignFiles(names, factorialDesign.NSubjects, factorialDesign.NCustomWithinCells,
                         anova || averagesByDesign);
}

void QVornaCalculateDialog::showDesignFiles() {
  const QStringList files = calculationInputFiles();
  const DesignFilePairing pairing = designFilePairing();
  designFilesNoteLabel->setText(pairing.note);
  // The note may be cut at the foot of its room: whole in the tooltip.
  designFilesNoteLabel->setToolTip(pairing.note);
  showPairedFiles(designFilesTree, files, pairing, [this](int cell) -> QString {
    if (cell < 0)
      return QStringLiteral("\u2013");
    const QString levels = customWithinCellText(factorialDesign, cell);
    return QString::number(cell + 1) +
           (levels.isEmpty() ? QString() : QStringLiteral(": ") + levels);
  });
}

void QVornaCalculateDialog::collectAndShowDesignFiles() {
  // A run reads the record meanwhile; its controls are locked and show what it reads.
  if (!calculatorThread.isRunning() && !rThread.isRunning())
    collectFactorialDesign(false);
  showDesignFiles();
}

void QVornaCalculateDialog::applyDesignFilePairing(CalculationJob& job) const {
  const DesignFilePairing pairing = designFilePairing();
  job.designOrderNote = pairing.note;
  job.designOrder.clear();
  if (pairing.reordered)
    job.designOrder = pairing.order;
}

QVornaDataProcessing::TTestKind QVornaCalculateDialog::tTestPageKind() const {
  using QVornaDataProcessing::TTestKind;
  if (TTEST_PairedRepeatedStatus_2->isChecked())
    return TTestKind::Paired;
  return TTEST_TwoSampleStatus_2->isChecked() ? TTestKind::TwoSample : TTestKind::OneSample;
}

DesignFilePairing QVornaCalculateDialog::tTestFilePairing() const {
  return pairTTestFiles(inputFileNames(calculationInputFiles()), tTestPageKind(),
                        TTEST_NSubjectsSpin_2->value());
}

void QVornaCalculateDialog::showTTestFiles() {
  using QVornaDataProcessing::TTestKind;
  const QStringList files = calculationInputFiles();
  const DesignFilePairing pairing = tTestFilePairing();
  const TTestKind kind = tTestPageKind();
  ttestFilesNoteLabel->setText(pairing.note);
  // One sample has no second sample to name.
  ttestFilesTree->headerItem()->setText(2, kind == TTestKind::TwoSample ? tr("Group")
                                                                        : tr("Condition"));
  ttestFilesTree->setColumnHidden(2, kind == TTestKind::OneSample);
  showPairedFiles(ttestFilesTree, files, pairing, [](int cell) -> QString {
    return cell < 0 ? QStringLiteral("\u2013") : QString::number(cell + 1);
  });
}

bool QVornaCalculateDialog::applyTTestFilePairing(CalculationJob& job) {
  const DesignFilePairing pairing = tTestFilePairing();
  // What the run reads, or why it does not run.
  showTTestFiles();
  if (pairing.rule == DesignFilePairing::Rule::Refused) {
    QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle, pairing.note,
                          QMessageBox::Ok);
    return false;
  }
  job.designOrderNote = pairing.note;
  job.designOrder.clear();
  if (pairing.reordered)
    job.designOrder = pairing.order;
  tTestRunPage = std::make_pair(tTestPageKind(), TTEST_NSubjectsSpin_2->value());
  return true;
}

void QVornaCalculateDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  collectAndShowDesignFiles();
  showTTestFiles();
  fillDifferenceReferences();
}

} // namespace QVornaDialogs

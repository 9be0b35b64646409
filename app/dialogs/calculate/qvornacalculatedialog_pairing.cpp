// The files of the factorial design: which file a run reads goes to which subject and cell, shown
// on the design tab before the run and handed to an ANOVA job as the order of its inputs.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "shell/conversions.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

namespace QVornaDialogs {

DesignFilePairing QVornaCalculateDialog::designFilePairing() const {
  QStringList names;
  for (const QString& path : calculationInputFiles()) {
    QString folder;
    QString rest = path;
    names << splitFilePath(folder, rest);
  }
  // The ANOVAs read their inputs in the pairing's order; the other calculations as listed.
  const bool anova = calculationType == 1 || calculationType == 2;
  return pairDesignFiles(names, factorialDesign.NSubjects, factorialDesign.NCustomWithinCells,
                         anova);
}

void QVornaCalculateDialog::showDesignFiles() {
  const QStringList files = calculationInputFiles();
  const DesignFilePairing pairing = designFilePairing();
  designFilesNoteLabel->setText(pairing.note);
  // The note may be cut at the foot of its room: whole in the tooltip.
  designFilesNoteLabel->setToolTip(pairing.note);
  designFilesTree->clear();
  const QString none = QStringLiteral("\u2013");
  QList<QTreeWidgetItem*> rows;
  for (qsizetype i = 0; i < files.size(); ++i) {
    QString folder;
    QString path = files[i];
    const QString name = splitFilePath(folder, path);
    const int subject = pairing.subjects.value(i, -1);
    const int cell = pairing.cells.value(i, -1);
    const QString code = pairing.codes.value(i);
    QString subjectText = none;
    if (subject >= 0)
      subjectText = QString::number(subject + 1) +
                    (code.isEmpty() ? QString() : QStringLiteral(" (") + code + QLatin1Char(')'));
    QString cellText = none;
    if (cell >= 0) {
      const QString levels = customWithinCellText(factorialDesign, cell);
      cellText = QString::number(cell + 1) +
                 (levels.isEmpty() ? QString() : QStringLiteral(": ") + levels);
    }
    auto* row = new QTreeWidgetItem(QStringList{name, subjectText, cellText});
    // The whole path where the name alone does not say which file it is.
    row->setToolTip(0, files[i]);
    rows << row;
  }
  designFilesTree->addTopLevelItems(rows);
  for (int c = 0; c < designFilesTree->columnCount(); ++c)
    designFilesTree->resizeColumnToContents(c);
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

void QVornaCalculateDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  collectAndShowDesignFiles();
}

} // namespace QVornaDialogs

// Main window side of result viewing: the database signal list dock refilled from the analysis
// thread's result tables and columns when the thread asks for it.
#include "docks/qvornadatabasesignallist.h"
#include "mainwindow/qvornamain.h"

namespace QVornaMainWindow {

void QVornaMain::fillDatabaseSignalList(bool withTables) {
  QVornaDockWidgets::QVornaDatabaseSignalList* dock = QVornaDBSignalList;
  if (!dock)
    return;
  const ResultViewState& state = analysisThread.resultViewState;
  Ui::QVornaDatabaseSignalList& ui = dock->ui;
  if (withTables) {
    // Blocked first: refilling the box changes its text, which must not send a new source table
    // back to the thread; the end of the run unblocks it.
    dock->updatesBlocked = true;
    ui.sourceTableCombo->clear();
    ui.sourceTableCombo->addItems(state.resultTables);
    // Exact, case-sensitive match; no entry is current when the table is not listed.
    int current = -1;
    for (int i = 0; i < ui.sourceTableCombo->count(); ++i)
      if (ui.sourceTableCombo->itemText(i) == state.currentResultTable) {
        current = i;
        break;
      }
    ui.sourceTableCombo->setCurrentIndex(current);
  }
  // The X axis is always the relative time: one disabled entry.
  ui.xList->clear();
  ui.xList->addItem(QStringLiteral("time_rel"));
  ui.xList->setEnabled(false);
  // A choice made for other columns does not carry over.
  ui.yList->clear();
  ui.linesList->clear();
  ui.plotsList->clear();
  ui.signalList->clear();
  ui.signalList->addItems(state.resultColumns);
}

} // namespace QVornaMainWindow

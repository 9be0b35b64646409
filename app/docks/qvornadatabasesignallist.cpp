// The database signal list dock: its form and connections, the source-table change and the
// update request handed to the analysis thread.
#include "docks/qvornadatabasesignallist.h"

#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsview.h"

namespace QVornaDockWidgets {

// Runs the form that chooses which columns of a results table are plotted, and turns the choice
// into a request for the analysis thread. A new source table and a press of the update button both
// write their values and a command into the thread's resultViewState, then call OnResumeAnalysis
// on the main window. The column lists are read only at the press, so moving entries about sends
// nothing by itself. The updatesBlocked flag holds back the source-table request, but not the
// button.
QVornaDatabaseSignalList::QVornaDatabaseSignalList(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  ui.setupUi(this);
  updatesBlocked = true;
  connect(ui.signalList, &QListWidget::itemChanged, this,
          &QVornaDatabaseSignalList::OnSignalListItemChanged);
  connect(ui.xList, &QListWidget::itemChanged, this, &QVornaDatabaseSignalList::OnXListItemChanged);
  connect(ui.yList, &QListWidget::itemChanged, this, &QVornaDatabaseSignalList::OnYListItemChanged);
  connect(ui.plotsList, &QListWidget::itemChanged, this,
          &QVornaDatabaseSignalList::OnPlotsListItemChanged);
  connect(ui.linesList, &QListWidget::itemChanged, this,
          &QVornaDatabaseSignalList::OnLinesListItemChanged);
  connect(ui.sourceTableCombo, &QComboBox::currentTextChanged, this,
          &QVornaDatabaseSignalList::setSourceTable);
  connect(ui.updateButton, &QPushButton::clicked, this, &QVornaDatabaseSignalList::OnUpdatePlot);
  applyDialogFont(this, children());
}

QVornaDatabaseSignalList::~QVornaDatabaseSignalList() = default;

void QVornaDatabaseSignalList::clearLists() {
  // Set before the clearing, because emptying the combo changes its current text and so calls
  // setSourceTable, which would otherwise send an empty table name. The flag is still set on
  // return, so refilling the combo sends nothing until it is lifted.
  updatesBlocked = true;
  ui.signalList->clear();
  ui.yList->clear();
  ui.linesList->clear();
  ui.plotsList->clear();
  ui.sourceTableCombo->clear();
}

void QVornaDatabaseSignalList::OnSignalListItemChanged(QListWidgetItem*) {}
void QVornaDatabaseSignalList::OnXListItemChanged(QListWidgetItem*) {}
void QVornaDatabaseSignalList::OnYListItemChanged(QListWidgetItem*) {}
void QVornaDatabaseSignalList::OnPlotsListItemChanged(QListWidgetItem*) {}
void QVornaDatabaseSignalList::OnLinesListItemChanged(QListWidgetItem*) {}

void QVornaDatabaseSignalList::setSourceTable(const QString& table) {
  if (updatesBlocked || !analysisThread)
    return;
  // Table and command are both stored before the analysis is resumed, so that the request is
  // complete by then.
  analysisThread->resultViewState.viewSourceTable = table;
  analysisThread->resultViewState.viewCommand = QStringLiteral("VIEWRESULTS_SetSourceTable");
  if (mainWindow)
    mainWindow->OnResumeAnalysis();
}

// X and Y need exactly one column each, while lines and plots may stay empty. The checks run
// before anything is written, so a refused press leaves the request and the scene as they were.
void QVornaDatabaseSignalList::OnUpdatePlot() {
  // A press that sends nothing says what it lacks. Boxes over the dock take its title.
  if (ui.xList->count() == 0 || ui.yList->count() == 0) {
    QVornaUi::showMessage(this, QMessageBox::Information, QVornaUi::kBoxTitle,
                          tr("Nothing to plot yet: drag the column to plot from \"Columns:\" onto "
                             "\"Y:\" (and one onto \"Plots:\" or \"Lines:\" to group by it), "
                             "then press \"update\"."));
    return;
  }
  const QString table = ui.sourceTableCombo->currentText();
  // The refusal names the list that holds too many, by the label the user sees above it.
  const std::pair<const QListWidget*, const QLabel*> lists[] = {{ui.xList, ui.label_10},
                                                                {ui.yList, ui.label_8},
                                                                {ui.linesList, ui.label_7},
                                                                {ui.plotsList, ui.label_11}};
  // The lists are tried in the order X, Y, lines, plots, and only the first one that is too full
  // is reported.
  for (const auto& [list, label] : lists)
    if (list->count() > 1) {
      QVornaUi::showMessage(
          this, QMessageBox::Critical, QVornaUi::kBoxTitle,
          tr("\"%1\" holds %2 columns, but takes one: drag all but one of them back onto "
             "\"Columns:\", then press \"update\".")
              .arg(label->text())
              .arg(list->count()));
      return;
    }
  // The results tables name their subject and session columns after the table.
  const auto column = [&table](const QListWidget* list) {
    const QString name = list->count() > 0 ? list->item(0)->text() : QString();
    if (name == QLatin1String("subject") || name == QLatin1String("session"))
      return name + QLatin1Char('_') + table;
    return name;
  };
  // Tested after the boxes, so a wrong choice of columns is explained even when no thread is set.
  if (!analysisThread)
    return;
  analysisThread->resultViewState.viewSourceTable = table;
  analysisThread->resultViewState.viewXColumn = column(ui.xList);
  analysisThread->resultViewState.viewYColumn = column(ui.yList);
  analysisThread->resultViewState.viewLinesColumn = column(ui.linesList);
  analysisThread->resultViewState.viewPlotsColumn = column(ui.plotsList);
  analysisThread->resultViewState.viewCommand = QStringLiteral("VIEWRESULTS_UpdateData");
  // The old plots go once the request is stored and before the analysis resumes.
  if (graphicsView)
    graphicsView->clearScene();
  if (mainWindow)
    mainWindow->OnResumeAnalysis();
}

} // namespace QVornaDockWidgets

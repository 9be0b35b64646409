// The study configuration pages that reshape themselves as they are filled and edited: the
// marker page's mode and type, its command tables, the EDA page's optimisation tab, and the
// spectral page's lists fed by the results database.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "analysis/resultsconnection.h"
#include "analysis/resultsstatement.h"
#include "shell/logcategory.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

namespace QVornaDialogs {

namespace {

constexpr int kMarkerFillRowHeight = 17;
constexpr int kEdaPagesOptimizationIndex = 2;

// A new command row's first cell: empty, editable, draggable.
QTableWidgetItem* markerPageNewCell() {
  auto* item = new QTableWidgetItem(QString());
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                 Qt::ItemIsEnabled);
  return item;
}

// Inserts an empty row above the current one (appends without one) and makes its cell current.
void markerPageAddRow(QTableWidget* table) {
  const int row = table->currentItem() ? table->currentRow() : table->rowCount();
  table->insertRow(row);
  table->setRowHeight(row, kMarkerFillRowHeight);
  table->setItem(row, 0, markerPageNewCell());
  table->setCurrentCell(row, 0);
}

// Rows of the condition table carry no numbers.
void markerPageBlankHeaders(QTableWidget* table) {
  QStringList blanks;
  for (int row = 0; row < table->rowCount(); ++row)
    blanks << QStringLiteral("  ");
  table->setVerticalHeaderLabels(blanks);
}

} // namespace

void QVornaConfigureStudyDialog::OnMARKERAnalysisModeCombo(const QString&) {
  layOutMarkerPage(false);
}

void QVornaConfigureStudyDialog::OnMARKERAnalysisTypeCombo(const QString&) {
  layOutMarkerPage(true);
}

// The texts do not matter: both choices are read from their item data.
void QVornaConfigureStudyDialog::layOutMarkerPage(bool valueGroups) {
  if (MARKERAnalysisModeCombo->currentIndex() < 0 || MARKERAnalysisTypeCombo->currentIndex() < 0)
    return;
  const QString mode = MARKERAnalysisModeCombo->currentData().toString();
  const QString type = MARKERAnalysisTypeCombo->currentData().toString();
  const bool standardMode = mode == QLatin1String("standard");
  const bool standardType = type == QLatin1String("standard");
  MARKERAnalysisTypeCombo->setEnabled(standardMode);
  MARKERMarkerTypeLabel->setEnabled(standardMode);
  const bool channelLabel = standardMode && standardType;
  MARKERChannelLabelEdit->setEnabled(channelLabel);
  MARKERBatchModeMarkerChannelLabelLabel->setEnabled(channelLabel);
  markerTabWidget->clear();
  if (!standardMode) {
    markerTabWidget->addTab(modifyMarkerTab, tr("Modify"));
  } else {
    if (standardType)
      markerTabWidget->addTab(markerGeneralTab, tr("General"));
    markerTabWidget->addTab(markerValuesTab, tr("Output"));
  }
  // Also in modify mode, so that the groups always match the type a fill selected.
  if (valueGroups) {
    MARKERAnalysisStandardMarkerGroup->setEnabled(standardType);
    MARKERAnalysisParametericMarkerGroup->setEnabled(!standardType);
  }
  markerTabWidget->setCurrentIndex(0);
  setApplyEnabled(true);
}

void QVornaConfigureStudyDialog::OnMARKERlineBasedGroupAddButton() {
  markerPageAddRow(MARKERlineBasedTable);
  setApplyEnabled(true);
}

void QVornaConfigureStudyDialog::OnMARKERconditionBasedAddButton() {
  markerPageAddRow(MARKERconditionBasedTable);
  markerPageBlankHeaders(MARKERconditionBasedTable);
  setApplyEnabled(true);
}

void QVornaConfigureStudyDialog::OnMARKERconditionBasedRemoveButton() {
  QTableWidget* table = MARKERconditionBasedTable;
  if (table->currentItem()) {
    const int row = table->currentRow();
    table->removeRow(row);
    if (row < table->rowCount())
      table->setCurrentCell(row, 0);
    else
      table->setCurrentItem(nullptr);
  } else if (table->rowCount() > 0) {
    table->removeRow(table->rowCount() - 1);
    table->setCurrentItem(nullptr);
  }
  markerPageBlankHeaders(table);
  setApplyEnabled(true);
}

// The optimisation tab is there while a decomposition can run: switched on, or settings asked
// for at analysis time.
void QVornaConfigureStudyDialog::OnEDADecompositionGroup(bool on) {
  setApplyEnabled(true);
  if (on) {
    if (EDATabWiget->count() == kEdaPagesOptimizationIndex)
      EDATabWiget->insertTab(kEdaPagesOptimizationIndex, EDA_OptimizationTab, tr("Optimization"));
  } else if (!EDA_decompositionPromptForSettingsRadio->isChecked() &&
             EDATabWiget->count() > kEdaPagesOptimizationIndex) {
    EDATabWiget->removeTab(kEdaPagesOptimizationIndex);
  }
}

void QVornaConfigureStudyDialog::OnEDADecompositionPromptForSettingsRadio(bool on) {
  setApplyEnabled(true);
  if (on) {
    if (EDATabWiget->count() == kEdaPagesOptimizationIndex)
      EDATabWiget->insertTab(kEdaPagesOptimizationIndex, EDA_OptimizationTab, tr("Optimization"));
  } else if (EDATabWiget->count() == kEdaPagesOptimizationIndex + 1 &&
             !EDA_DecompositionGroup->isChecked()) {
    EDATabWiget->removeTab(kEdaPagesOptimizationIndex);
  }
}

QStringList QVornaConfigureStudyDialog::spectralSourceSignals() const {
  return {QStringLiteral("ECG_IBI")};
}

QString QVornaConfigureStudyDialog::resultsTableWord(const QString& signalName) {
  return signalName.section(QLatin1Char('_'), 0, 0).toLower();
}

bool QVornaConfigureStudyDialog::openResultsTable(const QString& tableWord) {
  if (!resultsDatabase)
    resultsDatabase = std::make_shared<QVornaDataProcessing::HeldResultsConnection>(
        QStringLiteral("VORNAdbConnectionStudyDialog"), kResultsConnectTimeoutSeconds,
        // Listing the stored source channels only looks: no results file is made for it.
        QVornaDataProcessing::HeldResultsConnection::Use::LookOnly);
  QString error;
  const QStringList required = tableWord.isEmpty() ? QStringList() : QStringList{tableWord};
  // Opened anew with the working definition's values; the table must be one the database lists.
  return resultsDatabase->open(workingDefinition, required, &error) ==
         QVornaDataProcessing::HeldResultsConnection::Outcome::Ready;
}

QStringList QVornaConfigureStudyDialog::resultSourceChannels(const QString& signalName) {
  const QString tableWord = resultsTableWord(signalName);
  if (!openResultsTable(tableWord)) {
    if (resultsDatabase) {
      resultsDatabase->release();
      resultsDatabase.reset();
    }
    return {};
  }
  if (tableWord.isEmpty())
    return {};
  QSqlDatabase* db = resultsDatabase->handle();
  const QVornaDataProcessing::ResultsStatement names(*db);
  const QString table = names.table(tableWord);
  const QString column = names.quoted(QStringLiteral("sourcechannel_") + tableWord);
  if (table.isEmpty() || column.isEmpty())
    return {};
  QSqlQuery query(*db);
  QStringList channels;
  if (!QVornaDataProcessing::execBound(query,
                                       QStringLiteral("SELECT DISTINCT ") + column +
                                           QStringLiteral(" FROM ") + table + QLatin1Char(';'),
                                       {}))
    return channels;
  while (query.next())
    channels << query.value(0).toString();
  return channels;
}

} // namespace QVornaDialogs

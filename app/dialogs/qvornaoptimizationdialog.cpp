// The EDA optimisation dialog: filled from the study definition, read back into its reply.
#include "dialogs/qvornaoptimizationdialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornadoc.h"
#include "shell/dialogfont.h"
#include "widgets/numberentry.h"

#include <QtWidgets/QTableWidgetItem>

#include <cmath>

namespace QVornaDialogs {

namespace {

// Filling and reading the start-value table share these column numbers, so a changed order has to
// go through both.
constexpr int kTau1Column = 0;
constexpr int kTau2Column = 1;

// "Tau 1: 0.797" with six significant digits; the caption alone where there is no value.
QString captionWithValue(const char* caption, double value) {
  // NaN and both infinities fail the finite test and leave the bare caption, for example "Tau 1:".
  const QString text = QString::fromLatin1(caption);
  return std::isfinite(value) ? text + QStringLiteral(" ") + QVornaWidgets::shownNumber(value)
                              : text;
}

} // namespace

QVornaOptimizationDialog::QVornaOptimizationDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  // children() lists the widgets only once setupUi has created them, so the font comes after the
  // form.
  applyDialogFont(this, children());
  // The form caps the group's width below what its choices need with some fonts.
  growToLayout(*EDA_OptimizationGroup);
  // After the form's accept and reject: the choice is what counts, not the dialog's result.
  connect(EDA_optimizationApplyButton, &QPushButton::clicked, this,
          &QVornaOptimizationDialog::OnApply);
  connect(EDA_optimizationCancelButton, &QPushButton::clicked, this,
          &QVornaOptimizationDialog::OnCancel);
}

QVornaOptimizationDialog::~QVornaOptimizationDialog() = default;

int QVornaOptimizationDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

void QVornaOptimizationDialog::accept() { QDialog::accept(); }

void QVornaOptimizationDialog::reject() { QDialog::reject(); }

void QVornaOptimizationDialog::OnCancel() {
  choice = OptimizationReply::Canceled;
  reject();
}

// AnotherPass closes through reject() although it is no cancel: execForAnalysis ignores what
// exec() returns, and writeReply passes on only the choice.
void QVornaOptimizationDialog::OnApply() {
  if (EDA_optimizeDoneRadio->isChecked()) {
    choice = OptimizationReply::Finish;
    accept();
  } else {
    choice = OptimizationReply::AnotherPass;
    reject();
  }
}

// The comparison is exact and case-sensitive; every other method text, an empty one included,
// selects the NNDeco lists.
bool QVornaOptimizationDialog::continuousMethod() const {
  return decomposition.method == QLatin1String("Continuous");
}

void QVornaOptimizationDialog::fillFromSettings() {
  // The decomposition is a copy, so the method stays the same from this fill to writeReply even if
  // the thread's own changes meanwhile. Without a thread the values of the previous fill stay.
  if (links.analysisThread)
    decomposition = links.analysisThread->edaDecomposition;
  if (links.analysisThread)
    reply.reached = links.analysisThread->edaOptimization.reached;
  // Shown before the document check, so the labels follow the thread's last pass even when no
  // document is there to fill the other widgets.
  showCurrentSettings();
  if (!links.doc)
    return;
  const QVornaData::QVornaDef& def = links.doc->studyDefinition;
  EDA_optimizeAutomaticallyRadio->setChecked(def.EDA_OptimizationAutomaticStatus);
  // A spin box limits what it is given to its own range, so a stored number outside it comes back
  // from writeReply as the nearest limit.
  EDA_optimizationStepsSpin->setValue(def.EDA_OptimizationAutomaticSteps);
  // Checked, then unchecked: the table's visibility follows the setting whatever it was.
  EDA_optimizationEditStartValuesButton->setChecked(true);
  // A button signals toggled only on a real change, and going from checked to unchecked is one
  // whatever the state was before.
  EDA_optimizationEditStartValuesButton->setChecked(false);
  EDA_optimizationEditStartValuesButton->setChecked(
      def.EDA_OptimizationAutomaticEditStartParamsStatus);

  QTableWidget* table = EDA_optimizationStartValueTableWidget;
  // Deletes the items but keeps the rows, so a cell not filled below reads as null in writeReply.
  table->clearContents();
  const bool continuous = continuousMethod();
  const QStringList& tau1 = continuous ? def.EDA_OptimizationAutomaticStartTau1ListSDeco
                                       : def.EDA_OptimizationAutomaticStartTau1ListNNDeco;
  const QStringList& tau2 = continuous ? def.EDA_OptimizationAutomaticStartTau2ListSDeco
                                       : def.EDA_OptimizationAutomaticStartTau2ListNNDeco;
  // A shorter stored list leaves its last rows without items: they are not handed back.
  for (int row = 0; row < kStartRows; ++row) {
    // The two lists are tested separately, as their lengths may differ. With 3 stored Tau 1 values
    // rows 0 to 2 get items and rows 3 to 7 stay empty; values past the eighth are not shown. The
    // table owns the items.
    if (row < tau1.size())
      table->setItem(row, kTau1Column, new QTableWidgetItem(tau1.at(row)));
    if (row < tau2.size())
      table->setItem(row, kTau2Column, new QTableWidgetItem(tau2.at(row)));
  }

  // The three radio buttons exclude each other: the last one set true wins.
  EDA_optimizeManuallyRadio->setChecked(def.EDA_OptimizationManualStatus);
  EDA_decompositionDistSpin->setValue(def.EDA_OptimizationManualDist);
  EDA_decompositionTau1Spin->setValue(def.EDA_OptimizationManualTau1);
  EDA_decompositionTau2Spin->setValue(def.EDA_OptimizationManualTau2);
  // Set last so that it overrides the others: with the status false, "done" ends up checked even
  // if the manual status is true. With the status true, this call leaves the earlier selection
  // alone.
  EDA_optimizeDoneRadio->setChecked(!def.EDA_OptimizationStatus);
}

void QVornaOptimizationDialog::showCurrentSettings() {
  const OptimizationReply::Reached& r = reply.reached;
  EDA_optimizationCurrentTau1Label->setText(captionWithValue("Tau 1:", r.tau1));
  EDA_optimizationCurrentTau2Label->setText(captionWithValue("Tau 2:", r.tau2));
  EDA_optimizationCurrentDistLabel->setText(captionWithValue("Dist.  :", r.dist));
  EDA_optimizationCurrentErrorLabel->setText(captionWithValue("Error:", r.error));
}

// Runs after a cancel as well, so the reply carries the widgets' values in every case and the
// receiver has to look at the choice first.
void QVornaOptimizationDialog::writeReply() {
  OptimizationReply& r = reply;
  r.optimize = !EDA_optimizeDoneRadio->isChecked();
  r.automatic = EDA_optimizeAutomaticallyRadio->isChecked();
  r.automaticSteps = EDA_optimizationStepsSpin->value();
  r.editStartValues = EDA_optimizationEditStartValuesButton->isChecked();
  const bool continuous = continuousMethod();
  QStringList& tau1 = continuous ? r.startTau1SDeco : r.startTau1NNDeco;
  QStringList& tau2 = continuous ? r.startTau2SDeco : r.startTau2NNDeco;
  // The reply outlives a run, so without clearing, the new values would be appended to those of
  // the last one.
  tau1.clear();
  tau2.clear();
  const QTableWidget* table = EDA_optimizationStartValueTableWidget;
  for (int row = 0; row < kStartRows; ++row) {
    // Cells without an item are skipped rather than sent as blanks, so later values move up. An
    // item whose text was emptied still adds an empty string.
    if (const QTableWidgetItem* cell = table->item(row, kTau1Column))
      tau1.append(cell->text());
    if (const QTableWidgetItem* cell = table->item(row, kTau2Column))
      tau2.append(cell->text());
  }
  r.manual = EDA_optimizeManuallyRadio->isChecked();
  r.manualDist = EDA_decompositionDistSpin->value();
  r.manualTau1 = EDA_decompositionTau1Spin->value();
  r.manualTau2 = EDA_decompositionTau2Spin->value();
  r.choice = choice;
  // Handed over last, once every field including the choice is set.
  if (links.analysisThread)
    links.analysisThread->setOptimizationSettings(reply);
}

void QVornaOptimizationDialog::execForAnalysis() {
  fillFromSettings();
  // Reset before the dialog runs, because closing it without either button leaves the choice
  // untouched and the previous run's value would be sent.
  choice = OptimizationReply::Canceled;
  exec();
  writeReply();
}

} // namespace QVornaDialogs

// The EDA low-pass filter dialog.
#include "dialogs/qvornalowpassfiltdialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "document/qvornadoc.h"
#include "shell/dialogfont.h"
#include "shell/names.h"

namespace QVornaDialogs {

QVornaLowPassFiltDialog::QVornaLowPassFiltDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  ui.setupUi(this);
  // The form's title is shared with the ERP/ERF dialog; this one only ever filters EDA.
  setWindowTitle(tr("EDA filter"));
  applyDialogFont(this, children());
  // Parented to this dialog, so Qt deletes it and the destructor has nothing to do. It must exist
  // before the group can be toggled, because the slot reads its lowPassConfigured.
  configDialog = new QVornaFiltConfigDialog(this);
  lowPassWidgets = {ui.LowPassGroup,    ui.LowPassResponseGraph, ui.LowPassConfigureButton,
                    ui.EDA_LowPassType, ui.EDA_LowPassOrder,     ui.EDA_LowPassFPass,
                    ui.EDA_LowPassFStop};
  using Self = QVornaLowPassFiltDialog;
  connect(ui.LowPassGroup, &QGroupBox::toggled, this, &Self::OnEDALowPassGroup);
  connect(ui.LowPassConfigureButton, &QPushButton::clicked, this, &Self::OnEDALowPassConfigure);
  connect(ui.buttonCancel, &QPushButton::clicked, this, &Self::reject);
  connect(ui.buttonOk, &QPushButton::clicked, this, &Self::accept);
  // The form greys the summary for good; it reads as the filter's state instead, grey only
  // while the group is off (the group's own check greys its children).
  for (QLabel* label :
       {ui.EDA_LowPassType, ui.EDA_LowPassOrder, ui.EDA_LowPassFPass, ui.EDA_LowPassFStop})
    label->setEnabled(true);
  lowPass.kind = QStringLiteral("LowPass");
  lowPass.DefFreq = {40, 50};
  lowPass.DefRip = {3, 45};
}

QVornaLowPassFiltDialog::~QVornaLowPassFiltDialog() = default;

int QVornaLowPassFiltDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

// The sample rate is fetched first because loading and designing the filter both use it. Without
// one no window opens, so neither accept nor reject runs and the empty, cancelled list has to be
// handed over right here.
int QVornaLowPassFiltDialog::configureAndExec() {
  if (!firstTraceSampleRate(links.doc, &sampleRate)) {
    if (links.analysisThread)
      links.analysisThread->setFilterDesigns({}, true);
    return QDialog::Rejected;
  }
  updateFilterLabels();
  return exec();
}

void QVornaLowPassFiltDialog::updateFilterLabels() {
  dropForeignDesign(*configDialog, lowPass, lowPassWidgets, sampleRate, QVorna::EDA);
  if (!links.doc)
    return;
  loadKind(links.doc->studyDefinition, QStringLiteral("EDA"), QStringLiteral("EDA_FilterLowPass"),
           *configDialog, lowPass, lowPassWidgets, sampleRate, QVorna::EDA);
}

// A ticked group without a configured design also yields an empty list. On OK that list goes out
// with the cancelled flag false, which tells it apart from Cancel.
QList<QVornaFilterSet> QVornaLowPassFiltDialog::selectedFilters() const {
  if (ui.LowPassGroup->isChecked() && configDialog->lowPassConfigured)
    return {lowPass.filterSet()};
  return {};
}

void QVornaLowPassFiltDialog::accept() {
  if (links.analysisThread)
    links.analysisThread->setFilterDesigns(selectedFilters(), false);
  QDialog::accept();
}

// Escape arrives here as well as the Cancel button, so both hand over the same empty list with the
// flag true.
void QVornaLowPassFiltDialog::reject() {
  if (links.analysisThread)
    links.analysisThread->setFilterDesigns({}, true);
  QDialog::reject();
}

// The signal also fires when code ticks the group, so a design already present must not be asked
// for again. Unticking leaves the design in place, and a later tick takes it up unchanged.
void QVornaLowPassFiltDialog::OnEDALowPassGroup(bool on) {
  if (on && !configDialog->lowPassConfigured)
    configureKind(*configDialog, lowPass, lowPassWidgets, sampleRate, QVorna::EDA);
}

void QVornaLowPassFiltDialog::OnEDALowPassConfigure() {
  configureKind(*configDialog, lowPass, lowPassWidgets, sampleRate, QVorna::EDA);
}

} // namespace QVornaDialogs

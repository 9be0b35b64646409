// The ECG and ERP/ERF filter dialog.
#include "dialogs/qvornafiltdialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "document/qvornadoc.h"
#include "shell/dialogfont.h"
#include "shell/names.h"

namespace QVornaDialogs {

// Lets the user switch and redesign four temporal filters and hands the result to the analysis
// thread. configureAndExec stores the analysis type and sample rate, has updateFilterLabels fill
// the groups, then runs the dialog; the group and configure slots pass both values on to the
// shared helpers. Each kind pairs a state with a set of form widgets, and configDialog holds the
// flag that says whether the kind has a design. accept and reject both answer the thread before
// the dialog closes.
QVornaFiltDialog::QVornaFiltDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  ui.setupUi(this);
  applyDialogFont(this, children());
  // Created after the font call above, so it is not among the children passed there. As a child of
  // this dialog it is deleted with it, which is why the destructor has nothing to do.
  configDialog = new QVornaFiltConfigDialog(this);

  // The four lists are filled by position, in one order: group, graph, button, type, order, pass
  // edge, stop edge. They copy pointers that exist only after setupUi.
  lowPassWidgets = {ui.lowPassGroup, ui.lowPassResponseGraph, ui.lowPassConfigureButton,
                    ui.lowPassType,  ui.lowPassOrder,         ui.lowPassFPass,
                    ui.lowPassFStop};
  highPassWidgets = {ui.highPassGroup, ui.highPassResponseGraph, ui.highPassConfigureButton,
                     ui.highPassType,  ui.highPassOrder,         ui.highPassFPass,
                     ui.highPassFStop};
  stopBandWidgets = {ui.stopbandGroup, ui.stopBandResponseGraph, ui.stopbandConfigureButton,
                     ui.stopBandType,  ui.stopBandOrder,         ui.stopBandFPass,
                     ui.stopBandFStop};
  passBandWidgets = {ui.passBandGroup, ui.passBandResponseGraph, ui.passBandConfigureButton,
                     ui.passBandType,  ui.passBandOrder,         ui.passBandFPass,
                     ui.passBandFStop};

  using Self = QVornaFiltDialog;
  // Connected once the widget lists are filled, because the slots use them. toggled is also
  // emitted when code changes the check state, not just on a click.
  connect(ui.lowPassGroup, &QGroupBox::toggled, this, &Self::OnLowPassGroup);
  connect(ui.highPassGroup, &QGroupBox::toggled, this, &Self::OnHighPassGroup);
  connect(ui.stopbandGroup, &QGroupBox::toggled, this, &Self::OnStopbandGroup);
  connect(ui.passBandGroup, &QGroupBox::toggled, this, &Self::OnPassbandGroup);
  connect(ui.lowPassConfigureButton, &QPushButton::clicked, this, &Self::OnLowPassConfigure);
  connect(ui.highPassConfigureButton, &QPushButton::clicked, this, &Self::OnHighPassConfigure);
  connect(ui.stopbandConfigureButton, &QPushButton::clicked, this, &Self::OnStopbandConfigure);
  connect(ui.passBandConfigureButton, &QPushButton::clicked, this, &Self::OnPassbandConfigure);
  connect(ui.buttonCancel, &QPushButton::clicked, this, &Self::reject);
  connect(ui.buttonOk, &QPushButton::clicked, this, &Self::accept);

  // kind is more than a label: configuredFlag looks the design up by it, and updateFilterLabels
  // builds the study definition key from it, so a changed spelling loses both.
  lowPass.kind = QStringLiteral("LowPass");
  lowPass.DefFreq = {40, 50};
  lowPass.DefRip = {3, 45};
  highPass.kind = QStringLiteral("HighPass");
  // The pair falls, 1 then 0.5, where the low-pass pair rises from 40 to 50: the pass edge comes
  // first in both.
  highPass.DefFreq = {1, 0.5};
  highPass.DefRip = {3, 45};
  stopBand.kind = QStringLiteral("StopBand");
  stopBand.DefFreq = {48, 49, 51, 52};
  stopBand.DefRip = {3, 45};
  // The ERP/ERF band-pass defaults of a new study.
  passBand.kind = QStringLiteral("PassBand");
  passBand.DefFreq = {0.05, 0.1, 45, 47};
  passBand.DefRip = {3, 25};
  // Only the band pass gets Order and Type here, as updateFilterLabels loads the other three kinds
  // from the study definition but not this one.
  passBand.Order = 250;
  passBand.Type = QStringLiteral("hamming (FIR)");
}

QVornaFiltDialog::~QVornaFiltDialog() = default;

int QVornaFiltDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

int QVornaFiltDialog::configureAndExec(int type) {
  // Set before anything is filled, since the labels and every slot read analysisType and
  // sampleRate from the members.
  analysisType = type;
  // The rate comes first: the designs kept from an earlier run are checked against it.
  if (!firstTraceSampleRate(links.doc, &sampleRate)) {
    // The thread still gets an answer when there is no rate: an empty list with the cancelled
    // mark, the same as reject gives.
    if (links.analysisThread)
      links.analysisThread->setFilterDesigns({}, true);
    return QDialog::Rejected;
  }
  // One form serves both analyses; its title names the one being configured.
  setWindowTitle(analysisType == QVorna::ECG ? tr("ECG filter") : tr("ERP/ERF filter"));
  updateFilterLabels();
  return exec();
}

void QVornaFiltDialog::updateFilterLabels() {
  QString section;
  // The type selects the prefix of the study definition keys. For a type other than these two
  // nothing is dropped, loaded or relabelled.
  if (analysisType == QVorna::ECG)
    section = QStringLiteral("ECG");
  else if (analysisType == QVorna::ERPERF)
    section = QStringLiteral("ERPERF");
  else
    return;
  // passBand must stay last: the loading loop below stops after the first three entries.
  const struct {
    FilterKindState* state;
    const FilterKindWidgets* widgets;
  } kinds[] = {{&stopBand, &stopBandWidgets},
               {&lowPass, &lowPassWidgets},
               {&highPass, &highPassWidgets},
               {&passBand, &passBandWidgets}};
  // All four kinds are checked, the band pass too, and before loading, so that no design for
  // another rate or analysis is left when the stored settings come in.
  for (const auto& k : kinds)
    dropForeignDesign(*configDialog, *k.state, *k.widgets, sampleRate, analysisType);
  // The band pass keeps its own settings and designs; its labels show them (a design taken over
  // has labelled them already).
  if (!configuredFlag(*configDialog, passBand.kind))
    showKindSettings(passBand, passBandWidgets);
  if (!links.doc)
    return;
  // The key joins three parts: for ECG and the low pass it is "ECG_FilterLowPass".
  const QVornaData::QVornaDef& def = links.doc->studyDefinition;
  // The band pass is not loaded: it keeps its own defaults and designs.
  for (int i = 0; i < 3; ++i)
    loadKind(def, section, section + QStringLiteral("_Filter") + kinds[i].state->kind,
             *configDialog, *kinds[i].state, *kinds[i].widgets, sampleRate, analysisType);
}

QList<QVornaFilterSet> QVornaFiltDialog::selectedFilters() const {
  QList<QVornaFilterSet> designs;
  // This order is the order of the list the thread receives; it differs from the one in
  // updateFilterLabels.
  const struct {
    const FilterKindState* state;
    const QGroupBox* group;
  } kinds[] = {{&lowPass, ui.lowPassGroup},
               {&highPass, ui.highPassGroup},
               {&stopBand, ui.stopbandGroup},
               {&passBand, ui.passBandGroup}};
  // Both conditions count: a checked group without a design adds nothing, and a design whose group
  // is unchecked is kept but left out.
  for (const auto& k : kinds)
    if (k.group->isChecked() && configuredFlag(*configDialog, k.state->kind))
      designs.append(k.state->filterSet());
  return designs;
}

// With no group checked this hands over an empty list marked false, which the thread can tell from
// the empty list marked true of a Cancel.
void QVornaFiltDialog::accept() {
  if (links.analysisThread)
    links.analysisThread->setFilterDesigns(selectedFilters(), false);
  QDialog::accept();
}

// Escape and the window's close button end here as well, so the thread is answered on those ways
// out too.
void QVornaFiltDialog::reject() {
  if (links.analysisThread)
    links.analysisThread->setFilterDesigns({}, true);
  QDialog::reject();
}

void QVornaFiltDialog::OnLowPassGroup(bool on) {
  kindGroupToggled(on, *configDialog, lowPass, lowPassWidgets, sampleRate, analysisType);
}
void QVornaFiltDialog::OnHighPassGroup(bool on) {
  kindGroupToggled(on, *configDialog, highPass, highPassWidgets, sampleRate, analysisType);
}
void QVornaFiltDialog::OnStopbandGroup(bool on) {
  kindGroupToggled(on, *configDialog, stopBand, stopBandWidgets, sampleRate, analysisType);
}
void QVornaFiltDialog::OnPassbandGroup(bool on) {
  kindGroupToggled(on, *configDialog, passBand, passBandWidgets, sampleRate, analysisType);
}
void QVornaFiltDialog::OnLowPassConfigure() {
  configureKind(*configDialog, lowPass, lowPassWidgets, sampleRate, analysisType);
}
void QVornaFiltDialog::OnHighPassConfigure() {
  configureKind(*configDialog, highPass, highPassWidgets, sampleRate, analysisType);
}
void QVornaFiltDialog::OnStopbandConfigure() {
  configureKind(*configDialog, stopBand, stopBandWidgets, sampleRate, analysisType);
}
void QVornaFiltDialog::OnPassbandConfigure() {
  configureKind(*configDialog, passBand, passBandWidgets, sampleRate, analysisType);
}

} // namespace QVornaDialogs

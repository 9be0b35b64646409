// The main window's signal-slot connections: window and tool-bar menus, recent files, data
// formats, options dialogs, analysis types, desktop layouts and axes arrangements.
#include "mainwindow/desktoplayouts.h"
#include "mainwindow/qvornamain.h"

#include <QtWidgets/QDockWidget>

namespace QVornaMainWindow {

void QVornaMain::createConnections() {
  connectWindowMenus();
  createRecentFileActions();
  connect(actionExit, &QAction::triggered, this, &QVornaMain::OnExit);
  connectDataFormatActions();
  connectDialogActions();
  const std::pair<QAction*, QAction*> analysisActions[] = {
      {actionAnalysisTypeECG, actionAnalysisTypeECGDropDown},
      {actionAnalysisTypeEDA, actionAnalysisTypeEDADropDown},
      {actionAnalysisTypeStartle, actionAnalysisTypeStartleDropDown},
      {actionAnalysisTypeEMG, actionAnalysisTypeEMGDropDown},
      {actionAnalysisTypeMARKER, actionAnalysisTypeMARKERDropDown},
      {actionAnalysisTypeERPERF, actionAnalysisTypeERPERFDropDown},
      {actionAnalysisTypeICG, actionAnalysisTypeICGDropDown},
      {actionAnalysisTypeRESP, actionAnalysisTypeRESPDropDown},
      {actionAnalysisTypeRESPCALIB, actionAnalysisTypeRESPCALIBDropDown},
      {actionAnalysisTypePULSE, actionAnalysisTypePULSEDropDown},
      {actionAnalysisTypeBP, actionAnalysisTypeBPDropDown},
      {actionAnalysisTypeCO2, actionAnalysisTypeCO2DropDown},
      {actionAnalysisTypeACCEL, actionAnalysisTypeACCELDropDown},
      {actionAnalysisTypeSPECTRAL, actionAnalysisTypeSPECTRALDropDown},
      {actionAnalysisTypeCROSSSPECTRAL, actionAnalysisTypeCROSSSPECTRALDropDown},
      {actionAnalysisTypeWAVELET, actionAnalysisTypeWAVELETDropDown},
      {actionAnalysisTypeVIEWRAW, actionAnalysisTypeVIEWRAWDropDown},
      {actionAnalysisTypeVIEWEPOCH, actionAnalysisTypeVIEWEPOCHDropDown},
      {actionAnalysisTypeVIEWAVERAGE, actionAnalysisTypeVIEWAVERAGEDropDown},
      {actionAnalysisTypeVIEWSQL, actionAnalysisTypeVIEWSQLDropDown},
      {actionAnalysisTypeVIEWWAVELET, actionAnalysisTypeVIEWWAVELETDropDown}};
  for (int analysis = 0; analysis < static_cast<int>(std::size(analysisActions)); ++analysis) {
    const auto run = [this, analysis] { runAnalysisTypeSlot(analysis); };
    connect(analysisActions[analysis].first, &QAction::triggered, this, run);
    connect(analysisActions[analysis].second, &QAction::triggered, this, run);
  }
  for (const DesktopLayout& layout : desktopLayoutTable()) {
    const int mode = layout.mode;
    connect(this->*layout.action, &QAction::triggered, this, [this, mode] { switchGuiMode(mode); });
  }
  connect(actionAxesArrVertical, &QAction::triggered, this,
          &QVornaMain::OnFormatActionAxesArrVertical);
  connect(actionAxesArrProjected, &QAction::triggered, this,
          &QVornaMain::OnFormatActionAxesArrProjected);
  connect(actionTextEditor, &QAction::triggered, this, &QVornaMain::toolTextEditor);
  for (const auto& [dock, spec] : dockPlaceholderSpecs.asKeyValueRange())
    connect(dock, &QDockWidget::dockLocationChanged, this,
            &QVornaMain::OnDockWidgetLocationChanged);
  connect(actionOpenDataFile, &QAction::triggered, this, &QVornaMain::OnOpenDataFile);
  connect(actionNewVorna, &QAction::triggered, this, [this](bool checked) { NewVorna(checked); });
}

} // namespace QVornaMainWindow

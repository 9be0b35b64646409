// The file toolbar's controls: data-format and analysis-type drop-down buttons, the resizable
// study-folder box with its validity indicator, the open, print and snapshot buttons.
#include "mainwindow/qvornamain.h"
#include "shell/pictograms.h"
#include "widgets/qvornaheightbinder.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidgetAction>

#include <algorithm>
#include <cmath>

namespace QVornaMainWindow {

// The anchor actions actionBrowseStudyFolder and actionResumeAnalysis must already be on the
// toolbar, because Qt appends a widget whose anchor it cannot find. Insertions before the browse
// action give, left to right: data format, analysis type, folder box, indicator.
void QVornaMain::createFileToolBar() {
  dataFormatToolButton = new QToolButton(fileToolBar);
  analysisTypeToolButton = new QToolButton(fileToolBar);
  openDataFileButton = new QToolButton(fileToolBar);
  // In this mode the arrow part opens the menu while the main part triggers the default action, if
  // one is set.
  for (QToolButton* button :
       {dataFormatToolButton.data(), analysisTypeToolButton.data(), openDataFileButton.data()})
    button->setPopupMode(QToolButton::MenuButtonPopup);

  dataFormatMenu = new QMenu(dataFormatToolButton);
  dataFormatMenu->addActions(
      {actiOnDataFormatEGIDropDown, actiOnDataFormatACQDropDown, actiOnDataFormatVIVDropDown,
       actiOnDataFormatBDFDropDown, actiOnDataFormatCNTDropDown, actiOnDataFormatDRIMSDropDown,
       actiOnDataFormatTXTDropDown, actiOnDataFormatVPDDropDown, actionDataFormatGTECDropDown});
  // setMenu does not take ownership; the menu lives as long as the button because it was created
  // as the button's child. The other menus here follow the same pattern.
  dataFormatToolButton->setMenu(dataFormatMenu);
  // Until a format is chosen the button shows the format menu's picture.
  dataFormatToolButton->setIcon(menuToolsDataformat->icon());
  dataFormatToolButton->setToolTip(tr("Data format"));
  fileToolBar->insertWidget(actionBrowseStudyFolder, dataFormatToolButton);

  analysisTypeMenu = new QMenu(analysisTypeToolButton);
  analysisTypeMenu->addActions({actionAnalysisTypeECGDropDown,
                                actionAnalysisTypeEDADropDown,
                                actionAnalysisTypeStartleDropDown,
                                actionAnalysisTypeEMGDropDown,
                                actionAnalysisTypeMARKERDropDown,
                                actionAnalysisTypeERPERFDropDown,
                                actionAnalysisTypeICGDropDown,
                                actionAnalysisTypeRESPDropDown,
                                actionAnalysisTypeRESPCALIBDropDown,
                                actionAnalysisTypePULSEDropDown,
                                actionAnalysisTypeBPDropDown,
                                actionAnalysisTypeCO2DropDown,
                                actionAnalysisTypeACCELDropDown,
                                actionAnalysisTypeSPECTRALDropDown,
                                actionAnalysisTypeCROSSSPECTRALDropDown,
                                actionAnalysisTypeWAVELETDropDown,
                                actionAnalysisTypeVIEWRAWDropDown,
                                actionAnalysisTypeVIEWEPOCHDropDown,
                                actionAnalysisTypeVIEWAVERAGEDropDown,
                                actionAnalysisTypeVIEWSQLDropDown,
                                actionAnalysisTypeVIEWWAVELETDropDown});
  analysisTypeToolButton->setMenu(analysisTypeMenu);
  analysisTypeToolButton->setIcon(menuToolsMethod->icon());
  analysisTypeToolButton->setToolTip(tr("Analysis type"));
  fileToolBar->insertWidget(actionBrowseStudyFolder, analysisTypeToolButton);

  // Combo and grip share one container, so the toolbar lays them out as a single item and the drag
  // code can map both positions through the same parent.
  studyFolderComboContainer = new QWidget(fileToolBar);
  auto* layout = new QHBoxLayout(studyFolderComboContainer);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  studyFolderComboContainer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  studyFolderCombo = new QComboBox(studyFolderComboContainer);
  studyFolderCombo->setEditable(true);
  // These limits hold until the first drag: resizeStudyFolderCombo then replaces both with one
  // exact width.
  studyFolderCombo->setMinimumWidth(200);
  studyFolderCombo->setMaximumWidth(230);
  studyFolderCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  studyFolderComboGrip = new QToolButton(studyFolderComboContainer);
  studyFolderComboGrip->setAutoRaise(true);
  studyFolderComboGrip->setToolTip(tr("Drag to resize study folder box!"));
  studyFolderComboGrip->setIcon(QVornaIcons::icon(QStringLiteral("ResizeIndicator.png")));
  studyFolderComboGrip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  studyFolderComboGrip->setFixedWidth(15);
  studyFolderComboGrip->setStyleSheet(
      QStringLiteral("QToolButton { margin:0; padding:0; border:0; }"));
  layout->addWidget(studyFolderCombo);
  layout->addWidget(studyFolderComboGrip);
  new QVornaWidgets::QVornaHeightBinder(studyFolderCombo, studyFolderComboGrip,
                                        studyFolderComboContainer);
  auto* comboAction = new QWidgetAction(fileToolBar);
  comboAction->setDefaultWidget(studyFolderComboContainer);
  fileToolBar->insertAction(actionBrowseStudyFolder, comboAction);

  validStudyFolderIndicator = new QLabel(fileToolBar);
  validStudyFolderIndicator->setScaledContents(true);
  // The size must be fixed before the pixmap is fetched, since the picture is requested at the
  // label's current size, here 25 by 20.
  validStudyFolderIndicator->setFixedSize(25, 20);
  // No study is chosen until the settings or the user give one.
  validStudyFolderIndicator->setPixmap(
      QVornaIcons::pixmap(QStringLiteral("Warning.greyed.png"), validStudyFolderIndicator->size()));
  validStudyFolderIndicator->setToolTip(tr("Selected study folder is invalid!"));
  fileToolBar->insertWidget(actionBrowseStudyFolder, validStudyFolderIndicator);

  // The grip's events now pass through this window's eventFilter before the button gets them.
  studyFolderComboGrip->installEventFilter(this);

  // With no menu set, the button offers its own added actions in the drop-down. A click on the
  // main part triggers actionOpenDataFile, which showStudyFolderValidity enables or disables with
  // the study folder.
  openDataFileButton->addAction(actionOpenDataFile);
  openDataFileButton->addAction(actionRunBatchProcessing);
  openDataFileButton->setDefaultAction(actionOpenDataFile);
  fileToolBar->insertWidget(actionResumeAnalysis, openDataFileButton);

  printMenuButton = new QToolButton(fileToolBar);
  printMenuButton->setPopupMode(QToolButton::MenuButtonPopup);
  printMenu = new QMenu(printMenuButton);
  printMenu->addActions(
      {actionPrintCurves, actionPrintZoomedCurve, actionPrint3d, actionPrint3dView});
  printMenuButton->setMenu(printMenu);
  snapshotMenuButton = new QToolButton(fileToolBar);
  snapshotMenuButton->setPopupMode(QToolButton::MenuButtonPopup);
  snapshotMenu = new QMenu(snapshotMenuButton);
  snapshotMenu->addActions(
      {actionSnapshotCurves, actionSnapshotZoomedCurve, actionSnapshot3d, actionSnapshot3dview});
  snapshotMenuButton->setMenu(snapshotMenu);
  fileToolBar->addWidget(printMenuButton);
  fileToolBar->addWidget(snapshotMenuButton);

  // Object names differ from the member names, so lookups by name and style sheet selectors need
  // StudyFolderPathCombo, not studyFolderCombo. A changed name breaks such uses without a compile
  // error.
  dataFormatToolButton->setObjectName(QStringLiteral("DataFormatToolButton"));
  analysisTypeToolButton->setObjectName(QStringLiteral("AnalysisTypeToolButton"));
  studyFolderComboContainer->setObjectName(QStringLiteral("StudyFolderPathComboContainer"));
  studyFolderCombo->setObjectName(QStringLiteral("StudyFolderPathCombo"));
  studyFolderComboGrip->setObjectName(QStringLiteral("StudyFolderPathComboGrip"));
  validStudyFolderIndicator->setObjectName(QStringLiteral("ValidStudyFolderIndicator"));
  openDataFileButton->setObjectName(QStringLiteral("OpenDataFileButton"));
  printMenuButton->setObjectName(QStringLiteral("PrintMenuButton"));
  snapshotMenuButton->setObjectName(QStringLiteral("SnapshotMenuButton"));
}

// Records where inside the grip the mouse went down, in global coordinates. With the grip's left
// edge at 500 and the cursor at 506 the offset is 6, which keeps the grip from jumping under the
// cursor on the first move.
void QVornaMain::OnPressedResizeStudyFolderComboIndicator() {
  if (!studyFolderComboGrip || !studyFolderComboContainer)
    return;
  studyFolderComboDragStart = QCursor::pos();
  const int gripLeft = studyFolderComboContainer->mapToGlobal(studyFolderComboGrip->pos()).x();
  studyFolderComboDragOffset = studyFolderComboDragStart.x() - gripLeft;
  studyFolderComboDragging = true;
}

// Ends the drag only by clearing the flag; the last width stays in force.
void QVornaMain::OnReleasedResizeStudyFolderComboIndicator() { studyFolderComboDragging = false; }

// Sets the combo width so that the grip stays under the cursor. It does not test
// studyFolderComboDragging, so each call with both widgets present resizes the box, and event must
// not be null.
void QVornaMain::resizeStudyFolderCombo(QMouseEvent* event) {
  if (!studyFolderCombo || !studyFolderComboContainer)
    return;
  const int x = static_cast<int>(std::lround(event->globalPosition().x()));
  const int comboLeft = studyFolderComboContainer->mapToGlobal(studyFolderCombo->pos()).x();
  // With the combo at 300, the offset 6 and the mouse at 556 the width is 250, which puts the grip
  // at 550, again 6 left of the cursor. A mouse left of the combo, say at 250, gives -56, which is
  // raised to 0.
  const int width = std::max(0, x - comboLeft - studyFolderComboDragOffset);
  // Equal minimum and maximum pin the width, so the layout cannot stretch or shrink the box
  // afterwards.
  studyFolderCombo->setMinimumWidth(width);
  studyFolderCombo->setMaximumWidth(width);
}

} // namespace QVornaMainWindow

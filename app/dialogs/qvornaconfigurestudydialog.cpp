// The study configuration dialog as the main window creates it: the form, the item data its
// choices store, the sections the program does not analyse, and the wiring of its controls.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "dialogs/deletecoefficientslook.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/ocularalgorithmchoice.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/studyedarate.h"
#include "dialogs/studyepochwindow.h"
#include "dialogs/studyheldnumbers.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "shell/dialogfont.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtGui/QPen>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <vector>

namespace QVornaDialogs {

namespace {

// The value each choice stands for, whatever its item text says.
struct StudyComboData {
  QComboBox* Ui::QVornaOptions::*combo;
  const char* first;
  const char* second;
};
constexpr StudyComboData kStudyComboData[] = {
    {&Ui::QVornaOptions::EDA_DecompositionMethodCombo, "Continuous", "Discrete"},
    {&Ui::QVornaOptions::MARKERAnalysisModeCombo, "standard", "modify"},
    {&Ui::QVornaOptions::MARKERAnalysisTypeCombo, "standard", "parametric"},
    {&Ui::QVornaOptions::STARTLEStopbandCenterCombo, "50", "60"},
    {&Ui::QVornaOptions::STARTLENormalizationTypeCombo, "z-value", "T-Score"},
    {&Ui::QVornaOptions::RESULTS_StorageTypeCombo, "MATLAB", "DATABASE"},
};

// Sections of analyses the program does not run: shown, but neither selectable nor current.
constexpr int kUnavailableSectionRows[] = {3, 6, 7, 8, 9, 10, 11, 12, 14};

// Sections whose pages hold only their header: one line under it says there is nothing to set,
// rather than an empty frame that looks unfinished.
void sayNoSettings(QWidget* page) {
  auto* grid = page ? qobject_cast<QGridLayout*>(page->layout()) : nullptr;
  if (!grid)
    return;
  // The header takes rows 0 and 1; the spacer below it moves down a row.
  std::vector<QLayoutItem*> spacers;
  for (int i = grid->count() - 1; i >= 0; --i) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(i, &row, &column, &rows, &columns);
    if (row >= 2 && grid->itemAt(i)->spacerItem())
      spacers.push_back(grid->takeAt(i));
  }
  auto* line = new QLabel(
      QCoreApplication::translate("QVornaConfigureStudyDialog", "This section has no settings."),
      page);
  line->setObjectName(page->objectName() + QStringLiteral("NoSettingsLabel"));
  line->setWordWrap(true);
  grid->addWidget(line, 2, 0, 1, grid->columnCount());
  for (QLayoutItem* spacer : spacers)
    grid->addItem(spacer, 3, 0, 1, grid->columnCount());
  grid->setRowStretch(3, 1);
}

QIcon studySwatch(const QColor& colour) {
  QPixmap swatch(16, 16);
  swatch.fill(colour);
  return QIcon(swatch);
}

} // namespace

QVornaConfigureStudyDialog::QVornaConfigureStudyDialog(QVornaMainWindow::QVornaMain* window,
                                                       Qt::WindowFlags flags)
    : QDialog(window, flags), mainWindow(window) {
  setObjectName(QStringLiteral("QVornaConfigureStudyDialog"));
  QVornaForms::setUp(*this, this);
  // The form closes the window as OK is clicked, before OnOK has checked anything: a refusal
  // would then come over a vanished dialog. OnOK closes it once nothing is refused.
  disconnect(buttonOk, &QAbstractButton::clicked, this, &QWidget::close);
  // The extension page's controls keep serving as value stores; list row i shows page i.
  stackedWidget->removeWidget(startleExtPage);
  markDesignedFields();
  for (const StudyComboData& stored : kStudyComboData) {
    QComboBox* combo = this->*stored.combo;
    combo->setItemData(0, QString::fromLatin1(stored.first));
    combo->setItemData(1, QString::fromLatin1(stored.second));
  }
  applyDialogFont(this, children());
  // The section names show whole in the dialog's font: the list is as wide as its widest name.
  {
    // With room for the scroll bar that a small screen shows beside them.
    const int names = analysisList->sizeHintForColumn(0) + 2 * analysisList->frameWidth() + 4 +
                      analysisList->verticalScrollBar()->sizeHint().width();
    const int width = std::max(analysisList->minimumWidth(), names);
    analysisList->setMinimumWidth(width);
    analysisList->setMaximumWidth(width);
  }
  // Their controls (the hidden filter descriptions among them) stay as value stores.
  ERPERFTabWidget->removeTab(ERPERFTabWidget->indexOf(invisibleTab));
  EDATabWiget->removeTab(EDATabWiget->indexOf(edaInvisibleTab));
  ECGTabWidget->removeTab(ECGTabWidget->indexOf(ecgMiscTab));
  SPECTRALTabWidget->removeTab(SPECTRALTabWidget->indexOf(tab_5));
  // The EDA low pass's summary reads as the filter's state: grey only while its group is off
  // (the group's check greys its children), not for good as the form has it.
  for (QLabel* summary : {EDA_LowPassType, EDA_LowPassOrder, EDA_LowPassAutoOrder, EDA_LowPassFPass,
                          EDA_LowPassFStop, EDA_LowPassRPass, EDA_LowPassRStop})
    summary->setEnabled(true);
  filterDialog = new QVornaFiltConfigDialog(this);
  filterDialog->hide();
  showStudyEpochWindow(*this);
  showStudyEdaRate(*this);
  showStudyHeldNumbers(*this);
  editTextConfigButton->setDefaultAction(actionTextEditConfig);
  // The ERP/ERF page offers what the correction runs, as the ocular dialog does.
  offerRegressionOnly(*ERPERF_eyeCorrAlgorithmCombo, *label_220);
  offerComputedCoefficientsOnly(*ERPERF_useCalibFromDatabase);
  for (int row : kUnavailableSectionRows)
    if (QListWidgetItem* item = analysisList->item(row))
      item->setFlags(Qt::NoItemFlags);
  // Its buttons (here and in the mapper) show this picture and name.
  showAsDeleteCoefficients(*actionDeleteCoefficients);

  using D = QVornaConfigureStudyDialog;
#define VORNA_STUDY_CONNECT(sender, SenderClass, signal, slot)                                     \
  safeConnect(sender, &SenderClass::signal, this, &D::slot);
#define VORNA_STUDY_CONNECT_WINDOW(action, signal, slot)                                           \
  safeConnect(mainWindow ? mainWindow->action : nullptr, &QAction::signal, this, &D::slot);
#define VORNA_STUDY_CONNECT_WINDOW_TO_WINDOW(action, signal, slot)                                 \
  safeConnect(mainWindow ? mainWindow->action : nullptr, &QAction::signal, mainWindow,             \
              &QVornaMainWindow::QVornaMain::slot);
#include "dialogs/studydialogconnections.inc"
#undef VORNA_STUDY_CONNECT
#undef VORNA_STUDY_CONNECT_WINDOW
#undef VORNA_STUDY_CONNECT_WINDOW_TO_WINDOW

  lineWidthMenu = new QMenu(this);
  lineWidthMenu->addActions({actionLineWidth1, actionLineWidth2, actionLineWidth3, actionLineWidth4,
                             actionLineWidth5, actionLineWidth6, actionLineWidth7});
  lineStyleMenu = new QMenu(this);
  lineStyleMenu->addActions(
      {actionLineStyle1, actionLineStyle2, actionLineStyle3, actionLineStyle4, actionLineStyle5});
  colorByAmp = float(colorbyampEdit->value());
  cutRealBot = float(cutrealbotSpin->value());
  cutRealBotXRot = cutrealbotXRotSpin->value();
  pColorCoverRange = float(pcolorCoverRangeSpin->value());
  nColors = ncolorEdit->value();
  for (QWidget* headerOnly : {waveletOptions, viewrawOptions, viewepochOptions, viewsqlOptions,
                              viewwaveletOptions, optionalchannelsOptions})
    sayNoSettings(headerOnly);
  withdrawUnusedSettings();
  // A caption the form sizes narrower than its words (in other fonts than the form's: a largest
  // width, or a least one its column keeps it at) shows them whole.
  for (QLabel* caption : findChildren<QLabel*>()) {
    const int words = caption->sizeHint().width();
    if (caption->wordWrap() || caption->text().isEmpty())
      continue;
    if (caption->maximumWidth() < words)
      caption->setMaximumWidth(words);
    if (caption->minimumWidth() > 0 && caption->minimumWidth() < words)
      caption->setMinimumWidth(words);
  }
  // The tallest pages (the ERP/ERF tabs, the average view's) are taller than a small screen.
  scrollWhereTaller(*stackedWidget);
  widenForTabRows();
  // Its form file is as tall as a large screen, whatever page shows.
  openAtFormsHeight(*this);
}

// Wide enough that every page's row of tabs shows whole (the ERP/ERF page's is the longest),
// within the screen.
void QVornaConfigureStudyDialog::widenForTabRows() {
  // Before the first show nothing is laid out: the dialog's width against the section list, the
  // widest row of tabs and the page's frames and margins beside them.
  int widest = 0;
  for (const QTabWidget* tabs : stackedWidget->findChildren<QTabWidget*>())
    widest = std::max(widest, tabs->tabBar()->sizeHint().width());
  const int needed = analysisList->maximumWidth() + widest + 80;
  if (needed <= width())
    return;
  int room = needed;
  if (const QScreen* where = screen())
    room = std::min(room, where->availableGeometry().width());
  resize(std::max(width(), room), height());
}

// The menus, the filter dialog and the form's widgets are children and go with the dialog.
QVornaConfigureStudyDialog::~QVornaConfigureStudyDialog() = default;

void QVornaConfigureStudyDialog::setApplyEnabled(bool on) { buttonApply->setEnabled(on); }

void QVornaConfigureStudyDialog::VIEWAVERAGEupdateColorButtonFields() {
  const QVornaDockWidgets::QVornaNavigator* navigator = links.navigator.data();
  if (!navigator)
    return;
  const auto colourOf = [](const auto& held) { return held ? QColor(*held) : QColor(); };
  const auto penColour = [](const std::unique_ptr<QPen>& pen) {
    return pen ? pen->color() : QColor();
  };
  const std::pair<QToolButton*, QColor> swatches[] = {
      {axesBaselineColorButton, colourOf(navigator->AxesBaselineColor)},
      {axesAxesLineColorButton, penColour(navigator->AxesAxesPen)},
      {axesBackGroundColorButton, colourOf(navigator->AxesBackGroundColor)},
      {axesTitleFontColorButton, colourOf(navigator->AxesTitleFontColor)},
      {axesTickCaptionFontColorButton, colourOf(navigator->AxesTickCaptionFontColor)},
      {axesTickColorButton, penColour(navigator->AxesTickPen)},
      {axesTriggerLinerColorButton, penColour(navigator->AxesTriggerPen)},
      {axesFrameLinerColorButton, penColour(navigator->AxesFramePen)},
  };
  for (const auto& [button, colour] : swatches)
    if (colour.isValid())
      button->setIcon(studySwatch(colour));
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesWidthSpin(int value) {
  if (!mainWindow || !mainWindow->eegView)
    return;
  mainWindow->eegView->panelWidth = 10 * value;
  mainWindow->eegView->refreshPixmap();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesHeightSpin(int value) {
  if (!mainWindow || !mainWindow->eegView)
    return;
  mainWindow->eegView->panelHeight = 10 * value;
  mainWindow->eegView->refreshPixmap();
}

} // namespace QVornaDialogs

// How a visit of the study configuration dialog ends and what it remembers between visits: OK,
// Apply and Cancel, the window's geometry with the section and tabs last looked at, restoring the
// defaults, the ERP/ERF sensor net and the frame's small operations.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "data/sensorconfigfiles.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/studyedarate.h"
#include "dialogs/studyepochwindow.h"
#include "dialogs/studyfilterblocks.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "study/credentialstore.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

namespace QVornaDialogs {

namespace {

const QString kLifeCycleGeometryKey = QStringLiteral("ConfigureStudyDialogGeometry");
const QString kLifeCycleSectionKey = QStringLiteral("ActiveSection");

// Two spellings of one study file name the same file.
bool lifeCycleSameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty())
    return false;
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
         QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

void lifeCyclePopup(QMenu* menu, QWidget* button, QAction* first) {
  if (!menu || !button)
    return;
  const QWidget* parent = button->parentWidget();
  QPoint at = parent ? parent->mapToGlobal(button->pos()) : button->mapToGlobal(QPoint());
  at.rx() += button->width();
  menu->popup(at, first);
}

} // namespace

bool QVornaConfigureStudyDialog::documentHoldsFilledStudy() const {
  return links.doc &&
         lifeCycleSameFile(workingDefinition.filePath, links.doc->studyDefinition.filePath);
}

void QVornaConfigureStudyDialog::warnStudyFileUnwritable(const QString& path, const QString& why) {
  QString text = tr("The study definition file could not be written:\n\n%1")
                     .arg(QDir::toNativeSeparators(path));
  if (!why.isEmpty())
    text += QStringLiteral("\n\n") + why;
  QVornaUi::showMessage(this, QMessageBox::Warning, QVornaUi::kBoxTitle, text);
}

bool QVornaConfigureStudyDialog::applyAndStore() {
  // Shown unfilled, the dialog belongs to no study: there is nothing to apply to.
  if (workingDefinition.filePath.isEmpty())
    return true;
  QString why;
  if (!applyToDefinition(&why)) {
    warnStudyFileUnwritable(workingDefinition.filePath, why);
    return false;
  }
  // A password the credential store could not take is gone with the session: said once, on
  // screen, so that a later session's failed connection comes as no surprise.
  if (QVornaData::SessionSecrets::takeSessionOnlyNotice())
    QVornaUi::showMessage(
        this, QMessageBox::Information, QVornaUi::kBoxTitle,
        tr("The results-database password is kept for this session only: the desktop's "
           "credential store (Secret Service) cannot be reached, and the password never goes "
           "into the study file.\n\nIn a later session, or in another instance of the program, "
           "enter it again under Settings > Configure study > RESULTS (SQL password)."));
  // The dialog is modeless: the main window may hold another study by now, whose values these
  // are not.
  if (documentHoldsFilledStudy())
    links.doc->studyDefinition = workingDefinition;
  return true;
}

void QVornaConfigureStudyDialog::OnOK() {
  // The window closes only once nothing is refused (the constructor took the form's own closing
  // off the button): a refusal or an unwritten file keeps it in view, with the changes still
  // pending.
  if (!ocularPageAcceptable())
    return;
  if (!workingDefinition.filePath.isEmpty() && !studyEpochWindowsAcceptable(*this))
    return;
  if (!workingDefinition.filePath.isEmpty() && !studyEdaRateAcceptable(*this))
    return;
  if (!applyAndStore())
    return;
  close();
  accept();
  setApplyEnabled(false);
}

void QVornaConfigureStudyDialog::refuse(QWidget* control, const QString& reasons) {
  if (control) {
    // Outermost last: each tab widget between the control and the dialog shows the tab holding
    // it, and the section list the section (list row i shows page i). Other page stacks follow
    // a choice on their page and are left as they are.
    for (QWidget* child = control; child && child != this; child = child->parentWidget()) {
      auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
      if (!stack || stack->indexOf(child) < 0)
        continue;
      if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
        tabs->setCurrentWidget(child);
      else if (stack == stackedWidget)
        analysisList->setCurrentRow(stack->indexOf(child));
    }
    // A tall page scrolls: every scroll area around the control brings it into view.
    for (QWidget* holder = control->parentWidget(); holder && holder != this;
         holder = holder->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(holder))
        scroll->ensureWidgetVisible(control);
  }
  QVornaUi::showMessage(this, QMessageBox::Warning, QVornaUi::kBoxTitle, reasons, QMessageBox::Ok);
  if (control)
    control->setFocus(Qt::OtherFocusReason);
}

bool QVornaConfigureStudyDialog::userCanChange(const QWidget* control) const {
  // Not isEnabledTo: a group box unticked greys its contents without marking them so.
  return control && control->isEnabled();
}

void QVornaConfigureStudyDialog::OnApply() {
  if (!workingDefinition.filePath.isEmpty() && !studyEpochWindowsAcceptable(*this))
    return;
  if (!workingDefinition.filePath.isEmpty() && !studyEdaRateAcceptable(*this))
    return;
  if (applyAndStore())
    setApplyEnabled(false);
}

void QVornaConfigureStudyDialog::OnCancel() { reject(); }

void QVornaConfigureStudyDialog::closeEvent(QCloseEvent* event) {
  QSettings store = dialogMemoryStore();
  store.setValue(kLifeCycleGeometryKey, saveGeometry());
  store.setValue(kLifeCycleSectionKey, analysisList->currentRow());
  store.setValue(QStringLiteral("ECG_ActiveSection"), ECGTabWidget->currentIndex());
  store.setValue(QStringLiteral("EDA_ActiveSection"), EDATabWiget->currentIndex());
  store.setValue(QStringLiteral("MARKER_ActiveSection"), markerTabWidget->currentIndex());
  store.setValue(QStringLiteral("ERPERF_ActiveSection"), ERPERFTabWidget->currentIndex());
  store.setValue(QStringLiteral("SPECTRAL_ActiveSection"), SPECTRALTabWidget->currentIndex());
  store.setValue(QStringLiteral("VIEWAVERAGE_ActiveSection"),
                 viewAverageOptionsStackedWidget->currentIndex());
  store.sync();
  // Closing neither accepts nor rejects: the result stays what it was.
  event->accept();
}

int QVornaConfigureStudyDialog::exec() {
  {
    const QSettings store = dialogMemoryStore();
    const QByteArray geometry = store.value(kLifeCycleGeometryKey).toByteArray();
    if (!geometry.isEmpty())
      restoreGeometry(geometry);
    analysisList->setCurrentRow(store.value(kLifeCycleSectionKey, 0).toInt());
  }
  const int result = QDialog::exec();
  QSettings store = dialogMemoryStore();
  store.setValue(kLifeCycleGeometryKey, saveGeometry());
  store.setValue(kLifeCycleSectionKey, analysisList->currentRow());
  store.sync();
  return result;
}

void QVornaConfigureStudyDialog::OnRestoreDefaultValues() {
  const QMessageBox::StandardButton answer = QVornaUi::showMessage(
      this, QMessageBox::Question, QVornaUi::kBoxTitle,
      tr("All settings will be reset to default values.\nDo you really wish to continue?"),
      QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  if (answer == QMessageBox::Ok) {
    if (workingDefinition.filePath.isEmpty()) {
      // Unfilled: no study file to reset, only the values shown.
      workingDefinition = QVornaData::QVornaDef();
    } else {
      const QVornaData::QVornaDef before = workingDefinition;
      bool failed = false;
      workingDefinition.resetToDefaults(&failed, QString(), false);
      if (failed) {
        // Nothing was reset: the pages, the pending changes and the document stay.
        workingDefinition = before;
        warnStudyFileUnwritable(before.filePath);
        return;
      }
      // The reset set every setting to its default as it wrote the file: the pages show those,
      // not what reading the file back might give.
    }
    fillControls();
    if (documentHoldsFilledStudy())
      links.doc->studyDefinition = workingDefinition;
  }
  setApplyEnabled(false);
}

void QVornaConfigureStudyDialog::OnERPERFSensorNet(const QString& net) {
  if (refillingSensorNets || net.isEmpty())
    return;
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(mainWindow);
  const QString folder = settings ? settings->sensorCfgFolder : QString();
  const QString path = QDir::cleanPath(folder + QLatin1Char('/') + net);
  bool error = false;
  vornaIo::vornaString message;
  const vornaData::vornaSensorConfig config =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(path), -1,
                                   static_cast<vornaFileTypes::vornaFileFormat>(17), false);
  if (error) {
    QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle,
                          QStringLiteral("Failed to read sensor configuration:\n\n") + path +
                              QStringLiteral("\n") + message.toQString(),
                          QMessageBox::Ok);
    return;
  }
  const std::pair<QComboBox*, int32_t> channels[] = {
      {ERPERF_LHEOGEdit, config.HEOG_L_Index},
      {ERPERF_RHEOGEdit, config.HEOG_R_Index},
      {ERPERF_LVEOGTopEdit, config.LVEOG_T_Index},
      {ERPERF_LVEOGBottomEdit, config.LVEOG_B_Index},
      {ERPERF_RVEOGTopEdit, config.RVEOG_T_Index},
      {ERPERF_RVEOGBottomEdit, config.RVEOG_B_Index},
      {ERPERF_REOGLeftTopEdit, config.REOG_LT_Index},
      {ERPERF_REOGLeftBottomEdit, config.REOG_LB_Index},
      {ERPERF_REOGRightTopEdit, config.REOG_RT_Index},
      {ERPERF_REOGRightBottomEdit, config.REOG_RB_Index},
      {ERPERF_REOGRefEdit, config.REOG_Ref_Index},
  };
  for (const auto& [combo, index] : channels)
    combo->clear();
  const QStringList names = config.SensorNames.toQStringList();
  const int count = std::min<int>(config.NSensors, int(names.size()));
  for (int i = 0; i < count; ++i)
    for (const auto& [combo, index] : channels)
      combo->addItem(names.at(i));
  // A channel the configuration does not mark leaves its combo without a current item. The mark
  // stays with the box for when its section is ticked on after the fill left it empty.
  for (const auto& [combo, index] : channels) {
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? int(index) : -1);
    combo->setProperty("markedSensor", int(index));
  }
}

void QVornaConfigureStudyDialog::resizeEvent(QResizeEvent*) {
  // Nothing else of the dialog follows its size: the layouts do. Without a study there is no
  // file to show.
  const QString path = workingStudyFolder.isEmpty()
                           ? QString()
                           : QDir::cleanPath(workingStudyFolder + QLatin1Char('/') +
                                             QStringLiteral("qvornadef.ini"));
  const QFontMetrics metrics(studyDefinitionFilePathEdit->font());
  studyDefinitionFilePathEdit->setText(
      metrics.elidedText(path, Qt::ElideMiddle, studyDefinitionFilePathEdit->width()));
}

void QVornaConfigureStudyDialog::popupLineWidthMenu(QWidget* button) {
  lifeCyclePopup(lineWidthMenu, button, actionLineWidth1);
}

void QVornaConfigureStudyDialog::popupLineStyleMenu(QWidget* button) {
  lifeCyclePopup(lineStyleMenu, button, actionLineStyle1);
}

void QVornaConfigureStudyDialog::OnERPERFNChannelsSpin(int) { setApplyEnabled(true); }
void QVornaConfigureStudyDialog::OnERPERFREOGRef(const QString&) { setApplyEnabled(true); }
void QVornaConfigureStudyDialog::OnERPERFCalcWithoutAR(bool) { setApplyEnabled(true); }
void QVornaConfigureStudyDialog::OnMARKERAnalysisTimingFilesExtensionEdit(const QString&) {
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnRESPAccelChannelLabelEdit(const QString&) {
  setApplyEnabled(true);
}
void QVornaConfigureStudyDialog::OnCHANNELNAMING_MarkerLabelEdit(const QString&) {
  setApplyEnabled(true);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEDataSetTableCellClicked(int, int) {}
void QVornaConfigureStudyDialog::OnVIEWAVERAGESetTNavigatorButton() {}
void QVornaConfigureStudyDialog::VIEWAVERAGEupdateLineWidthButtons() {}
void QVornaConfigureStudyDialog::VIEWAVERAGEupdateLineStyleButtons() {}
void QVornaConfigureStudyDialog::VIEWAVERAGEupdateFontSizeButtons() {}

} // namespace QVornaDialogs

// The study and calculate dialogs are built the first time anything reaches them: building them
// was a quarter of the start-up. What the window gave them at start (their components, the
// buttons' default actions, the dialog font) it gives them when they are built; their rows of the
// connection table follow (createConnections).
#include "mainwindow/qvornamain.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/deletecoefficientslook.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornamapper.h"
#include "docks/qvornanavigator.h"
#include "shell/applicationsettings.h"
#include "shell/dialogfont.h"
#include "shell/qvornaapplication.h"
#include "views/eegviewstudyvalues.h"
#include "views/qvornaeegview.h"

#include <QtCore/QPointer>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <memory>
#include <type_traits>
#include <utility>

namespace QVornaMainWindow {

namespace {

// A study dialog slot run for a window action's signal, with its checked state where it takes it.
template <typename Slot>
void callStudySlot(QVornaDialogs::QVornaConfigureStudyDialog* dialog, Slot slot, bool checked) {
  if constexpr (std::is_invocable_v<Slot, QVornaDialogs::QVornaConfigureStudyDialog*, bool>)
    (dialog->*slot)(checked);
  else
    (dialog->*slot)();
}

// The study dialog's construction connects window actions to it (and one to the window). Until it
// is built those actions reach it through the window, the first of them building it; built, its
// own connections take over and the routes go. The mapper's button for its coefficient action
// shows a stand-in meanwhile.
void routeStudyActionsUntilBuilt(QVornaMain& window) {
  using D = QVornaDialogs::QVornaConfigureStudyDialog;
  if (window.configureStudyDialog.ifBuilt())
    return;
  auto routes = std::make_shared<QList<QMetaObject::Connection>>();
#define VORNA_STUDY_CONNECT(sender, SenderClass, signal, slot)
#define VORNA_STUDY_CONNECT_WINDOW(action, signal, slot)                                           \
  if (window.action)                                                                               \
    routes->append(QObject::connect(window.action, &QAction::signal, &window, [&window](bool on) { \
      if (D* dialog = window.configureStudyDialog)                                                 \
        callStudySlot(dialog, &D::slot, on);                                                       \
    }));
#define VORNA_STUDY_CONNECT_WINDOW_TO_WINDOW(action, signal, slot)                                 \
  if (window.action)                                                                               \
    routes->append(QObject::connect(window.action, &QAction::signal, &window, &QVornaMain::slot));
#include "dialogs/studydialogconnections.inc"
#undef VORNA_STUDY_CONNECT
#undef VORNA_STUDY_CONNECT_WINDOW
#undef VORNA_STUDY_CONNECT_WINDOW_TO_WINDOW

  QPointer<QAction> standIn;
  QPointer<QToolButton> recalc = window.pMap ? window.pMap->ui.leadFieldRecalcButton : nullptr;
  if (recalc) {
    standIn = new QAction(recalc);
    standIn->setObjectName(QStringLiteral("deleteCoefficientsStandIn"));
    QVornaDialogs::showAsDeleteCoefficients(*standIn);
    recalc->setDefaultAction(standIn);
    QObject::connect(standIn, &QAction::triggered, &window, [&window] {
      if (D* dialog = window.configureStudyDialog)
        dialog->actionDeleteCoefficients->trigger();
    });
  }
  window.configureStudyDialog.whenBuilt([routes, standIn, recalc](D*) {
    for (const QMetaObject::Connection& route : std::as_const(*routes))
      QObject::disconnect(route);
    routes->clear();
    // The button shows the dialog's own action by now (pairButtonActionsOf).
    if (standIn) {
      if (recalc)
        recalc->removeAction(standIn);
      standIn->deleteLater();
    }
  });
}

} // namespace

void QVornaMain::buildStudyAndCalculateOnFirstUse() {
  using namespace QVornaDialogs;
  // A window of its own: the window is only its main window, and the destructor deletes it.
  calculateDialog.setBuilder([this] {
    auto* dialog = new QVornaCalculateDialog(this);
    dialog->links = ComponentLinks();
    dialog->links.mainWindow = this; // the rest once built (handOutBackReferencesTo)
    // A single ANOVA's factors reach the statistics window in the GUI thread (its graphs take
    // their level labels from them); both windows live as long as this one.
    if (QVornaStatsDialog* stats = statsDialog)
      dialog->rThread.takeAnovaResults =
          [stats](const QVornaDataProcessing::AnovaResults& results) {
            stats->takeAnovaResults(results.withinFactors, results.betweenFactors);
          };
    return dialog;
  });
  calculateDialog.whenBuilt([this](QVornaCalculateDialog* dialog) {
    handOutBackReferencesTo({&dialog->links, &dialog->exportListLinks, &dialog->filterPageLinks});
    dialog->links.doc = doc;
    dialog->calculatorThread.document = doc;
    handOutToExportList(*dialog);
    pairButtonActionsOf(dialog);
    dialog->offerAutoRetrieve();
    // The baseline and data switches changed while it was not built: its baseline page takes
    // the navigator's, and the summaries follow.
    dialog->showNavigatorBaseline();
  });

  configureStudyDialog.setBuilder([this] {
    auto* dialog = new QVornaConfigureStudyDialog(this);
    applyDialogFont(this, {dialog});
    return dialog;
  });
  configureStudyDialog.whenBuilt([this](QVornaConfigureStudyDialog* dialog) {
    handOutBackReferencesTo({&dialog->links, &dialog->filterPageLinks});
    // Its axes colour buttons show the navigator's colours.
    dialog->VIEWAVERAGEupdateColorButtonFields();
    // The EEG views' panels read its axes values from now on.
    QList<QVornaEEGView*> views = findChildren<QVornaEEGView*>();
    if (eegView && !views.contains(eegView.data()))
      views.append(eegView.data());
    for (QVornaEEGView* view : std::as_const(views))
      if (view->configureStudyDialog.ifBuilt() == dialog)
        takeStudyDialogValues(*view, *dialog);
    // The options page last shown, as the settings keep it.
    if (const ApplicationSettings* settings = settingsRecordOf(this))
      if (auto* stack =
              dialog->findChild<QStackedWidget*>(QStringLiteral("viewAverageOptionsStackedWidget")))
        stack->setCurrentIndex(settings->optCurrentStackPage);
    // The map controls as the navigator's last mode switch left them.
    if (navigator)
      navigator->applyMapperModeTo(*dialog);
    pairButtonActionsOf(dialog);
  });
  routeStudyActionsUntilBuilt(*this);
}

void QVornaMain::buildOptionsOnFirstUse() {
  using QVornaDialogs::QVornaGlobalOptionsDialog;
  globalOptionsDialog.setBuilder([this] {
    auto* dialog = new QVornaGlobalOptionsDialog(this);
    dialog->mainWindow = this;
    return dialog;
  });
  globalOptionsDialog.whenBuilt([this](QVornaGlobalOptionsDialog* dialog) {
    // What the start wrote into them: the record this window's settings fill.
    ApplicationSettings* settings =
        application && application->settings ? application->settings : applicationSettings;
    if (settings && settings->mainWindow == this)
      settings->writeToOptionsDialog();
    pairButtonActionsOf(dialog);
  });
}

QWidget* QVornaMain::optionsToFill() const {
  return starting ? globalOptionsDialog.ifBuilt() : globalOptionsDialog.get();
}

void QVornaMain::handOutBackReferencesTo(const QList<const ComponentLinks*>& targets) {
  for (const BackReference& reference : backReferenceTable())
    if (targets.contains(reference.links))
      *reference.links = reference.given;
}

void QVornaMain::handOutToExportList(QVornaDialogs::QVornaCalculateDialog& dialog) {
  if (!dialog.exportListDialog)
    return;
  dialog.exportListDialog->mainWindow = this;
  dialog.exportListDialog->document = doc;
}

void QVornaMain::pairButtonActionsOf(const QObject* dialog) {
  for (const ButtonAction& row : buttonActionRows(true))
    if (row.host == dialog || (row.action && row.action->parent() == dialog))
      pairButtonAction(row);
}

} // namespace QVornaMainWindow

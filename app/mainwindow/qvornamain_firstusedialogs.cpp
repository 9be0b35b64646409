// The study and calculate dialogs are built the first time anything reaches them: building them
// was a quarter of the start-up. What the window gave them at start (their components, the
// buttons' default actions, the dialog font) it gives them when they are built; their rows of the
// connection table follow (createConnections).
#include "mainwindow/qvornamain.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "shell/applicationsettings.h"
#include "shell/dialogfont.h"

#include <QtWidgets/QStackedWidget>

namespace QVornaMainWindow {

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
    // The options page last shown, as the settings keep it.
    if (const ApplicationSettings* settings = settingsRecordOf(this))
      if (auto* stack =
              dialog->findChild<QStackedWidget*>(QStringLiteral("viewAverageOptionsStackedWidget")))
        stack->setCurrentIndex(settings->optCurrentStackPage);
    pairButtonActionsOf(dialog);
  });
  // The study dialog is still built at once: the window's actions reach it through connections
  // its own construction makes.
  configureStudyDialog.get();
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

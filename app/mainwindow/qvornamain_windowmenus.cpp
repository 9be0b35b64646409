// The Toolbars and Windows menus: check states that follow the widgets, and the entries that show
// or hide them.
#include "dialogs/qvornaeditaemdialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "mainwindow/qvornamain.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

namespace QVornaMainWindow {

namespace {

void setShown(QWidget* widget, bool visible) {
  if (widget)
    widget->setVisible(visible);
}

void checkByVisibility(const QList<std::pair<QAction*, QWidget*>>& entries) {
  for (const auto& [action, widget] : entries)
    if (action && widget)
      action->setChecked(widget->isVisible());
}

// Keeps a window's checkable entry in step with the window, whichever way it was shown or hidden
// (its own OK, Cancel or close button, a finished run): an entry left checked after the window
// closed would take the next press for "hide" and show nothing. The check is set without
// toggling, so the entry's slot does not run again for a change the window made itself.
class EntryFollowsWindow : public QObject {
public:
  static constexpr const char* kName = "vornaEntryFollowsWindow";
  EntryFollowsWindow(QAction* entry, QWidget* window) : QObject(window), entry_(entry) {
    setObjectName(QLatin1String(kName));
    window->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool shown = event->type() == QEvent::Show;
    // A window minimised is hidden spontaneously and still open.
    const bool hidden = event->type() == QEvent::Hide && !event->spontaneous();
    if (entry_ && (shown || hidden) && entry_->isChecked() != shown) {
      const QSignalBlocker quiet(entry_.data());
      entry_->setChecked(shown);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QPointer<QAction> entry_;
};

} // namespace

QList<std::pair<QAction*, QWidget*>> QVornaMain::toolbarsMenuWidgets() const {
  return {{actionToolbarsFile, fileToolBar},
          {actionToolbarsView, viewToolBar},
          {actionToolbarsFormat2d, format2dToolBar},
          {actionToolbarsFormat2dExtended, format2dExtendedToolbar},
          {actionToolbarsFormat3dExtended, format3dExtendedToolbar},
          {actionToolbarsScalpMethod, methodToolBar},
          {actionToolbarsZoom, editToolBar},
          {actionToolbarsSelection, selectionToolBar},
          {actionToolbarsAxesArrangement, axesToolbar},
          {actionToolbarsStatusBar, QVornaStatusBar},
          {actionToolbarsCamera, cameraToolBar},
          {actionToolbarsTime, timeToolBar}};
}

QList<std::pair<QAction*, QWidget*>> QVornaMain::windowsMenuWidgets() const {
  return {{actionWindowsCentralWidget, centralTabWidget.data()},
          {actionWindowsNavigator, dockNavigator},
          {actionWindowsMapper, dockMapper},
          {actionWindowsSensorConfiguration, dockEConfigEditor},
          {actionWindowsIntervals, dockIntervals},
          {actionWindowsSensorGroups, dockChannelGroups},
          {actionWindowsLog, dockLog},
          {actionWindowsBatch, dockBatch},
          {actionWindowsMEGSensorConfiguration, dockMEGSConfigEditor},
          // The container inside the dock: hiding it in a shown dock unchecks the entry.
          {actionWindowsProperties, QVornaPropertiesWnd},
          {actionWindowsDatabaseSignalList, dockDatabaseSignalList},
          {actionWindowsScoring, dockScoring}};
}

void QVornaMain::followStatsDialogInWindowsMenu() {
  if (!statsDialog || !actionShowStatsDialog ||
      statsDialog->findChild<QObject*>(QLatin1String(EntryFollowsWindow::kName),
                                       Qt::FindDirectChildrenOnly))
    return;
  new EntryFollowsWindow(actionShowStatsDialog, statsDialog);
  const QSignalBlocker quiet(actionShowStatsDialog);
  actionShowStatsDialog->setChecked(statsDialog->isVisible());
}

void QVornaMain::updateToolbarsMenu() { checkByVisibility(toolbarsMenuWidgets()); }
void QVornaMain::updateWindowsMenu() { checkByVisibility(windowsMenuWidgets()); }

void QVornaMain::OnToolbarsFile(bool visible) { setShown(fileToolBar, visible); }
void QVornaMain::OnToolbarsView(bool visible) { setShown(viewToolBar, visible); }
void QVornaMain::OnToolbarsFormat2d(bool visible) { setShown(format2dToolBar, visible); }
void QVornaMain::OnToolbarsFormat2dExtended(bool visible) {
  setShown(format2dExtendedToolbar, visible);
}
void QVornaMain::OnToolbarsFormat3dExtended(bool visible) {
  setShown(format3dExtendedToolbar, visible);
}
void QVornaMain::OnToolbarsScalpMethod(bool visible) { setShown(methodToolBar, visible); }
// The 3-D graph types have no tool bar of their own.
void QVornaMain::OnToolbars3dGraphType(bool) {}
void QVornaMain::OnToolbarsZoom(bool visible) { setShown(editToolBar, visible); }
void QVornaMain::OnToolbarsSelection(bool visible) { setShown(selectionToolBar, visible); }
void QVornaMain::OnToolbarsTime(bool visible) { setShown(timeToolBar, visible); }
void QVornaMain::OnToolbarsAxesArrangement(bool visible) { setShown(axesToolbar, visible); }
void QVornaMain::OnToolbarsStatusBar(bool visible) { setShown(QVornaStatusBar, visible); }
void QVornaMain::OnToolbarsCamera(bool visible) { setShown(cameraToolBar, visible); }

void QVornaMain::OnWindowsCentralWidget(bool visible) { setShown(centralTabWidget, visible); }
void QVornaMain::OnWindowsNavigator(bool visible) { setShown(dockNavigator, visible); }
void QVornaMain::OnWindowsMapper(bool visible) { setShown(dockMapper, visible); }
void QVornaMain::OnWindowsScoring(bool visible) { setShown(dockScoring, visible); }
void QVornaMain::OnWindowsStatsDialog(bool visible) {
  // Opened before any run of this session (after a start), it shows the study's last results
  // as that run left them, not an empty form.
  if (visible && statsDialog &&
      !QVornaDialogs::QVornaStatsDialog::hasDesignToRerun(*statsDialog->design) &&
      statsDialog->loadStudyResults(studyFolder))
    return;
  setShown(statsDialog, visible);
}
void QVornaMain::OnWindowsSensorConfiguration(bool visible) {
  setShown(dockEConfigEditor, visible);
}
// The factorial design lives in the calculate dialog, not in a window of its own.
void QVornaMain::OnWindowsFactorialDesign(bool) {}
void QVornaMain::OnWindowsIntervals(bool visible) { setShown(dockIntervals, visible); }
void QVornaMain::OnWindowsSensorGroups(bool visible) { setShown(dockChannelGroups, visible); }
void QVornaMain::OnWindowsLog(bool visible) { setShown(dockLog, visible); }
void QVornaMain::OnWindowsBatch(bool visible) { setShown(dockBatch, visible); }
void QVornaMain::OnWindowsDatabaseSignalList(bool val) { setShown(dockDatabaseSignalList, val); }
// The entry only opens the dialog; closing it is the dialog's own business.
void QVornaMain::OnWindowsEditAEM(bool) {
  if (editAemDialog)
    editAemDialog->show();
}
void QVornaMain::OnWindowsMEGSensorConfiguration(bool visible) {
  setShown(dockMEGSConfigEditor, visible);
}
// There is no exporter window.
void QVornaMain::OnWindowsExporter(bool) {}
// The entry is checked by the tree's container inside the dock: shown, the dock shows it too, or
// a dock already shown would stay empty under a checked entry.
void QVornaMain::OnWindowsProperties(bool visible) {
  setShown(dockProperties, visible);
  if (visible)
    setShown(QVornaPropertiesWnd, true);
}

// The close event refuses while a worker thread runs.
void QVornaMain::OnExit() { close(); }

} // namespace QVornaMainWindow

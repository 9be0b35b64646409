// The window state per GUI mode in the native settings store: the main window's state, toolbar
// and dock visibility, display options, axes size and arrangement; first-time layouts.
#include "mainwindow/qvornamain.h"
#include "mainwindow/windowstatetables.h"
#include "shell/applicationsettings.h"
#include "shell/names.h"
#include "shell/screenplacement.h"
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSizeGrip>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <cmath>

namespace QVornaMainWindow {

namespace {

constexpr int kStateVersion = 2;

QString stateKey(const QString& modeName) {
  return QStringLiteral("Vorna") + modeName + QStringLiteral("State");
}

} // namespace

void QVornaMain::writeWindowSettings() {
  if (settingsStoresRetired())
    return;
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  if (guiMode < 0 || guiMode >= QVorna::InvalidGuiMode)
    return;
  const QString modeName = guiModeNames().value(guiMode);
  const QByteArray state = saveState(kStateVersion);
  if (state.isEmpty())
    return;
  store.beginGroup(modeName);
  // As the shown window would show them: a switch of the analysis before the window shows (a
  // file named on the command line) must not store every bar and dock as hidden.
  store.beginGroup(QStringLiteral("Toolbars"));
  for (const ToolbarEntry& entry : windowStateToolbars())
    store.setValue(modeName + QLatin1String(entry.suffix),
                   (this->*entry.toolbar)->isVisibleTo(this));
  store.endGroup();
  store.beginGroup(QStringLiteral("Dockwidgets"));
  for (const DockEntry& entry : windowStateDocks())
    store.setValue(modeName + QLatin1String(entry.suffix), (this->*entry.dock)->isVisibleTo(this));
  store.endGroup();
  QString open;
  for (const OptionEntry& option : windowStateOptions()) {
    if (open != QLatin1String(option.group)) {
      if (!open.isEmpty()) {
        if (open == QLatin1String("2dFormat") && eegView) {
          store.setValue(modeName + QStringLiteral("_AxesHeight"),
                         static_cast<float>(eegView->panelHeight / 10.0));
          store.setValue(modeName + QStringLiteral("_AxesWidth"),
                         static_cast<float>(eegView->panelWidth / 10.0));
        }
        store.endGroup();
      }
      open = QLatin1String(option.group);
      store.beginGroup(open);
    }
    store.setValue(modeName + QLatin1String(option.suffix),
                   isActionChecked(QLatin1String(option.key)));
  }
  store.endGroup();
  store.setValue(stateKey(modeName), state);
  store.endGroup();
}

void QVornaMain::readWindowSettings(int mode) {
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  guiMode = mode;
  const QString modeName = guiModeNames().value(mode);
  if (isEegViewMode(mode))
    bringViewToFront(true);
  else if (isGraphicsViewMode(mode))
    bringViewToFront(false);

  store.beginGroup(modeName);
  const QByteArray state = store.value(stateKey(modeName)).toByteArray();
  restoringWindowState = true;
  const auto styleTabBars = [this] {
    for (QTabBar* bar : findChildren<QTabBar*>())
      styleDockTabBar(bar);
  };
  if (!state.isEmpty()) {
    restoreState(state, kStateVersion);
    restoringWindowState = false;
    styleTabBars();
    store.beginGroup(QStringLiteral("Toolbars"));
    for (const ToolbarEntry& entry : windowStateToolbars())
      (this->*entry.toolbar)
          ->setVisible(
              store.value(modeName + QLatin1String(entry.suffix), entry.defaultVisible).toBool());
    store.endGroup();
  } else {
    for (const DockEntry& entry : allDocks())
      (this->*entry.dock)->hide();
    for (const ToolbarEntry& entry : windowStateToolbars())
      if (entry.toolbar != &Ui::MainWindow::fileToolBar)
        (this->*entry.toolbar)->hide();
    for (QDockWidget* Ui::MainWindow::*dock : firstTimeDocks(mode))
      (this->*dock)->show();
    restoringWindowState = false;
    styleTabBars();
  }

  // Reading order: 3D options first, then 2D (the data switch last), extended 2D, selection
  // tool and axes arrangement.
  const auto readGroup = [&](const char* group, bool trigger, bool skipShowData) {
    store.beginGroup(QLatin1String(group));
    for (const OptionEntry& option : windowStateOptions()) {
      if (qstrcmp(option.group, group) != 0)
        continue;
      if (skipShowData && qstrcmp(option.key, "ShowData") == 0)
        continue;
      setActionCheck(
          QLatin1String(option.key),
          store.value(modeName + QLatin1String(option.suffix), option.defaultValue).toBool(),
          trigger);
    }
  };
  // Data the 2D view shows keep the arrangement and panel sizes they were laid out with: the
  // layout's own would change both under the panels already laid out (stacked names were then
  // drawn in the font of tiled panels, far smaller).
  const bool keepArrangement = eegView && eegView->axesArranged && doc &&
                               !doc->dataSets.isEmpty() && centralTabWidget &&
                               centralTabWidget->widget(0) == eegViewContainer.data();
  readGroup("3dFormat", false, false);
  store.endGroup();
  readGroup("2dFormat", true, true);
  if (eegView && !keepArrangement) {
    const auto size = [&](const char* suffix) {
      const double value = store.value(modeName + QLatin1String(suffix), 50).toDouble();
      return static_cast<int>(static_cast<float>(value) * 10.0);
    };
    eegView->panelHeight = size("_AxesHeight");
    eegView->panelWidth = size("_AxesWidth");
  }
  setActionCheck(QStringLiteral("ShowData"),
                 store.value(modeName + QStringLiteral("_ShowData"), true).toBool(), true);
  store.endGroup();
  readGroup("2dFormatExtended", false, false);
  store.endGroup();
  readGroup("SelectionType", false, false);
  store.endGroup();
  if (!keepArrangement) {
    readGroup("AxesLayout", false, false);
    store.endGroup();
  }
  store.endGroup();

  if (isGraphicsViewMode(mode) && graphicsView)
    graphicsView->update();
  else if (isEegViewMode(mode) && eegView)
    eegView->refreshPixmap(nullptr, false);
  if (state.isEmpty()) {
    QCoreApplication::processEvents();
    for (Qt::DockWidgetArea area : {Qt::RightDockWidgetArea, Qt::LeftDockWidgetArea,
                                    Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea})
      equalizeDockSizes(area);
  }
}

QSize QVornaMain::sizeShowingBarsWhole() const {
  // The top area's tool bars side by side, as a first start shows them in one row.
  int bars = 0;
  for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    if (!bar->isHidden() && toolBarArea(bar) == Qt::TopToolBarArea)
      bars += bar->sizeHint().width();
  if (const QLayout* own = layout()) {
    const QMargins m = own->contentsMargins();
    bars += m.left() + m.right();
  }
  int width = std::max(bars, menuBar() ? menuBar()->sizeHint().width() : 0);
  if (QStatusBar* status = statusBar()) {
    // The bar writes its line from 6 pixels in to 12 before its end or to its size grip, which
    // its layout keeps a spacing from the end.
    int line = 0;
    for (const bool resumable : {false, true})
      line =
          std::max(line, status->fontMetrics().horizontalAdvance(analysisEndedMessage(resumable)));
    const QSizeGrip* grip = status->findChild<QSizeGrip*>();
    // The grip shows once the window does.
    const int gripWidth = grip && status->isSizeGripEnabled() ? grip->sizeHint().width() : 0;
    width = std::max(width, line + 6 + std::max(12, gripWidth + 12));
  }
  // Tall enough for the right-hand column's navigator, mapper and log at their least heights:
  // opened later in a lower window, the main window lays those docks over each other.
  int column = 0;
  int docks = 0;
  for (const QDockWidget* dock : {dockNavigator, dockMapper, dockLog})
    if (dock) {
      column += dock->minimumSizeHint().height();
      ++docks;
    }
  if (docks > 0)
    column += docks * style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
  int barRow = 0;
  for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    if (!bar->isHidden() && toolBarArea(bar) == Qt::TopToolBarArea)
      barRow = std::max(barRow, bar->sizeHint().height());
  const int chrome = (menuBar() ? menuBar()->sizeHint().height() : 0) + barRow +
                     (statusBar() ? statusBar()->sizeHint().height() : 0);
  return {width, std::max(minimumSizeHint().height(), chrome + column)};
}

void QVornaMain::fitScreenShareToBars() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect area = screen->availableGeometry();
  const QSize before = size();
  const QSize fitted = before.expandedTo(sizeShowingBarsWhole()).boundedTo(area.size());
  if (fitted == before)
    return;
  resize(fitted);
  // Grown, it stands centred in the area, as the share it grew from did: room on every side
  // for the few pixels a later layout may add.
  const auto centred = [](int start, int room, int length) {
    return start + std::max(0, (room - length) / 2);
  };
  const int x = fitted.width() == before.width()
                    ? std::clamp(pos().x(), area.left(),
                                 std::max(area.left(), area.right() + 1 - fitted.width()))
                    : centred(area.left(), area.width(), fitted.width());
  const int y = fitted.height() == before.height()
                    ? std::clamp(pos().y(), area.top(),
                                 std::max(area.top(), area.bottom() + 1 - fitted.height()))
                    : centred(area.top(), area.height(), fitted.height());
  move(x, y);
}

void QVornaMain::placeWithinScreen(QPoint position, QSize stored) {
  // The frame a shown window has around its contents counts against the area too.
  const QVornaShell::ScreenPlacement placed =
      QVornaShell::placeOnScreen(position, stored, frameGeometry().size() - geometry().size());
  resize(placed.size);
  move(placed.position);
}

} // namespace QVornaMainWindow

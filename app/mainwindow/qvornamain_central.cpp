// The central tab widget: the 2D page with the graphics view, the EEG view's container (in no
// tab until a mode needs it), the 3D, graph and spreadsheet pages.
#include "docks/qvornamapper.h"
#include "docks/qvornanavigator.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornastatsview.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "views/qvornagraphicsview.h"
#include "views/qvornagraphicsviewcontainer.h"
#include "views/qvornaspreadsheetview.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRubberBand>
#include <QtWidgets/QTabWidget>

#include <functional>
#include <utility>

namespace QVornaMainWindow {

namespace {

QGridLayout* flatGrid(QWidget* owner) {
  auto* layout = new QGridLayout(owner);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// Runs its step once, when the watched widget is first shown, and then goes.
class BuildOnFirstShow : public QObject {
public:
  BuildOnFirstShow(QObject* parent, std::function<void()> step)
      : QObject(parent), firstShow(std::move(step)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && firstShow) {
      const std::function<void()> step = std::move(firstShow);
      firstShow = nullptr;
      watched->removeEventFilter(this);
      deleteLater();
      step();
    }
    return false;
  }

private:
  std::function<void()> firstShow;
};

} // namespace

QStandardItemModel* QVornaMain::buildSpreadsheetModel() {
  constexpr int kRows = 500;
  constexpr int kColumns = 200;
  // Empty cells without a text of their own: as empty to the user, at half the cost of setting
  // an empty text in a hundred thousand of them. Whole rows at a time: one insertion each
  // instead of one change per cell.
  auto* model = new QStandardItemModel(0, kColumns, spreadsheetView);
  QList<QStandardItem*> cells;
  for (int row = 0; row < kRows; ++row) {
    cells.clear();
    cells.reserve(kColumns);
    for (int column = 0; column < kColumns; ++column)
      cells.append(new QStandardItem);
    model->appendRow(cells);
  }
  if (spreadsheetView)
    spreadsheetView->setModel(model);
  return model;
}

void QVornaMain::createCentralWidget() {
  navigatorDock = dockNavigator;
  mapperDock = dockMapper;
  glViewer = pMap->glViewer;
  glViewer->mapper = pMap;
  glViewer->mainWindow = this;
  navigator = QVNavigator;
  postponedAnalysisTimer = new QTimer(this);

  eegViewContainer = new QWidget;
  // The view's other links follow once every dock and dialog exists (handOutBackReferences).
  eegView = new QVornaEEGView(eegViewContainer, this, navigator, nullptr, nullptr);
  eegView->setWindowTitle(QStringLiteral("QVornaEEGView"));
  eegView->setAcceptDrops(true);
  eegViewLayout = flatGrid(eegViewContainer);
  setAcceptDrops(true);
  eegViewLayout->addWidget(eegView, 1, 1);
  eegHorzNavigator = new QVornaEEGViewRawHorzNavigator(eegViewContainer);
  eegHorzNavigator->view = eegView;
  eegView->horzNavigator = eegHorzNavigator;
  eegViewLayout->addWidget(eegHorzNavigator, 2, 1);
  eegVertNavigator = new QVornaEEGViewRawVertNavigator(eegViewContainer);
  eegVertNavigator->view = eegView;
  eegView->vertNavigator = eegVertNavigator;
  eegViewLayout->addWidget(eegVertNavigator, 0, 0, 3, 1);
  eegHorzTopNavigator = new QVornaEEGViewRawHorzTopNavigator(eegViewContainer);
  eegHorzTopNavigator->view = eegView;
  eegView->topNavigator = eegHorzTopNavigator;
  eegViewLayout->addWidget(eegHorzTopNavigator, 0, 1);
  eegViewLayout->setRowStretch(1, 1);
  eegViewLayout->setColumnStretch(1, 1);
  eegHorzNavigator->hide();
  eegVertNavigator->hide();
  eegHorzTopNavigator->hide();

  // Replaces the form's first central widget.
  QWidget* formCentral = QMainWindow::centralWidget();
  centralWidget = new QWidget(this);
  setCentralWidget(centralWidget);
  if (formCentral && formCentral != centralWidget)
    formCentral->deleteLater();
  centralLayout = flatGrid(centralWidget);
  centralTabWidget = new QTabWidget;
  centralLayout->addWidget(centralTabWidget, 1, 1);
  centralTabWidget->setTabPosition(QTabWidget::South);

  page2d = new QWidget(centralTabWidget);
  QGridLayout* page2dLayout = flatGrid(page2d);
  auto* container = new QVornaGraphicsViewContainer(page2d);
  graphicsViewContainer = container;
  graphicsView = container->pDataView;
  graphicsView->timeToolBar = timeToolBar;
  rubberBand = new QRubberBand(QRubberBand::Line, graphicsView->viewport());
  rubberBand->setAttribute(Qt::WA_TransparentForMouseEvents);
  rubberBand->hide();
  graphicsView->setFrameStyle(0);
  page2dLayout->addWidget(graphicsViewContainer, 1, 1);
  graphicsViewContainer->setWindowTitle(QStringLiteral("QVornaGraphicsView"));
  // The view's controls from the container form; the monitors show once data are shown.
  graphicsView->timeScrollBar = container->timeScrollBar;
  for (QLineEdit* monitor :
       {container->valueMonitor, container->timeMonitor, container->annotationMonitor}) {
    monitor->setReadOnly(true);
    monitor->setFrame(false);
    monitor->setAlignment(Qt::AlignHCenter);
  }
  graphicsView->valueMonitor = container->valueMonitor;
  graphicsView->timeMonitor = container->timeMonitor;
  graphicsView->annotationMonitor = container->annotationMonitor;
  graphicsView->monitorContainer = container->monitorContainer;
  container->monitorContainer->hide();
  graphicsView->refreshScene();

  page3d = new QWidget;
  QGridLayout* page3dLayout = flatGrid(page3d);
  viewSet3d = new QVorna3dHelpers::QVorna3dViewSet(page3d);
  viewSet3d->ui.QVorna3dViewer->initScene();
  viewSet3d->ui.QVorna3dViewer->glViewer = glViewer;
  page3dLayout->addWidget(viewSet3d, 1, 1);
  viewSet3d->show();
  pageGraph = new QWidget;
  QGridLayout* pageGraphLayout = flatGrid(pageGraph);
  statsView = new QVornaStatsView(pageGraph);
  statsView->initScene();
  pageGraphLayout->addWidget(statsView, 1, 1);
  statsView->show();

  pageSpreadsheet = new QWidget(centralTabWidget);
  QGridLayout* spreadsheetLayout = flatGrid(pageSpreadsheet);
  spreadsheetView = new QVornaSpreadSheetView(pageSpreadsheet);
  spreadsheetLayout->addWidget(spreadsheetView, 1, 1);
  // The grid's hundred thousand empty cells wait until the page is first shown (or the model is
  // first reached): building them was a sixth of the start.
  spreadsheetModel.setBuilder([this] { return buildSpreadsheetModel(); });
  pageSpreadsheet->installEventFilter(
      new BuildOnFirstShow(pageSpreadsheet, [this] { static_cast<void>(spreadsheetModel.get()); }));
  spreadsheetView->show();

  centralTabWidget->addTab(page2d, tr("2d view"));
  centralTabWidget->addTab(page3d, tr("3d view"));
  centralTabWidget->addTab(pageGraph, QStringLiteral("Graph"));
  centralTabWidget->addTab(pageSpreadsheet, QStringLiteral("Spreadsheet"));
}

} // namespace QVornaMainWindow

// The EEG view widget: construction, context menu, overlay rectangles, small event handlers and
// the deferred resize.
#include "views/qvornaeegview.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "views/eegtracepyramid.h"
#include "views/qvornaeegviewrawvertnavigator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QTime>
#include <QtCore/QTimer>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QMenu>

namespace QVornaMainWindow {

// The window, navigator, interval manager and study dialog are only stored here, and the window
// may be null. Child widgets, menus and the timer belong to Qt through their parent; the plain
// value objects are held by smart pointers.
QVornaEEGView::QVornaEEGView(QWidget* parent, QVornaMain* window,
                             QVornaDockWidgets::QVornaNavigator* navigatorDock,
                             QVornaDockWidgets::QVornaIntervalManager* intervals,
                             QVornaDialogs::QVornaConfigureStudyDialog* studyDialog)
    : QWidget(parent), mainWindow(window), navigator(navigatorDock), intervalManager(intervals),
      configureStudyDialog(studyDialog) {
  colorNames = {"midnightblue", "firebrick",  "seagreen",         "slategray", "plum",
                "darkkhaki",    "darkorchid", "darkred",          "gray",      "green",
                "lavender",     "maroon",     "mediumaquamarine", "moccasin",  "navy",
                "olive",        "orangered",  "papayawhip",       "red",       "lawngreen",
                "skyblue",      "tomato"};
  setBackgroundRole(QPalette::Light);
  // Qt fills the widget with the Light colour before paintEvent runs, so a view that has no
  // picture yet shows a plain background.
  setAutoFillBackground(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Key events reach only the widget with focus, so the view must be able to take it by click or
  // tab for keyReleaseEvent to see Shift.
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  channelLabels = std::make_unique<QStringList>();
  labelFont = std::make_unique<QFont>(QStringLiteral("Helvetica"), 10, 400, false);
  sensorLabelRects = std::make_unique<QList<QRectF>>();
  trialLabelRects = std::make_unique<QList<QRectF>>();

  labelBox = new QVornaEEGViewLabelBox(this);
  labelBox->setObjectName(QStringLiteral("LabelBox"));
  labelBox->show();
  legendBox = new QVornaEEGViewLegendBox(this);
  legendBox->setObjectName(QStringLiteral("LegendBox"));
  legendBox->show();
  globalPowerBox = new QVornaEEGViewGPBox(this);
  globalPowerBox->setObjectName(QStringLiteral("GlobalPowerBox"));
  globalPowerBox->show();

  trialSelect = new QVornaWidgets::QVornaTrialSelect(this);
  trialSelect->setObjectName(QStringLiteral("TrialSelector"));
  trialSelect->hide();
  // Both names point to the same widget. It starts hidden, yet resizeEvent keeps placing it, so it
  // is in position whenever it is shown.
  trialSelector = trialSelect;

  buildContextMenu();

  globalPowerNames.emplace_back("Global Power");
  globalPowerAxes = std::make_unique<QVornaEEGViewAxes>();
  selectionBrush = std::make_unique<QBrush>(QColor(255, 255, 130, 100), Qt::SolidPattern);
  // Single shot, so that a burst of resizes, each restarting the timer, ends in one
  // timedResizeEvent.
  resizeTimer = new QTimer(this);
  resizeTimer->setSingleShot(true);
  connect(resizeTimer, &QTimer::timeout, this, &QVornaEEGView::timedResizeEvent);
  addToGroupActions = std::make_unique<QList<QAction*>>();
  tracePyramids = std::make_shared<EegTracePyramids>();
}

// Defined here because the unique_ptr members need the complete types of what they hold in order
// to delete it.
QVornaEEGView::~QVornaEEGView() = default;

// The view's own actions are created here, while those of the main window are only added. A QMenu
// does not own actions added this way, so the same action, with its checked and enabled state,
// serves both places. mainWindow must be set before this runs.
void QVornaEEGView::buildContextMenu() {
  contextMenu = new QMenu(this);
  defineAsBadAction = new QAction(QIcon(QStringLiteral(":/Resource/DefineAsBad_60.xpm")),
                                  tr("Define as bad"), this);
  defineAsGoodAction = new QAction(QIcon(QStringLiteral(":/Resource/DefineAsGood_60.xpm")),
                                   tr("Define as good"), this);
  zoomSensorAction = new QAction(QIcon(QStringLiteral(":/Resource/ContextZoomChannel_60.xpm")),
                                 tr("Zoom sensor"), this);
  addToGroupMenu = new QMenu(tr("Add to group"), contextMenu);
  addToGroupMenu->setIcon(QIcon(QStringLiteral(":/Resource/AddToSensorGroups_60.xpm")));
  removeFromGroupAction = new QAction(tr("Remove from sensor group"), this);
  formatAxesMenu = new QMenu(tr("Format axes ..."), contextMenu);
  formatAxesMenu->setIcon(QIcon(QStringLiteral(":/Resource/OptionBrowse2dAxesStyleFormat_22.xpm")));
  intervalsMenu = new QMenu(tr("Intervals and sensor groups ..."), contextMenu);
  // A greyed entry says in its tip why it cannot act now.
  for (QMenu* menu : {contextMenu, addToGroupMenu, formatAxesMenu, intervalsMenu})
    menu->setToolTipsVisible(true);
  defineAsBadAction->setObjectName(QStringLiteral("defineAsBadAction"));
  defineAsGoodAction->setObjectName(QStringLiteral("defineAsGoodAction"));
  zoomSensorAction->setObjectName(QStringLiteral("zoomSensorAction"));
  removeFromGroupAction->setObjectName(QStringLiteral("removeFromGroupAction"));

  contextMenu->addAction(defineAsGoodAction);
  contextMenu->addAction(defineAsBadAction);
  // The main window's actions join the menu when there is a window (a view made alone has none).
  QVornaMain* w = mainWindow;
  // Takes pointers to members of Ui::MainWindow, so the lists below name actions without needing a
  // window. Without one, or where an action is null, the entry is left out.
  const auto addWindowActions = [w](QMenu* menu,
                                    std::initializer_list<QAction * Ui::MainWindow::*> actions) {
    for (QAction* Ui::MainWindow::*action : actions)
      if (w && w->*action)
        menu->addAction(w->*action);
  };
  contextMenu->addSeparator();
  addWindowActions(contextMenu,
                   {&Ui::MainWindow::actionAcceptTrial, &Ui::MainWindow::actionRejectTrial});
  // In a view without a window nothing stands between this separator and the one before it; QMenu
  // by default shows neighbouring separators as one.
  contextMenu->addSeparator();
  contextMenu->addAction(zoomSensorAction);
  contextMenu->addSeparator();
  contextMenu->addMenu(addToGroupMenu);
  contextMenu->addAction(removeFromGroupAction);
  contextMenu->addSeparator();
  contextMenu->addMenu(formatAxesMenu);
  addWindowActions(formatAxesMenu,
                   {&Ui::MainWindow::actionShowData, &Ui::MainWindow::actionLegend,
                    &Ui::MainWindow::actionGlobalPower, &Ui::MainWindow::actionFrame,
                    &Ui::MainWindow::actionBackground, &Ui::MainWindow::actionGrid,
                    &Ui::MainWindow::actionBaselineArea, &Ui::MainWindow::actionXTick,
                    &Ui::MainWindow::actionYTick, &Ui::MainWindow::actionXTickLabel,
                    &Ui::MainWindow::actionYTickLabel, &Ui::MainWindow::actionTriggerpoint,
                    &Ui::MainWindow::actionCursor, &Ui::MainWindow::actionSensorNames,
                    &Ui::MainWindow::actionDataSetNames});
  contextMenu->addSeparator();
  contextMenu->addMenu(intervalsMenu);
  addWindowActions(intervalsMenu,
                   {&Ui::MainWindow::actionStep, &Ui::MainWindow::actionGroupAxes,
                    &Ui::MainWindow::action2dIntervals, &Ui::MainWindow::action2dChannelGroups,
                    &Ui::MainWindow::actionCursorLabel, &Ui::MainWindow::actionClipData,
                    &Ui::MainWindow::actionShowNTrials, &Ui::MainWindow::actionShowTrialSelector});
}

// Without a main window every key counts as unchecked, so resizeEvent then takes its direct path
// instead of the delayed one.
bool QVornaEEGView::isChecked(const char* key) const {
  return mainWindow && mainWindow->isActionChecked(QLatin1String(key));
}

void QVornaEEGView::keyReleaseEvent(QKeyEvent* event) {
  // Shift ends here and is not passed on; other keys go to the base class, which leaves them to
  // the parent widget.
  if (event->key() == Qt::Key_Shift) {
    shiftHeld = false;
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void QVornaEEGView::dragEnterEvent(QDragEnterEvent* event) {
  // Files dragged from a file manager arrive as URLs. Any other drag is ignored, which lets Qt
  // offer it to the parent widget.
  if (event->mimeData() && event->mimeData()->hasUrls())
    event->acceptProposedAction();
  else
    event->ignore();
}

// Files are dropped on the main window, not here.
void QVornaEEGView::dragMoveEvent(QDragMoveEvent*) {}
void QVornaEEGView::dragLeaveEvent(QDragLeaveEvent*) {}
void QVornaEEGView::dropEvent(QDropEvent*) {}

void QVornaEEGView::paintEvent(QPaintEvent*) {
  // Moved to a screen of another pixel density: the picture is made again at the new one before
  // it is shown, rather than scaled.
  if (!cachedImage.isNull() && cachedImage.devicePixelRatio() != devicePixelRatioF())
    refreshPixmap(nullptr, false);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Only the finished picture is copied here and the overlays are drawn over it, so moving a band
  // or selection does not draw the curves again.
  painter.drawImage(0, 0, cachedImage);
  const QPen pen(palette().color(QPalette::Light).darker(200));
  if (rubberBandVisible) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, hence the
    // -1. A band at x = 5 with width 10 paints columns 5 to 14, and 14 is the right() that
    // updateRubberBandEdges refreshes. normalized() allows for a band dragged up or to the left.
    painter.drawRect(rubberBand.normalized().adjusted(0, 0, -1, -1));
  }
  const auto drawSelection = [&](const QRect& rect) {
    painter.setPen(pen);
    // The brush is translucent, so the curves stay visible under the selection.
    painter.setBrush(*selectionBrush);
    painter.drawRect(rect.normalized().adjusted(0, 0, -1, -1));
  };
  if (selectionVisible)
    drawSelection(selection);
  if (!keptSelection.isNull())
    drawSelection(keptSelection);
}

// The band has no fill, so repainting four strips one pixel wide is enough. They are taken from
// the current rubberBand: when it moves, the strips must be marked before the change to erase the
// old outline and after it to show the new one.
void QVornaEEGView::updateRubberBandEdges() {
  const QRect rect = rubberBand.normalized();
  update(rect.left(), rect.top(), rect.width(), 1);
  update(rect.left(), rect.top(), 1, rect.height());
  update(rect.left(), rect.bottom(), rect.width(), 1);
  update(rect.right(), rect.top(), 1, rect.height());
}

// Unlike the band, the selection is filled, so its whole area has to be repainted.
void QVornaEEGView::updateSelectionArea() { update(selection.normalized()); }

// Places the child boxes and works out the channel stack first, since the picture depends on them.
// Then it either makes the picture at once or, with vertically arranged axes, leaves that to
// timedResizeEvent, which sends a second resize event through here.
void QVornaEEGView::resizeEvent(QResizeEvent*) {
  const int w = width();
  const int h = height();
  widgetWidth = w;
  widgetHeight = h;
  if (labelBox)
    labelBox->setGeometry(10, h - 110, w / 2, 100);
  if (globalPowerBox)
    globalPowerBox->setGeometry(w - kPowerBoxSize, 0, kPowerBoxSize, kPowerBoxSize);
  if (trialSelector)
    trialSelector->setGeometry(w - 85, h - 130, 70, 100);
  // The stacked channel panels line up with the vertical bar's scroll bar, between its two spin
  // boxes; without the bar they take the whole height.
  stackOffset = 0;
  stackHeight = h;
  // isVisible() is also false while a parent of the bar is hidden, in which case the whole-height
  // values set above stay in force.
  if (vertNavigator && vertNavigator->isVisible()) {
    QDoubleSpinBox* top = vertNavigator->NVisibleChannelsSpin;
    QDoubleSpinBox* bottom = vertNavigator->NVisiblePointsSpin;
    // The bar is a sibling: map through global coordinates.
    const auto fromBar = [this](const QPoint& p) {
      return mapFromGlobal(vertNavigator->mapToGlobal(p));
    };
    // The lower right corner of the upper spin box; pointsCorner is the upper right corner of the
    // lower one. The stack fills the height between them.
    channelSpinCorner = fromBar(top->pos() + QPoint(top->width(), top->height()));
    const QPoint pointsCorner = fromBar(bottom->pos() + QPoint(bottom->width(), 0));
    channelScrollPos = fromBar(vertNavigator->FirstVisibleChannelScroll->pos());
    // With the corners at y = 30 and y = 570, the stack starts at 30 and is 540 high. If the bar
    // is too short to leave room between its spin boxes, the whole height is kept, so the stack
    // height cannot become zero or negative here.
    if (pointsCorner.y() > channelSpinCorner.y()) {
      stackOffset = channelSpinCorner.y();
      stackHeight = pointsCorner.y() - channelSpinCorner.y();
    }
  }
  // After the stack's place: a band over the rows starts at its top.
  placeLegendBox();
  // Every further resize restarts the 100 ms wait, so the picture is made only once the size has
  // settled; hasData is off in the meantime. inTimedResize marks the pass sent by the timer, which
  // must get through, or it would start the timer again without end.
  if (isChecked("AxesArrVertical") && !inTimedResize) {
    resizeTimer->stop();
    hasData = false;
    resizeTimer->start(100);
    return;
  }
  inTimedResize = false;
  refreshPixmap(nullptr, false);
}

// Runs when the size has been steady for the timer's interval: restores hasData, fits the axis
// fonts to the view's shape and repeats the resize with inTimedResize set, so that it goes through
// to refreshPixmap.
void QVornaEEGView::timedResizeEvent() {
  ++timedResizes;
  inTimedResize = true;
  hasData = axesArranged;
  if (navigator && height() > 0) {
    // Height as a percentage of width: a view of 800 by 400 gives 50, so letters are set at half
    // width. The cast drops the fraction, so a view more than a hundred times as wide as high
    // gives 0, and the fonts keep their former stretch.
    const auto stretch = static_cast<int>(1.0F / (float(width()) / float(height())) * 100.0F);
    if (stretch > 0) {
      navigator->axisFont.setStretch(stretch);
      navigator->axisLabelFont.setStretch(stretch);
    }
  }
  // The old size only has to differ from the new one, as resizeEvent does not read it. sendEvent
  // returns after the event has been handled, so it can live on the stack and the flag is still
  // set while resizeEvent runs.
  QResizeEvent event(size(), size() - QSize(1, 1));
  QCoreApplication::sendEvent(this, &event);
  inTimedResize = false;
  // The stack's height is known now: as many channels as have legible rows.
  fitChannelPage();
  if (navigator)
    navigator->update();
}

} // namespace QVornaMainWindow

// The three bars around the EEG view: construction, the shared white paint, the factor menu.
// The forms are named here so that the build generates them (the bars' headers include them).
#include "ui_qvornaeegviewrawhorznavigator.h"
#include "ui_qvornaeegviewrawhorztopnavigator.h"
#include "ui_qvornaeegviewrawvertnavigator.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"

#include "document/qvornadoc.h"
#include "shell/dialogfont.h"
#include "shell/pictograms.h"

#include <QtGui/QBrush>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

namespace QVornaMainWindow {

namespace {

// Each call makes a new brush, so every bar owns its own and frees it with itself.
std::unique_ptr<QBrush> whiteBrush() {
  return std::make_unique<QBrush>(QColor(255, 255, 255, 255), Qt::SolidPattern);
}

// The whole bar in its brush, no outline; then the base class.
void fillBar(QWidget* bar, const QBrush& brush) {
  // The painter ends when this function returns, so none is active on the bar when the caller
  // passes the event to the base class.
  QPainter painter(bar);
  painter.setBrush(brush);
  // Without a pen the rectangle covers exactly width by height pixels; an outline would reach one
  // pixel further right and down.
  painter.setPen(Qt::NoPen);
  painter.drawRect(0, 0, bar->width(), bar->height());
}

} // namespace

QVornaEEGViewRawHorzNavigator::QVornaEEGViewRawHorzNavigator(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  // Creates the child controls, so it comes before the font pass over children() and before the
  // scroll bar is touched.
  setupUi(this);
  applyDialogFont(this, children());
  // paintEvent dereferences the brush without a check, so it has to exist before the first paint.
  backgroundBrush = whiteBrush();
  // A click or Tab gives the bar the keyboard, so its keys reach it.
  FirstVisiblePointScroll->setFocusPolicy(Qt::StrongFocus);
  // The bar now sees the scroll bar's events before the scroll bar does; eventFilter decides which
  // ones go on.
  FirstVisiblePointScroll->installEventFilter(this);
}

bool QVornaEEGViewRawHorzNavigator::eventFilter(QObject* watched, QEvent* event) {
  // A scroll bar's own keys run against its arrows (Left steps later): Left and Right step the
  // window as the left and right arrows do.
  if (watched == FirstVisiblePointScroll && event->type() == QEvent::KeyPress) {
    // The cast is valid only because the type was checked to be KeyPress. A held key repeats as
    // further presses, so it keeps stepping.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
      // Moves by the bar's single step and stays within its range: from value 5 with step 10 and
      // minimum 0, Left ends at 0.
      FirstVisiblePointScroll->triggerAction(key == Qt::Key_Left
                                                 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
      // Swallows the key; otherwise the scroll bar would handle it too and step a second time.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Defined here because the header only forward-declares QBrush, and unique_ptr needs the complete
// type to delete it.
QVornaEEGViewRawHorzNavigator::~QVornaEEGViewRawHorzNavigator() = default;

// Qt paints child widgets after their parent, so the fill lies beneath the controls.
void QVornaEEGViewRawHorzNavigator::paintEvent(QPaintEvent* event) {
  fillBar(this, *backgroundBrush);
  QWidget::paintEvent(event);
}

QVornaEEGViewRawVertNavigator::QVornaEEGViewRawVertNavigator(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  backgroundBrush = whiteBrush();
}

QVornaEEGViewRawVertNavigator::~QVornaEEGViewRawVertNavigator() = default;

void QVornaEEGViewRawVertNavigator::paintEvent(QPaintEvent* event) {
  fillBar(this, *backgroundBrush);
  QWidget::paintEvent(event);
}

QVornaEEGViewRawHorzTopNavigator::QVornaEEGViewRawHorzTopNavigator(QWidget* parent,
                                                                   Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  backgroundBrush = whiteBrush();
  // The menu has no parent, so the unique_ptr alone deletes it. Adding an action does not hand its
  // ownership to the menu.
  factorMenu = std::make_unique<QMenu>();
  // The row order is the menu's order, from 0.1 up to 20.
  const std::pair<QAction*, void (QVornaEEGViewRawHorzTopNavigator::*)()> factors[] = {
      {actionZoom_x_1, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactorp1},
      {actionZoom_x_2, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactorp2},
      {actionZoom_x_5, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactorp5},
      {actionZoom_x1, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor1},
      {actionZoom_x2, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor2},
      {actionZoom_x3, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor3},
      {actionZoom_x4, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor4},
      {actionZoom_x5, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor5},
      {actionZoom_x8, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor8},
      {actionZoom_x10, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor10},
      {actionZoom_x15, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor15},
      {actionZoom_x20, &QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor20}};
  for (const auto& [action, slot] : factors) {
    factorMenu->addAction(action);
    connect(action, &QAction::triggered, this, slot);
  }
  // The factors' drawings instead of the form's fixed-size images, sharp at the button's size.
  const std::pair<QAction*, const char*> pictures[] = {
      {actionZoom_x_1, "ZoomX.1_20.xpm"}, {actionZoom_x_2, "ZoomX.2_20.xpm"},
      {actionZoom_x_5, "ZoomX.5_20.xpm"}, {actionZoom_x1, "ZoomX1_20.xpm"},
      {actionZoom_x2, "ZoomX2_20.xpm"},   {actionZoom_x3, "ZoomX3_20.xpm"},
      {actionZoom_x4, "ZoomX4_20.xpm"},   {actionZoom_x5, "ZoomX5_20.xpm"},
      {actionZoom_x8, "ZoomX8_20.xpm"},   {actionZoom_x10, "ZoomX10_20.xpm"},
      {actionZoom_x15, "ZoomX15_20.xpm"}, {actionZoom_x20, "ZoomX20_20.xpm"}};
  for (const auto& [action, picture] : pictures)
    action->setIcon(QVornaIcons::icon(QLatin1String(picture)));
  // Runs after the loop above, since it copies the icon the action has at that moment.
  zoomFactorButton->setIcon(actionZoom_x1->icon());
}

QVornaEEGViewRawHorzTopNavigator::~QVornaEEGViewRawHorzTopNavigator() = default;

void QVornaEEGViewRawHorzTopNavigator::paintEvent(QPaintEvent* event) {
  fillBar(this, *backgroundBrush);
  QWidget::paintEvent(event);
}

void QVornaEEGViewRawHorzTopNavigator::OnVertZoomFactorButton() {
  // pos() is relative to the button's parent, so this relies on the button being a direct child of
  // the bar. With the bar at (100, 200) on the screen and a button 24 high at (10, 4), the menu's
  // point becomes (110, 228).
  QPoint at = mapToGlobal(zoomFactorButton->pos());
  at.ry() += zoomFactorButton->height();
  // Returns at once; the choice arrives later through the action's triggered signal.
  factorMenu->popup(at, actionZoom_x1);
}

// The icon changes and the button is released even without a view or data; only the zoom and the
// redraw depend on them.
void QVornaEEGViewRawHorzTopNavigator::chooseFactor(QAction* action, float factor) {
  zoomFactorButton->setIcon(action->icon());
  // Any loaded data set takes the factor, also while the view waits to repaint after a resize.
  if (view && view->document && !view->document->dataSets.isEmpty()) {
    // The factor replaces the previous one instead of multiplying it: x2 followed by x5 gives 5,
    // not 10. It is stored before the refresh so that the redraw can use it.
    view->verticalZoom = factor;
    view->refreshPixmap(nullptr, false);
  }
  zoomFactorButton->setDown(false);
}

// Each slot names its action and its number separately, and nothing checks that they agree. A
// further factor needs an action, a slot, and a row in both constructor tables.
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactorp1() { chooseFactor(actionZoom_x_1, 0.1F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactorp2() { chooseFactor(actionZoom_x_2, 0.2F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactorp5() { chooseFactor(actionZoom_x_5, 0.5F); }
// Uses the action whose icon the button shows at the start and which the menu opens on.
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor1() { chooseFactor(actionZoom_x1, 1.0F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor2() { chooseFactor(actionZoom_x2, 2.0F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor3() { chooseFactor(actionZoom_x3, 3.0F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor4() { chooseFactor(actionZoom_x4, 4.0F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor5() { chooseFactor(actionZoom_x5, 5.0F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor8() { chooseFactor(actionZoom_x8, 8.0F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor10() { chooseFactor(actionZoom_x10, 10.0F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor15() { chooseFactor(actionZoom_x15, 15.0F); }
void QVornaEEGViewRawHorzTopNavigator::onVertZoomFactor20() { chooseFactor(actionZoom_x20, 20.0F); }

} // namespace QVornaMainWindow

// The bars' headers have no source file of their own name: their meta-objects are built here.
#include "moc_qvornaeegviewrawhorznavigator.cpp"
#include "moc_qvornaeegviewrawhorztopnavigator.cpp"
#include "moc_qvornaeegviewrawvertnavigator.cpp"

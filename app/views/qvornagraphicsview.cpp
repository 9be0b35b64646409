// The graphics view: construction, layout of the axes stack, resize, refresh and clearing.
#include "views/qvornagraphicsview.h"

#include "docks/qvornapropertiesview.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicssplineitems.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QGuiApplication>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QPaintEngine>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QUndoStack>
#include <QtOpenGLWidgets/QOpenGLWidget>
#include <QtWidgets/QGraphicsEffect>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <cmath>
#include <vector>

namespace QVornaMainWindow {

namespace {
Q_LOGGING_CATEGORY(graphicsViewLog, "vorna")

// The renderer a context of the default format gets here, asked once per process.
QByteArray openGLRenderer() {
  static const QByteArray renderer = [] {
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.create() || !surface.isValid() || !context.makeCurrent(&surface))
      return QByteArray();
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QByteArray name(text ? text : "");
    context.doneCurrent();
    return name;
  }();
  return renderer;
}
} // namespace

bool QVornaGraphicsView::openGLViewportFor(const QString& platform, const QByteArray& renderer) {
  // Platforms that draw no OpenGL (the headless one of the tests) keep the plain widget viewport,
  // which draws the same scene.
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
    return false;
  const QByteArray name = renderer.toLower();
  if (name.isEmpty())
    return false;
  // Mesa's llvmpipe, softpipe and swrast, and the software renderers named as such.
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software"})
    if (name.contains(software))
      return false;
  return true;
}

QVornaGraphicsView::QVornaGraphicsView(QWidget* parent) : QGraphicsView(parent) {
  setScene(&graphicsScene);
  const QString platform = QGuiApplication::platformName();
  const bool headless =
      platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
  if (openGLViewportFor(platform, headless ? QByteArray() : openGLRenderer())) {
    openGLViewport = new QOpenGLWidget;
    setViewport(openGLViewport);
  } else {
    // The scene's background covers every pixel a paint exposes: the viewport's own fill
    // beneath it would only be written over.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // The cursor monitors follow the mouse without a pressed button.
  viewport()->setMouseTracking(true);
  // Curves and ticks move on every step through time: an item index would be rebuilt each time.
  graphicsScene.setItemIndexMethod(QGraphicsScene::NoIndex);
  graphicsScene.setSceneRect(sceneLeft, sceneTop, sceneWidth, sceneHeight);
  graphicsScene.setBackgroundBrush(QBrush(QColor(228, 228, 228)));
  fitSceneToWidget();
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setDragMode(QGraphicsView::NoDrag);
  setRubberBandSelectionMode(Qt::ContainsItemShape);
  shadeItem = new QGraphicsPathItem;
  graphicsScene.addItem(shadeItem);
  shadeItem->setZValue(50);
  shadeItem->setBrush(QBrush(QColor(80, 80, 80, 25)));
  shadeItem->hide();
  selectionOutlineItem = new QGraphicsPathItem;
  graphicsScene.addItem(selectionOutlineItem);
  selectionOutlineItem->setZValue(45);
  selectionOutlineItem->setPen(QPen(QBrush(Qt::gray), 0, Qt::DotLine));
  selectionOutlineItem->hide();
  shadeItem->setBrush(shadeBrush);
  shadeItem->setPen(Qt::NoPen);
  splineAcceptItem = new QVornaPlot::QVornaGraphicsSplineAcceptItem(QStringLiteral("Accept"));
  splineRejectItem = new QVornaPlot::QVornaGraphicsSplineAcceptItem(QStringLiteral("Reject"));
  for (QVornaPlot::QVornaGraphicsSplineAcceptItem* button : {splineAcceptItem, splineRejectItem}) {
    graphicsScene.addItem(button);
    button->setAcceptHoverEvents(true);
    button->hide();
  }
}

QVornaGraphicsView::~QVornaGraphicsView() {
  while (!axesList.empty()) {
    delete axesList.back();
    axesList.pop_back();
  }
  delete timeAxes;
  timeAxes = nullptr;
  setScene(nullptr);
}

int QVornaGraphicsView::analysisType() const {
  return links.mainWindow ? links.mainWindow->currentAnalysisType() : int(QVorna::ECG);
}

void QVornaGraphicsView::fitSceneToWidget() {
  resetTransform();
  scale(width() / sceneWidth, height() / sceneHeight);
  scale(1.0, verticalZoom);
}

void QVornaGraphicsView::layoutAxes() {
  QVornaDoc* doc = links.doc;
  if (!doc || doc->graphicsAxesSettings.isEmpty())
    return;
  const double w = std::max(1, width());
  const double h = std::max(1, height());
  const double sx = sceneUnitsPerPixelX = sceneWidth / w;
  const double sy = sceneUnitsPerPixelY = sceneHeight / verticalZoom / h;
  leftMarginScene = marginLeftPx * sx;
  rightMarginScene = marginRightPx * sx;
  topMarginScene = marginTopPx * sy;
  bottomMarginScene = marginBottomPx * sy;
  timeAxesHeightScene = timeAxesHeightPx * sy;
  axesAreaRect = QRectF(leftMarginScene - 5000.0, topMarginScene - 5000.0,
                        10000.0 - leftMarginScene - rightMarginScene,
                        10000.0 - topMarginScene - bottomMarginScene);
  const double innerHeight = axesAreaRect.height();
  int weighted = 0;
  int weightSum = 0;
  for (const QVornaPlot::QVornaGraphicsAxesSettings* s : doc->graphicsAxesSettings) {
    weighted += s->heightWeight > 0 ? 1 : 0;
    weightSum += std::max(s->heightWeight, 0);
  }
  // No axes with a positive weight: every axes gets zero height, nothing is divided by zero.
  axesGapPx = weighted > 0 ? 5.0 / weighted : 5.0;
  axesGapScene = axesGapPx * sy;
  totalGapScene = std::max(weighted - 1, 0) * axesGapScene;
  totalGapPx = std::max(weighted - 1, 0) * axesGapPx;
  heightPerWeightScene = weightSum > 0 ? (innerHeight - totalGapScene) / weightSum : 0.0;
  heightPerWeightPx = heightPerWeightScene / sy;
  axesAreaWidthScene = sceneWidth - leftMarginScene - rightMarginScene;
  axesAreaWidthPx = axesAreaWidthScene / sx;
  plotTopInsetScene = plotInsetTopPx * sy;
  plotBottomInsetScene = plotInsetBottomPx * sy;
  yLabelWidthScene = plotInsetLeftPx * sx;
  plotRightInsetScene = plotInsetRightPx * sx;
  plotWidthScene = axesAreaWidthScene - yLabelWidthScene - plotRightInsetScene;
  plotWidthPx = plotWidthScene / sx;
  plotAreaPx[0] = marginLeftPx + plotInsetLeftPx;
  plotAreaPx[1] = marginTopPx + plotInsetTopPx;
  plotAreaPx[2] = w - marginRightPx - plotInsetRightPx - plotAreaPx[0];
  plotAreaPx[3] = h - marginBottomPx - plotInsetBottomPx - plotAreaPx[1];
  double y = sceneTop + topMarginScene;
  double p = marginTopPx;
  double previousBottom = marginTopPx - axesGapPx;
  for (QVornaPlot::QVornaGraphicsAxesSettings* s : doc->graphicsAxesSettings) {
    const int g = std::max(s->heightWeight, 0);
    const double a = g * heightPerWeightScene;
    const double aPx = g * heightPerWeightPx;
    const double plotH = a != 0.0 ? a - plotTopInsetScene - plotBottomInsetScene : 0.0;
    const double plotHPx = aPx != 0.0 ? aPx - plotInsetTopPx - plotInsetBottomPx : 0.0;
    s->axesRect = QRectF(sceneLeft + leftMarginScene, y, axesAreaWidthScene, a);
    s->axesPixelRect = QRectF(marginLeftPx, p, axesAreaWidthPx, aPx);
    s->plotRect = QRectF(sceneLeft + leftMarginScene + yLabelWidthScene, y + plotTopInsetScene,
                         plotWidthScene, plotH);
    s->plotPixelRect =
        QRectF(marginLeftPx + plotInsetLeftPx, p + plotInsetTopPx, plotWidthPx, plotHPx);
    if (g > 0) {
      if (std::floor(1000.0 * (p - previousBottom)) / 1000.0 !=
          std::floor(1000.0 * axesGapPx) / 1000.0)
        qCDebug(graphicsViewLog) << "WARNING: = axes distance is wrong!";
      previousBottom = p + aPx;
      y += a + axesGapScene;
      p += aPx + axesGapPx;
    }
  }
  const QRectF first = doc->graphicsAxesSettings.front()->plotRect;
  const QRectF last = doc->graphicsAxesSettings.back()->plotRect;
  plotsBoundingRect = QRectF(first.topLeft(), last.bottomRight());
  if (QVornaPlot::QVornaGraphicsAxesSettings* t = doc->extraAxesSettings) {
    const double ty = sceneBottom - bottomMarginScene - timeAxesHeightScene;
    const double tPx = h - marginBottomPx - timeAxesHeightPx;
    t->axesRect = QRectF(sceneLeft + leftMarginScene, ty, axesAreaWidthScene, timeAxesHeightScene);
    t->axesPixelRect = QRectF(marginLeftPx, tPx, axesAreaWidthPx, timeAxesHeightPx);
    t->plotRect = QRectF(sceneLeft + leftMarginScene + yLabelWidthScene, ty, plotWidthScene,
                         timeAxesHeightScene);
    t->plotPixelRect = QRectF(marginLeftPx + plotInsetLeftPx, tPx, plotWidthPx, timeAxesHeightPx);
  }
  std::vector<QVornaPlot::QVornaGraphicsAxes*> all = axesList;
  if (timeAxes)
    all.push_back(timeAxes);
  for (QVornaPlot::QVornaGraphicsAxes* axes : all) {
    axes->unitsPerPixelX = sx;
    axes->unitsPerPixelY = sy;
    axes->verticalStretch = verticalZoom;
    axes->aspectRatio = w / h;
  }
}

void QVornaGraphicsView::setAxesRects() {
  QVornaDoc* doc = links.doc;
  if (!doc)
    return;
  for (size_t i = 0; i < axesList.size(); ++i)
    if (auto* s = doc->graphicsAxesSettings.value(qsizetype(i), nullptr))
      axesList[i]->setRect(s->axesRect);
}

void QVornaGraphicsView::placeMonitors() {
  if (!monitorContainer || !monitorContainer->layout())
    return;
  // The container's layouts hold the scroll bar and the monitors; their margins line them up
  // with the plot area.
  const int left = int(plotAreaPx[0]);
  const int right = std::max(0, width() - int(plotAreaPx[0] + plotAreaPx[2]));
  QLayout* outer = monitorContainer->layout();
  for (int i = 0; i < outer->count(); ++i) {
    QLayout* row = outer->itemAt(i)->layout();
    if (!row)
      continue;
    const QMargins m = row->contentsMargins();
    row->setContentsMargins(left, m.top(), right, m.bottom());
  }
}

void QVornaGraphicsView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  const double w = std::max(1, width());
  const double h = std::max(1, height());
  sceneUnitsPerPixel = QPointF(sceneWidth / w, sceneHeight / h);
  sceneUnitsPerPixelX = sceneUnitsPerPixel.x();
  sceneUnitsPerPixelY = sceneUnitsPerPixel.y();
  fitSceneToWidget();
  centerOn(0, 0);
  layoutAxes();
  for (QVornaPlot::QVornaGraphicsAxes* axes : axesList)
    axes->updateAll();
  if (timeAxes)
    timeAxes->updateAll();
  setAxesRects();
  placeMonitors();
  if (splineEditActive)
    placeSplineOverlay();
}

const QImage& QVornaGraphicsView::composeFrame(const QRegion& exposed) {
  const qreal ratio = viewport()->devicePixelRatioF();
  const QSize size = viewport()->size() * ratio;
  // The raster viewport's format: semi-transparent strokes round as they do there.
  if (composedFrame.size() != size) {
    composedFrame = QImage(size, QImage::Format_ARGB32_Premultiplied);
    composedFrame.fill(graphicsScene.backgroundBrush().color());
  }
  composedFrame.setDevicePixelRatio(ratio);
  // As the view paints itself (its render() would clip by a path): its hints and transform,
  // the background, the items bottom up (each top-level item draws its children), the foreground.
  QPainter composer(&composedFrame);
  // Clipped only where part of it is drawn: a clip rounds faint strokes differently.
  if (exposed != QRegion(viewport()->rect()))
    composer.setClipRegion(exposed);
  composer.setRenderHints(composer.renderHints(), false);
  composer.setRenderHints(renderHints(), true);
  composer.setWorldTransform(viewportTransform());
  const QRectF sceneArea = mapToScene(exposed.boundingRect()).boundingRect();
  drawBackground(&composer, sceneArea);
  QList<QGraphicsItem*> items =
      graphicsScene.items(sceneArea, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
  std::vector<QStyleOptionGraphicsItem> options(size_t(items.size()));
  drawItems(&composer, int(items.size()), items.data(), options.data());
  drawForeground(&composer, sceneArea);
  return composedFrame;
}

void QVornaGraphicsView::paintEvent(QPaintEvent* event) {
  if (!openGLViewport) {
    QGraphicsView::paintEvent(event);
    return;
  }
  // An OpenGL painter draws each of the scene's few hundred items (texts, dotted grid lines,
  // curve strokes) as draw calls of their own, tens of milliseconds a frame on a software
  // renderer; the raster engine composes the same picture in a few, which then reaches the
  // viewport as one image.
  const QImage& frame = composeFrame(event->region());
  const qreal ratio = frame.devicePixelRatio();
  QPainter painter(viewport());
  for (const QRect& r : event->region())
    painter.drawImage(r, frame, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
}

void QVornaGraphicsView::drawBackground(QPainter* painter, const QRectF& rect) {
  const QBrush brush = graphicsScene.backgroundBrush();
  const QPaintEngine* engine = painter->paintEngine();
  const QTransform view = painter->worldTransform();
  if (backgroundBrush().style() != Qt::NoBrush || brush.style() != Qt::SolidPattern ||
      !brush.isOpaque() || !engine || engine->type() != QPaintEngine::Raster ||
      view.type() > QTransform::TxScale) {
    // The viewport does not fill itself (see the constructor): what it would have shown stays
    // beneath a background that lets it through.
    const QBrush& drawn = backgroundBrush().style() != Qt::NoBrush ? backgroundBrush() : brush;
    if (!openGLViewport && !(drawn.style() == Qt::SolidPattern && drawn.isOpaque()))
      painter->fillRect(rect, viewport()->palette().brush(viewport()->backgroundRole()));
    QGraphicsView::drawBackground(painter, rect);
  } else {
    // The plots' opaque backgrounds are filled over it at once: the pixels well inside them
    // are left out of the scene's fill, the same picture for about half the writes.
    QRegion area(view.mapRect(rect).toAlignedRect() & viewport()->rect());
    for (const QVornaPlot::QVornaGraphicsAxes* axes : axesList) {
      const QGraphicsRectItem* plot = axes->backgroundItem;
      if (!plot || !plot->isVisible() || plot->effectiveOpacity() != 1.0 ||
          plot->graphicsEffect() || plot->brush().style() != Qt::SolidPattern ||
          !plot->brush().isOpaque())
        continue;
      const QTransform device = plot->sceneTransform() * view;
      if (device.type() > QTransform::TxScale)
        continue;
      // A pixel is filled where its centre lies inside: one pixel in from every edge is sure.
      const QRectF d = device.mapRect(plot->rect());
      const QPoint from(int(std::ceil(d.left())) + 1, int(std::ceil(d.top())) + 1);
      const QPoint to(int(std::floor(d.right())) - 2, int(std::floor(d.bottom())) - 2);
      if (to.x() >= from.x() && to.y() >= from.y())
        area -= QRect(from, to);
    }
    painter->save();
    painter->resetTransform();
    for (const QRect& r : area)
      painter->fillRect(r, brush.color());
    painter->restore();
  }
  if (monitorContainer)
    monitorContainer->update();
}

void QVornaGraphicsView::refreshScene() {
  ++sceneRefreshes;
  QVornaDoc* doc = links.doc;
  const int type = analysisType();
  // The time toolbar, the properties dock and the scorer follow the main window's control
  // states, which also serve the EEG view; the view sets only what it draws.
  bool hasData = false;
  if (doc) {
    if (type == QVorna::VIEWRESULTS) {
      const ResultsSignalSet* set = doc->resultsSignalSets.value(0, nullptr);
      hasData = set && set->hasEntry();
    } else {
      const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
      hasData = ds && !ds->dataTraces.empty();
    }
  }
  hasData = hasData && !axesList.empty();
  graphicsScene.setBackgroundBrush(QBrush(hasData ? QColor(0xe4, 0xe4, 0xe4) : QColor(Qt::white)));
  if (monitorContainer)
    monitorContainer->setVisible(hasData);
  viewport()->update();
}

void QVornaGraphicsView::clearScene() {
  QVornaDoc* doc = links.doc;
  if (doc) {
    delete doc->graphicsScales;
    doc->graphicsScales = nullptr;
    while (!doc->graphicsAxesSettings.isEmpty())
      delete doc->graphicsAxesSettings.takeLast();
    // The ruler's record is rebuilt with every scene.
    delete doc->extraAxesSettings;
    doc->extraAxesSettings = nullptr;
  }
  while (!axesList.empty()) {
    delete axesList.back();
    axesList.pop_back();
  }
  delete timeAxes;
  timeAxes = nullptr;
  // The readout named a sample of the signals just released.
  showCursorTime(0.0, true);
  showCursorValue(0.0, true);
}

void QVornaGraphicsView::setNavigationBlocked(bool blocked) {
  navigationBlocked = blocked;
  if (timeToolBar)
    timeToolBar->setEnabled(!blocked);
  if (timeScrollBar)
    timeScrollBar->setEnabled(!blocked);
}

void QVornaGraphicsView::pushEditCommand(QUndoCommand* command) {
  if (links.mainWindow && links.mainWindow->editUndoStack)
    links.mainWindow->editUndoStack->push(command);
  else
    delete command;
}

void QVornaGraphicsView::pushNavigationCommand(QUndoCommand* command) {
  if (links.mainWindow && links.mainWindow->navigationUndoStack)
    links.mainWindow->navigationUndoStack->push(command);
  else
    delete command;
}

void QVornaGraphicsView::undoEdit() {
  ++undoRequests;
  if (links.mainWindow && links.mainWindow->editUndoStack)
    links.mainWindow->editUndoStack->undo();
  repaintEdit();
}

void QVornaGraphicsView::redoEdit() {
  ++redoRequests;
  if (links.mainWindow && links.mainWindow->editUndoStack)
    links.mainWindow->editUndoStack->redo();
  repaintEdit();
}

void QVornaGraphicsView::repaintEdit() {
  // The view's own update() repaints only its frame and scroll bars, and the scene's notice of
  // the changed curve does not reach an OpenGL viewport's picture: the viewport is asked
  // itself, as a zoom does.
  viewport()->update();
}

} // namespace QVornaMainWindow

// The 3D view's tile canvas (offscreen): tile and caption positions with and without overlap,
// caption halving, labels, colour bar, scene widening, selection types and the zoom limits.
#include "document/qvorna3dview.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QGraphicsTextItem>
#include <QtWidgets/QScrollBar>

#include <cmath>

using QVornaMainWindow::QVorna3dView;

namespace {

QPixmap tile(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::gray);
  return p;
}

// A 2 x 3 series of 100 x 80 tiles as the GL viewer lays it out.
void lay(QVorna3dView& view, bool overlap) {
  view.setTileLayout(0, 0, 2, 3, 0, overlap, 25, 10);
  view.removeAllItems();
  view.setSceneSize(200, 240);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 2; ++column)
      view.addCaptionedPixmap(column, row, tile(100, 80), QStringLiteral("c"), 0, 0);
}

void wheel(QVorna3dView& view, int delta) {
  QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view.viewport(), &event);
}

void key(QVorna3dView& view, QEvent::Type type, int k) {
  QKeyEvent event(type, k, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &event);
}

} // namespace

TEST(ThreeDView, TilesSitOnTheGridWithAndWithoutOverlap) {
  vornaTest::application();
  QVorna3dView view;
  view.initScene();
  EXPECT_EQ(view.sceneRect(), QRectF(0, 0, 1000, 1000));
  for (bool overlap : {false, true}) {
    lay(view, overlap);
    ASSERT_EQ(view.pixmapItems.size(), 6);
    ASSERT_EQ(view.textItems.size(), 6);
    EXPECT_EQ(view.firstTileRect, QRectF(0, 0, 100, 80));
    const double sx = overlap ? 0.9 : 1.0;
    const double sy = overlap ? 0.75 : 1.0;
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 2; ++column) {
        const QGraphicsPixmapItem* t = view.pixmapItems[row * 2 + column];
        EXPECT_DOUBLE_EQ(t->pos().x(), column * 100 * sx) << overlap;
        EXPECT_DOUBLE_EQ(t->pos().y(), row * 80 * sy) << overlap;
        const QGraphicsTextItem* c = view.textItems[row * 2 + column];
        EXPECT_DOUBLE_EQ(c->pos().x(), t->pos().x() + 50 - c->sceneBoundingRect().width() / 2);
        EXPECT_DOUBLE_EQ(c->pos().y(), t->pos().y());
        EXPECT_EQ(c->zValue(), 1.0);
      }
    // Tiles stack in adding order between -1 and 1: zStep = 2 / 7.
    EXPECT_FLOAT_EQ(static_cast<float>(view.pixmapItems.last()->zValue()), -1.0f + 6 * 2.0f / 7);
  }
  view.updateSceneRect(true, true);
  EXPECT_EQ(view.sceneRect(), QRectF(-50, -40, 300, 320));
  view.updateSceneRect(false, true);
  EXPECT_EQ(view.sceneRect(), QRectF(0, -40, 200, 320));
  view.updateSceneRect(false, false);
  EXPECT_EQ(view.sceneRect(), QRectF(0, -40, 200, 320));
  view.addPixmapItem(tile(20, 80), 0, 0, 1);
  EXPECT_EQ(view.pixmapItems.last()->pos(), QPointF(-100, 0));

  // After a clear nothing is recorded: the plain content rectangle and the bar at (0, 0).
  view.removeAllItems();
  EXPECT_TRUE(view.scene.items().isEmpty());
  view.updateSceneRect(true, true);
  EXPECT_EQ(view.sceneRect(), QRectF(0, 0, 200, 240));
  view.addPixmapItem(tile(20, 80), 0, 0, 0);
  EXPECT_EQ(view.pixmapItems.last()->pos(), QPointF(0, 0));
  EXPECT_EQ(view.pixmapItems.last()->flags(), QGraphicsItem::GraphicsItemFlags());

  // No tiles in the layout: zStep 2, so the first tile lies level with the captions.
  view.setTileLayout(0, 0, 0, 0, 0, false, 0, 0);
  view.removeAllItems();
  view.addCaptionedPixmap(0, 0, tile(10, 10), QString(), 0, 0);
  EXPECT_EQ(view.pixmapItems.first()->zValue(), 1.0);
}

TEST(ThreeDView, CaptionsAndLabelsHalveAboveSevenTenths) {
  vornaTest::application();
  QVorna3dView view;
  view.initScene();
  view.setTileLayout(0, 0, 2, 1, 0, false, 0, 0);
  const QString caption = QStringLiteral("a fairly long caption");
  QGraphicsTextItem probe(caption);
  probe.setFont(view.font());
  const double width = probe.boundingRect().width();
  // A caption at most 0.7 times the tile width is kept; a wider one is halved.
  const int exact = static_cast<int>(std::ceil(width / 0.7));
  const int narrow = static_cast<int>(std::floor(width / 0.7)) - 2;
  view.removeAllItems();
  view.addCaptionedPixmap(0, 0, tile(exact, exact), caption, 0, 0);
  EXPECT_FALSE(view.captionsHalved);
  EXPECT_TRUE(view.textItems[0]->transform().isIdentity());
  view.removeAllItems();
  view.addCaptionedPixmap(0, 0, tile(narrow, exact), caption, 0, 0);
  EXPECT_TRUE(view.captionsHalved);
  EXPECT_EQ(view.textItems[0]->transform().m11(), 0.5);
  // A low tile halves too (width against 0.7 of the height).
  view.removeAllItems();
  view.addCaptionedPixmap(0, 0, tile(exact * 2, narrow), caption, 0, 0);
  EXPECT_TRUE(view.captionsHalved);
  // The decision survives a clear for a series that does not start at (0, 0).
  view.removeAllItems();
  view.addCaptionedPixmap(1, 0, tile(exact * 2, exact * 2), caption, 0, 0);
  EXPECT_EQ(view.textItems[0]->transform().m11(), 0.5);

  // Column labels halve against 0.7 of the last pixmap's width; row labels go left.
  view.removeAllItems();
  view.setTileLayout(0, 0, 2, 1, 0, false, 0, 0);
  view.addCaptionedPixmap(0, 0, tile(exact, exact), QStringLiteral("c"), 0, 0);
  auto* column = new QGraphicsTextItem(caption);
  view.placeTextItem(column, exact, exact, 0, 0, 0);
  EXPECT_FALSE(view.labelsHalved);
  EXPECT_DOUBLE_EQ(column->pos().y(), -column->sceneBoundingRect().height());
  auto* second = new QGraphicsTextItem(QStringLiteral("B"));
  view.placeTextItem(second, exact, exact, 0, 1, 0);
  EXPECT_DOUBLE_EQ(second->pos().x(), exact);
  auto* row = new QGraphicsTextItem(QStringLiteral("R"));
  view.placeTextItem(row, exact, exact, 1, 1, 0);
  EXPECT_DOUBLE_EQ(row->pos().x(), -row->sceneBoundingRect().width());
  EXPECT_DOUBLE_EQ(row->pos().y(), exact + row->sceneBoundingRect().height());
  EXPECT_EQ(row->textInteractionFlags(), Qt::TextEditable);
}

TEST(ThreeDView, SelectionTypesSetDragModeAndFlags) {
  vornaTest::application();
  QVorna3dView view;
  view.initScene();
  lay(view, false);
  const auto all = QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable |
                   QGraphicsItem::ItemIsFocusable;
  view.setSelectionType(2);
  EXPECT_EQ(view.dragMode(), QGraphicsView::ScrollHandDrag);
  EXPECT_FALSE(view.pixmapItems[0]->flags() & QGraphicsItem::ItemIsMovable);
  view.setSelectionType(0);
  EXPECT_EQ(view.dragMode(), QGraphicsView::RubberBandDrag);
  EXPECT_EQ(view.rubberBandSelectionMode(), Qt::ContainsItemBoundingRect);
  EXPECT_EQ(view.textItems[0]->flags() & all, all);
  EXPECT_EQ(view.textItems[0]->textInteractionFlags(), Qt::NoTextInteraction);
  view.setSelectionType(4);
  EXPECT_EQ(view.textItems[0]->flags(),
            QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
  EXPECT_EQ(view.textItems[0]->textInteractionFlags(), Qt::TextEditable);
  view.setSelectionType(3);
  EXPECT_EQ(view.pixmapItems[0]->flags(), all);
  view.setSelectionType(9);
  EXPECT_EQ(view.dragMode(), QGraphicsView::NoDrag);
  EXPECT_EQ(view.pixmapItems[0]->flags(), all);
}

TEST(ThreeDView, CtrlWheelZoomsWithinItsLimitsAndNeverScrolls) {
  vornaTest::application();
  QVorna3dView view;
  view.initScene();
  view.resize(200, 200);
  key(view, QEvent::KeyPress, Qt::Key_Control);
  ASSERT_TRUE(view.zoomEnabled);
  wheel(view, 120);
  EXPECT_NEAR(view.transform().m11(), 1 / std::sqrt(2.0), 1e-12);
  wheel(view, -240);
  EXPECT_NEAR(view.transform().m11(), std::sqrt(2.0), 1e-12);
  // Down to the lower limit: a step to below 0.07 is dropped and does not scroll.
  view.resetTransform();
  view.scale(0.08, 0.08);
  const int scrolled = view.verticalScrollBar()->value();
  wheel(view, 120);
  EXPECT_DOUBLE_EQ(view.transform().m11(), 0.08);
  EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
  view.resetTransform();
  view.scale(100, 100);
  wheel(view, -120);
  EXPECT_DOUBLE_EQ(view.transform().m11(), 100);
  view.zoomBy(0.5);
  EXPECT_DOUBLE_EQ(view.transform().m11(), 50);
  view.zoomBy(1e-3);
  EXPECT_DOUBLE_EQ(view.transform().m11(), 50);

  // Other keys leave the zoom state; releasing Ctrl ends it and the wheel scrolls again.
  key(view, QEvent::KeyRelease, Qt::Key_A);
  EXPECT_TRUE(view.zoomEnabled);
  key(view, QEvent::KeyRelease, Qt::Key_Control);
  EXPECT_FALSE(view.zoomEnabled);
  wheel(view, 120);
  EXPECT_DOUBLE_EQ(view.transform().m11(), 50);
}

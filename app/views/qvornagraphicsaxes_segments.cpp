// The graphics axes' segments: the segments of one list of the document's segment map that
// overlap the window, shaded over the plot's height and labelled while few are shown.
#include "document/qvornadoc.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicssegmentitem.h"
#include "views/qvornagraphicsview.h"

#include <QtGui/QCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QGraphicsTextItem>

#include <algorithm>

namespace QVornaPlot {

namespace {

// Shades the segments that overlap the window by reusing a fixed pool of rectangles, each with a
// number label and a name label at the same index. The pool is made once. Each later pass asks the
// document for the overlapping segments, stores their indices in visibleSegments, lays pool slot i
// over entry i of it and hides the slots left over.
constexpr int kMostLabelled = 19; // more shown segments go without labels

} // namespace

void QVornaGraphicsAxes::updateSegments() {
  if (!settings || !scales || settings->signalIndex == -1 ||
      settings->analysisType == QVorna::VIEWRESULTS)
    return;
  // The three lists grow together and share one index, so a slot is hidden as a whole.
  auto hideFrom = [this](int first) {
    for (int i = first; i < segmentItems.size(); ++i) {
      segmentItems[i]->hide();
      segmentNumberLabels[i]->hide();
      segmentNameLabels[i]->hide();
    }
  };
  // The weight held by the document for this signal wins over that of these axes' own settings,
  // which serve only when the document has no entry.
  const QVornaGraphicsAxesSettings* weighted =
      document ? document->graphicsAxesSettings.value(settings->signalIndex, nullptr) : nullptr;
  if ((weighted ? weighted->heightWeight : settings->heightWeight) <= 0 || settings->hideSegments ||
      settings->timeDomain == 0 || !document) {
    hideFrom(0);
    return;
  }
  auto* graphicsView = dynamic_cast<QVornaMainWindow::QVornaGraphicsView*>(view);
  if (segmentItems.isEmpty())
    for (int i = 0; i < kSegmentPool; ++i) {
      auto* item = new QVornaGraphicsSegmentItem(this);
      item->setFlag(QGraphicsItem::ItemIsSelectable, true);
      item->setZValue(10);
      item->setPen(settings->segmentPen);
      item->setBrush(settings->segmentBrush);
      item->setCursor(Qt::ArrowCursor);
      // The item is bound to its slot number i, not to a segment; which segment a slot shows
      // changes from pass to pass through visibleSegments.
      item->bind(graphicsView, document, settings->signalIndex, i, this);
      item->hide();
      segmentItems.append(item);
      for (QList<QGraphicsTextItem*>* labels : {&segmentNumberLabels, &segmentNameLabels}) {
        auto* label = new QGraphicsTextItem(this);
        label->setFlag(QGraphicsItem::ItemIsSelectable, true);
        label->setZValue(11);
        label->setFont(settings->segmentLabelFont);
        label->setDefaultTextColor(settings->segmentLabelColor);
        label->setCursor(Qt::ArrowCursor);
        label->hide();
        labels->append(label);
      }
    }

  std::string chosen;
  const QList<int> found = document->segmentsInRange(document->timingSet, chosen, segmentListName,
                                                     scales->tMin, scales->tMax);
  visibleSegments.assign(found.begin(), found.end());
  const int n = int(visibleSegments.size());
  // With more segments than slots none is shown, rather than an arbitrary first part of them.
  if (n > kSegmentPool) {
    hideFrom(0);
    return;
  }
  // find() leaves the map alone when the key is missing, where operator[] would add an empty list
  // to the document.
  const auto list = document->timingSet.conditions.find(chosen);
  if (list == document->timingSet.conditions.end()) {
    hideFrom(0);
    return;
  }
  const QRectF& r = settings->plotRect;
  // The height of the amplitude range measured up from the plot's bottom: with r from 20 to 220,
  // yMin -1, yMax 1 and 0.01 per unit, top is 220 - 200 = 20.
  const double top =
      r.top() + r.height() - (settings->yMax - settings->yMin) / settings->amplitudePerUnit;
  const double bottom = r.top() + r.height();
  const QPointF perPixel = graphicsView && !graphicsView->sceneUnitsPerPixel.isNull()
                               ? graphicsView->sceneUnitsPerPixel
                               : QPointF(unitsPerPixelX, unitsPerPixelY);
  // Labels are sized in pixels whatever the zoom, at half size: text 20 units high covers 10
  // pixels.
  const QTransform half = QTransform::fromScale(0.5 * perPixel.x(), 0.5 * perPixel.y());
  const QString name = QString::fromUtf8(chosen.data(), qsizetype(chosen.size()));
  // 19 segments are all labelled; with 20 every label is hidden and only the shading stays.
  const bool labelled = n <= kMostLabelled;
  for (int i = 0; i < n; ++i) {
    const auto& segment = list->second[size_t(visibleSegments[size_t(i)])];
    // Both ends are clipped to the window, so a segment starting at 8 in a window from 10 begins
    // at the plot's left edge.
    const double left =
        (std::max(scales->tMin, segment.start) - scales->tMin) / scales->timePerUnit + r.left();
    const double right =
        (std::min(scales->tMax, segment.end) - scales->tMin) / scales->timePerUnit + r.left();
    segmentItems[i]->setRect(left, top, right - left, bottom - top);
    segmentItems[i]->show();

    QGraphicsTextItem* number = segmentNumberLabels[i];
    number->setPlainText(QString::number(segment.conditionCode));
    number->resetTransform();
    number->adjustSize();
    number->setPos(left, top);
    number->setTransform(half);
    number->setVisible(labelled);

    QGraphicsTextItem* label = segmentNameLabels[i];
    label->setPlainText(name);
    label->adjustSize();
    const QRectF b = label->boundingRect();
    const double h = b.height();
    label->resetTransform();
    label->setTransformOriginPoint(b.left(), b.top() + h);
    label->setPos(left, top);
    // The same scale, then down by one label height: directly under the number.
    label->setTransform(QTransform::fromTranslate(0.0, h) * half);
    label->setVisible(labelled);
  }
  // Slots used by an earlier, fuller pass would otherwise stay on screen.
  hideFrom(n);
}

} // namespace QVornaPlot

// The navigator's pixel scales, its visible baseline window and the interval manager's visible
// intervals.
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"

#include <QtWidgets/QComboBox>

namespace QVornaDockWidgets {

void QVornaNavigator::updateViewScales() {
  updateAxisScales();
  navChannelIndex = std::max(0, navigatorChannelButton->currentIndex());
  const int left = YAxisLeftMiddle->x();
  const int right = YAxisRightMiddle->x();
  const int top = TopEdge->y();
  const int bottom = BottomEdge->y();
  const int w = right - left;
  const int h = bottom - top;
  // Without points or with an empty or reversed range the scales keep their previous values.
  if (NPoints > 0)
    pixelsPerPoint = float(w) / float(NPoints);
  if (MaxAmp > MinAmp)
    pixelsPerAmp = float(h) / (MaxAmp - MinAmp);
  if (MaxAmpGP > MinAmpGP)
    pixelsPerGP = float(h) / (MaxAmpGP - MinAmpGP);
  if (MaxAmpZoom > MinAmpZoom)
    pixelsPerZoomAmp = float(h) / (MaxAmpZoom - MinAmpZoom);
  plotRect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  const int x1 = static_cast<int>(float(MinBaseline) * pixelsPerPoint + float(left));
  baselineRect =
      QRect(QPoint(x1, top),
            QPoint(x1 + static_cast<int>(float(MaxBaseline - MinBaseline) * pixelsPerPoint) - 1,
                   bottom - 1));
  tickLengthX = w > 239 ? 5 : w / 40;
  tickLengthY = h > 239 ? 5 : h / 40;
  const int n = std::max(MaxTime - MinTime, 0);
  visibleBaselineStart = std::clamp(MinBaseline - MinTime, 0, n);
  visibleBaselineEnd = std::clamp(MaxBaseline - MinTime, 0, n);
  visibleBaselineLength = visibleBaselineEnd - visibleBaselineStart;
  QVornaIntervalManager* intervals = links.intervalManager;
  if (intervals && intervals->VisibleIntervals) {
    // Relative to the first visible point; an interval over the whole window is kept, cut to it.
    std::vector<vornaData::vornaInterval>& visible = *intervals->VisibleIntervals;
    visible.clear();
    for (const vornaData::vornaInterval& i : intervals->DefIntervals) {
      if (MinTime <= i.begin && i.begin <= MaxTime)
        visible.push_back({i.begin - MinTime, std::min(i.end, MaxTime) - MinTime});
      else if (MinTime <= i.end && i.end <= MaxTime)
        visible.push_back({std::max(i.begin - MinTime, 0), i.end - MinTime});
      else if (i.begin < MinTime && i.end > MaxTime)
        visible.push_back({0, MaxTime - MinTime});
    }
  }
  update();
}

} // namespace QVornaDockWidgets

// The EEG view's zoom history: levels that show the whole canvas, one channel panel or one group
// panel, stepped back and forth by the zoom actions and appended by a double click or the
// context menu.
#include "views/qvornaeegview.h"

#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"

#include <algorithm>

namespace QVornaMainWindow {

namespace {

// The five parallel lists cut to `keep` entries, shorter ones filled with the full view.
void keepLevels(QVornaEEGView& v, int keep) {
  v.zoomRanges.resize(keep, ZoomRange{});
  v.zoomToChannelAxes.resize(keep, false);
  v.zoomChannelAxesIndex.resize(keep, 0);
  v.zoomToGroupAxes.resize(keep, false);
  v.zoomGroupAxesIndex.resize(keep, 0);
}

} // namespace

void QVornaEEGView::applyZoomLevel() {
  const int level = zoomLevel;
  const bool toGroup = zoomToGroupAxes.value(level, false);
  const bool toChannel = !toGroup && zoomToChannelAxes.value(level, false);
  const int group = zoomGroupAxesIndex.value(level, -1);
  const int channel = zoomChannelAxesIndex.value(level, -1);
  for (int g = 0; g < groupAxes.size(); ++g)
    groupAxes[g].zoomTarget = toGroup && g == group;
  for (int c = 0; c < channelAxes.size(); ++c)
    channelAxes[c].zoomTarget = toChannel && c == channel;
  // The repaint draws the panel of the level stepped into, not the one zoomed to last: after
  // stepping back and forth the two differ.
  if (toGroup)
    zoomedAxesIndex = group;
  else if (toChannel)
    zoomedAxesIndex = channel;
  refreshPixmap(nullptr, false);
}

void QVornaEEGView::ZoomIn() {
  ++zoomRequests;
  const int levels = int(zoomRanges.size());
  if (zoomLevel >= levels - 1)
    return;
  ++zoomLevel;
  if (mainWindow) {
    mainWindow->setZoomInEnabled(zoomLevel < levels - 1);
    mainWindow->setZoomOutEnabled(zoomLevel > 0);
  }
  applyZoomLevel();
}

void QVornaEEGView::ZoomOut() {
  ++zoomRequests;
  if (zoomLevel <= 0)
    return;
  --zoomLevel;
  if (mainWindow) {
    mainWindow->setZoomOutEnabled(zoomLevel != 0);
    mainWindow->setZoomInEnabled(zoomLevel < int(zoomRanges.size()) - 1);
  }
  applyZoomLevel();
}

void QVornaEEGView::appendZoomLevel(const ZoomRange& range, bool channel, int index) {
  keepLevels(*this, std::max(0, zoomLevel) + 1);
  zoomRanges.append(range);
  zoomToChannelAxes.append(channel);
  zoomChannelAxesIndex.append(channel ? index : -1);
  zoomToGroupAxes.append(!channel);
  zoomGroupAxesIndex.append(channel ? -1 : index);
  ZoomIn();
}

void QVornaEEGView::zoomToChannel(int channel) {
  if (channel < 0 || channel >= panelCentres.size())
    return;
  const QPointF c = panelCentres[channel];
  // A window around the panel centre (at x + 0.5, y + 0.5) that holds the whole panel with room
  // around it for its name and its tick labels: the panel takes at most kShare of its side. At
  // least 0.08 of the canvas wide, so that a small panel does not fill the view with its labels.
  constexpr double kShare = 0.75;
  double half = double(0.04F);
  if (channel < channelAxes.size() && canvasWidth > 0 && canvasHeight > 0) {
    const QRectF& r = channelAxes[channel].plotRect;
    half =
        std::max(half, std::max(r.width() / canvasWidth, r.height() / canvasHeight) / 2.0 / kShare);
  }
  zoomedAxesIndex = channel;
  appendZoomLevel({c.x() + 0.5 - half, c.x() + 0.5 + half, c.y() + 0.5 - half, c.y() + 0.5 + half},
                  true, channel);
}

void QVornaEEGView::zoomToGroup(int group) {
  if (group < 0 || group >= groupCentres.size())
    return;
  const QPointF c = groupCentres[group];
  const double scaling = navigator ? navigator->viewScaleFactor : 1.0;
  const double k = double(0.04F) * scaling;
  zoomedAxesIndex = group;
  appendZoomLevel({c.x() + 0.5 - k, c.x() + 0.5 + k, c.y() + 0.5 - k, c.y() + 0.5 + k}, false,
                  group);
}

void QVornaEEGView::OnContextZoomChannel() {
  const bool zoomed =
      zoomToChannelAxes.value(zoomLevel, false) || zoomToGroupAxes.value(zoomLevel, false);
  if (globalPowerEnlarged || zoomed) {
    ZoomOut();
    return;
  }
  zoomedAxesIndex = contextChannel;
  zoomToChannel(contextChannel);
}

} // namespace QVornaMainWindow

/*
 * Fits a window geometry to the connected screens. placeOnScreen asks screenFor for a screen, then
 * limits the size to that screen's free area and shifts the position until frame and contents lie
 * inside. firstPlacement derives a geometry from the primary screen and sends it through the same
 * limits.
 */
#include "shell/screenplacement.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace QVornaShell {

namespace {

// The screen a window manager would put the geometry on. Computed in 64 bits: a stored size
// may be near int's limits.
const QScreen* screenFor(QPoint position, QSize size) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QScreen* best = nullptr;
  long long bestShown = 0;
  const long long left = position.x(), top = position.y();
  // A zero or negative size counts as one pixel, so the position alone can still pick a screen.
  const long long right = left + std::max(1, size.width());
  const long long bottom = top + std::max(1, size.height());
  for (const QScreen* screen : screens) {
    const QRect g = screen->geometry();
    const long long w =
        std::min<long long>(right, g.x() + g.width()) - std::max<long long>(left, g.x());
    const long long h =
        std::min<long long>(bottom, g.y() + g.height()) - std::max<long long>(top, g.y());
    // On equal overlap the earlier screen in the list stays.
    if (w > 0 && h > 0 && w * h > bestShown) {
      bestShown = w * h;
      best = screen;
    }
  }
  if (best)
    return best;
  // Shown by none: the screen nearest to the window's top left corner.
  long long nearest = std::numeric_limits<long long>::max();
  for (const QScreen* screen : screens) {
    const QRect g = screen->geometry();
    // Zero when left lies within the screen's columns, else the signed way to its nearest column.
    const long long dx = std::clamp<long long>(left, g.x(), g.x() + g.width() - 1) - left;
    const long long dy = std::clamp<long long>(top, g.y(), g.y() + g.height() - 1) - top;
    const long long d = std::llabs(dx) + std::llabs(dy);
    if (d < nearest) {
      nearest = d;
      best = screen;
    }
  }
  return best ? best : QGuiApplication::primaryScreen();
}

} // namespace

ScreenPlacement placeOnScreen(QPoint position, QSize size, QSize frame) {
  const QScreen* screen = screenFor(position, size);
  if (!screen)
    return {position, size, false};
  const QRect area = screen->availableGeometry();
  const QSize room = (area.size() - frame).expandedTo(QSize(1, 1));
  // The bound comes last, so a small screen wins over the least size.
  const QSize placed = size.expandedTo(kLeastWindowSize).boundedTo(room);
  const QSize whole = placed + frame;
  // The inner max keeps std::clamp's upper bound from falling below its lower one when the frame
  // outgrows the area. With left 0, width 1920 and a whole width of 800, x 1500 becomes 1120.
  const QPoint at(std::clamp(position.x(), area.left(),
                             std::max(area.left(), area.right() + 1 - whole.width())),
                  std::clamp(position.y(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - whole.height())));
  return {at, placed, at != position || placed != size};
}

ScreenPlacement firstPlacement() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return {};
  const QRect area = screen->availableGeometry();
  // An area of 1920 x 1040 gives margins of 96 and 52 and a size of 1728 x 936.
  const QPoint margin(area.width() / 20, area.height() / 20);
  const QSize size(area.width() - 2 * margin.x(), area.height() - 2 * margin.y());
  return placeOnScreen(area.topLeft() + margin, size);
}

} // namespace QVornaShell

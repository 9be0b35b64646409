#pragma once
// Where a window of a stored geometry goes, as a window manager would place it: onto the screen
// that shows most of it (else the nearest, else the primary one), no larger than that screen's
// free area, no smaller than a usable least size, and wholly inside the area. A geometry no
// screen shows (a negative or one-pixel size, a position far off every screen) so never reaches
// a window or the settings store.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>

namespace QVornaShell {

// The least size a placed window gets (within the screen's area).
inline constexpr QSize kLeastWindowSize{480, 360};

struct ScreenPlacement {
  QPoint position;    // of the frame, as QWidget::move takes it
  QSize size;         // of the contents, as QWidget::resize takes it
  bool moved = false; // differs from the stored geometry
};

// frame: what a shown window adds around its contents. Without a screen the geometry as stored.
ScreenPlacement placeOnScreen(QPoint position, QSize size, QSize frame = QSize(0, 0));

// Where a window goes when nothing is stored: most of the primary screen's free area, a
// twentieth of it left free on each side for the window's frame and the desktop around it. Null
// without a screen.
ScreenPlacement firstPlacement();

} // namespace QVornaShell

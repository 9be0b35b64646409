#pragma once
// For the picture tests: the texts of a picture as a user reads them, each with the room it must
// stay in, and what is wrong with them: a text over another, a text out of its room, a tick label
// over another panel than its own. Boxes laid over a picture (a legend, a names box) are items of
// their own that may touch each other but no text.

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vornaTest {

struct TextItem {
  TextItem(QString what_, QRectF bounds_, QRectF room_ = {}, QRectF own_ = {}, bool opaque_ = false,
           QString box_ = {}, bool upright_ = false)
      : what(std::move(what_)), bounds(bounds_), room(room_), own(own_), opaque(opaque_),
        box(std::move(box_)), upright(upright_) {}
  QString what;
  QRectF bounds;
  QRectF room;
  QRectF own;           // a tick label's panel: it stands by it and over no other panel
  bool opaque = false;  // a box laid over the picture: it may touch another one
  QString box;          // the box this text is drawn in, which it may lie over
  bool upright = false; // reads upwards (turned a quarter): its lines run down the picture
};

// A rectangle as a message gives it: "(x, y) w x h", a tenth of a pixel.
inline QString describe(const QRectF& r) {
  return QStringLiteral("(%1, %2) %3 x %4")
      .arg(r.x(), 0, 'f', 1)
      .arg(r.y(), 0, 'f', 1)
      .arg(r.width(), 0, 'f', 1)
      .arg(r.height(), 0, 'f', 1);
}

inline QString describe(const TextItem& item) {
  return QStringLiteral("\"%1\" at ").arg(item.what) + describe(item.bounds);
}

// Rectangles that share more than an anti-aliased edge.
inline bool overlapping(const QRectF& a, const QRectF& b) {
  const QRectF common = a.intersected(b);
  return common.width() > 0.5 && common.height() > 0.5;
}

// `inner` within `outer`, an anti-aliased edge allowed.
inline bool inside(const QRectF& inner, const QRectF& outer) {
  return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

// Whether two texts stand on one line: side by side, sharing more than half their height (half
// their width for texts that read upwards).
inline bool onOneLine(const TextItem& a, const TextItem& b) {
  if (a.upright != b.upright)
    return false;
  if (a.upright) {
    const double shared =
        std::min(a.bounds.right(), b.bounds.right()) - std::max(a.bounds.left(), b.bounds.left());
    return shared > std::min(a.bounds.width(), b.bounds.width()) / 2.0;
  }
  const double shared =
      std::min(a.bounds.bottom(), b.bounds.bottom()) - std::max(a.bounds.top(), b.bounds.top());
  return shared > std::min(a.bounds.height(), b.bounds.height()) / 2.0;
}

// A text's rectangle grown along its line by a quarter of the line's height: two numbers closer
// than that on one line read as one ("0.0000.500").
inline QRectF spacedAlongItsLine(const TextItem& item) {
  if (item.upright) {
    const double grow = item.bounds.width() / 4.0;
    return item.bounds.adjusted(0.0, -grow, 0.0, grow);
  }
  const double grow = item.bounds.height() / 4.0;
  return item.bounds.adjusted(-grow, 0.0, grow, 0.0);
}

// Every fault of the items: one out of its room, a tick label over another of `panels` than its
// own, two over each other or, on one line, closer than a quarter of its height.
inline QStringList textFaults(const std::vector<TextItem>& items,
                              const QList<QRectF>& panels = {}) {
  QStringList found;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TextItem& a = items[i];
    if (!inside(a.bounds, a.room))
      found << describe(a) + QStringLiteral(" out of its room");
    if (!a.own.isEmpty())
      for (const QRectF& panel : panels)
        if (panel != a.own && overlapping(a.bounds, panel))
          found << describe(a) + QStringLiteral(" over another panel");
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      const TextItem& b = items[j];
      if ((!a.box.isEmpty() && a.box == b.what) || (!b.box.isEmpty() && b.box == a.what))
        continue;
      // Boxes laid over the picture, and texts on different lines, must not meet; texts on one
      // line keep a quarter of its height apart.
      const bool spaced = !a.opaque && !b.opaque && onOneLine(a, b);
      if (spaced ? overlapping(spacedAlongItsLine(a), b.bounds) ||
                       overlapping(a.bounds, spacedAlongItsLine(b))
                 : overlapping(a.bounds, b.bounds))
        found << describe(a) + QStringLiteral(" over ") + describe(b);
    }
  }
  return found;
}

} // namespace vornaTest

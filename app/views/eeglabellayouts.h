#pragma once
// One-line labels of the EEG view with their text laid out once. A page repaints hundreds of
// tick labels and names, most of them the same strings as on the last repaint, and shaping them
// again is most of what drawing text costs. drawText and boundingRect here give exactly what
// QPainter's own drawText and boundingRect give for the same arguments (the same glyphs at the
// same places, the same rectangle); labels they cannot vouch for (several lines, tabs,
// mnemonics, wrapping, right-to-left painters, decorated fonts) go to the painter unchanged.

#include <QtCore/QRectF>
#include <QtCore/QString>

class QPainter;

namespace QVornaMainWindow {

class EegLabelLayouts {
public:
  // As painter->drawText(box, flags, text, drawn).
  static void drawText(QPainter* painter, const QRectF& box, int flags, const QString& text,
                       QRectF* drawn = nullptr);
  // As painter->boundingRect(box, flags, text).
  static QRectF boundingRect(QPainter* painter, const QRectF& box, int flags, const QString& text);

  // The layouts are kept unless switched off here (GUI thread; for comparisons with the
  // painter's own text drawing). Switching off drops those kept.
  static void setEnabled(bool enabled);
  static bool enabled();
  // How many laid-out texts are kept.
  static int size();
  static void clear();
};

} // namespace QVornaMainWindow

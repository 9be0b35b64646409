#include "views/eeglabellayouts.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace QVornaMainWindow {

namespace {

// More distinct labels than a few pages show: a full cache starts again rather than growing
// while the user scrolls through the time labels of a long recording.
constexpr std::size_t kMaxLayouts = 4096;

// The flags whose meaning is placement alone; any other flag changes the layout or the
// drawing, and the painter takes those labels.
constexpr int kPlacementFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop |
                                Qt::AlignBottom | Qt::AlignVCenter | Qt::TextDontClip |
                                Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces;

bool layoutsOn = true;

struct Key {
  QString text;
  QFont font;
  int dpiX = 0;
  int dpiY = 0;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  bool operator==(const Key& other) const {
    return dpiX == other.dpiX && dpiY == other.dpiY && direction == other.direction &&
           text == other.text && font == other.font;
  }
};

struct KeyHash {
  std::size_t operator()(const Key& k) const noexcept {
    return qHashMulti(0, k.text, k.font, k.dpiX, k.dpiY, int(k.direction));
  }
};

// One laid-out line in the painter's logical units: its natural width and height (the
// rectangle drawText reports) and its advance (what centring and right alignment use).
struct Laid {
  QTextLayout layout;
  double width = 0.0;
  double height = 0.0;
  double advance = 0.0;
  Laid(const QString& text, const QFont& font, QPaintDevice* device) : layout(text, font, device) {}
};

std::unordered_map<Key, std::unique_ptr<Laid>, KeyHash>& layouts() {
  static std::unordered_map<Key, std::unique_ptr<Laid>, KeyHash> kept;
  // A layout holds the font engines of the application that made it: they go with that
  // application and with a change of its fonts, so the layouts go first (a later application's
  // painter would draw through freed engines).
  static const QCoreApplication* watched = nullptr;
  if (QCoreApplication::instance() != watched) {
    watched = QCoreApplication::instance();
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, gui, [] { layouts().clear(); });
      qAddPostRoutine([] {
        layouts().clear();
        watched = nullptr;
      });
    }
  }
  return kept;
}

// Characters the painter would turn into something else (line breaks, tabs, mnemonics, length
// variants) or that start a new line.
bool plainLine(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == u'&' || u == 0x7F || u == 0x9C || u == 0x2028 || u == 0x2029)
      return false;
  }
  return true;
}

bool painterIsPlain(const QPainter* painter) {
  // Painters start with the direction taken from the text, placed as left to right.
  if (!painter || !painter->isActive() || !painter->device() ||
      painter->layoutDirection() == Qt::RightToLeft)
    return false;
  const QFont& font = painter->font();
  return !font.underline() && !font.overline() && !font.strikeOut();
}

// The laid-out text for the painter's font and device, made on first use; null where the
// painter must lay it out itself.
const Laid* laidOut(QPainter* painter, int flags, const QString& text) {
  if (!layoutsOn || text.isEmpty() || (flags & ~kPlacementFlags) != 0 || !painterIsPlain(painter) ||
      !plainLine(text))
    return nullptr;
  QPaintDevice* device = painter->device();
  Key key{text, painter->font(), device->logicalDpiX(), device->logicalDpiY(),
          painter->layoutDirection()};
  auto& kept = layouts();
  if (const auto found = kept.find(key); found != kept.end())
    return found->second.get();
  auto laid = std::make_unique<Laid>(text, painter->font(), device);
  QTextOption option;
  option.setTextDirection(key.direction);
  option.setAlignment(Qt::AlignLeft); // placed here, not by the layout
  laid->layout.setTextOption(option);
  laid->layout.setCacheEnabled(true); // keeps the shaped glyphs for later draws
  laid->layout.beginLayout();
  QTextLine line = laid->layout.createLine();
  bool oneLine = line.isValid();
  if (oneLine) {
    line.setLineWidth(0x01000000); // no wrapping
    line.setPosition(QPointF(0.0, 0.0));
    oneLine = !laid->layout.createLine().isValid();
  }
  laid->layout.endLayout();
  if (!oneLine)
    return nullptr;
  // The line's own ascent and descent, not its height(), which rounds up to whole units.
  laid->width = line.naturalTextWidth();
  laid->height = line.ascent() + line.descent();
  laid->advance = line.horizontalAdvance();
  if (kept.size() >= kMaxLayouts)
    kept.clear();
  return kept.emplace(std::move(key), std::move(laid)).first->second.get();
}

// Where the painter puts the text's rectangle in box.
QRectF placed(const Laid& laid, const QRectF& box, int flags) {
  double x = 0.0;
  double y = 0.0;
  if (flags & Qt::AlignBottom)
    y = box.height() - laid.height;
  else if (flags & Qt::AlignVCenter)
    y = (box.height() - laid.height) / 2;
  if (flags & Qt::AlignRight)
    x = box.width() - laid.width;
  else if (flags & Qt::AlignHCenter)
    x = (box.width() - laid.width) / 2;
  return QRectF(box.x() + x, box.y() + y, laid.width, laid.height);
}

// Asks for the image rows under a label before its glyphs are blended in: the labels come last
// in a repaint, their rows lie a whole image line apart and have long left the caches, and the
// blending waits for each row in turn.
void prefetchRows(const QPainter* painter, const QRectF& bounds) {
  if (painter->device()->devType() != QInternal::Image)
    return;
  const auto* image = static_cast<const QImage*>(painter->device());
  if (image->depth() != 32)
    return;
  const QRect rows =
      painter->combinedTransform().mapRect(bounds).toAlignedRect().adjusted(-2, -2, 2, 2) &
      image->rect();
  if (rows.isEmpty())
    return;
  const uchar* bits = image->constBits();
  const qsizetype stride = image->bytesPerLine();
  constexpr int kPixelsPerLine = 16; // 64-byte cache lines of 4-byte pixels
  for (int y = rows.top(); y <= rows.bottom(); ++y) {
    const uchar* row = bits + qsizetype(y) * stride;
    for (int x = rows.left(); x <= rows.right() + kPixelsPerLine - 1; x += kPixelsPerLine)
      __builtin_prefetch(row + qsizetype(std::min(x, rows.right())) * 4, 1);
  }
}

} // namespace

void EegLabelLayouts::drawText(QPainter* painter, const QRectF& box, int flags, const QString& text,
                               QRectF* drawn) {
  const Laid* laid =
      painter && painter->pen().style() != Qt::NoPen ? laidOut(painter, flags, text) : nullptr;
  if (!laid) {
    if (painter)
      painter->drawText(box, flags, text, drawn);
    return;
  }
  const QRectF bounds = placed(*laid, box, flags);
  if (drawn)
    *drawn = bounds;
  prefetchRows(painter, bounds);
  const bool clip = !(flags & Qt::TextDontClip) && !box.contains(bounds);
  if (clip) {
    painter->save();
    painter->setClipRect(box, Qt::IntersectClip);
  }
  // The line starts by its advance, as the painter's own text drawing places it.
  double x = 0.0;
  if (flags & Qt::AlignRight)
    x = box.width() - laid->advance;
  else if (flags & Qt::AlignHCenter)
    x = (box.width() - laid->advance) / 2;
  laid->layout.lineAt(0).draw(painter, QPointF(box.x() + x, bounds.y()));
  if (clip)
    painter->restore();
}

QRectF EegLabelLayouts::boundingRect(QPainter* painter, const QRectF& box, int flags,
                                     const QString& text) {
  const Laid* laid =
      painter && painter->pen().style() != Qt::NoPen ? laidOut(painter, flags, text) : nullptr;
  if (!laid)
    return painter ? painter->boundingRect(box, flags, text) : QRectF();
  return placed(*laid, box, flags);
}

void EegLabelLayouts::setEnabled(bool enabled) {
  layoutsOn = enabled;
  if (!enabled)
    clear();
}

bool EegLabelLayouts::enabled() { return layoutsOn; }

int EegLabelLayouts::size() { return static_cast<int>(layouts().size()); }

void EegLabelLayouts::clear() { layouts().clear(); }

} // namespace QVornaMainWindow

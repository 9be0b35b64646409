// Icons and pixmaps from the bundled drawings, with the desktop theme's standard icons first.
#include "shell/pictograms.h"

#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QIconEngine>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

namespace QVornaIcons {

namespace {

const QLatin1String imagePrefix(":/Resource/");

// A bare file name is a bundled image; a path (with a folder) stays as it is.
QString bundledPath(const QString& image) {
  return image.contains(QLatin1Char('/')) ? image : imagePrefix + image;
}

// The drawing beside a bundled image, or "" where there is none or Qt cannot show SVG (its image
// and icon plugins come in one package; without them the bundled image is used).
QString vectorPath(const QString& image) {
  static const bool svgShown = QImageReader::supportedImageFormats().contains("svg");
  if (!svgShown)
    return QString();
  QString name = bundledPath(image);
  if (!name.startsWith(imagePrefix))
    return QString();
  name = name.mid(imagePrefix.size());
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const QString path =
      QStringLiteral(":/Vector/") + (dot > 0 ? name.left(dot) : name) + QStringLiteral(".svg");
  return QFile::exists(path) ? path : QString();
}

// A drawing parsed on first use: a window sets a few hundred pictures at start-up, and most are
// shown later or never. Everything is asked of the drawing's own icon once it exists.
class DeferredDrawing final : public QIconEngine {
public:
  explicit DeferredDrawing(QString file) : path(std::move(file)) {}
  QIconEngine* clone() const override { return new DeferredDrawing(path); }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    drawing().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // At ratio 1 the drawing's own engine renders exactly `size` device pixels.
    return drawing().pixmap(size, 1.0, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return drawing().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return drawing().availableSizes(mode, state);
  }
  bool isNull() override { return path.isEmpty(); }
  QString key() const override { return QStringLiteral("DeferredDrawing"); }

private:
  const QIcon& drawing() {
    if (!loaded) {
      parsed = QIcon(path);
      loaded = true;
    }
    return parsed;
  }
  QString path;
  QIcon parsed;
  bool loaded = false;
};

} // namespace

QIcon icon(const QString& image, const QString& themeName) {
  const QString vector = vectorPath(image);
  const QIcon bundled =
      vector.isEmpty() ? QIcon(bundledPath(image)) : QIcon(new DeferredDrawing(vector));
  return themeName.isEmpty() ? bundled : QIcon::fromTheme(themeName, bundled);
}

QPixmap pixmap(const QString& image, QSize size) {
  if (size.isEmpty())
    size = QImageReader(bundledPath(image)).size();
  if (size.isEmpty())
    return QPixmap();
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  QPixmap out(size * ratio);
  out.setDevicePixelRatio(ratio);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  icon(image).paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter);
  return out;
}

} // namespace QVornaIcons

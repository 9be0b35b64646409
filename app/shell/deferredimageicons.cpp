// The icon engine for PNG and XPM files that decodes them on first use, offered to Qt as a static
// icon engine plugin for the suffix.
#include "shell/deferredimageicons.h"

#include <QtCore/QDataStream>
#include <QtCore/QList>
#include <QtCore/QtPlugin>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QIconEngine>
#include <QtGui/QIconEnginePlugin>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <optional>

namespace {

// Everything is asked of an icon of the recorded files' images, made once something needs
// their pixels or sizes; it holds every image of each file, as an icon given the file would.
class DeferredImageFile final : public QIconEngine {
public:
  QIconEngine* clone() const override { return new DeferredImageFile(*this); }
  // Streamed icons are read back by the plugin of their key: this engine's own suffix key.
  QString key() const override { return QStringLiteral("png"); }
  bool write(QDataStream& out) const override {
    out << const_cast<DeferredImageFile*>(this)->images();
    return out.status() == QDataStream::Ok;
  }
  bool read(QDataStream& in) override {
    files.clear();
    readable.reset();
    in >> icon;
    loaded = true;
    return in.status() == QDataStream::Ok;
  }

  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
               QIcon::State state) override {
    if (fileName.isEmpty())
      return;
    const File file{fileName, size, mode, state};
    files.append(file);
    readable.reset();
    // Only compiled-in images wait: a file on disk is read now, as it is when the icon is made,
    // so a file changed or removed afterwards does not change the icon.
    if (loaded)
      addImagesOf(file);
    else if (!fileName.startsWith(QLatin1Char(':')))
      images();
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    images().addPixmap(pixmap, mode, state);
    readable.reset();
  }
  // As the images' own engine paints: the rectangle is aligned already, so its pixmap is drawn into
  // it (aligning once more could narrow an image whose sides do not scale to whole pixels).
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : qGuiApp->devicePixelRatio();
    painter->drawPixmap(rect, images().pixmap(rect.size(), ratio, mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return images().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // At ratio 1 the images' own engine gives exactly `size` device pixels.
    return images().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return images().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return images().availableSizes(mode, state);
  }
  // Asked often (buttons ask while they lay out): the files' headers are read once, not their
  // pixels.
  bool isNull() override {
    if (loaded)
      return icon.isNull();
    if (!readable) {
      readable = false;
      for (const File& file : files)
        if (QImageReader(file.name).canRead()) {
          readable = true;
          break;
        }
    }
    return !*readable;
  }

private:
  struct File {
    QString name;
    QSize size;
    QIcon::Mode mode;
    QIcon::State state;
  };
  void addImagesOf(const File& file) {
    QImageReader reader(file.name);
    QImage image;
    while (reader.read(&image))
      icon.addPixmap(QPixmap::fromImage(image), file.mode, file.state);
  }
  QIcon& images() {
    if (!loaded) {
      loaded = true;
      for (const File& file : files)
        addImagesOf(file);
    }
    return icon;
  }
  QList<File> files;
  QIcon icon;
  bool loaded = false;
  std::optional<bool> readable;
};

} // namespace

class DeferredImageIconPlugin final : public QIconEnginePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "deferredimageicons.json")
public:
  QIconEngine* create(const QString&) override { return new DeferredImageFile; }
};

// Compiled with QT_STATICPLUGIN (see CMakeLists): the plugin is registered by hand below.
#include "deferredimageicons.moc"

void deferImageIconLoads() {
  static const bool registered = [] {
    qRegisterStaticPluginFunction(qt_static_plugin_DeferredImageIconPlugin());
    return true;
  }();
  Q_UNUSED(registered);
}

// Icons of compiled-in PNG and XPM images decoded on first use: they show, measure and fall back
// exactly as icons made from the same images at once; files on disk are read at once; a file
// that holds no image gives a null icon.
#include "mainwindow/vornaresources.h"
#include "shell/deferredimageicons.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QIcon>
#include <QtGui/QIconEngine>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace {

class DeferredImageIcons : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    initVornaResources();  // the program's images, and the late decoding
    deferImageIconLoads(); // a second call changes nothing
    ASSERT_TRUE(folder.isValid());
  }
  // A 16 x 12 picture with a different colour in each quarter and a transparent corner, so a
  // wrong orientation, size or mode shows.
  static QImage picture(QRgb base) {
    QImage image(16, 12, QImage::Format_ARGB32);
    image.fill(base);
    for (int y = 0; y < 6; ++y)
      for (int x = 8; x < 16; ++x)
        image.setPixel(x, y, qRgb(0, 0, 255));
    for (int y = 6; y < 12; ++y)
      for (int x = 0; x < 8; ++x)
        image.setPixel(x, y, qRgb(0, 200, 0));
    image.setPixel(15, 11, qRgba(0, 0, 0, 0));
    return image;
  }
  QString saved(const QImage& image, const char* name) {
    const QString path = folder.filePath(QLatin1String(name));
    EXPECT_TRUE(image.save(path)) << name;
    return path;
  }
  QTemporaryDir folder;
};

QImage pixels(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(DeferredImageIcons, ShowAndMeasureAsAnIconOfTheSameImagesMadeAtOnce) {
  const QImage red = picture(qRgb(220, 0, 0));
  const QString paths[] = {QStringLiteral(":/Resource/Accept.png"),
                           QStringLiteral(":/Resource/ArrowLeft.xpm"), saved(red, "quarters.png"),
                           saved(red, "quarters.xpm")};
  for (const QString& path : paths) {
    const std::string name = path.toStdString();
    QIcon deferred;
    deferred.addFile(path);
    // The reference: the file's image given as a pixmap, which no engine decodes late.
    QIcon atOnce;
    atOnce.addPixmap(QPixmap::fromImage(QImage(path)));
    ASSERT_FALSE(atOnce.isNull()) << name;
    EXPECT_FALSE(deferred.isNull()) << name;
    EXPECT_EQ(deferred.availableSizes(), atOnce.availableSizes()) << name;
    const QSize own = QImage(path).size();
    for (const QSize size : {own, own / 2, own * 2, QSize(10, 20)}) {
      EXPECT_EQ(deferred.actualSize(size), atOnce.actualSize(size)) << name;
      for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
        EXPECT_EQ(pixels(deferred.pixmap(size, mode)), pixels(atOnce.pixmap(size, mode)))
            << name << " " << size.width() << "x" << size.height() << " mode " << mode;
      }
      // Painted into a larger rectangle it is centred as the reference is.
      QImage painted(40, 30, QImage::Format_ARGB32);
      QImage expected = painted;
      painted.fill(Qt::white);
      expected.fill(Qt::white);
      {
        QPainter onPainted(&painted);
        deferred.paint(&onPainted, QRect(0, 0, 40, 30));
        QPainter onExpected(&expected);
        atOnce.paint(&onExpected, QRect(0, 0, 40, 30));
      }
      EXPECT_EQ(painted, expected) << name;
    }
  }
}

TEST_F(DeferredImageIcons, EachStateShowsItsOwnFileAndACopyKeepsItsOwnImages) {
  QIcon icon;
  icon.addFile(saved(picture(qRgb(220, 0, 0)), "off.png"), QSize(), QIcon::Normal, QIcon::Off);
  icon.addFile(saved(picture(qRgb(250, 250, 0)), "on.png"), QSize(), QIcon::Normal, QIcon::On);
  EXPECT_EQ(pixels(icon.pixmap(QSize(16, 12), QIcon::Normal, QIcon::Off)).pixel(0, 0),
            qRgb(220, 0, 0));
  EXPECT_EQ(pixels(icon.pixmap(QSize(16, 12), QIcon::Normal, QIcon::On)).pixel(0, 0),
            qRgb(250, 250, 0));
  // A copy changed afterwards leaves the first icon as it was.
  QIcon copy = icon;
  QPixmap grey(16, 12);
  grey.fill(QColor(128, 128, 128));
  copy.addPixmap(grey, QIcon::Normal, QIcon::Off);
  EXPECT_EQ(pixels(copy.pixmap(QSize(16, 12))).pixel(0, 0), qRgb(128, 128, 128));
  EXPECT_EQ(pixels(icon.pixmap(QSize(16, 12))).pixel(0, 0), qRgb(220, 0, 0));
}

TEST_F(DeferredImageIcons, AFileWithoutAnImageGivesANullIconAsAnIconMadeAtOnceWould) {
  QFile notAnImage(folder.filePath(QStringLiteral("text.png")));
  ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
  notAnImage.write("not a picture\n");
  notAnImage.close();
  for (const QString& path :
       {QStringLiteral(":/Resource/NoSuchImage.png"), QStringLiteral(":/Resource/NoSuchImage.xpm"),
        folder.filePath(QStringLiteral("missing.png")),
        folder.filePath(QStringLiteral("missing.xpm")), notAnImage.fileName()}) {
    QIcon icon;
    icon.addFile(path);
    EXPECT_TRUE(icon.isNull()) << path.toStdString();
    EXPECT_TRUE(icon.pixmap(QSize(16, 16)).isNull()) << path.toStdString();
    EXPECT_TRUE(icon.availableSizes().isEmpty()) << path.toStdString();
  }
  // A readable file added after an unreadable one makes the icon show it.
  QIcon icon;
  icon.addFile(notAnImage.fileName());
  icon.addFile(saved(picture(qRgb(220, 0, 0)), "late.png"));
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(pixels(icon.pixmap(QSize(16, 12))).pixel(0, 0), qRgb(220, 0, 0));
}

TEST_F(DeferredImageIcons, AFileOnDiskRemovedAfterwardsStillShows) {
  const QString path = saved(picture(qRgb(220, 0, 0)), "removed.png");
  QIcon icon;
  icon.addFile(path);
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(pixels(icon.pixmap(QSize(16, 12))).pixel(0, 0), qRgb(220, 0, 0));
}

// The compiled-in images of the forms get the late engine (streams name an icon's engine first);
// streamed, such an icon reads back with the same pixels, as a dragged item's icon must.
TEST_F(DeferredImageIcons, CompiledInImagesAreDecodedLateAndSurviveAStream) {
  for (const char* path : {":/Resource/Accept.png", ":/Resource/ArrowLeft.xpm"}) {
    QIcon icon;
    icon.addFile(QLatin1String(path));
    QByteArray bytes;
    {
      QDataStream out(&bytes, QIODevice::WriteOnly);
      out << icon;
    }
    QDataStream keyIn(bytes);
    QString key;
    keyIn >> key;
    EXPECT_EQ(key, QStringLiteral("png")) << path;
    QDataStream in(bytes);
    QIcon back;
    in >> back;
    ASSERT_EQ(in.status(), QDataStream::Ok) << path;
    const QSize own = QImage(QLatin1String(path)).size();
    EXPECT_EQ(pixels(back.pixmap(own)), pixels(icon.pixmap(own))) << path;
    EXPECT_EQ(back.availableSizes(), icon.availableSizes()) << path;
  }
}

} // namespace

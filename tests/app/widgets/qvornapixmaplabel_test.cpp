// The image label: its size hints before and after an image, the placeholder it draws without
// one, the signals of path changes, a failed load, and the placeholder text on a very low label.
#include "vornaapptest.h"
#include "widgets/qvornapixmaplabel.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

using QVornaWidgets::QVornaPixmapLabel;

namespace {

const QColor kPlaceholderBackground(240, 240, 240);
const QColor kPlaceholderFrame(120, 120, 120);

// An image of the given size, left half red and right half blue, saved in the scratch folder.
QString halvesImage(const std::string& name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QPainter painter(&image);
  painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
  painter.end();
  const QString path =
      QString::fromStdString(vornaTest::scratchFile("pixmaplabel", name + ".png").string());
  EXPECT_TRUE(image.save(path));
  return path;
}

// The bounding box of the pixels clearly darker than the hatching (text and frame strokes;
// hatch lines blend the frame colour at 15 % into the background and stay lighter), inside the
// frame.
QRect inkInsideFrame(const QImage& image) {
  QRect box;
  for (int y = 1; y < image.height() - 1; ++y)
    for (int x = 1; x < image.width() - 1; ++x)
      if (qGray(image.pixel(x, y)) < 200)
        box |= QRect(x, y, 1, 1);
  return box;
}

// The label as a child of a shown window, so each resize reaches it at once.
class PixmapLabel : public testing::Test {
protected:
  PixmapLabel() {
    window.resize(700, 500);
    window.show();
  }
  QImage shown() const { return label.pixmap().toImage(); }

  QApplication& app = vornaTest::application(); // before any widget
  QWidget window;
  QVornaPixmapLabel& label = *new QVornaPixmapLabel(&window);
};

TEST_F(PixmapLabel, WithoutImageHintsFourByThreeAndShowsTheHatchedPlaceholder) {
  EXPECT_EQ(label.sizeHint(), QSize(320, 240));
  EXPECT_EQ(label.minimumSizeHint(), QSize(96, 72));
  EXPECT_TRUE(label.hasHeightForWidth());
  EXPECT_EQ(label.imagePath(), QString());
  EXPECT_EQ(label.fallbackText(), QStringLiteral("No image"));
  label.resize(160, 120);
  const QImage image = shown();
  ASSERT_EQ(image.size(), QSize(160, 120));
  // The frame runs along all four edges.
  for (const QPoint corner : {QPoint(0, 0), QPoint(159, 0), QPoint(0, 119), QPoint(159, 119),
                              QPoint(80, 0), QPoint(0, 60), QPoint(159, 60), QPoint(80, 119)})
    EXPECT_EQ(image.pixelColor(corner), kPlaceholderFrame) << corner.x() << "," << corner.y();
  // Between the 45-degree hatch lines, 12 pixels apart, lies the plain background; on them
  // the frame colour at low opacity.
  EXPECT_EQ(image.pixelColor(10, 4), kPlaceholderBackground);
  EXPECT_EQ(image.pixelColor(30, 12), kPlaceholderBackground);
  const int hatch = qGray(image.pixel(16, 4));
  EXPECT_GT(hatch, 200);
  EXPECT_LT(hatch, 235);
  EXPECT_EQ(image.pixel(16, 4), image.pixel(40, 28));
  // The text sits in the middle: 120 / 6 = 20 points.
  QFont font = QFont();
  font.setPointSizeF(20.0);
  const double textWidth = QFontMetricsF(font).horizontalAdvance(QStringLiteral("No image"));
  const QRect ink = inkInsideFrame(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.center().x(), 80, 2);
  EXPECT_NEAR(ink.center().y(), 60, 4);
  EXPECT_NEAR(ink.width(), textWidth, 1.0 + textWidth / 10);
}

TEST_F(PixmapLabel, PathChangesReportOnceAndAnEmptyPathBringsBackThePlaceholder) {
  label.resize(160, 120);
  const QString path = halvesImage("wide", 200, 100);
  QStringList order;
  QObject::connect(&label, &QVornaPixmapLabel::imagePathChanged,
                   [&order](const QString& changed) { order << "path " + changed; });
  QObject::connect(&label, &QVornaPixmapLabel::imageLoaded,
                   [&order](const QString& loaded, bool ok) {
                     order << QStringLiteral("loaded %1 %2").arg(loaded).arg(ok);
                   });
  // Forms set it as a property.
  ASSERT_TRUE(label.setProperty("imagePath", path));
  label.setImagePath(path);
  EXPECT_EQ(order, (QStringList{"path " + path, "loaded " + path + " 1"}));
  EXPECT_EQ(shown().pixelColor(10, 40), QColor(Qt::red));
  order.clear();
  label.setImagePath(QString());
  label.setImagePath(QString());
  EXPECT_EQ(order, (QStringList{"path ", "loaded  0"}));
  EXPECT_EQ(label.property("imagePath").toString(), QString());
  EXPECT_EQ(shown().size(), QSize(160, 120));
  EXPECT_EQ(shown().pixelColor(0, 0), kPlaceholderFrame);
  EXPECT_EQ(shown().pixelColor(10, 4), kPlaceholderBackground);
}

TEST_F(PixmapLabel, ImageSetsTheRatioAndIsScaledUndistortedAFailedLoadKeepsTheRatio) {
  label.setImagePath(halvesImage("wide", 200, 100));
  EXPECT_EQ(label.heightForWidth(320), 160);
  EXPECT_EQ(label.sizeHint(), QSize(320, 160));
  EXPECT_EQ(label.minimumSizeHint(), QSize(96, 48));
  EXPECT_EQ(label.heightForWidth(3), 2); // 1.5 rounds away from zero
  // Scaled into the label with its ratio kept, smooth inside each half.
  const struct {
    QSize labelSize;
    QSize shownSize;
  } cases[] = {{{320, 160}, {320, 160}},
               {{300, 300}, {300, 150}},
               {{100, 400}, {100, 50}},
               {{80, 24}, {48, 24}}};
  for (const auto& c : cases) {
    label.resize(c.labelSize);
    const QImage image = shown();
    EXPECT_EQ(image.size(), c.shownSize) << c.labelSize.width() << "x" << c.labelSize.height();
    const int w = image.width();
    const int h = image.height();
    EXPECT_EQ(image.pixelColor(w / 8, h / 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(w - 1 - w / 8, h / 2), QColor(Qt::blue));
  }
  QSignalSpy loaded(&label, &QVornaPixmapLabel::imageLoaded);
  const QString missing =
      QString::fromStdString((vornaTest::scratchDir() / "pixmaplabel" / "missing.png").string());
  label.setImagePath(missing);
  ASSERT_EQ(loaded.count(), 1);
  EXPECT_EQ(loaded.at(0).at(0).toString(), missing);
  EXPECT_FALSE(loaded.at(0).at(1).toBool());
  EXPECT_EQ(label.heightForWidth(320), 160);
  EXPECT_EQ(shown().size(), QSize(80, 24));
  EXPECT_EQ(shown().pixelColor(0, 0), kPlaceholderFrame);
  // A tall image turns the ratio round.
  label.setImagePath(halvesImage("tall", 50, 100));
  EXPECT_EQ(label.heightForWidth(320), 640);
  EXPECT_EQ(label.heightForWidth(0), label.QLabel::heightForWidth(0));
}

TEST_F(PixmapLabel, PlaceholderTextIsASixthOfTheHeightButAtLeastFourPoints) {
  const struct {
    int height;
    double points;
  } cases[] = {{10, 4.0}, {18, 4.0}, {30, 5.0}, {60, 10.0}};
  // Below its own minimum height, as a form may place it.
  label.setMinimumSize(0, 0);
  for (const auto& c : cases) {
    label.resize(240, c.height);
    QFont font = QFont();
    font.setPointSizeF(c.points);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(QStringLiteral("No image"));
    const QRect ink = inkInsideFrame(shown());
    ASSERT_FALSE(ink.isEmpty()) << c.height;
    EXPECT_NEAR(ink.width(), textWidth, 1.0 + textWidth / 10) << c.height;
    EXPECT_NEAR(ink.center().x(), 120, 2) << c.height;
  }
}

TEST_F(PixmapLabel, PlaceholderSettingsShowAtOnce) {
  label.resize(160, 120);
  label.setFallbackBackground(QColor(10, 200, 30));
  EXPECT_EQ(shown().pixelColor(10, 4), QColor(10, 200, 30));
  label.setFallbackBackground(QColor(240, 240, 240));
  // A placeholder on screen takes a new frame colour and text without waiting for a resize.
  label.setFallbackForeground(QColor(0, 0, 160));
  EXPECT_EQ(shown().pixelColor(0, 0), QColor(0, 0, 160));
  label.setFallbackText(QString());
  EXPECT_TRUE(inkInsideFrame(shown()).isEmpty());
  EXPECT_EQ(label.property("fallbackForeground").value<QColor>(), QColor(0, 0, 160));
}

} // namespace

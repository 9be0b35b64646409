// The XPM text of a pixmap and the height binder.
#include "vornaapptest.h"
#include "widgets/pixmaptoxpm.h"
#include "widgets/qvornaheightbinder.h"

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <memory>

namespace {

using QVornaWidgets::pixmapToXpmString;
using QVornaWidgets::QVornaHeightBinder;

// Checks two helpers on offscreen widgets and images. The first tests turn a pixmap into XPM text
// and load it back; the others tie a target's height to a source widget through a binder, then
// change the source's font, size or lifetime and look at the target. Each test calls
// vornaTest::application() before it makes a pixmap or widget, since Qt needs an application
// object for both.
TEST(PixmapToXpm, ARoundTripGivesThePixelsBack) {
  vornaTest::application();
  // Unequal sides and two differently coloured opposite corners make a swapped axis or a mirrored
  // image show up as a mismatch.
  QImage image(5, 3, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  image.setPixelColor(0, 0, QColor(255, 0, 0));
  image.setPixelColor(4, 2, QColor(0, 0, 255));
  const QString text = pixmapToXpmString(QPixmap::fromImage(image));
  ASSERT_TRUE(text.startsWith(QStringLiteral("/* XPM */"))) << text.left(40).toStdString();
  QImage back;
  ASSERT_TRUE(back.loadFromData(text.toLatin1(), "XPM"));
  ASSERT_EQ(back.size(), image.size());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(back.pixelColor(x, y).rgb(), image.pixelColor(x, y).rgb()) << x << "," << y;
}

TEST(PixmapToXpm, ANullPixmapIsAnEmptyText) {
  vornaTest::application();
  EXPECT_TRUE(pixmapToXpmString(QPixmap()).isEmpty());
}

TEST(HeightBinder, AFontChangeAloneAdjustsTheTarget) {
  vornaTest::application();
  QWidget source;
  source.resize(100, 31);
  auto* target = new QToolButton(&source);
  auto* binder = new QVornaHeightBinder(&source, target, nullptr);
  // With a null owner the source becomes the parent, so the binder is deleted along with it.
  EXPECT_EQ(binder->parent(), &source);
  EXPECT_EQ(target->height(), 31);
  EXPECT_EQ(target->iconSize(), QSize(31, 31));
  // A deliberately wrong height: only a new adjustment, set off by the font change, can bring back
  // 31.
  target->setFixedHeight(5);
  QFont font = source.font();
  font.setPointSize(font.pointSize() + 4);
  source.setFont(font); // a font-change event, no resize
  EXPECT_EQ(target->height(), 31);
  EXPECT_EQ(target->iconSize(), QSize(31, 31));
}

TEST(HeightBinder, APlainTargetKeepsItsIcon) {
  vornaTest::application();
  QWidget source;
  source.resize(80, 40);
  QPushButton target;
  target.setIconSize(QSize(7, 7));
  QVornaHeightBinder binder(&source, &target, nullptr);
  source.resize(80, 44);
  QApplication::sendPostedEvents();
  // Qt holds back the resize event of a hidden widget until it is shown, so the test sends one
  // itself.
  QResizeEvent resize(QSize(80, 44), QSize(80, 40));
  QApplication::sendEvent(&source, &resize);
  EXPECT_EQ(target.height(), 44);
  EXPECT_EQ(target.iconSize(), QSize(7, 7));
}

TEST(HeightBinder, GoesWhenItsSourceGoesAndTheTargetKeepsItsHeight) {
  vornaTest::application();
  // Outlives the source, so the binder's end comes from the source going and not from its parent's
  // destructor.
  QObject owner;
  QToolButton target;
  QPointer<QVornaHeightBinder> binder;
  {
    QWidget source;
    source.resize(50, 27);
    binder = new QVornaHeightBinder(&source, &target, &owner);
  }
  ASSERT_FALSE(binder.isNull()); // deleted later, not at once
  // No event loop runs here, so deferred deletions have to be delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(binder.isNull());
  EXPECT_EQ(target.height(), 27);
}

} // namespace

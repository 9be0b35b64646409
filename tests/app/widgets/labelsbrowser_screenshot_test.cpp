// A picture of the image label's placeholder beside the same label showing an image, and of the
// trial browser on both its pages at its form's size, grabbed offscreen into the build folder's
// screenshots; checked for the placeholder's colours and for controls that overlap, leave the
// browser or clip their texts.
#include "vornaapptest.h"
#include "widgets/qvornapixmaplabel.h"
#include "widgets/qvornatrialselect.h"

#include "screenshotlook.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

namespace {

// The rectangles of the browser's visible controls in the browser's coordinates.
QList<QPair<QString, QRect>> visibleControls(const QVornaWidgets::QVornaTrialSelect& browser) {
  QList<QPair<QString, QRect>> out;
  for (QWidget* w : browser.findChildren<QWidget*>()) {
    if (!w->isVisible() ||
        !(qobject_cast<QToolButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w)))
      continue;
    out.append({w->objectName(), QRect(w->mapTo(&browser, QPoint(0, 0)), w->size())});
  }
  return out;
}

TEST(LabelsBrowserScreenshot, PlaceholderImageAndBothBrowserPages) {
  vornaTest::application();
  QWidget window;
  window.setObjectName(QStringLiteral("labelsBrowserWindow"));
  auto* row = new QHBoxLayout(&window);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(12);
  auto* placeholder = new QVornaWidgets::QVornaPixmapLabel(&window);
  placeholder->setFixedSize(320, 240);
  auto* withImage = new QVornaWidgets::QVornaPixmapLabel(&window);
  withImage->setFixedSize(320, 240);
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(QColor(52, 101, 164));
  QPainter painter(&image);
  painter.fillRect(20, 20, 60, 60, QColor(237, 212, 0));
  painter.end();
  const QString path =
      QString::fromStdString(vornaTest::scratchFile("labelsbrowser", "wide.png").string());
  ASSERT_TRUE(image.save(path));
  withImage->setImagePath(path);
  QVornaWidgets::QVornaTrialSelect* pages[2];
  for (int i = 0; i < 2; ++i) {
    pages[i] = new QVornaWidgets::QVornaTrialSelect(&window);
    pages[i]->setFixedSize(77, 112);
    pages[i]->ui.showTrialDataStack->setCurrentIndex(i);
  }
  pages[0]->ui.currentTrialCombo->addItems({"1", "2", "3", "4", "5"});
  pages[0]->ui.previousTrialButton->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(placeholder), static_cast<QWidget*>(withImage),
                     static_cast<QWidget*>(pages[0]), static_cast<QWidget*>(pages[1])})
    row->addWidget(w, 0, Qt::AlignTop);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage picture = window.grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("labels_trialbrowser.png")));
  const vornaTest::PictureLook seen = vornaTest::pictureLook(picture);
  EXPECT_GT(seen.colours, 16) << "one flat colour";
  EXPECT_GT(seen.dark, 100) << "no text";

  // The placeholder: framed, light grey, and its text in the middle.
  const QImage shownPlaceholder = placeholder->grab().toImage();
  EXPECT_EQ(shownPlaceholder.pixelColor(0, 0), QColor(120, 120, 120));
  EXPECT_EQ(shownPlaceholder.pixelColor(10, 4), QColor(240, 240, 240));
  // The image: 320 x 160 in the middle of the label, its square still square.
  const QImage shownImage = withImage->grab().toImage();
  EXPECT_EQ(shownImage.pixelColor(160, 120), QColor(52, 101, 164));
  EXPECT_EQ(shownImage.pixelColor(2, 60), QColor(52, 101, 164));
  EXPECT_EQ(shownImage.pixelColor(80, 40 + 40 + 40), QColor(237, 212, 0)); // square's centre
  EXPECT_NE(shownImage.pixelColor(160, 30), QColor(52, 101, 164));         // above the image

  // The browser: every visible control inside it, none on another, texts not clipped.
  for (QVornaWidgets::QVornaTrialSelect* browser : pages) {
    const QList<QPair<QString, QRect>> controls = visibleControls(*browser);
    ASSERT_GE(controls.size(), 5);
    for (int i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(browser->rect().contains(controls[i].second))
          << controls[i].first.toStdString() << " leaves the browser";
      for (int j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
            << controls[i].first.toStdString() << " overlaps " << controls[j].first.toStdString();
    }
    for (QLabel* label : browser->findChildren<QLabel*>()) {
      if (label->isVisible()) {
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text().trimmed()),
                  label->width())
            << label->objectName().toStdString();
      }
    }
  }
  QComboBox* parameters = pages[1]->ui.parameterCombo;
  EXPECT_LE(QFontMetrics(parameters->font()).horizontalAdvance(QStringLiteral("MaxAbs")),
            parameters->lineEdit()->width());
}

} // namespace

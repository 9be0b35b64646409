// The mapper's legend texts with a real GL context (Mesa under Xvfb): the latency text and the
// colour-bar captions are painted with the fonts and colours chosen on the study dialog's legend
// page, still at 10 pixels.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "eegsinedata.h"
#include "mainwindow/qvornamain.h"
#include "mapperwindowtest.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <algorithm>
#include <optional>

namespace {

using QVornaDockWidgets::QVornaGLViewer;

// The program's window with a 64-channel average and a map on show, legend and latency on.
class LegendTextsOnMap : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    vornaTest::appendSineData(*window, 64);
    viewer = vornaTest::showFloatingMapper(*window);
    ASSERT_NE(viewer, nullptr) << "no GL context";
    ASSERT_NO_FATAL_FAILURE(vornaTest::showDipolarMap(*window, *viewer));
  }
  void paintFrame() {
    EXPECT_TRUE(vornaTest::waitForFrame(*viewer));
    viewer->grabFramebuffer();
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaGLViewer* viewer = nullptr;
};

TEST_F(LegendTextsOnMap, LatencyAndCaptionsArePaintedWithTheChosenFontsAndColours) {
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_TRUE(dialog);
  // Families no machine needs to have: only the requested family is compared.
  QFont answer;
  QColor colour;
  const auto previousFont = QVornaUi::setFontResponder(
      [&](const QFont&, const QString&) { return std::optional<QFont>(answer); });
  const auto previousColour =
      QVornaUi::setColorResponder([&](const QColor&, const QString&) { return colour; });
  answer = QFont(QStringLiteral("Vorna Latency Face"), 15);
  colour = QColor(200, 30, 40);
  dialog->latencyFontButton->click();
  dialog->latencyFontColorButton->click();
  answer = QFont(QStringLiteral("Vorna Caption Face"), 8);
  colour = QColor(20, 160, 60);
  dialog->colorbarCaptionsFontButton->click();
  dialog->colorbarCaptionsFontColorButton->click();
  QVornaUi::setFontResponder(previousFont);
  QVornaUi::setColorResponder(previousColour);

  paintFrame();
  ASSERT_FALSE(viewer->m_lastLatencyText.isEmpty());
  int latencies = 0, captions = 0;
  for (const auto& painted : viewer->m_paintedTexts) {
    SCOPED_TRACE(painted.text.toStdString());
    EXPECT_EQ(painted.pixelSize, 10);
    if (painted.text == viewer->m_lastLatencyText) {
      ++latencies;
      EXPECT_EQ(painted.family, QStringLiteral("Vorna Latency Face"));
      EXPECT_EQ(painted.colour, QColor(200, 30, 40));
    } else {
      ++captions;
      EXPECT_EQ(painted.family, QStringLiteral("Vorna Caption Face"));
      EXPECT_EQ(painted.colour, QColor(20, 160, 60));
    }
  }
  EXPECT_EQ(latencies, 1);
  EXPECT_EQ(captions, viewer->m_legendCaptions.size());
}

// A mapper narrower than the head's picture needs (docked beside the view on a small screen):
// the latency text stays clear of the colour bar's title, whole inside the viewer, at every
// width.
TEST_F(LegendTextsOnMap, TheLatencyStandsClearOfTheLegendTitleAtEveryWidth) {
  for (const int width : {800, 420, 320, 240}) {
    SCOPED_TRACE(width);
    viewer->setMinimumSize(width, 600);
    viewer->setMaximumSize(width, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->width() == width; }, 5000));
    viewer->m_legendDirty = true;
    viewer->updateLegend();
    paintFrame();
    ASSERT_FALSE(viewer->m_lastLatencyText.isEmpty());
    ASSERT_FALSE(viewer->m_legendCaptions.isEmpty());
    const QString title = viewer->m_legendCaptions.last();
    QRect latency, titleBox;
    for (const auto& painted : viewer->m_paintedTexts) {
      if (painted.text == viewer->m_lastLatencyText)
        latency = painted.box;
      else if (painted.text == title)
        titleBox = painted.box;
    }
    ASSERT_FALSE(latency.isEmpty());
    ASSERT_FALSE(titleBox.isEmpty()) << title.toStdString();
    EXPECT_FALSE(latency.intersects(titleBox))
        << viewer->m_lastLatencyText.toStdString() << " over " << title.toStdString();
    EXPECT_TRUE(viewer->rect().contains(latency));
  }
}

// However narrow the mapper, where the head reaches under the colour bar: each caption is drawn
// on the background, none of the map's colours inside its box (the "-2.00" stays whole, its
// minus too).
TEST_F(LegendTextsOnMap, TheCaptionsStayReadableOverTheHeadAtEveryWidth) {
  for (const int width : {800, 320, 240}) {
    SCOPED_TRACE(width);
    viewer->setMinimumSize(width, 600);
    viewer->setMaximumSize(width, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->width() == width; }, 5000));
    viewer->m_legendDirty = true;
    viewer->updateLegend();
    EXPECT_TRUE(vornaTest::waitForFrame(*viewer));
    const QImage frame = viewer->grabFramebuffer();
    ASSERT_FALSE(viewer->m_legendCaptions.isEmpty());
    for (const auto& painted : viewer->m_paintedTexts) {
      if (!viewer->m_legendCaptions.contains(painted.text))
        continue;
      SCOPED_TRACE(painted.text.toStdString());
      // The captions are grey on white: a pixel of clear colour is the map's.
      int coloured = 0;
      const QRect box = painted.box & frame.rect();
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
          const QColor c = frame.pixelColor(x, y);
          const int spread =
              std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
          coloured += spread > 40;
        }
      EXPECT_EQ(coloured, 0);
    }
  }
}

// The mapper's snapshot in a mapper as narrow as the dock beside the views, where the head
// reaches under the colour bar: every caption, the lower value with its minus, stands on the
// background beside the head, a margin of white round it (never a plate over the map).
TEST_F(LegendTextsOnMap, TheSnapshotShowsEveryCaptionBesideTheHead) {
  for (const QSize size : {QSize(258, 300), QSize(320, 600)}) {
    SCOPED_TRACE(size.width());
    viewer->setMinimumSize(size);
    viewer->setMaximumSize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->size() == size; }, 5000));
    viewer->m_legendDirty = true;
    viewer->updateLegend();
    EXPECT_TRUE(vornaTest::waitForFrame(*viewer));
    const QString path = QString::fromStdString(
        vornaTest::scratchFile("legendtexts", "snapshot" + std::to_string(size.width()) + ".png")
            .string());
    const auto previous = QVornaUi::setSaveFileResponder(
        [&](const QString&, const QString&, const QString&, QString*) { return path; });
    viewer->m_paintedTexts.clear();
    viewer->saveSnapshot();
    QVornaUi::setSaveFileResponder(previous);
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    ASSERT_GE(viewer->m_legendCaptions.size(), 2);
    int captions = 0;
    for (const auto& painted : viewer->m_paintedTexts) {
      if (!viewer->m_legendCaptions.contains(painted.text))
        continue;
      SCOPED_TRACE(painted.text.toStdString());
      ++captions;
      // Round the caption's plate, two pixels out: white, or the bar's own bands.
      const QRect around = painted.box.adjusted(-3, -3, 3, 3) & picture.rect();
      int coloured = 0;
      for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
          if (std::any_of(viewer->m_legendPatches.cbegin(), viewer->m_legendPatches.cend(),
                          [&](const auto& patch) {
                            return patch.first.adjusted(-1, -1, 1, 1).contains(QPointF(x, y));
                          }))
            continue;
          const QColor c = picture.pixelColor(x, y);
          const int spread =
              std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
          coloured += spread > 40;
        }
      EXPECT_EQ(coloured, 0);
    }
    EXPECT_GE(captions, 2);
  }
}

} // namespace

// What a user sees of the EEG view's texts in a 1280 x 720 main window: the recordings of the
// shared test data opened from the command line, the stacked panels and one panel zoomed in.
#include "document/qvornadoc.h"
#include "eegviewsettled.h"
#include "importsignalsanswer.h"
#include "mainwindow/qvornamain.h"
#include "screenshotlook.h"
#include "shell/applicationsettings.h"
#include "shell/startup.h"
#include "textsapart.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "views/qvornaeegviewrawvertnavigator.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "vornaapptest.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using QVornaMainWindow::QVornaEEGView;

// Opens a recording of the shared test data in a 1280 x 720 main window and runs `look` once the
// view has settled. False when the recording was not shown.
bool showRecording(const char* relative,
                   const std::function<void(QVornaMainWindow::QVornaMain&, QVornaEEGView&)>& look) {
  const auto dir = vornaTest::testDataDir();
  const QString recording = QString::fromStdString((*dir / relative).string());
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  QByteArray program("qvorna"), file = recording.toUtf8();
  char* argv[] = {program.data(), file.data(), nullptr};
  bool drawn = false;
  std::unique_ptr<vornaTest::ModalAnswerer> importAnswer;
  runQVorna(
      2, argv,
      [&](QVornaMainWindow::QVornaMain& window) {
        window.showNormal();
        window.resize(1280, 720);
        QVornaEEGView* view = window.eegView;
        drawn = vornaTest::waitUntilEegViewSettled(window);
        if (drawn)
          look(window, *view);
        window.close();
      },
      [&](ApplicationSettings&) { importAnswer = vornaTest::answerImportSignalsWithOk(); });
  return drawn;
}

// A text as the view and its global-power box drew it, in the view's pixels.
struct Drawn {
  QString text;
  QRectF box;
  QRectF bounds;
  bool clipped = false;
};

std::vector<Drawn> drawnTexts(const QVornaEEGView& view) {
  std::vector<Drawn> texts;
  for (const auto& t : view.paintRecord.texts)
    texts.push_back({t.text, t.box, t.bounds, t.clipped});
  const QVornaMainWindow::QVornaEEGViewGPBox* box = view.globalPowerBox;
  if (box && box->isVisible()) {
    const QPointF at = box->geometry().topLeft();
    for (const auto& t : box->paintRecord.texts)
      texts.push_back({t.text, t.box.translated(at), t.bounds.translated(at), t.clipped});
  }
  return texts;
}

std::vector<QRectF> dataAreas(const QVornaEEGView& view) {
  std::vector<QRectF> areas(view.paintRecord.plots.begin(), view.paintRecord.plots.end());
  const QVornaMainWindow::QVornaEEGViewGPBox* box = view.globalPowerBox;
  if (box && box->isVisible())
    for (const QRectF& r : box->paintRecord.plots)
      areas.push_back(r.translated(box->geometry().topLeft()));
  return areas;
}

using vornaTest::inside;
using vornaTest::overlapping;

QString describe(const Drawn& t) {
  return vornaTest::describe(vornaTest::TextItem{t.text, t.bounds});
}

// What a user sees: every text inside the view and inside its own box, no text over another.
// The bounds are those the painter's font gave the text, so this holds for any font. Texts
// wholly outside the view (the other panels' strips while one panel is zoomed) are not seen.
void expectTextsReadable(const QVornaEEGView& view, const char* state) {
  SCOPED_TRACE(state);
  const QRectF widget(QPointF(0, 0), QSizeF(view.size()));
  std::vector<Drawn> texts;
  for (const Drawn& t : drawnTexts(view))
    if (!t.text.isEmpty() && overlapping(t.bounds, widget))
      texts.push_back(t);
  ASSERT_FALSE(texts.empty()) << "no text drawn";
  std::vector<QString> cut, tooLarge, over;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Drawn& t = texts[i];
    if (!inside(t.bounds, widget))
      cut.push_back(describe(t));
    if (!inside(t.bounds, t.box))
      tooLarge.push_back(describe(t) + QStringLiteral(" in ") + vornaTest::describe(t.box));
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      if (overlapping(t.bounds, texts[j].bounds))
        over.push_back(describe(t) + QStringLiteral(" over ") + describe(texts[j]));
  }
  const auto first = [](const std::vector<QString>& list) {
    return list.empty() ? std::string() : list.front().toStdString();
  };
  EXPECT_EQ(cut.size(), 0u) << "cut by the view's edge, the first: " << first(cut);
  EXPECT_EQ(tooLarge.size(), 0u) << "larger than their boxes, the first: " << first(tooLarge);
  EXPECT_EQ(over.size(), 0u) << "drawn over each other, the first: " << first(over);
}

// No tick of the time strip through a text's box (the tick is a vertical line).
void expectTicksClearOfTexts(const QVornaEEGView& view, const char* state) {
  SCOPED_TRACE(state);
  ASSERT_FALSE(view.paintRecord.ticks.isEmpty()) << "no time-strip tick drawn";
  int crossing = 0;
  QString first;
  for (const QLineF& tick : view.paintRecord.ticks)
    for (const auto& t : view.paintRecord.texts) {
      if (t.text.isEmpty())
        continue;
      const QRectF line = QRectF(tick.p1(), tick.p2()).normalized().adjusted(-0.5, 0, 0.5, 0);
      if (overlapping(line, t.box) && crossing++ == 0)
        first = QStringLiteral("tick at x %1 through \"%2\"").arg(tick.x1(), 0, 'f', 1).arg(t.text);
    }
  EXPECT_EQ(crossing, 0) << first.toStdString();
}

// No pixel of the first data set's curve colour outside the panels its data were drawn in.
void expectCurvesInside(const QVornaEEGView& view, const QImage& picture, const char* state) {
  SCOPED_TRACE(state);
  const std::vector<QRectF> areas = dataAreas(view);
  ASSERT_FALSE(areas.empty());
  int outside = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      if ((picture.pixel(x, y) & 0xFFFFFF) != 0x191970) // midnightblue, the first pen
        continue;
      const QPointF centre(x + 0.5, y + 0.5);
      const bool in = std::any_of(areas.begin(), areas.end(), [&](const QRectF& r) {
        return r.adjusted(-1.0, -1.0, 1.0, 1.0).contains(centre);
      });
      if (!in && outside++ == 0)
        first = QPoint(x, y);
    }
  EXPECT_EQ(outside, 0) << "curve pixels outside their panels, the first at (" << first.x() << ", "
                        << first.y() << ")";
}

// The channel names of the stacked panels ("12: Cz") are tall enough to read: the view shows
// fewer channels per page rather than shrinking them (rows of at least 12 pixels).
void expectNamesLegible(const QVornaEEGView& view, const char* state) {
  SCOPED_TRACE(state);
  const QRegularExpression name(QStringLiteral("^\\d+: "));
  int names = 0;
  QString smallest;
  double least = 1e9;
  for (const auto& t : view.paintRecord.texts)
    if (name.match(t.text).hasMatch()) {
      ++names;
      if (t.bounds.height() < least) {
        least = t.bounds.height();
        smallest = t.text;
      }
    }
  ASSERT_GT(names, 0) << "no channel name drawn";
  EXPECT_EQ(names, view.visibleChannelCount);
  EXPECT_GE(least, 8.0) << "\"" << smallest.toStdString() << "\" is " << least << " pixels high";
}

// Where the stacked arrangement puts a canvas point (y up) on the view.
QPointF stackedPixel(const QVornaEEGView& view, const QPointF& canvas) {
  const int top = view.stackHeight > 0 ? view.stackOffset : 0;
  const QRectF port(view.marginLeft, top + view.marginTop,
                    view.width() - view.marginLeft - view.marginRight,
                    (view.stackHeight > 0 ? view.stackHeight : view.height()) - view.marginTop -
                        view.marginBottom);
  const QRectF window(view.canvasLeft, -view.canvasBottom, view.canvasWidth, -view.canvasHeight);
  return {port.left() + (canvas.x() - window.left()) * port.width() / window.width(),
          port.top() + (canvas.y() - window.top()) * port.height() / window.height()};
}

// The picture has the first data set's curve colour within a pixel of `p`.
bool curveNear(const QImage& picture, const QPointF& p) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QPoint q(int(std::floor(p.x())) + dx, int(std::floor(p.y())) + dy);
      if (picture.rect().contains(q) && (picture.pixel(q) & 0xFFFFFF) == 0x191970)
        return true;
    }
  return false;
}

void save(QWidget& widget, const char* name) {
  widget.grab().toImage().save(vornaTest::screenshotPath(name));
}

// The picture of the view, painted afresh.
QImage repainted(QVornaEEGView& view) {
  view.refreshPixmap(nullptr, false);
  QCoreApplication::processEvents();
  return view.grab().toImage();
}

TEST(EegViewScreenshot, TextsOfTheStackedView) {
  if (!vornaTest::testDataDir())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  const bool shown =
      showRecording("bdf/test.bdf", [](QVornaMainWindow::QVornaMain& window, QVornaEEGView& view) {
        // With the global-power box on, its title shares the view's top-right corner.
        window.setActionCheck(QStringLiteral("FormatGlobalPower"), true, true);
        QCoreApplication::processEvents();
        QImage picture = repainted(view);
        save(window, "eegview-texts-bdf-window.png");
        save(view, "eegview-texts-bdf.png");
        expectTextsReadable(view, "73 stacked channels");
        expectTicksClearOfTexts(view, "73 stacked channels");
        expectCurvesInside(view, picture, "73 stacked channels");
        // A double click on the fifth channel's panel zooms onto it.
        ASSERT_GT(view.paintRecord.plots.size(), 4);
        const QPoint centre = view.paintRecord.plots[4].center().toPoint();
        QTest::mouseDClick(&view, Qt::LeftButton, {}, centre);
        QCoreApplication::processEvents();
        ASSERT_TRUE(view.zoomToChannelAxes.value(view.zoomLevel, false));
        picture = repainted(view);
        save(view, "eegview-texts-bdf-zoomed.png");
        expectTextsReadable(view, "channel 5 zoomed");
        expectCurvesInside(view, picture, "channel 5 zoomed");
      });
  ASSERT_TRUE(shown);
}

TEST(EegViewScreenshot, TextsOfAHundredAndFortyChannels) {
  if (!vornaTest::testDataDir())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  const bool shown =
      showRecording("edf/test.edf", [](QVornaMainWindow::QVornaMain& window, QVornaEEGView& view) {
        window.setActionCheck(QStringLiteral("FormatGlobalPower"), true, true);
        QCoreApplication::processEvents();
        const QImage picture = repainted(view);
        save(window, "eegview-texts-edf-window.png");
        save(view, "eegview-texts-edf.png");
        // 139 channels: the file's 140th signal, "EDF Annotations", holds texts, not samples.
        EXPECT_EQ(view.channelAxes.size(), 139);
        for (const auto& t : view.paintRecord.texts)
          EXPECT_FALSE(t.text.contains(QStringLiteral("Annotations"))) << t.text.toStdString();
        // A page of legible rows; the bar reaches the rest, its box counts the page.
        ASSERT_NE(view.vertNavigator, nullptr);
        const auto* count = view.vertNavigator->NVisibleChannelsSpin;
        EXPECT_LT(view.visibleChannelCount, 139);
        EXPECT_EQ(int(count->value()), view.visibleChannelCount);
        EXPECT_EQ(int(count->maximum()), 139);
        EXPECT_EQ(view.vertNavigator->FirstVisibleChannelScroll->maximum(),
                  139 - view.visibleChannelCount);
        expectNamesLegible(view, "139 stacked channels");
        expectTextsReadable(view, "139 stacked channels");
        expectTicksClearOfTexts(view, "139 stacked channels");
        expectCurvesInside(view, picture, "139 stacked channels");
        // No curve over the time strip's labels below the stack.
        int over = 0;
        QString first;
        const QRegularExpression name(QStringLiteral("^\\d+: "));
        for (const auto& t : view.paintRecord.texts) {
          if (t.text.isEmpty() || name.match(t.text).hasMatch())
            continue;
          const QRect r = t.bounds.toAlignedRect() & picture.rect();
          for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
              if ((picture.pixel(x, y) & 0xFFFFFF) == 0x191970 && over++ == 0)
                first = t.text;
        }
        EXPECT_EQ(over, 0) << "curve pixels over the label \"" << first.toStdString() << "\"";
      });
  ASSERT_TRUE(shown);
}

// test.bdf: the panels carry the file's labels (its EXG2 ... EXG7 inputs are named REOG, LEOG,
// IEOG, EXG5, M2, M1), a new recording's channel count reaches the bar's box, and FT7, which
// drifts by 1.4 mV during the second, is drawn over the whole page instead of vanishing at the
// edge of its own overlapping row.
TEST(EegViewScreenshot, TheRecordingsOwnLabelsAndTracesOverTheWholePage) {
  if (!vornaTest::testDataDir())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  const bool shown = showRecording("bdf/test.bdf", [](QVornaMainWindow::QVornaMain& window,
                                                      QVornaEEGView& view) {
    window.setActionCheck(QStringLiteral("FormatLegend"), true, true);
    QCoreApplication::processEvents();
    const QImage picture = repainted(view);
    save(view, "eegview-bdf-labels.png");
    ASSERT_EQ(view.channelAxes.size(), 73);
    ASSERT_NE(view.vertNavigator, nullptr);
    EXPECT_EQ(int(view.vertNavigator->NVisibleChannelsSpin->maximum()), 73);
    const QStringList labels = *view.channelLabels;
    ASSERT_EQ(labels.size(), 73);
    EXPECT_EQ(labels.mid(64, 9),
              (QStringList{"EXG1", "REOG", "LEOG", "IEOG", "EXG5", "M2", "M1", "EXG8", "Status"}));
    expectNamesLegible(view, "73 stacked channels");
    expectTextsReadable(view, "73 stacked channels");
    expectCurvesInside(view, picture, "73 stacked channels");
    // The legend is no label's neighbour: its box is clear of every drawn name.
    ASSERT_TRUE(view.legendBox && view.legendBox->isVisible());
    for (const auto& t : view.paintRecord.texts)
      EXPECT_FALSE(QRectF(view.legendBox->geometry()).intersects(t.bounds))
          << "the legend over \"" << t.text.toStdString() << "\"";
    // FT7 (row 8, on the first page): its curve where its samples map to, along the page.
    ASSERT_GT(view.visibleChannelCount, 8);
    const QVornaMainWindow::QVornaEEGViewAxes& ft7 = view.channelAxes[7];
    const vornaData::vornaDataSet* ds = window.doc->dataSets.first();
    const vornaData::vornaDataTrace* trace = ds->dataTraces[7];
    ASSERT_EQ(trace->Name.toQString().trimmed(), QStringLiteral("FT7"));
    ASSERT_TRUE(ft7.amplitudeMin != nullptr);
    const arma::uword n =
        std::min<arma::uword>(trace->DataCalc.n_elem, arma::uword(ft7.pointCount));
    ASSERT_GT(n, 100u);
    int found = 0, probes = 0;
    for (arma::uword j = n / 10; j < n; j += n / 50) {
      const double y = ft7.plotRect.y() + ft7.yScale * (trace->DataCalc(j) - *ft7.amplitudeMin);
      const QPointF at = stackedPixel(view, QPointF(ft7.plotRect.x() + double(j) * ft7.xScale, y));
      ++probes;
      found += curveNear(picture, at);
    }
    EXPECT_GE(found, probes * 9 / 10)
        << "FT7 drawn at " << found << " of " << probes << " places along the page";
    // Tiled: each name by its own panel and over no other panel's traces, also when the panels
    // are as tall as their rows' pitch (as the fitted epoch layouts make them).
    window.setActionCheck(QStringLiteral("AxesArrTiled"), true, true);
    QCoreApplication::processEvents();
    const int columns = int(std::floor(std::sqrt(73.0)));
    const double pitch =
        std::abs(view.panelCentres[columns].y() - view.panelCentres[0].y()) * view.canvasHeight;
    for (const int height : {view.panelHeight, int(pitch)}) {
      SCOPED_TRACE(height);
      view.panelHeight = height;
      repainted(view);
      save(view, height == int(pitch) ? "eegview-bdf-tiled-touching.png" : "eegview-bdf-tiled.png");
      const QList<QRectF> panels = view.paintRecord.plots;
      ASSERT_EQ(panels.size(), 73);
      const QRegularExpression numbered(QStringLiteral("^(\\d+): "));
      int names = 0;
      for (const auto& t : view.paintRecord.texts) {
        const QRegularExpressionMatch m = numbered.match(t.text);
        // A name without room for its number at a readable size is the sensor's label alone.
        const int own =
            m.hasMatch() ? m.captured(1).toInt() - 1 : int(labels.indexOf(t.text.trimmed()));
        if (own < 0)
          continue;
        ++names;
        ASSERT_TRUE(own >= 0 && own < panels.size()) << t.text.toStdString();
        // On its panel's upper edge or just inside it, from its left edge.
        const QRectF& p = panels[own];
        const bool onEdge = std::abs(t.bounds.bottom() - p.top()) < 3.0;
        const bool inside =
            t.bounds.top() >= p.top() - 0.5 && t.bounds.bottom() <= p.bottom() + 0.5;
        EXPECT_TRUE((onEdge || inside) && std::abs(t.bounds.left() - p.left()) < 2.0)
            << t.text.toStdString() << " away from its panel";
        for (int k = 0; k < panels.size(); ++k)
          EXPECT_FALSE(k != own && overlapping(t.bounds, panels[k]))
              << t.text.toStdString() << " over panel " << k + 1;
      }
      EXPECT_EQ(names, 73);
    }
  });
  ASSERT_TRUE(shown);
}

} // namespace

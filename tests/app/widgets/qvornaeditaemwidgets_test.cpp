// The artefact editing dialog's criterion labels, approximation-error label and captioned frame:
// what they draw (probed in pictures rendered at known pixel ratios) and the figure a
// double-click on a criterion label opens in the main window.
#include "dialogs/qvornaeditaemdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornaaxes.h"
#include "plot/qvornafigure.h"
#include "plot/qvornafigureplotarea.h"
#include "screenshotlook.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaeditaemapproxtab.h"
#include "widgets/qvornaeditaemcurve.h"
#include "widgets/qvornaeditaemframe.h"
#include "widgets/qvornaeditaempentab.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using QVornaWidgets::QVornaEditAEMApproxTab;
using QVornaWidgets::QVornaEditAEMFrame;
using QVornaWidgets::QVornaEditAEMPenTab;

// A colour the widgets never paint: what stays of it was left untouched.
const QRgb kUntouched = qRgb(0, 255, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrey = QColor(Qt::gray).rgb();
const QRgb kRed = qRgb(255, 0, 0);

// What the widget paints itself, without the window background a render would add, at
// `ratio` device pixels per pixel.
QImage picture(QWidget& widget, double ratio = 1.0) {
  QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(kUntouched);
  widget.render(&image, {}, {}, QWidget::DrawChildren);
  return image;
}

struct Extent {
  int count = 0;
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// Where the pixels of one colour (or, with `dark`, every pixel darker than grey 80) lie inside
// area (the whole picture when empty).
Extent extentOf(const QImage& image, QRgb colour, QRect area = {}, bool dark = false) {
  if (area.isNull())
    area = image.rect();
  Extent e;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      if (dark ? qGray(c) >= 80 : c != (colour & 0xFFFFFF))
        continue;
      ++e.count;
      e.minX = std::min(e.minX, x);
      e.maxX = std::max(e.maxX, x);
      e.minY = std::min(e.minY, y);
      e.maxY = std::max(e.maxY, y);
    }
  return e;
}

bool onlyColour(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF))
        return false;
  return true;
}

Vector_d ramp(int n, double first, double step) {
  Vector_d v(static_cast<arma::uword>(n));
  for (int i = 0; i < n; ++i)
    v[arma::uword(i)] = first + step * i;
  return v;
}

// Per pixel column (or row), the first and last black pixel across, -1 where there is none.
std::vector<std::pair<int, int>> blackSpans(const QImage& image, bool perColumn) {
  const int lanes = perColumn ? image.width() : image.height();
  const int across = perColumn ? image.height() : image.width();
  std::vector<std::pair<int, int>> spans(size_t(lanes), {-1, -1});
  for (int lane = 0; lane < lanes; ++lane)
    for (int a = 0; a < across; ++a) {
      const QPoint p = perColumn ? QPoint(lane, a) : QPoint(a, lane);
      if ((image.pixel(p) & 0xFFFFFF) != (kBlack & 0xFFFFFF))
        continue;
      auto& s = spans[size_t(lane)];
      if (s.first < 0)
        s.first = a;
      s.second = a;
    }
  return spans;
}

// How many lanes (pixel columns when alongX, else rows) of a curve's picture miss what the
// curve through points must show there: every lane lights from the lowest to the highest of its
// own points (within a pixel), and nothing beyond the reach of those and of the points of the
// lanes it is joined to.
int lanesAmiss(const QImage& image, const std::vector<QPointF>& points, bool alongX) {
  const int lanes = alongX ? image.width() : image.height();
  // Per lane, its points' reach; beside it what the lane may show of joins, where points
  // beyond either end (the criterion label's last rows) count to the lane at that end.
  std::vector<double> low(size_t(lanes), 1e9), high(size_t(lanes), -1e9);
  std::vector<double> joinLow = low, joinHigh = high;
  for (const QPointF& p : points) {
    const int lane = int(std::floor(alongX ? p.x() : p.y()));
    const double across = alongX ? p.y() : p.x();
    const size_t end = size_t(std::clamp(lane, 0, lanes - 1));
    joinLow[end] = std::min(joinLow[end], across);
    joinHigh[end] = std::max(joinHigh[end], across);
    if (lane < 0 || lane >= lanes)
      continue;
    low[size_t(lane)] = std::min(low[size_t(lane)], across);
    high[size_t(lane)] = std::max(high[size_t(lane)], across);
  }
  const auto spans = blackSpans(image, alongX);
  int amiss = 0;
  for (int lane = 0; lane < lanes; ++lane) {
    const size_t l = size_t(lane);
    if (low[l] > high[l])
      continue;
    // Joined to the nearest lanes with points on either side; a join's pixels may stand one
    // lane over, where the line's rounding puts them.
    double reachLow = low[l], reachHigh = high[l];
    const auto reachTo = [&](int next) {
      reachLow = std::min(reachLow, joinLow[size_t(next)]);
      reachHigh = std::max(reachHigh, joinHigh[size_t(next)]);
    };
    for (int next = std::max(0, lane - 2); next <= std::min(lanes - 1, lane + 2); ++next)
      reachTo(next);
    for (const int step : {-1, 1})
      for (int next = lane + step; next >= 0 && next < lanes; next += step)
        if (joinLow[size_t(next)] <= joinHigh[size_t(next)]) {
          reachTo(next);
          break;
        }
    const auto [first, last] = spans[l];
    const bool covers = first >= 0 && first <= low[l] + 1 && last >= high[l] - 1;
    const bool within = first >= reachLow - 1 && last <= reachHigh + 1;
    amiss += !covers || !within;
  }
  return amiss;
}

TEST(EditAemLabels, DrawNothingUntilGivenDataAndAfterClear) {
  vornaTest::application();
  QVornaEditAEMPenTab pen;
  pen.criterion = 0;
  pen.setText(QStringLiteral("form text"));
  pen.resize(60, 40);
  QVornaEditAEMApproxTab approx;
  approx.setText(QStringLiteral("form text"));
  approx.resize(60, 40);
  EXPECT_TRUE(onlyColour(picture(pen), kUntouched)) << "pen label before data";
  EXPECT_TRUE(onlyColour(picture(approx), kUntouched)) << "approximation label before data";
  pen.setThreshold(1.0);
  approx.setThreshold(1.0);
  EXPECT_TRUE(onlyColour(picture(pen), kUntouched)) << "pen label, threshold only";
  EXPECT_TRUE(onlyColour(picture(approx), kUntouched)) << "approximation label, threshold only";

  pen.setData(ramp(10, 1.0, 1.0), 0.0, 12.0, 5.0, 8.0, 10);
  approx.setData(ramp(10, 1.0, 1.0), 0.0, 12.0, 5.0, 8.0, 10);
  EXPECT_FALSE(onlyColour(picture(pen), kUntouched));
  EXPECT_FALSE(onlyColour(picture(approx), kUntouched));
  pen.clear();
  approx.clear();
  EXPECT_TRUE(onlyColour(picture(pen), kUntouched)) << "pen label after clear";
  EXPECT_TRUE(onlyColour(picture(approx), kUntouched)) << "approximation label after clear";
  EXPECT_DOUBLE_EQ(pen.threshold(), 8.0);
  EXPECT_DOUBLE_EQ(approx.threshold(), 8.0);
}

// 100 values in 95 pixels: the first row sits N / (2H) = 0.526 px down, the last at
// 99 x 0.95 + 0.526 = 94.58 px; at 40 device pixels per pixel those are rows 21 and 3783.
TEST(EditAemLabels, PenLabelRowsStartHalfARowOfValuesDown) {
  vornaTest::application();
  QVornaEditAEMPenTab pen;
  pen.criterion = 1;
  pen.resize(10, 95);
  Vector_d values(100);
  values.fill(5.0); // one vertical line at x 5
  pen.setData(values, 0.0, 10.0, 2.0, 8.0, 100);
  const QImage image = picture(pen, 40.0);
  const Extent curve = extentOf(image, kBlack);
  EXPECT_NEAR(curve.minY, 0.526 * 40, 1.0);
  EXPECT_NEAR(curve.maxY, 94.58 * 40, 1.0);
  EXPECT_NEAR(curve.minX, 200, 1);
  EXPECT_NEAR(curve.maxX, 200, 1);
  // The lines run the label's height from y0 down to H + y0 (beyond the bottom edge).
  const Extent grey = extentOf(image, kGrey);
  const Extent red = extentOf(image, kRed);
  ASSERT_GT(grey.count, 0);
  ASSERT_GT(red.count, 0);
  EXPECT_NEAR(grey.minX, 80, 1);
  EXPECT_NEAR(grey.maxX, 80, 1);
  EXPECT_NEAR(red.minX, 320, 1);
  EXPECT_NEAR(red.maxX, 320, 1);
  EXPECT_NEAR(grey.minY, 21, 1);
  EXPECT_GT(red.maxY, 3700);
}

TEST(EditAemLabels, PenLabelLinesStandAtReferenceAndThreshold) {
  vornaTest::application();
  QVornaEditAEMPenTab pen;
  pen.criterion = 3;
  pen.resize(200, 95);
  // Range 0 to 100 over 200 px: reference 25 at x 50, threshold 75 at x 150, curve at x 100.
  Vector_d values(100);
  values.fill(50.0);
  pen.setData(values, 0.0, 100.0, 25.0, 75.0, 100);
  const QImage image = picture(pen);
  const Extent grey = extentOf(image, kGrey);
  const Extent red = extentOf(image, kRed);
  const Extent black = extentOf(image, kBlack);
  EXPECT_EQ(grey.minX, 50);
  EXPECT_EQ(grey.maxX, 50);
  EXPECT_EQ(red.minX, 150);
  EXPECT_EQ(red.maxX, 150);
  EXPECT_EQ(black.minX, 100);
  EXPECT_EQ(black.maxX, 100);
  // Dashed: the line has gaps, and reaches from the top row to the bottom one.
  EXPECT_LT(grey.count, 90);
  EXPECT_LE(grey.minY, 5);
  EXPECT_GE(grey.maxY, 90);
  EXPECT_EQ(extentOf(image, kWhite).count + grey.count + red.count + black.count,
            image.width() * image.height());

  // Threshold and reference out of range put their lines outside; the curve stays.
  pen.setData(values, 0.0, 100.0, -10.0, 130.0, 100);
  const QImage outside = picture(pen);
  EXPECT_EQ(extentOf(outside, kGrey).count, 0);
  EXPECT_EQ(extentOf(outside, kRed).count, 0);
  EXPECT_EQ(extentOf(outside, kBlack).minX, 100);
  // A threshold at the range's end stays inside, on the last column.
  pen.setThreshold(100.0);
  EXPECT_EQ(extentOf(picture(pen), kRed).minX, 199);
  EXPECT_EQ(extentOf(picture(pen, 4.0), kRed).minX, 799);
}

TEST(EditAemLabels, ApproximationLabelWithoutValuesShowsBothLinesOnly) {
  vornaTest::application();
  QVornaEditAEMApproxTab approx;
  approx.resize(200, 100);
  // What the dialog sets when it computes no approximation.
  approx.clear();
  approx.setData(Vector_d(), 0.0, 1.0, 0.5, 0.6, 40);
  approx.setThreshold(0.0);
  for (const double ratio : {1.0, 4.0}) {
    const QImage image = picture(approx, ratio);
    const Extent grey = extentOf(image, kGrey);
    const Extent red = extentOf(image, kRed);
    ASSERT_GT(grey.count, 0) << ratio;
    ASSERT_GT(red.count, 0) << ratio;
    EXPECT_EQ(grey.minY, int(50 * ratio)) << "mid-height, at ratio " << ratio;
    EXPECT_EQ(grey.maxY, int(50 * ratio)) << ratio;
    EXPECT_EQ(red.minY, image.height() - 1) << "bottom edge, at ratio " << ratio;
    EXPECT_EQ(red.maxY, image.height() - 1) << ratio;
    EXPECT_LE(grey.minX, 1);
    EXPECT_GE(grey.maxX, image.width() - 10);
    EXPECT_EQ(extentOf(image, kBlack).count, 0) << "no curve";
    EXPECT_EQ(extentOf(image, kWhite).count + grey.count + red.count,
              image.width() * image.height());
  }
}

TEST(EditAemLabels, ApproximationCurveRunsFromTheLeftEdgeWithErrorsUpwards) {
  vornaTest::application();
  QVornaEditAEMApproxTab approx;
  approx.resize(100, 100);
  // Four trials over 100 px: x 0, 25, 50, 75; errors 0.1 .. 0.4 of the range 0 to 1.
  approx.setData(ramp(4, 0.1, 0.1), 0.0, 1.0, 2.0, 3.0, 4);
  const QImage image = picture(approx);
  const Extent black = extentOf(image, kBlack);
  EXPECT_EQ(black.minX, 0);
  EXPECT_EQ(black.maxX, 75);
  EXPECT_EQ(black.maxY, 90); // the first error, lowest
  EXPECT_EQ(black.minY, 60); // the last
  EXPECT_EQ(image.pixel(0, 90), kBlack);
  EXPECT_EQ(image.pixel(75, 60), kBlack);
}

// A label whose range is zero or whose count is 0 has no scale: white, nothing else.
TEST(EditAemLabels, ZeroRangeOrCountDrawsTheBackgroundOnly) {
  vornaTest::application();
  struct Case {
    const char* what;
    double minimum, maximum;
    int count;
    Vector_d values;
  };
  const Case cases[] = {
      {"zero range", 3.0, 3.0, 5, ramp(5, 1.0, 1.0)},
      {"count 0", 0.0, 10.0, 0, ramp(5, 1.0, 1.0)},
      {"count 0, no values", 0.0, 10.0, 0, Vector_d()},
      {"reversed zero range", -0.0, 0.0, 5, ramp(5, 1.0, 1.0)},
  };
  for (const Case& c : cases) {
    QVornaEditAEMPenTab pen;
    pen.criterion = 0;
    pen.resize(50, 40);
    pen.setData(c.values, c.minimum, c.maximum, 2.0, 4.0, c.count);
    EXPECT_TRUE(onlyColour(picture(pen), kWhite)) << "pen label, " << c.what;
    QVornaEditAEMApproxTab approx;
    approx.resize(50, 40);
    approx.setData(c.values, c.minimum, c.maximum, 2.0, 4.0, c.count);
    EXPECT_TRUE(onlyColour(picture(approx), kWhite)) << "approximation label, " << c.what;
  }
}

TEST(EditAemLabels, NewValuesOrSizeChangeTheCurveAtTheNextRepaint) {
  vornaTest::application();
  QVornaEditAEMPenTab pen;
  pen.criterion = 0;
  pen.resize(100, 50);
  pen.setData(ramp(50, 0.0, 2.0), 0.0, 100.0, 30.0, 70.0, 50);
  const QImage before = picture(pen);
  pen.setValues(ramp(50, 98.0, -2.0)); // the values sorted the other way
  const QImage after = picture(pen);
  // The top row moves from the left edge to the right; the lines stay.
  EXPECT_LE(extentOf(before, kBlack, QRect(0, 0, 100, 1)).maxX, 2);
  EXPECT_GE(extentOf(after, kBlack, QRect(0, 0, 100, 1)).minX, 96);
  EXPECT_EQ(extentOf(before, kGrey).minX, extentOf(after, kGrey).minX);
  EXPECT_EQ(extentOf(before, kRed).minX, extentOf(after, kRed).minX);

  // A resize redraws the curve for the new size, as a label made at that size draws it.
  pen.resize(60, 80);
  QVornaEditAEMPenTab fresh;
  fresh.criterion = 0;
  fresh.resize(60, 80);
  fresh.setData(ramp(50, 98.0, -2.0), 0.0, 100.0, 30.0, 70.0, 50);
  EXPECT_EQ(picture(pen), picture(fresh));

  QVornaEditAEMApproxTab approx;
  approx.resize(100, 50);
  approx.setData(ramp(50, 0.0, 2.0), 0.0, 100.0, 30.0, 70.0, 50);
  const QImage rising = picture(approx);
  approx.setValues(ramp(50, 98.0, -2.0));
  const QImage falling = picture(approx);
  EXPECT_EQ(extentOf(rising, kBlack, QRect(0, 0, 2, 50)).minY, 49);
  EXPECT_LE(extentOf(falling, kBlack, QRect(0, 0, 2, 50)).minY, 2);
}

// Thousands of trials and hundreds of channels are drawn reduced to a bar and a join per
// device pixel: every pixel shows the reach of its own points and nothing beyond its neighbours'.
TEST(EditAemLabels, ReducedCurvesShowEachPixelsReach) {
  vornaTest::application();
  std::mt19937 random(7);
  std::normal_distribution<double> noise(1.0, 0.3);
  struct Case {
    int n;
    double ratio;
  };
  for (const Case c : {Case{5000, 1.0}, Case{5000, 2.0}, Case{100, 1.0}}) {
    SCOPED_TRACE(std::to_string(c.n) + " trials at ratio " + std::to_string(c.ratio));
    Vector_d errors(static_cast<arma::uword>(c.n));
    for (double& e : errors)
      e = std::abs(noise(random));
    QVornaEditAEMApproxTab approx;
    approx.resize(300, 120);
    approx.setData(errors, -0.5, 3.0, -1.0, -1.0, c.n); // lines below the picture
    const double s = 3.5 / 120;
    std::vector<QPointF> points;
    for (int i = 0; i < c.n; ++i)
      points.push_back(QPointF(i / (double(c.n) / 300), 120 - (errors[arma::uword(i)] + 0.5) / s) *
                       c.ratio);
    EXPECT_EQ(lanesAmiss(picture(approx, c.ratio), points, true), 0);
  }
  for (const Case c : {Case{257, 1.0}, Case{257, 3.0}, Case{20, 1.0}}) {
    SCOPED_TRACE(std::to_string(c.n) + " channels at ratio " + std::to_string(c.ratio));
    Vector_d values(static_cast<arma::uword>(c.n));
    for (double& v : values)
      v = std::abs(noise(random));
    QVornaEditAEMPenTab pen;
    pen.criterion = 2;
    pen.resize(150, 60);
    pen.setData(values, -0.5, 3.0, -1.0, -1.0, c.n);
    const double s = 3.5 / 150, g = double(c.n) / 60;
    std::vector<QPointF> points;
    for (int i = 0; i < c.n; ++i)
      points.push_back(QPointF((values[arma::uword(i)] + 0.5) / s, i / g + 0.5 * g) * c.ratio);
    EXPECT_EQ(lanesAmiss(picture(pen, c.ratio), points, false), 0);
  }
}

// A value that is not a number leaves a gap in the curve and nothing else.
TEST(EditAemLabels, ValuesThatAreNotNumbersLeaveGaps) {
  vornaTest::application();
  QVornaEditAEMApproxTab approx;
  approx.resize(100, 100);
  Vector_d errors = ramp(10, 0.5, 0.0);
  errors[5] = std::nan("");
  approx.setData(errors, 0.0, 1.0, 2.0, 2.0, 10);
  const QImage image = picture(approx);
  // Trials 0 to 4 at x 0 to 40, 6 to 9 at x 60 to 90, all at y 50.
  EXPECT_EQ(image.pixel(35, 50), kBlack);
  EXPECT_EQ(image.pixel(50, 50), kWhite) << "the gap around trial 5";
  EXPECT_EQ(image.pixel(65, 50), kBlack);
  EXPECT_EQ(extentOf(image, kBlack).maxX, 90);
}

TEST(EditAemFrame, DrawsBothCaptionsWithoutAPicture) {
  vornaTest::application();
  QVornaEditAEMFrame frame;
  frame.resize(300, 200);
  const QImage image = picture(frame);
  // The captions' boxes, with room for the glyphs of any font that fits them.
  const QRect trialsBox(22, 8, 100, 20), channelsBox(5, 5, 20, 120);
  const Extent trials = extentOf(image, 0, trialsBox.adjusted(3, 0, 0, 0), true);
  const Extent channels = extentOf(image, 0, channelsBox.adjusted(0, 30, 0, 0), true);
  ASSERT_GT(trials.count, 20);
  ASSERT_GT(channels.count, 20);
  int outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      outside +=
          qGray(image.pixel(x, y)) < 80 && !trialsBox.contains(x, y) && !channelsBox.contains(x, y);
  EXPECT_EQ(outside, 0) << "dark pixels outside the captions";
  // "--  trials  -->" runs along the top, "--  channels  -->" up the left edge.
  EXPECT_GT(trials.maxX - trials.minX, 3 * (trials.maxY - trials.minY));
  EXPECT_GT(channels.maxY - channels.minY, 3 * (channels.maxX - channels.minX));
  EXPECT_LE(channels.maxY, 105);
  EXPECT_GE(trials.minX, 22);
}

class EditAemFigure : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->doc->sensorConfig.SensorNames =
        vornaIo::vornaStringList(QStringList{"Fp1", "Fp2", "F3", "F4"});
    label = std::make_unique<QVornaEditAEMPenTab>(); // after the application exists
    label->criterion = 2;
    label->dialog = window->editAemDialog;
    label->mainWindow = window.get();
    label->resize(100, 80);
  }
  void TearDown() override {
    for (const auto& figure : window->openFigures)
      if (figure)
        figure->close();
  }
  QVornaPlot::QVornaFigure* doubleClick() {
    const qsizetype before = window->openFigures.size();
    QTest::mouseDClick(label.get(), Qt::LeftButton);
    if (window->openFigures.size() != before + 1)
      return nullptr;
    return window->openFigures.last();
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<QVornaEditAEMPenTab> label; // goes before the window
};

std::vector<double> column(const Vector_d& v) { return {v.begin(), v.end()}; }

// Values (1, 3, 0, 2), threshold 2: the second (above) and third (exactly 0) are named, the
// fourth (equal to the threshold) is not; each after the channel it belongs to.
TEST_F(EditAemFigure, DoubleClickPlotsTheValuesAndNamesTheirOwnChannels) {
  struct Case {
    const char* what;
    std::vector<int> channels;
    QStringList names;
  };
  const Case cases[] = {
      {"channel order", {}, {"Fp2", "F3"}},
      {"sorted", {3, 0, 2, 1}, {"Fp1", "F3"}},
      {"channel without a label", {3, 6, 2, 1}, {"7", "F3"}},
  };
  for (const Case& c : cases) {
    label->setData(Vector_d{1.0, 3.0, 0.0, 2.0}, 0.0, 4.0, 1.5, 2.0, 4, c.channels);
    QVornaPlot::QVornaFigure* figure = doubleClick();
    ASSERT_NE(figure, nullptr) << c.what;
    EXPECT_TRUE(figure->isVisible());
    EXPECT_TRUE(figure->isWindow());
    EXPECT_EQ(figure->parentWidget(), window.get());
    EXPECT_EQ(figure->mainWindow, window.get());
    EXPECT_EQ(figure->windowTitle(), "VORNA (Qt version) - Channel threshold");
    ASSERT_EQ(figure->plotArea->axes.size(), 1);
    const QVornaPlot::QVornaAxes& axes = *figure->plotArea->axes.first();
    EXPECT_EQ(axes.title, "Spline weighted deviation from \"Min.Std.\"-thresholds of all other "
                          "channels");
    EXPECT_EQ(axes.xScale.label, "Sensor #");
    EXPECT_TRUE(axes.yScale.label.isEmpty());
    ASSERT_EQ(axes.lines.size(), 3);
    const auto& points = axes.lines[0];
    EXPECT_EQ(column(points.x), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(column(points.y), (std::vector<double>{1, 3, 0, 2}));
    EXPECT_EQ(points.colour, QColor(Qt::blue));
    EXPECT_TRUE(points.markers);
    EXPECT_EQ(points.style, int(Qt::SolidLine));
    const auto& threshold = axes.lines[1];
    EXPECT_EQ(column(threshold.x), (std::vector<double>{1, 5}));
    EXPECT_EQ(column(threshold.y), (std::vector<double>{2, 2}));
    EXPECT_EQ(threshold.colour, QColor(Qt::red));
    EXPECT_EQ(threshold.style, int(Qt::DashLine));
    EXPECT_FALSE(threshold.markers);
    const auto& reference = axes.lines[2];
    EXPECT_EQ(column(reference.x), (std::vector<double>{1, 5}));
    EXPECT_EQ(column(reference.y), (std::vector<double>{1.5, 1.5}));
    EXPECT_EQ(reference.colour, QColor(Qt::green));
    EXPECT_EQ(reference.style, int(Qt::DotLine));
    ASSERT_EQ(axes.texts.size(), 2) << c.what;
    EXPECT_EQ(axes.texts[0].x, 2.0);
    EXPECT_EQ(axes.texts[0].y, 3.0);
    EXPECT_EQ(axes.texts[1].x, 3.0);
    EXPECT_EQ(axes.texts[1].y, 0.0);
    EXPECT_EQ((QStringList{axes.texts[0].content, axes.texts[1].content}), c.names) << c.what;
  }
}

TEST_F(EditAemFigure, NamesFollowTheOrderOfTheLastNewValues) {
  label->setData(Vector_d{1.0, 3.0, 0.0, 2.0}, 0.0, 4.0, 1.5, 2.0, 4);
  label->setValues(Vector_d{0.0, 1.0, 2.0, 3.0}, {2, 0, 3, 1});
  QVornaPlot::QVornaFigure* figure = doubleClick();
  ASSERT_NE(figure, nullptr);
  const QVornaPlot::QVornaAxes& axes = *figure->plotArea->axes.first();
  ASSERT_EQ(axes.texts.size(), 2);
  EXPECT_EQ(axes.texts[0].content, "F3");  // 0.0 at position 1
  EXPECT_EQ(axes.texts[1].content, "Fp2"); // 3.0 at position 4
  // And back in channel order.
  label->setValues(Vector_d{1.0, 3.0, 0.0, 2.0});
  figure = doubleClick();
  ASSERT_NE(figure, nullptr);
  const QVornaPlot::QVornaAxes& again = *figure->plotArea->axes.first();
  ASSERT_EQ(again.texts.size(), 2);
  EXPECT_EQ(again.texts[0].content, "Fp2");
  EXPECT_EQ(again.texts[1].content, "F3");
}

TEST_F(EditAemFigure, EachDoubleClickOpensAFigureOfItsOwn) {
  label->setData(Vector_d{1.0, 3.0, 0.0, 2.0}, 0.0, 4.0, 1.5, 2.0, 4);
  const qsizetype before = window->openFigures.size();
  QPointer<QVornaPlot::QVornaFigure> first = doubleClick();
  QPointer<QVornaPlot::QVornaFigure> second = doubleClick();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  ASSERT_EQ(window->openFigures.size(), before + 2);
  EXPECT_EQ(window->openFigures[before], first);
  EXPECT_EQ(window->openFigures[before + 1], second);
  first->close();
  EXPECT_EQ(window->openFigures.size(), before + 1);
  EXPECT_TRUE(window->openFigures.contains(second));
  EXPECT_FALSE(window->openFigures.contains(first));
  EXPECT_TRUE(second->isVisible());
}

TEST_F(EditAemFigure, NoFigureWithoutValues) {
  const qsizetype before = window->openFigures.size();
  QTest::mouseDClick(label.get(), Qt::LeftButton); // never given data
  label->setData(Vector_d(), 0.0, 1.0, 0.5, 0.6, 0);
  QTest::mouseDClick(label.get(), Qt::LeftButton);
  EXPECT_EQ(window->openFigures.size(), before);
}

// The two labels as the dialog shows them, with the data of a run: written to
// screenshots/editaemlabels.png.
TEST(EditAemLabelsScreenshot, PenAndApproximationLabelsWithData) {
  vornaTest::application();
  QWidget host;
  host.setStyleSheet(QStringLiteral("background: #e0e0e0"));
  auto* layout = new QHBoxLayout(&host);
  auto* pen = new QVornaEditAEMPenTab;
  auto* approx = new QVornaEditAEMApproxTab;
  pen->setObjectName(QStringLiteral("AbsoluteTabLabel"));
  approx->setObjectName(QStringLiteral("ApproxErrorTabLabel"));
  pen->setFixedSize(180, 260);
  approx->setFixedSize(360, 260);
  layout->addWidget(pen);
  layout->addWidget(approx);
  std::mt19937 random(3);
  std::normal_distribution<double> amplitude(40.0, 8.0);
  Vector_d values(64);
  for (double& v : values)
    v = amplitude(random);
  values[10] = 95.0; // one channel far out
  pen->criterion = 0;
  pen->setData(values, 0.0, 110.0, arma::median(values), arma::median(values) + 2.0 * 8.0, 64);
  std::gamma_distribution<double> error(4.0, 0.05);
  Vector_d errors(400);
  for (double& e : errors)
    e = error(random);
  const double sd = arma::stddev(errors);
  approx->setData(errors, errors.min() - sd, errors.max() + sd, arma::median(errors),
                  arma::median(errors) + 3.0 * sd, 400);
  host.resize(host.sizeHint());
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  const QImage shot = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(shot.save(vornaTest::screenshotPath("editaemlabels.png")));

  for (QWidget* label : {static_cast<QWidget*>(pen), static_cast<QWidget*>(approx)}) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QRect area = label->geometry();
    const QImage part = shot.copy(area);
    EXPECT_GT(extentOf(part, kBlack).count, 100);
    EXPECT_GT(extentOf(part, kGrey).count, 20);
    EXPECT_GT(extentOf(part, kRed).count, 20);
    // Everything of the label stays inside it: the white area is exactly its rectangle.
    const Extent white = extentOf(shot, kWhite, area.adjusted(-4, -4, 4, 4));
    EXPECT_EQ(QRect(QPoint(white.minX, white.minY), QPoint(white.maxX, white.maxY)), area);
  }
  // The far channel stands right of the threshold line, near the top.
  const QImage penPart = shot.copy(pen->geometry());
  const Extent red = extentOf(penPart, kRed);
  const Extent far = extentOf(penPart, kBlack, QRect(red.maxX + 2, 0, 180 - red.maxX - 2, 260));
  EXPECT_GT(far.count, 0);
  EXPECT_LT(far.maxY, 60);
}

} // namespace

// The EEG view's labels drawn from layouts kept between repaints: the same pixels and the same
// rectangles as the painter's own text drawing, for single labels under the view's kinds of
// transform and for whole pages of the view.
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "views/eeglabellayouts.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "shell/names.h"
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using QVornaMainWindow::EegLabelLayouts;

// Switches the kept layouts on or off for one test and back on (the program's state) after it.
class LayoutsSwitch {
public:
  LayoutsSwitch() { EegLabelLayouts::clear(); }
  ~LayoutsSwitch() { EegLabelLayouts::setEnabled(true); }
  LayoutsSwitch(const LayoutsSwitch&) = delete;
  LayoutsSwitch& operator=(const LayoutsSwitch&) = delete;
  void set(bool on) { EegLabelLayouts::setEnabled(on); }
};

struct Label {
  QString text;
  QRectF box;
  int flags;
};

// Tick values, clock texts, names and units at fractional places, aligned each way; the narrow
// box without TextDontClip is cut to the box.
std::vector<Label> labels() {
  const int noClip = Qt::TextDontClip;
  return {
      {QStringLiteral("0"), QRectF(10.3, 12.7, 30.0, 21.0),
       Qt::AlignHCenter | Qt::AlignBottom | noClip},
      {QStringLiteral("-120"), QRectF(50.55, 12.25, 30.0, 21.0),
       Qt::AlignHCenter | Qt::AlignBottom | noClip},
      {QStringLiteral("1000"), QRectF(91.0, 40.4, 33.3, 17.1),
       Qt::AlignRight | Qt::AlignVCenter | noClip},
      {QStringLiteral("12.5"), QRectF(3.9, 60.6, 40.0, 12.0), Qt::AlignLeft | Qt::AlignTop},
      {QStringLiteral("1:05:09"), QRectF(60.2, 70.1, 80.0, 30.0),
       Qt::AlignHCenter | Qt::AlignTop | noClip},
      {QStringLiteral(".600"), QRectF(140.7, 70.1, 25.0, 30.0),
       Qt::AlignLeft | Qt::AlignBottom | noClip},
      {QStringLiteral("EEG Oz-Ref"), QRectF(5.0, 100.5, 90.0, 20.0),
       Qt::AlignRight | Qt::AlignVCenter | noClip},
      {QStringLiteral("\u00b5V"), QRectF(120.33, 110.66, 20.0, 14.0),
       Qt::AlignHCenter | Qt::AlignVCenter | noClip},
      {QStringLiteral("  lead "), QRectF(30.5, 130.5, 70.0, 16.0),
       Qt::AlignRight | Qt::AlignTop | noClip},
      {QStringLiteral("Fp1 clipped"), QRectF(110.25, 135.75, 21.0, 6.0),
       Qt::AlignHCenter | Qt::AlignVCenter},
      {QStringLiteral("T8"), QRectF(150.0, 150.0, 30.0, 20.0), Qt::AlignLeft | Qt::TextSingleLine},
  };
}

// Texts the painter lays out its own way: drawn by it, not kept.
std::vector<Label> paintersOwn() {
  const int noClip = Qt::TextDontClip;
  return {
      {QStringLiteral("two\nlines"), QRectF(10.0, 160.0, 60.0, 40.0), Qt::AlignLeft | noClip},
      {QStringLiteral("a&b"), QRectF(80.0, 160.0, 60.0, 20.0),
       Qt::AlignLeft | Qt::TextShowMnemonic},
      {QStringLiteral("tab\there"), QRectF(10.0, 180.0, 90.0, 20.0), Qt::AlignLeft | noClip},
      {QStringLiteral("wrapped words"), QRectF(110.0, 180.0, 30.0, 40.0),
       Qt::AlignLeft | Qt::TextWordWrap},
      {QString(), QRectF(150.0, 180.0, 30.0, 20.0), Qt::AlignLeft},
  };
}

struct Drawn {
  QImage image;
  std::vector<QRectF> bounds;   // drawText's rectangles
  std::vector<QRectF> measured; // boundingRect's
};

// The labels drawn on a 200 x 220 image through `transform` in 10 pt of the pinned sans-serif.
Drawn drawLabels(const std::vector<Label>& list, const QTransform& transform, bool kept) {
  Drawn out;
  out.image = QImage(200, 220, QImage::Format_ARGB32_Premultiplied);
  out.image.fill(Qt::white);
  QPainter painter(&out.image);
  painter.setTransform(transform);
  painter.setPen(QColor(20, 20, 20));
  painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  for (const Label& l : list) {
    QRectF bounds(-1.0, -1.0, -1.0, -1.0);
    if (kept) {
      out.measured.push_back(EegLabelLayouts::boundingRect(&painter, l.box, l.flags, l.text));
      EegLabelLayouts::drawText(&painter, l.box, l.flags, l.text, &bounds);
    } else {
      out.measured.push_back(painter.boundingRect(l.box, l.flags, l.text));
      painter.drawText(l.box, l.flags, l.text, &bounds);
    }
    out.bounds.push_back(bounds);
  }
  return out;
}

TEST(EegLabelLayouts, LabelsMatchThePaintersOwnTextExactly) {
  vornaTest::application();
  LayoutsSwitch layouts;
  struct Case {
    const char* name;
    QTransform transform;
  };
  // The view's text layers: its window and viewport scale, with y downward, sometimes an extra
  // zoom; the labels land at fractional device places.
  const std::vector<Case> cases = {
      {"one to one", QTransform()},
      {"fractional shift", QTransform::fromTranslate(0.37, 0.81)},
      {"scaled down", QTransform::fromScale(0.61, 0.61)},
      {"scaled up unevenly", QTransform(1.7, 0.0, 0.0, 1.3, 2.25, -3.5)},
      {"window onto a viewport", QTransform(0.1903, 0.0, 0.0, 0.1903, 11.0, 7.3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EegLabelLayouts::clear();
    const Drawn own = drawLabels(labels(), c.transform, false);
    const Drawn fresh = drawLabels(labels(), c.transform, true);
    EXPECT_EQ(EegLabelLayouts::size(), int(labels().size())) << "every label was kept";
    const Drawn again = drawLabels(labels(), c.transform, true);
    EXPECT_EQ(EegLabelLayouts::size(), int(labels().size())) << "and found again";
    EXPECT_NE(own.image.pixel(0, 0), 0u);
    for (const Drawn* other : {&fresh, &again}) {
      EXPECT_TRUE(other->image == own.image) << "the pictures differ";
      EXPECT_EQ(other->bounds, own.bounds);
      EXPECT_EQ(other->measured, own.measured);
    }
  }
}

TEST(EegLabelLayouts, TextsThePainterLaysOutItselfAreLeftToIt) {
  vornaTest::application();
  LayoutsSwitch layouts;
  const Drawn own = drawLabels(paintersOwn(), QTransform::fromScale(0.8, 0.8), false);
  const Drawn kept = drawLabels(paintersOwn(), QTransform::fromScale(0.8, 0.8), true);
  EXPECT_EQ(EegLabelLayouts::size(), 0);
  EXPECT_TRUE(kept.image == own.image);
  EXPECT_EQ(kept.bounds, own.bounds);
  EXPECT_EQ(kept.measured, own.measured);
  // Switched off, nothing is kept either.
  layouts.set(false);
  const Drawn off = drawLabels(labels(), QTransform(), true);
  EXPECT_EQ(EegLabelLayouts::size(), 0);
  EXPECT_TRUE(off.image == drawLabels(labels(), QTransform(), false).image);
}

// 16 channels of 10 s at 256 Hz: sines of different frequency and size, named E1 .. E16.
vornaData::vornaDataSet* recording() {
  constexpr int kChannels = 16;
  constexpr int kSamples = 2560;
  auto* ds = new vornaData::vornaDataSet;
  for (int c = 0; c < kChannels; ++c) {
    auto* trace = new vornaData::vornaDataTrace;
    trace->SampleRate = 256.0;
    trace->Name = vornaIo::vornaString(QStringLiteral("E%1").arg(c + 1));
    trace->Data.set_size(kSamples);
    for (int i = 0; i < kSamples; ++i)
      trace->Data[i] = (5.0 + c) * std::sin(2.0 * M_PI * (c + 1) * 0.7 * i / 256.0);
    trace->DataCalc = trace->Data;
    ds->dataTraces.push_back(trace);
  }
  ds->pointCount = kSamples;
  ds->totalPointCount = kSamples;
  ds->sampleRate = 256.0;
  ds->globalPower = arma::vec(kSamples, arma::fill::zeros);
  return ds;
}

// What a repaint of the view gave: its picture and the texts it noted.
struct Page {
  QImage image;
  std::vector<std::string> texts; // text, box and bounds, in the view's pixels
};

Page repaint(QVornaMainWindow::QVornaEEGView& view) {
  view.refreshPixmap(nullptr, false);
  Page page{view.cachedImage.copy(), {}};
  for (const auto& t : view.paintRecord.texts) {
    const auto rect = [](const QRectF& r) {
      return QStringLiteral("(%1 %2 %3 %4)")
          .arg(r.x(), 0, 'g', 17)
          .arg(r.y(), 0, 'g', 17)
          .arg(r.width(), 0, 'g', 17)
          .arg(r.height(), 0, 'g', 17);
    };
    page.texts.push_back((t.text + rect(t.box) + rect(t.bounds)).toStdString());
  }
  return page;
}

TEST(EegLabelLayouts, PagesOfTheViewMatchThePaintersOwnTextExactly) {
  for (const char* arrangement : {"AxesArrVertical", "AxesArrTiled"}) {
    SCOPED_TRACE(arrangement);
    LayoutsSwitch layouts;
    auto window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    window->actionSensorformatDefault->setChecked(true);
    window->setActionCheck(QLatin1String(arrangement), true, false);
    window->setActionCheck(QStringLiteral("FormatSensorNames"), true, false);
    window->doc->dataSets.append(recording());
    window->dataSetCount = 1;
    QVornaMainWindow::QVornaEEGView& view = *window->eegView;
    QWidget* container = window->eegViewContainer;
    container->resize(900, 640);
    container->show();
    view.setupAfterAnalysis(0, QString(), false, true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.resizeTimer->isActive(); }, 5000));
    view.hasData = true;
    // The whole recording on the page, amplitudes -25 .. 25 uV.
    QVornaDockWidgets::QVornaNavigator& navigator = *window->navigator;
    navigator.MinTime = 1;
    navigator.MaxTime = 2560;
    navigator.MinAmp = -25.0F;
    navigator.MaxAmp = 25.0F;

    layouts.set(false);
    const Page own = repaint(view);
    layouts.set(true);
    const Page fresh = repaint(view);
    const int kept = EegLabelLayouts::size();
    const Page again = repaint(view);
    // Stacked rows write the tick labels that fit their own slots only: fewer than the page has
    // rows and ticks, still more than its names.
    ASSERT_GT(own.texts.size(), 25u) << "a page with its tick labels and names";
    EXPECT_GT(kept, 10) << "the labels were laid out once";
    EXPECT_EQ(EegLabelLayouts::size(), kept) << "and found again on the next repaint";
    for (const Page* other : {&fresh, &again}) {
      EXPECT_TRUE(other->image == own.image) << "the pictures differ";
      EXPECT_EQ(other->texts, own.texts);
    }
  }
}

} // namespace

// Every number the program shows follows one locale, the user's: the EEG view's tick labels and
// time strip, the mapper's captions and colour scale, the graphics views' time axis. A decimal
// comma under German, a point under C and English, and never a group separator (a number the
// user reads is one the user may type back).
#include "docks/qvornanavigator.h"
#include "edffixture.h"
#include "menuopening.h"
#include "viewer3d/legendpicture.h"
#include "viewer3d/maplegend.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "views/qvornagraphicsaxes.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

namespace shownNumbers {

// The default locale for one test, put back after it.
struct DefaultLocale {
  explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~DefaultLocale() { QLocale::setDefault(before); }
  DefaultLocale(const DefaultLocale&) = delete;
  DefaultLocale& operator=(const DefaultLocale&) = delete;
  QLocale before = QLocale();
};

// A separator between two digits: the locale's decimal one, the other one (a wrong decimal
// separator or a group separator, either way a fault), and numbers of four digits or more, which
// a group separator would have split.
struct Separators {
  QStringList decimal, other;
  int thousands = 0;
};

Separators separatorsIn(const QStringList& texts, bool comma) {
  static const QRegularExpression point(QStringLiteral("\\d\\.\\d"));
  static const QRegularExpression commaBetween(QStringLiteral("\\d,\\d"));
  static const QRegularExpression thousands(QStringLiteral("\\d{4}"));
  Separators found;
  for (const QString& text : texts) {
    if (text.contains(comma ? commaBetween : point))
      found.decimal << text;
    if (text.contains(comma ? point : commaBetween))
      found.other << text;
    if (text.contains(thousands))
      ++found.thousands;
  }
  return found;
}

struct Case {
  const char* name;
  QLocale locale;
  bool comma;
};

std::vector<Case> cases() {
  return {{"C", QLocale::c(), false},
          {"de_DE", QLocale(QLocale::German, QLocale::Germany), true},
          {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), false}};
}

class ShownNumbers : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override { QVornaUi::setResponder({}); }

  // An eight-signal EDF recording of 100 s at 100 Hz, so that the time strip reaches minutes.
  bool openRecording() {
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::VIEWRAW, true);
    const edfFixture::File file = edfFixture::eightRampSignals(100);
    const auto path = vornaTest::scratchFile("shownnumbers", "ramps.edf");
    vornaTest::writeBytes(path, edfFixture::image(file));
    return vornaTest::openThroughMenu(*window, path);
  }

  // The texts of the view's picture with amplitudes low ... high, from the first second or the
  // last ones.
  QStringList paintedTexts(float low, float high, bool atEnd) {
    QVornaMainWindow::QVornaEEGView* view = window->eegView;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->resizeTimer->isActive(); }, 20000));
    QVornaDockWidgets::QVornaNavigator& navigator = *window->navigator;
    navigator.MinAmp = low;
    navigator.MaxAmp = high;
    const int span = navigator.MaxTime - navigator.MinTime;
    navigator.MinTime = atEnd ? 10000 - span : 1;
    navigator.MaxTime = navigator.MinTime + span;
    view->refreshPixmap(nullptr, false);
    QStringList texts;
    for (const auto& t : view->paintRecord.texts)
      texts << t.text;
    // The global-power box over the view paints its own ticks.
    if (auto* box = view->globalPowerBox.data(); box && box->isVisible()) {
      box->repaint();
      for (const auto& t : box->paintRecord.texts)
        texts << t.text;
    }
    return texts;
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

TEST_F(ShownNumbers, TheEegViewsTextsFollowTheLocaleWithoutGroupSeparators) {
  ASSERT_TRUE(window->NewVorna(true));
  ASSERT_TRUE(openRecording());
  QVornaMainWindow::QVornaEEGView* view = window->eegView;
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible() && view->hasData; }, 20000));
  for (const char* key :
       {"FormatXTick", "FormatYTick", "FormatXTickLabel", "FormatYTickLabel", "FormatGlobalPower"})
    window->setActionCheck(QLatin1String(key), true, false);
  static const QRegularExpression stripTime(QStringLiteral("^\\d+:\\d\\d[.,]\\d{3}$"));
  // Stacked rows under one time strip, then panels side by side with their own ticks.
  for (const char* arrangement : {"AxesArrVertical", "AxesArrTiled"}) {
    SCOPED_TRACE(arrangement);
    const bool tiled = qstrcmp(arrangement, "AxesArrTiled") == 0;
    window->setActionCheck(QLatin1String(arrangement), true, false);
    view->setupAfterAnalysis(0, QString(), false, true, false);
    for (const Case& c : cases()) {
      SCOPED_TRACE(c.name);
      const DefaultLocale inUse(c.locale);
      // Values of tenths from the first second; values in the thousands from the last seconds,
      // past a minute (the strip's m:ss and milliseconds).
      QStringList texts = paintedTexts(-0.5F, 0.5F, false);
      const QStringList last = paintedTexts(-2500.0F, 2500.0F, true);
      texts += last;
      const std::string all = texts.join(QStringLiteral(" | ")).toStdString();
      const Separators found = separatorsIn(texts, c.comma);
      EXPECT_TRUE(found.other.isEmpty())
          << "the wrong separator: " << found.other.join(QStringLiteral(" | ")).toStdString();
      EXPECT_GE(found.decimal.size(), 4) << all;
      if (tiled)
        EXPECT_GE(found.thousands, 4) << "amplitude ticks of four digits: " << all;
      else
        EXPECT_GE(last.filter(stripTime).size(), 3) << "the strip past a minute: " << all;
    }
  }
}

TEST(ShownNumbersOfTheMapper, CaptionsScaleAndTimeAxesFollowTheLocale) {
  QVorna3dHelpers::LatencyInput latency;
  latency.sampleRate = 512.0;
  latency.trigger = 0;
  latency.firstSample = 410;
  struct Expected {
    const char* name;
    QLocale locale;
    QStringList texts;
  };
  const std::vector<Expected> table = {
      {"C",
       QLocale::c(),
       {"+7.01", "-7.01", "+1234.50", "-7.01", "800.8 ms", "05.250", "01:22.000", "2.500"}},
      {"de_DE",
       QLocale(QLocale::German, QLocale::Germany),
       {"+7,01", "-7,01", "+1234,50", "-7,01", "800,8 ms", "05,250", "01:22,000", "2,500"}},
      {"en_US",
       QLocale(QLocale::English, QLocale::UnitedStates),
       {"+7.01", "-7.01", "+1234.50", "-7.01", "800.8 ms", "05.250", "01:22.000", "2.500"}},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.name);
    const DefaultLocale inUse(e.locale);
    const QStringList shown = {QVorna3dHelpers::legendCaption(7.01),
                               QVorna3dHelpers::legendCaption(-7.01),
                               QVorna3dHelpers::legendValueText(1234.5),
                               QVorna3dHelpers::legendValueText(-7.01),
                               QVorna3dHelpers::latencyString(latency),
                               QVornaPlot::QVornaGraphicsAxes::timeLabel(5.25, 0),
                               QVornaPlot::QVornaGraphicsAxes::timeLabel(82.0, 0),
                               QVornaPlot::QVornaGraphicsAxes::timeLabel(2.5, 1)};
    EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(),
              e.texts.join(QStringLiteral(" | ")).toStdString());
  }
}

} // namespace shownNumbers

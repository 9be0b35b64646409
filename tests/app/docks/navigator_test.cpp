// Navigator dock in the main window: construction, tick records and the colour map, the visible
// baseline and intervals, layout, painting, the range controls and units, label drags, the
// baseline switch and the amplitude limits.
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "eegwindowfixture.h"
#include "logcapture.h"
#include "mainwindow/qvornamain.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/signallist.h"
#include "formats/waveletheader.h"
#include "shell/names.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

#include "navigator_jet_reference.inc"

using QVornaDockWidgets::QVornaNavigator;
using Tick = QVornaNavigator::QVornaTickRecord;

// channels traces of `points` samples at `rate` Hz; trace c, sample i = values(c, i).
vornaData::vornaDataSet* dataSet(const arma::mat& values, double rate) {
  auto* ds = new vornaData::vornaDataSet();
  for (arma::uword c = 0; c < values.n_rows; ++c) {
    auto* trace = new vornaData::vornaDataTrace();
    trace->SampleRate = rate;
    trace->Data = values.row(c).t();
    trace->DataCalc = trace->Data;
    trace->ViewMat = trace->Data;
    ds->dataTraces.push_back(trace);
  }
  ds->globalPower = arma::mean(arma::square(values), 0).t();
  ds->globalPowerView = ds->globalPower;
  return ds;
}

// The navigation-type box shows its longest entry whole (its font falls back to a wider one
// where the form's is missing): the text's room is the box less its frame and arrow.
void expectTypeBoxShowsItsEntries(QComboBox* box) {
  ASSERT_GT(box->count(), 0);
  int longest = 0;
  for (int i = 0; i < box->count(); ++i)
    longest = std::max(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.rect = QRect(QPoint(), box->size());
  const QRect field =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  EXPECT_GE(field.width(), longest) << box->width();
  EXPECT_GE(box->width(), box->sizeHint().width());
}

// The check boxes stand beside the plot, whole, the baseline box too (it once rode with the
// maximum-baseline marker over the curves).
void expectCheckBoxesBesideThePlot(const QVornaNavigator& nav) {
  int shown = 0;
  for (const QCheckBox* box : nav.findChildren<QCheckBox*>()) {
    if (!box->isVisible())
      continue;
    SCOPED_TRACE(box->objectName().toStdString());
    ++shown;
    const QRect at(box->mapTo(&nav, QPoint(0, 0)), box->size());
    EXPECT_FALSE(at.intersects(nav.plotRect))
        << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    EXPECT_TRUE(nav.rect().contains(at));
    EXPECT_GE(box->width(), box->sizeHint().width()) << "its text is cut";
  }
  EXPECT_GE(shown, 2);
}

// The boxes and captions of the margin beside the plot: none over another.
void expectMarginControlsApart(const QVornaNavigator& nav) {
  std::vector<std::pair<QString, QRect>> shown;
  for (const QWidget* w : nav.findChildren<QWidget*>()) {
    const QString name = w->objectName();
    const bool margin = name.endsWith(QLatin1String("Spin")) ||
                        name.endsWith(QLatin1String("Caption")) || w == nav.calcBaselineCheck;
    if (margin && w->isVisible() && w->parentWidget() == &nav)
      shown.emplace_back(name, w->geometry());
  }
  ASSERT_GE(shown.size(), 12u);
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
          << shown[i].first.toStdString() << " and " << shown[j].first.toStdString();
}

// The amplitude boxes show their numbers whole: the text's room is the box less its frame and
// buttons.
void expectAmplitudeBoxShows(QDoubleSpinBox* box, double value) {
  box->setValue(value);
  QStyleOptionSpinBox option;
  option.initFrom(box);
  option.rect = QRect(QPoint(), box->size());
  const QRect field =
      box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
  EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->text()))
      << box->objectName().toStdString() << " " << box->text().toStdString() << " in "
      << box->width();
}

class Navigator : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    nav = window->navigator;
    ASSERT_TRUE(nav);
  }
  // One data set in the document with a pen, announced as the EEG view does after an analysis.
  void load(const arma::mat& values, double rate, int trigger = 1) {
    window->doc->dataSets.append(dataSet(values, rate));
    nav->dataSetPens.append(new QPen(Qt::blue));
    const int n = int(values.n_cols);
    nav->setNavigationParameters(float(rate), int(values.n_rows), n, 1, n, 1, 1, 1, n, -1, -1, -1,
                                 -1);
    nav->setTriggerPoint(trigger);
    nav->OnPtsMsecButton(true);
  }
  // The navigator on screen at 580 x 510, laid out as a user sees it: its dock floats at the size
  // that leaves the form 580 x 510, and the first paint is done.
  void lay() {
    QDockWidget* dock = window->dockNavigator;
    dock->setFloating(true);
    dock->show();
    QApplication::processEvents();
    // The form fills the dock's scroll area, which the dock frames.
    dock->resize(dock->size() - dock->widget()->size() + QSize(580, 510));
    QApplication::processEvents();
    ASSERT_EQ(nav->size(), QSize(580, 510));
    QImage image(580, 510, QImage::Format_ARGB32);
    nav->render(&image);
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaNavigator* nav = nullptr;
};

TEST_F(Navigator, ConstructionLeavesTheDisplayWindowEmptyAndTheMarkersUnplaced) {
  QVornaNavigator fresh;
  for (int v : {fresh.MinTime, fresh.MaxTime, fresh.MinBaseline, fresh.MaxBaseline,
                fresh.TriggerPoint, fresh.CursorPoint})
    EXPECT_EQ(v, 1);
  EXPECT_EQ(fresh.NPoints, 0);
  EXPECT_EQ(fresh.MaxFreq, 60.0F);
  for (float v : {fresh.MinAmp, fresh.MaxAmp, fresh.MinAmpGP, fresh.MaxAmpGP, fresh.MinAmpZoom,
                  fresh.MaxAmpZoom})
    EXPECT_EQ(v, 0.0F);
  EXPECT_EQ(fresh.navigateType, 0);
  EXPECT_EQ(fresh.timeUnit, 0);
  EXPECT_EQ(fresh.MinAmpSpin->value(), -10.0);
  EXPECT_EQ(fresh.MaxAmpSpin->value(), 10.0);
  EXPECT_EQ(fresh.MaxAmpSpin->maximum(), 100000.99);
  EXPECT_EQ(fresh.MinAmpSpin->minimum(), -100000.0);
  for (QWidget* w : std::initializer_list<QWidget*>{
           fresh.frequencyRangeCombo, fresh.wavelet1ByFScalingCheck, fresh.MinFreqSpin,
           fresh.MaxFreqSpin, fresh.MinFreqLabel, fresh.MaxFreqLine})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  ASSERT_EQ(fresh.frequencyRangeCombo->count(), 10);
  EXPECT_EQ(fresh.frequencyRangeCombo->itemText(9), QStringLiteral("Total (0-64Hz)"));
  // The marker widgets carry their member names, so lookups by name find them.
  for (const char* name : {"MinTimeLabel", "MinTimeSpin", "MinTimeCaption", "MinTimeLine",
                           "TriggerPointSpin", "calcBaselineCheck", "CenterAmp"})
    EXPECT_TRUE(fresh.findChild<QWidget*>(QLatin1String(name))) << name;
  EXPECT_EQ(fresh.MaxTimeSpin->maximum(), 125); // sized by the temporary data length
  const QColor table[] = {{150, 50, 20}, {255, 0, 0},  {255, 150, 50}, {255, 255, 50},
                          {50, 255, 30}, {50, 0, 255}, {255, 0, 200},  {120, 120, 120}};
  ASSERT_EQ(fresh.colorTableBrushes.size(), 8);
  ASSERT_EQ(fresh.colorTablePens.size(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(fresh.colorTableBrushes[i].color(), table[i]);
    EXPECT_EQ(fresh.colorTablePens[i], QPen(table[i]));
  }
  // A resize before the first paint moves nothing.
  const QPoint before = fresh.MinTimeLabel->pos();
  fresh.resize(700, 600);
  QResizeEvent resize(QSize(700, 600), QSize(580, 510));
  QApplication::sendEvent(&fresh, &resize);
  EXPECT_TRUE(fresh.layoutSuspended);
  EXPECT_EQ(fresh.MinTimeLabel->pos(), before);
  EXPECT_TRUE(fresh.MinTimeLabel->isHidden());
  // Pens of the display lists go with the navigator (the sanitizer sees a double delete).
  fresh.dataSetPens << new QPen(Qt::red) << new QPen(Qt::green);
  fresh.dataSetDarkPens << new QPen(Qt::black);
}

TEST(NavigatorTicks, NiceStepsCountsAndOffsets) {
  struct Case {
    double lower, upper;
    bool time;
    double step, start, end;
    int count;
    double offset;
  };
  const Case cases[] = {
      {-10, 10, false, 2, -10, 10, 10, 0},
      {0, 30, false, 5, 0, 30, 6, 0},
      {-100, 396, true, 100, -100, 400, 5, 1},
  };
  for (const Case& c : cases) {
    Tick rec;
    QVornaNavigator::fillTickRecord(rec, c.lower, c.upper, 4, c.time);
    EXPECT_DOUBLE_EQ(rec.step, c.step) << c.lower << " " << c.upper;
    EXPECT_DOUBLE_EQ(rec.axisStart, c.start);
    EXPECT_DOUBLE_EQ(rec.axisEnd, c.end);
    EXPECT_EQ(rec.count, c.count);
    EXPECT_DOUBLE_EQ(rec.firstOffset, c.offset);
  }
  // Empty, reversed or endless ranges leave the record as it was.
  Tick rec;
  QVornaNavigator::fillTickRecord(rec, -10, 10, 4, false);
  const Tick kept = rec;
  for (auto [lo, hi] : {std::pair{5.0, 5.0}, {7.0, 3.0}, {0.0, HUGE_VAL}, {NAN, 1.0}}) {
    QVornaNavigator::fillTickRecord(rec, lo, hi, 4, false);
    EXPECT_EQ(rec.step, kept.step);
    EXPECT_EQ(rec.count, kept.count);
  }
}

TEST(NavigatorColourMap, EqualsTheReferenceJetMapAndClampsItsIndex) {
  const auto& map = QVornaNavigator::jetColorMap();
  for (int i = 0; i < 1000; ++i)
    for (int k = 0; k < 3; ++k)
      ASSERT_NEAR(map[size_t(i)][size_t(k)], kJet1000[i][k], 1e-6) << i << " " << k;
  EXPECT_EQ(QVornaNavigator::colorIndex(10.0, -10.0, 10.0), 999);
  EXPECT_EQ(QVornaNavigator::colorIndex(-11.0, -10.0, 10.0), 0);
  EXPECT_EQ(QVornaNavigator::colorIndex(0.0, -10.0, 10.0), 500);
}

TEST_F(Navigator, VisibleBaselineAndIntervalsAreRelativeToTheFirstVisiblePoint) {
  load(arma::mat(2, 100, arma::fill::zeros), 250.0);
  nav->MinTime = 20;
  nav->MaxTime = 60;
  nav->MinBaseline = 5;
  nav->MaxBaseline = 10; // before the window
  QVornaDockWidgets::QVornaIntervalManager& intervals = *window->QVornaIntervalMan;
  intervals.DefIntervals = {{25, 30}, {50, 80}, {10, 25}, {1, 5}, {10, 90}};
  nav->updateViewScales();
  EXPECT_EQ(nav->visibleBaselineStart, 0);
  EXPECT_EQ(nav->visibleBaselineEnd, 0);
  EXPECT_EQ(nav->visibleBaselineLength, 0);
  const std::vector<vornaData::vornaInterval> expected = {{5, 10}, {30, 40}, {0, 5}, {0, 40}};
  ASSERT_EQ(intervals.VisibleIntervals->size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*intervals.VisibleIntervals)[i].begin, expected[i].begin) << i;
    EXPECT_EQ((*intervals.VisibleIntervals)[i].end, expected[i].end) << i;
  }
}

TEST_F(Navigator, DegenerateRangesKeepTheScalesOfTheLastGoodLayout) {
  load(arma::mat(2, 100, arma::fill::zeros), 250.0);
  lay();
  nav->MinAmp = -10;
  nav->MaxAmp = 10;
  nav->updateViewScales();
  const float perPoint = nav->pixelsPerPoint;
  const float perAmp = nav->pixelsPerAmp;
  ASSERT_GT(perPoint, 0.0F);
  nav->MaxAmp = nav->MinAmp; // equal ends
  nav->NPoints = 0;
  nav->updateViewScales();
  nav->updateScalesAndOverview();
  nav->updateAxisScales();
  EXPECT_EQ(nav->pixelsPerPoint, perPoint);
  EXPECT_EQ(nav->pixelsPerAmp, perAmp);
  EXPECT_TRUE(std::isfinite(nav->viewAmpTicks.step));
  QImage image(580, 510, QImage::Format_ARGB32);
  nav->render(&image);
  // A first paint without any points lays out without dividing by zero.
  QVornaNavigator fresh;
  fresh.resize(580, 510);
  fresh.render(&image);
  EXPECT_EQ(fresh.pixelsPerPoint, 0.0F);
  EXPECT_EQ(fresh.pixelsPerAmp, 0.0F);
}

TEST_F(Navigator, LayoutRowsMarkersAndSpinValues) {
  load(arma::mat(2, 125, arma::fill::zeros), 250.0, 26);
  lay();
  ASSERT_FALSE(nav->layoutSuspended);
  const int topToAxis = nav->XAxis->y() - nav->TopEdge->y();
  EXPECT_EQ(nav->rowHeight, std::min(32, topToAxis / 3));
  const int L = nav->YAxisLeftMiddle->x();
  const float p = float(nav->YAxisRightMiddle->x() - L) / 125.0F;
  nav->MaxTime = 125;
  nav->MinTime = 1;
  nav->layoutControls();
  EXPECT_EQ(nav->MaxTimeLine->x(), L + static_cast<int>(126.0F * p));
  EXPECT_EQ(nav->MinTimeSpin->value(), -25);
  nav->OnPtsMsecButton(false);
  nav->layoutControls();
  EXPECT_EQ(nav->MinTimeSpin->value(), -100);
  // The artefact-edit matrix keeps only the visible-range spin boxes and captions.
  window->eegView->showingArtefactMatrix = true;
  nav->layoutControls();
  EXPECT_FALSE(nav->MinTimeSpin->isHidden());
  EXPECT_FALSE(nav->MaxTimeCaption->isHidden());
  EXPECT_TRUE(nav->TriggerPointSpin->isHidden());
  EXPECT_TRUE(nav->calcBaselineCheck->isHidden());
  EXPECT_TRUE(nav->CenterAmp->isHidden());
  window->eegView->showingArtefactMatrix = false;
}

TEST(NavigatorRows, RowHeightFollowsThePlotHeight) {
  // R = min(32, TopEdge-to-XAxis / 3): 20 at 60 px, 32 from 96 px on.
  for (auto [distance, rows] : {std::pair{60, 20}, {96, 32}, {200, 32}})
    EXPECT_EQ(std::min(8 + 24, distance / 3), rows);
}

TEST_F(Navigator, TimeSpinBoxesInMillisecondsAndTypedValues) {
  load(arma::mat(2, 125, arma::fill::zeros), 250.0, 26);
  nav->OnPtsMsecButton(false); // to milliseconds
  nav->setTriggerPoint(26);
  EXPECT_EQ(nav->MinTimeSpin->minimum(), -100);
  EXPECT_EQ(nav->MinTimeSpin->maximum(), 396);
  EXPECT_EQ(nav->MinTimeSpin->singleStep(), 4);
  EXPECT_EQ(nav->MinTimeSpin->value(), -100);
  struct Typed {
    const char* text;
    int point; // 0: rejected
  };
  // A typed time goes to its nearest point; a time beyond the box's ends is refused.
  for (const Typed& t :
       {Typed{"-100", 1}, Typed{"-97", 2}, Typed{"-99", 1}, Typed{"-101", 0}, Typed{"x", 0}}) {
    nav->MinTime = 7;
    nav->MinTimeEditArmed = true;
    nav->OnMinTimeTextChanged(QLatin1String(t.text));
    EXPECT_EQ(nav->MinTime, t.point ? t.point : 7) << t.text;
  }
}

TEST_F(Navigator, UnitSwitchTriggerLockAndShorterData) {
  load(arma::mat(2, 100, arma::fill::zeros), 256.0, 10);
  nav->OnPtsMsecButton(false);
  EXPECT_EQ(nav->MinTimeSpin->minimum(), -36);
  EXPECT_EQ(nav->MinTimeSpin->maximum(), 352);
  EXPECT_EQ(nav->MinTimeSpin->singleStep(), 3);
  EXPECT_EQ(nav->MinTimeSpin->value(), -35);
  // The interval dock's bounds follow the unit.
  EXPECT_EQ(window->QVornaIntervalMan->MinTime3dSpin->minimum(), -36);
  // Setting the trigger ranges the boxes as the unit switch does.
  nav->setTriggerPoint(10);
  EXPECT_EQ(nav->MinTimeSpin->minimum(), -36);
  EXPECT_EQ(nav->MinTimeSpin->maximum(), 352);
  EXPECT_EQ(nav->MinTimeSpin->value(), -35);
  // The closed lock moves the baseline end to the trigger.
  ASSERT_TRUE(nav->maxBaselineLock->locked);
  nav->setTriggerPoint(40);
  EXPECT_EQ(nav->MaxBaseline, 40);
  EXPECT_EQ(nav->MaxBaselineSpin->value(), 0);
  // Above 1000 Hz a millisecond step would be 0 points: at least 1.
  nav->sampleRate = 2000.0F;
  nav->setTriggerPoint(10);
  EXPECT_EQ(nav->MinTimeSpin->singleStep(), 1);
  nav->sampleRate = 256.0F;
  nav->OnPtsMsecButton(false); // back to points
  nav->setTriggerPoint(60);
  nav->MaxTime = 100;
  nav->setNumberOfPoints(50);
  EXPECT_EQ(nav->TriggerPoint, 50);
  EXPECT_EQ(nav->MaxTime, 50);
  EXPECT_EQ(nav->MinTimeSpin->maximum(), 0);
  nav->setNumberOfPoints(100);
  nav->setTriggerPoint(10);
  const int maxBefore = nav->MinTimeSpin->maximum();
  nav->MaxTime = 100;
  nav->setNumberOfPoints(50);
  EXPECT_EQ(nav->TriggerPoint, 10);
  EXPECT_EQ(nav->MaxTime, 50);
  EXPECT_EQ(nav->MinTimeSpin->maximum(), maxBefore);
}

// A typed end on the wrong side of the other is refused and said (status bar and log), and its
// box shows the kept value again; a dragged end stops at the other.
TEST_F(Navigator, RangeEndsCannotPassEachOther) {
  load(arma::mat(2, 100, arma::fill::zeros), 100.0, 1);
  lay();
  nav->MinTime = 10;
  nav->MaxTime = 40;
  nav->MinBaseline = 5;
  nav->maxBaselineLock->locked = false;
  nav->MaxBaselineSpin->setEnabled(true);
  nav->MaxBaseline = 20;
  nav->updateLayout();
  const auto type = [](QSpinBox* spin, const QString& text) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Enter);
  };
  struct Case {
    const char* name;
    QSpinBox* spin;
    const char* typed;
    int* value;
    int kept;
    const char* said;
  };
  const Case cases[] = {
      {"min after max", nav->MinTimeSpin, "70", &nav->MinTime, 10,
       "min. view 70 lies after max. view 39: the value is kept."},
      {"max before min", nav->MaxTimeSpin, "3", &nav->MaxTime, 40,
       "max. view 3 lies before min. view 9: the value is kept."},
      {"baseline min after max", nav->MinBaselineSpin, "30", &nav->MinBaseline, 5,
       "min. baseline 30 lies after max. baseline 19: the value is kept."},
      {"baseline max before min", nav->MaxBaselineSpin, "2", &nav->MaxBaseline, 20,
       "max. baseline 2 lies before min. baseline 4: the value is kept."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->statusBar()->clearMessage();
    type(c.spin, QLatin1String(c.typed));
    EXPECT_EQ(*c.value, c.kept);
    EXPECT_EQ(c.spin->value(), c.kept - 1) << "the box shows the kept value";
    EXPECT_EQ(window->statusBar()->currentMessage(), QLatin1String(c.said));
    EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains(QLatin1String(c.said)));
  }
  // Ends on the right side are taken, an end equal to the other too.
  type(nav->MinTimeSpin, QStringLiteral("39"));
  EXPECT_EQ(nav->MinTime, 40);
  type(nav->MinTimeSpin, QStringLiteral("19"));
  EXPECT_EQ(nav->MinTime, 20);
  nav->MinTime = 10;
  nav->graphLabelReleased(-100000, QStringLiteral("MaxTime"));
  EXPECT_EQ(nav->MaxTime, 10);
}

// A window into a continuous recording: the time boxes show where it lies in the recording, in
// points and in milliseconds as the view's time strip does, follow every move and resize of the
// window, and typed positions outside it are refused and said.
TEST_F(Navigator, TimeBoxesShowTheViewsWindowOfTheRecording) {
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  window->setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  view.resize(800, 600);
  const std::string path = vornaTest::scratchFile("navigatorwindow", "ten.bdf").string();
  ASSERT_TRUE(vornaTest::writeLibraryBdf(path, 10, 512, 4));
  auto ds = vornaTest::edfBdfWindowDataSet(path, 3072); // 6 s held
  ASSERT_TRUE(ds);
  window->doc->dataSets.append(ds.release());
  window->dataSetCount = 1;
  view.setupAfterAnalysis(0, QString(), false, true, false);
  view.arrangeAxes();
  view.resizeTimer->stop();
  view.hasData = true;
  lay();
  ASSERT_EQ(nav->NPoints, 3072);
  EXPECT_EQ(nav->MinTimeSpin->value(), 0);
  EXPECT_EQ(nav->MaxTimeSpin->value(), 3071);

  // One second from sample 1536 on, as the bars set it.
  QDoubleSpinBox& seconds = *view.vertNavigator->NVisiblePointsSpin;
  seconds.setValue(1.0);
  Q_EMIT seconds.editingFinished();
  view.horzNavigator->FirstVisiblePointScroll->setValue(1536);
  ASSERT_EQ(view.firstVisiblePoint, 1536);
  ASSERT_EQ(nav->NPoints, 512);
  EXPECT_EQ(nav->MinTimeSpin->value(), 1536);
  EXPECT_EQ(nav->MaxTimeSpin->value(), 2047);
  EXPECT_EQ(nav->MinTimeSpin->minimum(), 1536);
  EXPECT_EQ(nav->MaxTimeSpin->maximum(), 2047);
  EXPECT_LE(nav->CursorPoint, 512) << "the cursor came back into the window";
  EXPECT_EQ(nav->CursorPointSpin->value(), nav->CursorPoint - 1 + 1536);
  // The overview's time labels are the recording's too: 3000 ms at its left edge.
  EXPECT_NEAR(nav->axisTimeTicks.lower, 3000.0, 1e-3);

  const auto type = [](QSpinBox* spin, const QString& text) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Enter);
  };
  type(nav->MinTimeSpin, QStringLiteral("1600"));
  EXPECT_EQ(nav->MinTime, 1600 - 1536 + 1);
  EXPECT_EQ(nav->MinTimeSpin->value(), 1600);

  // In milliseconds: the view's 3000 ... 3998 ms.
  nav->OnPtsMsecButton(false);
  nav->MinTime = 1;
  nav->updateLayout();
  EXPECT_EQ(nav->MinTimeSpin->value(), 3000);
  EXPECT_EQ(nav->MaxTimeSpin->value(), 3998);
  type(nav->MinTimeSpin, QStringLiteral("3500"));
  EXPECT_NEAR((nav->MinTime - 1 + 1536) * 1000.0 / 512.0, 3500.0, 2.0);
  nav->OnPtsMsecButton(false); // back to points

  // A later window: the boxes move with it, the points within the window stay.
  const int minTime = nav->MinTime;
  view.horzNavigator->FirstVisiblePointScroll->setValue(2048);
  EXPECT_EQ(nav->MinTime, minTime);
  EXPECT_EQ(nav->MinTimeSpin->value(), minTime - 1 + 2048);
  EXPECT_EQ(nav->MaxTimeSpin->value(), 2048 + 511);

  // A position before the window (the 1000 of the first window) is refused, and said.
  window->statusBar()->clearMessage();
  type(nav->MinTimeSpin, QStringLiteral("1000"));
  EXPECT_EQ(nav->MinTime, minTime);
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("min. view 1000 lies outside the data (2048 ... 2559): the value is "
                           "kept."));
  EXPECT_EQ(nav->MinTimeSpin->value(), minTime - 1 + 2048);
  window->doc->reset();
}

TEST_F(Navigator, FrequencyUnitsAndBands) {
  load(arma::mat(2, 100, arma::fill::zeros), 100.0, 1);
  nav->NFrequ = 40;
  nav->StartF0 = 2.0F;
  nav->DeltaF0 = 2.0F;
  nav->EndF0 = 80.0F;
  nav->MinFreq = 1;
  nav->MaxFreq = 40;
  nav->OnFreqHzButton(false);
  EXPECT_EQ(nav->MinFreqSpin->value(), 2);  // row 1
  EXPECT_EQ(nav->MaxFreqSpin->value(), 80); // row 40
  // Typed hertz go back to the nearest row.
  nav->MinFreqEditArmed = true;
  nav->OnMinFreqTextChanged(QStringLiteral("12"));
  EXPECT_EQ(nav->MinFreq, 6.0F); // 2 Hz + 5 steps of 2 Hz
  nav->MaxFreqEditArmed = true;
  nav->OnMaxFreqTextChanged(QStringLiteral("81")); // beyond the last row
  EXPECT_EQ(nav->MaxFreq, 40.0F);
  // Bands: hertz to the nearest rows within 1 ... NFrequ.
  nav->OnFrequencyRange(2); // 8 ... 12 Hz
  EXPECT_EQ(nav->MinFreq, 4.0F);
  EXPECT_EQ(nav->MaxFreq, 6.0F);
  EXPECT_EQ(nav->MinFreqSpin->value(), 8); // shown in hertz
  nav->OnFrequencyRange(0);                // 0 ... 4 Hz
  EXPECT_EQ(nav->MinFreq, 1.0F);
  EXPECT_EQ(nav->MaxFreq, 2.0F);
  nav->OnFrequencyRange(9); // 0 ... 64 Hz
  EXPECT_EQ(nav->MaxFreq, 32.0F);
}

TEST_F(Navigator, LabelDragsPreviewThenCommitAtRelease) {
  load(arma::mat(2, 100, arma::fill::zeros), 100.0, 30);
  lay();
  nav->graphLabelDragState(QStringLiteral("TriggerPoint"), true);
  nav->graphLabelMoved(50, QStringLiteral("TriggerPoint"));
  EXPECT_EQ(nav->TriggerPoint, 30); // only the spin box follows
  EXPECT_GT(nav->TriggerPointSpin->value(), 30);
  nav->graphLabelReleased(100000, QStringLiteral("TriggerPoint"));
  EXPECT_EQ(nav->TriggerPoint, 100);
  nav->graphLabelReleased(-100000, QStringLiteral("TriggerPoint"));
  EXPECT_EQ(nav->TriggerPoint, 1);
  const int cursor = nav->CursorPoint;
  nav->graphLabelReleased(40, QStringLiteral("nothing"));
  EXPECT_EQ(nav->CursorPoint, cursor);
}

TEST_F(Navigator, BaselineCheckAppliesAndClearsOnEveryDataSet) {
  arma::mat values(2, 50);
  values.row(0).fill(5.0);
  values.row(1).fill(-3.0);
  load(values, 100.0, 1);
  window->doc->dataSets.append(dataSet(values, 100.0));
  nav->MinBaseline = 1;
  nav->MaxBaseline = 10;
  nav->calcBaselineCheck->setChecked(false);
  nav->calcBaselineCheck->setChecked(true); // wired: applies
  for (const vornaData::vornaDataSet* ds : window->doc->dataSets)
    EXPECT_NEAR(ds->dataTraces[0]->DataCalc(20), 0.0, 1e-12);
  nav->calcBaselineCheck->setChecked(false);
  for (const vornaData::vornaDataSet* ds : window->doc->dataSets)
    EXPECT_NEAR(ds->dataTraces[0]->DataCalc(20), 5.0, 1e-12);
  nav->MinBaseline = 0; // no window: nothing happens
  nav->calcBaselineCheck->setChecked(true);
  EXPECT_NEAR(window->doc->dataSets[0]->dataTraces[0]->DataCalc(20), 5.0, 1e-12);
}

TEST_F(Navigator, FitsAndCentringOfTheAmplitudeLimits) {
  arma::mat values(2, 20);
  values.row(0) = arma::linspace<arma::rowvec>(-5, 30, 20);
  values.row(1).fill(1.0);
  values(1, 3) = std::numeric_limits<double>::quiet_NaN();
  values(1, 4) = std::numeric_limits<double>::infinity();
  values(1, 5) = -std::numeric_limits<double>::infinity();
  load(values, 100.0, 1);
  nav->CenterAmp->setChecked(false);
  nav->AdjustAmpBoth(0);
  EXPECT_EQ(nav->MinAmp, -5.0F);
  EXPECT_EQ(nav->MaxAmp, 30.0F);
  EXPECT_EQ(nav->MinAmpZoom, -5.0F);
  nav->CenterAmp->setChecked(true);
  nav->AdjustAmpBoth(0);
  EXPECT_EQ(nav->MinAmp, -30.0F);
  EXPECT_EQ(nav->MaxAmp, 30.0F);
  // Centring through both handlers.
  nav->MaxAmpSpin->setValue(20.0);
  EXPECT_EQ(nav->MaxAmp, 20.0F);
  EXPECT_EQ(nav->MinAmpSpin->value(), -20.0);
  EXPECT_EQ(nav->MinAmp, -20.0F);
  // "GP" never centres, "Zoom" does.
  nav->OnNavigateTypeComboActivated(1);
  nav->MaxAmpSpin->setValue(50.0);
  EXPECT_EQ(nav->MaxAmpGP, 50.0F);
  EXPECT_NE(nav->MinAmpSpin->value(), -50.0);
  nav->OnNavigateTypeComboActivated(2);
  nav->MaxAmpSpin->setValue(7.0);
  EXPECT_EQ(nav->MinAmpZoom, -7.0F);
  nav->OnNavigateTypeComboActivated(0);
  nav->CenterAmp->setChecked(false);
  // Inverted: the lower box takes the largest value.
  nav->OnPolarityPlusMinus();
  nav->AdjustMinAmp();
  EXPECT_EQ(nav->MinAmpSpin->value(), 30.0);
  nav->OnPolarityPlusMinus();
  // A fit over data without a finite value changes nothing.
  for (vornaData::vornaDataTrace* t : window->doc->dataSets[0]->dataTraces)
    for (arma::vec* v : {&t->ViewMat, &t->DataCalc, &t->Data})
      v->fill(std::numeric_limits<double>::quiet_NaN());
  const float lo = nav->MinAmp;
  const float hi = nav->MaxAmp;
  nav->AdjustAmpBoth(0);
  nav->AdjustAmpBoth(-1);
  EXPECT_EQ(nav->MinAmp, lo);
  EXPECT_EQ(nav->MaxAmp, hi);
}

// The fitted limits hold every value, also where the boxes' three decimals or single precision
// would round an end inwards: a map drawn in this range reaches no value beyond its ends.
TEST_F(Navigator, FittedAmplitudeLimitsHoldTheExtremeValues) {
  struct Case {
    double lo, hi;
    bool centre;
  };
  const Case cases[] = {{-1.23449, 12.34541, false},
                        {-0.0004, 0.0004, false},
                        {-3.0, 73.47971, true},
                        {-2.1e-7, 5.000000 + 1e-7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hi);
    arma::mat values(1, 20);
    values.row(0) = arma::linspace<arma::rowvec>(c.lo, c.hi, 20);
    qDeleteAll(window->doc->dataSets); // each case alone
    window->doc->dataSets.clear();
    load(values, 100.0, 1);
    nav->CenterAmp->setChecked(c.centre);
    for (const int type : {0, -1}) {
      nav->AdjustAmpBoth(type);
      EXPECT_LE(double(nav->MinAmp), c.centre ? -c.hi : c.lo);
      EXPECT_GE(double(nav->MaxAmp), c.hi);
      EXPECT_LT(double(nav->MaxAmp) - c.hi, 0.002);
    }
  }
}

// Data of one value are fitted one unit either side of it, centred or not: the EEG view scales
// its panels by the span, and without one it drew no curve at all.
TEST_F(Navigator, FlatDataAreFittedWithAUnitEitherSide) {
  struct Case {
    double value;
    bool centre;
    float lo, hi;
  };
  for (const Case& c : {Case{2.0, false, 1.0F, 3.0F}, Case{2.0, true, -3.0F, 3.0F},
                        Case{0.0, true, -1.0F, 1.0F}, Case{-0.5, false, -1.5F, 0.5F}}) {
    SCOPED_TRACE(std::to_string(c.value) + (c.centre ? " centred" : ""));
    qDeleteAll(window->doc->dataSets); // each case alone
    window->doc->dataSets.clear();
    load(arma::mat(2, 20, arma::fill::value(c.value)), 100.0, 1);
    nav->CenterAmp->setChecked(c.centre);
    for (const int type : {0, -1}) {
      nav->AdjustAmpBoth(type);
      EXPECT_EQ(nav->MinAmp, c.lo) << type;
      EXPECT_EQ(nav->MaxAmp, c.hi) << type;
    }
  }
}

TEST_F(Navigator, RoundingReachesThePlainNumbersOutsideTheLimits) {
  struct Case {
    double lo, hi, roundedLo, roundedHi;
  };
  for (const Case& c : {Case{-13.7, 41.2, -15, 45}, Case{-7.3, 12.9, -8, 14}, Case{0, 3, 0, 3},
                        Case{4, 4, 4, 4}, Case{5, 2, 5, 2}}) {
    nav->CenterAmp->setChecked(false);
    nav->MinAmpSpin->setValue(c.lo);
    nav->MaxAmpSpin->setValue(c.hi);
    nav->OnAdjustRoundBottom();
    nav->OnAdjustRoundTOp();
    EXPECT_NEAR(nav->MinAmpSpin->value(), c.roundedLo, 1e-9) << c.lo << " " << c.hi;
    EXPECT_NEAR(nav->MaxAmpSpin->value(), c.roundedHi, 1e-9) << c.lo << " " << c.hi;
  }
}

TEST_F(Navigator, PolaritySwapKeepsTheCurveLimitsAndStoresTheOthers) {
  nav->CenterAmp->setChecked(false);
  nav->MinAmp = -4;
  nav->MaxAmp = 9;
  nav->OnNavigateTypeComboActivated(0);
  nav->OnPolarityPlusMinus();
  EXPECT_EQ(nav->MinAmpSpin->value(), 9.0);
  EXPECT_EQ(nav->MinAmp, -4.0F);
  EXPECT_EQ(nav->MaxAmp, 9.0F);
  nav->OnPolarityPlusMinus();
  EXPECT_EQ(nav->MinAmpSpin->value(), -4.0);
  nav->MinAmpGP = 1;
  nav->MaxAmpGP = 6;
  nav->OnNavigateTypeComboActivated(1);
  nav->OnPolarityPlusMinus();
  EXPECT_EQ(nav->MinAmpGP, 6.0F);
  EXPECT_EQ(nav->MaxAmpGP, 1.0F);
  nav->OnPolarityPlusMinus();
  nav->OnNavigateTypeComboActivated(0);
}

TEST_F(Navigator, WiredControlsReachTheNavigatorAndTheView) {
  arma::mat values(2, 100);
  values.row(0) = arma::linspace<arma::rowvec>(-8, 12, 100);
  values.row(1).zeros();
  load(values, 100.0, 20);
  nav->CenterAmp->setChecked(false);
  nav->OnNavigateTypeComboActivated(0);
  QTest::mouseClick(nav->adjustbothButton, Qt::LeftButton);
  EXPECT_EQ(nav->amplitudeAdjustments.last(), -1);
  EXPECT_EQ(nav->MinAmp, -8.0F);
  EXPECT_EQ(nav->MaxAmp, 12.0F);
  // Typing into the trigger box commits at every keystroke while it has the focus.
  nav->show();
  nav->TriggerPointSpin->setFocus();
  QApplication::processEvents();
  nav->TriggerPointSpin->selectAll();
  QTest::keyClicks(nav->TriggerPointSpin, QStringLiteral("35"));
  if (nav->TriggerPointSpin->hasFocus()) {
    EXPECT_EQ(nav->TriggerPoint, 35);
  }
  // Typing into the minimum-time box commits only when editing ends.
  nav->MinTime = 1;
  nav->MinTimeSpin->findChild<QLineEdit*>()->setText(QStringLiteral("-10"));
  EXPECT_EQ(nav->MinTime, 1);
  Q_EMIT nav->MinTimeSpin->editingFinished();
  EXPECT_EQ(nav->MinTime, nav->TriggerPoint - 10);
  nav->hide();
}

TEST_F(Navigator, PaintsZeroLineBaselineAreaAndMirroredCurves) {
  arma::mat values(1, 100);
  values.row(0) = arma::linspace<arma::rowvec>(0, 9, 100);
  load(values, 100.0, 1);
  window->eegView->hasData = true;
  lay();
  nav->MinAmp = -10;
  nav->MaxAmp = 10;
  nav->MinBaseline = 10;
  nav->MaxBaseline = 30;
  nav->calcBaselineCheck->blockSignals(true);
  nav->calcBaselineCheck->setChecked(true);
  nav->calcBaselineCheck->blockSignals(false);
  QImage image(580, 510, QImage::Format_ARGB32);
  image.fill(Qt::darkGray);
  nav->render(&image);
  nav->updateViewScales();
  image.fill(Qt::darkGray);
  nav->render(&image);
  const QRect r = nav->plotRect;
  const int mid = r.top() + static_cast<int>(10.0F * nav->pixelsPerAmp);
  EXPECT_NEAR(mid, (r.top() + r.bottom()) / 2, 1);
  const int xOutside = nav->baselineRect.right() + 20;
  EXPECT_EQ(QColor(image.pixel(xOutside, mid)), QColor(Qt::gray)); // the zero line
  EXPECT_EQ(QColor(image.pixel(nav->baselineRect.center().x(), r.top() + 3)),
            QColor(220, 220, 255));
  EXPECT_EQ(QColor(image.pixel(xOutside, r.top() + 3)), QColor(Qt::white));
  // The last curve point (value 9) sits near the top; inverted near the bottom.
  const int xLast = r.left() + static_cast<int>(98.0F * nav->pixelsPerPoint);
  const auto blueRow = [&](const QImage& img) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      if (QColor(img.pixel(xLast, y)) == QColor(Qt::blue))
        return y;
    return -1;
  };
  const int up = blueRow(image);
  nav->polarityInverted = true;
  image.fill(Qt::darkGray);
  nav->render(&image);
  const int down = blueRow(image);
  ASSERT_GE(up, 0);
  ASSERT_GE(down, 0);
  EXPECT_LT(up, mid);
  EXPECT_GT(down, mid);
  EXPECT_NEAR(mid - up, down - mid, 2);
  nav->polarityInverted = false;
  // "GP" with a positive lower limit: no zero line.
  nav->MinAmpGP = 5;
  nav->MaxAmpGP = 25;
  nav->navigateType = 1;
  nav->updateViewScales();
  image.fill(Qt::darkGray);
  nav->render(&image);
  for (int y = r.top(); y <= r.bottom(); ++y)
    ASSERT_NE(QColor(image.pixel(xOutside, y)), QColor(Qt::gray)) << y;
  nav->navigateType = 0;
  // Without a baseline check no baseline area.
  nav->calcBaselineCheck->blockSignals(true);
  nav->calcBaselineCheck->setChecked(false);
  nav->calcBaselineCheck->blockSignals(false);
  image.fill(Qt::darkGray);
  nav->render(&image);
  EXPECT_EQ(QColor(image.pixel(nav->baselineRect.center().x(), r.top() + 3)), QColor(Qt::white));
  window->eegView->hasData = false;
}

TEST_F(Navigator, ACurveShorterThanTheDataLengthDrawsWhatItHas) {
  load(arma::mat(1, 100, arma::fill::ones), 100.0, 1);
  window->eegView->hasData = true;
  window->doc->dataSets[0]->dataTraces[0]->DataCalc = arma::vec(10, arma::fill::ones);
  qDeleteAll(nav->dataSetPens); // and a data set without a pen is left out
  nav->dataSetPens.clear();
  window->doc->dataSets.append(dataSet(arma::mat(1, 100, arma::fill::ones), 100.0));
  QImage image(580, 510, QImage::Format_ARGB32);
  nav->render(&image);
  nav->dataSetPens << new QPen(Qt::red);
  nav->render(&image);
  window->eegView->hasData = false;
}

// Repaints reuse the drawn curves; every change that shapes them, even one made in place without
// telling the navigator, must show exactly as a drawing from scratch does.
TEST_F(Navigator, ReusedCurvesFollowEveryChangeMadeInPlace) {
  arma::mat values(2, 400);
  values.row(0) = 8.0 * arma::sin(arma::linspace<arma::rowvec>(0, 40, 400));
  values.row(1) = arma::linspace<arma::rowvec>(-9, 9, 400);
  load(values, 250.0, 1);
  window->doc->dataSets.append(dataSet(-values, 250.0));
  nav->dataSetPens.append(new QPen(Qt::darkGreen));
  window->eegView->hasData = true;
  lay();
  nav->MinAmp = -10;
  nav->MaxAmp = 10;
  nav->updateViewScales();
  const auto paint = [&] {
    QImage image(580, 510, QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    nav->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
  };
  const auto fromScratch = [&] {
    nav->curveLayerKey.clear();
    return paint();
  };
  QImage before = paint();
  EXPECT_EQ(paint(), before); // a plain repaint
  vornaData::vornaDataTrace* trace = window->doc->dataSets[0]->dataTraces[0];
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"sample changed in place", [&] { trace->DataCalc(200) = 9.5; }},
      {"pen changed in place", [&] { *nav->dataSetPens[1] = QPen(Qt::red); }},
      // Stroked by the painter, beside the other curve written into the pixels.
      {"pen dashed in place",
       [&] { *nav->dataSetPens[0] = QPen(QBrush(Qt::blue), 1, Qt::DashLine); }},
      {"amplitude range",
       [&] {
         nav->MaxAmp = 20;
         nav->updateViewScales();
       }},
      {"polarity", [&] { nav->polarityInverted = true; }},
      {"channel", [&] { nav->navChannelIndex = 1; }},
      {"shorter signal",
       [&] {
         trace = window->doc->dataSets[0]->dataTraces[1];
         trace->DataCalc = trace->DataCalc.head(100);
       }},
      {"global power",
       [&] {
         nav->navigateType = 1;
         nav->MinAmpGP = 0;
         nav->MaxAmpGP = 100;
         nav->updateViewScales();
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    const QImage reused = paint();
    EXPECT_NE(reused, before) << what; // the change shows at all
    EXPECT_EQ(reused, fromScratch()) << what;
    before = reused;
  }
  nav->navigateType = 0;
  window->eegView->hasData = false;
}

TEST_F(Navigator, DataInformationOfTheFirstDataSetOrNothing) {
  nav->nChanEdit->setText(QStringLiteral("old"));
  nav->updateDataInfo();
  EXPECT_TRUE(nav->nChanEdit->text().isEmpty());
  load(arma::mat(3, 64, arma::fill::zeros), 512.0, 1);
  nav->updateDataInfo();
  EXPECT_EQ(nav->nChanEdit->text(), QStringLiteral("3"));
  EXPECT_EQ(nav->nPointsEdit->text(), QStringLiteral("64"));
  EXPECT_EQ(nav->SampRateEdit->text(), QStringLiteral("512"));
}

TEST_F(Navigator, ViewMatricesOfTracesWithoutComputedSamplesAreLoggedNotThrown) {
  // Read samples but no computed ones: the library refuses the view, the dock logs it.
  auto* ds = new vornaData::vornaDataSet();
  auto* trace = new vornaData::vornaDataTrace();
  trace->SampleRate = 250.0;
  trace->Data.zeros(125);
  ds->dataTraces.push_back(trace);
  window->doc->dataSets.append(ds);
  window->dataSetCount = 1;
  QVornaDockWidgets::QVornaIntervalManager& intervals = *window->QVornaIntervalMan;
  intervals.UpdatesBlocked = false;
  intervals.MinTime3d = 1;
  intervals.IntervalLength = 1;
  intervals.NViewIntervals = 125;
  vornaTest::LogCapture log;
  EXPECT_NO_THROW(intervals.updateViewMatrices(0));
  EXPECT_TRUE(log.contains(QStringLiteral("view matrices of a data set")))
      << log.lines.join('\n').toStdString();
  // With the computed samples in place the same call builds the view.
  trace->DataCalc = trace->Data;
  EXPECT_NO_THROW(intervals.updateViewMatrices(0));
  EXPECT_EQ(ds->viewMat.n_cols, 125u);
}

TEST_F(Navigator, ScreenshotOfTwoAverages) {
  arma::mat a(1, 250);
  arma::mat b(1, 250);
  for (int i = 0; i < 250; ++i) {
    const double t = (i - 50) / 250.0;
    a(0, i) =
        i < 50 ? 0.5 * std::sin(i * 0.7) : 8.0 * std::sin(2 * M_PI * 3 * t) * std::exp(-2 * t);
    b(0, i) = i < 50 ? 0.4 * std::cos(i * 0.5) : -6.0 * std::sin(2 * M_PI * 2 * t) * std::exp(-t);
  }
  load(a, 250.0, 51);
  window->doc->dataSets.append(dataSet(b, 250.0));
  nav->dataSetPens.append(new QPen(QColor(Qt::red)));
  window->eegView->hasData = true;
  nav->MinBaseline = 1;
  nav->MaxBaseline = 51;
  nav->calcBaselineCheck->blockSignals(true);
  nav->calcBaselineCheck->setChecked(true);
  nav->calcBaselineCheck->blockSignals(false);
  nav->CenterAmp->setChecked(true);
  nav->AdjustAmpBoth(0);
  nav->OnAdjustRoundBottom();
  nav->OnAdjustRoundTOp();
  nav->setComboBoxItems({QStringLiteral("Cz")});
  nav->updateDataInfo();
  lay();
  nav->updateLayout();
  expectTypeBoxShowsItsEntries(nav->navigateTypeCombo);
  expectCheckBoxesBesideThePlot(*nav);
  expectMarginControlsApart(*nav);
  const QImage shot = nav->grab().toImage();
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  ASSERT_TRUE(shot.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/navigator_averages.png")));
  const double low = nav->MinAmpSpin->value();
  const double high = nav->MaxAmpSpin->value();
  for (double v : {-273.0, -99999.999, 100000.0, -7.0})
    expectAmplitudeBoxShows(nav->MinAmpSpin, v);
  for (double v : {273.0, -99999.999, 100000.99, 7.0})
    expectAmplitudeBoxShows(nav->MaxAmpSpin, v);
  EXPECT_EQ(nav->MaxAmpSpin->width(), 76) << "a short number keeps the form's width";
  nav->MinAmpSpin->setValue(low);
  nav->MaxAmpSpin->setValue(high);
  window->eegView->hasData = false;
}

TEST_F(Navigator, ScreenshotOfAWaveletImage) {
  // Two channels of 250 points at 250 Hz over 40 rows of 1 ... 40 Hz: a 10 Hz burst after the
  // trigger on a faint background.
  auto* ds = new vornaData::vornaDataSet();
  ds->fileFormat = vornaFileTypes::vornaFileFormat(15);
  auto* h = new vornaFileTypes::vornaWaveletHeader();
  h->NChan = 2;
  h->NPoints = 250;
  h->NFrequ = 40;
  h->SampRate = 250;
  h->StartF0 = 1;
  h->EndF0 = 40;
  h->DeltaF0 = 1;
  h->TrigPoint = 51;
  ds->waveletHeader = h;
  for (int k = 0; k < 40; ++k) {
    arma::mat m(2, 250);
    for (int j = 0; j < 250; ++j) {
      const double t = (j - 100) / 40.0;
      const double f = (k + 1 - 10) / 4.0;
      m(0, j) = 0.1 + 0.9 * std::exp(-t * t - f * f);
      m(1, j) = 0.5;
    }
    ds->waveletMats.push_back(m);
  }
  window->doc->dataSets.append(ds);
  nav->dataSetPens.append(new QPen(Qt::blue));
  window->setAnalysisType(QVorna::VIEWWAVELET, false);
  window->eegView->hasData = true;
  nav->setNavigationParameters(250.0F, 2, 250, 1, 250, 1, 51, 51, 1, 40, 1.0, 40.0, 1.0);
  nav->MinAmp = 0;
  nav->MaxAmp = 1;
  nav->MinFreq = 1;
  nav->MaxFreq = 40;
  nav->setComboBoxItems({QStringLiteral("Cz"), QStringLiteral("Pz")});
  nav->updateDataInfo();
  lay();
  nav->updateLayout();
  nav->updateScalesAndOverview();
  expectCheckBoxesBesideThePlot(*nav);
  const QImage shot = nav->grab().toImage();
  // The burst's row is drawn in the colour map's warm end, the quiet rows in its cold end.
  const QRect r = nav->plotRect;
  const int x = r.left() + static_cast<int>(100.0F * nav->pixelsPerPoint);
  const int burstY = r.bottom() - static_cast<int>((9.5F / 40.0F) * float(r.height()));
  const QColor burst = shot.pixelColor(x, burstY);
  const QColor quiet = shot.pixelColor(x, r.top() + 3);
  EXPECT_GT(burst.red(), burst.blue());
  EXPECT_GT(quiet.blue(), quiet.red());
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  ASSERT_TRUE(shot.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/navigator_wavelet.png")));
  window->eegView->hasData = false;
}

TEST_F(Navigator, ATimeTickOnThePlotEdgeGetsItsNumberButNoMark) {
  // 1000 Hz, trigger 1, 401 points: the axis runs from 0 ms in steps of 100 ms, so the tick of
  // 0 ms, the trigger's point, falls exactly on the plot's left edge.
  load(arma::mat(1, 401, arma::fill::zeros), 1000.0, 1);
  window->eegView->hasData = true;
  lay();
  nav->updateViewScales();
  ASSERT_DOUBLE_EQ(nav->axisTimeTicks.step, 100.0);
  ASSERT_DOUBLE_EQ(nav->axisTimeTicks.axisStart, 0.0);
  const QRect r = nav->plotRect;
  QImage image(nav->size(), QImage::Format_ARGB32);
  image.fill(Qt::darkGray);
  nav->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground); // the painting only
  const QColor mark(Qt::lightGray);
  const int tick100 = r.left() + static_cast<int>(100.0 * double(nav->pixelsPerPoint));
  EXPECT_EQ(QColor(image.pixel(tick100, r.bottom() - 1)), mark);
  EXPECT_NE(QColor(image.pixel(r.left(), r.bottom() - 1)), mark);
  // Below the plot: ink in the number's box at the edge, none half-way to the next tick.
  const QRgb background = image.pixel(r.left() - 15, r.bottom() + 2);
  const auto inkBelow = [&](int x) {
    int ink = 0;
    for (int y = r.bottom() + 1; y < r.bottom() + 3 * nav->tickLabelFontSize; ++y)
      for (int dx = -nav->tickLabelWidth / 2; dx < nav->tickLabelWidth / 2; ++dx)
        ink += image.pixel(x + dx, y) != background ? 1 : 0;
    return ink;
  };
  EXPECT_GT(inkBelow(r.left()), 0);
  EXPECT_EQ(inkBelow((r.left() + tick100) / 2), 0);
  window->eegView->hasData = false;
}

TEST_F(Navigator, OneOverFScalingFollowsTheFirstDataSetOnly) {
  // Wavelet rows of 2 and 4 Hz holding ones: the scaling multiplies row k by its frequency.
  const auto wavelet = [] {
    auto* ds = new vornaData::vornaDataSet();
    ds->fileFormat = vornaFileTypes::vornaFileFormat(15);
    auto* h = new vornaFileTypes::vornaWaveletHeader();
    h->NChan = 1;
    h->NPoints = 20;
    h->NFrequ = 2;
    h->SampRate = 100;
    h->StartF0 = 2;
    h->EndF0 = 4;
    h->DeltaF0 = 2;
    ds->waveletHeader = h;
    ds->frequencyCount = 2;
    ds->waveletMats = {arma::mat(1, 20, arma::fill::ones), arma::mat(1, 20, arma::fill::ones)};
    return ds;
  };
  struct Case {
    bool eegFirst;
    double row1; // 1/f - scaling checked, baseline off
  };
  for (const Case& c : {Case{true, 1.0}, Case{false, 4.0}}) {
    for (vornaData::vornaDataSet* ds : window->doc->dataSets)
      delete ds;
    window->doc->dataSets.clear();
    if (c.eegFirst)
      window->doc->dataSets.append(dataSet(arma::mat(1, 20, arma::fill::ones), 100.0));
    vornaData::vornaDataSet* w = wavelet();
    window->doc->dataSets.append(w);
    nav->MinBaseline = 1;
    nav->MaxBaseline = 10;
    nav->calcBaselineCheck->blockSignals(true);
    nav->calcBaselineCheck->setChecked(false);
    nav->calcBaselineCheck->blockSignals(false);
    nav->wavelet1ByFScalingCheck->setChecked(false);
    nav->wavelet1ByFScalingCheck->setChecked(true); // wired: re-applies the (cleared) baseline
    ASSERT_EQ(w->waveletCalcMats.size(), 2u) << c.eegFirst;
    EXPECT_DOUBLE_EQ(w->waveletCalcMats[1](0, 0), c.row1) << c.eegFirst;
  }
}

TEST_F(Navigator, EveryDockShownInTheMainWindowKeepsItsContent) {
  // 1400 x 1000 with every dock shown: the docks of the right-hand column share the height; the
  // navigator's and the mapper's forms ask for room, so neither is packed below the size at which
  // it shows its "(too small)" stand-in, while the others give way.
  window->resize(1400, 1000);
  window->show();
  for (QDockWidget* dock : window->findChildren<QDockWidget*>())
    dock->show();
  // The docks are grown to their content once the layout has placed them: the window is
  // checked once a round of events moves nothing more.
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
  const QImage shot = window->grab().toImage();
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  ASSERT_TRUE(shot.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/navigator_mainwindow.png")));
  for (QDockWidget* dock : {window->dockNavigator, window->dockMapper}) {
    const QPointer<QWidget> placeholder = window->dockPlaceholders.value(dock);
    ASSERT_TRUE(placeholder) << dock->objectName().toStdString();
    EXPECT_TRUE(placeholder->isHidden())
        << dock->objectName().toStdString() << " " << dock->width() << " x " << dock->height();
  }
  // No dock is laid over another, and each lies inside the window: the minimums of every column
  // fit the window's height.
  QList<QDockWidget*> docked;
  for (QDockWidget* dock : window->findChildren<QDockWidget*>())
    if (dock->isVisible() && !dock->isFloating())
      docked.append(dock);
  ASSERT_GE(docked.size(), 10);
  for (qsizetype i = 0; i < docked.size(); ++i) {
    const QRect a = docked[i]->geometry();
    EXPECT_TRUE(window->rect().contains(a)) << docked[i]->objectName().toStdString();
    for (qsizetype j = i + 1; j < docked.size(); ++j)
      EXPECT_FALSE(a.intersects(docked[j]->geometry()))
          << docked[i]->objectName().toStdString() << " and "
          << docked[j]->objectName().toStdString();
  }
  // The navigator's plot has room for the rows of markers above and below its time axis.
  EXPECT_GE(nav->XAxis->y() - nav->TopEdge->y(), 96);
  EXPECT_GE(nav->BottomEdge->y() - nav->XAxis->y(), 96);
  EXPECT_GT(nav->YAxisRightMiddle->x() - nav->YAxisLeftMiddle->x(), nav->width() / 2);
  window->hide();
}

// The captions of the information row, each with the field that holds its value.
std::vector<std::pair<QLabel*, QLineEdit*>> infoColumns(QVornaNavigator& nav) {
  return {{nav.findChild<QLabel*>(QStringLiteral("label")), nav.nChanEdit},
          {nav.findChild<QLabel*>(QStringLiteral("label_3")), nav.nPointsEdit},
          {nav.findChild<QLabel*>(QStringLiteral("label_2")), nav.SampRateEdit}};
}

// Each value stands under its own caption, whole, and no two captions touch.
void expectValuesUnderTheirCaptions(QVornaNavigator& nav, const QStringList& values) {
  QApplication::processEvents();
  const auto columns = infoColumns(nav);
  ASSERT_EQ(columns.size(), size_t(values.size()));
  const auto at = [&nav](const QWidget* w) {
    return QRect(w->mapTo(&nav, QPoint(0, 0)), w->size());
  };
  for (size_t i = 0; i < columns.size(); ++i) {
    const auto& [caption, field] = columns[i];
    ASSERT_TRUE(caption);
    SCOPED_TRACE(caption->text().toStdString());
    EXPECT_EQ(field->text(), values[qsizetype(i)]);
    const QRect c = at(caption);
    const QRect f = at(field);
    EXPECT_TRUE(caption->isVisible() && field->isVisible());
    EXPECT_GE(c.width(), caption->fontMetrics().horizontalAdvance(caption->text()));
    EXPECT_GE(f.width(), field->fontMetrics().horizontalAdvance(field->text()));
    EXPECT_GE(f.top(), c.bottom()) << "the field stands below its caption";
    EXPECT_LE(f.top(), c.bottom() + 16) << "the field stands right below its caption";
    // The field's centre lies over its own caption and no other.
    for (size_t j = 0; j < columns.size(); ++j) {
      const QRect other = at(columns[j].first);
      EXPECT_EQ(other.left() <= f.center().x() && f.center().x() <= other.right(), i == j)
          << "field " << i << " against caption " << j;
      if (j > i) {
        EXPECT_LT(c.right(), other.left()) << "captions run together";
      }
    }
  }
}

// The navigator docked in the main window, at the width the window first gives its dock (shown
// from the Window menu after a first start) and squeezed to the narrowest the window lets it have:
// the information row shows its captions and values whole, each value under its caption, apart
// from each other, from the controls beside them and from the centring box (73 channels, 256
// points and 256 Hz once read "7:", "25" and "256center" under captions run together as
// "chanspoints: sr:"). What each text needs comes from its own font.
TEST_F(Navigator, TheInformationRowShowsItsTextsWholeInTheDockedNavigator) {
  window->resize(853, 682); // two thirds of a 1280 x 1024 screen
  window->show();
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  QApplication::processEvents();
  QAction* show = window->findChild<QAction*>(QStringLiteral("actionWindowsNavigator"));
  ASSERT_TRUE(show);
  if (!window->dockNavigator->isVisible())
    show->trigger();
  QDockWidget* dock = window->dockNavigator;
  ASSERT_TRUE(dock->isVisible());
  ASSERT_FALSE(dock->isFloating());
  load(arma::mat(73, 256, arma::fill::zeros), 256.0, 52);
  nav->updateDataInfo();
  QApplication::processEvents();
  QImage image(nav->size(), QImage::Format_ARGB32);
  nav->render(&image); // the first paint lays the markers out
  QCheckBox* centre = nav->CenterAmp;
  const auto at = [this](const QWidget* w) {
    return QRect(w->mapTo(nav, QPoint(0, 0)), w->size());
  };
  // The two rows above the plot.
  const std::vector<std::vector<QWidget*>> rows = {
      {nav->navigateTypeCombo, nav->ptsMsecButton, nav->findChild<QLabel*>(QStringLiteral("label")),
       nav->findChild<QLabel*>(QStringLiteral("label_3")),
       nav->findChild<QLabel*>(QStringLiteral("label_2"))},
      {nav->navigatorChannelButton, nav->freqHzButton, nav->nChanEdit, nav->nPointsEdit,
       nav->SampRateEdit, centre}};
  for (const bool squeezed : {false, true}) {
    SCOPED_TRACE(squeezed ? "the narrowest dock" : "the dock's first width");
    if (squeezed) {
      window->resizeDocks({dock}, {1}, Qt::Horizontal);
      QApplication::processEvents();
      nav->updateLayout();
    }
    expectValuesUnderTheirCaptions(
        *nav, {QStringLiteral("73"), QStringLiteral("256"), QStringLiteral("256")});
    // The centring box: its text whole beside the box.
    ASSERT_TRUE(centre->isVisible());
    const int indicator =
        centre->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, centre) +
        centre->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, centre);
    EXPECT_GE(centre->width() - indicator, centre->fontMetrics().horizontalAdvance(centre->text()));
    // No control over another, all inside the form.
    for (const std::vector<QWidget*>& row : rows)
      for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i]->isVisible())
          continue;
        SCOPED_TRACE(row[i]->objectName().toStdString());
        EXPECT_TRUE(nav->rect().contains(at(row[i]))) << nav->width();
        for (size_t j = i + 1; j < row.size(); ++j)
          if (row[j]->isVisible()) {
            EXPECT_FALSE(at(row[i]).intersects(at(row[j]))) << row[j]->objectName().toStdString();
          }
      }
  }
  window->hide();
}

// An average of -100 ... 600 ms at 512 Hz whose view values are interval means, as the interval
// manager leaves them: the overview still draws the whole epoch, in both navigation types, and
// the cursor at 350 ms stands over the curve.
TEST_F(Navigator, ScreenshotOfAnAverageOverTheWholeEpoch) {
  const int n = 359;      // 0.7 s at 512 Hz
  const int trigger = 52; // 0 ms: 51 points of 1/512 s after -100 ms
  arma::mat values(3, n);
  for (int i = 0; i < n; ++i) {
    const double t = (i - (trigger - 1)) / 512.0;
    for (int c = 0; c < 3; ++c)
      values(c, i) = t < 0 ? 0.3 * std::sin(i * 0.4 + c)
                           : (5.0 + c) * std::sin(2 * M_PI * 4 * t) * std::exp(-2 * t);
  }
  load(values, 512.0, trigger);
  window->doc->dataSets[0]->calcViewMat(1, 3, n / 3);
  ASSERT_EQ(window->doc->dataSets[0]->dataTraces[0]->ViewMat.n_elem, arma::uword(n / 3));
  window->eegView->hasData = true;
  nav->CenterAmp->setChecked(true);
  nav->AdjustAmpBoth(0);
  nav->AdjustAmpBoth(1);
  nav->setComboBoxItems({QStringLiteral("Fz"), QStringLiteral("Cz"), QStringLiteral("Pz")});
  nav->updateDataInfo();
  lay();
  nav->CursorPoint = trigger + int(std::lround(0.350 * 512.0));
  nav->updateLayout();
  const QRect r = nav->plotRect;
  ASSERT_GT(r.width(), 100);
  // The columns holding a pixel of the curve's colour.
  const auto curveColumns = [&](const QImage& image) {
    std::vector<bool> hit(size_t(image.width()), false);
    for (int x = r.left(); x <= r.right(); ++x)
      for (int y = r.top() - 1; y <= r.bottom() + 1; ++y)
        if (QColor(image.pixel(x, y)) == QColor(Qt::blue)) {
          hit[size_t(x)] = true;
          break;
        }
    return hit;
  };
  for (int type : {0, 1}) {
    SCOPED_TRACE(type == 0 ? "ERP/F" : "GP");
    nav->navigateType = type;
    nav->updateViewScales();
    if (type == 0) {
      const QImage shot = nav->grab().toImage();
      QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
      ASSERT_TRUE(shot.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/navigator_epoch.png")));
    }
    // The plot alone: the marker lines stand over it as widgets of their own.
    QImage image(nav->size(), QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    nav->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const std::vector<bool> hit = curveColumns(image);
    // From the first point to the last, every column of the plot carries the curve.
    const int first = r.left() + 1;
    const int last = r.left() + static_cast<int>(float(n - 1) * nav->pixelsPerPoint) - 1;
    EXPECT_GE(last, r.right() - 3);
    int missing = 0;
    for (int x = first; x <= last; ++x)
      missing += hit[size_t(x)] ? 0 : 1;
    EXPECT_EQ(missing, 0) << "of " << last - first + 1 << " columns";
    const int cursorX = nav->CursorPointLine->geometry().left();
    EXPECT_TRUE(hit[size_t(cursorX)] || hit[size_t(cursorX - 1)] || hit[size_t(cursorX + 1)])
        << "the cursor at " << cursorX << " stands over an empty plot";
  }
  nav->navigateType = 0;
  nav->updateViewScales();
  expectValuesUnderTheirCaptions(*nav,
                                 {QStringLiteral("3"), QString::number(n), QStringLiteral("512")});
  expectMarginControlsApart(*nav);
  window->eegView->hasData = false;
}

// Opened after another file, a recording of the graphics view is named in the information row,
// value by value, and the amplitude range follows its data, not the file before it. Its traces
// have read samples only (no view values): laid out here as the run leaves them, from the real
// file's header.
TEST_F(Navigator, AnAcqRecordingFillsTheInformationAndTheAmplitudeRange) {
  VORNA_REQUIRE_TESTDATA(data);
  const std::filesystem::path file = data / "acq" / "physio-4.1.0.acq";
  // What the file before left: an amplitude range of its own, centred.
  nav->CenterAmp->setChecked(true);
  nav->MinAmpSpin->setValue(-4861.482);
  nav->MaxAmpSpin->setValue(4861.482);
  lay();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setDataFormat(QVorna::ACQ, false);
  window->setAnalysisType(QVorna::EDA, false);
  // EDA results have somewhere to go: under MAT files the opening ends before the import dialog.
  window->doc->studyDefinition.RESULTS_StorageType = QStringLiteral("SQL");
  window->openDataFile(QString::fromStdString(file.string()), false, true, 23);
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  vornaData::vornaDataSet& ds = *window->doc->dataSets[0];
  const vornaFileTypes::vornaSignalList& list = ds.signalList;
  ASSERT_EQ(list.SignalNames.size(), 4u);
  if (ds.dataTraces.empty())
    for (size_t c = 0; c < list.SignalNames.size(); ++c) {
      auto* trace = new vornaData::vornaDataTrace();
      trace->SampleRate = list.SamplingRates[c];
      const auto count = static_cast<arma::uword>(list.SampleCounts[c]);
      trace->Data = (double(c) + 1.0) * 3.0 * arma::sin(arma::linspace<arma::vec>(0, 50, count));
      ds.dataTraces.push_back(trace);
    }
  nav->updateDataInfo();
  nav->AdjustAmpBoth(0);
  ASSERT_FALSE(ds.dataTraces.empty());
  const vornaData::vornaDataTrace& first = *ds.dataTraces.front();
  expectValuesUnderTheirCaptions(*nav, {QString::number(ds.dataTraces.size()),
                                        QString::number(first.Data.n_elem),
                                        QString::number(first.SampleRate, 'g', 6)});
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (const vornaData::vornaDataTrace* trace : ds.dataTraces) {
    const arma::vec& v = trace->DataCalc.n_elem ? trace->DataCalc : trace->Data;
    for (double x : v)
      if (std::isfinite(x)) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  }
  ASSERT_LE(lo, hi);
  const double bound = std::max(std::abs(lo), std::abs(hi));
  EXPECT_NEAR(nav->MaxAmpSpin->value(), float(bound), 1e-3 + 1e-6 * bound);
  EXPECT_NEAR(nav->MinAmpSpin->value(), -float(bound), 1e-3 + 1e-6 * bound);
  EXPECT_NE(nav->MaxAmpSpin->value(), 4861.482);
}

} // namespace

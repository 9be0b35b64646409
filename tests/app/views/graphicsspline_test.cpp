// The spline edit of the graphics view on a synthetic EDA signal: the control points that
// continue the signal's slopes, the values Accept writes (on the drawn curve, the whole stretch
// through its last sample), the refusals (a one-sample stretch, a loop), Reject, undo and redo
// through the main window's edit history, and the toolbars and buttons around the edit.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/qvornaprogressdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicssplinecurve.h"
#include "views/qvornagraphicssplineitems.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"
#include "windowidle.h"

#include <QtGui/QAction>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QUndoStack>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QRubberBand>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QVornaMainWindow::SplineSampling;

struct SlopeRow {
  int first, last;
  double before, after;
};
const SlopeRow kSlopes[] = {
#include "spline_slope_reference.inc"
};

// The signal of the slope reference: y[i] = sin(0.3 i) + 0.002 i^2 at 20 Hz.
arma::vec referenceSignal(int n = 100) {
  arma::vec y(arma::uword(n), arma::fill::zeros);
  for (int i = 0; i < n; ++i)
    y(arma::uword(i)) = std::sin(0.3 * i) + 0.002 * double(i) * double(i);
  return y;
}

// A main window in the EDA analysis showing one editable EDA trace (20 Hz) over 0 to 6 s.
class SplineWindow {
public:
  static constexpr double kRate = 20.0;

  explicit SplineWindow(arma::vec samples = referenceSignal(200), int analysis = QVorna::EDA) {
    window = vornaTest::mainWindow();
    window->resize(1280, 800);
    window->setAnalysisType(analysis, true);
    auto* ds = new vornaData::vornaDataSet();
    auto* eda = new vornaData::vornaDataTrace();
    eda->Name = vornaIo::vornaString(std::string("EDA"));
    eda->Unit = vornaIo::vornaString(std::string("uS"));
    eda->SampleRate = kRate;
    eda->Data = samples;
    eda->NumberOfSamples = double(samples.n_elem);
    eda->Editable = true;
    ds->dataTraces.push_back(eda);
    ds->traceRoles.push_back(0);
    window->doc->dataSets.append(ds);
    // Shown, so that the view has its real size when bands are mapped to pixels.
    window->show();
    QApplication::processEvents();
    view = window->graphicsView;
    view->buildScene();
    view->currentSignalIndex = 0;
  }
  vornaData::vornaDataTrace& trace() { return *window->doc->dataSets.front()->dataTraces[0]; }
  QVornaPlot::QVornaGraphicsAxes& axes() { return *view->axesList[0]; }
  QVornaPlot::QVornaGraphicsAxesSettings& settings() {
    return *window->doc->graphicsAxesSettings[0];
  }
  double sceneX(double t) {
    const auto* scales = window->doc->graphicsScales;
    return (t - scales->tMin) / scales->timePerUnit + settings().plotRect.left();
  }
  // A rubber band from time t0 to t1 over the middle of the plot, then the spline command.
  void spline(double t0, double t1) {
    const QRectF plot = settings().plotRect;
    const QPoint a = view->mapFromScene(QPointF(sceneX(t0), plot.top() + 0.2 * plot.height()));
    const QPoint b = view->mapFromScene(QPointF(sceneX(t1), plot.top() + 0.8 * plot.height()));
    window->rubberBand->setGeometry(QRect(a, b).normalized());
    // The selection menu's command, as the release of a band over an editable trace enables it.
    window->actionSpline->setEnabled(true);
    window->actionSpline->trigger();
  }
  // The samples first..last as a band from the middle of the first to the middle of the last.
  void splineSamples(int first, int last) { spline((first + 0.5) / kRate, (last + 0.5) / kRate); }
  std::vector<double> data() { return arma::conv_to<std::vector<double>>::from(trace().Data); }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
};

// Counts the failure boxes a test provokes, answering each with Ok.
struct BoxCounter {
  BoxCounter() {
    previous = QVornaUi::setResponder([this](QMessageBox::Icon icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons) {
      EXPECT_EQ(icon, QMessageBox::Critical);
      EXPECT_EQ(title, QStringLiteral("Spline editing"));
      EXPECT_TRUE(text.contains(QStringLiteral("not monotonically increasing")))
          << text.toStdString();
      ++boxes;
      return QMessageBox::Ok;
    });
  }
  ~BoxCounter() { QVornaUi::setResponder(previous); }
  QVornaUi::Responder previous;
  int boxes = 0;
};

TEST(GraphicsSpline, SlopesMatchTheLeastSquaresFitOfTheCutWindows) {
  const arma::vec y = referenceSignal();
  for (const SlopeRow& row : kSlopes) {
    SCOPED_TRACE(row.first);
    const auto c = QVornaMainWindow::splineControlPoints(y, 20.0, row.first, row.last, -1e9, 1e9);
    EXPECT_NEAR(c.slopeStart, row.before, 1e-9 * std::max(1.0, std::abs(row.before)));
    EXPECT_NEAR(c.slopeEnd, row.after, 1e-9 * std::max(1.0, std::abs(row.after)));
    const int span = row.last - row.first;
    EXPECT_EQ(c.q, span > 3 ? span / 4 : 1);
    EXPECT_NEAR(c.first.x(), (row.first + c.q + 1) / 20.0, 1e-12);
    EXPECT_NEAR(c.second.x(), (row.last - c.q) / 20.0, 1e-12);
    EXPECT_NEAR(c.first.y(), y(arma::uword(row.first)) + row.before * c.q / 20.0, 1e-9);
  }
  // A short stretch: q is 1, C1 at sample first + 2 and C2 at last - 1; steep slopes are kept
  // inside the plotted amplitude range.
  const auto c = QVornaMainWindow::splineControlPoints(y, 20.0, 40, 43, 0.0, 3.5);
  EXPECT_EQ(c.q, 1);
  EXPECT_DOUBLE_EQ(c.first.x(), 42 / 20.0);
  EXPECT_DOUBLE_EQ(c.second.x(), 42 / 20.0);
  const auto steep = QVornaMainWindow::splineControlPoints(y * 1e4, 20.0, 40, 60, -2.0, 2.0);
  EXPECT_GE(steep.first.y(), -2.0);
  EXPECT_LE(steep.first.y(), 2.0);
  EXPECT_GE(steep.second.y(), -2.0);
  EXPECT_LE(steep.second.y(), 2.0);
}

TEST(GraphicsSpline, SamplingFindsTheCurveAtEverySampleTimeAndStopsWhenAsked) {
  QVornaMainWindow::SplineSceneMap map; // identity: x in s, amplitude = -y
  const QPointF p0(1.0, 0.0), c1(1.2, -3.0), c2(1.6, 2.0), p3(2.05, -1.0);
  std::vector<double> values;
  ASSERT_EQ(QVornaMainWindow::sampleSpline(p0, c1, c2, p3, map, 20.0, 20, 40, values),
            SplineSampling::Done);
  ASSERT_EQ(values.size(), 21u);
  // Against a dense walk along the drawn path: each value lies on the curve at its time.
  QPainterPath path(p0);
  path.cubicTo(c1, c2, p3);
  std::vector<QPointF> dense;
  for (int k = 0; k <= 20000; ++k)
    dense.push_back(path.pointAtPercent(k / 20000.0));
  for (int i = 20; i <= 40; ++i) {
    const double t = i / 20.0;
    // The two path points around t, and the amplitude between them.
    size_t k = 1;
    while (k + 1 < dense.size() && dense[k].x() < t)
      ++k;
    const QPointF a = dense[k - 1], b = dense[k];
    ASSERT_LE(a.x(), t + 1e-12);
    EXPECT_LT(b.x() - a.x(), 0.5 / 20.0) << "the path's points are dense enough";
    const double amp =
        b.x() > a.x() ? -(a.y() + (b.y() - a.y()) * (t - a.x()) / (b.x() - a.x())) : -a.y();
    EXPECT_NEAR(values[size_t(i - 20)], amp, 1e-5) << i;
  }
  EXPECT_DOUBLE_EQ(values.front(), 0.0) << "the first sample sits on the start point";
  // A progress that answers false stops the run there.
  int asked = 0;
  EXPECT_EQ(QVornaMainWindow::sampleSpline(p0, c1, c2, p3, map, 20.0, 20, 40, values,
                                           [&asked](int k) { return ++asked, k < 5; }),
            SplineSampling::Cancelled);
  EXPECT_EQ(asked, 6);
  // A loop: x runs back.
  EXPECT_EQ(QVornaMainWindow::sampleSpline(p0, QPointF(3.0, 0.0), QPointF(0.0, 0.0), p3, map, 20.0,
                                           20, 40, values),
            SplineSampling::Loop);
}

TEST(GraphicsSpline, AcceptWritesTheWholeStretchAndUndoRestoresIt) {
  SplineWindow w;
  const std::vector<double> before = w.data();
  w.splineSamples(40, 60);
  ASSERT_TRUE(w.view->splineEditActive);
  EXPECT_EQ(w.axes().splineFirstSample, 40);
  EXPECT_EQ(w.axes().splineLastSample, 60);
  EXPECT_TRUE(w.axes().splinePathItem->isVisible());
  EXPECT_TRUE(w.axes().splineControlItem1->isVisible());
  EXPECT_EQ(w.data(), before) << "drawing changes nothing";
  w.view->OnSplineAccept();
  EXPECT_FALSE(w.view->splineEditActive);
  ASSERT_EQ(w.window->editUndoStack->count(), 1);
  EXPECT_EQ(w.window->editUndoStack->text(0), QStringLiteral("draw spline"));
  const std::vector<double> after = w.data();
  for (int i = 0; i < 200; ++i) {
    const bool inside = i > 40 && i <= 60; // sample 40 is the curve's start point
    if (inside)
      EXPECT_NE(after[size_t(i)], before[size_t(i)]) << i;
    else
      EXPECT_NEAR(after[size_t(i)], before[size_t(i)], 1e-12) << i;
  }
  // No step: the last sample continues the curve towards the untouched next one.
  EXPECT_LT(std::abs(after[60] - after[61]), std::abs(before[60] - before[61]) + 0.5);
  // Through the main window's undo and redo commands.
  w.window->actionUndo->setEnabled(true);
  w.window->actionUndo->trigger();
  EXPECT_EQ(w.data(), before) << "undo restores the stretch exactly";
  w.window->actionRedo->setEnabled(true);
  w.window->actionRedo->trigger();
  EXPECT_EQ(w.data(), after);
}

TEST(GraphicsSpline, HandleDragsOnlyMoveTheDrawingUntilAccepted) {
  SplineWindow plain;
  plain.splineSamples(40, 60);
  plain.view->OnSplineAccept();
  const std::vector<double> unshaped = plain.data();

  SplineWindow w;
  const std::vector<double> before = w.data();
  w.splineSamples(40, 60);
  auto* handle = w.axes().splineControlItem1;
  ASSERT_TRUE(handle->ready);
  const QPointF from = handle->mapToScene(handle->rect().center());
  const QPointF to = from + QPointF(0.0, -0.2 * w.settings().plotRect.height());
  QGraphicsScene& scene = w.view->graphicsScene;
  for (auto [type, at] : {std::pair{QEvent::GraphicsSceneMousePress, from},
                          std::pair{QEvent::GraphicsSceneMouseMove, to},
                          std::pair{QEvent::GraphicsSceneMouseRelease, to}}) {
    QGraphicsSceneMouseEvent e(type);
    e.setScenePos(at);
    e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &e);
  }
  EXPECT_NEAR(w.axes().splineDragOffset1.y(), to.y() - from.y(), 1e-6);
  EXPECT_NEAR(w.axes().splineControlScene1.y(), w.axes().splineHandleLine1->line().p2().y(), 1e-9);
  EXPECT_EQ(w.data(), before) << "a drag changes no sample";
  w.view->OnSplineAccept();
  const std::vector<double> shaped = w.data();
  EXPECT_GT(shaped[45], unshaped[45]) << "the handle pulled up the start of the curve";
}

TEST(GraphicsSpline, RefusalsKeepTheEditPendingAndRejectLeavesTheData) {
  SplineWindow w;
  const std::vector<double> before = w.data();
  {
    BoxCounter boxes;
    // Narrower than one sample period: first = last, nothing to sample.
    w.spline(50.2 / SplineWindow::kRate, 50.7 / SplineWindow::kRate);
    ASSERT_TRUE(w.view->splineEditActive);
    EXPECT_EQ(w.axes().splineFirstSample, w.axes().splineLastSample);
    EXPECT_GT(w.view->selectionSceneRect.width(), 0.0) << "the outline covers the sample";
    w.view->OnSplineAccept();
    EXPECT_EQ(boxes.boxes, 1);
    EXPECT_TRUE(w.view->splineEditActive);
    // A loop: the handles dragged past each other.
    w.splineSamples(40, 60);
    w.axes().moveSplineControlPoint(w.axes().splineControlItem1, 2500.0, 0.0);
    w.axes().moveSplineControlPoint(w.axes().splineControlItem2, -2500.0, 0.0);
    w.view->OnSplineAccept();
    EXPECT_EQ(boxes.boxes, 2);
    EXPECT_TRUE(w.view->splineEditActive);
    EXPECT_TRUE(w.view->splineAcceptItem->isVisible() && w.view->splineAcceptItem->isEnabled());
  }
  EXPECT_EQ(w.data(), before);
  w.view->OnSplineCancel();
  EXPECT_FALSE(w.view->splineEditActive);
  EXPECT_FALSE(w.axes().splineEditing);
  EXPECT_FALSE(w.axes().splinePathItem->isVisible());
  EXPECT_EQ(w.data(), before);
  EXPECT_EQ(w.window->editUndoStack->count(), 0);
}

TEST(GraphicsSpline, ButtonsShadingAndToolbarsFollowTheEdit) {
  SplineWindow w;
  w.window->editToolBar->setEnabled(true);
  w.window->timeToolBar->setEnabled(true);
  auto* accept = w.view->splineAcceptItem;
  auto* reject = w.view->splineRejectItem;
  for (bool accepting : {true, false}) {
    SCOPED_TRACE(accepting);
    w.splineSamples(40, 60);
    EXPECT_FALSE(w.window->editToolBar->isEnabled());
    EXPECT_FALSE(w.window->timeToolBar->isEnabled());
    EXPECT_FALSE(w.view->timeScrollBar->isEnabled());
    EXPECT_TRUE(w.view->shadeItem->isVisible());
    EXPECT_TRUE(w.view->selectionOutlineItem->isVisible());
    ASSERT_TRUE(accept->isVisible() && reject->isVisible());
    EXPECT_FALSE(accept->pixmap().isNull());
    // Side by side under the selection, right-aligned with it, Accept on the right.
    EXPECT_NEAR(accept->sceneBoundingRect().right(), w.view->selectionSceneRect.right(), 1.0);
    EXPECT_NEAR(reject->sceneBoundingRect().right(), accept->sceneBoundingRect().left(), 1.0);
    EXPECT_NEAR(accept->pos().y(), w.view->selectionSceneRect.bottom(), 1e-6);
    // A release without hovering does nothing and shows the grey picture.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setScenePos(accept->sceneBoundingRect().center());
    QCoreApplication::sendEvent(&w.view->graphicsScene, &press);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    release.setScenePos(accept->sceneBoundingRect().center());
    accept->hovered = false;
    QCoreApplication::sendEvent(&w.view->graphicsScene, &release);
    EXPECT_TRUE(w.view->splineEditActive);
    EXPECT_EQ(accept->pixmap().toImage(),
              QPixmap(QStringLiteral(":/Resource/Accept.gray.png")).toImage());
    // Hovered, the release ends the edit through the button's role.
    auto* button = accepting ? accept : reject;
    for (auto type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
      QGraphicsSceneMouseEvent e(type);
      e.setButton(Qt::LeftButton);
      e.setScenePos(button->sceneBoundingRect().center());
      button->hovered = true;
      QCoreApplication::sendEvent(&w.view->graphicsScene, &e);
    }
    EXPECT_FALSE(w.view->splineEditActive);
    EXPECT_EQ(w.window->editUndoStack->count(), 1) << "only Accept adds an entry";
    EXPECT_TRUE(w.window->editToolBar->isEnabled());
    EXPECT_TRUE(w.window->timeToolBar->isEnabled());
    EXPECT_TRUE(w.view->timeScrollBar->isEnabled());
    EXPECT_FALSE(w.view->shadeItem->isVisible());
    EXPECT_FALSE(w.view->selectionOutlineItem->isVisible());
    EXPECT_FALSE(accept->isVisible() || reject->isVisible());
  }
}

TEST(GraphicsSpline, OnlyTheEdaAnalysisEditsAndStretchesStayInsideTheSignal) {
  SplineWindow ecg(referenceSignal(200), QVorna::ECG);
  ecg.splineSamples(40, 60);
  EXPECT_FALSE(ecg.view->splineEditActive);
  EXPECT_FALSE(ecg.axes().splineEditing);

  // At the signal's start and end the regression windows are cut and the stretch ends before
  // the last sample, which the curve needs as its end point.
  SplineWindow w(referenceSignal(100));
  for (auto [t0, t1] : {std::pair{-0.5, 0.4}, std::pair{4.6, 7.0}}) {
    SCOPED_TRACE(t0);
    w.spline(t0, t1);
    ASSERT_TRUE(w.view->splineEditActive);
    EXPECT_GE(w.axes().splineFirstSample, 0);
    EXPECT_LE(w.axes().splineLastSample, 98);
    EXPECT_TRUE(std::isfinite(w.axes().splineControlPoint1.y()));
    EXPECT_TRUE(std::isfinite(w.axes().splineControlPoint2.y()));
    w.view->OnSplineAccept();
    EXPECT_FALSE(w.view->splineEditActive);
  }
  EXPECT_EQ(w.window->editUndoStack->count(), 2);
  EXPECT_TRUE(w.trace().Data.is_finite());
}

TEST(GraphicsSpline, Screenshot) {
  SplineWindow w;
  w.window->resize(1400, 900);
  QApplication::processEvents();
  w.view->layoutAxes();
  w.view->setAxesRects();
  w.view->updateVisibleRange(true);
  w.splineSamples(40, 60);
  // The second handle pulled up; the curves step re-places the handle where the drag left it.
  w.axes().moveSplineControlPoint(w.axes().splineControlItem2, 0.0, -800.0);
  w.axes().refreshCurves();
  w.view->splineRejectItem->hovered = true;
  w.view->splineRejectItem->showState(QString());
  ASSERT_TRUE(vornaTest::waitUntilShownAndIdle(*w.window));
  const QImage picture = w.window->graphicsViewContainer->grab().toImage();
  const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  picture.save(dir + QStringLiteral("/graphicsspline-%1.png").arg(QGuiApplication::platformName()));
  ASSERT_FALSE(picture.isNull());
  int red = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      red += (picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_GT(red, 10) << "no handle lines";
}

} // namespace

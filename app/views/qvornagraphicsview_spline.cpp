// Spline editing in the graphics view: a rubber band over an EDA signal becomes a stretch of whole
// samples drawn as a cubic with two handles; Accept writes the curve into the stretch as one
// entry of the edit history, Reject (or cancelling the sampling) leaves the data alone.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/qvornaprogressdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsselectionspan.h"
#include "views/qvornagraphicssplinecurve.h"
#include "views/qvornagraphicssplineitems.h"
#include "views/qvornagraphicsundocommand.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QDateTime>
#include <QtGui/QPixmap>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QRubberBand>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaMainWindow {

namespace {

void splineFailure(QWidget* parent) {
  QVornaUi::showMessage(
      parent, QMessageBox::Critical, QVornaGraphicsView::tr("Spline editing"),
      QVornaGraphicsView::tr(
          "The x-values of the spline are not monotonically increasing -\nediting cannot be "
          "applied!"),
      QVornaGraphicsView::tr("Make sure you have no loops in the spline."), QMessageBox::Ok,
      QMessageBox::Ok);
}

} // namespace

void QVornaGraphicsView::setSplineControlsEnabled(bool enabled) {
  QVornaMain* main = links.mainWindow;
  if (main && main->editToolBar)
    main->editToolBar->setEnabled(enabled);
  // Navigation blocked by the analysis stays blocked after the edit.
  if (timeToolBar)
    timeToolBar->setEnabled(enabled && !navigationBlocked);
  if (timeScrollBar)
    timeScrollBar->setEnabled(enabled && !navigationBlocked);
}

void QVornaGraphicsView::OnSpline() {
  QVornaDoc* doc = links.doc;
  QVornaMain* main = links.mainWindow;
  if (!doc || !main || doc->dataSets.isEmpty() || !doc->dataSets.front() || !doc->graphicsScales ||
      main->currentAnalysisType() != QVorna::EDA)
    return;
  const auto& traces = doc->dataSets.front()->dataTraces;
  if (currentSignalIndex < 0 || size_t(currentSignalIndex) >= traces.size() ||
      size_t(currentSignalIndex) >= axesList.size())
    return;
  const vornaData::vornaDataTrace* trace = traces[size_t(currentSignalIndex)];
  QVornaPlot::QVornaGraphicsAxes* axes = axesList[size_t(currentSignalIndex)];
  if (!trace || !trace->Editable || !(trace->SampleRate > 0.0) || !axes || !axes->settings)
    return;
  const int count = int(trace->Data.n_elem);
  // The curve ends on the sample after the stretch, and the stretch needs two samples.
  if (count < 3)
    return;
  const QVornaPlot::QVornaGraphicsAxesSettings& s = *axes->settings;
  const QVornaPlot::QVornaGraphicsScales& scales = *doc->graphicsScales;

  const QRect band = main->rubberBand ? main->rubberBand->geometry() : QRect();
  selectionViewRect = selectionMapRect = band;
  const QPointF a = mapToScene(selectionMapRect.topLeft());
  const QPointF b = mapToScene(QPoint(selectionMapRect.x() + selectionMapRect.width() - 1,
                                      selectionMapRect.y() + selectionMapRect.height() - 1));
  const SelectionSpan span =
      selectionSpan(QRectF(a, b), s, scales, *trace, SelectionClip::Intersect);
  if (!span.valid || !span.sampled || span.empty())
    return;

  const double r = trace->SampleRate;
  // Kept inside the signal: the curve's end point is the sample after the stretch.
  const int first = std::clamp(span.first, 0, count - 2);
  const int last = std::clamp(span.last, first, count - 2);
  selectionDataRect =
      QRectF(first / r, span.vTop, (last + 1) / r - first / r, span.vTop - span.vBottom);

  const SplineControlPoints c = splineControlPoints(trace->Data, r, first, last, s.yMin, s.yMax);
  axes->splineEditing = true;
  axes->splineFirstSample = first;
  axes->splineLastSample = last;
  axes->splineControlPoint1 = c.first;
  axes->splineControlPoint2 = c.second;
  axes->splineDragOffset1 = QPointF(0.0, 0.0);
  axes->splineDragOffset2 = QPointF(0.0, 0.0);
  axes->refreshCurves();
  splineEditActive = true;
  controlPointPressed = false;
  setSplineControlsEnabled(false);
  for (QVornaPlot::QVornaGraphicsSplineAcceptItem* button : {splineAcceptItem, splineRejectItem}) {
    button->view = this;
    button->hovered = false;
    button->showState(QStringLiteral("gray"));
    button->setZValue(60);
    button->setEnabled(true);
  }
  placeSplineOverlay();
  if (QRubberBand* rubber = main->rubberBand.data())
    rubber->hide();
  rubberBandActive = false;
}

void QVornaGraphicsView::placeSplineOverlay() {
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales || currentSignalIndex < 0 ||
      size_t(currentSignalIndex) >= axesList.size() || !axesList[size_t(currentSignalIndex)])
    return;
  const QVornaPlot::QVornaGraphicsAxesSettings& s = *axesList[size_t(currentSignalIndex)]->settings;
  const QVornaPlot::QVornaGraphicsScales& scales = *doc->graphicsScales;
  if (!(scales.timePerUnit > 0.0) || s.amplitudePerUnit == 0.0)
    return;
  const double x = (selectionDataRect.x() - scales.tMin) / scales.timePerUnit + s.plotRect.left();
  const double w = selectionDataRect.width() / scales.timePerUnit;
  const double y = s.plotRect.top() + (s.yMax - selectionDataRect.y()) / s.amplitudePerUnit;
  const double h = selectionDataRect.height() / s.amplitudePerUnit;
  selectionSceneRect = QRectF(x, y, w, h);
  QPainterPath outline;
  outline.addRect(selectionSceneRect);
  selectionOutlineItem->setPath(outline);
  selectionOutlineItem->show();
  const double stripe = std::min(w, sceneRight - x);
  QPainterPath shade;
  shade.addRect(QRectF(sceneLeft, sceneTop, sceneWidth, sceneHeight));
  shade.addRect(QRectF(x, sceneTop, stripe, sceneBottom - sceneTop));
  shadeItem->setPath(shade);
  shadeItem->setBrush(shadeBrush);
  shadeItem->setPen(Qt::NoPen);
  shadeItem->show();
  const double ratio = double(std::max(1, width())) / double(std::max(1, height()));
  const double right = x + stripe;
  const double bottom = y + h;
  int place = 2;
  for (QVornaPlot::QVornaGraphicsSplineAcceptItem* button : {splineRejectItem, splineAcceptItem}) {
    button->resetTransform();
    button->setTransform(QTransform::fromScale(itemPixmapScale, ratio * itemPixmapScale));
    button->setPos(right - place * itemPixmapScale * button->pixmap().width(), bottom);
    button->show();
    --place;
  }
}

void QVornaGraphicsView::OnSplineCancel() {
  splineEditActive = false;
  controlPointPressed = false;
  shadeItem->hide();
  selectionOutlineItem->hide();
  for (QVornaPlot::QVornaGraphicsSplineAcceptItem* button : {splineAcceptItem, splineRejectItem}) {
    button->hide();
    button->setEnabled(true);
  }
  setSplineControlsEnabled(true);
  for (QVornaPlot::QVornaGraphicsAxes* axes : axesList)
    if (axes && axes->splineEditing) {
      axes->splineEditing = false;
      axes->refreshCurves();
    }
}

void QVornaGraphicsView::OnSplineAccept() {
  QVornaDoc* doc = links.doc;
  QVornaMain* main = links.mainWindow;
  if (!splineEditActive || !doc || doc->dataSets.isEmpty() || !doc->dataSets.front() ||
      !doc->graphicsScales || currentSignalIndex < 0 ||
      size_t(currentSignalIndex) >= axesList.size())
    return;
  QVornaPlot::QVornaGraphicsAxes* axes = axesList[size_t(currentSignalIndex)];
  const auto& traces = doc->dataSets.front()->dataTraces;
  vornaData::vornaDataTrace* trace =
      size_t(currentSignalIndex) < traces.size() ? traces[size_t(currentSignalIndex)] : nullptr;
  if (!axes || !trace)
    return;
  const int first = axes->splineFirstSample;
  const int last = axes->splineLastSample;
  QVornaDialogs::QVornaProgressDialog* progress = main ? main->progressDialog.data() : nullptr;
  // A stretch of one sample has no curve to sample: refused like a loop.
  if (last <= first || first < 0 || arma::uword(last) + 1 >= trace->Data.n_elem) {
    if (progress)
      progress->hide();
    splineFailure(this);
    return;
  }
  const QVornaPlot::QVornaGraphicsAxesSettings& s = *axes->settings;
  SplineSceneMap map;
  map.left = s.plotRect.left();
  map.secondsPerUnit = doc->graphicsScales->timePerUnit;
  map.start = doc->graphicsScales->tMin;
  map.bottom = s.plotRect.bottom();
  map.ampMin = s.yMin;
  map.amplitudePerUnit = s.amplitudePerUnit;
  // The curve as the handles left it, in scene units.
  const QPointF p0 = axes->splineStartPoint;
  const QPointF c1 = axes->splineControlScene1;
  const QPointF c2 = axes->splineControlScene2;
  const QPointF p3 = axes->splineEndPoint;
  if (!splineRunsForward(p0, c1, c2, p3, std::max(1000, 4 * (last - first + 1)))) {
    if (progress)
      progress->hide();
    splineFailure(this);
    return;
  }
  splineAcceptItem->setEnabled(false);
  splineRejectItem->setEnabled(false);
  if (progress)
    progress->startProgress(tr("sampling spline ..."), 0, last - first, 0, true);
  std::vector<double> values;
  const SplineSampling result =
      sampleSpline(p0, c1, c2, p3, map, trace->SampleRate, first, last, values,
                   [progress](int k) { return !progress || progress->setProgressValue(k); });
  if (result == SplineSampling::Cancelled) {
    if (progress)
      progress->hide();
    OnSplineCancel();
    return;
  }
  if (result == SplineSampling::Loop) {
    if (progress)
      progress->hide();
    splineFailure(this);
    splineAcceptItem->setEnabled(true);
    splineRejectItem->setEnabled(true);
    return;
  }
  if (progress)
    progress->finishProgress();

  // The stretch runs from the first sample through the last one: the curve spans both, and a
  // last sample left at its old value would stand as a step beside the curve.
  std::vector<int32_t> indices;
  for (int i = first; i <= last; ++i)
    indices.push_back(i);
  const arma::uvec at = arma::conv_to<arma::uvec>::from(indices);
  const arma::vec before = trace->Data.elem(at);
  const arma::vec after(values);
  auto* parent = new QUndoCommand(tr("draw spline"));
  auto* child = new QVornaDockWidgets::QVornaUndoCommand(parent);
  child->setText(tr("draw spline"));
  child->setEditData(doc, this, main, currentSignalIndex, 0, QVornaDockWidgets::Spline,
                     QVornaDockWidgets::Values, kNaN, kNaN, 0, kNaN, kNaN, 0, after, arma::vec(),
                     indices, before, arma::vec(), indices, false, kNaN, kNaN, kNaN, kNaN,
                     QDateTime::currentDateTime());
  OnSplineCancel(); // ends the edit: overlay, buttons, toolbars, the axes' spline state
  pushEditCommand(parent);
  update();
  axes->refreshCurves();
}

} // namespace QVornaMainWindow

// A criterion label of the artefact editing dialog: its data, its picture and the figure of a
// double-click.
#include "widgets/qvornaeditaempentab.h"

#include "dialogs/qvornaeditaemdialog.h"
#include "document/qvornadoc.h"
#include "document/sensorlabels.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornaaxes.h"
#include "plot/qvornafigure.h"
#include "widgets/qvornaeditaemcurve.h"

#include "matrix/comparisons.h"
#include "matrix/find.h"
#include "matrix/reshaping.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>
#include <exception>
#include <utility>

namespace QVornaWidgets {

namespace {

Q_LOGGING_CATEGORY(editAemPenTabLog, "vorna")

QString editAemPenTabTitle(int criterion) {
  switch (criterion) {
  case 0:
    return QCoreApplication::translate(
        "QVornaWidgets::QVornaEditAEMPenTab",
        "Spline weighted deviation from \"Max.Abs.Amp.\"-thresholds of all other channels");
  case 1:
    return QCoreApplication::translate(
        "QVornaWidgets::QVornaEditAEMPenTab",
        "Spline weighted deviation from \"Max.Std.\"-thresholds of all other channels");
  case 2:
    return QCoreApplication::translate(
        "QVornaWidgets::QVornaEditAEMPenTab",
        "Spline weighted deviation from \"Min.Std.\"-thresholds of all other channels");
  case 3:
    return QCoreApplication::translate(
        "QVornaWidgets::QVornaEditAEMPenTab",
        "Spline weighted deviation from \"Gradient.\"-thresholds of all other channels");
  case 4:
    return QCoreApplication::translate(
        "QVornaWidgets::QVornaEditAEMPenTab",
        "Spline weighted deviation from \"Flat.\"-thresholds of all other channels");
  default:
    return QString();
  }
}

} // namespace

// The form's layout gives the label its parent; a label placed outside a layout keeps the one
// it was made with rather than becoming a window of its own.
QVornaEditAEMPenTab::QVornaEditAEMPenTab(QWidget* parent) : QLabel(parent) {}

void QVornaEditAEMPenTab::setData(Vector_d newValues, double newMinimum, double newMaximum,
                                  double newReference, double newThreshold, int newCount,
                                  std::vector<int> newChannels) {
  values = std::move(newValues);
  channels = std::move(newChannels);
  minimum = newMinimum;
  maximum = newMaximum;
  reference = newReference;
  thresholdValue = newThreshold;
  count = newCount;
  valid = true;
  curve.invalidate();
}

void QVornaEditAEMPenTab::setValues(Vector_d newValues, std::vector<int> newChannels) {
  values = std::move(newValues);
  channels = std::move(newChannels);
  curve.invalidate();
}

void QVornaEditAEMPenTab::setThreshold(double newThreshold) {
  thresholdValue = newThreshold;
  update();
}

void QVornaEditAEMPenTab::clear() { valid = false; }

int QVornaEditAEMPenTab::channelAt(int i) const {
  return i >= 0 && size_t(i) < channels.size() ? channels[size_t(i)] : i;
}

void QVornaEditAEMPenTab::paintEvent(QPaintEvent*) {
  if (!valid)
    return;
  QPainter painter(this);
  painter.setWindow(rect());
  painter.fillRect(rect(), Qt::white);
  const double ratio = editAemDevicePixels(painter);
  const int w = width();
  const int h = height();
  // The dialog keeps count equal to the number of values; more points than values are never
  // drawn.
  const int n = std::min(count, int(values.n_elem));
  const double s = (maximum - minimum) / w; // value units per pixel
  // A zero range or no values leaves the scales undefined: the white background only.
  if (n <= 0 || h <= 0 || !std::isfinite(s) || s == 0.0)
    return;
  const double g = double(n) / h; // rows per pixel
  const double y0 = 0.5 * g;
  painter.setBrush(Qt::NoBrush);
  const auto drawVertical = [&](double value, const QPen& pen) {
    const double x = editAemLineInside((value - minimum) / s, w, ratio);
    if (!std::isfinite(x))
      return;
    painter.setPen(pen);
    painter.drawLine(QPointF(x, n / g + y0), QPointF(x, y0));
  };
  if (criterion >= 0 && criterion <= 4) {
    drawVertical(reference, editAemCosmeticPen(Qt::gray, Qt::DashLine));
    drawVertical(thresholdValue, editAemCosmeticPen(Qt::red, Qt::DashLine));
  }
  painter.drawImage(QPointF(0.0, 0.0), curve.picture(size(), ratio, [&] {
    return editAemCurvePicture(
        editAemCurveRuns(
            n, [&](int i) { return QPointF((values[arma::uword(i)] - minimum) / s, i / g + y0); },
            false, ratio),
        size(), ratio, false);
  }));
}

void QVornaEditAEMPenTab::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  const int n = int(values.n_elem);
  // Zero points make no figure.
  if (n == 0 || !mainWindow)
    return;
  std::vector<int> marked;
  Vector_d sensors(static_cast<arma::uword>(n));
  Vector_d lineEnds;
  try {
    // The toolkit's mask operators, not armadillo's templates.
    using ::operator>;
    using ::operator==;
    using ::operator||;
    marked = vornaMatrix::find((values > thresholdValue) || (values == 0.0), -1, true);
    for (int i = 0; i < n; ++i)
      sensors[arma::uword(i)] = i + 1;
    lineEnds = vornaMatrix::horzcat_d(1.0, double(n + 1));
  } catch (const char* text) {
    qCWarning(editAemPenTabLog) << "channel threshold figure:" << text;
    return;
  } catch (const std::exception& e) {
    qCWarning(editAemPenTabLog) << "channel threshold figure:" << e.what();
    return;
  }
  QVornaPlot::QVornaFigure* figure = mainWindow->newFigure();
  QVornaPlot::QVornaAxes* axes = figure->addAxes();
  axes->plot(sensors, values, Qt::blue, Qt::SolidLine, 0, true, 0, 5, Qt::blue, false, QString());
  axes->plot(lineEnds, vornaMatrix::horzcat_d(thresholdValue, thresholdValue), Qt::red,
             Qt::DashLine, 0, false, 0, 5, Qt::black, false, QString());
  axes->plot(lineEnds, vornaMatrix::horzcat_d(reference, reference), Qt::green, Qt::DotLine, 0,
             false, 0, 5, Qt::black, false, QString());
  // After a sort the values stand in display order: each is named after its own channel.
  const QVornaMainWindow::QVornaDoc* document = dialog ? dialog->links.doc.data() : nullptr;
  for (const int i : marked)
    axes->text(i + 1, values[arma::uword(i)],
               QVornaMainWindow::sensorLabel(document, channelAt(i)));
  axes->setXLabel(tr("Sensor #"));
  axes->setTitle(editAemPenTabTitle(criterion));
  figure->setWindowTitle(tr("VORNA (Qt version) - Channel threshold"));
  figure->show();
}

} // namespace QVornaWidgets

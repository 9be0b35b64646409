// The artefact editing dialog's two label kinds, painted offscreen as a threshold slider step
// repaints them: a criterion label of 257 channel values (180 x 260 px) and the approximation
// label of 5,000 trials (360 x 260 px). Each figure is the median of many paints into an image
// after one warm-up paint (the curve is then cached, as it is while the slider moves), and once
// more with the curve rebuilt at every paint (new values). For scale: the full polyline through
// every point with the same pen, drawn directly.

#include "benchguiapp.h"
#include "widgets/qvornaeditaemapproxtab.h"
#include "widgets/qvornaeditaemcurve.h"
#include "widgets/qvornaeditaempentab.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kRuns = 201;

double medianMs(const std::function<void(int)>& work) {
  std::vector<double> times;
  work(0); // warm-up
  for (int run = 1; run <= kRuns; ++run) {
    QElapsedTimer clock;
    clock.start();
    work(run);
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void paintInto(QWidget& label, QImage& image) {
  image.fill(Qt::cyan);
  label.render(&image, {}, {}, QWidget::DrawChildren);
}

double fullPolylineMs(QImage& image, const QPolygonF& points) {
  return medianMs([&](int) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QVornaWidgets::editAemCosmeticPen(Qt::black, Qt::SolidLine));
    painter.drawPolyline(points);
  });
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  std::mt19937 random(5);
  std::normal_distribution<double> amplitude(40.0, 8.0);
  std::gamma_distribution<double> error(4.0, 0.05);

  const int channels = 257;
  Vector_d values(channels);
  for (double& v : values)
    v = amplitude(random);
  Vector_d reversed = arma::flipud(values);
  QVornaWidgets::QVornaEditAEMPenTab pen;
  pen.criterion = 0;
  pen.resize(180, 260);
  pen.setData(values, 0.0, 100.0, 40.0, 56.0, channels);
  QImage penImage(pen.size(), QImage::Format_ARGB32_Premultiplied);
  const double penStep = medianMs([&](int run) {
    pen.setThreshold(50.0 + 0.01 * run);
    paintInto(pen, penImage);
  });
  const double penNew = medianMs([&](int run) {
    pen.setValues(run % 2 ? reversed : values);
    paintInto(pen, penImage);
  });
  QPolygonF penPoints;
  const double g = double(channels) / 260;
  for (int i = 0; i < channels; ++i)
    penPoints << QPointF(values[arma::uword(i)] / (100.0 / 180), i / g + 0.5 * g);
  const double penFull = fullPolylineMs(penImage, penPoints);

  const int trials = 5000;
  Vector_d errors(trials);
  for (double& e : errors)
    e = error(random);
  Vector_d reversedErrors = arma::flipud(errors);
  const double sd = arma::stddev(errors);
  QVornaWidgets::QVornaEditAEMApproxTab approx;
  approx.resize(360, 260);
  approx.setData(errors, errors.min() - sd, errors.max() + sd, arma::median(errors),
                 arma::median(errors) + 3 * sd, trials);
  QImage approxImage(approx.size(), QImage::Format_ARGB32_Premultiplied);
  const double approxStep = medianMs([&](int run) {
    approx.setThreshold(arma::median(errors) + 0.001 * run);
    paintInto(approx, approxImage);
  });
  const double approxNew = medianMs([&](int run) {
    approx.setValues(run % 2 ? reversedErrors : errors);
    paintInto(approx, approxImage);
  });
  QPolygonF approxPoints;
  const double s = (errors.max() - errors.min() + 2 * sd) / 260;
  for (int i = 0; i < trials; ++i)
    approxPoints << QPointF(i / (double(trials) / 360),
                            260 - (errors[arma::uword(i)] - errors.min() + sd) / s);
  const double approxFull = fullPolylineMs(approxImage, approxPoints);

  std::printf("aemwidgets: offscreen, median of %d paints\n", kRuns);
  std::printf("  pen label, 257 values, threshold step: %.4f ms (target < 1 ms)\n", penStep);
  std::printf("  pen label, 257 values, new values: %.4f ms\n", penNew);
  std::printf("  pen label, full polyline for scale: %.4f ms\n", penFull);
  std::printf("  approximation label, 5000 trials, threshold step: %.4f ms (target < 1 ms)\n",
              approxStep);
  std::printf("  approximation label, 5000 trials, new values: %.4f ms\n", approxNew);
  std::printf("  approximation label, full polyline for scale: %.4f ms\n", approxFull);
  return 0;
}

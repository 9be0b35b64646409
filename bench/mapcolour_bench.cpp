// Recolouring the head after an interval change, without GL: the value and cut alphas of a
// 64-sensor-like dipolar map on the 32000-triangle head, the attribute block and the contour
// lines at 20 bands (target with the upload: 16 ms) and at 249 bands (reported), the lines alone,
// what a new view costs the contour draw (the segments it may see and their chords; reported),
// and the legend lists (target 1 ms).
#include "plot/qvornacolormaps.h"
#include "system/allocationpolicy.h"
#include "viewer3d/contourvisibility.h"
#include "viewer3d/headmodel.h"
#include "viewer3d/mapcolouring.h"
#include "viewer3d/maplegend.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QMatrix4x4>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace QVorna3dHelpers;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename F> double medianMs(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer clock;
    clock.start();
    f();
    times.push_back(clock.nsecsElapsed() / 1e6);
  }
  return median(times);
}

} // namespace

int main() {
  vornaSys::useRecordingAllocationPolicy();
  const HeadModelTables model = generateHeadModel(GeneratedModel::Head);
  arma::mat map(kHeadVertices, 4);
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < kHeadVertices; ++i) {
      const Float3& p = model.HeadVertices[size_t(i)];
      const double r = std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
      map(size_t(i), size_t(c)) = r > 0 ? 2.0 * (0.8 * p[0] + 0.6 * p[1] * (c + 1) / 4.0) / r : 0;
    }
  std::vector<double> value, cut, sensor(kHeadVertices, 1.0);
  for (int bands : {20, 249}) {
    ColourSettings s;
    s.nColors = bands;
    s.ampLow = -2.0f;
    s.ampHigh = 2.0f;
    int column = 0;
    size_t lines = 0;
    const double ms = medianMs(15, [&] {
      column = (column + 1) % 4;
      computeHeadAlphas(map, column, s, model.HeadVertices, model.HeadFaces, {}, value, cut);
      const std::vector<float> block = headColourBlock(&map, column, value, cut, sensor);
      std::vector<float> values(kHeadVertices), weights(kHeadVertices);
      for (int i = 0; i < kHeadVertices; ++i) {
        values[size_t(i)] = block[size_t(i) * 4];
        weights[size_t(i)] = combinedAlpha(value[size_t(i)], cut[size_t(i)], 1.0);
      }
      lines = contourVertices(model.HeadVertices, model.HeadFaces, values, kHeadVertices, weights,
                              contourLevels(s), 0.0f)
                  .size() /
              7;
    });
    std::printf("recolour at %d bands (alphas, block, contour lines): %.2f ms, %zu line vertices\n",
                bands, ms, lines);
    std::vector<float> values(kHeadVertices), weights(kHeadVertices, 1.0f);
    for (int i = 0; i < kHeadVertices; ++i)
      values[size_t(i)] = float(map(size_t(i), 0));
    const std::vector<float> levels = contourLevels(s);
    const double contourMs = medianMs(15, [&] {
      lines = contourVertices(model.HeadVertices, model.HeadFaces, values, kHeadVertices, weights,
                              levels, 0.0f)
                  .size() /
              7;
    });
    std::printf("  contour lines alone (column 0, nothing covered): %.2f ms\n", contourMs);
    // What the draw redoes when the view changes: the segments an eye may see, and the chords.
    const ContourGeometry g = contourGeometry(model.HeadVertices, model.HeadFaces, values,
                                              kHeadVertices, weights, levels, 0.0f);
    QMatrix4x4 mvp;
    mvp.perspective(45.0f, 800.0f / 600.0f, 0.1f, 1000.0f);
    mvp.lookAt({0.25f, -0.2f, 0.2f}, {0, 0, 0}, {0, 0, 1});
    ContourScreen screen;
    std::copy(mvp.constData(), mvp.constData() + 16, screen.mvp.begin());
    screen.width = 800.0f;
    screen.height = 600.0f;
    std::vector<float> visible, chords;
    size_t drawn = 0;
    const double viewMs = medianMs(15, [&] {
      copyVisibleContourSegments(g, {0.25f, -0.2f, 0.2f}, visible);
      drawn = mergeShortContourSegments(visible, screen, chords);
    });
    const double cullMs = medianMs(15, [&] {
      copyVisibleContourSegments(g, {0.25f, -0.2f, 0.2f}, visible);
    });
    std::printf("  a new view (segments it may see, chords): %.2f ms (%.2f ms the first), %zu of "
                "%zu vertices drawn\n",
                viewMs, cullMs, drawn, g.vertices.size() / 7);
  }
  const auto lookup = [](int index) {
    const auto c = QVornaPlot::colormapEntry(index / 1000, index % 1000);
    return std::array<float, 3>{c[0], c[1], c[2]};
  };
  for (int mode : {0, 2}) {
    LegendSettings s;
    s.width = 800;
    s.height = 600;
    s.colorMode = mode;
    s.renderType = mode == 0 ? 1 : 0; // 1000 smooth bands, or 1200 statistics bands
    s.ampMin = -2.0f;
    s.ampMax = 2.0f;
    const double ms = medianMs(50, [&] { computeLegend(s, lookup); });
    std::printf("legend lists, colour mode %d: %.3f ms\n", mode, ms);
  }
  return 0;
}

// The sensor-groups dock's generation: every sensor of the loaded data put into compact groups of
// neighbours, by sensors per group, by group count or by spherical distance.
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornachannelgrouper_maths.h"

#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "system/random15.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QVornaDockWidgets {

namespace sensorGroups {

namespace {
// The viewer puts the sensors on a sphere of this radius (metres).
constexpr double kHeadRadius = 0.092;

struct Point {
  double x, y, z;
};

// Per-axis sums of squared deviations over m - 1; NaN for one member, as the division gives.
float spreadOf(const std::vector<Point>& p, const std::vector<int>& members) {
  float mx = 0.0F;
  float my = 0.0F;
  float mz = 0.0F;
  for (const int m : members) {
    mx += p[size_t(m)].x;
    my += p[size_t(m)].y;
    mz += p[size_t(m)].z;
  }
  const float count = static_cast<float>(members.size());
  mx /= count;
  my /= count;
  mz /= count;
  float sx = 0.0F;
  float sy = 0.0F;
  float sz = 0.0F;
  for (const int m : members) {
    sx += std::pow(p[size_t(m)].x - double(mx), 2.0);
    sy += std::pow(p[size_t(m)].y - double(my), 2.0);
    sz += std::pow(p[size_t(m)].z - double(mz), 2.0);
  }
  const float divisor = count - 1.0F;
  return sx / divisor + sy / divisor + sz / divisor;
}

std::vector<Point> pointsOf(const arma::mat& positions) {
  std::vector<Point> p(positions.n_rows);
  for (arma::uword r = 0; r < positions.n_rows; ++r)
    p[r] = {positions(r, 0), positions(r, 1), positions(r, 2)};
  return p;
}

// Sums of one group's coordinates and squared norms, in double precision: a trade's effect on
// the spreads follows from them in a few operations.
struct Moments {
  double x = 0.0, y = 0.0, z = 0.0, squares = 0.0;
};

Moments momentsOf(const std::vector<Point>& p, const std::vector<int>& members) {
  Moments m;
  for (const int i : members) {
    const Point& q = p[size_t(i)];
    m.x += q.x;
    m.y += q.y;
    m.z += q.z;
    m.squares += q.x * q.x + q.y * q.y + q.z * q.z;
  }
  return m;
}

// The spread of a group whose member `out` is replaced by `in`, from its moments.
double tradedSpread(const Moments& m, double count, const Point& out, const Point& in) {
  const double x = m.x - out.x + in.x;
  const double y = m.y - out.y + in.y;
  const double z = m.z - out.z + in.z;
  const double squares = m.squares - (out.x * out.x + out.y * out.y + out.z * out.z) +
                         (in.x * in.x + in.y * in.y + in.z * in.z);
  return (squares - (x * x + y * y + z * z) / count) / (count - 1.0);
}

// First-improvement exchange: the first pair of sensors in different groups whose trade makes
// the two groups together more compact trades, and the scan starts again. Only the two changed
// groups are evaluated, in place; groups of one never trade. A trial that the exact moments show
// to be clearly worse (by far more than single-precision rounding) skips the single-precision
// spreads that decide; the decisions, and so the groups, stay the same.
long exchange(const std::vector<Point>& p, std::vector<std::vector<int>>& groups) {
  constexpr double kMargin = 1e-3; // relative; single-precision spreads err by about 1e-6
  long trades = 0;
  std::vector<float> spread(groups.size());
  std::vector<Moments> moments(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    spread[g] = groups[g].size() > 1 ? spreadOf(p, groups[g]) : 0.0F;
    moments[g] = momentsOf(p, groups[g]);
  }
  bool traded = true;
  while (traded) {
    traded = false;
    for (size_t a = 0; a < groups.size() && !traded; ++a) {
      if (groups[a].size() < 2)
        continue;
      const double countA = double(groups[a].size());
      for (size_t i = 0; i < groups[a].size() && !traded; ++i)
        for (size_t b = a + 1; b < groups.size() && !traded; ++b) {
          if (groups[b].size() < 2)
            continue;
          const double countB = double(groups[b].size());
          const float before = spread[a] + spread[b];
          const double limit = double(before) * (1.0 + kMargin);
          const Point& pi = p[size_t(groups[a][i])];
          for (size_t j = 0; j < groups[b].size(); ++j) {
            const Point& pj = p[size_t(groups[b][j])];
            if (tradedSpread(moments[a], countA, pi, pj) +
                    tradedSpread(moments[b], countB, pj, pi) >
                limit)
              continue;
            std::swap(groups[a][i], groups[b][j]);
            const float sa = spreadOf(p, groups[a]);
            const float sb = spreadOf(p, groups[b]);
            if (before > sa + sb) {
              spread[a] = sa;
              spread[b] = sb;
              moments[a] = momentsOf(p, groups[a]);
              moments[b] = momentsOf(p, groups[b]);
              ++trades;
              traded = true;
              break;
            }
            std::swap(groups[a][i], groups[b][j]);
          }
        }
    }
  }
  return trades;
}
} // namespace

float groupSpread(const arma::mat& positions, const std::vector<int>& members) {
  return spreadOf(pointsOf(positions), members);
}

long exchangeMembers(const arma::mat& positions, std::vector<std::vector<int>>& groups) {
  return positions.n_cols < 3 ? 0 : exchange(pointsOf(positions), groups);
}

GeneratedGroups generateGroups(const arma::mat& positions, int n, int mode, int sensorsPerGroup,
                               int groupCount, float distanceDegrees, int random,
                               bool exchangePhase) {
  GeneratedGroups result;
  if (n <= 0 || positions.n_rows < arma::uword(n) || positions.n_cols < 3)
    return result;
  const std::vector<Point> p = pointsOf(positions);
  int rows = sensorsPerGroup;
  if (mode == ByGroupCount)
    rows = groupCount > 0 ? n / groupCount + (n % groupCount ? 1 : 0) : n;

  std::vector<int> remaining(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    remaining[size_t(i)] = i;
  // r / 32767 reaches 1 for r = 32767, one past the last sensor: the last one starts then.
  const int start = std::min(n - 1, static_cast<int>(n * (random / 32767.0)));
  result.groups.push_back(std::vector<int>{remaining[size_t(start)]});
  remaining.erase(remaining.begin() + start);
  result.largest = 1;

  while (!remaining.empty()) {
    const std::vector<int>& current = result.groups.back();
    float cx = 0.0F;
    float cy = 0.0F;
    float cz = 0.0F;
    for (const int m : current) {
      cx += p[size_t(m)].x;
      cy += p[size_t(m)].y;
      cz += p[size_t(m)].z;
    }
    const float count = static_cast<float>(current.size());
    cx /= count;
    cy /= count;
    cz /= count;
    float best = 360.0F;
    size_t nearest = remaining.size();
    for (size_t k = 0; k < remaining.size(); ++k) {
      const Point& q = p[size_t(remaining[k])];
      const float dx = static_cast<float>(q.x - cx);
      const float dy = static_cast<float>(q.y - cy);
      const float dz = static_cast<float>(q.z - cz);
      const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (d < best) {
        best = d;
        nearest = k;
      }
    }
    bool joins = false;
    if (nearest == remaining.size()) {
      // No distance below the bound (positions off the sphere or NaN): the first remaining
      // sensor opens a group.
      nearest = 0;
    } else if (mode == BySphericalDistance) {
      const double angle =
          2.0 * std::asin(double(best) * 0.5 / kHeadRadius) * 180.0 / std::numbers::pi;
      joins = distanceDegrees > angle; // NaN beyond the diameter: a new group
    } else {
      joins = int(current.size()) < rows;
    }
    const int sensor = remaining[nearest];
    if (joins)
      result.groups.back().push_back(sensor);
    else
      result.groups.push_back(std::vector<int>{sensor});
    result.largest = std::max(result.largest, int(result.groups.back().size()));
    remaining.erase(remaining.begin() + std::ptrdiff_t(nearest));
  }
  if (exchangePhase)
    result.trades = exchange(p, result.groups);
  return result;
}

} // namespace sensorGroups

void QVornaChannelGrouper::OnCreateGroupFile() {
  const int rows = ui.NRowsSpin->value();
  const float distance = static_cast<float>(ui.sphericalDistanceSpin->value());
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  if (!doc || doc->dataSets.isEmpty() || !doc->dataSets.first() ||
      doc->dataSets.first()->channelCount <= 0) {
    qCWarning(logCategory()) << "sensor groups: no data set loaded, no groups generated";
    return;
  }
  const int n = doc->dataSets.first()->channelCount;
  const arma::mat positions = links.glViewer ? links.glViewer->m_sensorPositions : arma::mat();
  if (positions.n_rows < arma::uword(n) || positions.n_cols < 3) {
    qCWarning(logCategory()) << "sensor groups:" << n << "channels but" << positions.n_rows << "x"
                             << positions.n_cols << "sensor positions, no groups generated";
    return;
  }
  const sensorGroups::GeneratedGroups generated =
      sensorGroups::generateGroups(positions, n, groupGenerationMode, rows, ui.NGroupsSpin->value(),
                                   distance, vornaSys::random15());
  qCDebug(logCategory()) << "sensor groups:" << generated.groups.size() << "groups,"
                         << generated.trades << "trades";
  groupSensorTexts.clear();
  groupSensorCounts.clear();
  for (const std::vector<int>& group : generated.groups) {
    QStringList texts;
    for (const int s : group)
      texts << QString::number(s + 1);
    groupSensorTexts << texts;
    groupSensorCounts << int(group.size());
  }
  fillTableFromGroups(int(generated.groups.size()), generated.largest);

  QVornaMainWindow::QVornaMain* main = links.mainWindow;
  const QString sensors = QStringLiteral("ShowSensors");
  const QString groups2d = QStringLiteral("2dChannelGroups");
  const bool showSensors = main && main->isActionChecked(sensors);
  const bool showGroups = main && main->isActionChecked(groups2d);
  if (main) {
    main->setActionCheck(sensors, false, false);
    main->setActionCheck(groups2d, false, false);
  }
  updateGroupColors();
  if (links.eegView)
    links.eegView->updateAxesGroupAffiliation();
  if (main) {
    main->setActionCheck(sensors, showSensors, false);
    main->setActionCheck(groups2d, showGroups, false);
  }
  repaintViews();
}

void QVornaChannelGrouper::OnSetSphericalDistance() {
  // The next two sensors picked in the EEG view give the distance.
  if (links.eegView)
    links.eegView->startDistanceMeasure();
}

void QVornaChannelGrouper::OnSphericalDistanceSpin(double) { groupGenerationMode = 2; }

} // namespace QVornaDockWidgets

#pragma once
// The sensor-groups dock's arithmetic on plain matrices: a cluster grown from a clicked sensor,
// a partition of all sensors into compact groups, and a group mirrored across a head plane.
// Sensors are zero-based indices (rows of the position matrices) throughout.

#include <armadillo>

#include <vector>

namespace QVornaDockWidgets::sensorGroups {

// The cluster options of the dock's form, as codes.
struct ClusterSettings {
  int minAngle = 0; // polar-angle window, whole degrees from the vertex
  int maxAngle = 180;
  int leftRight = 1; // 1 both, 2 left (x < 0), 3 right (x > 0)
  int frontBack = 1; // 1 both, 2 front (y > 0), 3 back
  bool byValue = false;
  int amplitudeType = 1; // 1 min..max, 2 >= max, 3 <= min, 4 >= min, 5 <= max; others never pass
  double minAmp = 2.0;
  double maxAmp = 20.0;
  bool addNeighbours = false;
  int neighbourCount = 5;
};

// Signed comparison; NaN never passes.
bool amplitudePasses(double value, int type, double minAmp, double maxAmp);

// Angular distances from the cosine matrix, 2 pi on the diagonal so that a sensor is never its
// own nearest neighbour.
arma::mat angularDistances(const arma::mat& cosines);

struct ClusterGrowth {
  bool complete = false;       // false: a sensor lay beyond the distances, the click stops
  std::vector<int> accepted;   // in the order found
  std::vector<int> neighbours; // the close neighbours added after the growth
};

// Breadth-first growth from `seed` over its six nearest sensors per step. `excluded` holds the
// sensors that may never join (other groups, the target group's own); they are not expanded
// either. Positions: spherical (theta first) and Cartesian (x, y) rows per sensor; `values` one
// per sensor.
ClusterGrowth growCluster(int seed, const arma::mat& phi, const arma::mat& spherical,
                          const arma::mat& cartesian, const arma::vec& values,
                          const std::vector<int>& excluded, const ClusterSettings& settings);

// The k-th smallest distance of every row, and their median; NaN for k outside 1..N.
double neighbourMedian(const arma::mat& phi, int k);

// Close neighbours of the accepted sensors: each one's k nearest that lie strictly below
// `median`, once each, never an accepted or excluded sensor.
std::vector<int> closeNeighbours(const arma::mat& phi, const std::vector<int>& accepted, int k,
                                 double median, const std::vector<int>& excluded);

// Generation modes.
enum GenerationMode { BySensorsPerGroup = 0, ByGroupCount = 1, BySphericalDistance = 2 };

struct GeneratedGroups {
  std::vector<std::vector<int>> groups; // zero-based, in joining order (after the exchange)
  int largest = 0;
  long trades = 0;
};

// Groups of neighbouring sensors covering sensors 0..n-1 (rows of `positions`, columns x, y, z
// on the 0.092 m sphere). `random` (0..32767) picks the start sensor. The growing phase adds the
// remaining sensor nearest to the current group's centre, then (with `exchange`) the groups trade
// members. Needs n rows and three columns, else no groups.
GeneratedGroups generateGroups(const arma::mat& positions, int n, int mode, int sensorsPerGroup,
                               int groupCount, float distanceDegrees, int random,
                               bool exchange = true);

// Pairs of sensors in different groups trade places while that makes the two groups together
// more compact (first improvement, then the scan starts again); sizes stay. Returns the trades.
long exchangeMembers(const arma::mat& positions, std::vector<std::vector<int>>& groups);

// The spread of a group: the summed per-axis variances of its members' positions (single
// precision); NaN for a group of one.
float groupSpread(const arma::mat& positions, const std::vector<int>& members);

struct MirrorPick {
  int sensor = -1;        // the partner, -1 when none
  float distance = 0.0F;  // to the mirror image
  bool positioned = true; // false: the source sensor has no position row
};

// For every source sensor in turn the free sensor nearest to its mirror image (x negated for the
// sagittal plane, y for the coronal one); a picked sensor leaves `freeSensors`. Equal distances
// keep the earlier free sensor.
std::vector<MirrorPick> mirrorGroup(const std::vector<int>& source, std::vector<int>& freeSensors,
                                    const arma::mat& positions, bool sagittal);

} // namespace QVornaDockWidgets::sensorGroups

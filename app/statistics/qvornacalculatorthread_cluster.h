#pragma once
// The values one pass of the cluster-level analysis carries from step to step, and the texts and
// numbers its steps derive (names of the cluster files, progress points, the companion p-file).

#include "dialogs/calculate/factorialdesign.h"
#include "formats/drimsheader.h"
#include "statistics/qvornacalculatorthread.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

#include <vector>

namespace QVornaDataProcessing {

struct QVornaCalculatorThread::ClusterPass {
  // Settings of the job.
  double sigCrit1p = 0.05;
  double sigCrit2p = 0.05;
  int nLag = 1;
  int nNeighbors = 0;
  double maxDistNeighbor = 0.0;
  double maxPolarAngle = 180.0;
  int leftRightCode = 0;
  int frontBackCode = 0;
  // The window.
  int minPoint = 0;
  int maxPoint = 0;
  double minPointMs = 0.0;
  double maxPointMs = 0.0;
  int triggerPoint = 1;   // the navigator's, counted from 1: column triggerPoint - 1 is time 0
  double traceRate = 0.0; // Hz
  int nChan = 0;
  int nPoints = 0;
  // Files.
  QStringList statsFiles;
  int nPerm = 0;
  // The statistics file is one of the permutation files (a series' first run is the observed
  // one); otherwise the observed run joins the null distribution on its own.
  bool observedAmongPermutations = false;
  QString statsFolder; // with its trailing separator
  QString statsName;   // N
  vornaFileTypes::vornaDrimsHeader header;
  // Selection.
  arma::uvec sensorVec;
  arma::uvec pointVec;
  arma::sp_mat sparseNeighbors;
  arma::mat csMat; // selected rows, then selected columns
  bool negate = false;
  // First level.
  double sigCrit1F = 0.0;
  std::vector<ClusterRecord> clusters; // by mass, largest first
  arma::vec observedMasses;
  arma::mat firstLevelClusterMatrix;
  // Permutations.
  arma::vec permutationMaxima;
  arma::vec nullMaxima; // the permutation maxima with the observed run's counted once
  double biggestClusterP = 0.0;
  double sigCritMass = 0.0;
  // Survivors.
  std::vector<ClusterRecord> survivors;
  arma::mat groupMat;
  arma::mat sumMatrix;
  QString passMessage;
  QStringList report;
};

namespace clusterLevel {

inline QString g6(double x) { return QString::number(x, 'g', 6); }

// "Cm-" N "-PS.." "-PC.." "-T<min>-<max>".
QString clusterFolderName(const QVornaCalculatorThread::ClusterPass& pass);
// The settings tail of the first-level cluster file and the log file ("-Np...Nc<NChan>"), with
// "Lr" or "LR" as the left-right piece.
QString settingsSuffix(const QVornaCalculatorThread::ClusterPass& pass, const QString& lr);
// N without its first ".at.ar", then without its first ".at".
QString clusterBaseName(const QString& statsName);
// The p-file name beside a statistics file; empty when no rule matches.
QString companionName(const QString& statsName);
// The time in ms of column `point` (counted from 0) of the data, `triggerPoint` being the
// navigator's trigger point (counted from 1): the time the averages' axis shows for it (column
// 0 is point 1 there). Not rounded: the window's times are those of its first and last sample.
double pointMs(int point, int triggerPoint, double rate);
// Decimal places of the p criterion's g6 text (0.05: 2, 1e-05: 5).
int pDecimals(double sigCrit1p);
// The first and the last column (counted from 0) of a custom interval given in ms from the
// trigger point (counted from 1, as for pointMs): the columns whose times lie within it, by the
// inverse of pointMs's rule. A time within a millionth of a point of a point counts as that
// point's, so that 0 to 900 ms at 300 Hz gives exactly 270 points after the trigger.
struct PointRange {
  int first = 0;
  int last = 0;
};
PointRange customIntervalPoints(double startMs, double endMs, double rate, int triggerPoint);

// The permutation folders beside a statistics file: the folders "STATS-*" of the folder that
// holds the file's folder, their count the number in the name of the last one (0 when it is no
// number, -1 without such folder), and whether the file is itself one of the permutation files.
struct PermutationFolders {
  QString root;
  int count = -1;
  bool holdsTheFile = false;
};
PermutationFolders permutationFolders(const QString& statsPath);
// The permutation p of a cluster mass: the share of the null maxima (the observed run's among
// them) at or above it. A cluster survives when its p is below the cluster-level alpha.
double permutationP(const arma::vec& nullMaxima, double mass);
// The critical mass a surviving cluster exceeds: the largest null maximum at or above which
// too many lie for a p below alpha (the largest of them when none may).
double criticalMass(const arma::vec& nullMaxima, double alpha);
// The smallest permutation count that can give a p below alpha (the observed run counted among
// the permutations when it is one of them, else on top).
int permutationsNeeded(double alpha, bool observedAmongPermutations);
// The runs `count` permutation files give the null distribution: the observed run is one of them
// or counts on top.
int runCount(int count, bool observedAmongPermutations);
// The runs as the user reads them: "50 runs: the observed data and 49 permutations".
QString runsText(int runs);
// How a series' runs were drawn, as far as it bounds the smallest p: freely, or by exchanging
// conditions within each subject. Exchanges within subjects that rename the levels of every
// within factor alike in all subjects give the same F map (for one factor of two levels, an
// exchange and its mirror), so the maps come in groups of (levels!) x ... over the factors.
struct SeriesDesign {
  bool withinSubjects = false;
  int subjects = 0;
  std::vector<int> withinLevels; // the levels of each within factor
};
// The design's series: its permutation type, subjects and within factors.
SeriesDesign seriesDesignOf(const FactorialDesign& design);
// Why `count` permutations cannot give a p below alpha; empty when they can. Within subjects, a
// series that ran every exchange can give no p below (maps alike) / (exchanges), and where no
// count of runs can reach alpha the text says how many subjects could.
QString tooFewPermutationsText(int count, bool observedAmongPermutations, double alpha,
                               const SeriesDesign& series = {});
// Sorted distinct permutation indices at which the loop logs and looks at pause and stop.
std::vector<int> progressPoints(int m);
// Masses of the clusters over values; the list reordered by mass, largest first, ties to the
// lower seed run (the order the search gives among equal counts is by seed run too).
void weighAndOrder(std::vector<QVornaCalculatorThread::ClusterRecord>& clusters,
                   const arma::mat& values);
// The largest cluster mass of a map at the threshold (0 without a cluster).
double largestClusterMass(const arma::mat& values, double threshold, const arma::sp_mat& neighbours,
                          int nLag);

// largestClusterMass for many maps of one shape, threshold and neighbourhood: the neighbour lists
// are built once and the scratch space is kept between maps (one object per worker), so a map
// costs no allocation. Gives exactly largestClusterMass's value.
class MassSearch {
public:
  MassSearch(const arma::sp_mat& neighbours, double threshold, int nLag);
  // values: nSel x nPts, column by column.
  double largest(const double* values, int nSel, int nPts);

private:
  struct Run {
    int row, first, end;
  };
  double threshold;
  int nLag;
  std::vector<int> neighbourStart, neighbourList; // other sensors touching each sensor
  std::vector<Run> kept, byRow;
  std::vector<int> keptAt, openAt, rowStart, parent, counts;
  int keptRows = -1; // the shape keptAt was last used with
  std::vector<double> masses;
};

} // namespace clusterLevel

} // namespace QVornaDataProcessing

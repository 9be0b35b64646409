// Cluster-level analysis: the first-level threshold and clusters of the observed map, its cluster
// file, and the permutation distribution of the largest cluster mass (read on every processor the
// process may use).
#include "statistics/qvornacalculatorthread_cluster.h"

#include "core/workerpool.h"
#include "formats/drimsaverage.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "stats/distributions/distributions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace QVornaDataProcessing {

using clusterLevel::g6;

namespace {

QString noPointMessage(const QVornaCalculatorThread::ClusterPass& p, bool withThreshold) {
  QString text = QStringLiteral("Sorry,\nnone of the values in the file\n") + p.statsName +
                 QStringLiteral("\nreach the first level significance criterion of \np < ") +
                 g6(p.sigCrit1p) + QStringLiteral("\n");
  if (withThreshold)
    text += QStringLiteral("F > ") + g6(p.sigCrit1F) + QStringLiteral("\n");
  text += QStringLiteral("You may choose a less conservative sig. crit.\n");
  if (p.leftRightCode != 0 || p.frontBackCode != 0)
    text += QStringLiteral("or choose a different region of interest.\n");
  return text;
}

// One map's values at the selection, or the reason it cannot be had.
struct MapRead {
  arma::mat values;
  QString error;
};

MapRead readSelectedMap(const QString& path, const arma::uvec& sensors, const arma::uvec& points,
                        const QString& what) {
  MapRead out;
  bool error = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaDrimsHeader header =
      vornaFileTypes::ReadDrimsHeader(&error, &message, vornaIo::vornaString(path));
  arma::mat full;
  if (!error)
    full = vornaFileTypes::ReadDrimsAvgMat(&error, &message, header);
  if (error) {
    out.error =
        what + path + QStringLiteral("\n\nThe error message was:\n\n") + message.toQString();
    return out;
  }
  if ((!sensors.is_empty() && sensors.max() >= full.n_rows) ||
      (!points.is_empty() && points.max() >= full.n_cols)) {
    out.error = what + path +
                QStringLiteral("\n\nThe error message was:\n\nthe file holds %1 sensors and %2 "
                               "points, fewer than the analysis needs.")
                    .arg(full.n_rows)
                    .arg(full.n_cols);
    return out;
  }
  out.values = full.submat(sensors, points);
  return out;
}

// The selected values of one permutation map after another, read straight from the file's data
// block into buffers kept between files. The header is still read in full, so a file is taken
// exactly when readSelectedMap would take it; anything else (a short data block, a selection
// the file cannot hold) is left to readSelectedMap.
class SelectedMapReader {
public:
  SelectedMapReader(const arma::uvec& sensors, const arma::uvec& points, bool negated)
      : sensorIndex(sensors), pointIndex(points), negate(negated),
        selected(sensors.n_elem * points.n_elem) {}

  bool read(const QString& path) {
    bool error = false;
    vornaIo::vornaString message;
    const vornaFileTypes::vornaDrimsHeader header =
        vornaFileTypes::ReadDrimsHeader(&error, &message, vornaIo::vornaString(path));
    if (error || header.DataOffset < 0 || header.NChan < 0 || header.NPoints < 0)
      return false;
    const arma::uword nChan = static_cast<arma::uword>(header.NChan);
    const arma::uword nPoints = static_cast<arma::uword>(header.NPoints);
    if ((!sensorIndex.is_empty() && sensorIndex.max() >= nChan) ||
        (!pointIndex.is_empty() && pointIndex.max() >= nPoints))
      return false;
    raw.resize(nChan * nPoints);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(header.DataOffset))
      return false;
    const qint64 bytes = static_cast<qint64>(raw.size() * sizeof(std::uint32_t));
    if (file.read(reinterpret_cast<char*>(raw.data()), bytes) != bytes)
      return false;
    // Big-endian float32, stored point by point (all channels of a point together).
    const arma::uword nSel = sensorIndex.n_elem;
    for (arma::uword j = 0; j < pointIndex.n_elem; ++j) {
      const std::uint32_t* column = raw.data() + pointIndex[j] * nChan;
      double* out = selected.data() + j * nSel;
      for (arma::uword r = 0; r < nSel; ++r) {
        std::uint32_t bits = column[sensorIndex[r]];
        if constexpr (std::endian::native == std::endian::little)
          bits = __builtin_bswap32(bits);
        const double v = static_cast<double>(std::bit_cast<float>(bits));
        out[r] = negate ? -v : v;
      }
    }
    return true;
  }

  // A map read another way (already negated where the pass tests the other sign).
  void take(const arma::mat& values) { selected.assign(values.begin(), values.end()); }

  const double* values() const { return selected.data(); }
  int rows() const { return static_cast<int>(sensorIndex.n_elem); }
  int cols() const { return static_cast<int>(pointIndex.n_elem); }

private:
  const arma::uvec& sensorIndex;
  const arma::uvec& pointIndex;
  bool negate;
  std::vector<std::uint32_t> raw;
  std::vector<double> selected;
};

} // namespace

bool QVornaCalculatorThread::determineFirstLevelThreshold(ClusterPass& p, QString* message) {
  const double c1 = 1.0 - p.sigCrit1p;
  if (p.header.EffectDf == 0) {
    p.sigCrit1F = vornaMath::TInvCumDistFcn(c1, p.header.ErrorDf);
    return true;
  }
  if (p.header.EffectDf != -1) {
    p.sigCrit1F = vornaMath::FInvCumDistFcn(c1, p.header.EffectDf, p.header.ErrorDf);
    return true;
  }
  // No degrees of freedom: the threshold is the smallest value whose companion p reaches c1.
  const QString name = clusterLevel::companionName(p.statsName);
  QString path = name.isEmpty() ? QString() : QDir(p.statsFolder).filePath(name);
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    postGuiTask(
        QStringLiteral("GetOpenFileName"),
        [&] {
          *fileDialogDirectory = defPathSetting(1, QString());
          *fileDialogFilter = QStringLiteral("all files (*.*)");
          *taskText = QStringLiteral("Please pick the corresponding p- file:");
        },
        [&] { path = *taskText; });
    if (path.isEmpty())
      return false;
    QString folder;
    QString rest = path;
    splitFilePath(folder, rest);
    defPathSetting(2, folder);
  }
  MapRead pMap = readSelectedMap(path, p.sensorVec, p.pointVec,
                                 QStringLiteral("Error while trying to read the p- file:\n\n"));
  if (!pMap.error.isEmpty()) {
    showClusterMessage(pMap.error, message);
    return false;
  }
  const double scale = std::pow(10.0, clusterLevel::pDecimals(p.sigCrit1p));
  const arma::mat rounded = arma::round(pMap.values * scale) / scale;
  const arma::uvec significant = arma::find(rounded >= c1);
  if (significant.is_empty()) {
    showClusterMessage(noPointMessage(p, false), message);
    return false;
  }
  p.sigCrit1F = p.csMat.elem(significant).min();
  return true;
}

bool QVornaCalculatorThread::findFirstLevelClusters(ClusterPass& p, QString* message) {
  const arma::Mat<arma::u64> mask =
      arma::conv_to<arma::Mat<arma::u64>>::from(p.csMat >= p.sigCrit1F);
  if (!arma::any(arma::vectorise(mask))) {
    showClusterMessage(noPointMessage(p, true), message);
    return false;
  }
  arma::mat labels;
  p.clusters = findClusters(labels, mask, arma::sp_mat(p.csMat.n_rows, p.csMat.n_cols),
                            p.sparseNeighbors, p.nLag);
  clusterLevel::weighAndOrder(p.clusters, p.csMat);
  p.observedMasses.set_size(p.clusters.size());
  arma::mat region(arma::size(p.csMat), arma::fill::zeros);
  for (size_t i = 0; i < p.clusters.size(); ++i) {
    p.observedMasses(i) = p.clusters[i].mass;
    for (int index : p.clusters[i].pointIndices)
      region(static_cast<arma::uword>(index)) = p.csMat(static_cast<arma::uword>(index));
  }
  p.firstLevelClusterMatrix.zeros(static_cast<arma::uword>(p.nChan),
                                  static_cast<arma::uword>(p.nPoints));
  // The files hold the map as it was read, whatever sign was tested.
  p.firstLevelClusterMatrix.submat(p.sensorVec, p.pointVec) =
      p.negate ? arma::mat(-region) : region;
  if (p.clusters.empty() && p.nPerm != 0) {
    const QString text = QStringLiteral("No sensor level signifcant cluster with these settings.\n"
                                        "No cluster found. No cluster file created. No need to "
                                        "permute. ");
    appendLog({text});
    showClusterMessage(text, message);
    return false;
  }
  return true;
}

void QVornaCalculatorThread::saveFirstLevelClusters(ClusterPass& p) {
  const QString folderName = clusterLevel::clusterFolderName(p);
  QString folder = QDir(p.statsFolder).filePath(folderName);
  if (!QDir(folder).exists() && !QDir(p.statsFolder).mkdir(folderName))
    folder = QDir::cleanPath(p.statsFolder);
  const QString path = QDir(folder).filePath(
      folderName + clusterLevel::settingsSuffix(p, QStringLiteral("Lr")) + QStringLiteral(".at0"));
  const vornaFileTypes::vornaDrimsHeader& h = p.header;
  const vornaIo::vornaString failure = vornaFileTypes::SaveDrimsAvgFile(
      vornaIo::vornaString(path), p.firstLevelClusterMatrix, h.NChan, h.NPoints, h.HeaderVector1,
      h.HeaderMatrix, static_cast<float>(h.SampRate), h.HeaderVector2, h.HeaderVector3,
      h.HeaderCode1, h.HeaderCode2, h.TrigPoint, h.DataTypeVal, h.EffectDf, h.ErrorDf, 0, {});
  if (!failure.toQString().isEmpty())
    throw std::runtime_error((tr("The cluster file could not be written:\n\n") + path +
                              QStringLiteral("\n\n") + failure.toQString())
                                 .toStdString());
  appendLog({QStringLiteral("saving all NLag-x-NNeighbors first level significant clusters to "
                            "file : "),
             path});
}

bool QVornaCalculatorThread::buildPermutationDistribution(ClusterPass& p, QString* message,
                                                          bool* stopped) {
  const int m = static_cast<int>(p.statsFiles.size()) - 1;
  if (m <= 0) {
    showClusterMessage(tr("Sorry,\nthere is no permutation file to test the clusters against.\n"
                          "Please calculate permutations before running a cluster level "
                          "analysis.\n"),
                       message);
    return false;
  }
  // The observed run belongs to the null distribution: when it is none of the permutation files
  // it is counted on top, with its largest mass.
  const int own = p.observedAmongPermutations ? 0 : 1;
  const int runs = m + own;
  appendLog({QStringLiteral("File: ") + p.statsFiles.at(1)});
  appendLog(
      {QStringLiteral("The largest cluster mass of each of ") + clusterLevel::runsText(runs)});
  const double m0 = p.clusters.empty() ? 0.0 : p.clusters.front().mass;
  const std::vector<int> progress = clusterLevel::progressPoints(m);
  p.permutationMaxima.zeros(static_cast<arma::uword>(m));
  std::vector<QString> errors(static_cast<size_t>(m));
  const int workers = clusterWorkers > 0 ? clusterWorkers : vornaIo::usableProcessors();
  // The files between two progress points are read in parallel; the running p, the progress
  // lines and the pause and stop checks then follow in file order.
  const auto readSegment = [&](int from, int to) { // [from, to)
    std::atomic<int> next(from);
    const auto readFiles = [&] {
      // Each worker keeps its search and buffers for all its files.
      clusterLevel::MassSearch search(p.sparseNeighbors, p.sigCrit1F, p.nLag);
      SelectedMapReader reader(p.sensorVec, p.pointVec, p.negate);
      for (int i = next++; i < to; i = next++) {
        const QString& path = p.statsFiles.at(i + 1);
        try {
          if (!reader.read(path)) {
            // Whatever the quick read did not take is read the ordinary way, which also gives
            // the reason a file cannot be had.
            const MapRead map =
                readSelectedMap(path, p.sensorVec, p.pointVec,
                                QStringLiteral("Error while trying to read permutation file:\n\n"));
            if (!map.error.isEmpty()) {
              errors[static_cast<size_t>(i)] = map.error;
              continue;
            }
            reader.take(p.negate ? arma::mat(-map.values) : map.values);
          }
          p.permutationMaxima(static_cast<arma::uword>(i)) =
              search.largest(reader.values(), reader.rows(), reader.cols());
        } catch (const std::exception& e) {
          // A worker's failure (memory) is reported in file order like a read error.
          errors[static_cast<size_t>(i)] = QString::fromUtf8(e.what());
        }
      }
    };
    const int n = std::min(workers, to - from);
    if (n <= 1) {
      readFiles();
      return;
    }
    std::vector<std::thread> pool;
    for (int w = 0; w < n; ++w)
      pool.emplace_back(readFiles);
    for (std::thread& t : pool)
      t.join();
  };
  int reached = own; // null maxima at least as large as m0 so far
  int done = 0;
  size_t nextProgress = 0;
  while (done < m) {
    const int to = nextProgress < progress.size() ? progress[nextProgress] + 1 : m;
    readSegment(done, to);
    for (int i = done; i < to; ++i) {
      if (!errors[static_cast<size_t>(i)].isEmpty())
        throw std::runtime_error(errors[static_cast<size_t>(i)].toStdString());
      if (p.permutationMaxima(static_cast<arma::uword>(i)) >= m0)
        ++reached;
      p.biggestClusterP = static_cast<double>(reached) / (i + 1 + own);
    }
    done = to;
    if (nextProgress < progress.size()) {
      ++nextProgress;
      // Runs, not permutation files: the observed run is one of them.
      appendLog({QStringLiteral("Runs read: %1 of %2; p of the largest cluster: ")
                     .arg(to + own)
                     .arg(runs) +
                 QString::number(std::round(p.biggestClusterP * 1e6) / 1e6, 'f', 6)});
      checkPause();
      if (stopMutex && !stopMutex->tryLock()) {
        *stopped = true;
        return false;
      }
      if (stopMutex)
        stopMutex->unlock();
    }
  }
  p.nullMaxima = p.permutationMaxima;
  if (own)
    p.nullMaxima = arma::join_cols(p.nullMaxima, arma::vec{m0});
  p.biggestClusterP = clusterLevel::permutationP(p.nullMaxima, m0);
  p.sigCritMass = clusterLevel::criticalMass(p.nullMaxima, p.sigCrit2p);
  return true;
}

} // namespace QVornaDataProcessing

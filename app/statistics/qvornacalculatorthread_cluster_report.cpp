// Cluster-level analysis: the clusters whose permutation p is below alpha, their files and sensor
// groups, the report with its log file, and the results left for the GUI thread.
#include "statistics/qvornacalculatorthread_cluster.h"

#include "formats/drimsaverage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <cmath>
#include <set>
#include <stdexcept>

namespace QVornaDataProcessing {

using clusterLevel::g6;

bool QVornaCalculatorThread::processSurvivingClusters(ClusterPass& p, QString* message) {
  // A cluster survives when its permutation p is below the cluster-level alpha: the p the report
  // gives. The list is ordered by mass, so the survivors lead it.
  size_t n = 0;
  while (n < p.clusters.size() &&
         clusterLevel::permutationP(p.nullMaxima, p.clusters[n].mass) < p.sigCrit2p)
    ++n;
  if (n == 0) {
    const QString text = QStringLiteral("==> No cluster survived :-(");
    p.passMessage = text;
    appendLog({text});
    showClusterMessage(text, message);
    return false;
  }
  p.passMessage =
      QStringLiteral("==> ") + QString::number(n) + QStringLiteral(" cluster(s) survived!");
  const arma::uword nSel = p.sensorVec.n_elem;
  const QString folderPath = QDir(p.statsFolder).filePath(clusterLevel::clusterFolderName(p));
  if (!QDir().mkpath(folderPath))
    throw std::runtime_error(
        (tr("The cluster folder could not be created:\n\n") + folderPath).toStdString());
  p.sumMatrix.zeros(static_cast<arma::uword>(p.nChan), static_cast<arma::uword>(p.nPoints));
  p.groupMat.set_size(2, 0);
  const QString base = clusterLevel::clusterBaseName(p.statsName);
  for (size_t k = 0; k < n; ++k) {
    const ClusterRecord& record = p.clusters[k];
    arma::mat region(arma::size(p.csMat), arma::fill::zeros);
    std::set<int> sensors; // from the cluster's points, whatever their sign
    for (int index : record.pointIndices) {
      const arma::uword i = static_cast<arma::uword>(index);
      region(i) = p.csMat(i);
      sensors.insert(static_cast<int>(p.sensorVec(i % nSel)));
    }
    arma::mat c(static_cast<arma::uword>(p.nChan), static_cast<arma::uword>(p.nPoints),
                arma::fill::zeros);
    c.submat(p.sensorVec, p.pointVec) = p.negate ? arma::mat(-region) : region;
    const arma::uword first = p.groupMat.n_cols;
    p.groupMat.resize(2, first + sensors.size());
    arma::uword col = first;
    for (int s : sensors) {
      p.groupMat(0, col) = static_cast<double>(k + 1);
      p.groupMat(1, col) = s;
      ++col;
    }
    ClusterRecord survivor = record;
    survivor.firstPoint += p.minPoint;
    survivor.endPoint += p.minPoint;
    p.survivors.push_back(survivor);
    p.sumMatrix += c;
    const QString path = QDir(folderPath)
                             .filePath(QStringLiteral("SigCm-") + base + QStringLiteral("-PS") +
                                       g6(100.0 * (1.0 - p.sigCrit1p)) + QStringLiteral("-PC") +
                                       g6(100.0 * (1.0 - p.sigCrit2p)) + QStringLiteral("-T") +
                                       g6(p.minPointMs) + QStringLiteral("-") + g6(p.maxPointMs) +
                                       clusterLevel::settingsSuffix(p, QStringLiteral("LR")) +
                                       QStringLiteral(".at") + QString::number(k));
    const vornaFileTypes::vornaDrimsHeader& h = p.header;
    const vornaIo::vornaString failure = vornaFileTypes::SaveDrimsAvgFile(
        vornaIo::vornaString(path), c, h.NChan, h.NPoints, h.HeaderVector1, h.HeaderMatrix,
        static_cast<float>(h.SampRate), h.HeaderVector2, h.HeaderVector3, h.HeaderCode1,
        h.HeaderCode2, h.TrigPoint, h.DataTypeVal, h.EffectDf, h.ErrorDf, 0, {});
    if (!failure.toQString().isEmpty())
      throw std::runtime_error((tr("The cluster file could not be written:\n\n") + path +
                                QStringLiteral("\n\n") + failure.toQString())
                                   .toStdString());
    appendLog({QStringLiteral("saving second level significant cluster to file : "), path});
  }
  return true;
}

void QVornaCalculatorThread::handOverClusterResults(const ClusterPass& p) {
  // The GUI thread assigns them when the thread has finished (the dialog's hand-over).
  clusterSumMatrix = p.sumMatrix;
  clusterGroupMatrix = p.groupMat;
  clusterResultsReady = true;
}

void QVornaCalculatorThread::writeClusterReport(ClusterPass& p) {
  QStringList& r = p.report;
  const auto f = [](double x, int d) { return QString::number(x, 'f', d); };
  // Every cluster is reported with its permutation p, the one its survival is judged by.
  const auto pText = [&](double mass) {
    const double pValue = clusterLevel::permutationP(p.nullMaxima, mass);
    return QStringLiteral("; p: ") + f(std::round(pValue * 1e6) / 1e6, 6);
  };
  const auto ms = [&p](int point) {
    return g6(clusterLevel::pointMs(point, p.triggerPoint, p.traceRate));
  };
  r << QStringLiteral("Critical cluster mass: ") + g6(p.sigCritMass);
  r << QStringLiteral("Found ") + QString::number(p.survivors.size()) +
           QStringLiteral(" cluster level significant cluster(s):");
  for (size_t c = 0; c < p.survivors.size(); ++c) {
    const ClusterRecord& s = p.survivors[c];
    r << QStringLiteral("Cluster#: ") + QString::number(c + 1);
    r << QStringLiteral("Mass: ") + f(std::round(s.mass * 10.0) / 10.0, 1) + pText(s.mass);
    r << QStringLiteral("Interval in points: ") + QString::number(s.firstPoint) +
             QStringLiteral(" - ") + QString::number(s.endPoint);
    r << QStringLiteral("Interval in ms:     ") + ms(s.firstPoint) + QStringLiteral(" - ") +
             ms(s.endPoint);
  }
  r << QStringLiteral("Found ") + QString::number(p.clusters.size()) +
           QStringLiteral(" cluster(s) of sensor level significant points:");
  for (size_t j = 0; j < p.clusters.size(); ++j)
    r << QStringLiteral("Mass ") + QString::number(j) + QStringLiteral(": ") +
             f(std::round(p.clusters[j].mass * 10.0) / 10.0, 1) + pText(p.clusters[j].mass);
  const QString rule(54, QLatin1Char('-'));
  r << rule << QStringLiteral("Settings:");
  r << QStringLiteral("SigCrit1p:       ") + f(p.sigCrit1p, 6);
  r << QStringLiteral("SigCrit1F:       ") + f(std::round(p.sigCrit1F * 100.0) / 100.0, 3);
  r << QStringLiteral("SigCrit2p:       ") + f(p.sigCrit2p, 6);
  r << QStringLiteral("SigCritMass:     ") + f(p.sigCritMass, 1);
  if (p.header.EffectDf != -1) {
    r << QStringLiteral("Effect Df:       ") + QString::number(p.header.EffectDf);
    r << QStringLiteral("Error  Df:       ") + QString::number(p.header.ErrorDf);
  }
  r << QStringLiteral("MinPoint:        ") + QString::number(p.minPoint);
  r << QStringLiteral("MaxPoint:        ") + QString::number(p.maxPoint);
  r << QStringLiteral("MinPointMs:      ") + g6(p.minPointMs);
  r << QStringLiteral("MaxPointMs:      ") + g6(p.maxPointMs);
  r << QStringLiteral("NLag:            ") + QString::number(p.nLag);
  r << QStringLiteral("NNeighbors:      ") + QString::number(p.nNeighbors);
  r << QStringLiteral("MaxDistNeighbor: ") + g6(p.maxDistNeighbor);
  r << QStringLiteral("MaxPolarAngle:   ") + g6(p.maxPolarAngle);
  r << QStringLiteral("Runs:            ") +
           clusterLevel::runsText(clusterLevel::runCount(p.nPerm, p.observedAmongPermutations));
  r << QStringLiteral("No left-right sym.") << QStringLiteral("No back-front sym.");
  r << (p.frontBackCode == 0   ? QStringLiteral("Use front and back sensors.")
        : p.frontBackCode == 1 ? QStringLiteral("Use front sensors only.")
                               : QStringLiteral("Use back sensors only."));
  r << (p.leftRightCode == 0   ? QStringLiteral("Use left and right sensors.")
        : p.leftRightCode == 1 ? QStringLiteral("Use left sensors only.")
                               : QStringLiteral("Use right sensors only."));
  r << QStringLiteral("Number of analyzed sensors: ") + QString::number(p.sensorVec.n_elem);
  handOverClusterResults(p);
  r << rule;

  const QString folderName = clusterLevel::clusterFolderName(p);
  const QString path =
      QDir(QDir(p.statsFolder).filePath(folderName))
          .filePath(folderName + clusterLevel::settingsSuffix(p, QStringLiteral("Lr")) +
                    QStringLiteral(".log"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    const QString text = QStringLiteral("Logfile could not be opened for writing:\n\n") + path;
    appendLog({text});
    throw std::runtime_error(text.toStdString());
  }
  QTextStream out(&file);
  {
    QMutexLocker lock(logMutex);
    if (job->logLines)
      *job->logLines << p.passMessage;
    for (const QString& line : r) {
      out << line << "\n";
      if (job->logLines)
        *job->logLines << line;
    }
    out.flush();
  }
  Q_EMIT updateLog(true, false);
  file.close();
  if (file.error() != QFileDevice::NoError)
    throw std::runtime_error(
        (tr("The cluster log file could not be written:\n\n") + path).toStdString());
}

} // namespace QVornaDataProcessing

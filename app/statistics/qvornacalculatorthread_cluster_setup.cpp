// Cluster-level analysis: its passes over the intervals of interest and the set-up of one pass
// (window, statistics and permutation files, sensor selection, neighbourhood, the map itself).
#include "statistics/qvornacalculatorthread_cluster.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace QVornaDataProcessing {

using clusterLevel::g6;

// Shows the text through the GUI task and hands the same text to the caller if message is not
// null. The callback holds text by reference, so it has to run before postGuiTask returns.
void QVornaCalculatorThread::showClusterMessage(const QString& text, QString* message) {
  postGuiTask(
      QStringLiteral("SimpleMessage"), [&] { *taskText = text; }, [] {});
  if (message)
    *message = text;
}

// Runs one pass per interval and returns 1 when all are done, or 0 at the first step that refuses.
// Reports of earlier passes stay written when a later one fails. Missing prerequisites come out as
// exceptions from prepareClusterPass instead of a 0.
int QVornaCalculatorThread::runClusterLevelAnalysis(QString* message, bool* stopped) {
  // A run that ends before a hand-over leaves nothing for the dialog to take.
  clusterResultsReady = false;
  clusterSumMatrix.reset();
  clusterGroupMatrix.reset();
  const CalculationJob& j = *job;
  int passes = 1;
  // Only docked intervals make more than one pass; a custom interval or the whole window is a
  // single one. An empty list of docked intervals gives no pass, and the result is still 1.
  if (j.ioiEnabled && !j.ioiCustom)
    passes = j.ioiUseDockingIntervals ? static_cast<int>(j.intervals.size()) : 1;
  for (int r = 0; r < passes; ++r) {
    // A fresh object for each interval keeps the window, files and clusters of one pass out of the
    // next.
    ClusterPass pass;
    // The steps fill the same pass one after the other, and the short circuit stops at the first
    // failure, so none of them sees a pass its predecessor left incomplete.
    if (!prepareClusterPass(pass, r, message) || !determineFirstLevelThreshold(pass, message) ||
        !findFirstLevelClusters(pass, message))
      return 0;
    // Without clusters there is nothing to save, but the permutation distribution and the report
    // are still made.
    if (!pass.clusters.empty())
      saveFirstLevelClusters(pass);
    if (!buildPermutationDistribution(pass, message, stopped) ||
        !processSurvivingClusters(pass, message))
      return 0;
    writeClusterReport(pass);
  }
  return 1;
}

namespace {

QString statsReadError(const QString& what, const QString& path, const vornaIo::vornaString& e) {
  return what + path + QStringLiteral("\n\nThe error message was:\n\n") + e.toQString();
}

} // namespace

// Fills the pass from the job, the loaded data and the statistics file, and returns false once it
// has told the user why it cannot go on. The order matters: times need the rate and trigger, the
// permutation files need the statistics path, and the map is cut out last with the chosen sensors
// and points. r selects the docked interval and is not used for the other windows.
bool QVornaCalculatorThread::prepareClusterPass(ClusterPass& p, int r, QString* message) {
  const CalculationJob& j = *job;
  if (j.maxDistNeighbours <= 0.0) {
    // Without a positive limit no sensor is its own neighbour and runs would not be clusters.
    showClusterMessage(
        tr("Sorry,\nthe maximum distance of neighbours has to be above 0.\nMaxDistNeighbor: ") +
            g6(j.maxDistNeighbours) + QStringLiteral("\n"),
        message);
    return false;
  }
  if (!document || document->dataSets.isEmpty() || !document->dataSets.first())
    throw std::runtime_error(
        tr("The cluster-level analysis needs a loaded data set.").toStdString());
  const vornaData::vornaDataSet& data = *document->dataSets.first();
  const vornaData::vornaDataTrace* trace =
      data.dataTraces.empty() ? nullptr : data.dataTraces.front();
  int trigger = 0;
  // An explicitly set trigger point goes before the navigator's, so the analysis can also run
  // without a dialog.
  if (clusterTriggerPoint)
    trigger = *clusterTriggerPoint;
  else if (dialog && dialog->links.navigator)
    trigger = dialog->links.navigator->TriggerPoint;
  else
    throw std::runtime_error(
        tr("The cluster-level analysis needs the navigator's trigger point.").toStdString());

  p.sigCrit1p = j.alpha1;
  p.sigCrit2p = j.alpha2;
  p.nLag = j.minLag;
  p.nNeighbors = j.minNeighbours;
  p.maxDistNeighbor = j.maxDistNeighbours;
  p.maxPolarAngle = j.roiMaxPolarAngle;
  // 0 means no restriction, 1 the front and 2 the back; the left-right code is built alike with 1
  // for left. The sensor selection below branches on these numbers.
  p.frontBackCode = j.roiFrontBackEnabled ? 2 - (j.roiFront ? 1 : 0) : 0;
  p.leftRightCode = j.roiLeftRightEnabled ? 2 - (j.roiLeft ? 1 : 0) : 0;
  p.nChan = static_cast<int>(document->sensorConfig.SensorPosSpher.n_rows);
  p.nPoints = trace ? static_cast<int>(trace->NumberOfSamples) : data.pointCount;
  // The first trace's rate, as the statistics files and the views use it; a data set loaded
  // from averages may leave its own rate unset.
  p.traceRate = trace && std::isfinite(trace->SampleRate) && trace->SampleRate > 0.0
                    ? trace->SampleRate
                    : data.sampleRate;
  p.triggerPoint = trigger;
  if (!std::isfinite(p.traceRate) || p.traceRate <= 0.0) {
    showClusterMessage(tr("Sorry,\nthe sampling rate of the loaded data is not known,\nso the "
                          "interval cannot be turned into points.\n"),
                       message);
    return false;
  }
  // Reads the trigger point and rate from the pass by reference, so both have to be set before its
  // first use.
  const auto ms = [&p](int point) {
    return clusterLevel::pointMs(point, p.triggerPoint, p.traceRate);
  };

  // Window.
  bool docking = false;
  bool custom = false;
  if (j.ioiEnabled && j.ioiCustom) {
    // Interval times count from the trigger, as everywhere else in the dialog.
    const clusterLevel::PointRange range =
        clusterLevel::customIntervalPoints(j.ioiStart, j.ioiEnd, p.traceRate, trigger);
    p.minPoint = range.first;
    p.maxPoint = range.last;
    custom = true;
    appendLog({QStringLiteral("finding clusters in the interval of interest from ") +
               g6(j.ioiStart) + QStringLiteral(" to ") + g6(j.ioiEnd) + QStringLiteral(" ms.")});
  } else if (j.ioiEnabled && j.ioiUseDockingIntervals) {
    // The dock counts its points from 1, the window its columns from 0.
    p.minPoint = j.intervals[static_cast<size_t>(r)].begin - 1;
    // The dock's end is included, as maxPoint is: dock points 1 to 100 become columns 0 to 99.
    p.maxPoint = j.intervals[static_cast<size_t>(r)].end - 1;
    docking = true;
  } else {
    p.minPoint = 0;
    p.maxPoint = p.nPoints - 1;
    appendLog({QStringLiteral("finding clusters in the entire signal time window.")});
  }
  // The times are worked out from the points, so after a custom interval they are those of the
  // first and last point used, which can differ from the times typed in.
  p.minPointMs = ms(p.minPoint);
  p.maxPointMs = ms(p.maxPoint);
  if (docking)
    appendLog({QStringLiteral("finding clusters in the docking widget interval of interest from ") +
               g6(p.minPointMs) + QStringLiteral(" to ") + g6(p.maxPointMs) +
               QStringLiteral(" ms.")});
  p.report = QStringList{QStringLiteral("Report: ")};

  // A refusal names the interval asked for and the data's range, in ms and in points.
  const QString asked = custom ? tr("Interval asked for: %1 to %2 ms (points %3 to %4)\n")
                                     .arg(g6(j.ioiStart), g6(j.ioiEnd))
                                     .arg(p.minPoint)
                                     .arg(p.maxPoint)
                               : tr("Interval asked for: points %1 to %2 (%3 to %4 ms)\n")
                                     .arg(p.minPoint)
                                     .arg(p.maxPoint)
                                     .arg(g6(p.minPointMs), g6(p.maxPointMs));
  const QString where = asked + tr("The data: points 0 to %1 (%2 to %3 ms)\n")
                                    .arg(p.nPoints - 1)
                                    .arg(g6(ms(0)), g6(ms(p.nPoints - 1)));
  const QString range = QStringLiteral("MinPoint:") + QString::number(p.minPoint) +
                        QStringLiteral("\nMaxPoint:") + QString::number(p.maxPoint) +
                        QStringLiteral("\n");
  // The reversed window is tested first, since the later tests and their messages take the start
  // to lie before the end. A custom interval too short to contain a point arrives here with its
  // end one below its start.
  if (p.maxPoint < p.minPoint) {
    showClusterMessage(tr("Sorry,\nthe interval ends before it starts: \n") + range + where +
                           tr("Please choose an end after the start.\n"),
                       message);
    return false;
  }
  if (p.minPoint < 0) {
    showClusterMessage(QStringLiteral("Sorry,\nthe interval starts before the first point of the "
                                      "data: \n") +
                           range + where +
                           QStringLiteral("Please choose an interval within the data.\n"),
                       message);
    return false;
  }
  // Only a start beyond the data is refused; an end beyond it is drawn in to the last point
  // further down.
  if (p.minPoint > p.nPoints - 1) {
    showClusterMessage(tr("Sorry,\nthe interval starts after the last point of the data: \n") +
                           range + where + tr("Please choose an interval within the data.\n"),
                       message);
    return false;
  }
  // One point is refused whatever NLag is, even for an NLag of 1 that the length test below would
  // accept.
  if (p.maxPoint == p.minPoint) {
    showClusterMessage(QStringLiteral("Sorry,\nonly a single point defined as interval\nsince "
                                      "MinPoint == MaxPoint: \n") +
                           range + where +
                           QStringLiteral("Please choose an interval at least as long as NLag.\n"),
                       message);
    return false;
  }
  // Both ends count, so points 5 to 9 are 5 points and an NLag of 6 is refused: no run in such a
  // window could be long enough to be kept.
  if (p.maxPoint - p.minPoint + 1 < p.nLag) {
    showClusterMessage(QStringLiteral("Sorry, \nthe interval between MinPoint and MaxPoint \nin is "
                                      "shorter than NLag: \n") +
                           range + QStringLiteral("NLag:") + QString::number(p.nLag) +
                           QStringLiteral("\n") + where +
                           QStringLiteral("Please choose an interval at least as long as NLag. \n"),
                       message);
    return false;
  }

  // Statistics file.
  QString path = j.clusterFile;
  // Only a job without a file asks the user. The path is read straight after the task, so the
  // dialog has to be finished by then; an empty answer ends the analysis with an exception.
  if (path.isEmpty()) {
    postGuiTask(
        QStringLiteral("GetOpenFileName"),
        [&] {
          *fileDialogDirectory = defPathSetting(1, QString());
          *fileDialogFilter = QStringLiteral("F-value files (*-F.*)\nt-value files (*-t.*)\n");
          *taskText = QStringLiteral(
              "Please choose a stats file in a STATS folder you would like to test:");
        },
        [&] { path = *taskText; });
    if (path.isEmpty())
      throw std::runtime_error(
          QStringLiteral("No valid stats file available for cluster analysis!").toStdString());
    QString folder;
    QString rest = path;
    splitFilePath(folder, rest);
    defPathSetting(2, folder);
  }
  const QFileInfo statsInfo(path);
  p.statsName = statsInfo.fileName();
  p.statsFolder = QDir::cleanPath(statsInfo.absolutePath()) + QLatin1Char('/');
  // Entry 0 is the file under test and entry k the file of permutation k. If the tested file lies
  // in one of the permutation folders, it is therefore listed twice.
  p.statsFiles = QStringList{path};

  // Permutation folders beside the statistics folder.
  const clusterLevel::PermutationFolders folders = clusterLevel::permutationFolders(path);
  const QString& root = folders.root;
  if (folders.count < 0)
    throw std::runtime_error((QStringLiteral("No permutation folders found in:\n\n ") + root +
                              QStringLiteral("\n\nMake sure you have calculated permutations"
                                             "before running a cluster level analysis!"))
                                 .toStdString());
  p.nPerm = folders.count;
  // Tells the later counts whether the observed run is already part of the null or has to be added
  // to it as one more run.
  p.observedAmongPermutations = folders.holdsTheFile;
  // Too few permutations for a p below alpha are told before any of them is read.
  if (p.nPerm > 0) {
    const QString few = clusterLevel::tooFewPermutationsText(
        p.nPerm, p.observedAmongPermutations, p.sigCrit2p,
        j.design ? clusterLevel::seriesDesignOf(*j.design) : clusterLevel::SeriesDesign{});
    if (!few.isEmpty()) {
      appendLog({few});
      showClusterMessage(few, message);
      return false;
    }
  }
  // Each folder from 1 to nPerm must hold a file of the same name. All are checked for existence
  // here, so a gap in the series is reported before the long work starts.
  for (int k = 1; k <= p.nPerm; ++k) {
    const QString file =
        QDir(root).filePath(QStringLiteral("STATS-%1/").arg(k, 4, 10, QChar('0')) + p.statsName);
    if (!QFileInfo::exists(file)) {
      showClusterMessage(QStringLiteral("Sorry, \nthe file \n") + file +
                             QStringLiteral(" \ndoes not exist. \n\n"),
                         message);
      return false;
    }
    p.statsFiles << file;
  }

  // Sensors.
  arma::mat spherical = document->sensorConfig.SensorPosSpher;
  arma::mat cartesian = document->sensorConfig.SensorPosCart;
  // Spherical and Cartesian positions are cut with the same row numbers below, so they must
  // describe equally many sensors.
  if (static_cast<int>(cartesian.n_rows) != p.nChan) {
    showClusterMessage(QStringLiteral("Sorry,\nthe number of sensors in the data file\nhas to "
                                      "agree with the number of sensor positions\nNChan: ") +
                           QString::number(p.nChan) + QStringLiteral("; NPos: ") +
                           QString::number(cartesian.n_rows),
                       message);
    return false;
  }
  appendLog({QStringLiteral("Number of overall sensors: ") + QString::number(p.nChan)});
  // Holds the original channel number of each sensor still selected. The guard keeps nChan - 1
  // from wrapping to a huge unsigned number when there are no sensors.
  if (p.nChan > 0)
    p.sensorVec = arma::regspace<arma::uvec>(0, static_cast<arma::uword>(p.nChan - 1));
  // The rows count within the present selection, not in channel numbers, and all three containers
  // are cut together to stay aligned. With channels 0, 2, 5, 7 left, rows 1 and 3 keep channels 2
  // and 7. This lets the restrictions below follow one another.
  const auto keep = [&](const arma::uvec& rows) {
    spherical = spherical.rows(rows);
    cartesian = cartesian.rows(rows);
    p.sensorVec = p.sensorVec.elem(rows);
  };
  const auto count = [&p] { return QString::number(p.sensorVec.n_elem); };
  if (j.roiEnabled) {
    if (j.roiMaxPolarAngleEnabled) {
      if (p.maxPolarAngle >= 180.0) {
        appendLog({QStringLiteral("MaxPol=180 degress, thus all sensors taken.")});
      } else {
        // The limit is given in degrees and the positions are in radians, so 90 becomes pi / 2.
        // The absolute value treats negative angles like positive ones, and a sensor exactly at
        // the limit stays.
        keep(arma::find(arma::abs(spherical.col(0)) <= p.maxPolarAngle * std::numbers::pi / 180.0));
        appendLog({QStringLiteral("Number of sensors after extraction of inferior sensors: ") +
                   count() + QStringLiteral("; MaxPol: ") + g6(p.maxPolarAngle)});
      }
    } else {
      appendLog({QStringLiteral("No removal of inferior sensors.")});
    }
    if (p.frontBackCode == 0) {
      appendLog({QStringLiteral("Use front and back sensors.")});
    } else if (p.frontBackCode == 1) {
      // The sign of the second coordinate separates front from back. Both comparisons are strict,
      // so sensors at exactly 0 belong to neither half and are dropped either way.
      keep(arma::find(cartesian.col(1) > 0.0));
      appendLog(
          {QStringLiteral("Number of sensors after extraction of posterior sensors: ") + count()});
    } else {
      keep(arma::find(cartesian.col(1) < 0.0));
      appendLog(
          {QStringLiteral("Number of sensors after extraction of anterior sensors: ") + count()});
    }
  }
  // This choice stands outside the region block and depends on its own switch, so it also takes
  // effect when the region of interest is off. Sensors on the midline are dropped for either side.
  if (p.leftRightCode == 0) {
    if (j.roiEnabled)
      appendLog({QStringLiteral("Use left and right sensors.")});
  } else if (p.leftRightCode == 1) {
    keep(arma::find(cartesian.col(0) < 0.0));
    appendLog({QStringLiteral("Number of sensors after extraction of right sensors: ") + count()});
  } else {
    keep(arma::find(cartesian.col(0) > 0.0));
    appendLog({QStringLiteral("Number of sensors after extraction of left sensors: ") + count()});
  }

  arma::mat neighbours;
  arma::mat distances;
  int nSel = 0;
  // Built from the positions left after the selection, so row i here and row i of the cut-out map
  // mean the same sensor. Built earlier, the matrix would follow the full channel order and join
  // the wrong runs.
  p.sparseNeighbors = computeSensorNeighbourhood(
      &nSel, neighbours, distances,
      cartesian.n_rows ? arma::mat(cartesian.cols(0, 2)) : arma::mat(0, 3), p.maxDistNeighbor);

  // Points.
  if (p.maxPoint < 0 || p.maxPoint > p.nPoints - 1)
    p.maxPoint = p.nPoints - 1;
  // The test keeps a reversed window from reaching regspace, which would count downwards; pointVec
  // then stays empty and is refused below.
  if (p.maxPoint >= p.minPoint)
    p.pointVec = arma::regspace<arma::uvec>(static_cast<arma::uword>(p.minPoint),
                                            static_cast<arma::uword>(p.maxPoint));

  // The map.
  bool error = false;
  vornaIo::vornaString readMessage;
  p.header = vornaFileTypes::ReadDrimsHeader(&error, &readMessage, vornaIo::vornaString(path));
  arma::mat full;
  // The matrix is read only with a valid header, so the error shown is the first one that
  // occurred.
  if (!error)
    full = vornaFileTypes::ReadDrimsAvgMat(&error, &readMessage, p.header);
  if (error) {
    showClusterMessage(
        statsReadError(QStringLiteral("Error while trying to read the statistics file:\n\n"), path,
                       readMessage),
        message);
    return false;
  }
  // The selected sensors and points index the file's matrix directly, so its shape must be that of
  // the loaded data.
  if (p.header.NChan != p.nChan || p.header.NPoints != p.nPoints) {
    showClusterMessage(QStringLiteral("Sorry,\nthe number of points and/or sensors in the data "
                                      "file\ndoes not agree with the number of sensors and "
                                      "points\nof the currently loaded dataset.\n"),
                       message);
    return false;
  }
  if (p.pointVec.is_empty() || p.sensorVec.is_empty()) {
    showClusterMessage(tr("Sorry,\nno sensor or no point is left to analyse with these "
                          "settings.\n"),
                       message);
    return false;
  }
  // Rows and columns now count within the selection: with channels 2 and 7 and a window from point
  // 100, entry (1, 5) is channel 7 at point 105. Cluster indices refer to this smaller map and
  // need sensorVec and pointVec to be led back.
  p.csMat = full.submat(p.sensorVec, p.pointVec);

  // Polarity: a t map is tested for its negative values by turning it round; F has one sign.
  const bool tMap =
      p.header.EffectDf == 0 || (p.header.EffectDf == -1 && p.header.DataTypeVal == 12);
  // Only a job that asks for negative values alone turns the map; with both signs or only the
  // positive one asked for, it stays as read.
  if (j.negativeStats && !j.positiveStats) {
    if (tMap)
      p.negate = true;
    else
      appendLog({tr("Negative statistics have no effect on an F map: its values are tested.")});
  }
  // The cluster search keeps values at or above a threshold, so after the change of sign a t of
  // -3.2 counts as 3.2 and the same search finds the negative effects.
  if (p.negate)
    p.csMat = -p.csMat;
  return true;
}

} // namespace QVornaDataProcessing

#pragma once
// The document: the one store of the data the user works on (data sets with their import
// selections, the results view's signal sets, the study definition, the segment map, the sensor
// configuration, the graphics view's axes records, trigger positions, ECG class averages and
// startle trials). Created once by the main window, never replaced; File > New empties it.

#include "data/dataset.h"
#include "data/sensorconfig.h"
#include "formats/timingset.h"
#include "study/qvornadef.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>

#include <armadillo>

#include <atomic>

struct ImportSignalsSelection;
struct ResultsSignalSet;

namespace QVornaPlot {
class QVornaGraphicsAxesSettings;
class QVornaGraphicsScales;
} // namespace QVornaPlot

namespace QVornaDockWidgets {
class QVornaLogger;
}

namespace QVornaMainWindow {

class QVornaMain;
class QVornaEEGView;
class QVornaGraphicsView;

class QVornaDoc : public QObject {
  Q_OBJECT
public:
  QVornaDoc();
  ~QVornaDoc() override;

  // Empties the data sets, import selections, axes records and trigger positions and restores
  // the default study definition, timing set and sensor configuration. The results-view signal
  // sets, back pointers, ECG averages and startle trials stay.
  void reset();
  // Frees the data sets and then the signal selections, each from the back; nothing else changes.
  void clearDataSets();

  // The import selection's sensor configuration of the job being loaded (the job at the main
  // window's started-jobs index) becomes the document's; nothing changes when there is no job.
  void sensorConfigFromCurrentDataSet();
  // The two header lines of a direct load into the log dock: date, program, analysis type, then
  // data format and machine.
  void writeLoadLogHeader(QDateTime start, int analysisType, int dataFormat);
  // Loads the job at the main window's started-jobs index into its target data set, without the
  // analysis thread: a DRIMS selection of every channel as the file's whole matrix (average,
  // first approximation trial or wavelet matrices), anything else as one window per chosen
  // channel. The index moves on by one in every case. False, with the reason in *errorText and
  // the log dock, when nothing could be read; fromWorkspace 1 leaves the sensor configuration.
  bool loadAverageData(int fromWorkspace, QString* errorText = nullptr);

  // Segment map queries (the graphics axes and the STARTLE and MARKER analyses). Both take
  // documentMutex: segmentCount inserts from the analysis thread while the GUI thread may read.
  // Indices (from 0) of the segments of the condition requestedName (the smallest name when it
  // is empty, which is then written back) that end inside, start inside or cover the window
  // from ... to (seconds); pickedName becomes the condition looked up when it exists.
  QList<int> segmentsInRange(const vornaFileTypes::vornaTimingSet& set, std::string& pickedName,
                             std::string& requestedName, double from, double to);
  // The number of segments under name; a name the map lacks is added with no segments.
  int segmentCount(vornaFileTypes::vornaTimingSet& set, const std::string& name);

  QList<ImportSignalsSelection*> importSelections; // owned, parallel to dataSets where opened
  QList<vornaData::vornaDataSet*> dataSets;        // owned, in loading order
  QList<ResultsSignalSet*> resultsSignalSets;      // not owned
  QVornaData::QVornaDef studyDefinition;
  vornaFileTypes::vornaTimingSet timingSet;
  vornaData::vornaSensorConfig sensorConfig;
  QList<QVornaPlot::QVornaGraphicsAxesSettings*> graphicsAxesSettings; // owned
  QVornaPlot::QVornaGraphicsScales* graphicsScales = nullptr;          // owned
  QVornaPlot::QVornaGraphicsAxesSettings* extraAxesSettings = nullptr; // owned
  QVornaMain* mainWindow = nullptr;
  QVornaEEGView* eegView = nullptr;
  QVornaGraphicsView* graphicsView = nullptr;
  QVornaDockWidgets::QVornaLogger* logger = nullptr;
  // Every change of the lists above happens under this mutex: the analysis thread appends data
  // sets while the GUI thread reads them.
  QMutex documentMutex;
  QList<int> triggerPositions;
  QList<arma::Mat<double>> ecgClassAverages;
  int currentStartleTrial = 0;
  int startleTrialCount = 0;
  std::vector<vornaData::vornaNamedIntervalF> startleTrials;
  // Each scored startle trial's place among its tag's probes in the timing file (0 the first),
  // the index its rows store: a probe left out before it does not shift it. Written by the
  // scoring stage under documentMutex; empty until a scoring stage ran.
  std::vector<int> startleProbeIndices;
  // Whether the results of the recording are saved: the ECG, EDA, startle and marker saves clear it
  // when they start (a save of the edits too) and set it once they have stored the results.
  // Written by the analysis thread.
  std::atomic<bool> resultsSaved{true};

private:
  void deleteOwned();
  bool loadAverageDataOf(int fromWorkspace, QString* error);
  bool loadMatrix(vornaData::vornaDataSet& ds, int type, int entries, QString* error);
  bool loadWindows(vornaData::vornaDataSet& ds, int format, const ImportSignalsSelection& selection,
                   QString* error);
};

} // namespace QVornaMainWindow

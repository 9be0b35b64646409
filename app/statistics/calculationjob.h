#pragma once
// One run of the calculator thread as the calculate dialog builds it: what to compute, from what,
// and the pointers to the dialog's and main window's shared objects (log, task channel, pause
// and stop) the thread reports through. A plain value: copying copies every field; the pointed-to
// objects outlive the job and are never owned by it.

#include "data/intervals.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QMutex;
class QWaitCondition;
struct FactorialDesign;
struct GuiTaskChannel;

namespace QVornaMainWindow {
class QVornaDoc;
}

namespace QVornaData {
class QVornaDef;
}

// One filter set carried unfilled by the dialog: the calculator keeps its own filters in the
// study definition.
struct CalculationFilterSlot {
  std::array<arma::Mat<double>, 4> matrices;
  QString name;
  QString text;
  bool enabled = false;
};

// The one output a job writes after its steps: the results text file, the processed data sets
// over the input files, as renamed copies beside them or in another folder, the factorial-design
// data files, or nothing.
enum class CalculationOutput {
  None,
  TextFile,
  OverwrittenFiles,
  RenamedCopies,
  DifferentFolder,
  FactorialDesign
};

struct CalculationJob {
  bool aborted = false; // a check of the job failed or the user declined a question
  std::vector<std::vector<int>> sensorGroups; // 0-based sensor rows per group
  QList<QStringList> sensorGroupTexts;        // the channel names of each group
  QStringList sensorGroupNames;               // each group's name in the dock (may be empty)
  std::vector<vornaData::vornaInterval> intervals;
  QMutex* logMutex = nullptr;
  QMutex* logFilePathMutex = nullptr;
  QString studyFolder;
  QString* logFilePath = nullptr; // the dialog's copy of the HTML log path
  QStringList* logLines = nullptr;
  QStringList batchFiles; // the job's input files, in list order
  // An ANOVA's places of its inputs (batch files or opened data sets) when the subject codes of
  // their names ordered them: entry i is the input that takes the design's place i. Empty: the
  // inputs in list order. The note says why; the log keeps it.
  QList<qsizetype> designOrder;
  QString designOrderNote;
  QString rExportTableFile;
  QString rExportFile;
  QString rImportFile;
  FactorialDesign* design = nullptr;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  // The settings of this run (the study definition with what the dialog showed and what the run
  // needs for itself); null: the document's study definition. The user's stored choices are
  // never changed for a run.
  std::shared_ptr<const QVornaData::QVornaDef> settings;
  int calculationType = 0; // QVorna::CalculationType
  QMutex* workerMutex1 = nullptr;
  QMutex* calculationPauseMutex = nullptr;
  QMutex* calculationStopMutex = nullptr;
  QMutex* anovaPauseMutex = nullptr;
  QMutex* anovaStopMutex = nullptr;
  QMutex* workerMutex2 = nullptr;
  // The main window's GUI-task channel, as the analysis jobs name it.
  QMutex* taskMutex = nullptr;
  QString* taskName = nullptr;
  QString* taskText = nullptr;
  QWaitCondition* taskCondition = nullptr;
  bool* taskDone = nullptr;
  QString* fileDialogFilter = nullptr;
  QString* fileDialogDirectory = nullptr;
  QString* sqlErrorText = nullptr;
  QString calculationFile;
  int analysisType = 0; // QVorna::Analysis when the job was built
  int dataFormat = 0;   // QVorna::DataFormat
  // The cluster-level settings.
  int minLag = 0;
  int minNeighbours = 0;
  QString clusterFile;
  bool roiEnabled = false;
  bool roiLeftRightEnabled = false;
  bool roiLeft = false;
  bool roiRight = false;
  bool roiFrontBackEnabled = false;
  bool roiFront = false;
  bool roiBack = false;
  bool roiMaxPolarAngleEnabled = false;
  double roiMaxPolarAngle = 0.0;
  double alpha1 = 0.0;
  double alpha2 = 0.0;
  double maxDistNeighbours = 0.0;
  bool ioiEnabled = false;
  bool ioiCustom = false;
  bool ioiUseDockingIntervals = false;
  double ioiStart = 0.0;
  double ioiEnd = 0.0;
  bool positiveStats = false;
  bool negativeStats = false;
  bool spareFlag = false;
  std::array<CalculationFilterSlot, 4> filterSlots;
  // The dialog's list of opened data sets when the run started: entry texts and selection.
  QStringList openedDataSetNames;
  QList<bool> openedDataSetSelected;
  // The output the dialog's data-out page showed when the run started; unset for a job the
  // dialog did not build, which takes the study definition's choices.
  std::optional<CalculationOutput> output;
  // The user agreed to replace the input files with the processed data sets.
  bool replaceInputFiles = false;
  // The average page's block size (0: no blocks), which the study definition keeps only as a
  // flag, and the path of the difference page's reference file (empty: none chosen).
  int averageBlockSize = 0;
  QString differenceReference;
};

// Points the job's task, pause and stop members at the main window's channel; the calculation
// pause is the channel's pause, which the main window's pause action holds.
void bindCalculationTaskChannel(CalculationJob& job, GuiTaskChannel& channel);

#pragma once
// The statistics thread of the calculate dialog: one request at a time (ANOVA or t-test, with or
// without permutations) on copies of the dialog's task and design. Its run creates the driver in
// the worker thread, wires the driver to the dialog and the main window, lets it do the request
// and deletes it again.

#include "dialogs/calculate/factorialdesign.h"
#include "matrix/matrixtypes.h"
#include "statistics/qvornarthreaddriver.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QMutex;
class QWaitCondition;

namespace QVornaDockWidgets {
class QVornaLogger;
}
namespace QVornaData {
class QVornaDef;
}
namespace QVornaMainWindow {
class QVornaDoc;
class QVornaStatsView;
} // namespace QVornaMainWindow
namespace QVornaDialogs {
class QVornaCalculateDialog;
class QVornaStatsDialog;
} // namespace QVornaDialogs

namespace QVornaDataProcessing {

// One statistics request as the calculate dialog's run slots fill it. The pointers refer to
// members of the dialog and the main window that outlive the request; the task owns only its
// text and numbers.
struct RTask {
  QVornaDockWidgets::QVornaLogger* logDock = nullptr;
  QString studyFolder;
  int analysisType = 0;
  int dataFormat = 0;
  QMutex* logMutex = nullptr;
  QMutex* logFilePathMutex = nullptr;
  QMutex* calculationPauseMutex = nullptr;
  QMutex* anovaStopMutex = nullptr;
  QStringList* logLines = nullptr;
  QString* logFilePath = nullptr;
  QMutex* guiTaskMutex = nullptr;
  QString* guiTaskName = nullptr;
  QWaitCondition* guiTaskCondition = nullptr;
  bool* guiTaskDone = nullptr; // set by the GUI when it has answered; guards against early wakes
  int calculationType = 0;     // 1 ANOVA, 2 with permutations, 7 t-test, 8 with permutations
  // The t-test page's choice, read by the t-tests only.
  TTestKind tTestKind = TTestKind::OneSample;
  int tTestSubjects = 0;
  // The settings the dialog showed for this request; null: the document's study definition.
  std::shared_ptr<const QVornaData::QVornaDef> settings;
};

// What a single ANOVA leaves for the statistics dialog's plots, copied out of the driver in the
// worker thread and handed to the GUI thread as a whole.
struct AnovaResults {
  arma::Mat<double> data;                     // one row per subject, one column per within cell
  std::vector<std::vector<int>> groupIndices; // subjects of every between cell
  QList<AnovaFactor> withinFactors;
  QList<AnovaFactor> betweenFactors;
  arma::Mat<double> withinDesign;  // level of every within factor in every within cell
  arma::Mat<double> betweenDesign; // levels of the between factors in every between cell
  int nWithinFactors = 0;
  int nBetweenFactors = 0;
  int nSubjects = 0;
  int nWithinCells = 0;
  int nFactors = 0;
  int nRows = 0;
  int nColumns = 0;
  arma::Mat<double> subjectLevels; // level of every subject in every between factor
};

class QVornaRThread : public QThread {
  Q_OBJECT

public:
  QVornaRThread();
  // The thread must have finished.
  ~QVornaRThread() override;

  // Copies the task, remembers the dialog that sent it and takes the task's references. Called
  // while the thread is not running.
  void setTask(const RTask& task, QVornaDialogs::QVornaCalculateDialog* dialog);
  // Copies the design of the request.
  void setDesign(const FactorialDesign& design);

  QVornaRThreadDriver* driver = nullptr; // only valid inside run
  QVornaMainWindow::QVornaStatsView* statsView = nullptr;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QVornaDialogs::QVornaStatsDialog* statsDialog = nullptr;
  std::unique_ptr<FactorialDesign> design;
  std::unique_ptr<RTask> task;
  QVornaDialogs::QVornaCalculateDialog* calculateDialog = nullptr;

  // References taken from the task by setTask.
  QStringList* logLines = nullptr;
  QVornaDockWidgets::QVornaLogger* logDock = nullptr;
  QMutex* logMutex = nullptr;
  QMutex* logFilePathMutex = nullptr;
  QString* logFilePath = nullptr;
  QMutex* calculationPauseMutex = nullptr;
  QMutex* anovaStopMutex = nullptr;
  QMutex* guiTaskMutex = nullptr;
  QString* guiTaskName = nullptr;
  QWaitCondition* guiTaskCondition = nullptr;
  bool* guiTaskDone = nullptr;
  QString utilFolder; // the application's resource folder, for the result document's style

  // Receives, in the GUI thread, a copy of every single ANOVA's results before the dialog hears
  // of its end (the statistics dialog's plots read them). May be empty.
  std::function<void(const AnovaResults&)> takeAnovaResults;
  // Test hook: when set, run calls it with the wired driver instead of the driver's own run.
  std::function<void(QVornaRThreadDriver&)> work;
  // True while the request only serves the statistics dialog (an R backend's ANOVA is done):
  // closing the program then ends it instead of waiting for it.
  std::atomic<bool> servingStatsDialog{false};

public Q_SLOTS:
  // Ends the thread's event loop (that of the R backends); returns at once.
  void OnFinishANOVAThread();
  // A driver message the user must see, in a box over the statistics dialog.
  void OnNewThreadMessage(const QString& message);
  // "RGraphReady" (exactly): the graph file of the design last given to the thread is shown on
  // the statistics view; any other text does nothing.
  void OnStatsDialogTaskFinished(const QString& taskType);

protected:
  void run() override;
};

} // namespace QVornaDataProcessing

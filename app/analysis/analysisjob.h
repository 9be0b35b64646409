#pragma once
// One queued analysis: type, format, stage counters, copies of the study definition, the
// application settings and the import selection, and pointers to the main window's task channel
// and log members. The main window owns every job; the thread works on its own copy.

#include "dialogs/importsignalsselection.h"
#include "shell/applicationsettings.h"
#include "shell/names.h"
#include "study/qvornadef.h"

#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QWaitCondition>

namespace QVornaDockWidgets {
class QVornaLogger;
}
namespace QVornaMainWindow {
class QVornaGraphicsView;
}

struct AnalysisJob {
  QVornaDockWidgets::QVornaLogger* logger = nullptr;
  // The main window's graphics view, for engines that draw into it; null once it is gone.
  QPointer<QVornaMainWindow::QVornaGraphicsView> graphicsView;
  QMutex* pauseMutex = nullptr;
  QMutex* stopMutex = nullptr;
  QMutex* logMutex = nullptr;
  QMutex* logFilePathMutex = nullptr;
  QStringList* logLines = nullptr;
  QString* logFilePath = nullptr;
  QString studyFolder;
  QString* fileDialogFilter = nullptr;
  QString* fileDialogDirectory = nullptr;
  int analysisType = QVorna::UnknownAnalysis;
  int dataFormat = QVorna::UnknownDataFormat;
  int lastStage = 0;    // index of the last stage; stages count from 0
  int currentStage = 0; // stage at which the job runs next
  // A run of the first stage was undone (it failed or was canceled): the next resume runs the
  // first stage again instead of moving on to the second (the counter cannot go below 0).
  bool repeatFirstStage = false;
  // The stage of this job's last run that was undone (it failed, was canceled or stopped) until
  // a resume moves on; -1 for none. A save of the edits meanwhile stands in for that stage when
  // the stage was the one that saves.
  int undoneStage = -1;
  bool saveEdited = false;
  QVornaData::QVornaDef studyDefinition;
  ApplicationSettings appSettings;
  ImportSignalsSelection importSelection;
  QMutex* taskMutex = nullptr;
  QString* taskName = nullptr;
  QString* taskText = nullptr;
  QString* taskReply = nullptr;
  QWaitCondition* taskCondition = nullptr;
  bool* taskDone = nullptr;
  int* taskAnswer = nullptr;
  int* resumeChoice = nullptr;
  QString* sqlErrorText = nullptr;
  bool interactive = false;
};

// The index of the last stage of a job of `analysisType` under the study `def`. EDA runs to the
// result rows at stage 4 when it decomposes, else its stage 2 stores them; a decomposition chosen
// in its prompt moves the running job's last stage on (the thread does that).
inline int lastStageOf(int analysisType, const QVornaData::QVornaDef& def) {
  switch (analysisType) {
  case QVorna::ECG:
    return 3;
  case QVorna::EDA:
    return def.EDA_DecompositionStatus ? 4 : 2;
  case QVorna::ERPERF:
    return 5;
  case QVorna::STARTLE:
  case QVorna::EMG:
  case QVorna::MARKER:
  case QVorna::ICG:
  case QVorna::RESP:
  case QVorna::RESPCALIB:
  case QVorna::PULSE:
  case QVorna::BP:
  case QVorna::CO2:
  case QVorna::ACCEL:
  case QVorna::SPECTRAL:
  case QVorna::CROSSSPECTRAL:
    return 1;
  default:
    return 0;
  }
}

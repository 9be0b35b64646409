#pragma once
// The main window's queue of analysis jobs and its counters. The analysis thread moves the
// counters back when a run is canceled, so both sides change them only under `mutex`.

#include "analysis/analysisjob.h"

#include <QtCore/QMutex>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

struct AnalysisJobQueue {
  QMutex mutex;
  std::vector<std::unique_ptr<AnalysisJob>> jobs; // in the order queued since the last new session
  QStringList jobFiles;                           // one path per job; empty for a tools job
  int jobsStarted = 0;                            // also the index of the next job to start
  int shownDataSets = 0;
  int currentStage = 0;
  bool batchRunning = false;
  int batchIndex = 0;
  // What a batch's automatic artefact editing does with an editing record the user set by hand,
  // asked once at the batch's start: replace it, keep it (the recording is averaged with it), or
  // replace it after a copy beside it. And what became of each such record, for the summary.
  enum class HandSetEditing { Replace, Keep, KeepCopy };
  HandSetEditing handSetEditing = HandSetEditing::Replace;
  struct HandSetRecord {
    QString record;
    QString copy; // KeepCopy: the copy's path
    HandSetEditing fate = HandSetEditing::Replace;
  };
  std::vector<HandSetRecord> handSetRecords;
  // The run canceled last could not read its file's samples (set before it reports the cancel),
  // and the reason.
  bool readFailed = false;
  QString readFailure;
  // The run canceled last refused its recording (another recording's results hold its subject,
  // session and channel): there is nothing of it to resume or save.
  bool recordingRefused = false;
  // The run canceled last was refused by an error it cannot get past (a setting to mend, a file
  // to correct): resuming would only repeat the refusal. The stage it was refused at, and its
  // reason as the log shows it, empty when the run showed the user a box of its own.
  bool runRefused = false;
  int refusedStage = 0;
  QString refusal;
  // The run canceled last ended its file without the result (an error, an exception, a step
  // canceled; not a stop): the reason in the words its log gives, one HTML line. A batch's
  // summary names the file with it, in whatever language the log speaks.
  QString failure;
  // The run finished last was its job's last stage: the analysis has ended.
  bool runEnded = false;

  // Takes out the job whose first run could not read its file (its start undone, so it is the
  // one at jobsStarted) and returns the index of the data set it was to fill (-1 for none). That
  // data set goes too: the jobs that fill later data sets move down by one.
  int takeUnreadJob() {
    QMutexLocker lock(&mutex);
    if (jobsStarted < 0 || jobsStarted >= static_cast<int>(jobs.size()))
      return -1;
    const auto at = jobs.begin() + jobsStarted;
    const int dataSet = (*at)->importSelection.dataSetIndex;
    jobs.erase(at);
    jobFiles.removeAt(jobsStarted);
    if (dataSet >= 0)
      for (const std::unique_ptr<AnalysisJob>& job : jobs)
        if (job->importSelection.dataSetIndex > dataSet)
          --job->importSelection.dataSetIndex;
    return dataSet;
  }

  // Undoes the start of the current run: the counters and the first job's stage go back by one,
  // the job noting the stage that was undone; with clearSaveEdited the first job no longer asks
  // for saving edited data.
  void undoJobStart(bool clearSaveEdited) {
    QMutexLocker lock(&mutex);
    if (currentStage > 0)
      --currentStage;
    if (!jobs.empty()) {
      // A save of the edits starts no stage of its own.
      if (!jobs.front()->saveEdited)
        jobs.front()->undoneStage = jobs.front()->currentStage;
      if (jobs.front()->currentStage > 0)
        --jobs.front()->currentStage;
      else
        jobs.front()->repeatFirstStage = true;
      if (clearSaveEdited)
        jobs.front()->saveEdited = false;
    }
    if (jobsStarted > 0)
      --jobsStarted;
  }
};

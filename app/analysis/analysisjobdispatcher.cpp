// Job dispatcher: start or postpone queued jobs, the retry timer, resume and save runs.
#include "analysis/analysisjobdispatcher.h"

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"

namespace QVornaDataProcessing {

namespace {
constexpr int retryMilliseconds = 500;
}

AnalysisJobDispatcher::AnalysisJobDispatcher(QVornaAnalysisThread& t, AnalysisJobQueue& q,
                                             GuiTaskChannel& c, QObject* parent)
    : QObject(parent), thread(t), queue(q), channel(c), timer(this) {
  connect(&timer, &QTimer::timeout, this, &AnalysisJobDispatcher::onPostponedAnalysisTimer);
}

// Only addresses are stored, so jobs bound to one channel share its mutexes and reply fields, and
// the channel must outlive them.
void bindTaskChannel(AnalysisJob& job, GuiTaskChannel& channel) {
  job.pauseMutex = &channel.pauseMutex;
  job.stopMutex = &channel.stopMutex;
  job.logMutex = &channel.logMutex;
  job.logFilePathMutex = &channel.logFilePathMutex;
  job.logLines = &channel.logLines;
  job.logFilePath = &channel.logFilePath;
  job.fileDialogFilter = &channel.fileDialogFilter;
  job.fileDialogDirectory = &channel.fileDialogDirectory;
  job.taskMutex = &channel.taskMutex;
  job.taskName = &channel.taskName;
  job.taskText = &channel.taskText;
  job.taskReply = &channel.taskReply;
  job.taskCondition = &channel.taskCondition;
  job.taskDone = &channel.taskDone;
  job.taskAnswer = &channel.taskAnswer;
  job.resumeChoice = &channel.resumeChoice;
  job.sqlErrorText = &channel.sqlErrorText;
}

std::unique_ptr<AnalysisJob> AnalysisJobDispatcher::newJob() const {
  auto job = std::make_unique<AnalysisJob>();
  bindTaskChannel(*job, channel);
  return job;
}

void AnalysisJobDispatcher::postpone() {
  timer.setInterval(retryMilliseconds);
  // The timer repeats, and starting it while it runs begins the interval afresh;
  // onPostponedAnalysisTimer stops it once no job is left to start.
  timer.start();
}

void AnalysisJobDispatcher::queueJob(std::unique_ptr<AnalysisJob> job, const QString& file,
                                     bool resetProgress) {
  {
    // The lock ends with this block: startJob locks the same non-recursive mutex and would
    // deadlock under it.
    QMutexLocker lock(&queue.mutex);
    queue.jobs.push_back(std::move(job));
    queue.jobFiles << file;
  }
  if (thread.isRunning()) {
    postpone();
    return;
  }
  if (resetProgress)
    Q_EMIT progressReset();
  int next = 0;
  {
    QMutexLocker lock(&queue.mutex);
    // The first job not yet started goes next, which need not be the one just added: with
    // jobsStarted at 1 and a fourth job appended, index 1 starts.
    next = queue.jobsStarted;
  }
  startJob(next);
}

void AnalysisJobDispatcher::startJob(int index) {
  QStringList files;
  {
    QMutexLocker lock(&queue.mutex);
    if (index < 0 || index >= static_cast<int>(queue.jobs.size()))
      return;
    thread.setJob(*queue.jobs[static_cast<std::size_t>(index)]);
    files << queue.jobFiles.value(index);
    // Counted when a run starts, not when it ends, so the next start takes the job behind it;
    // undoJobStart takes the count back.
    queue.jobsStarted = index + 1;
  }
  thread.setFileList(files);
  thread.start(QThread::TimeCriticalPriority);
}

void AnalysisJobDispatcher::onPostponedAnalysisTimer() {
  if (thread.isRunning())
    return;
  // A waiting save goes ahead of the jobs not yet started.
  if (saveWaiting) {
    startSave();
    return;
  }
  int next = 0;
  {
    QMutexLocker lock(&queue.mutex);
    if (queue.jobsStarted >= queue.jobFiles.size()) {
      timer.stop();
      return;
    }
    next = queue.jobsStarted;
  }
  startJob(next);
}

void AnalysisJobDispatcher::continueQueue() {
  {
    QMutexLocker lock(&queue.mutex);
    if (queue.jobsStarted >= queue.jobFiles.size())
      return;
  }
  postpone();
}

void AnalysisJobDispatcher::resume(bool resetProgress) {
  {
    QMutexLocker lock(&queue.mutex);
    if (queue.jobs.empty())
      return;
    // The jobs behind the first count as not started again, so they run again after it.
    queue.jobsStarted = 0;
    queue.shownDataSets = 0;
    AnalysisJob& front = *queue.jobs.front();
    front.undoneStage = -1;
    if (front.repeatFirstStage) {
      // The first stage did not complete: it runs again, with what the user changed since.
      front.repeatFirstStage = false;
    } else {
      // Undoing stage 2 left the counter at 1, and this brings it back to 2. Undoing stage 0
      // leaves it at 0, where the increment would skip to stage 1, hence the flag.
      ++front.currentStage;
      ++queue.currentStage;
    }
  }
  // The counters have already moved, so the postponed start takes index 0 at the new stage.
  if (thread.isRunning()) {
    postpone();
    Q_EMIT controlsForState(3, true, false, false);
    return;
  }
  if (resetProgress)
    Q_EMIT progressReset();
  Q_EMIT controlsForState(3, true, false, false);
  startJob(0);
}

void AnalysisJobDispatcher::saveData() {
  {
    QMutexLocker lock(&queue.mutex);
    if (queue.jobs.empty())
      return;
  }
  if (thread.isRunning()) {
    // Dropping the request would lose the user's edits: it runs as soon as the thread is idle.
    saveWaiting = true;
    postpone();
    return;
  }
  startSave();
}

void AnalysisJobDispatcher::startSave() {
  // Cleared before the run starts, or the next idle tick would save again.
  saveWaiting = false;
  timer.stop();
  {
    QMutexLocker lock(&queue.mutex);
    queue.jobsStarted = 0;
    queue.shownDataSets = 0;
    // No stage counter moves, unlike in resume: the first job runs again at its present stage with
    // this flag set.
    queue.jobs.front()->saveEdited = true;
  }
  Q_EMIT progressReset();
  Q_EMIT controlsForState(3, false, false, false);
  startJob(0);
  // Jobs queued behind the save still start when it has ended.
  QMutexLocker lock(&queue.mutex);
  // startJob(0) sets jobsStarted to 1: with three jobs queued the timer goes on at index 1, with
  // one it stays stopped.
  if (queue.jobsStarted < queue.jobFiles.size())
    postpone();
}

} // namespace QVornaDataProcessing

#pragma once
// A main-window name for one counter or flag of the analysis job queue. The analysis thread
// changes the queue's values under its mutex (a canceled run moves the stage back), so the main
// window reads and writes the same value under the same mutex instead of keeping a copy that
// could disagree. Never use it while holding the queue's mutex.

#include "analysis/analysisjobqueue.h"

#include <QtCore/QMutexLocker>

template <class T, T AnalysisJobQueue::*Member> class QueueValue {
public:
  explicit QueueValue(AnalysisJobQueue& jobQueue) : queue(jobQueue) {}
  QueueValue(const QueueValue&) = delete;
  QueueValue& operator=(const QueueValue&) = delete;

  operator T() const {
    QMutexLocker lock(&queue.mutex);
    return queue.*Member;
  }
  QueueValue& operator=(T value) {
    QMutexLocker lock(&queue.mutex);
    queue.*Member = value;
    return *this;
  }

private:
  AnalysisJobQueue& queue;
};

#pragma once
// Plays the GUI for an analysis or calculator thread under test: binds the thread's whole task
// channel (tasks, log, pause and stop), records every task the thread posts and answers it at
// once, on the posting thread and under the task mutex, with the handler registered for its name.

#include "analysis/analysisjob.h"
#include "analysis/analysisjobdispatcher.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "statistics/qvornacalculatorthread.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>

namespace vornaTest {

class TaskResponder {
public:
  // Binding sets the thread's job from a default one: construct the responder before the test
  // sets the analysis type, format, study definition or files.
  TaskResponder(QVornaDataProcessing::QVornaAnalysisThread& t, GuiTaskChannel& c) : channel(c) {
    AnalysisJob job;
    QVornaDataProcessing::bindTaskChannel(job, channel);
    t.setJob(job);
    QObject::connect(
        &t, &QVornaDataProcessing::QVornaAnalysisThread::waitingForGuiTask, &t,
        [this] { answer(); }, Qt::DirectConnection);
  }
  // The calculator keeps the job it has and gets the channel's task, pause and stop members:
  // construct the responder after setCalculation.
  TaskResponder(QVornaDataProcessing::QVornaCalculatorThread& t, GuiTaskChannel& c) : channel(c) {
    CalculationJob job = *t.job;
    bindCalculationTaskChannel(job, channel);
    job.calculationStopMutex = &channel.stopMutex;
    t.setCalculation(job);
    QObject::connect(
        &t, &QVornaDataProcessing::QVornaCalculatorThread::waitingForGuiTask, &t,
        [this] { answer(); }, Qt::DirectConnection);
  }

  // The handler of one task; it may write the channel's reply texts and the thread's members
  // (filter designs, dialog records, canceled flags). Unregistered tasks are just recorded.
  void on(const QString& task, std::function<void()> handler) { handlers[task] = handler; }
  // Replies to a task with the given texts in turn (the last one again once they run out).
  void reply(const QString& task, const QStringList& replies) {
    on(task, [this, task, replies] {
      const int n = replyCount[task]++;
      channel.taskReply = replies.value(qMin(n, static_cast<int>(replies.size()) - 1));
    });
  }
  // Forgets the tasks posted, the replies given and every handler: a new case starts afresh.
  void clear() {
    tasks.clear();
    taskTexts.clear();
    handlers.clear();
    replyCount.clear();
  }
  // How often a task was posted.
  int count(const QString& task) const { return static_cast<int>(tasks.count(task)); }

  QStringList tasks;     // every posted task name, in order
  QStringList taskTexts; // the task text of each, in the same order

private:
  void answer() {
    // The thread holds the task mutex while it emits, so the channel is ours here.
    tasks << channel.taskName;
    taskTexts << channel.taskText;
    if (const auto it = handlers.constFind(channel.taskName); it != handlers.constEnd())
      (*it)();
    channel.taskDone = true;
  }

  GuiTaskChannel& channel;
  QHash<QString, std::function<void()>> handlers;
  QHash<QString, int> replyCount;
};

} // namespace vornaTest

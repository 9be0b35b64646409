#pragma once
// A calculator thread under test with everything a run reports through: a document whose study
// definition the steps read, the dialog's log members, a task channel answered at once, and a
// record of every signal in the order the thread sent it. Settings start from a job that selects
// no step and writes no output (data from files, no intervals, no text file).

#include "dialogs/calculate/factorialdesign.h"
#include "document/qvornadoc.h"
#include "statistics/qvornacalculatorthread.h"
#include "taskresponder.h"
#include "vornaapptest.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QStringList>

#include <memory>

namespace vornaTest {

class CalculatorRun {
public:
  CalculatorRun() {
    application();
    QVornaData::QVornaDef& d = doc.studyDefinition;
    d.CALCULATE_DataInDatabaseDataInDataBase = false;
    d.CALCULATE_DataInERPERF = true;
    d.CALCULATE_DataInERPERFOpenedDataSets = false;
    d.CALCULATE_DataInERPERFDatasetsInBatch = true;
    d.CALCULATE_CalcIntervals = false;
    d.CALCULATE_DataOutSelectedValuesSaveToText = false;
    job.document = &doc;
    job.design = &design;
    job.logMutex = &logMutex;
    job.logFilePathMutex = &logFilePathMutex;
    job.logFilePath = &logFilePath;
    job.logLines = &logLines;
    job.studyFolder = QStringLiteral("/study");
    thread.logMutex = &logMutex;
    thread.logFilePathMutex = &logFilePathMutex;
    thread.document = &doc;
    using QVornaDataProcessing::QVornaCalculatorThread;
    const auto record = [this](const QString& name) {
      QMutexLocker lock(&eventMutex);
      events << name;
    };
    const auto direct = Qt::DirectConnection;
    QObject::connect(
        &thread, &QVornaCalculatorThread::threadFinished, &thread,
        [record] { record(QStringLiteral("threadFinished")); }, direct);
    QObject::connect(
        &thread, &QVornaCalculatorThread::threadError, &thread,
        [this, record](const QString& text) {
          record(QStringLiteral("threadError"));
          QMutexLocker lock(&eventMutex);
          errors << text;
        },
        direct);
    QObject::connect(
        &thread, &QVornaCalculatorThread::progress, &thread,
        [record] { record(QStringLiteral("progress")); }, direct);
    QObject::connect(
        &thread, &QVornaCalculatorThread::updateLog, &thread,
        [record](bool decode, bool breakLines) {
          record(decode && !breakLines ? QStringLiteral("updateLog")
                                       : QStringLiteral("updateLog(other)"));
        },
        direct);
    QObject::connect(
        &thread, &QVornaCalculatorThread::updateLogFilePath, &thread,
        [record] { record(QStringLiteral("updateLogFilePath")); }, direct);
    QObject::connect(
        &thread, &QVornaCalculatorThread::textFileWritten, &thread,
        [record] { record(QStringLiteral("textFileWritten")); }, direct);
    QObject::connect(
        &thread, &QVornaCalculatorThread::rTextFileWritten, &thread,
        [record] { record(QStringLiteral("rTextFileWritten")); }, direct);
  }

  QVornaData::QVornaDef& settings() { return doc.studyDefinition; }

  // Hands the job over (with the task channel bound) and runs it to its end.
  void run() {
    thread.setCalculation(job);
    responder = std::make_unique<TaskResponder>(thread, channel);
    thread.start();
    thread.wait();
  }
  // Starts the job without waiting for it.
  void start() {
    thread.setCalculation(job);
    responder = std::make_unique<TaskResponder>(thread, channel);
    thread.start();
  }

  // Events other than log updates, in order.
  QStringList milestones() const {
    QStringList out;
    for (const QString& e : events)
      if (e != QLatin1String("updateLog"))
        out << e;
    return out;
  }
  int count(const QString& event) const { return static_cast<int>(events.count(event)); }

  QVornaMainWindow::QVornaDoc doc;
  FactorialDesign design;
  GuiTaskChannel channel;
  QMutex logMutex;
  QMutex logFilePathMutex;
  QString logFilePath;
  QStringList logLines;
  CalculationJob job;
  QVornaDataProcessing::QVornaCalculatorThread thread;
  std::unique_ptr<TaskResponder> responder;
  QMutex eventMutex;
  QStringList events;
  QStringList errors;
};

} // namespace vornaTest

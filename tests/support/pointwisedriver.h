#pragma once
// For the tests of the statistics driver's pointwise ANOVA: a driver bound to its own log,
// pause, stop and GUI-task members, a task responder that answers every posted task at once
// through the driver's hand-shake, a main window whose study folder is a fresh scratch folder
// (navigator trigger point and a first data set for the file headers), the text fixtures, and
// readers of the result files.

#include "data/dataset.h"
#include "data/datatrace.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "formats/drimsheader.h"
#include "formats/waveletfile.h"
#include "formats/waveletheader.h"
#include "mainwindow/qvornamain.h"
#include "statistics/qvornarthreaddriver.h"
#include "system/debugoutput.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtCore/QWaitCondition>

#include <armadillo>

#include <map>
#include <memory>
#include <vector>

namespace vornaTest {

// A main window kept for the whole test process: building one per test costs more than the
// tests themselves. Never destroyed, like the process's application: destroyed among the
// statics at exit, its GL viewer would outlive the platform it was made on.
inline QVornaMainWindow::QVornaMain& pointwiseMainWindow() {
  static QVornaMainWindow::QVornaMain* const window = mainWindow().release();
  return *window;
}

class PointwiseDriver {
public:
  // kTrigger and kRate are what the result files' headers must carry.
  static constexpr int kTrigger = 51;
  static constexpr double kRate = 250.0;

  PointwiseDriver() {
    QVornaMainWindow::QVornaMain& main = pointwiseMainWindow();
    main.studyFolder = study.path();
    main.navigator->TriggerPoint = kTrigger;
    QVornaMainWindow::QVornaDoc* doc = main.doc;
    doc->clearDataSets();
    doc->studyDefinition = QVornaData::QVornaDef();
    auto* set = new vornaData::vornaDataSet;
    auto* trace = new vornaData::vornaDataTrace;
    trace->SampleRate = kRate;
    set->dataTraces.push_back(trace);
    wavelet.SampRate = 250.0f;
    wavelet.StartF0 = 4.0f;
    wavelet.EndF0 = 40.0f;
    wavelet.DeltaF0 = 2.0f;
    wavelet.NTrials = 17.0f;
    set->waveletHeader = new vornaFileTypes::vornaWaveletHeader(wavelet);
    doc->dataSets.append(set);
    driver.design = std::make_unique<FactorialDesign>();
    driver.document = doc;
    driver.mainWindow = &main;
    driver.logMutex = &logMutex;
    driver.logLines = &logLines;
    driver.calculationPauseMutex = &pauseMutex;
    driver.anovaStopMutex = &stopMutex;
    driver.taskMutex = &taskMutex;
    driver.taskName = &taskName;
    driver.taskWaitCondition = &taskCondition;
    driver.taskDone = &taskDone;
    // The driver holds the task mutex while it emits: the channel is ours here.
    QObject::connect(
        &driver, &QVornaDataProcessing::QVornaRThreadDriver::waitingForGuiTask, &driver,
        [this] {
          tasks << taskName;
          taskDone = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        &driver, &QVornaDataProcessing::QVornaRThreadDriver::progress, &driver,
        [this] { ++progressCount; }, Qt::DirectConnection);
  }
  ~PointwiseDriver() { pointwiseMainWindow().doc->clearDataSets(); }
  PointwiseDriver(const PointwiseDriver&) = delete;
  PointwiseDriver& operator=(const PointwiseDriver&) = delete;

  QString studyPath(const QString& relative) const { return QDir(study.path()).filePath(relative); }
  // The entries of a folder below the study folder, by name.
  QStringList entries(const QString& relative) const {
    return QDir(studyPath(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
  }

  QTemporaryDir study;
  vornaFileTypes::vornaWaveletHeader wavelet;
  QVornaDataProcessing::QVornaRThreadDriver driver;
  QMutex logMutex, pauseMutex, stopMutex, taskMutex;
  QString taskName;
  QWaitCondition taskCondition;
  bool taskDone = false;
  QStringList logLines;
  QStringList tasks;
  int progressCount = 0;
};

// The lines of a fixture file without its comment lines, each split into its words.
inline std::vector<QStringList> fixtureLines(const QString& path) {
  QFile file(path);
  std::vector<QStringList> lines;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return lines;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (!line.startsWith(QLatin1Char('#')) && !line.trimmed().isEmpty())
      lines.push_back(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
  }
  return lines;
}

// words[first ...] as a rows x columns matrix, the values row by row.
inline arma::Mat<double> rowMajor(const QStringList& words, int first, int rows, int columns) {
  arma::Mat<double> m(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      m(r, c) = words.at(first + r * columns + c).toDouble();
  return m;
}

// A DRIMS average file read back: header and data (channels x points) plus its extra matrices.
struct AverageFile {
  bool error = true;
  vornaFileTypes::vornaDrimsHeader header;
  arma::Mat<double> data;
};
inline AverageFile readAverage(const QString& path) {
  AverageFile file;
  vornaIo::vornaString message;
  file.header = vornaFileTypes::ReadDrimsHeader(&file.error, &message, vornaIo::vornaString(path));
  if (!file.error)
    file.data = vornaFileTypes::ReadDrimsAvgMat(&file.error, &message, file.header);
  return file;
}

struct WaveletFile {
  bool error = true;
  vornaFileTypes::vornaWaveletHeader header;
  std::vector<arma::Mat<double>> bins;
};
inline WaveletFile readWavelet(const QString& path) {
  WaveletFile file;
  file.error = false; // the reader sets the flag only on failure
  vornaIo::vornaString message;
  const vornaSys::DebugCapture quiet; // the reader lists every header value
  file.header =
      vornaFileTypes::ReadWaveletHeader(&file.error, &message, vornaIo::vornaString(path));
  if (!file.error)
    file.bins = vornaFileTypes::ReadWaveletMat(&file.error, &message, file.header);
  return file;
}

} // namespace vornaTest

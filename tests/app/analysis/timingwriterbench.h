#pragma once
// What the tests of the timing-file writers share: the lists of a timing file as its reader
// groups them, and a bench that runs the writers of the analysis thread (the ERP/ERF first stage,
// the marker stages) on one recording and its timing file, as the run loop calls them.

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "document/qvornadoc.h"
#include "onerecording.h"
#include "taskresponder.h"
#include "vornatest.h"

#include "data/dataset.h"
#include "mainwindow/openingrules.h"

#include <armadillo>

#include <filesystem>
#include <map>
#include <string>

namespace vornaTest {

// The lines of each list of a timing file as the reader groups them (its condition line and
// blank lines included; the rows before any condition line are "default"), the header under "".
inline std::map<std::string, std::string> timingFileBlocks(const std::string& text) {
  std::map<std::string, std::string> blocks;
  std::string name;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t stop = text.find('\n', at);
    const std::size_t next = stop == std::string::npos ? text.size() : stop + 1;
    const std::string line = text.substr(at, next - at);
    at = next;
    if (name.empty()) {
      blocks[""] = line;
      name = "default";
      continue;
    }
    if (const auto colon = line.find(':'); colon != std::string::npos) {
      const std::string raw = line.substr(0, colon);
      const auto first = raw.find_first_not_of(" \t");
      name = first == std::string::npos
                 ? std::string(" ")
                 : raw.substr(first, raw.find_last_not_of(" \t") - first + 1);
    }
    blocks[name] += line;
  }
  return blocks;
}

// A study's marker analysis set to modify the list `input` by condition commands (no line
// commands) into the list `output`.
inline void useConditionModification(QVornaData::QVornaDef& def, const QString& input,
                                     const QString& output, const QVariantMap& commands) {
  def.MARKER_AnalysisMode = QStringLiteral("modify");
  def.MARKER_ModifyInputTag = input;
  def.MARKER_ModifyOutputTag = output;
  def.MARKER_ModificationLineBasedStatus = false;
  def.MARKER_ModificationConditionBasedStatus = true;
  def.MARKER_ModificationConditionCommands = commands;
}

// The thread with the modification's reading step in reach.
class TimingWriterThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::readTimingFile;
};

// An analysis thread under a scripted GUI (batch run: no cursor tasks) and its document, in a
// fresh scratch folder.
struct TimingWriterBench {
  explicit TimingWriterBench(const std::string& folderName) {
    attachThread(thread, queue, channel, doc);
    folder = scratchFile("timingwriters-" + folderName, "x").parent_path();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~TimingWriterBench() { doc.clearDataSets(); }
  TimingWriterBench(const TimingWriterBench&) = delete;
  TimingWriterBench& operator=(const TimingWriterBench&) = delete;

  QString log() const { return channel.logLines.join(QLatin1Char('\n')); }
  // The ERP/ERF first stage on `recording`, read as `format`; its result text.
  QString erpStage0(int format, const std::filesystem::path& recording) {
    thread.analysisType = QVorna::ERPERF;
    thread.dataFormat = format;
    thread.fileList = {QString::fromStdString(recording.string())};
    bool canceled = false;
    return thread.runErpErfAnalysis(canceled, 0, 0);
  }
  // The BDF recording as the opening leaves it for the marker analysis: `marker` at `rate` Hz
  // as its marker channel (the recording as long as the channel), its timing file read.
  void openForMarker(const std::filesystem::path& recording, const arma::vec& marker, double rate) {
    thread.analysisType = QVorna::MARKER;
    thread.dataFormat = QVorna::BDF;
    thread.fileList = {QString::fromStdString(recording.string())};
    vornaData::vornaDataSet& ds = putRecording(doc, QStringLiteral("Status"), marker, rate);
    ds.filePath = vornaIo::vornaString(recording.string());
    ds.signalList.RecordingLength = static_cast<double>(marker.n_elem) / rate;
    thread.selection.dataSetIndex = 0;
    doc.timingSet = QVornaOpening::readTimingSetForDataFile(
        QString::fromStdString(recording.string()), QVorna::MARKER, QVorna::BDF);
  }
  // Both marker stages, the modification's after its reading step; the first refusal.
  QString markerStages() {
    if (thread.studyDefinition.MARKER_AnalysisMode == QLatin1String("modify"))
      if (QString read = thread.readTimingFile(0); !read.isEmpty())
        return read;
    bool stopped = false;
    for (const int stage : {0, 1})
      if (QString result = thread.runMarkerAnalysis(&stopped, stage, 0); !result.isEmpty())
        return result;
    return {};
  }

  std::filesystem::path folder;
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  TimingWriterThread thread;
  TaskResponder responder{thread, channel};
};

} // namespace vornaTest

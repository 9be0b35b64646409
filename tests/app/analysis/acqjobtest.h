#pragma once
// Test bench of a whole job over a real recording: the shared physio ACQ file copied as
// ABC00712.acq (subject 7, session 12) beside a fresh study folder whose results go to SQLite,
// one channel of it opened into the document, and the job's stages run one by one through the
// run loop under the scripted GUI. Skipped without the shared test data.

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/headersignallists.h"
#include "taskresponder.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <filesystem>
#include <memory>
#include <string>

namespace vornaTest {

// The document as opening an ACQ recording leaves it, in place of what it held: the header and
// the channel `label`, selected whole for the job of `thread` as the import dialog's entire file
// selects it: to the recording's length.
inline void openAcqChannel(QVornaMainWindow::QVornaDoc& doc,
                           QVornaDataProcessing::QVornaAnalysisThread& thread,
                           const std::filesystem::path& recording, const QString& label) {
  doc.clearDataSets();
  bool error = true;
  vornaIo::vornaString message;
  auto header = std::make_unique<vornaFileTypes::vornaBiopacHeader>(
      vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(recording.string())));
  ASSERT_FALSE(error) << message.narrow;
  const vornaFileTypes::vornaBiopacChannelInfo info =
      vornaFileTypes::GetBiopacChannelInfo(*header, vornaIo::vornaString(label));
  auto* ds = new vornaData::vornaDataSet;
  // Every channel of the file, as opening lists them: the job names its channel by place.
  ds->signalList = vornaFileTypes::GetHeaderSignalList(*header);
  ds->biopacHeader = header.release();
  {
    QMutexLocker lock(&doc.documentMutex);
    doc.dataSets.append(ds);
  }
  thread.selection.dataSetIndex = 0;
  thread.selection.startSeconds = 0.0;
  thread.selection.endSeconds = ds->signalList.RecordingLength;
  thread.selection.channels = {ImportSignalsChannel{info.ChannelIndex, false, false, -1}};
  thread.selection.roles = {0};
}

// The same for an EDF or BDF recording (the job's data format BDF reads both) and its signal
// `index`, selected whole.
inline void openBdfChannel(QVornaMainWindow::QVornaDoc& doc,
                           QVornaDataProcessing::QVornaAnalysisThread& thread,
                           const std::filesystem::path& recording, int index) {
  doc.clearDataSets();
  bool error = true;
  vornaIo::vornaString message;
  auto header =
      std::make_unique<vornaFileTypes::vornaBiosemiHeader>(vornaFileTypes::ReadBiosemiHeader(
          &error, &message, vornaIo::vornaString(recording.string())));
  ASSERT_FALSE(error) << message.narrow;
  auto* ds = new vornaData::vornaDataSet;
  ds->signalList = vornaFileTypes::GetHeaderSignalList(*header);
  ds->filePath = header->filePath;
  const double seconds = header->sampleCount / header->samplingRate;
  ds->biosemiHeader = header.release();
  {
    QMutexLocker lock(&doc.documentMutex);
    doc.dataSets.append(ds);
  }
  thread.dataFormat = QVorna::BDF;
  thread.selection.dataSetIndex = 0;
  thread.selection.startSeconds = 0.0;
  thread.selection.endSeconds = seconds;
  thread.selection.channels = {ImportSignalsChannel{index, false, false, -1}};
  thread.selection.roles = {0};
}

// The EDA settings of an unattended run: no prompts, the decomposition on, no optimisation.
inline void edaWithoutPrompts(QVornaData::QVornaDef& def) {
  def.EDA_FilterPromptForSettingsStatus = false;
  def.EDA_DecompositionPromptForSettingsStatus = false;
  def.EDA_DecompositionStatus = true;
  def.EDA_OptimizationPromptForSettingsStatus = false;
  def.EDA_OptimizationStatus = false;
}

class AcqJobThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::run;
};

class AcqJobTest : public ::testing::Test {
protected:
  // A job of `type` up to `lastStage` on the recording's channel `channelName`; `scratchName`
  // keeps its files apart from other tests'.
  AcqJobTest(int type, int lastStage, const char* scratchName, const char* channelName)
      : analysisType(type), lastJobStage(lastStage), scratch(scratchName),
        channelLabel(channelName) {}
  void SetUp() override {
    attachThread(thread, queue, channel, doc);
    const auto dir = testDataDir();
    if (!dir)
      GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
    recording = scratchFile(scratch, "ABC00712.acq");
    std::filesystem::copy_file(*dir / "acq/physio-4.1.0.acq", recording,
                               std::filesystem::copy_options::overwrite_existing);
    study = QString::fromStdString(recording.parent_path().string()) + QStringLiteral("/Study");
    QDir(study).removeRecursively();
    QDir().mkpath(study);
    thread.studyFolder = study;
    thread.analysisType = analysisType;
    thread.dataFormat = QVorna::ACQ;
    thread.lastStage = lastJobStage;
    thread.setFileList({QString::fromStdString(recording.string())});

    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  }
  void TearDown() override { doc.clearDataSets(); }

  // The document as opening the file leaves it, in place of what it held: the header and the
  // one chosen channel.
  void openRecording() { openAcqChannel(doc, thread, recording, channelLabel); }
  // One stage of the job through the run loop; false when it did not end as done.
  bool runStage(int index) {
    thread.stage = index;
    queue.currentStage = index;
    channel.logLines.clear();
    thread.run();
    return !log().contains(QStringLiteral("unable to continue")) &&
           !log().contains(QStringLiteral("canceled"));
  }
  QString log() const { return channel.logLines.join(QLatin1Char('\n')); }
  vornaData::vornaDataSet& dataSet() { return *doc.dataSets.front(); }

  const int analysisType;
  const int lastJobStage;
  const std::string scratch;
  const char* const channelLabel;
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  AcqJobThread thread;
  TaskResponder responder{thread, channel};
  std::filesystem::path recording;
  QString study;
};

} // namespace vornaTest

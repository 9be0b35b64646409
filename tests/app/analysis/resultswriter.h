#pragma once
// One program instance's results as the shared-server tests write them: an analysis thread with
// its own connection and document, its GUI tasks answered on the spot, that runs the database
// stage and the save of an ECG, EDA, startle or marker analysis for one recording at a time into
// a server database. Each recording's values follow from `variant`, so that a later save of the
// same recording can be told from an earlier one.

#include "analysis/startlescore.h"
#include "resultsdbfixture.h"
#include "startlefixture.h"

#include <QtCore/QMutexLocker>

#include <map>
#include <vector>

namespace vornaTest {

// The analyses a writer runs and the rows one run leaves per table.
struct WrittenAnalysis {
  unsigned type;
  std::map<QString, int> rowsPerRun;
};

inline const std::vector<WrittenAnalysis>& writtenAnalyses() {
  static const std::vector<WrittenAnalysis> all = {
      {QVorna::ECG, {{"ecg", 12}, {"ecg_analysis", 1}}},
      {QVorna::EDA, {{"eda", 320}, {"eda_analysis", 1}}},
      {QVorna::STARTLE, {{"startle", 4}, {"startle_analysis", 4}}},
      {QVorna::MARKER, {{"marker", 6}}}};
  return all;
}

class ResultsWriter {
public:
  // Writes into the server database `databaseName` of `backend` (which need not exist yet).
  ResultsWriter(Backend backend, const QString& port, const QString& password,
                const QString& databaseName, const QString& studyFolder) {
    AnalysisJob job;
    QVornaDataProcessing::bindTaskChannel(job, channel);
    thread.setJob(job);
    thread.jobQueue = &queue;
    thread.document = &doc;
    thread.selection.dataSetIndex = 0;
    thread.studyFolder = studyFolder;
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = backendDriver(backend);
    def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
    def.RESULTS_Sql_ServerPort = port;
    def.RESULTS_Sql_UserName = QStringLiteral("vorna");
    def.RESULTS_Sql_PassWord = password;
    def.RESULTS_Sql_DataBaseName = databaseName;
    def.STARTLE_MarkerTag = QStringLiteral("startle");
    def.MARKER_SaveTimingFiles = false;
    thread.edaDecomposition.method = QStringLiteral("Continuous");
    QObject::connect(
        &thread, &QVornaDataProcessing::QVornaAnalysisThread::waitingForGuiTask, &receiver,
        [this] {
          // Runs inside the posting call, which holds the task mutex.
          if (channel.taskName == QLatin1String("AskResumePreviousEditing"))
            channel.resumeChoice = 2; // keep the earlier results: nothing is run again
          if (channel.taskName == QLatin1String("AskOverWritePreviousData"))
            channel.taskAnswer = QMessageBox::Ok;
          if (channel.taskName == QLatin1String("SQLError"))
            sqlTexts << channel.sqlErrorText;
          channel.taskDone = true;
        },
        Qt::DirectConnection);
  }
  ~ResultsWriter() { thread.closeConnection(); }
  ResultsWriter(const ResultsWriter&) = delete;
  ResultsWriter& operator=(const ResultsWriter&) = delete;

  // The recording (subject, session) of channel `channelName` as analysis `type` leaves it
  // before its save.
  void putRecording(unsigned type, int subject, int session, const QString& channelName,
                    double variant) {
    thread.analysisType = static_cast<int>(type);
    // Sampling rate (Hz) and length (s) of the recording.
    double rate = 100.0, seconds = 60.0;
    if (type == QVorna::ECG)
      rate = 400.0;
    else if (type == QVorna::EDA)
      rate = 16.0, seconds = 20.0;
    else if (type == QVorna::STARTLE)
      rate = 1000.0;
    const auto n = static_cast<arma::uword>(rate * seconds);
    vornaData::vornaDataSet& ds = vornaTest::putRecording(
        doc, channelName, variant + arma::linspace(1.0, static_cast<double>(n), n), rate);
    ds.subjectNumber = subject;
    ds.runNumber = session;
    ds.fileName = vornaIo::vornaString(QStringLiteral("S%1R%2.bdf").arg(subject).arg(session));
    QMutexLocker lock(&doc.documentMutex);
    doc.timingSet = {};
    vornaData::vornaDataTrace& first = *ds.dataTraces.front();
    if (type == QVorna::ECG) {
      queue.currentStage = 3;
      beats = arma::Mat<double>(12, 17);
      for (arma::uword i = 0; i < beats.n_rows; ++i)
        for (arma::uword c = 0; c < beats.n_cols; ++c)
          beats(i, c) = c == 0 ? 1.0 + 4.5 * static_cast<double>(i)
                               : variant + static_cast<double>(100 * c + i);
    } else if (type == QVorna::EDA) {
      first.AuxColumnA = 1000.0 * first.Data;
      first.AuxColumnB = first.Data;
    } else if (type == QVorna::STARTLE) {
      queue.currentStage = 1;
      for (int i = 0; i < 4; ++i)
        ds.dataTraces.push_back(new vornaData::vornaDataTrace(first));
      std::vector<double> onsets;
      for (int t = 0; t < 4; ++t) {
        const double onset = 10.0 + 10.0 * t;
        vornaData::vornaStartleTrial s;
        using QVornaDataProcessing::StartleScore;
        const auto set = [&](StartleScore f, double v) {
          QVornaDataProcessing::setStartleValue(s, f, v);
        };
        set(StartleScore::StartleOnset, onset);
        set(StartleScore::BaselineWindowStart, onset - 0.05);
        set(StartleScore::BaselineWindowEnd, onset);
        set(StartleScore::ResponseWindowStart, onset + 0.02);
        set(StartleScore::ResponseWindowEnd, onset + 0.17);
        set(StartleScore::BaselineAmplitude, 0.5);
        set(StartleScore::ResponseThresholdLevel, 0.6);
        set(StartleScore::OnsetDetectionThresholdLevel, 0.7);
        set(StartleScore::ResponseLatency, onset + 0.06);
        set(StartleScore::ResponseAmplitude, variant + t);
        set(StartleScore::OnsetLatency, onset + 0.035);
        QVornaDataProcessing::setStartleFlag(s, StartleScore::IsScored, true);
        ds.dataTraces[4]->StartleTrials.push_back(s);
        onsets.push_back(onset);
      }
      lock.unlock();
      startle::putTrials(doc, "startle", onsets);
    } else {
      std::vector<vornaData::vornaNamedIntervalF> segments;
      for (int k = 0; k < 6; ++k) {
        vornaData::vornaNamedIntervalF s;
        s.conditionCode = static_cast<int>(variant) + k;
        s.setStart(2.0 + 8.0 * k);
        s.setEnd(4.0 + 8.0 * k);
        segments.push_back(s);
      }
      doc.timingSet.conditions["default"] = segments;
    }
  }

  // The database stage of the run: connection, registration, the look for earlier results.
  QString databaseStage() {
    bool previous = false;
    const QString result = thread.prepareDatabaseSession(&previous, 0);
    thread.closeConnection();
    return result;
  }

  // The save stage of the analysis the recording was put for.
  QString save() {
    bool stopped = false;
    QString result;
    switch (thread.analysisType) {
    case QVorna::ECG:
      result = thread.writeEcgRows(beats, &stopped);
      break;
    case QVorna::EDA:
      result = thread.runEdaAnalysis(&stopped, 4, 0);
      break;
    case QVorna::STARTLE:
      result = thread.runStartleAnalysis(&stopped, 1, 0);
      break;
    default:
      result = thread.runMarkerAnalysis(&stopped, 1, 0);
      break;
    }
    thread.closeConnection();
    return result;
  }

  GuiTaskChannel channel;
  AnalysisJobQueue queue;
  QVornaMainWindow::QVornaDoc doc;
  DbThread thread;
  QObject receiver;
  QStringList sqlTexts;
  arma::Mat<double> beats;
};

} // namespace vornaTest

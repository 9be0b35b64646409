// Direct-load support of the document: the job's sensor configuration and the load log header.
#include "bytebuilder.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "relabelled.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include "analysis/analysisjobdispatcher.h"
#include "data/datatrace.h"
#include "dialogs/importsignalsselection.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/drimsapproximation.h"
#include "formats/drimsaverage.h"
#include "formats/drimsheader.h"
#include "formats/headersignallists.h"
#include "formats/vitaportheader.h"
#include "formats/waveletfile.h"

#include <QtNetwork/QHostInfo>

#include <filesystem>
#include <fstream>

namespace {

#include "../analysis/bdf_window_mne.inc"

class DocumentLoad : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    initVornaResources();
    window = std::make_unique<QVornaMainWindow::QVornaMain>(nullptr, Qt::WindowFlags(), nullptr);
    doc = window->doc;
    doc->logger = window->QVLog;
  }
  QStringList shownLines() {
    QStringList lines = window->QVLog->logEdit->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
      lines.removeLast();
    return lines;
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaMainWindow::QVornaDoc* doc = nullptr;
};

TEST_F(DocumentLoad, LogHeaderNamesTypeFormatAndMachine) {
  const QDateTime start(QDate(2026, 3, 4), QTime(5, 6, 7));
  const struct {
    int type, format;
    QString typeName, formatName;
  } cases[] = {{QVorna::VIEWAVERAGE, QVorna::DRIMS, "VIEWAVERAGE", "DRIMS"},
               {QVorna::UnknownAnalysis, QVorna::GTEC, "UnknownAnalysis", "GTEC"},
               {QVorna::ECG, QVorna::UnknownDataFormat, "ECG", "UnknownDataFormat"}};
  for (const auto& c : cases) {
    window->QVLog->clear();
    doc->writeLoadLogHeader(start, c.type, c.format);
    const QStringList lines = shownLines();
    // The second line is long: the log breaks it near 80 characters at a blank.
    ASSERT_GE(lines.size(), 2);
    const QString machine = lines.mid(1).join(QString());
    // The bold markup is rendered, not shown as text.
    EXPECT_EQ(lines[0],
              " 04.03.2026, 05:06:07,   VORNA (Qt version) 2.1 " + c.typeName + " analysis log:");
    EXPECT_TRUE(machine.startsWith("using " + c.formatName +
                                   " datafiles on a 64-bit little "
                                   "endian host (" +
                                   QHostInfo::localHostName() + ") running "))
        << machine.toStdString();
  }
}

TEST_F(DocumentLoad, SensorConfigurationOfTheJobBeingLoaded) {
  for (const char* name : {"first.vcfg", "second.vcfg"}) {
    auto job = window->jobDispatcher->newJob();
    job->importSelection.sensorConfig.SourceFilePath = vornaIo::vornaString(name);
    window->analysisJobs.jobs.push_back(std::move(job));
    window->analysisJobs.jobFiles << QString();
  }
  window->analysisJobs.jobsStarted = 1;
  doc->sensorConfigFromCurrentDataSet();
  EXPECT_EQ(doc->sensorConfig.SourceFilePath.toQString(), QStringLiteral("second.vcfg"));
  // A copy: later changes of the job do not reach the document.
  window->analysisJobs.jobs[1]->importSelection.sensorConfig.SourceFilePath =
      vornaIo::vornaString("changed.vcfg");
  EXPECT_EQ(doc->sensorConfig.SourceFilePath.toQString(), QStringLiteral("second.vcfg"));
  // No job at the index: nothing changes.
  window->analysisJobs.jobsStarted = 2;
  doc->sensorConfigFromCurrentDataSet();
  EXPECT_EQ(doc->sensorConfig.SourceFilePath.toQString(), QStringLiteral("second.vcfg"));
}

// Direct loads: a DRIMS average of 3 channels x 5 points (row c holds 10c + point) and wavelet
// files of 2 frequencies, written here, loaded as the main window's current job.
class AverageLoad : public DocumentLoad {
protected:
  void SetUp() override {
    DocumentLoad::SetUp();
    window->setDataFormat(QVorna::DRIMS, false);
    window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  }
  static arma::Mat<double> averageData() {
    arma::Mat<double> d(3, 5);
    for (arma::uword c = 0; c < 3; ++c)
      for (arma::uword p = 0; p < 5; ++p)
        d(c, p) = 10.0 * c + p;
    return d;
  }
  // A data set holding the header of a new average file, with its channel lists.
  vornaData::vornaDataSet* averageDataSet(const std::string& name) {
    const auto path = vornaTest::scratchFile("docload", name);
    EXPECT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), averageData(),
                                                 3, 5, {}, {}, 100.0f, {}, {}, 1, 0, 1, 0, -1, -1,
                                                 0, {})
                    .narrow.empty());
    bool error = true;
    vornaIo::vornaString message;
    auto* ds = new vornaData::vornaDataSet();
    ds->drimsHeader = new vornaFileTypes::vornaDrimsHeader(
        vornaFileTypes::ReadDrimsHeader(&error, &message, vornaIo::vornaString(path.string())));
    EXPECT_FALSE(error) << message.narrow;
    ds->signalList.SignalNames = {vornaIo::vornaString("Fz"), vornaIo::vornaString("Cz"),
                                  vornaIo::vornaString("Pz")};
    ds->signalList.SamplingRates = {100.0, 100.0, 100.0};
    ds->signalList.SampleCounts = {5.0, 5.0, 5.0};
    doc->dataSets.append(ds);
    return ds;
  }
  vornaData::vornaDataSet* waveletDataSet(const std::string& name) {
    const auto path = vornaTest::scratchFile("docload", name);
    const arma::Mat<double> a(3, 4, arma::fill::value(1.0));
    const arma::Mat<double> b(3, 4, arma::fill::value(2.0));
    EXPECT_TRUE(vornaFileTypes::SaveWaveletMat({a, b}, vornaIo::vornaString(path.string()), 100, 0,
                                               1, 2, 1, 7, 5, 1, 0, 0, 1, 0, 0, -1, -1)
                    .narrow.empty());
    bool error = false; // the header reader sets it only on failure
    vornaIo::vornaString message;
    auto* ds = new vornaData::vornaDataSet();
    ds->waveletHeader = new vornaFileTypes::vornaWaveletHeader(
        vornaFileTypes::ReadWaveletHeader(&error, &message, vornaIo::vornaString(path.string())));
    EXPECT_FALSE(error) << message.narrow;
    ds->signalList.SignalNames = {vornaIo::vornaString("Fz"), vornaIo::vornaString("Cz"),
                                  vornaIo::vornaString("Pz")};
    ds->signalList.SamplingRates = {100.0, 100.0, 100.0};
    ds->signalList.SampleCounts = {4.0, 4.0, 4.0};
    doc->dataSets.append(ds);
    return ds;
  }
  // Queues a job choosing `channels` of data set `index` with the given section.
  void queueJob(std::initializer_list<int> channels, int index = 0, double start = 0.0,
                double end = 1.0) {
    auto job = window->jobDispatcher->newJob();
    job->importSelection.dataSetIndex = index;
    job->importSelection.startSeconds = start;
    job->importSelection.endSeconds = end;
    for (int c : channels) {
      job->importSelection.channels.append(ImportSignalsChannel{c, false, false, -1});
      job->importSelection.roles.append(c == 0 ? 0 : 3);
    }
    job->importSelection.sensorConfig.SourceFilePath = vornaIo::vornaString("job.vcfg");
    window->analysisJobs.jobs.push_back(std::move(job));
    window->analysisJobs.jobFiles << QString();
  }
};

TEST_F(AverageLoad, AllChannelsLoadTheWholeMatrix) {
  vornaData::vornaDataSet* ds = averageDataSet("all.at");
  queueJob({0, 1, 2});
  ASSERT_TRUE(doc->loadAverageData(0));
  EXPECT_EQ(window->analysisJobs.jobsStarted, 1);
  EXPECT_EQ(ds->fileFormat, vornaFileTypes::vornaFormatDrimsAverage);
  EXPECT_EQ(ds->fileName.toQString(), QStringLiteral("all.at"));
  EXPECT_EQ(ds->channelCount, 3);
  EXPECT_EQ(ds->pointCount, 5);
  ASSERT_EQ(ds->dataTraces.size(), 3u);
  EXPECT_EQ(ds->traceRoles, (std::vector<int32_t>{1, 1, 1}));
  for (arma::uword c = 0; c < 3; ++c) {
    const arma::Col<double> want = averageData().row(c).t();
    EXPECT_TRUE(arma::approx_equal(ds->dataTraces[c]->Data, want, "absdiff", 1e-6)) << c;
  }
  EXPECT_EQ(ds->dataTraces[2]->Name.toQString(), QStringLiteral("Pz"));
  EXPECT_EQ(ds->dataTraces[2]->Unit.toQString(), QStringLiteral("mV"));
  EXPECT_EQ(ds->dataTraces[2]->SampleRate, 100.0);
  EXPECT_EQ(doc->sensorConfig.SourceFilePath.toQString(), QStringLiteral("job.vcfg"));
  // Header lines, then the reading line counting the selection's entries, closed once read.
  const QStringList lines = shownLines();
  ASSERT_GE(lines.size(), 2);
  EXPECT_TRUE(
      lines.at(lines.size() - 2).contains(QStringLiteral("reading 3 channel ERP/ERF data ...")));
  EXPECT_EQ(lines.last(), QStringLiteral("done."));
}

TEST_F(AverageLoad, FewerChannelsLoadWindowsWithTheirRoles) {
  vornaData::vornaDataSet* ds = averageDataSet("part.at");
  // Sections outside the recording read from its first to its last point.
  queueJob({2, 0}, 0, -1.0, 10.0);
  ASSERT_TRUE(doc->loadAverageData(0));
  ASSERT_EQ(ds->dataTraces.size(), 2u);
  EXPECT_EQ(ds->traceRoles, (std::vector<int32_t>{3, 0}));
  EXPECT_TRUE(arma::approx_equal(ds->dataTraces[0]->Data,
                                 arma::Col<double>(averageData().row(2).t()), "absdiff", 1e-6));
  EXPECT_EQ(ds->dataTraces[1]->Name.toQString(), QStringLiteral("Fz"));
  EXPECT_EQ(ds->dataTraces[1]->NumberOfSamples, 5.0);
  // A window load leaves the document's sensor configuration alone.
  EXPECT_TRUE(doc->sensorConfig.SourceFilePath.toQString().isEmpty());
}

TEST_F(AverageLoad, WaveletKindFromTheExtension) {
  window->setAnalysisType(QVorna::VIEWWAVELET, false);
  const struct {
    const char* name;
    int kind;
  } cases[] = {{"w.awa", vornaFileTypes::vornaFormatWaveletAmplitude},
               {"w.PWA", vornaFileTypes::vornaFormatWaveletPhase},
               {"w.Awa", vornaFileTypes::vornaFormatUnknown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc->clearDataSets();
    vornaData::vornaDataSet* ds = waveletDataSet(c.name);
    queueJob({0, 1, 2});
    ASSERT_TRUE(doc->loadAverageData(1));
    EXPECT_EQ(ds->fileFormat, c.kind);
    EXPECT_EQ(ds->frequencyCount, 2);
    ASSERT_EQ(ds->dataTraces.size(), 3u);
    // One row per frequency of the channel.
    EXPECT_EQ(ds->dataTraces[1]->AuxMatrixA.n_rows, 2u);
    EXPECT_EQ(ds->dataTraces[1]->AuxMatrixA(1, 3), 2.0);
  }
  // Workspace loads never change the sensor configuration.
  EXPECT_TRUE(doc->sensorConfig.SourceFilePath.toQString().isEmpty());
}

TEST_F(AverageLoad, FailuresReportAndConsumeTheJob) {
  vornaData::vornaDataSet* ds = averageDataSet("gone.at");
  queueJob({0, 1, 2});
  queueJob({0}, -1);
  queueJob({0});
  std::filesystem::remove(ds->drimsHeader->FilePath.narrow);
  QString reason;
  // The reader's failure.
  EXPECT_FALSE(doc->loadAverageData(0, &reason));
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_TRUE(ds->dataTraces.empty());
  // The reading line is followed by the reason, never by "done.".
  EXPECT_FALSE(shownLines().contains(QStringLiteral("done.")));
  EXPECT_EQ(shownLines().last(), reason.split(QLatin1Char('\n')).last());
  // A job without a target data set touches none.
  EXPECT_FALSE(doc->loadAverageData(0, &reason));
  EXPECT_TRUE(reason.contains(QStringLiteral("-1"))) << reason.toStdString();
  // A format without a window reader appends nothing.
  window->setDataFormat(QVorna::CNT, false);
  EXPECT_FALSE(doc->loadAverageData(0, &reason));
  EXPECT_TRUE(ds->dataTraces.empty());
  EXPECT_TRUE(ds->traceRoles.empty());
  EXPECT_EQ(window->analysisJobs.jobsStarted, 3);
  // No job left.
  EXPECT_FALSE(doc->loadAverageData(0));
  EXPECT_EQ(window->analysisJobs.jobsStarted, 4);
}

TEST_F(AverageLoad, ShortMatrixGivesTheRowsThereAre) {
  vornaData::vornaDataSet* ds = averageDataSet("short.at");
  // Two names for three channels: two traces, no read past the name list.
  ds->signalList.SignalNames.pop_back();
  queueJob({0, 1});
  ASSERT_TRUE(doc->loadAverageData(0));
  EXPECT_EQ(ds->dataTraces.size(), 2u);
}

TEST_F(AverageLoad, QueuedAverageFileWithEveryChannelLoadsWithoutTheThread) {
  vornaData::vornaDataSet* ds = averageDataSet("queued.at");
  for (int c : {0, 1, 2})
    window->currentImportSelection.channels.append(ImportSignalsChannel{c, false, false, -1});
  window->currentImportSelection.dataSetIndex = 0;
  window->pushBackFileToAnalyse(QStringLiteral("queued.at"));
  EXPECT_FALSE(window->analysisThread.isRunning());
  EXPECT_FALSE(window->jobDispatcher->postponedAnalysisTimer().isActive());
  EXPECT_EQ(window->analysisJobs.jobsStarted, 1);
  EXPECT_EQ(window->analysisJobs.jobFiles, QStringList{QStringLiteral("queued.at")});
  EXPECT_EQ(ds->dataTraces.size(), 3u);
}

// An approximation file of 3 channels x 4 points and two trials, built byte by byte in the
// reader's layout (eleven big-endian int16 header words, then one big-endian float32 matrix per
// trial, channel-major): the epoch view loads its first trial.
TEST_F(AverageLoad, ApproximationLoadsItsFirstTrial) {
  window->setAnalysisType(QVorna::VIEWEPOCH, false);
  const auto value = [](int trial, int c, int p) { return 100.0f * trial + 10.0f * c + p; };
  vornaTest::BigEndianBytes bytes;
  // Data offset 22, 3 channels, 4 points, 2 trials, 100 Hz.
  for (int16_t word : {0, 22, 0, 3, 4, 2, 100, 0, 0, 0, 0})
    bytes.i16(word);
  for (int trial = 1; trial <= 2; ++trial)
    for (int c = 0; c < 3; ++c)
      for (int p = 0; p < 4; ++p)
        bytes.f32(value(trial, c, p));
  const auto path = vornaTest::scratchFile("docload", "s01.app");
  std::ofstream(path, std::ios::binary) << bytes.bytes;
  bool error = true;
  vornaIo::vornaString message;
  auto* ds = new vornaData::vornaDataSet();
  ds->drimsAppHeader = new vornaFileTypes::vornaDrimsAppHeader(
      vornaFileTypes::ReadDrimsAppHeader(&error, &message, vornaIo::vornaString(path.string())));
  ASSERT_FALSE(error) << message.narrow;
  ds->signalList.SignalNames = {vornaIo::vornaString("Fz"), vornaIo::vornaString("Cz"),
                                vornaIo::vornaString("Pz")};
  ds->signalList.SamplingRates = {100.0, 100.0, 100.0};
  ds->signalList.SampleCounts = {4.0, 4.0, 4.0};
  doc->dataSets.append(ds);
  queueJob({0, 1, 2});

  ASSERT_TRUE(doc->loadAverageData(0));
  EXPECT_EQ(ds->fileFormat, vornaFileTypes::vornaFormatDrimsApproximation); // 12
  EXPECT_EQ(ds->fileName.toQString(), QStringLiteral("s01.app"));
  EXPECT_EQ(ds->channelCount, 3);
  EXPECT_EQ(ds->pointCount, 4);
  ASSERT_EQ(ds->dataTraces.size(), 3u);
  for (int c = 0; c < 3; ++c)
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(ds->dataTraces[static_cast<std::size_t>(c)]->Data(static_cast<arma::uword>(p)),
                value(1, c, p))
          << c << "," << p;
  EXPECT_EQ(ds->traceRoles, (std::vector<int32_t>{1, 1, 1}));
  const QStringList lines = shownLines();
  ASSERT_GE(lines.size(), 2);
  EXPECT_TRUE(
      lines.at(lines.size() - 2)
          .contains(QStringLiteral("reading 3 channel ERP/ERF approximated data epochs...")));
  EXPECT_EQ(lines.last(), QStringLiteral("done."));
}

// A window of a BDF recording's channels, loaded into the data set with the job's roles, as
// MNE-Python reads the same window.
TEST_F(DocumentLoad, BdfWindowMatchesMne) {
  const auto dir = vornaTest::testDataDir();
  if (!dir)
    GTEST_SKIP() << "shared test data not found";
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  bool error = true;
  vornaIo::vornaString message;
  auto header =
      std::make_unique<vornaFileTypes::vornaBiosemiHeader>(vornaFileTypes::ReadBiosemiHeader(
          &error, &message, vornaIo::vornaString((*dir / "bdf/test.bdf").string())));
  ASSERT_FALSE(error) << message.narrow;
  auto* ds = new vornaData::vornaDataSet();
  ds->signalList = vornaFileTypes::GetHeaderSignalList(*header);
  ds->biosemiHeader = header.release();
  doc->dataSets.append(ds);
  auto job = window->jobDispatcher->newJob();
  job->importSelection.dataSetIndex = 0;
  job->importSelection.startSeconds = kMneWindowStartSeconds;
  job->importSelection.endSeconds = kMneWindowEndSeconds;
  for (int c : kMneWindowChannels) {
    job->importSelection.channels.append(ImportSignalsChannel{c, false, false, -1});
    job->importSelection.roles.append(c == 0 ? 0 : 3);
  }
  window->analysisJobs.jobs.push_back(std::move(job));
  window->analysisJobs.jobFiles << QString();

  ASSERT_TRUE(doc->loadAverageData(0));
  ASSERT_EQ(ds->dataTraces.size(), 3u);
  EXPECT_EQ(ds->traceRoles, (std::vector<int32_t>{0, 3, 3}));
  EXPECT_EQ(ds->fileName.toQString(), QStringLiteral("test.bdf"));
  for (std::size_t i = 0; i < 3; ++i) {
    const arma::Col<double>& data = ds->dataTraces[i]->Data;
    EXPECT_EQ(ds->dataTraces[i]->Name.narrow, kMneWindowNames[i]);
    EXPECT_EQ(ds->dataTraces[i]->Unit.toQString(), QStringLiteral("uV")); // the file's unit
    ASSERT_EQ(data.n_elem, static_cast<arma::uword>(kMneWindowSamples));
    // Single-precision reference: one part in a million.
    for (int j = 0; j < kMneWindowSamples; ++j)
      ASSERT_NEAR(data(static_cast<arma::uword>(j)), kMneWindow[i][j],
                  1e-6 * std::abs(kMneWindow[i][j]) + 1e-6)
          << kMneWindowNames[i] << " sample " << j;
  }
}

// Labels and physical dimensions that are not ASCII reach the traces as the file means them:
// Latin-1 bytes as their own characters, a field written as UTF-8 as UTF-8; no replacement
// characters in a trace's name or unit.
TEST_F(AverageLoad, LatinOneLabelsAndUnitsReachTheTraces) {
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  const auto path = vornaTest::scratchFile("docload", "latin1.edf");
  vornaTest::writeBytes(
      path, edfFixture::image(edfFixture::threeRampSignals({"Fp\xE4 \xF6\xFC", "\xB5V-chan", "Cz"},
                                                           {"\xB5V", "\xC2\xB5V", "uV"})));
  bool error = true;
  vornaIo::vornaString message;
  auto header = std::make_unique<vornaFileTypes::vornaBiosemiHeader>(
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path.string())));
  ASSERT_FALSE(error) << message.narrow;
  auto* ds = new vornaData::vornaDataSet();
  ds->signalList = vornaFileTypes::GetHeaderSignalList(*header);
  ds->biosemiHeader = header.release();
  doc->dataSets.append(ds);
  queueJob({0, 1, 2}, 0, 0.0, 1.0);
  ASSERT_TRUE(doc->loadAverageData(0));
  ASSERT_EQ(ds->dataTraces.size(), 3u);
  const QString names[] = {QString::fromUtf8("Fp\u00E4 \u00F6\u00FC"),
                           QString::fromUtf8("\u00B5V-chan"), QStringLiteral("Cz")};
  const QString units[] = {QString::fromUtf8("\u00B5V"), QString::fromUtf8("\u00B5V"),
                           QStringLiteral("uV")};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ds->dataTraces[i]->Name.toQString().trimmed(), names[i]);
    EXPECT_EQ(ds->dataTraces[i]->Unit.toQString(), units[i]);
  }
}

// Windows of an AcqKnowledge and a Vitaport copy whose last channel takes the label of the one
// before it ("RSP" made "ECG", "EKG"), loaded into their data set as a workspace reload does:
// each trace holds its own channel's samples, as the file before the change gave them under its
// own label, with its own unit.
TEST_F(AverageLoad, WindowsOfChannelsOfOneLabelAreReadByTheirPlace) {
  const auto fixture = [](const char* name) {
    return vornaTest::sourceDir() / "tests" / "library" / "formats" / "fixtures" / name;
  };
  const struct {
    int format;
    const char* file;
    const char *from, *to;
    int channels;
    QStringList units;
  } cases[] = {
      {QVorna::ACQ, "acq_v45_variable.acq", "RSP", "ECG", 3, {"Volts", "mV"}},
      {QVorna::VPD, "vitaport_v6.vpd", "RSP   ", "EKG   ", 2, {"unit", "unit"}},
  };
  window->setAnalysisType(QVorna::VIEWRAW, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    doc->clearDataSets();
    window->setDataFormat(c.format, false);
    const std::filesystem::path original = fixture(c.file);
    const auto path = vornaTest::relabelledCopy(original, "docload", c.from, c.to);
    const vornaIo::vornaString file(path.string());
    bool error = false;
    vornaIo::vornaString message;
    auto* ds = new vornaData::vornaDataSet();
    if (c.format == QVorna::ACQ) {
      ds->biopacHeader = new vornaFileTypes::vornaBiopacHeader(
          vornaFileTypes::ReadBiopacHeader(&error, &message, file));
      ds->signalList = vornaFileTypes::GetHeaderSignalList(*ds->biopacHeader);
    } else {
      ds->vitaportHeader = new vornaFileTypes::vornaVitaportHeader(
          vornaFileTypes::ReadVitaportHeader(&error, &message, file));
      ds->signalList = vornaFileTypes::GetHeaderSignalList(*ds->vitaportHeader);
    }
    ASSERT_FALSE(error) << message.narrow;
    doc->dataSets.append(ds);
    const int last = c.channels - 1;
    ASSERT_EQ(ds->signalList.SignalNames[size_t(last)].narrow,
              ds->signalList.SignalNames[size_t(last - 1)].narrow);
    queueJob({last, last - 1}, 0, 0.0, 1.0);
    ASSERT_TRUE(doc->loadAverageData(1));
    ASSERT_EQ(ds->dataTraces.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const arma::Col<double> want = vornaTest::channelByItsLabel(original, last - i);
      ASSERT_FALSE(want.is_empty());
      ASSERT_EQ(ds->dataTraces[size_t(i)]->Data.n_elem, want.n_elem);
      EXPECT_TRUE(arma::approx_equal(ds->dataTraces[size_t(i)]->Data, want, "absdiff", 1e-12));
      EXPECT_EQ(ds->dataTraces[size_t(i)]->Unit.toQString(), c.units[i]);
    }
  }
}

} // namespace

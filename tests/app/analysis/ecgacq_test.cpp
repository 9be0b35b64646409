// A real recording as an ECG job with stored settings: the physio ACQ file's "EKG - ERS100C"
// channel read, resampled to 400 Hz, filtered with stored coefficients and searched for R waves by
// the run loop, against MNE-Python's find_ecg_events; then stages 2 and 3 to SQLite rows (read
// back against the same reference) and to the MAT file, a second run of the whole job that
// writes the MAT file alone, a run at the recording's own 1000 Hz with auto-configured
// filters, and runs that restart the stored analysis: cancelled in the R-wave dialog, refused
// and agreed at the save; a resume with a beat inserted that leaves every other row as it was;
// on SQLite, PostgreSQL and MariaDB, a copy of the recording with another file time finds its
// stored results and a restart replaces them at the same times.
#include "acqjobtest.h"
#include "analysis/ecgbeatparameters.h"
#include "analysis/resultfilepath.h"
#include "analysis/resultsstatement.h"
#include "data/datatrace.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "formats/biopacheader.h"
#include "matfile.h"
#include "parameterdialogtest.h"
#include "roadresults.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// R-wave times (s) of the channel by MNE-Python (make_ecg_acq_reference.py).
#include "ecg_acq_mne.inc"

const char* const kChannel = "EKG - ERS100C";
// An AcqKnowledge header holds no date: every such recording starts here, whatever its file's
// times.
const QDateTime kAcqStart(QDate(2009, 1, 1), QTime(0, 0), Qt::UTC);

class EcgAcq : public vornaTest::AcqJobTest {
protected:
  EcgAcq() : AcqJobTest(QVorna::ECG, 3, "ecgacq", kChannel) {}
  void SetUp() override {
    AcqJobTest::SetUp();
    if (IsSkipped())
      return;
    openRecording();
    if (HasFatalFailure())
      return;
    // The channel's raw samples for make_ecg_acq_reference.py, on request.
    if (const char* dump = std::getenv("VORNA_ECG_DUMP")) {
      bool error = true;
      vornaIo::vornaString message;
      const arma::vec x = vornaFileTypes::ReadBiopacData(&error, &message, *dataSet().biopacHeader,
                                                         vornaIo::vornaString(kChannel), 0.0,
                                                         dataSet().signalList.SampleCounts.front());
      std::ofstream(dump, std::ios::binary)
          .write(reinterpret_cast<const char*>(x.memptr()),
                 static_cast<std::streamsize>(x.n_elem * sizeof(double)));
    }

    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.ECG_RPromptForSettingsStatus = false;
    // This recording's R waves vary in height: 30 % of the window's span instead of 40 % keeps
    // the smaller ones.
    def.ECG_WHeight = 30.0;
    def.ECG_PQSTPromptForSettingsStatus = false;
    // Stored coefficients of the default low- and high-pass at the analysis rate.
    def.ECG_FilterPromptForSettingsStatus = false;
    ASSERT_TRUE(thread.autoConfigurePassFilter(QStringLiteral("LowPass"), 400.0, 40, 50, 3, 45,
                                               QStringLiteral("butterworth (IIR)")));
    ASSERT_TRUE(thread.autoConfigurePassFilter(QStringLiteral("HighPass"), 400.0, 0.5, 0.1, 3, 25,
                                               QStringLiteral("butterworth (IIR)")));
    const auto text = [](const arma::vec& v) {
      QStringList words;
      for (const double x : v)
        words << QString::number(x, 'g', 17);
      return words.join(QLatin1Char(' '));
    };
    def.ECG_FilterLowPassNum = text(thread.filterDesigns[0].b);
    def.ECG_FilterLowPassDen = text(thread.filterDesigns[0].a);
    def.ECG_FilterLowPassTypeStr = thread.filterDesigns[0].typeStr;
    def.ECG_FilterHighPassNum = text(thread.filterDesigns[1].b);
    def.ECG_FilterHighPassDen = text(thread.filterDesigns[1].a);
    def.ECG_FilterHighPassTypeStr = thread.filterDesigns[1].typeStr;
    thread.filterDesigns.clear();
  }
  vornaData::vornaDataTrace& ecg() { return *doc.dataSets.front()->dataTraces.front(); }
  std::vector<double> rTimes() {
    std::vector<double> out;
    for (const auto& e : ecg().EventLists.front().Events)
      out.push_back(e.EventTime);
    return out;
  }
  // The share of `a`'s times that have one of `b` within `tolerance` seconds.
  static double matched(const std::vector<double>& a, const std::vector<double>& b,
                        double tolerance) {
    size_t hits = 0;
    for (const double t : a) {
      const auto it = std::lower_bound(b.begin(), b.end(), t - tolerance);
      if (it != b.end() && *it <= t + tolerance)
        ++hits;
    }
    return a.empty() ? 0.0 : static_cast<double>(hits) / static_cast<double>(a.size());
  }
  // One column of the `ecg` rows in time order, as stored.
  QVariantList ecgValues(const QString& name) {
    QVariantList out;
    EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG));
    {
      QSqlQuery q(*thread.database);
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT ") + name +
                         QStringLiteral(" FROM ecg ORDER BY time_abs, millisecond")));
      while (q.next())
        out << q.value(0);
    }
    thread.database.reset();
    QSqlDatabase::removeDatabase(thread.databaseConnectionName());
    return out;
  }
  // The same as numbers, NULL as NaN.
  std::vector<double> ecgColumn(const QString& name) {
    std::vector<double> out;
    for (const QVariant& v : ecgValues(name))
      out.push_back(v.isNull() ? std::nan("") : v.toDouble());
    return out;
  }
  static double median(std::vector<double> v) {
    std::erase_if(v, [](double x) { return std::isnan(x); });
    if (v.empty())
      return std::nan("");
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  // MNE's IBIs, ms.
  static std::vector<double> mneIbis() {
    std::vector<double> out;
    for (std::size_t i = 1; i < std::size(kMneRTimes); ++i)
      out.push_back((kMneRTimes[i] - kMneRTimes[i - 1]) * 1000.0);
    return out;
  }
  int ecgRows() {
    EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG));
    QSqlQuery q(*thread.database);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM ecg")));
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    thread.database.reset();
    QSqlDatabase::removeDatabase(thread.databaseConnectionName());
    return n;
  }
};

// What the ECG filter dialog hands over for the study's default low-pass and high-pass when
// their settings design nothing: both ticked, marked invalid, so that the run asks.
QList<QVornaFilterSet> invalidDefaultFilters() {
  QList<QVornaFilterSet> designs;
  for (const char* kind : {"LowPass", "HighPass"}) {
    QVornaFilterSet design({1.0}, {1.0}, QStringLiteral("INVALID"), QStringLiteral("x"));
    design.kind = QLatin1String(kind);
    designs.append(design);
  }
  return designs;
}

TEST_F(EcgAcq, RWavesMatchMneAndTheJobEndsInRowsAndAMatFile) {
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("resampling ECG channel from 1000Hz to 400Hz ...")));
  EXPECT_TRUE(log().contains(QStringLiteral("using predefined filter configuration. ")));
  EXPECT_DOUBLE_EQ(ecg().SampleRate, 400.0);
  ASSERT_TRUE(runStage(1)) << log().toStdString();
  const std::vector<double> ours = rTimes();
  const std::vector<double> mne(std::begin(kMneRTimes), std::end(kMneRTimes));
  std::ostringstream times;
  for (const double t : ours)
    times << t << " ";
  // MNE's beats are the reference; ours may add a beat it passed over (one at 9.33 s lies
  // between two of its beats 1.85 s apart), but not many.
  EXPECT_GE(matched(mne, ours, 0.030), 0.98)
      << ours.size() << " vs " << mne.size() << ": " << times.str();
  EXPECT_GE(matched(ours, mne, 0.030), 0.9) << ours.size() << " vs " << mne.size();

  // Stage 2 and the rows; stage 2 and the beat parameters come with their own change.
  const bool averaged = runStage(2);
  if (!averaged && log().contains(QStringLiteral("not available in this version")))
    GTEST_SKIP() << "beat averaging is not part of this build";
  ASSERT_TRUE(averaged) << log().toStdString();
  ASSERT_TRUE(runStage(3)) << log().toStdString();
  EXPECT_EQ(ecgRows(), static_cast<int>(ours.size()));
  // The rows as the database holds them: the R times against MNE's, the IBIs against its
  // intervals, and the stage-2 marks of a real ECG in their order.
  const std::vector<double> rowR = ecgColumn(QStringLiteral("ECG_RMAXTIME"));
  const std::vector<double> rowIbi = ecgColumn(QStringLiteral("ECG_IBI"));
  const std::vector<double> rowHr = ecgColumn(QStringLiteral("ECG_HR"));
  const std::vector<double> rowQ = ecgColumn(QStringLiteral("ECG_QONSETTIME"));
  const std::vector<double> rowT = ecgColumn(QStringLiteral("ECG_TOFFTIME"));
  const std::vector<double> rowTPeak = ecgColumn(QStringLiteral("ECG_TMAXTIME"));
  const std::vector<double> rowQt = ecgColumn(QStringLiteral("ECG_QT"));
  ASSERT_EQ(rowR.size(), ours.size());
  EXPECT_GE(matched(mne, rowR, 0.030), 0.98);
  EXPECT_NEAR(median(rowIbi), median(mneIbis()), 10.0);
  EXPECT_TRUE(std::isnan(rowIbi.back())) << "the last beat has no IBI: NULL";
  // The stored time stamp is the text of the recording's start plus the R wave's whole seconds.
  const QDateTime start = kAcqStart;
  const QVariantList stamps = ecgValues(QStringLiteral("time_abs"));
  ASSERT_EQ(stamps.size(), static_cast<qsizetype>(rowR.size()));
  for (const qsizetype i : {qsizetype{0}, stamps.size() - 1})
    EXPECT_EQ(stamps[i].toString().toStdString(),
              start.addSecs(static_cast<qint64>(std::floor(rowR[static_cast<std::size_t>(i)])))
                  .toString(Qt::ISODateWithMs)
                  .toStdString());
  std::size_t measured = 0, usual = 0, pastPeak = 0;
  for (std::size_t i = 0; i + 1 < rowR.size(); ++i) {
    EXPECT_NEAR(rowIbi[i], (rowR[i + 1] - rowR[i]) * 1000.0, 1e-6) << i;
    EXPECT_NEAR(rowHr[i], 60000.0 / rowIbi[i], 1e-6) << i;
    if (std::isnan(rowQt[i]))
      continue;
    ++measured;
    EXPECT_LT(rowQ[i], rowR[i]) << i;
    EXPECT_GT(rowT[i], rowR[i]) << i;
    EXPECT_NEAR(rowQt[i], (rowT[i] - rowQ[i]) * 1000.0, 1e-6) << i;
    // This channel dips deep between S and the T peak: the T offset still ends the T wave.
    pastPeak += rowT[i] > rowTPeak[i] ? 1 : 0;
    // A beat after a pause the detector passed over has a long search window: not usual.
    usual += rowQt[i] > 200.0 && rowQt[i] < 600.0 ? 1 : 0;
  }
  EXPECT_GE(measured, rowR.size() * 9 / 10) << "most beats carry their marks";
  EXPECT_GE(pastPeak, measured * 9 / 10) << "T offsets after their T peaks";
  EXPECT_GE(usual, measured * 9 / 10);
  EXPECT_GT(median(rowQt), 300.0);
  EXPECT_LT(median(rowQt), 500.0);

  thread.studyDefinition.RESULTS_StorageType = QStringLiteral("MATLAB");
  ASSERT_TRUE(runStage(3)) << log().toStdString();
  EXPECT_TRUE(QFile::exists(QVornaDataProcessing::resultMatPath(
      study, QStringLiteral("ecg"), QString::fromLatin1(kChannel), 7, 12)));
}

TEST_F(EcgAcq, ASectionFromLaterInTheRecordingIsStoredAtItsTimesInTheRecording) {
  // The section from 12.5 s to the end: the R waves count from the section's start, the rows
  // carry their times in the recording (time_abs and millisecond), which are MNE's.
  constexpr double kFrom = 12.5;
  thread.selection.startSeconds = kFrom;
  for (int stage = 0; stage <= 1; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  if (!runStage(2) && log().contains(QStringLiteral("not available in this version")))
    GTEST_SKIP() << "beat averaging is not part of this build";
  ASSERT_TRUE(runStage(3)) << log().toStdString();
  const std::vector<double> rowR = ecgColumn(QStringLiteral("ECG_RMAXTIME"));
  const QVariantList abs = ecgValues(QStringLiteral("time_abs"));
  const QVariantList rel = ecgValues(QStringLiteral("time_rel"));
  const std::vector<double> ms = ecgColumn(QStringLiteral("millisecond"));
  ASSERT_GT(rowR.size(), 40u);
  ASSERT_EQ(abs.size(), static_cast<qsizetype>(rowR.size()));
  const QDateTime start = kAcqStart;
  const QDateTime day2(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
  std::vector<double> inRecording;
  for (std::size_t i = 0; i < rowR.size(); ++i) {
    const auto at = static_cast<qsizetype>(i);
    const double seconds =
        static_cast<double>(start.secsTo(QVornaDataProcessing::storedTime(abs[at])));
    inRecording.push_back(seconds + ms[i] / 1000.0);
    EXPECT_NEAR(inRecording.back(), kFrom + rowR[i], 1e-6) << i;
    // time_rel counts from the section's first whole second (12 s): the section's time plus
    // the half second the one millisecond column shares with time_abs.
    const double relative =
        static_cast<double>(day2.secsTo(QVornaDataProcessing::storedTime(rel[at])));
    EXPECT_NEAR(relative + ms[i] / 1000.0, rowR[i] + 0.5, 1e-6) << i;
    // No rounding noise: milliseconds to the nanosecond at most.
    EXPECT_EQ(ms[i], std::round(ms[i] * 1e6) / 1e6) << i;
  }
  std::vector<double> mne;
  for (const double t : kMneRTimes)
    if (t > kFrom + 0.1)
      mne.push_back(t);
  EXPECT_GE(matched(mne, inRecording, 0.030), 0.95) << inRecording.size() << " vs " << mne.size();
}

TEST_F(EcgAcq, AutoConfiguredFiltersAtTheRecordingsOwnRateRunPastTheFilterStep) {
  // At 1000 Hz the default 40/50 Hz low-pass asks for an order whose b/a coefficients are
  // unstable; auto-configuration keeps it, the job filters through its sections and finds the R
  // waves.
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ECG_AnalysisSampleRate = 1000;
  def.ECG_FilterPromptForSettingsStatus = true;
  responder.on(QStringLiteral("ECG_ConfigureFilter"),
               [this] { thread.setFilterDesigns(invalidDefaultFilters(), false); });
  responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("AutoConfigure")});
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  EXPECT_DOUBLE_EQ(ecg().SampleRate, 1000.0);
  EXPECT_TRUE(log().contains(QStringLiteral("filters auto-configured successfully. ")))
      << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("filtering ( 40hz 23rd order butterworth (IIR) "
                                            "lowpass, 0.5hz 2nd order butterworth (IIR) highpass")))
      << log().toStdString();
  EXPECT_FALSE(log().contains(QStringLiteral("numerically unstable"))) << log().toStdString();
  EXPECT_FALSE(log().contains(QStringLiteral("unstable (a pole"))) << log().toStdString();
  ASSERT_EQ(thread.filterDesigns.size(), 2);
  EXPECT_TRUE(ecg().Data.is_finite());
  ASSERT_TRUE(runStage(1)) << log().toStdString();
  const std::vector<double> mne(std::begin(kMneRTimes), std::end(kMneRTimes));
  EXPECT_GE(matched(mne, rTimes(), 0.030), 0.95) << rTimes().size() << " vs " << mne.size();
}

TEST_F(EcgAcq, ASecondRunOfTheJobWritesTheMatFile) {
  // The first run to SQLite, the second, on the file opened again, with the MAT file as the
  // study's storage.
  for (const char* storage : {"SQL", "MATLAB"}) {
    thread.studyDefinition.RESULTS_StorageType = QString::fromLatin1(storage);
    if (doc.dataSets.front()->dataTraces.size() > 0)
      openRecording();
    for (int stage = 0; stage <= 3; ++stage)
      ASSERT_TRUE(runStage(stage)) << storage << " " << stage << ": " << log().toStdString();
  }
  const std::vector<double> rowQt = ecgColumn(QStringLiteral("ECG_QT"));
  const std::vector<double> rowR = ecgColumn(QStringLiteral("ECG_RMAXTIME"));
  const QString path = QVornaDataProcessing::resultMatPath(study, QStringLiteral("ecg"),
                                                           QString::fromLatin1(kChannel), 7, 12);
  const auto vectors = vornaTest::readMatDoubles(path.toStdString());
  const QStringList names = QVornaDataProcessing::ecgBeatParameterNames();
  ASSERT_EQ(vectors.size(), static_cast<std::size_t>(names.size())) << path.toStdString();
  for (int c = 0; c < names.size(); ++c) {
    EXPECT_EQ(QString::fromStdString(vectors[c].first), names[c]);
    EXPECT_EQ(vectors[c].second.n_elem, rowR.size()) << names[c].toStdString();
  }
  // The same beats as the rows of the first run: times, QT with its NaN where a row is NULL.
  const arma::vec& rt = vectors[0].second;
  const arma::vec& ibi = vectors[1].second;
  const arma::vec& qt = vectors[5].second;
  ASSERT_EQ(rt.n_elem, rowR.size());
  const std::vector<double> mne(std::begin(kMneRTimes), std::end(kMneRTimes));
  EXPECT_GE(matched(mne, std::vector<double>(rt.begin(), rt.end()), 0.030), 0.98);
  for (arma::uword i = 0; i < rt.n_elem; ++i) {
    EXPECT_NEAR(rt(i), rowR[i], 1e-9) << i;
    EXPECT_EQ(std::isnan(qt(i)), std::isnan(rowQt[i])) << i;
    if (!std::isnan(qt(i))) {
      EXPECT_NEAR(qt(i), rowQt[i], 1e-9) << i;
    }
  }
  EXPECT_TRUE(std::isnan(ibi(ibi.n_elem - 1)));
}

// The modification time of `file`, as a copy or a download leaves it.
void setFileTime(const std::filesystem::path& file, const QDateTime& time) {
  QFile f(QString::fromStdString(file.string()));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// The recording's seconds as its header gives them.
double recordingSeconds(const vornaData::vornaDataSet& ds) {
  return ds.signalList.SampleCounts.front() / ds.signalList.SamplingRates.front();
}

TEST_F(EcgAcq, EveryBeatToTheLastFractionalSecondStaysThroughResumeAndOverwrite) {
  // The recording's last beat lies in its last, fractional second: that beat's row is stamped
  // with the recording's last whole second. Its file's time falls within a second (as a copy or
  // a download leaves it) and changes before the next session: neither moves a row.
  const QDateTime start = kAcqStart;
  setFileTime(recording, QDateTime(QDate(2026, 3, 2), QTime(20, 33, 47, 796), Qt::UTC));
  // A user at the program: asked whether to resume, and whether to overwrite.
  queue.batchRunning = false;
  ASSERT_FALSE(HasFatalFailure());
  const double seconds = recordingSeconds(dataSet());
  for (int stage = 0; stage <= 1; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  if (!runStage(2) && log().contains(QStringLiteral("not available in this version")))
    GTEST_SKIP() << "beat averaging is not part of this build";
  ASSERT_TRUE(runStage(3)) << log().toStdString();
  // Each row's time in the recording: its stamp's milliseconds from the start plus its
  // millisecond column.
  const auto rowTimes = [&] {
    const QVariantList stamps = ecgValues(QStringLiteral("time_abs"));
    const std::vector<double> ms = ecgColumn(QStringLiteral("millisecond"));
    std::vector<double> out;
    for (std::size_t i = 0; i < ms.size(); ++i)
      out.push_back(static_cast<double>(start.msecsTo(
                        QVornaDataProcessing::storedTime(stamps[static_cast<qsizetype>(i)]))) +
                    ms[i]);
    return out;
  };
  const std::vector<double> beats = ecgColumn(QStringLiteral("ECG_RMAXTIME"));
  const QVariantList stamps = ecgValues(QStringLiteral("time_abs"));
  const std::vector<double> times = rowTimes();
  ASSERT_GT(beats.size(), 50u);
  ASSERT_EQ(times.size(), beats.size());
  ASSERT_EQ(std::floor(beats.back()), std::trunc(seconds))
      << "the last beat at " << beats.back() << " s of " << seconds << " s";
  EXPECT_EQ(QVornaDataProcessing::storedTime(stamps.back()),
            start.addSecs(static_cast<qint64>(std::trunc(seconds))));

  // The next session: the file touched, opened again, its editing resumed, the results saved
  // over the stored ones.
  setFileTime(recording, QDateTime(QDate(2026, 3, 5), QTime(7, 2, 11, 310), Qt::UTC));
  ASSERT_FALSE(HasFatalFailure());
  openRecording();
  channel.resumeChoice = 0;
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Ok; });
  responder.tasks.clear();
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  EXPECT_EQ(responder.count(QStringLiteral("AskResumePreviousEditing")), 1);
  EXPECT_TRUE(log().contains(QString::number(beats.size()) +
                             QStringLiteral(" R-waves loaded from database!")))
      << log().toStdString();
  ASSERT_FALSE(ecg().EventLists.empty());
  EXPECT_EQ(ecg().EventLists.front().Events.size(), beats.size());
  for (int stage = 1; stage <= 3; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 1);
  EXPECT_EQ(ecgRows(), static_cast<int>(beats.size()));
  // The same beats at the same times: the resumed session analyses the recording at the rate
  // of the first, so each R peak stays on its sample.
  const std::vector<double> again = ecgColumn(QStringLiteral("ECG_RMAXTIME"));
  const std::vector<double> timesAgain = rowTimes();
  ASSERT_EQ(again.size(), beats.size());
  ASSERT_EQ(timesAgain.size(), beats.size());
  for (std::size_t i = 0; i < beats.size(); ++i) {
    EXPECT_NEAR(timesAgain[i], times[i], 1e-6) << i;
    EXPECT_EQ(again[i], beats[i]) << i;
  }
}

TEST_F(EcgAcq, OneRecordingUnderTwoNamesKeepsEveryRowOfBothAnalyses) {
  // The recording copied for each analysis under a name of the study's naming, ECG00101.acq and
  // EDA00101.acq (subject 1, session 1 both), the copies keeping the file's time as copies
  // commonly do. ECG00101.acq registers the session.
  namespace fs = std::filesystem;
  const QDateTime start(QDate(2026, 3, 2), QTime(9, 15, 30, 250), Qt::UTC);
  const fs::path ecgFile = recording.parent_path() / "ECG00101.acq";
  const fs::path edaFile = recording.parent_path() / "EDA00101.acq";
  for (const fs::path& f : {ecgFile, edaFile}) {
    fs::copy_file(recording, f, fs::copy_options::overwrite_existing);
    setFileTime(f, start);
    ASSERT_FALSE(HasFatalFailure());
  }
  // A user at the program, who agrees to overwrite the stored results.
  queue.batchRunning = false;
  vornaTest::edaWithoutPrompts(thread.studyDefinition);
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Ok; });
  // The rows of subject 1, session 1 in `table`: the count and the first and last stamps.
  const auto rows = [&](const char* table) {
    QVariantList out;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "twonames");
      db.setDatabaseName(study + QStringLiteral("/results.sqlite"));
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      const QString t = QString::fromLatin1(table);
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), MIN(julianday(time_abs)), "
                                        "MAX(julianday(time_abs)) FROM %1 WHERE subject_%1 = 1 "
                                        "AND session_%1 = 1")
                             .arg(t)));
      if (q.next())
        out << q.value(0) << q.value(1) << q.value(2);
      q.finish();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("twonames"));
    return out;
  };
  // One job of `type` on `file`'s channel `label`, its stages up to `last`; the first stage's
  // log.
  const auto job = [&](int type, const fs::path& file, const char* label, int last) {
    thread.analysisType = type;
    thread.lastStage = last;
    thread.setFileList({QString::fromStdString(file.string())});
    vornaTest::openAcqChannel(doc, thread, file, QString::fromLatin1(label));
    QString first;
    for (int stage = 0; stage <= last; ++stage) {
      const bool done = runStage(stage);
      if (stage == 0)
        first = log();
      if (!done) {
        ADD_FAILURE() << file.filename() << " stage " << stage << ": " << log().toStdString();
        break;
      }
    }
    return first;
  };

  job(QVorna::ECG, ecgFile, kChannel, 3);
  if (log().contains(QStringLiteral("not available in this version")))
    GTEST_SKIP() << "beat averaging is not part of this build";
  const QVariantList beats = rows("ecg");
  ASSERT_EQ(beats.size(), 3);
  ASSERT_GT(beats[0].toInt(), 50);
  const std::vector<double> beatTimes = ecgColumn(QStringLiteral("ECG_RMAXTIME"));

  // The EDA of the copy, twice: the second run replaces the first one's rows.
  QVariantList samples;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(testing::Message() << "EDA run " << run + 1);
    responder.tasks.clear();
    job(QVorna::EDA, edaFile, "EDA - GSR100C", 4);
    EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), run);
    const QVariantList stored = rows("eda");
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].toInt(), static_cast<int>(dataSet().dataTraces.front()->Data.n_elem));
    if (run == 1) {
      EXPECT_EQ(stored, samples);
    }
    samples = stored;
  }
  // Every sample of the recording, its last second too.
  EXPECT_NEAR(samples[2].toDouble() - samples[1].toDouble(),
              std::floor(recordingSeconds(dataSet()) - 1.0 / 16.0) / 86400.0, 1e-7);

  // The ECG again, under the copy's name: its earlier editing resumed and saved over.
  channel.resumeChoice = 0;
  responder.tasks.clear();
  const QString resumed = job(QVorna::ECG, edaFile, kChannel, 3);
  EXPECT_EQ(responder.count(QStringLiteral("AskResumePreviousEditing")), 1);
  EXPECT_TRUE(resumed.contains(QString::number(beatTimes.size()) +
                               QStringLiteral(" R-waves loaded from database!")))
      << resumed.toStdString();
  EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 1);
  EXPECT_EQ(rows("ecg"), beats);
  // The R peaks on the samples of the first analysis: the resume analyses the same signal.
  const std::vector<double> again = ecgColumn(QStringLiteral("ECG_RMAXTIME"));
  ASSERT_EQ(again.size(), beatTimes.size());
  for (std::size_t i = 0; i < again.size(); ++i)
    EXPECT_EQ(again[i], beatTimes[i]) << i;
  EXPECT_EQ(rows("eda"), samples);
}

TEST_F(EcgAcq, ARestartKeepsTheStoredRowsUntilItsSaveIsAgreed) {
  // A user at the program: the questions are asked. The first run, stored.
  queue.batchRunning = false;
  for (int stage = 0; stage <= 1; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  if (!runStage(2) && log().contains(QStringLiteral("not available in this version")))
    GTEST_SKIP() << "beat averaging is not part of this build";
  ASSERT_TRUE(runStage(3)) << log().toStdString();
  // The state row: the stage of the save and the polarity, and how many there are.
  const auto state = [&] {
    QVariantList out;
    EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG));
    {
      QSqlQuery q(*thread.database);
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT lastsaveresumepoint_ecg, invert_ecg FROM "
                                        "ecg_analysis")));
      while (q.next())
        out << q.value(0) << q.value(1);
    }
    thread.database.reset();
    QSqlDatabase::removeDatabase(thread.databaseConnectionName());
    return out;
  };
  const QVariantList stamps = ecgValues(QStringLiteral("time_abs"));
  const QVariantList beats = ecgValues(QStringLiteral("ECG_RMAXTIME"));
  const QVariantList stored = state();
  ASSERT_GT(beats.size(), 40);
  ASSERT_EQ(stored.size(), 2);
  const auto unchanged = [&] {
    EXPECT_EQ(ecgValues(QStringLiteral("time_abs")), stamps);
    EXPECT_EQ(ecgValues(QStringLiteral("ECG_RMAXTIME")), beats);
    EXPECT_EQ(state(), stored);
  };

  // The file opened again, and the stored analysis restarted: the question says what is stored;
  // the R-wave dialog, asked this time, is cancelled.
  vornaTest::application();
  QVornaDialogs::QVornaRWaveDetectionDialog dialog;
  dialog.links.doc = &doc;
  dialog.links.analysisThread = &thread;
  int dialogs = 0;
  responder.on(QStringLiteral("ECG_ConfigureRWaveDetection"), [&] {
    vornaTest::ModalAnswerer answerer(dialog.objectName(),
                                      [&](QWidget&) { vornaTest::click(dialog.ui.cancelButton); });
    thread.rWaveDetection = dialog.execForAnalysis();
    dialogs += answerer.answered;
  });
  thread.studyDefinition.ECG_RPromptForSettingsStatus = true;
  channel.resumeChoice = 1;
  openRecording();
  responder.tasks.clear();
  responder.taskTexts.clear();
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  const qsizetype asked = responder.tasks.indexOf(QStringLiteral("AskResumePreviousEditing"));
  ASSERT_GE(asked, 0) << log().toStdString();
  EXPECT_TRUE(responder.taskTexts[asked].startsWith(QStringLiteral("Completed results")))
      << responder.taskTexts[asked].toStdString();
  EXPECT_FALSE(runStage(1));
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(log().contains(QStringLiteral("R-wave detection canceled by user.")))
      << log().toStdString();
  unchanged();

  // Restarted again on the section from 12.5 s, and run to its save: refused, the stored rows
  // stay; agreed, only the section's rows remain.
  thread.studyDefinition.ECG_RPromptForSettingsStatus = false;
  const QDateTime start = kAcqStart;
  for (const int answer :
       {static_cast<int>(QMessageBox::Cancel), static_cast<int>(QMessageBox::Ok)}) {
    SCOPED_TRACE(answer);
    responder.on(QStringLiteral("AskOverWritePreviousData"), [&] { channel.taskAnswer = answer; });
    openRecording();
    thread.selection.startSeconds = 12.5;
    responder.tasks.clear();
    for (int stage = 0; stage <= 2; ++stage)
      ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
    const bool saved = runStage(3);
    EXPECT_EQ(responder.count(QStringLiteral("AskResumePreviousEditing")), 1);
    EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 1);
    if (answer == QMessageBox::Cancel) {
      EXPECT_FALSE(saved);
      EXPECT_TRUE(log().contains(QStringLiteral("overwrite canceled."))) << log().toStdString();
      unchanged();
      continue;
    }
    ASSERT_TRUE(saved) << log().toStdString();
    const QVariantList sectionStamps = ecgValues(QStringLiteral("time_abs"));
    EXPECT_EQ(sectionStamps.size(), static_cast<qsizetype>(rTimes().size()));
    EXPECT_LT(sectionStamps.size(), stamps.size());
    for (const QVariant& stamp : sectionStamps)
      ASSERT_GE(start.secsTo(QVornaDataProcessing::storedTime(stamp)), 12)
          << "a row of the first run stayed";
    EXPECT_EQ(state().size(), 2) << "one state row";
  }
}

// The road of one recording across sessions, on SQLite, PostgreSQL and MariaDB: analysed and
// saved, then copied into another folder (which gives the copy another modification time, here
// with milliseconds, which PostgreSQL would keep and MariaDB cut off) and analysed again from
// there. The stored results are found and the user is asked; a restart replaces them, and the
// rows carry the same times both times and on every server. And a resume whose stored R times
// come back from each server onto the samples they were found on.
class EcgAcqRoad : public EcgAcq, public testing::WithParamInterface<vornaTest::Backend> {
protected:
  // The menu's Save at the stage the job stands at.
  bool save(int stage) {
    thread.saveEdited = true;
    const bool done = runStage(stage);
    thread.saveEdited = false;
    return done && log().contains(QStringLiteral("successfully saved"));
  }
  // Every column of the stored rows, in time order, row by row, each value as its bytes say it:
  // NULL, a double to its last digit, a time stamp to its millisecond, or its text.
  std::vector<std::vector<std::string>> storedRows(vornaTest::RoadResults& results) {
    std::vector<std::vector<std::string>> out;
    for (const QString& name : rowColumns()) {
      const QVariantList column =
          results.values(thread, QVorna::ECG, QStringLiteral("ecg"), name, 7, 12);
      out.resize(static_cast<std::size_t>(column.size()));
      for (qsizetype i = 0; i < column.size(); ++i) {
        const QVariant& v = column[i];
        std::string text = v.isNull() ? "NULL"
                           : v.typeId() == QMetaType::Double
                               ? QString::number(v.toDouble(), 'g', 17).toStdString()
                           : v.typeId() == QMetaType::QDateTime
                               ? v.toDateTime().toString(Qt::ISODateWithMs).toStdString()
                               : v.toString().toStdString();
        out[static_cast<std::size_t>(i)].push_back(text);
      }
    }
    return out;
  }
  static QStringList rowColumns() {
    QStringList names{QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                      QStringLiteral("millisecond")};
    return names << QVornaDataProcessing::ecgBeatParameterNames().mid(1);
  }
  // The stage stored in the state row of the recording; -1 without one.
  int storedResumePoint(vornaTest::RoadResults& results) {
    const QVariantList v = results.values(thread, QVorna::ECG, QStringLiteral("ecg_analysis"),
                                          QStringLiteral("lastsaveresumepoint_ecg"), 7, 12,
                                          {QStringLiteral("lastsaveresumepoint_ecg")});
    return v.size() == 1 && !v.front().isNull() ? v.front().toInt() : -1;
  }
  // The next session: the file opened again and its editing resumed, asked once; the log counts
  // the `beats` R-waves that came back.
  void resumeTheStoredEditing(std::size_t beats) {
    openRecording();
    channel.resumeChoice = 0;
    responder.tasks.clear();
    ASSERT_TRUE(runStage(0)) << log().toStdString();
    EXPECT_EQ(responder.count(QStringLiteral("AskResumePreviousEditing")), 1);
    EXPECT_TRUE(
        log().contains(QString::number(beats) + QStringLiteral(" R-waves loaded from database!")))
        << log().toStdString();
  }
  struct InsertedBeat {
    std::size_t before; // the beat the inserted one follows
    double time;        // where it was inserted, in seconds
  };
  // The beat missed in the longest interval (not next to beat `avoid`), inserted where the user
  // clicks (between samples), as the view's "insert R-Wave" does: the R event and its IBI
  // sample, and the preceding IBI corrected.
  InsertedBeat insertBeatInLongestInterval(std::size_t avoid = static_cast<std::size_t>(-1)) {
    std::vector<vornaData::vornaEvent>& r = ecg().EventLists.front().Events;
    const auto rrIndex = static_cast<std::size_t>(ecg().EventLists.front().LinkedTraceIndex);
    vornaData::vornaDataTrace& rr = *dataSet().dataTraces[rrIndex];
    std::size_t before = 0;
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
      if (i + 1 != avoid && i != avoid &&
          r[i + 1].EventTime - r[i].EventTime > r[before + 1].EventTime - r[before].EventTime)
        before = i;
    const double click =
        r[before].EventTime + 0.5 * (r[before + 1].EventTime - r[before].EventTime) + 0.000117668;
    vornaData::vornaEvent added;
    added.EventTime = click;
    added.EventExcluded = false;
    added.EventCode = 0;
    added.EventMarked = true;
    const auto at = static_cast<arma::uword>(before + 1);
    const double next = (r[before + 1].EventTime - click) * 1000.0;
    const double previous = (click - r[before].EventTime) * 1000.0;
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(at), added);
    rr.Data.insert_rows(at, arma::vec{next});
    rr.Time.insert_rows(at, arma::vec{click});
    rr.NumberOfSamples += 1.0;
    rr.Data(at - 1) = previous;
    return {before, click};
  }
};

// Saved right after the R-wave stage, reopened and resumed: the beats come back where they were,
// with their intervals, and the save over them succeeds. Rows stored without R times (as earlier
// versions saved them at that stage) come back from their time stamps.
TEST_P(EcgAcqRoad, ASessionSavedAfterTheRWaveStageResumesWithItsBeatsAndSavesAgain) {
  vornaTest::RoadResults results;
  if (const std::string why = results.use(GetParam(), thread); !why.empty())
    GTEST_SKIP() << why;
  queue.batchRunning = false;
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Ok; });
  for (const bool withoutRTimes : {false, true}) {
    SCOPED_TRACE(withoutRTimes ? "rows without R times" : "rows as saved");
    openRecording();
    channel.resumeChoice = 1; // the second round restarts over the first's rows
    ASSERT_TRUE(runStage(0)) << log().toStdString();
    ASSERT_TRUE(runStage(1)) << log().toStdString();
    const std::vector<double> beats = rTimes();
    ASSERT_GT(beats.size(), 40u);
    ASSERT_TRUE(save(1)) << log().toStdString();
    const std::vector<std::vector<std::string>> first = storedRows(results);
    ASSERT_EQ(first.size(), beats.size());
    const auto rMax = static_cast<std::size_t>(rowColumns().indexOf("ECG_RMAXTIME"));
    EXPECT_EQ(std::count_if(first.begin(), first.end(),
                            [&](const auto& row) { return row[rMax] == "NULL"; }),
              0)
        << "rows without the R time a resume needs";
    if (withoutRTimes) {
      ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
      {
        const QVornaDataProcessing::ResultsStatement names(*thread.database);
        QSqlQuery q(*thread.database);
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE ") + names.table(QStringLiteral("ecg")) +
                           QStringLiteral(" SET ") + names.quoted(QStringLiteral("ECG_RMAXTIME")) +
                           QStringLiteral(" = NULL")))
            << q.lastError().text().toStdString();
      }
      vornaTest::RoadResults::close(thread);
    }

    ASSERT_NO_FATAL_FAILURE(resumeTheStoredEditing(beats.size()));
    const std::vector<double> again = rTimes();
    ASSERT_EQ(again.size(), beats.size());
    double shift = 0.0;
    for (std::size_t i = 0; i < beats.size(); ++i)
      shift = std::max(shift, std::abs(again[i] - beats[i]));
    EXPECT_LT(shift, 1e-9) << "the largest shift of a beat, s";
    // The RR plot: an interval between every two beats.
    const auto rrIndex = static_cast<std::size_t>(ecg().EventLists.front().LinkedTraceIndex);
    const vornaData::vornaDataTrace& rr = *dataSet().dataTraces[rrIndex];
    ASSERT_EQ(rr.Data.n_elem, beats.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i + 1 < beats.size(); ++i)
      wrong += !(std::abs(rr.Data(i) - (beats[i + 1] - beats[i]) * 1000.0) < 1e-6);
    EXPECT_EQ(wrong, 0u) << "intervals that are not those of the beats";

    ASSERT_TRUE(runStage(1)) << log().toStdString();
    ASSERT_TRUE(save(1)) << log().toStdString();
    EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 1);
    EXPECT_EQ(responder.count(QStringLiteral("SQLError")), 0) << log().toStdString();
    EXPECT_EQ(storedRows(results), first);
  }
}

// Saved after the P/Q/S/T stage, resumed, one beat inserted, Resume pressed once and saved at
// once: no row of a beat the user left alone loses a value, the log names the changed beats, and
// the stored stage stays.
TEST_P(EcgAcqRoad, ASaveRightAfterAResumeKeepsTheStoredValuesOfEveryUntouchedBeat) {
  vornaTest::RoadResults results;
  if (const std::string why = results.use(GetParam(), thread); !why.empty())
    GTEST_SKIP() << why;
  queue.batchRunning = false;
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Ok; });
  for (int stage = 0; stage <= 2; ++stage) {
    const bool done = runStage(stage);
    if (!done && stage == 2 && log().contains(QStringLiteral("not available in this version")))
      GTEST_SKIP() << "beat averaging is not part of this build";
    ASSERT_TRUE(done) << stage << ": " << log().toStdString();
  }
  ASSERT_TRUE(save(2)) << log().toStdString();
  const std::vector<std::vector<std::string>> first = storedRows(results);
  ASSERT_GT(first.size(), 50u);
  const int point = storedResumePoint(results);
  ASSERT_EQ(point, 2);

  openRecording();
  channel.resumeChoice = 0;
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  const std::size_t before = insertBeatInLongestInterval().before;
  const double inserted = ecg().EventLists.front().Events[before + 1].EventTime;
  ASSERT_TRUE(runStage(1)) << log().toStdString();
  responder.tasks.clear();
  ASSERT_TRUE(save(1)) << log().toStdString();
  const QString saved = log();
  EXPECT_EQ(responder.count(QStringLiteral("SQLError")), 0) << saved.toStdString();

  const std::vector<std::vector<std::string>> again = storedRows(results);
  ASSERT_EQ(again.size(), first.size() + 1);
  // Every untouched row as it was; the one before the inserted beat ends its interval there now.
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < first.size(); ++i)
    if (i != before && again[i <= before ? i : i + 1] != first[i])
      changed.push_back(i);
  EXPECT_TRUE(changed.empty()) << changed.size() << " untouched rows changed";
  if (!changed.empty()) {
    const std::size_t i = changed.front();
    EXPECT_EQ(again[i <= before ? i : i + 1], first[i]) << "row " << i;
  }
  // The inserted beat has its own results.
  const auto qt = static_cast<std::size_t>(rowColumns().indexOf("ECG_QT"));
  EXPECT_NE(again[before + 1][qt], "NULL");
  // The log names the inserted beat.
  EXPECT_NE(saved.indexOf(QStringLiteral("beats inserted or moved")), -1) << saved.toStdString();
  EXPECT_NE(saved.indexOf(QString::number(inserted, 'f', 4)), -1) << saved.toStdString();
  EXPECT_EQ(storedResumePoint(results), point) << saved.toStdString();
}

TEST_P(EcgAcqRoad, ACopiedRecordingFindsItsResultsAndARestartReplacesThem) {
  namespace fs = std::filesystem;
  vornaTest::RoadResults results;
  if (const std::string why = results.use(GetParam(), thread); !why.empty())
    GTEST_SKIP() << why;
  // A user at the program: asked whether to resume, and whether to overwrite.
  queue.batchRunning = false;
  setFileTime(recording, QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30), Qt::UTC));
  ASSERT_FALSE(HasFatalFailure());
  for (int stage = 0; stage <= 1; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  if (!runStage(2) && log().contains(QStringLiteral("not available in this version")))
    GTEST_SKIP() << "beat averaging is not part of this build";
  ASSERT_TRUE(runStage(3)) << log().toStdString();
  // The rows' stamps as times, and their beats.
  const auto stored = [&] {
    std::pair<std::vector<QDateTime>, std::vector<double>> out;
    for (const QVariant& v : results.values(thread, QVorna::ECG, QStringLiteral("ecg"),
                                            QStringLiteral("time_abs"), 7, 12))
      out.first.push_back(QVornaDataProcessing::storedTime(v));
    for (const QVariant& v : results.values(thread, QVorna::ECG, QStringLiteral("ecg"),
                                            QStringLiteral("ECG_RMAXTIME"), 7, 12))
      out.second.push_back(v.toDouble());
    return out;
  };
  const auto [stamps, beats] = stored();
  ASSERT_GT(beats.size(), 40u);
  ASSERT_EQ(stamps.size(), beats.size());
  for (const std::size_t i : {std::size_t{0}, beats.size() - 1})
    EXPECT_EQ(stamps[i], kAcqStart.addSecs(static_cast<qint64>(std::floor(beats[i])))) << i;

  // The next session, on the copy.
  const fs::path copy = recording.parent_path() / "copied" / recording.filename();
  fs::create_directories(copy.parent_path());
  fs::copy_file(recording, copy, fs::copy_options::overwrite_existing);
  setFileTime(copy, QDateTime(QDate(2026, 12, 29), QTime(21, 38, 10, 417), Qt::UTC));
  ASSERT_FALSE(HasFatalFailure());
  recording = copy;
  thread.setFileList({QString::fromStdString(copy.string())});
  openRecording();
  channel.resumeChoice = 1;
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Ok; });
  responder.tasks.clear();
  QString logs;
  for (int stage = 0; stage <= 3; ++stage) {
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
    logs += log();
  }
  EXPECT_EQ(responder.count(QStringLiteral("AskResumePreviousEditing")), 1);
  EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 1);
  EXPECT_EQ(responder.count(QStringLiteral("SQLError")), 0) << logs.toStdString();
  const auto [stampsAgain, beatsAgain] = stored();
  EXPECT_EQ(stampsAgain, stamps);
  ASSERT_EQ(beatsAgain.size(), beats.size());
  for (std::size_t i = 0; i < beats.size(); ++i)
    EXPECT_NEAR(beatsAgain[i], beats[i], 1e-9) << i;
}

TEST_P(EcgAcqRoad, AResumedSessionWithAnInsertedBeatKeepsEveryOtherRowAsItWas) {
  vornaTest::RoadResults results;
  if (const std::string why = results.use(GetParam(), thread); !why.empty())
    GTEST_SKIP() << why;
  // A user at the program with the study's prompted filters, auto-configured at the analysis
  // rate: the recording analysed, one R wave set missing, and saved; in the next session opened
  // again, its editing resumed, one missed beat inserted and the results saved over. The resumed
  // session analyses the signal of the first (the same rate, the same filter), so every row but the
  // inserted beat's and the one before it (whose interval it cut) is what it was, and every row's
  // time stamps name its R time.
  queue.batchRunning = false;
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ECG_FilterPromptForSettingsStatus = true;
  responder.on(QStringLiteral("ECG_ConfigureFilter"),
               [this] { thread.setFilterDesigns(invalidDefaultFilters(), false); });
  responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("AutoConfigure")});
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Ok; });
  // The filter the log names.
  const auto filterLine = [&] {
    const QStringList lines = channel.logLines.filter(QStringLiteral("filtering ("));
    return lines.isEmpty() ? QString() : lines.front();
  };
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("resampling ECG channel from 1000Hz to 400Hz ...")));
  const QString filtered = filterLine();
  ASSERT_FALSE(filtered.isEmpty()) << log().toStdString();
  ASSERT_TRUE(runStage(1)) << log().toStdString();
  // One R wave set missing, as the view's "set missing" does: the event and its interval.
  constexpr std::size_t kMissing = 10;
  ASSERT_GT(ecg().EventLists.front().Events.size(), kMissing + 1);
  const auto rrIndex = static_cast<std::size_t>(ecg().EventLists.front().LinkedTraceIndex);
  ecg().EventLists.front().Events[kMissing].EventExcluded = true;
  dataSet().dataTraces[rrIndex]->Data(kMissing) = std::nan("");
  for (int stage = 2; stage <= 3; ++stage) {
    const bool done = runStage(stage);
    if (!done && stage == 2 && log().contains(QStringLiteral("not available in this version")))
      GTEST_SKIP() << "beat averaging is not part of this build";
    ASSERT_TRUE(done) << stage << ": " << log().toStdString();
  }

  // Every column of the stored rows, in time order, row by row.
  QStringList names{QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                    QStringLiteral("millisecond")};
  const QStringList parameters = QVornaDataProcessing::ecgBeatParameterNames();
  names << parameters.mid(1); // ECG_RT is the row's time, not a column
  const auto storedRows = [&] {
    std::vector<QVariantList> out;
    for (const QString& name : names) {
      const QVariantList column =
          results.values(thread, QVorna::ECG, QStringLiteral("ecg"), name, 7, 12);
      out.resize(static_cast<std::size_t>(column.size()));
      for (qsizetype i = 0; i < column.size(); ++i)
        out[static_cast<std::size_t>(i)] << column[i];
    }
    return out;
  };
  const auto value = [&](const QVariantList& row, const char* name) {
    return row.value(names.indexOf(QString::fromLatin1(name)));
  };
  // A stored value as its bytes say it: NULL, a double to its last digit, a time stamp to its
  // millisecond, or its text.
  const auto text = [](const QVariant& v) {
    if (v.isNull())
      return std::string("NULL");
    if (v.typeId() == QMetaType::Double)
      return QString::number(v.toDouble(), 'g', 17).toStdString();
    if (v.typeId() == QMetaType::QDateTime)
      return v.toDateTime().toString(Qt::ISODateWithMs).toStdString();
    return v.toString().toStdString();
  };
  // A row's time stamps, its stamp's seconds from the start plus its millisecond column, name
  // its R time (to the nanosecond the column keeps).
  const auto agree = [&](const std::vector<QVariantList>& rows, const char* session) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const double seconds = static_cast<double>(kAcqStart.secsTo(
                                 QVornaDataProcessing::storedTime(value(rows[i], "time_abs")))) +
                             value(rows[i], "millisecond").toDouble() / 1000.0;
      EXPECT_NEAR(seconds, value(rows[i], "ECG_RMAXTIME").toDouble(), 1e-9)
          << session << " row " << i << " at " << value(rows[i], "ECG_RMAXTIME").toDouble();
    }
  };
  const std::vector<QVariantList> first = storedRows();
  ASSERT_GT(first.size(), 50u);
  EXPECT_TRUE(value(first[kMissing], "ECG_IBI").isNull());
  EXPECT_TRUE(value(first[kMissing], "ECG_QT").isNull());
  agree(first, "first session");

  ASSERT_NO_FATAL_FAILURE(resumeTheStoredEditing(first.size()));
  EXPECT_TRUE(log().contains(QStringLiteral("resampling ECG channel from 1000Hz to 400Hz ...")))
      << log().toStdString();
  EXPECT_DOUBLE_EQ(ecg().SampleRate, 400.0);
  EXPECT_EQ(filterLine().toStdString(), filtered.toStdString());
  ASSERT_TRUE(runStage(1)) << log().toStdString();

  // The beat missed in the longest interval (not next to the missing one), inserted where the
  // user clicks (between samples), as the view's "insert R-Wave" does: the R event and its IBI
  // sample, and the preceding IBI corrected.
  vornaData::vornaDataSet& ds = dataSet();
  std::vector<vornaData::vornaEvent>& r = ecg().EventLists.front().Events;
  vornaData::vornaDataTrace& rr = *ds.dataTraces[rrIndex];
  ASSERT_EQ(r.size(), first.size());
  ASSERT_EQ(rr.Data.n_elem, first.size());
  const InsertedBeat added = insertBeatInLongestInterval(kMissing);
  const std::size_t before = added.before;
  const double click = added.time;
  for (int stage = 2; stage <= 3; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 1);

  const std::vector<QVariantList> again = storedRows();
  ASSERT_EQ(again.size(), first.size() + 1);
  agree(again, "resumed session");
  for (std::size_t i = 0; i < first.size(); ++i) {
    const QVariantList& now = again[i <= before ? i : i + 1];
    if (i == before) {
      // Its interval ends at the inserted beat now; its R time stays.
      for (const char* name : {"time_abs", "millisecond", "ECG_RMAXTIME"})
        EXPECT_EQ(text(value(now, name)), text(value(first[i], name))) << name;
      continue;
    }
    for (int c = 0; c < names.size(); ++c)
      EXPECT_EQ(text(now[c]), text(first[i][c]))
          << "row " << i << " at " << value(first[i], "ECG_RMAXTIME").toDouble() << " s, "
          << names[c].toStdString();
  }
  // The inserted beat lies on a sample of the analysed signal.
  const double inserted = value(again[before + 1], "ECG_RMAXTIME").toDouble();
  EXPECT_NEAR(inserted, click, 1.0 / 400.0);
  EXPECT_NEAR(inserted * 400.0, std::round(inserted * 400.0), 1e-6) << inserted;
  // The intervals on both sides of it are those of the beats as stored.
  for (const std::size_t i : {before, before + 1})
    EXPECT_NEAR(value(again[i], "ECG_IBI").toDouble(),
                (value(again[i + 1], "ECG_RMAXTIME").toDouble() -
                 value(again[i], "ECG_RMAXTIME").toDouble()) *
                    1000.0,
                1e-9)
        << i;
}

INSTANTIATE_TEST_SUITE_P(Drivers, EcgAcqRoad,
                         testing::Values(vornaTest::Backend::Sqlite, vornaTest::Backend::PostgreSql,
                                         vornaTest::Backend::MariaDb),
                         vornaTest::backendName);

} // namespace

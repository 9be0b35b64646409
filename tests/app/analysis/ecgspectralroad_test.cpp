// ECG and SPECTRAL roads as a user takes them through the main window's menus, from an empty
// workspace: Analysis > ECG, File > Open datafile, the import dialog, the filter, R-wave and
// P/Q/S/T dialogs answered with what they show, Resume until the end, the beats in the study's
// SQLite results; then Analysis > SPECTRAL on the same recording, which loads the stored
// inter-beat intervals as an even 4 Hz signal on the recording's time axis and says so. On a
// generated ECG whose intervals follow a sine of known frequency and amplitude (the spectral
// signal is that sine, at the beats' times) and on the shipped recording against MNE-Python's
// beats; a second run of the shipped one replaces its rows. With the study's default channel
// label the spectral run finds no rows and names the channel, the table and where it is set. And
// the shipped recording's R waves edited in the view (a beat inserted after the last), saved,
// opened again and resumed.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornaoptimizationdialog.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "docks/qvornadatabasesignallist.h"
#include "document/resultssignalset.h"
#include "ecgdocument.h"
#include "ecgeditfixture.h"
#include "edffixture.h"
#include "menuopening.h"
#include "parameterdialogtest.h"
#include "peripheralroad.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "resultsdock.h"
#include "roadresults.h"
#include "syntheticecg.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QGraphicsTextItem>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

namespace fs = std::filesystem;
using QVornaMainWindow::QVornaMain;

// R-wave times (s) of the shipped channel by MNE-Python (make_ecg_acq_reference.py).
#include "ecg_acq_mne.inc"

const QString kShippedChannel = QStringLiteral("EKG - ERS100C");

// The generated ECG: intervals m + a sin(2 pi f t) ms at each beat's time t (s from the
// recording's start), 150 s at 500 Hz.
constexpr double kMeanMs = 850.0, kSwingMs = 80.0, kSwingHz = 0.1;
constexpr int kRate = 500;

vornaTest::SyntheticEcg modulatedEcg(double meanMs = kMeanMs, std::uint64_t seed = 11) {
  vornaTest::SyntheticEcgOptions o;
  o.sampleRate = kRate;
  o.noiseMv = 0.01;
  o.seed = seed;
  double t = o.leadInS;
  while (t < 148.0) {
    const double ibi = meanMs + kSwingMs * std::sin(2.0 * std::numbers::pi * kSwingHz * t);
    o.ibisMs.push_back(ibi);
    t += ibi / 1000.0;
  }
  o.tailS = 150.0 - t + 0.5;
  return vornaTest::makeSyntheticEcg(o);
}

// A study with the defaults a new user has, its results in SQLite in the study folder, and the
// ECG channel whose intervals the spectral analysis loads.
QVornaData::QVornaDef sqliteStudy(const QString& spectralChannel) {
  QVornaData::QVornaDef def;
  def.SPECTRAL_SourceChannelLabel = spectralChannel;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  return def;
}

// The ECG road's dialogs answered with what they show; the R-wave dialog's height first scaled
// by `heightScale` (the dialog shows the user's last height the next time: it is kept then).
// The shipped AcqKnowledge recording copied into the road's study as session ABC00712, writable
// as a user's own file is.
fs::path shippedRecordingIn(const vornaTest::MenuRoad& road, const fs::path& data) {
  const fs::path recording = fs::path(road.path().toStdString()) / "ABC00712.acq";
  fs::copy_file(data / "acq" / "physio-4.1.0.acq", recording);
  fs::permissions(recording, fs::perms::owner_write, fs::perm_options::add);
  return recording;
}

void answerEcgDialogs(vornaTest::MenuRoad& road, double heightScale = 1.0) {
  road.answer(QStringLiteral("QVornaFiltDialog"), vornaTest::clickOk);
  auto entered = std::make_shared<double>(std::nan(""));
  road.answer(QStringLiteral("QVornaRWaveDetDialog"), [heightScale, entered](QWidget& w) {
    auto& d = static_cast<QVornaDialogs::QVornaRWaveDetectionDialog&>(w);
    QStandardItem* height = d.valueItem(1, 1);
    if (std::isnan(*entered))
      *entered = height->data(Qt::EditRole).toDouble() * heightScale;
    else
      EXPECT_DOUBLE_EQ(height->data(Qt::EditRole).toDouble(), *entered);
    height->setData(*entered, Qt::EditRole);
    vornaTest::clickOk(w);
  });
  road.answer(QStringLiteral("QVornaPQSTWaveDetDialog"), vornaTest::clickOk);
}

std::vector<double> ecgColumn(const vornaTest::MenuRoad& road, const char* column) {
  return vornaTest::sqliteColumn(road.path() + QStringLiteral("/results.sqlite"),
                                 QStringLiteral("SELECT %1 FROM ecg ORDER BY time_abs, "
                                                "millisecond")
                                     .arg(QLatin1String(column)));
}

// The share of `a`'s times that have one of `b` within `tolerance` seconds.
double matched(const std::vector<double>& a, std::vector<double> b, double tolerance) {
  std::sort(b.begin(), b.end());
  std::size_t hits = 0;
  for (const double t : a) {
    const auto it = std::lower_bound(b.begin(), b.end(), t - tolerance);
    hits += it != b.end() && *it <= t + tolerance ? 1 : 0;
  }
  return a.empty() ? 0.0 : static_cast<double>(hits) / static_cast<double>(a.size());
}

// Runs the ECG road on `recording` to its saved stage; false with the reason in the test log.
::testing::AssertionResult ecgToTheEnd(vornaTest::MenuRoad& road, const fs::path& recording,
                                       const std::function<void(QWidget&)>& import) {
  if (!road.open(recording, import))
    return ::testing::AssertionFailure() << "not opened: " << road.log().toStdString();
  road.resumeToTheEnd();
  if (road.failed())
    return ::testing::AssertionFailure() << road.log().toStdString();
  if (road.window->actionResumeAnalysis->isEnabled())
    return ::testing::AssertionFailure() << "Resume still offered: " << road.log().toStdString();
  if (!road.window->statusBar()->currentMessage().startsWith(
          QStringLiteral("The analysis has ended")))
    return ::testing::AssertionFailure()
           << road.window->statusBar()->currentMessage().toStdString();
  return ::testing::AssertionSuccess();
}

// Analysis > SPECTRAL, File > Open datafile on `recording`: the 4 Hz series it loads (empty,
// with a failure, when there is none). Its last words say what was loaded and that the analysis
// has ended, as the window's controls and status line do.
arma::vec spectralSeries(vornaTest::MenuRoad& road, const fs::path& recording,
                         const QString& channel) {
  road.window->actionAnalysisTypeSPECTRAL->trigger();
  EXPECT_EQ(road.window->currentAnalysisType(), QVorna::SPECTRAL);
  EXPECT_TRUE(road.open(recording)) << road.log().toStdString();
  road.resumeToTheEnd();
  EXPECT_FALSE(road.failed()) << road.log().toStdString();
  EXPECT_FALSE(road.window->actionResumeAnalysis->isEnabled());
  EXPECT_TRUE(road.window->statusBar()->currentMessage().startsWith(
      QStringLiteral("The analysis has ended")))
      << road.window->statusBar()->currentMessage().toStdString();
  const QString last = road.log().trimmed().section(QLatin1Char('\n'), -1);
  EXPECT_TRUE(last.startsWith(
      QStringLiteral("done: the \"ECG_IBI\" series of the channel \"%1\"").arg(channel)))
      << last.toStdString();
  EXPECT_TRUE(last.contains(QStringLiteral("the analysis has ended"))) << last.toStdString();
  EXPECT_FALSE(road.log().contains(QStringLiteral("RESUME"))) << road.log().toStdString();
  QMutexLocker lock(&road.window->doc->documentMutex);
  const vornaData::vornaDataSet* first = road.window->doc->dataSets.value(0, nullptr);
  if (!first || first->dataTraces.size() != 1) {
    ADD_FAILURE() << "no spectral signal: " << road.log().toStdString();
    return {};
  }
  const vornaData::vornaDataTrace& trace = *first->dataTraces.front();
  EXPECT_EQ(trace.Name.toQString(), QStringLiteral("ECG_IBI"));
  EXPECT_DOUBLE_EQ(trace.SampleRate, 4.0);
  EXPECT_EQ(trace.NumberOfSamples, static_cast<double>(trace.Data.n_elem));
  return trace.Data;
}

// The generated ECG as the recording `name` (by default "ABC00712.edf") of the road's study,
// its one channel "ECG".
fs::path writeGeneratedEcg(vornaTest::MenuRoad& road, const vornaTest::SyntheticEcg& ecg,
                           const char* name = "ABC00712.edf") {
  const fs::path recording = fs::path(road.path().toStdString()) / name;
  vornaTest::writeBytes(
      recording, edfFixture::image(edfFixture::oneSignal(
                     "ECG", arma::conv_to<std::vector<double>>::from(ecg.samples), kRate, 5.0)));
  return recording;
}

TEST(EcgSpectralRoad, AGeneratedEcgGivesEveryBeatAndItsIntervalsSineAsTheSpectralSignal) {
  const vornaTest::SyntheticEcg ecg = modulatedEcg();
  QVornaData::QVornaDef def = sqliteStudy(QStringLiteral("ECG"));
  vornaTest::MenuRoad road(&QVornaMain::actionAnalysisTypeECG, &QVornaMain::actiOnDataFormatBDF,
                           def);
  ASSERT_EQ(road.window->currentAnalysisType(), QVorna::ECG);
  ASSERT_EQ(road.window->currentDataFormat(), QVorna::BDF);
  const fs::path recording = writeGeneratedEcg(road, ecg);
  answerEcgDialogs(road);
  // The study's channel naming offers "ECG": the import dialog's offer is taken.
  ASSERT_TRUE(ecgToTheEnd(road, recording, {}));

  // One row per beat at its time, with the interval to the next beat; the last has none.
  const std::vector<double> r = ecgColumn(road, "ECG_RMAXTIME");
  const std::vector<double> ibi = ecgColumn(road, "ECG_IBI");
  ASSERT_EQ(r.size(), ecg.rPeak.size());
  ASSERT_EQ(ibi.size(), r.size());
  for (std::size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "beat " << i << " at " << ecg.rPeak[i] << " s");
    // The analysis rate (400 Hz) and the recording's (500 Hz): within a sample of each.
    EXPECT_NEAR(r[i], ecg.rPeak[i], 0.0045);
    if (i + 1 < r.size()) {
      EXPECT_NEAR(ibi[i], (ecg.rPeak[i + 1] - ecg.rPeak[i]) * 1000.0, 6.0);
    }
  }
  EXPECT_TRUE(std::isnan(ibi.back()));

  // The spectral signal: the intervals on an even 4 Hz grid of the recording's time axis (sample
  // j at j / 4 s, none before the first beat, the last at the last interval's beat), the sine of
  // the generator at the beats' times within the detection's few milliseconds and the grid's
  // interpolation.
  const arma::vec x = spectralSeries(road, recording, QStringLiteral("ECG"));
  const double firstBeat = ecg.rPeak.front();
  ASSERT_EQ(x.n_elem,
            static_cast<arma::uword>(std::floor(ecg.rPeak[ecg.rPeak.size() - 2] * 4.0 + 1e-9)) + 1);
  const arma::uword lead = static_cast<arma::uword>(std::ceil(firstBeat * 4.0 - 0.01));
  ASSERT_LT(lead, x.n_elem);
  ASSERT_GT(lead, 0u);
  EXPECT_FALSE(x.head(lead - 1).is_finite()) << "samples before the first beat";
  const arma::vec beats = x.tail(x.n_elem - lead);
  ASSERT_TRUE(beats.is_finite());
  arma::vec expected(beats.n_elem);
  for (arma::uword j = 0; j < beats.n_elem; ++j)
    expected(j) = kMeanMs + kSwingMs * std::sin(2.0 * std::numbers::pi * kSwingHz *
                                                static_cast<double>(lead + j) / 4.0);
  EXPECT_LE(arma::abs(beats - expected).max(), 8.0);
  // Its mean, and its amplitude and frequency by a discrete Fourier sum over whole periods:
  // the largest component away from zero lies at the sine's frequency.
  const arma::uword whole = static_cast<arma::uword>(std::floor(beats.n_elem / 40.0)) * 40;
  const arma::vec y = beats.head(whole) - arma::mean(beats.head(whole));
  EXPECT_NEAR(arma::mean(beats.head(whole)), kMeanMs, 2.0);
  double bestHz = 0.0, bestAmplitude = 0.0;
  for (arma::uword k = 1; k < whole / 2; ++k) {
    double re = 0.0, im = 0.0;
    for (arma::uword j = 0; j < whole; ++j) {
      const double phase = 2.0 * std::numbers::pi * double(k * j) / double(whole);
      re += y(j) * std::cos(phase);
      im -= y(j) * std::sin(phase);
    }
    const double amplitude = 2.0 * std::hypot(re, im) / double(whole);
    if (amplitude > bestAmplitude) {
      bestAmplitude = amplitude;
      bestHz = double(k) * 4.0 / double(whole);
    }
  }
  EXPECT_NEAR(bestHz, kSwingHz, 1e-9);
  EXPECT_NEAR(bestAmplitude, kSwingMs, 0.03 * kSwingMs);
}

// The study's defaults name no channel the ECG run stored ("Source channel label" empty, as the
// study dialog applies it before any results exist, or the definition's own unset "INVALID",
// which the study page shows as an empty box): the spectral run draws no empty plot but says
// which channel and table it looked in (no channel, never one called "INVALID"), which channel
// the table does hold for the recording and where the label is set, and leaves the results file
// byte for byte as the ECG run left it (no table made, no recording registered); with that
// channel it loads the rows.
TEST(EcgSpectralRoad, WithTheDefaultChannelLabelSpectralNamesTheChannelTheTableAndTheSetting) {
  const vornaTest::SyntheticEcg ecg = modulatedEcg();
  vornaTest::MenuRoad road(&QVornaMain::actionAnalysisTypeECG, &QVornaMain::actiOnDataFormatBDF,
                           sqliteStudy(QStringLiteral("ECG")));
  const fs::path recording = writeGeneratedEcg(road, ecg);
  answerEcgDialogs(road);
  ASSERT_TRUE(ecgToTheEnd(road, recording, {}));
  const std::size_t beats = ecgColumn(road, "ECG_IBI").size();
  ASSERT_GT(beats, 100u);
  const auto stored = [&] {
    QFile f(road.path() + QStringLiteral("/results.sqlite"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray ecgRun = stored();
  ASSERT_FALSE(ecgRun.isEmpty());

  struct Label {
    QString label;
    QString named;
  };
  const QString defaultLabel = QVornaData::QVornaDef().SPECTRAL_SourceChannelLabel;
  ASSERT_EQ(defaultLabel, QStringLiteral("INVALID")) << "the definition's unset text";
  for (const Label& c :
       {Label{QString(), QStringLiteral("of no channel (the label is empty)")},
        Label{defaultLabel, QStringLiteral("of no channel (the label is empty)")}}) {
    SCOPED_TRACE(c.label.toStdString());
    road.window->doc->studyDefinition.SPECTRAL_SourceChannelLabel = c.label;
    ASSERT_TRUE(road.saveStudy());
    road.boxes.texts.clear();
    road.window->actionAnalysisTypeSPECTRAL->trigger();
    road.open(recording);
    QCoreApplication::processEvents();
    const QStringList told =
        road.boxes.texts.filter(QStringLiteral("SPECTRAL found no \"ECG_IBI\" rows"));
    ASSERT_EQ(told.size(), 1) << road.boxes.texts.join(QLatin1Char('\n')).toStdString() << "\n"
                              << road.log().toStdString();
    const QString& text = told.front();
    for (const QString& part :
         {c.named, QStringLiteral("in the table \"ecg\""),
          QStringLiteral("For this recording the table holds rows of \"ECG\"."),
          QStringLiteral("Settings > Configure study > SPECTRAL, \"Source channel label\"")})
      EXPECT_TRUE(text.contains(part)) << part.toStdString() << " not in: " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("INVALID"))) << text.toStdString();
    EXPECT_TRUE(road.log().contains(QStringLiteral("SPECTRAL found no")));
    EXPECT_FALSE(road.window->actionResumeAnalysis->isEnabled());
    QMutexLocker lock(&road.window->doc->documentMutex);
    const vornaData::vornaDataSet* first = road.window->doc->dataSets.value(0, nullptr);
    EXPECT_TRUE(!first || first->dataTraces.empty()) << "an empty plot of no rows";
    EXPECT_TRUE(stored() == ecgRun) << "the refused run wrote into the results database";
  }

  // The label the words named: the rows.
  road.window->doc->studyDefinition.SPECTRAL_SourceChannelLabel = QStringLiteral("ECG");
  ASSERT_TRUE(road.saveStudy());
  const arma::vec x = spectralSeries(road, recording, QStringLiteral("ECG"));
  EXPECT_GT(arma::uvec(arma::find_finite(x)).n_elem, 4 * beats / 2);
}

TEST(EcgSpectralRoad, TheShippedRecordingsBeatsMatchTheReferenceAndASecondRunReplacesThem) {
  const auto data = vornaTest::testDataDir();
  if (!data)
    GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
  vornaTest::MenuRoad road(&QVornaMain::actionAnalysisTypeECG, &QVornaMain::actiOnDataFormatACQ,
                           sqliteStudy(kShippedChannel));
  const fs::path recording = shippedRecordingIn(road, *data);
  // This recording's R waves vary in height: the user lowers the shown height to three
  // quarters (30 % of the window's span instead of 40 %), which keeps the smaller ones.
  answerEcgDialogs(road, 0.75);
  road.boxes.choose = [](const QString& text) {
    return text.contains(QStringLiteral("resume the editing")) ? QMessageBox::Discard
                                                               : QMessageBox::Ok;
  };
  const std::vector<double> mne(std::begin(kMneRTimes), std::end(kMneRTimes));
  std::vector<double> firstR;
  // The study's naming does not name the channel: the user picks it in the import dialog. The
  // second time the recording is opened the earlier results are found and replaced.
  for (const int run : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    ASSERT_TRUE(ecgToTheEnd(road, recording,
                            vornaTest::importChannel(kShippedChannel, QStringLiteral("ecg"))));
    const std::vector<double> r = ecgColumn(road, "ECG_RMAXTIME");
    const std::vector<double> ibi = ecgColumn(road, "ECG_IBI");
    EXPECT_GE(matched(mne, r, 0.030), 0.98) << r.size() << " vs " << mne.size();
    EXPECT_GE(matched(r, mne, 0.030), 0.9) << r.size() << " vs " << mne.size();
    ASSERT_EQ(ibi.size(), r.size());
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
      EXPECT_NEAR(ibi[i], (r[i + 1] - r[i]) * 1000.0, 1e-6) << i;
    // Asked about the stored results, the user restarts; asked at the save, agrees to replace
    // them.
    const QStringList asked = road.boxes.texts;
    EXPECT_EQ(asked.filter(QStringLiteral("Completed results for this subject")).size(), run - 1);
    EXPECT_EQ(asked.filter(QStringLiteral("will be overwritten")).size(), run - 1);
    EXPECT_EQ(asked.filter(QStringLiteral("results successfully saved to DATABASE")).size(), run);
    if (run == 1)
      firstR = r;
    else
      EXPECT_EQ(r, firstR) << "the second run's rows replace the first's";
  }

  // The spectral signal runs on the recording's time axis up to the last interval's beat, and
  // between MNE's beats it lies on their intervals where both found the same beats.
  const arma::vec x = spectralSeries(road, recording, kShippedChannel);
  const std::vector<double> r = ecgColumn(road, "ECG_RMAXTIME");
  ASSERT_GE(r.size(), 3u);
  ASSERT_EQ(x.n_elem, static_cast<arma::uword>(std::floor(r[r.size() - 2] * 4.0 + 1e-9)) + 1);
  std::size_t compared = 0;
  for (std::size_t k = 0; k + 2 < mne.size(); ++k) {
    // Grid points strictly inside MNE's interval k, where the stored beats are MNE's k, k + 1
    // and k + 2 (none between them): the series there is the line between MNE's intervals k and
    // k + 1.
    const auto between = std::count_if(
        r.begin(), r.end(), [&](double t) { return t > mne[k] + 0.010 && t < mne[k + 2] - 0.010; });
    if (matched({mne[k], mne[k + 1], mne[k + 2]}, r, 0.010) < 1.0 || between != 1)
      continue;
    const double a = (mne[k + 1] - mne[k]) * 1000.0, b = (mne[k + 2] - mne[k + 1]) * 1000.0;
    for (arma::uword j = 0; j < x.n_elem; ++j) {
      const double t = static_cast<double>(j) / 4.0;
      if (t <= mne[k] + 0.01 || t >= mne[k + 1] - 0.01)
        continue;
      const double w = (t - mne[k]) / (mne[k + 1] - mne[k]);
      ++compared;
      EXPECT_NEAR(x(j), a + w * (b - a), 25.0) << "at " << t << " s";
    }
  }
  EXPECT_GT(compared, x.n_elem / 2);
}

// The shipped recording's R waves detected; the user inserts a beat after the last one where
// the view is pressed (Insert R-Wave) and saves the edits (Save); the file opened again and its
// editing resumed. Every stored beat with a successor holds the interval to it, the one the
// inserted beat follows too, and so does the RR series of the resumed session.
TEST(EcgSpectralRoad, ABeatInsertedAfterTheLastOfTheShippedRecordingGivesItsPredecessorAnInterval) {
  const auto data = vornaTest::testDataDir();
  if (!data)
    GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
  vornaTest::MenuRoad road(&QVornaMain::actionAnalysisTypeECG, &QVornaMain::actiOnDataFormatACQ,
                           sqliteStudy(kShippedChannel));
  const fs::path recording = shippedRecordingIn(road, *data);
  answerEcgDialogs(road, 0.75);
  road.boxes.choose = [](const QString& text) {
    return text.contains(QStringLiteral("resume the editing")) ? QMessageBox::Yes : QMessageBox::Ok;
  };
  const auto import = vornaTest::importChannel(kShippedChannel, QStringLiteral("ecg"));
  ASSERT_TRUE(road.open(recording, import)) << road.log().toStdString();
  ASSERT_EQ(road.resumeToTheEnd(1), 1) << "the R-wave stage";
  ASSERT_FALSE(road.failed()) << road.log().toStdString();

  // The R waves as the stage left them; the new beat halfway from the last one to the end.
  QVornaMain& window = *road.window;
  vornaData::vornaDataTrace* ecg = nullptr;
  std::vector<double> detected;
  {
    QMutexLocker lock(&window.doc->documentMutex);
    ASSERT_FALSE(window.doc->dataSets.isEmpty());
    ecg = window.doc->dataSets.front()->dataTraces.front();
    ASSERT_FALSE(ecg->EventLists.empty());
    for (const vornaData::vornaEvent& e : ecg->EventLists.front().Events)
      detected.push_back(e.EventTime);
  }
  ASSERT_GT(detected.size(), 40u);
  const double length = double(ecg->Data.n_elem) / ecg->SampleRate;
  const double inserted = 0.5 * (detected.back() + length);
  ASSERT_GT(inserted - detected.back(), 0.1) << "room after the last beat";
  window.graphicsView->currentSignalIndex = 0;
  vornaTest::pressViewAt(*window.graphicsView, *ecg, inserted);
  window.actionInsert->trigger();
  ASSERT_EQ(window.editUndoStack->count(), 1);
  road.boxes.texts.clear();
  window.actionSaveData->trigger();
  ASSERT_TRUE(vornaTest::waitUntilIdle(window, 120000));
  ASSERT_EQ(road.boxes.texts.filter(QStringLiteral("results successfully saved")).size(), 1)
      << road.log().toStdString();

  // The stored rows: one more beat, each with the interval to the next; the new one is the last.
  const std::vector<double> r = ecgColumn(road, "ECG_RMAXTIME");
  const std::vector<double> ibi = ecgColumn(road, "ECG_IBI");
  ASSERT_EQ(r.size(), detected.size() + 1);
  ASSERT_EQ(ibi.size(), r.size());
  EXPECT_NEAR(r.back(), inserted, 1e-9);
  for (std::size_t i = 0; i + 1 < r.size(); ++i)
    EXPECT_NEAR(ibi[i], (r[i + 1] - r[i]) * 1000.0, 1e-6) << "beat " << i << " at " << r[i] << " s";
  EXPECT_TRUE(std::isnan(ibi.back()));

  // Opened again and resumed: the beats come back with those intervals.
  ASSERT_TRUE(road.open(recording, import)) << road.log().toStdString();
  EXPECT_EQ(road.boxes.texts.filter(QStringLiteral("resume the editing")).size(), 1);
  QMutexLocker lock(&window.doc->documentMutex);
  ASSERT_FALSE(window.doc->dataSets.isEmpty());
  const vornaData::vornaDataSet& ds = *window.doc->dataSets.front();
  ASSERT_GE(ds.dataTraces.size(), 2u);
  ASSERT_FALSE(ds.dataTraces.front()->EventLists.empty());
  const int rrIndex = ds.dataTraces.front()->EventLists.front().LinkedTraceIndex;
  ASSERT_TRUE(rrIndex > 0 && std::size_t(rrIndex) < ds.dataTraces.size());
  const vornaData::vornaDataTrace& rr = *ds.dataTraces[std::size_t(rrIndex)];
  ASSERT_EQ(rr.Time.n_elem, r.size());
  ASSERT_EQ(rr.Data.n_elem, r.size());
  for (std::size_t i = 0; i + 1 < r.size(); ++i)
    EXPECT_NEAR(rr.Data(i), (rr.Time(i + 1) - rr.Time(i)) * 1000.0, 1e-6)
        << "beat " << i << " at " << rr.Time(i) << " s";
}

// Two subjects in one study on SQLite, PostgreSQL and MariaDB, as a user takes them through the
// menus with the study's defaults: the ECG of two generated recordings whose beats differ (a
// mean interval of 850 ms for subject 1, 700 ms for subject 2), then the EDA of two generated
// recordings of the same subjects; SPECTRAL on each ECG recording shows the intervals of its own
// beats only; the results view with Lines = subject draws one panel holding both subjects'
// curves.
class TwoSubjectsRoad : public testing::TestWithParam<vornaTest::Backend> {};

TEST_P(TwoSubjectsRoad, SpectralShowsEachRecordingsOwnBeatsAndTheViewOnePanelOfBoth) {
  std::string why;
  const auto eda = periRoad::recordings(&why);
  if (!eda)
    GTEST_SKIP() << why;
  // The study's settings, its results in the database of the backend; a thread of the test's
  // own reads the stored rows (its reports answered on the spot).
  QVornaDataProcessing::QVornaAnalysisThread settings;
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  vornaTest::attachThread(settings, queue, channel, doc);
  vornaTest::TaskResponder responder{settings, channel};
  vornaTest::RoadResults results;
  if (const std::string missing = results.use(GetParam(), settings); !missing.empty())
    GTEST_SKIP() << missing;
  QVornaData::QVornaDef def = sqliteStudy(QStringLiteral("ECG"));
  for (QString QVornaData::QVornaDef::*field :
       {&QVornaData::QVornaDef::RESULTS_Sql_Driver,
        &QVornaData::QVornaDef::RESULTS_Sql_ServerAdress,
        &QVornaData::QVornaDef::RESULTS_Sql_ServerPort,
        &QVornaData::QVornaDef::RESULTS_Sql_UserName, &QVornaData::QVornaDef::RESULTS_Sql_PassWord,
        &QVornaData::QVornaDef::RESULTS_Sql_DataBaseName})
    def.*field = settings.studyDefinition.*field;
  const QString edaChannel = QStringLiteral("EDA - GSR100C");
  def.CHANNELNAMING_EdaLabels = QStringList{edaChannel};
  vornaTest::MenuRoad road(&QVornaMain::actionAnalysisTypeECG, &QVornaMain::actiOnDataFormatBDF,
                           def);
  settings.studyDefinition = def;
  settings.studyFolder = road.path();

  // ECG of both subjects, session 1 each.
  struct Subject {
    int number;
    double meanMs;
    vornaTest::SyntheticEcg ecg;
    fs::path recording;
  };
  std::vector<Subject> subjects{{1, 850.0, modulatedEcg(850.0, 21), {}},
                                {2, 700.0, modulatedEcg(700.0, 22), {}}};
  answerEcgDialogs(road);
  for (Subject& s : subjects) {
    SCOPED_TRACE(testing::Message() << "ECG of subject " << s.number);
    s.recording = writeGeneratedEcg(road, s.ecg, s.number == 1 ? "ROA00101.edf" : "ROA00201.edf");
    ASSERT_TRUE(ecgToTheEnd(road, s.recording, {}));
  }
  for (const Subject& s : subjects) {
    std::vector<double> r;
    for (const QVariant& v : results.values(settings, QVorna::ECG, QStringLiteral("ecg"),
                                            QStringLiteral("ECG_RMAXTIME"), s.number, 1))
      r.push_back(v.toDouble());
    ASSERT_EQ(r.size(), s.ecg.rPeak.size()) << "subject " << s.number;
    for (std::size_t i = 0; i < r.size(); ++i)
      EXPECT_NEAR(r[i], s.ecg.rPeak[i], 0.0045) << "subject " << s.number << ", beat " << i;
  }

  // EDA of both subjects, with the dialogs the EDA road answers.
  road.window->actiOnDataFormatACQ->trigger();
  road.window->actionAnalysisTypeEDA->trigger();
  ASSERT_EQ(road.window->currentAnalysisType(), QVorna::EDA);
  road.answer(QStringLiteral("QVornaLowPassFiltDialog"), vornaTest::clickOk);
  road.answer(QStringLiteral("QVornaDecompositionDialog"), [](QWidget& w) {
    auto& d = static_cast<QVornaDialogs::QVornaDecompositionDialog&>(w);
    d.EDA_DecompositionGroup->setChecked(true);
    vornaTest::click(d.buttonOk);
  });
  auto optimised = std::make_shared<int>(0);
  road.answer(QStringLiteral("QVornaOptimizationDialog"), [optimised](QWidget& w) {
    auto& d = static_cast<QVornaDialogs::QVornaOptimizationDialog&>(w);
    vornaTest::click((*optimised)++ % 2 == 0 ? d.EDA_optimizeAutomaticallyRadio
                                             : d.EDA_optimizeDoneRadio);
    vornaTest::click(d.EDA_optimizationApplyButton);
  });
  for (const Subject& s : subjects) {
    SCOPED_TRACE(testing::Message() << "EDA of subject " << s.number);
    const fs::path recording =
        fs::path(road.path().toStdString()) / (s.number == 1 ? "ROA00101.acq" : "ROA00201.acq");
    fs::copy_file(*eda / (s.number == 1 ? "EDA00101.acq" : "EDA00201.acq"), recording);
    ASSERT_TRUE(road.open(recording)) << road.log().toStdString();
    road.resumeToTheEnd();
    ASSERT_FALSE(road.failed()) << road.log().toStdString();
    EXPECT_FALSE(road.window->actionResumeAnalysis->isEnabled());
    EXPECT_GT(results
                  .values(settings, QVorna::EDA, QStringLiteral("eda"), QStringLiteral("EDA_SCL_R"),
                          s.number, 1)
                  .size(),
              1000);
  }

  // SPECTRAL on each ECG recording: its own intervals, the sine of its own generator at the
  // beats' times, from its own first beat to its own last interval.
  road.window->actiOnDataFormatBDF->trigger();
  for (const Subject& s : subjects) {
    SCOPED_TRACE(testing::Message() << "SPECTRAL of subject " << s.number);
    const arma::vec x = spectralSeries(road, s.recording, QStringLiteral("ECG"));
    const std::vector<double>& r = s.ecg.rPeak;
    ASSERT_EQ(x.n_elem, static_cast<arma::uword>(std::floor(r[r.size() - 2] * 4.0 + 1e-9)) + 1);
    const auto lead = static_cast<arma::uword>(std::ceil(r.front() * 4.0 - 0.01));
    ASSERT_LT(lead, x.n_elem);
    const arma::vec beats = x.tail(x.n_elem - lead);
    ASSERT_TRUE(beats.is_finite());
    double worst = 0.0;
    for (arma::uword j = 0; j < beats.n_elem; ++j)
      worst = std::max(
          worst,
          std::abs(beats(j) - (s.meanMs + kSwingMs * std::sin(2.0 * std::numbers::pi * kSwingHz *
                                                              double(lead + j) / 4.0))));
    EXPECT_LE(worst, 8.0);
    const QString last = road.log().trimmed().section(QLatin1Char('\n'), -1);
    EXPECT_TRUE(last.contains(QStringLiteral("of the recording %1 (subject %2, session 1), %3 rows")
                                  .arg(QString::fromStdString(s.recording.filename().string()))
                                  .arg(s.number)
                                  .arg(r.size())))
        << last.toStdString();
  }

  // The results view: the ECG table's intervals with Lines = subject, in a window on show.
  road.window->resize(1280, 800);
  road.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(road.window.get(), 30000));
  road.window->OnAnalysisTypeVIEWSQL();
  road.window->OnOpenDataFile();
  ASSERT_TRUE(vornaTest::waitUntilIdle(*road.window, 30000));
  QCoreApplication::processEvents();
  Ui::QVornaDatabaseSignalList& ui = road.window->QVornaDBSignalList->ui;
  const int table = ui.sourceTableCombo->findText(QStringLiteral("ecg"));
  ASSERT_GE(table, 0);
  if (ui.sourceTableCombo->currentIndex() != table) {
    ui.sourceTableCombo->setCurrentIndex(table);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*road.window, 30000));
    QCoreApplication::processEvents();
  }
  ASSERT_NO_FATAL_FAILURE(vornaTest::dropColumn(ui, ui.yList, QStringLiteral("ECG_IBI")));
  ASSERT_NO_FATAL_FAILURE(vornaTest::dropColumn(ui, ui.linesList, QStringLiteral("subject")));
  ASSERT_TRUE(ui.updateButton->isEnabled());
  QTest::mouseClick(ui.updateButton, Qt::LeftButton);
  ASSERT_TRUE(vornaTest::waitUntilIdle(*road.window, 60000));
  QCoreApplication::processEvents();
  ASSERT_FALSE(road.failed()) << road.log().toStdString();
  const ResultsSignalSet* set = road.window->doc->resultsSignalSets.value(0, nullptr);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->signalRecords.size(), 2u) << "one curve per subject";
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(testing::Message() << "subject " << subjects[k].number);
    EXPECT_EQ(set->signalRecords[k]->signalName, QString::number(subjects[k].number));
    // The mean of the subject's stored intervals, not the other's.
    const arma::vec values(set->signalRecords[k]->samples);
    ASSERT_FALSE(values.empty());
    double sum = 0.0;
    std::size_t n = 0;
    for (const double v : values)
      if (std::isfinite(v)) {
        sum += v;
        ++n;
      }
    ASSERT_GT(n, 0u);
    EXPECT_NEAR(sum / double(n), subjects[k].meanMs, 20.0);
  }
  // One panel, holding both curves, naming the value and its unit and, in its legend, both
  // subjects: the view keeps an axes per record,
  // and shows those that have a panel of their own.
  std::vector<const QVornaPlot::QVornaGraphicsAxes*> shown;
  for (const QVornaPlot::QVornaGraphicsAxes* axes : road.window->graphicsView->axesList)
    if (axes->settings->heightWeight > 0 && axes->settings->axesRect.height() > 0.0)
      shown.push_back(axes);
  ASSERT_EQ(shown.size(), 1u) << "Lines alone draws one panel holding every line";
  EXPECT_EQ(std::count_if(set->signalRecords.begin(), set->signalRecords.end(),
                          [](const auto& record) { return record->ownPanel; }),
            1);
  int drawn = 0;
  for (const QGraphicsPathItem* curve : shown.front()->curveItems)
    drawn += curve && curve->isVisible() && !curve->path().isEmpty() ? 1 : 0;
  EXPECT_EQ(drawn, 2) << "both subjects' curves in the panel";
  ASSERT_NE(shown.front()->signalLabel, nullptr);
  EXPECT_EQ(shown.front()->signalLabel->toPlainText(), QStringLiteral("ECG_IBI [ms]"));
  QStringList legend;
  for (const QGraphicsTextItem* label : shown.front()->legendLabels)
    if (label->isVisible())
      legend << label->toPlainText();
  EXPECT_EQ(legend, (QStringList{QStringLiteral("subject 1"), QStringLiteral("subject 2")}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, TwoSubjectsRoad,
                         testing::Values(vornaTest::Backend::Sqlite, vornaTest::Backend::PostgreSql,
                                         vornaTest::Backend::MariaDb),
                         vornaTest::backendName);

} // namespace

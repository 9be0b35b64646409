// EDA road: the job as a user runs it with the study's defaults (the low-pass designed from the
// study's edges, the decomposition chosen, the optimisation dialog answered: optimise
// automatically, then "done") on the EDA channel of the shipped ACQ recording and on a synthetic
// recording of known responses on a tonic level, into SQLite; the stored rows keep the level of
// both ends, find every response at its onset with its amplitude, and carry the constants the
// optimisation reached; a second recording whose name gives the same subject and session is
// refused and leaves the first one's rows as they were; a shorter run of the same recording,
// its overwrite declined, ends as canceled with the rows kept, and agreed to overwrite, leaves
// only its own rows; a signal without variation keeps its value and is its own tonic part or
// refused with the reason, on the generated recordings and on the shipped one with its EDA
// samples set to one value, decomposed with the constants the decomposition starts from; the rows
// of a generated BDF recording hold the file's values, those of the shared EDF recording the
// values its reference reader gives, and the edited-filtered column, which the engine never
// fills, is NULL; and on SQLite, PostgreSQL and MariaDB, a copy of the recording with another
// file time finds its stored results and replaces them at the same times. Opened in the main
// window as the open button does, each stage before the saved one waits for the resume, and the
// saved one has ended with nothing to resume. An analysis rate the save cannot store is refused
// where it is typed, beside the study page's box, and at the run's start, before any stage, the
// rows an earlier run stored kept. Editing saved at 400 Hz and resumed in the next session comes
// back on the samples it was saved from, and is saved again at the same times.
#include "analysis/resultsstatement.h"
#include "builtacq.h"
#include "data/datatrace.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornalowpassfiltdialog.h"
#include "dialogs/qvornaoptimizationdialog.h"
#include "dsp/resampling/resampling.h"
#include "eda/edadecompdataset.h"
#include "edffixture.h"
#include "mainwindow/qvornamain.h"
#include "matfile.h"
#include "menuopening.h"
#include "parameterdialogtest.h"
#include "peripheralroad.h"
#include "roadresults.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QSettings>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

namespace {

using periRoad::level;
namespace fs = std::filesystem;

const QString kChannel = QStringLiteral("EDA - GSR100C");
// The modification time the copies of the recordings get; it says nothing of their start, which
// for every AcqKnowledge recording (none has a date in its header) is kAcqStart.
const QDateTime kFileTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
const QDateTime kAcqStart(QDate(2009, 1, 1), QTime(0, 0), Qt::UTC);

// The shipped recording (its EDA channel; the other shipped files hold the same session, one
// with an electrode artefact at its end) and the generated one.
enum class Source { Shipped, Synthetic };
// The generated one first: without the shared test data its cases still run before the skip.
const Source kAll[] = {Source::Synthetic, Source::Shipped};

std::string name(Source s) { return s == Source::Shipped ? "physio-4.1.0.acq" : "EDA00101.acq"; }

// What one job stored and reached.
struct Job {
  bool ran = false;
  std::string failure; // the stage that did not end as done, with the log
  double rate = 0.0;
  std::vector<double> raw, edited, filtered, tonic, driver; // the `eda` rows in time order
  std::vector<double> tau1, tau2, dist0;                    // the `eda_analysis` rows
  QVariantList fitType, firstStamp, lastStamp; // EDA_FITTYPE, the first and last time_abs
  arma::vec stageTwo;                          // the decomposition's own constants
  arma::vec optimised;                         // tau1, tau2 (, dist0) the optimiser reached
};

class EdaRoad : public periRoad::PeripheralJobTest {
protected:
  EdaRoad() : PeripheralJobTest(QVorna::EDA, 4, "edaroad") {}
  void SetUp() override {
    PeripheralJobTest::SetUp();
    QVornaData::QVornaDef& def = thread.studyDefinition;
    // The low-pass a user designs from the study's edges at the analysis rate, kept with the
    // study.
    def.EDA_FilterPromptForSettingsStatus = false;
    def.EDA_FilterLowPassStatus = true;
    ASSERT_TRUE(thread.autoConfigurePassFilter(
        QStringLiteral("LowPass"), def.EDA_AnalysisSampleRate, def.EDA_FilterLowPassFPass,
        def.EDA_FilterLowPassFStop, def.EDA_FilterLowPassRPass, def.EDA_FilterLowPassRStop,
        def.EDA_FilterLowPassType));
    const auto text = [](const arma::vec& v) {
      QStringList words;
      for (const double x : v)
        words << QString::number(x, 'g', 17);
      return words.join(QLatin1Char(' '));
    };
    def.EDA_FilterLowPassNum = text(thread.filterDesigns[0].b);
    def.EDA_FilterLowPassDen = text(thread.filterDesigns[0].a);
    def.EDA_FilterLowPassTypeStr = thread.filterDesigns[0].typeStr;
    thread.filterDesigns.clear();
    // The decomposition and the optimisation ask their dialogs, as the study's defaults have
    // it.
    decompositionDialog = std::make_unique<QVornaDialogs::QVornaDecompositionDialog>();
    decompositionDialog->links.doc = &doc;
    decompositionDialog->links.analysisThread = &thread;
    responder.on(QStringLiteral("EDA_ConfigureDecomposition"), [this] { answerDecomposition(); });
    dialog = std::make_unique<QVornaDialogs::QVornaOptimizationDialog>();
    dialog->links.doc = &doc;
    dialog->links.analysisThread = &thread;
    responder.on(QStringLiteral("EDA_ConfigureOptimization"), [this] { answerOptimization(); });
    // The last stage as the main window gives it for the study (the decomposition is asked
    // for, not set): the job's own stages move it on.
    thread.lastStage = lastStageOf(QVorna::EDA, def);
  }
  void TearDown() override {
    dialog.reset();
    decompositionDialog.reset();
    PeripheralJobTest::TearDown();
  }

  // The rate tests' recording, its EDA channel sampled at 2000 Hz, opened in a study folder of
  // its own (studyName under the test's folder).
  fs::path useFastRecording(const char* fileName, const char* studyName) {
    const fs::path built = folder / fileName;
    vornaTest::writeBytes(
        built, vornaTest::buildDividedRecording("acq_v45_variable.acq",
                                                {{"EKG - ERS100C", 1, false, 20000, -200.0, 0.01},
                                                 {"EDA - GSR100C", 1, true, 20000, 4.0, 1e-5}},
                                                false)
                   .bytes);
    study = periRoad::qpath(folder / studyName);
    QDir().mkpath(study);
    thread.studyFolder = study;
    useRecording(built, "ABC00712.acq", kChannel, kFileTime);
    return built;
  }

  // The decomposition dialog as the user answers it: decomposition on, the job's method, OK.
  void answerDecomposition() {
    doc.studyDefinition = thread.studyDefinition;
    QVornaDialogs::QVornaDecompositionDialog& d = *decompositionDialog;
    vornaTest::ModalAnswerer answerer(d.objectName(), [&](QWidget&) {
      d.EDA_DecompositionGroup->setChecked(true);
      d.EDA_DecompositionMethodCombo->setCurrentIndex(
          d.EDA_DecompositionMethodCombo->findText(chosenMethod));
      vornaTest::click(d.buttonOk);
    });
    d.execForAnalysis();
    EXPECT_EQ(answerer.answered, 1) << "the decomposition dialog did not show";
  }
  // The optimisation dialog as the user answers it: "optimize automatically" while `optimizePasses`
  // last, then "done optimizing: apply in full resolution".
  void answerOptimization() {
    doc.studyDefinition = thread.studyDefinition;
    const bool optimize = optimizePasses-- > 0;
    vornaTest::ModalAnswerer answerer(dialog->objectName(), [&](QWidget&) {
      vornaTest::click(optimize ? dialog->EDA_optimizeAutomaticallyRadio
                                : dialog->EDA_optimizeDoneRadio);
      vornaTest::click(dialog->EDA_optimizationApplyButton);
    });
    dialog->execForAnalysis();
    EXPECT_EQ(answerer.answered, 1) << "the optimisation dialog did not show";
  }

  static fs::path source(Source s) {
    if (s == Source::Synthetic) {
      std::string why;
      const auto dir = periRoad::recordings(&why);
      return dir ? *dir / "EDA00101.acq" : fs::path();
    }
    const auto dir = vornaTest::testDataDir();
    return dir ? *dir / "acq" / name(s) : fs::path();
  }
  // Why the recording cannot be had; empty when it can.
  static std::string missing(Source s) {
    if (s == Source::Synthetic) {
      std::string why;
      return periRoad::recordings(&why) ? std::string() : why;
    }
    return vornaTest::testDataDir()
               ? std::string()
               : "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
  }

  // The whole job on `s` with `method`, once per test run: the rows and constants it left.
  const Job& job(Source s, const QString& method) {
    static std::map<std::pair<int, QString>, Job> done;
    Job& j = done[{static_cast<int>(s), method}];
    if (j.ran)
      return j;
    j = runJob(s, method, "Study-" + name(s) + "-" + method.toStdString());
    return j;
  }
  // The whole job on `s` with `method` in the study folder `studyName` of its own, as the
  // thread's study definition has it.
  Job runJob(Source s, const QString& method, const std::string& studyName) {
    Job j;
    j.ran = true;
    // Each job has a study of its own: one recording's rows, not the jobs' overwrites.
    study = periRoad::qpath(folder / studyName);
    QDir().mkpath(study);
    thread.studyFolder = study;
    chosenMethod = method;
    useRecording(source(s), "ABC00712.acq", kChannel, kFileTime);
    optimizePasses = 1;
    const auto stage = [&](int index, const char* what) {
      if (runStage(index))
        return true;
      j.failure = std::string(what) + ": " + log().toStdString();
      return false;
    };
    if (!stage(0, "reading") || !stage(1, "filtering") || !stage(2, "decomposition"))
      return j;
    // The decomposition chosen in its dialog is not the job's end: the user is told to go on.
    if (!log().contains(QStringLiteral("Press RESUME ANALYSIS to continue processing."))) {
      j.failure =
          "decomposition: the job ended before its results were stored: " + log().toStdString();
      return j;
    }
    if (!stage(3, "optimisation"))
      return j;
    {
      const EdaDecomp::EdaDecompDataset& eds = *dataSet().edaDataset;
      const bool discrete = method == QLatin1String("Discrete");
      j.stageTwo = eds.resultParameters;
      j.optimised = discrete ? arma::vec(eds.discreteTau) : arma::vec(eds.continuousTau);
      if (discrete)
        j.optimised = arma::join_cols(j.optimised, arma::vec{eds.dist0});
    }
    if (!stage(3, "applying") || !stage(4, "saving"))
      return j;
    j.rate = dataSet().dataTraces.front()->SampleRate;
    j.raw = column(QStringLiteral("eda"), QStringLiteral("EDA_SCL_R"), 7, 12);
    j.edited = column(QStringLiteral("eda"), QStringLiteral("EDA_SCL_E"), 7, 12);
    j.filtered = column(QStringLiteral("eda"), QStringLiteral("EDA_SCL_EF"), 7, 12);
    j.tonic = column(QStringLiteral("eda"), QStringLiteral("EDA_TON"), 7, 12);
    j.driver = column(QStringLiteral("eda"), QStringLiteral("EDA_PHAS"), 7, 12);
    const QString state = QStringLiteral("eda_analysis");
    const QString order = QStringLiteral("sourcechannel_eda_analysis");
    j.tau1 = column(state, QStringLiteral("EDA_TAU1"), 7, 12, order);
    j.tau2 = column(state, QStringLiteral("EDA_TAU2"), 7, 12, order);
    j.dist0 = column(state, QStringLiteral("EDA_DIST0"), 7, 12, order);
    j.fitType = values(state, QStringLiteral("EDA_FITTYPE"), 7, 12, order);
    const QVariantList stamps = values(QStringLiteral("eda"), QStringLiteral("time_abs"), 7, 12);
    if (!stamps.isEmpty()) {
      j.firstStamp = {stamps.front()};
      j.lastStamp = {stamps.back()};
    }
    return j;
  }

  // An EDF or BDF recording (the job's data format BDF reads both) as ABC00712 in a study of its
  // own, its signal `index` analysed at `rate` Hz without decomposition to its stored rows; what
  // failed, empty when every stage was done.
  std::string bdfJob(const fs::path& source, const std::string& studyName, int index, int rate) {
    study = periRoad::qpath(folder / studyName);
    QDir().mkpath(study);
    thread.studyFolder = study;
    recording = folder / studyName / ("ABC00712" + source.extension().string());
    fs::copy_file(source, recording, fs::copy_options::overwrite_existing);
    fs::permissions(recording, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add);
    thread.setFileList({periRoad::qpath(recording)});
    vornaTest::openBdfChannel(doc, thread, recording, index);
    return undecomposedJob(rate);
  }
  // The job on the recording opened, analysed at `rate` Hz without decomposition to its stored
  // rows; what failed, empty when every stage was done.
  std::string undecomposedJob(int rate) {
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.EDA_AnalysisSampleRate = rate;
    def.EDA_DecompositionPromptForSettingsStatus = false;
    def.EDA_DecompositionStatus = false;
    thread.lastStage = lastStageOf(QVorna::EDA, def);
    for (int stage = 0; stage <= thread.lastStage; ++stage)
      if (!runStage(stage))
        return "stage " + std::to_string(stage) + ": " + log().toStdString();
    return {};
  }

  // The discrete decomposition of a signal held at `value`: refused with the reason, nothing
  // stored.
  void expectTheDiscreteDecompositionRefusesAFlatSignal(double value) {
    EXPECT_FALSE(runStage(2));
    EXPECT_TRUE(log().contains(QStringLiteral("The EDA signal does not vary: it stays at ") +
                               QString::number(value, 'g', 6) + QStringLiteral(" uS")))
        << log().toStdString();
    EXPECT_TRUE(column(QStringLiteral("eda"), QStringLiteral("EDA_SCL_R"), 7, 12).empty());
  }

  std::unique_ptr<QVornaDialogs::QVornaDecompositionDialog> decompositionDialog;
  std::unique_ptr<QVornaDialogs::QVornaOptimizationDialog> dialog;
  QString chosenMethod = QStringLiteral("Continuous"); // the decomposition the user chooses
  int optimizePasses = 0;
};

const char* const kMethods[] = {"Continuous", "Discrete"};

// Every stored value NULL (read as NaN).
bool allNull(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

TEST_F(EdaRoad, EveryJobRunsThroughTheDialogsToOneRowPerSampleOfTheWholeRecording) {
  for (const Source s : kAll) {
    if (const std::string why = missing(s); !why.empty())
      GTEST_SKIP() << why;
    const arma::uword samples = periRoad::readChannel(source(s), kChannel).n_elem;
    const double seconds = static_cast<double>(samples) / 2000.0;
    for (const char* method : kMethods) {
      SCOPED_TRACE(name(s) + " " + method);
      const Job& j = job(s, QString::fromLatin1(method));
      ASSERT_TRUE(j.failure.empty()) << j.failure;
      EXPECT_DOUBLE_EQ(j.rate, 16.0);
      // 2000 Hz to 16 Hz: one row per 125 samples, the last one begun included.
      EXPECT_EQ(j.raw.size(), (samples + 124) / 125);
      ASSERT_EQ(j.driver.size(), j.raw.size());
      ASSERT_EQ(j.tonic.size(), j.raw.size());
      // The engine never fills the edited-filtered column: it is NULL in every row.
      ASSERT_EQ(j.filtered.size(), j.raw.size());
      EXPECT_TRUE(allNull(j.filtered));
      EXPECT_TRUE(arma::vec(j.driver).is_finite());
      EXPECT_TRUE(arma::vec(j.tonic).is_finite());
      // The rows span the recording from its start.
      ASSERT_EQ(j.firstStamp.size(), 1);
      ASSERT_EQ(j.lastStamp.size(), 1);
      const QDateTime first = QVornaDataProcessing::storedTime(j.firstStamp.front());
      const QDateTime last = QVornaDataProcessing::storedTime(j.lastStamp.front());
      EXPECT_EQ(first, kAcqStart);
      EXPECT_EQ(kAcqStart.secsTo(last), static_cast<qint64>(std::floor(seconds - 1.0 / 16.0)));
      // One parameter row of the method, with its constants.
      ASSERT_EQ(j.fitType.size(), 1);
      EXPECT_EQ(j.fitType.front().toString().toStdString(), method);
      ASSERT_EQ(j.tau1.size(), 1u);
      EXPECT_GT(j.tau1[0], 0.0);
      EXPECT_GT(j.tau2[0], j.tau1[0]);
    }
  }
}

// The study's low-pass on, never designed, and asked for: the filter dialog opens with it ticked,
// the user unticks it and presses Ok. The run asks nothing more and filters with nothing: no
// low-pass in the log, and the rows and constants are those of the same study with its low-pass
// off.
TEST_F(EdaRoad, ALowPassUntickedInThePromptRunsAsAStudyWithoutIt) {
  if (const std::string why = missing(Source::Synthetic); !why.empty())
    GTEST_SKIP() << why;
  const QString method = QStringLiteral("Continuous");
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.EDA_FilterLowPassStatus = false;
  const Job without = runJob(Source::Synthetic, method, "Study-without-lowpass");
  ASSERT_TRUE(without.failure.empty()) << without.failure;

  // On and asked for as a new study has it: its page's configure button never pressed.
  const QVornaData::QVornaDef fresh;
  def.EDA_FilterLowPassStatus = true;
  def.EDA_FilterPromptForSettingsStatus = true;
  def.EDA_FilterLowPassNum = fresh.EDA_FilterLowPassNum;
  def.EDA_FilterLowPassDen = fresh.EDA_FilterLowPassDen;
  def.EDA_FilterLowPassTypeStr = fresh.EDA_FilterLowPassTypeStr;
  QVornaDialogs::QVornaLowPassFiltDialog filterDialog;
  filterDialog.links.doc = &doc;
  filterDialog.links.analysisThread = &thread;
  int shown = 0;
  bool shownTicked = false;
  responder.on(QStringLiteral("EDA_ConfigureFilter"), [&] {
    doc.studyDefinition = thread.studyDefinition;
    vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaLowPassFiltDialog"), [&](QWidget&) {
      ++shown;
      shownTicked = filterDialog.ui.LowPassGroup->isChecked();
      filterDialog.ui.LowPassGroup->setChecked(false);
      vornaTest::click(filterDialog.ui.buttonOk);
    });
    filterDialog.configureAndExec();
  });
  allLog.clear();
  const Job unticked = runJob(Source::Synthetic, method, "Study-lowpass-unticked");
  ASSERT_TRUE(unticked.failure.empty()) << unticked.failure;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(shownTicked);
  EXPECT_EQ(responder.count(QStringLiteral("FilterAutoConfigurePrompt")), 0);
  const QString all = allLog.join(QLatin1Char('\n'));
  EXPECT_FALSE(all.contains(QStringLiteral("lowpass"), Qt::CaseInsensitive)) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("filtering ("))) << all.toStdString();
  EXPECT_EQ(unticked.raw, without.raw);
  EXPECT_EQ(unticked.edited, without.edited);
  EXPECT_EQ(unticked.tonic, without.tonic);
  EXPECT_EQ(unticked.driver, without.driver);
  EXPECT_EQ(unticked.tau1, without.tau1);
  EXPECT_EQ(unticked.tau2, without.tau2);
}

TEST_F(EdaRoad, BothEndsOfTheStoredSignalKeepTheRecordingsLevel) {
  for (const Source s : kAll) {
    if (const std::string why = missing(s); !why.empty())
      GTEST_SKIP() << why;
    const arma::vec input = periRoad::readChannel(source(s), kChannel);
    const double fs = 2000.0;
    const double seconds = static_cast<double>(input.n_elem) / fs;
    // The input's level over the first and the last sample period of the analysis rate.
    const double first = level(input, fs, 0.0, 1.0 / 16.0);
    const double last = level(input, fs, seconds - 1.0 / 16.0, seconds);
    for (const char* method : kMethods) {
      SCOPED_TRACE(name(s) + " " + method);
      const Job& j = job(s, QString::fromLatin1(method));
      ASSERT_TRUE(j.failure.empty()) << j.failure;
      ASSERT_GT(j.raw.size(), 900u);
      for (const auto& [what, values] :
           {std::pair<const char*, const std::vector<double>*>{"EDA_SCL_R", &j.raw},
            {"EDA_SCL_E", &j.edited}}) {
        EXPECT_NEAR(values->front(), first, 0.01 * first) << what << " at the start";
        EXPECT_NEAR(values->back(), last, 0.01 * last) << what << " at the end";
      }
    }
  }
}

TEST_F(EdaRoad, TheStoredRowsHoldTheValuesOfAGeneratedBdfFile) {
  // One EDA channel in microsiemens, 24-bit digital values over 0 to 100 uS: a skin conductance
  // that varies slowly (a 40 s wave of 0.5 uS on 5 uS) at a rate the analysis rate divides
  // (512 Hz) and one it does not (1000 Hz: two filter phases), and a level whose last digital
  // step toggles from sample to sample. Each row at t holds the file's level there (the mean of
  // its values within half a row's period of t) in EDA_SCL_R and, calibrated when asked, in
  // EDA_SCL_E, to the 24 bits of the file (a resampling filter that passes a level 0.067 % low
  // fails this); the engine never fills EDA_SCL_EF, so it is NULL.
  const struct {
    const char* what;
    int rate;
    bool toggles;
    bool calibrate;
    double tolerance; // relative
  } cases[] = {{"slow wave at 512 Hz", 512, false, false, 5e-6},
               {"slow wave at 1000 Hz", 1000, false, false, 5e-6},
               {"toggling level at 2048 Hz", 2048, true, false, 1e-6},
               {"slow wave at 512 Hz, calibrated", 512, false, true, 5e-6}};
  const double physMin = 0.0, physMax = 100.0, digMin = -8388608.0, digMax = 8388607.0;
  const int seconds = 60;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    edfFixture::Signal signal;
    signal.label = "EDA";
    signal.dimension = "uS";
    signal.samplesPerRecord = c.rate;
    signal.physicalMin = "0";
    signal.physicalMax = "100";
    std::vector<double> file; // the physical values, by the format's rule
    for (int k = 0; k < c.rate * seconds; ++k) {
      const double t = static_cast<double>(k) / c.rate;
      const double uS = c.toggles ? 5.0 : 5.0 + 0.5 * std::sin(2.0 * vornaTest::kPi * t / 40.0);
      const auto d = static_cast<int32_t>(
          std::lround((uS - physMin) / (physMax - physMin) * (digMax - digMin) + digMin) +
          (c.toggles ? k % 2 : 0));
      signal.digital.push_back(d);
      file.push_back(physMin + (d - digMin) * (physMax - physMin) / (digMax - digMin));
    }
    edfFixture::File bdf;
    bdf.signals.push_back(signal);
    const fs::path written = folder / ("generated-" + std::to_string(++n) + ".bdf");
    vornaTest::writeBytes(written, edfFixture::image(bdf));
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.EDA_Calibrate = c.calibrate;
    def.EDA_CalibrateSlope = 0.5;
    def.EDA_CalibrateIntercept = 1.0;
    const std::string failed = bdfJob(written, "Study-bdf-" + std::to_string(n), 0, 16);
    ASSERT_TRUE(failed.empty()) << failed;

    const QString eda = QStringLiteral("eda");
    const std::vector<double> raw = column(eda, QStringLiteral("EDA_SCL_R"), 7, 12);
    const std::vector<double> edited = column(eda, QStringLiteral("EDA_SCL_E"), 7, 12);
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(seconds * 16));
    ASSERT_EQ(edited.size(), raw.size());
    EXPECT_TRUE(allNull(column(eda, QStringLiteral("EDA_SCL_EF"), 7, 12)));
    double worstRaw = 0.0, worstEdited = 0.0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const double t = static_cast<double>(i) / 16.0;
      const double half = std::min({1.0 / 32.0, t, seconds - 1.0 / c.rate - t});
      const auto from = static_cast<std::size_t>(std::ceil((t - half) * c.rate - 1e-9));
      const auto to = static_cast<std::size_t>(std::floor((t + half) * c.rate + 1e-9));
      double sum = 0.0;
      for (std::size_t k = from; k <= to; ++k)
        sum += file[k];
      const double level = sum / static_cast<double>(to - from + 1);
      const double calibrated = c.calibrate ? 0.5 * level + 1.0 : level;
      worstRaw = std::max(worstRaw, std::abs(raw[i] - level) / level);
      worstEdited = std::max(worstEdited, std::abs(edited[i] - calibrated) / calibrated);
    }
    EXPECT_LE(worstRaw, c.tolerance) << "EDA_SCL_R";
    EXPECT_LE(worstEdited, c.tolerance) << "EDA_SCL_E";
  }
}

TEST_F(EdaRoad, TheStoredRowsHoldTheValuesTheReferenceReaderReadsFromARealEdfFile) {
  // The shared EDF recording, its first signal analysed at the file's own rate (512 Hz), so that
  // nothing is resampled: each row holds the independent reader's value of its sample (single
  // precision) in EDA_SCL_R and EDA_SCL_E; EDA_SCL_EF is NULL. (The shared BDF recording's
  // 2048 Hz cannot be stored unresampled: rows are told apart by their millisecond.)
  const auto dir = vornaTest::testDataDir();
  if (!dir)
    GTEST_SKIP() << missing(Source::Shipped);
  const arma::rowvec expected = vornaTest::readMatData(*dir / "edf/test_edf_eeglab.mat").row(0);
  thread.studyDefinition.EDA_FilterLowPassStatus = false;
  const std::string failed = bdfJob(*dir / "edf/test.edf", "Study-real", 0, 512);
  ASSERT_TRUE(failed.empty()) << failed;
  const QString eda = QStringLiteral("eda");
  for (const QString& name : {QStringLiteral("EDA_SCL_R"), QStringLiteral("EDA_SCL_E")}) {
    const std::vector<double> stored = column(eda, name, 7, 12);
    ASSERT_EQ(stored.size(), expected.n_elem) << name.toStdString();
    double worst = 0.0;
    for (std::size_t i = 0; i < stored.size(); ++i)
      worst = std::max(worst, std::abs(stored[i] - expected(i)) / (std::abs(expected(i)) + 1.0));
    EXPECT_LE(worst, 1e-6) << name.toStdString();
  }
  EXPECT_TRUE(allNull(column(eda, QStringLiteral("EDA_SCL_EF"), 7, 12)));
}

TEST_F(EdaRoad, TheSyntheticRecordingsTonicLevelAndResponsesAreFound) {
  if (const std::string why = missing(Source::Synthetic); !why.empty())
    GTEST_SKIP() << why;
  const QJsonObject truth =
      periRoad::readTruth(source(Source::Synthetic).replace_extension(".json"));
  const std::vector<double> onsets = periRoad::numbers(truth["onsets"]);
  const std::vector<double> amplitudes = periRoad::numbers(truth["amplitudes"]);
  ASSERT_FALSE(onsets.empty());
  for (const char* method : kMethods) {
    SCOPED_TRACE(method);
    const Job& j = job(Source::Synthetic, QString::fromLatin1(method));
    ASSERT_TRUE(j.failure.empty()) << j.failure;
    const double fs = j.rate;
    ASSERT_EQ(j.tonic.size(), j.edited.size());
    ASSERT_EQ(j.driver.size(), j.edited.size());
    // Both ends lie on the tonic level, with no response running. The discrete method's tonic
    // part is the level less a distance that responses before the start carry and that dies
    // away: over a quiet last stretch it sinks below the level by up to that distance (1.2 % on
    // this recording), so its end is allowed 2 % below.
    const double start = truth["tonicStart"].toDouble(), end = truth["tonicEnd"].toDouble();
    const bool discrete = QLatin1String(method) == QLatin1String(kMethods[1]);
    EXPECT_NEAR(j.tonic.front(), start, 0.01 * start);
    EXPECT_GE(j.tonic.back(), end - (discrete ? 0.02 : 0.01) * end);
    EXPECT_LE(j.tonic.back(), end + 0.01 * end);
    // The phasic part as the rows hold it: the signal above its tonic part (the rows keep the
    // signal before the low-pass, which leaves these slow responses as they are).
    arma::vec phasic(j.edited.size());
    for (std::size_t i = 0; i < j.edited.size(); ++i)
      phasic(i) = j.edited[i] - j.tonic[i];
    const arma::vec driver(j.driver);
    const auto at = [&](double t) {
      return static_cast<arma::uword>(
          std::clamp(std::round(t * fs), 0.0, static_cast<double>(phasic.n_elem) - 1.0));
    };
    for (std::size_t r = 0; r < onsets.size(); ++r) {
      const double onset = onsets[r];
      SCOPED_TRACE(testing::Message() << "response at " << onset << " s");
      // The driver's impulse of the response: its largest value near the onset lies within half
      // a second of it.
      const arma::uword from = at(onset - 2.0), to = at(onset + 2.0);
      EXPECT_GT(driver.subvec(from, to).max(), 0.0) << "no impulse near the onset";
      const double peakTime = static_cast<double>(from + driver.subvec(from, to).index_max()) / fs;
      EXPECT_NEAR(peakTime, onset, 0.5);
      // The rise of the phasic part from the onset to the response's peak.
      const double base = phasic.subvec(at(onset - 0.5), at(onset + 0.5)).min();
      const double top = phasic.subvec(at(onset), at(onset + 6.0)).max();
      EXPECT_NEAR(top - base, amplitudes[r], 0.1 * amplitudes[r]);
    }
  }
}

TEST_F(EdaRoad, TheShippedRecordingsResponsesAreFoundAcrossTheWholeRecording) {
  if (const std::string why = missing(Source::Shipped); !why.empty())
    GTEST_SKIP() << why;
  // Where the skin conductance rises by 0.05 uS or more within 3 s (five times in this
  // recording, the last rise starting near 54 s), the driver carries an impulse: near the rise's
  // start it reaches a tenth of the level of the driver's impulses (its 95th percentile away
  // from the recording's ends).
  for (const char* method : kMethods) {
    SCOPED_TRACE(method);
    const Job& j = job(Source::Shipped, QString::fromLatin1(method));
    ASSERT_TRUE(j.failure.empty()) << j.failure;
    const double fs = j.rate;
    const arma::vec x(j.edited), driver(j.driver);
    ASSERT_EQ(driver.n_elem, x.n_elem);
    const auto second = static_cast<arma::uword>(fs);
    ASSERT_GT(x.n_elem, 20 * second);
    const arma::vec inner = arma::sort(driver.subvec(5 * second, x.n_elem - 5 * second));
    const double impulses = inner(static_cast<arma::uword>(0.95 * (inner.n_elem - 1)));
    std::vector<double> rises;
    const auto span = static_cast<arma::uword>(3.0 * fs);
    // From the first second on: a rise needs a level before it.
    for (arma::uword i = second; i + span < x.n_elem; ++i) {
      // A local minimum followed by a rise.
      if (!(x(i) <= x(i - 1) && x(i) < x(i + 1)))
        continue;
      if (x.subvec(i, i + span).max() - x(i) < 0.05)
        continue;
      const double t = static_cast<double>(i) / fs;
      if (rises.empty() || t - rises.back() > 3.0)
        rises.push_back(t);
    }
    ASSERT_GE(rises.size(), 4u);
    EXPECT_GT(rises.back(), 40.0) << "responses late in the recording";
    EXPECT_GT(impulses, 0.0);
    for (const double t : rises) {
      SCOPED_TRACE(testing::Message() << "rise at " << t << " s");
      const auto from = static_cast<arma::uword>(std::max(0.0, (t - 0.5) * fs));
      const auto to =
          std::min<arma::uword>(driver.n_elem - 1, static_cast<arma::uword>((t + 1.5) * fs));
      EXPECT_GT(driver.subvec(from, to).max(), 0.1 * impulses);
    }
  }
}

TEST_F(EdaRoad, TheConstantsTheOptimisationReachedAreStored) {
  for (const Source s : kAll) {
    if (const std::string why = missing(s); !why.empty())
      GTEST_SKIP() << why;
    for (const char* method : kMethods) {
      SCOPED_TRACE(name(s) + " " + method);
      const Job& j = job(s, QString::fromLatin1(method));
      ASSERT_TRUE(j.failure.empty()) << j.failure;
      ASSERT_EQ(j.tau1.size(), 1u);
      ASSERT_GE(j.optimised.n_elem, 2u);
      ASSERT_GE(j.stageTwo.n_elem, 2u);
      // The optimisation moved the constants, so the stored ones tell which were applied.
      EXPECT_GT(arma::abs(j.optimised.head(2) - j.stageTwo.head(2)).max(), 1e-3)
          << "optimised " << j.optimised.t() << "decomposition's " << j.stageTwo.t();
      EXPECT_NEAR(j.tau1[0], j.optimised(0), 1e-6 * std::abs(j.optimised(0)));
      EXPECT_NEAR(j.tau2[0], j.optimised(1), 1e-6 * std::abs(j.optimised(1)));
      if (j.optimised.n_elem > 2) {
        EXPECT_NEAR(j.dist0[0], j.optimised(2), 1e-6 * std::abs(j.optimised(2)));
      }
    }
  }
}

TEST_F(EdaRoad, ASecondRecordingWithTheSameSubjectAndSessionIsRefusedAndTheFirstKeepsItsRows) {
  for (const Source s : kAll)
    if (const std::string why = missing(s); !why.empty())
      GTEST_SKIP() << why;
  // The other recording: another subject's skin conductance (the other shipped files hold the
  // same session as the first, so a row overwritten by theirs would not show), shorter than the
  // first.
  const fs::path other = source(Source::Shipped);
  // Names of the study's naming, and names that do not follow it (subject and session 0 both);
  // the second recording opened by the user, or in a batch that overwrites earlier results.
  const struct {
    const char *first, *second;
    int subject, session;
    bool batch;
  } cases[] = {{"ABC00712.acq", "XYZ00712.acq", 7, 12, false},
               {"physio-4.1.0.acq", "physio-other.acq", 0, 0, false},
               {"ABC00712.acq", "XYZ00712.acq", 7, 12, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.second << (c.batch ? " in a batch" : ""));
    study = periRoad::qpath(folder / ("Study-two-" + std::to_string(++n)));
    QDir().mkpath(study);
    thread.studyFolder = study;
    queue.batchRunning = false;
    // The first recording to its rows, its optimisation done at once.
    optimizePasses = 0;
    useRecording(source(Source::Synthetic), c.first, kChannel, kFileTime);
    for (int stage = 0; stage <= 4; ++stage)
      ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
    const QString eda = QStringLiteral("eda");
    const std::vector<double> raw = column(eda, QStringLiteral("EDA_SCL_R"), c.subject, c.session);
    const std::vector<double> driver =
        column(eda, QStringLiteral("EDA_PHAS"), c.subject, c.session);
    ASSERT_GT(raw.size(), 1500u);

    // Another recording whose name gives the same subject and session; asked about earlier
    // editing, the user would restart. Recordings are told apart by their times, and every
    // AcqKnowledge recording starts at the same fixed time whatever its file's: this one ends
    // before the first, whose later rows lie outside its window.
    channel.resumeChoice = 1;
    queue.batchRunning = c.batch;
    thread.batchOptions.overwriteResults = 1;
    responder.tasks.clear();
    useRecording(other, c.second, kChannel, kFileTime.addSecs(30));
    const bool read = runStage(0);
    EXPECT_FALSE(read) << log().toStdString();
    // The refusal names both recordings.
    const QStringList naming =
        channel.logLines.filter(QString::fromLatin1(c.first)).filter(QString::fromLatin1(c.second));
    EXPECT_FALSE(naming.isEmpty()) << log().toStdString();
    EXPECT_EQ(responder.count(QStringLiteral("AskResumePreviousEditing")), 0)
        << "refused before any question about the other recording's editing";
    // A job that went on would store its rows now.
    for (int stage = 1; read && stage <= 4; ++stage)
      runStage(stage);
    EXPECT_EQ(column(eda, QStringLiteral("EDA_SCL_R"), c.subject, c.session), raw);
    EXPECT_EQ(column(eda, QStringLiteral("EDA_PHAS"), c.subject, c.session), driver);
  }
}

TEST_F(EdaRoad, TheOlderSaveOfTheRecordingGivesTheRoadOfTheLaterSave) {
  // One recording saved by software 3.8.1 and by 4.4.0. The older save holds the same EDA
  // samples but for the first one of its last, partial period of 0.2 s, which it lacks and the
  // reader fills with the one before: its road is the later save's road with that one sample
  // so filled, row for row, to the recording's end, and follows the later save's own road.
  const auto dir = vornaTest::testDataDir();
  if (!dir)
    GTEST_SKIP() << missing(Source::Shipped);
  const int samples = 123787;           // 61.8935 s at 2000 Hz
  const arma::uword missed = 241 * 512; // after RESP's 241 samples, each 512 base ticks apart
  // The later save's 16-bit big-endian EDA samples from byte 7948 on; in its last period each
  // tick holds an ECG sample (every second tick) and an EDA one, RESP having none left.
  const fs::path filled = folder / "filled-4.4.0.acq";
  {
    const fs::path later = *dir / "acq" / "nojournal-4.4.0.acq";
    std::string bytes = vornaTest::readBytes(later);
    // Sample j's slot: after the ECG slots of the ticks up to j, RESP's 241 and j EDA ones.
    const auto slot = [](std::size_t j) { return 7948 + 2 * (j / 2 + 1 + 241 + j); };
    bytes[slot(missed)] = bytes[slot(missed - 1)];
    bytes[slot(missed) + 1] = bytes[slot(missed - 1) + 1];
    vornaTest::writeBytes(filled, bytes);
    arma::Col<double> expected = periRoad::readChannel(later, kChannel);
    ASSERT_EQ(expected.n_elem, static_cast<arma::uword>(samples));
    ASSERT_NE(expected[missed], expected[missed - 1]);
    expected[missed] = expected[missed - 1];
    ASSERT_TRUE(
        arma::approx_equal(periRoad::readChannel(filled, kChannel), expected, "absdiff", 0.0));
  }
  struct Road {
    std::vector<std::vector<double>> columns; // the `eda` rows in time order, one per name
    QVariantList stamps, milliseconds;
    std::vector<double> tau1, tau2;
  };
  const QString eda = QStringLiteral("eda");
  const QString names[] = {QStringLiteral("EDA_SCL_R"), QStringLiteral("EDA_SCL_E"),
                           QStringLiteral("EDA_SCL_EF"), QStringLiteral("EDA_TON"),
                           QStringLiteral("EDA_PHAS")};
  int n = 0;
  const auto road = [&](const fs::path& file) {
    SCOPED_TRACE(file.filename().string());
    Road r;
    study = periRoad::qpath(folder / ("Study-saves-" + std::to_string(++n)));
    QDir().mkpath(study);
    thread.studyFolder = study;
    chosenMethod = QStringLiteral("Continuous");
    optimizePasses = 1;
    useRecording(file, "ABC00712.acq", kChannel, kFileTime);
    // Reading, filtering, decomposition, optimisation, applying, saving.
    for (const int stage : {0, 1, 2, 3, 3, 4})
      EXPECT_TRUE(runStage(stage)) << "stage " << stage << ": " << log().toStdString();
    for (const QString& name : names)
      r.columns.push_back(column(eda, name, 7, 12));
    r.stamps = values(eda, QStringLiteral("time_abs"), 7, 12);
    r.milliseconds = values(eda, QStringLiteral("millisecond"), 7, 12);
    const QString state = QStringLiteral("eda_analysis");
    const QString order = QStringLiteral("sourcechannel_eda_analysis");
    r.tau1 = column(state, QStringLiteral("EDA_TAU1"), 7, 12, order);
    r.tau2 = column(state, QStringLiteral("EDA_TAU2"), 7, 12, order);
    return r;
  };
  const Road older = road(*dir / "acq" / "nojournal-3.8.1.acq");
  const Road later = road(filled);
  const Road whole = road(*dir / "acq" / "nojournal-4.4.0.acq");

  // 2000 Hz to 16 Hz: one row per 125 samples, the last one begun included: 991.
  const std::size_t rows = (samples + 124) / 125;
  ASSERT_EQ(later.stamps.size(), rows);
  ASSERT_EQ(older.stamps.size(), rows);
  EXPECT_EQ(older.stamps, later.stamps);
  EXPECT_EQ(older.milliseconds, later.milliseconds);
  for (std::size_t c = 0; c < std::size(names); ++c) {
    SCOPED_TRACE(names[c].toStdString());
    ASSERT_EQ(older.columns[c].size(), rows);
    ASSERT_EQ(later.columns[c].size(), rows);
    for (std::size_t i = 0; i < rows; ++i)
      ASSERT_TRUE(vornaTest::close(older.columns[c][i], later.columns[c][i], 1e-9, 1e-12))
          << "row " << i;
  }
  ASSERT_EQ(older.tau1.size(), 1u);
  ASSERT_EQ(later.tau1.size(), 1u);
  EXPECT_TRUE(vornaTest::close(older.tau1[0], later.tau1[0], 1e-9));
  EXPECT_TRUE(vornaTest::close(older.tau2[0], later.tau2[0], 1e-9));
  // The later save's own road: the same rows, the recording's level with it to the end (one
  // sample of 123787 differs by one step of 0.0015 uS; 0.001 uS is 0.03 % of the level).
  ASSERT_EQ(whole.stamps.size(), rows);
  EXPECT_EQ(older.stamps, whole.stamps);
  for (std::size_t i = 0; i < rows; ++i)
    ASSERT_TRUE(vornaTest::close(older.columns[0][i], whole.columns[0][i], 0.0, 1e-3))
        << "row " << i;
}

TEST_F(EdaRoad, TheLastSampleOfEdaAfterASlowerFirstChannelIsStored) {
  // AcqKnowledge recordings whose first channel, ECG at 1000 Hz, ends one EDA interval before
  // EDA at 2000 Hz: a built one of 20 s and the shared recording's save that has ECG first
  // (61.893 s of ECG, 61.8935 s of EDA). The EDA channel opened as the import dialog's entire
  // file gives it and analysed at 500 Hz stores the whole channel resampled, its last sample
  // included: one row per four samples, the last four begun too.
  const fs::path built = folder / "slowfirst.acq";
  vornaTest::writeBytes(
      built, vornaTest::buildDividedRecording("acq_v45_variable.acq",
                                              {{"EKG - ERS100C", 2, false, 20000, -200.0, 0.01},
                                               {"RESP - RSP100C", 512, true, 78, 0.5, 0.01},
                                               {"EDA - GSR100C", 1, true, 40001, 4.0, 1e-5}},
                                              false)
                 .bytes);
  std::vector<fs::path> files = {built};
  if (const auto dir = vornaTest::testDataDir())
    files.push_back(*dir / "acq" / "nojournal-4.4.0.acq");
  else
    std::cout << "shared test data not found: the shared recording is left out\n";
  int n = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const arma::vec samples = periRoad::readChannel(file, kChannel);
    ASSERT_GT(samples.n_elem, 40000u);
    study = periRoad::qpath(folder / ("Study-slowfirst-" + std::to_string(++n)));
    QDir().mkpath(study);
    thread.studyFolder = study;
    useRecording(file, "ABC00712.acq", kChannel, kFileTime);
    ASSERT_EQ(dataSet().signalList.SignalNames.front().narrow, "EKG - ERS100C");
    EXPECT_DOUBLE_EQ(thread.selection.endSeconds, samples.n_elem / 2000.0);
    const std::string failed = undecomposedJob(500);
    ASSERT_TRUE(failed.empty()) << failed;
    const std::vector<double> raw =
        column(QStringLiteral("eda"), QStringLiteral("EDA_SCL_R"), 7, 12);
    const arma::vec whole = vornaMath::ResampleM(samples, 1, 4);
    ASSERT_EQ(raw.size(), (samples.n_elem + 3) / 4);
    ASSERT_EQ(whole.n_elem, raw.size());
    EXPECT_TRUE(vornaTest::allClose(raw, whole, vornaTest::relTol(1e-12)));
  }
}

// Analysed at 1000 Hz, every row keeps its own millisecond: the n-th sample's time, n x 1 ms, is
// often a rounding step below its millisecond, and truncated it gave two rows of one key, the
// second refused, and nothing was stored.
TEST_F(EdaRoad, EveryRowAtAThousandHertzIsStoredWithItsOwnMillisecond) {
  const fs::path built = useFastRecording("thousand.acq", "Study-thousand");
  const std::string failed = undecomposedJob(1000);
  ASSERT_TRUE(failed.empty()) << failed;
  const std::vector<double> ms =
      column(QStringLiteral("eda"), QStringLiteral("millisecond"), 7, 12);
  const arma::vec samples = periRoad::readChannel(built, kChannel);
  ASSERT_EQ(ms.size(), (samples.n_elem + 1) / 2);
  for (std::size_t i = 0; i < ms.size(); ++i)
    ASSERT_EQ(ms[i], double(i % 1000)) << "row " << i;
}

// Editing saved at 400 Hz and resumed in the next session: the series come back on the samples
// they were saved from, the last one begun included (the 2000 Hz channel holds 20003 samples,
// 4001 at 400 Hz), and the next save stores its rows at the same times. (Rebuilt from one
// interval, the second row's 2 ms for 2.5, the rate came back as 500 Hz, and the rows of the
// next save stood on another grid.)
TEST_F(EdaRoad, EditingSavedAt400HzResumesOnTheSamplesItWasSavedFrom) {
  const fs::path built = folder / "resumed.acq";
  vornaTest::writeBytes(
      built, vornaTest::buildDividedRecording("acq_v45_variable.acq",
                                              {{"EKG - ERS100C", 1, false, 20003, -200.0, 0.01},
                                               {"EDA - GSR100C", 1, true, 20003, 4.0, 1e-5}},
                                              false)
                 .bytes);
  study = periRoad::qpath(folder / "Study-resumed");
  QDir().mkpath(study);
  thread.studyFolder = study;
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.EDA_AnalysisSampleRate = 400;
  def.EDA_DecompositionPromptForSettingsStatus = false;
  def.EDA_DecompositionStatus = false;
  thread.lastStage = lastStageOf(QVorna::EDA, def);
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Ok; });
  // The menu's Save at the stage the job stands at; the user is told it is saved.
  const auto save = [&](int stage) {
    const int told = responder.count(QStringLiteral("SimpleMessage"));
    thread.saveEdited = true;
    const bool done = runStage(stage);
    thread.saveEdited = false;
    return done && responder.count(QStringLiteral("SimpleMessage")) == told + 1;
  };
  const QString eda = QStringLiteral("eda");
  const auto stored = [&](const char* name) { return column(eda, QLatin1String(name), 7, 12); };

  // The first session: read, filtered, a stretch edited by the user, saved.
  useRecording(built, "ABC00712.acq", kChannel, kFileTime);
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  ASSERT_TRUE(runStage(1)) << log().toStdString();
  {
    vornaData::vornaDataTrace& t = *dataSet().dataTraces.front();
    ASSERT_EQ(t.SampleRate, 400.0);
    ASSERT_EQ(t.Data.n_elem, 4001u);
    t.Data.subvec(1000, 1199).fill(4.05);
  }
  ASSERT_TRUE(save(2)) << log().toStdString();
  const std::vector<double> raw = stored("EDA_SCL_R");
  const std::vector<double> edited = stored("EDA_SCL_E");
  const QVariantList stamps = values(eda, QStringLiteral("time_abs"), 7, 12);
  const QVariantList ms = values(eda, QStringLiteral("millisecond"), 7, 12);
  ASSERT_EQ(edited.size(), 4001u);
  ASSERT_EQ(edited[1000], 4.05);

  // The next session resumes it: sample i, at i / 400 s, holds what sample i was saved with.
  openRecording(kChannel);
  channel.resumeChoice = 0;
  responder.tasks.clear();
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  EXPECT_EQ(responder.count(QStringLiteral("AskResumePreviousEditing")), 1);
  EXPECT_TRUE(log().contains(QStringLiteral("loading previously edited eda data from database")))
      << log().toStdString();
  {
    const vornaData::vornaDataTrace& t = *dataSet().dataTraces.front();
    EXPECT_EQ(t.SampleRate, 400.0);
    ASSERT_EQ(t.Data.n_elem, edited.size());
    ASSERT_EQ(t.AuxColumnA.n_elem, raw.size());
    for (std::size_t i = 0; i < edited.size(); ++i) {
      ASSERT_EQ(t.Data(i), edited[i]) << "sample " << i << " at " << i / 400.0 << " s";
      ASSERT_EQ(t.AuxColumnA(i), raw[i]) << "sample " << i << " at " << i / 400.0 << " s";
    }
  }
  // Filtered and saved again, over the stored rows: the same times, the same raw signal.
  ASSERT_TRUE(runStage(1)) << log().toStdString();
  ASSERT_TRUE(save(2)) << log().toStdString();
  EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 1);
  EXPECT_EQ(values(eda, QStringLiteral("time_abs"), 7, 12), stamps);
  EXPECT_EQ(values(eda, QStringLiteral("millisecond"), 7, 12), ms);
  EXPECT_EQ(stored("EDA_SCL_R"), raw);
}

// A run the save could not store is refused at its start, before any stage, and the rows an
// earlier run stored stay as they were: a study file edited by hand to 1024 Hz, and one edited to
// 0 Hz, to which no channel can be resampled. (Refused only at the save, such a run did every
// stage and lost its work to "UNIQUE constraint failed: eda.subject_eda, ..."; the one at 0 Hz
// went on at the channel's own rate, which nobody chose.)
TEST_F(EdaRoad, AStudyFileHolding1024IsRefusedAtTheRunsStartWithTheEarlierRowsKept) {
  const fs::path built = useFastRecording("twothousand.acq", "Study-refused-rate");
  const std::string failed = undecomposedJob(1000);
  ASSERT_TRUE(failed.empty()) << failed;
  const QString eda = QStringLiteral("eda");
  const std::vector<double> raw = column(eda, QStringLiteral("EDA_SCL_R"), 7, 12);
  const QVariantList ms = values(eda, QStringLiteral("millisecond"), 7, 12);
  ASSERT_EQ(raw.size(), 10000u);

  // The study's file, its rate edited by hand and read back as an opening reads it.
  const QString file = study + QStringLiteral("/qvornadef.ini");
  bool unwritten = false;
  thread.studyDefinition.saveAll(&unwritten, file);
  ASSERT_FALSE(unwritten);
  {
    QSettings edited(file, QSettings::IniFormat);
    edited.setValue(QStringLiteral("EDA/EDA_AnalysisSampleRate"), 1024);
  }
  QVornaData::QVornaDef held;
  bool unread = false;
  held.loadFields(&unread, file, true);
  ASSERT_FALSE(unread);
  ASSERT_EQ(held.EDA_AnalysisSampleRate, 1024);
  const QString rates = QStringLiteral(
      "cannot be stored: the results keep one row per sample, told apart by its millisecond, and "
      "above 1000 Hz two samples fall on the same one. Rates that work: 1 to 1000 Hz.");
  const struct {
    const char* what;
    int rate;
    QString said;
  } cases[] = {
      {"a study file holding 1024", 1024, QStringLiteral("The EDA analysis rate 1024 Hz ") + rates},
      {"a study file holding 0", 0,
       QStringLiteral("The EDA analysis rate 0 Hz cannot be used: the EDA channel is resampled to "
                      "it before the analysis, and below 1 Hz no second holds a sample. Rates "
                      "that work: 1 to 1000 Hz.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    thread.studyDefinition = held;
    thread.studyDefinition.EDA_AnalysisSampleRate = c.rate;
    thread.lastStage = lastStageOf(QVorna::EDA, thread.studyDefinition);
    responder.tasks.clear();
    useRecording(built, "ABC00712.acq", kChannel, kFileTime);
    EXPECT_FALSE(runStage(0));
    EXPECT_TRUE(channel.logLines.contains(c.said.toHtmlEscaped())) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("... unable to continue analysis.")));
    EXPECT_TRUE(channel.logLines.filter(QStringLiteral("==> start working")).isEmpty())
        << log().toStdString();
    // No stage ran: a file refused by the study's rate is not even read; nothing asked for the
    // results.
    EXPECT_TRUE(dataSet().dataTraces.empty());
    EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 0);
    EXPECT_EQ(responder.count(QStringLiteral("SQLError")), 0);
    EXPECT_EQ(column(eda, QStringLiteral("EDA_SCL_R"), 7, 12), raw);
    EXPECT_EQ(values(eda, QStringLiteral("millisecond"), 7, 12), ms);
  }
}

TEST_F(EdaRoad, AnOverwriteByAShorterRunOfTheRecordingLeavesOnlyItsRows) {
  if (const std::string why = missing(Source::Synthetic); !why.empty())
    GTEST_SKIP() << why;
  study = periRoad::qpath(folder / "Study-shorter");
  QDir().mkpath(study);
  thread.studyFolder = study;
  // The whole recording to its rows, its optimisation done at once.
  optimizePasses = 0;
  useRecording(source(Source::Synthetic), "ABC00712.acq", kChannel, kFileTime);
  for (int stage = 0; stage <= 4; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  const QString eda = QStringLiteral("eda");
  const std::size_t whole = column(eda, QStringLiteral("EDA_SCL_R"), 7, 12).size();
  ASSERT_GT(whole, 1500u);

  // The same file opened again as its first minute, analysed and saved; the overwrite is
  // first declined: the user's No is no error, and the stored rows stay.
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Cancel; });
  useRecording(source(Source::Synthetic), "ABC00712.acq", kChannel, kFileTime);
  thread.selection.endSeconds = 60.0;
  for (int stage = 0; stage <= 3; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  EXPECT_FALSE(runStage(4));
  EXPECT_FALSE(log().contains(QStringLiteral("color:#ff0000"))) << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("The stored results are kept.")))
      << log().toStdString();
  EXPECT_TRUE(channel.logLines.endsWith(QStringLiteral("... processing canceled.")))
      << log().toStdString();
  EXPECT_EQ(column(eda, QStringLiteral("EDA_SCL_R"), 7, 12).size(), whole);

  // Then agreed.
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Ok; });
  responder.tasks.clear();
  useRecording(source(Source::Synthetic), "ABC00712.acq", kChannel, kFileTime);
  thread.selection.endSeconds = 60.0;
  for (int stage = 0; stage <= 4; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 1);
  const vornaData::vornaDataTrace& trace = *dataSet().dataTraces.front();
  const std::vector<double> raw = column(eda, QStringLiteral("EDA_SCL_R"), 7, 12);
  const std::vector<double> driver = column(eda, QStringLiteral("EDA_PHAS"), 7, 12);
  // The section's rows and nothing else: none of the first run's stays behind them.
  ASSERT_EQ(raw.size(), trace.Data.n_elem);
  EXPECT_LT(raw.size(), whole * 2 / 3);
  ASSERT_EQ(trace.AuxColumnA.n_elem, raw.size());
  EXPECT_TRUE(arma::approx_equal(arma::vec(raw), trace.AuxColumnA, "absdiff", 0.0));
  ASSERT_EQ(dataSet().edaDataset->phasicDriver.n_elem, driver.size());
  EXPECT_TRUE(
      arma::approx_equal(arma::vec(driver), dataSet().edaDataset->phasicDriver, "absdiff", 0.0));
  EXPECT_EQ(column(QStringLiteral("eda_analysis"), QStringLiteral("EDA_TAU1"), 7, 12,
                   QStringLiteral("sourcechannel_eda_analysis"))
                .size(),
            1u);
}

TEST_F(EdaRoad, ASignalWithoutVariationIsItsOwnTonicLevelOrRefusedWithTheReason) {
  // A sensor that reads a constant, at a level of skin conductance and below zero. The
  // resampled signal stays that constant. The continuous decomposition gives the signal as its
  // tonic part and a phasic driver without any response; the discrete one, whose tonic part
  // keeps a distance below the signal, refuses it with the reason and stores nothing.
  std::string why;
  const auto dir = periRoad::recordings(&why);
  if (!dir)
    GTEST_SKIP() << why;
  int n = 0;
  for (const char* stem : {"EDA00401", "EDA00501"})
    for (const char* method : kMethods) {
      SCOPED_TRACE(std::string(stem) + " " + method);
      const double value =
          periRoad::readTruth(*dir / (std::string(stem) + ".json"))["level"].toDouble(std::nan(""));
      ASSERT_TRUE(std::isfinite(value));
      study = periRoad::qpath(folder / ("Study-flat-" + std::to_string(++n)));
      QDir().mkpath(study);
      thread.studyFolder = study;
      chosenMethod = QString::fromLatin1(method);
      optimizePasses = 1;
      useRecording(*dir / (std::string(stem) + ".acq"), "ABC00712.acq", kChannel, kFileTime);
      ASSERT_TRUE(runStage(0)) << log().toStdString();
      {
        const arma::vec& x = dataSet().dataTraces.front()->Data;
        ASSERT_EQ(x.n_elem, 480u); // 29.95 s at 16 Hz
        EXPECT_LE(arma::abs(x - value).max(), 1e-12 * std::abs(value))
            << "resampled: " << x.min() - value << " .. " << x.max() - value;
      }
      ASSERT_TRUE(runStage(1)) << log().toStdString();
      const bool discrete = QLatin1String(method) == QLatin1String(kMethods[1]);
      const QString eda = QStringLiteral("eda");
      if (discrete) {
        expectTheDiscreteDecompositionRefusesAFlatSignal(value);
        continue;
      }
      for (const int stage : {2, 3, 3, 4})
        ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
      const std::vector<double> edited = column(eda, QStringLiteral("EDA_SCL_E"), 7, 12);
      const std::vector<double> tonic = column(eda, QStringLiteral("EDA_TON"), 7, 12);
      const std::vector<double> driver = column(eda, QStringLiteral("EDA_PHAS"), 7, 12);
      ASSERT_EQ(edited.size(), 480u);
      ASSERT_EQ(tonic.size(), edited.size());
      ASSERT_EQ(driver.size(), edited.size());
      // The deconvolution's rounding stays far below any response (those under 0.001 uS are
      // dropped).
      EXPECT_LE(arma::abs(arma::vec(edited) - value).max(), 1e-12 * std::abs(value));
      EXPECT_LE(arma::abs(arma::vec(tonic) - value).max(), 1e-6);
      EXPECT_LE(arma::abs(arma::vec(driver)).max(), 1e-6);
      const EdaDecomp::EdaDecompDataset& eds = *dataSet().edaDataset;
      EXPECT_TRUE(eds.amplitudes.is_empty()) << eds.amplitudes.t();
      EXPECT_TRUE(eds.onsetTimes.is_empty()) << eds.onsetTimes.t();
    }
}

TEST_F(EdaRoad, ARecordedChannelHeldAtOneValueStaysFlatOnTheWholeRoad) {
  // The later save of the shipped recording with every EDA sample set to one raw step (2218,
  // 3.395 uS), its other channels as recorded: 61.9 s at 2000 Hz, resampled to 16 Hz, low-pass
  // filtered, decomposed. Every step keeps the level: the continuous decomposition stores the
  // level as the tonic part and no phasic part; the discrete one refuses with the reason and
  // stores nothing.
  const auto dir = vornaTest::testDataDir();
  if (!dir)
    GTEST_SKIP() << missing(Source::Shipped);
  const fs::path flat = folder / "flat-4.4.0.acq";
  const std::int16_t step = 2218;
  double value = 0.0;
  {
    const fs::path later = *dir / "acq" / "nojournal-4.4.0.acq";
    bool error = true;
    vornaIo::vornaString message;
    const vornaFileTypes::vornaBiopacHeader h =
        vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(later.string()));
    ASSERT_FALSE(error) << message.narrow;
    const int c =
        vornaFileTypes::GetBiopacChannelInfo(h, vornaIo::vornaString(kChannel)).ChannelIndex;
    ASSERT_EQ(h.SampleTypes[c], 2); // 16-bit steps
    value = step * h.AmplitudeScales[c] + h.AmplitudeOffsets[c];
    // The samples' slots: at base tick T every channel whose divider divides T and which has
    // samples left holds one, in channel order.
    const auto n = h.BufferLengths.size();
    const auto divider = [&](std::size_t k) {
      return h.EqualLengths || h.SampleDividers[k] < 1 ? 1 : h.SampleDividers[k];
    };
    std::int64_t ticks = 0;
    for (std::size_t k = 0; k < n; ++k)
      ticks = std::max<std::int64_t>(ticks, std::int64_t{h.BufferLengths[k]} * divider(k));
    std::string bytes = vornaTest::readBytes(later);
    std::int64_t at = h.DataStart;
    for (std::int64_t t = 0; t < ticks; ++t)
      for (std::size_t k = 0; k < n; ++k) {
        if (t % divider(k) != 0 || t / divider(k) >= h.BufferLengths[k])
          continue;
        if (static_cast<int>(k) == c) {
          const auto hi = static_cast<char>((step >> 8) & 0xFF);
          const auto lo = static_cast<char>(step & 0xFF);
          bytes[static_cast<std::size_t>(at)] = h.ByteSwapped ? hi : lo;
          bytes[static_cast<std::size_t>(at) + 1] = h.ByteSwapped ? lo : hi;
        }
        at += h.SampleSizes[k];
      }
    ASSERT_EQ(at, h.DataEnd);
    vornaTest::writeBytes(flat, bytes);
  }
  ASSERT_NEAR(value, 3.39508, 5e-6);
  {
    const arma::vec x = periRoad::readChannel(flat, kChannel);
    ASSERT_EQ(x.n_elem, 123787u);
    ASSERT_EQ(x.min(), value);
    ASSERT_EQ(x.max(), value);
  }
  const QString eda = QStringLiteral("eda");
  int n = 0;
  for (const char* method : kMethods) {
    SCOPED_TRACE(method);
    study = periRoad::qpath(folder / ("Study-held-" + std::to_string(++n)));
    QDir().mkpath(study);
    thread.studyFolder = study;
    chosenMethod = QString::fromLatin1(method);
    optimizePasses = 0;
    useRecording(flat, "ABC00712.acq", kChannel, kFileTime);
    ASSERT_TRUE(runStage(0)) << log().toStdString();
    ASSERT_TRUE(runStage(1)) << log().toStdString();
    {
      const arma::vec& x = dataSet().dataTraces.front()->Data;
      ASSERT_EQ(x.n_elem, 991u); // 61.89 s at 16 Hz
      EXPECT_LE(arma::abs(x - value).max(), 1e-12 * value)
          << "filtered: " << x.min() - value << " .. " << x.max() - value;
    }
    if (QLatin1String(method) == QLatin1String(kMethods[1])) {
      expectTheDiscreteDecompositionRefusesAFlatSignal(value);
      continue;
    }
    for (const int stage : {2, 3, 3, 4})
      ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
    const std::vector<double> edited = column(eda, QStringLiteral("EDA_SCL_E"), 7, 12);
    const std::vector<double> tonic = column(eda, QStringLiteral("EDA_TON"), 7, 12);
    const std::vector<double> driver = column(eda, QStringLiteral("EDA_PHAS"), 7, 12);
    ASSERT_EQ(edited.size(), 991u);
    ASSERT_EQ(tonic.size(), edited.size());
    ASSERT_EQ(driver.size(), edited.size());
    EXPECT_EQ(arma::abs(arma::vec(edited) - value).max(), 0.0);
    EXPECT_TRUE(allNull(column(eda, QStringLiteral("EDA_SCL_EF"), 7, 12)));
    EXPECT_LE(arma::abs(arma::vec(tonic) - value).max(), 1e-12 * value);
    EXPECT_EQ(arma::abs(arma::vec(driver)).max(), 0.0);
    const EdaDecomp::EdaDecompDataset& eds = *dataSet().edaDataset;
    EXPECT_TRUE(eds.amplitudes.is_empty()) << eds.amplitudes.t();
  }
}

// The road of one recording across sessions, on SQLite, PostgreSQL and MariaDB: analysed to its
// completed results, then copied into another folder (which gives the copy another
// modification time, here with milliseconds, which PostgreSQL would keep and MariaDB cut off)
// and analysed again from there. The completed results are found (and kept until the new ones
// are saved); the save asks before it replaces them, and the rows carry the same times both
// times and on every server.
TEST(EdaRoadWindow, EachStageWaitsForTheResumeAndTheSavedOneHasEnded) {
  const fs::path source = [] {
    std::string why;
    const auto dir = periRoad::recordings(&why);
    return dir ? *dir / "EDA00101.acq" : fs::path();
  }();
  if (source.empty())
    GTEST_SKIP() << "the generated recordings could not be made (python3 missing?)";
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  window->setDataFormat(QVorna::ACQ, false);
  window->setAnalysisType(QVorna::EDA, false);
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  def.CHANNELNAMING_EdaLabels = QStringList{kChannel};
  // Calibration, filtering and the result rows: no dialog asks, no decomposition.
  def.EDA_FilterPromptForSettingsStatus = false;
  def.EDA_FilterLowPassStatus = false;
  def.EDA_DecompositionPromptForSettingsStatus = false;
  def.EDA_DecompositionStatus = false;
  vornaTest::TemporaryStudy study(*window);
  const QString recording = study.path() + QStringLiteral("/ABC00712.acq");
  ASSERT_TRUE(QFile::copy(periRoad::qpath(source), recording));
  const auto rows = [&] {
    const QString connection = QStringLiteral("edaroad-window");
    int n = -1;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
      db.setDatabaseName(study.path() + QStringLiteral("/results.sqlite"));
      QSqlQuery q(db);
      if (db.open() && q.exec(QStringLiteral("SELECT COUNT(*) FROM eda")) && q.next())
        n = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(connection);
    return n;
  };

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->openDataFile(recording, false, true, 23);
  const int last = lastStageOf(QVorna::EDA, def);
  for (int stage = 0; stage <= last; ++stage) {
    SCOPED_TRACE(testing::Message() << "stage " << stage + 1);
    if (stage > 0)
      window->actionResumeAnalysis->trigger();
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 120000));
    QCoreApplication::processEvents(); // the run's last report
    const QString status = window->statusBar()->currentMessage();
    if (stage < last) {
      ASSERT_LE(rows(), 0) << "saved before its last stage";
      EXPECT_TRUE(window->actionResumeAnalysis->isEnabled());
      EXPECT_TRUE(
          status.startsWith(QStringLiteral("The stage has ended: press \"Resume analysis\"")))
          << status.toStdString();
      continue;
    }
    EXPECT_GT(rows(), 0) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(window->actionResumeAnalysis->isEnabled());
    EXPECT_TRUE(status.startsWith(QStringLiteral("The analysis has ended")))
        << status.toStdString();
  }
  EXPECT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
}

// EDA analysis rate 2000 typed: refused beside the box naming the rates that work. Configure
// study from the window, the EDA page's rate typed as the recording's own 2000 Hz: the words stand
// beside the box, OK says them in a box and keeps the dialog open, and neither the study nor its
// file takes the rate; 1000 Hz typed instead is taken.
TEST(EdaRoadWindow, EdaAnalysisRate2000TypedIsRefusedBesideTheBoxNamingTheRatesThatWork) {
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  window->setAnalysisType(QVorna::EDA, false);
  vornaTest::TemporaryStudy study(*window);
  QFile file(study.definitionPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray held = file.readAll();
  file.close();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionConfigureStudy->setEnabled(true);
  window->actionConfigureStudy->trigger();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->analysisList->setCurrentItem(
      dialog->analysisList->findItems(QStringLiteral("EDA"), Qt::MatchExactly).value(0));
  ASSERT_EQ(dialog->stackedWidget->currentWidget(), dialog->edaOptions);
  auto* notice = dialog->findChild<QLabel*>(QStringLiteral("EDA_AnalysisSampleRateNotice"));
  ASSERT_NE(notice, nullptr);
  QDoubleSpinBox* spin = dialog->EDA_AnalysisSampleRateSpin;
  const auto type = [spin](const char* text) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QLatin1String(text));
  };
  type("2000");
  const QString words = QStringLiteral(
      "The EDA analysis rate 2000 Hz cannot be stored: the results keep one row per sample, told "
      "apart by its millisecond, and above 1000 Hz two samples fall on the same one. Rates that "
      "work: 1 to 1000 Hz.");
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(), words);
  // Beside the box: on its row, to its right.
  EXPECT_EQ(notice->parentWidget(), spin->parentWidget());
  EXPECT_GT(notice->geometry().left(), spin->geometry().right());
  EXPECT_LT(notice->geometry().top(), spin->geometry().bottom());
  vornaTest::click(dialog->buttonOk);
  EXPECT_EQ(boxes.texts, QStringList{words});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(window->doc->studyDefinition.EDA_AnalysisSampleRate, 16);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), held);
  file.close();

  type("1000");
  EXPECT_FALSE(notice->isVisible());
  vornaTest::click(dialog->buttonOk);
  EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(window->doc->studyDefinition.EDA_AnalysisSampleRate, 1000);
}

// From an empty workspace through the menus with the study's defaults, the results in SQLite:
// Analysis > EDA, File > Open datafile, the import dialog's offer (the study names the channel),
// the filter dialog's shown design, the decomposition chosen in its dialog, the optimisation run
// once automatically and then done, Resume to the end. The stored tonic level meets the
// generator's at both ends and every response rises by its amplitude. (Levels within 1 %: the
// stored scale is being mended apart.)
TEST(EdaRoadWindow, FromTheMenusTheDecompositionStoresTheGeneratedLevelAndResponses) {
  std::string why;
  const auto dir = periRoad::recordings(&why);
  if (!dir)
    GTEST_SKIP() << why;
  const QJsonObject truth = periRoad::readTruth(*dir / "EDA00101.json");
  QVornaData::QVornaDef def;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  def.CHANNELNAMING_EdaLabels = QStringList{kChannel};
  vornaTest::MenuRoad road(&QVornaMainWindow::QVornaMain::actionAnalysisTypeEDA,
                           &QVornaMainWindow::QVornaMain::actiOnDataFormatACQ, def);
  ASSERT_EQ(road.window->currentAnalysisType(), QVorna::EDA);
  const fs::path recording = fs::path(road.path().toStdString()) / "ABC00712.acq";
  fs::copy_file(*dir / "EDA00101.acq", recording);
  road.answer(QStringLiteral("QVornaLowPassFiltDialog"), vornaTest::clickOk);
  road.answer(QStringLiteral("QVornaDecompositionDialog"), [](QWidget& w) {
    auto& d = static_cast<QVornaDialogs::QVornaDecompositionDialog&>(w);
    d.EDA_DecompositionGroup->setChecked(true);
    vornaTest::click(d.buttonOk);
  });
  int optimised = 0;
  road.answer(QStringLiteral("QVornaOptimizationDialog"), [&optimised](QWidget& w) {
    auto& d = static_cast<QVornaDialogs::QVornaOptimizationDialog&>(w);
    vornaTest::click(optimised++ == 0 ? d.EDA_optimizeAutomaticallyRadio : d.EDA_optimizeDoneRadio);
    vornaTest::click(d.EDA_optimizationApplyButton);
  });
  ASSERT_TRUE(road.open(recording)) << road.log().toStdString();
  road.resumeToTheEnd();
  ASSERT_FALSE(road.failed()) << road.log().toStdString();
  EXPECT_FALSE(road.window->actionResumeAnalysis->isEnabled()) << road.log().toStdString();
  EXPECT_GE(optimised, 2);
  const auto column = [&](const char* name) {
    return vornaTest::sqliteColumn(road.path() + QStringLiteral("/results.sqlite"),
                                   QStringLiteral("SELECT %1 FROM eda ORDER BY time_abs, "
                                                  "millisecond")
                                       .arg(QLatin1String(name)));
  };
  const std::vector<double> edited = column("EDA_SCL_E");
  const std::vector<double> tonic = column("EDA_TON");
  ASSERT_GT(edited.size(), 1500u) << road.log().toStdString();
  ASSERT_EQ(tonic.size(), edited.size());
  const double start = truth["tonicStart"].toDouble(), end = truth["tonicEnd"].toDouble();
  EXPECT_NEAR(tonic.front(), start, 0.01 * start);
  EXPECT_NEAR(tonic.back(), end, 0.01 * end);
  const std::vector<double> onsets = periRoad::numbers(truth["onsets"]);
  const std::vector<double> amplitudes = periRoad::numbers(truth["amplitudes"]);
  const double fs = 16.0;
  const auto at = [&](double t) {
    return static_cast<std::size_t>(
        std::clamp(std::round(t * fs), 0.0, static_cast<double>(edited.size()) - 1.0));
  };
  for (std::size_t r = 0; r < onsets.size(); ++r) {
    SCOPED_TRACE(testing::Message() << "response at " << onsets[r] << " s");
    double base = 1e300, top = -1e300;
    for (std::size_t i = at(onsets[r] - 0.5); i <= at(onsets[r] + 0.5); ++i)
      base = std::min(base, edited[i] - tonic[i]);
    for (std::size_t i = at(onsets[r]); i <= at(onsets[r] + 6.0); ++i)
      top = std::max(top, edited[i] - tonic[i]);
    EXPECT_NEAR(top - base, amplitudes[r], 0.1 * amplitudes[r]);
  }
}

class EdaRoadServers : public EdaRoad, public testing::WithParamInterface<vornaTest::Backend> {};

TEST_P(EdaRoadServers, ACopiedRecordingFindsItsResultsAndARestartReplacesThem) {
  if (const std::string why = missing(Source::Synthetic); !why.empty())
    GTEST_SKIP() << why;
  study = periRoad::qpath(folder / "Study-road");
  QDir().mkpath(study);
  thread.studyFolder = study;
  vornaTest::RoadResults results;
  if (const std::string why = results.use(GetParam(), thread); !why.empty())
    GTEST_SKIP() << why;
  optimizePasses = 0;
  useRecording(source(Source::Synthetic), "ABC00712.acq", kChannel, kFileTime);
  for (int stage = 0; stage <= 4; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  const auto stamps = [&] {
    std::vector<QDateTime> out;
    for (const QVariant& v : results.values(thread, QVorna::EDA, QStringLiteral("eda"),
                                            QStringLiteral("time_abs"), 7, 12))
      out.push_back(QVornaDataProcessing::storedTime(v));
    return out;
  };
  const auto raw = [&] {
    std::vector<double> out;
    for (const QVariant& v : results.values(thread, QVorna::EDA, QStringLiteral("eda"),
                                            QStringLiteral("EDA_SCL_R"), 7, 12))
      out.push_back(v.toDouble());
    return out;
  };
  const std::vector<QDateTime> first = stamps();
  const std::vector<double> firstRaw = raw();
  ASSERT_GT(first.size(), 1500u);
  EXPECT_EQ(first.front(), kAcqStart);
  EXPECT_EQ(kAcqStart.secsTo(first.back()),
            static_cast<qint64>(std::floor(static_cast<double>(first.size() - 1) / 16.0)));

  // The next session, on the copy; asked about earlier editing, the user would restart.
  const fs::path copy = folder / "copied" / "ABC00712.acq";
  fs::create_directories(copy.parent_path());
  fs::copy_file(recording, copy, fs::copy_options::overwrite_existing);
  {
    QFile f(periRoad::qpath(copy));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 29), QTime(21, 38, 10, 417), Qt::UTC),
                              QFileDevice::FileModificationTime));
  }
  recording = copy;
  thread.setFileList({periRoad::qpath(copy)});
  openRecording(kChannel);
  channel.resumeChoice = 1;
  responder.on(QStringLiteral("AskOverWritePreviousData"),
               [this] { channel.taskAnswer = QMessageBox::Ok; });
  responder.tasks.clear();
  ASSERT_TRUE(runStage(0)) << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("completed results of this recording are stored")))
      << log().toStdString();
  for (int stage = 1; stage <= 4; ++stage)
    ASSERT_TRUE(runStage(stage)) << stage << ": " << log().toStdString();
  EXPECT_EQ(responder.count(QStringLiteral("AskOverWritePreviousData")), 1);
  EXPECT_EQ(responder.count(QStringLiteral("SQLError")), 0) << allLog.join('\n').toStdString();
  EXPECT_EQ(stamps(), first);
  EXPECT_EQ(raw(), firstRaw);
  EXPECT_EQ(results
                .values(thread, QVorna::EDA, QStringLiteral("eda_analysis"),
                        QStringLiteral("EDA_TAU1"), 7, 12, {QStringLiteral("EDA_TAU1")})
                .size(),
            1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, EdaRoadServers,
                         testing::Values(vornaTest::Backend::Sqlite, vornaTest::Backend::PostgreSql,
                                         vornaTest::Backend::MariaDb),
                         vornaTest::backendName);

} // namespace

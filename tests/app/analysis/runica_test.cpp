// Infomax ICA: option checks and defaults, training mechanics (blocks, sign estimates,
// restarts, stopping), agreement with python3-mne's infomax, outputs and the abort dialog.
#include "analysis/analysisjob.h"
#include "analysis/analysisjobdispatcher.h"
#include "analysis/guitaskchannel.h"
#include "analysis/infomaxtrainer.h"
#include "analysis/qvornaanalysisthread.h"
#include "core/workerpool.h"
#include "icamixture.h"
#include "stats/linalg/linearsystems.h"
#include "system/random15.h"
#include "vornaapptest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>

#include <functional>
#include <numeric>

using QVornaDataProcessing::IcaOptions;
using QVornaDataProcessing::InfomaxTrainer;
using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

#include "ica_fixtures.inc"

// Shared with make_ica_fixtures.py.
constexpr int kSources = 8;
constexpr int kFrames = 30000;
// The stored reference weights belong to exactly these sources and this mixing, so changing a
// constant here without regenerating the fixtures compares runica with the solution of another
// data set.
constexpr std::uint64_t kSourceSeed = 3401;
constexpr std::uint64_t kMixingSeed = 9001;

struct IcaResult {
  Matrix_d weights;
  Matrix_d sphere;
  Vector_d compvars, bias, signs;
  std::vector<double> lrates;
  // Starts true, so a result that runica has not filled in reads as a failure.
  bool error = true;
  QString message;
};

// A thread object that is never started runs runica on the test's thread, as the command line
// does; its log goes to the channel's list.
class Runica : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    thread.logMutex = &channel.logMutex;
    thread.logLines = &channel.logLines;
    // The seed is read when a run asks for it, not when the fixture is set up, so a test can
    // assign another value between two runs.
    thread.icaSeed = [this] { return seed; };
  }
  // The weights come back as the return value and the rest through references, gathered here so
  // that two runs can be compared field by field.
  IcaResult run(const Matrix_d& data, const IcaOptions& options) {
    IcaResult r;
    r.weights = thread.runica(r.sphere, r.compvars, r.bias, r.signs, r.lrates, r.error, r.message,
                              data, options);
    return r;
  }
  // Returns a copy taken under the lock. The list keeps growing over the runs of one test, so a
  // test that checks several runs separately has to clear it in between.
  QStringList log() {
    QMutexLocker lock(&channel.logMutex);
    return channel.logLines;
  }
  QStringList stepLines() { return log().filter(QRegularExpression(QStringLiteral("^step "))); }

  // Declared before the thread, and therefore destroyed after it: the thread holds pointers to
  // this channel's log list and mutex.
  GuiTaskChannel channel;
  QVornaAnalysisThread thread;
  std::uint32_t seed = 12345;
};

// Independent Laplacian rows, for the runs where only the mechanics matter.
Matrix_d noise(int rows, int cols) { return vornaTest::icaSources(rows, rows, cols, 77); }

// The first `laplacian` of the eight source rows are Laplacian and the rest uniform; the result
// has one row per channel and one column per frame. The mixing seed is fixed, so a test can
// rebuild the same mixing matrix to judge the unmixing.
Matrix_d mixture(int laplacian) {
  return vornaTest::icaMixing(kSources, kMixingSeed) *
         vornaTest::icaSources(kSources, laplacian, kFrames, kSourceSeed);
}

// Fixes the values that would otherwise be derived from the data size. With 30000 frames and a
// block of 52, a step trains 576 whole blocks (29952 frames) and leaves 48 frames of its
// permutation out.
IcaOptions oracleOptions() {
  IcaOptions o;
  o.lrate.set(0.001);
  o.block.set(52);
  o.stop.set(1e-6);
  o.maxsteps.set(512);
  return o;
}

// The values are stored row by row while Armadillo fills a matrix column by column, hence the
// transpose. The vector must hold at least n * n values, as the constructor reads that many from
// the bare pointer.
Matrix_d rowsOf(const std::vector<double>& values, int n) {
  return Matrix_d(values.data(), n, n).t();
}

// Activations of each row of `a` matched to the row of `b` they correlate with best: the
// smallest such |r|, and whether the matching is one to one.
std::pair<double, bool> matchedCorrelation(const Matrix_d& a, const Matrix_d& b) {
  // arma::cor correlates columns, so both inputs are transposed to get r(i, j) for row i of `a`
  // and row j of `b`. The absolute value is taken because ICA leaves the sign of a component open.
  const Matrix_d r = arma::abs(arma::cor(a.t(), b.t()));
  double worst = 1;
  std::vector<bool> used(b.n_rows, false);
  bool oneToOne = true;
  for (arma::uword i = 0; i < r.n_rows; ++i) {
    const arma::uword j = r.row(i).index_max();
    worst = std::min(worst, r(i, j));
    // The test comes before the mark, otherwise a row would collide with itself. If rows 0 and 2
    // of `a` both pick row 1 of `b`, the second pick finds it used and the result stays false.
    oneToOne = oneToOne && !used[j];
    used[j] = true;
  }
  return {worst, oneToOne};
}

// Apart from the pairs that pin the order, a case breaks a single rule. A check that moves ahead
// of another inside runica shows up in the cases that break two rules at once.
TEST_F(Runica, OptionChecksInOrder) {
  struct Case {
    const char* label;
    int channels, frames;
    std::function<void(IcaOptions&)> set;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"one row", 1, 100, [](IcaOptions&) {}, "runica() - data size (1,100) too small."},
      {"ncomps below channels", 4, 2000, [](IcaOptions& o) { o.ncomps.set(3); },
       "runica(): Use either PCA or ICA dimension reduction"},
      {"pca above channels", 4, 2000,
       [](IcaOptions& o) {
         // The same 5 components on 4 channels without pca fail a later check with another
         // message; with pca set, the range of the pca value is what is reported.
         o.ncomps.set(5);
         o.pca.set(true);
       },
       "runica(): pca value must be in range [1,4]"},
      {"lrate 0.11", 4, 2000, [](IcaOptions& o) { o.lrate.set(0.11); },
       "runica(): lrate value is out of bounds"},
      {"lrate negative", 4, 2000, [](IcaOptions& o) { o.lrate.set(-1e-3); },
       "runica(): lrate value is out of bounds"},
      {"block below 1", 4, 2000, [](IcaOptions& o) { o.block.set(0.5); },
       "runica(): block size value must be a positive number!"},
      {"stop 0", 4, 2000, [](IcaOptions& o) { o.stop.set(0); },
       "runica(): stope value must be greater than zero!"},
      {"empty logfile", 4, 2000, [](IcaOptions& o) { o.logfile.set(""); },
       "runica(): logfile string must not be empty!"},
      {"maxsteps -1", 4, 2000, [](IcaOptions& o) { o.maxsteps.set(-1); },
       "runica(): maxsteps value (-1) must be a positive integer"},
      {"annealstep 0", 4, 2000, [](IcaOptions& o) { o.annealstep.set(0); },
       "runica(): anneal step value (0.0000) must be (0,1]"},
      {"annealstep 1.5", 4, 2000, [](IcaOptions& o) { o.annealstep.set(1.5); },
       "runica(): anneal step value (1.5000) must be (0,1]"},
      {"annealdeg 200", 4, 2000, [](IcaOptions& o) { o.annealdeg.set(200); },
       "runica(): annealdeg (200.0) is out of bounds [0,180]"},
      {"momentum 1.5", 4, 2000, [](IcaOptions& o) { o.momentum.set(1.5); },
       "runica(): momentum value is out of bounds [0,1]"},
      {"sphering is case-sensitive", 4, 2000, [](IcaOptions& o) { o.sphering.set("On"); },
       "runica(): sphering value (On) must be on, off or none"},
      {"empty specgram", 4, 2000, [](IcaOptions& o) { o.specgram.set(Vector_d()); },
       "runica(): specgram must hold at least the sampling rate"},
      {"specgram srate", 4, 2000, [](IcaOptions& o) { o.specgram.set(Vector_d{-1}); },
       "runica(): specgram srate (-1.0) must be >=0"},
      {"specgram loHz", 4, 2000,
       [](IcaOptions& o) {
         // The specgram vector is read by position: sampling rate, low and high frequency, frames,
         // frequency increment. Here 60 Hz lies above half the rate of 100.
         o.specgram.set(Vector_d{100, 60});
       },
       "runica(): specgram loHz must be >=0 and <= srate/2 (50.0)"},
      {"specgram hiHz", 4, 2000,
       [](IcaOptions& o) {
         o.specgram.set(Vector_d{100, 10, 5});
       },
       "runica(): specgram hiHz must be >=loHz (10.0) and <= srate/2 (50.0)"},
      {"specgram frames", 4, 2000,
       [](IcaOptions& o) {
         o.specgram.set(Vector_d{100, 1, 40, 3000});
       },
       "runica(): specgram frames must be >=0 and <= data length (2000)"},
      {"specgram Hzinc", 4, 2000,
       [](IcaOptions& o) {
         // The first four entries are valid, so the check of the fifth is reached: 1000 frames are
         // no multiple of 300.
         o.specgram.set(Vector_d{100, 1, 40, 1000, 300});
       },
       "runica(): specgram Hzinc must divide frames (1000)"},
      {"extended 1 at 1999 frames", 4, 1999, [](IcaOptions& o) { o.extended.set(1); },
       "runica() warning: kurtosis values inexact for << 2000 points."},
      {"ncomps above channels", 4, 2000, [](IcaOptions& o) { o.ncomps.set(5); },
       "runica(): number of components must be 1 to 4."},
      {"fewer frames than channels", 4, 3, [](IcaOptions&) {},
       "runica(): data length (3) < data channels (4)!."},
      {"block 1.5", 4, 2000, [](IcaOptions& o) { o.block.set(1.5); },
       "runica(): block size 1 too small!."},
      {"block beyond the data", 4, 2000, [](IcaOptions& o) { o.block.set(2001); },
       "runica(): block size exceeds data length!"},
      {"sub-Gaussian limit", 2, 2000, [](IcaOptions& o) { o.extended.set(-3); },
       "runica(): there can be at most 2 sub-Gaussian components!."},
      // The first failing check wins.
      {"lrate before annealstep", 4, 2000,
       [](IcaOptions& o) {
         o.lrate.set(0.11);
         o.annealstep.set(0);
       },
       "runica(): lrate value is out of bounds"},
      {"kurtosis before block", 4, 1999,
       [](IcaOptions& o) {
         // A block of 1.5 alone is reported as size 1 being too small. With 1999 frames and
         // extended on, the kurtosis message has to come first.
         o.extended.set(1);
         o.block.set(1.5);
       },
       "runica() warning: kurtosis values inexact for << 2000 points."},
      {"start weights of the wrong shape", 4, 2000,
       [](IcaOptions& o) { o.weights.set(arma::eye(3, 4)); },
       "runica(): weight matrix must have 4 rows, 4 columns."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Options are built anew for each case, so that a value set by one cannot trip the check of
    // the next.
    IcaOptions o;
    c.set(o);
    const IcaResult r = run(noise(c.channels, c.frames), o);
    // The kurtosis text calls itself a warning, yet it ends the run with the error flag like the
    // other messages. Texts are compared in full, so a change of wording in runica has to be
    // repeated in the table.
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
  }
}

// At namespace scope because qInstallMessageHandler takes a plain function pointer: the lambda
// that fills the list cannot capture anything.
QStringList debugLines;

TEST(LogIcaMessage, WithoutALogListLinesGoToTheDebugOutput) {
  // No log list is attached to this thread, which is the condition under test.
  QVornaAnalysisThread idle;
  debugLines.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { debugLines << text; });
  idle.logIcaMessage(true, QStringLiteral("shown"));
  idle.logIcaMessage(false, QStringLiteral("hidden"));
  // The former handler goes back before the check, so that a failure report or later test does not
  // run with the output diverted.
  qInstallMessageHandler(previous);
  EXPECT_EQ(debugLines, QStringList{QStringLiteral("shown")});
}

TEST_F(Runica, NcompsEqualToChannelsLogsTheBannerEvenWhenQuiet) {
  IcaOptions o;
  // For 4 channels, 3 and 5 components are refused without pca; equality is the one value that
  // passes, and it still brings the banner.
  o.ncomps.set(4);
  o.verbose.set(false);
  o.maxsteps.set(1);
  const IcaResult r = run(noise(4, 2000), o);
  ASSERT_FALSE(r.error) << r.message.toStdString();
  // Stops the test before the index below could reach past the end of a shorter log.
  ASSERT_EQ(log().size(), 4);
  EXPECT_EQ(log()[1], QStringLiteral("************** WARNING: NCOMPS OPTION OFTEN DOES NOT RETURN "
                                     "ACCURATE RESULTS ************"));
}

TEST_F(Runica, DefaultsFollowTheDataSize) {
  struct Case {
    int channels;
    bool extended;
    std::vector<const char*> lines;
    const char* absent;
  };
  // The expected figures follow from the size: 12 channels make 144 weights, and 11520 / 144 gives
  // 80 frames per weight. The cases with 32 and 40 channels bracket the limit: 32 still gets the
  // stop value 1e-06, 40 gets 1e-07.
  const std::vector<Case> cases = {
      {12,
       false,
       {"Input data size [12,11520] = 12 channels, 11520 frames",
        "12 ICA components using logistic ICA.",
        "Decomposing 80 frames per ICA weight ((12)^2 = 144 weights, 11520 frames)",
        "Initial learning rate will be 0.000261579, block size 47.",
        "Learning rate will be multiplied by 0.9 whenever angledelta >= 60 deg.",
        "Training will end when wchange < 1e-06 or after 1 steps.",
        "Online bias adjustment will be used."},
       "More than 32 channels: default stopping weight change 1E-7"},
      {12,
       true,
       {"12 ICA components using extended ICA.",
        "Kurtosis will be calculated initially every 1 blocks using 6000 data points.",
        "Learning rate will be multiplied by 0.98 whenever angledelta >= 60 deg."},
       "12 ICA components using logistic ICA."},
      {40,
       false,
       {"More than 32 channels: default stopping weight change 1E-7",
        "Training will end when wchange < 1e-07 or after 1 steps."},
       ""},
      {32,
       false,
       {"Training will end when wchange < 1e-06 or after 1 steps."},
       "More than 32 channels: default stopping weight change 1E-7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    // Without this the logistic line of the first case would still be in the list and fail the
    // second case, which demands its absence.
    channel.logLines.clear();
    IcaOptions o;
    if (c.extended)
      o.extended.set(1);
    // The training itself is cut short: these runs are about the set-up (the default of
    // maxsteps is StopRuleWaitsForTheThirdStep's).
    o.maxsteps.set(1);
    // A rate of 0 passes the range check and stands for the default, as the expected 0.000261579
    // shows; it does not switch learning off.
    o.lrate.set(0);
    const IcaResult r = run(noise(c.channels, 11520), o);
    ASSERT_FALSE(r.error) << r.message.toStdString();
    for (const char* line : c.lines)
      EXPECT_TRUE(log().contains(QString::fromUtf8(line))) << line;
    // The list is searched for a whole entry, not for a part of one, so the text has to match the
    // logged line completely.
    EXPECT_FALSE(log().contains(QString::fromUtf8(c.absent)));
  }
}

TEST_F(Runica, KurtosisUsesAtMost6000FramesAndNegativeExtendedFixesTheSigns) {
  IcaOptions o;
  o.extended.set(1);
  o.maxsteps.set(1);
  // The data have fewer than 6000 frames, so the whole 2000 are used; the cap itself shows in
  // DefaultsFollowTheDataSize, where 11520 frames give 6000 points.
  run(noise(4, 2000), o);
  EXPECT_TRUE(log().contains(QStringLiteral(
      "Kurtosis will be calculated initially every 1 blocks using 2000 data points.")));
  channel.logLines.clear();
  o.extended.set(-3);
  const IcaResult r = run(noise(4, 2000), o);
  EXPECT_TRUE(log().contains(QStringLiteral(
      "Kurtosis will not be calculated. Exactly 3 sub-Gaussian components assumed.")));
  ASSERT_FALSE(r.error);
  // The comparison yields ones and zeros, so the sum counts the negative signs: three of the four
  // components, as -3 asks.
  EXPECT_EQ(arma::accu(r.signs == -1.0), 3u);
}

TEST_F(Runica, SphereIsIdentityWithoutSphering) {
  for (const char* mode : {"off", "none"}) {
    SCOPED_TRACE(mode);
    IcaOptions o;
    o.sphering.set(mode);
    o.maxsteps.set(2);
    const IcaResult r = run(noise(4, 2000), o);
    ASSERT_FALSE(r.error) << r.message.toStdString();
    // The tolerance is zero on purpose: without sphering the matrix is the exact identity, not the
    // result of a computation close to it.
    EXPECT_TRUE(arma::approx_equal(r.sphere, Matrix_d(arma::eye(4, 4)), "absdiff", 0.0));
  }
}

// The GUI side of the three ICA tasks: records them and, from the `abortAt`-th check on,
// answers the checks with the abort flag set.
class AbortDialog : public QObject {
public:
  AbortDialog(GuiTaskChannel& c, QVornaAnalysisThread& t) : channel(c), thread(t) {
    // The dialog lives on the test's thread. A signal sent from the running analysis thread is
    // therefore queued and answered when the test's thread processes its events.
    QObject::connect(&thread, &QVornaAnalysisThread::waitingForGuiTask, this, &AbortDialog::answer);
  }
  void answer() {
    QMutexLocker lock(&channel.taskMutex);
    tasks << channel.taskName;
    const bool check = channel.taskName == QLatin1String("ERPERF_CheckInterruptICA");
    checks += check ? 1 : 0;
    // Set afresh for each task, so a task other than a check clears it. With abortAt 3 the first
    // two checks answer false and the third true; with 0 no check aborts.
    thread.icaInterruptRequested = check && abortAt > 0 && checks >= abortAt;
    // The flag is set under the task mutex and before the wake-up, so that a waiter that wakes
    // finds its task done.
    channel.taskDone = true;
    channel.taskCondition.wakeAll();
  }
  GuiTaskChannel& channel;
  QVornaAnalysisThread& thread;
  QStringList tasks;
  int checks = 0;
  int abortAt = 0;
};

class RunicaOnTheAnalysisThread : public Runica {
protected:
  void SetUp() override {
    // The base set-up comes first; then the job ties the thread's tasks to the same channel that
    // the dialog answers.
    Runica::SetUp();
    AnalysisJob job;
    QVornaDataProcessing::bindTaskChannel(job, channel);
    thread.setJob(job);
  }
  // Runs runica as the body of the started analysis thread while this thread plays the GUI.
  IcaResult runStarted(const Matrix_d& data, const IcaOptions& options) {
    IcaResult r;
    // The work captures the result, data and options by reference, so this function must not
    // return while the thread is still running.
    thread.work = [&](QVornaAnalysisThread& t) {
      r.weights = t.runica(r.sphere, r.compvars, r.bias, r.signs, r.lrates, r.error, r.message,
                           data, options);
    };
    thread.start();
    QElapsedTimer clock;
    clock.start();
    // Events have to be processed while waiting: the analysis thread stands still until its tasks
    // are answered, and the answers are given on this thread. A plain wait would block both.
    while (!thread.isFinished() && clock.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Joins the thread, after which its writes to the result can be read here.
    EXPECT_TRUE(thread.wait(1000));
    return r;
  }
  // As a member of the derived class it is built after the channel and thread it refers to, and
  // destroyed before them.
  AbortDialog dialog{channel, thread};
};

TEST_F(RunicaOnTheAnalysisThread, EachStepUsesWholeBlocksOnly) {
  // 12 x 11520 with block 47: lastt 11474, so 245 blocks (one abort check each) and the last
  // 5 frames of the permutation unused.
  IcaOptions o;
  o.interrupt.set(true);
  o.maxsteps.set(1);
  const IcaResult r = runStarted(noise(12, 11520), o);
  ASSERT_FALSE(r.error) << r.message.toStdString();
  // One opening task, 245 checks and one closing task.
  ASSERT_EQ(dialog.tasks.size(), 247);
  EXPECT_EQ(dialog.tasks.front(), QStringLiteral("ERPERF_InitICAInterrupt"));
  EXPECT_EQ(dialog.checks, 245);
  EXPECT_EQ(dialog.tasks.back(), QStringLiteral("ERPERF_EndICAInterrupt"));
  // The history leaves out the rate of the last step, so a run of a single step has none, although
  // its step line is logged.
  EXPECT_TRUE(r.lrates.empty());
  EXPECT_EQ(stepLines().size(), 1);
}

TEST_F(RunicaOnTheAnalysisThread, AbortEndsTheRunWithoutClosingTask) {
  dialog.abortAt = 3;
  IcaOptions o;
  o.interrupt.set(true);
  o.extended.set(1);
  const IcaResult r = runStarted(noise(4, 3000), o);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.message, QStringLiteral("runica(): ICA interrupted on user request!"));
  // The list ends with the third check: an aborted run posts no ERPERF_EndICAInterrupt, unlike a
  // completed one.
  EXPECT_EQ(dialog.tasks, (QStringList{QStringLiteral("ERPERF_InitICAInterrupt"),
                                       QStringLiteral("ERPERF_CheckInterruptICA"),
                                       QStringLiteral("ERPERF_CheckInterruptICA"),
                                       QStringLiteral("ERPERF_CheckInterruptICA")}));
}

TEST_F(RunicaOnTheAnalysisThread, IdleThreadOffersNoDialog) {
  // Called on this thread while the analysis thread does not run: no task may go out (it would
  // wait for this very thread).
  IcaOptions o;
  o.interrupt.set(true);
  o.maxsteps.set(2);
  const IcaResult r = run(noise(4, 3000), o);
  // Delivers whatever might still be queued, so that an empty task list does not merely mean that
  // the dialog had no chance to run.
  QCoreApplication::processEvents();
  EXPECT_FALSE(r.error);
  EXPECT_TRUE(dialog.tasks.isEmpty());
}

TEST(InfomaxTrainer, SignsAreEstimatedEveryExtblocksAndTheIntervalDoublesWhenStable) {
  // Unmixed sources with identity weights and a negligible rate: the signs stay those of the
  // sources (two Laplacian +1, two uniform -1) at every estimate.
  const Matrix_d x = vornaTest::icaSources(4, 2, 20000, 5);
  InfomaxTrainer::Rule rule;
  rule.extblocks = 1;
  InfomaxTrainer trainer(x, arma::eye(4, 4), 10, rule);
  vornaSys::srandom15(3);
  std::vector<int> frames(10);
  // Trains n blocks of ten consecutive frames. The start follows from the block number, which
  // begins at 1: block 1 takes frames 0 to 9, block 2 takes 10 to 19, and after 1000 blocks it
  // starts over, well inside the 20000 frames.
  auto blocks = [&](int n) {
    for (int b = 0; b < n; ++b) {
      std::iota(frames.begin(), frames.end(), 10 * ((trainer.blockno() - 1) % 1000));
      // A failed ASSERT leaves the lambda, not the test, so it ends this batch of blocks and the
      // checks after it still run.
      ASSERT_TRUE(trainer.trainBlock(frames.data(), 1e-12));
    }
  };
  // Before any estimate the first component is taken as sub-Gaussian and the others as
  // super-Gaussian, which differs from the true signs; the next check therefore proves that an
  // estimate took place.
  EXPECT_TRUE(arma::approx_equal(trainer.componentSigns(), Vector_d{-1, 1, 1, 1}, "absdiff", 0));
  blocks(1);
  EXPECT_EQ(trainer.kurtosisEstimates(), 1);
  EXPECT_TRUE(arma::approx_equal(trainer.componentSigns(), Vector_d{1, 1, -1, -1}, "absdiff", 0));
  // The first estimate differs from the zeros before it; 25 equal ones follow.
  blocks(24);
  // After 25 blocks there is one estimate that changed the signs and 24 that confirmed them, one
  // short of the 25 that double the interval.
  EXPECT_EQ(trainer.extblocks(), 1);
  EXPECT_EQ(trainer.signcount(), 24);
  blocks(1);
  EXPECT_EQ(trainer.kurtosisEstimates(), 26);
  EXPECT_EQ(trainer.extblocks(), 2);
  EXPECT_EQ(trainer.signcount(), 0);
  // Now every second block (blocks 28, 30, ... 76): the 25th of them doubles again.
  blocks(1);
  // Block 27 is not a multiple of the new interval of 2, so the number of estimates stays.
  EXPECT_EQ(trainer.kurtosisEstimates(), 26);
  blocks(49);
  EXPECT_EQ(trainer.kurtosisEstimates(), 51);
  EXPECT_EQ(trainer.extblocks(), 4);
  // A restart keeps the sign count but returns to the first interval.
  trainer.restart();
  EXPECT_EQ(trainer.extblocks(), 1);
  EXPECT_EQ(trainer.blockno(), 1);
}

TEST_F(Runica, BlowUpRestartsWithALowerRateUntilTheFloor) {
  // Unsphered data of amplitude 1e6 blow the weights up in the first block of every attempt.
  IcaOptions o;
  o.sphering.set("none");
  o.lrate.set(0.001);
  const IcaResult r = run(1e6 * noise(4, 2000), o);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.message, QStringLiteral("runica(): QUITTING - weight matrix may not be invertible!"));
  const QStringList lowered =
      log().filter(QRegularExpression(QStringLiteral("^Lowering learning rate to ")));
  // Each blow-up multiplies the rate by 0.9. After 65 times it is 0.001 * 0.9^65 = 1.06e-6; one
  // more would give 9.6e-7, below the floor of 1e-6, and the run quits instead of starting again.
  ASSERT_EQ(lowered.size(), 65);
  EXPECT_EQ(lowered.front(),
            QStringLiteral("Lowering learning rate to 0.0009 and starting again."));
  // A step line is written at the end of a step, and no attempt gets that far.
  EXPECT_TRUE(stepLines().isEmpty());
}

TEST_F(Runica, RestartOnRankDeficientDataReportsTheRank) {
  Matrix_d x = 1e6 * noise(4, 2000);
  // Row 3 is a combination of two others, which leaves rank 3. The large amplitude is needed as
  // well: the rank is reported when a blow-up leads to a restart.
  x.row(3) = x.row(0) - 2 * x.row(1);
  IcaOptions o;
  o.sphering.set("none");
  o.lrate.set(0.01);
  const IcaResult r = run(x, o);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.message, QStringLiteral("Data has rank 3. Cannot compute 4 components."));
}

TEST_F(Runica, StopRuleWaitsForTheThirdStep) {
  // Any change is below this stop, so the run ends with step 3; the history keeps the rates of
  // all steps but the last.
  IcaOptions o;
  o.stop.set(1e9);
  // A maximum of 0 stands for the default, 512 as the log line shows, whereas -1 is refused.
  o.maxsteps.set(0);
  const IcaResult r = run(noise(4, 2000), o);
  ASSERT_FALSE(r.error);
  EXPECT_TRUE(
      log().contains(QStringLiteral("Training will end when wchange < 1e+09 or after 512 steps.")));
  EXPECT_EQ(stepLines().size(), 3);
  EXPECT_EQ(r.lrates.size(), 2u);
  EXPECT_TRUE(stepLines()[0].startsWith(QStringLiteral("step 1 - lrate 0.000469, wchange ")));
  // The first step has no earlier weight change to measure an angle against, so it reports zero.
  EXPECT_TRUE(stepLines()[0].endsWith(QStringLiteral(", angledelta 0.000000 deg")));
}

void expectSameComponents(const Matrix_d& ours, const Matrix_d& theirs, const Matrix_d& sphered,
                          const Matrix_d& mixingAfterSphere) {
  // Both weight matrices are applied to the same sphered data. Order and sign of the components
  // may differ between the two programs, so rows are matched by correlation and not by index.
  const auto [worst, oneToOne] = matchedCorrelation(ours * sphered, theirs * sphered);
  EXPECT_GE(worst, 0.99);
  EXPECT_TRUE(oneToOne);
  // The Amari index is 0 when weights times mixing is a scaled permutation, that is, a perfect
  // separation. Testing the reference too shows that agreement is not two equal failures.
  EXPECT_LT(vornaTest::amariIndex(ours * mixingAfterSphere), 0.05);
  EXPECT_LT(vornaTest::amariIndex(theirs * mixingAfterSphere), 0.05);
}

TEST_F(Runica, AgreesWithTheReferenceInfomax) {
  struct Case {
    const char* label;
    int laplacian;
    const std::vector<double>& reference;
    std::function<void(IcaOptions&)> set;
  };
  const std::vector<Case> cases = {
      {"extended", 4, kMneExtended, [](IcaOptions& o) { o.extended.set(1); }},
      {"logistic", 8, kMneLogistic, [](IcaOptions&) {}},
      {"extended without bias", 4, kMneNoBias,
       [](IcaOptions& o) {
         o.extended.set(1);
         o.bias.set(false);
       }},
  };
  const Matrix_d a = vornaTest::icaMixing(kSources, kMixingSeed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Matrix_d x = mixture(c.laplacian);
    IcaOptions o = oracleOptions();
    // Applied after the common options, so a case can add to them or override them.
    c.set(o);
    const IcaResult r = run(x, o);
    ASSERT_FALSE(r.error) << r.message.toStdString();
    Matrix_d centred = x;
    centred.each_col() -= arma::mean(x, 1);
    // The reference weights are multiplied with runica's own sphere, so they are read as weights
    // for data sphered in that way.
    expectSameComponents(r.weights, rowsOf(c.reference, kSources), r.sphere * centred,
                         r.sphere * a);
  }
}

// The kurtosis projection on several threads gives the run of one thread, bit for bit: 35
// components (three blocks of 16 rows, the last padded), 9000 frames (the 6000 drawn fall in
// chunks of 1024 and a short one), extended, with the sign estimate every block at first.
TEST_F(Runica, KurtosisOnAnyThreadCountGivesTheSameRun) {
  const Matrix_d x = vornaTest::icaMixing(35, 351) * vornaTest::icaSources(35, 17, 9000, 352);
  IcaOptions o;
  o.extended.set(1);
  o.maxsteps.set(2);
  IcaResult oneThread;
  // One thread has to come first: its run is the standard that the others are compared with.
  for (const int threads : {1, 3, 16}) {
    vornaIo::setWorkerThreads(threads);
    const IcaResult r = run(x, o);
    ASSERT_FALSE(r.error) << r.message.toStdString();
    if (threads == 1) {
      oneThread = r;
      continue;
    }
    EXPECT_TRUE(arma::approx_equal(r.weights, oneThread.weights, "absdiff", 0.0)) << threads;
    EXPECT_TRUE(arma::approx_equal(r.signs, oneThread.signs, "absdiff", 0.0)) << threads;
    EXPECT_TRUE(arma::approx_equal(r.bias, oneThread.bias, "absdiff", 0.0)) << threads;
    EXPECT_EQ(r.lrates, oneThread.lrates) << threads;
  }
  // The thread count set in the loop outlasts it, so it is reset for the tests that follow.
  vornaIo::setWorkerThreads(0);
}

// The weight update runs in pieces of frames and of components on the worker threads: every
// rule gives the run of one thread, bit for bit. 35 components and a block of 46 frames leave a
// short last piece of each kind.
TEST_F(Runica, WeightUpdateOnAnyThreadCountGivesTheSameRun) {
  struct Case {
    const char* label;
    std::function<void(IcaOptions&)> set;
  };
  const std::vector<Case> cases = {
      {"logistic", [](IcaOptions&) {}},
      {"extended, fixed signs, momentum, no bias",
       [](IcaOptions& o) {
         // Fixed signs leave the kurtosis estimate out, so this case covers the weight update by
         // itself, with the momentum term and without the bias.
         o.extended.set(-3);
         o.momentum.set(0.5);
         o.bias.set(false);
       }},
  };
  const Matrix_d x = vornaTest::icaMixing(35, 353) * vornaTest::icaSources(35, 17, 9000, 354);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    IcaOptions o;
    o.maxsteps.set(2);
    c.set(o);
    IcaResult oneThread;
    for (const int threads : {1, 3, 16}) {
      vornaIo::setWorkerThreads(threads);
      const IcaResult r = run(x, o);
      ASSERT_FALSE(r.error) << r.message.toStdString();
      if (threads == 1) {
        oneThread = r;
        continue;
      }
      EXPECT_TRUE(arma::approx_equal(r.weights, oneThread.weights, "absdiff", 0.0)) << threads;
      EXPECT_TRUE(arma::approx_equal(r.bias, oneThread.bias, "absdiff", 0.0)) << threads;
      EXPECT_EQ(r.lrates, oneThread.lrates) << threads;
    }
  }
  vornaIo::setWorkerThreads(0);
}

TEST_F(Runica, SeedReproducesARun) {
  const Matrix_d x = mixture(4);
  IcaOptions o = oracleOptions();
  o.extended.set(1);
  // Long enough for the components to settle, short of the full run.
  o.maxsteps.set(150);
  const IcaResult first = run(x, o);
  const IcaResult again = run(x, o);
  // Takes effect in the next run, since the thread asks the fixture for the seed anew.
  seed = 999;
  const IcaResult other = run(x, o);
  ASSERT_FALSE(first.error || again.error || other.error);
  EXPECT_TRUE(arma::approx_equal(first.weights, again.weights, "absdiff", 0.0));
  EXPECT_EQ(first.lrates, again.lrates);
  // The counterpart to the equality above: if the seed were ignored, both comparisons would find
  // equal weights.
  EXPECT_FALSE(arma::approx_equal(first.weights, other.weights, "absdiff", 0.0));
  // Another seed may bring the components out in another order or with other signs, so they are
  // compared by their activations.
  const auto [worst, oneToOne] =
      matchedCorrelation(first.weights * first.sphere * x, other.weights * other.sphere * x);
  EXPECT_GE(worst, 0.99);
  EXPECT_TRUE(oneToOne);
}

// Mean projected variance of each row of w on x (channels x frames), recomputed as the ranking
// defines it.
Vector_d projectedVariance(const Matrix_d& w, const Matrix_d& sphere, const Matrix_d& x) {
  const Matrix_d act = w * sphere * x;
  const Matrix_d winv = vornaMath::Inverse(w * sphere);
  Vector_d v(w.n_rows);
  for (arma::uword r = 0; r < w.n_rows; ++r)
    v(r) = arma::accu(arma::square(winv.col(r))) * arma::accu(arma::square(act.row(r))) /
           (static_cast<double>(x.n_rows) * x.n_cols - 1);
  return v;
}

TEST_F(Runica, OutputsStayAlignedWithTheWeightRows) {
  // Sources of distinct amplitude (so distinct projected variances) and offsets.
  Matrix_d s = vornaTest::icaSources(6, 3, 12000, 41);
  for (arma::uword r = 0; r < s.n_rows; ++r)
    s.row(r) = (1.0 + r) * s.row(r) + 0.3 * r;
  const Matrix_d x = vornaTest::icaMixing(6, 8) * s;
  IcaOptions o;
  o.extended.set(1);
  o.lrate.set(0.002);
  o.maxsteps.set(60);
  const IcaResult plain = run(x, o);
  // The one option that changes between the two runs; with the same seed both train alike, so the
  // differences below come from posact.
  o.posact.set(true);
  const IcaResult turned = run(x, o);
  ASSERT_FALSE(plain.error || turned.error);
  for (const IcaResult* r : {&plain, &turned}) {
    EXPECT_EQ(r->weights.n_rows, 6u);
    EXPECT_EQ(r->bias.n_elem, 6u);
    // Variance entry k belongs to row k, in descending order.
    const Vector_d v = projectedVariance(r->weights, r->sphere, x);
    EXPECT_TRUE(arma::approx_equal(v, r->compvars, "reldiff", 1e-9));
    // With std::greater the order required is descending; equal neighbours would pass.
    EXPECT_TRUE(std::is_sorted(r->compvars.begin(), r->compvars.end(), std::greater<>()));
    // Sign entry k is the kurtosis sign of the activations of row k.
    const Matrix_d act = r->weights * r->sphere * x;
    for (arma::uword k = 0; k < act.n_rows; ++k) {
      const arma::rowvec a = act.row(k) - arma::mean(act.row(k));
      // Excess kurtosis, n * sum(a^4) / sum(a^2)^2 - 3, is 0 for a Gaussian, positive for a peaked
      // row such as a Laplacian and negative for a flat one such as a uniform. The mean must be
      // removed first, as the sources carry offsets.
      const double kurt =
          arma::accu(arma::pow(a, 4)) * a.n_elem / std::pow(arma::accu(arma::square(a)), 2) - 3;
      EXPECT_EQ(r->signs(k), kurt > 0 ? 1.0 : -1.0) << k;
    }
  }
  // With and without posact the components rank alike: both weigh the activations.
  EXPECT_TRUE(arma::approx_equal(plain.compvars, turned.compvars, "reldiff", 1e-9));
  EXPECT_TRUE(arma::approx_equal(plain.signs, turned.signs, "absdiff", 0.0));
  // With posact the sample of largest magnitude in each activation row has to be positive.
  const Matrix_d act = turned.weights * turned.sphere * x;
  for (arma::uword k = 0; k < act.n_rows; ++k)
    EXPECT_GT(act(k, arma::index_max(arma::abs(act.row(k)))), 0) << k;
  // Turning a component flips the sign of its whole weight row, so the magnitudes must agree.
  EXPECT_TRUE(
      arma::approx_equal(arma::abs(turned.weights), arma::abs(plain.weights), "reldiff", 1e-8));
}

TEST_F(Runica, PcaRotationIsFoldedIntoTheWeights) {
  const Matrix_d x = mixture(4);
  IcaOptions o = oracleOptions();
  o.extended.set(1);
  // No number of components is given, so all 8 principal dimensions are kept: the test is about
  // the rotation, not about a loss of data.
  o.pca.set(true);
  o.maxsteps.set(200);
  const IcaResult r = run(x, o);
  ASSERT_FALSE(r.error) << r.message.toStdString();
  EXPECT_TRUE(arma::approx_equal(r.sphere, Matrix_d(arma::eye(kSources, kSources)), "absdiff", 0));
  EXPECT_TRUE(log().contains(QStringLiteral("Reducing the data to 8 principal dimensions...\n")));
  // The weights are multiplied with the mixing directly, without the sphere: with the rotation
  // folded in they must unmix the raw channels by themselves.
  EXPECT_LT(vornaTest::amariIndex(r.weights * vornaTest::icaMixing(kSources, kMixingSeed)), 0.05);
}

} // namespace

// The EDA engine's entry and stages 0 and 1: calibration (also of reloaded editing), the filter
// set-up's predefined and prompted paths, every logged design applied, the stop between designs,
// and the wait cursor.
#include "dsp/filtering/sectionfilter.h"
#include "edastagetest.h"
#include "vornatest.h"

namespace {

// Runs stages 0 and 1 on a small signal and checks the data, the raw and edited columns, the log
// and the dialog tasks they post. Stage 0 calibrates and keeps the raw samples in AuxColumnA;
// stage 1 keeps the signal before filtering in AuxColumnB, gathers designs from the study
// definition or the dialog, and applies them in turn. Expected signals are computed by filtering
// the fixture's untouched copy in the same order. Thread, queue and responder persist within a
// test, so each repeated run first resets what it checks.
class EdaDriver : public vornaTest::EdaStageTest {
protected:
  void SetUp() override {
    EdaStageTest::SetUp();
    // A level of 2 with a slow sine of about 100 samples per period and a small fast one of about
    // 2.5 samples, so a low-pass has something to keep and something to remove.
    signal = 2.0 + arma::sin(arma::regspace<arma::vec>(0, 959) / 16.0) +
             0.2 * arma::sin(arma::regspace<arma::vec>(0, 959) * 2.5);
    setEda(signal);
  }
  // Stands in for the dialog by handing its designs to the thread. They are captured by value, so
  // temporaries may be passed.
  void dialogReturns(const QList<QVornaFilterSet>& designs, bool canceled = false) {
    responder.on(QStringLiteral("EDA_ConfigureFilter"),
                 [this, designs, canceled] { thread.setFilterDesigns(designs, canceled); });
  }
  // Filters in list order, each design taking the output of the one before. A count below the
  // list's size gives the state after a stop; it must not exceed the size.
  static arma::vec applied(const QList<QVornaFilterSet>& designs, int count, arma::vec x) {
    for (int i = 0; i < count; ++i)
      x = designs[i].filtered(x);
    return x;
  }
  static QList<QVornaFilterSet> twoDesigns() {
    // An average of two samples and a recursive filter. Both pass a constant unchanged (0.5 + 0.5
    // = 1 and 0.2 / (1 - 0.8) = 1) but smooth differently, so one design applied can be told from
    // two.
    return {QVornaFilterSet({0.5, 0.5}, {1.0}, QStringLiteral("A"), QStringLiteral("a")),
            QVornaFilterSet({0.2}, {1.0, -0.8}, QStringLiteral("B"), QStringLiteral("b"))};
  }

  // Never changed by the stages, which work on the trace, so it can be loaded again and serves as
  // reference.
  arma::vec signal;
};

TEST_F(EdaDriver, CalibrationScalesTheDataAndKeepsTheRawSamples) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.EDA_Calibrate = true;
  setEda(arma::vec{5000.0, 2500.0, 0.0});
  ASSERT_EQ(stage(0), QString());
  // 0.001 * 5000 + 0 = 5. The small tolerance is for the rounding of that product; the raw column
  // below is a plain copy and has to match exactly.
  EXPECT_TRUE(vornaTest::allClose(eda().Data, arma::vec{5.0, 2.5, 0.0}, vornaTest::absTol(1e-12)));
  EXPECT_TRUE(vornaTest::allClose(eda().DataCalc, eda().Data, vornaTest::absTol(0.0)));
  EXPECT_TRUE(vornaTest::allClose(eda().AuxColumnA, arma::vec{5000.0, 2500.0, 0.0},
                                  vornaTest::absTol(0.0)));
  EXPECT_TRUE(eda().Editable);
  EXPECT_TRUE(channel.logLines.contains(QStringLiteral("calibrating data: y=0.001*x + 0 ...")));

  // Without calibration the raw column is the data as read.
  def.EDA_Calibrate = false;
  setEda(arma::vec{5000.0, 1.0});
  ASSERT_EQ(stage(0), QString());
  EXPECT_TRUE(vornaTest::allClose(eda().Data, arma::vec{5000.0, 1.0}, vornaTest::absTol(0.0)));
  EXPECT_TRUE(vornaTest::allClose(eda().AuxColumnA, eda().Data, vornaTest::absTol(0.0)));
}

TEST_F(EdaDriver, ReloadedEditingIsNeitherCalibratedAgainNorGivesUpItsRawColumn) {
  thread.studyDefinition.EDA_Calibrate = true;
  // As the reload of earlier editing leaves the trace: the stored edited signal as data, the
  // stored raw and edited columns.
  setEda(arma::vec{5.0, 6.0});
  // Set after loading, to imitate a trace that comes with its columns filled. Calibrating it again
  // would turn 5 into 0.005, and refilling the raw column would replace 5000 with 5.
  eda().AuxColumnA = arma::vec{5000.0, 6000.0};
  eda().AuxColumnB = arma::vec{5.0, 6.0};
  ASSERT_EQ(stage(0), QString());
  EXPECT_TRUE(vornaTest::allClose(eda().Data, arma::vec{5.0, 6.0}, vornaTest::absTol(0.0)));
  EXPECT_TRUE(
      vornaTest::allClose(eda().AuxColumnA, arma::vec{5000.0, 6000.0}, vornaTest::absTol(0.0)));
  EXPECT_TRUE(eda().Editable);
  EXPECT_FALSE(log().contains(QStringLiteral("calibrating")));
}

TEST_F(EdaDriver, FilterSetUpPaths) {
  QVornaFilterSet dialogDesign({0.5, 0.5}, {1.0}, QStringLiteral("dialog"), QStringLiteral("fl"));
  dialogDesign.kind = QStringLiteral("LowPass");
  // Ticked in the dialog with settings that design nothing.
  QVornaFilterSet invalidDesign({1.0}, {1.0}, QStringLiteral("INVALID"), QStringLiteral("x"));
  invalidDesign.kind = QStringLiteral("LowPass");
  // Says which filter the expected signal is computed with, and so which source of designs has to
  // win in a case.
  enum Filtered { None, Stored, Dialog, Automatic, FromSettings };
  enum Handed { Valid, Invalid, Nothing }; // what the dialog hands over
  const struct {
    const char* name;
    bool prompt, lowPass;
    const char* num;
    QString reply;
    QString result;
    Filtered filtered;
    int dialogs;
    Handed handed;
  } cases[] = {
      {"predefined, low-pass off", false, false, "INVALID", "", "", None, 0, Valid},
      // Ticked without its configure button: designed from its settings, as the ECG's is.
      {"predefined, defaults", false, true, "INVALID", "", "", FromSettings, 0, Valid},
      // A stored text with a word that is no number is refused by name, even beside an empty one.
      {"predefined, a word that is no number", false, true, "", "",
       "the stored low-pass denominator of EDA holds \"x\", not a number: design the filter again",
       None, 0, Valid},
      {"predefined, stored coefficients", false, true, "0.2", "", "", Stored, 0, Valid},
      // Prompted, the dialog's hand-over is tested, not the stored coefficients.
      {"prompted, stored invalid, the dialog's design", true, true, "INVALID", "", "", Dialog, 1,
       Valid},
      {"prompted, the dialog's design invalid, cancel", true, true, "0.2", "Cancel",
       "Analysis cancelled by user.", None, 1, Invalid},
      {"prompted, the dialog's design invalid, automatic", true, true, "INVALID", "AutoConfigure",
       "", Automatic, 1, Invalid},
      {"prompted, stored valid", true, true, "0.2", "", "", Dialog, 1, Valid},
      {"prompted, low-pass off", true, false, "INVALID", "", "", Dialog, 1, Valid},
      // The study's low-pass on, unticked in the dialog: not applied, nothing asked.
      {"prompted, unticked in the dialog", true, true, "INVALID", "", "", None, 1, Nothing},
  };
  for (const auto& c : cases) {
    setEda(signal);
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.EDA_FilterPromptForSettingsStatus = c.prompt;
    def.EDA_FilterLowPassStatus = c.lowPass;
    def.EDA_FilterLowPassNum = QString::fromLatin1(c.num);
    // The denominator follows from the numerator to keep the table short: an empty one is paired
    // with the word "x", INVALID with INVALID, and 0.2 with the usable "1 -0.8".
    def.EDA_FilterLowPassDen = QString::fromLatin1(c.num).isEmpty() ? QStringLiteral("x")
                               : QLatin1String(c.num) == QLatin1String("INVALID")
                                   ? QStringLiteral("INVALID")
                                   : QStringLiteral("1 -0.8");
    def.EDA_FilterLowPassTypeStr = QStringLiteral("stored");
    // Designs and the cancel flag live on the thread and would otherwise carry over from the case
    // before.
    thread.filterDesigns.clear();
    thread.edaFilterCanceled = false;
    responder.tasks.clear();
    channel.logLines.clear();
    // Registered even for cases without a prompt; the count of dialog tasks then shows that nobody
    // asked.
    dialogReturns(c.handed == Valid     ? QList<QVornaFilterSet>{dialogDesign}
                  : c.handed == Invalid ? QList<QVornaFilterSet>{invalidDesign}
                                        : QList<QVornaFilterSet>{});
    responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {c.reply});
    // Cursor tasks are posted outside batch runs only, and the check on EndWaitCursor below counts
    // them.
    queue.batchRunning = false;

    EXPECT_EQ(stage(1), c.result) << c.name;
    EXPECT_EQ(responder.count(QStringLiteral("EDA_ConfigureFilter")), c.dialogs) << c.name;
    // An empty reply in the table means that the question must not be asked at all.
    EXPECT_EQ(responder.count(QStringLiteral("FilterAutoConfigurePrompt")),
              c.reply.isEmpty() ? 0 : 1)
        << c.name;
    // The edited column is the signal before filtering, whatever happened after.
    EXPECT_TRUE(vornaTest::allClose(eda().AuxColumnB, signal, vornaTest::absTol(0.0))) << c.name;
    // An error of the set-up leaves the wait cursor to the run loop.
    EXPECT_EQ(responder.count(QStringLiteral("EndWaitCursor")), c.result.isEmpty() ? 1 : 0)
        << c.name;
    arma::vec expected = signal;
    switch (c.filtered) {
    case None:
      break;
    case Stored:
      // Computed straight from the coefficients, without a filter set, so the parsing of the
      // stored texts is checked as well.
      expected = vornaMath::FBFilterDesign(arma::vec{0.2}, arma::vec{1.0, -0.8}, {}, signal);
      break;
    case Dialog:
      expected = applied({dialogDesign}, 1, signal);
      break;
    case Automatic:
      // Has to end the test on failure, because the next line reads the first design. The
      // automatic one has taken the place of the invalid design from the dialog.
      ASSERT_EQ(thread.filterDesigns.size(), 1) << c.name;
      expected = applied(thread.filterDesigns, 1, signal);
      EXPECT_TRUE(log().contains(QStringLiteral("auto-configuring filters... "))) << c.name;
      EXPECT_TRUE(channel.logLines.contains(QStringLiteral("done."))) << c.name;
      break;
    case FromSettings:
      ASSERT_EQ(thread.filterDesigns.size(), 1) << c.name;
      // A filter of order n has n + 1 denominator coefficients, so this shows that the order in
      // the settings was used.
      EXPECT_EQ(thread.filterDesigns[0].a.n_elem, arma::uword(def.EDA_FilterLowPassOrder + 1))
          << c.name;
      expected = applied(thread.filterDesigns, 1, signal);
      EXPECT_TRUE(log().contains(QStringLiteral("designed from its settings"))) << c.name;
      break;
    }
    EXPECT_TRUE(vornaTest::allClose(eda().Data, expected, vornaTest::absTol(1e-12))) << c.name;
    EXPECT_EQ(log().contains(QStringLiteral("filtering ( ")), c.filtered != None) << c.name;
  }
}

TEST_F(EdaDriver, EveryLoggedDesignIsAppliedAndAStopKeepsTheFirst) {
  thread.studyDefinition.EDA_FilterPromptForSettingsStatus = true;
  // The study's low-pass is off, yet both designs from the dialog are applied: once prompted, what
  // the dialog hands over decides.
  thread.studyDefinition.EDA_FilterLowPassStatus = false;
  dialogReturns(twoDesigns());
  ASSERT_EQ(stage(1), QString());
  EXPECT_TRUE(channel.logLines.contains(QStringLiteral("filtering ( A, B ) ...")));
  EXPECT_TRUE(
      vornaTest::allClose(eda().Data, applied(twoDesigns(), 2, signal), vornaTest::absTol(1e-12)));
  EXPECT_TRUE(vornaTest::allClose(eda().DataCalc, eda().Data, vornaTest::absTol(0.0)));
  EXPECT_FALSE(stopped);

  // The stop arrives at the pause point after the first design.
  setEda(signal);
  queue.batchRunning = false;
  responder.tasks.clear();
  bool pressed = false;
  // The direct connection runs the handler inside the emit, so the mutex is already held when the
  // stage reaches its pause point. A queued one would wait for the event loop and come too late.
  const auto connection = QObject::connect(
      &thread, &QVornaDataProcessing::QVornaAnalysisThread::progress, &thread,
      [&] {
        // Locks on the first progress signal alone; a second lock would block or outlast the
        // single unlock below.
        if (!pressed)
          channel.stopMutex.lock();
        pressed = true;
      },
      Qt::DirectConnection);
  EXPECT_EQ(stage(1), QString());
  channel.stopMutex.unlock();
  // The handler refers to local variables of this test and must not outlive them.
  QObject::disconnect(connection);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(
      vornaTest::allClose(eda().Data, applied(twoDesigns(), 1, signal), vornaTest::absTol(1e-12)));
  // The exact list shows that a stopped stage posts no EndWaitCursor.
  EXPECT_EQ(responder.tasks, (QStringList{"InitWaitCursor", "EDA_ConfigureFilter"}));
}

TEST_F(EdaDriver, ACanceledDialogFiltersNothing) {
  thread.studyDefinition.EDA_FilterPromptForSettingsStatus = true;
  // The designs handed over are usable, so the unfiltered signal can only be due to the cancel
  // flag.
  dialogReturns(twoDesigns(), true);
  EXPECT_EQ(stage(1), QString());
  EXPECT_TRUE(thread.edaFilterCanceled);
  EXPECT_TRUE(vornaTest::allClose(eda().Data, signal, vornaTest::absTol(0.0)));
  EXPECT_FALSE(log().contains(QStringLiteral("filtering")));
}

TEST_F(EdaDriver, BatchRunsPostNoCursorTasks) {
  // Without the dialog the cursor tasks are the only ones expected, which lets the whole list be
  // compared.
  thread.studyDefinition.EDA_FilterPromptForSettingsStatus = false;
  for (const bool batch : {true, false}) {
    queue.batchRunning = batch;
    responder.tasks.clear();
    for (const int s : {0, 1})
      ASSERT_EQ(stage(s), QString());
    // Stages 0 and 1 post one pair each, so the cursor is released between them instead of being
    // held over both.
    const QStringList cursor{"InitWaitCursor", "EndWaitCursor", "InitWaitCursor", "EndWaitCursor"};
    EXPECT_EQ(responder.tasks, batch ? QStringList() : cursor);
  }
}

} // namespace

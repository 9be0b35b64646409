// The filter set-up the engines share: stored coefficients, the dialog with its invalid-settings
// prompt (both ways of testing), and the automatic designs.
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "calculatorrun.h"
#include "data/datatrace.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/storedfilterdesign.h"
#include "document/qvornadoc.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/iir/butterworth.h"
#include "dsp/iir/zpkdesign.h"
#include "pagedesign.h"
#include "shell/conversions.h"
#include "startlefixture.h"
#include "statistics/qvornacalculatorthread.h"
#include "study/qvornadeffieldtable.h"
#include "syntheticemg.h"
#include "taskresponder.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include <cmath>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

// A Butterworth design as earlier versions of the configuration pages stored it when designed
// at `rate`: the order estimated from the edges with half the pass ripple, the coefficients and
// cut-offs as full-precision texts. The sections are the design's own. Studies keep such designs.
struct PageDesign {
  int order = 0;
  arma::vec wn;
  arma::mat sos;
};
PageDesign storeButterworth(QVornaData::QVornaDef& def, const QString& kind, double rate) {
  const bool low = kind == QLatin1String("LowPass");
  const double fPass = low ? def.ERPERF_FilterLowPassFPass : def.ERPERF_FilterHighPassFPass;
  const double fStop = low ? def.ERPERF_FilterLowPassFStop : def.ERPERF_FilterHighPassFStop;
  const double rPass = low ? def.ERPERF_FilterLowPassRPass : def.ERPERF_FilterHighPassRPass;
  const double rStop = low ? def.ERPERF_FilterLowPassRStop : def.ERPERF_FilterHighPassRStop;
  PageDesign d;
  d.order = vornaMath::ButterOrder(&d.wn, arma::vec{fPass / (rate / 2)},
                                   arma::vec{fStop / (rate / 2)}, 0.5 * rPass, rStop);
  const int type = low ? 1 : 3;
  arma::vec a;
  const arma::vec b = vornaMath::Butterworth(&a, d.order, d.wn, type);
  arma::cx_vec p;
  double k = 0.0;
  const arma::cx_vec z = vornaMath::ButterworthZeroPole(&p, &k, d.order, d.wn, type);
  d.sos = vornaMath::ZeroPoleGainToSections(z, p, k);
  const QString typeStr = QString::number(fPass) + QStringLiteral("hz ") +
                          QString::number(d.order) + QStringLiteral(" order butterworth (IIR) ") +
                          kind.toLower();
  const QString code = (low ? QStringLiteral("fl") : QStringLiteral("fh")) + QString::number(fPass);
  if (low) {
    def.ERPERF_FilterLowPassStatus = true;
    def.ERPERF_FilterLowPassAutoOrderStatus = true;
    def.ERPERF_FilterLowPassOrder = d.order;
    def.ERPERF_FilterLowPassWn = vectorToString(d.wn);
    def.ERPERF_FilterLowPassNum = vectorToString(b);
    def.ERPERF_FilterLowPassDen = vectorToString(a);
    def.ERPERF_FilterLowPassTypeStr = typeStr;
    def.ERPERF_FilterLowPassShortTypeStr = code;
  } else {
    def.ERPERF_FilterHighPassStatus = true;
    def.ERPERF_FilterHighPassAutoOrderStatus = true;
    def.ERPERF_FilterHighPassOrder = d.order;
    def.ERPERF_FilterHighPassWn = vectorToString(d.wn);
    def.ERPERF_FilterHighPassNum = vectorToString(b);
    def.ERPERF_FilterHighPassDen = vectorToString(a);
    def.ERPERF_FilterHighPassTypeStr = typeStr;
    def.ERPERF_FilterHighPassShortTypeStr = code;
  }
  return d;
}

// The one-pass gain of sections at f Hz.
double gainAt(const arma::mat& sos, double f, double rate) {
  return std::abs(vornaMath::SectionsFrequencyResponse(sos, -1, rate, arma::vec{f})(0));
}

// Sines of 0.2, 10 and 80 Hz over 20 s with an offset.
arma::vec testSignal(double rate) {
  const arma::vec t = arma::regspace(0.0, 20.0 * rate - 1.0) / rate;
  return 50.0 + 20.0 * arma::sin(2 * M_PI * 0.2 * t) + 10.0 * arma::sin(2 * M_PI * 10.0 * t) +
         5.0 * arma::sin(2 * M_PI * 80.0 * t);
}

class FilterSetup : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    ecg.group = QStringLiteral("ECG");
    ecg.kinds = QStringList{QStringLiteral("LowPass"), QStringLiteral("HighPass"),
                            QStringLiteral("StopBand"), QStringLiteral("PassBand")};
    ecg.dialogTask = QStringLiteral("ECG_ConfigureFilter");
    ecg.dialogCanceled = &thread.ecgFilterCanceled;
    ecg.autoFailedLog = QStringLiteral("ERROR: Auto-configuration failed. Aborting analysis. ");
    ecg.autoFailedResult =
        QStringLiteral("Auto-configuration of filters failed. Please configure filters manually.");
    ecg.autoDoneLog = QStringLiteral("filters auto-configured successfully. ");
    erp = ecg;
    erp.group = QStringLiteral("ERPERF");
    erp.dialogTask = QStringLiteral("ERPERF_ConfigureFilter");
    erp.dialogCanceled = &thread.erpFilterCanceled;
    erp.autoFailedLog = QStringLiteral("failed!");
    erp.autoFailedResult =
        QStringLiteral("Auto-configuration failed. Please configure filters manually.");
    erp.autoDoneLog = QStringLiteral("done.");
  }
  // A generated EMG of two bursts at `rate`, its probes tagged "startle", as the startle
  // stage's data set.
  arma::vec putStartleEmg(double rate) {
    vornaTest::SyntheticEmgOptions options;
    options.sampleRate = rate;
    options.onsets = {2.0, 5.0};
    options.burstsMv = {0.5, 1.0};
    const arma::vec emg = vornaTest::makeSyntheticEmg(options);
    vornaTest::startle::putEmg(doc, emg, rate);
    vornaTest::startle::putTrials(doc, "startle", options.onsets);
    thread.selection.dataSetIndex = 0;
    return emg;
  }
  // The EDA page's one low-pass, asked for in its own dialog.
  QVornaAnalysisThread::FilterSetup edaSetup() {
    QVornaAnalysisThread::FilterSetup eda = erp;
    eda.group = QStringLiteral("EDA");
    eda.kinds = QStringList{QStringLiteral("LowPass")};
    eda.dialogTask = QStringLiteral("EDA_ConfigureFilter");
    eda.dialogCanceled = &thread.edaFilterCanceled;
    return eda;
  }
  // The dialog stand-in hands over `designs` (descriptions only) and its canceled flag.
  void dialogReturns(const QString& task, const QStringList& descriptions, bool canceled = false) {
    responder.on(task, [this, descriptions, canceled] {
      QList<QVornaFilterSet> designs;
      for (const QString& d : descriptions)
        designs.append(QVornaFilterSet({1.0}, {1.0}, d, QStringLiteral("x")));
      thread.setFilterDesigns(designs, canceled);
    });
  }
  // The dialog stand-in hands over one design per ticked kind, as the dialogs mark them: the kind
  // and its description ("INVALID": ticked settings that design nothing).
  void dialogHandsOver(const QString& task, const QList<QPair<QString, QString>>& ticked) {
    responder.on(task, [this, ticked] {
      QList<QVornaFilterSet> designs;
      for (const auto& [kind, description] : ticked) {
        QVornaFilterSet design({1.0}, {1.0}, description, QStringLiteral("x"));
        design.kind = kind;
        designs.append(design);
      }
      thread.setFilterDesigns(designs, false);
    });
  }
  QStringList descriptions() const {
    QStringList out;
    for (const QVornaFilterSet& d : thread.filterDesigns)
      out << d.typeStr;
    return out;
  }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  QVornaAnalysisThread::FilterSetup ecg, erp;
};

TEST_F(FilterSetup, StoredCoefficientsOfTheEnabledKindsInOrder) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ECG_FilterPromptForSettingsStatus = false;
  def.ECG_FilterLowPassStatus = true;
  def.ECG_FilterLowPassNum = QStringLiteral(" 0.25  0.5\t0.25 ");
  def.ECG_FilterLowPassDen = QStringLiteral("1 -0");
  def.ECG_FilterLowPassTypeStr = QStringLiteral("low");
  def.ECG_FilterHighPassStatus = false;
  def.ECG_FilterStopBandStatus = true;
  def.ECG_FilterStopBandNum = QStringLiteral("1");
  def.ECG_FilterStopBandDen = QStringLiteral("1");
  def.ECG_FilterStopBandTypeStr = QStringLiteral("notch");
  def.ECG_FilterStopBandShortTypeStr = QStringLiteral("fs49.5-50.5");
  thread.ecgFilterCanceled = true;
  EXPECT_EQ(thread.setUpFilters(ecg, 400.0), QString());
  EXPECT_EQ(descriptions(), (QStringList{"low", "notch"}));
  EXPECT_TRUE(
      arma::approx_equal(thread.filterDesigns[0].b, arma::vec{0.25, 0.5, 0.25}, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(thread.filterDesigns[0].a, arma::vec{1.0, 0.0}, "absdiff", 0.0));
  EXPECT_EQ(thread.filterDesigns[1].shortTypeStr, QStringLiteral("fs49.5-50.5"));
  EXPECT_FALSE(thread.ecgFilterCanceled);
  EXPECT_TRUE(responder.tasks.isEmpty());

  // An empty or "INVALID" text is no design: the kind is designed from its settings instead.
  const QString fromSettings =
      QVornaDialogs::settingsDesign(
          QVornaDialogs::readStoredFilter(def, QStringLiteral("ECG"), QStringLiteral("StopBand")),
          400.0)
          .design.typeStr;
  ASSERT_FALSE(fromSettings.isEmpty());
  const struct {
    QString num, den;
  } incomplete[] = {{"", "1"}, {"1", "  "}, {"INVALID", "1"}, {"1", "INVALID"}};
  for (const auto& c : incomplete) {
    def.ECG_FilterStopBandNum = c.num;
    def.ECG_FilterStopBandDen = c.den;
    EXPECT_EQ(thread.setUpFilters(ecg, 400.0), QString());
    EXPECT_EQ(descriptions(), (QStringList{"low", fromSettings}));
  }
}

// A stored coefficient text with a word that is no number refuses the run, naming the filter,
// the text and the group, whichever engine set it up, with or without the prompt; it is never
// filtered with a 0 in the word's place, nor designed anew as if it held nothing.
TEST_F(FilterSetup, AStoredCoefficientThatIsNoNumberRefusesTheRunNamingTheSetting) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  const struct {
    const char* group;
    const char* kind;
    QString QVornaData::QVornaDef::*num;
    QString QVornaData::QVornaDef::*den;
    QString numText, denText;
    QString refusal;
  } cases[] = {
      {"ECG", "LowPass", &QVornaData::QVornaDef::ECG_FilterLowPassNum,
       &QVornaData::QVornaDef::ECG_FilterLowPassDen, "0.25 1.2x 0.25", "1",
       "the stored low-pass numerator of ECG holds \"1.2x\", not a number: design the filter "
       "again"},
      {"ECG", "HighPass", &QVornaData::QVornaDef::ECG_FilterHighPassNum,
       &QVornaData::QVornaDef::ECG_FilterHighPassDen, "1 -1", "1 0,5",
       "the stored high-pass denominator of ECG holds \"0,5\", not a number: design the filter "
       "again"},
      {"EDA", "LowPass", &QVornaData::QVornaDef::EDA_FilterLowPassNum,
       &QVornaData::QVornaDef::EDA_FilterLowPassDen, "nan", "1",
       "the stored low-pass numerator of EDA holds \"nan\", not a number: design the filter "
       "again"},
      {"ERPERF", "StopBand", &QVornaData::QVornaDef::ERPERF_FilterStopBandNum,
       &QVornaData::QVornaDef::ERPERF_FilterStopBandDen, "1", "1 0.5 INVALID",
       "the stored band-stop denominator of ERPERF holds \"INVALID\", not a number: design the "
       "filter again"},
      {"ERPERF", "PassBand", &QVornaData::QVornaDef::ERPERF_FilterPassBandNum,
       &QVornaData::QVornaDef::ERPERF_FilterPassBandDen, "1e999 1", "1",
       "the stored band-pass numerator of ERPERF holds \"1e999\", not a number: design the "
       "filter again"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " " + c.kind);
    QVornaAnalysisThread::FilterSetup setup = erp;
    setup.group = QLatin1String(c.group);
    setup.kinds = QStringList{QLatin1String(c.kind)};
    const QString prefix = setup.group + QStringLiteral("_Filter");
    const QVornaData::QVornaDefFieldEntry* status =
        QVornaData::findFieldEntry(setup.group, prefix + c.kind + QStringLiteral("Status"));
    ASSERT_NE(status, nullptr);
    status->setter(&def, true);
    def.*c.num = c.numText;
    def.*c.den = c.denText;
    const QVornaData::QVornaDefFieldEntry* prompt =
        QVornaData::findFieldEntry(setup.group, prefix + QStringLiteral("PromptForSettingsStatus"));
    ASSERT_NE(prompt, nullptr);

    prompt->setter(&def, false);
    thread.filterDesigns.clear();
    EXPECT_EQ(thread.setUpFilters(setup, 400.0), c.refusal);
    EXPECT_TRUE(thread.filterDesigns.isEmpty());

    // Through the dialog the prompt follows, and the log says what it is about.
    prompt->setter(&def, true);
    channel.logLines.clear();
    dialogHandsOver(setup.dialogTask, {{c.kind, "from the dialog"}});
    responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("Cancel")});
    EXPECT_EQ(thread.setUpFilters(setup, 400.0), QStringLiteral("Analysis cancelled by user."));
    EXPECT_TRUE(channel.logLines.contains(c.refusal.toHtmlEscaped()))
        << channel.logLines.join(QLatin1Char('\n')).toStdString();
  }
}

// One rule for every page's filters and the calculator's: one ticked and never designed (no
// coefficients stored) is designed from its settings at the data's rate, as its filter dialog
// would design it, and the log says so; the run goes on and filters with that design. The
// startle engine applies its four filters whatever their tick (the low-pass where the rate
// allows it), the calculator the ones ticked on its page.
TEST_F(FilterSetup, EveryFilterTickedButNeverDesignedIsDesignedFromItsSettings) {
  QVornaAnalysisThread::FilterSetup eda = edaSetup();
  QVornaAnalysisThread::FilterSetup startle;
  startle.group = QStringLiteral("STARTLE");
  startle.kinds = QStringList{QStringLiteral("LowPass"), QStringLiteral("HighPass"),
                              QStringLiteral("StopBand"), QStringLiteral("LowPass2")};
  QVornaAnalysisThread::FilterSetup calculator;
  calculator.group = QStringLiteral("CALCULATE");
  calculator.kinds = ecg.kinds;
  const struct {
    QVornaAnalysisThread::FilterSetup* setup;
    const char* kind;
    double rate;
  } cases[] = {{&ecg, "LowPass", 400.0},         {&ecg, "HighPass", 400.0},
               {&ecg, "StopBand", 400.0},        {&ecg, "PassBand", 400.0},
               {&eda, "LowPass", 16.0},          {&erp, "LowPass", 250.0},
               {&erp, "HighPass", 250.0},        {&erp, "StopBand", 250.0},
               {&erp, "PassBand", 250.0},        {&startle, "LowPass", 2000.0},
               {&startle, "HighPass", 2000.0},   {&startle, "StopBand", 2000.0},
               {&startle, "LowPass2", 2000.0},   {&calculator, "LowPass", 500.0},
               {&calculator, "HighPass", 500.0}, {&calculator, "StopBand", 500.0},
               {&calculator, "PassBand", 500.0}};
  for (const auto& c : cases) {
    const QString group = c.setup->group, kind = QLatin1String(c.kind);
    SCOPED_TRACE((group + QLatin1Char(' ') + kind).toStdString());
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def = QVornaData::QVornaDef();
    const auto set = [&](const QString& other, const char* suffix, const QVariant& value) {
      const QString key = group + QStringLiteral("_Filter") + other + QLatin1String(suffix);
      const QVornaData::QVornaDefFieldEntry* entry = QVornaData::findFieldEntry(group, key);
      ASSERT_NE(entry, nullptr) << key.toStdString();
      entry->setter(&def, value);
    };
    if (c.setup == &startle) {
      // The other three as their configure buttons stored them.
      vornaTest::startle::storeFilters(def);
      def.STARTLE_MarkerTag = QStringLiteral("startle");
    }
    for (const QString& other : c.setup->kinds) {
      if (c.setup != &startle)
        set(other, "Status", other == kind);
      if (c.setup != &startle || other == kind) {
        set(other, "Num", QStringLiteral("INVALID"));
        set(other, "Den", QStringLiteral("INVALID"));
      }
    }
    if (c.setup != &startle && c.setup != &calculator) {
      const QVornaData::QVornaDefFieldEntry* prompt = QVornaData::findFieldEntry(
          group, group + QStringLiteral("_FilterPromptForSettingsStatus"));
      ASSERT_NE(prompt, nullptr);
      prompt->setter(&def, false);
    }
    const QVornaDialogs::AppliedFilter want =
        QVornaDialogs::settingsDesign(QVornaDialogs::readStoredFilter(def, group, kind), c.rate);
    ASSERT_TRUE(want.error.isEmpty()) << want.error.toStdString();
    const QString line = group + QLatin1Char(' ') + kind.toLower() +
                         QStringLiteral(" filter has no coefficients: designed from its settings "
                                        "at ") +
                         QString::number(c.rate) + QStringLiteral(" Hz (") + want.design.typeStr +
                         QStringLiteral(").");
    channel.logLines.clear();
    if (c.setup == &startle) {
      // Its stage 0 on a generated EMG: the filtered EMG (low-pass, high-pass and notch) or the
      // smoothed rectified one holds the settings design where the stored one would stand.
      const arma::vec emg = putStartleEmg(c.rate);
      bool stopped = false;
      ASSERT_EQ(thread.conditionStartleEmg(&stopped), QString());
      EXPECT_TRUE(channel.logLines.contains(line)) << channel.logLines.join(u'\n').toStdString();
      namespace ref = vornaTest::startle;
      const auto pass = [&](const char* k, const std::vector<double>& b,
                            const std::vector<double>& a, const arma::vec& x) {
        return kind == QLatin1String(k)
                   ? want.design.filtered(x)
                   : vornaMath::FBFilterDesign(arma::vec(b), arma::vec(a), {}, x);
      };
      const arma::vec f =
          pass("StopBand", ref::kStopBand50B, ref::kStopBand50A,
               pass("HighPass", ref::kHighPass28B, ref::kHighPass28A,
                    pass("LowPass", ref::kLowPass520At2000B, ref::kLowPass520At2000A, emg)));
      const vornaData::vornaDataSet& dataSet = *doc.dataSets.front();
      ASSERT_EQ(dataSet.dataTraces.size(), 5u);
      EXPECT_TRUE(vornaTest::allClose(dataSet.dataTraces[2]->Data, f, vornaTest::absTol(1e-12)));
      const arma::vec smoothed = pass("LowPass2", ref::kLowPass15B, ref::kLowPass15A,
                                      arma::vec(arma::abs(dataSet.dataTraces[2]->Data)));
      EXPECT_TRUE(
          vornaTest::allClose(dataSet.dataTraces[4]->Data, smoothed, vornaTest::absTol(1e-12)));
      doc.clearDataSets();
      continue;
    }
    if (c.setup == &calculator) {
      // The step the calculator runs for the ticked kind, on two averages of the rate.
      vornaTest::CalculatorRun run;
      run.settings() = def;
      run.thread.setCalculation(run.job);
      const arma::vec x = testSignal(c.rate);
      const arma::mat averages = arma::join_cols(x.t(), arma::reverse(2.0 * x).t());
      *run.thread.fileMatrices = {averages, averages};
      run.thread.fileRates = {c.rate, c.rate};
      using Calculator = QVornaDataProcessing::QVornaCalculatorThread;
      void (Calculator::*step)() =
          kind == QLatin1String("LowPass")    ? &Calculator::lowPassFilterDataSets
          : kind == QLatin1String("HighPass") ? &Calculator::highPassFilterDataSets
          : kind == QLatin1String("StopBand") ? &Calculator::stopBandFilterDataSets
                                              : &Calculator::passBandFilterDataSets;
      ASSERT_NO_THROW((run.thread.*step)());
      // The default bands' fixed orders miss their edges, which the log says besides (see
      // EveryRunLogsOnceWhatAShortFixedOrderDesignMisses).
      QStringList logged = run.logLines;
      logged.removeIf([](const QString& l) {
        return l.contains(QStringLiteral(": the design misses what was asked: "));
      });
      EXPECT_EQ(logged, (QStringList{line, QStringLiteral("filtering ( ") + want.design.typeStr +
                                               QStringLiteral(" ) ...")}));
      for (qsizetype k = 0; k < 2; ++k)
        for (arma::uword r = 0; r < 2; ++r) {
          const arma::vec got = (*run.thread.fileMatrices)[k].row(r).t();
          const arma::vec expected = want.design.filtered(averages.row(r).t());
          EXPECT_LE(arma::abs(got - expected).max(), 1e-9 * arma::abs(expected).max())
              << k << "," << r;
        }
      continue;
    }
    EXPECT_EQ(thread.setUpFilters(*c.setup, c.rate), QString());
    ASSERT_EQ(thread.filterDesigns.size(), 1);
    EXPECT_EQ(thread.filterDesigns[0].typeStr, want.design.typeStr);
    EXPECT_TRUE(arma::approx_equal(thread.filterDesigns[0].b, want.design.b, "absdiff", 0.0));
    EXPECT_TRUE(channel.logLines.contains(line)) << channel.logLines.join(u'\n').toStdString();
  }
}

// A fixed order the design dialog calls short of the attenuation asked is applied as the study
// keeps it, and the run's log says what it misses, as the dialog said: stored as designed, and
// switched on without a design.
TEST_F(FilterSetup, AStoredDesignShortOfItsSettingsIsLoggedWithWhatItMisses) {
  for (const bool designed : {true, false}) {
    SCOPED_TRACE(designed ? "stored coefficients" : "no coefficients");
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def = QVornaData::QVornaDef();
    def.ERPERF_FilterPromptForSettingsStatus = false;
    def.ERPERF_FilterHighPassStatus = def.ERPERF_FilterStopBandStatus =
        def.ERPERF_FilterPassBandStatus = false;
    def.ERPERF_FilterLowPassStatus = true;
    def.ERPERF_GeneralSampleRate = 500;
    def.ERPERF_FilterLowPassType = QStringLiteral("butterworth (IIR)");
    def.ERPERF_FilterLowPassAutoOrderStatus = false;
    def.ERPERF_FilterLowPassOrder = 2;
    def.ERPERF_FilterLowPassFPass = 40;
    def.ERPERF_FilterLowPassFStop = 49.5;
    def.ERPERF_FilterLowPassRPass = 3;
    def.ERPERF_FilterLowPassRStop = 45;
    def.ERPERF_FilterLowPassNum = def.ERPERF_FilterLowPassDen = QStringLiteral("INVALID");
    const QVornaDialogs::AppliedFilter want = QVornaDialogs::settingsDesign(
        QVornaDialogs::readStoredFilter(def, QStringLiteral("ERPERF"), QStringLiteral("LowPass")),
        500);
    ASSERT_TRUE(want.error.isEmpty()) << want.error.toStdString();
    if (designed) {
      def.ERPERF_FilterLowPassNum = vectorToString(want.design.b);
      def.ERPERF_FilterLowPassDen = vectorToString(want.design.a);
      def.ERPERF_FilterLowPassWn = vectorToString(want.wn);
      def.ERPERF_FilterLowPassTypeStr = want.design.typeStr;
      def.ERPERF_FilterLowPassShortTypeStr = want.design.shortTypeStr;
    }
    channel.logLines.clear();
    ASSERT_EQ(thread.setUpFilters(erp, 500), QString());
    ASSERT_EQ(thread.filterDesigns.size(), 1);
    const QStringList notes =
        channel.logLines.filter(QStringLiteral(": the design misses what was asked: "));
    ASSERT_EQ(notes.size(), 1) << channel.logLines.join(u'\n').toStdString();
    const QRegularExpression line(QStringLiteral(
        "^.+lowpass: the design misses what was asked: stop edge 49\\.5 Hz is at -[0-9]+\\.[0-9] "
        "dB, [0-9]+\\.[0-9] dB short of the 45\\.0 dB asked\\.$"));
    EXPECT_TRUE(line.match(notes.front()).hasMatch()) << notes.front().toStdString();
  }
}

// Every filter stage's log line names the edges its design meets (the pass edges its settings
// give: "30" for a high-pass passing from 30 Hz, "49-51" for a notch), never its stop edges; in
// every analysis with filters, whether the design is stored at the data's rate, stored at
// another rate and designed anew, or never designed. The ERP/ERF stage announces the designs of
// this set-up in the same words as the ECG and EDA filtering.
TEST_F(FilterSetup, EveryFilterLogLineNamesTheEdgesItsDesignMeets) {
  QVornaAnalysisThread::FilterSetup eda = edaSetup();
  QVornaAnalysisThread::FilterSetup startle;
  startle.group = QStringLiteral("STARTLE");
  const struct {
    QVornaAnalysisThread::FilterSetup* setup;
    const char* kind;
    double rate, otherRate; // the data's, and the other one a design is stored at
    const char *pass, *stop;
  } filters[] = {{&ecg, "LowPass", 400.0, 1000.0, "40", "50"},
                 {&ecg, "HighPass", 400.0, 1000.0, "0.5", "0.1"},
                 {&ecg, "StopBand", 400.0, 1000.0, "49-51", "49.5"},
                 {&eda, "LowPass", 16.0, 32.0, "1", "2"},
                 {&erp, "HighPass", 250.0, 512.0, "1", "0.5"},
                 {&erp, "PassBand", 250.0, 512.0, "0.1-45", "0.05"},
                 {&startle, "LowPass", 2000.0, 4000.0, "500", "520"},
                 {&startle, "HighPass", 1000.0, 2000.0, "30", "28"},
                 {&startle, "StopBand", 1000.0, 2000.0, "49-51", "49.5"},
                 {&startle, "LowPass2", 1000.0, 2000.0, "13", "15.9"}};
  enum Design { AtTheDataRate, AtAnotherRate, Never };
  const char* const designNames[] = {"stored at the data's rate", "stored at another rate",
                                     "never designed"};
  // "<edge>hz" as a word of the line, in either case.
  const auto names = [](const QString& line, const char* edge) {
    return QRegularExpression(QStringLiteral("(^|[ (])") +
                                  QRegularExpression::escape(QLatin1String(edge)) +
                                  QStringLiteral("hz"),
                              QRegularExpression::CaseInsensitiveOption)
        .match(line)
        .hasMatch();
  };
  for (const auto& c : filters)
    for (const Design design : {AtTheDataRate, AtAnotherRate, Never}) {
      const QString group = c.setup->group, kind = QLatin1String(c.kind);
      SCOPED_TRACE((group + QLatin1Char(' ') + kind + QStringLiteral(", ") +
                    QLatin1String(designNames[design]))
                       .toStdString());
      QVornaData::QVornaDef& def = thread.studyDefinition;
      def = QVornaData::QVornaDef();
      if (c.setup == &startle) {
        // The other three as the fixture stores them.
        vornaTest::startle::storeFilters(def);
        def.STARTLE_MarkerTag = QStringLiteral("startle");
        for (const char* suffix : {"Num", "Den"})
          vornaTest::setFilterSetting(def, group, kind, suffix, QStringLiteral("INVALID"));
      } else {
        vornaTest::setFilterSetting(def, group, QString(), "PromptForSettingsStatus", false);
        for (const QString& other : c.setup->kinds)
          vornaTest::setFilterSetting(def, group, other, "Status", other == kind);
      }
      if (design != Never) {
        ASSERT_TRUE(vornaTest::storePageDesign(def, group, kind,
                                               design == AtTheDataRate ? c.rate : c.otherRate)
                        .error.isEmpty());
      }
      channel.logLines.clear();
      if (c.setup == &startle) {
        putStartleEmg(c.rate);
        bool stopped = false;
        ASSERT_EQ(thread.conditionStartleEmg(&stopped), QString());
        doc.clearDataSets();
      } else {
        ASSERT_EQ(thread.setUpFilters(*c.setup, c.rate), QString());
        vornaData::vornaDataTrace trace;
        trace.Data = testSignal(c.rate);
        bool stopped = false;
        ASSERT_TRUE(thread.applyFilterDesigns(&trace, &stopped));
      }
      const QStringList lines =
          channel.logLines.filter(QRegularExpression(QStringLiteral("^filtering ")));
      const QString all = channel.logLines.join(u'\n');
      EXPECT_FALSE(lines.isEmpty()) << all.toStdString();
      bool named = false;
      for (const QString& line : lines) {
        named = named || names(line, c.pass);
        EXPECT_FALSE(names(line, c.stop)) << line.toStdString();
      }
      EXPECT_TRUE(named) << all.toStdString();
    }
}

TEST_F(FilterSetup, DialogDesignsAreTestedAllTheWayToTheLast) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = true;
  // A single design is tested too; "Manual" shows the dialog again and tests anew.
  int shown = 0;
  responder.on(QStringLiteral("ECG_ConfigureFilter"), [&] {
    ++shown;
    thread.setFilterDesigns(
        {QVornaFilterSet({1.0}, {1.0},
                         shown == 1 ? QStringLiteral("INVALID") : QStringLiteral("ok"),
                         QStringLiteral("x"))},
        false);
  });
  responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("Manual")});
  EXPECT_EQ(thread.setUpFilters(ecg, 400.0), QString());
  EXPECT_EQ(responder.tasks, (QStringList{"ECG_ConfigureFilter", "FilterAutoConfigurePrompt",
                                          "ECG_ConfigureFilter"}));
  EXPECT_EQ(responder.taskTexts[1], QStringLiteral("Invalid filter settings found."));
  EXPECT_EQ(descriptions(), QStringList{"ok"});

  dialogReturns(QStringLiteral("ECG_ConfigureFilter"), {"a", "INVALID"});
  responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("Cancel")});
  EXPECT_EQ(thread.setUpFilters(ecg, 400.0), QStringLiteral("Analysis cancelled by user."));
}

TEST_F(FilterSetup, AutoConfigurationDesignsTheEnabledKindsFromTheirEdges) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ECG_FilterPromptForSettingsStatus = true;
  def.ECG_FilterStopBandStatus = true; // 49/51 pass, 49.5/50.5 stop
  dialogHandsOver(QStringLiteral("ECG_ConfigureFilter"),
                  {{"LowPass", "INVALID"}, {"HighPass", "b"}, {"StopBand", "c"}});
  responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("AutoConfigure")});
  thread.ecgFilterCanceled = true;
  EXPECT_EQ(thread.setUpFilters(ecg, 400.0), QString());
  ASSERT_EQ(thread.filterDesigns.size(), 3);
  EXPECT_TRUE(thread.filterDesigns[0].shortTypeStr.startsWith("fl40"));
  EXPECT_TRUE(thread.filterDesigns[1].shortTypeStr.startsWith("fh0.5"));
  EXPECT_EQ(thread.filterDesigns[2].shortTypeStr, QStringLiteral("fs49.5-50.5"));
  EXPECT_FALSE(thread.ecgFilterCanceled);
  EXPECT_TRUE(channel.logLines.contains("filters auto-configured successfully. "));

  // An edge above the Nyquist frequency cannot be designed: the first designs stay.
  channel.logLines.clear();
  EXPECT_EQ(thread.setUpFilters(ecg, 90.0),
            QStringLiteral("Auto-configuration of filters failed. Please configure filters "
                           "manually."));
  EXPECT_EQ(thread.filterDesigns.size(), 0); // the low-pass stop edge 50 Hz lies above 45 Hz
  EXPECT_TRUE(channel.logLines.contains("ERROR: Auto-configuration failed. Aborting analysis. "));
}

// Prompted, the study's stored coefficients are not what is tested: the dialog showed the user
// the filter and handed over the choice. Incomplete stored coefficients with a design handed over
// raise no question; complete ones with an invalid design handed over do.
TEST_F(FilterSetup, AfterTheDialogItsDesignsAreTestedNotTheStoredSettings) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ERPERF_FilterPromptForSettingsStatus = true;
  def.ERPERF_FilterLowPassStatus = true;
  def.ERPERF_FilterHighPassStatus = false;
  def.ERPERF_FilterStopBandStatus = false;
  def.ERPERF_FilterPassBandStatus = false;
  def.ERPERF_FilterLowPassNum = QStringLiteral("INVALID");
  dialogHandsOver(QStringLiteral("ERPERF_ConfigureFilter"), {{"LowPass", "from the dialog"}});
  EXPECT_EQ(thread.setUpFilters(erp, 500.0), QString());
  EXPECT_EQ(responder.tasks, QStringList{"ERPERF_ConfigureFilter"});
  EXPECT_EQ(descriptions(), QStringList{"from the dialog"});

  def.ERPERF_FilterLowPassNum = QStringLiteral("1");
  def.ERPERF_FilterLowPassDen = QStringLiteral("1");
  dialogHandsOver(QStringLiteral("ERPERF_ConfigureFilter"), {{"LowPass", "INVALID"}});
  for (const QString& other : {QStringLiteral("Cancel"), QStringLiteral("")}) {
    responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {other});
    EXPECT_EQ(thread.setUpFilters(erp, 500.0), QStringLiteral("Analysis cancelled by user."));
  }
}

// On every engine that asks for its filters, what runs is the dialog's hand-over, whatever the
// study has on: a filter the user unticked is not applied and raises no question; a ticked
// design is taken as it is; a ticked one whose settings design nothing asks, "Manual" shows the
// dialog again and tests its new hand-over, Cancel ends the run, and Auto-Configure designs the
// ticked kinds only.
TEST_F(FilterSetup, ThePromptedRunTakesTheDialogsChoiceNotTheStudys) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  const struct {
    const char* name;
    QVornaAnalysisThread::FilterSetup setup;
    double rate;
    QString ticked;   // the kind the user leaves ticked
    QString autoCode; // how its automatic design's code begins
  } engines[] = {{"ERP/ERF", erp, 500.0, "HighPass", "fh"},
                 {"ECG", ecg, 400.0, "HighPass", "fh"},
                 {"EDA", edaSetup(), 32.0, "LowPass", "fl"}};
  const QString cancelled = QStringLiteral("Analysis cancelled by user.");
  for (const auto& engine : engines) {
    SCOPED_TRACE(engine.name);
    const QString group = engine.setup.group;
    // The study has every kind the engine filters with on, none designed.
    QVornaData::findFieldEntry(group, group + QStringLiteral("_FilterPromptForSettingsStatus"))
        ->setter(&def, true);
    for (const QString& kind : engine.setup.kinds) {
      const QString prefix = group + QStringLiteral("_Filter") + kind;
      QVornaData::findFieldEntry(group, prefix + QStringLiteral("Status"))->setter(&def, true);
      QVornaData::findFieldEntry(group, prefix + QStringLiteral("Num"))->setter(&def, "INVALID");
    }
    const struct {
      const char* what;
      QList<QPair<QString, QString>> handed;
      QStringList replies;
      QString result;
      QStringList tasks;
      QStringList designs; // descriptions; "auto": one automatic design of the ticked kind
    } rows[] = {
        {"all unticked", {}, {}, {}, {engine.setup.dialogTask}, {}},
        {"a design ticked", {{engine.ticked, "ok"}}, {}, {}, {engine.setup.dialogTask}, {"ok"}},
        {"invalid, cancelled",
         {{engine.ticked, "INVALID"}},
         {"Cancel"},
         cancelled,
         {engine.setup.dialogTask, "FilterAutoConfigurePrompt"},
         {}},
        {"invalid, shown again and still invalid",
         {{engine.ticked, "INVALID"}},
         {"Manual", "Cancel"},
         cancelled,
         {engine.setup.dialogTask, "FilterAutoConfigurePrompt", engine.setup.dialogTask,
          "FilterAutoConfigurePrompt"},
         {}},
        {"invalid, auto-configured",
         {{engine.ticked, "INVALID"}},
         {"AutoConfigure"},
         {},
         {engine.setup.dialogTask, "FilterAutoConfigurePrompt"},
         {"auto"}},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.what);
      responder.clear();
      dialogHandsOver(engine.setup.dialogTask, row.handed);
      if (!row.replies.isEmpty())
        responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), row.replies);
      EXPECT_EQ(thread.setUpFilters(engine.setup, engine.rate).toStdString(),
                row.result.toStdString());
      EXPECT_EQ(responder.tasks, row.tasks);
      if (!row.result.isEmpty())
        continue;
      if (row.designs == QStringList{"auto"}) {
        ASSERT_EQ(thread.filterDesigns.size(), 1) << descriptions().join(", ").toStdString();
        EXPECT_TRUE(thread.filterDesigns[0].shortTypeStr.startsWith(engine.autoCode))
            << thread.filterDesigns[0].shortTypeStr.toStdString();
      } else {
        EXPECT_EQ(descriptions(), row.designs);
      }
    }
  }
}

TEST_F(FilterSetup, StoredHighOrderDesignsRunThroughTheirOwnSections) {
  // The orders that failed as b / a: a 24th-order low-pass and a 9th-order high-pass at 512 Hz.
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ERPERF_FilterPromptForSettingsStatus = false;
  def.ERPERF_GeneralSampleRate = 512;
  const PageDesign low = storeButterworth(def, QStringLiteral("LowPass"), 512.0);
  const PageDesign high = storeButterworth(def, QStringLiteral("HighPass"), 512.0);
  EXPECT_EQ(low.order, 24);
  EXPECT_EQ(high.order, 9);
  ASSERT_EQ(thread.setUpFilters(erp, 512.0), QString());
  ASSERT_EQ(thread.filterDesigns.size(), 2);
  EXPECT_EQ(channel.logLines, QStringList{"using predefined filter configuration. "});
  const PageDesign* own[] = {&low, &high};
  const arma::vec x = testSignal(512.0);
  for (int i = 0; i < 2; ++i) {
    const QVornaFilterSet& design = thread.filterDesigns[i];
    ASSERT_FALSE(design.sos.is_empty()) << i;
    EXPECT_TRUE(vornaMath::SectionsStable(design.sos));
    const arma::vec y = design.filtered(x);
    ASSERT_TRUE(y.is_finite()) << i;
    EXPECT_LE(arma::abs(y - vornaMath::FBFilterSections(own[i]->sos, x)).max(), 1e-9) << i;
  }
  // Pass and stop bands where the design puts them: the 10 Hz sine passes both, the 80 Hz one
  // and the offset do not.
  const arma::vec y = thread.filterDesigns[1].filtered(thread.filterDesigns[0].filtered(x));
  const arma::vec middle = y.subvec(8 * 512, 12 * 512);
  const arma::vec t = arma::regspace(8.0 * 512, 12.0 * 512) / 512.0;
  const arma::vec tenHz = 10.0 * arma::sin(2 * M_PI * 10.0 * t);
  EXPECT_LE(arma::abs(middle - tenHz).max(), 0.2);
  EXPECT_GE(gainAt(low.sos, 40.0, 512.0), std::pow(10.0, -3.0 / 20) - 1e-9);
  EXPECT_LE(gainAt(low.sos, 50.0, 512.0), std::pow(10.0, -45.0 / 20) + 1e-9);
  EXPECT_GE(gainAt(high.sos, 1.0, 512.0), std::pow(10.0, -3.0 / 20) - 1e-9);
  EXPECT_LE(gainAt(high.sos, 0.5, 512.0), std::pow(10.0, -45.0 / 20) + 1e-9);
}

TEST_F(FilterSetup, DesignsOfAnotherRateAreMadeAnewWithTheSameEdges) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ERPERF_FilterPromptForSettingsStatus = false;
  // Designed on the configuration page at the study's 250 Hz.
  ASSERT_EQ(def.ERPERF_GeneralSampleRate, 250);
  def.ERPERF_FilterLowPassFPass = 30.0;
  def.ERPERF_FilterLowPassFStop = 40.0;
  storeButterworth(def, QStringLiteral("LowPass"), 250.0);
  storeButterworth(def, QStringLiteral("HighPass"), 250.0);
  for (const double rate : {512.0, 2048.0}) {
    channel.logLines.clear();
    ASSERT_EQ(thread.setUpFilters(erp, rate), QString()) << rate;
    ASSERT_EQ(thread.filterDesigns.size(), 2);
    const QString r = QString::number(rate);
    const QStringList notes = {
        "the stored low-pass filter was designed at 250 Hz; the data are sampled at " + r +
            " Hz: designed anew at " + r + " Hz with the same edges 30/40 Hz as " +
            thread.filterDesigns[0].typeStr + ".",
        "the stored high-pass filter was designed at 250 Hz; the data are sampled at " + r +
            " Hz: designed anew at " + r + " Hz with the same edges 1/0.5 Hz as " +
            thread.filterDesigns[1].typeStr + "."};
    EXPECT_EQ(channel.logLines.mid(1), notes) << channel.logLines.join(u'\n').toStdString();
    for (const QVornaFilterSet& design : thread.filterDesigns)
      EXPECT_TRUE(vornaMath::SectionsStable(design.sos)) << rate;
    const arma::mat& lowSos = thread.filterDesigns[0].sos;
    const arma::mat& highSos = thread.filterDesigns[1].sos;
    // The edges in Hz hold at the data's rate.
    EXPECT_GE(gainAt(lowSos, 30.0, rate), std::pow(10.0, -3.0 / 20) - 1e-9) << rate;
    EXPECT_LE(gainAt(lowSos, 40.0, rate), std::pow(10.0, -45.0 / 20) + 1e-9) << rate;
    EXPECT_GE(gainAt(highSos, 1.0, rate), std::pow(10.0, -3.0 / 20) - 1e-9) << rate;
    EXPECT_LE(gainAt(highSos, 0.5, rate), std::pow(10.0, -45.0 / 20) + 1e-9) << rate;
    EXPECT_TRUE(thread.filterDesigns[0].typeStr.startsWith("30hz ")) << rate;
    EXPECT_EQ(thread.filterDesigns[0].shortTypeStr, QStringLiteral("fl30"));
  }

  // The page's rate changed to the data's since the designs were made: its stored cut-offs
  // still tell the rate they were made at, and they are designed anew as before, not taken as
  // designs of the new rate.
  def.ERPERF_GeneralSampleRate = 512;
  channel.logLines.clear();
  ASSERT_EQ(thread.setUpFilters(erp, 512.0), QString());
  ASSERT_EQ(channel.logLines.size(), 3) << channel.logLines.join(u'\n').toStdString();
  for (const QString& note : channel.logLines.mid(1))
    EXPECT_TRUE(note.contains("was designed at 250 Hz; the data are sampled at 512 Hz"))
        << note.toStdString();
  EXPECT_GE(gainAt(thread.filterDesigns[0].sos, 30.0, 512.0), std::pow(10.0, -3.0 / 20) - 1e-9);
  EXPECT_LE(gainAt(thread.filterDesigns[0].sos, 40.0, 512.0), std::pow(10.0, -45.0 / 20) + 1e-9);
  def.ERPERF_GeneralSampleRate = 250;

  // An edge above the data's Nyquist frequency cannot be designed anew: refused, naming both
  // rates.
  def.ERPERF_FilterHighPassStatus = false;
  def.ERPERF_FilterLowPassFPass = 100.0;
  def.ERPERF_FilterLowPassFStop = 110.0;
  storeButterworth(def, QStringLiteral("LowPass"), 250.0);
  const QString refused = thread.setUpFilters(erp, 200.0);
  EXPECT_TRUE(refused.contains("designed at 250 Hz")) << refused.toStdString();
  EXPECT_TRUE(refused.contains("sampled at 200 Hz")) << refused.toStdString();
  EXPECT_TRUE(refused.contains("Nyquist frequency 100 Hz")) << refused.toStdString();
}

// One setting, one filter: the study page's shown order, the filter design dialog (the
// interactive prompt and the page's configure button), Auto-Configure and the batch design the
// same order at the rate the analysis filters at; an automatic one is the least that meets the
// edges (scipy's buttord), a fixed one stays.
TEST_F(FilterSetup, EveryRoadDesignsTheOrderOfTheSettingAtTheRateItFilters) {
  vornaTest::application();
  const struct {
    const char* group;
    const char* kind;
    double rate;
    std::vector<double> pass, stop;
    double rPass, rStop;
    int order;
  } cases[] = {
#include "filterroads_reference.inc"
  };
  QVornaDialogs::QVornaFiltConfigDialog dialog;
  for (const auto& c : cases) {
    for (const bool automatic : {true, false}) {
      const QString group = QLatin1String(c.group), kind = QLatin1String(c.kind);
      SCOPED_TRACE((group + QLatin1Char(' ') + kind + QLatin1Char(' ') + QString::number(c.rate) +
                    (automatic ? QStringLiteral(" automatic") : QStringLiteral(" fixed")))
                       .toStdString());
      const bool band = c.pass.size() == 2;
      const int wanted = automatic ? c.order : 6;
      QVornaData::QVornaDef def;
      const auto set = [&](const char* suffix, const QVariant& value) {
        const QString key = group + QStringLiteral("_Filter") + kind + QLatin1String(suffix);
        const QVornaData::QVornaDefFieldEntry* entry = QVornaData::findFieldEntry(group, key);
        ASSERT_NE(entry, nullptr) << key.toStdString();
        entry->setter(&def, value);
      };
      for (const char* other : {"LowPass", "HighPass", "StopBand", "PassBand", "LowPass2"})
        if (QVornaData::findFieldEntry(group, group + QStringLiteral("_Filter") +
                                                  QLatin1String(other) + QStringLiteral("Status")))
          QVornaData::findFieldEntry(group, group + QStringLiteral("_Filter") +
                                                QLatin1String(other) + QStringLiteral("Status"))
              ->setter(&def, false);
      set("Status", true);
      set("Type", QStringLiteral("butterworth (IIR)"));
      set("AutoOrderStatus", automatic);
      set("Order", 6);
      set("RPass", c.rPass);
      set("RStop", c.rStop);
      set("Num", QStringLiteral("INVALID"));
      set("Den", QStringLiteral("INVALID"));
      if (band) {
        set("F1Pass", c.pass[0]);
        set("F2Pass", c.pass[1]);
        set("F1Stop", c.stop[0]);
        set("F2Stop", c.stop[1]);
      } else {
        set("FPass", c.pass[0]);
        set("FStop", c.stop[0]);
      }
      // The page designs at the rate the analysis filters at (ERP/ERF: the data's, which the
      // page asks for; the others resample to it).
      QVornaDialogs::groupDesignRateEntry(group)->setter(&def, c.rate);
      const QVornaDialogs::StoredFilter stored = QVornaDialogs::readStoredFilter(def, group, kind);

      // The study page's order label with nothing designed yet.
      EXPECT_EQ(QVornaDialogs::configurationOrder(stored, stored.sampleRate), wanted) << "page";

      // The design dialog, preset as the pages and the prompts preset it.
      Vector_d freq;
      if (!band)
        freq = {c.pass[0], c.stop[0]};
      else if (kind == QLatin1String("StopBand"))
        freq = {c.pass[0], c.stop[0], c.stop[1], c.pass[1]};
      else
        freq = {c.stop[0], c.pass[0], c.pass[1], c.stop[1]};
      dialog.prepareRun(kind == QLatin1String("LowPass2") ? QStringLiteral("LowPass") : kind,
                        c.rate, freq, {c.rPass, c.rStop}, 6, automatic,
                        QStringLiteral("butterworth (IIR)"));
      dialog.updateAxes();
      EXPECT_EQ(dialog.ui.OrderSpin->value(), wanted) << "dialog";
      ASSERT_TRUE(dialog.ui.okButton->isEnabled());

      // The batch: a filter ticked without coefficients, designed from its settings.
      const QVornaDialogs::AppliedFilter batch =
          QVornaDialogs::undesignedFilter(stored, group, kind, c.rate);
      ASSERT_TRUE(batch.error.isEmpty()) << batch.error.toStdString();
      EXPECT_EQ(batch.order, wanted) << "batch";
      EXPECT_EQ(vornaMath::SectionsOrder(batch.design.sos), vornaMath::SectionsOrder(dialog.sosMat))
          << "batch and dialog";
      EXPECT_TRUE(batch.design.typeStr.contains(
          QStringLiteral("hz %1%2 order ").arg(wanted).arg(ordinalSuffix(wanted))))
          << batch.design.typeStr.toStdString();

      // Auto-Configure, after the prompt's dialog handed over nothing designed (the startle
      // analysis has no prompt).
      if (group == QLatin1String("STARTLE"))
        continue;
      thread.studyDefinition = def;
      QVornaAnalysisThread::FilterSetup setup = group == QLatin1String("EDA") ? edaSetup() : ecg;
      setup.group = group;
      if (group == QLatin1String("ERPERF"))
        setup.dialogTask = erp.dialogTask;
      const auto promptKey = group + QStringLiteral("_FilterPromptForSettingsStatus");
      QVornaData::findFieldEntry(group, promptKey)->setter(&thread.studyDefinition, true);
      dialogHandsOver(setup.dialogTask, {{kind, "INVALID"}});
      responder.reply(QStringLiteral("FilterAutoConfigurePrompt"),
                      {QStringLiteral("AutoConfigure")});
      ASSERT_EQ(thread.setUpFilters(setup, c.rate), QString());
      ASSERT_EQ(thread.filterDesigns.size(), 1);
      EXPECT_EQ(vornaMath::SectionsOrder(thread.filterDesigns[0].sos),
                vornaMath::SectionsOrder(batch.design.sos))
          << "Auto-Configure " << thread.filterDesigns[0].typeStr.toStdString();
    }
  }
}

// A fixed order short of what its settings ask is applied as the study keeps it, and every run
// that applies a study's design says so once in its log, in the design dialog's words; a design
// that meets its settings adds no note. Over the runs: a page's stored design, a page's filters
// auto-configured after the prompt, the startle conditioning and the calculator's filter step,
// each with a stored design and one never designed where the run takes that.
TEST_F(FilterSetup, EveryRunLogsOnceWhatAShortFixedOrderDesignMisses) {
  enum Run { Predefined, AutoConfigured, Startle, Calculator };
  QVornaAnalysisThread::FilterSetup eda = edaSetup();
  const struct {
    const char* what;
    Run run;
    QVornaAnalysisThread::FilterSetup* setup; // the page's, or null
    const char* group;
    const char* kind;
    double rate;
    bool stored; // coefficients stored, or never designed
  } runs[] = {
      {"ERP/ERF, stored", Predefined, &erp, "ERPERF", "LowPass", 500.0, true},
      {"ERP/ERF, auto-configured", AutoConfigured, &erp, "ERPERF", "LowPass", 500.0, false},
      {"ECG, auto-configured", AutoConfigured, &ecg, "ECG", "LowPass", 500.0, false},
      {"EDA, auto-configured", AutoConfigured, &eda, "EDA", "LowPass", 500.0, false},
      {"startle, stored", Startle, nullptr, "STARTLE", "LowPass2", 2000.0, true},
      {"startle, never designed", Startle, nullptr, "STARTLE", "LowPass2", 2000.0, false},
      {"calculator, stored", Calculator, nullptr, "CALCULATE", "LowPass", 500.0, true},
      {"calculator, never designed", Calculator, nullptr, "CALCULATE", "LowPass", 500.0, false},
  };
  const QString missing = QStringLiteral(": the design misses what was asked: ");
  // The design of the 40 Hz low-pass; the startle run's other filters have notes of their own.
  const QRegularExpression note(QStringLiteral(
      "^40hz .+ lowpass: the design misses what was asked: stop edge 50 Hz is at -[0-9]+\\.[0-9] "
      "dB, [0-9]+\\.[0-9] dB short of the 45\\.0 dB asked\\.$"));
  for (const auto& c : runs)
    for (const bool fixedOrder : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (fixedOrder ? ", fixed order 2" : ", automatic order"));
      const QString group = QLatin1String(c.group), kind = QLatin1String(c.kind);
      QVornaData::QVornaDef& def = thread.studyDefinition;
      def = QVornaData::QVornaDef();
      const auto set = [&](const char* suffix, const QVariant& value) {
        vornaTest::setFilterSetting(def, group, kind, suffix, value);
      };
      if (c.run == Startle) {
        // The other three as the fixture stores them.
        vornaTest::startle::storeFilters(def);
        def.STARTLE_MarkerTag = QStringLiteral("startle");
      }
      if (c.setup) {
        vornaTest::setFilterSetting(def, group, QString(), "PromptForSettingsStatus",
                                    c.run == AutoConfigured);
        for (const QString& other : c.setup->kinds)
          vornaTest::setFilterSetting(def, group, other, "Status", other == kind);
      }
      set("Type", QStringLiteral("butterworth (IIR)"));
      set("AutoOrderStatus", !fixedOrder);
      set("Order", 2);
      set("FPass", 40.0);
      set("FStop", 50.0);
      set("RPass", 3.0);
      set("RStop", 45.0);
      set("Num", QStringLiteral("INVALID"));
      set("Den", QStringLiteral("INVALID"));
      if (c.stored) {
        ASSERT_TRUE(vornaTest::storePageDesign(def, group, kind, c.rate).error.isEmpty());
      }

      channel.logLines.clear();
      responder.clear();
      QStringList log;
      if (c.run == Startle) {
        putStartleEmg(c.rate);
        bool stopped = false;
        ASSERT_EQ(thread.conditionStartleEmg(&stopped), QString());
        doc.clearDataSets();
        log = channel.logLines;
      } else if (c.run == Calculator) {
        // Two averages of the rate: one note for the run, not one for each.
        vornaTest::CalculatorRun run;
        run.settings() = def;
        run.thread.setCalculation(run.job);
        const arma::vec x = testSignal(c.rate);
        *run.thread.fileMatrices = {arma::mat(x.t()), arma::mat(x.t())};
        run.thread.fileRates = {c.rate, c.rate};
        ASSERT_NO_THROW(run.thread.lowPassFilterDataSets());
        log = run.logLines;
      } else {
        if (c.run == AutoConfigured) {
          dialogHandsOver(c.setup->dialogTask, {{kind, "INVALID"}});
          responder.reply(QStringLiteral("FilterAutoConfigurePrompt"),
                          {QStringLiteral("AutoConfigure")});
        }
        ASSERT_EQ(thread.setUpFilters(*c.setup, c.rate), QString());
        ASSERT_EQ(thread.filterDesigns.size(), 1);
        log = channel.logLines;
      }
      const QStringList notes = log.filter(
          QRegularExpression(QStringLiteral("^40hz .*") + QRegularExpression::escape(missing)));
      const std::string all = log.join(u'\n').toStdString();
      if (!fixedOrder) {
        EXPECT_TRUE(notes.isEmpty()) << all;
        continue;
      }
      EXPECT_EQ(notes.size(), 1) << all;
      for (const QString& line : notes)
        EXPECT_TRUE(note.match(line).hasMatch()) << line.toStdString();
    }
}

} // namespace

// The ECG and ERP/ERF filter dialog and the EDA low-pass dialog: the summaries and codes of an
// accepted design, what OK and the ways of cancelling hand to the analysis thread, the first
// check of a group, the study definition's filters, and that a design never reaches a run of
// another analysis type or sample rate. Also the filter record they hand over.
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/qvornafiltdialog.h"
#include "dialogs/qvornalowpassfiltdialog.h"
#include "document/qvornadoc.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/iir/butterworth.h"
#include "dsp/iir/zpkdesign.h"
#include "openrecording.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "study/qvornadeffieldtable.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSettings>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

using QVornaDialogs::QVornaFiltConfigDialog;
using QVornaDialogs::QVornaFiltDialog;
using QVornaDialogs::QVornaLowPassFiltDialog;

// Answers the next design dialog: waits for its first design, lets `script` set controls and
// presses OK (or Cancel).
class DesignAnswer {
public:
  // The arguments are copied into the lambda because it runs later, inside the modal loop that the
  // tested dialog opens. Create the object before ticking a group: the tick opens the design
  // dialog and does not return until something has closed it.
  DesignAnswer(std::function<void(QVornaFiltConfigDialog&)> script, bool ok = true)
      : answerer(QStringLiteral("QVornaFilterConfig"), [script, ok](QWidget& modal) {
          // The cast is not checked at run time, so it relies on the object name given above
          // belonging to a QVornaFiltConfigDialog.
          auto& d = static_cast<QVornaFiltConfigDialog&>(modal);
          // The first design comes 200 ms after the dialog shows (it may fail until the
          // script sets the controls).
          static_cast<void>(QTest::qWaitFor([&d] { return d.ui.okButton->isEnabled(); }, 30000));
          // A null script leaves the controls as they opened. Calling an empty std::function would
          // throw, hence the test.
          if (script)
            script(d);
          // If the script leaves the design invalid, OK is disabled and a click on it would leave
          // the modal loop running. Cancel is pressed instead and the expectation below reports
          // the failure. With ok false, accept is false as well and the expectation holds.
          const bool accept = ok && d.ui.okButton->isEnabled();
          EXPECT_EQ(accept, ok);
          QTest::mouseClick(accept ? d.ui.okButton : d.ui.cancelButton, Qt::LeftButton);
        }) {}
  // A count of 1 shows that the tick opened the design dialog exactly once and that it was
  // answered.
  int answered() const { return answerer.answered; }

private:
  // Must outlive the tick it answers, so tests keep the DesignAnswer in a local variable in the
  // same scope.
  vornaTest::ModalAnswerer answerer;
};

// Picks a Butterworth of a fixed order. The automatic order is switched off before the value is
// set, since with it on the box carries the computed order.
void manualButterworth(QVornaFiltConfigDialog& d, int order) {
  d.ui.filterTypeCombo->setCurrentText(QStringLiteral("butterworth (IIR)"));
  d.ui.autoOrderCheck->setChecked(false);
  d.ui.OrderSpin->setValue(order);
}

// Holds a document, an analysis thread and the two dialogs linked to them. No test body starts the
// thread: its filterDesigns list and its cancelled flags are read directly as the result of
// closing a dialog.
class FilterDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    // A QWidget may be constructed only once the application object exists, so the dialogs are
    // created further down in SetUp and held by pointer instead of being plain members.
    vornaTest::application();
    // 500 Hz puts the Nyquist frequency at 250 Hz, which the default edges and the refused 300 Hz
    // stop edge of a later test rely on.
    setRate(500.0);
    // No study filter switched on unless a test says so.
    QVornaData::QVornaDef& def = doc.studyDefinition;
    // A filter the study has on is already ticked when the dialog opens. Ticking it again would
    // change nothing, emit no signal and open no design, so the tests that tick a group need it
    // off.
    def.ECG_FilterLowPassStatus = def.ECG_FilterHighPassStatus = def.ECG_FilterStopBandStatus =
        false;
    def.ERPERF_FilterLowPassStatus = def.ERPERF_FilterHighPassStatus =
        def.ERPERF_FilterStopBandStatus = false;
    dialog = std::make_unique<QVornaFiltDialog>();
    // The links are plain pointers and must be set before configureAndExec, which takes the study
    // and the data from doc and leaves the designs in thread.
    dialog->links.doc = &doc;
    dialog->links.analysisThread = &thread;
    eda = std::make_unique<QVornaLowPassFiltDialog>();
    eda->links.doc = &doc;
    eda->links.analysisThread = &thread;
  }
  // Replaces the loaded data by a recording at the given rate. The study definition is not touched
  // here, so a test can change the rate between two runs of the same study.
  void setRate(double rate) {
    {
      // The inner braces release the mutex before the recording is opened, so that the opening can
      // take it itself without a deadlock.
      QMutexLocker lock(&doc.documentMutex);
      // qDeleteAll frees the data sets but leaves their pointers in the list, so the clear has to
      // follow under the same lock.
      qDeleteAll(doc.dataSets);
      doc.dataSets.clear();
    }
    vornaTest::openRecordingAt(doc, rate);
  }
  // One task: configureAndExec while `script` answers the dialog.
  void runTask(int type, const std::function<void(QVornaFiltDialog&)>& script) {
    // The answerer is set up first because configureAndExec blocks until the dialog closes. The
    // script therefore has to end the dialog itself, by a button, a key, accept, reject or close.
    vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFiltDialog"),
                                    [&](QWidget&) { script(*dialog); });
    dialog->configureAndExec(type);
    EXPECT_EQ(answer.answered, 1);
  }
  // Codes in the order the designs were handed over, so that one comparison checks both the choice
  // and the sequence.
  QStringList handedCodes() const {
    QStringList codes;
    for (const QVornaFilterSet& s : thread.filterDesigns)
      codes << s.shortTypeStr;
    return codes;
  }

  // Members are destroyed in reverse order, so the two dialogs go before the thread and the
  // document their links point to. Keep the dialogs declared last.
  QVornaMainWindow::QVornaDoc doc;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  std::unique_ptr<QVornaFiltDialog> dialog;
  std::unique_ptr<QVornaLowPassFiltDialog> eda;
};

TEST_F(FilterDialogs, AnAcceptedDesignIsSummarisedAndCoded) {
  runTask(QVorna::ERPERF, [&](QVornaFiltDialog& d) {
    DesignAnswer design([](QVornaFiltConfigDialog& c) { manualButterworth(c, 4); });
    d.ui.lowPassGroup->setChecked(true); // the first check opens the design
    EXPECT_EQ(design.answered(), 1);
    DesignAnswer notch([](QVornaFiltConfigDialog& c) {
      manualButterworth(c, 2);
      // In a band stop the stop edges lie between the pass edges: 49 < 49.5 < 50.5 < 51.
      c.ui.FStopSpin->setValue(49.5);
      c.ui.FStopSpin2->setValue(50.5);
      c.ui.FPassSpin->setValue(49);
      c.ui.FPassSpin2->setValue(51);
    });
    d.ui.tabWidget_2->setCurrentIndex(1);
    d.ui.stopbandGroup->setChecked(true);
    QTest::mouseClick(d.ui.buttonOk, Qt::LeftButton);
  });
  EXPECT_EQ(dialog->lowPass.TypeStr, QStringLiteral("40hz 4th order butterworth (IIR) lowpass"));
  EXPECT_EQ(dialog->ui.lowPassFPass->text(), QStringLiteral("FPass: 40"));
  EXPECT_EQ(dialog->ui.lowPassOrder->text(), QStringLiteral("Order: 4"));
  EXPECT_EQ(dialog->stopBand.TypeStr,
            QStringLiteral("49-51hz 2nd order butterworth (IIR) stopband"));
  EXPECT_EQ(dialog->ui.stopBandFPass->text(), QStringLiteral("FPass: 49  51"));
  EXPECT_EQ(dialog->ui.stopBandFStop->text(), QStringLiteral("FStop: 49.5  50.5"));
  EXPECT_FALSE(dialog->ui.stopBandFPass->isEnabled());
  EXPECT_FALSE(dialog->ui.lowPassResponseGraph->pixmap().isNull());
  // Low pass first, then the band stop.
  EXPECT_FALSE(thread.erpFilterCanceled);
  // The codes are built from the pass edges: 40 gives fl40, and 49 with 51 gives fsb49t51. The
  // stop edges do not appear in them.
  EXPECT_EQ(handedCodes(), (QStringList{"fl40", "fsb49t51"}));
  ASSERT_EQ(thread.filterDesigns.size(), 2);
  // A low pass of order n has n + 1 coefficients, here 4 + 1.
  EXPECT_EQ(thread.filterDesigns[0].b.n_elem, 5u);
  // A band stop doubles the order of its prototype: 2nd order gives a polynomial of degree 4,
  // hence 5 coefficients as well.
  EXPECT_EQ(thread.filterDesigns[1].a.n_elem, 5u);
}

// The summaries beside the designs show what their configure buttons open with, in the locale of
// the number boxes: the band pass, which keeps its own settings, shows them as well.
TEST_F(FilterDialogs, EverySummaryShowsItsValuesInTheBoxesLocale) {
  QVornaData::QVornaDef& def = doc.studyDefinition;
  def.ERPERF_FilterStopBandF1Pass = 49;
  def.ERPERF_FilterStopBandF1Stop = 49.5;
  def.ERPERF_FilterStopBandF2Stop = 50.5;
  def.ERPERF_FilterStopBandF2Pass = 51;
  // A default-constructed QLocale is a copy of the current default. It is put back at the end
  // because other tests in this process compare texts with a decimal point.
  const QLocale previous;
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    // Set before the dialog is opened, since the summaries are read while it is open and must
    // follow the default in force by then.
    QLocale::setDefault(locale);
    const bool german = locale.language() == QLocale::German;
    runTask(QVorna::ERPERF, [&](QVornaFiltDialog& d) {
      // One row per label with its text in the C and the German locale. The rows differ only where
      // a number has a fraction, as in 49.5 and 49,5.
      const struct {
        QLabel* label;
        const char* c;
        const char* de;
      } cases[] = {
          {d.ui.stopBandFPass, "FPass: 49  51", "FPass: 49  51"},
          {d.ui.stopBandFStop, "FStop: 49.5  50.5", "FStop: 49,5  50,5"},
          {d.ui.passBandType, "Type: hamming (FIR)", "Type: hamming (FIR)"},
          {d.ui.passBandOrder, "Order: 250", "Order: 250"},
          {d.ui.passBandFPass, "FPass: 0.1  45", "FPass: 0,1  45"},
          {d.ui.passBandFStop, "FStop: 0.05  47", "FStop: 0,05  47"},
      };
      for (const auto& c : cases)
        EXPECT_EQ(c.label->text().toStdString(), german ? c.de : c.c);
      QTest::mouseClick(d.ui.buttonCancel, Qt::LeftButton);
    });
  }
  QLocale::setDefault(previous);
}

// A fixed order short of the attenuation asked is the user's choice: the design goes to the run
// with what it misses, for the run's log, in the words the design dialog used.
TEST_F(FilterDialogs, AShortFixedOrderDesignCarriesWhatItMissesToTheRun) {
  runTask(QVorna::ERPERF, [&](QVornaFiltDialog& d) {
    DesignAnswer design([](QVornaFiltConfigDialog& c) {
      // Order 2 cannot come near 45 dB: an analogue Butterworth with its corner at 40 Hz gives 10
      // log10(1 + 1.25^4), about 5.4 dB, at 50 Hz.
      manualButterworth(c, 2);
      // The status text is read next without going back to the event loop, so the new design and
      // its message must be complete when the value changes return.
      c.ui.RStopSpin->setValue(45);
      EXPECT_TRUE(
          c.ui.FilterStatusLabel->text().contains(QStringLiteral("dB short of the 45.0 dB asked")))
          << c.ui.FilterStatusLabel->text().toStdString();
    });
    d.ui.lowPassGroup->setChecked(true);
    ASSERT_EQ(design.answered(), 1);
    QTest::mouseClick(d.ui.buttonOk, Qt::LeftButton);
  });
  ASSERT_EQ(thread.filterDesigns.size(), 1);
  const QString note = thread.filterDesigns[0].note;
  // The expected start stops at the minus sign: the level at the stop edge is a negative number of
  // dB, and its exact value is left open.
  EXPECT_TRUE(note.startsWith(QStringLiteral(
      "40hz 2nd order butterworth (IIR) lowpass: the design misses what was asked: stop edge 50 Hz "
      "is at -")))
      << note.toStdString();
  EXPECT_TRUE(note.endsWith(QStringLiteral("dB short of the 45.0 dB asked.")))
      << note.toStdString();
}

// Drives the dialog without showing it. Ticking the groups and calling accept is enough once the
// rate and the analysis type are set.
TEST_F(FilterDialogs, TheBandPassHasItsOwnCodeAndIsHandedOverLast) {
  DesignAnswer low([](QVornaFiltConfigDialog& c) { manualButterworth(c, 3); });
  // Set by hand because configureAndExec is not called here. The designs are made for this rate,
  // which matches the 500 Hz recording of SetUp.
  dialog->sampleRate = 500;
  dialog->analysisType = QVorna::ERPERF;
  dialog->ui.lowPassGroup->setChecked(true);
  // Changes nothing and only checks the settings the band pass opens with, so the design accepted
  // is the default one.
  DesignAnswer band([](QVornaFiltConfigDialog& c) {
    EXPECT_EQ(c.ui.filterTypeCombo->currentText(), QStringLiteral("hamming (FIR)"));
    EXPECT_EQ(c.ui.OrderSpin->value(), 250);
    EXPECT_DOUBLE_EQ(c.ui.FStopSpin->value(), 0.05);
    EXPECT_DOUBLE_EQ(c.ui.FPassSpin2->value(), 45);
    EXPECT_DOUBLE_EQ(c.ui.RStopSpin->value(), 25);
  });
  dialog->ui.passBandGroup->setChecked(true);
  EXPECT_EQ(band.answered(), 1);
  EXPECT_EQ(dialog->passBand.ShortTypeStr, QStringLiteral("fpb0.1t45"));
  EXPECT_TRUE(dialog->passBand.TypeStr.endsWith(QStringLiteral(" PassBand")));
  dialog->accept();
  // The band pass was designed second and is also expected second; the low pass comes first.
  EXPECT_EQ(handedCodes(), (QStringList{"fl40", "fpb0.1t45"}));
  // An FIR filter of order 250 has 251 numerator coefficients.
  EXPECT_EQ(thread.filterDesigns[1].b.n_elem, 251u);
}

TEST_F(FilterDialogs, OkWithoutDesignsHandsOverAnEmptyListAndEveryCancelACancelledOne) {
  // Left-over values opposite to the expected ones, so that the test passes only if OK really
  // replaces the list and clears the flag.
  thread.filterDesigns = {QVornaFilterSet({1}, {1}, "old", "old")};
  thread.ecgFilterCanceled = true;
  runTask(QVorna::ECG, [](QVornaFiltDialog& d) {
    // Checked but never designed: left out without a message.
    d.configDialog->highPassConfigured = false;
    // With its signals blocked the group can be ticked without opening the design dialog, which
    // nothing here would answer.
    d.ui.highPassGroup->blockSignals(true);
    d.ui.highPassGroup->setChecked(true);
    d.ui.highPassGroup->blockSignals(false);
    QTest::mouseClick(d.ui.buttonOk, Qt::LeftButton);
  });
  EXPECT_TRUE(thread.filterDesigns.isEmpty());
  // An empty list has two meanings, told apart by this flag: false means run without filters, true
  // means the user cancelled.
  EXPECT_FALSE(thread.ecgFilterCanceled);

  // The Cancel button, the Escape key and closing the window reach the dialog by different routes,
  // and each has to give the same result.
  const std::function<void(QVornaFiltDialog&)> endings[] = {
      [](QVornaFiltDialog& d) { QTest::mouseClick(d.ui.buttonCancel, Qt::LeftButton); },
      [](QVornaFiltDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](QVornaFiltDialog& d) { d.close(); }};
  for (const auto& end : endings) {
    // Reset in each pass, otherwise the result of the previous ending would satisfy the checks for
    // the next one.
    thread.filterDesigns = {QVornaFilterSet({1}, {1}, "old", "old")};
    thread.ecgFilterCanceled = false;
    runTask(QVorna::ECG, end);
    EXPECT_TRUE(thread.filterDesigns.isEmpty());
    EXPECT_TRUE(thread.ecgFilterCanceled);
  }
}

TEST_F(FilterDialogs, CancellingTheFirstDesignUnchecksTheGroup) {
  dialog->sampleRate = 500;
  dialog->analysisType = QVorna::ERPERF;
  // No script and Cancel: the design dialog is closed with whatever it opened with.
  DesignAnswer cancel(nullptr, false);
  dialog->ui.highPassGroup->setChecked(true);
  EXPECT_EQ(cancel.answered(), 1);
  // The tick must not stay behind, as it would show a filter as on for which there is no design.
  EXPECT_FALSE(dialog->ui.highPassGroup->isChecked());
  EXPECT_FALSE(dialog->configDialog->highPassConfigured);
}

TEST_F(FilterDialogs, AnEnabledStudyFilterIsLoadedWithoutOpeningTheDesign) {
  QVornaData::QVornaDef& def = doc.studyDefinition;
  def.ERPERF_FilterHighPassStatus = true;
  def.ERPERF_FilterHighPassNum = "0.9 -0.9";
  // The trailing zero is deliberate input: the coefficients have to arrive as stored, with all
  // three elements.
  def.ERPERF_FilterHighPassDen = "1 -0.8 0";
  def.ERPERF_FilterHighPassTypeStr = "0.5hz 1st order butterworth (IIR) highpass";
  def.ERPERF_FilterHighPassShortTypeStr = "fh0.5";
  def.ERPERF_FilterHighPassFPass = 0.5;
  // With no stored picture the graph shows a text instead, which is checked below.
  def.ERPERF_FilterHighPassPixmap = "";
  // No DesignAnswer is waiting here, so the tick that comes from the study must not open the
  // design dialog.
  runTask(QVorna::ERPERF, [](QVornaFiltDialog& d) {
    EXPECT_TRUE(d.ui.highPassGroup->isChecked());
    EXPECT_EQ(d.ui.highPassResponseGraph->text(), QStringLiteral("stored design"));
    EXPECT_EQ(d.ui.highPassFPass->text(), QStringLiteral("FPass: 0.5"));
    QTest::mouseClick(d.ui.buttonOk, Qt::LeftButton);
  });
  ASSERT_EQ(thread.filterDesigns.size(), 1);
  EXPECT_EQ(thread.filterDesigns[0].shortTypeStr, QStringLiteral("fh0.5"));
  // approx_equal is false for vectors of different length, so this also fails if the trailing zero
  // gets trimmed.
  EXPECT_TRUE(
      arma::approx_equal(thread.filterDesigns[0].a, arma::vec{1, -0.8, 0}, "absdiff", 1e-15));
}

// A new study's ECG filters are on with nothing designed yet: OK on what the summaries show
// hands over the designs those settings give at the data's rate, not "INVALID" ones that make
// the run ask for auto-configuration. Settings that design nothing at the rate are still handed
// over as invalid, so that the run asks.
TEST_F(FilterDialogs, OkOnTheStudyDefaultsHandsOverTheDesignsTheSummariesShow) {
  // A fresh definition supplies the default states that SetUp switched off in the document.
  const QVornaData::QVornaDef defaults;
  QVornaData::QVornaDef& def = doc.studyDefinition;
  def.ECG_FilterLowPassStatus = defaults.ECG_FilterLowPassStatus;
  def.ECG_FilterHighPassStatus = defaults.ECG_FilterHighPassStatus;
  def.ECG_FilterStopBandStatus = true;
  // Checks the premise first: without filters that are on and still marked INVALID the rest would
  // test nothing.
  ASSERT_TRUE(def.ECG_FilterLowPassStatus && def.ECG_FilterHighPassStatus);
  ASSERT_EQ(def.ECG_FilterLowPassNum, QStringLiteral("INVALID"));
  QStringList orders;
  runTask(QVorna::ECG, [&](QVornaFiltDialog& d) {
    for (const QGroupBox* group : {d.ui.lowPassGroup, d.ui.highPassGroup, d.ui.stopbandGroup})
      EXPECT_TRUE(group->isChecked()) << group->objectName().toStdString();
    EXPECT_EQ(d.ui.lowPassFPass->text(), QStringLiteral("FPass: 40"));
    EXPECT_EQ(d.ui.stopBandFPass->text(), QStringLiteral("FPass: 49  51"));
    // Read before OK and compared later with the designs handed over, so that what the user saw
    // and what the run gets are held to the same order.
    orders = {d.ui.lowPassOrder->text(), d.ui.highPassOrder->text(), d.ui.stopBandOrder->text()};
    QTest::mouseClick(d.ui.buttonOk, Qt::LeftButton);
  });
  ASSERT_EQ(handedCodes().join(QLatin1Char(' ')).toStdString(), "fl40 fh0.5 fsb49t51");
  EXPECT_FALSE(thread.ecgFilterCanceled);
  const struct {
    double pass, stop, rStop;
  } edges[] = {{40, 50, 45}, {0.5, 0.1, 25}, {49, 49.5, 37}};
  for (int i = 0; i < 3; ++i) {
    const QVornaFilterSet& design = thread.filterDesigns[i];
    SCOPED_TRACE(design.typeStr.toStdString());
    ASSERT_FALSE(design.sos.is_empty());
    EXPECT_TRUE(vornaMath::SectionsStable(design.sos));
    // The order the summary showed, and the edges it showed (the pass ripple asked, 3 dB).
    const int order = int(design.a.n_elem) - 1;
    EXPECT_EQ(orders[i], QStringLiteral("Order: %1").arg(i == 2 ? order / 2 : order));
    const auto gain = [&](double f) {
      return std::abs(vornaMath::SectionsFrequencyResponse(design.sos, -1, 500.0, arma::vec{f})(0));
    };
    if (i < 2) {
      // 3 dB down is a gain of 10^(-3/20), about 0.708. The 1e-9 leaves room for rounding when the
      // design meets the edge exactly.
      EXPECT_GE(gain(edges[i].pass), std::pow(10.0, -3.0 / 20) - 1e-9);
      // The 45 dB asked of the low pass allows a gain of about 0.0056 at 50 Hz, the 25 dB of the
      // high pass about 0.056 at 0.1 Hz.
      EXPECT_LE(gain(edges[i].stop), std::pow(10.0, -edges[i].rStop / 20) + 1e-9);
    } else {
      // The band stop is checked well outside the notch and at its centre, where 0.01 means at
      // least 40 dB down.
      EXPECT_GE(gain(40.0), std::pow(10.0, -3.0 / 20) - 1e-9);
      EXPECT_LE(gain(50.0), 0.01);
    }
  }

  // At 90 Hz the low pass's stop edge lies beyond the Nyquist frequency.
  setRate(90);
  runTask(QVorna::ECG, [](QVornaFiltDialog& d) {
    EXPECT_TRUE(d.ui.lowPassGroup->isChecked());
    EXPECT_TRUE(d.ui.lowPassResponseGraph->toolTip().contains("Nyquist"))
        << d.ui.lowPassResponseGraph->toolTip().toStdString();
    QTest::mouseClick(d.ui.buttonOk, Qt::LeftButton);
  });
  ASSERT_FALSE(thread.filterDesigns.isEmpty());
  EXPECT_EQ(thread.filterDesigns[0].typeStr, QStringLiteral("INVALID"));
}

TEST_F(FilterDialogs, AStoredDesignRunsThroughItsSectionsAtItsRateAndIsMadeAnewAtAnother) {
  // A 9th-order high-pass as the study's page designs it at its 250 Hz.
  QVornaData::QVornaDef& def = doc.studyDefinition;
  arma::vec wn;
  // The edges are given as fractions of the 125 Hz Nyquist frequency: 0.008 for 1 Hz and 0.004 for
  // 0.5 Hz. With 1.5 dB and 45 dB an octave apart the formula gives about 8.1, rounded up to 9.
  const int order =
      vornaMath::ButterOrder(&wn, arma::vec{1.0 / 125}, arma::vec{0.5 / 125}, 1.5, 45);
  arma::vec a;
  const arma::vec b = vornaMath::Butterworth(&a, order, wn, 3);
  arma::cx_vec p;
  double k = 0.0;
  // The same filter as zeros, poles and gain. The sections are built from these, not from the
  // expanded polynomials, whose rounding errors are severe for a 9th order with poles so close to
  // 1.
  const arma::cx_vec z = vornaMath::ButterworthZeroPole(&p, &k, order, wn, 3);
  const arma::mat sos = vornaMath::ZeroPoleGainToSections(z, p, k);
  def.ERPERF_FilterHighPassStatus = true;
  def.ERPERF_FilterHighPassAutoOrderStatus = true;
  def.ERPERF_FilterHighPassOrder = order;
  // The study gets the order, Wn and the polynomials as text, but no sections, so the dialog has
  // to work the sections out.
  def.ERPERF_FilterHighPassWn = vectorToString(wn);
  def.ERPERF_FilterHighPassNum = vectorToString(b);
  def.ERPERF_FilterHighPassDen = vectorToString(a);
  def.ERPERF_FilterHighPassTypeStr = "1hz highpass";
  def.ERPERF_FilterHighPassShortTypeStr = "fh1";
  def.ERPERF_FilterHighPassPixmap = "";

  setRate(250);
  runTask(QVorna::ERPERF, [](QVornaFiltDialog& d) { d.accept(); });
  ASSERT_EQ(thread.filterDesigns.size(), 1);
  // A tolerance of 0 asks for identical numbers. Sections derived from the rounded polynomials
  // would not pass.
  EXPECT_TRUE(arma::approx_equal(thread.filterDesigns[0].sos, sos, "absdiff", 0.0));
  EXPECT_TRUE(thread.filterDesigns[0].note.isEmpty());

  // Used unchanged at 512 Hz, a design for 250 Hz would have its edges scaled by 512 / 250, about
  // 2.05, and the 1 Hz pass edge would land near 2 Hz.
  setRate(512);
  runTask(QVorna::ERPERF, [](QVornaFiltDialog& d) {
    EXPECT_TRUE(d.ui.highPassGroup->isChecked());
    d.accept();
  });
  ASSERT_EQ(thread.filterDesigns.size(), 1);
  const QVornaFilterSet& made = thread.filterDesigns[0];
  EXPECT_TRUE(made.note.contains("designed at 250 Hz; the data are sampled at 512 Hz"))
      << made.note.toStdString();
  EXPECT_TRUE(vornaMath::SectionsStable(made.sos));
  const auto gain = [&](double f) {
    return std::abs(vornaMath::SectionsFrequencyResponse(made.sos, -1, 512.0, arma::vec{f})(0));
  };
  // Fails if the old coefficients were kept, since 1 Hz would then lie where 0.49 Hz lay in the
  // stored design, in its stop band.
  EXPECT_GE(gain(1.0), std::pow(10.0, -3.0 / 20) - 1e-9);
  EXPECT_LE(gain(0.5), std::pow(10.0, -45.0 / 20) + 1e-9);
  EXPECT_EQ(made.shortTypeStr, QStringLiteral("fh1"));
}

TEST_F(FilterDialogs, AnEcgDesignNeverReachesAnErpRunOrAnotherSampleRate) {
  QVornaData::QVornaDef& def = doc.studyDefinition;
  def.ECG_FilterLowPassStatus = true;
  def.ECG_FilterLowPassNum = "0.5 0.5";
  def.ECG_FilterLowPassDen = "1";
  def.ECG_FilterLowPassShortTypeStr = "fl40";
  // A telltale code for the ERP/ERF filter, which is off: neither this nor the ECG code may turn
  // up in the ERP/ERF run.
  def.ERPERF_FilterLowPassShortTypeStr = "erp";
  setRate(400);
  runTask(QVorna::ECG, [](QVornaFiltDialog& d) { d.accept(); });
  EXPECT_EQ(handedCodes(), QStringList{"fl40"});

  setRate(250);
  runTask(QVorna::ERPERF, [](QVornaFiltDialog& d) {
    EXPECT_FALSE(d.ui.lowPassGroup->isChecked());
    d.accept();
  });
  EXPECT_TRUE(thread.filterDesigns.isEmpty());

  // A design made in the dialog for one rate is dropped for another.
  dialog->sampleRate = 250;
  DesignAnswer design([](QVornaFiltConfigDialog& c) { manualButterworth(c, 2); });
  dialog->ui.lowPassGroup->setChecked(true);
  ASSERT_TRUE(dialog->configDialog->lowPassConfigured);
  setRate(500);
  runTask(QVorna::ERPERF, [](QVornaFiltDialog& d) {
    EXPECT_FALSE(d.ui.lowPassGroup->isChecked());
    d.accept();
  });
  EXPECT_TRUE(thread.filterDesigns.isEmpty());
}

TEST_F(FilterDialogs, EachDialogIsTitledByTheAnalysisItFilters) {
  struct Case {
    int type;
    const char* title;
  };
  // ECG comes a second time after ERP/ERF, so a title set only on the first opening would be
  // caught.
  for (const Case& c : {Case{QVorna::ECG, "ECG filter"}, Case{QVorna::ERPERF, "ERP/ERF filter"},
                        Case{QVorna::ECG, "ECG filter"}}) {
    runTask(c.type, [&](QVornaFiltDialog& d) {
      EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.title));
      d.reject();
    });
  }
  EXPECT_EQ(eda->windowTitle(), QStringLiteral("EDA filter"));
}

TEST_F(FilterDialogs, WithoutADataTraceTheRunIsCancelledUnasked) {
  {
    QMutexLocker lock(&doc.documentMutex);
    qDeleteAll(doc.dataSets);
    doc.dataSets.clear();
  }
  thread.filterDesigns = {QVornaFilterSet({1}, {1}, "old", "old")};
  // No answerer is set up, so the dialog has to return before showing itself. If it opened, this
  // call would block.
  EXPECT_EQ(dialog->configureAndExec(QVorna::ERPERF), QDialog::Rejected);
  EXPECT_TRUE(thread.filterDesigns.isEmpty());
  // The flag has to be set even though nobody was asked, otherwise the empty list would read as a
  // run without filters.
  EXPECT_TRUE(thread.erpFilterCanceled);
  EXPECT_EQ(eda->configureAndExec(), QDialog::Rejected);
  EXPECT_TRUE(thread.edaFilterCanceled);
}

// A ticked filter each dialog shows is configured: with no picture of its design the graph says
// where the design comes from, never "not configured", and the summary beside it gives the order
// OK hands over; settings that design nothing name, beside the filter, the setting to blame.
TEST_F(FilterDialogs, ATickedFilterShowsItsDesignOrTheSettingItLacks) {
  // The group is the prefix of the study's field names, so the same steps can be written once for
  // the three analyses.
  const struct {
    const char* name;
    int type;
    QString group;
  } dialogs[] = {{"ERP/ERF", QVorna::ERPERF, "ERPERF"},
                 {"ECG", QVorna::ECG, "ECG"},
                 {"EDA", QVorna::EDA, "EDA"}};
  QVornaData::QVornaDef& def = doc.studyDefinition;
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.name);
    const QString prefix = d.group + QStringLiteral("_FilterLowPass");
    // Writes a field by its name through the definition's field table: "ECG" and "Status" become
    // ECG_FilterLowPassStatus.
    const auto set = [&](const char* suffix, const QVariant& value) {
      QVornaData::findFieldEntry(d.group, prefix + QLatin1String(suffix))->setter(&def, value);
    };
    set("Status", true);
    set("Num", "INVALID");
    set("Pixmap", "");
    set("FPass", 40.0);
    set("FStop", 50.0);
    set("Type", "butterworth (IIR)");
    set("AutoOrderStatus", true);
    // Holds copies of what the dialog showed while open, to be compared after it has closed and
    // handed its designs over.
    struct Seen {
      bool ticked = false;
      QString graph, order;
    };
    // Opens the dialog that belongs to the analysis type, notes what it shows and presses OK, so
    // that both dialogs are held to the same expectations.
    const auto open = [&] {
      Seen seen;
      if (d.type == QVorna::EDA) {
        vornaTest::ModalAnswerer answer(QStringLiteral("QVornaLowPassFiltDialog"), [&](QWidget&) {
          seen = {eda->ui.LowPassGroup->isChecked(), eda->ui.LowPassResponseGraph->text(),
                  eda->ui.EDA_LowPassOrder->text()};
          QTest::mouseClick(eda->ui.buttonOk, Qt::LeftButton);
        });
        eda->configureAndExec();
        EXPECT_EQ(answer.answered, 1);
      } else {
        runTask(d.type, [&](QVornaFiltDialog& f) {
          seen = {f.ui.lowPassGroup->isChecked(), f.ui.lowPassResponseGraph->text(),
                  f.ui.lowPassOrder->text()};
          QTest::mouseClick(f.ui.buttonOk, Qt::LeftButton);
        });
      }
      return seen;
    };

    const Seen designed = open();
    EXPECT_TRUE(designed.ticked);
    EXPECT_EQ(designed.graph, QStringLiteral("designed from its settings"));
    ASSERT_EQ(thread.filterDesigns.size(), 1);
    EXPECT_NE(thread.filterDesigns[0].typeStr, QStringLiteral("INVALID"));
    EXPECT_EQ(designed.order,
              QStringLiteral("Order: %1").arg(thread.filterDesigns[0].a.n_elem - 1));

    // A stop edge beyond the 250 Hz Nyquist frequency: named beside the filter.
    set("FStop", 300.0);
    const Seen refused = open();
    EXPECT_TRUE(refused.ticked);
    EXPECT_TRUE(refused.graph.contains(QStringLiteral("FStop: 300 Hz")))
        << refused.graph.toStdString();
    // The refused filter is still handed over, as one INVALID entry. An empty list would look to
    // the run like a filter that is off.
    ASSERT_EQ(thread.filterDesigns.size(), 1);
    EXPECT_EQ(thread.filterDesigns[0].typeStr, QStringLiteral("INVALID"));
    set("Status", false);
  }
}

TEST_F(FilterDialogs, TheEdaDialogLoadsItsSettingsAndHandsItsLowPassOver) {
  QVornaData::QVornaDef& def = doc.studyDefinition;
  def.EDA_FilterLowPassStatus = false;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaLowPassFiltDialog"), [&](QWidget&) {
    EXPECT_EQ(eda->ui.EDA_LowPassFPass->text(), QStringLiteral("FPass: 1"));
    EXPECT_EQ(eda->ui.EDA_LowPassFStop->text(), QStringLiteral("FStop: 2"));
    // Lives inside the outer answer because the design dialog opens as a second modal loop on top
    // of the EDA dialog.
    DesignAnswer design([](QVornaFiltConfigDialog& c) {
      manualButterworth(c, 2);
      // Still below the 2 Hz stop edge, as a low pass needs. It shows up in the code fl1.5 and in
      // the summary.
      c.ui.FPassSpin->setValue(1.5);
    });
    eda->ui.LowPassGroup->setChecked(true);
    QTest::mouseClick(eda->ui.buttonOk, Qt::LeftButton);
  });
  eda->configureAndExec();
  EXPECT_EQ(answer.answered, 1);
  EXPECT_EQ(eda->ui.EDA_LowPassFPass->text(), QStringLiteral("FPass: 1.5"));
  EXPECT_EQ(handedCodes(), QStringList{"fl1.5"});
  EXPECT_FALSE(thread.edaFilterCanceled);
  // Together with the next line this pins the maximum height to exactly 250.
  EXPECT_GE(eda->maximumHeight(), 250);
  EXPECT_LE(eda->maximumHeight(), 250);
}

// The EDA summary before anything is designed shows the order the design then computes (the
// study's defaults: an automatic Butterworth order for 1/2 Hz at 16 Hz, beside the 13 an older
// study stores), and reads grey only while the filter is off.
TEST_F(FilterDialogs, TheEdaSummaryShowsTheOrderOfTheDesignAndIsGreyOnlyWhileOff) {
  setRate(16);
  // A stored order that must be ignored while the automatic order is on: the summary has to show
  // the computed 8 instead.
  doc.studyDefinition.EDA_FilterLowPassOrder = 13;
  ASSERT_TRUE(doc.studyDefinition.EDA_FilterLowPassAutoOrderStatus);
  const auto labels = [&] {
    return QList<QLabel*>{eda->ui.EDA_LowPassType, eda->ui.EDA_LowPassOrder,
                          eda->ui.EDA_LowPassFPass, eda->ui.EDA_LowPassFStop};
  };
  QString offered;
  int computed = -1;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaLowPassFiltDialog"), [&](QWidget&) {
    offered = eda->ui.EDA_LowPassOrder->text();
    for (QLabel* label : labels())
      EXPECT_FALSE(label->isEnabled()) << label->objectName().toStdString();
    DesignAnswer design([&](QVornaFiltConfigDialog& c) {
      EXPECT_TRUE(c.ui.autoOrderCheck->isChecked());
      // With the automatic order on, the box holds the order the design dialog worked out, and
      // this is the reference for the summary.
      computed = c.ui.OrderSpin->value();
    });
    eda->ui.LowPassGroup->setChecked(true);
    EXPECT_EQ(design.answered(), 1);
    for (QLabel* label : labels())
      EXPECT_TRUE(label->isEnabled()) << label->objectName().toStdString();
    QTest::mouseClick(eda->ui.buttonOk, Qt::LeftButton);
  });
  eda->configureAndExec();
  ASSERT_EQ(answer.answered, 1);
  EXPECT_EQ(computed, 8);
  // Compares the text read before any design existed with the order computed afterwards, so the
  // summary must reach the same result in advance.
  EXPECT_EQ(offered, QStringLiteral("Order: %1").arg(computed));
  EXPECT_EQ(eda->ui.EDA_LowPassOrder->text(), QStringLiteral("Order: %1").arg(computed));
  ASSERT_EQ(thread.filterDesigns.size(), 1);
  EXPECT_EQ(thread.filterDesigns[0].a.n_elem, arma::uword(computed + 1));
  EXPECT_TRUE(thread.filterDesigns[0].typeStr.contains(QStringLiteral("8th order")))
      << thread.filterDesigns[0].typeStr.toStdString();

  // A stored design shows its own order, not the stored number beside it.
  QVornaData::QVornaDef& def = doc.studyDefinition;
  def.EDA_FilterLowPassStatus = true;
  def.EDA_FilterLowPassAutoOrderStatus = false;
  def.EDA_FilterLowPassOrder = 13;
  // Three coefficients in each polynomial make a 2nd order filter, which is what the summary must
  // show in place of the stored 13.
  def.EDA_FilterLowPassNum = QStringLiteral("0.1 0.2 0.1");
  def.EDA_FilterLowPassDen = QStringLiteral("1 -0.9 0.3");
  def.EDA_FilterLowPassPixmap = QString();
  vornaTest::ModalAnswerer stored(QStringLiteral("QVornaLowPassFiltDialog"), [&](QWidget&) {
    EXPECT_TRUE(eda->ui.LowPassGroup->isChecked());
    EXPECT_EQ(eda->ui.EDA_LowPassOrder->text(), QStringLiteral("Order: 2"));
    EXPECT_TRUE(eda->ui.EDA_LowPassOrder->isEnabled());
    QTest::mouseClick(eda->ui.buttonOk, Qt::LeftButton);
  });
  eda->configureAndExec();
  EXPECT_EQ(stored.answered, 1);
}

// Each run takes the filter of its own study: one the study has off is not handed over, whatever
// an earlier run designed in the dialog.
TEST_F(FilterDialogs, AFilterTheStudyHasOffIsOffInTheNextRun) {
  // Stays off for both runs: the design made in the first belongs to that run and is not written
  // back as a filter that is on.
  doc.studyDefinition.EDA_FilterLowPassStatus = false;
  vornaTest::ModalAnswerer first(QStringLiteral("QVornaLowPassFiltDialog"), [&](QWidget&) {
    DesignAnswer design([](QVornaFiltConfigDialog& c) { manualButterworth(c, 2); });
    eda->ui.LowPassGroup->setChecked(true);
    QTest::mouseClick(eda->ui.buttonOk, Qt::LeftButton);
  });
  eda->configureAndExec();
  ASSERT_EQ(thread.filterDesigns.size(), 1);

  vornaTest::ModalAnswerer second(QStringLiteral("QVornaLowPassFiltDialog"), [&](QWidget&) {
    EXPECT_FALSE(eda->ui.LowPassGroup->isChecked());
    EXPECT_EQ(eda->ui.LowPassResponseGraph->text(), QStringLiteral("not configured"));
    QTest::mouseClick(eda->ui.buttonOk, Qt::LeftButton);
  });
  eda->configureAndExec();
  EXPECT_EQ(second.answered, 1);
  // The second OK hands over nothing, yet the run goes on without a filter, so the cancelled flag
  // stays false.
  EXPECT_TRUE(thread.filterDesigns.isEmpty());
  EXPECT_FALSE(thread.edaFilterCanceled);

  // The same for the ECG and ERP/ERF dialog.
  runTask(QVorna::ECG, [](QVornaFiltDialog& d) {
    DesignAnswer design([](QVornaFiltConfigDialog& c) { manualButterworth(c, 2); });
    d.ui.lowPassGroup->setChecked(true);
    d.accept();
  });
  ASSERT_EQ(thread.filterDesigns.size(), 1);
  runTask(QVorna::ECG, [](QVornaFiltDialog& d) {
    EXPECT_FALSE(d.ui.lowPassGroup->isChecked());
    d.accept();
  });
  EXPECT_TRUE(thread.filterDesigns.isEmpty());
}

TEST_F(FilterDialogs, BothDialogsShareOneStoredGeometryWhateverTheEnding) {
  // The test process's own settings store (its home is a scratch folder).
  QSettings store(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
  // Removes what an earlier run may have stored, so that the comparisons below see only what this
  // test writes.
  store.remove(QStringLiteral("FiltDialogGeometry"));
  store.sync();
  // Opens a new QSettings for each reading. Objects for the same organisation and application see
  // each other's changes at once within a process.
  const auto stored = [] {
    return QSettings(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"))
        .value(QStringLiteral("FiltDialogGeometry"))
        .toByteArray();
  };
  // Two different places, so that each opening shows which dialog stored its geometry last.
  const QPoint erpPlace(130, 70), edaPlace(210, 95);
  runTask(QVorna::ERPERF, [&](QVornaFiltDialog& d) {
    d.move(erpPlace);
    QTest::keyClick(&d, Qt::Key_Escape); // a cancelled run stores it too
  });
  EXPECT_EQ(stored(), dialog->saveGeometry());

  QPoint edaOpenedAt;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaLowPassFiltDialog"), [&](QWidget& w) {
    // Read before the move, as this is the position restored from the ERP/ERF dialog. The new
    // place is then stored for the next opening.
    edaOpenedAt = w.pos();
    w.move(edaPlace);
    QTest::mouseClick(eda->ui.buttonOk, Qt::LeftButton);
  });
  eda->configureAndExec();
  ASSERT_EQ(answer.answered, 1);
  EXPECT_EQ(edaOpenedAt, erpPlace);
  EXPECT_EQ(stored(), eda->saveGeometry());

  QPoint erpOpenedAt;
  runTask(QVorna::ECG, [&](QVornaFiltDialog& d) {
    erpOpenedAt = d.pos();
    d.accept();
  });
  // The exchange works in the other direction too: the ECG run opens where the EDA dialog was
  // left.
  EXPECT_EQ(erpOpenedAt, edaPlace);
}

TEST(FilterSet, RecordsAreDeepCopiesAndSpatialOnesCarryOnlyAWidth) {
  // This constructor takes a width in place of coefficients, so both vectors stay empty.
  const QVornaFilterSet spatial(30.0, "FWHM=30 degree spatial lowpass filter", "fls30");
  EXPECT_TRUE(spatial.b.is_empty() && spatial.a.is_empty());
  EXPECT_DOUBLE_EQ(spatial.width, 30.0);
  EXPECT_TRUE(spatial.typeStr.contains("FWHM"));
  QList<QVornaFilterSet> first = {QVornaFilterSet({1, 2}, {1}, "t", "fl1"), spatial};
  // QList shares its data until one copy is changed. The write through copy[0] detaches it, and
  // the vectors must then be copied too, or first would change along with it.
  QList<QVornaFilterSet> copy = first;
  copy[0].b[0] = 9;
  EXPECT_DOUBLE_EQ(first[0].b[0], 1);
  // A filter made from coefficients has a width of 0, which sets it apart from a spatial one.
  EXPECT_EQ(first[0].width, 0.0);
}

} // namespace

namespace {

// The ERP/ERF filter dialog with a designed low pass: its thumbnail and summary.
TEST_F(FilterDialogs, Screenshot) {
  QImage picture;
  runTask(QVorna::ERPERF, [&](QVornaFiltDialog& d) {
    DesignAnswer design([](QVornaFiltConfigDialog& c) { manualButterworth(c, 4); });
    d.ui.lowPassGroup->setChecked(true);
    // The design's thumbnail and summary are in, and the dialog laid out around them.
    EXPECT_EQ(design.answered(), 1);
    // The picture is taken only after the layout has settled, and while the dialog is still open,
    // since OK hides it.
    EXPECT_TRUE(vornaTest::waitUntilLaidOut(d));
    picture = d.grab().toImage();
    QTest::mouseClick(d.ui.buttonOk, Qt::LeftButton);
  });
  const QString out =
      vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/erp_filter_dialog.png");
  // QImage::save does not create folders, so the path has to exist first.
  QDir().mkpath(QFileInfo(out).path());
  ASSERT_TRUE(picture.save(out));
  EXPECT_FALSE(dialog->ui.lowPassResponseGraph->pixmap().isNull());
  QSet<QRgb> colours;
  // Samples every third pixel in both directions, which is plenty to tell a drawn dialog from a
  // blank one: a blank picture has one colour, far from the more than 10 asked for.
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3)
      colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 10);
}

} // namespace

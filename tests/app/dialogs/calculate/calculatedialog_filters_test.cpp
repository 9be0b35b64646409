// The value export's four filter pages with the real design dialog: the preset read back from
// the page (kept values before texts), what an accepted design writes into the page, what a
// cancelled one switches off, and the group boxes' first-check configuration.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/paramlabels.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "shell/conversions.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornapixmaplabel.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <functional>
#include <memory>

namespace {

using QVornaDialogs::QVornaCalculateDialog;
using QVornaDialogs::QVornaFiltConfigDialog;
using QVornaMainWindow::QVornaMain;

// How the design dialog was preset, read as soon as it shows.
struct CalcFiltSeen {
  // These keep their zeros when no design dialog opens, so a test looks at answered before it
  // relies on them.
  double fPass = 0, fStop = 0, fPass2 = 0, fStop2 = 0, rPass = 0, rStop = 0, sampleRate = 0;
  bool autoOrder = false;
  int order = 0;
  QString family, kind;
  // Number of dialogs the answerer handled while start ran; 0 means that none was opened and the
  // preset was never read.
  int answered = 0;
};

// Runs start while answering the design dialog it opens: notes the preset, lets adjust set the
// controls once the first design is on screen, then presses OK (accept) or Cancel.
CalcFiltSeen calcFiltAnswer(const std::function<void()>& start, bool accept,
                            const std::function<void(QVornaFiltConfigDialog&)>& adjust = {}) {
  CalcFiltSeen seen;
  // The answerer has to exist before start() runs, because the dialog is modal and is dealt with
  // while start() is still under way. The cast below relies on this name belonging to the filter
  // design dialog.
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFilterConfig"), [&](QWidget& w) {
    auto& c = static_cast<QVornaFiltConfigDialog&>(w);
    seen.fPass = c.ui.FPassSpin->value();
    seen.fStop = c.ui.FStopSpin->value();
    seen.fPass2 = c.ui.FPassSpin2->value();
    seen.fStop2 = c.ui.FStopSpin2->value();
    seen.rPass = c.ui.RPassSpin->value();
    seen.rStop = c.ui.RStopSpin->value();
    seen.autoOrder = c.ui.autoOrderCheck->isChecked();
    seen.order = c.ui.OrderSpin->value();
    seen.family = c.ui.filterTypeCombo->currentText();
    seen.kind = c.filtType;
    seen.sampleRate = c.sampRate;
    if (accept) {
      // The first design has to settle before adjust touches the controls, so that the change
      // starts from a finished state.
      vornaTest::waitFor([&] { return !c.updateTimer->isActive(); }, 30000);
      if (adjust)
        adjust(c);
      // A changed control can lead to a new design, so OK is waited for separately. The wait's
      // result is not used; the expectation below reports a button that stayed disabled.
      vornaTest::waitFor([&] { return c.ui.okButton->isEnabled(); }, 30000);
      EXPECT_TRUE(c.ui.okButton->isEnabled()) << "nothing designed";
      // With OK still disabled the code falls through to Cancel. The dialog then closes and
      // start() returns, so the test fails with a message instead of hanging.
      if (c.ui.okButton->isEnabled()) {
        QTest::mouseClick(c.ui.okButton, Qt::LeftButton);
        return;
      }
    }
    QTest::mouseClick(c.ui.cancelButton, Qt::LeftButton);
  });
  start();
  seen.answered = answer.answered;
  return seen;
}

// A manual order, set once the first design is shown.
std::function<void(QVornaFiltConfigDialog&)> calcFiltManualOrder(int order) {
  // The order is captured by value because the returned function runs after this call has ended.
  // Auto order is switched off first, so that the number set next counts as a manual order.
  return [order](QVornaFiltConfigDialog& c) {
    c.ui.autoOrderCheck->setChecked(false);
    c.ui.OrderSpin->setValue(order);
  };
}

// Gives each test a fresh main window whose calculate dialog shows a known set of filter texts at
// a sampling rate of 500 Hz.
class CalculateDialogFilters : public ::testing::Test {
protected:
  void SetUp() override {
    // Label texts are written in the default locale.
    QLocale::setDefault(QLocale::c());
    window = vornaTest::mainWindow();
    d = window->calculateDialog;
    // At 500 Hz the Nyquist frequency is 250 Hz, so the edges below, the highest being 51, are all
    // within range.
    d->sampleRate = 500;
    // As the page is filled from the default study definition: texts only.
    const std::pair<QLabel*, const char*> texts[] = {
        {d->CALCULATE_LowPassType, "Type: butterworth (IIR)"},
        {d->CALCULATE_LowPassOrder, "Order: 13"},
        {d->CALCULATE_LowPassFPass, "FPass: 40"},
        {d->CALCULATE_LowPassFStop, "FStop: 50"},
        {d->CALCULATE_LowPassRPass, "APass: 3"},
        {d->CALCULATE_LowPassRStop, "AStop: 45"},
        {d->CALCULATE_LowPassAutoOrder, "Auto order: yes"},
        {d->CALCULATE_HighPassType, "Type: butterworth (IIR)"},
        {d->CALCULATE_HighPassOrder, "Order: 9"},
        {d->CALCULATE_HighPassFPass, "FPass: 0.5"},
        {d->CALCULATE_HighPassFStop, "FStop: 0.1"},
        {d->CALCULATE_HighPassRPass, "APass: 3"},
        {d->CALCULATE_HighPassRStop, "AStop: 25"},
        {d->CALCULATE_HighPassAutoOrder, "Auto order: yes"},
        {d->CALCULATE_StopBandType, "Type: butterworth (IIR)"},
        {d->CALCULATE_StopBandOrder, "Order: 2"},
        {d->CALCULATE_StopBandFPass, "FPass: 49/51"},
        {d->CALCULATE_StopBandFStop, "FStop: 49.5/50.5"},
        {d->CALCULATE_StopBandRPass, "APass: 3"},
        {d->CALCULATE_StopBandRStop, "AStop: 37"},
        {d->CALCULATE_StopBandAutoOrder, "Auto order: no"},
        {d->CALCULATE_PassBandType, "Type: hamming (FIR)"},
        {d->CALCULATE_PassBandOrder, "Order: 250"},
        {d->CALCULATE_PassBandFPass, "FPass: 0.1/44"},
        {d->CALCULATE_PassBandFStop, "FStop: 0.05/46"},
        {d->CALCULATE_PassBandRPass, "APass: 3"},
        {d->CALCULATE_PassBandRStop, "AStop: 25"},
        {d->CALCULATE_PassBandAutoOrder, "Auto order: no"}};
    // Setting a text adds no rawValue or rawKey property, so a preset has to be parsed from the
    // label: "FPass: 49/51" must yield 49 and 51.
    for (const auto& [label, text] : texts)
      label->setText(QString::fromLatin1(text));
    // A marker that is no coefficient list: if an accepted low pass did not write its Num or Wn
    // field, the comparison there would still find this word.
    for (QLineEdit* field : {d->CALCULATE_LowPassWn, d->CALCULATE_StopBandWn,
                             d->CALCULATE_PassBandWn, d->CALCULATE_LowPassNum})
      field->setText(QStringLiteral("INVALID"));
  }
  void TearDown() override {
    // The dialog is reached through the window, so it is hidden before the window is destroyed; d
    // must not be used after the reset.
    d->hide();
    window.reset();
    // The default locale is global to the process and would otherwise stay at C for the tests that
    // follow.
    QLocale::setDefault(QLocale::system());
  }
  static std::string text(const QLabel* label) { return label->text().toStdString(); }
  static std::string text(const QLineEdit* field) { return field->text().toStdString(); }

  std::unique_ptr<QVornaMain> window;
  // Borrowed from window and set anew in SetUp; it is not deleted here.
  QVornaCalculateDialog* d = nullptr;
  // Active from the fixture's construction, before SetUp creates the window. It answers message
  // boxes with OK and collects their texts, which the tests compare or clear.
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

TEST_F(CalculateDialogFilters, ZeroSampleRateOnlyTellsTheUser) {
  d->sampleRate = 0;
  // Had the dialog opened in spite of the zero rate, it would have been cancelled and answered
  // would be 1.
  const CalcFiltSeen seen = calcFiltAnswer([&] { d->OnLowPassConfigure(); }, false);
  EXPECT_EQ(seen.answered, 0);
  EXPECT_EQ(boxes.texts,
            QStringList{QStringLiteral("Cannot configure filter, sample rate is zero!")});
  EXPECT_EQ(text(d->CALCULATE_LowPassFPass), "FPass: 40");

  // Checking the box: the message once, the box stays checked, the summaries name the filter.
  boxes.texts.clear();
  // A group box signals a toggle only when its state changes, so it is unchecked first to make the
  // check below count.
  d->CALCULATE_LowPassGroup->setChecked(false);
  // Both labels start enabled, so the check alone makes the difference: FPass must end up disabled
  // while RPass stays enabled.
  for (QLabel* label : {d->CALCULATE_LowPassFPass, d->CALCULATE_LowPassRPass})
    label->setEnabled(true);
  d->CALCULATE_LowPassGroup->setChecked(true);
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(d->CALCULATE_LowPassGroup->isChecked());
  for (QLabel* label : {d->CALCULATE_LowPassType, d->CALCULATE_LowPassOrder,
                        d->CALCULATE_LowPassFPass, d->CALCULATE_LowPassFStop})
    EXPECT_FALSE(label->isEnabled()) << label->objectName().toStdString();
  EXPECT_TRUE(d->CALCULATE_LowPassRPass->isEnabled());
  // indexOf gives -1 when the name is missing; the leading blank demands that it starts a word of
  // its own.
  EXPECT_NE(d->calculationLabel->text().indexOf(QLatin1String(" filtlow")), -1);
}

TEST_F(CalculateDialogFilters, TheDesignDialogOpensWithWhatThePageShows) {
  CalcFiltSeen seen = calcFiltAnswer([&] { d->OnLowPassConfigure(); }, false);
  // Without an answered dialog every value would still be its default, and the comparisons below
  // would only add noise.
  ASSERT_EQ(seen.answered, 1);
  EXPECT_EQ(seen.kind, QStringLiteral("LowPass"));
  EXPECT_DOUBLE_EQ(seen.sampleRate, 500);
  EXPECT_DOUBLE_EQ(seen.fPass, 40);
  EXPECT_DOUBLE_EQ(seen.fStop, 50);
  EXPECT_DOUBLE_EQ(seen.rPass, 3);
  EXPECT_DOUBLE_EQ(seen.rStop, 45);
  // The preset is noted before any wait for a design, so this is the page's 13 even though auto
  // order is on.
  EXPECT_EQ(seen.order, 13);
  EXPECT_TRUE(seen.autoOrder);
  EXPECT_EQ(seen.family, QStringLiteral("butterworth (IIR)"));

  // The band filters hand their edges over in ascending frequency.
  seen = calcFiltAnswer([&] { d->OnStopbandConfigure(); }, false);
  EXPECT_EQ(seen.kind, QStringLiteral("StopBand"));
  // For a stop band the pass edges lie outside the stop edges: 49, 49.5, 50.5, 51. fPass and fStop
  // take the lower edge of each pair, fPass2 and fStop2 the upper one.
  EXPECT_DOUBLE_EQ(seen.fPass, 49);
  EXPECT_DOUBLE_EQ(seen.fStop, 49.5);
  EXPECT_DOUBLE_EQ(seen.fStop2, 50.5);
  EXPECT_DOUBLE_EQ(seen.fPass2, 51);
  EXPECT_FALSE(seen.autoOrder);
  EXPECT_EQ(seen.order, 2);
  seen = calcFiltAnswer([&] { d->OnPassbandConfigure(); }, false);
  // The pass band nests the other way round, with the stop edges outside: 0.05, 0.1, 44, 46.
  EXPECT_DOUBLE_EQ(seen.fStop, 0.05);
  EXPECT_DOUBLE_EQ(seen.fPass, 0.1);
  EXPECT_DOUBLE_EQ(seen.fPass2, 44);
  EXPECT_DOUBLE_EQ(seen.fStop2, 46);
  EXPECT_EQ(seen.family, QStringLiteral("hamming (FIR)"));

  // Kept values win over the texts; the auto-order text is read in any letter case.
  d->CALCULATE_LowPassFPass->setProperty("rawValue", 30.0);
  // The label still reads butterworth, so an elliptic preset can come from the kept key alone;
  // likewise 30 for the pass edge, whose text says 40.
  d->CALCULATE_LowPassType->setProperty("rawKey", QStringLiteral("elliptic (IIR)"));
  d->CALCULATE_LowPassAutoOrder->setText(QStringLiteral("Auto order: YES"));
  seen = calcFiltAnswer([&] { d->OnLowPassConfigure(); }, false);
  EXPECT_DOUBLE_EQ(seen.fPass, 30);
  EXPECT_EQ(seen.family, QStringLiteral("elliptic (IIR)"));
  EXPECT_TRUE(seen.autoOrder);
  // This is the spelling an accepted design writes, without the blank in "Auto order"; both forms
  // have to be understood when the page is read back.
  d->CALCULATE_LowPassAutoOrder->setText(QStringLiteral("AutoOrder: no"));
  d->CALCULATE_LowPassOrder->setText(QStringLiteral("Order: 7.9"));
  seen = calcFiltAnswer([&] { d->OnLowPassConfigure(); }, false);
  EXPECT_FALSE(seen.autoOrder);
  // The fraction is cut off, not rounded: 7.9 gives 7, where rounding would give 8.
  EXPECT_EQ(seen.order, 7);
}

TEST_F(CalculateDialogFilters, AnAcceptedLowPassIsWrittenIntoThePage) {
  CalcFiltSeen seen =
      calcFiltAnswer([&] { d->OnLowPassConfigure(); }, true, calcFiltManualOrder(4));
  ASSERT_EQ(seen.answered, 1);
  // The reference is used again after the second opening below, so it relies on the calculate
  // dialog keeping the same design dialog object.
  const QVornaFiltConfigDialog& design = *d->filtConfigDialog;
  EXPECT_TRUE(design.lowPassConfigured);
  EXPECT_EQ(text(d->CALCULATE_LowPassTypeStr), "40hz 4th order butterworth (IIR) lowpass");
  // The short code joins the kind's prefix and the pass edge, fl and 40, and is also kept as the
  // label's rawValue.
  EXPECT_EQ(text(d->CALCULATE_LowPassShortTypeStr), "fl40");
  EXPECT_EQ(d->CALCULATE_LowPassShortTypeStr->property("rawValue").toString(),
            QStringLiteral("fl40"));
  EXPECT_EQ(text(d->CALCULATE_LowPassType), "Type: butterworth (IIR)");
  EXPECT_EQ(d->CALCULATE_LowPassType->property("rawKey").toString(),
            QStringLiteral("butterworth (IIR)"));
  EXPECT_EQ(text(d->CALCULATE_LowPassOrder), "Order: 4");
  EXPECT_EQ(text(d->CALCULATE_LowPassAutoOrder), "AutoOrder: no");
  EXPECT_EQ(text(d->CALCULATE_LowPassRPass), "APass: 3");
  EXPECT_EQ(text(d->CALCULATE_LowPassRStop), "AStop: 45");
  // An empty numerator would make the comparison below pass or fail without a real design behind
  // it, so the test stops here.
  ASSERT_FALSE(design.numVec.is_empty());
  const std::pair<QLineEdit*, QString> coefficients[] = {
      {d->CALCULATE_LowPassNum, vectorToString(design.numVec)},
      {d->CALCULATE_LowPassDen, vectorToString(design.denVec)},
      {d->CALCULATE_LowPassWn, vectorToString(design.wnVec)}};
  // Each coefficient list has to reach the page twice, as visible text and as the kept rawValue,
  // and both must match the design's own vector.
  for (const auto& [field, expected] : coefficients) {
    EXPECT_EQ(field->text(), expected) << field->objectName().toStdString();
    EXPECT_EQ(field->property("rawValue").toString(), expected);
  }
  EXPECT_EQ(d->lowPassPixmapPath, QStringLiteral(":/Resource/FilterLowPass_60.png"));
  EXPECT_FALSE(d->CALCULATE_LowPassResponseGraph->pixmap().isNull());

  // Edges come back from the design's fractions of the Nyquist frequency: 0.2 and 0.25 at 500 Hz.
  seen = calcFiltAnswer([&] { d->OnLowPassConfigure(); }, true,
                        [](QVornaFiltConfigDialog& c) {
                          // The stop edge is raised first, so the pair goes from 40/50 to 40/62.5
                          // to 50/62.5. Moving the pass edge first would put both at 50 for a
                          // moment.
                          c.ui.FStopSpin->setValue(62.5);
                          c.ui.FPassSpin->setValue(50);
                        });
  // The second opening is preset from what the first one wrote into the page: pass edge 40 and the
  // manual order 4 instead of 13.
  EXPECT_DOUBLE_EQ(seen.fPass, 40);
  EXPECT_EQ(seen.order, 4);
  // 50 / 250 = 0.2 and 62.5 / 250 = 0.25; multiplied by 250 again they give the 50 and 62.5
  // expected in the labels.
  EXPECT_NEAR(design.passFreqVec(0), 0.2, 1e-15);
  EXPECT_NEAR(design.stopFreqVec(0), 0.25, 1e-15);
  EXPECT_EQ(text(d->CALCULATE_LowPassFPass), "FPass: 50");
  EXPECT_EQ(text(d->CALCULATE_LowPassFStop), "FStop: 62.5");
  EXPECT_DOUBLE_EQ(QVornaDialogs::paramLabelNumber(d->CALCULATE_LowPassFStop), 62.5);
  EXPECT_TRUE(d->CALCULATE_LowPassTypeStr->text().startsWith(QLatin1String("50hz ")))
      << text(d->CALCULATE_LowPassTypeStr);
}

TEST_F(CalculateDialogFilters, BandFiltersDescribeBothEdges) {
  // No control is adjusted, so the page's own values are designed: auto order is off and order 2
  // is kept.
  calcFiltAnswer([&] { d->OnStopbandConfigure(); }, true);
  EXPECT_EQ(text(d->CALCULATE_StopBandTypeStr), "49-51hz 2nd order butterworth (IIR) stopband");
  EXPECT_EQ(text(d->CALCULATE_StopBandShortTypeStr), "fsb49t51");
  EXPECT_EQ(text(d->CALCULATE_StopBandFPass), "FPass: 49/51");
  EXPECT_EQ(text(d->CALCULATE_StopBandFStop), "FStop: 49.5/50.5");
  const auto [stop1, stop2] = QVornaDialogs::paramLabelNumberPair(d->CALCULATE_StopBandFStop);
  // The edge passes through a fraction of the Nyquist frequency, 49.5 / 250 = 0.198, and back, so
  // a tiny rounding difference is allowed.
  EXPECT_NEAR(stop1, 49.5, 1e-12);
  EXPECT_NEAR(stop2, 50.5, 1e-12);
  EXPECT_EQ(d->stopBandPixmapPath, QStringLiteral(":/Resource/StopBandResponseOk.jpg"));

  // The pass band has a code of its own: its results never pass for a stop band's.
  calcFiltAnswer([&] { d->OnPassbandConfigure(); }, true);
  EXPECT_EQ(text(d->CALCULATE_PassBandTypeStr), "0.1-44hz 250th order hamming (FIR) passband");
  // Both edges go into the code with a t between them, and the decimal point of 0.1 is kept.
  EXPECT_EQ(text(d->CALCULATE_PassBandShortTypeStr), "fpb0.1t44");
  EXPECT_EQ(d->passBandPixmapPath, QStringLiteral(":/Resource/PassBandResponseOk.jpg"));

  // A family chosen in the design dialog becomes the page's key, shown as it is.
  calcFiltAnswer([&] { d->OnHighPassConfigure(); }, true,
                 [](QVornaFiltConfigDialog& c) {
                   c.ui.filterTypeCombo->setCurrentText(QStringLiteral("elliptic (IIR)"));
                 });
  EXPECT_EQ(text(d->CALCULATE_HighPassType), "Type: elliptic (IIR)");
  // The high pass has auto order on, so the test does not fix the order for the new family and
  // compares just the end of the description.
  EXPECT_TRUE(
      d->CALCULATE_HighPassTypeStr->text().endsWith(QLatin1String(" elliptic (IIR) highpass")))
      << text(d->CALCULATE_HighPassTypeStr);
  EXPECT_TRUE(d->CALCULATE_HighPassShortTypeStr->text().startsWith(QLatin1String("fh")));
  EXPECT_EQ(d->highPassPixmapPath, QStringLiteral(":/Resource/HighPassResponseOk.jpg"));
}

TEST_F(CalculateDialogFilters, CancelSwitchesOffOnlyANeverConfiguredKind) {
  // The first check opens the design dialog; its Cancel unchecks the box again.
  CalcFiltSeen seen = calcFiltAnswer([&] { d->CALCULATE_LowPassGroup->setChecked(true); }, false);
  EXPECT_EQ(seen.answered, 1);
  EXPECT_FALSE(d->CALCULATE_LowPassGroup->isChecked());

  // The cancelled first attempt left the kind unconfigured and the box unchecked, so this check is
  // again a change and asks a second time.
  seen = calcFiltAnswer([&] { d->CALCULATE_LowPassGroup->setChecked(true); }, true,
                        calcFiltManualOrder(4));
  EXPECT_EQ(seen.answered, 1);
  EXPECT_TRUE(d->CALCULATE_LowPassGroup->isChecked());
  EXPECT_NE(d->calculationLabel->text().indexOf(QLatin1String(" filtlow")), -1);
  const QString description = d->CALCULATE_LowPassTypeStr->text();
  const QString order = d->CALCULATE_LowPassOrder->text();

  // Later: Cancel keeps everything, and the box switches the filter without asking.
  seen = calcFiltAnswer([&] { d->OnLowPassConfigure(); }, false, {});
  // The configure slot opens the dialog even for a kind that is already configured; it is the
  // group box that stops asking.
  EXPECT_EQ(seen.answered, 1);
  EXPECT_TRUE(d->CALCULATE_LowPassGroup->isChecked());
  EXPECT_EQ(d->CALCULATE_LowPassTypeStr->text(), description);
  EXPECT_EQ(d->CALCULATE_LowPassOrder->text(), order);
  seen = calcFiltAnswer(
      [&] {
        // Both toggles run under one answerer, so a count of 0 covers switching off as well as on.
        d->CALCULATE_LowPassGroup->setChecked(false);
        d->CALCULATE_LowPassGroup->setChecked(true);
      },
      false);
  EXPECT_EQ(seen.answered, 0);
  EXPECT_TRUE(d->CALCULATE_LowPassGroup->isChecked());
}

TEST_F(CalculateDialogFilters, FillingTheControlsConfiguresNothing) {
  // While this flag is set, a toggled group box must neither open the design dialog nor rewrite
  // the calculation label.
  d->fillingControls = true;
  d->CALCULATE_StopbandGroup->setChecked(false);
  // Set after the uncheck and before the check, so that any rewriting of the label by the check
  // would replace this word.
  d->calculationLabel->setText(QStringLiteral("kept"));
  const CalcFiltSeen seen =
      calcFiltAnswer([&] { d->CALCULATE_StopbandGroup->setChecked(true); }, false);
  d->fillingControls = false;
  EXPECT_EQ(seen.answered, 0);
  EXPECT_TRUE(d->CALCULATE_StopbandGroup->isChecked());
  // Contrast with the zero sampling rate case, where checking the box disabled the edge labels.
  EXPECT_TRUE(d->CALCULATE_StopBandFPass->isEnabled());
  EXPECT_EQ(d->calculationLabel->text(), QStringLiteral("kept"));
}

TEST_F(CalculateDialogFilters, TheDesignDialogIsAWindowOfItsOwnAndPaintsWhileOpen) {
  // Opened from the shown, always-on-top value export: a modal dialog window of its own above
  // it (never a plain child painted into the export's area), with its controls and plots drawn.
  d->showModeless();
  // The findings are gathered while the dialog is open and checked after it has closed; they start
  // false, so a dialog that never appears fails them.
  bool ownWindow = false, dialogType = false, aboveExport = false, updates = false, plotted = false,
       controls = false;
  int answered = 0;
  {
    vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFilterConfig"), [&](QWidget& w) {
      auto& c = static_cast<QVornaFiltConfigDialog&>(w);
      // The plot area is grabbed below, so the pending design has to be finished first.
      vornaTest::waitFor([&] { return !c.updateTimer->isActive(); }, 30000);
      ownWindow = c.isWindow() && c.isVisible() && c.isModal();
      dialogType = c.windowType() == Qt::Dialog;
      // The native window handle may be null and is tested before use. A transient parent equal to
      // the export's window is what ties the dialog to it in the stacking order.
      aboveExport = c.parentWidget() == d && c.windowHandle() &&
                    c.windowHandle()->transientParent() == d->windowHandle();
      // A widget with WA_DontShowOnScreen can count as visible without ever appearing, so
      // visibility alone would not be enough.
      updates = c.updatesEnabled() && !c.testAttribute(Qt::WA_DontShowOnScreen);
      // A drawn widget has more than one colour; an unpainted window grabs as one flat fill.
      const auto drawn = [](const QImage& image) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        // Each pixel is compared with the top left one and the first difference ends the search;
        // an empty image has no rows and counts as not drawn.
        for (int y = 0; y < rgb.height(); ++y)
          for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != rgb.pixel(0, 0))
              return true;
        return false;
      };
      const QImage whole = c.grab().toImage();
      // A button may sit inside nested containers, so its corner is mapped to the dialog's
      // coordinates before its part of the whole grab is cut out.
      const auto area = [&c](const QWidget* child) {
        return QRect(child->mapTo(&c, QPoint(0, 0)), child->size());
      };
      controls = !whole.isNull() && drawn(whole.copy(area(c.ui.okButton))) &&
                 drawn(whole.copy(area(c.ui.cancelButton)));
      plotted = drawn(c.ui.magPhasePlotArea->grab().toImage());
      QTest::mouseClick(c.ui.cancelButton, Qt::LeftButton);
    });
    // The first check of an unconfigured kind opens the dialog and comes back once the answerer
    // has cancelled it. The count is then read inside this block, because the answerer ends with
    // it.
    d->CALCULATE_LowPassGroup->setChecked(true);
    answered = answer.answered;
  }
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(ownWindow);
  EXPECT_TRUE(dialogType);
  EXPECT_TRUE(aboveExport);
  EXPECT_TRUE(updates);
  EXPECT_TRUE(controls);
  EXPECT_TRUE(plotted);
}

} // namespace

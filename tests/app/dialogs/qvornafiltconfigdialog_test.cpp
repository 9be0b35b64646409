// The filter design dialog: the edge spin box's adaptive step and its replacement of the form's
// boxes, the design pass (edges, natural frequencies, order limits and the order correction),
// what the display steps put on screen, and that OK only ever hands over the design on screen.
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/qvornafilterfreqspinbox.h"
#include "dsp/analysis/frequencyresponse.h"
#include "dsp/filtering/sectionfilter.h"
#include "plot/qvornaaxes.h"
#include "plot/qvornafigureplotarea.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtTest/QTest>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>

namespace {

using QVornaDialogs::QVornaFiltConfigDialog;
using QVornaDialogs::QVornaFilterFreqSpinBox;

TEST(FilterFreqSpinBox, StepsFollowTheValueAndSlowNearNyquistAndZero) {
  vornaTest::application();
  QVornaFilterFreqSpinBox box;
  box.setRange(0, 249.999);
  box.nyquistFreq = 250.0;
  const struct {
    double value;
    int steps;
    double step;
  } cases[] = {{150, 1, 1},         {245, 1, 0.25},    {249.99, 1, 0.1},  {50, 1, 0.1},
               {5, 1, 0.01},        {0.5, 1, 0.001},   {150, -1, 1},      {50, -1, 0.1},
               {5, -1, 0.01},       {1.5, -1, 0.0075}, {0.5, -1, 0.0005}, {0.05, -1, 0.0002},
               {0.005, -1, 0.00005}};
  for (const auto& c : cases) {
    box.setValue(c.value);
    EXPECT_NEAR(box.stepSize(c.steps), c.step, 1e-12) << c.value << " " << c.steps;
  }
  box.setValue(150);
  box.stepBy(1);
  EXPECT_DOUBLE_EQ(box.value(), 151);
  box.setValue(245);
  box.stepBy(1);
  EXPECT_DOUBLE_EQ(box.value(), 245.25);
  box.setValue(249.99);
  box.stepBy(1);
  EXPECT_DOUBLE_EQ(box.value(), box.maximum());
  // Ten steps (a page key, an accelerated repeat) move by one adaptive step; none by nothing.
  box.setValue(50);
  box.stepBy(10);
  EXPECT_DOUBLE_EQ(box.value(), 50.1);
  box.stepBy(0);
  EXPECT_DOUBLE_EQ(box.value(), 50.1);
}

TEST(FilterFreqSpinBox, ReplacesAGridCellAndABoxNestedInTheGrid) {
  vornaTest::application();
  QWidget parent;
  auto* grid = new QGridLayout(&parent);
  auto* inGrid = new QDoubleSpinBox(&parent);
  inGrid->setObjectName(QStringLiteral("inGrid"));
  inGrid->setDecimals(4);
  inGrid->setRange(1, 90);
  inGrid->setValue(12.34567);
  inGrid->setToolTip(QStringLiteral("tip"));
  grid->addWidget(inGrid, 2, 1, 1, 2);
  auto* row = new QHBoxLayout;
  grid->addLayout(row, 3, 0);
  auto* label = new QLabel(QStringLiteral("edge"), &parent);
  row->addWidget(label);
  auto* nested = new QDoubleSpinBox(&parent);
  nested->setObjectName(QStringLiteral("nested"));
  row->addWidget(nested);

  QPointer<QDoubleSpinBox> oldGrid = inGrid;
  QVornaFilterFreqSpinBox* out = nullptr;
  QVornaFilterFreqSpinBox* made = QVornaDialogs::replaceSpinBox(inGrid, &out);
  ASSERT_TRUE(made);
  EXPECT_EQ(made, out);
  int r = 0, c = 0, rs = 0, cs = 0;
  grid->getItemPosition(grid->indexOf(made), &r, &c, &rs, &cs);
  EXPECT_EQ((std::vector<int>{r, c, rs, cs}), (std::vector<int>{2, 1, 1, 2}));
  EXPECT_EQ(made->objectName(), QStringLiteral("inGrid"));
  EXPECT_EQ(made->toolTip(), QStringLiteral("tip"));
  EXPECT_EQ(made->decimals(), 4);
  EXPECT_DOUBLE_EQ(made->value(), 12.346); // rounded to 3 decimals before the 4 apply
  EXPECT_DOUBLE_EQ(made->minimum(), 1);
  EXPECT_DOUBLE_EQ(made->maximum(), 90);

  QVornaFilterFreqSpinBox* second = QVornaDialogs::replaceSpinBox(nested);
  ASSERT_TRUE(second);
  EXPECT_EQ(row->indexOf(second), 1);
  EXPECT_EQ(row->indexOf(label), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(oldGrid.isNull());

  QDoubleSpinBox orphan;
  EXPECT_EQ(QVornaDialogs::replaceSpinBox(&orphan), nullptr);
  EXPECT_EQ(QVornaDialogs::replaceSpinBox(nullptr), nullptr);
}

class FiltConfig : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    dialog = std::make_unique<QVornaFiltConfigDialog>();
  }
  // A run's set-up and its first design, as the update timer makes it.
  void run(const QString& type, double rate, const Vector_d& freq, const Vector_d& rip, int order,
           bool automatic, const QString& family) {
    dialog->prepareRun(type, rate, freq, rip, order, automatic, family);
    dialog->updateAxes();
  }
  QString status() const { return dialog->ui.FilterStatusLabel->text(); }
  bool okEnabled() const { return dialog->ui.okButton->isEnabled(); }
  std::unique_ptr<QVornaFiltConfigDialog> dialog;
};

TEST_F(FiltConfig, ConstructionReplacesTheEdgeBoxesAndKeepsTheRangeKeys) {
  auto& ui = dialog->ui;
  ASSERT_TRUE(dialog->fPassBox && dialog->fStopBox && dialog->fPass2Box && dialog->fStop2Box);
  EXPECT_EQ(static_cast<QDoubleSpinBox*>(dialog->fPassBox), ui.FPassSpin);
  EXPECT_EQ(dialog->fStop2Box->edgeRole, 3);
  EXPECT_EQ(dialog->fPassBox->partnerSpin.data(), static_cast<QDoubleSpinBox*>(dialog->fStopBox));
  EXPECT_EQ(ui.FPassSpin->decimals(), 3);
  EXPECT_EQ(ui.rangeCombo->itemData(2).toString(), QStringLiteral("stop band"));
  EXPECT_EQ(dialog->testSignal.n_elem, 1001u);
  EXPECT_GE(dialog->testSignal[0], 0.0);
  EXPECT_LE(dialog->testSignal[0], 0.1);
  EXPECT_FALSE(dialog->lowPassConfigured || dialog->highPassConfigured ||
               dialog->stopBandConfigured || dialog->passBandConfigured);
  ui.autoOrderCheck->setChecked(true);
  EXPECT_FALSE(ui.OrderSpin->isEnabled());
  ui.autoOrderCheck->setChecked(false);
  EXPECT_TRUE(ui.OrderSpin->isEnabled());
}

TEST_F(FiltConfig, InitControlsSetsRangesPerTypeAndLeavesShortVectorsAlone) {
  dialog->prepareRun("LowPass", 500, {30, 40}, {3, 40}, 4, false, "butterworth (IIR)");
  auto& ui = dialog->ui;
  EXPECT_EQ(ui.SampRateEdit->text(), QStringLiteral("500"));
  EXPECT_DOUBLE_EQ(ui.FPassSpin->minimum(), 0.001);
  EXPECT_DOUBLE_EQ(ui.FPassSpin->maximum(), 39.999);
  EXPECT_DOUBLE_EQ(ui.FPassSpin->value(), 30);
  EXPECT_DOUBLE_EQ(ui.FStopSpin->minimum(), 30.001);
  EXPECT_DOUBLE_EQ(ui.FStopSpin->maximum(), 249.999);
  EXPECT_DOUBLE_EQ(ui.FStopSpin->value(), 40);
  EXPECT_DOUBLE_EQ(ui.RPassSpin->value(), 3);
  EXPECT_DOUBLE_EQ(ui.RStopSpin->value(), 40);
  EXPECT_TRUE(ui.FPassSpin2->isHidden());
  EXPECT_TRUE(ui.FStopLabel2->isHidden());
  EXPECT_EQ(ui.OrderSpin->value(), 4);
  EXPECT_TRUE(ui.OrderSpin->isEnabled());
  EXPECT_EQ(dialog->fPassBox->nyquistFreq, 250.0);
  EXPECT_EQ(dialog->fPassBox->filterKind, QStringLiteral("LowPass"));
  EXPECT_FALSE(okEnabled()); // nothing designed yet

  // A band type given two edges would be read past their end: the controls keep their values.
  dialog->prepareRun("StopBand", 500, {30, 40}, {3, 40}, 4, true, "chebyshev1");
  EXPECT_DOUBLE_EQ(ui.FStopSpin->value(), 40);
  EXPECT_EQ(ui.filterTypeCombo->currentIndex(), -1);
  EXPECT_FALSE(ui.OrderSpin->isEnabled());
}

TEST_F(FiltConfig, EdgesAndNaturalFrequenciesOfAManualDesign) {
  auto& ui = dialog->ui;
  run("LowPass", 250, {10, 20}, {1, 40}, 4, false, "butterworth (IIR)");
  EXPECT_DOUBLE_EQ(ui.FPassSpin->maximum(), 19.999);
  EXPECT_DOUBLE_EQ(ui.FStopSpin->minimum(), 10.001);
  ASSERT_EQ(dialog->passFreqVec.n_elem, 1u);
  EXPECT_DOUBLE_EQ(dialog->passFreqVec[0], 0.08);
  EXPECT_DOUBLE_EQ(dialog->stopFreqVec[0], 0.16);
  EXPECT_NEAR(dialog->wnVec[0], 0.0819512195, 1e-10);
  EXPECT_EQ(dialog->numVec.n_elem, 5u);
  EXPECT_TRUE(okEnabled());
  // Order 4 with these natural frequencies meets neither edge: the check says so.
  EXPECT_TRUE(status().startsWith(QStringLiteral("Warning: the design misses what was asked: "
                                                 "pass edge 10 Hz")))
      << status().toStdString();

  run("PassBand", 250, {5, 8, 30, 40}, {1, 40}, 3, false, "butterworth (IIR)");
  EXPECT_NEAR(dialog->passFreqVec[0], 0.064, 1e-12);
  EXPECT_NEAR(dialog->passFreqVec[1], 0.24, 1e-12);
  EXPECT_NEAR(dialog->stopFreqVec[0], 0.04, 1e-12);
  EXPECT_NEAR(dialog->stopFreqVec[1], 0.32, 1e-12);
  EXPECT_NEAR(dialog->wnVec[0], 0.0634146, 1e-7);
  EXPECT_NEAR(dialog->wnVec[1], 0.2419512, 1e-7);
  EXPECT_DOUBLE_EQ(ui.FStopSpin2->maximum(), 124.999);
  // A band design of order n has 2n + 1 coefficients and is taken as it is.
  EXPECT_EQ(dialog->numVec.n_elem, 7u);
  EXPECT_EQ(ui.OrderSpin->value(), 3);
  EXPECT_FALSE(dialog->orderRetry);
}

// Edges given out of order (a band stop whose upper pass edge lies below its upper stop edge)
// are shown and designed as given, not pushed a thousandth of a hertz past their neighbours: OK
// without an edit hands back what was shown. The order bounds then only let an edge move
// towards order. An edge beyond the Nyquist frequency stands as well, and designs nothing.
TEST_F(FiltConfig, EdgesGivenOutOfOrderStandAsGivenAndMoveOnlyTowardsOrder) {
  auto& ui = dialog->ui;
  run("StopBand", 1000, {49, 49.5, 51, 50.5}, {3, 25}, 2, false, "butterworth (IIR)");
  EXPECT_DOUBLE_EQ(ui.FPassSpin->value(), 49);
  EXPECT_DOUBLE_EQ(ui.FStopSpin->value(), 49.5);
  EXPECT_DOUBLE_EQ(ui.FStopSpin2->value(), 51);
  EXPECT_DOUBLE_EQ(ui.FPassSpin2->value(), 50.5);
  ASSERT_TRUE(okEnabled()) << status().toStdString();
  EXPECT_DOUBLE_EQ(dialog->passFreqVec[1] * 500, 50.5);
  EXPECT_DOUBLE_EQ(dialog->stopFreqVec[1] * 500, 51);
  EXPECT_EQ(dialog->numVec.n_elem, 5u);
  // Neither moves further out of order; the stop edge moved below the pass edge is held there.
  EXPECT_DOUBLE_EQ(ui.FStopSpin2->maximum(), 51);
  EXPECT_DOUBLE_EQ(ui.FPassSpin2->minimum(), 50.5);
  ui.FStopSpin2->setValue(50.3);
  EXPECT_DOUBLE_EQ(ui.FStopSpin2->value(), 50.3);
  EXPECT_DOUBLE_EQ(ui.FStopSpin2->maximum(), 50.499);
  EXPECT_DOUBLE_EQ(ui.FPassSpin2->minimum(), 50.301);
  EXPECT_DOUBLE_EQ(ui.FPassSpin2->value(), 50.5);
  EXPECT_TRUE(okEnabled());

  // 520 Hz at 1000 Hz: shown, refused.
  run("LowPass", 1000, {500, 520}, {3, 45}, 15, false, "butterworth (IIR)");
  EXPECT_DOUBLE_EQ(ui.FPassSpin->value(), 500);
  EXPECT_DOUBLE_EQ(ui.FStopSpin->value(), 520);
  EXPECT_FALSE(okEnabled());
  EXPECT_EQ(status(), QStringLiteral("Filter settings seem inadequate!"));
  ui.FPassSpin->setValue(480);
  ui.FStopSpin->setValue(499);
  EXPECT_DOUBLE_EQ(ui.FStopSpin->value(), 499);
  EXPECT_DOUBLE_EQ(ui.FStopSpin->maximum(), 499.999);
  EXPECT_TRUE(okEnabled()) << status().toStdString();
}

// A number typed into an edge box past a neighbouring edge (or 0 Hz, or the Nyquist frequency) is
// not taken when the editing ends: the box keeps its value and the note beneath it says why; a
// number it takes clears the note. Numbers above the box's range can be typed as well, not
// swallowed key by key.
TEST_F(FiltConfig, AnEdgeTypedPastItsNeighbourIsNotTakenAndTheNoteSaysWhy) {
  auto& ui = dialog->ui;
  const struct {
    const char* type;
    Vector_d edges;
    QDoubleSpinBox* Ui_QVornaFilterConfig::*box;
    const char* typed;
    double kept;
    const char* note;
    double taken; // a number the box takes afterwards
  } cases[] = {
      {"LowPass",
       {30, 40},
       &Ui_QVornaFilterConfig::FStopSpin,
       "20",
       40,
       "20 Hz not taken: FStop must lie above FPass (30 Hz); it stays at 40 Hz.",
       45},
      {"HighPass",
       {1, 0.5},
       &Ui_QVornaFilterConfig::FStopSpin,
       "2",
       0.5,
       "2 Hz not taken: FStop must lie below FPass (1 Hz); it stays at 0.5 Hz.",
       0.7},
      {"LowPass",
       {30, 40},
       &Ui_QVornaFilterConfig::FPassSpin,
       "0",
       30,
       "0 Hz not taken: FPass must lie above 0 Hz; it stays at 30 Hz.",
       25},
      {"PassBand",
       {5, 8, 30, 40},
       &Ui_QVornaFilterConfig::FStopSpin2,
       "300",
       40,
       "300 Hz not taken: second FStop must lie below the Nyquist frequency (250 Hz); it stays "
       "at 40 Hz.",
       45},
      {"StopBand",
       {45, 48, 52, 55},
       &Ui_QVornaFilterConfig::FStopSpin2,
       "47",
       52,
       "47 Hz not taken: second FStop must lie above FStop (48 Hz); it stays at 52 Hz.",
       51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    run(c.type, 500, c.edges, {3, 40}, 4, false, "butterworth (IIR)");
    dialog->show();
    QDoubleSpinBox* box = ui.*c.box;
    const QString noteName = box->objectName() + QStringLiteral("Note");
    auto* note = dialog->findChild<QLabel*>(noteName);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isHidden());
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(box->value(), c.kept);
    // Return on a number not taken leaves the dialog open with the note in view, instead of
    // handing over the old value through the default button.
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QString::fromLatin1(c.note));
    // The note has a row of its own across the dialog, beneath every edge field: wrapped whole,
    // over no label or box of the edge column.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect noteRect(note->mapTo(dialog.get(), QPoint()), note->size());
    EXPECT_TRUE(note->wordWrap());
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    EXPECT_GE(noteRect.width(), dialog->width() / 2);
    for (QWidget* field : std::initializer_list<QWidget*>{
             ui.FPassLabel, ui.FPassSpin, ui.FPassLabel2, ui.FPassSpin2, ui.FStopLabel,
             ui.FStopSpin, ui.FStopLabel2, ui.FStopSpin2, ui.RPassLabel, ui.RStopLabel,
             ui.FilterStatusLabel, ui.okButton}) {
      const QRect fieldRect(field->mapTo(dialog.get(), QPoint()), field->size());
      EXPECT_FALSE(field->isVisible() && noteRect.intersects(fieldRect))
          << field->objectName().toStdString();
      if (field->isVisible()) {
        EXPECT_GE(noteRect.top(), fieldRect.top()) << field->objectName().toStdString();
      }
    }

    box->selectAll();
    QTest::keyClicks(box, QString::number(c.taken));
    box->clearFocus(); // the editing ends as a click elsewhere ends it
    EXPECT_DOUBLE_EQ(box->value(), c.taken);
    EXPECT_TRUE(note->isHidden());
  }
}

// The notes and the status beside the boxes write their numbers as the boxes do.
TEST_F(FiltConfig, NotesAndStatusWriteNumbersInTheBoxesLocale) {
  const QLocale previous;
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    const bool german = locale.language() == QLocale::German;
    dialog = std::make_unique<QVornaFiltConfigDialog>();
    run("LowPass", 500, {30.5, 40.5}, {3, 40}, 2, false, "butterworth (IIR)");
    EXPECT_TRUE(status().contains(german ? QStringLiteral("stop edge 40,5 Hz is at -")
                                         : QStringLiteral("stop edge 40.5 Hz is at -")))
        << status().toStdString();
    dialog->show();
    QDoubleSpinBox* box = dialog->ui.FStopSpin;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("20"));
    QTest::keyClick(box, Qt::Key_Return);
    const auto* note = dialog->findChild<QLabel*>(QStringLiteral("FStopSpinNote"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text().toStdString(),
              german
                  ? "20 Hz not taken: FStop must lie above FPass (30,5 Hz); it stays at 40,5 Hz."
                  : "20 Hz not taken: FStop must lie above FPass (30.5 Hz); it stays at 40.5 Hz.");
    dialog.reset();
  }
  QLocale::setDefault(previous);
}

// A band-stop needs FPass < FStop < second FStop < second FPass. Edges out of that order still
// design (and OK still hands them over), but the status must not call them ok; an edit that
// puts them in order clears the warning. Edges in order get the check of the response at them,
// which order 2 misses at the stop edges.
TEST_F(FiltConfig, TheStatusSaysWhenStopBandEdgesMakeNoBandStop) {
  const QString misses = QStringLiteral("Warning: the design misses what was asked: stop edge ");
  const struct {
    Vector_d edges; // pass, stop, second stop, second pass [Hz]
    bool bandStop;
  } cases[] = {
      {{49, 49.5, 50.5, 51}, true},  {{45, 48, 52, 55}, true},
      {{49, 49.5, 51, 50.5}, false}, // the upper pass edge inside the upper stop edge
      {{49.5, 49, 50.5, 51}, false}, // the lower pass edge inside the lower stop edge
      {{49.5, 49, 51, 50.5}, false}, // both: a band-pass's edges
      {{49, 49.5, 49.5, 51}, false}, // the stop edges coincide
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.edges.t());
    run("StopBand", 1000, c.edges, {3, 25}, 2, false, "butterworth (IIR)");
    ASSERT_TRUE(okEnabled()) << status().toStdString();
    if (c.bandStop)
      EXPECT_TRUE(status().startsWith(misses)) << status().toStdString();
    else
      EXPECT_TRUE(status().startsWith(QStringLiteral("Warning: these edges make no band-stop")))
          << status().toStdString();
  }
  run("StopBand", 1000, {49, 49.5, 51, 50.5}, {3, 25}, 2, false, "butterworth (IIR)");
  EXPECT_EQ(status(), QStringLiteral("Warning: these edges make no band-stop, which needs FPass < "
                                     "FStop < second FStop < second FPass (here 49 / 49.5 / 51 / "
                                     "50.5 Hz)!"));
  dialog->ui.FStopSpin2->setValue(50.3);
  EXPECT_TRUE(status().startsWith(misses)) << status().toStdString();
  EXPECT_TRUE(status().contains(QStringLiteral("stop edge 50.3 Hz"))) << status().toStdString();
}

TEST_F(FiltConfig, AnOrderAboveTheLimitKeepsTheShownDesignAndSwitchesOkOff) {
  auto& ui = dialog->ui;
  run("LowPass", 500, {30, 40}, {3, 40}, 4, false, "butterworth (IIR)");
  ASSERT_TRUE(okEnabled());
  const Vector_d shown = dialog->numVec;
  const QString firstCell = ui.coefficientsTable->item(0, 0)->text();
  ui.OrderSpin->setValue(81);
  // The order is named with the range it must lie in, as the edges' notes name theirs.
  EXPECT_EQ(status(), QStringLiteral("Warning: bad filter settings! Order 81 not taken: the "
                                     "butterworth (IIR) design takes orders 1 ... 80."));
  EXPECT_EQ(ui.coefficientsTable->rowCount(), 5);
  EXPECT_EQ(ui.coefficientsTable->item(0, 0)->text(), firstCell);
  EXPECT_TRUE(arma::approx_equal(dialog->numVec, shown, "absdiff", 0.0));
  EXPECT_FALSE(okEnabled());
  // OK is off, and so is a direct accept: nothing is marked as designed.
  dialog->accept();
  EXPECT_FALSE(dialog->lowPassConfigured);
  ui.OrderSpin->setValue(6);
  EXPECT_TRUE(okEnabled());
  EXPECT_EQ(dialog->numVec.n_elem, 7u);
}

TEST_F(FiltConfig, CheckFilterOrderLimits) {
  const struct {
    const char* family;
    int order;
    bool throws;
  } cases[] = {{"butterworth (IIR)", 80, false}, {"butterworth (IIR)", 81, true},
               {"elliptic (IIR)", 40, false},    {"elliptic (IIR)", 41, true},
               {"kaiser (FIR)", 15000, false},   {"hamming (FIR)", -1, true},
               {"chebyshev1", 100000, false}};
  for (const auto& c : cases) {
    bool thrown = false;
    try {
      dialog->checkFilterOrder(QString::fromLatin1(c.family), c.order);
    } catch (int code) {
      thrown = code == 2;
    }
    EXPECT_EQ(thrown, c.throws) << c.family << " " << c.order;
  }
}

TEST_F(FiltConfig, AnFirFamilyNeverKeepsAutomaticOrder) {
  auto& ui = dialog->ui;
  run("LowPass", 500, {30, 40}, {3, 40}, 8, true, "butterworth (IIR)");
  EXPECT_FALSE(ui.OrderSpin->isEnabled());
  ui.OrderSpin->blockSignals(true);
  ui.OrderSpin->setValue(30);
  ui.OrderSpin->blockSignals(false);
  ui.filterTypeCombo->setCurrentText(QStringLiteral("kaiser (FIR)"));
  EXPECT_FALSE(ui.autoOrderCheck->isChecked());
  EXPECT_EQ(dialog->order, 30);
  EXPECT_EQ(dialog->numVec.n_elem, 31u);
  ui.autoOrderCheck->setChecked(true);
  EXPECT_FALSE(ui.autoOrderCheck->isChecked());
}

TEST_F(FiltConfig, ARefusedOrderMovesTheSpinBoxOnceInTheUsersDirection) {
  // An FIR high-pass needs an even order: an odd one comes back one longer than promised.
  auto& ui = dialog->ui;
  run("HighPass", 500, {20, 10}, {3, 40}, 10, false, "hamming (FIR)");
  ASSERT_EQ(dialog->lastOrder, 10);
  ui.OrderSpin->setValue(11);
  EXPECT_EQ(ui.OrderSpin->value(), 12);
  EXPECT_EQ(dialog->numVec.n_elem, 13u);
  EXPECT_TRUE(dialog->orderRetry);
  ui.OrderSpin->setValue(13); // refused again, but the retry flag shows it as designed
  EXPECT_EQ(ui.OrderSpin->value(), 13);
  EXPECT_EQ(dialog->numVec.n_elem, 15u);
  EXPECT_FALSE(dialog->orderRetry);
  ui.OrderSpin->setValue(15);
  EXPECT_EQ(ui.OrderSpin->value(), 16);
  EXPECT_EQ(dialog->numVec.n_elem, 17u);
  EXPECT_TRUE(okEnabled());
}

TEST_F(FiltConfig, LongFirDesignsPassTheTestFiltering) {
  run("PassBand", 1000, {0.5, 1, 40, 45}, {3, 40}, 3000, false, "kaiser (FIR)");
  // Filtered and shown; a 0.5 Hz transition at 1000 Hz is more than 3000 taps give.
  EXPECT_TRUE(status().startsWith(QStringLiteral("Warning: the design misses what was asked: "
                                                 "pass edge 1 Hz")))
      << status().toStdString();
  EXPECT_TRUE(okEnabled());
  EXPECT_EQ(dialog->numVec.n_elem, 3001u);
  EXPECT_EQ(dialog->filteredTestSignal.n_elem, dialog->testSignal.n_elem);
  EXPECT_GE(dialog->testSignal.n_elem, 9001u);
}

// Designs whose b / a double precision cannot hold: the ERP/ERF low-pass 40/50 Hz at 2048 Hz at
// its automatic order (13), manual orders up to the family's limit, elliptic, and a band-stop.
// They are designed and shown from their sections, so OK stays on and the responses are the
// design's.
TEST_F(FiltConfig, HighOrdersAndEllipticDesignsAt2048HzAreAccepted) {
  auto& ui = dialog->ui;
  const auto shown = [&](const std::string& what) {
    // Shown, not refused: manual orders below the estimate miss the stop edge and say so.
    EXPECT_TRUE(status() == QStringLiteral("Filter settings seem ok!") ||
                status().startsWith(QStringLiteral("Warning: the design misses what was asked")))
        << what << ": " << status().toStdString();
    EXPECT_TRUE(okEnabled()) << what;
    EXPECT_EQ(vornaMath::SectionsOrder(dialog->sosMat), static_cast<int>(dialog->denVec.n_elem) - 1)
        << what;
    EXPECT_TRUE(dialog->filteredTestSignal.is_finite()) << what;
    EXPECT_TRUE(dialog->impulseVec.is_finite()) << what;
    // Pass band within the ripple, no gain above 0 dB; deep in the stop band of the highest
    // orders the magnitude underflows and shows as a gap (NaN).
    for (arma::uword i = 0; i < dialog->freqVec.n_elem; ++i) {
      if (std::isnan(dialog->magVec(i))) {
        ASSERT_GT(dialog->freqVec(i), 200.0) << what;
        continue;
      }
      if (dialog->freqVec(i) < 30.0) {
        ASSERT_GT(dialog->magVec(i), -3.01) << what << " at " << dialog->freqVec(i) << " Hz";
      }
      ASSERT_LT(dialog->magVec(i), 1e-6) << what << " at " << dialog->freqVec(i) << " Hz";
    }
  };
  run("LowPass", 2048, {40, 50}, {3, 45}, 4, true, "butterworth (IIR)");
  EXPECT_GE(dialog->order, 13);
  shown("automatic order");
  EXPECT_EQ(status(), QStringLiteral("Filter settings seem ok!")) << status().toStdString();
  ui.autoOrderCheck->setChecked(false);
  for (const int n : {13, 14, 20, 40, 80}) {
    ui.OrderSpin->setValue(n);
    ASSERT_EQ(dialog->numVec.n_elem, static_cast<arma::uword>(n) + 1);
    shown("butterworth order " + std::to_string(n));
  }
  ui.filterTypeCombo->setCurrentText(QStringLiteral("elliptic (IIR)"));
  ui.autoOrderCheck->setChecked(true);
  shown("elliptic, automatic order");
  ui.autoOrderCheck->setChecked(false);
  for (const int n : {13, 20, 40}) {
    ui.OrderSpin->setValue(n);
    shown("elliptic order " + std::to_string(n));
  }
  run("StopBand", 2048, {49, 49.5, 50.5, 51}, {3, 45}, 13, false, "butterworth (IIR)");
  EXPECT_TRUE(status() == QStringLiteral("Filter settings seem ok!") ||
              status().startsWith(QStringLiteral("Warning: the design misses what was asked")))
      << status().toStdString();
  EXPECT_TRUE(okEnabled());
  EXPECT_EQ(vornaMath::SectionsOrder(dialog->sosMat), 26);
}

TEST_F(FiltConfig, ToleranceLinesLimitsAndViewRanges) {
  auto& ui = dialog->ui;
  run("LowPass", 500, {30, 40}, {6, 40}, 4, false, "butterworth (IIR)");
  const auto& lines = dialog->magPhaseAxes->lines;
  ASSERT_EQ(lines.size(), 7);
  auto expectLine = [&](int i, double x0, double x1, double y) {
    EXPECT_DOUBLE_EQ(lines[i].x[0], x0) << i;
    EXPECT_DOUBLE_EQ(lines[i].x[1], x1) << i;
    EXPECT_DOUBLE_EQ(lines[i].y[0], y) << i;
  };
  // The pass-band ripple drawn is the APass the spin box shows, the one the design meets.
  expectLine(2, 0, 30, 6);
  expectLine(3, 0, 30, -6);
  expectLine(4, 40, 250, -40);
  EXPECT_TRUE(std::isnan(lines[5].x[0]) && std::isnan(lines[6].y[0]));
  EXPECT_EQ(lines[2].colour, QColor(Qt::green));
  EXPECT_DOUBLE_EQ(dialog->magLimits.first, -60);
  EXPECT_GE(dialog->magLimits.second, 6);
  EXPECT_DOUBLE_EQ(dialog->freqLimits.second, 250);
  ui.rangeCombo->setCurrentIndex(1);
  EXPECT_DOUBLE_EQ(dialog->freqLimits.second, 30);
  ui.rangeCombo->setCurrentIndex(2);
  EXPECT_DOUBLE_EQ(dialog->freqLimits.first, 40);
  EXPECT_DOUBLE_EQ(dialog->magPhaseAxes->xScale.min, 40);
}

// |H| in dB of an FIR design at f Hz, summed here term by term.
double firMagnitudeAt(const Vector_d& b, double f, double rate) {
  std::complex<double> sum = 0.0;
  for (arma::uword k = 0; k < b.n_elem; ++k)
    sum += b[k] * std::polar(1.0, -2.0 * std::numbers::pi * f * double(k) / rate);
  return 20.0 * std::log10(std::abs(sum));
}

// The study's ERP/ERF band-pass (stop 0.05, pass 0.1 to 45, stop 47 Hz; APass 3, AStop 25 dB;
// Hamming FIR of order 250 at 512 Hz) cannot cut 0.05 Hz: the check says which edges miss and
// by how much, from the designed response at the edges, and OK still hands the design over.
TEST_F(FiltConfig, TheCheckComparesTheResponseAtTheEdgesWithWhatWasAsked) {
  run("PassBand", 512, {0.05, 0.1, 45, 47}, {3, 25}, 250, false, "hamming (FIR)");
  ASSERT_TRUE(okEnabled());
  const double at005 = firMagnitudeAt(dialog->numVec, 0.05, 512);
  ASSERT_GT(at005, -25.0 + 15.0); // far from the 25 dB asked
  const QString text = status();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Warning: the design misses what was asked: ")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(
      QStringLiteral("stop edge 0.05 Hz is at %1 dB, %2 dB short of the "
                     "25.0 dB asked")
          .arg(QString::number(at005, 'f', 1), QString::number(at005 + 25.0, 'f', 1))))
      << text.toStdString();
  const double at47 = firMagnitudeAt(dialog->numVec, 47, 512);
  EXPECT_EQ(text.contains(QStringLiteral("stop edge 47 Hz")), at47 > -25.0) << text.toStdString();
  const double at45 = firMagnitudeAt(dialog->numVec, 45, 512);
  EXPECT_EQ(text.contains(QStringLiteral("pass edge 45 Hz")), at45 < -3.0) << text.toStdString();

  // Which edges miss, per design; a design that meets every edge is ok.
  const struct {
    const char* type;
    Vector_d edges;
    Vector_d rip;
    int order;
    bool automatic;
    const char* family;
    QStringList named; // empty: "ok"
  } cases[] = {
      {"LowPass", {30, 40}, {3, 40}, 4, true, "butterworth (IIR)", {}},
      {"LowPass", {30, 40}, {3, 40}, 2, false, "butterworth (IIR)", {"stop edge 40 Hz"}},
      {"HighPass", {40, 30}, {3, 40}, 2, false, "butterworth (IIR)", {"stop edge 30 Hz"}},
      {"HighPass", {40, 30}, {3, 40}, 4, true, "elliptic (IIR)", {}},
      {"PassBand", {5, 8, 12, 15}, {3, 40}, 4, true, "butterworth (IIR)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.family + " order " + std::to_string(c.order));
    run(c.type, 500, c.edges, c.rip, c.order, c.automatic, c.family);
    ASSERT_TRUE(okEnabled()) << status().toStdString();
    if (c.named.isEmpty()) {
      EXPECT_EQ(status(), QStringLiteral("Filter settings seem ok!"));
      continue;
    }
    for (const QString& edge : c.named)
      EXPECT_TRUE(status().contains(edge)) << status().toStdString();
    EXPECT_FALSE(status().contains(QStringLiteral("pass edge"))) << status().toStdString();
  }
}

// The Range choice shows the band it names; the band-pass's stop band (its lower one, with the
// transition) is drawn on a grid of its own, fine enough for 0 to 0.1 Hz at 512 Hz.
TEST_F(FiltConfig, TheRangeChoiceChangesTheViewOfABandPass) {
  auto& ui = dialog->ui;
  run("PassBand", 512, {0.05, 0.1, 45, 47}, {3, 25}, 250, false, "hamming (FIR)");
  const auto& curve = dialog->magPhaseAxes->lines[0];
  EXPECT_DOUBLE_EQ(dialog->magPhaseAxes->xScale.max, 256);
  const arma::uword full = curve.x.n_elem;
  ui.rangeCombo->setCurrentIndex(2); // stop band
  EXPECT_DOUBLE_EQ(dialog->freqLimits.first, 0);
  EXPECT_DOUBLE_EQ(dialog->freqLimits.second, 0.1);
  EXPECT_DOUBLE_EQ(dialog->magPhaseAxes->xScale.max, 0.1);
  ASSERT_EQ(curve.x.n_elem, full);
  EXPECT_DOUBLE_EQ(curve.x[0], 0);
  EXPECT_NEAR(curve.x[curve.x.n_elem - 1], 0.1, 1e-12);
  const arma::uword middle = curve.x.n_elem / 2;
  EXPECT_NEAR(curve.y[middle], firMagnitudeAt(dialog->numVec, curve.x[middle], 512), 1e-6);
  ui.rangeCombo->setCurrentIndex(1); // pass band
  EXPECT_DOUBLE_EQ(dialog->freqLimits.first, 0.1);
  EXPECT_DOUBLE_EQ(dialog->freqLimits.second, 45);
  ui.rangeCombo->setCurrentIndex(0);
  EXPECT_DOUBLE_EQ(dialog->magPhaseAxes->xScale.max, 256);
  EXPECT_EQ(curve.x.n_elem, dialog->freqVec.n_elem);
  EXPECT_DOUBLE_EQ(curve.x[1], dialog->freqVec[1]);
}

// The magnitude curve of a band stop is the response of the coefficients the dialog hands over:
// the plotted line's own data, point by point on the frequency axis in Hz.
TEST_F(FiltConfig, TheStopBandCurveIsTheResponseOfTheStoredCoefficients) {
  for (const char* family : {"butterworth (IIR)", "elliptic (IIR)"}) {
    SCOPED_TRACE(family);
    run("StopBand", 500, {48, 49, 51, 52}, {3, 45}, 3, false, family);
    ASSERT_TRUE(okEnabled());
    const Vector_c h = vornaMath::FilterFrequencyResponse(
        dialog->numVec, dialog->denVec, 2048, 500, Vector_d(), vornaIo::vornaString("onesided"));
    const Vector_d stored = 20.0 * arma::log10(arma::abs(h));
    const auto& curve = dialog->magPhaseAxes->lines[0];
    ASSERT_EQ(curve.x.n_elem, stored.n_elem);
    ASSERT_EQ(curve.y.n_elem, stored.n_elem);
    for (arma::uword i = 0; i < stored.n_elem; ++i) {
      ASSERT_NEAR(curve.x[i], i * 500.0 / 4096, 1e-9) << i;
      // Deep in the notch the two roundings of the same filter part by a thousandth of a dB.
      ASSERT_NEAR(curve.y[i], stored[i], 1e-6 + 1e-5 * std::abs(stored[i])) << curve.x[i] << " Hz";
    }
    const arma::uword at10 = 82, at50 = 410;                    // 10.01 and 50.05 Hz
    const double ripple = family[0] == 'b' ? 1e-6 : 1.5 + 1e-6; // half the APass shown
    EXPECT_GT(curve.y[at10], -ripple);
    EXPECT_LT(curve.y[at10], 1e-6);
    EXPECT_LT(curve.y[at50], -45.0);
  }
}

TEST_F(FiltConfig, FirDelaysAreFlatAndInfiniteMagnitudesAreGaps) {
  run("LowPass", 500, {30, 40}, {3, 40}, 40, false, "hamming (FIR)");
  const double pm = dialog->phaseDelayMean;
  EXPECT_NEAR(dialog->groupDelayMean, 20.0, 1e-6); // half the order
  EXPECT_DOUBLE_EQ(dialog->phaseDelayLimits.first, pm - 1.1);
  EXPECT_DOUBLE_EQ(dialog->phaseDelayLimits.second, pm + 0.9);
  EXPECT_DOUBLE_EQ(dialog->groupDelayLimits.first, dialog->groupDelayMean - 0.9);
  EXPECT_TRUE(arma::all(dialog->phaseDelayVec == pm));

  dialog->magVec[5] = -std::numeric_limits<double>::infinity();
  dialog->magVec[6] = 99.0;
  dialog->configureScaling("LowPass", 500, {3, 40}, "full view");
  EXPECT_TRUE(std::isnan(dialog->magVec[5]));
  EXPECT_DOUBLE_EQ(dialog->magLimits.second, 99.0);
}

TEST_F(FiltConfig, CoefficientRowsFollowTheNumerator) {
  auto* table = dialog->ui.coefficientsTable;
  dialog->setCoefficients({0.5, 1, 2, 3, 4}, {1, 2, 3});
  EXPECT_EQ(table->rowCount(), 5);
  EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("0.5") + QString(39, QLatin1Char('0')));
  EXPECT_EQ(table->item(4, 1)->text(), QString());
  dialog->setCoefficients({1, 2, 3}, {1, 2, 3, 4, 5});
  EXPECT_EQ(table->rowCount(), 3);
}

TEST_F(FiltConfig, ABurstOfResizesRedrawsEachPlotOnceAtTheNewSize) {
  dialog->resize(700, 480);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  run("LowPass", 500, {30, 40}, {3, 40}, 4, false, "butterworth (IIR)");
  ASSERT_TRUE(okEnabled());
  // Any redraw the showing asked for is over.
  ASSERT_TRUE(vornaTest::waitFor(
      [&] { return !dialog->redrawTimer->isActive() && !dialog->updateTimer->isActive(); }, 30000));
  int redraws[3] = {0, 0, 0};
  const QVornaPlot::QVornaAxes* axes[3] = {dialog->magPhaseAxes, dialog->impulseAxes,
                                           dialog->delayAxes};
  for (int k = 0; k < 3; ++k)
    QObject::connect(axes[k], &QVornaPlot::QVornaAxes::axesChanged,
                     [&redraws, k] { ++redraws[k]; });
  for (int i = 1; i <= 12; ++i) {
    dialog->resize(700 + 15 * i, 480 + 10 * i);
    QCoreApplication::processEvents(); // delivers the resize, no time passes
  }
  EXPECT_EQ(redraws[0] + redraws[1] + redraws[2], 0) << "redrawn while the resizes went on";
  EXPECT_TRUE(dialog->redrawTimer->isActive());
  EXPECT_TRUE(vornaTest::waitFor([&] { return !dialog->redrawTimer->isActive(); }, 30000));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(redraws[k], 1) << "plot " << k;
  const QVornaPlot::QVornaFigurePlotArea* area = dialog->ui.magPhasePlotArea;
  EXPECT_EQ(area->image.size(), area->size());
}

// A status naming several edges wraps to more lines and takes room from the plots: they are
// drawn again at their new size, not cut off at the bottom.
TEST_F(FiltConfig, AWrappedStatusRedrawsThePlotsAtTheirNewSize) {
  dialog->resize(671, 458);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  run("LowPass", 500, {30, 40}, {3, 40}, 4, true, "butterworth (IIR)");
  ASSERT_EQ(status(), QStringLiteral("Filter settings seem ok!"));
  ASSERT_TRUE(vornaTest::waitFor(
      [&] { return !dialog->redrawTimer->isActive() && !dialog->updateTimer->isActive(); }, 30000));
  const QVornaPlot::QVornaFigurePlotArea* area = dialog->ui.magPhasePlotArea;
  const int height = area->height();
  run("PassBand", 512, {0.05, 0.1, 45, 47}, {3, 25}, 250, false, "hamming (FIR)");
  ASSERT_TRUE(status().startsWith(QStringLiteral("Warning: the design misses")));
  // The layout takes the longer status.
  ASSERT_TRUE(vornaTest::waitFor([&] { return area->height() < height; }, 5000))
      << area->height() << " " << dialog->ui.FilterStatusLabel->height();
  EXPECT_TRUE(vornaTest::waitFor([&] { return !dialog->redrawTimer->isActive(); }, 30000));
  EXPECT_EQ(area->image.size(), area->size());
}

TEST_F(FiltConfig, ExecDesignsAfterTheLoopStartsAndOkMarksTheType) {
  bool sawValid = false;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFilterConfig"), [&](QWidget&) {
    // The first design comes a moment after the loop started.
    sawValid = vornaTest::waitFor([&] { return dialog->ui.okButton->isEnabled(); }, 30000);
    QTest::mouseClick(dialog->ui.okButton, Qt::LeftButton);
  });
  const int result = dialog->exec("PassBand", 250, {0.5, 1, 30, 40}, {3, 40}, 2048, 4, false, {},
                                  "elliptic (IIR)");
  EXPECT_EQ(answer.answered, 1);
  EXPECT_TRUE(sawValid);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(dialog->passBandConfigured);
  EXPECT_TRUE(dialog->accepted);
  EXPECT_FALSE(dialog->magPhasePixmap.isNull());
  dialog->refreshPixmap();
  EXPECT_EQ(dialog->impulsePixmap.size(), QSize(800, 800));
}

} // namespace

namespace {

// The design dialog as a user first sees it: a 4th-order Butterworth low pass at 500 Hz.
TEST_F(FiltConfig, Screenshot) {
  QImage picture, plot;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFilterConfig"), [&](QWidget&) {
    QTRY_VERIFY_WITH_TIMEOUT(dialog->ui.okButton->isEnabled(), 30000);
    vornaTest::waitFor([&] { return !dialog->redrawTimer->isActive(); }, 30000);
    picture = dialog->grab().toImage();
    plot = dialog->ui.magPhasePlotArea->image;
    QTest::mouseClick(dialog->ui.cancelButton, Qt::LeftButton);
  });
  dialog->exec("LowPass", 500, {30, 40}, {3, 40}, 2048, 4, false, {}, "butterworth (IIR)");
  ASSERT_EQ(answer.answered, 1);
  const QString out = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/filter_design.png");
  QDir().mkpath(QFileInfo(out).path());
  ASSERT_TRUE(picture.save(out));
  EXPECT_EQ(picture.size(), QSize(671, 458) * picture.devicePixelRatio());
  // White paper with the black magnitude, the grey phase and the green tolerance lines.
  int white = 0, black = 0, grey = 0, green = 0;
  for (int y = 0; y < plot.height(); ++y)
    for (int x = 0; x < plot.width(); ++x) {
      const QColor c = plot.pixelColor(x, y);
      white += c == QColor(Qt::white);
      black += c == QColor(Qt::black);
      grey += c == QColor(Qt::gray);
      green += c == QColor(Qt::green);
    }
  EXPECT_GT(white, plot.width() * plot.height() / 2);
  EXPECT_GT(black, 100);
  EXPECT_GT(grey, 20);
  EXPECT_GT(green, 50);
}

} // namespace

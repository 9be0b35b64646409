// Smoothing a selected stretch of the skin-conductance signal through the main window's "Smooth":
// the zero-phase moving average against a reference (selection_edit_references.inc, written by
// make_selection_edit_references.py with scipy), its window, where it refuses, and the selection
// that stays for a further pass.
#include "ecgeditfixture.h"
#include "shell/names.h"
#include "views/qvornagraphicsselectionedits.h"

#include <QtGui/QAction>

#include <gtest/gtest.h>

namespace {

#include "selection_edit_references.inc"

using vornaTest::EcgEditWindow;

// The reference EDA signal as the first trace of a finished analysis, in the EDA analysis.
struct EdaWindow : EcgEditWindow {
  EdaWindow() : EcgEditWindow({1.0, 2.0}, arma::vec(kRefEda), kRefRate) {
    window->setAnalysisType(QVorna::EDA, false);
  }
  const arma::vec& eda() { return trace(kEcg).Data; }
  void smooth(double t0, double t1) {
    selectBand(kEcg, t0, t1, 5.0, 6.0);
    window->actionSmooth->trigger();
  }
};

// Relative to the signal's size (about 5 microsiemens): rounding of the two filter passes.
constexpr double kTolerance = 1e-12;

TEST(GraphicsSmooth, WindowIsAQuarterOfTheStretchAndAtLeastTwo) {
  using QVornaMainWindow::smoothingWindow;
  EXPECT_EQ(smoothingWindow(10.0, 12.01, 100.0), 50); // floor(50.25)
  EXPECT_EQ(smoothingWindow(10.0, 10.05, 100.0), 2);  // floor(1.25) = 1, raised
  EXPECT_EQ(smoothingWindow(10.0, 10.02, 100.0), 2);  // under four periods: 0, raised
  EXPECT_EQ(smoothingWindow(10.0, 10.0, 100.0), 2);
  EXPECT_EQ(smoothingWindow(0.0, 1.0, 1000.0), 250);
}

TEST(GraphicsSmooth, StretchesMatchTheReference) {
  EdaWindow w;
  // A window a pixel of which is a few milliseconds: the edges land mid-sample.
  w.showRange(9.9, 12.1);
  const double ends[] = {12.015, 10.055, 10.025}; // 10.005 to these: the reference's stretches
  for (size_t k = 0; k < std::size(kRefSmooth); ++k) {
    const RefSmooth& ref = kRefSmooth[k];
    SCOPED_TRACE(ref.window);
    const arma::vec before = w.eda();
    w.smooth(10.005, ends[k]);
    // One entry: the undone entry of the previous stretch gives way to it.
    ASSERT_EQ(w.edits().count(), 1);
    EXPECT_EQ(w.edits().text(0), QStringLiteral("smooth"));
    const arma::vec after = w.eda();
    for (int i = 0; i < int(after.n_elem); ++i) {
      if (i < ref.first || i > ref.last) {
        ASSERT_EQ(after(arma::uword(i)), before(arma::uword(i))) << i;
        continue;
      }
      const double expected = ref.values[size_t(i - ref.first)];
      ASSERT_NEAR(after(arma::uword(i)), expected, kTolerance * 5.0) << i;
    }
    // Undo gives back the exact old values; the next stretch starts from the original signal.
    w.window->actionUndo->trigger();
    EXPECT_TRUE(arma::approx_equal(w.eda(), arma::vec(kRefEda), "absdiff", 0.0));
    w.window->actionRedo->trigger();
    EXPECT_FALSE(arma::approx_equal(w.eda(), arma::vec(kRefEda), "absdiff", 0.0));
    w.window->actionUndo->trigger();
  }
}

TEST(GraphicsSmooth, SelectionStaysAndASecondPassSmoothsAgain) {
  EdaWindow w;
  w.showRange(9.9, 12.1);
  w.smooth(10.005, 12.015);
  EXPECT_TRUE(w.view->rubberBandActive);
  EXPECT_TRUE(w.window->rubberBand->isVisible());
  const arma::vec once = w.eda();
  w.window->actionSmooth->trigger(); // the same band
  ASSERT_EQ(w.edits().count(), 2);
  const arma::vec twice = w.eda();
  const arma::vec expected = QVornaMainWindow::smoothedStretch(once.subvec(1000, 1201), 50);
  EXPECT_TRUE(arma::approx_equal(twice.subvec(1000, 1201), expected, "absdiff", 1e-12));
  EXPECT_GT(arma::max(arma::abs(twice - once)), 1e-6);
  w.window->actionUndo->trigger();
  EXPECT_TRUE(arma::approx_equal(w.eda(), once, "absdiff", 0.0));
}

TEST(GraphicsSmooth, OnlyASampledSignalInTheEdaAnalysis) {
  EdaWindow w;
  w.showRange(9.9, 12.1);
  // In the ECG analysis nothing happens, and the selection stays as it was.
  w.window->setAnalysisType(QVorna::ECG, false);
  w.smooth(10.005, 12.015);
  EXPECT_EQ(w.edits().count(), 0);
  EXPECT_TRUE(w.view->rubberBandActive);
  EXPECT_TRUE(arma::approx_equal(w.eda(), arma::vec(kRefEda), "absdiff", 0.0));
  // A series, in the EDA analysis.
  w.window->setAnalysisType(QVorna::EDA, false);
  const arma::vec rr = w.trace(EcgEditWindow::kRr).Data;
  w.showRange(0.0, 3.0);
  w.selectBand(EcgEditWindow::kRr, 0.5, 2.5, 0.0, 2000.0);
  w.window->actionSmooth->trigger();
  EXPECT_EQ(w.edits().count(), 0);
  EXPECT_TRUE(vornaTest::sameSeries(
      arma::conv_to<std::vector<double>>::from(w.trace(EcgEditWindow::kRr).Data),
      arma::conv_to<std::vector<double>>::from(rr), 0.0));
}

TEST(GraphicsSmooth, StretchPastTheLastSampleIsRefused) {
  EdaWindow w;
  w.showRange(9.9, 15.0);
  w.trace(EcgEditWindow::kEcg).Data.resize(1300); // 13 s left under a 15 s window
  w.smooth(12.5, 14.0);
  EXPECT_EQ(w.edits().count(), 0);
}

} // namespace

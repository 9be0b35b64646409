// The responses the filter design dialog computes and plots, against scipy
// (make_filterresponse_reference.py): frequency grid, magnitude, phase, group delay and impulse
// response of an IIR low pass, an elliptic band stop and a long FIR band pass.
#include "dialogs/qvornafiltconfigdialog.h"
#include "vornaapptest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Reference {
  const char* name;
  double fs;
  std::vector<double> b, a, magnitude, phase, groupDelay, impulse;
};

const Reference references[] = {
#include "filterresponse_reference.inc"
};

constexpr int kStep = 16; // the reference keeps every 16th frequency

TEST(FilterResponses, MatchScipyOnTheDialogsFrequencyGrid) {
  vornaTest::application();
  QVornaDialogs::QVornaFiltConfigDialog dialog;
  for (const Reference& r : references) {
    SCOPED_TRACE(r.name);
    const Vector_d b(r.b), a(r.a);
    dialog.calcFilterResponses(b, a, 2048, r.fs);
    ASSERT_EQ(dialog.freqVec.n_elem, 2048u);
    if (r.fs == 500.0) {
      EXPECT_EQ(dialog.freqVec[0], 0.0);
      EXPECT_EQ(dialog.freqVec[1], 0.1220703125);
      EXPECT_EQ(dialog.freqVec[2047], 249.8779296875);
    }
    for (size_t i = 0; i < r.magnitude.size(); ++i) {
      const arma::uword k = i * kStep;
      const double ref = r.magnitude[i];
      if (!(ref > -200.0))
        continue;
      // Around the elliptic notch (47 to 53 Hz) the poles hug the zeros on the unit circle and
      // both sides lose digits: compared outside it only.
      const bool notch = std::string(r.name) == "elliptic_bandstop" && dialog.freqVec[k] > 44.0 &&
                         dialog.freqVec[k] < 56.0;
      if (notch)
        continue;
      // Deep in the stop band the last bits of |H| decide the decibels.
      EXPECT_NEAR(dialog.magVec[k], ref, ref > -150.0 ? 1e-9 : 1e-7) << "magnitude at " << k;
      if (ref > -100.0) {
        // Unwrapping may start from another branch: compare modulo 2 pi.
        const double d = std::remainder(dialog.phaseVec[k] - r.phase[i], 2 * std::numbers::pi);
        EXPECT_NEAR(d, 0.0, 1e-6) << "phase at " << k;
        if (std::isfinite(r.groupDelay[i])) {
          EXPECT_NEAR(dialog.groupDelayVec[k], r.groupDelay[i],
                      1e-6 * std::max(1.0, std::abs(r.groupDelay[i])))
              << "group delay at " << k;
        }
      }
    }
    ASSERT_GE(dialog.impulseVec.n_elem, r.impulse.size());
    for (size_t i = 0; i < r.impulse.size(); ++i)
      EXPECT_NEAR(dialog.impulseVec[i], r.impulse[i], 1e-12) << "impulse at " << i;
    EXPECT_DOUBLE_EQ(dialog.impulseTimeVec[1], 1.0);
  }
}

} // namespace

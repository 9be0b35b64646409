// The EDA engine's optimisation of the time constants against an independent least-squares fit
// of the same model (make_edafit_reference.py): a minute at the analysis rate of 16 Hz, a tonic
// level and six Bateman responses at known onsets. Both decompositions are run through stages 2
// and 3; their optimised constants, their responses and their reconstruction are compared with
// the fit's.
#include "eda/edacontinuous.h"
#include "eda/edadecompdataset.h"
#include "eda/edadiscrete.h"
#include "edastagetest.h"
#include "vornatest.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {

#include "edafit_reference.inc"

arma::vec fitSignal() {
  return arma::vec(std::vector<double>(std::begin(kFitSignal), std::end(kFitSignal)));
}

// RMS of the residual over the RMS of the signal's deviation from its mean: 0 for a perfect
// reconstruction, 1 for one no better than the mean.
double relativeRms(const arma::vec& reconstruction, const arma::vec& signal) {
  return std::sqrt(arma::mean(arma::square(reconstruction - signal))) /
         std::sqrt(arma::mean(arma::square(signal - arma::mean(signal))));
}

struct Method {
  const char* name;
  bool discrete;
  const double* fittedTau;
  const double* fittedAmplitudes;
  double fittedLevel;
};

const Method kMethods[] = {
    {"Continuous", false, kFittedContinuousTau, kFittedContinuousAmplitudes,
     kFittedContinuousLevel},
    {"Discrete", true, kFittedDiscreteTau, kFittedDiscreteAmplitudes, kFittedDiscreteLevel},
};

class EdaFit : public vornaTest::EdaStageTest {
protected:
  void SetUp() override {
    EdaStageTest::SetUp();
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.EDA_DecompositionPromptForSettingsStatus = false;
    def.EDA_DecompositionStatus = true;
    def.EDA_OptimizationPromptForSettingsStatus = false;
    def.EDA_OptimizationStatus = true;
    def.EDA_OptimizationAutomaticStatus = true;
  }
  EdaDecomp::EdaDecompDataset& decomposition() { return *dataSet().edaDataset; }
};

TEST_F(EdaFit, OptimisedConstantsAndResponsesMatchTheIndependentFit) {
  // Every start vector is run: from the default two, the continuous search stops in the
  // valley along which tau1 and tau2 trade (at 0.79 s and 2.74 s), where its steps no longer
  // gain 0.01.
  thread.studyDefinition.EDA_OptimizationAutomaticSteps = 9;
  const arma::vec signal = fitSignal();
  ASSERT_EQ(signal.n_elem, static_cast<arma::uword>(kFitDuration * kFitRate));
  for (const Method& m : kMethods) {
    SCOPED_TRACE(m.name);
    thread.studyDefinition.EDA_DecompositionMethod = QString::fromLatin1(m.name);
    setEda(signal, kFitRate);
    ASSERT_EQ(stage(2), QString());
    channel.logLines.clear();
    ASSERT_EQ(stage(3), QString());
    ASSERT_TRUE(log().contains(QStringLiteral("Final optimized parameter:")))
        << log().toStdString();
    const EdaDecomp::EdaDecompDataset& eds = decomposition();

    // The constants the optimiser reached, as applied: within 5 % of the least-squares fit's,
    // and nowhere near the bounds the analyses keep them in.
    const arma::vec& tau = m.discrete ? eds.discreteTau : eds.continuousTau;
    ASSERT_EQ(tau.n_elem, 2u);
    EXPECT_NEAR(tau(0) / m.fittedTau[0], 1.0, 0.05) << tau(0);
    EXPECT_NEAR(tau(1) / m.fittedTau[1], 1.0, 0.05) << tau(1);
    EXPECT_GT(tau(0), 10.0 * eds.minimumTau);
    EXPECT_LT(tau(1), m.discrete ? 0.5 * eds.maximumTau2 : 10.0);

    // One response at each known onset (within a sample), of the fit's amplitude within 5 %;
    // nothing else of note.
    const arma::vec& onsets = m.discrete ? eds.impulsePeakTimes : eds.onsetTimes;
    ASSERT_EQ(onsets.n_elem, eds.amplitudes.n_elem);
    for (size_t k = 0; k < std::size(kFitOnsets); ++k) {
      const arma::uword i = arma::abs(onsets - kFitOnsets[k]).index_min();
      EXPECT_NEAR(onsets(i), kFitOnsets[k], 1.0 / kFitRate + 1e-9) << kFitOnsets[k];
      EXPECT_NEAR(eds.amplitudes(i) / m.fittedAmplitudes[k], 1.0, 0.05) << kFitOnsets[k];
    }
    EXPECT_EQ(arma::accu(eds.amplitudes > 0.05), std::size(kFitOnsets));

    // The tonic part is the fit's level; the reconstruction follows the signal over the whole
    // minute. The continuous decomposition reconstructs by construction (phasic = signal -
    // tonic); the discrete one rebuilds each response from its smoothed impulse, which leaves
    // a relative RMS error of 5 % on this signal even at the fit's own constants.
    EXPECT_LT(arma::abs(eds.tonicData - m.fittedLevel).max(), 0.01);
    const arma::vec reconstruction = eds.tonicData + eds.phasicData;
    ASSERT_EQ(reconstruction.n_elem, signal.n_elem);
    EXPECT_LT(relativeRms(reconstruction, signal), m.discrete ? 0.06 : 1e-9);
    EXPECT_LT(relativeRms(reconstruction.tail(320), signal.tail(320)), m.discrete ? 0.06 : 1e-9)
        << "the last 20 s";
  }
}

TEST_F(EdaFit, EachObjectiveIsLowestAtTheIndependentFit) {
  // The objective at the fit's constants against the points 20 % away along each constant and
  // along the valley in which they trade.
  for (const Method& m : kMethods) {
    SCOPED_TRACE(m.name);
    const arma::vec signal = fitSignal();
    EdaDecomp::EdaDecompDataset eds;
    eds.data = signal;
    eds.time = arma::regspace<arma::vec>(0, static_cast<double>(signal.n_elem) - 1) / kFitRate;
    eds.sampleRate = kFitRate;
    eds.dataMinimum = signal.min();
    eds.dataMaximum = signal.max();
    eds.measurementError = std::sqrt(0.5 * arma::mean(arma::square(arma::diff(signal))));
    const auto objective = [&](double tau1, double tau2) {
      EdaDecomp::EdaDecompDataset copy = eds;
      arma::vec adjusted;
      return m.discrete
                 ? EdaDecomp::DeconvolutionAnalysis(&adjusted, &copy, arma::vec{tau1, tau2, 0.0},
                                                    true)
                 : EdaDecomp::SDeconvolutionAnalysis(&adjusted, &copy, arma::vec{tau1, tau2}, true);
    };
    const double t1 = m.fittedTau[0], t2 = m.fittedTau[1];
    const double best = objective(t1, t2);
    const double away[][2] = {{1.2, 1.0}, {0.8, 1.0}, {1.0, 1.2},
                              {1.0, 0.8}, {1.2, 0.8}, {0.8, 1.2}};
    for (const auto& f : away)
      EXPECT_LT(best, objective(f[0] * t1, f[1] * t2)) << f[0] << " x tau1, " << f[1] << " x tau2";
  }
}

} // namespace

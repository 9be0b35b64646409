// The full-rate re-application's impulse responses, shared-spectrum route against the plain
// convolution of each impulse with the kernel.
#include "dsp/filtering/convolution.h"
#include "eda/edadiscrete.h"
#include "eda/edakernels.h"
#include "eda/edaresponses.h"
#include "synthetic_eda.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace EdaDecomp;

namespace {

// The response as the re-application computed it one impulse at a time.
arma::Col<double> plainResponse(const arma::Col<double>& impulse, const arma::Col<double>& kernel,
                                arma::uword length, arma::uword onset) {
  const arma::uword span = length - onset;
  return vornaMath::Convolute(impulse, kernel.head(span)).head(span);
}

// Largest difference relative to the reference's largest magnitude.
double relativeDifference(const arma::Col<double>& got, const arma::Col<double>& want) {
  if (got.n_elem != want.n_elem)
    return std::numeric_limits<double>::infinity();
  const double scale = arma::abs(want).max();
  const double diff = arma::abs(got - want).max();
  return scale > 0.0 ? diff / scale : diff;
}

// A normalised two-time-constant kernel over `length` samples at 100 Hz.
arma::Col<double> kernelOf(arma::uword length) {
  const arma::Col<double> t =
      arma::regspace<arma::Col<double>>(1, static_cast<double>(length)) / 100.0;
  arma::Col<double> k = Bateman(t, 0.0, 0.0, 0.7, 3.0);
  k /= arma::accu(k);
  return k;
}

arma::Col<double> impulseOf(arma::uword length, std::mt19937_64& gen) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  arma::Col<double> h(length);
  for (double& v : h)
    v = unit(gen);
  return h;
}

} // namespace

TEST(EdaImpulseResponses, MatchThePlainConvolutionOverATableOfSizes) {
  std::mt19937_64 gen(71);
  for (arma::uword axis : {1u, 9u, 65u, 1023u, 4097u, 60001u}) {
    const arma::Col<double> kernel = kernelOf(axis);
    for (arma::uword length : {1u, 7u, 8u, 63u, 64u, 65u, 257u, 3001u}) {
      // Onsets at the start, inside and on the last sample; impulses of mixed lengths share
      // one call so that the longest sets the transform for all.
      const std::vector<int> onsets{0, static_cast<int>(axis / 3), static_cast<int>(axis - 1)};
      std::vector<arma::Col<double>> impulses{
          impulseOf(length, gen), impulseOf(1 + length / 2, gen), impulseOf(length, gen)};
      const std::vector<arma::Col<double>> got =
          detail::ImpulseResponses(impulses, onsets, kernel, axis);
      ASSERT_EQ(got.size(), impulses.size());
      for (std::size_t i = 0; i < impulses.size(); ++i) {
        const arma::Col<double> want =
            plainResponse(impulses[i], kernel, axis, static_cast<arma::uword>(onsets[i]));
        EXPECT_LE(relativeDifference(got[i], want), 1e-12)
            << "axis " << axis << ", impulse " << impulses[i].n_elem << ", onset " << onsets[i];
      }
    }
  }
}

TEST(EdaImpulseResponses, NonFiniteSamplesStayWhereThePlainRoutePutsThem) {
  const arma::Col<double> kernel = kernelOf(5000);
  arma::Col<double> h(300, arma::fill::value(0.5));
  h(10) = std::numeric_limits<double>::quiet_NaN();
  const std::vector<arma::Col<double>> got = detail::ImpulseResponses({h}, {100}, kernel, 5000);
  const arma::Col<double> want = plainResponse(h, kernel, 5000, 100);
  ASSERT_EQ(got[0].n_elem, want.n_elem);
  EXPECT_TRUE(arma::all(arma::find_nonfinite(got[0]) == arma::find_nonfinite(want)));
  EXPECT_TRUE(std::isfinite(got[0](5)));
}

TEST(EdaImpulseResponses, RejectsOnsetsOutsideTheAxisAndEmptyImpulses) {
  const arma::Col<double> kernel = kernelOf(100);
  const arma::Col<double> h(5, arma::fill::ones);
  EXPECT_THROW(detail::ImpulseResponses({h}, {100}, kernel, 100), std::out_of_range);
  EXPECT_THROW(detail::ImpulseResponses({h}, {-1}, kernel, 100), std::out_of_range);
  EXPECT_THROW(detail::ImpulseResponses({h}, {0}, kernel, 101), std::out_of_range);
  EXPECT_THROW(detail::ImpulseResponses({arma::Col<double>()}, {0}, kernel, 100),
               std::out_of_range);
  EXPECT_THROW(detail::ImpulseResponses({h, h}, {0}, kernel, 100), std::invalid_argument);
  EXPECT_TRUE(detail::ImpulseResponses({}, {}, kernel, 100).empty());
}

// Every component of a full-rate re-application against the component the one-impulse-at-a-time
// convolution gives from the same impulses, overshoots and kernel.
TEST(EdaDeconvApplyDiscrete, ComponentsEqualTheOneImpulseAtATimeSum) {
  struct Case {
    double duration, rate, spacing;
    std::uint64_t seed;
  };
  for (const Case& c :
       {Case{12.0, 1000.0, 3.0, 1}, Case{300.0, 100.0, 25.0, 21}, Case{120.0, 250.0, 9.0, 5}}) {
    const edaTest::Recording rec =
        edaTest::makeRecording(c.duration, c.rate, c.spacing, 0.5, 30.0, 0.001, 0.001, c.seed);
    EdaDecompDataset ds = edaTest::datasetFor(rec, c.rate);
    const arma::Col<double> p = DiscreteDecompositionAnalysis(nullptr, &ds, 0);
    ds.discreteTau = p.head(2);
    ds.dist0 = p(2);
    DeconvApplyDiscrete(&ds);
    const std::string where = std::to_string(c.duration) + " s at " + std::to_string(c.rate);
    const arma::uword n = ds.data.n_elem;
    const arma::uword nP = ds.prefixTime.n_elem;
    const arma::uword nT = nP + n;
    ASSERT_EQ(ds.kernel.n_elem, nT) << where;
    ASSERT_FALSE(ds.components.empty()) << where;
    auto expected = [&](const arma::Col<double>& impulse, const arma::Col<double>& ovs,
                        arma::uword on) {
      arma::Col<double> e(nT, arma::fill::zeros);
      if (!ovs.is_empty())
        e.subvec(on, on + ovs.n_elem - 1) = ovs;
      e.subvec(on, nT - 1) += plainResponse(impulse, ds.kernel, nT, on);
      return arma::Col<double>(e.tail(n));
    };
    arma::Col<double> sum(n, arma::fill::zeros);
    for (std::size_t j = 0; j < ds.preStartComponents.size(); ++j) {
      const arma::Col<double> e = expected(ds.preStartImpulses[j], ds.preStartOvershoots[j],
                                           static_cast<arma::uword>(ds.preStartOnsetIndices(j)));
      EXPECT_LE(relativeDifference(ds.preStartComponents[j], e), 1e-12) << where << " pre " << j;
      sum += e;
    }
    for (std::size_t j = 0; j < ds.components.size(); ++j) {
      const arma::Col<double> e =
          expected(ds.impulses[j], ds.overshoots[j],
                   static_cast<arma::uword>(ds.onsetIndices[j] + static_cast<int>(nP)));
      EXPECT_LE(relativeDifference(ds.components[j], e), 1e-12) << where << " component " << j;
      sum += e;
      EXPECT_LE(relativeDifference(ds.cumulativeComponents[j + 1], sum), 1e-12) << where;
    }
    EXPECT_LE(relativeDifference(ds.phasicData, sum), 1e-12) << where;
  }
}

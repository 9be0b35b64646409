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

// A normalised two-time-constant kernel over `length` samples at 100 Hz, samples that
// underflowed to zero floored as the re-application floors them.
arma::Col<double> kernelOf(arma::uword length, double tau1 = 0.7, double tau2 = 3.0) {
  const arma::Col<double> t =
      arma::regspace<arma::Col<double>>(1, static_cast<double>(length)) / 100.0;
  arma::Col<double> k = Bateman(t, 0.0, 0.0, tau1, tau2);
  k /= arma::accu(k);
  k.elem(arma::find(k == 0.0)).fill(2.220446049250313e-15);
  return k;
}

detail::BatemanShape shapeOf(double tau1, double tau2) {
  detail::BatemanShape s;
  s.tau1 = tau1;
  s.tau2 = tau2;
  s.first = 0.01;
  s.step = 0.01;
  return s;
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

// The closed-form tail against the plain convolution: impulses of 1 to 3001 samples on axes of 1
// to 60001 for kernels of two time constants and of one, and kernels whose tail underflows to the
// floor within the axis (from sample 3717, and from sample 369,572 where the floor is no longer
// small beside the kernel's peak), so that responses cross into the floored run.
TEST(EdaImpulseResponses, ClosedFormTailMatchesThePlainConvolution) {
  struct Kind {
    double tau1, tau2;
    std::vector<arma::uword> axes;
    arma::uword floorAt; // the first floored sample; 0: none
  };
  const std::vector<arma::uword> axes{1u, 9u, 65u, 1023u, 4097u, 60001u};
  std::mt19937_64 gen(72);
  for (const Kind& kind : {Kind{0.7, 3.0, axes, 0}, Kind{0.0, 2.0, axes, 0},
                           Kind{0.01, 0.05, axes, 3717}, Kind{1.0, 5.0, {380001u}, 369572}}) {
    const detail::BatemanShape shape = shapeOf(kind.tau1, kind.tau2);
    for (arma::uword axis : kind.axes) {
      const arma::Col<double> kernel = kernelOf(axis, kind.tau1, kind.tau2);
      if (kind.floorAt > 0 && axis > kind.floorAt) {
        ASSERT_NE(kernel(kind.floorAt - 1), kernel(axis - 1));
        ASSERT_EQ(kernel(kind.floorAt), kernel(axis - 1));
      }
      for (arma::uword length : {1u, 7u, 8u, 63u, 64u, 65u, 257u, 3001u}) {
        // Onsets at the start, inside, on the last sample and where a response reaches the floor.
        const arma::uword late =
            kind.floorAt > 0 && axis > kind.floorAt + 3000 ? axis - kind.floorAt - 1500 : 0;
        const std::vector<int> onsets{0, static_cast<int>(axis / 3), static_cast<int>(axis - 1),
                                      static_cast<int>(late)};
        std::vector<arma::Col<double>> impulses{impulseOf(length, gen),
                                                impulseOf(1 + length / 2, gen),
                                                impulseOf(length, gen), impulseOf(length, gen)};
        const std::vector<arma::Col<double>> got =
            detail::ImpulseResponses(impulses, onsets, kernel, axis, &shape);
        ASSERT_EQ(got.size(), impulses.size());
        for (std::size_t i = 0; i < impulses.size(); ++i) {
          const arma::Col<double> want =
              plainResponse(impulses[i], kernel, axis, static_cast<arma::uword>(onsets[i]));
          EXPECT_LE(relativeDifference(got[i], want), 1e-12)
              << "tau " << kind.tau1 << "/" << kind.tau2 << ", axis " << axis << ", impulse "
              << impulses[i].n_elem << ", onset " << onsets[i];
        }
      }
    }
  }
}

// A shape the kernel does not have (other time constants, or an axis that is not uniform) must
// not be used: the responses stay those of the kernel itself.
TEST(EdaImpulseResponses, AShapeTheKernelDoesNotHaveIsNotUsed) {
  std::mt19937_64 gen(73);
  arma::Col<double> uneven = kernelOf(5000);
  {
    arma::Col<double> t = arma::regspace<arma::Col<double>>(1, 5000) / 100.0;
    t.tail(2500) += 0.004; // one late sample, the rest shifted with it
    uneven = Bateman(t, 0.0, 0.0, 0.7, 3.0);
    uneven /= arma::accu(uneven);
  }
  struct Case {
    const char* what;
    arma::Col<double> kernel;
    detail::BatemanShape shape;
  };
  for (const Case& c : {Case{"slower tau2", kernelOf(5000), shapeOf(0.7, 3.03)},
                        Case{"faster tau1", kernelOf(5000), shapeOf(0.69, 3.0)},
                        Case{"uneven axis", uneven, shapeOf(0.7, 3.0)},
                        Case{"other step", kernelOf(5000), [] {
                               detail::BatemanShape s = shapeOf(0.7, 3.0);
                               s.step = 0.0100001;
                               return s;
                             }()}}) {
    const std::vector<arma::Col<double>> impulses{impulseOf(300, gen), impulseOf(41, gen)};
    const std::vector<int> onsets{10, 2000};
    const std::vector<arma::Col<double>> got =
        detail::ImpulseResponses(impulses, onsets, c.kernel, 5000, &c.shape);
    for (std::size_t i = 0; i < impulses.size(); ++i)
      EXPECT_LE(relativeDifference(got[i], plainResponse(impulses[i], c.kernel, 5000,
                                                         static_cast<arma::uword>(onsets[i]))),
                1e-12)
          << c.what << ", impulse " << i;
  }
}

TEST(EdaImpulseResponses, NonFiniteSamplesStayWhereThePlainRoutePutsThem) {
  const arma::Col<double> kernel = kernelOf(5000);
  arma::Col<double> h(300, arma::fill::value(0.5));
  h(10) = std::numeric_limits<double>::quiet_NaN();
  const arma::Col<double> want = plainResponse(h, kernel, 5000, 100);
  const detail::BatemanShape shape = shapeOf(0.7, 3.0);
  for (const detail::BatemanShape* s :
       {static_cast<const detail::BatemanShape*>(nullptr), &shape}) {
    // A finite impulse beside it keeps the closed form when the shape is given.
    const std::vector<arma::Col<double>> got = detail::ImpulseResponses(
        {h, arma::Col<double>(20, arma::fill::ones)}, {100, 0}, kernel, 5000, s);
    ASSERT_EQ(got[0].n_elem, want.n_elem);
    EXPECT_TRUE(arma::all(arma::find_nonfinite(got[0]) == arma::find_nonfinite(want)));
    EXPECT_TRUE(std::isfinite(got[0](5)));
    EXPECT_LE(relativeDifference(
                  got[1], plainResponse(arma::Col<double>(20, arma::fill::ones), kernel, 5000, 0)),
              1e-12);
  }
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

// The library's signal-processing paths on recording-sized data, one core:
// - FBFilterM: 4th-order Butterworth band-pass 0.5-40 Hz at 1000 Hz over 64 channels x 600 s,
//   each copied out of one samples x channels matrix, with glibc's default allocation policy and
//   with the program's;
// - FBFilterMColumns: the same 64 channels filtered side by side (each column equal to FBFilterM
//   bit for bit), on a copy and in place;
// - FBFilterSections, FBFilterSectionsColumnsInPlace: the same design as four second-order
//   sections from its zeros and poles, channel by channel and side by side in place;
// - Convolute: 10^6 samples with a 10^4-tap kernel (FFT route);
// - ResampleM: one hour of a 2000 Hz channel to 1000 Hz and to 1017 Hz.
// bench/zerophasefilter_reference.py times scipy (filtfilt, fftconvolve, resample_poly) on the
// same tasks.
#include "dsp/filtering/convolution.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/filtering/zerophasefilter.h"
#include "dsp/iir/zpkdesign.h"
#include "dsp/resampling/resampling.h"
#include "system/allocationpolicy.h"

#include <benchmark/benchmark.h>

#include <armadillo>

#include <algorithm>
#include <complex>
#include <random>
#include <vector>

namespace {

// scipy.signal.butter(4, [0.5 / 500, 40 / 500], 'bandpass')
const arma::Col<double> kBandB{0.00017485663937861115, 0.0, -0.0006994265575144446, 0.0,
                               0.0010491398362716669,  0.0, -0.0006994265575144446, 0.0,
                               0.00017485663937861115};
const arma::Col<double> kBandA{1.0,
                               -7.349330047992712,
                               23.651252156136334,
                               -43.53501306276869,
                               50.13593938083426,
                               -36.9920938969407,
                               17.077924798238243,
                               -4.510462715780443,
                               0.5217833882740053};

constexpr int kChannels = 64;
constexpr arma::uword kSamples = 600 * 1000;

arma::Col<double> noise(arma::uword n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> dist;
  arma::Col<double> v(n);
  for (double& e : v)
    e = dist(gen);
  return v;
}

// One column per channel, as the data model holds a recording (samples x channels).
const arma::Mat<double>& recording() {
  static const arma::Mat<double> m = [] {
    arma::Mat<double> r(kSamples, kChannels);
    for (int i = 0; i < kChannels; ++i)
      r.col(i) = noise(kSamples, 1000 + i);
    return r;
  }();
  return m;
}

// 64 distinct channels, each copied out of the recording as a caller does and filtered; with
// glibc's default policy every copy and result is mapped and faulted in afresh.
void FBFilterM64ChannelsFromRecording(benchmark::State& state) {
  const arma::Mat<double>& m = recording();
  if (state.range(0) == 0)
    vornaSys::useDefaultAllocationPolicy();
  else
    vornaSys::useRecordingAllocationPolicy();
  for (auto _ : state) {
    for (int i = 0; i < kChannels; ++i) {
      arma::Col<double> channel = m.col(i);
      arma::Col<double> y = vornaMath::FBFilterM(kBandB, kBandA, channel);
      benchmark::DoNotOptimize(y.memptr());
    }
  }
  vornaSys::useRecordingAllocationPolicy();
  state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
  state.SetLabel(state.range(0) == 0 ? "glibc default allocation" : "recording allocation policy");
}

// The whole recording at once; the in-place form filters a copy made outside the timing, as a
// caller that owns the matrix would.
void FBFilterMColumns64Channels(benchmark::State& state) {
  const arma::Mat<double>& m = recording();
  const bool inPlace = state.range(0) == 1;
  arma::Mat<double> work(arma::size(m));
  for (auto _ : state) {
    if (inPlace) {
      state.PauseTiming();
      work = m;
      state.ResumeTiming();
      vornaMath::FBFilterMColumnsInPlace(kBandB, kBandA, work);
      benchmark::DoNotOptimize(work.memptr());
    } else {
      arma::Mat<double> y = vornaMath::FBFilterMColumns(kBandB, kBandA, m);
      benchmark::DoNotOptimize(y.memptr());
    }
  }
  state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
  state.SetLabel(inPlace ? "in place" : "into a new matrix");
}

// The band-pass as sections of its own zeros and poles.
const arma::Mat<double>& bandSections() {
  static const arma::Mat<double> sos = [] {
    arma::Col<std::complex<double>> p;
    double k = 0.0;
    const arma::Col<std::complex<double>> z =
        vornaMath::ButterworthZeroPole(&p, &k, 4, arma::Col<double>{0.5 / 500, 40.0 / 500}, 2);
    return vornaMath::ZeroPoleGainToSections(z, p, k);
  }();
  return sos;
}

void FBFilterSections64ChannelsFromRecording(benchmark::State& state) {
  const arma::Mat<double>& m = recording();
  const arma::Mat<double>& sos = bandSections();
  for (auto _ : state) {
    for (int i = 0; i < kChannels; ++i) {
      arma::Col<double> channel = m.col(i);
      arma::Col<double> y = vornaMath::FBFilterSections(sos, channel);
      benchmark::DoNotOptimize(y.memptr());
    }
  }
  state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
}

void FBFilterSectionsColumns64ChannelsInPlace(benchmark::State& state) {
  const arma::Mat<double>& m = recording();
  const arma::Mat<double>& sos = bandSections();
  arma::Mat<double> work(arma::size(m));
  for (auto _ : state) {
    state.PauseTiming();
    work = m;
    state.ResumeTiming();
    vornaMath::FBFilterSectionsColumnsInPlace(sos, work);
    benchmark::DoNotOptimize(work.memptr());
  }
  state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
}

void ConvoluteMillionByTenThousand(benchmark::State& state) {
  const arma::Col<double> u = noise(1000000, 1);
  const arma::Col<double> v = noise(10000, 2);
  for (auto _ : state) {
    arma::Col<double> w = vornaMath::Convolute(u, v);
    benchmark::DoNotOptimize(w.memptr());
  }
}

void ResampleMOneHour2000Hz(benchmark::State& state) {
  const arma::Col<double> x = noise(3600 * 2000, 3);
  const int target = static_cast<int>(state.range(0));
  for (auto _ : state) {
    arma::Col<double> y = vornaMath::ResampleM(x, target, 2000);
    benchmark::DoNotOptimize(y.memptr());
  }
}

} // namespace

// The best of several runs, as the scipy script reports (a loaded machine adds noise).
double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Without the policy first: the heap it leaves behind would flatter the other run.
BENCHMARK(FBFilterM64ChannelsFromRecording)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("best", best);
BENCHMARK(FBFilterMColumns64Channels)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("best", best);
BENCHMARK(FBFilterSections64ChannelsFromRecording)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("best", best);
BENCHMARK(FBFilterSectionsColumns64ChannelsInPlace)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("best", best);
BENCHMARK(ConvoluteMillionByTenThousand)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("best", best);
BENCHMARK(ResampleMOneHour2000Hz)
    ->Arg(1000)
    ->Arg(1017)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("best", best);

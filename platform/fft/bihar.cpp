// The real-input DFT pair on FFTW plans.
#include "fft/bihar.h"

#include <fftw3.h>

#include <mutex>
#include <vector>

namespace {

// FFTW's planner is not thread-safe; executing a plan is.
std::mutex& plannerMutex() {
  static std::mutex m;
  return m;
}

struct Plan {
  fftw_plan p = nullptr;
  ~Plan() {
    if (p) {
      std::lock_guard<std::mutex> lock(plannerMutex());
      fftw_destroy_plan(p);
    }
  }
};

} // namespace

void fourier_(const double* x, int* n, double* re, double* im) {
  if (!n || *n <= 0)
    return;
  const int len = *n;
  const int half = len / 2 + 1;
  std::vector<double> in(x, x + len);
  fftw_complex* out = fftw_alloc_complex(half);
  Plan plan;
  {
    std::lock_guard<std::mutex> lock(plannerMutex());
    plan.p = fftw_plan_dft_r2c_1d(len, in.data(), out, FFTW_ESTIMATE);
  }
  fftw_execute(plan.p);
  for (int k = 0; k < half; ++k) {
    re[k] = out[k][0];
    im[k] = out[k][1];
  }
  // The upper bins of a real signal's spectrum mirror the lower ones as complex conjugates.
  for (int k = half; k < len; ++k) {
    re[k] = out[len - k][0];
    im[k] = -out[len - k][1];
  }
  fftw_free(out);
}

void invfourier_(const double* re, const double* im, int* n, double* out) {
  if (!n || *n <= 0)
    return;
  const int len = *n;
  const int half = len / 2 + 1;
  // The real part of the inverse of any spectrum X is the inverse of its Hermitian part
  // (X[k] + conj(X[n-k])) / 2, which a complex-to-real transform takes from the lower half.
  fftw_complex* in = fftw_alloc_complex(half);
  for (int k = 0; k < half; ++k) {
    const int m = (len - k) % len;
    in[k][0] = 0.5 * (re[k] + re[m]);
    in[k][1] = 0.5 * (im[k] - im[m]);
  }
  std::vector<double> result(len);
  Plan plan;
  {
    std::lock_guard<std::mutex> lock(plannerMutex());
    plan.p = fftw_plan_dft_c2r_1d(len, in, result.data(), FFTW_ESTIMATE);
  }
  fftw_execute(plan.p);
  const double scale = 1.0 / len;
  for (int j = 0; j < len; ++j)
    out[j] = result[j] * scale;
  fftw_free(in);
}

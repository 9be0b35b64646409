#pragma once
// Real-input discrete Fourier transform pair, with all arguments passed by address.
//   fourier_:    re[k] + i*im[k] = sum_j x[j] * exp(-2*pi*i*j*k/n), k = 0 .. n-1 (all n bins,
//                unscaled).
//   invfourier_: out[j] = real part of (1/n) * sum_k (re[k] + i*im[k]) * exp(+2*pi*i*j*k/n).
// Any length n >= 1 works; n <= 0 does nothing. *n is left unchanged. Safe to call from several
// threads at once.

#ifdef __cplusplus
extern "C" {
#endif

#define BIHAR_EXPORT __attribute__((visibility("default")))

BIHAR_EXPORT void fourier_(const double* x, int* n, double* re, double* im);
BIHAR_EXPORT void invfourier_(const double* re, const double* im, int* n, double* out);

#ifdef __cplusplus
}
#endif

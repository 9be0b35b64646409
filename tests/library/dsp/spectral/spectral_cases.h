#pragma once
// The reference cases of make_spectral_fixtures.py, shared by the FFT and Welch tests; included
// inside each test's unnamed namespace (after <vector>).

struct FftCase {
  int nfft;
  std::vector<double> x, re, im;
};
struct UnwrapCase {
  double tol;
  std::vector<double> wrapped, unwrapped;
};
struct WelchCase {
  const char* name;
  const char* esttype;
  const char* range;
  std::vector<double> window;
  int noverlap;
  int nfft;
  double fs;
  std::vector<double> F, re, im;
};

#include "spectral_fixtures.inc"

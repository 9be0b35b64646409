// Welch spectral estimates: PSD, power spectrum, CSD, transfer function and coherence.
#include "dsp/spectral/welch.h"

#include "core/vornafatal.h"
#include "dsp/fir/windows.h"
#include "dsp/spectral/fft.h"

#include <cmath>

namespace vornaMath {

namespace {

// Serves as the sampling rate when fs is -1, both for the frequency grid and for the divisor of
// densities, so that the two agree.
constexpr double kWelchTwoPi = 6.283185307179586;

// Welch tests the name before any work because its branches end in a plain else: an unlisted name
// would otherwise be computed as "mscohere".
bool isKnownEstimator(const std::string& esttype) {
  return esttype == "psd" || esttype == "ms" || esttype == "cpsd" || esttype == "tfe" ||
         esttype == "mscohere";
}

// Window normalisation: energy for densities, squared sum for the power spectrum.
double windowNorm(const Vector_d& window, const std::string& esttype) {
  // A constant signal c gives X[0] = c * sum w, so dividing |X[0]|^2 by the squared sum returns
  // c^2 whatever the window. For the window {1, 2, 1} this norm is 16, while the energy below is
  // 6.
  if (esttype == "ms") {
    const double s = arma::accu(window);
    return s * s;
  }
  return arma::accu(window % window);
}

// The windowed segment; a window shorter than x fails as the toolkit's element-wise product
// does, at the first position it lacks.
Vector_d windowed(const Vector_d& x, const Vector_d& window) {
  // The output takes its length from x, so the surplus tail of a longer window is ignored; Welch
  // passes segments and a window of the same length L.
  Vector_d out(x.n_elem);
  for (arma::uword i = 0; i < x.n_elem; ++i)
    out(i) = x(i) * window(i);
  return out;
}

// Keeps the one-sided bins and doubles those that have a mirror image: all but bin 0 and, for
// an even nfft, the bin at half the sampling rate.
template <typename Column> Column oneSidedFolded(Vector_d* F, const Column& S, int nfft) {
  // nfft = 8 keeps 5 bins and doubles 1 to 3, leaving bins 0 and 4 single. nfft = 7 keeps 4 bins
  // and doubles 1 to 3, since an odd length has no bin at half the sampling rate.
  const arma::uword kept = nfft % 2 ? (nfft + 1) / 2 : nfft / 2 + 1;
  const arma::uword lastDoubled = nfft % 2 ? kept - 1 : kept - 2;
  Column P(kept);
  for (arma::uword j = 0; j < kept; ++j) {
    const bool doubled = j >= 1 && j <= lastDoubled;
    P(j) = doubled ? S(j) * typename Column::elem_type(2.0) : S(j);
  }
  Vector_d f(kept, arma::fill::zeros);
  // The bound on F->n_elem lets a grid that is already cut pass through unchanged, as the scratch
  // grid in Welch does for "mscohere".
  for (arma::uword j = 0; j < kept && j < F->n_elem; ++j)
    f(j) = (*F)(j);
  *F = f;
  return P;
}

// Shared body of both CalcPsd overloads. A range other than "onesided" or "undef" skips the fold
// and leaves F and the number of bins as they came.
template <typename Column>
Column scaledPsd(Vector_d* F, std::string* units, const Column& S, std::string range, int nfft,
                 double fs, const std::string& esttype) {
  if (range == "undef")
    range = "onesided";
  const Column P = range == "onesided" ? oneSidedFolded(F, S, nfft) : S;
  Column D;
  if (fs != -1) {
    D = P / typename Column::elem_type(fs);
    *units = "Hz";
  } else {
    D = P / typename Column::elem_type(kWelchTwoPi);
    *units = "rad/sample";
  }
  return esttype == "ms" ? P : D;
}

// -w[last..1] followed by w[0..count-1].
Vector_d centred(const Vector_d& w, arma::uword last, arma::uword count) {
  // Starting the mirrored part at index 1 keeps zero frequency from appearing twice; the result
  // has last + count values.
  return arma::join_cols(Vector_d(-arma::flipud(w.subvec(1, last))), w.head(count));
}

} // namespace

// Resets options to the unset values, so nfft, fs and range must be filled in after this call, not
// before. An empty y skips the length check and leaves ny at 0.
Vector_d WelchParseInputs(int* nx, bool* oneSided, Vector_d* yOut, int* ny, Vector_d*,
                          std::string* windowName, std::string* windowKind, int*,
                          vornaData::vornaWelchOptions* options, const Vector_d& x,
                          const Vector_d& y, const Vector_d& window, int) {
  *yOut = y;
  *windowKind = "";
  *windowName = "userDefined";
  *oneSided = true;
  *ny = 0;
  *options = vornaData::vornaWelchOptions{-1, -1.0, "onesided"};
  *nx = static_cast<int>(x.n_elem);
  if (!y.is_empty()) {
    *ny = static_cast<int>(y.n_elem);
    if (*ny != *nx)
      vornaIo::throwText("The length of the two input vectors must be equal to calculate the "
                         "cross spectral density.");
  }
  // Sets the labels alone; the Hamming window itself is built in WelchSegmentInfo, once the
  // segment length is known.
  if (window.is_empty()) {
    *windowName = "hamming";
    *windowKind = "symmetric";
  }
  return x;
}

int WelchSegmentInfo(int* noverlapOut, Vector_d* windowOut, int nx, Vector_d window, int noverlap) {
  int L = 0;
  if (!window.is_empty()) {
    L = static_cast<int>(window.n_elem);
    *windowOut = window;
    if (noverlap == -1)
      *noverlapOut = static_cast<int>(0.5 * L);
  } else {
    if (noverlap == -1) {
      // Gives about eight half-overlapped segments: nx = 1000 yields L = 222 and an overlap of
      // 111, and WelchParse then counts 889 / 111, cut to 8.
      L = static_cast<int>(nx / 4.5);
      *noverlapOut = static_cast<int>(0.5 * L);
    } else {
      // Solves 8 (L - noverlap) = nx - noverlap for L. With nx = 1000 and noverlap = 100, 1700 / 8
      // is cut to 212, and the count 900 / 112 to 8.
      L = static_cast<int>((7.0 * noverlap + nx) * 0.125);
    }
    *windowOut = hamming(L);
  }
  if (nx < L)
    vornaIo::throwText(
        "The length of the segments cannot be greater than the length of the input signal.");
  // Keeps the step L - noverlap positive, which WelchParse divides by and Welch strides with. The
  // marker -1 passes, and its half overlap is below L for any L of at least 1.
  if (noverlap >= L)
    vornaIo::throwText(
        "The number of samples to overlap must be less than the length of the segments.");
  return L;
}

vornaData::vornaWelchOptions WelchOptions(bool oneSided, int L,
                                          vornaData::vornaWelchOptions options) {
  // L = 20 and L = 222 both give 256, L = 300 gives 512; a given nfft is kept.
  if (options.nfft == -1)
    options.nfft = static_cast<int>(std::max(std::pow(2.0, nextpow2(L)), 256.0));
  options.range = oneSided ? "onesided" : "twosided";
  return options;
}

// WelchParseInputs must run first because it resets oneSided and options, which the later steps
// fill in. The segment length has to be known before nfft can be checked or defaulted.
Vector_d WelchParse(int* nx, bool* oneSided, Vector_d* yOut, int* ny, Vector_d* windowOut,
                    std::string* windowName, std::string* windowKind, int* noverlapOut, int* k,
                    int* L, vornaData::vornaWelchOptions* options, const Vector_d& x,
                    const Vector_d& window, int noverlap, int nfft, double fs, std::string range,
                    std::string, const Vector_d& y) {
  const Vector_d xCopy = WelchParseInputs(nx, oneSided, yOut, ny, windowOut, windowName, windowKind,
                                          noverlapOut, options, x, y, window, noverlap);
  // "undef" passes with oneSided still true from WelchParseInputs, and so ends up as "onesided" in
  // WelchOptions.
  if (range == "twosided")
    *oneSided = false;
  else if (range != "onesided" && range != "undef")
    vornaIo::throwText("Welch: the range must be \"onesided\" or \"twosided\".");
  options->nfft = nfft;
  options->fs = fs;
  *L = WelchSegmentInfo(noverlapOut, windowOut, *nx, window, noverlap);
  // Fewer than 5 samples leave no default segment, and a zero-length segment no count.
  if (*L < 1)
    vornaIo::throwText("Welch: the signal is too short for one segment.");
  // A shorter transform would cut off the end of each segment in CalcDft. The marker -1 is exempt
  // because its default is at least L.
  if (nfft != -1 && nfft < *L)
    vornaIo::throwText("Welch: nfft must not be smaller than the segment length.");
  *options = WelchOptions(*oneSided, *L, *options);
  *k = static_cast<int>(static_cast<double>(*nx - *noverlapOut) / (*L - *noverlapOut));
  return xCopy;
}

bool NPtsInfo(int* nPts, bool* nPtsOdd, int* nHalf, int nfft) {
  // nfft = 8 gives 5 points and nHalf = 3; nfft = 7 gives 4 points and nHalf = 2.
  const bool odd = nfft % 2 != 0;
  *nPts = odd ? (nfft + 1) / 2 : nfft / 2 + 1;
  *nPtsOdd = *nPts % 2 != 0;
  *nHalf = (*nPts + 1) / 2;
  return odd;
}

Vector_d FrequencyGrid(std::string range, int n, double fs, bool centerDC) {
  if (fs == -1)
    fs = kWelchTwoPi;
  const double df = fs / n;
  Vector_d w(static_cast<arma::uword>(static_cast<long long>(n)));
  for (int j = 0; j < n; ++j)
    w(j) = df * j;
  const double h = 0.5 * fs;
  const bool nOdd = n % 2 != 0;
  int nPts = 0;
  if (nOdd) {
    // The two bins on either side of half the sampling rate are set from h rather than from df *
    // j, which limits rounding: n = 5 and fs = 10 give df = 2 and the values 4 and 6.
    nPts = (n + 1) / 2;
    w(nPts - 1) = h - 0.5 * df;
    w(nPts) = h + 0.5 * df;
  } else {
    nPts = n / 2 + 1;
    w(n / 2) = h;
  }
  const int nHalf = (nPts + 1) / 2;
  w(n - 1) = fs - df;
  return FinalFrequencyGrid(w, n, h, range, centerDC, nOdd, nPts % 2 != 0, nPts, nHalf);
}

Vector_d FinalFrequencyGrid(Vector_d w, int n, double halfFs, std::string range, bool centerDC,
                            bool, bool, int nPts, int nHalf) {
  if (range == "whole") {
    if (!centerDC)
      return w;
    // n = 8 (nPts 5) gives m = 3 and the eight values -3 df to 4 df; n = 7 (nPts 4) also gives m =
    // 3 and the seven values -3 df to 3 df. For an even n, half the sampling rate thus appears on
    // the positive side alone.
    const int m = nPts - 1 - (n % 2 == 0 ? 1 : 0);
    return centred(w, static_cast<arma::uword>(m), static_cast<arma::uword>(nPts));
  }
  if (range != "half")
    vornaIo::throwText("InvalidRange in frequency vector calculation!");
  w = Vector_d(w.head(static_cast<arma::uword>(nPts)));
  if (!centerDC)
    return w;
  const int q = nHalf - (nPts % 2 == 0 ? 1 : 0);
  Vector_d out = centred(w, static_cast<arma::uword>(q - 1), static_cast<arma::uword>(q));
  // For n = 8 the last value is w(2) = 2 df, a quarter of the sampling rate; it is written again
  // from halfFs, without the rounding of df * j.
  if (n % 4 == 0)
    out(out.n_elem - 1) = 0.5 * halfFs;
  return out;
}

Vector_d PsdFreqVec(int n, double fs, std::string range, bool centerDC) {
  return FrequencyGrid(range, n, fs, centerDC);
}

// Expects a resolved nfft, not the marker -1, because the same number also sizes the grid.
Vector_c CalcDft(Vector_d* F, const Vector_d& x, const int& nfft, double fs) {
  const Vector_c X = fft(x, nfft, true);
  *F = FrequencyGrid("whole", nfft, fs, false);
  return X;
}

Vector_d CalcPeriodogram(Vector_d* F, const Vector_d& x, const Vector_d& window, int nfft,
                         std::string esttype, double fs) {
  const double U = windowNorm(window, esttype);
  const Vector_c X = CalcDft(F, windowed(x, window), nfft, fs == -1 ? kWelchTwoPi : fs);
  Vector_d P(X.n_elem);
  // std::norm is the squared magnitude (25 for 3 + 4i), so no further squaring is needed.
  for (arma::uword j = 0; j < X.n_elem; ++j)
    P(j) = std::norm(X(j)) / U;
  return P;
}

Vector_c CalcCrossPeriodogram(Vector_d* F, const Vector_d& x, const Vector_d& y,
                              const Vector_d& window, int nfft, std::string esttype, double fs) {
  const double U = windowNorm(window, esttype);
  const Vector_c X = CalcDft(F, windowed(x, window), nfft, fs);
  const Vector_c Y = CalcDft(F, windowed(y, window), nfft, fs);
  // The conjugate falls on the second signal, so swapping x and y conjugates the result.
  return X % arma::conj(Y) / std::complex<double>(U, 0.0);
}

Vector_d CalcPsd(Vector_d* F, std::string* units, const Vector_d& S, const Vector_d&,
                 std::string range, int nfft, double fs, std::string esttype) {
  return scaledPsd(F, units, S, range, nfft, fs, esttype);
}

Vector_c CalcPsd(Vector_d* F, std::string* units, const Vector_c& S, const Vector_d&,
                 std::string range, int nfft, double fs, std::string esttype) {
  return scaledPsd(F, units, S, range, nfft, fs, esttype);
}

Vector_d Welch(Vector_d* F, Vector_c* Pc, const Vector_d& x, const Vector_d& window, int noverlap,
               int nfft, double fs, std::string range, std::string esttype, const Vector_d& y) {
  if (!isKnownEstimator(esttype))
    vornaIo::throwText(
        "Welch: unknown estimator; use \"psd\", \"ms\", \"cpsd\", \"tfe\" or \"mscohere\".");
  // nov starts as the caller's noverlap because WelchSegmentInfo overwrites it only for -1.
  int nx = 0, ny = 0, k = 0, L = 0, nov = noverlap;
  bool oneSided = true;
  Vector_d yy, win;
  std::string windowName, windowKind;
  vornaData::vornaWelchOptions opt;
  const Vector_d xx = WelchParse(&nx, &oneSided, &yy, &ny, &win, &windowName, &windowKind, &nov, &k,
                                 &L, &opt, x, window, noverlap, nfft, fs, range, esttype, y);
  const int n = opt.nfft;
  Vector_d Sxx(n, arma::fill::zeros), Syy(n, arma::fill::zeros);
  Vector_c Sxy(n, arma::fill::zeros);
  Vector_d grid;
  const arma::uword length = static_cast<arma::uword>(L);
  // The last segment ends after k (L - nov) + nov samples, which is at most nx because k was
  // rounded down. With nx = 1000, L = 222 and nov = 111, eight segments cover 999 samples and the
  // last sample goes unused.
  for (int i = 0; i < k; ++i) {
    const arma::uword s = static_cast<arma::uword>(i) * (L - nov);
    const Vector_d xs = xx.subvec(s, s + length - 1);
    if (esttype == "psd" || esttype == "ms") {
      Sxx += CalcPeriodogram(&grid, xs, win, n, esttype, opt.fs);
    } else if (esttype == "cpsd") {
      Sxy += CalcCrossPeriodogram(&grid, xs, yy.subvec(s, s + length - 1), win, n, esttype, opt.fs);
    } else if (esttype == "tfe") {
      const Vector_d ys = yy.subvec(s, s + length - 1);
      Sxx += CalcPeriodogram(&grid, xs, win, n, esttype, opt.fs);
      // ys comes first so that the product is Y conj(X), the numerator of the transfer function.
      Sxy += CalcCrossPeriodogram(&grid, ys, xs, win, n, esttype, opt.fs);
    } else {
      const Vector_d ys = yy.subvec(s, s + length - 1);
      Sxx += CalcPeriodogram(&grid, xs, win, n, esttype, opt.fs);
      Syy += CalcPeriodogram(&grid, ys, win, n, esttype, opt.fs);
      Sxy += CalcCrossPeriodogram(&grid, xs, ys, win, n, esttype, opt.fs);
    }
  }
  const std::complex<double> segments(k, 0.0);
  if (esttype == "cpsd") {
    Sxy /= segments;
  } else {
    Sxx /= k;
    if (esttype == "tfe" || esttype == "mscohere")
      Sxy /= segments;
    if (esttype == "mscohere")
      Syy /= k;
  }
  Vector_d freq = FrequencyGrid("whole", n, opt.fs, false);
  std::string units;
  Vector_d result;
  if (esttype == "cpsd") {
    *Pc = CalcPsd(&freq, &units, Sxy, Vector_d(), opt.range, n, opt.fs, esttype);
  } else {
    result = CalcPsd(&freq, &units, Sxx, Vector_d(), opt.range, n, opt.fs, esttype);
    if (esttype == "tfe" || esttype == "mscohere") {
      // CalcPsd rewrites the grid it is given, so the cross spectrum gets its own and freq stays
      // as the first call left it.
      Vector_d scratch = FrequencyGrid("whole", n, opt.fs, false);
      const Vector_c Pxy =
          CalcPsd(&scratch, &units, Sxy, Vector_d(), opt.range, n, opt.fs, esttype);
      // Window norm, segment count, doubling and fs enter both spectra alike and cancel in the
      // quotient.
      if (esttype == "tfe") {
        *Pc = Pxy / arma::conv_to<Vector_c>::from(result);
      } else {
        const Vector_d Pyy =
            CalcPsd(&scratch, &units, Syy, Vector_d(), opt.range, n, opt.fs, esttype);
        // With a single segment this is 1 up to rounding wherever both spectra are nonzero, so it
        // tells something about the signals only when k exceeds 1.
        result = arma::square(arma::abs(Pxy)) / (result % Pyy);
      }
    }
  }
  *F = freq;
  return result;
}

Vector_d Coherence(Vector_d* F, const Vector_d& x, const Vector_d& y, const Vector_d& window,
                   int noverlap, int nfft, double fs) {
  // Welch takes a target for Pc, although "mscohere" writes nothing to it.
  Vector_c scratch;
  return Welch(F, &scratch, x, window, noverlap, nfft, fs, "onesided", "mscohere", y);
}

Vector_c TransferFunctionEstimate(Vector_d* F, const Vector_d& x, const Vector_d& y,
                                  const Vector_d& window, int noverlap, int nfft, double fs) {
  Vector_c Pc;
  // The returned power spectrum of x is dropped; the quotient arrives through Pc.
  Welch(F, &Pc, x, window, noverlap, nfft, fs, "onesided", "tfe", y);
  return Pc;
}

Vector_c CrossPowerSpectralDensity(Vector_d* F, const Vector_d& x, const Vector_d& y,
                                   const Vector_d& window, int noverlap, int nfft, double fs) {
  Vector_c Pc;
  // x is passed as the first signal, so the conjugate falls on y.
  Welch(F, &Pc, x, window, noverlap, nfft, fs, "onesided", "cpsd", y);
  return Pc;
}

} // namespace vornaMath

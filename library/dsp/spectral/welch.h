#pragma once
// Welch estimates: power spectral density or power spectrum of x, cross spectral density,
// transfer function and magnitude-squared coherence of x and y, averaged over k windowed
// segments of length L that overlap by noverlap samples. Frequencies are in Hz when fs is given,
// otherwise in radians per sample (fs = -1 stands for 2 pi).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <string>

namespace vornaData {

struct VORNA_EXPORT vornaWelchOptions {
  int nfft = -1;                  // transform length; -1: unset
  double fs = -1.0;               // sampling rate in Hz; -1: unset (radians per sample)
  std::string range = "onesided"; // "onesided" or "twosided"
};

} // namespace vornaData

namespace vornaMath {

// The estimate named by esttype ("psd", "ms", "cpsd", "tfe", "mscohere"). An empty window means
// a symmetric Hamming window of the default segment length, noverlap -1 half overlap, nfft -1
// max(next power of two of L, 256), fs -1 radians per sample; range "onesided" or "twosided".
// Returns Pxx ("psd", "ms", "tfe"), the coherence ("mscohere") or an empty column ("cpsd");
// Pc receives the cross spectrum ("cpsd") or the transfer function ("tfe"). F receives the
// frequencies. Throws for an unknown estimator or range, a y of another length than x, a signal
// too short for one segment, nfft below L and an overlap not below L.
VORNA_EXPORT Vector_d Welch(Vector_d* F, Vector_c* Pc, const Vector_d& x, const Vector_d& window,
                            int noverlap, int nfft, double fs, std::string range,
                            std::string esttype, const Vector_d& y);
VORNA_EXPORT Vector_d Coherence(Vector_d* F, const Vector_d& x, const Vector_d& y,
                                const Vector_d& window, int noverlap, int nfft, double fs);
// Sum Y conj(X) / sum |X|^2, bin by bin.
VORNA_EXPORT Vector_c TransferFunctionEstimate(Vector_d* F, const Vector_d& x, const Vector_d& y,
                                               const Vector_d& window, int noverlap, int nfft,
                                               double fs);
// Density of X conj(Y).
VORNA_EXPORT Vector_c CrossPowerSpectralDensity(Vector_d* F, const Vector_d& x, const Vector_d& y,
                                                const Vector_d& window, int noverlap, int nfft,
                                                double fs);

// Copies x, y and the defaults into the out-parameters; checks that a non-empty y is as long as
// x. windowOut, noverlapOut and reserved are not used.
VORNA_EXPORT Vector_d WelchParseInputs(int* nx, bool* oneSided, Vector_d* yOut, int* ny,
                                       Vector_d* windowOut, std::string* windowName,
                                       std::string* windowKind, int* noverlapOut,
                                       vornaData::vornaWelchOptions* options, const Vector_d& x,
                                       const Vector_d& y, const Vector_d& window, int reserved);
// Segment length L: the window's length, fix(nx/4.5) (noverlap -1) or fix((nx + 7 noverlap)/8);
// fixes the window (Hamming of L points when none is given) and the default overlap fix(L/2).
VORNA_EXPORT int WelchSegmentInfo(int* noverlapOut, Vector_d* windowOut, int nx, Vector_d window,
                                  int noverlap);
// All of the parsing: inputs, segment geometry (k segments of L samples) and the completed
// options, in which given nfft, fs and range replace the unset values. noverlapOut must hold
// noverlap on entry.
VORNA_EXPORT Vector_d WelchParse(int* nx, bool* oneSided, Vector_d* yOut, int* ny,
                                 Vector_d* windowOut, std::string* windowName,
                                 std::string* windowKind, int* noverlapOut, int* k, int* L,
                                 vornaData::vornaWelchOptions* options, const Vector_d& x,
                                 const Vector_d& window, int noverlap, int nfft, double fs,
                                 std::string range, std::string esttype, const Vector_d& y);
// nfft -1 becomes max(2^nextpow2(L), 256); range follows oneSided; fs is kept.
VORNA_EXPORT vornaData::vornaWelchOptions WelchOptions(bool oneSided, int L,
                                                       vornaData::vornaWelchOptions options);
// Points of the one-sided range of an nfft-point transform; true for an odd nfft.
VORNA_EXPORT bool NPtsInfo(int* nPts, bool* nPtsOdd, int* nHalf, int nfft);

// Frequencies of an n-point transform: range "whole" (all n) or "half" (the one-sided points),
// optionally centred on 0. Other ranges throw "InvalidRange in frequency vector calculation!".
VORNA_EXPORT Vector_d FrequencyGrid(std::string range, int n, double fs, bool centerDC);
VORNA_EXPORT Vector_d FinalFrequencyGrid(Vector_d w, int n, double halfFs, std::string range,
                                         bool centerDC, bool nOdd, bool nPtsOdd, int nPts,
                                         int nHalf);
VORNA_EXPORT Vector_d PsdFreqVec(int n, double fs, std::string range, bool centerDC);

// Own FFT of x padded or cut to nfft points; F receives the "whole" grid.
VORNA_EXPORT Vector_c CalcDft(Vector_d* F, const Vector_d& x, const int& nfft, double fs);
// |X|^2 / U of the windowed segment, U = sum w^2 ("ms": (sum w)^2).
VORNA_EXPORT Vector_d CalcPeriodogram(Vector_d* F, const Vector_d& x, const Vector_d& window,
                                      int nfft, std::string esttype, double fs);
// X conj(Y) / U of the windowed segments.
VORNA_EXPORT Vector_c CalcCrossPeriodogram(Vector_d* F, const Vector_d& x, const Vector_d& y,
                                           const Vector_d& window, int nfft, std::string esttype,
                                           double fs);
// One-sided folding (interior bins doubled) for range "onesided" or "undef", then division by
// fs (units "Hz") or 2 pi ("rad/sample"); "ms" returns the folded spectrum undivided. F holds
// the whole grid on entry and the kept frequencies on exit. w is not used.
VORNA_EXPORT Vector_d CalcPsd(Vector_d* F, std::string* units, const Vector_d& S, const Vector_d& w,
                              std::string range, int nfft, double fs, std::string esttype);
VORNA_EXPORT Vector_c CalcPsd(Vector_d* F, std::string* units, const Vector_c& S, const Vector_d& w,
                              std::string range, int nfft, double fs, std::string esttype);

} // namespace vornaMath

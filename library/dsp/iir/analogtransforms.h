#pragma once
// Analog frequency transformations of a low-pass prototype held as a state-space system, and
// the bilinear transform to the digital domain. Wo is the edge (low-/high-pass) or centre
// (band-pass/-stop) angular frequency and Bw the bandwidth, both in rad/s. Each function
// returns the new state matrix and writes the new B, C and D through the out-parameters.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

VORNA_EXPORT arma::Mat<double> LowPass2LowPass(arma::Col<double>* Bt, arma::Col<double>* Ct,
                                               double* Dt, arma::Mat<double> A, arma::Col<double> B,
                                               arma::Col<double> C, double D, double Wo);

// 2m states: the prototype's m states first, then the m added ones.
VORNA_EXPORT arma::Mat<double> LowPass2BandPass(arma::Col<double>* Bt, arma::Col<double>* Ct,
                                                double* Dt, arma::Mat<double> A,
                                                arma::Col<double> B, arma::Col<double> C, double D,
                                                double Wo, double Bw);

// A must be invertible (a singular A throws the inverse's error).
VORNA_EXPORT arma::Mat<double> LowPass2HighPass(arma::Col<double>* Bt, arma::Col<double>* Ct,
                                                double* Dt, arma::Mat<double> A,
                                                arma::Col<double> B, arma::Col<double> C, double D,
                                                double Wo);

// A must be invertible; a singular A throws "Error in LowPass2BandStop: lapack call dgesv_
// failed!".
VORNA_EXPORT arma::Mat<double> LowPass2BandStop(arma::Col<double>* Bt, arma::Col<double>* Ct,
                                                double* Dt, arma::Mat<double> A,
                                                arma::Col<double> B, arma::Col<double> C, double D,
                                                double Wo, double Bw);

// The transformation the IIR designs choose by their type code: 1 low-pass, 2 band-pass,
// 3 high-pass, 4 band-stop; any other code hands the prototype on unchanged. Library-internal.
arma::Mat<double> LowPass2Type(arma::Col<double>* Bt, arma::Col<double>* Ct, double* Dt,
                               const arma::Mat<double>& A, const arma::Col<double>& B,
                               const arma::Col<double>& C, double D, int type, double Wo,
                               double Bw);

// Bilinear map s = 2 fs (z - 1) / (z + 1) at the sampling rate fs (Hz). An A with the
// eigenvalue 2 fs throws "Error in TransBilinear: zgesv call failed!".
VORNA_EXPORT arma::Mat<double> TransBilinear(arma::Col<double>* Bd, arma::Col<double>* Cd,
                                             double* Dd, arma::Mat<double> A, arma::Col<double> B,
                                             arma::Col<double> C, double D, double fs);

} // namespace vornaMath

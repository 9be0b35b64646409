#pragma once
// Conversions between transfer-function form (real coefficients, highest power first) and
// zero-pole-gain form.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

// Zeros of each numerator row of num over the common denominator den: one column per row,
// complex(+inf, 0) where a row has fewer roots than the matrix has rows. Leading coefficients
// that are zero in every row are dropped first (a delay: the rows then have fewer zeros than
// den has poles), so the zero matrix has one row fewer than the remaining columns. *gains gets
// each row's first non-zero coefficient over den(0) (0 for an all-zero row). den(0) = 0 throws
// "Denominator lead coefficient is zero!".
VORNA_EXPORT arma::Mat<std::complex<double>>
TransferFcnToZeroPole(arma::Col<std::complex<double>>* poles, arma::Col<double>* gains,
                      arma::Mat<double> num, arma::Col<double> den);

// The single-numerator form: the zeros of num (leading zeros dropped, as above) and its gain.
VORNA_EXPORT arma::Col<std::complex<double>>
TransferFcnToZeroPole(arma::Col<std::complex<double>>* poles, double* gain, arma::Col<double> num,
                      arma::Col<double> den);

// Numerator gain prod(z - zeros) and denominator prod(z - poles), the numerator padded in front
// with zeros to the denominator's length.
VORNA_EXPORT arma::Col<double> ZeroPoleToTransferFcn(arma::Col<double>* den,
                                                     arma::Col<std::complex<double>> zeros,
                                                     arma::Col<std::complex<double>> poles,
                                                     double gain);

} // namespace vornaMath

#pragma once
// IIR filtering as a cascade of second-order sections. A recursion over the multiplied-out
// transfer function of poles crowded near z = 1 (an EEG high-pass at recording rates) or of a
// high order loses the signal to rounding; the same poles in sections of two keep it to a few
// units of rounding. Sections are an L x 6 matrix, one row b0, b1, b2, a0, a1, a2 per section
// (a first-order section has b2 = a2 = 0), with the overall gain inside the first row.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <functional>

namespace vornaMath {

// The sections of zeros z, poles p and gain k (paired as ZeroPoleGainToSecondOrderSections
// pairs them), the gain folded into the first row's numerator.
VORNA_EXPORT Matrix_d ZeroPoleGainToSections(const Vector_c& z, const Vector_c& p, double k);

// The sections of b / a, from the roots of both polynomials; for coefficients stored without
// their design.
VORNA_EXPORT Matrix_d TransferFcnToSections(const Vector_d& b, const Vector_d& a);

// The order of the cascade: 2 per section, 1 for a first-order one (b2 = a2 = 0).
VORNA_EXPORT int SectionsOrder(const Matrix_d& sos);

// Forward-backward (zero-phase) filtering through the sections with FBFilterM's edges: both
// ends extended by point reflection over 3 x SectionsOrder samples, each pass starting in the
// cascade's steady state of its first sample. FBFilterM's texts: "First coefficient of A must
// be non-zero." (a0 = 0 in a row), "Input data too short in FBFilterM: the signal needs more than
// 3 x (filter order) samples!", "Error in FBFilterM: the filter is unstable (a pole lies outside
// the unit circle)!", "Error in FBFilterM: lapack call dgesv_ failed!" (a pole at z = 1). No
// sections, or not six columns, throw std::out_of_range; an empty x
// "Mat::operator(): index out of bounds".
VORNA_EXPORT arma::Col<double> FBFilterSections(const Matrix_d& sos, const arma::Col<double>& x);

// The same on every column of x (samples x channels) in place, several columns side by side;
// each column equals FBFilterSections of it bit for bit. On a thrown error x is untouched.
VORNA_EXPORT void FBFilterSectionsColumnsInPlace(const Matrix_d& sos, arma::Mat<double>& x);

// The same, calling done(column, first, count) as rows [first, first + count) of a column hold
// their final values (in pieces of the last pass, from the last rows to the first, while they
// are still in the cache), so that a caller may round or store them without another pass over
// the whole matrix. x is as without done; done may change the rows it is given.
using FilteredRows = std::function<void(double* column, arma::uword first, arma::uword count)>;
VORNA_EXPORT void FBFilterSectionsColumnsInPlace(const Matrix_d& sos, arma::Mat<double>& x,
                                                 const FilteredRows& done);

// One forward pass through the sections from rest (no edges): the impulse response of a design.
VORNA_EXPORT arma::Col<double> FilterSections(const Matrix_d& sos, const arma::Col<double>& x);

// The responses of the cascade, with the arguments of the transfer-function forms
// (frequencyresponse.h, zerophaseresponse.h, groupdelay.h): the product of the sections'
// responses, the sums of their phases and delays.
VORNA_EXPORT Vector_c SectionsFrequencyResponse(const Matrix_d& sos, int n, double fs,
                                                const Vector_d& w);
VORNA_EXPORT Vector_d SectionsPhaseResponse(const Matrix_d& sos, int n, double fs);
VORNA_EXPORT Vector_d SectionsPhaseDelay(const Matrix_d& sos, int n, double fs);
VORNA_EXPORT Vector_d SectionsGroupDelay(const Matrix_d& sos, int n, double fs);
// The impulse response over 6 x the length FilterImpulseResponseLength gives the cascade's
// poles (tolerance 5e-5, at least 2 x order + 1 samples); t receives 0, 1, 2, ...
VORNA_EXPORT Vector_d SectionsImpulseResponse(Vector_d* t, const Matrix_d& sos);

// Whether every pole of the sections lies strictly inside the unit circle and every
// coefficient is finite.
VORNA_EXPORT bool SectionsStable(const Matrix_d& sos);

// The zero-phase filter a design record asks for: through sos when it holds sections, through
// FBFilterM when b / a has no feedback (a FIR design), else through TransferFcnToSections(b, a).
VORNA_EXPORT arma::Col<double> FBFilterDesign(const Vector_d& b, const Vector_d& a,
                                              const Matrix_d& sos, const arma::Col<double>& x);
VORNA_EXPORT void FBFilterDesignColumnsInPlace(const Vector_d& b, const Vector_d& a,
                                               const Matrix_d& sos, arma::Mat<double>& x);
// With done as for FBFilterSectionsColumnsInPlace (after the whole filter for a FIR design).
VORNA_EXPORT void FBFilterDesignColumnsInPlace(const Vector_d& b, const Vector_d& a,
                                               const Matrix_d& sos, arma::Mat<double>& x,
                                               const FilteredRows& done);

} // namespace vornaMath

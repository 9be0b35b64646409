#pragma once
// Segmentation of a deconvolved skin-conductance driver: alternating extrema, the maxima that
// stand out from their neighbouring minima, and one fixed-width impulse segment (with the
// matching overshoot of the deconvolution remainder) per such maximum. Positions are 0-based.

#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace EdaDecomp {

// Alternating minima and maxima of the signal, beginning and ending with a minimum (one more
// minimum than maxima when there is any maximum). Returns the minima and appends the maxima.
// Zero differences count as sign changes. Option 1 (and below) is the plain search; an option
// above 1 also takes the first inflection of a rising stretch where the curvature turns
// positive as an extra minimum-maximum pair.
VORNA_EXPORT std::vector<int> GetPeaks(std::vector<int>* maxima, arma::Col<double> signal,
                                       int option);

// The maxima whose rise from the minimum before or fall to the minimum after exceeds the
// threshold replace *significant; the result holds one row (minimum before, minimum after) per
// such maximum. No maxima: an empty matrix and *significant untouched.
VORNA_EXPORT arma::Mat<double> SignPeak(std::vector<int>* significant, arma::Col<double> signal,
                                        std::vector<int> minima, std::vector<int> maxima,
                                        double threshold);

// Per significant maximum of the driver, the segment of `width` samples starting half a width
// before it (never before its preceding minimum), zero from its following minimum on, and the
// overshoot: the remainder over the first remainder peak after the maximum. Returns the segment
// starts (onsets).
VORNA_EXPORT std::vector<int> SegmentDriver(std::vector<arma::Col<double>>* impulses,
                                            std::vector<arma::Col<double>>* overshoots,
                                            arma::Mat<double>* pairs,
                                            std::vector<int>* significantMaxima,
                                            arma::Col<double> driver, arma::Col<double> remainder,
                                            int option, double threshold, int width);

} // namespace EdaDecomp

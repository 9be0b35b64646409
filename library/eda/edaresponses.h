// Responses of many impulses to one kernel, each cut where the recording ends.
#pragma once

#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace EdaDecomp::detail {

// For each impulse i starting at onsets[i] on an axis of `length` samples: the first
// length - onsets[i] samples of the full convolution of impulses[i] with kernel (equal to
// vornaMath::Convolute(impulses[i], kernel.head(length - onsets[i])) over that range). The
// kernel's block spectra are computed once and shared by every impulse, so each impulse costs
// one short forward transform and one inverse transform per block it reaches.
VORNA_EXPORT std::vector<arma::Col<double>>
ImpulseResponses(const std::vector<arma::Col<double>>& impulses, const std::vector<int>& onsets,
                 const arma::Col<double>& kernel, arma::uword length);

} // namespace EdaDecomp::detail

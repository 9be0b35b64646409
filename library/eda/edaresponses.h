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
//
// With `shape`, a kernel that is the normalised Bateman response on a uniform axis (the
// re-application's kernel) has each response past its impulse summed in closed form: there
// kernel[m] = K (exp(-tb_m / tau2) - exp(-tb_m / tau1)), so the response is two exponentials
// whose weights depend on the impulse alone. The kernel is checked against that form first
// (within 1e-14 of its largest value); a kernel that does not match, and every impulse with a
// non-finite sample, takes the route above. A constant run at the kernel's end (the floor that
// replaces values that underflowed to zero) is summed as such.
struct BatemanShape {
  double tau1 = 0;  // s; 0: a single exponential
  double tau2 = 0;  // s
  double first = 0; // the axis value of kernel sample 0, s
  double step = 0;  // the axis spacing, s
};

VORNA_EXPORT std::vector<arma::Col<double>>
ImpulseResponses(const std::vector<arma::Col<double>>& impulses, const std::vector<int>& onsets,
                 const arma::Col<double>& kernel, arma::uword length,
                 const BatemanShape* shape = nullptr);

} // namespace EdaDecomp::detail

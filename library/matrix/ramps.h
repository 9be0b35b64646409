#pragma once
// Sequences: integer ramps as index lists and index columns, floating-point ramps, linearly
// spaced values and random permutations. Stepped ramps have no length cap (recordings are long):
// memory is the only limit.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMatrix {

// a, a+1, ..., b; empty when b < a. Ends correctly at b = INT_MAX.
VORNA_EXPORT std::vector<int> ramp(int a, int b);
// From a in steps of c up to the last value that does not pass b (b is included when b - a is a
// multiple of c); empty when c is 0 or points away from b.
VORNA_EXPORT std::vector<int> ramp(int a, int b, int c);

// The same values as ramp() as armadillo positions; a negative value is widened with its sign
// and so becomes a very large position that addresses nothing.
VORNA_EXPORT arma::Col<unsigned long long> armaramp(int a, int b);
VORNA_EXPORT arma::Col<unsigned long long> armaramp(int a, int b, int c);

// The running sum a, a+c, (a+c)+c, ... (not a + k*c) while it does not pass b, so whether b
// itself is reached depends on the rounding of the additions: ramp(0, 1, 0.1) ends just below 1.
// Empty when c is 0, points away from b or an operand is NaN. A ramp that could never end (b
// infinite, or c too small to change the running value) throws vornaFatal.
VORNA_EXPORT Vector_d ramp(double a, double b, double c);
// ramp(a, b, c) with imaginary parts 0.
VORNA_EXPORT Vector_c ramp_c(double a, double b, double c);

// n values: element i is ((b - a) / (n - 1)) * i + a, so the last may differ from b in the last
// bit. n = 1 gives [a]; n = 0 throws std::out_of_range "Mat::operator(): index out of bounds".
VORNA_EXPORT Vector_d linspace(double a, double b, int n);

// 1..n and 0..n-1 in random order from the calling thread's 15-bit generator
// (vornaSys::random15), which these do not seed: seed it with vornaSys::srandom15 for a
// reproducible order. Empty when n < 1.
VORNA_EXPORT std::vector<int> randperm(int n);
VORNA_EXPORT std::vector<int> randperm0(int n);

} // namespace vornaMatrix

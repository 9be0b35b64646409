#pragma once
// Signal-shaped operations on double columns: cutting into equal segments and folding, epoch
// means of a sample-and-hold signal, block-wise peak finding and matching a vector against the
// columns or rows of a matrix.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMatrix {

// n x ceil(L / n): column s holds x[s*n] .. x[s*n + n - 1], the last column zero-padded. n <= 0
// throws (const char*) "Zero or negative input in datawrap!"; an empty x throws std::out_of_range
// "Col::subvec(): indices out of bounds or incorrectly used".
VORNA_EXPORT Matrix_d buffer(const Vector_d& x, int n);
// x folded onto n samples: element r = x[r] + x[r + n] + x[r + 2n] + ... Fails as buffer does.
VORNA_EXPORT Vector_d datawrap(const Vector_d& x, int n);

// Values given at `times` (s) held on a sample grid of `rate` (Hz) from each time's sample up to
// the next one's (the last time ends the signal, samples before the first are 0), then cut into
// epochs of floor(rate / divisor) samples: one NaN-skipping mean per epoch. No times throws
// std::logic_error "max(): object has no elements"; fewer than n - 1 values or a sample outside
// the signal (a negative time) throw std::out_of_range "Mat::operator(): index out of bounds";
// a signal length beyond the int range throws std::out_of_range.
VORNA_EXPORT Vector_d epoch(const Vector_d& times, const Vector_d& values, double rate,
                            double divisor);

// Ascending 0-based peak positions: the first largest sample of each block of blockLength
// samples (the last sample never counts; a block without a number yields none), kept where it
// exceeds the sample `lag` positions earlier by more than threshold (never when that sample or
// the threshold is NaN), then thinned so that of two neighbours closer than minDistance the
// lower (the later one on a tie) goes. NaN samples never become or keep a peak. An empty x gives
// an empty list. A negative lag whose rise test falls outside x throws std::out_of_range
// "Mat::operator(): index out of bounds".
VORNA_EXPORT std::vector<int> FindMaxima(const Vector_d& x, int blockLength, int lag,
                                         double threshold, int minDistance);

// 1 for each column of m that equals v exactly (when m has as many rows as v has elements), else
// 1 for each row of m whose elements equal v's first elements; NaN never equals. In the row case
// a v shorter than a row throws std::out_of_range "Mat::operator(): index out of bounds".
VORNA_EXPORT Vector_b veq(Matrix_d& m, const Vector_d& v);

} // namespace vornaMatrix

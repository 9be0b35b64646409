#pragma once
// The transposed direct form II over several signals at once, inside the library only: one
// signal per lane of a vector register. Each lane runs the same operations in the same order as
// the platform's one-signal kernels (platform/fdm/fdm.h), so every lane's output equals a
// one-signal pass bit for bit; the lanes only share the time the recursion waits on itself.
// The lanes are read and written in place, four samples of each at a time turned into four
// samples of the lanes in registers, so the signals need no interleaved copy.

#include <cstddef>

namespace vornaMath::detail {

// One vector register of lanes, and two: a low-order recursion waits on its own latency with one
// register per step; a second, independent register fills that wait.
inline constexpr int kFilterLanes = 4;
inline constexpr int kWideFilterLanes = 8;

// Filters n samples of kFilterLanes signals in place: lane l is lanes[l][0 .. n-1]. a and b hold
// order + 1 coefficients already divided by a(0) (a(0) is not read); fir skips the a terms, as
// the platform's FIR kernel does. z holds order x kFilterLanes state values (z[i * kFilterLanes
// + l]): the start state in, the final state out. reverse walks k = n-1 .. 0. Two lanes may name
// the same signal only if their states are equal too: they then write equal values, which is how
// a caller fills the lanes it has no signal for.
void laneFilter(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                double* const* lanes, std::size_t n);

// The same on kWideFilterLanes signals: lanes holds eight pointers, z order x kWideFilterLanes
// values (z[i * kWideFilterLanes + l]).
void wideLaneFilter(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                    double* const* lanes, std::size_t n);

// laneFilter on kFilterLanes signals stored side by side: sample k of lane l at x[k * stride + l]
// (stride >= kFilterLanes), as adjacent rows of a column-major matrix lie. Each sample of the
// lanes is then one contiguous load and store, with no transposes. z as in laneFilter.
void rowLaneFilter(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                   double* x, std::size_t stride, std::size_t n);

// The same on kWideRowLanes signals (stride >= kWideRowLanes), z holding order x kWideRowLanes
// values (z[i * kWideRowLanes + l]). Sixteen lanes fill two 512-bit registers where the
// processor has them.
inline constexpr int kWideRowLanes = 16;
void wideRowLaneFilter(const double* a, const double* b, int order, bool fir, bool reverse,
                       double* z, double* x, std::size_t stride, std::size_t n);

// A cascade of second-order sections over kFilterLanes signals in place, every sample through
// all sections before the next (the sections' recursions overlap in time). c holds five values
// per section, b0, b1, b2, a1, a2, already divided by the section's a0; each section is the
// transposed direct form II of order 2 with the kernel's operations. z holds sections x 2 x
// kFilterLanes state values (z[(2 j + i) * kFilterLanes + l] for state i of section j). The
// lanes as in laneFilter. Unless null, subtract (kFilterLanes values, one per lane) is taken
// from every input sample before the first section and add is added to every output.
void sectionLaneFilter(const double* c, int sections, bool reverse, double* z, double* const* lanes,
                       std::size_t n, const double* subtract, const double* add);

// The same on kWideFilterLanes signals: z[(2 j + i) * kWideFilterLanes + l], subtract and add
// with kWideFilterLanes values.
void wideSectionLaneFilter(const double* c, int sections, bool reverse, double* z,
                           double* const* lanes, std::size_t n, const double* subtract,
                           const double* add);

// The same on one signal: x (n samples) filtered into y, which may be x itself; z[2 j + i],
// subtract and add one value each. Equal to any lane of sectionLaneFilter given that signal and
// state, and faster than a lane group of copies of it: the sections work on successive samples
// side by side, so a sample costs one section's recursion rather than all of them in turn.
void singleSectionFilter(const double* c, int sections, bool reverse, double* z, const double* x,
                         double* y, std::size_t n, const double* subtract, const double* add);

} // namespace vornaMath::detail

#pragma once
// Sample-number interval records shared by the data set's custom views, the interval
// statistics and the program's interval and frequency-range managers.

#include <cstdint>

namespace vornaData {

// Samples begin ... end, counted from 1, both included (end - begin + 1 samples); in a
// channels x samples matrix these are the columns begin - 1 ... end - 1.
struct vornaInterval {
  int32_t begin = 0;
  int32_t end = 0;
};

// The same pair of numbers for frequency points, counted from 1, both included.
struct vornaRange {
  int32_t begin = 0;
  int32_t end = 0;
};

// Value mode of the interval manager's mean-interval label, cycled 0 -> 1 -> 2 -> 3 -> 0.
enum IntervalMeanStatus : int32_t {
  IntervalMeanMode = 0,
  IntervalStartMode = 1,
  IntervalMaxMode = 2,
  IntervalMinMeanMode = 3
};

} // namespace vornaData

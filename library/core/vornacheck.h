#pragma once
// Bounds checks for the toolkit's unchecked ("trusting") access forms. Builds configured with
// -DVORNA_CHECKED=ON (the test build) throw std::out_of_range where an index or shape is
// outside its container; release builds keep the plain fast path.

#include <stdexcept>

#if defined(VORNA_CHECKED) && VORNA_CHECKED
#define VORNA_CHECK_INDEX(condition, message)                                                      \
  do {                                                                                             \
    if (!(condition))                                                                              \
      throw std::out_of_range(message);                                                            \
  } while (0)
#else
#define VORNA_CHECK_INDEX(condition, message) ((void)0)
#endif

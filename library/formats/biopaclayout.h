#pragma once
// How the samples of a Biopac AcqKnowledge file are laid out, shared by the header's signal
// list and the sample reader. Internal to the library.

#include "formats/biopacheader.h"

#include <cstddef>

namespace vornaFileTypes {

// Base ticks per sample of channel c: the stored divider, or 1 where the file's version stores
// none (before version 38 every channel runs at the base rate) or stores a nonsensical one.
inline int biopacDivider(const vornaBiopacHeader& header, std::size_t c) {
  const int stored = c < header.SampleDividers.size() ? header.SampleDividers[c] : 0;
  return stored > 0 ? stored : 1;
}

} // namespace vornaFileTypes

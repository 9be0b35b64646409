#pragma once
// Decomposition data set of the EDA analysis; the decomposition fills in its fields. Copies
// are independent (value members only).

namespace EdaDecomp {

struct EdaDecompDataset {};

} // namespace EdaDecomp

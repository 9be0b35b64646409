#pragma once
// The driver's private digest of the effect bookkeeping: what one ANOVA run needs to turn cell
// data into every effect's statistics, built once per set-up run and only read afterwards, so
// worker threads of a permutation series share it.

#include "statistics/qvornarthreaddriver.h"

#include <vector>

namespace QVornaDataProcessing {

struct QVornaRThreadDriver::RunPlan {
  std::vector<int> placeholder;
};

} // namespace QVornaDataProcessing

#pragma once
// Record of one gradient-descent run over the decomposition's parameters: entry 0 is the start
// point, entry k the state after step k; the five lists always have equal length.

#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace EdaDecomp {

struct EdaDecompDeconvOptimizeHistory {
  std::vector<arma::Col<double>> params;
  std::vector<arma::Col<double>> directions;
  std::vector<int> steps;
  std::vector<arma::Col<double>> stepWidths;
  std::vector<double> errors;
};

} // namespace EdaDecomp

#pragma once
// The driver's private digest of the factor model: what one ANOVA run needs to turn cell data
// into every effect's statistics, built once per set-up run and only read afterwards, so worker
// threads of a permutation series share it. Factors and effects are bit masks here: bit f - 1
// for factor f, within factors in the low bits.

#include "statistics/qvornarthreaddriver.h"

#include <vector>

namespace QVornaDataProcessing {

struct QVornaRThreadDriver::RunPlan {
  // A set of within factors: the cell of every within cell on those factors alone (mixed-radix
  // index of their levels); the empty set has one cell (the subject's total).
  struct WithinPart {
    int nCells = 1;
    std::vector<int> cellOf; // per within cell
    // The set with one factor more from which the subject's totals are summed, and the cells of
    // that set that make up each cell here.
    unsigned parent = 0;
    std::vector<std::vector<int>> parentCells;
  };
  // A set of between factors: the cell of every subject on those factors, and the cell sizes.
  struct BetweenPart {
    int nCells = 1;
    std::vector<int> cellOf;   // per subject
    std::vector<int> cellSize; // per cell
  };
  struct Effect {
    int order = 0; // slot order - 1 and index within the order in the statistics lists
    int index = 0;
    unsigned mask = 0;
    unsigned withinMask = 0;
    unsigned betweenMask = 0;
    int nCells = 0;        // withinParts[withinMask].nCells x betweenParts[betweenMask].nCells
    int accumulator = 0;   // first cell total of this effect in the run's accumulators
    int errorSlot = -1;    // within effects: their error term's accumulator
    double effectDf = 0.0; // degrees of freedom of the effect and of its error term
    double errorDf = 0.0;
    std::vector<int> properSubsets; // effects (plan indices) whose masks lie strictly inside
  };

  int nSubjects = 0;
  int nWithinCells = 1;
  int nRows = 0;
  int nColumns = 0;
  int nWithinFactors = 0;
  int nBetweenFactors = 0;
  int chunk = 256;     // data points per pass of the accumulators
  int nCellTotals = 0; // accumulators of all effects' cell totals, per data point
  int nErrorTerms = 0;
  std::vector<WithinPart> withinParts;   // by within mask
  std::vector<BetweenPart> betweenParts; // by between mask, shifted down to bit 0
  std::vector<Effect> effects;           // orders ascending, each in lexicographic order
  std::vector<int> effectOfMask;         // plan index by factor mask, -1 for the empty set

  // Designs of two-level within factors only take the contrast path
  // (qvornarthreaddriver_contrasts.cpp): the transform output of each effect, and the data
  // points per gathered chunk.
  bool contrasts = false;
  std::vector<int> contrastOfEffect; // per plan effect
  int contrastChunk = 256;
};

} // namespace QVornaDataProcessing

#pragma once
// How a permutation series' runs are told to the user, the same in the pointwise ANOVA's log and
// in the cluster level's log, report and refusal: the observed run is one of the runs asked.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace QVornaDataProcessing {

// "50 runs", "1 run".
inline QString permutationRunsWord(int runs) {
  return runs == 1 ? QCoreApplication::translate("QVornaPermutationRuns", "1 run")
                   : QCoreApplication::translate("QVornaPermutationRuns", "%1 runs").arg(runs);
}

// What the runs are: "the observed data and 49 permutations" for 50, "the observed data alone"
// for 1.
inline QString permutationRunsMeaning(int runs) {
  if (runs <= 1)
    return QCoreApplication::translate("QVornaPermutationRuns", "the observed data alone");
  if (runs == 2)
    return QCoreApplication::translate("QVornaPermutationRuns",
                                       "the observed data and 1 permutation");
  return QCoreApplication::translate("QVornaPermutationRuns",
                                     "the observed data and %1 permutations")
      .arg(runs - 1);
}

// "50 runs: the observed data and 49 permutations".
inline QString permutationRunsText(int runs) {
  return permutationRunsWord(runs) + QStringLiteral(": ") + permutationRunsMeaning(runs);
}

} // namespace QVornaDataProcessing

#pragma once
// One block of ANOVA results as the result document prints it: filled by the program's engines
// or read back from R.

#include <QtCore/QByteArray>

#include <vector>

namespace QVornaDataProcessing {

// One block of ANOVA results: nine parallel lists, one entry per effect.
struct AnovaResultTable {
  std::vector<QByteArray> names; // UTF-8
  std::vector<double> ss;
  std::vector<double> ms;
  std::vector<double> df;
  std::vector<double> errorSs;
  std::vector<double> errorMs;
  std::vector<double> errorDf;
  std::vector<double> f;
  std::vector<double> p;
};

} // namespace QVornaDataProcessing

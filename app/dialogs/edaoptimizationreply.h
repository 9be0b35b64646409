#pragma once
// The optimisation dialog's answer for the EDA engine's time constants (or the study's settings
// without the prompt): automatic descent runs from start values, or manual time constants, and
// what to do afterwards.

#include <QtCore/QStringList>

#include <limits>

struct OptimizationReply {
  // What the engine does after the optimisation.
  enum Choice { AnotherPass = 0, Canceled = 1, Finish = 2 };

  bool optimize = true;  // false once the user chose to finish: apply and save
  bool automatic = true; // descent runs rather than manual time constants
  int automaticSteps = 2;
  bool editStartValues = false;
  // Start values as decimal texts: tau1 and tau2 of the continuous ("SDeco") and the discrete
  // ("NNDeco") decomposition, one entry per start point.
  QStringList startTau1SDeco;
  QStringList startTau2SDeco;
  QStringList startTau1NNDeco;
  QStringList startTau2NNDeco;
  bool manual = false;
  double manualTau1 = 1.0;
  double manualTau2 = 3.75;
  double manualDist = 0.1;
  int choice = Finish;
  // What the decomposition holds when the dialog opens (the last pass's result, else the
  // decomposition's own), shown under "Current settings:"; NaN where there is no value.
  struct Reached {
    double tau1 = std::numeric_limits<double>::quiet_NaN();
    double tau2 = std::numeric_limits<double>::quiet_NaN();
    double dist = std::numeric_limits<double>::quiet_NaN();
    double error = std::numeric_limits<double>::quiet_NaN();
  } reached;
};

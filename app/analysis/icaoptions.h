#pragma once
// The options record of the infomax ICA: one entry per option, each a value and whether the
// caller gave it. An entry that was not given takes its default inside runica and its value is
// not read.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"

#include <utility>

namespace QVornaDataProcessing {

template <class T> struct IcaOption {
  T value{};
  bool given = false;
  void set(T v) {
    value = std::move(v);
    given = true;
  }
};

struct IcaOptions {
  IcaOption<Matrix_d> weights; // start weights, ncomps x channels
  IcaOption<int> ncomps;
  IcaOption<bool> pca;
  IcaOption<bool> interrupt; // offer the abort dialog while the analysis thread runs
  IcaOption<bool> posact;
  IcaOption<double> lrate;
  IcaOption<double> block; // frames per weight update
  IcaOption<double> stop;  // smallest weight change that keeps the training going
  IcaOption<vornaIo::vornaString> logfile;
  IcaOption<int> maxsteps;
  IcaOption<double> annealstep;
  IcaOption<double> annealdeg; // degrees
  IcaOption<double> momentum;
  IcaOption<vornaIo::vornaString> sphering;
  IcaOption<bool> bias;
  IcaOption<Vector_d> specgram; // srate (Hz), loHz, hiHz, frames, Hzinc
  IcaOption<int> extended;
  IcaOption<bool> verbose;
};

} // namespace QVornaDataProcessing

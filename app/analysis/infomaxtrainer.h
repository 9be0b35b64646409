#pragma once
// The weight updates of infomax ICA on one block of frames: the extended rule (tanh with a sign
// per component, re-estimated from kurtosis) or the logistic rule, each with or without the
// online bias, with optional momentum. All buffers are sized once, so a training step allocates
// nothing per block.

#include "matrix/matrixtypes.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace QVornaDataProcessing {

class InfomaxTrainer {
public:
  struct Rule {
    bool extended = true; // tanh rule with signs; off: logistic rule
    bool bias = true;     // online bias adjustment
    double momentum = 0;
    int nsub = 1;      // components that start sub-Gaussian
    int extblocks = 1; // blocks between kurtosis estimates; < 1: signs stay fixed
    int kurtsize = 6000;
  };

  // `data` (count x frames) must outlive the trainer; `startWeights` is ncomps x count.
  InfomaxTrainer(const Matrix_d& data, const Matrix_d& startWeights, int block, const Rule& rule);

  // One update on the frames idx[0 .. block-1], then, with the extended rule, the sign estimate
  // when blockno is a multiple of extblocks; blockno counts on. False when a weight's magnitude
  // exceeded 1e8 (or became NaN): the caller restarts, no sign estimate is made.
  bool trainBlock(const int* idx, double lrate);
  // Start weights again, zero bias, the initial signs; the kurtosis memory and the sign count
  // are kept.
  void restart();
  // Kurtosis of each component on kurtsize random frames (all frames when there are no more),
  // smoothed with the previous estimate; sets the signs and doubles extblocks after 25 repeats.
  void estimateSigns();

  const Matrix_d& weights() const { return W; }
  const Vector_d& biases() const { return bias; }
  const Vector_d& componentSigns() const { return signs; }
  int extblocks() const { return extBlocks; }
  int blockno() const { return blockNo; }
  int signcount() const { return signCount; }
  long kurtosisEstimates() const { return estimates; }
  void resetBlockCount() {
    blockNo = 1;
    extBlocks = rule.extblocks;
  }

private:
  struct FreeDeleter {
    void operator()(float* p) const { std::free(p); }
  };
  void initialSigns();

  const Matrix_d& X;
  Matrix_d startweights;
  Rule rule;
  int block;
  Matrix_d W;
  Vector_d bias;
  Vector_d signs;
  Vector_d oldsigns; // diagonal of the previous estimate; zeros before the first
  Vector_d oldkk;
  Matrix_d prevweights;
  Matrix_d prevwtchange;
  int extBlocks;
  int blockNo = 1;
  int signCount = 0;
  long estimates = 0;
  // Per-block buffers: Xb count x block; U, Z, Y (tanh U) ncomps x block; M ncomps x ncomps;
  // WG and the next weights ncomps x count.
  Matrix_d Xb, U, Z, Y, M, WG, Wnext;
  Vector_d ysum;
  // Kurtosis: the data in single precision (count x frames) and the weights, padded with zero
  // rows to whole blocks of components; the sums of squares and fourth powers per (padded)
  // component, per chunk (float) and in all (double).
  std::unique_ptr<float, FreeDeleter> xfData;
  arma::fmat Wf;
  arma::fvec c2, c4;
  Vector_d m2, m4;
  std::vector<int> draws;
  std::vector<int> drawBits; // two 15-bit draws per frame of the estimate
  // The worker threads or this thread alone for a piece of work that gives the same bits either
  // way: each way in turn for the first runs, then the faster lately (smoothed seconds), the
  // other again every 16th run to follow a change in the machine's load (on a busy machine the
  // worker threads can be the slower way).
  class FasterWay {
  public:
    // The threads for the next run, of `workers`.
    int threads(int workers);
    void took(double seconds);

  private:
    double manyThreadsSeconds = 0;
    double oneThreadSeconds = 0;
    long timed = 0;
    bool many = false;
  };
  FasterWay kurtosisWay; // the kurtosis projection
  FasterWay updateWay;   // the weight update
};

} // namespace QVornaDataProcessing

// Infomax ICA of the analysis thread: option checks, centring, sphering, training with annealing,
// restarts and the abort dialog, then ranking of the components by projected variance.
#include "analysis/infomaxtrainer.h"
#include "analysis/qvornaanalysisthread.h"

#include "fdm/fdm.h"
#include "matrix/elementfunctions.h"
#include "matrix/ramps.h"
#include "matrix/reductions.h"
#include "stats/linalg/eigen.h"
#include "stats/linalg/linearsystems.h"
#include "stats/linalg/svd.h"
#include "stats/regression/regression.h"
#include "system/random15.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaDataProcessing {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// A finite weight change above this limit does not restart the training; it multiplies the
// learning rate by kChangeLimitFactor for the next pass.
constexpr double kChangeLimit = 1e9;
constexpr double kChangeLimitFactor = 0.8;
// Each restart after a blow-up multiplies the rate by this factor, and the run gives up once the
// rate is no longer above kSmallestRate. From 1.88e-4, with no other reduction in between, the
// 50th blow-up ends the run.
constexpr double kRestartFactor = 0.9;
constexpr double kSmallestRate = 1e-6;

// The messages write a fixed-point value where their template has a placeholder with a precision
// ("%2.4f"); every occurrence takes the next value.
QString fillFixed(QString text, const QString& placeholder, std::initializer_list<double> values,
                  int decimals) {
  // The search starts from the front each time, which works because the number just written holds
  // no placeholder. Values 8 and 250 with one decimal fill two "%4.1f" as 8.0 and 250.0. Surplus
  // values are ignored and surplus placeholders stay in the text.
  for (double v : values) {
    const qsizetype at = text.indexOf(placeholder);
    if (at < 0)
      break;
    text.replace(at, placeholder.size(), QString::number(v, 'f', decimals));
  }
  return text;
}

// Eigenvectors of the channel covariance (channels x channels), largest variance first.
Matrix_d principalDirections(const Matrix_d& centred) {
  Vector_d values;
  Matrix_d vectors;
  // eig_sym returns ascending eigenvalues, so the columns are flipped to put the largest first.
  // The product is not divided by the frame count, which scales the eigenvalues but leaves the
  // directions alone.
  arma::eig_sym(values, vectors, centred * centred.t());
  return arma::fliplr(vectors);
}

} // namespace

void QVornaAnalysisThread::logIcaMessage(bool show, const QString& text) {
  if (!show)
    return;
  // The thread's log needs both its mutex and its line buffer. Without them the text goes to Qt's
  // debug output, so the ICA can run with no log attached.
  if (!logMutex || !logLines) {
    QMessageLogger().debug().noquote() << text;
    return;
  }
  appendLog({text});
}

// The data come in by value because centring, rotation and sphering overwrite them. Results go out
// through the references and the return value, and the caller must test error first: a failed
// option check leaves sphere, compvars, bias, signs and lrates as they were passed in.
Matrix_d QVornaAnalysisThread::runica(Matrix_d& sphere, Vector_d& compvars, Vector_d& bias,
                                      Vector_d& signs, std::vector<double>& lrates, bool& error,
                                      QString& message, Matrix_d data, IcaOptions options) {
  error = false;
  message.clear();
  Matrix_d weights;
  if (options.weights.given)
    weights = options.weights.value;
  // Captures weights by reference, so a failure returns what they hold at that moment: the
  // caller's start weights, an empty matrix, or the start weights chosen during sphering.
  auto fail = [&](const QString& text) {
    error = true;
    message = text;
    return weights;
  };

  const int channels = static_cast<int>(data.n_rows);
  const int frames = static_cast<int>(data.n_cols);
  const bool verbose = options.verbose.given ? options.verbose.value : true;
  auto log = [&](const QString& text) { logIcaMessage(verbose, text); };

  // The option checks, in a fixed order: the first failure ends the run.
  if (channels < 2)
    return fail(tr("runica() - data size (%1,%2) too small.").arg(channels).arg(frames));
  int ncomps = channels;
  if (options.ncomps.given) {
    ncomps = options.ncomps.value;
    if (ncomps < channels)
      return fail(tr("runica(): Use either PCA or ICA dimension reduction"));
    for (const char* banner : {"*******************************************************************"
                               "**********************",
                               "************** WARNING: NCOMPS OPTION OFTEN DOES NOT RETURN "
                               "ACCURATE RESULTS ************",
                               "************** WARNING: IF YOU FIND THE PROBLEM, PLEASE LET US "
                               "KNOW          ************",
                               "*******************************************************************"
                               "**********************"})
      logIcaMessage(true, tr(banner));
    if (options.pca.given && ncomps > channels)
      return fail(tr("runica(): pca value must be in range [1,%1]").arg(channels));
  }
  // Number of rows the training works on. The ranking further down also uses it for its
  // denominator.
  const int count = options.pca.given ? ncomps : channels;
  const bool pcaflag = options.pca.given && options.pca.value;

  // With 32 channels this gives 0.00065 / 3.466, about 1.88e-4. The check for at least two
  // channels keeps the logarithm above zero. A given rate of 0 keeps this default.
  double lrate = 0.00065 / std::log(static_cast<double>(channels));
  if (options.lrate.given) {
    const double v = options.lrate.value;
    if (v > 0.1 || v < 0)
      return fail(tr("runica(): lrate value is out of bounds"));
    if (v != 0)
      lrate = v;
  }
  // For 10000 frames the logarithmic term wins: 5 * 9.21 = 46.05, rounded up to 47. For 10 frames
  // the 0.3 share wins and gives 3. A given size is rounded down instead, so 1.5 becomes 1 and is
  // refused by the later minimum of 2.
  double blockValue =
      std::ceil(std::min(0.3 * frames, 5.0 * std::log(static_cast<double>(frames))));
  if (options.block.given) {
    if (options.block.value < 1)
      return fail(tr("runica(): block size value must be a positive number!"));
    blockValue = std::floor(options.block.value);
  }
  if (options.stop.given && !(options.stop.value > 0))
    return fail(tr("runica(): stope value must be greater than zero!"));
  if (options.logfile.given && options.logfile.value.toQString().isEmpty())
    return fail(tr("runica(): logfile string must not be empty!"));
  int maxsteps = 512;
  if (options.maxsteps.given) {
    if (options.maxsteps.value < 0)
      return fail(tr("runica(): maxsteps value (%1) must be a positive integer")
                      .arg(options.maxsteps.value));
    if (options.maxsteps.value != 0)
      maxsteps = options.maxsteps.value;
  }
  // The sign selects the mode. A positive value estimates kurtosis every that many blocks, a
  // negative one fixes that many sub-Gaussian components, and zero or no value means logistic ICA.
  const int e = options.extended.given ? options.extended.value : 0;
  const bool extended = options.extended.given && e != 0;
  double annealstep = extended ? 0.98 : 0.9;
  if (options.annealstep.given) {
    const double v = options.annealstep.value;
    if (v <= 0 || v > 1)
      return fail(fillFixed(tr("runica(): anneal step value (%2.4f) must be (0,1]"),
                            QStringLiteral("%2.4f"), {v}, 4));
    annealstep = v;
  }
  double annealdeg = 60;
  if (options.annealdeg.given) {
    const double v = options.annealdeg.value;
    if (v > 180 || v < 0)
      return fail(fillFixed(tr("runica(): annealdeg (%3.1f) is out of bounds [0,180]"),
                            QStringLiteral("%3.1f"), {v}, 1));
    // Zero is accepted but keeps the default of 60 degrees, so the annealing threshold is above
    // zero whenever training runs.
    if (v != 0)
      annealdeg = v;
  }
  double momentum = 0;
  if (options.momentum.given) {
    momentum = options.momentum.value;
    if (momentum > 1 || momentum < 0)
      return fail(tr("runica(): momentum value is out of bounds [0,1]"));
  }
  QString sphering = QStringLiteral("on");
  if (options.sphering.given)
    sphering = options.sphering.value.toQString();
  // Any other text would leave the training without start weights.
  if (sphering != QLatin1String("on") && sphering != QLatin1String("off") &&
      sphering != QLatin1String("none"))
    return fail(tr("runica(): sphering value (%1) must be on, off or none").arg(sphering));
  const bool useBias = options.bias.given ? options.bias.value : true;
  if (options.specgram.given) {
    const Vector_d& sg = options.specgram.value;
    // The entries are read by position: sampling rate, low Hz, high Hz, frames, Hz step. Each
    // check after the first asks for the length it needs, so a shorter vector is valid and its
    // absent entries go unchecked.
    if (sg.n_elem == 0)
      return fail(tr("runica(): specgram must hold at least the sampling rate"));
    const double srate = sg(0);
    const QString fixed = QStringLiteral("%4.1f");
    if (srate < 0)
      return fail(fillFixed(tr("runica(): specgram srate (%4.1f) must be >=0"), fixed, {srate}, 1));
    if (sg.n_elem >= 2 && (sg(1) < 0 || sg(1) > srate / 2))
      return fail(fillFixed(tr("runica(): specgram loHz must be >=0 and <= srate/2 (%4.1f)"), fixed,
                            {srate / 2}, 1));
    if (sg.n_elem >= 3 && (sg(2) < sg(1) || sg(2) > srate / 2))
      return fail(
          fillFixed(tr("runica(): specgram hiHz must be >=loHz (%4.1f) and <= srate/2 (%4.1f)"),
                    fixed, {sg(1), srate / 2}, 1));
    if (sg.n_elem >= 4 && (sg(3) < 0 || sg(3) > frames))
      return fail(tr("runica(): specgram frames must be >=0 and <= data length (%1)").arg(frames));
    if (sg.n_elem >= 5 && vornaMatrix::rem(sg(3), sg(4)) != 0)
      return fail(QStringLiteral("runica(): specgram Hzinc must divide frames (%1)").arg(sg(3)));
  }
  // With e = 5, kurtosis is estimated every 5 blocks and nsub is 1; with e = -3, extblocks is -3
  // and nsub is 3. The sample for the estimate is capped at 6000 frames, and at the data length
  // when e is positive.
  const int extblocks = options.extended.given ? e : 1;
  const int nsub = e < 0 ? -e : 1;
  const int kurtsize = e > 0 ? std::min(frames, 6000) : 6000;
  if (options.extended.given && e > 0 && frames < 2000)
    return fail(tr("runica() warning: kurtosis values inexact for << %1 points.").arg(2000));
  // Fewer components than channels were refused above, so past this check ncomps, count and
  // channels are equal. The matrix shapes below rely on that.
  if (ncomps > count)
    return fail(tr("runica(): number of components must be 1 to %1.").arg(count));
  // With fewer frames than rows the covariance cannot have full rank, and the sphering matrix
  // needs its inverse.
  if (count > frames)
    return fail(tr("runica(): data length (%1) < data channels (%2)!.").arg(frames).arg(count));
  if (blockValue < 2)
    return fail(tr("runica(): block size %1 too small!.").arg(blockValue));
  // A block no longer than the data keeps the last start position at 1 or more, so every training
  // pass has at least one block.
  if (blockValue > frames)
    return fail(tr("runica(): block size exceeds data length!"));
  const int block = static_cast<int>(blockValue);
  if (ncomps < nsub)
    return fail(tr("runica(): there can be at most %1 sub-Gaussian components!.").arg(ncomps));
  if (!weights.is_empty()) {
    if (static_cast<int>(weights.n_rows) != ncomps || static_cast<int>(weights.n_cols) != count)
      return fail(
          tr("runica(): weight matrix must have %1 rows, %2 columns.").arg(ncomps).arg(count));
    log(tr("Using starting weight matrix named in argument list ..."));
  }
  double stop = options.stop.value;
  const bool defaultStop = !options.stop.given;
  // The limit is compared with the sum of squared weight changes of one pass, not with a change
  // per weight.
  if (defaultStop)
    stop = ncomps > 32 ? 1e-7 : 1e-6;

  log(tr("Input data size [%1,%2] = %3 channels, %4 frames")
          .arg(count)
          .arg(frames)
          .arg(count)
          .arg(frames));
  log(pcaflag ? tr("After PCA dimension reduction, finding ") : tr("Finding "));
  if (extended) {
    log(tr("%1 ICA components using extended ICA.").arg(ncomps));
    if (extblocks < 1)
      log(tr("Kurtosis will not be calculated. Exactly %1 sub-Gaussian components assumed.")
              .arg(nsub));
    else
      log(tr("Kurtosis will be calculated initially every %1 blocks using %2 data points.")
              .arg(extblocks)
              .arg(kurtsize));
  } else {
    log(tr("%1 ICA components using logistic ICA.").arg(ncomps));
  }
  log(tr("Decomposing %1 frames per ICA weight ((%2)^2 = %3 weights, %4 frames)")
          .arg(frames / (ncomps * ncomps))
          .arg(ncomps)
          .arg(ncomps * ncomps)
          .arg(frames));
  log(tr("Initial learning rate will be %1, block size %2.").arg(lrate).arg(block));
  if (momentum > 0)
    log(tr("Momentum will be %1.").arg(momentum));
  log(tr("Learning rate will be multiplied by %1 whenever angledelta >= %2 deg.")
          .arg(annealstep)
          .arg(annealdeg));
  if (defaultStop && ncomps > 32)
    log(tr("More than 32 channels: default stopping weight change 1E-7"));
  log(tr("Training will end when wchange < %1 or after %2 steps.").arg(stop).arg(maxsteps));
  log(useBias ? tr("Online bias adjustment will be used.")
              : QStringLiteral("Online bias adjustment will not be used."));

  // Centring, on the call's own copy.
  log(QStringLiteral("Removing mean of each channel ..."));
  // The means are kept because the activations get them back after training, carried through the
  // same rotation and sphering as the data.
  const Vector_d rowmeans = arma::mean(data, 1);
  data.each_col() -= rowmeans;
  log(QStringLiteral("Final training data range: %1 to %2").arg(data.min()).arg(data.max()));

  // With all dimensions kept, the reduction is a rotation onto the principal directions;
  // the output stage turns it back.
  Matrix_d E;
  // E holds the principal directions as columns and is orthogonal, so E.t() rotates the data and
  // loses nothing. It must come after centring, since the directions are meant to follow the
  // variance and not the channel means.
  if (pcaflag) {
    log(QStringLiteral("Reducing the data to %1 principal dimensions...\n").arg(ncomps));
    E = principalDirections(data);
    data = E.t() * data;
  }

  Matrix_d R;
  bool rootIsReal = false;
  // Works on the data as they stand when it is called, thus centred and, with pca, already
  // rotated. It sets rootIsReal, which has to be tested before R is used.
  auto squareRoot = [&] {
    const Matrix_d covariance = vornaMath::CovarianceMatrix(data.t());
    vornaMath::MatrixSquareRoot(&rootIsReal, &R, covariance);
  };
  const QString complexRoot = tr("runica(): matrix square root is complex! (needs to be written!)");
  const QString identitySphere = tr("Returning the identity matrix in variable >>sphere<< ...");
  if (sphering == QLatin1String("on")) {
    log(tr("Computing the sphering matrix..."));
    squareRoot();
    if (!rootIsReal)
      return fail(complexRoot);
    // Since R * R is the covariance C, the sphered data have covariance 2*inv(R) * C * 2*inv(R) =
    // 4 * I: the rows are uncorrelated and have equal variance.
    sphere = 2.0 * vornaMath::Inverse(R);
    if (weights.is_empty()) {
      log(tr("Starting weights are the identity matrix ..."));
      weights = arma::eye(ncomps, count);
    } else {
      log(tr("Using starting weights named on commandline ..."));
    }
    log(QStringLiteral("Sphering the data ..."));
    // The trainer is built from data further down, so sphering has to be finished before that
    // point.
    data = sphere * data;
    log(QStringLiteral(" ..."));
  } else if (sphering == QLatin1String("off")) {
    if (weights.is_empty()) {
      log(tr("Using the sphering matrix as the starting weight matrix ..."));
      log(identitySphere);
      squareRoot();
      // Without a real root there are no start weights to train.
      if (!rootIsReal)
        return fail(complexRoot);
      // In this mode the data stay unsphered and the sphering matrix becomes the start weights, so
      // training can alter it. The returned sphere is then the identity, which keeps weights *
      // sphere the full unmixing matrix.
      weights = arma::eye(ncomps, count) * (2.0 * vornaMath::Inverse(R));
    } else {
      log(tr("Using starting weights from commandline ..."));
      log(identitySphere);
    }
    sphere = arma::eye(count, count);
  } else {
    sphere = arma::eye(count, count);
    if (weights.is_empty()) {
      log(tr("Starting weights are the identity matrix ..."));
      log(identitySphere);
      weights = arma::eye(ncomps, count);
    } else {
      log(tr("Using starting weights named on commandline ..."));
      log(identitySphere);
    }
    log(tr("Returned variable >>sphere<< will be the identity matrix."));
  }

  // Training.
  InfomaxTrainer::Rule rule;
  rule.extended = extended;
  rule.bias = useBias;
  rule.momentum = momentum;
  rule.nsub = nsub;
  rule.extblocks = extblocks;
  rule.kurtsize = kurtsize;
  // From here until training ends, weights keeps the start values while the trainer holds the
  // current ones. The restart branch needs those start values to reset its comparison.
  InfomaxTrainer trainer(data, weights, block, rule);
  if (extblocks < 0 && extended) {
    log(QStringLiteral("Fixed extended-ICA sign assignments:  "));
    for (double s : trainer.componentSigns())
      log(QStringLiteral("%1 ").arg(s));
    log(QStringLiteral("\n"));
  }
  log(QStringLiteral("Beginning ICA training ..."));
  log(extended ? QStringLiteral(" first training step may be slow ...") : QStringLiteral("\n"));
  // Seeding has to come before the first permutation is drawn. A set icaSeed replaces the clock,
  // so the seed can be repeated from run to run.
  vornaSys::srandom15(icaSeed ? icaSeed()
                              : static_cast<std::uint32_t>(QDateTime::currentSecsSinceEpoch()));

  // The GUI is asked only from this thread while it runs: a call on the GUI thread would wait
  // for itself.
  const bool withDialog =
      options.interrupt.given && options.interrupt.value && taskMutex != nullptr;
  // Asked anew before each post instead of being stored, because the answer depends on the thread
  // that is running at that moment.
  auto dialogReachable = [&] {
    return withDialog && isRunning() && QThread::currentThread() == this;
  };
  if (dialogReachable())
    postGuiTask(QStringLiteral("ERPERF_InitICAInterrupt"));

  lrates.clear();
  const arma::uword n = static_cast<arma::uword>(count) * ncomps;
  Matrix_d oldweights = weights;
  Matrix_d oldwtchange(ncomps, count, arma::fill::zeros);
  arma::rowvec delta(n, arma::fill::zeros), olddelta(n, arma::fill::zeros);
  double change = 0;
  double oldchange = 0;
  int step = 0;
  // Last 1-based start of a full block, in effect frames - block + 1. With 1000 frames and blocks
  // of 47 it is 954, so blocks start at 1, 48, ... 941 and the last one ends at 987. The 13
  // remaining entries of the permutation sit out this pass.
  const double lastt = std::floor((static_cast<double>(frames) / block - 1) * block + 1);
  while (step < maxsteps) {
    // A new order for each pass changes which frames share a block and which ones fall into the
    // unused tail.
    const std::vector<int> timeperm = vornaMatrix::randperm0(frames);
    bool blewUp = false;
    for (double t = 1; t <= lastt; t += block) {
      // The abort request is looked up before every block, so a long pass can be stopped midway.
      if (dialogReachable()) {
        bool abort = false;
        postGuiTask(
            QStringLiteral("ERPERF_CheckInterruptICA"), [] {},
            [&] { abort = icaInterruptRequested; });
        if (abort) {
          // An interrupted run reports an error but still hands over the trainer's current state.
          // These weights are neither combined with the rotation nor ranked, and compvars is not
          // written.
          weights = trainer.weights();
          bias = trainer.biases();
          signs = trainer.componentSigns();
          return fail(QStringLiteral("runica(): ICA interrupted on user request!"));
        }
      }
      // t counts from 1 and the permutation from 0, hence the offset t - 1: the second block of 47
      // starts at t = 48 and reads from entry 47.
      if (!trainer.trainBlock(timeperm.data() + static_cast<std::ptrdiff_t>(t) - 1, lrate)) {
        blewUp = true;
        break;
      }
    }
    const Matrix_d& W = trainer.weights();
    if (!blewUp) {
      oldwtchange = W - oldweights;
      lrates.push_back(lrate);
      delta = arma::vectorise(oldwtchange).t();
      // Squared length of the weight change over the whole pass. It serves both as the stopping
      // measure and as the norm in the angle below.
      change = arma::dot(delta, delta);
    }
    // The finiteness test also catches a NaN or infinite change when every block reported success.
    if (blewUp || !std::isfinite(change)) {
      // Training starts over with a lower rate. The rate is not put back to its initial value, so
      // earlier annealing stays in effect, while the change history, the rate list and the step
      // count are cleared. The new attempt therefore has the full maxsteps available.
      lrate *= kRestartFactor;
      trainer.restart();
      oldweights = weights;
      oldwtchange.zeros();
      delta.zeros();
      olddelta.zeros();
      lrates.clear();
      if (lrate > kSmallestRate) {
        // The rank is computed only after a blow-up. If the data have fewer independent rows than
        // components, a lower rate cannot help and the run ends here.
        const int r = vornaMath::MatrixRank(data, -1);
        if (r < ncomps)
          return fail(
              QStringLiteral("Data has rank %1. Cannot compute %2 components.").arg(r).arg(ncomps));
        log(QStringLiteral("Lowering learning rate to %1 and starting again.").arg(lrate));
      } else {
        return fail(QStringLiteral("runica(): QUITTING - weight matrix may not be invertible!"));
      }
      step = 0;
      continue;
    }
    ++step;
    double angledelta = 0;
    // The first two steps report an angle of 0, so neither can trigger annealing.
    if (step > 2) {
      // Rounding can push the cosine of parallel changes just past 1.
      const double cosine =
          std::clamp(arma::dot(delta, olddelta) / std::sqrt(change * oldchange), -1.0, 1.0);
      // change and oldchange are squared lengths, so the root of their product is the product of
      // both lengths and the quotient is a cosine. Without the clamp a value just above 1 would
      // lie outside the range of the arc cosine.
      angledelta = fdm_acos(cosine);
    }
    const double degrees = angledelta * kDegreesPerRadian;
    log(QStringLiteral("step %1 - lrate %2, wchange %3, angledelta %4 deg")
            .arg(step)
            .arg(lrate, 0, 'f')
            .arg(change, 0, 'f')
            .arg(degrees, 0, 'f'));
    oldweights = W;
    // The reference direction is replaced only here and at step 1, so the angle is measured
    // against the last annealing step and not against the previous pass. With the defaults for
    // logistic ICA, a turn of 75 degrees exceeds 60 and lowers a rate of 0.001 to 0.0009.
    if (degrees > annealdeg) {
      lrate *= annealstep;
      olddelta = delta;
      oldchange = change;
    } else if (step == 1) {
      olddelta = delta;
      oldchange = change;
    }
    // Convergence is accepted from step 3 on, however small the first two changes are.
    if (step > 2 && change < stop)
      break;
    if (change > kChangeLimit)
      lrate *= kChangeLimitFactor;
  }
  if (dialogReachable())
    postGuiTask(QStringLiteral("ERPERF_EndICAInterrupt"));
  const int laststep = step;
  // Each completed step adds one rate, and a restart clears list and counter together, so the
  // sizes agree here and the last rate is dropped: 100 steps return 99 rates.
  if (static_cast<int>(lrates.size()) == laststep && !lrates.empty())
    lrates.pop_back();

  // Ranking and outputs.
  weights = trainer.weights();
  bias = trainer.biases();
  Vector_d finalSigns = trainer.componentSigns();
  const bool posact = options.posact.given && options.posact.value;
  // The activations (ncomps x frames, channel means restored), with and without posact: the
  // ranking weighs each component by its own activations, which the rows of the data do not
  // measure.
  {
    // The training data are sphere * E.t() * (raw - mean), so the mean has to pass through the
    // same matrices before it is added back. This must run before weights and sphere are
    // recombined below, because it needs them in the trained space.
    const Vector_d restore = pcaflag ? Vector_d(sphere * E.t() * rowmeans) : sphere * rowmeans;
    data.each_col() += restore;
    data = weights * data;
  }
  if (pcaflag) {
    log(QStringLiteral("Composing the eigenvector, weights, and sphere matrices"));
    log(QStringLiteral("  into a single rectangular weights matrix; sphere=eye(%1)").arg(count));
    // Folds rotation and sphering into the weights, so they apply directly to the original
    // channels. The old sphere has to be used before the next line resets it to the identity;
    // otherwise the sphering would be lost.
    weights = weights * sphere * E.t();
    sphere = arma::eye(channels, channels);
  }
  log(QStringLiteral("Sorting components in descending order of mean projected variance ..."));
  // Column r of winv is the projection of component r onto the channels, which the ranking and the
  // polarity step both use.
  Matrix_d winv;
  if (channels == ncomps) {
    winv = vornaMath::Inverse(weights * sphere);
  } else {
    log(QStringLiteral(
        "Using pseudo-inverse of weight matrix to rank order component projections."));
    winv = vornaMath::PseudoInverse(weights * sphere);
  }
  Vector_d meanvar(ncomps);
  const double denominator = static_cast<double>(count) * frames - 1;
  // Projected variance is the squared sum of the component's channel map times that of its
  // activations. A map (1, 2) gives 5; with an activation sum of 400, two channels and 101 frames,
  // the result is 5 * 400 / 201, about 9.95.
  for (int r = 0; r < ncomps; ++r)
    meanvar(r) =
        arma::accu(arma::square(winv.col(r))) * arma::accu(arma::square(data.row(r))) / denominator;
  std::vector<int> windex;
  // Sorts largest first and fills windex with the component each place came from; these values are
  // used below as 0-based row numbers.
  const Vector_d sorted = vornaMatrix::sort_d(&windex, meanvar, true);
  if (posact) {
    log(QStringLiteral("Making the max(abs(activations)) positive ..."));
    bool turned = false;
    for (int r = 0; r < ncomps; ++r) {
      // Activations 2, -5, 3 peak at -5 and become -2, 5, -3. Turning the map column along with
      // the row leaves their product, the component's share of the data, unchanged.
      const arma::uword i = arma::index_max(arma::abs(data.row(r)));
      if (data(r, i) < 0) {
        data.row(r) *= -1.0;
        winv.col(r) *= -1.0;
        turned = true;
      }
    }
    // winv now carries the turned signs, and weights * sphere must be its inverse, so the weights
    // are solved from it by taking the sphere out again. With nothing turned the existing weights
    // stay and avoid the extra rounding.
    if (turned)
      weights = vornaMath::PseudoInverse(winv) * vornaMath::Inverse(sphere);
  }
  log(QStringLiteral("Permuting the activation wave forms ..."));
  // Weights, bias and signs take the same order as the sorted variances, so entry r of each output
  // belongs to the same component. The sphere is left alone because its rows are not components.
  const arma::uvec order = arma::conv_to<arma::uvec>::from(windex);
  weights = Matrix_d(weights.rows(order));
  bias = Vector_d(bias.elem(order));
  signs = Vector_d(finalSigns.elem(order));
  compvars = sorted;
  return weights;
}

} // namespace QVornaDataProcessing

// Merging of average files into a plain, trial-weighted or block-weighted grand average.
#include "stats/averaging/mergeaverages.h"

#include "formats/drimsaverage.h"
#include "stats/baseline.h"

#include <armadillo>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vornaMath {

namespace {

// Supplies file names for the error messages: the narrow text is used as it stands when there is
// one, and otherwise it is taken from the w2c() conversion.
std::string narrowOf(const vornaIo::vornaString& s) {
  return s.narrow.empty() ? s.w2c().narrow : s.narrow;
}

// Trial counts per channel: the header's column, 1 per channel when it is empty, its mean for
// every channel when its length is not the channel count.
arma::Col<double> trialCounts(const arma::Col<double>& stored, arma::uword channels) {
  // An empty column is handled first because its mean in the next test would be 0 / 0.
  if (stored.n_elem == 0)
    return arma::Col<double>(channels, arma::fill::ones);
  // Stored counts 10, 20, 30 for 4 channels become 20, 20, 20, 20. The result thus has one entry
  // per channel, which the per-channel summing of files with equal channel counts relies on.
  if (stored.n_elem != channels)
    return arma::Col<double>(channels, arma::fill::value(arma::accu(stored) / stored.n_elem));
  return stored;
}

// The largest trial count truncated to an integer; no finite count gives 0.
int64_t largestTrialCount(const arma::Col<double>& t) {
  // Starting from minus infinity marks that no finite count has been seen yet. NaN and infinities
  // are skipped, so 12, 30.7, NaN gives 30.
  double best = -std::numeric_limits<double>::infinity();
  for (double v : t)
    if (std::isfinite(v) && v > best)
      best = v;
  if (!std::isfinite(best) || best < 1.0)
    return 0;
  // Limiting the value to the 32-bit range before the cast keeps the conversion to an integer
  // defined: a count of 1e12 becomes 2147483647.
  return static_cast<int64_t>(std::clamp(best, -2147483648.0, 2147483647.0));
}

// One scale is formed over all channels and points, so dividing by it keeps the channels' sizes
// relative to each other. The values -1 and 3 give 2 for normalisation 2, 5 for 3 and 1 for 4. An
// empty matrix gives 0 / 0, which the caller rejects as not finite.
double normalisationScale(const arma::Mat<double>& m, int normalisation) {
  const double n = static_cast<double>(m.n_elem);
  switch (normalisation) {
  case 2:
    return arma::accu(arma::abs(m)) / n;
  case 3:
    return arma::accu(arma::square(m)) / n;
  // The caller asks for a scale only for normalisations 2 to 4, so this case is 4.
  default:
    return arma::accu(m) / n;
  }
}

vornaIo::vornaString text(const std::string& s) { return vornaIo::vornaString(s); }

} // namespace

// Works in one pass: the loop adds each file to a running numerator (grand) and, where needed, a
// running denominator, and the division follows after the last file. The output is written only at
// the very end, so an early return leaves it untouched.
vornaIo::vornaString MergeAvgFiles(vornaIo::vornaStringList files, vornaIo::vornaString output,
                                   int weighting, bool baseline, int firstSample, int lastSample,
                                   int normalisation) {
  if (files.empty())
    return text("No input files given to vornaMath::MergeAvgFiles!");
  if (weighting < 1 || weighting > 3)
    return text("Unknown weighting " + std::to_string(weighting) +
                " in vornaMath::MergeAvgFiles (1 plain, 2 trial numbers, 3 block matrix)!");
  if (normalisation > 4)
    return text("Unknown normalisation " + std::to_string(normalisation) +
                " in vornaMath::MergeAvgFiles (1 none, 2 mean absolute value, 3 mean square, "
                "4 mean)!");
  // A single -1 is enough: first 20 with last -1 also takes the whole epoch, and the 20 is
  // ignored.
  const bool wholeEpoch = baseline && (firstSample == -1 || lastSample == -1);

  // The first file's header is kept for the shape check and for the header values of the output.
  vornaFileTypes::vornaDrimsHeader reference;
  arma::Mat<double> grand, reciprocalSum, blockSum;
  arma::Col<double> trialSum, further1, further2;
  std::vector<double> scales;
  int64_t trialNumberSum = 0;

  for (std::size_t i = 0; i < files.size(); ++i) {
    bool error = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaDrimsHeader h =
        vornaFileTypes::ReadDrimsHeader(&error, &message, files[i]);
    if (error)
      return message;
    arma::Mat<double> m = vornaFileTypes::ReadDrimsAvgMat(&error, &message, h);
    if (error)
      return message;
    const arma::Col<double> t = trialCounts(h.HeaderVector1, m.n_rows);
    if (i == 0) {
      reference = h;
    } else if (m.n_rows != reference.AvgMat.n_rows || m.n_cols != reference.AvgMat.n_cols) {
      // When both dimensions differ, the message speaks of the channels only.
      const bool channels = m.n_rows != reference.AvgMat.n_rows;
      const std::string what = channels ? "channels" : "points";
      const arma::uword count = channels ? m.n_rows : m.n_cols;
      const arma::uword first = channels ? reference.AvgMat.n_rows : reference.AvgMat.n_cols;
      return text("File nr. " + std::to_string(i) + " " + narrowOf(files[i]) + " " +
                  "has a different number of " + what + " (" + std::to_string(count) +
                  ") than first file" + " " + narrowOf(reference.FilePath) +
                  (channels ? " which has " : " which has ") + std::to_string(first) + " " + what +
                  "!");
    }
    // The baseline is removed before the scale is measured, so that the scale describes the
    // corrected data.
    if (baseline)
      m = CalcBaseline(m, wholeEpoch ? 1 : firstSample,
                       wholeEpoch ? static_cast<int>(m.n_cols) : lastSample, true);
    if (normalisation >= 2) {
      const double s = normalisationScale(m, normalisation);
      // A zero or undefined scale would turn the whole file into NaN or infinities.
      if (!std::isfinite(s) || s == 0.0)
        return text("File nr. " + std::to_string(i) + " " + narrowOf(files[i]) +
                    " cannot be normalised: its scale is " + std::to_string(s) + "!");
      m /= s;
      scales.push_back(s);
    }

    if (weighting == 1) {
      // The sums start as empty matrices, so the first file is assigned, since adding to an empty
      // one would be a size mismatch. The explicit Mat gives both branches of the conditional the
      // same type.
      grand = i == 0 ? m : arma::Mat<double>(grand + m);
    } else if (weighting == 2) {
      // One weight applies to the whole file, taken from its best channel. Weights 10 and 30 with
      // values 2 and 6 give (20 + 180) / 40 = 5.
      const int64_t n = largestTrialCount(t);
      trialNumberSum = i == 0 ? n : trialNumberSum + n;
      grand = i == 0 ? arma::Mat<double>(static_cast<double>(n) * m)
                     : arma::Mat<double>(grand + static_cast<double>(n) * m);
    } else {
      // The block is stored column by column, so reshaping restores the channels x points form.
      if (h.HeaderMatrix.n_elem != m.n_elem)
        return text("File nr. " + std::to_string(i) + " " + narrowOf(files[i]) +
                    " has a block matrix of " + std::to_string(h.HeaderMatrix.n_elem) +
                    " values, not one per channel and point!");
      const arma::Mat<double> w = arma::reshape(h.HeaderMatrix, m.n_rows, m.n_cols);
      // Numerator and denominator are summed per element. Block values 1 and 4 with data 2 and 7
      // give (2 + 1.75) / (1 + 0.25) = 3.
      reciprocalSum =
          i == 0 ? arma::Mat<double>(1.0 / w) : arma::Mat<double>(reciprocalSum + 1.0 / w);
      grand = i == 0 ? arma::Mat<double>(m / w) : arma::Mat<double>(grand + m / w);
    }

    // These header sums are kept under every weighting, not just the one that uses them.
    if (i == 0) {
      trialSum = t;
      blockSum = h.HeaderMatrix;
      further1 = h.HeaderVector2;
      further2 = h.HeaderVector3;
    } else {
      trialSum += t;
      blockSum += h.HeaderMatrix; // differing shapes raise armadillo's size error
      // Joining appends in the order of the file list, so the output column is as long as all the
      // input columns together.
      further1 = arma::join_cols(further1, h.HeaderVector2);
      further2 = arma::join_cols(further2, h.HeaderVector3);
    }
  }

  // No file's weight is negative, so a sum of 0 means that every file weighed 0 and the division
  // below would be by 0.
  if (weighting == 2 && trialNumberSum == 0)
    return text("No file has a trial count of 1 or more: the trial-weighted mean is undefined "
                "(vornaMath::MergeAvgFiles)!");
  const double fileCount = static_cast<double>(files.size());
  if (weighting == 1)
    grand /= fileCount;
  else if (weighting == 2)
    grand /= static_cast<double>(trialNumberSum);
  else
    grand /= reciprocalSum;
  // Brings the result back to the size of the data: files with scales 2 and 4 are averaged after
  // division and then multiplied by 3. This mean of the scales is unweighted under every
  // weighting.
  if (normalisation >= 2)
    grand *= arma::mean(arma::Col<double>(scales));
  blockSum /= fileCount;

  const vornaIo::vornaString written = vornaFileTypes::SaveDrimsAvgFile(
      output, grand, reference.NChan, reference.NPoints, trialSum, blockSum,
      static_cast<float>(reference.SampRate), further1, further2, reference.HeaderCode1,
      reference.HeaderCode2, reference.TrigPoint, reference.DataTypeVal, 0, 0, 0, {});
  // The writer reports success by an empty string, so text in either form is its error message.
  if (!written.narrow.empty() || !written.wide.empty())
    return written;
  return text("Averaged file successfully written to: \n") + output;
}

} // namespace vornaMath

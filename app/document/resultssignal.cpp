// One results-view signal: assignment, and its processing chain with block and interval means.
#include "document/resultssignal.h"

#include "dsp/filtering/sectionfilter.h"
#include "matrix/reductions.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Samples first ... last (1-based) must lie inside n values.
void checkWindow(const char* operation, long long first, long long last, long long n) {
  // With no values (n = 0) this refuses every window, because last is at least 1 once the first
  // two tests pass.
  if (first < 1 || last < first || last > n)
    throw std::out_of_range(std::string(operation) + ": samples " + std::to_string(first) + " to " +
                            std::to_string(last) + " outside 1 to " + std::to_string(n));
}

// Turns the 1-based window into 0-based positions: samples 3 to 5 are elements 2 to 4, divided by
// 3. Callers run checkWindow first.
double windowMean(const arma::vec& v, long long first, long long last) {
  return arma::accu(
             v.subvec(static_cast<arma::uword>(first - 1), static_cast<arma::uword>(last - 1))) /
         static_cast<double>(last - first + 1);
}

} // namespace

ResultsSignal& ResultsSignal::operator=(const ResultsSignal& other) {
  if (this == &other)
    return *this;
  // sourceExpression, the three matrix lists and the value list stay the target's own.
  ResultsSignal copy(other);
  // The swaps park the target's own five members in copy, so the move assignment below hands them
  // back unchanged. Copying comes first, so an exception there leaves the target untouched.
  std::swap(copy.sourceExpression, sourceExpression);
  std::swap(copy.matrixList1, matrixList1);
  std::swap(copy.valueList, valueList);
  std::swap(copy.matrixList2, matrixList2);
  std::swap(copy.matrixList3, matrixList3);
  *this = std::move(copy);
  return *this;
}

void ResultsSignal::setBaseline(int first, int last) {
  baselineLast = last;
  baselineFirst = first;
  baselineActive = true;
  checkWindow("setBaseline", first, last, static_cast<long long>(samples.n_elem));
  // Taken from the raw samples, not from processedSamples, so a second call replaces the earlier
  // baseline instead of adding to it.
  baselineValue = windowMean(samples, first, last);
  processedSamples = samples - baselineValue;
}

void ResultsSignal::clearBaseline() {
  baselineActive = false;
  baselineFirst = -1;
  baselineLast = -1;
  baselineValue = 0.0;
  // Filters and the difference keep their switches, but show in the values again only after
  // updateProcessedSamples.
  processedSamples = samples;
}

void ResultsSignal::updateProcessedSamples() {
  // Raised up front and lowered only on the last line, so an exception from any step leaves the
  // mark standing without a catch block.
  processingFailed = true;
  processedSamples = samples;
  if (baselineActive) {
    // Checked again because samples may have been replaced since setBaseline; the mean is
    // recomputed for the same reason.
    checkWindow("updateProcessedSamples", baselineFirst, baselineLast,
                static_cast<long long>(samples.n_elem));
    baselineValue = windowMean(samples, baselineFirst, baselineLast);
    processedSamples -= baselineValue;
  }
  // From here each step works on the result of the one before, so the order of the steps is part
  // of the result.
  if (filter1Active)
    processedSamples = vornaMath::FBFilterDesign(filter1B, filter1A, {}, processedSamples);
  if (filter2Active)
    processedSamples = vornaMath::FBFilterDesign(filter2B, filter2A, {}, processedSamples);
  // The NaN this puts in the last element makes the mean of any block or interval that reaches the
  // last sample NaN too.
  if (derivativeActive)
    processedSamples = vornaMatrix::diff_d(processedSamples, true);
  processingFailed = false;
}

void ResultsSignal::calcBlockMeans(int first, int blockLength, int blockCount) {
  if (blockCount <= 0)
    return;
  // Nothing processed: no means, rather than blockCount unset values.
  if (processedSamples.is_empty()) {
    segmentMeans.reset();
    return;
  }
  segmentMeans.set_size(static_cast<arma::uword>(blockCount));
  const auto n = static_cast<long long>(processedSamples.n_elem);
  for (int k = 0; k < blockCount; ++k) {
    // Blocks follow each other without gaps: first 11 and length 5 give 11 to 15, 16 to 20, and so
    // on. The product is formed in 64 bits so that it cannot overflow int. A length of 0 puts e
    // before s, which checkWindow refuses.
    const long long s = first + static_cast<long long>(k) * blockLength;
    const long long e = s + blockLength - 1;
    checkWindow("calcBlockMeans", s, e, n);
    segmentMeans[static_cast<arma::uword>(k)] = windowMean(processedSamples, s, e);
  }
}

void ResultsSignal::calcIntervalMeans(const QList<vornaData::vornaInterval>& intervals) {
  if (intervals.isEmpty())
    return;
  segmentMeans.set_size(static_cast<arma::uword>(intervals.size()));
  const auto n = static_cast<long long>(processedSamples.n_elem);
  for (qsizetype k = 0; k < intervals.size(); ++k) {
    const vornaData::vornaInterval& iv = intervals.at(k);
    checkWindow("calcIntervalMeans", iv.begin, iv.end, n);
    // Mean k belongs to interval k in list order; intervals may overlap or leave gaps.
    segmentMeans[static_cast<arma::uword>(k)] = windowMean(processedSamples, iv.begin, iv.end);
  }
}

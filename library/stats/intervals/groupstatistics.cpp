// Channel-group means, root mean squares and powers, and group means per interval.
#include "stats/intervals/groupstatistics.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vornaMath {

namespace {

// Row i of the result is finish(sum over the group's rows of transform(row)) / m.
template <class Transform, class Finish>
arma::Mat<double> groupRows(const arma::Mat<double>& x, const std::vector<std::vector<int>>& groups,
                            const char* name, Transform transform, Finish finish) {
  // One row per group and one column per sample; without groups the result is 0 x samples.
  arma::Mat<double> g(groups.size(), x.n_cols, arma::fill::zeros);
  if (static_cast<int32_t>(groups.size()) <= 0)
    return g;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const std::vector<int>& group = groups[i];
    if (group.empty())
      throw std::invalid_argument(std::string("vornaMath::") + name + ": group " +
                                  std::to_string(i + 1) + " lists no channel");
    // Starts from zero for every group, so a row listed in several groups contributes to each of
    // them independently.
    arma::Row<double> acc(x.n_cols, arma::fill::zeros);
    for (int p : group) {
      // Sign-extended and compared unsigned: a negative entry is rejected too.
      if (static_cast<uint64_t>(static_cast<int64_t>(p)) >= x.n_rows)
        throw std::out_of_range("Mat::row(): index out of bounds");
      acc += transform(x.row(static_cast<arma::uword>(p)));
    }
    // The divisor is the number of entries, not of distinct rows: group {0, 0, 2} over values 1
    // and 4 gives (1 + 1 + 4) / 3 = 2. The check for an empty group above keeps it from being
    // zero.
    acc /= static_cast<double>(static_cast<int32_t>(group.size()));
    // Runs after the division, so the RMS takes the root of the mean: rows 3 and 4 give sqrt((9 +
    // 16) / 2) = 3.54.
    g.row(i) = finish(acc);
  }
  return g;
}

// These lambdas build a Row<double> before returning. Armadillo's lazy expressions refer to their
// operands, and the row view passed in is a temporary that ends with the caller's statement.
const auto same = [](const auto& row) { return arma::Row<double>(row); };
const auto squared = [](const auto& row) { return arma::Row<double>(arma::square(row)); };
const auto root = [](const arma::Row<double>& row) { return arma::Row<double>(arma::sqrt(row)); };

} // namespace

arma::Mat<double> CalcGroupMean(arma::Mat<double> x, std::vector<std::vector<int>> groups) {
  return groupRows(x, groups, "CalcGroupMean", same, same);
}

arma::Mat<double> CalcGroupRMS(arma::Mat<double> x, std::vector<std::vector<int>> groups) {
  return groupRows(x, groups, "CalcGroupRMS", squared, root);
}

arma::Mat<double> CalcGroupGP(arma::Mat<double> x, std::vector<std::vector<int>> groups) {
  return groupRows(x, groups, "CalcGroupGP", squared, same);
}

arma::Mat<double> CalcGroupIntervalMean(arma::Mat<double> x, std::vector<std::vector<int>> groups,
                                        std::vector<vornaData::vornaInterval> intervals) {
  // Groups are validated here, so a bad group is reported before a bad interval.
  const arma::Mat<double> g = CalcGroupMean(std::move(x), groups);
  arma::Mat<double> r(g.n_rows, intervals.size(), arma::fill::zeros);
  if (static_cast<int32_t>(intervals.size()) <= 0 || static_cast<int32_t>(g.n_rows) <= 0)
    return r;
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    // Widened to 64 bits before subtracting. A begin of 0 becomes -1 and wraps to the largest
    // unsigned value, which the test below rejects.
    const auto first = static_cast<uint64_t>(static_cast<int64_t>(intervals[i].begin) - 1);
    const auto last = static_cast<uint64_t>(static_cast<int64_t>(intervals[i].end) - 1);
    if (last < first || last >= g.n_cols)
      throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
    // Both ends count: begin 2 and end 4 read columns 1 to 3, so the divisor is 3.
    const double count = static_cast<double>(int64_t{intervals[i].end} - intervals[i].begin + 1);
    for (arma::uword j = 0; j < g.n_rows; ++j) {
      double sum = 0.0;
      // Since last is below n_cols, c cannot wrap past it and the loop ends.
      for (uint64_t c = first; c <= last; ++c)
        sum += g(j, static_cast<arma::uword>(c));
      r(j, i) = sum / count;
    }
  }
  return r;
}

} // namespace vornaMath

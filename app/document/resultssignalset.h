#pragma once
// A set of results-view signals: what the results view shows of one database query. Data opening
// appends an empty set to the document in the results analysis type; result viewing fills it.
// Copies own deep copies of the signal records and of the auxiliary record.

#include "document/resultssignal.h"

#include <QtCore/QString>

#include <armadillo>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// The optional auxiliary record of a results signal set.
struct ResultsSetAuxRecord {
  bool flag1 = true;
  double value1 = std::numeric_limits<double>::quiet_NaN();
  double value2 = 0.0;
  QString text1;
  QString text2;
  arma::mat matrix;
  arma::vec vector;
  bool flag2 = false;
};

struct ResultsSignalSet {
  ResultsSignalSet() = default;
  ResultsSignalSet(const ResultsSignalSet& other);
  ResultsSignalSet& operator=(const ResultsSignalSet& other);
  ResultsSignalSet(ResultsSignalSet&&) = default;
  ResultsSignalSet& operator=(ResultsSignalSet&&) = default;
  ~ResultsSignalSet() = default;

  // Deletes every signal record (the last first) and the auxiliary record, and empties the
  // integer list.
  void clear();
  // The set holds an entry when it has at least one signal record.
  bool hasEntry() const { return !signalRecords.empty(); }

  QString label;
  int32_t value1 = 0;
  int32_t value2 = 0;
  std::array<bool, 3> flags{false, true, false};
  std::vector<std::unique_ptr<ResultsSignal>> signalRecords;
  std::vector<int32_t> indexList;
  std::unique_ptr<ResultsSetAuxRecord> auxRecord; // null when absent
};

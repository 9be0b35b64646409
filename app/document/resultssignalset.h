#pragma once
// A set of results-view signals: what the results view shows of one database query. Data opening
// appends an empty set to the document in the results analysis type; result viewing fills it.

#include "document/resultssignal.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

struct ResultsSignalSet {
  // Deletes every signal record, the last first.
  void clear();
  // The set holds an entry when it has at least one signal record.
  bool hasEntry() const { return !signalRecords.empty(); }

  QString label;
  std::vector<std::unique_ptr<ResultsSignal>> signalRecords;
};

// A set of results-view signals: deep copies of its records, and clearing from the back.
#include "document/resultssignalset.h"

ResultsSignalSet::ResultsSignalSet(const ResultsSignalSet& other)
    : label(other.label), value1(other.value1), value2(other.value2), flags(other.flags),
      indexList(other.indexList) {
  signalRecords.reserve(other.signalRecords.size());
  for (const auto& record : other.signalRecords) {
    auto copy = std::make_unique<ResultsSignal>();
    if (record)
      *copy = *record;
    signalRecords.push_back(std::move(copy));
  }
  if (other.auxRecord)
    auxRecord = std::make_unique<ResultsSetAuxRecord>(*other.auxRecord);
}

ResultsSignalSet& ResultsSignalSet::operator=(const ResultsSignalSet& other) {
  if (this == &other)
    return *this;
  // Built aside first: a failed copy leaves the target as it was.
  ResultsSignalSet copy(other);
  auxRecord.reset();
  while (!signalRecords.empty())
    signalRecords.pop_back();
  *this = std::move(copy);
  return *this;
}

void ResultsSignalSet::clear() {
  while (!signalRecords.empty())
    signalRecords.pop_back();
  auxRecord.reset();
  indexList.clear();
}

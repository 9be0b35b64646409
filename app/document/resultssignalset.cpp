// A set of results-view signals: clearing deletes the records from the back.
#include "document/resultssignalset.h"

void ResultsSignalSet::clear() {
  while (!signalRecords.empty())
    signalRecords.pop_back();
}

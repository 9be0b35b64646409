// The document's segment map queries: segments of one condition overlapping a time window, and
// the number of segments of a condition.
#include "document/qvornadoc.h"

#include <QtCore/QMutexLocker>

namespace QVornaMainWindow {

QList<int> QVornaDoc::segmentsInRange(const vornaFileTypes::vornaTimingSet& set,
                                      std::string& pickedName, std::string& requestedName,
                                      double from, double to) {
  QMutexLocker lock(&documentMutex);
  if (requestedName.empty() && !set.conditions.empty())
    requestedName = set.conditions.begin()->first;
  const auto found = set.conditions.find(requestedName);
  QList<int> indices;
  if (found == set.conditions.end())
    return indices;
  pickedName = requestedName;
  const auto& segments = found->second;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const double s = segments[i].start;
    const double e = segments[i].end;
    // Touching the window only at a bound does not count; NaN fails every comparison.
    const bool endsInside = from < e && e < to;
    const bool startsInside = from < s && s < to;
    const bool covers = s <= from && to <= e;
    if (endsInside || startsInside || covers)
      indices.append(static_cast<int>(i));
  }
  return indices;
}

int QVornaDoc::segmentCount(vornaFileTypes::vornaTimingSet& set, const std::string& name) {
  QMutexLocker lock(&documentMutex);
  return static_cast<int>(set.conditions[name].size());
}

} // namespace QVornaMainWindow

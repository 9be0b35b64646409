#pragma once
// A marker run on a noisy channel finds thousands of segments: the program log lists the first
// few dozen of them and says how many more there were, instead of a line for each.

#include <QtCore/QString>

namespace QVornaDataProcessing {

inline constexpr qsizetype kLoggedSegmentLines = 40;

// The line that stands for the segments left out of a listing.
inline QString moreSegmentsLine(qsizetype more) {
  return QStringLiteral("... %1 more segments not listed").arg(more);
}

} // namespace QVornaDataProcessing

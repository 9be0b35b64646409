#pragma once
// Which list of a recording's timing holds the startle trials for the study's marker tag. A new
// study leaves the tag unset, and the marker analysis writes its segments under "default" when
// its own tag is unset (so does a timing file for its rows before any tag line): the unset tag
// reads that list, so the marker analysis and then the startle analysis with the study's defaults
// score the probes the marker channel holds.

#include <QtCore/QString>

namespace vornaFileTypes {
class vornaTimingSet;
}

namespace QVornaDataProcessing {

struct StartleTrialList {
  QString tag; // the list's name in the timing
  // The list is the marker analysis's own: of its segments only those of a marker (code other
  // than 0) are probes; the stretches of code 0 between them are none.
  bool markedOnly = false;
};

// The study's tag as it is shown: the unset "INVALID" as the empty name.
QString shownStartleTag(const QString& configured);

// The list of `set` that holds the trials for the study's tag `configured`: the tag itself when
// it is set. Unset, the list of the empty name where the timing holds one (as files of hand-made
// timing may), else "default", of which only the marked segments are trials.
StartleTrialList startleTrialList(const QString& configured,
                                  const vornaFileTypes::vornaTimingSet& set);

} // namespace QVornaDataProcessing

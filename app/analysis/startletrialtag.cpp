/*
 * Turns the study's configured tag into the name of the trial list: a set tag wins without a look
 * at the timing, an unset one picks between two fallbacks.
 */
#include "analysis/startletrialtag.h"

#include "formats/timingset.h"

namespace QVornaDataProcessing {

QString shownStartleTag(const QString& configured) {
  return configured == QLatin1String("INVALID") ? QString() : configured;
}

StartleTrialList startleTrialList(const QString& configured,
                                  const vornaFileTypes::vornaTimingSet& set) {
  const QString shown = shownStartleTag(configured);
  if (!shown.isEmpty() || set.conditions.count(std::string()) > 0)
    return {shown, false};
  return {QStringLiteral("default"), true};
}

} // namespace QVornaDataProcessing

// The navigator's part in the interval display: the defined intervals inside its view window.
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"

namespace QVornaDockWidgets {

void QVornaNavigator::updateViewScales() {
  ++viewScaleUpdates;
  QVornaIntervalManager* intervals = links.intervalManager;
  if (!intervals || !intervals->VisibleIntervals)
    return;
  // Counted from the first visible point (1), clipped to the window; those outside are left out.
  std::vector<vornaData::vornaInterval>& visible = *intervals->VisibleIntervals;
  visible.clear();
  for (const vornaData::vornaInterval& i : intervals->DefIntervals) {
    const int lo = std::min(i.begin, i.end);
    const int hi = std::max(i.begin, i.end);
    if (hi < MinTime || lo > MaxTime)
      continue;
    visible.push_back({std::max(lo, MinTime) - MinTime + 1, std::min(hi, MaxTime) - MinTime + 1});
  }
}

} // namespace QVornaDockWidgets

// The levels of the EEG view's traces: built when a data set is set up, so that the first long
// page is drawn from them.
#include "views/eegtracepyramid.h"
#include "views/qvornaeegview.h"

#include "document/qvornadoc.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <vector>

namespace QVornaMainWindow {

void QVornaEEGView::prepareTracePyramids(int index) {
  if (!tracePyramids)
    return;
  if (!document) {
    tracePyramids->clear();
    return;
  }
  std::vector<const double*> current;
  for (const vornaData::vornaDataSet* set : std::as_const(document->dataSets))
    if (set)
      for (const vornaData::vornaDataTrace* trace : set->dataTraces)
        if (trace && trace->DataCalc.n_elem > 0)
          current.push_back(trace->DataCalc.memptr());
  tracePyramids->keepOnly(current);
  const vornaData::vornaDataSet* ds = document->dataSets.value(index, nullptr);
  if (!ds)
    return;
  std::vector<const double*> values;
  std::vector<long long> counts;
  for (const vornaData::vornaDataTrace* trace : ds->dataTraces)
    if (trace) {
      values.push_back(trace->DataCalc.memptr());
      counts.push_back(static_cast<long long>(trace->DataCalc.n_elem));
    }
  tracePyramids->update(values, counts);
}

} // namespace QVornaMainWindow

// The open recording's rate, which the epoch dialogs tell the epoch in ms at.
#include "dialogs/epochwindow.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"

#include <QtCore/QMutexLocker>

namespace epochWindow {

double openRecordingRate(QVornaMainWindow::QVornaDoc* doc) {
  if (!doc)
    return 0.0;
  QMutexLocker lock(&doc->documentMutex);
  const auto& sets = doc->dataSets;
  if (sets.isEmpty() || !sets.front() || sets.front()->dataTraces.empty() ||
      !sets.front()->dataTraces.front())
    return 0.0;
  const double rate = sets.front()->dataTraces.front()->SampleRate;
  return std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
}

} // namespace epochWindow

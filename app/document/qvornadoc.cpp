// The document's construction, reset and teardown of what it owns.
#include "document/qvornadoc.h"

#include "dialogs/importsignalsselection.h"
#include "plot/qvornagraphicsaxessettings.h"

#include <QtCore/QMutexLocker>

namespace QVornaMainWindow {

namespace {

// Deletes from the last entry to the first; null entries are only removed.
template <class T> void deleteAll(QList<T*>& list) {
  while (!list.isEmpty())
    delete list.takeLast();
}

} // namespace

QVornaDoc::QVornaDoc() : QObject(nullptr) {}

QVornaDoc::~QVornaDoc() { deleteOwned(); }

void QVornaDoc::deleteOwned() {
  QMutexLocker lock(&documentMutex);
  deleteAll(dataSets);
  delete graphicsScales;
  graphicsScales = nullptr;
  deleteAll(graphicsAxesSettings);
  deleteAll(importSelections);
  delete extraAxesSettings;
  extraAxesSettings = nullptr;
}

void QVornaDoc::clearDataSets() {
  QMutexLocker lock(&documentMutex);
  deleteAll(dataSets);
  deleteAll(importSelections);
}

void QVornaDoc::reset() {
  QMutexLocker lock(&documentMutex);
  deleteAll(dataSets);
  deleteAll(importSelections);
  // The results view's sets belong to the window, which releases them with the workspace.
  resultsSignalSets.clear();
  studyDefinition = QVornaData::QVornaDef();
  timingSet = vornaFileTypes::vornaTimingSet();
  startleProbeIndices.clear();
  delete graphicsScales;
  graphicsScales = nullptr;
  delete extraAxesSettings;
  extraAxesSettings = nullptr;
  deleteAll(graphicsAxesSettings);
  triggerPositions.clear();
  sensorConfig = vornaData::vornaSensorConfig();
}

} // namespace QVornaMainWindow

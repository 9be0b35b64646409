// The marker run's mode and type as it takes them.
#include "analysis/markerchoices.h"

namespace QVornaDataProcessing {

QString markerModeTaken(const QString& stored) {
  return stored == QLatin1String("modify") ? stored : QStringLiteral("standard");
}

QString markerTypeTaken(const QString& stored) {
  return stored == QLatin1String("parametric") ? stored : QStringLiteral("standard");
}

} // namespace QVornaDataProcessing

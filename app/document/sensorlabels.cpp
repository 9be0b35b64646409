// Channel names from the document's sensor configuration.
#include "document/sensorlabels.h"

#include "document/qvornadoc.h"

namespace QVornaMainWindow {

QString labelOf(const QStringList& labels, int index) {
  return index >= 0 && index < labels.size() ? labels.at(index) : QString::number(index + 1);
}

QStringList sensorLabels(const QVornaDoc* document) {
  return document ? document->sensorConfig.SensorNames.toQStringList() : QStringList();
}

QString sensorLabel(const QVornaDoc* document, int index) {
  if (document && index >= 0 && size_t(index) < document->sensorConfig.SensorNames.size())
    return document->sensorConfig.SensorNames[size_t(index)].toQString();
  return QString::number(index + 1);
}

} // namespace QVornaMainWindow

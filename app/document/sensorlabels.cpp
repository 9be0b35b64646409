// Channel names from the document's sensor configuration.
#include "document/sensorlabels.h"

#include "document/qvornadoc.h"

#include "data/datatrace.h"

namespace QVornaMainWindow {

// With two labels, index 2 gives "3".
QString labelOf(const QStringList& labels, int index) {
  return index >= 0 && index < labels.size() ? labels.at(index) : QString::number(index + 1);
}

QStringList sensorLabels(const QVornaDoc* document) {
  // The empty list works with labelOf, which then falls back to the number for every channel.
  return document ? document->sensorConfig.SensorNames.toQStringList() : QStringList();
}

QString sensorLabel(const QVornaDoc* document, int index) {
  if (document && index >= 0 && size_t(index) < document->sensorConfig.SensorNames.size())
    return document->sensorConfig.SensorNames[size_t(index)].toQString();
  return QString::number(index + 1);
}

// Each entry that shares its name is numbered, by its place in the list and not by a count of
// repeats: of "Cz", "Pz", "Cz" the first reads "Cz (1)", the last "Cz (3)", and "Pz" stays plain.
// An index outside the list gives an empty string.
QString numberedLabel(const QStringList& names, int index) {
  if (index < 0 || index >= names.size())
    return QString();
  const QString& name = names.at(index);
  for (qsizetype i = 0; i < names.size(); ++i)
    if (i != index && names.at(i) == name)
      return name + QStringLiteral(" (%1)").arg(index + 1);
  return name;
}

QString traceLabel(const vornaData::vornaDataSet& ds, int index) {
  const auto& traces = ds.dataTraces;
  if (index < 0 || size_t(index) >= traces.size() || !traces[size_t(index)])
    return QString();
  QStringList names;
  names.reserve(qsizetype(traces.size()));
  // A null trace still adds an empty name; leaving it out would shift the later names away from
  // their trace index.
  for (const auto& trace : traces)
    names << (trace ? trace->Name.toQString() : QString());
  return numberedLabel(names, index);
}

} // namespace QVornaMainWindow

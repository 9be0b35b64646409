#pragma once
// Channel names as the user reads them in logs and figures: the label of the document's sensor
// configuration at a channel's position, or the channel's 1-based number where it has none.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace vornaData {
class vornaDataSet;
}

namespace QVornaMainWindow {

class QVornaDoc;

// labels in channel order; index 0-based.
QString labelOf(const QStringList& labels, int index);
// The document's sensor labels in channel order; none without a document.
QStringList sensorLabels(const QVornaDoc* document);
// One channel's name, looked up in the document's sensor configuration.
QString sensorLabel(const QVornaDoc* document, int index);
// Entry `index` of `names` as lists name it: the name, and where another entry carries the same
// name, its 1-based number too ("EEG F1-Ref (3)"), so that the two are told apart.
QString numberedLabel(const QStringList& names, int index);
// Trace `index` of the data set, numbered so among the set's traces.
QString traceLabel(const vornaData::vornaDataSet& ds, int index);

} // namespace QVornaMainWindow

#pragma once
// Channel names as the user reads them in logs and figures: the label of the document's sensor
// configuration at a channel's position, or the channel's 1-based number where it has none.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace QVornaMainWindow {

class QVornaDoc;

// labels in channel order; index 0-based.
QString labelOf(const QStringList& labels, int index);
// The document's sensor labels in channel order; none without a document.
QStringList sensorLabels(const QVornaDoc* document);
// One channel's name, looked up in the document's sensor configuration.
QString sensorLabel(const QVornaDoc* document, int index);

} // namespace QVornaMainWindow

#pragma once
// Which channel-label list of the study definition belongs to an analysis type, and how the
// label slots name it. Types without a list (MARKER, the view, spectral and tool types) get none.

#include "study/qvornadef.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace QVornaMainWindow {

// The list of `analysis` (QVorna::Analysis) in `definition`, or null.
QStringList* channelLabelList(QVornaData::QVornaDef& definition, int analysis);
// The name in the label messages ("ECG", ..., "EEGMEG"; RESPCALIB is "RESP"); empty without a
// list.
QString channelLabelListName(int analysis);
// Whether an added label goes into the list trimmed (BP, CO2, ACCEL) rather than as shown.
bool addsTrimmedLabel(int analysis);

// The marker between a label and the label of its reference sensor in a list entry.
inline const QString kReferenceMarker = QStringLiteral("---");

} // namespace QVornaMainWindow

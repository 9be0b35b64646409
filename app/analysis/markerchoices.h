#pragma once
// The marker run's mode and type as it takes them. Only "modify" modifies timing definitions and
// only "parametric" generates markers; every other text, the unset "INVALID" among them, is the
// standard one: the file is read as the recording's import takes it (a marker channel to choose,
// no generated trace), and the study's marker page shows it so.

#include <QtCore/QString>

namespace QVornaDataProcessing {

// "modify" or "standard".
QString markerModeTaken(const QString& stored);

// "parametric" or "standard".
QString markerTypeTaken(const QString& stored);

} // namespace QVornaDataProcessing

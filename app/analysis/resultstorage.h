#pragma once
// Where an analysis type's results go by the study's storage choice: the rule the analysis
// thread's database stage applies and that the opening of a file checks first, so a road that
// cannot store its results is refused before the user's work.

#include <QtCore/QString>

namespace QVornaData {
class QVornaDef;
}

namespace QVornaDataProcessing {

// Whether the marker analysis writes its segments to a timing file (otherwise `marker` rows): in
// modify mode the modify page's "data out" decides, otherwise the standard page's storage choice.
bool markerStoresTimingFile(const QVornaData::QVornaDef& definition);

// The refusal (translated) of an analysis type whose results go to the results database only
// (EDA, STARTLE, MARKER writing rows) while the study stores its results as MAT files; empty
// when its results have somewhere to go.
QString resultStorageRefusal(int analysisType, const QVornaData::QVornaDef& definition);

} // namespace QVornaDataProcessing

#pragma once
// Typing numbers the way the user means them, whatever the locale. Qt's number boxes take a
// locale's group separator and drop it, so under a decimal-comma locale a typed "0.25" became 25
// (and "0,25" did the same under a decimal-point locale). Every number box of the program reads a
// typed "." or "," as its decimal separator instead; a box of whole numbers takes neither and
// says why beside itself, taking none of the fraction's digits.

#include <QtCore/QObject>
#include <QtCore/QString>

class QAbstractSpinBox;
class QCoreApplication;

namespace QVornaWidgets {

// Installed once on the application: every number box created after or before is covered.
void installNumberEntry(QCoreApplication& application);

// The word a box of whole numbers shows when a separator is typed into it.
QString wholeNumbersWord(QChar separator);

} // namespace QVornaWidgets

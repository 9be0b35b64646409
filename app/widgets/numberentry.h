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

// A number shown beside the number boxes: in the default locale, as the boxes show theirs
// (without group separators), in the general format with at most precision significant digits
// (format 'f': precision decimals). What is stored is never this text.
QString shownNumber(double value, int precision = 6, char format = 'g');

// A number typed into a text field, read as the boxes read theirs: "." or "," as the decimal
// separator, no group separator, blanks around ignored. ok is false (and 0 returned) for anything
// else, so "1.000,5" is no number rather than a thousand times off.
double typedNumber(const QString& text, bool* ok = nullptr);

} // namespace QVornaWidgets

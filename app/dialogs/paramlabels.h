#pragma once
// Filter parameter summary labels: a QLabel showing "name: value" that also keeps the exact
// value as a dynamic property, so the page that filled it reads the number back without
// parsing the translated, locale-formatted text. GUI thread only.

#include <QtCore/QString>

#include <utility>

class QLabel;

namespace QVornaDialogs {

// name is an untranslated source text; it, "yes"/"no" and the patterns are translated in
// context "QObject".
void setParamLabelBool(QLabel* label, const char* name, bool flag);
// display is shown as given (the caller translates it); key is what is kept.
void setParamLabelEnum(QLabel* label, const char* name, const QString& key, const QString& display);
// Shown in the default locale with at most precision significant digits.
void setParamLabelNumber(QLabel* label, const char* name, double value, int precision);
void setParamLabelNumberPair(QLabel* label, const char* name, double first, double second,
                             int precision);

// The kept value; without one, the text after the first ':' read with '.' as decimal
// separator; 0 for what does not read.
double paramLabelNumber(const QLabel* label);
std::pair<double, double> paramLabelNumberPair(const QLabel* label);

} // namespace QVornaDialogs

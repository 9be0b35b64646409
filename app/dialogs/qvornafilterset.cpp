// A filter design record: coefficients or spatial width, description and code.
#include "dialogs/qvornafilterset.h"

QVornaFilterSet::QVornaFilterSet(const arma::Col<double>& numerator,
                                 const arma::Col<double>& denominator, const QString& description,
                                 const QString& code)
    : b(numerator), a(denominator), typeStr(description), shortTypeStr(code) {}

QVornaFilterSet::QVornaFilterSet(double fwhmDegrees, const QString& description,
                                 const QString& code)
    : width(fwhmDegrees), typeStr(description), shortTypeStr(code) {}

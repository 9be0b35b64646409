// A filter design record: coefficients, description and kind code.
#include "dialogs/qvornafilterset.h"

QVornaFilterSet::QVornaFilterSet(const arma::Col<double>& numerator,
                                 const arma::Col<double>& denominator,
                                 const QString& descriptionText, const QString& kind)
    : b(numerator), a(denominator), description(descriptionText), kindCode(kind) {}

// A filter design record: coefficients or spatial width, description and code.
#include "dialogs/qvornafilterset.h"

#include "dsp/filtering/sectionfilter.h"

// Builds a filter record either from coefficients or from a spatial width, and passes temporal
// filtering on to vornaMath with b, a and sos.
QVornaFilterSet::QVornaFilterSet(const arma::Col<double>& numerator,
                                 const arma::Col<double>& denominator, const QString& description,
                                 const QString& code, const arma::Mat<double>& sections)
    : b(numerator), a(denominator), sos(sections), typeStr(description), shortTypeStr(code) {}

// Leaves b, a and sos empty; the filtering methods read just those three and never width.
QVornaFilterSet::QVornaFilterSet(double fwhmDegrees, const QString& description,
                                 const QString& code)
    : width(fwhmDegrees), typeStr(description), shortTypeStr(code) {}

arma::Col<double> QVornaFilterSet::filtered(const arma::Col<double>& x) const {
  return vornaMath::FBFilterDesign(b, a, sos, x);
}

// Overwrites x with the result, where filtered leaves its input alone and returns a new column.
void QVornaFilterSet::filterColumnsInPlace(arma::Mat<double>& x) const {
  vornaMath::FBFilterDesignColumnsInPlace(b, a, sos, x);
}

void QVornaFilterSet::filterColumnsInPlace(
    arma::Mat<double>& x,
    const std::function<void(double*, arma::uword, arma::uword)>& done) const {
  vornaMath::FBFilterDesignColumnsInPlace(b, a, sos, x, done);
}

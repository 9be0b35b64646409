#pragma once
// One filter design as the engines apply it. A temporal design carries its transfer-function
// coefficients; a spatial one its width on the sphere (b and a empty). typeStr is the text the
// logs show ("FWHM" only in spatial designs), shortTypeStr the code the filtered data file's
// name gets ("fl", "fh", "fsb", "fpb" and the edge frequencies in Hz; "fls", "fhs" and the width).

#include <QtCore/QString>

#include <armadillo>

class QVornaFilterSet {
public:
  QVornaFilterSet() = default;
  // A temporal design: numerator b and denominator a.
  QVornaFilterSet(const arma::Col<double>& numerator, const arma::Col<double>& denominator,
                  const QString& description, const QString& code);
  // A spatial design: the full width at half maximum in degrees.
  QVornaFilterSet(double fwhmDegrees, const QString& description, const QString& code);

  arma::Col<double> b; // numerator
  arma::Col<double> a; // denominator; (1) for FIR designs
  double width = 0.0;  // spatial designs only; 0 in temporal ones
  QString typeStr;
  QString shortTypeStr;
};

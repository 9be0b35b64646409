#pragma once
// One filter design as the engines apply it: transfer-function coefficients, the text the logs
// show and the kind code ("fl", "fh", "fs" or "fp" and the edge frequencies in Hz).

#include <QtCore/QString>

#include <armadillo>

class QVornaFilterSet {
public:
  QVornaFilterSet() = default;
  QVornaFilterSet(const arma::Col<double>& numerator, const arma::Col<double>& denominator,
                  const QString& descriptionText, const QString& kind);

  arma::Col<double> b; // numerator
  arma::Col<double> a; // denominator; (1) for FIR designs
  double spatialFilterWidth = 0.0;
  QString description;
  QString kindCode;
};

#pragma once
// One filter design as the engines apply it. A temporal design carries its transfer-function
// coefficients (what files, labels and dialogs show) and, when it was designed here, its
// second-order sections, through which it filters; a spatial one its width on the sphere (b and
// a empty). typeStr is the text the
// logs show ("FWHM" only in spatial designs), shortTypeStr the code the filtered data file's
// name gets ("fl", "fh", "fsb", "fpb" and the edge frequencies in Hz; "fls", "fhs" and the width).

#include <QtCore/QString>

#include <armadillo>

#include <functional>

class QVornaFilterSet {
public:
  QVornaFilterSet() = default;
  // A temporal design: numerator b and denominator a, and the sections of an IIR design made
  // from its zeros, poles and gain (empty: FIR, or coefficients stored without their design).
  QVornaFilterSet(const arma::Col<double>& numerator, const arma::Col<double>& denominator,
                  const QString& description, const QString& code,
                  const arma::Mat<double>& sections = arma::Mat<double>());
  // A spatial design: the full width at half maximum in degrees.
  QVornaFilterSet(double fwhmDegrees, const QString& description, const QString& code);

  arma::Col<double> b;   // numerator
  arma::Col<double> a;   // denominator; (1) for FIR designs
  arma::Mat<double> sos; // L x 6 sections (dsp/filtering/sectionfilter.h), gain in the first row
  double width = 0.0;    // spatial designs only; 0 in temporal ones
  QString typeStr;
  QString shortTypeStr;
  // What became of a stored design on its way here (designed anew at the data's rate), for the
  // log; empty when it is used as stored or was designed here.
  QString note;
  // The temporal kind a filter dialog handed it over as ("LowPass", "HighPass", "StopBand",
  // "PassBand"): what an automatic redesign of the user's choice designs. Empty elsewhere.
  QString kind;

  // The zero-phase filtering of a temporal design (vornaMath::FBFilterDesign): through its
  // sections, through b / a for a FIR design, else through sections from the roots of b / a.
  arma::Col<double> filtered(const arma::Col<double>& x) const;
  // The same on every column of x in place.
  void filterColumnsInPlace(arma::Mat<double>& x) const;
  // The same, handing on pieces of rows as they are final (vornaMath::FilteredRows).
  void
  filterColumnsInPlace(arma::Mat<double>& x,
                       const std::function<void(double*, arma::uword, arma::uword)>& done) const;
};

#pragma once
// Scalp-potential series tables and sensor caps for the spline interpolation tests and the
// averaging benchmark: the "ScalpLeg_<N>_0_5001" tables built from the head-model coefficients
// that make_erpavg_reference.py computed (the 3D viewer makes the real ones), written as raw
// big-endian doubles, and sensor configurations on a Fibonacci cap.

#include <armadillo>

#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace scalpSeries {

inline constexpr double kPi = 3.141592653589793;

#include "scalpseries_coefficients.inc"

// The "ScalpLeg_<terms>_0_5001" table: sum of c_scalp(n) P_n(x), n = 1 ... terms, at
// x_k = k * 0.0004 - 1 (the last sample exactly 1).
inline arma::Col<double> scalpTable(int terms) {
  arma::Col<double> x(5001), out(5001, arma::fill::zeros);
  for (int k = 0; k < 5000; ++k)
    x(k) = k * 0.0004 - 1.0;
  x(5000) = 1.0;
  arma::Col<double> previous(5001, arma::fill::ones), p = x;
  for (int n = 1; n <= terms; ++n) {
    if (n >= 2) {
      arma::Col<double> next = (((2.0 * n - 1) * x) % p - (n - 1.0) * previous) / n;
      previous = p;
      p = next;
    }
    out += kScalpSeriesCoefficients[n - 1] * p;
  }
  return out;
}

// Raw big-endian doubles, as the 3D viewer stores its tables.
inline bool writeTable(const std::filesystem::path& path, const arma::Col<double>& t) {
  QFile f(QString::fromStdString(path.string()));
  if (!f.open(QIODevice::WriteOnly))
    return false;
  QDataStream out(&f);
  out.setByteOrder(QDataStream::BigEndian);
  for (double v : t)
    out << v;
  return out.status() == QDataStream::Ok;
}

// Sensors on a Fibonacci cap over the upper hemisphere (as make_erpavg_reference.py places
// them): theta, phi in radians.
inline arma::Mat<double> capAngles(int n) {
  const double golden = kPi * (3.0 - std::sqrt(5.0));
  arma::Mat<double> a(n, 2);
  for (int k = 0; k < n; ++k) {
    a(k, 0) = std::acos(1.0 - (k + 0.5) / n * 0.9);
    a(k, 1) = std::fmod(k * golden, 2 * kPi);
  }
  return a;
}

// A ".qvcfg" file of EEG sensors at `angles`; with `reference` one more sensor (near the vertex)
// that is not in the raw file.
inline void writeConfig(const std::filesystem::path& path, const arma::Mat<double>& angles,
                        bool reference = false) {
  std::string text = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  char row[200];
  for (arma::uword k = 0; k < angles.n_rows; ++k) {
    std::snprintf(row, sizeof row, "EEG\tE%u\tYes\t0\t0\t%.17g\t%.17g\t9\n",
                  static_cast<unsigned>(k + 1), angles(k, 0), angles(k, 1));
    text += row;
  }
  if (reference)
    text += "REF\tRef\tNo\t1\t0\t0.05\t0\t9\n";
  std::ofstream(path, std::ios::binary) << text;
}

} // namespace scalpSeries

#pragma once
// Sensors on the upper half of the 0.092 m head sphere (Fibonacci points, sensor 0 near the
// vertex), their spherical positions and cosines, and two smooth fields over them as the values
// of two intervals. tests/app/docks/channelgrouper_sensors_reference.py builds the same points.

#include <armadillo>

#include <cmath>
#include <numbers>

namespace vornaTest {

struct SensorHemisphere {
  arma::mat cartesian; // x (right), y (front), z (up), metres
  arma::mat spherical; // polar angle from the vertex, azimuth, radius
  arma::mat cosines;   // between every two sensors, 1 on the diagonal
  arma::mat values;    // sensors x 2 intervals
};

inline constexpr double kHeadRadius = 0.092;

inline SensorHemisphere sensorHemisphere(int n) {
  SensorHemisphere h;
  h.cartesian.set_size(arma::uword(n), 3);
  h.spherical.set_size(arma::uword(n), 3);
  h.values.set_size(arma::uword(n), 2);
  const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
  for (int i = 0; i < n; ++i) {
    const double z = 1.0 - (i + 0.5) / n;
    const double r = std::sqrt(1.0 - z * z);
    const double a = i * golden;
    const arma::uword row = arma::uword(i);
    h.cartesian(row, 0) = kHeadRadius * r * std::cos(a);
    h.cartesian(row, 1) = kHeadRadius * r * std::sin(a);
    h.cartesian(row, 2) = kHeadRadius * z;
    h.spherical(row, 0) = std::acos(z);
    h.spherical(row, 1) = std::fmod(a, 2.0 * std::numbers::pi);
    h.spherical(row, 2) = kHeadRadius;
    // A field rising to the right front, and one rising to the vertex.
    h.values(row, 0) = 40.0 * r * std::cos(a) + 20.0 * r * std::sin(a);
    h.values(row, 1) = 10.0 * z;
  }
  const arma::mat unit = h.cartesian / kHeadRadius;
  h.cosines = arma::clamp(unit * unit.t(), -1.0, 1.0);
  h.cosines.diag().ones();
  return h;
}

} // namespace vornaTest

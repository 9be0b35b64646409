// Conversions of sensor positions between spherical and Cartesian form.
#include "data/sensorpositions.h"

#include <cmath>

namespace vornaMath {

arma::Mat<double> Sphere2CartD(const arma::Mat<double>& positions, int rows, int columns,
                               const double& radius, const int& direction) {
  arma::Mat<double> w;
  if (columns == 2) {
    w.set_size(static_cast<arma::uword>(rows), 3);
    w.col(0) = positions.col(0);
    w.col(1) = positions.col(1);
    w.col(2).fill(radius);
  } else {
    w = positions;
  }
  if (direction != 1 && direction != -1)
    return arma::Mat<double>();

  const arma::Col<double> a = w.col(0);
  const arma::Col<double> b = w.col(1);
  const arma::Col<double> c = w.col(2);
  arma::Mat<double> out(static_cast<arma::uword>(rows), 3);
  // For example, theta = pi / 2, phi = 0 and rho = 9 give (9, 0, 0).
  if (direction == 1) {
    // a = theta, b = phi, c = rho.
    out.col(0) = c % arma::sin(a) % arma::cos(b);
    out.col(1) = c % arma::sin(a) % arma::sin(b);
    out.col(2) = c % arma::cos(a);
    return out;
  }
  // a = x, b = y, c = z.
  out.col(2) = arma::sqrt(a % a + b % b + c % c);
  for (arma::uword i = 0; i < out.n_rows; ++i) {
    const double x = a[i];
    const double y = b[i];
    out(i, 0) = std::acos(c[i] / out(i, 2));
    // acos covers only 0 to pi, so the sign of y picks the half circle: x = 0, y = -1 gives 2 pi -
    // pi / 2 = 3 pi / 2. On the z axis s is 0 and there is no azimuth; phi is set to 0 instead of
    // dividing by s.
    const double s = std::sqrt(x * x + y * y);
    if (s == 0.0)
      out(i, 1) = 0.0;
    else if (y >= 0.0)
      out(i, 1) = std::acos(x / s);
    else
      out(i, 1) = 6.283185307179586 - std::acos(x / s);
  }
  return out;
}

// The matrix's own column count decides what radius does: with two columns it supplies rho, with
// three each row keeps its own rho and radius is ignored.
arma::Mat<double> Sphere2CartD(const arma::Mat<double>& positions, const double& radius,
                               const int& direction) {
  return Sphere2CartD(positions, static_cast<int>(positions.n_rows),
                      static_cast<int>(positions.n_cols), radius, direction);
}

arma::Mat<float> Sphere2CartF(const arma::Mat<float>&, int, int, const float&, const int&) {
  return arma::Mat<float>();
}

} // namespace vornaMath

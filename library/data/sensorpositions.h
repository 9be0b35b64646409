#pragma once
// Sensor positions between spherical (theta: polar angle from +z, phi: azimuth from +x towards
// +y, both in radians; rho: radius) and Cartesian (x, y, z in the unit of rho) form, one sensor
// per row of a rows x 3 matrix.

#include "vorna_export.h"

#include <armadillo>

namespace vornaMath {

// direction 1: spherical to Cartesian; -1: Cartesian to spherical (phi in [0, 2 pi)); any other
// value gives an empty matrix. With columns == 2 every sensor is put on the sphere of `radius`,
// whatever the third column holds. `rows` must equal the row count of positions: otherwise
// armadillo's "copy into submatrix" size error; fewer than 3 columns (2 with columns == 2)
// raise "Mat::col(): index out of bounds".
VORNA_EXPORT arma::Mat<double> Sphere2CartD(const arma::Mat<double>& positions, int rows,
                                            int columns, const double& radius,
                                            const int& direction);
VORNA_EXPORT arma::Mat<double> Sphere2CartD(const arma::Mat<double>& positions,
                                            const double& radius, const int& direction);
// Does no work: always an empty matrix.
VORNA_EXPORT arma::Mat<float> Sphere2CartF(const arma::Mat<float>& positions, int rows, int columns,
                                           const float& radius, const int& direction);

} // namespace vornaMath

#pragma once
// The matrix toolkit's container names. Vectors are columns; matrices are column-major; masks
// hold 0 or 1 (any nonzero element reads as true); index lists are 0-based std::vector<int>.

#include <armadillo>
#include <boost/multi_array.hpp>

#include <complex>

namespace vornaMatrix {

using Vector_d = arma::Col<double>;
using Vector_f = arma::Col<float>;
using Vector_c = arma::Col<std::complex<double>>;
using Vector_i = arma::Col<int>;
using Vector_b = arma::Col<unsigned long long>;
using Matrix_d = arma::Mat<double>;
using Matrix_f = arma::Mat<float>;
using Matrix_c = arma::Mat<std::complex<double>>;
using Matrix_b = arma::Mat<unsigned long long>;
using Matrix3d_d = boost::multi_array<double, 3>;
using Matrix3d_f = boost::multi_array<float, 3>;
using Matrix4d_d = boost::multi_array<double, 4>;
using Matrix4d_f = boost::multi_array<float, 4>;
using SparseMatrix_d = arma::SpMat<double>;
using SparseMatrix_b = arma::SpMat<unsigned long long>;

} // namespace vornaMatrix

// The names are used unqualified throughout the library and the program.
using vornaMatrix::Matrix3d_d;
using vornaMatrix::Matrix3d_f;
using vornaMatrix::Matrix4d_d;
using vornaMatrix::Matrix4d_f;
using vornaMatrix::Matrix_b;
using vornaMatrix::Matrix_c;
using vornaMatrix::Matrix_d;
using vornaMatrix::Matrix_f;
using vornaMatrix::SparseMatrix_b;
using vornaMatrix::SparseMatrix_d;
using vornaMatrix::Vector_b;
using vornaMatrix::Vector_c;
using vornaMatrix::Vector_d;
using vornaMatrix::Vector_f;
using vornaMatrix::Vector_i;

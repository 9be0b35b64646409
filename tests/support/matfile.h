#pragma once
// Reference matrices written by other tools as MATLAB 5 files (read with matio). Only tests that
// link matio include this header.

#include <armadillo>
#include <matio.h>

#include <filesystem>

namespace vornaTest {

// The variable "data" of a MATLAB 5 file, single precision, as doubles; empty when the file or
// the variable cannot be read.
inline arma::Mat<double> readMatData(const std::filesystem::path& p) {
  mat_t* mat = Mat_Open(p.string().c_str(), MAT_ACC_RDONLY);
  if (mat == nullptr)
    return {};
  matvar_t* var = Mat_VarRead(mat, "data");
  arma::Mat<double> out;
  if (var != nullptr && var->rank == 2 && var->data_type == MAT_T_SINGLE) {
    const arma::Mat<float> f(static_cast<const float*>(var->data), var->dims[0], var->dims[1]);
    out = arma::conv_to<arma::Mat<double>>::from(f);
  }
  Mat_VarFree(var);
  Mat_Close(mat);
  return out;
}

} // namespace vornaTest

#pragma once
// Reference matrices written by other tools as MATLAB 5 files (read with matio). Only tests that
// link matio include this header.

#include <armadillo>
#include <matio.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// Every double variable of a MATLAB 5 file in file order, by name, its elements in column order;
// empty when the file cannot be read.
inline std::vector<std::pair<std::string, arma::vec>>
readMatDoubles(const std::filesystem::path& p) {
  std::vector<std::pair<std::string, arma::vec>> out;
  mat_t* mat = Mat_Open(p.string().c_str(), MAT_ACC_RDONLY);
  if (mat == nullptr)
    return out;
  while (matvar_t* info = Mat_VarReadNextInfo(mat)) {
    const std::string name = info->name ? info->name : "";
    Mat_VarFree(info);
    matvar_t* var = Mat_VarRead(mat, name.c_str());
    if (var != nullptr && var->class_type == MAT_C_DOUBLE && !var->isComplex) {
      std::size_t n = 1;
      for (int d = 0; d < var->rank; ++d)
        n *= var->dims[d];
      out.emplace_back(name, arma::vec(static_cast<const double*>(var->data), n));
    }
    Mat_VarFree(var);
  }
  Mat_Close(mat);
  return out;
}

} // namespace vornaTest

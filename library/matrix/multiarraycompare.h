#pragma once
// Element-wise tests of 3-D and 4-D double arrays into bool masks of the same shape. The mask is
// resized to the source's extents (ranges from 0, keeping its own storage order) and every
// element is set: mask element (i, j, k[, l]) holds the test of source element (i, j, k[, l]).
// Comparisons follow IEEE rules, so a NaN element is false in all four; vornaIsInf means "not
// finite" and holds for NaN too, as it does for columns.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

VORNA_EXPORT void eq(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a, const double& x);
VORNA_EXPORT void lt(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a, const double& x);
VORNA_EXPORT void goet(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a, const double& x);
VORNA_EXPORT void gt(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a, const double& x);
VORNA_EXPORT void eq(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a, const double& x);
VORNA_EXPORT void lt(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a, const double& x);
VORNA_EXPORT void goet(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a, const double& x);
VORNA_EXPORT void gt(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a, const double& x);

namespace vornaMath {

VORNA_EXPORT void vornaIsNan(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a);
VORNA_EXPORT void vornaIsNan(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a);
VORNA_EXPORT void vornaIsInf(boost::multi_array<bool, 3>* mask, const Matrix3d_d& a);
VORNA_EXPORT void vornaIsInf(boost::multi_array<bool, 4>* mask, const Matrix4d_d& a);

} // namespace vornaMath

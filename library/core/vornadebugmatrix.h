#pragma once
// Debug-stream printers of the matrix toolkit's containers. Each lays its container out row by
// row, with the element count or shape in a header, and shortens large containers to their first
// and last rows and columns (of an extent above 10, indices 0-2 and the last two are shown).
// Every label, index and element goes to the debug output as a piece of its own.

#include "core/vornadebug.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>
#include <vector>

namespace vornaIo {

VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Vector_d& v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Vector_c& v);
// Integer and mask columns carry the "Vector_d" label.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Vector_i& v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Vector_b& v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Vector_f& v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Matrix_d& m);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Matrix_f& m);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Matrix_c& m);
// "re ++imi " for a positive imaginary part (the real text always carries a sign).
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const std::complex<double>& z);
// Page by page ("Matrix3d(:,:,p)"), honouring strides and index bases, so views print what they
// select.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Matrix3d_d& a);
VORNA_EXPORT const vornaDebug&
operator<<(const vornaDebug& d, const boost::detail::multi_array::multi_array_view<double, 3>& a);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const Matrix4d_d& a);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d,
                                          const std::vector<Vector_d>& columns);
// Views of one, two and four dimensions print nothing.
VORNA_EXPORT const vornaDebug&
operator<<(const vornaDebug& d, const boost::detail::multi_array::multi_array_view<double, 1>& a);
VORNA_EXPORT const vornaDebug&
operator<<(const vornaDebug& d, const boost::detail::multi_array::multi_array_view<double, 2>& a);
VORNA_EXPORT const vornaDebug&
operator<<(const vornaDebug& d, const boost::detail::multi_array::multi_array_view<double, 4>& a);

} // namespace vornaIo

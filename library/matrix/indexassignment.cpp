// Writing scalars or sources into chosen elements of columns and matrices, in place.
#include "matrix/indexassignment.h"

#include "core/vornacheck.h"
#include "core/vornafatal.h"
#include "matrix/find.h"

#include <climits>
#include <stdexcept>

namespace vornaMatrix {
namespace {

// The raising functions share this exit, so that they all report a bad position with the same
// exception and text.
[[noreturn]] void indexassignmentOutOfBounds() {
  throw std::out_of_range("Mat::operator(): index out of bounds");
}

// The largest unsigned value. No n_elem can exceed it, so the ordinary p >= n_elem test rejects it
// without a separate case.
constexpr arma::uword kNowhere = static_cast<arma::uword>(-1);

// A negative entry, compared as unsigned, lies beyond every size.
inline arma::uword positionOf(int p) { return static_cast<arma::uword>(static_cast<long long>(p)); }

// Truncation toward zero to an int; -1.0 and below, NaN and values beyond the int range address
// nothing.
inline arma::uword positionOf(double x) {
  // The comparisons are negated so that NaN, which fails both, is rejected too. The upper bound is
  // 2^31, the first value an int cannot hold, and keeps the cast below defined: 2147483647.9 still
  // passes and becomes 2147483647.
  if (!(x > -1.0) || !(x < 2147483648.0))
    return kNowhere;
  return static_cast<arma::uword>(static_cast<int>(x));
}

// Hands the scalar on unchanged for element types other than bool. For a bool the plain overload
// below matches equally well and is preferred over the template, so a mask receives exactly 1 or
// 0.
template <class T> inline T stored(const T& value) { return value; }
inline unsigned long long stored(const bool& value) { return value ? 1ULL : 0ULL; }

// Raising: the scalar at every listed position, in order.
template <class V, class Positions, class T>
void scalarAtPositions(V* dst, const Positions& pos, arma::uword count, const T& value) {
  // A copy taken before the first write, so the scalar stays the same even if value refers to an
  // element of dst.
  const auto v = stored(value);
  for (arma::uword k = 0; k < count; ++k) {
    // Each position is checked just before its own write, not in a pass up front. With 3 elements
    // and the list {1, 5, 0}, element 1 is written, 5 throws and element 0 is never reached.
    const arma::uword p = positionOf(pos[k]);
    if (p >= dst->n_elem)
      indexassignmentOutOfBounds();
    (*dst)[p] = v;
  }
}

// Trusting forms of the above.
template <class M, class T>
void scalarAtTrustedPositions(M* dst, const std::vector<int>& idx, const T& value,
                              [[maybe_unused]] const char* what) {
  const auto v = stored(value);
  for (const int p : idx) {
    // One unsigned comparison covers both ends: -1 converts to a huge position and fails the same
    // test as one that is too large.
    VORNA_CHECK_INDEX(positionOf(p) < dst->n_elem, what);
    (*dst)[positionOf(p)] = v;
  }
}

// The length of src drives the walk, not that of idx. When a position is listed twice the later
// source element wins: idx {2, 0, 2} with src {10, 20, 30} leaves 20 at position 0 and 30 at
// position 2.
template <class M>
void sourceInOrder(M* dst, const std::vector<int>& idx, const M& src,
                   [[maybe_unused]] const char* what) {
  for (arma::uword k = 0; k < src.n_elem; ++k) {
    // The length test has to come first, since idx[k] may be read only when k lies inside the
    // list.
    VORNA_CHECK_INDEX(k < idx.size() && positionOf(idx[k]) < dst->n_elem, what);
    (*dst)[positionOf(idx[k])] = src[k];
  }
}

// Elements are copied one by one without a buffer, so if dst and src are the same object, later
// reads see earlier writes: {1, 2, 3} with srcIdx {0, 1} and dstIdx {1, 2} becomes {1, 1, 1}.
template <class M>
void listedToListed(M* dst, const std::vector<int>& dstIdx, const M& src,
                    const std::vector<int>& srcIdx, [[maybe_unused]] const char* what) {
  for (std::size_t k = 0; k < srcIdx.size(); ++k) {
    VORNA_CHECK_INDEX(positionOf(srcIdx[k]) < src.n_elem, what);
    VORNA_CHECK_INDEX(k < dstIdx.size() && positionOf(dstIdx[k]) < dst->n_elem, what);
    (*dst)[positionOf(dstIdx[k])] = src[positionOf(srcIdx[k])];
  }
}

// Raising: the mask is read at every destination position, so it must be at least as long.
template <class V, class T> void scalarWhereSet(V* dst, const Vector_b& mask, const T& value) {
  // The destination's length sets the walk, so a short mask raises even if none of its elements is
  // set. With 4 elements and a mask of 3, positions 0 to 2 are handled and i = 3 throws.
  for (arma::uword i = 0; i < dst->n_elem; ++i) {
    if (i >= mask.n_elem)
      indexassignmentOutOfBounds();
    if (mask[i] != 0)
      (*dst)[i] = value;
  }
}

// Raising on both objects.
template <class V> void copyWhereSet(V* dst, const Vector_b& mask, const V& src) {
  // Here the mask sets the walk, unlike in scalarWhereSet: a mask shorter than dst leaves the tail
  // alone, and a longer one raises only if an element is set beyond src or dst.
  for (const int p : find(mask, -1, true)) {
    const auto at = static_cast<arma::uword>(p);
    // Both objects are tested before the copy, so neither the read nor the write can go outside.
    if (at >= src.n_elem || at >= dst->n_elem)
      indexassignmentOutOfBounds();
    (*dst)[at] = src[at];
  }
}

// Trusting; src is read at the destination's linear position whatever its shape.
template <class M, class S>
void copyWhereSetLinear(M* dst, const Matrix_b& mask, const S& src,
                        [[maybe_unused]] const char* what) {
  // Positions are counted with the mask's own row number. Position 3 is row 1, column 1 in a mask
  // of 2 rows but row 0, column 1 in a destination of 3 rows, so rows and columns correspond only
  // when the row counts agree.
  for (const int p : find(mask)) {
    const auto at = static_cast<arma::uword>(p);
    VORNA_CHECK_INDEX(at < src.n_elem && at < dst->n_elem, what);
    (*dst)[at] = src[at];
  }
}

// A double into an int list: truncation toward zero, saturating; NaN gives INT_MIN.
int truncatedInt(double x) {
  // x != x holds only for NaN. Both range tests must precede the cast, because converting a double
  // that does not fit an int is undefined in C++.
  if (x != x || x <= static_cast<double>(INT_MIN))
    return INT_MIN;
  if (x >= static_cast<double>(INT_MAX))
    return INT_MAX;
  return static_cast<int>(x);
}

} // namespace

void VIndexAssign_d(Vector_d* dst, const std::vector<int>& idx, const double& value) {
  scalarAtPositions(dst, idx, idx.size(), value);
}
void VIndexAssign_f(Vector_f* dst, const std::vector<int>& idx, const float& value) {
  scalarAtPositions(dst, idx, idx.size(), value);
}
void VIndexAssign_c(Vector_c* dst, const std::vector<int>& idx, const std::complex<double>& value) {
  scalarAtPositions(dst, idx, idx.size(), value);
}
void VIndexAssign_b(Vector_b* dst, const std::vector<int>& idx, const bool& value) {
  scalarAtPositions(dst, idx, idx.size(), value);
}
// The double overload of positionOf handles the entries here, so fractions are cut and NaN raises,
// whereas the int lists above are only widened.
void VIndexAssign_d(Vector_d* dst, const Vector_d& pos, const double& value) {
  scalarAtPositions(dst, pos, pos.n_elem, value);
}
void VIndexAssign_f(Vector_f* dst, const Vector_d& pos, const float& value) {
  scalarAtPositions(dst, pos, pos.n_elem, value);
}
void VIndexAssign_c(Vector_c* dst, const Vector_d& pos, const std::complex<double>& value) {
  scalarAtPositions(dst, pos, pos.n_elem, value);
}
void VIndexAssign_b(Vector_b* dst, const Vector_d& pos, const bool& value) {
  scalarAtPositions(dst, pos, pos.n_elem, value);
}

void VIndexAssign_d(std::vector<int>* dst, const std::vector<int>& idx, const double& value) {
  // The conversion happens once, ahead of the loop, so every listed element gets the same int: 2.9
  // stores 2, -2.9 stores -2 and 1e12 stores INT_MAX.
  const int v = truncatedInt(value);
  for (const int p : idx) {
    VORNA_CHECK_INDEX(p >= 0 && static_cast<std::size_t>(p) < dst->size(),
                      "VIndexAssign_d: position outside the list");
    (*dst)[static_cast<std::size_t>(p)] = v;
  }
}

void MIndexAssign_d(Matrix_d* dst, const std::vector<int>& idx, const double& value) {
  scalarAtTrustedPositions(dst, idx, value, "MIndexAssign_d: position outside the matrix");
}
void MIndexAssign_f(Matrix_f* dst, const std::vector<int>& idx, const float& value) {
  scalarAtTrustedPositions(dst, idx, value, "MIndexAssign_f: position outside the matrix");
}
void MIndexAssign_b(Matrix_b* dst, const std::vector<int>& idx, const bool& value) {
  scalarAtTrustedPositions(dst, idx, value, "MIndexAssign_b: position outside the matrix");
}

void VIndexAssign_d(Vector_d* dst, const std::vector<int>& idx, const Vector_d& src) {
  sourceInOrder(dst, idx, src, "VIndexAssign_d: position list too short or outside the column");
}
void MIndexAssign_f(Matrix_f* dst, const std::vector<int>& idx, const Matrix_f& src) {
  sourceInOrder(dst, idx, src, "MIndexAssign_f: position list too short or outside the matrix");
}

void VIndexAssignIndex_d(Vector_d* dst, const std::vector<int>& dstIdx, const Vector_d& src,
                         const std::vector<int>& srcIdx) {
  listedToListed(dst, dstIdx, src, srcIdx, "VIndexAssignIndex_d: position outside its column");
}
void VIndexAssignIndex_f(Vector_f* dst, const std::vector<int>& dstIdx, const Vector_f& src,
                         const std::vector<int>& srcIdx) {
  listedToListed(dst, dstIdx, src, srcIdx, "VIndexAssignIndex_f: position outside its column");
}
void MIndexAssignIndex_d(Matrix_d* dst, const std::vector<int>& dstIdx, const Matrix_d& src,
                         const std::vector<int>& srcIdx) {
  listedToListed(dst, dstIdx, src, srcIdx, "MIndexAssignIndex_d: position outside its matrix");
}
void MIndexAssignIndex_f(Matrix_f* dst, const std::vector<int>& dstIdx, const Matrix_f& src,
                         const std::vector<int>& srcIdx) {
  listedToListed(dst, dstIdx, src, srcIdx, "MIndexAssignIndex_f: position outside its matrix");
}

void VBoolIndexAssign_d(Vector_d* dst, const Vector_b& mask, const double& value) {
  scalarWhereSet(dst, mask, value);
}
void VBoolIndexAssign_c(Vector_c* dst, const Vector_b& mask, const std::complex<double>& value) {
  scalarWhereSet(dst, mask, value);
}

// Rows and columns are compared separately, so the total size of the mask does not matter. A 3 x 1
// destination with a 2 x 2 mask handles rows 0 and 1 and throws at row 2, although the mask has
// more elements.
void MBoolIndexAssign_d(Matrix_d* dst, const Matrix_b& mask, const double& value) {
  for (arma::uword c = 0; c < dst->n_cols; ++c)
    for (arma::uword r = 0; r < dst->n_rows; ++r) {
      if (r >= mask.n_rows || c >= mask.n_cols)
        indexassignmentOutOfBounds();
      if (mask(r, c) != 0)
        (*dst)(r, c) = value;
    }
}

void VBoolIndexAssign_d(Vector_d* dst, const Vector_b& mask, const Vector_d& src) {
  copyWhereSet(dst, mask, src);
}
void VBoolIndexAssign_f(Vector_f* dst, const Vector_b& mask, const Vector_f& src) {
  copyWhereSet(dst, mask, src);
}
void MBoolIndexAssign_d(Matrix_d* dst, const Matrix_b& mask, const Matrix_d& src) {
  copyWhereSetLinear(dst, mask, src, "MBoolIndexAssign_d: set mask position outside a matrix");
}
void MBoolIndexAssign_f(Matrix_f* dst, const Matrix_b& mask, const Matrix_f& src) {
  copyWhereSetLinear(dst, mask, src, "MBoolIndexAssign_f: set mask position outside a matrix");
}
void MBoolIndexAssign_d(Matrix_d* dst, const Matrix_b& mask, const Vector_d& src) {
  copyWhereSetLinear(dst, mask, src, "MBoolIndexAssign_d: set mask position outside an operand");
}
void MBoolIndexAssign_f(Matrix_f* dst, const Matrix_b& mask, const Vector_f& src) {
  copyWhereSetLinear(dst, mask, src, "MBoolIndexAssign_f: set mask position outside an operand");
}

void VBoolIndexAssignBoolIndex_d(Vector_d* dst, const Vector_b& dstMask, const Vector_d& src,
                                 const Vector_b& srcMask) {
  // The two position lists are paired by rank, not by position. With srcMask {0, 1, 1} and dstMask
  // {1, 0, 1} the lists are {1, 2} and {0, 2}, so src[1] goes to dst[0] and src[2] to dst[2].
  const std::vector<int> from = find(srcMask, -1, true);
  const std::vector<int> to = find(dstMask, -1, true);
  for (std::size_t k = 0; k < from.size(); ++k) {
    const auto s = static_cast<arma::uword>(from[k]);
    if (s >= src.n_elem)
      indexassignmentOutOfBounds();
    // Must stay ahead of the read of to[k], since the loop runs over from and to may be shorter.
    VORNA_CHECK_INDEX(k < to.size(),
                      "VBoolIndexAssignBoolIndex_d: fewer destination than source positions");
    const auto d = static_cast<arma::uword>(to[k]);
    // The destination is tested only when its turn comes, so pairs copied before a throw remain in
    // dst.
    if (d >= dst->n_elem)
      indexassignmentOutOfBounds();
    (*dst)[d] = src[s];
  }
}

void VBoolIndexAssignBoolIndex_f(Vector_f*, const Vector_b&, const Vector_f&, const Vector_b&) {
  vornaIo::vornaFatal("Not yet implemented!");
}
void MBoolIndexAssignBoolIndex_d(Matrix_d*, const Matrix_b&, const Vector_d&, const Vector_b&) {
  vornaIo::vornaFatal("Not yet implemented!");
}
void MBoolIndexAssignBoolIndex_f(Matrix_f*, const Matrix_b&, const Vector_f&, const Vector_b&) {
  vornaIo::vornaFatal("Not yet implemented!");
}
void MBoolIndexAssignBoolIndex_d(Matrix_d*, const Matrix_b&, const Matrix_d&, const Matrix_b&) {
  vornaIo::vornaFatal("Not yet implemented!");
}
void MBoolIndexAssignBoolIndex_f(Matrix_f*, const Matrix_b&, const Matrix_f&, const Matrix_b&) {
  vornaIo::vornaFatal("Not yet implemented!");
}

} // namespace vornaMatrix

#include "matrix/multiarray.h"

#include <stdexcept>

namespace vornaMatrix {
namespace {

template <class V, class A> V line(const A& a, int dimA, int idxA, int dimB, int idxB) {
  int free = 0;
  if (dimA == 1 && dimB == 2)
    free = 3;
  else if (dimA == 1 && dimB == 3)
    free = 2;
  else if (dimA == 2 && dimB == 3)
    free = 1;
  else
    return V();

  // Fixed indices are checked in every build: a line is short, and the caller's index must
  // never make us read outside the array.
  const auto* shape = a.shape();
  const auto* base = a.index_bases();
  const auto* strides = a.strides();
  if (idxA < 0 || static_cast<std::size_t>(idxA) >= shape[dimA - 1] || idxB < 0 ||
      static_cast<std::size_t>(idxB) >= shape[dimB - 1])
    throw std::out_of_range("Matrix3dColumn: index outside the array");

  long long index[3] = {base[0], base[1], base[2]};
  index[dimA - 1] += idxA;
  index[dimB - 1] += idxB;
  const auto* start =
      a.origin() + index[0] * strides[0] + index[1] * strides[1] + index[2] * strides[2];
  const long long step = strides[free - 1];
  V out(shape[free - 1]);
  for (arma::uword k = 0; k < out.n_elem; ++k)
    out[k] = start[static_cast<long long>(k) * step];
  return out;
}

} // namespace

Vector_d Matrix3dColumn(Matrix3d_d& a, int dimA, int idxA, int dimB, int idxB) {
  return line<Vector_d>(a, dimA, idxA, dimB, idxB);
}

Vector_f Matrix3dColumn(Matrix3d_f& a, int dimA, int idxA, int dimB, int idxB) {
  return line<Vector_f>(a, dimA, idxA, dimB, idxB);
}

} // namespace vornaMatrix

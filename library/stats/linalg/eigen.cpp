// Real Schur factorisation, the symmetric matrix square root and eigenvalues through LAPACK.
#include "stats/linalg/eigen.h"

#include "core/vornafatal.h"
#include "matrix/complexarithmetic.h"
#include "stats/linalg/detail/lapack.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using vornaLapack::lapack_int;
using cx = std::complex<double>;

constexpr const char* kSchurIllegal =
    "SchurFactorization(): the INFO argument had an illegal value.";
constexpr const char* kSchurNotConverged =
    "SchurFactorization(): the QR algorithm failed to compute all the eigenvalues; elements "
    "1:ILO-1 and i+1:N of WR and WI contain those eigenvalues which have converged; if JOBVS = "
    "'V', VS contains the matrix which reduces A to its partially converged Schur form.";
constexpr const char* kSchurNotReordered =
    "SchurFactorization():  the eigenvalues could not be reordered because some eigenvalues were "
    "too close to separate (the problem is very ill-conditioned.";
constexpr const char* kSchurSelectChanged =
    "SchurFactorization(): after reordering, roundoff changed values of some complex eigenvalues "
    "so that leading eigenvalues in the Schur form no longer satisfy SELECT=.TRUE.  This could "
    "also be caused by underflow due to scaling.";

// The division by 16 leaves room for the workspace minimums computed from n later, the largest
// being 16 * n in eig_d. With a 32-bit lapack_int the limit is 134217727, and 16 times that is
// 2147483632, which still fits.
bool fitsLapack(arma::uword n) {
  return n <= static_cast<arma::uword>(std::numeric_limits<lapack_int>::max() / 16);
}

bool isSquareForLapack(const arma::Mat<double>& a) {
  return a.n_rows == a.n_cols && fitsLapack(a.n_rows);
}

// LAPACK reports the wanted workspace as a double. It is capped before the cast because converting
// an out-of-range double to an integer is undefined, and the minimum then lifts a reply that is
// too small: query 340 with minimum 90 gives 340, query 50 gives 90.
lapack_int workspace(double query, lapack_int minimum) {
  return std::max(minimum, static_cast<lapack_int>(
                               std::min<double>(query, std::numeric_limits<lapack_int>::max())));
}

// Maps a non-zero dgees INFO to its text, with n setting the boundaries. For n = 3, INFO 2 means
// no convergence, 4 a failed reordering and 5 or more a changed selection. SchurFactorization asks
// for no sorting, so dgees itself has no cause to report the last two.
const char* schurText(lapack_int info, lapack_int n) {
  if (info < 0)
    return kSchurIllegal;
  if (info <= n)
    return kSchurNotConverged;
  if (info == n + 1)
    return kSchurNotReordered;
  return kSchurSelectChanged;
}

// The comparison is exact, with no tolerance: -0.0 passes, while a NaN or the tiniest non-zero
// part fails.
bool allImaginaryPartsZero(const arma::Mat<cx>& x) {
  return std::all_of(x.begin(), x.end(), [](const cx& z) { return z.imag() == 0.0; });
}

} // namespace

namespace vornaMath {

arma::Mat<double> SchurFactorization(bool* failed, vornaIo::vornaString* message,
                                     arma::Mat<double>* t, arma::Mat<double> a) {
  const arma::uword size = a.n_rows;
  // Also the return value for rejected input: a zero matrix whose order is the row count, so a 2 x
  // 3 argument yields 2 x 2 zeros.
  arma::Mat<double> z(size, size, arma::fill::zeros);
  // LAPACK rejects an empty matrix (leading dimension 0); a NaN would come back as a
  // meaningless "converged" factorisation.
  if (a.is_empty() || !isSquareForLapack(a) || !a.is_finite()) {
    *failed = true;
    *message = vornaIo::vornaString(kSchurIllegal);
    return z;
  }
  const lapack_int n = static_cast<lapack_int>(size);
  arma::Col<double> wr(size, arma::fill::zeros), wi(size, arma::fill::zeros);
  // With sort 'N' dgees neither calls SELECT nor reads BWORK, which is what allows the two null
  // pointers in the calls below. Changing it to 'S' would need both.
  const char jobvs = 'V', sort = 'N';
  lapack_int sdim = 0, info = 0, lwork = -1;
  double query = 0.0;
  // With lwork = -1 this call only writes the best workspace size to query; a still holds the
  // input for the second call.
  dgees_(&jobvs, &sort, nullptr, &n, a.memptr(), &n, &sdim, wr.memptr(), wi.memptr(), z.memptr(),
         &n, &query, &lwork, nullptr, &info, 1, 1);
  if (info == 0) {
    lwork = workspace(query, 9 * n);
    std::vector<double> work(static_cast<std::size_t>(lwork), 0.0);
    // Overwrites a with T and fills z with the Schur vectors, so from here on a is no longer the
    // input.
    dgees_(&jobvs, &sort, nullptr, &n, a.memptr(), &n, &sdim, wr.memptr(), wi.memptr(), z.memptr(),
           &n, work.data(), &lwork, nullptr, &info, 1, 1);
  }
  // Covers both calls: when the size query fails, the factorisation is skipped and its INFO
  // arrives here unchanged.
  if (info != 0) {
    *failed = true;
    *message = vornaIo::vornaString(schurText(info, n));
    return z;
  }
  // Ascending real parts; the stable order keeps a conjugate pair together.
  const arma::uvec order = arma::stable_sort_index(wr, "ascend");
  *t = a.cols(order).eval().rows(order);
  // The same permutation goes to the columns of Z and to both sides of T, so the product Z T Z' is
  // unchanged. Real parts (3, 1, 2) give the order (1, 2, 0); permuting only one factor would pair
  // vectors with the wrong eigenvalues.
  return z.cols(order);
}

arma::Mat<std::complex<double>> MatrixSquareRoot(bool* isReal, arma::Mat<double>* real,
                                                 arma::Mat<double> a) {
  // SchurFactorization reports an empty matrix as a failure, so the 0 x 0 case must be answered
  // before the call. A 0 x 3 matrix does not match here and ends in the throw below.
  if (a.is_empty() && a.n_rows == a.n_cols) {
    *isReal = true;
    real->reset();
    return arma::Mat<cx>();
  }
  // Must start as false, since SchurFactorization writes it only on failure.
  bool failed = false;
  vornaIo::vornaString message;
  arma::Mat<double> t;
  const arma::Mat<double> z = SchurFactorization(&failed, &message, &t, std::move(a));
  if (failed)
    vornaIo::throwText("MatrixSquareRoot(): the Schur factorisation failed");

  // Only the diagonal of T is used. That is the whole of T for a symmetric matrix; anything off
  // the diagonal is ignored.
  arma::Col<double> d = t.diag();
  // A positive semi-definite matrix may come back with eigenvalues a few ulps below zero; they
  // are zero as far as the data can tell and must not turn the root complex.
  const double roundOff = 10.0 * static_cast<double>(d.n_elem) *
                          std::numeric_limits<double>::epsilon() * arma::abs(d).max();
  // For three eigenvalues with largest magnitude 4 the bound is about 2.7e-14: -1e-15 becomes 0,
  // but -0.001 stays and makes the root complex.
  for (double& value : d)
    if (value < 0.0 && -value <= roundOff)
      value = 0.0;
  // The roots are taken in complex arithmetic because a real square root of a negative eigenvalue
  // would be NaN; -4 gives 2i here.
  arma::Col<cx> s(d.n_elem);
  for (arma::uword i = 0; i < d.n_elem; ++i)
    s(i) = std::sqrt(cx(d(i), 0.0));

  const arma::Mat<cx> zc = arma::conv_to<arma::Mat<cx>>::from(z);
  arma::Mat<cx> scaled = zc;
  // Multiplies column j of Z by s(j), which equals Z diag(s) without building the diagonal matrix.
  // st() transposes without conjugating; t() would flip the sign of imaginary roots.
  scaled.each_row() %= s.st();
  const arma::Mat<cx> x = scaled * zc.t();
  if (allImaginaryPartsZero(x)) {
    *isReal = true;
    // Rounding in the product can leave entries (i, j) and (j, i) slightly apart; averaging with
    // the transpose makes them equal. The returned x is not averaged, so it may differ from *real
    // in the last digits.
    const arma::Mat<double> root = arma::real(x);
    *real = (root + root.t()) / 2.0;
  }
  return x;
}

} // namespace vornaMath

namespace vornaMatrix {

arma::Col<std::complex<double>> eig_d(arma::Mat<double> a) {
  if (!isSquareForLapack(a))
    vornaIo::throwText("eig_d(): the matrix is not square");
  if (!a.is_finite())
    vornaIo::throwText("eig_d(): the matrix holds NaN or infinite values");
  // Returned before LAPACK is called, because a leading dimension of 0 would be rejected.
  if (a.is_empty())
    return arma::Col<cx>();
  const lapack_int n = static_cast<lapack_int>(a.n_rows), one = 1;
  arma::Col<double> wr(a.n_rows, arma::fill::zeros), wi(a.n_rows, arma::fill::zeros);
  double unused = 0.0, query = 0.0;
  const char job = 'N';
  lapack_int info = 0, lwork = -1;
  // Job 'N' skips both sets of eigenvectors, so their arrays are never referenced, but LAPACK
  // still demands leading dimensions of at least 1, hence one.
  dgeev_(&job, &job, &n, a.memptr(), &n, wr.memptr(), wi.memptr(), &unused, &one, &unused, &one,
         &query, &lwork, &info, 1, 1);
  if (info == 0) {
    lwork = workspace(query, 16 * n);
    std::vector<double> work(static_cast<std::size_t>(lwork), 0.0);
    // Destroys a, which is a private copy, and leaves the real and imaginary parts in wr and wi.
    dgeev_(&job, &job, &n, a.memptr(), &n, wr.memptr(), wi.memptr(), &unused, &one, &unused, &one,
           work.data(), &lwork, &info, 1, 1);
  }
  if (info < 0)
    vornaIo::throwText("eig_d(): LAPACK rejected an argument");
  if (info > 0)
    vornaIo::throwText("eig_d(): the QR algorithm did not converge");
  return arma::Col<cx>(wr, wi);
}

arma::Col<std::complex<double>> eig_d(arma::Mat<double> a, arma::Mat<double> b) {
  // Comparing b with a also bounds b, as fitsLapack has only seen the row count of a.
  if (!isSquareForLapack(a) || b.n_rows != a.n_rows || b.n_cols != a.n_cols)
    vornaIo::throwText("eig_d(): the matrices are not square and of one size");
  if (!a.is_finite() || !b.is_finite())
    vornaIo::throwText("eig_d(): the matrices hold NaN or infinite values");
  if (a.is_empty())
    return arma::Col<cx>();
  const lapack_int n = static_cast<lapack_int>(a.n_rows), one = 1;
  arma::Col<double> alphar(a.n_rows, arma::fill::zeros), alphai(a.n_rows, arma::fill::zeros),
      beta(a.n_rows, arma::fill::zeros);
  double unused = 0.0, query = 0.0;
  const char job = 'N';
  lapack_int info = 0, lwork = -1;
  // Size query for the QZ method. Each eigenvalue comes back as a numerator (alphar, alphai) and a
  // denominator beta, so that an infinite one can be represented without dividing inside LAPACK.
  dggev_(&job, &job, &n, a.memptr(), &n, b.memptr(), &n, alphar.memptr(), alphai.memptr(),
         beta.memptr(), &unused, &one, &unused, &one, &query, &lwork, &info, 1, 1);
  if (info == 0) {
    lwork = workspace(query, 16 * n);
    std::vector<double> work(static_cast<std::size_t>(lwork), 0.0);
    dggev_(&job, &job, &n, a.memptr(), &n, b.memptr(), &n, alphar.memptr(), alphai.memptr(),
           beta.memptr(), &unused, &one, &unused, &one, work.data(), &lwork, &info, 1, 1);
  }
  if (info < 0)
    vornaIo::throwText("eig_d(): LAPACK rejected an argument");
  if (info > 0)
    vornaIo::throwText("eig_d(): the QZ iteration did not converge");
  // A zero beta is an infinite eigenvalue: the quotient keeps it non-finite.
  return scalardivide_c(arma::Col<cx>(alphar, alphai),
                        arma::Col<cx>(beta, arma::Col<double>(a.n_rows, arma::fill::zeros)));
}

} // namespace vornaMatrix

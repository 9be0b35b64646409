// Singular value decomposition through LAPACK, numerical rank and pseudo-inverse.
#include "stats/linalg/svd.h"

#include "core/vornafatal.h"
#include "stats/linalg/detail/lapack.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using vornaLapack::lapack_int;
using cx = std::complex<double>;

// Failure texts of one entry point. They are thrown as they stand, so they are literals.
struct Texts {
  const char* nonFinite;
  // Thrown for a dimension or for a workspace length that exceeds lapack_int.
  const char* tooLarge;
  const char* illegal;
  const char* notConverged;
};

constexpr Texts kSvdTexts{"SingularValueDecomposition(): the matrix holds NaN or infinite values",
                          "SingularValueDecomposition(): the matrix is too large for LAPACK",
                          "SingularValueDecomposition(): LAPACK rejected an argument",
                          "SingularValueDecomposition(): the decomposition did not converge"};
constexpr Texts kEconTexts{
    "SingularValueDecompositionEcon(): the matrix holds NaN or infinite values",
    "SingularValueDecompositionEcon(): the matrix is too large for LAPACK",
    "SingularValueDecompositionEcon(): LAPACK rejected an argument",
    "SingularValueDecompositionEcon(): the decomposition did not converge"};
constexpr Texts kSvdDTexts{"svd_d(): the matrix holds NaN or infinite values",
                           "svd_d(): the matrix is too large for LAPACK",
                           "svd_d(): LAPACK rejected an argument",
                           "svd_d(): the decomposition did not converge"};

// Takes 64 bits so that a computed workspace length can be checked before it is narrowed; a
// product formed in lapack_int could already have overflowed.
lapack_int lapackSize(std::uint64_t n, const Texts& texts) {
  if (n > static_cast<std::uint64_t>(std::numeric_limits<lapack_int>::max()))
    vornaIo::throwText(texts.tooLarge);
  return static_cast<lapack_int>(n);
}

template <class T> void checkInput(const arma::Mat<T>& a, const Texts& texts) {
  if (!a.is_finite())
    vornaIo::throwText(texts.nonFinite);
  // Workspaces grow with the squared dimension; keep their sizes in range too.
  lapackSize(a.n_rows, texts);
  // The converted sizes are dropped here; the calls matter only for the throw when a dimension is
  // out of range.
  lapackSize(a.n_cols, texts);
}

// LAPACK uses a negative INFO for a bad argument and a positive one for an iteration that did not
// converge. It is called after the size query too, so that a query left unset by an error is never
// used.
void checkInfo(lapack_int info, const Texts& texts) {
  if (info < 0)
    vornaIo::throwText(texts.illegal);
  if (info > 0)
    vornaIo::throwText(texts.notConverged);
}

// The cast drops any fraction of the reported size, and the minimum makes up for a reply that is
// too low. The floor of 1 keeps the work array non-empty.
lapack_int workspaceFromQuery(double query, std::uint64_t minimum, const Texts& texts) {
  const std::uint64_t wanted =
      std::max<std::uint64_t>({static_cast<std::uint64_t>(query), minimum, std::uint64_t{1}});
  return lapackSize(wanted, texts);
}

// dgesdd on a copy of a (m x n, both > 0). jobz 'N': u and vt are not touched; 'S': u is m x k
// and vt k x n; 'A': u is m x m and vt n x n.
arma::Col<double> gesdd(char jobz, arma::Mat<double>& a, arma::Mat<double>* u,
                        arma::Mat<double>* vt, const Texts& texts) {
  const lapack_int m = lapackSize(a.n_rows, texts), n = lapackSize(a.n_cols, texts);
  const lapack_int k = std::min(m, n);
  arma::Col<double> s(static_cast<arma::uword>(k), arma::fill::zeros);
  double unused = 0.0;
  // For 'N' LAPACK does not reference the factor arrays, yet needs leading dimensions of at least
  // 1, so both pointers start at one dummy double.
  double* uData = &unused;
  double* vtData = &unused;
  lapack_int ldu = 1, ldvt = 1;
  // u and vt are dereferenced only in this branch, which is why the values-only caller may pass
  // null for them.
  if (jobz != 'N') {
    // For a 5 x 3 matrix 'A' gives u 5 x 5 and vt 3 x 3, while 'S' gives u 5 x 3 and vt 3 x 3. The
    // leading dimension of vt is its row count, so it changes with the job.
    const lapack_int uCols = jobz == 'A' ? m : k, vtRows = jobz == 'A' ? n : k;
    u->zeros(static_cast<arma::uword>(m), static_cast<arma::uword>(uCols));
    vt->zeros(static_cast<arma::uword>(vtRows), static_cast<arma::uword>(n));
    uData = u->memptr();
    vtData = vt->memptr();
    ldu = m;
    ldvt = vtRows;
  }
  std::vector<lapack_int> iwork(8 * static_cast<std::size_t>(k));
  lapack_int info = 0, lwork = -1;
  double query = 0.0;
  dgesdd_(&jobz, &m, &n, a.memptr(), &m, s.memptr(), uData, &ldu, vtData, &ldvt, &query, &lwork,
          iwork.data(), &info, 1);
  checkInfo(info, texts);
  const std::uint64_t k64 = static_cast<std::uint64_t>(k),
                      K64 = static_cast<std::uint64_t>(std::max(m, n));
  // For 5 x 3, k64 is 3 and K64 is 5: 'N' needs 9 + max(5, 21) = 30 and the other jobs 36 + 18 + 5
  // = 59. The sum is formed in 64 bits because 4 * k * k alone passes the 32-bit limit at k =
  // 23171.
  const std::uint64_t minimum =
      jobz == 'N' ? 3 * k64 + std::max(K64, 7 * k64) : 4 * k64 * k64 + 6 * k64 + K64;
  lwork = workspaceFromQuery(query, minimum, texts);
  std::vector<double> work(static_cast<std::size_t>(lwork), 0.0);
  // Overwrites a, so callers hand in a matrix they own and do not read its elements afterwards.
  // LAPACK returns s in descending order, which MatrixRank and PseudoInverse rely on.
  dgesdd_(&jobz, &m, &n, a.memptr(), &m, s.memptr(), uData, &ldu, vtData, &ldvt, work.data(),
          &lwork, iwork.data(), &info, 1);
  checkInfo(info, texts);
  return s;
}

// Complex counterpart of gesdd for the values alone. zgesdd takes a separate real workspace,
// rwork, beside the complex one, and its size query does not cover it, so its length is set here
// from k.
arma::Col<double> gesddValues(arma::Mat<cx>& a, const Texts& texts) {
  const lapack_int m = lapackSize(a.n_rows, texts), n = lapackSize(a.n_cols, texts);
  const lapack_int k = std::min(m, n);
  arma::Col<double> s(static_cast<arma::uword>(k), arma::fill::zeros);
  cx unused = 0.0;
  const lapack_int one = 1;
  std::vector<lapack_int> iwork(8 * static_cast<std::size_t>(k));
  std::vector<double> rwork(std::max<std::size_t>(1, 7 * static_cast<std::size_t>(k)), 0.0);
  const char jobz = 'N';
  lapack_int info = 0, lwork = -1;
  cx query = 0.0;
  zgesdd_(&jobz, &m, &n, a.memptr(), &m, s.memptr(), &unused, &one, &unused, &one, &query, &lwork,
          rwork.data(), iwork.data(), &info, 1);
  checkInfo(info, texts);
  const std::uint64_t k64 = static_cast<std::uint64_t>(k);
  // The complex query carries the length in its real part. The minimum for 5 x 3 is 2 * 3 + 5 = 11
  // complex elements.
  lwork =
      workspaceFromQuery(query.real(), 2 * k64 + static_cast<std::uint64_t>(std::max(m, n)), texts);
  std::vector<cx> work(static_cast<std::size_t>(lwork), cx(0.0));
  zgesdd_(&jobz, &m, &n, a.memptr(), &m, s.memptr(), &unused, &one, &unused, &one, work.data(),
          &lwork, rwork.data(), iwork.data(), &info, 1);
  checkInfo(info, texts);
  return s;
}

} // namespace

namespace vornaMath {

// A column is an n x 1 matrix with a single singular value, its Euclidean length: (3, 4) gives 5.
// An empty column has no singular value and is answered with 0.
double SingularValueDecomposition(arma::Col<double> v) {
  const arma::Col<double> s = SingularValueDecomposition(arma::Mat<double>(std::move(v)));
  return s.is_empty() ? 0.0 : s(0);
}

double SingularValueDecomposition(arma::Col<std::complex<double>> v) {
  const arma::Col<double> s = SingularValueDecomposition(arma::Mat<cx>(std::move(v)));
  return s.is_empty() ? 0.0 : s(0);
}

arma::Col<double> SingularValueDecomposition(arma::Mat<double> a) {
  checkInput(a, kSvdTexts);
  if (a.is_empty())
    return arma::Col<double>();
  // Null factors are allowed because job 'N' never touches them.
  return gesdd('N', a, nullptr, nullptr, kSvdTexts);
}

arma::Col<double> SingularValueDecomposition(arma::Mat<std::complex<double>> a) {
  checkInput(a, kSvdTexts);
  if (a.is_empty())
    return arma::Col<double>();
  return gesddValues(a, kSvdTexts);
}

// vt receives V transposed, as LAPACK delivers it, whereas SingularValueDecompositionEcon and
// svd_d store V itself. Swapping one function for another therefore needs a transpose.
arma::Col<double> SingularValueDecomposition(arma::Mat<double>* vt, arma::Mat<double>* u,
                                             arma::Mat<double> a) {
  checkInput(a, kSvdTexts);
  if (a.is_empty()) {
    // Without singular values any orthogonal factors will do.
    vt->eye(a.n_cols, a.n_cols);
    u->eye(a.n_rows, a.n_rows);
    return arma::Col<double>();
  }
  return gesdd('A', a, u, vt, kSvdTexts);
}

arma::Col<double> SingularValueDecompositionEcon(arma::Mat<double>* v, arma::Mat<double>* u,
                                                 arma::Mat<double> a) {
  checkInput(a, kEconTexts);
  if (a.is_empty()) {
    // Zero columns match zero singular values, so u diag(s) v' still has the shape of a.
    v->zeros(a.n_cols, 0);
    u->zeros(a.n_rows, 0);
    return arma::Col<double>();
  }
  arma::Mat<double> vt;
  // gesdd yields V', so it goes to a local first and is transposed into *v. For a 3 x 5 matrix vt
  // is 3 x 5 and *v becomes 5 x 3.
  arma::Col<double> s = gesdd('S', a, u, &vt, kEconTexts);
  *v = vt.t();
  return s;
}

int MatrixRank(arma::Mat<double> a, double tol) {
  // Read before a is moved from in the next statement.
  const arma::uword larger = std::max(a.n_rows, a.n_cols);
  const arma::Col<double> s = SingularValueDecomposition(std::move(a));
  if (s.is_empty())
    return 0;
  // Exactly -1 selects the default tolerance; any other value is used as given, so another
  // negative one counts every singular value. For a 4 x 3 matrix with s(0) = 2 the default is 4 *
  // 2.2e-16 * 2, about 1.8e-15.
  if (tol == -1.0)
    tol = static_cast<double>(larger) * std::numeric_limits<double>::epsilon() * s(0);
  // The strict comparison gives a zero matrix rank 0, since its default tolerance is 0 as well.
  return static_cast<int>(arma::accu(s > tol));
}

arma::Mat<double> PseudoInverse(arma::Mat<double> a) {
  // The shape is saved first because a is moved into the decomposition, and the result has it
  // reversed, n x m.
  const arma::uword m = a.n_rows, n = a.n_cols;
  arma::Mat<double> v, u;
  const arma::Col<double> s = SingularValueDecompositionEcon(&v, &u, std::move(a));
  arma::Mat<double> result(n, m, arma::fill::zeros);
  if (s.is_empty())
    return result;
  // The cut-off is relative to the largest singular value: s = (5, 1, 1e-12) gives 5e-10 and keeps
  // r = 2. As s is descending, the kept values belong to the first r columns of u and v.
  const double cutoff = 1e-10 * s(0);
  const arma::uword r = static_cast<arma::uword>(arma::accu(s > cutoff));
  if (r == 0)
    return result;
  // V_r diag(1 / s_r) U_r', columns scaled before the product: n x r times r x m.
  arma::Mat<double> scaled = v.head_cols(r);
  // Divides column j by s(j). Values at or below the cut-off were left out, so no divisor is zero.
  scaled.each_row() /= s.head(r).t();
  return scaled * u.head_cols(r).t();
}

} // namespace vornaMath

namespace vornaMatrix {

// Uses dgesvd, unlike the functions built on gesdd, and returns the singular values as an m x n
// diagonal matrix with full square u and v, so that a = u S v'.
arma::Mat<double> svd_d(arma::Mat<double>* u, arma::Mat<double>* v, arma::Mat<double> a) {
  checkInput(a, kSvdDTexts);
  const arma::uword mRows = a.n_rows, nCols = a.n_cols;
  arma::Mat<double> sMatrix(mRows, nCols, arma::fill::zeros);
  if (a.is_empty()) {
    u->eye(mRows, mRows);
    v->eye(nCols, nCols);
    return sMatrix;
  }
  const lapack_int m = lapackSize(mRows, kSvdDTexts), n = lapackSize(nCols, kSvdDTexts);
  const lapack_int k = std::min(m, n);
  arma::Col<double> s(static_cast<arma::uword>(k), arma::fill::zeros);
  u->zeros(mRows, mRows);
  arma::Mat<double> vt(nCols, nCols, arma::fill::zeros);
  const char job = 'A';
  lapack_int info = 0, lwork = -1;
  double query = 0.0;
  dgesvd_(&job, &job, &m, &n, a.memptr(), &m, s.memptr(), u->memptr(), &m, vt.memptr(), &n, &query,
          &lwork, &info, 1, 1);
  checkInfo(info, kSvdDTexts);
  const std::uint64_t k64 = static_cast<std::uint64_t>(k);
  // For 5 x 3 the minimum is max(3 * 3 + 5, 5 * 3) = 15.
  lwork = workspaceFromQuery(
      query, std::max(3 * k64 + static_cast<std::uint64_t>(std::max(m, n)), 5 * k64), kSvdDTexts);
  std::vector<double> work(static_cast<std::size_t>(lwork), 0.0);
  dgesvd_(&job, &job, &m, &n, a.memptr(), &m, s.memptr(), u->memptr(), &m, vt.memptr(), &n,
          work.data(), &lwork, &info, 1, 1);
  checkInfo(info, kSvdDTexts);
  // The main diagonal of an m x n matrix has min(m, n) places, exactly the length of s; the rest
  // stays zero, such as the last two rows for 5 x 3.
  sMatrix.diag() = s;
  *v = vt.t();
  return sMatrix;
}

arma::Col<double> svd_d(arma::Mat<double> a) {
  arma::Mat<double> u, v;
  // The full factors are computed and dropped. The column is copied from the diagonal view while
  // the temporary matrix still exists.
  return svd_d(&u, &v, std::move(a)).diag();
}

} // namespace vornaMatrix

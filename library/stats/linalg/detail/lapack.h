#pragma once
// The LAPACK routines the library calls directly, declared once. The Fortran library comes in
// through armadillo's link dependencies. Integers are 32-bit (no ILP64 build); character
// arguments carry the hidden length that gfortran appends after the visible arguments.
// Every caller checks INFO: a negative value names an illegal argument, a positive one a
// singular or non-converged case.

#include <complex>
#include <cstddef>

namespace vornaLapack {

using lapack_int = int;
// Fortran LOGICAL, as returned by the eigenvalue selection callback of the Schur drivers.
using lapack_logical = int;
using lapack_select2 = lapack_logical (*)(const double* wr, const double* wi);
using lapack_len = std::size_t;

} // namespace vornaLapack

extern "C" {

// Singular value decomposition, divide and conquer.
void dgesdd_(const char* jobz, const vornaLapack::lapack_int* m, const vornaLapack::lapack_int* n,
             double* a, const vornaLapack::lapack_int* lda, double* s, double* u,
             const vornaLapack::lapack_int* ldu, double* vt, const vornaLapack::lapack_int* ldvt,
             double* work, const vornaLapack::lapack_int* lwork, vornaLapack::lapack_int* iwork,
             vornaLapack::lapack_int* info, vornaLapack::lapack_len jobz_len);
void zgesdd_(const char* jobz, const vornaLapack::lapack_int* m, const vornaLapack::lapack_int* n,
             std::complex<double>* a, const vornaLapack::lapack_int* lda, double* s,
             std::complex<double>* u, const vornaLapack::lapack_int* ldu, std::complex<double>* vt,
             const vornaLapack::lapack_int* ldvt, std::complex<double>* work,
             const vornaLapack::lapack_int* lwork, double* rwork, vornaLapack::lapack_int* iwork,
             vornaLapack::lapack_int* info, vornaLapack::lapack_len jobz_len);

// Singular value decomposition, QR iteration.
void dgesvd_(const char* jobu, const char* jobvt, const vornaLapack::lapack_int* m,
             const vornaLapack::lapack_int* n, double* a, const vornaLapack::lapack_int* lda,
             double* s, double* u, const vornaLapack::lapack_int* ldu, double* vt,
             const vornaLapack::lapack_int* ldvt, double* work,
             const vornaLapack::lapack_int* lwork, vornaLapack::lapack_int* info,
             vornaLapack::lapack_len jobu_len, vornaLapack::lapack_len jobvt_len);

// LU factorisation with partial pivoting and the inverse from it.
void dgetrf_(const vornaLapack::lapack_int* m, const vornaLapack::lapack_int* n, double* a,
             const vornaLapack::lapack_int* lda, vornaLapack::lapack_int* ipiv,
             vornaLapack::lapack_int* info);
void dgetri_(const vornaLapack::lapack_int* n, double* a, const vornaLapack::lapack_int* lda,
             const vornaLapack::lapack_int* ipiv, double* work,
             const vornaLapack::lapack_int* lwork, vornaLapack::lapack_int* info);

// Reciprocal condition number estimate of a matrix from its LU factors.
void dgecon_(const char* norm, const vornaLapack::lapack_int* n, const double* a,
             const vornaLapack::lapack_int* lda, const double* anorm, double* rcond, double* work,
             vornaLapack::lapack_int* iwork, vornaLapack::lapack_int* info,
             vornaLapack::lapack_len norm_len);

// Solution of A X = B by LU factorisation with partial pivoting.
void dgesv_(const vornaLapack::lapack_int* n, const vornaLapack::lapack_int* nrhs, double* a,
            const vornaLapack::lapack_int* lda, vornaLapack::lapack_int* ipiv, double* b,
            const vornaLapack::lapack_int* ldb, vornaLapack::lapack_int* info);

// Solution of A X = B from the LU factors of dgetrf.
void dgetrs_(const char* trans, const vornaLapack::lapack_int* n,
             const vornaLapack::lapack_int* nrhs, const double* a,
             const vornaLapack::lapack_int* lda, const vornaLapack::lapack_int* ipiv, double* b,
             const vornaLapack::lapack_int* ldb, vornaLapack::lapack_int* info,
             vornaLapack::lapack_len trans_len);

// Real Schur factorisation.
void dgees_(const char* jobvs, const char* sort, vornaLapack::lapack_select2 select,
            const vornaLapack::lapack_int* n, double* a, const vornaLapack::lapack_int* lda,
            vornaLapack::lapack_int* sdim, double* wr, double* wi, double* vs,
            const vornaLapack::lapack_int* ldvs, double* work, const vornaLapack::lapack_int* lwork,
            vornaLapack::lapack_logical* bwork, vornaLapack::lapack_int* info,
            vornaLapack::lapack_len jobvs_len, vornaLapack::lapack_len sort_len);

// Eigenvalues of a general matrix and generalised eigenvalues of a matrix pair.
void dgeev_(const char* jobvl, const char* jobvr, const vornaLapack::lapack_int* n, double* a,
            const vornaLapack::lapack_int* lda, double* wr, double* wi, double* vl,
            const vornaLapack::lapack_int* ldvl, double* vr, const vornaLapack::lapack_int* ldvr,
            double* work, const vornaLapack::lapack_int* lwork, vornaLapack::lapack_int* info,
            vornaLapack::lapack_len jobvl_len, vornaLapack::lapack_len jobvr_len);
void dggev_(const char* jobvl, const char* jobvr, const vornaLapack::lapack_int* n, double* a,
            const vornaLapack::lapack_int* lda, double* b, const vornaLapack::lapack_int* ldb,
            double* alphar, double* alphai, double* beta, double* vl,
            const vornaLapack::lapack_int* ldvl, double* vr, const vornaLapack::lapack_int* ldvr,
            double* work, const vornaLapack::lapack_int* lwork, vornaLapack::lapack_int* info,
            vornaLapack::lapack_len jobvl_len, vornaLapack::lapack_len jobvr_len);

// Least-squares solution of a full-rank over- or underdetermined system by QR or LQ.
void dgels_(const char* trans, const vornaLapack::lapack_int* m, const vornaLapack::lapack_int* n,
            const vornaLapack::lapack_int* nrhs, double* a, const vornaLapack::lapack_int* lda,
            double* b, const vornaLapack::lapack_int* ldb, double* work,
            const vornaLapack::lapack_int* lwork, vornaLapack::lapack_int* info,
            vornaLapack::lapack_len trans_len);

} // extern "C"

#pragma once
// Elementary maths and direct-form filter kernels used by the filter, spectral and statistics
// code. C linkage: the library and the program call these by name.
//
// Filter kernels: transposed direct form II with explicit state. For each sample, in the order
// the kernel walks them,
//   y[k]       = b[0]*x[k] + z[0]
//   z[i]       = b[i+1]*x[k] + z[i+1] - a[i+1]*y[k]      i = 0 .. order-2
//   z[order-1] = b[order]*x[k] - a[order]*y[k]
// a and b hold order+1 coefficients, already divided by a[0] (a[0] itself is not read); the FIR
// kernels take b alone. z holds `order` values: the initial state on entry, the final state on
// return, so consecutive calls continue one signal seamlessly. The forward kernels walk
// k = 0 .. n-1, the reverse ("r") kernels k = n-1 .. 0 (y[k] is still the output for x[k]).
// `inc` is the element stride of x and y (the callers pass 1). `option` of the FIR kernels is
// reserved; callers pass -1. The complex kernels take interleaved (real, imaginary) pairs for
// every array, coefficients included.
// Return value: 0, or -1 when an argument is invalid (negative n or order, inc < 1, a null
// array that would be used); nothing is written then.

#ifdef __cplusplus
extern "C" {
#endif

#define FDM_EXPORT __attribute__((visibility("default")))

FDM_EXPORT double fdm_sin(double x);
FDM_EXPORT double fdm_cos(double x);
FDM_EXPORT double fdm_tan(double x);
FDM_EXPORT double fdm_asin(double x);
FDM_EXPORT double fdm_acos(double x);
FDM_EXPORT double fdm_atan(double x);
FDM_EXPORT double fdm_atan2(double y, double x);
FDM_EXPORT double fdm_sqrt(double x);
FDM_EXPORT double fdm_pow(double x, double y);
FDM_EXPORT double fdm_exp(double x);
FDM_EXPORT double fdm_log(double x);
FDM_EXPORT double fdm_tanh(double x);

FDM_EXPORT int fdm_filterx(const double* x, int n, int inc, const double* a, const double* b,
                           int order, double* z, double* y);
FDM_EXPORT int fdm_filterxr(const double* x, int n, int inc, const double* a, const double* b,
                            int order, double* z, double* y);
FDM_EXPORT int fdm_filterxfir(const double* x, int n, int inc, const double* b, int order,
                              double* z, double* y, int option);
FDM_EXPORT int fdm_filterxrfir(const double* x, int n, int inc, const double* b, int order,
                               double* z, double* y, int option);

FDM_EXPORT int fdm_cfilterx(const double* x, int n, int inc, const double* a, const double* b,
                            int order, double* z, double* y);
FDM_EXPORT int fdm_cfilterxr(const double* x, int n, int inc, const double* a, const double* b,
                             int order, double* z, double* y);
FDM_EXPORT int fdm_cfilterxfir(const double* x, int n, int inc, const double* b, int order,
                               double* z, double* y, int option);
FDM_EXPORT int fdm_cfilterxrfir(const double* x, int n, int inc, const double* b, int order,
                                double* z, double* y, int option);

#ifdef __cplusplus
}
#endif

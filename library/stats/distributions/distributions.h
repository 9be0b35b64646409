#pragma once
// Densities, cumulative distribution functions and quantiles of the normal, chi-square, gamma
// (shape a, scale b), beta, F and Student t distributions. A scale, standard deviation, shape or
// degrees of freedom that is zero or negative is invalid and gives NaN; a probability outside
// [0, 1] (or NaN) gives a NaN quantile, except that the F quantile is 0 below 0 and above 1 (and
// NaN for NaN). None of these functions throws on its own; the column and matrix forms give
// element by element exactly what the scalar forms give, shaped like their first argument, and
// read the other container arguments with bounds checks.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// Normal. The density does not test sigma.
VORNA_EXPORT double NormProbDensFcn(double x, double mu, double sigma);
VORNA_EXPORT arma::Col<double> NormProbDensFcn(arma::Col<double> x, double mu, double sigma);
VORNA_EXPORT double NormCumDistFcn(double x, double mu, double sigma);
VORNA_EXPORT double NormInvCumDistFcn(double p, double mu, double sigma);

// Chi-square and gamma.
VORNA_EXPORT double ChiSquareCumDistFcn(double x, double df);
VORNA_EXPORT double ChiSquareInvCumDistFcn(double p, double df);
VORNA_EXPORT double GammaProbDensFcn(double x, double a, double b);
VORNA_EXPORT double GammaCumDistFcn(double x, double a, double b);
VORNA_EXPORT double GammaInvCumDistFcn(double p, double a, double b);

// Beta.
VORNA_EXPORT double BetaProbDensFcn(double x, double a, double b);
VORNA_EXPORT double BetaCumDistFcn(double x, double a, double b);
VORNA_EXPORT double BetaInvCumDistFcn(double p, double a, double b);

// F.
VORNA_EXPORT double FCumDistFcn(double x, double df1, double df2);
VORNA_EXPORT arma::Col<double> FCumDistFcn(arma::Col<double> x, double df1, double df2);
VORNA_EXPORT arma::Col<double> FCumDistFcn(arma::Col<double> x, arma::Col<double> df1,
                                           arma::Col<double> df2);
VORNA_EXPORT arma::Mat<double> FCumDistFcn(arma::Mat<double> x, arma::Mat<double> df1,
                                           arma::Mat<double> df2);
VORNA_EXPORT double FInvCumDistFcn(double p, double df1, double df2);
VORNA_EXPORT arma::Col<double> FInvCumDistFcn(arma::Col<double> p, double df1, double df2);

// The upper tail P(F > x), the p-value of an F test: formed as a tail of its own (the regularised
// incomplete beta at df2 / (df2 + df1 x) with (df2/2, df1/2)), so that it keeps its relative
// precision down to the smallest doubles where 1 - FCumDistFcn keeps none below about 1e-16.
// NaN as FCumDistFcn; 1 at and below 0, 0 at +inf.
VORNA_EXPORT double FUpperTail(double x, double df1, double df2);

// numerator ./ denominator, shaped like the numerator; *negative is true when any quotient is
// below 0 (a zero denominator's inf or NaN does not count).
VORNA_EXPORT arma::Mat<double> FValueCheck(bool* negative, arma::Mat<double> numerator,
                                           arma::Mat<double> denominator);

// Student t. Above 10,000,000 degrees of freedom the cumulative probability is the normal
// limit with its 1/df term; the quantile is the normal quantile from 1000 degrees of freedom on.
VORNA_EXPORT double TCumDistFcn(double x, int df);
VORNA_EXPORT arma::Col<double> TCumDistFcn(arma::Col<double> x, int df);
// The upper tail P(T > x), formed as a tail of its own like FUpperTail; 1 - TCumDistFcn(x, df)
// in exact arithmetic, also with its NaN cases and its 0.5 at x = 0.
VORNA_EXPORT double TUpperTail(double x, int df);
VORNA_EXPORT double TInvCumDistFcn(double p, double df);
VORNA_EXPORT arma::Col<double> TInvCumDistFcn(arma::Col<double> p, double df);

} // namespace vornaMath

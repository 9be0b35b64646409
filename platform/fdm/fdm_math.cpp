// The elementary maths functions of the fdm layer, on the C++ standard library.
#include "fdm/fdm.h"

#include <cmath>

// Forwards each call to the C++ library, whose edge cases therefore apply: with IEEE doubles
// fdm_sqrt(-1.0) gives NaN and fdm_log(0.0) minus infinity. Angles are in radians.
double fdm_sin(double x) { return std::sin(x); }
double fdm_cos(double x) { return std::cos(x); }
double fdm_tan(double x) { return std::tan(x); }
double fdm_asin(double x) { return std::asin(x); }
double fdm_acos(double x) { return std::acos(x); }
double fdm_atan(double x) { return std::atan(x); }
double fdm_atan2(double y, double x) { return std::atan2(y, x); }
double fdm_sqrt(double x) { return std::sqrt(x); }
double fdm_pow(double x, double y) { return std::pow(x, y); }
double fdm_exp(double x) { return std::exp(x); }
double fdm_log(double x) { return std::log(x); }
double fdm_tanh(double x) { return std::tanh(x); }

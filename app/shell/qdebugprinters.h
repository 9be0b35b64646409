#pragma once
// Printers of the program's numeric containers into a Qt debug stream, so that a label and a
// vector or matrix go into one log message. Large containers are shortened to their first and
// last elements; every printer but the sparse one ends in space mode with one blank.

#include "data/namedinterval.h"
#include "matrix/matrixtypes.h"

#include <QtCore/QDebug>

#include <armadillo>

#include <vector>

// "Matrix_d [r, c] = " and one "i ( a, b, c ) " line per row; more than 10 rows or columns show
// only the first three and the last two, with " ... " for the gap.
QDebug operator<<(QDebug d, const arma::Mat<double>& m);
// The same layout (and title) for the 0/1 mask matrices.
QDebug operator<<(QDebug d, const arma::Mat<unsigned long long>& m);
// "Vector_d [n] = ( a, b, c )"; more than 50 values show indices 0 to 10 and the last ten.
QDebug operator<<(QDebug d, const vornaMatrix::Vector_d& v);
// "std::vector<int> [n] = (a, b)", whole.
QDebug operator<<(QDebug d, const std::vector<int>& v);
// "SparseMatrix_d = " and one "( row , column ): value" line per stored element, column by
// column; the stream stays in no-space mode.
QDebug operator<<(QDebug d, const arma::SpMat<double>& m);
// One "( condition , start , end ) " line per interval (seconds), after a title line.
QDebug operator<<(QDebug d, const std::vector<vornaData::vornaNamedIntervalF>& intervals);

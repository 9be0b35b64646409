#pragma once
// Moving numbers between double columns and standard vectors, plain arrays, Qt strings and Qt
// string lists, and inserting one value into a double column. Number texts are
// QString::number(x, 'g', 6); texts read back with QString::toDouble (0 for a non-number). The
// Qt converters are global functions.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

// Each element's text followed by one blank (the text ends with a blank); empty column: "".
VORNA_EXPORT QString QStringFromDVector(arma::Col<double> v);
// One text per element, without blanks.
VORNA_EXPORT QStringList QStringListFromDVector(arma::Col<double> v);
VORNA_EXPORT arma::Col<double> DVectorFromQStringList(QStringList list);
// One element per white-space separated word; white space at either end adds nothing, so a text
// made by QStringFromDVector reads back as the same number of elements.
VORNA_EXPORT arma::Col<double> DVectorFromQString(QString text);

namespace vornaMatrix {

// n values from p[0..n-1]; n = 0 gives an empty column. The caller guarantees p holds n values.
VORNA_EXPORT Vector_d initFromArray(double* p, int n);

// Each value truncated toward zero; values beyond the int range saturate to INT_MAX or INT_MIN,
// NaN becomes INT_MIN (as toStdIntVec).
VORNA_EXPORT std::vector<int> StdIntVecFromDVector(const Vector_d& v);

VORNA_EXPORT Vector_d fromStdIntVec(std::vector<int> v);
VORNA_EXPORT Vector_d fromStdIntVec_d(std::vector<int> v);
VORNA_EXPORT Vector_d fromStdLongIntVec_d(std::vector<long> v);
// Each value rounded to the nearest double (exact up to 2^53).
VORNA_EXPORT Vector_d fromStdLongLongVec_d(std::vector<long long> v);
VORNA_EXPORT Vector_f fromStdFloatVec(std::vector<float> v);

// Inserts x before position pos, moving elements pos..n-1 up by one; pos >= n appends. A
// negative pos throws std::out_of_range "Mat::operator(): index out of bounds" after v has
// already grown by one element holding x.
VORNA_EXPORT void StdInsert(Vector_d& v, int pos, const double& x);

} // namespace vornaMatrix

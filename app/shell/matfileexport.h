#pragma once
// Export of named double vectors and matrices into a MATLAB version 5 file.

#include "matrix/matrixtypes.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

// Writes the vectors (each as a 1 x n variable) and then the matrices (r x c), each under its
// name, into a new MAT file at path (an existing file is replaced). Returns an empty text when
// everything was written, else one message per failure. Each name needs its value: a value list
// shorter than its name list is reported and writes nothing.
QString writeMatFile(const QString& path, const QStringList& vectorNames,
                     const QList<vornaMatrix::Vector_d>& vectors, const QStringList& matrixNames,
                     const QList<arma::Mat<double>>& matrices);

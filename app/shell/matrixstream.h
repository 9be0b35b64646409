#pragma once
// Matrices and column vectors in a Qt data stream: sizes as signed 32-bit integers, then the
// values as 64-bit floating-point numbers (a matrix row by row).

#include <QtCore/QDataStream>

#include <armadillo>

QDataStream& operator<<(QDataStream& out, const arma::Mat<double>& m);
QDataStream& operator<<(QDataStream& out, const arma::Col<double>& v);
// A negative size marks the stream as corrupt and leaves the target empty; a size the matrix
// library cannot allocate raises its allocation error.
QDataStream& operator>>(QDataStream& in, arma::Mat<double>& m);
QDataStream& operator>>(QDataStream& in, arma::Col<double>& v);

// Matrix and vector items of Qt data streams: counts, then the values row by row.
#include "shell/matrixstream.h"

// Writes and reads matrices and column vectors with their counts first, so that the reader can
// size its target before it takes the values. Elements go one at a time because the stream's row
// order differs from Armadillo's column-major memory. A 0 x 5 matrix is its two counts alone.
QDataStream& operator<<(QDataStream& out, const arma::Mat<double>& m) {
  const auto rows = static_cast<qint32>(m.n_rows);
  const auto cols = static_cast<qint32>(m.n_cols);
  out << rows << cols;
  if (rows > 0 && cols > 0)
    for (arma::uword i = 0; i < m.n_rows; ++i)
      for (arma::uword j = 0; j < m.n_cols; ++j)
        out << m(i, j);
  return out;
}

QDataStream& operator<<(QDataStream& out, const arma::Col<double>& v) {
  const auto n = static_cast<qint32>(v.n_elem);
  out << n;
  for (arma::uword i = 0; i < v.n_elem; ++i)
    out << v[i];
  return out;
}

QDataStream& operator>>(QDataStream& in, arma::Mat<double>& m) {
  qint32 rows = 0;
  qint32 cols = 0;
  in >> rows >> cols;
  // Checked before the cast to the unsigned arma::uword, where -1 would become a huge size.
  if (rows < 0 || cols < 0) {
    in.setStatus(QDataStream::ReadCorruptData);
    m.reset();
    return in;
  }
  m.set_size(static_cast<arma::uword>(rows), static_cast<arma::uword>(cols));
  if (rows > 0 && cols > 0)
    for (arma::uword i = 0; i < m.n_rows; ++i)
      for (arma::uword j = 0; j < m.n_cols; ++j)
        in >> m(i, j);
  return in;
}

QDataStream& operator>>(QDataStream& in, arma::Col<double>& v) {
  qint32 n = 0;
  in >> n;
  if (n < 0) {
    in.setStatus(QDataStream::ReadCorruptData);
    v.reset();
    return in;
  }
  v.set_size(static_cast<arma::uword>(n));
  for (arma::uword i = 0; i < v.n_elem; ++i)
    in >> v[i];
  // If the data ends early, the remaining values read as 0 and only the stream's status tells.
  return in;
}

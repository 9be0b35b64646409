// Debug-stream printers of vectors, dense and sparse matrices, integer lists and time intervals.
#include "shell/qdebugprinters.h"

namespace {

// Dense matrices of any element type share one layout; only 10 rows or columns are shown whole.
template <class T> QDebug printDense(QDebug d, const arma::Mat<T>& m) {
  // Copies of a QDebug share one stream, so this mode reaches the caller's stream too; without
  // space() at the end, whatever the caller prints next would run on without blanks.
  d.nospace();
  const auto rows = static_cast<qint32>(m.n_rows);
  const auto cols = static_cast<qint32>(m.n_cols);
  d << "Matrix_d [" << rows << ", " << cols;
  // A matrix with rows but no columns is titled empty too, yet the row loop still runs and writes
  // one pair of empty brackets per row.
  d << ((rows != 0 && cols != 0) ? "] = \n" : "] empty \n");
  const bool shortRows = rows > 10;
  const bool shortCols = cols > 10;
  bool rowGapWritten = false;
  for (qint32 i = 0; i < rows; ++i) {
    // With 12 rows the gap covers rows 3 to 9, so 0, 1, 2, 10 and 11 are printed. The last row is
    // never inside the gap, which lets the line end below be chosen by i alone.
    if (shortRows && i >= 3 && i <= rows - 3) {
      if (!rowGapWritten)
        d << "\n ... \n";
      rowGapWritten = true;
      continue;
    }
    d << i << " ( ";
    bool colGapWritten = false;
    for (qint32 j = 0; j < cols; ++j) {
      // The same cut as for rows. Column 2 has already written its comma when the gap marker
      // follows, and the last column, always shown, writes none.
      if (shortCols && j >= 3 && j <= cols - 3) {
        if (!colGapWritten)
          d << " ... ";
        colGapWritten = true;
        continue;
      }
      d << m(static_cast<arma::uword>(i), static_cast<arma::uword>(j));
      if (j != cols - 1)
        d << ", ";
    }
    d << (i == rows - 1 ? " )" : " ) \n");
  }
  d.space();
  return d;
}

} // namespace

QDebug operator<<(QDebug d, const arma::Mat<double>& m) { return printDense(d, m); }

QDebug operator<<(QDebug d, const arma::Mat<unsigned long long>& m) {
  return printDense<unsigned long long>(d, m);
}

QDebug operator<<(QDebug d, const vornaMatrix::Vector_d& v) {
  d.nospace();
  // Unsigned, so n - 10 would wrap for short vectors; the test below reaches it only once n is
  // known to exceed 50.
  const auto n = static_cast<quint64>(v.n_elem);
  d << "Vector_d [" << n << "] = "
    << "( ";
  const bool shortened = n > 50;
  bool gapWritten = false;
  for (quint64 i = 0; i < n; ++i) {
    // With 51 values, indices 11 to 40 fall into the gap, leaving 0 to 10 and 41 to 50: 21 values.
    if (shortened && i > 10 && i < n - 10) {
      if (!gapWritten)
        d << " ... ";
      gapWritten = true;
      continue;
    }
    d << v[static_cast<arma::uword>(i)];
    if (i != n - 1)
      d << ", ";
  }
  d << " )";
  d.space();
  return d;
}

QDebug operator<<(QDebug d, const std::vector<int>& v) {
  d.nospace();
  d << "std::vector<int> [" << static_cast<quint64>(v.size()) << "] = (";
  for (std::size_t i = 0; i < v.size(); ++i) {
    d << static_cast<qint32>(v[i]);
    if (i + 1 != v.size())
      d << ", ";
  }
  d << ")";
  d.space();
  return d;
}

QDebug operator<<(QDebug d, const arma::SpMat<double>& m) {
  d.nospace();
  // Neither the dimensions nor the number of stored elements is printed, so a matrix that stores
  // nothing leaves just this title.
  d << "SparseMatrix_d = \n";
  // Armadillo's iterator walks the stored elements column by column, rows ascending.
  for (auto it = m.begin(); it != m.end(); ++it)
    d << "( " << static_cast<quint64>(it.row()) << " , " << static_cast<quint64>(it.col())
      << " ): " << static_cast<double>(*it) << "\n";
  return d;
}

QDebug operator<<(QDebug d, const std::vector<vornaData::vornaNamedIntervalF>& intervals) {
  d.nospace();
  d << "\nstd::vector<vornaData::vornaNamedIntervalF> [" << static_cast<quint64>(intervals.size())
    << "] = \n";
  for (const vornaData::vornaNamedIntervalF& interval : intervals)
    d << "( " << static_cast<qint32>(interval.conditionCode) << " , " << interval.start << " , "
      << interval.end << " ) \n";
  d.space();
  return d;
}

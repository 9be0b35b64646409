// Debug-stream printers of the toolkit's columns, matrices and arrays, row by row.
#include "core/vornadebugmatrix.h"

#include <cmath>
#include <cstdint>

namespace vornaIo {
namespace {

// Layout of a column printer.
struct ColumnStyle {
  const char* label;        // "Vector_d": header "Vector_d [n] = "
  const char* emptyText;    // written alone for an empty column; null: header and frame only
  arma::uword shortenAbove; // more elements: first and last six around `ellipsis`; 0: never
  // Read only when shortenAbove is not 0.
  const char* ellipsis;
  const char* separator;
  arma::uword breakEvery; // "\n" after every this many elements; 0: never
  const char* closing;
};

// Shared frame of the column printers; `element` must write its value to the same stream `d`. A
// Vector_d of 1, 2, 3 gives "Vector_d [3] =  ( +1.0000, +2.0000, +3.0000 )" and a line end.
template <class V, class Element>
const vornaDebug& printColumn(const vornaDebug& d, const V& v, const ColumnStyle& style,
                              Element element) {
  const arma::uword n = v.n_elem;
  if (n == 0 && style.emptyText)
    return d << style.emptyText;
  d << style.label << " [" << static_cast<int>(n) << "] = "
    << " ( ";
  // With a limit of 50, a column of 51 shows indices 0-5 and 45-50. A nonzero limit must be at
  // least 11 to keep the two runs apart; below 5, the unsigned n - 6 could wrap.
  if (style.shortenAbove > 0 && n > style.shortenAbove) {
    for (arma::uword i = 0; i < 6; ++i) {
      element(v[i]);
      d << style.separator;
    }
    d << style.ellipsis;
    for (arma::uword i = n - 6; i < n; ++i) {
      element(v[i]);
      if (i + 1 < n)
        d << style.separator;
    }
  } else {
    for (arma::uword i = 0; i < n; ++i) {
      element(v[i]);
      if (i + 1 < n)
        d << style.separator;
      // The zero test also guards the remainder from a division by zero. The break follows the
      // separator, and comes after the last element too when the count is an exact multiple.
      if (style.breakEvery > 0 && (i + 1) % style.breakEvery == 0)
        d << "\n";
    }
  }
  return d << style.closing << "\n";
}

// The double operator supplies its own sign, so 1-2i gives "+1.0000 -2.0000i " and a zero
// imaginary part gives "+1.0000 +0.0000i ".
void complexText(const vornaDebug& d, const std::complex<double>& z) {
  d << z.real() << (z.imag() > 0 ? " +" : " ") << z.imag() << "i ";
}

// Of an extent above 10, indices 3 .. e-3 are hidden.
bool hidden(arma::uword i, arma::uword extent) { return extent > 10 && i > 2 && i + 2 < extent; }

// The rows of one matrix or page: "i ( a, b, ... ", ellipses for hidden rows and columns.
template <class Element>
void printRows(const vornaDebug& d, arma::uword rows, arma::uword cols, Element element) {
  // One extent above 10 is enough to change the ending of all rows but the last, even when no row
  // is hidden.
  const bool large = rows > 10 || cols > 10;
  for (arma::uword i = 0; i < rows; ++i) {
    if (hidden(i, rows)) {
      // Index 3 is the first hidden one whenever anything is hidden, so a whole run gets one
      // ellipsis. Of 12 rows, 3-9 are skipped and 0, 1, 2, 10 and 11 are shown.
      if (i == 3)
        d << "\n ... \n";
      continue;
    }
    d << static_cast<int>(i) << " ( ";
    for (arma::uword j = 0; j < cols; ++j) {
      if (hidden(j, cols)) {
        if (j == 3)
          d << " ... ";
        continue;
      }
      element(i, j);
      if (j + 1 < cols)
        d << ", ";
    }
    // The last row is never hidden, so the closing parenthesis is always reached. It gets no line
    // end; the caller writes what follows.
    if (i + 1 < rows)
      d << (large ? " ) \n" : "  ) \n");
    else
      d << "  )";
  }
}

// Element (r, c, p...) of a boost array or view, relative to its index bases.
template <class A> struct ArrayReader {
  // Held by reference: the array must outlive the reader.
  const A& a;
  // `at` needs one index for each dimension, in order; nothing here checks the count or the range.
  double operator()(std::initializer_list<arma::uword> at) const {
    const double* p = a.origin();
    std::size_t dim = 0;
    for (const arma::uword i : at) {
      // origin() is the address of the element whose indices are all zero, so the base is added
      // back before scaling. With base 1 and stride 3, index 2 moves (1 + 2) * 3 = 9 doubles. The
      // signed cast keeps negative bases and strides working.
      p += (a.index_bases()[dim] + static_cast<long long>(i)) * a.strides()[dim];
      ++dim;
    }
    return *p;
  }
};

// Serves both arrays and views. Only a shape of 0 x 0 x 0 counts as empty; with no rows but some
// pages, the page headings still appear.
template <class A> const vornaDebug& print3d(const vornaDebug& d, const A& a) {
  const arma::uword rows = a.shape()[0], cols = a.shape()[1], pages = a.shape()[2];
  if (rows == 0 && cols == 0 && pages == 0)
    return d << "Matrix3d_d (empty) \n";
  const ArrayReader<A> at{a};
  // Pages are skipped only when rows and columns both exceed 10. Each skipped page writes its own
  // ellipsis line, while hidden rows share one.
  const bool pagesMayHide = rows > 10 && cols > 10;
  for (arma::uword p = 0; p < pages; ++p) {
    if (pagesMayHide && hidden(p, pages)) {
      d << "\n ... \n";
      continue;
    }
    d << "\n\nMatrix3d(:,:," << static_cast<int>(p) << ") = \n\n";
    printRows(d, rows, cols, [&](arma::uword i, arma::uword j) { d << at({i, j, p}); });
  }
  return d << "\n";
}

} // namespace

const vornaDebug& operator<<(const vornaDebug& d, const Vector_d& v) {
  static const ColumnStyle style{"Vector_d", "Vector_d (empty)\n ", 50, "  ...  ", ", ", 21, " )"};
  return printColumn(d, v, style, [&](double x) {
    // Tested here because the double operator would put a sign before the text of a NaN.
    if (std::isnan(x))
      d << "NaN";
    else
      d << x;
  });
}

const vornaDebug& operator<<(const vornaDebug& d, const Vector_c& v) {
  static const ColumnStyle style{"Vector_c", "Vector_c (empty)\n ", 50, "  ...  ", ", ", 21, " )"};
  return printColumn(d, v, style, [&](const std::complex<double>& z) {
    // A NaN in either part replaces the whole number by a single "NaN".
    if (std::isnan(z.real()) || std::isnan(z.imag()))
      d << "NaN";
    else
      complexText(d, z);
  });
}

// Never shortened; an empty column still gets its header, with a count of 0.
const vornaDebug& operator<<(const vornaDebug& d, const Vector_i& v) {
  static const ColumnStyle style{"Vector_d", nullptr, 0, "", ",", 201, " )"};
  return printColumn(d, v, style, [&](int x) { d << x; });
}

const vornaDebug& operator<<(const vornaDebug& d, const Vector_b& v) {
  static const ColumnStyle style{"Vector_d", nullptr, 30, "    ...    ", ",", 0, " )"};
  return printColumn(d, v, style, [&](unsigned long long x) {
    // Keeps the low 32 bits and reads them as signed; 0 and 1 come through unchanged.
    d << static_cast<int>(static_cast<std::uint32_t>(x));
  });
}

// Written in full on one line. NaN elements have no case of their own and take the signed text of
// the float operator.
const vornaDebug& operator<<(const vornaDebug& d, const Vector_f& v) {
  static const ColumnStyle style{"Vector_f", nullptr, 0, "", ",", 0, ")"};
  return printColumn(d, v, style, [&](float x) { d << x; });
}

const vornaDebug& operator<<(const vornaDebug& d, const Matrix_d& m) {
  if (m.n_rows == 0 && m.n_cols == 0)
    return d << "Matrix_d (empty) \n";
  // A 3 x 0 matrix is not "empty" above, but without this test it would print three row frames
  // with nothing in them. It gives just the line end.
  if (m.n_elem > 0)
    printRows(d, m.n_rows, m.n_cols, [&](arma::uword i, arma::uword j) { d << m(i, j); });
  return d << "\n";
}

// Writes every row and column whatever the size, so it does not go through printRows. A 0 x 0
// matrix gives the header and a blank line.
const vornaDebug& operator<<(const vornaDebug& d, const Matrix_f& m) {
  d << "Matrix_f [" << static_cast<int>(m.n_rows) << ", " << static_cast<int>(m.n_cols) << "] = \n";
  for (arma::uword i = 0; i < m.n_rows; ++i) {
    d << static_cast<int>(i) << " ( ";
    for (arma::uword j = 0; j < m.n_cols; ++j) {
      const float x = m(i, j);
      if (std::isnan(x))
        d << "NaN";
      else
        d << x;
      if (j + 1 < m.n_cols)
        d << ", ";
    }
    d << (i + 1 < m.n_rows ? " ) \n" : " )");
  }
  return d << "\n";
}

// Also written in full. Unlike the other matrix printers it ends without a line end: a single
// element 1-2i gives the header line, then "0 ( +1.0000 -2.0000i )".
const vornaDebug& operator<<(const vornaDebug& d, const Matrix_c& m) {
  if (m.n_rows == 0 && m.n_cols == 0)
    return d << "Matrix_c (empty) \n";
  d << "Matrix_c [" << static_cast<int>(m.n_rows) << ", " << static_cast<int>(m.n_cols) << "] = \n";
  for (arma::uword i = 0; i < m.n_rows; ++i) {
    d << static_cast<int>(i) << " ( ";
    for (arma::uword j = 0; j < m.n_cols; ++j) {
      complexText(d, m(i, j));
      if (j + 1 < m.n_cols)
        d << ", ";
    }
    d << (i + 1 < m.n_rows ? " ) \n" : ")");
  }
  return d;
}

const vornaDebug& operator<<(const vornaDebug& d, const std::complex<double>& z) {
  complexText(d, z);
  return d;
}

const vornaDebug& operator<<(const vornaDebug& d, const Matrix3d_d& a) { return print3d(d, a); }

const vornaDebug& operator<<(const vornaDebug& d,
                             const boost::detail::multi_array::multi_array_view<double, 3>& a) {
  return print3d(d, a);
}

const vornaDebug& operator<<(const vornaDebug& d, const Matrix4d_d& a) {
  const arma::uword rows = a.shape()[0], cols = a.shape()[1];
  const arma::uword pages3 = a.shape()[2], pages4 = a.shape()[3];
  if (rows == 0 && cols == 0 && pages3 == 0 && pages4 == 0)
    return d << "Matrix4d_d (empty) \n";
  const ArrayReader<Matrix4d_d> at{a};
  const bool pagesMayHide = rows > 10 && cols > 10;
  const arma::uword pages = pages3 * pages4;
  for (arma::uword p4 = 0; p4 < pages4; ++p4) {
    for (arma::uword p3 = 0; p3 < pages3; ++p3) {
      // Pages are numbered in one sequence across both outer dimensions, the third running
      // fastest, and shortened as such. With 3 x 4 pages, numbers 0-2, 10 and 11 are shown; number
      // 10 is p3 = 1, p4 = 3.
      if (pagesMayHide && hidden(p4 * pages3 + p3, pages)) {
        d << "\n ... \n";
        continue;
      }
      d << "\n\nMatrix4d(:,:," << static_cast<int>(p3) << "," << static_cast<int>(p4) << ") = \n\n";
      printRows(d, rows, cols, [&](arma::uword i, arma::uword j) { d << at({i, j, p3, p4}); });
    }
  }
  return d << "\n";
}

const vornaDebug& operator<<(const vornaDebug& d, const std::vector<Vector_d>& columns) {
  const std::size_t n = columns.size();
  d << "std::vector<Vector_d> [" << static_cast<int>(n) << "] = "
    << "\n";
  // Uses the Vector_d printer, so a long column is itself shortened. The extra line end sets
  // columns apart.
  auto column = [&](std::size_t i) { d << columns[i] << "\n"; };
  if (n <= 19) {
    for (std::size_t i = 0; i < n; ++i)
      column(i);
    return d;
  }
  // With 20 columns, 0-3 and 16-19 are shown around the dotted lines. This point is reached only
  // from 20 columns up, so n - 4 cannot wrap.
  for (std::size_t i = 0; i < 4; ++i)
    column(i);
  d << "         "
    << "\n";
  for (int i = 0; i < 3; ++i)
    d << "    .    "
      << "\n";
  d << "         "
    << "\n";
  for (std::size_t i = n - 4; i < n; ++i)
    column(i);
  return d;
}

// Hands the stream back untouched, so the rest of a chained expression still prints.
const vornaDebug& operator<<(const vornaDebug& d,
                             const boost::detail::multi_array::multi_array_view<double, 1>&) {
  return d;
}

const vornaDebug& operator<<(const vornaDebug& d,
                             const boost::detail::multi_array::multi_array_view<double, 2>&) {
  return d;
}

const vornaDebug& operator<<(const vornaDebug& d,
                             const boost::detail::multi_array::multi_array_view<double, 4>&) {
  return d;
}

} // namespace vornaIo

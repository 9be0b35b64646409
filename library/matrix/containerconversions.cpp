// Moving numbers between double columns and standard, plain and Qt containers.
#include "matrix/containerconversions.h"

#include "matrix/conversions.h"

#include <algorithm>

namespace {

// Keeps six significant digits, so a round trip through text can lose precision: 0.1234567 is
// written as 0.123457 and 1234567 as 1.23457e+06.
QString numberText(double x) { return QString::number(x, 'g', 6); }

template <typename eT, typename Source> arma::Col<eT> columnFrom(const Source& s) {
  // Left uninitialised because the loop writes each slot once.
  arma::Col<eT> r(s.size(), arma::fill::none);
  std::size_t i = 0;
  for (const auto& x : s)
    r[i++] = static_cast<eT>(x);
  return r;
}

} // namespace

QString QStringFromDVector(arma::Col<double> v) {
  QString text;
  for (const double x : v) {
    text += numberText(x);
    text += QLatin1Char(' ');
  }
  return text;
}

QStringList QStringListFromDVector(arma::Col<double> v) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(v.n_elem));
  for (const double x : v)
    list.append(numberText(x));
  return list;
}

arma::Col<double> DVectorFromQStringList(QStringList list) {
  arma::Col<double> r(static_cast<arma::uword>(list.size()), arma::fill::zeros);
  // Each entry fills one slot, so an empty text counts as 0 here, while DVectorFromQString skips
  // blanks.
  for (qsizetype i = 0; i < list.size(); ++i)
    r[static_cast<arma::uword>(i)] = list[i].toDouble();
  return r;
}

arma::Col<double> DVectorFromQString(QString text) {
  // Only non-empty words count: trailing white space (every QStringFromDVector text ends with a
  // blank) must not read back as an extra 0.
  std::vector<double> values;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    while (i < n && text[i].isSpace())
      ++i;
    const qsizetype start = i;
    while (i < n && !text[i].isSpace())
      ++i;
    // After trailing white space start equals n and the word is empty, so "1 2 " yields two
    // values.
    if (i > start)
      values.push_back(QStringView(text).mid(start, i - start).toDouble());
  }
  return vornaMatrix::fromStdDoubleVec(std::move(values));
}

namespace vornaMatrix {

Vector_d initFromArray(double* p, int n) {
  // A negative n widens to a huge extent, which armadillo rejects before p is read.
  Vector_d r(static_cast<arma::uword>(static_cast<long long>(n)), arma::fill::zeros);
  if (n > 0)
    std::copy(p, p + n, r.memptr());
  return r;
}

std::vector<int> StdIntVecFromDVector(const Vector_d& v) { return toStdIntVec(v); }

Vector_d fromStdIntVec(std::vector<int> v) { return columnFrom<double>(v); }
Vector_d fromStdIntVec_d(std::vector<int> v) { return columnFrom<double>(v); }
Vector_d fromStdLongIntVec_d(std::vector<long> v) { return columnFrom<double>(v); }
Vector_d fromStdLongLongVec_d(std::vector<long long> v) { return columnFrom<double>(v); }
Vector_f fromStdFloatVec(std::vector<float> v) { return columnFrom<float>(v); }

void StdInsert(Vector_d& v, int pos, const double& x) {
  const arma::uword n = v.n_elem;
  v.resize(n + 1);
  v(n) = x;
  // Tests the sign first: a negative pos cast to unsigned would pass as an append.
  if (pos >= 0 && static_cast<arma::uword>(pos) >= n)
    return;
  // A negative position widens to a huge one, which the checked access rejects.
  double& slot = v(static_cast<arma::uword>(static_cast<long long>(pos)));
  double* data = v.memptr();
  // Source and target overlap, so the last element must move first. Inserting 5 at 1 in [10 20 30]
  // first grows it to [10 20 30 5], then shifts to [10 20 20 30], and the final store gives [10 5
  // 20 30].
  std::move_backward(data + pos, data + n, data + n + 1);
  slot = x;
}

} // namespace vornaMatrix

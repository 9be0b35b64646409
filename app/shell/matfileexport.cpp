// MAT-file export through matio: one uncompressed real double variable per vector and matrix,
// every create, write and the close checked.
#include "shell/matfileexport.h"

#include "shell/logcategory.h"
#include "shell/qdebugprinters.h"

#include <matio.h>

namespace {

// Creates, writes and frees one rows x cols variable; the failure text, or empty.
QString writeVariable(mat_t* file, const QString& name, const double* data, std::size_t rows,
                      std::size_t cols) {
  size_t dims[2] = {rows, cols};
  const QByteArray utf8 = name.toUtf8();
  // matio only reads the data (no option flags: it copies what it writes).
  matvar_t* variable = Mat_VarCreate(utf8.constData(), MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims,
                                     const_cast<double*>(data), 0);
  if (!variable)
    return QStringLiteral("Error creating variable for \u2019") + name +
           QStringLiteral("\u2019.\n");
  const int written = Mat_VarWrite(file, variable, MAT_COMPRESSION_NONE);
  Mat_VarFree(variable);
  if (written != 0)
    return QStringLiteral("Error writing variable \u2019") + name + QStringLiteral("\u2019.\n");
  return {};
}

// The variable names that a fresh read of the file finds, in file order; false when the file
// cannot be opened. matio does not report every failed write, so the file is read back.
bool readBackNames(const QByteArray& path, QStringList* names) {
  mat_t* file = Mat_Open(path.constData(), MAT_ACC_RDONLY);
  if (!file)
    return false;
  while (matvar_t* info = Mat_VarReadNextInfo(file)) {
    names->append(QString::fromUtf8(info->name ? info->name : ""));
    Mat_VarFree(info);
  }
  Mat_Close(file);
  return true;
}

} // namespace

QString writeMatFile(const QString& path, const QStringList& vectorNames,
                     const QList<vornaMatrix::Vector_d>& vectors, const QStringList& matrixNames,
                     const QList<arma::Mat<double>>& matrices) {
  if (vectors.size() < vectorNames.size() || matrices.size() < matrixNames.size())
    return QStringLiteral("Error: fewer values than names for MAT file '") + path +
           QStringLiteral("'.");
  const QByteArray file8 = path.toUtf8();
  mat_t* file = Mat_CreateVer(file8.constData(), nullptr, MAT_FT_MAT5);
  if (!file)
    return QStringLiteral("Error creating MAT file '") + path + QStringLiteral("'.");
  QString result;
  QStringList written;
  for (qsizetype k = 0; k < vectorNames.size(); ++k) {
    const vornaMatrix::Vector_d& v = vectors.at(k);
    qCDebug(logCategory) << vectorNames.at(k) << " = " << v;
    const QString error = writeVariable(file, vectorNames.at(k), v.memptr(), 1, v.n_elem);
    result += error;
    if (error.isEmpty())
      written.append(vectorNames.at(k));
  }
  for (qsizetype k = 0; k < matrixNames.size(); ++k) {
    const arma::Mat<double>& m = matrices.at(k);
    // Armadillo's column-major order is the MAT format's.
    const QString error = writeVariable(file, matrixNames.at(k), m.memptr(), m.n_rows, m.n_cols);
    result += error;
    if (error.isEmpty())
      written.append(matrixNames.at(k));
  }
  if (Mat_Close(file) != 0) {
    result += QStringLiteral("Error closing MAT file '") + path + QStringLiteral("'.\n");
    return result;
  }
  QStringList found;
  if (!readBackNames(file8, &found) || found != written)
    result += QStringLiteral("Error writing MAT file '") + path + QStringLiteral("'.\n");
  return result;
}

#pragma once
// The design's data table as the in-program graphs read it: one header line of column names, one
// line per observation; every word of a column is replaced by its 1-based level number, R's
// missing-value mark "NA" by NaN.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

namespace QVornaDataProcessing {

struct DataFrame {
  arma::Mat<double> values;        // one row per data line, one column per token position
  QStringList columnNames;         // the header's tokens
  QList<QStringList> columnLevels; // per header token: its column's words, first seen first
};

// Reads `path` into *frame. False with "file could not be opened for reading!" in *error (the
// frame unchanged) when the file does not open. The first data line fixes the column count (0
// without data lines); longer lines are cut, shorter ones end in NaN.
bool readDataFrame(DataFrame* frame, QString* error, QString path);

} // namespace QVornaDataProcessing

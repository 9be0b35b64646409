// The data table reader of the in-program graphs.
#include "statistics/dataframe.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>

#include <limits>
#include <vector>

namespace QVornaDataProcessing {

namespace {

// Words as a text stream extracts them: whitespace runs separate, leading whitespace is skipped
// and whitespace ending the line yields one last, empty word.
QStringList dataFrameLineTokens(const QString& line) {
  static const QRegularExpression separators(QStringLiteral("\\s+"));
  QStringList tokens = line.split(separators, Qt::SkipEmptyParts);
  if (!line.isEmpty() && line.back().isSpace())
    tokens.append(QString());
  return tokens;
}

} // namespace

bool readDataFrame(DataFrame* frame, QString* error, QString path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    if (error)
      *error = QStringLiteral("file could not be opened for reading!");
    return false;
  }
  frame->values.reset();
  frame->columnNames.clear();
  frame->columnLevels.clear();

  constexpr double missing = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::vector<double>> rows;
  QTextStream stream(&file);
  bool header = true;
  QString line;
  while (stream.readLineInto(&line)) {
    const QStringList tokens = dataFrameLineTokens(line);
    if (header) {
      header = false;
      for (const QString& token : tokens) {
        frame->columnNames.append(token);
        frame->columnLevels.append(QStringList());
      }
      continue;
    }
    std::vector<double>& row = rows.emplace_back();
    row.reserve(tokens.size());
    for (qsizetype c = 0; c < tokens.size(); ++c) {
      const QString& token = tokens[c];
      bool ok = false;
      const double number = token.toDouble(&ok);
      if (ok) {
        row.push_back(number);
      } else if (token == QLatin1String("NA")) {
        row.push_back(missing);
      } else if (c < frame->columnLevels.size()) {
        QStringList& levels = frame->columnLevels[c];
        qsizetype p = levels.indexOf(token);
        if (p < 0) {
          levels.append(token);
          p = levels.size() - 1;
        }
        row.push_back(double(p + 1));
      } else {
        // A word beyond the named columns has no level list to number it in.
        row.push_back(missing);
      }
    }
  }

  const arma::uword nCols = rows.empty() ? 0 : arma::uword(rows.front().size());
  frame->values.set_size(arma::uword(rows.size()), nCols);
  frame->values.fill(missing);
  for (arma::uword r = 0; r < rows.size(); ++r) {
    const arma::uword n = std::min<arma::uword>(nCols, rows[r].size());
    for (arma::uword c = 0; c < n; ++c)
      frame->values(r, c) = rows[r][c];
  }
  return true;
}

} // namespace QVornaDataProcessing

#pragma once
// The HTML document of one t-test request, appended to the statistics log (the design's result
// file) as the ANOVA's documents are: the separator and date, the style, the test's title, sample
// sizes and the samples' files, then one table row per sensor group and interval (means, t, df, p,
// and the permutation p when permutations ran; p < 0.05 in red), or the request's error. The
// statistics dialog shows the last document of the file, whichever test wrote it.

#include "statistics/ttest.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace QVornaDataProcessing {

struct TTestResultRow {
  QString name;
  TTestResult result;
  double permutationP = 0; // read only when the document has permutations
};

struct TTestDocument {
  TTestKind kind = TTestKind::OneSample;
  int firstSize = 0;    // subjects, or the first group's size
  int secondSize = 0;   // the second group's size (two samples)
  int permutations = 0; // 0: none ran
  // The samples' files, one line each ("subject 1: s1c1.at / s1c2.at"); none: not named.
  QStringList fileLines;
  QList<TTestResultRow> rows;
  QString errorMessage; // not empty: the request failed, the document says only this
};

// The whole document; styleSheet empty gives the built-in rules of the ANOVA's document.
QString tTestResultDocument(const TTestDocument& document, const QString& styleSheet,
                            const QDateTime& when);

// Appends the document to resultFile with the style file "Styles/Windows.css" of utilFolder
// when it can be read. False with *error set when resultFile is not an absolute path or cannot
// be written (nothing written).
bool writeTTestResultHtml(const QString& resultFile, const TTestDocument& document,
                          const QString& utilFolder, QString* error = nullptr);

} // namespace QVornaDataProcessing

#pragma once
// The HTML document of one single ANOVA, appended to the design's result file: the design's
// factors and levels, the backend and data file, then the ANOVA table (significant p values in
// red) or the analysis' error. Free functions over the design and the result tables, so the
// program's own engines and the R path write the same document. Every text taken from the
// design or the analysis is HTML-escaped: the file is opened in browsers.

#include "dialogs/calculate/factorialdesign.h"
#include "statistics/anovaresulttable.h"
#include "statistics/qvornarthreaddriver.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <vector>

class QTextStream;

namespace QVornaDataProcessing {

// The document's title ("n-factorial ANOVA:") and design lines.
struct AnovaHeaderHtml {
  QString title;
  QString design;
};

AnovaHeaderHtml writeANOVAHeaderHtml(const FactorialDesign& design);

// The engine's effects as tables, one per interaction order: main effects named by their factor,
// interactions by their factors joined with " x ", as the R engine's tables name them (file
// names join them with "-x-"). Throws std::logic_error when an effect has no
// factor numbers or a statistic no element.
QList<AnovaResultTable> collectANOVAResultTables(
    const QList<AnovaFactor>& withinFactors, const QList<AnovaFactor>& betweenFactors,
    const EffectStatisticsList& effectStatistics,
    const std::vector<std::vector<std::vector<arma::Col<double>>>>& effectFactorNumbers);

// The built-in style rules, one after another without line breaks.
void writeDefaultStyleSheet(QTextStream& out);

// The head of a result document appended to the statistics log: the separator, the date line,
// the doctype and the style sheet (styleSheet, or the built-in rules when it is empty), then the
// rule that keeps every table cell on one line; ends with the opened body.
void writeResultDocumentHead(QTextStream& out, const QString& styleSheet, const QDateTime& when);

// Appends the document made from the style file "Styles/Windows.css" of utilFolder (empty when
// it cannot be read) to resultFile. False with *error set when resultFile is not an absolute
// path or cannot be opened for appending (nothing written), or could not be written.
bool appendResultDocument(const QString& resultFile, const QString& utilFolder,
                          const std::function<QString(const QString& styleSheet)>& document,
                          QString* error);

// One whole document: the separator, the date line, the style sheet (styleSheet, or the built-in
// rules when it is empty), then the title, design lines and table, or, with an errorMessage, the
// error alone.
QString anovaResultDocument(const AnovaHeaderHtml& header, const QList<AnovaResultTable>& tables,
                            const QString& errorMessage, const QString& styleSheet,
                            const QDateTime& when);

// Appends the document to the design's ResultFile, with the style file "Styles/Windows.css" of
// utilFolder when it can be read. False with *error set when the result file is not an absolute
// path or cannot be opened for appending (nothing written).
bool writeANOVAResultHtml(const FactorialDesign& design, const AnovaHeaderHtml& header,
                          const QList<AnovaResultTable>& tables, const QString& errorMessage,
                          const QString& utilFolder, QString* error = nullptr);

} // namespace QVornaDataProcessing

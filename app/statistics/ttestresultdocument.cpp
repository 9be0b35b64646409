// The t-test result document and its append to the statistics log.
#include "statistics/ttestresultdocument.h"

#include "statistics/anovaresultdocument.h"

#include <QtCore/QTextStream>

namespace QVornaDataProcessing {

namespace {

// Builds an HTML page from the results of a t-test run and hands it to the shared append routine
// for the result file. The page is either an error message or a heading, some description lines
// and a table with one row per test. The kind of test and the presence of permutations decide
// which columns appear. Small helpers produce the single lines and cells.
QString line(const QString& text) {
  return QStringLiteral("<span class=\"left\">") + text.toHtmlEscaped() +
         QStringLiteral("&nbsp;&nbsp;</span><br>");
}

QString title(TTestKind kind) {
  switch (kind) {
  case TTestKind::OneSample:
    return QStringLiteral("one-sample t-test (against 0):");
  case TTestKind::TwoSample:
    return QStringLiteral("two-sample t-test (independent groups, pooled variance):");
  case TTestKind::Paired:
    return QStringLiteral("paired t-test:");
  }
  return {};
}

// Pairs have equal sample sizes, so the first size stands for both.
QString sizes(const TTestDocument& d) {
  switch (d.kind) {
  case TTestKind::OneSample:
    return QStringLiteral("subjects: %1").arg(d.firstSize);
  case TTestKind::TwoSample:
    return QStringLiteral("first group: %1 subjects, second group: %2 subjects")
        .arg(d.firstSize)
        .arg(d.secondSize);
  case TTestKind::Paired:
    return QStringLiteral("subjects: %1 (pairs of the first and the second condition)")
        .arg(d.firstSize);
  }
  return {};
}

QString headCell(const char* text) {
  return QStringLiteral("<td class=\"headerboldright\">") + QLatin1String(text) +
         QStringLiteral("</td>  ");
}

// Six significant digits, in exponent form where 'f' would show a small p as 0.
QString valueCell(double value, bool significant = false) {
  // The flag only selects the style class. With 'g' and 6 digits, 0.0312 stays as it is, while
  // 0.00001234 becomes 1.234e-05.
  return (significant ? QStringLiteral("<td class=\"signright\"> ")
                      : QStringLiteral("<td class=\"right\"> ")) +
         QString::number(value, 'g', 6) + QStringLiteral("</td>");
}

} // namespace

QString tTestResultDocument(const TTestDocument& d, const QString& styleSheet,
                            const QDateTime& when) {
  QString html;
  QTextStream out(&html);
  writeResultDocumentHead(out, styleSheet, when);
  // An error replaces the whole result: no heading or table follows, so the closing tags are
  // written here before the early return.
  if (!d.errorMessage.isEmpty()) {
    out << "<p class=\"left\">An error occured during the analysis. The error message is:</p>"
        << "<p class=\"signboldleft\">" << d.errorMessage.toHtmlEscaped() << "</p>"
        << "</body></html>";
    out.flush();
    return html;
  }
  // This flag governs the description line, the header cell and the cell in each row. They must
  // agree, as must the tests for the second mean, or the values shift under the wrong headings. A
  // one-sample table has 5 columns, a two-sample table with permutations 7.
  const bool permutations = d.permutations > 0;
  out << "<span class=\"left\"><b><u>" << title(d.kind).toHtmlEscaped() << "</b></u></span><br>"
      << line(sizes(d));
  for (const QString& files : d.fileLines)
    out << line(files);
  if (permutations)
    out << line(QStringLiteral("permutation p from %1 random %2 (two-sided)")
                    .arg(d.permutations)
                    .arg(d.kind == TTestKind::TwoSample
                             ? QStringLiteral("relabellings of the two groups")
                             : QStringLiteral("sign flips")));
  out << line(QStringLiteral("p two-sided; calculated in VORNA"));
  out << "<table border=\"1\" cellpadding=\"6\" cellspacing=\"0\"><tr>   "
      << "<td class=\"headerboldleft\">Name</td>  ";
  if (d.kind == TTestKind::OneSample)
    out << headCell("Mean");
  else
    out << headCell("Mean 1") << headCell("Mean 2");
  out << headCell("t") << headCell("Df") << headCell("P");
  if (permutations)
    out << headCell("Permutation P");
  out << "</tr>";
  for (const TTestResultRow& row : d.rows) {
    const TTestResult& r = row.result;
    out << "<tr> <td class=\"left\"> " << row.name.toHtmlEscaped() << "</td>"
        << valueCell(r.meanFirst);
    if (d.kind != TTestKind::OneSample)
      out << valueCell(r.meanSecond);
    // The limit is strict, so a p of exactly 0.05 is not marked; neither is NaN, for which the
    // comparison is false.
    out << valueCell(r.t) << valueCell(r.df) << valueCell(r.p, r.p < 0.05);
    if (permutations)
      out << valueCell(row.permutationP, row.permutationP < 0.05);
    out << "</tr>";
  }
  out << "</table></body></html>";
  out.flush();
  return html;
}

// The page is built in a callback because the style sheet text is supplied by the append routine.
// The time is read when the callback runs. The return value and error text are those of
// appendResultDocument.
bool writeTTestResultHtml(const QString& resultFile, const TTestDocument& document,
                          const QString& utilFolder, QString* error) {
  return appendResultDocument(
      resultFile, utilFolder,
      [&](const QString& styleSheet) {
        return tTestResultDocument(document, styleSheet, QDateTime::currentDateTime());
      },
      error);
}

} // namespace QVornaDataProcessing

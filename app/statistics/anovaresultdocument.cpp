// The ANOVA result document: header lines, result tables, style rules and the appended file.
#include "statistics/anovaresultdocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <cmath>
#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

// Pads the line and closes the span that factorLine opens; an ending passed in its place has to
// close that span too.
const char* const kLineEnd = "&nbsp;&nbsp;</span><br>";
// Every cell of the result table: its numbers, the effect names and the column heads.
const char* const kTableCellRule = "td { white-space: nowrap; }";

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// One escape after the join is enough, because the separator holds no character that HTML
// reserves.
QString joined(const QStringList& labels) { return escaped(labels.join(QStringLiteral(", "))); }

// "<span class="left">name (n): labels" and the given ending.
QString factorLine(const QString& name, int cells, const QStringList& labels,
                   const char* ending = kLineEnd) {
  // The count comes from the caller and is not checked against the labels, so the two must agree:
  // "interval", 2 and the labels early and late read "interval (2): early, late".
  return QStringLiteral("<span class=\"left\">") + escaped(name) + QStringLiteral(" (") +
         QString::number(cells) + QStringLiteral("): ") + joined(labels) + QLatin1String(ending);
}

// Takes the statistic from the top left element and ignores the others. Armadillo's own bounds
// check can be compiled out, so emptiness is tested here and throws in either build.
double first(const arma::Mat<double>& m) {
  if (m.n_elem == 0)
    throw std::logic_error("Mat::operator(): index out of bounds");
  return m(0, 0);
}

// Adds one row to the table, one value per column, so that index i means the same effect in all of
// them; anovaResultDocument reads the columns side by side by that index. The slot count is tested
// before the first push, as the enumerators index the vector unchecked.
void appendEffect(AnovaResultTable& table, const QString& name,
                  const std::vector<arma::Mat<double>>& statistics) {
  if (statistics.size() < static_cast<std::size_t>(kEffectStatisticSlots))
    throw std::logic_error("Mat::operator(): index out of bounds");
  table.names.push_back(name.toUtf8());
  table.ss.push_back(first(statistics[SS]));
  table.df.push_back(first(statistics[Df]));
  table.ms.push_back(first(statistics[MS]));
  table.errorSs.push_back(first(statistics[ErrorSS]));
  table.errorDf.push_back(first(statistics[ErrorDf]));
  table.errorMs.push_back(first(statistics[ErrorMS]));
  table.f.push_back(first(statistics[F]));
  table.p.push_back(first(statistics[P]));
}

// The precision of 6 means significant digits for 'g' and decimals for 'f': 1234567 gives
// 1.23457e+06 with 'g', while 4.5 gives 4.500000 with 'f'.
QString cell(double value, char format) {
  return QStringLiteral("<td class=\"right\"> ") + QString::number(value, format, 6) +
         QStringLiteral("</td>");
}

// Six decimals, as the other columns; a p that six decimals would show as 0 is written in
// exponent form, so that 1.5e-10 does not read 0.000000.
QString pText(double p) {
  // The limit is half of the last shown decimal: 0.0000004 is written 4e-07, 0.0000006 rounds to
  // 0.000001. An exact 0 is left out of the exponent form and stays 0.000000.
  return std::abs(p) < 0.0000005 && p != 0.0 ? QString::number(p, 'g', 6)
                                             : QString::number(p, 'f', 6);
}

} // namespace

// Builds the title and the design block as separate pieces, since the document prints the title
// first. The design lists the factors whose status flag is set, then names the calculation and its
// data file.
AnovaHeaderHtml writeANOVAHeaderHtml(const FactorialDesign& d) {
  AnovaHeaderHtml header;
  // An alias of the returned field: each append below goes straight into header.design.
  QString& html = header.design;
  html = QStringLiteral("<span class=\"left\">Within factors:</span><br>");
  // When all sensors and time points are analysed, neither sensor groups nor intervals are listed,
  // even if their own flags are set.
  if (!d.AllSensorsAndTimePointsStatus) {
    if (d.SensorGroupsStatus)
      html += factorLine(QStringLiteral("sensorgroup"), d.NSensorGroups, d.SensorGroupLabels);
    if (d.IntervalsStatus)
      html += factorLine(QStringLiteral("interval"), d.NIntervals, d.IntervalLabels);
  }
  if (d.FirstCustomWithinStatus)
    html += factorLine(d.FirstCustomWithinName, d.FirstCustomWithinNCells,
                       d.FirstCustomWithinCellLabels);
  if (d.SecondCustomWithinStatus)
    html += factorLine(d.SecondCustomWithinName, d.SecondCustomWithinNCells,
                       d.SecondCustomWithinCellLabels, ".&nbsp;&nbsp;</span><br>");
  if (d.ThirdCustomWithinStatus)
    html += factorLine(d.ThirdCustomWithinName, d.ThirdCustomWithinNCells,
                       d.ThirdCustomWithinCellLabels);
  if (d.FourthCustomWithinStatus)
    html += factorLine(d.FourthCustomWithinName, d.FourthCustomWithinNCells,
                       d.FourthCustomWithinCellLabels);
  // The heading hangs on the first between factor alone, so the second and third count on the
  // first being set; a design without between factors shows no heading.
  if (d.FirstBetweenStatus) {
    html += QStringLiteral("<span class=\"left\">Between factors:</span><br>");
    html += factorLine(d.FirstBetweenName, d.FirstBetweenNCells, d.FirstBetweenGroupNames);
  }
  if (d.SecondBetweenStatus)
    html += factorLine(d.SecondBetweenName, d.SecondBetweenNCells, d.SecondBetweenGroupNames);
  if (d.ThirdBetweenStatus)
    html += factorLine(d.ThirdBetweenName, d.ThirdBetweenNCells, d.ThirdBetweenGroupNames);

  // The number is the sum of the net factor counts: 2 within and 1 between give "3-factorial
  // ANOVA:".
  header.title = QStringLiteral("<span class=\"left\"><b><u>") +
                 QString::number(d.NNetWithinFactors + d.NNetBetweenFactors) +
                 QStringLiteral("-factorial ANOVA:</b></u></span><br>");
  const QString dataFile = QLatin1Char('"') + escaped(d.DataFile) + QStringLiteral("\"<br>");
  // The backend name must match exactly for the first wording; any other value is reported as R.
  // Likewise any package other than "base(aov)" is shown as ez.
  if (d.StatisticsBackend == QLatin1String("VORNA"))
    html += QStringLiteral("<span class=\"left\">calculated in VORNA using the data file at <br>") +
            dataFile + QStringLiteral("</span><br>");
  else
    html += QStringLiteral("<span class=\"left\">calculated in R (package: ") +
            (d.RPackage == QLatin1String("base(aov)") ? QStringLiteral("base(aov)")
                                                      : QStringLiteral("ez")) +
            QStringLiteral(") using the data file at <br>") + dataFile +
            QStringLiteral("</span><br>");
  return header;
}

// Returns one table per order of effects, main effects first and then the interactions, with a row
// per effect. The position of a table is its order, so an order without effects still leaves an
// empty table. Inconsistent factor numbers or statistics throw std::logic_error, and no partial
// list is returned.
QList<AnovaResultTable> collectANOVAResultTables(
    const QList<AnovaFactor>& withinFactors, const QList<AnovaFactor>& betweenFactors,
    const EffectStatisticsList& effectStatistics,
    const std::vector<std::vector<std::vector<arma::Col<double>>>>& effectFactorNumbers) {
  const qsizetype w = withinFactors.size();
  // Factor numbers start at 1 and run through the within factors, then on into the between
  // factors: with 2 within factors, number 2 is withinFactors[1] and number 3 is
  // betweenFactors[0]. Zero, negative and too large numbers throw.
  const auto factorName = [&](double number) {
    const auto k = static_cast<qsizetype>(number);
    if (k >= 1 && k <= w)
      return withinFactors[k - 1].name;
    if (k > w && k - w <= betweenFactors.size())
      return betweenFactors[k - w - 1].name;
    throw std::logic_error("Mat::operator(): index out of bounds");
  };
  // Checks each nesting level before it is indexed, so callers may read element 0 of the result
  // without a test. The reference points into effectFactorNumbers and lives as long as that does.
  const auto numbersOf = [&](std::size_t order, std::size_t effect) -> const arma::Col<double>& {
    if (order >= effectFactorNumbers.size() || effect >= effectFactorNumbers[order].size() ||
        effectFactorNumbers[order][effect].empty() ||
        effectFactorNumbers[order][effect][0].n_elem == 0)
      throw std::logic_error("Mat::operator(): index out of bounds");
    return effectFactorNumbers[order][effect][0];
  };

  QList<AnovaResultTable> tables;
  // The table of main effects exists even without statistics, so the result is never an empty list
  // and tables.last() below is valid.
  tables.append(AnovaResultTable());
  if (effectStatistics.empty())
    return tables;
  // Main effects of within factors take their factor from the number list; those after them are
  // between factors, whose position is already their number. With 2 within factors, i = 2 gives
  // number 3, the first between factor. The number lists of order 0 are therefore needed for the
  // within effects only.
  for (std::size_t i = 0; i < effectStatistics[0].size(); ++i) {
    const auto number = static_cast<qsizetype>(i) + 1;
    QString name;
    if (w == 0)
      name = factorName(static_cast<double>(number));
    else if (number > w)
      name = factorName(static_cast<double>(number));
    else
      name = factorName(numbersOf(0, i)(0));
    appendEffect(tables.last(), name, effectStatistics[0][i]);
  }
  // An interaction's name follows the order of its number list: with within factors A and B and
  // between factor G, the numbers 1 and 3 give "A x G".
  for (std::size_t order = 1; order < effectStatistics.size(); ++order) {
    tables.append(AnovaResultTable());
    for (std::size_t e = 0; e < effectStatistics[order].size(); ++e) {
      const arma::Col<double>& numbers = numbersOf(order, e);
      QString name = factorName(numbers(0));
      for (arma::uword k = 1; k < numbers.n_elem; ++k)
        name += QStringLiteral(" x ") + factorName(numbers(k));
      appendEffect(tables.last(), name, effectStatistics[order][e]);
    }
  }
  return tables;
}

// Writes the rules used when no style sheet was read. The class names are the link to the markup:
// the header lines, the table and the error paragraph refer to several of them by name, so a
// renamed rule leaves its elements unstyled.
void writeDefaultStyleSheet(QTextStream& out) {
  struct Rule {
    const char* name;
    const char* align;
    const char* color;
    int weight;
  };
  static const Rule rules[] = {
      {"headerboldleft", "left", "#000000", 700},   {"headerboldright", "right", "#000000", 700},
      {"boldleft", "left", "#000000", 700},         {"boldright", "right", "#000000", 700},
      {"boldcenter", "center", "#000000", 700},     {"boldjustify", "justify", "#000000", 700},
      {"boldstart", "start", "#000000", 700},       {"left", "left", "#000000", 400},
      {"right", "right", "#000000", 400},           {"center", "center", "#000000", 400},
      {"justify", "justify", "#000000", 400},       {"start", "start", "#000000", 400},
      {"signboldleft", "left", "#EE0000", 700},     {"signboldright", "right", "#EE0000", 700},
      {"signboldcenter", "center", "#EE0000", 700}, {"signboldjustify", "justify", "#EE0000", 700},
      {"signboldstart", "start", "#EE0000", 700},   {"signleft", "left", "#EE0000", 400},
      {"signright", "right", "#EE0000", 400},       {"signcenter", "center", "#EE0000", 400},
      {"signjustify", "justify", "#EE0000", 400},   {"signstart", "start", "#EE0000", 400}};
  for (const Rule& rule : rules) {
    // The grey background depends on the name's prefix, not on a field of the rule, so a new class
    // whose name starts with "header" gets it as well.
    const bool header = QByteArray(rule.name).startsWith("header");
    out << '.' << rule.name << "    { text-align: " << rule.align << ';'
        << (header ? " background-color:#DDDDDD ;" : " ") << "color:" << rule.color
        << "; font-family:'Courier'; font-size:8pt; font-weight:" << rule.weight
        << "; font-style:normal;  }";
  }
}

// Starts a document and leaves its body open; the caller writes the content and the closing tags.
// The sheet goes in as it is, unescaped, since it is CSS.
void writeResultDocumentHead(QTextStream& out, const QString& styleSheet, const QDateTime& when) {
  // The result file is appended to, so each document begins with blank lines, a rule and its time,
  // which set it apart from the one before.
  out << "<br><br><br><hr>"
      << "<span class=\"left\">" << when.toString(Qt::TextDate) << "</span><br><br>"
      << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><header><style>";
  if (styleSheet.isEmpty())
    writeDefaultStyleSheet(out);
  else
    out << styleSheet;
  // The table's cells keep their text on one line whatever the sheet says: a narrow view broke
  // "2.86956" into "2." and "86956" and names letter by letter. The table grows wider and
  // scrolls instead.
  out << "</style><style>" << kTableCellRule << "</style></header><body>";
}

// Puts the whole document together in memory, so that appendResultDocument can write it in one
// call and compare the byte count.
QString anovaResultDocument(const AnovaHeaderHtml& header, const QList<AnovaResultTable>& tables,
                            const QString& errorMessage, const QString& styleSheet,
                            const QDateTime& when) {
  QString html;
  QTextStream out(&html);
  writeResultDocumentHead(out, styleSheet, when);
  // With an error message the document holds only the message: title, design and tables are left
  // out, whatever was passed for them. It closes its own body, as the normal path below does.
  if (!errorMessage.isEmpty()) {
    out << "<p class=\"left\">An error occured during the analysis. The error message is:</p>"
        << "<p class=\"signboldleft\">" << escaped(errorMessage) << "</p>"
        << "</body></html>";
    out.flush();
    return html;
  }
  // The column order of this heading differs from the order in which appendEffect fills the table:
  // MS comes before the error columns and Df after them. The cells of each row below must follow
  // the heading.
  out << header.title << header.design
      << "<table border=\"1\" cellpadding=\"6\" cellspacing=\"0\"><tr>   <td "
         "class=\"headerboldleft\">Name</td>  <td "
         "class=\"headerboldright\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;SS</td>  <td "
         "class=\"headerboldright\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;MS</td>  <td "
         "class=\"headerboldright\">ErrorSS</td>  <td class=\"headerboldright\">ErrorMS</td>  "
         "<td class=\"headerboldright\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Df</td>  <td "
         "class=\"headerboldright\">ErrorDf</td>  <td "
         "class=\"headerboldright\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;F</td>  <td "
         "class=\"headerboldright\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;P</td>  </tr>";
  // The rows of all orders run on in a single HTML table; an empty table adds none.
  for (const AnovaResultTable& table : tables)
    for (std::size_t i = 0; i < table.names.size(); ++i) {
      // The mark for significance is strict: 0.049 gets the class signright, red in the default
      // sheet, while exactly 0.05 stays plain.
      const double p = table.p.at(i);
      out << "<tr> <td class=\"left\"> " << escaped(QString::fromUtf8(table.names[i])) << "</td>"
          << cell(table.ss.at(i), 'g') << cell(table.ms.at(i), 'g')
          << cell(table.errorSs.at(i), 'g') << cell(table.errorMs.at(i), 'g')
          << cell(table.df.at(i), 'g') << cell(table.errorDf.at(i), 'g') << cell(table.f.at(i), 'f')
          << (p < 0.05 ? "<td class=\"signright\"> " : "<td class=\"right\"> ") << pText(p)
          << "</td></tr>";
    }
  out << "</table></body></html>";
  out.flush();
  return html;
}

// Reads the style sheet, opens the result file, and only then calls `document` with the sheet, so
// nothing is built for a file that cannot be opened. `error` may be null; it is set on failure and
// left untouched on success.
bool appendResultDocument(const QString& resultFile, const QString& utilFolder,
                          const std::function<QString(const QString& styleSheet)>& document,
                          QString* error) {
  QString styleSheet;
  if (!utilFolder.isEmpty()) {
    QFile style(QDir(QDir(utilFolder).filePath(QStringLiteral("Styles")))
                    .filePath(QStringLiteral("Windows.css")));
    // A sheet that is missing or unreadable is no failure: the text stays empty and
    // writeResultDocumentHead falls back to the default rules.
    if (style.open(QIODevice::ReadOnly | QIODevice::Text))
      styleSheet = QString::fromUtf8(style.readAll());
  }
  QFile file(resultFile);
  // A relative path (no study folder) would land in whatever the working folder is.
  if (resultFile.isEmpty() || QDir::isRelativePath(resultFile) ||
      !file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
    if (error)
      *error = QStringLiteral("The result file %1 cannot be opened for writing.").arg(resultFile);
    return false;
  }
  const QByteArray bytes = document(styleSheet).toUtf8();
  // QFile::write returns -1 on an error and may take fewer bytes than asked, so anything but the
  // full count is reported as a failure.
  if (file.write(bytes) != bytes.size()) {
    if (error)
      *error = QStringLiteral("The result file %1 could not be written.").arg(resultFile);
    return false;
  }
  return true;
}

// The result tells whether the document was appended, not whether the analysis succeeded: a
// non-empty errorMessage is itself written as a document and can return true.
bool writeANOVAResultHtml(const FactorialDesign& design, const AnovaHeaderHtml& header,
                          const QList<AnovaResultTable>& tables, const QString& errorMessage,
                          const QString& utilFolder, QString* error) {
  return appendResultDocument(
      design.ResultFile, utilFolder,
      [&](const QString& styleSheet) {
        // The time is taken when the document is built, after the file was opened. The captures by
        // reference hold because appendResultDocument calls the function before it returns.
        return anovaResultDocument(header, tables, errorMessage, styleSheet,
                                   QDateTime::currentDateTime());
      },
      error);
}

} // namespace QVornaDataProcessing

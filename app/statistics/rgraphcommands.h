#pragma once
// The R statements of the statistics dialog's graph: the fixed test plot the engine program's
// embedded R draws, and the plot-script call evaluated over Rserve. Outside text (factor names,
// paths, combo texts) reaches R only inside string literals or as checked names, so a shared
// design cannot run R code of its own.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace QVornaDataProcessing {

// What the Rserve graph commands carry, read from the dialog when "Graph" is pressed.
struct RGraphOptions {
  QStringList groupingFactors; // 1 to 4 names, in the group order
  QString svgFile;             // the design's SvgFile
  QString plotType;            // "bar" or "line"
  QString colorMap;            // the palette's text as shown (blanks kept)
  bool errorBars = true;
  QString errorBarType; // "Standard error", "Standard deviation" or "Confidence interval"
  QString utilFolder;   // the 2-D utility folder, with a trailing separator
};

// The seventeen statements of the embedded R's graph window.
QStringList embeddedRGraphCommands();

// text as an R string literal: between double quotes, with "\" and '"' escaped.
QString rStringLiteral(const QString& text);

// Whether name is a syntactic R name in every locale: ASCII letters, digits, "." and "_",
// starting with a letter or with a "." not followed by a digit, and no reserved word.
bool isSyntacticRName(const QString& name);

// ".Rhistory" beside the design file: its name with "RDesign.txt" replaced. A design named
// otherwise keeps its own file (appending statements would spoil the design): the history then
// goes into the design's folder. Empty for an empty name.
QString rHistoryPath(const QString& designFile);
// Appends the statements to the history file, one per line, UTF-8; a file that cannot be opened
// is skipped (the history is a convenience).
void appendRHistory(const QString& path, const QStringList& statements);

// The statements that set the plot options, load the plot script and draw into svgFile. Empty
// with *badName set to the first grouping factor that is not a syntactic R name.
QStringList rserveGraphCommands(const RGraphOptions& options, QString* badName);

} // namespace QVornaDataProcessing

#pragma once
// Which input file of a factorial design goes to which subject and cell. The design reads its
// files by position: place i is subject i mod NSubjects and custom within cell i div NSubjects
// (the subject varies fastest, then the last within factor). Files opened or listed subject by
// subject would so pair one subject's cells with another's, without a sign. Where every file
// name carries a subject code by the study's naming rule, the codes decide instead: the files
// are ordered by code (each subject's files keep their order, which is their cell order), or,
// when the codes do not fit the design, the design is refused. Names without codes keep the
// position rule.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct FactorialDesign;
namespace QVornaDataProcessing {
enum class TTestKind;
}

struct DesignFilePairing {
  enum class Rule {
    Positions,    // no subject codes (or not in every name): the list order is the design's
    SubjectCodes, // the codes agree with the positions, or the files were ordered by them
    Refused       // every name has a code, but the codes do not fit the design
  };
  Rule rule = Rule::Positions;
  // Entry i: the index in the input list of the file that takes the design's place i. The
  // identity unless the codes reordered the files.
  QList<qsizetype> order;
  // Per input file (list order): its subject code as the name writes it ("001"), empty without.
  QStringList codes;
  // Per input file (list order): its 0-based subject and custom within cell in the design; -1
  // where the design has no place for it (the counts do not match, or the design is refused).
  QList<int> subjects;
  QList<int> cells;
  // The order differs from the list order.
  bool reordered = false;
  // What the dialog shows above the list and the log repeats; for a refusal, the reason.
  QString note;
};

// Pairs the input files (their names, last path components, in list order) with the design's
// subjects and custom within cells; without byCodes by position alone (the calculations that
// take the files as listed), the codes still shown.
DesignFilePairing pairDesignFiles(const QStringList& fileNames, int subjects, int cells,
                                  bool byCodes = true);

// The files of a t-test as its page reads them for `subjects` subjects: one sample, one file per
// subject; pairs, the subjects' files of the first condition, then those of the second in the
// same subject order (a design of `subjects` subjects x 2 cells, the cells the conditions, paired
// as above); two samples, the first `subjects` files the first group, the others the second.
// Per file, subjects holds its 0-based subject (two samples: its place in its group) and cells
// its condition or group (0 for one sample). Where every name carries a subject code, the codes
// order the pairs, and refuse a one-sample or paired test they do not fit and a two-sample test
// with a subject in both groups. The note in the test's words.
DesignFilePairing pairTTestFiles(const QStringList& fileNames, QVornaDataProcessing::TTestKind kind,
                                 int subjects);

// "condition = c2, load = high": the custom within levels of a 0-based custom within cell, the
// last factor varying fastest; a level without a label by its number.
QString customWithinCellText(const FactorialDesign& design, int cell);

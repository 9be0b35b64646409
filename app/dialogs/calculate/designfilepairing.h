#pragma once
// Which input file of a factorial design goes to which subject and cell. The design reads its
// files by position: place i is subject i mod NSubjects and custom within cell i div NSubjects
// (the subject varies fastest, then the last within factor). Files opened or listed subject by
// subject would so pair one subject's cells with another's, without a sign. Where every file
// name carries a subject code by the study's naming rule, the codes decide instead: the files
// are ordered by code, or, when the codes do not fit the design, the design is refused. A file's
// cell follows what its name says it holds: where every name also carries its condition (the
// token after ".at" that the averaging writes), each subject's files take their cells in the
// order of their conditions, and conditions that differ between the subjects refuse the design;
// where the names do not tell the cells, each subject's files take them in list order, and the
// note says so. Where every name carries a code and a condition but the files are not as many
// as the design takes, each file keeps the place its code and condition give and the design is
// refused, naming the subject and the condition without a file. Names without codes keep the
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
    SubjectCodes, // the codes (and conditions) agree with the positions, or ordered the files
    Refused       // every name has a code, but the codes or conditions do not fit the design
  };
  Rule rule = Rule::Positions;
  // Entry i: the index in the input list of the file that takes the design's place i. The
  // identity unless the codes reordered the files.
  QList<qsizetype> order;
  // Per input file (list order): its subject code as the name writes it ("001"), empty without.
  QStringList codes;
  // Per input file (list order): its condition as the name writes it after ".at" ("1"), empty
  // without.
  QStringList conditions;
  // Every name carries a code and a condition, and the conditions gave the cells.
  bool byConditions = false;
  // Per input file (list order): its 0-based subject and custom within cell in the design; -1
  // where the design has no place for it (the counts do not match, or the design is refused).
  QList<int> subjects;
  QList<int> cells;
  // The order differs from the list order.
  bool reordered = false;
  // What the dialog shows above the list and the log repeats; for a refusal, the reason.
  QString note;
  // Coded names with conditions in a count the design does not take: what they lack or hold
  // beyond it ("subject 003 has no file of condition 1 (it has ...)"); empty otherwise.
  QString missing;
};

// The condition a file name carries: the token after its last ".at" up to the next '.' or the
// end ("ABC00101.at2.ar": "2"); empty without one.
QString fileNameCondition(const QString& fileName);

// Pairs the input files (their names, last path components, in list order) with the design's
// subjects and custom within cells; without byCodes by position alone (the calculations that
// take the files as listed), the codes still shown.
DesignFilePairing pairDesignFiles(const QStringList& fileNames, int subjects, int cells,
                                  bool byCodes = true);

// The files of a t-test as its page reads them for `subjects` subjects: one sample, one file per
// subject; pairs, the subjects' files of the first condition, then those of the second in the
// same subject order (a design of `subjects` subjects x 2 cells, the cells the conditions, paired
// as above, the conditions of the names deciding which file is a subject's first); two samples, the
// first `subjects` files the first group, the others the second. Per file, subjects holds its
// 0-based subject (two samples: its place in its group) and cells its condition or group (0 for one
// sample). Where every name carries a subject code, the codes order the pairs, and refuse a
// one-sample or paired test they do not fit and a two-sample test with a subject in both groups.
// The note in the test's words.
DesignFilePairing pairTTestFiles(const QStringList& fileNames, QVornaDataProcessing::TTestKind kind,
                                 int subjects);

// "condition = c2, load = high": the custom within levels of a 0-based custom within cell, the
// last factor varying fastest; a level without a label by its number.
QString customWithinCellText(const FactorialDesign& design, int cell);

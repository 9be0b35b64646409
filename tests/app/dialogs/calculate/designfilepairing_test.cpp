// The pairing of a design's files with its subjects and cells: position rule for names without
// subject codes, the codes' order where every name carries one (each subject's cells in the order
// of the conditions the names carry, or in list order where they carry none), the refusal where
// the codes or the conditions contradict the design or tell a file missing (the subject and the
// condition named), and the cell texts the list shows.
#include "dialogs/calculate/designfilepairing.h"
#include "dialogs/calculate/factorialdesign.h"
#include "statistics/ttest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Named, so that a unity build does not merge these helpers with another file's.
namespace designFilePairingTest {
namespace {

// Builds the input list in the order written, so a name's place in the braces is the input index
// that the expected order, subjects and cells refer to. Two literals without a comma between them
// would join into one name and shift every later index.
QStringList names(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* name : list)
    out << QString::fromLatin1(name);
  return out;
}

// One row of the table, filled by position: a field added or moved here has to be added or moved
// in every row. The three vectors hold one entry per file, also where the number of files is not
// what the design takes.
struct Case {
  // Goes into the failure trace, so it has to tell the row apart from the others.
  const char* what;
  QStringList files;
  // The design's own count, not the number of subjects the names give. The two differ in several
  // refused rows, such as a design of 3 subjects whose names give 001 and 002.
  int subjects;
  // Within cells per subject. A complete list has subjects x cells files: 3 x 2 takes 6, and the
  // row with 4 x 2 takes 8 but lists 7 and is refused.
  int cells;
  DesignFilePairing::Rule rule;
  // True exactly in the rows whose order is not 0, 1, 2 and so on. SubjectCodes alone does not
  // imply it: codes that agree with the positions give that rule and leave this false.
  bool reordered;
  // A design place is cell x subjects + subject, the subject varying fastest. In the second row,
  // with 3 subjects, place 4 is subject 1 in cell 1 (both 0-based), and order[4] = 3 is the input
  // ABC00201.at2.ar. Refused rows keep the input order, even where the two vectors below give
  // places.
  std::vector<qsizetype> order; // design place -> input index
  // The inverse view of order: in an accepted row, the input order[p] has subject p % subjects and
  // cell p / subjects. Refused rows come in two forms. Where the file count fits the design but
  // the codes or conditions contradict it, all entries are -1. Where the count itself is wrong,
  // files whose code and condition fit still get their places, and -1 marks a surplus or a second
  // file of the same condition.
  std::vector<int> subjectOf;   // per input, 0-based (-1: no place)
  // In a refused row with a wrong count the cell comes from the condition, not from the file's
  // rank within its subject: ERP00301_r.SES.at2.ar is the one file of subject 003 and still gets
  // cell 1, which leaves the gap at cell 0 where the file is missing.
  std::vector<int> cellOf;
  // A part of the note that has to occur somewhere in it; the text around it is not checked.
  const char* noteHas;
};

// Copies the list into the vector type the tables use, so that the comparison has the same type on
// both sides. The overload follows from the element type: input indices are qsizetype, subjects
// and cells are int.
std::vector<qsizetype> toStd(const QList<qsizetype>& l) { return {l.begin(), l.end()}; }
std::vector<int> toStd(const QList<int>& l) { return {l.begin(), l.end()}; }

// Subjects are numbered in two ways. Where files are reordered, they go by ascending code: in the
// shuffled list 001 becomes subject 0 although 003 is listed first. Where the codes agree with the
// positions, the list decides: 003, 001, 002 in the first three places stay subjects 0, 1 and 2.
TEST(DesignFilePairing, FilesGoToSubjectsAndCellsByCodeOrPosition) {
  using Rule = DesignFilePairing::Rule;
  // The code is the three characters after the first three of a name, and the two digits after it
  // do not count: ABC00101 and ABC00102 are both subject 001, which lets two sessions be two cells
  // of one subject. For the same reason ABC00101.at1.ar and ABC00102.at1.ar clash as condition 1
  // given twice.
  const Case cases[] = {
      {"names without codes keep the position rule",
       names({"s1c1.at.ar", "s2c1.at.ar", "s3c1.at.ar", "s1c2.at.ar", "s2c2.at.ar", "s3c2.at.ar"}),
       3,
       2,
       Rule::Positions,
       false,
       {0, 1, 2, 3, 4, 5},
       {0, 1, 2, 0, 1, 2},
       {0, 0, 0, 1, 1, 1},
       "By position"},
      {"coded names listed subject by subject are ordered by their codes",
       names({"ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00201.at1.ar", "ABC00201.at2.ar",
              "ABC00301.at1.ar", "ABC00301.at2.ar"}),
       3,
       2,
       Rule::SubjectCodes,
       true,
       {0, 2, 4, 1, 3, 5},
       {0, 0, 1, 1, 2, 2},
       {0, 1, 0, 1, 0, 1},
       "subject 1 would have had ABC00101.at1.ar, ABC00201.at2.ar"},
      {"coded names listed cell by cell agree with their positions",
       names({"ABC00101.at1.ar", "ABC00201.at1.ar", "ABC00301.at1.ar", "ABC00101.at2.ar",
              "ABC00201.at2.ar", "ABC00301.at2.ar"}),
       3,
       2,
       Rule::SubjectCodes,
       false,
       {0, 1, 2, 3, 4, 5},
       {0, 1, 2, 0, 1, 2},
       {0, 0, 0, 1, 1, 1},
       "agree with the positions"},
      {"codes that agree in another subject order keep the positions' subjects",
       names({"ABC00301.at1.ar", "ABC00101.at1.ar", "ABC00201.at1.ar", "ABC00301.at2.ar",
              "ABC00101.at2.ar", "ABC00201.at2.ar"}),
       3,
       2,
       Rule::SubjectCodes,
       false,
       {0, 1, 2, 3, 4, 5},
       {0, 1, 2, 0, 1, 2},
       {0, 0, 0, 1, 1, 1},
       "agree"},
      {"files in no order: each subject's files take their cells by condition",
       names({"ABC00201.at1.ar", "ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00301.at1.ar",
              "ABC00201.at2.ar", "ABC00301.at2.ar"}),
       3,
       2,
       Rule::SubjectCodes,
       true,
       {1, 0, 3, 2, 4, 5},
       {1, 0, 0, 2, 1, 2},
       {0, 0, 1, 0, 1, 1},
       "Ordered by the subject codes"},
      {"sessions as the cells of one subject",
       names({"ABC00101.at", "ABC00102.at", "ABC00201.at", "ABC00202.at"}),
       2,
       2,
       Rule::SubjectCodes,
       true,
       {0, 2, 1, 3},
       {0, 0, 1, 1},
       {0, 1, 0, 1},
       "Ordered"},
      {"two custom factors: the cells as each subject lists them",
       names({"XYZ01001.a1b1", "XYZ01001.a1b2", "XYZ01001.a2b1", "XYZ01001.a2b2", "XYZ02001.a1b1",
              "XYZ02001.a1b2", "XYZ02001.a2b1", "XYZ02001.a2b2"}),
       2,
       4,
       Rule::SubjectCodes,
       true,
       {0, 4, 1, 5, 2, 6, 3, 7},
       {0, 0, 0, 0, 1, 1, 1, 1},
       {0, 1, 2, 3, 0, 1, 2, 3},
       "Ordered"},
      {"one name without a code keeps the position rule for all",
       names({"ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00201.at1.ar", "ABC00201.at2.ar",
              "grandavg.at1.ar", "ABC00301.at2.ar"}),
       3,
       2,
       Rule::Positions,
       false,
       {0, 1, 2, 3, 4, 5},
       {0, 1, 2, 0, 1, 2},
       {0, 0, 0, 1, 1, 1},
       "Not every file name carries a subject code"},
      {"codes that do not fit the design refuse it",
       names({"ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00101.at3.ar", "ABC00201.at1.ar",
              "ABC00201.at2.ar", "ABC00301.at1.ar"}),
       3,
       2,
       Rule::Refused,
       false,
       {0, 1, 2, 3, 4, 5},
       {-1, -1, -1, -1, -1, -1},
       {-1, -1, -1, -1, -1, -1},
       "001 (3 files), 002 (2 files), 003 (1 file)"},
      {"more coded subjects than the design has refuse it",
       names({"ABC00101.at", "ABC00201.at", "ABC00301.at", "ABC00401.at"}),
       2,
       2,
       Rule::Refused,
       false,
       {0, 1, 2, 3},
       {-1, -1, -1, -1},
       {-1, -1, -1, -1},
       "the names give 4 subjects"},
      {"one file missing: the others keep the places of their codes and conditions, and the "
       "refusal names the subject and the condition",
       names({"ERP00101_r.SES.at1.ar", "ERP00101_r.SES.at2.ar", "ERP00201_r.SES.at1.ar",
              "ERP00201_r.SES.at2.ar", "ERP00301_r.SES.at2.ar", "ERP00401_r.SES.at1.ar",
              "ERP00401_r.SES.at2.ar"}),
       4,
       2,
       Rule::Refused,
       false,
       {0, 1, 2, 3, 4, 5, 6},
       {0, 0, 1, 1, 2, 3, 3},
       {0, 1, 0, 1, 1, 0, 1},
       "The design takes 8 files (4 subjects x 2 within cells), the data source has 7 files: "
       "subject 003 has no file of condition 1 (it has ERP00301_r.SES.at2.ar)."},
      {"a subject's files all missing: the subjects the names give are counted",
       names({"ABC00201.at2.ar", "ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00201.at1.ar"}),
       3,
       2,
       Rule::Refused,
       false,
       {0, 1, 2, 3},
       {1, 0, 0, 1},
       {1, 0, 1, 0},
       "the data source has 4 files: the names give 2 of the design's 3 subjects (001, 002)."},
      {"a condition twice and others missing",
       names({"ABC00101.at1.ar", "ABC00102.at1.ar", "ABC00201.at2.ar"}),
       2,
       2,
       Rule::Refused,
       false,
       {0, 1, 2},
       {0, -1, 1},
       {0, -1, 1},
       "subject 001 has condition 1 twice (ABC00101.at1.ar, ABC00102.at1.ar); subject 001 has "
       "no file of condition 2 (it has ABC00101.at1.ar, ABC00102.at1.ar); subject 002 has no "
       "file of condition 1 (it has ABC00201.at2.ar)."},
      {"a subject and a condition beyond the design have no place",
       names({"ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00101.at3.ar", "ABC00201.at1.ar",
              "ABC00201.at2.ar", "ABC00301.at1.ar"}),
       2,
       2,
       Rule::Refused,
       false,
       {0, 1, 2, 3, 4, 5},
       {0, 0, -1, 1, 1, -1},
       {0, 1, -1, 0, 1, -1},
       "subject 003 is beyond the design's 2 subjects (ABC00301.at1.ar); condition 3 is beyond "
       "the design's 2 within cells (ABC00101.at3.ar)."},
      {"codes without conditions in a count the design does not take keep the positions",
       names({"ABC00101.a1", "ABC00201.a1", "ABC00101.a2"}),
       2,
       2,
       Rule::Positions,
       false,
       {0, 1, 2},
       {0, 1, 0},
       {0, 0, 1},
       "By position: the subject varies fastest, then the last within factor. The design takes "
       "4 files (2 subjects x 2 within cells), the data source has 3 files."},
      {"names without codes in a count the design does not take keep the positions",
       names({"s1c1.at1.ar", "s2c1.at1.ar", "s3c1.at1.ar", "s1c2.at2.ar", "s2c2.at2.ar"}),
       3,
       2,
       Rule::Positions,
       false,
       {0, 1, 2, 3, 4},
       {0, 1, 2, 0, 1},
       {0, 0, 0, 1, 1},
       "the data source has 5 files."},
      {"opened in a shuffled order: each subject's cells follow its names' conditions",
       names({"ABC00301.at1.ar", "ABC00101.at2.ar", "ABC00201.at1.ar", "ABC00301.at2.ar",
              "ABC00101.at1.ar", "ABC00201.at2.ar"}),
       3,
       2,
       Rule::SubjectCodes,
       true,
       {4, 2, 0, 1, 5, 3},
       {2, 0, 1, 2, 0, 1},
       {0, 1, 0, 1, 0, 1},
       "each subject's files taking their cells in the order of their conditions (1, 2). By "
       "position, subject 2 would have had ABC00101.at2.ar, ABC00101.at1.ar."},
      {"each subject's second condition listed first",
       names({"ABC00101.at2.ar", "ABC00101.at1.ar", "ABC00201.at2.ar", "ABC00201.at1.ar"}),
       2,
       2,
       Rule::SubjectCodes,
       true,
       {1, 3, 0, 2},
       {0, 0, 1, 1},
       {1, 0, 1, 0},
       "Ordered by the subject codes of the file names, each subject's files taking their cells in "
       "the order of their conditions (1, 2)."},
      {"decimal conditions in the order of their numbers, not of their texts",
       names({"ABC00101.at10", "ABC00101.at9", "ABC00201.at9", "ABC00201.at10"}),
       2,
       2,
       Rule::SubjectCodes,
       true,
       {1, 2, 0, 3},
       {0, 0, 1, 1},
       {1, 0, 0, 1},
       "in the order of their conditions (9, 10)"},
      {"named conditions in the order they first appear in the list",
       names({"ABC00201.atgo.ar", "ABC00101.atnogo.ar", "ABC00101.atgo.ar", "ABC00201.atnogo.ar"}),
       2,
       2,
       Rule::SubjectCodes,
       true,
       {2, 0, 1, 3},
       {1, 0, 0, 1},
       {0, 1, 0, 1},
       "in the order of their conditions (go, nogo)"},
      {"codes and conditions that agree with the positions say both were checked",
       names({"ABC00101.at1.ar", "ABC00201.at1.ar", "ABC00101.at2.ar", "ABC00201.at2.ar"}),
       2,
       2,
       Rule::SubjectCodes,
       false,
       {0, 1, 2, 3},
       {0, 1, 0, 1},
       {0, 0, 1, 1},
       "By subject code and condition: the codes and the conditions of the file names agree"},
      {"codes without conditions: the cells follow the list order, and the note says so",
       names({"ABC00101.a1", "ABC00201.a1", "ABC00101.a2", "ABC00201.a2"}),
       2,
       2,
       Rule::SubjectCodes,
       false,
       {0, 1, 2, 3},
       {0, 1, 0, 1},
       {0, 0, 1, 1},
       "agree with the positions (the subject varying fastest, then the last within factor). Not "
       "every file name carries its condition (after \".at\", as in ABC00101.at1): each "
       "subject's files take their cells in list order."},
      {"one name without a condition: the cells of all follow the list order",
       names({"ABC00101.at2.ar", "ABC00101.at1.ar", "ABC00201.at.ar", "ABC00201.at2.ar"}),
       2,
       2,
       Rule::SubjectCodes,
       true,
       {0, 2, 1, 3},
       {0, 0, 1, 1},
       {0, 1, 0, 1},
       "each subject's files take their cells in list order"},
      {"conditions that differ between the subjects refuse the design",
       names({"ABC00101.at1.ar", "ABC00201.at1.ar", "ABC00301.at1.ar", "ABC00101.at2.ar",
              "ABC00201.at2.ar", "ABC00301.at3.ar"}),
       3,
       2,
       Rule::Refused,
       false,
       {0, 1, 2, 3, 4, 5},
       {-1, -1, -1, -1, -1, -1},
       {-1, -1, -1, -1, -1, -1},
       "are not the same for every subject: 001, 002 have 1, 2; 003 has 1, 3 (ABC00301.at1.ar, "
       "ABC00301.at3.ar)."},
      {"a subject with one condition twice refuses the design",
       names({"ABC00101.at1.ar", "ABC00201.at1.ar", "ABC00102.at1.ar", "ABC00201.at2.ar"}),
       2,
       2,
       Rule::Refused,
       false,
       {0, 1, 2, 3},
       {-1, -1, -1, -1},
       {-1, -1, -1, -1},
       "give no cells: 001 has condition 1 twice (ABC00101.at1.ar, ABC00102.at1.ar)."},
  };
  // The checks in the loop are EXPECT, not ASSERT, so a failing row does not keep the later rows
  // from running.
  for (const Case& c : cases) {
    // Lives until the end of the loop body, so each failure below is reported with its row's text;
    // the line number alone is the same for all rows.
    SCOPED_TRACE(c.what);
    // The fourth argument stays at its default, under which the codes are read; the next test
    // passes false to turn them off.
    const DesignFilePairing p = pairDesignFiles(c.files, c.subjects, c.cells);
    EXPECT_EQ(p.rule, c.rule);
    EXPECT_EQ(p.reordered, c.reordered);
    // Order is checked besides the flag because the flag tells only that something moved, not
    // where each file went.
    EXPECT_EQ(toStd(p.order), c.order);
    // Compared apart from order, since a refused design can give places to some files while its
    // order stays that of the input.
    EXPECT_EQ(toStd(p.subjects), c.subjectOf);
    EXPECT_EQ(toStd(p.cells), c.cellOf);
    // The whole note is printed on failure, as the check itself would show no more than false. It
    // goes through std::string because that is what the test output can print.
    EXPECT_TRUE(p.note.contains(QLatin1String(c.noteHas))) << p.note.toStdString();
  }
}

// A calculation that takes its files as listed is shown by position, whatever the codes say.
TEST(DesignFilePairing, WithoutTheCodesRuleTheFilesGoByPosition) {
  // With the codes read, this list would be reordered, subject 1 getting both files of 001. With
  // false, the first two files are cell 0 and the next two cell 1, so subject 1 gets
  // ABC00101.at1.ar and ABC00201.at1.ar.
  const DesignFilePairing p = pairDesignFiles(
      names({"ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00201.at1.ar", "ABC00201.at2.ar"}), 2, 2,
      false);
  EXPECT_EQ(p.rule, DesignFilePairing::Rule::Positions);
  EXPECT_FALSE(p.reordered);
  EXPECT_EQ(toStd(p.subjects), (std::vector<int>{0, 1, 0, 1}));
  // The codes are filled in even though the rule does not use them, so they can still be shown
  // beside the files.
  EXPECT_EQ(p.codes.first(), QStringLiteral("001"));
  // The note has to begin with these words. Finding them anywhere would prove little, because
  // notes of reordered designs also contain "By position, subject 1 would have had".
  EXPECT_TRUE(p.note.startsWith(QLatin1String("By position"))) << p.note.toStdString();
}

// The codes list runs parallel to the input files, one text per name, and a name without a code
// keeps its place with an empty text.
TEST(DesignFilePairing, CodesAreShownAsTheNamesWriteThem) {
  // Three subjects x one cell take exactly three files, so the count is right and the names alone
  // decide the outcome.
  const DesignFilePairing p =
      pairDesignFiles(names({"ABC00701.at", "ABC 1202.at", "avg.at"}), 3, 1);
  // Zeros in front are part of the code and stay (007), while a blank in front is dropped: the
  // three characters " 12" of "ABC 1202" give 12. The third name is too short to hold a code.
  EXPECT_EQ(p.codes, (QStringList{QStringLiteral("007"), QStringLiteral("12"), QString()}));
  // A sign or a letter is no subject number of the rule.
  const DesignFilePairing signs = pairDesignFiles(names({"ABC-0101.at", "ABC0a101.at"}), 2, 1);
  // The three characters read here are "-01" and "0a1". A plain number conversion would take the
  // first as -1, so digits have to be told from signs.
  EXPECT_EQ(signs.codes, (QStringList{QString(), QString()}));
  // Names whose codes are rejected count as names without codes: the design falls back to
  // positions and is not refused.
  EXPECT_EQ(signs.rule, DesignFilePairing::Rule::Positions);
}

// The t-test page's reading of the files: pairs are a design of n subjects x 2 conditions (the
// first n files the first condition), ordered by the codes as a design is; one sample takes one
// file per subject; two samples keep their groups by position, but a subject's code in both
// groups refuses them. Cells are the conditions or groups.
TEST(DesignFilePairing, TTestFilesGoToSubjectsAndConditionsOrGroups) {
  using QVornaDataProcessing::TTestKind;
  using Rule = DesignFilePairing::Rule;
  // Like the table of the designs, but with the kind of test in place of a cell count, since the
  // kind settles how many cells there are: one for one sample, two for pairs and for two samples.
  struct TTestCase {
    const char* what;
    TTestKind kind;
    QStringList files;
    // For pairs and one sample this is the number of subjects. For two samples it is the size of
    // the first group, and the second group takes the rest: 5 files with 2 here make groups of 2
    // and 3.
    int subjects;
    Rule rule;
    bool reordered;
    std::vector<qsizetype> order;
    // For two samples the count starts again in the second group, so groups of 2 and 3 files give
    // 0, 1, 0, 1, 2. The same number in both groups does not mean the same person there.
    std::vector<int> subjectOf;
    // The condition of a pair or the group of a two-sample test; one sample has a single cell, so
    // its rows expect 0 throughout.
    std::vector<int> cellOf;
    const char* noteHas;
  };
  // One list with three outcomes. As pairs it is reordered by the codes. As two samples of 3 it is
  // refused, because the first group is 001, 001, 002 and the second 002, 003, 003, which puts 002
  // in both. Cut to its first 5 files, it is a set of pairs in which 003 lacks condition 2.
  const QStringList subjectBySubject =
      names({"ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00201.at1.ar", "ABC00201.at2.ar",
             "ABC00301.at1.ar", "ABC00301.at2.ar"});
  // One sample differs from pairs in two ways seen below: its files keep the list order even where
  // the codes are not ascending (002, 001, 003 stay subjects 0, 1, 2), and conditions that differ
  // between subjects do not refuse it, as there is no second condition to match them with. A
  // subject listed twice does refuse it.
  const TTestCase cases[] = {
      {"pairs listed subject by subject are ordered by their codes",
       TTestKind::Paired,
       subjectBySubject,
       3,
       Rule::SubjectCodes,
       true,
       {0, 2, 4, 1, 3, 5},
       {0, 0, 1, 1, 2, 2},
       {0, 1, 0, 1, 0, 1},
       "By position, subject 1 would have had ABC00101.at1.ar and ABC00201.at2.ar."},
      {"pairs without codes keep the positions",
       TTestKind::Paired,
       names({"s1c1.at.ar", "s1c2.at.ar", "s2c1.at.ar", "s2c2.at.ar"}),
       2,
       Rule::Positions,
       false,
       {0, 1, 2, 3},
       {0, 1, 0, 1},
       {0, 0, 1, 1},
       "By position: the subjects' first condition is the first 2 files, their second the next 2 "
       "files"},
      {"pairs whose codes give three files to one subject are refused",
       TTestKind::Paired,
       names({"ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00101.at3.ar", "ABC00201.at1.ar"}),
       2,
       Rule::Refused,
       false,
       {0, 1, 2, 3},
       {-1, -1, -1, -1},
       {-1, -1, -1, -1},
       "do not fit the paired t-test of 2 subjects with 2 files each: the names give 2 "
       "subjects, 001 (3 files), 002 (1 file)."},
      {"one sample with a subject twice is refused",
       TTestKind::OneSample,
       names({"ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00201.at1.ar"}),
       3,
       Rule::Refused,
       false,
       {0, 1, 2},
       {-1, -1, -1},
       {-1, -1, -1},
       "the names give 2 subjects, 001 (2 files), 002 (1 file)."},
      {"one sample of coded subjects",
       TTestKind::OneSample,
       names({"ABC00201.at1.ar", "ABC00101.at1.ar", "ABC00301.at1.ar"}),
       3,
       Rule::SubjectCodes,
       false,
       {0, 1, 2},
       {0, 1, 2},
       {0, 0, 0},
       "one file per subject"},
      {"one sample whose subjects' files hold different conditions keeps them",
       TTestKind::OneSample,
       names({"ABC00201.at1.ar", "ABC00101.at2.ar", "ABC00301.at1.ar"}),
       3,
       Rule::SubjectCodes,
       false,
       {0, 1, 2},
       {0, 1, 2},
       {0, 0, 0},
       "By subject code: one file per subject, each of another subject."},
      {"two samples with a subject in both groups are refused",
       TTestKind::TwoSample,
       subjectBySubject,
       3,
       Rule::Refused,
       false,
       {0, 1, 2, 3, 4, 5},
       {-1, -1, -1, -1, -1, -1},
       {-1, -1, -1, -1, -1, -1},
       "put a subject in both groups: 002 (ABC00201.at1.ar in the first group, "
       "ABC00201.at2.ar in the second)."},
      {"two samples of different subjects keep their groups",
       TTestKind::TwoSample,
       names({"ABC00101.at1.ar", "ABC00201.at1.ar", "ABC00301.at1.ar", "ABC00401.at1.ar",
              "ABC00501.at1.ar"}),
       2,
       Rule::SubjectCodes,
       false,
       {0, 1, 2, 3, 4},
       {0, 1, 0, 1, 2},
       {0, 0, 1, 1, 1},
       "put no subject in both groups"},
      {"two samples without codes are not checked",
       TTestKind::TwoSample,
       names({"a.at", "a.at", "b.at"}),
       1,
       Rule::Positions,
       false,
       {0, 1, 2},
       {0, 0, 1},
       {0, 1, 1},
       "By position: the first group is the first 1 file, the second the other 2 files."},
      {"pairs with a file missing are refused, the subject and its condition named",
       TTestKind::Paired,
       subjectBySubject.mid(0, 5),
       3,
       Rule::Refused,
       false,
       {0, 1, 2, 3, 4},
       {0, 0, 1, 1, 2},
       {0, 1, 0, 1, 0},
       "The paired t-test takes 2 files per subject, 6 files for 3 subjects, but the data "
       "source has 5 files: subject 003 has no file of condition 2 (it has ABC00301.at1.ar)."},
      {"uncoded pairs in a count the pairs do not take keep the positions",
       TTestKind::Paired,
       names({"s1c1.at1.ar", "s1c2.at2.ar", "s2c1.at1.ar", "s2c2.at2.ar", "s3c1.at1.ar"}),
       3,
       Rule::Positions,
       false,
       {0, 1, 2, 3, 4},
       {0, 1, 2, 0, 1},
       {0, 0, 0, 1, 1},
       "The paired t-test takes 2 files per subject, 6 files for 3 subjects, but the data "
       "source has 5 files."},
      {"pairs opened in a shuffled order go by their names' conditions",
       TTestKind::Paired,
       names({"ABC00301.at1.ar", "ABC00101.at2.ar", "ABC00201.at1.ar", "ABC00301.at2.ar",
              "ABC00101.at1.ar", "ABC00201.at2.ar"}),
       3,
       Rule::SubjectCodes,
       true,
       {4, 2, 0, 1, 5, 3},
       {2, 0, 1, 2, 0, 1},
       {0, 1, 0, 1, 0, 1},
       "each subject's first condition is its file of condition 1, its second condition that of "
       "condition 2. By position, subject 2 would have had ABC00101.at2.ar and ABC00101.at1.ar."},
      {"pairs whose conditions differ between the subjects are refused",
       TTestKind::Paired,
       names({"ABC00101.at1.ar", "ABC00201.at1.ar", "ABC00101.at2.ar", "ABC00201.at3.ar"}),
       2,
       Rule::Refused,
       false,
       {0, 1, 2, 3},
       {-1, -1, -1, -1},
       {-1, -1, -1, -1},
       "001 has 1, 2; 002 has 1, 3 (ABC00201.at1.ar, ABC00201.at3.ar)."},
      {"coded pairs without conditions say their conditions follow the list",
       TTestKind::Paired,
       names({"ABC00101.a", "ABC00201.a", "ABC00101.b", "ABC00201.b"}),
       2,
       Rule::SubjectCodes,
       false,
       {0, 1, 2, 3},
       {0, 1, 0, 1},
       {0, 0, 1, 1},
       "By subject code: the codes of the file names agree with the positions. Not every file "
       "name carries its condition"},
  };
  for (const TTestCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The kind comes before the count, unlike the call for a design, and no cell count is passed.
    const DesignFilePairing p = pairTTestFiles(c.files, c.kind, c.subjects);
    EXPECT_EQ(p.rule, c.rule);
    EXPECT_EQ(p.reordered, c.reordered);
    // Two-sample rows expect the input order whatever their codes say: the codes can refuse the
    // groups but never move a file between them.
    EXPECT_EQ(toStd(p.order), c.order);
    EXPECT_EQ(toStd(p.subjects), c.subjectOf);
    EXPECT_EQ(toStd(p.cells), c.cellOf);
    EXPECT_TRUE(p.note.contains(QLatin1String(c.noteHas))) << p.note.toStdString();
  }
}

// The token the averaging writes after ".at", up to the next '.' or the end.
TEST(DesignFilePairing, TheConditionOfANameIsTheTokenAfterItsAt) {
  // The rows cover a token ended by a dot and one ended by the end of the name, a name with
  // another dotted part before the token, letters as a condition, and upper case: ".AT2" gives the
  // same 2 as ".at2". In "ABC00101.a1b2" the part after the dot begins with "a" but not with "at",
  // so it holds no condition.
  const struct {
    const char* name;
    const char* condition;
  } cases[] = {{"ABC00101.at2.ar", "2"},   {"ABC00101.at12", "12"}, {"x.E1.at3.ar", "3"},
               {"ABC00101.atgo.ar", "go"}, {"s1c1.at.ar", ""},      {"ABC00101.at", ""},
               {"ABC00101.a1b2", ""},      {"ABC00101.AT2.AR", "2"}};
  // The struct has no name, so the loop variable has to be auto.
  for (const auto& c : cases)
    EXPECT_EQ(fileNameCondition(QString::fromLatin1(c.name)), QString::fromLatin1(c.condition))
        << c.name;
}

// The cell index counts through the levels with the second factor fastest: index = first level x 3
// + second level, for the 2 x 3 design built here.
TEST(DesignFilePairing, CellTextsNameEveryLevelTheLastFactorFastest) {
  FactorialDesign d;
  // The status switches the factor on; a record with no factor switched on is checked at the end.
  d.FirstCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("a");
  d.FirstCustomWithinNCells = 2;
  d.FirstCustomWithinCellLabels = {QStringLiteral("x"), QStringLiteral("y")};
  d.SecondCustomWithinStatus = true;
  d.SecondCustomWithinName = QStringLiteral("b");
  // Three levels but two labels on the next line, on purpose: cell 5 is 1 x 3 + 2, the second
  // level of a (y) and the third of b, which has no label and is shown by its 1-based number.
  d.SecondCustomWithinNCells = 3;
  d.SecondCustomWithinCellLabels = {QStringLiteral("p"), QStringLiteral("q")};
  EXPECT_EQ(customWithinCellText(d, 0), QStringLiteral("a = x, b = p"));
  // One step in the index moves b from p to q and leaves a at x, which is what tells this order
  // from one with the first factor fastest, where index 1 would give a = y.
  EXPECT_EQ(customWithinCellText(d, 1), QStringLiteral("a = x, b = q"));
  // A level without a label by its number.
  EXPECT_EQ(customWithinCellText(d, 5), QStringLiteral("a = y, b = 3"));
  // A default record has no custom within factor switched on, so even index 0 has nothing to name
  // and the text is empty.
  EXPECT_EQ(customWithinCellText(FactorialDesign{}, 0), QString());
}

} // namespace
} // namespace designFilePairingTest

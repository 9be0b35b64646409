// The calculator's file outputs on evoked data: pairwise differences and averages written into
// the study's "STATS", processed average files, and the factorial-design files R reads.
#include "calculatorrun.h"
#include "data/dataset.h"
#include "formats/drimsaverage.h"
#include "shell/names.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QtEndian>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculatorstepsfilestest {

using vornaTest::CalculatorRun;

// A fresh scratch folder per test: a study folder or a place for input files.
QString freshFolder(const char* name) {
  // One name stands for one folder on disk, whichever fixture asks for it. A second fixture with
  // the same name therefore deletes the files of the first, so a test that builds two of them in a
  // row has to read the first one's output before it makes the second.
  const QString path = QString::fromStdString((vornaTest::scratchDir() / "steps" / name).string());
  // Emptying the folder first keeps output of an earlier run or loop pass from satisfying a check,
  // and lets the tests compare the whole listing of "STATS" with what they expect.
  QDir(path).removeRecursively();
  QDir().mkpath(path);
  return path;
}

// An average file of `data` with the given per-channel trial count.
void writeAverage(const QString& path, const arma::Mat<double>& data, double trials = 1.0) {
  // The return type has to stay void, because a fatal gtest assertion leaves the function with a
  // plain return. A failed write ends this helper and marks the test as failed, but the caller
  // goes on to its next statement.
  const auto rows = static_cast<int>(data.n_rows);
  const vornaIo::vornaString message = vornaFileTypes::SaveDrimsAvgFile(
      vornaIo::vornaString(path), data, rows, static_cast<int>(data.n_cols),
      arma::Col<double>(data.n_rows, arma::fill::value(trials)), arma::Mat<double>(1, 2), 500.0f,
      arma::Col<double>{1}, arma::Col<double>{1}, 1, 1, 0, 0, 0, 0, 0, {});
  // The writer reports trouble through either of two strings, one narrow and one wide, so success
  // means that both are empty.
  ASSERT_TRUE(message.narrow.empty() && message.wide.empty()) << path.toStdString();
}

arma::Mat<double> readAverage(const QString& path) {
  // An unreadable header gives an empty matrix instead of a failure of its own. approx_equal is
  // false for matrices of different size, so an output that was not written fails at the caller's
  // comparison with the expected 2 x 3 or similar matrix.
  bool failed = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaDrimsHeader header =
      vornaFileTypes::ReadDrimsHeader(&failed, &message, vornaIo::vornaString(path));
  if (failed)
    return {};
  return vornaFileTypes::ReadDrimsAvgMat(&failed, &message, header);
}

QString readText(const QString& path) {
  // The file is opened without text translation, so the exact line ends reach the comparison. The
  // marker for a file that cannot be opened keeps it apart from a file that exists and is empty.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QStringLiteral("<missing>");
  return QString::fromUtf8(file.readAll());
}

// A 1 x 1 cell value.
arma::Mat<double> cell(double v) { return arma::Mat<double>(1, 1, arma::fill::value(v)); }

// --- pairwise differences ---------------------------------------------------------------------

struct OpenedSets : CalculatorRun {
  // One data set per name, each read back from an average file of its own.
  OpenedSets(const QStringList& names, const QList<arma::Mat<double>>& data,
             const QList<bool>& selected) {
    // Study folder, document and job are filled together, so the run finds the same sets under
    // three views: the files on disk, the data sets of the document and the names with their
    // selection in the job. Index i means the same set in all of them, and data must hold at least
    // as many matrices as there are names.
    folder = freshFolder("opened");
    job.studyFolder = folder;
    settings().CALCULATE_DataInERPERFOpenedDataSets = true;
    for (qsizetype i = 0; i < names.size(); ++i) {
      const QString path = QDir(folder).filePath(names[i]);
      // A name may carry a folder of its own, such as "vp01/cond1.avg" or "STATS/d1.avg", and the
      // writer needs that folder to exist.
      QDir().mkpath(QFileInfo(path).path());
      // Each set gets a different trial count, 20 for the first, 40 for the second, 60 for the
      // third, so that a weighted average differs from a plain one and from one with the counts
      // mixed up.
      writeAverage(path, data[i], 20.0 * static_cast<double>(i + 1));
      auto* set = new vornaData::vornaDataSet();
      // The matrix is given in memory, while the header is read back from the file just written,
      // because that is where the trial counts were put. Writing the file therefore has to come
      // before this.
      set->avgMat = data[i];
      set->filePath = vornaIo::vornaString(path);
      set->drimsHeader = new vornaFileTypes::vornaDrimsHeader(
          vornaFileTypes::ReadDrimsHeader(&failed, &message, vornaIo::vornaString(path)));
      doc.dataSets.append(set);
    }
    job.openedDataSetNames = names;
    job.openedDataSetSelected = selected;
  }
  // With a null name the result is the "STATS" folder itself, which is how callers list everything
  // a run wrote.
  QString stats(const QString& name) const {
    return QDir(QDir(folder).filePath(QStringLiteral("STATS"))).filePath(name);
  }
  QString folder;
  bool failed = false;
  vornaIo::vornaString message;
};

// Pairs are formed from the selected sets in list order, first with second and third with fourth,
// and unselected sets are passed over before pairing. Pairing the whole list instead would join
// s1.at1 with s1.at2.
TEST(CalculatorDifferences, SelectedPairsAreSubtractedAndSaved) {
  const QStringList names = {"s1.at1.ar", "s1.at2.ar", "s1.at3.ar",
                             "s1.at4.ar", "s1.at5.ar", "s1.at6.ar"};
  QList<arma::Mat<double>> data;
  // Three of the six elements depend on i, so the sign and the choice of sets both show. Set 1
  // less set 2 is {{-1, 0, 0.5}, {0, -0.75, 0}}; the reverse order would flip every one of those
  // signs.
  for (int i = 0; i < 6; ++i)
    data << arma::Mat<double>{{1.0 * i, 2.5, -i * 0.5}, {4.0, i * i * 0.25, 8.0}};
  // Sets 1, 2, 4 and 5 are selected, which gives at2 - at3 and at5 - at6.
  OpenedSets r(names, data, {false, true, true, false, true, true});
  r.settings().CALCULATE_CalcDiff = true;
  r.run();
  ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('\n')).toStdString();
  // The heading's position anchors the check: the seven lines from there on must follow each other
  // without a gap, one heading and three lines for each of the two pairs. A missing heading gives
  // -1 and stops the test before the slice is taken.
  const qsizetype start = r.logLines.indexOf(QStringLiteral("calculating pairwise differences:"));
  ASSERT_GE(start, 0);
  EXPECT_EQ(
      r.logLines.mid(start, 7),
      QStringList(
          {QStringLiteral("calculating pairwise differences:"),
           QStringLiteral("pair 1 of 2: s1.at2.ar - s1.at3.ar"), QStringLiteral(" = s1.at2-3.ar"),
           QStringLiteral("saving file 1: ") + r.stats(QStringLiteral("s1.at2-3.ar")),
           QStringLiteral("pair 2 of 2: s1.at5.ar - s1.at6.ar"), QStringLiteral(" = s1.at5-6.ar"),
           QStringLiteral("saving file 2: ") + r.stats(QStringLiteral("s1.at5-6.ar"))}));
  // The file keeps four bytes per value, so what is read back may differ from the double computed
  // here by float rounding; the tolerance allows for that.
  EXPECT_TRUE(arma::approx_equal(readAverage(r.stats(QStringLiteral("s1.at2-3.ar"))),
                                 data[1] - data[2], "absdiff", 1e-6));
  EXPECT_TRUE(arma::approx_equal(readAverage(r.stats(QStringLiteral("s1.at5-6.ar"))),
                                 data[4] - data[5], "absdiff", 1e-6));
  // The step keeps the job's data as they were.
  EXPECT_TRUE(arma::approx_equal((*r.thread.fileMatrices)[1], data[1], "absdiff", 0.0));
}

TEST(CalculatorDifferences, PairsOfUnequalSizeEndTheRunAfterThePairLine) {
  // The two matrices have the same number of rows but 500 and 400 columns, so Armadillo's own size
  // check throws at the subtraction, and its message with the word "subtraction" has to come out
  // as the run's one error.
  OpenedSets r({"s1.at1.ar", "s1.at2.ar"},
               {arma::Mat<double>(64, 500, arma::fill::ones), arma::Mat<double>(64, 400)},
               {true, true});
  r.settings().CALCULATE_CalcDiff = true;
  r.run();
  ASSERT_EQ(r.errors.size(), 1);
  EXPECT_TRUE(r.errors[0].contains(QLatin1String("subtraction"))) << r.errors[0].toStdString();
  // The pair is logged before the subtraction and the name of the result after it. The log
  // therefore ends at the pair that failed, which tells the user which two files do not fit, and
  // no half-made output is left under the automatic name.
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("pair 1 of 1: s1.at1.ar - s1.at2.ar")));
  EXPECT_FALSE(r.logLines.contains(QStringLiteral(" = s1.at1-2.ar")));
  EXPECT_FALSE(QFile::exists(r.stats(QStringLiteral("s1.at1-2.ar"))));
}

// The automatic name keeps what a pair's names share: pairs of several subjects can get one name,
// or the name of an opened file in "STATS". Every difference is kept under a name of its own,
// and no input is overwritten.
TEST(CalculatorDifferences, PairsSharingAnAutomaticNameAreSavedUnderNamesOfTheirOwn) {
  // Names that collide get "-pair" and the number of the pair, while a name nobody else uses stays
  // as it is: in the second case the third pair keeps "s5.at1-2.avg". The last field counts the
  // pairs whose automatic name was taken, so it is 2 there although three files are saved.
  const struct Case {
    const char* name;
    QStringList names;
    QStringList saved; // in STATS, per pair
    int warnings;
  } cases[] = {
      {"subjects' folders",
       {"vp01/cond1.avg", "vp01/cond2.avg", "vp02/cond1.avg", "vp02/cond2.avg"},
       {"cond#-pair1.avg", "cond#-pair2.avg"},
       2},
      {"names differing at the same places",
       {"s1_neg.avg", "s2_pos.avg", "s3_neg.avg", "s4_pos.avg", "s5.at1.avg", "s5.at2.avg"},
       {"s#_###-pair1.avg", "s#_###-pair2.avg", "s5.at1-2.avg"},
       2},
      {"an opened file in STATS", {"STATS/d1.avg", "vp01/d1.avg"}, {"d1-pair1.avg"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QList<arma::Mat<double>> data;
    QList<bool> selected;
    for (qsizetype i = 0; i < c.names.size(); ++i) {
      // The square makes each pair's difference its own: the top left element gives 0 - 1 = -1 for
      // the first pair, 4 - 9 = -5 for the second and 16 - 25 = -9 for the third. With values that
      // grow evenly all pairs would give -1, and two files swapped under each other's name would
      // pass.
      data << arma::Mat<double>{{1.0 * double(i * i), 2.0}, {-0.5 * double(i), 3.0}};
      selected << true;
    }
    OpenedSets r(c.names, data, selected);
    r.settings().CALCULATE_CalcDiff = true;
    // The first input is read before the run, since in the third case it lies in "STATS" under the
    // very name the difference would get, and an overwrite could not be noticed afterwards.
    const arma::Mat<double> input = readAverage(QDir(r.folder).filePath(c.names[0]));
    r.run();
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('\n')).toStdString();
    // Output k belongs to the inputs 2k and 2k + 1. The log is checked twice, for the name finally
    // chosen and for the full path with the running number from 1.
    for (qsizetype k = 0; k < c.saved.size(); ++k) {
      SCOPED_TRACE(k);
      const QString path = r.stats(c.saved[k]);
      EXPECT_TRUE(r.logLines.contains(QStringLiteral(" = ") + c.saved[k]))
          << r.logLines.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(r.logLines.contains(QStringLiteral("saving file %1: ").arg(k + 1) + path));
      EXPECT_TRUE(
          arma::approx_equal(readAverage(path), data[2 * k] - data[2 * k + 1], "absdiff", 1e-6));
    }
    // Nothing else was written into STATS, and the inputs are as they were.
    QStringList written = QDir(r.stats(QString())).entryList(QDir::Files);
    // In the other two cases no file has this name and the call removes nothing.
    written.removeAll(QStringLiteral("d1.avg")); // the opened input of the third case
    written.sort();
    QStringList expected = c.saved;
    expected.sort();
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(arma::approx_equal(readAverage(QDir(r.folder).filePath(c.names[0])), input,
                                   "absdiff", 0.0));
    // One warning line is expected for each pair that had to be renamed, so the user can see why a
    // file does not have the name the pair suggests.
    qsizetype warnings = 0;
    for (const QString& line : r.logLines)
      if (line.contains(QStringLiteral("names another file of this job")))
        ++warnings;
    EXPECT_EQ(warnings, c.warnings);
  }
}

// --- averages ---------------------------------------------------------------------------------

TEST(CalculatorAverages, TheSelectedFilesAreAveragedIntoStats) {
  // Top left the two selected inputs hold 1 and 5. Weighted by 20 and 60 trials that gives (20 +
  // 300) / 80 = 4, without weights (1 + 5) / 2 = 3, so each case fails if the run takes the other
  // way.
  const arma::Mat<double> a = {{1, 2, 4}, {8, -4, 0}};
  const arma::Mat<double> b = {{5, 6, 0}, {4, 8, 12}};
  struct Case {
    bool weighted;
    const char* wording;
    arma::Mat<double> want;
  } cases[] = {
      // Trial counts 20 and 60 (the fixture gives data set i the count 20 (i + 1), here 1 and 3).
      {true, "using trial-number-weighting.", (20.0 * a + 60.0 * b) / 80.0},
      {false, "without weighting.", (a + b) / 2.0},
  };
  for (const Case& c : cases) {
    // The middle set is not selected and holds three times the first matrix; taken into the
    // average by mistake it would change the values, the count of 2 in the log and possibly the
    // weights.
    OpenedSets r({"s1.at1.ar", "s1.at9.ar", "s1.at3.ar"}, {a, a * 3.0, b}, {true, false, true});
    r.settings().CALCULATE_CalcAvg = true;
    r.settings().CALCULATE_AverageTrialNumberWeightingStatus = c.weighted;
    r.run();
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.logLines.contains(QStringLiteral("Averaging 2 files ") + c.wording));
    // The file name is built from the two averaged files alone: "s1.at1.ar" and "s1.at3.ar" differ
    // in one digit, which becomes '#'.
    const QString out = r.stats(QStringLiteral("avg-s1.at#.ar"));
    EXPECT_TRUE(r.logLines.contains(QStringLiteral("saving file 1: ") + out));
    EXPECT_TRUE(arma::approx_equal(readAverage(out), c.want, "absdiff", 1e-6)) << c.wording;
  }
}

TEST(CalculatorAverages, AnUnwritableAverageIsReportedInRed) {
  // The fixture has to come first, because it empties the study folder. The file that blocks
  // "STATS" is put there after that and before the run.
  OpenedSets r({"s1.at1.ar", "s1.at2.ar"}, {arma::Mat<double>(2, 3), arma::Mat<double>(2, 3)},
               {true, true});
  // "STATS" is taken by a file: nothing can be written into it.
  vornaTest::writeBytes(QDir(r.folder).filePath(QStringLiteral("STATS")).toStdString(), "x");
  r.settings().CALCULATE_CalcAvg = true;
  r.run();
  // The average not written is told, and the run does not end as if it had been.
  ASSERT_EQ(r.errors.size(), 1);
  EXPECT_TRUE(r.errors[0].contains(QLatin1String("could not be written")))
      << r.errors[0].toStdString();
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
  // The log line is compared as a whole, markup and the doubled space included, so any change of
  // the wording or of the colour shows here.
  EXPECT_TRUE(r.logLines.contains(
      QStringLiteral("<span style=\"color:#ff0000\">## Average file  cannot be written!</span>")));
}

// --- by condition -----------------------------------------------------------------------------

using QVornaDataProcessing::QVornaCalculatorThread;

TEST(CalculatorConditions, ConditionsAreReadFromNamesAndTokens) {
  // A condition is "at" in any case with digits after it, closed by a dot or by the end of the
  // name, and it need not be the last part: "vp.at3.avg.ar" gives 3. A difference file such as
  // "s1.at2-1.ar" carries no single condition and gives -1, as does "at" without digits, so
  // differences are not taken for recordings of condition 2.
  const struct {
    const char* name;
    int condition;
  } names[] = {{"ABC00101.at1.ar", 1}, {"s1.at12", 12}, {"s1.at2-1.ar", -1},
               {"s1.at.ar", -1},       {"s1.ar", -1},   {"vp.at3.avg.ar", 3},
               {"ABC00101.AT2.AR", 2}};
  for (const auto& n : names)
    EXPECT_EQ(QVornaCalculatorThread::fileCondition(QLatin1String(n.name)), n.condition) << n.name;
  // The partner's name is made by exchanging the number alone. A name without a condition has no
  // partner; QString treats null and empty as equal, so this check accepts either.
  EXPECT_EQ(QVornaCalculatorThread::withCondition(QStringLiteral("ABC00101.at2.ar"), 1),
            QStringLiteral("ABC00101.at1.ar"));
  EXPECT_EQ(QVornaCalculatorThread::withCondition(QStringLiteral("s1.ar"), 1), QString());

  // The conditions come back in the order they were typed and without repeats: "at3, .at1.ar;2
  // AT4" gives 3, 1, 2, 4, and "1 at1 at1.ar" names condition 1 once. Spaces, commas and
  // semicolons separate, and words that name no condition are collected instead of ending the
  // parsing. The word "INVALID" counts as neither.
  const struct {
    const char* text;
    QList<int> conditions;
    QStringList invalid;
  } lists[] = {
      {"1 2", {1, 2}, {}},
      {"at1.ar at2.ar", {1, 2}, {}},
      {"at3, .at1.ar;2  AT4", {3, 1, 2, 4}, {}},
      {"1 at1 at1.ar", {1}, {}},
      {"1 two at", {1}, {"two", "at"}},
      {"INVALID", {}, {}},
  };
  for (const auto& l : lists) {
    // A fresh list for each text keeps the rejected words of one from being reported for the next.
    QStringList invalid;
    EXPECT_EQ(QVornaCalculatorThread::namedConditions(QLatin1String(l.text), &invalid),
              l.conditions)
        << l.text;
    EXPECT_EQ(invalid, l.invalid) << l.text;
  }
}

// The pattern keeps the places where names differ in digits only (the subject code); other
// names do not give a '#' per differing character.
TEST(CalculatorConditions, AveragesAreNamedFromTheFilesAveraged) {
  // Folders do not matter for the name. When the names line up and differ in digits only, each
  // differing place becomes '#': ABC00101, ABC00201 and ABC00301 give "ABC00#01". Otherwise one
  // '#' stands for everything between the common beginning and the common end, so
  // "ABC00101.at2-1.ar" with "ABC00201.at3.ar" gives "ABC00#.ar". A single file only gets the
  // prefix.
  const struct {
    QStringList files;
    const char* name;
  } cases[] = {
      {{"/a/ABC00101.at1.ar", "/a/ABC00201.at1.ar", "/b/ABC00301.at1.ar"}, "avg-ABC00#01.at1.ar"},
      {{"/a/ABC00101.at1.ar", "/a/ABC00201.at2.ar"}, "avg-ABC00#01.at#.ar"},
      {{"/s/ABC00101.at2-1.ar", "/s/avg-ABC00#01.at#.ar"}, "avg-#.ar"},
      {{"/s/ABC00101.at2-1.ar", "/s/ABC00201.at3.ar"}, "avg-ABC00#.ar"},
      {{"s1_neg.avg", "s2_pos.avg"}, "avg-s#.avg"},
      {{"one.ar"}, "avg-one.ar"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QVornaCalculatorThread::averageFileName(c.files), QLatin1String(c.name))
        << c.files.join(' ').toStdString();
}

namespace {

// Subject s, condition c of the condition fixtures: distinct values per file.
arma::Mat<double> conditionData(int s, int c) {
  // The element 0.5 * s * c is what tells subjects apart in a difference of conditions. Condition
  // 2 less condition 1 gives 0.5 there for subject 1 and 1 for subject 2, while the other elements
  // come out the same for both, so this term must stay if the data are changed.
  return arma::Mat<double>{{1.0 * s + 0.5 * c, 2.0, -0.25 * c}, {4.0 * c, 0.5 * s * c, 8.0 + s}};
}

bool logHasDone(const QStringList& lines) { return lines.contains(QStringLiteral("done.")); }

// Lines count as red when they begin with the colour markup; one that has it further inside is not
// found.
QStringList red(const QStringList& lines) {
  QStringList out;
  for (const QString& line : lines)
    if (line.startsWith(QLatin1String("<span style=\"color:#ff0000\">")))
      out << line;
  return out;
}

// The job's files: average files of the given subjects and conditions in one folder, the
// calculator's data from the batch (or the folder: the dialog hands both over alike).
struct ConditionFiles : CalculatorRun {
  // The files are listed in the job in the order of the pairs given, so a test can shuffle
  // subjects and conditions to show that the matching goes by name and not by position.
  explicit ConditionFiles(const QList<std::pair<int, int>>& made) {
    folder = freshFolder("conditions");
    job.studyFolder = folder;
    job.analysisType = QVorna::VIEWAVERAGE;
    for (const auto& [s, c] : made) {
      const QString path = QDir(folder).filePath(QStringLiteral("s%1.at%2.ar").arg(s).arg(c));
      // The trial count 10 s + c is different for each file used here: 11 for subject 1 in
      // condition 1, 32 for subject 3 in condition 2. The averaging test below computes its
      // expected weights from the same formula, so the two have to be changed together.
      writeAverage(path, conditionData(s, c), 10.0 * s + c);
      job.batchFiles << path;
    }
  }
  QString stats(const QString& name) const {
    return QDir(QDir(folder).filePath(QStringLiteral("STATS"))).filePath(name);
  }
  // A folder that does not exist lists as empty, so an empty result covers both a run that made no
  // "STATS" and one that left it without files.
  QStringList written() const {
    return QDir(QDir(folder).filePath(QStringLiteral("STATS"))).entryList(QDir::Files, QDir::Name);
  }
  QString folder;
};

// Runs `check` on the job of the files `made` (subject, condition): read from their files, or
// opened as data sets (all selected) under the same names.
template <class Check>
void onTheFilesOrOpened(const QList<std::pair<int, int>>& made, bool opened, const Check& check) {
  // The check is called with one of two unrelated fixture types, so it has to be a generic lambda
  // and may use just what both have. OpenedSets has no written(), which is why the checks list the
  // folder through stats() themselves.
  if (!opened) {
    ConditionFiles r(made);
    check(r);
    return;
  }
  QStringList names;
  QList<arma::Mat<double>> data;
  for (const auto& [s, c] : made) {
    names << QStringLiteral("s%1.at%2.ar").arg(s).arg(c);
    data << conditionData(s, c);
  }
  // All sets are selected, and their order is that of the pairs, so that set k has the trial count
  // 20 (k + 1).
  OpenedSets r(names, data, QList<bool>(names.size(), true));
  check(r);
}

// The log has a "saving file" line of `path`.
bool logSaves(const QStringList& lines, const QString& path) {
  // The running number between the two parts is left out of the match, because these tests do not
  // depend on the order in which the files are saved.
  return std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
    return l.startsWith(QLatin1String("saving file")) && l.endsWith(path);
  });
}

} // namespace

TEST(CalculatorConditions, EveryFileOfTheSecondConditionLessItsPartnerIsSaved) {
  for (const bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "opened data sets" : "files");
    // The order is mixed on purpose: the partner of subject 2 comes after its file and is not next
    // to it, so pairing neighbours would give wrong differences. Subject 3 has condition 3 alone
    // and belongs to neither side, which must not lead to a warning.
    const QList<std::pair<int, int>> made = {{1, 1}, {2, 2}, {1, 2}, {2, 1}, {3, 3}};
    const auto check = [&](auto& r) {
      QVornaData::QVornaDef& d = r.settings();
      d.CALCULATE_CalcDiff = true;
      d.CALCULATE_DifferenceCalcPairwiseStatus = false;
      d.CALCULATE_DifferenceConditionStatus = true;
      // The first field names the condition that is subtracted and the second the one it is taken
      // from, as the expected name "at2-1" shows. One is typed as a bare number and the other with
      // "at", and both forms have to work.
      d.CALCULATE_DifferenceCondition1String = QStringLiteral("1");
      d.CALCULATE_DifferenceCondition2String = QStringLiteral("at2");
      r.run();
      ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
      const QString stats = r.stats(QString());
      EXPECT_EQ(QDir(stats).entryList(QDir::Files, QDir::Name),
                QStringList({"s1.at2-1.ar", "s2.at2-1.ar"}));
      for (const int s : {1, 2}) {
        const QString path = QDir(stats).filePath(QStringLiteral("s%1.at2-1.ar").arg(s));
        EXPECT_TRUE(arma::approx_equal(readAverage(path), conditionData(s, 2) - conditionData(s, 1),
                                       "absdiff", 1e-6))
            << s;
        EXPECT_TRUE(logSaves(r.logLines, path)) << r.logLines.join('\n').toStdString();
      }
      EXPECT_TRUE(red(r.logLines).isEmpty()) << r.logLines.join('\n').toStdString();
      EXPECT_TRUE(logHasDone(r.logLines));
    };
    onTheFilesOrOpened(made, opened, check);
  }
}

// An entry that finds nothing to write says what and why in red, tells the user and does not end
// with "done."; a file without its partner is named, and its subject's difference is not made.
TEST(CalculatorConditions, DifferencesThatFindNothingSaySo) {
  // The job holds s1.at1, s1.at2 and s3.at2. Subtracting 1 from 2 finds the partner for subject 1
  // only; with the fields exchanged, s3.at2 is on the subtracted side and still has to be named.
  // The last two cases are refused for what was typed, whatever files there are.
  const struct {
    const char* name;
    const char* first;
    const char* second;
    const char* reason;
    QStringList written;
  } cases[] = {
      {"no file of the condition", "3", "4", "carries condition 4", {}},
      {"no partner", "1", "2", "has no partner s3.at1.ar", {"s1.at2-1.ar"}},
      {"no partner of the subtracted condition",
       "2",
       "1",
       "s3.at2.ar (condition 2) has no partner s3.at1.ar of condition 1 among the files in the "
       "batch: it is in no difference (1 difference written).",
       {"s1.at1-2.ar"}},
      {"not a condition", "one", "2", "must name one condition", {}},
      {"the same condition", "2", "2", "a condition minus itself", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConditionFiles r({{1, 1}, {1, 2}, {3, 2}});
    QVornaData::QVornaDef& d = r.settings();
    d.CALCULATE_CalcDiff = true;
    d.CALCULATE_DifferenceCalcPairwiseStatus = false;
    d.CALCULATE_DifferenceConditionStatus = true;
    d.CALCULATE_DifferenceCondition1String = QLatin1String(c.first);
    d.CALCULATE_DifferenceCondition2String = QLatin1String(c.second);
    r.run();
    ASSERT_EQ(r.errors.size(), 1) << r.logLines.join('\n').toStdString();
    EXPECT_TRUE(r.errors[0].contains(QLatin1String(c.reason))) << r.errors[0].toStdString();
    const QStringList lines = red(r.logLines);
    // Other red lines may stand beside the reason, so one line that has it is enough, while the
    // list of errors above must hold exactly one message.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
      return l.contains(QLatin1String(c.reason));
    })) << r.logLines.join('\n').toStdString();
    EXPECT_FALSE(logHasDone(r.logLines));
    // A missing partner costs that subject's difference and no other, so the list may hold a file
    // although the run ended with an error.
    EXPECT_EQ(r.written(), c.written);
  }
}

TEST(CalculatorConditions, EachConditionIsAveragedOverTheFilesThatCarryIt) {
  // The files come sorted by condition, while the text below asks for condition 2 first, so the
  // result must not depend on either order.
  const QList<std::pair<int, int>> made = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}};
  for (const bool weighted : {false, true}) {
    for (const bool opened : {false, true}) {
      SCOPED_TRACE(std::string(weighted ? "weighted, " : "plain, ") +
                   (opened ? "opened data sets" : "files"));
      const auto check = [&](auto& r) {
        QVornaData::QVornaDef& d = r.settings();
        d.CALCULATE_CalcAvg = true;
        d.CALCULATE_AverageConditionsStatus = true;
        d.CALCULATE_AverageConditionsString = QStringLiteral("at2.ar 1");
        d.CALCULATE_AverageTrialNumberWeightingStatus = weighted;
        r.run();
        ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
        const QString stats = r.stats(QString());
        EXPECT_EQ(QDir(stats).entryList(QDir::Files, QDir::Name),
                  QStringList({"avg-s#.at1.ar", "avg-s#.at2.ar"}));
        for (const int c : {1, 2}) {
          arma::Mat<double> sum(2, 3, arma::fill::zeros);
          double weights = 0.0;
          for (qsizetype k = 0; k < made.size(); ++k) {
            // The expected average is worked out here from the formulas of the fixtures. For
            // files, condition 1 has the weights 11, 21 and 31, in sum 63; for opened sets the
            // place in the whole list counts, so condition 2 starts at index 3 with 80, 100 and
            // 120.
            if (made[k].second != c)
              continue;
            // The fixtures' trial counts: 20 (k + 1) for opened data sets, 10 s + c for files.
            const double w = !weighted ? 1.0
                             : opened  ? 20.0 * double(k + 1)
                                       : 10.0 * made[k].first + c;
            sum += w * conditionData(made[k].first, c);
            weights += w;
          }
          const QString path = QDir(stats).filePath(QStringLiteral("avg-s#.at%1.ar").arg(c));
          // The tolerance is wider than for plain differences, since a sum divided by weights such
          // as 63 is in general not exact in the four bytes the file keeps per value.
          EXPECT_TRUE(arma::approx_equal(readAverage(path), sum / weights, "absdiff", 1e-5)) << c;
          EXPECT_TRUE(logSaves(r.logLines, path)) << r.logLines.join('\n').toStdString();
        }
        EXPECT_TRUE(r.logLines.contains(QStringLiteral("Averaging 3 files of condition 2 ") +
                                        (weighted ? QStringLiteral("using trial-number-weighting.")
                                                  : QStringLiteral("without weighting."))));
        EXPECT_TRUE(logHasDone(r.logLines));
      };
      onTheFilesOrOpened(made, opened, check);
    }
  }
}

TEST(CalculatorConditions, AConditionNoFileCarriesIsToldAndTheOthersAreWritten) {
  // Condition 2 has a file here but is not asked for, so neither an average of it nor a message
  // about it is expected; condition 3 is asked for and has none.
  ConditionFiles r({{1, 1}, {2, 1}, {1, 2}});
  QVornaData::QVornaDef& d = r.settings();
  d.CALCULATE_CalcAvg = true;
  d.CALCULATE_AverageConditionsStatus = true;
  d.CALCULATE_AverageConditionsString = QStringLiteral("1 at3.ar");
  r.run();
  ASSERT_EQ(r.errors.size(), 1) << r.logLines.join('\n').toStdString();
  EXPECT_TRUE(r.errors[0].contains(QLatin1String("carries condition 3")))
      << r.errors[0].toStdString();
  EXPECT_EQ(red(r.logLines).size(), 2) << r.logLines.join('\n').toStdString();
  EXPECT_FALSE(logHasDone(r.logLines));
  EXPECT_EQ(r.written(), QStringList{"avg-s#.at1.ar"});
}

// --- difference and average modes by source -------------------------------------------------

namespace {

enum class Source { Batch, Folder, Opened };

const char* sourceName(Source s) {
  return s == Source::Batch ? "batch" : s == Source::Folder ? "folder" : "opened data sets";
}

// Named average files in one folder, each with data of its own, read by the job from the given
// source; every file is selected where the source is the opened data sets.
struct ModeRun : CalculatorRun {
  // The same files are written for each source and the flags alone decide where the run takes them
  // from, so one table of expected outputs serves all three.
  ModeRun(Source source, const QStringList& names) {
    folder = freshFolder("modes");
    job.studyFolder = folder;
    job.analysisType = QVorna::VIEWAVERAGE;
    QVornaData::QVornaDef& d = settings();
    // The three flags are written each time, which leaves exactly one of them on whatever the
    // defaults are.
    d.CALCULATE_DataInERPERFDatasetsInBatch = source == Source::Batch;
    d.CALCULATE_DataInERPERFFilesInFolder = source == Source::Folder;
    d.CALCULATE_DataInERPERFOpenedDataSets = source == Source::Opened;
    d.CALCULATE_DataInERPERFSourceFolder = folder;
    for (qsizetype i = 0; i < names.size(); ++i) {
      const QString path = QDir(folder).filePath(names[i]);
      // The squared term keeps differences of neighbours apart: inputs 0 and 1 give 0 - 0.5 =
      // -0.5, inputs 2 and 3 give 2 - 4.5 = -2.5, while the first row gives -1 and 2 for both
      // pairs.
      data << arma::Mat<double>{{1.0 + double(i), -2.0 * double(i)}, {0.5 * double(i * i), 3.0}};
      // The trial counts 10, 11, 12 and so on differ, so an average that weighted by them would
      // miss the plain mean the tests expect: for inputs 0 and 1 the first value would be 32 / 21
      // instead of 1.5.
      writeAverage(path, data[i], 10.0 + double(i));
      // The paths are listed for the opened data sets too, because the tests take the path of the
      // reference file from this list.
      job.batchFiles << path;
      if (source == Source::Opened) {
        auto* set = new vornaData::vornaDataSet();
        set->avgMat = data[i];
        set->filePath = vornaIo::vornaString(path);
        bool failed = false;
        vornaIo::vornaString message;
        set->drimsHeader = new vornaFileTypes::vornaDrimsHeader(
            vornaFileTypes::ReadDrimsHeader(&failed, &message, vornaIo::vornaString(path)));
        doc.dataSets.append(set);
        // Name and selection are added in step with the data set, since the run matches the three
        // by position.
        job.openedDataSetNames << names[i];
        job.openedDataSetSelected << true;
      }
    }
  }
  QString stats(const QString& name) const {
    return QDir(QDir(folder).filePath(QStringLiteral("STATS"))).filePath(name);
  }
  QStringList written() const {
    return QDir(QDir(folder).filePath(QStringLiteral("STATS"))).entryList(QDir::Files, QDir::Name);
  }
  // The indices refer to the order of the names given to the constructor. The list must not be
  // empty, as its size is the divisor; with one index the result is that input itself, which the
  // tests use for both sides of a difference.
  arma::Mat<double> mean(const QList<int>& of) const {
    arma::Mat<double> sum(arma::size(data[0]), arma::fill::zeros);
    for (const int i : of)
      sum += data[i];
    return sum / double(of.size());
  }
  QString folder;
  QList<arma::Mat<double>> data;
};

// Each flag is set from the mode's text, so a mode clears what another would need, and a text that
// names no mode, such as "off", leaves them all false. The calculation itself is switched on in
// any case.
void setDifference(ModeRun& r, const char* mode) {
  QVornaData::QVornaDef& d = r.settings();
  d.CALCULATE_CalcDiff = true;
  d.CALCULATE_DifferenceCalcPairwiseStatus = QLatin1String(mode) == QLatin1String("pairwise");
  d.CALCULATE_DifferenceCalcBlockwiseStatus = QLatin1String(mode) == QLatin1String("blockwise");
  // Both reference modes share this flag and differ in the direction: "reference" subtracts the
  // chosen file from each other file, "reference first" subtracts each other file from it. The
  // prefix test covers the two.
  const bool reference = QLatin1String(mode).startsWith(QLatin1String("reference"));
  d.CALCULATE_DifferenceReferenceStatus = reference;
  d.CALCULATE_DifferenceReferenceFromAllStatus = QLatin1String(mode) == QLatin1String("reference");
  d.CALCULATE_DifferenceAllFromReferenceStatus =
      QLatin1String(mode) == QLatin1String("reference first");
  // "condition": condition 1 subtracted from condition 2.
  d.CALCULATE_DifferenceConditionStatus = QLatin1String(mode) == QLatin1String("condition");
  d.CALCULATE_DifferenceCondition1String = QStringLiteral("1");
  d.CALCULATE_DifferenceCondition2String = QStringLiteral("2");
}

// An empty mode leaves the block, design and condition flags off, which gives one average over the
// files of the job.
void setAverage(ModeRun& r, const char* mode, int blockSize) {
  QVornaData::QVornaDef& d = r.settings();
  d.CALCULATE_CalcAvg = true;
  // Again a prefix test: "block" averages the files within each block, "block position" the files
  // at the same place of the blocks. Four files in blocks of 2 give {0, 1} and {2, 3} the first
  // way, {0, 2} and {1, 3} the second.
  d.CALCULATE_AverageBlockwiseStatus = QLatin1String(mode).startsWith(QLatin1String("block"));
  d.CALCULATE_AverageBlockwiseAllFilesInBlockStatus = QLatin1String(mode) == QLatin1String("block");
  d.CALCULATE_AverageBlockwiseByPositionStatus =
      QLatin1String(mode) == QLatin1String("block position");
  d.CALCULATE_AverageByFactorialDesignStatus3 = QLatin1String(mode) == QLatin1String("design");
  // "condition": the average of condition 1.
  d.CALCULATE_AverageConditionsStatus = QLatin1String(mode) == QLatin1String("condition");
  d.CALCULATE_AverageConditionsString = QStringLiteral("1");
  // The block size travels in the job and not in the settings with the other choices, so it has to
  // be set before the run starts.
  r.job.averageBlockSize = blockSize;
}

} // namespace

// Every mode writes its files whatever the source: each output's values against the inputs'
// known data, nothing else in "STATS", and "done." at the end.
TEST(CalculatorModes, EachModeWritesItsFilesFromEverySource) {
  const QStringList four = {"s1.at1.ar", "s1.at2.ar", "s2.at1.ar", "s2.at2.ar"};
  const QStringList coded = {"ABC00101.at1.ar", "ABC00101.at2.ar", "ABC00201.at1.ar",
                             "ABC00201.at2.ar"};
  struct Output {
    const char* name;
    // Indices into the names of the case. An empty list for the subtrahend marks an average.
    QList<int> plus;  // the inputs averaged, or the minuend
    QList<int> minus; // the subtrahend of a difference
  };
  const struct Case {
    const char* name;
    bool difference;
    const char* mode;
    QStringList names;
    // With 0 the mode "block" takes the whole list as one block; the test after this one shows
    // that "block position" refuses the same value.
    int blockSize;
    int reference; // the input chosen as the reference
    QList<Output> outputs;
  } cases[] = {
      {"pairwise",
       true,
       "pairwise",
       four,
       0,
       -1,
       {{"s1.at1-2.ar", {0}, {1}}, {"s2.at1-2.ar", {2}, {3}}}},
      {"reference from all",
       true,
       "reference",
       {"s1.at1.ar", "s1.at2.ar", "s1.at3.ar"},
       0,
       1,
       {{"s1.at1-2.ar", {0}, {1}}, {"s1.at3-2.ar", {2}, {1}}}},
      {"all from reference",
       true,
       "reference first",
       {"s1.at1.ar", "s1.at2.ar", "s1.at3.ar"},
       0,
       0,
       {{"s1.at1-2.ar", {0}, {1}}, {"s1.at1-3.ar", {0}, {2}}}},
      {"all files in block",
       false,
       "block",
       four,
       2,
       -1,
       {{"avg-s1.at#.ar", {0, 1}, {}}, {"avg-s2.at#.ar", {2, 3}, {}}}},
      {"files at identical block positions",
       false,
       "block position",
       four,
       2,
       -1,
       {{"avg-s#.at1.ar", {0, 2}, {}}, {"avg-s#.at2.ar", {1, 3}, {}}}},
      {"all files in one block without a block size",
       false,
       "block",
       four,
       0,
       -1,
       {{"avg-s#.at#.ar", {0, 1, 2, 3}, {}}}},
      // Listed subject by subject: the subject codes place each file in its cell.
      {"by factorial design",
       false,
       "design",
       coded,
       0,
       -1,
       {{"avg-ABC00#01.at1.ar", {0, 2}, {}}, {"avg-ABC00#01.at2.ar", {1, 3}, {}}}},
  };
  for (const Case& c : cases) {
    for (const Source source : {Source::Batch, Source::Folder, Source::Opened}) {
      SCOPED_TRACE(std::string(c.name) + ", " + sourceName(source));
      ModeRun r(source, c.names);
      if (c.difference)
        setDifference(r, c.mode);
      else
        setAverage(r, c.mode, c.blockSize);
      // The reference is handed over as a full path, the same for each source, also when the data
      // come from opened sets.
      if (c.reference >= 0)
        r.job.differenceReference = r.job.batchFiles[c.reference];
      // Two subjects in two cells make the four files that the design mode asks for. The other
      // modes run with the same design set and must give their files regardless of it.
      r.design.NSubjects = 2;
      r.design.NCustomWithinCells = 2;
      r.run();
      ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
      QStringList names;
      for (const Output& o : c.outputs) {
        names << QLatin1String(o.name);
        const QString path = r.stats(QLatin1String(o.name));
        // The conversion to a matrix gives both branches one type and works out the difference at
        // once; an unevaluated Armadillo expression would refer to the two temporary means after
        // they are gone.
        const arma::Mat<double> want = o.minus.isEmpty()
                                           ? r.mean(o.plus)
                                           : arma::Mat<double>(r.mean(o.plus) - r.mean(o.minus));
        EXPECT_TRUE(arma::approx_equal(readAverage(path), want, "absdiff", 1e-5)) << o.name;
      }
      names.sort();
      // The listing is compared as a whole, so a file too many fails as surely as one that is
      // missing.
      EXPECT_EQ(r.written(), names) << r.logLines.join('\n').toStdString();
      EXPECT_TRUE(red(r.logLines).isEmpty()) << r.logLines.join('\n').toStdString();
      EXPECT_TRUE(logHasDone(r.logLines));
    }
  }
}

// A mode that cannot write what it was asked for says why in red and in the one message, writes
// nothing and never ends with "done."; "blockwise", which this program does not make, is refused
// before any input is read.
TEST(CalculatorModes, AModeThatWritesNothingSaysWhy) {
  const QStringList four = {"s1.at1.ar", "s1.at2.ar", "s2.at1.ar", "s2.at2.ar"};
  const QStringList three = {"s1.at1.ar", "s1.at2.ar", "s1.at3.ar"};
  // The reason is a part of the message, searched in the error as well as in the log. The last
  // field tells whether the refusal may come after the inputs were read: a group that is off or
  // the mode "blockwise" is known beforehand, while counts and selections are judged with the list
  // at hand.
  const struct Case {
    const char* name;
    bool difference;
    const char* mode;
    QStringList names;
    int blockSize;
    int reference;   // -1: none chosen; 9: a file outside the job
    bool selectNone; // the opened data sets: none selected
    const char* reason;
    bool readsInput;
  } cases[] = {
      {"blockwise", true, "blockwise", four, 0, -1, false, "writes no files in this program",
       false},
      {"no reference chosen", true, "reference", three, 0, -1, false, "no reference file is chosen",
       true},
      {"a reference outside the job", true, "reference", three, 0, 9, false, "is not among", true},
      {"pairwise with one file",
       true,
       "pairwise",
       {"s1.at1.ar"},
       0,
       -1,
       false,
       "one data set only",
       true},
      {"pairwise with nothing selected", true, "pairwise", four, 0, -1, true,
       "no opened data set is selected", true},
      {"blocks that do not fill the list", false, "block", three, 2, -1, false,
       "no whole number of blocks", true},
      {"positions without a block size", false, "block position", four, 0, -1, false,
       "the block size is 0", true},
      {"a design of other counts", false, "design", three, 0, -1, false, "The design takes 4 files",
       true},
      {"average of nothing selected", false, "", four, 0, -1, true,
       "no opened data set is selected", true},
      {"subtract condition with nothing selected", true, "condition", four, 0, -1, true,
       "no opened data set is selected", true},
      {"average by condition with nothing selected", false, "condition", four, 0, -1, true,
       "no opened data set is selected", true},
      {"the averages entry with its group off", false, "off", four, 0, -1, false,
       "\"calculate averages\" is not switched on", false},
      {"the differences entry with its group off", true, "off", four, 0, -1, false,
       "\"calc differences\" is not switched on", false},
  };
  for (const Case& c : cases) {
    for (const Source source : {Source::Batch, Source::Opened}) {
      // Selecting nothing has a meaning for opened data sets only; a batch has no selection, and
      // the run would write its files.
      if (c.selectNone && source != Source::Opened)
        continue;
      SCOPED_TRACE(std::string(c.name) + ", " + sourceName(source));
      ModeRun r(source, c.names);
      if (c.difference)
        setDifference(r, c.mode);
      else
        setAverage(r, c.mode, c.blockSize);
      // The entry's own group switched off.
      if (QLatin1String(c.mode) == QLatin1String("off")) {
        // The number says which single entry was started, 5 for differences and 4 for averages.
        // The switches are cleared after that because the helpers above have just turned one of
        // them on.
        r.job.calculationType = c.difference ? 5 : 4;
        r.settings().CALCULATE_CalcDiff = false;
        r.settings().CALCULATE_CalcAvg = false;
      }
      // The path lies in the folder of the job but belongs to no file of it, so the choice is made
      // and still cannot be used.
      if (c.reference == 9)
        r.job.differenceReference = QDir(r.folder).filePath(QStringLiteral("other.at1.ar"));
      // The list keeps its length and only the values change, so that it still matches the names
      // one to one.
      if (c.selectNone)
        r.job.openedDataSetSelected.fill(false);
      r.design.NSubjects = 2;
      r.design.NCustomWithinCells = 2;
      r.run();
      ASSERT_EQ(r.errors.size(), 1) << r.logLines.join('\n').toStdString();
      EXPECT_TRUE(r.errors[0].contains(QLatin1String(c.reason))) << r.errors[0].toStdString();
      const QStringList lines = red(r.logLines);
      // The log is HTML, so the reason is escaped before the search: the quotes around "calculate
      // averages" stand there as entities, while the error message above has them plain.
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
        return l.contains(QLatin1String(c.reason).toString().toHtmlEscaped());
      })) << r.logLines.join('\n').toStdString();
      EXPECT_FALSE(logHasDone(r.logLines));
      EXPECT_TRUE(r.written().isEmpty()) << r.written().join(' ').toStdString();
      // The two sources announce their reading with different words, so both are looked for.
      const bool read = std::any_of(r.logLines.begin(), r.logLines.end(), [](const QString& l) {
        return l.startsWith(QLatin1String("reading file")) ||
               l.startsWith(QLatin1String("adding loaded dataset"));
      });
      EXPECT_EQ(read, c.readsInput);
    }
  }
}

// An odd file of the pairs is named in red and told with the count of the differences written;
// the pairs are written, and the run does not end as done.
TEST(CalculatorModes, TheOddFileOfThePairsIsNamed) {
  // Three files in the batch make one pair, at1 - at2, and leave at3 over. The pair has to be
  // written before the run ends with its error.
  ModeRun r(Source::Batch, {"s1.at1.ar", "s1.at2.ar", "s1.at3.ar"});
  setDifference(r, "pairwise");
  r.run();
  EXPECT_EQ(r.written(), QStringList{"s1.at1-2.ar"});
  const QString reason = QStringLiteral("s1.at3.ar has no partner (the files in the batch hold an "
                                        "odd number): it is in no difference (1 difference "
                                        "written).");
  ASSERT_EQ(r.errors.size(), 1) << r.logLines.join('\n').toStdString();
  EXPECT_TRUE(r.errors[0].contains(reason)) << r.errors[0].toStdString();
  // The first red line is the one looked at: the odd file is named where the pairs are made, ahead
  // of any other red line.
  const QStringList lines = red(r.logLines);
  ASSERT_FALSE(lines.isEmpty()) << r.logLines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].contains(reason)) << lines[0].toStdString();
  EXPECT_FALSE(logHasDone(r.logLines));
}

// An input a difference leaves out costs that difference only: the average and the value export
// asked for in the same run are written, and the run ends with the left-out input named in one
// message and listed under the log's closing summary, never with "done.".
TEST(CalculatorModes, AnInputLeftOutLeavesTheOtherOperationsDone) {
  const struct Case {
    const char* name;
    const char* mode;
    QStringList names;
    const char* difference; // the one written
    const char* reason;
  } cases[] = {
      {"pairwise, an odd file",
       "pairwise",
       {"s1.at1.ar", "s1.at2.ar", "s2.at1.ar"},
       "s1.at1-2.ar",
       "s2.at1.ar has no partner"},
      {"subtract condition, a file without its partner",
       "condition",
       {"s1.at1.ar", "s1.at2.ar", "s2.at2.ar"},
       "s1.at2-1.ar",
       "s2.at2.ar (condition 2) has no partner s2.at1.ar of condition 1"},
  };
  for (const Case& c : cases) {
    for (const Source source : {Source::Batch, Source::Opened}) {
      SCOPED_TRACE(std::string(c.name) + ", " + sourceName(source));
      ModeRun r(source, c.names);
      setDifference(r, c.mode);
      // Differences, one plain average and the export of the values are all asked for in a single
      // run, so an error in the first must not end it before the other two.
      setAverage(r, "", 0);
      QVornaData::QVornaDef& d = r.settings();
      const QString values = QDir(r.folder).filePath(QStringLiteral("values.txt"));
      d.CALCULATE_DataOutSelectedValuesSaveToText = true;
      d.CALCULATE_DataOutSelectedValuesTextFile = values;
      r.run();
      const QString log = r.logLines.join('\n');
      // The listing is sorted by name, which puts the average before the difference.
      EXPECT_EQ(r.written(), QStringList({"avg-s#.at#.ar", QLatin1String(c.difference)}))
          << log.toStdString();
      // The average covers all three inputs, also the one that had no partner for a difference.
      EXPECT_TRUE(arma::approx_equal(readAverage(r.stats(QStringLiteral("avg-s#.at#.ar"))),
                                     r.mean({0, 1, 2}), "absdiff", 1e-5));
      // Where the two new averages are, said once: not the pointwise ANOVA's "stats".
      EXPECT_TRUE(r.logLines.contains(
          QStringLiteral("2 difference and average files written into the study's folder "
                         "\"STATS\" (the pointwise ANOVA writes its maps into its folder "
                         "\"stats\" instead)")))
          << log.toStdString();
      // The header and one row per sensor and point of each of the three 2 x 2 inputs.
      EXPECT_EQ(readText(values).count(QLatin1Char('\n')), 1 + 3 * 4) << log.toStdString();
      ASSERT_EQ(r.errors.size(), 1) << log.toStdString();
      EXPECT_TRUE(r.errors[0].contains(QLatin1String(c.reason))) << r.errors[0].toStdString();
      const QStringList lines = red(r.logLines);
      ASSERT_FALSE(lines.isEmpty());
      EXPECT_TRUE(lines.last().contains(
          QLatin1String("Ended without writing every output asked for (1 not written):")))
          << log.toStdString();
      // The reason has to stand on the line straight after the summary. If the summary were the
      // last line, value() would give an empty string and the check would fail without reading
      // past the end.
      const qsizetype summary = r.logLines.indexOf(lines.last());
      EXPECT_TRUE(r.logLines.value(summary + 1).contains(QLatin1String(c.reason)))
          << log.toStdString();
      EXPECT_FALSE(logHasDone(r.logLines));
    }
  }
}

// --- processed average files ------------------------------------------------------------------

struct BatchFiles : CalculatorRun {
  // Input k is named "s1_raw.at1", "s2_raw.at1" and so on, so the text "_raw" is there for the
  // renaming tests to find. The matrices kept in inputs are in the order of the batch files.
  explicit BatchFiles(int count) {
    folder = freshFolder("batch");
    job.analysisType = QVorna::VIEWAVERAGE;
    for (int i = 0; i < count; ++i) {
      const QString path = QDir(folder).filePath(QStringLiteral("s%1_raw.at1").arg(i + 1));
      inputs << arma::Mat<double>{{1.0 + i, 2, 3}, {4, 5.0 * i, 6}};
      writeAverage(path, inputs.last());
      job.batchFiles << path;
    }
    // A calibration marks the processed data.
    settings().CALCULATE_CalcCalibration = true;
    // With the slope 2 a processed file holds twice its input, so a test can tell a copy that was
    // not processed, or one processed twice, from the right one.
    settings().CALCULATE_CalibrateSlope = 2.0;
  }
  QString folder;
  QList<arma::Mat<double>> inputs;
};

TEST(CalculatorAverageFiles, OverwriteRenameAndMoveSaveTheProcessedData) {
  // The values double as text in the failure messages: 0 is overwriting, 1 renaming, 2 moving.
  enum Mode { Overwrite, Rename, Move };
  for (const Mode mode : {Overwrite, Rename, Move}) {
    BatchFiles r(3);
    QVornaData::QVornaDef& d = r.settings();
    const QString other = freshFolder("other");
    QStringList outputs;
    // The expected path is worked out apart from the run: the same path, the name with "_raw"
    // exchanged for "_flt", or the same name in the other folder.
    for (const QString& in : r.job.batchFiles) {
      QString out = in;
      if (mode == Rename)
        out.replace(QLatin1String("_raw"), QLatin1String("_flt"));
      if (mode == Move)
        out = other + QLatin1Char('/') + QFileInfo(in).fileName();
      outputs << out;
    }
    // One of the three ways is on in each pass. The texts for renaming and the target folder are
    // filled in for all of them and must have no effect on the other two.
    d.CALCULATE_DataOutSingleFileOperationsOverwriteFiles = mode == Overwrite;
    d.CALCULATE_DataOutSingleFileOperationRenamedCopies = mode == Rename;
    d.CALCULATE_DataOutSingleFileOperationSaveRenamedFind = QStringLiteral("_raw");
    d.CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith = QStringLiteral("_flt");
    d.CALCULATE_DataOutSingleFileOperationSaveToDifferentFolder = mode == Move;
    // The doubled separator is cleaned away.
    d.CALCULATE_DataOutSingleFileOperationSaveToDifferentFolderFolder = other + QLatin1Char('/');
    // The user agreed to the replacement when the run started.
    r.job.replaceInputFiles = mode == Overwrite;
    r.run();
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('\n')).toStdString();
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(r.logLines.contains(QStringLiteral("saving file %1: ").arg(k + 1) + outputs[k]))
          << mode << " " << k;
      EXPECT_TRUE(arma::approx_equal(readAverage(outputs[k]), r.inputs[k] * 2.0, "absdiff", 1e-6));
      // Copies must leave the inputs as they were. They are whole numbers that four bytes hold
      // exactly, so the comparison can ask for equality.
      if (mode != Overwrite) {
        EXPECT_TRUE(
            arma::approx_equal(readAverage(r.job.batchFiles[k]), r.inputs[k], "absdiff", 0.0));
      }
    }
  }
}

// None of the names contains "_cln", so replacing it would give each copy the path of its own
// input and the doubled values would land on the original data. The message therefore has to name
// both the file and the text that was not found.
TEST(CalculatorAverageFiles, ARenamedCopyWithoutTheFindTextLeavesTheInput) {
  BatchFiles r(2);
  QVornaData::QVornaDef& d = r.settings();
  d.CALCULATE_DataOutSingleFileOperationRenamedCopies = true;
  d.CALCULATE_DataOutSingleFileOperationSaveRenamedFind = QStringLiteral("_cln");
  d.CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith = QStringLiteral("_flt");
  r.run();
  ASSERT_EQ(r.errors.size(), 1);
  EXPECT_TRUE(r.errors[0].contains(r.job.batchFiles[0])) << r.errors[0].toStdString();
  EXPECT_TRUE(r.errors[0].contains(QLatin1String("_cln")));
  for (int k = 0; k < 2; ++k)
    EXPECT_TRUE(arma::approx_equal(readAverage(r.job.batchFiles[k]), r.inputs[k], "absdiff", 0.0));
}

// A second run of the same thread on inputs that changed meanwhile writes what it reads now, in
// the average view and in any other but the wavelet view; with no evoked source chosen it reads
// nothing, and the matrices of the first run are not written in their place.
TEST(CalculatorAverageFiles, ASecondRunNeverWritesTheMatricesOfTheFirst) {
  struct Case {
    const char* name;
    int analysis;
    bool source;
  };
  const Case cases[] = {{"average view", QVorna::VIEWAVERAGE, true},
                        {"averaging", QVorna::ERPERF, true},
                        {"raw view", QVorna::VIEWRAW, true},
                        {"no source", QVorna::VIEWAVERAGE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One fixture does both runs, since the point is what its thread still holds from the first
    // when the second starts.
    BatchFiles r(2);
    QVornaData::QVornaDef& d = r.settings();
    d.CALCULATE_DataOutSingleFileOperationRenamedCopies = true;
    d.CALCULATE_DataOutSingleFileOperationSaveRenamedFind = QStringLiteral("_raw");
    d.CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith = QStringLiteral("_flt");
    r.run();
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    QStringList copies;
    for (int k = 0; k < 2; ++k) {
      // A copy of the string is made before the replacement, because replace() changes the string
      // it is called on and would alter the input path in the job.
      copies << QString(r.job.batchFiles[k]).replace(QLatin1String("_raw"), QLatin1String("_flt"));
      // The inputs change after the first run, so old and new matrices can be told apart in the
      // copies. The first value of the first file is 1 at first and 11 now.
      writeAverage(r.job.batchFiles[k], r.inputs[k] + 10.0);
    }
    r.job.analysisType = c.analysis;
    d.CALCULATE_DataInERPERFDatasetsInBatch = c.source;
    r.run();
    for (int k = 0; k < 2; ++k) {
      const arma::Mat<double> copy = readAverage(copies[k]);
      // For that value a run that reads again writes 11 * 2 = 22. Without a source nothing is
      // written, so the copy of the first run stays with 1 * 2 = 2.
      const arma::Mat<double> expected = (r.inputs[k] + (c.source ? 10.0 : 0.0)) * 2.0;
      EXPECT_TRUE(arma::approx_equal(copy, expected, "absdiff", 1e-6)) << k << "\n" << copy;
    }
    if (c.source) {
      EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    } else {
      ASSERT_EQ(r.errors.size(), 1);
      EXPECT_TRUE(r.errors[0].contains(QLatin1String("has no processed data")))
          << r.errors[0].toStdString();
    }
  }
}

// A renamed copy keeps every header field of its input that the calculation does not change:
// trial counts, the header block, the sampling rate, codes, trigger point, data type, degrees of
// freedom and the two 120-value header vectors. Byte for byte, apart from the data values that
// the calibration doubled.
TEST(CalculatorAverageFiles, ARenamedCopyKeepsItsInputsHeaderFields) {
  // The fixture writes a simple file, which is then replaced under the same path by one with
  // telling header values; the job needs no change for that.
  BatchFiles r(1);
  const QString input = r.job.batchFiles[0];
  // The vectors run from 1 up to 60.5 and from 200 down to 81. They hold no zero and differ from
  // each other, so a lost or exchanged vector shows in the bytes.
  arma::Col<double> second(120), third(120);
  for (arma::uword i = 0; i < 120; ++i) {
    second(i) = 0.5 * static_cast<double>(i) + 1;
    third(i) = 200.0 - static_cast<double>(i);
  }
  const arma::Mat<double> data = r.inputs[0];
  const vornaIo::vornaString written = vornaFileTypes::SaveDrimsAvgFile(
      vornaIo::vornaString(input), data, 2, 3, arma::Col<double>{17, 19}, arma::Mat<double>{{3, 4}},
      512.0f, second, third, 4, 5, 33, 0, 2, 40, 0, {});
  ASSERT_TRUE(written.narrow.empty()) << written.narrow;
  QVornaData::QVornaDef& d = r.settings();
  d.CALCULATE_DataOutSingleFileOperationRenamedCopies = true;
  d.CALCULATE_DataOutSingleFileOperationSaveRenamedFind = QStringLiteral("_raw");
  d.CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith = QStringLiteral("_flt");
  r.run();
  ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('\n')).toStdString();
  QString copy = input;
  copy.replace(QLatin1String("_raw"), QLatin1String("_flt"));
  EXPECT_TRUE(arma::approx_equal(readAverage(copy), data * 2.0, "absdiff", 1e-6));

  bool failed = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaDrimsHeader h =
      vornaFileTypes::ReadDrimsHeader(&failed, &message, vornaIo::vornaString(input));
  ASSERT_FALSE(failed);
  QFile in(input), out(copy);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
  const QByteArray before = in.readAll(), after = out.readAll();
  ASSERT_EQ(after.size(), before.size());
  // For 2 channels and 3 points the data take 4 * 2 * 3 = 24 bytes after the offset. This is the
  // one stretch that may differ between the files, and the offset read from the input holds for
  // the copy as well, because everything before it must be equal.
  const qsizetype dataEnd = h.DataOffset + 4 * qsizetype(h.NChan) * h.NPoints;
  EXPECT_EQ(after.left(h.DataOffset), before.left(h.DataOffset)) << "fields before the data";
  EXPECT_EQ(after.mid(dataEnd), before.mid(dataEnd)) << "fields after the data";
  // The two header vectors are the last blocks of a file without extra matrices: their bytes
  // are those of the input, not zeros.
  const qsizetype vectors = 2 * (8 + 4 * 120) + 4; // rows, columns and values; extra count
  EXPECT_EQ(after.right(vectors), before.right(vectors));
}

// No input file is replaced unless the user agreed to it, and no copy lands on one: the job ends
// with its reason before any file is written.
TEST(CalculatorAverageFiles, AReplacementNobodyAgreedToWritesNothing) {
  // The function sets the choices of the case on a new fixture, since each run starts from three
  // untouched files.
  struct Case {
    const char* what;
    std::function<void(BatchFiles&)> set;
    const char* reason;
  };
  const Case cases[] = {
      {"overwrite without consent",
       [](BatchFiles& r) {
         // Overwriting is chosen in the settings, but replaceInputFiles of the job, which stands
         // for the user's consent, is left as it was.
         r.settings().CALCULATE_DataOutSingleFileOperationsOverwriteFiles = true;
       },
       "The 3 opened files were not replaced"},
      {"the inputs' own folder",
       [](BatchFiles& r) {
         r.settings().CALCULATE_DataOutSingleFileOperationSaveToDifferentFolder = true;
         r.settings().CALCULATE_DataOutSingleFileOperationSaveToDifferentFolderFolder = r.folder;
       },
       "would replace the input file"},
      {"a renamed copy onto another input",
       [](BatchFiles& r) {
         // The third file, s3_raw, would be renamed to s1_raw and so replace the first input with
         // the data of another subject.
         r.settings().CALCULATE_DataOutSingleFileOperationRenamedCopies = true;
         r.settings().CALCULATE_DataOutSingleFileOperationSaveRenamedFind =
             QStringLiteral("s3_raw");
         r.settings().CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith =
             QStringLiteral("s1_raw");
       },
       "would replace the input file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BatchFiles r(3);
    c.set(r);
    r.run();
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].contains(QLatin1String(c.reason))) << r.errors[0].toStdString();
    // The whole job is judged before its first file: not even a copy that would do no harm may
    // have been started.
    for (const QString& line : r.logLines)
      EXPECT_FALSE(line.startsWith(QLatin1String("saving file"))) << line.toStdString();
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(arma::approx_equal(readAverage(r.job.batchFiles[k]), r.inputs[k], "absdiff", 0.0))
          << k;
  }
}

// --- factorial-design files -------------------------------------------------------------------

struct DesignRun : CalculatorRun {
  DesignRun(int files, int rows, int cols) {
    // These tests fill the thread by hand and call the writer directly, without run(). The paths
    // in the batch list name no real files and serve only as labels in the output.
    folder = freshFolder("design");
    job.rExportFile = QDir(folder).filePath(QStringLiteral("RExport.txt"));
    job.rExportTableFile = QDir(folder).filePath(QStringLiteral("RExportTable.txt"));
    settings().CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = true;
    design.StatisticsBackend = QStringLiteral("embeddedR");
    for (int m = 0; m < files; ++m) {
      job.batchFiles << QStringLiteral("/data/vp%1.at1").arg(m + 1);
      arma::Mat<double> x(static_cast<arma::uword>(rows), static_cast<arma::uword>(cols));
      // The value tells where it came from: file 1, row 2, column 3 holds 100 + 20 + 3 + 0.5 =
      // 123.5. This stays unique as long as there are at most ten rows and ten columns.
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
          x(static_cast<arma::uword>(r), static_cast<arma::uword>(c)) =
              100.0 * m + 10 * r + c + 0.5;
      thread.fileMatrices->append(x);
    }
    // The job is handed over once it is filled; a test that changes a path later has to make this
    // call again. The design is different: the tests set it after this point and the writer still
    // sees it.
    thread.setCalculation(job);
  }
  QString folder;
};

TEST(CalculatorDesignFiles, FactorColumnsVarySubjectFastest) {
  // File m, counted from 0, belongs to subject m % 2 + 1 and to condition m / 2 + 1. The third
  // file has m = 2 and so gets subject 1, condition 2, the group "1" of that subject and its value
  // 200.5.
  DesignRun r(4, 1, 1);
  r.design.NSubjects = 2;
  r.design.FirstCustomWithinStatus = true;
  r.design.FirstCustomWithinName = QStringLiteral("cond");
  r.design.FirstCustomWithinNCells = 2;
  r.design.FirstBetweenStatus = true;
  r.design.FirstBetweenName = QStringLiteral("group");
  r.design.FirstBetweenGroupVector = {"1", "2"};
  *r.thread.cellValues = {cell(1.0), cell(2.0)};
  r.thread.writeFactorialDesignFiles();
  const QString want = "file\tsubject\tinterval\tsensorgroup\tcond\tgroup\tdv\n"
                       "vp1.at1\t1\t1\t1\t1\t1\t0.5\n"
                       "vp2.at1\t2\t1\t1\t1\t2\t100.5\n"
                       "vp3.at1\t1\t1\t1\t2\t1\t200.5\n"
                       "vp4.at1\t2\t1\t1\t2\t2\t300.5\n";
  EXPECT_EQ(readText(r.job.rExportFile), want);
  // The notice that the files are ready has to be given once for both files together, not once for
  // each.
  EXPECT_EQ(r.count(QStringLiteral("rTextFileWritten")), 1);
}

TEST(CalculatorDesignFiles, PointwiseValuesGoToALittleEndianBinary) {
  DesignRun r(2, 3, 4);
  r.design.NSubjects = 2;
  r.design.AllSensorsAndTimePointsStatus = true;
  r.thread.writeFactorialDesignFiles();
  // The ending ".txt" of the data file is exchanged for ".bin".
  const QString binary = QDir(r.folder).filePath(QStringLiteral("RExport.bin"));
  const std::string bytes = vornaTest::readBytes(binary.toStdString());
  // 2 files of 3 x 4 values make 24 doubles of 8 bytes each.
  ASSERT_EQ(bytes.size(), 192u);
  // Row, then column, then file fastest: numpy.fromfile('<f8') order.
  std::size_t k = 0;
  // Value k stands at (row * 4 + col) * 2 + m: row 1, column 2 of file 1 is number 13, at byte
  // 104, and holds 112.5.
  for (arma::uword row = 0; row < 3; ++row)
    for (arma::uword col = 0; col < 4; ++col)
      for (int m = 0; m < 2; ++m, ++k) {
        // The bytes are put together as little-endian whatever the machine's own order is, and the
        // bits are then copied into the double, so the test reads the file the same way
        // everywhere.
        quint64 bits = qFromLittleEndian<quint64>(bytes.data() + 8 * k);
        double v = 0.0;
        std::memcpy(&v, &bits, 8);
        EXPECT_EQ(v, (*r.thread.fileMatrices)[m](row, col)) << k;
      }
  EXPECT_TRUE(readText(r.job.rExportFile).endsWith(QStringLiteral("vp2.at1\t2\t1\t1\t100.5\n")));
  // A data path without ".txt" gets its own binary, beside the text file.
  r.job.rExportFile = QDir(r.folder).filePath(QStringLiteral("export"));
  // The thread works on the job it was given, so the new path has to be handed over before the
  // second call.
  r.thread.setCalculation(r.job);
  r.thread.writeFactorialDesignFiles();
  EXPECT_TRUE(readText(r.job.rExportFile).startsWith(QStringLiteral("file\t")));
  EXPECT_EQ(vornaTest::readBytes((r.job.rExportFile + ".bin").toStdString()).size(), 192u);
}

TEST(CalculatorDesignFiles, TheTableHasOneRowPerSubjectAndNoFinalLineEnd) {
  // Subjects are rows and cells are columns. With no factor named the single cell has an empty
  // label, which leaves the heading as "subject" and a tab. A line end after the last row would
  // show in the exact comparison.
  DesignRun r(3, 1, 1);
  r.design.NSubjects = 3;
  *r.thread.cellValues = {cell(1.5), cell(-2.0), cell(0.1)};
  r.thread.writeFactorialDesignFiles();
  EXPECT_EQ(readText(r.job.rExportTableFile), QStringLiteral("subject\t\n1\t1.5\n2\t-2\n3\t0.1"));
  // The same values are kept in the thread as a matrix of 3 x 1, so that they can be passed on
  // without reading the file again.
  EXPECT_TRUE(arma::approx_equal(
      r.thread.cellTable, arma::Mat<double>(arma::Col<double>{1.5, -2.0, 0.1}), "absdiff", 0.0));

  // Two within factors of 2 x 2 cells and a between factor.
  DesignRun w(8, 1, 1);
  // The cell number is 2 * a + b, by the strides 2 and 1, and the subject varies fastest, so value
  // k belongs to cell k / 2 and subject k % 2. Cell a2_b1 is number 2 and takes the values 4 and
  // 5. Both fixtures use one folder, and the files of the first were read before this one emptied
  // it.
  w.design.NSubjects = 2;
  w.design.NNetWithinFactors = 2;
  w.design.WithinFactorNCells = {2, 2};
  w.design.WithinFactorStrides = {2, 1};
  w.design.WithinFactorCellLabels = {{"a1", "a2"}, {"b1", "b2"}};
  w.design.NNetBetweenFactors = 1;
  w.design.BetweenFactorNames = {"grp"};
  w.design.BetweenFactorGroupIndices = {{1, 2}};
  for (int k = 0; k < 8; ++k)
    w.thread.cellValues->append(cell(k * 1.0));
  w.thread.writeFactorialDesignFiles();
  EXPECT_EQ(readText(w.job.rExportTableFile),
            QStringLiteral(
                "subject\tgrp\ta1_b1\ta1_b2\ta2_b1\ta2_b2\n1\t1\t0\t2\t4\t6\n2\t2\t1\t3\t5\t7"));
}

// The last field of each line after the first: the values a data file holds, in file order.
std::vector<std::string> lastFields(const QString& text) {
  // The heading is skipped by starting at 1, and empty lines are dropped, so files with and
  // without a final line end give the same fields.
  std::vector<std::string> fields;
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (qsizetype k = 1; k < lines.size(); ++k)
    fields.push_back(lines[k].section(QLatin1Char('\t'), -1).toStdString());
  return fields;
}

// Every value a data file of the R export holds reads back as the very double it was: no digits
// beyond the 17 a double holds (40 printed its binary rounding error, 20 in the pointwise file),
// none fewer, signed zero, the smallest and largest doubles included.
TEST(CalculatorDesignFiles, EveryDataFileGivesItsDoublesBackBitForBit) {
  const std::vector<double> values = {5.115893785770122548228755476884543895721,
                                      0.1,
                                      1.0 / 3.0,
                                      -2.0 / 7.0,
                                      std::nextafter(1.0, 2.0),
                                      123456789.12345679,
                                      -1e-300,
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::max(),
                                      -0.0,
                                      100.0,
                                      6.02214076e23};
  // The values are checked in two ways, that the text reads back to the same bits and that it is
  // no longer than needed. The lengths are compared first, because the loop uses one index for
  // both lists.
  const auto expectExact = [](const std::vector<std::string>& texts,
                              const std::vector<double>& want, const char* file) {
    SCOPED_TRACE(file);
    ASSERT_EQ(texts.size(), want.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const std::string& t = texts[k];
      double back = 0.0;
      // from_chars does not depend on the locale, and the end of the number must be the end of the
      // field, so a stray character after it fails.
      const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), back);
      ASSERT_TRUE(ec == std::errc() && end == t.data() + t.size()) << t;
      // The bits are compared because == holds between 0.0 and -0.0 and would hide a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(want[k]))
          << t << " for " << want[k];
      // Significant digits: those of the mantissa from its first that is not 0.
      std::string digits;
      // Zeros ahead of the first other digit do not count, and the exponent is cut off: "0.1" has
      // one digit, "1.7976931348623157e308" has 17. Without an 'e' the whole text is looked at.
      for (const char c : t.substr(0, t.find('e')))
        if (c >= '0' && c <= '9' && (c != '0' || !digits.empty()))
          digits += c;
      EXPECT_LE(digits.size(), 17u) << t;
    }
  };
  // The index runs on from file to file and starts over after the twelfth value. With 2 x 3
  // elements the first file takes values 0 to 5 and the second 6 to 11; with 1 x 1 file m simply
  // takes value m, which the last check relies on.
  const auto fill = [&](DesignRun& r, arma::uword rows, arma::uword cols) {
    std::size_t k = 0;
    for (arma::Mat<double>& m : *r.thread.fileMatrices)
      for (arma::uword row = 0; row < rows; ++row)
        for (arma::uword col = 0; col < cols; ++col)
          m(row, col) = values[k++ % values.size()];
  };

  // The long table, one line per file, sensor group and interval (row after row of a file),
  // and the subject-by-cell table: twelve subjects over one cell.
  const int subjects = static_cast<int>(values.size());
  DesignRun longTable(subjects, 2, 3);
  longTable.design.NSubjects = subjects;
  fill(longTable, 2, 3);
  for (const double v : values) {
    arma::Mat<double> c(1, 1); // a fill by value would make -0 a zero of its own sign
    c(0, 0) = v;
    longTable.thread.cellValues->append(c);
  }
  longTable.thread.writeFactorialDesignFiles();
  // The expected list follows the order of the lines in the data file: file by file, and within a
  // file row after row.
  std::vector<double> dv;
  for (const arma::Mat<double>& m : *longTable.thread.fileMatrices)
    for (arma::uword row = 0; row < 2; ++row)
      for (arma::uword col = 0; col < 3; ++col)
        dv.push_back(m(row, col));
  expectExact(lastFields(readText(longTable.job.rExportFile)), dv, "data file");
  expectExact(lastFields(readText(longTable.job.rExportTableFile)), values, "table file");

  // The pointwise design's text file holds each file's first value.
  DesignRun pointwise(subjects, 1, 1);
  // This fixture has emptied the folder the long table was written to, which is possible because
  // both of its files have been checked by now.
  pointwise.design.NSubjects = subjects;
  pointwise.design.AllSensorsAndTimePointsStatus = true;
  fill(pointwise, 1, 1);
  pointwise.thread.writeFactorialDesignFiles();
  expectExact(lastFields(readText(pointwise.job.rExportFile)), values, "pointwise data file");
}

TEST(CalculatorDesignFiles, DesignsThatDivideByZeroAreRefusedBeforeWriting) {
  // In the third case neither count is 0, but 2 subjects with 5 levels ask for 10 files and 4 are
  // given, so the design must be refused for the number of files.
  struct Case {
    int subjects, cells, files;
    const char* named; // a number the message names
  } cases[] = {{0, 2, 4, "0 subjects"}, {2, 0, 4, "0 levels"}, {2, 5, 4, "4 files"}};
  for (const Case& c : cases) {
    DesignRun r(c.files, 1, 1);
    r.design.NSubjects = c.subjects;
    r.design.FirstCustomWithinStatus = true;
    r.design.FirstCustomWithinName = QStringLiteral("cond");
    r.design.FirstCustomWithinNCells = c.cells;
    // The writer is called directly, so its exception arrives here instead of being turned into an
    // error message by run(). Reaching the statement after the call means that the design was
    // accepted, which is a failure.
    try {
      r.thread.writeFactorialDesignFiles();
      ADD_FAILURE() << c.named;
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.named))) << e.what();
    }
    // The folder was emptied by the fixture, so a file found here could come from this call alone.
    EXPECT_FALSE(QFile::exists(r.job.rExportFile));
  }
}

// R's read.delim reads both tables as the statistics run expects them (the committed output
// is what Debian's R printed; the check runs again where R is installed).
TEST(CalculatorDesignFiles, RReadsBothTables) {
  // Each file has one sensor group and two intervals, so the long table holds 8 rows for R to
  // read, and the subject table has a row for each of the two subjects.
  DesignRun r(4, 1, 2);
  r.design.NSubjects = 2;
  r.design.FirstCustomWithinStatus = true;
  r.design.FirstCustomWithinName = QStringLiteral("cond");
  r.design.FirstCustomWithinNCells = 2;
  *r.thread.cellValues = {cell(1.25), cell(2.5)};
  r.thread.writeFactorialDesignFiles();
  // An empty result means that the program is not on the search path; the test is then skipped
  // rather than failed.
  const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
  if (rscript.isEmpty())
    GTEST_SKIP() << "Rscript is not installed";
  QProcess process;
  process.start(rscript, {vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/read_design_files.R"),
                          r.job.rExportFile, r.job.rExportTableFile});
  // R gets up to 60 seconds; if it does not start or does not finish in that time, the test stops
  // before it compares any output.
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
            readText(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/read_design_files.out")));
}

} // namespace calculatorstepsfilestest

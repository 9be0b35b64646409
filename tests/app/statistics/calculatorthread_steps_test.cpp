// The calculator's in-place steps on evoked data: baseline (averaged and wavelet data),
// calibration, the zero-phase filters against scipy and the derivatives.
#include "calculatorrun.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/iir/butterworth.h"
#include "dsp/iir/zpkdesign.h"
#include "shell/conversions.h"
#include "shell/names.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <cmath>
#include <map>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculatorstepstest {

using vornaTest::CalculatorRun;

// Expected matrices hold NaN as an ordinary entry. NaN is unequal even to itself, so matrices with
// it are compared through sameMatrix and not with ==.
const double nan = std::numeric_limits<double>::quiet_NaN();

// A run whose thread has its job, with the given matrices as the file job's data.
struct StepRun : CalculatorRun {
  // The job is handed over before the matrices are filled in, so a test can call one step of the
  // thread directly, without a whole run().
  explicit StepRun(const QList<arma::Mat<double>>& matrices = {}) {
    thread.setCalculation(job);
    *thread.fileMatrices = matrices;
  }
  // For tests that change the job after construction, such as its analysis type or batch files.
  // They call it before they put wavelet matrices and headers into the thread.
  void reload() { thread.setCalculation(job); }
  const arma::Mat<double>& matrix(qsizetype i) const { return (*thread.fileMatrices)[i]; }
};

// Compares shape first: k runs over got's elements, so a smaller want would otherwise be read past
// its end. Two empty matrices of the same shape count as equal.
bool sameMatrix(const arma::Mat<double>& got, const arma::Mat<double>& want) {
  if (got.n_rows != want.n_rows || got.n_cols != want.n_cols)
    return false;
  for (arma::uword k = 0; k < got.n_elem; ++k)
    if (!vornaTest::sameValue(got(k), want(k)))
      return false;
  return true;
}

// --- baseline -------------------------------------------------------------------------------

TEST(CalculatorBaseline, EachDataSetLosesTheMeanOfItsWindow) {
  // Window points count from 1 and Armadillo columns from 0, so point 2 is col(1). With s = e = 2
  // the first row 1 2 3 4 loses 2 and becomes -1 0 1 2, and the second loses 20.
  const arma::Mat<double> a = {{1, 2, 3, 4}, {10, 20, 30, 40}};
  const arma::Mat<double> b = {{4, 4, 8, 0, 2, 6}, {1, 1, 1, 1, 1, 1}, {0, 3, 6, 0, 0, 0}};
  // For the window 1 to 4, the first row of b has the mean (4 + 4 + 8 + 0) / 4 = 4 and becomes 0 0
  // 4 -4 -2 2. Points 5 and 6 are corrected too, though they do not enter the mean.
  struct Case {
    int s, e;
    arma::Mat<double> a, b;
  } cases[] = {
      // s = e: that point becomes 0.
      {2, 2, a.each_col() - a.col(1), b.each_col() - b.col(1)},
      // s = 1, e = C of the first: the first data set ends with row mean 0; the second, with more
      // points and more rows, is corrected over the same window and in every row.
      {1, 4, a.each_col() - arma::mean(a, 1), b.each_col() - arma::mean(b.cols(0, 3), 1)},
  };
  for (const Case& c : cases) {
    // The step overwrites the matrices, so each window starts from a fresh run with the untouched
    // a and b.
    StepRun r({a, b});
    r.settings().CALCULATE_BaselineStartPoint = c.s;
    r.settings().CALCULATE_BaselineEndPoint = c.e;
    r.thread.baselineCorrectDataSets();
    EXPECT_TRUE(sameMatrix(r.matrix(0), c.a)) << c.s << " " << c.e;
    EXPECT_TRUE(sameMatrix(r.matrix(1), c.b)) << c.s << " " << c.e;
    // The whole list is compared: the step logs one line however many data sets it corrects, while
    // progress is reported once for each data set.
    EXPECT_EQ(
        r.logLines,
        QStringList{
            QStringLiteral("calculating baseline (point #%1 to point #%2) ...").arg(c.s).arg(c.e)});
    EXPECT_EQ(r.count(QStringLiteral("progress")), 2);
  }
}

TEST(CalculatorBaseline, NaNInTheWindowSpoilsOnlyItsRow) {
  StepRun r(QList<arma::Mat<double>>{arma::Mat<double>{{1, nan, 3, 9}, {nan, 2, 4, 5}}});
  r.settings().CALCULATE_BaselineStartPoint = 2;
  r.settings().CALCULATE_BaselineEndPoint = 3;
  r.thread.baselineCorrectDataSets();
  // In row 1 the window holds NaN and 3, so its mean is NaN and every point turns into NaN. In row
  // 2 the NaN lies before the window: the mean of 2 and 4 is 3, and only the point that was NaN
  // already stays so.
  EXPECT_TRUE(sameMatrix(r.matrix(0), arma::Mat<double>{{nan, nan, nan, nan}, {nan, -1, 1, 2}}));
}

TEST(CalculatorBaseline, AWindowOutsideAnyDataSetChangesNothing) {
  const arma::Mat<double> a(2, 5, arma::fill::value(3.0));
  const arma::Mat<double> b(2, 3, arma::fill::value(7.0));
  // Three ways to miss: 0 lies below the first point, 4 to 2 runs backwards though both points
  // exist, and 2 to 4 fits the 5 points of the first data set but not the 3 of the second. The
  // message names the first data set that refuses the window.
  struct Case {
    int s, e;
    const char* names; // the data set and its points in the message
  } cases[] = {{0, 0, "data set 1 with 5 points"},
               {4, 2, "data set 1 with 5 points"},
               {2, 4, "data set 2 with 3 points"}};
  for (const Case& c : cases) {
    // This goes through run() with the data in the document's data sets, because the test is about
    // the error the user gets, which run() collects in errors instead of throwing it to the
    // caller.
    CalculatorRun r;
    r.settings().CALCULATE_DataInERPERFOpenedDataSets = true;
    r.settings().CALCULATE_CalcBaseline = true;
    r.settings().CALCULATE_BaselineStartPoint = c.s;
    r.settings().CALCULATE_BaselineEndPoint = c.e;
    for (const arma::Mat<double>* m : {&a, &b}) {
      auto* set = new vornaData::vornaDataSet();
      set->avgMat = *m;
      r.doc.dataSets.append(set);
    }
    r.run();
    ASSERT_EQ(r.errors.size(), 1) << c.s << " " << c.e;
    EXPECT_TRUE(r.errors[0].contains(QLatin1String(c.names))) << r.errors[0].toStdString();
    // It names the controls that decide, on the page where they are: the calculate dialog's
    // baseline page, not the navigator (whose window switches the view's baseline only).
    EXPECT_TRUE(r.errors[0].contains(
        QLatin1String("Set \"start [pts]\" and \"end [pts]\" on the calculate dialog's "
                      "\"baseline\" page, or untick its \"calculate baseline\" box.")))
        << r.errors[0].toStdString();
    EXPECT_FALSE(r.errors[0].contains(QLatin1String("navigator"))) << r.errors[0].toStdString();
    // For the window 2 to 4 the first data set would have been valid, yet it must stay as it was.
    // So the window has to be checked against every data set before the first one is corrected.
    EXPECT_TRUE(sameMatrix((*r.thread.fileMatrices)[0], a));
    EXPECT_TRUE(sameMatrix((*r.thread.fileMatrices)[1], b));
  }
}

TEST(CalculatorBaseline, WaveletBinsAreScaledByTheirFilesOwnFrequencies) {
  StepRun r;
  r.job.analysisType = QVorna::VIEWWAVELET;
  r.job.batchFiles = {QStringLiteral("/data/a.awa"), QStringLiteral("/data/b.awa")};
  // The changed analysis type and batch files are handed to the thread here, before its wavelet
  // matrices and headers are set below.
  r.reload();
  r.settings().CALCULATE_BaselineStartPoint = 2;
  r.settings().CALCULATE_BaselineEndPoint = 3;
  r.settings().CALCULATE_CalcOneByFScaling = true;
  // One matrix per frequency bin, with rows and points as in averaged data. Both files get the
  // same bins, so a difference between their results can come only from their headers.
  const std::vector<arma::Mat<float>> bins = {arma::Mat<float>{{1, 2, 3, 4}, {0.5f, -1, 2, 8}},
                                              arma::Mat<float>{{3, 1, 4, 1}, {5, 9, 2, 6}}};
  vornaFileTypes::vornaWaveletHeader first;
  // Bin k lies at StartF0 + k * DeltaF0, here 2 and 3.5. Dividing by 1/F multiplies by F: in bin 0
  // the row 1 2 3 4 becomes 2 4 6 8, its window mean is 5, and -3 -1 1 3 remains. Scaling must
  // come before the mean is taken and subtracted.
  first.StartF0 = 2.0f;
  first.DeltaF0 = 1.5f;
  vornaFileTypes::vornaWaveletHeader second = first;
  second.StartF0 = 1.0f; // the second file's axis differs: bin 0 is left as it is
  second.DeltaF0 = 0.0f;
  *r.thread.waveletMatrices = {bins, bins};
  r.thread.waveletHeaders = {first, second};
  r.thread.baselineCorrectDataSets();
  // numpy float32: x / float32(1 / F), the window summed in float32, its mean rounded to float.
  const std::vector<arma::Mat<float>> want = {
      arma::Mat<float>{{-3, -1, 1, 3}, {0, -3, 3, 15}},
      arma::Mat<float>{{1.7500009536743164f, -5.249999046325684f, 5.25f, -5.249999046325684f},
                       {-1.7499980926513672f, 12.25f, -12.249998092651367f, 1.7500019073486328f}}};
  // The tolerance is 0, so the rounding has to agree as well. In bin 1 the factor 1 / 3.5 has no
  // exact float, which is why values such as 1.7500009536743164 stand where exact arithmetic gives
  // 1.75.
  for (std::size_t k = 0; k < 2; ++k)
    EXPECT_TRUE(arma::approx_equal((*r.thread.waveletMatrices)[0][k], want[k], "absdiff", 0.0f))
        << k;
  // With F = 1 only the baseline acts: the row 1 2 3 4 loses its window mean 2.5. Had the first
  // file's header been used for both files, this would come out as -3 -1 1 3.
  const arma::Mat<float> plain = {{-1.5f, -0.5f, 0.5f, 1.5f}, {0, -1.5f, 1.5f, 7.5f}};
  EXPECT_TRUE(arma::approx_equal((*r.thread.waveletMatrices)[1][0], plain, "absdiff", 0.0f));
  EXPECT_EQ(r.logLines,
            QStringList({QStringLiteral("calculating baseline (point #2 to point #3) and scaling "
                                        "by 1/F ..."),
                         QStringLiteral("calculating baseline of file 1: /data/a.awa"),
                         QStringLiteral("calculating baseline of file 2: /data/b.awa")}));
  EXPECT_EQ(r.count(QStringLiteral("progress")), 2);
}

TEST(CalculatorBaseline, WaveletDataShortOfTheBatchIsAnError) {
  StepRun r;
  r.job.analysisType = QVorna::VIEWWAVELET;
  // The job lists two files while the thread gets wavelet data for only one. The step must throw
  // instead of correcting the one it has.
  r.job.batchFiles = {QStringLiteral("a.awa"), QStringLiteral("b.awa")};
  r.reload();
  r.settings().CALCULATE_BaselineStartPoint = 1;
  r.settings().CALCULATE_BaselineEndPoint = 2;
  const std::vector<arma::Mat<float>> bins = {arma::Mat<float>(1, 3, arma::fill::ones)};
  *r.thread.waveletMatrices = {bins};
  r.thread.waveletHeaders = {vornaFileTypes::vornaWaveletHeader()};
  EXPECT_THROW(r.thread.baselineCorrectDataSets(), std::runtime_error);
  // The window 1 to 2 is valid for this file, so unchanged ones show that the count is checked
  // before any correction. A baseline would have turned them into zeros.
  EXPECT_TRUE(arma::approx_equal((*r.thread.waveletMatrices)[0][0], bins[0], "absdiff", 0.0f));
  // Data without their headers (no frequency axis) are refused the same way.
  *r.thread.waveletMatrices = {bins, bins};
  r.thread.waveletHeaders.clear();
  EXPECT_THROW(r.thread.baselineCorrectDataSets(), std::runtime_error);
  // Neither refused call may report progress, since no file was finished.
  EXPECT_EQ(r.count(QStringLiteral("progress")), 0);
}

// --- calibration ------------------------------------------------------------------------------

TEST(CalculatorCalibration, ALineRescalesEveryValueAndIsLogged) {
  // The log line prints the numbers with six significant digits, so 1234567 reads 1.23457e+06, but
  // the data are multiplied by the full value. A negative intercept keeps its sign after the plus.
  struct Case {
    double slope, intercept;
    const char* line;
  } cases[] = {{0.5, -2.5, "calibrating data: y=0.5*x + -2.5 ..."},
               {0.0, 3.0, "calibrating data: y=0*x + 3 ..."},
               {1234567.0, 0.0, "calibrating data: y=1.23457e+06*x + 0 ..."}};
  const arma::Mat<double> a = {{1, -2, 4}, {0.25, 8, -6}};
  // A column becomes a matrix of three rows and one point, so the step is also tried on a data set
  // of another shape. With slope 0.5 and intercept -2.5 its values 10, -3 and 5 become 2.5, -4 and
  // 0.
  const arma::Mat<double> b = arma::Col<double>{10, -3, 5};
  for (const Case& c : cases) {
    StepRun r({a, b});
    r.settings().CALCULATE_CalibrateSlope = c.slope;
    r.settings().CALCULATE_CalibrateIntercept = c.intercept;
    r.thread.calibrateDataSets();
    EXPECT_EQ(r.logLines, QStringList{QString::fromLatin1(c.line)});
    EXPECT_TRUE(sameMatrix(r.matrix(0), a * c.slope + c.intercept)) << c.line;
    EXPECT_TRUE(sameMatrix(r.matrix(1), b * c.slope + c.intercept)) << c.line;
    EXPECT_EQ(r.count(QStringLiteral("progress")), 2);
  }
}

// --- filters ----------------------------------------------------------------------------------

// The inputs of the scipy reference, rebuilt by the same integer recurrence.
arma::Mat<double> referenceInput(int index) {
  // The loops run down the rows within each column, and the state carries on from one element to
  // the next. Swapping the loops would put the same numbers in other places, and the stored
  // reference rows would no longer match.
  arma::Mat<double> m(64, 1000);
  long long state = 12345 + 1000LL * index;
  for (arma::uword c = 0; c < m.n_cols; ++c)
    for (arma::uword r = 0; r < m.n_rows; ++r) {
      // The state stays below 2^31, so the product is below about 2.4e18 and fits a signed 64-bit
      // integer. It is never negative, so the remainder below is not negative either.
      state = (state * 1103515245LL + 12345LL) % 2147483648LL;
      // Gives steps of 0.001 from -10 to 10 on a ramp that rises by 0.01 per point. For index 0
      // the first state is 1406932606, its remainder by 20001 is 2263, and the first value is
      // (2263 - 10000) / 1000 = -7.737.
      m(r, c) = static_cast<double>(state % 20001 - 10000) / 1000.0 + 0.01 * static_cast<double>(c);
    }
  return m;
}

// Both maps are filled from one text file, whose two kinds of line are told apart by their number
// of words.
struct FilterReference {
  std::map<QString, QString> coefficients;   // name -> blank-separated text
  std::map<QString, arma::Row<double>> rows; // "low 1 63" -> the filtered row
};

FilterReference filterReference() {
  FilterReference ref;
  QFile file(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/steps_reference.txt"));
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
  // void. If the file does not open, the maps stay empty and the caller's check for four
  // coefficient texts stops the test.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  while (!file.atEnd()) {
    const QStringList words = QString::fromLatin1(file.readLine()).split(QLatin1Char(' '));
    if (words.size() < 2)
      continue;
    // A coefficient line has a name and a few numbers, while a filtered row has over a thousand
    // words. The limit of 100 separates them, so a reference with much shorter rows would be taken
    // for coefficients.
    if (words.size() < 100) {
      // The name is dropped and the rest kept as text, in the form the settings store. trimmed()
      // removes the newline that readLine() leaves at the end.
      ref.coefficients[words[0]] = words.mid(1).join(QLatin1Char(' ')).trimmed();
      continue;
    }
    // The first three words, such as "low 1 63", form the key: filter tag, data set and row. The
    // samples start at the fourth word, hence the 3 taken off here and added to the index below.
    arma::Row<double> row(static_cast<arma::uword>(words.size() - 3));
    for (arma::uword k = 0; k < row.n_elem; ++k)
      row(k) = words[static_cast<qsizetype>(k) + 3].toDouble();
    ref.rows[words.mid(0, 3).join(QLatin1Char(' '))] = row;
  }
  return ref;
}

TEST(CalculatorFilters, LowThenHighPassMatchScipyFiltfilt) {
  const FilterReference ref = filterReference();
  // The four are lowb, lowa, highb and higha. A fatal check, since at() below would throw on a
  // missing name.
  ASSERT_EQ(ref.coefficients.size(), 4u);
  // The first turn runs the low-pass alone, the second both filters. The high-pass coefficients
  // are set each time, so only its status flag decides whether it acts.
  for (const bool high : {false, true}) {
    CalculatorRun r;
    QVornaData::QVornaDef& d = r.settings();
    d.CALCULATE_DataInERPERFOpenedDataSets = true;
    d.CALCULATE_FilterLowPassStatus = true;
    d.CALCULATE_FilterLowPassNum = ref.coefficients.at(QStringLiteral("lowb"));
    d.CALCULATE_FilterLowPassDen = ref.coefficients.at(QStringLiteral("lowa"));
    d.CALCULATE_FilterLowPassTypeStr = QStringLiteral("Butterworth low pass");
    d.CALCULATE_FilterHighPassStatus = high;
    d.CALCULATE_FilterHighPassNum = ref.coefficients.at(QStringLiteral("highb"));
    d.CALCULATE_FilterHighPassDen = ref.coefficients.at(QStringLiteral("higha"));
    d.CALCULATE_FilterHighPassTypeStr = QStringLiteral("Butterworth high pass");
    for (int k = 0; k < 3; ++k) {
      auto* set = new vornaData::vornaDataSet();
      set->avgMat = referenceInput(k);
      r.doc.dataSets.append(set);
    }
    r.run();
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('\n')).toStdString();
    const QString tag = high ? QStringLiteral("lowhigh") : QStringLiteral("low");
    for (int k = 0; k < 3; ++k) {
      const arma::Mat<double>& got = (*r.thread.fileMatrices)[k];
      ASSERT_EQ(got.n_rows, 64u);
      ASSERT_EQ(got.n_cols, 1000u);
      // Only the first and the last row are compared.
      for (int row : {0, 63}) {
        const arma::Row<double>& want = ref.rows.at(tag + QStringLiteral(" %1 %2").arg(k).arg(row));
        EXPECT_LE(arma::abs(got.row(static_cast<arma::uword>(row)) - want).max(), 1e-10)
            << tag.toStdString() << " " << k << " " << row;
      }
    }
    // indexOf() gives -1 for a missing line, so one comparison tells whether a filter ran. With
    // both on, the positions also prove that the low-pass comes first.
    const qsizetype low =
        r.logLines.indexOf(QStringLiteral("filtering ( Butterworth low pass ) ..."));
    const qsizetype highLine =
        r.logLines.indexOf(QStringLiteral("filtering ( Butterworth high pass ) ..."));
    EXPECT_GE(low, 0);
    EXPECT_EQ(highLine >= 0, high);
    if (high) {
      EXPECT_GT(highLine, low);
    }
  }
}

TEST(CalculatorFilters, CoefficientTextsReadAsTheStoredWordsSay) {
  const arma::Mat<double> a = {{1, 5, -2, 7, 3, 0}, {4, 4, 9, -1, 2, 2}};
  // The texts hold two blanks in a row, an exponent form and a negative zero, and all must read as
  // plain numbers. The second filter halves each value going forward and again going backward, so
  // 1 becomes 0.25.
  struct Case {
    const char* num;
    const char* den;
    arma::Mat<double> want;
  } cases[] = {
      // b = a = [1, 0]: rows pass through.
      {"1 0", "1.0e+00  0", a},
      // [0.5, 0]: each pass halves the rows.
      {"0.5 -0", "1 0", a * 0.25},
  };
  for (const Case& c : cases) {
    // The second data set has 6 points but no rows. It must pass through without an error and
    // still count as progress.
    StepRun r({a, arma::Mat<double>(0, 6)});
    r.settings().CALCULATE_FilterPassBandNum = QString::fromLatin1(c.num);
    r.settings().CALCULATE_FilterPassBandDen = QString::fromLatin1(c.den);
    r.settings().CALCULATE_FilterPassBandTypeStr = QStringLiteral("pass");
    r.thread.passBandFilterDataSets();
    EXPECT_LE(arma::abs(r.matrix(0) - c.want).max(), 1e-12) << c.num;
    EXPECT_EQ(r.matrix(1).n_rows, 0u);
    EXPECT_EQ(r.count(QStringLiteral("progress")), 2);
  }
}

// A filter that cannot be applied ends the run with its reason before any data set changes:
// one never designed is designed from its settings at its data sets' rate, which must be known
// and must take them.
TEST(CalculatorFilters, UnusableFiltersEndTheRunWithTheirReason) {
  const arma::Mat<double> good(2, 20, arma::fill::value(1.0));
  const char* const noRate = "The band-stop filter has no design, and no sampling rate is known "
                             "to design it from its settings.";
  // An empty text counts as no design just like INVALID, even when the other text holds numbers.
  // With a known rate the step goes on to design the filter, so there the order 0 is what ends it.
  struct Case {
    const char* num;
    const char* den;
    double rate; // of both data sets; 0: not known
    int order;   // the stored order its settings design with
    const char* error;
    bool filtering; // the "filtering ( ... )" line comes first
  } cases[] = {
      {"INVALID", "INVALID", 0.0, 2, noRate, false},
      {"", "1 0.5", 0.0, 2, noRate, false},
      {"INVALID", "INVALID", 500.0, 0,
       "The band-stop filter has no design and cannot be designed from its settings at 500 Hz: "
       "its order 0 is outside 1 ... 80.",
       false},
      // A word that is no number (a decimal comma included) is no 0: the run ends naming it.
      {"0.5 x", "1 0", 0.0, 2,
       "the stored band-stop numerator of CALCULATE holds \"x\", not a number: design the filter "
       "again",
       false},
      {"1", "0,5 1", 0.0, 2,
       "the stored band-stop denominator of CALCULATE holds \"0,5\", not a number: design the "
       "filter again",
       false},
      // n = 3: a row of 3 (n - 1) = 6 points is too short for the reflection.
      {"1 0 0", "1 0 0", 0.0, 2,
       "Input data too short in FBFilterM: the signal needs more than 3 x (filter order) "
       "samples!",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Six points are exactly the limit for three coefficients and therefore one too few, whereas
    // the 20 points of the first data set are enough. It is the second data set that makes the
    // last case fail.
    const arma::Mat<double> shortRows(2, 6, arma::fill::value(2.0));
    StepRun r({good, shortRows});
    // One rate per data set, in the same order as the matrices.
    r.thread.fileRates = {c.rate, c.rate};
    r.settings().CALCULATE_FilterStopBandNum = QString::fromLatin1(c.num);
    r.settings().CALCULATE_FilterStopBandDen = QString::fromLatin1(c.den);
    r.settings().CALCULATE_FilterStopBandTypeStr = QStringLiteral("notch");
    r.settings().CALCULATE_FilterStopBandOrder = c.order;
    // The exception is caught by hand because its exact text is checked, not just that one is
    // thrown.
    try {
      r.thread.stopBandFilterDataSets();
      ADD_FAILURE() << "no error for " << c.num;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    // value(0) gives an empty string when nothing was logged, so the same comparison covers the
    // cases that fail before the filtering line.
    EXPECT_EQ(r.logLines.value(0),
              c.filtering ? QStringLiteral("filtering ( notch ) ...") : QString());
    // In the too-short case the first data set could have been filtered, so this requires the
    // lengths of all data sets to be checked before any is overwritten.
    EXPECT_TRUE(sameMatrix(r.matrix(0), good));
    EXPECT_TRUE(sameMatrix(r.matrix(1), shortRows));
  }
}

TEST(CalculatorFilters, HighOrderDesignsRunThroughTheirOwnSections) {
  // The designs whose b / a no longer hold them: a 24th-order low-pass and a 9th-order
  // high-pass at 512 Hz, stored with their order and cut-offs as the filter pages store them.
  const double rate = 512.0;
  // 20 seconds, which is 10240 points. Row r below is an offset of 40 r, a 10 Hz sine of amplitude
  // 10 and a sine of 80 + r Hz of amplitude 5, so a mix-up of rows would show.
  const arma::vec t = arma::regspace(0.0, 20.0 * rate - 1.0) / rate;
  arma::mat rows(3, t.n_elem);
  for (arma::uword r = 0; r < rows.n_rows; ++r)
    rows.row(r) = (40.0 * r + 10.0 * arma::sin(2 * M_PI * 10.0 * t) +
                   5.0 * arma::sin(2 * M_PI * (80.0 + r) * t))
                      .t();
  struct Case {
    bool low;
    double fPass, fStop;
    int order;
  } cases[] = {{true, 40.0, 50.0, 24}, {false, 1.0, 0.5, 9}};
  for (const Case& c : cases) {
    arma::vec wn;
    // Frequencies are given as fractions of half the rate: 40 Hz is 40 / 256 = 0.15625 and 1 Hz is
    // 0.00390625.
    const int order = vornaMath::ButterOrder(&wn, arma::vec{c.fPass / (rate / 2)},
                                             arma::vec{c.fStop / (rate / 2)}, 1.5, 45.0);
    // The test means something only at these high orders, so it stops if the design arrives at
    // another one.
    ASSERT_EQ(order, c.order);
    const int type = c.low ? 1 : 3;
    arma::vec a;
    const arma::vec b = vornaMath::Butterworth(&a, order, wn, type);
    arma::cx_vec p;
    double k = 0.0;
    // The expected filter is built from zeros, poles and gain and never multiplied out into b and
    // a, which lose such a design. Order, cut-off and type are the same in both calls.
    const arma::cx_vec z = vornaMath::ButterworthZeroPole(&p, &k, order, wn, type);
    const arma::mat sos = vornaMath::ZeroPoleGainToSections(z, p, k);

    StepRun r({rows});
    // The order and cut-off are stored next to b and a. The step has to build its sections from
    // the first two: the outcome is compared with the sections, not with b and a.
    QVornaData::QVornaDef& d = r.settings();
    if (c.low) {
      d.CALCULATE_FilterLowPassOrder = order;
      d.CALCULATE_FilterLowPassWn = vectorToString(wn);
      d.CALCULATE_FilterLowPassNum = vectorToString(b);
      d.CALCULATE_FilterLowPassDen = vectorToString(a);
      d.CALCULATE_FilterLowPassTypeStr = QStringLiteral("low");
      r.thread.lowPassFilterDataSets();
    } else {
      d.CALCULATE_FilterHighPassOrder = order;
      d.CALCULATE_FilterHighPassWn = vectorToString(wn);
      d.CALCULATE_FilterHighPassNum = vectorToString(b);
      d.CALCULATE_FilterHighPassDen = vectorToString(a);
      d.CALCULATE_FilterHighPassTypeStr = QStringLiteral("high");
      r.thread.highPassFilterDataSets();
    }
    const arma::mat& got = r.matrix(0);
    // Checked first and fatally, because differences from NaN or infinite values would say
    // nothing.
    ASSERT_TRUE(got.is_finite()) << order;
    for (arma::uword row = 0; row < rows.n_rows; ++row) {
      // The expected row is filtered forward and backward through the sections. Rows are turned
      // into columns for the call, and the result is turned back for the comparison.
      const arma::vec want = vornaMath::FBFilterSections(sos, rows.row(row).t());
      EXPECT_LE(arma::abs(got.row(row).t() - want).max(), 1e-9) << order << " " << row;
    }
    // The 10 Hz sine passes both; the low-pass takes the 80 Hz ones, the high-pass the offsets.
    // Far from the ends, where the high-pass has settled.
    const arma::uword first = 8 * 512, last = 12 * 512;
    const arma::rowvec tenHz = 10.0 * arma::sin(2 * M_PI * 10.0 * t.subvec(first, last)).t();
    for (arma::uword row = 0; row < rows.n_rows; ++row) {
      const arma::rowvec middle = got.row(row).cols(first, last);
      // The low-pass keeps the constant 40 * row, so it is taken off here. The high-pass has to
      // remove it by itself: an offset left in row 2 would show as a residue of up to 80.
      const arma::rowvec rest = c.low ? arma::rowvec(middle - 40.0 * row) : arma::rowvec(middle);
      // What remains after subtracting the sines that should pass must stay within 0.05. They are
      // subtracted with their original phase, so a filter that shifted them in time would fail as
      // well.
      const arma::rowvec residue =
          c.low
              ? arma::rowvec(rest - tenHz)
              : arma::rowvec(rest - tenHz -
                             5.0 * arma::sin(2 * M_PI * (80.0 + row) * t.subvec(first, last)).t());
      EXPECT_LE(arma::abs(residue).max(), 0.05) << order << " " << row;
    }
  }
}

// --- derivatives ------------------------------------------------------------------------------

TEST(CalculatorDerivatives, ForwardDifferencesKeepTheLength) {
  // Each value is the next point minus this one, and points without enough successors become NaN.
  // So 1 4 9 16 gives 3 5 7 NaN, and differencing again gives 2 2 NaN NaN.
  struct Case {
    bool first, second;
    const char* line;
    arma::Mat<double> a, b;
  } cases[] = {
      {true,
       false,
       "calculating first derivative ...",
       {{3, 5, 7, nan}, {-1, -1, -1, nan}},
       {{1, nan}, {-2, nan}, {0, nan}}},
      {false,
       true,
       "calculating second derivative ...",
       {{2, 2, nan, nan}, {0, 0, nan, nan}},
       {{nan, nan}, {nan, nan}, {nan, nan}}},
      // Both on: the first wins.
      {true,
       true,
       "calculating first derivative ...",
       {{3, 5, 7, nan}, {-1, -1, -1, nan}},
       {{1, nan}, {-2, nan}, {0, nan}}},
  };
  // The second data set has more rows and fewer points than the first: all of it is used.
  const arma::Mat<double> a = {{1, 4, 9, 16}, {4, 3, 2, 1}};
  // Two points leave one first difference and no second one, so the second derivative of this data
  // set is NaN throughout.
  const arma::Mat<double> b = {{1, 2}, {5, 3}, {7, 7}};
  for (const Case& c : cases) {
    // The third data set is an empty matrix. It must not stop the step, and it is counted in the
    // three progress reports.
    StepRun r({a, b, arma::Mat<double>()});
    r.settings().CALCULATE_CalcFirstDerivative = c.first;
    r.settings().CALCULATE_CalcSecondDerivative = c.second;
    r.thread.differentiateDataSets();
    EXPECT_EQ(r.logLines, QStringList{QString::fromLatin1(c.line)});
    EXPECT_TRUE(sameMatrix(r.matrix(0), c.a)) << c.line;
    EXPECT_TRUE(sameMatrix(r.matrix(1), c.b)) << c.line;
    EXPECT_EQ(r.count(QStringLiteral("progress")), 3);
  }
  // With neither derivative switched on the step does nothing at all: no log line, no progress and
  // unchanged data.
  StepRun off(QList<arma::Mat<double>>{a});
  off.thread.differentiateDataSets();
  EXPECT_TRUE(off.logLines.isEmpty());
  EXPECT_TRUE(sameMatrix(off.matrix(0), a));
  EXPECT_EQ(off.count(QStringLiteral("progress")), 0);
}

} // namespace calculatorstepstest

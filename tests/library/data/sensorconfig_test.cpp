// Sensor configurations: the record, its lists and index checks.
#include "data/sensorconfig.h"

#include "vornatest.h"

#include "data/sensorpositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using vornaData::vornaSensorConfig;
using vornaIo::vornaString;
using vornaIo::vornaStringList;

namespace {

// Fills the narrow half of each string, the half that narrow() below reads back for comparison.
vornaStringList words(std::initializer_list<const char*> list) {
  vornaStringList out;
  for (const char* w : list)
    out.push_back(vornaString(w));
  return out;
}

std::vector<std::string> narrow(const vornaStringList& list) {
  std::vector<std::string> out;
  for (const vornaString& s : list)
    out.push_back(s.narrow);
  return out;
}

// Four sensors in the raw file (Fp1, HEOGL, HEOGR, Cz) and one not in it (Ref), whose file row
// comes second: Fp1, Ref, HEOGL, HEOGR, Cz.
vornaSensorConfig fourSensors() {
  // The per-sensor lists hold the four sensors in the raw file, by position. SensorInRawFile is
  // longer: it has one flag per file row, 4 + 1 = 5, and NotInRawFileIndices names the rows marked
  // "No".
  vornaSensorConfig c;
  c.SensorTypes = words({"EEG", "EOG", "EOG", "EEG"});
  c.SensorNames = words({"Fp1", "HEOGL", "HEOGR", "Cz"});
  c.SensorInRawFile = words({"Yes", "No", "Yes", "Yes", "Yes"});
  c.SensorRefWeight = {1.0, 2.0, 3.0, 4.0};
  c.SensorOccular = words({"0", "HEOG_L", "HEOG_R", "0"});
  // The third column is the radius. The Cartesian positions are derived from these rows with the
  // same radius, 9, and those of the absent sensor with 4, so the two kinds lie on different
  // spheres.
  c.SensorPosSpher = {{0.1, 0.2, 9.0}, {0.3, 0.4, 9.0}, {0.5, 0.6, 9.0}, {0.0, 0.0, 9.0}};
  c.SensorPosCart = vornaMath::Sphere2CartD(c.SensorPosSpher, 9.0, 1);
  c.SensorTypesNotInRawFile = words({"REF"});
  c.SensorNamesNotInRawFile = words({"Ref"});
  c.SensorRefWeightNotInRawFile = {0.5};
  c.SensorOccularNotInRawFile = words({"0"});
  c.SensorPosSpherNotInRawFile = {{1.0, 1.0, 4.0}};
  c.SensorPosCartNotInRawFile = vornaMath::Sphere2CartD(c.SensorPosSpherNotInRawFile, 4.0, 1);
  c.NotInRawFileIndices = {1};
  // Ocular indices count sensors in the raw file, not file rows: HEOGL has index 1 although its
  // row is 2, because Ref takes row 1.
  c.HEOG_L_Index = 1;
  c.HEOG_R_Index = 2;
  c.REOG_Ref_Index = 3;
  c.NSensors = 4;
  c.NSensorsNotInRawFile = 1;
  return c;
}

// Takes the configuration by reference so that the caller can look at the same record after the
// failed call and see whether it changed.
void expectIndexError(vornaSensorConfig& c, int position, const char* what) {
  SCOPED_TRACE(what);
  vornaTest::expectIndexOutOfBounds([&] { c.removeReference(position); });
}

} // namespace

TEST(SensorConfigRecord, DefaultRecordIsEmptyWithAbsentOcularIndices) {
  vornaSensorConfig c;
  EXPECT_TRUE(c.isEmpty());
  EXPECT_EQ(c.NSensors, 0);
  EXPECT_EQ(c.NSensorsNotInRawFile, 0);
  // Absent is -1, since 0 is the index of the first sensor.
  for (int32_t index : {c.LVEOG_B_Index, c.LVEOG_T_Index, c.RVEOG_B_Index, c.RVEOG_T_Index,
                        c.HEOG_R_Index, c.HEOG_L_Index, c.REOG_RT_Index, c.REOG_RB_Index,
                        c.REOG_LT_Index, c.REOG_LB_Index, c.REOG_Ref_Index})
    EXPECT_EQ(index, -1);
}

TEST(SensorConfigRecord, EmptinessLooksAtTheInRawFileMembersOnly) {
  // After the clearing below, this record still has the absent sensor, its ocular indices and a
  // sensor count of 4. isEmpty ignores them and looks at the lists and positions.
  vornaSensorConfig onlyAbsent = fourSensors();
  onlyAbsent.SensorTypes.clear();
  onlyAbsent.SensorNames.clear();
  onlyAbsent.SensorInRawFile.clear();
  onlyAbsent.SensorRefWeight.clear();
  onlyAbsent.SensorOccular.clear();
  onlyAbsent.SensorPosSpher.reset();
  onlyAbsent.SensorPosCart.reset();
  EXPECT_TRUE(onlyAbsent.isEmpty());
  // A single filled member is enough to make the record non-empty, even a lone flag or one row of
  // positions.
  vornaSensorConfig oneFlag;
  oneFlag.SensorInRawFile = words({"No"});
  EXPECT_FALSE(oneFlag.isEmpty());
  vornaSensorConfig oneRow;
  oneRow.SensorPosCart.zeros(1, 3);
  EXPECT_FALSE(oneRow.isEmpty());
}

TEST(SensorConfigRecord, CopyCarriesEveryMember) {
  vornaSensorConfig source = fourSensors();
  // These differ from what fourSensors sets, so the copy has to carry them over from the source.
  // Assignment and copy construction are both tried.
  source.SensorRadius = 8.5;
  source.setSourceFilePath(vornaString("/data/a.qvcfg"));
  vornaSensorConfig copy;
  copy = source;
  EXPECT_EQ(narrow(copy.SensorNames), narrow(source.SensorNames));
  EXPECT_EQ(narrow(copy.SensorInRawFile), narrow(source.SensorInRawFile));
  EXPECT_TRUE(arma::approx_equal(copy.SensorPosCart, source.SensorPosCart, "absdiff", 0.0));
  EXPECT_EQ(copy.NotInRawFileIndices, source.NotInRawFileIndices);
  EXPECT_EQ(copy.SourcePath.narrow, "/data/");
  EXPECT_EQ(copy.SensorRadius, 8.5);
  EXPECT_EQ(copy.HEOG_R_Index, 2);
  EXPECT_EQ(copy.NSensorsNotInRawFile, 1);
  const vornaSensorConfig constructed(source);
  EXPECT_EQ(constructed.REOG_Ref_Index, 3);
  EXPECT_EQ(constructed.SourceFileFormat, vornaFileTypes::vornaSensorConfigText);
}

// The extension match is case-sensitive and looks at the file name alone, so a dot in a directory
// name does not count. Slash and backslash both separate directories.
TEST(SensorConfigRecord, SourceFilePathSplitsThePathAndPicksTheFormatByExtension) {
  const struct {
    const char* path;
    bool text;
    // The directory keeps its closing separator, so directory and file name joined give the path
    // again. It is empty when the path has no separator.
    const char* directory;
    const char* file;
  } cases[] = {
      {"/study/caps/montage.qvcfg", true, "/study/caps/", "montage.qvcfg"},
      {"montage.qvcfg", true, "", "montage.qvcfg"},
      {"/study/caps/montage.QVCFG", false, "/study/caps/", "montage.QVCFG"},
      {"/study/caps/montage.vcfg", false, "/study/caps/", "montage.vcfg"},
      {"/study.qvcfg/montage", false, "/study.qvcfg/", "montage"},
      {"montage", false, "", "montage"},
      {"C:\\caps\\m.qvcfg", true, "C:\\caps\\", "m.qvcfg"},
  };
  for (const auto& c : cases) {
    vornaSensorConfig config;
    // The return value tells whether the text format was chosen, and it must agree with
    // SourceFileFormat.
    EXPECT_EQ(config.setSourceFilePath(vornaString(c.path)), c.text) << c.path;
    EXPECT_EQ(config.SourceFileFormat, c.text ? vornaFileTypes::vornaSensorConfigText
                                              : vornaFileTypes::vornaSensorConfigDrims)
        << c.path;
    EXPECT_EQ(config.SourceFilePath.narrow, c.path);
    EXPECT_EQ(config.SourcePath.narrow, c.directory) << c.path;
    EXPECT_EQ(config.SourceFileName.narrow, c.file) << c.path;
  }
}

TEST(SensorConfigRecord, EegChannelLabelsKeepOnlyExactEegTypes) {
  vornaSensorConfig c;
  c.SensorTypes = words({"EEG", "eeg", "EEG ", "EOG", "EEG"});
  // One name more than there are types: a name without a type is kept, so "Extra" appears in the
  // result, while "eeg" and the type with a trailing space are dropped.
  c.SensorNames = words({"Fz", "Cz", "Pz", "HEOG", "Oz", "Extra"});
  EXPECT_EQ(narrow(c.getEegChannelLabels()), (std::vector<std::string>{"Fz", "Oz", "Extra"}));
}

TEST(SensorConfigRecord, SetParametersReplacesTheListsAndCountsTheSensors) {
  vornaSensorConfig c = fourSensors();
  // Names come before types here, the spherical matrix comes before the Cartesian one, and each
  // pair shares a type, so swapped arguments would still compile.
  c.setParameters(words({"A", "B"}), words({"EEG", "EEG"}), words({"0", "HEOG_L"}), {1.0, 2.0},
                  words({"Yes", "Yes"}), arma::Mat<double>(2, 3, arma::fill::ones),
                  arma::Mat<double>(2, 3, arma::fill::zeros),
                  vornaFileTypes::vornaSensorConfigDrims);
  EXPECT_EQ(narrow(c.SensorNames), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(c.SourceFileFormat, vornaFileTypes::vornaSensorConfigDrims);
  // NSensors now matches the two names passed in, replacing the 4 from before.
  EXPECT_EQ(c.NSensors, 2);
  // Everything else is kept, ocular indices included.
  EXPECT_EQ(c.NSensorsNotInRawFile, 1);
  EXPECT_EQ(c.HEOG_R_Index, 2);
  EXPECT_EQ(narrow(c.SensorNamesNotInRawFile), (std::vector<std::string>{"Ref"}));

  // A record filled only through setParameters can be cut down and have its reference moved.
  vornaSensorConfig fresh;
  fresh.setParameters(words({"A", "B", "C"}), words({"EEG", "EEG", "EEG"}), words({"0", "0", "0"}),
                      {1.0, 1.0, 1.0}, words({"Yes", "Yes", "Yes"}),
                      arma::Mat<double>(3, 3, arma::fill::ones), arma::Mat<double>(3, 3),
                      vornaFileTypes::vornaSensorConfigText);
  // getSubSet returns a new record and leaves fresh with three sensors, which is why removing one
  // afterwards gives 2.
  EXPECT_EQ(fresh.getSubSet({2}).NSensors, 1);
  fresh.removeReference(0);
  EXPECT_EQ(fresh.NSensors, 2);
  EXPECT_EQ(fresh.NSensorsNotInRawFile, 1);
}

// Dropping a sensor also drops its file row, so the later rows and indices move down. Sensors
// missing from the raw file stay, whatever is kept.
TEST(SensorConfigRecord, SubSetKeepsListedSensorsAndTheirFileRows) {
  const vornaSensorConfig c = fourSensors();
  const struct {
    const char* what;
    // Acts as a set of positions: the order does not matter, repeats count once, and positions
    // outside the record are ignored. {3, 0, 1, 2} therefore returns all sensors in their old
    // order.
    std::vector<int> keep;
    std::vector<std::string> names;
    std::vector<std::string> flags;
    // File rows of the sensors marked "No". Without Fp1, Ref moves from row 1 to row 0, and if
    // nothing is kept, Ref's row is the only one left.
    std::vector<int32_t> absentRows;
    // Expected ocular indices after the cut. Without HEOGL its index becomes -1, HEOGR goes from 2
    // to 1 and the reference from 3 to 2.
    int heogL, heogR, ref;
  } cases[] = {
      {"everything",
       {3, 0, 1, 2},
       {"Fp1", "HEOGL", "HEOGR", "Cz"},
       {"Yes", "No", "Yes", "Yes", "Yes"},
       {1},
       1,
       2,
       3},
      {"nothing", {}, {}, {"No"}, {0}, -1, -1, -1},
      {"drop the first: indices move down, the absent row too",
       {1, 2, 3},
       {"HEOGL", "HEOGR", "Cz"},
       {"No", "Yes", "Yes", "Yes"},
       {0},
       0,
       1,
       2},
      {"drop an ocular channel",
       {0, 2, 3, 2, 99, -1},
       {"Fp1", "HEOGR", "Cz"},
       {"Yes", "No", "Yes", "Yes"},
       {1},
       -1,
       1,
       2},
  };
  for (const auto& k : cases) {
    const vornaSensorConfig s = c.getSubSet(k.keep);
    EXPECT_EQ(narrow(s.SensorNames), k.names) << k.what;
    EXPECT_EQ(s.SensorTypes.size(), k.names.size()) << k.what;
    EXPECT_EQ(s.SensorRefWeight.size(), k.names.size()) << k.what;
    EXPECT_EQ(s.SensorOccular.size(), k.names.size()) << k.what;
    EXPECT_EQ(s.SensorPosSpher.n_rows, k.names.size()) << k.what;
    EXPECT_EQ(s.SensorPosCart.n_rows, k.names.size()) << k.what;
    EXPECT_EQ(s.NSensors, static_cast<int32_t>(k.names.size())) << k.what;
    EXPECT_EQ(narrow(s.SensorInRawFile), k.flags) << k.what;
    EXPECT_EQ(s.NotInRawFileIndices, k.absentRows) << k.what;
    EXPECT_EQ(s.HEOG_L_Index, k.heogL) << k.what;
    EXPECT_EQ(s.HEOG_R_Index, k.heogR) << k.what;
    EXPECT_EQ(s.REOG_Ref_Index, k.ref) << k.what;
    EXPECT_EQ(narrow(s.SensorNamesNotInRawFile), std::vector<std::string>{"Ref"}) << k.what;
    EXPECT_EQ(s.NSensorsNotInRawFile, 1) << k.what;
  }
  // Positions travel with their sensors.
  const vornaSensorConfig s = c.getSubSet({1, 3});
  // Compares against rows 1 and 3 of the original, HEOGL and Cz, so positions shifted by one row
  // would fail.
  EXPECT_TRUE(arma::approx_equal(s.SensorPosSpher, c.SensorPosSpher.rows(arma::uvec{1, 3}),
                                 "absdiff", 0.0));
  EXPECT_EQ(narrow(c.SensorNames).size(), 4u); // the receiver is unchanged
}

TEST(SensorConfigRecord, RemoveReferenceMovesTheSensorAndMarksItsOwnFileRow) {
  vornaSensorConfig c = fourSensors();
  c.removeReference(2); // HEOGR: file row 3, because Ref's row comes before it
  EXPECT_EQ(narrow(c.SensorNames), (std::vector<std::string>{"Fp1", "HEOGL", "Cz"}));
  // The flag list keeps its five rows, and one changes from "Yes" to "No". The row is found by
  // counting "Yes" flags: rows 0, 2 and 3 hold positions 0, 1 and 2.
  EXPECT_EQ(narrow(c.SensorInRawFile), (std::vector<std::string>{"Yes", "No", "Yes", "No", "Yes"}));
  // The removed sensor is appended to the lists of absent sensors, and so is its file row, so
  // entry 1 of each list describes HEOGR.
  EXPECT_EQ(narrow(c.SensorNamesNotInRawFile), (std::vector<std::string>{"Ref", "HEOGR"}));
  EXPECT_EQ(narrow(c.SensorTypesNotInRawFile), (std::vector<std::string>{"REF", "EOG"}));
  EXPECT_EQ(c.SensorRefWeightNotInRawFile, (std::vector<double>{0.5, 3.0}));
  EXPECT_EQ(c.NotInRawFileIndices, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(c.SensorRefWeight, (std::vector<double>{1.0, 2.0, 4.0}));
  EXPECT_EQ(c.NSensors, 3);
  EXPECT_EQ(c.NSensorsNotInRawFile, 2);
  // Three outcomes for the indices: one before the removed position stays, the one at it becomes
  // -1, and one after it drops by 1.
  EXPECT_EQ(c.HEOG_L_Index, 1);
  EXPECT_EQ(c.HEOG_R_Index, -1);
  EXPECT_EQ(c.REOG_Ref_Index, 2); // Cz moved up
  // Must stop the test on a wrong row count, as row(1) is read next.
  ASSERT_EQ(c.SensorPosSpherNotInRawFile.n_rows, 2u);
  EXPECT_TRUE(arma::approx_equal(c.SensorPosSpherNotInRawFile.row(1), arma::rowvec{0.5, 0.6, 9.0},
                                 "absdiff", 0.0));
  // Cartesian positions on the sphere of each kind's first sensor: 9 and 4.
  EXPECT_TRUE(arma::approx_equal(c.SensorPosCart, vornaMath::Sphere2CartD(c.SensorPosSpher, 9.0, 1),
                                 "absdiff", 1e-15));
  // The appended row still has radius 9 in its spherical form, yet its Cartesian point is computed
  // with 4, the radius of the first absent sensor.
  const arma::Mat<double> absentCart =
      vornaMath::Sphere2CartD(c.SensorPosSpherNotInRawFile, 2, 2, 4.0, 1);
  EXPECT_TRUE(arma::approx_equal(c.SensorPosCartNotInRawFile, absentCart, "absdiff", 1e-15));
}

// Starts from a record without absent sensors, so the lists for them are built up from nothing.
TEST(SensorConfigRecord, RemoveReferenceOfTheFirstOfThreeSensors) {
  vornaSensorConfig c;
  c.setParameters(words({"A", "B", "C"}), words({"EEG", "EEG", "EEG"}), words({"0", "0", "0"}),
                  {1.0, 2.0, 3.0}, words({"Yes", "Yes", "Yes"}),
                  arma::Mat<double>{{0.1, 0.1, 2.0}, {0.2, 0.2, 3.0}, {0.3, 0.3, 4.0}},
                  arma::Mat<double>(3, 3), vornaFileTypes::vornaSensorConfigText);
  c.removeReference(0);
  EXPECT_EQ(narrow(c.SensorNames), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(c.NSensors, 2);
  EXPECT_EQ(c.NSensorsNotInRawFile, 1);
  EXPECT_EQ(narrow(c.SensorNamesNotInRawFile), std::vector<std::string>{"A"});
  EXPECT_EQ(c.SensorInRawFile[0].narrow, "No");
  // Every remaining sensor is placed on the first remaining sensor's radius, 3.
  EXPECT_NEAR(arma::norm(c.SensorPosCart.row(1)), 3.0, 1e-14);
}

// All checks have to come before the first change, so that an index error leaves the record as it
// was and not half moved.
TEST(SensorConfigRecord, RemoveReferenceFailuresChangeNothing) {
  const vornaSensorConfig original = fourSensors();
  vornaSensorConfig shortOcular = fourSensors();
  // Leaves three ocular entries for four sensors, so position 3 is valid for the names but past
  // the end of this list.
  shortOcular.SensorOccular.pop_back();
  vornaSensorConfig twoColumns = fourSensors();
  // Keeps the two angle columns and drops the radius, which the recomputed Cartesian positions
  // need.
  twoColumns.SensorPosSpher = twoColumns.SensorPosSpher.cols(0, 1);
  // With one sensor, removing it would leave no first sensor to take the radius from, so this
  // counts as an index error too.
  vornaSensorConfig single = fourSensors().getSubSet({0});
  const struct {
    const char* what;
    vornaSensorConfig config;
    int position;
  } cases[] = {
      {"negative", original, -1},
      {"past the sensors", original, 4},
      {"past a short list", shortOcular, 3},
      {"positions without radius column", twoColumns, 0},
      {"the only sensor left", single, 0},
  };
  for (const auto& k : cases) {
    // Works on a copy, so that k.config stays untouched as the reference for the comparisons
    // below.
    vornaSensorConfig c = k.config;
    expectIndexError(c, k.position, k.what);
    EXPECT_EQ(narrow(c.SensorNames), narrow(k.config.SensorNames)) << k.what;
    EXPECT_EQ(narrow(c.SensorInRawFile), narrow(k.config.SensorInRawFile)) << k.what;
    EXPECT_EQ(narrow(c.SensorNamesNotInRawFile), narrow(k.config.SensorNamesNotInRawFile))
        << k.what;
    EXPECT_EQ(c.SensorPosSpher.n_rows, k.config.SensorPosSpher.n_rows) << k.what;
    EXPECT_EQ(c.SensorPosCart.n_rows, k.config.SensorPosCart.n_rows) << k.what;
    EXPECT_EQ(c.NSensors, k.config.NSensors) << k.what;
    EXPECT_EQ(c.NSensorsNotInRawFile, k.config.NSensorsNotInRawFile) << k.what;
  }
}

// The sensor configurations the program ships (resources/sensorcfg, made by make_sensorcfg.py):
// each is read by the text reader with its count, names, types and ocular labels, and its
// positions are distinct directions on the unit sphere with the head's sides where the names put
// them.
#include "data/sensorconfigfiles.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;

struct Shipped {
  const char* file;
  int sensors;
  const char* first;
  const char* last;
  int eeg;          // sensors of type "EEG"
  int heogL, heogR; // ocular indices, -1 for none
  int lveogT, lveogB;
  int rveogT, rveogB;
  bool tenTenNames; // names of the 10-20/10-10 system: odd numbers left, even right, z middle
};

const Shipped kShipped[] = {
    {"21.qvcfg", 21, "Fp1", "O2", 21, -1, -1, -1, -1, -1, -1, true},
    {"BiosemiSBNeu_72.qvcfg", 72, "Fp1", "EXG8", 72, 66, 67, 68, 69, 70, 71, true},
    {"BiosemiSBNeu_73.qvcfg", 73, "Fp1", "Status", 72, 66, 67, 68, 69, 70, 71, true},
    {"EGI_GSN_128.qvcfg", 128, "E1", "E128", 128, -1, -1, -1, -1, -1, -1, false},
    {"EGI_GSN_129.qvcfg", 129, "E1", "Cz", 129, -1, -1, -1, -1, -1, -1, false},
    {"EGI_HC1_256.qvcfg", 256, "E1", "E256", 256, -1, -1, -1, -1, -1, -1, false},
    {"EGI_HC1_257.qvcfg", 257, "E1", "Cz", 257, -1, -1, -1, -1, -1, -1, false},
    {"EGI_GSN_256.qvcfg", 256, "E1", "E256", 256, -1, -1, -1, -1, -1, -1, false},
    {"EGI_GSN_257.qvcfg", 257, "E1", "Cz", 257, -1, -1, -1, -1, -1, -1, false},
};

fs::path shippedDir() { return vornaTest::sourceDir() / "resources" / "sensorcfg"; }

vornaData::vornaSensorConfig read(const fs::path& path, bool skipStatus = false) {
  bool error = true;
  vornaIo::vornaString message;
  vornaData::vornaSensorConfig c =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(path.string()), -1,
                                   vornaFileTypes::vornaFormatUnknown, skipStatus);
  EXPECT_FALSE(error) << path << ": " << message.narrow;
  return c;
}

// -1 left (odd number), 1 right (even number), 0 midline ("z") for a 10-10 name; 2 otherwise.
int side(const std::string& name) {
  if (name.empty())
    return 2;
  const char last = name.back();
  if (last == 'z')
    return 0;
  if (last >= '0' && last <= '9')
    return (last - '0') % 2 == 1 ? -1 : 1;
  return 2;
}

} // namespace

TEST(ShippedSensorConfigs, TheFolderHoldsExactlyTheTabledFiles) {
  std::set<std::string> found, tabled;
  for (const auto& entry : fs::directory_iterator(shippedDir()))
    if (entry.path().extension() == ".qvcfg")
      found.insert(entry.path().filename().string());
  for (const Shipped& s : kShipped)
    tabled.insert(s.file);
  EXPECT_EQ(found, tabled);
}

TEST(ShippedSensorConfigs, EachIsReadWithItsSensorsRolesAndUnitSpherePositions) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.file);
    const vornaData::vornaSensorConfig c = read(shippedDir() / s.file);
    ASSERT_EQ(c.NSensors, s.sensors);
    // The vertex reference of a net recorded without it is listed as absent.
    const bool absentVertex = std::string(s.file).rfind("EGI", 0) == 0 && s.sensors % 2 == 0;
    EXPECT_EQ(c.NSensorsNotInRawFile, absentVertex ? 1 : 0);
    if (absentVertex) {
      EXPECT_EQ(c.SensorNamesNotInRawFile.front().narrow, "Cz");
      EXPECT_EQ(c.SensorRefWeightNotInRawFile.front(), 1.0);
    }
    ASSERT_EQ(c.SensorNames.size(), static_cast<std::size_t>(s.sensors));
    ASSERT_EQ(c.SensorTypes.size(), static_cast<std::size_t>(s.sensors));
    EXPECT_EQ(c.SensorNames.front().narrow, s.first);
    EXPECT_EQ(c.SensorNames.back().narrow, s.last);
    EXPECT_EQ(static_cast<int>(c.getEegChannelLabels().size()), s.eeg);
    std::set<std::string> names;
    for (const vornaIo::vornaString& n : c.SensorNames)
      names.insert(n.narrow);
    EXPECT_EQ(names.size(), c.SensorNames.size()) << "a name is listed twice";
    // The recording reference (Cz) has weight 1, every other sensor 0.
    for (std::size_t i = 0; i < c.SensorRefWeight.size(); ++i)
      EXPECT_EQ(c.SensorRefWeight[i], c.SensorNames[i].narrow == "Cz" ? 1.0 : 0.0) << i;
    EXPECT_EQ(c.HEOG_L_Index, s.heogL);
    EXPECT_EQ(c.HEOG_R_Index, s.heogR);
    EXPECT_EQ(c.LVEOG_T_Index, s.lveogT);
    EXPECT_EQ(c.LVEOG_B_Index, s.lveogB);
    EXPECT_EQ(c.RVEOG_T_Index, s.rveogT);
    EXPECT_EQ(c.RVEOG_B_Index, s.rveogB);
    EXPECT_EQ(c.REOG_Ref_Index, -1);

    ASSERT_EQ(c.SensorPosSpher.n_rows, static_cast<arma::uword>(s.sensors));
    ASSERT_EQ(c.SensorPosCart.n_rows, static_cast<arma::uword>(s.sensors));
    for (int i = 0; i < s.sensors; ++i) {
      const std::string name = c.SensorNames[static_cast<std::size_t>(i)].narrow;
      SCOPED_TRACE(name);
      const double theta = c.SensorPosSpher(i, 0), phi = c.SensorPosSpher(i, 1);
      EXPECT_EQ(c.SensorPosSpher(i, 2), 1.0);
      EXPECT_GE(theta, 0.0);
      EXPECT_LE(theta, kPi);
      EXPECT_GE(phi, 0.0);
      EXPECT_LT(phi, 2 * kPi);
      EXPECT_NEAR(arma::norm(c.SensorPosCart.row(i)), 1.0, 1e-12);
      const bool scalp = c.SensorTypes[static_cast<std::size_t>(i)].narrow == "EEG";
      // Scalp and face electrodes lie above the neck; only the Status channel sits at the pole.
      if (scalp)
        EXPECT_LT(theta, 0.85 * kPi);
      else
        EXPECT_EQ(c.SensorTypes[static_cast<std::size_t>(i)].narrow, "Status");
      if (s.tenTenNames && scalp && name.rfind("EXG", 0) != 0) {
        const int sideOfName = side(name);
        const double x = c.SensorPosCart(i, 0);
        if (sideOfName == -1) {
          EXPECT_LT(x, -0.05);
        } else if (sideOfName == 1) {
          EXPECT_GT(x, 0.05);
        } else if (sideOfName == 0) {
          EXPECT_LT(std::abs(x), 0.05);
        }
        // Frontal names in front of the ears, occipital ones behind.
        if (name[0] == 'F') {
          EXPECT_GT(c.SensorPosCart(i, 1), 0.2);
        }
        if (name[0] == 'O' || name[0] == 'I') {
          EXPECT_LT(c.SensorPosCart(i, 1), -0.2);
        }
      }
    }
    // No two sensors at one place: the spline interpolation needs distinct directions.
    double closest = 10.0;
    for (int i = 0; i < s.sensors; ++i)
      for (int j = i + 1; j < s.sensors; ++j)
        closest = std::min(closest, arma::norm(c.SensorPosCart.row(i) - c.SensorPosCart.row(j)));
    EXPECT_GT(closest, 0.02);
  }
}

// Cz at the vertex, the ears and the nose where the head frame puts them.
TEST(ShippedSensorConfigs, LandmarksOfTheTenTwentyLayoutsPointTheRightWay) {
  for (const char* file : {"21.qvcfg", "BiosemiSBNeu_72.qvcfg"}) {
    SCOPED_TRACE(file);
    const vornaData::vornaSensorConfig c = read(shippedDir() / file);
    const auto at = [&](const char* name) {
      for (std::size_t i = 0; i < c.SensorNames.size(); ++i)
        if (c.SensorNames[i].narrow == name)
          return arma::rowvec(c.SensorPosCart.row(static_cast<arma::uword>(i)));
      ADD_FAILURE() << name << " missing";
      return arma::rowvec(3, arma::fill::zeros);
    };
    EXPECT_GT(at("Cz")(2), 0.98);
    EXPECT_GT(at("Fpz")(1), 0.95);
    EXPECT_LT(at("Oz")(1), -0.95);
    EXPECT_LT(at("T7")(0), -0.95);
    EXPECT_GT(at("T8")(0), 0.95);
  }
}

// The BDF recording's 73rd signal: for the ERP/ERF reading (Status lines skipped) the 73-sensor
// file gives the same 72 sensors as the 72-sensor file.
TEST(ShippedSensorConfigs, SkippingTheStatusLineOfTheBiosemiFileGivesTheSeventyTwo) {
  const vornaData::vornaSensorConfig all = read(shippedDir() / "BiosemiSBNeu_73.qvcfg", true);
  const vornaData::vornaSensorConfig seventyTwo = read(shippedDir() / "BiosemiSBNeu_72.qvcfg");
  ASSERT_EQ(all.NSensors, 72);
  for (std::size_t i = 0; i < 72; ++i)
    EXPECT_EQ(all.SensorNames[i].narrow, seventyTwo.SensorNames[i].narrow);
  EXPECT_TRUE(arma::approx_equal(all.SensorPosSpher, seventyTwo.SensorPosSpher, "absdiff", 0.0));
}

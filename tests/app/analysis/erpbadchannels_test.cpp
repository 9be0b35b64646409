// Bad channels over the recording (EST files) and per trial (AWE file): numpy's decisions on the
// reference matrix, the limit forms, values on a limit, the log lines, the skip rules and a
// sensor configuration that does not fit the matrix.
#include "erpaemfixture.h"
#include "erpfixture.h"

#include "core/vornastringlist.h"
#include "document/qvornadoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

#include "erpaem_reference.inc"

namespace fs = std::filesystem;
using erpTest::qpath;

// Runs FindBadChan and FindBadChanTrial on small AEM matrices written to disk and compares the
// flag files, log lines and returned text with known decisions. prepare writes the matrices
// together with a sensor list of the same length, because FindBadChan refuses a list that does not
// match the channel count. An empty return means that the step ran; a text means that it was
// skipped or failed, and the skipped flag tells these two apart. Log lines gather in the shared
// channel, so a test that calls a step repeatedly clears them in between.
class ErpBadChannels : public erpTest::ErpThread {
protected:
  // The reference matrix of make_erpaem_reference.py as s1.SES.AEM, and its sensors.
  fs::path prepare(const std::string& name) {
    const fs::path dir = folder(name);
    std::vector<arma::Mat<double>> m;
    // The reference array holds the three matrices back to back: 10 channels x 75 trials are 750
    // values, so the third starts at 1500. Armadillo fills column by column, so the ten channels
    // of one trial lie together.
    for (int k = 0; k < 3; ++k)
      m.push_back(arma::Mat<double>(kAemFirst + k * 750, 10, 75));
    aemTest::writeAem(dir / "s1.SES.AEM", m);
    setSensors(10);
    return dir;
  }
  void setSensors(int n) {
    QStringList names;
    // Column 1 takes the reference azimuth of each sensor; the other two columns stay 1.
    arma::Mat<double> positions(static_cast<arma::uword>(n), 3, arma::fill::ones);
    for (int i = 0; i < n; ++i) {
      names << QStringLiteral("E%1").arg(i + 1);
      positions(static_cast<arma::uword>(i), 1) = aemTest::referenceAzimuth(i);
    }
    doc.sensorConfig.SensorNames = vornaIo::vornaStringList(names);
    doc.sensorConfig.SensorPosSpher = positions;
  }
  // The skipped flag is cleared first, so that a value left by an earlier call in the same test
  // cannot pass for the result of this one.
  QString badChannels(const fs::path& aem, int abs, int std, int trans, double factor) {
    skipped = false;
    QString line;
    return thread.FindBadChan(canceled, skipped, line, qpath(aem), abs, std, trans, factor);
  }
  QString badTrials(const fs::path& aem, int abs, int std, int trans, double factor) {
    skipped = false;
    return thread.FindBadChanTrial(canceled, skipped, qpath(aem), abs, std, trans, factor);
  }
  bool canceled = false;
  bool skipped = false;
};

TEST_F(ErpBadChannels, ChannelsOverTheRecordingMatchNumpyWithTheFactorOnBothLimits) {
  const fs::path dir = prepare("bad-numpy");
  EXPECT_EQ(badChannels(dir / "s1.SES.AEM", 1, 1, 1, 1.5), QString());
  const std::vector<int> expected(std::begin(kAemBadChannels), std::end(kAemBadChannels));
  EXPECT_EQ(aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.10est")), expected);
  // The second EST file repeats the ten flags and ends with one entry more, which is 1 (good).
  std::vector<int> plus = expected;
  plus.push_back(1);
  EXPECT_EQ(aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.11est")), plus);
  // Channel 7 alone: median +- 1.5 std would have taken channel 4 as well.
  EXPECT_EQ(channel.logLines, QStringList{"identified the following 1 bad channels: E7"});
}

TEST_F(ErpBadChannels, TrialsMatchNumpyAndTheFileHoldsChannelsByTrials) {
  const fs::path dir = prepare("bad-trials-numpy");
  EXPECT_EQ(badTrials(dir / "s1.SES.AEM", 1, 1, 1, 2.5), QString());
  const std::string bytes = vornaTest::readBytes(dir / "s1.SES.AEM.AWE");
  // Two 16-bit counts (channels, trials) make the 4 bytes in front, then comes one 16-bit flag per
  // channel and trial: 4 + 2 x 750 = 1504 bytes.
  EXPECT_EQ(bytes.size(), 4u + 2u * 10u * 75u);
  std::vector<int> expected{10, 75};
  expected.insert(expected.end(), std::begin(kAemBadTrials), std::end(kAemBadTrials));
  EXPECT_EQ(aemTest::i16s(bytes), expected);
  EXPECT_EQ(channel.logLines,
            QStringList{"identified an average of 1.8 trials per channel as bad."});
}

// Four channels, ten trials, every measure the same matrix; median 0 in every channel.
// Channel 1 sits exactly on median +- 1.5 x 2; channels 2 to 4 lose two trials each.
TEST_F(ErpBadChannels, PerTrialLimitsKeepValuesOnThemAndCountAnEntryOnce) {
  const fs::path dir = folder("bad-trials-limits");
  // Channel 1 has squares summing to 36; divided by 9 that is a variance of 4, a deviation of 2
  // and limits of +-3, exactly its values. Divided by 10 the limits would be +-2.85 and four more
  // trials would be lost. Channel 2 gets limits of about +-2.12, channel 3 +-6.32 and channel 4
  // +-5.66, so both their outer values fall outside.
  arma::Mat<double> m(4, 10, arma::fill::zeros);
  m.row(0).head(4) = arma::Row<double>{-3, -3, 3, 3};
  m.row(1).head(2) = arma::Row<double>{-3, 3};
  m.row(2).head(2) = arma::Row<double>{10, 10};
  m.row(3).head(2) = arma::Row<double>{8, -8};
  aemTest::writeAem(dir / "s1.SES.AEM", {m, m, m});
  struct Case {
    int abs, std, trans;
    const char* log;
    int bad;
  };
  // Six bad entries over four channels give the average of 1.5. All three measures flag the same
  // six, so counting per measure would give 18 and an average of 4.5. With no measure chosen the
  // file is still written, without a bad entry.
  const Case cases[] = {
      {1, 1, 1, "identified an average of 1.5 trials per channel as bad.", 6},
      {0, 0, 0, "identified an average of 0 trials per channel as bad.", 0},
  };
  for (const Case& c : cases) {
    channel.logLines.clear();
    EXPECT_EQ(badTrials(dir / "s1.SES.AEM", c.abs, c.std, c.trans, 1.5), QString());
    EXPECT_EQ(channel.logLines, QStringList{c.log});
    // Reading starts at byte 4, behind the two counts, so that v[0] is the first flag.
    const std::vector<int> v = aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.AEM.AWE"), 4);
    EXPECT_EQ(std::count(v.begin(), v.end(), 0), c.bad);
    if (c.bad > 0) {
      // Column order: channel 1 of trial 1 is entry 0, channel 3 of trial 1 entry 2.
      EXPECT_EQ(v[0], 1);
      EXPECT_EQ(v[2], 0);
    }
  }
}

TEST_F(ErpBadChannels, NoMeasureLeavesEveryChannelGood) {
  const fs::path dir = prepare("bad-none");
  EXPECT_EQ(badChannels(dir / "s1.SES.AEM", 0, 0, 0, 1.5), QString());
  EXPECT_EQ(channel.logLines, QStringList{" no bad sensors identified."});
  EXPECT_EQ(aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.10est")), std::vector<int>(10, 1));
  EXPECT_EQ(aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.11est")), std::vector<int>(11, 1));
}

TEST_F(ErpBadChannels, ResidualsOnTheLimitsAreGood) {
  // Equal medians leave residuals of exactly 0: median 0, spread 0, both limits 0.
  const fs::path dir = folder("bad-on-limits");
  // This test writes its own matrix instead of calling prepare, so it has to set the ten sensors
  // itself.
  setSensors(10);
  const arma::Mat<double> flat(10, 5, arma::fill::zeros);
  aemTest::writeAem(dir / "s1.SES.AEM", {flat, flat, flat});
  // With both limits at 0 and every residual at 0, a comparison that took the limit itself as bad
  // would flag all ten channels.
  EXPECT_EQ(badChannels(dir / "s1.SES.AEM", 1, 1, 1, 3.0), QString());
  EXPECT_EQ(channel.logLines, QStringList{" no bad sensors identified."});
  EXPECT_EQ(aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.10est")), std::vector<int>(10, 1));
}

TEST_F(ErpBadChannels, SkipRulesNeedEveryOutput) {
  const fs::path dir = prepare("bad-skip");
  // With skipping on, one of the two EST files is not enough: the step runs and replaces the 3
  // bytes of "old" by ten 16-bit flags, 20 bytes.
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  vornaTest::writeBytes(dir / "s1.SES.10est", "old");
  EXPECT_EQ(badChannels(dir / "s1.SES.AEM", 1, 1, 1, 1.5), QString());
  EXPECT_FALSE(skipped);
  EXPECT_EQ(fs::file_size(dir / "s1.SES.10est"), 20u);

  channel.logLines.clear();
  // The first call has written both files, so this one stops before it logs anything.
  EXPECT_EQ(badChannels(dir / "s1.SES.AEM", 1, 1, 1, 1.5),
            "file exists, continuing with next step.");
  EXPECT_TRUE(skipped);
  EXPECT_TRUE(channel.logLines.isEmpty());

  // The per-trial step does not even open the matrix when its file exists.
  vornaTest::writeBytes(dir / "s1.SES.AEM.AWE", "old");
  fs::remove(dir / "s1.SES.AEM");
  // The matrix is gone by now, so a step that opened it would return an error text instead of the
  // skip message.
  EXPECT_EQ(badTrials(dir / "s1.SES.AEM", 1, 1, 1, 2.5), "file exists, continuing with next step.");
  EXPECT_TRUE(skipped);
  EXPECT_EQ(vornaTest::readBytes(dir / "s1.SES.AEM.AWE"), "old");
}

TEST_F(ErpBadChannels, FailuresWriteNothing) {
  const fs::path dir = prepare("bad-failures");
  // A configuration of other sensors than the matrix's channels.
  setSensors(9);
  // The matrix has ten channels and the list nine sensors; the text names the nine, and no EST
  // file appears.
  QString text = badChannels(dir / "s1.SES.AEM", 1, 1, 1, 1.5);
  EXPECT_TRUE(text.contains("the sensor configuration lists 9 sensors")) << text.toStdString();
  EXPECT_FALSE(fs::exists(dir / "s1.SES.10est"));

  text = badChannels(dir / "absent.AEM", 1, 1, 1, 1.5);
  EXPECT_TRUE(text.startsWith("<span style=\"color:#ff0000\">## error in FindBadChan - AEM-file:"))
      << text.toStdString();
  text = badTrials(dir / "absent.AEM", 1, 1, 1, 1.5);
  EXPECT_TRUE(text.endsWith("could not be opened for reading.</span>")) << text.toStdString();
  EXPECT_FALSE(fs::exists(dir / "absent.AEM.AWE"));

  // A matrix cut short is refused, not read past its end.
  const std::string bytes = vornaTest::readBytes(dir / "s1.SES.AEM");
  // Half the bytes keep the counts at the front but lack many of the values they promise.
  vornaTest::writeBytes(dir / "short.AEM", bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(badTrials(dir / "short.AEM", 1, 1, 1, 1.5).isEmpty());
  EXPECT_FALSE(fs::exists(dir / "short.AEM.AWE"));
  // Failures come back as the returned text, and none of the calls above leaves a line in the log.
  EXPECT_TRUE(channel.logLines.isEmpty());
}

TEST_F(ErpBadChannels, SensorNamesAreEscapedInTheLog) {
  const fs::path dir = prepare("bad-escape");
  QStringList names = doc.sensorConfig.SensorNames.toQStringList();
  // Index 6 is channel 7, the one channel that factor 1.5 flags, so this name is sure to reach the
  // log line. Unescaped, its tag would turn the log bold instead of being shown.
  names[6] = QStringLiteral("<b>E7");
  doc.sensorConfig.SensorNames = vornaIo::vornaStringList(names);
  EXPECT_EQ(badChannels(dir / "s1.SES.AEM", 1, 1, 1, 1.5), QString());
  EXPECT_EQ(channel.logLines, QStringList{"identified the following 1 bad channels: &lt;b&gt;E7"});
}

} // namespace

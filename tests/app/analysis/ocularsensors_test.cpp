// Which EOG sensors the ocular correction reads with given settings, and how a recording's own
// channel labels meet its sensor configuration (also on the shared BioSemi recording whose EXG
// inputs carry names of their own).
#include "analysis/ocularsensors.h"
#include "vornatest.h"

#include "core/vornastringlist.h"
#include "data/sensorconfig.h"
#include "data/sensorconfigfiles.h"
#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

QVornaData::QVornaDef eogStudy() {
  QVornaData::QVornaDef d;
  d.ERPERF_OccularDoCorrectionStatus = true;
  d.ERPERF_OccularLHEOG = "HL";
  d.ERPERF_OccularRHEOG = "HR";
  d.ERPERF_OccularLVEOGTop = "LT";
  d.ERPERF_OccularLVEOGBottom = "LB";
  d.ERPERF_OccularRVEOGTop = "RT";
  d.ERPERF_OccularRVEOGBottom = "RB";
  return d; // radial labels and reference stay "INVALID"
}

TEST(OcularSensors, OnlyTheSwitchedOnChannelsAreNeeded) {
  const QStringList present{"Fz", "HL", "HR", "LT", "LB", "RT", "RB"};
  struct Case {
    const char* what;
    std::function<void(QVornaData::QVornaDef&)> set;
    QStringList missing;
  };
  const Case cases[] = {
      {"all off", [](QVornaData::QVornaDef&) {}, {}},
      {"HEOG and both eyes",
       [](QVornaData::QVornaDef& d) {
         d.ERPERF_OccularHEOGStatus = d.ERPERF_OccularVEOGStatus = true;
         d.ERPERF_OccularLVEOGStatus = d.ERPERF_OccularRVEOGStatus = true;
       },
       {}},
      {"an eye pair ticked with VEOG off",
       [](QVornaData::QVornaDef& d) {
         d.ERPERF_OccularLVEOGStatus = true;
         d.ERPERF_OccularLVEOGTop = "gone";
       },
       {}},
      {"a missing left eye sensor",
       [](QVornaData::QVornaDef& d) {
         d.ERPERF_OccularVEOGStatus = d.ERPERF_OccularLVEOGStatus = true;
         d.ERPERF_OccularLVEOGBottom = "gone";
       },
       {"left VEOG below (gone)"}},
      {"radial with the standard reference",
       [](QVornaData::QVornaDef& d) { d.ERPERF_OccularREOGStatus = true; },
       {"REOG left above (INVALID)", "REOG left below (INVALID)", "REOG right above (INVALID)",
        "REOG right below (INVALID)"}},
      {"correction off",
       [](QVornaData::QVornaDef& d) {
         d.ERPERF_OccularREOGStatus = true;
         d.ERPERF_OccularDoCorrectionStatus = false;
       },
       {}},
  };
  for (const Case& c : cases) {
    QVornaData::QVornaDef d = eogStudy();
    c.set(d);
    EXPECT_EQ(QVornaOcular::missingStudySensors(d, present), c.missing) << c.what;
  }
  QVornaData::QVornaDef special = eogStudy();
  special.ERPERF_OccularREOGStatus = true;
  special.ERPERF_OccularREOGRefSpecialStatus = true;
  EXPECT_EQ(QVornaOcular::missingStudySensors(special, present).size(), 5);
}

TEST(OcularSensors, EmptyReplyBoxesOfUsedSectionsAreNamed) {
  OcularReply o;
  o.doCorrection = o.veogStatus = o.lveogStatus = true;
  o.lveogTop = 4;
  o.lveogBottom = -1; // the box left empty
  o.heogStatus = false;
  o.lheog = -1;
  EXPECT_EQ(QVornaOcular::emptyReplyBoxes(o, 8), QStringList{"left VEOG below"});
  o.lveogBottom = 8; // past the list
  EXPECT_EQ(QVornaOcular::emptyReplyBoxes(o, 8), QStringList{"left VEOG below"});
  o.lveogBottom = 5;
  EXPECT_TRUE(QVornaOcular::emptyReplyBoxes(o, 8).isEmpty());
  o.doCorrection = false;
  o.lveogBottom = -1;
  EXPECT_TRUE(QVornaOcular::emptyReplyBoxes(o, 8).isEmpty());
}

// A recording laid out as its configuration (at every place the same label, or a configured
// sensor it lacks beside a channel the configuration does not know) names some inputs its own
// way: those channels take their sensors' places. One laid out otherwise (a configured label at
// another place, other sensors) takes nothing: no channel stands in another's place.
TEST(OcularSensors, RecordingLabelsTakeThePlacesOfUnmatchedConfiguredSensors) {
  struct Case {
    const char* what;
    QStringList recorded;
    QStringList lacking, taken, names;
  };
  const QStringList configured{"Fp1", "EXG1", "EXG2", "EXG3", "EXG4", "EXG5"};
  const Case cases[] = {
      {"two inputs renamed, the last one missing",
       {"Fp1", "exg1", "REOG", "LEOG", "EXG4"},
       {"EXG2", "EXG3", "EXG5"},
       {"EXG2 -> REOG", "EXG3 -> LEOG"},
       {"Fp1", "EXG1", "REOG", "LEOG", "EXG4", "EXG5"}},
      {"a configured label at another place",
       {"Fp1", "exg1", "REOG", "LEOG", "fp1"},
       {"EXG2", "EXG3", "EXG4", "EXG5"},
       {},
       configured},
      {"other sensors in another order",
       {"Fp1", "EXG3", "T7", "EXG1"},
       {"EXG2", "EXG4", "EXG5"},
       {},
       configured},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vornaData::vornaSensorConfig config;
    for (const QString& name : configured)
      config.SensorNames.emplace_back(name);
    config.NSensors = 6;
    EXPECT_EQ(QVornaOcular::lackingSensors(config.SensorNames.toQStringList(), c.recorded)
                  .join(' ')
                  .toStdString(),
              c.lacking.join(' ').toStdString());
    EXPECT_EQ(QVornaOcular::adoptRecordingLabels(config, c.recorded).join(' ').toStdString(),
              c.taken.join(' ').toStdString());
    EXPECT_EQ(config.SensorNames.toQStringList().join(' ').toStdString(),
              c.names.join(' ').toStdString());
  }
}

// Channels without labels (empty, their number, "Signal n") are matched by position, and only
// where they are as many as the configured sensors; labelled ones by their labels.
TEST(OcularSensors, ChannelsWithoutLabelsAreMatchedByPositionOnlyWhereTheCountsAgree) {
  vornaData::vornaSensorConfig config;
  for (const char* name : {"Fz", "Cz", "Pz", "Status"})
    config.SensorNames.emplace_back(QString::fromLatin1(name));
  config.NSensors = 4;
  struct Case {
    QStringList recorded;
    bool unlabelled;
    std::vector<int> sensors; // per channel
  };
  const Case cases[] = {
      {{"", "2", "Signal 3", "Status"}, true, {0, 1, 2, -1}},
      {{"", ""}, true, {-1, -1}},
      {{"Pz", "", "fz"}, false, {2, -1, 0}},
      {{"Signal 2", "Cz"}, false, {-1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded.join('|').toStdString());
    EXPECT_EQ(QVornaOcular::unlabelledRecording(c.recorded), c.unlabelled);
    std::vector<int> all(static_cast<std::size_t>(c.recorded.size()));
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(QVornaOcular::sensorsOfChannels(config, c.recorded, all), c.sensors);
  }
}

TEST(OcularSensors, TheSharedBiosemiRecordingKeepsItsRenamedEogInputs) {
  VORNA_REQUIRE_TESTDATA(data);
  bool error = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaBiosemiHeader header = vornaFileTypes::ReadBiosemiHeader(
      &error, &message, vornaIo::vornaString((data / "bdf" / "test.bdf").string()));
  ASSERT_FALSE(error) << message.toQString().toStdString();
  QStringList recorded;
  for (const vornaIo::vornaString& label : header.labels)
    if (label.toQString().trimmed() != QLatin1String("Status"))
      recorded << label.toQString().trimmed();
  ASSERT_EQ(recorded.size(), 72);
  const std::filesystem::path shipped =
      vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_73.qvcfg";
  vornaData::vornaSensorConfig config =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(shipped.string()), -1,
                                   vornaFileTypes::vornaFormatEdfBdf, true);
  ASSERT_FALSE(error) << message.toQString().toStdString();
  EXPECT_EQ(QVornaOcular::lackingSensors(config.SensorNames.toQStringList(), recorded),
            (QStringList{"EXG2", "EXG3", "EXG4", "EXG6", "EXG7"}));
  EXPECT_EQ(
      QVornaOcular::adoptRecordingLabels(config, recorded),
      (QStringList{"EXG2 -> REOG", "EXG3 -> LEOG", "EXG4 -> IEOG", "EXG6 -> M2", "EXG7 -> M1"}));
  // Nothing of the recording is dropped any more, and the markings moved with their inputs.
  EXPECT_TRUE(QVornaOcular::lackingSensors(config.SensorNames.toQStringList(), recorded).isEmpty());
  const QStringList names = config.SensorNames.toQStringList();
  EXPECT_EQ(names.value(config.HEOG_L_Index), QStringLiteral("LEOG"));
  EXPECT_EQ(names.value(config.LVEOG_T_Index), QStringLiteral("EXG5"));
  EXPECT_EQ(names.value(config.LVEOG_B_Index), QStringLiteral("M2"));
}

} // namespace

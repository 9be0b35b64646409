// The field table: its size, order, sections, types and defaults, look-ups and conversions.
#include "studydef_test_helpers.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <map>

using namespace QVornaData;
using vornaTest::awkwardValue;
using vornaTest::entryAt;
using vornaTest::entryName;

namespace {

// The seven counts add up to 851 (300 + 136 + 152 + 226 + 34 + 1 + 2), so a new field changes the
// total and one count, and a changed type changes two counts.
TEST(StudyDefFieldTable, CountsEntriesPerType) {
  const std::vector<QVornaDefFieldEntry>& table = defFieldTable();
  ASSERT_EQ(table.size(), 851u);
  std::map<int, int> perType;
  for (const QVornaDefFieldEntry& entry : table)
    ++perType[entry.type];
  EXPECT_EQ(perType[QMetaType::Bool], 300);
  EXPECT_EQ(perType[QMetaType::Int], 136);
  EXPECT_EQ(perType[QMetaType::Double], 152);
  EXPECT_EQ(perType[QMetaType::QString], 226);
  EXPECT_EQ(perType[QMetaType::QStringList], 34);
  EXPECT_EQ(perType[QMetaType::QVariantMap], 1);
  EXPECT_EQ(perType[QMetaType::QColor], 2);
  // Looking up with [] adds a zero entry for a type the table lacks, so this size catches an
  // eighth type, while a missing one already fails its count above.
  EXPECT_EQ(perType.size(), 7u);
}

// Positions count from 1, as entryAt() takes them, and both ends belong to a range. The ranges
// join without a gap from 1 to 851, so inserting a field moves every later section here and the
// positions that the other tests use.
TEST(StudyDefFieldTable, SectionsStandInOrderAtTheirPositions) {
  struct Section {
    const char* name;
    int first;
    int last;
  };
  const std::vector<Section> sections = {{"", 1, 1},
                                         {"ECG", 2, 88},
                                         {"EDA", 89, 128},
                                         {"STARTLE", 129, 200},
                                         {"EMG", 201, 202},
                                         {"MARKER", 203, 233},
                                         {"ERPERF", 234, 391},
                                         {"ICG", 392, 394},
                                         {"RESP", 395, 397},
                                         {"RESPCAL", 398, 400},
                                         {"PULSE", 401, 402},
                                         {"BP", 403, 404},
                                         {"CO2", 405, 406},
                                         {"ACCEL", 407, 408},
                                         {"SPECTRAL", 409, 440},
                                         {"CROSSSPECTRAL", 441, 444},
                                         {"VIEWRAW", 445, 445},
                                         {"VIEWEPOCH", 446, 446},
                                         {"VIEWAVERAGE", 447, 561},
                                         {"VIEWRESULTS", 562, 562},
                                         {"RESULTS", 563, 574},
                                         {"CHANNELNAMING", 575, 589},
                                         {"OPTIONALCHANNELS", 590, 591},
                                         {"SENSORCONFIGURATIONS", 592, 592},
                                         {"CALCULATE", 593, 772},
                                         {"FACTORIALDESIGN", 773, 825},
                                         {"CLUSTER", 826, 848},
                                         {"RAWTOOLS", 849, 851}};
  for (const Section& s : sections)
    for (int p = s.first; p <= s.last; ++p)
      ASSERT_STREQ(entryAt(p).group, s.name) << "position " << p;
}

TEST(StudyDefFieldTable, FirstAndLastEntries) {
  const QVornaDefFieldEntry& first = entryAt(1);
  EXPECT_STREQ(first.group, "");
  EXPECT_STREQ(first.key, "VornaVersion");
  EXPECT_EQ(first.type, QMetaType::Double);
  EXPECT_EQ(first.defaultValue, QVariant(2.0));
  const QVornaDefFieldEntry& last = entryAt(851);
  EXPECT_STREQ(last.group, "RAWTOOLS");
  EXPECT_STREQ(last.key, "RAWTOOLS_ReduceDecimate_SampleFile");
  EXPECT_EQ(last.type, QMetaType::QString);
  EXPECT_EQ(last.defaultValue, QVariant(QStringLiteral("INVALID")));
}

TEST(StudyDefFieldTable, SpotValues) {
  struct Spot {
    int position;
    const char* key;
    QVariant value;
  };
  // The values carry the types as well: 45.0 at position 11 stands for a Double field, 45 at 98
  // for an Int and false at 665 for a Bool, whatever the key suggests.
  const std::vector<Spot> spots = {
      {2, "ECG_ChannelName", QStringLiteral("Ecg Lead II")},
      {3, "ECG_AnalysisSampleRate", 400},
      {11, "ECG_FilterLowPassRStop", 45.0},
      {20, "ECG_FilterLowPassPixmap", QStringLiteral("")},
      {90, "EDA_AnalysisSampleRate", 16},
      {96, "EDA_FilterLowPassFPass", 1},
      {98, "EDA_FilterLowPassRStop", 45},
      {130, "STARTLE_AnalysisSamplingRate", 1000},
      {215, "MARKER_MaxLength", std::numeric_limits<double>::infinity()},
      {236, "ERPERF_GeneralSkipStepIfFileExistsStatus", false},
      {347, "ERPERF_BaselineStart", -100},
      {409, "SPECTRAL_SignalName", QStringLiteral("ECG_IBI")},
      {445, "", QStringLiteral("")},
      {503, "VIEWAVERAGE_3dColor_tvalueLowerMin", -1.725},
      {520, "VIEWAVERAGE_3dCover_coverColor", QColor(255, 255, 255)},
      {529, "VIEWAVERAGE_3dSensors_sensorColor", QColor(0, 0, 0)},
      {568, "RESULTS_Sql_PassWord", QStringLiteral("INVALID")},
      {589, "CHANNELNAMING_BDFRereferenceChannel", QStringLiteral("Cz")},
      {591, "OPTIONALCHANNELS_ChannelLabels", QStringList{QStringLiteral("EMPTY")}},
      {665, "CALCULATE_AverageBlockSize", false},
      {666, "CALCULATE_AverageByFactorialDesignStatus2", false},
      {668, "CALCULATE_AverageConditionsString", QStringLiteral("at1.ar at2.ar")},
      {756, "CALCULATE_FilterPassBandPixmap", QStringLiteral("INVALID")},
      {824, "FACTORIALDESIGN_NPermutations", 1000},
      {838, "CLUSTER_roiMaxPolarAngle", 180},
      {848, "CLUSTER_positiveStatsStatus2", true},
      {850, "RAWTOOLS_ReduceDecimate_ChannelsToKeep", QStringList{QStringLiteral("EMPTY")}}};
  for (const Spot& s : spots) {
    const QVornaDefFieldEntry& entry = entryAt(s.position);
    EXPECT_STREQ(entry.key, s.key) << "position " << s.position;
    // QVariant compares numbers by value across numeric types, so an Int 45 equals a Double 45.0;
    // the type needs this check of its own.
    EXPECT_EQ(entry.type, s.value.metaType().id()) << s.key;
    EXPECT_EQ(entry.defaultValue, s.value) << s.key;
  }
  // The map sorts its keys as text, so keys() comes in one fixed order. For single digits that is
  // also the number order; a key "10" would stand before "2".
  const QVariantMap commands = entryAt(225).defaultValue.toMap();
  EXPECT_STREQ(entryAt(225).key, "MARKER_ModificationConditionCommands");
  EXPECT_EQ(commands.keys(), (QStringList{"1", "2", "3", "4", "5", "9"}));
  EXPECT_EQ(commands.value("3"), QVariant(QStringLiteral("fromoffset [-3 2]")));
  EXPECT_EQ(entryAt(588).defaultValue.toStringList().size(), 64);
  EXPECT_EQ(entryAt(592).defaultValue.toStringList().last(), QStringLiteral("70.qvcfg"));
}

// Of the 226 texts 147 start as INVALID and 22 are empty, which leaves 57 with another default. A
// text default that moves from one group to another changes these totals.
TEST(StudyDefFieldTable, TextDefaultsSplitIntoInvalidAndEmpty) {
  int invalid = 0, empty = 0;
  for (const QVornaDefFieldEntry& entry : defFieldTable()) {
    if (entry.type == QMetaType::QStringList) {
      EXPECT_FALSE(entry.defaultValue.toStringList().isEmpty()) << entryName(entry);
    }
    if (entry.type != QMetaType::QString)
      continue;
    invalid += entry.defaultValue.toString() == QStringLiteral("INVALID");
    empty += entry.defaultValue.toString().isEmpty();
  }
  // The results file in the study folder and the snapshots' file name start as the names their
  // pages show, not INVALID.
  EXPECT_EQ(invalid, 147);
  EXPECT_EQ(empty, 22);
}

// Section and key name together form the stored key. Two fields with the same one would overwrite
// each other in the file, so a set of the keys seen so far exposes the second.
TEST(StudyDefFieldTable, EveryFieldHasAKeyOfItsOwn) {
  QSet<QString> keys;
  for (const QVornaDefFieldEntry& entry : defFieldTable()) {
    EXPECT_EQ(entry.persist, Persist::Stored) << entryName(entry);
    const QString settingsKey = fieldSettingsKey(entry.group, entry.key);
    EXPECT_FALSE(keys.contains(settingsKey)) << "shared key " << entryName(entry);
    keys.insert(settingsKey);
  }
  // The four fields that older files stored under another field's key.
  for (int p : {666, 670, 847, 848})
    EXPECT_NE(entryAt(p).sharedKey, nullptr) << p;
  // The old key of position 670 is the present key of position 662, so sharedKey names another
  // field that still exists and does not identify this one.
  EXPECT_STREQ(entryAt(670).sharedKey, "CALCULATE_AverageByFactorialDesignStatus");
  EXPECT_STREQ(entryAt(847).sharedKey, "CLUSTER_negativeStatsStatus");
  EXPECT_STREQ(entryAt(848).sharedKey, "CLUSTER_positiveStatsStatus");
}

// Callers keep pointers and references into the table, and the look-up test below compares them by
// address. That needs one vector that stays where it is. The last check compares the key pointers,
// not their text.
TEST(StudyDefFieldTable, IsBuiltOnce) {
  const std::vector<QVornaDefFieldEntry>* first = &defFieldTable();
  EXPECT_EQ(first, &defFieldTable());
  EXPECT_EQ(first->front().key, defFieldTable().front().key);
}

TEST(StudyDefFieldTable, DefaultsMatchTheDefaultConstructedRecord) {
  const QVornaDef def;
  QVornaDef viaSetters;
  for (const QVornaDefFieldEntry& entry : defFieldTable()) {
    const QVariant got = entry.getter(&def);
    EXPECT_EQ(got.metaType().id(), entry.type) << entryName(entry);
    EXPECT_EQ(got, entry.defaultValue) << entryName(entry);
    // An awkward value goes in first, so the default has something to overwrite. With number 3
    // that is -24757 for an Int, the opposite flag for a Bool and three entries for a list.
    entry.setter(&viaSetters, awkwardValue(entry, 3));
    entry.setter(&viaSetters, entry.defaultValue);
    EXPECT_EQ(entry.getter(&viaSetters), entry.defaultValue) << entryName(entry);
  }
}

// A setter converts whatever the variant holds. For an Int field, what cannot be converted becomes
// 0 instead of leaving the old value in place.
TEST(StudyDefFieldTable, SettersConvertToTheMemberType) {
  QVornaDef def;
  const QVornaDefFieldEntry* rate = findFieldEntry("ECG", "ECG_AnalysisSampleRate");
  ASSERT_NE(rate, nullptr);
  rate->setter(&def, QStringLiteral("12"));
  EXPECT_EQ(def.ECG_AnalysisSampleRate, 12);
  rate->setter(&def, QStringLiteral("abc"));
  EXPECT_EQ(def.ECG_AnalysisSampleRate, 0);
  // The field is already 0 after the failed text, so it gets 7 first; otherwise a setter that
  // ignored an invalid variant would pass too.
  def.ECG_AnalysisSampleRate = 7;
  rate->setter(&def, QVariant());
  EXPECT_EQ(def.ECG_AnalysisSampleRate, 0);

  const QVornaDefFieldEntry* name = findFieldEntry("ECG", "ECG_ChannelName");
  name->setter(&def, 5);
  EXPECT_EQ(def.ECG_ChannelName, QStringLiteral("5"));
  const QVornaDefFieldEntry* labels =
      findFieldEntry("OPTIONALCHANNELS", "OPTIONALCHANNELS_ChannelLabels");
  labels->setter(&def, QStringLiteral("single"));
  EXPECT_EQ(def.OPTIONALCHANNELS_ChannelLabels, QStringList{QStringLiteral("single")});
  const QVornaDefFieldEntry* colour =
      findFieldEntry("VIEWAVERAGE", "VIEWAVERAGE_3dCover_coverColor");
  colour->setter(&def, QStringLiteral("#102030"));
  EXPECT_EQ(def.VIEWAVERAGE_3dCover_coverColor, QColor(0x10, 0x20, 0x30));
  const QVornaDefFieldEntry* flag = findFieldEntry("CALCULATE", "CALCULATE_CalcIntervals");
  // The text "false" has to become the value false; a rule that took any non-empty text as true
  // would fail here.
  flag->setter(&def, QStringLiteral("false"));
  EXPECT_FALSE(def.CALCULATE_CalcIntervals);
}

// Found entries are compared by address, so the result must be the table's own entry and not a
// copy. Case counts in both parts. Positions 445 and 562 both have an empty key, so just the
// section tells them apart.
TEST(StudyDefFieldTable, LooksUpBySectionAndKeyExactly) {
  const QVornaDefFieldEntry* raw = findFieldEntry("VIEWRAW", "");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw, &entryAt(445));
  EXPECT_EQ(findFieldEntry("VIEWRESULTS", ""), &entryAt(562));
  EXPECT_EQ(findFieldEntry("ecg", "ECG_ChannelName"), nullptr);
  EXPECT_EQ(findFieldEntry("ECG", "ecg_channelname"), nullptr);
  EXPECT_EQ(findFieldEntry("", "VornaVersion"), &entryAt(1));
  EXPECT_EQ(findFieldEntry("CALCULATE", "CALCULATE_AverageByFactorialDesignStatus"), &entryAt(662));
  EXPECT_EQ(findFieldEntry("CALCULATE", "CALCULATE_AverageByFactorialDesignStatus3"),
            &entryAt(670));
  EXPECT_EQ(findFieldEntry("CLUSTER", "CLUSTER_positiveStatsStatus2"), &entryAt(848));
}

// One slash joins the parts: a slash that ends the section is not doubled, a null or empty section
// leaves the bare key, and an empty key keeps the slash, as in VIEWRAW/.
TEST(StudyDefFieldTable, SettingsKeys) {
  EXPECT_EQ(fieldSettingsKey("ECG", "ECG_FilterHighPassFPass"), "ECG/ECG_FilterHighPassFPass");
  EXPECT_EQ(fieldSettingsKey("ECG/", "ECG_FilterHighPassFPass"), "ECG/ECG_FilterHighPassFPass");
  EXPECT_EQ(fieldSettingsKey("", "VornaVersion"), "VornaVersion");
  EXPECT_EQ(fieldSettingsKey(nullptr, "VornaVersion"), "VornaVersion");
  EXPECT_EQ(fieldSettingsKey("VIEWRAW", ""), "VIEWRAW/");
  EXPECT_EQ(fieldSettingsKey("VIEWRAW", nullptr), "VIEWRAW/");
}

TEST(StudyDefFieldTable, ConvertsToTheFieldType) {
  const QVariant list = QStringList{QStringLiteral("a")};
  // Type 0 is Qt's unknown type and asks for no conversion, so the list comes back as it went in.
  EXPECT_EQ(convertToFieldType(list, 0), list);
  EXPECT_EQ(convertToFieldType(QStringLiteral("0.5"), QMetaType::Double), QVariant(0.5));
  EXPECT_EQ(convertToFieldType(QStringLiteral("inf"), QMetaType::Double),
            QVariant(std::numeric_limits<double>::infinity()));
  // Text that is no number still gives a variant of the wanted type holding 0, not an invalid
  // variant.
  const QVariant bad = convertToFieldType(QStringLiteral("x1"), QMetaType::Int);
  EXPECT_EQ(bad.metaType().id(), QMetaType::Int);
  EXPECT_EQ(bad.toInt(), 0);
  EXPECT_EQ(convertToFieldType(QStringLiteral("1"), QMetaType::Bool), QVariant(true));
}

} // namespace

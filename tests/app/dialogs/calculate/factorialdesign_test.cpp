// The factorial design record's file: every key written and read back, the committed file as
// another INI reader sees it, defaults of missing keys, cleaned paths, the ".vfd" suffix, writing
// into a file that holds other groups, and the failures of the writer and the reader.
#include "designfilekeys.h"
#include "dialogs/calculate/factorialdesign.h"
#include "failingwrites.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QSettings>

#include <cstdlib>
#include <string>
#include <utility>

// Named, so that a unity build does not merge these helpers with another file's.
namespace factorialDesignTest {
namespace {

using vornaTest::describe;
using vornaTest::DesignKey;
using vornaTest::kDesignKeys;
using vornaTest::rawGroup;

QStringList words(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); }

// Every stored field away from its default: empty, one-item and several-item lists, names with a
// comma and a non-ASCII letter, paths to clean. The committed factorialdesign.vfd was written from
// this record.
FactorialDesign richDesign() {
  FactorialDesign d;
  d.NSubjects = 12;
  d.SelectedSensorsAndTimePointsStatus = true;
  d.DesignFile = QStringLiteral("/study/designs/./anova.vfd");
  d.DataFile = QStringLiteral("/study/tmp/../RExport.txt");
  d.ResultFile = QStringLiteral("/study//qvornastatslog.html");
  d.SvgFile = QStringLiteral("/study/RGraph.svg");
  d.NNetWithinFactors = 4;
  d.NNetCustomWithinFactors = 2;
  d.NNetBetweenFactors = 2;
  d.StatisticsBackend = QStringLiteral("RviaRserve");
  d.RPackage = QStringLiteral("base(aov)");
  d.SensorGroupsStatus = true;
  d.NSensorGroups = 3;
  d.SensorGroupsName = QStringLiteral("Region");
  d.SensorGroupLabels = words("frontal central parietal");
  d.IntervalsStatus = true;
  d.NIntervals = 2;
  d.IntervalsName = QString::fromUtf8("Zeitfenster ü");
  d.IntervalLabels = words("early");
  d.FirstCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("Condition, cued");
  d.FirstCustomWithinNCells = 2;
  d.FirstCustomWithinCellLabels = {QStringLiteral("cue"), QStringLiteral("no cue")};
  d.SecondCustomWithinStatus = true;
  d.SecondCustomWithinName = QStringLiteral("Load");
  d.SecondCustomWithinNCells = 3;
  d.SecondCustomWithinCellLabels = words("low mid high");
  d.FourthCustomWithinName = QStringLiteral("Unused");
  d.FourthCustomWithinNCells = 1;
  d.FourthCustomWithinCellLabels = {QStringLiteral("a, b")};
  d.FirstBetweenStatus = true;
  d.FirstBetweenName = QStringLiteral("Age");
  d.FirstBetweenNCells = 2;
  d.FirstBetweenGroupNames = words("young old");
  d.FirstBetweenGroupVector = words("1 1 1 1 1 1 2 2 2 2 2 2");
  d.SecondBetweenStatus = true;
  d.SecondBetweenName = QStringLiteral("Sex");
  d.SecondBetweenNCells = 2;
  d.SecondBetweenGroupNames = words("f m");
  d.SecondBetweenGroupVector = words("1 2 1 2 1 2 1 2 1 2 1 2");
  d.CalculatePermutationsStatus = true;
  d.NPermutations = 1000;
  d.PermutationStartIndex = 5;
  d.PermuteOnlyConditionsStatus = true;
  return d;
}

QString scratch(const std::string& name) {
  return QString::fromStdString(vornaTest::scratchFile("factorialdesign", name).string());
}

QString fixture(const char* name) {
  return vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/") + QLatin1String(name);
}

QMap<QString, QVariant> allValues(const QString& path) {
  QSettings settings(path, QSettings::IniFormat);
  QMap<QString, QVariant> values;
  for (const QString& key : settings.allKeys())
    values.insert(key, settings.value(key));
  return values;
}

TEST(DesignFile, EveryKeyIsWrittenAndReadBack) {
  const QString path = scratch("roundtrip.vfd");
  QFile::remove(path);
  const FactorialDesign written = richDesign();
  ASSERT_TRUE(written.writeDesignFile(path));

  QStringList expectedKeys;
  for (const DesignKey& k : kDesignKeys)
    expectedKeys << QLatin1String(k.key);
  QSettings settings(path, QSettings::IniFormat);
  settings.beginGroup(QStringLiteral("FactorialDesign"));
  QStringList keys = settings.childKeys();
  keys.sort();
  expectedKeys.sort();
  EXPECT_EQ(keys, expectedKeys);

  // An empty path reads from the record's own file, and that file name is all it keeps of its own.
  FactorialDesign read;
  read.DesignFile = path;
  read.FirstBetweenGroupIndices = {7};
  ASSERT_TRUE(read.readDesignFile(QString()));
  FactorialDesign expected = written;
  expected.DesignFile = path;
  expected.DataFile = QStringLiteral("/study/RExport.txt");
  expected.ResultFile = QStringLiteral("/study/qvornastatslog.html");
  EXPECT_EQ(describe(read), describe(expected));
  // Fields the file does not hold are left alone.
  EXPECT_EQ(read.FirstBetweenGroupIndices, QList<int>{7});
  EXPECT_EQ(read.NWithinCells, 0);
}

// The committed file was written by this writer from richDesign(); configparser read it into the
// committed JSON (read_factorialdesign.py). VORNA_DESIGN_FIXTURE_COPY=path keeps this run's file.
TEST(DesignFile, CommittedFileReadsAsAnotherIniReaderSawIt) {
  const QString path = scratch("fixture.vfd");
  QFile::remove(path);
  ASSERT_TRUE(richDesign().writeDesignFile(path));
  if (const char* keep = std::getenv("VORNA_DESIGN_FIXTURE_COPY"))
    QFile::copy(path, QString::fromLocal8Bit(keep));
  const QString committed = fixture("factorialdesign.vfd");
  EXPECT_EQ(rawGroup(path, QStringLiteral("FactorialDesign")),
            rawGroup(committed, QStringLiteral("FactorialDesign")));

  const QJsonObject seen = vornaTest::jsonFile(fixture("factorialdesign_configparser.json"));
  ASSERT_EQ(seen.size(), 55);
  FactorialDesign read;
  read.DesignFile = committed;
  ASSERT_TRUE(read.readDesignFile(committed));
  const FactorialDesign fromJson = vornaTest::designFromJson(seen);
  EXPECT_EQ(describe(read, false), describe(fromJson, false));
  EXPECT_EQ(fromJson.DesignFile, QStringLiteral("/study/designs/anova.vfd"));
}

TEST(DesignFile, MissingKeysReadAsTheirDefaults) {
  FactorialDesign defaults;
  defaults.DataFile = defaults.ResultFile = defaults.SvgFile = QStringLiteral("0");
  defaults.StatisticsBackend = defaults.RPackage = QStringLiteral("0");
  struct Case {
    const char* name;
    const char* text;
    int subjects;
  };
  // A workspace's design group holds only some keys and its interval count under another name.
  const Case cases[] = {
      {"no design group", "[CALCULATE]\nNSubjects=9\n", 0},
      {"workspace design group",
       "[FactorialDesign]\nNSubjects=9\nNANOVAIntervals=4\nDesignFile=/elsewhere.vfd\n", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = scratch(std::string(c.name) + ".ini");
    vornaTest::writeBytes(path.toStdString(), c.text);
    FactorialDesign read = richDesign();
    read.DesignFile = QStringLiteral("/kept.vfd");
    ASSERT_TRUE(read.readDesignFile(path));
    FactorialDesign expected = defaults;
    expected.DesignFile = QStringLiteral("/kept.vfd");
    expected.NSubjects = c.subjects;
    EXPECT_EQ(describe(read), describe(expected));
  }
}

TEST(DesignFile, PathsAreWrittenCleanedAndTheKeyHoldsTheRecordsOwnFile) {
  FactorialDesign design;
  design.DesignFile = QStringLiteral("/s//designs/../d.vfd");
  design.DataFile = QStringLiteral("/a/./b/../c//d.txt");
  design.ResultFile = QStringLiteral("/r/./log.html");
  design.SvgFile = QStringLiteral("/g/x/../graph.svg");
  const QString path = scratch("cleaned.vfd");
  ASSERT_TRUE(design.writeDesignFile(path));
  const QMap<QString, QString> raw = rawGroup(path, QStringLiteral("FactorialDesign"));
  EXPECT_EQ(raw.value(QStringLiteral("DesignFile")), QStringLiteral("/s/d.vfd"));
  EXPECT_EQ(raw.value(QStringLiteral("DataFile")), QStringLiteral("/a/c/d.txt"));
  EXPECT_EQ(raw.value(QStringLiteral("ResultFile")), QStringLiteral("/r/log.html"));
  EXPECT_EQ(raw.value(QStringLiteral("SvgFile")), QStringLiteral("/g/graph.svg"));
  // The record keeps what it was given.
  EXPECT_EQ(design.DataFile, QStringLiteral("/a/./b/../c//d.txt"));
}

TEST(DesignFile, SaveNamesEndInTheDesignSuffix) {
  const std::pair<const char*, const char*> cases[] = {
      {"x", "x.vfd"},
      {"x.vfd", "x.vfd"},
      {"x.VFD", "x.VFD.vfd"},
      {"/d/x.vfd.bak", "/d/x.vfd.bak.vfd"},
  };
  for (const auto& [given, expected] : cases)
    EXPECT_EQ(FactorialDesign::withDesignFileSuffix(QLatin1String(given)), QLatin1String(expected))
        << given;
}

TEST(DesignFile, WritingIntoAStudyDefinitionKeepsItsOtherGroupsAndKeys) {
  // A full study definition (with the upper-case "FACTORIALDESIGN" group of earlier versions,
  // which the design replaces) and a design group as a workspace leaves it.
  const QString path = scratch("qvornadef.ini");
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(fixture("studyroundtrip.ini"), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("FactorialDesign/NANOVAIntervals"), 4);
    settings.setValue(QStringLiteral("FactorialDesign/NSubjects"), 99);
  }
  QMap<QString, QVariant> before = allValues(path);
  ASSERT_GT(before.size(), 500);

  FactorialDesign design = richDesign();
  ASSERT_TRUE(design.writeDesignFile(path));
  QMap<QString, QVariant> after = allValues(path);
  EXPECT_EQ(after.value(QStringLiteral("FactorialDesign/NSubjects")).toInt(), 12);
  for (const DesignKey& k : kDesignKeys) {
    const QString key = QStringLiteral("FactorialDesign/") + QLatin1String(k.key);
    before.remove(key);
    EXPECT_TRUE(after.remove(key) == 1) << k.key;
  }
  // The former design group goes: one group holds the design.
  const qsizetype formerKeys = before.removeIf(
      [](const auto& it) { return it.key().startsWith(QLatin1String("FACTORIALDESIGN/")); });
  EXPECT_GT(formerKeys, 0);
  EXPECT_EQ(before.keys(), after.keys());
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString();
  EXPECT_EQ(after.value(QStringLiteral("FactorialDesign/NANOVAIntervals")).toInt(), 4);
}

TEST(DesignFile, AFailedWriteIsReported) {
  const std::string blocker = vornaTest::scratchFile("factorialdesign", "plainfile").string();
  vornaTest::writeBytes(blocker, "not a folder");
  const QString folder =
      QString::fromStdString(vornaTest::scratchFile("factorialdesign", "taken.vfd").string());
  QDir().mkpath(folder);
  // Inside a plain file no folder can be made; a folder stands where the file should go.
  const QString cases[] = {QString::fromStdString(blocker) + QStringLiteral("/design.vfd"), folder};
  for (const QString& path : cases) {
    FactorialDesign design = richDesign();
    QString error;
    EXPECT_FALSE(design.writeDesignFile(path, &error)) << path.toStdString();
    EXPECT_EQ(error, QStringLiteral("Design file could not be written at the given path:") + path);
  }
  // The record's own file is the default target.
  FactorialDesign design;
  design.DesignFile = cases[0];
  QString error;
  EXPECT_FALSE(design.writeDesignFile(QString(), &error));
  EXPECT_TRUE(error.endsWith(cases[0]));
}

TEST(DesignFile, AFailedWriteKeepsTheOldFile) {
  const QString path = scratch("kept.vfd");
  vornaTest::writeBytes(path.toStdString(), "[Other]\nkept=1\n");
  QString error;
  bool written = true;
  {
    vornaTest::FileSizeLimit full(64);
    if (!full.isActive())
      GTEST_SKIP() << "the file size limit cannot be set";
    written = richDesign().writeDesignFile(path, &error);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(error, QStringLiteral("Design file could not be written at the given path:") + path);
  EXPECT_EQ(vornaTest::readBytes(path.toStdString()), "[Other]\nkept=1\n");
}

TEST(DesignFile, ReadingWithoutAFileReportsItAndKeepsTheRecord) {
  const QString gone = scratch("deleted.vfd");
  ASSERT_TRUE(richDesign().writeDesignFile(gone));
  ASSERT_TRUE(QFile::remove(gone));
  const QString folder = QString::fromStdString(vornaTest::scratchDir().string());
  for (const QString& path : {gone, folder, QString()}) {
    FactorialDesign design = richDesign();
    QString error;
    EXPECT_FALSE(design.readDesignFile(path, &error)) << path.toStdString();
    const QString source = path.isEmpty() ? design.DesignFile : path;
    EXPECT_EQ(error, QStringLiteral("Design file does not exist at the given path:") + source);
    EXPECT_EQ(describe(design), describe(richDesign()));
  }
}

// A count or a between-group number that is no whole number would read as 0: the file is
// refused naming the key and its text, and the record stays as it was.
TEST(DesignFile, ACountOrAGroupNumberThatIsNoWholeNumberRefusesTheFile) {
  const struct {
    const char* key;
    QVariant value;
    const char* shown;
  } cases[] = {{"NSubjects", QStringLiteral("twelve"), "twelve"},
               {"NSensorGroups", QStringLiteral("2.5"), "2.5"},
               {"SecondCustomWithinNCells", QStringLiteral("3x"), "3x"},
               {"NPermutations", QStringLiteral("99999999999"), "99999999999"},
               {"FirstBetweenGroupVector", QStringList{"1", "2", "one"}, "one"},
               {"ThirdBetweenGroupVector", QStringList{"1", ""}, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const QString path = scratch("garbled.vfd");
    QFile::remove(path);
    ASSERT_TRUE(richDesign().writeDesignFile(path));
    {
      QSettings settings(path, QSettings::IniFormat);
      settings.setValue(QStringLiteral("FactorialDesign/") + QLatin1String(c.key), c.value);
    }
    FactorialDesign design = richDesign();
    QString error;
    EXPECT_FALSE(design.readDesignFile(path, &error));
    EXPECT_EQ(error, QStringLiteral("Design file cannot be read at the given path:") + path +
                         QStringLiteral(": the value of \"%1\" \"%2\" is not a whole number.")
                             .arg(QLatin1String(c.key), QLatin1String(c.shown)));
    EXPECT_EQ(describe(design), describe(richDesign()));
  }
}

// A list claiming 2^32 - 2^28 entries: the settings class reserved 90 GB for it before reading one.
TEST(DesignFile, ABinaryValueTheProgramNeverWritesRefusesTheFile) {
  const QString path = scratch("biglist.vfd");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[FactorialDesign]\nNSubjects=3\n"
               "SensorGroupLabels=@Variant(\\0\\0\\0\\xb\\xf0\\0\\0\\0)\n");
  }
  FactorialDesign design = richDesign();
  QString error;
  EXPECT_FALSE(design.readDesignFile(path, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Design file cannot be read at the given path:") +
                               path +
                               QStringLiteral(": the value of \"SensorGroupLabels\" (line 3)")))
      << error.toStdString();
  EXPECT_EQ(describe(design), describe(richDesign()));
}

} // namespace
} // namespace factorialDesignTest

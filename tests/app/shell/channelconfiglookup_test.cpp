// Sensor-configuration lookup of recordings (individual file names, list entries by channel
// count), the file-or-ask helper and the stored last-used folder.
#include "shell/channelconfiglookup.h"
#include "shell/userdialogs.h"
#include "study/qvornadef.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

namespace {

TEST(ChannelConfigLookup, IndividualCandidateNames) {
  // An empty candidate means that no name is expected. Qt treats null and empty strings as equal,
  // so either form of result passes.
  struct Case {
    const char* dataFile;
    const char* candidate;
  };
  // Usually the last extension is replaced, but ".SES.raw" keeps its whole name and gets ".qvcfg"
  // appended, and ".E1.AEM" or ".SES.AEM" is cut as a pair. That pair is matched in upper case
  // only: "s01.e1.aem" loses just ".aem". Without an extension there is no candidate, and the dot
  // in the folder "d.x" does not count as one.
  const Case cases[] = {
      {"C:/d/s01.E1.APP", "C:/d/s01.E1.qvcfg"},
      {"C:/d/s01.SES.at", "C:/d/s01.SES.qvcfg"},
      {"C:/d/s01.SES.raw", "C:/d/s01.SES.raw.qvcfg"},
      {"C:/d/s01.E1.AEM", "C:/d/s01.qvcfg"},
      {"C:/d/s01.SES.AEM", "C:/d/s01.qvcfg"},
      {"C:/d/s01.e1.aem", "C:/d/s01.e1.qvcfg"},
      {"C:/bdf/s01.bdf", "C:/bdf/s01.qvcfg"},
      // Markers in folder names never cut the path.
      {"C:/study.E1.APP/s01.bdf", "C:/study.E1.APP/s01.qvcfg"},
      {"C:/run.AEM/s01.bdf", "C:/run.AEM/s01.qvcfg"},
      {"C:\\run.SES.at\\s01.edf", "C:\\run.SES.at\\s01.qvcfg"},
      {"C:/d/s01", ""},
      {"C:/d.x/s01", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(individualChannelConfigCandidate(QString::fromLatin1(c.dataFile)),
              QString::fromLatin1(c.candidate))
        << c.dataFile;
}

TEST(ChannelConfigLookup, ListEntriesMatchTheCountAsAWholeNumber) {
  vornaTest::application();
  const QVornaData::QVornaDef def; // the default list
  struct Case {
    int channels;
    const char* entry;
  };
  // Comparing digits as mere text would go wrong here: 7 and 2 occur inside 87 and 72, and 25
  // inside 256. These counts must find nothing rather than a file for another cap.
  const Case cases[] = {
      {129, "EGI_GSN_129.qvcfg"},
      {256, "EGI_HC1_256.qvcfg"},
      {72, "BiosemiSBNeu_72.qvcfg"},
      {73, "BiosemiSBNeu_73.qvcfg"},
      {87, "87.qvcfg"},
      {7, ""}, // never "87.qvcfg"
      {2, ""},
      {64, ""},
      {25, ""},
  };
  for (const Case& c : cases) {
    // Starts as true so that the check after the call proves the lookup clears it when the result
    // comes from the list.
    bool individual = true;
    EXPECT_EQ(findChannelConfigFile(def, &individual, QStringLiteral("/nowhere/rec.bdf"),
                                    c.channels, false),
              QString::fromLatin1(c.entry))
        << c.channels << " channels";
    EXPECT_FALSE(individual);
  }
  // The whole run of digits is compared: "cap-71" begins with 7 but holds 71.
  EXPECT_TRUE(configNameHoldsChannelCount(QStringLiteral("cap-7.qvcfg"), 7));
  EXPECT_FALSE(configNameHoldsChannelCount(QStringLiteral("cap-71.qvcfg"), 7));
}

TEST(ChannelConfigLookup, IndividualFileBesideTheRecordingWinsAndSetsTheFlag) {
  vornaTest::application();
  const auto recording = vornaTest::scratchFile("configlookup", "s01.bdf");
  const auto individualPath = vornaTest::scratchFile("configlookup", "s01.qvcfg");
  vornaTest::writeBytes(individualPath, "x");
  const QVornaData::QVornaDef def;
  bool individual = false;
  // The default list has an entry for 72 channels too, so getting the path beside the recording
  // shows that the individual file is preferred and not merely the only match.
  const QString found = findChannelConfigFile(
      def, &individual, QString::fromStdString(recording.string()), 72, false);
  EXPECT_TRUE(individual);
  EXPECT_EQ(found, QString::fromStdString(individualPath.string()));
}

// A final epoch file's configuration: first under the file's own candidate name, then under the
// name before ".APP.E1" / ".APP.SES" (any case) where that differs.
TEST(ChannelConfigLookup, FinalEpochFilesAlsoFindTheNameBeforeTheirSuffix) {
  vornaTest::application();
  struct Case {
    const char* dataFile;
    QStringList names;
  };
  // The names stand in order of preference. For "s02.APP.E1" the file's own rule gives
  // "s02.APP.qvcfg" and cutting the suffix gives "s02.qvcfg". Case matters for the first rule:
  // "s02.e1.app.e1" yields two names where its upper-case form yields one.
  const Case cases[] = {
      {"s02.APP.E1", {"s02.APP.qvcfg", "s02.qvcfg"}},
      {"s02.APP.SES", {"s02.APP.qvcfg", "s02.qvcfg"}},
      {"s02.e1.app.e1", {"s02.e1.app.qvcfg", "s02.e1.qvcfg"}},
      {"s02.E1.APP.E1", {"s02.E1.qvcfg"}}, // both rules give one name
      {"s02.SES.APP.SES", {"s02.SES.qvcfg"}},
      {"s02.bdf", {"s02.qvcfg"}},
      {"s02", {}},
  };
  const auto dir = vornaTest::scratchFile("configlookupfinal", "x").parent_path();
  const QString folder = QString::fromStdString(dir.string()) + QLatin1Char('/');
  const QVornaData::QVornaDef def;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataFile);
    const QString dataFile = folder + QString::fromLatin1(c.dataFile);
    QStringList want;
    for (const QString& name : c.names)
      want << folder + name;
    EXPECT_EQ(individualChannelConfigCandidates(dataFile), want);
    // Each name is found alone; with all of them present the first wins.
    for (qsizetype i = want.size(); i-- > 0;) {
      // The outer loop runs backwards and starts each pass from an empty set. With two names, the
      // first pass creates only want[1] and expects it; the second creates both and expects
      // want[0].
      for (const QString& other : want)
        QFile::remove(other);
      for (qsizetype j = i; j < want.size(); ++j)
        vornaTest::writeBytes(want[j].toStdString(), "x");
      bool individual = false;
      EXPECT_EQ(findChannelConfigFile(def, &individual, dataFile, 72, false), want[i]);
      EXPECT_TRUE(individual);
    }
    // The cases share one folder and some names, such as "s02.qvcfg", so each removes its files
    // before the next.
    for (const QString& name : want)
      QFile::remove(name);
  }
}

TEST(ChannelConfigLookup, FailedSearchWarnsOnlyWhenAsked) {
  vornaTest::application();
  QVornaData::QVornaDef def;
  // With a single entry for 10 channels, a search for 64 is certain to fail.
  def.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("10.qvcfg")};
  QStringList shown;
  QStringList titles;
  const auto previous =
      QVornaUi::setResponder([&](QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons) {
        EXPECT_EQ(icon, QMessageBox::Warning);
        shown << text;
        titles << title;
        return QMessageBox::Ok;
      });
  bool individual = true;
  EXPECT_EQ(findChannelConfigFile(def, &individual, QStringLiteral("/x/a.bdf"), 64, false),
            QString());
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(findChannelConfigFile(def, &individual, QStringLiteral("/x/a.bdf"), 64, true),
            QString());
  // Titled with the road's action where the caller names it.
  EXPECT_EQ(findChannelConfigFile(def, &individual, QStringLiteral("/x/a.bdf"), 64, true,
                                  QStringLiteral("Edit AEM: Open AEM file")),
            QString());
  // Restored before the checks, since the ASSERT below leaves the test on failure and the
  // responder refers to the local lists. Two titles are expected from three searches: the first
  // one was told not to warn.
  QVornaUi::setResponder(previous);
  EXPECT_EQ(titles, QStringList({QStringLiteral("Sensor configuration"),
                                 QStringLiteral("Edit AEM: Open AEM file")}));
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].startsWith(
      QStringLiteral("Failed to find an appropriate channel configuration\nfile for the given 64 "
                     "channels!\n\nMake sure")))
      << shown[0].toStdString();
}

TEST(ChannelConfigLookup, FindFileOrAskSplitsExistingFilesAndAsksOtherwise) {
  vornaTest::application();
  const QString existing =
      QString::fromStdString(vornaTest::scratchFile("fileorask", "head.cot").string());
  vornaTest::writeBytes(existing.toStdString(), "x");
  int asked = 0;
  const auto previous =
      QVornaUi::setFileResponder([&](const QString&, const QString&, const QString&) {
        // An empty answer stands for a user who cancels the file dialog.
        ++asked;
        return QString();
      });
  QString name, folder;
  EXPECT_EQ(findFileOrAsk(name, folder, existing, QString(), QStringLiteral("c"), QString()),
            existing);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(name, QStringLiteral("head.cot"));
  // The folder is handed back with its trailing separator, so joining it with the name needs
  // nothing in between.
  EXPECT_EQ(folder + name, existing);
  // A marker value: after a cancelled question the caller's name must be unchanged.
  name = QStringLiteral("kept");
  EXPECT_EQ(findFileOrAsk(name, folder, QString(), QString(), QStringLiteral("c"), QString()),
            QString());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(name, QStringLiteral("kept"));
  QVornaUi::setFileResponder(previous);
}

TEST(ChannelConfigLookup, LastUsedFolderIsStoredByAnyModeButOne) {
  vornaTest::application();
  // Storing an empty folder first clears what an earlier run may have left.
  defPathSetting(2, QString());
  // Mode 1 only reads, so its path argument is neither returned nor stored. Modes 0 and 2 both
  // store, as the reads after them show.
  EXPECT_EQ(defPathSetting(1, QStringLiteral("/ignored")), QString());
  EXPECT_EQ(defPathSetting(0, QStringLiteral("/data/a/")), QStringLiteral("/data/a/"));
  EXPECT_EQ(defPathSetting(1, QString()), QStringLiteral("/data/a/"));
  defPathSetting(2, QStringLiteral("/data/b/"));
  EXPECT_EQ(defPathSetting(1, QString()), QStringLiteral("/data/b/"));
}

} // namespace

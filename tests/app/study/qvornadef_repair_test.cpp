// Resets with dated backups, the field-by-field check and repair, and files written while four
// fields still shared their keys with others.
#include "studydef_test_helpers.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <string>

using namespace QVornaData;
using namespace vornaTest;

namespace {

using StudyDefRepair = StudyDefTest;

// Returns bare names, sorted, which callers join with the folder again. The pattern fits only
// study files called qvornadef.ini, and folders are left out.
QStringList backupsBeside(const QString& path) {
  return QFileInfo(path).dir().entryList({QStringLiteral("qvornadef_backup_*")}, QDir::Files,
                                         QDir::Name);
}

TEST(StudyDefBackupName, DatedNameBesideTheFile) {
  // The 250 milliseconds do not appear in the name, so two backups within one second get the same
  // time stamp and need the number tested below to tell them apart.
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9, 250));
  // The time is written with hyphens because colons are not allowed in Windows file names.
  EXPECT_EQ(defBackupPath(QStringLiteral("/s/t/qvornadef.ini"), when),
            QStringLiteral("/s/t/qvornadef_backup_2024-03-05T14-07-09.ini"));
  EXPECT_EQ(defBackupPath(QStringLiteral("/s/t/qvornadef.ini"), when, 3),
            QStringLiteral("/s/t/qvornadef_backup_2024-03-05T14-07-09_3.ini"));
  // Only the last suffix is split off: "study.v2.ini" gives "study.v2", then the stamp, then
  // ".ini".
  EXPECT_EQ(defBackupPath(QStringLiteral("/s/study.v2.ini"), when),
            QStringLiteral("/s/study.v2_backup_2024-03-05T14-07-09.ini"));
}

TEST_F(StudyDefRepair, ResetWithBackupKeepsTheOldFile) {
  const QString path = studyFile();
  QVornaDef def = awkwardRecord(1);
  def.saveAll(nullptr, path);
  // A key that no field owns. It must survive in the backup, which is compared byte for byte, and
  // be gone from the new file, because a reset with a backup starts the file afresh.
  QSettings(path, QSettings::IniFormat).setValue("ECG/ECG_Unknown", 1);
  const std::string before = fileText(path);

  bool failed = true;
  def.resetToDefaults(&failed, QString(), true);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(sameFields(def, QVornaDef()));
  const QStringList backups = backupsBeside(path);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(QRegularExpression(
                  QStringLiteral(R"(^qvornadef_backup_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.ini$)"))
                  .match(backups.first())
                  .hasMatch())
      << backups.first().toStdString();
  EXPECT_EQ(fileText(QFileInfo(path).dir().filePath(backups.first())), before);
  // Reads the file through a new record: the record in memory was compared above, and the file
  // must hold the defaults too.
  EXPECT_TRUE(sameFields(QVornaDef(), [&] {
    QVornaDef back;
    back.loadFields(nullptr, path, true);
    return back;
  }()));
  EXPECT_FALSE(rawValue(path, "ECG/ECG_Unknown").isValid());
}

// The two resets normally fall into the same second, so the second must pick a numbered name
// instead of overwriting the first backup. Should the clock tick in between, the stamps differ and
// the same checks hold.
TEST_F(StudyDefRepair, ResetsWithinOneSecondKeepEveryBackup) {
  const QString path = studyFile();
  QVornaDef first = awkwardRecord(2);
  first.saveAll(nullptr, path);
  const std::string firstText = fileText(path);
  first.resetToDefaults(nullptr, QString(), true);
  QVornaDef second = awkwardRecord(3);
  second.saveAll(nullptr, path);
  const std::string secondText = fileText(path);
  bool failed = true;
  second.resetToDefaults(&failed, QString(), true);
  EXPECT_FALSE(failed);

  QStringList backups = backupsBeside(path);
  ASSERT_EQ(backups.size(), 2);
  std::vector<std::string> texts;
  for (const QString& name : backups)
    texts.push_back(fileText(QFileInfo(path).dir().filePath(name)));
  // Searched for rather than compared by position, so the test does not depend on which name sorts
  // first.
  EXPECT_NE(std::find(texts.begin(), texts.end(), firstText), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), secondText), texts.end());
}

TEST_F(StudyDefRepair, ResetWhenTheBackupNamesAreTakenChangesNothing) {
  const QString path = studyFile();
  QVornaDef def = awkwardRecord(4);
  def.saveAll(nullptr, path);
  const std::string before = fileText(path);
  // Every name the reset could choose in the next seconds is a folder already.
  const QDateTime now = QDateTime::currentDateTime();
  // Covers the current second and the two after it, with each attempt number from 1 to
  // defBackupAttempts. A folder blocks a name as well as a file does, and the reset has to run
  // within these three seconds to find them all taken.
  for (int s = 0; s < 3; ++s)
    for (int attempt = 1; attempt <= defBackupAttempts; ++attempt)
      QDir().mkpath(defBackupPath(path, now.addSecs(s), attempt));
  bool failed = false;
  def.resetToDefaults(&failed, QString(), true);
  EXPECT_TRUE(failed);
  // No backup means no reset: the backup has to succeed before the file or the record is touched,
  // otherwise the user's settings would be lost without a copy.
  EXPECT_EQ(fileText(path), before);
  EXPECT_TRUE(sameFields(def, awkwardRecord(4)));
}

TEST_F(StudyDefRepair, ResetWithoutBackupKeepsUnknownKeys) {
  const QString path = studyFile();
  QVornaDef def = awkwardRecord(5);
  def.saveAll(nullptr, path);
  QSettings(path, QSettings::IniFormat).setValue("OTHER/Key", "kept");
  // Without a backup only the record's own fields are rewritten in place. Foreign keys stay, since
  // nothing else would preserve them.
  def.resetToDefaults(nullptr, QString(), false);
  EXPECT_TRUE(backupsBeside(path).isEmpty());
  EXPECT_EQ(rawValue(path, "OTHER/Key").toString(), "kept");
  EXPECT_EQ(rawValue(path, "ECG/ECG_AnalysisSampleRate").toInt(), 400);

  const QString fresh = studyFile("fresh/qvornadef.ini");
  // The folder has to be there for the file to be written. With no old file there is nothing to
  // back up, so asking for a backup neither fails nor leaves one.
  QDir().mkpath(QFileInfo(fresh).absolutePath());
  QVornaDef other;
  bool failed = true;
  other.resetToDefaults(&failed, fresh, true);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(QFileInfo::exists(fresh));
  EXPECT_TRUE(backupsBeside(fresh).isEmpty());
}

// A list claiming 2^32 - 2^28 entries, which the settings class reserved 90 GB for on any read or
// write of the file: nothing reads or writes it, the check names the value, and a reset keeps it
// as a backup.
TEST_F(StudyDefRepair, ABinaryValueTheProgramNeverWritesKeepsTheFileUntouched) {
  const QString path = studyFile();
  QVornaDef def = awkwardRecord(6);
  def.saveAll(nullptr, path);
  {
    // The line is appended as raw bytes past QSettings, and the doubled backslashes become single
    // ones in the file. The block closes the file, and so flushes it, before its text is read.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[OTHER]\nList=@Variant(\\0\\0\\0\\xb\\xf0\\0\\0\\0)\n");
  }
  const std::string before = fileText(path);

  bool failed = false;
  QVornaDef read;
  read.loadFields(&failed, path, false);
  EXPECT_TRUE(failed);
  // The other values in the file are valid, yet none is loaded: the refusal covers the whole file,
  // not just the one value.
  EXPECT_TRUE(sameFields(read, QVornaDef()));
  bool incomplete = false;
  int count = -1;
  QString key;
  QString group;
  // The lenient check refuses as well, because a repair would have to read and write the file.
  // Here the key receives a message about the value rather than a field name.
  read.checkAndRepair(&incomplete, &count, &key, &group, path, false);
  EXPECT_TRUE(incomplete);
  EXPECT_TRUE(key.startsWith(QStringLiteral("the value of \"List\""))) << key.toStdString();
  failed = false;
  read.loadAndComplete(&failed, path, false);
  EXPECT_TRUE(failed);
  // saveField has no failure flag, so the comparison of the file's bytes further down is what
  // shows that it wrote nothing.
  read.saveField("ECG", "ECG_AnalysisSampleRate", 250);
  bool notFound = true;
  read.writeFieldDefault(&notFound, QStringLiteral("ECG"),
                         QStringLiteral("ECG_AnalysisSampleRate"));
  failed = false;
  read.saveAll(&failed, path);
  EXPECT_TRUE(failed);
  EXPECT_EQ(fileText(path), before);

  failed = true;
  // No backup is asked for, but one must appear: the file cannot be read, so the reset may not
  // discard it. This is the one writer in the test that is allowed to replace it.
  read.resetToDefaults(&failed, path, false);
  EXPECT_FALSE(failed);
  const QStringList backups = backupsBeside(path);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_EQ(fileText(QFileInfo(path).dir().filePath(backups.first())), before);
  EXPECT_EQ(rawValue(path, "ECG/ECG_AnalysisSampleRate").toInt(), 400);
}

TEST_F(StudyDefRepair, CheckOfAMissingFile) {
  // Filled with other values than the defaults, so the last check can show that a missing file
  // leaves the record alone.
  QVornaDef def = awkwardRecord(6);
  bool incomplete = false;
  int count = -1;
  // The group starts as "x" to show that the check clears it. In the same way the count must go
  // from -1 to 0.
  QString key, group = QStringLiteral("x");
  def.checkAndRepair(&incomplete, &count, &key, &group, studyFile(), true);
  EXPECT_TRUE(incomplete);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(key, QStringLiteral("File existence"));
  EXPECT_TRUE(group.isEmpty());
  EXPECT_TRUE(sameFields(def, awkwardRecord(6)));
}

TEST_F(StudyDefRepair, StrictCheckStopsAtAMissingField) {
  const QString path = fileWithout(awkwardRecord(7), 7, "without7.ini");
  // Flags stored in non-canonical forms before the gap are written back converted; a number
  // that is no number stays as typed (written back, it would be 0, a value nobody chose).
  {
    // The block destroys the QSettings, and so writes its changes to disk, before the check opens
    // the file.
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue("ECG/ECG_FilterPromptForSettingsStatus", "1");
    settings.setValue("ECG/ECG_AnalysisSampleRate", "4x");
  }
  QVornaDef def;
  bool incomplete = false;
  int count = 0;
  QString key, group;
  def.checkAndRepair(&incomplete, &count, &key, &group, path, true);
  EXPECT_TRUE(incomplete);
  // Fields are counted from 1, so the count is the position at which the check stopped, here the
  // removed field 7, and key and group name that field.
  EXPECT_EQ(count, 7);
  EXPECT_EQ(key, QLatin1String(entryAt(7).key));
  EXPECT_EQ(group, QStringLiteral("ECG"));
  // A strict check that fails loads nothing, not even the fields it passed before the gap. The
  // flag converted on the way is in the file all the same.
  EXPECT_TRUE(sameFields(def, QVornaDef()));
  EXPECT_NE(fileText(path).find("ECG_FilterPromptForSettingsStatus=true\n"), std::string::npos);
  EXPECT_NE(fileText(path).find("ECG_AnalysisSampleRate=4x\n"), std::string::npos);
}

TEST_F(StudyDefRepair, LenientCheckRepairsAndLoads) {
  const QVornaDef saved = awkwardRecord(8);
  // Field 400 is left out, far from either end, so the check has to repair it and then go on
  // through the rest.
  const QString path = fileWithout(saved, 400, "without400.ini");
  QVornaDef def;
  bool incomplete = true;
  int count = 0;
  QString key, group;
  def.checkAndRepair(&incomplete, &count, &key, &group, path, false);
  EXPECT_FALSE(incomplete);
  // All 851 fields were passed, so key and group are left naming the last one rather than the one
  // repaired.
  EXPECT_EQ(count, 851);
  EXPECT_EQ(key, QStringLiteral("RAWTOOLS_ReduceDecimate_SampleFile"));
  EXPECT_EQ(group, QStringLiteral("RAWTOOLS"));
  const QVornaDef expected = withDefaultAt(saved, 400);
  EXPECT_TRUE(sameFields(def, expected));
  // The default must be in the file too, not just in the record, or the strict check below would
  // stop at 400.
  EXPECT_EQ(rawValue(path, settingsKeyAt(400)).toInt(), entryAt(400).defaultValue.toInt());

  // A complete file passes the strict check and is loaded.
  QVornaDef again;
  again.checkAndRepair(&incomplete, &count, nullptr, nullptr, path, true);
  EXPECT_FALSE(incomplete);
  EXPECT_EQ(count, 851);
  EXPECT_TRUE(sameFields(again, expected));
}

TEST_F(StudyDefRepair, EmptyListsAreValuesNotGaps) {
  const QString path = studyFile();
  QVornaDef saved;
  saved.CHANNELNAMING_EcgLabels.clear();
  saved.OPTIONALCHANNELS_ChannelLabels.clear();
  saved.saveAll(nullptr, path);
  // QSettings writes an empty list with the same marker as an invalid QVariant. The text alone
  // cannot tell the two apart, so the check has to decide by the type of the field.
  EXPECT_NE(fileText(path).find("CHANNELNAMING_EcgLabels=@Invalid()\n"), std::string::npos);
  QVornaDef def;
  bool incomplete = true;
  def.checkAndRepair(&incomplete, nullptr, nullptr, nullptr, path, true);
  EXPECT_FALSE(incomplete);
  EXPECT_TRUE(def.CHANNELNAMING_EcgLabels.isEmpty());
  EXPECT_TRUE(sameFields(def, saved));
  // The empty-variant marker under a field of another type is still a gap.
  QSettings(path, QSettings::IniFormat).setValue("ECG/ECG_WWidth", QVariant());
  // The same marker now stands under a number, and the strict check that passed a moment ago has
  // to report a gap.
  def.checkAndRepair(&incomplete, nullptr, nullptr, nullptr, path, true);
  EXPECT_TRUE(incomplete);
}

// A check of a complete file whose every value reads as its field's leaves a hand-edited layout
// (spaces, a comment, quotes) as the user wrote it.
TEST_F(StudyDefRepair, CheckKeepsAHandEditedFileAsItStands) {
  QVornaDef saved = awkwardRecord(9);
  // The store keeps a password under the file's own path, which the copies below do not have.
  saved.RESULTS_Sql_PassWord = QStringLiteral("INVALID");
  const QString canonicalPath = studyFile("canonical.ini");
  // Saves a copy, so that saveAll cannot change the record the loop compares with later.
  QVornaDef(saved).saveAll(nullptr, canonicalPath);
  const std::string canonical = fileText(canonicalPath);
  const std::string value = std::to_string(saved.ECG_AnalysisSampleRate);
  const std::string rate = "ECG_AnalysisSampleRate=" + value + "\n";
  // The loop looks for this line again and hands its position to replace, which throws if the line
  // is not there.
  ASSERT_NE(canonical.find(rate), std::string::npos);
  struct Edit {
    const char* name;
    std::string replacement;
  };
  const Edit edits[] = {
      {"spaces around the equals sign", "ECG_AnalysisSampleRate = " + value + "\n"},
      {"a comment line", rate + "; set by hand\n"},
      {"a quoted number", "ECG_AnalysisSampleRate=\"" + value + "\"\n"},
  };
  int n = 0;
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    const QString path = studyFile("edited" + std::to_string(++n) + ".ini");
    // Each case starts from the untouched text, so the edits do not add up.
    std::string text = canonical;
    text.replace(text.find(rate), rate.size(), edit.replacement);
    writeBytes(path.toStdString(), text);
    QVornaDef def;
    bool incomplete = true;
    def.checkAndRepair(&incomplete, nullptr, nullptr, nullptr, path, true);
    EXPECT_FALSE(incomplete);
    EXPECT_TRUE(sameFields(def, saved));
    // The user's lines are theirs: the check reads them and writes nothing it need not.
    EXPECT_EQ(fileText(path), text);
  }
}

// What a lenient check loads is what reading the repaired file gives, whatever it repaired.
TEST_F(StudyDefRepair, LenientCheckLoadsWhatTheRepairedFileHolds) {
  // The damage is a plain function pointer, which works because the lambdas in the table capture
  // nothing.
  struct Damage {
    const char* name;
    void (*apply)(QSettings&);
  };
  const Damage damages[] = {
      {"nothing", [](QSettings&) {}},
      {"fields missing",
       [](QSettings& s) {
         // The first field, one from the middle and the last of the 851, so that a repair that
         // skips either end is noticed.
         s.remove(settingsKeyAt(1));
         s.remove(settingsKeyAt(400));
         s.remove(settingsKeyAt(851));
       }},
      {"values in other forms",
       [](QSettings& s) {
         // Three kinds in one file: a flag that gets converted, a number that stays as typed, and
         // an empty variant. Whatever the check makes of each, a later read has to give the same.
         s.setValue("ECG/ECG_FilterPromptForSettingsStatus", "1");
         s.setValue("ECG/ECG_AnalysisSampleRate", "4x");
         s.setValue(settingsKeyAt(2), QVariant());
       }},
      {"a clear-text password",
       [](QSettings& s) { s.setValue("RESULTS/RESULTS_Sql_PassWord", "secret, 1"); }},
  };
  int n = 0;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const QString path = studyFile("damaged" + std::to_string(++n) + ".ini");
    // n was raised just above, so the four cases use records 11 to 14.
    QVornaDef(awkwardRecord(10 + n)).saveAll(nullptr, path);
    {
      QSettings settings(path, QSettings::IniFormat);
      damage.apply(settings);
    }
    QVornaDef checked;
    bool incomplete = true;
    checked.checkAndRepair(&incomplete, nullptr, nullptr, nullptr, path, false);
    EXPECT_FALSE(incomplete);
    QVornaDef reread;
    bool failed = true;
    // The second record reads what the repair left on disk. A repair made only in memory, or only
    // in the file, would make the two differ.
    reread.loadFields(&failed, path, true);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(sameFields(checked, reread));
  }
}

// A file as written while the four fields still shared the keys of others: the shared key holds
// the value of the last field that wrote it, and the fields' own keys are absent.
QString fileWithSharedKeys(const std::string& name) {
  const QString path = studyFile(name);
  QVornaDef def;
  def.saveAll(nullptr, path);
  QSettings settings(path, QSettings::IniFormat);
  for (const char* own :
       {"CALCULATE/CALCULATE_AverageByFactorialDesignStatus2",
        "CALCULATE/CALCULATE_AverageByFactorialDesignStatus3",
        "CLUSTER/CLUSTER_negativeStatsStatus2", "CLUSTER/CLUSTER_positiveStatsStatus2"})
    settings.remove(own);
  // The shared values are the opposite of the defaults of the fields that lost their keys: true
  // where the second and third design flags and the second negative flag default to false, false
  // where the second positive flag defaults to true. Falling back to a default instead of the
  // shared key would therefore be seen.
  settings.setValue("CALCULATE/CALCULATE_AverageByFactorialDesignStatus", true);
  settings.setValue("CLUSTER/CLUSTER_negativeStatsStatus", true);
  settings.setValue("CLUSTER/CLUSTER_positiveStatsStatus", false);
  return path;
}

TEST_F(StudyDefRepair, FilesWithSharedKeysKeepLoading) {
  const QString path = fileWithSharedKeys("shared.ini");
  QVornaDef def;
  bool failed = true;
  def.loadFields(&failed, path, true);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(def.CALCULATE_AverageByFactorialDesignStatus);
  EXPECT_TRUE(def.CALCULATE_AverageByFactorialDesignStatus2);
  EXPECT_TRUE(def.CALCULATE_AverageByFactorialDesignStatus3);
  EXPECT_TRUE(def.CLUSTER_negativeStatsStatus && def.CLUSTER_negativeStatsStatus2);
  EXPECT_FALSE(def.CLUSTER_positiveStatsStatus || def.CLUSTER_positiveStatsStatus2);

  bool incomplete = true;
  QVornaDef checked;
  // The strict check must not count the four absent keys as gaps, because the shared keys supply
  // their values.
  checked.checkAndRepair(&incomplete, nullptr, nullptr, nullptr,
                         fileWithSharedKeys("shared-check.ini"), true);
  EXPECT_FALSE(incomplete);
  EXPECT_TRUE(sameFields(checked, def));

  QVornaDef completed;
  completed.loadAndComplete(&failed, fileWithSharedKeys("shared-complete.ini"), true);
  EXPECT_TRUE(sameFields(completed, def));
  // loadAndComplete also writes the missing key, with the shared value true and not the default
  // false. From then on the field no longer depends on the shared key.
  EXPECT_EQ(rawValue(completed.filePath, "CLUSTER/CLUSTER_negativeStatsStatus2").toString(),
            "true");
}

TEST_F(StudyDefRepair, FieldsThatSharedKeysNowKeepTheirOwnValues) {
  const QString path = studyFile();
  QVornaDef def;
  // False, true, false cannot be held by one shared key: the last write would win and all three
  // would read false.
  def.CALCULATE_AverageByFactorialDesignStatus = false;
  def.CALCULATE_AverageByFactorialDesignStatus2 = true;
  def.CALCULATE_AverageByFactorialDesignStatus3 = false;
  def.CLUSTER_positiveStatsStatus = false;
  def.CLUSTER_positiveStatsStatus2 = true;
  def.saveAll(nullptr, path);
  QVornaDef back;
  back.loadFields(nullptr, path, true);
  EXPECT_TRUE(sameFields(back, def));

  // Changes the third flag alone. The first must stay false in the record, and the re-read below
  // shows the same for the file.
  back.saveField("CALCULATE", "CALCULATE_AverageByFactorialDesignStatus3", true);
  EXPECT_TRUE(back.CALCULATE_AverageByFactorialDesignStatus3);
  EXPECT_FALSE(back.CALCULATE_AverageByFactorialDesignStatus);
  QVornaDef again;
  again.loadFields(nullptr, path, true);
  EXPECT_TRUE(sameFields(again, back));
}

} // namespace

// The results-database password: kept in the credential store, never in the study file.
#include "studydef_test_helpers.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <string>

using namespace QVornaData;
using vornaTest::fileText;
using vornaTest::LogCapture;
using vornaTest::rawValue;
using vornaTest::studyFile;

namespace {

// The ä and the comma both matter: the INI format escapes the one and treats an unquoted other as
// a list separator, so the value also shows whether the text survives the way to the store and
// back.
const QString secret = QStringLiteral("s3cr3t-Pässword, with comma");
// Group and key as QSettings sees them. The tests use it to read or plant the value directly in
// the file, past QVornaDef.
const char* const passwordKey = "RESULTS/RESULTS_Sql_PassWord";

class StudyDefPassword : public vornaTest::StudyDefTest {
protected:
  // An entry is named by the absolute file path, a "#" and the field name, so two files in one
  // folder have separate passwords. A missing entry comes back as a null QString, which the reset
  // test relies on.
  QString entryFor(const QString& path) {
    return keyring.store->entries.value(QFileInfo(path).absoluteFilePath() +
                                        QStringLiteral("#RESULTS_Sql_PassWord"));
  }
  // Looks for the ASCII start of the secret only. QSettings writes the ä as an escape, so a search
  // for the whole text would miss a password that did leak into the file.
  bool clearTextIn(const QString& path) {
    return fileText(path).find("s3cr3t") != std::string::npos;
  }
};

TEST_F(StudyDefPassword, SaveAllKeepsItOutOfTheFile) {
  const QString path = studyFile();
  QVornaDef def;
  def.RESULTS_Sql_PassWord = secret;
  // The flag starts at true, so the check below passes only if saveAll sets it to false itself.
  bool failed = true;
  def.saveAll(&failed, path);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(clearTextIn(path));
  EXPECT_EQ(rawValue(path, passwordKey).toString(), "INVALID");
  EXPECT_EQ(entryFor(path), secret);

  // A second record that has never held the password: what it loads must come from the store,
  // found by the file's path.
  QVornaDef back;
  back.loadFields(&failed, path, true);
  EXPECT_EQ(back.RESULTS_Sql_PassWord, secret);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, secret);
}

TEST_F(StudyDefPassword, SaveFieldKeepsItOutOfTheFile) {
  const QString path = studyFile();
  QVornaDef def(path);
  // No file has been written yet. One call has to update the member, the store entry and the file
  // together.
  def.saveField("RESULTS", "RESULTS_Sql_PassWord", secret);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, secret);
  EXPECT_FALSE(clearTextIn(path));
  EXPECT_EQ(entryFor(path), secret);

  // "INVALID" means no password: the store entry goes.
  def.saveField("RESULTS", "RESULTS_Sql_PassWord", QStringLiteral("INVALID"));
  // The whole map must be empty: the marker removes the entry and is not itself stored as a
  // password.
  EXPECT_TRUE(keyring.store->entries.isEmpty());
}

TEST_F(StudyDefPassword, EachFileHasItsOwnEntry) {
  const QString a = studyFile("a.ini");
  const QString b = studyFile("b.ini");
  QVornaDef def;
  // The same record is saved to two paths in turn. The entry must follow the path given to
  // saveAll, so the second save may not replace the password of a.ini.
  def.RESULTS_Sql_PassWord = QStringLiteral("for-a");
  def.saveAll(nullptr, a);
  def.RESULTS_Sql_PassWord = QStringLiteral("for-b");
  def.saveAll(nullptr, b);
  QVornaDef back;
  back.loadFields(nullptr, a, true);
  EXPECT_EQ(back.RESULTS_Sql_PassWord, QStringLiteral("for-a"));
  back.loadFields(nullptr, b, true);
  EXPECT_EQ(back.RESULTS_Sql_PassWord, QStringLiteral("for-b"));
  // A record without a password, saved beside two files that have one, must read back its own
  // default and neither "for-a" nor "for-b".
  QVornaDef none;
  none.saveAll(nullptr, studyFile("c.ini"));
  none.loadFields(nullptr, QString(), true);
  EXPECT_EQ(none.RESULTS_Sql_PassWord, QStringLiteral("INVALID"));
}

TEST_F(StudyDefPassword, ClearTextInAnOldFileIsMovedOnFirstRead) {
  const QString path = studyFile();
  // The full save comes first so that every other key is present. The temporary QSettings on the
  // next line writes to disk when it is destroyed at the end of its statement, before the file is
  // looked at.
  QVornaDef().saveAll(nullptr, path);
  QSettings(path, QSettings::IniFormat).setValue(passwordKey, secret);
  // Without this the later check for no clear text would pass even if the password had never been
  // in the file.
  ASSERT_TRUE(clearTextIn(path));

  QVornaDef def;
  bool failed = true;
  def.loadFields(&failed, path, false);
  EXPECT_FALSE(failed);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, secret);
  // A plain read has rewritten the file here: the password went to the store and its clear text
  // was taken out.
  EXPECT_FALSE(clearTextIn(path));
  EXPECT_EQ(entryFor(path), secret);

  // The same through the check the study handling runs.
  const QString other = studyFile("other.ini");
  // A different path has no store entry yet, so the password moved above cannot stand in for the
  // one planted here.
  QVornaDef().saveAll(nullptr, other);
  QSettings(other, QSettings::IniFormat).setValue(passwordKey, secret);
  QVornaDef checked;
  bool incomplete = true;
  // Even the strict check must move the password and load the record, without counting the clear
  // text as a gap.
  checked.checkAndRepair(&incomplete, nullptr, nullptr, nullptr, other, true);
  EXPECT_FALSE(incomplete);
  EXPECT_EQ(checked.RESULTS_Sql_PassWord, secret);
  EXPECT_FALSE(clearTextIn(other));
}

// Lines of the capture that speak of the credential store.
int storeLines() {
  int n = 0;
  for (const QString& line : LogCapture::lines())
    if (line.contains(QStringLiteral("credential store")))
      ++n;
  return n;
}

TEST_F(StudyDefPassword, AStoreThatRefusesLosesNothing) {
  const QString path = studyFile();
  QVornaDef().saveAll(nullptr, path);
  QSettings(path, QSettings::IniFormat).setValue(passwordKey, secret);
  // Set only after the file is prepared, so the refusal first meets the password during the load
  // below.
  keyring.store->refuse = true;
  LogCapture log;

  // Left in the file rather than lost.
  QVornaDef def;
  def.loadFields(nullptr, path, true);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, secret);
  EXPECT_TRUE(clearTextIn(path));

  // Saving writes the file all the same: the password stays for the session, not in clear text.
  bool failed = true;
  const QString saved = studyFile("new.ini");
  def.saveAll(&failed, saved);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(clearTextIn(saved));
  EXPECT_EQ(rawValue(saved, passwordKey).toString(), "INVALID");
  QVornaDef back;
  // Neither new.ini nor the store holds the password, and this is another record, so the value
  // must be kept for the session outside the record that was saved.
  back.loadFields(&failed, saved, true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(back.RESULTS_Sql_PassWord, secret);

  // Without a password to keep, an unreachable store is no failure.
  QVornaDef none;
  none.saveAll(&failed, studyFile("none.ini"));
  EXPECT_FALSE(failed);

  // The failures were logged, without the password.
  EXPECT_FALSE(LogCapture::lines().isEmpty());
  for (const QString& line : LogCapture::lines())
    EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t"))) << line.toStdString();
}

TEST_F(StudyDefPassword, AnUnreachableStoreIsSaidOnceAndAskedOnce) {
  keyring.store->refuse = true;
  LogCapture log;
  QVornaDef def;
  def.RESULTS_Sql_PassWord = secret;
  // Five rounds of saveAll, saveField and loadFields make 15 operations, and the two resets below
  // make 17. Together they may reach the store once and log one line about it, so the first
  // refusal has to be remembered across records and files.
  for (int save = 0; save < 5; ++save) {
    bool failed = true;
    def.saveAll(&failed, studyFile("a.ini"));
    EXPECT_FALSE(failed);
    def.saveField("RESULTS", "RESULTS_Sql_PassWord", secret);
    def.loadFields(&failed, studyFile("a.ini"), true);
    EXPECT_FALSE(failed);
    EXPECT_EQ(def.RESULTS_Sql_PassWord, secret);
  }
  // A new study and a reset neither fail nor say more.
  bool failed = true;
  QVornaDef(studyFile("b.ini")).resetToDefaults(&failed, studyFile("b.ini"), true);
  EXPECT_FALSE(failed);
  def.resetToDefaults(&failed, QString(), true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(keyring.store->calls, 1);
  EXPECT_EQ(storeLines(), 1) << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(clearTextIn(studyFile("a.ini")));
  for (const QString& line : LogCapture::lines())
    EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t"))) << line.toStdString();
}

TEST_F(StudyDefPassword, NoPasswordNeedsNoStore) {
  keyring.store->refuse = true;
  LogCapture log;
  // Nothing typed: saved, read back as it was, and nothing to say about the store.
  QVornaDef def;
  // An empty password is distinct from the default "INVALID" and must not turn into it on the way
  // through the file.
  def.RESULTS_Sql_PassWord = QString();
  bool failed = true;
  def.saveAll(&failed, studyFile("empty.ini"));
  EXPECT_FALSE(failed);
  QVornaDef back;
  back.loadFields(&failed, studyFile("empty.ini"), true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(back.RESULTS_Sql_PassWord, QString());
  EXPECT_EQ(storeLines(), 0) << LogCapture::lines().join(QLatin1Char('\n')).toStdString();

  // The default: a new study's file, written and read again, says it at most once.
  for (int pass = 0; pass < 3; ++pass) {
    QVornaDef fresh;
    fresh.resetToDefaults(&failed, studyFile("default.ini"), true);
    EXPECT_FALSE(failed);
    back.loadFields(&failed, studyFile("default.ini"), true);
    EXPECT_FALSE(failed);
    EXPECT_EQ(back.RESULTS_Sql_PassWord, QStringLiteral("INVALID"));
  }
  EXPECT_LE(storeLines(), 1) << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(StudyDefPassword, ResetClearsItAndTheBackupKeepsIt) {
  const QString path = studyFile();
  QVornaDef def;
  def.RESULTS_Sql_PassWord = secret;
  def.saveAll(nullptr, path);
  bool failed = true;
  // With no path given, the reset works on the file of the last save, as the vanished entry below
  // shows.
  def.resetToDefaults(&failed, QString(), true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, QStringLiteral("INVALID"));
  EXPECT_TRUE(entryFor(path).isNull());

  const QStringList backups =
      QFileInfo(path).dir().entryList({QStringLiteral("qvornadef_backup_*")}, QDir::Files);
  // Must stop the test on failure, since first() needs a list that is not empty.
  ASSERT_EQ(backups.size(), 1);
  const QString backup = QFileInfo(path).dir().filePath(backups.first());
  QVornaDef restored;
  // The backup has its own path and therefore its own entry. The reset has to store the password
  // under the backup's name as well as drop the original's, or the backup would restore without
  // it.
  restored.loadFields(nullptr, backup, true);
  EXPECT_EQ(restored.RESULTS_Sql_PassWord, secret);
}

TEST_F(StudyDefPassword, BackupOfAClearTextFileHoldsNoClearText) {
  const QString path = studyFile();
  QVornaDef().saveAll(nullptr, path);
  QSettings(path, QSettings::IniFormat).setValue(passwordKey, secret);
  QVornaDef def;
  // The reset is the first access to this file since the clear text was planted. A plain copy
  // would carry the password into the backup, so it has to be moved to the store as part of the
  // reset.
  def.resetToDefaults(nullptr, path, true);
  const QStringList backups =
      QFileInfo(path).dir().entryList({QStringLiteral("qvornadef_backup_*")}, QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  const QString backup = QFileInfo(path).dir().filePath(backups.first());
  EXPECT_FALSE(clearTextIn(backup));
  QVornaDef restored;
  restored.loadFields(nullptr, backup, true);
  EXPECT_EQ(restored.RESULTS_Sql_PassWord, secret);
}

} // namespace

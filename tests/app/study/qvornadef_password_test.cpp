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

const QString secret = QStringLiteral("s3cr3t-Pässword, with comma");
const char* const passwordKey = "RESULTS/RESULTS_Sql_PassWord";

class StudyDefPassword : public vornaTest::StudyDefTest {
protected:
  QString entryFor(const QString& path) {
    return keyring.store->entries.value(QFileInfo(path).absoluteFilePath() +
                                        QStringLiteral("#RESULTS_Sql_PassWord"));
  }
  bool clearTextIn(const QString& path) {
    return fileText(path).find("s3cr3t") != std::string::npos;
  }
};

TEST_F(StudyDefPassword, SaveAllKeepsItOutOfTheFile) {
  const QString path = studyFile();
  QVornaDef def;
  def.RESULTS_Sql_PassWord = secret;
  bool failed = true;
  def.saveAll(&failed, path);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(clearTextIn(path));
  EXPECT_EQ(rawValue(path, passwordKey).toString(), "INVALID");
  EXPECT_EQ(entryFor(path), secret);

  QVornaDef back;
  back.loadFields(&failed, path, true);
  EXPECT_EQ(back.RESULTS_Sql_PassWord, secret);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, secret);
}

TEST_F(StudyDefPassword, SaveFieldKeepsItOutOfTheFile) {
  const QString path = studyFile();
  QVornaDef def(path);
  def.saveField("RESULTS", "RESULTS_Sql_PassWord", secret);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, secret);
  EXPECT_FALSE(clearTextIn(path));
  EXPECT_EQ(entryFor(path), secret);

  // "INVALID" means no password: the store entry goes.
  def.saveField("RESULTS", "RESULTS_Sql_PassWord", QStringLiteral("INVALID"));
  EXPECT_TRUE(keyring.store->entries.isEmpty());
}

TEST_F(StudyDefPassword, EachFileHasItsOwnEntry) {
  const QString a = studyFile("a.ini");
  const QString b = studyFile("b.ini");
  QVornaDef def;
  def.RESULTS_Sql_PassWord = QStringLiteral("for-a");
  def.saveAll(nullptr, a);
  def.RESULTS_Sql_PassWord = QStringLiteral("for-b");
  def.saveAll(nullptr, b);
  QVornaDef back;
  back.loadFields(nullptr, a, true);
  EXPECT_EQ(back.RESULTS_Sql_PassWord, QStringLiteral("for-a"));
  back.loadFields(nullptr, b, true);
  EXPECT_EQ(back.RESULTS_Sql_PassWord, QStringLiteral("for-b"));
  QVornaDef none;
  none.saveAll(nullptr, studyFile("c.ini"));
  none.loadFields(nullptr, QString(), true);
  EXPECT_EQ(none.RESULTS_Sql_PassWord, QStringLiteral("INVALID"));
}

TEST_F(StudyDefPassword, ClearTextInAnOldFileIsMovedOnFirstRead) {
  const QString path = studyFile();
  QVornaDef().saveAll(nullptr, path);
  QSettings(path, QSettings::IniFormat).setValue(passwordKey, secret);
  ASSERT_TRUE(clearTextIn(path));

  QVornaDef def;
  bool failed = true;
  def.loadFields(&failed, path, false);
  EXPECT_FALSE(failed);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, secret);
  EXPECT_FALSE(clearTextIn(path));
  EXPECT_EQ(entryFor(path), secret);

  // The same through the check the study handling runs.
  const QString other = studyFile("other.ini");
  QVornaDef().saveAll(nullptr, other);
  QSettings(other, QSettings::IniFormat).setValue(passwordKey, secret);
  QVornaDef checked;
  bool incomplete = true;
  checked.checkAndRepair(&incomplete, nullptr, nullptr, nullptr, other, true);
  EXPECT_FALSE(incomplete);
  EXPECT_EQ(checked.RESULTS_Sql_PassWord, secret);
  EXPECT_FALSE(clearTextIn(other));
}

TEST_F(StudyDefPassword, AStoreThatRefusesLosesNothing) {
  const QString path = studyFile();
  QVornaDef().saveAll(nullptr, path);
  QSettings(path, QSettings::IniFormat).setValue(passwordKey, secret);
  keyring.store->refuse = true;
  LogCapture log;

  // Left in the file rather than lost.
  QVornaDef def;
  def.loadFields(nullptr, path, true);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, secret);
  EXPECT_TRUE(clearTextIn(path));

  // Saving cannot keep it anywhere safe: reported, and still not written in clear.
  bool failed = false;
  def.saveAll(&failed, studyFile("new.ini"));
  EXPECT_TRUE(failed);
  EXPECT_FALSE(clearTextIn(studyFile("new.ini")));

  // Without a password to keep, an unreachable store is no failure.
  QVornaDef none;
  none.saveAll(&failed, studyFile("none.ini"));
  EXPECT_FALSE(failed);

  // The failures were logged, without the password.
  EXPECT_FALSE(LogCapture::lines().isEmpty());
  for (const QString& line : LogCapture::lines())
    EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t"))) << line.toStdString();
}

TEST_F(StudyDefPassword, ResetClearsItAndTheBackupKeepsIt) {
  const QString path = studyFile();
  QVornaDef def;
  def.RESULTS_Sql_PassWord = secret;
  def.saveAll(nullptr, path);
  bool failed = true;
  def.resetToDefaults(&failed, QString(), true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(def.RESULTS_Sql_PassWord, QStringLiteral("INVALID"));
  EXPECT_TRUE(entryFor(path).isNull());

  const QStringList backups =
      QFileInfo(path).dir().entryList({QStringLiteral("qvornadef_backup_*")}, QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  const QString backup = QFileInfo(path).dir().filePath(backups.first());
  QVornaDef restored;
  restored.loadFields(nullptr, backup, true);
  EXPECT_EQ(restored.RESULTS_Sql_PassWord, secret);
}

TEST_F(StudyDefPassword, BackupOfAClearTextFileHoldsNoClearText) {
  const QString path = studyFile();
  QVornaDef().saveAll(nullptr, path);
  QSettings(path, QSettings::IniFormat).setValue(passwordKey, secret);
  QVornaDef def;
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

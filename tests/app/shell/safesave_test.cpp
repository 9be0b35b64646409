// Saves over a kept file: a write that fails on the way (a full disk), a folder that takes no new
// file and an unchanged save all leave the old file as it was; a complete save replaces it, keeps
// links, permissions, owner and group, and leaves nothing beside. A refusal names the user's file.
#include "failingwrites.h"
#include "ordinaryuser.h"
#include "vornatest.h"

#include "shell/safesave.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QStringList entries(const QTemporaryDir& dir) {
  return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

const QByteArray kOldIni = "[General]\nold=1\n\n[Other]\nkept=2\n";

void manyKeys(QSettings& s) {
  s.clear();
  for (int i = 0; i < 200; ++i)
    s.setValue(QStringLiteral("group/key%1").arg(i), QString(40, QLatin1Char('v')));
}

} // namespace

TEST(SafeSave, AFailedWriteKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = dir.filePath(QStringLiteral("kept.vws"));
  const QString text = dir.filePath(QStringLiteral("kept.txt"));
  writeFile(ini, kOldIni);
  writeFile(text, "old text");
  QString iniWhy, textWhy;
  bool iniSaved = true, textSaved = true;
  {
    vornaTest::FileSizeLimit full(256);
    if (!full.isActive())
      GTEST_SKIP() << "the file size limit cannot be set";
    iniSaved = QVornaShell::saveSettingsFile(ini, manyKeys, &iniWhy);
    // Small enough to stay in the file's buffer until commit: the failing flush must count.
    QSaveFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'n'));
    textSaved = QVornaShell::commitSaveFile(file, &textWhy);
  }
  EXPECT_FALSE(iniSaved);
  // The user's file is named, not the file beside it that the save wrote.
  EXPECT_TRUE(iniWhy.startsWith(QStringLiteral("the file %1 could not be written").arg(ini)))
      << iniWhy.toStdString();
  EXPECT_FALSE(textSaved);
  EXPECT_FALSE(textWhy.isEmpty());
  EXPECT_EQ(bytesOf(ini), kOldIni);
  EXPECT_EQ(bytesOf(text), QByteArray("old text"));
  EXPECT_EQ(entries(dir), QStringList({"kept.txt", "kept.vws"}));
}

TEST(SafeSave, ACompleteSaveReplacesKeepsOtherKeysLinksAndPermissions) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = dir.filePath(QStringLiteral("kept.ini"));
  writeFile(ini, kOldIni);
  QFile::setPermissions(ini,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  ASSERT_TRUE(QFile::link(ini, dir.filePath(QStringLiteral("link.ini"))));
  ASSERT_TRUE(QVornaShell::saveSettingsFile(dir.filePath(QStringLiteral("link.ini")),
                                            [](QSettings& s) { s.setValue("old", 5); }));
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.ini"))).isSymLink());
  QSettings back(ini, QSettings::IniFormat);
  EXPECT_EQ(back.value("old").toInt(), 5);
  EXPECT_EQ(back.value("Other/kept").toInt(), 2) << "keys the save did not touch stay";
  EXPECT_EQ(QFile::permissions(ini), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser);
  EXPECT_EQ(entries(dir), QStringList({"kept.ini", "link.ini"}));

  // A save that changes nothing leaves the file and its time.
  const QDateTime old = QDateTime::currentDateTime().addDays(-2);
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(QVornaShell::saveSettingsFile(ini, [](QSettings& s) { s.setValue("old", 5); }));
  EXPECT_EQ(QFileInfo(ini).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
  // A new file is made.
  ASSERT_TRUE(QVornaShell::saveSettingsFile(dir.filePath(QStringLiteral("new.ini")), manyKeys));
  EXPECT_EQ(
      QSettings(dir.filePath(QStringLiteral("new.ini")), QSettings::IniFormat).allKeys().size(),
      200);
}

// A line the settings class cannot read (a "#" comment) makes its status report an error whether
// or not its write succeeds: a write that fails is still reported, and the old file stays.
TEST(SafeSave, AFailedWriteOfAFileWithACommentIsReported) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = dir.filePath(QStringLiteral("kept.ini"));
  const QByteArray old = "# mine\n[A]\nx=1\n";
  writeFile(ini, old);
  QString why;
  bool saved = true;
  {
    vornaTest::FileSizeLimit full(256);
    if (!full.isActive())
      GTEST_SKIP() << "the file size limit cannot be set";
    saved = QVornaShell::saveSettingsFile(
        ini, [](QSettings& s) { s.setValue("A/x", QString(3000, QLatin1Char('v'))); }, &why);
  }
  EXPECT_FALSE(saved);
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(bytesOf(ini), old);
  EXPECT_EQ(entries(dir), QStringList({"kept.ini"}));
}

// Root writes into any folder: the refusal shows only for an ordinary user.
TEST(SafeSave, AFolderThatTakesNoNewFileKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = dir.filePath(QStringLiteral("kept.ini"));
  writeFile(ini, kOldIni);
  QFile::setPermissions(ini, QFileDevice::Permissions(0x6666));
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup);
  const auto attempt = [&] { return QVornaShell::saveSettingsFile(ini, manyKeys); };
  if (geteuid() == 0) {
    const pid_t child = fork();
    if (child == 0)
      _exit(setgid(65534) == 0 && setuid(65534) == 0 && !attempt() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused as an ordinary user";
  } else {
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(attempt());
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  EXPECT_EQ(bytesOf(ini), kOldIni);
  EXPECT_EQ(entries(dir), QStringList({"kept.ini"}));
}

// A save killed on the way leaves its file beside, the settings class's lock and temporary; the
// next save of the same file removes them, unless a running save still holds them.
TEST(SafeSave, ASaveRemovesWhatKilledSavesOfTheSameFileLeft) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = dir.filePath(QStringLiteral("ws1.vws"));
  writeFile(ini, kOldIni);
  const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  // Killed while the settings class wrote: its lock names a process that is gone.
  writeFile(at("ws1.vws.saving-6e70b553"), kOldIni);
  writeFile(at("ws1.vws.saving-6e70b553.Ab3xYz"), "[General]\nold=");
  const pid_t child = fork();
  if (child == 0) {
    QLockFile lock(at("ws1.vws.saving-6e70b553.lock"));
    _exit(lock.tryLock(0) ? 0 : 1); // no unlock: as if killed
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(QFileInfo::exists(at("ws1.vws.saving-6e70b553.lock")));
  // Killed before it wrote anything.
  writeFile(at("ws1.vws.saving-1f"), kOldIni);
  // A save of another program instance in the middle of its write: its lock is held.
  writeFile(at("ws1.vws.saving-abc"), kOldIni);
  writeFile(at("ws1.vws.saving-abc.Q1w2e3"), "[General]\n");
  QLockFile live(at("ws1.vws.saving-abc.lock"));
  ASSERT_TRUE(live.tryLock(0));
  // Not leftovers of this file's saves.
  for (const char* name : {"ws1.vws.saving-zz", "ws1.vws.saving-1f.txt", "ws2.vws.saving-1f",
                           "xws1.vws.saving-1f", "ws1.vws.bak"})
    writeFile(at(name), "other");
  const QStringList unrelated = {"ws1.vws.bak", "ws1.vws.saving-1f.txt", "ws1.vws.saving-zz",
                                 "ws2.vws.saving-1f", "xws1.vws.saving-1f"};

  // A save still running in this program keeps its file beside too.
  QVornaShell::SettingsFileSave running(ini);
  running.settings().setValue("running", 1);
  ASSERT_TRUE(QVornaShell::saveSettingsFile(ini, [](QSettings& s) { s.setValue("old", 7); }));
  QStringList expected = unrelated;
  expected << "ws1.vws"
           << "ws1.vws.saving-abc"
           << "ws1.vws.saving-abc.Q1w2e3"
           << "ws1.vws.saving-abc.lock";
  QStringList left = entries(dir);
  // The running save's own file beside and its lock.
  const QStringList runningFiles = left.filter(
      QRegularExpression(QStringLiteral("^ws1\\.vws\\.saving-(?!abc)[0-9a-f]+(\\.owner)?$")));
  EXPECT_EQ(runningFiles.size(), 2) << left.join(' ').toStdString();
  for (const QString& name : runningFiles)
    left.removeAll(name);
  expected.sort();
  EXPECT_EQ(left, expected);
  EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("old").toInt(), 7);

  // Once both are done, the next save takes what is no longer held.
  ASSERT_TRUE(running.commit());
  live.unlock();
  ASSERT_TRUE(QVornaShell::saveSettingsFile(ini, [](QSettings& s) { s.setValue("old", 8); }));
  expected = unrelated;
  expected << "ws1.vws";
  expected.sort();
  EXPECT_EQ(entries(dir), expected);
  QSettings back(ini, QSettings::IniFormat);
  EXPECT_EQ(back.value("old").toInt(), 8);
  EXPECT_EQ(back.value("running").toInt(), 1);
}

// A save keeps every line it does not change, as the file held it: comments, lines the settings
// class cannot read, keys and values in a user's own form, CR LF, a byte-order mark, keys of
// other writers. Changed keys are replaced where they stand, new keys join their section (a new
// section goes to the end), removed keys go with their line; the file reads back as the save's.
TEST(SafeSave, ASaveChangesOnlyTheLinesOfTheKeysItChanges) {
  const struct {
    const char* name;
    QByteArray before;
    std::function<void(QSettings&)> write;
    QByteArray after;
  } cases[] = {
      {"a comment and a key in the user's form",
       "; my note\n[ECG]\nECG_ChannelName = ECG2  ; typed\nECG_Rate=1000\n",
       [](QSettings& s) { s.setValue("ECG/ECG_Rate", 500); },
       "; my note\n[ECG]\nECG_ChannelName = ECG2  ; typed\nECG_Rate=500\n"},
      {"the changed key in the user's form", "[ECG]\nECG_Rate = 1000 ; typed\nECG_Other=x\n",
       [](QSettings& s) { s.setValue("ECG/ECG_Rate", 500); },
       "[ECG]\nECG_Rate=500 ; typed\nECG_Other=x\n"},
      {"a line the settings class cannot read", "ab\n[General]\nA=1\n\n[B]\nC=2\n",
       [](QSettings& s) { s.setValue("B/C", 3); }, "ab\n[General]\nA=1\n\n[B]\nC=3\n"},
      {"CR LF and a byte-order mark", "\xEF\xBB\xBF[General]\r\nA=1\r\n\r\n[B]\r\nC=2\r\n",
       [](QSettings& s) {
         s.setValue("B/D", 4);
         s.setValue("A", 2);
       },
       "\xEF\xBB\xBF[General]\r\nA=2\r\n\r\n[B]\r\nC=2\r\nD=4\r\n"},
      {"a new section and a removed key", "[A]\nx=1\ny=2\n; end\n",
       [](QSettings& s) {
         s.remove("A/x");
         s.setValue("Z/z", QStringLiteral("a, b"));
       },
       "[A]\ny=2\n; end\n\n[Z]\nz=\"a, b\"\n"},
      {"a last line without its line end", "[A]\nx=1", [](QSettings& s) { s.setValue("A/y", 2); },
       "[A]\nx=1\ny=2\n"},
      {"a key written twice: the one read is replaced", "[A]\nx=1\nx=2\n",
       [](QSettings& s) { s.setValue("A/x", 3); }, "[A]\nx=1\nx=3\n"},
      {"the same value in another form stays", "[A]\nx = \"plain\"\ny=1\n",
       [](QSettings& s) {
         s.setValue("A/x", QStringLiteral("plain"));
         s.setValue("A/y", 2);
       },
       "[A]\nx = \"plain\"\ny=2\n"},

      // A save that sets nothing still counts as written: the file holds what it must.
      {"nothing set, comments of both kinds", "# mine\n[A]\n; note\nx=1\n", [](QSettings&) {},
       "# mine\n[A]\n; note\nx=1\n"},
      {"nothing set, CR LF and no last line end", "# mine\r\n[A]\r\nx=1", [](QSettings&) {},
       "# mine\r\n[A]\r\nx=1"},
      {"nothing set in a file of comments only", "; only\n# notes\n", [](QSettings&) {},
       "; only\n# notes\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("qvornadef.ini"));
    writeFile(ini, c.before);
    QVariantMap expected;
    {
      // What the settings class alone makes of the change, in a copy.
      const QString copy = dir.filePath(QStringLiteral("copy.ini"));
      writeFile(copy, c.before);
      QSettings alone(copy, QSettings::IniFormat);
      c.write(alone);
      alone.sync();
      for (const QString& key : alone.allKeys())
        expected.insert(key, alone.value(key));
    }
    EXPECT_TRUE(QVornaShell::saveSettingsFile(ini, c.write));
    EXPECT_EQ(bytesOf(ini).toStdString(), c.after.toStdString());
    QSettings back(ini, QSettings::IniFormat);
    QVariantMap read;
    for (const QString& key : back.allKeys())
      read.insert(key, back.value(key));
    EXPECT_EQ(read, expected);
    EXPECT_EQ(entries(dir), QStringList({"copy.ini", "qvornadef.ini"}));
  }
}

namespace {

struct Access {
  unsigned mode = 0;
  uid_t user = 0;
  gid_t group = 0;
  bool operator==(const Access&) const = default;
};

Access accessOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0)
    return {};
  return {unsigned(info.st_mode & 07777), info.st_uid, info.st_gid};
}

std::ostream& operator<<(std::ostream& out, const Access& a) {
  return out << std::oct << a.mode << std::dec << " " << a.user << ":" << a.group;
}

bool writableByMe(const QString& path) {
  return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// A folder the ordinary user of OrdinaryUser reaches (a temporary folder is its maker's alone).
void openToOthers(const QTemporaryDir& dir) { ::chmod(QFile::encodeName(dir.path()), 0755); }

} // namespace

// A save puts a new file in place: it takes the mode, the owner and the group of the file it
// replaces, for both kinds of save. Root writes a read-only file (its mode stays); another user
// is refused it. The owner is kept where the user may set it (root: any; here shown on a file of
// another user's).
TEST(SafeSave, AReplacedFileKeepsItsModeOwnerAndGroup) {
  const std::function<bool(const QString&, QString*)> writers[] = {
      [](const QString& path, QString* why) {
        return QVornaShell::saveSettingsFile(
            path, [](QSettings& s) { s.setValue("Other/kept", 3); }, why);
      },
      [](const QString& path, QString* why) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
          *why = file.errorString();
          return false;
        }
        file.write("[General]\nold=1\n\n[Other]\nkept=3\n");
        return QVornaShell::commitSaveFile(file, why);
      }};
  for (const unsigned mode : {0444u, 0400u, 0664u, 0640u}) {
    for (int writer = 0; writer < 2; ++writer) {
      SCOPED_TRACE(testing::Message() << "mode " << std::oct << mode << std::dec
                                      << (writer ? ", a saved file" : ", a settings save"));
      QTemporaryDir dir;
      ASSERT_TRUE(dir.isValid());
      const QString ini = dir.filePath(QStringLiteral("qvornadef.ini"));
      writeFile(ini, kOldIni);
      // Root hands the file to another user, whom a save must not take it from.
      vornaTest::OrdinaryUser::hand(ini);
      ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), mode), 0);
      const Access before = accessOf(ini);
      const bool mayWrite = writableByMe(ini);
      QString why;
      EXPECT_EQ(writers[writer](ini, &why), mayWrite) << why.toStdString();
      EXPECT_EQ(accessOf(ini), before);
      // The bytes, not a QSettings: Qt keeps a read INI file by its path, size and time, and a
      // file of the same size replaced within the same millisecond would read as the old one.
      EXPECT_TRUE(bytesOf(ini).contains(mayWrite ? "kept=3" : "kept=2"))
          << bytesOf(ini).toStdString();
      EXPECT_EQ(entries(dir), QStringList({"qvornadef.ini"}));
    }
  }
}

// Refused as an ordinary user: a read-only file, and a file in a folder that takes no new file.
// The refusal names the user's file and the reason, never the file beside; a save that changes
// nothing is no refusal and writes nothing (a study opened there says nothing).
TEST(SafeSave, ARefusalNamesTheUsersFileAndWhyAndAnUnchangedSaveIsNone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  openToOthers(dir);
  const QString readOnly = dir.filePath(QStringLiteral("readonly/qvornadef.ini"));
  const QString closedFolder = dir.filePath(QStringLiteral("closed/qvornadef.ini"));
  for (const QString& path : {readOnly, closedFolder}) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    writeFile(path, kOldIni);
    vornaTest::OrdinaryUser::hand(path);
  }
  vornaTest::OrdinaryUser::hand(QFileInfo(readOnly).absolutePath());
  ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
  const QByteArray closed = QFile::encodeName(QFileInfo(closedFolder).absolutePath());
  ASSERT_EQ(::chmod(closed.constData(), 0555), 0);
  // Opened again at the end, so that the temporary folder goes whoever runs the test.
  const std::unique_ptr<const char, void (*)(const char*)> reopen(
      closed.constData(), [](const char* folder) { ::chmod(folder, 0755); });
  const QDateTime old = QDateTime::currentDateTime().addDays(-2);
  for (const QString& path : {readOnly, closedFolder}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
  }
  const struct {
    const char* name;
    QString path;
    QString reason;
  } cases[] = {{"a read-only file", readOnly, QStringLiteral("it is not writable")},
               {"a folder that takes no new file", closedFolder,
                QStringLiteral("no file can be made beside it")}};
  vornaTest::OrdinaryUser user;
  if (!user.isActive())
    GTEST_SKIP() << "root could not act as an ordinary user";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString why;
    EXPECT_FALSE(QVornaShell::saveSettingsFile(
        c.path, [](QSettings& s) { s.setValue("Other/kept", 3); }, &why));
    EXPECT_TRUE(why.startsWith(
        QStringLiteral("the file %1 could not be written: %2").arg(c.path, c.reason)))
        << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral(".saving-"))) << why.toStdString();
    // The settings class sees every key as set again, as a study's check of its file does.
    why.clear();
    EXPECT_TRUE(QVornaShell::saveSettingsFile(
        c.path,
        [](QSettings& s) {
          for (const QString& key : s.allKeys())
            s.setValue(key, s.value(key));
        },
        &why))
        << why.toStdString();
    QVornaShell::SettingsFileSave unchanged(c.path);
    unchanged.settings().setValue("old", 1);
    EXPECT_TRUE(unchanged.commit(&why)) << why.toStdString();
    EXPECT_EQ(bytesOf(c.path), kOldIni);
    EXPECT_EQ(QFileInfo(c.path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    EXPECT_EQ(
        QDir(QFileInfo(c.path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList({"qvornadef.ini"}));
  }
}

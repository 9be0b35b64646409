// The study file's writers on a failing device: a save, a reset to the defaults and a single
// field that do not reach the disk leave the file as it was and say so where they can.
#include "failingwrites.h"
#include "studydef_test_helpers.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <functional>

using namespace QVornaData;
using namespace vornaTest;

namespace {

using StudyDefSafeSave = StudyDefTest;

TEST_F(StudyDefSafeSave, AFailedWriteKeepsTheOldFile) {
  const QString path = studyFile();
  QVornaDef def = awkwardRecord(1);
  bool failed = true;
  def.saveAll(&failed, path);
  ASSERT_FALSE(failed);
  const std::string old = fileText(path);
  const QVornaDef defaults;
  struct Writer {
    const char* name;
    bool reportsFailure;
    std::function<bool()> save; // true when it said it failed
  };
  const Writer writers[] = {
      {"saveAll", true,
       [&] {
         QVornaDef other = defaults;
         bool f = false;
         other.saveAll(&f, path);
         return f;
       }},
      {"resetToDefaults", true,
       [&] {
         QVornaDef other = def;
         bool f = false;
         other.resetToDefaults(&f, path, false);
         return f;
       }},
      {"saveField", false,
       [&] {
         QVornaDef other = def;
         other.filePath = path;
         other.saveField("ECG", "WWidth", 0.25);
         return true;
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    bool saidFailed = false;
    {
      // Far less than the file: the new file stops a few hundred bytes in.
      FileSizeLimit full(512);
      if (!full.isActive())
        GTEST_SKIP() << "the file size limit cannot be set";
      saidFailed = w.save();
    }
    if (w.reportsFailure) {
      EXPECT_TRUE(saidFailed);
    }
    EXPECT_EQ(fileText(path), old);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()});
  }
  QVornaDef back;
  bool failedToLoad = true;
  back.loadFields(&failedToLoad, path, true);
  EXPECT_FALSE(failedToLoad);
  // The password is not in the file but in the credential store, which the writers update
  // before the file is written.
  back.RESULTS_Sql_PassWord = def.RESULTS_Sql_PassWord;
  EXPECT_TRUE(sameFields(back, def));
}

} // namespace

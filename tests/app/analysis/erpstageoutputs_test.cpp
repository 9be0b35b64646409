// A stage's group of files after the stage: kept, put back as the earlier run left it, or gone,
// for each way a stage writes its files (renamed into place, made anew, written in place,
// removed) and for a stage that completes.
#include "analysis/erpstageoutputs.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using QVornaDataProcessing::ErpStageOutputs;

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Every entry of `dir` by name with its bytes ("<folder>" for a folder).
std::map<std::string, std::string> entries(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] =
        fs::is_directory(e.path()) ? "<folder>" : vornaTest::readBytes(e.path());
  return out;
}

uint64_t inode(const fs::path& p) {
  struct stat info {};
  return ::stat(p.c_str(), &info) == 0 ? uint64_t(info.st_ino) : 0;
}

// A file written whole beside its place and renamed over it, as the stages save.
void replace(const fs::path& p, const std::string& bytes) {
  vornaTest::writeBytes(p.string() + ".part", bytes);
  fs::rename(p.string() + ".part", p);
}

TEST(ErpStageOutputs, AGroupIsOneRunsWholeAfterItsStage) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> earlier; // the files an earlier run left
    std::function<void(const fs::path&)> stage; // what the stage did to the folder
    bool completed;
    std::map<std::string, std::string> after;
    bool earlierRemoved = false;
  };
  const std::map<std::string, std::string> run1{{"s.at1", "one"}, {"s.at2", "two"}, {"s.cfg", "c"}};
  const Case cases[] = {
      {"a failure after one file was renamed into place puts the earlier file back", run1,
       [](const fs::path& d) { replace(d / "s.at1", "ONE"); }, false, run1},
      {"a failure after a file of a new name puts the earlier files back and removes it", run1,
       [](const fs::path& d) {
         replace(d / "s.at1", "ONE");
         vornaTest::writeBytes(d / "s.at3", "THREE");
       },
       false, run1},
      {"a failure after a file was removed puts it back", run1,
       [](const fs::path& d) { fs::remove(d / "s.cfg"); }, false, run1},
      {"an empty marker made again counts as put back",
       {{"s.at1", "one"}, {"s.dummy", ""}},
       [](const fs::path& d) {
         vornaTest::writeBytes(d / "s.dummy", "");
         replace(d / "s.at1", "ONE");
       },
       false,
       {{"s.at1", "one"}, {"s.dummy", ""}}},
      {"a file written in place cannot come back: the whole group goes",
       run1,
       [](const fs::path& d) {
         QFile f(q(d / "s.at2"));
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.write("TW");
         f.close();
         replace(d / "s.at1", "ONE");
       },
       false,
       {},
       true},
      {"a failed first run keeps what it wrote: no other run's file stands beside it",
       {},
       [](const fs::path& d) {
         vornaTest::writeBytes(d / "s.at1", "ONE");
         vornaTest::writeBytes(d / "s.cfg", "C");
       },
       false,
       {{"s.at1", "ONE"}, {"s.cfg", "C"}}},
      {"a folder in a file's place is left to the user",
       {{"s.at2", "two"}},
       [](const fs::path& d) {
         fs::create_directory(d / "s.at1");
         replace(d / "s.at2", "TWO");
       },
       false,
       {{"s.at1", "<folder>"}, {"s.at2", "two"}}},
      {"a completed stage keeps its run's files",
       run1,
       [](const fs::path& d) {
         replace(d / "s.at1", "ONE");
         replace(d / "s.at2", "TWO");
         replace(d / "s.cfg", "C");
         vornaTest::writeBytes(d / "s.at3", "THREE");
       },
       true,
       {{"s.at1", "ONE"}, {"s.at2", "TWO"}, {"s.at3", "THREE"}, {"s.cfg", "C"}}},
      {"a failure that changed nothing leaves the files as they are", run1, [](const fs::path&) {},
       false, run1},
  };
  const fs::path root = vornaTest::scratchDir() / "erpstageoutputs";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::create_directories(root);
    for (const auto& [name, bytes] : c.earlier)
      vornaTest::writeBytes(root / name, bytes);
    // What an interrupted run kept aside is no run's: it never comes back.
    if (c.earlier.count("s.at1"))
      vornaTest::writeBytes(root / ".s.at1.earlier-run", "stale");
    std::map<std::string, uint64_t> inodes;
    for (const auto& entry : c.earlier)
      inodes[entry.first] = inode(root / entry.first);
    ErpStageOutputs::Settled settled;
    {
      ErpStageOutputs outputs;
      outputs.add(q(root / "s.cfg"));
      outputs.add(q(root / "s.dummy"));
      outputs.addMatching(q(root), QRegularExpression(QStringLiteral("^s\\.at")));
      c.stage(root);
      settled = outputs.finish(c.completed);
    }
    EXPECT_EQ(entries(root), c.after);
    EXPECT_EQ(settled.earlierRemoved, c.earlierRemoved);
    // A file put back is the earlier file itself, not a copy of it.
    if (!c.completed && !c.earlierRemoved)
      for (const auto& [name, bytes] : c.after)
        if (c.earlier.count(name) && bytes != "<folder>") {
          EXPECT_EQ(inode(root / name), inodes[name]) << name;
        }
  }
}

} // namespace

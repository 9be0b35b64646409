#pragma once
// The files of one ERP/ERF stage that belong together: a sequential file and the sensor
// configuration saved beside it, epochs and their condition file, an editing matrix and the
// bad-channel files it is built with, the editing record and the averages, approximations and
// configuration made with it. Each file is written whole under a temporary name and renamed into
// place, but a group cannot be replaced at once: a stage that stops between two of its files
// would leave this run's file beside an earlier run's, which no longer fits it. The group is
// taken before the stage writes, and each file an earlier run left is kept aside under a hidden
// name beside it (a second link to the same file where the file system allows, a copy where it
// does not). A stage that completes drops what was kept aside. One that does not, and has
// created, replaced, written or removed a file of the group, puts every earlier file back as it
// was and removes the files that are this run's alone: the group is then the last good run's,
// whole. A failed first run keeps what it wrote, as no file of another run stands beside it.
// Only when an earlier file could not be kept aside (or was
// written in place, through its second link) is the whole group removed instead.

#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace QVornaDataProcessing {

class ErpStageOutputs {
public:
  // What the end of a stage that did not complete did to its group.
  struct Settled {
    QStringList restored; // earlier files put back as they were
    QStringList removed;  // files of this run (or, with `earlierRemoved`, of both runs) removed
    bool earlierRemoved = false; // an earlier file could not be put back: the group went whole
    bool empty() const { return restored.isEmpty() && removed.isEmpty(); }
  };

  ErpStageOutputs() = default;
  // A stage left by an exception: its group is settled as that of a stage that failed.
  ~ErpStageOutputs();
  ErpStageOutputs(const ErpStageOutputs&) = delete;
  ErpStageOutputs& operator=(const ErpStageOutputs&) = delete;

  // A file of the group by its name; an empty name is ignored. An existing file is kept aside.
  void add(const QString& path);
  // The files of `folder` whose names match `name`: the names the stage finds only as it goes
  // (one average per condition, say), present now or made later.
  void addMatching(const QString& folder, const QRegularExpression& name);

  // Whether the stage created, replaced, wrote or removed a file of the group since it was added.
  bool changed() const;
  // The end of the stage. A stage that completed keeps its files; one that did not and changed
  // one puts the group back as the earlier run left it (see above).
  Settled finish(bool completed);

  // The hidden name a file of the group is kept aside under while its stage runs.
  static QString keptPath(const QString& path);

private:
  struct State {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modified = 0, changed = 0; // bytes; ns since the epoch
    bool operator==(const State&) const = default;
    // The same file with the same bytes; its link count (and so its status time) may differ. An
    // empty file truncated again (a marker made anew) still holds no byte.
    bool sameContent(const State& o) const {
      return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
             (modified == o.modified || size == 0);
    }
  };
  struct Entry {
    State state;     // as the file was when added
    QString kept;    // where it is kept aside; empty when it did not exist or could not be kept
    State keptState; // the kept file as made
  };
  struct Pattern {
    QString folder;
    QRegularExpression name;
  };
  static State stateOf(const QString& path);
  QStringList matching(const Pattern& pattern) const;
  QStringList currentFiles() const;
  void dropKept();

  std::map<QString, Entry> files;
  std::vector<Pattern> patterns;
  bool finished = false;
};

} // namespace QVornaDataProcessing

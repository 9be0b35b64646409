#pragma once
// The files of one ERP/ERF stage that belong together: a sequential file and the sensor
// configuration saved beside it, epochs and their condition file, an editing matrix and the
// bad-channel files it is built with, the averages and the approximations and configuration
// beside them. Each file is written whole under a temporary name and renamed into place, but a
// group cannot be replaced at once: a stage that stops between two of its files would leave this
// run's file beside an earlier run's, which no longer fits it. The group is taken before the stage
// writes; a stage that does not complete, and has created, replaced, written or removed a file of
// its group while another is still an earlier run's, removes the whole group. Its files are then
// the last good run's, together, or none; a failed first run keeps what it wrote, as no file of
// another run stands beside it.

#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace QVornaDataProcessing {

class ErpStageOutputs {
public:
  ErpStageOutputs() = default;
  // A stage left by an exception: its group goes as that of a stage that failed.
  ~ErpStageOutputs();
  ErpStageOutputs(const ErpStageOutputs&) = delete;
  ErpStageOutputs& operator=(const ErpStageOutputs&) = delete;

  // A file of the group by its name; an empty name is ignored.
  void add(const QString& path);
  // The files of `folder` whose names match `name`: the names the stage finds only as it goes
  // (one average per condition, say), present now or made later.
  void addMatching(const QString& folder, const QRegularExpression& name);

  // Whether the stage created, replaced, wrote or removed a file of the group since it was added.
  bool changed() const;
  // The end of the stage. A stage that completed keeps its files; one that did not removes every
  // file of the group when it changed one and another is as an earlier run left it, and gives
  // their names (empty when nothing went).
  QStringList finish(bool completed);

private:
  struct State {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modified = 0, changed = 0; // bytes; ns since the epoch
    bool operator==(const State&) const = default;
  };
  struct Pattern {
    QString folder;
    QRegularExpression name;
  };
  static State stateOf(const QString& path);
  QStringList matching(const Pattern& pattern) const;

  std::map<QString, State> files; // as they were when added
  std::vector<Pattern> patterns;
  bool finished = false;
};

} // namespace QVornaDataProcessing

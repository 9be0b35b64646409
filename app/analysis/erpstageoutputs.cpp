#include "analysis/erpstageoutputs.h"
#include "shell/logcategory.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace QVornaDataProcessing {

namespace {

const QString kKeptSuffix = QStringLiteral(".earlier-run");

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

} // namespace

ErpStageOutputs::~ErpStageOutputs() {
  if (finished)
    return;
  const Settled settled = finish(false);
  if (!settled.empty())
    qCDebug(logCategory) << "stage left unfinished, earlier files put back:" << settled.restored
                         << "files removed:" << settled.removed;
}

QString ErpStageOutputs::keptPath(const QString& path) {
  const QFileInfo info(path);
  const QString name = QStringLiteral(".") + info.fileName() + kKeptSuffix;
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? name : path.left(slash + 1) + name;
}

ErpStageOutputs::State ErpStageOutputs::stateOf(const QString& path) {
  State s;
  struct stat info {};
  if (::stat(encoded(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
    return s;
  constexpr int64_t kNs = 1000000000;
  s.exists = true;
  s.device = static_cast<uint64_t>(info.st_dev);
  s.inode = static_cast<uint64_t>(info.st_ino);
  s.size = static_cast<int64_t>(info.st_size);
  s.modified = int64_t{info.st_mtim.tv_sec} * kNs + info.st_mtim.tv_nsec;
  s.changed = int64_t{info.st_ctim.tv_sec} * kNs + info.st_ctim.tv_nsec;
  return s;
}

void ErpStageOutputs::add(const QString& path) {
  if (path.isEmpty() || files.count(path))
    return;
  Entry entry;
  if (stateOf(path).exists) {
    // A copy left by a run that never ended is no run's: the file beside it is the one kept.
    const QString kept = keptPath(path);
    QFile::remove(kept);
    if (::link(encoded(path).constData(), encoded(kept).constData()) == 0 ||
        QFile::copy(path, kept)) {
      entry.kept = kept;
      entry.keptState = stateOf(kept);
    }
  }
  // Taken after the link: a new link changes the file's status time.
  entry.state = stateOf(path);
  files.emplace(path, entry);
}

QStringList ErpStageOutputs::matching(const Pattern& pattern) const {
  const QDir folder(pattern.folder.isEmpty() ? QStringLiteral(".") : pattern.folder);
  QStringList paths;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
    if (!name.endsWith(kKeptSuffix) && pattern.name.match(name).hasMatch())
      paths << folder.filePath(name);
  return paths;
}

void ErpStageOutputs::addMatching(const QString& folder, const QRegularExpression& name) {
  patterns.push_back({folder, name});
  for (const QString& path : matching(patterns.back()))
    add(path);
}

bool ErpStageOutputs::changed() const {
  for (const auto& [path, entry] : files)
    if (!(stateOf(path) == entry.state))
      return true;
  for (const Pattern& pattern : patterns)
    for (const QString& path : matching(pattern))
      if (!files.count(path))
        return true;
  return false;
}

QStringList ErpStageOutputs::currentFiles() const {
  QStringList all;
  for (const auto& entry : files)
    all << entry.first;
  for (const Pattern& pattern : patterns)
    for (const QString& path : matching(pattern))
      if (!all.contains(path))
        all << path;
  return all;
}

void ErpStageOutputs::dropKept() {
  for (const auto& [path, entry] : files)
    if (!entry.kept.isEmpty())
      QFile::remove(entry.kept);
}

ErpStageOutputs::Settled ErpStageOutputs::finish(bool completed) {
  if (finished)
    return {};
  finished = true;
  if (completed || !changed()) {
    dropKept();
    return {};
  }
  // A failed first run keeps what it wrote: no file of another run stands beside it, and what it
  // got to is there to be looked at.
  if (std::none_of(files.begin(), files.end(), [](const auto& e) { return e.second.state.exists; }))
    return {};
  Settled settled;
  // Every earlier file must come back as it was; one written in place reached its kept link too.
  const bool restorable = std::all_of(files.begin(), files.end(), [](const auto& e) {
    const Entry& entry = e.second;
    return !entry.state.exists ||
           (!entry.kept.isEmpty() && stateOf(entry.kept).sameContent(entry.keptState));
  });
  if (!restorable) {
    settled.earlierRemoved = true;
    for (const QString& path : currentFiles())
      if (stateOf(path).exists && QFile::remove(path))
        settled.removed << path;
    dropKept();
    return settled;
  }
  for (const QString& path : currentFiles()) {
    const auto found = files.find(path);
    const bool earlier = found != files.end() && found->second.state.exists;
    if (!earlier) {
      if (stateOf(path).exists && QFile::remove(path))
        settled.removed << path;
      continue;
    }
    const Entry& entry = found->second;
    const State now = stateOf(path);
    if (now == entry.state) {
      QFile::remove(entry.kept);
      continue;
    }
    // Still the earlier file (an empty marker made again): a rename between two links of one
    // file does nothing, the second link goes.
    if (now.exists && now.device == entry.keptState.device && now.inode == entry.keptState.inode) {
      QFile::remove(entry.kept);
      settled.restored << path;
      continue;
    }
    // A rename puts the kept file over this run's in one step.
    if (std::rename(encoded(entry.kept).constData(), encoded(path).constData()) == 0)
      settled.restored << path;
    else
      qCDebug(logCategory) << "an earlier file could not be put back; it is kept as" << entry.kept;
  }
  return settled;
}

} // namespace QVornaDataProcessing

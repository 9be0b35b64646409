#include "analysis/erpstageoutputs.h"
#include "shell/logcategory.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>

#include <sys/stat.h>

namespace QVornaDataProcessing {

ErpStageOutputs::~ErpStageOutputs() {
  if (finished)
    return;
  const QStringList removed = finish(false);
  if (!removed.isEmpty())
    qCDebug(logCategory) << "stage left unfinished, its files removed:" << removed;
}

ErpStageOutputs::State ErpStageOutputs::stateOf(const QString& path) {
  State s;
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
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
  if (!path.isEmpty() && !files.count(path))
    files.emplace(path, stateOf(path));
}

QStringList ErpStageOutputs::matching(const Pattern& pattern) const {
  const QDir folder(pattern.folder.isEmpty() ? QStringLiteral(".") : pattern.folder);
  QStringList paths;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
    if (pattern.name.match(name).hasMatch())
      paths << folder.filePath(name);
  return paths;
}

void ErpStageOutputs::addMatching(const QString& folder, const QRegularExpression& name) {
  patterns.push_back({folder, name});
  for (const QString& path : matching(patterns.back()))
    add(path);
}

bool ErpStageOutputs::changed() const {
  for (const auto& [path, before] : files)
    if (!(stateOf(path) == before))
      return true;
  for (const Pattern& pattern : patterns)
    for (const QString& path : matching(pattern))
      if (!files.count(path))
        return true;
  return false;
}

QStringList ErpStageOutputs::finish(bool completed) {
  finished = true;
  if (completed || !changed())
    return {};
  QStringList all;
  for (const auto& entry : files)
    all << entry.first;
  for (const Pattern& pattern : patterns)
    for (const QString& path : matching(pattern))
      if (!all.contains(path))
        all << path;
  // A file as it was at the start is an earlier run's: beside this run's files it no longer fits.
  const bool earlierStays = std::any_of(files.begin(), files.end(), [](const auto& entry) {
    return entry.second.exists && stateOf(entry.first) == entry.second;
  });
  if (!earlierStays)
    return {};
  QStringList removed;
  for (const QString& path : all)
    if (stateOf(path).exists && QFile::remove(path))
      removed << path;
  return removed;
}

} // namespace QVornaDataProcessing

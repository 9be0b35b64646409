// Resource folders: their names, the copy into the user's root, and the fatal end of a start.
#include "shell/resourcefolders.h"

#include "shell/logcategory.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstdio>
#include <cstdlib>

QStringList resourceFolderNames() {
  return {QStringLiteral("vorna2dUtil"),     QStringLiteral("vorna3dCoeff40"),
          QStringLiteral("vorna3dInvCoeff"), QStringLiteral("vorna3dVCoeff"),
          QStringLiteral("vorna3dLegCoeff"), QStringLiteral("vornaTestData")};
}

bool ensureParentFolder(const QString& path) {
  const QFileInfo info(path);
  // Only a folder that already exists counts as one. Any other path is taken for a file: for
  // "a/b/c.dat" the folder "a/b" is made, and a folder that is still missing gets just its parent.
  if (info.isDir())
    return QDir().mkpath(path);
  return QDir().mkpath(info.absolutePath());
}

namespace {

// Copies by hand in blocks of at most 1 MiB; false on any failure.
bool copyInBlocks(const QString& from, const QString& to) {
  QFile in(from);
  QFile out(to);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
    return false;
  constexpr qint64 kBlock = 1048576;
  for (;;) {
    const QByteArray block = in.read(kBlock);
    if (block.isEmpty())
      break;
    // A short write counts as a failure, for instance when the disk fills up.
    if (out.write(block) != block.size())
      return false;
  }
  // Written data may still sit in QFile's buffer, so an error in its last part shows only here.
  return out.flush();
}

} // namespace

void copyResourceFolder(const QString& source, const QString& target) {
  const QFileInfo sourceInfo(source);
  if (!sourceInfo.exists() || !sourceInfo.isDir())
    return;
  // The path "." is relative to target, so this makes target itself along with its missing
  // parents.
  if (!QDir(target).exists() && !QDir(target).mkpath(QStringLiteral(".")))
    return;
  const QDir sourceDir(source);
  const QDir targetDir(target);
  QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString entry = it.next();
    const QFileInfo info = it.fileInfo();
    // The entry's place below source is kept: with source "/s", the file "/s/x/y.dat" goes to
    // "x/y.dat" below target.
    const QString to = targetDir.filePath(sourceDir.relativeFilePath(info.absoluteFilePath()));
    if (info.isDir()) {
      if (!QDir().mkpath(to))
        return;
      continue;
    }
    if (!QFile::exists(entry))
      return;
    // Must come before the copying: QFile::copy refuses an existing file, but the fallback opens
    // its target for writing and would truncate it. Skipping also lets a repeated call go on past
    // what is already there.
    if (QFileInfo::exists(to))
      continue;
    if (!ensureParentFolder(to))
      return;
    // The copy by blocks is tried only after Qt's own copy has failed; the walk ends when both
    // fail.
    if (!QFile::copy(entry, to) && !copyInBlocks(entry, to))
      return;
  }
}

void fatalStartMessage(const QString& message) {
  qCCritical(logCategory).noquote() << message;
  // A null argument flushes every open C output stream, so the message is out before the exit.
  // std::exit does not unwind the stack: destructors of the callers' local objects do not run.
  std::fflush(nullptr);
  std::exit(EXIT_FAILURE);
}

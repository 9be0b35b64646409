// The file object: opening, closing, positioning and raw reads and writes.
#include "core/vornafile.h"

#include "core/vornafatal.h"

#include "system/filereplace.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <filesystem>
#include <locale>
#include <system_error>
#include <utility>

namespace vornaIo {

namespace {

constexpr QFileDevice::Permissions anyRead = QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                              QFileDevice::WriteGroup | QFileDevice::WriteOther;

// The path handed to the binary open. Wide paths are encoded the way the file system names
// files (UTF-8 here), so the stream opens the file that exists() and the checks looked at; for
// ASCII paths this is the low byte of each unit.
std::string binaryOpenPath(const vornaString& path) {
  if (path.wide.empty())
    return path.narrow;
  return QFile::encodeName(path.toQString()).toStdString();
}

} // namespace

vornaFile::vornaFile() {
  // Text reads and writes must not follow the process locale (decimal point, digit grouping).
  fileStream.imbue(std::locale::classic());
}

vornaFile::vornaFile(vornaString path) : filePath(std::move(path)) {
  fileStream.imbue(std::locale::classic());
}

vornaFile::~vornaFile() { dropReplacing(); }

void vornaFile::setFilePath(vornaString path) { filePath = std::move(path); }

bool vornaFile::open(std::ios_base::openmode mode) {
  textMode = false;
  if (filePath.narrow.empty() && filePath.wide.empty())
    throwText("trying to open a file without valid path!");
  openMode = mode;
  if (!(mode & (std::ios_base::in | std::ios_base::out)))
    return false;
  // fstream::open clears the state on success and sets the fail flag otherwise (also when a
  // file is still open).
  fileStream.open(binaryOpenPath(filePath), mode | std::ios_base::binary);
  fileStream.unsetf(std::ios_base::skipws);
  return !fileStream.fail();
}

bool vornaFile::openWrite() { return open(std::ios_base::out); }

bool vornaFile::openTextFile(std::ios_base::openmode mode) {
  textMode = true;
  if (filePath.narrow.empty() && filePath.wide.empty())
    throwText("trying to open a textfile without valid path!");
  openMode = mode;
  if (mode & std::ios_base::in) {
    fileStream.open(filePath.narrow, mode);
    fileStream.setf(std::ios_base::skipws);
  } else if (mode & std::ios_base::out) {
    fileStream.open(filePath.narrow, mode);
    fileStream.unsetf(std::ios_base::skipws);
  } else {
    return false;
  }
  return !fileStream.fail();
}

void vornaFile::close() {
  fileStream.close();
  dropReplacing();
}

bool vornaFile::openReplacing(bool text) {
  dropReplacing();
  if (filePath.narrow.empty() && filePath.wide.empty())
    throwText(text ? "trying to open a textfile without valid path!"
                   : "trying to open a file without valid path!");
  textMode = text;
  openMode = std::ios_base::out | std::ios_base::trunc;
  const std::ios_base::openmode mode = text ? openMode : openMode | std::ios_base::binary;
  // The text form opens the narrow half, the binary form the encoded path (as the opens do).
  std::string target = text ? filePath.narrow : binaryOpenPath(filePath);
  std::error_code ec;
  const std::filesystem::file_status link = std::filesystem::symlink_status(target, ec);
  if (std::filesystem::is_symlink(link)) {
    // The link stays; the file it names is replaced.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
    if (!ec)
      target = resolved.string();
  }
  const std::filesystem::file_status status = std::filesystem::status(target, ec);
  if (std::filesystem::exists(status)) {
    if (vornaSys::writeRefusal(target) != 0)
      return false;
    // A device or pipe holds no content to keep: written as it is.
    if (!std::filesystem::is_regular_file(status)) {
      fileStream.open(target, mode);
      fileStream.unsetf(std::ios_base::skipws);
      if (fileStream.fail())
        return false;
      replacingTarget = target;
      return true;
    }
  }
  // Beside the file, so that the rename stays within one file system.
  for (int attempt = 0; attempt < 16 && replacingPath.empty(); ++attempt) {
    const std::string candidate = vornaSys::besideName(target);
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
      continue;
    fileStream.open(candidate, mode);
    if (fileStream.fail())
      return false;
    replacingPath = candidate;
  }
  if (replacingPath.empty())
    return false;
  replacingTarget = target;
  fileStream.unsetf(std::ios_base::skipws);
  return true;
}

bool vornaFile::commit() {
  if (replacingTarget.empty())
    return false;
  fileStream.flush();
  const bool flushed = !fileStream.fail();
  fileStream.close();
  const bool written = flushed && !fileStream.fail();
  const std::string temporary = std::exchange(replacingPath, std::string());
  const std::string target = std::exchange(replacingTarget, std::string());
  if (temporary.empty()) // written in place
    return written;
  std::error_code ec;
  if (!written) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // The replaced file's mode, owner and group stay.
  if (vornaSys::replaceKeepingAccess(temporary, target) != 0) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

void vornaFile::dropReplacing() {
  if (replacingTarget.empty())
    return;
  fileStream.close();
  if (!replacingPath.empty()) {
    std::error_code ec;
    std::filesystem::remove(replacingPath, ec);
  }
  replacingPath.clear();
  replacingTarget.clear();
}

int64_t vornaFile::tell() {
  if (openMode & std::ios_base::out)
    return static_cast<int64_t>(std::streamoff(fileStream.tellp()));
  if (openMode & std::ios_base::in)
    return static_cast<int64_t>(std::streamoff(fileStream.tellg()));
  return -1;
}

bool vornaFile::seek(int64_t position) {
  const std::streampos target{std::streamoff(position)};
  if (openMode & std::ios_base::out)
    fileStream.seekp(target);
  else if (openMode & std::ios_base::in)
    fileStream.seekg(target);
  else
    return false; // nothing was opened for reading or writing: nothing moved
  return !fileStream.fail();
}

bool vornaFile::eof() const { return fileStream.eof(); }

bool vornaFile::fail() const { return fileStream.fail(); }

vornaString vornaFile::getline() {
  std::string line;
  std::getline(fileStream, line);
  return vornaString(std::move(line));
}

vornaString vornaFile::readAll() {
  if (!fileStream.is_open() || fileStream.fail()) {
    fileStream.setstate(std::ios_base::failbit);
    return vornaString();
  }
  fileStream.seekg(0, std::ios_base::end);
  const std::streamoff size = fileStream.tellg();
  if (size < 0 || !fileStream.seekg(0, std::ios_base::beg)) {
    fileStream.setstate(std::ios_base::failbit);
    return vornaString();
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  fileStream.read(bytes.data(), size);
  bytes.resize(static_cast<std::size_t>(fileStream.gcount()));
  return vornaString(std::move(bytes));
}

void vornaFile::readChar(char* buffer, int64_t count) {
  if (count <= 0)
    return;
  readRaw(buffer, static_cast<std::size_t>(count));
}

std::size_t vornaFile::readRaw(char* dst, std::size_t n) {
  if (n == 0)
    return 0;
  if (fileStream.flags() & std::ios_base::skipws) {
    // Text files opened for reading: each byte by single-character extraction, which skips
    // whitespace.
    std::size_t i = 0;
    for (char c; i < n && (fileStream >> c); ++i)
      dst[i] = c;
    return i;
  }
  if (!fileStream.good()) {
    fileStream.setstate(std::ios_base::failbit);
    return 0;
  }
  const std::streamsize got = fileStream.rdbuf()->sgetn(dst, static_cast<std::streamsize>(n));
  const std::size_t arrived = got > 0 ? static_cast<std::size_t>(got) : 0;
  if (arrived < n)
    fileStream.setstate(std::ios_base::eofbit | std::ios_base::failbit);
  return arrived;
}

bool vornaFile::writeRaw(const char* src, std::size_t n) {
  if (!fileStream.good()) {
    fileStream.setstate(std::ios_base::failbit);
    return false;
  }
  if (n == 0)
    return true;
  if (fileStream.rdbuf()->sputn(src, static_cast<std::streamsize>(n)) !=
      static_cast<std::streamsize>(n)) {
    fileStream.setstate(std::ios_base::badbit);
    return false;
  }
  return true;
}

bool vornaFile::exists() const { return QFile::exists(filePath.toQString()); }

bool vornaFile::rename(const QString& newPath) {
  return QFile::rename(filePath.toQString(), newPath);
}

bool vornaFile::remove() { return QFile::remove(filePath.toQString()); }

bool vornaFile::checkRead(vornaString* message) const {
  message->narrow.clear();
  const QString path = filePath.toQString();
  if (!QFile::exists(path)) {
    message->narrow = "File does not exist!";
    return false;
  }
  const QFileInfo info(path);
  const QFileDevice::Permissions permissions = info.permissions();
  // Fewer than 3 bytes is reported as empty before readability is considered.
  if (info.size() < 3) {
    message->narrow = "File is empty!";
    return false;
  }
  if (!(permissions & anyRead)) {
    message->narrow = "Insufficient privileges to read this file!";
    return false;
  }
  return true;
}

bool vornaFile::checkWrite(vornaString* message) const {
  message->narrow.clear();
  const QString path = filePath.toQString();
  if (QFile::exists(path)) {
    if (QFileInfo(path).permissions() & anyWrite)
      return true;
    message->narrow = "Insufficient privileges to write this file!";
    return false;
  }
  const QDir target = QFileInfo(path).absoluteDir();
  if (!target.exists()) {
    message->narrow = "Target directory does not exist!";
    return false;
  }
  const QFileInfoList entries =
      QDir(target.absolutePath()).entryInfoList(QDir::NoFilter, QDir::NoSort);
  if (entries.isEmpty()) {
    message->narrow = "Failed to retrieve directory permissions!";
    return false;
  }
  // The folder's own entry "." decides; a file whose name sorts before "." must not.
  QFileDevice::Permissions permissions = QFileInfo(target.absolutePath()).permissions();
  for (const QFileInfo& entry : entries) {
    if (entry.fileName() == QLatin1String(".")) {
      permissions = entry.permissions();
      break;
    }
  }
  if (permissions & anyWrite)
    return true;
  message->narrow = "Insufficient privileges to create this file!";
  return false;
}

} // namespace vornaIo

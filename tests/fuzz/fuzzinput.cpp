/*
 * Writes each fuzz input to a per-process scratch folder and returns its path, because the readers
 * open files by name. The folder is made on the first write and removed at exit. The setups for Qt
 * and debug output keep their state in function-local statics, so a harness may call them on every
 * input and the work is done once.
 */
#include "fuzzinput.h"

#include "system/debugoutput.h"

#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vornaFuzz {

namespace {

// Never destroyed, so that the removal at exit still knows it.
const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path* folder = [] {
    std::filesystem::path base = "/dev/shm";
    std::error_code ec;
    if (!std::filesystem::is_directory(base, ec)) {
      const char* tmp = std::getenv("TMPDIR");
      base = tmp && *tmp ? tmp : "/tmp";
    }
    // The process id keeps fuzzers running side by side out of each other's files.
    auto* own = new std::filesystem::path(base / ("vorna-fuzz-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*own, ec);
    return own;
  }();
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*folder, ignored);
    });
    return true;
  }();
  (void)removedAtExit;
  return *folder;
}

} // namespace

std::string inputFile(const uint8_t* data, std::size_t size, const std::string& suffix) {
  const std::filesystem::path path = scratchFolder() / ("input" + suffix);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  // Checked after close(), which flushes: a full disk may only show up there, and a truncated
  // input must not reach a reader.
  if (!out) {
    std::perror(path.c_str());
    std::abort();
  }
  return path.string();
}

std::string freshInputFile(const uint8_t* data, std::size_t size, const std::string& suffix) {
  static long long count = 0;
  const std::string path = inputFile(data, size, suffix);
  // One second later than the input before, whatever the clock says.
  const timespec stamp{1'000'000'000 + ++count, 0};
  // The first call stamps 1000000001 seconds, the second 1000000002, as both access and
  // modification time.
  const timespec times[2] = {stamp, stamp};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

void guiApplication() {
  static const bool made = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt keeps references to `argc` and `argv`, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return true;
  }();
  (void)made;
}

void quietDebugOutput() {
  static const bool done = [] {
    vornaSys::setDebugSink({});
    // The program's Qt warnings too (a reader that skips a line says so).
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return true;
  }();
  (void)done;
}

} // namespace vornaFuzz

#include "fuzzinput.h"

#include "system/debugoutput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  if (!out) {
    std::perror(path.c_str());
    std::abort();
  }
  return path.string();
}

void quietDebugOutput() {
  static const bool done = [] {
    vornaSys::setDebugSink({});
    return true;
  }();
  (void)done;
}

} // namespace vornaFuzz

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

std::filesystem::path& scratchFolder() {
  static std::filesystem::path folder = [] {
    std::filesystem::path base = "/dev/shm";
    std::error_code ec;
    if (!std::filesystem::is_directory(base, ec)) {
      const char* tmp = std::getenv("TMPDIR");
      base = tmp && *tmp ? tmp : "/tmp";
    }
    std::filesystem::path own = base / ("vorna-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(own, ec);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratchFolder(), ignored);
    });
    return own;
  }();
  return folder;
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

#pragma once
// The bytes of every file under a folder, taken before a step: the files the step must leave
// alone (the user's inputs) are compared after it.

#include "vornatest.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace vornaTest {

using FolderBytes = std::map<std::filesystem::path, std::string>;

inline FolderBytes folderBytes(const std::filesystem::path& folder) {
  FolderBytes files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files.emplace(entry.path(), readBytes(entry.path()));
  return files;
}

// The files of `before` that are gone or hold other bytes now.
inline std::vector<std::string> changedFiles(const FolderBytes& before) {
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : before) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || readBytes(path) != bytes)
      changed.push_back(path.string());
  }
  return changed;
}

} // namespace vornaTest

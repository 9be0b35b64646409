#pragma once
// Paths of the small recording files built by make_format_fixtures.py.

#include "vornatest.h"

#include <filesystem>
#include <string>

namespace formatFixtures {

inline std::filesystem::path path(const std::string& name) {
  return vornaTest::sourceDir() / "tests" / "library" / "formats" / "fixtures" / name;
}

} // namespace formatFixtures

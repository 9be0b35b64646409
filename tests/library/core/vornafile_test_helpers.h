#pragma once
// Names and shorthands shared by the two binary file tests.

#include "core/vornafile.h"

#include <filesystem>
#include <ios>

namespace vornaFileTest {

using vornaIo::vornaFile;
using vornaIo::vornaString;
namespace fs = std::filesystem;

inline constexpr auto in = std::ios_base::in;
inline constexpr auto out = std::ios_base::out;

} // namespace vornaFileTest

#pragma once
// Shorthands shared by the two binary file tests.

#include <ios>

namespace vornaFileTest {

inline constexpr auto in = std::ios_base::in;
inline constexpr auto out = std::ios_base::out;

} // namespace vornaFileTest

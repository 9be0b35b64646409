#pragma once
// Vivologic header record; the format's reader fills in its fields.

namespace vornaFileTypes {

struct vornaVivologicHeader {};

} // namespace vornaFileTypes

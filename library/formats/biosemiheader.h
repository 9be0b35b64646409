#pragma once
// EDF/BDF header record; the format's reader and writer fill in its fields. Copies are
// independent (value members only).

namespace vornaFileTypes {

struct vornaBiosemiHeader {};

} // namespace vornaFileTypes

#pragma once
// Biopac AcqKnowledge header record; the format's reader fills in its fields.

namespace vornaFileTypes {

struct vornaBiopacHeader {};

} // namespace vornaFileTypes

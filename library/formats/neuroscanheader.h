#pragma once
// Neuroscan CNT header record and its event table; the format's reader fills in their fields.

namespace vornaFileTypes {

struct vornaNeuroscanHeader {};

struct vornaNeuroscanEventTable {};

} // namespace vornaFileTypes

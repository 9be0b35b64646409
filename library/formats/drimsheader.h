#pragma once
// DRIMS average (".at") and approximation (".app") header records; the format's readers fill
// in their fields.

namespace vornaFileTypes {

struct vornaDrimsHeader {};

struct vornaDrimsAppHeader {};

} // namespace vornaFileTypes

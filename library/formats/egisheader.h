#pragma once
// EGI session and raw EGI header records; the format's readers fill in their fields. Copies
// are independent (value members only).

namespace vornaFileTypes {

struct vornaEgisHeader {};

struct vornaRawEgisHeader {};

} // namespace vornaFileTypes

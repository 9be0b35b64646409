#pragma once
// Vitaport header record; the format's reader fills in its fields.

namespace vornaFileTypes {

struct vornaVitaportHeader {};

} // namespace vornaFileTypes

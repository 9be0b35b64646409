// The settings stub that keeps nothing: writes dropped, reads answer the caller's default.
#include "core/vornasettings.h"

namespace vornaIo {

vornaSettings::vornaSettings(std::wstring) {}

vornaSettings::~vornaSettings() = default;

void vornaSettings::setValue(const wchar_t*, vornaData::vornaVariant) {}

vornaData::vornaVariant vornaSettings::value(const wchar_t*,
                                             vornaData::vornaVariant defaultValue) const {
  return defaultValue;
}

} // namespace vornaIo

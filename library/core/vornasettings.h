#pragma once
// A settings object with a key-value interface that keeps nothing: writes are dropped and every
// read returns the caller's default. Library code that takes settings can be called without a
// settings store behind it.

#include "core/vornavariant.h"
#include "vorna_export.h"

#include <string>

namespace vornaIo {

class VORNA_EXPORT vornaSettings {
public:
  // The name is not kept.
  vornaSettings(std::wstring name);
  ~vornaSettings();

  // Does nothing.
  void setValue(const wchar_t* key, vornaData::vornaVariant value);
  // A copy of defaultValue; the key is not looked at.
  vornaData::vornaVariant value(const wchar_t* key, vornaData::vornaVariant defaultValue) const;

private:
  // Never set: always empty.
  std::wstring organization;
  std::wstring application;
};

} // namespace vornaIo

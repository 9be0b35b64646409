#pragma once
// Positional whole-block reads and writes of a recording file with 64-bit offsets, for the
// EDF/BDF readers and writers: each read or write moves a record-sized block or more, so no
// per-sample stream calls are made. Exported for the program's window reader.

#include "core/vornastring.h"
#include "vorna_export.h"

#include <cstddef>
#include <cstdint>

namespace vornaFileTypes {

class VORNA_EXPORT BiosemiRawFile {
public:
  BiosemiRawFile() = default;
  ~BiosemiRawFile();
  BiosemiRawFile(const BiosemiRawFile&) = delete;
  BiosemiRawFile& operator=(const BiosemiRawFile&) = delete;

  // False when the file cannot be opened; readWrite needs an existing file, create truncates.
  bool openRead(const vornaIo::vornaString& path);
  bool openReadWrite(const vornaIo::vornaString& path);
  bool create(const vornaIo::vornaString& path);
  void close();
  bool isOpen() const { return fd_ >= 0; }

  // Size in bytes, -1 when it cannot be taken.
  int64_t size() const;
  // Exactly n bytes at `offset`; false on an error or when the file ends first.
  bool readAt(int64_t offset, void* buffer, std::size_t n) const;
  // All n bytes at `offset`; false when they could not all be written.
  bool writeAt(int64_t offset, const void* buffer, std::size_t n) const;

private:
  int fd_ = -1;
};

} // namespace vornaFileTypes

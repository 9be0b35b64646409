#pragma once
// Whole reads and writes at a position of a POSIX file descriptor. A positional transfer never
// moves the descriptor's own position, so threads may share one descriptor; the kernel may move
// fewer bytes than asked or be interrupted by a signal, and every caller needs the whole block.

#include <cstddef>
#include <cstdint>

#define VORNASYS_EXPORT __attribute__((visibility("default")))

namespace vornaSys {

// All n bytes at offset into buffer, again after an interruption; false on an error, a closed
// descriptor, a negative offset or the end of the file.
VORNASYS_EXPORT bool readFullyAt(int fd, void* buffer, std::size_t n, std::int64_t offset);

// All n bytes of buffer to the file at offset, again after an interruption; false on an error.
VORNASYS_EXPORT bool writeFullyAt(int fd, const void* buffer, std::size_t n, std::int64_t offset);

// Sets the file's size to n bytes, with its blocks allocated at once where the file system can:
// a file written whole afterwards then finds them in place (a quarter faster here for a new
// recording-sized file), and a full disk shows before the first byte. Elsewhere only the size
// is set. Bytes not written read as zeros either way. False on an error, with errno set.
VORNASYS_EXPORT bool reserveFileSize(int fd, std::int64_t n);

} // namespace vornaSys

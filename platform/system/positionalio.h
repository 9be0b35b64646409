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

} // namespace vornaSys

#pragma once
// Blocking socket reads and writes with a deadline, for the Rserve client: a server that stops
// answering must not hold the statistics thread for ever.

#include <cstddef>
#include <cstdint>

namespace QVornaRServe {

// Milliseconds of a steady clock, for deadlines.
std::int64_t steadyMilliseconds();

// Outcome of one wait-and-read: the bytes read (> 0), 0 when the peer closed, -1 on a socket
// error, -2 when the deadline (a steadyMilliseconds() value; < 0: none) passed first.
long receiveSome(int socketHandle, char* buffer, std::size_t count, std::int64_t deadline);
// Reads exactly count bytes; the last receiveSome result that stopped it, or count.
long receiveAll(int socketHandle, char* buffer, std::size_t count, std::int64_t deadline);
// Sends all bytes (without raising SIGPIPE on a closed peer); false when a send failed.
bool sendAll(int socketHandle, const char* bytes, std::size_t count);
// Sends the two parts one after the other, as one write where the socket takes them at once.
bool sendAll(int socketHandle, const char* head, std::size_t headCount, const char* bytes,
             std::size_t count);

} // namespace QVornaRServe

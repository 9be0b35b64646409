/*
 * Builds request messages, sends them and reads the answers. A message is a 16-byte header of four
 * little-endian words, then a body that normally holds parameters, each led by a word with its
 * type and length. The constructors leave a message ready for transmit, while receive fills one
 * from the socket and has indexParameters check the parameter lengths. The parameter accessors
 * build on that index and check only the parameter number. A received message is usable only if
 * receive returned 0.
 */
#include "statistics/rserve/rmessage.h"

#include "statistics/rserve/rexp.h"
#include "statistics/rserve/socketwait.h"

#include <cstring>
#include <new>

namespace QVornaRServe {

namespace {

void putWord(char* p, std::uint32_t w) {
  p[0] = char(w & 0xFF);
  p[1] = char(w >> 8 & 0xFF);
  p[2] = char(w >> 16 & 0xFF);
  p[3] = char(w >> 24 & 0xFF);
}

std::uint32_t parameterHeaderSize(std::uint32_t word) { return (word & DT_LARGE) ? 8 : 4; }

} // namespace

int statusOfAnswer(std::uint32_t responseCode) {
  if ((responseCode & 0xFFFFFF) == RESP_OK)
    return 0;
  // An R error or a refusal: the server's status sits in the top byte of the response code.
  const int status = int(responseCode >> 24 & 0x7F);
  // Example: 0x44 in the top byte of a failed answer gives status 68. A status of 0 would read as
  // success, so kUnexpectedResponse is returned for it.
  return status != 0 ? status : kUnexpectedResponse;
}

Rmessage::Rmessage(std::uint32_t cmd) : header{cmd, 0, 0, 0}, complete(true) {}

Rmessage::Rmessage(std::uint32_t cmd, const QByteArray& text) : complete(true) {
  // The zero byte and the pad are counted over the full length: no truncation of long texts.
  std::uint64_t padded = std::uint64_t(text.size()) + 1;
  // Rounds up to a multiple of 4: a text of three bytes takes 4 with its zero byte, one of four
  // bytes takes 8.
  padded = (padded + 3) & ~std::uint64_t(3);
  const bool large = padded >= 0x800000;
  const std::uint32_t headerSize = large ? 8 : 4;
  allocate(std::uint32_t(padded) + headerSize);
  // allocate leaves the bytes unset; this supplies the closing zero byte and the pad.
  std::memset(body.get(), 0, bodyLength);
  if (large) {
    putWord(body.get(), std::uint32_t(padded << 8) | DT_STRING | DT_LARGE);
    putWord(body.get() + 4, std::uint32_t(padded >> 24));
  } else {
    putWord(body.get(), std::uint32_t(padded << 8) | DT_STRING);
  }
  if (!text.isEmpty())
    std::memcpy(body.get() + headerSize, text.constData(), std::size_t(text.size()));
  header = {cmd, bodyLength, 0, 0};
}

Rmessage::Rmessage(std::uint32_t cmd, const char* bytes, std::uint32_t count, bool raw)
    : complete(true) {
  // A raw body is the bytes alone; otherwise a 4-byte parameter header goes in front.
  const std::uint32_t offset = raw ? 0 : 4;
  allocate(count + offset);
  if (!raw)
    putWord(body.get(), (count << 8) + DT_BYTESTREAM);
  if (count > 0)
    std::memcpy(body.get() + offset, bytes, count);
  header = {cmd, bodyLength, 0, 0};
}

Rmessage::Rmessage(std::uint32_t cmd, std::int32_t value) : complete(true) {
  allocate(8);
  // 0x401 is the length 4 shifted left by 8 bits, plus type code 1.
  putWord(body.get(), 0x401);
  putWord(body.get() + 4, std::uint32_t(value));
  header = {cmd, bodyLength, 0, 0};
}

Rmessage::~Rmessage() = default;

void Rmessage::allocate(std::uint32_t length) {
  body.reset(length > 0 ? new char[length] : nullptr);
  bodyLength = length;
}

QByteArray Rmessage::headerBytes() const {
  QByteArray out;
  out.reserve(16);
  for (std::uint32_t w : header)
    appendWord(&out, w);
  return out;
}

int Rmessage::transmit(int socketHandle) const {
  const QByteArray head = headerBytes();
  if (!sendAll(socketHandle, head.constData(), 16, body.get(), bodyLength))
    return kConnectFailed;
  return 0;
}

int Rmessage::receive(int socketHandle, int timeoutMs, bool rawBody) {
  complete = false;
  // One deadline covers header, skipped bytes and body, so the timeout limits the whole answer and
  // not each read.
  const std::int64_t deadline = timeoutMs < 0 ? -1 : steadyMilliseconds() + timeoutMs;
  const auto failure = [](long n) { return n == -2 ? kAnswerTimedOut : kMalformedMessage; };
  char head[16];
  const long n = receiveAll(socketHandle, head, 16, deadline);
  if (n == 0)
    return kClosedByServer;
  if (n != 16)
    return failure(n);
  for (int i = 0; i < 4; ++i)
    header[std::size_t(i)] = readWord(head + 4 * i);
  // The high length word announces a body of 4 GiB or more: far above the limit.
  if (header[1] > kMaxBodyLength || header[3] != 0)
    return kBodyRefused;
  // header[2] counts bytes between header and body. They are read and thrown away, or the body
  // would start at the wrong place.
  auto offset = std::int32_t(header[2]);
  char scratch[256];
  while (offset > 0) {
    const long got =
        receiveSome(socketHandle, scratch, std::size_t(offset < 256 ? offset : 256), deadline);
    if (got <= 0)
      return failure(got);
    offset -= std::int32_t(got);
  }
  const std::uint32_t length = header[1];
  if (length != 0) {
    // A failed allocation ends as kBodyRefused, not as an exception.
    char* block = new (std::nothrow) char[length];
    if (!block)
      return kBodyRefused;
    body.reset(block);
    bodyLength = length;
    const long got = receiveAll(socketHandle, block, length, deadline);
    if (got != long(length))
      return got == -2 ? kAnswerTimedOut : kMalformedMessage;
  } else {
    body.reset();
    bodyLength = 0;
  }
  if (rawBody)
    parameterCount = 0;
  else if (!indexParameters())
    return kMalformedMessage;
  complete = true;
  return 0;
}

// Records where each parameter header starts, as an offset into body. Parameters beyond
// kMaxParameters are ignored without an error, and a body under 4 bytes counts as having none.
bool Rmessage::indexParameters() {
  parameterCount = 0;
  if (bodyLength < 4)
    return true;
  std::uint64_t position = 0;
  while (position < bodyLength && parameterCount < kMaxParameters) {
    if (bodyLength - position < 4)
      return false;
    const std::uint32_t word = readWord(body.get() + position);
    const std::uint32_t headerSize = parameterHeaderSize(word);
    if (bodyLength - position < headerSize)
      return false;
    std::uint64_t length = word >> 8;
    if (headerSize == 8)
      length |= std::uint64_t(readWord(body.get() + position + 4) & 0xFF) << 24;
    // The checks above make sure position + headerSize fits in the body, so this subtraction
    // cannot wrap around.
    if (length > bodyLength - position - headerSize)
      return false;
    parameters[std::size_t(parameterCount++)] = std::uint32_t(position);
    position += headerSize + length;
  }
  return true;
}

int Rmessage::parameterType(int i) const {
  if (i < 0 || i >= parameterCount)
    return -1;
  return int(readWord(body.get() + parameters[std::size_t(i)]) & 0x3F);
}

// Skips the parameter's own header of 4 or 8 bytes; for an R value, the result is where that
// value's header begins.
const char* Rmessage::parameterContent(int i) const {
  if (i < 0 || i >= parameterCount)
    return nullptr;
  const char* p = body.get() + parameters[std::size_t(i)];
  return p + parameterHeaderSize(readWord(p));
}

const char* Rmessage::parameterEnd(int i) const {
  if (i < 0 || i >= parameterCount)
    return nullptr;
  const char* p = body.get() + parameters[std::size_t(i)];
  const std::uint32_t word = readWord(p);
  std::uint64_t length = word >> 8;
  if (word & DT_LARGE)
    length |= std::uint64_t(readWord(p + 4) & 0xFF) << 24;
  return p + parameterHeaderSize(word) + length; // checked by indexParameters
}

} // namespace QVornaRServe

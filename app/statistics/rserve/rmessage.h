#pragma once
// One message of the Rserve protocol: a 16-byte header (command or response code, body length,
// data offset, high length word) and a body of parameters, each a header word (type, large flag,
// content length) and its content. Words are little-endian on the wire whatever the host.

#include <QtCore/QByteArray>

#include <array>
#include <cstdint>
#include <memory>

namespace QVornaRServe {

enum : std::uint32_t {
  CMD_login = 0x001,
  CMD_voidEval = 0x002,
  CMD_eval = 0x003,
  CMD_shutdown = 0x004,
  CMD_openFile = 0x010,
  CMD_createFile = 0x011,
  CMD_closeFile = 0x012,
  CMD_readFile = 0x013,
  CMD_writeFile = 0x014,
  CMD_removeFile = 0x015,
  CMD_setSEXP = 0x020,
  CMD_detachSession = 0x030,
  CMD_detachedVoidEval = 0x031,
  CMD_ctrlEval = 0x042,
  CMD_ctrlShutdown = 0x044,
  CMD_ctrlSource = 0x045,
  RESP_OK = 0x10001,
  RESP_ERR = 0x10002
};

enum : int { DT_INT = 1, DT_STRING = 4, DT_BYTESTREAM = 5, DT_SEXP = 10, DT_LARGE = 0x40 };

// Result codes of the client; 0 is success.
enum : int {
  kConnectFailed = -1,
  kBadIdentification = -2,
  kNotRserve = -3,
  kUnsupportedProtocol = -4,
  kNotConnected = -5,
  kClosedByServer = -7,
  kMalformedMessage = -8,
  kSendFailed = -9,
  kBodyRefused = -10,
  kFamilyNotSupported = -11,
  kUnexpectedResponse = -12,
  kAnswerTimedOut = -13,
  kNoPlainTextLogin = -20
};

// The status an answer gives: 0 for RESP_OK, else the server's status from the top byte of the
// response code (-12 when it has none).
int statusOfAnswer(std::uint32_t responseCode);

class Rmessage {
public:
  // Bodies above this many bytes are refused on receipt: no answer of the statistics scripts
  // comes near it, and a lying length must not allocate without bound.
  static constexpr std::uint32_t kMaxBodyLength = 1u << 30;
  static constexpr int kMaxParameters = 16;

  Rmessage() = default;                 // empty, for a response
  explicit Rmessage(std::uint32_t cmd); // no body
  // One string parameter: the text, its zero byte, zero bytes up to a multiple of 4. A padded
  // length of 0x800000 or more goes in the large form.
  Rmessage(std::uint32_t cmd, const QByteArray& text);
  // raw: the bytes are the body; otherwise one byte-stream parameter holding them.
  Rmessage(std::uint32_t cmd, const char* bytes, std::uint32_t count, bool raw);
  Rmessage(std::uint32_t cmd, std::int32_t value); // one integer parameter
  virtual ~Rmessage();
  Rmessage(const Rmessage&) = delete;
  Rmessage& operator=(const Rmessage&) = delete;

  // Fills this (empty) message from a connected socket. Waits at most timeoutMs (< 0: no limit)
  // for the whole message. 0, or -7 (closed before a header), -8 (short header, a failed
  // receive, or a parameter whose length runs past the body), -10 (a body above
  // kMaxBodyLength), -13 (timed out). The caller closes the socket on failure. A body that is
  // raw bytes (a file's content) is not indexed: rawBody.
  int receive(int socketHandle, int timeoutMs, bool rawBody = false);
  // Sends header and body; 0 when all went out, else -1.
  int transmit(int socketHandle) const;
  // Rebuilds the parameter index; false when a parameter's length runs past the body (the
  // parameters before it stay indexed).
  bool indexParameters();

  // The 16 header bytes as they go on the wire.
  QByteArray headerBytes() const;
  std::uint32_t command() const { return header[0]; }
  const char* bodyData() const { return body.get(); }
  int parameterType(int i) const;
  // Start and end of parameter i's content.
  const char* parameterContent(int i) const;
  const char* parameterEnd(int i) const;

  std::array<std::uint32_t, 4> header{0, 0, 0, 0};
  std::unique_ptr<char[]> body;
  std::uint32_t bodyLength = 0;
  bool complete = false;
  int parameterCount = 0;
  std::array<std::uint32_t, kMaxParameters> parameters{}; // offsets of parameter headers

private:
  void allocate(std::uint32_t length);
};

} // namespace QVornaRServe

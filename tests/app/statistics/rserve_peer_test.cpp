// The Rserve client against bytes no real server sends: identifications of other versions and
// servers, answers with offset bytes, too many parameters, lying lengths, huge bodies, silence
// and a server that hangs up. The answers come from a scripted peer on a local TCP port, or,
// for single messages, from the other end of a socket pair.
#include "statistics/rserve/rconnection.h"
#include "statistics/rserve/rmessage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rservepeertest {

using namespace QVornaRServe;

std::string word(std::uint32_t w) {
  return {char(w & 0xFF), char(w >> 8 & 0xFF), char(w >> 16 & 0xFF), char(w >> 24 & 0xFF)};
}
std::string header(std::uint32_t code, std::uint32_t length, std::uint32_t offset = 0,
                   std::uint32_t high = 0) {
  return word(code) + word(length) + word(offset) + word(high);
}
// An answer holding one value: RESP_OK, a DT_SEXP parameter, the value.
std::string answerWith(const std::string& encodedValue) {
  const std::string parameter =
      word(std::uint32_t(encodedValue.size()) << 8 | DT_SEXP) + encodedValue;
  return header(RESP_OK, std::uint32_t(parameter.size())) + parameter;
}
std::string identification(const char* version = "0103", const char* attributes = "") {
  std::string id = std::string("Rsrv") + version + "QAP1" + attributes;
  id.resize(32, '-');
  return id;
}

// One accepted connection, then the steps in order: send bytes, read a whole request (header
// and the body it announces), wait, or close.
class ScriptedPeer {
public:
  struct Step {
    enum Kind { Send, ReadRequest, Pause, Close } kind;
    std::string bytes;
    int ms = 0;
  };
  static Step send(std::string b) { return {Step::Send, std::move(b)}; }
  static Step readRequest() { return {Step::ReadRequest, {}}; }
  static Step pause(int ms) { return {Step::Pause, {}, ms}; }
  static Step close() { return {Step::Close, {}}; }

  explicit ScriptedPeer(std::vector<Step> steps) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    worker = std::thread([this, steps = std::move(steps)] { serve(steps); });
  }
  ~ScriptedPeer() {
    worker.join();
    ::close(listener);
  }
  int port = 0;
  std::vector<std::string> requests; // read by the steps; look after the client is done

private:
  void serve(const std::vector<Step>& steps) {
    const int s = ::accept(listener, nullptr, nullptr);
    for (const Step& step : steps) {
      if (step.kind == Step::Send) {
        ::send(s, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
      } else if (step.kind == Step::ReadRequest) {
        std::string request = readExactly(s, 16);
        if (request.size() == 16) {
          std::uint32_t length;
          std::memcpy(&length, request.data() + 4, 4);
          request += readExactly(s, length);
        }
        requests.push_back(request);
      } else if (step.kind == Step::Pause) {
        std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
      } else {
        break;
      }
    }
    ::close(s);
  }
  static std::string readExactly(int s, std::size_t n) {
    std::string out(n, '\0');
    std::size_t got = 0;
    while (got < n) {
      const ssize_t k = ::recv(s, out.data() + got, n - got, 0);
      if (k <= 0)
        break;
      got += std::size_t(k);
    }
    out.resize(got);
    return out;
  }
  int listener = -1;
  std::thread worker;
};

using Peer = ScriptedPeer;

TEST(RserveConnect, TheIdentificationDecidesWhetherTheServerIsTakenAndWhatItOffers) {
  struct Case {
    const char* name;
    std::string id;
    int result;
    int authFlags;
  };
  const Case cases[] = {
      {"older version", identification("0102"), 0, 0},
      {"current version", identification("0103"), 0, 0},
      {"newer version", identification("0104"), kUnsupportedProtocol, 0},
      {"other protocol", "Rsrv0103QAP2" + identification().substr(12), kUnsupportedProtocol, 0},
      {"not Rserve", "Rsrx" + identification().substr(4), kNotRserve, 0},
      {"both login methods", identification("0103", "ARptARuc"), 0, 7},
      {"short identification", identification().substr(0, 20), kBadIdentification, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Peer peer({Peer::send(c.id), Peer::pause(50), Peer::close()});
    Rconnection connection("127.0.0.1", peer.port);
    EXPECT_EQ(connection.connect(), c.result);
    EXPECT_EQ(connection.isConnected(), c.result == 0);
    EXPECT_EQ(connection.authFlags, c.authFlags);
  }
}

TEST(RserveConnect, AServerThatNeverIdentifiesItselfIsGivenUpInTime) {
  Peer peer({Peer::pause(1500), Peer::close()});
  Rconnection connection("127.0.0.1", peer.port);
  connection.connectTimeoutMs = 200;
  EXPECT_EQ(Rconnection().connectTimeoutMs, 10000);
  EXPECT_EQ(Rconnection().answerTimeoutMs, 600000);
  EXPECT_EQ(connection.connect(), kBadIdentification);
  EXPECT_FALSE(connection.isConnected());
}

TEST(RserveConnect, ARefusedConnectionSaysSoAndALocalSocketIsNotSupported) {
  int port;
  {
    Peer probe({Peer::close()});
    port = probe.port;
    Rconnection once("127.0.0.1", port);
    once.connect(); // lets the probe's accept return
  }
  Rconnection connection("127.0.0.1", port);
  EXPECT_EQ(connection.connect(), kConnectFailed);
  EXPECT_EQ(connection.lastSocketError(), ECONNREFUSED);
  EXPECT_EQ(socketErrorText(connection.lastSocketError()), QStringLiteral("connection refused"));
  EXPECT_FALSE(connection.isConnected());
  EXPECT_EQ(connection.evaluateVoid("1"), kNotConnected);
  Rconnection local("127.0.0.1", -1);
  EXPECT_EQ(local.connect(), kFamilyNotSupported);
}

TEST(RserveConnect, SocketErrorsReadAsTheirTexts) {
  const std::pair<int, const char*> cases[] = {
      {EBADF, "bad descriptor"},
      {EAGAIN, "operation would block"},
      {EINPROGRESS, "in progress"},
      {EALREADY, "previous connect request not completed yet"},
      {ENOTSOCK, "descriptor is not a socket"},
      {EADDRINUSE, "address already in use"},
      {ENETUNREACH, "network is unreachable"},
      {ETIMEDOUT, "operation timed out"},
      {9999, "unknown socket error 9999"}};
  for (const auto& [code, text] : cases)
    EXPECT_EQ(socketErrorText(code), QString::fromLatin1(text)) << code;
}

TEST(RserveRequests, AnswersAreReadPastTheirOffsetBytesAndRErrorsGiveTheirStatus) {
  const std::string oneTwoThree =
      word(12u << 8 | 32) + word(1) + word(2) + word(3); // XT_ARRAY_INT 1:3
  const std::string parameter = word(16u << 8 | DT_SEXP) + oneTwoThree;
  Peer peer({Peer::send(identification()), Peer::readRequest(),
             Peer::send(header(RESP_OK, std::uint32_t(parameter.size()), 300) +
                        std::string(300, '\x7') + parameter),
             Peer::readRequest(), Peer::send(header(0x7f010002, 0)), Peer::readRequest(),
             Peer::send(header(0x7f010002, 0)), Peer::close()});
  Rconnection connection("127.0.0.1", peer.port);
  ASSERT_EQ(connection.connect(), 0);
  int status = 1;
  const std::unique_ptr<Rexp> value = connection.evaluate("1:3", &status);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dynamic_cast<const Rinteger&>(*value).integerAt(2), 3);
  EXPECT_EQ(connection.evaluateVoid("stop('x')"), 127);
  EXPECT_EQ(connection.evaluate("stop('x')", &status), nullptr);
  EXPECT_EQ(status, kUnexpectedResponse);
  EXPECT_TRUE(connection.isConnected());
  connection.closeSocket();
  ASSERT_EQ(peer.requests.size(), 3u);
  EXPECT_EQ(peer.requests[0], std::string("\x03\0\0\0\x08\0\0\0\0\0\0\0\0\0\0\0\x04\x04\0\x00"
                                          "1:3\0",
                                          24));
}

TEST(RserveRequests, AValueWhoseLengthsLieIsMalformedAndTheConnectionStays) {
  // The parameter is whole, the integer vector inside it claims more than the parameter holds.
  Peer peer({Peer::send(identification()), Peer::readRequest(),
             Peer::send(answerWith(word(64u << 8 | 32) + word(1))), Peer::readRequest(),
             Peer::send(answerWith(word(4u << 8 | 32) + word(5))), Peer::close()});
  Rconnection connection("127.0.0.1", peer.port);
  ASSERT_EQ(connection.connect(), 0);
  int status = 0;
  EXPECT_EQ(connection.evaluate("x", &status), nullptr);
  EXPECT_EQ(status, kMalformedMessage);
  const std::unique_ptr<Rexp> next = connection.evaluate("y", &status);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(dynamic_cast<const Rinteger&>(*next).integerAt(0), 5);
}

TEST(RserveRequests, SilenceTimesOutAndAHangUpClosesTheConnectionForLaterRequests) {
  {
    Peer peer(
        {Peer::send(identification()), Peer::readRequest(), Peer::pause(1500), Peer::close()});
    Rconnection connection("127.0.0.1", peer.port);
    connection.answerTimeoutMs = 200;
    ASSERT_EQ(connection.connect(), 0);
    EXPECT_EQ(connection.evaluateVoid("Sys.sleep(1e4)"), kAnswerTimedOut);
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(connection.evaluateVoid("1"), kNotConnected);
  }
  Peer peer({Peer::send(identification()), Peer::close()});
  Rconnection connection("127.0.0.1", peer.port);
  ASSERT_EQ(connection.connect(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int first = connection.evaluateVoid("1");
  EXPECT_TRUE(first == kClosedByServer || first == kSendFailed) << first;
  EXPECT_FALSE(connection.isConnected());
  EXPECT_EQ(connection.evaluateVoid("1"), kNotConnected);
  EXPECT_EQ(connection.evaluate("1"), nullptr);
}

// Single messages over a socket pair: what receive makes of them.
struct Received {
  explicit Received(const std::string& bytes, bool hangUp = true, int timeoutMs = 2000) {
    int ends[2];
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
    std::thread writer([&] {
      ::send(ends[1], bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (hangUp)
        ::shutdown(ends[1], SHUT_WR);
    });
    result = message.receive(ends[0], timeoutMs);
    writer.join();
    ::close(ends[0]);
    ::close(ends[1]);
  }
  Rmessage message;
  int result = 1;
};

TEST(RserveMessages, ReceiveIndexesUpToSixteenParametersAndRefusesWhatDoesNotAddUp) {
  std::string seventeen;
  for (int k = 0; k < 17; ++k)
    seventeen += word(4u << 8 | DT_INT) + word(std::uint32_t(k));
  const Received many(header(RESP_OK, std::uint32_t(seventeen.size())) + seventeen);
  EXPECT_EQ(many.result, 0);
  EXPECT_TRUE(many.message.complete);
  EXPECT_EQ(many.message.parameterCount, 16);
  EXPECT_EQ(readWord(many.message.parameterContent(15)), 15u);

  const Received tiny(header(RESP_OK, 3) + "abc");
  EXPECT_EQ(tiny.result, 0);
  EXPECT_EQ(tiny.message.parameterCount, 0);

  struct Case {
    const char* name;
    std::string bytes;
    int result;
    bool hangUp;
  };
  const std::string lying = word(40u << 8 | DT_SEXP) + word(0);
  const Case cases[] = {
      {"nothing before the hang-up", "", kClosedByServer, true},
      {"short header", header(RESP_OK, 0).substr(0, 9), kMalformedMessage, true},
      {"body cut short", header(RESP_OK, 64) + std::string(10, '\0'), kMalformedMessage, true},
      {"offset cut short", header(RESP_OK, 0, 300) + std::string(100, '\0'), kMalformedMessage,
       true},
      {"parameter longer than the body", header(RESP_OK, 8) + lying, kMalformedMessage, true},
      {"body above 1 GiB", header(RESP_OK, (1u << 30) + 1), kBodyRefused, true},
      {"body of 4 GiB or more", header(RESP_OK, 4, 0, 1) + word(0), kBodyRefused, true},
      {"silence", header(RESP_OK, 8), kAnswerTimedOut, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Received r(c.bytes, c.hangUp, 300);
    EXPECT_EQ(r.result, c.result);
    EXPECT_FALSE(r.message.complete);
  }
}

} // namespace rservepeertest

// The Rserve client against bytes no real server sends: identifications of other versions and
// servers, answers with offset bytes, too many parameters, lying lengths, huge bodies, silence
// and a server that hangs up. The answers come from a scripted peer on a local TCP port, or,
// for single messages, from the other end of a socket pair.
#include "statistics/rserve/rconnection.h"
#include "statistics/rserve/rmessage.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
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
// and the body it announces), say nothing until the client hangs up, or close.
class ScriptedPeer {
public:
  struct Step {
    enum Kind { Send, ReadRequest, ReadBytes, AwaitHangUp, Close } kind;
    std::string bytes;
    int count = 0;
  };
  static Step send(std::string b) { return {Step::Send, std::move(b)}; }
  // Reads n bytes as one request (for what is no message, such as a session key).
  static Step readBytes(int n) { return {Step::ReadBytes, {}, n}; }
  static Step readRequest() { return {Step::ReadRequest, {}}; }
  // Silent until the client closes its end (what it sends meanwhile is one request, when it
  // sends anything); given up after 30 s, so that a client that never does ends the test.
  static Step awaitHangUp() { return {Step::AwaitHangUp, {}}; }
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
    join();
    ::close(listener);
  }
  // Until the steps are done and the peer's end of the connection is closed.
  void join() {
    if (worker.joinable())
      worker.join();
  }
  int port = 0;
  std::vector<std::string> requests; // read by the steps; look after join() or the client's end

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
      } else if (step.kind == Step::ReadBytes) {
        requests.push_back(readExactly(s, std::size_t(step.count)));
      } else if (step.kind == Step::AwaitHangUp) {
        std::string received = readUntilHangUp(s);
        if (!received.empty())
          requests.push_back(std::move(received));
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
  static std::string readUntilHangUp(int s) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string out;
    char buffer[4096];
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      pollfd ready{s, POLLIN, 0};
      if (left <= 0 || ::poll(&ready, 1, int(left)) <= 0)
        break;
      const ssize_t k = ::recv(s, buffer, sizeof(buffer), 0);
      if (k <= 0)
        break;
      out.append(buffer, std::size_t(k));
    }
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
    // The identification, then the hang-up: what came before it is read all the same, and a
    // short identification ends there.
    Peer peer({Peer::send(c.id), Peer::close()});
    Rconnection connection("127.0.0.1", peer.port);
    EXPECT_EQ(connection.connect(), c.result);
    EXPECT_EQ(connection.isConnected(), c.result == 0);
    EXPECT_EQ(connection.authFlags, c.authFlags);
  }
}

TEST(RserveConnect, AServerThatNeverIdentifiesItselfIsGivenUpInTime) {
  // Silent until the client gives up: only its own time limit ends the connect.
  Peer peer({Peer::awaitHangUp(), Peer::close()});
  Rconnection connection("127.0.0.1", peer.port);
  connection.connectTimeoutMs = 200;
  EXPECT_EQ(Rconnection().connectTimeoutMs, 10000);
  EXPECT_EQ(Rconnection().answerTimeoutMs, 600000);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(connection.connect(), kBadIdentification);
  EXPECT_LT(clock.elapsed(), 20000) << "not the time limit but the peer's hang-up ended it";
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
        {Peer::send(identification()), Peer::readRequest(), Peer::awaitHangUp(), Peer::close()});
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
  peer.join(); // the peer has hung up before the request goes out
  const int first = connection.evaluateVoid("1");
  EXPECT_TRUE(first == kClosedByServer || first == kSendFailed) << first;
  EXPECT_FALSE(connection.isConnected());
  EXPECT_EQ(connection.evaluateVoid("1"), kNotConnected);
  EXPECT_EQ(connection.evaluate("1"), nullptr);
}

// The body of a request: what follows its 16 header bytes.
std::string bodyOf(const std::string& request) {
  return request.size() > 16 ? request.substr(16) : "";
}
std::string textParameter(const std::string& text) {
  std::string padded = text + '\0';
  padded.resize((padded.size() + 3) / 4 * 4, '\0');
  return word(std::uint32_t(padded.size()) << 8 | DT_STRING) + padded;
}

TEST(RserveFurtherRequests, EachGoesOutAsItsCommandWithItsParameters) {
  const std::string ok = header(RESP_OK, 0);
  std::vector<Peer::Step> steps{Peer::send(identification("0103", "ARptARuc"))};
  for (int i = 0; i < 12; ++i)
    steps.insert(steps.end(), {Peer::readRequest(), Peer::send(ok)});
  steps.push_back(Peer::close());
  Peer peer(steps);
  Rconnection connection("127.0.0.1", peer.port);
  ASSERT_EQ(connection.connect(), 0);
  EXPECT_EQ(connection.authenticate("ann", "pw"), 0);
  const Rexp three(XT_ARRAY_INT, "\1\0\0\0\2\0\0\0\3\0\0\0", 12);
  EXPECT_EQ(connection.assignValue("y", three), 0);
  EXPECT_EQ(connection.createServerFile("f"), 0);
  EXPECT_EQ(connection.writeServerFile("abc", 3), 0);
  EXPECT_EQ(connection.closeServerFile(), 0);
  EXPECT_EQ(connection.openServerFile("f"), 0);
  EXPECT_EQ(connection.removeServerFile("f"), 0);
  EXPECT_EQ(connection.controlEval("1"), 0);
  EXPECT_EQ(connection.controlSource("s.R"), 0);
  EXPECT_EQ(connection.controlShutdown(), 0);
  EXPECT_EQ(connection.shutdownServer("k"), 0);
  Rmessage answer;
  EXPECT_EQ(connection.sendRaw(&answer, 0x77, 5, "hello"), 0);
  EXPECT_EQ(answer.command(), std::uint32_t(RESP_OK));
  connection.closeSocket();

  const std::string value =
      word(12u << 8 | XT_ARRAY_INT) + std::string("\1\0\0\0\2\0\0\0\3\0\0\0", 12);
  const std::pair<std::uint32_t, std::string> expected[] = {
      {CMD_login, textParameter("ann\npw")},
      {CMD_setSEXP, textParameter("y") + word(16u << 8 | DT_SEXP) + value},
      {CMD_createFile, textParameter("f")},
      {CMD_writeFile, word(3u << 8 | DT_BYTESTREAM) + "abc"},
      {CMD_closeFile, ""},
      {CMD_openFile, textParameter("f")},
      {CMD_removeFile, textParameter("f")},
      {CMD_ctrlEval, textParameter("1")},
      {CMD_ctrlSource, textParameter("s.R")},
      {CMD_ctrlShutdown, ""},
      {CMD_shutdown, textParameter("k")},
      {0x77, "hello"}};
  ASSERT_EQ(peer.requests.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const std::string& request = peer.requests[i];
    EXPECT_EQ(request.substr(0, 16),
              header(expected[i].first, std::uint32_t(expected[i].second.size())));
    EXPECT_EQ(bodyOf(request), expected[i].second);
  }
}

TEST(RserveFurtherRequests, RefusalsAreFailuresAndOddAnswersAreRefused) {
  const std::string refused = header(0x47010002, 0); // status 0x47
  const std::string detachOk = word(0x401) + word(4242) + word(0x2005) + std::string(32, 'k');
  Peer peer({Peer::send(identification()), Peer::readRequest(), Peer::send(refused),
             Peer::readRequest(), Peer::send(refused), Peer::readRequest(), Peer::send(refused),
             Peer::readRequest(), Peer::send(refused),
             // a read of more than the buffer, then a detach answer without its key
             Peer::readRequest(), Peer::send(header(RESP_OK, 9) + "123456789"), Peer::readRequest(),
             Peer::send(header(RESP_OK, 8) + word(0x401) + word(4242)),
             // a detach answer whose key is no byte stream, then one that is right
             Peer::readRequest(),
             Peer::send(header(RESP_OK, 44) + word(0x401) + word(4242) + word(0x2004) +
                        std::string(32, 'k')),
             Peer::readRequest(), Peer::send(header(RESP_OK, 44) + detachOk), Peer::close()});
  Rconnection connection("127.0.0.1", peer.port);
  ASSERT_EQ(connection.connect(), 0);
  char buffer[8];
  EXPECT_EQ(connection.readServerFile(buffer, 8), kUnexpectedResponse);
  EXPECT_EQ(connection.writeServerFile("x", 1), kUnexpectedResponse);
  EXPECT_EQ(connection.shutdownServer(), 0x47);
  EXPECT_EQ(connection.controlEval("1"), 0x47);
  EXPECT_EQ(connection.readServerFile(buffer, 8), kMalformedMessage);
  int status = 0;
  EXPECT_EQ(connection.detachSession(&status), nullptr);
  EXPECT_EQ(status, kUnexpectedResponse);
  EXPECT_EQ(connection.detachedEvaluateVoid("x <- 1", &status), nullptr);
  EXPECT_EQ(status, kUnexpectedResponse);
  EXPECT_TRUE(connection.isConnected());
  const std::unique_ptr<DetachedSession> session = connection.detachSession(&status);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(session->port, 4242);
  EXPECT_EQ(session->key, QByteArray(32, 'k'));
  EXPECT_FALSE(connection.isConnected());
  ASSERT_EQ(peer.requests.size(), 8u);
  EXPECT_EQ(peer.requests[0], header(CMD_readFile, 8) + word(0x401) + word(8));
  EXPECT_EQ(peer.requests[5], header(CMD_detachSession, 0));
  EXPECT_EQ(peer.requests[6].substr(0, 4), word(CMD_detachedVoidEval));
}

TEST(RserveFurtherRequests, LoginsAreSentOnlyWhereThePlainTextMethodIsOffered) {
  for (const char* attributes : {"", "ARuc"}) {
    SCOPED_TRACE(attributes);
    Peer peer({Peer::send(identification("0103", attributes)), Peer::awaitHangUp(), Peer::close()});
    Rconnection connection("127.0.0.1", peer.port);
    ASSERT_EQ(connection.connect(), 0);
    EXPECT_EQ(connection.authenticate("ann", "pw"), *attributes ? kNoPlainTextLogin : 0);
    connection.closeSocket();
    peer.join(); // what the client sent before its hang-up is the peer's one request
    EXPECT_TRUE(peer.requests.empty());
  }
}

TEST(RserveFurtherRequests, ASessionIsTakenUpByItsKeyAndARefusalOrAShortAnswerIsNoSuccess) {
  struct Case {
    const char* name;
    std::string answer;
    int result;
  };
  const Case cases[] = {
      {"taken up", header(RESP_OK, 0), 0},
      {"refused", header(0x41010002, 0), 0x41},
      {"hang-up", "", kClosedByServer},
      {"short header", header(RESP_OK, 0).substr(0, 7), kMalformedMessage},
      {"length past the data", header(RESP_OK, 40) + "abc", kMalformedMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Peer peer({Peer::readBytes(32), Peer::send(c.answer), Peer::close()});
    DetachedSession session{"127.0.0.1", peer.port, QByteArray(32, 'q')};
    Rconnection connection(session);
    EXPECT_EQ(connection.connect(), c.result);
    EXPECT_EQ(connection.isConnected(), c.result == 0);
    connection.closeSocket();
    ASSERT_EQ(peer.requests.size(), 1u);
    EXPECT_EQ(peer.requests[0], std::string(32, 'q'));
  }
}

TEST(RserveFurtherRequests, MalformedAnswersToEveryKindOfRequestFailClearly) {
  // Each request gets one bad answer; each must fail with its code and close the connection.
  struct Case {
    const char* name;
    std::string answer;
    int result;
  };
  const Case cases[] = {
      {"short header", header(RESP_OK, 0).substr(0, 10), kMalformedMessage},
      {"body past the data", header(RESP_OK, 100) + std::string(20, '\0'), kMalformedMessage},
      {"parameter past the body", header(RESP_OK, 8) + word(64u << 8 | DT_INT) + word(0),
       kMalformedMessage},
      {"nothing", "", kClosedByServer},
  };
  using Request = std::function<int(Rconnection&)>;
  const std::pair<const char*, Request> requests[] = {
      {"assign", [](Rconnection& c) { return c.assignValue("y", Rexp(XT_NULL, nullptr, 0)); }},
      {"login", [](Rconnection& c) { return c.authenticate("a", "b"); }},
      {"create file", [](Rconnection& c) { return c.createServerFile("f"); }},
      {"write file", [](Rconnection& c) { return c.writeServerFile("ab", 2); }},
      {"control", [](Rconnection& c) { return c.controlEval("1"); }},
      {"detach",
       [](Rconnection& c) {
         int status = 0;
         return c.detachSession(&status) ? 0 : status;
       }},
  };
  for (const Case& c : cases) {
    for (const auto& [what, send] : requests) {
      SCOPED_TRACE(std::string(c.name) + ", " + what);
      Peer peer({Peer::send(identification("0103", "ARpt")), Peer::readRequest(),
                 Peer::send(c.answer), Peer::close()});
      Rconnection connection("127.0.0.1", peer.port);
      ASSERT_EQ(connection.connect(), 0);
      EXPECT_EQ(send(connection), c.result);
      EXPECT_FALSE(connection.isConnected());
      EXPECT_EQ(send(connection), kNotConnected);
    }
  }
  // readServerFile reports every failed exchange as -12.
  Peer peer({Peer::send(identification()), Peer::readRequest(),
             Peer::send(header(RESP_OK, 0).substr(0, 10)), Peer::close()});
  Rconnection connection("127.0.0.1", peer.port);
  ASSERT_EQ(connection.connect(), 0);
  char buffer[4];
  EXPECT_EQ(connection.readServerFile(buffer, 4), kUnexpectedResponse);
  EXPECT_FALSE(connection.isConnected());
}

TEST(RserveFurtherRequests, UnknownTypesGiveAPlainValueOrNoneAndNeverACrash) {
  // A value type the client has no class for stays bytes; a parameter that is no value is no
  // answer to evaluate.
  Peer peer({Peer::send(identification()), Peer::readRequest(),
             Peer::send(answerWith(word(4u << 8 | 63) + "wxyz")), Peer::readRequest(),
             Peer::send(header(RESP_OK, 8) + word(4u << 8 | 30) + "wxyz"), Peer::close()});
  Rconnection connection("127.0.0.1", peer.port);
  ASSERT_EQ(connection.connect(), 0);
  int status = 1;
  const std::unique_ptr<Rexp> odd = connection.evaluate("odd", &status);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(odd->printed(), QByteArray("Rexp[type=63,len=4]"));
  EXPECT_EQ(QByteArray(odd->data, 4), QByteArray("wxyz"));
  EXPECT_EQ(connection.evaluate("other", &status), nullptr);
  EXPECT_EQ(status, kUnexpectedResponse);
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

// A request far larger than the socket's buffer goes out in pieces: every piece of header and
// body must arrive once and in order, whichever part a partial write ends in.
TEST(RserveMessages, ARequestLargerThanTheSocketBufferArrivesWholeAndInOrder) {
  std::string text(600 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = char('a' + i % 23);
  const Rmessage request(CMD_eval, QByteArray::fromStdString(text));
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  const int small = 4096;
  ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  ::setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
  // A blocking send interrupted by a signal returns what it has sent so far, as one at its time
  // limit does: a hundred reads in, the writer is inside its one send and far from done, and
  // the signal the reader then has delivered to it makes that send partial at its next wait for
  // room; the rest must go out in the sends that follow. (No SA_RESTART: the send returns.)
  struct sigaction interrupting {};
  interrupting.sa_handler = [](int) {};
  sigemptyset(&interrupting.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGUSR2, &interrupting, &before), 0);
  const pthread_t writer = ::pthread_self();
  std::string arrived;
  std::thread reader([&] {
    char buffer[1000]; // small reads: the writer meets a full buffer again and again
    for (int k = 0;; ++k) {
      if (k == 100)
        ::pthread_kill(writer, SIGUSR2);
      const ssize_t n = ::recv(ends[1], buffer, sizeof(buffer), 0);
      if (n <= 0)
        break;
      arrived.append(buffer, std::size_t(n));
    }
  });
  EXPECT_EQ(request.transmit(ends[0]), 0);
  ::shutdown(ends[0], SHUT_WR);
  reader.join();
  ::sigaction(SIGUSR2, &before, nullptr);
  ::close(ends[0]);
  ::close(ends[1]);
  const QByteArray head = request.headerBytes();
  const std::string expected =
      std::string(head.constData(), 16) + std::string(request.bodyData(), request.bodyLength);
  ASSERT_EQ(arrived.size(), expected.size());
  EXPECT_TRUE(arrived == expected);
}

} // namespace rservepeertest

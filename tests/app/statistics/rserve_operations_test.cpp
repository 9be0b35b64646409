// The Rserve client's further requests against real Rserve servers started for these tests:
// values assigned and read back, detached sessions taken up again, files in the session's folder,
// logins from a user file the test writes, control commands and shutdowns, each with what the
// server answers when it refuses.
#include "rservesuite.h"
#include "statistics/rserve/rconnection.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>

#include <cstring>

namespace rserveoperationstest {

using namespace QVornaRServe;

bool evaluatesTrue(Rconnection& connection, const QByteArray& text) {
  const std::unique_ptr<Rexp> value = connection.evaluate(text);
  // R's TRUE comes as a logical vector: count 1, then the byte 1.
  return value && value->type == XT_ARRAY_BOOL && value->length >= 5 && value->data[4] == 1;
}

bool stopsListening(const vornaTest::RserveServer& server) {
  return QTest::qWaitFor([&] { return !server.listening(); }, 30000);
}

class RserveOperations : public vornaTest::RserveSuite<RserveOperations> {
protected:
  void SetUp() override {
    ASSERT_NE(server, nullptr);
    connection = std::make_unique<Rconnection>("127.0.0.1", server->port());
    ASSERT_EQ(connection->connect(), 0);
  }
  std::unique_ptr<Rconnection> connection;
};

TEST_F(RserveOperations, ValuesOfEachKindAreAssignedAndReadBackUnchanged) {
  // Each value comes from R, goes back under another name and must be identical to its source.
  const char* const expressions[] = {"c(1.5, -2, NA, Inf)",
                                     "c(1L, NA, -7L)",
                                     "c(TRUE, FALSE, NA)",
                                     "c('a', '', NA, 'long text')",
                                     "list(a = 1L, b = 'x', c = list(d = 2.5))",
                                     "NULL",
                                     "c(x = 1, y = 2)",
                                     "matrix(1:6, 2)"};
  for (const char* expression : expressions) {
    SCOPED_TRACE(expression);
    const std::unique_ptr<Rexp> value = connection->evaluate(expression);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(connection->assignValue("copy", *value), 0);
    EXPECT_TRUE(evaluatesTrue(*connection, QByteArray("identical(copy, ") + expression + ")"));
  }

  // A value built here: three doubles, no attribute.
  const double numbers[] = {0.25, -4.0, 1e300};
  const Rexp built(XT_ARRAY_DOUBLE, reinterpret_cast<const char*>(numbers), sizeof(numbers));
  EXPECT_EQ(connection->assignValue("built", built), 0);
  EXPECT_TRUE(evaluatesTrue(*connection, "identical(built, c(0.25, -4, 1e300))"));
}

TEST_F(RserveOperations, AValueOfMoreThanEightMebibytesIsAssignedInTheLargeForm) {
  std::vector<double> numbers(1200000);
  for (std::size_t i = 0; i < numbers.size(); ++i)
    numbers[i] = double(i % 1000);
  const Rexp big(XT_ARRAY_DOUBLE, reinterpret_cast<const char*>(numbers.data()),
                 int(numbers.size() * sizeof(double)));
  ASSERT_GE(big.wireSize(), 0x800000u);
  EXPECT_EQ(connection->assignValue("big", big), 0);
  EXPECT_TRUE(evaluatesTrue(*connection, "length(big) == 1200000 && sum(big) == 1200 * 499500"));
}

TEST_F(RserveOperations, ADetachedSessionIsTakenUpAgainWithItsKeyOnly) {
  ASSERT_EQ(connection->evaluateVoid("kept <- 5"), 0);
  int status = 1;
  const std::unique_ptr<DetachedSession> session =
      connection->detachedEvaluateVoid("kept <- kept + 1", &status);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(session->host, "127.0.0.1");
  EXPECT_GT(session->port, 0);
  EXPECT_EQ(session->key.size(), 32);
  EXPECT_FALSE(connection->isConnected());
  EXPECT_EQ(connection->evaluateVoid("1"), kNotConnected);

  // A wrong key is turned away; the session still waits for the right one.
  DetachedSession forged = *session;
  forged.key[0] = char(forged.key[0] ^ 0x55);
  Rconnection intruder(forged);
  EXPECT_EQ(intruder.connect(), kClosedByServer);
  EXPECT_FALSE(intruder.isConnected());

  Rconnection again(*session);
  ASSERT_EQ(again.connect(), 0);
  EXPECT_TRUE(evaluatesTrue(again, "kept == 6"));

  // Detached once more, without a statement, and taken up from the new record.
  const std::unique_ptr<DetachedSession> second = again.detachSession(&status);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(status, 0);
  Rconnection third(*second);
  ASSERT_EQ(third.connect(), 0);
  EXPECT_TRUE(evaluatesTrue(third, "kept == 6"));
}

TEST(RserveShutdown, AShutdownEndsTheServerAndLaterConnectsAreRefused) {
  vornaTest::RserveServer server;
  QString error;
  ASSERT_TRUE(server.start(&error)) << error.toStdString();
  Rconnection connection("127.0.0.1", server.port());
  ASSERT_EQ(connection.connect(), 0);
  EXPECT_EQ(connection.shutdownServer(), 0);
  EXPECT_TRUE(stopsListening(server));
  Rconnection later("127.0.0.1", server.port());
  EXPECT_EQ(later.connect(), kConnectFailed);
}

// A server configured by the test: logins from the test's user file, files in the server's own
// folder, control commands switched on, the plain shutdown switched off.
class ConfiguredRserve : public testing::Test {
protected:
  static void SetUpTestSuite() {
    server = new vornaTest::RserveServer;
    QDir().mkpath(server->path(QStringLiteral("work")));
    QFile users(server->path(QStringLiteral("users")));
    ASSERT_TRUE(users.open(QIODevice::WriteOnly));
    users.write("alice secret\nbob $" // bob's password "hidden", as its SHA1 hash
                "99d72c7fc3e2e145870beab37c0b70e343ea9c3b\n");
    users.close();
    const QByteArray configuration = "auth required\nplaintext enable\npwdfile " +
                                     server->path(QStringLiteral("users")).toUtf8() + "\nworkdir " +
                                     server->path(QStringLiteral("work")).toUtf8() +
                                     "\nfileio enable\ncontrol enable\nshutdown disable\n";
    ASSERT_TRUE(server->setConfiguration(configuration));
    QString error;
    ASSERT_TRUE(server->start(&error)) << error.toStdString();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(server, nullptr);
    connection = std::make_unique<Rconnection>("127.0.0.1", server->port());
    ASSERT_EQ(connection->connect(), 0);
  }
  static inline vornaTest::RserveServer* server = nullptr;
  std::unique_ptr<Rconnection> connection;
};

TEST_F(ConfiguredRserve, OnlyAUserOfTheFileWithItsPasswordGetsIn) {
  // The server asks for a login and offers both methods.
  EXPECT_EQ(connection->authFlags, 7);
  // A statement before the login is refused, and the server hangs up.
  Rconnection eager("127.0.0.1", server->port());
  ASSERT_EQ(eager.connect(), 0);
  EXPECT_GT(eager.evaluateVoid("1"), 0);
  EXPECT_NE(eager.authenticate("alice", "secret"), 0);
  EXPECT_FALSE(eager.isConnected());

  EXPECT_EQ(connection->authenticate("alice", "secret"), 0);
  EXPECT_EQ(connection->evaluateVoid("x <- 1"), 0);
  Rconnection hashed("127.0.0.1", server->port());
  ASSERT_EQ(hashed.connect(), 0);
  EXPECT_EQ(hashed.authenticate("bob", "hidden"), 0);
  EXPECT_EQ(hashed.evaluateVoid("x <- 1"), 0);

  struct Case {
    const char* user;
    const char* password;
  };
  for (const Case c : {Case{"alice", "wrong"}, Case{"mallory", "secret"}, Case{"alice", ""}}) {
    SCOPED_TRACE(std::string(c.user) + " / " + c.password);
    Rconnection other("127.0.0.1", server->port());
    ASSERT_EQ(other.connect(), 0);
    const int refused = other.authenticate(c.user, c.password);
    EXPECT_NE(refused, 0);
    EXPECT_NE(other.evaluateVoid("1"), 0);
  }
}

TEST_F(ConfiguredRserve, FilesAreCreatedWrittenReadAndRemovedInTheSessionsFolder) {
  ASSERT_EQ(connection->authenticate("alice", "secret"), 0);
  const QByteArray content("first line\nsecond\0line\n", 23);
  EXPECT_EQ(connection->createServerFile("data.txt"), 0);
  EXPECT_EQ(connection->writeServerFile(content.constData(), std::uint32_t(content.size())), 0);
  EXPECT_EQ(connection->closeServerFile(), 0);
  // R sees the file in its working folder.
  EXPECT_TRUE(evaluatesTrue(*connection, "file.size('data.txt') == 23"));

  EXPECT_EQ(connection->openServerFile("data.txt"), 0);
  char buffer[64];
  EXPECT_EQ(connection->readServerFile(buffer, sizeof(buffer)), 23);
  EXPECT_EQ(QByteArray(buffer, 23), content);
  EXPECT_EQ(connection->closeServerFile(), 0);

  // The server sends at most what is asked for: the file comes in pieces, then nothing.
  EXPECT_EQ(connection->openServerFile("data.txt"), 0);
  QByteArray pieces;
  char piece[8 + 4];
  std::memset(piece, '#', sizeof(piece));
  for (int n; (n = connection->readServerFile(piece, 8)) > 0;) {
    EXPECT_LE(n, 8);
    pieces.append(piece, n);
  }
  EXPECT_EQ(piece[8], '#');
  EXPECT_EQ(pieces, content);
  EXPECT_EQ(connection->readServerFile(piece, 8), 0);
  EXPECT_EQ(connection->closeServerFile(), 0);

  EXPECT_EQ(connection->removeServerFile("data.txt"), 0);
  EXPECT_TRUE(evaluatesTrue(*connection, "!file.exists('data.txt')"));
  // What is not there cannot be opened, removed or read: each says so.
  EXPECT_GT(connection->removeServerFile("data.txt"), 0);
  EXPECT_GT(connection->openServerFile("missing.txt"), 0);
  EXPECT_EQ(connection->readServerFile(buffer, sizeof(buffer)), kUnexpectedResponse);
  EXPECT_TRUE(connection->isConnected());
}

TEST_F(ConfiguredRserve, RefusedControlCommandsAndShutdownsGiveTheServersStatus) {
  ASSERT_EQ(connection->authenticate("alice", "secret"), 0);
  // This Rserve has no control commands, whatever its configuration says: it refuses them.
  EXPECT_GT(connection->controlEval("1 + 1"), 0);
  EXPECT_GT(connection->controlSource(server->path(QStringLiteral("none.R")).toUtf8()), 0);
  EXPECT_GT(connection->controlShutdown(), 0);
  EXPECT_GT(connection->shutdownServer(), 0);
  EXPECT_GT(connection->shutdownServer("key"), 0);
  EXPECT_TRUE(connection->isConnected());
  EXPECT_EQ(connection->evaluateVoid("1"), 0);
  EXPECT_TRUE(server->listening());
}

TEST(RserveLogin, AServerThatOffersNoPlainTextLoginIsNotAnsweredWithThePassword) {
  vornaTest::RserveServer server;
  QFile users(server.path(QStringLiteral("users")));
  ASSERT_TRUE(users.open(QIODevice::WriteOnly));
  users.write("alice secret\n");
  users.close();
  ASSERT_TRUE(server.setConfiguration("auth required\nplaintext disable\npwdfile " +
                                      users.fileName().toUtf8() + "\n"));
  QString error;
  ASSERT_TRUE(server.start(&error)) << error.toStdString();
  Rconnection connection("127.0.0.1", server.port());
  ASSERT_EQ(connection.connect(), 0);
  EXPECT_EQ(connection.authFlags, 3);
  EXPECT_EQ(connection.authenticate("alice", "secret"), kNoPlainTextLogin);
  // Nothing was sent: the connection stands, still without a login.
  EXPECT_TRUE(connection.isConnected());
  EXPECT_GT(connection.evaluateVoid("1"), 0);

  // A server without logins needs none.
  vornaTest::RserveServer open;
  ASSERT_TRUE(open.start(&error)) << error.toStdString();
  Rconnection unguarded("127.0.0.1", open.port());
  ASSERT_EQ(unguarded.connect(), 0);
  EXPECT_EQ(unguarded.authFlags, 0);
  EXPECT_EQ(unguarded.authenticate("anyone", "anything"), 0);
  EXPECT_EQ(unguarded.evaluateVoid("1"), 0);
}

} // namespace rserveoperationstest

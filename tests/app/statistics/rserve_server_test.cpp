// The Rserve client and the R session over it against a real Rserve started for this suite:
// values of each kind, statements R rejects, R's error text, one workspace per connection,
// statements and values of more than 8 MiB (the protocol's large form both ways).
#include "rservesuite.h"
#include "statistics/rserve/rconnection.h"
#include "statistics/rserve/rservesession.h"

#include <gtest/gtest.h>

#include <climits>

namespace rserveservertest {

using namespace QVornaRServe;

class RealRserve : public vornaTest::RserveSuite<RealRserve> {
protected:
  void SetUp() override {
    ASSERT_NE(server, nullptr);
    connection = std::make_unique<Rconnection>("127.0.0.1", server->port());
    ASSERT_EQ(connection->connect(), 0);
  }
  std::unique_ptr<Rconnection> connection;
};

TEST_F(RealRserve, ValuesOfEachKindComeBackWithTheirElements) {
  const std::unique_ptr<Rexp> integers = connection->evaluate("1:3");
  ASSERT_NE(integers, nullptr);
  ASSERT_EQ(integers->type, XT_ARRAY_INT);
  EXPECT_EQ(integers->contentLength(), 3u);
  EXPECT_EQ(static_cast<const Rinteger&>(*integers).integerAt(2), 3);

  const std::unique_ptr<Rexp> reals = connection->evaluate("c(1.5,2)");
  ASSERT_NE(reals, nullptr);
  ASSERT_EQ(reals->type, XT_ARRAY_DOUBLE);
  EXPECT_EQ(static_cast<const Rdouble&>(*reals).realAt(0), 1.5);
  EXPECT_EQ(static_cast<const Rdouble&>(*reals).realAt(1), 2.0);

  const std::unique_ptr<Rexp> texts = connection->evaluate("c('a','bc')");
  ASSERT_NE(texts, nullptr);
  ASSERT_EQ(texts->type, XT_ARRAY_STR);
  EXPECT_EQ(static_cast<const Rstrings&>(*texts).textCount(), 2u);
  EXPECT_EQ(static_cast<const Rstrings&>(*texts).textAt(1), "bc");

  // A named list: a vector whose "names" attribute finds its elements.
  const std::unique_ptr<Rexp> list = connection->evaluate("list(a = 1L, b = 'x')");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->type, XT_VECTOR);
  const Rexp* b = static_cast<const Rvector&>(*list).elementNamed("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(static_cast<const Rstrings&>(*b).textAt(0), "x");
}

TEST_F(RealRserve, RejectedStatementsGiveNoValueAndRsStatusAndTheWorkspaceStays) {
  EXPECT_EQ(connection->evaluateVoid("kept <- 41"), 0);
  int status = 0;
  EXPECT_EQ(connection->evaluate("stop('no value')", &status), nullptr);
  EXPECT_EQ(status, kUnexpectedResponse);
  EXPECT_EQ(connection->evaluate("1 +", &status), nullptr);
  EXPECT_EQ(status, kUnexpectedResponse);
  EXPECT_EQ(connection->evaluateVoid("stop('boom')"), 127);
  RserveSession session(connection.get());
  EXPECT_EQ(session.evaluateVoid("stop('boom')"), 127);
  const QString boom = session.lastErrorMessage();
  EXPECT_TRUE(boom.contains(QStringLiteral("boom"))) << boom.toStdString();
  // R's text belongs to the failure it follows: none after a statement that ran.
  EXPECT_EQ(session.evaluateVoid("kept <- 41"), 0);
  EXPECT_TRUE(session.lastErrorMessage().isEmpty());
  const std::unique_ptr<RValue> kept = session.evaluate("kept + 1");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->realAt(0), 42.0);
  EXPECT_EQ(session.evaluate("stop('x')"), nullptr);

  // Another connection has a workspace of its own; the server outlives a closed one.
  connection.reset();
  Rconnection other("127.0.0.1", server->port());
  ASSERT_EQ(other.connect(), 0);
  EXPECT_EQ(RserveSession(&other).evaluate("exists('kept')")->integers, std::vector<int>{0});
}

TEST_F(RealRserve, TheSessionReducesValuesToNumbersAndTexts) {
  RserveSession session(connection.get());
  struct Case {
    const char* expression;
    std::vector<int> integers;
    std::vector<double> reals;
    std::vector<QByteArray> texts;
  };
  const Case cases[] = {
      {"c(2L, NA)", {2, INT_MIN}, {}, {}},   {"c(TRUE, FALSE, NA)", {1, 0, INT_MIN}, {}, {}},
      {"c(0.25, -1)", {}, {0.25, -1.0}, {}}, {"c('f', 'g')", {}, {}, {"f", "g"}},
      {"data.frame(x = 1)", {}, {}, {}},     {"NULL", {}, {}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const std::unique_ptr<RValue> v = session.evaluate(c.expression);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->integers, c.integers);
    EXPECT_EQ(v->reals, c.reals);
    EXPECT_EQ(v->texts, c.texts);
  }
}

TEST_F(RealRserve, StatementsAndValuesBeyondEightMebibytesGoInTheLargeForm) {
  // A statement of 16 MiB: a text literal R measures.
  QByteArray statement = "nchar('";
  statement += QByteArray(1 << 24, 'q');
  statement += "')";
  const std::unique_ptr<Rexp> length = connection->evaluate(statement);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(static_cast<const Rinteger&>(*length).integerAt(0), 1 << 24);

  const std::unique_ptr<Rexp> numbers = connection->evaluate("as.numeric(1:1e6)");
  ASSERT_NE(numbers, nullptr);
  const auto& reals = static_cast<const Rdouble&>(*numbers);
  ASSERT_EQ(reals.contentLength(), 1000000u);
  EXPECT_EQ(reals.realAt(0), 1.0);
  EXPECT_EQ(reals.realAt(999999), 1e6);
}

} // namespace rserveservertest

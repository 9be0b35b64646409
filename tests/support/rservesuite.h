#pragma once
// One real Rserve for all tests of a suite: started before its first test, ended after its last.
// A test of the suite finds it as `server` (null when it could not be started).

#include "rserveserver.h"

#include <gtest/gtest.h>

namespace vornaTest {

template <class Suite> class RserveSuite : public testing::Test {
protected:
  static void SetUpTestSuite() {
    server = new RserveServer;
    QString error;
    ASSERT_TRUE(server->start(&error)) << error.toStdString();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static inline RserveServer* server = nullptr;
};

} // namespace vornaTest

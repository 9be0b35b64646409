// Fatal errors: the very text pointer given is what is thrown.
#include "core/vornafatal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const char* const kMessage = "needs to be written!";

const char* thrownBy(void (*fn)()) {
  try {
    fn();
  } catch (const std::exception&) {
    return "caught as std::exception";
  } catch (const char* text) {
    return text;
  }
  return nullptr;
}

} // namespace

TEST(vornaFatal, ThrowsTheVeryPointerItWasGivenAsConstCharPointer) {
  EXPECT_EQ(thrownBy([] { vornaIo::vornaFatal f(kMessage); }), kMessage);
  EXPECT_EQ(thrownBy([] { vornaIo::throwText(kMessage); }), kMessage);
}

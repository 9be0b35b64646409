// Under Xvfb (the xcb platform) the GL tests render text with the same pinned fonts as the
// offscreen tests.
#include "pinnedfonts.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

namespace {

TEST(GLFonts, OnlyTheInstalledFamiliesAreSeen) {
  vornaTest::application();
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  EXPECT_TRUE(vornaTest::onlyPinnedFonts());
}

} // namespace

// The test processes render text with the fonts scripts/setup.sh installs, whatever other fonts
// the machine has: pictures, pixel counts and text widths must not change with them.
#include "pinnedfonts.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>

namespace {

TEST(PinnedFonts, OnlyTheInstalledFamiliesAreSeen) {
  vornaTest::application();
  ASSERT_FALSE(vornaTest::pinnedFontConfig().empty())
      << "fonts-dejavu-core is missing: run scripts/setup.sh";
  EXPECT_EQ(qgetenv("FONTCONFIG_FILE").toStdString(), vornaTest::pinnedFontConfig().string());
  EXPECT_TRUE(vornaTest::onlyPinnedFonts());
}

} // namespace

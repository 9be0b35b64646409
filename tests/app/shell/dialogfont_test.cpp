// Dialog fonts: family and size table over a widget tree, each widget adjusted once.
#include "shell/dialogfont.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace {

// Builds a small widget tree with known font sizes, applies the dialog font and compares each size
// with a table. Labels get their start font from sized(), while the widgets without a font of
// their own inherit 9 points from the window and are expected at 8. The window's own font must
// stay as it was.
QFont sized(int points, bool bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

TEST(DialogFont, AdjustsEveryDescendantOnceAndLeavesTheWindow) {
  vornaTest::application();
  QWidget window;
  window.setFont(sized(9));
  auto* layout = new QVBoxLayout(&window);
  auto* plain = new QLabel(QStringLiteral("plain"));
  auto* box = new QWidget;
  auto* nested = new QLabel(QStringLiteral("nested"), box);
  layout->addWidget(plain);
  layout->addWidget(box);
  // The table is not a fixed offset: 14 drops by two, 11 and 12 by one, 8 and 20 stay. A repeated
  // adjustment would show, since 14 becomes 12 and 12 would then become 11.
  const struct { int own, expected; } sizes[] = {{14, 12}, {11, 10}, {8, 8}, {20, 20}, {12, 11}};
  std::vector<QLabel*> labels;
  for (const auto& s : sizes) {
    // These labels are children of box, not of the window, so they are reached only by descending
    // the tree.
    labels.push_back(new QLabel(QStringLiteral("own"), box));
    labels.back()->setFont(sized(s.own));
  }
  applyDialogFont(&window, window.children());
  EXPECT_EQ(window.font().pointSize(), 9);
  EXPECT_EQ(plain->font().pointSize(), 8);
  EXPECT_EQ(box->font().pointSize(), 8);
  EXPECT_EQ(nested->font().pointSize(), 8);
  EXPECT_EQ(plain->font().family(), dialogFontFamily());
  for (std::size_t i = 0; i < labels.size(); ++i)
    EXPECT_EQ(labels[i]->font().pointSize(), sizes[i].expected) << "own size " << sizes[i].own;
  // A second call (base and derived constructors both call it) changes nothing.
  applyDialogFont(&window, window.children());
  EXPECT_EQ(plain->font().pointSize(), 8);
  for (std::size_t i = 0; i < labels.size(); ++i)
    EXPECT_EQ(labels[i]->font().pointSize(), sizes[i].expected)
        << "second call, own size " << sizes[i].own;
}

TEST(DialogFont, SetDialogFontKeepsWeight) {
  vornaTest::application();
  QLabel label;
  label.setFont(sized(12, true));
  setDialogFont(&label);
  // For a single widget the size is 9, not the 8 that the tree call gives.
  EXPECT_EQ(label.font().pointSize(), 9);
  EXPECT_TRUE(label.font().bold());
  EXPECT_EQ(label.font().family(), dialogFontFamily());
}

} // namespace

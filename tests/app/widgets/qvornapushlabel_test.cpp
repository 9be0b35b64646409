// The multi-state push label: stepping through its states on presses, the signals and their
// order, silent changes, and indexes outside its lists.
#include "vornaapptest.h"
#include "widgets/qvornapushlabel.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <filesystem>

using QVornaWidgets::QVornaPushLabel;

namespace {

// Three small pictures of distinct colours in the scratch folder, one per state.
class PushLabel : public testing::Test {
protected:
  void SetUp() override {
    const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
      QImage image(6, 4, QImage::Format_RGB32);
      image.fill(colours[i]);
      const QString path = QString::fromStdString(
          vornaTest::scratchFile("pushlabel", "state" + std::to_string(i) + ".png").string());
      ASSERT_TRUE(image.save(path));
      paths << path;
    }
    label.setStateLists(texts, paths);
  }
  QColor shownColour() const { return label.pixmap().toImage().pixelColor(0, 0); }

  QApplication& app = vornaTest::application(); // before any widget
  const QStringList texts{QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")};
  QStringList paths;
  QVornaPushLabel label;
};

TEST_F(PushLabel, PressFromTheLastStateWrapsToTheFirstWithSignalsInOrder) {
  label.setStateSilent(2);
  QStringList order;
  QObject::connect(&label, &QVornaPushLabel::clicked, [&order] { order << "clicked"; });
  QObject::connect(&label, &QVornaPushLabel::stateChanged,
                   [&order](int st) { order << QStringLiteral("state %1").arg(st); });
  QObject::connect(&label, &QVornaPushLabel::stateStrChanged,
                   [&order](const QString& text) { order << text; });
  QTest::mousePress(&label, Qt::LeftButton);
  EXPECT_EQ(order, (QStringList{"clicked", "state 0", "zero"}));
  EXPECT_EQ(label.state(), 0);
  EXPECT_EQ(shownColour(), QColor(Qt::red));
  QTest::mousePress(&label, Qt::LeftButton);
  EXPECT_EQ(label.state(), 1);
  EXPECT_EQ(order.mid(3), (QStringList{"clicked", "state 1", "one"}));
  EXPECT_EQ(shownColour(), QColor(Qt::green));
}

TEST_F(PushLabel, WithoutStatesAPressOnlyReportsTheClick) {
  QVornaPushLabel bare;
  QSignalSpy clicked(&bare, &QVornaPushLabel::clicked);
  QSignalSpy changed(&bare, &QVornaPushLabel::stateChanged);
  QSignalSpy changedText(&bare, &QVornaPushLabel::stateStrChanged);
  QTest::mousePress(&bare, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(changedText.count(), 0);
  EXPECT_EQ(bare.state(), 0);
}

TEST_F(PushLabel, SilentAndOutOfRangeChanges) {
  QSignalSpy changed(&label, &QVornaPushLabel::stateChanged);
  QSignalSpy changedText(&label, &QVornaPushLabel::stateStrChanged);
  label.setStateSilent(1);
  EXPECT_EQ(label.state(), 1);
  EXPECT_EQ(shownColour(), QColor(Qt::green));
  EXPECT_EQ(changed.count(), 0);
  // Outside the lists nothing changes, loudly or silently.
  for (int outside : {-1, 3, 100}) {
    label.setState(outside);
    label.setStateSilent(outside);
    EXPECT_EQ(label.state(), 1) << outside;
    EXPECT_EQ(shownColour(), QColor(Qt::green)) << outside;
  }
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(changedText.count(), 0);
  // setState reports even the state that is already current.
  label.setState(1);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changedText.at(0).at(0).toString(), QStringLiteral("one"));
  // New lists keep the current state and picture until the next change.
  label.setStateLists({QStringLiteral("a"), QStringLiteral("b")}, {paths[2], paths[0]});
  EXPECT_EQ(label.state(), 1);
  EXPECT_EQ(shownColour(), QColor(Qt::green));
  label.setState(1);
  EXPECT_EQ(shownColour(), QColor(Qt::red));
}

} // namespace

// The log dock's form: its object tree, sizes and texts; a fresh dock shows an empty view without
// its progress bar; the two tool buttons do nothing.
#include "docks/qvornalogger.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>

namespace {

using QVornaDockWidgets::QVornaLogger;

TEST(LogForm, ObjectTreeSizesAndTexts) {
  vornaTest::application();
  QVornaLogger log;
  EXPECT_EQ(log.objectName(), QStringLiteral("QVornaLog"));
  // The form asks for 527 x 25; its minimum height of 30 wins.
  EXPECT_EQ(log.size(), QSize(527, 30));
  // No least width of its own: it is as wide as its buttons need.
  EXPECT_EQ(log.minimumSize(), QSize(0, 30));
  EXPECT_EQ(log.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(log.windowTitle(), QStringLiteral("Form"));
  for (const QString& text : {log.toolTip(), log.statusTip(), log.whatsThis(), log.accessibleName(),
                              log.accessibleDescription()})
    EXPECT_EQ(text, QStringLiteral("log"));

  auto* grid = qobject_cast<QGridLayout*>(log.layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->objectName(), QStringLiteral("gridLayout"));
  EXPECT_EQ(grid->spacing(), 0);
  EXPECT_EQ(grid->contentsMargins(), QMargins(2, 2, 2, 2));
  EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), log.logProgressBar);
  EXPECT_EQ(grid->itemAtPosition(1, 0)->widget(), log.logEdit);
  EXPECT_EQ(grid->itemAtPosition(2, 0), nullptr);
  auto* row = qobject_cast<QHBoxLayout*>(grid->itemAtPosition(3, 0)->layout());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->objectName(), QStringLiteral("hboxLayout"));
  EXPECT_EQ(row->spacing(), 1);
  ASSERT_EQ(row->count(), 3);
  QSpacerItem* spacer = row->itemAt(0)->spacerItem();
  ASSERT_NE(spacer, nullptr);
  EXPECT_EQ(spacer->sizeHint(), QSize(21, 21));
  EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(row->itemAt(1)->widget(), log.clearLogButton);
  EXPECT_EQ(row->itemAt(2)->widget(), log.saveLogButton);
  for (QToolButton* button : {log.clearLogButton, log.saveLogButton}) {
    EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(button->maximumSize(), QSize(22, 22));
    EXPECT_EQ(button->text(), QStringLiteral("..."));
    EXPECT_FALSE(button->icon().isNull());
  }

  EXPECT_EQ(log.logProgressBar->maximumHeight(), 14);
  EXPECT_FALSE(log.logProgressBar->isTextVisible());
  EXPECT_EQ(log.logEdit->focusPolicy(), Qt::TabFocus);
  EXPECT_FALSE(log.logEdit->acceptDrops());
  EXPECT_FALSE(log.logEdit->isUndoRedoEnabled());
  EXPECT_EQ(log.logEdit->lineWrapMode(), QTextEdit::NoWrap);
  // The log is read only: keys meant for another window never edit it.
  EXPECT_TRUE(log.logEdit->isReadOnly());
  EXPECT_FALSE(log.logEdit->textInteractionFlags() & Qt::TextEditable);
  EXPECT_TRUE(log.logEdit->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_EQ(log.logEdit->property("tabStopWidth").toInt(), 20);
  EXPECT_EQ(log.logEdit->tabStopDistance(), 20.0);
}

TEST(LogForm, FreshDockIsEmptyWithoutBarAndItsButtonsDoNothing) {
  vornaTest::application();
  QVornaLogger log;
  EXPECT_TRUE(log.logEdit->toPlainText().isEmpty());
  EXPECT_TRUE(log.logProgressBar->isHidden());
  log << QStringLiteral("kept");
  const QString html = log.logEdit->toHtml();
  log.clearLogButton->click();
  log.saveLogButton->click();
  EXPECT_EQ(log.logEdit->toHtml(), html);
  EXPECT_EQ(log.logEdit->toPlainText().trimmed(), QStringLiteral("kept"));
  // Doing nothing, they are off and say so, with a log in view as without.
  for (QToolButton* button : {log.clearLogButton, log.saveLogButton}) {
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("this version does not")))
        << button->toolTip().toStdString();
    EXPECT_EQ(button->statusTip(), button->toolTip());
  }
}

// Text typed or pasted while the log has the focus (meant for a file dialog that has not opened
// yet) changes nothing, and the program's own entries still arrive.
TEST(LogForm, TypingAndPastingDoNotEditTheLog) {
  vornaTest::application();
  QVornaLogger log;
  log.show();
  log << QStringLiteral("first entry");
  const QString before = log.logEdit->toPlainText();
  log.logEdit->setFocus();
  QTest::keyClicks(log.logEdit, QStringLiteral("/home/user/file.avg"));
  QTest::keyClick(log.logEdit, Qt::Key_Return);
  QTest::keyClick(log.logEdit, Qt::Key_Backspace);
  QTest::keyClick(log.logEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(log.logEdit, Qt::Key_Delete);
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  QTest::keyClick(log.logEdit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(log.logEdit->toPlainText(), before);
  log << QStringLiteral("second entry");
  EXPECT_TRUE(log.logEdit->toPlainText().contains(QStringLiteral("second entry")));
}

} // namespace

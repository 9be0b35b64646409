// The import dialog's channel table in the main window: what a right click on a channel's name
// offers (label lists, optional channels, reference sub-menus of BDF recordings) per format and
// analysis type, presses that stay a plain table's, and an entry reaching the window's slot.
#include "dialogs/qvornaimportsignalsdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaimportsignalstableview.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

namespace {

using QVornaWidgets::QVornaImportSignalsTableView;

QStringList texts(const QMenu* menu) {
  QStringList out;
  for (const QAction* action : menu->actions())
    out << action->text();
  return out;
}

class ChannelMenu : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    dialog = window->importSignalsDialog;
    view = dialog->channelView;
    for (const char* label : {"Fz", "EKG1", "EKG2", "EKG"})
      model.appendRow({new QStandardItem(QString::fromLatin1(label)), new QStandardItem("512"),
                       new QStandardItem("ignore")});
    view->setModel(&model);
    view->setEnabled(true);
    dialog->channelLabels = {QStringLiteral("Fz"), QStringLiteral("EKG1---EKG2"),
                             QStringLiteral("Cz")};
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  }
  void TearDown() override {
    view->menu()->hide();
    dialog->hide();
    view->setModel(nullptr);
  }

  void use(int format, int analysis) {
    window->setDataFormat(format, false);
    window->setAnalysisType(analysis, false);
  }
  // A right press on the channel column of `row` (or at `at` when given).
  void rightClick(int row, int column = 0) {
    view->menu()->hide();
    const QPoint at = view->visualRect(model.index(row, column)).center();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaDialogs::QVornaImportSignalsDialog* dialog = nullptr;
  QVornaImportSignalsTableView* view = nullptr;
  QStandardItemModel model;
};

TEST_F(ChannelMenu, BdfReferenceSubMenusListTheTargetsOfTheClickedLabel) {
  use(QVorna::BDF, QVorna::ECG);
  window->doc->studyDefinition.CHANNELNAMING_EcgLabels = dialog->channelLabels;
  struct Case {
    int row;
    QStringList add, remove;
  };
  const Case cases[] = {
      {2, {"Fz", "Cz"}, {"EKG1---EKG2"}}, // EKG2
      {3, {"Fz", "Cz"}, {"EKG1---EKG2"}}, // EKG: a substring of the entry's reference
      {0, {"Fz", "Cz"}, {}},              // Fz lists itself among the targets
  };
  for (const Case& c : cases) {
    const QString label = model.item(c.row, 0)->text();
    SCOPED_TRACE(label.toStdString());
    rightClick(c.row);
    EXPECT_EQ(view->clickedLabel, label);
    EXPECT_TRUE(view->menu()->isVisible());
    EXPECT_EQ(texts(view->addAsReferenceMenu()), c.add);
    EXPECT_EQ(texts(view->removeAsReferenceMenu()), c.remove);
    EXPECT_TRUE(view->addAsReferenceMenu()->menuAction()->isEnabled());
    EXPECT_EQ(view->addAsReferenceMenu()->menuAction()->text(),
              QStringLiteral("Add >>%1<<  as reference to ...").arg(label));
    EXPECT_EQ(window->actionAddToChannelLabels->text(),
              QStringLiteral("Add >>%1<< to ECG channel labels").arg(label));
  }
  // Fz is listed: it can be removed, not added.
  EXPECT_FALSE(window->actionAddToChannelLabels->isEnabled());
  EXPECT_TRUE(window->actionRemoveFromChannelLabels->isEnabled());
  // The menu holds the window's four actions around the two sub-menus.
  const QList<QAction*> entries = view->menu()->actions();
  ASSERT_EQ(entries.size(), 8);
  EXPECT_EQ(entries[0], window->actionAddToChannelLabels);
  EXPECT_EQ(entries[3], view->addAsReferenceMenu()->menuAction());
  EXPECT_EQ(entries[7], window->actionRemoveFromOptionalChannelLabels);
}

TEST_F(ChannelMenu, FormatAndAnalysisDecideWhatOpens) {
  use(QVorna::EGI, QVorna::ECG);
  rightClick(2);
  EXPECT_TRUE(view->menu()->isVisible());
  EXPECT_FALSE(view->addAsReferenceMenu()->menuAction()->isEnabled());
  EXPECT_FALSE(view->removeAsReferenceMenu()->menuAction()->isEnabled());
  EXPECT_EQ(view->addAsReferenceMenu()->menuAction()->text(),
            QStringLiteral("Add ---  as reference to ..."));
  EXPECT_EQ(view->removeAsReferenceMenu()->menuAction()->text(),
            QStringLiteral("Remove --- as reference from ..."));
  const bool addEnabled = window->actionAddToChannelLabels->isEnabled();

  // MARKER has no label list: the menu opens with the entries as they were.
  window->actionAddToChannelLabels->setEnabled(!addEnabled);
  use(QVorna::EGI, QVorna::MARKER);
  rightClick(1);
  EXPECT_TRUE(view->menu()->isVisible());
  EXPECT_EQ(window->actionAddToChannelLabels->isEnabled(), !addEnabled);
  EXPECT_EQ(view->clickedLabel, QStringLiteral("EKG1"));

  use(QVorna::BDF, QVorna::VIEWRAW);
  rightClick(0);
  EXPECT_FALSE(view->menu()->isVisible());
  EXPECT_EQ(view->clickedLabel, QStringLiteral("Fz"));
}

TEST_F(ChannelMenu, OptionalListDecidesItsTwoEntries) {
  use(QVorna::EGI, QVorna::EDA);
  window->doc->studyDefinition.OPTIONALCHANNELS_ChannelLabels = {QStringLiteral("EKG")};
  rightClick(3);
  EXPECT_FALSE(window->actionAddToOptionalChannelLabels->isEnabled());
  EXPECT_TRUE(window->actionRemoveFromOptionalChannelLabels->isEnabled());
  EXPECT_EQ(window->actionRemoveFromOptionalChannelLabels->text(),
            QStringLiteral("Remove >>EKG<< from optional channel list"));
  rightClick(2);
  EXPECT_TRUE(window->actionAddToOptionalChannelLabels->isEnabled());
  EXPECT_FALSE(window->actionRemoveFromOptionalChannelLabels->isEnabled());
}

TEST_F(ChannelMenu, OtherPressesAreAPlainTables) {
  use(QVorna::BDF, QVorna::ECG);
  model.removeRows(2, 2); // room below the last row
  rightClick(1);
  view->menu()->hide();
  // Below the last row: nothing at all.
  const QPoint below(10, view->visualRect(model.index(1, 0)).bottom() + 15);
  ASSERT_LT(below.y(), view->viewport()->height());
  QTest::mousePress(view->viewport(), Qt::RightButton, {}, below);
  EXPECT_FALSE(view->menu()->isVisible());
  EXPECT_EQ(view->clickedLabel, QStringLiteral("EKG1"));
  // A left press selects the row; a right press on another column opens no menu.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(model.index(0, 1)).center());
  EXPECT_EQ(view->currentIndex().row(), 0);
  rightClick(0, 2);
  EXPECT_FALSE(view->menu()->isVisible());
  EXPECT_EQ(view->clickedLabel, QStringLiteral("EKG1"));
}

TEST_F(ChannelMenu, ReferenceEntryReachesTheWindowsSlot) {
  use(QVorna::BDF, QVorna::ECG);
  vornaTest::TemporaryStudy study(*window);
  window->doc->studyDefinition.CHANNELNAMING_EcgLabels = dialog->channelLabels;
  window->doc->studyDefinition.filePath = study.definitionPath();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  rightClick(2);
  const QList<QAction*> targets = view->addAsReferenceMenu()->actions();
  ASSERT_EQ(targets.size(), 2);
  targets[0]->trigger(); // "Fz"
  EXPECT_EQ(window->doc->studyDefinition.CHANNELNAMING_EcgLabels,
            (QStringList{"Fz---EKG2", "EKG1---EKG2", "Cz"}));
  EXPECT_EQ(dialog->channelLabels, window->doc->studyDefinition.CHANNELNAMING_EcgLabels);
  EXPECT_EQ(boxes.texts.size(), 1);
}

} // namespace

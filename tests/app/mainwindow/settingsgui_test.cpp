// Stored application settings applied to the main window at start, the study-folder box's grip,
// the docks' "(too small)" placeholders and equal dock sizes.
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "plot/qvornafigure.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <fstream>

#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

using QVornaMainWindow::QVornaMain;

TEST(WriteToGui, StudyFolderHistoryAndStoredAnalysisType) {
  auto window = vornaTest::mainWindow();
  ApplicationSettings settings;
  settings.mainWindow = window.get();
  settings.histStudyFolder[0] = QStringLiteral("/studies/one");
  settings.histStudyFolder[2] = QStringLiteral("/studies/three");
  settings.currentStudyFolderSelection = 1;
  settings.analysisType = 16;
  settings.dataFormat = 3;
  settings.studyFolderPathComboWidth = 350;
  settings.useSystemLanguage = false;
  settings.useCustomLanguage = true;
  settings.customLocale = QStringLiteral("de_DE");
  const QString root = QString::fromStdString(vornaTest::presetResourceRoot().string());
  settings.dataDir = root;
  settings.writeToGui();
  EXPECT_EQ(window->globalOptionsDialog->PathResourceEdit->text(), root);
  ASSERT_EQ(window->studyFolderCombo->count(), 2);
  EXPECT_EQ(window->studyFolderCombo->itemText(0), QStringLiteral("/studies/one"));
  EXPECT_EQ(window->studyFolderCombo->itemText(1), QStringLiteral("/studies/three"));
  EXPECT_EQ(window->studyFolderCombo->currentIndex(), 1);
  EXPECT_EQ(window->studyFolderCombo->maximumWidth(), 350);
  EXPECT_EQ(window->guiMode, QVorna::VIEWRAWMode);
  EXPECT_EQ(window->currentDataFormat(), QVorna::BDF);
  EXPECT_EQ(window->dataFormatToolButton->defaultAction(), window->actiOnDataFormatBDFDropDown);
  EXPECT_EQ(settings.localeName, QStringLiteral("de_DE"));
  EXPECT_EQ(window->studyFolder, QStringLiteral("/studies/three"));
  EXPECT_EQ(window->validStudyFolderIndicator->toolTip(),
            QStringLiteral("Selected study folder is invalid!"));
}

TEST(WriteToGui, AStudyFolderWithItsDefinitionFileIsValid) {
  auto window = vornaTest::mainWindow();
  const auto folder = vornaTest::scratchFile("study", "qvornadef.ini");
  { std::ofstream(folder) << "[Version]\n"; }
  ApplicationSettings settings;
  settings.mainWindow = window.get();
  settings.histStudyFolder[0] = QString::fromStdString(folder.parent_path().string());
  settings.currentStudyFolderSelection = 0;
  settings.dataDir = QString::fromStdString(vornaTest::presetResourceRoot().string());
  settings.writeToGui();
  EXPECT_EQ(window->validStudyFolderIndicator->toolTip(),
            QStringLiteral("Selected study folder is valid!"));
}

TEST(WriteToGui, TheDataFormatAndAnalysisTypeChosenComeBackAtTheNextStart) {
  // The test process's settings store lies in its scratch folder.
  const QString root = QString::fromStdString(vornaTest::presetResourceRoot().string());
  {
    auto window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::ACQ, true);
    window->setAnalysisType(QVorna::ECG, true);
    window->resize(1010, 707);
    window->studyFolderCombo->clear();
    window->studyFolderCombo->addItem(QStringLiteral("/studies/one"));
    window->studyFolderCombo->addItem(QStringLiteral("/studies/two"));
    window->studyFolderCombo->setCurrentIndex(1);
    // What closing the window stores.
    ApplicationSettings closing;
    closing.mainWindow = window.get();
    closing.readFromGui();
    closing.write();
  }
  auto window = vornaTest::mainWindow(false);
  ASSERT_NE(window->currentAnalysisType(), QVorna::ECG) << "nothing applied yet";
  // What the next start's main window applies.
  ApplicationSettings next;
  next.mainWindow = window.get();
  next.read();
  next.dataDir = root; // the resource folders, which the preferences dialog did not name
  next.writeToGui();
  EXPECT_EQ(window->currentDataFormat(), QVorna::ACQ);
  EXPECT_EQ(window->currentAnalysisType(), QVorna::ECG);
  EXPECT_EQ(window->size(), QSize(1010, 707));
  ASSERT_EQ(window->studyFolderCombo->count(), 2);
  EXPECT_EQ(window->studyFolderCombo->itemText(1), QStringLiteral("/studies/two"));
  EXPECT_EQ(window->studyFolderCombo->currentIndex(), 1);
}

TEST(WriteToGui, StoredTypeAboveTheAnalysisTypesLeavesTheModeInvalid) {
  for (int stored : {21, 22, 23, 40}) {
    auto window = vornaTest::mainWindow();
    ApplicationSettings settings;
    settings.mainWindow = window.get();
    settings.analysisType = stored;
    settings.dataDir = QString::fromStdString(vornaTest::presetResourceRoot().string());
    settings.writeToGui();
    EXPECT_EQ(window->guiMode, QVorna::InvalidGuiMode) << stored;
  }
}

TEST(FileToolbar, ControlsStandInTheirOrderAndTheGripResizesTheBox) {
  auto window = vornaTest::mainWindow();
  window->resize(1600, 800);
  window->show();
  QStringList order;
  for (QAction* action : window->fileToolBar->actions()) {
    QWidget* widget = window->fileToolBar->widgetForAction(action);
    if (action->isSeparator())
      order << QStringLiteral("|");
    else if (widget && !widget->objectName().startsWith(QLatin1String("qt_")) &&
             !widget->objectName().isEmpty())
      order << widget->objectName();
    else
      order << action->objectName();
  }
  EXPECT_EQ(order.first(), QStringLiteral("actionNewVorna"));
  EXPECT_EQ(order.indexOf(QStringLiteral("DataFormatToolButton")), 1);
  EXPECT_EQ(order.indexOf(QStringLiteral("AnalysisTypeToolButton")), 2);
  EXPECT_EQ(order.indexOf(QStringLiteral("StudyFolderPathComboContainer")), 3);
  EXPECT_EQ(order.indexOf(QStringLiteral("ValidStudyFolderIndicator")), 4);
  EXPECT_EQ(order.last(), QStringLiteral("SnapshotMenuButton"));
  EXPECT_EQ(window->openDataFileButton->defaultAction(), window->actionOpenDataFile);
  // The print and snapshot buttons show their first action rather than a blank face.
  EXPECT_EQ(window->printMenuButton->defaultAction(), window->actionPrintCurves);
  EXPECT_EQ(window->snapshotMenuButton->defaultAction(), window->actionSnapshotCurves);

  QToolButton* grip = window->studyFolderComboGrip;
  QComboBox* combo = window->studyFolderCombo;
  const int before = combo->width();
  const QPoint start = grip->rect().center();
  QCursor::setPos(grip->mapToGlobal(start));
  window->OnPressedResizeStudyFolderComboIndicator();
  const QPoint moved = start + QPoint(60, 0);
  QMouseEvent move(QEvent::MouseMove, moved, grip->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(grip, &move);
  window->OnReleasedResizeStudyFolderComboIndicator();
  EXPECT_EQ(combo->minimumWidth(), combo->maximumWidth());
  EXPECT_NEAR(combo->maximumWidth(), before + 60, 1);
  // Without a drag the moves change nothing.
  QCoreApplication::sendEvent(grip, &move);
  EXPECT_NEAR(combo->maximumWidth(), before + 60, 1);
  EXPECT_EQ(grip->height(), combo->height());
}

TEST(DockPlaceholders, TooSmallShowsTheGreyTextAndGrowingBackOnlyWhatItHid) {
  auto window = vornaTest::mainWindow();
  window->resize(1600, 900);
  window->show();
  QDockWidget* dock = window->dockLog;
  dock->show();
  QWidget* content = dock->widget();
  auto* ownHidden = new QWidget(content);
  ownHidden->hide();
  QWidget* placeholder = window->dockPlaceholders.value(dock);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->findChild<QLabel*>()->text(), QStringLiteral("Log\n(too small)"));
  EXPECT_EQ(placeholder->palette().color(QPalette::Window), QColor(220, 220, 220));

  dock->setFloating(true);
  dock->resize(119, 200);
  QCoreApplication::processEvents();
  EXPECT_TRUE(placeholder->isVisible());
  EXPECT_FALSE(window->QVLog->logEdit->isVisible());
  dock->resize(120, 200);
  QCoreApplication::processEvents();
  EXPECT_FALSE(placeholder->isVisible());
  EXPECT_TRUE(window->QVLog->logEdit->isVisible());
  EXPECT_TRUE(ownHidden->isHidden()); // it was hidden before, by someone else
  dock->resize(120, 79);
  QCoreApplication::processEvents();
  EXPECT_TRUE(placeholder->isVisible());
  dock->resize(120, 80);
  QCoreApplication::processEvents();
  EXPECT_FALSE(placeholder->isVisible());
}

// The tall forms of the right-hand column may be packed lower than they need: there they scroll,
// every widget at the size it needs (not squeezed, not hidden behind the stand-in), and show whole
// once there is room.
TEST(DockPlaceholders, ATallFormPackedBelowWhatItNeedsScrollsToItsWidgets) {
  auto window = vornaTest::mainWindow();
  window->resize(1400, 1000);
  window->show();
  for (QDockWidget* dock : window->findChildren<QDockWidget*>())
    dock->hide();
  for (QDockWidget* dock : {window->dockScoring, window->dockDatabaseSignalList}) {
    SCOPED_TRACE(dock->objectName().toStdString());
    // Alone in its column, so the window's height decides the dock's.
    window->addDockWidget(Qt::RightDockWidgetArea, dock, Qt::Vertical);
    dock->setFloating(false);
    dock->show();
    QWidget* form = QVornaMainWindow::QVornaMain::dockForm(dock);
    auto* area = qobject_cast<QScrollArea*>(dock->widget());
    ASSERT_TRUE(area && area->widget() == form);
    QWidget* placeholder = window->dockPlaceholders.value(dock);
    ASSERT_NE(placeholder, nullptr);
    struct Case {
      int windowHeight;
      bool scrolls;
    };
    // The dock above the stand-in's own threshold (120 px) but below what the form needs, then
    // roomy, then low again.
    for (const Case c : {Case{360, true}, Case{1000, false}, Case{360, true}}) {
      window->resize(1400, c.windowHeight);
      QCoreApplication::processEvents();
      SCOPED_TRACE(c.windowHeight);
      EXPECT_GE(dock->height(), 150);
      EXPECT_FALSE(placeholder->isVisible()) << dock->height();
      EXPECT_GE(form->height(), form->minimumSizeHint().height());
      EXPECT_GE(form->width(), form->minimumSizeHint().width());
      EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.scrolls);
      EXPECT_GE(area->verticalScrollBar()->maximum() + area->viewport()->height(), form->height());
      EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    }
    dock->hide();
  }
}

// A form nested in its dock's own (as the sensor configuration editor is) asks for the width its
// rows need, not for a fixed least size of its own: else the column gives it that and its tool
// row and caption are cut.
TEST(DockPlaceholders, ANestedFormAsksForTheWidthItsRowsNeed) {
  auto window = vornaTest::mainWindow();
  window->resize(1400, 1000);
  window->show();
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
  int nested = 0;
  for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
    QWidget* form = QVornaMainWindow::QVornaMain::dockForm(dock);
    if (!form || !form->layout() || !window->dockPlaceholders.contains(dock))
      continue;
    for (int i = 0; i < form->layout()->count(); ++i) {
      const QWidget* inner = form->layout()->itemAt(i)->widget();
      if (!inner || !inner->layout())
        continue;
      SCOPED_TRACE(dock->objectName().toStdString() + " " + inner->objectName().toStdString());
      ++nested;
      // The least width the dock's layout gives the form: a least width set on it, else what it
      // asks for, none where it lets itself be squeezed away.
      const int given = inner->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored ? 0
                        : inner->minimumWidth() > 0 ? inner->minimumWidth()
                                                    : inner->minimumSizeHint().width();
      EXPECT_GE(given, inner->layout()->totalMinimumSize().width());
    }
  }
  EXPECT_GT(nested, 0);
}

TEST(DockSizes, EqualizingGivesEachVisibleDockAnEqualShareOfTheCentralHeight) {
  auto window = vornaTest::mainWindow();
  window->resize(1600, 900);
  window->show();
  for (QDockWidget* dock : window->findChildren<QDockWidget*>())
    dock->hide();
  for (QDockWidget* dock : {window->dockLog, window->dockHistory, window->dockProperties}) {
    window->addDockWidget(Qt::RightDockWidgetArea, dock, Qt::Vertical);
    dock->setFloating(false);
    dock->show();
  }
  window->dockNavigator->setFloating(true);
  window->dockNavigator->show();
  QCoreApplication::processEvents();
  window->centralWidget->setFixedHeight(700);
  QCoreApplication::processEvents();
  window->lastEqualizedDockSizes.clear();
  window->equalizeDockSizes(Qt::RightDockWidgetArea);
  EXPECT_EQ(window->lastEqualizedDockSizes, (QList<int>{233, 233, 233}));
  window->dockHistory->hide();
  window->dockProperties->hide();
  window->lastEqualizedDockSizes.clear();
  window->equalizeDockSizes(Qt::RightDockWidgetArea);
  EXPECT_TRUE(window->lastEqualizedDockSizes.isEmpty());
}

} // namespace

namespace {

TEST(Figures, ListedTwiceRemovedTogetherAndStillOpenOnesClosedAtTeardown) {
  QPointer<QVornaPlot::QVornaFigure> kept;
  {
    auto window = vornaTest::mainWindow();
    auto* twice = new QVornaPlot::QVornaFigure(window.get());
    kept = new QVornaPlot::QVornaFigure(window.get());
    window->openFigures = {twice, kept, twice};
    window->removeFigure(twice);
    ASSERT_EQ(window->openFigures.size(), 1);
    EXPECT_EQ(window->openFigures.first().data(), kept.data());
    twice->show();
    twice->close(); // closing takes it out of the list (again: nothing left to remove)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    kept->show();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kept.isNull()); // closed by the teardown, deleted with the window
}

TEST(Figures, AListedFigureLeavesTheListWhenClosedAndLives) {
  auto window = vornaTest::mainWindow();
  auto* listed = new QVornaPlot::QVornaFigure(window.get());
  listed->mainWindow = window.get();
  auto* unlisted = new QVornaPlot::QVornaFigure(window.get());
  window->openFigures = {listed, unlisted};
  listed->show();
  EXPECT_TRUE(listed->close());
  EXPECT_EQ(window->openFigures, (QList<QPointer<QVornaPlot::QVornaFigure>>{unlisted}));
  // Without the window set, closing only hides the figure.
  unlisted->show();
  EXPECT_TRUE(unlisted->close());
  EXPECT_EQ(window->openFigures.size(), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(listed->isVisible()); // still there: closing does not delete a figure
}

} // namespace

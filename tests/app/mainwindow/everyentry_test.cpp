// Every entry a user can reach in the main window (menus, tool bars, context menus, the docks'
// tool buttons), in every analysis, without data and with data: triggered, it changes something a
// user sees, or asks or tells in a box; an entry that cannot do its work is disabled with a tip.
#include "eegwindowfixture.h"
#include "entryreactions.h"
#include "scalpseries.h"
#include "vornamainwindowtest.h"

#include "formats/drimsaverage.h"
#include "shell/names.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QScrollBar>

namespace {

using QVornaMainWindow::QVornaMain;

// How an entry is recognised where triggering and looking at once does not tell.
enum class How {
  NotTriggered, // its own tests cover it; triggering it here would end the window's road
  WaitForBox,   // it reports later (an outside program's end): wait for the box
};
struct Recognition {
  const char* entry;
  How how;
  const char* why;
};
constexpr Recognition kRecognitions[] = {
    {"actionExit", How::NotTriggered, "closes the program (its own tests)"},
    {"actionHelp", How::NotTriggered, "starts the help viewer (DocsWiring)"},
    {"actionNewVorna", How::NotTriggered, "New workspace (its own tests)"},
    {"actionAbout", How::NotTriggered,
     "the application's about window: a test window has no application object"},
    {"actionExplore", How::WaitForBox, "the folder opener's end is reported when it comes"},
    {"actionExploreFolder", How::WaitForBox, "as Explore study folder"},
    // The 3-D viewer draws only through OpenGL, which the offscreen screen lacks; its own tests
    // run these under a virtual X display.
    {"actionFrontView", How::NotTriggered, "turns the 3-D head (OpenGL)"},
    {"actionBackView", How::NotTriggered, "turns the 3-D head (OpenGL)"},
    {"actionLeftView", How::NotTriggered, "turns the 3-D head (OpenGL)"},
    {"actionRightView", How::NotTriggered, "turns the 3-D head (OpenGL)"},
    {"actionTopView", How::NotTriggered, "turns the 3-D head (OpenGL)"},
    {"actionBottomView", How::NotTriggered, "turns the 3-D head (OpenGL)"},
    // Settings > Preferences > Reset is a button of the preferences dialog, not an entry here;
    // its own tests cover it.
};

// Entries still found silent in the state named (whether they are depends on what the entries
// before them left), each with the reason, left for their own mends: any other entry that falls
// silent fails the test.
struct StillSilent {
  int analysis; // kEvery: in every analysis without data
  const char* entry;
  const char* why;
};
constexpr int kEvery = -1;
constexpr StillSilent kStillSilent[] = {
    // The sensor editor's Clear and Set on its empty table: its apply is under rework.
    {kEvery, "actionClearSensorSet", "clears the empty sensor table"},
    {kEvery, "actionSetSensorSet", "applies the empty sensor table"},
    {QVorna::VIEWRAW, "actionAutoIntervals", "recreates the intervals the opening made"},
    {QVorna::VIEWRAW, "actionAdjustAmpBoth", "sets the amplitude scale the opening set"},
    {QVorna::VIEWRAW, "actionAdjustMaxAmp", "sets the amplitude scale the opening set"},
    {QVorna::VIEWRAW, "actionAdjustMinAmp", "sets the amplitude scale the opening set"},
    {QVorna::VIEWRAW, "actionSetSensorSet", "applies the sensor set already applied"},
    {QVorna::VIEWRAW, "actionClearSet", "clears a properties set that holds nothing"},
    {QVorna::VIEWRAW, "defineAsBadAction", "the stacked view draws a bad channel as before"},
    {QVorna::VIEWAVERAGE, "actionAutoIntervals", "recreates the intervals the opening made"},
    {QVorna::VIEWAVERAGE, "actionAdjustAmpBoth", "sets the amplitude scale the opening set"},
    {QVorna::VIEWAVERAGE, "actionSetSensorSet", "applies the sensor set already applied"},
    {QVorna::VIEWAVERAGE, "actionDeleteCoefficients", "no coefficient file exists yet"},
    {QVorna::VIEWAVERAGE, "actionTotalInterval", "the average is shown whole already"},
    {QVorna::VIEWAVERAGE, "actionTimeFormatDaytime", "an average has no clock time to show"},
    {QVorna::VIEWAVERAGE, "actionSecs", "the average view's time axis stays in ms"},
    {QVorna::VIEWAVERAGE, "actionMins", "the average view's time axis stays in ms"},
    {QVorna::VIEWAVERAGE, "actionHours", "the average view's time axis stays in ms"},
};

// Whether the entry is one of those still silent in this analysis and pass.
bool isStillSilent(int analysis, const QString& name, const char* pass) {
  for (const StillSilent& s : kStillSilent)
    if (name == QLatin1String(s.entry) &&
        (s.analysis == kEvery ? qstrcmp(pass, "no data") == 0
                              : s.analysis == analysis && qstrcmp(pass, "with data") == 0))
      return true;
  return false;
}

const Recognition* recognitionOf(const QString& name) {
  for (const Recognition& r : kRecognitions)
    if (name == QLatin1String(r.entry))
      return &r;
  return nullptr;
}

// The entries of an exclusive choice (the analysis, the data format, ...) switch what the window
// does: their own tests cover them; choosing the chosen one changes nothing by design.
bool isExclusiveChoice(const QAction& action) {
  return action.actionGroup() && action.actionGroup()->isExclusive() && action.isCheckable();
}

// The entries of the EEG view's context menu, which a right press over the view prepares for the
// sensor under the pointer, and only that menu shows.
QSet<QAction*> eegContextEntries(const QVornaMainWindow::QVornaEEGView& view) {
  QSet<QAction*> only;
  QList<QMenu*> menus{view.contextMenu};
  for (int i = 0; i < menus.size(); ++i)
    for (QAction* action : menus[i]->actions()) {
      if (action->menu())
        menus << action->menu();
      bool elsewhere = false;
      for (QObject* owner : action->associatedObjects())
        elsewhere = elsewhere || !menus.contains(qobject_cast<QMenu*>(owner));
      if (!elsewhere)
        only.insert(action);
    }
  return only;
}

class EveryEntry : public testing::TestWithParam<int> {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    // A desktop without a file manager: the folder opener starts and fails.
    settings.openFolderCommand = QStringLiteral("false");
    window->applicationSettings = &settings;
    window->resize(1600, 1000);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    {
      // The analysis chosen as a user chooses it; its questions answered OK.
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      window->setAnalysisType(GetParam(), true);
      ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
    }
    // Every dock on view, so that what its buttons do shows in the window's picture.
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
      dock->show();
  }
  void TearDown() override {
    vornaTest::waitUntilIdle(*window, 20000);
    window->applicationSettings = nullptr;
  }

  // Triggers every entry a user can trigger now; the names of those that did nothing, with the
  // pass's name.
  QStringList silentEntries(const char* pass, const std::function<void()>& restore = {}) {
    vornaTest::CautiousAnswers answers;
    const vornaTest::SeenState seen(
        {window.get()}, {study->path(), QString::fromStdString(vornaTest::scratchDir().string()) +
                                            QStringLiteral("/home")});
    // A right press over the middle of the EEG view opens its context menu, if it offers one
    // there; its entries are reached only so.
    QVornaMainWindow::QVornaEEGView& view = *window->eegView;
    bool contextMenuShown = false;
    view.popUpMenu = [&contextMenuShown](QMenu*, const QPoint&) { contextMenuShown = true; };
    const QSet<QAction*> contextOnly = eegContextEntries(view);
    const auto rightPress = [&view] {
      if (view.isVisible())
        QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, view.rect().center());
    };
    rightPress();
    QStringList silent;
    for (const QPointer<QAction>& action : vornaTest::reachableEntries({window.get()})) {
      if (!action || (contextOnly.contains(action) && !contextMenuShown))
        continue;
      if (contextOnly.contains(action))
        rightPress(); // prepared again for the sensor under the pointer, as before each choice
      if (!action || !vornaTest::userCanTrigger(action) || isExclusiveChoice(*action))
        continue;
      const QString name = action->objectName();
      const Recognition* recognition = recognitionOf(name);
      if (recognition && recognition->how == How::NotTriggered)
        continue;
      vornaTest::EntryReaction reaction = vornaTest::triggerAndTell(*action, seen, answers);
      if (recognition && recognition->how == How::WaitForBox &&
          reaction == vornaTest::EntryReaction::Nothing) {
        const qsizetype before = answers.asked.size();
        if (vornaTest::waitFor([&] { return answers.asked.size() > before; }, 10000))
          reaction = vornaTest::EntryReaction::Asked;
      }
      if (reaction == vornaTest::EntryReaction::Nothing && !isStillSilent(GetParam(), name, pass))
        silent << QStringLiteral("%1 (%2)").arg(name, QLatin1String(pass));
      // A switch goes back, so that the next entries meet the window as it was (a status line
      // hidden by one would hide what the next says).
      if (action && action->isCheckable() && !isExclusiveChoice(*action))
        action->trigger();
      if (restore)
        restore();
    }
    return silent;
  }

  ApplicationSettings settings;
  std::unique_ptr<QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

TEST_P(EveryEntry, DoesSomethingOrSaysWhyNot) {
  const QStringList silent = silentEntries("no data");
  EXPECT_TRUE(silent.isEmpty()) << analysisTypeNames().value(GetParam()).toStdString() << ": "
                                << silent.join(QStringLiteral(", ")).toStdString();
}

// With data loaded as a user opens them (a recording in VIEWRAW, an average in VIEWAVERAGE), the
// recording paged on once, as a user moves through it. The analyses' own roads open their data
// with every stage.
class EveryEntryWithData : public EveryEntry {};

TEST_P(EveryEntryWithData, DoesSomethingOrSaysWhyNot) {
  const int analysis = GetParam();
  std::string file;
  int format = QVorna::BDF;
  if (analysis == QVorna::VIEWRAW) {
    file = vornaTest::scratchFile("everyentry", "raw8.bdf").string();
    ASSERT_TRUE(vornaTest::writeLibraryBdf(file, 20, 256, 8));
  } else if (analysis == QVorna::VIEWAVERAGE) {
    constexpr int kChannels = 73, kPoints = 256;
    format = QVorna::DRIMS;
    scalpSeries::writeConfig(vornaTest::scratchFile("everyentry", "avg73.qvcfg"),
                             scalpSeries::capAngles(kChannels));
    arma::Mat<double> data(kChannels, kPoints);
    for (arma::uword c = 0; c < data.n_rows; ++c)
      for (arma::uword p = 0; p < data.n_cols; ++p)
        data(c, p) = 4.0 * std::sin(0.05 * double(p) + 0.1 * double(c));
    file = vornaTest::scratchFile("everyentry", "avg73.at").string();
    ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(file), data, kChannels,
                                                 kPoints, {}, {}, 256.0F, {}, {}, 1, 0, 52, 0, -1,
                                                 -1, 0, {})
                    .narrow.empty());
  } else {
    FAIL() << "no data for analysis " << analysis;
  }
  const auto open = [&] {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->setDataFormat(format, true);
    window->setAnalysisType(analysis, true);
    window->openDataFile(QString::fromStdString(file), false, false, 23);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
    ASSERT_EQ(window->doc->dataSets.size(), 1) << boxes.texts.join('|').toStdString();
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
      dock->show();
    if (analysis == QVorna::VIEWRAW) {
      // A page on, as the scroll bar's page step takes it.
      QScrollBar* scroll = window->eegView->horzNavigator->FirstVisiblePointScroll;
      scroll->setValue(scroll->value() + scroll->pageStep());
      QCoreApplication::processEvents();
    }
  };
  open();
  if (HasFatalFailure())
    return;
  const QStringList silent = silentEntries("with data", [&] {
    // An entry that closed the data (a reset) leaves the rest to a fresh opening.
    if (window->doc->dataSets.isEmpty())
      open();
  });
  EXPECT_TRUE(silent.isEmpty()) << analysisTypeNames().value(analysis).toStdString() << ": "
                                << silent.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Analyses, EveryEntry, testing::Range(0, int(QVorna::VIEWWAVELET) + 1),
                         [](const testing::TestParamInfo<int>& param) {
                           return analysisTypeNames().value(param.param).toStdString();
                         });

INSTANTIATE_TEST_SUITE_P(Analyses, EveryEntryWithData,
                         testing::Values(int(QVorna::VIEWRAW), int(QVorna::VIEWAVERAGE)),
                         [](const testing::TestParamInfo<int>& param) {
                           return analysisTypeNames().value(param.param).toStdString();
                         });

} // namespace

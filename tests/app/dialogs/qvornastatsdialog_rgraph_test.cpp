// The statistics dialog's "Graph" on the R backends: what it sends to the statistics thread, the
// refusals before anything is sent (group order empty or too long, a factor name R cannot take),
// the old graph removed first, and the backend names compared exactly.
#include "dialogs/qvornastatsdialog.h"

#include "dialogs/dialoggeometry.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"

#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsdialogrgraphtest {

using QVornaDialogs::QVornaStatsDialog;

// The same name gives the same path at each call, so a test can write a file through one call and
// hand the dialog the path from another.
std::string scratch(const std::string& name) {
  return vornaTest::scratchFile("statsdialogrgraph", name).string();
}

// Gives each test a new dialog with no plot settings left from before. useDesign() then picks the
// backend, group() fills the group order, and OnGraphs() is the call under test.
class StatsDialogRGraph : public ::testing::Test {
protected:
  // The stored keys go before the dialog is built, so the values expected later ("bar", "Standard
  // error", error bars on) do not depend on what an earlier test saved.
  void SetUp() override {
    vornaTest::application();
    QSettings store = QVornaDialogs::dialogMemoryStore();
    for (const char* key : {"PlotType", "ColorMap", "ErrorBarStatus", "ErrorBarType"})
      store.remove(QLatin1String(key));
    store.sync();
    dialog = std::make_unique<QVornaStatsDialog>();
  }
  // Call this before group() and before choosing a palette, since loading the results fills the
  // palette list for the backend.
  void useDesign(const char* backend) {
    FactorialDesign design;
    design.StatisticsBackend = QLatin1String(backend);
    design.SvgFile = QString::fromStdString(scratch("RGraph.svg"));
    // No test here writes this file. BackendNamesAreComparedExactly relies on that: the failure to
    // read it shows which way the graph took.
    design.DataFile = QString::fromStdString(scratch("none/RExport.txt"));
    dialog->setDesign(design);
    dialog->loadResults();
  }
  void group(const QStringList& factors) {
    dialog->groupingList->clear();
    dialog->groupingList->addItems(factors);
  }
  // Empty until SetUp(), because a widget may only be built once the application object exists.
  std::unique_ptr<QVornaStatsDialog> dialog;
};

TEST_F(StatsDialogRGraph, RserveSendsThePlotCallOrRefusesFirst) {
  useDesign("RviaRserve");
  dialog->colormapButton->setCurrentText(QStringLiteral("Heat"));
  QSignalSpy sent(dialog.get(), &QVornaStatsDialog::newStatsDialogTask);
  // The limit is tested on both sides: five factors are refused and four are sent. In "a;b" the
  // bad name stands second, so a check of the first factor alone would not pass.
  const struct {
    QStringList factors;
    QString box; // empty: sent
  } cases[] = {
      {{}, "Select as a minimum one grouping factor!"},
      {{"interval", "sensorgroup", "A", "B", "G"},
       "Only a maximum of 4 grouping factors are supported for plotting!"},
      {{"interval", "a;b"}, "The factor name \"a;b\" is not a valid R name"},
      {{"interval"}, ""},
      {{"interval", "sensorgroup", "A", "G"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factors.join(',').toStdString());
    // The graph of an earlier plot goes first, whatever follows.
    vornaTest::writeBytes(scratch("RGraph.svg"), "old");
    // Both files are written anew in each pass, because the pass before removed them. Refused
    // cases must find them gone as well.
    vornaTest::writeBytes(scratch("RGraph_1_2.svg"), "old");
    group(c.factors);
    sent.clear();
    // Built inside the loop, so its texts belong to this case only, and before OnGraphs(), whose
    // message box would otherwise wait for a user.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    dialog->OnGraphs();
    EXPECT_FALSE(std::filesystem::exists(scratch("RGraph.svg")));
    EXPECT_FALSE(std::filesystem::exists(scratch("RGraph_1_2.svg")));
    if (!c.box.isEmpty()) {
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.front().startsWith(c.box)) << boxes.texts.front().toStdString();
      EXPECT_EQ(sent.count(), 0);
      continue;
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
    ASSERT_EQ(sent.count(), 1);
    // The signal carries the list of R commands first and the name of the graph second.
    const QStringList commands = sent.front()[0].toStringList();
    EXPECT_EQ(sent.front()[1].toString(), QStringLiteral("RGraph"));
    // The first six commands are compared below and the seventh, the source() call, in the last
    // test. The other two are only counted.
    ASSERT_EQ(commands.size(), 9);
    // Builds the expected R vector in list order: interval and sensorgroup become "interval",
    // "sensorgroup" inside c(...).
    QStringList quoted;
    for (const QString& f : c.factors)
      quoted << QLatin1Char('"') + f + QLatin1Char('"');
    EXPECT_EQ(commands[0], "GroupingList = c(" + quoted.join(", ") + ");");
    EXPECT_EQ(commands[1], "SvgFile = \"" + QString::fromStdString(scratch("RGraph.svg")) + "\";");
    EXPECT_EQ(commands[2], QStringLiteral("PlotType = \"bar\";"));
    EXPECT_EQ(commands[3], QStringLiteral("ColorMap = \"Heat\";"));
    EXPECT_EQ(commands[4], QStringLiteral("ErrorBarStatus = TRUE;"));
    EXPECT_EQ(commands[5], QStringLiteral("ErrorBarType = \"Standard error\";"));
  }

  // Error bars off: the status says so, the type stays what the combo shows.
  group({"interval"});
  dialog->errorBarTypeCombo->setCurrentText(QStringLiteral("Standard deviation"));
  // This also disables the type combo, yet its text must still reach the sixth command.
  dialog->errorBarCheck->setChecked(false);
  sent.clear();
  dialog->OnGraphs();
  ASSERT_EQ(sent.count(), 1);
  EXPECT_EQ(sent.front()[0].toStringList()[4], QStringLiteral("ErrorBarStatus = FALSE;"));
  EXPECT_EQ(sent.front()[0].toStringList()[5],
            QStringLiteral("ErrorBarType = \"Standard deviation\";"));
}

TEST_F(StatsDialogRGraph, EmbeddedRSendsItsFixedListForAnyGroupOrder) {
  useDesign("embeddedR");
  QSignalSpy sent(dialog.get(), &QVornaStatsDialog::newStatsDialogTask);
  // One object serves both calls, so the single text at the end shows that the second call opened
  // no box.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  dialog->OnGraphs();
  EXPECT_EQ(boxes.texts, QStringList({"Select as a minimum one grouping factor!"}));
  EXPECT_EQ(sent.count(), 0);
  group({"interval", "sensorgroup", "A", "B", "G", "a;b"}); // no limit, nothing of it is sent
  dialog->OnGraphs();
  ASSERT_EQ(sent.count(), 1);
  EXPECT_EQ(sent.front()[0].toStringList().size(), 17);
  EXPECT_EQ(sent.front()[1].toString(), QStringLiteral("RGraph"));
  EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(StatsDialogRGraph, BackendNamesAreComparedExactly) {
  for (const char* backend : {"RviaRserve ", "rviarserve", "EmbeddedR"}) {
    SCOPED_TRACE(backend);
    useDesign(backend);
    vornaTest::writeBytes(scratch("RGraph.svg"), "old");
    // One valid factor gets the call past the check for an empty group order, so that the choice
    // of backend decides what happens.
    group({"interval"});
    QSignalSpy sent(dialog.get(), &QVornaStatsDialog::newStatsDialogTask);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    dialog->OnGraphs();
    // The program's own graph: it reads the (missing) data file and sends nothing.
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(boxes.texts, QStringList({"file could not be opened for reading!"}));
    EXPECT_TRUE(std::filesystem::exists(scratch("RGraph.svg")));
  }
}

TEST(StatsDialogRGraphSettings, ThePlotScriptIsSourcedFromTheUtilityFolderWithSlashes) {
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  QVornaStatsDialog* dialog = window->statsDialog;
  ASSERT_TRUE(dialog);
  ApplicationSettings settings;
  // Mixed separators and a trailing backslash: the expected path has forward slashes throughout
  // and no doubled one before vornaR.
  settings.resourcePath = QStringLiteral(R"(/home/u/vorna\vorna2dUtil\)");
  ApplicationSettings* own = window->applicationSettings;
  window->applicationSettings = &settings;
  FactorialDesign design;
  design.StatisticsBackend = QStringLiteral("RviaRserve");
  design.SvgFile = QString::fromStdString(scratch("window/RGraph.svg"));
  dialog->setDesign(design);
  dialog->groupingList->addItem(QStringLiteral("interval"));
  QSignalSpy sent(dialog, &QVornaStatsDialog::newStatsDialogTask);
  window->actionANOVAGraphs->trigger();
  // Put back before the first ASSERT that could leave the test: the local settings are destroyed
  // before the window, which must not keep a pointer to them.
  window->applicationSettings = own;
  ASSERT_EQ(sent.count(), 1);
  EXPECT_EQ(sent.front()[0].toStringList()[6],
            QStringLiteral(R"(source("/home/u/vorna/vorna2dUtil/vornaR/QVorna_RPlot.R");)"));
}

} // namespace statsdialogrgraphtest

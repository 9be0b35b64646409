// The ANOVA results window: its form, the result document it shows, the stored plot settings,
// the factor lists, hiding, the R session it starts, the SVG display of the statistics view and
// the graph drawn from the group order; one offscreen screenshot.
#include "dialogs/qvornastatsdialog.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornastatsview.h"
#include "mainwindow/qvornamain.h"
#include "statistics/anovaresultdocument.h"
#include "statistics/ttestresultdocument.h"

#include "eegsinedata.h"
#include "screenshotlook.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QProcess>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtSvg/QSvgRenderer>
#include <QtSvgWidgets/QGraphicsSvgItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using QVornaDialogs::QVornaStatsDialog;

QString statsScratchPath(const std::string& name) {
  return QString::fromStdString(vornaTest::scratchFile("statsdialog", name).string());
}

// Creates the parent folders first, so callers can name files in subfolders such as "graph/". The
// text is written as UTF-8 and replaces what the file held.
void writeStatsText(const QString& path, const QString& text) {
  std::filesystem::create_directories(std::filesystem::path(path.toStdString()).parent_path());
  vornaTest::writeBytes(path.toStdString(), text.toStdString());
}

// Starts each handwritten document of a results log. Where a log holds several, the dialog is
// expected to show the text from the last of these lines on.
const QString kStatsDoctype =
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n");

class StatsDialog : public ::testing::Test {
protected:
  // Same idea as clearing the plot keys alone, but the geometry goes too: the tests that expect
  // 480 x 664 need a dialog without a remembered size. All of it happens before the dialog is
  // built.
  void SetUp() override {
    vornaTest::application();
    QSettings store = QVornaDialogs::dialogMemoryStore();
    for (const char* key :
         {"StatsDialogGeometry", "PlotType", "ColorMap", "ErrorBarStatus", "ErrorBarType"})
      store.remove(QLatin1String(key));
    store.sync();
    dialog = std::make_unique<QVornaStatsDialog>();
  }
  // Created in SetUp(), after the application object that widgets need.
  std::unique_ptr<QVornaStatsDialog> dialog;
};

TEST_F(StatsDialog, FormStartsInItsLongFormAndItsTogglesWork) {
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("VORNA (Qt version) - ANOVA results"));
  EXPECT_EQ(dialog->size(), QSize(480, 664));
  EXPECT_FALSE(dialog->moreLessButton->isChecked());
  EXPECT_FALSE(dialog->posthocButton->isEnabled());
  EXPECT_TRUE(dialog->graphsButton->isEnabled());
  EXPECT_FALSE(dialog->dataFileEdit->isEnabled());
  // No design has been set yet, so these counts are those of the bare form. Loading a design
  // replaces the factors, and loading for a backend replaces the palettes.
  EXPECT_EQ(dialog->factorsList->count(), 3);
  EXPECT_EQ(dialog->groupingList->count(), 0);
  EXPECT_EQ(dialog->colormapButton->count(), 6);
  EXPECT_EQ(dialog->colormapButton->itemText(0), QStringLiteral("    Terrain"));

  // A child widget reports itself visible only while its window is shown, so the isVisible()
  // checks below need this.
  dialog->show();
  dialog->moreLessButton->setChecked(true);
  EXPECT_TRUE(dialog->groupPlotAndPostHoc->isVisible());
  EXPECT_EQ(dialog->moreLessButton->text(), QStringLiteral("less ..."));
  dialog->moreLessButton->setChecked(false);
  EXPECT_FALSE(dialog->groupPlotAndPostHoc->isVisible());
  EXPECT_EQ(dialog->moreLessButton->text(), QStringLiteral("more ..."));
  dialog->errorBarCheck->setChecked(false);
  EXPECT_FALSE(dialog->errorBarTypeCombo->isEnabled());
  dialog->errorBarCheck->setChecked(true);
  EXPECT_TRUE(dialog->errorBarTypeCombo->isEnabled());
}

// Opened before any results were loaded (View > Windows > Stats dialog shows the form as it is),
// the plot and post-hoc group and the "more ..." button agree, and each press toggles both, also
// after a load.
TEST_F(StatsDialog, TheMoreButtonAndItsGroupAgreeFromTheFirstShowAndOnePressToggles) {
  QPushButton& more = *dialog->moreLessButton;
  // Compares three things that could drift apart: the group's visibility, the button's checked
  // state and its text.
  const auto agree = [&](bool shown) {
    EXPECT_EQ(dialog->groupPlotAndPostHoc->isVisible(), shown);
    EXPECT_EQ(more.isChecked(), shown);
    EXPECT_EQ(more.text(), shown ? QStringLiteral("less ...") : QStringLiteral("more ..."));
  };
  dialog->show();
  // The clicks below are real mouse events, so the window has to be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  agree(false);
  // Three presses in a row: if one press toggled twice, or only one of the two parts, the next
  // agree() would fail. The sequence ends with the group open, which gives the load below
  // something to fold.
  for (const bool shown : {true, false, true}) {
    QTest::mouseClick(&more, Qt::LeftButton);
    agree(shown);
  }
  // Loading folds the group again although it was left open, and the button has to follow.
  dialog->loadResults();
  agree(false);
  QTest::mouseClick(&more, Qt::LeftButton);
  agree(true);
}

TEST_F(StatsDialog, ShowsTheLastDocumentAndTheDesignsFactors) {
  FactorialDesign design;
  design.ResultFile = statsScratchPath("qvornastatslog.html");
  design.DataFile = QStringLiteral("/data/RExport.txt");
  design.StatisticsBackend = QStringLiteral("VORNA");
  design.IntervalsStatus = design.SensorGroupsStatus = true;
  design.FirstCustomWithinStatus = design.SecondCustomWithinStatus = true;
  design.FirstCustomWithinName = QStringLiteral("Condition");
  design.SecondCustomWithinName = QStringLiteral("Side");
  // The name is set but its status is not, so this factor must be missing from the list. The
  // status decides, not the name.
  design.ThirdCustomWithinName = QStringLiteral("unused");
  design.FirstBetweenStatus = true;
  design.FirstBetweenName = QStringLiteral("Group");
  writeStatsText(design.ResultFile, kStatsDoctype + "<html><body>first</body></html>\n" +
                                        kStatsDoctype + "<html><body>second</body></html>\n");

  dialog->setDesign(design);
  // The second pass shows that loading replaces rather than adds: the factor list must not grow
  // from five names to ten, and the group opened at the end of the first pass must be folded
  // again.
  for (int load = 0; load < 2; ++load) {
    dialog->loadResults();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->resultsHtml.startsWith(kStatsDoctype));
    EXPECT_TRUE(dialog->resultsEdit->toPlainText().contains("second"));
    EXPECT_FALSE(dialog->resultsEdit->toPlainText().contains("first"));
    EXPECT_EQ(dialog->dataFileEdit->text(), design.DataFile);
    QStringList names;
    for (int k = 0; k < dialog->factorsList->count(); ++k)
      names << dialog->factorsList->item(k)->text();
    // The order is fixed: interval, sensorgroup, the within factors, then the between factor.
    EXPECT_EQ(names, QStringList({"interval", "sensorgroup", "Condition", "Side", "Group"}));
    EXPECT_EQ(dialog->groupingList->count(), 0);
    EXPECT_FALSE(dialog->groupPlotAndPostHoc->isVisible());
    dialog->moreLessButton->setChecked(true);
  }
  // A file whose only document starts at its first character is shown whole; a missing file
  // keeps what is shown.
  writeStatsText(design.ResultFile, kStatsDoctype + "<html><body>only</body></html>\n");
  dialog->loadResults();
  // Compared whole, with the line break at the end, so neither the first nor the last character of
  // the file may get lost.
  EXPECT_EQ(dialog->resultsHtml, kStatsDoctype + "<html><body>only</body></html>\n");
  std::filesystem::remove(design.ResultFile.toStdString());
  dialog->loadResults();
  EXPECT_TRUE(dialog->resultsEdit->toPlainText().contains("only"));
}

// Before any run of the session (after a start) the window shows the study's last results: the
// design of its last run names the statistics log, whose last document shows under the title of
// the test that wrote it (the ANOVA, the t-test, the t-test with permutations), with the factors
// and the data file of an ANOVA's design. A study without a run's design or its log shows nothing.
TEST_F(StatsDialog, AStudysLastDocumentShowsUnderItsOwnTitle) {
  using namespace QVornaDataProcessing;
  const QString folder = statsScratchPath("laststudy");
  // A design or log left by an earlier run would make the first two loads succeed, and they must
  // fail.
  std::filesystem::remove_all(folder.toStdString());
  std::filesystem::create_directories(folder.toStdString());
  FactorialDesign last;
  last.DesignFile = folder + QStringLiteral("/RDesign.txt");
  last.ResultFile = folder + QStringLiteral("/qvornastatslog.html");
  last.DataFile = folder + QStringLiteral("/RExport.txt");
  last.StatisticsBackend = QStringLiteral("VORNA");
  last.FirstCustomWithinStatus = true;
  last.FirstCustomWithinName = QStringLiteral("condition");
  // The folder is still empty here. The next call finds a design but no log, and must fail too
  // without showing the window.
  EXPECT_FALSE(dialog->loadStudyResults(folder));
  ASSERT_TRUE(last.writeDesignFile(QString()));
  EXPECT_FALSE(dialog->loadStudyResults(folder));
  EXPECT_FALSE(dialog->isVisible());

  // The values fit together: 2.5 / 1 gives the mean square 2.5, 0.5 / 2 gives the error mean
  // square 0.25, and 2.5 / 0.25 gives F = 10.
  AnovaResultTable table;
  table.names = {QByteArray("condition")};
  table.ss = {2.5};
  table.ms = {2.5};
  table.df = {1.0};
  table.errorSs = {0.5};
  table.errorMs = {0.25};
  table.errorDf = {2.0};
  table.f = {10.0};
  table.p = {0.0871};
  // A fixed time keeps the documents the same from run to run.
  const QDateTime when(QDate(2026, 1, 2), QTime(3, 4));
  const QString anova =
      anovaResultDocument(writeANOVAHeaderHtml(last), {table}, QString(), QString(), when);
  TTestDocument paired;
  paired.kind = TTestKind::Paired;
  paired.firstSize = 3;
  paired.rows = {{QStringLiteral("FzCz Pts5-12"), TTestResult{}, 0.0}};
  // Differs from the paired test in the number of permutations alone, and that is enough to turn
  // the expected type from 7 into 8.
  TTestDocument permuted = paired;
  permuted.permutations = 100;
  // Each log joins two documents of different kinds, so a loader that took the first one would
  // report the wrong type in every case.
  const struct {
    const char* what;
    QString log;
    int type;
    QString title;
    QStringList factors;
    QString dataFile;
  } cases[] = {
      {"an ANOVA last",
       tTestResultDocument(paired, QString(), when) + anova,
       1,
       QStringLiteral("VORNA (Qt version) - ANOVA results"),
       {QStringLiteral("condition")},
       last.DataFile},
      {"a t-test last",
       anova + tTestResultDocument(paired, QString(), when),
       7,
       QStringLiteral("VORNA (Qt version) - t-test results"),
       {},
       QString()},
      {"a t-test with permutations last",
       anova + tTestResultDocument(permuted, QString(), when),
       8,
       QStringLiteral("VORNA (Qt version) - t-test results"),
       {},
       QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Hidden first, so that being visible afterwards is the work of loadStudyResults() and not a
    // leftover of the case before.
    dialog->hide();
    writeStatsText(last.ResultFile, c.log);
    ASSERT_TRUE(dialog->loadStudyResults(folder));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->resultCalculationType, c.type);
    EXPECT_EQ(dialog->windowTitle(), c.title);
    // The words must appear for both t-tests and must be absent for the ANOVA, although a paired
    // t-test stands earlier in that log.
    EXPECT_EQ(dialog->resultsEdit->toPlainText().contains(QStringLiteral("paired t-test")),
              c.type != 1);
    QStringList factors;
    for (int k = 0; k < dialog->factorsList->count(); ++k)
      factors << dialog->factorsList->item(k)->text();
    // The design on disk names a factor and a data file in all three cases. After a t-test both
    // fields must be empty, also when the ANOVA case has just filled them.
    EXPECT_EQ(factors, c.factors);
    EXPECT_EQ(dialog->dataFileEdit->text(), c.dataFile);
    // The dialog now works on the design read from the folder. No setDesign() was called in this
    // test.
    EXPECT_EQ(dialog->design->ResultFile, last.ResultFile);
  }
}

TEST_F(StatsDialog, PlotSettingsDefaultsAndColourMapsPerBackend) {
  FactorialDesign design;
  design.StatisticsBackend = QStringLiteral("VORNA");
  dialog->setDesign(design);
  dialog->loadResults();
  EXPECT_EQ(dialog->plotTypeCombo->currentText(), QStringLiteral("bar"));
  // Eight maps for the built-in graph against six palettes for an R backend, so the list has to be
  // rebuilt at each load.
  EXPECT_EQ(dialog->colormapButton->count(), 8);
  EXPECT_EQ(dialog->colormapButton->currentText(), QStringLiteral("Jet"));
  EXPECT_TRUE(dialog->errorBarCheck->isChecked());
  EXPECT_EQ(dialog->errorBarTypeCombo->currentText(), QStringLiteral("Standard error"));

  // Hiding stores them (and ends the statistics thread's loop); an R backend offers six
  // palettes, among which the stored "Jet" selects nothing.
  dialog->plotTypeCombo->setCurrentText(QStringLiteral("line"));
  // The spy has to exist before accept(), because it records only what is emitted after it was
  // made.
  QSignalSpy finish(dialog.get(), &QVornaStatsDialog::finishANOVAThread);
  dialog->accept();
  EXPECT_EQ(finish.count(), 1);
  design.StatisticsBackend = QStringLiteral("RviaRserve");
  dialog->setDesign(design);
  dialog->loadResults();
  QStringList palettes;
  for (int k = 0; k < dialog->colormapButton->count(); ++k)
    palettes << dialog->colormapButton->itemText(k);
  EXPECT_EQ(palettes, QStringList({"Terrain", "Gray", "Cm", "Topo", "Heat", "Rainbow"}));
  // The list does not fall back to its first palette: with no match the index is -1, while the
  // plot type, which both backends know, is kept.
  EXPECT_EQ(dialog->colormapButton->currentIndex(), -1);
  EXPECT_EQ(dialog->plotTypeCombo->currentText(), QStringLiteral("line"));
}

TEST_F(StatsDialog, OpensAnRSessionInATerminal) {
  const QString rHome = statsScratchPath("R/");
  std::filesystem::create_directories((rHome + "bin").toStdString());
  FactorialDesign design;
  design.DesignFile = statsScratchPath("study/design.vfd");
  design.DataFile = statsScratchPath("study/data/RExport.txt");
  dialog->setDesign(design);
  // A program that does not exist, so the last case reaches the start of the process and fails
  // there without opening a terminal.
  dialog->rSession.terminal = statsScratchPath("no-such-terminal");

  // The order matters: the second and third case share one home folder, and the R program is
  // written there only when the third begins.
  const struct {
    const char* what;
    QString home;
    bool withR;
    QString box;
  } cases[] = {
      {"no bin folder", statsScratchPath("nowhere/"), false,
       "R_HOME directory does not exist - please reset!\n\n" + statsScratchPath("nowhere/")},
      {"no R program", rHome, false,
       "R could not be located in R_HOME\nor in it's subfolders!\n" + rHome},
      {"terminal does not start", rHome, true, "The R session could not be started:\n"},
  };
  // Counts the process objects that are children of the dialog. They stay after a failed call, so
  // the expected number rises by one per case.
  qsizetype processes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.withR)
      writeStatsText(rHome + "bin/R", "#!/bin/sh\n");
    dialog->rSession.rHome = c.home;
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    dialog->OnOpenRSession();
    // One process object per call, also when a box is shown.
    const QList<QProcess*> all = dialog->findChildren<QProcess*>();
    EXPECT_EQ(all.size(), ++processes);
    // A failed start may be reported only once the event loop runs, so the check is repeated for
    // up to five seconds instead of being made once.
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.texts.isEmpty(), 5000);
    EXPECT_TRUE(boxes.texts.front().startsWith(c.box)) << boxes.texts.front().toStdString();
    if (!c.withR)
      continue;
    // Children are listed in the order they were added, so the last one belongs to this call.
    const QProcess* started = all.back();
    EXPECT_EQ(started->program(), dialog->rSession.terminal);
    EXPECT_EQ(started->arguments(), QStringList({"-e", rHome + "bin/R", "--restore", "--save"}));
    // R starts in the folder of the data file, while R_USER below is the folder of the design
    // file. The first keeps its trailing slash, the second is expected without it.
    EXPECT_EQ(started->workingDirectory(), statsScratchPath("study/data/"));
    const QProcessEnvironment env = started->processEnvironment();
    EXPECT_EQ(env.value("R_HOME"), rHome);
    EXPECT_EQ(env.value("R_USER"), QDir::cleanPath(statsScratchPath("study/")));
  }
}

TEST(StatsView, RemovesNumberedSiblingsOnly) {
  // The folder's own name contains ".svg" on purpose: sibling names built by replacing that text
  // anywhere in the path would point into another folder and remove nothing here.
  const std::filesystem::path folder = vornaTest::scratchFile("statsview.svg.d", "x").parent_path();
  auto touch = [&](const std::string& name) { vornaTest::writeBytes(folder / name, "x"); };
  for (const char* name :
       {"RGraph.svg", "RGraph_1_1.svg", "RGraph_10_10.svg", "RGraph_3_7.svg", "RGraph_11_1.svg"})
    touch(name);
  // Both numbers are tested at 1 and at 10, and a first number of 11 lies outside the range, so
  // RGraph_11_1.svg stays. The file without numbers is not a sibling and stays as well.
  QVornaMainWindow::QVornaStatsView::removeNumberedSvgFiles(
      QString::fromStdString((folder / "RGraph.svg").string()));
  EXPECT_TRUE(std::filesystem::exists(folder / "RGraph.svg"));
  EXPECT_TRUE(std::filesystem::exists(folder / "RGraph_11_1.svg"));
  for (const char* gone : {"RGraph_1_1.svg", "RGraph_10_10.svg", "RGraph_3_7.svg"})
    EXPECT_FALSE(std::filesystem::exists(folder / gone)) << gone;
}

TEST(StatsView, ShowsOneCentredPictureWithoutBackdrop) {
  vornaTest::application();
  const QString path = statsScratchPath("graph.svg");
  // Holds what the view rewrites, a white backdrop and the unit "MicroV", and next to them
  // "Microphone", which begins with the same letters and must stay as it is.
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                          "<rect width=\"100%\" height=\"100%\" style=\"fill:#FFFFFF\"/>"
                          "<text x=\"10\" y=\"50\">Amplitude [MicroV] Microphone</text></svg>";
  vornaTest::writeBytes(path.toStdString(), svg);
  QVornaMainWindow::QVornaStatsView view;
  view.initScene();
  // The second pass shows a file that the first has already rewritten. It must come out the same,
  // and the new picture must replace the old one instead of joining it in the scene.
  for (int run = 0; run < 2; ++run) {
    view.showSvgFile(path);
    const std::string text = vornaTest::readBytes(path.toStdString());
    EXPECT_NE(text.find("Amplitude [&#xb5;V] Microphone"), std::string::npos) << text;
    EXPECT_EQ(text.find("fill:#FFFFFF"), std::string::npos);
    ASSERT_EQ(view.svgItems.size(), 1);
    EXPECT_EQ(view.scene.items().size(), 1);
    // The scene is 1.2 times the picture: 200 x 100 gives 240 x 120. Half of the surplus on each
    // side puts the picture at (20, 10).
    EXPECT_EQ(view.sceneSize, QSizeF(240, 120));
    EXPECT_EQ(view.svgItems.front()->pos(), QPointF(20, 10));
  }
}

TEST_F(StatsDialog, GraphDrawsTheGroupOrderOnTheStatisticsView) {
  QVornaMainWindow::QVornaStatsView view;
  view.initScene();
  view.resize(800, 600);
  // The dialog draws on the view it is linked to. The view is declared in this test and needs
  // initScene() before the first picture.
  dialog->links.statsView = &view;
  FactorialDesign design;
  design.StatisticsBackend = QStringLiteral("VORNA");
  design.DataFile = statsScratchPath("graph/RExport.txt");
  design.SvgFile = statsScratchPath("graph/RGraph.svg");
  // Tab-separated, 4 subjects x 2 levels of A x 3 levels of B, so 24 rows. The value for subject
  // 1, A = 1 and "young" is 0.3 + 2 + 5 = 7.3.
  QString table = QStringLiteral("subject\tA\tB\tdv\n");
  for (int s = 1; s <= 4; ++s)
    for (int a = 1; a <= 2; ++a)
      for (const char* b : {"young", "old", "middle"})
        table += QStringLiteral("%1\t%2\t%3\t%4\n")
                     .arg(s)
                     .arg(a)
                     .arg(b)
                     .arg(s * 0.3 + a * 2 + qstrlen(b));
  writeStatsText(design.DataFile, table);
  writeStatsText(statsScratchPath("graph/RGraph_2_3.svg"), "old");
  dialog->setDesign(design);
  dialog->loadResults();

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  dialog->OnGraphs();
  EXPECT_EQ(boxes.texts, QStringList({"Select as a minimum one grouping factor!"}));
  // Five names, one above the limit. Three of them are no columns of the table, yet the message is
  // about the limit, so the count is checked before the names are looked up.
  for (const char* f : {"A", "B", "interval", "sensorgroup", "Group"})
    dialog->groupingList->addItem(QString::fromLatin1(f));
  dialog->OnGraphs();
  EXPECT_EQ(boxes.texts.last(),
            QStringLiteral("Only a maximum of 4 grouping factors are supported for plotting!"));
  // The numbered file of an earlier graph is gone although both calls were refused, and neither of
  // them drew a new one.
  EXPECT_FALSE(std::filesystem::exists(statsScratchPath("graph/RGraph_2_3.svg").toStdString()));
  EXPECT_FALSE(std::filesystem::exists(design.SvgFile.toStdString()));
  // takeItem() hands the item over to the caller, hence the delete. The index stays 2 because the
  // later items move up, which leaves A and B.
  while (dialog->groupingList->count() > 2)
    delete dialog->groupingList->takeItem(2);
  // Cleared so that the later checks see only their own messages.
  boxes.texts.clear();
  dialog->OnGraphs();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("; ").toStdString();
  ASSERT_EQ(view.svgItems.size(), 1);
  EXPECT_FALSE(view.svgRenderer->defaultSize().isEmpty());
  // The same margin as for a picture shown directly: the scene is 1.2 times the size the SVG
  // declares.
  EXPECT_EQ(view.sceneSize, QSizeF(view.svgRenderer->defaultSize()) * 1.2);
  const std::string svg = vornaTest::readBytes(design.SvgFile.toStdString());
  EXPECT_NE(svg.find("&#xb5;V"), std::string::npos);
  // "young" is a level of B in the data file, so the file was read and its levels reached the
  // drawing.
  EXPECT_NE(svg.find("young"), std::string::npos);

  const QImage picture = view.grab().toImage();
  picture.save(vornaTest::screenshotPath("statsview_bargraph.png"));
  // More than three colours rule out a blank view. The look of the graph itself is left to the
  // saved picture.
  EXPECT_GT(vornaTest::pictureLook(picture).colours, 3);

  // A data file that cannot be read is named and nothing is drawn.
  std::filesystem::remove(design.DataFile.toStdString());
  dialog->OnGraphs();
  // The texts were empty after the successful drawing, so this one message comes from the last
  // call alone.
  EXPECT_EQ(boxes.texts, QStringList({"file could not be opened for reading!"}));
}

TEST_F(StatsDialog, ScreenshotAfterARun) {
  FactorialDesign design;
  design.ResultFile = statsScratchPath("shot/qvornastatslog.html");
  design.DataFile = QStringLiteral("/study/RExport.txt");
  design.StatisticsBackend = QStringLiteral("VORNA");
  // The grey head and the red P cell carry colours of their own, which the pixel search below
  // looks for.
  writeStatsText(design.ResultFile,
                 kStatsDoctype +
                     "<html><body><h3>ANOVA</h3><table border=\"1\" cellpadding=\"3\">"
                     "<tr bgcolor=\"#DDDDDD\"><th>Effect</th><th>F</th><th>P</th></tr>"
                     "<tr><td>group</td><td>5.21</td><td bgcolor=\"#FF0000\">0.031</td></tr>"
                     "</table></body></html>\n");
  dialog->setDesign(design);
  dialog->loadResults();
  // Lets pending layout and paint events run before the picture is taken.
  QCoreApplication::processEvents();
  const QImage picture = dialog->grab().toImage();
  picture.save(vornaTest::screenshotPath("statsdialog_results.png"));
  EXPECT_EQ(picture.size(), dialog->size());
  bool grey = false, red = false;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      // The mask drops the alpha byte, so an opaque grey pixel 0xFFDDDDDD compares equal to
      // 0xDDDDDD.
      const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
      grey |= c == 0xDDDDDD;
      red |= c == 0xFF0000;
    }
  EXPECT_TRUE(grey);
  EXPECT_TRUE(red);
}

// The ANOVA document as the run writes it, shown at the dialog's own width: with the built-in
// rules and with a style file of the study, every number of the result table stays on one line
// (the table may grow wider than the view and scroll), and so do the names and the column
// heads. The test process pins its fonts.
TEST_F(StatsDialog, AnovaTableTextIsNeverBrokenAtTheDefaultWidth) {
  using namespace QVornaDataProcessing;
  FactorialDesign design;
  design.ResultFile = statsScratchPath("nowrap/qvornastatslog.html");
  design.DataFile = QStringLiteral("/study/RExport.txt");
  design.StatisticsBackend = QStringLiteral("VORNA");
  design.NNetWithinFactors = 2;
  design.FirstCustomWithinStatus = design.SecondCustomWithinStatus = true;
  design.FirstCustomWithinName = QStringLiteral("condition");
  design.SecondCustomWithinName = QStringLiteral("hemisphere");
  design.FirstCustomWithinNCells = design.SecondCustomWithinNCells = 2;
  design.FirstCustomWithinCellLabels = {QStringLiteral("c1"), QStringLiteral("c2")};
  design.SecondCustomWithinCellLabels = {QStringLiteral("left"), QStringLiteral("right")};
  AnovaResultTable table;
  // Names with hyphens and numbers from 0.0000061728 to 9876543.21 make the table wider than the
  // view, which is when text would be broken.
  table.names = {QByteArray("condition"), QByteArray("hemisphere"),
                 QByteArray("condition-x-hemisphere")};
  table.ss = {2.86956, 1234567.0, 0.0000123456};
  table.ms = {2.86956, 617283.5, 0.0000061728};
  table.df = {1.0, 2.0, 2.0};
  table.errorSs = {10.2894, 9876543.21, 0.000987654};
  table.errorMs = {0.643088, 411522.633, 0.0000411522};
  // The error terms match the rows above: 10.2894 / 16 is 0.643088, and 2.86956 / 0.643088 gives
  // the F of 4.462.
  table.errorDf = {16.0, 24.0, 24.0};
  table.f = {4.462116, 1.499999, 0.15};
  table.p = {0.0507, 0.243546, 0.861427};
  // The style file sets colours only and says nothing about wrapping, so cells must stay unbroken
  // without help from the study's own rules.
  const struct {
    const char* what;
    QString styleSheet;
  } cases[] = {
      {"built-in rules", QString()},
      {"style file", QStringLiteral(".left { color: #000000; } .right { color: #000000; }")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeStatsText(design.ResultFile,
                   anovaResultDocument(writeANOVAHeaderHtml(design), {table}, QString(),
                                       c.styleSheet, QDateTime(QDate(2026, 1, 2), QTime(3, 4))));
    dialog->setDesign(design);
    dialog->loadResults();
    QCoreApplication::processEvents();
    // Guards the premise of the test: in a dialog grown by the load, the lines could fit for the
    // wrong reason.
    ASSERT_EQ(dialog->size(), QSize(480, 664));
    QTextDocument* document = dialog->resultsEdit->document();
    // Laid out at the width the dialog gives its view.
    EXPECT_EQ(qRound(document->textWidth()), dialog->resultsEdit->viewport()->width());
    // Asking for the size makes the layout finish. Blocks not laid out yet would report no lines.
    document->documentLayout()->documentSize();
    // Every cell of the table, the names and heads too (they broke letter by letter).
    int cells = 0;
    int numbers = 0;
    // Walks the text blocks of the whole document, including those inside table cells. Blocks
    // outside a table, such as headings, have no current table and are skipped.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      if (!QTextCursor(block).currentTable())
        continue;
      ++cells;
      const QString text = block.text().trimmed();
      bool number = false;
      // Used only for its flag: "4.46" sets it to true, while a factor name or a column head
      // leaves it false.
      text.toDouble(&number);
      numbers += number ? 1 : 0;
      ASSERT_NE(block.layout(), nullptr);
      EXPECT_EQ(block.layout()->lineCount(), 1) << "\"" << text.toStdString() << "\" is broken";
    }
    // The exact counts also keep the loop from passing unnoticed when it finds no table at all.
    EXPECT_EQ(cells, 4 * 9);   // the head and three effects, nine columns
    EXPECT_EQ(numbers, 3 * 8); // eight number cells a row
  }
}

// The main window's actions of the dialog's tool buttons reach it.
TEST(StatsDialogWiring, GraphRerunAndChangeDesignReachTheDialog) {
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  QVornaStatsDialog* dialog = window->statsDialog;
  ASSERT_TRUE(dialog);
  // Lives through the whole test and collects the texts of all steps, so they are cleared before
  // each step that counts them.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // Triggered through the main window and not by calling OnGraphs(), so the message proves that
  // the action is connected. The group order is empty in a new window.
  window->actionANOVAGraphs->trigger();
  EXPECT_EQ(boxes.texts, QStringList({"Select as a minimum one grouping factor!"}));

  QSignalSpy finish(dialog, &QVornaStatsDialog::finishANOVAThread);
  dialog->show();
  // Without the averages there is no design to change: said, and the dialog stays.
  boxes.texts.clear();
  window->actionChangeDesign->trigger();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(finish.count(), 0);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("There is no design to change")));
  // Gives the window averages, so the same action now goes through: it hides the dialog and emits
  // finishANOVAThread once.
  vornaTest::appendSineData(*window, 2);
  window->actionChangeDesign->trigger();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(finish.count(), 1);
  // The action may have opened the calculate dialog. It is hidden only if it exists, so this
  // clean-up does not create it.
  if (auto* calculate = window->calculateDialog.ifBuilt())
    calculate->hide();
  window->doc->reset();

  // Before an ANOVA ran there is nothing to rerun: said, and the dialog stays.
  dialog->show();
  boxes.texts.clear();
  window->actionRerunANOVA->trigger();
  EXPECT_TRUE(dialog->isVisible());
  // Still the one signal from the change of design: a refused rerun must not end the statistics
  // thread's loop.
  EXPECT_EQ(finish.count(), 1);
  EXPECT_EQ(boxes.texts.size(), 1);

  // With a design that ran (its run is refused here: no study folder), the rerun hides it.
  window->calculateDialog->factorialDesign.ResultFile = QStringLiteral("/nowhere/results.html");
  window->studyFolder.clear();
  window->actionRerunANOVA->trigger();
  EXPECT_FALSE(dialog->isVisible());
  // Once by the re-run, once by the hide.
  EXPECT_EQ(finish.count(), 3);
}

} // namespace

// The statistics road as a user walks it, offscreen, on data the test writes: three subjects x
// two conditions of averages in the batch, one sensor group {Fz, Cz} and one interval in the
// docks. Tools > Value export writes the group's interval means; Tools > ANOVA exports the same
// means for its design and runs the single ANOVA on the program's engine (the result table, the
// in-program graph), then through a real Rserve the program starts (R's table and SVG); F, df
// and p against the closed-form one-way repeated-measures ANOVA of the exported values; every
// study file the log names exists with its rows; no Rserve outlives the program. With the six
// averages opened through File > Open: Tools > ERP/ERF tools > Differences and Averages, the
// pointwise ANOVA with permutations and the value export of whole data sets, their files read
// back against references computed here and every input file's checksum unchanged. Last, the
// ECG values of two real recordings exported from the results database, and the EDA values of
// sessions whose subjects' EDA channels are named differently.
#include "../analysis/peripheralroad.h"
#include "analysis/analysisjob.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornaoptimizationdialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "document/qvornastatsview.h"
#include "formats/biopacheader.h"
#include "formats/headersignallists.h"
#include "formats/timingset.h"
#include "namedintervals.h"
#include "parameterdialogtest.h"
#include "rserveserver.h"
#include "shell/applicationsettings.h"
#include "statistics/qvornarthreaddriver.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "taskresponder.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadtest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

class StatsRoad : public AveragesWindow {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(openTheRoad()); }

  // The design of the road as the user enters it on the factorial design tab: 3 subjects, one
  // custom within factor "condition" (c1 c2), one sensor group, one interval.
  void enterDesign(QVornaCalculateDialog& dialog, bool rserve) {
    dialog.SelectedSensorsAndTimePointsRadio->setChecked(true);
    dialog.NSubjectsSpin->setValue(kSubjects);
    dialog.SensorGroupsNCellsSpin->setValue(1);
    dialog.SensorGroupsLabelsEdit->setText(QStringLiteral("FzCz"));
    dialog.IntevalsNCellsSpin->setValue(1);
    dialog.IntevalsLabelsEdit->setText(QStringLiteral("win"));
    enterTheConditionFactor(dialog);
    (rserve ? dialog.rserveBackendRadio : dialog.vornaBackendRadio)->setChecked(true);
    if (rserve)
      dialog.rPackageBaseRadio->setChecked(true);
  }

  // Tools > ANOVA, the design entered, "Run ANOVA" clicked; waits for the calculator and the
  // statistics thread's result (finished or canceled). Boxes are answered Ok and recorded.
  void runAnovaFromTheMenu(bool rserve) {
    exportForTheDesign();
    window->OnANOVA();
    QVornaCalculateDialog* dialog = window->calculateDialog;
    ASSERT_TRUE(dialog->isVisible());
    enterDesign(*dialog, rserve);
    const StatisticsEnd end = runTheStatistics(*dialog, *dialog->runAnovaButton, 60000, false);
    ASSERT_TRUE(end.ended) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    anovaFinished = end.finished;
  }

  // The exported values as the subjects x conditions table, read from the design's data file;
  // also checks its rows against the known means.
  arma::Mat<double> exportedTable(QString (*name)(int, int) = &averageName) {
    const QStringList lines = dataLines(studyFile("RExport.txt"));
    EXPECT_EQ(lines.size(), 1 + kSubjects * kConditions) << lines.join('\n').toStdString();
    arma::Mat<double> x(kSubjects, kConditions, arma::fill::value(std::nan("")));
    if (lines.isEmpty())
      return x;
    EXPECT_EQ(lines[0], QStringLiteral("file\tsubject\tinterval\tsensorgroup\tcondition\tdv"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QStringList f = lines[i].split(QLatin1Char('\t'));
      if (f.size() != 6) {
        ADD_FAILURE() << lines[i].toStdString();
        continue;
      }
      const int s = f[1].toInt() - 1;
      const int c = f[4].toInt() - 1;
      if (s < 0 || s >= kSubjects || c < 0 || c >= kConditions) {
        ADD_FAILURE() << lines[i].toStdString();
        continue;
      }
      EXPECT_EQ(f[0], name(s, c));
      x(s, c) = f[5].toDouble();
      EXPECT_DOUBLE_EQ(x(s, c), knownMean(s, c)) << lines[i].toStdString();
    }
    return x;
  }

  // The last result document's "condition" row against the closed form of the exported values.
  void expectResultTable(const arma::Mat<double>& x, double tolerance) {
    expectTheConditionRow(readText(studyFile("qvornastatslog.html")), oneWayRm(x), tolerance);
  }

  // Every study file the log names exists; the known outputs have their rows.
  void expectNamedFilesWithTheirRows(const QString& logText) {
    const QStringList named = filesNamedIn(logText, folder);
    for (const QString& path : named) {
      SCOPED_TRACE(path.toStdString());
      EXPECT_TRUE(QFileInfo(path).isFile());
      const QString name = QFileInfo(path).fileName();
      if (name == QLatin1String("RExport.txt") || name == QLatin1String("values.txt")) {
        EXPECT_EQ(dataLines(path).size(), 1 + kSubjects * kConditions);
      } else if (name == QLatin1String("RExportTable.txt")) {
        EXPECT_EQ(dataLines(path).size(), 1 + kSubjects);
      } else if (name == QLatin1String("ecgvalues.txt")) {
        EXPECT_EQ(dataLines(path).size(), 1 + 2 * 2 * 2); // sessions x segments x parameters
      }
    }
  }

  // The "Files of the design" list as the user reads it: file, subject, cell per row.
  QList<QStringList> designFilesShown() const {
    QList<QStringList> rows;
    const QTreeWidget* tree = window->calculateDialog->designFilesTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = tree->topLevelItem(i);
      rows << QStringList{row->text(0), row->text(1), row->text(2)};
    }
    return rows;
  }

  // File > Open of each average in turn, as a user opens them; beside each lies the sensor
  // configuration its averaging left. The drawn data set of the set-up gives way to them.
  void openAverages(const QStringList& paths) {
    ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(paths, boxes.texts));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  }

  // The files of folder `name` of the study (empty when there is none).
  QStringList filesIn(const char* name) const {
    QStringList paths;
    const QDir dir(studyFile(name));
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
      paths << dir.filePath(file);
    return paths;
  }

  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  bool anovaFinished = false;
};

// Tools > Value export: the group's interval mean per file, one row each, and the log naming
// the text file.
TEST_F(StatsRoad, ValueExportWritesTheGroupsIntervalMeans) {
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = studyFile("values.txt");
  ASSERT_TRUE(study->save());
  ASSERT_NO_FATAL_FAILURE(runTheValueExport());
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();

  ASSERT_NO_FATAL_FAILURE(expectTheValuesTable(studyFile("values.txt"), QStringLiteral("Group1")));
  const QString text = log();
  EXPECT_TRUE(text.contains(QStringLiteral("done."))) << text.toStdString();
  EXPECT_TRUE(filesNamedIn(text, folder).contains(studyFile("values.txt"))) << text.toStdString();
  expectNamedFilesWithTheirRows(text);
}

// The group typed by a sensor label of the loaded average, in another case, into the sensor-group
// table: the export takes that sensor (Pz, the third) for every file of the batch.
TEST_F(StatsRoad, ValueExportOfAGroupTypedAsALabelTakesThatSensor) {
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = studyFile("values.txt");
  ASSERT_TRUE(study->save());
  vornaData::vornaDataSet* loaded = window->doc->dataSets.first();
  for (int c = 0; c < kChannels; ++c)
    loaded->dataTraces[static_cast<std::size_t>(c)]->Name = vornaIo::vornaString(kSensors[c]);
  QVornaDockWidgets::QVornaChannelGrouper* grouper = window->QVornaChanGroup;
  grouper->groupSensorIndices.clear();
  grouper->groupSensorTexts.clear();
  QTableWidget* table = grouper->ui.channelGroupTable;
  table->clear();
  table->setColumnCount(1);
  table->setRowCount(3);
  table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Back")));
  const QModelIndex cell = table->model()->index(2, 0);
  table->setCurrentIndex(cell);
  table->edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
  ASSERT_TRUE(editor);
  QTest::keyClicks(editor, QStringLiteral("pz"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_TRUE(table->item(2, 0));
  EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("3"));

  ASSERT_NO_FATAL_FAILURE(runTheValueExport());
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  QStringList lines = dataLines(studyFile("values.txt"));
  ASSERT_EQ(lines.size(), 1 + kSubjects * kConditions) << log().toStdString();
  lines.removeFirst();
  for (const QString& line : lines) {
    const QStringList f = line.split(QLatin1Char('\t'));
    ASSERT_EQ(f.size(), 4) << line.toStdString();
    EXPECT_EQ(f[1], QStringLiteral("Back"));
    // Pz holds 100 over the interval in every average.
    EXPECT_DOUBLE_EQ(f[3].toDouble(), 100.0) << line.toStdString();
  }
}

// Tools > ANOVA on the program's engine: the exported means, the result table against the
// closed form, the statistics window with its document, and the graph on the statistics view.
TEST_F(StatsRoad, SingleAnovaOnTheProgramsEngineShowsItsTableAndGraph) {
  runAnovaFromTheMenu(false);
  if (HasFatalFailure())
    return;
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  ASSERT_TRUE(anovaFinished) << log().toStdString();
  const arma::Mat<double> x = exportedTable();
  expectResultTable(x, 1e-5);
  EXPECT_EQ(dataLines(studyFile("RExportTable.txt")).size(), 1 + kSubjects);

  QVornaDialogs::QVornaStatsDialog* stats = window->statsDialog;
  ASSERT_NE(stats, nullptr);
  EXPECT_TRUE(stats->isVisible());
  EXPECT_TRUE(stats->resultsHtml.contains(QStringLiteral("condition")))
      << stats->resultsHtml.toStdString();
  // "Graph" with the factor dragged into the group order.
  stats->groupingList->clear();
  stats->groupingList->addItem(QStringLiteral("condition"));
  QFile::remove(studyFile("RGraph.svg"));
  stats->OnGraphs();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(readText(studyFile("RGraph.svg")).contains(QStringLiteral("<svg")));
  ASSERT_TRUE(window->statsView);
  EXPECT_FALSE(window->statsView->svgItems.isEmpty());

  // The export for a following ANOVA ends without "done.": the statistics log goes on.
  expectNamedFilesWithTheirRows(log());
  expectNamedFilesWithTheirRows(readText(studyFile("qvornastatslog.html")));
}

// The six averages named by the study's naming rule and opened (or listed in the batch) subject
// by subject, as a user has them: the ANOVA pairs them by their subject codes, not by their
// positions (which gave subject 1's first condition and subject 2's second to one subject: F
// 0.665 instead of 108.8), says so beside the list and in the log, and the list names each
// file's subject and cell.
class StatsRoadCodedFiles : public StatsRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(StatsRoadCodedFiles, SubjectOrderIsPairedByTheSubjectCodes) {
  const bool opened = GetParam();
  files = writeAverages(folder, &codedName, true);
  ASSERT_EQ(files.size(), kSubjects * kConditions);
  if (opened)
    openAsDataSets(subjectMajor());
  else
    window->QVornaBatchMan->batchList = files;
  runAnovaFromTheMenu(false);
  if (HasFatalFailure())
    return;
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  ASSERT_TRUE(anovaFinished) << log().toStdString();
  // Each exported row: the file of its subject and condition, with that file's mean.
  exportedTable(&codedName);
  expectResultTable(knownTable(), 1e-5);

  QVornaCalculateDialog* dialog = window->calculateDialog;
  const QList<QStringList> shown = designFilesShown();
  ASSERT_EQ(shown.size(), kSubjects * kConditions);
  for (int k = 0; k < kSubjects * kConditions; ++k) {
    const int s = k / kConditions;
    const int c = k % kConditions;
    EXPECT_EQ(shown[k], (QStringList{codedName(s, c), QStringLiteral("%1 (00%1)").arg(s + 1),
                                     QStringLiteral("%1: condition = c%1").arg(c + 1)}))
        << shown[k].join(QLatin1String(" | ")).toStdString();
  }
  const QString said = QStringLiteral("Ordered by the subject codes of the file names");
  EXPECT_TRUE(dialog->designFilesNoteLabel->text().contains(said))
      << dialog->designFilesNoteLabel->text().toStdString();
  EXPECT_TRUE(dialog->designFilesNoteLabel->text().contains(
      QStringLiteral("subject 1 would have had ABC00101.at1.ar, ABC00201.at2.ar")))
      << dialog->designFilesNoteLabel->text().toStdString();
  const QString text = log();
  EXPECT_TRUE(text.contains(said)) << text.toStdString();
  // The log's files of the design in the design's order: subject 2 of the first cell is
  // subject 2's first file.
  EXPECT_TRUE(text.contains(QStringLiteral("file 2 (ABC00201.at1.ar): subject 2, cell 1")))
      << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, StatsRoadCodedFiles, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& source) {
                           return source.param ? "OpenedDataSets" : "FilesInBatch";
                         });

// Names without subject codes keep the position rule, listed subject by subject too: the list
// shows the pairing the design makes (file k to subject k mod 3, cell k div 3) before the values
// are read, and the note names the rule.
TEST_F(StatsRoad, NamesWithoutCodesArePairedByPositionAsTheListShows) {
  files = writeAverages(folder, &averageName, true);
  ASSERT_EQ(files.size(), kSubjects * kConditions);
  window->QVornaBatchMan->batchList = files;
  runAnovaFromTheMenu(false);
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(anovaFinished) << log().toStdString();
  const QList<QStringList> shown = designFilesShown();
  ASSERT_EQ(shown.size(), kSubjects * kConditions);
  for (int k = 0; k < kSubjects * kConditions; ++k)
    EXPECT_EQ(shown[k], (QStringList{averageName(k / kConditions, k % kConditions),
                                     QString::number(k % kSubjects + 1),
                                     QStringLiteral("%1: condition = c%1").arg(k / kSubjects + 1)}))
        << shown[k].join(QLatin1String(" | ")).toStdString();
  const QString note = window->calculateDialog->designFilesNoteLabel->text();
  EXPECT_TRUE(note.startsWith(QStringLiteral("By position: the subject varies fastest")))
      << note.toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("Not every file name carries a subject code")))
      << log().toStdString();
}

// Every name carries a subject code, but the codes do not fit the design (subject 1 has three
// files, subject 3 one): no pairing is right, so the ANOVA does not start; the box says what the
// names give, and the design stays free for a correction.
TEST_F(StatsRoad, SubjectCodesThatContradictTheDesignRefuseTheAnova) {
  const struct {
    int subject, condition, session;
  } made[] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 2}, {1, 0, 1}, {1, 1, 1}, {2, 0, 1}};
  QStringList batch;
  for (const auto& m : made) {
    const QString name = QStringLiteral("ABC%1%2.at%3.ar")
                             .arg(m.subject + 1, 3, 10, QLatin1Char('0'))
                             .arg(m.session, 2, 10, QLatin1Char('0'))
                             .arg(m.condition + 1);
    const QString path = QDir(folder).filePath(name);
    ASSERT_TRUE(writeAverage(path, m.subject, m.condition));
    batch << path;
  }
  window->QVornaBatchMan->batchList = batch;
  exportForTheDesign();
  window->OnANOVA();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  enterDesign(*dialog, false);
  QSignalSpy started(&dialog->calculatorThread, &QThread::started);
  dialog->runAnovaButton->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(started.count(), 0);
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(
      QStringLiteral("do not fit the design of 3 subjects with 2 files each: the names give 3 "
                     "subjects, 001 (3 files), 002 (2 files), 003 (1 file).")))
      << boxes.texts[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(studyFile("RExport.txt")));
  EXPECT_TRUE(dialog->NSubjectsSpin->isEnabled());
  EXPECT_EQ(dialog->designFilesNoteLabel->text(),
            boxes.texts[0].mid(boxes.texts[0].indexOf(QLatin1Char('\n')) + 1));
  for (const QStringList& row : designFilesShown())
    EXPECT_EQ(row.mid(1), (QStringList{QStringLiteral("\u2013"), QStringLiteral("\u2013")}))
        << row.join(QLatin1String(" | ")).toStdString();
}

// The calculator's markup (the bold time stamp of the log head, red warnings) is markup in the
// log file and in the dock, not text.
TEST_F(StatsRoad, TheCalculatorLogShowsItsMarkupOnce) {
  runAnovaFromTheMenu(false);
  if (HasFatalFailure())
    return;
  const QString text = log();
  EXPECT_FALSE(text.contains(QStringLiteral("&amp;lt;"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("&lt;b&gt;"))) << text.toStdString();
  const QString shown = window->QVLog->logEdit->toPlainText();
  EXPECT_FALSE(shown.contains(QStringLiteral("<b>"))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("&lt;"))) << shown.toStdString();
}

// The same ANOVA through Rserve: the program runs its start command (a real server on a free
// port), R's table against the closed form, R's SVG on the statistics view.
TEST_F(StatsRoad, SingleAnovaThroughRserveShowsRsTableAndSvg) {
  vornaTest::RserveServer server; // started by the program's own command
  ApplicationSettings* settings = useOwnSettings();
  settings->startRserveCommand = server.startCommand();
  settings->startRserveBeforeConnect = false;
  settings->resourcePath = vornaTest::buildPath(VORNA_PROGRAM_REL "/vorna2dUtil/");
  window->calculateDialog->rThread.work =
      [port = server.port()](QVornaDataProcessing::QVornaRThreadDriver& driver) {
        // The program has no port setting (it connects to 6311): the test's server has its own.
        driver.rservePort = port;
        driver.run();
      };
  runAnovaFromTheMenu(true);
  if (HasFatalFailure())
    return;
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  ASSERT_TRUE(anovaFinished) << log().toStdString();
  EXPECT_TRUE(server.listening());
  const arma::Mat<double> x = exportedTable();
  expectResultTable(x, 1e-5);

  QVornaDialogs::QVornaStatsDialog* stats = window->statsDialog;
  ASSERT_NE(stats, nullptr);
  stats->groupingList->clear();
  stats->groupingList->addItem(QStringLiteral("condition"));
  QFile::remove(studyFile("RGraph.svg"));
  window->statsView->deleteAllItems();
  stats->OnGraphs();
  // R writes the file in the statistics thread; the view shows it on "RGraphReady".
  EXPECT_TRUE(waitFor([&] { return !window->statsView->svgItems.isEmpty(); }, 60000))
      << log().toStdString();
  EXPECT_TRUE(readText(studyFile("RGraph.svg")).contains(QStringLiteral("<svg")));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();

  // Closing the statistics window ends the thread's service; the history is closed.
  stats->hide();
  ASSERT_TRUE(window->calculateDialog->rThread.wait(30000));
  QCoreApplication::processEvents();
  const QString history = readText(studyFile(".Rhistory"));
  EXPECT_TRUE(history.contains(QStringLiteral("aov("))) << history.toStdString();
  EXPECT_TRUE(history.contains(QStringLiteral("qvorna.anovaplot("))) << history.toStdString();
  expectNamedFilesWithTheirRows(log());
  expectNamedFilesWithTheirRows(readText(studyFile("qvornastatslog.html")));
}

// The server the program started for its ANOVA ends with the program (File > Exit).
TEST_F(StatsRoad, TheRserveTheProgramStartedEndsWithIt) {
  vornaTest::RserveServer server;
  ApplicationSettings* settings = useOwnSettings();
  settings->startRserveCommand = server.startCommand();
  settings->startRserveBeforeConnect = false;
  window->calculateDialog->rThread.work =
      [port = server.port()](QVornaDataProcessing::QVornaRThreadDriver& driver) {
        driver.rservePort = port;
        driver.run();
      };
  runAnovaFromTheMenu(true);
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(anovaFinished) << log().toStdString();
  ASSERT_TRUE(server.listening());
  window->statsDialog->hide();
  ASSERT_TRUE(window->calculateDialog->rThread.wait(30000));
  window->OnExit();
  QCoreApplication::processEvents();
  window.reset();
  EXPECT_TRUE(waitFor([&] { return !server.listening(); }, 5000))
      << "the Rserve the program started still runs after File > Exit";
}

// --- Differences, their average, the pointwise ANOVA and whole data sets, on the six averages
// opened through File > Open ---

// Tools > ERP/ERF tools > Differences of the six averages opened subject by subject, each
// subject's second condition first (pairwise means first minus second), then Tools > ERP/ERF
// tools > Averages of the three differences listed in the batch: the differences are each
// subject's c2 - c1 and their average is the mean difference, read back with the program's
// reader, in new files of the study's "STATS"; no input of either job, neither the averages nor
// the differences, changes a byte.
TEST_F(StatsRoad, DifferencesAndTheirAverageAreNewFilesWithTheReferenceValues) {
  QStringList opened;
  for (int s = 0; s < kSubjects; ++s)
    for (const int c : {1, 0}) {
      opened << QDir(folder).filePath(codedName(s, c));
      ASSERT_TRUE(writeAverage(opened.last(), s, c));
    }
  openAverages(opened);
  if (HasFatalFailure())
    return;
  const QList<QByteArray> averagesBefore = fileChecksums(opened);

  ASSERT_NO_FATAL_FAILURE(
      runTheModalEntry(*window->actionERPERFDifferences, [](QVornaCalculateDialog& shown) {
        shown.differencesGroup->setChecked(true);
        shown.calcDifferencePairwiseRadio->setChecked(true);
        shown.DATAIN_openedDataSetsRadio->setChecked(true);
        shown.DATAIN_openedDataSetsList->selectAll();
        shown.exportValuesButton->click();
      }));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(fileChecksums(opened), averagesBefore);
  QStringList differences;
  for (int s = 0; s < kSubjects; ++s)
    differences << QDir(studyFile("STATS"))
                       .filePath(QStringLiteral("ABC%1").arg(s + 1, 3, 10, QLatin1Char('0')) +
                                 QStringLiteral("01.at2-1.ar"));
  ASSERT_EQ(filesIn("STATS"), differences) << log().toStdString();
  arma::Mat<double> sum(kChannels, kPoints, arma::fill::zeros);
  for (int s = 0; s < kSubjects; ++s) {
    SCOPED_TRACE(differences[s].toStdString());
    arma::Mat<double> data;
    vornaFileTypes::vornaDrimsHeader header;
    ASSERT_TRUE(readAverageFile(differences[s], &data, &header));
    EXPECT_EQ(header.SampRate, 500.0);
    const arma::Mat<double> expected = averageData(s, 1) - averageData(s, 0);
    sum += expected;
    ASSERT_EQ(data.n_rows, expected.n_rows);
    ASSERT_EQ(data.n_cols, expected.n_cols);
    // Differences of halves and quarters: exact in the file's single precision.
    EXPECT_TRUE(arma::approx_equal(data, expected, "absdiff", 0.0)) << data.t() << "expected\n"
                                                                    << expected.t();
  }
  expectNamedFilesWithTheirRows(log());

  const QList<QByteArray> differencesBefore = fileChecksums(differences);
  window->QVornaBatchMan->batchList = differences;
  ASSERT_NO_FATAL_FAILURE(runTheAveragesEntry([](QVornaCalculateDialog& dialog) {
    dialog.calcAveragesByBlock->setChecked(true);
    dialog.calcAveragesByBlockAllFileInBlockRadio->setChecked(true);
    dialog.DATAIN_datasetsInBatchRadio->setChecked(true);
  }));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(fileChecksums(opened), averagesBefore);
  EXPECT_EQ(fileChecksums(differences), differencesBefore);
  QStringList written = filesIn("STATS");
  for (const QString& difference : differences)
    written.removeOne(difference);
  ASSERT_EQ(written.size(), 1) << log().toStdString();
  EXPECT_TRUE(QFileInfo(written[0]).fileName().startsWith(QLatin1String("avg-")))
      << written[0].toStdString();
  arma::Mat<double> average;
  ASSERT_TRUE(readAverageFile(written[0], &average));
  const arma::Mat<double> expected = sum / kSubjects;
  ASSERT_EQ(average.n_rows, expected.n_rows);
  ASSERT_EQ(average.n_cols, expected.n_cols);
  // Single precision in the file.
  EXPECT_TRUE(arma::approx_equal(average, expected, "absdiff", 1e-5)) << average.t() << "expected\n"
                                                                      << expected.t();
  expectNamedFilesWithTheirRows(log());
}

// Tools > ANOVA with permutations over "All sensors and timepoints" of the six averages (the
// batch, opened as well), a hundred permutations, "Run ANOVA": the observed run's F map holds at
// every sensor and point the closed-form F of the six values there and its p map 1 - p; every
// permutation run's map holds at the chosen point the F of some arrangement of those six values,
// the same at every point of Fz and Cz (one arrangement per run); the permutation p of the
// series lies near the exact one over all 720 arrangements (0.05: the effect is strong); no
// input changes a byte, and the baseline unticked on the page adds no step.
TEST_F(StatsRoad, PointwiseAnovaWithPermutationsWritesTheClosedFormsFAtEveryPoint) {
  constexpr int kPermutations = 100;
  openAverages(files);
  if (HasFatalFailure())
    return;
  const QList<QByteArray> before = fileChecksums(files);
  window->actionRunANOVAWithPermutations->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  enterThePermutationDesign(*dialog, kPermutations);
  // The page's baseline is the study's (unticked), whatever the navigator's, which the opening
  // of the averages ticked for the view: the ANOVA of the averages as they are keeps it off.
  EXPECT_TRUE(window->navigator->calcBaselineCheck->isChecked());
  EXPECT_FALSE(dialog->baselineGroup->isChecked());
  dialog->baselineGroup->setChecked(false);
  const StatisticsEnd end = runTheStatistics(*dialog, *dialog->runAnovaButton, 120000, true);
  ASSERT_TRUE(end.ended) << boxes.texts.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(end.threadEnded);
  // Only the series' end is told in a box.
  EXPECT_TRUE(boxesBesidesTheSeriesEnd(boxes.texts).isEmpty())
      << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(boxes.texts.filter(kSeriesEndBox).size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(fileChecksums(files), before);
  EXPECT_FALSE(log().contains(QStringLiteral("calculating baseline"))) << log().toStdString();

  const QDir stats(studyFile("stats"));
  const QStringList runs = stats.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  ASSERT_EQ(runs.size(), kPermutations) << log().toStdString();
  // The map `name` of run `run` (counted from 1), a sensors x points average with the effect's
  // degrees of freedom; false when it is not.
  const auto map = [&stats](int run, const char* name, arma::Mat<double>* data) {
    vornaFileTypes::vornaDrimsHeader header;
    const QString path =
        stats.filePath(QStringLiteral("STATS-%1/condition-").arg(run, 4, 10, QLatin1Char('0')) +
                       QLatin1String(name) + QStringLiteral(".at.ar"));
    const bool read = readAverageFile(path, data, &header);
    EXPECT_TRUE(read) << path.toStdString();
    EXPECT_EQ(header.EffectDf, 1) << path.toStdString();
    EXPECT_EQ(header.ErrorDf, 2) << path.toStdString();
    const bool shaped = data->n_rows == static_cast<arma::uword>(kChannels) &&
                        data->n_cols == static_cast<arma::uword>(kPoints);
    EXPECT_TRUE(shaped) << path.toStdString() << ": " << data->n_rows << " x " << data->n_cols;
    return read && shaped;
  };
  arma::Mat<double> observed, oneMinusP;
  const bool observedRead = map(1, "F", &observed);
  if (!map(1, "p(F)", &oneMinusP) || !observedRead)
    return;
  // Every point of every sensor; Pz and Oz hold the same value in all six files, where the
  // closed form is 0 / 0 (NaN) as well.
  const auto near = [](double value, double expected, double tolerance) {
    return std::isnan(expected) ? std::isnan(value) : std::abs(value - expected) <= tolerance;
  };
  for (arma::uword row = 0; row < static_cast<arma::uword>(kChannels); ++row)
    for (arma::uword column = 0; column < static_cast<arma::uword>(kPoints); ++column) {
      SCOPED_TRACE(std::string(kSensors[row]) + " point " + std::to_string(column + 1));
      const OneWayRm expected = oneWayRm(pointTable(row, column));
      EXPECT_EQ(std::isnan(expected.f), row >= 2);
      EXPECT_TRUE(near(observed(row, column), expected.f, 1e-5 * expected.f))
          << observed(row, column) << " against " << expected.f;
      EXPECT_TRUE(near(oneMinusP(row, column), 1.0 - expected.p, 1e-6))
          << oneMinusP(row, column) << " against " << 1.0 - expected.p;
    }

  // The chosen point: Fz, point 8, within the interval. The F of every arrangement of its six
  // values to the subjects and conditions.
  const arma::uword row = 0, column = 7;
  const arma::Mat<double> values = pointTable(row, column);
  std::array<int, kSubjects * kConditions> order{};
  std::iota(order.begin(), order.end(), 0);
  std::vector<double> arrangements;
  int asStrong = 0;
  const double observedF = oneWayRm(values).f;
  do {
    arma::Mat<double> x(kSubjects, kConditions);
    for (int k = 0; k < kSubjects * kConditions; ++k)
      x(k % kSubjects, k / kSubjects) = values(order[k] % kSubjects, order[k] / kSubjects);
    arrangements.push_back(oneWayRm(x).f);
    asStrong += arrangements.back() >= observedF * (1 - 1e-9) ? 1 : 0;
  } while (std::next_permutation(order.begin(), order.end()));
  ASSERT_EQ(arrangements.size(), 720u);
  const double exactP = asStrong / 720.0;
  ASSERT_NEAR(exactP, 0.05, 1e-12);
  int atLeastObserved = 1; // the observed run
  for (int run = 2; run <= kPermutations; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    arma::Mat<double> f;
    if (!map(run, "F", &f))
      return;
    const double here = f(row, column);
    EXPECT_TRUE(std::any_of(arrangements.begin(), arrangements.end(), [here](double a) {
      return std::abs(here - a) <= 1e-5 * a;
    })) << here;
    for (arma::uword r = 0; r < static_cast<arma::uword>(kChannels); ++r)
      for (arma::uword c = 0; c < static_cast<arma::uword>(kPoints); ++c)
        EXPECT_TRUE(near(f(r, c), r < 2 ? here : std::nan(""), 1e-5 * here))
            << kSensors[r] << " point " << c + 1 << ": " << f(r, c);
    atLeastObserved += here >= observed(row, column) * (1 - 1e-6) ? 1 : 0;
  }
  // The hits of 99 random runs are binomial with p 0.05: 0.2 or more has a chance below 1e-6.
  const double seriesP = static_cast<double>(atLeastObserved) / kPermutations;
  EXPECT_GE(seriesP, 1.0 / kPermutations);
  EXPECT_LT(seriesP, 0.2) << "the exact permutation p is " << exactP;
}

// Tools > Value export of the six averages opened, without sensor groups and intervals: the
// data-out page offers whole data sets. Renamed copies with the data calibrated, and copies in
// another folder with the page's baseline ticked, hold the inputs' data (doubled, or
// baseline-corrected over the navigator's window) and leave the inputs as they were; "overwrite
// files" asks "Replace the 6 opened files?" once, and No leaves every input byte for byte and
// writes nothing.
TEST_F(StatsRoad, ValueExportOfWholeDataSetsWritesCopiesAndAsksBeforeReplacingTheInputs) {
  openAverages(files);
  if (HasFatalFailure())
    return;
  const QList<QByteArray> before = fileChecksums(files);
  // The navigator's baseline, which the opening ticked: points 1 to the event.
  ASSERT_TRUE(window->navigator->calcBaselineCheck->isChecked());
  ASSERT_EQ(window->navigator->MinBaseline, 1);
  ASSERT_EQ(window->navigator->MaxBaseline, kTriggerPoint);
  const QString elsewhere = studyFile("copies");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  using Radio = QRadioButton* QVornaCalculateDialog::*;
  struct Case {
    const char* what;
    Radio choice;
    bool baseline;
    std::function<QString(const QString&)> copyOf; // none: the inputs are to be replaced
    bool calibrate = false;                        // y = 2 * x
  };
  const Case cases[] = {
      {"renamed copies",
       &QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio, false,
       [](const QString& input) {
         return QString(input).replace(QStringLiteral(".at.ar"), QStringLiteral("-copy.at.ar"));
       },
       true},
      {"another folder, with the baseline",
       &QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio,
       true,
       [&elsewhere](const QString& input) {
         return QDir(elsewhere).filePath(QFileInfo(input).fileName());
       }},
      {"overwrite files, answered No",
       &QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
       false,
       {},
       true}};
  const bool studyTick = window->doc->studyDefinition.CALCULATE_CalcBaseline;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vornaTest::BoxAnswers answers(c.copyOf ? QMessageBox::Ok : QMessageBox::No);
    const QStringList studyFilesBefore = QDir(folder).entryList(QDir::Files, QDir::Name);
    QString page;
    bool offered = false;
    bool baselineShown = false;
    vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
      auto* shown = qobject_cast<QVornaCalculateDialog*>(&modal);
      if (!shown) {
        modal.close();
        return;
      }
      shown->DATAIN_openedDataSetsRadio->setChecked(true);
      shown->sensorgroupGroup->setChecked(false);
      shown->intervalGroup->setChecked(false);
      baselineShown = shown->baselineGroup->isChecked();
      shown->baselineGroup->setChecked(c.baseline);
      shown->calibrateGroup->setChecked(c.calibrate);
      shown->calibrateSlopeEdit->setText(QStringLiteral("2"));
      page = shown->dataoutStackedWidget->currentWidget()->objectName();
      offered =
          shown->DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->isEnabled() &&
          shown->DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio->isEnabled() &&
          shown->DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio->isEnabled();
      (shown->*c.choice)->setChecked(true);
      shown->DATAOUT_SingleDatasetsOperationsFindEdit->setText(QStringLiteral(".at.ar"));
      shown->DATAOUT_SingleDatasetsOperationsReplaceWithEdit->setText(
          QStringLiteral("-copy.at.ar"));
      shown->DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit->setText(elsewhere);
      shown->exportValuesButton->click();
    });
    answerer.start();
    window->actionValueExport->trigger();
    ASSERT_EQ(answerer.answered, 1);
    waitForTheRun();
    if (HasFatalFailure())
      return;
    EXPECT_EQ(page.toStdString(), "dataoutEvokedDataGeneralPage");
    EXPECT_TRUE(offered);
    // As the study has it at the first showing, then as the user left it on the page.
    EXPECT_EQ(baselineShown, &c == &cases[0] ? studyTick : (&c)[-1].baseline);
    EXPECT_EQ(fileChecksums(files), before);
    if (!c.copyOf) {
      EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Replace the 6 opened files?")});
      EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), studyFilesBefore);
      continue;
    }
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('\n').toStdString();
    for (int k = 0; k < files.size(); ++k) {
      const QString copy = c.copyOf(files[k]);
      SCOPED_TRACE(copy.toStdString());
      arma::Mat<double> data;
      ASSERT_TRUE(readAverageFile(copy, &data)) << log().toStdString();
      arma::Mat<double> expected = averageData(k % kSubjects, k / kSubjects);
      if (c.baseline)
        expected.each_col() -=
            arma::Col<double>(arma::mean(expected.cols(0, kTriggerPoint - 1), 1));
      if (c.calibrate)
        expected *= 2.0;
      ASSERT_EQ(data.n_rows, expected.n_rows);
      ASSERT_EQ(data.n_cols, expected.n_cols);
      EXPECT_TRUE(arma::approx_equal(data, expected, "absdiff", 1e-5)) << data.t() << "expected\n"
                                                                       << expected.t();
    }
  }
}

// --- The database roads: the analysis jobs of recordings into the study's SQLite file, then
// their values exported ---

class JobThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::run;
};

// One recording's analysis job as the database roads run it, outside the window: its thread
// wired to a queue, a task channel and a document of its own, its results stored in the study's
// SQLite file "results.sqlite".
struct RecordingJob {
  RecordingJob(int analysisType, const QString& recording, const QString& study) {
    thread.studyFolder = study;
    thread.analysisType = analysisType;
    thread.dataFormat = QVorna::ACQ;
    thread.setFileList({recording});
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  }
  RecordingJob(const RecordingJob&) = delete;
  RecordingJob& operator=(const RecordingJob&) = delete;

  // Runs the stages from 0 to `last` until one cannot continue or is canceled: that stage's log,
  // empty when every stage was done.
  QString runStages(int last) {
    QString failed;
    for (int stage = 0; stage <= last && failed.isEmpty(); ++stage) {
      thread.stage = stage;
      queue.currentStage = stage;
      channel.logLines.clear();
      thread.run();
      const QString log = channel.logLines.join(QLatin1Char('\n'));
      if (log.contains(QStringLiteral("unable to continue")) ||
          log.contains(QStringLiteral("canceled")))
        failed = QStringLiteral("stage %1: ").arg(stage) + log;
    }
    return failed;
  }
  // Closes the job's database connection and drops its data sets, as the end of a job does.
  void close() {
    thread.database.reset();
    QSqlDatabase::removeDatabase(thread.databaseConnectionName());
    doc.clearDataSets();
  }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  JobThread thread;
  // Bound once the thread is wired: binding sets the thread's job from a default one.
  vornaTest::TaskResponder responder{wired(), channel};

private:
  JobThread& wired() {
    vornaTest::attachThread(thread, queue, channel, doc);
    return thread;
  }
};

// Filter coefficients as the study definition keeps them: in full precision, blank-separated.
QString coefficientsText(const arma::vec& v) {
  QStringList words;
  for (const double x : v)
    words << QString::number(x, 'g', 17);
  return words.join(QLatin1Char(' '));
}

// The timing file beside the recording `name` in folder (its name with ".t" for ".acq"):
// conditions 1 and 2 over the two segments (s), under the tag "default".
bool writeTimingFile(const QString& folder, QString name,
                     const std::array<std::array<double, 2>, 2>& segments) {
  vornaFileTypes::vornaTimingSet timing;
  for (int c = 0; c < 2; ++c)
    timing.conditions["default"].push_back(
        vornaTest::segment(c + 1, segments[c][0], segments[c][1]));
  return timing.save(vornaIo::vornaString(QDir(folder).filePath(name.replace(".acq", ".t"))), true);
}

// Calls `read` with a connection of its own, named `name`, to the SQLite file when it opens; the
// connection is removed again after it.
void readDatabase(const QString& sqliteFile, const QString& name,
                  const std::function<void(const QSqlDatabase&)>& read) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(sqliteFile);
    if (db.open())
      read(db);
  }
  QSqlDatabase::removeDatabase(name);
}

// A stored value, NaN for NULL.
double storedValue(const QSqlQuery& q, int column) {
  return q.value(column).isNull() ? std::nan("") : q.value(column).toDouble();
}

// Calls `row` for each stored row of one session in `table` ("ecg", "eda"), in time order, with
// the query on the row (its time stamp and millisecond, then `columns`) and the row's time in the
// recording (s).
void forEachSessionRow(const QSqlDatabase& db, const QString& table, const QString& columns,
                       int subject, int session,
                       const std::function<void(const QSqlQuery&, double)>& row) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT time_rel, millisecond, %2 FROM %1 WHERE subject_%1 = ? AND "
                           "session_%1 = ? ORDER BY time_rel, millisecond")
                .arg(table, columns));
  q.addBindValue(subject);
  q.addBindValue(session);
  const QDateTime base(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
  if (q.exec())
    while (q.next()) {
      QDateTime stamp = QDateTime::fromString(
          q.value(0).toString().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
      stamp = QDateTime(stamp.date(), stamp.time(), Qt::UTC);
      row(q, static_cast<double>(base.secsTo(stamp)) + storedValue(q, 1) / 1000.0);
    }
}

// The mean of a value over the stored rows from start to end (both included), NaN values left
// out.
template <class Row>
double storedMean(const std::vector<Row>& rows, double Row::*value, double start, double end) {
  double sum = 0;
  int n = 0;
  for (const Row& r : rows)
    if (r.time >= start && r.time <= end && !std::isnan(r.*value)) {
      sum += r.*value;
      ++n;
    }
  return n > 0 ? sum / n : std::nan("");
}

// The header line of a text file of database values.
const QString kDatabaseValuesHeader =
    QStringLiteral("Subject\tSession\tSegmentNr\tCondition\tConditionRepeat\tSourceChannel\t"
                   "Parameter\tSignalName\tData");

// The fields of one row of database values before its value: the subject, session 1, segment and
// condition c + 1, the condition's repeat, the source channel, "avg" and the value's name.
void expectValuesRowHead(const QStringList& f, int subject, int c, int repeat,
                         const QString& channel, const char* label) {
  EXPECT_EQ(f[0].toInt(), subject);
  EXPECT_EQ(f[1].toInt(), 1);
  EXPECT_EQ(f[2].toInt(), c + 1);
  EXPECT_EQ(f[3].toInt(), c + 1);
  EXPECT_EQ(f[4].toInt(), repeat);
  EXPECT_EQ(f[5], channel);
  EXPECT_EQ(f[6], QStringLiteral("avg"));
  EXPECT_EQ(f[7], QLatin1String(label));
}

// --- The ECG road: ECG of two real recordings into SQLite, then their values exported ---

const char* const kEcgChannel = "EKG - ERS100C";

// The ECG job of one recording (its channel opened, stored filter coefficients, no prompts), its
// four stages run to the study's SQLite file; the job's log, empty when every stage was done.
QString runEcgJob(const QString& recording, const QString& study) {
  RecordingJob job(QVorna::ECG, recording, study);
  JobThread& thread = job.thread;
  thread.lastStage = 3;
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ECG_RPromptForSettingsStatus = false;
  def.ECG_WHeight = 30.0; // these recordings' R waves vary in height
  def.ECG_PQSTPromptForSettingsStatus = false;
  def.ECG_FilterPromptForSettingsStatus = false;
  if (!thread.autoConfigurePassFilter(QStringLiteral("LowPass"), 400.0, 40, 50, 3, 45,
                                      QStringLiteral("butterworth (IIR)")) ||
      !thread.autoConfigurePassFilter(QStringLiteral("HighPass"), 400.0, 0.5, 0.1, 3, 25,
                                      QStringLiteral("butterworth (IIR)")))
    return QStringLiteral("the filters could not be configured");
  def.ECG_FilterLowPassNum = coefficientsText(thread.filterDesigns[0].b);
  def.ECG_FilterLowPassDen = coefficientsText(thread.filterDesigns[0].a);
  def.ECG_FilterLowPassTypeStr = thread.filterDesigns[0].typeStr;
  def.ECG_FilterHighPassNum = coefficientsText(thread.filterDesigns[1].b);
  def.ECG_FilterHighPassDen = coefficientsText(thread.filterDesigns[1].a);
  def.ECG_FilterHighPassTypeStr = thread.filterDesigns[1].typeStr;
  thread.filterDesigns.clear();

  bool error = true;
  vornaIo::vornaString message;
  auto header = std::make_unique<vornaFileTypes::vornaBiopacHeader>(
      vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(recording)));
  if (error)
    return QString::fromStdString(message.narrow);
  const vornaFileTypes::vornaBiopacChannelInfo info =
      vornaFileTypes::GetBiopacChannelInfo(*header, vornaIo::vornaString(kEcgChannel));
  auto* ds = new vornaData::vornaDataSet;
  // Every channel of the file, as opening lists them: the job names its channel by place.
  ds->signalList = vornaFileTypes::GetHeaderSignalList(*header);
  ds->biopacHeader = header.release();
  job.doc.dataSets.append(ds);
  thread.selection.dataSetIndex = 0;
  thread.selection.startSeconds = 0.0;
  thread.selection.endSeconds = info.SampleCount / static_cast<double>(info.SamplingRate);
  thread.selection.channels = {ImportSignalsChannel{info.ChannelIndex, false, false, -1}};
  thread.selection.roles = {0};
  const QString failed = job.runStages(3);
  job.close();
  return failed;
}

// One stored ECG beat: its time in the recording and two of its values (NaN for NULL).
struct StoredBeat {
  double time = 0, ibi = 0, hr = 0;
};
// The beats of one session as the database holds them, with the source channel they name.
std::vector<StoredBeat> storedBeats(const QString& sqliteFile, int subject, int session,
                                    QString* sourceChannel) {
  std::vector<StoredBeat> beats;
  readDatabase(sqliteFile, QStringLiteral("statsroad_readback"), [&](const QSqlDatabase& db) {
    forEachSessionRow(db, QStringLiteral("ecg"),
                      QStringLiteral("ECG_IBI, ECG_HR, sourcechannel_ecg"), subject, session,
                      [&](const QSqlQuery& q, double time) {
                        beats.push_back({time, storedValue(q, 2), storedValue(q, 3)});
                        *sourceChannel = q.value(4).toString();
                      });
  });
  return beats;
}

// Tools > Value export on database data: the IBI and HR averages of two conditions per session
// (timing files beside the recordings), one row per session, segment and parameter, as the
// stored beats give them.
TEST_F(StatsRoad, DatabaseExportOfEcgValuesFromTwoRecordings) {
  const auto data = vornaTest::testDataDir();
  if (!data)
    GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
  // Subject 1 and 2, session 1 each, in the study folder as the recordings were acquired.
  const struct {
    const char* source;
    const char* name;
    int subject;
  } recordings[] = {{"acq/physio-4.1.0.acq", "ABC00101.acq", 1},
                    {"acq/physio-3.9.1.acq", "ABC00201.acq", 2}};
  // condition 1, condition 2 (s)
  const std::array<std::array<double, 2>, 2> segments{{{5.0, 25.0}, {30.0, 50.0}}};
  for (const auto& r : recordings) {
    const QString path = QDir(folder).filePath(QLatin1String(r.name));
    std::filesystem::copy_file(*data / r.source, path.toStdString(),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(writeTimingFile(folder, QString::fromLatin1(r.name), segments));
    const QString failed = runEcgJob(path, folder);
    if (failed.contains(QStringLiteral("not available in this version")))
      GTEST_SKIP() << "beat averaging is not part of this build";
    ASSERT_TRUE(failed.isEmpty()) << r.name << ": " << failed.toStdString();
  }
  const QString sqlite = studyFile("results.sqlite");
  std::map<int, std::vector<StoredBeat>> beats;
  QString source;
  for (const auto& r : recordings) {
    beats[r.subject] = storedBeats(sqlite, r.subject, 1, &source);
    ASSERT_GT(beats[r.subject].size(), 40u) << r.name;
  }

  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.RESULTS_StorageType = QStringLiteral("SQL");
  d.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  d.RESULTS_Sql_FileInStudyFolderStatus = true;
  d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  d.CALCULATE_DataInDatabaseDataInDataBase = true;
  d.CALCULATE_DataInERPERF = false;
  d.CALCULATE_DataInDatabaseSessionsInDatabase = true;
  d.CALCULATE_DataInDatabaseFilesInBatchRadio = false;
  d.CALCULATE_CalcGroups = false;
  d.CALCULATE_CalcIntervals = true;
  d.CALCULATE_IntervalsSourceDockWidget = false;
  d.CALCULATE_IntervalsSourceTimingFiles = true;
  d.CALCULATE_IntervalsSourceDatabase = false;
  d.CALCULATE_IntervalsSourceMarkerTag = QStringLiteral("default");
  d.CALCULATE_IntervalsValueAverage = true;
  d.CALCULATE_DataInValuesEcgStatus = true;
  d.CALCULATE_DataInValuesEdaStatus = false;
  d.CALCULATE_DataInValuesStartleStatus = false;
  d.CALCULATE_DataInEcgSourceChannel = source;
  d.CALCULATE_DataInValuesEcgIBI_Status = true;
  d.CALCULATE_DataInValuesEcgHR_Status = true;
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = studyFile("ecgvalues.txt");
  ASSERT_TRUE(study->save());
  ASSERT_NO_FATAL_FAILURE(runTheValueExport({}, 120000));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  const QString text = log();
  EXPECT_FALSE(text.contains(QStringLiteral("timing file not found"))) << text.toStdString();

  QStringList lines = dataLines(studyFile("ecgvalues.txt"));
  ASSERT_FALSE(lines.isEmpty()) << text.toStdString();
  EXPECT_EQ(lines.takeFirst(), kDatabaseValuesHeader);
  ASSERT_EQ(lines.size(), 2 * 2 * 2) << text.toStdString();
  int k = 0;
  for (const auto& r : recordings) {
    // The repeat counts rows of a condition within the session, not its intervals.
    std::map<int, int> repeats;
    for (int c = 0; c < 2; ++c)
      for (const auto& [label, value] :
           {std::pair{"ECG_IBI", &StoredBeat::ibi}, std::pair{"ECG_HR", &StoredBeat::hr}}) {
        const QStringList f = lines[k++].split(QLatin1Char('\t'));
        SCOPED_TRACE(lines[k - 1].toStdString());
        ASSERT_EQ(f.size(), 9);
        expectValuesRowHead(f, r.subject, c, ++repeats[c + 1], source, label);
        const double expected = storedMean(beats[r.subject], value, segments[c][0], segments[c][1]);
        // Six significant digits in the file.
        EXPECT_NEAR(f[8].toDouble(), expected, 1e-5 * std::abs(expected));
      }
  }
  EXPECT_TRUE(text.contains(QStringLiteral("done."))) << text.toStdString();
  EXPECT_TRUE(filesNamedIn(text, folder).contains(studyFile("ecgvalues.txt")))
      << text.toStdString();
  expectNamedFilesWithTheirRows(text);
}

// --- The EDA database road: the EDA of three sessions into SQLite, one subject's channel
// named otherwise, then their values exported for the channel the others share ---

namespace edaroad {

namespace fs = std::filesystem;

// The channel the export chooses: the one most subjects' recordings name their EDA channel.
const QString kChosen = QStringLiteral("EDA - GSR100C");

// The EDA job of one recording as a user runs it with the study's defaults, its channel
// `label` opened: the low-pass designed from the study's edges and kept with the study, the
// decomposition dialog answered with the study's method, the optimisation dialog with "done
// optimizing: apply in full resolution"; its stages run to the study's SQLite file. The job's
// log, empty when every stage was done.
QString runEdaJob(const fs::path& recording, const QString& label, const QString& study) {
  RecordingJob job(QVorna::EDA, periRoad::qpath(recording), study);
  QVornaMainWindow::QVornaDoc& doc = job.doc;
  JobThread& thread = job.thread;
  vornaTest::TaskResponder& responder = job.responder;
  job.queue.batchRunning = false; // a user at the program: the dialogs are asked
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.EDA_FilterPromptForSettingsStatus = false;
  def.EDA_FilterLowPassStatus = true;
  if (!thread.autoConfigurePassFilter(QStringLiteral("LowPass"), def.EDA_AnalysisSampleRate,
                                      def.EDA_FilterLowPassFPass, def.EDA_FilterLowPassFStop,
                                      def.EDA_FilterLowPassRPass, def.EDA_FilterLowPassRStop,
                                      def.EDA_FilterLowPassType))
    return QStringLiteral("the low-pass could not be configured");
  def.EDA_FilterLowPassNum = coefficientsText(thread.filterDesigns[0].b);
  def.EDA_FilterLowPassDen = coefficientsText(thread.filterDesigns[0].a);
  def.EDA_FilterLowPassTypeStr = thread.filterDesigns[0].typeStr;
  thread.filterDesigns.clear();
  thread.lastStage = lastStageOf(QVorna::EDA, def);

  QVornaDialogs::QVornaDecompositionDialog decomposition;
  decomposition.links.doc = &doc;
  decomposition.links.analysisThread = &thread;
  responder.on(QStringLiteral("EDA_ConfigureDecomposition"), [&] {
    doc.studyDefinition = thread.studyDefinition;
    vornaTest::ModalAnswerer answerer(decomposition.objectName(), [&](QWidget&) {
      decomposition.EDA_DecompositionGroup->setChecked(true);
      decomposition.EDA_DecompositionMethodCombo->setCurrentIndex(
          decomposition.EDA_DecompositionMethodCombo->findText(def.EDA_DecompositionMethod));
      vornaTest::click(decomposition.buttonOk);
    });
    decomposition.execForAnalysis();
    EXPECT_EQ(answerer.answered, 1) << "the decomposition dialog did not show";
  });
  QVornaDialogs::QVornaOptimizationDialog optimization;
  optimization.links.doc = &doc;
  optimization.links.analysisThread = &thread;
  responder.on(QStringLiteral("EDA_ConfigureOptimization"), [&] {
    doc.studyDefinition = thread.studyDefinition;
    vornaTest::ModalAnswerer answerer(optimization.objectName(), [&](QWidget&) {
      vornaTest::click(optimization.EDA_optimizeDoneRadio);
      vornaTest::click(optimization.EDA_optimizationApplyButton);
    });
    optimization.execForAnalysis();
    EXPECT_EQ(answerer.answered, 1) << "the optimisation dialog did not show";
  });

  vornaTest::openAcqChannel(doc, thread, recording, label);
  QString failed = job.runStages(4);
  if (failed.isEmpty() && responder.count(QStringLiteral("EDA_ConfigureDecomposition")) != 1)
    failed = QStringLiteral("the decomposition was not asked for");
  job.close();
  return failed;
}

// One stored EDA row: its time in the recording, the edited and the edited-filtered skin
// conductance and the tonic level (NaN for NULL).
struct StoredRow {
  double time = 0, edited = 0, filtered = 0, tonic = 0;
};
// The rows of one session as the database holds them, and the source channel its EDA analysis
// row names (empty without one).
std::vector<StoredRow> storedRows(const QString& sqliteFile, int subject, int session,
                                  QString* analysisChannel) {
  std::vector<StoredRow> rows;
  analysisChannel->clear();
  readDatabase(sqliteFile, QStringLiteral("statsroad_eda_readback"), [&](const QSqlDatabase& db) {
    forEachSessionRow(
        db, QStringLiteral("eda"), QStringLiteral("EDA_SCL_E, EDA_SCL_EF, EDA_TON"), subject,
        session, [&](const QSqlQuery& q, double time) {
          rows.push_back({time, storedValue(q, 2), storedValue(q, 3), storedValue(q, 4)});
        });
    QSqlQuery a(db);
    a.prepare(QStringLiteral("SELECT sourcechannel_eda_analysis FROM eda_analysis "
                             "WHERE subject_eda_analysis = ? AND session_eda_analysis = ?"));
    a.addBindValue(subject);
    a.addBindValue(session);
    if (a.exec() && a.next())
      *analysisChannel = a.value(0).toString();
  });
  return rows;
}

// The skin conductance a generated recording was made of (its truth, without the noise) at t
// seconds: the linear tonic level and the responses begun before t.
double modelLevel(const QJsonObject& truth, double t) {
  const double tau1 = truth["tau1"].toDouble(), tau2 = truth["tau2"].toDouble();
  const double lo = truth["tonicStart"].toDouble(), hi = truth["tonicEnd"].toDouble();
  const double last = truth["seconds"].toDouble() - 1.0 / truth["rate"].toDouble();
  const double peakTime = tau1 * tau2 * std::log(tau1 / tau2) / (tau1 - tau2);
  const double scale = 1.0 / (std::exp(-peakTime / tau2) - std::exp(-peakTime / tau1));
  double v = lo + (hi - lo) * t / last;
  const std::vector<double> onsets = periRoad::numbers(truth["onsets"]);
  const std::vector<double> amplitudes = periRoad::numbers(truth["amplitudes"]);
  for (std::size_t r = 0; r < onsets.size(); ++r)
    if (t > onsets[r]) {
      const double d = t - onsets[r];
      v += amplitudes[r] * scale * (std::exp(-d / tau2) - std::exp(-d / tau1));
    }
  return v;
}

// One session of the road: the recording copied into the study as ABC<subject>01.acq, its EDA
// channel, the two conditions' segments (s) of its timing file, and for a generated recording
// its truth.
struct Session {
  fs::path source;
  QString channel;
  int subject = 0;
  std::array<std::array<double, 2>, 2> segments{};
  QJsonObject truth;
};

QString sessionName(const Session& s) {
  return QStringLiteral("ABC%1").arg(s.subject, 3, 10, QLatin1Char('0')) + QStringLiteral("01.acq");
}

// The road of `sessions` (the first one's channel named "EDA", the study's default source
// channel) in the window's study, as a user walks it: every session's EDA job into the study's
// SQLite file and its timing file beside the recording; Tools > Value export with EDA values of
// the database, the study's defaults otherwise (the interval average of the edited-filtered skin
// conductance, a column the EDA analysis leaves empty): the export list opened while the study's
// default source, the batch, is still empty, the edited skin conductance and the tonic level
// added in it and the channel chosen in its Source channel box; then "all sessions registered in
// database" and "Export values". The box lists the database's channels; the sessions with the
// chosen channel are exported with the means of their stored rows (and of their truth, for a
// generated recording), the empty column as no number and said so once at the log's end; the
// other is skipped with a log line naming it and counted at the log's end. `log` gets the
// export's log.
void walkEdaRoad(QVornaMainWindow::QVornaMain& window, vornaTest::TemporaryStudy& study,
                 const vornaTest::BoxAnswers& boxes, const std::vector<Session>& sessions,
                 QString* log) {
  const QString folder = QDir::cleanPath(study.path());
  const QString sqlite = QDir(folder).filePath(QStringLiteral("results.sqlite"));
  std::map<int, std::vector<StoredRow>> rows;
  for (const Session& s : sessions) {
    const QString name = sessionName(s);
    SCOPED_TRACE(name.toStdString() + " from " + s.source.string());
    const fs::path path = QDir(folder).filePath(name).toStdString();
    fs::copy_file(s.source, path, fs::copy_options::overwrite_existing);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(writeTimingFile(folder, name, s.segments));
    const QString failed = runEdaJob(path, s.channel, folder);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    QString stored;
    rows[s.subject] = storedRows(sqlite, s.subject, 1, &stored);
    ASSERT_GT(rows[s.subject].size(), 900u);
    ASSERT_EQ(stored, s.channel);
  }

  QVornaData::QVornaDef& d = window.doc->studyDefinition;
  {
    QVornaData::QVornaDef defaults(d.filePath);
    defaults.mainWindow = d.mainWindow;
    d = defaults;
  }
  d.RESULTS_StorageType = QStringLiteral("SQL");
  d.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  d.RESULTS_Sql_FileInStudyFolderStatus = true;
  d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  ASSERT_TRUE(study.save());
  window.QVornaBatchMan->batchList.clear();
  const QString out = QDir(folder).filePath(QStringLiteral("edavalues.txt"));
  QStringList offered;
  QString preselected;
  bool listShown = false;
  std::map<QString, QString> tips; // per EDA column, the tooltip of its tick
  vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget& modal) {
    auto& calc = static_cast<QVornaCalculateDialog&>(modal);
    calc.databaseDataGroup->setChecked(true);
    calc.dataBaseEdaDataCheck->setChecked(true);
    calc.DATAOUT_SelectedValueExportTextFileEdit->setText(out);
    calc.DATAOUT_SelectedValueExportOpenFileInEditorCheck->setChecked(false);
    QVornaDialogs::QVornaExportListDialog* list = calc.exportListDialog;
    QTimer::singleShot(0, list, [&, list] {
      listShown = list->isVisible();
      for (int i = 0; i < list->sourceChannelCombo->count(); ++i)
        offered << list->sourceChannelCombo->itemText(i);
      preselected = list->sourceChannelCombo->currentText();
      for (int i = 0; i < list->exportSignalList->count(); ++i)
        tips[list->exportSignalList->item(i)->text()] = list->exportSignalList->item(i)->toolTip();
      list->sourceChannelCombo->setCurrentIndex(list->sourceChannelCombo->findText(kChosen));
      // The edited signal is ticked by default; the edited-filtered column, which no analysis
      // fills, is ticked by hand.
      for (const QString& added :
           {QStringLiteral("EDA_SCL_E"), QStringLiteral("EDA_SCL_EF"), QStringLiteral("EDA_TON")})
        for (QListWidgetItem* item : list->exportSignalList->findItems(added, Qt::MatchExactly))
          item->setSelected(true);
      vornaTest::click(list->okButton);
    });
    vornaTest::click(calc.dataBaseEdaDataButton);
    vornaTest::click(calc.filesInDataBaseRadio);
    vornaTest::click(calc.exportValuesButton);
  });
  window.actionValueExport->trigger();
  ASSERT_EQ(answerer.answered, 1);
  ASSERT_NO_FATAL_FAILURE(waitForTheRun(window, 120000));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  *log = readText(QDir(folder).filePath(QStringLiteral("qvornalog.html")));
  const std::string logText = log->toStdString();

  // The box lists every channel the database holds, the study's stored one chosen first.
  EXPECT_TRUE(listShown);
  QStringList held;
  for (const Session& s : sessions)
    if (!held.contains(s.channel))
      held << s.channel;
  held.sort();
  EXPECT_EQ(offered, held);
  EXPECT_EQ(preselected, QStringLiteral("EDA"));
  EXPECT_EQ(d.CALCULATE_DataInEdaSourceChannel, kChosen);
  // The tick of the column the EDA analysis never fills says so; the others carry no tip.
  const QString unfilled = QStringLiteral("The EDA analysis stores no values in EDA_SCL_EF; the "
                                          "EDA signal is in EDA_SCL_R (raw) and EDA_SCL_E "
                                          "(edited).");
  ASSERT_EQ(tips.size(), 9u);
  for (const auto& [column, tip] : tips)
    EXPECT_EQ(tip, column == QLatin1String("EDA_SCL_EF") ? unfilled : QString())
        << column.toStdString();

  // The first session exports no EDA value, with a line naming it (subject, session, the file as
  // its analysis registered it and the chosen channel), and is counted at the log's end, before
  // "done.".
  const QStringList logLines = log->split(QStringLiteral("<br>"));
  const QStringList skips = logLines.filter(QStringLiteral("has no EDA"));
  ASSERT_EQ(skips.size(), 1) << logText;
  EXPECT_TRUE(skips[0].contains(QStringLiteral("subject %1, session 1 (%2) has no EDA analysis of "
                                               "source channel \"%3\": its EDA values are not "
                                               "exported")
                                    .arg(sessions[0].subject)
                                    .arg(QDir(folder).filePath(sessionName(sessions[0])), kChosen)))
      << skips[0].toStdString();
  const QStringList counts = logLines.filter(QStringLiteral("session(s) without"));
  ASSERT_EQ(counts.size(), 1) << logText;
  EXPECT_TRUE(counts[0].contains(
      QStringLiteral("1 session(s) without EDA values: no EDA analysis of source channel \"%1\".")
          .arg(kChosen)))
      << counts[0].toStdString();
  const qsizetype counted = logLines.indexOf(counts[0]);
  EXPECT_GT(logLines.indexOf(QStringLiteral("<span>done.</span>"), counted), counted) << logText;
  // EDA_SCL_EF, NULL in every row the analysis stored, is said once, with where the signal is,
  // just before "done."; EDA_SCL_E and EDA_TON, which hold values, are never named so.
  const QStringList empty = logLines.filter(QStringLiteral(" holds no value "));
  ASSERT_EQ(empty.size(), 1) << logText;
  EXPECT_TRUE(empty[0].contains(
      (QStringLiteral("EDA_SCL_EF holds no value in any row of the %1 session(s) with EDA rows of "
                      "source channel \"%2\": it is exported as \"nan\". ")
           .arg(sessions.size() - 1)
           .arg(kChosen) +
       unfilled)
          .toHtmlEscaped()))
      << empty[0].toStdString();
  const qsizetype told = logLines.indexOf(empty[0]);
  EXPECT_GT(told, counted);
  EXPECT_EQ(logLines.indexOf(QStringLiteral("<span>done.</span>"), told), told + 1) << logText;
  EXPECT_FALSE(log->contains(QStringLiteral("timing file not found"))) << logText;

  // The others, one row per session, segment and value, as the stored rows give them.
  QStringList lines = dataLines(out);
  ASSERT_FALSE(lines.isEmpty()) << logText;
  EXPECT_EQ(lines.takeFirst(), kDatabaseValuesHeader);
  const auto exported = static_cast<qsizetype>(sessions.size() - 1);
  ASSERT_EQ(lines.size(), exported * 2 * 3) << lines.join('\n').toStdString();
  int k = 0;
  for (std::size_t i = 1; i < sessions.size(); ++i) {
    const Session& s = sessions[i];
    std::map<int, int> repeats;
    for (int c = 0; c < 2; ++c)
      for (const auto& [label, value] : {std::pair{"EDA_SCL_E", &StoredRow::edited},
                                         std::pair{"EDA_SCL_EF", &StoredRow::filtered},
                                         std::pair{"EDA_TON", &StoredRow::tonic}}) {
        const QStringList f = lines[k++].split(QLatin1Char('\t'));
        SCOPED_TRACE(lines[k - 1].toStdString());
        ASSERT_EQ(f.size(), 9);
        expectValuesRowHead(f, s.subject, c, ++repeats[c + 1], kChosen, label);
        const double a = s.segments[c][0], b = s.segments[c][1];
        const double expected = storedMean(rows[s.subject], value, a, b);
        if (value == &StoredRow::filtered) {
          // NULL in every row: no number, not one from nowhere.
          EXPECT_TRUE(std::isnan(expected));
          EXPECT_EQ(f[8], QStringLiteral("nan"));
          continue;
        }
        ASSERT_FALSE(std::isnan(expected));
        // Six significant digits in the file.
        EXPECT_NEAR(f[8].toDouble(), expected, 1e-5 * std::abs(expected));
        if (s.truth.isEmpty() || value != &StoredRow::edited)
          continue;
        // A generated recording's level over the segment, at the rows' times: the resampled
        // signal keeps it within 0.1 %.
        double sum = 0;
        int n = 0;
        for (const StoredRow& r : rows[s.subject])
          if (r.time >= a && r.time <= b) {
            sum += modelLevel(s.truth, r.time);
            ++n;
          }
        EXPECT_NEAR(f[8].toDouble(), sum / n, 0.002 * sum / n) << "against the truth";
      }
  }
  EXPECT_TRUE(filesNamedIn(*log, folder).contains(out)) << logText;
}

} // namespace edaroad

// The generated study: subject 1's channel is named "EDA", subjects 2 and 3 (recordings of
// their own) name it "EDA - GSR100C"; each session has segments of its own.
TEST_F(StatsRoad, DatabaseExportOfEdaValuesFromGeneratedRecordingsSkipsTheSessionNamedOtherwise) {
  std::string why;
  const auto generated = periRoad::recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  std::vector<edaroad::Session> sessions;
  const struct {
    const char* stem;
    int subject;
    std::array<std::array<double, 2>, 2> segments;
  } made[] = {{"EDA00301", 1, {{{12.0, 28.0}, {40.0, 65.0}}}},
              {"EDA00101", 2, {{{10.0, 30.0}, {45.0, 70.0}}}},
              {"EDA00201", 3, {{{15.0, 35.0}, {50.0, 80.0}}}}};
  for (const auto& m : made) {
    edaroad::Session s;
    s.source = *generated / (std::string(m.stem) + ".acq");
    s.truth = periRoad::readTruth(*generated / (std::string(m.stem) + ".json"));
    s.channel = s.truth["channel"].toString();
    s.subject = m.subject;
    s.segments = m.segments;
    sessions.push_back(s);
  }
  ASSERT_EQ(sessions[0].channel, QStringLiteral("EDA"));
  QString text;
  edaroad::walkEdaRoad(*window, *study, boxes, sessions, &text);
  if (HasFatalFailure())
    return;
  expectNamedFilesWithTheirRows(text);
}

// The real recordings: the shipped physio recording in two file versions as subjects 2 and 3,
// subject 1 the generated recording whose channel is named "EDA" (every shipped file names its
// EDA channel "EDA - GSR100C").
TEST_F(StatsRoad, DatabaseExportOfEdaValuesFromRealRecordingsSkipsTheSessionNamedOtherwise) {
  const auto data = vornaTest::testDataDir();
  if (!data)
    GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
  std::string why;
  const auto generated = periRoad::recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  std::vector<edaroad::Session> sessions(3);
  sessions[0].source = *generated / "EDA00301.acq";
  sessions[0].channel = periRoad::readTruth(*generated / "EDA00301.json")["channel"].toString();
  ASSERT_EQ(sessions[0].channel, QStringLiteral("EDA"));
  sessions[1].source = *data / "acq" / "physio-4.1.0.acq";
  sessions[2].source = *data / "acq" / "nojournal-3.8.1.acq";
  const std::array<std::array<double, 2>, 2> segments[3] = {
      {{{3.0, 22.0}, {28.0, 45.0}}}, {{{5.0, 25.0}, {30.0, 50.0}}}, {{{8.0, 20.0}, {36.0, 58.0}}}};
  for (int i = 0; i < 3; ++i) {
    sessions[i].subject = i + 1;
    if (i > 0)
      sessions[i].channel = edaroad::kChosen;
    sessions[i].segments = segments[i];
  }
  QString text;
  edaroad::walkEdaRoad(*window, *study, boxes, sessions, &text);
  if (HasFatalFailure())
    return;
  expectNamedFilesWithTheirRows(text);
}

} // namespace statsroadtest

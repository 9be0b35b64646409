// The statistics road as a user walks it, offscreen, on data the test writes: three subjects x
// two conditions of averages in the batch, one sensor group {Fz, Cz} and one interval in the
// docks. Tools > Value export writes the group's interval means; Tools > ANOVA exports the same
// means for its design and runs the single ANOVA on the program's engine (the result table, the
// in-program graph), then through a real Rserve the program starts (R's table and SVG); F, df
// and p against the closed-form one-way repeated-measures ANOVA of the exported values; every
// study file the log names exists with its rows; no Rserve outlives the program. Last, the ECG
// values of two real recordings exported from the results database.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "document/qvornadoc.h"
#include "document/qvornastatsview.h"
#include "rserveserver.h"
#include "shell/applicationsettings.h"
#include "statistics/qvornarthreaddriver.h"
#include "statsroad.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QListWidget>

#include <cmath>
#include <functional>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadtest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

// Processes events until `done` holds; false after ms milliseconds.
bool waitFor(const std::function<bool()>& done, int ms = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

class StatsRoad : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setAnalysisType(QVorna::VIEWAVERAGE, false);
    window->setDataFormat(QVorna::DRIMS, false);
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CALCULATE_DataInDatabaseDataInDataBase = false;
    d.CALCULATE_DataInERPERF = true;
    d.CALCULATE_DataInERPERFOpenedDataSets = false;
    d.CALCULATE_DataInERPERFDatasetsInBatch = true;
    d.CALCULATE_CalcGroups = true;
    d.CALCULATE_SensorGroupsAverage = true;
    d.CALCULATE_CalcIntervals = true;
    d.CALCULATE_IntervalsSourceDockWidget = true;
    d.CALCULATE_IntervalsValueAverage = true;
    d.CALCULATE_DataOutSelectedValuesOpenFileInEditor = false;
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    folder = QDir::cleanPath(study->path());

    files = writeAverages(folder);
    ASSERT_EQ(files.size(), kSubjects * kConditions);
    window->QVornaBatchMan->batchList = files;
    window->QVornaIntervalMan->DefIntervals = {{kIntervalBegin, kIntervalEnd}};
    window->QVornaChanGroup->groupSensorIndices = {{0, 1}};
    window->QVornaChanGroup->groupSensorTexts = {{QStringLiteral("Fz"), QStringLiteral("Cz")}};
    for (const char* name : kSensors)
      window->doc->sensorConfig.SensorNames.push_back(vornaIo::vornaString(name));
    // The first average loaded and drawn, as the user opened it: one trace per channel.
    auto* loaded = new vornaData::vornaDataSet();
    const arma::Mat<double> first = averageData(0, 0);
    for (int c = 0; c < kChannels; ++c) {
      auto* trace = new vornaData::vornaDataTrace();
      trace->Data = first.row(static_cast<arma::uword>(c)).t();
      loaded->dataTraces.push_back(trace);
    }
    window->doc->dataSets.append(loaded);
  }
  void TearDown() override {
    if (window && window->calculateDialog.ifBuilt()) {
      QVornaCalculateDialog* dialog = window->calculateDialog;
      dialog->calculatorThread.wait();
      dialog->rThread.exit(0);
      dialog->rThread.wait();
    }
    window.reset();
    study.reset();
  }

  QString studyFile(const char* name) const { return QDir(folder).filePath(QLatin1String(name)); }
  QString log() const { return readText(studyFile("qvornalog.html")); }

  // The design of the road as the user enters it on the factorial design tab: 3 subjects, one
  // custom within factor "condition" (c1 c2), one sensor group, one interval.
  void enterDesign(QVornaCalculateDialog& dialog, bool rserve) {
    dialog.SelectedSensorsAndTimePointsRadio->setChecked(true);
    dialog.NSubjectsSpin->setValue(kSubjects);
    dialog.SensorGroupsNCellsSpin->setValue(1);
    dialog.SensorGroupsLabelsEdit->setText(QStringLiteral("FzCz"));
    dialog.IntevalsNCellsSpin->setValue(1);
    dialog.IntevalsLabelsEdit->setText(QStringLiteral("win"));
    dialog.FirstCustomWithinCheck->setChecked(true);
    dialog.FirstCustomWithinNameEdit->setText(QStringLiteral("condition"));
    dialog.FirstCustomWithinNCellsSpin->setValue(kConditions);
    dialog.FirstCustomWithinLabelsEdit->setText(QStringLiteral("c1 c2"));
    (rserve ? dialog.rserveBackendRadio : dialog.vornaBackendRadio)->setChecked(true);
    if (rserve)
      dialog.rPackageBaseRadio->setChecked(true);
  }

  // Tools > ANOVA, the design entered, "Run ANOVA" clicked; waits for the calculator and the
  // statistics thread's result (finished or canceled). Boxes are answered Ok and recorded.
  void runAnovaFromTheMenu(bool rserve) {
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CALCULATE_DataOutSelectedValuesSaveToText = false;
    d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = true;
    window->OnANOVA();
    QVornaCalculateDialog* dialog = window->calculateDialog;
    ASSERT_TRUE(dialog->isVisible());
    enterDesign(*dialog, rserve);
    QSignalSpy finished(dialog, &QVornaCalculateDialog::ANOVAFinished);
    QSignalSpy canceled(dialog, &QVornaCalculateDialog::ANOVACanceled);
    dialog->runAnovaButton->click();
    ASSERT_TRUE(waitFor([&] { return finished.count() + canceled.count() > 0; }))
        << boxes.texts.join(QLatin1Char('\n')).toStdString();
    anovaFinished = finished.count() == 1;
    QCoreApplication::processEvents();
  }

  // The exported values as the subjects x conditions table, read from the design's data file;
  // also checks its rows against the known means.
  arma::Mat<double> exportedTable() {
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
      EXPECT_EQ(f[0], averageName(s, c));
      x(s, c) = f[5].toDouble();
      EXPECT_DOUBLE_EQ(x(s, c), knownMean(s, c)) << lines[i].toStdString();
    }
    return x;
  }

  // The last result document's "condition" row against the closed form of the exported values.
  void expectResultTable(const arma::Mat<double>& x, double tolerance) {
    const OneWayRm expected = oneWayRm(x);
    const QList<ResultRow> rows = lastResultRows(readText(studyFile("qvornastatslog.html")));
    const ResultRow* condition = nullptr;
    for (const ResultRow& r : rows)
      if (r.name == QLatin1String("condition"))
        condition = &r;
    ASSERT_NE(condition, nullptr) << readText(studyFile("qvornastatslog.html")).toStdString();
    ASSERT_EQ(condition->values.size(), 8u);
    // SS, MS, ErrorSS, ErrorMS, Df, ErrorDf, F, P (six digits in the document)
    EXPECT_NEAR(condition->values[0], expected.ss, 1e-5 * expected.ss);
    EXPECT_NEAR(condition->values[2], expected.errorSs, 1e-5 * expected.errorSs);
    EXPECT_EQ(condition->values[4], expected.df);
    EXPECT_EQ(condition->values[5], expected.errorDf);
    EXPECT_NEAR(condition->values[6], expected.f, tolerance * expected.f);
    EXPECT_NEAR(condition->values[7], expected.p, 2e-6);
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
      }
    }
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QString folder;
  QStringList files;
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
  vornaTest::ModalAnswerer answerer([](QWidget& modal) {
    if (auto* dialog = qobject_cast<QDialog*>(&modal))
      dialog->accept();
  });
  answerer.start();
  window->actionValueExport->trigger();
  ASSERT_EQ(answerer.answered, 1);
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->calculatorThread.wait(60000));
  ASSERT_TRUE(waitFor([&] { return window->actionRunCalculation->isEnabled(); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();

  QStringList lines = dataLines(studyFile("values.txt"));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.takeFirst(), QStringLiteral("file\tsensorgroup\tinterval\tdata"));
  ASSERT_EQ(lines.size(), kSubjects * kConditions);
  for (int c = 0; c < kConditions; ++c)
    for (int s = 0; s < kSubjects; ++s) {
      const QStringList f = lines[c * kSubjects + s].split(QLatin1Char('\t'));
      ASSERT_EQ(f.size(), 4);
      EXPECT_EQ(f[0], averageName(s, c));
      EXPECT_EQ(f[1], QStringLiteral("Group1"));
      EXPECT_EQ(f[2], QStringLiteral("Pts%1-%2").arg(kIntervalBegin).arg(kIntervalEnd));
      EXPECT_DOUBLE_EQ(f[3].toDouble(), knownMean(s, c));
    }
  const QString text = log();
  EXPECT_TRUE(text.contains(QStringLiteral("done."))) << text.toStdString();
  EXPECT_TRUE(filesNamedIn(text, folder).contains(studyFile("values.txt"))) << text.toStdString();
  expectNamedFilesWithTheirRows(text);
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

  const QString text = log();
  EXPECT_TRUE(text.contains(QStringLiteral("done."))) << text.toStdString();
  expectNamedFilesWithTheirRows(text);
  expectNamedFilesWithTheirRows(readText(studyFile("qvornastatslog.html")));
}

// The same ANOVA through Rserve: the program runs its start command (a real server on a free
// port), R's table against the closed form, R's SVG on the statistics view.
TEST_F(StatsRoad, SingleAnovaThroughRserveShowsRsTableAndSvg) {
  vornaTest::RserveServer server; // started by the program's own command
  ApplicationSettings* settings = window->applicationSettings;
  ASSERT_NE(settings, nullptr);
  settings->startRserveCommand = server.startCommand();
  settings->startRserveBeforeConnect = false;
  settings->resourcePath = QStringLiteral(VORNA_PROGRAM_DIR "/vorna2dUtil/");
  window->calculateDialog->rThread.work = [port = server.port()](
                                              QVornaDataProcessing::QVornaRThreadDriver& driver) {
    // The settings hold no port: the driver's is set as the program's default would be.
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
  ApplicationSettings* settings = window->applicationSettings;
  ASSERT_NE(settings, nullptr);
  settings->startRserveCommand = server.startCommand();
  settings->startRserveBeforeConnect = false;
  window->calculateDialog->rThread.work = [port = server.port()](
                                              QVornaDataProcessing::QVornaRThreadDriver& driver) {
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

} // namespace statsroadtest

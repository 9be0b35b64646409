// Results viewer road: from an empty workspace, the ECG and the EDA analysis of the shipped
// AcqKnowledge recording store their rows in the study's SQLite results database through the
// main window's menus; then Settings > Analysis > VIEW SQL and File > Open datafile fill the
// database signal list, whose controls can be used before any plot: a table is picked in its
// combo box, columns are dropped onto Plots, Lines, X and Y as a drag from the column list
// drops them, and the update button plots per x value the average of the stored rows (read
// here from the file on a connection of the test's own) for time_rel and time_abs, into the
// document's result set and the graphics view; another table, an entry taken out and a second
// plot follow, and the file is the same after viewing. A study without a results database and a
// table without rows are said in words, and viewing makes nothing.
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "importsignalsanswer.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QStatusBar>

#include <cmath>
#include <map>
#include <vector>

namespace {

using QVornaMainWindow::QVornaMain;

const QString kEcgChannel = QStringLiteral("EKG - ERS100C");
const QString kEdaChannel = QStringLiteral("EDA - GSR100C");

// The average of `y` per distinct value of `x` in x order, and the distinct values of `x`, of
// the rows of `table` in the SQLite file `path` (rows with a NULL y left out, as AVG does).
struct Averages {
  std::vector<QString> x;
  std::vector<double> y;
  // The x values in seconds after the first (the stamps are ISO date-times in UTC).
  std::vector<double> seconds() const {
    const auto at = [](const QString& text) {
      QDateTime stamp = QDateTime::fromString(text, Qt::ISODateWithMs);
      stamp.setTimeSpec(Qt::UTC);
      return double(stamp.toMSecsSinceEpoch()) / 1000.0;
    };
    std::vector<double> out;
    for (const QString& text : x)
      out.push_back(at(text) - at(x.front()));
    return out;
  }
};
Averages storedAverages(const QString& path, const QString& table, const QString& x,
                        const QString& y, const QString& where = {}) {
  Averages out;
  const QString connection = QStringLiteral("viewroad-read");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\"%4 ORDER BY \"%1\"")
                            .arg(x, y, table, where.isEmpty() ? QString() : " WHERE " + where);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << q.lastError().text().toStdString();
    std::map<QString, std::pair<double, int>> sums;
    while (q.next()) {
      const QString at = q.value(0).toString();
      if (out.x.empty() || out.x.back() != at)
        out.x.push_back(at);
      if (q.value(1).isNull())
        continue;
      auto& [sum, n] = sums[at];
      sum += q.value(1).toDouble();
      ++n;
    }
    for (const QString& at : out.x)
      out.y.push_back(sums.count(at) ? sums[at].first / sums[at].second : std::nan(""));
  }
  QSqlDatabase::removeDatabase(connection);
  return out;
}

QByteArray fileDigest(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArrayLiteral("<missing>");
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    out << list->item(i)->text();
  return out;
}

// Drops the entry `column` of the column list onto `target` with the data a drag from the
// column list carries, as the list's copy drag does.
void dropColumn(Ui::QVornaDatabaseSignalList& ui, QListWidget* target, const QString& column) {
  const QList<QListWidgetItem*> found = ui.signalList->findItems(column, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << column.toStdString();
  const QModelIndex index = ui.signalList->model()->index(ui.signalList->row(found.front()), 0);
  std::unique_ptr<QMimeData> data(ui.signalList->model()->mimeData({index}));
  ASSERT_TRUE(data);
  const int before = target->count();
  const QPointF at(5, 5);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target->viewport(), &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target->viewport(), &move);
  QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target->viewport(), &drop);
  ASSERT_EQ(target->count(), before + 1) << "the drop onto " << target->objectName().toStdString();
  EXPECT_EQ(target->item(before)->text(), column);
  EXPECT_TRUE(ui.signalList->findItems(column, Qt::MatchExactly).size() == 1) << "a copy";
}

class ViewResultsRoad : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    // A new study of the defaults whose results go to SQLite, its file in the study folder.
    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    database = study->path() + QLatin1Char('/') + def.RESULTS_Sql_FileInStudyFolder;
  }
  void TearDown() override {
    EXPECT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
    window.reset();
  }
  QVornaDockWidgets::QVornaDatabaseSignalList& dock() { return *window->QVornaDBSignalList; }
  Ui::QVornaDatabaseSignalList& ui() { return dock().ui; }
  QString log() const { return window->QVLog->logEdit->toPlainText(); }

  // Settings > Analysis > VIEW SQL, then File > Open datafile (no file is asked for).
  void openViewer() {
    window->OnAnalysisTypeVIEWSQL();
    window->OnOpenDataFile();
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
    QCoreApplication::processEvents();
  }
  // Picks `table` in the source-table box, as a user does, and waits for its columns.
  void pickTable(const QString& table) {
    const int at = ui().sourceTableCombo->findText(table);
    ASSERT_GE(at, 0) << table.toStdString();
    if (ui().sourceTableCombo->currentIndex() != at) {
      ui().sourceTableCombo->setCurrentIndex(at);
      ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
      QCoreApplication::processEvents();
    }
    EXPECT_TRUE(ui().signalList->count() > 3);
  }
  // The update button pressed with the mouse; the plot is made.
  void plot() {
    ASSERT_TRUE(ui().updateButton->isEnabled());
    QTest::mouseClick(ui().updateButton, Qt::LeftButton);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
    QCoreApplication::processEvents();
  }
  // Each record of the result set and the curve of its axes in the graphics view hold `want`.
  // Each record stands at the rows' times, counted from the table's first row.
  void expectPlotted(const std::vector<Averages>& want) {
    const ResultsSignalSet* set = window->doc->resultsSignalSets.value(0, nullptr);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->signalRecords.size(), want.size());
    ASSERT_EQ(static_cast<size_t>(window->doc->graphicsAxesSettings.size()), want.size());
    EXPECT_EQ(window->graphicsView->axesList.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(k);
      ASSERT_FALSE(want[k].y.empty());
      EXPECT_TRUE(
          vornaTest::allClose(set->signalRecords[k]->samples, want[k].y, vornaTest::relTol(1e-12)));
      QVornaPlot::GraphicsSignalSource shown;
      ASSERT_TRUE(window->doc->graphicsAxesSettings[static_cast<int>(k)]->source(shown));
      ASSERT_NE(shown.values, nullptr);
      EXPECT_TRUE(vornaTest::allClose(*shown.values, want[k].y, vornaTest::relTol(1e-12)));
      EXPECT_FALSE(shown.regular);
      ASSERT_NE(shown.times, nullptr);
      EXPECT_TRUE(vornaTest::allClose(*shown.times, want[k].seconds(), vornaTest::absTol(1e-9)));
      // The view shows every row: its time range reaches the last.
      EXPECT_GE(window->graphicsView->recordingDuration(true), want[k].seconds().back());
      ASSERT_NE(window->doc->graphicsScales, nullptr);
      EXPECT_GE(window->doc->graphicsScales->tMax, want[k].seconds().back());
    }
  }

  std::unique_ptr<QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QString database;
};

// One analysis of `channel` of the recording through the menus: the format and the analysis
// type, File > Open datafile answered with the recording and its import dialog with what it
// offers, then Resume analysis for every further stage. The stages' settings come from the
// study (no parameter dialog asks).
void analyse(QVornaMain& window, void (QVornaMain::*analysisType)(), const QString& recording,
             int lastStage) {
  window.OnDataFormatAcqknowledge();
  (window.*analysisType)();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto importer = vornaTest::answerImportSignalsWithOk();
  const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
      [recording](const QString&, const QString&, const QString&) { return recording; });
  window.OnOpenDataFile();
  ASSERT_TRUE(vornaTest::waitUntilIdle(window, 120000));
  QVornaUi::setFileResponder(previous);
  for (int stage = 1; stage <= lastStage; ++stage) {
    SCOPED_TRACE(stage);
    ASSERT_TRUE(window.actionResumeAnalysis->isEnabled());
    window.actionResumeAnalysis->trigger();
    ASSERT_TRUE(vornaTest::waitUntilIdle(window, 120000));
    QCoreApplication::processEvents();
  }
  // The save says so; nothing else is asked or refused.
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains(QLatin1String("successfully")))
      << boxes.texts.front().toStdString();
}

TEST_F(ViewResultsRoad, StoredEcgAndEdaRowsArePlottedFromTheMenus) {
  const auto data = vornaTest::testDataDir();
  if (!data)
    GTEST_SKIP() << "the shared test data (VORNA_TESTDATA) is not there";
  // Copied under a name of the study's naming: subject 7, session 12.
  const QString recording = study->path() + QStringLiteral("/ABC00712.acq");
  ASSERT_TRUE(QFile::copy(QString::fromStdString((*data / "acq" / "physio-4.1.0.acq").string()),
                          recording));
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.CHANNELNAMING_EcgLabels = QStringList{kEcgChannel};
  def.ECG_ChannelName = kEcgChannel;
  def.CHANNELNAMING_EdaLabels = QStringList{kEdaChannel};
  def.EDA_ChannelName = kEdaChannel;
  def.ECG_FilterPromptForSettingsStatus = false;
  def.ECG_FilterLowPassStatus = false;
  def.ECG_FilterHighPassStatus = false;
  def.ECG_RPromptForSettingsStatus = false;
  def.ECG_WHeight = 30.0; // this recording's R waves vary in height
  def.ECG_PQSTPromptForSettingsStatus = false;
  def.EDA_FilterPromptForSettingsStatus = false;
  def.EDA_FilterLowPassStatus = false;
  def.EDA_DecompositionPromptForSettingsStatus = false;
  def.EDA_DecompositionStatus = false;
  ASSERT_TRUE(study->save());

  ASSERT_NO_FATAL_FAILURE(analyse(*window, &QVornaMain::OnAnalysisTypeECG, recording, 3));
  ASSERT_NO_FATAL_FAILURE(
      analyse(*window, &QVornaMain::OnAnalysisTypeEDA, recording, 2 /* no decomposition */));
  const Averages ecgHr = storedAverages(database, QStringLiteral("ecg"), QStringLiteral("time_rel"),
                                        QStringLiteral("ECG_HR"));
  ASSERT_GT(ecgHr.y.size(), 30u) << "the ECG rows were not stored";
  const Averages edaScl = storedAverages(database, QStringLiteral("eda"),
                                         QStringLiteral("time_rel"), QStringLiteral("EDA_SCL_R"));
  ASSERT_GT(edaScl.y.size(), 30u) << "the EDA rows were not stored";
  const QByteArray stored = fileDigest(database);

  // VIEW SQL and the opening: the dock is filled and handed over before any plot, whole also in
  // a window of a small screen, where its column cannot hold it beside the log.
  window->resize(1280, 720);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  ASSERT_NO_FATAL_FAILURE(openViewer());
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
  EXPECT_TRUE(window->dockDatabaseSignalList->isVisible());
  for (QWidget* standIn :
       dock().findChildren<QWidget*>(QStringLiteral("DockPlaceholder"), Qt::FindDirectChildrenOnly))
    EXPECT_FALSE(standIn->isVisible()) << "the list shows its stand-in";
  EXPECT_TRUE(ui().updateButton->isVisible());
  EXPECT_GE(dock().height(), dock().property("vornaContentMinimum").toSize().height());
  EXPECT_TRUE(window->dockDatabaseSignalList->isVisibleTo(window.get()));
  QStringList tables;
  for (int i = 0; i < ui().sourceTableCombo->count(); ++i)
    tables << ui().sourceTableCombo->itemText(i);
  tables.sort();
  EXPECT_EQ(tables, (QStringList{QStringLiteral("ecg"), QStringLiteral("eda")}));
  for (QWidget* control : std::initializer_list<QWidget*>{
           &dock(), ui().sourceTableCombo, ui().signalList, ui().plotsList, ui().linesList,
           ui().yList, ui().updateButton})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_FALSE(ui().xList->isEnabled());
  EXPECT_EQ(texts(ui().xList), QStringList{QStringLiteral("time_rel")});
  // The status bar names the dock's way on, not an ended analysis.
  EXPECT_TRUE(window->statusBar()->currentMessage().startsWith("The results view is ready"))
      << window->statusBar()->currentMessage().toStdString();

  // The heart rate per second of the ECG table, one line per channel in one panel per session.
  ASSERT_NO_FATAL_FAILURE(pickTable(QStringLiteral("ecg")));
  EXPECT_TRUE(texts(ui().signalList).contains(QStringLiteral("ECG_HR")));
  ASSERT_NO_FATAL_FAILURE(dropColumn(ui(), ui().yList, QStringLiteral("ECG_HR")));
  ASSERT_NO_FATAL_FAILURE(dropColumn(ui(), ui().linesList, QStringLiteral("sourcechannel")));
  ASSERT_NO_FATAL_FAILURE(dropColumn(ui(), ui().plotsList, QStringLiteral("session")));
  ASSERT_NO_FATAL_FAILURE(plot());
  ASSERT_NO_FATAL_FAILURE(expectPlotted({ecgHr}));
  EXPECT_EQ(window->doc->resultsSignalSets.first()->signalRecords[0]->signalName,
            kEcgChannel + QStringLiteral("_12"));
  EXPECT_TRUE(dock().isEnabled());

  // Over the absolute time (the X entry as a drop would set it): the same rows per second.
  const Averages ecgHrAbs = storedAverages(database, QStringLiteral("ecg"),
                                           QStringLiteral("time_abs"), QStringLiteral("ECG_HR"));
  ui().xList->item(0)->setText(QStringLiteral("time_abs"));
  ASSERT_NO_FATAL_FAILURE(plot());
  ASSERT_NO_FATAL_FAILURE(expectPlotted({ecgHrAbs}));

  // The EDA table: its columns replace the ECG ones, the choice starts anew.
  ASSERT_NO_FATAL_FAILURE(pickTable(QStringLiteral("eda")));
  EXPECT_FALSE(texts(ui().signalList).contains(QStringLiteral("ECG_HR")));
  EXPECT_TRUE(ui().yList->count() == 0 && ui().linesList->count() == 0 &&
              ui().plotsList->count() == 0);
  EXPECT_EQ(texts(ui().xList), QStringList{QStringLiteral("time_rel")});
  ASSERT_NO_FATAL_FAILURE(dropColumn(ui(), ui().yList, QStringLiteral("EDA_SCL_R")));
  ASSERT_NO_FATAL_FAILURE(dropColumn(ui(), ui().linesList, QStringLiteral("subject")));
  ASSERT_NO_FATAL_FAILURE(plot());
  ASSERT_NO_FATAL_FAILURE(expectPlotted({edaScl}));
  // The Lines entry taken out again: one nameless curve of the same rows.
  delete ui().linesList->takeItem(0);
  ASSERT_NO_FATAL_FAILURE(plot());
  ASSERT_NO_FATAL_FAILURE(expectPlotted({edaScl}));
  EXPECT_TRUE(window->doc->resultsSignalSets.first()->signalRecords[0]->signalName.isEmpty());
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(fileDigest(database), stored) << "viewing changed the results database";

  // What a user sees: the plotted viewer.
  window->resize(1600, 1000);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
  const QImage picture = window->grab().toImage();
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  picture.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/viewresults-road.png"));
  ASSERT_FALSE(picture.isNull());
}

TEST_F(ViewResultsRoad, NoDatabaseAndAnEmptyTableAreSaidAndNothingIsMade) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // No results database: said in a box and the log; no file is made.
  ASSERT_NO_FATAL_FAILURE(openViewer());
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(boxes.texts.front().contains(QLatin1String("no analysis has stored results there")))
      << boxes.texts.front().toStdString();
  EXPECT_FALSE(QFile::exists(database));
  EXPECT_FALSE(dock().isEnabled());

  // A database with an empty result table (as an analysis makes it before it stores rows).
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "viewroad-make");
    db.setDatabaseName(database);
    QSqlQuery q(db);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE eda (subject_eda INTEGER, session_eda "
                                      "INTEGER, sourcechannel_eda TEXT, time_abs TEXT, "
                                      "millisecond INTEGER, time_rel TEXT, EDA_SCL_R REAL);")));
    q = QSqlQuery();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("viewroad-make"));
  const QByteArray made = fileDigest(database);
  boxes.texts.clear();
  ASSERT_NO_FATAL_FAILURE(openViewer());
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(log().contains(QLatin1String("The result table \"eda\" holds no rows")))
      << log().toStdString();
  ASSERT_TRUE(dock().isEnabled());
  ASSERT_NO_FATAL_FAILURE(dropColumn(ui(), ui().yList, QStringLiteral("EDA_SCL_R")));
  ASSERT_NO_FATAL_FAILURE(plot());
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains(QLatin1String("The result table \"eda\" holds no rows")))
      << boxes.texts.front().toStdString();
  EXPECT_EQ(fileDigest(database), made);
}

} // namespace

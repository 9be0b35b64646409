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
#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "importsignalsanswer.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "resultsdock.h"
#include "screenshotlook.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsaxes.h"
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
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QGraphicsTextItem>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStatusBar>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

using QVornaMainWindow::QVornaMain;

const QString kEcgChannel = QStringLiteral("EKG - ERS100C");
const QString kEdaChannel = QStringLiteral("EDA - GSR100C");

// The average of `y` per distinct value of `x` in x order, and the distinct values of `x`, of
// the rows of `table` in the SQLite file `path` (rows with a NULL y left out, as AVG does).
// Seconds from 2 January 1970 of an ISO date-time text as the analyses store it (UTC fields).
double stampSeconds(const QString& text) {
  QDateTime stamp = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  stamp.setTimeSpec(Qt::UTC);
  return double(QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC).secsTo(stamp));
}

struct Averages {
  std::vector<QString> x;
  std::vector<double> y;
  bool relative = true; // x is time_rel, which counts from the recording's start
  // The x values in seconds: time_rel as stored, time_abs after the first.
  std::vector<double> seconds() const {
    std::vector<double> out;
    for (const QString& text : x)
      out.push_back(stampSeconds(text) - (relative ? 0.0 : stampSeconds(x.front())));
    return out;
  }
};
Averages storedAverages(const QString& path, const QString& table, const QString& x,
                        const QString& y, const QString& where = {}) {
  Averages out;
  out.relative = x == QLatin1String("time_rel");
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

using vornaTest::dropColumn;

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
  // Each record stands at the rows' stored times (time_abs: counted from the table's first).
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

// A study of known rows in its SQLite results database, written as the analyses write them
// (whole seconds to time_rel and time_abs, the rest to millisecond) into the program's tables:
// ECG beats of subjects 5, 6 and 7 (sessions 1 and 2; subject 6 only 1), each last beat without
// a heart rate; EDA rows of subjects 5 and 6 four times a second; startle trials of subject 5 at
// 3, 8, 15 ... 50 s; marker segments of subjects 5, 6 and 7, subject 7's the longest (to 47 s).
const std::vector<double> kStartleTimes{3, 8, 15, 22, 29, 36, 43, 50};
const std::map<int, std::vector<double>> kMarkerTimes{
    {5, {8, 14, 20, 26, 33}}, {6, {5, 12, 19, 27, 35, 41}}, {7, {8, 13, 19, 25, 30, 36, 41, 47}}};

void writeStudyRows(const QString& path) {
  const QString connection = QStringLiteral("viewroad-rows");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    const QVornaDataProcessing::ResultsStatement names(db);
    QSqlQuery q(db);
    const auto run = [&q](const QString& sql, const QVariantList& values) {
      ASSERT_TRUE(QVornaDataProcessing::execBound(q, sql, values))
          << sql.toStdString() << ": " << q.lastError().text().toStdString();
    };
    for (const char* t : {"subjects", "sessions", "ecg", "eda", "startle", "marker"})
      ASSERT_NO_FATAL_FAILURE(
          run(QVornaDataProcessing::createTableStatement(QString::fromLatin1(t), names), {}));
    for (const int subject : {5, 6, 7}) {
      run(names.insert(QStringLiteral("subjects"), {QStringLiteral("subject")}), {subject});
      for (const int session : {1, 2})
        run(names.insert(QStringLiteral("sessions"),
                         {QStringLiteral("subject_session"), QStringLiteral("sessionnum"),
                          QStringLiteral("filename")}),
            {subject, session, QStringLiteral("S%1%2.acq").arg(subject).arg(session)});
    }
    const QDateTime start(QDate(2020, 5, 4), QTime(10, 0), Qt::UTC);
    const QDateTime relative(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
    const auto row = [&](const QString& table, double t, int subject, int session,
                         const QString& channel, const std::map<QString, QVariant>& values) {
      const double whole = std::floor(t);
      QStringList columns{QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                          QStringLiteral("millisecond")};
      QVariantList bound{start.addSecs(qint64(whole)), relative.addSecs(qint64(whole)),
                         (t - whole) * 1000.0};
      columns << QVornaDataProcessing::ResultsStatement::keyColumns(table);
      bound << subject << session << channel;
      for (const auto& [column, value] : values) {
        columns << column;
        bound << value;
      }
      run(names.insert(table, columns), bound);
    };
    const QVariant none(QMetaType(QMetaType::Double));
    for (const auto& [subject, sessions] :
         std::map<int, std::vector<int>>{{5, {1, 2}}, {6, {1}}, {7, {1, 2}}})
      for (const int session : sessions) {
        const int beats = 15 + subject;
        for (int k = 0; k < beats; ++k) {
          const double t = 2.0 + 0.8 * k + 0.01 * subject + 0.1 * (session - 1);
          row(QStringLiteral("ecg"), t, subject, session, QStringLiteral("ECG"),
              {{QStringLiteral("ECG_HR"),
                k + 1 < beats ? QVariant(60.0 + subject + 2.0 * session + k % 4) : none},
               {QStringLiteral("ECG_IBI"), 700.0 + 10.0 * subject + 5.0 * k}});
        }
      }
    for (const int subject : {5, 6})
      for (int k = 0; k < 80; ++k)
        row(QStringLiteral("eda"), 0.25 * k, subject, 1, QStringLiteral("EDA"),
            {{QStringLiteral("EDA_SCL_R"), 1.0 + subject + 0.01 * k}});
    for (size_t k = 0; k < kStartleTimes.size(); ++k)
      row(QStringLiteral("startle"), kStartleTimes[k], 5, 1, QStringLiteral("EMG"),
          {{QStringLiteral("STARTLE_TRIALINDEX"), int(k) + 1},
           {QStringLiteral("STARTLE_AMPLITUDE"), 20.0 + 3.0 * double(k)},
           {QStringLiteral("STARTLE_CONDITION"), int(k % 2) + 1}});
    for (const auto& [subject, times] : kMarkerTimes)
      for (size_t k = 0; k < times.size(); ++k)
        row(QStringLiteral("marker"), times[k], subject, 1, QStringLiteral("MARKER"),
            {{QStringLiteral("tag"), QStringLiteral("default")},
             {QStringLiteral("endtime"), relative.addSecs(qint64(times[k]) + 2)},
             {QStringLiteral("endtimemillisecond"), 0.0},
             {QStringLiteral("segmentindex"), int(k) + 1},
             {QStringLiteral("condition"), int(k % 2) + 1}});
    q = QSqlQuery();
    db.close();
  }
  QSqlDatabase::removeDatabase(connection);
}

// What the dock asks: table, Y and the grouping columns by the names it offers them under.
struct Request {
  QString table, y, lines, plots;
};

// One curve as the stored rows give it: per time_rel the AVG of y over the group's rows, at the
// seconds time_rel stores (a NULL average has no point).
struct Series {
  QString name;
  std::vector<double> t, y;
};

std::vector<Series> storedSeries(const QString& path, const Request& r) {
  std::vector<Series> out;
  const QString connection = QStringLiteral("viewroad-series");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    const auto column = [&r](const QString& name) {
      return name == QLatin1String("subject") || name == QLatin1String("session") ||
                     name == QLatin1String("sourcechannel")
                 ? name + QLatin1Char('_') + r.table
                 : name;
    };
    const auto distinct = [&](const QString& name) {
      QVariantList values;
      if (name.isEmpty())
        return QVariantList{QVariant()};
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" ORDER BY \"%1\"")
                             .arg(column(name), r.table)));
      while (q.next())
        values << q.value(0);
      return values;
    };
    const QVariantList lineValues = distinct(r.lines);
    const QVariantList plotValues = distinct(r.plots);
    for (const QVariant& p : plotValues)
      for (const QVariant& l : lineValues) {
        QStringList where;
        if (!r.lines.isEmpty())
          where << QStringLiteral("\"%1\" = ?").arg(column(r.lines));
        if (!r.plots.isEmpty())
          where << QStringLiteral("\"%1\" = ?").arg(column(r.plots));
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT \"time_rel\", AVG(\"%1\") FROM \"%2\"%3 GROUP BY "
                                 "\"time_rel\" ORDER BY \"time_rel\"")
                      .arg(r.y, r.table,
                           where.isEmpty()
                               ? QString()
                               : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))));
        if (!r.lines.isEmpty())
          q.addBindValue(l);
        if (!r.plots.isEmpty())
          q.addBindValue(p);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        Series series;
        QStringList name;
        if (!r.lines.isEmpty())
          name << l.toString();
        if (!r.plots.isEmpty())
          name << p.toString();
        series.name = name.join(QLatin1Char('_'));
        while (q.next()) {
          series.t.push_back(stampSeconds(q.value(0).toString()));
          series.y.push_back(q.value(1).isNull() ? std::nan("") : q.value(1).toDouble());
        }
        // A combination without rows has no curve.
        if (!series.t.empty())
          out.push_back(series);
      }
  }
  QSqlDatabase::removeDatabase(connection);
  return out;
}

// The points curve j of `axes` is drawn through, in seconds and values (the path's vertices
// taken back through the axes' scales; a vertex repeated at once counts once).
std::vector<QPointF> drawnPoints(const QVornaPlot::QVornaGraphicsAxes& axes, int j) {
  std::vector<QPointF> out;
  const QGraphicsPathItem* curve = axes.curveItems.value(j, nullptr);
  if (!curve || !curve->isVisible())
    return out;
  const QVornaPlot::QVornaGraphicsAxesSettings& s = *axes.settings;
  const QVornaPlot::QVornaGraphicsScales& scales = *axes.scales;
  const QPainterPath path = curve->path();
  const QTransform toScene = curve->sceneTransform();
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPointF at = toScene.map(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    const QPointF point((at.x() - s.plotRect.left()) * scales.timePerUnit + scales.tMin,
                        s.yMin +
                            (s.plotRect.top() + s.plotRect.height() - at.y()) * s.amplitudePerUnit);
    if (out.empty() || std::abs(out.back().x() - point.x()) > 1e-9 ||
        std::abs(out.back().y() - point.y()) > 1e-9)
      out.push_back(point);
  }
  return out;
}

// A value as a panel names it: the column and the unit its table stores it in.
QString valueTitle(const QString& y) {
  static const std::map<QString, QString> units{{QStringLiteral("ECG_HR"), "1/min"},
                                                {QStringLiteral("ECG_IBI"), "ms"},
                                                {QStringLiteral("EDA_SCL_R"), "\u00b5S"},
                                                {QStringLiteral("STARTLE_AMPLITUDE"), ""},
                                                {QStringLiteral("segmentindex"), ""}};
  const auto unit = units.find(y);
  EXPECT_NE(unit, units.end()) << y.toStdString();
  return unit == units.end() || unit->second.isEmpty() ? y : y + " [" + unit->second + "]";
}

// The names a panel's legend shows, top to bottom.
QStringList legendTexts(const QVornaPlot::QVornaGraphicsAxes& axes) {
  QStringList out;
  for (const QGraphicsTextItem* label : axes.legendLabels)
    if (label->isVisible())
      out << label->toPlainText();
  return out;
}

class ViewResultsDock : public ViewResultsRoad {
protected:
  // Empties `list` and drops `column` onto it (nothing for an empty name).
  void choose(QListWidget* list, const QString& column) {
    while (list->count() > 0)
      delete list->takeItem(0);
    if (!column.isEmpty()) {
      ASSERT_NO_FATAL_FAILURE(dropColumn(ui(), list, column));
    }
  }
  // What the window draws: per axes the points of each of its curves.
  using Drawing = std::vector<std::vector<std::vector<QPointF>>>;
  Drawing drawing() {
    Drawing out;
    for (const QVornaPlot::QVornaGraphicsAxes* axes : window->graphicsView->axesList) {
      out.emplace_back();
      for (int j = 0; j < axes->curveItems.size(); ++j)
        out.back().push_back(drawnPoints(*axes, j));
    }
    return out;
  }
  // Every record and every drawn curve holds the rows the dock asked for, at their stored times,
  // the last included. There is one panel per plots value (one in all without Plots), and it
  // draws each of that value's lines once and names them all; no line has a panel of its own.
  void expectDrawn(const Request& r) {
    const std::vector<Series> want = storedSeries(database, r);
    const ResultsSignalSet* set = window->doc->resultsSignalSets.value(0, nullptr);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->signalRecords.size(), want.size());
    ASSERT_EQ(window->graphicsView->axesList.size(), want.size()) << "an axes per record";
    const QVornaPlot::QVornaGraphicsScales* scales = window->doc->graphicsScales;
    ASSERT_NE(scales, nullptr);
    EXPECT_EQ(scales->tMin, 0.0) << "the time axis starts at the recording's start";
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(testing::Message()
                   << "record " << k << " (" << want[k].name.toStdString() << ")");
      const ResultsSignal& record = *set->signalRecords[k];
      EXPECT_EQ(record.signalName, want[k].name);
      EXPECT_TRUE(vornaTest::allClose(record.samples, want[k].y, vornaTest::relTol(1e-12)));
      EXPECT_TRUE(vornaTest::allClose(record.sampleTimes, want[k].t, vornaTest::absTol(1e-9)));
      if (!want[k].t.empty()) {
        EXPECT_GE(scales->tMax, want[k].t.back()) << "the window holds the last row";
      }
    }
    // The plots values the stored lines hold, in the order of their panels.
    QStringList plotsValues;
    for (const Series& series : want) {
      const QString value =
          r.plots.isEmpty() ? QString() : series.name.section(QLatin1Char('_'), -1);
      if (!plotsValues.contains(value))
        plotsValues << value;
    }
    std::vector<int> timesDrawn(want.size(), 0);
    QStringList panels;
    for (size_t k = 0; k < want.size(); ++k) {
      const QVornaPlot::QVornaGraphicsAxes& axes = *window->graphicsView->axesList[k];
      const ResultsSignal& record = *set->signalRecords[k];
      const bool shown = axes.settings->heightWeight > 0 && axes.settings->axesRect.height() > 0.0;
      EXPECT_EQ(shown, record.ownPanel) << "record " << k;
      if (!shown) {
        for (const QGraphicsPathItem* curve : axes.curveItems)
          EXPECT_TRUE(!curve->isVisible() || curve->path().isEmpty())
              << "record " << k << " draws a curve of its own";
        EXPECT_TRUE(!axes.signalLabel || !axes.signalLabel->isVisible()) << "record " << k;
        continue;
      }
      panels << (r.plots.isEmpty() ? QString() : want[k].name.section(QLatin1Char('_'), -1));
      std::vector<size_t> curves{k};
      curves.insert(curves.end(), record.overlays.begin(), record.overlays.end());
      QStringList names;
      for (size_t j = 0; j < curves.size(); ++j) {
        SCOPED_TRACE(testing::Message() << "panel " << k << ", curve " << j);
        ASSERT_LT(curves[j], want.size());
        ++timesDrawn[curves[j]];
        const Series& series = want[curves[j]];
        names << series.name;
        if (!r.plots.isEmpty()) {
          EXPECT_EQ(series.name.section(QLatin1Char('_'), -1), panels.back())
              << "a line of another plots value";
        }
        std::vector<QPointF> expected;
        for (size_t i = 0; i < series.t.size(); ++i)
          if (!std::isnan(series.y[i]))
            expected.emplace_back(series.t[i], series.y[i]);
        const std::vector<QPointF> drawn = drawnPoints(axes, int(j));
        ASSERT_EQ(drawn.size(), expected.size())
            << "drawn to " << (drawn.empty() ? -1.0 : drawn.back().x()) << " s, stored to "
            << (expected.empty() ? -1.0 : expected.back().x()) << " s";
        std::vector<double> drawnT, drawnY, storedT, storedY;
        for (size_t i = 0; i < drawn.size(); ++i) {
          drawnT.push_back(drawn[i].x());
          drawnY.push_back(drawn[i].y());
          storedT.push_back(expected[i].x());
          storedY.push_back(expected[i].y());
        }
        const double span = std::max(1.0, axes.settings->yMax - axes.settings->yMin);
        EXPECT_TRUE(vornaTest::allClose(drawnT, storedT, vornaTest::absTol(1e-6))) << "times";
        EXPECT_TRUE(vornaTest::allClose(drawnY, storedY, vornaTest::absTol(1e-9 * span)))
            << "values";
      }
      // The panel names the averaged value with its unit and its plots value; its legend names
      // each line it draws.
      ASSERT_NE(axes.signalLabel, nullptr);
      const QString full =
          valueTitle(r.y) + (r.plots.isEmpty() ? QString() : ", " + r.plots + " " + panels.back());
      QStringList legend;
      if (!r.lines.isEmpty())
        for (const QString& name : names)
          legend << r.lines + " " + name.section(QLatin1Char('_'), 0, 0);
      EXPECT_EQ(legendTexts(axes), legend);
      // The whole of it, or its start with the whole in the tip.
      const QString label = axes.signalLabel->toPlainText();
      if (label != full) {
        EXPECT_EQ(axes.signalLabel->toolTip(), full) << label.toStdString();
        EXPECT_TRUE(label.endsWith(QChar(0x2026)) && full.startsWith(label.chopped(1)))
            << label.toStdString();
      }
      EXPECT_TRUE(axes.signalLabel->isVisible());
    }
    EXPECT_EQ(panels, plotsValues) << "one panel per plots value";
    EXPECT_EQ(timesDrawn, std::vector<int>(want.size(), 1)) << "each line drawn once";
  }
  // Moves the pointer over the point (t s, value) of panel k; the readout's texts.
  // `dx` pixels to the side (the last row stands on the panel's right edge).
  std::pair<QString, QString> readoutAt(int k, double t, double value, int dx = 0) {
    QVornaMainWindow::QVornaGraphicsView& view = *window->graphicsView;
    const QVornaPlot::QVornaGraphicsAxesSettings& s = *window->doc->graphicsAxesSettings[k];
    const QVornaPlot::QVornaGraphicsScales& scales = *window->doc->graphicsScales;
    const QPointF scene((t - scales.tMin) / scales.timePerUnit + s.plotRect.left(),
                        s.plotRect.top() + s.plotRect.height() -
                            (value - s.yMin) / s.amplitudePerUnit);
    const QPoint at = view.mapFromScene(scene) + QPoint(dx, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    pixelSeconds =
        (view.mapToScene(at + QPoint(1, 0)).x() - view.mapToScene(at).x()) * scales.timePerUnit;
    return {view.timeMonitor->text(), view.valueMonitor->text()};
  }
  double pixelSeconds = 0.0;
};

TEST_F(ViewResultsDock, EveryStepIsDrawnAsTheDockAsksWithItsRowsAtTheirStoredTimes) {
  ASSERT_NO_FATAL_FAILURE(writeStudyRows(database));
  const QByteArray stored = fileDigest(database);
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  ASSERT_NO_FATAL_FAILURE(openViewer());
  ASSERT_TRUE(dock().isEnabled());

  // The steps a user takes in the dock; each ends with the update button.
  struct Step {
    const char* what;
    Request asked;
    bool table = false; // picks the table and starts its choice anew
  };
  const QString ecg = QStringLiteral("ecg");
  std::vector<Step> steps;
  for (int n = 1; n <= 10; ++n)
    steps.push_back({"update ECG_HR", {ecg, QStringLiteral("ECG_HR"), {}, {}}, n == 1});
  steps.push_back({"Y: ECG_IBI", {ecg, QStringLiteral("ECG_IBI"), {}, {}}});
  steps.push_back(
      {"Lines: subject", {ecg, QStringLiteral("ECG_IBI"), QStringLiteral("subject"), {}}});
  steps.push_back(
      {"a second plot: Plots session",
       {ecg, QStringLiteral("ECG_IBI"), QStringLiteral("subject"), QStringLiteral("session")}});
  steps.push_back(
      {"Lines taken out", {ecg, QStringLiteral("ECG_IBI"), {}, QStringLiteral("session")}});
  steps.push_back({"Plots taken out", {ecg, QStringLiteral("ECG_IBI"), {}, {}}});
  steps.push_back(
      {"table eda, Lines subject",
       {QStringLiteral("eda"), QStringLiteral("EDA_SCL_R"), QStringLiteral("subject"), {}},
       true});
  steps.push_back({"table startle",
                   {QStringLiteral("startle"), QStringLiteral("STARTLE_AMPLITUDE"), {}, {}},
                   true});
  steps.push_back({"Lines: STARTLE_CONDITION",
                   {QStringLiteral("startle"),
                    QStringLiteral("STARTLE_AMPLITUDE"),
                    QStringLiteral("STARTLE_CONDITION"),
                    {}}});
  steps.push_back(
      {"table marker, Lines subject",
       {QStringLiteral("marker"), QStringLiteral("segmentindex"), QStringLiteral("subject"), {}},
       true});

  Drawing first;
  for (size_t n = 0; n < steps.size(); ++n) {
    const Step& step = steps[n];
    SCOPED_TRACE(testing::Message() << "step " << n + 1 << ": " << step.what);
    if (step.table) {
      ASSERT_NO_FATAL_FAILURE(pickTable(step.asked.table));
    }
    ASSERT_NO_FATAL_FAILURE(choose(ui().yList, step.asked.y));
    ASSERT_NO_FATAL_FAILURE(choose(ui().linesList, step.asked.lines));
    ASSERT_NO_FATAL_FAILURE(choose(ui().plotsList, step.asked.plots));
    const qsizetype logged = log().size();
    ASSERT_NO_FATAL_FAILURE(plot());
    ASSERT_NO_FATAL_FAILURE(expectDrawn(step.asked));
    // What a user sees of the lines of subjects 5, 6 and 7: one panel of them all, and then one
    // per session of the lines it holds.
    for (const auto& [what, file] : {std::pair{"Lines: subject", "viewresults-lines.png"},
                                     {"a second plot: Plots session", "viewresults-plots.png"}})
      if (QLatin1String(step.what) == QLatin1String(what)) {
        ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
        const QImage picture = window->graphicsView->grab().toImage();
        picture.save(vornaTest::screenshotPath(file));
        ASSERT_FALSE(picture.isNull());
        const vornaTest::PictureLook look = vornaTest::pictureLook(picture);
        EXPECT_GT(look.colours, 4) << "next to one flat colour";
        EXPECT_GT(look.dark, 0) << "no text";
      }
    // Subject 6 has no second session: its line there is left out, and the log says so.
    const QString said = log().mid(logged);
    EXPECT_EQ(said.contains(
                  QLatin1String("Left out of the plot, holding no rows: subject 6, session 2.")),
              step.asked.plots == QLatin1String("session") && !step.asked.lines.isEmpty())
        << said.toStdString();
    // Ten updates in a row are drawn alike.
    if (n == 0) {
      first = drawing();
    } else if (n < 10) {
      EXPECT_EQ(drawing(), first);
    }
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();

  // Rows stand at their stored times: the startle trials at 3, 8 ... 50 s, subject 7's segments
  // from 8 to 47 s, its last value 8 drawn in the one panel of all three.
  const ResultsSignalSet& set = *window->doc->resultsSignalSets.first();
  ASSERT_EQ(set.signalRecords.size(), 3u);
  EXPECT_TRUE(vornaTest::allClose(set.signalRecords[2]->sampleTimes, kMarkerTimes.at(7),
                                  vornaTest::absTol(0)));
  const std::vector<QPointF> last = drawnPoints(*window->graphicsView->axesList[0], 2);
  ASSERT_FALSE(last.empty());
  EXPECT_NEAR(last.back().x(), 47.0, 1e-6);
  EXPECT_NEAR(last.back().y(), 8.0, 1e-9);

  // The readout names the point under the pointer in the panel that draws all three, where the
  // pointer finds subject 6's or 7's curve, past the end of 5's.
  struct Pointer {
    int panel;
    double t, value;
    int dx;
  };
  for (const Pointer& p : std::vector<Pointer>{{0, 41.0, 7.0, 0},
                                               {0, 41.0, 6.0, 0},
                                               {0, 47.0, 8.0, -1},
                                               {0, 33.0, 5.0, 0},
                                               {0, 12.0, 2.0, 0}}) {
    SCOPED_TRACE(testing::Message() << "panel " << p.panel << " at " << p.t << " s");
    const auto [time, shown] = readoutAt(p.panel, p.t, p.value, p.dx);
    EXPECT_EQ(shown, QString::number(p.value, 'f', 2));
    bool ok = false;
    EXPECT_NEAR(time.toDouble(&ok), p.t, 1.5 * pixelSeconds + 0.005) << time.toStdString();
    EXPECT_TRUE(ok) << time.toStdString();
  }

  // Reopened, the viewer asks nothing of the database before the dock does, and is ready anew.
  ASSERT_NO_FATAL_FAILURE(openViewer());
  EXPECT_FALSE(log().contains(QLatin1String("AVG("))) << log().toStdString();
  EXPECT_TRUE(window->doc->resultsSignalSets.value(0) &&
              window->doc->resultsSignalSets.first()->signalRecords.empty());
  EXPECT_TRUE(window->graphicsView->axesList.empty());
  EXPECT_TRUE(ui().yList->count() == 0 && ui().linesList->count() == 0 &&
              ui().plotsList->count() == 0);
  const Request again{QStringLiteral("startle"), QStringLiteral("STARTLE_AMPLITUDE"), {}, {}};
  ASSERT_NO_FATAL_FAILURE(pickTable(again.table));
  ASSERT_NO_FATAL_FAILURE(choose(ui().yList, again.y));
  ASSERT_NO_FATAL_FAILURE(plot());
  ASSERT_NO_FATAL_FAILURE(expectDrawn(again));
  EXPECT_TRUE(
      vornaTest::allClose(window->doc->resultsSignalSets.first()->signalRecords[0]->sampleTimes,
                          kStartleTimes, vornaTest::absTol(0)));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(fileDigest(database), stored) << "viewing changed the results database";
}

// The lines of subjects 5, 6 and 7 in one panel per session (subject 6 has no second session):
// each panel names the value, its unit and its session, its legend names every line it draws in
// the line's colour, and a subject's line has one colour in both panels. What a user sees: the
// legend's swatches in those colours, each name beside its swatch, inside the plot.
TEST_F(ViewResultsDock, PanelsNameValueAndUnitAndALineKeepsItsColourInEveryPanel) {
  ASSERT_NO_FATAL_FAILURE(writeStudyRows(database));
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  ASSERT_NO_FATAL_FAILURE(openViewer());
  ASSERT_NO_FATAL_FAILURE(pickTable(QStringLiteral("ecg")));
  ASSERT_NO_FATAL_FAILURE(choose(ui().yList, QStringLiteral("ECG_IBI")));
  ASSERT_NO_FATAL_FAILURE(choose(ui().linesList, QStringLiteral("subject")));
  ASSERT_NO_FATAL_FAILURE(choose(ui().plotsList, QStringLiteral("session")));
  ASSERT_NO_FATAL_FAILURE(plot());
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();

  const ResultsSignalSet& set = *window->doc->resultsSignalSets.first();
  const auto& axesList = window->graphicsView->axesList;
  ASSERT_EQ(axesList.size(), set.signalRecords.size());
  const struct {
    const char* title;
    QStringList legend;
  } panels[] = {{"ECG_IBI [ms], session 1", {"subject 5", "subject 6", "subject 7"}},
                {"ECG_IBI [ms], session 2", {"subject 5", "subject 7"}}};
  std::map<QString, QColor> colourOf; // a subject's line colour, as the first panel draws it
  std::set<QRgb> colours;
  size_t panel = 0;
  QImage picture;
  std::vector<std::pair<QPointF, QColor>> swatchesAt; // scene points of the swatches' middles
  for (size_t k = 0; k < axesList.size(); ++k) {
    const QVornaPlot::QVornaGraphicsAxes& axes = *axesList[k];
    if (!set.signalRecords[k]->ownPanel)
      continue;
    SCOPED_TRACE(testing::Message() << "panel " << panel);
    ASSERT_LT(panel, std::size(panels));
    ASSERT_NE(axes.signalLabel, nullptr);
    EXPECT_EQ(axes.signalLabel->toPlainText(), QLatin1String(panels[panel].title));
    EXPECT_EQ(legendTexts(axes), panels[panel].legend);
    const QStringList& legend = panels[panel].legend;
    ASSERT_GE(axes.curveItems.size(), legend.size());
    ASSERT_GE(axes.legendSwatches.size(), legend.size());
    const QRectF plotRect = axes.settings->plotRect;
    QRectF previous;
    for (qsizetype j = 0; j < legend.size(); ++j) {
      SCOPED_TRACE(legend[j].toStdString());
      const QColor curve = axes.curveItems[j]->pen().color();
      const QGraphicsLineItem& swatch = *axes.legendSwatches[j];
      EXPECT_TRUE(swatch.isVisible());
      EXPECT_EQ(swatch.pen().color(), curve) << "the swatch is the curve's colour";
      if (!colourOf.count(legend[j])) {
        colourOf[legend[j]] = curve;
        EXPECT_TRUE(colours.insert(curve.rgb()).second) << "two lines share a colour";
      }
      EXPECT_EQ(curve, colourOf[legend[j]]) << "the line changed its colour";
      // The entry stands inside the plot, below the one before, its name right of its swatch.
      const QGraphicsTextItem& label = *axes.legendLabels[j];
      const QRectF text = label.mapRectToParent(QVornaPlot::drawnTextRect(&label));
      EXPECT_TRUE(plotRect.contains(text)) << "outside the plot";
      EXPECT_TRUE(plotRect.contains(swatch.line().p1()) && plotRect.contains(swatch.line().p2()));
      EXPECT_LT(swatch.line().p2().x(), text.left() + 1e-9);
      EXPECT_FALSE(text.intersects(previous)) << "over the entry before";
      previous = text;
      swatchesAt.emplace_back(axes.mapToScene(swatch.line().center()), curve);
      // On a box of its own, which a curve through the corner does not cross.
      ASSERT_NE(axes.legendBox, nullptr);
      EXPECT_TRUE(axes.legendBox->rect().contains(text));
      EXPECT_GT(axes.legendBox->zValue(), axes.curveItems[j]->zValue());
    }
    ASSERT_NE(axes.legendBox, nullptr);
    EXPECT_TRUE(axes.legendBox->isVisible());
    EXPECT_TRUE(plotRect.contains(axes.legendBox->rect()));
    ++panel;
  }
  EXPECT_EQ(panel, std::size(panels));

  // The picture: each swatch's middle is drawn in its line's colour.
  picture = window->graphicsView->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  picture.save(vornaTest::screenshotPath("viewresults-legend.png"));
  const vornaTest::PictureLook look = vornaTest::pictureLook(picture);
  EXPECT_GT(look.colours, 4) << "next to one flat colour";
  const double ratio = picture.devicePixelRatio();
  for (const auto& [at, colour] : swatchesAt) {
    QVornaMainWindow::QVornaGraphicsView& view = *window->graphicsView;
    const QPoint pixel = view.viewport()->mapTo(&view, view.mapFromScene(at)) * ratio;
    ASSERT_TRUE(picture.rect().contains(pixel));
    const QColor drawn = picture.pixelColor(pixel);
    EXPECT_LE(std::abs(drawn.red() - colour.red()) + std::abs(drawn.green() - colour.green()) +
                  std::abs(drawn.blue() - colour.blue()),
              12)
        << "at " << pixel.x() << "," << pixel.y() << ": " << drawn.name().toStdString() << " for "
        << colour.name().toStdString();
  }
}

} // namespace

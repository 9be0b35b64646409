// The results-database dialogs on SQLite, PostgreSQL and MariaDB: the shared connection steps
// (settings, refusals, the connection report), the delete data and segments dialog (lists,
// checks, deletions from results tables, the marker table and timing files) and the timing
// editor (entries of the marker table and of the batch's timing files, the segments table).
#include "analysis/resultsconnection.h"
#include "brokentimingfiles.h"
#include "clippedtexts.h"
#include "dialogs/qvornadeletedatadialog.h"
#include "dialogs/qvornatimingeditordialog.h"
#include "docks/qvornabatchmanager.h"
#include "edffixture.h"
#include "logcapture.h"
#include "markertest.h"
#include "resultsdialogsfixture.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QMessageBox>

#include <mutex>
#include <string>
#include <tuple>

namespace {

using QVornaDialogs::QVornaDeleteDataDialog;
using QVornaDialogs::QVornaTimingEditorDialog;
using vornaTest::Backend;
using vornaTest::ResultsDialogs;

// Every message box the dialogs ask: its text and informative text (a box with one comes to
// the responder as both joined by an empty line); answered with `answer`.
struct BoxLog {
  // While a log exists it takes every box put through QVornaUi's responder, so no test waits on a
  // modal dialog. The responder that was set before is kept and comes back when the log goes;
  // nested logs therefore have to end in reverse order, which block scope gives.
  explicit BoxLog(QMessageBox::StandardButton answer = QMessageBox::Ok) {
    // The lambda holds `this` and the answer by value. It writes into this very object, so the log
    // has to stay at its address for as long as the responder is installed.
    previous = QVornaUi::setResponder([this, answer](QMessageBox::Icon, const QString&,
                                                     const QString& joined,
                                                     QMessageBox::StandardButtons buttons) {
      // The first empty line is the split. For "A\n\nB", `at` is 1, the text is "A" and the rest
      // from index 3 is "B". An informative text that itself begins with an empty line keeps it,
      // because only the first pair of line ends is dropped; the connection report further down
      // relies on this.
      const qsizetype at = joined.indexOf(QLatin1String("\n\n"));
      texts << (at < 0 ? joined : joined.left(at));
      // Both lists grow by one for each box, with an empty entry where there was no informative
      // text. Index i therefore means the same box in `texts` and in `informative`.
      informative << (at < 0 ? QString() : joined.mid(at + 2));
      // The wanted answer counts only where the box offers that button. With Cancel as the answer,
      // a plain notice that has nothing but Ok still gets Ok.
      return buttons.testFlag(answer) ? answer : QMessageBox::Ok;
    });
  }
  ~BoxLog() { QVornaUi::setResponder(previous); }
  // A copy would leave the responder pointing at the first object and would put the previous
  // responder back twice, so copying is ruled out.
  BoxLog(const BoxLog&) = delete;
  BoxLog& operator=(const BoxLog&) = delete;
  QStringList texts;
  QStringList informative;

private:
  QVornaUi::Responder previous;
};

// --- connection steps -------------------------------------------------------------------------

TEST(ResultsConnection, PortsThatAreNoIntegerStayUnset) {
  // The limits are those of a 32-bit int: 2147483647 is still a port value, one more is unset.
  // Zero and negative numbers pass through, so the rule tests for an integer and not for a usable
  // port.
  const std::pair<const char*, std::optional<int>> cases[] = {{"5432", 5432},
                                                              {"0", 0},
                                                              {"-1", -1},
                                                              {"INVALID", std::nullopt},
                                                              {"", std::nullopt},
                                                              {"abc", std::nullopt},
                                                              {"2147483648", std::nullopt},
                                                              {"2147483647", 2147483647}};
  for (const auto& [text, want] : cases)
    EXPECT_EQ(QVornaDataProcessing::resultsPort(QLatin1String(text)), want) << text;
}

// Turns a study definition into connection values on a named SQLite connection and looks at the
// refusal text and at what the connection then holds. No test in this group asks the connection to
// open.
class ConnectionSettings : public testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    folder = QString::fromStdString(
        vornaTest::scratchFile("resultsconnection", "x").parent_path().string());
    def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    // Only the directory part of this path matters here: configure() takes it, with a slash added,
    // as the study folder against which a file name in the study folder is resolved.
    def.filePath = folder + QStringLiteral("/study/qvornadef.ini");
  }
  // Runs after each test and also at the start of each configure(), so it has to cope with a
  // connection that was never added; removing an unknown name does nothing.
  void TearDown() override {
    // The handle has to let go before the name is removed. Qt warns that a connection is still in
    // use when a QSqlDatabase copy outlives removeDatabase().
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("settings-test"));
  }
  // The refusal text, and the connection values in `db`.
  QString configure() {
    // Each call begins with a newly added connection. Without this, a port or password from the
    // call before could stay in `db` and pass for the result of the present settings.
    TearDown();
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("settings-test"));
    return QVornaDataProcessing::configureResultsConnection(
        db, def, QFileInfo(def.filePath).path() + QLatin1Char('/'));
  }
  QString folder;
  QVornaData::QVornaDef def;
  QSqlDatabase db;
};

// Walks down the precedence: absolute path, then file in the study folder, then the plain database
// name. Each step switches one flag off and leaves the earlier values in place, which shows that a
// value whose flag is off is ignored.
TEST_F(ConnectionSettings, TheSqliteFileComesFromTheFlagsAndUnsetNamesAreRefused) {
  // The directory of the absolute path has to exist for the path to be accepted. Only "/abs" is
  // made, so the later "/missing/r.sqlite" is refused for its directory, not for the file.
  QDir().mkpath(folder + QStringLiteral("/abs"));
  def.RESULTS_Sql_AbsoluteFilePathStatus = true;
  // The detour through ".." is there for the cleaning: "/abs/../abs/r.sqlite" has to arrive in the
  // connection as "/abs/r.sqlite".
  def.RESULTS_Sql_AbsoluteFilePath = folder + QStringLiteral("/abs/../abs/r.sqlite");
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results/db.sqlite");
  // Both flags: the absolute path, cleaned.
  EXPECT_EQ(configure(), QString());
  EXPECT_EQ(db.databaseName(), folder + QStringLiteral("/abs/r.sqlite"));
  def.RESULTS_Sql_AbsoluteFilePath = folder + QStringLiteral("/missing/r.sqlite");
  EXPECT_EQ(configure(), QStringLiteral("Database directory could not be found!"));

  // The absolute path still names the missing directory from the step before. With its flag off it
  // must neither be used nor cause the refusal again.
  def.RESULTS_Sql_AbsoluteFilePathStatus = false;
  EXPECT_EQ(configure(), QString());
  EXPECT_EQ(db.databaseName(), folder + QStringLiteral("/study/results/db.sqlite"));

  // With both flags off the database name is taken exactly as written; a relative name is not
  // joined to the study folder.
  def.RESULTS_Sql_FileInStudyFolderStatus = false;
  def.RESULTS_Sql_DataBaseName = QStringLiteral("relative.sqlite");
  EXPECT_EQ(configure(), QString());
  EXPECT_EQ(db.databaseName(), QStringLiteral("relative.sqlite"));
  // "INVALID" marks a setting that was never filled in. It must lead to the refusal and not to a
  // database file of that name.
  for (const char* unset : {"", "INVALID"}) {
    def.RESULTS_Sql_DataBaseName = QLatin1String(unset);
    EXPECT_EQ(configure(), QStringLiteral("No results database file is set! Set it under "
                                          "Settings > Configure study > RESULTS."))
        << unset;
  }
}

// One working file setting stays fixed while password, port and driver vary, so a change in the
// outcome can come only from the value under test.
TEST_F(ConnectionSettings, PasswordPortAndDriverSettings) {
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("r.sqlite");
  // The marker for an unset password is matched with its case: "INVALID" is not passed on, whereas
  // "invalid" is a password like another and reaches the connection.
  const std::pair<const char*, const char*> passwords[] = {
      {"INVALID", ""}, {"", ""}, {"secret", "secret"}, {"invalid", "invalid"}};
  for (const auto& [setting, passed] : passwords) {
    def.RESULTS_Sql_PassWord = QLatin1String(setting);
    ASSERT_EQ(configure(), QString());
    EXPECT_EQ(db.password(), QLatin1String(passed)) << setting;
  }
  // Text that is no int leaves the port at -1, the value QSqlDatabase has when no port was given.
  // As configure() adds a new connection each time, -1 cannot be left over from an earlier turn.
  for (const char* port : {"INVALID", "abc", "2147483648"}) {
    def.RESULTS_Sql_ServerPort = QLatin1String(port);
    ASSERT_EQ(configure(), QString());
    EXPECT_EQ(db.port(), -1) << port;
  }
  def.RESULTS_Sql_ServerPort = QStringLiteral("3306");
  ASSERT_EQ(configure(), QString());
  EXPECT_EQ(db.port(), 3306);
  // Driver names are compared with their case, so "qsqlite" is refused although "QSQLITE" works.
  // QODBC is a driver name Qt knows, yet it is not among those accepted for results.
  for (const char* driver : {"QODBC", "qsqlite"}) {
    def.RESULTS_Sql_Driver = QLatin1String(driver);
    EXPECT_EQ(configure(), QStringLiteral("Unsupported database driver!")) << driver;
  }
}

// Checks the whole text of the report, line order and surrounding empty lines included, because
// the dialogs show it as the informative text of their failure boxes.
TEST(ResultsConnection, TheReportMasksThePasswordAndSaysWhenNoneIsHeld) {
  vornaTest::application();
  const struct {
    const char* password;
    const char* shown;
  } cases[] = {{"hunter2", "********"}, {"", "(none)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    {
      // The connection lives in an inner block so that its handle is destroyed before
      // removeDatabase() below. Both turns use the same name, which has to be free again for the
      // second.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rep"));
      db.setDatabaseName(QStringLiteral("db"));
      db.setHostName(QStringLiteral("host"));
      db.setUserName(QStringLiteral("user"));
      db.setPassword(QString::fromLatin1(c.password));
      // The labels are given in the order of the lines: database, driver, host, port, user,
      // password. One letter each makes a swapped pair visible in the comparison.
      const QString report = QVornaDataProcessing::connectionReport(
          db, {QStringLiteral("D: "), QStringLiteral("R: "), QStringLiteral("H: "),
               QStringLiteral("P: "), QStringLiteral("U: "), QStringLiteral("W: ")});
      // The port line reads -1 because none was set. A password of seven characters appears as
      // eight asterisks, so the mask is not one sign per character.
      EXPECT_EQ(report, QStringLiteral("\n\nD: db\nR: QSQLITE\nH: host\nP: -1\nU: user\nW: ") +
                            QString::fromLatin1(c.shown) + QStringLiteral("\n\n"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rep"));
  }
}

// --- the dialogs on the three backends ---------------------------------------------------------

TEST_P(ResultsDialogs, DeleteDialogListsTimingEntriesThenResultTablesAndTheirSubjects) {
  // The marker table is created too but must not appear under its own name: the channel list
  // offers it as "timing (database)", ahead of the results tables.
  createTables({QVorna::ECG, QVorna::EDA, QVorna::STARTLE, QVorna::MARKER});
  // Subjects 1 and 3 have ECG rows in session 1. Subject 2 is registered for session 1 without
  // data, and subject 4 only for session 2. The list for session 1 therefore shows 1 and 3 with
  // data, then 2 greyed out, and no 4.
  addEcg(1, 1);
  addEcg(3, 1);
  registerRecording(2, 1);
  registerRecording(4, 2);
  BoxLog boxes;
  deleteDialog.showWithSavedGeometry();
  EXPECT_EQ(boxes.texts, QStringList());
  EXPECT_TRUE(deleteDialog.isVisible());
  EXPECT_EQ(
      items(deleteDialog.channelCombo),
      QStringList({QStringLiteral("timing (files in batch)"), QStringLiteral("timing (database)"),
                   QStringLiteral("ecg"), QStringLiteral("eda"), QStringLiteral("startle")}));
  // The choice made on opening is the first results table, not the first item of the list; the two
  // timing items stand before it.
  EXPECT_EQ(deleteDialog.channelCombo->currentText(), QStringLiteral("ecg"));
  EXPECT_EQ(items(deleteDialog.sessionCombo), QStringList({"1", "2"}));
  // A tag belongs to timing entries only, so the tag box is off as long as a results table is
  // chosen.
  EXPECT_FALSE(deleteDialog.tagCombo->isEnabled());
  EXPECT_EQ(rows(), QStringList({"1|true|checked|enabled", "3|true|checked|enabled",
                                 "2|false|unchecked|grey"}));
  EXPECT_EQ(deleteDialog.deleteDataTable->columnWidth(0), 20);

  QTest::mouseClick(deleteDialog.deselectAllButton, Qt::LeftButton);
  EXPECT_EQ(rows(), QStringList({"1|true|unchecked|enabled", "3|true|unchecked|enabled",
                                 "2|false|unchecked|grey"}));
  // Select all has to pass over the greyed row: subject 2 has nothing to delete and stays
  // unchecked, or it would be counted in the confirmation's number of subjects.
  QTest::mouseClick(deleteDialog.selectAllButton, Qt::LeftButton);
  EXPECT_EQ(rows(), QStringList({"1|true|checked|enabled", "3|true|checked|enabled",
                                 "2|false|unchecked|grey"}));

  // A screenshot of the "true" and greyed "false" rows.
  const QString png =
      outputFile(("deletedata-" + vornaTest::backendName({GetParam(), 0}) + ".png").c_str());
  // The size comparison holds at a device pixel ratio of 1, since grab() renders in device pixels
  // while size() is in logical ones.
  const QImage shot = deleteDialog.grab().toImage();
  EXPECT_EQ(shot.size(), deleteDialog.size());
  EXPECT_TRUE(shot.save(png));
}

TEST_P(ResultsDialogs, DeleteRemovesOnlyCheckedSubjectsOfOneSessionFromTheChosenTable) {
  // Four ECG rows are set up, for subjects 1, 2 and 3 in session 1 and for subject 1 in session 2,
  // plus one EDA row for subject 1. Each row that must survive differs from a deleted one in just
  // one respect: subject, session or table.
  createTables({QVorna::ECG, QVorna::EDA, QVorna::MARKER});
  addEcg(1, 1);
  addEcg(2, 1);
  addEcg(3, 1);
  addEcg(1, 2);
  ASSERT_EQ(insertRow(QStringLiteral("eda"), 2.0, QStringLiteral("EDA"), {}, 1, 1), QString());
  // The analysis thread holds its own connection meanwhile; the dialog must not take it.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::VIEWRESULTS));
  BoxLog boxes;
  deleteDialog.showWithSavedGeometry();
  ASSERT_EQ(deleteDialog.channelCombo->currentText(), QStringLiteral("ecg"));
  ASSERT_EQ(rows().size(), 3);
  check(1, false); // subject 2 stays
  // The log answers Ok, so the question is confirmed within the click and the deletion and the
  // refill are done when mouseClick() returns.
  QTest::mouseClick(deleteDialog.deleteButton, Qt::LeftButton);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], QStringLiteral("Deleting data from the database cannot be undone! "));
  EXPECT_EQ(boxes.informative[0],
            QStringLiteral("Are you sure you wish to delete the selected data (channel=ecg, "
                           "session=1) from 2 subjects?"));
  // Counted on the thread's connection, which is still open.
  ASSERT_TRUE(db().isOpen());
  // Of the four rows, subjects 1 and 3 of session 1 go, which leaves two. The next lines say
  // which: subject 2 of session 1, and subject 1 of session 2.
  EXPECT_EQ(count(QStringLiteral("ecg")), 2);
  EXPECT_EQ(count(QStringLiteral("ecg"), id(QStringLiteral("subject_ecg")) + " = 2"), 1);
  EXPECT_EQ(count(QStringLiteral("ecg"), id(QStringLiteral("session_ecg")) + " = 2"), 1);
  EXPECT_EQ(count(QStringLiteral("eda")), 1);
  // Deleting results leaves the registration alone. The four pairs 1/1, 2/1, 3/1 and 1/2 remain,
  // which is why subjects 1 and 3 are still listed afterwards, only greyed.
  EXPECT_EQ(count(QStringLiteral("sessions")), 4);
  // The subject the user kept is not checked again by the refill.
  EXPECT_EQ(rows(), QStringList({"2|true|unchecked|enabled", "1|false|unchecked|grey",
                                 "3|false|unchecked|grey"}));

  // Nothing checked: no question, a word that nothing is chosen, nothing deleted.
  QTest::mouseClick(deleteDialog.deleteButton, Qt::LeftButton);
  ASSERT_EQ(boxes.texts.size(), 2);
  EXPECT_TRUE(boxes.texts[1].contains(QLatin1String("no row is selected")));
  EXPECT_EQ(count(QStringLiteral("ecg")), 2);

  // Closing hides the dialog but keeps its connection. The thread's connection goes by another
  // name and has to stay open and usable through this.
  deleteDialog.accept();
  EXPECT_FALSE(deleteDialog.isVisible());
  EXPECT_TRUE(deleteDialog.connection().ready()); // kept while hidden
  EXPECT_TRUE(QSqlDatabase::contains(thread.databaseConnectionName()));
  EXPECT_TRUE(db().isOpen());
  EXPECT_EQ(count(QStringLiteral("ecg")), 2);
}

// What the user unchecked stays unchecked when another channel, session or tag is shown and
// after a deletion, so a second Delete never reaches subjects the user left out; the other rows
// with data come checked after a deletion as on every refill.
TEST_P(ResultsDialogs, TheUsersChecksSurviveRefillsAndADeletion) {
  createTables({QVorna::ECG, QVorna::EDA});
  for (const int subject : {1, 2, 3}) {
    addEcg(subject, 1);
    ASSERT_EQ(insertRow(QStringLiteral("eda"), 2.0, QStringLiteral("EDA"), {}, subject, 1),
              QString());
  }
  // Subject 2 gets a second session, so the check taken from it can be followed across sessions
  // and not just across tables.
  addEcg(2, 2);
  BoxLog boxes;
  ASSERT_TRUE(deleteDialog.showWithSavedGeometry());
  ASSERT_EQ(deleteDialog.channelCombo->currentText(), QStringLiteral("ecg"));
  ASSERT_EQ(rows(), QStringList({"1|true|checked|enabled", "2|true|checked|enabled",
                                 "3|true|checked|enabled"}));
  // Row 1 is the second row, subject 2. The dialog has to remember the subject and not the row
  // number, because the rows are ordered anew when data disappear.
  check(1, false);
  // Another table, another session and back: subject 2 stays unchecked wherever it is listed.
  deleteDialog.channelCombo->setCurrentText(QStringLiteral("eda"));
  EXPECT_EQ(rows(), QStringList({"1|true|checked|enabled", "2|true|unchecked|enabled",
                                 "3|true|checked|enabled"}));
  deleteDialog.sessionCombo->setCurrentText(QStringLiteral("2"));
  // Only subject 2 is registered for session 2. It has no EDA row there, so it is greyed, and
  // greyed rows are unchecked whatever the user did.
  EXPECT_EQ(rows(), QStringList({"2|false|unchecked|grey"}));
  deleteDialog.channelCombo->setCurrentText(QStringLiteral("ecg"));
  // Here subject 2 does have data, and the row is enabled but still unchecked: passing through a
  // greyed state did not wipe the user's choice.
  EXPECT_EQ(rows(), QStringList({"2|true|unchecked|enabled"}));
  deleteDialog.sessionCombo->setCurrentText(QStringLiteral("1"));
  EXPECT_EQ(rows(), QStringList({"1|true|checked|enabled", "2|true|unchecked|enabled",
                                 "3|true|checked|enabled"}));

  QTest::mouseClick(deleteDialog.deleteButton, Qt::LeftButton);
  ASSERT_EQ(boxes.informative.size(), 1);
  EXPECT_TRUE(boxes.informative[0].endsWith(QStringLiteral(" from 2 subjects?")));
  // After the deletion subject 2 moves to the top as the only one with data. The rows emptied just
  // now are listed below it, greyed.
  EXPECT_EQ(rows(), QStringList({"2|true|unchecked|enabled", "1|false|unchecked|grey",
                                 "3|false|unchecked|grey"}));
  // In the other table the subjects with data come checked again but for the one the user
  // unchecked.
  deleteDialog.channelCombo->setCurrentText(QStringLiteral("eda"));
  EXPECT_EQ(rows(), QStringList({"1|true|checked|enabled", "2|true|unchecked|enabled",
                                 "3|true|checked|enabled"}));
  // What is checked now is deleted, and only that.
  check(0, false);
  // With subject 1 now unchecked as well, subject 3 is the only one left to delete. The question
  // must say 1, and the EDA count goes from 3 to 2.
  QTest::mouseClick(deleteDialog.deleteButton, Qt::LeftButton);
  ASSERT_EQ(boxes.informative.size(), 2);
  EXPECT_TRUE(boxes.informative[1].endsWith(QStringLiteral(" from 1 subjects?")));
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::VIEWRESULTS));
  EXPECT_EQ(count(QStringLiteral("eda")), 2);
  EXPECT_EQ(count(QStringLiteral("eda"), id(QStringLiteral("subject_eda")) + " = 3"), 0);
  // The second deletion was aimed at the EDA table. The ECG table still holds the two rows of
  // subject 2, one in each session.
  EXPECT_EQ(count(QStringLiteral("ecg")), 2);

  // A new showing starts afresh: the rows with data are checked.
  ASSERT_TRUE(deleteDialog.showWithSavedGeometry());
  // Remembered checks last for one showing. Subject 2, unchecked all along, is checked again here,
  // and the dialog is back at the ECG table and session 1.
  EXPECT_EQ(rows(), QStringList({"2|true|checked|enabled", "1|false|unchecked|grey",
                                 "3|false|unchecked|grey"}));
  EXPECT_EQ(boxes.texts.size(), 2); // the two questions
}

TEST_P(ResultsDialogs, CancelInTheConfirmationDeletesNothing) {
  createTables({QVorna::ECG});
  addEcg(1, 1);
  // The responder gives Cancel only if the box offers it. Were the question ever asked without a
  // Cancel button it would get Ok, and the row count at the end would show the loss.
  BoxLog boxes(QMessageBox::Cancel);
  deleteDialog.showWithSavedGeometry();
  ASSERT_EQ(rows().size(), 1);
  QTest::mouseClick(deleteDialog.deleteButton, Qt::LeftButton);
  EXPECT_EQ(boxes.texts.size(), 1);
  // count() reads through the thread's own connection, so that one is set up first. The result
  // then does not depend on what the dialog believes it did.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  EXPECT_EQ(count(QStringLiteral("ecg")), 1);
}

// Delete with no row ticked says so in one box and asks no confirmation; nothing is deleted.
TEST_P(ResultsDialogs, DeleteWithNothingTickedSaysSoAndDeletesNothing) {
  createTables({QVorna::ECG});
  addEcg(1, 1);
  // Ok is the answer that would confirm a deletion. Should the dialog ask the question after all,
  // the row would really go and the last count would fail.
  BoxLog boxes(QMessageBox::Ok);
  deleteDialog.showWithSavedGeometry();
  ASSERT_EQ(rows().size(), 1);
  QTest::mouseClick(deleteDialog.deselectAllButton, Qt::LeftButton);
  QTest::mouseClick(deleteDialog.deleteButton, Qt::LeftButton);
  // Exactly one box, the notice. A confirmation before or after it would make two.
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains(QLatin1String("no row is selected")))
      << boxes.texts.front().toStdString();
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  EXPECT_EQ(count(QStringLiteral("ecg")), 1);
}

TEST_P(ResultsDialogs, MarkerRowsOfOneTagAreListedAndDeleted) {
  // Without any results table besides the marker table, the dialog offers the two timing items
  // alone, which is the case in which nothing is chosen on opening.
  createTables({QVorna::MARKER});
  // Three marker rows: subject 1 has one tagged "rest" and one tagged "task", subject 2 has one
  // tagged "rest". Subject 3 is registered below without any, so that a greyed row is listed too.
  addMarker(1, 1, QStringLiteral("rest"), 1.0, 2.0, 1);
  addMarker(1, 1, QStringLiteral("task"), 3.0, 4.0, 2);
  addMarker(2, 1, QStringLiteral("rest"), 1.0, 2.0, 1);
  registerRecording(3, 1);
  BoxLog boxes;
  deleteDialog.showWithSavedGeometry();
  EXPECT_EQ(items(deleteDialog.channelCombo),
            QStringList({"timing (files in batch)", "timing (database)"}));
  // Index -1 means no channel is chosen, and the table of subjects stays empty until the user
  // picks one, although the tags are already offered.
  EXPECT_EQ(deleteDialog.channelCombo->currentIndex(), -1);
  EXPECT_EQ(rows(), QStringList());
  EXPECT_EQ(items(deleteDialog.tagCombo), QStringList({"rest", "task"}));
  deleteDialog.channelCombo->setCurrentText(QStringLiteral("timing (database)"));
  EXPECT_TRUE(deleteDialog.tagCombo->isEnabled());
  EXPECT_EQ(rows(), QStringList({"1|true|checked|enabled", "2|true|checked|enabled",
                                 "3|false|unchecked|grey"}));
  // Subject 2 is taken out, so the deletion has to be limited by subject and tag at once: of the
  // three rows only subject 1's "rest" may go.
  check(1, false);
  QTest::mouseClick(deleteDialog.deleteButton, Qt::LeftButton);
  ASSERT_EQ(boxes.informative.size(), 1);
  // The question names the table, "marker", where the list said "timing (database)", and adds the
  // tag, which it leaves out for results tables.
  EXPECT_EQ(boxes.informative[0],
            QStringLiteral("Are you sure you wish to delete the selected data (channel=marker, "
                           "session=1, tag=rest) from 1 subjects?"));
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::MARKER));
  // Three rows less one. The remaining two are the "task" row of subject 1, spared by its tag, and
  // the "rest" row of subject 2, spared by its check.
  EXPECT_EQ(count(QStringLiteral("marker")), 2);
  EXPECT_EQ(count(QStringLiteral("marker"), id(QStringLiteral("tag")) + " = ?", {"task"}), 1);
  EXPECT_EQ(count(QStringLiteral("marker"), id(QStringLiteral("subject_marker")) + " = 2"), 1);
}

TEST_P(ResultsDialogs, ConnectionFailuresAreReportedWithoutThePassword) {
  // The capture starts before the first connection attempt, because the password is looked for in
  // everything logged from here on, not only in the box.
  vornaTest::LogCapture log;
  BoxLog boxes;
  if (server()) {
    // The wrong password contains the right one. It is also the text searched for below, so the
    // search is for what was really sent to the server.
    doc.studyDefinition.RESULTS_Sql_PassWord = QStringLiteral("wrong-") + password;
    // Reported, and the dialog, which would show nothing, stays closed.
    EXPECT_FALSE(deleteDialog.showWithSavedGeometry());
    EXPECT_FALSE(deleteDialog.isVisible());
    ASSERT_EQ(boxes.texts, QStringList({"Database could not be opened!"}));
    // After a failed opening no connection is held, not even a closed one; handle() is null.
    EXPECT_EQ(deleteDialog.connection().handle(), nullptr);
  } else {
    // An empty file (no file at all is refused before the connection) opens and lacks the
    // registration tables: one message only.
    doc.studyDefinition.RESULTS_Sql_FileInStudyFolder = QStringLiteral("fresh.sqlite");
    // SQLite takes a file of zero length for an empty database. The connection succeeds and the
    // check for the registration tables is what fails.
    QFile empty(folder + QStringLiteral("fresh.sqlite"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // SQLite needs no password, but the report prints a line for it all the same. Setting one here
    // lets the masking be tested on this backend as well.
    doc.studyDefinition.RESULTS_Sql_PassWord = QStringLiteral("hunter2");
    EXPECT_FALSE(deleteDialog.showWithSavedGeometry());
    EXPECT_FALSE(deleteDialog.isVisible());
    ASSERT_EQ(boxes.texts, QStringList({"\"subjects\" table could not be found!"}));
  }
  // value(0) gives an empty string when no box came up, so a missing report fails the expectations
  // below and does not end the test program.
  const QString report = boxes.informative.value(0);
  EXPECT_TRUE(report.startsWith(QStringLiteral("\n\nSQL database: "))) << report.toStdString();
  EXPECT_TRUE(report.endsWith(QStringLiteral("SQL password: ********\n\n")));
  const QString secret = doc.studyDefinition.RESULTS_Sql_PassWord;
  EXPECT_FALSE(report.contains(secret));
  EXPECT_FALSE(log.lines.join('\n').contains(secret));

  // The timing editor reports both tables together and does not open.
  boxes.texts.clear();
  // The settings are still the failing ones. The editor has its own connection and its own check,
  // so it has to come to its own refusal, and in one box even where both tables are missing.
  EXPECT_FALSE(editor.showWithSavedGeometry());
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(boxes.texts.size(), 1);
  if (!server()) {
    EXPECT_EQ(boxes.texts.value(0),
              QStringLiteral("\"subjects\" or \"sessions\" table could not be found!"));
  }
}

// Showing a dialog again connects again under the same fixed name. The old connection has to be
// released first, or Qt would replace it with a warning while a handle is still alive.
TEST_P(ResultsDialogs, ASecondShowingReleasesTheFirstConnection) {
  createTables({QVorna::MARKER});
  BoxLog boxes;
  deleteDialog.showWithSavedGeometry();
  const QSqlDatabase* first = deleteDialog.connection().handle();
  ASSERT_TRUE(deleteDialog.connection().ready());
  deleteDialog.showWithSavedGeometry();
  EXPECT_TRUE(deleteDialog.connection().ready());
  EXPECT_EQ(QSqlDatabase::connectionNames().count(QVornaDeleteDataDialog::connectionName()), 1);
  // The dialog and the analysis thread must not share a name: with one name, closing the dialog's
  // connection would take away the thread's.
  EXPECT_NE(QVornaDeleteDataDialog::connectionName(), thread.databaseConnectionName());
  (void)first;
  ASSERT_TRUE(editor.showWithSavedGeometry());
  ASSERT_TRUE(editor.showWithSavedGeometry());
  EXPECT_EQ(QSqlDatabase::connectionNames().count(QVornaTimingEditorDialog::connectionName()), 1);
  EXPECT_EQ(boxes.texts, QStringList());
  // An unsupported driver is refused before anything opens.
  doc.studyDefinition.RESULTS_Sql_Driver = QStringLiteral("QODBC");
  // The dialog holds a working connection from before. The refused driver must leave it with none,
  // not with the old one, as ready() and the empty list show.
  deleteDialog.showWithSavedGeometry();
  EXPECT_EQ(boxes.texts, QStringList({"Unsupported database driver!"}));
  EXPECT_FALSE(deleteDialog.connection().ready());
  // The rows of the earlier showing are gone too, so nothing from the previous connection can be
  // checked and deleted.
  EXPECT_EQ(rows(), QStringList());
  // No statement runs without a checked connection: choosing a channel leaves the table empty.
  deleteDialog.channelCombo->addItem(QStringLiteral("ecg"));
  // The failed showing left no results table to choose, so the item is put in by hand. Choosing it
  // starts the same refill as a user's choice, which has to stop before any query.
  deleteDialog.channelCombo->setCurrentText(QStringLiteral("ecg"));
  EXPECT_EQ(rows(), QStringList());
}

// Three marker rows make two entries, since rows with the same subject, session and tag belong
// together. The four entry lists run in parallel: index i in each of them describes the same
// entry.
TEST_P(ResultsDialogs, TimingEditorGroupsTheMarkerRowsIntoEntries) {
  createTables({QVorna::MARKER});
  addMarker(1, 1, QStringLiteral("rest"), 5.25, 6.0, 1, 0);
  // A null of type int is bound as SQL NULL, the state of a row without a condition. The editor
  // reads it as condition code 0.
  addMarker(1, 1, QStringLiteral("rest"), 7.0, 7.5, QVariant(QMetaType::fromType<int>()), 1);
  addMarker(2, 1, QStringLiteral("task"), 1.0, 3.0, 2, 0);
  BoxLog boxes;
  ASSERT_TRUE(editor.showWithSavedGeometry());
  EXPECT_EQ(editor.entrySubjects, QStringList({"1", "2"}));
  EXPECT_EQ(editor.entrySessions, QStringList({"1", "1"}));
  EXPECT_EQ(editor.entryTags, QStringList({"rest", "task"}));
  ASSERT_EQ(editor.entrySegments.size(), 2);
  ASSERT_EQ(editor.entrySegments[0].size(), 2u);
  EXPECT_DOUBLE_EQ(editor.entrySegments[0][0].start, 5.25);
  EXPECT_DOUBLE_EQ(editor.entrySegments[0][0].end, 6.0);
  EXPECT_EQ(editor.entrySegments[0][1].conditionCode, 0); // NULL condition
  // Right after the fill the selectors show the first entry.
  EXPECT_EQ(editor.subjectCombo->currentText(), QStringLiteral("1"));
  // Only the first entry is shown, with its two segments. None of the selectors is at "all", so
  // there are no leading columns and column 1 is the start time.
  EXPECT_EQ(editor.timingEditorTable->rowCount(), 2);
  EXPECT_EQ(editor.timingEditorTable->item(0, 1)->text(), QStringLiteral("5.25"));
  // Asks the database directly for one subject, session and tag, here the entry the selectors do
  // not show, so the result cannot come from the displayed table.
  const auto segments = editor.readMarkerSegments("2", "1", "task");
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_DOUBLE_EQ(segments[0].end, 3.0);

  // The session selector stays at "1", which both entries share. With subject and tag at "all"
  // both match, giving 2 + 1 = 3 rows.
  editor.subjectCombo->setCurrentText(QStringLiteral("all"));
  editor.tagCombo->setCurrentText(QStringLiteral("all"));
  EXPECT_EQ(editor.timingEditorTable->rowCount(), 3);
  const QString png =
      outputFile(("timingeditor-" + vornaTest::backendName({GetParam(), 0}) + ".png").c_str());
  EXPECT_TRUE(editor.grab().toImage().save(png));
  EXPECT_EQ(boxes.texts, QStringList());
}

// Every column but the stretching last one is as wide as its header needs ("SegmentNr" whole),
// over an empty table as over the rows of one entry and of all entries.
TEST_P(ResultsDialogs, TimingEditorColumnsShowTheirWholeHeaders) {
  createTables({QVorna::MARKER});
  BoxLog boxes;
  // The lambda returns nothing on purpose: ASSERT_GE leaves the enclosing function with a bare
  // return, which a function with a result would not allow.
  const auto expectWholeHeaders = [this](const char* state) {
    SCOPED_TRACE(state);
    const QTableWidget* t = editor.timingEditorTable;
    ASSERT_GE(t->columnCount(), 6);
    // Counted from the end, because the Subject, Session and Tag columns come and go at the front.
    // The last but one is "SegmentNr" with six columns as with nine.
    EXPECT_EQ(t->horizontalHeaderItem(t->columnCount() - 2)->text(), QStringLiteral("SegmentNr"));
    for (int c = 0; c + 1 < t->columnCount(); ++c)
      EXPECT_GE(t->columnWidth(c), t->horizontalHeader()->sectionSizeHint(c))
          << t->horizontalHeaderItem(c)->text().toStdString();
  };
  // The form already has columns before it is ever shown, so their widths have to be set at
  // construction and not only by a fill.
  expectWholeHeaders("before any showing");
  ASSERT_TRUE(editor.showWithSavedGeometry());
  expectWholeHeaders("no rows");
  addMarker(1, 1, QStringLiteral("rest"), 5.25, 6.0, 1, 0);
  addMarker(2, 1, QStringLiteral("task"), 1.0, 3.0, 2, 0);
  ASSERT_TRUE(editor.showWithSavedGeometry());
  expectWholeHeaders("one entry");
  // Choosing "all" adds a Tag column and moves the others one place to the right. Widths kept by
  // column number would then sit under the wrong headers.
  editor.tagCombo->setCurrentText(QStringLiteral("all"));
  expectWholeHeaders("all tags");
  EXPECT_EQ(boxes.texts, QStringList());
}

TEST_P(ResultsDialogs, ARowTheMarkerAnalysisSavedShowsItsStartAndEnd) {
  // Here the analysis itself writes the row that the editor reads, where the other tests insert
  // theirs through a helper. A mismatch between what is saved and what is read back shows up only
  // this way.
  thread.analysisType = QVorna::MARKER;
  thread.studyDefinition.MARKER_SaveTimingFiles = false;
  thread.studyDefinition.MARKER_SegmentsTag = QStringLiteral("cues");
  addRecording(QStringLiteral("Status"), 100.0, 60.0);
  // Registers subject 7, session 2, the numbers of the fixture's recording, then closes the
  // connection again. It has to come before the analysis, as result rows refer to a registered
  // subject and session.
  prepareSave(QVorna::MARKER);
  // One segment with condition 4 from 3.25 s to 4.5 s. Both times have a fraction, so a loss of
  // the part below a second would be seen.
  doc.timingSet.conditions["cues"] = vornaTest::segments({{4, 3.25, 4.5}});
  bool stopped = false;
  ASSERT_EQ(thread.runMarkerAnalysis(&stopped, 1, 0), QString());
  BoxLog boxes;
  ASSERT_TRUE(editor.showWithSavedGeometry());
  ASSERT_EQ(editor.timingEditorTable->rowCount(), 1);
  EXPECT_EQ(editor.entrySubjects, QStringList({"7"}));
  EXPECT_EQ(editor.entryTags, QStringList({"cues"}));
  const QTableWidget* t = editor.timingEditorTable;
  EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("4"));
  EXPECT_EQ(t->item(0, 1)->text(), QStringLiteral("3.25"));
  EXPECT_EQ(t->item(0, 2)->text(), QStringLiteral("4.5"));
  // The duration is worked out as end less start: 4.5 - 3.25 = 1.25.
  EXPECT_EQ(t->item(0, 3)->text(), QStringLiteral("1.25"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, ResultsDialogs,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

// --- timing files of the batch (SQLite only: the files are the same on every backend) ---------

class BatchTimingDialogs : public ResultsDialogs {
protected:
  // GTEST_SKIP in the base class leaves only the base SetUp(). Without the test of IsSkipped()
  // this one would go on and create tables on a database that was never set up.
  void SetUp() override {
    ResultsDialogs::SetUp();
    if (IsSkipped())
      return;
    createTables({QVorna::MARKER});
    // `folder` ends in a slash and is filled by the base SetUp(), so this line cannot come
    // earlier. The trailing slash is kept here too, as the tests simply append file names.
    batchFolder = folder + QStringLiteral("batch/");
    QDir().mkpath(batchFolder);
  }
  // Writes one timing file with a list for each tag and returns its full path, ready for the batch
  // list. Saving is checked with EXPECT and not ASSERT because the function returns a value.
  QString writeTiming(const QString& name,
                      const std::map<std::string, std::vector<vornaTest::SegmentRow>>& sets) {
    vornaFileTypes::vornaTimingSet set;
    for (const auto& [tag, rows] : sets)
      set.conditions[tag] = vornaTest::segments(rows);
    const QString path = batchFolder + name;
    EXPECT_TRUE(set.save(vornaIo::vornaString(path), true));
    return path;
  }
  // A file that cannot be read gives the same empty list as a file without any lists. Where the
  // difference matters, the test also asks whether the file exists.
  QStringList tagsOf(const QString& path) {
    vornaFileTypes::vornaTimingSet set;
    QStringList out;
    if (set.read(vornaIo::vornaString(path)))
      for (const auto& [tag, s] : set.conditions)
        out << QString::fromStdString(tag);
    return out;
  }
  QString batchFolder;
};

TEST(BatchTimingFileRule, DeleteDialogFindsTimingFilesByTheDataFormat) {
  const QString bdf = QVornaDeleteDataDialog::dataFormatExtension(QVorna::BDF);
  const QString txt = QVornaDeleteDataDialog::dataFormatExtension(QVorna::TXT);
  const QString drims = QVornaDeleteDataDialog::dataFormatExtension(QVorna::DRIMS);
  struct Case {
    const char* path;
    QString extension;
    const char* timing;
  };
  // "s01.bdf" has its extension replaced, while "s01.BDF" keeps its name and gets ".t" added. Only
  // the last extension goes: "x.bdf.bdf" becomes "x.bdf.t". For a format without an extension
  // there is nothing to replace, so "s01.bdf" becomes "s01.bdf.t".
  const Case cases[] = {
      {"s01.t", bdf, "s01.t"},         {"s01.bdf", bdf, "s01.t"},
      {"s01.BDF", bdf, "s01.BDF.t"},   {"s01.txt", txt, ""},
      {"data.tmp/s01.bdf", bdf, ""},   {"s01.edf", bdf, ""},
      {"s01.bdf", drims, "s01.bdf.t"}, {"x.bdf.bdf", bdf, "x.bdf.t"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QVornaDeleteDataDialog::batchTimingFile(QLatin1String(c.path), c.extension),
              QLatin1String(c.timing))
        << c.path;
  EXPECT_EQ(drims, QString());
  EXPECT_EQ(QVornaDeleteDataDialog::dataFormatExtension(QVorna::GTEC), QString());
}

TEST(BatchTimingFileRule, TimingEditorFileAndNumbers) {
  // The editor's rule looks at the file name alone and at no data format. A dot in a folder name
  // is no extension: "v1.2/rec" becomes "v1.2/rec.t", not "v1.t". Names ending in ".t" or ".ta"
  // stay as they are.
  const std::pair<const char*, const char*> paths[] = {{"S01/abc00203.bdf", "S01/abc00203.t"},
                                                       {"x.t", "x.t"},
                                                       {"x.ta", "x.ta"},
                                                       {"data", "data.t"},
                                                       {"v1.2/rec", "v1.2/rec.t"}};
  for (const auto& [path, want] : paths)
    EXPECT_EQ(QVornaTimingEditorDialog::timingFileOf(QLatin1String(path)), QLatin1String(want))
        << path;
  // After three letters come three characters for the subject and two for the session: "abc00203"
  // gives 002 and 03, so 2 and 3. Parts that are no number or are negative give 0: in "abc-0101"
  // the subject part is "-01", hence 0, while the session part "01" still gives 1.
  const std::tuple<const char*, int, int> numbers[] = {
      {"abc00203.t", 2, 3}, {"abc12.t", 0, 0},        {"ab", 0, 0},
      {"abcxyz01.t", 0, 1}, {"physio-4.1.0.t", 0, 0}, {"abc-0101.t", 0, 1}};
  for (const auto& [name, subject, session] : numbers) {
    // Both start at -1, which is never expected, so a result of 0 proves that the function wrote
    // it.
    int s = -1, n = -1;
    QVornaTimingEditorDialog::fileNumbers(QLatin1String(name), &s, &n);
    EXPECT_EQ(s, subject) << name;
    EXPECT_EQ(n, session) << name;
  }
}

TEST_P(BatchTimingDialogs, DeletingATagRewritesExactlyTheCheckedFiles) {
  // The four files cover the cases: "rest" beside another list in the first two, "rest" alone in
  // the third, and no "rest" at all in the fourth.
  const QString a =
      writeTiming(QStringLiteral("abc00101.t"), {{"rest", {{1, 0, 1}}}, {"task", {{2, 1, 2}}}});
  const QString b =
      writeTiming(QStringLiteral("abc00201.t"), {{"rest", {{1, 0, 1}}}, {"other", {{3, 1, 2}}}});
  const QString c = writeTiming(QStringLiteral("abc00301.t"), {{"rest", {{1, 0, 1}}}});
  const QString d = writeTiming(QStringLiteral("abc00401.t"), {{"task", {{1, 0, 1}}}});
  manager.batchList = {a, b, c, d};
  registerRecording(1, 1);
  BoxLog boxes;
  deleteDialog.showWithSavedGeometry();
  // Tags come in the order in which the batch first shows them, each once: "rest" and "task" from
  // the first file, "other" from the second.
  EXPECT_EQ(items(deleteDialog.tagCombo), QStringList({"rest", "task", "other"}));
  deleteDialog.channelCombo->setCurrentText(QStringLiteral("timing (files in batch)"));
  deleteDialog.tagCombo->setCurrentText(QStringLiteral("rest"));
  EXPECT_EQ(rows(),
            QStringList({"abc00101.t|true|checked|enabled", "abc00201.t|true|checked|enabled",
                         "abc00301.t|true|checked|enabled"}));
  check(1, false);
  // The first file becomes unreadable before the deletion: it is skipped and named.
  const QString unreadable = batchFolder + QStringLiteral("abc00101.t");
  // Moving the file away after the list was filled leaves a checked row whose file is gone. The
  // deletion has to carry on with the remaining files and report this one in a second box.
  QFile::rename(unreadable, unreadable + QStringLiteral(".away"));
  QTest::mouseClick(deleteDialog.deleteButton, Qt::LeftButton);
  ASSERT_EQ(boxes.texts.size(), 2);
  EXPECT_EQ(boxes.texts[0], QStringLiteral("Deleting tags in timing files cannot be undone! "));
  EXPECT_EQ(boxes.informative[0],
            QStringLiteral("Are you sure you wish to delete the segments tagged \"rest\"?"));
  EXPECT_TRUE(boxes.informative[1].contains(unreadable)) << boxes.informative[1].toStdString();
  // A rewrite must not bring a missing file back into being. The check stands before the rename
  // below, which does put the file back.
  EXPECT_FALSE(QFileInfo::exists(unreadable));
  QFile::rename(unreadable + QStringLiteral(".away"), unreadable);
  // The first file was checked but away, so it still has both lists. The second was unchecked and
  // is untouched as well; only the third lost "rest".
  EXPECT_EQ(tagsOf(a), QStringList({"rest", "task"}));
  EXPECT_EQ(tagsOf(b), QStringList({"other", "rest"}));
  EXPECT_EQ(tagsOf(c), QStringList());
  // Taking out the only list leaves the file in place without lists; it is not removed.
  EXPECT_TRUE(QFileInfo::exists(c));
  EXPECT_EQ(tagsOf(d), QStringList({"task"}));
  // The refilled list holds the file not checked, still unchecked; the deleted one is gone.
  EXPECT_EQ(rows(), QStringList({"abc00201.t|true|unchecked|enabled"}));
  // The files of another tag the user has not touched come checked (the one away at the
  // refill is not listed).
  deleteDialog.tagCombo->setCurrentText(QStringLiteral("task"));
  EXPECT_EQ(rows(), QStringList({"abc00401.t|true|checked|enabled"}));
}

TEST_P(BatchTimingDialogs, TimingEditorReadsTheBatchFilesAsEntries) {
  // Four "task" segments and one "rest" segment make five rows for this file, and the copy below
  // doubles them.
  const QString a = writeTiming(
      QStringLiteral("abc00203.t"),
      {{"task", {{1, 0, 1}, {2, 1, 2}, {1, 2, 3}, {1, 3, 4}}}, {"rest", {{5, 0, 0.5}}}});
  // A second file with the same numbers and tag gives a second, equal entry.
  QDir().mkpath(batchFolder + QStringLiteral("S02"));
  const QString b = batchFolder + QStringLiteral("S02/abc00203.t");
  QFile::copy(a, b);
  // The batch names the first file by its recording, the second by the timing file itself, and a
  // third whose timing file does not exist. The third adds no entry.
  manager.batchList = {batchFolder + QStringLiteral("abc00203.bdf"), b,
                       batchFolder + QStringLiteral("missing.bdf")};
  // The files are shown unchecked against their recordings' lengths, which a box says.
  BoxLog boxes;
  editor.sourceCombo->setCurrentText(QStringLiteral("Files in batch"));
  ASSERT_TRUE(editor.showWithSavedGeometry());
  // Within a file the tags come sorted, so "rest" precedes "task" although it was written second.
  // The copy's entries follow, and the selector further down lists each tag once.
  EXPECT_EQ(editor.entryTags, QStringList({"rest", "task", "rest", "task"}));
  EXPECT_EQ(editor.entrySubjects, QStringList({"2", "2", "2", "2"}));
  EXPECT_EQ(editor.entrySessions, QStringList({"3", "3", "3", "3"}));
  EXPECT_EQ(items(editor.tagCombo), QStringList({"all", "rest", "task"}));
  // None "all": the first matching entry only.
  editor.tagCombo->setCurrentText(QStringLiteral("task"));
  // Two entries match subject 2, session 3 and "task", one from each file. Only the first is
  // shown, so there are 4 rows and not 8.
  EXPECT_EQ(editor.timingEditorTable->rowCount(), 4);
  // Tag "all": every entry, group after group.
  editor.tagCombo->setCurrentText(QStringLiteral("all"));
  // Two files of 4 + 1 segments each give 10 rows. Only the tag is at "all", so a single column
  // joins the usual six.
  EXPECT_EQ(editor.timingEditorTable->rowCount(), 10);
  EXPECT_EQ(editor.timingEditorTable->columnCount(), 7);
  EXPECT_EQ(editor.timingEditorTable->horizontalHeaderItem(0)->text(), QStringLiteral("Tag"));

  manager.batchList.clear();
  // Setting the text already chosen would signal no change. Going to the database and back makes
  // the editor read the batch list anew, which is empty by now.
  editor.sourceCombo->setCurrentText(QStringLiteral("Database"));
  editor.sourceCombo->setCurrentText(QStringLiteral("Files in batch"));
  EXPECT_EQ(items(editor.subjectCombo), QStringList({"all"}));
  EXPECT_EQ(editor.subjectCombo->currentIndex(), -1);
  EXPECT_EQ(editor.timingEditorTable->rowCount(), 0);
}

TEST_P(BatchTimingDialogs, TimingEditorNamesABatchFileItRefusesAndShowsNoneOfItsRows) {
  const QString good = writeTiming(QStringLiteral("abc00203.t"), {{"task", {{1, 0, 1}}}});
  const QString bad = batchFolder + QStringLiteral("abc00301.t");
  vornaTest::writeBytes(bad.toStdString(), "Condition\tStart\tEnd\n\nprobes:\n\n1\t12.5\t12.6\n"
                                           "2 abc 15.35\n");
  BoxLog boxes;
  manager.batchList = {good, bad};
  editor.sourceCombo->setCurrentText(QStringLiteral("Files in batch"));
  ASSERT_TRUE(editor.showWithSavedGeometry());
  EXPECT_EQ(editor.entryTags, QStringList({"task"}));
  // Texts and informative texts are searched together, so the test does not settle in which part
  // of the box the file is named.
  const QString all = (boxes.texts + boxes.informative).join(QLatin1Char('\n'));
  EXPECT_TRUE(all.contains(bad + QStringLiteral(", line 6 (\"2 abc 15.35\")")))
      << all.toStdString();
}

TEST_P(BatchTimingDialogs, TimingEditorHoldsEachFileToTheLengthItsRecordingsHeaderGives) {
  // BDF recordings of 150 s, read as BDF whatever data format the study has chosen.
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  editor.links.mainWindow = window.get();
  // The study's data format changes from turn to turn while the files stay BDF. The same findings
  // in both turns show that the length is read without regard to that setting.
  for (const int format : {QVorna::BDF, QVorna::ACQ}) {
    SCOPED_TRACE(format);
    window->setDataFormat(format, false);
    manager.batchList.clear();
    edfFixture::File recording;
    recording.signals.push_back({"Status", 1});
    // With one sample in each record, 150 samples make the 150 s to which the segments are held.
    recording.signals.back().digital.assign(150, 0);
    const QByteArray head = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\nold:\n";
    // A file that runs past the end, one that starts past it, and one whose recording's header
    // cannot be read.
    const struct {
      const char* stem;
      bool readable;
      // The first file's second segment, 140 to 200 s, is cut at 150 s. The second file has one
      // starting at 300 s, for which the whole file is refused. The third has the same 300 s
      // start, but without a readable header there is no length to compare it with.
      QByteArray rows;
    } files[] = {{"abc00101", true, "1\t10\t20\n2\t140\t200\n"},
                 {"abc00201", true, "1\t140\t200\n2\t300\t310\n"},
                 {"abc00301", false, "1\t300\t310\n"}};
    QStringList timing;
    for (const auto& f : files) {
      const QString stem = batchFolder + QLatin1String(f.stem);
      vornaTest::writeBytes((stem + QStringLiteral(".bdf")).toStdString(),
                            f.readable ? edfFixture::image(recording) : std::string("no header"));
      vornaTest::writeBytes((stem + QStringLiteral(".t")).toStdString(),
                            (head + f.rows).toStdString());
      manager.batchList << stem + QStringLiteral(".bdf");
      timing << stem + QStringLiteral(".t");
    }
    BoxLog boxes;
    editor.sourceCombo->setCurrentText(QStringLiteral("Files in batch"));
    // The opening's reading alone.
    boxes.texts.clear();
    boxes.informative.clear();
    ASSERT_TRUE(editor.showWithSavedGeometry());
    // One box carries the findings on all three files, so a long batch does not bring up a box for
    // each file.
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
    const QString box = boxes.texts.front() + QStringLiteral("\n\n") + boxes.informative.front();
    const QStringList expected = {
        timing[1] + QStringLiteral(", line 4: the segment starts at 300 s, at or after the "
                                   "recording's end at 150 s."),
        timing[0] + QStringLiteral(", line 4: the segment runs to 200 s, past the recording's end "
                                   "at 150 s: it ends there."),
        timing[2] + QStringLiteral(": the header of the recording ") + manager.batchList[2] +
            QStringLiteral(" cannot be read")};
    for (const QString& text : expected)
      EXPECT_TRUE(box.contains(text)) << text.toStdString() << "\n" << box.toStdString();
    // The refused file shows none of its rows; the segment that ran past the end ends there; the
    // unchecked file is shown as it is.
    EXPECT_EQ(editor.entrySubjects, QStringList({"1", "3"}));
    ASSERT_EQ(editor.entrySegments.size(), 2);
    // The cut segment is shown as 140 to 150 s. Subject 2 is missing from the entries, so index 1
    // below belongs to subject 3.
    EXPECT_TRUE(vornaTest::sameSegments(editor.entrySegments[0], {{1, 10, 20}, {2, 140, 150}}));
    EXPECT_TRUE(vornaTest::sameSegments(editor.entrySegments[1], {{1, 300, 310}}));
  }
}

// Each broken file is refused by the timing editor, the delete tool and the marker analysis in
// the same words, naming its line; none of its lists is shown, offered or used.
TEST_P(BatchTimingDialogs, EveryReaderRefusesABrokenTimingFileInTheSameWords) {
  const QString recording = batchFolder + QStringLiteral("abc00101.bdf");
  const QString timing = batchFolder + QStringLiteral("abc00101.t");
  vornaTest::writeTimingRecording(recording);
  manager.batchList = {recording};
  registerRecording(1, 1);
  // The thread gets the same recording the dialogs find in the batch, so all three readers work on
  // the one timing file beside it.
  thread.fileList = {recording};
  thread.dataFormat = QVorna::BDF;
  thread.studyDefinition.MARKER_ModificationDataInTimingFileStatus = true;
  thread.studyDefinition.MARKER_ModificationDataOutTimingFileStatus = true;
  // The broken row is in the list the analysis modifies: the only one it holds to the recording.
  thread.studyDefinition.MARKER_ModifyInputTag = QStringLiteral("cues");
  // The analysis holds the segments to its data set's length, which the opening takes from the
  // header.
  doc.dataSets.front()->signalList.RecordingLength = vornaTest::kTimingRecordingSeconds;
  // The source is chosen before any log exists and before the timing file is written, so the boxes
  // counted in the loop come from the showings there.
  editor.sourceCombo->setCurrentText(QStringLiteral("Files in batch"));
  for (const vornaTest::BrokenTimingFile& file : vornaTest::kBrokenTimingFiles) {
    SCOPED_TRACE(file.name);
    // Each turn writes over the same file. A reader that kept an earlier reading would give the
    // refusal of the turn before.
    vornaTest::writeBytes(timing.toStdString(), vornaTest::timingFileText(file.row));
    const QString refusal = vornaTest::timingRefusal(timing, file);
    {
      BoxLog boxes;
      // The editor still opens when its only file is refused. It says why and shows no entry,
      // unlike a failed database connection, which keeps it closed.
      ASSERT_TRUE(editor.showWithSavedGeometry());
      EXPECT_EQ(boxes.informative.join(QLatin1Char('|')).toStdString(), refusal.toStdString());
      EXPECT_TRUE(editor.entryTags.isEmpty());
    }
    {
      BoxLog boxes;
      ASSERT_TRUE(deleteDialog.showWithSavedGeometry());
      EXPECT_EQ(boxes.texts, QStringList({"These timing files are not listed:"}));
      EXPECT_EQ(boxes.informative.join(QLatin1Char('|')).toStdString(), refusal.toStdString());
      // findText() gives -1 for a text that is not in the box: a list from a refused file must not
      // even be offered for deletion.
      EXPECT_EQ(deleteDialog.tagCombo->findText(QStringLiteral("cues")), -1);
    }
    // The analysis returns its refusal as text and brings up no box. Comparing it as std::string
    // makes a failure print readable words.
    EXPECT_EQ(thread.readTimingFile(0).toStdString(), refusal.toStdString());
  }
}

// The delete tool takes one list out of a file and leaves every other byte as the user wrote
// it: the other lists' numbers, columns, blank lines and line ends.
TEST_P(BatchTimingDialogs, DeletingATagLeavesTheOtherListsByteForByte) {
  const QString path = batchFolder + QStringLiteral("abc00101.t");
  const std::string head = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";
  // Written irregularly on purpose: double spaces, trailing zeros, an extra word, a row before any
  // tag, and one CRLF line end among plain ones. Reading the lists and saving them again could not
  // give these bytes back.
  const std::string before = "1  0.50  1.250  note\n\nalpha:\n2\t3.0\t4.00\t1\t1\t1\r\n\n";
  // The part to be removed runs from the tag line through the empty line after its last row, so
  // the expected result is simply the text before joined to the text after.
  const std::string rest = "rest:\n\n1\t5\t6\t1\t1\t1\n\n";
  // A space before the colon and a number written as 9e0 have to survive as well, and the list
  // must still be recognised as "zeta".
  const std::string after = "zeta :\n7 8.125 9e0\n";
  vornaTest::writeBytes(path.toStdString(), head + before + rest + after);
  manager.batchList = {path};
  registerRecording(1, 1);
  BoxLog boxes;
  ASSERT_TRUE(deleteDialog.showWithSavedGeometry());
  deleteDialog.channelCombo->setCurrentText(QStringLiteral("timing (files in batch)"));
  deleteDialog.tagCombo->setCurrentText(QStringLiteral("rest"));
  ASSERT_EQ(rows(), QStringList({"abc00101.t|true|checked|enabled"}));
  QTest::mouseClick(deleteDialog.deleteButton, Qt::LeftButton);
  EXPECT_EQ(boxes.texts, QStringList({"Deleting tags in timing files cannot be undone! "}));
  EXPECT_EQ(vornaTest::readBytes(path.toStdString()), head + before + after);
  // The file can still be read after the cut. The row that stood before any tag line is the list
  // "default".
  EXPECT_EQ(tagsOf(path), QStringList({"alpha", "default", "zeta"}));
}

INSTANTIATE_TEST_SUITE_P(Sqlite, BatchTimingDialogs, testing::Values(Backend::Sqlite),
                         vornaTest::backendName);

// --- a study that has stored nothing yet (SQLite: the results file is what is missing) -------

class StudyWithoutResults : public ResultsDialogs {};

// Goes through both dialogs with both ways of naming the file. Each has to refuse with the path
// that the settings in force lead to.
TEST_P(StudyWithoutResults, TheTimingEditorAndTheDeleteDialogRefuseClearlyAndMakeNoFile) {
  struct Case {
    const char* name;
    bool absolute; // the absolute-path setting, else the file in the study folder
    bool deleting; // the delete dialog, else the timing editor
  };
  for (const Case& c :
       {Case{"in the study folder", false, false}, Case{"absolute path", true, false},
        Case{"delete, in the study folder", false, true},
        Case{"delete, absolute path", true, true}}) {
    SCOPED_TRACE(c.name);
    QVornaData::QVornaDef& def = doc.studyDefinition;
    // Neither name is the "results.sqlite" of the fixture, so a database made during set-up cannot
    // be taken for the missing one.
    const QString file = folder + QLatin1String(c.absolute ? "elsewhere.sqlite" : "VORNAdb.sqlite");
    // The flags are always opposite, yet both paths are filled in. In the absolute case the
    // message must name "elsewhere.sqlite", not the unused name in the study folder.
    def.RESULTS_Sql_AbsoluteFilePathStatus = c.absolute;
    def.RESULTS_Sql_AbsoluteFilePath = file;
    def.RESULTS_Sql_FileInStudyFolderStatus = !c.absolute;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("VORNAdb.sqlite");
    BoxLog boxes;
    if (c.deleting) {
      EXPECT_FALSE(deleteDialog.showWithSavedGeometry());
      EXPECT_FALSE(deleteDialog.isVisible());
    } else {
      EXPECT_FALSE(editor.showWithSavedGeometry());
      EXPECT_FALSE(editor.isVisible());
    }
    EXPECT_EQ(boxes.texts,
              QStringList({QStringLiteral("The results database %1 is missing: no analysis has "
                                          "stored results there yet, or the study's results "
                                          "settings name another file.")
                               .arg(QDir::toNativeSeparators(file))}));
    // SQLite creates a missing database file when a connection to it is opened and used. This
    // holds only if the dialogs look for the file before they connect.
    EXPECT_FALSE(QFileInfo::exists(file));
  }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, StudyWithoutResults, testing::Values(Backend::Sqlite),
                         vornaTest::backendName);

// --- the segments table, from entries in memory -----------------------------------------------

class SegmentsTable : public testing::Test {
protected:
  // Adds one element to each of the four parallel lists. They have to be of equal length, since
  // the table matches subject, session, tag and segments by index.
  void entry(const char* subject, const char* session, const char* tag,
             const std::vector<vornaTest::SegmentRow>& rows) {
    editor.entrySubjects << QLatin1String(subject);
    editor.entrySessions << QLatin1String(session);
    editor.entryTags << QLatin1String(tag);
    editor.entrySegments << vornaTest::segments(rows);
  }
  void choose(const char* subject, const char* session, const char* tag) {
    for (auto [combo, text] :
         {std::pair{editor.subjectCombo, subject}, std::pair{editor.sessionCombo, session},
          std::pair{editor.tagCombo, tag}}) {
      // On a combo box that cannot be edited, setCurrentText() ignores a text it does not list.
      // These tests fill the entries by hand, so the item may have to be added first.
      if (combo->findText(QLatin1String(text)) < 0)
        combo->addItem(QLatin1String(text));
      combo->setCurrentText(QLatin1String(text));
    }
    // The table is filled explicitly, because choosing a text that is already current signals no
    // change and would leave the old rows.
    editor.fillSegmentsTable();
  }
  QStringList headers() {
    QStringList out;
    for (int c = 0; c < editor.timingEditorTable->columnCount(); ++c)
      out << editor.timingEditorTable->horizontalHeaderItem(c)->text();
    return out;
  }
  QStringList column(int c) {
    QStringList out;
    for (int r = 0; r < editor.timingEditorTable->rowCount(); ++r)
      out << editor.timingEditorTable->item(r, c)->text();
    return out;
  }
  // Members are built in the order of their declaration, and a widget needs the application object
  // to exist. This line therefore has to stay above `editor`.
  QApplication& app = vornaTest::application(); // before any widget
  QVornaTimingEditorDialog editor;
};

TEST_F(SegmentsTable, HeadersGroupsAndNumbering) {
  // The conditions run 1, 2, 1, 1, so numbering by segment and numbering by condition give
  // different results. The start times try the number format, with a long fraction and a very
  // small value.
  entry("1", "1", "rest", {{1, 12.3456789, 13}, {2, 0.5, 1}, {1, 0.0000123, 1}, {1, 2, 3}});
  entry("1", "2", "rest", {{7, 1, 2}});
  entry("2", "1", "task", {{3, 1, 2}});
  choose("all", "all", "all");
  EXPECT_EQ(headers(), QStringList({"Subject", "Session", "Tag", "Condition", "Start", "End",
                                    "Duration", "SegmentNr", "ConditionNr"}));
  EXPECT_EQ(column(0), QStringList({"1", "1", "1", "1", "1", "2"}));
  // Six significant digits are shown: 12.3456789 becomes 12.3457, and 0.0000123 goes over to
  // 1.23e-05.
  EXPECT_EQ(column(4), QStringList({"12.3457", "0.5", "1.23e-05", "2", "1", "1"}));
  // The segment number starts again at 1 with each entry: four segments, then one, then one.
  EXPECT_EQ(column(7), QStringList({"1", "2", "3", "4", "1", "1"}));
  // The condition number counts the repeats of a code within its entry. Codes 1, 2, 1, 1 give 1,
  // 1, 2, 3: the first 2 starts its own count and the 1s go on counting past it.
  EXPECT_EQ(column(8), QStringList({"1", "1", "2", "3", "1", "1"}));
  EXPECT_FALSE(editor.timingEditorTable->item(0, 4)->flags().testFlag(Qt::ItemIsEditable));

  // A leading column appears only for a selector at "all", here the session. Subject 1 has 4 + 1
  // rows tagged "rest" over its two sessions.
  choose("1", "all", "rest");
  EXPECT_EQ(headers(), QStringList({"Session", "Condition", "Start", "End", "Duration", "SegmentNr",
                                    "ConditionNr"}));
  EXPECT_EQ(column(0), QStringList({"1", "1", "1", "1", "2"}));
  EXPECT_EQ(column(5), QStringList({"1", "2", "3", "4", "1"}));

  // Each of the three texts occurs in some entry, but no entry has all of them. The result is an
  // empty table with the six basic columns.
  choose("2", "2", "rest");
  EXPECT_EQ(headers().size(), 6);
  EXPECT_EQ(editor.timingEditorTable->rowCount(), 0);
}

// Every cell shows its whole number: a short duration (0.0136719 s showed as "0....") as a long
// start time, with the subject, session and tag columns shown or not.
TEST_F(SegmentsTable, EveryCellShowsItsWholeText) {
  entry("1", "1", "rest", {{1, 1.5, 1.5136719}, {2, 1234.56789, 1300.1234}, {1, 0.0000123, 1}});
  entry("12", "3", "task", {{-12345, 0.25, 0.2636719}});
  // Whether a text is cut short depends on real column widths, so the form has to be shown and
  // laid out before cells are measured.
  editor.show();
  for (const auto& [subject, session, tag] :
       {std::tuple{"1", "1", "rest"}, std::tuple{"all", "all", "all"}}) {
    SCOPED_TRACE(std::string(subject) + " " + session + " " + tag);
    choose(subject, session, tag);
    // Lets pending layout and resize events run, as the widths are measured right after this.
    QApplication::processEvents();
    ASSERT_GE(editor.timingEditorTable->rowCount(), 3);
    // The column is looked up by its header because it moves: Duration is column 3 for a single
    // entry and column 6 with all three selectors at "all". Row 0 is the same segment both times,
    // 1.5136719 - 1.5 = 0.0136719.
    EXPECT_EQ(editor.timingEditorTable->item(0, headers().indexOf("Duration"))->text(),
              QStringLiteral("0.0136719"));
    EXPECT_EQ(vornaTest::elidedCellTexts(editor.timingEditorTable), QStringList());
  }
  EXPECT_TRUE(editor.grab().save(
      QDir(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL)).filePath("timingeditor-numbers.png")));
}

TEST_F(SegmentsTable, RightAfterConstructionTheFormShowsItsPlaceholders) {
  // Looks at the forms as built, with no database, batch or showing behind them. The three rows in
  // each table are part of the form itself and hold no data.
  EXPECT_EQ(editor.sourceCombo->currentText(), QStringLiteral("Database"));
  EXPECT_EQ(editor.subjectCombo->currentText(), QStringLiteral("all"));
  EXPECT_EQ(editor.timingEditorTable->columnCount(), 6);
  EXPECT_EQ(editor.timingEditorTable->rowCount(), 3);
  QVornaDeleteDataDialog dialog;
  EXPECT_EQ(dialog.deleteDataTable->rowCount(), 3);
  EXPECT_EQ(dialog.channelCombo->currentText(), QString());
  EXPECT_EQ(dialog.sessionCombo->count(), 0);
  EXPECT_EQ(dialog.size(), QSize(456, 693));
  EXPECT_EQ(editor.size(), QSize(746, 693));
}

} // namespace

// The import-sessions dialog: the file list's checks against the naming convention and the data
// format, drops from the desktop, its look, and the registration of the listed recordings as
// subjects and sessions in a results database on SQLite, PostgreSQL and MariaDB.
#include "../study/memorycredentialstore.h"
#include "analysis/resultsstatement.h"
#include "dialogs/qvornaimportsessionsdialog.h"
#include "edffixture.h"
#include "mainwindow/qvornamain.h"
#include "resultsservers.h"
#include "shell/names.h"
#include "statistics/qvornacalculatorthread.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtTest/QTest>

#include <cmath>

namespace {

using QVornaDialogs::QVornaImportSessionsDialog;
using QVornaMainWindow::QVornaMain;

// Every message box while it lives: its icon and its text with the informative text (joined by an
// empty line, as the responder gets them); answered with Ok.
struct Boxes {
  Boxes() {
    previous = QVornaUi::setResponder([this](QMessageBox::Icon icon, const QString&,
                                             const QString& text, QMessageBox::StandardButtons) {
      icons << icon;
      texts << text;
      return QMessageBox::Ok;
    });
  }
  ~Boxes() { QVornaUi::setResponder(previous); }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;
  QList<QMessageBox::Icon> icons;
  QStringList texts;

private:
  QVornaUi::Responder previous;
};

// Every log line of the process while it lives.
class LogLines {
public:
  LogLines() {
    current() = this;
    previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
      if (current())
        current()->lines << m;
    });
  }
  ~LogLines() {
    qInstallMessageHandler(previous);
    current() = nullptr;
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  QStringList lines;

private:
  static LogLines*& current() {
    static LogLines* c = nullptr;
    return c;
  }
  QtMessageHandler previous;
};

// One main window for the whole file: the dialog is the window's own, wired as the program wires
// it.
class ImportSessionsWindow {
public:
  static QVornaMain& window() {
    static QVornaMain* w = vornaTest::mainWindow().release();
    return *w;
  }
  static QVornaImportSessionsDialog& dialog() { return *window().importSessionsDialog; }
};

// Drops `urls` on the dialog's list as the desktop does; whether the drop was accepted.
bool drop(const QList<QUrl>& urls) {
  QMimeData mime;
  mime.setUrls(urls);
  QWidget* target = ImportSessionsWindow::dialog().importSessionsList->viewport();
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &dropped);
  return dropped.isAccepted();
}

QList<QUrl> fileUrls(const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& p : paths)
    urls << QUrl::fromLocalFile(p);
  return urls;
}

class ImportSessionsList : public testing::Test {
protected:
  void SetUp() override {
    dialog().OnClearButton();
    ImportSessionsWindow::window().setDataFormat(QVorna::BDF, false);
  }
  static QVornaImportSessionsDialog& dialog() { return ImportSessionsWindow::dialog(); }
};

TEST_F(ImportSessionsList, NamesNeedSubjectAndSessionNumbersAndTheFormatsExtension) {
  struct Case {
    int format;
    const char* path;
    bool listed;
  };
  const Case cases[] = {
      {QVorna::BDF, "/data/abc00101.BDF", true},     // the extension test is on the lower-case name
      {QVorna::BDF, "/data/abc00101.bdf.txt", true}, // a substring, not the name's end
      {QVorna::TXT, "/data/abc00101.bdf.txt", true},
      {QVorna::TXT, "/data/abc00101.bdf", false},
      {QVorna::BDF, "/data/abc0011.bdf", false}, // positions 6 and 7: "1."
      {QVorna::BDF, "/data/abc001", false},      // shorter than seven characters
      {QVorna::BDF, "/data/ab", false},
      {QVorna::BDF, "/data/abc 12 3.bdf", true}, // blanks around the digits
      {QVorna::BDF, "/data/abc00001.bdf", true}, // subject 0
      // Other namings: a minus sign makes no negative subject or session number.
      {QVorna::ACQ, "/data/physio-4.1.0.acq", false},
      {QVorna::BDF, "/data/abc-0101.bdf", false},
      {QVorna::BDF, "/data/abc001-1.bdf", false},
      {QVorna::EGI, "/data/abc00101.raw", true},
      {QVorna::EGI, "/data/abc00101.bdf", false},
      {QVorna::ACQ, "/data/abc00101.anything", true},
      {QVorna::GTEC, "/data/abc00101.hdf5", true},
      {QVorna::DRIMS, "/data/abc00101.at1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    dialog().OnClearButton();
    ImportSessionsWindow::window().setDataFormat(c.format, false);
    Boxes boxes;
    EXPECT_EQ(dialog().addFiles({QString::fromLatin1(c.path)}), c.listed);
    EXPECT_EQ(dialog().listedFiles(),
              c.listed ? QStringList{QString::fromLatin1(c.path)} : QStringList());
    EXPECT_EQ(boxes.texts.size(), c.listed ? 0 : 1);
  }
  // No format chosen: any extension.
  QVornaImportSessionsDialog alone;
  Boxes boxes;
  EXPECT_TRUE(alone.addFiles({QStringLiteral("/data/abc00101.xyz")}));
  EXPECT_EQ(QVornaImportSessionsDialog::extensionOf(-1), QString());
  EXPECT_EQ(QVornaImportSessionsDialog::extensionOf(QVorna::VPD), QStringLiteral(".vpd"));
}

TEST_F(ImportSessionsList, ListedPathsAreSkippedAndTheRejectedOnesNamed) {
  Boxes boxes;
  const QString first = QStringLiteral("/data/abc00101.bdf");
  EXPECT_TRUE(dialog().addFiles({first}));
  EXPECT_TRUE(dialog().addFiles({first})); // already listed: silently skipped
  EXPECT_EQ(dialog().listedFiles(), QStringList{first});
  const QString twice = QStringLiteral("/data/abc00202.bdf");
  EXPECT_TRUE(dialog().addFiles({twice, twice})); // twice in one drop: listed twice
  EXPECT_EQ(dialog().listedFiles(), (QStringList{first, twice, twice}));
  EXPECT_TRUE(boxes.texts.isEmpty());

  dialog().OnClearButton();
  const QString bad = QStringLiteral("/data/wrong.bdf");
  EXPECT_FALSE(dialog().addFiles(
      {QStringLiteral("/data/abc00404.bdf"), bad, QStringLiteral("/data/abc00303.bdf")}));
  // Sorted by text.
  EXPECT_EQ(dialog().listedFiles(), (QStringList{QStringLiteral("/data/abc00303.bdf"),
                                                 QStringLiteral("/data/abc00404.bdf")}));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.icons.front(), QMessageBox::Information);
  EXPECT_TRUE(boxes.texts.front().startsWith(
      QStringLiteral("Some or all of the files could not be added!")));
  EXPECT_TRUE(boxes.texts.front().endsWith(
      QStringLiteral("The files with errors are:\n\n/data/wrong.bdf\n")))
      << boxes.texts.front().toStdString();
}

TEST_F(ImportSessionsList, DroppedFilesReachTheListAndWebLinksAreLeftOut) {
  Boxes boxes;
  EXPECT_TRUE(drop({QUrl::fromLocalFile(QStringLiteral("/data/abc00101.bdf")),
                    QUrl(QStringLiteral("https://example.org/abc00202.bdf"))}));
  EXPECT_EQ(dialog().listedFiles(), QStringList{QStringLiteral("/data/abc00101.bdf")});
  drop(fileUrls({QStringLiteral("/data/nonumber.bdf")}));
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(dialog().listedFiles().size(), 1);
  // Plain text carries no URLs: nothing happens.
  QMimeData text;
  text.setText(QStringLiteral("/data/abc00303.bdf"));
  QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dialog().importSessionsList->viewport(), &dropped);
  EXPECT_EQ(dialog().listedFiles().size(), 1);
  // Clear empties the list.
  QTest::mouseClick(dialog().clearButton, Qt::LeftButton);
  EXPECT_TRUE(dialog().listedFiles().isEmpty());
}

// Ok registers the listed files: while none is listed it is disabled, so the dialog asks nothing
// and stays open; the first file listed enables it, Clear disables it again.
TEST_F(ImportSessionsList, OkIsOfferedOnlyWhileFilesAreListed) {
  QVornaImportSessionsDialog& d = dialog();
  Boxes boxes;
  d.show();
  EXPECT_FALSE(d.okButton->isEnabled());
  EXPECT_FALSE(d.okButton->toolTip().isEmpty());
  // Return stays Ok's: no other button takes it over and clears the list or closes.
  EXPECT_TRUE(d.okButton->isDefault());
  EXPECT_FALSE(d.clearButton->isDefault());
  QTest::mouseClick(d.okButton, Qt::LeftButton);
  QTest::keyClick(&d, Qt::Key_Return);
  d.accept();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
  // A rejected drop lists nothing and enables nothing.
  drop(fileUrls({QStringLiteral("/data/nonumber.bdf")}));
  EXPECT_FALSE(d.okButton->isEnabled());
  drop(fileUrls({QStringLiteral("/data/abc00101.bdf")}));
  EXPECT_TRUE(d.okButton->isEnabled());
  EXPECT_TRUE(d.okButton->toolTip().isEmpty());
  // Clicked without the mouse: a mouse click would give Clear the focus, and with it the default
  // button's part, for the tests that follow.
  d.clearButton->click();
  EXPECT_FALSE(d.okButton->isEnabled());
  d.hide();
}

TEST_F(ImportSessionsList, FormAndScreenshotWithThreeFiles) {
  QVornaImportSessionsDialog& d = dialog();
  EXPECT_EQ(d.objectName(), QStringLiteral("QVornaImportSessionsDialog"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("VORNA (Qt version) - sessions/files import"));
  EXPECT_TRUE(d.okButton->isDefault());
  EXPECT_EQ(d.importSessionsList->dragDropMode(), QAbstractItemView::DropOnly);
  EXPECT_TRUE(d.importSessionsList->acceptDrops());
  ASSERT_TRUE(d.addFiles({QStringLiteral("/home/lab/study/raw/exp01203.bdf"),
                          QStringLiteral("/home/lab/study/raw/exp01201.bdf"),
                          QStringLiteral("/home/lab/study/raw/exp00702.bdf")}));
  d.resize(492, 390);
  d.show();
  QApplication::processEvents();
  const QImage picture = d.grab().toImage();
  d.hide();
  ASSERT_TRUE(picture.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/importsessions.png")));
  // The form's size, or what its laid-out texts need.
  EXPECT_GE(picture.width(), 492);
  EXPECT_EQ(picture.height(), 390);
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3)
      colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 8);
  // Each listed path is shown whole.
  const QFontMetrics metrics(d.importSessionsList->font());
  for (int i = 0; i < d.importSessionsList->count(); ++i)
    EXPECT_LE(metrics.horizontalAdvance(d.importSessionsList->item(i)->text()),
              d.importSessionsList->viewport()->width());
}

TEST_F(ImportSessionsList, TheMenuCommandRunsTheDialogWithItsGeometry) {
  vornaTest::ModalAnswerer cancel(QStringLiteral("QVornaImportSessionsDialog"), [](QWidget& modal) {
    modal.move(123, 77);
    QTest::mouseClick(modal.findChild<QPushButton*>(QStringLiteral("cancelButton")),
                      Qt::LeftButton);
  });
  ImportSessionsWindow::window().actionImportSessionsFiles->trigger();
  EXPECT_EQ(cancel.answered, 1);
  QSettings store(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
  EXPECT_FALSE(store.value(QStringLiteral("ImportSessionsGeometry")).toByteArray().isEmpty());
}

// --- registration ------------------------------------------------------------------------------

using vornaTest::Backend;
using vornaTest::backendName;

class ImportSessionsRegistration : public testing::TestWithParam<Backend> {
protected:
  void SetUp() override {
    if (!vornaTest::serverLoginFromEnvironment(GetParam(), serverPort, password))
      GTEST_SKIP() << "no database server: run through scripts/db-servers.sh";
    if (!server()) {
      // A password in the study is only ever masked, whatever the driver.
      password = QStringLiteral("sqlite-Secret-%1").arg(QCoreApplication::applicationPid());
    }
    static int counter = 0;
    databaseName =
        QStringLiteral("vis%1x%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    dialog().OnClearButton();
    window().setDataFormat(QVorna::BDF, false);
    QVornaData::QVornaDef& def = window().doc->studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = driver();
    def.RESULTS_Sql_AbsoluteFilePathStatus = !server();
    def.RESULTS_Sql_AbsoluteFilePath = sqliteFile();
    def.RESULTS_Sql_FileInStudyFolderStatus = false;
    def.RESULTS_Sql_DataBaseName = databaseName;
    def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
    def.RESULTS_Sql_ServerPort = server() ? serverPort : QStringLiteral("INVALID");
    def.RESULTS_Sql_UserName = QStringLiteral("vorna");
    def.RESULTS_Sql_PassWord = password;
    study = std::make_unique<vornaTest::TemporaryStudy>(window());
    if (server()) {
      // The first run on a server finds no database: it creates it and asks for a new run.
      const QStringList texts = run({QStringLiteral("/probe/abc09909.bdf")});
      dialog().OnClearButton();
      ASSERT_EQ(texts.size(), 1);
      EXPECT_TRUE(texts.front().endsWith(
          QStringLiteral("Database has now been initialized - please restart file import!")))
          << texts.front().toStdString();
      EXPECT_TRUE(serverHasDatabase());
      EXPECT_EQ(count(QStringLiteral("subjects")), 0);
      EXPECT_EQ(count(QStringLiteral("sessions")), 0);
    }
  }

  void TearDown() override {
    closeCheck();
    if (server() && !serverPort.isEmpty())
      dropDatabase();
    dialog().OnClearButton();
  }

  bool server() const { return GetParam() != Backend::Sqlite; }
  QString driver() const { return vornaTest::backendDriver(GetParam()); }
  static QVornaMain& window() { return ImportSessionsWindow::window(); }
  static QVornaImportSessionsDialog& dialog() { return ImportSessionsWindow::dialog(); }
  QString sqliteFile() const { return files.filePath(QStringLiteral("results.sqlite")); }
  // The study saved as it is set now.
  void saveStudy() { ASSERT_TRUE(study->save()); }

  // Drops `paths` on the shown dialog and clicks Ok; the message boxes' texts.
  QStringList run(const QStringList& paths) {
    Boxes boxes;
    dialog().show();
    if (!paths.isEmpty())
      drop(fileUrls(paths));
    QTest::mouseClick(dialog().okButton, Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_FALSE(QSqlDatabase::contains(QVornaImportSessionsDialog::connectionName()));
    lastIcons = boxes.icons;
    return boxes.texts;
  }

  // --- a second connection to the results database -------------------------------------------
  QString table(const QString& name) const {
    return GetParam() == Backend::PostgreSql ? databaseName + QLatin1Char('.') + name : name;
  }
  // Rows of `sql` (tables written {subjects} and {sessions}), each as its values joined by "|",
  // NULL for a null. SQLite goes through Python's sqlite3, the servers through a connection of
  // the test's own.
  QStringList rows(QString sql) {
    sql.replace(QStringLiteral("{subjects}"), table(QStringLiteral("subjects")));
    sql.replace(QStringLiteral("{sessions}"), table(QStringLiteral("sessions")));
    if (!server())
      return python(QStringLiteral("for r in c.execute(sys.argv[2]): print('|'.join('NULL' if v "
                                   "is None else str(v) for v in r))"),
                    sql);
    QSqlQuery q(check());
    QStringList out;
    if (!q.exec(sql)) {
      ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
      return out;
    }
    while (q.next()) {
      QStringList values;
      for (int i = 0; i < q.record().count(); ++i)
        values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
      out << values.join(QLatin1Char('|'));
    }
    return out;
  }
  int count(const QString& name) {
    const QStringList r = rows(QStringLiteral("SELECT COUNT(*) FROM {%1}").arg(name));
    return r.isEmpty() ? -1 : r.front().toInt();
  }
  // Runs statements on the second connection (SQLite: a script).
  void execute(const QStringList& statements) {
    if (!server()) {
      python(QStringLiteral("c.executescript(sys.argv[2]); c.commit()"),
             statements.join(QLatin1Char('\n')));
      return;
    }
    for (const QString& s : statements) {
      QSqlQuery q(check());
      EXPECT_TRUE(q.exec(s)) << q.lastError().text().toStdString() << " in " << s.toStdString();
    }
  }
  bool hasForeignKey() {
    if (!server())
      return rows(QStringLiteral("SELECT \"table\", \"from\", \"to\" FROM "
                                 "pragma_foreign_key_list('sessions')")) ==
             QStringList{QStringLiteral("subjects|subject_session|subject")};
    const QStringList r =
        rows(QStringLiteral("SELECT COUNT(*) FROM information_schema.table_constraints WHERE "
                            "constraint_type = 'FOREIGN KEY' AND table_name = 'sessions' AND "
                            "table_schema = '%1'")
                 .arg(databaseName));
    return r == QStringList{QStringLiteral("1")};
  }

  QStringList python(const QString& code, const QString& argument) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sqlite3, sys\nc = sqlite3.connect("
                            "sys.argv[1])\n") +
                 code,
             sqliteFile(), argument});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    out.removeAll(QString());
    return out;
  }

  QSqlDatabase check() {
    const QString name = QStringLiteral("importsessions-check");
    QSqlDatabase c = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                  : QSqlDatabase::addDatabase(driver(), name);
    if (!c.isOpen()) {
      c.setHostName(QStringLiteral("127.0.0.1"));
      c.setPort(serverPort.toInt());
      c.setUserName(QStringLiteral("vorna"));
      c.setPassword(password);
      c.setDatabaseName(databaseName);
      EXPECT_TRUE(c.open()) << c.lastError().text().toStdString();
    }
    return c;
  }
  void closeCheck() {
    const QString name = QStringLiteral("importsessions-check");
    if (QSqlDatabase::contains(name)) {
      QSqlDatabase::database(name, false).close();
      QSqlDatabase::removeDatabase(name);
    }
  }
  QSqlDatabase admin() {
    return vornaTest::serverAdminConnection(
        GetParam(), QStringLiteral("importsessions-admin-") + driver(), serverPort, password);
  }
  bool serverHasDatabase() {
    QSqlQuery q(admin());
    q.prepare(GetParam() == Backend::PostgreSql
                  ? QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?")
                  : QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.SCHEMATA WHERE "
                                   "SCHEMA_NAME = ?"));
    q.addBindValue(databaseName);
    return q.exec() && q.next();
  }
  void dropDatabase() {
    QSqlQuery q(admin());
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") +
           vornaTest::backendQuoted(GetParam(), databaseName));
  }

  vornaTest::ScopedMemoryStore credentials;
  QTemporaryDir files;
  QTemporaryDir recordings;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QString serverPort;
  QString password;
  QString databaseName;
  QList<QMessageBox::Icon> lastIcons;
};

const QString success =
    QStringLiteral("Files, subjects and sessions have been successfully registered in the "
                   "database!");

TEST_P(ImportSessionsRegistration, RegistersSubjectsAndSessionsAndReplacesPaths) {
  LogLines log;
  const QString a = QStringLiteral("/first/exp01203.bdf");
  const QString b = QStringLiteral("/first/exp01201.bdf");
  const QString c = QStringLiteral("/first/abc00702.bdf");
  EXPECT_EQ(run({a, b, c}), QStringList{success});
  EXPECT_EQ(lastIcons, QList<QMessageBox::Icon>{QMessageBox::Information});
  EXPECT_TRUE(hasForeignKey());
  EXPECT_EQ(rows(QStringLiteral("SELECT subject, age, sex FROM {subjects} ORDER BY subject")),
            (QStringList{QStringLiteral("7|NULL|NULL"), QStringLiteral("12|NULL|NULL")}));
  EXPECT_EQ(rows(QStringLiteral("SELECT subject_session, sessionnum, filename FROM {sessions} "
                                "ORDER BY subject_session, sessionnum")),
            (QStringList{QStringLiteral("7|2|") + c, QStringLiteral("12|1|") + b,
                         QStringLiteral("12|3|") + a}));
  // The list keeps its files after Ok.
  EXPECT_EQ(dialog().listedFiles(), (QStringList{c, b, a}));

  // A subject row keeps what others wrote into it; registering again replaces the path.
  execute({QStringLiteral("UPDATE %1 SET age = 31, sex = 2 WHERE subject = 12")
               .arg(table(QStringLiteral("subjects")))});
  dialog().OnClearButton();
  const QString moved = QStringLiteral("/second/exp01203.bdf");
  EXPECT_EQ(run({moved}), QStringList{success});
  EXPECT_EQ(rows(QStringLiteral("SELECT subject, age, sex FROM {subjects} ORDER BY subject")),
            (QStringList{QStringLiteral("7|NULL|NULL"), QStringLiteral("12|31|2")}));
  EXPECT_EQ(rows(QStringLiteral("SELECT filename FROM {sessions} WHERE subject_session = 12 AND "
                                "sessionnum = 3")),
            QStringList{moved});
  EXPECT_EQ(count(QStringLiteral("sessions")), 3);
  for (const QString& line : log.lines)
    EXPECT_FALSE(line.contains(password)) << line.toStdString();
}

TEST_P(ImportSessionsRegistration, ARecordingTheAnalysisRegisteredKeepsItsBareName) {
  // The analysis registers a recording by its bare name; importing the recording keeps that
  // form. A new row gets the path, as before. A first import makes the tables.
  const QString first = QStringLiteral("/data/abc00301.bdf");
  EXPECT_EQ(run({first}), QStringList{success});
  dialog().OnClearButton();
  execute({QStringLiteral("INSERT INTO %1 (subject) VALUES (1);")
               .arg(table(QStringLiteral("subjects"))),
           QStringLiteral("INSERT INTO %1 (subject_session, sessionnum, filename) VALUES (1, 1, "
                          "'77700101.bdf');")
               .arg(table(QStringLiteral("sessions")))});
  const QString again = QStringLiteral("/data/77700101.bdf");
  const QString other = QStringLiteral("/data/77700102.bdf");
  EXPECT_EQ(run({again, other}), QStringList{success});
  EXPECT_EQ(rows(QStringLiteral("SELECT subject_session, sessionnum, filename FROM {sessions} "
                                "ORDER BY subject_session, sessionnum")),
            (QStringList{QStringLiteral("1|1|77700101.bdf"), QStringLiteral("1|2|") + other,
                         QStringLiteral("3|1|") + first}));
}

TEST_P(ImportSessionsRegistration, OfTwoEntriesWithTheSameNumbersTheLaterPathStays) {
  const QString earlier = QStringLiteral("/a/exp01203.bdf");
  const QString later = QStringLiteral("/b/xyz01203.bdf");
  EXPECT_EQ(run({later, earlier}), QStringList{success});
  EXPECT_EQ(rows(QStringLiteral("SELECT subject_session, sessionnum, filename FROM {sessions}")),
            QStringList{QStringLiteral("12|3|") + later});
  EXPECT_EQ(count(QStringLiteral("subjects")), 1);
}

TEST_P(ImportSessionsRegistration, AnEmptyListRegistersNothingUntilAFileIsListed) {
  Boxes boxes;
  dialog().show();
  QTest::mouseClick(dialog().okButton, Qt::LeftButton);
  // Nothing asked, nothing opened: the dialog waits for files.
  EXPECT_TRUE(dialog().isVisible());
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
  EXPECT_FALSE(QSqlDatabase::contains(QVornaImportSessionsDialog::connectionName()));
  if (!server()) {
    EXPECT_FALSE(QFileInfo::exists(sqliteFile()));
  }
  // The first listed file is registered, the missing tables made with it.
  EXPECT_EQ(run({QStringLiteral("/r/abc00101.bdf")}), QStringList{success});
  EXPECT_EQ(count(QStringLiteral("subjects")), 1);
  EXPECT_EQ(count(QStringLiteral("sessions")), 1);
  EXPECT_TRUE(hasForeignKey());
}

TEST_P(ImportSessionsRegistration, AFailingEntryLeavesNoRowOfTheRun) {
  // The tables, with one earlier registration that the failing run leaves alone.
  ASSERT_EQ(run({QStringLiteral("/r/abc00909.bdf")}), QStringList{success});
  dialog().OnClearButton();
  // A trigger refuses session 3, the third entry in list order.
  switch (GetParam()) {
  case Backend::Sqlite:
    execute({QStringLiteral("CREATE TRIGGER refuse3 BEFORE INSERT ON sessions WHEN "
                            "NEW.sessionnum = 3 BEGIN SELECT RAISE(ABORT, 'refused by test'); "
                            "END;")});
    break;
  case Backend::MariaDb:
    execute({QStringLiteral("CREATE TRIGGER refuse3 BEFORE INSERT ON sessions FOR EACH ROW "
                            "BEGIN IF NEW.sessionnum = 3 THEN SIGNAL SQLSTATE '45000' SET "
                            "MESSAGE_TEXT = 'refused by test'; END IF; END")});
    break;
  case Backend::PostgreSql:
    execute({QStringLiteral("CREATE FUNCTION %1.refuse3() RETURNS trigger AS $$ BEGIN IF "
                            "NEW.sessionnum = 3 THEN RAISE EXCEPTION 'refused by test'; END IF; "
                            "RETURN NEW; END $$ LANGUAGE plpgsql")
                 .arg(databaseName),
             QStringLiteral("CREATE TRIGGER refuse3 BEFORE INSERT ON %1.sessions FOR EACH ROW "
                            "EXECUTE FUNCTION %1.refuse3()")
                 .arg(databaseName)});
    break;
  }
  const QStringList texts =
      run({QStringLiteral("/r/abc00101.bdf"), QStringLiteral("/r/abc00202.bdf"),
           QStringLiteral("/r/abc00303.bdf"), QStringLiteral("/r/abc00404.bdf")});
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts.front().startsWith(
      QStringLiteral("An SQL query failed!\n\nThe error message was:\n\n")));
  EXPECT_TRUE(texts.front().contains(QStringLiteral("refused by test")))
      << texts.front().toStdString();
  EXPECT_EQ(lastIcons, QList<QMessageBox::Icon>{QMessageBox::Critical});
  EXPECT_EQ(count(QStringLiteral("subjects")), 1);
  EXPECT_EQ(count(QStringLiteral("sessions")), 1);
  // The next run without the refused entry registers.
  dialog().OnClearButton();
  EXPECT_EQ(run({QStringLiteral("/r/abc00101.bdf")}), QStringList{success});
  EXPECT_EQ(count(QStringLiteral("sessions")), 2);
}

TEST_P(ImportSessionsRegistration, ATableThatCannotBeCreatedIsReportedWithoutThePassword) {
  // A view in the place of the sessions table: the table list lacks it, its creation fails.
  if (server())
    execute(
        {QStringLiteral("DROP TABLE %1").arg(table(QStringLiteral("sessions"))),
         QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS x").arg(table(QStringLiteral("sessions")))});
  else
    execute({QStringLiteral("CREATE VIEW sessions AS SELECT 1 AS x;")});
  LogLines log;
  const QStringList texts = run({QStringLiteral("/r/abc00101.bdf")});
  ASSERT_EQ(texts.size(), 1);
  const QString& text = texts.front();
  EXPECT_TRUE(
      text.startsWith(QStringLiteral("An SQL query failed!\n\nThe error message was:\n\n\"")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nSQL password: ********\n\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("SQL username: vorna\n")));
  EXPECT_TRUE(text.contains(QStringLiteral(" tables available:\n\n")));
  EXPECT_FALSE(text.contains(password));
  for (const QString& line : log.lines)
    EXPECT_FALSE(line.contains(password)) << line.toStdString();
  EXPECT_EQ(count(QStringLiteral("subjects")), 0);
}

TEST_P(ImportSessionsRegistration, ALoginWithoutThePasswordSaysWhereToEnterIt) {
  if (!server())
    GTEST_SKIP() << "a file database needs no login";
  // A later session: the study names its user, but no password was kept for it.
  window().doc->studyDefinition.RESULTS_Sql_PassWord = QStringLiteral("INVALID");
  saveStudy();
  const QStringList texts = run({QStringLiteral("/r/abc00101.bdf")});
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(lastIcons, QList<QMessageBox::Icon>{QMessageBox::Critical});
  EXPECT_TRUE(texts.front().startsWith(QStringLiteral("Unable to establish a database connection")))
      << texts.front().toStdString();
  EXPECT_TRUE(texts.front().contains(QStringLiteral("No password was kept")))
      << texts.front().toStdString();
  EXPECT_TRUE(texts.front().contains(QStringLiteral("Settings > Configure study > RESULTS")))
      << texts.front().toStdString();
  EXPECT_EQ(count(QStringLiteral("subjects")), 0);
}

TEST_P(ImportSessionsRegistration, SQLiteFileSettingsAreCheckedBeforeAnythingIsWritten) {
  if (server())
    GTEST_SKIP() << "SQLite settings";
  QVornaData::QVornaDef& def = window().doc->studyDefinition;
  // A full path in a missing folder: only the folder message, no file.
  const QString missing = files.filePath(QStringLiteral("missing/results.sqlite"));
  def.RESULTS_Sql_AbsoluteFilePath = missing;
  saveStudy();
  EXPECT_EQ(run({QStringLiteral("/r/abc00101.bdf")}),
            QStringList{QStringLiteral("Database directory could not be found!")});
  EXPECT_FALSE(QFileInfo::exists(files.filePath(QStringLiteral("missing"))));

  // Neither path flag: the database name setting is the file; unset, the run is refused.
  def.RESULTS_Sql_AbsoluteFilePathStatus = false;
  def.RESULTS_Sql_DataBaseName = QStringLiteral("INVALID");
  saveStudy();
  const QStringList refused = run({});
  ASSERT_EQ(refused.size(), 1);
  EXPECT_NE(refused.front(), success);
  EXPECT_EQ(lastIcons, QList<QMessageBox::Icon>{QMessageBox::Critical});
  def.RESULTS_Sql_DataBaseName = sqliteFile();
  saveStudy();
  EXPECT_EQ(run({}), QStringList{success});
  // The file listed by the first, refused run is registered in that file now.
  EXPECT_EQ(rows(QStringLiteral("SELECT filename FROM {sessions}")),
            QStringList{QStringLiteral("/r/abc00101.bdf")});
}

TEST_P(ImportSessionsRegistration, ImportAndAnalysisOfARecordingLeaveOneFormOfItsName) {
  // Recordings outside the study, each with its timing file beside it: one imported and then
  // analysed, one analysed and then imported, one only imported. The EDA analysis registers at
  // its first stage (no dialog asks, nothing is decomposed).
  QVornaMain& w = window();
  const int analysisBefore = w.currentAnalysisType();
  w.setAnalysisType(QVorna::EDA, false);
  QVornaData::QVornaDef& def = w.doc->studyDefinition;
  def.CHANNELNAMING_EdaLabels = QStringList{QStringLiteral("EDA")};
  def.EDA_ChannelName = QStringLiteral("EDA");
  def.EDA_FilterPromptForSettingsStatus = false;
  def.EDA_DecompositionPromptForSettingsStatus = false;
  def.EDA_DecompositionStatus = false;
  saveStudy();
  const QString data = recordings.filePath(QStringLiteral("data"));
  ASSERT_TRUE(QDir().mkpath(data));
  const auto recording = [&](const char* name, const QString& folder) {
    edfFixture::File file;
    edfFixture::Signal eda;
    eda.label = "EDA";
    eda.samplesPerRecord = 10;
    eda.physicalMin = "0";
    eda.physicalMax = "20";
    eda.digitalMin = "-32768";
    eda.digitalMax = "32767";
    eda.dimension = "uS";
    for (int i = 0; i < 600; ++i)
      eda.digital.push_back(static_cast<int32_t>(1000.0 * std::sin(i / 25.0)));
    file.signals.push_back(eda);
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    vornaTest::writeBytes(path.toStdString(), edfFixture::image(file));
    vornaTest::writeBytes(
        QVornaDataProcessing::QVornaCalculatorThread::timingFilePath(path).toStdString(),
        "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\nrest:\n"
        "1\t5\t25\t20\t1\t1\n");
    return path;
  };
  const QString importedFirst = recording("abc00101.bdf", data);
  const QString analysedFirst = recording("abc00201.bdf", data);
  const QString importedOnly = recording("abc00301.bdf", data);
  const auto analyse = [&](const QString& path) {
    SCOPED_TRACE(path.toStdString());
    Boxes boxes;
    w.openDataFile(path, false, true, 23);
    ASSERT_TRUE(vornaTest::waitUntilIdle(w, 60000));
    QCoreApplication::processEvents();
    // Its first stage ended and waits for the resume: the recording was registered, not
    // refused.
    EXPECT_TRUE(w.actionResumeAnalysis->isEnabled()) << boxes.texts.join('|').toStdString();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    EXPECT_TRUE(w.NewVorna(false));
  };

  EXPECT_EQ(run({importedFirst}).join('|').toStdString(), success.toStdString());
  dialog().OnClearButton();
  analyse(importedFirst);
  analyse(analysedFirst);
  EXPECT_EQ(run({analysedFirst, importedOnly}).join('|').toStdString(), success.toStdString());
  // A path longer than the column holds: the analysis registers the name alone rather than be
  // refused by a server.
  QString deep = data;
  while (deep.size() <= 200)
    deep += QStringLiteral("/a-folder-deep-down");
  ASSERT_TRUE(QDir().mkpath(deep));
  analyse(recording("abc00401.bdf", deep));
  w.setAnalysisType(analysisBefore, false);

  // One form, the whole path, whichever wrote the row first.
  QStringList stored = rows(QStringLiteral(
      "SELECT subject_session, sessionnum, filename FROM {sessions} ORDER BY subject_session"));
  EXPECT_EQ(
      stored.join(QLatin1Char('\n')).toStdString(),
      (QStringList{QStringLiteral("1|1|") + importedFirst, QStringLiteral("2|1|") + analysedFirst,
                   QStringLiteral("3|1|") + importedOnly, QStringLiteral("4|1|abc00401.bdf")})
          .join(QLatin1Char('\n'))
          .toStdString());
  // The export finds each session's timing file from the stored path.
  stored.removeLast();
  for (const QString& row : stored) {
    const QString name = row.section(QLatin1Char('|'), 2);
    const QString timing =
        QVornaDataProcessing::QVornaCalculatorThread::sessionTimingFile(name, study->path());
    EXPECT_TRUE(QFileInfo::exists(timing)) << timing.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ImportSessionsRegistration,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         backendName);

} // namespace

// Broken workspaces and settings stores: a workspace that cannot be read whole is refused naming
// the file and the key, the window as it was; a geometry no screen shows is placed onto the
// screen, and never stored for the next start.
#include "logcapture.h"
#include "vornamainwindowtest.h"

#include "mainwindow/workspacefiles.h"
#include "shell/screenplacement.h"

#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <random>

#include "workspacefixture.h"

namespace {
using namespace vornaTest;
using QVornaShell::kLeastWindowSize;

QSettings programStore() {
  return QSettings(QString::fromLatin1(kSettingsOrganisation),
                   QString::fromLatin1(kSettingsApplication));
}

// What the window shows of a session: all that a refused workspace must leave as it was.
struct Session {
  QString title;
  QString file;
  QRect geometry;
  int analysis = 0;
  int format = 0;
  QStringList shown; // docks and tool bars not hidden
  bool operator==(const Session&) const = default;
};
Session sessionOf(const QVornaMain& w) {
  Session s{w.windowTitle(),         w.currentWorkspaceFile, w.geometry(),
            w.currentAnalysisType(), w.currentDataFormat(),  {}};
  for (const QDockWidget* dock : w.findChildren<QDockWidget*>())
    if (!dock->isHidden())
      s.shown << dock->objectName();
  for (const QToolBar* bar : w.findChildren<QToolBar*>())
    if (!bar->isHidden())
      s.shown << bar->objectName();
  return s;
}
std::string describe(const Session& s) {
  return QStringLiteral("%1 | %2 | %3,%4 %5x%6 | analysis %7 format %8 | %9")
      .arg(s.title, s.file)
      .arg(s.geometry.x())
      .arg(s.geometry.y())
      .arg(s.geometry.width())
      .arg(s.geometry.height())
      .arg(s.analysis)
      .arg(s.format)
      .arg(s.shown.join(u','))
      .toStdString();
}

// The window is wholly on the screen's free area, at least the least size (or the area).
void expectOnScreen(const QPoint& pos, const QSize& size, const char* what) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  SCOPED_TRACE(what);
  EXPECT_TRUE(area.contains(QRect(pos, size)))
      << pos.x() << "," << pos.y() << " " << size.width() << "x" << size.height();
  EXPECT_GE(size.width(), std::min(kLeastWindowSize.width(), area.width()));
  EXPECT_GE(size.height(), std::min(kLeastWindowSize.height(), area.height()));
}

// Opens path by File > Open workspace, as a user picks it.
void openByMenu(QVornaMain& window, const QString& path) {
  const auto previous = QVornaUi::setFileResponder(
      [path](const QString&, const QString&, const QString&) { return path; });
  window.actionOpenVorna->trigger();
  QVornaUi::setFileResponder(previous);
}

class BrokenWorkspace : public WorkspaceFile {
protected:
  // A workspace the program wrote of the window's layout, read back as the file holds it.
  QByteArray savedText() {
    window->setAnalysisType(QVorna::VIEWAVERAGE, true);
    window->setDataFormat(QVorna::DRIMS, true);
    const QString file = path(QStringLiteral("saved.vws"));
    EXPECT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
};

// Every broken form of a workspace is refused in one box naming the file and the key (or line),
// before anything is reset: title, file, geometry, analysis type, data format, docks and bars
// stay as they were. A good workspace is read after them all.
TEST_F(BrokenWorkspace, AWorkspaceThatCannotBeReadIsRefusedAndTheSessionStaysAsItWas) {
  const QByteArray saved = savedText();
  ASSERT_GT(saved.size(), 200);
  // Cut within a line: the line's own key is named.
  const auto cutAt = [&](qsizetype at) {
    while (at > 0 && saved[at - 1] == '\n')
      ++at;
    return saved.left(at);
  };
  const auto keyOfLastLine = [](const QByteArray& text) {
    const QByteArray last = text.mid(text.lastIndexOf('\n') + 1);
    const qsizetype equals = last.indexOf('=');
    return equals > 0 ? QString::fromUtf8(last.left(equals)).trimmed() : QString();
  };
  QByteArray random(4096, '\0');
  std::mt19937 bytes(183);
  for (char& c : random)
    c = char(bytes() & 0xff);
  const QByteArray general = "[General]\nVornaState=\nStudyFolder=\n";
  const struct {
    const char* what;
    QByteArray text;
    QString named;    // what the box names besides the file
    QString key = {}; // and the key, where the text above does not name it
  } cases[] = {
      {"empty", "", QStringLiteral("the file is empty")},
      {"blank lines", "\n  \n\r\n", QStringLiteral("the file is empty")},
      {"only a group", "[General]\n", QStringLiteral("it holds no key")},
      {"random bytes", random, QStringLiteral("no text")},
      {"text of no workspace", "Dear user,\nthis is a letter.\n",
       QStringLiteral("line 1 is no group, key or comment")},
      {"truncated at a third", cutAt(saved.size() / 3), QStringLiteral("it was cut off"),
       keyOfLastLine(cutAt(saved.size() / 3))},
      {"truncated at the middle", cutAt(saved.size() / 2), QStringLiteral("it was cut off"),
       keyOfLastLine(cutAt(saved.size() / 2))},
      {"truncated near the end", cutAt(saved.size() - 3), QStringLiteral("it was cut off"),
       keyOfLastLine(cutAt(saved.size() - 3))},
      {"truncated in the geometry", "[General]\npos=@Point(30 40)\nsize=@Size(700",
       QStringLiteral("the file ends within the key \"size\": it was cut off")},
      {"analysis type out of range", general + "AnalysisType=999\n",
       QStringLiteral("the key \"AnalysisType\" holds 999, outside its range 0 to 23")},
      {"analysis type below its range", general + "AnalysisType=-1\n",
       QStringLiteral("the key \"AnalysisType\" holds -1, outside its range 0 to 23")},
      {"data format out of range", general + "DataFormat=-7\n",
       QStringLiteral("the key \"DataFormat\" holds -7, outside its range 0 to 9")},
      {"data format one past its range", general + "DataFormat=10\n",
       QStringLiteral("the key \"DataFormat\" holds 10, outside its range 0 to 9")},
      {"a data set's format", general + "[DataFiles]\nDataSet1Format=77\n",
       QStringLiteral("the key \"DataFiles/DataSet1Format\" holds 77, outside its range 0 to 19")},
      {"a data set's pen style", general + "[DataFiles]\nDataSet2PenStyle=12\n",
       QStringLiteral("\"DataFiles/DataSet2PenStyle\" holds 12, outside its range 0 to 6")},
      {"a negative count", general + "[DataFiles]\nDataSet1NChan=-3\n",
       QStringLiteral("\"DataFiles/DataSet1NChan\" holds -3, below its least value 0")},
      {"a load's target", general + "[DataFiles]\nLoadInfo1DataSetIndex=-2\n",
       QStringLiteral("\"DataFiles/LoadInfo1DataSetIndex\" holds -2, below its least value -1")},
  };
  // The session a user has: a workspace of their own open, its layout, a size of their own.
  const QString before =
      workspace(QStringLiteral("mine.vws"), layout(QVorna::ECG, QVorna::BDF), {}, {});
  openByMenu(*window, before);
  window->dockLog->show();
  window->dockNavigator->show();
  window->resize(910, 610);
  window->move(20, 30);
  QCoreApplication::processEvents();
  const Session session = sessionOf(*window);
  ASSERT_EQ(session.file, before);

  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = rawWorkspace(QStringLiteral("broken%1.vws").arg(++n), c.text);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    vornaTest::LogCapture log;
    openByMenu(*window, file);
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'\n').toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(file)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(c.named)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(c.key)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(log.contains(c.named)) << log.lines.join(u'\n').toStdString();
    const Session after = sessionOf(*window);
    EXPECT_EQ(after, session) << describe(after) << "\n" << describe(session);
    // Nothing of the refused file is offered again.
    EXPECT_FALSE(programStore()
                     .value(QStringLiteral("recentFileListVornaWorkspace"))
                     .toStringList()
                     .contains(file));
  }
  // The same file whole is read, with nothing to say.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const QString whole = rawWorkspace(QStringLiteral("whole.vws"), saved);
  openByMenu(*window, whole);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
  EXPECT_EQ(window->currentWorkspaceFile, whole);
  EXPECT_EQ(window->currentAnalysisType(), QVorna::VIEWAVERAGE);
  EXPECT_EQ(window->currentDataFormat(), QVorna::DRIMS);
}

// The forms a good workspace may take by hand are read whole: a byte-order mark, CR LF or CR
// line ends, comments and blank lines.
TEST_F(BrokenWorkspace, TheHandMadeFormsOfAGoodWorkspaceAreReadWhole) {
  const QByteArray saved = savedText();
  QByteArray crlf = saved;
  crlf.replace("\n", "\r\n");
  QByteArray cr = saved;
  cr.replace('\n', '\r');
  const std::pair<const char*, QByteArray> forms[] = {
      {"byte-order mark", "\xef\xbb\xbf" + saved},
      {"CR LF", crlf},
      {"CR", cr},
      {"comments and blank lines", "; mine\n\n# also mine\n" + saved + "\n  \n"},
  };
  int n = 0;
  for (const auto& [what, text] : forms) {
    SCOPED_TRACE(what);
    window->setAnalysisType(QVorna::ECG, true);
    window->setDataFormat(QVorna::BDF, true);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    EXPECT_TRUE(QVornaMainWindow::readVORNAworkspace(
        *window, rawWorkspace(QStringLiteral("form%1.vws").arg(++n), text)));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(window->currentAnalysisType(), QVorna::VIEWAVERAGE);
    EXPECT_EQ(window->currentDataFormat(), QVorna::DRIMS);
  }
}

// The reader refuses the same files when called directly (the command line, a reload): nothing
// of them is applied.
TEST_F(BrokenWorkspace, TheReaderItselfAppliesNothingOfARefusedFile) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  window->setDataFormat(QVorna::DRIMS, true);
  window->resize(910, 610);
  for (const QByteArray& text :
       {QByteArray(), QByteArray("[General]\nsize=@Size(300 300)\nAnalysisType=999\n"),
        QByteArray("[General]\nsize=@Size(300 300)\nDataFormat=-7\n")}) {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    EXPECT_FALSE(QVornaMainWindow::readVORNAworkspace(*window, rawWorkspace("direct.vws", text)));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(window->size(), QSize(910, 610));
    EXPECT_EQ(window->currentAnalysisType(), QVorna::VIEWAVERAGE);
    EXPECT_EQ(window->currentDataFormat(), QVorna::DRIMS);
    EXPECT_FALSE(QVornaMainWindow::workspaceReading());
  }
}

// A geometry no screen shows is read, placed onto the screen as a window manager would, and
// what the settings store then takes is on the screen too.
TEST_F(BrokenWorkspace, AGeometryNoScreenShowsIsPlacedOnTheScreenAndStoredSo) {
  const struct {
    const char* what;
    QByteArray pos;
    QByteArray size;
  } cases[] = {
      {"negative and huge", "@Point(-99999 99999)", "@Size(-5 99999999)"},
      {"one pixel at the origin", "@Point(0 0)", "@Size(1 1)"},
      {"zero size far right", "@Point(99999 -99999)", "@Size(0 0)"},
      {"int's limits", "@Point(2147483647 -2147483648)", "@Size(2147483647 2147483647)"},
      {"a size of no numbers", "@Point(10 10)", "@Size(x y)"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = rawWorkspace(QStringLiteral("offscreen%1.vws").arg(++n),
                                      "[General]\npos=" + c.pos + "\nsize=" + c.size + "\n");
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, file));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    expectOnScreen(window->frameGeometry().topLeft(), window->frameGeometry().size(), "window");
    // What closing the window stores.
    ApplicationSettings closing;
    closing.mainWindow = window.get();
    closing.readFromGui();
    closing.write();
    QSettings store = programStore();
    expectOnScreen(store.value("pos").toPoint(), store.value("size").toSize(), "stored");
  }
}

// The settings store's own geometry, one no screen shows or garbage, gives a window on the
// screen at the next start, and the store holds a geometry on it afterwards; the log names the
// store's file and the keys of a geometry it placed.
TEST(SettingsStoreGeometry, AStoredGeometryNoScreenShowsGivesANormalWindowAndIsStoredOnScreen) {
  const QString root = QString::fromStdString(vornaTest::presetResourceRoot().string());
  const struct {
    const char* what;
    QByteArray text; // the store's general section, or the whole file when garbage
    bool garbage;
    bool logged; // the log names the store's file and the keys
  } cases[] = {
      {"one pixel", "pos=@Point(0 0)\nsize=@Size(1 1)\n", false, true},
      // An empty size is a first start's: placed by a share of the screen, nothing to say.
      {"negative and huge", "pos=@Point(-99999 99999)\nsize=@Size(-5 99999999)\n", false, false},
      {"far off every screen", "pos=@Point(99999 99999)\nsize=@Size(800 600)\n", false, true},
      {"size of no numbers", "pos=@Point(-40 -40)\nsize=@Size(big)\n", false, false},
      {"garbage", {}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vornaTest::application();
    vornaTest::clearSettingsStore();
    const QString storeFile = programStore().fileName();
    QByteArray text = c.text;
    if (c.garbage) {
      text = QByteArray(2048, '\0');
      std::mt19937 bytes(7);
      for (char& b : text)
        b = char(bytes() & 0xff);
    } else {
      // Kept by the store as the next start's resource root.
      text = "[General]\n" + text + "[Folders]\nDataDir=" + root.toUtf8() + "\n";
    }
    vornaTest::writeBytes(storeFile.toStdString(), text.toStdString());
    vornaTest::LogCapture log;
    auto window = vornaTest::mainWindow(false);
    ApplicationSettings next;
    next.mainWindow = window.get();
    next.read();
    next.dataDir = root;
    next.writeToGui();
    window->show();
    // Placed before it is shown, as start-up does: the frame is the window manager's.
    expectOnScreen(window->pos(), window->size(), "window");
    EXPECT_EQ(log.contains(storeFile + QStringLiteral(": the keys \"pos\" and \"size\"")), c.logged)
        << log.lines.join(u'\n').toStdString();
    next.readFromGui();
    next.write();
    QSettings store = programStore();
    expectOnScreen(store.value("pos").toPoint(), store.value("size").toSize(), "stored");
  }
}

// A record holding a geometry no screen shows (set by whatever road) never stores it.
TEST(SettingsStoreGeometry, NoGeometryNoScreenShowsIsEverWritten) {
  vornaTest::application();
  vornaTest::clearSettingsStore();
  ApplicationSettings record;
  record.pos = QPoint(-99999, 99999);
  record.size = QSize(-5, 99999999);
  record.write();
  QSettings store = programStore();
  expectOnScreen(store.value("pos").toPoint(), store.value("size").toSize(), "stored");
}

// The road: a workspace saved with the window at a geometry no screen shows (written by hand),
// opened, the program closed and started again with the same settings store: the window is on
// the screen and the store holds a geometry on it.
TEST(WorkspaceGeometryRoad, AnOffScreenWorkspaceThenARestartGiveAWindowOnTheScreen) {
  const QString root = QString::fromStdString(vornaTest::presetResourceRoot().string());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("saved-offscreen.vws"));
  {
    // Saved by the program, then given by hand a geometry no screen shows.
    auto window = vornaTest::mainWindow();
    ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    const auto setLine = [&text](const QByteArray& key, const QByteArray& value) {
      const qsizetype at = text.indexOf("\n" + key + "=");
      ASSERT_GE(at, 0) << key.toStdString();
      const qsizetype end = text.indexOf('\n', at + 1);
      text.replace(at + 1, end - at - 1, key + "=" + value);
    };
    setLine("pos", "@Point(-99999 99999)");
    setLine("size", "@Size(-5 99999999)");
    vornaTest::writeBytes(file.toStdString(), text.toStdString());
  }
  const auto start = [&root](ApplicationSettings& record) {
    auto window = vornaTest::mainWindow(false);
    record.mainWindow = window.get();
    window->applicationSettings = &record;
    record.read();
    record.dataDir = root;
    record.writeToGui();
    window->show();
    return window;
  };
  {
    ApplicationSettings record;
    auto window = start(record);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    openByMenu(*window, file);
    EXPECT_EQ(window->currentWorkspaceFile, file);
    expectOnScreen(window->frameGeometry().topLeft(), window->frameGeometry().size(),
                   "the opened workspace");
    // Closed as its close button does: the settings are written.
    boxes.choose = [](const QString&) { return QMessageBox::Discard; };
    EXPECT_TRUE(window->close());
    window->applicationSettings = nullptr;
  }
  QSettings store = programStore();
  expectOnScreen(store.value("pos").toPoint(), store.value("size").toSize(), "stored at exit");
  ApplicationSettings record;
  auto window = start(record);
  expectOnScreen(window->pos(), window->size(), "the next start");
  window->applicationSettings = nullptr;
}

} // namespace

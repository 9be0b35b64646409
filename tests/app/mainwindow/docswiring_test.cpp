// The main window's wiring of the database signal list, the 3D view's actions and the Help menu:
// each user-visible action reaches its component.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornadatabasesignallist.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornastatsview.h"
#include "shell/browseropen.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>

TEST(DocsWiring, DockAndViewsKnowTheirPartners) {
  auto window = vornaTest::mainWindow();
  ASSERT_NE(window->QVornaDBSignalList, nullptr);
  EXPECT_EQ(window->QVornaDBSignalList->mainWindow.data(), window.get());
  EXPECT_EQ(window->QVornaDBSignalList->analysisThread, &window->analysisThread);
  EXPECT_EQ(window->QVornaDBSignalList->graphicsView.data(), window->graphicsView.data());
  EXPECT_EQ(window->statsView->mainWindow.data(), window.get());
  QVornaMainWindow::QVorna3dView* view = window->viewSet3d->ui.QVorna3dViewer;
  EXPECT_EQ(view->configDialog.data(), window->configureStudyDialog.data());
  window->actionSelectionHand->trigger();
  EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);
}

namespace {
// A picture on the 3D view, as a map series leaves it there.
void putPictureOnThreeDView(QVornaMainWindow::QVorna3dView& view) {
  QPixmap picture(100, 80);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.fillRect(20, 20, 60, 40, Qt::red);
  painter.end();
  view.addCaptionedPixmap(0, 0, picture, QString(), 100, 80);
  view.fitInView(view.sceneRect(), Qt::KeepAspectRatio);
}
} // namespace

TEST(DocsWiring, SnapshotActionSavesTheThreeDView) {
  auto window = vornaTest::mainWindow();
  const std::filesystem::path folder = vornaTest::scratchDir() / "wiring-snapshot";
  std::filesystem::create_directories(folder);
  const QString name = QDir(QString::fromStdString(folder.string())).filePath("view");
  const auto previous = QVornaUi::setSaveFileResponder(
      [&](const QString&, const QString&, const QString&, QString*) { return name; });
  window->viewSet3d->ui.QVorna3dViewer->resize(200, 200);
  putPictureOnThreeDView(*window->viewSet3d->ui.QVorna3dViewer);
  window->actionSnapshot3dview->setEnabled(true);
  window->actionSnapshot3dview->trigger();
  QVornaUi::setSaveFileResponder(previous);
  EXPECT_TRUE(QFile::exists(name + ".jpg"));
}

// A snapshot refused from the menu is titled with the menu's entry.
TEST(DocsWiring, ARefusedSnapshotOfTheThreeDViewIsTitledWithItsAction) {
  auto window = vornaTest::mainWindow();
  const std::filesystem::path folder = vornaTest::scratchDir() / "wiring-snapshot-refused";
  std::filesystem::create_directories(folder);
  // A file name beneath a file: nothing can be written there.
  const QString blocker = QDir(QString::fromStdString(folder.string())).filePath("blocker");
  {
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const auto previous = QVornaUi::setSaveFileResponder(
      [&](const QString&, const QString&, const QString&, QString*) { return blocker + "/view"; });
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->viewSet3d->ui.QVorna3dViewer->resize(200, 200);
  putPictureOnThreeDView(*window->viewSet3d->ui.QVorna3dViewer);
  window->actionSnapshot3dview->setEnabled(true);
  window->actionSnapshot3dview->trigger();
  QVornaUi::setSaveFileResponder(previous);
  ASSERT_EQ(boxes.titles.size(), 1) << boxes.texts.join('|').toStdString();
  EXPECT_EQ(boxes.titles[0], window->actionSnapshot3dview->iconText());
}

TEST(DocsWiring, HelpEntryReachesTheHelpViewer) {
  auto window = vornaTest::mainWindow();
  // The help request runs: without a viewer process it reports what it finds (a box at most).
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionHelp->setEnabled(true);
  window->actionHelp->trigger();
  EXPECT_NE(window->helpProcess, nullptr);
  if (window->helpProcess->state() != QProcess::NotRunning) {
    window->helpProcess->kill();
    window->helpProcess->waitForFinished(5000);
  }
}

// Web help and the web site open in the browser; when none starts, a box names the address.
TEST(DocsWiring, HelpAddressesOpenInTheBrowserOrAreNamedInABox) {
  auto window = vornaTest::mainWindow();
  struct Row {
    QAction* action;
    const char* address;
  };
  const Row rows[] = {{window->actionWebHelp, "https://qvorna.org/help/"},
                      {window->actionVORNAWebsite, "https://qvorna.org/"}};
  for (const bool browser : {true, false}) {
    for (const Row& row : rows) {
      QList<QUrl> asked;
      const QVornaUi::UrlOpener previous = QVornaUi::setUrlOpener([&](const QUrl& url) {
        asked << url;
        return browser;
      });
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      row.action->trigger();
      QVornaUi::setUrlOpener(previous);
      EXPECT_EQ(asked, QList<QUrl>{QUrl(QLatin1String(row.address))}) << row.address;
      if (browser) {
        EXPECT_TRUE(boxes.texts.isEmpty()) << row.address;
      } else {
        ASSERT_EQ(boxes.texts.size(), 1) << row.address;
        EXPECT_TRUE(boxes.texts.first().contains(QLatin1String(row.address)))
            << boxes.texts.first().toStdString();
        // Titled with the entry that asked for the address.
        EXPECT_EQ(boxes.titles, QStringList{row.action->iconText()}) << row.address;
      }
    }
  }
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The desktop's opener starts even where no browser does, and says so only by its exit code:
// a failing opener is told in the box, a succeeding one is not (a stand-in xdg-open on PATH).
TEST(DocsWiring, AnOpenerThatFindsNoBrowserIsToldInTheBox) {
  auto window = vornaTest::mainWindow();
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QByteArray path = qgetenv("PATH");
  for (const int exitCode : {3, 0}) {
    SCOPED_TRACE(exitCode);
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    QFile::remove(opener);
    QFile file(opener);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\necho \"$1\" > \"%1.asked\"\nexit %2\n")
                   .arg(opener)
                   .arg(exitCode)
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(opener + QStringLiteral(".asked"));
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->actionWebHelp->trigger();
    QElapsedTimer clock;
    clock.start();
    // The opener has run once its record exists; its end is then a moment away.
    while (clock.elapsed() < 20000 && boxes.texts.isEmpty() &&
           !(QFile::exists(opener + QStringLiteral(".asked")) && clock.elapsed() > 1500))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    qputenv("PATH", path);
    QFile asked(opener + QStringLiteral(".asked"));
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    EXPECT_EQ(asked.readAll().trimmed(), QByteArray("https://qvorna.org/help/"));
    if (exitCode != 0) {
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.first().contains(QLatin1String("https://qvorna.org/help/")));
    } else {
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    }
  }
}
#endif

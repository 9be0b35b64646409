#pragma once
// For tests that open a file as a user does through File > Open datafile: the file chooser
// answered with the file, the import dialog with what it offers, every message box with OK. And
// the whole road of an analysis as the menus take it: the analysis and the data format chosen
// from their menus, the recording opened, each stage's dialogs answered, Resume until the end.

#include "docks/qvornalogger.h"
#include "importsignalsanswer.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtGui/QStandardItemModel>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QTextEdit>

#include <cmath>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace vornaTest {

// Runs File > Open datafile on `path` (the chooser answered with it) and waits until the window
// is idle; `import` answers the import dialog (by default with what it offers). Message boxes go
// to whatever answers them. True once the window is idle with a data set.
inline bool openFromMenu(QVornaMainWindow::QVornaMain& window, const std::filesystem::path& path,
                         const std::function<void(QWidget&)>& import = {}, int ms = 20000) {
  const auto answerer =
      import ? std::make_unique<ModalAnswerer>(QStringLiteral("QVornaImportSignalsDlg"), import)
             : answerImportSignalsWithOk();
  const QString chosen = QString::fromStdString(path.string());
  const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
      [chosen](const QString&, const QString&, const QString&) { return chosen; });
  window.OnOpenDataFile();
  const bool idle = waitUntilIdle(window, ms);
  QVornaUi::setFileResponder(previous);
  QMutexLocker lock(&window.doc->documentMutex);
  return idle && !window.doc->dataSets.isEmpty();
}

// True once the window is idle with a data set; a message box on the way fails the test.
inline bool openThroughMenu(QVornaMainWindow::QVornaMain& window, const std::filesystem::path& path,
                            const std::function<void(QWidget&)>& import = {}) {
  BoxAnswers boxes(QMessageBox::Ok);
  const bool opened = openFromMenu(window, path, import);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  return opened;
}

// The import dialog answered as a user picks one channel: `channel` checked and given the usage
// `usage` (the analysis's own, e.g. "ecg"), every other row left as offered, then OK.
inline std::function<void(QWidget&)> importChannel(const QString& channel, const QString& usage) {
  return [channel, usage](QWidget& dialog) {
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("channelView"));
    auto* model = view ? qobject_cast<QStandardItemModel*>(view->model()) : nullptr;
    auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("okButton"));
    const QList<QStandardItem*> rows =
        model ? model->findItems(channel, Qt::MatchExactly, 0) : QList<QStandardItem*>();
    EXPECT_EQ(rows.size(), 1) << "the import dialog lists " << channel.toStdString() << " once";
    if (rows.size() != 1 || !ok) {
      dialog.close();
      return;
    }
    const int row = rows.front()->row();
    model->item(row, 0)->setCheckState(Qt::Checked);
    model->item(row, 2)->setText(usage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ok->isEnabled()) << channel.toStdString() << " as " << usage.toStdString();
    if (ok->isEnabled())
      ok->click();
    else
      dialog.close();
  };
}

// OK of a dialog: its own "okButton" or "buttonOk" (not one of a dialog it holds), if enabled.
inline void clickOk(QWidget& dialog) {
  for (const char* name : {"okButton", "buttonOk"})
    for (auto* ok : dialog.findChildren<QAbstractButton*>(QLatin1String(name)))
      if (ok->window() == &dialog && ok->isEnabled()) {
        ok->click();
        return;
      }
  ADD_FAILURE() << dialog.objectName().toStdString() << " has no enabled OK";
  dialog.close();
}

// The first column of what `sql` selects from the SQLite file `file`, NULL as NaN; through a
// connection of its own.
inline std::vector<double> sqliteColumn(const QString& file, const QString& sql) {
  std::vector<double> out;
  const QString connection = QStringLiteral("menuroad-read");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open()) << file.toStdString();
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next())
      out.push_back(q.value(0).isNull() ? std::nan("") : q.value(0).toDouble());
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(connection);
  return out;
}

// One analysis road through the main window from an empty workspace: a fresh window, a study
// folder holding `definition`, the analysis and the data format chosen through their menu
// actions. Every message box is answered with OK and kept; the dialogs of the stages are
// answered by the answerers registered with `answer`, by their object names, every time they
// show.
class MenuRoad {
public:
  MenuRoad(QAction* QVornaMainWindow::QVornaMain::*analysisAction,
           QAction* QVornaMainWindow::QVornaMain::*formatAction,
           const QVornaData::QVornaDef& definition)
      : window(mainWindow()) {
    window->doc->studyDefinition = definition;
    study = std::make_unique<TemporaryStudy>(*window);
    ((*window).*formatAction)->trigger();
    ((*window).*analysisAction)->trigger();
    // A dialog no answerer knows would wait for ever: it fails the test and is closed.
    unknown = std::make_unique<ModalAnswerer>([this](QWidget& w) {
      if (names.contains(w.objectName()) || w.objectName() == "QVornaImportSignalsDlg")
        return;
      ADD_FAILURE() << "no answer for the dialog " << w.objectName().toStdString();
      w.close();
    });
    unknown->start();
  }
  MenuRoad(const MenuRoad&) = delete;
  MenuRoad& operator=(const MenuRoad&) = delete;
  ~MenuRoad() {
    if (window && window->analysisThread.isRunning())
      waitUntilIdle(*window, 60000);
    answerers.clear();
    unknown.reset();
    window.reset();
  }

  // `script` answers the dialog of `objectName` each time it shows.
  void answer(const QString& objectName, std::function<void(QWidget&)> script) {
    names << objectName;
    answerers.push_back(std::make_unique<ModalAnswerer>([objectName, script](QWidget& w) {
      if (w.objectName() == objectName)
        script(w);
    }));
    answerers.back()->start();
  }

  // File > Open datafile on `path` (the study's data folder is where a user keeps it), then the
  // first stage; true once it has ended.
  bool open(const std::filesystem::path& path, const std::function<void(QWidget&)>& import = {},
            int ms = 120000) {
    return openFromMenu(*window, path, import, ms);
  }
  // Resume analysis while it is enabled, at most `stages` times; the number of resumes.
  int resumeToTheEnd(int stages = 10, int ms = 300000) {
    int resumed = 0;
    for (; resumed < stages; ++resumed) {
      QCoreApplication::processEvents(); // the stage's last report
      if (!window->actionResumeAnalysis->isEnabled() || failed())
        break;
      window->actionResumeAnalysis->trigger();
      if (!waitUntilIdle(*window, ms)) {
        ADD_FAILURE() << "stage " << resumed + 2 << " did not end";
        break;
      }
    }
    QCoreApplication::processEvents();
    return resumed;
  }
  // File > Open datafile on `path` and Resume through its stages (`resumes` of them) to the end,
  // without a failure; the boxes of an earlier run are forgotten first.
  void runToTheEnd(const std::filesystem::path& path, int resumes) {
    boxes.texts.clear();
    ASSERT_TRUE(open(path)) << log().toStdString();
    EXPECT_EQ(resumeToTheEnd(), resumes);
    ASSERT_FALSE(failed()) << log().toStdString();
  }
  QString log() const { return window->QVLog->logEdit->toPlainText(); }
  bool failed() const { return log().contains(QStringLiteral("unable to continue")); }
  QString path() const { return study->path(); }
  // Writes the document's definition into the study's file, as the study dialog's OK does.
  bool saveStudy() { return study->save(); }

  BoxAnswers boxes{QMessageBox::Ok};
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;

private:
  std::unique_ptr<TemporaryStudy> study;
  std::vector<std::unique_ptr<ModalAnswerer>> answerers;
  std::unique_ptr<ModalAnswerer> unknown;
  QStringList names;
};

} // namespace vornaTest

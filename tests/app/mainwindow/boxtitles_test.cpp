// The boxes of the dialogs, docks and the 3D viewer are titled with where they come from, not
// with the program's bare name.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/qvornarawtoolsdialog.h"
#include "mainwindow/workspacefiles.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <functional>

namespace {

using QVornaMainWindow::QVornaMain;

// Provokes one failure after another in a single main window and checks that each raises exactly
// one message box under the expected title. A table pairs each provoking call with its title, and
// the loop at the end runs the rows in order. The rows share the window and three paths made up
// front, so what one row changes in the window is still there for the next.
TEST(BoxTitles, BoxesOfTheProgramsPartsNameTheirDialogOrAction) {
  auto window = vornaTest::mainWindow();
  QVornaMain& w = *window;
  ASSERT_NE(w.glViewer, nullptr);
  const QString missing =
      QString::fromStdString((vornaTest::scratchDir() / "box-titles-missing.qmd").string());
  const QString unwritable = QString::fromStdString(
      (vornaTest::scratchDir() / "box-titles-no-folder" / "head.qmd").string());
  const QString garbage =
      QString::fromStdString((vornaTest::scratchDir() / "box-titles-garbage.vws").string());
  {
    // The enclosing block closes the file, and so flushes it, before any row uses it. Later rows
    // read it as a workspace, offer it as a save name and use it as the parent of a path, so it
    // has to exist as a plain file.
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A stored value the settings class would read as no value at all.
    file.write("[General]\nx=@Variant(garbage)\n");
  }
  struct Case {
    const char* name;
    std::function<void()> ask;
    QString title;
  };
  // The titles are read from the actions here, before any row has run, while the calls run only in
  // the loop and reach the window and paths by reference.
  const Case cases[] = {
      {"raw tools without a sample",
       [&] {
         w.rawToolsDialog->sampleFilePathEdit->clear();
         w.rawToolsDialog->accept();
       },
       QStringLiteral("Reduce & Decimate")},
      {"export list of a modality without values",
       [&] { w.calculateDialog->exportListDialog->fillExportList(QVorna::ERPERF); },
       QStringLiteral("Export list")},
      {"an unreadable head model", [&] { w.glViewer->loadHeadModel(missing); },
       w.actionLoadHeadModel->iconText()},
      {"an unreadable default head", [&] { w.glViewer->readHeadModel(missing); },
       w.actionLoadHeadModel->iconText()},
      {"a head model not written", [&] { w.glViewer->writeHeadModel(unwritable); },
       w.actionSaveHeadModel->iconText()},
      {"a workspace that cannot be read", [&] { QVornaMainWindow::readVORNAworkspace(w, garbage); },
       w.actionOpenVorna->iconText()},
      {"a data set the program does not write",
       [&] {
         const auto previous = QVornaUi::setSaveFileResponder(
             [&](const QString&, const QString&, const QString&, QString*) { return garbage; });
         w.OnSaveDataSet();
         QVornaUi::setSaveFileResponder(previous);
       },
       w.actionSaveDataSet->iconText()},
      {"a workspace not written",
       [&] {
         // Beneath a file: no folder can be made there.
         const QString name = garbage + QStringLiteral("/saved.vws");
         // The responder refers to the local name, so the previous one must be back in place
         // before this function returns, or a later save would use a dead string.
         const auto previous = QVornaUi::setSaveFileResponder(
             [&](const QString&, const QString&, const QString&, QString*) { return name; });
         w.actionSaveVornaAs->trigger();
         QVornaUi::setSaveFileResponder(previous);
       },
       w.actionSaveVornaAs->iconText()},
      {"a study definition read without a study folder",
       [&] {
         w.studyFolder.clear();
         w.ReadDef(QString(), false, true);
       },
       QStringLiteral("No study folder")},
      {"a factorial design whose cell labels do not match its cells",
       [&] {
         QVornaDialogs::QVornaCalculateDialog& d = *w.calculateDialog;
         d.AllSensorsAndTimePointRadio->setChecked(true);
         d.FirstCustomWithinCheck->setChecked(true);
         // Three cells against the two labels in "a b" make the mismatch.
         d.FirstCustomWithinNCellsSpin->setValue(3);
         d.FirstCustomWithinLabelsEdit->setText(QStringLiteral("a b"));
         EXPECT_FALSE(d.collectFactorialDesign(true));
       },
       QStringLiteral("Factorial design")},
  };
  for (const Case& c : cases) {
    // Made anew for each row, so the count below covers that row's boxes alone.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    c.ask();
    // Fatal, since the checks below read the first title; a row with no box or two ends the whole
    // test, while a wrong title lets the remaining rows run.
    ASSERT_EQ(boxes.titles.size(), 1) << c.name;
    EXPECT_NE(boxes.titles[0], QVornaUi::kBoxTitle) << c.name;
    EXPECT_FALSE(boxes.titles[0].trimmed().isEmpty()) << c.name;
    EXPECT_EQ(boxes.titles[0], c.title) << c.name;
  }
}

} // namespace

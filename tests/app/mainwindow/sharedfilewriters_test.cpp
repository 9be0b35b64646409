// Files that more than one writer writes: the study definition, workspaces, sensor configurations
// and the text editor's documents. Each writer keeps what another writer (or the user) put in
// the file, byte for byte, and what it writes reads back unchanged.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornasensorconfigeditor.h"
#include "docks/qvornatexteditor.h"
#include "shell/applicationsettings.h"
#include "vornamainwindowtest.h"

#include "data/sensorconfig.h"
#include "data/sensorpositions.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QTextEdit>

namespace {

using QVornaMainWindow::QVornaMain;

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two EEG sensors on a sphere, for the listings.
vornaData::vornaSensorConfig twoSensors() {
  arma::mat spher = {{0.5, 0.3, 0.085}, {1.0, 2.0, 0.085}};
  vornaData::vornaSensorConfig config;
  config.setParameters(QList<QString>{QStringLiteral("Fz"), QStringLiteral("Cz")},
                       QList<QString>{QStringLiteral("EEG"), QStringLiteral("EEG")},
                       QList<QString>{QStringLiteral("None"), QStringLiteral("None")}, {1.0, 0.0},
                       QList<QString>{QStringLiteral("Yes"), QStringLiteral("Yes")}, spher,
                       vornaMath::Sphere2CartD(spher, 2, 3, 0.085, 1),
                       vornaFileTypes::vornaSensorConfigText);
  return config;
}

// The user's road: the study file opened from Configure study in the text editor, a line typed,
// Exit answered with Discard; later the sensor editor's HTML listing in the same editor. The
// discarded line never reaches the study file, and the listing asks nothing.
TEST(DiscardedText, NeverComesBackNorGoesIntoAnotherFile) {
  ApplicationSettings settings; // the built-in editor for texts and HTML listings
  auto window = vornaTest::mainWindow();
  window->applicationSettings = &settings;
  vornaTest::TemporaryStudy study(*window);
  const QByteArray before = fileBytes(study.definitionPath());
  ASSERT_FALSE(before.isEmpty());
  vornaTest::BoxAnswers discard(QMessageBox::Discard);
  window->OnConfigureStudy();
  ASSERT_TRUE(window->configureStudyDialog->isVisible()) << discard.texts.join(u'|').toStdString();
  window->configureStudyDialog->actionTextEditConfig->trigger();
  QVornaDockWidgets::QVornaTextEditor* editor = window->textEditor;
  ASSERT_TRUE(editor->isVisible());
  ASSERT_EQ(editor->currentFile, study.definitionPath());
  QTest::keyClicks(editor->textEdit, QStringLiteral("ab"));
  QTest::keyClick(editor->textEdit, Qt::Key_Return);
  editor->exitAct->trigger();
  ASSERT_EQ(discard.texts.size(), 1);
  EXPECT_TRUE(discard.texts[0].contains(QDir::toNativeSeparators(study.definitionPath())))
      << "the question names the document's file: " << discard.texts[0].toStdString();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(fileBytes(study.definitionPath()), before);
  EXPECT_FALSE(editor->textEdit->document()->isModified());
  EXPECT_EQ(editor->textEdit->toPlainText().toUtf8(), before) << "Discard drops the typed line";

  vornaTest::BoxAnswers save(QMessageBox::Save);
  window->QVEConfigEd->setSensorConfiguration(twoSensors());
  window->actionSaveSensorSetHtml->trigger();
  EXPECT_TRUE(save.texts.isEmpty()) << save.texts.join(u'|').toStdString();
  EXPECT_EQ(fileBytes(study.definitionPath()), before);
  EXPECT_TRUE(editor->currentFile.isEmpty());
  EXPECT_TRUE(editor->textEdit->toPlainText().contains(QStringLiteral("Fz")));
  editor->hide();
}

} // namespace

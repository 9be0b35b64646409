// A study the user may read but not write (a shared study in a folder of another's): choosing it
// and looking at Configure study, closed with Cancel or with OK on no edit, write nothing and say
// nothing; an edit is refused in words, naming the study file and the reason, and the file stays.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "logcapture.h"
#include "mainwindow/qvornamain.h"
#include "ordinaryuser.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <memory>

#include <sys/stat.h>

namespace {

QByteArray readOnlyStudyBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The log lines that speak of a file not saved or not written.
QStringList writeComplaints(const vornaTest::LogCapture& log) {
  QStringList found;
  for (const QString& line : log.lines)
    if (line.contains(QStringLiteral("not saved")) ||
        line.contains(QStringLiteral("could not be written")))
      found << line;
  return found;
}

} // namespace

TEST(ReadOnlyStudy, IsReadAndShownWithoutAWriteOrAWordAndAnEditIsRefusedNamingTheFile) {
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  window->show();
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  ::chmod(QFile::encodeName(scratch.path()).constData(), 0755);
  const QString folder = QDir(scratch.path()).filePath(QStringLiteral("shared"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString definition = QDir(folder).filePath(QStringLiteral("qvornadef.ini"));
  {
    QVornaData::QVornaDef complete(definition);
    bool failed = false;
    complete.resetToDefaults(&failed, definition, false);
    ASSERT_FALSE(failed);
  }
  // The user's own file in a folder that takes no new file from them.
  vornaTest::OrdinaryUser::hand(definition);
  const QByteArray closed = QFile::encodeName(folder);
  ASSERT_EQ(::chmod(closed.constData(), 0555), 0);
  const std::unique_ptr<const char, void (*)(const char*)> reopen(
      closed.constData(), [](const char* path) { ::chmod(path, 0755); });
  const QDateTime old = QDateTime::currentDateTime().addDays(-2);
  {
    QFile file(definition);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  }
  const QByteArray before = readOnlyStudyBytes(definition);

  vornaTest::OrdinaryUser user;
  if (!user.isActive())
    GTEST_SKIP() << "root could not act as an ordinary user";
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  vornaTest::LogCapture log;
  const auto configure = [&] {
    window->actionConfigureStudy->trigger();
    QApplication::processEvents();
    return static_cast<QVornaDialogs::QVornaConfigureStudyDialog*>(window->configureStudyDialog);
  };
  ASSERT_TRUE(window->selectStudyFolder(folder));
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = configure();
  ASSERT_TRUE(dialog && dialog->isVisible());
  QTest::mouseClick(dialog->buttonCancel, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  dialog = configure();
  ASSERT_TRUE(dialog && dialog->isVisible());
  QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible()) << "OK on no edit has nothing to refuse";
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
  const QStringList complaints = writeComplaints(log);
  EXPECT_TRUE(complaints.isEmpty()) << complaints.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(readOnlyStudyBytes(definition), before);
  EXPECT_EQ(QFileInfo(definition).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

  // An edit is refused in a box naming the file and why; the dialog stays with the edit.
  dialog = configure();
  ASSERT_TRUE(dialog && dialog->isVisible());
  dialog->ECGChannelLabelEdit->setText(QStringLiteral("Lead II"));
  QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().contains(QDir::toNativeSeparators(definition)))
      << boxes.texts.first().toStdString();
  EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("no file can be made beside it")))
      << boxes.texts.first().toStdString();
  QTest::mouseClick(dialog->buttonCancel, Qt::LeftButton);
  EXPECT_EQ(readOnlyStudyBytes(definition), before);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList({"qvornadef.ini"}));
}

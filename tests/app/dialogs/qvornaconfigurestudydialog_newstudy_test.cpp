// A new study as the program creates it (a study folder chosen that holds no definition), opened
// in Configure study: OK without an edit leaves the file as it was.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "dialogs/storedfilterdesign.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QListWidget>

#include <memory>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class NewStudyPages : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    QSettings memory(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
    memory.clear();
    ASSERT_TRUE(folder.isValid());
    vornaTest::BoxAnswers create(QMessageBox::Ok); // "Create the file now?"
    ASSERT_TRUE(window->selectStudyFolder(folder.path()));
    ASSERT_TRUE(QFile::exists(definitionPath()));
  }
  void TearDown() override {
    if (window->configureStudyDialog)
      window->configureStudyDialog->hide();
  }
  QString definitionPath() const { return folder.filePath(QStringLiteral("qvornadef.ini")); }
  QVornaConfigureStudyDialog& dialog() { return *window->configureStudyDialog; }

  vornaTest::ScopedMemoryStore credentials;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QTemporaryDir folder;
};

// Each filter of a new study with an automatic order holds the order its page shows and the
// design its run makes from its settings at the page's rate, not a number of other edges.
TEST(NewStudyFilters, EachAutomaticOrderHeldIsTheOneItsDesignGives) {
  const QVornaData::QVornaDef defaults;
  const struct {
    const char* group;
    const char* kind;
  } filters[] = {{"ECG", "LowPass"},    {"ECG", "HighPass"},    {"EDA", "LowPass"},
                 {"ERPERF", "LowPass"}, {"ERPERF", "HighPass"}, {"SPECTRAL", "HighPass"}};
  for (const auto& f : filters) {
    SCOPED_TRACE(std::string(f.group) + ' ' + f.kind);
    const QVornaDialogs::StoredFilter stored =
        QVornaDialogs::readStoredFilter(defaults, QLatin1String(f.group), QLatin1String(f.kind));
    ASSERT_TRUE(stored.autoOrder);
    ASSERT_GT(stored.sampleRate, 0.0);
    EXPECT_EQ(stored.order, QVornaDialogs::configurationOrder(stored, stored.sampleRate));
    const QVornaDialogs::AppliedFilter run =
        QVornaDialogs::settingsDesign(stored, stored.sampleRate);
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    EXPECT_EQ(stored.order, run.order);
  }
}

// On every page of the dialog: opened, OK without an edit, the file is byte for byte unchanged.
TEST_F(NewStudyPages, OkWithoutAnEditLeavesTheFileAsItWasOnEveryPage) {
  const QByteArray created = bytesOf(definitionPath());
  ASSERT_FALSE(created.isEmpty());
  window->OnConfigureStudy();
  const int pages = dialog().analysisList->count();
  ASSERT_GT(pages, 1);
  for (int page = 0; page < pages; ++page) {
    if (!dialog().isVisible())
      window->OnConfigureStudy();
    dialog().analysisList->setCurrentRow(page);
    SCOPED_TRACE(dialog().analysisList->item(page)->text().toStdString());
    dialog().buttonOk->click();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(bytesOf(definitionPath()), created);
  }
}

} // namespace

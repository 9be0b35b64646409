// A new study as the program creates it (a study folder chosen that holds no definition), opened
// in Configure study: every page shows what the study file holds, so that OK without an edit
// leaves the file as it was.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "dialogs/storedfilterdesign.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <cmath>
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

// A value as the pages show it: "INVALID" is the empty text a page shows for a text never set.
QVariant asShown(const QVariant& value) {
  if (value.metaType().id() == QMetaType::QString && value.toString() == QLatin1String("INVALID"))
    return QString();
  return value;
}

bool sameAsShown(const QVariant& held, const QVariant& onPage) {
  const QVariant a = asShown(held), b = asShown(onPage);
  if (a.metaType().id() == QMetaType::Double || b.metaType().id() == QMetaType::Double) {
    // A page shows six significant digits; the file holds the double.
    const double x = a.toDouble(), y = b.toDouble();
    return x == y || std::abs(x - y) <= 1e-6 * std::max({1.0, std::abs(x), std::abs(y)});
  }
  return a == b;
}

// Field by field over the whole definition: what the pages stand for, read back from their
// controls, is what the new file holds.
TEST_F(NewStudyPages, EveryChoiceShownIsTheOneTheNewStudyHolds) {
  window->OnConfigureStudy();
  ASSERT_TRUE(dialog().isVisible());
  QVornaData::QVornaDef stored;
  stored.loadFields(nullptr, definitionPath(), false);
  QVornaData::QVornaDef shown = window->doc->studyDefinition;
  dialog().applyControlsTo(shown, false);
  QStringList differing;
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
    if (entry.persist != QVornaData::Persist::Stored)
      continue;
    const QVariant held = entry.getter(&stored), onPage = entry.getter(&shown);
    if (!sameAsShown(held, onPage))
      differing << QStringLiteral("%1: file %2, page %3")
                       .arg(QLatin1String(entry.key), held.toString(), onPage.toString());
  }
  EXPECT_TRUE(differing.isEmpty()) << differing.join(u'\n').toStdString();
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

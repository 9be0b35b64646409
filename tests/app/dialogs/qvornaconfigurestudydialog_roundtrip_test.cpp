// A study definition with a value of its own in every setting (tests/app/dialogs/fixtures/
// studyroundtrip.ini, written by make_studyroundtrip.py) goes through the dialog unchanged:
// filled into the pages, applied and saved, the file and the stored password hold what the study
// held, key by key, but the correction algorithm, which the page shows as the regression. The
// average view's settings are not filled from the study (they follow the viewer); Apply writes them
// only where an edit changed the page. Saved and opened again after a restart, every page shows
// what the file holds and an unedited OK keeps the file's bytes.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "mainwindow/qvornamain.h"
#include "study/qvornadeffieldtable.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

using QVornaData::QVornaDef;
using QVornaDialogs::QVornaConfigureStudyDialog;

const QString kRoundTripPassword = QStringLiteral("rt-pass word");

QVornaDef readRoundTripStudy(const QString& path) {
  QVornaDef def(path);
  bool failed = true;
  def.loadFields(&failed, path, true);
  EXPECT_FALSE(failed) << path.toStdString();
  return def;
}

// "group/key: before -> after" for every setting of `group` (or of every group but it) that
// differs.
QStringList roundTripDifferences(const QVornaDef& before, const QVornaDef& after, const char* group,
                                 bool inGroup) {
  QStringList differ;
  for (const auto& entry : QVornaData::defFieldTable()) {
    if ((qstrcmp(entry.group, group) == 0) != inGroup)
      continue;
    const QVariant was = entry.getter(&before);
    const QVariant is = entry.getter(&after);
    if (was != is)
      differ << QStringLiteral("%1/%2: %3 -> %4")
                    .arg(QLatin1String(entry.group), QLatin1String(entry.key), was.toString(),
                         is.toString());
  }
  return differ;
}

class StudyDialogRoundTrip : public ::testing::Test {
protected:
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    window = vornaTest::mainWindow();
    ASSERT_TRUE(folder.isValid());
    // The study's ERP/ERF sensor net, its channels unmarked: the study names the ocular ones.
    nets = QDir(folder.path()).filePath(QStringLiteral("SensorCfg"));
    ASSERT_TRUE(QDir().mkpath(nets));
    {
      QFile net(QDir(nets).filePath(QStringLiteral("rtnet.qvcfg")));
      ASSERT_TRUE(net.open(QIODevice::WriteOnly | QIODevice::Text));
      QByteArray text = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
      int theta = 0;
      for (const char* name :
           {"Fz", "HL", "HR", "LVT", "LVB", "RVT", "RVB", "RLT", "RLB", "RRT", "RRB", "Nose"})
        text += QByteArray("EEG\t") + name + "\tYes\t1\t0\t" + QByteArray::number(theta += 10) +
                "\t45\t1\n";
      net.write(text);
    }
    settings.sensorCfgFolder = nets;
    previous = window->applicationSettings;
    window->applicationSettings = &settings;
    ASSERT_TRUE(
        QFile::copy(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/studyroundtrip.ini"), path()));
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    // The password lives in the credential store, never in the file.
    QVornaDef(path()).saveField("RESULTS", "RESULTS_Sql_PassWord", kRoundTripPassword);
    study = readRoundTripStudy(path());
    // The designed filters' previews, where their Pixmap keys say.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral(".qvornastudy/filters")));
    for (const auto& entry : QVornaData::defFieldTable()) {
      const QString key = QLatin1String(entry.key);
      const QString stored = entry.getter(&study).toString();
      if (key.endsWith(QLatin1String("Pixmap")) && !stored.startsWith(QLatin1Char(':'))) {
        QImage preview(8, 8, QImage::Format_RGB32);
        preview.fill(Qt::darkCyan);
        ASSERT_TRUE(preview.save(QDir(folder.path()).filePath(stored), "PNG"))
            << stored.toStdString();
      }
    }
  }
  void TearDown() override { window->applicationSettings = previous; }
  QString path() const { return folder.filePath(QStringLiteral("qvornadef.ini")); }

  vornaTest::ScopedMemoryStore secrets;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  ApplicationSettings settings;
  ApplicationSettings* previous = nullptr;
  QString nets;
  QTemporaryDir folder;
  QVornaDef study;
};

TEST_F(StudyDialogRoundTrip, EverySettingComesBackAsTheStudyHeldIt) {
  // The fixture is worth its name only when it differs from the defaults everywhere the dialog
  // has a control.
  EXPECT_GT(roundTripDifferences(QVornaDef(), study, "VIEWAVERAGE", false).size(), 600);
  EXPECT_EQ(study.RESULTS_Sql_PassWord, kRoundTripPassword);
  EXPECT_EQ(study.EDA_DecompositionMethod, "Discrete");

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaConfigureStudyDialog dialog(window.get());
  dialog.setDefinition(folder.path(), study);
  dialog.OnApply();

  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
  const QVornaDef saved = readRoundTripStudy(path());
  QStringList lost = roundTripDifferences(study, saved, "VIEWAVERAGE", false);
  // A correction algorithm the page does not offer comes back as the regression it shows.
  EXPECT_EQ(lost.removeAll(QStringLiteral("ERPERF/ERPERF_OccularAlgorithm: 3 -> 0")), 1);
  EXPECT_TRUE(lost.isEmpty()) << lost.size() << " settings changed:\n"
                              << lost.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(saved.RESULTS_Sql_PassWord, kRoundTripPassword);
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains(kRoundTripPassword.toUtf8()));

  // The average view's pages, which are not filled from the study, change nothing unless edited.
  const QStringList averageView = roundTripDifferences(study, saved, "VIEWAVERAGE", true);
  EXPECT_TRUE(averageView.isEmpty()) << averageView.join(QLatin1Char('\n')).toStdString();

  // An edit there is written.
  dialog.df1Spin->setValue(dialog.df1Spin->value() == 17 ? 18 : 17);
  dialog.OnApply();
  EXPECT_EQ(readRoundTripStudy(path()).VIEWAVERAGE_3dColor_NDf1, int(dialog.df1Spin->value()));
}

// The same study saved once through Configure study, the program closed and started again on
// its folder: every page shows what the file holds, and OK without an edit on any page leaves
// the file byte for byte as it was. The average view's pages follow the 3D view, not the file.
TEST_F(StudyDialogRoundTrip, AfterARestartEveryPageShowsTheFileAndAnUneditedOkKeepsItsBytes) {
  // What OK takes: the correction the page offers and calibration trials given by their codes.
  QVornaDef(path()).saveField("ERPERF", "ERPERF_OccularAlgorithm", 0);
  QVornaDef(path()).saveField("ERPERF", "ERPERF_OccularCalibrateHEOGVEOGConditions",
                              QStringLiteral("11 12"));
  QVornaDef(path()).saveField("ERPERF", "ERPERF_OccularCalibrateREOGCondition",
                              QStringLiteral("13"));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  ASSERT_TRUE(window->selectStudyFolder(folder.path()));
  window->OnConfigureStudy();
  ASSERT_TRUE(window->configureStudyDialog && window->configureStudyDialog->isVisible());
  window->configureStudyDialog->buttonOk->click();
  ASSERT_FALSE(window->configureStudyDialog->isVisible())
      << boxes.texts.join(QLatin1Char('\n')).toStdString();

  // A restart: a new window on the saved study.
  window->applicationSettings = previous;
  window = vornaTest::mainWindow();
  previous = window->applicationSettings;
  window->applicationSettings = &settings;
  ASSERT_TRUE(window->selectStudyFolder(folder.path()));
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();
  file.close();
  const QVornaDef held = readRoundTripStudy(path());
  EXPECT_GT(roundTripDifferences(QVornaDef(), held, "VIEWAVERAGE", false).size(), 600);

  window->OnConfigureStudy();
  QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  ASSERT_TRUE(dialog.isVisible());
  QVornaDef shown = window->doc->studyDefinition;
  dialog.applyControlsTo(shown, false);
  EXPECT_EQ(shown.RESULTS_Sql_PassWord, kRoundTripPassword);
  QStringList differing = roundTripDifferences(held, shown, "VIEWAVERAGE", false);
  EXPECT_TRUE(differing.isEmpty()) << differing.join(QLatin1Char('\n')).toStdString();

  const int pages = dialog.analysisList->count();
  ASSERT_GT(pages, 1);
  for (int page = 0; page < pages; ++page) {
    if (!dialog.isVisible())
      window->OnConfigureStudy();
    dialog.analysisList->setCurrentRow(page);
    SCOPED_TRACE(dialog.analysisList->item(page)->text().toStdString());
    dialog.buttonOk->click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    file.close();
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
}

} // namespace

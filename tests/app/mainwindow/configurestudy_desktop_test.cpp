// Configure study on a user's own desktop, through the window's menus: without a secret service
// (the session bus unreachable) OK saves the study and closes, and the store is said unreachable
// once in the log and once on screen; the results-database password stays for the session and
// never reaches the study file.
// Restoring the defaults after an Apply resets every page; OK on an unchanged dialog changes no
// key of the study file but the correction algorithm, which takes the one shown, for the defaults
// and for a study of its own; reopened without an edit, the dialog offers no Apply. The ERP/ERF
// page stores the correction it shows, and OK and Apply refuse a baseline or artefact window
// outside the epoch.
#include "../study/memorycredentialstore.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornacreatestudyfolderdialog.h"
#include "document/qvornadoc.h"
#include "logcapture.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "study/credentialstore.h"
#include "study/keychaincredentialstore.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <memory>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;
using QVornaMainWindow::QVornaMain;

// While it lives the session bus is a socket nobody listens on, as on a desktop without a
// running secret service, and the study definitions use the platform's credential store (which
// then cannot be reached). No keyring is ever touched.
class NoSecretService {
public:
  NoSecretService() : hadAddress(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
    address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QDir(folder.path()).filePath(QStringLiteral("no-bus")).toUtf8());
    previous = QVornaData::setCredentialStore(
        std::make_unique<QVornaData::KeychainCredentialStore>(10000));
  }
  ~NoSecretService() {
    QVornaData::setCredentialStore(std::move(previous));
    if (hadAddress)
      qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    else
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  NoSecretService(const NoSecretService&) = delete;
  NoSecretService& operator=(const NoSecretService&) = delete;

private:
  QTemporaryDir folder;
  bool hadAddress;
  QByteArray address;
  std::unique_ptr<QVornaData::CredentialStore> previous;
};

// Every key of a study file with its value.
QMap<QString, QVariant> fileKeys(const QString& path) {
  QSettings file(path, QSettings::IniFormat);
  QMap<QString, QVariant> keys;
  for (const QString& key : file.allKeys())
    keys.insert(key, file.value(key));
  return keys;
}

// "key: before -> after" for every key that differs, is new or has gone.
QStringList changedKeys(const QMap<QString, QVariant>& before,
                        const QMap<QString, QVariant>& after) {
  QStringList changed;
  for (auto it = before.begin(); it != before.end(); ++it)
    if (!after.contains(it.key()) || after.value(it.key()) != it.value())
      changed << it.key() + QStringLiteral(": ") + it.value().toString() + QStringLiteral(" -> ") +
                     after.value(it.key()).toString();
  for (auto it = after.begin(); it != after.end(); ++it)
    if (!before.contains(it.key()))
      changed << it.key() + QStringLiteral(": (none) -> ") + it.value().toString();
  return changed;
}

// The correction algorithm OK writes without an edit: the regression the ERP/ERF page shows for
// the number of the fixture the list does not offer (a new study holds the regression).
const QString kShownCorrectionOfFixture = QStringLiteral("ERPERF/ERPERF_OccularAlgorithm: 3 -> 0");

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines of the capture that speak of the credential store or of the password.
int storeLines(const vornaTest::LogCapture& log) {
  int n = 0;
  for (const QString& line : log.lines)
    if (line.contains(QStringLiteral("credential store")) ||
        line.contains(QStringLiteral("results-database password")))
      ++n;
  return n;
}

class ConfigureStudyOnADesktop : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->show();
  }
  // Settings > Configure study: the window's dialog, shown.
  QVornaConfigureStudyDialog* configure() {
    window->actionConfigureStudy->trigger();
    QApplication::processEvents();
    QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
    EXPECT_TRUE(dialog && dialog->isVisible());
    return dialog;
  }
  // Settings of a test's own, for a window that outlives none of them.
  ApplicationSettings ownSettings;
  std::unique_ptr<QVornaMain> window;
};

TEST_F(ConfigureStudyOnADesktop, WithoutASecretServiceOkSavesClosesAndSaysItOnce) {
  NoSecretService noService;
  vornaTest::LogCapture log;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  vornaTest::TemporaryStudy study(*window);
  const QString password = QStringLiteral("desk-pw-4711");

  QVornaConfigureStudyDialog* dialog = configure();
  ASSERT_NE(dialog, nullptr);
  dialog->ECGChannelLabelEdit->setText(QStringLiteral("Lead II"));
  dialog->SQLPasswordEdit->setText(password);
  QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  // Said on screen once: the password lives for this session only, and where to enter it again.
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("kept for this session only")))
      << boxes.texts.front().toStdString();
  EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("Settings > Configure study > RESULTS")));
  EXPECT_FALSE(boxes.texts.front().contains(password));
  boxes.texts.clear();
  EXPECT_EQ(window->doc->studyDefinition.ECG_ChannelName, QStringLiteral("Lead II"));
  EXPECT_EQ(window->doc->studyDefinition.RESULTS_Sql_PassWord, password);

  // Again in the same session: the password is still there, and nothing more is said.
  dialog = configure();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->SQLPasswordEdit->text(), password);
  dialog->EDAChannelLabelEdit->setText(QStringLiteral("GSR left"));
  QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
  EXPECT_FALSE(dialog->buttonApply->isEnabled());
  QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();

  // A new study in the same session says nothing about the store either.
  QTemporaryDir root;
  vornaTest::ModalAnswerer answer([&root](QWidget& modal) {
    if (auto* create = qobject_cast<QVornaDialogs::QVornaCreateStudyFolderDialog*>(&modal)) {
      create->rootPathEdit->setText(root.path());
      create->nameEdit->setText(QStringLiteral("S02"));
      create->okButton->click();
    } else if (auto* other = qobject_cast<QDialog*>(&modal)) {
      other->accept();
    }
  });
  answer.start();
  window->actionNewStudy->trigger();
  EXPECT_TRUE(QFile::exists(QDir(root.path()).filePath(QStringLiteral("S02/qvornadef.ini"))));

  QVornaData::QVornaDef saved;
  bool failed = true;
  saved.loadFields(&failed, study.definitionPath(), true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(saved.ECG_ChannelName, QStringLiteral("Lead II"));
  EXPECT_EQ(saved.EDA_ChannelName, QStringLiteral("GSR left"));
  EXPECT_FALSE(fileBytes(study.definitionPath()).contains(password.toUtf8()));
  EXPECT_EQ(storeLines(log), 1) << log.lines.join(QLatin1Char('\n')).toStdString();
  for (const QString& line : log.lines)
    EXPECT_FALSE(line.contains(password)) << line.toStdString();
}

// Apply with a store that cannot be reached, then "Restore default values": every page, the
// study file and the document hold the defaults, and OK keeps them.
TEST_F(ConfigureStudyOnADesktop, RestoringTheDefaultsAfterAnApplyResetsEveryPage) {
  NoSecretService noService;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  vornaTest::TemporaryStudy study(*window);
  const QVornaData::QVornaDef defaults;

  QVornaConfigureStudyDialog* dialog = configure();
  ASSERT_NE(dialog, nullptr);
  dialog->ERPERF_PreTrigEdit->setValue(50);
  dialog->ERPERF_PostTrigEdit->setValue(150);
  dialog->ERPERF_BaselineStartEdit->setValue(-200);
  dialog->ECGChannelLabelEdit->setText(QStringLiteral("Lead II"));
  QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
  QTest::mouseClick(dialog->buttonRestoreDefaultValues, Qt::LeftButton);
  EXPECT_EQ(dialog->ERPERF_PreTrigEdit->value(), defaults.ERPERF_EpochsPreTrig);
  EXPECT_EQ(dialog->ERPERF_PostTrigEdit->value(), defaults.ERPERF_EpochsPostTrig);
  EXPECT_EQ(dialog->ERPERF_BaselineStartEdit->value(), defaults.ERPERF_BaselineStart);
  EXPECT_EQ(dialog->ECGChannelLabelEdit->text(), defaults.ECG_ChannelName);
  EXPECT_EQ(window->doc->studyDefinition.ERPERF_EpochsPreTrig, defaults.ERPERF_EpochsPreTrig);
  QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());

  QVornaData::QVornaDef saved;
  bool failed = true;
  saved.loadFields(&failed, study.definitionPath(), true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(saved.ERPERF_EpochsPreTrig, defaults.ERPERF_EpochsPreTrig);
  EXPECT_EQ(saved.ERPERF_EpochsPostTrig, defaults.ERPERF_EpochsPostTrig);
  EXPECT_EQ(saved.ERPERF_BaselineStart, defaults.ERPERF_BaselineStart);
  EXPECT_EQ(saved.ECG_ChannelName, defaults.ECG_ChannelName);
  EXPECT_EQ(window->doc->studyDefinition.ERPERF_EpochsPostTrig, defaults.ERPERF_EpochsPostTrig);
  // The only box asked whether to reset.
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("All settings will be reset")));
  // Key by key what a reset file holds: nothing the pages or the 3D viewer showed came back.
  QTemporaryDir other;
  const QString reset = QDir(other.path()).filePath(QStringLiteral("qvornadef.ini"));
  QVornaData::QVornaDef(reset).resetToDefaults(&failed, reset, false);
  ASSERT_FALSE(failed);
  QStringList changed = changedKeys(fileKeys(reset), fileKeys(study.definitionPath()));
  EXPECT_TRUE(changed.isEmpty()) << changed.size() << " keys differ from the defaults:\n"
                                 << changed.join(QLatin1Char('\n')).toStdString();
}

// OK on an unchanged dialog leaves every key of the study file as it was (the correction algorithm
// aside, which takes the one shown), for the default
// definition and for one with a value of its own in every setting; opened again without an edit,
// Apply stays disabled.
TEST_F(ConfigureStudyOnADesktop, OkOnAnUnchangedDialogChangesNoKey) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  struct Case {
    const char* name;
    const char* fixture; // null: the defaults
  };
  for (const Case& c :
       {Case{"defaults", nullptr}, Case{"a study of its own", VORNA_TEST_FIXTURE_REL
                                        "/../../dialogs/fixtures/studyroundtrip.ini"}}) {
    SCOPED_TRACE(c.name);
    vornaTest::TemporaryStudy study(*window);
    if (c.fixture) {
      // The fixture's ERP/ERF sensor net, which names its ocular channels.
      const QString nets = QDir(study.path()).filePath(QStringLiteral("SensorCfg"));
      ASSERT_TRUE(QDir().mkpath(nets));
      QFile net(QDir(nets).filePath(QStringLiteral("rtnet.qvcfg")));
      ASSERT_TRUE(net.open(QIODevice::WriteOnly | QIODevice::Text));
      QByteArray text = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
      int theta = 0;
      for (const char* name :
           {"Fz", "HL", "HR", "LVT", "LVB", "RVT", "RVB", "RLT", "RLB", "RRT", "RRB", "Nose"})
        text += QByteArray("EEG\t") + name + "\tYes\t1\t0\t" + QByteArray::number(theta += 10) +
                "\t45\t1\n";
      net.write(text);
      net.close();
      ownSettings.sensorCfgFolder = nets;
      window->applicationSettings = &ownSettings;
      QFile::remove(study.definitionPath());
      ASSERT_TRUE(QFile::copy(vornaTest::sourcePath(c.fixture), study.definitionPath()));
      QFile::setPermissions(study.definitionPath(), QFile::ReadOwner | QFile::WriteOwner);
      QVornaData::QVornaDef own(study.definitionPath());
      own.saveField("RESULTS", "RESULTS_Sql_PassWord", QStringLiteral("own-pw"));
      // Codes, which OK asks of the calibration trials.
      own.saveField("ERPERF", "ERPERF_OccularCalibrateHEOGVEOGConditions", QStringLiteral("11"));
      own.saveField("ERPERF", "ERPERF_OccularCalibrateREOGCondition", QStringLiteral("12"));
    }
    QVornaConfigureStudyDialog* dialog = configure();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->buttonApply->isEnabled());
    const QMap<QString, QVariant> before = fileKeys(study.definitionPath());
    ASSERT_GT(before.size(), 600);
    QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    QStringList changed = changedKeys(before, fileKeys(study.definitionPath()));
    // The correction shown, the regression, stands for the fixture's number the list does not
    // offer; the defaults hold what the pages show.
    EXPECT_EQ(changed.removeAll(kShownCorrectionOfFixture), c.fixture ? 1 : 0);
    EXPECT_TRUE(changed.isEmpty()) << changed.size() << " keys changed:\n"
                                   << changed.join(QLatin1Char('\n')).toStdString();

    // Opened again without an edit: nothing to apply.
    dialog = configure();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->buttonApply->isEnabled());
    QTest::mouseClick(dialog->buttonCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
}

// The correction algorithm the ERP/ERF page shows is the one OK stores: the regression, the only
// one the correction runs, for a stored ICA choice, for a number the list does not offer, and for
// the regression itself (a new study's).
TEST_F(ConfigureStudyOnADesktop, TheErpPageStoresTheCorrectionAlgorithmItShows) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  vornaTest::TemporaryStudy study(*window);
  EXPECT_EQ(fileKeys(study.definitionPath()).value("ERPERF/ERPERF_OccularAlgorithm").toInt(), 0);
  for (const int stored : {2, 1, 7, -1, 0}) {
    SCOPED_TRACE(stored);
    QVornaData::QVornaDef(study.definitionPath())
        .saveField("ERPERF", "ERPERF_OccularAlgorithm", stored);
    QVornaConfigureStudyDialog* dialog = configure();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ERPERF_eyeCorrAlgorithmCombo->currentIndex(), 0);
    EXPECT_EQ(dialog->ERPERF_eyeCorrAlgorithmCombo->currentText(),
              QStringLiteral("multiple linear regression"));
    QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(fileKeys(study.definitionPath()).value("ERPERF/ERPERF_OccularAlgorithm").toInt(), 0);
    EXPECT_EQ(window->doc->studyDefinition.ERPERF_OccularAlgorithm, 0);
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
}

// OK and Apply refuse, with a box naming the epoch, a ticked baseline or a "use only" artefact
// window outside the epoch (102 pre- and 410 posttrigger points at 512 Hz: -199.2 ... 800.8 ms);
// the study file keeps what it held and the dialog stays open. Unticked, or inside, they pass.
TEST_F(ConfigureStudyOnADesktop, OkAndApplyRefuseAWindowOutsideTheEpoch) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::TemporaryStudy study(*window);
  struct Case {
    const char* what;
    bool baseline;
    int baselineStart;
    bool useOnly;
    int windowPre;
    const char* refusal; // the box's text starts so; null: accepted
  };
  const Case cases[] = {
      {"baseline -300 ms", true, -300, false, 0,
       "ERP/ERF: The baseline window -300 ... 0 ms does not lie inside the epoch -199.2 ... 800.8 "
       "ms (102 pretrigger and 410 posttrigger points at 512 Hz, the study's data samplerate)."},
      {"artefact window 500 pre", false, -300, true, 500,
       "ERP/ERF: The artefact window of 500 pretrigger and 100 posttrigger points does not lie "
       "inside the epoch of 102 pretrigger and 410 posttrigger points (-199.2 ... 800.8 ms at 512 "
       "Hz, the study's data samplerate)."},
      {"both", true, -300, true, 500, "ERP/ERF: The baseline window -300 ... 0 ms"},
      {"baseline not subtracted, total interval", false, -300, false, 500, nullptr},
      {"both inside", true, -199, true, 102, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool ok : {false, true}) {
      SCOPED_TRACE(ok ? "OK" : "Apply");
      const QMap<QString, QVariant> before = fileKeys(study.definitionPath());
      QVornaConfigureStudyDialog* dialog = configure();
      ASSERT_NE(dialog, nullptr);
      dialog->ERPERF_generalSampleRateSpin->setValue(512);
      // The page's own settings: while the run prompts for them their boxes are greyed.
      dialog->ERPERF_epochsUseTheSettingsRadio->setChecked(true);
      dialog->ERPERF_artefactsUseTheSettingsRadio->setChecked(true);
      dialog->ERPERF_PreTrigEdit->setValue(102);
      dialog->ERPERF_PostTrigEdit->setValue(410);
      dialog->ERPERF_SubtractBaselineGroup->setChecked(c.baseline);
      dialog->ERPERF_BaselineStartEdit->setValue(c.baselineStart);
      dialog->ERPERF_BaselineEndEdit->setValue(0);
      (c.useOnly ? dialog->ERPERF_useOnlyArtefactsRadio
                 : dialog->ERPERF_useTotalIntervalArtefactsRadio)
          ->setChecked(true);
      dialog->ERPERF_useOnlyPreTrigEdit->setValue(c.windowPre);
      dialog->ERPERF_useOnlyPostTrigEdit->setValue(100);
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      QTest::mouseClick(ok ? dialog->buttonOk : dialog->buttonApply, Qt::LeftButton);
      const QMap<QString, QVariant> after = fileKeys(study.definitionPath());
      if (c.refusal) {
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.front().startsWith(QString::fromUtf8(c.refusal)))
            << boxes.texts.front().toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(changedKeys(before, after).isEmpty())
            << changedKeys(before, after).join('\n').toStdString();
        QTest::mouseClick(dialog->buttonCancel, Qt::LeftButton);
      } else {
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
        EXPECT_EQ(after.value("ERPERF/ERPERF_EpochsPreTrig").toInt(), 102);
        EXPECT_EQ(after.value("ERPERF/ERPERF_BaselineStart").toInt(), c.baselineStart);
        EXPECT_EQ(after.value("ERPERF/ERPERF_ArtefactsUseOnlyPreTrig").toInt(), c.windowPre);
        if (!ok)
          QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
      }
      EXPECT_FALSE(dialog->isVisible());
    }
  }
}

} // namespace

// A study definition with a value of its own in every setting (tests/app/dialogs/fixtures/
// studyroundtrip.ini, written by make_studyroundtrip.py) goes through the dialog unchanged:
// filled into the pages, applied and saved, the file and the stored password hold what the study
// held, key by key, but the correction algorithm, which the page shows as the regression. The
// average view's settings are not filled from the study (they follow the viewer); Apply writes them
// only where an edit changed the page. Saved and opened again after a restart, every page shows
// what the file holds and an unedited OK keeps the file's bytes.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "dialogs/ocularalgorithmchoice.h"
#include "mainwindow/qvornamain.h"
#include "study/qvornadeffieldtable.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>

#include <map>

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
  // A check mark the page no longer has shows nothing; the file keeps its value (OK below).
  for (const QVornaConfigureStudyDialog::UnusedSetting& entry :
       QVornaConfigureStudyDialog::unusedSettings())
    if (entry.how == QVornaConfigureStudyDialog::Withdrawal::CheckMark)
      differing.removeIf([&](const QString& line) {
        return line.contains(QLatin1Char('/') + QLatin1String(entry.key) + QLatin1Char(':'));
      });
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

// --- Every field of every page, one edit at a time ----------------------------------------------

namespace {

// The study pages' controls that stand for a setting: everything on the page stack but the
// startle extension page, which the dialog takes out of the stack, and the average view's
// pages, which follow the 3D view rather than the study (the tests above hold them apart).
bool onAStudyPage(const QVornaConfigureStudyDialog& dialog, const QWidget* w) {
  for (const QWidget* page : {static_cast<const QWidget*>(dialog.startleExtPage),
                              static_cast<const QWidget*>(dialog.viewaverageOptions)})
    if (w == page || page->isAncestorOf(w))
      return false;
  return dialog.stackedWidget->isAncestorOf(w);
}

// Whether a user could reach the control with the page and tab it is on shown: neither it nor
// a container up to the page is hidden (stacks and tab widgets hide the pages not shown).
bool reachable(const QVornaConfigureStudyDialog& dialog, const QWidget* w) {
  for (const QWidget* at = w; at && at != dialog.stackedWidget; at = at->parentWidget())
    if (!qobject_cast<const QStackedWidget*>(at->parentWidget()) && at->isHidden())
      return false;
  return w->isEnabled();
}

// A spin box's or combo box's own line edit is part of it.
bool ownPart(const QWidget* w) {
  return qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
         qobject_cast<const QComboBox*>(w->parentWidget());
}

// name -> what the control shows, for every setting control of the pages.
std::map<QString, QString> shownFields(const QVornaConfigureStudyDialog& dialog) {
  std::map<QString, QString> shown;
  for (QWidget* w : dialog.stackedWidget->findChildren<QWidget*>()) {
    if (!onAStudyPage(dialog, w) || w->objectName().isEmpty())
      continue;
    QString value;
    if (auto* spin = qobject_cast<QSpinBox*>(w))
      value = QString::number(spin->value());
    else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w))
      value = QString::number(dspin->value(), 'g', 12);
    else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !ownPart(w))
      value = edit->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
      value = button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    else if (auto* group = qobject_cast<QGroupBox*>(w); group && group->isCheckable())
      value = group->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    else if (auto* combo = qobject_cast<QComboBox*>(w))
      value = QString::number(combo->currentIndex()) + QLatin1Char(' ') + combo->currentText();
    else
      continue;
    shown[w->objectName()] = value;
  }
  return shown;
}

// "name: before -> after" for each control that shows another value.
QStringList shownDifferences(const std::map<QString, QString>& before,
                             const std::map<QString, QString>& after) {
  QStringList differ;
  for (const auto& [name, value] : before) {
    const auto it = after.find(name);
    const QString now = it == after.end() ? QStringLiteral("(gone)") : it->second;
    if (now != value)
      differ << name + QStringLiteral(": ") + value + QStringLiteral(" -> ") + now;
  }
  return differ;
}

// The choices one click of `w` decides together: a radio button's partners in its group.
QStringList sameChoice(const QWidget* w) {
  QStringList names{w->objectName()};
  const auto* radio = qobject_cast<const QRadioButton*>(w);
  if (!radio)
    return names;
  if (QButtonGroup* group = radio->group()) {
    for (const QAbstractButton* b : group->buttons())
      names << b->objectName();
  } else if (radio->autoExclusive() && radio->parentWidget()) {
    for (const QRadioButton* b :
         radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (b->autoExclusive())
        names << b->objectName();
  }
  return names;
}

// The edit a user makes of the control: the next step, the next item, the other state, a digit
// more. False when there is nothing to edit (read-only, a checked radio, one item).
bool editAsAUserWould(QWidget* w) {
  if (auto* spin = qobject_cast<QSpinBox*>(w)) {
    if (spin->isReadOnly())
      return false;
    const int step = std::max(1, spin->singleStep());
    spin->setValue(spin->value() - step >= spin->minimum() ? spin->value() - step
                                                           : spin->value() + step);
    return true;
  }
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) {
    if (spin->isReadOnly())
      return false;
    const double step = spin->singleStep() > 0.0 ? spin->singleStep() : 1.0;
    spin->setValue(spin->value() - step >= spin->minimum() ? spin->value() - step
                                                           : spin->value() + step);
    return true;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    if (edit->isReadOnly() || ownPart(w))
      return false;
    for (const QString& more : {QStringLiteral("7"), QStringLiteral("x")}) {
      // A number is typed over, a text is added to.
      bool number = false;
      edit->text().toDouble(&number);
      QString text =
          number ? (edit->text() == more ? QStringLiteral("8") : more) : edit->text() + more;
      int at = int(text.size());
      if (!edit->validator() || edit->validator()->validate(text, at) == QValidator::Acceptable) {
        edit->setText(text);
        return true;
      }
    }
    return false;
  }
  if (auto* radio = qobject_cast<QRadioButton*>(w)) {
    if (radio->isChecked())
      return false;
    radio->click();
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
    button->click();
    return true;
  }
  if (auto* group = qobject_cast<QGroupBox*>(w); group && group->isCheckable()) {
    group->setChecked(!group->isChecked());
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // The next entry a user can pick: greyed ones are skipped, as the list itself does.
    const QAbstractItemModel* model = combo->model();
    for (int step = 1; step < combo->count(); ++step) {
      const int at = (combo->currentIndex() + step) % combo->count();
      if (model->flags(model->index(at, combo->modelColumn())) & Qt::ItemIsEnabled) {
        combo->setCurrentIndex(at);
        return true;
      }
    }
    return false;
  }
  return false;
}

QByteArray studyFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putStudyFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList studyFileKeysChanged(const QString& path, const QByteArray& before) {
  QTemporaryDir scratch;
  const QString was = scratch.filePath(QStringLiteral("before.ini"));
  putStudyFileBytes(was, before);
  const QSettings a(was, QSettings::IniFormat);
  const QSettings b(path, QSettings::IniFormat);
  QStringList changed;
  for (const QString& key : b.allKeys())
    if (a.value(key) != b.value(key))
      changed << key + QStringLiteral(": ") + a.value(key).toString() + QStringLiteral(" -> ") +
                     b.value(key).toString();
  return changed;
}

// Each setting control a user can reach, on every page, in two studies (one with a value of
// its own everywhere, one that holds the defaults, "INVALID" texts and zeros, so that the pages
// show their fallbacks): opened, edited once, applied, and opened again from the file in a
// second dialog. The edit enables Apply and changes no other control; the file changes; the
// reopened pages show exactly what the edited pages showed. OK without an edit keeps the bytes.
class StudyDialogEveryField : public StudyDialogRoundTrip,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(StudyDialogEveryField, EachEditEnablesApplyIsStoredAndChangesNoOtherControl) {
  const bool defaults = GetParam();
  if (defaults) {
    bool failed = false;
    QVornaDef fresh;
    fresh.saveAll(&failed, path());
    ASSERT_FALSE(failed);
  } else {
    // What OK takes as it stands: the correction the page offers and calibration codes.
    QVornaDef(path()).saveField("ERPERF", "ERPERF_OccularAlgorithm", 0);
    QVornaDef(path()).saveField("ERPERF", "ERPERF_OccularCalibrateHEOGVEOGConditions",
                                QStringLiteral("11 12"));
    QVornaDef(path()).saveField("ERPERF", "ERPERF_OccularCalibrateREOGCondition",
                                QStringLiteral("13"));
    // As the program writes it (the fixture's own layout is a script's).
    bool failed = false;
    readRoundTripStudy(path()).saveAll(&failed, path());
    ASSERT_FALSE(failed);
  }
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // A filter switched on opens its design at once: the user takes the design it offers.
  vornaTest::ModalAnswerer designs([](QWidget& modal) {
    if (auto* design = qobject_cast<QDialog*>(&modal))
      design->accept();
    else
      modal.close();
  });
  designs.start();
  QVornaConfigureStudyDialog editor(window.get());
  QVornaConfigureStudyDialog reader(window.get());

  // An opening and OK with nothing edited leaves the file as it was, byte for byte.
  editor.setDefinition(folder.path(), readRoundTripStudy(path()));
  const QByteArray held = studyFileBytes(path());
  editor.OnOK();
  EXPECT_EQ(studyFileBytes(path()), held)
      << studyFileKeysChanged(path(), held).join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
  putStudyFileBytes(path(), held);

  editor.setDefinition(folder.path(), readRoundTripStudy(path()));
  const std::map<QString, QString> opened = shownFields(editor);
  ASSERT_GT(opened.size(), 300u);
  QStringList targets;
  for (QWidget* w : editor.stackedWidget->findChildren<QWidget*>())
    if (onAStudyPage(editor, w) && opened.count(w->objectName()) && reachable(editor, w))
      targets << w->objectName();
  targets.removeDuplicates();

  // Controls whose other effects are meant, each with its reason; their edits are not judged.
  const std::map<QString, const char*> meant = {
      {"SQLDriverCombo", "the driver decides which database choices are open"},
      {"MARKERlineBasedGroup", "the two modification groups exclude each other"},
      {"MARKERconditionBasedGroup", "the two modification groups exclude each other"},
      {"SQLPasswordEdit", "the password goes to the credential store, never the file"},
      {"ERPERF_CapCombo", "the folder holds only the study's own net; another cap is not there"},
  };
  // The study's "use only" artefact window fills its epoch: a shorter epoch is refused by Apply
  // with a box that names both, and the file keeps what it held (the edit stays on the page).
  const QStringList refusedByApply = {QStringLiteral("ERPERF_PreTrigEdit"),
                                      QStringLiteral("ERPERF_PostTrigEdit")};
  QStringList faults;
  int edited = 0;
  for (const QString& name : targets) {
    if (meant.count(name))
      continue;
    putStudyFileBytes(path(), held);
    boxes.texts.clear();
    editor.setDefinition(folder.path(), readRoundTripStudy(path()));
    QWidget* w = editor.findChild<QWidget*>(name);
    const std::map<QString, QString> before = shownFields(editor);
    if (!w || !reachable(editor, w) || !editAsAUserWould(w))
      continue;
    ++edited;
    const std::map<QString, QString> after = shownFields(editor);
    if (!editor.buttonApply->isEnabled())
      faults << name + QStringLiteral(": the edit leaves Apply disabled");
    QStringList others = shownDifferences(before, after);
    for (const QString& own : sameChoice(w))
      others.removeIf([&](const QString& line) { return line.startsWith(own + QLatin1Char(':')); });
    if (!others.isEmpty())
      faults << name + QStringLiteral(": the edit also changed ") +
                    others.join(QStringLiteral("; "));
    editor.OnApply();
    if (refusedByApply.contains(name) && !defaults) {
      if (boxes.texts.size() != 1 ||
          !boxes.texts.front().startsWith(QStringLiteral("ERP/ERF: The artefact window")) ||
          studyFileBytes(path()) != held)
        faults << name + QStringLiteral(": Apply did not refuse the window outside the epoch");
      continue;
    }
    if (!boxes.texts.isEmpty())
      faults << name + QStringLiteral(": Apply said ") + boxes.texts.join(QLatin1Char(' '));
    if (studyFileKeysChanged(path(), held).isEmpty())
      faults << name + QStringLiteral(": nothing was stored");
    reader.setDefinition(folder.path(), readRoundTripStudy(path()));
    const QStringList reopened = shownDifferences(after, shownFields(reader));
    if (!reopened.isEmpty())
      faults << name + QStringLiteral(": reopened, the pages show ") +
                    reopened.join(QStringLiteral("; "));
  }
  // Every control a user can reach: the choices no run uses are greyed, not among them.
  EXPECT_GT(edited, 50);
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << edited << " edits:\n"
                                << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(TwoStudies, StudyDialogEveryField, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& study) {
                           return study.param ? std::string("Defaults") : std::string("OwnValues");
                         });

// The correction computes its coefficients from the recording: "Use coefficients in database"
// is greyed and says so. A study that names neither source (written by hand or a script) shows
// that greyed choice, not another source; OK refuses it naming the two choices that decide, and
// once one is picked, the file and the reopened page hold it.
TEST_F(StudyDialogRoundTrip, CoefficientsFromADatabaseAreGreyedAndAStudyNamingThemShowsThat) {
  QVornaDef(path()).saveField("ERPERF", "ERPERF_OccularCalibrateWithAllDataStatus", false);
  QVornaDef(path()).saveField("ERPERF", "ERPERF_OccularCalibrateWithSpecificTrialsStatus", false);
  QVornaDef(path()).saveField("ERPERF", "ERPERF_OccularAlgorithm", 0);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaConfigureStudyDialog dialog(window.get());
  dialog.setDefinition(folder.path(), readRoundTripStudy(path()));
  EXPECT_FALSE(dialog.ERPERF_useCalibFromDatabase->isEnabled());
  EXPECT_EQ(dialog.ERPERF_useCalibFromDatabase->toolTip(),
            QVornaDialogs::computedCoefficientsReason());
  EXPECT_TRUE(dialog.ERPERF_useCalibFromDatabase->isChecked());
  EXPECT_FALSE(dialog.ERPERF_useExpDataCalib->isChecked());
  EXPECT_FALSE(dialog.ERPERF_useCalibTrials->isChecked());

  const QByteArray held = studyFileBytes(path());
  dialog.OnOK();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains(
      QStringLiteral("Choose \"Use all trials in current data file for calibration\" or \"Use "
                     "averaged calibration trials in current data file (RAAA-procedure)\".")))
      << boxes.texts.front().toStdString();
  EXPECT_EQ(studyFileBytes(path()), held);

  boxes.texts.clear();
  dialog.ERPERF_useExpDataCalib->click();
  dialog.OnOK();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
  const QVornaDef saved = readRoundTripStudy(path());
  EXPECT_TRUE(saved.ERPERF_OccularCalibrateWithAllDataStatus);
  EXPECT_FALSE(saved.ERPERF_OccularCalibrateWithSpecificTrialsStatus);
  QVornaConfigureStudyDialog reader(window.get());
  reader.setDefinition(folder.path(), saved);
  EXPECT_TRUE(reader.ERPERF_useExpDataCalib->isChecked());
  EXPECT_FALSE(reader.ERPERF_useCalibFromDatabase->isChecked());
  EXPECT_FALSE(reader.ERPERF_useCalibFromDatabase->isEnabled());
}

} // namespace

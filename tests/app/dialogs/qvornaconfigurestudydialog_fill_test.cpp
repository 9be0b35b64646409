// Opening the study configuration dialog with a definition: the pages show the working copy
// (filter summaries, previews, lists, combos, tables), what earlier visits left is replaced,
// Apply ends disabled, and the dialog's place, section and tabs come back from the settings
// store. Also the marker page's layout and command rows, the EDA optimisation tab, and the
// spectral page's channel list read from a results database.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "analysis/ocularsensors.h"
#include "analysis/resultsconnection.h"
#include "data/dataset.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/paramlabels.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "document/qvornadoc.h"
#include "shell/applicationsettings.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornapixmaplabel.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;

// Returned by value, so each caller works on its own QSettings object for the same organisation
// and application. The dialog reads this store too: values the tests write here decide where it
// opens.
QSettings studyDialogStore() {
  return QSettings(QVornaDialogs::dialogGeometryOrganisation(),
                   QString::fromLatin1(kSettingsApplication));
}

// The members are built before SetUp runs, so the dialog already exists when the store is cleared.
// That is early enough because the dialog reads its places when a definition is set, not while it
// is constructed. The dialog is declared last and so is destroyed first, while the folder, the
// definition and the box answers still exist.
class StudyDialogFill : public ::testing::Test {
protected:
  // No QWidget may be built without an application object. The fixture holds the dialog as a
  // member, so creating the application in SetUp would be too late; the suite hook runs before the
  // first fixture object.
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    QSettings store = studyDialogStore();
    // Places stored by an earlier test or an earlier run would move the section and tabs this test
    // expects at their start, so the store begins empty for each test.
    store.clear();
    store.sync();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a body can rely on a usable
    // folder.
    ASSERT_TRUE(folder.isValid());
    // The path lies inside the temporary folder, so whatever the dialog derives from the study's
    // place ends there. The file itself is not created here.
    definition.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  }
  // Fills the dialog without showing it. Tests change the fixture's definition and call this again
  // to play the next visit; a change to the definition reaches the pages at the next call and not
  // before.
  void open() { dialog.setDefinition(folder.path(), definition); }
  // Finds a label by its object name and gives null when there is none, so callers check the
  // result before they read its text.
  QLabel* label(const QString& name) { return dialog.findChild<QLabel*>(name); }

  QTemporaryDir folder;
  QVornaData::QVornaDef definition;
  // The fixture's sensor nets are not installed: selecting one says so in a box.
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaConfigureStudyDialog dialog{nullptr};
};

// The summaries show the stored numbers in the locale of the number boxes beside them; what
// Apply stores is read from the values they keep, never from the shown text.
class StudyDialogFillLocale : public StudyDialogFill,
                              public ::testing::WithParamInterface<const char*> {
protected:
  // The default locale changes after the dialog was constructed under the old one. The German
  // texts therefore have to come from the fill itself; formatting settled at construction would
  // show points instead of commas.
  void SetUp() override {
    StudyDialogFill::SetUp();
    previous = QLocale();
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
  }
  // The default locale belongs to the whole process. TearDown also runs after a failed body, so
  // the tests that follow get the earlier locale back in either case.
  void TearDown() override { QLocale::setDefault(previous); }
  // Compares the characters and not the pointers: the parameter is a const char*, and two equal
  // literals need not share an address.
  bool german() const { return qstrcmp(GetParam(), "de_DE") == 0; }
  QLocale previous;
};

// The values cover the ways a summary can look: whole numbers lose their decimals (48), fractions
// take the locale's decimal sign (49.5 or 49,5), long fractions are rounded for display, and words
// such as the order switch and the filter type stay the same in both locales.
TEST_P(StudyDialogFillLocale, FilterSummariesShowTheStoredNumbersInTheBoxesLocale) {
  definition.ECG_FilterStopBandF1Pass = 48;
  definition.ECG_FilterStopBandF2Pass = 52;
  definition.ECG_FilterStopBandF1Stop = 49.5;
  definition.ECG_FilterStopBandF2Stop = 50.5;
  definition.ECG_FilterLowPassFPass = 0.5;
  definition.ECG_FilterLowPassAutoOrderStatus = false;
  definition.ECG_FilterLowPassOrder = 7;
  definition.ECG_FilterLowPassType = QStringLiteral("elliptic (IIR)");
  definition.EDA_FilterLowPassFPass = 1;
  definition.ERPERF_FilterPassBandF1Pass = 45;
  definition.ERPERF_FilterPassBandF2Pass = 55;
  definition.STARTLE_FilterLowPass2RStop = 5;
  definition.STARTLE_FilterStopBandF1Stop = 49.5;
  definition.STARTLE_FilterStopBandF2Stop = 50.5;
  // Ten decimals, more than the label shows: the text ends at 0.0333333 while the definition must
  // get 0.0333333333 back. A value read back from the text would be caught by the exact comparison
  // at the end.
  definition.SPECTRAL_FilterHighPassFPass = 0.0333333333;
  definition.ERPERF_FilterLowPassFStop = 1250.5; // no group separator beside the boxes
  open();
  // The first column is the label's object name, the others the whole expected text. The caption
  // need not match the definition's field: the RStop value of the second startle low pass is shown
  // as AStop.
  const struct {
    const char* label;
    const char* c;
    const char* de;
  } cases[] = {
      {"ECG_StopBandFPass", "FPass: 48/52", "FPass: 48/52"},
      {"ECG_StopBandFStop", "FStop: 49.5/50.5", "FStop: 49,5/50,5"},
      {"ECG_LowPassFPass", "FPass: 0.5", "FPass: 0,5"},
      {"ECG_LowPassAutoOrder", "AutoOrder: no", "AutoOrder: no"},
      {"ECG_LowPassOrder", "Order: 7", "Order: 7"},
      {"ECG_LowPassType", "Type: elliptic (IIR)", "Type: elliptic (IIR)"},
      {"EDA_LowPassFPass", "FPass: 1", "FPass: 1"},
      {"ERPERF_PassBandFPass", "FPass: 45/55", "FPass: 45/55"},
      {"ERPERF_LowPassFStop", "FStop: 1250.5", "FStop: 1250,5"},
      {"STARTLE_LowPass2RStop", "AStop: 5", "AStop: 5"},
      {"STARTLE_StopBandFStop", "FStop: 49.5/50.5", "FStop: 49,5/50,5"},
      {"SPECTRAL_HighPassFPass", "FPass: 0.0333333", "FPass: 0,0333333"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QLabel* shown = label(QString::fromLatin1(c.label));
    // Fatal on purpose, since the next check reads through the pointer. A renamed label then ends
    // the test with its name in the trace instead of crashing the run.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QString::fromLatin1(german() ? c.de : c.c));
  }
  // Reads the number the label keeps beside its text. Under de_DE the text is "FPass: 0,5", which
  // a plain C conversion would not read as 0.5, so this passes in both locales only if the kept
  // number is used.
  EXPECT_DOUBLE_EQ(QVornaDialogs::paramLabelNumber(label(QStringLiteral("ECG_LowPassFPass"))), 0.5);
  const auto pair =
      QVornaDialogs::paramLabelNumberPair(label(QStringLiteral("ERPERF_PassBandFPass")));
  EXPECT_DOUBLE_EQ(pair.first, 45);
  EXPECT_DOUBLE_EQ(pair.second, 55);
  // What was filled is stored back exactly, whatever the shown text.
  ASSERT_TRUE(dialog.applyToDefinition());
  const QVornaData::QVornaDef& stored = dialog.workingDefinition;
  // Exact comparison of doubles is intended here and below. Nothing is calculated between fill and
  // Apply, so each value must come back bit for bit; a tolerance would hide a trip through the
  // rounded text.
  EXPECT_EQ(stored.ECG_FilterStopBandF1Stop, 49.5);
  EXPECT_EQ(stored.ECG_FilterStopBandF2Stop, 50.5);
  EXPECT_EQ(stored.STARTLE_FilterStopBandF1Stop, 49.5);
  EXPECT_EQ(stored.ECG_FilterLowPassFPass, 0.5);
  EXPECT_EQ(stored.ERPERF_FilterLowPassFStop, 1250.5);
  EXPECT_EQ(stored.SPECTRAL_FilterHighPassFPass, 0.0333333333);
  EXPECT_EQ(stored.ECG_FilterLowPassOrder, 7);
}

INSTANTIATE_TEST_SUITE_P(Locales, StudyDialogFillLocale, ::testing::Values("C", "de_DE"));

TEST_F(StudyDialogFill, AnEarlierDesignsKeptValuesGiveWayToTheFilledOnes) {
  // A design of the last visit keeps its exact value on the label; the next study's fill must not
  // leave it to win over what it shows.
  QLabel* fPass = dialog.EDA_LowPassFPass;
  // The three setters leave the labels as a filter design does, with a kept value as well as a
  // text. Each differs from what the definition holds next (2.9 against 2, 10/20 against 48/52,
  // true against false), so a leftover in either place shows up.
  QVornaDialogs::setParamLabelNumber(fPass, "FPass", 2.9, 6);
  QLabel* band = dialog.ECG_StopBandFPass;
  QVornaDialogs::setParamLabelNumberPair(band, "FPass", 10, 20, 6);
  QVornaDialogs::setParamLabelBool(dialog.ECG_LowPassAutoOrder, "AutoOrder", true);
  definition.EDA_FilterLowPassFPass = 2;
  definition.ECG_FilterStopBandF1Pass = 48;
  definition.ECG_FilterStopBandF2Pass = 52;
  definition.ECG_FilterLowPassAutoOrderStatus = false;
  open();
  EXPECT_DOUBLE_EQ(QVornaDialogs::paramLabelNumber(fPass), 2.0);
  EXPECT_EQ(QVornaDialogs::paramLabelNumberPair(band), std::make_pair(48.0, 52.0));
  EXPECT_EQ(fPass->text(), QStringLiteral("FPass: 2"));
  EXPECT_EQ(band->text(), QStringLiteral("FPass: 48/52"));
  // The kept switch is looked at directly, because the text alone could be right while the old
  // value stayed behind it. A property that was never set would be an invalid QVariant and would
  // not equal false.
  EXPECT_EQ(dialog.ECG_LowPassAutoOrder->property("rawValue"), QVariant(false));
  EXPECT_EQ(dialog.ECG_LowPassAutoOrder->text(), QStringLiteral("AutoOrder: no"));
}

// Four kinds of stored path are covered: relative to the study folder, a Qt resource, an absolute
// path to a file that does not exist, and empty. The path array must hold the stored spelling,
// while the picture label gets a path it can load.
TEST_F(StudyDialogFill, PreviewPathsAreKeptAndTheirPicturesShown) {
  const QString relative = QStringLiteral(".qvornastudy/filters/ECG_LowPass.png");
  ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral(".qvornastudy/filters")));
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QDir(folder.path()).filePath(relative)));
  definition.ECG_FilterLowPassPixmap = relative;
  definition.ERPERF_FilterStopBandPixmap = QStringLiteral(":/Resource/StopBandResponseOk.jpg");
  definition.STARTLE_FilterLowPass2Pixmap = QStringLiteral("/nowhere/STARTLE_LowPass2.png");
  definition.SPECTRAL_FilterHighPassPixmap = QString();
  // Put in before the fill so that the empty stored path has something to overwrite. A fill that
  // skipped empty paths would keep this text, and Apply would store it for the wrong study.
  dialog.previewImagePaths[QVornaConfigureStudyDialog::SpectralHighPassPreview] =
      QStringLiteral("left from before.png");
  open();
  using D = QVornaConfigureStudyDialog;
  // Apply writes the Pixmap keys from these: a filled and applied page keeps its pictures.
  EXPECT_EQ(dialog.previewImagePaths[D::EcgLowPassPreview], relative);
  EXPECT_EQ(dialog.previewImagePaths[D::ErperfBandStopPreview],
            definition.ERPERF_FilterStopBandPixmap);
  EXPECT_EQ(dialog.previewImagePaths[D::StartleLowPass2Preview],
            definition.STARTLE_FilterLowPass2Pixmap);
  EXPECT_EQ(dialog.previewImagePaths[D::SpectralHighPassPreview], QString());
  // This field is left at the definition's default, so it shows that a preview the test did not
  // touch is filled by the same rule.
  EXPECT_EQ(dialog.previewImagePaths[D::EdaLowPassPreview], definition.EDA_FilterLowPassPixmap);
  // Only the relative path is changed for display: it is joined to the study folder and cleaned.
  // The array keeps the short form, so a study folder that is moved still finds its pictures.
  EXPECT_EQ(dialog.ECG_LowPassResponseGraph->imagePath(),
            QDir::cleanPath(QDir(folder.path()).filePath(relative)));
  // Resource paths and absolute paths pass through unchanged. Joining them to the study folder
  // would point to a file that does not exist.
  EXPECT_EQ(dialog.ERPERF_StopBandResponseGraph->imagePath(),
            definition.ERPERF_FilterStopBandPixmap);
  EXPECT_EQ(dialog.STARTLE_LowPass2ResponseGraph->imagePath(),
            definition.STARTLE_FilterLowPass2Pixmap);
  EXPECT_EQ(dialog.SPECTRAL_HighPassResponseGraph->imagePath(), QString());
}

// Coefficients and switches are set to disagree where possible. The band pass has both coefficient
// texts and the low pass lacks its numerator, while the group boxes follow the Status fields
// alone.
TEST_F(StudyDialogFill, FilterDescriptionsGroupsAndConfiguredMarks) {
  definition.ERPERF_FilterLowPassNum = QString();
  definition.ERPERF_FilterLowPassDen = QStringLiteral("1 0.5");
  definition.ERPERF_FilterHighPassNum = QStringLiteral("0.5 0.5");
  definition.ERPERF_FilterHighPassDen = QStringLiteral("1 0");
  definition.ERPERF_FilterStopBandNum = QString();
  definition.ERPERF_FilterStopBandDen = QString();
  definition.ERPERF_FilterPassBandNum = QStringLiteral("1");
  definition.ERPERF_FilterPassBandDen = QStringLiteral("1");
  definition.ERPERF_FilterHighPassStatus = true;
  definition.ERPERF_FilterLowPassStatus = false;
  definition.ECG_FilterHighPassWn = QStringLiteral("0.0025");
  definition.STARTLE_FilterStopBandShortTypeStr = QStringLiteral("stop");
  open();
  // The denominator "1 0.5" is stored but the numerator is empty, and that is not enough: half a
  // filter does not count as configured. The high pass below has both parts and does.
  EXPECT_FALSE(dialog.filterDialog->lowPassConfigured);
  EXPECT_TRUE(dialog.filterDialog->highPassConfigured);
  EXPECT_FALSE(dialog.filterDialog->stopBandConfigured);
  EXPECT_TRUE(dialog.filterDialog->passBandConfigured);
  EXPECT_TRUE(dialog.ERPERF_HighPassGroup->isChecked());
  EXPECT_FALSE(dialog.ERPERF_LowPassGroup->isChecked());
  EXPECT_EQ(dialog.ERPERF_HighPassNum->text(), "0.5 0.5");
  EXPECT_EQ(dialog.ERPERF_HighPassDen->text(), "1 0");
  EXPECT_EQ(dialog.ECG_HighPassWn->text(), "0.0025");
  EXPECT_EQ(dialog.STARTLE_StopBandShortTypeStr->text(), "stop");
}

TEST_F(StudyDialogFill, ApplyIsOffAfterEveryFill) {
  open();
  EXPECT_FALSE(dialog.buttonApply->isEnabled());
  dialog.setApplyEnabled(true);
  // The second fill changes the marker mode and the decomposition switch, two widgets whose slots
  // enable Apply when they change. Apply can end disabled only if the fill turns it off after the
  // last widget is set.
  definition.MARKER_AnalysisMode = QStringLiteral("modify");
  definition.EDA_DecompositionStatus = !definition.EDA_DecompositionStatus;
  open();
  EXPECT_FALSE(dialog.buttonApply->isEnabled());
  // Counts the fills, one for each open(). It shows that the second call really ran and did not
  // return early for a study that was already shown.
  EXPECT_EQ(dialog.definitionsSet, 2);
}

TEST_F(StudyDialogFill, TextsWaysAndInvalidLabels) {
  // Blanks around the word do not matter for a channel label: the trimmed text is INVALID, so the
  // edit is empty. The results texts are stricter and take only the exact word as unset.
  definition.ECG_ChannelName = QStringLiteral("  INVALID ");
  definition.EDA_ChannelName = QStringLiteral("GSR");
  definition.MARKER_ValuesOfInterest = QStringLiteral("INVALID"); // a text, shown unchanged
  definition.MARKER_MinLength = 3;
  // Large enough to leave plain notation: with six significant digits 25000000 is written as
  // 2.5e+07, while 3 and 0.125 stay as they are.
  definition.MARKER_MaxLength = 2.5e7;
  definition.MARKER_ParametericAdjustPretriggerSeconds = 0.125;
  definition.ECG_AnalysisSampleRate = 512;
  definition.SPECTRAL_TimingTag = QStringLiteral("rest");
  open();
  EXPECT_EQ(dialog.ECGChannelLabelEdit->text(), QString());
  EXPECT_EQ(dialog.EDAChannelLabelEdit->text(), "GSR");
  EXPECT_EQ(dialog.MARKERAnalysisValuesOfInterestEdit->text(), "INVALID");
  EXPECT_EQ(dialog.MARKERAnalysisMinLengthEdit->text(), "3");
  EXPECT_EQ(dialog.MARKERAnalysisMaxLengthEdit->text(), "2.5e+07");
  EXPECT_EQ(dialog.MARKERAnalysisParametericAdjustPretriggerEdit->text(), "0.125");
  EXPECT_EQ(dialog.ECGAnalysisSamplingRateSpin->value(), 512);
  EXPECT_EQ(dialog.SPECTRAL_TimingTag->text(), "rest");
  EXPECT_TRUE(dialog.studyDefinitionFilePathEdit->text().endsWith(QStringLiteral("qvornadef.ini")));
}

TEST_F(StudyDialogFill, UnsetResultsTextsShowTheFormsTexts) {
  // What the form shows before any fill.
  const QVornaConfigureStudyDialog fresh{nullptr};
  const std::pair<QLineEdit*, const QLineEdit*> edits[] = {
      {dialog.SQLServerAdressEdit, fresh.SQLServerAdressEdit},
      {dialog.SQLServerPortEdit, fresh.SQLServerPortEdit},
      {dialog.SQLUserNameEdit, fresh.SQLUserNameEdit},
      {dialog.SQLPasswordEdit, fresh.SQLPasswordEdit},
      {dialog.SQLDataBaseNameEdit, fresh.SQLDataBaseNameEdit},
      {dialog.SQLDatabaseNameEditAbsoluteFilePath, fresh.SQLDatabaseNameEditAbsoluteFilePath},
      {dialog.SQLDatabaseNameEditStudyFolder, fresh.SQLDatabaseNameEditStudyFolder},
  };
  QVornaData::QVornaDef& d = definition;
  // Real values come first so that every edit holds something of the earlier study. If the unset
  // study were filled first, an edit that was simply skipped would still show the form's text and
  // pass.
  d.RESULTS_Sql_ServerAdress = QStringLiteral("db.example.org");
  d.RESULTS_Sql_ServerPort = QStringLiteral("3306");
  d.RESULTS_Sql_UserName = QStringLiteral("ann");
  d.RESULTS_Sql_PassWord = QStringLiteral("secret");
  d.RESULTS_Sql_DataBaseName = QStringLiteral("study1");
  d.RESULTS_Sql_AbsoluteFilePath = QStringLiteral("/data/r.sqlite");
  d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("mine.sqlite");
  open();
  EXPECT_EQ(dialog.SQLPasswordEdit->text(), "secret");
  EXPECT_EQ(dialog.SQLDatabaseNameEditStudyFolder->text(), "mine.sqlite");
  // The next study leaves them unset: nothing of the last study's server, user or password stays.
  for (QString* text :
       {&d.RESULTS_Sql_ServerAdress, &d.RESULTS_Sql_ServerPort, &d.RESULTS_Sql_UserName,
        &d.RESULTS_Sql_PassWord, &d.RESULTS_Sql_DataBaseName, &d.RESULTS_Sql_AbsoluteFilePath,
        &d.RESULTS_Sql_FileInStudyFolder})
    *text = QStringLiteral("INVALID");
  open();
  for (const auto& [edit, form] : edits) {
    SCOPED_TRACE(edit->objectName().toStdString());
    // The form's file name in the study folder is no file a run uses (it refuses an unset one):
    // the edit stays empty and says so.
    const bool runRefuses = edit == dialog.SQLDatabaseNameEditStudyFolder;
    EXPECT_EQ(edit->text(), runRefuses ? QString() : form->text());
    // Apply needs to tell a default on show from a text the user typed, so the dialog's answer for
    // an unset edit must equal what the fill put there, including the empty text of the study
    // folder's file.
    EXPECT_EQ(dialog.resultsFormText(edit), edit->text());
    if (runRefuses) {
      // Proves that the emptiness above is the work of the fill: the form itself does carry a file
      // name in this edit.
      EXPECT_FALSE(form->text().isEmpty());
      EXPECT_TRUE(edit->placeholderText().startsWith(QStringLiteral("No file set")))
          << edit->placeholderText().toStdString();
    }
  }
  // Only the exact word stands for unset.
  d.RESULTS_Sql_UserName = QStringLiteral(" INVALID");
  open();
  // The leading blank makes this an ordinary user name, shown as stored. Trimming here would turn
  // it into the unset case.
  EXPECT_EQ(dialog.SQLUserNameEdit->text(), " INVALID");
}

// A driver Qt lists that the results database cannot work with; never created.
class UnusableDriverCreator : public QSqlDriverCreatorBase {
public:
  // Listing the drivers needs just the registered key, so returning null is enough. An attempt to
  // open a database with this driver would have no driver to work with.
  QSqlDriver* createObject() const override { return nullptr; }
};

// The driver list as the page shows it.
QStringList driverItems(const QComboBox& combo) {
  // Returns the texts in item order, so the comparisons that use it check order and duplicates as
  // well as content.
  QStringList items;
  for (int i = 0; i < combo.count(); ++i)
    items << combo.itemText(i);
  return items;
}

TEST_F(StudyDialogFill, StorageTypeAndDrivers) {
  // The registration lasts for the whole process and Qt owns the creator it is given. The check
  // keeps a repeated run from registering a second one.
  if (!QSqlDatabase::drivers().contains(QStringLiteral("QVORNAUNUSABLE")))
    QSqlDatabase::registerSqlDriver(QStringLiteral("QVORNAUNUSABLE"), new UnusableDriverCreator);
  definition.RESULTS_StorageType = QStringLiteral("DATABASE");
  definition.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  open();
  EXPECT_EQ(dialog.RESULTS_StorageTypeCombo->currentIndex(), 1);
  EXPECT_EQ(dialog.RESULTS_StorageStackWidget->currentIndex(), 1);
  // Qt's drivers in Qt's order, but only those of the three kinds the results database knows
  // (MariaDB's name among the MySQL kind).
  QStringList drivers = QSqlDatabase::drivers();
  // Repeats the page's rule on Qt's own list instead of naming fixed drivers, because the
  // installed drivers differ between machines. Removing in place keeps Qt's order, and the match
  // is case-sensitive.
  drivers.removeIf([](const QString& d) {
    return !d.contains(QLatin1String("SQLITE")) && !d.contains(QLatin1String("MYSQL")) &&
           !d.contains(QLatin1String("MARIADB")) && !d.contains(QLatin1String("PSQL"));
  });
  ASSERT_EQ(driverItems(*dialog.SQLDriverCombo), drivers);
  EXPECT_FALSE(drivers.contains(QStringLiteral("QVORNAUNUSABLE")));
  EXPECT_EQ(dialog.SQLDriverCombo->currentText(), "QSQLITE");
  definition.RESULTS_StorageType = QStringLiteral("nothing");
  definition.RESULTS_Sql_Driver = QStringLiteral("QNOSUCHDRIVER");
  open();
  // An unknown storage type clears the choice instead of falling back to the first item, so the
  // page does not claim a type the study never stored. The stack behind it has no page for
  // "nothing" and stays on the database page of the previous fill.
  EXPECT_EQ(dialog.RESULTS_StorageTypeCombo->currentIndex(), -1);
  EXPECT_EQ(dialog.RESULTS_StorageStackWidget->currentIndex(), 1); // keeps its page
  EXPECT_EQ(dialog.SQLDriverCombo->currentIndex(), -1);
  EXPECT_EQ(driverItems(*dialog.SQLDriverCombo), drivers); // refilled, not added to
  // A study that names the unusable driver finds it not offered.
  definition.RESULTS_Sql_Driver = QStringLiteral("QVORNAUNUSABLE");
  open();
  // The name is in Qt's list but was filtered out of the page's, so it is treated like a driver
  // that is not installed: nothing is chosen.
  EXPECT_EQ(dialog.SQLDriverCombo->currentIndex(), -1);
}

TEST_F(StudyDialogFill, ChannelNamingListsJoinedByCommaAndBlank) {
  definition.CHANNELNAMING_EcgLabels = QStringList{QStringLiteral("ECG"), QStringLiteral("EKG")};
  definition.CHANNELNAMING_EmgLabels = QStringList();
  definition.CHANNELNAMING_Z0Labels = QStringList{QStringLiteral("Z0")};
  open();
  // Two labels become one text with a comma and a blank between them. An empty list gives an empty
  // text, and a single label gets no separator.
  EXPECT_EQ(dialog.CHANNELNAMING_EcgLabelEdit->text(), "ECG, EKG");
  EXPECT_EQ(dialog.CHANNELNAMING_EmgLabelEdit->text(), QString());
  EXPECT_EQ(dialog.CHANNELNAMING_Z0LabelEdit->text(), "Z0");
}

TEST_F(StudyDialogFill, StartleStopBandCentreChoosesTheNearerMainsFrequency) {
  const struct {
    double f1, f2;
    const char* centre;
  } cases[] = {{45, 65, "60"}, {47, 53, "50"}, {58, 62, "60"}, {49.5, 51, "50"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f1);
    definition.STARTLE_FilterStopBandF1Stop = c.f1;
    definition.STARTLE_FilterStopBandF2Stop = c.f2;
    open();
    EXPECT_EQ(dialog.STARTLEStopbandCenterCombo->currentText(), QString::fromLatin1(c.centre));
  }
}

TEST_F(StudyDialogFill, OptimizationTabFollowsTheDecompositionSwitchAndIsNeverThereTwice) {
  // Counts by widget pointer instead of by tab text, so the result does not depend on the caption
  // and a tab inserted twice would count as two.
  const auto optimizationTabs = [this] {
    int n = 0;
    for (int i = 0; i < dialog.EDATabWiget->count(); ++i)
      n += dialog.EDATabWiget->widget(i) == dialog.EDA_OptimizationTab ? 1 : 0;
    return n;
  };
  definition.EDA_DecompositionPromptForSettingsStatus = false;
  definition.EDA_DecompositionUseTheSettingsStatus = true;
  definition.EDA_DecompositionStatus = true;
  // Filled twice with the same definition: the second fill finds the tab already there and must
  // not add another.
  open();
  open();
  ASSERT_EQ(dialog.EDATabWiget->count(), 3);
  EXPECT_EQ(optimizationTabs(), 1);
  EXPECT_EQ(dialog.EDATabWiget->tabText(2), "Optimization");
  definition.EDA_DecompositionStatus = false;
  // The tab is wanted when decomposition is on or when the settings are to be prompted for. Here
  // neither holds, so the tab goes; each of the two later cases meets at least one condition and
  // gets it back.
  open();
  EXPECT_EQ(dialog.EDATabWiget->count(), 2);
  EXPECT_EQ(optimizationTabs(), 0);
  // Prompting for the settings keeps the tab for the analysis to come.
  definition.EDA_DecompositionPromptForSettingsStatus = true;
  definition.EDA_DecompositionUseTheSettingsStatus = false;
  open();
  EXPECT_EQ(optimizationTabs(), 1);
  definition.EDA_DecompositionStatus = true;
  open();
  EXPECT_EQ(optimizationTabs(), 1);
}

TEST_F(StudyDialogFill, OptimizationTabSlotsKeepExactlyOneTab) {
  open();
  const auto tabs = [this] { return dialog.EDATabWiget->count(); };
  // Brings the page to the one state without the tab: group off and stored settings in use. The
  // steps after it depend on this start, because a check box or radio button emits toggled only
  // when its state really changes.
  dialog.EDA_DecompositionGroup->setChecked(false);
  dialog.EDA_decompositionUseTheSettingsRadio->setChecked(true);
  ASSERT_EQ(tabs(), 2);
  // Cleared so that the enabled button seen below can be put down to the radio button and not to
  // the two changes before it.
  dialog.setApplyEnabled(false);
  dialog.EDA_decompositionPromptForSettingsRadio->setChecked(true); // prompted: shown
  EXPECT_EQ(tabs(), 3);
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
  dialog.EDA_DecompositionGroup->setChecked(true);
  EXPECT_EQ(tabs(), 3);
  dialog.EDA_decompositionUseTheSettingsRadio->setChecked(true); // group still on: kept
  EXPECT_EQ(tabs(), 3);
  dialog.EDA_decompositionPromptForSettingsRadio->setChecked(true);
  dialog.EDA_DecompositionGroup->setChecked(false); // prompted: kept
  EXPECT_EQ(tabs(), 3);
  dialog.EDA_decompositionUseTheSettingsRadio->setChecked(true); // neither: hidden
  EXPECT_EQ(tabs(), 2);
}

TEST_F(StudyDialogFill, StartValuesFromTheMethodsListsShortListsLeaveEmptyCells) {
  // Eight values fill the table's eight rows exactly. The second pair of lists is uneven on
  // purpose: three values leave rows 3 to 7 empty, and nine are one more than there are rows.
  const QStringList s1{"1", "2", "3", "4", "5", "6", "7", "8"};
  const QStringList s2{"11", "12", "13", "14", "15", "16", "17", "18"};
  const QStringList n1{"21", "22", "23"};
  const QStringList n2{"31", "32", "33", "34", "35", "36", "37", "38", "39"};
  definition.EDA_OptimizationAutomaticStartTau1ListSDeco = s1;
  definition.EDA_OptimizationAutomaticStartTau2ListSDeco = s2;
  definition.EDA_OptimizationAutomaticStartTau1ListNNDeco = n1;
  definition.EDA_OptimizationAutomaticStartTau2ListNNDeco = n2;
  const auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = dialog.EDA_optimizationStartValueTableWidget->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
  };
  definition.EDA_DecompositionMethod = QStringLiteral("Continuous");
  open();
  EXPECT_EQ(cell(0, 0), "1");
  EXPECT_EQ(cell(7, 1), "18");
  // The same word in other case is the other method.
  definition.EDA_DecompositionMethod = QStringLiteral("continuous");
  open();
  EXPECT_EQ(cell(0, 0), "21");
  EXPECT_EQ(cell(2, 0), "23");
  // Row 3 has no entry in the list of three. The cell must hold an empty item, not "4" left by the
  // fill before.
  EXPECT_EQ(cell(3, 0), QString());
  // The ninth value, "39", has no row: row 7 holds "38" and the row count below stays at eight.
  EXPECT_EQ(cell(7, 1), "38");
  EXPECT_EQ(dialog.EDA_optimizationStartValueTableWidget->rowCount(), 8);
  // The lists treat "continuous" as the other method, and the combo agrees by finding no item that
  // matches it. Both comparisons respect case.
  EXPECT_EQ(dialog.EDA_DecompositionMethodCombo->currentIndex(), -1);
  definition.EDA_DecompositionMethod = QStringLiteral("Continuous");
  open();
  EXPECT_EQ(dialog.EDA_DecompositionMethodCombo->currentIndex(), 0);
  // The form offers no item for it: no current item (Apply then keeps the stored value).
  definition.EDA_DecompositionMethod = QStringLiteral("Discrete");
  open();
  EXPECT_EQ(dialog.EDA_DecompositionMethodCombo->currentIndex(), -1);
}

TEST_F(StudyDialogFill, SensorNetListsAndNoChannelCountFallbackWithoutARecording) {
  const QStringList nets{QStringLiteral("cap32.qvcfg"), QStringLiteral("cap64.qvcfg"),
                         QStringLiteral("other64.qvcfg")};
  definition.SENSORCONFIGURATIONS_ConfigurationFileNames = nets;
  definition.ERPERF_OccularSensorCap = QStringLiteral("gone.qvcfg");
  // Two entries of the list, cap64 and other64, carry this count in their names, so an empty
  // choice cannot be explained by a lack of candidates.
  definition.ERPERF_GeneralNChan = 64;
  bool flagSeen = false;
  // The first item added to an empty combo becomes the current one, and that emits
  // currentTextChanged in the middle of the refill. The handler records whether the flag was up at
  // that moment; without the flag the dialog's own slot would take it for a choice by the user.
  QObject::connect(dialog.ERPERF_CapCombo, &QComboBox::currentTextChanged, &dialog,
                   [&](const QString&) { flagSeen = flagSeen || dialog.refillingSensorNets; });
  open();
  // The second fill shows that the lists are replaced: appending would give six entries where
  // three are expected.
  open();
  ASSERT_EQ(dialog.ERPERF_CapCombo->count(), 3);
  ASSERT_EQ(dialog.SENSORCONFIGURATIONS_ConfigurationFileNamesList->count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dialog.ERPERF_CapCombo->itemText(i), nets[i]);
    const QListWidgetItem* item = dialog.SENSORCONFIGURATIONS_ConfigurationFileNamesList->item(i);
    EXPECT_EQ(item->text(), nets[i]);
    // Compared for equality and not bit by bit, so an extra flag, such as one that makes the
    // entries checkable, fails as well.
    EXPECT_EQ(item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                                 Qt::ItemIsEnabled);
  }
  // Nothing open: the entry that names the study's channel count fits no recording the page
  // knows of, so none is shown chosen (OK would store it), and the box says why.
  EXPECT_EQ(dialog.ERPERF_CapCombo->currentIndex(), -1);
  EXPECT_EQ(dialog.ERPERF_CapCombo->placeholderText(),
            QStringLiteral("no recording open: choose one"));
  EXPECT_TRUE(flagSeen); // the appending ran under the flag
  EXPECT_FALSE(dialog.refillingSensorNets);
  definition.ERPERF_OccularSensorCap = QStringLiteral("other64.qvcfg");
  open();
  // A stored name that is in the list is shown even with no recording open. The empty box is for
  // names the list does not hold.
  EXPECT_EQ(dialog.ERPERF_CapCombo->currentText(), "other64.qvcfg");
  // No entry names the count: none is shown chosen (the first one's EOG labels would fit no
  // channel), and the box says so.
  definition.ERPERF_OccularSensorCap = QStringLiteral("gone.qvcfg");
  definition.ERPERF_GeneralNChan = 128;
  open();
  EXPECT_EQ(dialog.ERPERF_CapCombo->currentIndex(), -1);
  EXPECT_EQ(dialog.ERPERF_CapCombo->placeholderText(),
            QStringLiteral("no recording open: choose one"));
}

// With a recording open and no stored choice, the page starts on the configuration the
// recording was read with (named as listed or as a path to it), else on the entry for the
// recording's channel count, whatever the study's default count says; either only where it fits
// the recording (here: as many sensors as channels); none fitting leaves the box empty with its
// word.
TEST_F(StudyDialogFill, TheOcularSensorNetStartsOnTheOpenRecordingsConfiguration) {
  const QString nets = QDir(folder.path()).filePath(QStringLiteral("SensorCfg"));
  ASSERT_TRUE(QDir().mkpath(nets));
  const QStringList listed{QStringLiteral("21.qvcfg"), QStringLiteral("87.qvcfg"),
                           QStringLiteral("BiosemiSBNeu_72.qvcfg"), QStringLiteral("70.qvcfg")};
  // Writes one small sensor file per listed name, with as many sensor lines as the number given.
  // The dialog compares that number with the recording's channels, so the files need valid rows
  // but no realistic positions.
  for (const auto& [name, sensors] : std::vector<std::pair<QString, int>>{
           {listed[0], 21}, {listed[1], 87}, {listed[2], 72}, {listed[3], 70}}) {
    // Declared inside the loop so that its destructor flushes and closes the file before the next
    // one, and long before the dialog reads it.
    QFile net(QDir(nets).filePath(name));
    ASSERT_TRUE(net.open(QIODevice::WriteOnly | QIODevice::Text));
    net.write("Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n");
    for (int i = 1; i <= sensors; ++i)
      net.write("EEG\tS" + QByteArray::number(i) + "\tYes\t1\t0\t" + QByteArray::number(i) +
                "\t45\t1\n");
  }
  const std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  ApplicationSettings settings;
  settings.sensorCfgFolder = nets;
  ApplicationSettings* const previous = window->applicationSettings;
  // The window now points to a local object, so that the dialog looks for sensor files in the
  // test's folder. The checks from here to the end are non-fatal, which means the line that
  // restores the pointer is reached.
  window->applicationSettings = &settings;
  // A dialog of its own, with the window as parent, because the fixture's dialog has none and so
  // no settings with a sensor folder.
  QVornaConfigureStudyDialog onWindow(window.get());
  definition.SENSORCONFIGURATIONS_ConfigurationFileNames = listed;
  definition.ERPERF_OccularSensorCap = QStringLiteral("INVALID");
  // No listed entry is named for 64 channels. If the study's default were used in place of the
  // recording's count, the cases that fall back on the count would find nothing.
  definition.ERPERF_GeneralNChan = 64;
  QVornaMainWindow::QVornaDoc doc;
  onWindow.links.doc = &doc;
  auto* set = new vornaData::vornaDataSet();
  doc.dataSets.append(set);
  // The last column is the index in the list above. The path ending in 70.qvcfg matches entry 3 by
  // its file name alone; 72 channels without a usable name give entry 2; 33 fits no entry; and
  // 87.qvcfg with 21 channels is passed over for entry 0.
  const struct {
    const char* readWith; // the recording's configuration file, "" for none
    int channels;
    int shown;
  } cases[] = {
      {"87.qvcfg", 87, 1},
      {"/res/sensors/70.qvcfg", 70, 3},
      {"", 72, 2},
      {"unlisted.qvcfg", 72, 2},
      {"", 33, -1},
      // Read with a configuration that does not fit: the entry for its count.
      {"87.qvcfg", 21, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readWith);
    // Starts each case with an empty configuration, otherwise the name from the case before would
    // still count where the case gives none.
    doc.sensorConfig = vornaData::vornaSensorConfig();
    if (*c.readWith) {
      doc.sensorConfig.SourceFileName = vornaIo::vornaString(QString::fromLatin1(c.readWith));
      doc.sensorConfig.SensorNames = {vornaIo::vornaString(QStringLiteral("Fz"))};
    }
    set->channelCount = c.channels;
    onWindow.setDefinition(folder.path(), definition);
    EXPECT_EQ(onWindow.ERPERF_CapCombo->currentIndex(), c.shown);
  }
  // Read after the last case, which does have an entry chosen: Qt draws this text only while the
  // index is -1, but the property keeps it.
  EXPECT_EQ(onWindow.ERPERF_CapCombo->placeholderText(),
            QStringLiteral("none fits the recordings: choose one"));
  // The local settings are destroyed before the window, which was declared earlier, so the old
  // pointer has to be back before the scope ends.
  window->applicationSettings = previous;
}

TEST_F(StudyDialogFill, ThreeSwitchesToggleOnEveryFillSoThatTheirSlotsRun) {
  // Brings the buttons to the stored state before anything is counted. From here a plain
  // setChecked with the same value would emit nothing.
  open();
  const struct {
    QAbstractButton* button;
    bool stored;
  } cases[] = {
      {dialog.EDA_optimizationEditStartValuesButton,
       definition.EDA_OptimizationAutomaticEditStartParamsStatus},
      {dialog.ERPERF_useCalibTrials, definition.ERPERF_OccularCalibrateWithSpecificTrialsStatus},
  };
  // One counter for each button plus a last one for the group box, which is no QAbstractButton and
  // so is connected separately.
  std::vector<int> toggles(std::size(cases) + 1, 0);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    QObject::connect(cases[i].button, &QAbstractButton::toggled, &dialog,
                     [&toggles, i](bool) { ++toggles[i]; });
  QObject::connect(dialog.ERPERF_RadialGroup, &QGroupBox::toggled, &dialog,
                   [&toggles](bool) { ++toggles.back(); });
  // The state does not change from one fill to the next, the slots run all the same.
  open();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_GE(toggles[i], 2) << cases[i].button->objectName().toStdString();
    EXPECT_EQ(cases[i].button->isChecked(), cases[i].stored);
  }
  // Two signals mean the fill switches the box to the opposite state and back. The slots run, and
  // the state at the end is the stored one, as the next check shows.
  EXPECT_EQ(toggles.back(), 2);
  EXPECT_EQ(dialog.ERPERF_RadialGroup->isChecked(), definition.ERPERF_OccularREOGStatus);
}

// The ERP/ERF page offers what the correction runs, as the ocular dialog does: the ICA entries
// are greyed and they, the list and its label say why; a study that stores an ICA choice (a new
// study does) or a number the list lacks shows the regression that runs in its place.
TEST_F(StudyDialogFill, TheCorrectionAlgorithmShowsTheRegressionThatRuns) {
  const QString why = QVornaOcular::regressionOnlyReason();
  QComboBox* combo = dialog.ERPERF_eyeCorrAlgorithmCombo;
  // Looked at before any fill: the greyed entries and their reason belong to the dialog as
  // constructed and do not depend on a study.
  const QAbstractItemModel* model = combo->model();
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEnabled);
  for (int row : {1, 2}) {
    EXPECT_FALSE(model->flags(model->index(row, 0)) & Qt::ItemIsEnabled) << row;
    EXPECT_EQ(model->data(model->index(row, 0), Qt::ToolTipRole).toString(), why) << row;
  }
  EXPECT_EQ(combo->toolTip(), why);
  EXPECT_EQ(dialog.label_220->toolTip(), why);

  EXPECT_EQ(definition.ERPERF_OccularAlgorithm, 0); // a new study holds the regression
  // A number the list does not offer shows the regression as well, never an empty list.
  for (const int stored : {2, 1, 0, 3, 7, -1}) {
    definition.ERPERF_OccularAlgorithm = stored;
    open();
    EXPECT_EQ(combo->currentIndex(), 0) << stored;
    EXPECT_EQ(combo->currentText(), QStringLiteral("multiple linear regression")) << stored;
    EXPECT_EQ(dialog.algorithmStackedWidget->currentWidget(), dialog.regressionPage) << stored;
  }
}

TEST_F(StudyDialogFill, MarkerCommandTables) {
  definition.MARKER_ModificationLineCommands =
      QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  QVariantMap commands;
  // Inserted in the order b, a, yet the table shows a first: QVariantMap is sorted by key, so the
  // order of insertion does not survive. The number 7 checks that a value which is no string is
  // shown as text.
  commands.insert(QStringLiteral("b"), QStringLiteral("second"));
  commands.insert(QStringLiteral("a"), 7);
  definition.MARKER_ModificationConditionCommands = commands;
  open();
  QTableWidget* lines = dialog.MARKERlineBasedTable;
  ASSERT_EQ(lines->rowCount(), 3);
  EXPECT_EQ(lines->columnCount(), 1);
  EXPECT_EQ(lines->item(2, 0)->text(), "c");
  QTableWidget* conditions = dialog.MARKERconditionBasedTable;
  ASSERT_EQ(conditions->rowCount(), 2);
  EXPECT_EQ(conditions->columnCount(), 2);
  EXPECT_EQ(conditions->item(0, 0)->text(), "a");
  EXPECT_EQ(conditions->item(0, 1)->text(), "7");
  EXPECT_EQ(conditions->item(1, 0)->text(), "b");
  EXPECT_EQ(conditions->item(1, 1)->text(), "second");
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(conditions->rowHeight(row), 17);
  // A shorter list next time: no rows left over.
  definition.MARKER_ModificationLineCommands = QStringList{QStringLiteral("z")};
  open();
  EXPECT_EQ(lines->rowCount(), 1);
}

// The cases run in sequence on one dialog, so each fill starts from the layout the last one left.
// Tabs taken out for one case have to come back for another and must not pile up.
TEST_F(StudyDialogFill, MarkerModeAndTypeShapeThePage) {
  const struct {
    const char* mode;
    const char* type;
    QStringList tabs;
    bool typeCombo, channelLabel, standardGroup, parametricGroup;
  } cases[] = {
      {"standard", "standard", {"General", "Output"}, true, true, true, false},
      {"standard", "parametric", {"Output"}, true, false, false, true},
      {"modify", "parametric", {"Modify"}, false, false, false, true},
      {"modify", "standard", {"Modify"}, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + "/" + c.type);
    definition.MARKER_AnalysisMode = QString::fromLatin1(c.mode);
    definition.MARKER_Type = QString::fromLatin1(c.type);
    open();
    QStringList tabs;
    for (int i = 0; i < dialog.markerTabWidget->count(); ++i)
      tabs << dialog.markerTabWidget->tabText(i);
    EXPECT_EQ(tabs, c.tabs);
    EXPECT_EQ(dialog.markerTabWidget->currentIndex(), 0);
    EXPECT_EQ(dialog.MARKERAnalysisTypeCombo->isEnabled(), c.typeCombo);
    EXPECT_EQ(dialog.MARKERMarkerTypeLabel->isEnabled(), c.typeCombo);
    EXPECT_EQ(dialog.MARKERChannelLabelEdit->isEnabled(), c.channelLabel);
    EXPECT_EQ(dialog.MARKERBatchModeMarkerChannelLabelLabel->isEnabled(), c.channelLabel);
    EXPECT_EQ(dialog.MARKERAnalysisStandardMarkerGroup->isEnabled(), c.standardGroup);
    EXPECT_EQ(dialog.MARKERAnalysisParametericMarkerGroup->isEnabled(), c.parametricGroup);
  }
  // Choosing by hand goes through the same slots and enables Apply.
  dialog.setApplyEnabled(false);
  // The last case left the page in modify mode with the standard type, so index 0 is a real change
  // and its slot runs. The two tabs are General and Output again.
  dialog.MARKERAnalysisModeCombo->setCurrentIndex(0);
  EXPECT_EQ(dialog.markerTabWidget->count(), 2);
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
}

TEST_F(StudyDialogFill, MarkerCommandRowsAddedAboveTheCurrentAndRemoved) {
  definition.MARKER_ModificationLineCommands = QStringList{QStringLiteral("x")};
  definition.MARKER_ModificationConditionCommands = QVariantMap();
  // The line group first; the two groups exclude each other, so the condition group is switched
  // on below for its own buttons.
  definition.MARKER_ModificationLineBasedStatus = true;
  definition.MARKER_ModificationConditionBasedStatus = false;
  open();
  QTableWidget* lines = dialog.MARKERlineBasedTable;
  // With no current row the new one goes to the end: "x" stays in row 0 and the empty row becomes
  // row 1.
  lines->setCurrentItem(nullptr);
  // A real click tests the button's connection as well as the slot. It works only while the button
  // is enabled, which is why the group it sits in has to be switched on first.
  QTest::mouseClick(dialog.MARKERlineBasedGroupAddButton, Qt::LeftButton);
  ASSERT_EQ(lines->rowCount(), 2);
  EXPECT_EQ(lines->currentRow(), 1);
  EXPECT_EQ(lines->item(1, 0)->text(), QString());
  EXPECT_EQ(lines->rowHeight(1), 17);
  lines->setCurrentCell(0, 0);
  dialog.setApplyEnabled(false);
  // Called directly this time, with row 0 current: the new row takes place 0 and pushes "x" down
  // to row 1.
  dialog.OnMARKERlineBasedGroupAddButton();
  ASSERT_EQ(lines->rowCount(), 3);
  EXPECT_EQ(lines->currentRow(), 0);
  EXPECT_EQ(lines->item(1, 0)->text(), "x");
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
  EXPECT_EQ(lines->item(0, 0)->flags(),
            Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);

  QTableWidget* conditions = dialog.MARKERconditionBasedTable;
  dialog.MARKERconditionBasedGroup->setChecked(true);
  // Fatal because the clicks that follow rely on the groups having changed over.
  ASSERT_FALSE(dialog.MARKERlineBasedGroup->isChecked());
  dialog.setApplyEnabled(false);
  // Removing from an empty table must neither crash nor make the row count negative. Apply is
  // enabled even though nothing was removed.
  QTest::mouseClick(dialog.MARKERconditionBasedRemoveButton, Qt::LeftButton); // empty table
  EXPECT_EQ(conditions->rowCount(), 0);
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
  QTest::mouseClick(dialog.MARKERconditionBasedAddButton, Qt::LeftButton);
  QTest::mouseClick(dialog.MARKERconditionBasedAddButton, Qt::LeftButton);
  // Without a current row the third row is appended and becomes row 2. The two before it depended
  // on the current row, as in the line table.
  conditions->setCurrentItem(nullptr);
  QTest::mouseClick(dialog.MARKERconditionBasedAddButton, Qt::LeftButton);
  ASSERT_EQ(conditions->rowCount(), 3);
  EXPECT_EQ(conditions->currentRow(), 2);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(conditions->verticalHeaderItem(row)->text(), "  ");
  // Marks row 0 as the one to go, then makes it current. After the removal the row below has moved
  // up, and the current row is 0 again, so repeated clicks delete downwards.
  conditions->item(0, 0)->setText(QStringLiteral("first"));
  conditions->setCurrentCell(0, 0);
  dialog.OnMARKERconditionBasedRemoveButton();
  ASSERT_EQ(conditions->rowCount(), 2);
  EXPECT_EQ(conditions->currentRow(), 0);
  conditions->setCurrentItem(nullptr);
  dialog.OnMARKERconditionBasedRemoveButton(); // the last row
  EXPECT_EQ(conditions->rowCount(), 1);
  // The line table keeps its row numbers.
  EXPECT_EQ(lines->verticalHeaderItem(0), nullptr);
}

TEST_F(StudyDialogFill, WithoutStoredPlacesTheFirstSectionAndTabs) {
  // Moves the dialog away from its start by hand. The store is empty, so the fill has to reset the
  // places itself and not merely leave them as they are.
  dialog.analysisList->setCurrentRow(4);
  dialog.ECGTabWidget->setCurrentIndex(1);
  open();
  EXPECT_EQ(dialog.analysisList->currentRow(), 0);
  EXPECT_EQ(dialog.stackedWidget->currentIndex(), 0);
  for (QTabWidget* tabs : {dialog.ECGTabWidget, dialog.EDATabWiget, dialog.markerTabWidget,
                           dialog.ERPERFTabWidget, dialog.SPECTRALTabWidget})
    EXPECT_EQ(tabs->currentIndex(), 0) << tabs->objectName().toStdString();
  EXPECT_EQ(dialog.viewAverageOptionsStackedWidget->currentIndex(), 0);
}

TEST_F(StudyDialogFill, StoredSectionTabsAndGeometryComeBack) {
  // Guards the stored index 3 below: with fewer pages it could not be restored, and the failure
  // would look like a fault in reading the store.
  ASSERT_GT(dialog.viewAverageOptionsStackedWidget->count(), 3);
  definition.EDA_DecompositionStatus = true; // three EDA tabs
  {
    // The inner scope ends the life of this QSettings object before the dialog opens, and its
    // destructor writes out what is still pending.
    QSettings store = studyDialogStore();
    store.setValue(QStringLiteral("ActiveSection"), 18);
    store.setValue(QStringLiteral("VIEWAVERAGE_ActiveSection"), 3);
    store.setValue(QStringLiteral("ECG_ActiveSection"), 1);
    store.setValue(QStringLiteral("EDA_ActiveSection"), 2);
    store.setValue(QStringLiteral("ERPERF_ActiveSection"), 2);
    store.setValue(QStringLiteral("SPECTRAL_ActiveSection"), 1);
    // A plain widget makes a valid geometry blob, so the test need not know Qt's format. Of the
    // restored geometry only the size is compared, not the position.
    QWidget other;
    other.setGeometry(100, 120, 777, 555);
    store.setValue(QStringLiteral("ConfigureStudyDialogGeometry"), other.saveGeometry());
  }
  open();
  EXPECT_EQ(dialog.analysisList->currentRow(), 18);
  EXPECT_EQ(dialog.stackedWidget->currentIndex(), 18);
  EXPECT_EQ(dialog.viewAverageOptionsStackedWidget->currentIndex(), 3);
  EXPECT_EQ(dialog.ECGTabWidget->currentIndex(), 1);
  // Index 2 is the optimisation tab, which the fill adds. It can be restored only if the tab is
  // put in before the stored index is applied.
  EXPECT_EQ(dialog.EDATabWiget->currentIndex(), 2);
  EXPECT_EQ(dialog.ERPERFTabWidget->currentIndex(), 2);
  EXPECT_EQ(dialog.SPECTRALTabWidget->currentIndex(), 1);
  EXPECT_EQ(dialog.size(), QSize(777, 555));
}

TEST_F(StudyDialogFill, ASecondOpeningReplacesWhatTheFirstLeftUnapplied) {
  definition.ECG_ChannelName = QStringLiteral("Lead I");
  definition.ECG_BInvert = true;
  open();
  // Changes the widgets and the working copy without Apply. The next open must take all three
  // values from the definition it is given and not from the dialog's own state.
  dialog.ECGChannelLabelEdit->setText(QStringLiteral("typed, never applied"));
  dialog.ECG_invertSignal->setChecked(false);
  dialog.workingDefinition.ECG_WHeight = 99;
  open();
  EXPECT_EQ(dialog.ECGChannelLabelEdit->text(), "Lead I");
  EXPECT_TRUE(dialog.ECG_invertSignal->isChecked());
  EXPECT_EQ(dialog.workingDefinition.ECG_WHeight, definition.ECG_WHeight);
  EXPECT_EQ(dialog.workingStudyFolder, folder.path());
  EXPECT_EQ(dialog.workingDefinition.filePath, definition.filePath);
}

// The spectral page's channel list comes from the study's SQLite results file.
class StudyDialogSourceChannels : public StudyDialogFill {
protected:
  // Points the study at an SQLite file in its own folder. The file is not created here, so each
  // test decides whether it exists and what it holds.
  void SetUp() override {
    StudyDialogFill::SetUp();
    definition.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    definition.RESULTS_Sql_AbsoluteFilePathStatus = false;
    definition.RESULTS_Sql_FileInStudyFolderStatus = true;
    definition.RESULTS_Sql_FileInStudyFolder = QStringLiteral("VORNAdb.sqlite");
  }
  // Builds the results file over a connection with its own name, so the dialog's connection is
  // neither used nor left behind. Each string holds a single statement, since the SQLite driver
  // runs one per call.
  void makeDatabase(const QStringList& statements) {
    const QString name = QStringLiteral("fill-test-setup");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(QDir(folder.path()).filePath(QStringLiteral("VORNAdb.sqlite")));
      ASSERT_TRUE(db.open());
      for (const QString& s : statements) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(s)) << s.toStdString();
      }
      db.close();
    }
    // Called after the block has destroyed the database and query objects. Removing a connection
    // while one of them still refers to it makes Qt warn that it is in use.
    QSqlDatabase::removeDatabase(name);
  }
};

TEST_F(StudyDialogSourceChannels, TableWordOfASignalName) {
  const struct {
    const char* name;
    const char* word;
  } cases[] = {{"ECG_IBI", "ecg"}, {"Resp", "resp"}, {"_IBI", ""}, {"", ""}, {"EDA_x_y", "eda"}};
  for (const auto& c : cases)
    EXPECT_EQ(QVornaConfigureStudyDialog::resultsTableWord(QString::fromLatin1(c.name)),
              QString::fromLatin1(c.word))
        << c.name;
  EXPECT_EQ(dialog.spectralSourceSignals(), QStringList{QStringLiteral("ECG_IBI")});
}

TEST_F(StudyDialogSourceChannels, DistinctChannelsOfTheSignalsTable) {
  // For ECG_IBI the word is ecg, which names both the table and its column sourcechannel_ecg.
  // Three rows with two different labels show that the list holds each label once.
  makeDatabase({QStringLiteral("CREATE TABLE ecg (sourcechannel_ecg TEXT, value REAL);"),
                QStringLiteral("INSERT INTO ecg VALUES ('Lead II', 1), ('Lead I', 2), "
                               "('Lead II', 3);")});
  definition.SPECTRAL_SignalName = QStringLiteral("ECG_IBI");
  definition.SPECTRAL_SourceChannelLabel = QStringLiteral("Lead I");
  open();
  QStringList channels;
  for (int i = 0; i < dialog.SPECTRAL_SourceSignalChannelLabel->count(); ++i)
    channels << dialog.SPECTRAL_SourceSignalChannelLabel->itemText(i);
  // Sorted before comparing because the order in which the database returns the labels is not part
  // of what is checked.
  channels.sort();
  EXPECT_EQ(channels, (QStringList{QStringLiteral("Lead I"), QStringLiteral("Lead II")}));
  EXPECT_EQ(dialog.SPECTRAL_SourceSignalChannelLabel->currentText(), "Lead I");
  EXPECT_EQ(dialog.SPECTRAL_SourceSignalName->currentText(), "ECG_IBI");
  // Kept open between fills.
  ASSERT_NE(dialog.resultsDatabase, nullptr);
  EXPECT_TRUE(dialog.resultsDatabase->ready());
  // A signal that is not a source: no current item, the list still read for the stored name.
  definition.SPECTRAL_SignalName = QStringLiteral("ECG_other");
  open();
  EXPECT_EQ(dialog.SPECTRAL_SourceSignalName->currentIndex(), -1);
  EXPECT_EQ(dialog.SPECTRAL_SourceSignalChannelLabel->count(), 2);
}

TEST_F(StudyDialogSourceChannels, AMissingTableGivesNoChannelsAndReleasesTheConnection) {
  makeDatabase({QStringLiteral("CREATE TABLE eda (sourcechannel_eda TEXT);")});
  open();
  EXPECT_EQ(dialog.SPECTRAL_SourceSignalChannelLabel->count(), 0);
  // The file exists and opens, but the table asked for is missing. The dialog then lets go of the
  // connection, and the name is free again in Qt's list, so nothing keeps the file open.
  EXPECT_EQ(dialog.resultsDatabase, nullptr);
  EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("VORNAdbConnectionStudyDialog")));
  // A signal whose table exists: the next use connects anew.
  EXPECT_TRUE(dialog.resultSourceChannels(QStringLiteral("EDA_SCL")).isEmpty()); // no rows yet
  EXPECT_NE(dialog.resultsDatabase, nullptr);
}

// A study that has stored nothing yet: listing its source channels makes no results file.
TEST_F(StudyDialogSourceChannels, AMissingResultsFileIsNotMadeByTheChannelList) {
  const QString file = QDir(folder.path()).filePath(QStringLiteral("VORNAdb.sqlite"));
  QFile::remove(file);
  definition.SPECTRAL_SignalName = QStringLiteral("ECG_IBI");
  // Opening a missing file with the SQLite driver would create it. The dialog therefore has to
  // look for the file before it connects, both in the fill and in the direct call below.
  open();
  EXPECT_EQ(dialog.SPECTRAL_SourceSignalChannelLabel->count(), 0);
  EXPECT_TRUE(dialog.resultSourceChannels(QStringLiteral("ECG_IBI")).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_EQ(dialog.resultsDatabase, nullptr);
}

TEST_F(StudyDialogSourceChannels, ASqliteFolderThatDoesNotExistIsNotOpened) {
  definition.RESULTS_Sql_AbsoluteFilePathStatus = true;
  definition.RESULTS_Sql_AbsoluteFilePath =
      QDir(folder.path()).filePath(QStringLiteral("no/such/folder/r.sqlite"));
  open();
  EXPECT_EQ(dialog.SPECTRAL_SourceSignalChannelLabel->count(), 0);
  // The first missing part of the path is tested, so a dialog that made the folders on its way to
  // the file would be caught.
  EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("no")));
  EXPECT_EQ(dialog.resultsDatabase, nullptr);
}

} // namespace

namespace {

// The dialog's lists wait at most a few seconds for a server that does not answer; the option is
// set before the first attempt (a refused local port answers at once).
TEST(StudyDialogResultsConnection, ServerConnectionsAreOpenedWithTheirTimeout) {
  // This test has no fixture, so it creates the application itself; Qt needs one to load its SQL
  // driver plugins.
  vornaTest::application();
  const struct {
    const char* driver;
    const char* option;
  } cases[] = {{"QMYSQL", "MYSQL_OPT_CONNECT_TIMEOUT=5"}, {"QPSQL", "connect_timeout=5"}};
  int tried = 0;
  for (const auto& c : cases) {
    const QString driver = QString::fromLatin1(c.driver);
    // Drivers are plugins and differ between machines. One that is absent is passed over, and the
    // test is reported as skipped only when neither was there.
    if (!QSqlDatabase::isDriverAvailable(driver))
      continue;
    ++tried;
    SCOPED_TRACE(c.driver);
    QVornaData::QVornaDef def;
    def.RESULTS_Sql_Driver = driver;
    def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
    def.RESULTS_Sql_ServerPort = QStringLiteral("1");
    def.RESULTS_Sql_DataBaseName = QStringLiteral("fillcheck");
    def.RESULTS_Sql_DataBaseNameStatus = true;
    // The timeout is given to the connection object and must turn up in the wording of each
    // driver. Both expected options end in 5, so a change to the dialog's constant has to be
    // followed in the table above.
    QVornaDataProcessing::HeldResultsConnection held(
        QStringLiteral("fill-test-timeout"),
        QVornaConfigureStudyDialog::kResultsConnectTimeoutSeconds);
    QString error;
    // The attempt is meant to fail. What matters is that the handle is still there afterwards,
    // since the options can be read only from it.
    EXPECT_NE(held.open(def, {}, &error),
              QVornaDataProcessing::HeldResultsConnection::Outcome::Ready);
    ASSERT_NE(held.handle(), nullptr);
    EXPECT_EQ(held.handle()->connectOptions(), QString::fromLatin1(c.option));
  }
  if (tried == 0)
    GTEST_SKIP() << "no MySQL or PostgreSQL driver for Qt";
}

} // namespace

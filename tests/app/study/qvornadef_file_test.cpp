// The study file: round trips of every field, the value forms in the INI text, loading,
// completing, single fields, defaults, resets with backups and the field-by-field check.
#include "studydef_test_helpers.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>

using namespace QVornaData;
using namespace vornaTest;

namespace {

using StudyDefFile = StudyDefTest;

// Saved and loaded again into a fresh record.
QVornaDef reloaded(const QString& path) {
  // The strict load, asked for by the last argument, fails on a missing key, so a field that was
  // not saved shows up here and not as a silent default. The check is an EXPECT because an ASSERT
  // cannot be used in a function that returns a value.
  QVornaDef fresh;
  bool failed = true;
  fresh.loadFields(&failed, path, true);
  EXPECT_FALSE(failed);
  return fresh;
}

TEST_F(StudyDefFile, EveryFieldRoundTrips) {
  // Each pass gives every field another of the awkward values of its type.
  for (int pass = 0; pass < 12; ++pass) {
    // Each pass has its own file, so no value can be left over from the pass before.
    const QString path = studyFile("pass" + std::to_string(pass) + ".ini");
    QVornaDef def = awkwardRecord(pass);
    bool failed = true;
    def.saveAll(&failed, path);
    ASSERT_FALSE(failed);
    // Saving under a path makes it the record's own.
    EXPECT_EQ(def.filePath, path);
    EXPECT_TRUE(sameFields(reloaded(path), def)) << "pass " << pass;
  }
}

TEST_F(StudyDefFile, DefaultsRoundTrip) {
  const QString path = studyFile();
  QVornaDef def;
  def.saveAll(nullptr, path);
  const QVornaDef back = reloaded(path);
  EXPECT_TRUE(sameFields(back, QVornaDef()));
  // Checked apart from the comparison, to make sure that the default is infinite and comes back as
  // infinite from its text form.
  EXPECT_TRUE(std::isinf(back.MARKER_MaxLength));
}

TEST_F(StudyDefFile, ValueFormsInTheFile) {
  const QString path = studyFile();
  QVornaDef def;
  def.ECG_WWidth = 0.5;
  // 0.1 has no exact binary form; the file is to hold the short text 0.1, not a long row of
  // digits.
  def.MARKER_RoundToPrecision = 0.1;
  def.CHANNELNAMING_EcgLabels = QStringList{QStringLiteral("ECG"), QStringLiteral("EKG")};
  def.saveAll(nullptr, path);
  const std::string text = fileText(path);
  // Where a line end is part of the text looked for, the whole value is checked: ECG_WWidth=0.5
  // followed by more digits would not match. The two @Variant( entries check only how the value
  // begins.
  for (const char* line :
       {"VornaVersion=2\n", "[ECG]\n", "ECG_WWidth=0.5\n", "ECG_AnalysisSampleRate=400\n",
        "ECG_FilterLowPassStatus=true\n", "MARKER_RoundToPrecision=0.1\n", "MARKER_MaxLength=inf\n",
        "VIEWRAW=\n", "OPTIONALCHANNELS_ChannelLabels=EMPTY\n",
        "CHANNELNAMING_EcgLabels=ECG, EKG\n", "VIEWAVERAGE_3dCover_coverColor=@Variant(",
        "MARKER_ModificationConditionCommands=@Variant("})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // QSettings puts keys that have no group, such as VornaVersion, under [General], and that
  // section has to open the file.
  EXPECT_EQ(text.find("[General]"), 0u);
}

TEST_F(StudyDefFile, NumbersIgnoreTheProcessLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
  // Null when the locale is not installed. The test still runs with the Qt locale alone and
  // reports the skip only at its end, after all checks.
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const QString path = studyFile();
  QVornaDef def;
  // German formatting would write this as 1.234,5, so one number shows both a wrong decimal sign
  // and a group separator.
  def.ECG_WWidth = 1234.5;
  def.CLUSTER_alpha1 = -std::numeric_limits<double>::infinity();
  def.saveAll(nullptr, path);
  const QVornaDef back = reloaded(path);
  // Both locales are put back before the checks, so a failing one cannot leave the German settings
  // to later tests. Saving and loading have to stay above this line.
  QLocale::setDefault(before);
  std::setlocale(LC_NUMERIC, numeric.c_str());
  EXPECT_NE(fileText(path).find("ECG_WWidth=1234.5\n"), std::string::npos);
  EXPECT_NE(fileText(path).find("CLUSTER_alpha1=-inf\n"), std::string::npos);
  EXPECT_TRUE(sameFields(back, def));
  if (!german)
    GTEST_SKIP() << "no German C locale installed; checked with the German Qt locale only";
}

// A number setting whose text is no number would read as 0 (a sampling rate of 0 Hz): it reads
// as its default, and the log names the file, the key and the text; the other settings of the
// file read as it holds them.
TEST_F(StudyDefFile, ANumberSettingThatHoldsNoNumberReadsAsItsDefaultAndIsLogged) {
  const QString path = studyFile();
  QVornaDef def;
  // All three values differ from the defaults: 500 against 400 here. Reading the default back
  // therefore proves that the garbled text was not used.
  def.ECG_AnalysisSampleRate = 500;
  def.ECG_WWidth = 0.75;
  def.EDA_AnalysisSampleRate = 20;
  def.saveAll(nullptr, path);
  std::string text = fileText(path);
  const struct {
    const char* line;
    const char* garbled;
    const char* key;
    const char* shown;
  } cases[] = {{"ECG_AnalysisSampleRate=500\n", "ECG_AnalysisSampleRate=500Hz\n",
                "ECG/ECG_AnalysisSampleRate", "500Hz"},
               {"ECG_WWidth=0.75\n", "ECG_WWidth=0.75.1\n", "ECG/ECG_WWidth", "0.75.1"}};
  for (const auto& c : cases) {
    // Both edits are made in the same text, which is written once afterwards. The third setting
    // stays untouched, to show that bad neighbours do not affect it.
    const std::size_t at = text.find(c.line);
    ASSERT_NE(at, std::string::npos) << c.line;
    text.replace(at, std::strlen(c.line), c.garbled);
  }
  vornaTest::writeBytes(path.toStdString(), text);
  // Must exist before the load, or the messages it is to catch would be missed.
  LogCapture log;
  const QVornaDef back = reloaded(path);
  const QVornaDef defaults;
  EXPECT_EQ(back.ECG_AnalysisSampleRate, defaults.ECG_AnalysisSampleRate);
  EXPECT_EQ(back.ECG_WWidth, defaults.ECG_WWidth);
  EXPECT_EQ(back.EDA_AnalysisSampleRate, 20);
  for (const auto& c : cases)
    EXPECT_TRUE(LogCapture::lines()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("settings %1: the key \"%2\" holds \"%3\", not a "
                                             "number: its default ")
                                  .arg(path, QLatin1String(c.key), QLatin1String(c.shown))))
        << c.key << "\n"
        << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
  // Completing the file works on a file beside it: the log still names the user's file.
  LogCapture::lines().clear();
  // The log was emptied just before, so what is checked here comes from the completing alone. A
  // message with .saving- in it would name the working file.
  QVornaDef completed;
  completed.loadAndComplete(nullptr, path, false);
  const QString logged = LogCapture::lines().join(QLatin1Char('\n'));
  EXPECT_TRUE(logged.contains(QStringLiteral("settings %1: the key").arg(path)) &&
              !logged.contains(QStringLiteral(".saving-")))
      << logged.toStdString();
}

TEST_F(StudyDefFile, SaveFieldSetsTheMemberAndWritesAtOnce) {
  const QString path = studyFile();
  QVornaDef def(path);
  // The value comes as text and the member is a bool, so the call has to convert it; the file
  // keeps the word false.
  def.saveField("CALCULATE", "CALCULATE_DataInValuesEcgHR_Status", QStringLiteral("false"));
  EXPECT_FALSE(def.CALCULATE_DataInValuesEcgHR_Status);
  EXPECT_EQ(rawValue(path, "CALCULATE/CALCULATE_DataInValuesEcgHR_Status").toString(), "false");

  // A key that belongs to no field changes no member but is still written to the file.
  def.saveField("NOSUCH", "NOSUCH_Key", 17);
  EXPECT_TRUE(sameFields(def, [] {
    QVornaDef d;
    d.CALCULATE_DataInValuesEcgHR_Status = false;
    return d;
  }()));
  EXPECT_EQ(rawValue(path, "NOSUCH/NOSUCH_Key").toInt(), 17);

  // The field with an empty key is stored under its section name alone, so it is read back as
  // VIEWRAW without a slash.
  def.saveField("VIEWRAW", "", QStringLiteral("raw"));
  EXPECT_EQ(def.viewRawPlaceholder, QStringLiteral("raw"));
  EXPECT_EQ(rawValue(path, "VIEWRAW").toString(), "raw");
}

TEST_F(StudyDefFile, SaveFieldWithoutAFileOnlySetsTheMember) {
  QVornaDef def;
  {
    // The capture ends with this block, yet its lines stay readable afterwards.
    vornaTest::LogCapture log;
    def.saveField("ECG", "ECG_AnalysisSampleRate", 512);
  }
  EXPECT_TRUE(vornaTest::LogCapture::lines().contains(
      QStringLiteral("QVornaDef::saveField called without a filePath set")));
  EXPECT_EQ(def.ECG_AnalysisSampleRate, 512);
  // No INI file may turn up in the scratch folder, as the record has no path to write to.
  EXPECT_TRUE(QDir(QString::fromStdString(vornaTest::scratchDir().string()))
                  .entryList({QStringLiteral("*.ini")}, QDir::Files)
                  .isEmpty());
}

TEST_F(StudyDefFile, LoadFieldsStrictStopsAtTheFirstMissingKey) {
  const QVornaDef saved = awkwardRecord(4);
  const QString path = fileWithout(saved, 5, "without5.ini");
  QVornaDef strict;
  bool failed = false;
  strict.loadFields(&failed, path, true);
  EXPECT_TRUE(failed);
  // Positions count from 1. With key 5 missing, fields 1 to 4 hold the saved values; field 6 keeps
  // its default although the file has it, because the strict load stops at the gap and does not
  // undo what it has read.
  int n = 0;
  for (const QVornaDefFieldEntry& entry : defFieldTable()) {
    ++n;
    const QVariant expected = n < 5 ? entry.getter(&saved) : entry.defaultValue;
    ASSERT_EQ(entry.getter(&strict), expected) << "position " << n;
  }

  // The lenient load goes past the gap: only field 5 gets its default, and this is not reported as
  // a failure.
  QVornaDef lenient;
  lenient.loadFields(&failed, path, false);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(sameFields(lenient, withDefaultAt(saved, 5)));
}

TEST_F(StudyDefFile, LoadingAMissingFileChangesNothing) {
  const QString path = studyFile();
  QVornaDef def = awkwardRecord(5);
  // The copy is compared after both loads, so neither the strict failure nor the lenient success
  // may touch a field.
  const QVornaDef before = def;
  bool failed = false;
  def.loadFields(&failed, path, true);
  EXPECT_TRUE(failed);
  def.loadFields(&failed, path, false);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(sameFields(def, before));
  // Loading alone must not create the file; completing it does, as the next test shows.
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(StudyDefFile, LoadAndCompleteWritesWhatTheFileLacks) {
  const QString missingPath = studyFile("new.ini");
  QVornaDef fresh = awkwardRecord(6);
  const QVornaDef before = fresh;
  bool failed = true;
  fresh.loadAndComplete(&failed, missingPath, true);
  EXPECT_FALSE(failed);
  // The record keeps its own values while the new file gets the defaults, so the two differ after
  // this call.
  EXPECT_TRUE(sameFields(fresh, before));
  EXPECT_TRUE(sameFields(reloaded(missingPath), QVornaDef()));

  // A file lacking one key and holding an unknown one: the key is added, the rest read.
  const QVornaDef saved = awkwardRecord(7);
  const QString path = fileWithout(saved, 300, "without300.ini");
  // The temporary QSettings object is destroyed at the end of the statement and writes its change
  // to disk then, before the record reads the file.
  QSettings(path, QSettings::IniFormat).setValue("ECG/ECG_SomethingElse", "kept");
  QVornaDef def;
  def.loadAndComplete(&failed, path, true);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(sameFields(def, withDefaultAt(saved, 300)));
  // Read straight from the file: the default has to be written there, not just set in the record.
  EXPECT_EQ(rawValue(path, settingsKeyAt(300)), entryAt(300).defaultValue);
  EXPECT_EQ(rawValue(path, "ECG/ECG_SomethingElse").toString(), "kept");
}

TEST_F(StudyDefFile, WriteFieldDefault) {
  const QString path = studyFile();
  QVornaDef def = awkwardRecord(8);
  def.saveAll(nullptr, path);
  bool notFound = true;
  def.writeFieldDefault(&notFound, "ERPERF", "ERPERF_GeneralNChan");
  EXPECT_FALSE(notFound);
  EXPECT_EQ(rawValue(path, "ERPERF/ERPERF_GeneralNChan").toInt(), 64);
  // Only the file gets the default of 64; the record keeps the value it had.
  EXPECT_NE(def.ERPERF_GeneralNChan, 64);
  // Section names are matched with their case, so erperf finds no field.
  def.writeFieldDefault(&notFound, "erperf", "ERPERF_GeneralNChan");
  EXPECT_TRUE(notFound);
  // The flag may be null. Unlike saveField, this call writes nothing for a key that belongs to no
  // field.
  def.writeFieldDefault(nullptr, "NOSUCH", "NOSUCH_Key");
  EXPECT_FALSE(rawValue(path, "NOSUCH/NOSUCH_Key").isValid());
}

TEST_F(StudyDefFile, SaveAllReportsAFileThatCannotBeWritten) {
  // A plain file where the study folder should be: nothing can be created below it.
  const QString blocker = studyFile("not-a-folder");
  vornaTest::writeBytes(blocker.toStdString(), "x");
  QVornaDef def;
  // Starts as false, so the check passes only if saveAll sets it.
  bool failed = false;
  def.saveAll(&failed, blocker + QStringLiteral("/qvornadef.ini"));
  EXPECT_TRUE(failed);
  def.resetToDefaults(&failed, QString(), false);
  EXPECT_TRUE(failed);
  // Completing such a file cannot write what it lacks: reported, not taken as complete.
  failed = false;
  def.loadAndComplete(&failed, QString(), false);
  EXPECT_TRUE(failed);
}

// A study file that truly cannot be written: the save says so, and why, to its caller and in
// the log, and leaves what stands there as it was.
TEST_F(StudyDefFile, AFileThatCannotBeWrittenIsReportedWithTheReason) {
  const struct {
    const char* name;
    const char* reason;
    std::function<QString(const QString& folder)> place; // the file's path, made unwritable
  } cases[] = {
      {"a folder in place of the file", "a folder stands in its place",
       [](const QString& folder) {
         // Makes a folder that bears the study file's own name.
         const QString path = folder + QStringLiteral("/qvornadef.ini");
         EXPECT_TRUE(QDir().mkpath(path));
         return path;
       }},
      {"a plain file in place of the folder", "no file can be made beside it",
       [](const QString& folder) {
         const QString blocker = folder + QStringLiteral("/not-a-folder");
         vornaTest::writeBytes(blocker.toStdString(), "x");
         return blocker + QStringLiteral("/qvornadef.ini");
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The /x is there only to be cut off by path(), which leaves the folder case0 for the first
    // case and case1 for the second.
    const QString folder = QFileInfo(studyFile("case" + std::to_string(n++) + "/x")).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = c.place(folder);
    QVornaDef def;
    def.ECG_ChannelName = QStringLiteral("lead II");
    bool failed = false;
    QString why;
    // Made anew for each case, before the save whose message it has to catch.
    LogCapture log;
    def.saveAll(&failed, path, &why);
    EXPECT_TRUE(failed);
    // The reason has to tell the two cases apart and name the file by its absolute path; the log
    // must then hold the same text as the caller got.
    EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
    EXPECT_TRUE(why.contains(QFileInfo(path).absoluteFilePath())) << why.toStdString();
    const QString logged = LogCapture::lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("could not be written")) && logged.contains(why))
        << logged.toStdString();
  }
  // Built from case0, the number of the first entry in the table, so the entry with the folder has
  // to stay first.
  const QString folderInPlace =
      QFileInfo(studyFile("case0/x")).path() + QStringLiteral("/qvornadef.ini");
  EXPECT_TRUE(QFileInfo(folderInPlace).isDir());
  // An empty folder shows that the refused save left no working file inside it.
  EXPECT_TRUE(QDir(folderInPlace).isEmpty());
}

} // namespace

// Several records write one study file: each save writes what its record changed since it read
// or wrote the file, so that another record's (or the user's) later values stay, and lines a
// user typed keep their bytes.
#include "studydef_test_helpers.h"

#include <QtCore/QFile>

namespace vornaTest {
namespace {

using QVornaData::QVornaDef;

class StudyDefOwners : public StudyDefTest {};

// Replaces the whole line "key=..." that follows `section`'s header.
std::string withLine(std::string text, const std::string& section, const std::string& key,
                     const std::string& line) {
  const std::size_t header = text.find("[" + section + "]\n");
  const std::size_t at = text.find("\n" + key + "=", header);
  EXPECT_NE(at, std::string::npos) << key;
  const std::size_t end = text.find('\n', at + 1);
  return text.replace(at + 1, end - at - 1, line);
}

// One record read the file; another one (a dialog, the workspace reader) saved a field meanwhile
// and the user typed lines in the text editor. The first record's save writes its own change
// only: the others' values and lines keep their bytes, and the file reads back with all of them.
TEST_F(StudyDefOwners, ASaveWritesOnlyWhatItsRecordChanged) {
  const QString path = studyFile();
  QVornaDef(awkwardRecord(3)).saveAll(nullptr, path);
  QVornaDef first;
  first.loadFields(nullptr, path, false);
  QVornaDef second;
  second.loadFields(nullptr, path, false);
  second.saveField("RAWTOOLS", "RAWTOOLS_ReduceDecimate_SampleFile", QStringLiteral("other.bdf"));
  {
    // The user's lines: a comment and a value in the user's own form.
    std::string text =
        withLine(fileText(path), "ECG", "ECG_ChannelName", "ECG_ChannelName = typed  ; by hand");
    text.insert(text.find("[EDA]\n") + 6, "; my note\n");
    writeBytes(path.toStdString(), text);
  }
  const std::string before = fileText(path);

  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "a copy of the record" : "the record");
    QVornaDef writer = copy ? QVornaDef(first) : first;
    writer.EDA_CalibrateSlope = copy ? 2.5 : 1.5;
    bool failed = true;
    writer.saveAll(&failed, path);
    EXPECT_FALSE(failed);
    EXPECT_EQ(fileText(path), withLine(before, "EDA", "EDA_CalibrateSlope",
                                       copy ? "EDA_CalibrateSlope=2.5" : "EDA_CalibrateSlope=1.5"));
    QVornaDef back;
    bool incomplete = true;
    back.checkAndRepair(&incomplete, nullptr, nullptr, nullptr, path, true);
    EXPECT_FALSE(incomplete);
    EXPECT_EQ(back.EDA_CalibrateSlope, copy ? 2.5 : 1.5);
    EXPECT_EQ(back.RAWTOOLS_ReduceDecimate_SampleFile, QStringLiteral("other.bdf"));
    EXPECT_EQ(back.ECG_ChannelName, QStringLiteral("typed"));
    EXPECT_EQ(fileText(path), withLine(before, "EDA", "EDA_CalibrateSlope",
                                       copy ? "EDA_CalibrateSlope=2.5" : "EDA_CalibrateSlope=1.5"))
        << "the check reads and leaves it";
  }
}

// What a record cannot know it owns it writes: every field to a file it never read or wrote,
// and a field the file lacks.
TEST_F(StudyDefOwners, AFileTheRecordDidNotReadAndAKeyTheFileLacksAreWritten) {
  const QString path = studyFile();
  QVornaDef record = awkwardRecord(4);
  record.saveAll(nullptr, path);
  const QString other = studyFile("other.ini");
  QVornaDef(awkwardRecord(5)).saveAll(nullptr, other);
  QVornaDef(record).saveAll(nullptr, other);
  QVornaDef back;
  back.loadFields(nullptr, other, true);
  EXPECT_TRUE(sameFields(back, record));

  {
    QSettings file(path, QSettings::IniFormat);
    file.remove(QStringLiteral("ECG/ECG_WWidth"));
  }
  record.saveAll(nullptr, path);
  bool incomplete = true;
  back.checkAndRepair(&incomplete, nullptr, nullptr, nullptr, path, true);
  EXPECT_FALSE(incomplete);
  EXPECT_EQ(back.ECG_WWidth, record.ECG_WWidth);
}

// The text with every line end a CR LF.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// `text` with `lines` put in right after the header of `section`.
std::string afterHeader(std::string text, const std::string& section, const std::string& lines) {
  const std::size_t header = text.find("[" + section + "]\n");
  EXPECT_NE(header, std::string::npos) << section;
  return text.insert(header + section.size() + 3, lines);
}

// Whatever form the user gave the file (comments, blank lines, keys of their own, CR LF), a save
// of a record that read it succeeds, says nothing in the log, and changes the line of the one
// setting edited or, with no edit, nothing at all; completing the file then changes nothing.
TEST_F(StudyDefOwners, ASaveOfAFileInTheUsersFormSucceedsAndChangesOnlyTheEditedLine) {
  const struct {
    const char* name;
    std::string (*form)(std::string);
  } forms[] = {
      {"no comment", [](std::string t) { return t; }},
      {"# at the top", [](std::string t) { return "# my study\n" + t; }},
      {"; at the top", [](std::string t) { return "; my study\n" + t; }},
      {"; in [ERPERF]", [](std::string t) { return afterHeader(t, "ERPERF", "; erp note\n"); }},
      {"# in [ECG]", [](std::string t) { return afterHeader(t, "ECG", "# ecg note\n"); }},
      {"blank lines", [](std::string t) { return afterHeader(t, "ERPERF", "\n\n") + "\n"; }},
      {"a key of the user's",
       [](std::string t) { return afterHeader(t, "EDA", "EDA_Mine=kept\n"); }},
      {"every one of them",
       [](std::string t) {
         t = afterHeader(t, "EDA", "EDA_Mine = kept ; typed\n\n");
         t = afterHeader(t, "ERPERF", "; erp note\n");
         return "# my study\n\n" + t;
       }},
  };
  int n = 0;
  for (const auto& form : forms)
    for (const bool crLf : {false, true})
      for (const bool edited : {false, true}) {
        SCOPED_TRACE(std::string(form.name) + (crLf ? ", CR LF" : ", LF") +
                     (edited ? ", one edit" : ", no edit"));
        const QString path = studyFile("form" + std::to_string(n++) + ".ini");
        QVornaDef().saveAll(nullptr, path);
        std::string before = form.form(fileText(path));
        if (crLf)
          before = withCrLf(before);
        writeBytes(path.toStdString(), before);
        QVornaDef record;
        bool failed = true;
        record.loadFields(&failed, path, true);
        ASSERT_FALSE(failed);
        if (edited)
          record.ERPERF_GeneralNChan = 32;
        QString why = QStringLiteral("stale");
        LogCapture log;
        record.saveAll(&failed, path, &why);
        EXPECT_FALSE(failed);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        EXPECT_FALSE(
            LogCapture::lines().join(QLatin1Char('\n')).contains(QStringLiteral("written")))
            << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
        const std::string end = crLf ? "\r\n" : "\n";
        std::string expected = before;
        if (edited) {
          const std::string old = "\nERPERF_GeneralNChan=64" + end;
          const std::size_t at = expected.find(old);
          ASSERT_NE(at, std::string::npos);
          expected.replace(at, old.size(), "\nERPERF_GeneralNChan=32" + end);
        }
        EXPECT_EQ(fileText(path), expected);
        QVornaDef back;
        back.loadFields(&failed, path, true);
        EXPECT_EQ(back.ERPERF_GeneralNChan, edited ? 32 : 64);
        // Completing a file that lacks nothing (Update study definition) writes nothing either.
        back.loadAndComplete(&failed, path, true);
        EXPECT_FALSE(failed);
        EXPECT_EQ(fileText(path), expected);
      }
}

} // namespace
} // namespace vornaTest

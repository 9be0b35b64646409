// Configure study and the calculate dialog over the forms a user's study file takes (comment lines
// with '#' and ';' at the top and in sections, CR LF, blank lines, a key of the user's own, values
// a box cannot take, "INVALID", empty values) and the states the program is in (nothing open, an
// average open, a raw recording open, after a restart with nothing open). In every cell the
// pages are opened and accepted, without an edit and with one: the file changes only in the keys
// the pages show differently from it (and the edited one), every other line byte for byte; no
// box says the file could not be written; OK is never refused; after OK every page shows what the
// file holds as the analyses read it. Without a recording to fill from, the pages show the file
// already at their opening. The calculate dialog, opened through its entries after the restart,
// shows what the study holds on every control its pages show and a run takes, and the store
// before a run changes no line but the edited one.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "calculate/calculatedialogpages.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "study/qvornadeffieldtable.h"
#include "studyshownheld.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Named: the unity build joins this file with the other tests of the folder.
namespace studyFileFormsTest {
namespace {

using namespace studyShownHeld;
using QVornaDialogs::QVornaCalculateDialog;
using QVornaMainWindow::QVornaMain;

// The study a form starts from.
using Base = ShownHeldStudy;

// A form of the study file as a user leaves it after editing it by hand.
struct FileForm {
  const char* name;
  Base base;
  bool crlf;
  // Lines put in after a section's header ("" puts them at the file's top), each ending in '\n'.
  std::vector<std::pair<const char*, const char*>> lines;
  // Keys given another value as typed, the text after '='.
  std::vector<std::pair<const char*, const char*>> values;
};

// The forms, grouped where they do not interfere: each row is one file.
const FileForm kForms[] = {
    {"CommentsBlankLinesAndAUsersKey",
     Base::OwnValues,
     false,
     {{"", "# My study, set up by hand\n#\n\n"},
      {"ERPERF", "; the ocular settings checked with the lab\n\n"},
      {"EDA", "; rate as recorded\n"},
      {"ECG", "MyOwnNote=kept as typed\n\n"}},
     {}},
    {"CommentsWithCrLf",
     Base::Defaults,
     true,
     {{"", "; a new study\n# second comment line\n"},
      {"ERPERF", "# comment in a section\n"},
      {"CALCULATE", "; calculate as agreed\n\n"}},
     {}},
    {"ValuesABoxCannotTake",
     Base::OwnValues,
     false,
     {{"", "# values typed by hand\n"}},
     {{"ERPERF_GeneralSampleRate", "0"},
      {"ERPERF_EpochsPreTrig", "-5"},
      {"EDA_AnalysisSampleRate", "99999999"},
      {"ERPERF_EpochsPostTrig", "long"},
      {"ERPERF_OccularSensorCap", "INVALID"},
      {"ECG_ChannelName", ""}}},
    {"NothingUsableWithCommentsAndCrLf",
     Base::NothingUsable,
     true,
     {{"", "# nothing set yet\n"},
      {"ERPERF", "; correction to come\n"},
      {"CALCULATE", "; later\n"}},
     {}},
};

// The file's lines, each with its line end, and the key a settings line sets (empty for a comment,
// a section header or a blank line).
struct Line {
  QByteArray text;
  QString key;
};
std::vector<Line> fileLines(const QByteArray& bytes) {
  std::vector<Line> lines;
  qsizetype from = 0;
  while (from < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', from);
    end = end < 0 ? bytes.size() : end + 1;
    Line line{bytes.mid(from, end - from), QString()};
    const QByteArray body = line.text.trimmed();
    const qsizetype equals = body.indexOf('=');
    if (!body.startsWith('#') && !body.startsWith(';') && !body.startsWith('[') && equals > 0)
      line.key = QString::fromUtf8(body.left(equals).trimmed());
    lines.push_back(line);
    from = end;
  }
  return lines;
}

// A line as a message shows it: a carriage return named, the line feed left out.
QString shownLine(QByteArray line) {
  line.chop(line.endsWith('\n') ? 1 : 0);
  return QString::fromUtf8(line.replace("\r", "\\r"));
}

// What changed between two versions of the file outside the settings `free`, one line each
// ("-" the line before, "+" after); empty when every other line is kept byte for byte.
QStringList changedOutside(const QByteArray& before, const QByteArray& after,
                           const std::set<QString>& free) {
  const auto kept = [&free](const QByteArray& bytes) {
    QList<QByteArray> lines;
    for (const Line& line : fileLines(bytes))
      if (line.key.isEmpty() || !free.count(line.key))
        lines << line.text;
    return lines;
  };
  const QList<QByteArray> a = kept(before), b = kept(after);
  QStringList changed;
  qsizetype i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i])
    ++i;
  if (i < a.size() || i < b.size()) {
    changed << QStringLiteral("from line %1 of the kept ones:").arg(i + 1);
    for (qsizetype k = i; k < std::min<qsizetype>(a.size(), i + 3); ++k)
      changed << QStringLiteral("- ") + shownLine(a[k]);
    for (qsizetype k = i; k < std::min<qsizetype>(b.size(), i + 3); ++k)
      changed << QStringLiteral("+ ") + shownLine(b[k]);
  }
  return changed;
}

// The settings whose value the pages, as OK reads them, give otherwise than `held`.
std::set<QString> keysShownOtherwise(QVornaConfigureStudyDialog& dialog, const QVornaDef& held) {
  QVornaDef shown = held;
  dialog.applyControlsTo(shown, false);
  std::set<QString> keys;
  for (const QVornaDefFieldEntry& entry : QVornaData::defFieldTable())
    if (*entry.group && entry.getter(&shown) != entry.getter(&held))
      keys.insert(QLatin1String(entry.key));
  return keys;
}

std::string joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

// The buttons of the choice a radio button belongs to: its group's, or its exclusive siblings.
QList<QAbstractButton*> choiceOf(QRadioButton& radio) {
  QList<QAbstractButton*> choice;
  if (radio.group())
    choice = radio.group()->buttons();
  else if (radio.autoExclusive())
    for (QAbstractButton* other :
         radio.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
      if (other->autoExclusive())
        choice << other;
  return choice;
}

// The keys of the calculate dialog's choices (radio buttons of one group) that the study holds
// with both or neither button on, or on a button the entry greys: the page shows another one on,
// which the study left open or the entry decides.
std::set<QString> undecidedChoices(QVornaCalculateDialog& dialog, const QVornaDef& held) {
  const QMap<QString, calculateDialogPages::KeyControl> controls =
      calculateDialogPages::keyControls(dialog);
  std::map<const QWidget*, QString> keyOf;
  for (auto it = controls.cbegin(); it != controls.cend(); ++it)
    keyOf[it->widget] = it.key();
  const auto on = [&held](const QString& key) {
    for (const QVornaDefFieldEntry& field : QVornaData::defFieldTable())
      if (key == QLatin1String(field.key))
        return field.getter(&held).toBool();
    return false;
  };
  std::set<QString> undecided;
  for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
    auto* radio = qobject_cast<QRadioButton*>(it->widget);
    if (!radio)
      continue;
    const QList<QAbstractButton*> choice = choiceOf(*radio);
    QStringList keys;
    int heldOn = 0;
    bool heldOffered = true;
    for (const QAbstractButton* button : choice)
      if (keyOf.count(button)) {
        keys << keyOf[button];
        if (on(keyOf[button])) {
          ++heldOn;
          heldOffered = heldOffered && button->isEnabled();
        }
      }
    // A button of the choice without a key leaves the choice's keys all off by right; a button
    // the entry greys is not the entry's to show.
    const bool keyless = keys.size() < choice.size();
    if (keys.size() > 1 && (heldOn > 1 || (heldOn == 0 && !keyless) || !heldOffered))
      undecided.insert(keys.begin(), keys.end());
  }
  return undecided;
}

// The program's states a cell opens the pages in.
enum class State { NothingOpen, AverageOpen, RecordingOpen, AfterRestart };

const char* stateName(State state) {
  switch (state) {
  case State::NothingOpen:
    return "nothing open";
  case State::AverageOpen:
    return "an average open";
  case State::RecordingOpen:
    return "a raw recording open";
  case State::AfterRestart:
    return "after a restart, nothing open";
  }
  return "";
}

// An average of three sensors and 20 samples open in `doc`; no configuration of the study's list
// fits it.
void openAverage(QVornaMainWindow::QVornaDoc& doc) {
  auto* set = new vornaData::vornaDataSet();
  set->fileName = vornaIo::vornaString("s01c1.avr");
  set->fileFormat = vornaFileTypes::vornaFormatDrimsAverage;
  set->channelCount = 3;
  set->pointCount = 20;
  for (int sensor = 0; sensor < 3; ++sensor) {
    auto* trace = new vornaData::vornaDataTrace();
    trace->Data = arma::vec(20, arma::fill::zeros);
    set->dataTraces.push_back(trace);
  }
  doc.dataSets.append(set);
}

// A study folder with the sensor configurations of its list and the main windows of the
// program's runs on it.
class StudyFileBench : public ::testing::Test {
protected:
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    nets = QDir(folder.path()).filePath(QStringLiteral("SensorCfg"));
    ASSERT_TRUE(QDir().mkpath(nets));
    ASSERT_NO_FATAL_FAILURE(writeShownHeldNets(nets));
    settings.sensorCfgFolder = nets;
  }
  void TearDown() override { endRun(); }
  QString path() const { return QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini")); }

  // The study of `base`, as the program writes it.
  void writeBase(Base base) { writeShownHeldStudy(base, path()); }

  // The study file of `base` as a user leaves it in `form`.
  void writeForm(const FileForm& form) {
    ASSERT_NO_FATAL_FAILURE(writeBase(form.base));
    QByteArray text = shownHeldBytes(path());
    ASSERT_FALSE(text.isEmpty());
    for (const auto& [key, value] : form.values) {
      const QRegularExpression line(QStringLiteral("(^|\\n)%1=[^\\n]*").arg(QLatin1String(key)));
      QString all = QString::fromUtf8(text);
      ASSERT_TRUE(all.contains(line)) << key;
      all.replace(line, QStringLiteral("\\1%1=%2").arg(QLatin1String(key), QLatin1String(value)));
      text = all.toUtf8();
    }
    for (const auto& [section, lines] : form.lines) {
      if (!*section) {
        text.prepend(lines);
        continue;
      }
      const QByteArray header = QByteArray("[") + section + "]\n";
      const qsizetype at = text.indexOf(header);
      ASSERT_GE(at, 0) << section;
      text.insert(at + header.size(), lines);
    }
    if (form.crlf)
      text.replace("\n", "\r\n");
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
  }

  // A new run of the program on the study: a main window started anew, the study chosen.
  void restart() {
    endRun();
    window = vornaTest::mainWindow();
    previous = window->applicationSettings;
    window->applicationSettings = &settings;
    vornaTest::BoxAnswers create(QMessageBox::Ok);
    ASSERT_TRUE(window->selectStudyFolder(folder.path()));
  }
  void endRun() {
    if (!window)
      return;
    if (window->configureStudyDialog)
      window->configureStudyDialog->hide();
    if (window->calculateDialog)
      window->calculateDialog->hide();
    window->applicationSettings = previous;
    window.reset();
  }

  // Configure study opened as its command opens it, `edit` done (none when empty), OK: the
  // checks of a cell. The edit changes the setting `editedKey` and returns what its control shows.
  void configureAndOk(State state,
                      const std::function<QVariant(QVornaConfigureStudyDialog&)>& edit = {},
                      const char* editedKey = nullptr) {
    SCOPED_TRACE(std::string(stateName(state)) + (edit ? ", one edit" : ", no edit"));
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->OnConfigureStudy();
    ASSERT_TRUE(window->configureStudyDialog && window->configureStudyDialog->isVisible())
        << joined(boxes.texts);
    QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
    const QByteArray before = shownHeldBytes(path());
    std::set<QString> free = keysShownOtherwise(dialog, readShownHeldStudy(path()));
    // Only a recording gives the pages something to fill from that the file does not hold.
    if (state != State::RecordingOpen) {
      const QStringList differ = shownHeldPagesAgainstFile(dialog, path());
      EXPECT_TRUE(differ.isEmpty()) << "at the opening, " << differ.size() << " settings:\n"
                                    << joined(differ);
    }
    QVariant edited;
    if (edit) {
      edited = edit(dialog);
      free.insert(QLatin1String(editedKey));
    }
    dialog.buttonOk->click();
    for (const QString& text : boxes.texts)
      EXPECT_FALSE(text.contains(QLatin1String("could not be written")))
          << "the file was written: " << text.toStdString();
    EXPECT_FALSE(dialog.isVisible()) << "OK refused: " << joined(boxes.texts);
    EXPECT_TRUE(boxes.texts.isEmpty()) << joined(boxes.texts);
    const QByteArray after = shownHeldBytes(path());
    QStringList freeKeys(free.begin(), free.end());
    EXPECT_EQ(joined(changedOutside(before, after, free)), "")
        << "lines changed outside the settings the pages showed otherwise: "
        << joined(freeKeys).substr(0, 2000);
    if (!edit && free.empty()) {
      EXPECT_TRUE(after == before) << "an unedited OK changed the file";
    }
    const QVornaDef held = readShownHeldStudy(path());
    const QStringList differ = shownHeldPagesAgainstFile(dialog, path());
    EXPECT_TRUE(differ.isEmpty()) << "after OK, " << differ.size() << " settings:\n"
                                  << joined(differ);
    if (edit) {
      for (const QVornaDefFieldEntry& entry : QVornaData::defFieldTable())
        if (qstrcmp(entry.key, editedKey) == 0) {
          EXPECT_EQ(entry.getter(&held).toString(), edited.toString()) << editedKey;
        }
    }
  }

  // The calculate dialog opened through the main window's `entry` (blocking: it runs once
  // accepted), with `edit` the first text field its pages show and a run takes typed on (else a box
  // ticked or cleared, else another button of a choice), then the
  // store a run does first, and the dialog left without a run: every control its pages show and a
  // run takes shows what the study holds, and the store changes no line of the file (but of a
  // setting shown otherwise and the edited one, which holds what was typed) nor says it could not
  // write it.
  void calculateShowsTheStudy(State state, const char* name, void (QVornaMain::*entry)(),
                              bool blocking, bool edit = false, const QStringList& preset = {}) {
    SCOPED_TRACE(std::string(stateName(state)) + ", the calculate dialog's " + name +
                 (edit ? ", one edit" : ", no edit"));
    const QByteArray before = shownHeldBytes(path());
    const QVornaDef held = readShownHeldStudy(path());
    QVornaCalculateDialog& dialog = *window->calculateDialog;
    QStringList differ;
    std::set<QString> free;
    std::optional<vornaTest::BoxAnswers> boxes;
    bool stored = false;
    // The entry's own choice, which it sets whatever the study holds.
    std::set<QString> undecided(preset.begin(), preset.end());
    QString editedKey, typed;
    const auto atTheOpening = [&] {
      boxes.emplace(QMessageBox::Ok);
      const std::shared_ptr<QVornaDef> shown = dialog.shownSettings();
      const QMap<QString, QVornaDialogs::CalcFieldKind> inUse =
          calculateDialogPages::keysInUse(dialog);
      const std::set<QString> open = undecidedChoices(dialog, held);
      undecided.insert(open.begin(), open.end());
      for (auto it = inUse.cbegin(); it != inUse.cend(); ++it)
        for (const QVornaDefFieldEntry& field : QVornaData::defFieldTable())
          if (it.key() == QLatin1String(field.key) && !undecided.count(it.key())) {
            const QVariant inFile = field.getter(&held), onPage = field.getter(shown.get());
            if (onPage != inFile && onPage != calculateDialogPages::shownAs(*it, inFile)) {
              differ << QStringLiteral("%1: page %2, file %3")
                            .arg(it.key(), onPage.toString(), inFile.toString());
              free.insert(it.key());
            }
          }
      const QMap<QString, calculateDialogPages::KeyControl> controls =
          calculateDialogPages::keyControls(dialog);
      // A text typed on, else a box ticked or cleared.
      for (auto it = inUse.cbegin(); edit && editedKey.isEmpty() && it != inUse.cend(); ++it) {
        auto* line = qobject_cast<QLineEdit*>(controls.value(it.key()).widget);
        if ((*it == QVornaDialogs::CalcFieldKind::PathEdit ||
             *it == QVornaDialogs::CalcFieldKind::PlainEdit) &&
            line && line->isEnabled() && !line->isReadOnly()) {
          editedKey = it.key();
          line->setText(line->text() + QStringLiteral("7"));
          typed = line->text();
        }
      }
      for (auto it = inUse.cbegin(); edit && editedKey.isEmpty() && it != inUse.cend(); ++it) {
        auto* box = qobject_cast<QCheckBox*>(controls.value(it.key()).widget);
        if (box && box->isEnabled()) {
          editedKey = it.key();
          box->click();
          typed = QVariant(box->isChecked()).toString();
        }
      }
      // Else another button of a choice: the choice's other keys change with it.
      for (auto it = inUse.cbegin(); edit && editedKey.isEmpty() && it != inUse.cend(); ++it) {
        auto* radio = qobject_cast<QRadioButton*>(controls.value(it.key()).widget);
        if (radio && radio->isEnabled() && !radio->isChecked()) {
          editedKey = it.key();
          for (const QAbstractButton* button : choiceOf(*radio))
            for (auto c = controls.cbegin(); c != controls.cend(); ++c)
              if (c->widget == button)
                free.insert(c.key());
          radio->click();
          typed = QVariant(radio->isChecked()).toString();
        }
      }
      if (!editedKey.isEmpty())
        free.insert(editedKey);
      stored = dialog.storeControlsForRun();
    };
    if (blocking) {
      vornaTest::ModalAnswerer answer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget&) {
        atTheOpening();
        dialog.cancelValueExportButton->click();
      });
      (window.get()->*entry)();
      ASSERT_EQ(answer.answered, 1) << "the entry did not show the dialog";
    } else {
      boxes.emplace(QMessageBox::Ok);
      (window.get()->*entry)();
      ASSERT_TRUE(dialog.isVisible())
          << "the entry did not show the dialog: " << joined(boxes->texts);
      atTheOpening();
      dialog.hide();
    }
    EXPECT_TRUE(stored) << joined(boxes->texts);
    for (const QString& text : boxes->texts)
      EXPECT_FALSE(text.contains(QLatin1String("could not be written"))) << text.toStdString();
    EXPECT_TRUE(differ.isEmpty()) << differ.size() << " settings:\n" << joined(differ);
    free.insert(undecided.begin(), undecided.end());
    // The store's own outcome, which no page shows.
    free.insert(QStringLiteral("CALCULATE_ConfigureError"));
    EXPECT_EQ(joined(changedOutside(before, shownHeldBytes(path()), free)), "")
        << "the store changed lines of settings the pages showed as the file holds them";
    if (edit) {
      ASSERT_FALSE(editedKey.isEmpty()) << "no text field or box to change";
      const QVornaDef after = readShownHeldStudy(path());
      for (const QVornaDefFieldEntry& field : QVornaData::defFieldTable())
        if (editedKey == QLatin1String(field.key)) {
          EXPECT_EQ(field.getter(&after).toString(), typed) << editedKey.toStdString();
        }
    }
  }

  QTemporaryDir folder;
  QString nets;
  ApplicationSettings settings;
  ApplicationSettings* previous = nullptr;
  std::unique_ptr<QVornaMain> window;
  vornaTest::ScopedMemoryStore secrets;
  vornaTest::NoFileChosen noFile;
};

void PrintTo(const FileForm& form, std::ostream* out) { *out << form.name; }

class StudyFileForms : public StudyFileBench, public ::testing::WithParamInterface<FileForm> {};

// The ECG page's channel label, typed on.
QVariant editEcgLabel(QVornaConfigureStudyDialog& dialog) {
  dialog.ECGChannelLabelEdit->setText(dialog.ECGChannelLabelEdit->text() + QStringLiteral("x"));
  return dialog.ECGChannelLabelEdit->text();
}

TEST_P(StudyFileForms, EveryOkKeepsWhatThePagesShowAsTheFileHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(writeForm(GetParam()));
  ASSERT_NO_FATAL_FAILURE(restart());
  ASSERT_NO_FATAL_FAILURE(configureAndOk(State::NothingOpen));
  ASSERT_NO_FATAL_FAILURE(configureAndOk(State::NothingOpen, editEcgLabel, "ECG_ChannelName"));
  openAverage(*window->doc);
  ASSERT_NO_FATAL_FAILURE(configureAndOk(State::AverageOpen));
  ASSERT_NO_FATAL_FAILURE(configureAndOk(State::AverageOpen, editEcgLabel, "ECG_ChannelName"));
  ASSERT_NO_FATAL_FAILURE(restart());
  openShownHeldRecording(*window->doc);
  ASSERT_NO_FATAL_FAILURE(configureAndOk(State::RecordingOpen));
  ASSERT_NO_FATAL_FAILURE(configureAndOk(State::RecordingOpen, editEcgLabel, "ECG_ChannelName"));
  ASSERT_NO_FATAL_FAILURE(restart());
  ASSERT_NO_FATAL_FAILURE(configureAndOk(State::AfterRestart));
  ASSERT_NO_FATAL_FAILURE(configureAndOk(State::AfterRestart, editEcgLabel, "ECG_ChannelName"));
  ASSERT_NO_FATAL_FAILURE(restart());
  ASSERT_NO_FATAL_FAILURE(calculateShowsTheStudy(State::AfterRestart, "value export",
                                                 &QVornaMain::OnValueExport, true));
  ASSERT_NO_FATAL_FAILURE(calculateShowsTheStudy(State::AfterRestart, "value export",
                                                 &QVornaMain::OnValueExport, true, true));
  openAverage(*window->doc);
  ASSERT_NO_FATAL_FAILURE(
      calculateShowsTheStudy(State::AverageOpen, "value export", &QVornaMain::OnValueExport, true));
  // The ANOVAs take evoked data and write their cells to the design's files.
  const QStringList anovaPreset{
      QStringLiteral("CALCULATE_DataInDatabaseDataInDataBase"),
      QStringLiteral("CALCULATE_DataInERPERF"),
      QStringLiteral("CALCULATE_DataOutSelectedValuesSaveToText"),
      QStringLiteral("CALCULATE_DataOutSelectedValuesSaveToFactorialDesign"),
      QStringLiteral("CALCULATE_DataOutSelectedValuesSaveToFactorialDesignDefaultLocationStatus"),
      QStringLiteral("CALCULATE_DataOutSelectedValuesSaveToFactorialDesignCustomLocationStatus")};
  ASSERT_NO_FATAL_FAILURE(calculateShowsTheStudy(State::AverageOpen, "ANOVA", &QVornaMain::OnANOVA,
                                                 false, false, anovaPreset));
  ASSERT_NO_FATAL_FAILURE(
      calculateShowsTheStudy(State::AverageOpen, "average", &QVornaMain::OnERPERFAverages, false));
  ASSERT_NO_FATAL_FAILURE(calculateShowsTheStudy(State::AverageOpen, "average",
                                                 &QVornaMain::OnERPERFAverages, false, true));
}

INSTANTIATE_TEST_SUITE_P(Forms, StudyFileForms, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FileForm>& form) {
                           return std::string(form.param.name);
                         });

// The comment lines of a study file, each with its line end, in their order.
QList<QByteArray> commentLines(const QByteArray& bytes) {
  QList<QByteArray> comments;
  for (const Line& line : fileLines(bytes)) {
    const QByteArray body = line.text.trimmed();
    if (body.startsWith('#') || body.startsWith(';'))
      comments << line.text;
  }
  return comments;
}

using StudyFileRoad = StudyFileBench;

// A user's commented study file (CR LF line ends, comments at its top and in two sections) set up
// through the menus: the ocular correction set up with nothing open, OK; a recording opened, OK
// again; after a restart Configure study and the calculate dialog show what the file holds. The
// file keeps every comment line byte for byte, and no box said it could not be written.
TEST_F(StudyFileRoad, ACommentedStudySetUpWithNothingOpenThenARecordingShowsItselfAfterARestart) {
  {
    QVornaDef study(path());
    study.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("eognet.qvcfg")};
    bool failed = false;
    study.saveAll(&failed, path());
    ASSERT_FALSE(failed);
    QByteArray text = shownHeldBytes(path());
    text.prepend("# Study of the lab, edited by hand\n; keep these lines\n\n");
    for (const char* section : {"[ERPERF]\n", "[CALCULATE]\n"}) {
      const qsizetype at = text.indexOf(section);
      ASSERT_GE(at, 0) << section;
      text.insert(at + qstrlen(section), QByteArray("; set by hand in ") + section);
    }
    text.replace("\n", "\r\n");
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
  }
  const QList<QByteArray> comments = commentLines(shownHeldBytes(path()));
  ASSERT_EQ(comments.size(), 4);
  QStringList asked;
  const auto configure = [&](const std::function<void(QVornaConfigureStudyDialog&)>& edit) {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    ASSERT_TRUE(window->actionConfigureStudy->isEnabled());
    window->actionConfigureStudy->trigger();
    ASSERT_TRUE(window->configureStudyDialog && window->configureStudyDialog->isVisible());
    QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
    if (edit)
      edit(dialog);
    dialog.buttonOk->click();
    EXPECT_FALSE(dialog.isVisible()) << "OK refused: " << joined(boxes.texts);
    asked << boxes.texts;
    EXPECT_EQ(commentLines(shownHeldBytes(path())), comments);
  };

  SCOPED_TRACE("the ocular correction set up with nothing open");
  ASSERT_NO_FATAL_FAILURE(restart());
  ASSERT_NO_FATAL_FAILURE(configure([](QVornaConfigureStudyDialog& dialog) {
    dialog.ERPERF_occularUseTheSettingsRadio->click();
    if (!dialog.ERPERF_occularDoCorrection->isChecked())
      dialog.ERPERF_occularDoCorrection->click();
    dialog.ERPERF_HorizontalGroup->setChecked(true);
    dialog.ERPERF_VerticalGroup->setChecked(false);
    dialog.ERPERF_RadialGroup->setChecked(false);
    dialog.ERPERF_useExpDataCalib->click();
    // The sensor configuration and its EOG sensors as the user picks them.
    EXPECT_TRUE(dialog.ERPERF_CapCombo->isEnabled());
    dialog.ERPERF_CapCombo->setCurrentIndex(
        dialog.ERPERF_CapCombo->findText(QStringLiteral("eognet.qvcfg")));
    for (const auto& [box, sensor] :
         {std::pair{dialog.ERPERF_LHEOGEdit, "EXG3"}, std::pair{dialog.ERPERF_RHEOGEdit, "EXG4"}}) {
      EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
      box->setCurrentIndex(box->findText(QLatin1String(sensor)));
    }
  }));
  const auto ocularHeld = [this] {
    const QVornaDef held = readShownHeldStudy(path());
    EXPECT_TRUE(held.ERPERF_OccularDoCorrectionStatus);
    EXPECT_TRUE(held.ERPERF_OccularHEOGStatus);
    EXPECT_EQ(held.ERPERF_OccularSensorCap, QStringLiteral("eognet.qvcfg"));
    EXPECT_EQ(held.ERPERF_OccularLHEOG, QStringLiteral("EXG3"));
    EXPECT_EQ(held.ERPERF_OccularRHEOG, QStringLiteral("EXG4"));
  };
  ocularHeld();

  SCOPED_TRACE("a recording opened, OK again");
  openShownHeldRecording(*window->doc);
  ASSERT_NO_FATAL_FAILURE(configure({}));
  ocularHeld();

  SCOPED_TRACE("after a restart");
  ASSERT_NO_FATAL_FAILURE(restart());
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->actionConfigureStudy->trigger();
    ASSERT_TRUE(window->configureStudyDialog && window->configureStudyDialog->isVisible());
    const QStringList differ = shownHeldPagesAgainstFile(*window->configureStudyDialog, path());
    EXPECT_TRUE(differ.isEmpty()) << joined(differ);
    window->configureStudyDialog->buttonCancel->click();
    asked << boxes.texts;
  }
  ASSERT_NO_FATAL_FAILURE(calculateShowsTheStudy(State::AfterRestart, "value export",
                                                 &QVornaMain::OnValueExport, true));
  EXPECT_EQ(commentLines(shownHeldBytes(path())), comments);
  for (const QString& text : asked)
    EXPECT_FALSE(text.contains(QLatin1String("could not be written"))) << text.toStdString();
}

} // namespace
} // namespace studyFileFormsTest

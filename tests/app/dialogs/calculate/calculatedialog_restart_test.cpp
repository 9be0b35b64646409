// The calculate dialog's pages over a restart of the program: every field of every page, with the
// study holding a value or none (0, "INVALID", a choice with both or neither button on, no
// baseline window) so that the page shows a fallback, opened, edited or not, ended with a run or
// without one, and opened again in a new window on the same study file. The page opened again
// shows what the run used (every field the run's pages showed and took); an opening ended
// without an edit or a run leaves the file byte for byte.
#include "calculatedialogpages.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/calculatefieldtable.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "study/qvornadef.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <functional>
#include <memory>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculateDialogRestartTest {
namespace {

using QVornaDialogs::CalcField;
using QVornaDialogs::CalcFieldKind;
using QVornaDialogs::CalcFillGroup;
using QVornaDialogs::calculateFieldTable;
using QVornaDialogs::QVornaCalculateDialog;

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariant calcValue(const QVornaData::QVornaDef& def, const char* key) {
  const QVornaData::QVornaDefFieldEntry* entry =
      QVornaData::findFieldEntry(QStringLiteral("CALCULATE"), QLatin1String(key));
  return entry ? entry->getter(&def) : QVariant(QStringLiteral("(no field %1)").arg(key));
}

// What the study holds: a value of its own in every calculate field, or none.
enum class Held {
  Values,      // every flag against its default, numbers moved, texts of their own, a window
  NothingOn,   // every flag off, numbers 0, texts "INVALID", no window; the baseline ticked
  EverythingOn // every flag on, numbers 0, texts "INVALID", no window
};

const char* heldName(Held held) {
  switch (held) {
  case Held::Values:
    return "values";
  case Held::NothingOn:
    return "nothing on";
  case Held::EverythingOn:
    return "everything on";
  }
  return "";
}

void holdCalculateFields(QVornaData::QVornaDef& def, Held held) {
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
    if (QLatin1String(entry.group) != QLatin1String("CALCULATE"))
      continue;
    const bool values = held == Held::Values;
    QVariant value;
    switch (entry.type) {
    case QMetaType::Bool:
      value = values ? !entry.defaultValue.toBool() : held == Held::EverythingOn;
      break;
    case QMetaType::Int:
      value = values ? entry.defaultValue.toInt() + 5 : 0;
      break;
    case QMetaType::Double:
      value = values ? entry.defaultValue.toDouble() + 1.25 : 0.0;
      break;
    case QMetaType::QString:
      value = values ? QStringLiteral("set ") + QLatin1String(entry.key).mid(10)
                     : QStringLiteral("INVALID");
      break;
    default:
      FAIL() << "no value for " << entry.key;
    }
    entry.setter(&def, value);
  }
  def.CALCULATE_CalcBaseline = true;
  def.CALCULATE_BaselineStartPoint = held == Held::Values ? 5 : 0;
  def.CALCULATE_BaselineEndPoint = held == Held::Values ? 9 : 0;
}

// An entry of the dialog: its calculation type, whether it blocks (a run follows its accept),
// and whether its fill reads every page or only data in and data out.
struct Entry {
  const char* name;
  int type;
  bool modal;
  bool fullFill;
};
const Entry kValueExport{"value export", 0, true, true};
const Entry kEntries[] = {kValueExport, {"ANOVA", 1, false, true}, {"average", 4, false, false}};

// One run of the program on the study: a new main window reading the study file, one data set of
// 20 samples loaded, the navigator's baseline window one of this run's own.
class Session {
public:
  Session(const QString& folder, int navigatorStart, int navigatorEnd) {
    window = vornaTest::mainWindow();
    window->studyFolder = folder;
    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def = QVornaData::QVornaDef();
    def.filePath = QDir(folder).filePath(QStringLiteral("qvornadef.ini"));
    bool failed = false;
    def.loadFields(&failed, def.filePath, false);
    EXPECT_FALSE(failed);
    auto* set = new vornaData::vornaDataSet();
    set->fileName = vornaIo::vornaString("s01c1.avr");
    auto* trace = new vornaData::vornaDataTrace();
    trace->Data = arma::vec(20, arma::fill::zeros);
    set->dataTraces.push_back(trace);
    window->doc->dataSets.append(set);
    window->navigator->MinBaseline = navigatorStart;
    window->navigator->MaxBaseline = navigatorEnd;
    dialog = window->calculateDialog;
  }
  ~Session() {
    dialog->hide();
    window.reset();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The dialog as an earlier opening of this run left it: in each choice another button on than
  // the form starts with (a fill that shows a choice the study holds with both or neither button
  // on shows this one). What the entries enable is theirs: no slot runs.
  void leaveOtherChoicesOn() {
    for (const CalcField& field : calculateFieldTable())
      if (field.kind == CalcFieldKind::Check) {
        auto* button = static_cast<QAbstractButton*>(field.widget(*dialog));
        const QSignalBlocker quiet(button);
        button->setChecked(true);
      }
  }

  // Opens `entry`, lets `edit` change the page (true: it changed something), and ends the
  // opening with a run or without one; returns the settings the run takes (what the controls
  // show), and in `inUse` the keys the run's pages show and take.
  std::shared_ptr<QVornaData::QVornaDef>
  openAndEnd(const Entry& entry, const std::function<bool(QVornaCalculateDialog&)>& edit, bool run,
             bool* edited = nullptr, QStringList* inUse = nullptr) {
    dialog->setCalculationType(entry.type);
    dialog->updateTabs();
    std::shared_ptr<QVornaData::QVornaDef> used;
    const auto end = [&] {
      const bool changed = edit && edit(*dialog);
      if (edited)
        *edited = changed;
      used = dialog->shownSettings();
      if (inUse)
        *inUse = calculateDialogPages::keysInUse(*dialog).keys();
    };
    if (entry.modal) {
      vornaTest::ModalAnswerer answer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget&) {
        end();
        if (run)
          dialog->accept(); // "Calculate": the caller runs what the dialog shows
        else
          dialog->cancelValueExportButton->click();
      });
      EXPECT_EQ(dialog->exec(), int(run ? QDialog::Accepted : QDialog::Rejected));
      EXPECT_EQ(answer.answered, 1);
    } else {
      dialog->showModeless();
      end();
      if (run)
        EXPECT_TRUE(dialog->storeControlsForRun()); // what a run from the dialog stores first
      else
        EXPECT_TRUE(dialog->close());
    }
    // The run builds its job from the controls after the store: they still show the same.
    EXPECT_EQ(differences(entry, *used, *dialog->shownSettings()), "") << "changed by the store";
    return used;
  }

  // What the page shows at an opening of `entry`, ended without a store.
  std::shared_ptr<QVornaData::QVornaDef> shownAtOpening(const Entry& entry) {
    dialog->setCalculationType(entry.type);
    dialog->updateTabs();
    dialog->showModeless();
    std::shared_ptr<QVornaData::QVornaDef> shown = dialog->shownSettings();
    dialog->hide();
    return shown;
  }

  // The fields `entry` shows whose values differ, one line each; with `only`, of those keys.
  static std::string differences(const Entry& entry, const QVornaData::QVornaDef& a,
                                 const QVornaData::QVornaDef& b, const QStringList& only = {}) {
    QStringList lines;
    const auto compare = [&](const char* key) {
      if (key && (only.isEmpty() || only.contains(QLatin1String(key))) &&
          calcValue(a, key) != calcValue(b, key))
        lines << QStringLiteral("%1: %2 / %3")
                     .arg(QLatin1String(key), calcValue(a, key).toString(),
                          calcValue(b, key).toString());
    };
    for (const CalcField& field : calculateFieldTable()) {
      if (field.group == CalcFillGroup::AfterRows ||
          (field.group == CalcFillGroup::B && !entry.fullFill))
        continue;
      compare(field.key);
      compare(field.secondKey);
    }
    compare("CALCULATE_CalcBaseline");
    // The window counts where the step runs.
    if (a.CALCULATE_CalcBaseline || b.CALCULATE_CalcBaseline) {
      compare("CALCULATE_BaselineStartPoint");
      compare("CALCULATE_BaselineEndPoint");
    }
    return lines.join('\n').toStdString();
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
};

class CalculateDialogRestart : public ::testing::Test {
protected:
  void SetUp() override {
    answers = std::make_unique<vornaTest::BoxAnswers>(QMessageBox::Ok);
    // A choice that asks for a file or a folder is given none.
    noFile = std::make_unique<vornaTest::NoFileChosen>();
  }
  void TearDown() override {
    noFile.reset();
    answers.reset();
  }
  std::unique_ptr<vornaTest::NoFileChosen> noFile;
  QString definition() const { return folder.filePath(QStringLiteral("qvornadef.ini")); }
  // The study file holding `held`.
  void writeTheStudy(Held held) {
    QFile::remove(definition());
    QVornaData::QVornaDef def;
    holdCalculateFields(def, held);
    bool failed = false;
    def.saveAll(&failed, definition());
    ASSERT_FALSE(failed);
  }

  // The road of one case: the study holding `held`, a run of the program that opens `entry`,
  // edits it with `edit` and ends it with or without a run; a second run of the program that
  // opens it again. The page opened again shows what the run used (every field its pages showed
  // and took; a field they did not keeps the study's value), or without a run what the user set
  // (the fields `edited`).
  void restartAfter(Held held, const Entry& entry,
                    const std::function<bool(QVornaCalculateDialog&)>& edit, bool run,
                    const QStringList& edited = {}) {
    ASSERT_NO_FATAL_FAILURE(writeTheStudy(held));
    std::shared_ptr<QVornaData::QVornaDef> used;
    bool changed = false;
    QStringList inUse;
    {
      Session first(folder.path(), 3, 17);
      first.leaveOtherChoicesOn();
      used = first.openAndEnd(entry, edit, run, &changed, &inUse);
    }
    ASSERT_FALSE(inUse.isEmpty());
    // A control the user cannot change (greyed here) leaves the case to the unedited run's.
    if (edit && !changed)
      return;
    Session second(folder.path(), 4, 6);
    const std::shared_ptr<QVornaData::QVornaDef> reopened = second.shownAtOpening(entry);
    EXPECT_EQ(Session::differences(entry, *used, *reopened, run ? inUse : edited), "")
        << "shown at the end / shown after the restart";
  }

  std::unique_ptr<vornaTest::BoxAnswers> answers;
  QTemporaryDir folder;
};

TEST_F(CalculateDialogRestart, AnOpeningEndedUneditedWithoutARunLeavesTheStudyFileAsItWas) {
  for (const Held held : {Held::Values, Held::NothingOn, Held::EverythingOn})
    for (const Entry& entry : kEntries) {
      SCOPED_TRACE(std::string(heldName(held)) + ", " + entry.name);
      ASSERT_NO_FATAL_FAILURE(writeTheStudy(held));
      const QByteArray before = fileBytes(definition());
      {
        Session session(folder.path(), 3, 17);
        session.leaveOtherChoicesOn();
        session.openAndEnd(entry, {}, false);
      }
      EXPECT_TRUE(fileBytes(definition()) == before) << "the study file changed";
    }
}

TEST_F(CalculateDialogRestart, AfterAnUneditedRunThePageShowsWhatTheRunUsed) {
  for (const Held held : {Held::Values, Held::NothingOn, Held::EverythingOn})
    for (const Entry& entry : kEntries) {
      SCOPED_TRACE(std::string(heldName(held)) + ", " + entry.name);
      restartAfter(held, entry, {}, true);
    }
}

// A user's change of a control as the user makes it (a click, typing, a choice in a list);
// false for a control the user does not change (a summary, a picture, a greyed field).
bool changeAsAUser(QVornaCalculateDialog& dialog, const CalcField& field) {
  QWidget* widget = field.widget(dialog);
  if (!widget->isEnabled())
    return false;
  switch (field.kind) {
  case CalcFieldKind::Check:
    static_cast<QAbstractButton*>(widget)->click();
    return true;
  case CalcFieldKind::Group: {
    auto* group = static_cast<QGroupBox*>(widget);
    group->setChecked(!group->isChecked());
    Q_EMIT group->clicked(group->isChecked()); // as the click on its title
    return true;
  }
  case CalcFieldKind::PathEdit:
  case CalcFieldKind::CleanPath:
  case CalcFieldKind::NumberEdit:
  case CalcFieldKind::PlainEdit: {
    auto* edit = static_cast<QLineEdit*>(widget);
    if (edit->isReadOnly())
      return false;
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("7"));
    return true;
  }
  case CalcFieldKind::DoubleSpin: {
    auto* spin = static_cast<QDoubleSpinBox*>(widget);
    spin->setValue(spin->value() + spin->singleStep());
    return true;
  }
  case CalcFieldKind::TextCombo:
  case CalcFieldKind::MarkerTag: {
    auto* combo = static_cast<QComboBox*>(widget);
    if (combo->count() < 2)
      return false;
    const int next = (combo->currentIndex() + 1) % combo->count();
    combo->setCurrentIndex(next);
    Q_EMIT combo->activated(next);
    return true;
  }
  default:
    return false;
  }
}

// Every field of the value export's pages changed by itself on a study that holds none, then a
// run; the baseline window's points typed one at a time, the other left as the page showed it,
// then a run or the dialog's Cancel, on a study with a window and on one without.
TEST_F(CalculateDialogRestart, AfterAnEditThePageShowsWhatTheRunUsed) {
  struct Edit {
    std::string name;
    std::function<bool(QVornaCalculateDialog&)> change;
    QStringList keys; // what the user set
  };
  const QStringList window{QStringLiteral("CALCULATE_BaselineStartPoint"),
                           QStringLiteral("CALCULATE_BaselineEndPoint")};
  std::vector<Edit> edits = {
      {"baseline start typed",
       [](QVornaCalculateDialog& d) {
         d.baselineStartSpin->setValue(2);
         return true;
       },
       window},
      {"baseline end typed",
       [](QVornaCalculateDialog& d) {
         d.baselineEndSpin->setValue(15);
         return true;
       },
       window},
  };
  for (const CalcField& field : calculateFieldTable())
    if (field.key && field.group != CalcFillGroup::AfterRows)
      edits.push_back({field.control,
                       [&field](QVornaCalculateDialog& d) { return changeAsAUser(d, field); },
                       {QLatin1String(field.key)}});
  for (const Edit& edit : edits) {
    const bool point = &edit < &edits[2];
    for (const Held held : {Held::NothingOn, Held::Values})
      for (const bool run : {true, false}) {
        if (!point && (held != Held::NothingOn || !run))
          continue;
        SCOPED_TRACE(std::string(heldName(held)) + ", " + edit.name +
                     (run ? ", run" : ", cancelled"));
        restartAfter(held, kValueExport, edit.change, run, edit.keys);
      }
  }
}

} // namespace
} // namespace calculateDialogRestartTest

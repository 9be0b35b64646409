// What a run of each calculation the dialog offers stores, opened through its entry of the main
// window on a study that holds a value of its own in every key (and on one that holds the
// defaults) and run without touching anything: a key whose control the run's pages show and use
// holds what the page showed; every other key keeps what the study held.
#include "calculatedialogpages.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "document/qvornadoc.h"
#include "study/qvornadef.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <functional>
#include <memory>
#include <optional>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculateDialogStoredKeysTest {
namespace {

using calculateDialogPages::keysInUse;
using calculateDialogPages::shownAs;
using QVornaDialogs::CalcFieldKind;
using QVornaDialogs::QVornaCalculateDialog;
using QVornaMainWindow::QVornaMain;

bool storedGroup(const char* group) {
  const QLatin1String name(group);
  return name == QLatin1String("CALCULATE") || name == QLatin1String("CLUSTER") ||
         name == QLatin1String("FACTORIALDESIGN");
}

// What the study holds: its defaults, or in every key a value of its own (every flag against
// its default, numbers moved, texts and lists of their own).
enum class Held { Defaults, OwnValues };

void holdFields(QVornaData::QVornaDef& def, Held held) {
  if (held == Held::Defaults)
    return;
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
    if (!storedGroup(entry.group))
      continue;
    const QString own = QStringLiteral("own ") + QLatin1String(entry.key);
    QVariant value;
    switch (entry.type) {
    case QMetaType::Bool:
      value = !entry.defaultValue.toBool();
      break;
    case QMetaType::Int:
      value = entry.defaultValue.toInt() + 3;
      break;
    case QMetaType::Double:
      value = entry.defaultValue.toDouble() + 1.25;
      break;
    case QMetaType::QString:
      value = own;
      break;
    case QMetaType::QStringList:
      value = QStringList{own, QStringLiteral("second")};
      break;
    default:
      FAIL() << "no value of its own for " << entry.key;
    }
    entry.setter(&def, value);
  }
}

// The main window's entries of the calculate dialog; the blocking ones run once "Calculate"
// accepts them, the others from the dialog on screen (which stores before its run).
struct Kind {
  const char* name;
  void (QVornaMain::*entry)();
  bool blocking;
};
const Kind kKinds[] = {
    {"value export", &QVornaMain::OnValueExport, true},
    {"ANOVA", &QVornaMain::OnANOVA, false},
    {"ANOVA with permutations", &QVornaMain::OnANOVAWithPermutations, false},
    {"cluster level", &QVornaMain::OnClusterLevelAnalysis, false},
    {"average", &QVornaMain::OnERPERFAverages, false},
    {"difference", &QVornaMain::OnERPERFDifferences, true},
    {"t-test", &QVornaMain::OnTTest, false},
    {"t-test with permutations", &QVornaMain::OnTTestWithPermutations, false},
    {"source localization", &QVornaMain::OnSourceLocalization, false},
};

QVariant fieldValue(const QVornaData::QVornaDef& def, const QVornaData::QVornaDefFieldEntry& e) {
  return e.getter(&def);
}

class CalculateDialogStoredKeys : public ::testing::Test {
protected:
  vornaTest::NoFileChosen noFile;

  // One run of the program: a new window on a study file holding `held`, one data set of 20
  // samples open; `kind` opened through its entry, `edit` done as a user does it (nothing when
  // empty), then run. The differences between what is stored (in memory and in the study file)
  // and what the pages showed or the study held, one line each; `stored` is what the study
  // definition holds after the run.
  QStringList run(Held held, const Kind& kind,
                  const std::function<void(QVornaCalculateDialog&)>& edit = {},
                  QVornaData::QVornaDef* stored = nullptr) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("qvornadef.ini"));
    QVornaData::QVornaDef study;
    holdFields(study, held);
    bool failed = false;
    study.saveAll(&failed, file);
    if (failed)
      return {QStringLiteral("the study file was not written")};
    // What the study holds as the program reads it back.
    QVornaData::QVornaDef opened;
    opened.loadFields(&failed, file, false);

    std::unique_ptr<QVornaMain> window = vornaTest::mainWindow();
    window->studyFolder = folder.path();
    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def = QVornaData::QVornaDef();
    def.filePath = file;
    def.loadFields(&failed, file, false);
    auto* set = new vornaData::vornaDataSet();
    set->fileName = vornaIo::vornaString("s01c1.avr");
    auto* trace = new vornaData::vornaDataTrace();
    trace->Data = arma::vec(20, arma::fill::zeros);
    set->dataTraces.push_back(trace);
    window->doc->dataSets.append(set);
    QVornaCalculateDialog& dialog = *window->calculateDialog;

    std::shared_ptr<QVornaData::QVornaDef> shown;
    // The keys the run's pages show and use, with the kind of their control.
    QMap<QString, CalcFieldKind> inUse;
    const auto atTheRun = [&] {
      if (edit)
        edit(dialog);
      shown = dialog.shownSettings();
      inUse = keysInUse(dialog);
    };
    // The boxes a run asks (sensor groups to set, a run refused) are answered OK; they are
    // answered from the moment the dialog shows (with a responder in place a blocking entry
    // would not show it at all).
    std::optional<vornaTest::BoxAnswers> boxes;
    if (kind.blocking) {
      vornaTest::ModalAnswerer answer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget&) {
        boxes.emplace(QMessageBox::Ok);
        atTheRun();
        dialog.exportValuesButton->click(); // "Calculate"
      });
      (window.get()->*kind.entry)();
      if (answer.answered != 1)
        return {QStringLiteral("the entry did not show the dialog")};
    } else {
      boxes.emplace(QMessageBox::Ok);
      (window.get()->*kind.entry)();
      if (!dialog.isVisible())
        return {QStringLiteral("the entry did not show the dialog")};
      atTheRun();
      // What a run from the dialog on screen does first.
      if (!dialog.storeControlsForRun())
        return {QStringLiteral("the store before the run failed")};
    }
    // A run the checks let start ends before the window goes.
    QElapsedTimer clock;
    clock.start();
    while (dialog.calculatorThread.isRunning() && clock.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    dialog.hide();

    QVornaData::QVornaDef written;
    written.loadFields(&failed, file, false);
    if (stored)
      *stored = def;
    QStringList lines;
    for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
      const QString key = QLatin1String(entry.key);
      if (!storedGroup(entry.group) || key == QLatin1String("CALCULATE_ConfigureError"))
        continue;
      const bool used = inUse.contains(key);
      const QVariant studyValue = fieldValue(opened, entry);
      const QVariant expected = used ? fieldValue(*shown, entry) : studyValue;
      for (const auto& [where, after] : {std::pair{"memory", &def}, std::pair{"file", &written}}) {
        const QVariant value = fieldValue(*after, entry);
        // Kept as the study holds it, a value the control shows as it showed it is what it
        // showed ("INVALID" in an empty path edit).
        if (value == expected ||
            (used && value == studyValue && shownAs(inUse[key], studyValue) == expected))
          continue;
        lines << QStringLiteral("%1 (%2, %3): %4, expected %5")
                     .arg(key, QLatin1String(used ? "shown and used" : "not shown or not used"),
                          QLatin1String(where), value.toString(), expected.toString());
      }
    }
    return lines;
  }
};

TEST_F(CalculateDialogStoredKeys, AnUntouchedRunStoresWhatItsPagesShowedAndUsedAndNothingElse) {
  for (const Held held : {Held::OwnValues, Held::Defaults})
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(kind.name) +
                   (held == Held::Defaults ? ", the defaults held" : ", own values held"));
      EXPECT_EQ(run(held, kind).join(QLatin1Char('\n')).toStdString(), "");
    }
}

// A value export on a study of defaults where the user chooses evoked data on the "data in" page
// and runs: the choice switches the whole-file output to "overwrite files" on the data-out part
// that the interval values leave behind the selected-values part, and the differentiate page
// shows its first derivative greyed. None of them is shown where the run's pages show them, so
// none is stored.
TEST_F(CalculateDialogStoredKeys, AChoiceStoresItsFollowUpsOnlyWhereThePagesShowThem) {
  QVornaData::QVornaDef stored;
  const QStringList differences = run(
      Held::Defaults, kKinds[0],
      [](QVornaCalculateDialog& d) {
        d.erperfDataGroup->click();
        ASSERT_EQ(d.dataoutStackedWidget->currentWidget(), d.dataoutDbDataPage);
      },
      &stored);
  EXPECT_EQ(differences.join(QLatin1Char('\n')).toStdString(), "");
  EXPECT_TRUE(stored.CALCULATE_DataInERPERF);
  EXPECT_FALSE(stored.CALCULATE_DataInDatabaseDataInDataBase);
  EXPECT_FALSE(stored.CALCULATE_DataOutSingleFileOperationsOverwriteFiles);
  EXPECT_TRUE(stored.CALCULATE_DataOutSingleFileOperationsLoadInCurrentWorkspace);
  EXPECT_FALSE(stored.CALCULATE_CalcFirstDerivative);
}

} // namespace
} // namespace calculateDialogStoredKeysTest

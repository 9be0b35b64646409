// The calculate dialog shows what the study file holds, in the states a user opens it in: the
// first opening after the study is read, with an average open or nothing, and again after a
// restart with nothing open. A run without an edit stores what the study held.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "document/qvornadoc.h"
#include "study/qvornadef.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>

#include <memory>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculateDialogStudyShownTest {
namespace {

using QVornaDialogs::QVornaCalculateDialog;

QVariant calcValue(const QVornaData::QVornaDef& def, const char* key) {
  const QVornaData::QVornaDefFieldEntry* entry =
      QVornaData::findFieldEntry(QStringLiteral("CALCULATE"), QLatin1String(key));
  return entry ? entry->getter(&def) : QVariant(QStringLiteral("(no field %1)").arg(key));
}

void setCalc(QVornaData::QVornaDef& def, const char* key, const QVariant& value) {
  if (const QVornaData::QVornaDefFieldEntry* entry =
          QVornaData::findFieldEntry(QStringLiteral("CALCULATE"), QLatin1String(key)))
    entry->setter(&def, value);
  else
    ADD_FAILURE() << "no field " << key;
}

struct Held {
  const char* key;
  QVariant value;
};

// Two studies, each with the values a fallback or the form's first state would hide: evoked data
// of the opened data sets, and database data with the timing files as interval source. Both
// hold the averages' and differences' choices against the form's own.
const std::vector<Held> kCommon = {
    {"CALCULATE_AverageBlockwiseStatus", false},
    {"CALCULATE_AverageByFactorialDesignStatus3", false},
    {"CALCULATE_AverageConditionsStatus", true},
    {"CALCULATE_AverageConditionsString", QStringLiteral("at1.ar at2.ar")},
    {"CALCULATE_AverageBlockwiseAllFilesInBlockStatus", false},
    {"CALCULATE_AverageBlockwiseByPositionStatus", true},
    {"CALCULATE_AverageTrialNumberWeightingStatus", true},
    {"CALCULATE_DifferenceCalcPairwiseStatus", false},
    {"CALCULATE_DifferenceConditionStatus", true},
    {"CALCULATE_DifferenceCondition1String", QStringLiteral("a.at")},
    {"CALCULATE_DifferenceCondition2String", QStringLiteral("b.at")},
    {"CALCULATE_IntervalsSourceMarkerTag", QStringLiteral("default")},
};
const std::vector<Held> kEvoked = {
    {"CALCULATE_DataInDatabaseDataInDataBase", false},
    {"CALCULATE_DataInERPERF", true},
    {"CALCULATE_DataInERPERFOpenedDataSets", true},
    {"CALCULATE_DataInERPERFDatasetsInBatch", false},
};
const std::vector<Held> kDatabase = {
    {"CALCULATE_DataInDatabaseDataInDataBase", true},
    {"CALCULATE_DataInERPERF", false},
    {"CALCULATE_DataInDatabaseFilesInBatchRadio", true},
    {"CALCULATE_IntervalsSourceDockWidget", false},
    {"CALCULATE_IntervalsSourceTimingFiles", true},
    {"CALCULATE_IntervalsSourceDatabase", false},
};

// A run of the program on the study file: a new main window reading it, with one average of
// 20 samples open or nothing.
class Session {
public:
  Session(const QString& folder, bool averageOpen) {
    window = vornaTest::mainWindow();
    window->studyFolder = folder;
    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def = QVornaData::QVornaDef();
    def.filePath = QDir(folder).filePath(QStringLiteral("qvornadef.ini"));
    bool failed = false;
    def.loadFields(&failed, def.filePath, false);
    EXPECT_FALSE(failed);
    if (averageOpen) {
      auto* set = new vornaData::vornaDataSet();
      set->fileName = vornaIo::vornaString("s01c1.avr");
      auto* trace = new vornaData::vornaDataTrace();
      trace->Data = arma::vec(20, arma::fill::zeros);
      set->dataTraces.push_back(trace);
      window->doc->dataSets.append(set);
    }
    dialog = window->calculateDialog;
  }
  ~Session() {
    dialog->hide();
    window.reset();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
};

class CalculateDialogStudyShown : public ::testing::Test {
protected:
  void SetUp() override { answers = std::make_unique<vornaTest::BoxAnswers>(QMessageBox::Ok); }
  void TearDown() override { answers.reset(); }
  QString definition() const { return folder.filePath(QStringLiteral("qvornadef.ini")); }
  std::vector<Held> writeTheStudy(const std::vector<Held>& source) {
    QFile::remove(definition());
    std::vector<Held> held = kCommon;
    held.insert(held.end(), source.begin(), source.end());
    QVornaData::QVornaDef def;
    for (const Held& h : held)
      setCalc(def, h.key, h.value);
    bool failed = false;
    def.saveAll(&failed, definition());
    EXPECT_FALSE(failed);
    return held;
  }
  std::unique_ptr<vornaTest::BoxAnswers> answers;
  QTemporaryDir folder;
};

// Bindings x states x entries: the page shows the study's value, and a run without an edit
// stores it.
TEST_F(CalculateDialogStudyShown, EveryPageShowsTheStudysValueAndAnUneditedRunStoresIt) {
  const struct {
    const char* name;
    int type;
  } entries[] = {{"value export", 0}, {"average", 4}};
  const struct {
    const char* name;
    bool averageOpen;
    bool restart; // opened once before in an earlier run of the program
  } states[] = {{"first opening, nothing open", false, false},
                {"first opening, an average open", true, false},
                {"after a restart, nothing open", false, true}};
  for (const auto* source : {&kEvoked, &kDatabase})
    for (const auto& state : states)
      for (const auto& entry : entries) {
        SCOPED_TRACE(std::string(source == &kEvoked ? "evoked data, " : "database data, ") +
                     state.name + ", " + entry.name);
        const std::vector<Held> held = writeTheStudy(*source);
        if (state.restart) {
          Session earlier(folder.path(), true);
          earlier.dialog->setCalculationType(entry.type);
          earlier.dialog->updateTabs();
          earlier.dialog->showModeless();
          EXPECT_TRUE(earlier.dialog->close());
        }
        Session session(folder.path(), state.averageOpen);
        QVornaCalculateDialog& dialog = *session.dialog;
        dialog.setCalculationType(entry.type);
        dialog.updateTabs();
        dialog.showModeless();
        const std::shared_ptr<QVornaData::QVornaDef> shown = dialog.shownSettings();
        for (const Held& h : held) {
          // The average entry's fill leaves the intervals page as it is.
          if (entry.type == 4 && QByteArray(h.key).startsWith("CALCULATE_Intervals"))
            continue;
          EXPECT_EQ(calcValue(*shown, h.key), h.value) << h.key << " shown";
        }
        EXPECT_EQ(dialog.calcAverageConditionsEdit->text(), QStringLiteral("at1.ar at2.ar"));
        EXPECT_TRUE(dialog.calcAveragesByBlockFilesAtBlockPositionRadio->isChecked());
        if (entry.type == 0) {
          EXPECT_EQ(dialog.markerTagEdit->currentText(), QStringLiteral("default"));
          if (source == &kDatabase) {
            EXPECT_TRUE(dialog.markerTagEdit->isEnabled()) << "the tag box is greyed";
          }
        }
        // A run without an edit (its store first) keeps every value the study held.
        if (!state.averageOpen && source == &kEvoked)
          continue; // the run refuses evoked data without a data set
        EXPECT_TRUE(dialog.storeControlsForRun());
        for (const Held& h : held)
          EXPECT_EQ(calcValue(session.window->doc->studyDefinition, h.key), h.value)
              << h.key << " stored by the run";
      }
}

} // namespace
} // namespace calculateDialogStudyShownTest

// The calculate dialog's factorial design: the record rebuilt from the controls (derived lists,
// words and group vectors, the permutation switch per type), the checks and their messages in
// order, the lock of a set design with the batch manager and its release, clearing, and the
// cascades of the factor check boxes.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include <functional>
#include <memory>

// Named, so that a unity build does not merge these helpers with another file's.
namespace calculateDialogDesignTest {
namespace {

using QVornaDialogs::QVornaCalculateDialog;
using QVornaMainWindow::QVornaMain;

// Each test works on its own main window, built in SetUp and destroyed in TearDown. The dialog is
// reached through a plain pointer taken from that window, so it must not be used once the window
// has been reset. The helpers only fill controls, the batch list and the document; collecting is
// left to the test bodies.
class CalculateDialogDesign : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    dialog = window->calculateDialog;
    // A fatal failure in SetUp keeps googletest from running the test body, so the bodies use the
    // dialog, its batch manager and its document without checking them again.
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->links.batchManager);
    ASSERT_TRUE(dialog->links.doc);
  }
  void TearDown() override {
    // The dialog pointer comes from the window, so hiding has to happen before the window is
    // released.
    dialog->hide();
    window.reset();
  }
  // A loaded data set whose first trace has `samples` samples.
  void loadDataSet(arma::uword samples = 10) {
    // The raw pointers are handed over, the trace to the data set's list and the data set to the
    // document's, and nothing here deletes them. Each call appends one more data set; it doesn't
    // replace an earlier one.
    auto* ds = new vornaData::vornaDataSet();
    auto* trace = new vornaData::vornaDataTrace();
    trace->Data = arma::vec(samples, arma::fill::zeros);
    ds->dataTraces.push_back(trace);
    window->doc->dataSets.append(ds);
  }
  void setBatch(int files) {
    // Replaces the whole list, so a second call doesn't add to the first, and 0 gives an empty
    // batch. No file is created under these paths: the tests depend on how many entries there are,
    // not on their content.
    QStringList list;
    for (int i = 0; i < files; ++i)
      list << QStringLiteral("/data/file%1.avr").arg(i);
    dialog->links.batchManager->batchList = list;
  }
  // Twelve subjects in a design with custom within factors of 2 and 3 cells, one between factor.
  void validDesign() {
    // The numbers fit together: 2 times 3 within cells and 12 subjects ask for a batch of 2 * 3 *
    // 12 = 72 files. Changing a cell count or the subject count here changes the file counts that
    // pass in the tests below. The sensor and time-point choice is not touched, so it stays as the
    // caller left it.
    dialog->NSubjectsSpin->setValue(12);
    dialog->FirstCustomWithinCheck->setChecked(true);
    dialog->FirstCustomWithinNCellsSpin->setValue(2);
    dialog->FirstCustomWithinLabelsEdit->setText(QStringLiteral("cue nocue"));
    dialog->SecondCustomWithinCheck->setChecked(true);
    dialog->SecondCustomWithinNCellsSpin->setValue(3);
    dialog->SecondCustomWithinLabelsEdit->setText(QStringLiteral("low mid high"));
    dialog->FirstBetweenCheck->setChecked(true);
    dialog->FirstBetweenNameEdit->setText(QStringLiteral("Age"));
    dialog->FirstBetweenNGroupsSpin->setValue(2);
    dialog->FirstBetweenGroupNamesEdit->setText(QStringLiteral("young old"));
    // One group number per subject, six in each of the two groups. The length has to equal the
    // subject count set above, or the checks refuse the design.
    dialog->FirstBetweenGroupVecEdit->setText(QStringLiteral("1 1 1 1 1 1 2 2 2 2 2 2"));
  }
  std::unique_ptr<QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
};

// Factors are listed as sensor groups, intervals, then custom factors, and the last one varies
// fastest. A stride is the product of the cell counts after it: for 2, 3 and 4 cells that gives 3
// * 4 = 12, then 4, then 1, and 2 * 3 * 4 = 24 cells in total. The custom count multiplies the
// custom factors alone, here 4.
TEST_F(CalculateDialogDesign, CollectionDerivesTheWithinListsStridesAndCounts) {
  EXPECT_EQ(dialog->factorialDesign.NWithinCells, 0); // never collected
  dialog->SelectedSensorsAndTimePointsRadio->setChecked(true);
  dialog->SensorGroupsNCellsSpin->setValue(2);
  dialog->SensorGroupsLabelsEdit->setText(QStringLiteral("left right"));
  dialog->IntevalsNCellsSpin->setValue(3);
  dialog->IntevalsLabelsEdit->setText(QStringLiteral("early mid late"));
  dialog->FirstCustomWithinCheck->setChecked(true);
  dialog->FirstCustomWithinNCellsSpin->setValue(4);
  dialog->FirstCustomWithinLabelsEdit->setText(QStringLiteral("a b c d"));
  dialog->FirstBetweenCheck->setChecked(true);
  dialog->FirstBetweenNameEdit->setText(QStringLiteral("Group"));
  dialog->FirstBetweenGroupVecEdit->setText(QStringLiteral("1 2"));
  // With false the record is rebuilt without the design checks, so a group vector of two entries
  // is accepted whatever the subject count is.
  ASSERT_TRUE(dialog->collectFactorialDesign(false));
  // A reference to the dialog's own record, not a copy: the expectations after the second
  // collection below read the rebuilt values through the same name.
  const FactorialDesign& d = dialog->factorialDesign;
  EXPECT_EQ(d.WithinFactorNCells, (QList<int>{2, 3, 4}));
  EXPECT_EQ(d.WithinFactorStrides, (QList<int>{12, 4, 1}));
  EXPECT_EQ(d.NWithinCells, 24);
  EXPECT_EQ(d.NCustomWithinCells, 4);
  EXPECT_EQ(d.NNetWithinFactors, 3);
  EXPECT_EQ(d.NNetCustomWithinFactors, 1);
  EXPECT_EQ(d.WithinFactorCellLabels.value(1), QStringList({"early", "mid", "late"}));
  EXPECT_EQ(d.BetweenFactorNames, QStringList{"Group"});
  EXPECT_EQ(d.BetweenFactorGroupIndices, (QList<QList<int>>{{1, 2}}));
  EXPECT_EQ(d.NNetBetweenFactors, 1);

  // One sensor group is no factor; switching factors off empties the lists again.
  dialog->SensorGroupsNCellsSpin->setValue(1);
  dialog->FirstCustomWithinCheck->setChecked(false);
  dialog->FirstBetweenCheck->setChecked(false);
  ASSERT_TRUE(dialog->collectFactorialDesign(false));
  EXPECT_FALSE(d.SensorGroupsStatus);
  // Only the three intervals remain, so they move to the front of the list and their stride
  // becomes 1, the product over no later factor.
  EXPECT_EQ(d.WithinFactorNCells, QList<int>{3});
  EXPECT_EQ(d.WithinFactorStrides, QList<int>{1});
  EXPECT_EQ(d.NWithinCells, 3);
  // Without a custom factor the count is 1 and not 0, the neutral value for a product, so
  // multiplying by it leaves the other counts alone.
  EXPECT_EQ(d.NCustomWithinCells, 1);
  EXPECT_TRUE(d.BetweenFactorNames.isEmpty());
  EXPECT_TRUE(d.BetweenFactorGroupIndices.isEmpty());
  // The inactive factor's fields are still taken.
  EXPECT_EQ(d.FirstCustomWithinNCells, 4);
  EXPECT_EQ(d.FirstBetweenGroupIndices, (QList<int>{1, 2}));
}

// Both tables run on one dialog, and in each the empty text follows a filled one, so those cases
// also show that an old list is emptied and not kept.
TEST_F(CalculateDialogDesign, LabelsAreWordsAndGroupVectorsStreamIntegers) {
  const struct {
    const char* text;
    QStringList words;
  } labelCases[] = {{"a  b\tc", {"a", "b", "c"}},
                    {"  x y ", {"x", "y"}},
                    {"", {}},
                    {"one\nline", {"one", "line"}},
                    // Typed as a list: the commas separate, they belong to no label.
                    {"c1, c2", {"c1", "c2"}},
                    {"c1,c2,", {"c1", "c2"}}};
  // The interval labels are taken from the field although the test never selects intervals as a
  // factor; collecting copies the text whether or not it is in use.
  for (const auto& c : labelCases) {
    dialog->IntevalsLabelsEdit->setText(QString::fromUtf8(c.text));
    ASSERT_TRUE(dialog->collectFactorialDesign(false));
    EXPECT_EQ(dialog->factorialDesign.IntervalLabels, c.words) << c.text;
  }
  // A prefix selects the number base: a leading 0 reads as octal, so "010" is 8, while 0x1F is 31
  // and 0b11 is 3. The text list is made from the parsed numbers, not from what was typed, which
  // is why "010" comes back as "8".
  const struct {
    const char* text;
    QList<int> indices;
    QStringList texts;
  } vectorCases[] = {
      {"1 1 2 2 ", {1, 1, 2, 2}, {"1", "1", "2", "2"}},
      {"010", {8}, {"8"}},
      {"0x1F 0b11 -3", {31, 3, -3}, {"31", "3", "-3"}},
      {"1 x 2", {1}, {"1"}}, // a word that is no integer ends the vector
      {"1, 1, 2", {1, 1, 2}, {"1", "1", "2"}},
      {"", {}, {}},
  };
  for (const auto& c : vectorCases) {
    dialog->SecondBetweenGroupVecEdit->setText(QString::fromUtf8(c.text));
    ASSERT_TRUE(dialog->collectFactorialDesign(false));
    EXPECT_EQ(dialog->factorialDesign.SecondBetweenGroupIndices, c.indices) << c.text;
    EXPECT_EQ(dialog->factorialDesign.SecondBetweenGroupVector, c.texts) << c.text;
  }
}

// Over every time point the data's points are the run's cells: the design keeps the interval
// count shown (it is what the study file and a design file get, and what comes back).
TEST_F(CalculateDialogDesign, AllTimePointsKeepTheIntervalCountShown) {
  dialog->AllSensorsAndTimePointRadio->setChecked(true);
  dialog->IntevalsNCellsSpin->setValue(3);
  // Collects the text of each message box, so an empty list at the end proves that neither pass
  // showed one.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // The first pass has no data set, the second a trace of 250 samples. Both must yield 3, so the
  // sample count must not replace the number in the spin box.
  for (const bool loaded : {false, true}) {
    if (loaded)
      loadDataSet(250);
    ASSERT_TRUE(dialog->collectFactorialDesign(false));
    EXPECT_EQ(dialog->factorialDesign.NIntervals, 3);
  }
  // The greyed interval count is no factor of a design over every time point.
  EXPECT_EQ(dialog->factorialDesign.WithinFactorNCells, QList<int>{});
  EXPECT_TRUE(boxes.texts.isEmpty());
}

// Several cases break more than one rule at once. The expected message then tells which check
// comes first, so reordering the checks in the dialog fails here even if each check still works.
TEST_F(CalculateDialogDesign, ChecksReportTheFirstFailureInOrder) {
  struct Case {
    const char* name;
    // Applied on top of the valid design; an empty function leaves the design as it is.
    std::function<void(QVornaCalculateDialog&)> change;
    int files;
    bool data;
    const char* message; // null: passes
  };
  // The batch cases separate two checks. 70 files leave a remainder of 10 when divided by 12
  // subjects, so divisibility fails. 60 divides evenly into 5 per subject and gets past that
  // check, but the design has 6 within cells, so the product check fails.
  const Case cases[] = {
      {"72 files pass", {}, 72, true, nullptr},
      {"70 files",
       {},
       70,
       true,
       "Error in factorial design:\nnumber of data files in batch (70) is not evenly dividable by "
       "the number of subjects (12) !"},
      {"60 files",
       {},
       60,
       true,
       "Error in factorial design:\nnumber of files in batch (60) must match the number of within "
       "cells (6) times the number of subjects (12) !"},
      {"empty batch", {}, 0, true, "Error in factorial design:\nno data files in batch!"},
      {"no data set before the batch",
       {},
       0,
       false,
       "Error in ANOVA prerequisites:\nno dataset is loaded! Open a DRIMS avg file before running "
       "an ANOVA."},
      {"zero subjects",
       [](QVornaCalculateDialog& t) {
         t.NSubjectsSpin->setValue(0);
         // The between factor goes too, so that its vector of twelve entries can't be what is
         // refused for zero subjects.
         t.FirstBetweenCheck->setChecked(false);
       },
       72, true, "Error in factorial design:\nnumber of subjects is zero! "},
      {"group vector before group names",
       [](QVornaCalculateDialog& t) {
         // Two faults at once, 2 vector entries for 12 subjects and 1 name for 2 groups; the
         // vector has to be the one reported.
         t.FirstBetweenGroupVecEdit->setText(QStringLiteral("1 2"));
         t.FirstBetweenGroupNamesEdit->setText(QStringLiteral("one"));
       },
       72, true,
       "Error in first between factor definition:\nsize of group vector (2) does not match the "
       "number of subjects (12)."},
      {"group names",
       [](QVornaCalculateDialog& t) {
         // The vector keeps its twelve entries, so the number of names is the only thing wrong.
         t.FirstBetweenGroupNamesEdit->setText(QStringLiteral("one"));
       },
       72, true,
       "Error in first between factor definition:\nno group labels or number of group labels (1) "
       "is invalid or does not match the number of groups (2)."},
      {"within before between and before the data set",
       [](QVornaCalculateDialog& t) {
         // Within labels, group vector, batch and data set are all wrong here, and the message
         // must be the one about the within factor.
         t.SecondCustomWithinLabelsEdit->setText(QStringLiteral("low"));
         t.FirstBetweenGroupVecEdit->setText(QStringLiteral("1"));
       },
       0, false,
       "Error in second custom within factor definition:\nno cell labels or number of cell labels "
       "(1) is invalid or does not match the number of cells (3)."},
      {"the fourth custom factor's text",
       [](QVornaCalculateDialog& t) {
         // The third factor is made complete so that checking gets as far as the fourth, whose
         // label field is still empty from clearing and counts 0 labels. Texts are compared
         // exactly, so the two spaces before "(0)" matter.
         t.ThirdCustomWithinCheck->setChecked(true);
         t.ThirdCustomWithinNCellsSpin->setValue(2);
         t.ThirdCustomWithinLabelsEdit->setText(QStringLiteral("x y"));
         t.FourthCustomWithinCheck->setChecked(true);
         t.FourthCustomWithinNCellsSpin->setValue(2);
       },
       72, true,
       "Error in fourth custom within factor definition:\nno cell labels or number of cell labels  "
       "(0) is invalid or does not match the number of cells (2)."},
      {"sensor groups before intervals",
       [](QVornaCalculateDialog& t) {
         // The interval count of 1 has no label either and would fail on its own; the sensor
         // groups are reported first.
         t.SelectedSensorsAndTimePointsRadio->setChecked(true);
         t.SensorGroupsNCellsSpin->setValue(2);
         t.SensorGroupsLabelsEdit->setText(QStringLiteral("left"));
         t.IntevalsNCellsSpin->setValue(1);
       },
       72, true,
       "Error in sensor group factor definition:\nnumber of cell labels does (1) not match the "
       "number of cells (2)."},
      {"one interval needs one label",
       [](QVornaCalculateDialog& t) {
         // One sensor group with one label passes, leaving the interval as the failure. A single
         // cell makes no factor, yet its label is still required.
         t.SelectedSensorsAndTimePointsRadio->setChecked(true);
         t.SensorGroupsNCellsSpin->setValue(1);
         t.SensorGroupsLabelsEdit->setText(QStringLiteral("all"));
         t.IntevalsNCellsSpin->setValue(1);
       },
       72, true,
       "Error in interval factor definition:\nnumber of cell labels (0) does not match the number "
       "of cells (1)."},
      {"unchecked selection: label counts are not checked",
       [](QVornaCalculateDialog& t) {
         // The same kind of label mismatch as above, but clearing has left the selection radio
         // button off. The 72 files still fit as well: two sensor groups counted as a factor would
         // have asked for 144.
         t.SensorGroupsNCellsSpin->setValue(2);
         t.IntevalsNCellsSpin->setValue(1);
       },
       72, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one dialog and one document. Clearing resets the controls a previous case
    // changed, and dropping the data sets is what makes the cases without data valid after one
    // that loaded some.
    dialog->OnClearFactorialDesign();
    window->doc->clearDataSets();
    validDesign();
    // Calling an empty std::function throws std::bad_function_call, hence the test before the
    // call.
    if (c.change)
      c.change(*dialog);
    setBatch(c.files);
    if (c.data)
      loadDataSet();
    // Created after the controls are set, so the texts it holds come from the collection alone.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    EXPECT_EQ(dialog->collectFactorialDesign(true), c.message == nullptr);
    // The whole list is compared: a refusal shows exactly one box, so checking has to stop at the
    // first failure, and a pass shows none.
    EXPECT_EQ(boxes.texts, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
  }
}

TEST_F(CalculateDialogDesign, PermutationSwitchFollowsTheCalculationType) {
  dialog->calcPermutationTestCheck->setChecked(true);
  // The check box stays ticked throughout, so the differences come from the type. Type 1 turns the
  // switch off, type 2 takes it from the check box, and types 7 and 8 leave it as it was, which is
  // why one starts true and the other false.
  const struct {
    int type;
    bool before, after;
  } cases[] = {{1, true, false}, {2, false, true}, {7, true, true}, {8, false, false}};
  for (const auto& c : cases) {
    dialog->calculationType = c.type;
    dialog->factorialDesign.CalculatePermutationsStatus = c.before;
    ASSERT_TRUE(dialog->collectFactorialDesign(false));
    EXPECT_EQ(dialog->factorialDesign.CalculatePermutationsStatus, c.after) << c.type;
  }
  dialog->rserveBackendRadio->setChecked(true);
  dialog->rPackageEzRadio->setChecked(true);
  dialog->NPermSpin->setValue(500);
  dialog->savePermutationPFiles->setChecked(true);
  ASSERT_TRUE(dialog->collectFactorialDesign(false));
  EXPECT_EQ(dialog->factorialDesign.StatisticsBackend, QStringLiteral("RviaRserve"));
  EXPECT_EQ(dialog->factorialDesign.RPackage, QStringLiteral("ez"));
  EXPECT_EQ(dialog->factorialDesign.NPermutations, 500);
  EXPECT_TRUE(dialog->factorialDesign.SavePermutationPFiles);
}

// Walks through a successful set, the unlocking and two failed sets. The close button and the R
// package group don't simply follow the lock, so they are checked apart from the other controls.
TEST_F(CalculateDialogDesign, ASetDesignLocksItsControlsAndTheBatchUntilUnlocked) {
  QVornaDockWidgets::QVornaBatchManager* batch = dialog->links.batchManager;
  const QList<QAction*> actions = {
      window->actionOpenFactorialDesign, window->actionOpenRecentFactorialDesign,
      window->actionSaveFactorialDesign, window->actionSaveFactorialDesignAs,
      window->actionClearFactorialDesign};
  const QList<QWidget*> controls = {dialog->BetweenFactorsGroup,
                                    dialog->CustomWithinFactorsGroup,
                                    dialog->StandardWithinFactorsGroup,
                                    dialog->NSubjectsLabel,
                                    dialog->NSubjectsSpin,
                                    dialog->CurrentFileEdit,
                                    dialog->statisticsBackendGroup};
  // One flag stands for the menu actions, the dialog's controls and the batch manager's table:
  // they must be locked and freed together. The object name in the output tells which one was out
  // of step.
  const auto expectFree = [&](bool free) {
    for (QAction* a : actions)
      EXPECT_EQ(a->isEnabled(), free) << a->objectName().toStdString();
    for (QWidget* w : controls)
      EXPECT_EQ(w->isEnabled(), free) << w->objectName().toStdString();
    EXPECT_EQ(batch->batchTable->isEnabled(), free);
    EXPECT_EQ(window->actionOpenBatchFile->isEnabled(), free);
  };
  validDesign();
  // 72 files match the twelve subjects and six within cells, so the set below succeeds.
  setBatch(72);
  loadDataSet();
  dialog->rserveBackendRadio->setChecked(true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  EXPECT_TRUE(dialog->OnSetFactorialDesign());
  expectFree(false);
  EXPECT_TRUE(dialog->closeButton->isEnabled());
  // The package group is off while the design is set even though the Rserve backend is chosen; it
  // comes back after unlocking.
  EXPECT_FALSE(dialog->rPackageGroup->isEnabled());

  dialog->unlockFactorialDesign();
  expectFree(true);
  EXPECT_TRUE(dialog->closeButton->isEnabled());
  EXPECT_TRUE(dialog->rPackageGroup->isEnabled());

  // A failed set frees the design; the package follows the backend.
  for (bool rserve : {true, false}) {
    // 70 is no multiple of the twelve subjects, so both passes fail in the checks; only the
    // backend differs between them.
    setBatch(70);
    (rserve ? dialog->rserveBackendRadio : dialog->vornaBackendRadio)->setChecked(true);
    EXPECT_FALSE(dialog->OnSetFactorialDesign());
    expectFree(true);
    // Unlike after an unlock, where the close button stays enabled, a failed set leaves it
    // disabled.
    EXPECT_FALSE(dialog->closeButton->isEnabled());
    EXPECT_EQ(dialog->rPackageGroup->isEnabled(), rserve);
  }
  // One message for each failed set; the successful set and the unlocking added none.
  EXPECT_EQ(boxes.texts.size(), 2);
}

// Controls that clearing must reset and controls it must leave alone are all given values other
// than their cleared ones first, so that each expectation can tell the two apart.
TEST_F(CalculateDialogDesign, ClearingEmptiesTheFactorControlsOnly) {
  validDesign();
  dialog->SelectedSensorsAndTimePointsRadio->setChecked(true);
  dialog->SensorGroupsNCellsSpin->setValue(3);
  dialog->SensorGroupsLabelsEdit->setText(QStringLiteral("a b c"));
  dialog->SensorGroupsNameEdit->setText(QStringLiteral("Region"));
  dialog->rserveBackendRadio->setChecked(true);
  dialog->NPermSpin->setValue(99);
  dialog->currentDesignFile = QStringLiteral("/d/x.vfd");
  dialog->CurrentFileEdit->setText(QStringLiteral("x.vfd"));
  dialog->OnClearFactorialDesign();
  // Neither radio button stays on: clearing returns to no choice at all, not to a default one.
  EXPECT_FALSE(dialog->SelectedSensorsAndTimePointsRadio->isChecked());
  EXPECT_FALSE(dialog->AllSensorsAndTimePointRadio->isChecked());
  EXPECT_EQ(dialog->NSubjectsSpin->value(), 1);
  // The spin boxes stop at their minimum.
  EXPECT_EQ(dialog->SensorGroupsNCellsSpin->value(), dialog->SensorGroupsNCellsSpin->minimum());
  EXPECT_TRUE(dialog->SensorGroupsLabelsEdit->text().isEmpty());
  for (QCheckBox* check :
       {dialog->FirstCustomWithinCheck, dialog->SecondCustomWithinCheck, dialog->FirstBetweenCheck})
    EXPECT_FALSE(check->isChecked());
  EXPECT_TRUE(dialog->FirstCustomWithinLabelsEdit->text().isEmpty());
  EXPECT_EQ(dialog->SecondCustomWithinNCellsSpin->value(),
            dialog->SecondCustomWithinNCellsSpin->minimum());
  EXPECT_TRUE(dialog->FirstBetweenGroupVecEdit->text().isEmpty());
  EXPECT_TRUE(dialog->FirstBetweenNameEdit->text().isEmpty());
  EXPECT_TRUE(dialog->currentDesignFile.isEmpty());
  EXPECT_TRUE(dialog->CurrentFileEdit->text().isEmpty());
  // Not the design's: the standard factor names, the backend and the permutations.
  EXPECT_EQ(dialog->SensorGroupsNameEdit->text(), QStringLiteral("Region"));
  EXPECT_TRUE(dialog->rserveBackendRadio->isChecked());
  EXPECT_EQ(dialog->NPermSpin->value(), 99);
  // The cleared controls rebuilt the record.
  EXPECT_EQ(dialog->factorialDesign.NCustomWithinCells, 1);
  EXPECT_FALSE(dialog->factorialDesign.FirstBetweenStatus);
}

// The factors of each kind form a run without gaps: a later one can't stay on when an earlier one
// is switched off.
TEST_F(CalculateDialogDesign, UncheckingAFactorByClickUnchecksTheLaterOnes) {
  QCheckBox* within[] = {dialog->FirstCustomWithinCheck, dialog->SecondCustomWithinCheck,
                         dialog->ThirdCustomWithinCheck, dialog->FourthCustomWithinCheck};
  QCheckBox* between[] = {dialog->FirstBetweenCheck, dialog->SecondBetweenCheck,
                          dialog->ThirdBetweenCheck};
  // Taking the array by reference keeps its length, so the same lambda serves the four within and
  // the three between boxes.
  const auto states = [](auto& boxes) {
    QList<bool> on;
    for (QCheckBox* b : boxes)
      on << b->isChecked();
    return on;
  };
  // setChecked doesn't emit clicked, while click() does. Ticking the boxes this way therefore
  // prepares the state without acting as a user's click.
  const auto checkAll = [](auto& boxes) {
    for (QCheckBox* b : boxes)
      b->setChecked(true);
  };
  // Boxes before the clicked one stay on; it and the later ones go off. Clicking index 2 of four
  // gives on, on, off, off.
  const struct {
    int clicked;
    QList<bool> after;
  } withinCases[] = {{0, {false, false, false, false}},
                     {1, {true, false, false, false}},
                     {2, {true, true, false, false}},
                     {3, {true, true, true, false}}};
  for (const auto& c : withinCases) {
    checkAll(within);
    // The box is on at this point, so the click unticks it.
    within[c.clicked]->click();
    EXPECT_EQ(states(within), c.after) << c.clicked;
  }
  const struct {
    int clicked;
    QList<bool> after;
  } betweenCases[] = {
      {0, {false, false, false}}, {1, {true, false, false}}, {2, {true, true, false}}};
  for (const auto& c : betweenCases) {
    checkAll(between);
    between[c.clicked]->click();
    EXPECT_EQ(states(between), c.after) << c.clicked;
  }
  // Checking the first again leaves the later ones off.
  checkAll(within);
  // The first click switches all four off, the second switches only the first back on: the cascade
  // doesn't remember what it cleared.
  within[0]->click();
  within[0]->click();
  EXPECT_EQ(states(within), (QList<bool>{true, false, false, false}));
}

// Labels typed as a list reach the design file as the labels, not with their commas.
TEST_F(CalculateDialogDesign, LabelsTypedWithCommasAreStoredWithoutThem) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("RDesign.txt"));
  dialog->FirstCustomWithinCheck->setChecked(true);
  dialog->FirstCustomWithinNCellsSpin->setValue(2);
  dialog->FirstCustomWithinLabelsEdit->setText(QStringLiteral("c1, c2"));
  ASSERT_TRUE(dialog->collectFactorialDesign(false));
  ASSERT_TRUE(dialog->factorialDesign.writeDesignFile(file));
  // Opened without the Text flag, so the bytes are compared as they are on disk, line end
  // included.
  QFile text(file);
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QByteArray bytes = text.readAll();
  // The comma here is the separator between the stored labels. A label that had kept its typed
  // comma would add a second one to this line.
  EXPECT_TRUE(bytes.contains("FirstCustomWithinCellLabels=c1, c2\n")) << bytes.toStdString();
  // An empty record of its own, so the labels can only have come from the file.
  FactorialDesign read;
  ASSERT_TRUE(read.readDesignFile(file));
  EXPECT_EQ(read.FirstCustomWithinCellLabels, (QStringList{"c1", "c2"}));
}

// Evoked data from the files of a folder: the design is checked against the averages there,
// which are also the files the run gets, not against the batch list.
TEST_F(CalculateDialogDesign, FilesInFolderAreTheFilesTheDesignCounts) {
  QTemporaryDir folder;
  QStringList averages;
  // Six averages (two artefact-cleaned), their timing files, sensor configurations and a note.
  for (const char* name :
       {"s02c1.at", "s01c2.at", "s01c1.at", "s02c2.at", "s03c1.at.ar", "s03c2.at.ar", "s01c1.t",
        "s03c1.at.t", "s03c1.at.qvcfg", "s03c2.at.vcfg", "notes.txt"}) {
    QFile file(folder.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes(name);
    // Only names ending in .at or .at.ar are expected. "s03c1.at.t" and "s03c1.at.qvcfg" contain
    // .at but don't end in it, so a search for the text anywhere in the name would take too many.
    if (bytes.endsWith(".at") || bytes.endsWith(".at.ar"))
      averages << QDir::cleanPath(folder.filePath(QLatin1String(name)));
  }
  // The files are created out of order on purpose of the comparison below, which needs the
  // dialog's list to be sorted by path.
  averages.sort();
  loadDataSet();
  // Two files can't be divided among three subjects, so the check below could not pass if it
  // counted the batch.
  setBatch(2);
  dialog->setCalculationType(1);
  dialog->erperfDataGroup->setChecked(true);
  dialog->DATAIN_filesInFolderRadio->setChecked(true);
  dialog->DATAIN_filesInFolderEdit->setText(folder.path());
  dialog->AllSensorsAndTimePointRadio->setChecked(true);
  dialog->NSubjectsSpin->setValue(3);
  dialog->FirstCustomWithinCheck->setChecked(true);
  dialog->FirstCustomWithinNCellsSpin->setValue(2);
  dialog->FirstCustomWithinLabelsEdit->setText(QStringLiteral("c1 c2"));
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    EXPECT_TRUE(dialog->collectFactorialDesign(true));
    EXPECT_EQ(boxes.texts, QStringList());
  }
  EXPECT_EQ(dialog->calculationInputFiles(), averages);

  // "only filenames containing searchstring:" keeps the averages whose names hold the text;
  // unticked, the text narrows nothing.
  dialog->DATAIN_onlyFilenamesContainingStrLabel->setChecked(true);
  // The dot belongs to the search text. It matches s01c1.at, s02c1.at and s03c1.at.ar, the first
  // cell of each subject.
  dialog->DATAIN_onlyFilenamesContainingStrEdit->setText(QStringLiteral("c1."));
  QStringList firstCondition;
  for (const QString& average : averages)
    if (QFileInfo(average).fileName().contains(QLatin1String("c1.")))
      firstCondition << average;
  // Guards the expected list itself: were it empty, the comparison after it would prove little.
  ASSERT_EQ(firstCondition.size(), 3);
  EXPECT_EQ(dialog->calculationInputFiles(), firstCondition);
  dialog->DATAIN_onlyFilenamesContainingStrLabel->setChecked(false);
  EXPECT_EQ(dialog->calculationInputFiles(), averages);

  // A folder without averages is named in the refusal; the batch list does not stand in.
  QTemporaryDir empty;
  // The batch still holds its two files, so falling back on it would bring up a different message
  // from the one expected.
  dialog->DATAIN_filesInFolderEdit->setText(empty.path());
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    EXPECT_FALSE(dialog->collectFactorialDesign(true));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Error in factorial design:\nno data files "
                                                      "in folder \"") +
                                       empty.path() + QStringLiteral("\"!")});
  }
  // The batch, chosen again, is counted again.
  dialog->DATAIN_datasetsInBatchRadio->setChecked(true);
  // The folder field still points to the empty folder, so the two files can only be the batch's.
  EXPECT_EQ(dialog->calculationInputFiles().size(), 2);
}

// The design's sensor/time-point choice is the user's alone: ticking or unticking groups and
// intervals leaves it (the note beside it says what the run makes of the ticks), and so does a
// fill that puts the stored ticks back.
TEST_F(CalculateDialogDesign, TheDesignChoiceStaysWhateverTheTicks) {
  vornaTest::TemporaryStudy study(*window);
  loadDataSet();
  dialog->setCalculationType(1);
  // Both groups start unticked, so that the first toggling in the loop turns them on and the note
  // is read with both ticked.
  dialog->sensorgroupGroup->setChecked(false);
  dialog->intervalGroup->setChecked(false);
  const struct {
    QRadioButton* chosen;
    const char* noted; // in the note once both are ticked ("" none)
  } choices[] = {{dialog->AllSensorsAndTimePointRadio, "without"},
                 {dialog->SelectedSensorsAndTimePointsRadio, ""}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.chosen->objectName().toStdString());
    c.chosen->click();
    for (QGroupBox* tick : {dialog->intervalGroup, dialog->sensorgroupGroup}) {
      tick->setChecked(!tick->isChecked());
      // QGroupBox emits clicked only for a user's action, not for setChecked, so the signal is
      // sent by hand to run whatever is connected to it.
      Q_EMIT tick->clicked(tick->isChecked());
      EXPECT_TRUE(c.chosen->isChecked());
    }
    const QString note = dialog->designValueStepsNoteLabel->text();
    // This line decides the case without a note, since any text contains the empty string and the
    // next check would pass regardless.
    EXPECT_EQ(note.isEmpty(), !*c.noted) << note.toStdString();
    EXPECT_TRUE(note.contains(QLatin1String(c.noted))) << note.toStdString();
    // Unticking checks the other direction and also restores the starting state for the second
    // choice.
    for (QGroupBox* tick : {dialog->intervalGroup, dialog->sensorgroupGroup}) {
      tick->setChecked(false);
      Q_EMIT tick->clicked(false);
      EXPECT_TRUE(c.chosen->isChecked());
    }
  }
  dialog->AllSensorsAndTimePointRadio->click();

  // A t-test fill (no design is read) with intervals stored on.
  window->doc->studyDefinition.CALCULATE_CalcIntervals = true;
  window->doc->studyDefinition.CALCULATE_CalcGroups = false;
  dialog->setCalculationType(7);
  dialog->fillControls();
  // The loop left this group unticked, so the tick shows that the stored setting reached the
  // controls; only then does the unchanged radio button below mean anything.
  EXPECT_TRUE(dialog->intervalGroup->isChecked());
  EXPECT_TRUE(dialog->AllSensorsAndTimePointRadio->isChecked());
}

} // namespace
} // namespace calculateDialogDesignTest

// The EDA decomposition and optimisation dialogs, filled from the study definition and answered
// with QTest as a user does; what each hands to the waiting analysis thread.
#include "clippedtexts.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornaoptimizationdialog.h"
#include "parameterdialogtest.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QtCore/QDir>
#include <QtGui/QImage>

namespace {

using QVornaDialogs::QVornaDecompositionDialog;
using QVornaDialogs::QVornaOptimizationDialog;
using vornaTest::click;
using vornaTest::Ending;

// Makes the expected cell texts comparable with what column() returns.
QStringList texts(std::initializer_list<const char*> items) {
  QStringList list;
  for (const char* item : items)
    list.append(QString::fromLatin1(item));
  return list;
}

// Ends the dialog in the given way. Ok and Cancel click the buttons, Escape sends the key to the
// dialog itself, and Close calls close(), as the window's close button would. The lambda given to
// the rig has to end its dialog, as the run is modal.
void endDecomposition(QVornaDecompositionDialog& d, Ending how) {
  switch (how) {
  case Ending::Ok:
    click(d.buttonOk);
    break;
  case Ending::Cancel:
    click(d.buttonCancel);
    break;
  case Ending::Escape:
    QTest::keyClick(&d, Qt::Key_Escape);
    break;
  case Ending::Close:
    d.close();
    break;
  }
}

// The same four ways out for the optimisation dialog, whose Apply button takes the part of OK.
void endOptimization(QVornaOptimizationDialog& d, Ending how) {
  switch (how) {
  case Ending::Ok:
    click(d.EDA_optimizationApplyButton);
    break;
  case Ending::Cancel:
    click(d.EDA_optimizationCancelButton);
    break;
  case Ending::Escape:
    QTest::keyClick(&d, Qt::Key_Escape);
    break;
  case Ending::Close:
    d.close();
    break;
  }
}

// --- Decomposition ---------------------------------------------------------------------------

class DecompositionDialog : public ::testing::Test {
protected:
  // Has to stay the first member: the two references below are bound to parts of it during
  // construction. They remain valid when a test assigns a fresh reply, because that overwrites the
  // object in place.
  vornaTest::ParameterDialogRig<QVornaDecompositionDialog> rig;
  QVornaData::QVornaDef& def = rig.doc.studyDefinition;
  const DecompositionReply& handed = rig.thread.edaDecomposition;
};

TEST_F(DecompositionDialog, UncheckedStatusGreysTheMethodUntilTheGroupIsChecked) {
  def.EDA_DecompositionStatus = false;
  ASSERT_TRUE(rig.run([](QVornaDecompositionDialog& d) {
    EXPECT_FALSE(d.EDA_DecompositionGroup->isChecked());
    EXPECT_FALSE(d.label_53->isEnabled());
    EXPECT_FALSE(d.EDA_DecompositionMethodCombo->isEnabled());
    // The test sets the group by its state, and the label and the combo box have to follow at
    // once, while the dialog is still open.
    d.EDA_DecompositionGroup->setChecked(true); // the title's check box, as a click toggles it
    EXPECT_TRUE(d.label_53->isEnabled());
    EXPECT_TRUE(d.EDA_DecompositionMethodCombo->isEnabled());
    click(d.buttonOk);
  }));
  // The reply follows the check box and not the study, where the status is still false.
  EXPECT_TRUE(handed.enabled);
  EXPECT_FALSE(handed.canceled);
  EXPECT_EQ(handed.method, QStringLiteral("Continuous"));
}

TEST_F(DecompositionDialog, BothEngineMethodsAreOfferedAndAnUnknownOneShowsNone) {
  // Stored names are matched exactly, including case: "Continuous" selects entry 0, while
  // "continuous" selects nothing, index -1, and OK then hands over an empty method name. The reply
  // is still enabled and not cancelled in that case, so whoever reads it has to cope with an empty
  // method.
  const struct Case {
    const char* stored;
    int index;
    const char* method;
  } cases[] = {{"Continuous", 0, "Continuous"},
               {"Discrete", 1, "Discrete"},
               {"continuous", -1, ""},
               {"Fourier", -1, ""}};
  def.EDA_DecompositionStatus = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    def.EDA_DecompositionMethod = QString::fromLatin1(c.stored);
    ASSERT_TRUE(rig.run([&c](QVornaDecompositionDialog& d) {
      EXPECT_EQ(d.EDA_DecompositionMethodCombo->count(), 2);
      EXPECT_EQ(d.EDA_DecompositionMethodCombo->currentIndex(), c.index);
      click(d.buttonOk);
    }));
    EXPECT_EQ(handed.method, QString::fromLatin1(c.method));
    EXPECT_TRUE(handed.enabled);
    EXPECT_FALSE(handed.canceled);
  }
}

TEST_F(DecompositionDialog, EveryWayOutButOkCancelsWithWhatTheWidgetsShow) {
  def.EDA_DecompositionStatus = true;
  def.EDA_DecompositionMethod = QStringLiteral("Continuous");
  for (Ending how : {Ending::Cancel, Ending::Escape, Ending::Close}) {
    SCOPED_TRACE(static_cast<int>(how));
    // Clears the reply of the previous round, which would otherwise already hold canceled = true
    // and "Discrete" and let the next way out pass without having handed over anything.
    rig.thread.edaDecomposition = {};
    ASSERT_TRUE(rig.run([how](QVornaDecompositionDialog& d) {
      // Moves the combo box away from the stored "Continuous", so the check for "Discrete" shows
      // that a cancelled dialog still hands over its widgets' state and not the study's value.
      d.EDA_DecompositionMethodCombo->setCurrentIndex(1);
      endDecomposition(d, how);
    }));
    EXPECT_TRUE(handed.canceled);
    EXPECT_TRUE(handed.enabled);
    EXPECT_EQ(handed.method, QStringLiteral("Discrete"));
  }
}

// The first run changes both widgets and confirms with OK, which reaches the thread's reply but
// leaves the study alone. The second opening of the same rig therefore shows the stored "Discrete"
// and a checked group again.
TEST_F(DecompositionDialog, EachOpeningStartsFromTheStudy) {
  def.EDA_DecompositionStatus = true;
  def.EDA_DecompositionMethod = QStringLiteral("Discrete");
  ASSERT_TRUE(rig.run([](QVornaDecompositionDialog& d) {
    d.EDA_DecompositionMethodCombo->setCurrentIndex(0);
    d.EDA_DecompositionGroup->setChecked(false);
    click(d.buttonOk);
  }));
  EXPECT_FALSE(handed.enabled);
  ASSERT_TRUE(rig.run([](QVornaDecompositionDialog& d) {
    EXPECT_TRUE(d.EDA_DecompositionGroup->isChecked());
    EXPECT_EQ(d.EDA_DecompositionMethodCombo->currentText(), QStringLiteral("Discrete"));
    click(d.buttonOk);
  }));
  EXPECT_TRUE(handed.enabled);
  EXPECT_EQ(handed.method, QStringLiteral("Discrete"));
}

// --- Optimisation ----------------------------------------------------------------------------

class OptimizationDialog : public ::testing::Test {
protected:
  // The dialog picks its start-value lists by the method in the decomposition reply, so the
  // fixture sets "Continuous" there, and a test that needs the other lists replaces it.
  OptimizationDialog() { rig.thread.edaDecomposition.method = QStringLiteral("Continuous"); }
  // Reads one column from top to bottom. A cell without an item gives "-", which keeps it apart
  // from a cell whose item has an empty text.
  static QStringList column(const QVornaOptimizationDialog& d, int c) {
    QStringList cells;
    for (int row = 0; row < d.EDA_optimizationStartValueTableWidget->rowCount(); ++row) {
      const QTableWidgetItem* item = d.EDA_optimizationStartValueTableWidget->item(row, c);
      cells.append(item ? item->text() : QStringLiteral("-"));
    }
    return cells;
  }
  vornaTest::ParameterDialogRig<QVornaOptimizationDialog> rig;
  QVornaData::QVornaDef& def = rig.doc.studyDefinition;
  const OptimizationReply& handed = rig.thread.edaOptimization;
};

TEST_F(OptimizationDialog, ContinuousDefaultsShowAndComeBack) {
  ASSERT_TRUE(rig.run([](QVornaOptimizationDialog& d) {
    EXPECT_TRUE(d.EDA_optimizeAutomaticallyRadio->isChecked());
    EXPECT_EQ(d.EDA_optimizationStepsSpin->value(), 2);
    EXPECT_TRUE(d.EDA_optimizationStepsSpin->isEnabled());
    EXPECT_FALSE(d.EDA_optimizationStartValueTableWidget->isVisible());
    // The start-value table is hidden until this button is clicked. The click is also what makes
    // editStartValues true in the reply.
    click(d.EDA_optimizationEditStartValuesButton);
    EXPECT_TRUE(d.EDA_optimizationStartValueTableWidget->isVisible());
    // The eight rows pair two Tau 1 values with four Tau 2 values: 1.0 with 2.0, 4.0, 6.0 and 8.0,
    // then 0.5 with the same four. The third column has no items at all in the continuous case.
    EXPECT_EQ(column(d, 0), texts({"1.0", "1.0", "1.0", "1.0", "0.5", "0.5", "0.5", "0.5"}));
    EXPECT_EQ(column(d, 1), texts({"2.0", "4.0", "6.0", "8.0", "2.0", "4.0", "6.0", "8.0"}));
    EXPECT_EQ(column(d, 2), QStringList(8, QStringLiteral("-")));
    EXPECT_EQ(d.EDA_decompositionTau1Spin->text(), QStringLiteral("1.00"));
    EXPECT_EQ(d.EDA_decompositionTau2Spin->text(), QStringLiteral("3.75"));
    EXPECT_EQ(d.EDA_decompositionDistSpin->text(), QStringLiteral("0.10"));
    // The casts give the list a single element type, without which the loop could not deduce one
    // from labels and spin boxes. These widgets belong to the manual mode and are off while the
    // automatic one is chosen.
    for (QWidget* w : {static_cast<QWidget*>(d.label_179), static_cast<QWidget*>(d.label_181),
                       static_cast<QWidget*>(d.EDA_decompositionTau1Spin),
                       static_cast<QWidget*>(d.EDA_decompositionDistSpin)})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    click(d.EDA_optimizationApplyButton);
  }));
  EXPECT_EQ(handed.choice, OptimizationReply::AnotherPass);
  EXPECT_TRUE(handed.optimize);
  EXPECT_TRUE(handed.automatic);
  EXPECT_TRUE(handed.editStartValues);
  EXPECT_EQ(handed.automaticSteps, 2);
  // The untouched table comes back as the study's own lists, text for text. Only the pair for the
  // method in use is filled; the NNDeco list stays empty.
  EXPECT_EQ(handed.startTau1SDeco, def.EDA_OptimizationAutomaticStartTau1ListSDeco);
  EXPECT_EQ(handed.startTau2SDeco, def.EDA_OptimizationAutomaticStartTau2ListSDeco);
  EXPECT_TRUE(handed.startTau1NNDeco.isEmpty());
  EXPECT_FALSE(handed.manual);
  // The manual numbers are handed over even though the manual mode is off, so a reader of the
  // reply has to look at the manual flag first.
  EXPECT_DOUBLE_EQ(handed.manualTau2, 3.75);
}

TEST_F(OptimizationDialog, AnyOtherMethodUsesTheDiscreteStartLists) {
  // Only "Continuous" selects the SDeco lists; an empty or unknown method falls to the NNDeco
  // ones, just as "Discrete" does.
  for (const char* method : {"Discrete", "", "Other"}) {
    SCOPED_TRACE(method);
    rig.thread.edaDecomposition.method = QString::fromLatin1(method);
    rig.thread.edaOptimization = {};
    ASSERT_TRUE(rig.run([](QVornaOptimizationDialog& d) {
      EXPECT_EQ(column(d, 0), texts({"0.5", "0.5", "0.5", "0.5", "0.75", "0.75", "0.75", "0.75"}));
      EXPECT_EQ(column(d, 1),
                texts({"20.0", "40.0", "60.0", "2.0", "20.0", "40.0", "60.0", "2.0"}));
      // Row 3, column 1 is the fourth Tau 2 value, so 2.0 becomes 3.5 in the fourth place of the
      // returned list. The next round expects 2.0 there again, which shows that the edit does not
      // reach the study.
      d.EDA_optimizationStartValueTableWidget->item(3, 1)->setText(QStringLiteral("3.5"));
      click(d.EDA_optimizationApplyButton);
    }));
    EXPECT_EQ(handed.startTau1NNDeco, def.EDA_OptimizationAutomaticStartTau1ListNNDeco);
    EXPECT_EQ(handed.startTau2NNDeco,
              texts({"20.0", "40.0", "60.0", "3.5", "20.0", "40.0", "60.0", "2.0"}));
    EXPECT_TRUE(handed.startTau1SDeco.isEmpty());
  }
}

// Manual mode turns off the automatic widgets and turns on the manual ones; "done" turns off both
// groups. Only the enabled states matter here, so the dialog is left with Cancel.
TEST_F(OptimizationDialog, ModesEnableOnlyTheirOwnWidgets) {
  ASSERT_TRUE(rig.run([](QVornaOptimizationDialog& d) {
    click(d.EDA_optimizeManuallyRadio);
    EXPECT_FALSE(d.EDA_optimizationEditStartValuesButton->isEnabled());
    EXPECT_FALSE(d.EDA_optimizationStepsSpin->isEnabled());
    EXPECT_TRUE(d.EDA_decompositionTau1Spin->isEnabled());
    EXPECT_TRUE(d.label_180->isEnabled());
    click(d.EDA_optimizeDoneRadio);
    EXPECT_FALSE(d.EDA_optimizationEditStartValuesButton->isEnabled());
    EXPECT_FALSE(d.EDA_decompositionTau1Spin->isEnabled());
    click(d.EDA_optimizationCancelButton);
  }));
}

TEST_F(OptimizationDialog, EachWayOutGivesItsChoice) {
  // The choice and the optimize flag are independent. The way out and the "done" button decide the
  // choice: 0 for another pass, 1 for cancel, 2 for finish. The optimize flag follows the radio
  // buttons alone, so a cancel with the automatic mode selected still reports true.
  const struct Case {
    const char* what;
    std::function<void(QVornaOptimizationDialog&)> select;
    Ending how;
    int choice;
    bool optimize;
  } cases[] = {
      {"ok automatic", [](QVornaOptimizationDialog&) {}, Ending::Ok, 0, true},
      {"ok manual", [](QVornaOptimizationDialog& d) { click(d.EDA_optimizeManuallyRadio); },
       Ending::Ok, 0, true},
      {"ok done", [](QVornaOptimizationDialog& d) { click(d.EDA_optimizeDoneRadio); }, Ending::Ok,
       2, false},
      {"cancel", [](QVornaOptimizationDialog&) {}, Ending::Cancel, 1, true},
      // After "done" was last chosen: Escape and the close button still cancel.
      {"escape", [](QVornaOptimizationDialog&) {}, Ending::Escape, 1, true},
      {"close", [](QVornaOptimizationDialog&) {}, Ending::Close, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rig keeps one dialog object across the rounds, so a choice left over from an earlier run
    // could survive. Presetting Finish, value 2, makes sure that Escape and close have to set 1
    // themselves.
    if (c.how == Ending::Escape || c.how == Ending::Close)
      rig.dialog->choice = OptimizationReply::Finish;
    ASSERT_TRUE(rig.run([&c](QVornaOptimizationDialog& d) {
      c.select(d);
      endOptimization(d, c.how);
    }));
    EXPECT_EQ(handed.choice, c.choice);
    EXPECT_EQ(handed.optimize, c.optimize);
    EXPECT_FALSE(rig.dialog->isVisible());
  }
}

// The stored flags contradict each other on purpose. A false EDA_OptimizationStatus takes
// precedence: "done" is checked, and the reply has manual = false although the study says true.
TEST_F(OptimizationDialog, StoredDoneWinsOverTheOtherModes) {
  def.EDA_OptimizationStatus = false;
  def.EDA_OptimizationManualStatus = true;
  def.EDA_OptimizationAutomaticStatus = true;
  ASSERT_TRUE(rig.run([](QVornaOptimizationDialog& d) {
    EXPECT_TRUE(d.EDA_optimizeDoneRadio->isChecked());
    click(d.EDA_optimizationApplyButton);
  }));
  EXPECT_EQ(handed.choice, OptimizationReply::Finish);
  EXPECT_FALSE(handed.optimize);
  EXPECT_FALSE(handed.manual);
}

TEST_F(OptimizationDialog, TypedStartValuesComeBackAndRangesClamp) {
  // Both stored values lie above what their spin boxes accept: 9 steps become 8, and a Tau 1 of
  // 250000 becomes 100000. The clamped numbers are what the reply carries.
  def.EDA_OptimizationAutomaticSteps = 9;
  def.EDA_OptimizationManualTau1 = 250000.0;
  ASSERT_TRUE(rig.run([](QVornaOptimizationDialog& d) {
    EXPECT_EQ(d.EDA_optimizationStepsSpin->value(), 8);
    QTableWidget* table = d.EDA_optimizationStartValueTableWidget;
    // Cell texts are handed over as typed, without a check that they are numbers, so the reply's
    // lists can hold something like "x1,5".
    table->item(0, 0)->setText(QStringLiteral("x1,5"));
    // This column has no items, and item(0, 2) would return null, so the test inserts one. The
    // table takes ownership of it.
    table->setItem(0, 2, new QTableWidgetItem(QStringLiteral("0.3")));
    click(d.EDA_optimizationApplyButton);
  }));
  EXPECT_EQ(handed.automaticSteps, 8);
  EXPECT_DOUBLE_EQ(handed.manualTau1, 100000.0);
  ASSERT_EQ(handed.startTau1SDeco.size(), 8);
  EXPECT_EQ(handed.startTau1SDeco.front(), QStringLiteral("x1,5"));
  EXPECT_EQ(handed.startTau2SDeco.size(), 8); // the Dist0 cell is not read
}

TEST_F(OptimizationDialog, CurrentSettingsShowWhatThePassReached) {
  // Before any value (the reply's defaults): the captions alone.
  ASSERT_TRUE(rig.run([](QVornaOptimizationDialog& d) {
    EXPECT_EQ(d.EDA_optimizationCurrentTau1Label->text(), QStringLiteral("Tau 1:"));
    EXPECT_EQ(d.EDA_optimizationCurrentErrorLabel->text(), QStringLiteral("Error:"));
    click(d.EDA_optimizationCancelButton);
  }));
  // What the engine hands over before the prompt, with six significant digits; a continuous
  // decomposition has no distance.
  rig.thread.edaOptimization.reached = {0.7970313, 62.5, std::nan(""), 0.0123456789};
  ASSERT_TRUE(rig.run([](QVornaOptimizationDialog& d) {
    // Leading zeros do not count as significant digits: 0.7970313 is cut to 0.797031, while
    // 0.0123456789 keeps six digits after its first zero as 0.0123457. No zeros are appended, so
    // 62.5 stays as it is, and the NaN distance leaves only the caption.
    EXPECT_EQ(d.EDA_optimizationCurrentTau1Label->text(), QStringLiteral("Tau 1: 0.797031"));
    EXPECT_EQ(d.EDA_optimizationCurrentTau2Label->text(), QStringLiteral("Tau 2: 62.5"));
    EXPECT_EQ(d.EDA_optimizationCurrentDistLabel->text(), QStringLiteral("Dist.  :"));
    EXPECT_EQ(d.EDA_optimizationCurrentErrorLabel->text(), QStringLiteral("Error: 0.0123457"));
    click(d.EDA_optimizeDoneRadio);
    click(d.EDA_optimizationApplyButton);
  }));
  EXPECT_EQ(handed.choice, OptimizationReply::Finish);
  // The reached values survive the dialog's reply, which is why the next line can replace the
  // distance alone and open the dialog again.
  EXPECT_DOUBLE_EQ(handed.reached.tau2, 62.5);
  rig.thread.edaOptimization.reached.dist = 0.228;
  ASSERT_TRUE(rig.run([](QVornaOptimizationDialog& d) {
    EXPECT_EQ(d.EDA_optimizationCurrentDistLabel->text(), QStringLiteral("Dist.  : 0.228"));
    click(d.EDA_optimizationCancelButton);
  }));
}

// What each visible widget of the dialog overlaps among its visible siblings, and every text
// the room of its widget cuts; empty when all shows whole.
QStringList overlapsAndCuts(QWidget& dialog) {
  QStringList found = vornaTest::clippedTexts(&dialog);
  for (QWidget* a : dialog.findChildren<QWidget*>()) {
    // Hidden widgets take up no room for the user, and a child that is a window of its own has its
    // position on the screen and not in its parent, so neither can be compared.
    if (!a->isVisible() || a->isWindow())
      continue;
    for (QObject* sibling : a->parent()->children()) {
      auto* b = qobject_cast<QWidget*>(sibling);
      // Comparing the pointers leaves out the widget itself and lets a pair be reported once
      // instead of in both directions.
      if (!b || b <= a || !b->isVisible() || b->isWindow())
        continue;
      // Siblings share a parent and so a coordinate system, which makes their rectangles directly
      // comparable. Widgets that merely touch do not intersect.
      if (a->geometry().intersects(b->geometry()))
        found << a->objectName() + QStringLiteral(" over ") + b->objectName();
    }
  }
  return found;
}

// The reached values and the manual row's numbers show whole, side by side, at the dialog's
// first size and at the smallest it allows.
TEST_F(OptimizationDialog, NothingOverlapsOrIsCutAtTheFirstAndTheSmallestSize) {
  // Long numbers for both places: six significant digits in the reached values, and a manual row
  // with up to five digits before the point and a minus sign. The table is opened as well, so the
  // dialog has to fit its full content.
  rig.thread.edaOptimization.reached = {0.797031, 62.5123, 0.228456, 0.0123456789};
  def.EDA_OptimizationManualTau1 = 12345.67;
  def.EDA_OptimizationManualTau2 = -99999.99;
  def.EDA_OptimizationManualDist = 0.1;
  def.EDA_OptimizationAutomaticEditStartParamsStatus = true;
  ASSERT_TRUE(rig.run([](QVornaOptimizationDialog& d) {
    EXPECT_TRUE(vornaTest::waitUntilLaidOut(d));
    // Both sizes are read before the first resize, so the list holds the size at opening and the
    // minimum, not a size set by the loop.
    for (const QSize size : {d.size(), d.minimumSize()}) {
      d.resize(size);
      // Lets the layout react to the resize; otherwise the widgets could still have the geometry
      // of the previous size when they are measured.
      QCoreApplication::processEvents();
      SCOPED_TRACE(QStringLiteral("%1 x %2").arg(d.width()).arg(d.height()).toStdString());
      const QStringList found = overlapsAndCuts(d);
      EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    }
    click(d.EDA_optimizationCancelButton);
  }));
}

// The dialog as a user sees it with its start-value table open.
TEST_F(OptimizationDialog, Screenshot) {
  // With this flag stored, the table is open from the start, without a click on the edit button.
  def.EDA_OptimizationAutomaticEditStartParamsStatus = true;
  QImage picture;
  ASSERT_TRUE(rig.run([&picture](QVornaOptimizationDialog& d) {
    EXPECT_TRUE(d.EDA_optimizationStartValueTableWidget->isVisible());
    // Grabbed while the dialog is open and laid out; the picture is a copy, so it can be saved
    // after the dialog has closed.
    picture = d.grab().toImage();
    click(d.EDA_optimizationCancelButton);
  }));
  // Saving an image does not create missing folders, so the path is made first.
  QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots"));
  ASSERT_TRUE(picture.save(
      vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/eda_optimization.png")));
  EXPECT_GT(picture.height(), 300);
}

} // namespace

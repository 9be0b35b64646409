// The calculate dialog's connections: those its constructor makes to its own editors (counted
// against the form alone), and those of the main window that a user meets: the frequencies box,
// the factorial design's counts, the run buttons per entry and the main window's actions.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/vornaresources.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaMethod>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include <memory>

namespace {

using QVornaDialogs::QVornaCalculateDialog;
using QVornaMainWindow::QVornaMain;

// Connections on every signal of `object` (each signal once, not its overloads with defaults).
// Not `destroyed`: Qt's style keeps a cache entry for a widget whose state it drew (a control
// greyed by its choice, say) and connects that, whoever built the widget.
int calcWiringReceivers(const QObject* object) {
  int total = 0;
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() != QMetaMethod::Signal || (method.attributes() & QMetaMethod::Cloned) ||
        method.name() == "destroyed")
      continue;
    total += vornaTest::receiverCount(object, QByteArray("2" + method.methodSignature()));
  }
  return total;
}

// The connections the dialog's constructor makes: every named widget of the form holds them on
// top of what the form alone connects, and the recent-file actions on top of their menus'.
int calcWiringConstructorConnections(const QVornaCalculateDialog& dialog) {
  QDialog plain;
  Ui::QVornaCalculateDialog form;
  QVornaForms::setUp(form, &plain);
  int total = 0;
  for (const QObject* formObject : plain.findChildren<QObject*>()) {
    // Qt's own inner widgets (a spin box's line edit) repeat their names in every instance.
    if (formObject->objectName().isEmpty() ||
        formObject->objectName().startsWith(QLatin1String("qt_")))
      continue;
    const auto* own = dialog.findChild<QObject*>(formObject->objectName());
    if (!own)
      continue;
    total += calcWiringReceivers(own) - calcWiringReceivers(formObject);
  }
  for (const auto* actions :
       {&dialog.recentFactorialDesignActions, &dialog.recentCalculationActions})
    for (const QAction* action : *actions)
      total += vornaTest::programTriggeredConnections(action);
  return total;
}

TEST(CalculateDialogWiring, TheConstructorMakesItsEditorConnections) {
  vornaTest::application();
  initVornaResources();
  QVornaCalculateDialog d(nullptr);
  // 12 database buttons, 12 database check boxes, 2 file radios, 10 recent-file actions, 4
  // data-source radios, 35 factorial-design editors, "Calculate" of a modeless average, the
  // backend radio that frees the R package, the subject count and the tab change that show the
  // files of the design, the t-test page's 3 types, subject count and page change that show the
  // files of the t-test, the baseline switch, the 2 block-average radios, the interval median
  // and the design-file location that the parameter and destination lines name (the difference
  // and average modes reach them through their button groups), "use reference file" that fills
  // the reference list, the 9 interval statistics and the database source that refresh the note
  // under the statistics, the step pages' change that fits their scroll area to the page shown,
  // the 9 data-in and data-out choices and 7 names typed beside them that the source and
  // destination lines name, "All sensors and timepoints" that the parameter line and its note
  // follow; the calculator thread's 8 come with its own class.
  EXPECT_EQ(calcWiringConstructorConnections(d), 118);
  // The sensor groups' count reaches the labels slot, the intervals' count the count slot.
  EXPECT_TRUE(QObject::disconnect(d.SensorGroupsNCellsSpin, &QSpinBox::valueChanged, &d,
                                  &QVornaCalculateDialog::OnLabelsEdited));
  EXPECT_FALSE(QObject::disconnect(d.SensorGroupsNCellsSpin, &QSpinBox::valueChanged, &d,
                                   &QVornaCalculateDialog::OnNCellsEdited));
  EXPECT_TRUE(QObject::disconnect(d.IntevalsNCellsSpin, &QSpinBox::valueChanged, &d,
                                  &QVornaCalculateDialog::OnNCellsEdited));
  EXPECT_FALSE(QObject::disconnect(d.IntevalsNCellsSpin, &QSpinBox::valueChanged, &d,
                                   &QVornaCalculateDialog::OnLabelsEdited));
}

class CalculateDialogMainWiring : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->doc->dataSets.append(new vornaData::vornaDataSet());
    dialog = window->calculateDialog;
    started = std::make_unique<QSignalSpy>(&dialog->calculatorThread, &QThread::started);
    // "Find clusters" would ask for a statistics file that no one answers here: the wiring is
    // what these tests look at, so the analysis just succeeds.
    dialog->calculatorThread.clusterLevelAnalysis = [](auto&, QString*, bool*) { return 1; };
  }
  void TearDown() override {
    dialog->hide();
    started.reset();
    window.reset();
  }
  // Calculations started so far; the dialog has handled the end of the last one (its run
  // controls are back).
  qsizetype runs() const {
    dialog->calculatorThread.wait();
    QCoreApplication::processEvents();
    return started->count();
  }
  std::unique_ptr<QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
  std::unique_ptr<QSignalSpy> started;
  // A run on the default settings ends with the results database's refusal in a box.
  vornaTest::BoxAnswers refusals{QMessageBox::Ok};
};

TEST_F(CalculateDialogMainWiring, FrequenciesBoxRunsTheIntervalsSlot) {
  EXPECT_TRUE(QObject::disconnect(dialog->frequenciesGroup, &QGroupBox::toggled, dialog,
                                  &QVornaCalculateDialog::OnIntervalsGroup));
  EXPECT_FALSE(QObject::disconnect(dialog->frequenciesGroup, &QGroupBox::toggled, dialog,
                                   &QVornaCalculateDialog::OnFrequenciesGroup));
  // The source radios' clicks reach the data-in slot as buttons, not as group boxes.
  for (QAbstractButton* source : {dialog->erperfDataGroup, dialog->databaseDataGroup})
    EXPECT_TRUE(QObject::disconnect(source, &QAbstractButton::clicked, dialog,
                                    &QVornaCalculateDialog::OnDataInType))
        << source->objectName().toStdString();
}

TEST_F(CalculateDialogMainWiring, TheMainWindowsActionsReachTheDialog) {
  const std::pair<QAction*, void (QVornaCalculateDialog::*)()> actions[] = {
      {window->actionOpenFactorialDesign, &QVornaCalculateDialog::OnOpenFactorialDesign},
      {window->actionOpenRecentFactorialDesign,
       &QVornaCalculateDialog::OnOpenRecentFactorialDesign},
      {window->actionOpenRecentCalculation, &QVornaCalculateDialog::OnOpenRecentCalculation},
      {window->actionSaveFactorialDesign, &QVornaCalculateDialog::OnSaveFactorialDesign},
      {window->actionSaveFactorialDesignAs, &QVornaCalculateDialog::OnSaveFactorialDesignAs},
      {window->actionClearFactorialDesign, &QVornaCalculateDialog::OnClearFactorialDesign},
      {window->actionAutoGetSensorGroups, &QVornaCalculateDialog::OnAutoGetSensorGroups},
      {window->actionAutoGetIntervals, &QVornaCalculateDialog::OnAutoGetIntervals},
      {window->actionClearCalculation, &QVornaCalculateDialog::OnClearCalculation},
      {window->actionOpenCalculation, &QVornaCalculateDialog::OnOpenCalculation},
      {window->actionSaveCalculation, &QVornaCalculateDialog::OnSaveCalculation},
      {window->actionSetCalculation, &QVornaCalculateDialog::OnSetCalculation},
  };
  for (const auto& [action, slot] : actions)
    EXPECT_TRUE(QObject::disconnect(action, &QAction::triggered, dialog, slot))
        << action->objectName().toStdString();
  EXPECT_TRUE(QObject::disconnect(window->actionSetFactorialDesign, &QAction::triggered, dialog,
                                  &QVornaCalculateDialog::OnSetFactorialDesign));
  // Running a calculation from the menu starts the calculator.
  window->actionRunCalculation->setEnabled(true);
  window->actionRunCalculation->trigger();
  EXPECT_EQ(runs(), 1);
}

// No calculation file is written or read: the five buttons of the calculation-file row are off
// and their tips say so; clicking the recent one opens no empty menu.
TEST_F(CalculateDialogMainWiring, CalculationFileButtonsAreOffAndSaySo) {
  const std::pair<QToolButton*, const char*> buttons[] = {
      {dialog->clearCalculationButton, "Clear calculation"},
      {dialog->saveCalculationButton, "Save calculation"},
      {dialog->saveCalculationAsButton, "Save calculation as"},
      {dialog->openCalculationButton, "Open calculation"},
      {dialog->openRecentCalculationButton, "Open recent calculation"}};
  for (const auto& [button, name] : buttons) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(),
              QLatin1String(name) + QStringLiteral(": not available yet, this version of the "
                                                   "program does not do it."));
  }
  dialog->show();
  QTest::mouseClick(dialog->openRecentCalculationButton, Qt::LeftButton);
  EXPECT_FALSE(dialog->recentCalculationMenu->isVisible());
}

TEST_F(CalculateDialogMainWiring, EachEntryWiresItsRunButtonOnly) {
  struct Case {
    void (QVornaMain::*entry)();
    const char* what;
    int anovaRuns;   // starts from a click on "Run ANOVA"
    int clusterRuns; // from "Find clusters"
  };
  const Case cases[] = {{&QVornaMain::OnANOVA, "ANOVA", 1, 0},
                        {&QVornaMain::OnANOVAWithPermutations, "ANOVA with permutations", 1, 0},
                        {&QVornaMain::OnTTest, "t-test", 0, 0},
                        {&QVornaMain::OnTTestWithPermutations, "t-test with permutations", 0, 0},
                        {&QVornaMain::OnSourceLocalization, "source localization", 0, 0},
                        {&QVornaMain::OnClusterLevelAnalysis, "cluster level", 0, 1}};
  // The empty design's check refuses an ANOVA run with a box.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // After an ANOVA entry, so that a run button would be wired if the entry left it.
    window->OnANOVA();
    (window.get()->*c.entry)();
    // Every run request writes the exchange paths into the design first, whether it starts the
    // calculator or an ANOVA's design step then refuses it.
    const auto reachesTheRun = [this](QAbstractButton* button) {
      dialog->factorialDesign.DesignFile.clear();
      button->click();
      runs();
      return dialog->factorialDesign.DesignFile.isEmpty() ? 0 : 1;
    };
    EXPECT_EQ(reachesTheRun(dialog->runAnovaButton), c.anovaRuns);
    EXPECT_EQ(reachesTheRun(dialog->findClustersButton), c.clusterRuns);
    // The one follow-up flag of the entry.
    const int flags = dialog->followUpAnova + dialog->followUpAnovaWithPermutations +
                      dialog->followUpTTest + dialog->followUpTTestWithPermutations +
                      dialog->followUpSourceLocalization + dialog->followUpClusterLevel;
    EXPECT_EQ(flags, 1);
  }
  // The run action serves every type, the t-test's included.
  window->OnTTest();
  const qsizetype before = runs();
  window->actionRunCalculation->setEnabled(true);
  window->actionRunCalculation->trigger();
  EXPECT_EQ(runs() - before, 1);
}

// Every modeless entry of the dialog offers a visible "Cancel" that closes it, and Escape closes
// it as well: the cluster level's page had "Find clusters" only.
TEST_F(CalculateDialogMainWiring, EveryModelessEntryOffersACancelAndEscapeClosesIt) {
  struct Case {
    void (QVornaMain::*entry)();
    const char* what;
  };
  const Case cases[] = {{&QVornaMain::OnANOVA, "ANOVA"},
                        {&QVornaMain::OnANOVAWithPermutations, "ANOVA with permutations"},
                        {&QVornaMain::OnTTest, "t-test"},
                        {&QVornaMain::OnTTestWithPermutations, "t-test with permutations"},
                        {&QVornaMain::OnClusterLevelAnalysis, "cluster level"},
                        {&QVornaMain::OnERPERFAverages, "averages"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool escape : {false, true}) {
      SCOPED_TRACE(escape ? "Escape" : "Cancel");
      (window.get()->*c.entry)();
      ASSERT_TRUE(dialog->isVisible());
      // On one of the entry's tabs, as the user looks for it.
      QAbstractButton* cancel = nullptr;
      for (int tab = 0; tab < dialog->calculateTabWidget->count() && !cancel; ++tab) {
        dialog->calculateTabWidget->setCurrentIndex(tab);
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
          if (button->text() == QStringLiteral("Cancel") && button->isVisible() &&
              button->isEnabled())
            cancel = button;
      }
      ASSERT_NE(cancel, nullptr) << "no Cancel in view";
      if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
      else
        cancel->click();
      QCoreApplication::processEvents();
      EXPECT_FALSE(dialog->isVisible());
    }
  }
}

} // namespace

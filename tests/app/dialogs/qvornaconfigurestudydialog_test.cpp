// The study configuration dialog as its constructor leaves it: built on the form, the sections
// the program does not analyse out of reach, the value stores of removed tabs kept, the choices'
// stored values, the guarded wiring, and controls that reach their slots.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornafiltconfigdialog.h"

#include "dialogs/qvornafiltconfigdialog.h"
#include "docks/qvornanavigator.h"
#include "logcapture.h"
#include "mainwindow/qvornamain.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;

// Each test gets its own dialog, built without a parent, so a value one test sets can't reach the
// next.
class StudyDialogConstruction : public ::testing::Test {
protected:
  // Widgets can't be built before the application object exists. Google Test runs this before it
  // constructs the first fixture object, and so before the dialog member below.
  static void SetUpTestSuite() { vornaTest::application(); }
  QVornaConfigureStudyDialog dialog{nullptr};
};

TEST_F(StudyDialogConstruction, TwentyFiveSectionsWithTheUnanalysedOnesOutOfReach) {
  // A list row and its page share one index, so both counts must agree; the loop below relies on
  // this when it compares the stack's index with the row.
  ASSERT_EQ(dialog.analysisList->count(), 25);
  EXPECT_EQ(dialog.stackedWidget->count(), 25);
  EXPECT_EQ(dialog.stackedWidget->indexOf(dialog.startleExtPage), -1);
  // The extension page stays: its controls keep the startle filters' values.
  EXPECT_NE(dialog.startleExtPage->parent(), nullptr);
  // These are matched against the item texts exactly. A section whose text is not listed here
  // takes the selectable path below, and fails there if it can't be chosen.
  const QStringList unavailable = {"EMG", "ICG", "RESP",  "RESPCALIB",    "PULSE",
                                   "BP",  "CO2", "ACCEL", "CROSSSPECTRAL"};
  // The clicks below go to pixel positions, so the list must be laid out and shown, and tall
  // enough that a row's centre lies inside the viewport.
  dialog.resize(900, 1000);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  for (int row = 0; row < dialog.analysisList->count(); ++row) {
    QListWidgetItem* item = dialog.analysisList->item(row);
    const QString text = item->text();
    SCOPED_TRACE(text.toStdString());
    if (unavailable.contains(text)) {
      EXPECT_EQ(item->flags(), Qt::NoItemFlags);
      // The current row is whatever the previous click left, so a click that moved the selection
      // would show as a difference.
      const int before = dialog.analysisList->currentRow();
      const QRect place = dialog.analysisList->visualItemRect(item);
      QTest::mouseClick(dialog.analysisList->viewport(), Qt::LeftButton, {}, place.center());
      EXPECT_EQ(dialog.analysisList->currentRow(), before);
      continue;
    }
    EXPECT_TRUE(item->flags() & Qt::ItemIsSelectable);
    const QRect place = dialog.analysisList->visualItemRect(item);
    // visualItemRect gives viewport coordinates, and the click is sent to the viewport rather than
    // to the list itself.
    QTest::mouseClick(dialog.analysisList->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(dialog.analysisList->currentRow(), row);
    EXPECT_EQ(dialog.stackedWidget->currentIndex(), row);
  }
  // Walking through the sections is not an edit, so Apply stays off after all the clicks.
  EXPECT_FALSE(dialog.buttonApply->isEnabled());
}

// Every section name shows whole, whatever the font; the dialog opens wide enough for the
// ERP/ERF page's row of tabs where the screen has room, never wider than the screen.
TEST_F(StudyDialogConstruction, SectionNamesAndTheLongestRowOfTabsShowWhole) {
  const QRect screen = dialog.screen()->availableGeometry();
  // The limit never drops below 858: a screen 1920 wide allows 1920, while one 800 wide still
  // allows 858.
  EXPECT_LE(dialog.width(), std::max(screen.width(), 858));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QListWidget* list = dialog.analysisList;
  for (int row = 0; row < list->count(); ++row)
    EXPECT_LE(list->visualItemRect(list->item(row)).right(), list->viewport()->width())
        << list->item(row)->text().toStdString();
  // An item's rectangle can fit while its text is cut short; the column's size hint is the width
  // the contents ask for.
  EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
  dialog.stackedWidget->setCurrentWidget(dialog.ERPERFTabWidget->parentWidget());
  list->setCurrentRow(5);
  // The newly shown page gets its layout through pending events, so they run before the tab bar's
  // width is read.
  QCoreApplication::processEvents();
  // A dialog already as wide as the screen has no room to grow, so the tab row is not checked
  // there.
  if (dialog.width() < screen.width()) {
    EXPECT_GE(dialog.ERPERFTabWidget->tabBar()->width(),
              dialog.ERPERFTabWidget->tabBar()->sizeHint().width());
  }
}

TEST_F(StudyDialogConstruction, RemovedTabsKeepTheirControlsAsValueStores) {
  struct Removed {
    QTabWidget* tabs;
    QWidget* page;
  };
  const Removed removed[] = {{dialog.ERPERFTabWidget, dialog.invisibleTab},
                             {dialog.EDATabWiget, dialog.edaInvisibleTab},
                             {dialog.ECGTabWidget, dialog.ecgMiscTab},
                             {dialog.SPECTRALTabWidget, dialog.tab_5}};
  // Taking a page out of a QTabWidget does not delete it, so its pointer can still be read while
  // indexOf gives -1.
  for (const Removed& r : removed) {
    SCOPED_TRACE(r.page->objectName().toStdString());
    EXPECT_EQ(r.tabs->indexOf(r.page), -1);
  }
  // A designed filter's description written into a hidden store is there to be read.
  dialog.ECG_LowPassNum->setText(QStringLiteral("0.25 0.5 0.25"));
  EXPECT_EQ(dialog.ECG_LowPassNum->text(), "0.25 0.5 0.25");
  EXPECT_TRUE(dialog.ecgMiscTab->isAncestorOf(dialog.ECG_LowPassNum));
}

TEST_F(StudyDialogConstruction, ChoicesStoreTheirValuesWhateverTheirTexts) {
  const struct {
    QComboBox* combo;
    const char* first;
    const char* second;
  } rows[] = {{dialog.EDA_DecompositionMethodCombo, "Continuous", nullptr}, // one method offered
              {dialog.MARKERAnalysisModeCombo, "standard", "modify"},
              {dialog.MARKERAnalysisTypeCombo, "standard", "parametric"},
              {dialog.STARTLEStopbandCenterCombo, "50", "60"},
              {dialog.STARTLENormalizationTypeCombo, "z-value", "T-Score"},
              {dialog.RESULTS_StorageTypeCombo, "MATLAB", "DATABASE"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.combo->objectName().toStdString());
    // The stored value is the item's data, not its visible text. An entry added without data would
    // read as an empty string and fail here.
    EXPECT_EQ(row.combo->itemData(0).toString(), row.first);
    // A null second value means the combo must offer exactly one entry.
    if (row.second)
      EXPECT_EQ(row.combo->itemData(1).toString(), row.second);
    else
      EXPECT_EQ(row.combo->count(), 1);
  }
}

TEST_F(StudyDialogConstruction, LineMenusHoldTheirEntriesInOrderAndTheFilterDialogWaits) {
  const QList<QAction*> widths = dialog.lineWidthMenu->actions();
  // The size is asserted because the loop indexes up to 6; names count from 1, so widths[0] is
  // actionLineWidth1 and widths[6] is actionLineWidth7.
  ASSERT_EQ(widths.size(), 7);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(widths[i]->objectName(), QStringLiteral("actionLineWidth%1").arg(i + 1));
  const QList<QAction*> styles = dialog.lineStyleMenu->actions();
  ASSERT_EQ(styles.size(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(styles[i]->objectName(), QStringLiteral("actionLineStyle%1").arg(i + 1));
  ASSERT_NE(dialog.filterDialog, nullptr);
  // As a child of the dialog, the filter dialog is destroyed along with it.
  EXPECT_EQ(dialog.filterDialog->parent(), &dialog);
  EXPECT_FALSE(dialog.filterDialog->isVisible());
  EXPECT_EQ(dialog.editTextConfigButton->defaultAction(), dialog.actionTextEditConfig);
}

TEST_F(StudyDialogConstruction, TheControlsTheProgramReachesAreTheFormsAndReachTheirSlots) {
  EXPECT_TRUE(dialog.viewaverageOptions->isAncestorOf(dialog.ncolorEdit));
  // The search goes through all descendants, so a second spin box of the same name anywhere in the
  // dialog would make this 2.
  EXPECT_EQ(dialog.findChildren<QSpinBox*>(QStringLiteral("ncolorEdit")).size(), 1);
  // A spin box signals only when its value changes, so the test needs a number other than the
  // current one; the field itself starts at -20.
  dialog.cutrealbotXRotSpin->setValue(12);
  EXPECT_EQ(dialog.cutRealBotXRot, 12);
  dialog.colorbyampEdit->setValue(2.5);
  EXPECT_FLOAT_EQ(dialog.colorByAmp, 2.5f);
  dialog.pcolorCoverRangeSpin->setValue(0.3);
  // The spin box holds a double and the field a float; 0.3 is exact in neither, so the comparison
  // allows for rounding.
  EXPECT_FLOAT_EQ(dialog.pColorCoverRange, 0.3f);
  dialog.ncolorEdit->setValue(33);
  EXPECT_EQ(dialog.nColors, 33);
  dialog.fvalueButton->click();
  EXPECT_EQ(dialog.currentColorMode, 4);
  // The colour state starts from what the form shows.
  QVornaConfigureStudyDialog fresh(nullptr);
  EXPECT_FLOAT_EQ(fresh.pColorCoverRange, float(fresh.pcolorCoverRangeSpin->value()));
  EXPECT_EQ(fresh.cutRealBotXRot, -20);
  EXPECT_EQ(fresh.nColors, 20);
}

// A missing sender or receiver leaves that one row unconnected and says so in the log.
TEST_F(StudyDialogConstruction, SafeConnectSkipsAMissingSenderOrReceiverWithAWarning) {
  // The capture must exist before the calls whose warnings it collects.
  vornaTest::LogCapture log;
  // A typed null pointer still lets the signal be matched to its sender's class.
  QSpinBox* missing = nullptr;
  EXPECT_FALSE(QVornaConfigureStudyDialog::safeConnect(
      missing, &QSpinBox::valueChanged, &dialog, &QVornaConfigureStudyDialog::setApplyEnabled));
  EXPECT_TRUE(log.contains("safeConnect skipped (null sender)"));
  QVornaConfigureStudyDialog* nobody = nullptr;
  EXPECT_FALSE(QVornaConfigureStudyDialog::safeConnect(
      dialog.sensorRenderModelCheck, &QAbstractButton::toggled, nobody,
      &QVornaConfigureStudyDialog::setApplyEnabled));
  EXPECT_TRUE(log.contains("safeConnect skipped (null receiver/context)"));
  // Cleared first so that the later setChecked(true) is a real change; a box already checked would
  // emit nothing.
  dialog.sensorRenderModelCheck->setChecked(false);
  EXPECT_TRUE(QVornaConfigureStudyDialog::safeConnect(
      dialog.sensorRenderModelCheck, &QAbstractButton::toggled, &dialog,
      &QVornaConfigureStudyDialog::setApplyEnabled));
  dialog.sensorRenderModelCheck->setChecked(true);
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
}

} // namespace

namespace {

// In the program: the axes colour buttons show the navigator's colours once the window has
// handed the dialog its components, and the window's colour-mode actions reach the dialog.
TEST(StudyDialogInTheWindow, AxesButtonsShowTheNavigatorsColoursAndColourActionsReachTheDialog) {
  // Held to the end of the test, because the dialog pointer is taken from this window.
  const auto window = vornaTest::mainWindow();
  QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->links.navigator, nullptr);
  const QColor background = *dialog->links.navigator->AxesBackGroundColor;
  const QImage swatch = dialog->axesBackGroundColorButton->icon().pixmap(16, 16).toImage();
  // Samples the middle of the 16 by 16 swatch, away from its edges.
  EXPECT_EQ(swatch.pixelColor(8, 8), background);
  window->actionPColor->trigger();
  EXPECT_EQ(dialog->currentColorMode, 2);
  // The mode is 2 by now, so reading 0 shows that this second action took effect too.
  window->actionNColor->trigger();
  EXPECT_EQ(dialog->currentColorMode, 0);
}

} // namespace

// The study configuration form as the dialog receives it from setupUi: the frame (header row,
// section list, page stack, buttons, actions), the connections the form makes itself and the
// states it leaves; then the ECG and EDA pages control by control. The form is set up on a plain
// dialog named as the program's study configuration dialog (tests/support/studyoptionsform.h).
#include "studyoptionsform.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace {

using vornaTest::studyOptionsForm;

// Pairs one row of the section list with its page in the stack. The page is given as an object
// name, not a pointer, because the table exists before any form does.
struct SectionRow {
  const char* text;
  const char* icon;
  const char* page;
};

// The index in this table is both the list row and the stack index: entry 5 is ERP/ERF, so
// erperfOptions must be page 5. The tests below loop over a literal 25, so adding or removing an
// entry means changing those counts too; with fewer entries the loops would read past the end.
const SectionRow kSectionRows[] = {
    {"ECG", ":/Resource/AnalysisType_ECG.png", "ecgOptions"},
    {"EDA", ":/Resource/AnalysisType_EDA.png", "edaOptions"},
    {"STARTLE", ":/Resource/AnalysisType_STARTLE.png", "startleOptions"},
    {"EMG", ":/Resource/AnalysisType_EMG.png", "emgOptions"},
    {"MARKER", ":/Resource/AnalysisType_MARKER.png", "markerOptions"},
    {"ERP/ERF", ":/Resource/AnalysisType_ERP.png", "erperfOptions"},
    {"ICG", ":/Resource/AnalysisType_ICG.png", "icgOptions"},
    {"RESP", ":/Resource/AnalysisType_RESP.png", "respOptions"},
    {"RESPCALIB", ":/Resource/AnalysisType_RESPCALIB.png", "respcalOptions"},
    {"PULSE", ":/Resource/AnalysisType_PULSE.png", "pulseOptions"},
    {"BP", ":/Resource/AnalysisType_BP.png", "bpOptions"},
    {"CO2", ":/Resource/AnalysisType_CO2.png", "co2Options"},
    {"ACCEL", ":/Resource/AnalysisType_ACCEL.png", "accelOptions"},
    {"SPECTRAL", ":/Resource/AnalysisType_SPECTRAL.png", "spectralOptions"},
    {"CROSSSPECTRAL", ":/Resource/AnalysisType_CROSSSPECTRAL.png", "crossspectralOptions"},
    {"WAVELET", ":/Resource/AnalysisType_WAVE.png", "waveletOptions"},
    {"VIEWRAW", ":/Resource/AnalysisType_VIEWRAW.png", "viewrawOptions"},
    {"VIEWEPOCH", ":/Resource/AnalysisType_VIEWEPOCH.png", "viewepochOptions"},
    {"VIEWAVERAGE", ":/Resource/AnalysisType_VIEWAVG.png", "viewaverageOptions"},
    {"VIEWRESULTS", ":/Resource/AnalysisType_VIEWSQL.png", "viewsqlOptions"},
    {"VIEWWAVELET", ":/Resource/AnalysisType_VIEWWAVE.png", "viewwaveletOptions"},
    {"RESULTS", ":/Resource/AnalysisType_SQL.png", "sqlOptions"},
    {"Channel naming", ":/Resource/ChannelNaming.png", "channelnamingOptions"},
    {"Optional channels", ":/Resource/OptionalChannels.png", "optionalchannelsOptions"},
    {"Sensor configurations", ":/Resource/EditDefaultVcfg_60.png", "sensorconfigurationOptions"},
};

// True when the picture behind a resource path can be drawn (the icon of a missing file is
// empty at every size).
bool drawable(const QIcon& icon) { return !icon.isNull() && !icon.pixmap(24, 24).isNull(); }

TEST(StudyOptionsFrame, SectionListHasItsTwentyFiveRowsWithTextsAndIcons) {
  const auto form = studyOptionsForm();
  QListWidget* list = form->ui.analysisList;
  // Asserted, not just expected: item() returns null for a row that doesn't exist, and the loop
  // dereferences it.
  ASSERT_EQ(list->count(), 25);
  for (int row = 0; row < 25; ++row) {
    SCOPED_TRACE(kSectionRows[row].text);
    const QListWidgetItem* item = list->item(row);
    EXPECT_EQ(item->text(), QLatin1String(kSectionRows[row].text));
    // Checked apart from the icon, so that a failure tells a missing resource from a picture that
    // is there but cannot be drawn.
    EXPECT_TRUE(QFile::exists(QLatin1String(kSectionRows[row].icon)));
    EXPECT_TRUE(drawable(item->icon()));
  }
  // With no current row at first, choosing row 0 is a change as well and emits the row signal.
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_EQ(list->iconSize(), QSize(24, 24));
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(list->uniformItemSizes());
  // Sorting would break the match of row and page: ACCEL would move from row 12 to row 0, while
  // its page stays at index 12.
  EXPECT_FALSE(list->isSortingEnabled());
}

TEST(StudyOptionsFrame, StackHoldsTwentySixPagesInListOrderAndShowsPageTwenty) {
  const auto form = studyOptionsForm();
  QStackedWidget* stack = form->ui.stackedWidget;
  // The 25 pages that have a list row, plus the startle extension page.
  ASSERT_EQ(stack->count(), 26);
  for (int row = 0; row < 25; ++row)
    EXPECT_EQ(stack->widget(row)->objectName(), QLatin1String(kSectionRows[row].page)) << row;
  // The extension page has to come last. Anywhere earlier it would push the later pages one index
  // away from their list rows.
  EXPECT_EQ(stack->widget(25)->objectName(), QStringLiteral("startleExtPage"));
  EXPECT_EQ(stack->widget(25), form->ui.startleExtPage);
  // Index 20 is VIEWWAVELET in the table. The list has no current row at this point, so list and
  // stack agree only once a row is chosen.
  EXPECT_EQ(stack->currentIndex(), 20);
  EXPECT_EQ(stack->currentWidget(), form->ui.viewwaveletOptions);
}

TEST(StudyOptionsFrame, ChoosingEachListRowShowsItsPage) {
  const auto form = studyOptionsForm();
  // Backwards, so that no row is the stack's current index already.
  for (int row = 24; row >= 0; --row) {
    // Set from code, yet it goes the same way as a click: the list emits its row change and the
    // form's own connection turns the stack. The test itself never touches the stack's index here.
    form->ui.analysisList->setCurrentRow(row);
    EXPECT_EQ(form->ui.stackedWidget->currentIndex(), row);
    EXPECT_EQ(form->ui.stackedWidget->currentWidget()->objectName(),
              QLatin1String(kSectionRows[row].page));
  }
  // Once the dialog has taken the extension page out, every page has its row.
  form->ui.stackedWidget->removeWidget(form->ui.startleExtPage);
  // removeWidget() takes the page out of the stack without deleting it, so 26 pages become 25, the
  // number of rows.
  EXPECT_EQ(form->ui.stackedWidget->count(), form->ui.analysisList->count());
}

TEST(StudyOptionsFrame, DialogKeepsItsNameAndGetsSizeFontIconAndTitle) {
  const auto form = studyOptionsForm();
  QDialog* dialog = form->dialog.get();
  EXPECT_EQ(dialog->objectName(), QStringLiteral("QVornaConfigureStudyDialog"));
  EXPECT_EQ(dialog->size(), QSize(858, 1036));
  // 16777215 is Qt's widget size limit, so the dialog has no maximum of its own and can be
  // enlarged freely.
  EXPECT_EQ(dialog->maximumSize(), QSize(16777215, 16777215));
  EXPECT_EQ(dialog->font().family(), QStringLiteral("Lucida Grande"));
  EXPECT_EQ(dialog->font().pointSize(), 9);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Configure study:"));
  EXPECT_TRUE(drawable(dialog->windowIcon()));

  // The counterpart to the named dialog: the form gives its own name only to a dialog that has
  // none, which is why the name checked above survives the setup.
  QDialog unnamed;
  Ui::QVornaOptions ui;
  QVornaForms::setUp(ui, &unnamed);
  EXPECT_EQ(unnamed.objectName(), QStringLiteral("QVornaOptions"));
}

TEST(StudyOptionsFrame, ActionsAreChildrenOfTheDialogInOrderWithTextsAndIcons) {
  const auto form = studyOptionsForm();
  const struct {
    QAction* action;
    const char* name;
    const char* text;
  } actions[] = {
      {form->ui.actionTextEditConfig, "actionTextEditConfig", "edit configuration"},
      {form->ui.actionDeleteCoefficients, "actionDeleteCoefficients", "delete coefficients"},
      {form->ui.actionSelectSensorColor, "actionSelectSensorColor", "SelectSensorColor"},
      {form->ui.actionSelectCoverColor, "actionSelectCoverColor", "SelectCoverColor"},
      {form->ui.actionFlipColorMap, "actionFlipColorMap", "FlipColorMap"},
      {form->ui.actionLineWidth1, "actionLineWidth1", "LineWidth1"},
      {form->ui.actionLineWidth2, "actionLineWidth2", "LineWidth2"},
      {form->ui.actionLineWidth3, "actionLineWidth3", "LineWidth3"},
      {form->ui.actionLineWidth4, "actionLineWidth4", "LineWidth4"},
      {form->ui.actionLineWidth5, "actionLineWidth5", "LineWidth5"},
      {form->ui.actionLineWidth6, "actionLineWidth6", "LineWidth6"},
      {form->ui.actionLineWidth7, "actionLineWidth7", "LineWidth7"},
      {form->ui.actionLineStyle1, "actionLineStyle1", "LineStyle1"},
      {form->ui.actionLineStyle2, "actionLineStyle2", "LineStyle2"},
      {form->ui.actionLineStyle3, "actionLineStyle3", "LineStyle3"},
      {form->ui.actionLineStyle4, "actionLineStyle4", "LineStyle4"},
      {form->ui.actionLineStyle5, "actionLineStyle5", "LineStyle5"},
      {form->ui.actionDeleteWindowSettings, "actionDeleteWindowSettings", "deleteWindowSettings"},
      {form->ui.actionEditQSensorConfig, "actionEditQSensorConfig", "edit configuration file"},
  };
  // Direct children only, since widgets inside the dialog may own actions themselves and those
  // would upset the count. The children come in the order they were added, which lets the loop
  // compare by index.
  const QList<QAction*> children =
      form->dialog->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(children.size(), 19);
  for (int i = 0; i < 19; ++i) {
    SCOPED_TRACE(actions[i].name);
    EXPECT_EQ(children[i], actions[i].action);
    EXPECT_EQ(actions[i].action->objectName(), QLatin1String(actions[i].name));
    EXPECT_EQ(actions[i].action->text(), QLatin1String(actions[i].text));
    EXPECT_TRUE(drawable(actions[i].action->icon()));
    // The colour map flip is the one action with an on/off state; the comparison yields true for
    // that row alone.
    EXPECT_EQ(actions[i].action->isCheckable(), actions[i].action == form->ui.actionFlipColorMap);
    // The form places no action anywhere; the dialog builds the menus.
    EXPECT_TRUE(actions[i].action->associatedObjects().isEmpty());
  }
  // Needs its own check because an action without a tooltip falls back to its text, here "edit
  // configuration".
  EXPECT_EQ(form->ui.actionTextEditConfig->toolTip(),
            QStringLiteral("open configurationfile in texteditor"));
}

TEST(StudyOptionsFrame, HeaderPathFieldIsReadOnlyAndHoldsAtMostFourHundredCharacters) {
  const auto form = studyOptionsForm();
  QLineEdit* path = form->ui.studyDefinitionFilePathEdit;
  EXPECT_EQ(form->ui.label_37->text(), QStringLiteral("Study definition at:"));
  // The trailing space is part of the text.
  EXPECT_EQ(path->text(), QStringLiteral("test "));
  EXPECT_TRUE(path->isReadOnly());
  EXPECT_FALSE(path->hasFrame());
  // Read-only stops the user's typing, not setText(). The maximum length applies to both, so 500
  // characters are cut to 400.
  path->setText(QString(500, QLatin1Char('a')));
  EXPECT_EQ(path->text().size(), 400);
  EXPECT_EQ(path->styleSheet(), QStringLiteral("QLineEdit{\tcolor: RGB(125,0,125);}"));
  EXPECT_EQ(form->ui.editTextConfigButton->text(), QStringLiteral("..."));
  EXPECT_TRUE(drawable(form->ui.editTextConfigButton->icon()));
}

TEST(StudyOptionsFrame, ButtonRowStatesTextsAndShortcuts) {
  const auto form = studyOptionsForm();
  const struct {
    QPushButton* button;
    const char* text;
    bool enabled, autoDefault, isDefault;
  } buttons[] = {
      {form->ui.buttonRestoreDefaultValues, "Restore default values", true, true, false},
      {form->ui.buttonApply, "Apply", false, false, false},
      {form->ui.buttonCancel, "&Cancel", true, false, false},
      {form->ui.buttonOk, "&Ok", true, false, true},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.text);
    EXPECT_EQ(b.button->text(), QLatin1String(b.text));
    EXPECT_EQ(b.button->isEnabled(), b.enabled);
    // A push button inside a dialog is auto-default unless told otherwise, so the three false
    // values show that the form switches it off. Restore keeps it, so Enter presses that button
    // while it has the focus, and Ok otherwise.
    EXPECT_EQ(b.button->autoDefault(), b.autoDefault);
    EXPECT_EQ(b.button->isDefault(), b.isDefault);
    // Where Qt supports mnemonics, setting a text such as "&Cancel" also installs Alt+C as the
    // shortcut. The form therefore has to clear the shortcut after setting the text; the other way
    // round it would come back.
    EXPECT_TRUE(b.button->shortcut().isEmpty());
  }
}

// Slots run in the order they were connected. The form connects Ok to closing the dialog during
// setup, so any handler added later finds the dialog already hidden and must not rely on it being
// visible.
TEST(StudyOptionsFrame, OkClosesTheDialogBeforeAHandlerConnectedAfterSetupUiRuns) {
  const auto form = studyOptionsForm();
  // Shown first, as a dialog that was never visible would pass the checks below without any
  // closing.
  form->dialog->show();
  ASSERT_TRUE(form->dialog->isVisible());
  // Starts as true, so a handler that never runs fails the check instead of passing it.
  bool visibleInHandler = true;
  int handled = 0;
  QObject::connect(form->ui.buttonOk, &QPushButton::clicked, form->dialog.get(), [&] {
    visibleInHandler = form->dialog->isVisible();
    ++handled;
  });
  QTest::mouseClick(form->ui.buttonOk, Qt::LeftButton);
  EXPECT_EQ(handled, 1);
  EXPECT_FALSE(visibleInHandler);
  EXPECT_FALSE(form->dialog->isVisible());
}

} // namespace

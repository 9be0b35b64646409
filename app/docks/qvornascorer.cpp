// Widget of the scoring dock: trial navigation, scoring decisions and the trial's status table.
#include "docks/qvornascorer.h"

#include "analysis/startlescore.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/dialogfont.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "widgets/numberentry.h"

#include <QtCore/QScopedValueRollback>

#include <cmath>
#include <limits>

namespace QVornaDockWidgets {

namespace {

using QVornaDataProcessing::StartleScore;

// A value the trial has none of (a zeroed or invalid trial's latencies) leaves its field empty.
QString number(double v) { return std::isnan(v) ? QString() : QVornaWidgets::shownNumber(v); }

} // namespace

// Wires the form's buttons to the slots; links is still empty at this point, so the slots have to
// cope with null components. Navigation runs through jumpTo, which stores the current trial in the
// document, moves the plot's time range and refreshes table and buttons. Accept, zero and invalid
// run through decide, which writes into the score trace and then moves on by jumpTo. setupUi has
// to come first, because it creates the widgets used below.
QVornaScorer::QVornaScorer(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  // The form caps the group's height below what its buttons need with some fonts.
  QVornaDialogs::growToLayout(*scoringGroup);
  connect(acceptButton, &QPushButton::clicked, this, &QVornaScorer::OnAcceptButton);
  connect(invalidButton, &QPushButton::clicked, this, &QVornaScorer::OnInvalidButton);
  connect(clearButton, &QPushButton::clicked, this, &QVornaScorer::OnClearButton);
  connect(autoEditButton, &QPushButton::clicked, this, &QVornaScorer::OnAutoEditButton);
  connect(zeroButton, &QPushButton::clicked, this, &QVornaScorer::OnZeroButton);
  connect(jumpOneForwardButton, &QPushButton::clicked, this, &QVornaScorer::OnJumpOneForwardButton);
  connect(jumpOneBackwardButton, &QPushButton::clicked, this,
          &QVornaScorer::OnJumpOneBackwardButton);
  connect(jumpToEndButton, &QPushButton::clicked, this, &QVornaScorer::OnJumpToEndButton);
  connect(jumpToStartButton, &QPushButton::clicked, this, &QVornaScorer::OnJumpToStartButton);
  // Checked by the form before this connection: the start state is not passed on.
  connect(blockFreeNavigationCheck, &QCheckBox::toggled, this,
          &QVornaScorer::OnBlockFreeNavigationCheck);
  // This signal also fires when code changes the index, not just the user; fillingTrialCombo lets
  // jumpTo tell the two apart.
  connect(jumpToEdit, &QComboBox::currentIndexChanged, this, &QVornaScorer::OnJumpToTrial);
}

bool QVornaScorer::startleActive() const {
  return links.mainWindow && links.mainWindow->currentAnalysisType() == QVorna::STARTLE;
}

int QVornaScorer::trialCount() const { return links.doc ? links.doc->startleTrialCount : 0; }

// Zero-based; -1 without a document, a value that jumpTo, decide and updateTrialInfo reject.
int QVornaScorer::currentTrial() const { return links.doc ? links.doc->currentStartleTrial : -1; }

// Returns a pointer into the document's data, so it is fetched anew for each use and not kept. No
// document, no data set and fewer than five traces all give null, and callers test for that.
vornaData::vornaDataTrace* QVornaScorer::scoreTrace() const {
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  const vornaData::vornaDataSet* ds = doc ? doc->dataSets.value(0, nullptr) : nullptr;
  if (!ds || ds->dataTraces.size() < 5)
    return nullptr;
  return ds->dataTraces[4];
}

// The one place in this class that changes the document's current trial. A trial outside 0 ...
// trialCount() - 1 is ignored, so callers may pass a computed index unchecked.
void QVornaScorer::jumpTo(int trial) {
  if (fillingTrialCombo || !startleActive() || !links.doc)
    return;
  QVornaMainWindow::QVornaDoc& doc = *links.doc;
  if (trial < 0 || trial >= trialCount())
    return;
  doc.currentStartleTrial = trial;
  {
    // The selector names the trial shown, however the user got there.
    const QScopedValueRollback<bool> filling(fillingTrialCombo, true);
    // setCurrentIndex emits currentIndexChanged at once, which comes back here through
    // OnJumpToTrial; the flag ends that nested call at the first test. The range check matters
    // because an index past the last entry would leave the box with no selection.
    if (trial < jumpToEdit->count())
      jumpToEdit->setCurrentIndex(trial);
  }
  // The trial count and the list of trial windows are separate values, so the index is checked
  // again before the list is read. Without an entry the plot keeps its range, while the table and
  // buttons still follow.
  if (size_t(trial) < doc.startleTrials.size()) {
    const double p = doc.startleTrials[size_t(trial)].start;
    const double onset = doc.studyDefinition.STARTLE_StartleOnsetPosition / 1000.0;
    const double total = doc.studyDefinition.STARTLE_TotalWindowSize / 1000.0;
    if (!doc.graphicsScales)
      doc.graphicsScales = new QVornaPlot::QVornaGraphicsScales(&doc);
    // The settings are divided by 1000 to match the trial's start in seconds. With an onset
    // position of 100, a total window of 500 and a start at 12.0 s, the plot shows 11.9 to 12.4 s:
    // 0.1 s before the start and 0.4 s after it.
    doc.graphicsScales->tMin = p - onset;
    doc.graphicsScales->tMax = p + (total - onset);
    if (links.graphicsView)
      links.graphicsView->updateVisibleRange(true);
  }
  // Both calls read the current trial back from the document, so they have to follow its
  // assignment above.
  updateTrialInfo();
  updateJumpEnabled();
}

void QVornaScorer::OnJumpToTrial(int index) { jumpTo(index); }

void QVornaScorer::OnJumpToStartButton() { jumpTo(0); }

// With no trials this passes -1, which jumpTo rejects.
void QVornaScorer::OnJumpToEndButton() { jumpTo(trialCount() - 1); }

void QVornaScorer::OnJumpOneBackwardButton() {
  if (currentTrial() >= 1)
    jumpTo(currentTrial() - 1);
}

void QVornaScorer::OnJumpOneForwardButton() {
  // Without a document this compares -1 with -1 and nothing happens. With three trials and none
  // current yet (-1), it goes to trial 0.
  if (currentTrial() < trialCount() - 1)
    jumpTo(currentTrial() + 1);
}

// Callers set at most one of the two arguments; accept passes both as false, which clears the two
// flags and leaves the stored values alone. The trial counts as edited in all three cases.
void QVornaScorer::decide(bool invalid, bool zero) {
  if (!startleActive())
    return;
  vornaData::vornaDataTrace* trace = scoreTrace();
  const int c = currentTrial();
  // Checked against the score list itself, which is separate from the trial count used for
  // navigation.
  if (!trace || c < 0 || size_t(c) >= trace->StartleTrials.size())
    return;
  vornaData::vornaStartleTrial& t = trace->StartleTrials[size_t(c)];
  QVornaDataProcessing::setStartleFlag(t, StartleScore::IsEdited, true);
  if (links.mainWindow)
    links.mainWindow->noteUnsavedEdit(QVornaMainWindow::QVornaMain::EditedStartleScores);
  QVornaDataProcessing::setStartleFlag(t, StartleScore::IsInvalid, invalid);
  QVornaDataProcessing::setStartleFlag(t, StartleScore::IsZero, zero);
  if (invalid || zero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Overwrites the scored values. Both decisions drop the latencies to NaN, shown as empty
    // fields; the amplitude becomes 0.0 for a zero response, a real measurement, but NaN for an
    // invalid trial.
    QVornaDataProcessing::setStartleValue(t, StartleScore::OnsetLatency, nan);
    QVornaDataProcessing::setStartleValue(t, StartleScore::ResponseLatency, nan);
    QVornaDataProcessing::setStartleValue(t, StartleScore::ResponseAmplitude, zero ? 0.0 : nan);
  }
  // With ten trials, a decision on index 8 moves to 9, and one on 9 stays there. jumpTo refreshes
  // the table itself, so only the last trial needs the direct call.
  if (c < trialCount() - 1)
    jumpTo(c + 1);
  else
    updateTrialInfo(); // the last trial: its new decision shows at once
}

void QVornaScorer::OnAcceptButton() { decide(false, false); }

void QVornaScorer::OnZeroButton() { decide(false, true); }

void QVornaScorer::OnInvalidButton() { decide(true, false); }

void QVornaScorer::OnAutoEditButton() {
  if (!startleActive() || !links.graphicsView)
    return;
  links.graphicsView->rescoreStartleTrial(currentTrial());
  // Runs after the rescoring so that the table is read from the trial's scores as they then stand.
  updateTrialInfo();
}

void QVornaScorer::OnClearButton() {
  if (!startleActive())
    return;
  const QMessageBox::StandardButton answer = QVornaUi::askWithButtons(
      this, QMessageBox::Question, tr("VORNA (Qt version)"),
      tr("By resetting you will lose all changes and scoring decisions to restart from scratch."),
      tr("Do you really wish to continue?"),
      QList<QPair<QMessageBox::StandardButton, QString>>{{QMessageBox::Ok, tr("OK")},
                                                         {QMessageBox::Cancel, tr("Cancel")}},
      QMessageBox::Cancel);
  // Cancel is the default button, and any answer other than OK leaves the scores as they are.
  if (answer != QMessageBox::Ok)
    return;
  // Replaces the whole list, edited flags included, so references to its former elements must not
  // be used afterwards. The original list is only copied and can serve another reset.
  if (vornaData::vornaDataTrace* trace = scoreTrace())
    trace->StartleTrials = trace->StartleTrialsOriginal;
  OnJumpToStartButton();
}

void QVornaScorer::OnBlockFreeNavigationCheck(bool checked) {
  if (links.graphicsView)
    links.graphicsView->setNavigationBlocked(checked);
}

// Takes its state from the document, not from the combo box, so the document's trial count and
// current trial must be up to date before the call.
void QVornaScorer::updateJumpEnabled() {
  const int n = trialCount();
  const int c = currentTrial();
  const bool any = n > 0;
  for (QWidget* w :
       {static_cast<QWidget*>(jumpToEdit), static_cast<QWidget*>(blockFreeNavigationCheck),
        static_cast<QWidget*>(acceptButton), static_cast<QWidget*>(invalidButton),
        static_cast<QWidget*>(clearButton), static_cast<QWidget*>(autoEditButton)})
    w->setEnabled(any);
  if (!any) {
    for (QWidget* w :
         {jumpToStartButton, jumpOneBackwardButton, jumpOneForwardButton, jumpToEndButton})
      w->setEnabled(false);
    return;
  }
  // Without a valid current trial the four jump buttons keep the state they had.
  if (c < 0 || c > n - 1)
    return;
  // With three trials, index 0 allows only forward, 1 both directions and 2 only backward. A
  // single trial has forward enabled through the second condition.
  const bool forward = c < n - 1 || n == 1;
  const bool backward = c > 0;
  jumpOneForwardButton->setEnabled(forward);
  jumpToEndButton->setEnabled(forward);
  jumpOneBackwardButton->setEnabled(backward);
  jumpToStartButton->setEnabled(backward);
}

// Clearing, adding the first entry and setting the index can each emit currentIndexChanged. The
// guard holds to the end of the function, so filling the box neither changes the document's
// current trial nor moves the plot.
void QVornaScorer::setTrialCount(int count) {
  const QScopedValueRollback<bool> filling(fillingTrialCombo, true);
  jumpToEdit->clear();
  for (int i = 1; i <= count; ++i)
    jumpToEdit->addItem(QString::number(i));
  // Entry 0 carries the label "1". With a count of 0 the box is empty and stays without a
  // selection.
  jumpToEdit->setCurrentIndex(0);
  updateJumpEnabled();
}

void QVornaScorer::updateTrialInfo() {
  const int c = currentTrial();
  const vornaData::vornaDataTrace* trace = scoreTrace();
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  // Without a score for the trial (too few traces, a short list) there is nothing to show.
  if (!doc || !trace || c < 0 || size_t(c) >= trace->StartleTrials.size() ||
      size_t(c) >= doc->startleTrials.size()) {
    messageLabel->setText(tr("No score for this trial."));
    return;
  }
  const vornaData::vornaStartleTrial& t = trace->StartleTrials[size_t(c)];
  const auto value = [&t](StartleScore f) { return QVornaDataProcessing::startleValue(t, f); };
  const double p = doc->startleTrials[size_t(c)].start;
  const double baseline = value(StartleScore::BaselineAmplitude);
  const bool zero = QVornaDataProcessing::startleFlag(t, StartleScore::IsZero);
  // The response is shown relative to the baseline: an amplitude of 80 over a baseline of 5 gives
  // 75. A zeroed trial stores 0.0, which the subtraction would turn into -5, so it is set to 0
  // directly. For an invalid trial the NaN carries through and the field stays empty.
  const double response = zero ? 0.0 : value(StartleScore::ResponseAmplitude) - baseline;
  // The two single arg calls fill %1 and %2, then the call with seven strings fills %3 to %9 in
  // one pass; the order of the arguments must match the rows. Index 0 of 12 trials reads "1 of
  // 12".
  messageLabel->setText(
      tr("<table border=0><tr><td>Trial:&nbsp;&nbsp;</td><td>%1 of %2</td></tr><tr><td>Probe "
         "onset [s]:&nbsp;&nbsp;</td><td>%3</td></tr><tr><td>Baseline "
         "amplitude:&nbsp;&nbsp;</td><td>%4</td></tr><tr><td>Response "
         "amplitude:&nbsp;&nbsp;</td><td>%5</td></tr><tr><td>Onset latency "
         "[ms]:&nbsp;&nbsp;</td><td>%6</td></tr><tr><td>Response latency "
         "[ms]:&nbsp;&nbsp;</td><td>%7</td></tr><tr><td>Condition:&nbsp;&nbsp;</td><td>%8</td></"
         "tr><tr><td>Edited:&nbsp;&nbsp;</td><td>%9</td></tr></table>")
          .arg(c + 1)
          .arg(trialCount())
          .arg(number(p), number(baseline), number(response),
               number(QVornaDataProcessing::startleLatencyMs(value(StartleScore::OnsetLatency), p)),
               number(
                   QVornaDataProcessing::startleLatencyMs(value(StartleScore::ResponseLatency), p)),
               QString::number(doc->startleTrials[size_t(c)].conditionCode),
               QVornaDataProcessing::startleFlag(t, StartleScore::IsEdited) ? tr("true")
                                                                            : tr("false")));
}

// Disabling a group also disables the widgets inside it, but Qt keeps each one's own setting, so
// the states set by updateJumpEnabled return when the group is enabled again. The emptied table
// does not return by itself; it needs the next updateTrialInfo.
void QVornaScorer::setScoringEnabled(bool enabled) {
  scoring = enabled;
  navigationGroup->setEnabled(enabled);
  scoringGroup->setEnabled(enabled);
  statusGroup->setEnabled(enabled);
  if (!enabled)
    messageLabel->clear();
}

} // namespace QVornaDockWidgets

// R-wave editing in the graphics view: single insertions, continuations and deletions, events set
// missing and active again, the R-wave boxes and the editing keys. Every edit is one entry of the
// main window's edit history whose children change the R list and the IBI series together.
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsrwaveboxes.h"
#include "views/qvornagraphicsundocommand.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QRubberBand>

#include <cmath>
#include <limits>

namespace QVornaMainWindow {

using QVornaDockWidgets::EditTarget;
using QVornaDockWidgets::EditType;
using QVornaDockWidgets::QVornaUndoCommand;

namespace {
Q_LOGGING_CATEGORY(rWaveLog, "vorna")

// One child of an entry with the values an edit names; everything else 0, empty or NaN.
struct Child {
  // Index into dataTraces: the current trace for children that change events or their flags, the
  // trace of a derived series for those that change samples or values.
  int signal = 0;
  // Stays 0 in the insertions, deletions and box edits, which work on the trace's first event
  // list. setEventState is the one place that sets it.
  int list = 0;
  int type = 0;
  int target = 0;
  // Holds milliseconds for IBI samples and values, but a state for children aimed at EventStates:
  // 1.0 for active, 0.0 for missing.
  double newValue = 0.0;
  double newTime = 0.0;
  // For an insertion, the position the new element takes, so elements from there on move up by
  // one. For a correction or a flag it equals oldIndex.
  int newIndex = 0;
  double oldValue = 0.0;
  double oldTime = 0.0;
  int oldIndex = 0;
  // The vectors serve the box edits, where one child carries a whole series. The other edits leave
  // them empty and use the single values above.
  arma::vec newValues;
  arma::vec newTimes;
  std::vector<int32_t> newIndices;
  arma::vec oldValues;
  arma::vec oldTimes;
  std::vector<int32_t> oldIndices;
};

} // namespace

// What a single or box edit works on. Event k of `r` and sample k of `ibi` belong to the same
// beat, and the sample is the time to the following beat in milliseconds: beats at 1.0 s and 1.8 s
// give 800 at index 0, while the last beat has no interval and gets NaN. The edits keep the two in
// step by inserting or deleting at the same index in both. The pointers are borrowed from the
// document and own nothing.
struct QVornaGraphicsView::RWaveEdit {
  vornaData::vornaDataTrace* ecg = nullptr;
  std::vector<vornaData::vornaEvent>* r = nullptr;
  vornaData::vornaDataTrace* ibi = nullptr;
  // Kept beside the pointer because the children name a trace by its index, and axesList is
  // addressed with the same index.
  int ibiIndex = -1;
  // Nothing is checked here, so the caller must have compared `i` with rCount() first. The list is
  // read at the time of the call, so after a pushed entry the same index can give another beat.
  double rTime(int i) const { return (*r)[size_t(i)].EventTime; }
  int rCount() const { return int(r->size()); }
  int ibiCount() const { return int(ibi->Data.n_elem); }
};

// True implies that links.mainWindow is set, which is why the slots use it without a check of
// their own.
bool QVornaGraphicsView::ecgAnalysis() const {
  return links.mainWindow && links.mainWindow->currentAnalysisType() == QVorna::ECG;
}

// The narrower condition, asked for by the two box slots; the single edits and the flag changes
// ask for ecgAnalysis() alone. The order matters, as ecgAnalysis() rules out a null main window
// before currentStage is read.
bool QVornaGraphicsView::rWaveEditingStage() const {
  return ecgAnalysis() && int(links.mainWindow->currentStage) == 1;
}

// The current trace with its R list and the IBI trace the list links to.
bool QVornaGraphicsView::rWaveEdit(RWaveEdit& edit) const {
  // The fields are filled one after the other as the checks pass, so after a false return some may
  // be set and others not: `edit` may be used only when this returns true. A true result also
  // proves that links.doc and its first data set exist.
  QVornaDoc* doc = links.doc;
  if (!doc || doc->dataSets.isEmpty() || !doc->dataSets.front())
    return false;
  auto& traces = doc->dataSets.front()->dataTraces;
  if (currentSignalIndex < 0 || size_t(currentSignalIndex) >= traces.size())
    return false;
  edit.ecg = traces[size_t(currentSignalIndex)];
  if (!edit.ecg || edit.ecg->EventLists.empty())
    return false;
  edit.r = &edit.ecg->EventLists.front().Events;
  // The link is a plain index that can be negative or past the traces. Without an IBI trace behind
  // it the edit is refused as a whole, since changing the R list alone would put the two out of
  // step.
  edit.ibiIndex = edit.ecg->EventLists.front().LinkedTraceIndex;
  if (edit.ibiIndex < 0 || size_t(edit.ibiIndex) >= traces.size() || !traces[size_t(edit.ibiIndex)])
    return false;
  edit.ibi = traces[size_t(edit.ibiIndex)];
  return true;
}

namespace {

QVornaUndoCommand* addChild(QUndoCommand* parent, const QString& text, const Child& c,
                            QVornaDoc* doc, QVornaGraphicsView* view, QVornaMain* main) {
  // Giving the parent to the constructor makes the child part of that entry, which then owns it.
  // Qt redoes children in the order of their creation and undoes them in reverse, so the order of
  // the addChild calls is the order in which an edit is applied.
  auto* child = new QVornaUndoCommand(parent);
  child->setText(text);
  child->setEditData(doc, view, main, c.signal, c.list, c.type, c.target, c.newValue, c.newTime,
                     c.newIndex, c.oldValue, c.oldTime, c.oldIndex, c.newValues, c.newTimes,
                     c.newIndices, c.oldValues, c.oldTimes, c.oldIndices, false, kNaN, kNaN, kNaN,
                     kNaN, QDateTime::currentDateTime());
  return child;
}

// The last R wave is set missing only for want of a following one (the R-wave stage and a resumed
// session set it so; its reactivation is refused). Once a beat follows it, it holds its interval
// like any other, and the entry that gives it one clears the flag too: later edits of it and of
// its neighbours then keep that interval. Nothing when `index` is not the flagged last R wave.
void activateLastRWave(QUndoCommand* entry, const std::vector<vornaData::vornaEvent>& r, int index,
                       int signal, QVornaDoc* doc, QVornaGraphicsView* view, QVornaMain* main) {
  // The test for a negative index has to come first: -1 converted to size_t and increased by one
  // wraps to 0, which would match the size of an empty list and lead to a read outside it.
  if (index < 0 || size_t(index) + 1 != r.size() || !r[size_t(index)].EventExcluded)
    return;
  Child flag;
  flag.signal = signal;
  flag.type = QVornaDockWidgets::SetEventState;
  flag.target = EditTarget::EventStates;
  flag.newValue = 1.0; // active
  flag.oldValue = 0.0; // missing
  flag.newIndex = flag.oldIndex = index;
  addChild(entry, QVornaGraphicsView::tr("activate preceding R event"), flag, doc, view, main);
}

} // namespace

// Redraws the two axes an insertion or deletion touches: the event marks on the ECG trace and the
// curve on the IBI trace. An index without axes is passed over, so the edit itself doesn't depend
// on both being displayed.
void QVornaGraphicsView::refreshAfterRWaveEdit(const RWaveEdit& edit) {
  update();
  if (currentSignalIndex >= 0 && size_t(currentSignalIndex) < axesList.size())
    axesList[size_t(currentSignalIndex)]->refreshEventItems();
  if (edit.ibiIndex >= 0 && size_t(edit.ibiIndex) < axesList.size())
    axesList[size_t(edit.ibiIndex)]->refreshCurves();
}

// One entry: the R event and its IBI sample inserted at `position`, and (previous >= 0) the
// preceding IBI value corrected.
void QVornaGraphicsView::pushRWaveInsertion(const RWaveEdit& edit, const QString& text,
                                            int position, double time, double ibi, int previous,
                                            double previousValue) {
  // The entry is a bare container without an action of its own; undo and redo work through its
  // children, so the event, the sample and the correction come and go as one step.
  auto* entry = new QUndoCommand;
  entry->setText(text);
  Child event;
  event.signal = currentSignalIndex;
  event.type = EditType::Insert;
  event.target = EditTarget::Events;
  event.newTime = time;
  event.newIndex = position;
  addChild(entry, tr("insert R event"), event, links.doc, this, links.mainWindow);
  Child sample;
  sample.signal = edit.ibiIndex;
  sample.type = EditType::Insert;
  sample.target = EditTarget::Samples;
  sample.newValue = ibi;
  sample.newTime = time;
  sample.newIndex = position;
  addChild(entry, tr("insert IBI value"), sample, links.doc, this, links.mainWindow);
  // The correction can safely follow the insertions, because `previous` lies directly before
  // `position` and its sample is not moved by them. Callers pass -1 when the new beat becomes the
  // first.
  if (previous >= 0) {
    Child correction;
    correction.signal = edit.ibiIndex;
    correction.type = EditType::Insert;
    correction.target = EditTarget::Values;
    correction.newValue = previousValue;
    correction.newIndex = previous;
    // Read before the entry is pushed, so that undo can put back what stood there, NaN included.
    correction.oldValue = edit.ibi->Data(arma::uword(previous));
    correction.oldIndex = previous;
    addChild(entry, tr("correct preceding IBI value"), correction, links.doc, this,
             links.mainWindow);
    // This has to be decided before pushEditCommand: as soon as the new event is in the list,
    // `previous` is no longer the last index and the flagged beat could not be recognised.
    if (position == previous + 1)
      activateLastRWave(entry, *edit.r, previous, currentSignalIndex, links.doc, this,
                        links.mainWindow);
  }
  pushEditCommand(entry);
  refreshAfterRWaveEdit(edit);
}

void QVornaGraphicsView::OnInsert() {
  RWaveEdit e;
  const int i = leftEventIndex;
  // `i` below rCount() also proves that the list is not empty, which the read of rTime(0) below
  // needs.
  if (ecgAnalysis() && i >= 0 && rWaveEdit(e) && i < e.rCount() && i < e.ibiCount()) {
    const double t = cursorTime;
    if (t < e.rTime(0)) {
      // Before the first R wave: the new one becomes the first, with nothing to correct.
      pushRWaveInsertion(e, tr("insert R-Wave"), 0, t, (e.rTime(0) - t) * 1000.0, -1, 0.0);
    } else {
      // After the last R wave the new one has no following interval, and the last one gains
      // its interval whatever its flag (which it holds only for want of one).
      const bool afterLast = i + 1 == e.rCount();
      // `g` is the interval of the new beat and `h` the corrected one of the beat to its left.
      // With beats at 1.0 s and 1.8 s and the cursor at 1.3 s, g is 500 and h is 300, which
      // together make up the old 800.
      const double g = afterLast ? kNaN : (e.rTime(i + 1) - t) * 1000.0;
      // A beat set missing inside the list keeps NaN, so an insertion beside it doesn't bring its
      // interval back. The last beat is exempt, because pushRWaveInsertion clears its flag in the
      // same entry.
      const double h =
          (*e.r)[size_t(i)].EventExcluded && !afterLast ? kNaN : (t - e.rTime(i)) * 1000.0;
      if (i + 1 <= e.ibiCount())
        pushRWaveInsertion(e, tr("insert R-Wave"), i + 1, t, g, i, h);
    }
  }
  OnHideContextMenu();
}

void QVornaGraphicsView::OnInsertAt50() {
  RWaveEdit e;
  const int i = leftEventIndex;
  // Halving needs a beat on both sides, so unlike OnInsert nothing happens after the last R wave.
  if (ecgAnalysis() && i >= 0 && rWaveEdit(e) && i + 1 < e.rCount() && i + 1 < e.ibiCount()) {
    const double t = (e.rTime(i) + e.rTime(i + 1)) * 0.5;
    const double g = (e.rTime(i + 1) - t) * 1000.0;
    // At the midpoint both halves are equal, so `g` serves for the left beat too: beats at 1.0 s
    // and 2.0 s give a new one at 1.5 s and 500 for each. A left beat set missing keeps NaN.
    const double h = (*e.r)[size_t(i)].EventExcluded ? kNaN : g;
    pushRWaveInsertion(e, tr("insert R-Wave at 50%"), i + 1, t, g, i, h);
  }
  OnHideContextMenu();
}

void QVornaGraphicsView::OnInsertAt3366() {
  RWaveEdit e;
  const int i = leftEventIndex;
  if (ecgAnalysis() && i >= 0 && rWaveEdit(e) && i + 1 < e.rCount() && i + 1 < e.ibiCount()) {
    // Makes two entries, so undoing both beats takes two steps. With beats at 1.0 s and 2.2 s, d
    // is 1.2: the first new beat goes to 1.4 s with 800 up to the old neighbour, and the left beat
    // gets 400.
    const double d = e.rTime(i + 1) - e.rTime(i);
    const double t1 = e.rTime(i) + d / 3.0;
    const double g1 = 2.0 * d * 1000.0 / 3.0;
    const double h = (*e.r)[size_t(i)].EventExcluded ? kNaN : d * 1000.0 / 3.0;
    pushRWaveInsertion(e, tr("insert R-Wave at 33%"), i + 1, t1, g1, i, h);
    // The following R wave is read again from the list the first entry changed.
    if (rWaveEdit(e) && i + 2 < e.rCount() && i + 2 < e.ibiCount()) {
      // The old right neighbour has moved from i + 1 to i + 2. Halfway between the first new beat
      // and this one is two thirds of the original gap: in the example (1.4 + 2.2) / 2 = 1.8 s.
      const double next = e.rTime(i + 2);
      const double t2 = (t1 + next) * 0.5;
      const double g2 = (next - t2) * 1000.0;
      // The first new beat, now at i + 1, is the preceding one here. Its interval shrinks from 800
      // to 400 in the example, the same value the second new beat gets, hence g2 twice.
      pushRWaveInsertion(e, tr("insert R-Wave at 66%"), i + 2, t2, g2, i + 1, g2);
    }
  }
  OnHideContextMenu();
}

void QVornaGraphicsView::OnContinueToTheRight() {
  RWaveEdit e;
  const int i = leftEventIndex;
  if (ecgAnalysis() && i >= 0 && rWaveEdit(e)) {
    // The step to repeat is the interval before the left beat, so a beat at i - 1 must exist. The
    // refusals in this slot return before OnHideContextMenu and leave the selection shown.
    if (i < 1) {
      QVornaUi::showMessage(this, QMessageBox::Critical, tr("Continue to the right"),
                            tr("Cannot continue R-waves to the right:\nfile begin too close!:\n"));
      return;
    }
    if (i + 1 < e.rCount() && i + 1 < e.ibiCount()) {
      // Repeats the last interval to the right of beat i: beats at 1.0 s and 1.8 s with the next
      // at 3.0 s give a new one at 2.6 s, 800 for beat i and 400 for the new beat.
      const double d = e.rTime(i) - e.rTime(i - 1);
      const double t = e.rTime(i) + d;
      // A position past the next beat would break the ascending order of the list and give the new
      // beat a negative interval.
      if (t > e.rTime(i + 1)) {
        QVornaUi::showMessage(
            this, QMessageBox::Critical, tr("Continue to the right"),
            QStringLiteral("Cannot continue R-waves to the right:\nnext R-wave is too close!:\n"));
        return;
      }
      // Length of the recording in seconds, from the sample count. Without a positive sample rate
      // no length can be derived, and infinity switches the following check off instead of
      // dividing by zero.
      const double length = e.ecg->SampleRate > 0.0 ? double(e.ecg->Data.n_elem) / e.ecg->SampleRate
                                                    : std::numeric_limits<double>::infinity();
      if (t > length) {
        QVornaUi::showMessage(this, QMessageBox::Critical, tr("Continue to the right"),
                              tr("Cannot continue R-waves to the right:\nfile end exceeded!:\n"));
        return;
      }
      const double g = (e.rTime(i + 1) - t) * 1000.0;
      const double h = (*e.r)[size_t(i)].EventExcluded ? kNaN : d * 1000.0;
      pushRWaveInsertion(e, tr("Continue R-waves to the right"), i + 1, t, g, i, h);
    }
  }
  OnHideContextMenu();
}

void QVornaGraphicsView::OnContinueToTheLeft() {
  RWaveEdit e;
  const int i = leftEventIndex;
  if (ecgAnalysis() && i >= 0 && rWaveEdit(e)) {
    // Mirror of the slot above: the interval to repeat lies between the two beats after the gap, i
    // + 1 and i + 2, so both must exist.
    if (i + 2 > e.rCount() - 1) {
      QVornaUi::showMessage(this, QMessageBox::Critical, tr("Continue to the left"),
                            tr("Cannot continue R-waves to the left:\nfile end too close!:\n"));
      return;
    }
    if (i + 1 < e.ibiCount()) {
      // The new beat goes one interval before beat i + 1. With beats at 1.0 s, 3.0 s and 3.8 s, d
      // is 0.8, the new beat lands at 2.2 s with 800, and the left one is corrected to 1200.
      const double d = e.rTime(i + 2) - e.rTime(i + 1);
      const double t = e.rTime(i + 1) - d;
      // The new beat must not come to lie before beat i, or the list would lose its ascending
      // order.
      if (e.rTime(i) > t) {
        QVornaUi::showMessage(
            this, QMessageBox::Critical, tr("Continue to the left"),
            tr("Cannot continue R-waves to the left:\nnext R-wave is too close!:\n"));
        return;
      }
      if (t < 0.0) {
        QVornaUi::showMessage(this, QMessageBox::Critical, tr("Continue to the left"),
                              tr("Cannot continue R-waves to the left:\nfile begin exceeded!:\n"));
        return;
      }
      const double g = (e.rTime(i + 1) - t) * 1000.0;
      const double h = (*e.r)[size_t(i)].EventExcluded ? kNaN : (t - e.rTime(i)) * 1000.0;
      pushRWaveInsertion(e, tr("Continue R-Waves to the left"), i + 1, t, g, i, h);
    }
  }
  OnHideContextMenu();
}

void QVornaGraphicsView::OnDelete() {
  RWaveEdit e;
  // The key deletes the event nearest to the cursor, in that event's own list.
  const int j = keyboardDelete ? nearestEventIndex : leftEventIndex;
  const int list = keyboardDelete ? nearestEventListIndex : leftEventListIndex;
  // The event found may belong to any list of the trace, so its code must be 0, an R event; near
  // an event of another kind the slot deletes nothing. From here on `j` is used in the first list
  // and in the IBI series, so it is checked against both lengths as well.
  if (ecgAnalysis() && j >= 0 && rWaveEdit(e) && list >= 0 &&
      size_t(list) < e.ecg->EventLists.size() &&
      size_t(j) < e.ecg->EventLists[size_t(list)].Events.size() &&
      e.ecg->EventLists[size_t(list)].Events[size_t(j)].EventCode == 0 && j < e.rCount() &&
      j < e.ibiCount()) {
    auto* entry = new QUndoCommand;
    entry->setText(tr("delete R-Wave"));
    Child event;
    event.signal = currentSignalIndex;
    event.type = EditType::Delete;
    event.target = EditTarget::Events;
    event.oldTime = e.rTime(j);
    event.oldIndex = j;
    addChild(entry, tr("remove R event"), event, links.doc, this, links.mainWindow);
    Child sample;
    sample.signal = e.ibiIndex;
    sample.type = EditType::Delete;
    sample.target = EditTarget::Samples;
    // The stored value and time are what undo needs to rebuild the sample; recomputing it from the
    // neighbours would lose a NaN set by hand.
    sample.oldValue = e.ibi->Data(arma::uword(j));
    sample.oldTime = e.rTime(j);
    sample.oldIndex = j;
    addChild(entry, tr("remove IBI value"), sample, links.doc, this, links.mainWindow);
    // The first R wave has no preceding interval; before the last one the preceding interval
    // takes over the last one's value, as nothing follows. The preceding beat's own flag decides
    // whether it holds an interval: one the user set missing keeps none, any other spans the gap
    // the deleted beat leaves (whether that one was set missing or not).
    if (j >= 1) {
      const bool missing = (*e.r)[size_t(j - 1)].EventExcluded;
      Child correction;
      correction.signal = e.ibiIndex;
      correction.type = EditType::Delete;
      correction.target = EditTarget::Values;
      // With beats at 1.0 s, 1.8 s and 2.6 s, deleting the middle one gives the first (2.6 - 1.0)
      // * 1000 = 1600. The list still holds the deleted beat at this point, so j + 1 is its right
      // neighbour.
      correction.newValue = missing              ? kNaN
                            : j + 1 < e.rCount() ? (e.rTime(j + 1) - e.rTime(j - 1)) * 1000.0
                                                 : e.ibi->Data(arma::uword(j));
      correction.newIndex = j - 1;
      correction.oldValue = e.ibi->Data(arma::uword(j - 1));
      correction.oldIndex = j - 1;
      addChild(entry, tr("correct preceding IBI value"), correction, links.doc, this,
               links.mainWindow);
    }
    pushEditCommand(entry);
    refreshAfterRWaveEdit(e);
  }
  OnHideContextMenu();
}

// --- Events set missing and active again --------------------------------------------------------

namespace {

// Per event kind: the list it lives in and the texts of the two entries and their event children.
struct KindTexts {
  // Position in EventLists, which is not always the event code that selects the row.
  int list;
  const char* missingText;
  const char* missingChild;
  const char* activeText;
  const char* activeChild;
};
// Indexed by EventCode, so the order of the rows is fixed. Codes 5 and 6 are crossed with their
// lists: the T-offset events have code 5 and live in list 6, the baseline events have code 6 and
// live in list 5.
constexpr KindTexts kKinds[7] = {
    {0, "Set R event to missing", "deactivate R-wave event", "Reactivate R-wave event",
     "activate event"},
    {1, "Set P event to missing", "deactivate P-wave event", "Reactivate P event",
     "reactivate event"},
    {2, "Set Q event to missing", "deactivate Q-wave event", "Reactivate Q event",
     "reactivate event"},
    {3, "Set S event to missing", "deactivate S-wave event", "Reactivate S event",
     "reactivate event"},
    {4, "Set T-max event to missing", "deactivate T-max event", "Reactivate T-max event",
     "reactivate event"},
    {6, "Set T-offset event to missing", "deactivate T-offset event", "Reactivate T-offset event",
     "reactivate event"},
    {5, "Set baseline event to missing", "deactivate baseline event", "Reactivate baseline event",
     "reactivate baseline event"},
};

// A parameter value of beat L that an event kind determines.
struct SeriesValue {
  // Index into dataTraces; setEventState checks it against the traces before it is used.
  int trace;
  double value; // recomputed (reactivation)
  const char* missingText;
  const char* activeText;
};

// Gives NaN for a list or beat that doesn't exist. The differences built from it then become NaN
// by themselves, so setEventState can ask for beat + 1 or for an absent list without a check of
// its own.
double eventTime(const vornaData::vornaDataTrace& t, int list, int beat) {
  if (list < 0 || size_t(list) >= t.EventLists.size())
    return kNaN;
  const auto& events = t.EventLists[size_t(list)].Events;
  return beat >= 0 && size_t(beat) < events.size() ? events[size_t(beat)].EventTime : kNaN;
}

// Expects `list` not to be negative; only the upper end is checked.
int linked(const vornaData::vornaDataTrace& t, int list) {
  return size_t(list) < t.EventLists.size() ? t.EventLists[size_t(list)].LinkedTraceIndex : -1;
}

} // namespace

// The two slots share this: the series values the kind determines, then one entry whose children
// store the flag and values as they are now, so that undo restores exactly those.
// False only when the last R wave's reactivation was refused.
static bool setEventState(QVornaGraphicsView* view, bool activate) {
  // In the cases where nothing can be done this returns true without an entry, and the slot then
  // ends the selection as after a successful edit.
  QVornaDoc* doc = view->links.doc;
  if (!doc || doc->dataSets.isEmpty() || !doc->dataSets.front())
    return true;
  auto& traces = doc->dataSets.front()->dataTraces;
  const int s = view->currentSignalIndex;
  const int list = view->leftEventListIndex;
  const int beat = view->leftEventIndex;
  if (s < 0 || size_t(s) >= traces.size() || !traces[size_t(s)] || list < 0 || beat < 0)
    return true;
  vornaData::vornaDataTrace& t = *traces[size_t(s)];
  if (size_t(list) >= t.EventLists.size() ||
      size_t(beat) >= t.EventLists[size_t(list)].Events.size())
    return true;
  // The code of the chosen event, not the list it was found in, decides what happens: it selects
  // the row of kKinds, and the flag is changed in that row's list. That list must therefore
  // contain the beat too, which is checked next.
  const int kind = t.EventLists[size_t(list)].Events[size_t(beat)].EventCode;
  if (kind < 0 || kind > 6)
    return true;
  const KindTexts& k = kKinds[kind];
  if (size_t(k.list) >= t.EventLists.size() ||
      size_t(beat) >= t.EventLists[size_t(k.list)].Events.size())
    return true;
  // The last R wave has no following beat to measure to. Only reactivation is refused; setting it
  // missing goes through.
  if (activate && kind == 0 && beat + 1 == int(t.EventLists[0].Events.size())) {
    QVornaUi::showMessage(view, QMessageBox::Critical, QVornaGraphicsView::tr("reactivate"),
                          QObject::tr("Activating the last R-wave marker in a datafile or\n"
                                      "doesn't make sense, since the IBI values are "
                                      "instantaneous!"));
    return false;
  }
  const int pb = linked(t, 1);
  const int qb = linked(t, 2);
  auto ms = [](double a, double b) { return (a - b) * 1000.0; };
  // Both intervals are computed whatever the kind, as a missing partner merely gives NaN. A P
  // event at 10.0 s and a Q event at 10.25 s give a PQ of 250.
  const double pq = ms(eventTime(t, 2, beat), eventTime(t, 1, beat));
  const double qt = ms(eventTime(t, 6, beat), eventTime(t, 2, beat));
  double twa = kNaN;
  bool twaInside = true;
  if (kind == 4 || kind == 6) {
    const vornaData::vornaDataTrace* ecg = traces.empty() ? nullptr : traces.front();
    const double tMax = eventTime(t, 4, beat);
    // The time is turned into a sample index by truncation: 2.5 s at 500 samples per second is
    // sample 1250. The isfinite test must come first, since converting NaN to an integer is
    // undefined.
    const long long i = ecg && std::isfinite(tMax) ? (long long)(tMax * ecg->SampleRate) : -1;
    // Needs both the sample under the T-max event and a baseline event for the same beat. When
    // this fails only reactivation is given up, as setting missing writes NaN and doesn't use the
    // value.
    twaInside = ecg && i >= 0 && i < (long long)ecg->Data.n_elem && ecg->EventLists.size() > 5 &&
                size_t(beat) < ecg->EventLists[5].Events.size();
    if (twaInside)
      twa = ecg->Data(arma::uword(i)) - ecg->EventLists[5].Events[size_t(beat)].EventValueB;
  }
  // The traces of the derived series lie at fixed distances from the one that list 1 or 2 links
  // to. With both links at 4, the twa series is trace 5, QT is 6 and PQ is 7. A Q event bounds two
  // intervals and so changes two series; an S event changes none and gets the flag child alone.
  std::vector<SeriesValue> series;
  switch (kind) {
  case 0:
    series.push_back({linked(t, 0), ms(eventTime(t, 0, beat + 1), eventTime(t, 0, beat)),
                      "set IBI value to NaN", "restore IBI value"});
    break;
  case 1:
    series.push_back({pb + 3, pq, "set PQ value to NaN", "restore PQ value"});
    break;
  case 2:
    series.push_back({qb + 3, pq, "set PQ value to NaN", "restore PQ value"});
    series.push_back({qb + 2, qt, "set QT value to NaN", "restore QT value"});
    break;
  case 4:
  case 6:
    series.push_back({pb + 1, twa, "set twa value to NaN", "restore twa value"});
    break;
  case 5:
    series.push_back({pb + 2, qt, "set QT value to NaN", "restore QT value"});
    break;
  default:
    break;
  }
  // Every position is checked before anything is built: no partial entries.
  if (activate && !twaInside)
    return true;
  for (const SeriesValue& v : series)
    if (v.trace < 0 || size_t(v.trace) >= traces.size() || !traces[size_t(v.trace)] ||
        size_t(beat) >= traces[size_t(v.trace)]->Data.n_elem)
      return true;

  const vornaData::vornaEvent& event = t.EventLists[size_t(k.list)].Events[size_t(beat)];
  // Used for the flag and the value children alike, so all children of one entry have the same
  // type.
  const int type =
      activate && kind == 0 ? QVornaDockWidgets::ReactivateRWave : QVornaDockWidgets::SetEventState;
  auto* entry = new QUndoCommand;
  // Some texts stand untranslated.
  const bool plain = activate ? kind == 4 : (kind == 2 || kind == 4 || kind == 5);
  const char* text = activate ? k.activeText : k.missingText;
  entry->setText(plain ? QString::fromLatin1(text) : QVornaGraphicsView::tr(text));
  Child flag;
  flag.signal = s;
  flag.list = k.list;
  flag.type = type;
  flag.target = QVornaDockWidgets::EventStates;
  flag.newValue = activate ? 1.0 : 0.0;
  // The flag is stored inverted, as active rather than excluded. Taking it from the event instead
  // of assuming the opposite of newValue means that undo also restores an event that already had
  // the requested state.
  flag.oldValue = event.EventExcluded ? 0.0 : 1.0;
  flag.newIndex = flag.oldIndex = beat;
  addChild(entry, QVornaGraphicsView::tr(activate ? k.activeChild : k.missingChild), flag, doc,
           view, view->links.mainWindow);
  for (const SeriesValue& v : series) {
    Child value;
    value.signal = v.trace;
    value.type = type;
    value.target = QVornaDockWidgets::Values;
    value.newValue = activate ? v.value : kNaN;
    value.oldValue = traces[size_t(v.trace)]->Data(arma::uword(beat));
    value.newIndex = value.oldIndex = beat;
    addChild(entry, QVornaGraphicsView::tr(activate ? v.activeText : v.missingText), value, doc,
             view, view->links.mainWindow);
  }
  view->pushEditCommand(entry);
  view->redoEdit();
  return true;
}

void QVornaGraphicsView::OnSetMissing() {
  if (ecgAnalysis())
    setEventState(this, false);
  OnHideContextMenu();
}

void QVornaGraphicsView::OnSetActive() {
  // The refused last R wave leaves the selection as it is.
  if (ecgAnalysis() && !setEventState(this, true))
    return;
  OnHideContextMenu();
}

// --- R-wave boxes ------------------------------------------------------------------------------

QRectF QVornaGraphicsView::rubberBandSceneRect() const {
  QRubberBand* band = links.mainWindow ? links.mainWindow->rubberBand.data() : nullptr;
  if (!band)
    return {};
  // In Qt bottomRight() of a QRect is the last pixel inside it, not the edge behind it.
  // normalized() makes sure that left and top are the smaller values, which the box slots rely on.
  const QRect g = band->geometry();
  return QRectF(mapToScene(g.topLeft()), mapToScene(g.bottomRight())).normalized();
}

void QVornaGraphicsView::OnDeleteBox() {
  RWaveEdit e;
  QVornaDoc* doc = links.doc;
  // rWaveEdit must come before the scales are asked for, because its success is what proves that
  // `doc` is not null.
  if (rWaveEditingStage() && rWaveEdit(e) && doc->graphicsScales &&
      doc->graphicsAxesSettings.value(currentSignalIndex, nullptr)) {
    const QRectF p = doc->graphicsAxesSettings[currentSignalIndex]->plotRect;
    QRectF box = rubberBandSceneRect();
    if (box.left() < p.x())
      box.setLeft(p.x());
    if (box.right() > p.x() + p.width())
      box.setRight(p.x() + p.width());
    // Converts the clipped box edges to seconds: with 0.01 s per scene unit, a plot starting at x
    // = 50 and tMin at 20 s, a left edge at 150 gives (150 - 50) * 0.01 + 20 = 21 s.
    const double perUnit = doc->graphicsScales->timePerUnit;
    const double start = doc->graphicsScales->tMin;
    const double tS = (box.left() - p.x()) * perUnit + start;
    const double tE = (box.right() - p.x()) * perUnit + start;
    std::vector<double> times(e.r->size());
    for (size_t k = 0; k < times.size(); ++k)
      times[k] = (*e.r)[k].EventTime;
    const std::vector<int> inside = rWavesInsideBox(times, tS, tE);
    const int count = e.ibiCount();
    // Checking the last index is enough as long as the indices ascend, which the use of front()
    // and back() as first and last beat relies on too. Time and Data must be equally long because
    // both are read at the same indices.
    const bool fits =
        !inside.empty() && inside.back() < count && e.ibi->Time.n_elem == e.ibi->Data.n_elem;
    if (fits) {
      const int f = inside.front();
      const int l = inside.back();
      Child series;
      series.type = EditType::DeleteBox;
      // The positions are those before the deletion. The R child and the IBI child get copies of
      // the same series and differ just in trace and target, so both remove the same beats.
      series.oldIndices.assign(inside.begin(), inside.end());
      series.oldValues.set_size(inside.size());
      series.oldTimes.set_size(inside.size());
      for (size_t k = 0; k < inside.size(); ++k) {
        series.oldValues(k) = e.ibi->Data(arma::uword(inside[k]));
        series.oldTimes(k) = e.ibi->Time(arma::uword(inside[k]));
      }
      auto* entry = new QUndoCommand;
      entry->setText(tr("delete box (R-waves)"));
      Child events = series;
      events.signal = currentSignalIndex;
      events.target = EditTarget::Events;
      addChild(entry, tr("delete R-wave series"), events, doc, this, links.mainWindow);
      Child samples = series;
      samples.signal = e.ibiIndex;
      samples.target = EditTarget::Samples;
      addChild(entry, tr("delete IBI value series"), samples, doc, this, links.mainWindow);
      // The gap is closed only if a beat remains on either side of the box. With beats at 1.0,
      // 1.8, 2.6 and 3.4 s and the middle two deleted, the first one gets (3.4 - 1.0) * 1000 =
      // 2400.
      if (f > 0 && l + 1 < count) {
        Child correction;
        correction.signal = e.ibiIndex;
        correction.type = EditType::DeleteBox;
        correction.target = EditTarget::Values;
        correction.newValue =
            (e.ibi->Time(arma::uword(l + 1)) - e.ibi->Time(arma::uword(f - 1))) * 1000.0;
        correction.oldValue = e.ibi->Data(arma::uword(f - 1));
        correction.newIndex = correction.oldIndex = f - 1;
        addChild(entry, tr("correct preceding IBI value"), correction, doc, this, links.mainWindow);
      }
      pushEditCommand(entry);
      redoEdit();
    }
  }
  OnHideContextMenu();
}

void QVornaGraphicsView::OnInsertBox() {
  RWaveEdit e;
  QVornaDoc* doc = links.doc;
  if (!rWaveEditingStage())
    return; // the selection stays shown
  if (rWaveEdit(e) && doc->graphicsScales &&
      doc->graphicsAxesSettings.value(currentSignalIndex, nullptr)) {
    const QVornaPlot::QVornaGraphicsAxesSettings& settings =
        *doc->graphicsAxesSettings[currentSignalIndex];
    const QRectF p = settings.plotRect;
    selectionSceneRect = rubberBandSceneRect();
    // Clipped to the plot, so that the search gets times and amplitudes from the displayed range.
    // A band completely outside leaves no area, and nothing is inserted.
    selectionSceneRect = selectionSceneRect.intersected(p);
    const QRectF s = selectionSceneRect;
    if (s.width() > 0 && s.height() > 0) {
      const QVornaPlot::QVornaGraphicsScales& scales = *doc->graphicsScales;
      RWaveBoxSearch search;
      search.samples = &e.ecg->Data;
      search.rate = e.ecg->SampleRate;
      search.tS = (s.x() - p.x()) * scales.timePerUnit + scales.tMin;
      search.tE = (s.x() + s.width() - p.x()) * scales.timePerUnit + scales.tMin;
      // Scene y grows downwards while amplitude grows upwards, so the distance from the plot's top
      // is subtracted from yMax. With yMax 2.0 and 0.01 per unit, a box starting 50 units below
      // the top has vTop 1.5.
      search.vTop = settings.yMax - (s.y() - p.y()) * settings.amplitudePerUnit;
      // Measured from the plot's bottom edge instead: a box ending 30 units above it gives a
      // difference of -30 and, with yMin -1.0 and 0.01 per unit, vBottom -0.7.
      search.vBottom =
          settings.yMin - ((s.y() + s.height()) - (p.y() + p.height())) * settings.amplitudePerUnit;
      search.windowStart = scales.tMin;
      search.windowEnd = scales.tMax;
      std::vector<double> times(e.r->size());
      for (size_t k = 0; k < times.size(); ++k)
        times[k] = (*e.r)[k].EventTime;
      // The group keys are positions in the list as it was before the first insertion. `offset`
      // counts the beats added since: with keys 3 and 7 and two beats in the first group, the
      // second group goes to position 9. This requires the groups in ascending order of their
      // keys.
      int offset = 0;
      for (const RWaveBoxGroup& group : findBoxRWaves(search, times)) {
        // The entry of the previous group has changed both series, so the traces and the link are
        // looked up again before their lengths are compared.
        if (!rWaveEdit(e))
          break;
        const int m = int(group.times.size());
        const int at = group.key + offset;
        const int q = at - 1;
        // A position equal to the length is allowed and appends. A skipped group leaves `offset`
        // unchanged, as it moved nothing.
        if (at > e.rCount() || at > e.ibiCount()) {
          qCDebug(rWaveLog) << "insert box: position" << at << "past the R list - skipped";
          continue;
        }
        Child series;
        series.type = EditType::InsertBox;
        series.newTimes = arma::vec(group.times);
        series.newValues.set_size(arma::uword(m));
        for (int a = 0; a < m; ++a) {
          series.newIndices.push_back(at + a);
          // After the last R wave the last new one has no following interval.
          const double next = a + 1 < m         ? group.times[size_t(a + 1)]
                              : at < e.rCount() ? e.rTime(at)
                                                : kNaN;
          // Interval to the next beat of the group, or for the last one to the beat now at `at`,
          // which will follow the group. Times 2.0 s and 2.8 s before a beat at 3.5 s give 800 and
          // 700; NaN stays NaN through the arithmetic.
          series.newValues(arma::uword(a)) = (next - group.times[size_t(a)]) * 1000.0;
        }
        auto* entry = new QUndoCommand;
        entry->setText(tr("insert box (R-waves)"));
        Child events = series;
        events.signal = currentSignalIndex;
        events.target = EditTarget::Events;
        addChild(entry, tr("insert R-wave series"), events, doc, this, links.mainWindow);
        Child samples = series;
        samples.signal = e.ibiIndex;
        samples.target = EditTarget::Samples;
        addChild(entry, tr("insert IBI value series"), samples, doc, this, links.mainWindow);
        // Before the first R wave there is no preceding interval.
        if (q >= 0 && q < e.ibiCount() && q < int(e.ibi->Time.n_elem)) {
          Child correction;
          correction.signal = e.ibiIndex;
          correction.type = EditType::InsertBox;
          correction.target = EditTarget::Values;
          correction.newValue = (group.times.front() - e.ibi->Time(arma::uword(q))) * 1000.0;
          correction.oldValue = e.ibi->Data(arma::uword(q));
          correction.newIndex = correction.oldIndex = q;
          addChild(entry, tr("correct preceding IBI value"), correction, doc, this,
                   links.mainWindow);
          // Must run before the push, while `q` can still be the last index. For a `q` inside the
          // list it adds no child.
          activateLastRWave(entry, *e.r, q, currentSignalIndex, doc, this, links.mainWindow);
        }
        pushEditCommand(entry);
        redoEdit();
        // Reached only for groups that were inserted. One entry is pushed per group, so a box with
        // several groups is undone in as many steps.
        offset += m;
      }
    }
  }
  OnHideContextMenu();
}

// --- Selection end and keys --------------------------------------------------------------------

void QVornaGraphicsView::hideSelection() {
  // Both flags are cleared even when there is no band to hide, so that the state can't outlast the
  // band.
  rubberBandActive = false;
  selectionMenuShown = false;
  if (links.mainWindow && links.mainWindow->rubberBand)
    links.mainWindow->rubberBand->hide();
}

void QVornaGraphicsView::OnHideContextMenu() {
  // The slots call this whether they came from a selection or from a key; without an active band
  // there is nothing to end.
  if (rubberBandActive)
    hideSelection();
}

void QVornaGraphicsView::keyPressEvent(QKeyEvent* event) {
  QVornaDoc* doc = links.doc;
  if (!doc || doc->dataSets.isEmpty() || !doc->dataSets.front() ||
      doc->graphicsAxesSettings.isEmpty() || !doc->graphicsScales)
    return; // no scene: swallowed
  // A key event carries no mouse position, so the cursor is asked for here. The editing slots read
  // cursorTime and the event indices, which therefore have to be updated before one of them is
  // called.
  cursorViewPos = mapFromGlobal(QCursor::pos());
  cursorScenePos = mapToScene(cursorViewPos);
  const QVornaPlot::QVornaGraphicsScales& scales = *doc->graphicsScales;
  // The same conversion as for the box edges, but with the plot of the first settings entry rather
  // than that of the current signal.
  cursorTime =
      (cursorScenePos.x() - doc->graphicsAxesSettings.front()->plotRect.x()) * scales.timePerUnit +
      scales.tMin;
  const int key = event->key();
  const bool editKey = key == Qt::Key_1 || key == Qt::Key_2 || key == Qt::Key_D || key == Qt::Key_I;
  const auto& traces = doc->dataSets.front()->dataTraces;
  const vornaData::vornaDataTrace* t =
      currentSignalIndex >= 0 && size_t(currentSignalIndex) < traces.size()
          ? traces[size_t(currentSignalIndex)]
          : nullptr;
  if (!t || t->EventLists.empty()) {
    // Without events the indices of an earlier key press would be stale; -1 makes the editing
    // slots do nothing. Editing keys end here, other keys still reach the base class.
    leftEventIndex = -1;
    leftEventListIndex = -1;
    if (!editKey)
      QGraphicsView::keyPressEvent(event);
    return;
  }
  // Both searches deliver the event's index as result and the list it was found in through the
  // pointer. The insertions use the left event, deletion by key the nearest one.
  leftEventIndex = t->FindLeftEventIndex(&leftEventListIndex, cursorTime);
  nearestEventIndex = t->FindNearestEventIndex(&nearestEventListIndex, cursorTime);
  if (!editKey) {
    QGraphicsView::keyPressEvent(event);
    return;
  }
  // Keys that don't edit have already been passed on, so an inactive first list blocks just the
  // four editing keys.
  if (!t->EventLists.front().Active)
    return;
  switch (key) {
  case Qt::Key_1:
    OnInsertAt50();
    break;
  case Qt::Key_2:
    OnInsertAt3366();
    break;
  case Qt::Key_I:
    OnInsert();
    break;
  case Qt::Key_D:
    // Tells OnDelete to take the nearest event instead of the left one. It has to be reset right
    // after the call, or a later deletion that doesn't come from the key would use the nearest
    // event too.
    keyboardDelete = true;
    OnDelete();
    keyboardDelete = false;
    break;
  default:
    break;
  }
}

} // namespace QVornaMainWindow

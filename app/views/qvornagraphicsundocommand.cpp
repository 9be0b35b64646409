// The signal-edit undo command: what redo and undo do for each edit type and target.
#include "views/qvornagraphicsundocommand.h"

#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace QVornaDockWidgets {

namespace {
Q_LOGGING_CATEGORY(undoLog, "vorna")

using vornaData::vornaDataTrace;
using vornaData::vornaEvent;

// Every access checks its position: a position outside the column or list it meets (possible
// only when something besides the history changed the data) is skipped and logged.
bool inside(qint64 index, qint64 length, const char* what) {
  if (index >= 0 && index < length)
    return true;
  qCDebug(undoLog) << "edit history: position" << index << "outside the" << what << "of length"
                   << length << "- skipped";
  return false;
}

void setData(vornaDataTrace& t, qint64 i, double v) {
  if (inside(i, qint64(t.Data.n_elem), "samples"))
    t.Data(arma::uword(i)) = v;
}

void setTime(vornaDataTrace& t, qint64 i, double v) {
  if (inside(i, qint64(t.Time.n_elem), "sample times"))
    t.Time(arma::uword(i)) = v;
}

// Sample inserted before position i (i may be the length: appended).
void insertSample(vornaDataTrace& t, qint64 i, double value, double time) {
  if (!inside(i, qint64(t.Data.n_elem) + 1, "samples"))
    return;
  // The time column is judged by its own length: if it is shorter than i, only the data grow.
  t.Data.insert_rows(arma::uword(i), arma::vec{value});
  // A trace with its own times keeps one per sample; an equidistant one may have none.
  if (i <= qint64(t.Time.n_elem) && !(t.Time.is_empty() && t.Equidistant))
    t.Time.insert_rows(arma::uword(i), arma::vec{time});
  // The count is a separate field, so it has to be changed along with the column, here and in
  // eraseSample.
  t.NumberOfSamples += 1.0;
}

void eraseSample(vornaDataTrace& t, qint64 i) {
  if (!inside(i, qint64(t.Data.n_elem), "samples"))
    return;
  t.Data.shed_row(arma::uword(i));
  if (i < qint64(t.Time.n_elem))
    t.Time.shed_row(arma::uword(i));
  t.NumberOfSamples -= 1.0;
}

void assignAt(arma::vec& column, const std::vector<int32_t>& positions, const arma::vec& values) {
  // Surplus positions or values are dropped, so lists of unequal length are never read past their
  // end.
  const size_t n = std::min<size_t>(positions.size(), values.n_elem);
  for (size_t k = 0; k < n; ++k)
    if (inside(positions[k], qint64(column.n_elem), "samples"))
      column(arma::uword(positions[k])) = values(arma::uword(k));
}

// data = head ++ V ++ tail, time likewise, around the stretch from P's first to its last position.
void replaceSampleStretch(vornaDataTrace& t, const std::vector<int32_t>& p, const arma::vec& v,
                          const arma::vec& times) {
  if (p.empty())
    return;
  // Only the first and last positions are read, so the list must be ascending and stand for an
  // unbroken stretch. With 10 samples, positions 3 to 5 and 5 new values, 3 samples of head and 4
  // of tail remain, and the result has 12.
  const qint64 f = p.front();
  const qint64 l = p.back();
  const qint64 n = qint64(t.Data.n_elem);
  const qint64 m = qint64(t.Time.n_elem);
  if (f < 0 || l < f || l >= n) {
    // Called for its log entry alone; the method returns whatever the answer is.
    inside(l, n, "samples");
    return;
  }
  // Head and tail are copied into columns of their own before the trace's data are overwritten. A
  // stretch that touches either end leaves an empty column there.
  const arma::vec head = f > 0 ? arma::vec(t.Data.head_rows(arma::uword(f))) : arma::vec();
  const arma::vec tail =
      l < n - 1 ? arma::vec(t.Data.tail_rows(arma::uword(n - 1 - l))) : arma::vec();
  t.Data = arma::join_cols(head, v, tail);
  if (m > 0) {
    // The time column may be shorter than the data, so its head is cut to what it holds. An empty
    // time column stays empty.
    const qint64 fm = std::min(f, m);
    const arma::vec timeHead = fm > 0 ? arma::vec(t.Time.head_rows(arma::uword(fm))) : arma::vec();
    const arma::vec timeTail =
        l < m - 1 ? arma::vec(t.Time.tail_rows(arma::uword(m - 1 - l))) : arma::vec();
    t.Time = arma::join_cols(timeHead, times, timeTail);
  }
}

} // namespace

// The plain event used wherever the history has no whole event to put back: marked, not excluded,
// code 0.
vornaEvent newEditEvent(double time) {
  vornaEvent e;
  e.EventTime = time;
  e.EventExcluded = false;
  e.EventCode = 0;
  e.EventMarked = true;
  return e;
}

QVornaUndoCommand::QVornaUndoCommand(QUndoCommand* parent)
    : QUndoCommand(parent), newValues(0, arma::fill::zeros), newTimes(0, arma::fill::zeros),
      oldValues(0, arma::fill::zeros), oldTimes(0, arma::fill::zeros) {}

QVornaUndoCommand::~QVornaUndoCommand() = default;

// Only stores the edit; the data change first in redo. QUndoStack::push calls redo at once, so
// this has to be called before the command is pushed.
void QVornaUndoCommand::setEditData(
    QVornaMainWindow::QVornaDoc* document_, QVornaMainWindow::QVornaGraphicsView* view_,
    QVornaMainWindow::QVornaMain* mainWindow_, int signalIndex_, int eventListIndex_, int editType_,
    int editTarget_, double newValue_, double newTime_, int newIndex_, double oldValue_,
    double oldTime_, int oldIndex_, const arma::vec& newValues_, const arma::vec& newTimes_,
    const std::vector<int32_t>& newIndices_, const arma::vec& oldValues_,
    const arma::vec& oldTimes_, const std::vector<int32_t>& oldIndices_, bool replaceStretch_,
    double oldSecondValue_, double newSecondValue_, double oldThirdValue_, double newThirdValue_,
    const QDateTime& timeStamp_) {
  document = document_;
  view = view_;
  mainWindow = mainWindow_;
  signalIndex = signalIndex_;
  eventListIndex = eventListIndex_;
  editType = editType_;
  editTarget = editTarget_;
  newValue = newValue_;
  newTime = newTime_;
  newIndex = newIndex_;
  oldValue = oldValue_;
  oldTime = oldTime_;
  oldIndex = oldIndex_;
  newValues = newValues_;
  newTimes = newTimes_;
  newIndices = newIndices_;
  oldValues = oldValues_;
  oldTimes = oldTimes_;
  oldIndices = oldIndices_;
  replaceStretch = replaceStretch_;
  oldSecondValue = oldSecondValue_;
  newSecondValue = newSecondValue_;
  oldThirdValue = oldThirdValue_;
  newThirdValue = newThirdValue_;
  timeStamp = timeStamp_;
}

// Refusing to merge keeps each edit a separate step in the history.
bool QVornaUndoCommand::mergeWith(const QUndoCommand* other) {
  Q_UNUSED(other);
  return false;
}

// The trace is looked up by index in the first data set each time and not kept as a pointer, so
// the command holds no address that could go stale between steps. Null means that there is nothing
// to act on.
vornaDataTrace* QVornaUndoCommand::trace() const {
  if (!document || document->dataSets.isEmpty() || !document->dataSets.front())
    return nullptr;
  const auto& traces = document->dataSets.front()->dataTraces;
  if (signalIndex < 0 || size_t(signalIndex) >= traces.size())
    return nullptr;
  return traces[size_t(signalIndex)];
}

// The edits of R waves, ECG events and their series act only in the ECG analysis, in both
// directions alike.
bool QVornaUndoCommand::ecgGated() const {
  switch (editType) {
  case SetValue:
  case Delete:
  case Insert:
  case DeleteBox:
  case InsertBox:
  case SetEventState:
  case ReactivateRWave:
    return true;
  // Connect depends on the analysis only when it rebuilds an event series; connecting samples or
  // values works in any analysis.
  case Connect:
    return editTarget == EventSeries;
  default:
    return false;
  }
}

// The applied flag keeps the two directions paired. A redo turned away outside the ECG analysis
// leaves it false, so the undo that follows doesn't take back a change that was never made.
void QVornaUndoCommand::redo() {
  if (applied)
    return;
  if (ecgGated() && (!mainWindow || mainWindow->currentAnalysisType() != QVorna::ECG))
    return;
  applied = true;
  refresh(apply(true));
}

void QVornaUndoCommand::undo() {
  if (!applied)
    return;
  // Outside the ECG analysis the edit stays in the data and applied stays true, so a later redo
  // returns early and doesn't apply it twice.
  if (ecgGated() && (!mainWindow || mainWindow->currentAnalysisType() != QVorna::ECG))
    return;
  applied = false;
  refresh(apply(false));
}

// Carries out one step in either direction and returns what has to be redrawn. The new fields
// describe the state after the edit, the old ones the state before it.
QVornaUndoCommand::Refresh QVornaUndoCommand::apply(bool forward) {
  vornaDataTrace* t = trace();
  if (!t)
    return Refresh::None;
  std::vector<vornaEvent>* list = nullptr;
  if (eventListIndex >= 0 && size_t(eventListIndex) < t->EventLists.size())
    list = &t->EventLists[size_t(eventListIndex)].Events;
  const bool events = editTarget == Events || editTarget == EventValues ||
                      editTarget == EventStates || editTarget == EventSeries;
  // From here on the event branches may use the list without testing it, because every event
  // target has passed this check.
  if (events && !list)
    return Refresh::None;

  // Whole events out and back in: what a step removes is what the opposite step re-inserts.
  // A skipped position keeps its place among the removed events with a plain event.
  auto eraseEvent = [&](qint64 i, double time) {
    // The placeholder keeps removedEvents as long as the position list, so that entry k still
    // belongs to position k when the events go back in.
    if (!inside(i, qint64(list->size()), "event list")) {
      removedEvents.push_back(newEditEvent(time));
      return;
    }
    removedEvents.push_back((*list)[size_t(i)]);
    list->erase(list->begin() + i);
  };
  auto insertEvent = [&](qint64 i, double time, size_t k, size_t count) {
    if (!inside(i, qint64(list->size()) + 1, "event list"))
      return;
    // Equal counts mean that an opposite step has filled removedEvents, and the event returns with
    // all its fields. On the first redo of an insertion the list is empty, so a plain event is
    // made from the time.
    const vornaEvent e = removedEvents.size() == count ? removedEvents[k] : newEditEvent(time);
    list->insert(list->begin() + i, e);
  };
  auto eventAt = [&](qint64 i) -> vornaEvent* {
    return inside(i, qint64(list->size()), "event list") ? &(*list)[size_t(i)] : nullptr;
  };
  // Erasures in descending position order; removedEvents ends in ascending order.
  auto eraseAll = [&](const std::vector<int32_t>& positions, const arma::vec& times, size_t count) {
    removedEvents.clear();
    // Going backwards keeps the remaining positions valid: for 2 and 5, removing 2 first would
    // move the other event to 4. A missing time counts as 0.
    for (size_t k = count; k-- > 0;)
      eraseEvent(positions[k], k < times.n_elem ? times(arma::uword(k)) : 0.0);
    // The events were collected last to first; reversing them lines entry k up with positions[k]
    // again.
    std::reverse(removedEvents.begin(), removedEvents.end());
  };
  auto insertAll = [&](const std::vector<int32_t>& positions, const arma::vec& times,
                       size_t count) {
    // Insertion runs upwards, because each position is the one the event has in the finished list,
    // with the earlier ones already in place.
    for (size_t k = 0; k < count; ++k)
      insertEvent(positions[k], k < times.n_elem ? times(arma::uword(k)) : 0.0, k, count);
    // The events are back in the list; the next removal collects them afresh, with whatever has
    // been changed in them since.
    removedEvents.clear();
  };

  switch (editType) {
  case SetValue:
    switch (editTarget) {
    case Values:
      forward ? setData(*t, newIndex, newValue) : setData(*t, oldIndex, oldValue);
      return Refresh::Curves;
    case Samples:
      if (forward) {
        setData(*t, newIndex, newValue);
        setTime(*t, newIndex, newTime);
      } else {
        setData(*t, oldIndex, oldValue);
        setTime(*t, oldIndex, oldTime);
      }
      return Refresh::Curves;
    case Events:
      // Only the time is changed. The event keeps its place, as the list is not sorted again here.
      if (vornaEvent* e = eventAt(forward ? newIndex : oldIndex))
        e->EventTime = forward ? newTime : oldTime;
      return Refresh::Events;
    case EventValues:
      // Both directions use newIndex; oldIndex is not read for this target.
      if (vornaEvent* e = eventAt(newIndex)) {
        e->EventTime = forward ? newTime : oldTime;
        e->EventValueA = forward ? newSecondValue : oldSecondValue;
        e->EventValueB = forward ? newThirdValue : oldThirdValue;
      }
      return Refresh::Events;
    default:
      return Refresh::None;
    }
  case Delete:
  case DeleteBox:
  case Insert:
  case InsertBox:
    // For the Values target, deleting and inserting leave the number of samples alone and only
    // overwrite one value. A deletion writes newValue at oldIndex, an insertion at newIndex, and
    // undo writes oldValue at oldIndex for both.
    if (editTarget == Values) {
      const bool del = editType == Delete || editType == DeleteBox;
      if (forward)
        setData(*t, del ? oldIndex : newIndex, newValue);
      else
        setData(*t, oldIndex, oldValue);
      return Refresh::Curves;
    }
    if (editType == Delete) {
      if (editTarget == Samples) {
        forward ? eraseSample(*t, oldIndex) : insertSample(*t, oldIndex, oldValue, oldTime);
        return Refresh::Curves;
      }
      if (editTarget == Events) {
        if (forward) {
          // Emptied first so that exactly one event is held afterwards, the count insertAll is
          // given on undo.
          removedEvents.clear();
          eraseEvent(oldIndex, oldTime);
        } else {
          insertAll({oldIndex}, arma::vec{oldTime}, 1);
        }
        return Refresh::Events;
      }
      return Refresh::None;
    }
    if (editType == Insert) {
      if (editTarget == Samples) {
        forward ? insertSample(*t, newIndex, newValue, newTime) : eraseSample(*t, newIndex);
        return Refresh::Curves;
      }
      if (editTarget == Events) {
        if (forward) {
          insertAll({newIndex}, arma::vec{newTime}, 1);
        } else {
          removedEvents.clear();
          eraseEvent(newIndex, newTime);
        }
        return Refresh::Events;
      }
      return Refresh::None;
    }
    if (editType == DeleteBox) {
      if (editTarget == Samples) {
        if (forward) {
          // Highest position first, for the same reason as in eraseAll: 4, 5 and 6 are erased as
          // 6, 5, 4 and come back as 4, 5, 6.
          for (size_t k = oldIndices.size(); k-- > 0;)
            eraseSample(*t, oldIndices[k]);
        } else {
          // Limited by the shortest of the three lists, so a short value or time list restores
          // fewer samples instead of reading past its end.
          const size_t n = std::min<size_t>({oldIndices.size(), oldValues.n_elem, oldTimes.n_elem});
          for (size_t k = 0; k < n; ++k)
            insertSample(*t, oldIndices[k], oldValues(k), oldTimes(k));
        }
        return Refresh::Curves;
      }
      if (editTarget == Events) {
        forward ? eraseAll(oldIndices, oldTimes, oldIndices.size())
                : insertAll(oldIndices, oldTimes, oldIndices.size());
        return Refresh::Events;
      }
      return Refresh::None;
    }
    // InsertBox
    {
      // The value list also limits the number of events, although an event insertion uses only
      // positions and times: a caller has to pass one value per event.
      const size_t n = std::min<size_t>({newIndices.size(), newValues.n_elem, newTimes.n_elem});
      if (editTarget == Samples) {
        if (forward) {
          for (size_t k = 0; k < n; ++k)
            insertSample(*t, newIndices[k], newValues(k), newTimes(k));
        } else {
          for (size_t k = n; k-- > 0;)
            eraseSample(*t, newIndices[k]);
        }
        return Refresh::Curves;
      }
      if (editTarget == Events) {
        forward ? insertAll(newIndices, newTimes, n) : eraseAll(newIndices, newTimes, n);
        return Refresh::Events;
      }
      return Refresh::None;
    }
  case Exclude:
  case Connect:
    if (editTarget == Values) {
      // These edits overwrite in place, so one list of positions serves both directions and only
      // the values differ.
      assignAt(t->Data, oldIndices, forward ? newValues : oldValues);
      return Refresh::Curves;
    }
    if (editType == Exclude && editTarget == EventStates) {
      const arma::vec& v = forward ? newValues : oldValues;
      // A value of 0 stands for excluded and any other for included. The positions come from
      // newIndices; oldIndices only limits the count.
      for (size_t k = 0; k < oldIndices.size() && k < newIndices.size() && k < v.n_elem; ++k)
        if (vornaEvent* e = eventAt(newIndices[k]))
          e->EventExcluded = v(k) == 0.0;
      return Refresh::Events;
    }
    if (editType == Connect && editTarget == Samples) {
      // A replaced stretch may change its length, so it is cut out and joined anew; otherwise the
      // values and times are written over the same positions.
      if (replaceStretch) {
        forward ? applyStretch(t, true) : applyStretch(t, false);
      } else {
        assignAt(t->Data, oldIndices, forward ? newValues : oldValues);
        assignAt(t->Time, oldIndices, forward ? newTimes : oldTimes);
      }
      return Refresh::Curves;
    }
    if (editType == Connect && editTarget == EventSeries) {
      // An event series can only be redone as a whole stretch; without that flag nothing changes
      // and nothing is redrawn.
      if (!replaceStretch)
        return Refresh::None;
      rebuildList(*list, forward);
      return Refresh::Events;
    }
    return Refresh::None;
  case SetEventState:
  case ReactivateRWave:
    if (editTarget == Values) {
      setData(*t, oldIndex, forward ? newValue : oldValue);
      return Refresh::Curves;
    }
    if (editTarget == EventStates) {
      // Same convention as for Exclude: 0 excludes the event, anything else includes it.
      if (vornaEvent* e = eventAt(oldIndex))
        e->EventExcluded = (forward ? newValue : oldValue) == 0.0;
      return Refresh::Events;
    }
    return Refresh::None;
  case Spline:
  case Smooth:
    if (editTarget == Values) {
      assignAt(t->Data, oldIndices, forward ? newValues : oldValues);
      return Refresh::Curves;
    }
    return Refresh::None;
  default:
    return Refresh::None;
  }
}

// The range to cut out is where the stretch lies at present. If an edit turned positions 10 to 14
// into 10 and 11, redo cuts out 10 to 14, and undo cuts out 10 and 11 and puts the five old
// samples back.
void QVornaUndoCommand::applyStretch(vornaDataTrace* t, bool forward) {
  if (forward)
    replaceSampleStretch(*t, oldIndices, newValues, newTimes);
  else
    replaceSampleStretch(*t, newIndices, oldValues, oldTimes);
}

// The stretch R of the list is replaced by |A| events with times T and flags from V; the events
// it removes are kept whole for the opposite step.
void QVornaUndoCommand::rebuildList(std::vector<vornaEvent>& list, bool forward) {
  const std::vector<int32_t>& removed = forward ? oldIndices : newIndices;
  const std::vector<int32_t>& added = forward ? newIndices : oldIndices;
  const arma::vec& times = forward ? newTimes : oldTimes;
  const arma::vec& values = forward ? newValues : oldValues;
  // One past the end is allowed: the stretch then removes nothing and its events are appended.
  if (removed.empty() || !inside(removed.front(), qint64(list.size()) + 1, "event list"))
    return;
  const size_t f = size_t(removed.front());
  // Only the first position is used, and the rest are taken to follow it directly. In a list of 8,
  // removing 4 from position 6 takes just the 2 that exist.
  const size_t r = std::min(removed.size(), list.size() - f);
  std::vector<vornaEvent> out(list.begin(), list.begin() + qint64(f));
  std::vector<vornaEvent> taken(list.begin() + qint64(f), list.begin() + qint64(f + r));
  // On the first redo stretchEvents is empty, so the events are built from times and flags. Later
  // it holds what the opposite step took out, and if the count fits, those events return with all
  // their fields.
  const bool restore = stretchEvents.size() == added.size();
  for (size_t j = 0; j < added.size(); ++j) {
    if (restore) {
      out.push_back(stretchEvents[j]);
    } else {
      vornaEvent e = newEditEvent(j < times.n_elem ? times(j) : 0.0);
      e.EventExcluded = j < values.n_elem && values(j) == 0.0;
      out.push_back(e);
    }
  }
  out.insert(out.end(), list.begin() + qint64(f + r), list.end());
  list = std::move(out);
  // Replaced last, because the loop above still reads the events kept by the previous step.
  stretchEvents = std::move(taken);
}

// Brings the view and the derived figures into line after a step. A command without a view still
// updates the trace's calculations and amplitude range.
void QVornaUndoCommand::refresh(Refresh what) {
  if (what == Refresh::None || !document)
    return;
  // Whichever way the history moves (the menu, a shortcut, the history list), the changed
  // curve is shown at once.
  if (view)
    view->repaintEdit();
  QVornaPlot::QVornaGraphicsAxes* axes = nullptr;
  // The axes share the trace's index; the list may be shorter, and then the steps on the axes are
  // left out.
  if (view && signalIndex >= 0 && size_t(signalIndex) < view->axesList.size())
    axes = view->axesList[size_t(signalIndex)];
  // An event edit leaves the samples alone, so the levels, calculations and amplitude range still
  // hold and only the event items are renewed.
  if (what == Refresh::Events) {
    if (axes)
      axes->refreshEventItems();
    return;
  }
  vornaDataTrace* t = trace();
  // The samples changed in place: this trace's levels are stale, the others' stay.
  if (t && document->graphicsScales)
    document->graphicsScales->levels.forget(t->Data);
  // The figures are computed again for the time range now on display, from tMin to tMax.
  if (t && document->graphicsScales)
    t->updateCalculations(document->graphicsScales->tMin, document->graphicsScales->tMax);
  // The settings get their new amplitude range before the axes update their y scale; a signal
  // without settings is skipped.
  if (auto* s = document->graphicsAxesSettings.value(signalIndex, nullptr))
    s->updateAmplitudeRange();
  if (axes)
    axes->updateYScale();
}

} // namespace QVornaDockWidgets

// The navigator's range controls: typed values, the setters, the unit switches, the label
// drags, the baseline and the side controls (channel, frequency band, data information).
#include "docks/qvornanavigator.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/waveletheader.h"
#include "widgets/numberentry.h"
#include <QtCore/QSignalBlocker>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStatusBar>

#include <cmath>
#include <functional>

namespace QVornaDockWidgets {

namespace {

// The position in this table is the key's drag index. The slots below pass 0 to 7 as literals,
// labelDragging is indexed by it, and valueName keeps its names in the same order, so an entry
// cannot be moved or inserted here alone.
const char* const kDragKeys[8] = {"MinTime",      "MaxTime",     "MinBaseline", "MaxBaseline",
                                  "TriggerPoint", "CursorPoint", "MinFreq",     "MaxFreq"};

// An unknown key gives -1, which must not reach labelDragging. valueName and graphLabelDragState
// test for it; graphLabelReleased can skip the test because valueOf has already limited it to keys
// of this table.
int dragIndex(const QString& key) {
  for (int i = 0; i < 8; ++i)
    if (key == QLatin1String(kDragKeys[i]))
      return i;
  return -1;
}

// The two frequency ends are kept as float rows, not as int points, so valueOf has no pointer for
// them and callers branch on this test instead.
bool isFrequencyKey(const QString& key) {
  return key == QLatin1String("MinFreq") || key == QLatin1String("MaxFreq");
}

// What a message calls a key's value (the time boxes' tooltips).
QString valueName(const QString& key) {
  // Indexed by dragIndex, so the order must stay that of kDragKeys. A key outside the table is
  // shown as it is.
  static const char* const names[8] = {"min. view",      "max. view",     "min. baseline",
                                       "max. baseline",  "trigger point", "cursor point",
                                       "min. frequency", "max. frequency"};
  const int i = dragIndex(key);
  return i < 0 ? key : QVornaNavigator::tr(names[i]);
}

// The stored point a label or box of this key stands for; null for the frequency keys.
int* valueOf(QVornaNavigator& n, const QString& key) {
  if (key == QLatin1String("TriggerPoint"))
    return &n.TriggerPoint;
  if (key == QLatin1String("MinTime"))
    return &n.MinTime;
  if (key == QLatin1String("MaxTime"))
    return &n.MaxTime;
  if (key == QLatin1String("MinBaseline"))
    return &n.MinBaseline;
  if (key == QLatin1String("MaxBaseline"))
    return &n.MaxBaseline;
  if (key == QLatin1String("CursorPoint"))
    return &n.CursorPoint;
  return nullptr;
}

// The stored point a time box shows relative to the trigger; null for the trigger box itself
// (it shows points) and the frequency boxes.
const int* timeValueOf(const QVornaNavigator& n, const QString& key) {
  if (key == QLatin1String("TriggerPoint"))
    return nullptr;
  // The cast lets both lookups share one list of keys; the result is const again, so nothing can
  // be written through it.
  return valueOf(const_cast<QVornaNavigator&>(n), key);
}

} // namespace

// --- Typed values ------------------------------------------------------------------------------

bool QVornaNavigator::readTypedValue(const QString& key, const QString& text, int* value) const {
  // Turns the text into a stored 1-based point or row without checking its range, which is left to
  // acceptTypedValue. Text that is not a whole decimal number, such as an empty box or "12.5",
  // returns false and leaves *value untouched.
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (!ok)
    return false;
  int x = v;
  // With StartF0 2 and DeltaF0 0.5, a typed 10 becomes lround(16) + 1 = row 17. In row units, or
  // without a positive step, the number is already the row.
  if (isFrequencyKey(key)) {
    // In hertz the box shows StartF0 + (row - 1) * DeltaF0: back to the nearest row.
    if (freqUnit == 1 && DeltaF0 > 0.0F)
      x = static_cast<int>(std::lround((double(v) - double(StartF0)) / double(DeltaF0))) + 1;
    *value = x;
    return true;
  }
  if (key != QLatin1String("TriggerPoint")) {
    // The boxes show positions in the recording: the window's start is taken off again.
    // A typed time goes to its nearest point.
    const int origin = TriggerPoint - windowOffset();
    // Example: with TriggerPoint 101, windowOffset() 0 and timeBoxScale() 4, a typed 50 gives 101
    // + lround(12.5) = 114, and -50 gives 88, since lround rounds halves away from zero.
    x = origin + static_cast<int>(std::lround(double(v) / timeBoxScale()));
  }
  *value = x;
  return true;
}

bool QVornaNavigator::acceptTypedValue(const QString& key, const QString& text, bool tell,
                                       int* value) {
  // Three tests follow in order: readable, inside the data, and not past the other end of its
  // range. *value is already written when a later test refuses it, so callers may use it only
  // after true.
  if (!readTypedValue(key, text, value))
    return false;
  const bool frequency = isFrequencyKey(key);
  const int last = frequency ? NFrequ : NPoints;
  // Boxes are found by object name, the key plus "Spin"; eventFilter cuts the same suffix off
  // again. Renaming a box breaks both directions.
  QSpinBox* spin = findChild<QSpinBox*>(key + QLatin1String("Spin"));
  const QString name = valueName(key);
  // Kept beside *value because the two differ in unit: the box's ends are compared with the number
  // as typed, the data's ends with the point or row made from it.
  const QString typed = text.trimmed();
  // A time beyond the box's ends is refused even where its nearest point is the first or last.
  const bool beyondBox = spin && !frequency && key != QLatin1String("TriggerPoint") &&
                         (typed.toInt() < spin->minimum() || typed.toInt() > spin->maximum());
  if (*value < 1 || *value > last || beyondBox) {
    // Without tell the value is refused silently and the box keeps its text, so a half-typed
    // number is not replaced under the user's hands.
    if (tell && spin) {
      tellRefused(tr("%1 %2 lies outside the data (%3 ... %4): the value is kept.")
                      .arg(name, typed, QString::number(spin->minimum()),
                           QString::number(spin->maximum())));
      showKeptValue(key);
    }
    return false;
  }
  // The two ends of a range: a minimum after its maximum would leave nothing to show.
  struct Pair {
    const char* low;
    const char* high;
  };
  static const Pair pairs[] = {
      {"MinTime", "MaxTime"}, {"MinBaseline", "MaxBaseline"}, {"MinFreq", "MaxFreq"}};
  // The trigger and the cursor belong to no pair: the loop passes over them and they are accepted
  // on their range alone.
  for (const Pair& p : pairs) {
    const bool low = key == QLatin1String(p.low);
    if (!low && key != QLatin1String(p.high))
      continue;
    const QString other = QLatin1String(low ? p.high : p.low);
    int end = 0;
    if (other == QLatin1String("MaxTime"))
      end = MaxTime;
    else if (other == QLatin1String("MinTime"))
      end = MinTime;
    else if (other == QLatin1String("MaxBaseline"))
      end = MaxBaseline;
    else if (other == QLatin1String("MinBaseline"))
      end = MinBaseline;
    else
      end = static_cast<int>(other == QLatin1String("MaxFreq") ? MaxFreq : MinFreq);
    // Equal ends are allowed and give a range of one point: with MaxTime 50, a MinTime of 50 is
    // accepted and 51 is refused.
    if (low ? *value <= end : *value >= end)
      return true;
    if (tell) {
      const QSpinBox* otherSpin = findChild<QSpinBox*>(other + QLatin1String("Spin"));
      // The other end is quoted as its box shows it, since the box may be in milliseconds or hertz
      // while end is a point or row.
      const QString otherShown = otherSpin ? otherSpin->text() : QString::number(end);
      tellRefused((low ? tr("%1 %2 lies after %3 %4: the value is kept.")
                       : tr("%1 %2 lies before %3 %4: the value is kept."))
                      .arg(name, typed, valueName(other), otherShown));
      showKeptValue(key);
    }
    return false;
  }
  return true;
}

bool QVornaNavigator::eventFilter(QObject* watched, QEvent* event) {
  auto* spin = qobject_cast<QSpinBox*>(watched);
  const bool finishing = event->type() == QEvent::FocusOut ||
                         (event->type() == QEvent::KeyPress &&
                          (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter));
  // The filter sees the event before the box does, so cleanText() is still what was typed;
  // afterwards the box corrects an out-of-range text itself and editingFinished would no longer
  // see the refused number. The filter just reports: it changes no value and passes the event on.
  if (spin && finishing && !updatingSpins && spin->parentWidget() == this) {
    bool ok = false;
    const int typed = spin->cleanText().trimmed().toInt(&ok, 10);
    if (ok && (typed < spin->minimum() || typed > spin->maximum())) {
      QString key = spin->objectName();
      key.chop(4); // "Spin"
      tellRefused(tr("%1 %2 lies outside the data (%3 ... %4): the value is kept.")
                      .arg(valueName(key), QString::number(typed), QString::number(spin->minimum()),
                           QString::number(spin->maximum())));
    }
  }
  return QWidget::eventFilter(watched, event);
}

void QVornaNavigator::tellRefused(const QString& text) {
  // Nobody reads a hidden navigator, nor one of a window on its way out (its boxes lose the
  // focus there, with the view gone): the window's own children are looked up, alive.
  if (!isVisible() || !links.mainWindow || !links.eegView)
    return;
  // The search is limited to direct children, so a status bar nested in some inner widget is not
  // taken for the window's own. The message stays for 10000 ms.
  if (auto* bar = links.mainWindow->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
    bar->showMessage(text, 10000);
  QVornaLogger* log =
      links.logger ? links.logger.data() : links.mainWindow->findChild<QVornaLogger*>();
  if (log)
    log->appendText(text, false);
}

void QVornaNavigator::showKeptValue(const QString& key) {
  // The earlier state is put back at the end, so a caller already holding the guard does not lose
  // it. The cursor box's slot ignores this guard; for it, the callers clear its armed flag before
  // they come here.
  const bool guard = updatingSpins;
  updatingSpins = true;
  if (key == QLatin1String("MinTime"))
    setTimeSpin(MinTimeSpin, MinTime);
  else if (key == QLatin1String("MaxTime"))
    setTimeSpin(MaxTimeSpin, MaxTime);
  else if (key == QLatin1String("MinBaseline"))
    setTimeSpin(MinBaselineSpin, MinBaseline);
  else if (key == QLatin1String("MaxBaseline"))
    setTimeSpin(MaxBaselineSpin, MaxBaseline);
  else if (key == QLatin1String("CursorPoint"))
    setTimeSpin(CursorPointSpin, CursorPoint);
  else if (key == QLatin1String("TriggerPoint"))
    TriggerPointSpin->setValue(TriggerPoint);
  else if (isFrequencyKey(key)) {
    // The inverse of the hertz step in readTypedValue: with StartF0 2 and DeltaF0 0.5, row 17 is
    // shown as 2 + 16 * 0.5 = 10.
    const float row = key == QLatin1String("MinFreq") ? MinFreq : MaxFreq;
    (key == QLatin1String("MinFreq") ? MinFreqSpin : MaxFreqSpin)
        ->setValue(freqUnit == 1 ? static_cast<int>(std::lround(
                                       double(StartF0) + (double(row) - 1.0) * double(DeltaF0)))
                                 : static_cast<int>(row));
  }
  updatingSpins = guard;
}

void QVornaNavigator::commitValue(const QString& key, int value) {
  // Both typed values and released labels end here. Typed ones have passed acceptTypedValue, but a
  // dragged label is only clamped to the data, so the order of the two ends still has to be
  // enforced here.
  if (key == QLatin1String("MinTime") || key == QLatin1String("MaxTime")) {
    // One end cannot pass the other: it stops there.
    if (key == QLatin1String("MinTime"))
      MinTime = std::min(value, MaxTime);
    else
      MaxTime = std::max(value, MinTime);
    // The view matrices depend on the time window, so they are rebuilt before the layout and the
    // repaint.
    if (links.intervalManager)
      links.intervalManager->updateViewMatrices(-1);
    updateLayout();
    refreshView();
  } else if (key == QLatin1String("CursorPoint")) {
    CursorPoint = value;
    updateLayout();
    refreshView();
    // The scalp map follows the cursor.
    if (links.glViewer)
      links.glViewer->showSamples(CursorPoint, CursorPoint);
  } else if (key == QLatin1String("TriggerPoint")) {
    setTriggerPoint(value);
    refreshView();
  } else if (key == QLatin1String("MinBaseline") || key == QLatin1String("MaxBaseline")) {
    (key == QLatin1String("MinBaseline") ? MinBaseline : MaxBaseline) = value;
    updateLayout();
    refreshView();
    // The baseline ends are stored without being held against each other, so a drag can leave them
    // in reverse order. The data is then left as it is until the window is in order again.
    if (calcBaselineCheck->checkState() == Qt::Checked && MinBaseline != 0 &&
        MinBaseline <= MaxBaseline)
      applyBaseline(Qt::Checked);
  } else if (isFrequencyKey(key)) {
    (key == QLatin1String("MinFreq") ? MinFreq : MaxFreq) = float(value);
    updateLayout();
    refreshView();
  } else {
    refreshView();
  }
}

// Carries out a finished edit. The edit is armed first, so that one held back by the guard or a
// running drag is taken up by the next textChanged; otherwise it is disarmed before the commit,
// because the commit may change the box's text and would be taken for another edit.
void QVornaNavigator::editingFinished(const QString& key, bool& armed, int drag, bool testGuard) {
  armed = true;
  QSpinBox* spin = findChild<QSpinBox*>(key + QLatin1String("Spin"));
  if ((testGuard && updatingSpins) || (drag >= 0 && labelDragging[drag]) || !spin)
    return;
  armed = false;
  // A box that still shows its value (a focus-out or Return without an edit) moves nothing:
  // in milliseconds several points may share one shown number.
  if (const int* stored = timeValueOf(*this, key)) {
    bool ok = false;
    const int typed = spin->text().trimmed().toInt(&ok, 10);
    // Converting the shown number back could land on a neighbouring point with the same number,
    // and a mere focus change would then shift the value. The trigger and frequency boxes have no
    // stored time to compare and are committed even when unchanged.
    if (ok && typed == relativeTime(*stored))
      return;
  }
  int value = 0;
  if (acceptTypedValue(key, spin->text(), true, &value))
    commitValue(key, value);
}

// Most text changes come from the program and are ignored: one is acted on if editingFinished left
// the edit armed or, with focusCommits, while the trigger box has the focus. Typing 120 there
// therefore commits 1, 12 and 120 in turn, as far as each is in range.
void QVornaNavigator::textChanged(const QString& key, const QString& text, bool& armed, int drag,
                                  bool testGuard, bool focusCommits) {
  if ((testGuard && updatingSpins) || (drag >= 0 && labelDragging[drag]))
    return;
  const bool focused = focusCommits && TriggerPointSpin->hasFocus();
  if (!armed && !focused)
    return;
  // A finished edit carried out late is said as at its end; keystrokes in the trigger box are
  // not (each digit would be a message).
  const bool tell = armed;
  // Cleared before the commit, since the commit can change the box's text and so re-enter this
  // method.
  armed = false;
  int value = 0;
  if (acceptTypedValue(key, text, tell, &value))
    commitValue(key, value);
}

// The number in each of these slots is the key's index in kDragKeys; a wrong one would test
// another label's drag. Each key also has its own armed flag, shared by its text slot and its
// editing-finished slot.
void QVornaNavigator::OnMinTimeTextChanged(const QString& text) {
  textChanged(QStringLiteral("MinTime"), text, MinTimeEditArmed, 0, true, false);
}
void QVornaNavigator::OnMaxTimeTextChanged(const QString& text) {
  textChanged(QStringLiteral("MaxTime"), text, MaxTimeEditArmed, 1, true, false);
}
void QVornaNavigator::OnMinBaselineTextChanged(const QString& text) {
  textChanged(QStringLiteral("MinBaseline"), text, MinBaselineEditArmed, 2, true, false);
}
void QVornaNavigator::OnMaxBaselineTextChanged(const QString& text) {
  textChanged(QStringLiteral("MaxBaseline"), text, MaxBaselineEditArmed, 3, true, false);
}
// The trigger is the one box whose keystrokes commit while it has the focus.
void QVornaNavigator::OnTriggerEditTextChanged(const QString& text) {
  textChanged(QStringLiteral("TriggerPoint"), text, TriggerPointEditArmed, 4, true, true);
}
// The cursor slots do not test updatingSpins, so a change made by the program is kept out by the
// armed flag and the drag test alone.
void QVornaNavigator::OnCursorEditTextChanged(const QString& text) {
  textChanged(QStringLiteral("CursorPoint"), text, CursorPointEditArmed, 5, false, false);
}
void QVornaNavigator::OnMinFreqTextChanged(const QString& text) {
  textChanged(QStringLiteral("MinFreq"), text, MinFreqEditArmed, 6, true, false);
}
void QVornaNavigator::OnMaxFreqTextChanged(const QString& text) {
  textChanged(QStringLiteral("MaxFreq"), text, MaxFreqEditArmed, 7, true, false);
}
void QVornaNavigator::OnMinTimeSpinEditingFinished() {
  editingFinished(QStringLiteral("MinTime"), MinTimeEditArmed, 0, true);
}
void QVornaNavigator::OnMaxTimeSpinEditingFinished() {
  editingFinished(QStringLiteral("MaxTime"), MaxTimeEditArmed, 1, true);
}
void QVornaNavigator::OnMinBaselineSpinEditingFinished() {
  editingFinished(QStringLiteral("MinBaseline"), MinBaselineEditArmed, 2, true);
}
void QVornaNavigator::OnMaxBaselineSpinEditingFinished() {
  editingFinished(QStringLiteral("MaxBaseline"), MaxBaselineEditArmed, 3, true);
}
void QVornaNavigator::OnTriggerSpinEditingFinished() {
  editingFinished(QStringLiteral("TriggerPoint"), TriggerPointEditArmed, 4, true);
}
void QVornaNavigator::OnCursorSpinEditingFinished() {
  editingFinished(QStringLiteral("CursorPoint"), CursorPointEditArmed, 5, false);
}
void QVornaNavigator::OnMinFreqSpinEditingFinished() {
  editingFinished(QStringLiteral("MinFreq"), MinFreqEditArmed, 6, true);
}
void QVornaNavigator::OnMaxFreqSpinEditingFinished() {
  editingFinished(QStringLiteral("MaxFreq"), MaxFreqEditArmed, 7, true);
}

// --- Setters -----------------------------------------------------------------------------------

void QVornaNavigator::setTriggerPoint(int point) {
  // Stored before anything else, because the boxes' relative ranges, the locked baseline end and
  // the time axis below are all derived from it.
  TriggerPoint = point;
  updatingSpins = true;
  // The data's ends counted from the trigger: 500 points with the trigger at 101 run from -100 to
  // 399, and the trigger itself is 0.
  relFirstPoint = 1 - point;
  relLastPoint = NPoints - point;
  QVornaIntervalManager* intervals = links.intervalManager;
  // The navigator's own boxes show positions in the recording; the interval dock's count
  // within the data as before.
  const auto set = [this](QSpinBox* spin, int value, int offset) {
    rangeTimeSpin(spin, value, offset);
  };
  const int offset = windowOffset();
  set(MinTimeSpin, MinTime, offset);
  set(MaxTimeSpin, MaxTime, offset);
  set(MinBaselineSpin, MinBaseline, offset);
  set(MaxBaselineSpin, MaxBaseline, offset);
  set(CursorPointSpin, CursorPoint, offset);
  if (intervals) {
    set(intervals->MinTime3dSpin, intervals->MinTime3d, 0);
    set(intervals->MaxTime3dSpin, intervals->MaxTime3d, 0);
  }
  // Records which point count and offset the boxes' ranges were made for. OnPtsMsecButton keeps
  // the same two fields, and both must be updated whenever the boxes are ranged again.
  rangedPoints = NPoints;
  rangedOffset = offset;
  // With the lock on, the baseline ends at the trigger. This has to happen before calcBaseline
  // below, which would otherwise use the former end.
  if (maxBaselineLock->locked) {
    MaxBaseline = point;
    setTimeSpin(MaxBaselineSpin, MaxBaseline);
  }
  // Set to false outright, not restored as in showKeptValue, so a caller cannot hold the guard
  // across this call.
  updatingSpins = false;
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  if (calcBaselineCheck->isChecked() && doc && !doc->dataSets.isEmpty()) {
    const bool oneOverF = waveletData() && wavelet1ByFScalingCheck->isChecked();
    // paintEvent reads the samples under the same mutex. The lock ends with this block, before the
    // scales and the repaint are started.
    QMutexLocker lock(&doc->documentMutex);
    for (vornaData::vornaDataSet* ds : doc->dataSets) {
      if (!ds)
        continue;
      // A data set that cannot take the baseline is logged and passed over; the others still get
      // theirs.
      try {
        ds->calcBaseline(MinBaseline, MaxBaseline, oneOverF);
      } catch (const std::exception& e) {
        qWarning("baseline of a data set: %s", e.what());
      }
    }
  }
  // The new baseline shifts the amplitudes, so scales and ticks are worked out again before the
  // layout and the repaint that use them.
  updateViewScales();
  updateScalesAndOverview();
  updateAxisScales();
  updateTimeAxisTicks();
  updateLayout();
  refreshView();
}

void QVornaNavigator::setNumberOfPoints(int n) {
  // Marks are only ever pulled in, never pushed out: going from 500 to 300 points turns a MaxTime
  // of 500 into 300 and leaves a MinTime of 50 alone, while growing data moves no mark.
  NPoints = n;
  const auto viewMatrices = [this] {
    if (links.intervalManager)
      links.intervalManager->updateViewMatrices(-1);
  };
  for (int* value : {&MinTime, &MaxTime})
    if (*value > n) {
      *value = n;
      viewMatrices();
      updateLayout();
    }
  if (CursorPoint > n) {
    CursorPoint = n;
    updateLayout();
  }
  // The trigger goes through its setter, because the relative ends, the boxes' ranges and a locked
  // baseline end hang on it.
  if (TriggerPoint > n)
    setTriggerPoint(n);
  for (int* value : {&MinBaseline, &MaxBaseline})
    if (*value > n) {
      *value = n;
      updateLayout();
    }
  viewMatrices();
  updateLayout();
}

void QVornaNavigator::setMaxTime(int point) {
  // Stores the point as given, without holding it against MinTime or NPoints, and does not call
  // refreshView; both are up to the caller.
  MaxTime = point;
  if (links.intervalManager)
    links.intervalManager->updateViewMatrices(-1);
  updateLayout();
}

void QVornaNavigator::showTimeWindow(int first, int last) {
  MinTime = first;
  MaxTime = last;
  if (links.intervalManager)
    links.intervalManager->updateViewMatrices(-1);
  // With true the unit stays as it is; the call is made to bring the time boxes to the new window.
  OnPtsMsecButton(true);
  updateLayout();
  refreshView();
}

void QVornaNavigator::setNavigationParameters(float sampRate, int channels, int points, int minTime,
                                              int maxTime, int minBaseline, int maxBaseline,
                                              int trigger, int cursor, int nFrequ, double startF0,
                                              double endF0, double deltaF0) {
  MinTime = minTime;
  NPoints = points;
  MaxTime = maxTime;
  TriggerPoint = trigger;
  MinBaseline = minBaseline;
  nChannels = channels;
  MaxBaseline = maxBaseline;
  CursorPoint = cursor;
  sampleRate = sampRate;
  relFirstPoint = 1 - trigger;
  relLastPoint = points - trigger;
  const std::pair<QSpinBox*, int> spins[] = {
      {MinTimeSpin, MinTime},           {MaxTimeSpin, MaxTime},
      {MinBaselineSpin, MinBaseline},   {MaxBaselineSpin, MaxBaseline},
      {TriggerPointSpin, TriggerPoint}, {CursorPointSpin, CursorPoint}};
  // The boxes take plain points here, not times relative to the trigger; setTriggerPoint and
  // OnPtsMsecButton range them for the shown unit.
  for (const auto& [spin, value] : spins) {
    // The upper end is at least 1, so data without points still gives a valid range.
    spin->setRange(1, std::max(1, NPoints));
    spin->setSingleStep(1);
    spin->setValue(value);
  }
  NFrequ = nFrequ;
  StartF0 = float(startF0);
  EndF0 = float(endF0);
  DeltaF0 = float(deltaF0);
  const QVornaMainWindow::QVornaDoc* doc = links.doc;
  const vornaData::vornaDataSet* first =
      doc && !doc->dataSets.isEmpty() ? doc->dataSets.first() : nullptr;
  // One pixel per time point and frequency row. A new QImage of a given size holds undefined
  // pixels, so it must be filled before it is shown.
  if (waveletData() && first && first->waveletHeader)
    overviewImage = QImage(static_cast<int>(first->waveletHeader->NPoints),
                           static_cast<int>(first->waveletHeader->NFrequ), QImage::Format_ARGB32);
  for (QSpinBox* spin : {MinFreqSpin, MaxFreqSpin}) {
    spin->setRange(static_cast<int>(StartF0), static_cast<int>(EndF0));
    spin->setSingleStep(static_cast<int>(DeltaF0));
  }
  MinFreqSpin->setValue(static_cast<int>(StartF0));
  MaxFreqSpin->setValue(static_cast<int>(EndF0));
  // A row count of -1 hides the frequency controls; any other count, 0 included, shows them.
  for (QWidget* w :
       std::initializer_list<QWidget*>{MinFreqLabel, MinFreqSpin, MinFreqCaption, MinFreqLine,
                                       MaxFreqLabel, MaxFreqSpin, MaxFreqCaption, MaxFreqLine})
    w->setVisible(NFrequ != -1);
}

// --- Unit switches -----------------------------------------------------------------------------

void QVornaNavigator::OnPtsMsecButton(bool updateOnly) {
  relFirstPoint = 1 - TriggerPoint;
  relLastPoint = NPoints - TriggerPoint;
  QVornaIntervalManager* intervals = links.intervalManager;
  int first3d = 1;
  int last3d = 1;
  int count = 1;
  // The dock's values are read before any range is touched, because setRange pulls a box's value
  // into the new range and the former one would be lost.
  if (intervals) {
    first3d = std::max(1, intervals->MinTime3d);
    last3d = std::max(1, intervals->MaxTime3d);
    count = intervals->form.countSpin ? intervals->form.countSpin->value() : intervals->NIntervals;
  }
  // A click switches between points (0) and milliseconds (1); updateOnly keeps the unit and just
  // brings ranges and values up to date.
  timeUnit = updateOnly ? timeUnit : (timeUnit == 0 ? 1 : 0);
  ptsMsecButton->setText(timeUnit == 1 ? tr("msec") : tr("pts"));
  // Both guards stay up while the boxes change one by one, so that the matrices are rebuilt once
  // at the end and not from half-updated values.
  updatingSpins = true;
  if (intervals)
    intervals->UpdatesBlocked = true;
  // The navigator's own boxes show positions in the recording; the interval dock's count
  // within the data as before.
  const auto set = [this](QSpinBox* spin, int point, int offset) {
    rangeTimeSpin(spin, point, offset);
  };
  // A range left from longer data is cut to the present one: 400 becomes 300 when there are 300
  // points.
  first3d = std::min(first3d, NPoints);
  last3d = std::min(last3d, NPoints);
  const int offset = windowOffset();
  set(MinTimeSpin, MinTime, offset);
  set(MaxTimeSpin, MaxTime, offset);
  set(MinBaselineSpin, MinBaseline, offset);
  set(MaxBaselineSpin, MaxBaseline, offset);
  set(CursorPointSpin, CursorPoint, offset);
  rangedPoints = NPoints;
  rangedOffset = offset;
  if (intervals) {
    set(intervals->MinTime3dSpin, first3d, 0);
    set(intervals->MaxTime3dSpin, last3d, 0);
    if (intervals->form.countSpin) {
      intervals->form.countSpin->setRange(1, std::max(1, NPoints));
      intervals->form.countSpin->setSingleStep(1);
      intervals->form.countSpin->setValue(count);
    }
    intervals->MinTime3d = first3d;
    intervals->MaxTime3d = last3d;
    intervals->NPoints = NPoints;
    intervals->NIntervals = count;
  }
  updatingSpins = false;
  if (intervals) {
    // The dock is released before the closing rebuild, which then sees all its new values
    // together.
    intervals->UpdatesBlocked = false;
    intervals->updateViewMatrices(-1);
  }
}

// The frequency counterpart of OnPtsMsecButton, with the same order: read the dock's values,
// switch or keep the unit, range the boxes under both guards, write the fields back, then
// recalculate once.
void QVornaNavigator::OnFreqHzButton(bool updateOnly) {
  firstFreqPoint = 1;
  lastFreqPoint = NFrequ;
  QVornaFrequencyManager* ranges = links.frequencyManager;
  int first3d = 1;
  int last3d = 1;
  int count = 1;
  if (ranges) {
    first3d = std::max(1, ranges->MinFreq3d);
    last3d = std::max(1, ranges->MaxFreq3d);
    count = ranges->form.countSpin ? ranges->form.countSpin->value() : ranges->NRanges;
  }
  freqUnit = updateOnly ? freqUnit : (freqUnit == 0 ? 1 : 0);
  freqHzButton->setText(freqUnit == 1 ? tr("Hz") : tr("freqpts"));
  updatingSpins = true;
  if (ranges)
    ranges->UpdatesBlocked = true;
  // Hertz of a row: the first frequency plus one step per row after the first.
  const auto shown = [this](int row) {
    // With StartF0 2 and DeltaF0 0.5, row 17 is shown as 10, and row 2 (2.5 Hz) as 3, because the
    // boxes hold whole numbers. Neighbouring rows can therefore share one shown number.
    return freqUnit == 1
               ? static_cast<int>(std::lround(double(StartF0) + (row - 1) * double(DeltaF0)))
               : row;
  };
  const int low = shown(firstFreqPoint);
  // Without rows, when NFrequ is 0 or -1, the last row counts as 1, so the upper end never falls
  // below the lower one.
  const int high = std::max(low, shown(std::max(1, lastFreqPoint)));
  // A step below one hertz would be cut to 0 and leave the arrows dead, hence at least 1.
  const int step = freqUnit == 1 ? std::max(1, static_cast<int>(DeltaF0)) : 1;
  const auto set = [&](QSpinBox* spin, int row) {
    if (!spin)
      return;
    spin->setRange(low, high);
    spin->setSingleStep(step);
    spin->setValue(shown(row));
  };
  // Dock rows are cut to the rows present, but never below row 1.
  first3d = std::min(first3d, std::max(1, NFrequ));
  last3d = std::min(last3d, std::max(1, NFrequ));
  set(MinFreqSpin, static_cast<int>(MinFreq));
  set(MaxFreqSpin, static_cast<int>(MaxFreq));
  if (ranges) {
    set(ranges->MinFreq3dSpin, first3d);
    set(ranges->MaxFreq3dSpin, last3d);
    if (ranges->form.countSpin) {
      ranges->form.countSpin->setRange(1, std::max(1, NFrequ));
      ranges->form.countSpin->setSingleStep(1);
      ranges->form.countSpin->setValue(count);
    }
    ranges->MinFreq3d = first3d;
    ranges->MaxFreq3d = last3d;
    ranges->NFreqPoints = NFrequ;
    ranges->NRanges = count;
  }
  updatingSpins = false;
  if (ranges) {
    ranges->UpdatesBlocked = false;
    // The ranges are recalculated only if some are defined, and after UpdatesBlocked has been
    // lifted.
    if (!ranges->DefRanges.empty())
      ranges->recalcRanges();
  }
}

// --- Label drags -------------------------------------------------------------------------------

int QVornaNavigator::graphLabelRange(int* secondBound, bool horizontal) {
  // One bound is returned and the other written if a pointer is given. Horizontally that is left,
  // then right; vertically it is bottom, then top, so the second bound has the smaller y.
  if (horizontal) {
    if (secondBound)
      *secondBound = YAxisRightMiddle->x() - 7;
    return YAxisLeftMiddle->x() - 7;
  }
  if (secondBound)
    *secondBound = TopEdge->y();
  return BottomEdge->y();
}

void QVornaNavigator::graphLabelDragState(QString labelKey, bool dragging) {
  const int i = dragIndex(labelKey);
  // The flags are kept for the six point labels; dragging a frequency label leaves them alone, and
  // an unknown key (-1) is ignored.
  if (i >= 0 && i < 6)
    labelDragging[i] = dragging;
}

void QVornaNavigator::graphLabelMoved(int pixelOffset, QString labelKey) {
  // A preview: the box changes while the stored value stays, so each pixelOffset is counted from
  // where the drag began. graphLabelReleased stores the result.
  if (int* value = valueOf(*this, labelKey)) {
    const float sp = float(YAxisRightMiddle->x() - YAxisLeftMiddle->x()) / float(NPoints);
    if (!(sp > 0.0F))
      return;
    // With 800 pixels for 400 points, a move of 31 pixels from point 100 gives 100 + 15.5, cut to
    // 115. Moves beyond the plot stop at the first or last point.
    const int candidate =
        std::clamp(static_cast<int>(float(*value) + float(pixelOffset) / sp), 1, NPoints);
    QSpinBox* spin = findChild<QSpinBox*>(labelKey + QLatin1String("Spin"));
    if (!spin)
      return;
    // The guard keeps the slots of the boxes from committing the previewed number.
    const bool guard = updatingSpins;
    updatingSpins = true;
    spin->setValue(labelKey == QLatin1String("TriggerPoint") ? candidate : relativeTime(candidate));
    updatingSpins = guard;
  } else if (isFrequencyKey(labelKey)) {
    const float sf = float(BottomEdge->y() - TopEdge->y()) / float(NFrequ);
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // heights.
    if (!(sf > 0.0F))
      return;
    const float current = labelKey == QLatin1String("MinFreq") ? MinFreq : MaxFreq;
    // Rows grow upwards while y grows downwards, hence the minus: at 2 pixels per row, moving 10
    // pixels up (-10) from row 20 gives row 25.
    const int candidate =
        std::clamp(static_cast<int>(current - float(pixelOffset) / sf), 1, std::max(1, NFrequ));
    (labelKey == QLatin1String("MinFreq") ? MinFreqSpin : MaxFreqSpin)->setValue(candidate);
  }
}

void QVornaNavigator::graphLabelReleased(int pixelOffset, QString labelKey) {
  if (int* value = valueOf(*this, labelKey)) {
    const float sp = float(YAxisRightMiddle->x() - YAxisLeftMiddle->x()) / float(NPoints);
    if (sp > 0.0F) {
      // The same formula as in graphLabelMoved, so the value stored is the one last previewed; the
      // two must be changed together.
      const int candidate =
          std::clamp(static_cast<int>(float(*value) + float(pixelOffset) / sp), 1, NPoints);
      // The drag ends before the commit, because the box's slots ignore edits while this flag is
      // set. commitValue repaints by itself, so the method returns without the refreshView below.
      labelDragging[dragIndex(labelKey)] = false;
      commitValue(labelKey, candidate);
      return;
    }
  } else if (isFrequencyKey(labelKey)) {
    const float sf = float(BottomEdge->y() - TopEdge->y()) / float(NFrequ);
    if (sf > 0.0F) {
      const float current = labelKey == QLatin1String("MinFreq") ? MinFreq : MaxFreq;
      const int candidate =
          std::clamp(static_cast<int>(current - float(pixelOffset) / sf), 1, std::max(1, NFrequ));
      (labelKey == QLatin1String("MinFreq") ? MinFreq : MaxFreq) = float(candidate);
      updateLayout();
    }
  }
  refreshView();
}

// --- Baseline ----------------------------------------------------------------------------------

void QVornaNavigator::applyBaseline(int checkState) {
  // The box is the view's baseline: the calculate dialog's page keeps the tick and the window a
  // run takes (its next opening starts a window the study lacks from here).
  if (QVornaDialogs::QVornaCalculateDialog* calculate = links.calculateDialog.ifBuilt())
    calculate->updateSummaryLabels();
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  const bool oneOverF = waveletData() && wavelet1ByFScalingCheck->isChecked();
  if (doc) {
    // Held over all data sets, so paintEvent cannot read samples halfway through the change;
    // released before the views are updated.
    QMutexLocker lock(&doc->documentMutex);
    for (vornaData::vornaDataSet* ds : doc->dataSets) {
      if (!ds)
        continue;
      // Each step on its own: a data set that cannot take a baseline still gets global power.
      const auto step = [](const char* what, const std::function<void()>& run) {
        try {
          run();
        } catch (const std::exception& e) {
          qWarning("%s of a data set: %s", what, e.what());
        }
      };
      step("baseline", [&] {
        if (checkState == Qt::Checked)
          ds->calcBaseline(MinBaseline, MaxBaseline, oneOverF);
        else
          ds->clearBaseline(oneOverF);
      });
      // Runs after the baseline step whether that succeeded or threw, and for ticking and
      // unticking alike.
      step("global power", [&] { ds->calcGlobalPower(); });
    }
  }
  if (links.intervalManager)
    links.intervalManager->updateViewMatrices(-1);
  if (links.channelGrouper)
    links.channelGrouper->applySensorGroups();
  update();
  refreshView();
}

void QVornaNavigator::OnCalcBaselineStateChanged(int calc) {
  // Without a proper window, that is with MinBaseline 0 or the ends in reverse order, ticking and
  // unticking alike leave the data as it is.
  if (MinBaseline != 0 && MinBaseline <= MaxBaseline)
    applyBaseline(calc);
}

void QVornaNavigator::refreshBaseline() {
  // Applies the present tick once more, for when something other than the tick has changed.
  OnCalcBaselineStateChanged(calcBaselineCheck->checkState());
}

// The new state is not needed as an argument, since applyBaseline reads the check box itself; it
// hands the scaling to both setting and clearing the baseline.
void QVornaNavigator::On1ByFScalingCheck(bool) { refreshBaseline(); }

// --- Side controls -----------------------------------------------------------------------------

void QVornaNavigator::OnChannelButtonIndexChanged(int index) {
  ActiveNavChannel = index;
  updateViewScales();
}

bool QVornaNavigator::showChannel(int index) {
  if (!navigatorChannelButton || index < 0 || index >= navigatorChannelButton->count())
    return false;
  navigatorChannelButton->setCurrentIndex(index);
  // The view follows only when it has data; the result is true even if it did not, because the
  // navigator's own channel was switched.
  if (links.eegView && links.eegView->hasData)
    links.eegView->setCurrentPanel(index, false);
  return true;
}

void QVornaNavigator::OnFrequencyRange(int index) {
  static const int bands[10][2] = {{0, 4},   {4, 8},   {8, 12},  {12, 20}, {12, 16},
                                   {16, 20}, {20, 64}, {20, 50}, {50, 64}, {0, 64}};
  // Any other index changes no frequency and merely repaints.
  if (index >= 0 && index < 10) {
    updatingSpins = true;
    // Band edges are hertz: the nearest rows within 1 ... NFrequ.
    const auto row = [this](int hertz) {
      // Without a step or rows there is nothing to convert by, so the hertz number itself serves
      // as the row, at least 1: the band 0 to 4 gives 1 and 4.
      if (!(DeltaF0 > 0.0F) || NFrequ < 1)
        return std::max(1, hertz);
      // With StartF0 2 and DeltaF0 0.5, the band 8 to 12 gives rows 13 and 21. An edge below the
      // data, such as 0 Hz, comes out as -3 and is clamped to row 1.
      const long r = std::lround((double(hertz) - double(StartF0)) / double(DeltaF0)) + 1;
      return static_cast<int>(std::clamp<long>(r, 1, NFrequ));
    };
    MinFreq = float(row(bands[index][0]));
    updateLayout();
    MaxFreq = float(row(bands[index][1]));
    updateLayout();
    const auto shown = [this](float r) {
      return freqUnit == 1 ? static_cast<int>(
                                 std::lround(double(StartF0) + (double(r) - 1.0) * double(DeltaF0)))
                           : static_cast<int>(r);
    };
    MinFreqSpin->setValue(shown(MinFreq));
    MaxFreqSpin->setValue(shown(MaxFreq));
    updatingSpins = false;
  }
  refreshView();
}

void QVornaNavigator::resetToEmpty() {
  // Points count from 1, so the marks rest at 1 even though there are no points.
  MinTime = MaxTime = MinBaseline = MaxBaseline = TriggerPoint = CursorPoint = 1;
  relFirstPoint = 1;
  relLastPoint = 0;
  NPoints = nChannels = 0;
  sampleRate = 0.0F;
  overviewImage = QImage();
  currentDataSetIndex = 0;
  imageDataSetIndex = 0;
  ActiveNavChannel = 0;
  navChannelIndex = 0;
  updatingSpins = true;
  for (QSpinBox* spin : {MinTimeSpin, MaxTimeSpin, MinBaselineSpin, MaxBaselineSpin,
                         TriggerPointSpin, CursorPointSpin}) {
    if (!spin)
      continue;
    // The updatingSpins guard alone would not cover the cursor box, whose slots skip that test, so
    // its signals are blocked as well.
    const QSignalBlocker quiet(spin);
    spin->setRange(1, 1);
    spin->setValue(1);
  }
  updatingSpins = false;
  setStartAmplitudes();
  {
    // Emptying a combo box reports index -1 as the new choice; blocked, it cannot overwrite the
    // channel reset above.
    const QSignalBlocker quiet(navigatorChannelButton);
    navigatorChannelButton->clear();
  }
  nChanEdit->clear();
  nPointsEdit->clear();
  SampRateEdit->clear();
  update();
}

void QVornaNavigator::updateDataInfo() {
  const QVornaMainWindow::QVornaDoc* doc = links.doc;
  const vornaData::vornaDataSet* ds =
      doc && !doc->dataSets.isEmpty() ? doc->dataSets.first() : nullptr;
  // The figures come from the first data set alone. Wavelet data is described by its header, other
  // data by its first trace, with the number of traces as the channel count.
  if (ds && waveletData() && ds->waveletHeader) {
    const vornaFileTypes::vornaWaveletHeader& h = *ds->waveletHeader;
    nChanEdit->setText(QVornaWidgets::shownNumber(h.NChan));
    nPointsEdit->setText(QVornaWidgets::shownNumber(h.NPoints));
    SampRateEdit->setText(QVornaWidgets::shownNumber(h.SampRate));
  } else if (ds && !ds->dataTraces.empty() && ds->dataTraces.front()) {
    const vornaData::vornaDataTrace& t = *ds->dataTraces.front();
    nChanEdit->setText(QString::number(ds->dataTraces.size()));
    nPointsEdit->setText(QString::number(t.sampleCount()));
    SampRateEdit->setText(QVornaWidgets::shownNumber(t.SampleRate));
  } else {
    // Nothing loaded: no stale numbers.
    nChanEdit->clear();
    nPointsEdit->clear();
    SampRateEdit->clear();
  }
  // Runs after clearing too, so the columns fit the texts now shown.
  fitDataInfoColumns();
}

} // namespace QVornaDockWidgets

#pragma once
// One change of one trace of the document's first data set, as a child of an edit-history entry:
// the parent carries the history text, each child changes one trace in one way and takes it back.
// The edit slots of the graphics view and the marker drags only compute the values and fill the
// record with setEditData.

#include <QtCore/QDateTime>
#include <QtGui/QUndoCommand>

#include <armadillo>

#include <cstdint>
#include <vector>

#include "data/datatrace.h"

namespace QVornaMainWindow {
class QVornaDoc;
class QVornaGraphicsView;
class QVornaMain;
} // namespace QVornaMainWindow

namespace QVornaDockWidgets {

// What kind of edit (also the command's id). 3, 8 and 9 are unused and do nothing.
enum EditType {
  SetValue = 0,
  Delete = 1,
  Insert = 2,
  DeleteBox = 4,
  InsertBox = 5,
  Exclude = 6,
  Connect = 7,
  SetEventState = 10,
  ReactivateRWave = 11,
  Spline = 12,
  Smooth = 13
};

// What part of the trace is edited.
enum EditTarget {
  Values = 0,
  Samples = 2,
  Events = 3,
  EventValues = 4,
  EventStates = 5,
  EventSeries = 6
};

class QVornaUndoCommand : public QUndoCommand {
public:
  explicit QVornaUndoCommand(QUndoCommand* parent = nullptr);
  ~QVornaUndoCommand() override;

  void setEditData(QVornaMainWindow::QVornaDoc* document,
                   QVornaMainWindow::QVornaGraphicsView* view,
                   QVornaMainWindow::QVornaMain* mainWindow, int signalIndex, int eventListIndex,
                   int editType, int editTarget, double newValue, double newTime, int newIndex,
                   double oldValue, double oldTime, int oldIndex, const arma::vec& newValues,
                   const arma::vec& newTimes, const std::vector<int32_t>& newIndices,
                   const arma::vec& oldValues, const arma::vec& oldTimes,
                   const std::vector<int32_t>& oldIndices, bool replaceStretch,
                   double oldSecondValue, double newSecondValue, double oldThirdValue,
                   double newThirdValue, const QDateTime& timeStamp);

  void undo() override;
  void redo() override;
  int id() const override { return editType; }
  bool mergeWith(const QUndoCommand* other) override;

  double newValue = 0.0;
  double newTime = 0.0;
  int32_t newIndex = 0;
  arma::vec newValues;
  arma::vec newTimes;
  std::vector<int32_t> newIndices;
  bool replaceStretch = false;
  double oldSecondValue = 0.0;
  double newSecondValue = 0.0;
  double oldThirdValue = 0.0;
  double newThirdValue = 0.0;
  double oldValue = 0.0;
  double oldTime = 0.0;
  int32_t oldIndex = 0;
  arma::vec oldValues;
  arma::vec oldTimes;
  std::vector<int32_t> oldIndices;
  int32_t signalIndex = 0;
  int32_t eventListIndex = 0;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
  QVornaMainWindow::QVornaMain* mainWindow = nullptr;
  int32_t editType = 0;
  int32_t editTarget = 0;
  QDateTime timeStamp;

  // Events an application removed, kept whole (flags, kind, values) so that taking the removal
  // back restores them as they were, in list order.
  std::vector<vornaData::vornaEvent> removedEvents;
  // Whether the change is in the data now. A step the analysis-type gate refused leaves it as it
  // was, so the following step in the other direction is refused too and the pair stays inverse.
  bool applied = false;

private:
  enum class Refresh { None, Curves, Events };
  Refresh apply(bool forward);
  bool ecgGated() const;
  void refresh(Refresh what);
  void applyStretch(vornaData::vornaDataTrace* t, bool forward);
  void rebuildList(std::vector<vornaData::vornaEvent>& list, bool forward);
  // The events a list rebuild took out, for the opposite rebuild.
  std::vector<vornaData::vornaEvent> stretchEvents;
  vornaData::vornaDataTrace* trace() const;
};

// A new event as an edit inserts it: the given time, no label, active, kind 0 (R wave), marked as
// the analysis marks its own events.
vornaData::vornaEvent newEditEvent(double time);

} // namespace QVornaDockWidgets

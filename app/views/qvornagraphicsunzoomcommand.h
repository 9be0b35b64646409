#pragma once
// One change of the graphics view's visible time window on the navigation history. Changes of one
// kind within four seconds of the first merge into one entry.

#include <QtCore/QDateTime>
#include <QtGui/QUndoCommand>

class QUndoStack;

namespace QVornaMainWindow {
class QVornaGraphicsView;
class QVornaDoc;
} // namespace QVornaMainWindow

namespace QVornaDockWidgets {

enum NavigationType {
  MoveRight,
  MoveLeft,
  ZoomInClick,
  ZoomOutClick,
  MouseWheel,
  RectangleZoom,
  SetRightLimit,
  SetLeftLimit,
  SetWindowSize,
  TotalInterval,
  TimeSlider
};

class QVornaUnzoomCommand : public QUndoCommand {
public:
  explicit QVornaUnzoomCommand(QUndoCommand* parent = nullptr) : QUndoCommand(parent) {}

  void setRange(QVornaMainWindow::QVornaGraphicsView* view, QVornaMainWindow::QVornaDoc* document,
                QUndoStack* navigationStack, double newStart, double newEnd, double oldStart,
                double oldEnd, int navigationType, int signalIndex, const QDateTime& timeStamp);

  void undo() override;
  void redo() override;
  int id() const override { return navigationType; }
  bool mergeWith(const QUndoCommand* other) override;

  double newStart = 0.0;
  double newEnd = 0.0;
  double oldStart = 0.0;
  double oldEnd = 0.0;
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QUndoStack* navigationStack = nullptr;
  int navigationType = 0;
  int signalIndex = 0;
  QDateTime timeStamp;

private:
  void apply(double start, double end);
};

} // namespace QVornaDockWidgets

#pragma once
// A label that works as a multi-state switch: each press reports clicked() and steps to the next
// of its states, each with its own text and picture, reporting the new state and its text.

#include <QtCore/QStringList>
#include <QtWidgets/QLabel>

namespace QVornaWidgets {

class QVornaPushLabel : public QLabel {
  Q_OBJECT

public:
  explicit QVornaPushLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  int state() const { return currentState; }
  // One text and one picture path per state, state 0 first; the current state and the shown
  // picture stay as they are.
  void setStateLists(const QStringList& texts, const QStringList& pixmapPaths);
  // Both make st current and show its picture; an index outside the lists changes nothing.
  void setState(int st);       // then reports stateChanged and stateStrChanged
  void setStateSilent(int st); // reports nothing
  const QStringList& stateTexts() const { return texts; }
  const QStringList& statePixmapPaths() const { return pixmapPaths; }

Q_SIGNALS:
  void stateChanged(int st);
  void stateStrChanged(const QString& stStr);
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  bool showState(int st);

  int currentState = 0;
  QStringList texts;
  QStringList pixmapPaths;
};

} // namespace QVornaWidgets

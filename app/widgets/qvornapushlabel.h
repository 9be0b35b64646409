#pragma once
// A label that works as a button: a click reports clicked() and toggles its state, which it
// reports with stateChanged. Its look comes with the navigators' own area.

#include <QtWidgets/QLabel>

namespace QVornaWidgets {

class QVornaPushLabel : public QLabel {
  Q_OBJECT

public:
  explicit QVornaPushLabel(QWidget* parent = nullptr);
  int state() const { return currentState; }
  void setState(int st);

Q_SIGNALS:
  void stateChanged(int st);
  void clicked();

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  int currentState = 0;
};

} // namespace QVornaWidgets

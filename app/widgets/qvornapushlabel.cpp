// The multi-state switch label of the navigators.
#include "widgets/qvornapushlabel.h"

#include "shell/pictograms.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>

namespace QVornaWidgets {

// Keeps one index into two parallel lists, texts and picture paths. Both setters go through
// showState, which checks the index and swaps the picture; only setState then emits the change
// signals, so a refused index is never reported.
QVornaPushLabel::QVornaPushLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {}

void QVornaPushLabel::setStateLists(const QStringList& stateTexts,
                                    const QStringList& statePixmapPaths) {
  texts = stateTexts;
  pixmapPaths = statePixmapPaths;
}

bool QVornaPushLabel::showState(int st) {
  if (st < 0 || st >= texts.size() || st >= pixmapPaths.size())
    return false;
  currentState = st;
  setPixmap(QVornaIcons::pixmap(pixmapPaths.at(st)));
  return true;
}

void QVornaPushLabel::setState(int st) {
  if (!showState(st))
    return;
  Q_EMIT stateChanged(st);
  Q_EMIT stateStrChanged(texts.at(st));
}

void QVornaPushLabel::setStateSilent(int st) { showState(st); }

void QVornaPushLabel::mousePressEvent(QMouseEvent* event) {
  // The press is the label's own: it is not handed on.
  event->accept();
  // Directly connected receivers of clicked() run before the step and still read the old state.
  // With three texts, state 1 then steps to 2, and 2 wraps to 0.
  Q_EMIT clicked();
  if (!texts.isEmpty())
    setState(currentState + 1 < texts.size() ? currentState + 1 : 0);
}

} // namespace QVornaWidgets

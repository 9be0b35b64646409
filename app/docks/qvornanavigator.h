#pragma once
// The widget of the navigator dock: time, frequency, amplitude, baseline, cursor and trigger
// controls. For now it is the bare widget that the main window form places in its dock; its
// controls come with its own area.

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaNavigator(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // The eleven frequency controls that only the wavelet view shows: the range box, the 1/f
  // scaling check, the Hz button and, for the minimum and the maximum frequency, the drag label,
  // spin box, caption and guide line.
  QList<QPointer<QWidget>> frequencyControls;
  // One flag for the vertical arrangement's segment separators (also the trial-series switch).
  bool segmentSeparator = false;
};

} // namespace QVornaDockWidgets

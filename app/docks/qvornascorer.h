#pragma once
// The widget of the scoring dock: the trial scoring controls. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaScorer : public QWidget {
  Q_OBJECT

public:
  explicit QVornaScorer(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaDockWidgets

#pragma once
// The widget of the history dock: the edit-history and navigation-history views. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaUndoDock : public QWidget {
  Q_OBJECT

public:
  explicit QVornaUndoDock(QWidget* parent = nullptr);
};

} // namespace QVornaDockWidgets

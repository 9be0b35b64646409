#pragma once
// The widget of the properties dock: tool buttons around the properties view. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaPropertiesViewContainer : public QWidget {
  Q_OBJECT

public:
  explicit QVornaPropertiesViewContainer(QWidget* parent = nullptr);
};

} // namespace QVornaDockWidgets

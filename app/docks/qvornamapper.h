#pragma once
// The widget of the mapper dock: the 3D viewer of scalp maps. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaMapper : public QWidget {
  Q_OBJECT

public:
  explicit QVornaMapper(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaDockWidgets

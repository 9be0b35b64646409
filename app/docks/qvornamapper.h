#pragma once
// The widget of the mapper dock: the 3D viewer of scalp maps. For now the widget that the main
// window form places in its dock, holding the 3D viewer; its controls come with its own area.

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaGLViewer;

class QVornaMapper : public QWidget {
  Q_OBJECT

public:
  explicit QVornaMapper(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  QVornaGLViewer* glViewer = nullptr; // a child, for the mapper's whole life
};

} // namespace QVornaDockWidgets

#pragma once
// The widget of the EEG sensor configuration editor dock. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaSensorConfigEditor : public QWidget {
  Q_OBJECT

public:
  explicit QVornaSensorConfigEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaDockWidgets

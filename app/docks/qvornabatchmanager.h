#pragma once
// The widget of the batch dock: the batch table and its controls. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include "mainwindow/componentlinks.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaBatchManager : public QWidget {
  Q_OBJECT

public:
  explicit QVornaBatchManager(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // The data-file paths of the batch table, one per non-empty row, in row order; a batch run
  // copies it when it starts.
  QStringList batchList;
};

} // namespace QVornaDockWidgets

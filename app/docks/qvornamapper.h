#pragma once
// The widget of the mapper dock: a strip of tool buttons above the 3D viewer and a thin busy bar
// below it for long mapping computations.

#include "ui_qvornamapper.h"

#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaGLViewer;

class QVornaMapper : public QWidget {
  Q_OBJECT

public:
  explicit QVornaMapper(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // The busy bar: shown from 1 while a long computation runs, hidden when it ends.
  void startBusy();
  void setBusyValue(int value);
  void hideBusy();

  Ui::QVornaMapper ui;
  QVornaGLViewer* glViewer = nullptr; // the form's "pQGL", for the mapper's whole life
};

} // namespace QVornaDockWidgets

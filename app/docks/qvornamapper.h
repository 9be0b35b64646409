#pragma once
// The widget of the mapper dock: a strip of tool buttons above the 3D viewer and a thin busy bar
// below it for long mapping computations.

#include "ui_qvornamapper.h"

#include <QtWidgets/QWidget>

#include <memory>

class QLabel;

namespace QVornaDockWidgets {

class QVornaGLViewer;

class QVornaMapper : public QWidget {
  Q_OBJECT

public:
  explicit QVornaMapper(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaMapper() override;

  // The busy bar: shown from 1 while a long computation runs, hidden when it ends.
  void startBusy();
  void setBusyValue(int value);
  void hideBusy();

  Ui::QVornaMapper ui;
  QVornaGLViewer* glViewer = nullptr; // the form's "pQGL", for the mapper's whole life
  // Where the platform cannot show OpenGL widgets: the note shown in the viewer's place.
  QLabel* noGLNote = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The viewer taken out of the widget tree (see QVornaGLViewer::platformCanShowGL); it keeps
  // its state and slots, only nothing is drawn.
  std::unique_ptr<QVornaGLViewer> detachedViewer;
};

} // namespace QVornaDockWidgets

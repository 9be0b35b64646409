#pragma once
// The EEG view's trial browser: two show buttons on top, below them a page to pick the trial and
// a page to pick one of the four trial parameters, each a box with previous and next buttons.
// It only builds its form; the EEG view fills and drives it, the main window gives the show
// buttons their actions.

#include "ui_qvornatrialselect.h"

#include <QtWidgets/QWidget>

namespace QVornaWidgets {

class QVornaTrialSelect : public QWidget {
  Q_OBJECT

public:
  explicit QVornaTrialSelect(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Its owners reach the widgets directly (page 0 the trials, page 1 the parameters).
  Ui::QVornaTrialControl ui;
};

} // namespace QVornaWidgets

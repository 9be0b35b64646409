#pragma once
// The three boxes laid over the EEG view: the data-set label list, the legend and the global-power
// panel. For now stand-ins that hold the components the main window hands them; their drawing
// comes with the view's own area.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

// Holds the document and the properties view, which a display reset replaces.
class QVornaEEGViewLabelBox : public QWidget {
public:
  using QWidget::QWidget;
  ComponentLinks links;
};

// Holds the document.
class QVornaEEGViewLegendBox : public QWidget {
public:
  using QWidget::QWidget;
  ComponentLinks links;
};

// Holds the document and the navigator.
class QVornaEEGViewGPBox : public QWidget {
public:
  using QWidget::QWidget;
  ComponentLinks links;
};

} // namespace QVornaMainWindow

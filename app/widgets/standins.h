#pragma once
// Stand-ins for the widgets and slots that the main window wires before their components are
// built: hidden widgets that carry the signals, and a record of the stand-in slots' calls.

#include "widgets/qvornapushlabel.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

namespace QVornaWidgets {

// The calls of stand-in slots, oldest first, each "Class::slot" or "Class::slot(arg, ...)". GUI
// thread only.
QStringList& standInCalls();
void recordStandInCall(const char* slot, const QVariantList& arguments = {});

// A hidden child of parent with the object name the wiring and the tests find it by.
template <class Widget> Widget* standInWidget(QWidget* parent, const char* name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QLatin1String(name));
  widget->hide();
  return widget;
}
QAction* standInAction(QObject* parent, const char* name, bool checkable);

} // namespace QVornaWidgets

#pragma once
// The EEG view's trial selector: trial and parameter boxes with previous/next buttons and the two
// show actions. The EEG view wires it; its behaviour comes with the EEG view's own area.

#include <QtWidgets/QWidget>

class QAction;
class QComboBox;
class QStackedWidget;
class QToolButton;

namespace QVornaWidgets {

class QVornaTrialSelect : public QWidget {
  Q_OBJECT

public:
  explicit QVornaTrialSelect(QWidget* parent = nullptr);

  QComboBox* currentTrialCombo = nullptr;
  QToolButton* previousTrialButton = nullptr;
  QToolButton* nextTrialButton = nullptr;
  QComboBox* parameterCombo = nullptr;
  QToolButton* previousParameterButton = nullptr;
  QToolButton* nextParameterButton = nullptr;
  // Page 0 the trial controls, page 1 the parameter controls.
  QStackedWidget* showTrialDataStack = nullptr;
  QAction* actionShowAEM = nullptr;
  QAction* actionShowTrials = nullptr;
};

} // namespace QVornaWidgets

#pragma once
// The widget of the scoring dock: the trial scoring controls. For now it is the bare widget that
// the main window form places in its dock, with the switch the main window scores through; its
// controls come with its own area.

#include "mainwindow/componentlinks.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QCheckBox;

namespace QVornaDockWidgets {

class QVornaScorer : public QWidget {
  Q_OBJECT

public:
  explicit QVornaScorer(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // Scoring is possible only while startle data is loaded; the controls follow.
  void setScoringEnabled(bool enabled);
  bool scoringEnabled() const { return scoring; }

  // The trial count and the shown trial (stand-ins until the scorer's own area).
  void setTrialCount(int count) { trialCount = count; }
  void updateTrialInfo() { ++trialInfoUpdates; }
  int trialCount = 0;
  int trialInfoUpdates = 0;
  // Checked, the graphics view's time navigation is blocked (the analysis sets the window).
  QPointer<QCheckBox> blockNavigationBox;

private:
  bool scoring = false;
};

} // namespace QVornaDockWidgets

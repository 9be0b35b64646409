#pragma once
// The widget of the scoring dock: walks through the trials of a startle analysis in the graphics
// view and lets the user accept a trial's score, declare the response zero or the trial invalid,
// rescore it from its windows, or reset every score to the analysis's. A status table shows the
// current trial's values. Every scoring and navigation slot acts only after a startle analysis.

#include "ui_qvscore.h"

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QWidget>

namespace vornaData {
class vornaDataTrace;
}

namespace QVornaDockWidgets {

class QVornaScorer : public QWidget, public Ui::QVScore {
  Q_OBJECT

public:
  explicit QVornaScorer(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with (main window, document, graphics view), handed over once.
  QVornaMainWindow::ComponentLinks links;

  // Refills the trial selector with "1" ... count and enables the controls for trial 1.
  void setTrialCount(int count);
  // The current trial's table in the status group.
  void updateTrialInfo();
  // The three groups follow; disabled, the status is emptied.
  void setScoringEnabled(bool enabled);
  bool scoringEnabled() const { return scoring; }

  bool fillingTrialCombo = false;

public Q_SLOTS:
  void OnAcceptButton();
  void OnZeroButton();
  void OnInvalidButton();
  void OnAutoEditButton();
  void OnClearButton();
  void OnJumpToStartButton();
  void OnJumpOneBackwardButton();
  void OnJumpOneForwardButton();
  void OnJumpToEndButton();
  void OnJumpToTrial(int index);
  void OnBlockFreeNavigationCheck(bool checked);
  void updateJumpEnabled();

private:
  bool startleActive() const;
  int trialCount() const;
  int currentTrial() const;
  void jumpTo(int trial);
  // The trace holding the scores (the fifth of the first data set); null with fewer traces.
  vornaData::vornaDataTrace* scoreTrace() const;
  // Writes the flags and values of one decision into the current trial, then advances.
  void decide(bool invalid, bool zero);

  bool scoring = false;
};

} // namespace QVornaDockWidgets

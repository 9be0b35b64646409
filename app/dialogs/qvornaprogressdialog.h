#pragma once
// The small progress window of long work in the GUI thread (the spline acceptance of the graphics
// view, the channel grouper's mirror, the new-study command): a message, a bar and, for a run
// that may be cancelled, a Cancel button. While a run shows it, the rest of the program takes no
// input, so the caller's loop is the only one that changes the document.

#include "ui_qvornaprogressdialog.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaProgressDialog : public QDialog, public Ui::QVornaProgressDialog {
  Q_OBJECT
public:
  // The parent is the widget the window is centred on at every start.
  explicit QVornaProgressDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Shows the window for a new run, centred on the parent, enabled and not cancelled.
  void startProgress(const QString& text, int minimum, int maximum, int value, bool cancelable);
  // Sets the bar; lets pending events run at most every 50 ms. False once a cancelable run has
  // been cancelled.
  bool setProgressValue(int value);
  // Hides the window and lets pending events run.
  void finishProgress();

  bool isCancelable() const { return cancelable; }
  bool isCancelled() const { return cancelled; }
  // The value last given (the bar shows it at the next event round).
  int progressValue() const { return lastValue; }

  // Least time between two event rounds of setProgressValue, in milliseconds.
  static constexpr int eventInterval = 50;

public Q_SLOTS:
  // Greys the window (Cancel cannot be pressed twice) and marks the run cancelled.
  void OnCancel();

private:
  QWidget* centringWidget;
  bool cancelable = false;
  bool cancelled = false;
  int lastValue = 0;
  QElapsedTimer sinceEvents;
};

} // namespace QVornaDialogs

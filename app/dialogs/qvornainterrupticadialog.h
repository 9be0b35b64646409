#pragma once
// A small window without modality that lets the user stop a running ICA of the analysis thread.
// The main window shows it on "ERPERF_InitICAInterrupt", copies its abort flag into the thread on
// every "ERPERF_CheckInterruptICA" and hides it on "ERPERF_EndICAInterrupt"; the thread only
// ever sees its own copy.

#include "mainwindow/componentlinks.h"
#include "ui_qvornainterrupticadialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaInterruptICADialog : public QDialog, public Ui::QVornaInterruptICADialog {
  Q_OBJECT
public:
  explicit QVornaInterruptICADialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaInterruptICADialog() override;

  int exec() override;
  void accept() override;
  // Abort, Escape and the close button end here: the flag is set and the window hides.
  void reject() override;

  QVornaMainWindow::ComponentLinks links;
  bool abortRequested = false;

public Q_SLOTS:
  void OnAbortButton();
};

} // namespace QVornaDialogs

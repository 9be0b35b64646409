#pragma once
// Asks, for one recording of an ERP/ERF analysis, how its epochs are cut: the trigger window,
// which events, a subdivision of each event's trials and the baseline window. The main window
// creates it once; the analysis thread's "ERPERF_ConfigureEpochs" task runs execForAnalysis,
// which fills it from the study definition, runs it and hands the reply to the thread.

#include "dialogs/epochsreply.h"
#include "dialogs/epochwindow.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornaepochsdialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaEpochsDialog : public QDialog, public Ui::QVornaEpochsDialog {
  Q_OBJECT
public:
  explicit QVornaEpochsDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaEpochsDialog() override;

  static QString geometryKey() { return QStringLiteral("EpochsDialogGeometry"); }

  // Modal, at the geometry it had when last closed on this machine.
  int exec() override;
  // Refuses, with a message, a baseline that does not lie inside the epoch at the shown rate.
  void accept() override;
  // Widgets from the study definition the document holds, its points at the shown rate.
  void fillFromSettings();
  // Widgets, enabled or not, into `reply`.
  void writeReply();
  // The GUI task: fill, run, read back and hand the reply with the cancelled flag to the thread.
  void execForAnalysis();

  // The rate the epoch is shown in ms at and where it comes from: that of the recording the run
  // cuts, else the loaded recording's (its first trace's), else the study's design rate; 0 when
  // none is known. The study's points are offered converted to it.
  epochWindow::ShownRate shownRate() const;
  // The epoch's points in ms beside them, at the shown rate.
  void showEpochMs();

  QVornaMainWindow::ComponentLinks links; // main window, document and analysis thread
  EpochsReply reply;                      // overwritten by every writeReply

  // Below the baseline box: why the ticked baseline does not fit the epoch and what to change;
  // hidden while it fits.
  QLabel* epochNotice = nullptr;
};

// A stored event list as the dialog shows it: "INVALID" (blanks around it ignored) is no list.
QString shownEventText(const QString& stored);

} // namespace QVornaDialogs

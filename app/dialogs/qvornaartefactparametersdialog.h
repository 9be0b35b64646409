#pragma once
// Asks, for one recording of an ERP/ERF analysis, which part of each epoch the artefact
// parameters use and how the quick searches for bad channels and trials work before an average
// reference. The main window creates it once; the analysis thread's
// "ERPERF_ConfigureArtefactParams" task runs execForAnalysis, which fills it from the study
// definition, runs it and hands the reply to the thread. Its enabled states follow only the
// form's toggled links.

#include "dialogs/artefactparametersreply.h"
#include "dialogs/epochwindow.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornaartefactparametersdialog.h"

#include <QtWidgets/QDialog>

#include <utility>

namespace QVornaDialogs {

class QVornaArtefactParametersDialog : public QDialog, public Ui::QVornaArtefactParametersDialog {
  Q_OBJECT
public:
  explicit QVornaArtefactParametersDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaArtefactParametersDialog() override;

  // Shared with the ocular dialog: moving one moves where the other opens.
  static QString geometryKey() { return QStringLiteral("OccularDialogGeometry"); }

  int exec() override;
  // Refuses, with a message naming the epoch, a "use only" window that does not lie inside it.
  void accept() override;
  // The epoch the window must lie in, in points before and after the trigger: the run's own
  // (its epoch stage has set it) with an analysis thread, else the study's at the shown rate.
  std::pair<int, int> epochPoints() const;
  // The rate the epoch is also told in ms at and where it comes from: that of the recording the
  // run cuts, else the loaded recording's (its first trace's), else the study's design rate.
  epochWindow::ShownRate shownRate() const;
  void fillFromSettings();
  void writeReply();
  void execForAnalysis();

  QVornaMainWindow::ComponentLinks links; // main window, document and analysis thread
  ArtefactParametersReply reply;          // overwritten by every writeReply
};

} // namespace QVornaDialogs

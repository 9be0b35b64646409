#pragma once
// The reduce-and-decimate tool: on a sample recording (the batch's first file, or one chosen with
// "...") the user marks the channels to keep and a sample-rate divider; "Run" stores them in the
// study definition, which every job copies, and starts a batch run of the tool over the batch.
// A window of its own without a parent: the main window deletes it.

#include "mainwindow/componentlinks.h"
#include "ui_qvornarawtoolsdialog.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QDialog>

#include <functional>

namespace QVornaWidgets {
class QVornaRawToolsChannelsDelegate;
}

namespace QVornaDialogs {

class QVornaRawToolsDialog : public QDialog, public Ui::QVornaRawToolsDialog {
  Q_OBJECT
public:
  // `parent` is ignored: the dialog is a top-level window of its own.
  explicit QVornaRawToolsDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaRawToolsDialog() override;

  static QString geometryKey() { return QStringLiteral("RawToolsDialogGeometry"); }
  // Divider of each item of the divider combo box.
  static int dividerAt(int index);

  // Lists the batch's first file (EDF/BDF, suffix "bdf"), then runs modally at the stored
  // geometry.
  int exec() override;
  void fillFromSampleFile();
  // Shows `path`; a file with the suffix "bdf" is read and its channels listed (all checked, the
  // rates divided by 1), a "RAW" or "gTEC" file only shown, any other ignored. False when a
  // "bdf" header could not be read (a critical box titled `road`, the action, has said why).
  bool listSampleFile(const QString& path, const QString& road);

  // The checked channels' names, in table order.
  QStringList checkedChannels() const;

  QVornaMainWindow::ComponentLinks links; // main window, document and batch manager
  QStandardItemModel* channelModel = nullptr;
  QVornaWidgets::QVornaRawToolsChannelsDelegate* channelDelegate = nullptr;

public Q_SLOTS:
  // Closes as accepted, stores the choices in the study definition and starts the tool's batch;
  // without a sample file it says so and stays open.
  void accept() override;
  void OnSelectAllChannels();
  void OnDeselectAllChannels();
  void OnLoadSelectionListButton();
  void OnBrowseSampleFile();
  void OnGlobalSampleRateDivider(int index);

private:
  void resetHeaders();
  void setCheckStates(const std::function<Qt::CheckState(int row)>& state);
};

} // namespace QVornaDialogs

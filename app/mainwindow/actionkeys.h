#pragma once
// The table of action keys: the short strings by which the rest of the program reads and sets the
// check state of the main window's checkable actions, each with the form action it names and what
// setting it with the trigger request does afterwards.

#include "mainwindow/mainwindowform.h"

#include <QtCore/QString>

#include <span>

namespace QVornaMainWindow {

// What setActionCheck does after setting the check state when it is asked to trigger.
enum class ActionFollowUp {
  None,               // nothing: the trigger request is ignored
  Trigger,            // QAction::trigger on the same action
  TriggerWhenChecked, // trigger only when the requested state is checked
  AnalysisType,       // the analysis type's slot (value = QVorna::Analysis)
  DataFormat,         // drop-down twin on the format button, the action checked (value = format)
};

struct ActionKey {
  const char* key;
  QAction* Ui::MainWindow::*action;
  ActionFollowUp followUp;
  int value;                      // analysis type or data format, else -1
  QAction* Ui::MainWindow::*twin; // the drop-down twin of an analysis type or data format
  bool historicReader;            // among the keys the reader always knew
  bool historicWriter;            // among the keys the writer always knew
};

// All 142 keys; every key can be read and written.
std::span<const ActionKey> actionKeyTable();
// The row of key (exact, case-sensitive), or null.
const ActionKey* findActionKey(const QString& key);

} // namespace QVornaMainWindow

#pragma once
// What a workspace file says of its data sets, read without a window: the "DataFiles" group's
// file list, the numbered records of each data set's display and load, and the signal list of
// the first. The workspace reader makes the data sets from these.

#include "dialogs/importsignalsselection.h"
#include "document/qvornadatasetentry.h"

#include "formats/signallist.h"

#include <QtCore/QSettings>
#include <QtCore/QStringList>

#include <vector>

namespace QVornaMainWindow::Workspace {

struct DataSetRecords {
  QStringList listed;                         // the "DataFiles" list: one entry per data set
  std::vector<QVornaDataSetEntry> entries;    // "DataSet" n, one per listed file
  std::vector<ImportSignalsSelection> loads;  // "LoadInfo" n, one per listed file
  vornaFileTypes::vornaSignalList signalList; // read only when a file is listed
};

// Reads the open "DataFiles" group of settings.
DataSetRecords readDataSetRecords(const QSettings& settings);

} // namespace QVornaMainWindow::Workspace

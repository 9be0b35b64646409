#pragma once
// The import-signals dialog that assigns the channels of a data file to the roles of an
// analysis. For now a stand-in without a form: it takes what the opening hands it (signal list,
// duration, timing set, file context, load-all preset) and accepts the selection it proposes
// itself: the whole recording, every channel when "load all channels" is preset, else the first
// channels whose names are among the candidates, in the required numbers.

#include "dialogs/importsignalsselection.h"
#include "formats/signallist.h"
#include "formats/timingset.h"

#include "mainwindow/componentlinks.h"
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

namespace QVornaWidgets {
class QVornaImportSignalsTableView;
}

namespace QVornaDialogs {

class QVornaImportSignalsDialog : public QDialog {
  Q_OBJECT

public:
  explicit QVornaImportSignalsDialog(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  void setSignalList(const vornaFileTypes::vornaSignalList& list) { signalList = list; }
  void storeTimingSet(double seconds, const vornaFileTypes::vornaTimingSet& set) {
    duration = seconds;
    timingSet = set;
  }
  void setFileContext(const QString& path, int analysis, int format, const QString& configFolder) {
    filePath = path;
    analysisType = analysis;
    dataFormat = format;
    sensorConfigFolder = configFolder;
  }

  // The proposed selection. A required role whose channels are not all found gives a selection
  // with its failure flag set and the reason in its messages; *canceled is left as it is (the
  // stand-in has no Cancel).
  ImportSignalsSelection selectSignals(bool* canceled, QMap<QString, QString> roleLabels,
                                       QMap<QString, int> roleCounts, QStringList candidateChannels,
                                       vornaData::vornaSensorConfig config, bool interactive);

  vornaFileTypes::vornaSignalList signalList;
  double duration = 0.0; // s
  vornaFileTypes::vornaTimingSet timingSet;
  QString filePath;
  int analysisType = 0;
  int dataFormat = 0;
  QString sensorConfigFolder;
  bool loadAllChannels = false;
  int runs = 0; // selectSignals calls, so tests see whether the dialog was asked

  // The channel table, and its copy of the current analysis type's channel-label list (label
  // entries with a reference sensor included), which its reference sub-menus offer; the main
  // window replaces the copy after it changes the list.
  QVornaWidgets::QVornaImportSignalsTableView* channelView = nullptr;
  QStringList channelLabels;
};

} // namespace QVornaDialogs

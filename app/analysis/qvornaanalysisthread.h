#pragma once
// The analysis worker thread: one per main window, started per job. The stage loop, its
// hand-shake with the GUI and the data reading come with the analysis engines.

#include <QtCore/QThread>

namespace QVornaDataProcessing {

class QVornaAnalysisThread : public QThread {
  Q_OBJECT
public:
  explicit QVornaAnalysisThread(QObject* parent = nullptr) : QThread(parent) {}
};

} // namespace QVornaDataProcessing

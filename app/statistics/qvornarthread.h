#pragma once
// The statistics thread of the calculate dialog. Its R engine and driver come with the R
// integration; for now it runs an event loop that the statistics dialog ends after an ANOVA.

#include <QtCore/QThread>

namespace QVornaDataProcessing {

class QVornaRThread : public QThread {
  Q_OBJECT

public:
  explicit QVornaRThread(QObject* parent = nullptr);

public Q_SLOTS:
  // Ends the thread's event loop after an R-based ANOVA.
  void OnFinishANOVAThread();
};

} // namespace QVornaDataProcessing

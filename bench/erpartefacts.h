#pragma once
// The ERP/ERF artefact stage's steps as the benches time them on a session file of epochs: the
// editing matrix, the bad channels over the recording and per trial, and the average-reference
// pass, with a sensor configuration of as many sensors as the file has channels.

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "core/vornastringlist.h"
#include "document/qvornadoc.h"
#include "taskresponder.h"

#include <QtCore/QString>

#include <chrono>
#include <cstdio>

namespace benchArtefacts {

// An ERP/ERF analysis thread attached to its queue, log and document as the main window attaches
// it, in a batch run (no cursor tasks), with the tests' scripted GUI answering the tasks the
// steps post.
struct ErpThread {
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};

  ErpThread() {
    queue.batchRunning = true;
    thread.jobQueue = &queue;
    thread.logMutex = &channel.logMutex;
    thread.logLines = &channel.logLines;
    thread.document = &doc;
    thread.analysisType = QVorna::ERPERF;
  }
};

struct Seconds {
  static constexpr int kSteps = 4;
  static constexpr const char* kLabels[kSteps] = {"matrix", "bad channels", "bad trials",
                                                  "avg ref"};
  double step[kSteps] = {};
  double total = 0.0;
};

// Runs the four steps on `session` (channels x samples per trial); false, with the failing step's
// text on stderr, when one fails.
inline bool run(QVornaDataProcessing::QVornaAnalysisThread& thread,
                QVornaMainWindow::QVornaDoc& doc, const QString& session, int channels, int samples,
                Seconds& seconds) {
  const auto now = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  const auto failed = [](const char* step, const QString& text) {
    if (text.isEmpty())
      return false;
    std::fprintf(stderr, "%s: %s\n", step, text.toStdString().c_str());
    return true;
  };
  QStringList names;
  arma::Mat<double> positions(static_cast<arma::uword>(channels), 3, arma::fill::ones);
  for (int c = 0; c < channels; ++c) {
    names << QStringLiteral("e%1").arg(c + 1);
    positions(static_cast<arma::uword>(c), 1) = 2.0 * 3.141592653589793 * c / channels;
  }
  doc.sensorConfig.SensorNames = vornaIo::vornaStringList(names);
  doc.sensorConfig.SensorPosSpher = positions;

  const arma::Col<double> window(static_cast<arma::uword>(samples), arma::fill::ones);
  bool canceled = false;
  bool skipped = false;
  const double start = now();
  double t = now();
  if (failed("matrix", thread.CalcAutoEditMat(canceled, skipped, thread.currentAemPath, session,
                                              false, false, false, window, true, -1, samples)))
    return false;
  seconds.step[0] = now() - t;
  const QString aem = thread.currentAemPath;
  t = now();
  QString line;
  if (failed("bad channels", thread.FindBadChan(canceled, skipped, line, aem, 1, 1, 1, 2.0)))
    return false;
  seconds.step[1] = now() - t;
  t = now();
  if (failed("bad trials", thread.FindBadChanTrial(canceled, skipped, aem, 1, 1, 1, 2.5)))
    return false;
  seconds.step[2] = now() - t;
  t = now();
  if (failed("avg ref", thread.CalcAutoEditMat(canceled, skipped, thread.currentAemPath, session,
                                               true, true, true, window, true, -1, samples)))
    return false;
  seconds.step[3] = now() - t;
  seconds.total = now() - start;
  return true;
}

inline void print(const Seconds& seconds) {
  for (int k = 0; k < Seconds::kSteps; ++k)
    std::printf("%-13s %7.3f s\n", Seconds::kLabels[k], seconds.step[k]);
  std::printf("%-13s %7.3f s\n", "stage 4", seconds.total);
}

} // namespace benchArtefacts

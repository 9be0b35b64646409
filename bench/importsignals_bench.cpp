// The import-signals dialog for a 512-channel BDF header (generated here, no samples): from the
// call of selectSignals to the dialog's first paint, offscreen, for an ECG import (roles looked
// up among the labels) and an ERP/ERF import with a 512-sensor configuration. Prints the best and
// the first time of each; the dialog is held to 0.3 s.

#include "benchguiapp.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "formats/biosemiheaderfile.h"
#include "mainwindow/openingrules.h"
#include "shell/names.h"
#include "study/qvornadef.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kChannels = 512;

// Channels 0 to 510 become E1 to E511 and the last one, 511, becomes EKG, the one label that the
// ECG case looks for in run().
std::string label(int c) {
  if (c == kChannels - 1)
    return "EKG";
  std::string name = "E"; // appended, not "E" + ..., which GCC 12 warns about wrongly
  name += std::to_string(c + 1);
  return name;
}

// Each per-channel list gets exactly signalCount entries. 600 records of 1 s make the 600 s that
// run() passes as the duration, and 2048 samples per record make 2048 Hz.
vornaFileTypes::vornaSignalList signalList() {
  vornaFileTypes::vornaBiosemiHeader h;
  h.filePath = vornaIo::vornaString("bench512.bdf");
  h.fileKind = "bdf";
  h.recordCount = 600;
  h.recordDuration = 1.0;
  h.signalCount = kChannels;
  for (int c = 0; c < kChannels; ++c) {
    h.labels.emplace_back(label(c));
    h.transducerTypes.emplace_back("Active Electrode");
    h.physicalDimensions.emplace_back("uV");
    h.prefilterings.emplace_back("");
    h.signalReserved.emplace_back("");
    h.samplesPerRecord.push_back(2048);
  }
  // The digital limits are those of a signed 24-bit sample. With these physical limits one digital
  // step is 524287 / 16777215, about 0.03125 uV.
  h.physicalMinimum = arma::Col<double>(kChannels, arma::fill::value(-262144.0));
  h.physicalMaximum = arma::Col<double>(kChannels, arma::fill::value(262143.0));
  h.digitalMinimum = arma::Col<double>(kChannels, arma::fill::value(-8388608.0));
  h.digitalMaximum = arma::Col<double>(kChannels, arma::fill::value(8388607.0));
  return vornaFileTypes::GetHeaderSignalList(h);
}

// Uses the same label() as the header, so sensor c and channel c carry the same name, the EKG
// channel included.
vornaData::vornaSensorConfig sensors() {
  vornaData::vornaSensorConfig config;
  for (int c = 0; c < kChannels; ++c) {
    config.SensorNames.emplace_back(label(c));
    config.SensorTypes.emplace_back("EEG");
  }
  config.NSensors = kChannels;
  return config;
}

// Ends the dialog at its first paint and keeps the time since `clock` started.
class FirstPaint : public QObject {
public:
  // Keeps references to both arguments, so the dialog and the clock must outlive this object.
  FirstPaint(QDialog& watched, const QElapsedTimer& started) : dialog(watched), clock(started) {
    dialog.installEventFilter(this);
  }
  // Negative until the first paint; eventFilter also uses the sign to ignore later paints.
  double seconds = -1.0;

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == &dialog && event->type() == QEvent::Paint && seconds < 0) {
      seconds = double(clock.nsecsElapsed()) * 1e-9;
      // The filter sees the paint before the dialog handles it. Posting reject() through the event
      // loop lets that paint finish before the dialog closes.
      QTimer::singleShot(0, &dialog, &QDialog::reject);
    }
    // False passes the event on, so the dialog still paints normally.
    return false;
  }

private:
  QDialog& dialog;
  const QElapsedTimer& clock;
};

// Shows the dialog once for one analysis and returns the seconds to its first paint, or -1 if no
// paint arrived.
double run(QVornaDialogs::QVornaImportSignalsDialog& dialog, int analysis,
           const vornaFileTypes::vornaSignalList& list,
           const vornaData::vornaSensorConfig& config) {
  QVornaData::QVornaDef definition;
  definition.CHANNELNAMING_EcgLabels = {QStringLiteral("EKG")};
  const QVornaOpening::SignalRoles roles =
      QVornaOpening::signalRolesFor(analysis, definition, false);
  QStringList candidates = roles.candidateChannels;
  dialog.loadAllChannels = roles.loadAllChannels;
  QElapsedTimer clock;
  // Runs from here, so handing over the signal list, the timing and the file context counts too;
  // working out the roles does not.
  clock.start();
  FirstPaint paint(dialog, clock);
  dialog.setSignalList(list);
  dialog.storeTimingSet(600.0, vornaFileTypes::vornaTimingSet());
  dialog.setFileContext(QStringLiteral("/bench/bench512.bdf"), analysis, QVorna::BDF, QString());
  bool canceled = false;
  dialog.selectSignals(&canceled, roles.roleLabels, roles.roleCounts, candidates, config, true);
  // The dialog is used again by the next run, which installs a filter of its own, while this one
  // ends with the function.
  dialog.removeEventFilter(&paint);
  return paint.seconds;
}

} // namespace

int main(int argc, char** argv) {
  const BenchGuiApp gui(argc, argv);
  const vornaFileTypes::vornaSignalList list = signalList();
  const vornaData::vornaSensorConfig config = sensors();
  // One dialog serves both cases and all their runs, so only the first ECG run meets a dialog that
  // has never been shown.
  QVornaDialogs::QVornaImportSignalsDialog dialog;
  const struct {
    const char* name;
    int analysis;
    bool configured;
  } cases[] = {{"ECG", QVorna::ECG, false}, {"ERPERF", QVorna::ERPERF, true}};
  for (const auto& c : cases) {
    double first = -1.0, best = 1e9;
    for (int i = 0; i < 5; ++i) {
      const double t =
          run(dialog, c.analysis, list, c.configured ? config : vornaData::vornaSensorConfig());
      if (i == 0)
        first = t;
      // The first run takes part in the best time as well; 1e9 is just a start value above real
      // times.
      best = std::min(best, t);
    }
    std::printf("import dialog, 512-channel BDF, %s: selectSignals to first paint best %.3f s, "
                "first %.3f s (target 0.3 s)\n",
                c.name, best, first);
  }
  return 0;
}

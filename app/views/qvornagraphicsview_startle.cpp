// Startle scoring in the graphics view: one trial rescored from its current windows.
#include "analysis/startlescore.h"
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "views/qvornagraphicsstartlerescore.h"
#include "views/qvornagraphicsview.h"

namespace QVornaMainWindow {

// Takes the four window bounds already stored in the trial, has the baseline and response scores
// computed again from both traces, and writes six results back into the same trial. The bounds
// themselves are only read. A missing document, data set, trace or trial ends the call before
// anything is changed.
void QVornaGraphicsView::rescoreStartleTrial(int trial) {
  using QVornaDataProcessing::StartleScore;
  QVornaDoc* doc = links.doc;
  if (!doc || doc->dataSets.isEmpty() || !doc->dataSets.front())
    return;
  // The startle analysis keeps the rectified EMG at 3 and the smoothed one, with the trials, at 4.
  const auto& traces = doc->dataSets.front()->dataTraces;
  // Index 4 is the highest one read, hence at least five entries; both pointers are dereferenced
  // just below.
  if (traces.size() < 5 || !traces[3] || !traces[4])
    return;
  const vornaData::vornaDataTrace& rectified = *traces[3];
  vornaData::vornaDataTrace& smoothed = *traces[4];
  // With 10 trials, 0 to 9 pass and -1 or 10 returns.
  if (trial < 0 || size_t(trial) >= smoothed.StartleTrials.size())
    return;
  // A reference, so the setters below change the trial held by the trace and not a copy.
  vornaData::vornaStartleTrial& t = smoothed.StartleTrials[size_t(trial)];
  auto value = [&t](StartleScore f) { return QVornaDataProcessing::startleValue(t, f); };
  const StartleRescore r = rescoreStartleWindows(
      rectified.Data, smoothed.Data, smoothed.SampleRate, value(StartleScore::BaselineWindowStart),
      value(StartleScore::BaselineWindowEnd), value(StartleScore::ResponseWindowStart),
      value(StartleScore::ResponseWindowEnd));
  const std::pair<StartleScore, double> results[] = {
      {StartleScore::BaselineAmplitude, r.baselineAmplitude},
      {StartleScore::ResponseThresholdLevel, r.responseThresholdLevel},
      {StartleScore::OnsetDetectionThresholdLevel, r.onsetDetectionThresholdLevel},
      {StartleScore::ResponseLatency, r.responseLatency},
      {StartleScore::ResponseAmplitude, r.responseAmplitude},
      {StartleScore::OnsetLatency, r.onsetLatency}};
  for (const auto& [field, v] : results)
    QVornaDataProcessing::setStartleValue(t, field, v);
  if (links.mainWindow)
    links.mainWindow->noteUnsavedEdit(QVornaMain::EditedStartleScores);
  // Comes after the six values are stored, and runs even when there is no main window to note the
  // edit.
  updateVisibleRange(false);
}

} // namespace QVornaMainWindow

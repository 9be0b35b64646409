#pragma once
// The column arithmetic of the graphics view's selection edits, apart from the view: which points
// an exclusion sets to NaN and which ECG events go missing with them, the window and values of a
// smoothed stretch, the straight line over a connected stretch of samples, and the re-division of
// an interval series around runs of out-of-band points (split and missed beats).

#include "views/qvornagraphicsselectionspan.h"

#include <QtCore/QString>

#include <armadillo>

#include <cstdint>
#include <vector>

class QUndoCommand;
namespace vornaData {
class vornaDataTrace;
}

namespace QVornaMainWindow {

class QVornaGraphicsView;

// --- Excluding -----------------------------------------------------------------------------------

// The points an exclusion sets to NaN: the whole stretch of a sampled trace; on a series the
// out-of-band points of the range (NaN points are left alone).
std::vector<int32_t> excludedPoints(const SelectionSpan& span, const arma::vec& values);

// The ECG event list whose events belong to the points of series `signal`, given the index of the
// RR series (the R list's linked trace; the T-wave amplitude, QT and PQ series follow it): R waves
// 0, T maximum 4, T offset 6, P onset 1. -1 for any other trace, whose points own no events.
int seriesEventList(int signal, int rrSeries);

// --- Smoothing -----------------------------------------------------------------------------------

// The moving-average window for a stretch from tStart to tEnd (s) at `rate` (Hz): a quarter of
// the stretch in sample periods, at least 2 (the average needs two coefficients).
int smoothingWindow(double tStart, double tEnd, double rate);

// The zero-phase moving average of `values` against copies of their own first and last value.
arma::vec smoothedStretch(const arma::vec& values, int window);

// --- Connecting ----------------------------------------------------------------------------------

// The straight line from the first to the last value, one value per given value; both ends keep
// their values exactly (a NaN end makes the rest NaN).
arma::vec lineBridge(const arma::vec& values);

// One run of consecutive out-of-band points start..end of an interval series, with the number of
// points it loses (negative: gains) when its span is re-divided.
struct IntervalChain {
  int start = 0;
  int end = 0;
  int remove = 0;
  double span = 0.0;    // s between the chain's in-band neighbours
  int oldIntervals = 0; // intervals between those neighbours now
  double average = 0.0; // s, the new interval
};

// The range first..last of an interval series (ms per point, times in s) replaced by
// first..newLast: values, times and activity (1 active, 0 missing) before and after.
struct IntervalConnection {
  int first = 0;
  int last = -1;
  int newLast = -1;
  std::vector<IntervalChain> chains;
  arma::vec oldValues;
  arma::vec oldTimes;
  arma::vec oldActivity;
  arma::vec newValues;
  arma::vec newTimes;
  arma::vec newActivity;
  std::vector<int32_t> oldIndices() const;
  std::vector<int32_t> newIndices() const;
};

// Why an interval connection makes no edit.
enum class ConnectRefusal {
  None,
  EmptyRange,   // no point after the window's start
  NoChain,      // every point of the range is in band: nothing to connect
  ChainAtEnd,   // a chain reaches the series' last point: no neighbour after it
  NotDivisible, // a span that no positive number of intervals fits, or too many
  ShortResult,  // the rebuilt range would be shorter than one point, or the walk ran over
};

// Re-divides the interval series (times, values) around each chain of out-of-band points in the
// window of `span`, widened by one point on either side. Each chain's span between its in-band
// neighbours is cut into equal intervals whose length lies within the neighbours' own intervals
// (mean +- difference). The neighbour before a chain takes the new interval unless it is NaN
// (excluded), and every rebuilt point whose value is NaN is missing.
ConnectRefusal connectIntervals(const arma::vec& times, const arma::vec& values,
                                const SelectionSpan& span, IntervalConnection& out);

// --- The view's side
// ------------------------------------------------------------------------------

// The current trace of the view and the span of the main window's rubber band over its plot.
struct SelectionTarget {
  int signal = -1;
  vornaData::vornaDataTrace* trace = nullptr;
  SelectionSpan span;
};

// Reads the rubber band (its outer corners' last pixels mapped to the scene) over the current
// trace's plot and stores the fitted rectangle in the view's selection; false when the view shows
// no such trace or has no scene.
bool selectionTarget(QVornaGraphicsView& view, SelectionClip clip, SelectionTarget& out);

// One child of `entry` changing `signal` (list `list` for events) from the old to the new columns.
struct SelectionChild {
  int signal = 0;
  int list = 0;
  int type = 0;
  int target = 0;
  bool replaceStretch = false;
  arma::vec newValues;
  arma::vec newTimes;
  std::vector<int32_t> newIndices;
  arma::vec oldValues;
  arma::vec oldTimes;
  std::vector<int32_t> oldIndices;
};
void addSelectionChild(QUndoCommand* entry, const QString& text, QVornaGraphicsView& view,
                       const SelectionChild& child);

// The entry "exclude data points" for the target's excluded points; with `ecgEvents` (an ECG
// analysis) the events of an ECG parameter series' points go missing with them.
QUndoCommand* exclusionEntry(QVornaGraphicsView& view, const SelectionTarget& target,
                             bool ecgEvents);

// Pushes the entry on the edit history, repaints and redraws the edited trace's curve.
void finishSelectionEdit(QVornaGraphicsView& view, QUndoCommand* entry, int signal);

} // namespace QVornaMainWindow

#pragma once
// One signal of a data set: raw samples, the calculated samples the views show, the sample
// times, baseline state, two filter slots, the spectrum of the visible window, per-trial
// columns, event lists and startle scoring lists. Many members are only carried for the
// program: the library copies, moves and resets them and never reads them.

#include "core/vornastring.h"
#include "data/intervals.h"
#include "vorna_export.h"

#include <armadillo>

#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace vornaData {

class VORNA_EXPORT vornaEvent {
public:
  double EventTime = 0.0; // seconds on the trace's time axis
  double EventValueA = 0.0;
  double EventValueB = 0.0;
  vornaIo::vornaString EventLabel;
  bool EventMarked = false;
  bool EventExcluded = false;
  int32_t EventCode = 0;
};

class VORNA_EXPORT vornaEventList {
public:
  std::vector<vornaEvent> Events; // ascending EventTime
  std::vector<std::pair<int64_t, int64_t>> IndexPairs;
  std::vector<int32_t> Indices;
  int32_t ListWordA = 0;
  int32_t ListWordB = 0;
  int32_t ListWordC = 0;
  int32_t LinkedTraceIndex = -1;
  bool Active = false;
  double DisplayFactor = 0.9;
  int16_t DisplayCode = 0;
  int32_t MarkerCount = 80;
};

// The two reserved slots belong to the trial they were set on: copies never carry them.
class VORNA_EXPORT vornaStartleTrial {
public:
  std::array<double, 10> StartleValues{};
  double StartleReservedA = 0.0;
  double StartleReservedB = 0.0;
  double StartleExtra = 0.0;
  int32_t StartleNumber = 0;
  bool StartleFlag = false;

  vornaStartleTrial() = default;
  vornaStartleTrial(const vornaStartleTrial& other);
  vornaStartleTrial& operator=(const vornaStartleTrial& other);
  ~vornaStartleTrial() = default;
};

// A trace's samples in whichever form it holds them: doubles, or 32-bit floats less an offset.
class VORNA_EXPORT vornaSampleView {
public:
  const double* doubles = nullptr;
  const float* floats = nullptr;
  double offset = 0.0; // subtracted from the floats
  arma::uword size = 0;

  double operator[](arma::uword i) const {
    return doubles ? doubles[i] : static_cast<double>(floats[i]) - offset;
  }
  bool empty() const { return size == 0; }
  // Where the samples lie: the same address holds the same samples until they are changed.
  const void* address() const {
    return doubles ? static_cast<const void*>(doubles) : static_cast<const void*>(floats);
  }
  // Samples begin .. end - 1 as doubles into out.
  void copy(arma::uword begin, arma::uword end, double* out) const;
  arma::Col<double> column() const;
};

class VORNA_EXPORT vornaDataTrace {
public:
  bool Equidistant = true;
  double SampleRate = std::numeric_limits<double>::quiet_NaN(); // samples per second
  double NumberOfSamples = 0.0;
  vornaIo::vornaString Name;
  vornaIo::vornaString Unit;
  int32_t MaxMarkers = 40;
  bool DrawFromAxis = false;
  std::vector<bool> OverlayDrawFromAxis;
  int32_t CurveMode = 1;
  bool Visible = true;
  int32_t DisplayIndex = -1;
  arma::Col<double> AuxColumnA;
  arma::Col<double> AuxColumnB;
  arma::Col<double> AuxColumnC;
  arma::Col<double> Data;
  double Baseline = 0.0;
  arma::Col<double> DataCalc;
  arma::Col<double> Time; // seconds, ascending; may be empty for equidistant traces
  arma::Col<double> ViewMat;
  arma::Mat<double> AuxMatrixA;
  arma::Mat<double> AuxMatrixB;
  arma::Mat<double> AuxMatrixC;
  arma::Mat<double> AuxMatrixD;
  arma::Col<double> AuxColumnD;
  arma::Mat<double> AuxMatrixE;
  arma::Mat<double> AuxMatrixF;
  arma::Mat<double> AuxMatrixG;
  // A long window of a recording as the EEG view holds it: its samples as 32-bit floats in the
  // place of Data and DataCalc (both then empty), a quarter of the memory of the two. The shown
  // samples are WindowData less WindowOffset (the baseline), or WindowCalc where filters or a
  // difference changed them.
  arma::Col<float> WindowData;
  arma::Col<float> WindowCalc;
  double WindowOffset = 0.0;
  arma::Col<double> SpectrumFrequencies; // Hz, bins 0 .. N/2
  arma::Col<double> SpectrumAmplitude;   // 2 |X(k)|, bins 0 .. N/2, not divided by N
  arma::Col<double> SpectrumPhase;       // degrees, unwrapped, all N bins
  std::vector<arma::Col<double>> TrialData;
  std::vector<double> TrialValues;
  std::vector<arma::Col<double>> TrialDataB;
  std::vector<arma::Col<double>> TrialDataC;
  std::vector<vornaEventList> EventLists;
  bool EventsInsertable = true;
  bool EventsMovable = true;
  bool EventsExcludable = true;
  bool EventsIncludable = true;
  std::vector<int32_t> OverlayTraces;
  std::vector<vornaStartleTrial> StartleTrials;
  // Never transferred by copy, move or assignment; clear keeps it too.
  std::vector<vornaStartleTrial> StartleTrialsOriginal;
  int64_t SpareIndexA = -1;
  int64_t SpareIndexB = -1;
  bool ShowStartleResponse = false;
  int32_t StartleTraceIndex = -1;
  int32_t StartleTraceIndexB = -1;
  bool ShowStartleWindow = false;
  bool BaselineActive = false;
  int32_t BaselineBegin = -1; // sample number, from 1
  int32_t BaselineEnd = -1;   // sample number, from 1
  bool LowPassActive = false;
  double LowPassFrequency = 20.0; // Hz
  arma::Col<double> LowPassB;
  arma::Col<double> LowPassA;
  bool HighPassActive = false;
  double HighPassFrequency = 1.0; // Hz
  arma::Col<double> HighPassB;
  arma::Col<double> HighPassA;
  bool Differentiate = false;
  bool CalcSpectrum = false;
  bool Inverted = false;
  bool Editable = false;
  int32_t Excluded = 0;

  vornaDataTrace();
  ~vornaDataTrace();
  vornaDataTrace(const vornaDataTrace& other);
  vornaDataTrace(vornaDataTrace&& other);
  vornaDataTrace& operator=(const vornaDataTrace& other);
  vornaDataTrace& operator=(vornaDataTrace&& other);

  // Back to the defaults, except StartleTrialsOriginal.
  void clear();

  // How many samples it holds, in either form.
  arma::uword sampleCount() const { return Data.n_elem > 0 ? Data.n_elem : WindowData.n_elem; }
  // Its samples are held as the floats of a long window.
  bool holdsFloatWindow() const { return Data.n_elem == 0 && WindowData.n_elem > 0; }
  // The samples the views show (DataCalc, or the float window's shown samples); empty when
  // neither is held.
  vornaSampleView shown() const;
  // The samples as recorded (Data, or the float window's).
  vornaSampleView recorded() const;

  // Sample index nearest to time t (seconds), -1 when there is none.
  int findNearestIndex(double t) const;
  // Event index in the first active, non-empty event list; its list position goes to
  // *listIndex (may be null). -1 when no list qualifies.
  int FindLeftEventIndex(int* listIndex, double t) const;
  int FindNearestEventIndex(int* listIndex, double t) const;

  // Sample numbers count from 1, both ends included, in either order.
  void calcBaseline(int a, int b);
  void clearBaseline();
  // ViewMat: one mean of DataCalc per block of `step` samples, from sample `first` (from 1).
  void calcViewMat(int first, int step, int count);
  void calcCustomViewMat(std::vector<vornaInterval> intervals);
  // Rebuilds DataCalc over the window t0 .. t1 (seconds; negative means the trace's end) plus
  // 50 samples of margin: baseline, low pass, high pass, difference, spectrum in that order.
  void updateCalculations(double t0, double t1);
  // How many windowed rebuilds of any trace's DataCalc have run: they change samples in place,
  // so what a cache derived from DataCalc's samples holds may be stale once this moves.
  static std::uint64_t windowedRebuilds();

private:
  template <class Target, class Source, class Fn>
  static void forTransferredMembers(Target& t, Source& s, Fn fn);
};

// The event times (seconds) of one event list as a column, one row per event, in list order.
VORNA_EXPORT arma::Col<double> eventTimesColumn(const vornaEventList& list);

} // namespace vornaData

#pragma once
// One signal of the results view: a column read from the results database with its name, unit,
// sampling and events, and its processing chain (baseline removal, two zero-phase filters, first
// difference) with block and interval means of the processed values. Sample numbers in windows,
// blocks and intervals are 1-based with both ends included.

#include "data/datatrace.h"
#include "data/intervals.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <armadillo>

#include <cstdint>
#include <limits>
#include <vector>

struct ResultsSignal {
  ResultsSignal() = default;
  ResultsSignal(const ResultsSignal& other) = default;
  ResultsSignal(ResultsSignal&& other) = default;
  ResultsSignal& operator=(ResultsSignal&& other) = default;
  ~ResultsSignal() = default;
  // Copies every member except sourceExpression and the four lists before eventLists.
  ResultsSignal& operator=(const ResultsSignal& other);

  // Switches the baseline on with this window and sets processedSamples to samples minus the
  // window's mean; filters and difference are not applied.
  void setBaseline(int first, int last);
  // Switches the baseline off; processedSamples becomes a copy of samples.
  void clearBaseline();
  // processedSamples from samples through baseline, filter 1, filter 2 and the first difference
  // (last element NaN), each when switched on. A failure (a window outside the samples, a
  // filter that cannot run) marks the signal failed and is thrown on.
  void updateProcessedSamples();
  // segmentMeans: the mean of processedSamples per block or interval; empty when there are no
  // processed samples.
  void calcBlockMeans(int first, int blockLength, int blockCount);
  void calcIntervalMeans(const QList<vornaData::vornaInterval>& intervals);

  bool regularlySampled = true;
  double sampleRate = std::numeric_limits<double>::quiet_NaN(); // Hz
  double sampleCount = 0.0; // result viewing: rows averaged into the signal
  QString signalName;
  QString unit;
  QString sourceExpression; // the averaged column expression
  QString valueLabel;       // axis label of a panel's first record
  // Result viewing: a panel's first record names the panel ("EDA_SCL_R [µS], session 1"), each
  // record its curve in the panel's legend ("subject 5"; empty without a Lines column), and
  // lineIndex is the place of its Lines value among the column's values, so that a line keeps
  // its colour in every panel (-1 where the record is no line of a results plot).
  QString panelTitle;
  QString legendName;
  int32_t lineIndex = -1;
  int64_t auxKey = -1;
  bool ownPanel = false;          // the record opens a panel of the view
  std::vector<bool> overlayFlags; // one per overlay
  bool auxFlag2 = true;
  uint32_t auxMask = 0xffffffffu;
  arma::vec auxVec1;
  arma::vec auxVec2;
  arma::vec auxVec3;
  arma::vec samples; // one value per result row
  double baselineValue = 0.0;
  arma::vec processedSamples;
  arma::vec sampleTimes; // seconds, when not regularly sampled
  arma::vec segmentMeans;
  std::vector<arma::mat> matrixList1;
  std::vector<double> valueList;
  std::vector<arma::mat> matrixList2;
  std::vector<arma::mat> matrixList3;
  std::vector<vornaData::vornaEventList> eventLists;
  std::vector<int32_t> overlays; // positions of the panel's further records in the set
  bool baselineActive = false;
  int32_t baselineFirst = -1;
  int32_t baselineLast = -1;
  bool filter1Active = false;
  double filter1Param = 20.0;
  arma::vec filter1B;
  arma::vec filter1A;
  bool filter2Active = false;
  double filter2Param = 1.0;
  arma::vec filter2B;
  arma::vec filter2A;
  bool derivativeActive = false;
  quint8 auxFlag3 = 0;
  arma::vec auxVec4;
  arma::vec auxVec5;
  quint8 auxFlag4 = 0;
  quint8 auxFlag5 = 0;
  // Set when the last updateProcessedSamples failed (processedSamples then holds the last
  // completed step).
  bool processingFailed = false;
};

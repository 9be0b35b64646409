#pragma once
// The artefact editing dialog's criterion maps and bad lists, as plain functions: one pixel per
// trial (column) and channel (row) in display order, grey for the parameter value, the
// criterion's colour for cells, rows and columns it rejects; and the bad-channel and bad-trial
// decisions with the counters' texts. Nothing here reads a widget.

#include <QtCore/QString>
#include <QtGui/QImage>

#include <armadillo>

#include <cstdint>
#include <functional>
#include <vector>

namespace QVornaDialogs::EditAem {

// The grey of value against the largest channel-in-trial threshold of its criterion: value /
// largest x 255, limited to 0..255 and truncated; a quotient that is not a number gives 0.
int greyLevel(double value, double largestThreshold);

// The largest threshold, elements that are not numbers skipped; the lowest finite double when
// there is none.
double largestThreshold(const arma::Col<double>& trialThresholds);

// What one criterion's parameter map is drawn from. The values are block `block` of the
// parameter matrix (rows block x channelCount + channel, one column per trial in file order).
struct ParameterMapInput {
  const arma::Mat<double>* parameterMatrix = nullptr;
  int block = 0;
  int channelCount = 0;
  const arma::Col<double>* trialThresholds = nullptr; // channelCount, file order
  const std::vector<int>* channelOrder = nullptr;     // display row -> channel
  const std::vector<int>* trialOrder = nullptr;       // display column -> trial
  bool lowerBound = false; // "Minimum Std": out of range below the threshold, grey inverted
  bool zeroBound = false;  // "Flat": out of range where the value is 0, whatever the threshold
  // Per channel in file order (may be null): channels the criterion judges bad overall, every
  // cell of which is out of range, as the decisions reject them in every trial.
  const std::vector<bool>* badChannels = nullptr;
  bool highlight = true; // out-of-range cells in `color`
  QRgb color = 0;        // 0x00RRGGBB; drawn opaque
};

// Whether a cell breaks its criterion: value > threshold, value < threshold for a lower bound,
// value == 0 for the flat criterion (the test the approximation's decisions apply); a
// comparison with a non-number is false.
bool cellOutOfRange(double value, double threshold, bool lowerBound, bool zeroBound);
// Whether a criterion rejects a cell: its channel is bad overall, or the cell is out of range.
// The maps, the EEG view's marks and the decisions share it.
inline bool cellRejected(double value, double threshold, bool channelBad, bool lowerBound,
                         bool zeroBound) {
  return channelBad || cellOutOfRange(value, threshold, lowerBound, zeroBound);
}

// Checks that the input's sizes and orders fit each other (every order entry inside the
// matrix, the thresholds one per channel).
bool fits(const ParameterMapInput& input);

// The parameter map, trialCount x channelCount pixels, opaque RGB. A cell is out of range as
// cellRejected says. `beforeColumn` runs before each column is drawn (the caller's progress and
// pause). A null image when the input does not fit.
QImage parameterMap(const ParameterMapInput& input, const std::function<void()>& beforeColumn = {});

// The display rows one criterion rejects: the channel shown there is bad overall
// (badChannels, file order, as channelsBadOverall gives it), or, with the global electrode
// status in use, its status is 0. A channel past badChannels is rejected by the status only.
std::vector<bool> badChannelRows(const std::vector<bool>& badChannels, bool useGlobalStatus,
                                 const arma::Col<double>& globalElectrodeStatus,
                                 const std::vector<int>& channelOrder);

// A copy of image with every pixel of the marked rows (or of the columns whose status is 0) in
// color, opaque. Marks past the image are ignored.
QImage paintRows(const QImage& image, const std::vector<bool>& rows, QRgb color);
QImage paintColumns(const QImage& image, const std::vector<int16_t>& displayStatus, QRgb color);

// The trials' status against the trial threshold (1 good, 0 bad: error above the threshold),
// per trial in file order and per display column; badCount counts the display list's zeros. A
// trial without an error is good.
struct TrialStatusLists {
  std::vector<int16_t> trialStatus;        // file order
  std::vector<int16_t> displayTrialStatus; // display order
  int badCount = 0;
};
TrialStatusLists trialStatusLists(const arma::Col<double>& approximationErrors,
                                  const std::vector<int>& trialOrder, double trialThreshold);

// The counters: "  " + n + "  " for the trial counters, "  " + n for the bad channels.
QString trialCounterText(int count);
QString badChannelsCounterText(int count);

} // namespace QVornaDialogs::EditAem

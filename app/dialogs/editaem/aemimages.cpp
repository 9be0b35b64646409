// The criterion maps and bad lists of the artefact editing dialog.
#include "dialogs/editaem/aemimages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaDialogs::EditAem {

namespace {

// Draws a criterion's parameter values in display order and works out which rows and trials are
// rejected. parameterMap validates its input with fits, takes one grey scale for the whole map
// from largestThreshold, then colours each cell through cellRejected or shades it through
// greyLevel. badChannelRows and trialStatusLists produce lists in display order, the form that
// paintRows and paintColumns need to mark a copy of an image. No state is kept between calls.
// Channel and trial orders map a display position to a file index, so the two kinds of index must
// not be mixed.
QRgb opaque(QRgb color) { return 0xFF000000u | (color & 0x00FFFFFFu); }

QRgb grey(int level) { return qRgb(level, level, level); }

// A permutation's entries lie in [0, size).
bool inside(const std::vector<int>& order, arma::uword size) {
  // Tests the range only: for size 2 the order {0, 0} passes, and so does an empty order.
  return std::all_of(order.begin(), order.end(),
                     [size](int i) { return i >= 0 && static_cast<arma::uword>(i) < size; });
}

} // namespace

int greyLevel(double value, double largestThreshold) {
  // 30 against 120 is 63.75 and gives 63; 150 against 120 is 318.75 and is limited to 255.
  const double level = value / largestThreshold * 255.0;
  // Must come before the clamp, which would pass a NaN on to an undefined conversion to int. An
  // infinite quotient needs no such test, since the clamp limits it.
  if (std::isnan(level))
    return 0;
  return static_cast<int>(std::clamp(level, 0.0, 255.0));
}

double largestThreshold(const arma::Col<double>& trialThresholds) {
  // Starting at the lowest double instead of 0 lets a list of negative thresholds still give its
  // own largest.
  double largest = std::numeric_limits<double>::lowest();
  for (const double t : trialThresholds)
    if (!std::isnan(t) && t > largest)
      largest = t;
  return largest;
}

bool cellOutOfRange(double value, double threshold, bool lowerBound, bool zeroBound) {
  // The flat test wins over lowerBound when both are set. In the other two tests a value equal to
  // its threshold stays in range.
  if (zeroBound)
    return value == 0.0;
  return lowerBound ? value < threshold : value > threshold;
}

bool fits(const ParameterMapInput& input) {
  // The pointers are tested before they are dereferenced, and negative counts are refused before
  // the casts to unsigned, where -1 would become a huge number.
  if (!input.parameterMatrix || !input.trialThresholds || !input.channelOrder ||
      !input.trialOrder || input.channelCount < 0 || input.block < 0)
    return false;
  const arma::Mat<double>& m = *input.parameterMatrix;
  const auto n = static_cast<arma::uword>(input.channelCount);
  if (input.badChannels && input.badChannels->size() != n)
    return false;
  // Block 2 of 129 channels occupies rows 258 to 386, so at least 387 rows are needed; further
  // rows are allowed.
  return m.n_rows >= (static_cast<arma::uword>(input.block) + 1) * n &&
         input.trialThresholds->n_elem == n && input.channelOrder->size() == n &&
         input.trialOrder->size() == m.n_cols && inside(*input.channelOrder, n) &&
         inside(*input.trialOrder, m.n_cols);
}

QImage parameterMap(const ParameterMapInput& input, const std::function<void()>& beforeColumn) {
  if (!fits(input))
    return {};
  const arma::Mat<double>& m = *input.parameterMatrix;
  const arma::Col<double>& thresholds = *input.trialThresholds;
  const std::vector<int>& rows = *input.channelOrder;
  const std::vector<int>& columns = *input.trialOrder;
  const int width = static_cast<int>(columns.size());
  const int height = input.channelCount;
  // One scale serves all rows, so equal values look alike in every channel whatever that channel's
  // own threshold is.
  const double largest = largestThreshold(thresholds);
  const QRgb mark = opaque(input.color);
  const arma::uword first = static_cast<arma::uword>(input.block) * rows.size();
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Rows written through their scan lines: a map of 257 x 5,000 cells is redrawn at every sort
  // and selection, five times over.
  std::vector<QRgb*> lines(static_cast<std::size_t>(height));
  // The pointers stay usable only while image is neither copied nor replaced, as QImage shares its
  // pixel data between copies.
  for (int y = 0; y < height; ++y)
    lines[static_cast<std::size_t>(y)] = reinterpret_cast<QRgb*>(image.scanLine(y));
  for (int x = 0; x < width; ++x) {
    // The callback runs while references to the input are held, and fits is not repeated: the
    // matrix, thresholds and orders must stay alive and keep their sizes until the map is done.
    if (beforeColumn)
      beforeColumn();
    const arma::uword trial = static_cast<arma::uword>(columns[static_cast<std::size_t>(x)]);
    // Armadillo stores a column contiguously, so one trial's block is plain pointer arithmetic. It
    // has no bounds check and relies on fits.
    const double* column = m.colptr(trial) + first;
    for (int y = 0; y < height; ++y) {
      const auto channel = static_cast<arma::uword>(rows[static_cast<std::size_t>(y)]);
      const double v = column[channel];
      const double t = thresholds(channel);
      const bool bad = input.badChannels && (*input.badChannels)[channel];
      const bool out = cellRejected(v, t, bad, input.lowerBound, input.zeroBound);
      QRgb pixel;
      if (input.highlight && out)
        pixel = mark;
      else {
        // For a lower bound small values come out bright: a level of 63 is drawn as 192. With
        // highlight off, rejected cells get their grey as well.
        const int g = greyLevel(v, largest);
        pixel = grey(input.lowerBound ? 255 - g : g);
      }
      lines[static_cast<std::size_t>(y)][x] = pixel;
    }
  }
  return image;
}

std::vector<bool> badChannelRows(const std::vector<bool>& badChannels, bool useGlobalStatus,
                                 const arma::Col<double>& globalElectrodeStatus,
                                 const std::vector<int>& channelOrder) {
  std::vector<bool> bad(channelOrder.size(), false);
  for (std::size_t y = 0; y < channelOrder.size(); ++y) {
    const int channel = channelOrder[y];
    // Each source is checked against its own length before it is read. With order {2, 0, 1} and
    // only channel 0 bad, row 1 is marked.
    const bool byValue = channel >= 0 && static_cast<std::size_t>(channel) < badChannels.size() &&
                         badChannels[static_cast<std::size_t>(channel)];
    const bool byStatus = useGlobalStatus && channel >= 0 &&
                          static_cast<arma::uword>(channel) < globalElectrodeStatus.n_elem &&
                          globalElectrodeStatus(static_cast<arma::uword>(channel)) == 0.0;
    bad[y] = byValue || byStatus;
  }
  return bad;
}

namespace {

// A 32-bit image whose pixels can be written as QRgb words (opaque marks look the same in
// every one of these formats).
bool plainRgb(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
         image.format() == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

QImage paintRows(const QImage& image, const std::vector<bool>& rows, QRgb color) {
  // The copy shares its pixels until the first write detaches it, so the caller's image stays
  // unchanged.
  QImage out = image;
  const QRgb mark = opaque(color);
  if (plainRgb(out)) {
    const int height = std::min(out.height(), static_cast<int>(rows.size()));
    for (int y = 0; y < height; ++y)
      if (rows[static_cast<std::size_t>(y)])
        std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(y)), out.width(), mark);
    return out;
  }
  // Pixels of other formats can have another size, 3 bytes in RGB888 for example, so writing QRgb
  // words would spill into neighbours; setPixel is used instead.
  const int height = std::min(out.height(), static_cast<int>(rows.size()));
  for (int y = 0; y < height; ++y)
    if (rows[static_cast<std::size_t>(y)])
      for (int x = 0; x < out.width(); ++x)
        out.setPixel(x, y, mark);
  return out;
}

QImage paintColumns(const QImage& image, const std::vector<int16_t>& displayStatus, QRgb color) {
  QImage out = image;
  const QRgb mark = opaque(color);
  const int width = std::min(out.width(), static_cast<int>(displayStatus.size()));
  if (plainRgb(out)) {
    // Goes row by row because pixels lie together along a scan line. A 0 marks here, whereas
    // paintRows marks where its entry is true.
    for (int y = 0; y < out.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < width; ++x)
        if (displayStatus[static_cast<std::size_t>(x)] == 0)
          line[x] = mark;
    }
    return out;
  }
  for (int x = 0; x < width; ++x)
    if (displayStatus[static_cast<std::size_t>(x)] == 0)
      for (int y = 0; y < out.height(); ++y)
        out.setPixel(x, y, mark);
  return out;
}

TrialStatusLists trialStatusLists(const arma::Col<double>& approximationErrors,
                                  const std::vector<int>& trialOrder, double trialThreshold) {
  // An error equal to the threshold, or one that is NaN, counts as good because the comparison is
  // false.
  const auto bad = [&](long long trial) {
    return trial >= 0 && static_cast<arma::uword>(trial) < approximationErrors.n_elem &&
           approximationErrors(static_cast<arma::uword>(trial)) > trialThreshold;
  };
  TrialStatusLists lists;
  lists.trialStatus.reserve(trialOrder.size());
  lists.displayTrialStatus.reserve(trialOrder.size());
  for (std::size_t i = 0; i < trialOrder.size(); ++i) {
    const bool shownBad = bad(trialOrder[i]);
    // Errors {0.1, 0.5, 0.2} with order {1, 2, 0} and threshold 0.35 give display status {0, 1,
    // 1}, file status {1, 0, 1} and a badCount of 1.
    lists.badCount += shownBad;
    lists.displayTrialStatus.push_back(shownBad ? 0 : 1);
    lists.trialStatus.push_back(bad(static_cast<long long>(i)) ? 0 : 1);
  }
  return lists;
}

QString trialCounterText(int count) {
  return QStringLiteral("  ") + QString::number(count) + QStringLiteral("  ");
}

QString badChannelsCounterText(int count) { return QStringLiteral("  ") + QString::number(count); }

} // namespace QVornaDialogs::EditAem

// The navigator's settings that the EEG view's panels draw with: format objects, the display
// window announced after an analysis, the fitted amplitude limits and the tick records.
#include "docks/qvornanavigator.h"

#include "mainwindow/qvornamain.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "formats/waveletheader.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <cmath>
#include <functional>
#include <limits>

namespace QVornaDockWidgets {

namespace {

// Qt treats a pen of width 0 as cosmetic: one pixel wide at any scale. setAxesLineWidth can later
// give six of the pens made from this a set width.
QPen formatPen(const QColor& colour, Qt::PenStyle style) {
  return QPen(QBrush(colour), 0, style, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

// Colours are made before the brushes and pens that dereference them, so the order of these lines
// matters. A brush or pen holds its own copy of a colour, which is why some setters below write
// two objects.
void QVornaNavigator::createFormatObjects() {
  whiteBrush = std::make_unique<QBrush>(QColor(255, 255, 255), Qt::SolidPattern);
  AxesBackGroundColor = std::make_unique<QColor>(236, 236, 236);
  AxesBackGroundBrush = std::make_unique<QBrush>(*AxesBackGroundColor, Qt::SolidPattern);
  AxesBaselineColor = std::make_unique<QColor>(220, 220, 255);
  AxesBaselineBrush = std::make_unique<QBrush>(*AxesBaselineColor, Qt::SolidPattern);
  greyBrush = std::make_unique<QBrush>(QColor(Qt::gray), Qt::SolidPattern);
  AxesTitleFontColor = std::make_unique<QColor>(0, 0, 0);
  AxesAxesPen = std::make_unique<QPen>(formatPen(Qt::gray, Qt::SolidLine));
  AxesCursorPen = std::make_unique<QPen>(formatPen(Qt::black, Qt::DashLine));
  // Copies the title colour: a later setAxesTitleFontColor changes AxesTitleFontPen and leaves
  // this pen as it is.
  titleDashPen = std::make_unique<QPen>(formatPen(*AxesTitleFontColor, Qt::DashLine));
  AxesTriggerPen = std::make_unique<QPen>(formatPen(Qt::black, Qt::SolidLine));
  AxesTickPen = std::make_unique<QPen>(formatPen(Qt::lightGray, Qt::SolidLine));
  AxesGridPen = std::make_unique<QPen>(formatPen(Qt::lightGray, Qt::SolidLine));
  AxesFramePen = std::make_unique<QPen>(formatPen(Qt::black, Qt::SolidLine));
  blackDotPen = std::make_unique<QPen>(formatPen(Qt::black, Qt::DotLine));
  greyDotPen = std::make_unique<QPen>(formatPen(Qt::gray, Qt::DotLine));
  lightGreyPen = std::make_unique<QPen>(formatPen(Qt::lightGray, Qt::SolidLine));
  largeLabelFont = std::make_unique<QFont>(QStringLiteral("Sans Serif"), 12, QFont::Normal);
  AxesTickCaptionFont = std::make_unique<QFont>(QStringLiteral("Helvetica"), 14, QFont::Light);
  AxesTitleFont = std::make_unique<QFont>(QStringLiteral("Helvetica"), 14, QFont::Black);
  tickLabelFont = std::make_unique<QFont>(QStringLiteral("Sans Serif"), 6, QFont::Normal);
  // Titles were written with the frame's black, tick captions with the ticks' light grey.
  AxesTitleFontPen = std::make_unique<QPen>(formatPen(*AxesTitleFontColor, Qt::SolidLine));
  AxesTickCaptionFontColor = std::make_unique<QColor>(Qt::lightGray);
  AxesTickCaptionFontPen =
      std::make_unique<QPen>(formatPen(*AxesTickCaptionFontColor, Qt::SolidLine));
  // One table fills both lists in the same order, so an index gives the same colour as brush and
  // as pen.
  const QColor table[] = {{150, 50, 20}, {255, 0, 0},  {255, 150, 50}, {255, 255, 50},
                          {50, 255, 30}, {50, 0, 255}, {255, 0, 200},  {120, 120, 120}};
  for (const QColor& colour : table)
    colorTableBrushes.append(QBrush(colour, Qt::SolidPattern));
  for (const QColor& colour : table)
    colorTablePens.append(QPen(colour));
  tickLabelWidth = 30;
  tickLabelFontSize = 7;
  imageDataSetIndex = 0;
  // Temporary ranges: they size the marker spin boxes made next and fill the amplitude boxes.
  sampleRate = 250.0F;
  setStartAmplitudes();
  // Points count from 1. The view range takes all 125, the baseline points 1 to 25, and the
  // trigger follows at 26.
  NPoints = 125;
  MinTime = 1;
  MaxTime = 125;
  MinBaseline = 1;
  MaxBaseline = 25;
  TriggerPoint = 26;
  CursorPoint = 125;
}

// Resets fields and boxes together. The root limits belong to the GP ones: the square root of 30
// is about 5.48.
void QVornaNavigator::setStartAmplitudes() {
  MinAmp = MinAmpZoom = -10.0F;
  MaxAmp = MaxAmpZoom = 10.0F;
  MinAmpGP = 0.0F;
  MaxAmpGP = 30.0F;
  minAmpRootGP = 0.0F;
  maxAmpRootGP = std::sqrt(30.0F);
  for (QDoubleSpinBox* spin : {MinAmpSpin, MaxAmpSpin}) {
    if (!spin)
      continue;
    // Keeps slots tied to the box's signals from running during the reset; the block ends with
    // each pass of the loop.
    const QSignalBlocker quiet(spin);
    spin->setValue(spin == MinAmpSpin ? -10.0 : 10.0);
  }
}

// Colour and brush are separate objects, so both are written. createFormatObjects must have run
// first, here and in the setters below, as the pointers are dereferenced directly.
void QVornaNavigator::setAxesBackgroundColor(const QColor& colour) {
  *AxesBackGroundColor = colour;
  AxesBackGroundBrush->setColor(colour);
}

void QVornaNavigator::setAxesBaselineColor(const QColor& colour) {
  *AxesBaselineColor = colour;
  AxesBaselineBrush->setColor(colour);
}

// Recolours the pen in place, so its width, style and cosmetic flag stay and pointers from
// axesLinePen remain valid.
void QVornaNavigator::setAxesFrameColor(const QColor& colour) { AxesFramePen->setColor(colour); }
void QVornaNavigator::setAxesZeroLineColor(const QColor& colour) { AxesAxesPen->setColor(colour); }
void QVornaNavigator::setAxesTickColor(const QColor& colour) { AxesTickPen->setColor(colour); }
void QVornaNavigator::setAxesTriggerColor(const QColor& colour) {
  AxesTriggerPen->setColor(colour);
}
void QVornaNavigator::setAxesCursorColor(const QColor& colour) { AxesCursorPen->setColor(colour); }
void QVornaNavigator::setAxesGridColor(const QColor& colour) { AxesGridPen->setColor(colour); }

void QVornaNavigator::setAxesTitleFontColor(const QColor& colour) {
  *AxesTitleFontColor = colour;
  AxesTitleFontPen->setColor(colour);
}

void QVornaNavigator::setAxesTickCaptionFontColor(const QColor& colour) {
  *AxesTickCaptionFontColor = colour;
  AxesTickCaptionFontPen->setColor(colour);
}

// Matches the name with case. "Zero" stands for AxesAxesPen. The navigator keeps ownership of the
// pen, and an unknown name gives nullptr, which the two callers take as nothing to change.
QPen* QVornaNavigator::axesLinePen(const QString& line) const {
  const std::pair<const char*, QPen*> pens[] = {
      {"Frame", AxesFramePen.get()}, {"Zero", AxesAxesPen.get()},
      {"Tick", AxesTickPen.get()},   {"Trigger", AxesTriggerPen.get()},
      {"Grid", AxesGridPen.get()},   {"Cursor", AxesCursorPen.get()}};
  for (const auto& [name, pen] : pens)
    if (line == QLatin1String(name))
      return pen;
  return nullptr;
}

void QVornaNavigator::setAxesLineWidth(int width, const QString& key) {
  static const QLatin1String ending("LineWidth");
  // "FrameLineWidth" loses its ending and leaves "Frame", which finds AxesFramePen. A key with
  // another ending gives nullptr.
  QPen* pen = key.endsWith(ending) ? axesLinePen(key.chopped(ending.size())) : nullptr;
  if (!pen)
    return;
  // Canvas units are far finer than pixels: a width counts on the screen.
  pen->setWidth(width);
  pen->setCosmetic(true);
  if (links.eegView)
    links.eegView->refreshPixmap();
}

void QVornaNavigator::setAxesLineStyle(int style, const QString& key) {
  static const QLatin1String ending("LineStyle");
  QPen* pen = key.endsWith(ending) ? axesLinePen(key.chopped(ending.size())) : nullptr;
  if (!pen)
    return;
  // The number is cast as it comes, so it has to be a Qt::PenStyle value, such as 2 for a dashed
  // line.
  pen->setStyle(Qt::PenStyle(style));
  if (links.eegView)
    links.eegView->refreshPixmap();
}

// Picks a step of 1, 2 or 5 times a power of ten and widens the range outward to whole steps. For
// 3 to 17 with divisor 4, the rough step is 3.5 and the step 2; lo is 1 and hi 9, so the axis runs
// from 2 to 18 with a count of 8.
void QVornaNavigator::fillTickRecord(QVornaTickRecord& rec, double lower, double upper, int divisor,
                                     bool time) {
  const double rough = (upper - lower) / divisor;
  // An empty or reversed range leaves the record with its earlier values. The negated test also
  // catches NaN, and log10 needs a positive number.
  if (!(rough > 0.0) || !std::isfinite(rough))
    return;
  const double f = std::pow(10.0, std::floor(std::log10(rough)));
  // The comparisons are strict: a rough step of exactly 5 gives 2, while 7.5 gives 5. The step is
  // therefore never larger than the rough step.
  const double step = rough > 5 * f ? 5 * f : (rough > 2 * f ? 2 * f : f);
  const double hi = std::ceil(upper / step);
  const double lo = std::floor(lower / step);
  rec.lower = lower;
  rec.upper = upper;
  rec.roughStep = rough;
  rec.step = step;
  rec.axisStart = lo * step;
  rec.axisEnd = hi * step;
  rec.span = rec.axisEnd - rec.axisStart;
  // Steps no larger than the rough one give at least divisor of them; the max holds that floor
  // against rounding in the divisions.
  rec.count = std::max(static_cast<int>(hi - lo), divisor);
  // Distance from the axis start to the lower limit, 1 for the range 3 to 17; time axes get 1
  // more.
  rec.firstOffset = lower - rec.axisStart + (time ? 1.0 : 0.0);
}

void QVornaNavigator::setComboBoxItems(const QStringList& items) {
  if (!navigatorChannelButton)
    return;
  navigatorChannelButton->clear();
  navigatorChannelButton->addItems(items);
}

// Decides whether the sample rate may come from the wavelet header and whether the colour image is
// rendered. Without a data set it is false.
bool QVornaNavigator::waveletData() const {
  const vornaData::vornaDataSet* ds = QVornaMainWindow::firstDataSet(links.doc);
  return ds && (int(ds->fileFormat) == 15 || int(ds->fileFormat) == 16);
}

namespace {

// Keeps the sign so that a negative limit gives no NaN, which fillTickRecord would refuse: -4
// becomes -2.
float signedRoot(float x) {
  return x < 0.0F ? -float(std::sqrt(double(-x))) : float(std::sqrt(double(x)));
}

} // namespace

// Refills the view records from the current limits. A data set without its first trace, or wavelet
// data without matrices or header, returns before any record is touched, so the old ones stay
// consistent. With no data set, the stored sampleRate serves.
void QVornaNavigator::updateScalesAndOverview() {
  const QVornaMainWindow::QVornaEEGView* view = links.eegView;
  // The artefact-edit matrix draws from its own ranges, which the EEG view keeps.
  if (view && view->showingArtefactMatrix)
    return;
  const vornaData::vornaDataSet* ds = QVornaMainWindow::firstDataSet(links.doc);
  float rate = sampleRate;
  const bool wavelet = waveletData();
  if (ds && wavelet) {
    if (ds->waveletMats.empty() || !ds->waveletHeader)
      return;
    rate = ds->waveletHeader->SampRate;
    fillTickRecord(viewFreqTicks, MinFreq, MaxFreq, 4, false);
  } else if (ds) {
    if (ds->dataTraces.empty() || !ds->dataTraces.front())
      return;
    rate = float(ds->dataTraces.front()->SampleRate);
  }
  if (rate > 0.0F)
    fillTickRecord(viewTimeTicks, pointTime(MinTime, rate), pointTime(MaxTime, rate), 4, true);
  fillTickRecord(viewAmpTicks, MinAmp, MaxAmp, 4, false);
  fillTickRecord(viewGPTicks, MinAmpGP, MaxAmpGP, 4, false);
  // The roots are renewed before viewRootGPTicks is filled from them, so they follow a changed GP
  // range.
  minAmpRootGP = signedRoot(MinAmpGP);
  maxAmpRootGP = signedRoot(MaxAmpGP);
  fillTickRecord(viewRootGPTicks, minAmpRootGP, maxAmpRootGP, 4, false);
  fillTickRecord(viewZoomTicks, MinAmpZoom, MaxAmpZoom, 4, false);
  if (wavelet)
    renderColorImage();
}

// Does for the overview's records what updateScalesAndOverview does for the view's, but its time
// axis spans points 1 to NPoints instead of MinTime to MaxTime. Missing traces or header don't
// stop it: it falls back to the stored rate.
void QVornaNavigator::updateAxisScales() {
  const vornaData::vornaDataSet* ds = QVornaMainWindow::firstDataSet(links.doc);
  float rate = sampleRate;
  if (ds && !ds->dataTraces.empty() && ds->dataTraces.front())
    rate = float(ds->dataTraces.front()->SampleRate);
  else if (ds && waveletData() && ds->waveletHeader)
    rate = ds->waveletHeader->SampRate;
  // The overview's times are the recording's, as its boxes show them.
  if (rate > 0.0F && NPoints > 0)
    fillTickRecord(axisTimeTicks, pointTime(1, rate), pointTime(NPoints, rate), 4, true);
  fillTickRecord(axisAmpTicks, MinAmp, MaxAmp, 4, false);
  fillTickRecord(axisGPTicks, MinAmpGP, MaxAmpGP, 4, false);
  fillTickRecord(axisZoomTicks, MinAmpZoom, MaxAmpZoom, 4, false);
  if (waveletData())
    renderColorImage();
}

const std::array<std::array<float, 3>, 1000>& QVornaNavigator::jetColorMap() {
  // Ramps of 250 entries, the blue one starting half-way: the classic jet map for 1000 colours.
  static const std::array<std::array<float, 3>, 1000> map = [] {
    std::array<std::array<float, 3>, 1000> m{};
    const auto ramp = [](int i, int centre) {
      // 1 within 125 entries of the centre, falling by 1/250 per entry beyond, never below 0.
      const double d = std::abs(i - centre);
      return float(std::clamp(1.0 - std::max(0.0, d - 125.0) / 250.0, 0.0, 1.0));
    };
    // Red, green and blue peak around entries 749, 499 and 249. Entry 0 lies 249 from the blue
    // centre, so blue is 1 - 124/250 = 0.504 while red and green are 0.
    for (int i = 0; i < 1000; ++i)
      m[size_t(i)] = {ramp(i, 750 - 1), ramp(i, 500 - 1), ramp(i, 250 - 1)};
    return m;
  }();
  return map;
}

// Spreads low to high over the 1000 map entries: 0 between -10 and 10 gives 500. Values outside
// the range take the end entries.
int QVornaNavigator::colorIndex(double value, double low, double high) {
  const double t = (value - low) / (high - low) * 1000.0;
  // The negated test sends NaN to 0 too, as when value, low and high are equal. Both ends are
  // settled before the cast, because converting a double too large for int is undefined.
  if (!(t > 0.0))
    return 0;
  return t >= 999.0 ? 999 : static_cast<int>(t);
}

// Type 0 draws one channel's row of the wavelet matrices between MinAmp and MaxAmp; type 1 draws
// globalWavePower between the GP limits. One pixel stands for one time point and one frequency.
void QVornaNavigator::renderColorImage() {
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  const vornaData::vornaDataSet* ds =
      doc && imageDataSetIndex >= 0 && imageDataSetIndex < doc->dataSets.size()
          ? doc->dataSets.at(imageDataSetIndex)
          : nullptr;
  // With nothing to draw from, the pixmap is made again from the image as it stands. The returns
  // further down leave the pixmap alone.
  if (navChannelIndex < 0 || !ds || (navigateType != 0 && navigateType != 1)) {
    if (!overviewImage.isNull())
      overviewPixmap = QPixmap::fromImage(overviewImage);
    return;
  }
  double low = 0.0;
  double high = 0.0;
  if (navigateType == 0) {
    if (ds->waveletMats.empty() || navChannelIndex >= int(ds->waveletMats.front().n_rows))
      return;
    low = MinAmp;
    high = MaxAmp;
  } else {
    if (ds->globalWavePower.empty())
      return;
    low = MinAmpGP;
    high = MaxAmpGP;
  }
  if (overviewImage.isNull() || !ds->waveletHeader)
    return;
  // The image size caps both counts, so pixel writes stay inside it: 600 points on an image 500
  // wide draw the first 500.
  const int P = std::min(static_cast<int>(ds->waveletHeader->NPoints), overviewImage.width());
  const int F = std::min(static_cast<int>(ds->waveletHeader->NFrequ), overviewImage.height());
  const auto& map = jetColorMap();
  for (int k = 0; k < F; ++k) {
    // Rows and columns the data set lacks stay as they were.
    const arma::Mat<double>* mat = nullptr;
    const arma::Col<double>* power = nullptr;
    if (navigateType == 0) {
      if (size_t(k) >= ds->waveletMats.size() ||
          navChannelIndex >= int(ds->waveletMats[size_t(k)].n_rows))
        continue;
      mat = &ds->waveletMats[size_t(k)];
    } else {
      if (size_t(k) >= ds->globalWavePower.size())
        continue;
      power = &ds->globalWavePower[size_t(k)];
    }
    // The matrix or vector may hold fewer columns than the header announces, so the shorter count
    // wins.
    const int columns = std::min(P, mat ? int(mat->n_cols) : int(power->n_elem));
    auto* line = reinterpret_cast<QRgb*>(overviewImage.scanLine(F - 1 - k));
    const bool rowInside = !(float(k) < MinFreq || float(k) > MaxFreq);
    for (int j = 0; j < columns; ++j) {
      const double v = mat ? (*mat)(size_t(navChannelIndex), size_t(j)) : (*power)(size_t(j));
      const int index = colorIndex(v, low, high);
      // Pixels outside the chosen time or frequency range keep their index but turn grey: index
      // 500 gives a level of 127.
      if (!rowInside || j < MinTime || j > MaxTime) {
        const int g = static_cast<int>(float(index) / 1000.0F * 255.0F);
        line[j] = qRgba(g, g, g, 255);
      } else {
        const auto& c = map[size_t(index)];
        line[j] = qRgba(int(c[0] * 255.0F), int(c[1] * 255.0F), int(c[2] * 255.0F), 255);
      }
    }
  }
  // A pixmap doesn't follow later changes to its image, so it is converted after the loop.
  overviewPixmap = QPixmap::fromImage(overviewImage);
}

void QVornaNavigator::updateTimeAxisTicks() {
  const QVornaMainWindow::QVornaEEGView* view = links.eegView;
  const vornaData::vornaDataSet* ds = QVornaMainWindow::firstDataSet(links.doc);
  if (!view || !ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return;
  const vornaData::vornaDataTrace& trace = *ds->dataTraces.front();
  if (!(trace.SampleRate > 0.0))
    return;
  // The strip spans the shown points, as the panels do.
  fillTickRecord(rawWindowTimeTicks, pointTime(MinTime, trace.SampleRate),
                 pointTime(MaxTime, trace.SampleRate), 6, true);
  followViewWindow();
}

void QVornaNavigator::followViewWindow() {
  const int offset = windowOffset();
  // Goes on only when the length or offset differs from the recorded one, which spares repeated
  // calls the layout work.
  if (NPoints < 1 || (NPoints == rangedPoints && offset == rangedOffset))
    return;
  // The view moved or resized its window under the navigator: values past the new length come
  // back into it, and the boxes show the window's place in the recording.
  const int last = std::max(1, NPoints);
  // With NPoints down to 100, a MaxTime of 125 becomes 100 while a TriggerPoint of 26 stays.
  for (int* value : {&MinTime, &MaxTime, &CursorPoint, &MinBaseline, &MaxBaseline, &TriggerPoint})
    *value = std::clamp(*value, 1, last);
  OnPtsMsecButton(true);
  updateAxisScales();
  updateLayout();
  update();
}

} // namespace QVornaDockWidgets

// The filter design dialog's display steps: coefficient table, test filtering, responses, view
// limits, tolerance lines, view presets and the pixmaps of the three plots.
#include "dialogs/designmisses.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "shell/conversions.h"

#include "dsp/analysis/coefficients.h"
#include "dsp/analysis/frequencyresponse.h"
#include "dsp/analysis/groupdelay.h"
#include "dsp/analysis/impulseresponse.h"
#include "dsp/analysis/zerophaseresponse.h"
#include "dsp/filtering/sectionfilter.h"
#include "plot/qvornaaxes.h"

#include <QtCore/QDebug>
#include <QtGui/QPainter>

#include <cmath>
#include <limits>

namespace QVornaDialogs {

namespace {

// The decibel conversion turns a response of exactly zero into minus infinity. rangeOf skips NaN
// but not infinities, so this has to run on a vector before its range is taken, or one such point
// would make the axis limits infinite.
void infinitiesToNaN(Vector_d& v) {
  v.transform([](double x) { return std::isinf(x) ? kNaN : x; });
}

// Minimum, maximum and mean over the listed positions (all when indices is null), NaN skipped;
// NaN for each when nothing is left.
struct Range {
  // All three stay NaN when no value was taken, so a caller can tell an empty range from a range
  // around zero.
  double min = kNaN;
  double max = kNaN;
  double mean = kNaN;
};

Range rangeOf(const Vector_d& v, const QList<int>* indices) {
  Range r;
  double sum = 0.0;
  int count = 0;
  auto take = [&](double x) {
    if (std::isnan(x))
      return;
    // The first value is taken as it is because min and max start as NaN: std::min(NaN, x) returns
    // its first argument, so the NaN would never be replaced.
    r.min = count == 0 ? x : std::min(r.min, x);
    r.max = count == 0 ? x : std::max(r.max, x);
    sum += x;
    ++count;
  };
  if (indices) {
    for (int i : *indices)
      if (i >= 0 && arma::uword(i) < v.n_elem)
        take(v[i]);
  } else {
    for (double x : v)
      take(x);
  }
  if (count > 0)
    r.mean = sum / count;
  return r;
}

// Widens a range at both ends by a fraction of its span: 0 to 10 becomes -0.5 to 10.5. A NaN range
// gives NaN limits.
QPair<double, double> padded(const Range& r, double fraction = 0.05) {
  const double span = r.max - r.min;
  return {r.min - fraction * span, r.max + fraction * span};
}

} // namespace

void QVornaFiltConfigDialog::setCoefficients(const Vector_d& num, const Vector_d& den) {
  QTableWidget* table = ui.coefficientsTable;
  table->clearContents();
  // The rows must exist before setItem can place anything in them. The table owns the items handed
  // to it, and clearContents has already deleted those of the previous design.
  table->setRowCount(int(num.n_elem));
  for (arma::uword i = 0; i < num.n_elem; ++i) {
    // Fixed notation with 40 decimals keeps very small coefficients readable as plain numbers.
    // Where the denominator is shorter than the numerator, as for an FIR design, the second column
    // gets an empty text.
    table->setItem(int(i), 0, new QTableWidgetItem(QString::number(num[i], 'f', 40)));
    table->setItem(
        int(i), 1,
        new QTableWidgetItem(i < den.n_elem ? QString::number(den[i], 'f', 40) : QString()));
  }
}

void QVornaFiltConfigDialog::checkTestSignal(const Vector_d& num, const Vector_d& den) {
  // The forward-backward filter needs more than 3 x order samples; a long FIR design gets the
  // test signal's own formula continued that far instead of a refusal.
  const arma::uword designOrder = std::max(num.n_elem, den.n_elem) - 1;
  // An order of 50 needs 151 samples. A test signal of 100 would then gain samples 100 to 150, at
  // t = 10.0 to 15.0, so that the sine carries on without a jump. The longer signal stays in the
  // member and serves later passes too.
  const arma::uword needed = 3 * designOrder + 1;
  if (testSignal.n_elem < needed) {
    const arma::uword first = testSignal.n_elem;
    const Vector_d t = arma::regspace<Vector_d>(double(first), double(needed - 1)) * 0.1;
    testSignal = arma::join_cols(testSignal, Vector_d(arma::sin(t) + 0.1 * arma::randu(t.n_elem)));
  }
  // The status is written after the filter call has returned, so an exception from the filtering
  // leaves the label as it was. checkEdges writes the same label and replaces this text when it
  // runs later.
  filteredTestSignal = vornaMath::FBFilterDesign(num, den, sosMat, testSignal);
  ui.FilterStatusLabel->setText(tr("Filter settings seem ok!"));
}

// Reads the design from sosMat, numVec, denVec and sampRate, so these must already belong to the
// same design. A frequency where the response is exactly zero comes back as minus infinity, which
// configureScaling turns into NaN.
Vector_d QVornaFiltConfigDialog::magnitudeAt(const Vector_d& hz) const {
  // calcFilterResponses passes an empty vector to the same library functions to get their own
  // frequency grid, so an empty list is answered here and not handed on.
  if (hz.is_empty())
    return {};
  const Vector_c h =
      !sosMat.is_empty()
          ? vornaMath::SectionsFrequencyResponse(sosMat, int(hz.n_elem), sampRate, hz)
          : vornaMath::FilterFrequencyResponse(numVec, denVec, int(hz.n_elem), sampRate, hz,
                                               vornaIo::vornaString("onesided"));
  return 20.0 * arma::log10(arma::abs(h));
}

void QVornaFiltConfigDialog::checkEdges(const Vector_d& rip) {
  // The stored edges are fractions of the Nyquist frequency. At a sample rate of 512 Hz, N is 256
  // and a stored 0.25 becomes 64 Hz.
  const double N = 0.5 * sampRate;
  // The numbers in the user's locale, as the edge boxes beside the status show theirs.
  const QStringList misses =
      designMisses(numVec, denVec, sosMat, filtType, passFreqVec * N, stopFreqVec * N, rip.at(0),
                   rip.at(1), sampRate, QLocale());
  if (misses.isEmpty())
    ui.FilterStatusLabel->setText(tr("Filter settings seem ok!"));
  else
    ui.FilterStatusLabel->setText(tr("Warning: the design misses what was asked: %1.")
                                      .arg(misses.join(QStringLiteral("; "))));
}

// Fills the response members that configureScaling scales and setAttenuationLines draws, so it
// comes before both. Each curve is later paired with freqVec or impulseTimeVec by position.
void QVornaFiltConfigDialog::calcFilterResponses(const Vector_d& num, const Vector_d& den, int NFft,
                                                 double SampleRate) {
  freqVec = vornaMath::FilterFrequencyVector(NFft, SampleRate);
  // High-order IIR polynomials lose accuracy in their coefficients, so a design with sections is
  // evaluated from these throughout, and num and den are not looked at.
  if (!sosMat.is_empty()) {
    freqResponseVec = vornaMath::SectionsFrequencyResponse(sosMat, NFft, SampleRate, Vector_d());
    magVec = 20.0 * arma::log10(arma::abs(freqResponseVec));
    phaseVec = vornaMath::SectionsPhaseResponse(sosMat, NFft, SampleRate);
    phaseDelayVec = vornaMath::SectionsPhaseDelay(sosMat, NFft, SampleRate);
    groupDelayVec = vornaMath::SectionsGroupDelay(sosMat, NFft, SampleRate);
    impulseVec = vornaMath::SectionsImpulseResponse(&impulseTimeVec, sosMat);
    return;
  }
  freqResponseVec = vornaMath::FilterFrequencyResponse(num, den, NFft, SampleRate, Vector_d(),
                                                       vornaIo::vornaString("onesided"));
  magVec = 20.0 * arma::log10(arma::abs(freqResponseVec));
  phaseVec = vornaMath::FilterPhaseResponse(num, den, NFft, SampleRate, Vector_d(),
                                            vornaIo::vornaString("undef"));
  phaseDelayVec = vornaMath::FilterPhaseDelay(num, den, NFft, SampleRate, Vector_d());
  groupDelayVec = vornaMath::FilterGroupDelay(num, den, NFft, SampleRate, Vector_d(),
                                              vornaIo::vornaString("default"));
  impulseVec = vornaMath::FilterImpulseResponse(&impulseTimeVec, num, den, -1, -1.0);
}

// Works out the limits of all three plots from the current responses, cleaning infinities out of
// the response vectors on the way. It uses the members filtType and sampRate, and ends by handing
// the limits to the axes.
void QVornaFiltConfigDialog::configureScaling(const QString& FilterTypeTmp, double SampRate,
                                              const Vector_d& RibTmp, const QString& rangeType) {
  Q_UNUSED(FilterTypeTmp);
  Q_UNUSED(SampRate);
  const double N = 0.5 * sampRate;
  const double aPass = RibTmp.at(0);
  const double aStop = RibTmp.at(1);
  const bool passOrStop =
      filtType == QLatin1String("LowPass") || filtType == QLatin1String("HighPass");
  const bool band = filtType == QLatin1String("StopBand") || filtType == QLatin1String("PassBand");

  if (passOrStop || band) {
    // The phase and delay ranges are taken below this frequency alone: at 512 Hz, below 128 Hz for
    // low- and high-pass and below 256 Hz for the band types. The comparison is strict, so the
    // limit itself is left out.
    const double limit = (passOrStop ? 0.25 : 0.5) * sampRate;
    viewIndices.clear();
    for (arma::uword i = 0; i < freqVec.n_elem; ++i)
      if (freqVec[i] < limit)
        viewIndices.append(int(i));
  }

  const bool fir = vornaMath::SignalUtilsIsFir(numVec, denVec);
  infinitiesToNaN(magVec);
  const double magMax = rangeOf(magVec, nullptr).max;
  // Leaves room for the tolerance lines even when the curve is flat. With 3 dB pass and 30 dB stop
  // attenuation the top is max(3, 6) = 6 and the bottom -45, so the lines at 3, -3 and -30 all
  // fit. A higher peak raises the top.
  double top = std::max(0.1 * aStop, 2 * aPass);
  if (!std::isnan(magMax))
    top = std::max(top, magMax);
  magLimits = {-1.5 * aStop, top};

  infinitiesToNaN(phaseVec);
  phaseLimits = padded(rangeOf(phaseVec, &viewIndices));

  impulseXLimits = {0.0, double(impulseVec.n_elem)};
  infinitiesToNaN(impulseVec);
  impulseYLimits = padded(rangeOf(impulseVec, nullptr));

  infinitiesToNaN(phaseDelayVec);
  const Range pd = rangeOf(phaseDelayVec, &viewIndices);
  // The means come from the viewed positions and are needed before the FIR branch overwrites the
  // delay curves with them.
  phaseDelayMean = pd.mean;
  infinitiesToNaN(groupDelayVec);
  const Range gd = rangeOf(groupDelayVec, &viewIndices);
  groupDelayMean = gd.mean;
  if (fir) {
    // A linear-phase design delays every frequency alike: flat lines at the mean delay.
    phaseDelayVec.fill(phaseDelayMean);
    // Flat curves have no span for padded to widen, so the windows are fixed at 2 high. Their
    // offsets differ so that two equal delays do not cover each other: a mean of 50 gives 48.9 to
    // 50.9 here and 49.1 to 51.1 for the group delay.
    phaseDelayLimits = {phaseDelayMean - 1.1, phaseDelayMean + 0.9};
    groupDelayVec.fill(groupDelayMean);
    groupDelayLimits = {groupDelayMean - 0.9, groupDelayMean + 1.1};
  } else {
    phaseDelayLimits = padded(pd);
    groupDelayLimits = padded(gd);
  }

  // Low- and high-pass need one edge in each vector, the band types two, lower edge first.
  // Armadillo's at() does not check bounds, so the vectors must be filled before this point.
  const Vector_d& p = passFreqVec;
  const Vector_d& s = stopFreqVec;
  if (rangeType == QLatin1String("pass band")) {
    if (filtType == QLatin1String("LowPass"))
      freqLimits = {0.0, p.at(0) * N};
    else if (filtType == QLatin1String("HighPass"))
      freqLimits = {p.at(0) * N, N};
    else if (filtType == QLatin1String("StopBand"))
      freqLimits = {0.0, N};
    else if (filtType == QLatin1String("PassBand"))
      freqLimits = {p.at(0) * N, p.at(1) * N};
  } else if (rangeType == QLatin1String("stop band")) {
    if (filtType == QLatin1String("LowPass"))
      freqLimits = {s.at(0) * N, N};
    else if (filtType == QLatin1String("HighPass"))
      freqLimits = {0.0, s.at(0) * N};
    else if (filtType == QLatin1String("StopBand"))
      freqLimits = {s.at(0) * N, s.at(1) * N};
    else if (filtType == QLatin1String("PassBand"))
      // Two stop bands cannot share one axis: the lower one with its transition, where a
      // band-pass with a low first edge (0.05 / 0.1 Hz) is hardest to meet.
      freqLimits = {0.0, p.at(0) * N};
  } else {
    // Any other range text shows everything from zero to the Nyquist frequency.
    freqLimits = {0.0, N};
  }
  // An empty viewMagVec tells setAttenuationLines to draw the full-range magnitude, so a curve
  // left from an earlier band view must be dropped here.
  viewFreqVec.reset();
  viewMagVec.reset();
  if (rangeType == QLatin1String("pass band") || rangeType == QLatin1String("stop band")) {
    // linspace includes both limits, so the curve reaches the edges of the view; the minimum of 2
    // points keeps both ends even for a tiny freqVec.
    viewFreqVec = arma::linspace<Vector_d>(freqLimits.first, freqLimits.second,
                                           std::max<arma::uword>(freqVec.n_elem, 2));
    viewMagVec = magnitudeAt(viewFreqVec);
    infinitiesToNaN(viewMagVec);
  }
  applyAxisLimits();
}

// The magnitude and delay plots share freqLimits, which is why the view buttons can change that
// one pair and call this. The limits are set before updateLimitsAndTicks runs on the axes;
// painting is left to refreshPixmap.
void QVornaFiltConfigDialog::applyAxisLimits() {
  magPhaseAxes->setXLim(freqLimits.first, freqLimits.second);
  impulseAxes->setXLim(impulseXLimits.first, impulseXLimits.second);
  delayAxes->setXLim(freqLimits.first, freqLimits.second);
  magPhaseAxes->setYLim(magLimits.first, magLimits.second);
  magPhaseAxes->setY2Lim(phaseLimits.first, phaseLimits.second);
  impulseAxes->setYLim(impulseYLimits.first, impulseYLimits.second);
  delayAxes->setYLim(phaseDelayLimits.first, phaseDelayLimits.second);
  delayAxes->setY2Lim(groupDelayLimits.first, groupDelayLimits.second);
  magPhaseAxes->updateLimitsAndTicks();
  impulseAxes->updateLimitsAndTicks();
  delayAxes->updateLimitsAndTicks();
}

void QVornaFiltConfigDialog::setAttenuationLines(double NFft, const Vector_d& RipTmp,
                                                 const Vector_d& PassFreqVec,
                                                 const Vector_d& StopFreqVec, double SampleRate) {
  Q_UNUSED(NFft);
  if (!viewMagVec.is_empty())
    magPhaseAxes->setLineData(0, viewFreqVec, viewMagVec);
  else
    magPhaseAxes->setLineData(0, freqVec, magVec);
  magPhaseAxes->setLineData(1, freqVec, phaseVec);
  impulseAxes->setLineData(0, impulseTimeVec, impulseVec);
  delayAxes->setLineData(0, freqVec, phaseDelayVec);
  delayAxes->setLineData(1, freqVec, groupDelayVec);

  const double N = 0.5 * SampleRate;
  const double rp = RipTmp.at(0);
  const double rs = RipTmp.at(1);
  const Vector_d& p = PassFreqVec;
  const Vector_d& s = StopFreqVec;
  struct Segment {
    double x0, x1, y;
  };
  // Slots a filter type does not use stay NaN and are still written below, replacing what a
  // previous type left there: a low-pass fills three, so the last two are blanked.
  const Segment none{kNaN, kNaN, kNaN};
  Segment lines[5] = {none, none, none, none, none};
  if (filtType == QLatin1String("LowPass")) {
    // With N = 256, a pass edge of 0.25, a stop edge of 0.5 and 3 / 30 dB, the lines run at 3 and
    // -3 dB from 0 to 64 Hz and at -30 dB from 128 to 256 Hz.
    lines[0] = {0, p.at(0) * N, rp};
    lines[1] = {0, p.at(0) * N, -rp};
    lines[2] = {s.at(0) * N, N, -rs};
  } else if (filtType == QLatin1String("HighPass")) {
    lines[0] = {0, s.at(0) * N, -rs};
    lines[1] = {p.at(0) * N, N, rp};
    lines[2] = {p.at(0) * N, N, -rp};
  } else if (filtType == QLatin1String("StopBand")) {
    lines[0] = {0, p.at(0) * N, -rp};
    lines[1] = {0, p.at(0) * N, rp};
    lines[2] = {s.at(0) * N, s.at(1) * N, -rs};
    lines[3] = {p.at(1) * N, N, -rp};
    lines[4] = {p.at(1) * N, N, rp};
  } else if (filtType == QLatin1String("PassBand")) {
    lines[0] = {0, s.at(0) * N, -rs};
    lines[1] = {p.at(0) * N, p.at(1) * N, rp};
    lines[2] = {p.at(0) * N, p.at(1) * N, -rp};
    lines[3] = {s.at(1) * N, N, -rs};
  } else {
    // An unknown type has its curves updated above but keeps the previous tolerance lines.
    return;
  }
  for (int i = 0; i < 5; ++i)
    magPhaseAxes->setLineData(i + 2, Vector_d{lines[i].x0, lines[i].x1},
                              Vector_d{lines[i].y, lines[i].y});
}

void QVornaFiltConfigDialog::OnFullViewRadio(bool) {
  freqLimits = {0.0, 0.5 * sampRate};
  applyAxisLimits();
  refreshPixmap();
}

void QVornaFiltConfigDialog::OnStopBandRadio(bool) {
  const double N = 0.5 * sampRate;
  bool changed = true;
  // The size checks keep the indexing within bounds while no edges are stored yet; the view then
  // stays as it is and is just repainted.
  if (filtType == QLatin1String("LowPass") && stopFreqVec.n_elem >= 1) {
    freqLimits = {stopFreqVec[0] * N, N};
  } else if (filtType == QLatin1String("HighPass") && stopFreqVec.n_elem >= 1) {
    freqLimits = {0.0, stopFreqVec[0] * N};
  } else if (filtType == QLatin1String("StopBand") && stopFreqVec.n_elem >= 2) {
    freqLimits = {stopFreqVec[0] * N, stopFreqVec[1] * N};
    qDebug() << stopFreqVec[0] * N;
    qDebug() << stopFreqVec[1] * N;
  } else {
    changed = false;
  }
  if (changed)
    applyAxisLimits();
  refreshPixmap();
}

void QVornaFiltConfigDialog::OnPassBandRadio(bool) {
  const double N = 0.5 * sampRate;
  bool changed = true;
  if (filtType == QLatin1String("LowPass") && passFreqVec.n_elem >= 1)
    freqLimits = {0.0, passFreqVec[0] * N};
  else if (filtType == QLatin1String("HighPass") && passFreqVec.n_elem >= 1)
    freqLimits = {passFreqVec[0] * N, N};
  else if (filtType == QLatin1String("StopBand"))
    freqLimits = {0.0, N};
  else
    changed = false;
  if (changed)
    applyAxisLimits();
  refreshPixmap();
}

void QVornaFiltConfigDialog::refreshPixmap() {
  // Each axes lays itself out on its plot area's size; the painter maps that size onto the
  // whole 800 x 800 pixmap.
  const struct {
    QVornaPlot::QVornaAxes* axes;
    QPixmap* pixmap;
  } targets[] = {
      {magPhaseAxes, &magPhasePixmap}, {impulseAxes, &impulsePixmap}, {delayAxes, &delayPixmap}};
  for (const auto& t : targets) {
    *t.pixmap = QPixmap(800, 800);
    // A new QPixmap has undefined content, so it is filled before anything is painted. The painter
    // lives inside the loop body and thus ends before the next pixmap is started.
    t.pixmap->fill(Qt::white);
    QPainter painter(t.pixmap);
    // A 400 x 200 area is stretched by 2 across and 4 down, so proportions are not kept. Without
    // an area, or with one of zero size, the painter keeps its default 800 x 800 coordinates.
    const QWidget* area = t.axes->plotArea;
    if (area && area->width() > 0 && area->height() > 0)
      painter.setWindow(0, 0, area->width(), area->height());
    t.axes->updateAndPaint(&painter);
  }
}

} // namespace QVornaDialogs

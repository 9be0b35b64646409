// Where the EEG view's channel panels sit (stacked, tiled or projected from the sensor
// positions), the navigator bars that the stacked arrangement programs, and the trial window.
#include "views/qvornaeegview.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "views/projectedpanels.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/drimsapproximation.h"
#include "formats/drimsheader.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "shell/names.h"
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>

#include <cmath>

namespace QVornaMainWindow {

namespace {

// The trials of every category, numbered in file order.
int egisTrialCount(const vornaData::vornaDataSet* ds) {
  // Yields 0 without a session header, so arrangeAxes, which asks here for every format but DRIMS,
  // then gets a trial total of 0.
  return ds && ds->egisHeader ? vornaFileTypes::EgisSessionTrialCount(*ds->egisHeader) : 0;
}

int drimsTrialCount(const vornaData::vornaDataSet* ds) {
  // NTrials comes straight from the approximation header; the trials themselves are read one at a
  // time in loadTrialWindow.
  return ds && ds->drimsAppHeader ? ds->drimsAppHeader->NTrials : 0;
}

} // namespace

// Counts the samples the first trace holds at the moment, which for a recording can be fewer than
// totalPointCount. A missing document, data set or trace gives 0.
int QVornaEEGView::firstTraceSampleCount() const {
  const vornaData::vornaDataSet* ds =
      document && !document->dataSets.isEmpty() ? document->dataSets.first() : nullptr;
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return 0;
  return static_cast<int>(ds->dataTraces.front()->sampleCount());
}

// A result of 0.0 means that no rate is known; a caller must test for it before dividing, as
// arrangeAxes does.
double QVornaEEGView::firstTraceSampleRate() const {
  const vornaData::vornaDataSet* ds =
      document && !document->dataSets.isEmpty() ? document->dataSets.first() : nullptr;
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return 0.0;
  return ds->dataTraces.front()->SampleRate;
}

// Decides the unit of firstVisiblePoint and visiblePointCount: trials when this is true, samples
// otherwise. The arrangement gives the scroll bar and the spin box their ranges by the same
// answer.
bool QVornaEEGView::trialModeActive() const {
  if (!mainWindow)
    return false;
  const int format = mainWindow->currentDataFormat();
  const int analysis = mainWindow->currentAnalysisType();
  if (analysis == QVorna::VIEWEPOCH && (format == QVorna::EGI || format == QVorna::DRIMS))
    return true;
  return analysis == QVorna::ERPERF && int(mainWindow->currentStage) >= 2;
}

// The stacked arrangement programs the navigator bars and returns early, leaving the picture to
// the deferred resize. The tiled and projected ones hide the bars, place the panel centres and
// fall through to the common end. With no arrangement checked nothing is placed.
void QVornaEEGView::arrangeAxes() {
  if (!document || document->dataSets.isEmpty() || panelCentres.isEmpty())
    return;
  // Bounded by both the channel count and the list of centres, because the loops below index
  // panelCentres up to n.
  const int n = std::min<int>(currentChannelCount(), int(panelCentres.size()));
  const vornaData::vornaDataSet* ds = document->dataSets.first();
  if (isChecked("AxesArrVertical")) {
    panelWidth = 10000;
    const float f = stackFill;
    for (int i = 0; i < n; ++i) {
      // Channel 0 stands at the top, since y counts upward. With a fill of 0.9 and 4 channels a
      // slot is 0.225 high and the centres are 0.3375, 0.1125, -0.1125 and -0.3375.
      const float slot = f / float(n);
      panelCentres[i] = QPointF(0.0, double(f / 2.0F - slot / 2.0F - float(i) * slot));
    }
    // The strips point at these two entries: change them in place, never replace the list.
    if (stripCentres.size() != 2)
      stripCentres.resize(2);
    // Both strips lie outside the stack. With the default fill the stack ends at -4500 and 4500
    // units; the time strip's upper edge is at -4900 + 125 = -4775 and the artefact strip's lower
    // edge at 4800 - 175 = 4625.
    stripCentres[0] = QPointF(0.0, double(-0.49F));
    stripCentres[1] = QPointF(0.0, double(0.48F));
    stripRects.resize(2);
    const int heights[2] = {timeStripHeight, artefactStripHeight};
    for (int k = 0; k < 2; ++k)
      stripRects[k] =
          QRectF(canvasWidth * stripCentres[k].x() - panelWidth / 2,
                 canvasHeight * stripCentres[k].y() - heights[k] / 2, panelWidth, heights[k]);
    firstVisibleChannel = 0;
    visibleChannelCount = n;
    // The deferred resize, which knows the stack's height, fits the page (fitChannelPage).
    channelPageAutomatic = true;
    const bool trials = trialModeActive();
    const int format = mainWindow ? mainWindow->currentDataFormat() : -1;
    const int trialTotal = format == QVorna::DRIMS ? drimsTrialCount(ds) : egisTrialCount(ds);
    if (trials) {
      // The trial window must be set before the call, because loadTrialWindow takes its range from
      // these two members. At most ten trials are loaded at first.
      firstVisiblePoint = 0;
      visiblePointCount = std::min(trialTotal, 10);
      loadTrialWindow();
    } else {
      visiblePointCount = firstTraceSampleCount();
    }
    // Changing the ranges and values below emits the controls' signals; unflagged, they would
    // count as the user's scrolling while the bars are only half programmed.
    arranging = true;
    firstVisiblePoint = 0;
    // The bars' controls are created disabled; the arrangement that programs them enables them.
    if (vertNavigator) {
      // The range first: a value set within the previous file's range would be clamped to it.
      vertNavigator->NVisibleChannelsSpin->setRange(1, std::max(1, n));
      vertNavigator->NVisibleChannelsSpin->setValue(n);
      QScrollBar* scroll = vertNavigator->FirstVisibleChannelScroll;
      // All n channels are visible at first, so there is nothing to scroll: the range closes to 0
      // ... 0 below and takes the value with it.
      scroll->setValue(n);
      scroll->setMinimum(0);
      scroll->setMaximum(0);
      scroll->setPageStep(0);
      scroll->setSingleStep(0);
      scroll->setSliderPosition(0);
      for (QWidget* control : {static_cast<QWidget*>(vertNavigator->NVisibleChannelsSpin),
                               static_cast<QWidget*>(scroll),
                               static_cast<QWidget*>(vertNavigator->NVisiblePointsSpin)})
        control->setEnabled(true);
    }
    QDoubleSpinBox* points = vertNavigator ? vertNavigator->NVisiblePointsSpin : nullptr;
    QScrollBar* time = horzNavigator ? horzNavigator->FirstVisiblePointScroll : nullptr;
    if (time)
      time->setEnabled(true);
    if (!trials) {
      const double rate = firstTraceSampleRate();
      if (points && rate > 0.0) {
        const double longest = ds->totalPointCount / rate;
        // The lower limit may not exceed the upper one: a recording of 0.4 s gets the range 0.4
        // ... 0.4 s, a longer one starts at 1 s.
        points->setRange(std::min(1.0, longest), longest);
        points->setValue(firstTraceSampleCount() / rate);
      }
      if (time) {
        const int held = ds->pointCount > 0 ? ds->pointCount : firstTraceSampleCount();
        time->setValue(0);
        time->setMinimum(0);
        // The maximum is the last start at which a full window still fits. With 10000 points in
        // total and 2500 held it is 7500, a page is 2500 and a single step 25.
        time->setMaximum(std::max(0, int(ds->totalPointCount) - held));
        time->setPageStep(held);
        time->setSingleStep(held / 100);
      }
    } else {
      if (points) {
        // In trial mode this box counts trials, where it counts seconds for a recording.
        points->setMinimum(1);
        points->setMaximum(trialTotal);
        points->setValue(std::min(trialTotal, 10));
      }
      if (time) {
        time->setValue(0);
        time->setMinimum(0);
        // Ends at the last start with a full page of trials: 40 trials shown ten at a time give 0
        // ... 30.
        time->setMaximum(std::max(0, trialTotal - visiblePointCount));
        time->setPageStep(visiblePointCount);
        time->setSingleStep(1);
      }
    }
    for (QWidget* bar : {static_cast<QWidget*>(horzNavigator), static_cast<QWidget*>(vertNavigator),
                         static_cast<QWidget*>(topNavigator)})
      if (bar)
        bar->show();
    resizeTimer->stop();
    arranging = false;
    // Painting stays off until the deferred resize copies axesArranged into this flag, so the
    // stack is not drawn before its place in pixels is known. Restarting the timer drops a resize
    // that was still pending.
    hasData = false;
    axesArranged = true;
    resizeTimer->start(100);
    if (mainWindow)
      mainWindow->setActionCheck(QStringLiteral("ShowTrialSelector"), false, true);
    return;
  }
  // Without a single sensor position (a file opened without a configuration) the projection
  // would stack every panel on the centre: the panels take the grid instead.
  const bool placed = sensorPositions.n_rows > 0 && sensorPositions.n_cols >= 2;
  const bool tiled = isChecked("AxesArrTiled") || (isChecked("AxesArrProjected") && !placed);
  if (!tiled && !isChecked("AxesArrProjected"))
    return;
  for (QWidget* bar : {static_cast<QWidget*>(horzNavigator), static_cast<QWidget*>(vertNavigator),
                       static_cast<QWidget*>(topNavigator)})
    if (bar)
      bar->hide();
  if (tiled) {
    // The columns are the whole part of the square root and rows are added until all channels fit:
    // 10 channels give 3 columns and 4 rows.
    const int c = std::max(1, static_cast<int>(std::floor(std::sqrt(double(n)))));
    int r = c;
    while (c * r < n)
      ++r;
    // Dividing by c + 5 while the centres are 1 / (c + 1) apart leaves gaps. With 3 columns a
    // panel is 1250 units wide and the centres are 2500 apart.
    panelWidth = 10000 / (c + 5);
    panelHeight = 10000 / (r + 5);
    for (int k = 0; k < n; ++k) {
      const int j = k % c;
      const int m = k / c;
      // Fills row by row from the top left. In a grid of 3 columns and 4 rows channel 0 is at
      // (-0.25, 0.3) and channel 9, the first of the last row, at (-0.25, -0.3).
      panelCentres[k] = QPointF(double(j + 1) / (c + 1) - 0.5, 0.5 - double(m + 1) / (r + 1));
    }
  } else {
    panelWidth = panelHeight = 500;
    // Projected sensor positions: column 0 the radius, column 1 the angle (radians). A channel
    // without a row sits at the centre.
    const arma::Mat<double>& pos = sensorPositions;
    // The points start as (0, 0), which the scaling below maps to the centre; that is where a
    // channel without a position remains.
    QList<QPointF> xy(n);
    int missing = 0;
    for (int i = 0; i < n; ++i) {
      if (arma::uword(i) < pos.n_rows && pos.n_cols >= 2)
        xy[i] = QPointF(pos(i, 0) * std::cos(pos(i, 1)), pos(i, 0) * std::sin(pos(i, 1)));
      else
        ++missing;
    }
    if (missing > 0)
      qCWarning(logCategory()) << "projected arrangement:" << missing
                               << "channels have no sensor position and sit at the centre";
    float hi = -1000.0F;
    float lo = 1000.0F;
    for (const QPointF& p : xy) {
      hi = std::max({hi, float(p.x()), float(p.y())});
      lo = std::min({lo, float(p.x()), float(p.y())});
    }
    // One extent serves both axes, so the layout keeps its proportions, and 15 percent is added as
    // a margin. Coordinates from -80 to 100 give 115, and a sensor at x = 100 then lands at 215 /
    // 230 - 0.5, about 0.435.
    projectionExtent = std::max(hi, std::abs(lo)) * 1.15F;
    const double s = projectionExtent;
    for (int i = 0; i < n; ++i)
      panelCentres[i] = QPointF((xy[i].x() + s) / (2 * s) - 0.5, (xy[i].y() + s) / (2 * s) - 0.5);
    // Eye channels (marked in the configuration) sit on the face, just beyond the frontal
    // electrodes: their panels move to the nearest place clear of the others.
    const vornaIo::vornaStringList& ocular = document->sensorConfig.SensorOccular;
    // The marks are matched to sensors by row, so a list of another length is ignored and no panel
    // moves. An empty mark or "0" leaves the channel among the fixed ones.
    if (ocular.size() == size_t(pos.n_rows)) {
      std::vector<bool> offHead(size_t(n), false);
      for (int i = 0; i < n && size_t(i) < ocular.size(); ++i) {
        const QString mark = ocular[size_t(i)].toQString().trimmed();
        offHead[size_t(i)] = !mark.isEmpty() && mark != QLatin1String("0");
      }
      // A copy of the first n centres is rearranged and written back entry by entry, so entries
      // beyond n stay as they are. The panel size is passed in the centres' unit, fractions of the
      // canvas: 500 units are 0.05.
      QList<QPointF> arranged = panelCentres.first(n);
      separateOffHeadPanels(
          arranged, offHead,
          QSizeF(double(panelWidth) / canvasWidth, double(panelHeight) / canvasHeight));
      for (int i = 0; i < n; ++i)
        panelCentres[i] = arranged[i];
    }
  }
  axesArranged = true;
  if (mainWindow) {
    const int format = mainWindow->currentDataFormat();
    // These two arrangements open the trial selector for epoch views only; the stacked one closes
    // it in every case.
    const bool epochs = mainWindow->currentAnalysisType() == QVorna::VIEWEPOCH &&
                        (format == QVorna::EGI || format == QVorna::DRIMS);
    mainWindow->setActionCheck(QStringLiteral("ShowTrialSelector"), epochs, true);
  }
}

void QVornaEEGView::loadTrialWindow() {
  const bool ready = hasData;
  // Keeps the picture from being painted while the matrices are exchanged. Both ways out restore
  // the former value rather than setting true, so a view that was not ready stays so.
  hasData = false;
  const int format = mainWindow ? mainWindow->currentDataFormat() : -1;
  QString failure;
  if (document && (format == QVorna::EGI || format == QVorna::BDF || format == QVorna::DRIMS)) {
    // Held only while the data sets change; it is released before the baseline is renewed and the
    // view repainted.
    QMutexLocker lock(&document->documentMutex);
    for (vornaData::vornaDataSet* ds : document->dataSets) {
      if (!ds)
        continue;
      // These five lists run in parallel: entry i of each belongs to the trial in trialIndices[i].
      // They must be cleared and extended together.
      ds->trialIndices.clear();
      ds->trialDataMats.clear();
      ds->trialDataMatsB.clear();
      ds->trialDataMatsC.clear();
      ds->trialCols.clear();
      try {
        // Trials are counted from 0 here and from 1 by the readers, hence t + 1 in the calls and
        // in the message.
        for (int t = firstVisiblePoint; t < firstVisiblePoint + visiblePointCount; ++t) {
          arma::Mat<double> trial;
          if (format == QVorna::DRIMS) {
            if (!ds->drimsAppHeader)
              throw std::runtime_error("the data set has no approximation header");
            trial = vornaFileTypes::ReadDrimsAppTrial(*ds->drimsAppHeader, t + 1);
          } else {
            if (!ds->egisHeader)
              throw std::runtime_error("the data set has no session header");
            trial = vornaFileTypes::ReadEgisSessionTrial(*ds->egisHeader, t + 1);
          }
          // The readers give an empty matrix for a trial they cannot read.
          if (trial.is_empty())
            throw std::runtime_error("trial " + std::to_string(t + 1) + " is not in the file");
          ds->trialIndices.push_back(t);
          ds->trialDataMatsB.push_back(trial);
          ds->trialDataMatsC.push_back(trial);
          ds->trialCols.push_back(format == QVorna::DRIMS
                                      ? arma::Col<double>()
                                      : arma::Col<double>(ds->avgMat.n_rows, arma::fill::zeros));
          // The window's first trial also becomes the data set's main matrix, from which the
          // traces are renewed.
          if (t == firstVisiblePoint) {
            ds->avgMat = trial;
            // The traces may be replaced: the levels' thread stops reading them first.
            stopBuildingTraceLevels();
            ds->updateDataTraces();
          }
          // Moving empties the local matrix, so this comes last, after the copies and avgMat have
          // taken their contents.
          ds->trialDataMats.push_back(std::move(trial));
        }
        // Runs once per data set, when its whole window has been read.
        ds->updateDataTraceTrials();
      } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
      } catch (const char* text) {
        failure = QString::fromUtf8(text);
      }
      if (!failure.isEmpty()) {
        // Rather no trials than a mixture of old and new ones.
        ds->trialIndices.clear();
        ds->trialDataMats.clear();
        ds->trialDataMatsB.clear();
        ds->trialDataMatsC.clear();
        ds->trialCols.clear();
        break;
      }
    }
  }
  if (!failure.isEmpty()) {
    // The window stays empty rather than showing a mixture of old and new trials.
    qCWarning(logCategory()) << "loadTrialWindow: trial" << firstVisiblePoint + 1 << "..."
                             << firstVisiblePoint + visiblePointCount << "not read:" << failure;
    hasData = ready;
    return;
  }
  if (navigator) {
    // The baseline follows the newly loaded samples. Passing the check box's present state to its
    // slot applies the setting again without the user touching it; a missing box counts as
    // unchecked.
    navigator->refreshBaseline();
    navigator->OnCalcBaselineStateChanged(
        navigator->calcBaselineCheck ? navigator->calcBaselineCheck->checkState() : Qt::Unchecked);
  }
  // Must precede the repaint, since the picture may be painted only while the flag is set.
  hasData = ready;
  refreshPixmap(nullptr, false);
  if (navigator)
    navigator->update();
}

} // namespace QVornaMainWindow

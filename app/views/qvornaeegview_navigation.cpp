// The EEG view's navigation: which channels the stacked arrangement shows, and the time window
// of a continuous recording, which the first data set holds alone (column j is recording sample
// firstVisiblePoint + j). Moving or resizing the window keeps the samples it shares with the
// old one and reads the rest from the recording file; a change that cannot be read leaves the
// previous window as it was.
#include "views/qvornaeegview.h"

#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "views/eegtracepyramid.h"
#include "views/eegwindowreader.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biosemiheader.h"
#include "formats/fileformat.h"
#include "formats/neuroscanheader.h"
#include "formats/rawegisheader.h"
#include "shell/names.h"
#include "system/allocationpolicy.h"
#include "widgets/qvornapushlabel.h"
#include <QtCore/QSignalBlocker>
#include <QtCore/QThread>
#include <QtWidgets/QCheckBox>

#include <algorithm>
#include <thread>

namespace QVornaMainWindow {

vornaData::vornaDataSet* firstDataSet(const QVornaDoc* doc) {
  return doc && !doc->dataSets.isEmpty() ? doc->dataSets.first() : nullptr;
}

int heldColumns(const vornaData::vornaDataSet& ds) {
  if (ds.holdsSampleMatrix())
    return int(ds.avgMat.n_cols);
  for (const vornaData::vornaDataTrace* t : ds.dataTraces)
    if (t)
      return int(t->Data.n_elem);
  return 0;
}

namespace {

using EegWindow::Caller;

// What an armadillo object has allocated: a smaller size keeps the larger block it had.
template <class M> std::size_t allocatedBytes(const M& m) {
  return std::max<std::size_t>(m.n_alloc, m.n_elem) * sizeof(typename M::elem_type);
}

// Runs work(begin, end) over stretches of columns 0 .. n - 1 of a matrix of `rows` rows: a
// long window on several threads, the calling one among them (copying it is bound by the
// page faults of its new blocks, which threads take in parallel), a short one on this thread.
template <class Work> void overColumnStretches(arma::uword n, arma::uword rows, Work work) {
  constexpr arma::uword kSamplesPerThread = arma::uword(1) << 22;
  constexpr arma::uword kMostThreads = 8;
  const arma::uword cores = arma::uword(std::max(1, QThread::idealThreadCount()));
  const arma::uword threads =
      std::min({cores, kMostThreads,
                std::max<arma::uword>(1, n * std::max<arma::uword>(rows, 1) / kSamplesPerThread)});
  if (threads <= 1) {
    work(arma::uword(0), n);
    return;
  }
  const arma::uword stretch = (n + threads - 1) / threads;
  std::vector<std::thread> helpers;
  for (arma::uword t = 1; t < threads && t * stretch < n; ++t)
    helpers.emplace_back(work, t * stretch, std::min(n, (t + 1) * stretch));
  work(arma::uword(0), std::min(n, stretch));
  for (std::thread& helper : helpers)
    helper.join();
}

// What commitAvgMat does (trace i's Data and DataCalc from row i of avgMat and baselineMat),
// a stretch of columns at a time: a row of a column-major matrix strides by its row count, so
// copied row by row a long window misses the cache at every sample. The window's own data set
// (window true) keeps neither matrix: its traces' Data and DataCalc start as its samples and
// are their only copies, a long window's samples held twice less. A trace whose length changes
// gets a block of its own: armadillo would keep a longer window's block for a shorter one.
void commitWindowRows(vornaData::vornaDataSet& set, bool window) {
  const arma::uword n = set.avgMat.n_cols;
  if (window) {
    set.baselineMat.reset();
    set.baselineMat.set_size(set.avgMat.n_rows, 0);
  } else if (set.baselineMat.n_cols != n) {
    set.commitAvgMat();
    return;
  }
  const arma::Mat<double>& source = window ? set.avgMat : set.baselineMat;
  const arma::uword k =
      std::min({arma::uword(set.dataTraces.size()), set.avgMat.n_rows, source.n_rows});
  std::vector<std::pair<double*, double*>> rows(k, {nullptr, nullptr});
  for (arma::uword i = 0; i < k; ++i)
    if (vornaData::vornaDataTrace* t = set.dataTraces[i]) {
      if (t->Data.n_elem != n)
        t->Data.reset();
      if (t->DataCalc.n_elem != n)
        t->DataCalc.reset();
      t->Data.set_size(n);
      t->DataCalc.set_size(n);
      rows[i] = {t->Data.memptr(), t->DataCalc.memptr()};
    }
  const arma::uword height = set.avgMat.n_rows;
  overColumnStretches(n, height, [&](arma::uword begin, arma::uword end) {
    constexpr arma::uword kColumns = 64; // 64 columns of 256 rows: 128 KiB per matrix
    for (arma::uword c0 = begin; c0 < end; c0 += kColumns) {
      const arma::uword c1 = std::min(end, c0 + kColumns);
      for (arma::uword c = c0; c < c1; ++c) {
        const double* raw = set.avgMat.colptr(c);
        const double* corrected = source.colptr(c);
        for (arma::uword i = 0; i < k; ++i)
          if (rows[i].first) {
            rows[i].first[c] = raw[i];
            rows[i].second[c] = corrected[i];
          }
      }
    }
  });
  if (window) {
    set.avgMat.reset();
    set.avgMat.set_size(height, 0);
  }
}

// Columns from .. from + width - 1 of the traces' Data into columns to .. of `samples` (row i
// from trace i), a stretch of columns at a time as commitWindowRows.
void keepTraceColumns(const vornaData::vornaDataSet& set, arma::uword from, arma::uword width,
                      arma::Mat<double>& samples, arma::uword to) {
  const arma::uword k = std::min<arma::uword>(set.dataTraces.size(), samples.n_rows);
  std::vector<const double*> rows(k, nullptr);
  for (arma::uword i = 0; i < k; ++i)
    if (const vornaData::vornaDataTrace* t = set.dataTraces[i]; t && t->Data.n_elem >= from + width)
      rows[i] = t->Data.memptr() + from;
  overColumnStretches(width, samples.n_rows, [&](arma::uword begin, arma::uword end) {
    for (arma::uword c = begin; c < end; ++c) {
      double* out = samples.colptr(to + c);
      for (arma::uword i = 0; i < samples.n_rows; ++i)
        out[i] = i < k && rows[i] ? rows[i][c] : 0.0;
    }
  });
}

} // namespace

std::size_t QVornaEEGView::heldSampleBytes() const {
  const vornaData::vornaDataSet* ds = firstDataSet(document);
  std::size_t total = tracePyramids ? tracePyramids->bytes() : 0;
  if (!ds)
    return total;
  total += allocatedBytes(ds->avgMat) + allocatedBytes(ds->baselineMat) +
           allocatedBytes(ds->markerMat) + allocatedBytes(ds->globalPower);
  for (const vornaData::vornaDataTrace* trace : ds->dataTraces)
    if (trace)
      total += allocatedBytes(trace->Data) + allocatedBytes(trace->DataCalc);
  return total;
}

void QVornaEEGView::updateChannelAxesCentres() {
  const float x = 0.9F / float(std::max(1, visibleChannelCount));
  const float base = float(firstVisibleChannel) * x - 0.5F * x;
  for (int i = 0; i < panelCentres.size(); ++i)
    panelCentres[i].setY(double(base + 0.45F - float(i) * x));
  refreshPixmap(nullptr, false);
}

void QVornaEEGView::applyVisibleChannelCount() {
  if (!vertNavigator)
    return;
  const double value = vertNavigator->NVisibleChannelsSpin->value();
  if (arranging)
    return;
  const int C = currentChannelCount();
  visibleChannelCount = std::max(1, int(value));
  keptSelection = QRect();
  const int span = C - visibleChannelCount;
  QScrollBar* scroll = vertNavigator->FirstVisibleChannelScroll;
  scroll->setMinimum(0);
  scroll->setMaximum(std::max(0, span));
  scroll->setSingleStep(std::max(1, int(float(span) / 100.0F)));
  scroll->setPageStep(std::max(2, int(float(span) / 10.0F)));
  labelScale = std::min(10.0F, 2.0F * (130.0F / float(visibleChannelCount)));
  updateChannelAxesCentres();
}

int QVornaEEGView::channelsPerPage() const {
  const int stack = (stackHeight > 0 ? stackHeight : height()) - marginTop - marginBottom;
  const double rows = double(stackFill) * std::max(0, stack);
  return std::max(1, int(rows / kMinChannelRowPixels));
}

void QVornaEEGView::fitChannelPage() {
  // A view not laid out yet has no height to divide.
  if (!channelPageAutomatic || arranging || !vertNavigator || !isVisible() ||
      stackHeight <= marginTop + marginBottom || !isChecked("AxesArrVertical") ||
      !firstDataSet(document))
    return;
  const int n = std::min<int>(currentChannelCount(), int(panelCentres.size()));
  if (n < 1)
    return;
  const int page = std::min(n, channelsPerPage());
  if (page == visibleChannelCount)
    return;
  firstVisibleChannel = std::clamp(firstVisibleChannel, 0, n - page);
  {
    const QSignalBlocker quiet(vertNavigator->NVisibleChannelsSpin);
    vertNavigator->NVisibleChannelsSpin->setValue(page);
  }
  QScrollBar* scroll = vertNavigator->FirstVisibleChannelScroll;
  const QSignalBlocker quietScroll(scroll);
  applyVisibleChannelCount();
  scroll->setValue(firstVisibleChannel);
}

void QVornaEEGView::OnNVisibleChanEditingFinished() {
  if (!arranging)
    channelPageAutomatic = false; // the user's count from now on
  if (firstDataSet(document))
    applyVisibleChannelCount();
}

void QVornaEEGView::OnNVisibleChanValueChanged(double) {
  if (!arranging)
    channelPageAutomatic = false;
  if (firstDataSet(document) && vertNavigator && vertNavigator->NVisibleChanApplyLink &&
      vertNavigator->NVisibleChanApplyLink->state() == 1)
    applyVisibleChannelCount();
}

void QVornaEEGView::OnFirstVisibleChanChanged(int val) {
  if (!firstDataSet(document) || arranging || val < 0 || val >= currentChannelCount())
    return;
  firstVisibleChannel = val;
  keptSelection = QRect();
  updateChannelAxesCentres();
}

void QVornaEEGView::OnNVisiblePointsValueChanged(double) {
  if (firstDataSet(document) && vertNavigator && vertNavigator->NVisiblePointsApplyLink &&
      vertNavigator->NVisiblePointsApplyLink->state() == 1)
    OnNVisiblePointsEditingFinished();
}

void QVornaEEGView::OnNVisiblePointsEditingFinished() {
  vornaData::vornaDataSet* ds = firstDataSet(document);
  if (!ds || !vertNavigator)
    return;
  const double seconds = vertNavigator->NVisiblePointsSpin->value();
  if (!hasData)
    return;
  if (trialModeActive()) {
    visiblePointCount = int(seconds);
    loadTrialWindow();
    return;
  }
  if (arranging)
    return;
  const int held = heldColumns(*ds);
  const int total = std::max(held, int(ds->totalPointCount));
  const int count = std::clamp(int(seconds * firstTraceSampleRate()), 1, std::max(1, total));
  hasData = false;
  if (count != held) {
    // A longer window that would run past the recording's end starts earlier instead.
    const int first = std::clamp(firstVisiblePoint, 0, std::max(0, total - count));
    QString why;
    if (!changeTimeWindow(first, count, Caller::Growth, &why)) {
      reportWindowFailure(why);
      if (const double rate = firstTraceSampleRate(); rate > 0.0) {
        const QSignalBlocker block(vertNavigator->NVisiblePointsSpin);
        vertNavigator->NVisiblePointsSpin->setValue(held / rate);
      }
      hasData = true;
      return;
    }
    if (navigator) {
      navigator->NPoints = count;
      navigator->MaxTime = count;
      navigator->updateScalesAndOverview();
    }
    if (horzNavigator) {
      QScrollBar* scroll = horzNavigator->FirstVisiblePointScroll;
      {
        const QSignalBlocker block(scroll);
        scroll->setValue(firstVisiblePoint);
      }
      // A lower maximum may lower the value: that move runs to its end in between.
      scroll->setMaximum(std::max(0, total - count));
      scroll->setPageStep(count);
      scroll->setSingleStep(count / 100);
    }
  }
  hasData = true;
  finishWindowChange();
}

void QVornaEEGView::OnFirstVisiblePointChanged(int val) {
  vornaData::vornaDataSet* ds = firstDataSet(document);
  if (!ds)
    return;
  if (trialModeActive()) {
    firstVisiblePoint = val;
    loadTrialWindow();
    return;
  }
  if (arranging)
    return;
  if (movesShownPoints()) {
    showShownPoints(val + 1, val + 1 + navigator->MaxTime - navigator->MinTime);
    return;
  }
  keptSelection = QRect();
  qCDebug(logCategory()) << "new starting sample:" << val;
  const int n = heldColumns(*ds);
  qCDebug(logCategory()) << "number of visible samples:" << n;
  const int old = firstVisiblePoint;
  hasData = false;
  if (val != old) {
    const bool overlap = old + n > val && old - n < val;
    const Caller caller =
        !overlap ? Caller::CompleteWindow : (val > old ? Caller::LaterMove : Caller::EarlierMove);
    QString why;
    if (!changeTimeWindow(val, n, caller, &why)) {
      reportWindowFailure(why);
      if (horzNavigator) {
        const QSignalBlocker block(horzNavigator->FirstVisiblePointScroll);
        horzNavigator->FirstVisiblePointScroll->setValue(old);
      }
      hasData = true;
      return;
    }
  }
  hasData = true;
  finishWindowChange();
}

bool QVornaEEGView::changeTimeWindow(int first, int count, EegWindow::Caller caller, QString* why) {
  vornaData::vornaDataSet* ds = firstDataSet(document);
  if (!ds || count < 1 || first < 0) {
    *why = tr("no window of %1 samples from sample %2").arg(count).arg(first);
    return false;
  }
  const int oldFirst = firstVisiblePoint;
  const int held = heldColumns(*ds);
  const arma::uword rows = ds->avgMat.n_rows;
  const auto n = arma::uword(count);
  // The new window is built beside the old one and replaces it only when all of it was read.
  // Every column is either kept or read, so nothing is cleared first.
  arma::Mat<double> samples(rows, n, arma::fill::none);
  EegWindow::Marks marks(ds->markerMat.n_rows, n, arma::fill::zeros);
  const int lo = std::max(oldFirst, first);
  const int hi = std::min(oldFirst + held, first + count);
  std::vector<std::pair<int, int>> spans; // [begin, end) recording samples to read
  if (lo < hi) {
    const auto from = arma::uword(lo - oldFirst);
    const auto to = arma::uword(lo - first);
    const auto width = arma::uword(hi - lo);
    if (ds->holdsSampleMatrix())
      samples.cols(to, to + width - 1) = ds->avgMat.cols(from, from + width - 1);
    else
      keepTraceColumns(*ds, from, width, samples, to);
    if (ds->markerMat.n_cols == arma::uword(held) && marks.n_rows > 0)
      marks.cols(to, to + width - 1) = ds->markerMat.cols(from, from + width - 1);
    if (first < lo)
      spans.emplace_back(first, lo);
    if (hi < first + count)
      spans.emplace_back(hi, first + count);
  } else {
    spans.emplace_back(first, first + count);
  }
  const bool edfBdf = ds->fileFormat == vornaFileTypes::vornaFormatEdfBdf;
  if (caller == Caller::LaterMove || caller == Caller::EarlierMove)
    qCDebug(logCategory()) << (caller == Caller::LaterMove ? "reading partially later data ..."
                                                           : "reading partially earlier data ...");
  for (const auto& [begin, end] : spans) {
    const auto m = arma::uword(end - begin);
    if (edfBdf && ds->biosemiHeader && !ds->biosemiHeader->samplesPerRecord.empty() &&
        (caller == Caller::LaterMove || caller == Caller::EarlierMove)) {
      const int64_t S = ds->biosemiHeader->samplesPerRecord.front();
      for (const QString& line : EegWindow::recordSpanLines(
               EegWindow::recordSpan(begin, end - begin, S), S, count - (end - begin), end - begin,
               caller == Caller::LaterMove))
        qCDebug(logCategory()).noquote() << line;
    }
    const auto at = arma::uword(begin - first);
    EegWindow::Block block;
    // EDF/BDF stretches are decoded straight into their columns of the new window (the block
    // then uses that memory); the other readers hand over a block of their own.
    if (edfBdf && rows == ds->dataTraces.size())
      block.samples = arma::Mat<double>(samples.colptr(at), rows, m, false, true);
    if (!EegWindow::readBlock(*ds, begin, end - begin, &block, why))
      return false;
    const arma::uword last = at + m - 1;
    if (block.samples.memptr() != samples.colptr(at)) {
      if (block.samples.n_cols == m && block.samples.n_rows > 0) {
        const arma::uword r = std::min(rows, block.samples.n_rows);
        samples(arma::span(0, r - 1), arma::span(at, last)) = block.samples.rows(0, r - 1);
        if (r < rows)
          samples(arma::span(r, rows - 1), arma::span(at, last)).zeros();
      } else { // a format without a reader: the new columns stay 0
        samples.cols(at, last).zeros();
      }
    }
    if (!block.statusBits.is_empty() && marks.n_rows > 0) {
      const arma::uword r = std::min<arma::uword>(marks.n_rows, block.statusBits.n_rows);
      marks(arma::span(0, r - 1), arma::span(at, last)) = block.statusBits.rows(0, r - 1);
    }
  }
  // Marks kept by the data set's own event sources are renewed over the whole window.
  if ((ds->fileFormat == vornaFileTypes::vornaFormatEgiRaw ||
       ds->fileFormat == vornaFileTypes::vornaFormatEgiTransposed) &&
      ds->rawEgisHeader && !ds->eventHistory.empty())
    marks = EegWindow::eventTimeMarks(ds->eventHistory, ds->rawEgisHeader->startDateTime,
                                      ds->rawEgisHeader->samplingRate, first, count);
  else if (ds->fileFormat == vornaFileTypes::vornaFormatNeuroscanCnt && ds->neuroscanHeader &&
           ds->neuroscanEventTable)
    marks = EegWindow::cntEventMarks(*ds->neuroscanEventTable,
                                     ds->neuroscanHeader->setupBlock.channelCount, first, count);
  {
    QMutexLocker lock(&document->documentMutex);
    ds->avgMat = std::move(samples);
    ds->markerMat = std::move(marks);
    if (ds->markerRecord) {
      ds->markerRecord->MarkerMat.reset(); // a block of its own length, as every one here
      ds->markerRecord->MarkerMat = ds->markerMat;
    }
    ds->pointCount = count;
    for (vornaData::vornaDataSet* set : document->dataSets)
      if (set)
        // The window's corrected samples start as its samples: a checked baseline is applied
        // again at the end of the change (the navigator corrects every data set's traces).
        commitWindowRows(*set, set == ds);
    if (ds->globalPower.n_elem != n)
      ds->globalPower.reset();
    try {
      ds->calcGlobalPower();
    } catch (const std::exception& e) {
      qCWarning(logCategory()) << "global power of the new window:" << e.what();
    }
  }
  // The levels of samples that are gone are dropped, and what a shorter window freed goes
  // back to the system: the allocation policy would keep it in the heap.
  forgetStaleTraceLevels();
  if (count < held)
    vornaSys::returnFreeMemory();
  firstVisiblePoint = first;
  visiblePointCount = count;
  ++windowChanges;
  // A window of the recording, or the whole of it again: the time tool bar follows.
  if (mainWindow)
    mainWindow->followFrontViewWithTimeToolBar();
  return true;
}

void QVornaEEGView::reportWindowFailure(const QString& why) {
  const QString text = tr("The time window could not be read: %1").arg(why);
  qCWarning(logCategory()).noquote() << text;
  QVornaDockWidgets::QVornaLogger* log = links.logger ? links.logger.data() : logger.data();
  if (log)
    log->appendText(text, false);
}

void QVornaEEGView::finishWindowChange() {
  if (navigator)
    navigator->updateTimeAxisTicks();
  if (navigator && navigator->calcBaselineCheck &&
      navigator->calcBaselineCheck->checkState() == Qt::Checked) {
    navigator->OnCalcBaselineStateChanged(Qt::Checked);
    refreshPixmap(nullptr, false);
    return;
  }
  refreshPixmap(nullptr, false);
}

} // namespace QVornaMainWindow

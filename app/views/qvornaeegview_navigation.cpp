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
#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtCore/QThread>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <cmath>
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
      return int(t->sampleCount());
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
      t->WindowData.reset();
      t->WindowCalc.reset();
      t->WindowOffset = 0.0;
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
  std::vector<vornaData::vornaSampleView> rows(k);
  for (arma::uword i = 0; i < k; ++i)
    if (const vornaData::vornaDataTrace* t = set.dataTraces[i];
        t && t->sampleCount() >= from + width)
      rows[i] = t->recorded();
  overColumnStretches(width, samples.n_rows, [&](arma::uword begin, arma::uword end) {
    for (arma::uword c = begin; c < end; ++c) {
      double* out = samples.colptr(to + c);
      for (arma::uword i = 0; i < samples.n_rows; ++i)
        out[i] = i < k && !rows[i].empty() ? rows[i][from + c] : 0.0;
    }
  });
}

// Transposes block (channels x m doubles) into columns at .. at + m - 1 of the traces' new
// float rows, a stretch of columns at a time as commitWindowRows.
void blockIntoFloatRows(const arma::Mat<double>& block, std::vector<arma::Col<float>>& rows,
                        arma::uword at) {
  const arma::uword k = std::min<arma::uword>(rows.size(), block.n_rows);
  overColumnStretches(block.n_cols, block.n_rows, [&](arma::uword begin, arma::uword end) {
    constexpr arma::uword kColumns = 64;
    for (arma::uword c0 = begin; c0 < end; c0 += kColumns) {
      const arma::uword c1 = std::min(end, c0 + kColumns);
      for (arma::uword i = 0; i < k; ++i) {
        float* out = rows[i].memptr() + at;
        for (arma::uword c = c0; c < c1; ++c)
          out[c] = static_cast<float>(block.at(i, c));
      }
    }
  });
}

// What a new window [first, first + count) keeps of the old one [oldFirst, oldFirst + held):
// keep(from, to, width) takes old columns from .. from + width - 1 into new columns to .., the
// marks of those columns are taken here. The stretches of the recording left to read.
template <class Keep>
std::vector<std::pair<int, int>> keepOverlap(const vornaData::vornaDataSet& ds, int oldFirst,
                                             int held, int first, int count, Caller caller,
                                             EegWindow::Marks& marks, Keep keep) {
  std::vector<std::pair<int, int>> spans; // [begin, end) recording samples
  const int lo = std::max(oldFirst, first);
  const int hi = std::min(oldFirst + held, first + count);
  if (lo < hi) {
    const auto from = arma::uword(lo - oldFirst);
    const auto to = arma::uword(lo - first);
    const auto width = arma::uword(hi - lo);
    keep(from, to, width);
    if (ds.markerMat.n_cols == arma::uword(held) && marks.n_rows > 0)
      marks.cols(to, to + width - 1) = ds.markerMat.cols(from, from + width - 1);
    if (first < lo)
      spans.emplace_back(first, lo);
    if (hi < first + count)
      spans.emplace_back(hi, first + count);
  } else {
    spans.emplace_back(first, first + count);
  }
  if (caller == Caller::LaterMove || caller == Caller::EarlierMove)
    qCDebug(logCategory()) << (caller == Caller::LaterMove ? "reading partially later data ..."
                                                           : "reading partially earlier data ...");
  return spans;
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
      total += allocatedBytes(trace->Data) + allocatedBytes(trace->DataCalc) +
               allocatedBytes(trace->WindowData) + allocatedBytes(trace->WindowCalc);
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
  return std::max(1, int(rows / minChannelRowPixels()));
}

double QVornaEEGView::minChannelRowPixels() const {
  // A row holds its name at the smallest readable size, so that the page the view chooses names
  // every row: a line of the names' font at 7 points on the picture (its resolution), and a
  // pixel.
  if (!navigator || !navigator->AxesTitleFont)
    return kMinChannelRowPixels;
  const QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
  QFont font = *navigator->AxesTitleFont;
  font.setPixelSize(int(std::ceil(7.0 * picture.logicalDpiY() / 72.0)));
  const double line = QFontMetricsF(font, &picture).height();
  return std::max(double(kMinChannelRowPixels), std::ceil(line) + 1.0);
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

QVornaEEGView::WindowReading::WindowReading(QVornaEEGView& reader)
    : view(reader), set(firstDataSet(reader.document)), sets(reader.document->dataSets.size()) {
  view.readingWindow = true;
  clock.start();
}

QVornaEEGView::WindowReading::~WindowReading() {
  view.readingWindow = false;
  // The line it replaced (a hint on what to do next) comes back.
  if (shown && view.mainWindow) {
    if (before.isEmpty())
      view.mainWindow->statusBar()->clearMessage();
    else
      view.mainWindow->statusBar()->showMessage(before);
  }
}

bool QVornaEEGView::WindowReading::pump(double part) {
  if (clock.elapsed() < lastPump + windowReadingPumpMs)
    return true;
  lastPump = clock.elapsed();
  // Not while an analysis runs: its tasks for this thread may change the document.
  if (!view.mainWindow || view.mainWindow->analysisThread.isRunning())
    return true;
  if (!shown)
    before = view.mainWindow->statusBar()->currentMessage();
  view.mainWindow->statusBar()->showMessage(
      tr("Reading the time window: %1 %").arg(int(100.0 * part)));
  shown = true;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return view.document && firstDataSet(view.document) == set &&
         view.document->dataSets.size() == sets;
}

bool QVornaEEGView::changeTimeWindow(int first, int count, EegWindow::Caller caller, QString* why) {
  vornaData::vornaDataSet* ds = firstDataSet(document);
  if (!ds || count < 1 || first < 0) {
    *why = tr("no window of %1 samples from sample %2").arg(count).arg(first);
    return false;
  }
  if (readingWindow) {
    *why = tr("another time window is still being read");
    return false;
  }
  const int oldFirst = firstVisiblePoint;
  const int held = heldColumns(*ds);
  const arma::uword rows = ds->avgMat.n_rows;
  const auto n = arma::uword(count);
  if (rows > 0 && rows == ds->dataTraces.size() && rows * n >= floatWindowSamples)
    return changeFloatWindow(first, count, caller, why);
  // The new window is built beside the old one and replaces it only when all of it was read.
  // Every column is either kept or read, so nothing is cleared first.
  arma::Mat<double> samples(rows, n, arma::fill::none);
  EegWindow::Marks marks(ds->markerMat.n_rows, n, arma::fill::zeros);
  const std::vector<std::pair<int, int>> spans =
      keepOverlap(*ds, oldFirst, held, first, count, caller, marks,
                  [&](arma::uword from, arma::uword to, arma::uword width) {
                    if (ds->holdsSampleMatrix())
                      samples.cols(to, to + width - 1) = ds->avgMat.cols(from, from + width - 1);
                    else
                      keepTraceColumns(*ds, from, width, samples, to);
                  });
  const bool edfBdf = ds->fileFormat == vornaFileTypes::vornaFormatEdfBdf;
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
  renewEventMarks(*ds, first, count, marks);
  {
    QMutexLocker lock(&document->documentMutex);
    ds->avgMat = std::move(samples);
    commitWindowMarks(*ds, std::move(marks), count);
    for (vornaData::vornaDataSet* set : document->dataSets)
      if (set)
        // The window's corrected samples start as its samples: a checked baseline is applied
        // again at the end of the change (the navigator corrects every data set's traces).
        commitWindowRows(*set, set == ds);
    renewGlobalPower(*ds);
  }
  windowChanged(first, count, held);
  return true;
}

bool QVornaEEGView::changeFloatWindow(int first, int count, EegWindow::Caller caller,
                                      QString* why) {
  vornaData::vornaDataSet* ds = firstDataSet(document);
  const int oldFirst = firstVisiblePoint;
  const int held = heldColumns(*ds);
  const arma::uword rows = ds->avgMat.n_rows;
  const auto n = arma::uword(count);
  // The new rows are built beside the old ones and replace them only when all was read; the
  // recording is read a block of columns at a time, so no window of doubles is ever held.
  std::vector<arma::Col<float>> next(rows);
  for (arma::Col<float>& row : next)
    row.set_size(n);
  EegWindow::Marks marks(ds->markerMat.n_rows, n, arma::fill::zeros);
  const std::vector<std::pair<int, int>> spans = keepOverlap(
      *ds, oldFirst, held, first, count, caller, marks,
      [&](arma::uword from, arma::uword to, arma::uword width) {
        const bool matrix = ds->holdsSampleMatrix();
        for (arma::uword i = 0; i < rows; ++i) {
          float* out = next[i].memptr() + to;
          const vornaData::vornaDataTrace* t = ds->dataTraces[i];
          if (matrix) {
            for (arma::uword c = 0; c < width; ++c)
              out[c] = float(ds->avgMat(i, from + c));
          } else if (t && t->holdsFloatWindow() && t->WindowData.n_elem >= from + width) {
            std::copy_n(t->WindowData.memptr() + from, width, out);
          } else if (const vornaData::vornaSampleView x =
                         t ? t->recorded() : vornaData::vornaSampleView();
                     x.size >= from + width) {
            for (arma::uword c = 0; c < width; ++c)
              out[c] = float(x[from + c]);
          } else {
            std::fill_n(out, width, 0.0F);
          }
        }
      });
  // About 8 MB of doubles per block.
  const auto blockColumns = arma::uword(std::max<arma::uword>(1, (arma::uword(1) << 20) / rows));
  arma::Mat<double> chunk(rows, std::min<arma::uword>(blockColumns, n), arma::fill::none);
  WindowReading reading(*this);
  std::int64_t toRead = 0;
  for (const auto& [begin, end] : spans)
    toRead += end - begin;
  std::int64_t done = 0;
  for (const auto& [begin, end] : spans)
    for (int b0 = begin; b0 < end; b0 += int(blockColumns)) {
      const auto m = arma::uword(std::min<int>(end - b0, int(blockColumns)));
      const auto at = arma::uword(b0 - first);
      // The window keeps drawing its old picture while a long one is read.
      if (!reading.pump(double(done) / double(std::max<std::int64_t>(1, toRead)))) {
        *why = tr("the data changed while the window was read");
        return false;
      }
      done += std::int64_t(m);
      EegWindow::Block block;
      block.samples = arma::Mat<double>(chunk.memptr(), rows, m, false, true);
      if (!EegWindow::readBlock(*ds, b0, m, &block, why))
        return false;
      if (block.samples.n_cols == m && block.samples.n_rows > 0) {
        blockIntoFloatRows(block.samples, next, at);
        for (arma::uword i = block.samples.n_rows; i < rows; ++i)
          std::fill_n(next[i].memptr() + at, m, 0.0F);
      } else { // a format without a reader: the new columns stay 0
        for (arma::Col<float>& row : next)
          std::fill_n(row.memptr() + at, m, 0.0F);
      }
      if (!block.statusBits.is_empty() && marks.n_rows > 0) {
        const arma::uword r = std::min<arma::uword>(marks.n_rows, block.statusBits.n_rows);
        marks(arma::span(0, r - 1), arma::span(at, at + m - 1)) = block.statusBits.rows(0, r - 1);
      }
    }
  chunk.reset();
  renewEventMarks(*ds, first, count, marks);
  {
    QMutexLocker lock(&document->documentMutex);
    ds->avgMat.reset();
    ds->avgMat.set_size(rows, 0);
    ds->baselineMat.reset();
    ds->baselineMat.set_size(rows, 0);
    commitWindowMarks(*ds, std::move(marks), count);
    for (arma::uword i = 0; i < rows; ++i)
      if (vornaData::vornaDataTrace* t = ds->dataTraces[i]) {
        t->Data.reset();
        t->DataCalc.reset();
        t->WindowCalc.reset();
        t->WindowOffset = 0.0; // a checked baseline is applied again at the end of the change
        t->WindowData = std::move(next[i]);
      }
    for (vornaData::vornaDataSet* set : document->dataSets)
      if (set && set != ds)
        commitWindowRows(*set, false);
    renewGlobalPower(*ds);
  }
  windowChanged(first, count, held);
  return true;
}

void QVornaEEGView::renewEventMarks(const vornaData::vornaDataSet& set, int first, int count,
                                    EegWindow::Marks& marks) const {
  // Marks kept by the data set's own event sources are renewed over the whole window.
  if ((set.fileFormat == vornaFileTypes::vornaFormatEgiRaw ||
       set.fileFormat == vornaFileTypes::vornaFormatEgiTransposed) &&
      set.rawEgisHeader && !set.eventHistory.empty())
    marks = EegWindow::eventTimeMarks(set.eventHistory, set.rawEgisHeader->startDateTime,
                                      set.rawEgisHeader->samplingRate, first, count);
  else if (set.fileFormat == vornaFileTypes::vornaFormatNeuroscanCnt && set.neuroscanHeader &&
           set.neuroscanEventTable)
    marks = EegWindow::cntEventMarks(*set.neuroscanEventTable,
                                     set.neuroscanHeader->setupBlock.channelCount, first, count);
}

void QVornaEEGView::commitWindowMarks(vornaData::vornaDataSet& set, EegWindow::Marks marks,
                                      int count) {
  set.markerMat = std::move(marks);
  if (set.markerRecord) {
    set.markerRecord->MarkerMat.reset(); // a block of its own length, as every one here
    set.markerRecord->MarkerMat = set.markerMat;
  }
  set.pointCount = count;
}

void QVornaEEGView::renewGlobalPower(vornaData::vornaDataSet& set) {
  if (set.globalPower.n_elem != arma::uword(heldColumns(set)))
    set.globalPower.reset();
  try {
    set.calcGlobalPower();
  } catch (const std::exception& e) {
    qCWarning(logCategory()) << "global power of the new window:" << e.what();
  }
}

void QVornaEEGView::windowChanged(int first, int count, int held) {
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

// The EEG view's trial selector (trial numbers, stepping, loading, artefact flags), the
// trial-parameter histograms and the workspace records of the data sets.
#include "docks/qvornanavigator.h"
#include "document/qvornadatasetentry.h"
#include "document/qvornadoc.h"
#include "drawntexts.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "shell/names.h"
#include <QtGui/QPaintEngine>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <cstring>

namespace {

#include "trialparameter_reference.inc"

using QVornaMainWindow::QVornaEEGView;

class EegViewTrials : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    // A plain pointer into the window, as is `select`; both are good only as long as `window`
    // lives.
    view = window->eegView;
    window->setDataFormat(QVorna::VPD, false);
    window->setAnalysisType(QVorna::VIEWEPOCH, false);
    window->actionSensorformatDefault->setChecked(true);
    select = view->trialSelect;
  }
  // A data set of `channels` traces of 64 samples, with an epoch header of `trials` trials
  // (none when trials < 0).
  vornaData::vornaDataSet* addDataSet(int channels, int trials) {
    auto* ds = new vornaData::vornaDataSet;
    for (int c = 0; c < channels; ++c) {
      auto* trace = new vornaData::vornaDataTrace;
      trace->SampleRate = 250.0;
      trace->Data.zeros(64);
      // Copied after the samples are sized, so that both vectors have 64 elements.
      trace->DataCalc = trace->Data;
      ds->dataTraces.push_back(trace);
    }
    // Builds the average matrix from the traces above; the baseline is a copy of it, so the order
    // matters.
    ds->updateAvgMat();
    ds->baselineMat = ds->avgMat;
    // A count of 0 still creates a header. A test that puts its own header in place relies on
    // that, because it assigns through the pointer.
    if (trials >= 0) {
      ds->egisHeader = new vornaFileTypes::vornaEgisHeader;
      ds->egisHeader->categoryTrialCounts = {int16_t(trials)};
      ds->egisHeader->headerBytes = 0;
    }
    window->doc->dataSets.append(ds);
    // The window keeps the number of data sets apart from the list, so it is brought in line at
    // each call and a test may add several sets.
    window->dataSetCount = int(window->doc->dataSets.size());
    return ds;
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaEEGView* view = nullptr;
  QVornaWidgets::QVornaTrialSelect* select = nullptr;
};

// The counts 40 and 55 give 55 entries, the maximum, and not their sum of 95. The set without a
// header must neither be read nor lower the count.
TEST_F(EegViewTrials, SelectorOffersTheLargestTrialCountOfDataSetsWithAHeader) {
  window->setDataFormat(QVorna::EGI, false);
  addDataSet(2, 40);
  addDataSet(2, -1); // no epoch header: left out, not counted as anything
  addDataSet(2, 55);
  // Moved off the first entry beforehand, otherwise the reset to index 0 checked below would prove
  // nothing.
  select->ui.parameterCombo->setCurrentIndex(2);
  view->resetTrialSelector();
  EXPECT_EQ(view->trialCount, 55);
  ASSERT_EQ(select->ui.currentTrialCombo->count(), 55);
  EXPECT_EQ(select->ui.currentTrialCombo->itemText(0), QStringLiteral("1"));
  // The labels count from 1 and the indices from 0, so index 54 reads "55".
  EXPECT_EQ(select->ui.currentTrialCombo->itemText(54), QStringLiteral("55"));
  EXPECT_EQ(select->ui.currentTrialCombo->currentIndex(), 0);
  EXPECT_FALSE(select->ui.previousTrialButton->isEnabled());
  EXPECT_TRUE(select->ui.nextTrialButton->isEnabled());
  EXPECT_EQ(select->ui.parameterCombo->currentIndex(), 0);
  EXPECT_FALSE(select->ui.previousParameterButton->isEnabled());
  EXPECT_TRUE(window->isActionChecked(QStringLiteral("ShowTrials")));

  // Other data formats have no trials.
  window->setDataFormat(QVorna::VPD, false);
  view->resetTrialSelector();
  EXPECT_EQ(view->trialCount, 0);
  EXPECT_EQ(select->ui.currentTrialCombo->count(), 0);
  // Without trials the list is empty, yet the next button is enabled, so its state does not tell
  // whether there is anything to step to.
  EXPECT_TRUE(select->ui.nextTrialButton->isEnabled());
}

// The selector has to be filled while the format is EGI, as a reset under VPD would empty it. The
// format is switched afterwards and the three entries stay.
TEST_F(EegViewTrials, ButtonsStepWithinTheTrials) {
  window->setDataFormat(QVorna::EGI, false);
  addDataSet(2, 3);
  view->resetTrialSelector();
  window->setDataFormat(QVorna::VPD, false); // nothing to read: the stepping alone
  view->OnNextTrial();
  view->OnNextTrial();
  EXPECT_EQ(select->ui.currentTrialCombo->currentIndex(), 2);
  EXPECT_FALSE(select->ui.nextTrialButton->isEnabled());
  EXPECT_TRUE(select->ui.previousTrialButton->isEnabled());
  // At the last trial already: a further step has to leave the index at 2 instead of running past
  // the list.
  view->OnNextTrial();
  EXPECT_EQ(select->ui.currentTrialCombo->currentIndex(), 2);
  view->OnPreviousTrial();
  view->OnPreviousTrial();
  EXPECT_EQ(select->ui.currentTrialCombo->currentIndex(), 0);
  EXPECT_FALSE(select->ui.previousTrialButton->isEnabled());
  EXPECT_TRUE(select->ui.nextTrialButton->isEnabled());
  // Parameters: four, the buttons stop at both ends.
  view->OnPreviousParameter();
  EXPECT_EQ(select->ui.parameterCombo->currentIndex(), 0);
  // Five steps over four parameters: the index goes 1, 2, 3 and then stays at 3.
  for (int i = 0; i < 5; ++i)
    view->OnNextParameter();
  EXPECT_EQ(select->ui.parameterCombo->currentIndex(), 3);
  EXPECT_FALSE(select->ui.nextParameterButton->isEnabled());
  EXPECT_TRUE(select->ui.previousParameterButton->isEnabled());
}

// The header promises five trials, so the selector fills normally, and the failure comes only when
// the file is to be opened.
TEST_F(EegViewTrials, UnreadableTrialEndsTheLoadWithAnErrorAndKeepsTheData) {
  window->setDataFormat(QVorna::EGI, false);
  vornaData::vornaDataSet* ds = addDataSet(2, 5);
  ds->egisHeader->filePath = vornaIo::vornaString(QStringLiteral("/nonexistent/session.egis"));
  // A recognisable value in the displayed data: a load that clears or partly overwrites the matrix
  // before it fails would be seen.
  ds->avgMat.fill(7.0);
  view->resetTrialSelector();
  EXPECT_FALSE(view->showSelectedTrial());
  EXPECT_TRUE(arma::all(arma::vectorise(ds->avgMat) == 7.0));
}

// A session file of two categories of 3 and 2 trials of 2 channels x 64 float samples; the
// file's trial g holds the value g.
vornaFileTypes::vornaEgisHeader twoCategorySession() {
  using vornaIo::vornaString;
  // The per-category lists below must all have two entries, in the same order, and the per-channel
  // lists one entry for each of the two channels.
  vornaFileTypes::vornaEgisHeader h;
  // Four raw bytes are copied without a terminating zero.
  std::memcpy(h.fileTag, "TAG0", 4);
  h.version = 1;
  h.sessionFields[7] = 2;
  h.sessionFields[8] = 2;
  h.sessionFields[10] = 0; // float samples
  // Each length grows by 4 for every trial, in step with the spec length of 4 set below: 102 for
  // three trials and 98 for two.
  h.categoryLengths = {90 + 3 * 4, 90 + 2 * 4};
  // Zero offsets and unit gains, so that the values come back as they were written.
  h.channelZeros = {0, 0};
  h.channelGains = {1, 1};
  h.categoryCodes = {1, 2};
  h.categoryNames = {vornaString("first"), vornaString("second")};
  h.categoryTrialCounts = {3, 2};
  h.categoryPointCounts = {64, 64};
  h.categorySamplingRates = {250, 250};
  h.categorySpecLengths = {4, 4};
  const std::string path = vornaTest::scratchFile("eegviewtrials", "cells.ses").string();
  vornaFileTypes::WriteEgisHeader(vornaString(path), h);
  // The header is read back from the file, and this copy, not `h`, is used to write the trials and
  // is returned to the caller.
  bool failed = false;
  vornaString message;
  vornaFileTypes::vornaEgisHeader written =
      vornaFileTypes::ReadEgisHeader(&failed, &message, vornaString(path));
  // Trials are numbered from 1 through the whole file: 1 to 3 belong to the first category, 4 and
  // 5 to the second.
  for (int g = 1; g <= 5; ++g)
    vornaFileTypes::WriteEgisSessionTrial(written, g,
                                          arma::Mat<double>(2, 64, arma::fill::value(g)));
  return written;
}

TEST_F(EegViewTrials, SelectorReachesTheTrialsOfEveryCategory) {
  window->setDataFormat(QVorna::EGI, false);
  // The count of 0 is a placeholder: it makes addDataSet create the header object that the next
  // line overwrites.
  vornaData::vornaDataSet* ds = addDataSet(2, 0);
  *ds->egisHeader = twoCategorySession();
  view->resetTrialSelector();
  // Within one data set the categories add up, 3 + 2 = 5, whereas across data sets the largest
  // count is taken.
  EXPECT_EQ(view->trialCount, 5);
  ASSERT_EQ(select->ui.currentTrialCombo->count(), 5);
  // Stepped to with the buttons, as the user does: the second category's trials are 4 and 5.
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    view->OnNextTrial();
    ASSERT_EQ(select->ui.currentTrialCombo->currentIndex(), step);
    // The button also loads the trial. After three steps the index is 3, the trial shown is number
    // 4, the first of the second category, and every value must be 4.
    EXPECT_TRUE(arma::all(arma::vectorise(ds->avgMat) == step + 1.0));
  }
  EXPECT_FALSE(select->ui.nextTrialButton->isEnabled());
}

TEST_F(EegViewTrials, ArtefactFlagsHoldTheFailedCriteria) {
  addDataSet(3, -1);
  view->setupAfterAnalysis(0, QString(), false, true, false);
  ASSERT_EQ(view->channelAxes.size(), 3);
  // One set for each criterion, with one bit for each channel; a set bit means that the channel
  // passed.
  std::array<QBitArray, 6> sets;
  for (QBitArray& set : sets)
    set = QBitArray(3, false);
  for (QBitArray& set : sets)
    set.setBit(0);              // channel 0 passes every criterion
  sets[2].setBit(1);            // channel 1 passes criterion 2 only
  // Replaces the whole set, so channels 0 and 1 pass criterion 5. Channel 2 has no bit there, and
  // since testBit() wants an index inside the array, the size has to be compared first.
  sets[5] = QBitArray(2, true); // a set one bit short: channel 2 fails it
  // The flags are the reverse of the sets: bit k of a channel's value is set when criterion k
  // failed. Six failures give 63, and channel 1 keeps 63 - 4 - 32 = 27.
  view->setTrialArtefactFlags(0, sets);
  const auto flags = [&](int c) {
    return window->doc->dataSets[0]->dataTraces[size_t(c)]->Excluded;
  };
  EXPECT_EQ(flags(0), 0);
  EXPECT_EQ(flags(1), 63 - 4 - 32); // passes criterion 2 and the short set's bit
  EXPECT_EQ(flags(2), 63);
}

TEST_F(EegViewTrials, PagesSwitchThePanelTypesOnlyWhenChecked) {
  addDataSet(2, -1);
  view->setupAfterAnalysis(0, QString(), false, true, false);
  // A call with false must leave the panels alone, so that of two page buttons that change
  // together only the checked one has an effect.
  view->OnShowAEM(false);
  EXPECT_EQ(view->channelAxes[0].type, QVornaMainWindow::QVornaEEGViewAxes::Channel);
  view->OnShowAEM(true);
  EXPECT_EQ(select->ui.showTrialDataStack->currentIndex(), 1);
  EXPECT_EQ(view->channelAxes[1].type, QVornaMainWindow::QVornaEEGViewAxes::ChannelArtefactMatrix);
  // The panel in the box is checked on the way to the matrix page and the view's own global power
  // panel on the way back; both have to follow the page.
  EXPECT_EQ(view->globalPowerBox->gpAxes.type,
            QVornaMainWindow::QVornaEEGViewAxes::GlobalPowerArtefactMatrix);
  view->OnShowTrials(true);
  EXPECT_EQ(select->ui.showTrialDataStack->currentIndex(), 0);
  EXPECT_EQ(view->channelAxes[1].type, QVornaMainWindow::QVornaEEGViewAxes::Channel);
  EXPECT_EQ(view->globalPowerAxes->type, QVornaMainWindow::QVornaEEGViewAxes::GlobalPower);
}

// The parameter matrix of the reference script: 5 channels x 40 trials.
arma::mat referenceParameters() {
  // The formula has to stay the same as in the script behind the reference counts: another factor
  // here would make those tables wrong. The absolute sine keeps the values between 1 and 6.
  arma::mat m(5, 40);
  for (arma::uword i = 0; i < m.n_rows; ++i)
    for (arma::uword j = 0; j < m.n_cols; ++j)
      m(i, j) = 1.0 + 5.0 * std::abs(std::sin(7.1 * double(i) + 1.3 * double(j)));
  return m;
}

TEST_F(EegViewTrials, HistogramsMatchNumpy) {
  vornaData::vornaDataSet* ds = addDataSet(5, -1);
  view->setupAfterAnalysis(0, QString(), false, true, false);
  ASSERT_EQ(view->channelAxes.size(), 5);
  // The matrices are indexed by parameter. The first holds zeros, so a histogram made from the
  // wrong one cannot match the reference.
  ds->autoEditMats = {arma::mat(5, 40, arma::fill::zeros), referenceParameters()};
  select->ui.parameterCombo->setCurrentIndex(1);
  view->updateTrialSelector();
  // Fifty bins of equal width between the two limits of the reference.
  const double width = (kHistCap - kHistLo) / 50.0;
  for (int c = 0; c < 5; ++c) {
    const QVornaMainWindow::QVornaEEGViewBarSet& bars = view->channelAxes[c].bars;
    ASSERT_EQ(bars.heights.n_elem, 50u) << c;
    for (int b = 0; b < 50; ++b) {
      // Counts are compared exactly, centres and widths with a tolerance, since those come from
      // floating-point steps.
      EXPECT_EQ(bars.heights(b), kHistCounts[c][b]) << c << " bin " << b;
      EXPECT_NEAR(bars.x(b), kCentres[b], 1e-9) << c << " bin " << b;
      EXPECT_NEAR(bars.widths(b), width, 1e-12);
    }
    EXPECT_EQ(bars.colours.size(), 50);
    EXPECT_EQ(bars.colours.front(), window->navigator->dataSetPens[0]->color());
  }
  // The global power panel of the view and the one in the box have to show the same bars.
  for (const QVornaMainWindow::QVornaEEGViewBarSet* bars :
       {&view->globalPowerAxes->bars, &view->globalPowerBox->gpAxes.bars})
    for (int b = 0; b < 50; ++b)
      EXPECT_EQ(bars->heights(b), kPooledCounts[b]) << b;
  // All channel panels share one pair of x limits, and the global panels have a y limit of their
  // own, 45 against 10 for the channels.
  EXPECT_DOUBLE_EQ(window->navigator->channelMatrixXMin, kHistLo);
  EXPECT_NEAR(window->navigator->channelMatrixXMax, kHistCap, 1e-12);
  EXPECT_EQ(window->navigator->channelMatrixYMax, 10.0);
  EXPECT_EQ(window->navigator->globalMatrixYMax, 45.0);
  EXPECT_EQ(window->navigator->globalMatrixYMin, 0.0);
}

// A paint device that keeps the rectangles drawn on it, in device pixels.
class RectRecordingEngine : public QPaintEngine {
public:
  RectRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // Nothing is stored here: drawRects() reads the transform from the engine's current state at the
  // moment of drawing.
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawRects(const QRectF* given, int count) override {
    // The painter hands over untransformed rectangles, because the engine claims all features.
    // They are mapped here so that they can be compared with the plot rectangle.
    for (int i = 0; i < count; ++i)
      rects.append(state->transform().mapRect(given[i]));
  }
  Type type() const override { return QPaintEngine::User; }
  QList<QRectF> rects;
};

class RectRecordingDevice : public QPaintDevice {
public:
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric m) const override {
    return vornaTest::recordingDeviceMetric(m, 160, 160, 0);
  }
  mutable RectRecordingEngine engine;
};

// The global-power box's histogram of a parameter whose every bin holds trials: the bars stand
// on the panel's floor (a count of zero), each as tall as its count, the tallest reaching the
// panel's top and none beyond its frame, and the box within the view.
TEST_F(EegViewTrials, GlobalPowerBoxBarsStandOnZeroInsideTheirPanel) {
  vornaData::vornaDataSet* ds = addDataSet(5, -1);
  view->setupAfterAnalysis(0, QString(), false, true, false);
  // Each trial's median is 1 (two values below, two above): the bins span 0 to 4, and the values
  // fill every one of them.
  arma::mat m(5, 40);
  for (arma::uword j = 0; j < 40; ++j) {
    // Runs from 0 to 0.975 in steps of 1/40. The two lower values of a trial interleave with those
    // of the other trials, 0.01225 apart, and the two upper ones lie 0.0375 apart. Bins are 4 / 50
    // = 0.08 wide, so each gets at least two values.
    const double t = double(j) / 40.0;
    // The median of each of the 40 trials is exactly 1.0. All of them fall into the bin from 0.96
    // to 1.04, which makes that one by far the tallest.
    m.col(j) = arma::vec{0.98 * t, 0.98 * (t + 0.0125), 1.0, 1.0 + 3.0 * (t + 0.00625),
                         1.0 + 3.0 * (t + 0.01875)};
  }
  ds->autoEditMats = {m};
  view->resize(800, 600);
  // The bars are computed here: the matrix was set after setupAfterAnalysis(), and
  // updateTrialSelector() is not called.
  view->OnShowAEM(true);
  QVornaMainWindow::QVornaEEGViewGPBox& box = *view->globalPowerBox;
  const arma::vec& counts = box.gpAxes.bars.heights;
  ASSERT_EQ(counts.n_elem, 50u);
  // Preconditions of the checks below: with an empty bin or with equal counts, the heights would
  // say little about the scaling.
  ASSERT_GT(counts.min(), 0.0) << "every bin holds trials";
  ASSERT_GT(counts.max(), counts.min());
  EXPECT_TRUE(view->rect().contains(box.geometry())) << "the box within the view";

  RectRecordingDevice device;
  box.render(&device);
  ASSERT_EQ(box.paintRecord.plots.size(), 1) << "the data are painted";
  const QRectF plot = box.paintRecord.plots.front();
  const QList<QRectF>& drawn = device.engine.rects;
  ASSERT_GE(drawn.size(), 50);
  // The bars are the last rectangles painted, after the frame and the background.
  const QList<QRectF> bars = drawn.mid(drawn.size() - 50);
  const double tallest = counts.max();
  const double eps = 1e-6;
  for (int b = 0; b < 50; ++b) {
    SCOPED_TRACE(b);
    const QRectF& bar = bars[b];
    // Device y grows downwards, so the floor is the larger y, and a bar reaches up from it to a
    // smaller top.
    EXPECT_NEAR(bar.bottom(), plot.bottom(), eps) << "stands on the floor";
    // Heights are in proportion to the tallest bar: a bin of 2 trials beside one of 42 gets 1/21
    // of the plot's height.
    EXPECT_NEAR(bar.height(), plot.height() * counts(b) / tallest, eps);
    EXPECT_GE(bar.top(), plot.top() - eps) << "not above the frame";
    EXPECT_GE(bar.left(), plot.left() - eps);
    EXPECT_LE(bar.right(), plot.right() + eps);
  }
  EXPECT_NEAR(bars[int(counts.index_max())].top(), plot.top(), eps);
}

TEST_F(EegViewTrials, HistogramsNeedAMatrixThatFitsThePanels) {
  vornaData::vornaDataSet* ds = addDataSet(5, -1);
  view->setupAfterAnalysis(0, QString(), false, true, false);
  // Fewer rows than panels, and a parameter the data set does not hold: nothing changes.
  ds->autoEditMats = {referenceParameters().rows(0, 2)};
  // Parameter 0 exists but has three rows for five panels.
  select->ui.parameterCombo->setCurrentIndex(0);
  view->updateTrialSelector();
  // The list holds a single matrix, so index 3 is past its end.
  select->ui.parameterCombo->setCurrentIndex(3);
  view->updateTrialSelector();
  for (const auto& axes : view->channelAxes)
    EXPECT_EQ(axes.bars.heights.n_elem, 0u);
  // The axis limits must stay as they were too, not just the bars.
  EXPECT_EQ(window->navigator->channelMatrixXMax, 1.0);
}

TEST_F(EegViewTrials, WorkspaceEntryRebuildsThePensAndStepColour) {
  addDataSet(2, -1);
  vornaData::vornaDataSet* ds = window->doc->dataSets[0];
  view->setupAfterAnalysis(0, QString(), false, true, false);
  ds->subjectNumber = 7;
  ds->runNumber = 2;
  ds->studyName = vornaIo::vornaString(QStringLiteral("study"));
  ds->fileName = vornaIo::vornaString(QStringLiteral("rec.bdf"));
  QVornaDataSetEntry entry;
  view->getDataSetEntry(&entry, 0);
  EXPECT_EQ(entry.subject, 7);
  EXPECT_EQ(entry.study, QStringLiteral("study"));
  EXPECT_EQ(entry.fileName.toQString(), QStringLiteral("rec.bdf"));
  ASSERT_TRUE(entry.pen);
  EXPECT_EQ(entry.pen->color(), window->navigator->dataSetColors[0]);

  // The address is kept, not the colour: other places may hold this pointer, so a new style has to
  // be written into the existing pen.
  const QPen* dataPen = window->navigator->dataSetPens[0];
  struct Case {
    QColor colour;
    QColor step;
  };
  // The step colour takes 19 off each component above 20 and leaves the others: 200 becomes 181,
  // 30 becomes 11 and 10 stays. The cases 21 and 20 test both sides of that limit.
  for (const Case& k :
       {Case{QColor(10, 200, 30), QColor(10, 181, 11)}, Case{QColor(21, 21, 21), QColor(2, 2, 2)},
        Case{QColor(20, 20, 20), QColor(20, 20, 20)}}) {
    entry.lineColor = k.colour;
    entry.lineWidth = 2;
    entry.penStyle = int(Qt::DashLine);
    entry.run = 5;
    view->setDataSetEntry(0, &entry);
    EXPECT_EQ(window->navigator->dataSetDarkColors[0], k.step);
    EXPECT_EQ(window->navigator->dataSetPens[0], dataPen) << "changed in place";
    for (const QPen* pen :
         {window->navigator->dataSetPens[0], window->navigator->dataSetDarkPens[0]}) {
      EXPECT_EQ(pen->width(), 2);
      EXPECT_EQ(pen->style(), Qt::DashLine);
      // Cap and join are not part of what is set on the entry above, so both pens must come out
      // with these values whatever the line style.
      EXPECT_EQ(pen->capStyle(), Qt::SquareCap);
      EXPECT_EQ(pen->joinStyle(), Qt::BevelJoin);
    }
    EXPECT_EQ(window->navigator->dataSetDarkPens[0]->color(), k.step);
    EXPECT_EQ(ds->runNumber, 5);
  }
  // An index outside the lists changes nothing.
  view->setDataSetEntry(3, &entry);
  // No check follows: the two calls pass if they return without touching the lists.
  view->getDataSetEntry(&entry, -1);
}

} // namespace

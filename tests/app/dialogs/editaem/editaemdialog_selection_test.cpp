// The artefact editing dialog's picking of a trial and a channel: the double click on a map and
// its crosshair, the two selectors, and the artefact flag words the EEG view receives.
#include "aemdisplayfixture.h"
#include "screenshotlook.h"

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

#include <cmath>
#include <limits>

namespace {

using QVornaDialogs::QVornaEditAEMDialog;

// Smooth values well below the thresholds of the fixture: nothing is rejected.
double quietValue(int block, int channel, int trial) {
  return 2.0 + std::sin(0.3 * trial + channel + block);
}

class EditAemSelection : public testing::Test, public vornaTest::AemDisplayFixture {
protected:
  QVornaEditAEMDialog& d() { return *dialog; }
};

TEST_F(EditAemSelection, DoubleClickPicksTheCellUnderThePointer) {
  // Label width, trial count, label x of the click: column picked and columns the line covers.
  const struct {
    int labelWidth;
    int trials;
    int x;
    int column;
    std::vector<int> lineColumns;
  } cases[] = {
      {400, 100, 399, 99, {99}},              // 99.75 truncated; one label pixel per quarter trial
      {400, 100, 0, 0, {0}},                  //
      {500, 1200, 250, 600, {599, 600, 601}}, // 2.4 trials per pixel: one column each side
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.labelWidth << " px, " << c.trials << " trials");
    fill(8, c.trials, quietValue);
    placeMap(QVornaEditAEMDialog::Absolute, {20, 30}, {c.labelWidth, 80});
    placeMap(QVornaEditAEMDialog::MaxStd, {20, 200}, {c.labelWidth, 80});
    // Label y 45 of 80 is row 4.5 of 8: row 4.
    doubleClickMap(QVornaEditAEMDialog::Absolute, {c.x, 45});
    EXPECT_EQ(d().selectedCriterionImage, 1);
    EXPECT_EQ(d().selectedTrialPosition, c.column);
    EXPECT_EQ(d().selectedChannelPosition, 4);
    EXPECT_EQ(d().selectedTrial, c.column);
    EXPECT_EQ(d().selectedChannel, 4);
    EXPECT_EQ(d().selectTrialCombo->currentIndex(), c.column);
    EXPECT_EQ(d().selectChannelCombo->currentIndex(), 4);
    EXPECT_EQ(viewTrial(), c.column);
    const QImage image = shown(QVornaEditAEMDialog::Absolute);
    EXPECT_EQ(vornaTest::crosshairColumns(image), c.lineColumns);
    EXPECT_EQ(vornaTest::crosshairRows(image), std::vector<int>{4});
    // The other checked map shows its clean image; the stored images carry no crosshair.
    EXPECT_EQ(shown(QVornaEditAEMDialog::MaxStd),
              d().maxStdImages.badChannelPixmap.toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(
        vornaTest::crosshairColumns(
            d().absoluteImages.badChannelPixmap.toImage().convertToFormat(QImage::Format_ARGB32))
            .empty());
    // A trial chosen in the selector afterwards draws the line one pixel wide.
    d().selectTrialCombo->setCurrentIndex(c.column / 2);
    EXPECT_EQ(vornaTest::crosshairColumns(shown(QVornaEditAEMDialog::Absolute)),
              std::vector<int>{c.column / 2});
    EXPECT_EQ(d().selectedTrial, c.column / 2);
    EXPECT_EQ(viewTrial(), c.column / 2);
  }
}

TEST_F(EditAemSelection, MissesAndOtherButtonsMoveNothing) {
  fill(6, 20, quietValue);
  placeMap(QVornaEditAEMDialog::Absolute, {20, 30}, {200, 60});
  placeMap(QVornaEditAEMDialog::MaxStd, {20, 200}, {200, 60});
  // An unchecked criterion's map lies under the pointer: it is not hit-tested.
  placeMap(QVornaEditAEMDialog::Gradient, {20, 400}, {200, 60});
  doubleClickMap(QVornaEditAEMDialog::MaxStd, {50, 30}); // column 5, row 3
  ASSERT_EQ(d().selectedCriterionImage, 2);
  ASSERT_EQ(d().selectedTrial, 5);

  const struct {
    const char* what;
    QPointF at;
    Qt::MouseButton button;
    bool redrawn; // the crosshair removed and the trial shown again
  } cases[] = {
      {"outside every map", {300.0, 150.0}, Qt::LeftButton, true},
      {"on the unchecked map", {60.0, 420.0}, Qt::LeftButton, true},
      {"right button on a map", {60.0, 40.0}, Qt::RightButton, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doubleClickMap(QVornaEditAEMDialog::MaxStd, {50, 30});
    markFlags(99);
    doubleClick(c.at, c.button);
    EXPECT_EQ(d().selectedCriterionImage, 2);
    EXPECT_EQ(d().selectedTrial, 5);
    EXPECT_EQ(d().selectedChannel, 3);
    EXPECT_EQ(d().selectTrialCombo->currentIndex(), 5);
    EXPECT_EQ(d().selectChannelCombo->currentIndex(), 3);
    EXPECT_EQ(vornaTest::crosshairColumns(shown(QVornaEditAEMDialog::MaxStd)).empty(), c.redrawn);
    EXPECT_EQ(flags(0) == 0, c.redrawn);
    EXPECT_EQ(viewTrial(), 5);
  }
}

TEST_F(EditAemSelection, SelectorsMoveTheCrosshairOnlyOnceAMapIsPicked) {
  fill(6, 20, quietValue);
  placeMap(QVornaEditAEMDialog::Absolute, {20, 30}, {200, 60});
  placeMap(QVornaEditAEMDialog::MaxStd, {20, 200}, {200, 60});
  // After editing starts nothing is selected: the selectors move nothing, the view is not asked.
  markFlags(99);
  d().selectTrialCombo->setCurrentIndex(7);
  d().selectChannelCombo->setCurrentIndex(2);
  EXPECT_EQ(d().selectedTrial, -1);
  EXPECT_EQ(d().selectedChannel, -1);
  EXPECT_EQ(flags(0), 99);
  for (const int k : {QVornaEditAEMDialog::Absolute, QVornaEditAEMDialog::MaxStd})
    EXPECT_TRUE(vornaTest::crosshairColumns(shown(k)).empty());

  doubleClickMap(QVornaEditAEMDialog::Absolute, {100, 10}); // column 10, row 1
  d().selectChannelCombo->setCurrentIndex(4);
  EXPECT_EQ(d().selectedChannel, 4);
  EXPECT_EQ(d().selectedTrial, 10);
  EXPECT_EQ(vornaTest::crosshairRows(shown(QVornaEditAEMDialog::Absolute)), std::vector<int>{4});
  EXPECT_EQ(vornaTest::crosshairColumns(shown(QVornaEditAEMDialog::Absolute)),
            std::vector<int>{10});
  // Unchecking the picked map's criterion leaves the selection where it is.
  setChecked(QVornaEditAEMDialog::Absolute, false);
  markFlags(99);
  d().selectTrialCombo->setCurrentIndex(3);
  EXPECT_EQ(d().selectedTrial, 10);
  EXPECT_EQ(d().selectedTrialPosition, 10);
  EXPECT_EQ(flags(0), 0); // the unchanged trial shown again
  EXPECT_EQ(viewTrial(), 10);
}

TEST_F(EditAemSelection, AfterAChannelSortTheSelectorsStandForDisplayPositions) {
  // Channel values 3, 1, 2, 1, 0 under "Absolute": display rows 4, 1, 3, 2, 0.
  const double values[] = {3.0, 1.0, 2.0, 1.0, 0.0};
  fill(5, 12, quietValue, 10.0, [&](int, int c) { return values[c]; });
  // Channel 1 alone fails in every trial, so the view's words show which channel it is.
  d().parameterMatrix.row(1).fill(50.0);
  placeMap(QVornaEditAEMDialog::Absolute, {20, 30}, {120, 50});
  placeMap(QVornaEditAEMDialog::MaxStd, {20, 200}, {120, 50});
  doubleClickMap(QVornaEditAEMDialog::Absolute, {60, 25}); // column 6, row 2
  ASSERT_EQ(d().selectedChannel, 2);
  d().sortButtonAbsolute->click();
  ASSERT_EQ(d().channelOrder, (std::vector<int>{4, 1, 3, 2, 0}));
  // The refill left the channel selector at its first entry and the selection where it was.
  EXPECT_EQ(d().selectChannelCombo->currentIndex(), 0);
  EXPECT_EQ(d().selectedChannel, 2);

  for (const int k : {1, 2, 3, 4, 0}) { // the selector stands at 0
    SCOPED_TRACE(k);
    d().selectChannelCombo->setCurrentIndex(k);
    EXPECT_EQ(d().selectedChannelPosition, k);
    EXPECT_EQ(d().selectedChannel, d().channelOrder[std::size_t(k)]);
    EXPECT_EQ(vornaTest::crosshairRows(shown(QVornaEditAEMDialog::Absolute)), std::vector<int>{k});
    // File order in the view: channel 1's trace carries the absolute bit, whatever is shown.
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(flags(c), c == 1 ? 16 : 0) << c;
  }

  // A trial picked with the channel selector elsewhere (as after a refill) runs the channel
  // handler once, inside the trial's.
  d().selectionGuard = true;
  d().selectChannelCombo->setCurrentIndex(3);
  d().selectionGuard = false;
  QSignalSpy channelChanges(d().selectChannelCombo, &QComboBox::currentIndexChanged);
  d().selectTrialCombo->setCurrentIndex(9);
  ASSERT_EQ(channelChanges.count(), 1);
  EXPECT_EQ(channelChanges.at(0).at(0).toInt(), 0);
  EXPECT_EQ(d().selectedTrial, 9);
  EXPECT_EQ(d().selectedChannel, 4);
  EXPECT_EQ(viewTrial(), 9);
}

TEST_F(EditAemSelection, FlagWordsNameTheRejectingCriteria) {
  // Trial 1 of four channels; thresholds 10 per channel in the trial (2 below for minimum std)
  // and 5 per channel.
  //   channel 0: every value at its threshold, a non-number gradient: passes everything;
  //   channel 1: only its absolute value is above;
  //   channel 2: a flat value of 0 (the flat test, whatever its threshold) and its electrode
  //   status 0;
  //   channel 3: its gradient channel value above the channel threshold, status not a number.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto value = [&](int block, int channel, int trial) {
    if (trial != 1)
      return 1.0;
    switch (block) {
    case 0: // absolute
      return channel == 1 ? 10.5 : 10.0;
    case 1: // standard deviation: between the minimum's 2 and the maximum's 10
      return channel == 0 ? 2.0 : 5.0;
    case 2: // gradient
      return channel == 0 ? nan : 3.0;
    default: // flat: a value above the threshold is no flat line
      return channel == 2 ? 0.0 : (channel == 1 ? 11.0 : 1.0);
    }
  };
  fill(4, 3, value, 10.0, [](int k, int c) {
    return k == QVornaEditAEMDialog::Gradient && c == 3 ? 6.0 : (c == 0 ? 5.0 : 1.0);
  });
  d().minStdState.trialThresholds.fill(2.0);
  d().globalElectrodeStatus = {1.0, 1.0, 0.0, nan};
  d().approximationErrors = {0.1, 0.5, 0.1};
  d().ApproxErrorTabLabel->setData(d().approximationErrors, 0.0, 1.0, 0.2, 0.5, 3);

  const struct {
    const char* what;
    bool criteria; // all five checked, else none
    bool status;
    double error; // trial 1's approximation error (threshold 0.5); < 0: approximation off
    std::array<int, 4> words;
  } cases[] = {
      {"per channel", true, true, -1.0, {0, 16, 1 + 32, 4 + 32}},
      {"error at the threshold", true, true, 0.5, {0, 16, 1 + 32, 4 + 32}},
      {"error above the threshold", true, true, 0.6, {31, 31, 31 + 32, 31 + 32}},
      {"status unchecked", true, false, 0.6, {31, 31, 31, 31}},
      {"nothing checked", false, false, 0.6, {0, 0, 0, 0}},
      {"only the status", false, true, -1.0, {0, 0, 32, 32}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < QVornaEditAEMDialog::criterionCount; ++k)
      setChecked(k, c.criteria);
    {
      const QSignalBlocker blocker(d().globalElectrodeStatusCheck);
      d().globalElectrodeStatusCheck->setChecked(c.status);
    }
    d().calcApproxButton->setChecked(c.error >= 0.0);
    d().approximationErrors(1) = std::max(c.error, 0.0);
    markFlags(99);
    d().showTrialInEegView(1);
    EXPECT_EQ(viewTrial(), 1);
    for (int ch = 0; ch < 4; ++ch)
      EXPECT_EQ(flags(ch), c.words[std::size_t(ch)]) << "channel " << ch;
  }
  // No trial, or one the matrix does not hold: the view is not asked.
  markFlags(99);
  d().showTrialInEegView(-1);
  d().showTrialInEegView(3);
  EXPECT_EQ(flags(0), 99);
}

TEST_F(EditAemSelection, ScreenshotOfTheCrosshairAndTheFlaggedTrial) {
  // 16 channels by 40 trials; channel 5 fails "Absolute" in trial 12, and its electrode is bad.
  window->actionSensorformatDefault->setChecked(true);
  window->setActionCheck(QStringLiteral("AxesArrTiled"), true, false);
  fill(16, 40, [](int b, int c, int t) {
    return 3.0 + 2.0 * std::sin(0.4 * t + 0.7 * c + b) + (b == 0 && c == 5 && t == 12 ? 20.0 : 0.0);
  });
  d().globalElectrodeStatus(5) = 0.0;
  ASSERT_TRUE(d().globalElectrodeStatusCheck->isChecked());
  d().updateCriterionPixmaps(false);
  d().updateBadChannels(false);
  placeMap(QVornaEditAEMDialog::Absolute, {20, 30}, {320, 128});
  placeMap(QVornaEditAEMDialog::MaxStd, {20, 300}, {320, 128});
  window->currentStage = 5; // finished ERP/ERF results: flagged channels get their copies
  window->show();
  window->resize(900, 700);
  QVornaMainWindow::QVornaEEGView* view = window->eegView;
  view->resize(480, 480);
  window->navigator->AdjustAmpBoth(0);
  view->refreshPixmap();
  doubleClickMap(QVornaEditAEMDialog::Absolute, {12 * 8 + 4, 5 * 8 + 4});
  ASSERT_EQ(d().selectedTrial, 12);
  ASSERT_EQ(d().selectedChannel, 5);
  EXPECT_EQ(flags(5), 16 + 32);
  EXPECT_EQ(flags(4), 0);
  QCoreApplication::processEvents();

  // The picked map (scaled up four times, as the label stretches it) beside the view.
  const QImage map = shown(QVornaEditAEMDialog::Absolute).scaled(160, 64);
  const QImage drawn = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  QImage picture(map.width() + 10 + drawn.width(), std::max(map.height(), drawn.height()),
                 QImage::Format_ARGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.drawImage(0, 0, map);
    painter.drawImage(map.width() + 10, 0, drawn);
  }
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("editaem-selection.png")));
  EXPECT_GT(vornaTest::pictureLook(drawn).colours, 4);
  // The crosshair on the map, and the view's copies of channel 5 in the absolute criterion's and
  // the electrode status's pens.
  int crosshair = 0;
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x)
      crosshair += vornaTest::isCrosshair(map.pixel(x, y));
  EXPECT_GT(crosshair, map.width() + map.height());
  const auto count = [&](QColor colour) {
    int n = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        n += drawn.pixel(x, y) == colour.rgba();
    return n;
  };
  const auto& pens = window->navigator->artefactPens;
  EXPECT_GT(count(pens[4].color()), 20); // absolute
  EXPECT_GT(count(pens[5].color()), 20); // electrode status
  EXPECT_EQ(count(pens[0].color()), 0);  // flat: no channel fails it
}

} // namespace

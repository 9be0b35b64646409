// The artefact editing dialog's sorting buttons: channels by a criterion or in file order, trials
// by approximation error, what follows the order (labels, maps, selectors, the labels' figures)
// and what does not (the files it saves).
#include "aemdisplayfixture.h"
#include "plot/qvornaaxes.h"
#include "plot/qvornafigure.h"
#include "plot/qvornafigureplotarea.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtTest/QTest>

#include <cmath>
#include <limits>

namespace {

using QVornaDialogs::QVornaEditAEMDialog;

std::vector<double> entries(const arma::Col<double>& v) { return {v.begin(), v.end()}; }

QStringList selectorTexts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i)
    texts << combo->itemText(i);
  return texts;
}

// A map row (or column) as a list of pixels.
std::vector<QRgb> mapRow(const QPixmap& map, int y) {
  const QImage image = map.toImage();
  std::vector<QRgb> row;
  for (int x = 0; x < image.width(); ++x)
    row.push_back(image.pixel(x, y));
  return row;
}
std::vector<QRgb> mapColumn(const QPixmap& map, int x) {
  const QImage image = map.toImage();
  std::vector<QRgb> column;
  for (int y = 0; y < image.height(); ++y)
    column.push_back(image.pixel(x, y));
  return column;
}

// Grey levels that differ in every cell, some cells above the thresholds.
double spreadValue(int block, int channel, int trial) {
  return 1.0 + 2.0 * channel + 0.5 * trial + block + (channel == 2 && trial == 1 ? 20.0 : 0.0);
}

class EditAemSorting : public testing::Test, public vornaTest::AemDisplayFixture {
protected:
  QVornaEditAEMDialog& d() { return *dialog; }
  // Four channels by five trials: "Absolute" values 3, 1, 2, 1; the others 10, 20, 30, 40 plus
  // the criterion's number.
  void fillFour() {
    fill(4, 5, spreadValue, 10.0, [](int k, int c) {
      const double absolute[] = {3.0, 1.0, 2.0, 1.0};
      return k == QVornaEditAEMDialog::Absolute ? absolute[c] : 10.0 * (c + 1) + k;
    });
  }
  bool hasIcon(const QToolButton* button) const { return !button->icon().isNull(); }
};

TEST_F(EditAemSorting, AChannelSortOrdersEveryCriterionsRowsAndLabels) {
  fillFour();
  std::array<QPixmap, 5> before;
  for (int k = 0; k < 5; ++k)
    before[std::size_t(k)] = d().criterion(k).images->parameterPixmap;
  for (int press = 0; press < 2; ++press) { // the same button twice: the same order
    SCOPED_TRACE(press);
    d().sortButtonAbsolute->click();
    ASSERT_EQ(d().channelOrder, (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(entries(d().absoluteState.displayValues), (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(entries(d().AbsoluteTabLabel->values), (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(entries(d().absoluteState.channelValues), (std::vector<double>{3, 1, 2, 1}));
    for (int k = 1; k < 5; ++k) {
      SCOPED_TRACE(QVornaEditAEMDialog::criterionKey(k));
      const auto parts = d().criterion(k);
      const std::vector<double> expected{20.0 + k, 40.0 + k, 30.0 + k, 10.0 + k};
      EXPECT_EQ(entries(parts.state->displayValues), expected);
      EXPECT_EQ(entries(parts.pen->values), expected);
      EXPECT_EQ(parts.pen->channels, d().channelOrder);
      EXPECT_FALSE(hasIcon(parts.sortButton));
    }
    // Every map, checked or not, has its rows in the new order.
    for (int k = 0; k < 5; ++k)
      for (int y = 0; y < 4; ++y)
        EXPECT_EQ(mapRow(d().criterion(k).images->parameterPixmap, y),
                  mapRow(before[std::size_t(k)], d().channelOrder[std::size_t(y)]))
            << QVornaEditAEMDialog::criterionKey(k) << " row " << y;
    EXPECT_TRUE(hasIcon(d().sortButtonAbsolute));
    EXPECT_FALSE(hasIcon(d().sortButtonReset));
    EXPECT_EQ(selectorTexts(d().selectChannelCombo), (QStringList{"S01", "S03", "S02", "S00"}));
    // The trials are not touched.
    EXPECT_EQ(d().trialOrder, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(d().trialsSorted);
  }
  // Another criterion's button: its own order, the icon moves.
  d().sortButtonMaxStd->click();
  EXPECT_EQ(d().channelOrder, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(hasIcon(d().sortButtonMaxStd));
  EXPECT_FALSE(hasIcon(d().sortButtonAbsolute));
}

TEST_F(EditAemSorting, TheSortedLabelsFigureNamesEachValueAfterItsOwnChannel) {
  fillFour();
  d().sortButtonAbsolute->click();
  QVornaWidgets::QVornaEditAEMPenTab* pen = d().AbsoluteTabLabel;
  pen->mainWindow = window.get();
  pen->setThreshold(1.5); // shown values 1, 1, 2, 3: the last two are marked
  const qsizetype figures = window->openFigures.size();
  QTest::mouseDClick(pen, Qt::LeftButton);
  ASSERT_EQ(window->openFigures.size(), figures + 1);
  QVornaPlot::QVornaFigure* figure = window->openFigures.last();
  const QVornaPlot::QVornaAxes& axes = *figure->plotArea->axes.first();
  ASSERT_EQ(axes.texts.size(), 2);
  EXPECT_EQ(axes.texts[0].content, "S02"); // value 2 of channel channelOrder[2]
  EXPECT_EQ(axes.texts[1].content, "S00"); // value 3 of channel channelOrder[3]
  figure->close();
}

TEST_F(EditAemSorting, ResetRestoresTheChannelsAndAnUncomputedCriterionOnlyTakesTheIcon) {
  fillFour();
  // "Flat" never computed: no values of its own.
  d().flatState.channelValues.reset();
  d().flatState.displayValues = {9.0, 9.0, 9.0, 9.0};
  d().sortButtonAbsolute->click();
  const std::vector<int> sorted = d().channelOrder;
  d().OnSortButtonFlat();
  EXPECT_EQ(d().channelOrder, sorted);
  EXPECT_TRUE(hasIcon(d().sortButtonFlat));
  EXPECT_FALSE(hasIcon(d().sortButtonAbsolute));
  EXPECT_EQ(entries(d().flatState.displayValues), (std::vector<double>{9, 9, 9, 9}));
  EXPECT_EQ(entries(d().maxStdState.displayValues), (std::vector<double>{21, 41, 31, 11}));

  // Trials sorted too: the reset leaves them.
  d().approximationErrors = {0.4, 0.3, 0.2, 0.1, 0.0};
  d().calcApproxButton->setChecked(true);
  d().sortButtonApproxError->click();
  ASSERT_TRUE(d().trialsSorted);
  d().calcApproxButton->setChecked(false);
  d().sortButtonReset->click();
  EXPECT_EQ(d().channelOrder, (std::vector<int>{0, 1, 2, 3}));
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(QVornaEditAEMDialog::criterionKey(k));
    EXPECT_EQ(entries(d().criterion(k).state->displayValues),
              entries(d().criterion(k).state->channelValues));
    EXPECT_FALSE(hasIcon(d().criterion(k).sortButton));
  }
  EXPECT_FALSE(hasIcon(d().sortButtonFlat));
  EXPECT_TRUE(hasIcon(d().sortButtonReset));
  EXPECT_EQ(selectorTexts(d().selectChannelCombo), (QStringList{"S00", "S01", "S02", "S03"}));
  EXPECT_TRUE(d().trialsSorted);
  EXPECT_EQ(d().trialOrder, (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST_F(EditAemSorting, TheTrialToggleSortsByErrorAndBack) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Keys with ties, a non-number and the error of a trial that keeps too few channels.
  const struct {
    const char* what;
    arma::Col<double> errors;
    std::vector<int> order;
  } cases[] = {
      {"ties", {0.5, 0.0, 1.0e10, 0.0, 0.2}, {1, 3, 4, 0, 2}},
      {"not a number", {0.5, nan, 0.0, 1.0e10, 0.0}, {2, 4, 0, 3, 1}},
      {"no errors", {}, {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fillFour();
    d().trialsSorted = false;
    d().approximationErrors = c.errors;
    d().sortedApproximationErrors = c.errors;
    d().calcApproxButton->setChecked(true);
    d().ApproxErrorTabLabel->setData(c.errors, 0.0, 1.0, 0.2, 0.45, 5);
    const QPixmap before = d().absoluteImages.parameterPixmap;
    d().sortButtonApproxError->click();
    EXPECT_TRUE(d().trialsSorted);
    ASSERT_EQ(d().trialOrder, c.order);
    QStringList texts;
    for (const int t : c.order)
      texts << QString::number(t);
    EXPECT_EQ(selectorTexts(d().selectTrialCombo), texts);
    if (!c.errors.is_empty()) {
      for (std::size_t x = 0; x < 5; ++x) {
        const double e = c.errors(arma::uword(c.order[x]));
        EXPECT_TRUE(d().sortedApproximationErrors(x) == e || std::isnan(e)) << x;
        EXPECT_TRUE(d().ApproxErrorTabLabel->values(x) == e || std::isnan(e)) << x;
      }
      // The trial status stays in file order; the maps' columns follow the order.
      ASSERT_EQ(d().displayTrialStatus.size(), 5u);
      for (std::size_t x = 0; x < 5; ++x)
        EXPECT_EQ(d().displayTrialStatus[x], d().trialStatus[std::size_t(c.order[x])]) << x;
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(mapColumn(d().absoluteImages.parameterPixmap, x),
                  mapColumn(before, c.order[std::size_t(x)]))
            << "column " << x;
    }
    // The channels are not touched.
    EXPECT_EQ(d().channelOrder, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(hasIcon(d().sortButtonReset));
    d().sortButtonApproxError->click();
    EXPECT_FALSE(d().trialsSorted);
    EXPECT_EQ(d().trialOrder, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(selectorTexts(d().selectTrialCombo), (QStringList{"0", "1", "2", "3", "4"}));
    d().calcApproxButton->setChecked(false);
  }
}

TEST_F(EditAemSorting, OpeningAndANewApproximationShowTheTrialsInFileOrder) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  ASSERT_EQ(startEditingFixture("sorting01.aem", 5, 8).toStdString(), "");
  d().calcApproxButton->click();
  ASSERT_EQ(d().approximationErrors.n_elem, 8u);
  // The fixture's errors are not already in order.
  d().approximationErrors(0) = 1.0e3;
  d().sortButtonApproxError->click();
  ASSERT_TRUE(d().trialsSorted);
  ASSERT_NE(d().trialOrder.front(), 0);
  // Leaving the approximation keeps the order; a new one returns to file order, as its curve.
  d().calcApproxButton->click();
  EXPECT_TRUE(d().trialsSorted);
  EXPECT_NE(d().trialOrder.front(), 0);
  d().calcApproxButton->click();
  EXPECT_FALSE(d().trialsSorted);
  std::vector<int> fileOrder(8);
  std::iota(fileOrder.begin(), fileOrder.end(), 0);
  EXPECT_EQ(d().trialOrder, fileOrder);
  EXPECT_EQ(selectorTexts(d().selectTrialCombo).first(), "0");
  EXPECT_EQ(entries(d().ApproxErrorTabLabel->values), entries(d().approximationErrors));

  // Sorted again, channels too: a new file starts unsorted with the icon on the reset button.
  d().sortButtonApproxError->click();
  ASSERT_TRUE(d().trialsSorted);
  d().calcApproxButton->click();
  d().sortButtonAbsolute->click();
  ASSERT_TRUE(hasIcon(d().sortButtonAbsolute));
  ASSERT_EQ(startEditingFixture("sorting02.aem", 5, 8).toStdString(), "");
  EXPECT_FALSE(d().trialsSorted);
  EXPECT_TRUE(hasIcon(d().sortButtonReset));
  EXPECT_FALSE(hasIcon(d().sortButtonAbsolute));
  EXPECT_EQ(d().trialOrder, fileOrder);
  d().hide();
}

TEST_F(EditAemSorting, SavedFilesDoNotDependOnSorting) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto saved = [&](bool sorting) {
    EXPECT_EQ(startEditingFixture(sorting ? "sorted.aem" : "unsorted.aem", 6, 9).toStdString(), "");
    // The recording's conditions, which the trial index file lists: 11 and 12 in turn.
    QStringList conditions, ones;
    for (int t = 0; t < 9; ++t) {
      conditions << QString::number(11 + t % 2);
      ones << QStringLiteral("1");
    }
    vornaTest::writeBytes(d().conditionFilePath.toStdString(),
                          QStringLiteral("9\t1\n%1\n9\t1\n%2")
                              .arg(conditions.join('\t'), ones.join('\t'))
                              .toStdString());
    if (sorting) {
      d().sortButtonMaxStd->click();
      EXPECT_NE(d().channelOrder, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
    d().calcApproxButton->click();
    if (sorting) {
      d().sortButtonApproxError->click();
      EXPECT_TRUE(d().trialsSorted);
    }
    EXPECT_EQ(d().saveWeFile(true).toStdString(), "");
    QByteArray bytes;
    for (const QString& path : {d().weFilePath, d().weFilePath + QStringLiteral(".TXT")}) {
      QFile file(path);
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      bytes += file.readAll();
      bytes += '|';
    }
    d().hide();
    return bytes;
  };
  const QByteArray plain = saved(false);
  EXPECT_GT(plain.size(), 100);
  EXPECT_EQ(saved(true), plain);
}

} // namespace

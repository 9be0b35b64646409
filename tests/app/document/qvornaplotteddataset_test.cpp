// The plotted data-set record: defaults, the copies' fixed selection, moves, the stream format
// (bytes from Python's struct.pack), the style tables and the derived data against numpy.
#include "document/qvornadatasetstyle.h"
#include "document/qvornaplotteddataset.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>

#include <utility>
#include <vector>

namespace {

#include "plotteddataset_fixtures.inc"

// A rows x cols matrix from row-major fixture values.
arma::Mat<double> rowMajor(const std::vector<double>& v, arma::uword rows, arma::uword cols) {
  // Armadillo fills matrices column by column. Loading the values as cols x rows puts each fixture
  // row in a column, and the transpose turns it back: for 3 x 12 the first 12 values become row 0.
  // The vector must hold rows * cols values, as the constructor cannot check its length.
  return arma::Mat<double>(v.data(), cols, rows).t();
}

// A record holding something in every member a copy leaves out, and in a few it takes.
QVornaPlottedDataSet filledRecord() {
  QVornaPlottedDataSet r;
  r.rawMat = {{1, 2}, {3, 4}};
  // The values differ by kind, 5 for the view and 6 for the group matrices, so a later check can
  // tell whether a member was kept, lost or overwritten.
  r.viewMat = arma::Mat<double>(1, 1, arma::fill::value(5.0));
  r.groupMeanMat = arma::Mat<double>(1, 1, arma::fill::value(6.0));
  r.blockMeanGroupMeanMat = arma::Mat<double>(1, 1, arma::fill::value(6.0));
  r.groupMeanSquareMat = arma::Mat<double>(1, 1, arma::fill::value(6.0));
  r.blockMeanGroupMeanSquareMat = arma::Mat<double>(1, 1, arma::fill::value(6.0));
  r.groupRmsMat = arma::Mat<double>(1, 1, arma::fill::value(6.0));
  r.blockMeanGroupRmsMat = arma::Mat<double>(1, 1, arma::fill::value(6.0));
  r.auxList1 = {1};
  r.auxList4 = {4};
  r.auxVec6 = {6.0};
  r.auxVec7 = {7.0};
  r.darkLinePen = QPen(Qt::red);
  r.name = QStringLiteral("Cz");
  r.channelCount = 2;
  r.sampleCount = 2;
  r.triggerLists = {{vornaFileTypes::vornaTriggerBit({}, vornaIo::vornaString("S1"))}};
  // The marker value and the three tags let the tests tell a copied table from a default one.
  r.eventTable->value1 = 42;
  for (int16_t i = 0; i < 3; ++i) {
    vornaFileTypes::vornaNeuroscanEventTag tag;
    tag.offset = i;
    r.eventTable->tags.push_back(tag);
  }
  return r;
}

// The list must match the members filledRecord sets. A member listed here but not filled there
// would pass without testing anything.
void expectLeftOutEmpty(const QVornaPlottedDataSet& r) {
  for (const arma::Mat<double>* m :
       {&r.viewMat, &r.groupMeanMat, &r.blockMeanGroupMeanMat, &r.groupMeanSquareMat,
        &r.blockMeanGroupMeanSquareMat, &r.groupRmsMat, &r.blockMeanGroupRmsMat})
    EXPECT_TRUE(m->is_empty());
  EXPECT_TRUE(r.auxList1.isEmpty());
  EXPECT_TRUE(r.auxList4.isEmpty());
  EXPECT_TRUE(r.auxVec6.is_empty());
  EXPECT_TRUE(r.auxVec7.is_empty());
  EXPECT_EQ(r.darkLinePen, QPen());
}

// The record computed on by the fixture: 3 channels x 12 samples.
QVornaPlottedDataSet fixtureRecord() {
  // Assigning rawMat does not set the counts, so they are given by hand. dataMat is still unset:
  // call applyBaseline or resetDataMat before computing anything derived from it.
  QVornaPlottedDataSet r;
  r.rawMat = rowMajor(kRaw, 3, 12);
  r.channelCount = 3;
  r.sampleCount = 12;
  r.baselineVec.zeros(3);
  return r;
}

} // namespace

TEST(PlottedDataSet, DefaultRecord) {
  const QVornaPlottedDataSet r;
  ASSERT_NE(r.eventTable, nullptr);
  EXPECT_TRUE(r.eventTable->tags.empty());
  EXPECT_FALSE(r.fillColor.isValid());
  EXPECT_FALSE(r.edgeColor.isValid());
  EXPECT_EQ(r.customLineColor, QColor(250, 150, 0));
  EXPECT_EQ(r.customDarkLineColor, QColor(150, 80, 0));
  EXPECT_EQ(r.fillBrush.style(), Qt::NoBrush);
  EXPECT_FALSE(r.styleFlag || r.styleFlag2);
  EXPECT_TRUE(r.auxDateTime1.isNull());
  EXPECT_TRUE(r.isEmpty());
  QVornaPlottedDataSet rowsOnly;
  // A 2 x 0 matrix has no elements, yet the record does not count as empty, so isEmpty cannot go
  // by the number of elements alone.
  rowsOnly.rawMat.set_size(2, 0);
  EXPECT_FALSE(rowsOnly.isEmpty());
}

TEST(PlottedDataSet, CopyTakesItsSelectionAndOwnsItsEventTable) {
  // The source lives on the heap so that it can be destroyed while the copy is still in use.
  auto source = std::make_unique<QVornaPlottedDataSet>(filledRecord());
  const QVornaPlottedDataSet copy(*source);
  expectLeftOutEmpty(copy);
  EXPECT_TRUE(vornaTest::allIdentical(copy.rawMat, source->rawMat));
  EXPECT_EQ(copy.name, "Cz");
  EXPECT_EQ(copy.triggerLists.size(), 1);
  ASSERT_NE(copy.eventTable.get(), source->eventTable.get());
  EXPECT_EQ(copy.eventTable->value1, 42);
  // Changing the source and then deleting it shows that the copy shares neither the table's
  // contents nor its lifetime.
  source->eventTable->value1 = 1;
  source.reset();
  EXPECT_EQ(copy.eventTable->value1, 42);
  EXPECT_EQ(copy.eventTable->tags.size(), 3u);
}

TEST(PlottedDataSet, AssignmentKeepsTheTargetsLeftOutMembers) {
  QVornaPlottedDataSet target = filledRecord();
  // The target gets values that differ from those of filledRecord and of a default record, so a
  // member that was reset or overwritten would show.
  target.viewMat = arma::Mat<double>(1, 1, arma::fill::value(99.0));
  target.darkLinePen = QPen(Qt::blue);
  // Assignment writes into the target's existing table instead of replacing it, so a pointer to
  // that table stays valid while its contents change. The three old tags go, because the source
  // has none.
  const auto* table = target.eventTable.get();
  QVornaPlottedDataSet source;
  source.rawMat = arma::Mat<double>(1, 1, arma::fill::value(7.0));
  source.eventTable->value2 = 5;
  target = source;
  EXPECT_EQ(target.viewMat(0, 0), 99);
  EXPECT_EQ(target.darkLinePen.color(), QColor(Qt::blue));
  EXPECT_EQ(target.auxList4, QList<qint32>{4});
  EXPECT_EQ(target.rawMat(0, 0), 7);
  EXPECT_EQ(target.eventTable.get(), table);
  EXPECT_EQ(target.eventTable->value2, 5);
  EXPECT_TRUE(target.eventTable->tags.empty());

  QVornaPlottedDataSet self = filledRecord();
  // Going through a reference keeps compilers from warning about the self-assignment. Matrices and
  // tags must survive it, so nothing may be cleared before it is copied.
  QVornaPlottedDataSet& alias = self;
  self = alias;
  EXPECT_EQ(self.viewMat(0, 0), 5);
  EXPECT_EQ(self.rawMat(1, 1), 4);
  EXPECT_EQ(self.eventTable->tags.size(), 3u);
}

TEST(PlottedDataSet, MovesKeepEveryMember) {
  QVornaPlottedDataSet source = filledRecord();
  // A move hands over the table object itself, so its address must be the same in the new record.
  // A copy makes a new table instead.
  const auto* table = source.eventTable.get();
  QVornaPlottedDataSet moved(std::move(source));
  EXPECT_EQ(moved.viewMat(0, 0), 5);
  EXPECT_EQ(moved.groupRmsMat(0, 0), 6);
  EXPECT_EQ(moved.auxList4, QList<qint32>{4});
  EXPECT_EQ(moved.darkLinePen.color(), QColor(Qt::red));
  EXPECT_EQ(moved.auxVec7[0], 7.0);
  EXPECT_EQ(moved.eventTable.get(), table);
  // The moved-from record still has a table of its own.
  ASSERT_NE(source.eventTable, nullptr);

  QVornaPlottedDataSet assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.blockMeanGroupMeanMat(0, 0), 6);
  EXPECT_EQ(assigned.eventTable.get(), table);
  // Move assignment follows the same rule as move construction: the source gives its table away
  // but is not left with a null pointer.
  ASSERT_NE(moved.eventTable, nullptr);

  // A growing list keeps the derived members of its records.
  QList<QVornaPlottedDataSet> list;
  // Forty appends force the list to reallocate. Copying the records on the way would drop viewMat,
  // so the 5 in the first record survives only if they are moved.
  list.append(filledRecord());
  for (int i = 0; i < 40; ++i)
    list.append(QVornaPlottedDataSet());
  EXPECT_EQ(list.front().viewMat(0, 0), 5);
}

TEST(PlottedDataSet, StreamBytesMatchThePackedLayoutAndReadBack) {
  QVornaPlottedDataSet r;
  r.storedInt2 = 7;
  r.storedInt1 = -3;
  r.channelCount = 2;
  r.sampleCount = 3;
  // 1e-300 is too small for a float and would read back as zero if the values were narrowed on the
  // way.
  r.rawMat = {{1.0, 2.0, 3.0}, {-4.0, 0.5, 1e-300}};
  r.storedValue = 0.25;
  r.storedVec2 = {1.0, 2.0};
  r.storedVec3 = {-1.5};
  r.storedMat = {{9.0, 8.0}};
  // The non-ASCII letter makes the text encoding part of the comparison.
  r.name = QStringLiteral("Fz \u00e4");
  r.lineColor = 9;
  r.baselineVec = {0.5, -0.5};
  r.styleFlag = true;
  r.storedInt3 = 11;
  r.storedInt4 = -12;
  QByteArray bytes;
  {
    // The inner scope ends the stream before its bytes are compared.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << r;
  }
  EXPECT_EQ(bytes.toHex().toStdString(), kStreamHex);

  QVornaPlottedDataSet back;
  // viewMat and styleText1 are not part of the stream. Values set beforehand show that reading
  // leaves such members alone instead of resetting the whole record.
  back.viewMat = arma::Mat<double>(1, 1, arma::fill::value(3.0));
  back.styleText1 = QStringLiteral("kept");
  QDataStream in(bytes);
  in >> back;
  EXPECT_EQ(in.status(), QDataStream::Ok);
  EXPECT_TRUE(vornaTest::allIdentical(back.rawMat, r.rawMat));
  EXPECT_TRUE(vornaTest::allIdentical(back.storedVec2, r.storedVec2));
  // storedVec1 was never filled, so this covers an empty vector in the middle of the stream, with
  // filled ones after it.
  EXPECT_TRUE(back.storedVec1.is_empty());
  EXPECT_TRUE(vornaTest::allIdentical(back.storedMat, r.storedMat));
  EXPECT_TRUE(vornaTest::allIdentical(back.baselineVec, r.baselineVec));
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.storedInt1, -3);
  EXPECT_EQ(back.storedInt4, -12);
  EXPECT_EQ(back.lineColor, 9);
  EXPECT_TRUE(back.styleFlag);
  EXPECT_EQ(back.viewMat(0, 0), 3);
  EXPECT_EQ(back.styleText1, "kept");

  // Empty matrices and vectors: only their counts.
  QByteArray empty;
  {
    QDataStream out(&empty, QIODevice::WriteOnly);
    out << QVornaPlottedDataSet();
  }
  // 4 ints, matrix 8, double 8, three vectors 12, matrix 8, null name 4, int, vector, byte, 2 ints
  EXPECT_EQ(empty.size(), 16 + 8 + 8 + 12 + 8 + 4 + 4 + 4 + 1 + 8);

  // A negative size is corrupt data, never an allocation.
  QByteArray bad = QByteArray::fromHex("00000000000000000000000000000000ffffffff00000001");
  QDataStream badIn(bad);
  QVornaPlottedDataSet target;
  badIn >> target;
  // Any error status is accepted. What counts is that the caller can see the failure and that the
  // target's matrix stays empty.
  EXPECT_NE(badIn.status(), QDataStream::Ok);
  EXPECT_TRUE(target.rawMat.is_empty());
}

TEST(PlottedDataSet, StyleTables) {
  QVornaPlottedDataSet r;
  // The scheme number is not the value stored in lineColor: scheme 3 gives 2.
  r.setColorScheme(3);
  EXPECT_EQ(r.lineColor, 2);
  EXPECT_EQ(r.linePen.color(), QColor(Qt::black));
  EXPECT_EQ(r.darkLinePen.color(), QColor(Qt::darkGray));
  EXPECT_EQ(r.fillColor, QColor(Qt::black));
  EXPECT_EQ(r.edgeColor, QColor(0, 0, 0));
  r.setColorScheme(1);
  EXPECT_EQ(r.fillColor, QColor(255, 0, 0));
  EXPECT_EQ(r.edgeColor, QColor(236, 0, 0));
  EXPECT_EQ(r.fillBrush, QBrush(QColor(255, 0, 0), Qt::SolidPattern));
  EXPECT_EQ(r.edgePen.color(), QColor(236, 0, 0));
  // Scheme 7 gives lineColor 0 and takes the pens from customLineColor and customDarkLineColor,
  // which still hold their defaults here.
  r.setColorScheme(7);
  EXPECT_EQ(r.lineColor, 0);
  EXPECT_EQ(r.linePen.color(), QColor(250, 150, 0));
  EXPECT_EQ(r.darkLinePen.color(), QColor(150, 80, 0));

  r.setFillColor(QColor(20, 21, 255));
  // The edge is a darker fill, worked out for each channel: 255 drops by 19 to 236 and 21 drops to
  // 2, but 20 stays as it is. No channel can fall below zero this way.
  EXPECT_EQ(r.edgeColor, QColor(20, 2, 236));
  EXPECT_EQ(r.lineColor, 0);
  EXPECT_EQ(r.darkLinePen.color(), QColor(20, 2, 236));
  // Setting a fill colour does not change the stored custom line colour.
  EXPECT_EQ(r.customLineColor, QColor(250, 150, 0));

  // An unusual width and style on darkLinePen show after the two loops that neither index setter
  // touches this pen.
  r.darkLinePen.setWidth(9);
  r.darkLinePen.setStyle(Qt::DashLine);
  // The line pen takes the wide table, the fill and edge pens the thin one: index 3 gives 8 and 2.
  // Width 0 is not invisible, since Qt draws such a pen one pixel wide at any zoom.
  const int thin[] = {0, 1, 1, 2, 4, 10, 23};
  const int wide[] = {0, 3, 5, 8, 13, 30, 70};
  for (int i = 0; i < 7; ++i) {
    r.setLineWidthIndex(i);
    EXPECT_EQ(r.linePen.width(), wide[i]);
    EXPECT_EQ(r.fillPen.width(), thin[i]);
    EXPECT_EQ(r.edgePen.width(), thin[i]);
  }
  // The index order is not Qt's enum order. Index 1 means DotLine, which has the value 3 in Qt, so
  // an index cannot simply be cast to a pen style.
  const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DotLine, Qt::DashLine, Qt::DashDotLine,
                                 Qt::DashDotDotLine};
  for (int i = 0; i < 5; ++i) {
    r.setPenStyleIndex(i);
    EXPECT_EQ(r.penStyle, static_cast<int>(styles[i]));
    EXPECT_EQ(r.edgePen.style(), styles[i]);
  }
  EXPECT_EQ(r.darkLinePen.width(), 9);
  EXPECT_EQ(r.darkLinePen.style(), Qt::DashLine);

  // A style taken from one record makes the other's style members equal, darkLinePen included.
  r.styleText5 = QStringLiteral("t5");
  r.name = QStringLiteral("Pz");
  QVornaPlottedDataSet other;
  // The style object carries the name as well as the pens and colours, so applying a style also
  // renames the target.
  other.setStyle(QVornaDataSetStyle(r));
  EXPECT_EQ(other.darkLinePen, r.darkLinePen);
  EXPECT_EQ(other.edgeColor, r.edgeColor);
  EXPECT_EQ(other.lineWidth, r.lineWidth);
  EXPECT_EQ(other.styleText5, "t5");
  EXPECT_EQ(other.name, "Pz");
}

TEST(PlottedDataSet, BaselineGlobalPowerAndMeansMatchNumpy) {
  QVornaPlottedDataSet r = fixtureRecord();
  // The second trial is twice the first. Baseline correction is linear, so its expected result is
  // simply twice the fixture.
  r.rawTrials = {r.rawMat, 2.0 * r.rawMat};
  // Windows are one-based and include both ends, so 2 to 4 covers columns 1 to 3 of the matrix.
  r.applyBaseline(2, 4);
  const vornaTest::Tolerance tol = vornaTest::relAboveOne(1e-13);
  EXPECT_TRUE(vornaTest::allClose(r.baselineVec, arma::Col<double>(kBaseline), tol));
  EXPECT_TRUE(vornaTest::allClose(r.dataMat, rowMajor(kData, 3, 12), tol));
  ASSERT_EQ(r.trials.size(), 2);
  ASSERT_EQ(r.trialBaselines.size(), 2);
  EXPECT_TRUE(vornaTest::allClose(r.trials[1], 2.0 * rowMajor(kData, 3, 12), tol));

  // The arguments are first sample, samples per block and number of blocks: samples 2 to 4, 5 to 7
  // and 8 to 10. The call also fills the global power and copies the block means into viewMat.
  r.calcBlockMeans(2, 3, 3);
  EXPECT_TRUE(vornaTest::allClose(r.globalPowerVec, arma::Col<double>(kPower), tol));
  EXPECT_TRUE(vornaTest::allClose(r.blockMeanMat, rowMajor(kBlockMeans, 3, 3), tol));
  EXPECT_TRUE(vornaTest::allIdentical(r.viewMat, r.blockMeanMat));
  EXPECT_TRUE(vornaTest::allClose(r.blockMeanGlobalPowerVec, arma::Col<double>(kBlockPower), tol));

  // Intervals are one-based and inclusive too: {1, 12} is the whole row and {3, 3} a single
  // sample. The result replaces the block means from the call above.
  r.calcIntervalMeans({{1, 12}, {3, 3}, {6, 9}});
  EXPECT_TRUE(vornaTest::allClose(r.blockMeanMat, rowMajor(kIntervalMeans, 3, 3), tol));
  EXPECT_TRUE(
      vornaTest::allClose(r.blockMeanGlobalPowerVec, arma::Col<double>(kIntervalPower), tol));

  // Groups hold zero-based channel numbers, unlike the one-based samples, and each group gives one
  // result row. The last group names channel 2 twice and out of order, so duplicates are checked
  // against the reference as well.
  const QList<QList<int>> groups = {{0, 2}, {1}, {2, 2, 0}};
  r.calcGroupCurves(groups);
  EXPECT_TRUE(vornaTest::allClose(r.groupMeanMat, rowMajor(kGroupMean, 3, 12), tol));
  EXPECT_TRUE(vornaTest::allClose(r.groupMeanSquareMat, rowMajor(kGroupMeanSquare, 3, 12), tol));
  EXPECT_TRUE(vornaTest::allClose(r.groupRmsMat, rowMajor(kGroupRms, 3, 12), tol));
  // Three blocks of four from sample 1 use exactly the 12 samples there are.
  r.calcGroupBlockMeans(groups, 1, 4, 3);
  EXPECT_TRUE(vornaTest::allClose(r.blockMeanGroupMeanMat, rowMajor(kGroupBlockMean, 3, 3), tol));
  EXPECT_TRUE(vornaTest::allClose(r.blockMeanGroupMeanSquareMat,
                                  rowMajor(kGroupBlockMeanSquare, 3, 3), tol));
  EXPECT_TRUE(vornaTest::allClose(r.blockMeanGroupRmsMat, rowMajor(kGroupBlockRms, 3, 3), tol));
  r.calcGroupIntervalMeans(groups, {{1, 12}, {3, 3}, {6, 9}});
  EXPECT_TRUE(
      vornaTest::allClose(r.blockMeanGroupMeanMat, rowMajor(kGroupIntervalMean, 3, 3), tol));
  // An empty interval list gives a 3 x 0 result here, whereas calcIntervalMeans leaves its earlier
  // result alone for the same input.
  r.calcGroupIntervalMeans(groups, {});
  EXPECT_EQ(r.blockMeanGroupMeanMat.n_rows, 3u);
  EXPECT_EQ(r.blockMeanGroupMeanMat.n_cols, 0u);
}

TEST(PlottedDataSet, BaselineAndResetStartFromTheRawData) {
  QVornaPlottedDataSet r = fixtureRecord();
  r.rawTrials = {r.rawMat};
  // With a window of one sample each channel's baseline is its own first value, so the first
  // column becomes exactly zero.
  r.applyBaseline(1, 1);
  EXPECT_TRUE(arma::all(r.dataMat.col(0) == 0.0));
  EXPECT_TRUE(arma::all(r.trials[0].col(0) == 0.0));
  r.applyBaseline(2, 4);
  EXPECT_TRUE(vornaTest::allClose(r.dataMat, rowMajor(kData, 3, 12), vornaTest::absTol(1e-13)));
  r.resetDataMat();
  EXPECT_TRUE(vornaTest::allIdentical(r.dataMat, r.rawMat));
  EXPECT_TRUE(vornaTest::allIdentical(r.trials[0], r.rawMat));
  // The reset restores the data but not the baselines. This check also shows that the second
  // baseline came from the raw values: the corrected data would be the same either way, but a
  // baseline taken from corrected data would be smaller by the first sample.
  EXPECT_TRUE(
      vornaTest::allClose(r.baselineVec, arma::Col<double>(kBaseline), vornaTest::absTol(1e-13)));

  // A window starting at 0 fails at the first channel after dataMat was reset.
  const arma::Col<double> before = r.baselineVec;
  // Zeroing dataMat makes its return to the raw values visible, although the call then throws. The
  // baselines are still the old ones at that point, so after a failure data and baselines no
  // longer belong together.
  r.dataMat.zeros();
  EXPECT_THROW(r.applyBaseline(0, 5), std::logic_error);
  EXPECT_TRUE(vornaTest::allIdentical(r.dataMat, r.rawMat));
  EXPECT_TRUE(vornaTest::allIdentical(r.baselineVec, before));
}

TEST(PlottedDataSet, BlockMeanLimitsAndStaleGlobalPower) {
  QVornaPlottedDataSet r;
  r.rawMat.set_size(2, 30);
  for (arma::uword i = 0; i < r.rawMat.n_elem; ++i)
    r.rawMat[i] = static_cast<double>(i % 7);
  r.channelCount = 2;
  r.sampleCount = 30;
  r.resetDataMat();
  // Three blocks of 10 use up the 30 samples exactly. Column 1 of the result is the second block,
  // matrix columns 10 to 19.
  r.calcBlockMeans(1, 10, 3);
  EXPECT_EQ(r.blockMeanMat.n_cols, 3u);
  EXPECT_EQ(r.blockMeanGlobalPowerVec.n_elem, 3u);
  EXPECT_NEAR(r.blockMeanMat(0, 1), arma::mean(r.rawMat.row(0).cols(10, 19)), 1e-14);

  // Up to date (30 values): not recomputed although dataMat changed.
  const arma::Col<double> power = r.globalPowerVec;
  r.dataMat *= 2.0;
  // A fourth block would need samples 31 to 40. The first three are computed before the throw, so
  // blockMeanMat already has its new width and holds doubled means, while the global power still
  // belongs to the old data.
  EXPECT_THROW(r.calcBlockMeans(1, 10, 4), std::logic_error);
  EXPECT_TRUE(vornaTest::allIdentical(r.globalPowerVec, power));
  EXPECT_EQ(r.blockMeanMat.n_cols, 4u);
  EXPECT_NEAR(r.blockMeanMat(0, 2), 2.0 * arma::mean(r.rawMat.row(0).cols(20, 29)), 1e-14);
  // Sample numbers start at 1, so a first sample of 0 is out of range even for a single block.
  EXPECT_THROW(r.calcBlockMeans(0, 10, 1), std::logic_error);

  // Nothing happens for no blocks or no intervals.
  const arma::Mat<double> means = r.blockMeanMat;
  r.calcBlockMeans(1, 10, 0);
  r.calcIntervalMeans({});
  EXPECT_TRUE(vornaTest::allIdentical(r.blockMeanMat, means));

  // A changed sample count makes the global power stale; it divides by channelCount.
  r.sampleCount = 20;
  r.channelCount = 1;
  // The stored power has 30 values and sampleCount is now 20, and that difference in length
  // triggers the new calculation.
  r.calcBlockMeans(1, 10, 2);
  ASSERT_EQ(r.globalPowerVec.n_elem, 20u);
  // With channelCount at 1 the division changes nothing, so the result is the plain sum of squares
  // over both rows of the matrix.
  EXPECT_DOUBLE_EQ(r.globalPowerVec[3], arma::accu(arma::square(r.dataMat.col(3))));
}

TEST(PlottedDataSet, ZeroChannelsAndEmptyGroupsGiveEmptyResults) {
  QVornaPlottedDataSet r;
  r.rawMat.set_size(0, 5);
  r.sampleCount = 5;
  r.resetDataMat();
  r.calcGlobalPower();
  // Without channels the power is an empty vector, not five values from a division by zero.
  EXPECT_TRUE(r.globalPowerVec.is_empty());
  r.calcBlockMeans(1, 5, 1);
  EXPECT_TRUE(r.blockMeanGlobalPowerVec.is_empty());
  EXPECT_EQ(r.blockMeanMat.n_rows, 0u);

  QVornaPlottedDataSet g = fixtureRecord();
  g.resetDataMat();
  g.calcGroupCurves({{}, {1}});
  // The mean of no channels is NaN, so an empty group keeps its row and later groups keep their
  // positions.
  EXPECT_TRUE(g.groupMeanMat.row(0).has_nan());
  EXPECT_TRUE(vornaTest::allIdentical(g.groupMeanMat.row(1), g.dataMat.row(1)));
  // The RMS of one channel is its absolute value. Squaring and taking the root can round, so this
  // needs a tolerance where the mean above is exact.
  EXPECT_TRUE(vornaTest::allClose(g.groupRmsMat.row(1), arma::abs(g.dataMat.row(1)),
                                  vornaTest::relTol(1e-15)));
  // The fixture has channels 0 to 2, so 3 is the first number out of range.
  EXPECT_THROW(g.calcGroupCurves({{3}}), std::logic_error);

  // Working trial lists shorter than the raw ones grow instead of being read past the end.
  g.rawTrials = {g.rawMat, g.rawMat};
  g.trials.clear();
  g.trialBaselines.clear();
  g.applyBaseline(1, 2);
  EXPECT_EQ(g.trials.size(), 2);
  EXPECT_EQ(g.trialBaselines.size(), 2);
}

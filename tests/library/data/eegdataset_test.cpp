// EEG data sets: the default record, construction from a matrix, copies and moves.
#include "data/eegdataset.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using vornaData::vornaEegAuxBlock;
using vornaData::vornaEegDataSet;

namespace {

// Entry i gets i + a in its last value, so each entry can be told apart: auxWith(11, 3) holds 11,
// 12 and 13. The caller receives ownership and passes it on through auxBlock.reset.
std::unique_ptr<vornaEegAuxBlock> auxWith(int32_t a, std::size_t entries) {
  auto block = std::make_unique<vornaEegAuxBlock>();
  block->code = 7;
  block->valueA = a;
  block->entries.resize(entries);
  for (std::size_t i = 0; i < entries; ++i)
    block->entries[i].values[4] = int32_t(i) + a;
  return block;
}

// Fills members of several kinds (matrices, a column, lists, strings, flags, plain numbers and the
// owned block), so the copy and move tests can check a sample of each.
vornaEegDataSet filledRecord() {
  // With 6400 elements this matrix lives on the heap, which the move test depends on: a small
  // matrix stored inside the object could not hand over its address.
  vornaEegDataSet r(arma::Mat<double>(100, 64, arma::fill::value(1.5)));
  r.matrixA.ones(3, 3);
  r.columnL = {1, 2, 3};
  r.stringListA.push_back(vornaIo::vornaString("Cz"));
  r.stringJ = vornaIo::vornaString("label");
  r.entryLists = {{vornaData::vornaEegEntry{{1, 2, 3, 4, 5}, vornaIo::vornaString("e")}}};
  r.flagListB = {true, false, true};
  r.intU = 9;
  r.shortJ = -3;
  r.byteFlagB = 1;
  r.maskMatrix.ones(2, 2);
  r.auxBlock.reset(auxWith(11, 3));
  return r;
}

// Containers and strings start empty, numbers start at zero, and the auxiliary block starts as
// null, not as an empty block.
TEST(EegDataSet, DefaultRecordIsEmpty) {
  const vornaEegDataSet r;
  EXPECT_TRUE(r.dataMatrix.is_empty());
  EXPECT_TRUE(r.matrixJ.is_empty());
  EXPECT_TRUE(r.stringListF.empty());
  EXPECT_TRUE(r.stringA.narrow.empty());
  EXPECT_EQ(r.intA, 0);
  EXPECT_EQ(r.doubleA, 0.0);
  EXPECT_EQ(r.shortA, 0);
  EXPECT_EQ(r.byteFlagA, 0);
  EXPECT_FALSE(r.auxBlock);
}

// Small matrices live inside armadillo's object, large ones on the heap: both arrive intact.
TEST(EegDataSet, MatrixConstructorFillsOnlyTheDataMatrix) {
  const arma::uword shapes[][2] = {{2, 3}, {100, 64}};
  for (const auto& shape : shapes) {
    arma::Mat<double> m(shape[0], shape[1]);
    // Gives each element its own value, so a misplaced element shows up, not just a wrong size.
    for (arma::uword i = 0; i < m.n_elem; ++i)
      m[i] = 0.25 * i - 3.0;
    const vornaEegDataSet r(m);
    EXPECT_TRUE(arma::approx_equal(r.dataMatrix, m, "absdiff", 0.0)) << shape[0];
    EXPECT_EQ(r.dataMatrix.n_rows, shape[0]);
    EXPECT_TRUE(r.matrixA.is_empty());
    EXPECT_TRUE(r.matrixB.is_empty());
    EXPECT_TRUE(r.columnA.is_empty());
    EXPECT_TRUE(r.entryLists.empty());
    EXPECT_FALSE(r.auxBlock);
  }
}

TEST(EegDataSet, CopiesOwnSeparateAuxiliaryBlocks) {
  const vornaEegDataSet source = filledRecord();
  vornaEegDataSet copy(source);
  ASSERT_TRUE(copy.auxBlock);
  // Different addresses alone do not prove a deep copy, so the test also changes an entry of the
  // copy and checks that the source keeps 2 + 11 = 13.
  EXPECT_NE(copy.auxBlock.get(), source.auxBlock.get());
  EXPECT_EQ(copy.auxBlock->valueA, 11);
  EXPECT_EQ(copy.auxBlock->entries[2].values[4], 13);
  copy.auxBlock->entries[2].values[4] = -1;
  EXPECT_EQ(source.auxBlock->entries[2].values[4], 13);
  EXPECT_EQ(copy.stringJ.narrow, "label");
  EXPECT_EQ(copy.entryLists[0][0].values[3], 4);
  EXPECT_EQ(copy.flagListB, source.flagListB);
  EXPECT_EQ(copy.dataMatrix(99, 63), 1.5);

  // Assignment releases the target's block and copies the source's (or none).
  vornaEegDataSet target;
  // The target starts with a block of its own, so the assignment has to replace it and not merely
  // fill an empty slot.
  target.auxBlock.reset(auxWith(99, 1));
  target = source;
  ASSERT_TRUE(target.auxBlock);
  EXPECT_NE(target.auxBlock.get(), source.auxBlock.get());
  EXPECT_EQ(target.auxBlock->valueA, 11);
  // The right side is a temporary without a block, so this is a move assignment, and it must leave
  // the target without one as well.
  target = vornaEegDataSet();
  EXPECT_FALSE(target.auxBlock);
  vornaEegDataSet& alias = copy;
  // Self-assignment: releasing the old block before copying from the source would destroy the very
  // block being copied.
  copy = alias;
  ASSERT_TRUE(copy.auxBlock);
  EXPECT_EQ(copy.auxBlock->valueA, 11);
}

TEST(EegDataSet, MovesHandTheBlockAndTheStorageOver) {
  vornaEegDataSet source = filledRecord();
  // Both addresses are noted before the move, because afterwards the source no longer holds them.
  const vornaEegAuxBlock* block = source.auxBlock.get();
  const double* storage = source.dataMatrix.memptr();

  vornaEegDataSet moved(std::move(source));
  EXPECT_EQ(moved.auxBlock.get(), block);
  EXPECT_EQ(moved.dataMatrix.memptr(), storage);
  EXPECT_FALSE(source.auxBlock);
  EXPECT_TRUE(source.dataMatrix.is_empty());
  EXPECT_EQ(moved.intU, 9); // plain numbers are copied
  EXPECT_EQ(source.intU, 9);

  vornaEegDataSet target;
  target.auxBlock.reset(auxWith(5, 2));
  // The target's own block gives way to the moved one. The address is still the one from the first
  // record, so the block has passed through two moves without being copied.
  target = std::move(moved);
  EXPECT_EQ(target.auxBlock.get(), block);
  EXPECT_FALSE(moved.auxBlock);
  EXPECT_TRUE(moved.dataMatrix.is_empty());
  EXPECT_EQ(target.stringListA[0].narrow, "Cz");
}

} // namespace

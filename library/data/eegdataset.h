/*
 * Bundles matrices, columns, lists, texts and numbers into one record with public members; nothing
 * here ties the size of one member to another. Nearly all members copy and move by themselves,
 * which lets the record's special members be defaulted. The exception is an optional block on the
 * heap: it sits in a small owner class that adds the deep copy std::unique_ptr lacks, so two
 * records never share a block through copying. Plain numbers start at zero and containers start
 * empty.
 */
#pragma once
// Value record of one EEG recording. The library only constructs, copies, moves and destroys
// it; the members carry no fixed meaning and are named by kind, in declaration order.

#include "core/vornadatetime.h"
#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vornaData {

struct vornaEegEntry {
  // The braces zero all five numbers; a default-made entry would otherwise hold indeterminate
  // values.
  std::array<int64_t, 5> values{};
  vornaIo::vornaString text;
};

struct vornaEegAuxEntry {
  std::array<int32_t, 5> values{};
};

// Must stay copyable member by member, because vornaEegAuxPtr clones it with its copy constructor.
// A raw owning pointer added here would end up shared between clones.
struct vornaEegAuxBlock {
  uint8_t code = 0;
  int32_t valueA = 0;
  int32_t valueB = 0;
  int32_t valueC = 0;
  std::vector<vornaEegAuxEntry> entries;
};

// Exclusive owner of an optional auxiliary block: copies make a block of their own, moves
// hand the block over and leave the source without one.
class VORNA_EXPORT vornaEegAuxPtr {
public:
  vornaEegAuxPtr() = default;
  // Takes over the block; a null pointer gives an empty owner.
  explicit vornaEegAuxPtr(std::unique_ptr<vornaEegAuxBlock> block) : p(std::move(block)) {}
  // An empty source gives an empty copy, and its null pointer is not dereferenced.
  vornaEegAuxPtr(const vornaEegAuxPtr& other)
      : p(other.p ? std::make_unique<vornaEegAuxBlock>(*other.p) : nullptr) {}
  vornaEegAuxPtr(vornaEegAuxPtr&& other) noexcept = default;
  vornaEegAuxPtr& operator=(const vornaEegAuxPtr& other) {
    // The clone is made before the old block is freed, so a failed allocation leaves this owner as
    // it was. Self-assignment only skips a needless clone.
    if (this != &other)
      p = other.p ? std::make_unique<vornaEegAuxBlock>(*other.p) : nullptr;
    return *this;
  }
  vornaEegAuxPtr& operator=(vornaEegAuxPtr&& other) noexcept = default;

  // Ownership stays here: the pointer dangles once the block is reset or assigned over. Constness
  // is not passed on, so the block of a const record can still be changed.
  vornaEegAuxBlock* get() const { return p.get(); }
  // Needs a block: test the owner with its bool conversion first.
  vornaEegAuxBlock* operator->() const { return p.get(); }
  explicit operator bool() const { return p != nullptr; }
  // Without an argument this drops the block; otherwise the old block is deleted once the new one
  // is in place.
  void reset(std::unique_ptr<vornaEegAuxBlock> block = nullptr) { p = std::move(block); }

private:
  std::unique_ptr<vornaEegAuxBlock> p;
};

class VORNA_EXPORT vornaEegDataSet {
public:
  arma::Mat<double> matrixA;
  arma::Mat<double> dataMatrix; // filled by the matrix constructor
  arma::Mat<double> matrixB;
  arma::Mat<double> matrixC;
  arma::Col<double> columnA;
  std::vector<int32_t> intListA;
  std::vector<arma::Mat<double>> matrixListA;
  std::vector<arma::Mat<double>> matrixListB;
  std::vector<arma::Mat<double>> matrixListC;
  std::vector<arma::Col<double>> columnList;
  arma::Col<double> columnB;
  arma::Col<double> columnC;
  arma::Col<double> columnD;
  arma::Mat<double> matrixD;
  arma::Col<double> columnE;
  arma::Col<double> columnF;
  arma::Mat<double> matrixE;
  arma::Mat<double> matrixF;
  arma::Mat<double> matrixG;
  arma::Mat<double> matrixH;
  arma::Mat<double> matrixI;
  arma::Mat<double> matrixJ;
  arma::Mat<unsigned long long> maskMatrix;
  std::vector<vornaIo::vornaString> stringListA;
  std::vector<vornaIo::vornaString> stringListB;
  std::vector<vornaIo::vornaString> stringListC;
  std::vector<vornaIo::vornaString> stringListD;
  arma::Col<double> columnG;
  arma::Col<double> columnH;
  arma::Col<double> columnI;
  arma::Col<double> columnJ;
  arma::Col<double> columnK;
  std::vector<int32_t> intListB;
  // std::vector<bool> packs its flags into bits, so no bool pointer or reference to an element can
  // be taken.
  std::vector<bool> flagListA;
  std::vector<bool> flagListB;
  int32_t intA = 0;
  vornaIo::vornaString stringA;
  double doubleA = 0.0;
  std::vector<double> doubleList;
  std::vector<vornaIo::vornaString> stringListE;
  std::vector<vornaIo::vornaString> stringListF;
  std::vector<int32_t> intListC;
  vornaIo::vornaString stringB;
  vornaIo::vornaString stringC;
  int32_t intB = 0;
  std::vector<int32_t> intListD;
  int32_t intC = 0;
  int32_t intD = 0;
  int32_t intE = 0;
  int32_t intF = 0;
  int32_t intG = 0;
  int32_t intH = 0;
  int32_t intI = 0;
  int32_t intJ = 0;
  int16_t shortA = 0;
  int16_t shortB = 0;
  int16_t shortC = 0;
  int16_t shortD = 0;
  int32_t intK = 0;
  int32_t intL = 0;
  int32_t intM = 0;
  vornaIo::vornaString stringD;
  int32_t intN = 0;
  int32_t intO = 0;
  vornaIo::vornaString stringE;
  vornaIo::vornaString stringF;
  vornaIo::vornaString stringG;
  int16_t shortE = 0;
  int16_t shortF = 0;
  int16_t shortG = 0;
  int16_t shortH = 0;
  int16_t shortI = 0;
  int16_t shortJ = 0;
  int32_t intP = 0;
  int32_t intQ = 0;
  int32_t intR = 0;
  int32_t intS = 0;
  int32_t intT = 0;
  uint8_t byteFlagA = 0;
  uint8_t byteFlagB = 0;
  vornaIo::vornaString stringH;
  vornaIo::vornaString stringI;
  vornaIo::vornaString stringJ;
  // The inner lists may differ in length.
  std::vector<std::vector<vornaEegEntry>> entryLists;
  arma::Col<double> columnL;
  arma::Col<double> columnM;
  vornaData::vornaDateTime dateTimeA;
  vornaData::vornaDateTime dateTimeB;
  int32_t intU = 0;
  // Null when absent.
  vornaEegAuxPtr auxBlock;

  vornaEegDataSet();
  // The argument's storage becomes dataMatrix; everything else is empty.
  vornaEegDataSet(arma::Mat<double> data);
  vornaEegDataSet(const vornaEegDataSet& other);
  // Not declared noexcept, so a growing std::vector of these records copies them instead of moving
  // them.
  vornaEegDataSet(vornaEegDataSet&& other);
  vornaEegDataSet& operator=(const vornaEegDataSet& other);
  vornaEegDataSet& operator=(vornaEegDataSet&& other);
  ~vornaEegDataSet();
};

} // namespace vornaData

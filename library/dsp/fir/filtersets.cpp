// Constructors and parameter setters of the temporal and spatial filter-set records.
#include "dsp/fir/filtersets.h"

#include <utility>

namespace vornaFileTypes {

vornaFilterSet::vornaFilterSet(Vector_d b_, Vector_d a_, vornaIo::vornaString type_,
                               vornaIo::vornaString label_)
    : b(std::move(b_)), a(std::move(a_)), type(std::move(type_)), label(std::move(label_)) {}

// Members go in reverse order of declaration: texts, then a, then b.
vornaFilterSet::~vornaFilterSet() = default;

void vornaFilterSet::setParam(Vector_d b_, Vector_d a_, vornaIo::vornaString type_,
                              vornaIo::vornaString label_) {
  b = std::move(b_);
  a = std::move(a_);
  type = std::move(type_);
  label = std::move(label_);
}

vornaSpatFilterSet::vornaSpatFilterSet(Matrix_d matrix_, double width_, vornaIo::vornaString type_,
                                       vornaIo::vornaString label_)
    : matrix(std::move(matrix_)), width(width_), type(std::move(type_)), label(std::move(label_)) {}

vornaSpatFilterSet::~vornaSpatFilterSet() = default;

void vornaSpatFilterSet::setParam(Matrix_d matrix_, double width_, vornaIo::vornaString type_,
                                  vornaIo::vornaString label_) {
  matrix = std::move(matrix_);
  width = width_;
  type = std::move(type_);
  label = std::move(label_);
}

} // namespace vornaFileTypes

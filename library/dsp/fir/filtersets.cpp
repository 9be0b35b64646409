// Parameter setters of the temporal and spatial filter-set records.
#include "dsp/fir/filtersets.h"

#include <utility>

namespace vornaFileTypes {

vornaFilterSet::vornaFilterSet(Vector_d b, Vector_d a, vornaIo::vornaString type,
                               vornaIo::vornaString label)
    : b(std::move(b)), a(std::move(a)), type(std::move(type)), label(std::move(label)) {}

// Members go in reverse order of declaration: texts, then a, then b.
vornaFilterSet::~vornaFilterSet() = default;

void vornaFilterSet::setParam(Vector_d b, Vector_d a, vornaIo::vornaString type,
                              vornaIo::vornaString label) {
  this->b = std::move(b);
  this->a = std::move(a);
  this->type = std::move(type);
  this->label = std::move(label);
}

vornaSpatFilterSet::vornaSpatFilterSet(Matrix_d matrix, double width, vornaIo::vornaString type,
                                       vornaIo::vornaString label)
    : matrix(std::move(matrix)), width(width), type(std::move(type)), label(std::move(label)) {}

vornaSpatFilterSet::~vornaSpatFilterSet() = default;

void vornaSpatFilterSet::setParam(Matrix_d matrix, double width, vornaIo::vornaString type,
                                  vornaIo::vornaString label) {
  this->matrix = std::move(matrix);
  this->width = width;
  this->type = std::move(type);
  this->label = std::move(label);
}

} // namespace vornaFileTypes

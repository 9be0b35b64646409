#pragma once
// Small builders shared by the data set tests.

#include "data/datatrace.h"

#include <armadillo>

namespace vornaDataTest {

// A new trace (owned by the data set it is put into) whose raw and calculated samples are data.
inline vornaData::vornaDataTrace* traceWith(const arma::Col<double>& data) {
  auto* t = new vornaData::vornaDataTrace();
  t->Data = data;
  t->DataCalc = data;
  return t;
}

} // namespace vornaDataTest

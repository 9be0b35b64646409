// The EEG recording record's special members.
#include "data/eegdataset.h"

#include <utility>

namespace vornaData {

vornaEegDataSet::vornaEegDataSet() = default;
// Taking the matrix by value lets a caller move it in; a named matrix is copied once and stays as
// it was.
vornaEegDataSet::vornaEegDataSet(arma::Mat<double> data) : dataMatrix(std::move(data)) {}
vornaEegDataSet::vornaEegDataSet(const vornaEegDataSet& other) = default;
// The source's auxBlock is null afterwards.
vornaEegDataSet::vornaEegDataSet(vornaEegDataSet&& other) = default;
vornaEegDataSet& vornaEegDataSet::operator=(const vornaEegDataSet& other) = default;
vornaEegDataSet& vornaEegDataSet::operator=(vornaEegDataSet&& other) = default;
vornaEegDataSet::~vornaEegDataSet() = default;

} // namespace vornaData
